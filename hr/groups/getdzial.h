#pragma once

#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

class TGridSearch;

// Puts DM1.tblDzial on the firm folder and on the working department A_Dzial
// (looked up by Id, the table's index put back afterwards). The department
// chooser runs it on activation; the change of firm runs it alone.
void PositionDepartments();

// The department chooser "Wybierz Dział": the firm's departments on
// DM1.dsDzial; "W&ybierz" (or a double click) makes the current one the
// working department A_Dzial; the caller shows the department's name.
// Created per use, shown modally and released by the main window.
class TfrmGetDzial : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmGetDzial(QWidget* owner = nullptr);

    QLabel* pnlCaption;
    ui::DbGrid* DBGrid1; // "NAZWA DZIAŁU", "OPIS"
    TGridSearch* GridSearch1; // "Szukanie w kolumnie tabeli (Ctrl+S)"
    ui::Button* btnOK; // "W&ybierz", modal result OK
    ui::Button* btnAnuluj; // "&Wyjście", modal result Cancel
    QMenu* PopupMenu1;
    QMenu* Sortuj1; // "&Sortuj"
    QAction* Id1; // "&Id"
    QAction* Nazwa1; // "&Nazwa"

    void FormActivate();
    void btnOKClick();
    void SortClick(QAction* item);
};
