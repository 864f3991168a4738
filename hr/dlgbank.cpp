/*
 * Shows the bank register in a grid and copies the chosen bank into the employee card. The
 * constructor opens the browse dataset for banks, binds the grid to it and takes the buttons and
 * closing steps from the shared picker helpers. Editing and adding open a bank editor for one
 * operation, while deleting goes straight to the data context. While a picker exists, frmDlgBank
 * points to the one created last, until that one is destroyed.
 */
#include "hr/dlgbank.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "hr/dictpicker.h"
#include "hr/edbank.h"
#include "hr/editperson.h"
#include "platform/db/field.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QVBoxLayout>

TfrmDlgBank* frmDlgBank = nullptr;

TfrmDlgBank::TfrmDlgBank(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgBank"));
    setWindowTitle(QStringLiteral("Wybierz Bank"));
    pnlCaption->setText(QStringLiteral("BANKI"));
    // The kind must be chosen before the open call, and the data source can be tied to the browse
    // dataset only after it.
    BrowseKind = bkBankGet;
    DmPrcOpenBrowse();
    source_ = new db::DataSource(DmPrcGetBrowseSrc(), this);

    auto* layout = new QVBoxLayout(pnlCenter);
    grdBank = ui::named(new ui::DbGrid(pnlCenter), "grdBank");
    grdBank->setReadOnly(true);
    grdBank->setDataSource(source_);
    grdBank->addColumn(QStringLiteral("Oddzial"), QStringLiteral("ODZIAŁ"));
    grdBank->addColumn(QStringLiteral("Nazwa"), QStringLiteral("NAZWA"));
    grdBank->addColumn(QStringLiteral("Ulica"), QStringLiteral("ULICA"));
    grdBank->addColumn(QStringLiteral("Dom"), QStringLiteral("DOM"));
    grdBank->addColumn(QStringLiteral("KodPocztowy"), QStringLiteral("KOD P."));
    grdBank->addColumn(QStringLiteral("Miasto"), QStringLiteral("MIASTO"));
    layout->addWidget(grdBank);

    const DictionaryPickerButtons buttons = BuildDictionaryPickerButtons(*this);
    // The pointers are kept as members because UpdateButtons needs them again after each add or
    // delete.
    btnWybierz = buttons.Wybierz;
    btnEdycja = buttons.Edycja;
    btnDodaj = buttons.Dodaj;
    btnUsun = buttons.Usun;
    btnZamknij = buttons.Zamknij;
    ui::on(btnWybierz, &QPushButton::clicked, this, &TfrmDlgBank::WybierzClick);
    ui::on(btnEdycja, &QPushButton::clicked, this, &TfrmDlgBank::EdycjaClick);
    ui::on(btnDodaj, &QPushButton::clicked, this, &TfrmDlgBank::DodajClick);
    ui::on(btnUsun, &QPushButton::clicked, this, &TfrmDlgBank::UsunClick);
    UpdateButtons();
    resize(760, 420);
    frmDlgBank = this;
    onActivate = [this] { grdBank->setFocus(); };
    onClose = [this](ui::CloseAction&) { CloseDictionaryPicker(source_->dataset()); };
}

TfrmDlgBank::~TfrmDlgBank()
{
    // The pointer is cleared only if it still refers to this picker, so destroying an older one
    // does not wipe out a newer one.
    if (frmDlgBank == this)
        frmDlgBank = nullptr;
}

void TfrmDlgBank::UpdateButtons()
{
    // The helper's struct is rebuilt from the members by position, so the order here has to follow
    // its declaration.
    UpdateDictionaryPickerButtons(
        {btnWybierz, btnEdycja, btnDodaj, btnUsun, btnZamknij}, source_->dataset());
}

void TfrmDlgBank::WybierzClick()
{
    // With target 'F', or with no employee card open, nothing is copied. The button's own OK
    // result does not depend on this, so the caller can still see that a row was chosen.
    if (BankPickTarget == QLatin1Char('F') || !frmEditPerson)
        return;
    db::Dataset* bank = source_->dataset();
    db::Dataset& person = *frmEditPerson->tblPerson;
    // The employee record must be in an editing state before its fields are set; one already being
    // edited is used as it is. Nothing is posted here, so saving remains the card's business.
    if (!person.isEditing())
        person.edit();
    // Values are copied as variants without passing through text. The names differ between the
    // tables, as with NrKonta, which goes to BankRachunek.
    auto copy = [&](const char* target, const char* field) {
        person.fieldByName(QLatin1String(target))
            .setValue(bank->fieldByName(QLatin1String(field)).value());
    };
    copy("BankNazwa", "Nazwa");
    copy("BankOddzial", "Oddzial");
    copy("BankUlica", "Ulica");
    copy("BankDom", "Dom");
    copy("BankMiasto", "Miasto");
    copy("BankKodPocztowy", "KodPocztowy");
    copy("BankRachunek", "NrKonta");
}

void TfrmDlgBank::EdycjaClick()
{
    auto editor = ui::makeForm<TfrmEditBank>();
    editor->setWindowTitle(QStringLiteral("Poprawianie danych banku"));
    // The editor is freed when this method returns, whether the user saved or not.
    editor->ShowEdit();
}

void TfrmDlgBank::DodajClick()
{
    auto editor = ui::makeForm<TfrmEditBank>();
    editor->setWindowTitle(QStringLiteral("Wprowadzanie nowego banku"));
    editor->ShowAdd();
    // The editor is freed before the button states are worked out again.
    editor.reset();
    UpdateButtons();
}

void TfrmDlgBank::UsunClick()
{
    db::Dataset* browse = source_->dataset();
    // The empty check comes first, so the user is never asked to delete a row that does not exist.
    if (!browse->isEmpty()
        && AskConfirmation(
               QStringLiteral("Czy na pewno chcesz skasować dane o podświetlonym banku ?"), 2)
            == ui::MsgButton::Yes)
        DmPrcDelete();
    grdBank->setFocus();
    UpdateButtons();
}
