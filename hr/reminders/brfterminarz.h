#pragma once

#include "common/forms/baseforms.h"
#include "hr/reminders/terminarz.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/dateedit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

// "Kartoteki - [ Terminarz ]": the reminders of the kind chosen in "Rodzaj
// terminu :", by date, optionally only between two dates, painted by how
// close they are. Reminders are set and moved for many persons at once
// through TedFTerrminarz, deleted without a question, exported to a text
// file and printed. One instance lives in frmBrFTerminarz; the main window
// creates it, runs FormActivate again when the firm options close and
// releases it on closed().
class TfrmBrFTerminarz : public TfrmBrowseSzablon {
    Q_OBJECT

public:
    explicit TfrmBrFTerminarz(QWidget* owner = nullptr);
    ~TfrmBrFTerminarz() override;

    db::TableDataset tblFTerminarz{QStringLiteral("tblFTerminarz")};
    db::TableDataset tblDTerminarz{QStringLiteral("tblDTerminarz")};
    db::DataSource* dsDTerminarz;
    // The persons handed to the editor by "&Edycja".
    db::MemoryDataset mtPersons{QStringLiteral("mtPersons")};

    QComboBox* dblTypTerm; // "Rodzaj terminu :"
    QCheckBox* cbxFltr; // "Data terminu :"
    ui::DateEdit* dtpOd; // "od :"
    ui::DateEdit* dtpDo; // "do :"
    QToolButton* spbExport; // "Eksport do pliku tekstowego"
    QToolButton* rxsbPrint; // "Drukuj"
    ui::DbGrid* dbTerminsGrid; // grdBrowse
    QMenu* PopupMenu1;
    QAction* Dodaj1; // "Dodaj", Insert
    QAction* Edycja1; // "Edycja", F2
    QAction* Usun1; // "Usuń", Delete
    QAction* Zaznaczwszystko1; // "Zaznacz wszystko", Ctrl+A
    QAction* Odznaczwszystko1; // "Odznacz wszystko", Ctrl+O

    TermFonts Fonts;

    void BuildColumns() override;
    void FormCreate();
    void FormActivate();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void btnDodajClick();
    void btnEdycjaClick();
    void btnUsunClick();
    void btnZamknijClick();
    void cbxFltrClick();
    void dblTypTermCloseUp();
    void tblDTerminarzAfterScroll();
    void dbTerminsGridGetCellParams(ui::CellParams& params);
    void dbTerminsGridKeyDown(int& key, Qt::KeyboardModifiers shift);
    void Zaznaczwszystko1Click();
    void Odznaczwszystko1Click();
    void spbExportClick();
    void rxsbPrintClick();
    void UpdateButtons();
    // The kind chosen, empty when the dictionary has none.
    QString CurrentKind() const;

signals:
    void closed();

private:
    void applyFilter();
    void fillKinds();

    QPointer<QWidget> escControl_;
    bool filling_ = false;
};

extern TfrmBrFTerminarz* frmBrFTerminarz;
