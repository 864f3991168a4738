/*
 * Adapts the general dictionary picker to banks by supplying its layout, its editor form and the
 * effect of a choice. Pick takes the current row of the browse dataset and writes it into the
 * employee card's dataset, which it leaves in edit state without posting. The global frmDlgBank
 * refers to the picker built last.
 */
#include "hr/card/dlgbank.h"

#include "common/globvar.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "hr/card/editperson.h"
#include "hr/dictionaries/dictpicker.h"
#include "hr/dictionaries/edbank.h"
#include "platform/db/field.h"

TfrmDlgBank* frmDlgBank = nullptr;

namespace {

const DictionaryPickerLayout BankPicker{
    .name = "frmDlgBank",
    .title = QStringLiteral("Wybierz Bank"),
    .caption = QStringLiteral("BANKI"),
    .browseKind = bkBankGet,
    .gridName = "grdBank",
    .columns = {{QStringLiteral("Oddzial"), QStringLiteral("ODZIAŁ")},
        {QStringLiteral("Nazwa"), QStringLiteral("NAZWA")},
        {QStringLiteral("Ulica"), QStringLiteral("ULICA")},
        {QStringLiteral("Dom"), QStringLiteral("DOM")},
        {QStringLiteral("KodPocztowy"), QStringLiteral("KOD P.")},
        {QStringLiteral("Miasto"), QStringLiteral("MIASTO")}},
    .size = QSize(760, 420),
    .editTitle = QStringLiteral("Poprawianie danych banku"),
    .addTitle = QStringLiteral("Wprowadzanie nowego banku"),
    .deleteQuestion = QStringLiteral("Czy na pewno chcesz skasować dane o podświetlonym banku ?"),
};

} // namespace

TfrmDlgBank::TfrmDlgBank(QWidget* owner)
    : TfrmDictionaryPicker(owner, BankPicker)
{
    frmDlgBank = this;
}

TfrmDlgBank::~TfrmDlgBank()
{
    // A newer picker may have taken over the pointer, and then it must stay set.
    if (frmDlgBank == this)
        frmDlgBank = nullptr;
}

ui::FormPtr<TfrmDictionaryEditor> TfrmDlgBank::MakeEditor()
{
    return ui::makeForm<TfrmEditBank>();
}

void TfrmDlgBank::Pick()
{
    // With target 'F', or when no employee card exists, the choice leaves the card untouched.
    if (BankPickTarget == QLatin1Char('F') || !frmEditPerson)
        return;
    db::Dataset* bank = browse();
    db::Dataset& person = *frmEditPerson->tblPerson;
    // The row has to be in edit state before the copies write to it.
    if (!person.isEditing())
        person.edit();
    auto copy = [&](const char* target, const char* field) {
        person.fieldByName(QLatin1String(target))
            .setValue(bank->fieldByName(QLatin1String(field)).value());
    };
    // The copies are unconditional, so bank details entered on the card earlier are replaced,
    // including the account number, which comes from NrKonta.
    copy("BankNazwa", "Nazwa");
    copy("BankOddzial", "Oddzial");
    copy("BankUlica", "Ulica");
    copy("BankDom", "Dom");
    copy("BankMiasto", "Miasto");
    copy("BankKodPocztowy", "KodPocztowy");
    copy("BankRachunek", "NrKonta");
}
