#pragma once

#include "declarations/pit8a/pit8arcalc.h"
#include "declarations/uqvinterfaces.h"

#include <QScrollArea>
#include <QTabWidget>
#include <array>

class QLabel;
namespace db {
class DataSource;
}
namespace ui {
class DbCheckBox;
}

// The firm's PIT-8AR of the tax years 2007 to 2010 (official form
// PIT-8AR (1)), header Ver 17, and the base of the later editions, which
// differ only by their row of the edition table: one record of positions over
// four pages. The calculation, the sums and the conversions are
// Pit8ARCalculation's; the form binds its controls to the record, drives the
// header and stores the value rows.
//
// Saving writes the header and every value row in one transaction.
class TfrmEditPIT8AR_2007 : public TQvOldPitParent {
    Q_OBJECT

public:
    explicit TfrmEditPIT8AR_2007(QWidget* owner = nullptr);

    QTabWidget* pgcPIT8a;
    std::array<QScrollArea*, 4> QRBand{}; // "Strona &1" to "Strona &4"
    db::DataSource* dsDeklaracja;
    // Index n holds the control of position n; nullptr for those without one
    // (2, 3, 6, 7 and those the edition does not save).
    std::array<QWidget*, Pit8ARCalculation::FieldCount + 1> dbePoz{};
    ui::DbCheckBox* dbePoz_6_1;
    ui::DbCheckBox* dbePoz_6_2;
    ui::DbCheckBox* dbePoz_7_1;
    ui::DbCheckBox* dbePoz_7_2;
    QPushButton* dbePoz_5Button;
    QLabel* qrlPodstawa;

    db::Dataset* ContractsDataSet = nullptr;
    db::Dataset* BillsDataSet = nullptr;

    const Pit8AREdition& Edition() const { return calculation.edition(); }
    // True while positions are loaded, converted, computed or summed.
    bool Filling() const { return calculation.busy(); }

    // A month's amount of rows 1 to 15 changed or left: rows 14 and 16 anew.
    void dbePoz_Position_Exit_Or_Change(int n);
    void CalculateDeclaration() override;
    void btnPrzeliczClick() override;
    void btnOKClick() override;
    void dbePoz_5ButtonClick();

protected:
    TfrmEditPIT8AR_2007(QWidget* owner, int edition);

    OldPitHeader DeclarationHeader() const override;
    DeclarationCalculation& Calculation() override { return calculation; }
    void ConvertStoredDeclaration() override;

private:
    void FormCreate();
    void FormShow();
    void buildPages();
    // The header's key and name: by year from the edition's first yearly year.
    bool keyedByYear() const;

    Pit8ARCalculation calculation;
};
