#pragma once

#include "declarations/uqvydfabrykapit.h"
#include "platform/ui/form.h"

// The base of the older declaration editors (PIT-4/PIT-4R, PIT-40,
// PIT-8A/PIT-8AR, PIT-2): a plain form that answers the editor interface with
// empty operations, which each edition overrides as its kind needs. The
// editions take their datasets from the data module when they are created, so
// SetDataSources and OpenDataSets stay empty. An edition sets Id whenever it
// creates, locates or saves a header.
class TQvOldPitParent : public ui::Form, public IQvYdEdytorDeklaracji {
    Q_OBJECT

public:
    explicit TQvOldPitParent(QWidget* owner = nullptr);

    void SetDataSources(
        const QString& DatabaseName, db::Dataset* BrowseSet, db::Dataset* EditSet) override;
    void OpenDataSets() override;
    void NewDeclaration() override;
    void NewDeclarationForMonth(int Month) override;
    void NewDeclarationForEmployee(int EmployeeId) override;
    void EditDeclaration() override;
    // An older edition sends nothing, so it never issues a correction.
    bool IsCorrectionIssued() override;
    int GetId() override { return Id; }
    void Release() override { release(); }

    int Id = 0;
};
