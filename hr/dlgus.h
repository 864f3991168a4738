#pragma once

#include "common/baseforms.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"

#include <QListWidget>

// The tax-office picker "Wybierz Urząd Skarbowy" over the browse dataset of
// the data context (it sets BrowseKind to bkUrzedySkGet itself). By
// PickTarget its "&Wybierz" copies the office into the employee card being
// edited ('P' and any other value but 'I' and 'F'), returns the name only
// ('I', SelectedName) or copies nothing ('F'). It can add, change and delete
// offices through the tax-office editor.
class TfrmDlgUS : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDlgUS(QWidget* owner = nullptr);

    QString SelectedName;

    ui::DbGrid* grdUS;
    QListWidget* lbKonta; // "Wy&bierz numer konta bankowego :"
    ui::Button* btnWybierz;
    ui::Button* btnEdycja;
    ui::Button* btnDodaj;
    ui::Button* btnUsun;
    ui::Button* btnZamknij;

    void WybierzClick();
    void EdycjaClick();
    void DodajClick();
    void UsunClick();
    void UpdateButtons();
    // Lists the five accounts of the current office, the third selected.
    void FillAccounts();

private:
    db::DataSource* source_;
};
