#pragma once

#include "common/forms/baseforms.h"

#include <QMenu>
#include <functional>

// The MDI browser of the working year's payroll lists over DM1.tblListy:
// add, edit and approve, delete, and move a list back by a month. One
// instance, frmBrowseListy; closing it frees it through the main window,
// which connects its signals.
//
// The frame's grid shows the lists; its buttons are "&Edycja" (bbtEdit),
// "&Dodaj", "&Usuń", "&Cofnij" (btnCofnij, added here) and "Za&mknij".
class TfrmBrowseListy : public TfrmBrowseSzablon {
    Q_OBJECT

public:
    explicit TfrmBrowseListy(QWidget* owner = nullptr);
    ~TfrmBrowseListy() override;

    ui::Button* btnCofnij; // "&Cofnij"
    QMenu* PopupMenu1;
    QAction* mnuEdycja; // "&Edycja", F2
    QAction* mnuDodaj; // "&Dodaj", Ins
    QAction* mnuCofnij; // "&Cofnij listę"
    QAction* mnuUsun; // "&Usuń", Del
    QAction* mnuZamknij; // "&Zamknij"

    // The approval permission computed before the last edit (or add).
    bool ZatwierdzanieDozwolone = false;

    void FormCreate();
    void FormActivate();
    void FormClose(ui::CloseAction& action);
    // Adds the working month's list unless it has one; the payroll-row
    // browser calls it too.
    void DodajClick();
    void EdycjaClick();
    void UsunClick();
    void btnCofnijClick();
    void btnExitClick();
    // Edit, delete and move back need a list of the working year.
    void UpdateButtons();
    // Re-reads the lists of the working period.
    void RefreshLists();
    void BuildColumns() override;

signals:
    // The browser closed; the shell releases it.
    void closed();
    // A list is about to be deleted: the payroll-row browser closes first.
    void listDeleting();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TfrmBrowseListy* frmBrowseListy;
