#pragma once

#include "hr/cardcontext.h"
#include "hr/reminders/terminarz.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

// The card's tab "Terminarz": the employee's reminders, painted by how close
// they are, added (only of kinds he has none of yet), moved and deleted
// through the reminder editor.
class PersonTerminarz : public QWidget {
    Q_OBJECT

public:
    PersonTerminarz(const PersonCardContext& card, QWidget* page);
    ~PersonTerminarz() override;

    db::TableDataset tblTerminarz{QStringLiteral("tblTerminarz")};
    // The kinds the editor may offer (PrepareTermKinds).
    db::MemoryDataset mtTermKinds{QStringLiteral("mtTermKinds")};
    // The card's employee as the editor's one person.
    db::MemoryDataset mtPerson{QStringLiteral("mtPerson")};
    db::DataSource* dsTerminarz;
    db::DataSource* dsTermKinds;
    ui::DbGrid* dbTerminsGrid;
    ui::Button* btnDodaj; // "&Dodaj"
    ui::Button* btnEdycja; // "&Edycja"
    ui::Button* btnUsun; // "&Usuń"
    QMenu* pmTerminarz;
    QAction* Dodaj1; // "Dodaj", Insert
    QAction* Edycja1; // "Edycja", F2
    QAction* Usun1; // "Usuń", Delete
    TermFonts Fonts;

    // The card became active: the employee's reminders and the fonts anew.
    void initTerminarz();
    // After opening and every refresh: the buttons by the rows.
    void UpdateButtons();
    // Fills mtTermKinds for editing the current reminder (`edit`) or adding
    // one; false, after telling the user, when there is none to offer.
    bool PrepareTermKinds(bool edit);
    // "&Dodaj" and "&Edycja".
    void btnDodajClick(bool edit);
    void btnUsunClick();
    void pnlTermMainEnter();
    void dbTerminsGridGetCellParams(ui::CellParams& params);

private:
    PersonCardContext card_;
};
