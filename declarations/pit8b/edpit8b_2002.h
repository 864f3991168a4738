#pragma once

#include "declarations/pit8b/pit8bcalc.h"
#include "declarations/uqvinterfaces.h"
#include "platform/db/tabledataset.h"

#include <QScrollArea>
#include <QTabWidget>
#include <array>

namespace db {
class DataSource;
}

// One person's PIT-8B of the working year 2002 (header Ver 12, 72 positions)
// and the base of the 2003 edition (Ver 13, 74 positions), which differs by
// its row of the edition table. The register browser and the main window
// create it, call one entry, which shows it, and release it. The
// calculation, the totals and the conversions are Pit8BCalculation's.
class TfrmEditPIT8b_2002 : public TQvOldPitParent {
    Q_OBJECT

public:
    explicit TfrmEditPIT8b_2002(QWidget* owner = nullptr);

    QTabWidget* pgcPIT8b;
    std::array<QScrollArea*, 2> QRBand{};
    db::DataSource* dsDeklaracja;
    db::TableDataset tblPersonRep{QStringLiteral("tblPersonRep")};
    // Index n holds the control of position n; nullptr for 2 and 3.
    std::array<QWidget*, 75> dbePoz{};

    db::Dataset* ContractsDataSet = nullptr;
    db::Dataset* BillsDataSet = nullptr;

    const Pit8BEdition& Edition() const { return calculation.edition(); }
    bool Filling() const { return calculation.busy(); }

    void CalculateDeclaration() override;

protected:
    TfrmEditPIT8b_2002(QWidget* owner, int edition);

    OldPitHeader DeclarationHeader() const override;
    DeclarationCalculation& Calculation() override { return calculation; }
    db::Dataset* EmployeeCard() override { return &tblPersonRep; }
    void ConvertStoredDeclaration() override;

private:
    void FormCreate();
    void FormShow();
    void buildPages();

    Pit8BCalculation calculation;
};
