#pragma once

#include "platform/db/datasource.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QRect>

// The common frames of the program's editors, dialogs and MDI browse windows.
// Concrete forms derive from them and fill in pnlCenter (editors), the space
// between the caption and the buttons (dialogs) or the grid's columns
// (browsers).

// Where an MDI browse window goes inside the main window: left 0, top 0,
// width = the main window's width - 12, height = the main window's client
// height - MainTopHeight. The main window is the window holding the MDI area
// (ui::mdiArea()); its width is its widget width (without the frame the
// window system adds), its client height its height less its menu bar, as
// the panels and the status bar that MainTopHeight counts lie inside it. A
// null rect when there is no main window.
QRect MdiBrowseRect();

// The remembered control shared by the forms that have no Escape control of
// their own (see HandleFormKeyDown); it lives for the whole run.
extern QPointer<QWidget> NilEscapeControl;

// Gives `form` the MdiBrowseRect(): its MDI frame when it has one already,
// otherwise the form itself. Returns false (and leaves the form alone) when
// there is no main window.
bool PlaceMdiBrowse(ui::Form& form);

// Whether an editor was opened to append a record or to edit the current one.
enum TEditFormState : quint8 { efsAppend, efsEdit };

// Editor frame: a coloured caption panel on top, the descendant's fields in
// pnlCenter and the pair "&Zatwierdź" / "&Anuluj" kept centred below.
//
// The caller's protocol: create the form, call PrepareAppend or PrepareEdit,
// showModal(), treat ModalResult::Yes as "saved" (the descendant's OK handler
// posts and closes with that result), Cancel as "nothing saved", free it.
class TfrmEditSzablon : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmEditSzablon(QWidget* owner = nullptr);

    QFrame* pnlTop;
    QFrame* pnlCaption; // aqua, lowered
    QLabel* lblCaption;
    QFrame* pnlCenter; // the descendant's fields; border 10
    QFrame* pnlBottom;
    ui::Button* btnOK; // "&Zatwierdź", modal result Yes
    ui::Button* btnAnuluj; // "&Anuluj", modal result Cancel

    TEditFormState FormState = efsAppend;

    // Descendants append and preset the new record (or load and lock the
    // existing one), calling the inherited operation, which sets FormState
    // and returns it.
    virtual TEditFormState PrepareAppend();
    virtual TEditFormState PrepareEdit();

    // btnOK's left edge = client width div 2 - its width - 2; btnAnuluj
    // follows after a 4-pixel gap. Runs on every resize and when shown.
    void FormResize();
    void FormShow();
    // The shared key handler with the shared Escape control NilEscapeControl.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
};

// Dialog frame: a light green caption panel on top and "&Zatwierdź" /
// "&Anuluj" at the bottom; the descendant's controls go between them
// (pnlCenter). Escape presses bbnAnuluj.
class TfrmDialogSzablon : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmDialogSzablon(QWidget* owner = nullptr);

    QLabel* pnlCaption; // lowered, colour value 12639424, text "CAPTION"
    QFrame* pnlCenter;
    QFrame* pnlBottom;
    ui::Button* bbnOK; // "&Zatwierdź", modal result Yes
    ui::Button* bbnAnuluj; // "&Anuluj", modal result Cancel

    // bbnOK's left edge = client width div 2 - 92; bbnAnuluj's = bbnOK's + 94.
    // Runs on every resize and when shown.
    void FormResize();
    void FormShow();
};

// Browse frame: a grid over dsrBrowse between a top panel and a row of
// buttons. Descendants pass FormStyle::MdiChild for a browser inside the
// main window.
class TfrmBrowseSzablon : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmBrowseSzablon(
        QWidget* owner = nullptr, ui::FormStyle style = ui::FormStyle::Normal);

    QFrame* pnlTop;
    QFrame* pnlClient; // border 10
    ui::DbGrid* grdBrowse; // info-tip colour, titles, indicator, resizable columns
    QFrame* pnlBottom;
    ui::Button* bbtEdit; // "&Edytuj"
    ui::Button* bbtDodaj; // "&Dodaj"
    ui::Button* bbtUsun; // "&Usuń"
    ui::Button* bbtAnuluj; // "Za&mknij", modal result Cancel, the cancel button
    db::DataSource* dsrBrowse;

    // Calls BuildColumns. A descendant opens its tables first (in FirmDbPath)
    // and then calls the inherited operation.
    virtual void PrepareBrowse();
    // Builds the grid's columns: clear them, add one per field with title and
    // width. Abstract: the base throws sys::Error, so a descendant that does
    // not override it must not call PrepareBrowse.
    virtual void BuildColumns();
    // Places the window in the main window's client area (PlaceMdiBrowse).
    // Called before an MDI child has its frame (from a descendant's
    // constructor or onCreate), it takes effect when the window is shown.
    virtual void UstawRozmiarOkna();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool placeOnShow_ = false;
};
