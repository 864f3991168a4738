#pragma once

#include "payroll/row/sickpayworksheet.h"
#include "platform/ui/button.h"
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
// absence current in the editor's absence table. The payroll-row editor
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

    static const QColor clPurple;
    static const QColor clNavy;

    void FormActivate();
    // Reads the edits and boxes into the worksheet, computes it and shows it.
    void Przelicz();
    void btnOKClick();
    const ArkuszChorobowego& Arkusz() const { return arkusz_; }

private:
    void pokazOkno();

    PayrollRowCalc& calc_;
    ArkuszChorobowego arkusz_;
    bool aktywowany_ = false;
};
