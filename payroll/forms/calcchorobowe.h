#pragma once

#include "payroll/row/edycjanieobecnosci.h"
#include "payroll/row/sickpayworksheet.h"
#include "platform/db/datasource.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <array>

class PayrollRowCalc;
class TFloatEdit;

// "Wyliczenie wyn. chorobowego": the worksheet that averages the pay of the
// six months before the working month (three in leave-pay mode) as the user
// types and marks them, and turns the average into the amount for the row's
// sick days. The arithmetic is ArkuszChorobowego; the window is that of the
// absence current in the editor's absence table. Below it the employee's
// absences: the one chosen can be settled in another month or given its
// amounts by hand (EdycjaNieobecnosci), otherwise it is computed again. The payroll-row editor
// creates it over its calculation, sets the inputs, shows it modally and
// frees it.
class TfrmCalcChorobowe : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmCalcChorobowe(PayrollRowCalc& calc, QWidget* owner = nullptr);

    // Inputs, set before the dialog is shown.
    bool TrybChorobowy = true; // false: leave pay
    int DniChorobyPelne80 = 0;
    int DniChorobyPelne100 = 0;

    std::array<QLabel*, 6> lblMiesiac{};
    std::array<TFloatEdit*, 6> edtMiesiac{};
    std::array<QCheckBox*, 6> chbAktywne{};
    QLabel* lblWynagrodzenia; // "Wynagrodzenia :"
    QLabel* lblSrednia; // the value after "Średnia :"
    QLabel* lblDni; // "dni 80%/dni 100% :"
    QSpinBox* edtDni80;
    QSpinBox* edtDni100;
    QLabel* lblChorobowe; // "Wyn. chorobowe :" or "Wyn. urlopowe :"
    QLabel* lblWynik;
    ui::Button* btnOK; // "&Zatwierdź"
    ui::Button* btnAnuluj; // "&Anuluj"

    // The absence part: the list, the current absence's details, and in
    // edit mode the settlement month and year, the manual-amount box with
    // the three amounts, and the averaging window.
    db::DataSource* dsWyjatki;
    ui::DbGrid* grdNieobecnosci;
    QWidget* pnlSzczegoly;
    QLabel* lblDataOd; // "Data od :"
    QLabel* lblDataDo; // "Data do :"
    QLabel* lblIloscDni; // "Ilość dni :"
    QLabel* lblDniPrac; // "Ilość dni prac.:"
    QLabel* lblDniObn; // "Ilość dni obn. :"
    QLabel* lblKodZUS; // "Kod (ZUS) :"
    QLabel* lblPrzyczyna; // "Przyczyna :"
    QLabel* lblRozliczana; // "Rozliczana w :"
    QLabel* lblKwotaSw; // "Kwota świad. :"
    QLabel* lblKwotaOb; // "Kwota obniżenia :"
    QLabel* lblPodstawa; // "Podstawa :"
    QWidget* pnlEdycja;
    QSpinBox* edtMiesiacRozl; // 1..12
    QSpinBox* edtRokRozl; // 1900..2999
    QCheckBox* chbReczne;
    TFloatEdit* edtKwotaSwiadczenia;
    TFloatEdit* edtKwotaObSw;
    TFloatEdit* edtSredniaKwota;
    QLabel* lblSredniaOd; // "od :" and the window's first month
    QLabel* lblSredniaDo; // "do :" and its last month
    ui::Button* btnNieobEdit; // "&Edycja"
    ui::Button* btnNieObOk; // "&Zatwierdź"
    ui::Button* btnNieObAnuluj; // "&Anuluj"

    // clMoneyGreen and clAqua: the amount edits with amounts entered by
    // hand, and computed ones.
    static const QColor clMoneyGreen;
    static const QColor clAqua;

    void btnNieobEditClick();
    void btnNieObOkClick();
    void btnNieObAnulujClick();
    void chbReczneClick();
    // Browse mode of the absence part.
    void TrybPrzegladania();
    const EdycjaNieobecnosci& Edycja() const { return edycja_; }

    static const QColor clPurple;
    static const QColor clNavy;

    void FormActivate();
    // Reads the edits and boxes into the worksheet, computes it and shows it.
    void Przelicz();
    void btnOKClick();
    const ArkuszChorobowego& Arkusz() const { return arkusz_; }
    PayrollRowCalc& calc() { return calc_; }

private:
    void pokazOkno();
    void pokazSzczegoly();
    void pokazKolory();
    // The edit controls into the edited absence's fields.
    void zapiszPola();

    PayrollRowCalc& calc_;
    ArkuszChorobowego arkusz_;
    EdycjaNieobecnosci edycja_;
    bool aktywowany_ = false;
    bool wczytuje_ = false;
};
