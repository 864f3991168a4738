/*
 * Fills, checks and saves the termination of an employment contract on top of the shared document
 * editor. FormCreate binds the datasets, then ShowAdd or ShowEdit prepares one row and runs the
 * dialog modally. The bound controls write straight into that row, so btnOKClick checks the record
 * and not the controls. CheckTermination numbers the required fields by position, and the control
 * list in btnOKClick has to follow the same numbering.
 */
#include "hr/documents/edrozwum.h"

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
#include <QTabWidget>
#include <QVBoxLayout>

// Shared by the item list and the warning, which compares by text to decide whether a line gets
// its closing "\r".
const QString LastTerminationItem = QStringLiteral("Przyczyna rozwiązania umowy");

MissingFields CheckTermination(const db::Dataset& termination)
{
    auto empty = [&](const char* field) {
        return termination.fieldByName(QLatin1String(field)).asString().trimmed().isEmpty();
    };
    MissingFields missing;
    // Entry i here decides about entry i of `items`, so both arrays change together. Text of
    // blanks only counts as empty, and a single filled reason line is enough for the last entry.
    const bool checks[] = {
        termination.fieldByName(QStringLiteral("PRAC_ID")).asInteger() < 1,
        empty("MIEJSCE_WYST"),
        empty("OKRES_WYP"),
        !termination.fieldByName(QStringLiteral("UPLYW_DNIA")).asDate().isValid(),
        empty("SIEDZIBA_SADU"),
        empty("PRZYCZ_1") && empty("PRZYCZ_2") && empty("PRZYCZ_3"),
    };
    const QString items[] = {QStringLiteral("Imię i Nazwisko pracownika"),
        QStringLiteral("Miejsce wystawienia"), QStringLiteral("Okres wypowiedzenia"),
        QStringLiteral("Data upływu okresu wypowiedzenia"), QStringLiteral("Siedziba sądu pracy"),
        LastTerminationItem};
    for (int i = 0; i < int(std::size(items)); ++i)
        if (checks[i])
            missing.add(i, items[i]);
    return missing;
}

TfrmEditRozwUm::TfrmEditRozwUm(QWidget* owner, db::Dataset* cardRecord)
    : EmploymentDocumentEditor(owner, cardRecord)
{
    setObjectName(QStringLiteral("frmEditRozwUm"));
    setWindowTitle(QStringLiteral("Edycja rozwiązania umowy o pracę"));

    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(pnlNazwisko, 1);
    header->addWidget(btnWybierz);
    layout->addLayout(header);
    auto* tabs = ui::named(new QTabWidget(this), "pcRozwiazanie");
    tsInfPodst = ui::named(new QWidget(tabs), "tsInfPodst");
    tabs->addTab(tsInfPodst, QStringLiteral("Informacje podstawowe"));
    layout->addWidget(tabs, 1);

    // Sets the object name and binds the control to one field of the document, then hands it back
    // with its own type so that it can be assigned to the member.
    auto bind = [this](auto* control, const char* name, const char* field) {
        control->setObjectName(QLatin1String(name));
        control->setDataSource(dsDokument);
        control->setDataField(QLatin1String(field));
        return control;
    };
    auto* grid = new QGridLayout(tsInfPodst);
    auto row = [&](const QString& caption, QWidget* control) {
        // rowCount is taken before anything is added, so the caption and its control land together
        // in a new row at the end.
        const int r = grid->rowCount();
        QLabel* label = ui::label(tsInfPodst, caption);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(label, r, 0);
        grid->addWidget(control, r, 1);
    };
    edMiejsceWyst = bind(new ui::DbEdit(tsInfPodst), "edMiejsceWyst", "MIEJSCE_WYST");
    row(QStringLiteral("Miejsce wystawienia :"), edMiejsceWyst);
    deDataWyst = bind(new ui::DbDateEdit(tsInfPodst), "deDataWyst", "DATA_WYST");
    row(QStringLiteral("Data wystawienia :"), deDataWyst);
    edOkresWyp = bind(new ui::DbEdit(tsInfPodst), "edOkresWyp", "OKRES_WYP");
    row(QStringLiteral("Okres wypowiedzenia :"), edOkresWyp);
    deUplywDnia = bind(new ui::DbDateEdit(tsInfPodst), "deUplywDnia", "UPLYW_DNIA");
    row(QStringLiteral("Data upływu okresu wypowiedzenia :"), deUplywDnia);
    edSiedzibaSadu = bind(new ui::DbEdit(tsInfPodst), "edSiedzibaSadu", "SIEDZIBA_SADU");
    row(QStringLiteral("Sąd Rejonowy / Sąd Pracy w :"), edSiedzibaSadu);
    edPrzycz1 = bind(new ui::DbEdit(tsInfPodst), "edPrzycz1", "PRZYCZ_1");
    row(QStringLiteral("Przyczyną wypow. umowy o pracę jest :"), edPrzycz1);
    edPrzycz2 = bind(new ui::DbEdit(tsInfPodst), "edPrzycz2", "PRZYCZ_2");
    row(QString(), edPrzycz2);
    edPrzycz3 = bind(new ui::DbEdit(tsInfPodst), "edPrzycz3", "PRZYCZ_3");
    row(QString(), edPrzycz3);
    chbKomisjaPojednawcza = bind(
        new ui::DbCheckBox(QStringLiteral("Drukuj zdanie o Komisji Pojednawczej"), tsInfPodst),
        "chbKomisjaPojednawcza", "KomisjaPojednawcza");
    // The field stores the letters "T" and "N", which the check box has to be told.
    chbKomisjaPojednawcza->setValueChecked(QStringLiteral("T"));
    chbKomisjaPojednawcza->setValueUnchecked(QStringLiteral("N"));
    grid->addWidget(chbKomisjaPojednawcza, grid->rowCount(), 1);
    // The empty row after the last control takes the spare height and keeps the fields together at
    // the top.
    grid->setRowStretch(grid->rowCount(), 1);
    grid->setColumnStretch(1, 1);

    layout->addLayout(ui::okCancelRow(*this, btnOK, btnAnuluj));
    // With None the buttons do not close the dialog by themselves. The handlers set the result
    // once the check or the question has passed.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditRozwUm::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditRozwUm::btnAnulujClick);
    ui::on(btnWybierz, &QPushButton::clicked, this, &TfrmEditRozwUm::btnEditClick);
    resize(600, 360);

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
}

void TfrmEditRozwUm::FormCreate()
{
    // Slot 2 of the matrix is used when the employee card opened the editor. The register path
    // ignores it.
    createDatasets(2);
}

ui::ModalResult TfrmEditRozwUm::ShowAdd()
{
    const FirmOptions& options = CurrentFirmOptions;
    // The option is read before a row is appended, so a bad value is refused with no new row left
    // open.
    const int days = NoticePeriodDays(options.edtWarWypOkres);
    appendDocument();
    const QDate today = sys::today();
    setField("DATA_WYST", today);
    // With the option "14" and today 1 March, the period ends on 15 March and OKRES_WYP becomes
    // "14 dni".
    setField("UPLYW_DNIA", today.addDays(days));
    setField("OKRES_WYP", options.edtWarWypOkres + QStringLiteral(" dni"));
    setField("MIEJSCE_WYST", options.edtUmowyMiejsce);
    setField("SIEDZIBA_SADU", options.edtUmowySadPracy);
    if (fromRegister()) {
        QString name;
        // pickContract writes the employee and contract into the row itself. When it is cancelled
        // the new row is dropped and the dialog never appears.
        if (!pickContract(fpmRozwiazanieUmowyOprac, &name)) {
            DocumentData->cancel();
            return ui::ModalResult::Cancel;
        }
        pnlNazwisko->setText(name);
    } else {
        setField("PRAC_ID", EmployeeData->fieldByName(QStringLiteral("Id")).asInteger());
        // A ContractId of 0 means that no contract is known, and the field is then stored as null
        // and not as 0.
        setField("UMOWA_ID", ContractId != 0 ? QVariant(ContractId) : QVariant());
        pnlNazwisko->setText(EmployeeData->fieldByName(QStringLiteral("ImiePierwsze")).asString()
            + QLatin1Char(' ') + EmployeeData->fieldByName(QStringLiteral("Nazwisko")).asString());
        btnWybierz->hide();
    }
    return showModal();
}

ui::ModalResult TfrmEditRozwUm::ShowEdit()
{
    if (!editDocument(TerminationId))
        return ui::ModalResult::Cancel;
    // createDatasets sets PersonId to 0, so the employee is replaced only when the opener has set
    // one since. Comparing first avoids a needless write that could make an untouched document
    // look changed.
    db::Field& person = DocumentData->fieldByName(QStringLiteral("PRAC_ID"));
    if (PersonId != 0 && person.asInteger() != PersonId)
        person.setAsInteger(PersonId);
    pnlNazwisko->setText(documentName("PRAC_IMIE", "PRAC_NAZWISKO"));
    btnWybierz->hide();
    return showModal();
}

void TfrmEditRozwUm::FormActivate()
{
    edMiejsceWyst->setFocus();
}

void TfrmEditRozwUm::btnEditClick()
{
    QString name;
    if (pickContract(fpmRozwiazanieUmowyOprac, &name))
        pnlNazwisko->setText(name);
}

void TfrmEditRozwUm::btnOKClick()
{
    // Moving the focus makes the control in use give it up, so that a value it writes on leaving
    // is in the record before the check.
    btnOK->setFocus();
    // The order is that of CheckTermination. Position 0, the employee, has no input control, and
    // the three reason lines are represented by the first.
    const QList<QWidget*> controls
        = {nullptr, edMiejsceWyst, edOkresWyp, deUplywDnia, edSiedzibaSadu, edPrzycz1};
    if (!reportMissing(CheckTermination(*DocumentData), LastTerminationItem, controls))
        return;
    saveDocument();
}

void TfrmEditRozwUm::btnAnulujClick()
{
    // As in btnOKClick, the control in use gives up the focus first, so that its last input can
    // count as a change for the question.
    btnAnuluj->setFocus();
    cancelDocument();
}
