#pragma once

#include "hr/reminders/terminarz.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombo.h"
#include "platform/ui/form.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPointer>

// "Kartoteki - Prosty Terminarz": sets the date of one kind of reminder for
// a list of persons at once. Mode 0 sets a new date ("Ustalanie nowego
// terminu", today proposed), mode 1 moves one ("Zmiana terminu", no date
// proposed). A person who has a reminder of the kind already keeps his one
// row: it gets the new date and description; the others get a new row.
//
// Made only by CreateFor; the caller shows it modally and frees it.
class TedFTerrminarz : public ui::Form {
    Q_OBJECT

public:
    // Persons: rows with id_osoba, imie, nazwisko and pesel, or nullptr.
    // DestGrid: the grid whose dataset shows the reminders written (they are
    // marked there), or nullptr. KindSource: the kinds offered, or nullptr
    // for every kind of the dictionary. Throws PlainError "Docelowy zbiór
    // danych ma niewłaściwą strukturę." for a destination that is no
    // reminders table.
    static TedFTerrminarz* CreateFor(QWidget* AOwner, int Mode, db::Dataset* Persons,
        ui::DbGrid* DestGrid, db::DataSource* KindSource);
    ~TedFTerrminarz() override;

    // The header (one row): the kind, the new date and the description.
    db::MemoryDataset mmtTerminTyp{QStringLiteral("mmtTerminTyp")};
    // The persons: id_osoba, imie, nazwisko, pesel, data_termin (the new
    // date), data_old_temin (the date of his reminder of the kind), Exist.
    db::MemoryDataset mtPersons{QStringLiteral("mtPersons")};
    db::TableDataset tblDTerminarz{QStringLiteral("tblDTerminarz")};
    db::TableDataset tblFTerminarz{QStringLiteral("tblFTerminarz")};
    db::DataSource* dsTerminTyp;
    db::DataSource* dsPersons;
    db::DataSource* dsDTerminarz;

    QLabel* pnlCaption;
    ui::DbLookupComboBox* dblTypTerm; // "ID :"
    ui::DbDateEdit* dbdDataTerm; // "Data :"
    ui::DbEdit* dbeOpis; // "Opis :"
    ui::DbGrid* rxdbOsoby;
    ui::Button* bbnAddPersons; // "&Dodaj"
    ui::Button* bbnDelPerson; // "&Usuń"
    ui::Button* btnOk; // "&Zatwierdź"
    ui::Button* btnAnuluj; // "&Anuluj"
    QMenu* pmPersons;
    QAction* Dodaj1; // "Dodaj", Insert
    QAction* Usun1; // "Usuń", Delete

    int Mode = 0;
    TermFonts Fonts;

    // The structure of `dataset` is that of FTerminarz: as many fields, each
    // of the same name and type.
    bool CheckDestination(db::Dataset& dataset);
    // Adds the rows of `source` whose person is not yet in the list.
    void AddPersonsFrom(db::Dataset& source);
    // Every line again for the header's kind and date, the cursor kept.
    void RecalcPersons();
    bool IsComplete();
    void UpdateButtons();
    // The card edits one person: no person buttons, a plain grid.
    void HidePersonButtons();

    void FormShow();
    void btnOkClick();
    void btnAnulujClick();
    void bbnAddPersonsClick();
    void bbnDelPersonClick();
    void dblTypTermClick();
    void dblTypTermCloseUp();
    void mmtTerminTypedata_terminChange();
    void mtPersonsBeforePost();
    void rxdbOsobyGetCellParams(ui::CellParams& params);

private:
    explicit TedFTerrminarz(QWidget* owner);
    void build();

    db::Dataset* destination_ = nullptr;
    QPointer<ui::DbGrid> destGrid_;
    QPointer<QWidget> escControl_;
    bool recalculating_ = false;
};
