#include "declarations/uqvinterfaces.h"

TQvOldPitParent::TQvOldPitParent(QWidget* owner)
    : ui::Form(owner)
{
}

void TQvOldPitParent::SetDataSources(const QString&, db::Dataset*, db::Dataset*) { }

void TQvOldPitParent::OpenDataSets() { }

void TQvOldPitParent::NewDeclaration() { }

void TQvOldPitParent::NewDeclarationForMonth(int) { }

void TQvOldPitParent::NewDeclarationForEmployee(int) { }

void TQvOldPitParent::EditDeclaration() { }

bool TQvOldPitParent::IsCorrectionIssued()
{
    return false;
}
