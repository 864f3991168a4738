#pragma once

#include "data/dm_proc.h"
#include "declarations/declarationstore.h"
#include "printpages/uqvydeklselector.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Dataset;
}
namespace ui {
class DbGrid;
}

// What the printing of the older declaration editions knows of each kind:
// its register, the editions' names by year, from which year its data version
// is checked, whether it is made per employee, and how the pages of one
// declaration are chosen by the page order asked for.
namespace pitprint {

struct PitKindInfo {
    TPitTyp typ;
    printpages::TPitKind kind;
    TBrowseKind browse;
    // The names looked up in WersjePitow for the working year.
    QStringList (*names)(int year);
    int checkFrom;
    bool perEmployee;
    const char* suffix; // of the marking message
};

extern const PitKindInfo Pit4;
extern const PitKindInfo Pit8A;
extern const PitKindInfo Pit8B;
extern const PitKindInfo Pit11;
extern const PitKindInfo Pit40;
extern const PitKindInfo Pit2;
extern const PitKindInfo Pit12;

// The kind's name as the user reads it ("PIT-4R", ...); empty for a kind
// without print pages.
QString PitKindName(printpages::TPitKind kind);

// The data version the older PIT-2 editors write: the form-version table
// carries other numbers for PIT-2, so a PIT-2 is checked against its editor.
// None after the last of them.
std::optional<int> Pit2EditorVersion(int year);

// The data version a declaration of `kind` must carry to print in `year`;
// "Błąd w danych o wersjach pitów" when the year has none.
int ExpectedPitVersion(const PitKindInfo& kind, int year);

// The version check of the declaration whose header is `header`'s current
// row, in the working year `year`: true prints it. A year before the kind's
// checks passes. A mismatch says so (naming the employee for the
// per-employee kinds) and unmarks `grid`'s current row when one is given.
bool CheckPitVersion(const PitKindInfo& kind, int year, db::Dataset& header, ui::DbGrid* grid);

// Asks the user to mark the employees a per-employee declaration
// (`suffix`: " PIT - 11", ...) is to print for.
void MarkingMessage(const char* suffix);

// The pages of one declaration that a page-order mode adds, of `count`:
// 0 even, 1 odd, 2 all, 3 odd then even.
QList<int> PagesByMode(int mode, int count);
// Page 1 alone, whatever the mode.
QList<int> PageOne(int mode, int count);
// Page 1, except in the even pages' mode.
QList<int> PageOneUnlessEven(int mode, int count);

// The preview's progress total for `marked` declarations: one step, three,
// or two in the modes that print every page.
int PerRow(int mode, int marked);
int ThreePerRow(int mode, int marked);
int PerRowOrTwo(int mode, int marked);

// How a command adds the pages of its declarations.
struct PageRules {
    // The pages of one declaration by the page-order mode, of `count`.
    QList<int> (*pages)(int mode, int count);
    // Mode 3 walks the rows twice, page 1 then page 2.
    bool twoPassesInMode3;
    // A version mismatch still prints the declaration.
    bool printMismatched;
    // The progress total for `marked` rows.
    int (*total)(int mode, int marked);
};

} // namespace pitprint
