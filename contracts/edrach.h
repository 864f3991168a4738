#pragma once

#include <utility>

#include "common/forms/baseforms.h"
#include "contracts/billcalc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <memory>

namespace ui {
class DbEdit;
class DbNumericEdit;
class DbDateEdit;
class DbCheckBox;
} // namespace ui
class FocusWatch;

// The bill editor "Rachunek": one bill of a civil-law contract in three tabs.
// The window copies what the user does into the bill's calculation (BillCalc)
// and shows the bill's fields; it computes nothing itself.
//
// The contract editor creates it over the bills edit table and its contract
// dataset, sets BillsSum, LastBillNumber or EditedBillNumber on calc(), calls
// PrepareAppend or PrepareEdit, shows it modally (Yes: saved) and frees it.
class TfrmEdRach : public TfrmEditSzablon {
    Q_OBJECT

public:
    TfrmEdRach(db::Dataset& bills, db::Dataset& contract, QWidget* owner = nullptr);
    ~TfrmEdRach() override;

    BillCalc& calc() { return *calc_; }
    db::Dataset& bills() { return bills_; }

    TEditFormState PrepareAppend() override;
    // A bill that is gone leaves the form unprepared: PrepareEdit returns
    // efsEdit with prepared() false, and the caller does not show it.
    TEditFormState PrepareEdit() override;
    bool prepared() const { return prepared_; }

    // Working days of a month from the constants of its year and, in
    // HoursPerDay, the hours of a working day; 0 days without constants.
    int MonthWorkingHours(int Year, int Month, double& HoursPerDay);
    // The top-up field red with white text when a top-up is due, else yellow.
    void MarkTopUp(bool Due);
    // The income check; shows its message when it fails.
    bool IncomeExceedsContract();

    QTabWidget* pgcRachunek;
    QWidget* tsRachunek;
    QWidget* tsZUS;
    QWidget* tsZdrowotne;

    // Tab "Rachunek".
    ui::DbEdit* edtNumerRachunkuUser;
    ui::DbDateEdit* edtDataRachunku;
    ui::DbNumericEdit* edtPrzychod;
    ui::DbNumericEdit* edtKoszty;
    ui::DbCheckBox* cbxCzyKosztZReki;
    ui::DbNumericEdit* edtDochod;
    QLineEdit* edtStawkaPodatku;
    ui::DbNumericEdit* edtPodatek;
    QLabel* lblSkladkaZUS;
    ui::DbNumericEdit* edtSkladkaZUS;
    ui::DbNumericEdit* edtKwotaKCH;
    ui::DbCheckBox* cbxCzyKasaChorych;
    ui::DbNumericEdit* edtNetto;
    ui::DbNumericEdit* edtPotracenie;
    ui::DbNumericEdit* edtPodatekVAT;
    ui::DbNumericEdit* edtPrzelew;
    QCheckBox* cbxPrzelew;
    QCheckBox* cbxPrzelewLock;
    ui::DbNumericEdit* edtWyplata;
    QCheckBox* cbxDo200;
    ui::DbNumericEdit* edtGodziny;
    QPushButton* btnGodziny;
    ui::DbNumericEdit* edtStawkaGodzinowa;
    QPushButton* btnMinStawka;
    ui::DbNumericEdit* edtUzupelnienie;
    QPushButton* btnDopisz;

    // Tab "ZUS".
    QRadioButton* rbZUS[3];
    QComboBox* cbStawki;
    ui::DbNumericEdit* edtStopa[9];
    ui::DbNumericEdit* edtKwota[9];
    QLabel* lblSumaPracownika;
    QLabel* lblSumaPracodawcy;
    ui::DbNumericEdit* edtSumaZUS;
    ui::DbNumericEdit* edtPrzychodEmerytRentowo;
    QLabel* lblNarastEmerytRentowo;
    ui::DbNumericEdit* edtZUSNaChorobowe;
    QCheckBox* cbxChorobowaLock;
    ui::DbNumericEdit* edtZUSNaWypadkowe;

    // Tab "Ubezpieczenie zdrowotne".
    ui::DbNumericEdit* edtPodstawaKCH;
    ui::DbNumericEdit* edtStopaKCH;
    ui::DbNumericEdit* edtKCHNaliczona;
    ui::DbNumericEdit* edtSkladkaPobrana;
    ui::DbNumericEdit* edtSkladkaOdliczona;
    ui::DbNumericEdit* edtSkladkaPotrZWyn;
    QCheckBox* cbxKchDoZaliczki;

    QPushButton* btnDalej;
    QPushButton* btnPrzelicz;
    db::DataSource* dsRachunek;

    // The action table.
    void FormActivate();
    void rgZUSClick(int type);
    void edtPrzychodEnter();
    void edtPrzychodExit();
    void edtKosztyEnter();
    void edtKosztyChange();
    void edtKosztyExit();
    void cbxCzyKosztZRekiClick();
    void RateExit();
    void KeepCostsExit();
    void TransferClick();
    void edtPrzelewExit();
    void edtZUSNaChoroboweEnter();
    void edtZUSNaChoroboweExit();
    void cbxChorobowaLockClick();
    void DateChanged();
    void edtDataRachunkuExit();
    void edtStawkaPodatkuExit();
    void cbStawkiDropDown();
    void cbStawkiChosen(int index);
    void btnPrzeliczClick();
    void btnDalejClick();
    void btnGodzinyClick();
    void btnMinStawkaClick();
    void TopUpExit();
    void btnDopiszClick();
    void btnOKClick();
    void btnAnulujClick();

private:
    void TopUpCheck();
    void showZusAmount();
    void showDerived();
    void LoadOptions();
    void StoreOptions();
    // The option boxes into the calculation, without storing them.
    void syncBoxes();
    // The boxes read before a recalculation; those that change its amounts
    // ("do 200 zł", "pobierana do wysokości zaliczki") are kept in
    // recalcBoxes_ so that "&Zatwierdź" recalculates when they changed since.
    void syncBoxesForRecalc();
    std::pair<bool, bool> recalcBoxes_{false, false};
    void showTaxRate();
    void setLocked(QWidget* field, bool locked);
    bool billEditing() const;

    db::Dataset& bills_;
    db::Dataset& contract_;
    std::unique_ptr<BillCalc> calc_;
    FocusWatch* focus_;
    sys::Currency EnteredPrzychod;
    double EnteredKoszty = 0;
    sys::Currency EnteredZUSNaChorobowe;
    bool OptionsLoading = false;
    bool prepared_ = false;
    int zusChoice_ = -1;
    QList<int> rateSetIds_;

public:
    // The help topic of F1: the tab holding the focus ("Rachunek" 66, "ZUS"
    // 67, "Ubezpieczenie zdrowotne" 68), else the window's 65.
    int HelpContextNow() const;

signals:
    // F1: the main window shows the topic.
    void helpRequested(int context);
};
