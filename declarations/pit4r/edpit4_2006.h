#pragma once

#include "declarations/pit4r/pit4calc.h"
#include "declarations/uqvinterfaces.h"

#include <QScrollArea>
#include <QTabWidget>
#include <array>

namespace db {
class DataSource;
}
namespace ui {
class DbRadioGroup;
}

// The firm's monthly PIT-4 of the tax year 2006 (official form PIT-4 (17)),
// header Ver 17: one declaration per month, one record of 56 positions over
// two pages. The calculation and the sums are Pit4Calculation's; the form
// binds its controls to the record, drives the header and stores the value
// rows.
class TfrmEditPIT4_2006 : public TQvOldPitParent {
    Q_OBJECT

public:
    explicit TfrmEditPIT4_2006(QWidget* owner = nullptr);

    QTabWidget* pgcPit4;
    std::array<QScrollArea*, 2> sbxStrona{}; // "Strona &1", "Strona &2"
    db::DataSource* srcPIT4;
    // Index n holds the control of position n; nullptr for 2, 3 and 54,
    // which have none.
    std::array<QWidget*, Pit4Calculation::PositionCount + 1> dbePoz{};
    ui::DbRadioGroup* DBRadioGroup1; // position 7

    db::Dataset* PayrollRowsSet = nullptr;
    db::Dataset* ContractsSet = nullptr;
    db::Dataset* BillsSet = nullptr;
    db::Dataset* TaxScalesSet = nullptr;

    // True while positions are loaded, computed or summed.
    bool Busy() const { return calculation.busy(); }

    // Leaving a control of positions 19 to 53 refreshes the sums.
    void dbePoz_44Exit();
    void CalculateDeclaration() override;
    void btnPrzeliczClick() override;

protected:
    OldPitHeader DeclarationHeader() const override;
    DeclarationCalculation& Calculation() override { return calculation; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void buildPages();

    Pit4Calculation calculation{mmtDeklaracja};
};
