#pragma once

#include "common/forms/baseforms.h"
#include "platform/db/tabledataset.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

// "Kartoteki - [ Definicje terminów ]": the kinds of reminders (DTerminarz
// of the dictionary folder), added and corrected through TedDTerrminarz.
// Kinds are never deleted here. One instance lives in frmBrDTerminarz; the
// main window creates it and releases it on closed().
class TfrmBrDTerminarz : public TfrmBrowseSzablon {
    Q_OBJECT

public:
    explicit TfrmBrDTerminarz(QWidget* owner = nullptr);
    ~TfrmBrDTerminarz() override;

    db::TableDataset tblDTerminarz{QStringLiteral("tblDTerminarz")};
    QMenu* PopupMenu1;
    QAction* Dodaj1; // "Dodaj", Insert
    QAction* Edycja1; // "Edycja", F2

    void BuildColumns() override;
    void FormCreate();
    void FormActivate();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void btnDodajClick();
    void btnEdycjaClick();
    void btnZamknijClick();

signals:
    void closed();

private:
    QPointer<QWidget> escControl_;
};

extern TfrmBrDTerminarz* frmBrDTerminarz;
