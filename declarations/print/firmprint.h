#pragma once

#include "declarations/print/pitkinds.h"
#include "declarations/print/pitpages.h"

#include <functional>

namespace ui {
class DbGrid;
}

// The declarations printed from their register: the firm's PIT-4/PIT-4R and
// PIT-8A/PIT-8AR of the working period, and the register's marked
// declarations of the per-employee kinds. The register's grid lists the
// kind's headers of the working year; its marks are the declarations asked
// for, and a declaration the version check refuses loses its mark.
namespace pitprint {

// The firm's declaration of `kind` for the period `year`/`month` (from 2007
// the year's one) on the register `grid`: `addNew` (the register's Add) makes
// the period's declaration when it is missing; then the PDF form, or the
// version check and the pages (`printAll`: every page whatever the page
// order).
PrintResult PrintFirmDeclaration(ui::DbGrid& grid, const PitKindInfo& kind, int year, int month,
    bool printAll, const std::function<void()>& addNew, const PrintShell& shell);

// A print of the register's marked declarations.
struct RegisterCommand {
    const PitKindInfo& kind;
    PageRules rules;
    bool pdf = true;
    bool setsBrowseKind = false;
    // The register goes behind the preview before it shows, and when the
    // command ends.
    bool behindBeforePreview = false;
    bool behindAtEnd = false;
    // The current row alone is checked; after it every marked row prints.
    bool checkCurrentRowOnly = false;
    // With every marked declaration left out by the check there is nothing
    // to show.
    bool closeWhenNoneLeft = false;
};

extern const RegisterCommand MarkedPit40;
extern const RegisterCommand MarkedPit11;
extern const RegisterCommand MarkedPit12;
extern const RegisterCommand MarkedPit2;
extern const RegisterCommand MarkedPit8B;

// The marked declarations of the register `grid` (none open: nothing) of
// the working year: the marking message when none is marked, the PDF form,
// else the pages.
PrintResult PrintMarkedDeclarations(
    ui::DbGrid* grid, const RegisterCommand& command, int year, const PrintShell& shell);

// The marked declarations of the register of `browseKind` on their PDF form
// with the reference number of their receipt (UPO); the kinds and years
// without a PDF form say so.
void PrintMarkedWithUpoNumber(ui::DbGrid& grid, TBrowseKind browseKind, int year);

} // namespace pitprint
