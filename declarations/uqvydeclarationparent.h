#pragma once

#include "declarations/declarationeditor.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/form.h"

// The base of the PIT-11 editions to 2014 and of the PDF-form editors: a form
// that owns the in-memory record in which a declaration is held while it is
// edited and gives the edit step its shape: load; when loaded, set the edit
// state and show the form modally. Saving is the confirm button's business
// in the edition.
class TQvYdDeclarationParentFrm : public ui::Form, public IQvYdEdytorDeklaracji {
    Q_OBJECT

public:
    explicit TQvYdDeclarationParentFrm(QWidget* owner = nullptr);

    void NewDeclaration() override;
    void NewDeclarationForMonth(int Month) override;
    void NewDeclarationForEmployee(int EmployeeId) override;
    // LoadDeclaration; when it loaded the declaration, UpdateEditState and the
    // modal display. A load stopped by the form-version question shows
    // nothing here: after Yes the declaration was made anew and shown there.
    void EditDeclaration() override;
    void OpenDataSets() override;
    void SetDataSources(
        const QString& DatabaseName, db::Dataset* BrowseSet, db::Dataset* EditSet) override;
    bool IsCorrectionIssued() override;
    int GetId() override { return Id; }
    void Release() override { release(); }

    // For every n from FirstNo to LastNo copies the field Prefix + n of
    // Source's current record into Dest's (which must be in edit or insert
    // state) when both have it; an empty value stays empty. Names one of them
    // lacks are skipped.
    static void CopyNumberedFields(
        db::Dataset& Source, db::Dataset& Dest, int FirstNo, int LastNo, const QString& Prefix);

    db::MemoryDataset memDeklaracja{QStringLiteral("memDeklaracja")};
    db::MemoryDataset memKonwersja{QStringLiteral("memKonwersja")};
    db::DataSource* dseMaster;
    db::DataSource* dseDeklaracja;

    int Id = 0;

protected:
    // Reads the header the browse set stands on, runs the form-version check
    // and fills the in-memory record; true when the declaration was loaded.
    virtual bool LoadDeclaration();
    virtual void UpdateEditState();
};
