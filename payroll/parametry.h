#pragma once

#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QButtonGroup>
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
#include <vector>

// The firm options: the dialog "Parametry programu" is at the same time the
// one store of the current firm's options. Every option is the state of one
// named control of the single instance frmParametry, and every subsystem reads
// that control directly (frmParametry->edtDataBaseRefresh->text()); there is
// no other copy of the options in memory.
//
// The options of a firm live in "firm.ini" in the firm's folder (FirmDbPath),
// section [frmParametry], one key per stored property named
// "<control>_<property>":
//   <control>_Checked    check boxes and radio buttons: 1 or 0
//   <control>_Text       edits and the hidden font-size combo: the text
//   <control>_ItemIndex  radio groups: the item index, -1 for none
//   <control>_Caption    the list masks and the version label lblWersjaInI
//   <control>_Value      spin edits: the number
//   <control>_Date       date pickers: yyyy-mm-dd
//   <control>_Font       the reminder fonts: "family,size,#rrggbb,style"
//                        where style lists Bold Italic Underline StrikeOut
//                        separated by blanks (empty for regular)
// StoredPropertyKeys() gives the keys in the order they are written. A key
// the file does not hold, or holds with a value of the wrong kind, leaves the
// control at its design-time value; wrong values are listed to the user in a
// warning. Options that are not stored start from their design-time state at
// every start of the program.
//
// lblWersjaInI carries the version the file was written with and
// lblWpisanaWartosc ("9") the version this program writes. A missing file, or
// one of another version, sets MustShow(): the caller then shows the dialog
// modally, and showing it brings older options forward by the upgrade chain
// (versions 1 to 4, then 7 to 9; a file of version 5 goes to 6, where the
// chain ends) until the user confirms with OK, which writes version "9".

// An item group whose state is the index of its checked item, -1 when none.
class ParamRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    ParamRadioGroup(
        const QString& caption, const QStringList& items, int columns, QWidget* parent = nullptr);

    int itemIndex() const;
    // An index outside the items unchecks every item.
    void setItemIndex(int index);
    int count() const { return static_cast<int>(buttons_.size()); }
    QString itemText(int index) const;
    QRadioButton* button(int index) const { return buttons_.at(static_cast<size_t>(index)); }

private:
    QButtonGroup group_;
    std::vector<QRadioButton*> buttons_;
};

// A reminder font: the typeface and the colour it is painted in.
struct TermFont {
    QFont font;
    QColor color;
};

class TfrmParametry : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmParametry(QWidget* owner = nullptr);

    // Loads the current firm's options from FirmDbPath's "firm.ini": see the
    // header comment. The file missing (or FirmDbPath not set yet) sets
    // MustShow and the version label to "1" and leaves the controls as they
    // are. A file that cannot be read is reported (an error box) and taken
    // as missing; damaged lines and wrong values are reported in one warning
    // and the rest is read. After reading, the forced options and the enabling
    // rules are applied. Finally the page "Secret page" is shown exactly when
    // the marker file "ShowSecretPage.ala" is in the firm folder.
    void LoadFirmIni();
    // Writes every stored property to "firm.ini" (the version label as it
    // stands). Throws sys::Error with a Polish message when the file cannot
    // be written; the old file is then left whole.
    void SaveFirmIni();
    // The options must be confirmed before work goes on.
    bool MustShow() const { return mustShow_; }
    // FirmDbPath's "firm.ini" (an existing file of that name in another case
    // counts); empty while FirmDbPath is empty.
    QString FirmIniFileName() const;
    // The keys of the stored properties in the file, in their written order.
    QStringList StoredPropertyKeys() const;

    // Values the readers convert from text, each with its fall-back.
    // Timer ticks between two refreshes of the open datasets; 25 when the
    // text is not an integer.
    int DataBaseRefreshTicks() const;
    // Millimetres the transfer imprint moves down / right; 0 when the text
    // is not an integer.
    int PrzelewOffsetBottom() const;
    int PrzelewOffsetRight() const;
    // The size change of the amount fields of declaration pages: the integer
    // of cbFontSize ("+3" is 3); 0 when it is none.
    int ReportFontSizeChange() const;
    // The rounding changeover date of dataZaokralania as "yyyymmdd": year from
    // characters 1-4, month 6-7, day 9-10 (separators are not checked);
    // "20060101" when a part is no number or the date does not exist.
    void GetDataZaokraglania(QString& aData) const;
    QString GetDataZaokraglania() const;
    // Reminder fonts. aRodzaj 0 normal, 1 near, 2 overdue. aOkno 0 (reminders
    // browser) gives the kind's font while cbxTermViewer is checked, aOkno 1
    // (reminder editor) while cbxTermEditor is checked, else the normal font;
    // any other aOkno gives the kind's font.
    TermFont GetTermFont(quint8 aOkno, quint8 aRodzaj) const;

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
    ParamRadioGroup* rgpSystemEdeklaracji; // 0 test system, 1 real system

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
    ParamRadioGroup* rgpIloscMcUrlop; // items "3", "12"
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct StoredProperty {
        QString key;
        std::function<QString()> get;
        // False when the text is not a value of the property's kind.
        std::function<bool(const QString&)> set;
        QString designValue;
    };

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
    void defineStoredProperties();
    void storeChecked(QAbstractButton* button);
    void storeText(QLineEdit* edit);
    void storeCaption(QLabel* label);
    void storeItemIndex(ParamRadioGroup* group);
    void storeValue(QSpinBox* spin);
    void storeDate(QDateEdit* date);
    void storeFont(QLineEdit* holder);

    void applyAfterLoad();
    void applyPitEnabling();
    void setTermFont(QLineEdit* holder, const TermFont& font);
    TermFont termFontOf(const QLineEdit* holder) const;
    QLineEdit* termHolder(int rodzaj) const;
    void upgradeOptions();
    void setPitOptionChecked(QCheckBox* box);
    void setSecretPageVisible(bool visible);
    bool validateBeforeSave();
    void chooseFile(QLineEdit* edit, const QString& title, const QString& filter,
        const QString& defaultExt, const QString& fileName);

    std::vector<StoredProperty> stored_;
    bool mustShow_ = false;
};

// The single instance, created at start-up and kept for the whole run;
// nullptr until then.
extern TfrmParametry* frmParametry;
// The escape-control variable the dialog hands to HandleFormKeyDown.
extern QPointer<QWidget> ParamLastFocusedControl;

// Places where the dialog meets units built elsewhere; each is empty until
// that unit installs it.
// The list-mask dialog: edits `mask` under `title`, true on OK. While none is
// installed a plain line-input dialog asks for the mask.
extern std::function<bool(const QString& title, QString& mask)> ParamEditListMask;
// Runs the open reminders browser's activation again, so that it takes the
// new fonts and day count; called when the dialog closes.
extern std::function<void()> ParamTermBrowserReactivate;
// Shows or hides the main menu's special functions after the recalculation
// date limit changed.
extern std::function<void()> ParamRecalcDateLimChanged;
// The font and colour dialogs of the reminders preview; tests replace them.
// Each gets the current value and returns true with the chosen one.
extern std::function<bool(QFont& font)> ParamChooseFont;
extern std::function<bool(QColor& color)> ParamChooseColor;
