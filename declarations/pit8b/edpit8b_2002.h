#pragma once

#include "declarations/pit8b/pit8bcalc.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <array>

namespace db {
class DataSource;
}

// One person's PIT-8B of the working year 2002 (header Ver 12, 72 positions)
// and the base of the 2003 edition (Ver 13, 74 positions), which differs by
// its row of the edition table. A plain modal form: the register browser and
// the main window create it, call one entry, which shows it, and release it.
// The calculation, the totals and the conversions are Pit8BCalculation's.
//
// A new declaration's header is pending until "&Zatwierdź": cancelling it, or
// a calculation that stops before the form shows, leaves nothing stored.
class TfrmEditPIT8b_2002 : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmEditPIT8b_2002(QWidget* owner = nullptr);

    ui::Button* btnPrzelicz; // "&Przelicz"
    ui::Button* btnOK; // "&Zatwierdź", closes with OK
    ui::Button* btnAnuluj; // "&Anuluj", closes with Cancel
    QTabWidget* pgcPIT8b;
    std::array<QScrollArea*, 2> QRBand{};
    db::MemoryDataset mmtDeklaracja{QStringLiteral("mmtDeklaracja")};
    db::DataSource* dsDeklaracja;
    db::TableDataset tblPersonRep{QStringLiteral("tblPersonRep")};
    // Index n holds the control of position n; nullptr for 2 and 3.
    std::array<QWidget*, 75> dbePoz{};

    db::Dataset* BrowseSet = nullptr;
    db::Dataset* EditSet = nullptr;
    db::Dataset* ValuesDataSet = nullptr;
    db::Dataset* ContractsDataSet = nullptr;
    db::Dataset* BillsDataSet = nullptr;
    int EmployeeId = 0;
    int HeaderId = 0;

    const Pit8BEdition& Edition() const { return calculation.edition(); }
    bool Filling() const { return calculation.busy(); }

    void NewDeclaration();
    // Asks for the employee first; nothing happens when the picker is
    // cancelled.
    void NewDeclarationForMonth(int Month);
    // An existing declaration of the employee and year is opened instead of
    // making a second one.
    void NewDeclarationForEmployee(int Employee);
    void EditDeclaration();

    void CalculateDeclaration();
    void btnPrzeliczClick();
    void btnOKClick();
    void btnAnulujClick();

protected:
    TfrmEditPIT8b_2002(QWidget* owner, int edition);

private:
    void FormCreate();
    void FormShow();
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void newForEmployee(int Employee, int Month);
    void loadValues();
    void dropPendingHeader();
    void buildPages();

    Pit8BCalculation calculation;
    QPointer<QWidget> escControl;
};
