#pragma once

#include "common/forms/baseforms.h"

class QCheckBox;
class QLabel;
class QLineEdit;
namespace ui {
class DbEdit;
class RadioGroup;
class DateEdit;
} // namespace ui

// Editor of a personnel-data category (a row of F0019Y&D with IDPracownika
// -1): its name, the name of its additional information, its kind (simple
// or compound), its time dependence and whether the data must be entered.
// Kind and time are stored as bits of "Typ": 0 simple, 1 compound; 16 only
// a start date, 32 only an end date, 64 both; 8 is kept as loaded. A
// category that has elements or assignments keeps its kind and time.
class TfrmEditKategorieKadrowe : public TfrmEditSzablon {
    Q_OBJECT

public:
    explicit TfrmEditKategorieKadrowe(QWidget* owner = nullptr);

    db::DataSource* dsEdit;
    ui::DbEdit* edtNazwa; // "Nazwa kategorii :"
    ui::DbEdit* edtInformacjaDodatkowa; // "Nazwa informacji dodatkowej :"
    ui::RadioGroup* rgRodzaj; // "Prosta ", "Złożona"
    ui::RadioGroup* rgCzas; // "Nie zależna od czasu", "Tylko data od", ...
    ui::RadioGroup* rgWymagana; // "Nie wymagana", ...
    QCheckBox* chbNieSprawdzajDaty;
    // The example "Przykład :", read-only.
    QLabel* lblPrzykladNazwa;
    QLabel* lblPrzykladInformacja;
    QLineEdit* edtPrzykladNazwa;
    QLineEdit* edtPrzykladInformacja;
    ui::DateEdit* dePrzykladOd;
    ui::DateEdit* dePrzykladDo;

    void ShowAdd();
    void ShowEdit();
    void btnOKClick();
    void btnAnulujClick();
    // Enables the example's fields and the additional-information edit by
    // the kind and time chosen.
    void RodzajClick();

private:
    void loadControls();
    void checkChildren();

    bool keeps8_ = false;
};
