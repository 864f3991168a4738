/*
 * Sets one date and description of one kind of reminder for a list of persons. CreateFor fills the
 * header row, then the person list; posting a person looks up his present reminder and copies the
 * header's date into his line. A change of kind or date rebuilds the whole list, so the lines
 * follow the header. OK collects the lines, writes them in one go through WriteReminders, and
 * marks them in the caller's grid when one was given.
 */
#include "hr/reminders/edfterminarz.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/reopen.h"
#include "hr/findperson.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

using db::FieldDef;
using db::FieldType;

const QColor InfoColor(255, 255, 225);
const QColor LaterColor(244, 254, 188);
const QColor EarlierColor(255, 201, 198);

db::Session* yd()
{
    return db::Session::find(QStringLiteral("YD"));
}

bool emptyDate(const db::Field& field)
{
    return field.isNull() || !field.asDate().isValid();
}

} // namespace

TedFTerrminarz::TedFTerrminarz(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("edFTerrminarz"));
    setWindowTitle(QStringLiteral("Kartoteki - Prosty Terminarz"));
    setKeyPreview(true);
    tblDTerminarz.setSession(yd());
    tblDTerminarz.setTableName(QStringLiteral("DTerminarz.DB"));
    tblFTerminarz.setSession(yd());
    tblFTerminarz.setTableName(QStringLiteral("FTerminarz.DB"));
    tblFTerminarz.setIndexName(QStringLiteral("idxIdTermin"));
    mmtTerminTyp.addField(FieldDef::data(QStringLiteral("id_termin"), FieldType::String, 3));
    mmtTerminTyp.addField(FieldDef::data(QStringLiteral("data_termin"), FieldType::Date));
    mmtTerminTyp.addField(FieldDef::data(QStringLiteral("opis_termin"), FieldType::String, 150));
    mtPersons.addField(FieldDef::data(QStringLiteral("id_osoba"), FieldType::Integer));
    mtPersons.addField(FieldDef::data(QStringLiteral("imie"), FieldType::String, 20));
    mtPersons.addField(FieldDef::data(QStringLiteral("nazwisko"), FieldType::String, 30));
    mtPersons.addField(FieldDef::data(QStringLiteral("pesel"), FieldType::String, 15));
    mtPersons.addField(FieldDef::data(QStringLiteral("data_termin"), FieldType::Date));
    mtPersons.addField(FieldDef::data(QStringLiteral("data_old_temin"), FieldType::Date));
    mtPersons.addField(FieldDef::data(QStringLiteral("Exist"), FieldType::Boolean));
    dsTerminTyp = new db::DataSource(&mmtTerminTyp, this);
    dsPersons = new db::DataSource(&mtPersons, this);
    dsDTerminarz = new db::DataSource(&tblDTerminarz, this);
    // Runs on each post into the list, whether the line comes from AddPersonsFrom or from another
    // form that was given the dataset.
    mtPersons.beforePost = [this](db::Dataset&) { mtPersonsBeforePost(); };
    // The fields must exist before build(), which looks up data_termin and data_old_temin to hook
    // their display text. The data sources must exist too, as the controls are bound to them
    // there.
    build();
    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        HandleFormKeyDown(*this, key, shift, escControl_);
    };
}

TedFTerrminarz::~TedFTerrminarz()
{
    // What FormDestroy lets go of: the lists, the header and the kinds.
    if (mtPersons.isActive())
        mtPersons.emptyTable();
    mtPersons.close();
    // The header is still in append state unless OK posted it; the unfinished row is dropped
    // before the table closes.
    if (mmtTerminTyp.isEditing())
        mmtTerminTyp.cancel();
    mmtTerminTyp.close();
    tblDTerminarz.close();
    tblFTerminarz.close();
}

void TedFTerrminarz::build()
{
    auto* layout = new QVBoxLayout(this);
    pnlCaption = ui::named(new QLabel(this), "pnlCaption");
    pnlCaption->setAlignment(Qt::AlignCenter);
    pnlCaption->setAutoFillBackground(true);
    QPalette captionColours = pnlCaption->palette();
    captionColours.setColor(QPalette::Window, QColor(192, 220, 192));
    pnlCaption->setPalette(captionColours);
    QFont bold = pnlCaption->font();
    bold.setBold(true);
    pnlCaption->setFont(bold);
    layout->addWidget(pnlCaption);

    auto* fields = new QGridLayout;
    dblTypTerm = ui::named(new ui::DbLookupComboBox(this), "dblTypTerm");
    dblTypTerm->setDataSource(dsTerminTyp);
    dblTypTerm->setDataField(QStringLiteral("id_termin"));
    dblTypTerm->setKeyField(QStringLiteral("id_termin"));
    dblTypTerm->setListField(QStringLiteral("id_termin;opis_termin"));
    dblTypTerm->setMaxVisibleItems(5);
    dblTypTerm->view()->setMinimumWidth(300);
    dbdDataTerm = ui::named(new ui::DbDateEdit(this), "dbdDataTerm");
    dbdDataTerm->setDataSource(dsTerminTyp);
    dbdDataTerm->setDataField(QStringLiteral("data_termin"));
    dbeOpis = ui::named(new ui::DbEdit(this), "dbeOpis");
    dbeOpis->setDataSource(dsTerminTyp);
    dbeOpis->setDataField(QStringLiteral("opis_termin"));
    dbeOpis->setMinimumWidth(360);
    fields->addWidget(ui::label(this, QStringLiteral("ID :")), 0, 0);
    fields->addWidget(dblTypTerm, 0, 1);
    fields->addWidget(ui::label(this, QStringLiteral("Data :")), 0, 2);
    fields->addWidget(dbdDataTerm, 0, 3);
    fields->addWidget(ui::label(this, QStringLiteral("Opis :")), 1, 0);
    fields->addWidget(dbeOpis, 1, 1, 1, 3);
    layout->addLayout(fields);

    rxdbOsoby = ui::named(new ui::DbGrid(this), "rxdbOsoby");
    rxdbOsoby->setDataSource(dsPersons);
    rxdbOsoby->setReadOnly(true);
    rxdbOsoby->setMultiSelect(true);
    rxdbOsoby->setRowSelect(true);
    rxdbOsoby->setColor(InfoColor);
    for (const auto& [field, title, width] : {std::tuple{"id_osoba", "ID", 50},
             std::tuple{"imie", "IMIĘ", 110}, std::tuple{"nazwisko", "NAZWISKO", 150},
             std::tuple{"pesel", "PESEL", 100}, std::tuple{"data_termin", "DATA TERM.", 90},
             std::tuple{"data_old_temin", "DATA POP. TERM.", 100}})
        rxdbOsoby->addColumn(QLatin1String(field), QString::fromUtf8(title), width);
    rxdbOsoby->onGetCellParams = [this](ui::CellParams& p) { rxdbOsobyGetCellParams(p); };
    // The dates show only where there is one; the previous one only for a
    // person who has a reminder of the kind.
    mtPersons.fieldByName(QStringLiteral("data_termin")).onGetText
        = [](const db::Field& f, bool) { return emptyDate(f) ? QString() : f.asString(); };
    mtPersons.fieldByName(QStringLiteral("data_old_temin")).onGetText
        = [this](const db::Field& f, bool) {
              if (!mtPersons.fieldByName(QStringLiteral("Exist")).asBoolean() || emptyDate(f))
                  return QString();
              return f.asString();
          };
    layout->addWidget(rxdbOsoby, 1);

    pmPersons = ui::named(new QMenu(this), "pmPersons");
    Dodaj1 = pmPersons->addAction(QStringLiteral("Dodaj"));
    Dodaj1->setObjectName(QStringLiteral("Dodaj1"));
    Dodaj1->setShortcut(QKeySequence(Qt::Key_Insert));
    Usun1 = pmPersons->addAction(QStringLiteral("Usuń"));
    Usun1->setObjectName(QStringLiteral("Usun1"));
    Usun1->setShortcut(QKeySequence(Qt::Key_Delete));
    // With this context the keys work only while the focus is in the grid, so Insert and Delete
    // pressed in the header fields are left to those fields.
    for (QAction* a : {Dodaj1, Usun1}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        rxdbOsoby->addAction(a);
    }
    rxdbOsoby->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rxdbOsoby, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { pmPersons->popup(rxdbOsoby->viewport()->mapToGlobal(at)); });
    ui::on(Dodaj1, &QAction::triggered, this, &TedFTerrminarz::bbnAddPersonsClick);
    ui::on(Usun1, &QAction::triggered, this, &TedFTerrminarz::bbnDelPersonClick);

    auto* persons = new QHBoxLayout;
    bbnAddPersons = ui::named(new ui::Button(QStringLiteral("&Dodaj"), this), "bbnAddPersons");
    bbnDelPerson = ui::named(new ui::Button(QStringLiteral("&Usuń"), this), "bbnDelPerson");
    persons->addWidget(bbnAddPersons);
    persons->addWidget(bbnDelPerson);
    persons->addStretch();
    layout->addLayout(persons);
    ui::on(bbnAddPersons, &QPushButton::clicked, this, &TedFTerrminarz::bbnAddPersonsClick);
    ui::on(bbnDelPerson, &QPushButton::clicked, this, &TedFTerrminarz::bbnDelPersonClick);

    layout->addLayout(ui::okCancelRow(*this, btnOk, btnAnuluj, "btnOk", "btnAnuluj"));
    btnOk->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(btnOk, &QPushButton::clicked, this, &TedFTerrminarz::btnOkClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TedFTerrminarz::btnAnulujClick);
    // The activated signal comes from a user's choice, not from values set in code, so CreateFor
    // filling the header does not run this. The description goes in first, then the lines are
    // rebuilt.
    ui::connectGuarded(dblTypTerm, &QComboBox::activated, this, [this](int) {
        dblTypTermClick();
        dblTypTermCloseUp();
    });
    resize(640, 420);
}

// The order matters: tables opened, header filled, destination checked, and persons last, because
// posting a person reads the header. If something throws on the way, the FormPtr frees the
// half-made form.
TedFTerrminarz* TedFTerrminarz::CreateFor(QWidget* AOwner, int Mode, db::Dataset* Persons,
    ui::DbGrid* DestGrid, db::DataSource* KindSource)
{
    ui::FormPtr<TedFTerrminarz> form(new TedFTerrminarz(AOwner));
    form->create();
    TedFTerrminarz& f = *form;
    f.Mode = Mode;
    f.Fonts.load(1);
    ReopenOnFolder(f.tblFTerminarz, FirmDbPath);
    ReopenOnFolder(f.tblDTerminarz, DictionaryDbPath);

    f.mmtTerminTyp.open();
    f.mmtTerminTyp.append();
    // In mode 1 the date stays null, so IsComplete refuses OK until the user picks one.
    if (Mode == 0)
        f.mmtTerminTyp.fieldByName(QStringLiteral("data_termin")).setAsDate(sys::today());
    db::DataSource* kinds = KindSource ? KindSource : f.dsDTerminarz;
    f.dblTypTerm->setListSource(kinds);
    if (db::Dataset* list = kinds->dataset()) {
        if (!list->isActive())
            list->open();
        // Proposes the kind on the list's current row, with its description. An empty list leaves
        // both fields unset, and IsComplete refuses OK while the kind is empty.
        if (!list->isEmpty()) {
            for (const char* name : {"id_termin", "opis_termin"})
                f.mmtTerminTyp.fieldByName(QLatin1String(name))
                    .setValue(list->fieldByName(QLatin1String(name)).value());
        }
    }
    // Hooked only now, so filling the header above starts no recalculation.
    f.mmtTerminTyp.fieldByName(QStringLiteral("data_termin")).onChange
        = [&f](db::Field&) { f.mmtTerminTypedata_terminChange(); };

    // Without a grid the form's own table is the one refreshed after writing. A given grid's
    // dataset takes its place only once its structure matches.
    f.destination_ = &f.tblFTerminarz;
    if (DestGrid && DestGrid->dataset()) {
        if (!f.CheckDestination(*DestGrid->dataset()))
            RaiseError(QStringLiteral("Docelowy zbiór danych ma niewłaściwą strukturę."));
        f.destination_ = DestGrid->dataset();
        f.destGrid_ = DestGrid;
    }
    f.mtPersons.open();
    if (Persons)
        f.AddPersonsFrom(*Persons);
    f.UpdateButtons();
    return form.release();
}

// Compares the count first, then name and type, so an extra field fails too. Field order and
// string length are not compared. Example: two tables with the same names, but data_termin a
// String in one of them, give false.
bool TedFTerrminarz::CheckDestination(db::Dataset& dataset)
{
    const std::vector<db::FieldDef> own = tblFTerminarz.fieldDefs();
    if (int(own.size()) != dataset.fieldCount())
        return false;
    for (const db::FieldDef& def : own) {
        const db::Field* field = dataset.findField(def.name);
        if (!field || field->type() != def.type)
            return false;
    }
    return true;
}

// Works on the line about to be posted and overwrites the dates it came with. Say the person has a
// reminder of the kind for 10 May and the header says 20 May: data_old_temin becomes 10 May, Exist
// true and data_termin 20 May. With no such reminder the old date is cleared and Exist is false.
void TedFTerrminarz::mtPersonsBeforePost()
{
    // The reminder is sought in the table itself: a destination filtered by
    // date would hide it and a second one of the kind would be added.
    const QString kind = mmtTerminTyp.fieldByName(QStringLiteral("id_termin")).asString();
    const std::optional<QDate> previous
        = ExistingReminder(mtPersons.fieldByName(QStringLiteral("id_osoba")).asInteger(), kind);
    db::Field& old = mtPersons.fieldByName(QStringLiteral("data_old_temin"));
    if (previous)
        old.setAsDate(*previous);
    else
        old.clear();
    mtPersons.fieldByName(QStringLiteral("Exist")).setAsBoolean(previous.has_value());
    mtPersons.fieldByName(QStringLiteral("data_termin"))
        .setValue(mmtTerminTyp.fieldByName(QStringLiteral("data_termin")).value());
}

// Walks the source and posts one line per new person; beforePost fills in the dates. On success
// the source gets its cursor and its open or closed state back. A failure empties the whole list,
// including persons who were there before, and passes the exception on.
void TedFTerrminarz::AddPersonsFrom(db::Dataset& source)
{
    const bool wasOpen = source.isActive();
    try {
        const db::ControlsDisabled quietList(mtPersons);
        const ui::WaitCursor wait;
        if (!wasOpen)
            source.open();
        const db::Bookmark back = source.bookmark();
        for (source.first(); !source.eof(); source.next()) {
            const QVariant id = source.fieldByName(QStringLiteral("id_osoba")).value();
            // A second row of the same person in the source is skipped too, since the first one is
            // in the list by then: ids 5, 7, 5 give two lines.
            if (!mtPersons.lookup(QStringLiteral("id_osoba"), {id}, QStringLiteral("id_osoba"))
                     .isNull())
                continue;
            mtPersons.append();
            for (int i = 0; i < mtPersons.fieldCount(); ++i) {
                db::Field& field = mtPersons.field(i);
                if (const db::Field* from = source.findField(field.name()))
                    field.setValue(from->value());
            }
            mtPersons.post();
        }
        if (back.isValid() && source.bookmarkValid(back))
            source.gotoBookmark(back);
        if (!wasOpen)
            source.close();
    } catch (...) {
        // A line half filled when the error came must be given up before the table is emptied.
        if (mtPersons.isEditing())
            mtPersons.cancel();
        mtPersons.emptyTable();
        if (!wasOpen && source.isActive())
            source.close();
        throw;
    }
}

// The dates are worked out only at posting, so the lines are posted again from a copy. The list is
// emptied first, as AddPersonsFrom skips persons it already holds. Nothing happens before the list
// is open or while it is empty.
void TedFTerrminarz::RecalcPersons()
{
    if (recalculating_ || !mtPersons.isActive() || mtPersons.isEmpty())
        return;
    // Stops a nested call from emptying the list midway; the guard resets the flag even when
    // AddPersonsFrom throws.
    recalculating_ = true;
    const auto done = qScopeGuard([this] { recalculating_ = false; });
    const QVariant current = mtPersons.fieldByName(QStringLiteral("id_osoba")).value();
    db::MemoryDataset copy(QStringLiteral("mtCopy"));
    copy.loadFromDataset(mtPersons);
    mtPersons.emptyTable();
    AddPersonsFrom(copy);
    mtPersons.locate(QStringLiteral("id_osoba"), current);
}

// OK needs at least one person. Call this after each change of the list, since the buttons do not
// follow the dataset by themselves.
void TedFTerrminarz::UpdateButtons()
{
    const bool any = mtPersons.isActive() && !mtPersons.isEmpty();
    bbnDelPerson->setEnabled(any);
    Usun1->setEnabled(any);
    btnOk->setEnabled(any);
}

// Call this after CreateFor: UpdateButtons runs there and would enable Usun1 again. The hidden
// button also makes bbnAddPersonsClick return at once.
void TedFTerrminarz::HidePersonButtons()
{
    bbnAddPersons->hide();
    bbnDelPerson->hide();
    Dodaj1->setEnabled(false);
    Usun1->setEnabled(false);
    rxdbOsoby->setColor(QApplication::palette().color(QPalette::Button));
}

void TedFTerrminarz::FormShow()
{
    const QString text
        = Mode == 0 ? QStringLiteral("Ustalanie nowego terminu") : QStringLiteral("Zmiana terminu");
    setWindowTitle(text);
    pnlCaption->setText(text);
}

// Needs a kind and a date in the header, and a date and person id on each line. Rows are read with
// valueAt, so the list's cursor is not moved. An empty list passes this check; UpdateButtons keeps
// OK disabled for that case.
bool TedFTerrminarz::IsComplete()
{
    try {
        if (mmtTerminTyp.fieldByName(QStringLiteral("id_termin")).asString().isEmpty()
            || emptyDate(mmtTerminTyp.fieldByName(QStringLiteral("data_termin"))))
            return false;
        for (int row = 0; row < mtPersons.rowCount(); ++row) {
            const QVariant date = mtPersons.valueAt(
                row, mtPersons.fieldByName(QStringLiteral("data_termin")).index());
            const QVariant id
                = mtPersons.valueAt(row, mtPersons.fieldByName(QStringLiteral("id_osoba")).index());
            if (!date.toDate().isValid() || id.isNull())
                return false;
        }
        return true;
    } catch (const std::exception&) {
        ShowInformation(QStringLiteral("Wystąpił błąd w trakcie walidacji terminu. \n\rWymagane "
                                       "jest podanie ident. terminu, osoby oraz daty."));
        return false;
    }
}

void TedFTerrminarz::btnOkClick()
{
    // Takes the focus off an edit field before the values are read, also when OK was triggered
    // without a mouse click.
    btnOk->setFocus();
    if (!IsComplete()) {
        ShowWarning(QStringLiteral("Należy podać datę terminu."));
        return;
    }
    const QString kind = mmtTerminTyp.fieldByName(QStringLiteral("id_termin")).asString();
    const QString opis = mmtTerminTyp.fieldByName(QStringLiteral("opis_termin")).asString();
    mmtTerminTyp.post();
    QList<ReminderLine> lines;
    for (int row = 0; row < mtPersons.rowCount(); ++row) {
        auto value = [&](const char* name) {
            return mtPersons.valueAt(row, mtPersons.fieldByName(QLatin1String(name)).index());
        };
        lines.append(
            {value("id_osoba").toInt(), value("imie").toString(), value("nazwisko").toString(),
                value("pesel").toString(), value("data_termin").toDate()});
    }
    {
        // The inner block restores the controls and the mouse cursor before rows are marked. The
        // refresh brings the written reminders into the destination, where locate() looks for
        // them.
        const db::ControlsDisabled quiet(*destination_);
        const ui::WaitCursor wait;
        WriteReminders(kind, opis, lines);
        destination_->refresh();
    }
    if (destGrid_) {
        // Marking acts on the current row, so each line is located first. One that locate() does
        // not find stays unmarked, without an error.
        for (const ReminderLine& line : lines) {
            if (destination_->locate(QStringLiteral("id_osoba;id_termin"), {line.idOsoba, kind}))
                destGrid_->setCurrentRowMarked(true);
        }
    }
    setModalResult(ui::ModalResult::OK);
}

void TedFTerrminarz::btnAnulujClick()
{
    setModalResult(ui::ModalResult::Cancel);
}

void TedFTerrminarz::bbnAddPersonsClick()
{
    if (!bbnAddPersons->isVisible())
        return;
    // FindPersonMode is a global, set for the picker and put back by the guard on each way out,
    // exceptions included.
    const TFindPersonMode previous = FindPersonMode;
    FindPersonMode = fpmTerminarz;
    const auto restore = qScopeGuard([previous] { FindPersonMode = previous; });
    {
        const ui::FormPtr<TfrmFindPerson> picker = ui::makeForm<TfrmFindPerson>(this);
        picker->TargetPersons = &mtPersons;
        picker->showModal();
        picker->TargetPersons = nullptr;
    }
    UpdateButtons();
}

void TedFTerrminarz::bbnDelPersonClick()
{
    if (!mtPersons.isActive() || mtPersons.isEmpty())
        return;
    // With no marks the current line goes, and the cursor takes the same position or the new last
    // row. Counting from 0, of 5 rows, deleting row 4 gives min(4, 3) = 3; deleting row 2 stays on
    // 2, the line that followed.
    if (rxdbOsoby->markedCount() == 0) {
        const int row = mtPersons.currentRow();
        mtPersons.deleteRecord();
        if (row > 0 && !mtPersons.isEmpty())
            mtPersons.setCurrentRow(std::min(row, mtPersons.rowCount() - 1));
        else if (!mtPersons.isEmpty())
            mtPersons.first();
    } else {
        const bool currentMarked = rxdbOsoby->isCurrentRowMarked();
        const QVariant current = mtPersons.fieldByName(QStringLiteral("id_osoba")).value();
        // The ids are gathered before the first deletion, because deleting during the walk would
        // change the very rows being walked.
        QVariantList ids;
        rxdbOsoby->forEachMarked(
            [&] { ids << mtPersons.fieldByName(QStringLiteral("id_osoba")).value(); });
        rxdbOsoby->clearMarks();
        for (const QVariant& id : ids) {
            if (mtPersons.locate(QStringLiteral("id_osoba"), id))
                mtPersons.deleteRecord();
        }
        // An unmarked current person survives the deletion, so the cursor goes back to him.
        if (!currentMarked)
            mtPersons.locate(QStringLiteral("id_osoba"), current);
    }
    UpdateButtons();
}

// Copies the chosen kind's description into the header, replacing any text typed there. The header
// is put into edit state first if it is not in one.
void TedFTerrminarz::dblTypTermClick()
{
    db::Dataset* list = dblTypTerm->listSource() ? dblTypTerm->listSource()->dataset() : nullptr;
    const QVariant key = dblTypTerm->keyValue();
    if (!list || key.isNull())
        return;
    const QVariant opis
        = list->lookup(QStringLiteral("id_termin"), {key}, QStringLiteral("opis_termin"));
    if (!mmtTerminTyp.isEditing())
        mmtTerminTyp.edit();
    mmtTerminTyp.fieldByName(QStringLiteral("opis_termin")).setValue(opis);
}

void TedFTerrminarz::dblTypTermCloseUp()
{
    RecalcPersons();
}

void TedFTerrminarz::mmtTerminTypedata_terminChange()
{
    RecalcPersons();
}

// Colours only persons who have a reminder of the kind. The previous-date column takes the font
// for the old date, the others the font for the new one. Old 10 May and new 20 May give
// LaterColor; 10 May again or sooner gives EarlierColor.
void TedFTerrminarz::rxdbOsobyGetCellParams(ui::CellParams& p)
{
    if (!p.value(QStringLiteral("Exist")).toBool())
        return;
    const QDate date = p.value(QStringLiteral("data_termin")).toDate();
    const QDate old = p.value(QStringLiteral("data_old_temin")).toDate();
    const bool previousColumn = p.field
        && p.field->name().compare(QLatin1String("data_old_temin"), Qt::CaseInsensitive) == 0;
    const TermFont& font = Fonts.of(previousColumn ? old : date);
    p.font = font.font;
    p.fontColor = font.color;
    p.background = date > old ? LaterColor : EarlierColor;
}
