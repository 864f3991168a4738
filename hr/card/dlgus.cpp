/*
 * Sets up the shared dictionary picker for tax offices and adds a second list with the bank
 * accounts of the office under the cursor. The layout built here gives the base form its columns,
 * captions and questions; a change of the current row refills the account list; choosing runs
 * Pick, which writes to the employee card, to SelectedName or to neither, by PickTarget. The card
 * branch reads the account back from the text of the selected line, so FillAccounts and Pick share
 * one line format.
 */
#include "hr/card/dlgus.h"

#include "common/globvar.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "hr/card/editperson.h"
#include "hr/dictionaries/dictpicker.h"
#include "hr/dictionaries/edus.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/ui/formkit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

DictionaryPickerLayout officePicker()
{
    DictionaryPickerLayout layout{
        .name = "frmDlgUS",
        .title = QStringLiteral("Wybierz Urząd Skarbowy"),
        .caption = QStringLiteral("URZĘDY SKARBOWE"),
        .browseKind = bkUrzedySkGet,
        .gridName = "grdUS",
        .columns = {{QStringLiteral("Id"), QStringLiteral("ID")},
            {QStringLiteral("Nazwa"), QStringLiteral("NAZWA")},
            {QStringLiteral("Miasto"), QStringLiteral("MIASTO")},
            {QStringLiteral("Ulica"), QStringLiteral("ULICA")},
            {QStringLiteral("Dom"), QStringLiteral("DOM")},
            {QStringLiteral("KodPocztowy"), QStringLiteral("KOD P.")},
            {QStringLiteral("Oddzial"), QStringLiteral("ODZIAŁ")},
            {QStringLiteral("BankNazwa"), QStringLiteral("NAZWA BANKU")}},
        .size = QSize(900, 460),
        .editTitle = QStringLiteral("Poprawianie danych Urzędu Skarbowego"),
        .addTitle = QStringLiteral("Wprowadzanie nowego Urzędu Skarbowego"),
        .deleteQuestion = QStringLiteral("Czy na pewno chcesz skasować dane o podświetlonym "
                                         "Urzędzie Skarbowym ?"),
        .refreshAfterEdit = true,
    };
    // The loop pairs these headings with the numbered fields by position: index 0 gives Konto1 and
    // "KONTO PDOP", index 4 gives Konto5. Reordering the list would put headings over the wrong
    // accounts.
    const QStringList accounts{QStringLiteral("KONTO PDOP"), QStringLiteral("KONTO PO"),
        QStringLiteral("KONTO PDOF"), QStringLiteral("KONTO DPJB"),
        QStringLiteral("KONTO POZ. DOCH.")};
    for (int i = 0; i < 5; ++i)
        layout.columns.push_back({QStringLiteral("Konto%1").arg(i + 1), accounts.at(i)});
    return layout;
}

} // namespace

TfrmDlgUS::TfrmDlgUS(QWidget* owner)
    : TfrmDictionaryPicker(owner, officePicker())
{
    auto* right = new QVBoxLayout;
    auto* kontaCaption = new QLabel(QStringLiteral("Wy&bierz numer konta bankowego :"), pnlCenter);
    right->addWidget(kontaCaption);
    lbKonta = ui::named(new QListWidget(pnlCenter), "lbKonta");
    kontaCaption->setBuddy(lbKonta);
    lbKonta->setFixedWidth(260);
    right->addWidget(lbKonta);
    centerLayout_->addLayout(right);
    // The list comes after the grid, before the buttons, as Tab goes.
    setTabOrder(grid, lbKonta);

    // Only a signal without a field refills the list. One that names a field is ignored, so the
    // selected account survives it.
    connect(source_, &db::DataSource::dataChanged, this, [this](db::Field* field) {
        if (!field)
            FillAccounts();
    });
    FillAccounts();
}

void TfrmDlgUS::FillAccounts()
{
    lbKonta->clear();
    db::Dataset* office = browse();
    if (!office || !office->isActive() || office->isEmpty())
        return;
    for (int i = 1; i <= 5; ++i) {
        // The prefix, as in "Konto3: ", is eight characters long and Pick cuts off exactly that
        // many. A longer prefix needs the same change there.
        lbKonta->addItem(QStringLiteral("Konto%1: ").arg(i)
            + office->fieldByName(QStringLiteral("Konto%1").arg(i)).asString());
    }
    // Rows count from zero, so row 2 is Konto3, headed "KONTO PDOF" in the grid.
    lbKonta->setCurrentRow(2);
}

ui::FormPtr<TfrmDictionaryEditor> TfrmDlgUS::MakeEditor()
{
    return ui::makeForm<TfrmEditUS>();
}

void TfrmDlgUS::Pick()
{
    db::Dataset* office = browse();
    if (PickTarget == QLatin1Char('F'))
        return;
    if (PickTarget == QLatin1Char('I')) {
        SelectedName = office->fieldByName(QStringLiteral("Nazwa")).asString();
        return;
    }
    if (!frmEditPerson)
        return;
    db::Dataset& person = *frmEditPerson->tblPerson;
    if (!person.isEditing())
        person.edit();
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
    // From "Konto3: 1234" mid(8) leaves "1234". With an empty list there is no current line and
    // the card's account becomes an empty text.
    const QListWidgetItem* line = lbKonta->currentItem();
    person.fieldByName(QStringLiteral("USKonto"))
        .setAsString(line ? line->text().mid(8) : QString());
}
