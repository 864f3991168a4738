/*
 * Shows an employee's contracts, notices, terminations and certificates on four tabs, and lets the
 * user add, edit, delete and link them. Enter limits the four tables to the employee on the card
 * and has to run before the lists can show anything. Grid, table, tab and menu item of a kind
 * share one index, the Kind value. Marks in the grids are the shared state: a marked contract is
 * what new documents are attached to and what Zwiaz links with. UpdateTab derives the buttons and
 * the menu from the rows and marks, so it follows operations that change them.
 */
#include "hr/documents/persondocs.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "hr/documents/edrozwum.h"
#include "hr/documents/edswiadectwo.h"
#include "hr/documents/edumowa.h"
#include "hr/documents/edwypwar.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Compared with A_Rok, the working year, wherever certificates are handled: it selects the table
// and its columns, whether the certificate editor is opened, and whether quoted periods are
// deleted as well.
constexpr int FirstYearOfFSwiad = 2003;

// Indexed by the Kind value, for the tab titles as well as for the items of the add menu, so the
// order must match that of tblDokumenty.
const char* const SubTabNames[]
    = {"Umowa o pracę", "Wypowiedzenie warunków umowy", "Rozwiązanie umowy", "Świadectwo pracy"};

// The key of a row of each kind: contracts by IDKey, documents by ID.
QString keyField(PersonDocs::Kind kind)
{
    return kind == PersonDocs::Umowa ? QStringLiteral("IDKey") : QStringLiteral("ID");
}

} // namespace

PersonDocs::PersonDocs(const PersonCardContext& card, QWidget* page)
    : QWidget(page)
    , card_(card)
{
    setObjectName(QStringLiteral("PersonDocs"));
    // The position in this array is the Kind value; the rest of the class reaches a table by
    // tblDokumenty[kind].
    tblDokumenty = {&umowy_, &wypowiedzenia_, &rozwiazania_, &swiadectwa_};
    db::Session* yd = db::Session::find(QStringLiteral("YD"));
    for (db::TableDataset* table : tblDokumenty)
        table->setSession(yd);
    // Three tables get their fixed names here, each with an index by employee, which the range set
    // in Enter relies on. The certificate table is left out because its name depends on the year
    // and is set by openCertificateTable.
    umowy_.setTableName(QStringLiteral("f0009Y&D.db"));
    umowy_.setIndexName(QStringLiteral("idxPrac"));
    wypowiedzenia_.setTableName(QStringLiteral("F0017Y&D.DB"));
    wypowiedzenia_.setIndexName(QStringLiteral("F0017YD_idxPRACOWNIK"));
    rozwiazania_.setTableName(QStringLiteral("F0016Y&D.DB"));
    rozwiazania_.setIndexName(QStringLiteral("F0016YD_idxPRACOWNIK"));

    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(this);
    auto* layout = new QVBoxLayout(this);
    pgcDokumenty = ui::named(new QTabWidget(this), "pgcDokumenty");
    pmDokumenty = ui::named(new QMenu(this), "pmDokumenty");
    ZaznaczZwiazane = pmDokumenty->addAction(QStringLiteral("Zaznacz związane dokumenty"));
    ZaznaczUmowe = pmDokumenty->addAction(QStringLiteral("Zaznacz umowę o pracę"));
    Zwiaz = pmDokumenty->addAction(QStringLiteral("Zwiąż z zaznaczoną umową"));
    pmDokumenty->addSeparator();
    DodajDokument = pmDokumenty->addMenu(QStringLiteral("Dodaj dokument"));
    // The loop variable is captured by value, so each menu item keeps its own kind after the loop
    // has moved on.
    for (int k = 0; k < 4; ++k) {
        DodajRodzaj[size_t(k)] = DodajDokument->addAction(QString::fromUtf8(SubTabNames[k]));
        ui::connectGuarded(
            DodajRodzaj[size_t(k)], &QAction::triggered, this, [this, k] { Add(Kind(k)); });
    }
    // Both items run the same method: MarkRelated takes its direction from the active tab, and
    // UpdateTab shows the item that suits it.
    ui::connectGuarded(ZaznaczZwiazane, &QAction::triggered, this, [this] { MarkRelated(); });
    ui::connectGuarded(ZaznaczUmowe, &QAction::triggered, this, [this] { MarkRelated(); });
    ui::connectGuarded(Zwiaz, &QAction::triggered, this, [this] { LinkWithMarkedContract(); });

    const char* pageNames[] = {"tsUmowy", "tsWypowiedzenia", "tsRozwiazania", "tsSwiadectwa"};
    const char* gridNames[] = {"dbgUmowy", "dbgWypowiedzenia", "dbgRozwiazania", "dbgSwiadectwa"};
    for (int k = 0; k < 4; ++k) {
        QWidget* tab = ui::named(new QWidget(pgcDokumenty), pageNames[k]);
        pgcDokumenty->addTab(tab, QString::fromUtf8(SubTabNames[k]));
        tsDokumenty[size_t(k)] = tab;
        sources_[size_t(k)] = new db::DataSource(tblDokumenty[size_t(k)], this);
        auto* grid = ui::named(new ui::DbGrid(tab), gridNames[k]);
        grid->setDataSource(sources_[size_t(k)]);
        grid->setReadOnly(true);
        grid->setRowSelect(true);
        grid->setMarkedColors(QColor(128, 255, 128), Qt::black);
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        ui::connectGuarded(grid, &QWidget::customContextMenuRequested, this,
            [this, grid](const QPoint& at) { pmDokumenty->popup(grid->mapToGlobal(at)); });
        // A plain left click ends the marking in this grid. Other buttons leave the marks alone,
        // so a right click can open the menu whose items depend on them.
        grid->onMouseDown = [grid](Qt::MouseButton button, Qt::KeyboardModifiers) {
            if (button == Qt::LeftButton) {
                grid->clearMarks();
                grid->setMultiSelect(false);
            }
            return false;
        };
        // A double click obeys the same limit as the button, for example when two marked documents
        // have switched editing off.
        grid->onDblClick = [this] {
            if (btnEdycja->isEnabled())
                Edit();
        };
        (new QVBoxLayout(tab))->addWidget(grid);
        dbgDokumenty[size_t(k)] = grid;
    }
    // Only the contract grid marks with the keyboard, since a marked contract is what adding and
    // linking documents start from.
    dbgDokumenty[Umowa]->onKeyDown
        = [this](int& key, Qt::KeyboardModifiers) { contractGridKey(key); };
    // Serves three of the kinds. The certificate grid gets its columns in openCertificateTable, as
    // one of its field names changes with the table.
    auto columns = [this](Kind kind, const QList<std::pair<const char*, const char*>>& list) {
        for (const auto& [field, title] : list)
            dbgDokumenty[kind]->addColumn(QLatin1String(field), QString::fromUtf8(title), 110);
    };
    columns(Umowa,
        {{"DataWystawienia", "DATA WYSTAWIENIA"}, {"DataZawarciaUmowy", "DATA ZAWARCIA"},
            {"OsobaZawierajaca", "OSOBA ZAWIEAJĄCA"},
            {"CzasWykonywanejPracy", "CZAS WYKONYWANEJ PRACY"},
            {"DzienRozpoczeciaPracy", "DZIEŃ ROZPOCZĘCIA PRACY"}, {"RodzajUmowy", "RODZAJ UMOWY"},
            {"WymiarPracy", "WYMIAR CZASU PRACY"}, {"Wynagrodzenie", "WYNAGRODZENIE"}});
    columns(Wypowiedzenie,
        {{"DATA_WYSTAW", "DATA WYSTAW."}, {"MIEJSCE_WYSTAW", "MIEJSCE WYSTAW."},
            {"WYPOW_WARUNKI", "WYPOW. WARUNKI"}, {"PRZYCZYNA_1", "PRZYCZYNA 1"},
            {"PRZYCZYNA_2", "PRZYCZYNA 2"}, {"NOWE_WARUNKI_1", "NOWE WARUNKI 1"},
            {"NOWE_WARUNKI_2", "NOWE WARUNKI 2"}});
    columns(Rozwiazanie,
        {{"DATA_WYST", "DATA WYST."}, {"OKRES_WYP", "OKRES WYPOWIEDZENIA"},
            {"UPLYW_DNIA", "UPŁYWA DNIA"}, {"PRZYCZ_1", "PRZYCZYNA 1"}, {"PRZYCZ_2", "PRZYCZYNA 2"},
            {"PRZYCZ_3", "PRZYCZYNA 3"}});
    layout->addWidget(pgcDokumenty, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnEdycja = ui::named(new ui::Button(QStringLiteral("&Edycja"), this), "btnEdycjaDok");
    btnUsun = ui::named(new ui::Button(QStringLiteral("&Usuń"), this), "btnUsunDok");
    btnDodaj = ui::named(new ui::Button(QStringLiteral("&Dodaj"), this), "btnDodajDok");
    for (QWidget* b : {btnEdycja, btnUsun, btnDodaj})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    ui::on(btnEdycja, &QPushButton::clicked, this, &PersonDocs::Edit);
    ui::on(btnUsun, &QPushButton::clicked, this, &PersonDocs::Delete);
    ui::connectGuarded(btnDodaj, &QPushButton::clicked, this, [this] { Add(activeKind()); });
    // Connected last, because adding the first page already emits currentChanged and UpdateTab
    // needs all grids, menu items and buttons to exist.
    ui::connectGuarded(
        pgcDokumenty, &QTabWidget::currentChanged, this, [this](int) { UpdateTab(); });
}

PersonDocs::~PersonDocs()
{
    for (db::TableDataset* table : tblDokumenty)
        table->close();
}

PersonDocs::Kind PersonDocs::activeKind() const
{
    // QTabWidget gives -1 when it has no current page; that is raised to 0, the contracts, so the
    // result can be used as an array index.
    return Kind(std::max(0, pgcDokumenty->currentIndex()));
}

// Read from the card's record on each call and not kept, since a new employee gets an Id only once
// the card is saved.
int PersonDocs::personId() const
{
    return card_.record.fieldByName(QStringLiteral("Id")).asInteger();
}

void PersonDocs::openCertificateTable()
{
    // The certificates before 2003 are the older table, with one position.
    const bool from2003 = A_Rok >= FirstYearOfFSwiad;
    const QString table = from2003 ? QStringLiteral("FSwiad.DB") : QStringLiteral("F0015Y&D.db");
    // Table and columns are set up again only when the year calls for another table or the grid
    // has no columns yet. With A_Rok 2002 this gives F0015Y&D.db and STANOWISKO, with 2003
    // FSwiad.DB and STANOWISKO1.
    if (swiadectwa_.tableName() != table || !dbgDokumenty[Swiadectwo]->columnCount()) {
        // Closed before the name and index change; Enter opens the table again.
        swiadectwa_.close();
        swiadectwa_.setTableName(table);
        swiadectwa_.setIndexName(
            from2003 ? QStringLiteral("idxPracownik") : QStringLiteral("F0015YD_idxPRACOWNIK"));
        ui::DbGrid* grid = dbgDokumenty[Swiadectwo];
        grid->clearColumns();
        grid->addColumn(QStringLiteral("DATA_WYSTAW"), QStringLiteral("DATA WYSTAW."), 110);
        grid->addColumn(QStringLiteral("ZATRUDNIONY_OD"), QStringLiteral("ZATR. OD"), 110);
        grid->addColumn(QStringLiteral("ZATRUDNIONY_DO"), QStringLiteral("ZATR. DO"), 110);
        const QString position
            = from2003 ? QStringLiteral("STANOWISKO1") : QStringLiteral("STANOWISKO");
        grid->addColumn(position, position, 160);
        grid->addColumn(QStringLiteral("STOSUNEK_ROZWIAZANY"), QStringLiteral("TRYB"), 110);
    }
}

// Loads the four lists for the employee now on the card. The certificate table must be chosen
// first, because the loop then opens it together with the others.
void PersonDocs::Enter()
{
    openCertificateTable();
    const int id = personId();
    // Remembered so that Add can tell when the lists still belong to another Id, as happens after
    // a new employee is saved for the first time.
    enteredFor_ = id;
    for (db::TableDataset* table : tblDokumenty) {
        // Folder and range are set while the table is closed, so the firm's current path takes
        // effect on opening. The range runs from id to id and so leaves this one employee's rows.
        table->close();
        table->setFolder(FirmDbPath);
        table->setRange({id}, {id});
        table->open();
    }
    UpdateTab();
}

// Rereads one list after its rows may have changed, opening the table if it is closed. The
// controls stay detached until the method returns, which spares the grid the steps in between.
void PersonDocs::refresh(Kind kind)
{
    db::TableDataset& table = *tblDokumenty[kind];
    const db::ControlsDisabled quiet(table);
    if (table.isActive())
        table.refresh();
    else
        table.open();
}

// Looks only at whether the list has rows. UpdateTab is stricter, as it also takes the marks into
// account.
void PersonDocs::setEditDelete(Kind kind)
{
    const bool rows = tblDokumenty[kind]->isActive() && !tblDokumenty[kind]->isEmpty();
    btnEdycja->setEnabled(rows);
    btnUsun->setEnabled(rows);
}

// Works out the state of the buttons and the context menu from three facts: the active tab,
// whether its list has rows, and whether a contract is marked. It changes no data and no marks, so
// it can be called again at any point once the widgets exist.
void PersonDocs::UpdateTab()
{
    const Kind kind = activeKind();
    auto rows
        = [this](Kind k) { return tblDokumenty[k]->isActive() && !tblDokumenty[k]->isEmpty(); };
    const bool contracts = rows(Umowa);
    const bool contractMarked = dbgDokumenty[Umowa]->markedCount() > 0;
    ZaznaczUmowe->setVisible(kind != Umowa);
    Zwiaz->setVisible(false);
    ZaznaczZwiazane->setVisible(kind == Umowa);
    DodajDokument->menuAction()->setVisible(true);
    if (kind == Umowa) {
        btnDodaj->setEnabled(true);
        btnEdycja->setEnabled(contracts);
        btnUsun->setEnabled(contracts);
        ZaznaczZwiazane->setVisible(contracts);
    } else {
        // A document is added to a marked contract, so on the document tabs the add menu appears
        // only while there is one.
        DodajDokument->menuAction()->setVisible(contractMarked);
        if (!rows(kind)) {
            btnEdycja->setEnabled(false);
            btnUsun->setEnabled(false);
            ZaznaczUmowe->setVisible(false);
        } else {
            // Editing opens a single row, so two or more marked rows switch it off.
            btnEdycja->setEnabled(dbgDokumenty[kind]->markedCount() < 2);
            btnUsun->setEnabled(true);
            ZaznaczUmowe->setVisible(true);
            Zwiaz->setVisible(contractMarked);
        }
    }
    // The items are all hidden first and then shown by tab. The contract tab offers all four
    // kinds, or just the contract while there are none yet; a document tab offers its own kind
    // alone.
    for (QAction* item : DodajRodzaj)
        item->setVisible(false);
    if (DodajDokument->menuAction()->isVisible()) {
        DodajRodzaj[Umowa]->setVisible(kind == Umowa);
        if (contracts) {
            DodajRodzaj[Wypowiedzenie]->setVisible(kind == Umowa || kind == Wypowiedzenie);
            DodajRodzaj[Rozwiazanie]->setVisible(kind == Umowa || kind == Rozwiazanie);
            DodajRodzaj[Swiadectwo]->setVisible(kind == Umowa || kind == Swiadectwo);
        }
    }
    // The add button follows the menu and has the last word over the setting made above: on the
    // notices tab without a marked contract no item is visible and the button is off.
    btnDodaj->setEnabled(std::any_of(
        DodajRodzaj.begin(), DodajRodzaj.end(), [](QAction* a) { return a->isVisible(); }));
}

// Space marks the current contract as the only marked one and moves to the next row, starting
// again at the top after the last. With three contracts and the cursor on the third, the third is
// marked and the first becomes current.
void PersonDocs::contractGridKey(int& key)
{
    if (key != Qt::Key_Space)
        return;
    // Zeroed before the check for an empty list, so Space is used up here even when there is
    // nothing to mark.
    key = 0;
    ui::DbGrid* grid = dbgDokumenty[Umowa];
    db::Dataset& contracts = umowy_;
    if (contracts.isEmpty())
        return;
    grid->setMultiSelect(true);
    grid->clearMarks();
    grid->setCurrentRowMarked(true);
    contracts.next();
    if (contracts.eof())
        contracts.first();
    UpdateTab();
}

void PersonDocs::clearAllMarks()
{
    for (ui::DbGrid* grid : dbgDokumenty)
        grid->clearMarks();
}

// Marks the rows whose field equals key, after dropping the earlier marks of that grid, and tells
// whether there were any. The cursor ends on the first marked row. A key of 0 stands for no link
// and matches nothing, whatever the table holds.
bool PersonDocs::markRows(Kind kind, const QString& field, int key)
{
    ui::DbGrid* grid = dbgDokumenty[kind];
    db::Dataset& table = *tblDokumenty[kind];
    grid->clearMarks();
    grid->setMultiSelect(true);
    if (!table.isActive() || table.isEmpty() || key == 0)
        return false;
    {
        // The scan moves the cursor over the whole table; the grid is detached for that time and
        // attached again before gotoMarked sets the final position.
        const db::ControlsDisabled quiet(table);
        for (table.first(); !table.eof(); table.next())
            if (table.fieldByName(field).asInteger() == key)
                grid->setCurrentRowMarked(true);
    }
    if (grid->markedCount() > 0)
        grid->gotoMarked(0);
    return grid->markedCount() > 0;
}

// Works in both directions. From a contract it marks the linked documents on the other three tabs
// and stays where it is, which Delete uses to find them. From a document it marks the contract and
// switches to its tab, or reports that there is no link.
void PersonDocs::MarkRelated()
{
    // Marks on all tabs go first, so those found afterwards belong to one contract only.
    clearAllMarks();
    const Kind kind = activeKind();
    if (kind == Umowa) {
        if (umowy_.isEmpty())
            return;
        const int contract = umowy_.fieldByName(QStringLiteral("IDKey")).asInteger();
        for (Kind k : {Wypowiedzenie, Rozwiazanie, Swiadectwo})
            markRows(k, QStringLiteral("UMOWA_ID"), contract);
        return;
    }
    db::Dataset& document = *tblDokumenty[kind];
    if (document.isEmpty())
        return;
    // A contract that is gone marks nothing: the document counts as not linked.
    const int contract = document.fieldByName(QStringLiteral("UMOWA_ID")).asInteger();
    if (!markRows(Umowa, QStringLiteral("IDKey"), contract)) {
        ShowInformation(QStringLiteral("Dokument nie jest powiązany z żadną umową o pracę."));
        return;
    }
    pgcDokumenty->setCurrentWidget(tsDokumenty[Umowa]);
    UpdateTab();
}

// Gives the key of the first marked contract, or of the current one when none is marked, or 0 when
// there are no contracts. Add hands it to the editors as their ContractId.
int PersonDocs::MarkedContract()
{
    if (!umowy_.isActive() || umowy_.isEmpty())
        return 0;
    ui::DbGrid* grid = dbgDokumenty[Umowa];
    if (grid->markedCount() > 0) {
        // Reading the marked row means moving to it; the bookmark brings the user's current row
        // back.
        const db::Bookmark here = umowy_.bookmark();
        grid->gotoMarked(0);
        const int key = umowy_.fieldByName(QStringLiteral("IDKey")).asInteger();
        umowy_.gotoBookmark(here);
        return key;
    }
    return umowy_.fieldByName(QStringLiteral("IDKey")).asInteger();
}

// Writes the marked contract's key into UMOWA_ID of the current document. It stops without writing
// when no contract is marked, when the link is already the same, or when the user declines to
// replace another one.
void PersonDocs::LinkWithMarkedContract()
{
    const Kind kind = activeKind();
    ui::DbGrid* contracts = dbgDokumenty[Umowa];
    if (contracts->markedCount() == 0) {
        ShowInformation(QStringLiteral("Przed związaniem wybranego dokumentu z umową o pracę, na "
                                       "zakładce \"Umowa o pracę\" należy uprzednio zaznaczyć "
                                       "dokument, którego operacja dotyczy."));
        return;
    }
    if (kind == Umowa || tblDokumenty[kind]->isEmpty())
        return;
    // The contract cursor is moved to the marked row and stays there.
    contracts->gotoMarked(0);
    const int contract = umowy_.fieldByName(QStringLiteral("IDKey")).asInteger();
    db::Dataset& document = *tblDokumenty[kind];
    db::Field& link = document.fieldByName(QStringLiteral("UMOWA_ID"));
    // The null test comes first, so a document without a link is not compared by number.
    if (!link.isNull() && link.asInteger() == contract) {
        ShowInformation(
            QStringLiteral("Z wybranym dokumentem jest już związana zaznaczona umowa."));
        return;
    }
    // Asked only when another contract would be replaced; a document without a link is bound
    // straight away.
    if (!link.isNull()
        && AskYesNo(
               QStringLiteral("Z wybranym dokumentem związana jest inna umowy. Czy kontynuować?"))
            != ui::MsgButton::Yes)
        return;
    // When the record is already in edit just the field is set, and posting is left to whoever
    // began the edit. Otherwise the change is opened and posted here.
    if (document.isEditing()) {
        link.setAsInteger(contract);
    } else {
        document.edit();
        link.setAsInteger(contract);
        document.post();
    }
    ShowInformation(QStringLiteral("Dokumenty zostały powiązane."));
    // The mark has served its purpose; left in place, it would be taken for the next document as
    // well.
    clearAllMarks();
    UpdateTab();
}

// Opens the editor for a new row of the given kind and then brings the lists up to date. The order
// counts: the card is saved first, so that personId can return a real Id, and the browse kind is
// set before an editor is created, because the editors tell the card from the register by it.
void PersonDocs::Add(Kind kind)
{
    if (!card_.ensureSaved(1))
        return;
    // Holds until the method returns, so it covers the whole time the modal editor is open.
    const ScopedBrowseKind browseKind(bkPerson);
    DmPrcGetDataSetMatrix();
    const int person = personId();
    switch (kind) {
    case Umowa: {
        auto editor = ui::makeForm<TfrmEditUmowa>(card_.window, &card_.record);
        editor->PersonId = person;
        editor->PersonName = card_.record.fieldByName(QStringLiteral("Nazwisko")).asString()
            + QLatin1Char(' ')
            + card_.record.fieldByName(QStringLiteral("ImiePierwsze")).asString();
        editor->ShowAdd();
        break;
    }
    case Wypowiedzenie: {
        auto editor = ui::makeForm<TfrmEditWypWarunkow>(card_.window, &card_.record);
        editor->PersonId = person;
        // On the contract tab nothing need be marked: MarkedContract then gives the current
        // contract, or 0 when the employee has none.
        editor->ContractId = MarkedContract();
        editor->ShowAdd();
        break;
    }
    case Rozwiazanie: {
        auto editor = ui::makeForm<TfrmEditRozwUm>(card_.window, &card_.record);
        editor->PersonId = person;
        editor->ContractId = MarkedContract();
        editor->ShowAdd();
        break;
    }
    case Swiadectwo:
        if (A_Rok >= FirstYearOfFSwiad) {
            auto editor = ui::makeForm<TfrmEditSwiadectwo2003>(card_.window, &card_.record);
            editor->PersonId = person;
            editor->ContractId = MarkedContract();
            editor->ShowAdd();
        }
        break;
    }
    // A new employee saved just now has his Id only from here on.
    if (!tblDokumenty[kind]->isActive() || enteredFor_ != person)
        Enter();
    // Done whatever way the editor closed, since its result is not looked at here.
    refresh(kind);
    setEditDelete(kind);
    // With the marks gone UpdateTab switches adding off on a document tab, so the user has to mark
    // a contract again before adding the next document.
    clearAllMarks();
    UpdateTab();
}

// Opens the current row, not the marked one, in the editor of its kind. The row's key is read
// before the editor starts and is passed on in the field that the editor expects it in.
void PersonDocs::Edit()
{
    const Kind kind = activeKind();
    db::Dataset& list = *tblDokumenty[kind];
    if (!list.isActive() || list.isEmpty())
        return;
    const ScopedBrowseKind browseKind(bkPerson);
    DmPrcGetDataSetMatrix();
    const int person = personId();
    const int id = list.fieldByName(keyField(kind)).asInteger();
    switch (kind) {
    case Umowa: {
        auto editor = ui::makeForm<TfrmEditUmowa>(card_.window, &card_.record);
        editor->PersonId = person;
        editor->PersonName = card_.record.fieldByName(QStringLiteral("Nazwisko")).asString()
            + QLatin1Char(' ')
            + card_.record.fieldByName(QStringLiteral("ImiePierwsze")).asString();
        editor->ContractId = id;
        editor->ShowEdit();
        break;
    }
    case Wypowiedzenie: {
        auto editor = ui::makeForm<TfrmEditWypWarunkow>(card_.window, &card_.record);
        editor->PersonId = person;
        editor->NoticeId = id;
        editor->ShowEdit();
        break;
    }
    case Rozwiazanie: {
        auto editor = ui::makeForm<TfrmEditRozwUm>(card_.window, &card_.record);
        editor->PersonId = person;
        editor->TerminationId = id;
        editor->ShowEdit();
        break;
    }
    case Swiadectwo:
        if (A_Rok >= FirstYearOfFSwiad) {
            auto editor = ui::makeForm<TfrmEditSwiadectwo2003>(card_.window, &card_.record);
            editor->PersonId = person;
            editor->CertificateId = id;
            editor->ShowEdit();
        }
        break;
    }
    // Shows what the editor stored; unlike in Add the marks are kept.
    refresh(kind);
    setEditDelete(kind);
}

// Deletes the current row of the active tab after a confirmation. For a contract with linked
// documents the user is first asked whether to go on, with those documents already marked on their
// tabs.
void PersonDocs::Delete()
{
    const Kind kind = activeKind();
    db::TableDataset& list = *tblDokumenty[kind];
    if (kind == Umowa) {
        // Marks the linked documents and drops the contract marks too, so what is deleted below is
        // the current contract.
        MarkRelated();
        // Starts at the second grid because the first is that of the contracts; this relies on
        // Umowa having index 0.
        const bool related = std::any_of(dbgDokumenty.begin() + 1, dbgDokumenty.end(),
            [](ui::DbGrid* grid) { return grid->markedCount() > 0; });
        if (related
            && AskYesNo(QStringLiteral("Z umową związane są dokumenty zaznaczone na kolejnych "
                                       "zakładkach.\r\nCzy kontynuować?"))
                != ui::MsgButton::Yes) {
            // The marks stay after a refusal, so the user can look through the linked documents on
            // the other tabs.
            UpdateTab();
            return;
        }
        // Documents linked to the contract stay; their UMOWA_ID keeps the key.
        if (!list.isEmpty()
            && AskConfirmation(QStringLiteral("Czy na pewno chcesz skasować wybraną umowę?"), 2)
                == ui::MsgButton::Yes)
            list.deleteRecord();
    } else if (!list.isEmpty()
        && AskConfirmation(QStringLiteral("Czy na pewno chcesz skasować wybrany dokument?"), 2)
            == ui::MsgButton::Yes) {
        if (kind == Swiadectwo && A_Rok >= FirstYearOfFSwiad) {
            // A certificate goes together with the periods it quotes.
            db::Session& session = *list.session();
            // Read before deleteRecord, after which the certificate's row can no longer supply it.
            const int id = list.fieldByName(QStringLiteral("ID")).asInteger();
            // Periods and certificate are deleted within one transaction, committed only when both
            // steps have succeeded, so that one does not remain without the other.
            db::Transaction transaction(session);
            session.execSql(QStringLiteral("DELETE FROM \"FSwiadNb\" WHERE IdSwiad = :id"),
                {{QStringLiteral("id"), id}}, FirmDbPath);
            list.deleteRecord();
            transaction.commit();
        } else {
            list.deleteRecord();
        }
    }
    // Also reached when the deletion was declined at the final question, so in that case too the
    // list is reread and the cursor goes to the first row.
    refresh(kind);
    list.first();
    setEditDelete(kind);
    UpdateTab();
}
