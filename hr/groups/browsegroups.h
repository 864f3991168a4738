#pragma once

#include "common/forms/baseforms.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

class TGridSearch;

// The department browser "Kartoteki - [ Dział ] ": an MDI child over
// DM1.dsDzial, held in frmBrowseGroups by the main window, that adds, edits
// and deletes the firm's departments. Department 1 ("WSZYSCY") stands for
// all departments: it keeps its name and is never deleted; nor is a
// department that payroll rows or civil-law contracts point to.
class TfrmBrowseGroups : public TfrmBrowseSzablon {
    Q_OBJECT

public:
    explicit TfrmBrowseGroups(QWidget* owner = nullptr);
    ~TfrmBrowseGroups() override;

    TGridSearch* GridSearch1; // "Szukanie w kolumnie tabeli (Ctrl+S)"
    QMenu* PopupMenu1;
    QMenu* Sortuj1; // "&Sortuj"
    QAction* Id1; // "&Id"
    QAction* Nazwa1; // "&Nazwa"
    QAction* Edycja1; // "&Edycja", F2
    QAction* Dodaj1; // "&Dodaj", Insert
    QAction* Usun1; // "&Usuń", Delete
    QAction* Zamknij1; // "&Zamknij"

    void BuildColumns() override;
    void FormActivate();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void UpdateButtons();
    void PopupMenu1Popup();
    void SortClick(QAction* item);
    void btnDodajClick();
    void btnEdytujClick();
    void btnUsunClick();
    void Zamknij1Click();
    // Whether the current department may be deleted: no payroll row and no
    // civil-law contract points to it. Tells the user why not; a failing
    // check also refuses.
    bool CanDeleteDzial();

signals:
    // The browser is done ("&Zamknij" or a close); the shell releases it.
    void closed();

private:
    QPointer<QWidget> escControl_;
};

extern TfrmBrowseGroups* frmBrowseGroups;

// What of the firm (FirmDbPath) points to a department, as far as its
// deletion is concerned; each check stops at the first row. Employees do not
// count.
enum class DepartmentUse { None, PayrollRows, Contracts };
DepartmentUse DepartmentUseOf(int department);
