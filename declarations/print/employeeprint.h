#pragma once

#include "declarations/print/pitkinds.h"
#include "declarations/print/pitpages.h"

#include <QList>
#include <limits>

namespace ui {
class DbGrid;
}

// The declarations of the employees marked in the employee register, of the
// working year: first every marked employee without one gets the year's
// editor to make it, then their pages go to the preview.
namespace pitprint {

struct EmployeeRules {
    const PitKindInfo& kind;
    PageRules pages;
    bool pdf;
    // The progress steps once per declaration, not per page.
    bool stepPerDeclaration;
    // A declaration still missing after the offer to make it ends the
    // print; otherwise the employee is passed over.
    bool endWhenMissing;
};

// A print of the declarations of the marked employees.
struct EmployeeCommand {
    EmployeeRules rules;
    // The first phase checks the versions and unmarks whom it cannot print;
    // otherwise each declaration is checked as it prints.
    bool checkFirst = false;
    // The first phase runs before the marking message, so that employees it
    // unmarks count as not marked.
    bool ensureBeforeMarking = false;
    bool closeHeaders = false;
    // The page slots freed when the print ends.
    int releasedPages = 0;
    // The last working year the form is issued for.
    int lastYear = std::numeric_limits<int>::max();
};

extern const EmployeeCommand Pit40ForEmployees;
extern const EmployeeCommand Pit2ForEmployees;
extern const EmployeeCommand Pit11ForEmployees;
extern const EmployeeCommand Pit8BForEmployees;
// In the page order 3 (`pageOrder`) a PIT-12 still missing ends the print.
EmployeeCommand Pit12ForEmployees(int pageOrder);

// The first phase: every marked employee of `persons` (a list of employees
// by "ID") without a declaration of `kind` of `year` gets the editor of the
// year to make it, owned by `owner`. With `checkFirst` an employee whose
// declaration is still missing or of another version is unmarked; the
// unmarked, by id.
QList<int> EnsureDeclarations(
    ui::DbGrid& persons, const PitKindInfo& kind, int year, bool checkFirst, QWidget* owner);

// The whole print over the employee register's grid `persons` (none open:
// nothing).
PrintResult PrintForEmployees(
    ui::DbGrid* persons, const EmployeeCommand& command, int year, const PrintShell& shell);

} // namespace pitprint
