#pragma once

#include "common/firmoptions.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"
#include "platform/ui/formkit.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <functional>

// The dialog "Parametry programu" of the current firm's options. The options
// themselves are the value CurrentFirmOptions (common/firmoptions.h), which
// every reader uses; the dialog shows a copy of it in its named controls when
// it is shown or loaded and gives the controls back to it on OK. Options
// that are not stored (the proration and transfer-date choices, the sickness
// log switch) are the dialog's own state: they start from their design state
// at every start of the program and Cancel leaves them as they are.
//
// MustShow set (the firm's "firm.ini" is missing or of another version): the
// next activation tells the user, brings older options forward by the upgrade
// chain and disables Cancel; only OK clears it, writing version "9".

// The dialogs the options dialog opens for one value; tests pass their own.
// Each gets the current value and returns true with the chosen one.
struct ParametryDialogs {
    // The list-mask dialog: edits `mask` under `title`. While it is empty a
    // plain line-input dialog asks for the mask.
    std::function<bool(const QString& title, QString& mask)> editListMask;
    // The font and colour dialogs of the reminders preview; while one is
    // empty its command does nothing.
    std::function<bool(QFont& font)> chooseFont;
    std::function<bool(QColor& color)> chooseColor;

    // The program's dialogs: "EDYCJA MASKI" and the toolkit's font and
    // colour dialogs.
    static ParametryDialogs Standard();
};

class TfrmParametry : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmParametry(
        QWidget* owner = nullptr, ParametryDialogs dialogs = ParametryDialogs::Standard());

    // Loads the current firm's options from FirmDbPath's "firm.ini" into
    // CurrentFirmOptions (see FirmOptions::load) and shows them. A file that
    // cannot be read is reported (an error box) and taken as missing; damaged
    // lines and wrong values are reported in one warning. Cancel is enabled
    // when a file of another version was read. Finally the page "Secret page"
    // is shown exactly when the marker file "ShowSecretPage.ala" is in the
    // firm folder.
    void LoadFirmIni();
    // Makes the options the dialog shows the current ones and writes them to
    // "firm.ini". Throws sys::Error with a Polish message when the file
    // cannot be written; the old file is then left whole. When another
    // workstation saved the file since the options were read, nothing is
    // written, the current options stay and FirmOptionsChangedError is thrown.
    void SaveFirmIni();
    // The options must be confirmed before work goes on.
    bool MustShow() const { return CurrentFirmOptions.mustShow; }
    // FirmDbPath's "firm.ini"; empty while FirmDbPath is empty.
    QString FirmIniFileName() const;

    // The readers' conversions of the current options.
    int DataBaseRefreshTicks() const { return CurrentFirmOptions.DataBaseRefreshTicks(); }
    int PrzelewOffsetBottom() const { return CurrentFirmOptions.PrzelewOffsetBottom(); }
    int PrzelewOffsetRight() const { return CurrentFirmOptions.PrzelewOffsetRight(); }
    int ReportFontSizeChange() const { return CurrentFirmOptions.ReportFontSizeChange(); }
    void GetDataZaokraglania(QString& aData) const
    {
        CurrentFirmOptions.GetDataZaokraglania(aData);
    }
    QString GetDataZaokraglania() const { return CurrentFirmOptions.GetDataZaokraglania(); }
    TermFont GetTermFont(quint8 aOkno, quint8 aRodzaj) const
    {
        return CurrentFirmOptions.GetTermFont(aOkno, aRodzaj);
    }

    // Handlers.
    void FormCreate();
    void FormShow();
    void FormClose(ui::CloseAction& action);
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void btnOKClick();
    void btnAnulujClick();
    // Standard/simplified enabled with the pre-printed form, the section
    // count without it.
    void cbxPrzelewOrginalClick();
    // Leaving an offset edit: rewritten as its integer, or the warning "Wartość
    // nie prawidłowa !!!" and the focus back. False after the warning.
    bool edtPrzelewOffsetExit(QLineEdit* edit);
    // Shared by cbxPityAll, cbxPITyDochodRoznica and cbxPityColor.
    void cbxPityAllClick();
    void PitKindClick(QCheckBox* kind);
    void cbxUmowyNazwikoClick();
    void WarWypOkresSpin(int delta);
    void WarWypOkresPolowaSpin(int delta);
    void EditListMask(QLabel* mask, const QString& listName);
    void sbnEksploratorClick();
    void SpeedButton1Click();
    void FillTermPreview();
    void RepaintTermPreview();
    void TermFontClick();
    void TermKolorClick();
    void PayrollsRecalculationsDateLimExit();

    QTabWidget* PageControl1;
    QWidget* tsOgolne;
    QWidget* tsOgolneCd;
    QWidget* tsEtaty;
    QWidget* tsPlatnik;
    QWidget* tsListy;
    QWidget* tsUmowy;
    QTabWidget* pcUmowy;
    QWidget* tsUmowaOPrace;
    QWidget* tsUmowyZlecenia;
    QWidget* tsPity;
    QWidget* tsFilie;
    QWidget* tsSecret;
    QWidget* tsKomunikaty;
    QWidget* tsEksportXML;
    QWidget* tsTerminarz;
    ui::Button* btnOK; // "&Zatwierdź", modal result Yes
    ui::Button* btnAnuluj; // "&Anuluj", modal result Cancel

    // "Ogólne"
    QCheckBox* chbOpcjePonizej20;
    QCheckBox* chbOpcjeSaFilie; // hidden
    QCheckBox* chbTerminoweOplacaniePodatku;
    QCheckBox* chbKwotaNaleznaKasyChorych; // disabled, unchecked after every load
    QLineEdit* edtDataBaseRefresh;
    ui::RadioGroup* rgpSystemEdeklaracji; // 0 test system, 1 real system

    // "Ogólne (cd.)"
    QCheckBox* cbxPrzelewKratki;
    QCheckBox* cbxPrzelewKolor;
    QCheckBox* cbxZleceniaKosztyNew; // disabled, checked after every load
    QCheckBox* cbxZleceniaPrzelewy; // disabled, unchecked after every load
    QCheckBox* cbxPrzelewOrginal;
    QRadioButton* RadioButton1; // "2 odcinki", not stored
    QRadioButton* rdbPrzelewCzteryOdc;
    QLineEdit* edtPrzelewOffsetBottom;
    QLineEdit* edtPrzelewOffsetRight;
    QRadioButton* rdbPrzelewData_brak; // the date buttons are not stored
    QRadioButton* rdbPrzelewData_All;
    QRadioButton* rdbPrzelewData_Last;
    QRadioButton* cbxPrzelewStandardowy;
    QRadioButton* cbxPrzelewUproszczony; // not stored
    QCheckBox* cbxDanePracPrintKrewni;
    QCheckBox* cbxGridDisplyOpt;

    // "Etaty"
    ui::RadioGroup* rgpIloscMcUrlop; // items "3", "12"
    QRadioButton* rdbSredniaZ6Mth;
    QRadioButton* rdbSredniaZ12Mth;
    QRadioButton* rdbZwolnDniPracy; // the pair is not stored
    QRadioButton* rdbZwoln1_30;
    QLineEdit* edtProcentChorobowego;
    QLineEdit* edtIloscDniDoZCh;
    QCheckBox* cbxZCH100Odrazu;
    QLineEdit* edtIloscDniDoZ100;
    QCheckBox* chbUjawnijOblczeniaChorobowe; // not stored
    QCheckBox* cbZerujUjemna;

    // "Program Płatnika"
    QLineEdit* edtZbior; // read-only
    QToolButton* sbnEksplorator;
    QLineEdit* edtWypadkowe;
    QLineEdit* edtKodPrzekazaniaDRA;
    QCheckBox* cbxPlatnikZUSKCHPodst; // hidden, disabled, unchecked after every load
    QSpinBox* RxSpnEd_DRAIII03;

    // "Listy płatnicze": the masks are the labels' captions.
    QPushButton* spbPodstawowa;
    QLabel* szListaPodstawowa;
    QPushButton* spbDodatkowe;
    QLabel* szListaDodatkowa;
    QPushButton* spbZasilkowe;
    QLabel* szListaZasilkowa;
    QPushButton* spbDodatkow;
    QLabel* szListaDodatkow;
    QPushButton* spbPotracen;
    QLabel* szListaPotracen;
    QPushButton* spbZleceniowe;
    QLabel* szListaZlecen;
    QCheckBox* cbxListaPlacData;
    QCheckBox* cbxListaPlacLp;

    // "Umowy": "Umowa o prace" and "Umowy zlecenia"
    QLineEdit* edtUmowyMiejsce;
    QCheckBox* cbxUmowyNazwiko;
    QLineEdit* edtUmowyNazwisko;
    QLineEdit* edtUmowySadPracy;
    QLineEdit* edtWarWypOkres;
    QToolButton* spnWarWypOkresUp;
    QToolButton* spnWarWypOkresDown;
    QLineEdit* edtWarWypOkresPolowa;
    QToolButton* spnWarWypOkresPolowaUp;
    QToolButton* spnWarWypOkresPolowaDown;
    QCheckBox* chbDataRozpoczecia; // hidden
    QLineEdit* edtUZPersonA;
    QLineEdit* edtUZPersonB;

    // "PIT-y"; the four kind check boxes have the dynamic property Tag 1,
    // their edits Tag 2.
    QCheckBox* cbxPityAll;
    QCheckBox* cbxPit4All;
    QLineEdit* edtPit4Nazwisko;
    QLineEdit* edtPit4Imie;
    QCheckBox* cbxPit8aAll;
    QLineEdit* edtPit8aNazwisko;
    QLineEdit* edtPit8aImie;
    QCheckBox* cbxPit11All;
    QLineEdit* edtPit11Nazwisko;
    QLineEdit* edtPit11Imie;
    QCheckBox* cbxPit40All;
    QLineEdit* edtPit40Nazwisko;
    QLineEdit* edtPit40Imie;
    QCheckBox* cbxPITyDochodRoznica;
    QCheckBox* cbxPityColor;
    QComboBox* cbFontSize; // hidden, "+0" to "+5"
    QCheckBox* cbxEnlargeFont;

    // "Secret page"
    QLabel* lblWersjaInI; // stored: the version the file was written with
    QLabel* lblWpisanaWartosc; // "9": the version this program writes
    QLineEdit* edPathToPlatnik2;
    QLineEdit* dataZaokralania;
    QDateEdit* PayrollsDateFrom;
    QDateEdit* PayrollsRecalculationsDateLim;
    QLineEdit* OldZUFFGSp;
    QLineEdit* NewZUFFGSp;

    // "Komunikaty"
    QCheckBox* chbxPIT40Info; // disabled, checked after every load

    // "Eksport do XML"
    QLineEdit* edXMLListaPlac; // read-only
    QToolButton* SpeedButton1;

    // "Terminarz"
    QSpinBox* rxSpinTermDays; // 1 to 43000: a lower value becomes 1
    QCheckBox* cbxTermViewer;
    QCheckBox* cbxTermEditor;
    // Hidden; the edit's font is the option, painted in its palette's Text colour.
    QLineEdit* termNorm;
    QLineEdit* termSoon;
    QLineEdit* termAfter;
    QTableWidget* grdTermPreview; // rows: Lp 1 normal, 2 near, 3 overdue
    QMenu* pmTermPreview;
    QAction* miTermFont; // "&Font", Ctrl+F
    QAction* miTermKolor; // "&Kolor", Ctrl+C

signals:
    // The dialog closed: an open reminders browser runs its activation again
    // to take the new fonts and day count. An error there is not the
    // dialog's: the browser refreshes itself at its next activation anyway.
    void closedForReminders();
    // The recalculation date limit was left: the main menu's special
    // functions are shown or hidden by it.
    void recalcDateLimitChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildOgolne();
    void buildOgolneCd();
    void buildEtaty();
    void buildPlatnik();
    void buildListy();
    void buildUmowy();
    void buildPity();
    void buildSecret();
    void buildKomunikaty();
    void buildEksportXML();
    void buildTerminarz();
    // Sets the stored controls to `options` and applies the enabling rules.
    void showOptions(const FirmOptions& options);
    // The current options with the stored controls' state.
    FirmOptions shownOptions() const;
    void applyPitEnabling();
    void setTermFont(QLineEdit* holder, const TermFont& font);
    TermFont termFontOf(const QLineEdit* holder) const;
    QLineEdit* termHolder(int rodzaj) const;
    void setSecretPageVisible(bool visible);
    bool validateBeforeSave();
    void chooseFile(QLineEdit* edit, const QString& title, const QString& filter,
        const QString& defaultExt, const QString& fileName);

    ParametryDialogs dialogs_;
};

// The single instance, created at start-up and kept for the whole run;
// nullptr until then.
extern TfrmParametry* frmParametry;
// The escape-control variable the dialog hands to HandleFormKeyDown.
extern QPointer<QWidget> ParamLastFocusedControl;
