/*
 * Builds an editor form for one tax-office record and adds account filling and a number check to
 * it. officeEditor describes the rows, the base class turns them into edits, and the constructor
 * then fetches the accounts and the GX number by row index. Fields are read, written and posted
 * through the data context's current edit dataset, so that dataset has to be in place before the
 * user leaves the first account or presses OK.
 */
#include "hr/edus.h"

#include "common/msgbox.h"
#include "data/dmprc.h"
#include "hr/dictedit.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/ui/exceptions.h"

namespace {

// The rows of the accounts follow the bank's name; the number in GX follows
// the accounts.
constexpr int FirstAccountRow = 7;
// Row indexes count from 0: seven text rows take 0 to 6, the accounts 7 to 11 and the GX number
// 12. A row added to officeEditor ahead of them must move these constants too, or the constructor
// picks the wrong edits.
constexpr int GxRow = FirstAccountRow + 5;

DictionaryEditorLayout officeEditor()
{
    DictionaryEditorLayout layout{
        .name = "frmEditUS",
        .title = QStringLiteral("Kartoteki - [ Urząd Skarbowy ]"),
        .caption = QStringLiteral("URZĄD SKARBOWY"),
        .rows = {{"edNazwa", QStringLiteral("Nazwa :"), QStringLiteral("Nazwa"), 300},
            {"edOddzial", QStringLiteral("Oddział :"), QStringLiteral("Oddzial"), 220},
            {"edUlica", QStringLiteral("Ulica :"), QStringLiteral("Ulica"), 260},
            {"edDom", QStringLiteral("Dom :"), QStringLiteral("Dom"), 80},
            {"edKodPocztowy", QStringLiteral("Kod pocz.:"), QStringLiteral("KodPocztowy"), 80},
            {"edMiasto", QStringLiteral("Miasto :"), QStringLiteral("Miasto"), 220},
            {"edBankNazwa", QStringLiteral("Bank :"), QStringLiteral("BankNazwa"), 300}},
        .size = QSize(520, 520),
    };
    for (int i = 1; i <= 5; ++i)
        layout.rows.push_back({QByteArray("edKonto") + QByteArray::number(i),
            QStringLiteral("Konto %1 :").arg(i), QStringLiteral("Konto%1").arg(i), 220});
    layout.rows.push_back({"edIDGX", QStringLiteral("Nr w GX :"), QStringLiteral("IDGX"), 80});
    layout.rows.push_back({"edKodUS", QStringLiteral("Kod US :"), QStringLiteral("KOD_US"), 80});
    return layout;
}

} // namespace

std::array<QString, 4> DerivedTaxAccounts(const QString& konto1)
{
    // For example "10001" gives the prefix "1000" and the accounts "10002", "10003", "10005" and
    // "10007".
    const QString prefix = konto1.left(konto1.size() - 1);
    return {prefix + QLatin1Char('2'), prefix + QLatin1Char('3'), prefix + QLatin1Char('5'),
        prefix + QLatin1Char('7')};
}

TfrmEditUS::TfrmEditUS(QWidget* owner)
    : TfrmDictionaryEditor(owner, officeEditor())
{
    for (int i = 0; i < 5; ++i)
        edKonto[size_t(i)] = edit(FirstAccountRow + i);
    edIDGX = edit(GxRow);
    ui::connectGuarded(edKonto[0], &QLineEdit::editingFinished, this, [this] { edKonto1Exit(); });
}

void TfrmEditUS::edKonto1Exit()
{
    const db::DatasetState state = DmPrcGetState();
    // Outside editing or inserting the record takes no field values, so leaving the edit then
    // changes nothing.
    if (state != db::DatasetState::Edit && state != db::DatasetState::Insert)
        return;
    db::Dataset* office = DmPrcGetEditSrc();
    const auto accounts = DerivedTaxAccounts(edKonto[0]->text().trimmed());
    // accounts[0] belongs to Konto2, hence the offset of 2. Values typed there before are
    // overwritten.
    for (int i = 0; i < 4; ++i)
        office->fieldByName(QStringLiteral("Konto%1").arg(i + 2)).setAsString(accounts[size_t(i)]);
}

void TfrmEditUS::btnOKClick()
{
    // With no result set, the early return below keeps the form open so that the number can be
    // typed.
    setModalResult(ui::ModalResult::None);
    // Leaving the focused field writes what was typed into the record.
    btnOK->setFocus();
    // An empty number counts as 0: the export needs a number either way.
    if (DmPrcGetEditSrc()->fieldByName(QStringLiteral("IDGX")).asInteger() == 0
        && AskYesNo(QStringLiteral("Proszę  wypełnic pole nr w GX.\rPole to jest niezbędne do "
                                   "poprawnego eksporu danych do programu GX\r\rCzy chcesz "
                                   "nadać nr GX ?"))
            == ui::MsgButton::Yes) {
        edIDGX->setFocus();
        return;
    }
    const db::DatasetState state = DmPrcGetState();
    if (state == db::DatasetState::Edit || state == db::DatasetState::Insert)
        DmPrcPost();
    setModalResult(ui::ModalResult::Yes);
}
