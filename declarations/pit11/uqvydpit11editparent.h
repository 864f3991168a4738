#pragma once

#include "declarations/pit11/uqvydpiteditparent.h"
#include "platform/db/tabledataset.h"

// The PIT-11 editor base: the editor interface for the PIT-11 editions to
// 2014. It builds the position record from the edition's controls, makes the
// header for the chosen employee, loads and saves the value rows and runs the
// form-version check. It serves the PIT-11 register (BrowseKind 12).
//
// Saving writes the header and all its value rows in one transaction, under
// the ID the posted header got; when a write fails nothing is stored and the
// form stays open. A new declaration that is not confirmed (cancelled, or its
// calculation stopped) leaves no header behind.
class TfrmQvYdPit11EditParent : public TfrmQvYdPitEditParent {
    Q_OBJECT

public:
    explicit TfrmQvYdPit11EditParent(QWidget* owner = nullptr);

    db::TableDataset tblPersonRep{QStringLiteral("tblPersonRep")};
    QWidget* tbsPIT11_2; // "Strona &2"
    QScrollArea* sbxPIT11str2;

    db::Dataset* EditSet = nullptr;
    db::Dataset* BrowseSet = nullptr;
    db::Dataset* ValueSet = nullptr;
    db::Dataset* PayrollRows = nullptr;
    db::Dataset* Contracts = nullptr;
    db::Dataset* Bills = nullptr;
    bool PositionsReady = false;
    quint16 PositionCount = 0;
    int EmployeeId = 0;
    int DataVersion = 0;

    void SetDataSources(
        const QString& DatabaseName, db::Dataset* BrowseSet, db::Dataset* EditSet) override;
    void OpenDataSets() override;
    void NewDeclaration() override;
    void NewDeclarationForMonth(int Month) override;
    void NewDeclarationForEmployee(int EmployeeId) override;
    void EditDeclaration() override;

protected:
    // What a new declaration's header is under the current BrowseKind: its
    // code, its Nazwa, and whether the employee's header of that code is
    // looked for first (and edited when found). The PIT-11 register's own.
    struct NewHeader {
        TPitTyp typ;
        QString name;
        bool lookFirst;
    };
    virtual NewHeader newHeader(bool forGivenEmployee) const;

    virtual void BuildPositionFields();
    // After each stored value row is copied in; ValueSet stands on the row.
    virtual void ValueRowLoaded() { }
    // Converts values stored by an older edition, before the version check.
    virtual void ConvertOlderVersion() { }

    void FormCreate() override;
    void btnOKClick() override;
    void btnAnulujClick() override;

    bool tblPersonRepFilterRecord(db::Dataset& DataSet);
    // Moves the employee table to the declaration's employee (empty when the
    // card is gone).
    void positionEmployee();

private:
    // Steps shared by the two ways of making a new declaration: edits an
    // existing header of the employee, or appends one and shows the form;
    // for a given employee the register of the header's code is the
    // BrowseKind again before the display.
    void newForEmployee(int month, bool forGivenEmployee);
    std::vector<PositionValue> positionValues() const;
    // Drops what a new or edited declaration left unsaved.
    void dropPendingHeader();
};
