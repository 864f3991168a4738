/*
 * Lets the user edit one transfer order in a modal dialog and print it from there.
 * TEditPrzel::Execute creates the form, LoadForm copies the transfer into the widgets, and
 * SaveForm copies them back when the dialog ends with OK or just before printing. The form keeps
 * no data of its own beyond its widgets: it reaches the transfer and the event handlers through
 * its owner, which must outlive it. The lookup buttons pass the texts of one tab through a handler
 * and write back the parts it approves.
 */
#include "reports/transfers/edprzelew.h"

#include "common/checkdigits.h"
#include "common/msgbox.h"
#include "common/widgets/floatedit.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/formkit.h"
#include "reports/transfers/qvprintprzel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QComboBox* list(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = ui::named(new QComboBox(parent), name);
    combo->addItems(items);
    return combo;
}

// Puts an edit and an ellipsis button side by side as one form row. Adding the edit to the row's
// layout makes the row its parent, whatever parent it was created with. The button goes out
// through the reference because the form connects, enables and hides it later.
QWidget* withButton(QWidget* parent, QLineEdit* edit, QToolButton*& button, const char* name)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(edit, 1);
    button = ui::ellipsisButton(row, name, QString());
    layout->addWidget(button);
    return row;
}

} // namespace

TfrmEdPrzelew::TfrmEdPrzelew(TEditPrzel& owner)
    : ui::Form(nullptr)
    , owner_(owner)
{
    setObjectName(QStringLiteral("frmEdPrzelew"));
    setWindowTitle(QStringLiteral("Drukowanie polecenia przelewu"));
    setKeyPreview(true);
    setMinimumWidth(480);
    auto* layout = new QVBoxLayout(this);
    pgcStrony = ui::named(new QTabWidget(this), "pgcStrony");
    layout->addWidget(pgcStrony);

    // The pages are created without a parent; addTab hands each one to the tab widget, which then
    // owns it.
    auto* debited = new QWidget;
    auto* c = new QFormLayout(debited);
    edCFirma = ui::lineEdit(debited, "edCFirma");
    c->addRow(QStringLiteral("&Nazwa firmy :"),
        withButton(debited, edCFirma, edCFirmaButton, "edCFirmaButton"));
    edCKod = ui::lineEdit(debited, "edCKod");
    c->addRow(QStringLiteral("&Kod :"), edCKod);
    edCMiasto = ui::lineEdit(debited, "edCMiasto");
    c->addRow(QStringLiteral("&Miasto :"), edCMiasto);
    edCUlica = ui::lineEdit(debited, "edCUlica");
    c->addRow(QStringLiteral("&Ulica, dom :"), edCUlica);
    edCKonto = ui::lineEdit(debited, "edCKonto");
    c->addRow(QStringLiteral("Numer konta :"),
        withButton(debited, edCKonto, edCKontoButton, "edCKontoButton"));
    pgcStrony->addTab(debited, QStringLiteral("W ciężar rachunku"));

    auto* credited = new QWidget;
    auto* d = new QFormLayout(credited);
    edDFirma = ui::lineEdit(credited, "edDFirma");
    d->addRow(QStringLiteral("&Nazwa firmy :"),
        withButton(credited, edDFirma, edDFirmaButton, "edDFirmaButton"));
    edDKod = ui::lineEdit(credited, "edDKod");
    d->addRow(QStringLiteral("&Kod :"), edDKod);
    edDMiasto = ui::lineEdit(credited, "edDMiasto");
    d->addRow(QStringLiteral("&Miasto :"), edDMiasto);
    edDUlica = ui::lineEdit(credited, "edDUlica");
    d->addRow(QStringLiteral("&Ulica, dom :"), edDUlica);
    edDKonto = ui::lineEdit(credited, "edDKonto");
    d->addRow(QStringLiteral("Numer k&onta :"), edDKonto);
    pgcStrony->addTab(credited, QStringLiteral("Na dobro rachunku"));

    auto* tax = new QWidget;
    auto* t = new QFormLayout(tax);
    // The position in the list is the value stored: LoadForm and SaveForm convert between index
    // and TTypFormularza directly. "VAT-7" is item 4 and tfVAT7 is 4, so items may only follow the
    // enum's order.
    cbxFormularz = list(tax, "cbxFormularz",
        {QStringLiteral("[BRAK]"), QStringLiteral("PIT-5"), QStringLiteral("PIT-5L"),
            QStringLiteral("CIT-2"), QStringLiteral("VAT-7"), QStringLiteral("PIT-28")});
    t->addRow(QStringLiteral("Formularz :"), cbxFormularz);
    // Same order as TTypOkresu, for the same reason: "Miesiąc" is item 3 and toMiesiac is 3.
    cbxTypOkresu = list(tax, "cbxTypOkresu",
        {QStringLiteral("[BRAK]"), QStringLiteral("Rok"), QStringLiteral("Kwartał"),
            QStringLiteral("Miesiąc"), QStringLiteral("Dekada"), QStringLiteral("Dzień")});
    t->addRow(QStringLiteral("Typ okresu :"), cbxTypOkresu);
    // Same order as TTypIdent: "PESEL" is item 3 and tiPESEL is 3.
    cbxTypIdent = list(tax, "cbxTypIdent",
        {QStringLiteral("[BRAK]"), QStringLiteral("NIP"), QStringLiteral("REGON"),
            QStringLiteral("PESEL"), QStringLiteral("Dowód osobisty"), QStringLiteral("Paszport"),
            QStringLiteral("Inny dokument tożsamości")});
    t->addRow(QStringLiteral("Typ ident. :"), cbxTypIdent);
    detOkres = ui::named(new ui::DateEdit(tax), "detOkres");
    t->addRow(QStringLiteral("Okres :"), detOkres);
    edtIdent = ui::lineEdit(tax, "edtIdent");
    t->addRow(QStringLiteral("Identyfikator :"), edtIdent);
    pgcStrony->addTab(tax, QStringLiteral("Podatkowe"));

    auto* bottom = new QFormLayout;
    edData = ui::named(new ui::DateEdit(this), "edData");
    bottom->addRow(QStringLiteral("&Data :"), edData);
    edKwota = ui::named(new TFloatEdit(this), "edKwota");
    edKwota->setDisplayFormat(QStringLiteral(",0.00;-,0.00"));
    edKwota->setEditFormat(QStringLiteral("0.00"));
    edKwota->setSigned(true);
    bottom->addRow(QStringLiteral("K&wota :"), edKwota);
    edTytulem = ui::named(new QPlainTextEdit(this), "edTytulem");
    edTytulem->setFixedHeight(60);
    bottom->addRow(QStringLiteral("&Tytuł przelewu :"), edTytulem);
    layout->addLayout(bottom);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnDruk = ui::named(
        new ui::Button(QStringLiteral("&Drukuj"), this, ui::ModalResult::OK), "btnDruk");
    btnAnuluj = ui::named(
        new ui::Button(QStringLiteral("&Anuluj"), this, ui::ModalResult::Cancel), "btnAnuluj");
    buttons->addWidget(btnDruk);
    buttons->addWidget(btnAnuluj);
    layout->addLayout(buttons);

    connect(btnDruk, &QPushButton::clicked, this, [this] { btnDrukClick(); });
    connect(edCFirmaButton, &QToolButton::clicked, this, [this] { edCFirmaButtonClick(); });
    connect(edCKontoButton, &QToolButton::clicked, this, [this] { edCKontoButtonClick(); });
    connect(edDFirmaButton, &QToolButton::clicked, this, [this] { edDFirmaButtonClick(); });
    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

// Matches the buttons to the handlers the owner has when the dialog is shown. Without OnPrint the
// print button stays visible but disabled; a lookup button without a handler disappears
// altogether.
void TfrmEdPrzelew::FormShow()
{
    btnDruk->setEnabled(bool(owner_.OnPrint));
    // Pairs each button with the address of its handler, so the std::function objects are tested
    // in place and not copied.
    for (auto [button, event] : {std::pair{edCFirmaButton, &owner_.OnGetCiezar},
             std::pair{edCKontoButton, &owner_.OnGetCiezarBank},
             std::pair{edDFirmaButton, &owner_.OnGetDobro}}) {
        button->setEnabled(bool(*event));
        button->setVisible(bool(*event));
    }
}

void TfrmEdPrzelew::btnDrukClick()
{
    // The button's modal result closes the dialog with OK afterwards, so the
    // caller saves the values on screen once more.
    btnDruk->setEnabled(false);
    // Printing may show messages and so process further clicks; the disabled button keeps a second
    // order from starting meanwhile. The guard enables it again however the method ends.
    const auto enable = qScopeGuard([this] { btnDruk->setEnabled(true); });
    if (owner_.HasPrzelew() && owner_.OnPrint) {
        // The handler receives the TEditPrzel and finds the order in its transfer, so the texts on
        // screen have to be stored before the account is checked and OnPrint is called.
        owner_.SaveForm();
        // A wrong account still prints; the user is told before the order goes.
        const QString account = owner_.Przelew()->NaDobro.NumerKonta;
        // The account is cleaned before it is called missing: "PL -" leaves nothing and gives the
        // first message, while "12" gives the second, with the text as typed.
        if (!IsValidNrb(account))
            ShowWarning(CleanNumerKonta(account).isEmpty()
                    ? QStringLiteral("Brak numeru rachunku odbiorcy.")
                    : QStringLiteral("Numer rachunku odbiorcy %1 nie jest poprawnym numerem "
                                     "rachunku bankowego (NRB).")
                          .arg(account));
        owner_.OnPrint(owner_);
    }
}

// Shared by the three lookup buttons. debited chooses the tab; takeFirm and takeBank are the
// proposal the handler starts from, and it may change both because it gets them by reference. The
// fields change after the call and according to the flags it leaves, so a handler that clears both
// leaves the tab as it was.
void TfrmEdPrzelew::lookUp(const TGetRachEvent& event, bool debited, bool takeFirm, bool takeBank)
{
    if (!event)
        return;
    QLineEdit* name = debited ? edCFirma : edDFirma;
    QLineEdit* code = debited ? edCKod : edDKod;
    QLineEdit* town = debited ? edCMiasto : edDMiasto;
    QLineEdit* street = debited ? edCUlica : edDUlica;
    QLineEdit* account = debited ? edCKonto : edDKonto;
    // The handler works on copies: a text it changes without the matching flag never reaches the
    // screen.
    QString n = name->text(), k = code->text(), m = town->text(), u = street->text(),
            a = account->text();
    event(owner_, n, k, m, u, a, takeFirm, takeBank);
    if (takeFirm) {
        name->setText(n);
        code->setText(k);
        town->setText(m);
        street->setText(u);
    }
    if (takeBank)
        account->setText(a);
}

void TfrmEdPrzelew::edCFirmaButtonClick()
{
    lookUp(owner_.OnGetCiezar, true, true, false);
}

// The payer's firm and account have separate handlers, so picking another account proposes no
// change to the name and address.
void TfrmEdPrzelew::edCKontoButtonClick()
{
    lookUp(owner_.OnGetCiezarBank, true, false, true);
}

// The receiver has one lookup, which proposes firm and account together.
void TfrmEdPrzelew::edDFirmaButtonClick()
{
    lookUp(owner_.OnGetDobro, false, true, true);
}

void TfrmEdPrzelew::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    HandleFormKeyDown(*this, Key, Shift, escControl_);
}

TEditPrzel::TEditPrzel(QObject* owner)
    : QObject(owner)
{
}

bool TEditPrzel::HasPrzelew()
{
    // przelew_ is a guarded pointer and turns null when the transfer is destroyed, so this also
    // catches a transfer deleted after it was assigned.
    if (przelew_)
        return true;
    ShowInformation(QStringLiteral("Nie można wykonać operacji. Nie przypisano danych przelewu."));
    return false;
}

int TEditPrzel::Execute()
{
    if (!HasPrzelew())
        return 0;
    const ui::FormPtr<TfrmEdPrzelew> dialog = ui::makeForm<TfrmEdPrzelew>(*this);
    // LoadForm and SaveForm return at once while form_ is null, so it has to be set before either
    // is called.
    form_ = dialog.get();
    // Declared after the dialog and therefore run before the dialog is destroyed, so form_ never
    // points to a deleted form.
    const auto forget = qScopeGuard([this] { form_ = nullptr; });
    LoadForm();
    const ui::ModalResult result = dialog->showModal();
    if (result == ui::ModalResult::OK)
        SaveForm();
    return int(result);
}

void TEditPrzel::LoadForm()
{
    if (!form_ || !przelew_)
        return;
    const TPrzelew& p = *przelew_;
    TfrmEdPrzelew& f = *form_;
    f.edCFirma->setText(p.WCiezar.Nazwa);
    f.edCKod->setText(p.WCiezar.Kod);
    f.edCMiasto->setText(p.WCiezar.Miasto);
    f.edCUlica->setText(p.WCiezar.UlicaDom);
    f.edCKonto->setText(p.WCiezar.NumerKonta);
    f.edDFirma->setText(p.NaDobro.Nazwa);
    f.edDKod->setText(p.NaDobro.Kod);
    f.edDMiasto->setText(p.NaDobro.Miasto);
    f.edDUlica->setText(p.NaDobro.UlicaDom);
    f.edDKonto->setText(p.NaDobro.NumerKonta);
    // A symbol beyond the list's six shows no item.
    f.cbxFormularz->setCurrentIndex(
        p.Podatkowe.Formularz < f.cbxFormularz->count() ? p.Podatkowe.Formularz : -1);
    // The enumerator's value serves as the list index, and 0 selects "[BRAK]".
    f.cbxTypOkresu->setCurrentIndex(p.Podatkowe.TypOkresu);
    f.cbxTypIdent->setCurrentIndex(p.Podatkowe.TypIdent);
    f.detOkres->setDate(p.Podatkowe.Okres);
    f.edtIdent->setText(p.Podatkowe.NrIdent);
    f.edData->setDate(p.Pozostale.Data);
    f.edKwota->setValue(p.Pozostale.Kwota.toDouble());
    f.edTytulem->setPlainText(p.Pozostale.Tytulem);
}

void TEditPrzel::SaveForm()
{
    if (!form_ || !przelew_)
        return;
    TPrzelew& p = *przelew_;
    const TfrmEdPrzelew& f = *form_;
    // Filled by position in the order of TRach's members: name, postal code, town, street,
    // account. All five are strings, so reordering the struct would swap values here without a
    // compiler error.
    p.WCiezar = {f.edCFirma->text(), f.edCKod->text(), f.edCMiasto->text(), f.edCUlica->text(),
        f.edCKonto->text()};
    p.NaDobro = {f.edDFirma->text(), f.edDKod->text(), f.edDMiasto->text(), f.edDUlica->text(),
        f.edDKonto->text()};
    // No item chosen keeps no symbol.
    const int form = f.cbxFormularz->currentIndex();
    p.Podatkowe.Formularz = form < 0 ? tfBrak : TTypFormularza(form);
    // An empty selection has index -1; max turns it into 0, the "none" value of both enums.
    p.Podatkowe.TypOkresu = TTypOkresu(std::max(0, f.cbxTypOkresu->currentIndex()));
    p.Podatkowe.TypIdent = TTypIdent(std::max(0, f.cbxTypIdent->currentIndex()));
    p.Podatkowe.Okres = f.detOkres->date();
    p.Podatkowe.NrIdent = f.edtIdent->text();
    p.Pozostale.Data = f.edData->date();
    p.Pozostale.Kwota = sys::Currency::fromDouble(f.edKwota->Value());
    p.Pozostale.Tytulem = f.edTytulem->toPlainText();
}
