#pragma once

#include "payroll/row/payrollrowcalc.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <functional>
#include <memory>
#include <optional>

namespace db {
class DataSource;
class Dataset;
} // namespace db
namespace ui {
class Button;
class DbCheckBox;
class DbEdit;
} // namespace ui
class FocusWatch;

// Fills the payroll row `etaty` from the employee `personId` (WypelnijEtat with
// the rate sets, constants, costs and family members of the firm); the open
// editor of that row takes the report's entries and the card's rates. False
// without the data module or the employee.
bool ApplyToEtat(db::Dataset& etaty, int personId);

// The employee picker in its payroll-row mode: lets the user choose the new
// row's employee and writes `Pracownik`, `ImieNazwisko`, `PESEL` and `Dzial`
// into `etaty` (ApplyToEtat); false when the user chose nobody.
using EtatEmployeeChooser = std::function<bool(db::Dataset& etaty)>;
// The program's picker, TfrmFindPerson in its payroll-row mode.
bool ChooseEtatEmployeeWithPicker(db::Dataset& etaty);

// The payroll-row browser as the editor sees it: where the report's messages
// go (PrzegladarkaBledow) and whether the working month is locked (no list,
// or its list approved), which makes the editor view-only.
class PrzegladarkaEtatow : public PrzegladarkaBledow {
public:
    virtual bool MiesiacZablokowany() const = 0;

protected:
    ~PrzegladarkaEtatow() = default;
};

// The payroll-row editor "Wprowadzanie i edycja miesięcznych danych
// etatowych": one monthly payroll row on six pages. The window copies what
// the user does into the row's calculation (PayrollRowCalc) and shows the
// row; it computes nothing itself.
//
// The browser creates it, may tell it where it is (UstawPrzegladarke), and
// calls AddEtat or EditEtat, which show it modally, or RecalcEtat, which
// shows nothing; then it frees it.
class TfrmEditEtat : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmEditEtat(QWidget* owner = nullptr,
        EtatEmployeeChooser chooseEmployee = ChooseEtatEmployeeWithPicker);
    ~TfrmEditEtat() override;

    PayrollRowCalc& calc() { return *calc_; }
    void UstawPrzegladarke(PrzegladarkaEtatow* przegladarka);

    // ---- entries ----
    ui::ModalResult AddEtat();
    // The row of the browser grid's "ID"; a row that is gone changes nothing
    // and shows nothing (ModalResult::None).
    ui::ModalResult EditEtat(int id);
    // The row current in DM1.tblEtaty, recalculated and saved without a
    // window; `sender` is the batch process when one runs it. False when the
    // row is gone, skipped, has no employee or was cancelled.
    bool RecalcEtat(ProcesPrzeliczenia* sender);
    // The same for the row `id`, which DM1.tblEtaty may not show (a batch
    // run takes the rows of every department).
    bool RecalcEtat(int id, ProcesPrzeliczenia* sender);

    // ---- life cycle and buttons ----
    void FormActivate();
    void FormClose(ui::CloseAction& action);
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void PrzeliczWszystko();
    void SpeedButton1Click(); // "Przelicz płace"
    void btnOKClick();
    void CancelEtat();
    void btnEditClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn7Click();
    // "Rozl. podatku z PIT- 40 ": the PIT-40 of the year before.
    void BitBtn8Click();
    // "Przelicz wynagrodzenie chorobowe": the sick-pay calculator; after OK
    // the benefits of the absences are distributed into the row again.
    void WynChoroboweClick();
    void tbsPlaceEnter();
    void tbsZUSEnter();
    void Panel7Enter();
    void TabSheet3Show();
    void TabSheet2Show();
    void lbAlgorytmDblClick();
    void chbTypPracyEnter();
    void chbTypPracyExit();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void DBEdit70Exit();
    void btnRapBld_SaveToFileClick();
    void btnRapBld_ClearClick();
    void lbRaportBledowClick();

    // ---- basic pay, proration and the 50 % costs ----
    // Leaving `PlacaPodstawowa`, `PlacaPodstawowa50` or `Premia`: a changed
    // basic pay is locked, then the 50 % costs and the basic pay.
    void dbePlacaPodstawExit();

    // The tax field's display: the tax as used, "######0.00 zł".
    QString tblEtatyPodatekGetText() const;
    // A typed tax; a text that is no amount changes nothing.
    void tblEtatyPodatekSetText(const QString& text);

    // Colour convention of the data edits.
    static const QColor clAqua; // computed, may be overwritten and locked
    static const QColor clMoneyGreen; // overwritten and locked
    static const QColor clYellow; // computed, read-only
    static const QColor clWhite; // plain input
    static const QColor clInactiveBorder; // not paid from the first additional list

    // The edit of a field or a control by its given name.
    ui::DbEdit* edit(const QString& name) const { return edits_.value(name); }
    QCheckBox* lockBox(const QString& name) const { return locks_.value(name); }
    QLabel* boldLabel(const QString& name) const { return boldLabels_.value(name); }

    QTabWidget* pgcGlowny;
    QWidget* tbsStatystyka;
    QWidget* tbsPlace;
    QWidget* tbsZUS;
    QWidget* tbsZasilki;
    QWidget* tbsListyDodatkowe;
    QWidget* tbsRaportBledow;
    QTabWidget* pgcPlace;
    QWidget* TabSheet1;
    QWidget* TabSheet3;
    QWidget* TabSheet2;
    QTabWidget* pgcZUS;
    QTabWidget* pgcDodatkowe;
    QWidget* tbsPierwsza;

    QLabel* lbAlgorytm;
    QComboBox* chbTypPracy;
    QGroupBox* grpDaneStale;
    QLabel* lblPracownik;
    QLabel* lblDniChorobyRok;
    QLabel* lblDniUrlopuRok;
    QLabel* lblDniUrlopuNaZadanie;
    QLabel* lblDochodRok;
    QLineEdit* mseStopaPodat;
    QToolButton* SpinButton1Up;
    QToolButton* SpinButton1Down;
    QCheckBox* chbAutoCalc; // "Automatyczne naliczanie", hidden, set
    QPushButton* SpeedButton1;
    QToolButton* btnEdit;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
    QPushButton* BitBtn7;
    QPushButton* BitBtn8;
    QPushButton* WynChorobowe;
    QPushButton* btnSredniaZaurlop;
    QLabel* lblDodatek[10];
    QLabel* lblPotracenie[10];
    QCheckBox* chbDodatZUS[10];
    QCheckBox* chbDodatPDOF[10];
    QCheckBox* chbWKCH[10];
    QCheckBox* chbUrlop[10];
    QCheckBox* chbWynCh[10];

    // Page "Raport o błędach".
    QTableView* lbRaportBledow;
    QLabel* lbNrBledu;
    QLabel* lbNazwaBledu;
    QPushButton* btnRapBld_SaveToFile;
    QPushButton* btnRapBld_Clear;

    // ---- additions and deductions ----
    // "Pobierz z kartoteki" of the pages "Dodatki" and "Potrącenia".
    QPushButton* btnPobierzDodatki;
    QPushButton* btnPobierzPotracenia;
    QPushButton* btnPobierzUlgeZaliczkiUlgeZaliczkiZDanychStalych; // "wczytaj"
    QLineEdit* edPotrZalSwUrlop; // tax advance on the holiday benefit
    void btnPobierzDodatkiClick();
    void btnPobierzPotraceniaClick();
    void btnPobierzUlgeZaliczkiUlgeZaliczkiZDanychStalychClick();

    ui::Button* btnOK; // "&Zatwierdź"
    ui::Button* btnAnuluj; // "&Anuluj"
    db::DataSource* dsEtaty;

    // ---- family and nursing allowances, supplements, bonus calculator ----
    // "%" beside the bonus: the bonus calculator over the basic pay.
    void CalcPremiaClick();
    // The family-allowance counts dialog, then the family allowance.
    void sbtZrodzinnyClick();
    void spbPrzepiszZasilekClick();
    // The supplement `nr` of DodatkiRodzinne.
    void DodatekRodzinnyClick(int nr);
    QToolButton* CalcPremia;
    QPushButton* BitBtn5;
    QPushButton* BitBtn18;
    QToolButton* DodatekRodzinnyCalc[4];
    db::DataSource* dsDodatkiRodz;

    // ---- first additional list (sub-page "Pierwsza") ----
    ui::DbCheckBox* dbcPierwsza; // "Wypłata z tej listy dodatkowej"
    QCheckBox* chbDodPierwszaNadliczb;
    QCheckBox* chbDodWynCHorPierwsza;
    QCheckBox* chbDodSredPierwsza;
    QCheckBox* chbDodEkwiwalPierwsza;
    QPushButton* btnPierwszaPremia; // "%"
    QPushButton* btnPierwszaPremia50; // "%"
    QPushButton* btnDodatPierw; // "Wypł.", hidden
    QPushButton* btnOpcjeDodakowej; // "Opcje listy dodatkowej"
    void dbcPierwszaClick();
    void chbDodPierwszaNadliczbClick();
    void chbDodWynCHorPierwszaClick();
    void chbDodSredPierwszaClick();
    void chbDodEkwiwalPierwszaClick();
    void btnPierwszaPremiaClick();
    void btnPierwszaPremia50Click();
    void btnDodatPierwClick();
    void btnOpcjeDodakowejClick();
    void dbeDodatPremPierwExit();
    void dbeDodatPrem50PierwExit();

private:
    void budujZasilkiRodzinne();
    // Colours and enables the sub-page's edits by their "Tag" and the
    // switch.
    void pokazListeDodatkowa();
    void pozycjaListyKlik(QCheckBox* box, PayrollRowCalc::PozycjaListy pozycja,
        const QString& pytanie, const char* poleEdycji);
    void premiaListy(const char* pole);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void budujStatystyke();
    void budujPlace();
    void budujZUS();
    void budujZasilki();
    void budujListyDodatkowe();
    void budujRaport();
    ui::DbEdit* poleEdycji(QWidget* parent, const char* name, const char* field,
        const QColor& colour, bool readOnly = false);
    // A lock box of the editor on `parent`.
    QCheckBox* blokada(QWidget* parent, const char* name, const QString& caption = {});
    // The lock boxes of BlokadyEtatu that lock the edit `edit`, on `parent`.
    QHash<QString, QCheckBox*> blokadyPola(QWidget* parent, const char* edit);
    // Runs a step with the field handlers' error handling.
    void krok(void (PayrollRowCalc::*step)());
    void podlaczPola();
    void podlaczObslugePol();
    void pokazBlokady();
    void blokadaKlik(QCheckBox* box);
    void pokazAlgorytm();
    void pokazStatystyke();
    // The tax edit anew, unless the user is typing into it.
    void pokazPodatek();
    void pokazPrzyciskOK();
    void pokazRaport();
    void pokazDodatki();
    // The buttons and the preview of the additions and deductions, and the
    // addition boxes kept in step with the calculation.
    void budujDodatkiIPotracenia();
    void pokazZaliczkeSwiadczenia();
    void zamknij(ui::ModalResult result);
    // The calculation's messages show in boxes while the window runs it.
    void pokazujKomunikaty();
    // The value a lockable edit had when it was entered.
    double wartosc(const char* field) const;
    // ---- tax rate ----
    // The rate display: the current rate, money green with black text (also
    // disabled) when the row's threshold is set by hand.
    void ShowProgPodatkowy();

    std::unique_ptr<PayrollRowCalc> calc_;
    FocusWatch* focus_;
    PrzegladarkaEtatow* przegladarka_ = nullptr;
    EtatEmployeeChooser chooseEmployee_;
    QHash<QString, ui::DbEdit*> edits_;
    QHash<QString, QCheckBox*> locks_;
    QHash<QString, QLabel*> boldLabels_;
    QHash<QString, double> zapamietane_;
    bool ladowanieBlokad_ = false;
    bool polaPodlaczone_ = false;
    bool zamykam_ = false;
};

extern TfrmEditEtat* frmEditEtat;
