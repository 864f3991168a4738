#pragma once

#include "common/forms/baseforms.h"
#include "platform/db/tabledataset.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

// "Kartoteki [ Właściciel ]": the owners of the business (Wlasc, firm
// folder), added, edited and deleted through TfrmEdWlasciciel. One instance
// lives in frmBrWlasciciele; the main window creates it and releases it on
// closed().
class TfrmBrWlasciciele : public TfrmBrowseSzablon {
    Q_OBJECT

public:
    explicit TfrmBrWlasciciele(QWidget* owner = nullptr);
    ~TfrmBrWlasciciele() override;

    db::TableDataset tblWlasciciele{QStringLiteral("tblWlasciciele")};
    QMenu* PopupMenu1;
    QAction* Edycja1; // "&Edycja", F2
    QAction* Dodaj1; // "&Dodaj", Insert
    QAction* Usun1; // "&Usuń", Delete
    QAction* Zamknij1; // "Za&mknij"

    void BuildColumns() override;
    void FormCreate();
    void FormActivate();
    void UpdateButtons();
    void bbtDodajClick();
    void bbtEditClick();
    void bbtUsunClick();
    void bbtAnulujClick();
    void grdBrowseDblClick();
    void grdBrowseKeyDown(int& key, Qt::KeyboardModifiers shift);

signals:
    void closed();

private:
    void reopen(const QVariant& id);
    QPointer<QWidget> escControl_;
};

extern TfrmBrWlasciciele* frmBrWlasciciele;
