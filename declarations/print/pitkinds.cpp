/*
 * Holds the fixed facts about each declaration kind and the rules the print commands share. The
 * version check compares a header's Ver field with the number expected for the kind and year,
 * taken from the PIT-2 editors or from WersjePitow. The small page and progress functions are
 * plugged into PageRules as pointers, so those of one role share a signature even where a
 * parameter goes unused.
 */
#include "declarations/print/pitkinds.h"

#include "common/globvar.h"
#include "common/markinghint.h"
#include "common/msgbox.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

namespace pitprint {

using printpages::TPitKind;

const PitKindInfo Pit4{typPit4R, printpages::pkPit4, bkPity_4_Browse,
    [](int year) {
        return QStringList{year < 2007 ? QStringLiteral("PIT-4") : QStringLiteral("PIT-4R")};
    },
    2002, false, ""};
// Both names are looked up for every year, and the first matching row of WersjePitow gives the
// version.
const PitKindInfo Pit8A{typPit8AR, printpages::pkPit8ar, bkPity_8a_Browse,
    [](int) {
        return QStringList{QStringLiteral("PIT-8A"), QStringLiteral("PIT-8AR")};
    },
    2002, false, ""};
const PitKindInfo Pit8B{typPit8B, printpages::pkPit8b, bkPity_8b_Browse,
    [](int) { return QStringList{QStringLiteral("PIT-8B")}; }, 2002, true, " PIT - 8b"};
const PitKindInfo Pit11{typPit11, printpages::pkPit11, bkPity_11_Browse,
    [](int) { return QStringList{QStringLiteral("PIT-11")}; }, 2001, true, " PIT - 11"};
const PitKindInfo Pit40{typPit40, printpages::pkPit40, bkPity_40_Browse,
    [](int) { return QStringList{QStringLiteral("PIT-40")}; }, 2001, true, " PIT - 40"};
// Checks start in 2003, the first year for which Pit2EditorVersion has a number.
const PitKindInfo Pit2{typPit2, printpages::pkPit2, bkPity_2_Browse,
    [](int) { return QStringList{QStringLiteral("PIT-2")}; }, 2003, true, " PIT - 2"};
const PitKindInfo Pit12{typPit12, printpages::pkPit12, bkPity_12_Browse,
    [](int) { return QStringList{QStringLiteral("PIT-12")}; }, 2002, true, " PIT - 12"};

namespace {

const PitKindInfo* const PitKinds[] = {&Pit4, &Pit8A, &Pit8B, &Pit11, &Pit40, &Pit2, &Pit12};

const QString VersionMismatch = QStringLiteral(
    "Wersja danych niezgodna z aktualnym formularzem. Prawdopodobnie deklarację stworzono starą "
    "wersją programu. Należy usunąć PIT i utworzyć na nowo.");

} // namespace

QString PitKindName(TPitKind kind)
{
    for (const PitKindInfo* info : PitKinds)
        if (info->kind == kind)
            return NazwyPitow[info->typ];
    return QString();
}

std::optional<int> Pit2EditorVersion(int year)
{
    if (year == 2003)
        return 2;
    if (year >= 2004 && year <= 2011)
        return 3;
    if (year == 2012)
        return 4;
    if (year >= 2013 && year <= 2016)
        return 5;
    return std::nullopt;
}

int ExpectedPitVersion(const PitKindInfo& kind, int year)
{
    // A PIT-2 number from the editors is kept, since the loop only fills an empty value. For a
    // PIT-2 after 2016 there is none, so the table is searched as for the other kinds.
    std::optional<int> expected;
    if (kind.typ == typPit2)
        expected = Pit2EditorVersion(year);
    const QStringList names = kind.names(year);
    for (const TWersjaPitu& row : WersjePitow) {
        if (!expected && row.Rok == year && names.contains(row.Nazwa))
            expected = row.Ver;
    }
    // The value is read right after this, so RaiseError must not return.
    if (!expected)
        RaiseError(QStringLiteral("Błąd w danych o wersjach pitów"));
    return *expected;
}

bool CheckPitVersion(const PitKindInfo& kind, int year, db::Dataset& header, ui::DbGrid* grid)
{
    // This test comes before ExpectedPitVersion, which raises an error for a year without a
    // version.
    if (year < kind.checkFrom)
        return true;
    if (header.fieldByName(QStringLiteral("Ver")).asInteger() == ExpectedPitVersion(kind, year))
        return true;
    if (!kind.perEmployee) {
        ShowInformation(VersionMismatch);
        return false;
    }
    ShowInformation(VersionMismatch + QStringLiteral("\r\nPracownik: ")
        + header.fieldByName(QStringLiteral("ImieNazwisko")).asString());
    // Only per-employee kinds get this far; a firm's declaration has returned above with its mark
    // untouched.
    if (grid)
        grid->setCurrentRowMarked(false);
    return false;
}

void MarkingMessage(const char* suffix)
{
    ShowInformation(QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być "
                                   "wydrukowana deklaracja%1.")
                        .arg(QString::fromUtf8(suffix))
        + MarkingHint(MarkingHintLines::CrLf));
}

QList<int> PagesByMode(int mode, int count)
{
    QList<int> pages;
    // With count 4, mode 3 gives 1, 3, 2, 4, mode 0 gives 2, 4 and mode 1 gives 1, 3. A count of
    // 0, or a mode outside 0 to 3, gives an empty list.
    if (mode == 3) {
        for (int p = 1; p <= count; p += 2)
            pages << p;
        for (int p = 2; p <= count; p += 2)
            pages << p;
        return pages;
    }
    for (int p = 1; p <= count; ++p)
        if (mode == 2 || (mode == 0 && p % 2 == 0) || (mode == 1 && p % 2 == 1))
            pages << p;
    return pages;
}

QList<int> PageOne(int, int)
{
    return {1};
}

QList<int> PageOneUnlessEven(int mode, int)
{
    return mode == 0 ? QList<int>() : QList<int>{1};
}

int PerRow(int, int marked)
{
    return marked;
}

int ThreePerRow(int, int marked)
{
    return 3 * marked;
}

int PerRowOrTwo(int mode, int marked)
{
    // Five marked rows make 10 steps in modes 2 and 3, and 5 in modes 0 and 1.
    return mode >= 2 ? 2 * marked : marked;
}

} // namespace pitprint
