/*
 * Lets the user write or change one notice of changed employment terms on a two-page form, and
 * goes on to save it only when the check for empty required fields lets it pass. ShowAdd appends a
 * record with the firm's defaults and ShowEdit opens an existing one; both then show the form
 * modally. The inputs are bound to the record through dsDokument, so btnOKClick has CheckNotice
 * judge the record, not the widgets, before saveDocument runs. The item numbers given out by
 * CheckNotice index the control and page lists in btnOKClick, so these must change together.
 */
#include "hr/documents/edwypwar.h"

#include "common/firmoptions.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/sys/clock.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Doubles as the ninth item of CheckNotice and as the argument by which btnOKClick tells
// reportMissing which item is the last, so both must use this one constant.
const QString LastNoticeItem = QStringLiteral("Proponowane nowe warunki");

namespace {

// A text of nothing but spaces counts as empty, because it is trimmed before the test.
bool emptyText(const db::Dataset& d, const char* field)
{
    return d.fieldByName(QLatin1String(field)).asString().trimmed().isEmpty();
}

bool emptyDate(const db::Dataset& d, const char* field)
{
    return !d.fieldByName(QLatin1String(field)).asDate().isValid();
}

} // namespace

// Builds the list from two parallel arrays: checks[i] says whether items[i] is missing, and i is
// kept as the item's number. With only OKRES_WYPOW blank the result holds the single item 2, which
// btnOKClick maps to edOkresWypow on tsInfPodst.
MissingFields CheckNotice(const db::Dataset& notice)
{
    MissingFields missing;
    // The reason and the new terms have two lines each and are joined by &&, so one filled line is
    // enough. An employee key below 1 counts as no employee chosen.
    const bool checks[] = {
        notice.fieldByName(QStringLiteral("PRAC_ID")).asInteger() < 1,
        emptyText(notice, "MIEJSCE_WYSTAW"),
        emptyText(notice, "OKRES_WYPOW"),
        emptyDate(notice, "UPLYW_WYPOW"),
        emptyDate(notice, "UPLYW_POLOWY"),
        emptyText(notice, "SAD_PRACY"),
        emptyText(notice, "WYPOW_WARUNKI"),
        emptyText(notice, "PRZYCZYNA_1") && emptyText(notice, "PRZYCZYNA_2"),
        emptyText(notice, "NOWE_WARUNKI_1") && emptyText(notice, "NOWE_WARUNKI_2"),
    };
    const QString items[] = {QStringLiteral("Imię i Nazwisko pracownika"),
        QStringLiteral("Miejsce wystawienia"), QStringLiteral("Okres wypowiedzenia"),
        QStringLiteral("Data upływu okresu wypowiedzenia"),
        QStringLiteral("Data upływu połowy okresu wypowiedzenia"),
        QStringLiteral("Siedziba sądu pracy"),
        QStringLiteral("Warunki, będące przedmiotem wypowiedzenia"),
        QStringLiteral("Przyczyna wypowiedzenia warunków"), LastNoticeItem};
    // The bound comes from items alone, so checks must keep the same nine entries in the same
    // order.
    for (int i = 0; i < int(std::size(items)); ++i)
        if (checks[i])
            missing.add(i, items[i]);
    return missing;
}

TfrmEditWypWarunkow::TfrmEditWypWarunkow(QWidget* owner, db::Dataset* cardRecord)
    : EmploymentDocumentEditor(owner, cardRecord)
{
    setObjectName(QStringLiteral("frmEditWypWarunkow"));
    setWindowTitle(QStringLiteral("Edycja wypowiedzenia warunków umowy o pracę"));

    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(pnlNazwisko, 1);
    header->addWidget(btnWybierz);
    layout->addLayout(header);

    pcWypowiedzenie = ui::named(new QTabWidget(this), "pcWypowiedzenie");
    tsInfPodst = ui::named(new QWidget(pcWypowiedzenie), "tsInfPodst");
    tsWypow = ui::named(new QWidget(pcWypowiedzenie), "tsWypow");
    pcWypowiedzenie->addTab(tsInfPodst, QStringLiteral("Informacje podstawowe"));
    pcWypowiedzenie->addTab(tsWypow, QStringLiteral("Wypowiedzenie warunków"));
    layout->addWidget(pcWypowiedzenie, 1);

    // Returns the control it was given with its own type, so that creating, naming, binding and
    // storing it in the member fit in one statement.
    auto bind = [this](auto* control, const char* name, const char* field) {
        control->setObjectName(QLatin1String(name));
        control->setDataSource(dsDokument);
        control->setDataField(QLatin1String(field));
        return control;
    };
    auto row = [](QGridLayout* grid, const QString& caption, QWidget* control) {
        // The row number is read once, before the label goes in, since adding the label already
        // raises rowCount. A new QGridLayout reports one row, so the first pair lands in row 1.
        const int r = grid->rowCount();
        QLabel* label = ui::label(grid->parentWidget(), caption);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, r, 0);
        grid->addWidget(control, r, 1);
    };

    auto* basic = new QGridLayout(tsInfPodst);
    deDataWystaw = bind(new ui::DbDateEdit(tsInfPodst), "deDataWystaw", "DATA_WYSTAW");
    row(basic, QStringLiteral("Data wystawienia :"), deDataWystaw);
    edMiejsceWystaw = bind(new ui::DbEdit(tsInfPodst), "edMiejsceWystaw", "MIEJSCE_WYSTAW");
    row(basic, QStringLiteral("Miejsce wystawienia :"), edMiejsceWystaw);
    edOkresWypow = bind(new ui::DbEdit(tsInfPodst), "edOkresWypow", "OKRES_WYPOW");
    row(basic, QStringLiteral("Okres wypowiedzenia :"), edOkresWypow);
    deUplywWypow = bind(new ui::DbDateEdit(tsInfPodst), "deUplywWypow", "UPLYW_WYPOW");
    row(basic, QStringLiteral("Data upływu okresu wypowiedzenia :"), deUplywWypow);
    deUplywPolowy = bind(new ui::DbDateEdit(tsInfPodst), "deUplywPolowy", "UPLYW_POLOWY");
    row(basic, QStringLiteral("Upływ połowy okresu wypowiedzenia :"), deUplywPolowy);
    edSadPracy = bind(new ui::DbEdit(tsInfPodst), "edSadPracy", "SAD_PRACY");
    row(basic, QStringLiteral("Sąd Rejonowy / Sąd Pracy w :"), edSadPracy);
    chbKomisjaPojednawcza = bind(
        new ui::DbCheckBox(QStringLiteral("Drukuj zdanie o Komisji Pojednawczej"), tsInfPodst),
        "chbKomisjaPojednawcza", "KomisjaPojednawcza");
    // The field holds the letters "T" and "N" and no boolean, so the box has to be told which
    // letter stands for which state.
    chbKomisjaPojednawcza->setValueChecked(QStringLiteral("T"));
    chbKomisjaPojednawcza->setValueUnchecked(QStringLiteral("N"));
    basic->addWidget(chbKomisjaPojednawcza, basic->rowCount(), 1);
    // The empty row after the last control takes the spare height and keeps the inputs together at
    // the top.
    basic->setRowStretch(basic->rowCount(), 1);
    basic->setColumnStretch(1, 1);

    auto* terms = new QGridLayout(tsWypow);
    edWypowWarunki = bind(new ui::DbEdit(tsWypow), "edWypowWarunki", "WYPOW_WARUNKI");
    row(terms, QStringLiteral("Wypowiedzenie dotyczy :"), edWypowWarunki);
    edPrzyczyna1 = bind(new ui::DbEdit(tsWypow), "edPrzyczyna1", "PRZYCZYNA_1");
    row(terms, QStringLiteral("Przyczyna wypowiedzenia :"), edPrzyczyna1);
    edPrzyczyna2 = bind(new ui::DbEdit(tsWypow), "edPrzyczyna2", "PRZYCZYNA_2");
    row(terms, QString(), edPrzyczyna2);
    edNoweWarunki1 = bind(new ui::DbEdit(tsWypow), "edNoweWarunki1", "NOWE_WARUNKI_1");
    row(terms, QStringLiteral("Proponowane nowe warunki :"), edNoweWarunki1);
    edNoweWarunki2 = bind(new ui::DbEdit(tsWypow), "edNoweWarunki2", "NOWE_WARUNKI_2");
    row(terms, QString(), edNoweWarunki2);
    terms->setRowStretch(terms->rowCount(), 1);
    terms->setColumnStretch(1, 1);

    auto* buttons = ui::okCancelRow(*this, btnOK, btnAnuluj);
    btnDalej = ui::named(new ui::Button(QStringLiteral("Dalej"), this), "btnDalej");
    btnDalej->setToolTip(QStringLiteral("Przejdź do następnej zakładki"));
    buttons->insertWidget(0, btnDalej);
    layout->addLayout(buttons);
    // Without a modal result of their own the two buttons leave closing to their handlers, so a
    // failed check in btnOKClick can keep the form open.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditWypWarunkow::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditWypWarunkow::btnAnulujClick);
    ui::on(btnWybierz, &QPushButton::clicked, this, &TfrmEditWypWarunkow::btnEditClick);
    ui::on(btnDalej, &QPushButton::clicked, this, &TfrmEditWypWarunkow::btnDalejClick);
    // Connected only after both pages and their inputs exist: QTabWidget emits currentChanged
    // already when its first page is added, and the handlers set the focus to inputs that would
    // not have been created yet.
    ui::connectGuarded(pcWypowiedzenie, &QTabWidget::currentChanged, this, [this](int) {
        if (pcWypowiedzenie->currentWidget() == tsInfPodst)
            tsInfPodstShow();
        else
            tsWypowShow();
    });
    resize(600, 360);

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
}

void TfrmEditWypWarunkow::FormCreate()
{
    createDatasets(1);
}

// Fills the record before the form is shown. Both period options are converted ahead of
// appendDocument, so an option that is refused leaves no half-made record behind.
ui::ModalResult TfrmEditWypWarunkow::ShowAdd()
{
    const FirmOptions& options = CurrentFirmOptions;
    const int days = NoticePeriodDays(options.edtWarWypOkres);
    const int half = NoticePeriodDays(options.edtWarWypOkresPolowa);
    appendDocument();
    const QDate today = sys::today();
    setField("DATA_WYSTAW", today);
    // Both dates count from today. With the options "14" and "7" a notice made on 1 March gets 15
    // March as the end of the period, 8 March as its half and "14 dni" as the period text.
    setField("UPLYW_WYPOW", today.addDays(days));
    setField("UPLYW_POLOWY", today.addDays(half));
    setField("OKRES_WYPOW", options.edtWarWypOkres + QStringLiteral(" dni"));
    setField("MIEJSCE_WYSTAW", options.edtUmowyMiejsce);
    setField("SAD_PRACY", options.edtUmowySadPracy);
    if (fromRegister()) {
        QString name;
        if (!pickContract(fpmWypowiedzUmowaOprace, &name)) {
            // The record was appended before the picker opened, so a cancelled choice has to drop
            // it again.
            DocumentData->cancel();
            return ui::ModalResult::Cancel;
        }
        pnlNazwisko->setText(name);
    } else {
        setField("PRAC_ID", PersonId);
        // A ContractId of 0 means that the card has no contract to offer; the link is then stored
        // as null and not as the key 0.
        setField("UMOWA_ID", ContractId != 0 ? QVariant(ContractId) : QVariant());
        pnlNazwisko->setText(EmployeeData->fieldByName(QStringLiteral("ImiePierwsze")).asString()
            + QLatin1Char(' ') + EmployeeData->fieldByName(QStringLiteral("Nazwisko")).asString());
        // From the card the employee is fixed, so the chooser that btnEditClick serves is taken
        // away.
        btnWybierz->hide();
    }
    return showModal();
}

ui::ModalResult TfrmEditWypWarunkow::ShowEdit()
{
    // When editDocument cannot open the notice, the form is not shown and the caller gets the same
    // result as after a cancelled edit.
    if (!editDocument(NoticeId))
        return ui::ModalResult::Cancel;
    pnlNazwisko->setText(documentName("PRAC_IMIE", "PRAC_NAZWISKO"));
    btnWybierz->hide();
    return showModal();
}

void TfrmEditWypWarunkow::FormActivate()
{
    pcWypowiedzenie->setCurrentWidget(tsInfPodst);
    // Called directly because setCurrentWidget emits no currentChanged when the first page is
    // already the current one, and the focus would then stay where it was.
    tsInfPodstShow();
}

void TfrmEditWypWarunkow::tsInfPodstShow()
{
    deDataWystaw->setFocus();
}

void TfrmEditWypWarunkow::tsWypowShow()
{
    edWypowWarunki->setFocus();
}

void TfrmEditWypWarunkow::btnDalejClick()
{
    // On the last page next equals count() and nothing happens: with two pages, index 0 leads to
    // 1, while 1 gives 2 and stays.
    const int next = pcWypowiedzenie->currentIndex() + 1;
    if (next < pcWypowiedzenie->count())
        pcWypowiedzenie->setCurrentIndex(next);
}

void TfrmEditWypWarunkow::btnEditClick()
{
    QString name;
    // A cancelled choice keeps the name shown so far.
    if (pickContract(fpmWypowiedzUmowaOprace, &name))
        pnlNazwisko->setText(name);
}

void TfrmEditWypWarunkow::btnOKClick()
{
    // The focus leaves the input being edited before the record is checked, so the order of this
    // line and CheckNotice matters.
    btnOK->setFocus();
    // Both lists follow the item numbers of CheckNotice. Item 0, the employee, has no input on a
    // page and is therefore null in both; a two-line item points to its first line.
    const QList<QWidget*> controls = {nullptr, edMiejsceWystaw, edOkresWypow, deUplywWypow,
        deUplywPolowy, edSadPracy, edWypowWarunki, edPrzyczyna1, edNoweWarunki1};
    const QList<QWidget*> pages = {nullptr, tsInfPodst, tsInfPodst, tsInfPodst, tsInfPodst,
        tsInfPodst, tsWypow, tsWypow, tsWypow};
    if (!reportMissing(
            CheckNotice(*DocumentData), LastNoticeItem, controls, pcWypowiedzenie, pages))
        return;
    saveDocument();
}

void TfrmEditWypWarunkow::btnAnulujClick()
{
    // As in btnOKClick, the focus is taken from the input before the record is dealt with.
    btnAnuluj->setFocus();
    cancelDocument();
}
