#pragma once

#include "declarations/declarationstore.h"
#include "platform/db/dataset.h"
#include "printpages/uqvydeklselector.h"

#include <functional>

class QWidget;
namespace ui {
class DbGrid;
}

// The pages of the older declaration editions on the print package, as the
// prints of the firm's and the employees' declarations add them to the
// shared preview.
namespace pitprint {

// What a print asks of the program around it.
struct PrintShell {
    // Opens the shared preview (or brings it forward), emptied.
    std::function<void()> showPreview;
    std::function<void()> closePreview;
    // The register of declarations goes behind the other windows, so that
    // the preview is in front.
    std::function<void()> sendRegisterBehind;
    // The owner of the editors that make missing declarations.
    QWidget* owner = nullptr;
};

// What a print of declarations gave.
struct PrintResult {
    // The preview shows the pages added.
    bool previewed = false;
    int pages = 0;
};

// Replaces the page set PitPageForms by the pages of `kind` for `year`;
// false when the package has none for it (the user has been told).
bool LoadPitPages(printpages::TPitKind kind, int year);
// LoadPitPages, then the preview opened for the current firm's pages; false
// when there are none.
bool OpenPitPages(printpages::TPitKind kind, int year, const PrintShell& shell);
// The page slots of PitPageForms up to the last one filled.
int SlotsUsed();
// Frees the first `used` page slots.
void ReleasePages(int used);
// Activates page `number` of the set for the header at `header` (the
// dataset is stood there first: a page's header search moves it) and adds
// its report to the preview; false for an empty slot.
bool AddPitPage(int number, db::Dataset& headers, const db::Bookmark& header);

// The header set of the current browse kind, opened.
db::Dataset& HeaderSet();
bool LocateHeader(db::Dataset& headers, TPitTyp typ, int year, int person);

// The grid's position and controls, restored however the print ends.
class GridHold {
public:
    explicit GridHold(ui::DbGrid& grid);
    ~GridHold();
    GridHold(const GridHold&) = delete;
    GridHold& operator=(const GridHold&) = delete;

private:
    db::Dataset& dataset_;
    db::Bookmark position_;
};

} // namespace pitprint
