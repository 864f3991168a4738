/*
 * Shows the tax offices in a grid with a list of the current office's five accounts beside it.
 * When the data source reports a change without naming a field, the list is filled again from the
 * current row. Choosing an office does nothing, returns only its name, or fills the employee card
 * together with the account selected in the list, depending on PickTarget. Adding and editing go
 * through the tax-office editor, and the button states and closing steps come from the shared
 * picker helpers.
 */
#include "hr/dlgus.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "hr/dictpicker.h"
#include "hr/editperson.h"
#include "hr/edus.h"
#include "platform/db/field.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmDlgUS::TfrmDlgUS(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgUS"));
    setWindowTitle(QStringLiteral("Wybierz Urząd Skarbowy"));
    pnlCaption->setText(QStringLiteral("URZĘDY SKARBOWE"));
    // The kind decides which register the next call opens, so these lines must keep their order.
    BrowseKind = bkUrzedySkGet;
    DmPrcOpenBrowse();
    source_ = new db::DataSource(DmPrcGetBrowseSrc(), this);

    auto* layout = new QHBoxLayout(pnlCenter);
    grdUS = ui::named(new ui::DbGrid(pnlCenter), "grdUS");
    grdUS->setReadOnly(true);
    grdUS->setDataSource(source_);
    grdUS->addColumn(QStringLiteral("Id"), QStringLiteral("ID"));
    grdUS->addColumn(QStringLiteral("Nazwa"), QStringLiteral("NAZWA"));
    grdUS->addColumn(QStringLiteral("Miasto"), QStringLiteral("MIASTO"));
    grdUS->addColumn(QStringLiteral("Ulica"), QStringLiteral("ULICA"));
    grdUS->addColumn(QStringLiteral("Dom"), QStringLiteral("DOM"));
    grdUS->addColumn(QStringLiteral("KodPocztowy"), QStringLiteral("KOD P."));
    grdUS->addColumn(QStringLiteral("Oddzial"), QStringLiteral("ODZIAŁ"));
    grdUS->addColumn(QStringLiteral("BankNazwa"), QStringLiteral("NAZWA BANKU"));
    // The titles are matched to the fields by position: the first belongs to Konto1 and the third,
    // "KONTO PDOF", to Konto3. The list must keep five entries for the loop below.
    const QStringList accounts{QStringLiteral("KONTO PDOP"), QStringLiteral("KONTO PO"),
        QStringLiteral("KONTO PDOF"), QStringLiteral("KONTO DPJB"),
        QStringLiteral("KONTO POZ. DOCH.")};
    for (int i = 0; i < 5; ++i)
        grdUS->addColumn(QStringLiteral("Konto%1").arg(i + 1), accounts.at(i));
    layout->addWidget(grdUS, 1);
    auto* right = new QVBoxLayout;
    auto* kontaCaption = new QLabel(QStringLiteral("Wy&bierz numer konta bankowego :"), pnlCenter);
    right->addWidget(kontaCaption);
    lbKonta = ui::named(new QListWidget(pnlCenter), "lbKonta");
    // The buddy link makes the caption's keyboard shortcut move the focus to the account list.
    kontaCaption->setBuddy(lbKonta);
    lbKonta->setFixedWidth(260);
    right->addWidget(lbKonta);
    layout->addLayout(right);

    const DictionaryPickerButtons buttons = BuildDictionaryPickerButtons(*this);
    btnWybierz = buttons.Wybierz;
    btnEdycja = buttons.Edycja;
    btnDodaj = buttons.Dodaj;
    btnUsun = buttons.Usun;
    btnZamknij = buttons.Zamknij;
    ui::on(btnWybierz, &QPushButton::clicked, this, &TfrmDlgUS::WybierzClick);
    ui::on(btnEdycja, &QPushButton::clicked, this, &TfrmDlgUS::EdycjaClick);
    ui::on(btnDodaj, &QPushButton::clicked, this, &TfrmDlgUS::DodajClick);
    ui::on(btnUsun, &QPushButton::clicked, this, &TfrmDlgUS::UsunClick);
    // A change that names a single field is ignored, so it does not rebuild the list or reset the
    // account the user has selected.
    connect(source_, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        if (!field)
            FillAccounts();
    });
    // The connection is made only after the dataset was opened, so the list is filled once by hand
    // for the first row.
    FillAccounts();
    UpdateButtons();
    resize(900, 460);
    onActivate = [this] { grdUS->setFocus(); };
    onClose = [this](ui::CloseAction&) { CloseDictionaryPicker(source_->dataset()); };
}

void TfrmDlgUS::UpdateButtons()
{
    UpdateDictionaryPickerButtons(
        {btnWybierz, btnEdycja, btnDodaj, btnUsun, btnZamknij}, source_->dataset());
}

void TfrmDlgUS::FillAccounts()
{
    // Clearing comes before the checks, so an empty or closed register leaves no accounts of an
    // earlier office behind.
    lbKonta->clear();
    db::Dataset* browse = source_->dataset();
    if (!browse || !browse->isActive() || browse->isEmpty())
        return;
    for (int i = 1; i <= 5; ++i) {
        // The prefix "Konto1: " is eight characters long for each of the five numbers, and
        // WybierzClick cuts off exactly that many. Changing this text means changing the cut there
        // as well.
        lbKonta->addItem(QStringLiteral("Konto%1: ").arg(i)
            + browse->fieldByName(QStringLiteral("Konto%1").arg(i)).asString());
    }
    // List rows count from 0, so row 2 preselects Konto3, the account titled "KONTO PDOF" in the
    // grid. This happens on every refill and replaces an earlier choice.
    lbKonta->setCurrentRow(2);
}

void TfrmDlgUS::WybierzClick()
{
    db::Dataset* office = source_->dataset();
    // Target 'F' leaves everything as it is, and 'I' only stores the office's name in
    // SelectedName. Any other value means the employee card, which has to be open.
    if (PickTarget == QLatin1Char('F'))
        return;
    if (PickTarget == QLatin1Char('I')) {
        SelectedName = office->fieldByName(QStringLiteral("Nazwa")).asString();
        return;
    }
    if (!frmEditPerson)
        return;
    db::Dataset& person = *frmEditPerson->tblPerson;
    // Fields can be set only on a record being edited, so editing is started unless it is already
    // under way. The record is not posted here.
    if (!person.isEditing())
        person.edit();
    // These fields are copied as text, while the office's Id below is copied as a variant and
    // keeps its own type.
    auto copy = [&](const char* target, const char* field) {
        person.fieldByName(QLatin1String(target))
            .setAsString(office->fieldByName(QLatin1String(field)).asString());
    };
    copy("USNazwa", "Nazwa");
    copy("USOddzial", "Oddzial");
    copy("USUlica", "Ulica");
    copy("USDom", "Dom");
    copy("USMiasto", "Miasto");
    copy("USKodPocztowy", "KodPocztowy");
    copy("USBank", "BankNazwa");
    copy("KOD_US", "KOD_US");
    person.fieldByName(QStringLiteral("USIDKey"))
        .setValue(office->fieldByName(QStringLiteral("Id")).value());
    const QListWidgetItem* line = lbKonta->currentItem();
    // Removing the eight-character prefix leaves the bare account: "Konto3: 1234" gives "1234". An
    // empty account, or no selected line, writes an empty text.
    person.fieldByName(QStringLiteral("USKonto"))
        .setAsString(line ? line->text().mid(8) : QString());
}

void TfrmDlgUS::EdycjaClick()
{
    auto editor = ui::makeForm<TfrmEditUS>();
    editor->setWindowTitle(QStringLiteral("Poprawianie danych Urzędu Skarbowego"));
    editor->ShowEdit();
    // The editor is freed first, and then the grid's dataset is read again so that the changed
    // office appears. This happens even when the edit was cancelled.
    editor.reset();
    source_->dataset()->refresh();
}

void TfrmDlgUS::DodajClick()
{
    auto editor = ui::makeForm<TfrmEditUS>();
    editor->setWindowTitle(QStringLiteral("Wprowadzanie nowego Urzędu Skarbowego"));
    editor->ShowAdd();
    editor.reset();
    UpdateButtons();
}

void TfrmDlgUS::UsunClick()
{
    db::Dataset* browse = source_->dataset();
    // The question is asked only when there is a row to delete, and only a Yes deletes it. The
    // focus returns to the grid in either case.
    if (!browse->isEmpty()
        && AskConfirmation(QStringLiteral("Czy na pewno chcesz skasować dane o podświetlonym "
                                          "Urzędzie Skarbowym ?"),
               2)
            == ui::MsgButton::Yes)
        DmPrcDelete();
    grdUS->setFocus();
    UpdateButtons();
}
