/*
 * Prints the declarations of the marked employees in two phases. PrintForEmployees runs
 * EnsureDeclarations, which asks for a new declaration for each marked employee who has none of
 * the kind and year, and PrintEmployees, which hands the grid to the PDF form or sends pages to
 * the preview. The phases share the grid's marks, so an employee unmarked in the first is skipped
 * by the second. The globals BrowseKind and Key_Person carry the current kind and employee, so
 * they are set before the header set is fetched and before pages are added.
 */
#include "declarations/print/employeeprint.h"

#include "admin/payerdata.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "declarations/factory/uqvydfabrykapit.h"
#include "declarations/pit12/edpit12_2004.h"
#include "declarations/pit12/edpit12_2009.h"
#include "declarations/pit12/edpit12_2012.h"
#include "declarations/pit12/edpit12_2013.h"
#include "declarations/pit8b/edpit8b_2002.h"
#include "declarations/pit8b/edpit8b_2003.h"
#include "declarations/print/uqvyddrukowaniedeklaracjipdf.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"

#include <QPair>
#include <QScopeGuard>

namespace pitprint {

namespace {

// The editors that make a missing PIT-8B of 2002 or 2003 or a missing PIT-12
// (the factory makes neither): the year's editor is made at its first use in
// a print and freed when the print ends, so the register makes its own.
class PlainEditors {
public:
    explicit PlainEditors(QWidget* owner)
        : owner_(owner)
    {
    }

    // Opens the working year's editor of `typ` on a new declaration for
    // `person`; a year without one makes nothing.
    void newForEmployee(TPitTyp typ, int year, int person)
    {
        if (typ == typPit8B) {
            if (year == 2002)
                once<TfrmEditPIT8b_2002>().NewDeclarationForEmployee(person);
            else if (year == 2003)
                once<TfrmEditPIT8b_2003>().NewDeclarationForEmployee(person);
            return;
        }
        // The PIT-12 editors take the employee from Key_Person.
        Key_Person = person;
        if (year < 2004)
            return;
        // The year picks the latest edition that had started by then: 2010 falls in 2009 to 2011
        // and opens TfrmEditPIT12_2009, while 2013 and later years share the last one.
        if (year <= 2008)
            once<TfrmEditPIT12_2004>().NewDeclarationForEmployee();
        else if (year <= 2011)
            once<TfrmEditPIT12_2009>().NewDeclarationForEmployee();
        else if (year == 2012)
            once<TfrmEditPIT12_2012>().NewDeclarationForEmployee();
        else
            once<TfrmEditPIT12_2013>().NewDeclarationForEmployee();
    }

private:
    // One PlainEditors object serves a single kind and year, so made_ holds one editor type for
    // its whole life and the cast below is valid. Asking the same object for a second type would
    // cast the first form to the wrong class.
    template <class Editor> Editor& once()
    {
        if (!made_)
            made_ = ui::makeForm<Editor>(owner_);
        return static_cast<Editor&>(*made_);
    }

    QWidget* owner_;
    ui::FormPtr<ui::Form> made_;
};

// Opens the editor of `year` on a new declaration of `kind` for `person`.
void MakeDeclaration(PlainEditors& plain, const PitKindInfo& kind, int year, int person)
{
    // PIT-8B is split by year: up to 2003 it goes to PlainEditors, from 2004 to
    // OpenNewPit8BForEmployee.
    if (kind.typ == typPit12 || (kind.typ == typPit8B && year <= 2003))
        plain.newForEmployee(kind.typ, year, person);
    else if (kind.typ == typPit8B)
        OpenNewPit8BForEmployee(year, person);
    else
        OpenNewDeclarationForEmployee(kind.typ, year, person);
}

// The second phase: the pages of every marked employee's declaration.
PrintResult PrintEmployees(
    ui::DbGrid& grid, const EmployeeRules& rules, int year, bool checkEach, const PrintShell& shell)
{
    const PitKindInfo& kind = rules.kind;
    BrowseKind = kind.browse;
    db::Dataset& headers = HeaderSet();
    // The first phase can unmark everyone after the marking message was already passed by, as with
    // PIT-8B; then no preview is opened.
    if (grid.markedCount() == 0)
        return {};
    if (rules.pdf && PrintDeclarationsOnPdfForm(grid, kind.typ, year, false, true))
        return {};
    if (!OpenPitPages(kind.kind, year, shell))
        return {};
    const int mode = PrintPagesMode;
    // SlotsUsed looks at the slots OpenPitPages has just filled, so it has to come after that
    // call.
    const int count = SlotsUsed();
    // With two passes all first pages come before all second pages: employees A and B give A1, B1,
    // A2, B2. Without them mode 3 orders the pages inside each declaration, so three pages of
    // PIT-40 come as 1, 3, 2.
    const bool twoPasses = mode == 3 && rules.pages.twoPassesInMode3;
    const QList<int> pages = twoPasses ? QList<int>{1} : rules.pages.pages(mode, count);
    // When the first phase did the checking, the preview is kept from the start; otherwise one
    // declaration has to pass first.
    bool printedAny = !checkEach;
    PrintResult result{.previewed = true};
    {
        PreviewProgress progress(*frmWydruku, rules.pages.total(mode, grid.markedCount()));
        db::Dataset& persons = *grid.dataset();
        GridHold hold(grid);
        QList<QPair<int, db::Bookmark>> printed;
        for (persons.first(); !persons.eof(); persons.next()) {
            if (!grid.isCurrentRowMarked())
                continue;
            const int person = persons.fieldByName(QStringLiteral("ID")).asInteger();
            Key_Person = person;
            if (!LocateHeader(headers, kind.typ, year, person)) {
                if (rules.endWhenMissing)
                    return result;
                continue;
            }
            if (checkEach) {
                // Only a declaration that passed the check keeps the preview
                // open, also where a mismatched one prints all the same.
                const bool passed = CheckPitVersion(kind, year, headers, &grid);
                if (!passed && !rules.pages.printMismatched)
                    continue;
                printedAny = printedAny || passed;
            }
            // The bookmark lets each page, and the second pass, return to this header after other
            // rows have been visited.
            const db::Bookmark header = headers.bookmark();
            printed.append({person, header});
            for (int page : pages) {
                // An empty slot adds nothing to the page count but still counts as a step of the
                // progress.
                result.pages += AddPitPage(page, headers, header) ? 1 : 0;
                if (!rules.stepPerDeclaration)
                    progress.step();
            }
            if (rules.stepPerDeclaration)
                progress.step();
        }
        if (twoPasses) {
            for (const auto& [person, header] : std::as_const(printed)) {
                // Key_Person still holds the last employee of the first pass, so it is set again
                // for each declaration.
                Key_Person = person;
                result.pages += AddPitPage(2, headers, header) ? 1 : 0;
                progress.step();
            }
        }
    }
    frmWydruku->ShowPages();
    if (!printedAny) {
        shell.closePreview();
        result.previewed = false;
    }
    return result;
}

} // namespace

// The last three values of the rules are pdf, stepPerDeclaration and endWhenMissing. One step per
// declaration matches PerRow: 5 marked employees make 5 steps, however many pages each has.
const EmployeeCommand Pit40ForEmployees{
    .rules = {Pit40, {PagesByMode, false, false, PerRow}, true, true, true}, .releasedPages = 3};
const EmployeeCommand Pit2ForEmployees{
    .rules = {Pit2, {PageOneUnlessEven, false, false, PerRow}, true, false, true},
    .releasedPages = 1};
// With releasedPages left at 0 the page slots stay filled after this print; LoadPitPages clears
// them at the next load.
const EmployeeCommand Pit11ForEmployees{
    .rules = {Pit11, {PagesByMode, true, false, PerRowOrTwo}, true, false, false},
    .checkFirst = true,
    .ensureBeforeMarking = true,
    .closeHeaders = true};
const EmployeeCommand Pit8BForEmployees{
    .rules = {Pit8B, {PagesByMode, true, false, PerRowOrTwo}, false, false, false},
    .checkFirst = true,
    .releasedPages = 2};

EmployeeCommand Pit12ForEmployees(int pageOrder)
{
    // printMismatched is set, so a PIT-12 of another version brings the message and loses its mark
    // but still prints. The last year is inclusive: 2016 prints, 2017 is refused.
    return {
        .rules = {Pit12, {PageOneUnlessEven, false, true, PerRow}, false, false, pageOrder == 3},
        .closeHeaders = true,
        .lastYear = 2016};
}

QList<int> EnsureDeclarations(
    ui::DbGrid& grid, const PitKindInfo& kind, int year, bool checkFirst, QWidget* owner)
{
    db::Dataset& persons = *grid.dataset();
    PlainEditors plain(owner);
    GridHold hold(grid);
    // Every editor names the payer: what the firm lacks is said once.
    const PayerWarningOnce payerWarning;
    QList<int> unmarked;
    for (persons.first(); !persons.eof(); persons.next()) {
        if (!grid.isCurrentRowMarked())
            continue;
        BrowseKind = kind.browse;
        const int person = persons.fieldByName(QStringLiteral("ID")).asInteger();
        Key_Person = person;
        db::Dataset& headers = HeaderSet();
        if (LocateHeader(headers, kind.typ, year, person)) {
            // The check gets no grid, so the mark is removed here, where the id is recorded as
            // well.
            if (checkFirst && !CheckPitVersion(kind, year, headers, nullptr)) {
                grid.setCurrentRowMarked(false);
                unmarked << person;
            }
            continue;
        }
        MakeDeclaration(plain, kind, year, person);
        // Set anew before the headers are fetched again, in case it changed while the editor was
        // in use.
        BrowseKind = kind.browse;
        db::Dataset& again = HeaderSet();
        again.refresh();
        // Without checkFirst an employee still lacking a declaration keeps the mark, and
        // endWhenMissing decides the case in the second phase.
        if (!LocateHeader(again, kind.typ, year, person) && checkFirst) {
            grid.setCurrentRowMarked(false);
            unmarked << person;
        }
    }
    return unmarked;
}

PrintResult PrintForEmployees(
    ui::DbGrid* grid, const EmployeeCommand& command, int year, const PrintShell& shell)
{
    if (!grid)
        return {};
    if (year > command.lastYear) {
        ShowInformation(QStringLiteral("Deklaracja nie może zostać wystawiona. Wybrany formularz "
                                       "podatkowy przestał obowiązywać."));
        return {};
    }
    const PitKindInfo& kind = command.rules.kind;
    BrowseKind = kind.browse;
    db::Dataset& headers = HeaderSet();
    // Guards run in reverse order of creation, so the pages are released before the headers are
    // closed. This one also covers the return when nobody is marked.
    const auto close = qScopeGuard([&] {
        if (command.closeHeaders)
            headers.close();
    });
    // For PIT-11 a sole marked employee with an outdated declaration is unmarked here, so the
    // count below is 0 and the marking message follows.
    if (command.ensureBeforeMarking)
        EnsureDeclarations(*grid, kind, year, command.checkFirst, shell.owner);
    if (grid->markedCount() == 0) {
        MarkingMessage(kind.suffix);
        return {};
    }
    if (!command.ensureBeforeMarking)
        EnsureDeclarations(*grid, kind, year, command.checkFirst, shell.owner);
    const auto release = qScopeGuard([&command] { ReleasePages(command.releasedPages); });
    return PrintEmployees(*grid, command.rules, year, !command.checkFirst, shell);
}

} // namespace pitprint
