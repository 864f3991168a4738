#pragma once

#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>

namespace db {
class DataSource;
}

// The firm choice dialog "Wybór firmy": the firms of a query in a grid (full
// name, sorted; short name; number), chosen with "Wy&bierz" or a double click.
// The chooser (TQvFirm) links srcFirma to its query before showing it modally.
class TfrmBrFirm : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmBrFirm(QWidget* owner = nullptr);

    // The help context (53 for the administration module, 10 for this module,
    // 0 otherwise); the warning names the module; the warning panel shows only
    // in a choice by rights; the OK button is enabled only with firms listed.
    void FormShow();
    // Chooses the current firm, when choosing is possible.
    void dxdbgFirmyDblClick();
    // Keys go to the shared form keys, except those the grid uses itself; Esc
    // and Ctrl+Enter always go there.
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);

    QLabel* lblInfo;
    QFrame* pnlWarning;
    QLabel* lblWarning;
    ui::DbGrid* dxdbgFirmy;
    db::DataSource* srcFirma;
    ui::Button* btnOK; // "Wy&bierz", modal result OK
    ui::Button* btnAnuluj; // "&Anuluj", modal result Cancel

    int Module = 0;
    bool ByRights = false;
    QPointer<QWidget> EscControl;
    int HelpContext = 0;
};
