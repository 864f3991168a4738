#pragma once

#include "declarations/pit2/pit2calc.h"
#include "declarations/uqvinterfaces.h"

#include <QScrollArea>
#include <QTabWidget>
#include <array>

namespace db {
class DataSource;
}

// One employee's PIT-2 statement of the tax years up to 2003 (header Ver 2,
// 15 positions) and the base of the later editions of the older forms,
// which differ by their row of the edition table. The filling and the
// conversions are Pit2Calculation's; the form binds its controls to the
// record, drives the header and stores the value rows.
class TfrmEditPIT2_2003 : public TQvOldPitParent {
    Q_OBJECT

public:
    explicit TfrmEditPIT2_2003(QWidget* owner = nullptr);

    QTabWidget* pgcPIT8b;
    QScrollArea* QRBand1;
    db::DataSource* srcDeklaracja;
    std::array<QWidget*, 16> dbePoz{};

    db::Dataset* EmployeesDataSet = nullptr;

    const Pit2Edition& Edition() const { return calculation.edition(); }

    void CalculateDeclaration() override;

protected:
    TfrmEditPIT2_2003(QWidget* owner, int year);

    // The statement is not checked against a form version.
    OldPitHeader DeclarationHeader() const override;
    DeclarationCalculation& Calculation() override { return calculation; }
    TFindPersonMode EmployeePickerMode() const override { return fpmPIT2; }
    void PositionEmployee() override;
    db::Dataset* EmployeeCard() override { return EmployeesDataSet; }
    void ConvertStoredDeclaration() override;

private:
    void FormCreate();
    void FormShow();
    void buildPage();

    Pit2Calculation calculation;
};
