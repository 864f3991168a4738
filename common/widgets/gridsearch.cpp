/*
 * Opens a modal find dialog from a tool button and keeps a global pointer to it while it is up.
 * Click checks that the grid has data, creates the dialog, publishes it in OpenFindDialog, then
 * runs OnClick, the placement, OnShow and the modal loop in that order. The setters may be called
 * meanwhile from the handlers; they compare the dialog's button with their own, so a button
 * affects just the dialog it opened.
 */
#include "common/widgets/gridsearch.h"

#include "common/msgbox.h"
#include "common/widgets/dlszukaj.h"
#include "platform/db/datasource.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/windowplace.h"

#include <QScreen>

TfrmSzukaj* OpenFindDialog = nullptr;

void TQvStoreOptions::setActive(bool active)
{
    // Only switching on is checked, and the file comes before the section, so with both missing
    // one message appears. A refused call leaves active_ as it was.
    if (active && iniFileName_.isEmpty()) {
        ShowError(QStringLiteral("Wymagane \"IniFileName\"."));
        return;
    }
    if (active && iniSection_.isEmpty()) {
        ShowError(QStringLiteral("Wymagane \"IniSection\"."));
        return;
    }
    active_ = active;
}

TGridSearch::TGridSearch(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFixedSize(24, 24);
    setFocusPolicy(Qt::NoFocus);
    setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    setToolTip(QStringLiteral("Szukanie w kolumnie tabeli (Ctrl+S)"));
    connect(this, &QToolButton::clicked, this, [this] {
        // Qt does not support exceptions passing out of a slot, so errors from Click are reported
        // here.
        try {
            Click();
        } catch (...) {
            ui::handleException(std::current_exception());
        }
    });
}

TGridSearch::~TGridSearch()
{
    if (OpenFindDialog && OpenFindDialog->button() == this)
        OpenFindDialog = nullptr;
}

void TGridSearch::setGrid(ui::DbGrid* grid)
{
    // A dialog opened by another button does not block the change.
    if (OpenFindDialog && OpenFindDialog->button() == this)
        return;
    grid_ = grid;
}

void TGridSearch::setWindowPosition(TQvWinPosition position)
{
    windowPosition_ = position;
    if (OpenFindDialog && OpenFindDialog->button() == this)
        PlaceFindDialog(*OpenFindDialog, position);
}

void TGridSearch::setSearchOptions(const TQvSearchOptions& options)
{
    searchOptions_ = options;
    if (OpenFindDialog && OpenFindDialog->button() == this)
        OpenFindDialog->cbxOnChange->setChecked(options.soAfterEachChange);
}

void TGridSearch::Click()
{
    if (!grid_ || !grid_->dataSource() || !grid_->dataset())
        return;
    db::Dataset* ds = grid_->dataset();
    if (!ds->isActive() || ds->isEmpty())
        return;
    auto* dialog = new TfrmSzukaj(this);
    ui::FormPtr<TfrmSzukaj> owned(dialog);
    dialog->create();
    OpenFindDialog = dialog;
    // Clears the pointer and fires OnHide on every way out, including an exception from OnClick,
    // OnShow or showModal.
    struct Closing {
        TGridSearch* button;
        ~Closing()
        {
            OpenFindDialog = nullptr;
            if (!button->OnHide)
                return;
            // A destructor must not let the handler's error escape.
            try {
                button->OnHide(*button);
            } catch (...) {
                ui::handleException(std::current_exception());
            }
        }
    };
    Closing closing{this};
    if (OnClick)
        OnClick(*this);
    if (newStyle_) {
        for (ui::Button* b : {dialog->btnOK, dialog->btnFindNext, dialog->btnAnuluj}) {
            QFont f = b->font();
            f.setBold(false);
            f.setItalic(false);
            f.setUnderline(false);
            b->setFont(f);
            b->setIcon(QIcon());
        }
    }
    // Follows the font and icon changes, which can alter the frame's size.
    PlaceFindDialog(*dialog, windowPosition_);
    dialog->HelpContext = helpContext_;
    if (OnShow)
        OnShow(*this);
    dialog->showModal();
    // Releases the dialog before closing is destroyed, so after a normal run OnHide comes last. On
    // an exception closing goes first, being declared after owned.
    owned.reset();
}

void PlaceFindDialog(TfrmSzukaj& dialog, TQvWinPosition position)
{
    QScreen* screen = dialog.screen();
    if (!screen)
        return;
    // The corner is the one the taskbar leaves free, and the dialog's frame
    // (its title bar and borders) lies within it as well.
    const QRect area = screen->availableGeometry();
    QWidget* frame = dialog.frame();
    const QSize size = ui::framedSize(*frame);
    QPoint at;
    switch (position) {
    case wpTopRight:
        // QRect::right() is left + width - 1, hence the + 1: an area from 0 to 1919 and a frame
        // 400 wide give x = 1520.
        at = QPoint(area.right() + 1 - size.width(), area.top());
        break;
    case wpTopLeft:
        at = area.topLeft();
        break;
    case wpScreenCenter:
        at = QPoint(area.left() + (area.width() - size.width()) / 2,
            area.top() + (area.height() - size.height()) / 2);
        break;
    case wpBottomLeft:
        at = QPoint(area.left(), area.bottom() + 1 - size.height());
        break;
    case wpBottomRight:
        at = QPoint(area.right() + 1 - size.width(), area.bottom() + 1 - size.height());
        break;
    }
    // A frame larger than the area gets a corner outside it: 700 high at the bottom of 600 starts
    // at -100. The position therefore passes through keptWithin.
    frame->move(ui::keptWithin(QRect(at, size), area).topLeft());
}
