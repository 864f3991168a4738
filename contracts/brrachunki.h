#pragma once

#include "common/forms/baseforms.h"

#include <QDate>
#include <QList>
#include <QMenu>
#include <QToolButton>

namespace db {
class QueryDataset;
}
class TGridSearch;

// The bill browser "Umowy zlecenia [ Rachunki ]": the bills of every
// civil-law contract dated in the working month (of the working department's
// contracts unless all departments are chosen), marked to print their bills
// or payout transfers in one run. It adds, edits and deletes nothing. The
// main window creates it, gives it the working period (FilterMonth) and
// carries out its printouts.
class TfrmBrRachunki : public TfrmBrowseSzablon {
    Q_OBJECT

public:
    explicit TfrmBrRachunki(QWidget* owner = nullptr);
    ~TfrmBrRachunki() override;

    // The bills of the working month with the contractor's names, read by
    // one query bound to the month's first and last day and the department.
    db::QueryDataset* tblRachunki;
    QMenu* PopupMenu1; // the grid's print menu (right button, Enter)
    QAction* Rachunek1; // "&Rachunek"
    QAction* RachunekDzielo1; // "Rachunek do umowy o dzieło"
    QAction* Przelewwypaty1; // "Przelew &wypłaty"
    QAction* ZaznaczWszystko1; // "Zaznacz wszystko", Ctrl+A
    QAction* OdznaczWszystko1; // "Odznacz wszystko", Ctrl+O
    QToolButton* btnWydruki; // the print button with the same items
    QToolButton* btnEksport; // "Eksport do pliku tekstowego"
    TGridSearch* GridSearch1; // "Szukanie w kolumnie tabeli (Ctrl+S)"

    // The working month, department or firm changed: the bills are read again.
    void FilterMonth();
    // The Ids of the marked bills in the grid's order; with none marked, the
    // current bill is marked first. Empty without bills.
    QList<int> MarkedBills();
    void grdBrowseKeyDown(int& key, Qt::KeyboardModifiers shift);

signals:
    void closed();
    // The bills marked are to be printed, with the captions of a contract
    // for specific work when `forSpecificWork`.
    void billsRequested(bool forSpecificWork);
    // The payout transfers of the bills marked.
    void payoutTransfersRequested();

private:
    void popupAtCentre();
};

extern TfrmBrRachunki* frmBrRachunki;
