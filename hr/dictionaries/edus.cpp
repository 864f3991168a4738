/*
 * Extends the dictionary editor with tax-office account rules and a check of the GX number. The
 * layout is assembled first, and the constructor then picks the account edits and the GX edit out
 * of it by row index. Leaving an account edit may reformat that account and, for the first one,
 * fill in the other four. Confirming moves the focus away first, so those rules have run before
 * the record is checked and posted.
 */
#include "hr/dictionaries/edus.h"

#include "common/msgbox.h"
#include "common/onlydigits.h"
#include "data/dmprc.h"
#include "hr/dictionaries/dictedit.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/ui/exceptions.h"

#include <algorithm>

namespace {

// The rows of the accounts follow the bank's name; the number in GX follows
// the accounts.
constexpr int FirstAccountRow = 7;
// Rows count from 0: seven fixed rows take 0 to 6, the accounts 7 to 11, and the GX number 12.
// Adding or moving a row in officeEditor means adjusting these indexes, or the wrong edits get the
// account handling.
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
    // The number links the three texts: i = 3 gives the edit edKonto3, the caption "Konto 3 :" and
    // the field Konto3.
    for (int i = 1; i <= 5; ++i)
        layout.rows.push_back({QByteArray("edKonto") + QByteArray::number(i),
            QStringLiteral("Konto %1 :").arg(i), QStringLiteral("Konto%1").arg(i), 220});
    layout.rows.push_back({"edIDGX", QStringLiteral("Nr w GX :"), QStringLiteral("IDGX"), 80});
    layout.rows.push_back({"edKodUS", QStringLiteral("Kod US :"), QStringLiteral("KOD_US"), 80});
    return layout;
}

} // namespace

namespace {

// Digits and spaces only, and `count` digits.
bool isAccountOf(const QString& text, int count)
{
    // Spaces are allowed but not counted, so an account matches whether or not it is written in
    // groups.
    return !text.isEmpty()
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || c == u' '; })
        && OnlyDigits(text).size() == count;
}

} // namespace

std::optional<std::array<QString, 4>> DerivedTaxAccounts(const QString& konto1)
{
    const QString account = konto1.trimmed();
    if (!isAccountOf(account, 20))
        return std::nullopt;
    // Only the last character is replaced, so spaces inside the number are kept. For example,
    // 12345678901234567891 gives the same text ending in 2, 3, 5 and 7. The trim above ensures
    // that the character cut off is a digit and not a trailing space.
    const QString prefix = account.left(account.size() - 1);
    return std::array<QString, 4>{prefix + QLatin1Char('2'), prefix + QLatin1Char('3'),
        prefix + QLatin1Char('5'), prefix + QLatin1Char('7')};
}

QString FormatTaxAccount(const QString& account)
{
    const QString text = account.trimmed();
    // Text that is not a 26-digit account is returned exactly as given, including its outer
    // spaces.
    if (!isAccountOf(text, 26))
        return account;
    const QString digits = OnlyDigits(text);
    QString formatted = digits.left(2);
    // Two leading digits and six groups of four make 26: 12345678901234567890123456 becomes "12
    // 3456 7890 1234 5678 9012 3456". Formatting that result again gives the same text.
    for (int i = 2; i < 26; i += 4)
        formatted += QLatin1Char(' ') + digits.mid(i, 4);
    return formatted;
}

TfrmEditUS::TfrmEditUS(QWidget* owner)
    : TfrmDictionaryEditor(owner, officeEditor())
{
    for (int i = 0; i < 5; ++i) {
        edKonto[size_t(i)] = edit(FirstAccountRow + i);
        // The index is captured by value because the loop variable is gone by the time the signal
        // arrives.
        ui::connectGuarded(
            edKonto[size_t(i)], &QLineEdit::editingFinished, this, [this, i] { edKontoExit(i); });
    }
    edIDGX = edit(GxRow);
}

void TfrmEditUS::edKontoExit(int index)
{
    // Fields are written only while the record is being edited or inserted; in any other state
    // leaving the edit changes nothing.
    const db::DatasetState state = DmPrcGetState();
    if (state != db::DatasetState::Edit && state != db::DatasetState::Insert)
        return;
    db::Dataset* office = DmPrcGetEditSrc();
    const QString typed = edKonto[size_t(index)]->text();
    const QString formatted = FormatTaxAccount(typed);
    // The index starts at 0 and the field names at 1, so index 0 writes Konto1. An account already
    // in its final form is not written again.
    if (formatted != typed)
        office->fieldByName(QStringLiteral("Konto%1").arg(index + 1)).setAsString(formatted);
    if (index != 0)
        return;
    const auto accounts = DerivedTaxAccounts(typed);
    if (!accounts)
        return;
    // The four derived accounts go to Konto2 to Konto5 and replace what those fields held. A first
    // account of 26 digits never gets this far.
    for (int i = 0; i < 4; ++i)
        office->fieldByName(QStringLiteral("Konto%1").arg(i + 2))
            .setAsString((*accounts)[size_t(i)]);
}

void TfrmEditUS::btnOKClick()
{
    // With None set first, both the early return below and an exception from posting leave the
    // result unconfirmed.
    setModalResult(ui::ModalResult::None);
    // Leaving the focused field writes what was typed into the record.
    btnOK->setFocus();
    // An empty number counts as 0: the export needs a number either way.
    if (DmPrcGetEditSrc()->fieldByName(QStringLiteral("IDGX")).asInteger() == 0
        && AskYesNo(QStringLiteral("Proszę  wypełnic pole nr w GX.\rPole to jest niezbędne do "
                                   "poprawnego eksporu danych do programu GX\r\rCzy chcesz "
                                   "nadać nr GX ?"))
            == ui::MsgButton::Yes) {
        // A Yes answer returns to the editor with the cursor in the GX field and nothing posted;
        // any other answer goes on to post the record with the number still 0.
        edIDGX->setFocus();
        return;
    }
    const db::DatasetState state = DmPrcGetState();
    // Posting is skipped when the record is in neither edit nor insert state, and the editor still
    // closes with Yes.
    if (state == db::DatasetState::Edit || state == db::DatasetState::Insert)
        DmPrcPost();
    setModalResult(ui::ModalResult::Yes);
}
