/*
 * Edits a certificate of employment together with the absence periods it quotes. FormCreate
 * chooses the datasets, then ShowAdd computes a new certificate from the employee's absences and
 * calendar, or ShowEdit loads a stored one. The periods live in a memory dataset in TfrmeSwiadNb,
 * where the field Oper records what is to happen to each line, and TfrmEdNieobecnosc edits one
 * line at a time. Nothing reaches the period table until btnOKClick posts the certificate and
 * calls SaveLines in the same transaction. Closing the editor empties the memory dataset.
 */
#include "hr/documents/edswiadectwo.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/workingmonth.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "hr/cardcontext.h"
#include "hr/findperson.h"
#include "hr/personrecord.h"
#include "platform/db/datasource.h"
#include "platform/db/engine.h"
#include "platform/db/error.h"
#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/numericedit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Besides being a default text, this value tells ShowEdit that choice b) was saved, so changing it
// would make stored certificates open with the wrong choice.
const QString NieDotyczy = QStringLiteral("nie dotyczy");
// ShowAdd shows this text for whatever exception stopped the preparation.
const QString PreparationFailed
    = QStringLiteral("Wystąpiły błędy podczas dodawania nowego świadectwa pracy.");

// For reads where no dataset supplies a session. An unregistered session raises an error here, so
// callers can use the reference without a test.
db::Session& firmSession()
{
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    if (!session)
        throw db::DatabaseError(QStringLiteral("Brak sesji bazy danych YD."));
    return *session;
}

} // namespace

// ---- required fields ----

QString CertificateCheck::text() const
{
    // Unlike MissingFields::text, each item gets its "\r", the last one included.
    QString text = QStringLiteral("Uwaga! Wymagane jest wypełnienie pól:\r\r");
    for (const QString& item : items)
        text += item + QLatin1Char('\r');
    return text;
}

// `terminationChoice` is the index of the radio button, with a negative value for no choice. It is
// passed in because the choice has no field of its own in the certificate.
CertificateCheck GetMissingFields(const db::Dataset& certificate, int terminationChoice)
{
    auto text = [&](const char* name) {
        return certificate.fieldByName(QLatin1String(name)).asString().trimmed();
    };
    auto date = [&](const char* name) {
        return certificate.fieldByName(QLatin1String(name)).asDate().isValid();
    };
    // The positions 0 to 5 match `items` below and the control names in btnOKClick. A change of
    // order has to be made in all three.
    const bool missing[] = {
        certificate.fieldByName(QStringLiteral("PRAC_ID")).asInteger() < 1,
        text("MIEJSCE_WYSTAW").isEmpty(),
        !date("ZATRUDNIONY_OD"),
        !date("ZATRUDNIONY_DO"),
        terminationChoice < 0,
        text("SAD_PRACY1").isEmpty(),
    };
    const QString items[]
        = {QStringLiteral("Imię i Nazwisko pracownika"), QStringLiteral("Miejsce wystawienia"),
            QStringLiteral("Data zatrudnienia"), QStringLiteral("Data zwolnienia"),
            QStringLiteral("Stosunek pracy ustał w wyniku"), QStringLiteral("Siedziba sądu pracy")};
    CertificateCheck check;
    for (int i = 0; i < int(std::size(items)); ++i) {
        if (!missing[i])
            continue;
        // Only the first empty field sets the position, since that is the one to receive the
        // focus.
        if (check.first < 0)
            check.first = i;
        check.items << items[i];
    }
    return check;
}

// ---- the periods' frame ----

TfrmeSwiadNb::TfrmeSwiadNb(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmeSwiadNb"));
    using db::FieldDef;
    using db::FieldType;
    // Oper holds the pending action of a line: "I" to insert, "U" to update, "D" to delete and "N"
    // for a stored line left as it is. Id is -1 for lines that are not in the table yet.
    for (const FieldDef& def : {FieldDef::data(QStringLiteral("Id"), FieldType::Integer),
             FieldDef::data(QStringLiteral("IdSwiad"), FieldType::Integer),
             FieldDef::data(QStringLiteral("IdNieob"), FieldType::Integer),
             FieldDef::data(QStringLiteral("IdSwiadNb"), FieldType::String, 5),
             FieldDef::data(QStringLiteral("TimeIn"), FieldType::Date),
             FieldDef::data(QStringLiteral("TimeOut"), FieldType::Date),
             FieldDef::data(QStringLiteral("TypDnia"), FieldType::Integer),
             FieldDef::data(QStringLiteral("OpisWyjatku"), FieldType::String, 50),
             FieldDef::data(QStringLiteral("Oper"), FieldType::String, 1)})
        mmtNieobecnosci.addField(def);
    // The filter reads the combo box, which the dataset knows nothing about, so each change of the
    // point has to be followed by refilter.
    mmtNieobecnosci.onFilterRecord
        = [this](db::Dataset& d) { return mmtNieobecnosciFilterRecord(d); };
    mmtNieobecnosci.setFiltered(true);
    // The handler is attached before open() below, so the first opening already gives the grid the
    // names of the reasons instead of their codes.
    mmtNieobecnosci.afterOpen = [this](db::Dataset& d) {
        d.fieldByName(QStringLiteral("TypDnia")).onGetText
            = [this](const db::Field& f, bool) { return mmtNieobecnosciTypDniaGetText(f); };
    };
    mmtNieobecnosci.open();
    // The folder is not set here but in fillPoints, just before the first opening.
    tblPunkty.setSession(db::Session::find(QStringLiteral("YD")));
    tblPunkty.setTableName(QStringLiteral("DSwiadNb"));
    tblPunkty.setIndexName(QStringLiteral("idxSO_DSWNB"));
    tblPunkty.setReadOnly(true);
    dsNieobecnosci = new db::DataSource(&mmtNieobecnosci, this);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(ui::label(this, QStringLiteral("Pokaż nieobecności")));
    dblcbTypNieobecnosci = ui::named(new QComboBox(this), "dblcbTypNieobecnosci");
    top->addWidget(dblcbTypNieobecnosci, 1);
    layout->addLayout(top);
    dbgNieobecnosci = ui::named(new ui::DbGrid(this), "dbgNieobecnosci");
    dbgNieobecnosci->setDataSource(dsNieobecnosci);
    dbgNieobecnosci->addColumn(QStringLiteral("TimeIn"), QStringLiteral("Od dnia"), 80);
    dbgNieobecnosci->addColumn(QStringLiteral("TimeOut"), QStringLiteral("Do dnia"), 80);
    dbgNieobecnosci->addColumn(
        QStringLiteral("TypDnia"), QStringLiteral("Przyczyna nieobecności"), 220);
    dbgNieobecnosci->addColumn(QStringLiteral("OpisWyjatku"), QStringLiteral("Opis"), 200);
    dbgNieobecnosci->setReadOnly(true);
    dbgNieobecnosci->setRowSelect(true);
    layout->addWidget(dbgNieobecnosci, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bbnDodaj = ui::named(new ui::Button(QStringLiteral("&Dodaj"), this), "bbnDodaj");
    btnEdycjaNieobecnosci
        = ui::named(new ui::Button(QStringLiteral("&Edycja"), this), "btnEdycjaNieobecnosci");
    btnUsunNieobecnosci
        = ui::named(new ui::Button(QStringLiteral("&Usuń"), this), "btnUsunNieobecnosci");
    for (QWidget* b : {bbnDodaj, btnEdycjaNieobecnosci, btnUsunNieobecnosci})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    ui::on(bbnDodaj, &QPushButton::clicked, this, &TfrmeSwiadNb::bbnDodajClick);
    ui::on(btnEdycjaNieobecnosci, &QPushButton::clicked, this,
        &TfrmeSwiadNb::btnEdycjaNieobecnosciClick);
    ui::on(
        btnUsunNieobecnosci, &QPushButton::clicked, this, &TfrmeSwiadNb::btnUsunNieobecnosciClick);
    // The signal `activated` comes from the user's choice only. Code that sets the index itself,
    // as SelectPoint does, has to call refilter on its own.
    ui::connectGuarded(dblcbTypNieobecnosci, &QComboBox::activated, this,
        [this](int) { dblcbTypNieobecnosciCloseUp(); });
    // A double click bypasses the button, so it asks for the button's state, which refilter turns
    // off when no line is shown.
    dbgNieobecnosci->onDblClick = [this] {
        if (btnEdycjaNieobecnosci->isEnabled())
            btnEdycjaNieobecnosciClick();
    };
}

void TfrmeSwiadNb::fillPoints()
{
    // The list is read once and kept. An empty dictionary leaves the count at 0 and is read again
    // at the next call.
    if (dblcbTypNieobecnosci->count() > 0)
        return;
    tblPunkty.close();
    tblPunkty.setFolder(DictionaryDbPath);
    tblPunkty.open();
    // Each entry shows the description and carries the Id as its data, which findData and
    // currentPoint work with.
    for (tblPunkty.first(); !tblPunkty.eof(); tblPunkty.next())
        dblcbTypNieobecnosci->addItem(tblPunkty.fieldByName(QStringLiteral("Opis")).asString(),
            tblPunkty.fieldByName(QStringLiteral("Id")).asString());
    tblPunkty.close();
    // These names serve the grid's reason column, so a line shown before the first fillPoints
    // would have no reason text.
    reasonNames_ = ReadAbsenceReasonNames(firmSession(), DictionaryDbPath);
}

QString TfrmeSwiadNb::currentPoint() const
{
    // Without a selected entry the data is empty and the result is "0", the value the filter takes
    // as all points.
    const QString point = dblcbTypNieobecnosci->currentData().toString();
    return point.isEmpty() ? QStringLiteral("0") : point;
}

void TfrmeSwiadNb::refilter()
{
    // Switching the filter can move the current row, so the place is remembered. An empty dataset
    // has no row to mark.
    const db::Bookmark here
        = mmtNieobecnosci.isEmpty() ? db::Bookmark() : mmtNieobecnosci.bookmark();
    // Turning the filter off and on makes the dataset judge its rows again with the point now
    // selected and the present Oper values.
    mmtNieobecnosci.setFiltered(false);
    mmtNieobecnosci.setFiltered(true);
    if (here.isValid() && mmtNieobecnosci.bookmarkValid(here))
        mmtNieobecnosci.gotoBookmark(here);
    // Judged after filtering, so the buttons are off when lines exist but none of them belongs to
    // the chosen point.
    const bool rows = !mmtNieobecnosci.isEmpty();
    btnEdycjaNieobecnosci->setEnabled(rows);
    btnUsunNieobecnosci->setEnabled(rows);
}

void TfrmeSwiadNb::ResetPointFilter()
{
    fillPoints();
    // If the dictionary has no "0", findData gives -1 and nothing is selected. currentPoint still
    // answers "0" then, and all undeleted lines show.
    dblcbTypNieobecnosci->setCurrentIndex(dblcbTypNieobecnosci->findData(QStringLiteral("0")));
    refilter();
}

void TfrmeSwiadNb::SelectPoint(const QString& pointId)
{
    fillPoints();
    // A point the dictionary does not know also leaves the box without a selection, so all
    // undeleted lines are shown and not an empty grid.
    dblcbTypNieobecnosci->setCurrentIndex(dblcbTypNieobecnosci->findData(pointId));
    refilter();
}

void TfrmeSwiadNb::dblcbTypNieobecnosciCloseUp()
{
    refilter();
}

bool TfrmeSwiadNb::mmtNieobecnosciFilterRecord(db::Dataset& DataSet)
{
    // Lines marked for deletion are hidden at every point, but stay in the dataset for SaveLines.
    if (DataSet.fieldByName(QStringLiteral("Oper")).asString() == QLatin1String("D"))
        return false;
    const QString point = currentPoint();
    // With "5.2" selected, only lines whose IdSwiadNb is exactly "5.2" pass. "0" lets each
    // remaining line through.
    return point == QLatin1String("0")
        || DataSet.fieldByName(QStringLiteral("IdSwiadNb")).asString() == point;
}

QString TfrmeSwiadNb::mmtNieobecnosciTypDniaGetText(const db::Field& field)
{
    // A null code, or one without a known name, gives an empty text.
    return field.isNull() ? QString() : reasonNames_.value(field.asInteger());
}

void TfrmeSwiadNb::LoadFromAbsences(const QList<CertificateAbsence>& absences,
    const QHash<int, QString>& points, const QSet<int>& skip)
{
    // Besides showing all points, this loads the names of the reasons. Lines already present are
    // kept, so the callers clear the frame first when they want a fresh list.
    ResetPointFilter();
    const db::ControlsDisabled quiet(mmtNieobecnosci);
    for (const CertificateAbsence& absence : absences) {
        const auto point = points.constFind(absence.category);
        // An absence is left out when its category belongs to no point of the certificate, or when
        // its id is in `skip` because a stored line already quotes it.
        if (point == points.constEnd() || skip.contains(absence.id))
            continue;
        mmtNieobecnosci.append();
        // The new line keeps the id of its absence in IdNieob. That link is how SavedAbsences
        // later recognises the absence as quoted.
        auto set = [&](const char* name, const QVariant& value) {
            mmtNieobecnosci.fieldByName(QLatin1String(name)).setValue(value);
        };
        set("Id", -1);
        set("IdNieob", absence.id);
        set("IdSwiadNb", *point);
        set("TimeIn", absence.timeIn.date());
        set("TimeOut", absence.timeOut.date());
        set("TypDnia", absence.category);
        set("OpisWyjatku", absence.opis);
        set("Oper", QStringLiteral("I"));
        mmtNieobecnosci.post();
    }
    mmtNieobecnosci.first();
    // The grid's buttons follow the rows now present, so this is needed even though the point has
    // not changed.
    refilter();
}

void TfrmeSwiadNb::LoadLines(db::Session& session, const QString& firmFolder, int certificateId)
{
    ResetPointFilter();
    // The lines are copied into the memory dataset, so edits there leave the table alone until
    // SaveLines.
    db::QueryDataset lines;
    lines.setSession(&session);
    lines.setFolder(firmFolder);
    lines.setSql(QStringList{QStringLiteral("SELECT * FROM \"FSwiadNb\" WHERE IdSwiad = :id"),
        QStringLiteral("ORDER BY IdSwiadNb, TimeIn, TimeOut")});
    lines.paramByName(QStringLiteral("id")).value = certificateId;
    lines.open();
    const db::ControlsDisabled quiet(mmtNieobecnosci);
    for (lines.first(); !lines.eof(); lines.next()) {
        mmtNieobecnosci.append();
        // These names must exist in both the table and the memory dataset, since the values are
        // carried over by name.
        for (const char* name : {"Id", "IdSwiad", "IdNieob", "IdSwiadNb", "TimeIn", "TimeOut",
                 "TypDnia", "OpisWyjatku"})
            mmtNieobecnosci.fieldByName(QLatin1String(name))
                .setValue(lines.fieldByName(QLatin1String(name)).value());
        // SaveLines passes over "N", so a line nobody touches causes no statement.
        mmtNieobecnosci.fieldByName(QStringLiteral("Oper")).setAsString(QStringLiteral("N"));
        mmtNieobecnosci.post();
    }
    mmtNieobecnosci.first();
    refilter();
}

QSet<int> TfrmeSwiadNb::SavedAbsences()
{
    QSet<int> ids;
    // With the filter on, lines of other points or marked for deletion would not be visited, and
    // their absences would be offered again.
    mmtNieobecnosci.setFiltered(false);
    // Lines marked "I" are not stored yet and do not count. A stored line made by hand gives -1,
    // as it has no absence behind it.
    for (mmtNieobecnosci.first(); !mmtNieobecnosci.eof(); mmtNieobecnosci.next())
        if (mmtNieobecnosci.fieldByName(QStringLiteral("Oper")).asString() != QLatin1String("I"))
            ids.insert(mmtNieobecnosci.fieldByName(QStringLiteral("IdNieob")).asInteger());
    mmtNieobecnosci.setFiltered(true);
    return ids;
}

void TfrmeSwiadNb::SaveLines(db::Session& session, const QString& firmFolder, int certificateId)
{
    // A line still in edit is posted first, as the loop below moves through the rows.
    if (mmtNieobecnosci.isEditing())
        mmtNieobecnosci.post();
    // Deleted lines are hidden by the filter and would never reach their DELETE. The guard turns
    // the filter on again even when a statement throws.
    mmtNieobecnosci.setFiltered(false);
    const auto refilterAfter = qScopeGuard([this] { mmtNieobecnosci.setFiltered(true); });
    auto value = [this](const char* name) {
        return mmtNieobecnosci.fieldByName(QLatin1String(name)).value();
    };
    // The marks are not reset, so a second run over the same lines would insert the new ones
    // twice. btnOKClick closes the editor after a save and also after a failure that follows the
    // post.
    for (mmtNieobecnosci.first(); !mmtNieobecnosci.eof(); mmtNieobecnosci.next()) {
        const QString oper = value("Oper").toString();
        // The certificate's id comes from the parameter, because a new line has no IdSwiad and the
        // id of a new certificate is known only after its post.
        if (oper == QLatin1String("I")) {
            session.execSql(
                QStringLiteral("INSERT INTO \"FSwiadNb\" (IdSwiad, IdNieob, IdSwiadNb, TimeIn, "
                               "TimeOut, TypDnia, OpisWyjatku) VALUES (:swiad, :nieob, :punkt, "
                               ":od, :do, :typ, :opis)"),
                {{QStringLiteral("swiad"), certificateId},
                    {QStringLiteral("nieob"), value("IdNieob")},
                    {QStringLiteral("punkt"), value("IdSwiadNb")},
                    {QStringLiteral("od"), value("TimeIn")},
                    {QStringLiteral("do"), value("TimeOut")},
                    {QStringLiteral("typ"), value("TypDnia")},
                    {QStringLiteral("opis"), value("OpisWyjatku")}},
                firmFolder);
        } else if (oper == QLatin1String("U")) {
            // Only the fields the period editor binds are written. The source absence and the
            // reason code of a stored line stay as they were.
            session.execSql(
                QStringLiteral("UPDATE \"FSwiadNb\" SET IdSwiadNb = :punkt, TimeIn = :od, "
                               "TimeOut = :do, OpisWyjatku = :opis WHERE Id = :id"),
                {{QStringLiteral("punkt"), value("IdSwiadNb")},
                    {QStringLiteral("od"), value("TimeIn")},
                    {QStringLiteral("do"), value("TimeOut")},
                    {QStringLiteral("opis"), value("OpisWyjatku")},
                    {QStringLiteral("id"), value("Id")}},
                firmFolder);
        } else if (oper == QLatin1String("D")) {
            // A line added and removed before saving also ends up here with its Id of -1, which
            // matches no row as long as stored ids are positive.
            session.execSql(QStringLiteral("DELETE FROM \"FSwiadNb\" WHERE Id = :id"),
                {{QStringLiteral("id"), value("Id")}}, firmFolder);
        }
    }
}

void TfrmeSwiadNb::Clear()
{
    mmtNieobecnosci.emptyTable();
}

void TfrmeSwiadNb::bbnDodajClick()
{
    // Read before the append, and used again after the dialog to restore the selection.
    const QString point = currentPoint();
    mmtNieobecnosci.append();
    mmtNieobecnosci.fieldByName(QStringLiteral("Id")).setAsInteger(-1);
    // A period entered by hand has neither a source absence nor a reason code, so both get -1.
    mmtNieobecnosci.fieldByName(QStringLiteral("IdNieob")).setAsInteger(-1);
    mmtNieobecnosci.fieldByName(QStringLiteral("TypDnia")).setAsInteger(-1);
    mmtNieobecnosci.fieldByName(QStringLiteral("Oper")).setAsString(QStringLiteral("I"));
    // The selected point is proposed for the new line. With all points shown the field stays null,
    // and the period editor then insists on a choice.
    if (point != QLatin1String("0"))
        mmtNieobecnosci.fieldByName(QStringLiteral("IdSwiadNb")).setAsString(point);
    // The row is already in insert, so ShowAdd takes it over and does not append another. If the
    // user cancels, the period editor drops it.
    ui::makeForm<TfrmEdNieobecnosc>(window())->ShowAdd(mmtNieobecnosci);
    // The selection stays with the point shown before. A period entered under "5.2" but given
    // another point is kept, though hidden until that point or all points are shown.
    SelectPoint(point);
}

void TfrmeSwiadNb::btnEdycjaNieobecnosciClick()
{
    if (mmtNieobecnosci.isEmpty())
        return;
    // The result is not looked at, because a cancelled edit has already been undone in the dataset
    // and filtering again does no harm.
    ui::makeForm<TfrmEdNieobecnosc>(window())->ShowEdit(mmtNieobecnosci);
    refilter();
}

void TfrmeSwiadNb::btnUsunNieobecnosciClick()
{
    if (mmtNieobecnosci.isEmpty())
        return;
    mmtNieobecnosci.edit();
    // The line is only marked, since SaveLines needs its Id for the DELETE. A cancelled
    // certificate therefore keeps its stored lines.
    mmtNieobecnosci.fieldByName(QStringLiteral("Oper")).setAsString(QStringLiteral("D"));
    mmtNieobecnosci.post();
    refilter();
}

// ---- the period editor ----

TfrmEdNieobecnosc::TfrmEdNieobecnosc(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmEdNieobecnosc"));
    setWindowTitle(QStringLiteral("Edycja nieobecnosci"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::OwnerCenter);
    dsLinia = new db::DataSource(nullptr, this);
    tblPunkty.setSession(db::Session::find(QStringLiteral("YD")));
    tblPunkty.setTableName(QStringLiteral("DSwiadNb"));
    tblPunkty.setIndexName(QStringLiteral("idxSO_DSWNB"));
    tblPunkty.setReadOnly(true);
    // The entry "0" serves the frame as the choice of all points and cannot be given to a single
    // period. Id is text, so the comparison is one of strings.
    tblPunkty.setFilter(QStringLiteral("Id > '0'"));
    tblPunkty.setFiltered(true);
    dsPunkty = new db::DataSource(&tblPunkty, this);

    auto* grid = new QGridLayout;
    auto bind = [this](auto* control, const char* name, const char* field) {
        control->setObjectName(QLatin1String(name));
        control->setDataSource(dsLinia);
        control->setDataField(QLatin1String(field));
        return control;
    };
    deTimeIn = bind(new ui::DbDateEdit(this), "deTimeIn", "TimeIn");
    deTimeOut = bind(new ui::DbDateEdit(this), "deTimeOut", "TimeOut");
    dblcbIdSwiadNb = bind(new ui::DbLookupComboBox(this), "dblcbIdSwiadNb", "IdSwiadNb");
    // The list comes from the dictionary and the value from the line: Id is stored in IdSwiadNb
    // while Opis is shown.
    dblcbIdSwiadNb->setListSource(dsPunkty);
    dblcbIdSwiadNb->setKeyField(QStringLiteral("Id"));
    dblcbIdSwiadNb->setListField(QStringLiteral("Opis"));
    edOpisWyjatku = bind(new ui::DbEdit(this), "edOpisWyjatku", "OpisWyjatku");
    const std::pair<QString, QWidget*> rows[]
        = {{QStringLiteral("Od dnia :"), deTimeIn}, {QStringLiteral("Do dnia :"), deTimeOut},
            {QStringLiteral("Typ nieobecności :"), dblcbIdSwiadNb},
            {QStringLiteral("Opis :"), edOpisWyjatku}};
    for (const auto& [caption, control] : rows) {
        const int r = grid->rowCount();
        grid->addWidget(ui::label(this, caption), r, 0);
        grid->addWidget(control, r, 1);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::okCancelRow(*this, btnOK, btnAnuluj));
    // The buttons leave the dialog open by themselves, so that btnOKClick can refuse a line and
    // let the user go on.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEdNieobecnosc::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEdNieobecnosc::btnAnulujClick);
    onClose = [this](ui::CloseAction&) {
        // Closing by the window frame leaves the line in edit, and it is undone here. After OK the
        // line is posted and there is nothing to cancel.
        if (lines_ && lines_->isEditing())
            lines_->cancel();
        tblPunkty.close();
    };
}

ui::ModalResult TfrmEdNieobecnosc::ShowAdd(db::MemoryDataset& lines)
{
    // The frame calls with a row it has already filled with defaults. Appending again would lose
    // that row's place as the one being edited.
    if (!lines.isEditing())
        lines.append();
    return ShowFor(lines);
}

ui::ModalResult TfrmEdNieobecnosc::ShowEdit(db::MemoryDataset& lines)
{
    lines.edit();
    return ShowFor(lines);
}

ui::ModalResult TfrmEdNieobecnosc::ShowFor(db::MemoryDataset& lines)
{
    // The pointer is kept for the buttons and the close handler, so the dataset must outlive the
    // dialog.
    lines_ = &lines;
    dsLinia->setDataset(&lines);
    // The folder is set while the table is closed, and the lookup list is reloaded once the table
    // is open so that it offers the points of the current dictionary.
    tblPunkty.close();
    tblPunkty.setFolder(DictionaryDbPath);
    tblPunkty.open();
    dblcbIdSwiadNb->reloadList();
    return showModal();
}

void TfrmEdNieobecnosc::btnOKClick()
{
    // A value that a date or text control writes on losing the focus reaches the line before the
    // checks.
    btnOK->setFocus();
    db::MemoryDataset& line = *lines_;
    auto field
        = [&](const char* name) -> db::Field& { return line.fieldByName(QLatin1String(name)); };
    if (field("TimeIn").isNull() || field("TimeOut").isNull() || field("IdSwiadNb").isNull()) {
        ShowError(QStringLiteral("Pola 'Od dnia, Do dnia, Typ nieobecności' są wymagane."));
        return;
    }
    // Equal dates pass, as a period may last a single day.
    if (field("TimeOut").asDate() < field("TimeIn").asDate()) {
        ShowError(QStringLiteral("Data nieobecności od dnia jest większa od daty do dnia."));
        return;
    }
    if (line.isEditing()) {
        // A new line must stay "I". Marked "U", it would be updated by its Id of -1 and never
        // inserted. A stored line goes from "N" to "U".
        if (field("Oper").asString() != QLatin1String("I"))
            field("Oper").setAsString(QStringLiteral("U"));
        line.post();
    }
    setModalResult(ui::ModalResult::Yes);
}

void TfrmEdNieobecnosc::btnAnulujClick()
{
    if (lines_ && lines_->isEditing())
        lines_->cancel();
    setModalResult(ui::ModalResult::Cancel);
}

// ---- the certificate editor ----

TfrmEditSwiadectwo2003::TfrmEditSwiadectwo2003(QWidget* owner, db::Dataset* cardRecord)
    : ui::Form(owner)
    , cardRecord_(cardRecord)
{
    setObjectName(QStringLiteral("frmEditSwiadectwo2003"));
    setWindowTitle(QStringLiteral("Edycja świadectwa pracy"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::OwnerCenter);
    setKeyPreview(true);
    dsSwiadectwo = new db::DataSource(nullptr, this);
    // The controls are bound to dsSwiadectwo while they are built, so the source has to exist
    // first. It gets its dataset later, in FormCreate.
    build();
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        // F4 would drop the lists of the date edits and combo boxes.
        if (key == Qt::Key_F4)
            key = 252;
        HandleFormKeyDown(*this, key, shift, LastFocusedControl);
    };
    onClose = [this](ui::CloseAction&) {
        // The frame's lines go whichever way the editor closes, after the save has already read
        // them.
        frmeSwiadNb->Clear();
        // After a successful save the record is no longer in edit, so this touches only a
        // certificate left open, for instance by closing the window frame.
        if (CertificateData && CertificateData->isEditing())
            cancelCertificate();
    };
}

QWidget* TfrmEditSwiadectwo2003::addPage(const char* name, const QString& caption)
{
    auto* page = ui::named(new QWidget(pcEdycja), name);
    pcEdycja->addTab(page, caption);
    // btnOKClick goes through this list to find the page that holds a field.
    pages << page;
    return page;
}

void TfrmEditSwiadectwo2003::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    lblNazwisko = ui::named(new QLabel(this), "lblNazwisko");
    QFont bold = lblNazwisko->font();
    bold.setBold(true);
    lblNazwisko->setFont(bold);
    header->addWidget(lblNazwisko, 1);
    btnWybierz = ui::named(new ui::Button(QStringLiteral("&Wybierz"), this), "btnWybierz");
    header->addWidget(btnWybierz);
    layout->addLayout(header);
    pcEdycja = ui::named(new QTabWidget(this), "pcEdycja");
    layout->addWidget(pcEdycja, 1);

    // These two name the place where the helpers below put their controls. startPage moves them
    // on, and the calls up to endPage fill that page, so the order of the calls is the order on
    // the screen.
    QGridLayout* grid = nullptr;
    QWidget* page = nullptr;
    auto startPage = [&](const char* name, const QString& caption) {
        page = addPage(name, caption);
        grid = new QGridLayout(page);
        grid->setColumnStretch(1, 1);
    };
    auto endPage = [&] { grid->setRowStretch(grid->rowCount(), 1); };
    auto edit = [&](const char* fieldName, const QString& caption) {
        auto* e = new ui::DbEdit(page);
        e->setObjectName(QStringLiteral("ed") + QLatin1String(fieldName));
        e->setDataSource(dsSwiadectwo);
        e->setDataField(QLatin1String(fieldName));
        const int r = grid->rowCount();
        if (!caption.isEmpty())
            grid->addWidget(ui::label(page, caption), r, 0);
        grid->addWidget(e, r, 1);
        // The key is the field name exactly as written, letter case included, as in "URlOP_WYP".
        // Lookups have to use the same spelling.
        Controls.insert(QLatin1String(fieldName), e);
        return e;
    };
    // Unlike `edit`, this leaves the placing to the caller, because the two employment dates share
    // one row.
    auto date = [&](const char* fieldName) {
        auto* e = new ui::DbDateEdit(page);
        e->setObjectName(QStringLiteral("de") + QLatin1String(fieldName));
        e->setDataSource(dsSwiadectwo);
        e->setDataField(QLatin1String(fieldName));
        Controls.insert(QLatin1String(fieldName), e);
        return e;
    };
    // The tag carries the number of the point to show, which PointOfTag takes apart. The button is
    // also collected so that FormShow can set its visibility.
    auto pokaz = [&](int tag, const QString& hint) {
        auto* b = new QPushButton(QStringLiteral("Pokaż"), page);
        b->setObjectName(QStringLiteral("bbtnPokaz%1").arg(tag));
        b->setProperty("Tag", tag);
        b->setToolTip(hint);
        ui::connectGuarded(
            b, &QPushButton::clicked, this, [this, b] { bbtnSluzbaWojskowaClick(b); });
        btnsPokaz << b;
        grid->addWidget(b, grid->rowCount(), 1, Qt::AlignLeft);
        return b;
    };

    startPage("tsInfPodst", QStringLiteral("1. Informacje podstawowe"));
    {
        auto* od = date("ZATRUDNIONY_OD");
        auto* doDate = date("ZATRUDNIONY_DO");
        auto* line = new QHBoxLayout;
        line->addWidget(od);
        line->addWidget(ui::label(page, QStringLiteral("do")));
        line->addWidget(doDate);
        line->addStretch();
        const int r = grid->rowCount();
        grid->addWidget(ui::label(page, QStringLiteral("Okres zatrudnienia :")), r, 0);
        grid->addLayout(line, r, 1);
    }
    edit("SAD_PRACY1", QStringLiteral("Sąd Rejonowy / Sąd Pracy w :"));
    edit("SAD_PRACY2", QString());
    edit("WYM_CZAS_PRACY", QStringLiteral("W wymiarze :"));
    edit("MIEJSCE_WYSTAW", QStringLiteral("Miejsce wystawienia :"));
    {
        auto* d = date("DATA_WYSTAW");
        const int r = grid->rowCount();
        grid->addWidget(ui::label(page, QStringLiteral("Data wystawienia :")), r, 0);
        grid->addWidget(d, r, 1, Qt::AlignLeft);
        PageFocus.insert(page, d);
    }
    endPage();

    startPage("tsZatrTymcz", QStringLiteral("2. Zatrudnienie tymczasowe"));
    edit("STANOWISKO_TYMCZASOWE_1", QStringLiteral("Pracodawcy i okresy :"));
    for (const char* f :
        {"STANOWISKO_TYMCZASOWE_2", "STANOWISKO_TYMCZASOWE_3", "STANOWISKO_TYMCZASOWE_4"})
        edit(f, QString());
    // A null entry makes pcEdycjaChange leave the focus where it is.
    PageFocus.insert(page, nullptr);
    endPage();

    startPage("tsStanowiska", QStringLiteral("3. Zajmowane stanowiska"));
    PageFocus.insert(page, edit("STANOWISKO1", QString()));
    for (const char* f : {"STANOWISKO2", "STANOWISKO3", "STANOWISKO4"})
        edit(f, QString());
    endPage();

    startPage("tsRozwiazanie", QStringLiteral("4. Rozwiązanie zatrudnienia"));
    rgStosunekPracyUstal
        = new ui::RadioGroup(QStringLiteral(" 4. Stosunek pracy ustał w wyniku : "),
            {QStringLiteral("&a) rozwiązania"), QStringLiteral("&b) wygaśnięcia")}, 2, page);
    rgStosunekPracyUstal->setObjectName(QStringLiteral("rgStosunekPracyUstal"));
    rgStosunekPracyUstal->setItemIndex(0);
    grid->addWidget(rgStosunekPracyUstal, 0, 0, 1, 2);
    PageFocus.insert(page, rgStosunekPracyUstal);
    Controls.insert(QStringLiteral("rgStosunekPracyUstal"), rgStosunekPracyUstal);
    // The a) pair and the b) pair share their places; the choice shows one.
    {
        // page and grid are lent to an inner holder so that `edit` puts the pair's two fields
        // there. showPairs hides a whole pair through the fields' parent widget, so both fields of
        // a pair must stay in one holder.
        QWidget* const tab = page;
        QGridLayout* const tabGrid = grid;
        for (const auto& [mode, basis] : {std::pair{"STOSUNEK_ROZWIAZANY", "STOSUNEK_ROZ_PODS"},
                 std::pair{"WYGAS_STOSUNKU_PRAC1", "WYGAS_STOSUNKU_PRAC2"}}) {
            page = new QWidget(tab);
            grid = new QGridLayout(page);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setColumnStretch(1, 1);
            edit(mode, QStringLiteral("Tryb :"));
            edit(basis, QStringLiteral("Podstawa prawna :"));
            // Both holders take the same cells, row 1 across two columns, which works because only
            // one of them is visible at a time.
            tabGrid->addWidget(page, 1, 0, 1, 2);
        }
        // Without putting these back, endPage would stretch the last holder's grid and not the
        // page's own.
        page = tab;
        grid = tabGrid;
    }
    for (int i = 0; i < 2; ++i)
        ui::connectGuarded(rgStosunekPracyUstal->button(i), &QRadioButton::clicked, this,
            [this] { rgStosunekPracyUstalClick(); });
    endPage();

    startPage("tsSkrocony", QStringLiteral("5. Skrócony okres wypowiedzenia"));
    PageFocus.insert(page, edit("OKRES_SKROC", QString()));
    endPage();

    startPage("tsPrzebieg12", QStringLiteral("6. Przebieg zatrudnienia (1-2)"));
    PageFocus.insert(page, edit("URlOP_WYP", QStringLiteral("6.1 :")));
    edit("URlOP_WYP_167", QStringLiteral("art. 167 :"));
    edit("URLOP_BEZPL_PODST", QStringLiteral("6.2 :"));
    pokaz(252, QStringLiteral("Pokarz urlopy bezpłatne"));
    endPage();

    startPage("tsPrzebieg35", QStringLiteral("6. Przebieg zatrudnienia (3-5)"));
    PageFocus.insert(page, edit("URLOP_OJCOWSKI_WYMIAR", QStringLiteral("6.3 :")));
    edit("URLOP_OJCOWSKI_CZESCI", QString());
    pokaz(253, QStringLiteral("Pokaż urlopy ojcowskie"));
    edit("URLOP_RODZICIELSKI_WYMIAR", QStringLiteral("6.4 :"));
    edit("URLOP_RODZICIELSKI_CZESCI", QString());
    edit("RODZICIELSKI_ART182_PAR3", QStringLiteral("art. 182 § 3 :"));
    edit("RODZICIELSKI_PODSTAWA", QString());
    pokaz(254, QString());
    edit("URLOP_WYCHOWAWCZY_PODST", QStringLiteral("6.5 :"));
    edit("URLOP_WYCHOWAWCZY_WYMIAR", QString());
    edit("URLOP_WYCHOWAWCZY_CZESCI", QString());
    pokaz(255, QStringLiteral("Pokaż urlopy wychowawcze"));
    endPage();

    startPage("tsPrzebieg610", QStringLiteral("6. Przebieg zatrudnienia (6-10)"));
    PageFocus.insert(page, edit("OCHRONA_STOSUNKU_PRACY", QStringLiteral("6.6 :")));
    edit("ZWOlNIENIA_188KP", QStringLiteral("6.7 :"));
    edit("DNI_CHOROB_PLATNE_92KP", QStringLiteral("6.8 :"));
    edit("DNI_WYNAGRODZENIA_92_1", QStringLiteral("6.9 :"));
    edit("DNI_WYNAGRODZENIA_92_2", QString());
    edit("DNI_WYNAGRODZENIA_92_3", QString());
    pokaz(2510, QStringLiteral("Pokaż służbę wojskową"));
    endPage();

    startPage("tsPrzebieg1113", QStringLiteral("6. Przebieg zatrudnienia (11-13)"));
    // The button is the first control on this page, so it is the one to receive the focus.
    PageFocus.insert(page, pokaz(2511, QStringLiteral("Pokarz pracę w szczeg. warunkach")));
    edit("DODAT_WYKORZ_1", QStringLiteral("6.12 :"));
    edit("DODAT_WYKORZ_2", QString());
    pokaz(2513, QStringLiteral("Pokarz okresy nieskładkowe"));
    endPage();

    startPage("tsZajecie", QStringLiteral("7./8. Zajęcie wynagrodzenia"));
    PageFocus.insert(page, edit("OZN_KOMORNIKA1", QStringLiteral("7 :")));
    edit("OZN_KOMORNIKA2", QString());
    {
        auto* kwota = new ui::DbNumericEdit(page);
        kwota->setObjectName(QStringLiteral("edPOTR_KWOTA"));
        kwota->setDataSource(dsSwiadectwo);
        kwota->setDataField(QStringLiteral("POTR_KWOTA"));
        const int r = grid->rowCount();
        grid->addWidget(kwota, r, 1, Qt::AlignLeft);
    }
    edit("INF_UZUP_1", QStringLiteral("8 :"));
    for (const char* f : {"INF_UZUP_2", "INF_UZUP_3", "INF_UZUP_4"})
        edit(f, QString());
    endPage();

    // Made without startPage, since the frame fills the page through a box layout. The page is
    // still entered in the list of pages by addPage.
    tsNieobecnosci = addPage("tsNieobecnosci", QStringLiteral("Nieobecności"));
    auto* absences = new QVBoxLayout(tsNieobecnosci);
    frmeSwiadNb = new TfrmeSwiadNb(tsNieobecnosci);
    absences->addWidget(frmeSwiadNb, 1);
    PageFocus.insert(tsNieobecnosci, nullptr);

    auto* buttons = ui::okCancelRow(*this, btnOK, btnAnuluj);
    bbtnReturn = ui::named(new ui::Button(QStringLiteral("Wróć"), this), "bbtnReturn");
    // The button makes sense only after a jump from one of the "Pokaż" buttons, which shows it.
    bbtnReturn->hide();
    btnDalej = ui::named(new ui::Button(QStringLiteral("Dalej"), this), "btnDalej");
    buttons->insertWidget(0, bbtnReturn);
    buttons->insertWidget(1, btnDalej);
    layout->addLayout(buttons);
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditSwiadectwo2003::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditSwiadectwo2003::btnAnulujClick);
    ui::on(btnDalej, &QPushButton::clicked, this, &TfrmEditSwiadectwo2003::btnDalejClick);
    ui::on(btnWybierz, &QPushButton::clicked, this, &TfrmEditSwiadectwo2003::btnEditClick);
    ui::on(bbtnReturn, &QPushButton::clicked, this, &TfrmEditSwiadectwo2003::bbtnReturnClick);
    // Connected last, because adding the first tab already changes the current page, and
    // pcEdycjaChange uses the frame and bbtnReturn built above.
    ui::connectGuarded(
        pcEdycja, &QTabWidget::currentChanged, this, [this](int) { pcEdycjaChange(); });
    resize(720, 480);
}

bool TfrmEditSwiadectwo2003::fromRegister() const
{
    return BrowseKind != bkPerson;
}

void TfrmEditSwiadectwo2003::FormCreate()
{
    db::Dataset* certificate = nullptr;
    if (fromRegister()) {
        // Slot 3 of the matrix has two meanings. Opened from the register it holds the employees,
        // and opened from the card it holds the certificates. Slot 0 is the contracts in both
        // cases.
        certificate = DmPrcGetEditSrc();
        DmPrcGetDataSetMatrix();
        EmployeeData = DataSetMatrix[3];
    } else {
        if (!cardRecord_)
            RaiseError(QStringLiteral("Próba odwołanania do okna edycji danych pracownika. Okno "
                                      "nie zostało utworzone."));
        certificate = DataSetMatrix[3];
        EmployeeData = cardRecord_;
    }
    ContractData = DataSetMatrix[0];
    // A dataset of another kind turns into null here and is refused together with an absent one.
    CertificateData = dynamic_cast<db::QueryDataset*>(certificate);
    if (!CertificateData || !EmployeeData || !ContractData)
        throw db::DatabaseError(QStringLiteral("Brak zbioru świadectw pracy."));
    for (db::Dataset* dataSet :
        {static_cast<db::Dataset*>(CertificateData), EmployeeData, ContractData})
        if (!dataSet->isActive())
            dataSet->open();
    dsSwiadectwo->setDataset(CertificateData);
}

void TfrmEditSwiadectwo2003::setField(const char* name, const QVariant& value)
{
    CertificateData->fieldByName(QLatin1String(name)).setValue(value);
}

QString TfrmEditSwiadectwo2003::field(const char* name) const
{
    return CertificateData->fieldByName(QLatin1String(name)).asString();
}

// The first digit less one tells how many of the following digits stand before the dot. For 252
// that is 1 of "52", giving "5.2", and for 2510 it is 1 of "510", giving "5.10".
QString TfrmEditSwiadectwo2003::PointOfTag(int tag)
{
    const QString digits = QString::number(tag);
    const int before = digits.left(1).toInt() - 1;
    const QString rest = digits.mid(1);
    return rest.left(before) + QLatin1Char('.') + rest.mid(before);
}

void TfrmEditSwiadectwo2003::cancelCertificate()
{
    // The row is cancelled by the same route that opened it, the data module's procedures for the
    // register and the dataset itself for the card.
    if (fromRegister())
        DmPrcCancel();
    else
        CertificateData->cancel();
}

ui::ModalResult TfrmEditSwiadectwo2003::ShowAdd()
{
    // Everything up to the dialog is covered, so that a failure in any step does not leave a
    // half-filled new row behind.
    try {
        if (fromRegister())
            DmPrcAppend();
        else
            CertificateData->append();
        const FirmOptions& options = CurrentFirmOptions;
        // The defaults come first, so that prepareNew can replace them with computed values, as it
        // does with DNI_CHOROB_PLATNE_92KP.
        setField("MIEJSCE_WYSTAW", options.edtUmowyMiejsce);
        setField("SAD_PRACY1", options.edtUmowySadPracy);
        setField("DATA_WYSTAW", TodayInWorkingMonth());
        setField("DNI_CHOROB_PLATNE_92KP", QStringLiteral("nie"));
        setField("ZWOlNIENIA_188KP", QStringLiteral("0 dni"));
        setField("OKRES_SKROC", NieDotyczy);
        setField("PRACA_SZCZEG_1", NieDotyczy);
        setField("DODAT_WYKORZ_1", QStringLiteral("0 dni"));
        setField("NIESKLADKOWE_1", QStringLiteral("nie"));
        setField("OZN_KOMORNIKA1", QStringLiteral("wolne od zajęć"));
        setField("OCHRONA_STOSUNKU_PRACY", NieDotyczy);
        setField("DNI_WYNAGRODZENIA_92_1", NieDotyczy);
        setField("WYGAS_STOSUNKU_PRAC1", NieDotyczy);
        // A PersonId of 0 means the opener named no employee, so the contract picker asks for one.
        // Otherwise the employee is fixed and the button to change it goes away.
        if (PersonId == 0) {
            const std::optional<TfrmFindPerson::ChosenContract> chosen
                = TfrmFindPerson::ChooseContract(fpmSwiadectwoPracy, 0, false);
            if (!chosen) {
                // Leaving the picker drops the new row and returns before the dialog is shown.
                cancelCertificate();
                return ui::ModalResult::Cancel;
            }
            PersonId = chosen->personId;
            ContractId = chosen->contractId;
        } else {
            btnWybierz->hide();
        }
        // Both ids must be in the record before prepareNew, which finds the job title through
        // UMOWA_ID.
        setField("PRAC_ID", PersonId);
        setField("UMOWA_ID", ContractId != 0 ? QVariant(ContractId) : QVariant());
        prepareNew();
    } catch (const std::exception&) {
        // The state is tested because the append itself may have failed, with no new row to drop.
        // The caught exception is then replaced by the general message.
        if (CertificateData && CertificateData->state() == db::DatasetState::Insert)
            cancelCertificate();
        RaiseError(PreparationFailed);
    }
    return showModal();
}

void TfrmEditSwiadectwo2003::prepareNew()
{
    // The values come back as a list in the order of the field names, so index 3 is the hiring
    // date, 4 the leaving date and 5 the working time. An employee who is not found gives an empty
    // list and ends as one without a leaving date.
    const QVariant person = EmployeeData->lookup(QStringLiteral("Id"), {PersonId},
        QStringLiteral("ImiePierwsze;ImieDrugie;Nazwisko;DataZatrudnienia;DataZwolnienia;"
                       "WymiarPracy"));
    const QVariantList values = person.toList();
    lblNazwisko->setText(PersonDisplayName(
        {values.value(0).toString(), values.value(1).toString(), values.value(2).toString()}));
    fillPositions();
    const QDate hired = values.value(3).toDate();
    const QDate left = values.value(4).toDate();
    setField("ZATRUDNIONY_OD", hired.isValid() ? QVariant(hired) : QVariant());
    // The figures need the end of the employment. The user sees this message first, and the
    // exception then stops the preparation.
    if (!left.isValid()) {
        ShowError(
            QStringLiteral("Pracownik nie jest zwolniony.\r\nProszę uzupełnić datę zwolnienia "
                           "pracownika w kartotece pracowników."));
        throw PlainError(QStringLiteral("Pracownik jeszcze pracuje."));
    }
    setField("ZATRUDNIONY_DO", left);
    db::Session& session = *CertificateData->session();
    setField(
        "WYM_CZAS_PRACY", GetWorkingTimeName(session, DictionaryDbPath, values.value(5).toInt()));
    // Without a hiring date the reading starts on 30 December 1899, so that no later absence is
    // left out. The certificate's own field stays null.
    const QDate from = hired.isValid() ? hired : QDate(1899, 12, 30);
    const QList<CertificateAbsence> absences
        = ReadCertificateAbsences(session, FirmDbPath, PersonId, from, left);
    const QList<CertificateCalendarDay> calendar
        = ReadCertificateCalendar(session, FirmDbPath, PersonId, from, left);
    // The equivalent is taken for the month of leaving. For someone who left on 15 May 2020 it is
    // asked for year 2020 and month 5.
    const int equivalent
        = ReadEquivalentHours(session, FirmDbPath, PersonId, left.year(), left.month());
    // Absences and calendar cover the same span, from the hiring to the leaving date, and the year
    // of leaving is passed along with them.
    const CertificateFigures figures
        = ComputeCertificateFigures(absences, calendar, left.year(), equivalent);
    setField("URlOP_WYP", figures.urlopWyp);
    setField("URlOP_WYP_167", figures.urlopWyp167);
    setField("DNI_CHOROB_PLATNE_92KP", figures.dniChorob);
    setField("URLOP_OJCOWSKI_WYMIAR", figures.ojcowski.text);
    setField("URLOP_OJCOWSKI_CZESCI", QString::number(figures.ojcowski.parts));
    setField("URLOP_RODZICIELSKI_WYMIAR", figures.rodzicielski.text);
    setField("URLOP_RODZICIELSKI_CZESCI", QString::number(figures.rodzicielski.parts));
    setField("RODZICIELSKI_ART182_PAR3", QStringLiteral("0"));
    setField("URLOP_WYCHOWAWCZY_WYMIAR", figures.wychowawczy.text);
    setField("URLOP_WYCHOWAWCZY_CZESCI", QString::number(figures.wychowawczy.parts));
    Nt = true;
    setField("Nt", true);
    // btnEditClick can run this a second time for another contract, and the lines proposed for the
    // previous employee must not stay in the list.
    frmeSwiadNb->Clear();
    frmeSwiadNb->LoadFromAbsences(absences, ReadCertificatePoints(session, DictionaryDbPath));
}

void TfrmEditSwiadectwo2003::btnEditClick()
{
    // The employee can be exchanged only while the certificate is new, because the whole content
    // is computed again from the new choice.
    if (CertificateData->state() != db::DatasetState::Insert)
        return;
    const std::optional<TfrmFindPerson::ChosenContract> chosen
        = TfrmFindPerson::ChooseContract(fpmSwiadectwoPracy, 0, false);
    if (!chosen)
        return;
    PersonId = chosen->personId;
    ContractId = chosen->contractId;
    setField("PRAC_ID", PersonId);
    setField("UMOWA_ID", ContractId);
    prepareNew();
}

// Copies the contract's RodzajUmowy into the position lines in pieces of 100 characters. A text of
// 250 gives characters 1 to 100, 101 to 200 and 201 to 250. An empty text, or a contract that is
// not found, leaves the lines as they are.
void TfrmEditSwiadectwo2003::fillPositions()
{
    const QString post = ContractData
                             ->lookup(QStringLiteral("IDKey"),
                                 {CertificateData->fieldByName(QStringLiteral("UMOWA_ID")).value()},
                                 QStringLiteral("RodzajUmowy"))
                             .toString();
    if (post.isEmpty())
        return;
    setField("STANOWISKO1", post.left(100));
    if (post.size() > 100)
        setField("STANOWISKO2", post.mid(100, 100));
    if (post.size() > 200)
        setField("STANOWISKO3", post.mid(200, 100));
}

ui::ModalResult TfrmEditSwiadectwo2003::ShowEdit()
{
    // The register may open the editor with no id and then means the row it stands on. The card
    // always has to name the certificate.
    if (CertificateId != 0 || !fromRegister()) {
        if (!CertificateData->locate(QStringLiteral("ID"), CertificateId)) {
            ShowInformation(QStringLiteral("Dokument nie został odnaleziony."));
            return ui::ModalResult::Cancel;
        }
    }
    if (fromRegister())
        DmPrcEdit();
    else
        CertificateData->edit();
    // Read after the right row has been found, as the lines and the names below are looked up by
    // what this row holds.
    const int id = CertificateData->fieldByName(QStringLiteral("ID")).asInteger();
    db::Session& session = *CertificateData->session();
    Nt = CertificateData->fieldByName(QStringLiteral("Nt")).asBoolean();
    // Cleared even when no lines follow, so that LoadLines, which only appends, starts from an
    // empty list.
    frmeSwiadNb->Clear();
    if (Nt)
        frmeSwiadNb->LoadLines(session, FirmDbPath, id);
    const int person = CertificateData->fieldByName(QStringLiteral("PRAC_ID")).asInteger();
    const QVariantList names = EmployeeData
                                   ->lookup(QStringLiteral("Id"), {person},
                                       QStringLiteral("ImiePierwsze;ImieDrugie;Nazwisko"))
                                   .toList();
    lblNazwisko->setText(PersonDisplayName(
        {names.value(0).toString(), names.value(1).toString(), names.value(2).toString()}));
    btnWybierz->hide();
    // Restores the radio button from what btnOKClick stores for choice b): "nie dotyczy" as the
    // mode and no legal basis. Other combinations open as a).
    rgStosunekPracyUstal->setItemIndex(
        field("STOSUNEK_ROZWIAZANY") == NieDotyczy && field("STOSUNEK_ROZ_PODS").isEmpty() ? 1 : 0);
    // Absences of the period not quoted yet are offered as new lines.
    if (Nt) {
        const QDate from = CertificateData->fieldByName(QStringLiteral("ZATRUDNIONY_OD")).asDate();
        const QDate to = CertificateData->fieldByName(QStringLiteral("ZATRUDNIONY_DO")).asDate();
        // Without an end date the span is unknown and nothing is offered. SavedAbsences is taken
        // after LoadLines, so an absence already quoted does not get a second line.
        if (to.isValid())
            frmeSwiadNb->LoadFromAbsences(ReadCertificateAbsences(session, FirmDbPath, person,
                                              from.isValid() ? from : QDate(1899, 12, 30), to),
                ReadCertificatePoints(session, DictionaryDbPath), frmeSwiadNb->SavedAbsences());
    }
    return showModal();
}

void TfrmEditSwiadectwo2003::FormShow()
{
    // The tab is hidden rather than removed, so the page indexes stay the same and btnDalejClick
    // can step over it.
    pcEdycja->setTabVisible(pcEdycja->indexOf(tsNieobecnosci), Nt);
    for (QPushButton* b : btnsPokaz) {
        const int tag = b->property("Tag").toInt();
        if (tag != 253 && tag != 254)
            b->setVisible(Nt);
    }
    showPairs();
}

void TfrmEditSwiadectwo2003::FormActivate()
{
    // The period editor activates the certificate again; the page stays.
    if (activated_)
        return;
    activated_ = true;
    // Changing the index triggers pcEdycjaChange through its signal. When page 0 is already
    // current no signal comes, so the call is made directly to set the focus.
    if (pcEdycja->currentIndex() != 0)
        pcEdycja->setCurrentIndex(0);
    else
        pcEdycjaChange();
}

void TfrmEditSwiadectwo2003::showPairs()
{
    // Without a selected button the index is -1 and the a) pair shows, so one pair is visible in
    // every state.
    const bool a = rgStosunekPracyUstal->itemIndex() != 1;
    Controls.value(QStringLiteral("STOSUNEK_ROZWIAZANY"))->parentWidget()->setVisible(a);
    Controls.value(QStringLiteral("WYGAS_STOSUNKU_PRAC1"))->parentWidget()->setVisible(!a);
}

void TfrmEditSwiadectwo2003::rgStosunekPracyUstalClick()
{
    showPairs();
}

void TfrmEditSwiadectwo2003::pcEdycjaChange()
{
    QWidget* page = pcEdycja->currentWidget();
    // An empty returnPage_ means the user opened the tab directly and gets all points. After a
    // "Pokaż" button it is set, and the point chosen there is kept.
    if (page == tsNieobecnosci && !returnPage_) {
        frmeSwiadNb->SelectPoint(QStringLiteral("0"));
        bbtnReturn->hide();
    }
    if (QWidget* focus = PageFocus.value(page))
        focus->setFocus();
}

void TfrmEditSwiadectwo2003::bbtnSluzbaWojskowaClick(QPushButton* button)
{
    frmeSwiadNb->SelectPoint(PointOfTag(button->property("Tag").toInt()));
    // This must come before the page is switched. The switch calls pcEdycjaChange at once, which
    // would otherwise reset the point to "0".
    returnPage_ = pcEdycja->currentWidget();
    pcEdycja->setCurrentWidget(tsNieobecnosci);
    // Shown after the switch, so that nothing done by pcEdycjaChange can hide it again.
    bbtnReturn->show();
}

void TfrmEditSwiadectwo2003::bbtnReturnClick()
{
    QWidget* back = returnPage_;
    // Forgotten before the page changes back, so that the next opening of the absences tab by hand
    // shows all points.
    returnPage_ = nullptr;
    bbtnReturn->hide();
    if (back)
        pcEdycja->setCurrentWidget(back);
}

void TfrmEditSwiadectwo2003::btnDalejClick()
{
    // Hidden pages are passed over. On the last visible page the loop finds nothing and the button
    // has no effect.
    for (int i = pcEdycja->currentIndex() + 1; i < pcEdycja->count(); ++i)
        if (pcEdycja->isTabVisible(i)) {
            pcEdycja->setCurrentIndex(i);
            return;
        }
}

void TfrmEditSwiadectwo2003::btnOKClick()
{
    btnOK->setFocus();
    const CertificateCheck check
        = GetMissingFields(*CertificateData, rgStosunekPracyUstal->itemIndex());
    if (!check.items.isEmpty()) {
        // The order is that of GetMissingFields. Position 0 is the employee, who has no field
        // here, so for it only the warning appears.
        const char* controls[] = {nullptr, "MIEJSCE_WYSTAW", "ZATRUDNIONY_OD", "ZATRUDNIONY_DO",
            "rgStosunekPracyUstal", "SAD_PRACY1"};
        if (check.first >= 1) {
            QWidget* control = Controls.value(QLatin1String(controls[check.first]));
            // The page is brought forward before the focus is set, since a control on a hidden tab
            // cannot take it.
            for (QWidget* page : pages)
                if (page->isAncestorOf(control))
                    pcEdycja->setCurrentWidget(page);
            control->setFocus();
        }
        ShowWarning(check.text());
        return;
    }
    // The pair that was not chosen is overwritten, whatever the user typed in it before switching.
    // ShowEdit relies on these values to find the choice again.
    if (rgStosunekPracyUstal->itemIndex() == 0) {
        setField("WYGAS_STOSUNKU_PRAC1", NieDotyczy);
        setField("WYGAS_STOSUNKU_PRAC2", QVariant());
    } else {
        setField("STOSUNEK_ROZWIAZANY", NieDotyczy);
        setField("STOSUNEK_ROZ_PODS", QVariant());
    }
    db::Session& session = *CertificateData->session();
    // Tells the handler below whether the failure came before or after the post. Before it, the
    // record is still in edit and the editor stays open for another try.
    bool posted = false;
    try {
        db::Transaction transaction(session);
        // Read before the post, which ends the insert state.
        const bool inserting = CertificateData->state() == db::DatasetState::Insert;
        if (fromRegister())
            DmPrcPost();
        else
            CertificateData->post();
        posted = true;
        // The new id is taken right after the post, because the INSERT statements of SaveLines
        // would change the connection's last id.
        const int id = inserting ? int(session.connection().lastInsertId())
                                 : CertificateData->fieldByName(QStringLiteral("ID")).asInteger();
        // The lines are written within the same transaction, so a certificate is never stored
        // without its periods.
        if (Nt)
            frmeSwiadNb->SaveLines(session, FirmDbPath, id);
        transaction.commit();
    } catch (const std::exception&) {
        // Rolled back: a certificate already posted to the dataset is not in
        // the table, so the dataset is read again and the editor closes.
        if (posted) {
            CertificateData->close();
            CertificateData->open();
            setModalResult(ui::ModalResult::Cancel);
        }
        // Passed on so that the error still reaches the user after the dataset has been put in
        // order.
        throw;
    }
    {
        // Bound controls stay quiet while the stored rows are read again.
        const db::ControlsDisabled quiet(*CertificateData);
        CertificateData->refresh();
    }
    setModalResult(ui::ModalResult::OK);
}

void TfrmEditSwiadectwo2003::btnAnulujClick()
{
    // Taking the focus away lets the last input reach the record, so that isModified can count it.
    btnAnuluj->setFocus();
    const bool changed = CertificateData->isEditing() && CertificateData->isModified();
    if (changed
        && AskConfirmation(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 2)
            != ui::MsgButton::Yes)
        return;
    if (CertificateData->isEditing()) {
        cancelCertificate();
        // The dataset is read again after the cancellation. With no record in edit there is
        // nothing to undo and the editor just closes.
        CertificateData->close();
        CertificateData->open();
    }
    setModalResult(ui::ModalResult::Cancel);
}
