/*
 * Edits one employment contract in a two-page modal form and writes the row only when OK finds a
 * change. ShowAdd or ShowEdit puts the contract row into insert or edit state and shows the form;
 * the first activation then settles the employee, fills a new contract from the card and splits
 * the two-line texts. Most controls are bound straight to the contract row, but those texts are
 * edited in a one-row memory table and joined back on OK. Each append, edit, post or cancel goes
 * through the register's DmPrc functions or directly to the dataset, depending on where the editor
 * was opened.
 */
#include "hr/documents/edumowa.h"

#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/workingmonth.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "data/worktimenorm.h"
#include "hr/cardcontext.h"
#include "hr/documents/swiadectwocalc.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/sys/currency.h"
#include "platform/sys/formats.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// This text is both an entry of the combo and the stored value that applyKindRule and btnOKClick
// compare exactly, so a changed spelling would stop existing replacement contracts from being
// recognised.
const QString Zastepstwo = QStringLiteral("zastępstwo");

// The stored field of each two-line text and its two lines in mmtUmowy.
struct LinePair {
    const char* stored;
    const char* line1;
    const char* line2;
};
// One table drives the creation of the memory fields, the split, the comparison and the join, so
// the four cannot disagree on which fields are paired. The edit controls are bound separately in
// the constructor, so a new pair needs its two controls added there as well.
constexpr LinePair LinePairs[] = {
    {"MiejscePracy", "Miejsce1", "Miejsce2"},
    {"Wynagrodzenie", "Wynagrodz1", "Wynagrodz2"},
    {"Inne warunki", "Inne1", "Inne2"},
};

} // namespace

TwoLines SplitTwoLines(const QString& stored)
{
    const qsizetype bar = stored.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {stored, QString()};
    QString rest = stored.mid(bar + 1);
    rest.remove(QLatin1Char('|'));
    return {stored.left(bar), rest};
}

QString JoinTwoLines(const TwoLines& lines)
{
    return lines.line1 + QLatin1Char('|') + lines.line2;
}

// Builds the controls and handlers only. The contract dataset is not chosen until FormCreate, so
// nothing here may read contract fields.
TfrmEditUmowa::TfrmEditUmowa(QWidget* owner, db::Dataset* cardRecord)
    : ui::Form(owner)
    , cardRecord_(cardRecord)
{
    setObjectName(QStringLiteral("frmEditUmowa"));
    setWindowTitle(QStringLiteral("Edycja umowy o pracę"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::OwnerCenter);
    setKeyPreview(true);

    tblEmployees.setSession(db::Session::find(QStringLiteral("YD")));
    tblEmployees.setTableName(QStringLiteral("F0003Y&D.DB"));
    tblEmployees.setReadOnly(true);
    for (const LinePair& pair : LinePairs)
        for (const char* name : {pair.line1, pair.line2})
            mmtUmowy.addField(db::FieldDef::data(QLatin1String(name), db::FieldType::String, 200));

    // Starts without a dataset; FormCreate attaches the contracts once it knows which ones to use.
    // The controls can be bound to the source already.
    dsUmowy = new db::DataSource(nullptr, this);
    dsLinie = new db::DataSource(&mmtUmowy, this);

    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    pnlNazwisko = ui::named(new QLabel(this), "pnlNazwisko");
    pnlNazwisko->setFrameShape(QFrame::Panel);
    pnlNazwisko->setFrameShadow(QFrame::Sunken);
    QFont bold = pnlNazwisko->font();
    bold.setBold(true);
    pnlNazwisko->setFont(bold);
    header->addWidget(pnlNazwisko, 1);
    btnWybierz = ui::named(new ui::Button(QStringLiteral("&Wybierz"), this), "btnWybierz");
    header->addWidget(btnWybierz);
    layout->addLayout(header);

    pcUmowa = ui::named(new QTabWidget(this), "pcUmowa");
    tsDaneUmowy = ui::named(new QWidget(pcUmowa), "tsDaneUmowy");
    tsUstalenia = ui::named(new QWidget(pcUmowa), "tsUstalenia");
    pcUmowa->addTab(tsDaneUmowy, QStringLiteral("Dane umowy"));
    pcUmowa->addTab(tsUstalenia, QStringLiteral("Ustalenia stron"));
    layout->addWidget(pcUmowa, 1);

    // Returns the control in its own type, so one call can create it, bind it and assign it to its
    // typed member.
    auto bind = [](auto* control, const char* name, db::DataSource* source, const char* field) {
        control->setObjectName(QLatin1String(name));
        control->setDataSource(source);
        control->setDataField(QLatin1String(field));
        return control;
    };
    auto row = [](QGridLayout* grid, const QString& caption, const QList<QWidget*>& controls) {
        // Read once before anything is added, so that the caption and its controls land in the
        // same new row.
        const int r = grid->rowCount();
        QLabel* label = ui::label(grid->parentWidget(), caption);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(label, r, 0);
        auto* line = new QHBoxLayout;
        for (QWidget* control : controls)
            line->addWidget(control);
        grid->addLayout(line, r, 1);
    };

    // "Dane umowy".
    auto* dane = new QGridLayout(tsDaneUmowy);
    edMiejsceZawarciaUmowy = bind(
        new ui::DbEdit(tsDaneUmowy), "edMiejsceZawarciaUmowy", dsUmowy, "MiejsceZawarciaUmowy");
    deDataWystawienia
        = bind(new ui::DbDateEdit(tsDaneUmowy), "deDataWystawienia", dsUmowy, "DataWystawienia");
    row(dane, QStringLiteral("Miejscowość/Data wystawienia :"),
        {edMiejsceZawarciaUmowy, deDataWystawienia});
    edOsobaZawierajaca
        = bind(new ui::DbEdit(tsDaneUmowy), "edOsobaZawierajaca", dsUmowy, "OsobaZawierajaca");
    row(dane, QStringLiteral("Osoba zawierająca umowę :"), {edOsobaZawierajaca});
    deDataZawarciaUmowy = bind(
        new ui::DbDateEdit(tsDaneUmowy), "deDataZawarciaUmowy", dsUmowy, "DataZawarciaUmowy");
    row(dane, QStringLiteral("Umowa zawarta w dniu :"), {deDataZawarciaUmowy});
    edCzasWykonywanejPracy = bind(
        new ui::DbComboBox(tsDaneUmowy), "edCzasWykonywanejPracy", dsUmowy, "CzasWykonywanejPracy");
    edCzasWykonywanejPracy->setStyle(ui::DbComboBox::Style::DropDown);
    edCzasWykonywanejPracy->setItems({QStringLiteral("okres próbny"),
        QStringLiteral("czas nieokreślony"), QStringLiteral("czas określony"),
        QStringLiteral("czas wykonania określonej pracy"), Zastepstwo});
    row(dane, QStringLiteral("Czas wykonywania pracy :"), {edCzasWykonywanejPracy});
    deOkresOd = bind(new ui::DbDateEdit(tsDaneUmowy), "deOkresOd", dsUmowy, "OkresOd");
    deOkresDo = bind(new ui::DbDateEdit(tsDaneUmowy), "deOkresDo", dsUmowy, "OkresDo");
    row(dane, QStringLiteral("Zatrudniony od :"),
        {deOkresOd, ui::label(tsDaneUmowy, QStringLiteral("do")), deOkresDo});

    // The replaced person and the replacement period share one panel with its own grid, so
    // applyKindRule can show or hide both with a single call.
    pnlZastepstwo = ui::named(new QWidget(tsDaneUmowy), "pnlZastepstwo");
    auto* zastepstwo = new QGridLayout(pnlZastepstwo);
    zastepstwo->setContentsMargins(0, 0, 0, 0);
    edZastepstwoZa = ui::lineEdit(pnlZastepstwo, "edZastepstwoZa");
    // The text is only a display put together by SetReplacedPerson. The contract stores the
    // person's id, which typing here could not change.
    edZastepstwoZa->setReadOnly(true);
    btnWybierzZastepstwoZa = ui::named(
        new ui::Button(QStringLiteral("&Wybierz"), pnlZastepstwo), "btnWybierzZastepstwoZa");
    row(zastepstwo, QStringLiteral("Osoba zastępowana :"),
        {edZastepstwoZa, btnWybierzZastepstwoZa});
    edOkresZatrudnienia
        = bind(new ui::DbEdit(pnlZastepstwo), "edOkresZatrudnienia", dsUmowy, "OkresZatrudnienia");
    row(zastepstwo, QStringLiteral("Okres zastępstwa :"), {edOkresZatrudnienia});
    dane->addWidget(pnlZastepstwo, dane->rowCount(), 0, 1, 2);
    mmPowodZatrudnienia
        = bind(new ui::DbMemo(tsDaneUmowy), "mmPowodZatrudnienia", dsUmowy, "POWOD_ZATRUDNIENIA");
    row(dane, QStringLiteral("Przyczyny uzasadniające zawarcie umowy :"), {mmPowodZatrudnienia});
    dane->setRowStretch(dane->rowCount(), 1);

    // "Ustalenia stron".
    auto* ustalenia = new QGridLayout(tsUstalenia);
    edRodzajUmowy = bind(new ui::DbEdit(tsUstalenia), "edRodzajUmowy", dsUmowy, "RodzajUmowy");
    row(ustalenia, QStringLiteral("Stanowisko,funkcja,zawód :"), {edRodzajUmowy});
    // A "|" typed into a line would move text to line 2 when the contract
    // opens again.
    auto lineEdit = [&](const char* name, const char* field) {
        // Bound to the memory table and not to the contract, so typing in these lines does not
        // mark the contract row as modified; linesChanged detects it instead.
        auto* edit = bind(new ui::DbEdit(tsUstalenia), name, dsLinie, field);
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^|]*")), edit));
        return edit;
    };
    edMiejsce1 = lineEdit("edMiejsce1", "Miejsce1");
    edMiejsce2 = lineEdit("edMiejsce2", "Miejsce2");
    row(ustalenia, QStringLiteral("Miejsce wykonywania pracy :"), {edMiejsce1});
    row(ustalenia, QString(), {edMiejsce2});
    edWymiarPracy = bind(new ui::DbEdit(tsUstalenia), "edWymiarPracy", dsUmowy, "WymiarPracy");
    row(ustalenia, QStringLiteral("Wymiar czasu pracy :"), {edWymiarPracy});
    edWynagrodz1 = lineEdit("edWynagrodz1", "Wynagrodz1");
    edWynagrodz2 = lineEdit("edWynagrodz2", "Wynagrodz2");
    row(ustalenia, QStringLiteral("Wynagrodzenie :"), {edWynagrodz1});
    row(ustalenia, QString(), {edWynagrodz2});
    edInne1 = lineEdit("edInne1", "Inne1");
    edInne2 = lineEdit("edInne2", "Inne2");
    row(ustalenia, QStringLiteral("Inne warunki zatrudnienia :"), {edInne1});
    row(ustalenia, QString(), {edInne2});
    deDzienRozpoczeciaPracy = bind(new ui::DbDateEdit(tsUstalenia), "deDzienRozpoczeciaPracy",
        dsUmowy, "DzienRozpoczeciaPracy");
    row(ustalenia, QStringLiteral("Dzień rozpoczęcia :"), {deDzienRozpoczeciaPracy});
    edLimitGodzin
        = bind(new ui::DbNumericEdit(tsUstalenia), "edLimitGodzin", dsUmowy, "LimitGodzin");
    edLimitGodzin->setMaximumWidth(80);
    row(ustalenia,
        QStringLiteral("Limit godzin, których\nprzekroczenie uprawnia do\ndodatku za nadgodziny"),
        {edLimitGodzin});
    ustalenia->setRowStretch(ustalenia->rowCount(), 1);
    ustalenia->setColumnStretch(1, 1);

    layout->addLayout(ui::okCancelRow(*this, btnOK, btnAnuluj));
    // Neither button closes the form by itself. The click handlers set the modal result after
    // their checks, and a handler that returns early leaves the editor open with the input intact.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditUmowa::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditUmowa::btnAnulujClick);
    ui::on(btnWybierzZastepstwoZa, &QPushButton::clicked, this,
        &TfrmEditUmowa::btnWybierzZastepstwoZaClick);
    // Follows the kind of contract as the record changes, not as the combo is clicked. Signals
    // without a field or for another field are ignored, so clearing the replaced person from
    // within the rule does not start it again.
    ui::connectGuarded(dsUmowy, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        if (field
            && field->name().compare(QLatin1String("CzasWykonywanejPracy"), Qt::CaseInsensitive)
                == 0)
            edCzasWykonywanejPracyChange();
    });
    resize(640, 460);

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    // F4 is swallowed before the shared key handler sees it; other keys are passed on.
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        if (key == Qt::Key_F4) {
            key = 0;
            return;
        }
        HandleFormKeyDown(*this, key, shift, LastFocusedControl);
    };
    // OK and Cancel post or cancel the row before they set the modal result, so after them this
    // check finds nothing left to cancel.
    onClose = [this](ui::CloseAction&) {
        // Closed any other way than by its buttons, the editor leaves no
        // unsaved row behind.
        if (ContractData && ContractData->isEditing())
            cancelContract();
        tblEmployees.close();
    };
}

TfrmEditUmowa::~TfrmEditUmowa() = default;

// Decides for the whole editor whether the DmPrc functions or the dataset's own methods are used.
// It reads a global on each call, so BrowseKind must stay the same while the editor is open, or a
// row begun one way would be finished the other.
bool TfrmEditUmowa::fromRegister() const
{
    return BrowseKind != bkPerson;
}

void TfrmEditUmowa::FormCreate()
{
    // Any employee set before this point is lost, so SetPersonId has to be called after FormCreate
    // has run.
    PersonId = 0;
    // Slot 0 of DataSetMatrix means different things on the two paths: the employees when opened
    // from the register, the contracts when opened from the card. The card passes its employee
    // record to the constructor, and without it the editor refuses to start.
    if (fromRegister()) {
        ContractData = DmPrcGetEditSrc();
        DmPrcGetDataSetMatrix();
        EmployeeData = DataSetMatrix[0];
    } else {
        if (!cardRecord_)
            RaiseError(QStringLiteral("Próba odwołanania do okna edycji danych pracownika. Okno "
                                      "nie zostało utworzone."));
        ContractData = DataSetMatrix[0];
        EmployeeData = cardRecord_;
    }
    if (!ContractData || !EmployeeData)
        RaiseError(QStringLiteral("Brak zbioru umów o pracę."));
    for (db::Dataset* dataSet : {ContractData, EmployeeData})
        if (!dataSet->isActive())
            dataSet->open();
    dsUmowy->setDataset(ContractData);
    // The folder is set before opening because the table belongs to the current firm. This
    // separate employee table is used to find replaced persons.
    tblEmployees.setFolder(FirmDbPath);
    tblEmployees.open();
}

// Joins surname and both first names with spaces. With no second name, "Nowak", "Anna" and "" give
// "Nowak Anna ", and the trim removes the last space. A lookup that returns no list gives an empty
// name.
QString TfrmEditUmowa::employeeName(int id) const
{
    const QVariant names = EmployeeData->lookup(
        QStringLiteral("Id"), {id}, QStringLiteral("Nazwisko;ImiePierwsze;ImieDrugie"));
    QStringList parts;
    for (const QVariant& part : names.toList())
        parts << part.toString();
    return parts.join(QLatin1Char(' ')).trimmed();
}

// Appends the row first and fills in the firm's defaults, then asks for the employee if none is
// set. The fields taken from the card are filled later, in FormActivate, when the employee is
// known.
ui::ModalResult TfrmEditUmowa::ShowAdd()
{
    if (fromRegister())
        DmPrcAppend();
    else
        ContractData->append();
    auto set = [this](const char* field, const QVariant& value) {
        ContractData->fieldByName(QLatin1String(field)).setValue(value);
    };
    // The person signing for the firm is either the logged-in user or a fixed name, as the firm's
    // options say. With no current user the first choice gives an empty text.
    const FirmOptions& options = CurrentFirmOptions;
    set("OsobaZawierajaca",
        options.cbxUmowyNazwiko ? (CurrentUser ? CurrentUser->Nazwa : QString())
                                : options.edtUmowyNazwisko);
    set("MiejsceZawarciaUmowy", options.edtUmowyMiejsce);
    set("DataWystawienia", TodayInWorkingMonth());
    set("DataZawarciaUmowy", TodayInWorkingMonth());
    if (PersonId == 0 && ContractData->state() == db::DatasetState::Insert) {
        // A new contract of the register starts with its employee; without
        // one it is dropped, and nothing is shown.
        const bool chosen = TfrmFindPerson::ChooseForUmowa(*this);
        // PersonId is checked as well as the picker's answer, so a confirmed choice that set no
        // employee is also treated as a cancel.
        if (!chosen || PersonId == 0) {
            cancelContract();
            return ui::ModalResult::Cancel;
        }
        PersonName = employeeName(PersonId);
    }
    return showModal();
}

ui::ModalResult TfrmEditUmowa::ShowEdit()
{
    // From the card the contract is always looked up by ContractId. From the register an id of 0
    // means the row the dataset already stands on.
    if (ContractId != 0 || !fromRegister()) {
        if (!ContractData->locate(QStringLiteral("IDKey"), ContractId)) {
            ShowInformation(QStringLiteral("Dokument nie został odnaleziony."));
            return ui::ModalResult::Cancel;
        }
    }
    if (fromRegister())
        DmPrcEdit();
    else
        ContractData->edit();
    // Comes after the row is put into edit state, because a replaced person who cannot be found
    // makes this call clear stored fields.
    showReplacedPerson();
    // Passing false only sets the panel's visibility. Opening a contract must not erase a stored
    // replaced person; that is left to a change of the kind.
    applyKindRule(false);
    PersonName
        = employeeName(ContractData->fieldByName(QStringLiteral("IDPracownika")).asInteger());
    return showModal();
}

void TfrmEditUmowa::SetPersonId(int personId)
{
    // Stores the id only. FormActivate writes it into the contract, but looks up the name only
    // when PersonId is 0.
    PersonId = personId;
}

void TfrmEditUmowa::FormActivate()
{
    // The picker of the replaced person activates the editor again; the
    // lines typed meanwhile stay as they are.
    if (activated_)
        return;
    activated_ = true;
    pcUmowa->setCurrentWidget(tsDaneUmowy);
    btnWybierz->hide();
    db::Field& person = ContractData->fieldByName(QStringLiteral("IDPracownika"));
    // An editor opened without an employee takes the one stored in the contract.
    if (PersonId == 0) {
        PersonId = person.asInteger();
        PersonName = employeeName(PersonId);
    }
    if (PersonId != 0) {
        // Written only when different, so that merely opening a contract does not mark it as
        // modified.
        if (person.asInteger() != PersonId)
            person.setAsInteger(PersonId);
        pnlNazwisko->setText(PersonName);
        if (ContractData->state() == db::DatasetState::Insert)
            prefillFromCard();
    }
    // Must follow prefillFromCard, which may write Wynagrodzenie. Split earlier, the memory lines
    // would still be empty, and OK would join those empty lines over the pay just filled in.
    splitLines();
    applyKindRule(false);
    edMiejsceZawarciaUmowy->setFocus();
}

void TfrmEditUmowa::prefillFromCard()
{
    // A new contract starts with the terms the card already holds, so that
    // its document does not print them blank; what was typed stays.
    const QVariantList card = EmployeeData
                                  ->lookup(QStringLiteral("Id"), {PersonId},
                                      QStringLiteral("DataZatrudnienia;WymiarPracy;TypPracy;"
                                                     "Ryczalt;StawkaGodz"))
                                  .toList();
    if (card.isEmpty())
        return;
    // Writes only into a field that is blank after trimming, and only when the card has a value,
    // so earlier defaults are kept and no empty value is stored.
    auto fillEmpty = [this](const char* name, const QVariant& value) {
        db::Field& field = ContractData->fieldByName(QLatin1String(name));
        if (field.asString().trimmed().isEmpty() && !value.toString().isEmpty())
            field.setValue(value);
    };
    const QDate hired = card.value(0).toDate();
    if (hired.isValid()) {
        fillEmpty("OkresOd", hired);
        fillEmpty("DzienRozpoczeciaPracy", hired);
    }
    const int norm = card.value(1).toInt();
    if (norm > 0)
        fillEmpty(
            "WymiarPracy", GetWorkingTimeName(*ContractData->session(), DictionaryDbPath, norm));
    // Kinds 0 and 1 of pay are a monthly amount, kind 2 an hourly rate. The
    // card's monthly amount is the full-time rate: the contract states the pay
    // of the working time, as the payroll row takes it, and none while the
    // working time's part is unknown.
    const int kind = card.value(2).toInt();
    // The part stays 0 when the data module is missing or the card has no working time, which
    // makes the monthly amount 0 and leaves the pay blank. For example, a card amount of 5000 with
    // a part of 0.5 gives 2500.
    const double fraction = DM1 && norm > 0 ? WorkingTimeFraction(*DM1->tblWymiarPracy, norm) : 0.0;
    const sys::Currency monthly
        = sys::Currency::fromLongDouble(Grosze(card.value(3).toDouble() * fraction));
    // The hourly rate is not multiplied by the part, since it does not depend on the working time:
    // 30 an hour stays 30 on half time.
    const sys::Currency hourly = sys::Currency::fromDouble(card.value(4).toDouble());
    if ((kind == 0 || kind == 1) && monthly > sys::Currency())
        fillEmpty("Wynagrodzenie", sys::formatMoney(monthly) + QStringLiteral(" miesięcznie"));
    else if (kind == 2 && hourly > sys::Currency())
        fillEmpty("Wynagrodzenie", sys::formatMoney(hourly) + QStringLiteral(" za godzinę"));
}

// Rebuilds the memory table so that it holds exactly one row. It ends with a post, so a table
// still being edited later means that the user has typed in a line.
void TfrmEditUmowa::splitLines()
{
    if (!mmtUmowy.isActive())
        mmtUmowy.open();
    mmtUmowy.emptyTable();
    mmtUmowy.append();
    for (const LinePair& pair : LinePairs) {
        const TwoLines lines
            = SplitTwoLines(ContractData->fieldByName(QLatin1String(pair.stored)).asString());
        mmtUmowy.fieldByName(QLatin1String(pair.line1)).setAsString(lines.line1);
        mmtUmowy.fieldByName(QLatin1String(pair.line2)).setAsString(lines.line2);
    }
    mmtUmowy.post();
}

// Compares the lines with a fresh split of the stored texts, not with the joined text, so a stored
// "abc" does not count as changed although joining would write "abc|". A memory table that is
// closed or empty has nothing to compare and counts as unchanged.
bool TfrmEditUmowa::linesChanged()
{
    if (!mmtUmowy.isActive() || mmtUmowy.isEmpty())
        return false;
    // A stored text without "|" is unchanged while its lines still read the same.
    for (const LinePair& pair : LinePairs) {
        const TwoLines stored
            = SplitTwoLines(ContractData->fieldByName(QLatin1String(pair.stored)).asString());
        if (stored.line1 != mmtUmowy.fieldByName(QLatin1String(pair.line1)).asString()
            || stored.line2 != mmtUmowy.fieldByName(QLatin1String(pair.line2)).asString())
            return true;
    }
    return false;
}

// Both parts are needed: the dataset knows about the directly bound fields, while edits of the
// two-line texts stay in the memory table until OK joins them.
bool TfrmEditUmowa::contractChanged()
{
    return (ContractData->isEditing() && ContractData->isModified()) || linesChanged();
}

void TfrmEditUmowa::cancelContract()
{
    if (fromRegister())
        DmPrcCancel();
    else
        ContractData->cancel();
}

void TfrmEditUmowa::showReplacedPerson()
{
    const int id = ContractData->fieldByName(QStringLiteral("ZastepstwoZaID")).asInteger();
    SetReplacedPerson(id);
}

// Sets the stored id and the text shown together. An id of 0 or less, a closed employee table or a
// person not found all lead to the clearing part below, so passing 0 is the way to remove the
// replaced person.
void TfrmEditUmowa::SetReplacedPerson(int personId)
{
    ReplacedPersonId = personId;
    db::Field& replaced = ContractData->fieldByName(QStringLiteral("ZastepstwoZaID"));
    const QVariant names = personId > 0 && tblEmployees.isActive()
        ? tblEmployees.lookup(
            QStringLiteral("Id"), {personId}, QStringLiteral("Nazwisko;ImiePierwsze"))
        : QVariant();
    if (!names.isNull()) {
        if (replaced.asInteger() != personId)
            replaced.setAsInteger(personId);
        const QVariantList parts = names.toList();
        // Shows the id before the name, for example "12; Nowak Anna".
        edZastepstwoZa->setText(QStringLiteral("%1; %2 %3")
                                    .arg(personId)
                                    .arg(parts.value(0).toString(), parts.value(1).toString()));
        return;
    }
    // A replaced employee who is gone shows nothing; only a stored value is
    // cleared, so that an untouched contract stays unchanged.
    for (const char* name : {"ZastepstwoZaID", "OkresZatrudnienia"}) {
        db::Field& field = ContractData->fieldByName(QLatin1String(name));
        if (!field.isNull())
            field.clear();
    }
    edZastepstwoZa->clear();
}

// The panel is visible only for a replacement contract. With clearReplaced set, any other kind
// also removes the stored person and period, so values no longer visible are not saved with the
// contract.
void TfrmEditUmowa::applyKindRule(bool clearReplaced)
{
    const bool replacement
        = ContractData->fieldByName(QStringLiteral("CzasWykonywanejPracy")).asString()
        == Zastepstwo;
    pnlZastepstwo->setVisible(replacement);
    if (!replacement && clearReplaced)
        SetReplacedPerson(0);
}

void TfrmEditUmowa::edCzasWykonywanejPracyChange()
{
    applyKindRule(true);
}

void TfrmEditUmowa::btnWybierzZastepstwoZaClick()
{
    ++BusyCount;
    // The guard lowers the counter on every way out, including the error raised below; a missed
    // decrement would leave BusyCount raised after the picker is gone.
    const auto release = qScopeGuard([] { --BusyCount; });
    try {
        TfrmFindPerson::ChooseReplacedPerson(*this);
    } catch (const std::exception&) {
        RaiseError(QStringLiteral("Wystąpił błąd w czasie wyszukiwania zastępowanego pracownika."));
    }
    update();
}

void TfrmEditUmowa::btnOKClick()
{
    // Leaving the focused field writes what was typed into the record.
    btnOK->setFocus();
    if (mmtUmowy.isEditing())
        mmtUmowy.post();
    db::Dataset& contract = *ContractData;
    if (contract.fieldByName(QStringLiteral("IDPracownika")).asInteger() < 1) {
        ShowInformation(QStringLiteral("Proszę o wybranie pracownika do umowy"));
        return;
    }
    if (contract.fieldByName(QStringLiteral("CzasWykonywanejPracy")).asString() == Zastepstwo
        && contract.fieldByName(QStringLiteral("ZastepstwoZaID")).asInteger() < 1) {
        ShowInformation(
            QStringLiteral("Do tgo typu umowy należy wybrać przcownika zastępowanego."));
        return;
    }
    // With no change nothing is posted, and a row that was merely opened for editing is cancelled
    // instead.
    if (contractChanged()) {
        // The row may have left edit state by now while the memory lines still differ, so it is
        // put back into edit before the texts are written.
        if (!contract.isEditing()) {
            if (fromRegister())
                DmPrcEdit();
            else
                contract.edit();
        }
        // The three texts are joined only here, after the checks have passed, so a refused OK
        // leaves the stored texts as they were.
        for (const LinePair& pair : LinePairs)
            contract.fieldByName(QLatin1String(pair.stored))
                .setAsString(
                    JoinTwoLines({mmtUmowy.fieldByName(QLatin1String(pair.line1)).asString(),
                        mmtUmowy.fieldByName(QLatin1String(pair.line2)).asString()}));
        // The contract keeps its own copy of the employee's name, taken from the panel as shown.
        contract.fieldByName(QStringLiteral("NazwiskoImie")).setAsString(pnlNazwisko->text());
        if (fromRegister())
            DmPrcPost();
        else
            contract.post();
    } else if (contract.isEditing()) {
        cancelContract();
    }
    // Reached only after the post or cancel has returned, so an exception raised while saving
    // leaves the editor open.
    setModalResult(ui::ModalResult::OK);
}

void TfrmEditUmowa::btnAnulujClick()
{
    // Moves the focus and posts the memory lines before the comparison, so that text typed just
    // before the click also leads to the question.
    btnAnuluj->setFocus();
    if (mmtUmowy.isEditing())
        mmtUmowy.post();
    // The question is asked only when something would be lost. Any answer other than Yes returns
    // to the editor with the row still in edit state.
    if (ContractData->isEditing() && contractChanged()) {
        if (AskConfirmation(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 2)
            != ui::MsgButton::Yes)
            return;
    }
    if (ContractData->isEditing())
        cancelContract();
    setModalResult(ui::ModalResult::Cancel);
}
