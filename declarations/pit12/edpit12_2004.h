#pragma once

#include "declarations/pit12/pit12calc.h"
#include "declarations/uqvinterfaces.h"

#include <QScrollArea>
#include <QTabWidget>
#include <array>

class QLabel;
namespace db {
class DataSource;
}

// One employee's PIT-12 statement for the working years 2004 to 2008
// (header Ver 3, 18 positions) and the base of the later editions, which
// differ by their row of the edition table. The register browser and the
// main window create it, call one entry, which shows it, and release it. The
// filling and the conversions are Pit12Calculation's.
class TfrmEditPIT12_2004 : public TQvOldPitParent {
    Q_OBJECT

public:
    explicit TfrmEditPIT12_2004(QWidget* owner = nullptr);

    QTabWidget* pgcPIT8b;
    QScrollArea* QRBand1;
    QLabel* qrlRokPodatk;
    QLabel* qrlPodstawa;
    db::DataSource* srcDeklaracja;
    std::array<QWidget*, 21> dbePoz{};

    db::Dataset* PersonDataSet = nullptr;

    const Pit12Edition& Edition() const { return calculation.edition(); }

    using TQvOldPitParent::NewDeclarationForEmployee;
    // The employee of Key_Person, without asking.
    void NewDeclarationForEmployee();

    void CalculateDeclaration() override;

protected:
    TfrmEditPIT12_2004(QWidget* owner, int year);

    OldPitHeader DeclarationHeader() const override;
    DeclarationCalculation& Calculation() override { return calculation; }
    TFindPersonMode EmployeePickerMode() const override { return fpmPIT12; }
    // Slot 1 stands on the statement's employee (empty when the card is gone).
    void PositionEmployee() override;
    db::Dataset* EmployeeCard() override { return PersonDataSet; }
    void ConvertStoredDeclaration() override;

private:
    void FormCreate();
    void FormShow();
    void buildPage();

    Pit12Calculation calculation;
};
