#pragma once

#include "common/forms/baseforms.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

// "Kartoteki [ Minimalne podstawy ZUS ]": the minimum bases of the owners'
// insurance, one row per month of the working year (the data module's
// tblPodstawyZUS), added for the working month and edited through
// TfrmDlgPodstUbezpDlaWlascicieli. Months are never deleted here. One
// instance lives in frmBrPodstUbezpDlaWlascicieli; the main window creates
// it and releases it on closed().
class TfrmBrPodstUbezpDlaWlascicieli : public TfrmBrowseSzablon {
    Q_OBJECT

public:
    explicit TfrmBrPodstUbezpDlaWlascicieli(QWidget* owner = nullptr);
    ~TfrmBrPodstUbezpDlaWlascicieli() override;

    QMenu* PopupMenu1;
    QAction* Edycja1; // "&Edycja", F2
    QAction* Dodaj1; // "&Dodaj", Insert

    void BuildColumns() override;
    void FormActivate();
    void UpdateButtons();
    void bbtDodajClick();
    void bbtEditClick();
    void bbtAnulujClick();
    void grdBrowseDblClick();
    void grdBrowseKeyDown(int& key, Qt::KeyboardModifiers shift);

signals:
    void closed();

private:
    void reopenOn(int rok, int miesiac);
    QPointer<QWidget> escControl_;
};

extern TfrmBrPodstUbezpDlaWlascicieli* frmBrPodstUbezpDlaWlascicieli;
