#pragma once

#include "declarations/pit2/pit2calc.h"
#include "declarations/uqvinterfaces.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/button.h"

#include <QPointer>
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
//
// A new statement's header is pending until "&Zatwierdź"; "&Anuluj", or an
// error while the statement is set up, drops it in every edition.
class TfrmEditPIT2_2003 : public TQvOldPitParent {
    Q_OBJECT

public:
    explicit TfrmEditPIT2_2003(QWidget* owner = nullptr);

    ui::Button* btnPrzelicz; // "&Odśwież"
    ui::Button* btnOK; // "&Zatwierdź", closes with OK
    ui::Button* btnAnuluj; // "&Anuluj", closes with Cancel
    QTabWidget* pgcPIT8b;
    QScrollArea* QRBand1;
    db::MemoryDataset mmtDeklaracja{QStringLiteral("mmtDeklaracja")};
    db::DataSource* srcDeklaracja;
    std::array<QWidget*, 16> dbePoz{};

    db::Dataset* BrowseSet = nullptr;
    db::Dataset* EditSet = nullptr;
    db::Dataset* ValuesDataSet = nullptr;
    db::Dataset* EmployeesDataSet = nullptr;
    int EmployeeId = 0;

    const Pit2Edition& Edition() const { return calculation.edition(); }

    // Asks for the employee (picker mode fpmPit2); nothing happens when the
    // picker is cancelled.
    void NewDeclaration() override;
    void NewDeclarationForEmployee(int Employee) override;
    void EditDeclaration() override;

    void CalculateDeclaration();
    void btnPrzeliczClick();
    void btnOKClick();
    void btnAnulujClick();

protected:
    TfrmEditPIT2_2003(QWidget* owner, int year);

private:
    void FormCreate();
    void FormShow();
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void positionEmployee();
    void loadValues();
    void dropPendingHeader();
    void buildPage();

    Pit2Calculation calculation;
    QPointer<QWidget> escControl;
};
