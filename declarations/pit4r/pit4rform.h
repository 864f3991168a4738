#pragma once

#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"

#include <QString>

class QWidget;
namespace db {
class Dataset;
class QueryDataset;
} // namespace db

// What the editors of every PIT-4R edition, the older forms and the PDF
// forms alike, do around their calculation.

// The name every edition writes into its header.
extern const QString Pit4RHeaderName;

// The register's payroll rows, contracts and bills as the calculation takes
// them; a register without them raises an error.
struct Pit4RSources {
    db::QueryDataset& payrollRows;
    db::Dataset& contracts;
    db::QueryDataset& bills;
};
Pit4RSources Pit4RSourcesOf(db::Dataset* payrollRows, db::Dataset* contracts, db::Dataset* bills);

// The progress window of a calculation run from the editor: above it while
// "&Przelicz" computes.
void StartPit4RProgress(QWidget* editor, int max);

// The payer, the options, the user and the working year a calculation's
// context reads, from the logged-in session.
template <class Context> void FillPit4RContext(Context& context)
{
    context.firm = CurrentFirm;
    context.options = &CurrentFirmOptions;
    context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
    context.workingYear = A_Rok;
}
