#pragma once

#include "declarations/pit8a/pit8acalc.h"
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

// The firm's monthly PIT-8A of the tax year 2005 (official form PIT-8A (12)),
// header Ver 15, and the base of the 2006 edition, which differs by its row of
// the edition table: one record of 55 positions over two pages, one
// declaration per month. The calculation and the sums are Pit8ACalculation's;
// the form binds its controls to the record, drives the header and stores the
// value rows.
class TfrmEditPIT8A_2005 : public TQvOldPitParent {
    Q_OBJECT

public:
    explicit TfrmEditPIT8A_2005(QWidget* owner = nullptr);

    QTabWidget* pgcPIT8a;
    std::array<QScrollArea*, 2> QRBand{}; // "Strona &1", "Strona &2"
    db::DataSource* dsDeklaracja;
    // Index n holds the control of position n; nullptr for 2 and 3.
    std::array<QWidget*, Pit8ACalculation::PositionCount + 1> dbePoz{};
    ui::DbRadioGroup* DBRadbePoz_7;

    db::Dataset* ContractsDataSet = nullptr;
    db::Dataset* BillsDataSet = nullptr;

    const Pit8AEdition& Edition() const { return calculation.edition(); }
    bool Filling() const { return calculation.busy(); }

    void CalculateDeclaration() override;
    // A base edit left: the sums, then the base in whole złoty.
    void dbePoz_19Exit(int n);

protected:
    TfrmEditPIT8A_2005(QWidget* owner, int edition);
    OldPitHeader DeclarationHeader() const override;
    DeclarationCalculation& Calculation() override { return calculation; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void buildPages();
    // A position's value changed in the record (typed or computed).
    void positionChanged(int n);

    Pit8ACalculation calculation;
};
