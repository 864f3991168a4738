/*
 * Keeps the disclosure tab on two datasets over one table: the browse table, filtered to one
 * employee, feeds the read-only grid, while the edit table carries the row being added or changed.
 * Add and Edit put the edit table into an editing state and pass it to runEditor, which posts or
 * cancels and then rereads the browse table. Enter opens both tables and has to run before there
 * is anything to edit or delete.
 */
#include "hr/card/personochrona.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/reopen.h"
#include "hr/card/edochronadanych.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

PersonOchrona::PersonOchrona(const PersonCardContext& card, QWidget* parent)
    : QWidget(parent)
    , card_(card)
{
    setObjectName(QStringLiteral("PersonOchrona"));
    // Both datasets name the same table in the same session, so an ID read from one finds the same
    // record in the other.
    for (db::TableDataset* table : {&tblOchronaDanych_br, &tblOchronaDanych_ed}) {
        table->setSession(db::Session::find(QStringLiteral("YD")));
        table->setTableName(QStringLiteral("F0024Y&D.DB"));
    }
    dsOchronaDanych = new db::DataSource(&tblOchronaDanych_br, this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box
        = new QGroupBox(QStringLiteral("Informacja o wydaniu danych oraz celu ich wydania:"), this);
    outer->addWidget(box);
    auto* layout = new QVBoxLayout(box);
    dbgOchronaDanych = ui::named(new ui::DbGrid(box), "dbgOchronaDanych");
    dbgOchronaDanych->setDataSource(dsOchronaDanych);
    dbgOchronaDanych->setReadOnly(true);
    dbgOchronaDanych->setRowSelect(true);
    dbgOchronaDanych->addColumn(QStringLiteral("Data"), QStringLiteral("DATA"), 130);
    dbgOchronaDanych->addColumn(QStringLiteral("CEL"), QStringLiteral("CEL"), 300);
    dbgOchronaDanych->addColumn(
        QStringLiteral("OSOBAODPOWIEDZIALNA"), QStringLiteral("OSOBA"), 200);
    layout->addWidget(dbgOchronaDanych, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOchronaDanychDodaj
        = ui::named(new ui::Button(QStringLiteral("&Dodaj"), box), "btnOchronaDanychDodaj");
    btnOchronaDanychEdycja
        = ui::named(new ui::Button(QStringLiteral("&Edycja"), box), "btnOchronaDanychEdycja");
    btnOchronaDanychUsun
        = ui::named(new ui::Button(QStringLiteral("&Usuń"), box), "btnOchronaDanychUsun");
    for (QWidget* b : {btnOchronaDanychDodaj, btnOchronaDanychEdycja, btnOchronaDanychUsun})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    ui::on(btnOchronaDanychDodaj, &QPushButton::clicked, this,
        &PersonOchrona::btnOchronaDanychDodajClick);
    ui::on(btnOchronaDanychEdycja, &QPushButton::clicked, this,
        &PersonOchrona::btnOchronaDanychEdycjaClick);
    ui::on(btnOchronaDanychUsun, &QPushButton::clicked, this,
        &PersonOchrona::btnOchronaDanychUsunClick);
    // A double click follows the path of the edit button, but only while that button is enabled,
    // so it does nothing on an empty grid.
    dbgOchronaDanych->onDblClick = ui::guarded([this] {
        if (btnOchronaDanychEdycja->isEnabled())
            btnOchronaDanychEdycjaClick();
    });
    // No table is open yet, so Edit and Delete start disabled while Add stays available.
    UpdateButtons();
}

PersonOchrona::~PersonOchrona()
{
    // The child widgets are deleted by the QWidget base after the member tables are gone, so the
    // tables are closed here while the grid still exists.
    tblOchronaDanych_br.close();
    tblOchronaDanych_ed.close();
}

void PersonOchrona::Enter()
{
    // The edit table is opened once and kept open, whereas the browse table is reopened on each
    // entry because its filter depends on the employee; id 57 gives "ID_pracownika = 57".
    if (!tblOchronaDanych_ed.isActive())
        ReopenOnFolder(tblOchronaDanych_ed, FirmDbPath);
    tblOchronaDanych_br.close();
    tblOchronaDanych_br.setFolder(FirmDbPath);
    // The filter holds a number only: the employee's Id.
    tblOchronaDanych_br.setFilter(
        QStringLiteral("ID_pracownika = ") + QString::number(card_.personId()));
    tblOchronaDanych_br.setFiltered(true);
    tblOchronaDanych_br.open();
    UpdateButtons();
}

void PersonOchrona::UpdateButtons()
{
    // The active test comes first, so a closed table is never asked whether it is empty.
    const bool any = tblOchronaDanych_br.isActive() && !tblOchronaDanych_br.isEmpty();
    btnOchronaDanychEdycja->setEnabled(any);
    btnOchronaDanychUsun->setEnabled(any);
}

void PersonOchrona::runEditor()
{
    const ui::FormPtr<TfrmEdOchronaDanych> editor
        = ui::makeForm<TfrmEdOchronaDanych>(tblOchronaDanych_ed, card_.window);
    // The post has to precede the refresh, or the grid would be reread without the new values. Any
    // other answer drops the pending row, if there still is one.
    if (editor->showModal() == ui::ModalResult::Yes) {
        tblOchronaDanych_ed.post();
        tblOchronaDanych_br.refresh();
    } else if (tblOchronaDanych_ed.isEditing()) {
        tblOchronaDanych_ed.cancel();
    }
    UpdateButtons();
}

void PersonOchrona::btnOchronaDanychDodajClick()
{
    // Id 0 marks an employee not yet saved; a row added now would be tied to no one.
    if (card_.personId() == 0) {
        ShowInformation(QStringLiteral(
            "Uwaga !!! Nowy pracownik proszę najpierw zapisać dane nowego pracownika i powrócić "
            "do edycji danych osobowych pracownika."));
        return;
    }
    // Covers Add being used before the tab was entered.
    if (!tblOchronaDanych_ed.isActive())
        Enter();
    tblOchronaDanych_ed.append();
    // The owner id is set here, before the editor opens, because the browse filter selects by it.
    tblOchronaDanych_ed.fieldByName(QStringLiteral("ID_pracownika")).setAsInteger(card_.personId());
    runEditor();
}

void PersonOchrona::btnOchronaDanychEdycjaClick()
{
    if (!tblOchronaDanych_br.isActive() || tblOchronaDanych_br.isEmpty())
        return;
    // The edit table has a current row of its own, so it is first moved to the grid's row by ID.
    // If the row is not found there, no editor opens.
    if (!tblOchronaDanych_ed.locate(
            QStringLiteral("ID"), tblOchronaDanych_br.fieldByName(QStringLiteral("ID")).value()))
        return;
    tblOchronaDanych_ed.edit();
    runEditor();
}

void PersonOchrona::btnOchronaDanychUsunClick()
{
    if (!tblOchronaDanych_br.isActive() || tblOchronaDanych_br.isEmpty())
        return;
    // The deletion goes through the browse table, whose current row is the one selected in the
    // grid.
    if (AskConfirmation(QStringLiteral("Czy usunać wskazane dane?"), 2) == ui::MsgButton::Yes)
        tblOchronaDanych_br.deleteRecord();
    UpdateButtons();
}
