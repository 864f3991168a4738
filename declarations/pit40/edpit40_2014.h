#pragma once

#include "declarations/pit40/pit40calc.h"
#include "declarations/uqvinterfaces.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dbcontrols.h"

#include <QScrollArea>
#include <QTabWidget>
#include <array>

// The PIT-40 of 2014 (official form PIT-40 (20)): the employer's annual
// computation of one employee's income tax, stored as a header of Typ 5 and
// Ver 21 with one value row per position. The form binds its controls to the
// position record and leaves every rule to Pit40Calculation; the tax scale is
// read for the declaration's year at every calculation, so that no
// declaration is computed on another year's scale.
//
// A new declaration that is not confirmed (cancelled, or its calculation
// stopped) leaves no header behind; saving writes the header and its value
// rows in one transaction.
class TfrmEdPIT40_2014 : public TQvOldPitParent {
    Q_OBJECT

public:
    explicit TfrmEdPIT40_2014(QWidget* owner = nullptr);

    void NewDeclaration() override;
    void NewDeclarationForMonth(int Month) override;
    void NewDeclarationForEmployee(int EmployeeId) override;
    void EditDeclaration() override;

    db::MemoryDataset mmtDeklaracja{QStringLiteral("mmtDeklaracja")};
    db::DataSource* dsDeklaracja;
    db::TableDataset tblPersonRep{QStringLiteral("tblPersonRep")};
    db::DataSource* dsMaster;

    QTabWidget* pgcPIT11;
    QWidget* tbsPIT11_1; // "Strona &1"
    QWidget* tbsPIT11_2; // "Strona &2"
    QWidget* tbsTrzecia; // "Strona &3"
    QScrollArea* sbxPIT11str1;
    QScrollArea* sbxPIT11str2;
    QScrollArea* sbxPIT11str3;
    ui::Button* btnOK; // "&Zatwierdź", closes with OK
    ui::Button* btnAnuluj; // "&Anuluj", closes with Cancel
    ui::Button* btnPrzelicz; // "&Przelicz", computes again, does not close

    // Index n holds the edit "dbePoz_" + n; nullptr where the position has
    // no such edit (1, 2, 3, 6, 7, 23, 24 and 60).
    std::array<ui::DbEdit*, Pit40Calculation::PositionCount + 1> dbePoz{};
    ui::DbText* dbtPoz_1;
    ui::DbEdit* debPoz_60;
    ui::DbCheckBox* dbePoz_6_1;
    ui::DbCheckBox* dbePoz_6_2;
    ui::DbCheckBox* dbePoz_7_1;
    ui::DbCheckBox* dbePoz_7_2;
    ui::DbCheckBox* dbePoz_23;
    std::array<ui::DbCheckBox*, 5> dbePoz_24{}; // dbePoz_24_1 .. dbePoz_24_5

    int EmployeeId = 0;
    // Re-entry guards of the check boxes' click rule.
    bool InPoz6Click = false;
    bool InPoz7Click = false;
    bool InPoz24Click = false;

    db::Dataset* BrowseSet = nullptr;
    db::Dataset* EditSet = nullptr;
    db::Dataset* ValuesSet = nullptr;
    db::Dataset* PayrollRowsSet = nullptr;
    db::Dataset* ContractsSet = nullptr;
    db::Dataset* TaxScaleSet = nullptr;
    db::Dataset* BillsSet = nullptr;

    // True while the editor itself loads or computes positions.
    bool Busy() const { return calculation_.busy(); }

    // Part F left: the row rule of the position the control shows, then the
    // sums. A sender whose name does not end in a number gets the sums only.
    void dbePoz_36_62_Exit(QObject* Sender);
    void ObliczSumyOnExit();
    // Keeps exactly the clicked box of its position checked.
    void dbePoz_CheckBox_Click(QObject* Sender);

    void CalculateDeclaration();
    void CalculateSums();
    void ConvertOlderVersion();

protected:
    void FormCreate();
    void FormShow();
    void btnOKClick();
    void btnAnulujClick();
    void btnPrzeliczClick();
    bool tblPersonRepFilterRecord(db::Dataset& DataSet);

private:
    Pit40TaxScale taxScale() const;
    // Appends a header for EmployeeId, computes and shows it, or edits the
    // employee's existing declaration of the year.
    void newForEmployee(int month);
    void positionEmployee();
    // Drops what a new or edited declaration left unsaved.
    void dropPendingHeader();

    Pit40Calculation calculation_{mmtDeklaracja};
};
