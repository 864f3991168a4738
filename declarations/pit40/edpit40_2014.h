#pragma once

#include "declarations/pit40/pit40calc.h"
#include "declarations/uqvinterfaces.h"
#include "platform/db/datasource.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/dbcontrols.h"

#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <array>
#include <vector>

// The PIT-40 of 2014 (official form PIT-40 (20)) and the base of the older
// editions, which differ only by their row of the edition table and their
// form: the employer's annual computation of one employee's income tax,
// stored as a header of Typ 5 with one value row per position. The form is
// built from the edition's pages, binds its controls to the position record
// and leaves every rule to Pit40Calculation; the tax scale is read for the
// declaration's year at every calculation, so that no declaration is
// computed on another year's scale.
//
// Saving writes the header and its value rows in one transaction, and so does
// converting an older layout.
class TfrmEdPIT40_2014 : public TQvOldPitParent {
    Q_OBJECT

public:
    explicit TfrmEdPIT40_2014(QWidget* owner = nullptr);

    const Pit40Edition& Edition() const { return calculation_.edition(); }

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

    // Index n holds the edit of position n ("dbePoz_" + n; the first kind of
    // the other deductions "debPoz_" + n); nullptr where the position has no
    // edit (1, 2, 3 and the boxes).
    std::vector<ui::DbEdit*> dbePoz;
    ui::DbText* dbtPoz_1;
    // The purpose and payer-kind boxes (none in the 2004 and 2005 forms).
    ui::DbCheckBox* dbePoz_6_1 = nullptr;
    ui::DbCheckBox* dbePoz_6_2 = nullptr;
    ui::DbCheckBox* dbePoz_7_1 = nullptr;
    ui::DbCheckBox* dbePoz_7_2 = nullptr;
    // The attachment boxes; nullptr where the form has none.
    ui::DbCheckBox* nip3Box = nullptr; // "zgłoszenie NIP-3"
    ui::DbCheckBox* pitRBox = nullptr; // "PIT-R"
    // The five boxes of the costs of earning, in the order of their values.
    std::array<ui::DbCheckBox*, 5> costBoxes{};
    // 2004 and 2005: the payer's kind as a radio group bound to position 6,
    // the costs of earning as unbound radio buttons ("dbePoz_34",
    // "dbePoz_34_2" to "dbePoz_34_5").
    ui::DbRadioGroup* payerKindGroup = nullptr;
    std::array<QRadioButton*, 5> costRadios{};

    // Re-entry guards of the check boxes' click rule.
    bool InPoz6Click = false;
    bool InPoz7Click = false;
    bool InCostGroupClick = false;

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

    void CalculateDeclaration() override;
    void CalculateSums();

protected:
    TfrmEdPIT40_2014(QWidget* owner, const Pit40Edition& edition);

    OldPitHeader DeclarationHeader() const override;
    DeclarationCalculation& Calculation() override { return calculation_; }
    // The picker's mode of the PIT-40 register.
    TFindPersonMode EmployeePickerMode() const override { return TFindPersonMode(28); }
    void PositionEmployee() override;
    db::Dataset* EmployeeCard() override { return &tblPersonRep; }
    void ConvertStoredDeclaration() override;
    void LoadValues() override;

    void FormCreate();
    void FormShow();
    void btnOKClick() override;
    // Computes again as the record stands, without putting it in edit.
    void btnPrzeliczClick() override;
    bool tblPersonRepFilterRecord(db::Dataset& DataSet);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    Pit40TaxScale taxScale() const;
    // The costs of earning between the position and its boxes.
    void showCostGroup();
    void takeCostGroup();

    Pit40Calculation calculation_;
};
