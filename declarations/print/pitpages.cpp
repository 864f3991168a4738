/*
 * Manages the shared page slots in PitPageForms and the header dataset used by the print commands.
 * LoadPitPages or OpenPitPages fills the slots, AddPitPage sends one of them to the preview for a
 * given header, and ReleasePages frees them. GridHold keeps a grid's row and stills its controls
 * while a command walks the rows.
 */
#include "declarations/print/pitpages.h"

#include "admin/qvfirm.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dmprc.h"
#include "declarations/declarationform.h"
#include "declarations/print/pitkinds.h"
#include "platform/ui/dbgrid.h"

namespace pitprint {

bool LoadPitPages(printpages::TPitKind kind, int year)
{
    // All slots are emptied first, so a set with fewer pages leaves none of the last print's
    // behind.
    for (auto& slot : PitPageForms)
        slot.reset();
    const printpages::TfrmQvYdDekPitRepClassArray classes = printpages::GetRepPitClass(kind, year);
    bool any = false;
    for (std::size_t i = 0; i < classes.size() && i < PitPageForms.size(); ++i) {
        if (!classes[i])
            continue;
        PitPageForms[i] = std::make_shared<printpages::TfrmQvYdDekPitRepParent>(*classes[i]);
        any = true;
    }
    if (!any)
        ShowInformation(QStringLiteral("Brak wzoru wydruku deklaracji %1 za rok %2.")
                            .arg(PitKindName(kind))
                            .arg(year));
    return any;
}

bool OpenPitPages(printpages::TPitKind kind, int year, const PrintShell& shell)
{
    if (!LoadPitPages(kind, year))
        return false;
    NoteOpenFirm();
    shell.showPreview();
    return true;
}

int SlotsUsed()
{
    int used = 0;
    // Gives the highest filled slot, not how many are filled: with pages 1 and 3 loaded the result
    // is 3.
    for (std::size_t i = 0; i < PitPageForms.size(); ++i)
        if (PitPageForms[i])
            used = int(i) + 1;
    return used;
}

void ReleasePages(int used)
{
    for (int i = 0; i < used && i < int(PitPageForms.size()); ++i)
        PitPageForms[std::size_t(i)].reset();
}

bool AddPitPage(int number, db::Dataset& headers, const db::Bookmark& header)
{
    // Pages count from 1, and number must lie within the slots, as it is not checked here.
    const auto& page = PitPageForms[std::size_t(number - 1)];
    if (!page)
        return false;
    headers.gotoBookmark(header);
    page->FormActivate();
    frmWydruku->AddReport(page->GetQuickRep());
    return true;
}

db::Dataset& HeaderSet()
{
    db::Dataset* headers = DmPrcGetBrowseSrc();
    if (!headers)
        RaiseError(QStringLiteral("Brak zbioru nagłówków deklaracji."));
    if (!headers->isActive())
        headers->open();
    return *headers;
}

bool LocateHeader(db::Dataset& headers, TPitTyp typ, int year, int person)
{
    return headers.locate(QStringLiteral("Rok;Pracownik;Typ"), {year, person, int(typ)});
}

GridHold::GridHold(ui::DbGrid& grid)
    : dataset_(*grid.dataset())
    , position_(dataset_.bookmark())
{
    dataset_.disableControls();
}

GridHold::~GridHold()
{
    // An exception leaving a destructor would end the program, so it is caught, and the controls
    // are switched on again either way.
    try {
        if (dataset_.bookmarkValid(position_))
            dataset_.gotoBookmark(position_);
    } catch (const std::exception&) {
        // A dataset that can no longer move keeps the row it is on.
    }
    dataset_.enableControls();
}

} // namespace pitprint
