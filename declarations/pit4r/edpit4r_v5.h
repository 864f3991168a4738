#pragma once

#include "declarations/pit4r/pit4rcalc.h"
#include "declarations/uqvinterfaces.h"

#include <QScrollArea>
#include <QTabWidget>
#include <array>

namespace db {
class DataSource;
}
namespace ui {
class DbRadioGroup;
class DbMemo;
} // namespace ui
class QLabel;

// The firm's PIT-4R of 2014 (official form PIT-4R (5)), header Ver 6, and
// through their edition rows those of 2009 to 2013: one record of the
// edition's positions over four pages. The calculation, the sums and the
// conversion of the 2011-2012 layout are Pit4RCalculation's; the form binds
// its controls to the record, drives the header and stores the value rows.
//
// Saving writes the header and every value row in one transaction.
class TfrmEditPIT4R_V5 : public TQvOldPitParent {
    Q_OBJECT

public:
    explicit TfrmEditPIT4R_V5(QWidget* owner = nullptr);

    QTabWidget* pgcPit4;
    std::array<QScrollArea*, 4> sbxStrona{}; // "Strona &1" to "Strona &4"
    db::DataSource* srcPIT4;
    // Index n holds the control of position n; nullptr for 2 and 3, which
    // have none, and past the edition's last position.
    std::array<QWidget*, Pit4RCalculation::MaxPositions + 1> dbePoz{};
    ui::DbRadioGroup* dbePoz_6;
    ui::DbRadioGroup* dbePoz_7;
    ui::DbMemo* dbePozMemo; // the explanation of the difference
    QLabel* qrlPodstawa; // the legal basis

    db::Dataset* PayrollRowsSet = nullptr;
    db::Dataset* ContractsSet = nullptr;
    db::Dataset* BillsSet = nullptr;

    // True while positions are loaded, converted, computed or summed.
    bool Busy() const { return calculation.busy(); }
    const Pit4REdition& edition() const { return edition_; }

    // Leaving a control of the edition's exit set (2014: positions 15-20,
    // 27-54 and 67-132) refreshes the sums.
    void dbePoz_440Exit();
    void CalculateDeclaration() override;
    void btnPrzeliczClick() override;

protected:
    // The form of another edition on the same positions.
    TfrmEditPIT4R_V5(QWidget* owner, const Pit4REdition& edition);

    OldPitHeader DeclarationHeader() const override;
    DeclarationCalculation& Calculation() override { return calculation; }
    void StartNewPositions() override;
    void ConvertStoredDeclaration() override;
    void LoadValues() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void buildPages();

    const Pit4REdition& edition_;
    Pit4RCalculation calculation{mmtDeklaracja, edition_};
};
