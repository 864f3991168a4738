/*
 * Shows the reminders of one employee on a page of the person card and lets the user add, change
 * or delete them. initTerminarz must run before the grid has rows: it opens the table filtered to
 * his Id. Adding and editing go the same way, with the kinds prepared first and one person row
 * handed to TedFTerrminarz. Opening or refreshing the table resets the buttons, so each change
 * ends in a refresh.
 */
#include "hr/reminders/personterminarz.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/reopen.h"
#include "hr/reminders/edfterminarz.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "platform/ui/menuitem.h"

#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

PersonTerminarz::PersonTerminarz(const PersonCardContext& card, QWidget* page)
    : QWidget(page)
    , card_(card)
{
    setObjectName(QStringLiteral("PersonTerminarz"));
    tblTerminarz.setSession(db::Session::find(QStringLiteral("YD")));
    tblTerminarz.setTableName(QStringLiteral("FTerminarz.DB"));
    tblTerminarz.setIndexName(QStringLiteral("idxIdTermin"));
    // These hooks touch buttons made further down. The table is first opened in initTerminarz,
    // after the constructor is done, so the buttons exist by then.
    tblTerminarz.afterOpen = [this](db::Dataset&) { UpdateButtons(); };
    tblTerminarz.afterRefresh = [this](db::Dataset&) { UpdateButtons(); };
    // The field names match those of the editor's person list, which copies by name. Its
    // data_old_temin and Exist are left out, as the editor works them out itself.
    for (const auto& [name, type, size] : {std::tuple{"id_osoba", db::FieldType::Integer, 0},
             std::tuple{"imie", db::FieldType::String, 20},
             std::tuple{"nazwisko", db::FieldType::String, 30},
             std::tuple{"pesel", db::FieldType::String, 15},
             std::tuple{"data_termin", db::FieldType::Date, 0}})
        mtPerson.addField(db::FieldDef::data(QLatin1String(name), type, size));
    dsTerminarz = new db::DataSource(&tblTerminarz, this);
    dsTermKinds = new db::DataSource(&mtTermKinds, this);

    // This widget fills the page given to it, so the page must come without a layout of its own.
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);
    auto* layout = new QVBoxLayout(this);
    dbTerminsGrid = ui::named(new ui::DbGrid(this), "dbTerminsGrid");
    dbTerminsGrid->setDataSource(dsTerminarz);
    dbTerminsGrid->setReadOnly(true);
    dbTerminsGrid->setRowSelect(true);
    dbTerminsGrid->setMarkedColors(QColor(128, 255, 128), Qt::black);
    dbTerminsGrid->addColumn(QStringLiteral("id_termin"), QStringLiteral("ID TERM."), 70);
    dbTerminsGrid->addColumn(QStringLiteral("data_termin"), QStringLiteral("DATA TERM."), 90);
    dbTerminsGrid->addColumn(QStringLiteral("opis_termin"), QStringLiteral("INF. TERMIN."), 400);
    dbTerminsGrid->onGetCellParams = [this](ui::CellParams& p) { dbTerminsGridGetCellParams(p); };
    // A double click bypasses the button, so the button's state is asked first: an empty table has
    // no row to edit.
    dbTerminsGrid->onDblClick = ui::guarded([this] {
        if (btnEdycja->isEnabled())
            btnDodajClick(true);
    });
    layout->addWidget(dbTerminsGrid, 1);

    pmTerminarz = ui::named(new QMenu(this), "pmTerminarz");
    Dodaj1 = ui::addMenuItem(pmTerminarz, "TermDodaj1", QStringLiteral("Dodaj"),
        QKeySequence(Qt::Key_Insert), dbTerminsGrid);
    Edycja1 = ui::addMenuItem(pmTerminarz, "TermEdycja1", QStringLiteral("Edycja"),
        QKeySequence(Qt::Key_F2), dbTerminsGrid);
    Usun1 = ui::addMenuItem(pmTerminarz, "TermUsun1", QStringLiteral("Usuń"),
        QKeySequence(Qt::Key_Delete), dbTerminsGrid);
    dbTerminsGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbTerminsGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        pmTerminarz->popup(dbTerminsGrid->viewport()->mapToGlobal(at));
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnEdycja = ui::named(new ui::Button(QStringLiteral("&Edycja"), this), "btnEdycjaTerm");
    btnUsun = ui::named(new ui::Button(QStringLiteral("&Usuń"), this), "btnUsunTerm");
    btnDodaj = ui::named(new ui::Button(QStringLiteral("&Dodaj"), this), "btnDodajTerm");
    for (QWidget* b : {btnEdycja, btnUsun, btnDodaj})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    ui::connectGuarded(btnDodaj, &QPushButton::clicked, this, [this] { btnDodajClick(false); });
    ui::connectGuarded(btnEdycja, &QPushButton::clicked, this, [this] { btnDodajClick(true); });
    ui::on(btnUsun, &QPushButton::clicked, this, &PersonTerminarz::btnUsunClick);
    ui::connectGuarded(Dodaj1, &QAction::triggered, this, [this] {
        if (btnDodaj->isEnabled())
            btnDodajClick(false);
    });
    ui::connectGuarded(Edycja1, &QAction::triggered, this, [this] {
        if (btnEdycja->isEnabled())
            btnDodajClick(true);
    });
    ui::connectGuarded(Usun1, &QAction::triggered, this, [this] {
        if (btnUsun->isEnabled())
            btnUsunClick();
    });
    // The table is not open yet, so editing and deleting start disabled.
    UpdateButtons();
}

PersonTerminarz::~PersonTerminarz()
{
    tblTerminarz.close();
    mtTermKinds.close();
    mtPerson.close();
}

// Can run again for another employee: the table is closed, pointed at the present firm folder,
// filtered anew and opened, which also updates the buttons through afterOpen.
void PersonTerminarz::initTerminarz()
{
    Fonts.load(0);
    tblTerminarz.close();
    tblTerminarz.setFolder(FirmDbPath);
    // The filter holds a number only: the employee's Id.
    tblTerminarz.setFilter(QStringLiteral("id_osoba = ") + QString::number(card_.personId()));
    tblTerminarz.setFiltered(true);
    tblTerminarz.open();
}

// Adding needs an Id above 0, because a reminder is tied to its person by id_osoba. Editing and
// deleting need a row.
void PersonTerminarz::UpdateButtons()
{
    const bool any = tblTerminarz.isActive() && !tblTerminarz.isEmpty();
    btnDodaj->setEnabled(card_.personId() > 0);
    Dodaj1->setEnabled(btnDodaj->isEnabled());
    btnEdycja->setEnabled(any);
    btnUsun->setEnabled(any);
    Edycja1->setEnabled(any);
    Usun1->setEnabled(any);
}

// Refreshes on entering, so reminders written elsewhere show up; before initTerminarz there is no
// open table to refresh.
void PersonTerminarz::pnlTermMainEnter()
{
    if (tblTerminarz.isActive())
        tblTerminarz.refresh();
}

bool PersonTerminarz::PrepareTermKinds(bool edit)
{
    // Left without a value when adding, so the loader is not tied to one kind. When editing, it
    // holds the kind of the current row, so the table must have a row then.
    std::optional<QString> only;
    if (edit)
        only = tblTerminarz.fieldByName(QStringLiteral("id_termin")).asString();
    if (LoadTermKinds(mtTermKinds, card_.personId(), only) > 0)
        return true;
    if (edit)
        ShowError(QStringLiteral(
            "Edytowany typ terminu nie występuje w słowniku. \r\nOperacja anulowana."));
    else
        ShowInformation(QStringLiteral(
            "Operacja anulowana. Brak typów terminów, które by można określić dla wybranego "
            "pracownika. \r\nNowe typy można dodać w Kartoteki - Inne - Definicje terminów."));
    return false;
}

void PersonTerminarz::btnDodajClick(bool edit)
{
    if (!PrepareTermKinds(edit))
        return;
    db::Dataset& person = card_.record;
    mtPerson.open();
    // The guard runs on each way out, exceptions included. The editor is declared later and so
    // destroyed first, before its source row is emptied. The refresh then shows what the editor
    // wrote through its own table.
    const auto emptied = qScopeGuard([this] {
        mtPerson.emptyTable();
        mtPerson.close();
        if (tblTerminarz.isActive())
            tblTerminarz.refresh();
    });
    mtPerson.append();
    mtPerson.fieldByName(QStringLiteral("id_osoba")).setAsInteger(card_.personId());
    mtPerson.fieldByName(QStringLiteral("imie"))
        .setAsString(person.fieldByName(QStringLiteral("ImiePierwsze")).asString());
    mtPerson.fieldByName(QStringLiteral("nazwisko"))
        .setAsString(person.fieldByName(QStringLiteral("Nazwisko")).asString());
    mtPerson.fieldByName(QStringLiteral("pesel"))
        .setAsString(person.fieldByName(QStringLiteral("Pesel")).asString());
    if (!edit)
        mtPerson.fieldByName(QStringLiteral("data_termin")).setAsDate(sys::today());
    mtPerson.post();
    const ui::FormPtr<TedFTerrminarz> editor(
        TedFTerrminarz::CreateFor(card_.window, edit ? 1 : 0, &mtPerson, nullptr, dsTermKinds));
    // Reminders are found by person and kind, so choosing another kind would leave the edited row
    // as it was and write to a different one.
    if (edit)
        editor->dblTypTerm->setEnabled(false);
    editor->HidePersonButtons();
    editor->showModal();
}

void PersonTerminarz::btnUsunClick()
{
    if (!tblTerminarz.isActive() || tblTerminarz.isEmpty())
        return;
    tblTerminarz.deleteRecord();
    // Brings the buttons up to date through afterRefresh: once the last row is gone, editing and
    // deleting are switched off.
    tblTerminarz.refresh();
}

// The font and its colour come from the reminder's date for marked rows as well; a mark changes
// only the background.
void PersonTerminarz::dbTerminsGridGetCellParams(ui::CellParams& p)
{
    const TermFont& font = Fonts.of(p.value(QStringLiteral("data_termin")).toDate());
    p.font = font.font;
    p.fontColor = font.color;
    if (p.marked)
        p.background = QColor(128, 255, 128);
}
