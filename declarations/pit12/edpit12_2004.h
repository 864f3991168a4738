#pragma once

#include "declarations/pit12/pit12calc.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <array>

class QLabel;
namespace db {
class DataSource;
}

// One employee's PIT-12 statement for the working years 2004 to 2008
// (header Ver 3, 18 positions) and the base of the later editions, which
// differ by their row of the edition table. A plain modal form: the register
// browser and the main window create it, call one entry, which shows it, and
// release it. The filling and the conversions are Pit12Calculation's.
//
// A new statement's header is pending until "&Zatwierdź"; "&Anuluj" drops it
// in every edition.
class TfrmEditPIT12_2004 : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmEditPIT12_2004(QWidget* owner = nullptr);

    ui::Button* btnPrzelicz; // "&Odśwież"
    ui::Button* btnOK; // "&Zatwierdź", closes with OK
    ui::Button* btnAnuluj; // "&Anuluj", closes with Cancel
    QTabWidget* pgcPIT8b;
    QScrollArea* QRBand1;
    QLabel* qrlRokPodatk;
    QLabel* qrlPodstawa;
    db::MemoryDataset mmtDeklaracja{QStringLiteral("mmtDeklaracja")};
    db::DataSource* srcDeklaracja;
    std::array<QWidget*, 21> dbePoz{};

    db::Dataset* BrowseSet = nullptr;
    db::Dataset* EditSet = nullptr;
    db::Dataset* ValuesDataSet = nullptr;
    db::Dataset* PersonDataSet = nullptr;
    int EmployeeId = 0;
    int HeaderId = 0;

    const Pit12Edition& Edition() const { return calculation.edition(); }

    void NewDeclaration();
    // Asks for the employee first (picker mode fpmPit12); nothing happens
    // when the picker is cancelled.
    void NewDeclarationForMonth(int Month);
    // The employee of Key_Person, without asking.
    void NewDeclarationForEmployee();
    void EditDeclaration();

    void CalculateDeclaration();
    void btnPrzeliczClick();
    void btnOKClick();
    void btnAnulujClick();

protected:
    TfrmEditPIT12_2004(QWidget* owner, int year);

private:
    void FormCreate();
    void FormShow();
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void newForEmployee(int Employee, int Month);
    // Slot 1 stands on the statement's employee (empty when the card is gone).
    void positionEmployee();
    void loadValues();
    void dropPendingHeader();
    void buildPage();

    Pit12Calculation calculation;
    QPointer<QWidget> escControl;
};
