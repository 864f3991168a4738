/*
 * Checks the dialog helpers by the requests they make. A MessageResponder is told which text to
 * expect and what to answer, the helper is called, and the recorded request is compared with the
 * wanted caption, icon, buttons and default. The input dialog is handled the same way through a
 * ModalDriver, which fills in the form and presses a button. Expectations have to be queued before
 * the call, because a helper returns only once it has its answer.
 */
#include "common/msgbox.h"
#include "tests/support/ui_seams.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// An unexpected message box or modal form fails the test that shows it.
const bool seamsInstalled = (test::installUiSeams(), true);

using ui::MsgButton;
using ui::MsgButtons;
using ui::MsgIcon;

// One helper call and the box it must produce. defaultButton is used twice: as the default the
// request names and as the value the helper returns.
struct BoxCase {
    const char* call;
    // Wraps the call with its other arguments already fixed, so helpers with different parameters
    // fit in one table and the loop supplies only the text.
    std::function<MsgButton(const QString&)> show;
    QString caption;
    MsgIcon icon;
    MsgButtons buttons;
    MsgButton defaultButton;
};

TEST(MessageBoxes, CaptionsIconsButtonsAndDefaults)
{
    // The number given to AskConfirmation picks the default: 1 is Yes, 2 is No, and 3 is Cancel
    // and also adds that button. 7 is outside the range and behaves like 1. AskOkCancel has just
    // two buttons, yet 3 selects Cancel there too.
    const BoxCase cases[] = {
        {"ShowInformation", [](const QString& t) { return ShowInformation(t, true); }, "Komunikat",
            MsgIcon::Information, MsgButtons::OK, MsgButton::OK},
        {"ShowInformation en", [](const QString& t) { return ShowInformation(t, false); },
            "Information", MsgIcon::Information, MsgButtons::OK, MsgButton::OK},
        {"ShowWarning", [](const QString& t) { return ShowWarning(t, false); }, "Ostrzeżenie",
            MsgIcon::Warning, MsgButtons::OK, MsgButton::OK},
        {"AskWarning", [](const QString& t) { return AskWarning(t); }, "Ostrzeżenie",
            MsgIcon::Warning, MsgButtons::YesNo, MsgButton::No},
        {"AskYesNo", [](const QString& t) { return AskYesNo(t); }, "Potwierdzenie",
            MsgIcon::Question, MsgButtons::YesNo, MsgButton::Yes},
        {"AskYesNo en", [](const QString& t) { return AskYesNo(t, false); }, "Confirmation",
            MsgIcon::Question, MsgButtons::YesNo, MsgButton::Yes},
        {"AskConfirmation 1", [](const QString& t) { return AskConfirmation(t, 1); },
            "Potwierdzenie", MsgIcon::Question, MsgButtons::YesNo, MsgButton::Yes},
        {"AskConfirmation 2", [](const QString& t) { return AskConfirmation(t, 2); },
            "Potwierdzenie", MsgIcon::Question, MsgButtons::YesNo, MsgButton::No},
        {"AskConfirmation 3", [](const QString& t) { return AskConfirmation(t, 3); },
            "Potwierdzenie", MsgIcon::Question, MsgButtons::YesNoCancel, MsgButton::Cancel},
        {"AskConfirmation 7 en", [](const QString& t) { return AskConfirmation(t, 7, false); },
            "Confirmation", MsgIcon::Question, MsgButtons::YesNo, MsgButton::Yes},
        {"AskOkCancel", [](const QString& t) { return AskOkCancel(t); }, "Potwierdzenie",
            MsgIcon::Question, MsgButtons::OKCancel, MsgButton::OK},
        {"AskOkCancel 3", [](const QString& t) { return AskOkCancel(t, 3); }, "Potwierdzenie",
            MsgIcon::Question, MsgButtons::OKCancel, MsgButton::Cancel},
        {"ShowError", [](const QString& t) { return ShowError(t); }, "Błąd", MsgIcon::Error,
            MsgButtons::OK, MsgButton::OK},
    };
    const QString text = QStringLiteral("Czy zapisać zmiany?");
    for (const BoxCase& c : cases) {
        // All rows share the same assertions, so the trace tells which row failed.
        SCOPED_TRACE(c.call);
        // A new responder for each row keeps shown() at one entry, which makes first() the box of
        // this row.
        test::MessageResponder responder;
        // None answers with the default button, as Enter pressed at once does.
        responder.expect(text, MsgButton::None);
        EXPECT_EQ(c.show(text), c.defaultButton);
        ASSERT_EQ(responder.shown().size(), 1);
        const ui::MessageBoxRequest& box = responder.shown().first();
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.defaultButton(), c.defaultButton);
    }
}

TEST(MessageBoxes, ReturnThePressedButtonsWindowsId)
{
    test::MessageResponder responder;
    responder.expect("Przerwać?", MsgButton::Cancel).expect("Usunąć?", MsgButton::Yes);
    const MsgButton cancel = AskConfirmation(QStringLiteral("Przerwać?"), 3);
    // 2 and 6 are the values of IDCANCEL and IDYES in the Windows API, so the enumerators must
    // keep these numbers.
    EXPECT_EQ(static_cast<int>(cancel), 2);
    EXPECT_EQ(static_cast<int>(AskYesNo(QStringLiteral("Usunąć?"))), 6);
}

TEST(MessageBoxes, ErrorNumberAndListTexts)
{
    test::MessageResponder responder;
    // These are only parts of the texts: "Brak" stands at the end part of the first box, after the
    // error number, and still matches. The full texts are compared below.
    responder.expect("Brak").expect("Brak").expect("Nagłówek").expect("pierwsza");
    ShowError(QStringLiteral("Brak uprawnień."), QStringLiteral("YA_0004"));
    ShowError(QStringLiteral("Brak uprawnień."), QString());
    ShowInformationList(
        QStringLiteral("Nagłówek"), {QStringLiteral("pierwsza"), QStringLiteral("druga")});
    ShowInformationList(QString(), {QStringLiteral("pierwsza")});
    const auto& shown = responder.shown();
    ASSERT_EQ(shown.size(), 4);
    // The number prefix breaks its lines with LF CR, while the list below uses CR LF. The
    // comparison is exact, so neither order may be changed into the other.
    EXPECT_EQ(shown[0].text, QStringLiteral("BŁĄD NR YA_0004.\n\r\n\rBrak uprawnień."));
    // A null number leaves out the whole prefix, line breaks included.
    EXPECT_EQ(shown[1].text, QStringLiteral("Brak uprawnień."));
    // Every entry ends with CR LF, the last one too. With an empty heading, as in shown[3], no
    // blank line comes first.
    EXPECT_EQ(shown[2].text, QStringLiteral("Nagłówek\r\npierwsza\r\ndruga\r\n"));
    EXPECT_EQ(shown[2].caption, QStringLiteral("Komunikat"));
    EXPECT_EQ(shown[3].text, QStringLiteral("pierwsza\r\n"));
}

TEST(MessageBoxes, RaiseErrorThrowsThePlainErrorWithTheText)
{
    try {
        RaiseError(QStringLiteral("Proszę podać datę zawarcia umowy."));
        // Without this line a RaiseError that returned would skip the handler and the test would
        // pass.
        FAIL() << "RaiseError returned";
    } catch (const sys::Error& e) {
        // The error is caught as the base class, so the cast is what proves that the thrown object
        // is a PlainError.
        EXPECT_NE(dynamic_cast<const PlainError*>(&e), nullptr);
        EXPECT_EQ(e.message(), QStringLiteral("Proszę podać datę zawarcia umowy."));
    }
}

TEST(InputQuery, ConfirmedCopiesTheTextCancelledLeavesTheValue)
{
    // The cancelled run comes first and types a different name, so the unchanged value proves that
    // the edit is copied back only on OK. The second run then starts from the same value.
    QString value = QStringLiteral("Kowalski");
    {
        test::ModalDriver driver;
        driver.expect<TfrmInputQuery>([](TfrmInputQuery& form) {
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Nazwisko"));
            EXPECT_EQ(form.lblPrompt->text(), QStringLiteral("Podaj nazwisko:"));
            EXPECT_EQ(form.edtValue->text(), QStringLiteral("Kowalski"));
            // The whole text is selected on opening, so typing replaces the old value.
            EXPECT_EQ(form.edtValue->selectedText(), QStringLiteral("Kowalski"));
            EXPECT_EQ(form.edtValue->maxLength(), 255);
            EXPECT_EQ(form.btnOK->text(), QStringLiteral("&OK"));
            EXPECT_EQ(form.btnAnuluj->text(), QStringLiteral("&Anuluj"));
            form.edtValue->setText(QStringLiteral("Nowak"));
            form.btnAnuluj->click();
        });
        EXPECT_FALSE(
            InputQueryDialog(QStringLiteral("Nazwisko"), QStringLiteral("Podaj nazwisko:"), value));
    }
    EXPECT_EQ(value, QStringLiteral("Kowalski"));
    {
        test::ModalDriver driver;
        driver.expect<TfrmInputQuery>([](TfrmInputQuery& form) {
            form.edtValue->setText(QStringLiteral("Nowak"));
            form.btnOK->click();
        });
        EXPECT_TRUE(
            InputQueryDialog(QStringLiteral("Nazwisko"), QStringLiteral("Podaj nazwisko:"), value));
    }
    EXPECT_EQ(value, QStringLiteral("Nowak"));
}

class TfrmSingle : public ui::Form { };

TEST(SingleForm, ANormalFormIsCreatedOnceAndRefusedAfterwards)
{
    // ShowSingleForm gets only this variable: its type decides which form is made, and null means
    // that none exists yet. The call writes the new form into it.
    TfrmSingle* frmSingle = nullptr;
    EXPECT_TRUE(ShowSingleForm(frmSingle));
    ASSERT_NE(frmSingle, nullptr);
    // Kept to show that the refused second call neither replaces the form nor clears the pointer.
    TfrmSingle* first = frmSingle;
    {
        test::MessageResponder responder;
        responder.expect("Wymagane okno nie może być ponownie utworzone!");
        EXPECT_FALSE(ShowSingleForm(frmSingle));
        // value(0) gives an empty request if no box was shown, so the comparison fails instead of
        // reading past the end of the list.
        EXPECT_EQ(responder.shown().value(0).caption, QStringLiteral("BŁĄD"));
    }
    EXPECT_EQ(frmSingle, first);
    frmSingle->free();
    EXPECT_EQ(frmSingle, nullptr) << "the global is cleared when the form dies";
}

} // namespace
