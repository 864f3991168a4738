/*
 * Prints declarations from their own register in three ways. PrintFirmDeclaration finds the firm's
 * single declaration, or has it made, and prints it from pages it creates and owns for that one
 * call. PrintMarkedDeclarations walks the marked rows with pages from the shared slots that
 * OpenPitPages fills, and a RegisterCommand sets how the kinds differ. Both try the PDF form first
 * where the kind allows it, and build preview pages only when that call returns false.
 * PrintMarkedWithUpoNumber uses the PDF form alone.
 */
#include "declarations/print/firmprint.h"

#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "declarations/print/uqvyddrukowaniedeklaracjipdf.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QPointer>
#include <QScopeGuard>
#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace pitprint {

namespace {

using FirmPages = std::vector<std::unique_ptr<printpages::TfrmQvYdDekPitRepParent>>;

// The firm's pages live for one print only; none when the year has no
// pattern (the user has been told).
FirmPages MakeFirmPages(const PitKindInfo& kind, int year)
{
    FirmPages pages;
    // A null class keeps its place as a null page, so that index + 1 remains the page number.
    for (const auto* pageClass : printpages::GetRepPitClass(kind.kind, year))
        pages.push_back(pageClass
                ? std::make_unique<printpages::TfrmQvYdDekPitRepParent>(*pageClass)
                : nullptr);
    // The test is also true for an empty list, so a year with no classes and a year with only null
    // ones get the same message. Clearing the list lets the caller test for both with empty().
    if (std::none_of(pages.begin(), pages.end(), [](const auto& p) { return bool(p); })) {
        ShowInformation(QStringLiteral("Brak wzoru wydruku deklaracji %1 za rok %2.")
                            .arg(NazwyPitow[kind.typ])
                            .arg(year));
        pages.clear();
    }
    return pages;
}

// Adds the pages of the declaration at `rows`' current row by the page
// order `mode`; the progress steps after the second and the fourth page.
int AddFirmPages(const FirmPages& pages, db::Dataset& rows, int mode)
{
    const db::Bookmark header = rows.bookmark();
    PreviewProgress progress(*frmWydruku, 2);
    int added = 0;
    for (int number = 1; number <= int(pages.size()); ++number) {
        // Mode 0 adds the even pages, mode 1 the odd ones, modes 2 and 3 all of them in plain
        // order. Of three pages, mode 0 gives 2, mode 1 gives 1 and 3, and mode 3 gives 1, 2, 3,
        // not the 1, 3, 2 of PagesByMode.
        const bool add = mode == 2 || mode == 3 || (mode == 0 && number % 2 == 0)
            || (mode == 1 && number % 2 == 1);
        if (add && pages[std::size_t(number - 1)]) {
            // Each page starts from the header row, wherever the page before it left the dataset.
            rows.gotoBookmark(header);
            pages[std::size_t(number - 1)]->FormActivate();
            frmWydruku->AddReport(pages[std::size_t(number - 1)]->GetQuickRep());
            ++added;
        }
        if (number == 2 || number == 4)
            progress.step();
    }
    return added;
}

// Walks the marked header rows of the register's grid: checks each (a
// mismatch unmarks and skips it unless `rules` print it all the same), sets
// Key_Person, and adds its pages; `behind` sends the register behind before
// the pages are shown.
PrintResult PrintRegisterRows(ui::DbGrid& grid, const PitKindInfo& kind, int year,
    const PageRules& rules, bool behind, const PrintShell& shell)
{
    db::Dataset& rows = *grid.dataset();
    if (!OpenPitPages(kind.kind, year, shell))
        return {};
    const int mode = PrintPagesMode;
    const int count = SlotsUsed();
    PrintResult result{.previewed = true};
    {
        // The total counts the rows marked before the checks, so it includes those the check then
        // leaves out.
        PreviewProgress progress(*frmWydruku, rules.total(mode, grid.markedCount()));
        GridHold hold(grid);
        const bool twoPasses = mode == 3 && rules.twoPassesInMode3;
        const QList<int> pages = twoPasses ? QList<int>{1} : rules.pages(mode, count);
        QList<db::Bookmark> printed;
        for (rows.first(); !rows.eof(); rows.next()) {
            if (!grid.isCurrentRowMarked())
                continue;
            // The check stands first in the condition, so its message and the unmarking happen
            // even for a kind that prints mismatched rows.
            if (!CheckPitVersion(kind, year, rows, &grid) && !rules.printMismatched)
                continue;
            Key_Person = rows.fieldByName(QStringLiteral("Pracownik")).asInteger();
            const db::Bookmark header = rows.bookmark();
            printed << header;
            for (int page : pages) {
                result.pages += AddPitPage(page, rows, header) ? 1 : 0;
                progress.step();
            }
        }
        if (twoPasses) {
            for (const db::Bookmark& header : std::as_const(printed)) {
                // The row must be current again before its mark and its employee can be read.
                rows.gotoBookmark(header);
                if (!grid.isCurrentRowMarked())
                    continue;
                Key_Person = rows.fieldByName(QStringLiteral("Pracownik")).asInteger();
                result.pages += AddPitPage(2, rows, header) ? 1 : 0;
                progress.step();
            }
        }
    }
    if (behind)
        shell.sendRegisterBehind();
    frmWydruku->ShowPages();
    return result;
}

} // namespace

PrintResult PrintFirmDeclaration(ui::DbGrid& grid, const PitKindInfo& kind, int year, int month,
    bool printAll, const std::function<void()>& addNew, const PrintShell& shell)
{
    db::Dataset& rows = *grid.dataset();
    const QString monthly = QStringLiteral("Miesiac;Rok;Typ");
    if (!rows.locate(monthly, {month, year, int(kind.typ)}))
        addNew();
    // The row is searched for again because addNew may have made it or moved the dataset. From
    // 2007 the month is left out of the key: for May 2006 the row must carry month 5, for May 2008
    // a row of that year and type is enough.
    const bool found = year >= 2007 ? rows.locate(QStringLiteral("Rok;Typ"), {year, int(kind.typ)})
                                    : rows.locate(monthly, {month, year, int(kind.typ)});
    if (!found)
        return {};
    if (PrintDeclarationsOnPdfForm(grid, kind.typ, year, false))
        return {};
    if (!CheckPitVersion(kind, year, rows, nullptr))
        return {};
    // The pages are made before the preview opens, so a year without a pattern leaves it closed.
    // They live until this function returns, after ShowPages.
    const FirmPages pages = MakeFirmPages(kind, year);
    if (pages.empty())
        return {};
    shell.showPreview();
    // printAll is passed on as mode 2, which overrides the user's page order and adds every page.
    const int added = AddFirmPages(pages, rows, printAll ? 2 : PrintPagesMode);
    frmWydruku->ShowPages();
    return {.previewed = true, .pages = added};
}

const RegisterCommand MarkedPit40{
    .kind = Pit40, .rules = {PagesByMode, false, false, ThreePerRow}, .setsBrowseKind = true};
const RegisterCommand MarkedPit11{.kind = Pit11,
    .rules = {PagesByMode, true, false, PerRowOrTwo},
    .behindAtEnd = true,
    .closeWhenNoneLeft = true};
// PIT-12 prints page 1 in every mode, one progress step per row, and prints a mismatched
// declaration after the message.
const RegisterCommand MarkedPit12{.kind = Pit12,
    .rules = {PageOne, false, true, PerRow},
    .pdf = false,
    .behindBeforePreview = true,
    .behindAtEnd = true};
const RegisterCommand MarkedPit2{
    .kind = Pit2, .rules = {PageOneUnlessEven, false, false, ThreePerRow}, .setsBrowseKind = true};
const RegisterCommand MarkedPit8B{.kind = Pit8B,
    .rules = {PagesByMode, true, false, PerRowOrTwo},
    .pdf = false,
    .behindBeforePreview = true,
    .behindAtEnd = true,
    .checkCurrentRowOnly = true};

PrintResult PrintMarkedDeclarations(
    ui::DbGrid* grid, const RegisterCommand& command, int year, const PrintShell& shell)
{
    if (command.setsBrowseKind)
        BrowseKind = command.kind.browse;
    // The guard is set before the checks below, so the register goes behind on every way out, also
    // when there is no grid or nothing is marked.
    const auto behind = qScopeGuard([&command, &shell] {
        if (command.behindAtEnd)
            shell.sendRegisterBehind();
    });
    if (!grid)
        return {};
    // The pointer turns null if the grid is destroyed while the print runs, which is tested before
    // the marks are counted at the end.
    const QPointer<ui::DbGrid> open(grid);
    if (grid->markedCount() == 0) {
        MarkingMessage(command.kind.suffix);
        return {};
    }
    // A copy, because the check rules may be changed below and command.kind refers to a constant
    // shared by all prints.
    PitKindInfo kind = command.kind;
    if (command.checkCurrentRowOnly) {
        // With perEmployee off, a mismatch gives the plain message without an employee's name, and
        // the whole print stops here.
        PitKindInfo firmWide = kind;
        firmWide.perEmployee = false;
        if (!CheckPitVersion(firmWide, year, *grid->dataset(), nullptr))
            return {};
        // No working year reaches this limit, so CheckPitVersion passes every row in
        // PrintRegisterRows.
        kind.checkFrom = std::numeric_limits<int>::max();
    }
    PrintResult result;
    if (!command.pdf || !PrintDeclarationsOnPdfForm(*grid, kind.typ, year, false))
        result = PrintRegisterRows(
            *grid, kind, year, command.rules, command.behindBeforePreview, shell);
    // For PIT-11, if the only marked row fails its check, the count is now 0 and the empty preview
    // is closed again.
    if (command.closeWhenNoneLeft && open && open->markedCount() == 0 && frmWydruku) {
        shell.closePreview();
        result.previewed = false;
    }
    return result;
}

void PrintMarkedWithUpoNumber(ui::DbGrid& grid, TBrowseKind browseKind, int year)
{
    if (grid.markedCount() == 0) {
        MarkingMessage("");
        return;
    }
    struct Upo {
        TBrowseKind kind;
        TFindPersonMode findPersonMode;
        TPitTyp typ;
    };
    // Ties each register to the person search mode and declaration type its PDF print needs; a
    // further kind takes one more row here.
    const Upo upos[]
        = {{bkPity_4_Browse, fpmPIT4, typPit4R}, {bkPity_8a_Browse, fpmPIT8A, typPit8AR},
            {bkPity_11_Browse, fpmPlain, typPit11}, {bkPity_40_Browse, fpmPIT40, typPit40}};
    for (const Upo& upo : upos) {
        if (upo.kind != browseKind)
            continue;
        FindPersonMode = upo.findPersonMode;
        if (!PrintDeclarationsOnPdfForm(grid, upo.typ, year, true))
            ShowInformation(QStringLiteral("Wydruk z numerem UPO dotyczy deklaracji "
                                           "wypełnianych na formularzu PDF (od roku 2015)."));
        return;
    }
}

} // namespace pitprint
