/*
 * Gives declaration editors a common frame: an in-memory record with its data source, and an edit
 * step that shows the form once LoadDeclaration has succeeded. Most of the interface is empty here
 * and left to the editions.
 */
#include "declarations/uqvydeclarationparent.h"

TQvYdDeclarationParentFrm::TQvYdDeclarationParentFrm(QWidget* owner)
    : ui::Form(owner)
    , dseMaster(new db::DataSource(nullptr, this))
    , dseDeklaracja(new db::DataSource(&memDeklaracja, this))
{
    dseMaster->setObjectName(QStringLiteral("dseMaster"));
    dseDeklaracja->setObjectName(QStringLiteral("dseDeklaracja"));
}

void TQvYdDeclarationParentFrm::NewDeclaration() { }

void TQvYdDeclarationParentFrm::NewDeclarationForMonth(int) { }

void TQvYdDeclarationParentFrm::NewDeclarationForEmployee(int) { }

void TQvYdDeclarationParentFrm::EditDeclaration()
{
    if (!LoadDeclaration())
        return;
    UpdateEditState();
    showModal();
}

// Without an override nothing counts as loaded, so EditDeclaration returns before it shows the
// form.
bool TQvYdDeclarationParentFrm::LoadDeclaration()
{
    return false;
}

void TQvYdDeclarationParentFrm::UpdateEditState() { }

void TQvYdDeclarationParentFrm::OpenDataSets() { }

void TQvYdDeclarationParentFrm::SetDataSources(const QString&, db::Dataset*, db::Dataset*) { }

bool TQvYdDeclarationParentFrm::IsCorrectionIssued()
{
    return false;
}

void TQvYdDeclarationParentFrm::CopyNumberedFields(
    db::Dataset& Source, db::Dataset& Dest, int FirstNo, int LastNo, const QString& Prefix)
{
    // Both ends are included: prefix P with 1 to 3 copies P1, P2 and P3. A FirstNo above LastNo
    // copies nothing.
    for (int n = FirstNo; n <= LastNo; ++n) {
        const QString name = Prefix + QString::number(n);
        db::Field* from = Source.findField(name);
        db::Field* to = Dest.findField(name);
        if (from && to)
            to->setValue(from->value());
    }
}
