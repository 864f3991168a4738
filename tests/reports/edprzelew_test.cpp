/*
 * Drives the transfer editor through its modal form and checks what reaches the transfer behind
 * it. Editor supplies a filled transfer and the component bound to it. Each test that opens the
 * form first queues a handler with ModalDriver, because Execute() does not return until the form
 * closes; the handler then reads and changes the fields and ends the form. After that the test
 * looks at the transfer, which the component changes through a pointer, and at the result of
 * Execute().
 */
#include "common/widgets/floatedit.h"
#include "platform/sys/formats.h"
#include "platform/ui/dateedit.h"
#include "reports/transfers/edprzelew.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The component works on przelew through the pointer, so a test may still change the transfer
// after construction and before Execute(). Declaring przelew before edit means edit is destroyed
// first. The recipient's account is left empty, and tests that need one set it.
struct Editor {
    TPrzelew przelew;
    TEditPrzel edit;

    Editor()
    {
        przelew.WCiezar
            = {QStringLiteral("Firma"), QStringLiteral("00-950"), QStringLiteral("Warszawa"),
                QStringLiteral("Długa 5"), QStringLiteral("27114020040000300201355387")};
        przelew.NaDobro.Nazwa = QStringLiteral("Jan Kowalski");
        przelew.Pozostale.Kwota = sys::parseCurrency(QStringLiteral("1234,56"));
        przelew.Pozostale.Tytulem = QStringLiteral("Wynagrodzenie");
        przelew.Pozostale.Data = QDate(2016, 3, 31);
        przelew.Podatkowe.TypOkresu = toMiesiac;
        przelew.Podatkowe.TypIdent = tiNIP;
        edit.SetPrzelew(&przelew);
    }
};

// Runs the same editor twice with nearly the same input. Leaving by the cancel button must drop
// the typed text, while OK must write it to the transfer.
TEST(TransferEditor, LoadsShowsAndSavesOnlyOnOk)
{
    Editor e;
    test::ModalDriver modal;
    modal.expect<TfrmEdPrzelew>([](TfrmEdPrzelew& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Drukowanie polecenia przelewu"));
        EXPECT_EQ(f.edCFirma->text(), QStringLiteral("Firma"));
        EXPECT_EQ(f.edCKonto->text(), QStringLiteral("27114020040000300201355387"));
        EXPECT_EQ(f.cbxTypOkresu->currentText(), QStringLiteral("Miesiąc"));
        EXPECT_EQ(f.cbxTypIdent->currentText(), QStringLiteral("NIP"));
        EXPECT_EQ(f.edData->date(), QDate(2016, 3, 31));
        EXPECT_DOUBLE_EQ(f.edKwota->Value(), 1234.56);
        // No print handler, no lookups: the button is disabled, the lookups hidden.
        EXPECT_FALSE(f.btnDruk->isEnabled());
        EXPECT_FALSE(f.edCFirmaButton->isVisible());
        EXPECT_FALSE(f.edDFirmaButton->isVisible());
        test::keepScreenshot(&f, QStringLiteral("edprzelew"));
        f.edDKonto->setText(QStringLiteral("61109010140000071219812874"));
        f.edTytulem->setPlainText(QStringLiteral("Premia"));
        // The enumerator doubles as the index in the list, so the order of the entries has to
        // follow the enumeration.
        f.cbxTypOkresu->setCurrentIndex(int(toKwartal));
        f.btnAnuluj->click();
    });
    EXPECT_EQ(e.edit.Execute(), int(ui::ModalResult::Cancel));
    // The title and the empty account still have their values from before the form was opened.
    EXPECT_EQ(e.przelew.Pozostale.Tytulem, QStringLiteral("Wynagrodzenie"));
    EXPECT_TRUE(e.przelew.NaDobro.NumerKonta.isEmpty());

    modal.expect<TfrmEdPrzelew>([](TfrmEdPrzelew& f) {
        f.edDKonto->setText(QStringLiteral("61109010140000071219812874"));
        f.edTytulem->setPlainText(QStringLiteral("Premia"));
        f.cbxTypOkresu->setCurrentIndex(int(toKwartal));
        // A negative amount and an empty date are taken over as they are; the form does not refuse
        // them on OK.
        f.edKwota->setValue(-5.5);
        f.edData->setDate(QDate());
        return ui::ModalResult::OK;
    });
    EXPECT_EQ(e.edit.Execute(), int(ui::ModalResult::OK));
    EXPECT_EQ(e.przelew.NaDobro.NumerKonta, QStringLiteral("61109010140000071219812874"));
    EXPECT_EQ(e.przelew.Pozostale.Tytulem, QStringLiteral("Premia"));
    EXPECT_EQ(e.przelew.Podatkowe.TypOkresu, toKwartal);
    EXPECT_EQ(e.przelew.Pozostale.Kwota, sys::parseCurrency(QStringLiteral("-5,5")));
    EXPECT_FALSE(e.przelew.Pozostale.Data.isValid());
    // The form exists only while Execute() runs; afterwards the component holds no pointer to it.
    EXPECT_EQ(e.edit.form(), nullptr);
}

TEST(TransferEditor, PrintSavesTheValuesOnScreenAndEndsWithOk)
{
    Editor e;
    QString printedTitle;
    // Reads the title from the transfer and not from the form. It can see "Nagroda" only if the
    // values on screen are saved before the handler is called.
    e.edit.OnPrint
        = [&](TEditPrzel& sender) { printedTitle = sender.Przelew()->Pozostale.Tytulem; };
    test::ModalDriver modal;
    modal.expect<TfrmEdPrzelew>([](TfrmEdPrzelew& f) {
        EXPECT_TRUE(f.btnDruk->isEnabled());
        f.edTytulem->setPlainText(QStringLiteral("Nagroda"));
        f.btnDruk->click();
        EXPECT_TRUE(f.btnDruk->isEnabled());
    });
    // Set before Execute() because printing without a recipient's account brings up a message,
    // which this first round does not expect.
    e.przelew.NaDobro.NumerKonta = QStringLiteral("61109010140000071219812874");
    EXPECT_EQ(e.edit.Execute(), int(ui::ModalResult::OK));
    EXPECT_EQ(printedTitle, QStringLiteral("Nagroda"));
    EXPECT_EQ(e.przelew.Pozostale.Tytulem, QStringLiteral("Nagroda"));

    // An account that is no NRB, or none, is reported; the order prints all the same.
    for (const char* account : {"61109010140000071219812875", ""}) {
        // Cleared so that the check at the end of the round proves this print and not the one
        // before. The title is still "Nagroda", as the first print saved it in the transfer.
        printedTitle.clear();
        e.przelew.NaDobro.NumerKonta = QString::fromLatin1(account);
        test::MessageResponder boxes;
        boxes.expect(*account ? QStringLiteral("nie jest poprawnym numerem rachunku")
                              : QStringLiteral("Brak numeru rachunku odbiorcy."));
        modal.expect<TfrmEdPrzelew>([](TfrmEdPrzelew& f) { f.btnDruk->click(); });
        EXPECT_EQ(e.edit.Execute(), int(ui::ModalResult::OK));
        EXPECT_EQ(printedTitle, QStringLiteral("Nagroda"));
    }
}

// One handler serves the three events and fills in all the fields each time. What lands in the
// form is decided by the two flags, the first for name and address, the second for the account.
TEST(TransferEditor, LookupsTakeWhatTheirFlagsSay)
{
    Editor e;
    QList<std::pair<bool, bool>> flags;
    auto answer = [&](TEditPrzel&, QString& nazwa, QString& kod, QString& miasto, QString& ulica,
                      QString& konto, bool& firm, bool& bank) {
        // Records the flags as the editor passes them in, before the handler touches anything.
        flags << std::pair{firm, bank};
        nazwa = QStringLiteral("Nowa");
        kod = QStringLiteral("11-111");
        miasto = QStringLiteral("Gdańsk");
        ulica = QStringLiteral("Krótka 1");
        konto = QStringLiteral("111");
    };
    e.edit.OnGetCiezar = answer;
    e.edit.OnGetCiezarBank = answer;
    e.edit.OnGetDobro = answer;
    test::ModalDriver modal;
    modal.expect<TfrmEdPrzelew>([](TfrmEdPrzelew& f) {
        EXPECT_TRUE(f.edCFirmaButton->isVisible());
        f.edCFirmaButton->click(); // name and address, not the account
        EXPECT_EQ(f.edCFirma->text(), QStringLiteral("Nowa"));
        EXPECT_EQ(f.edCKonto->text(), QStringLiteral("27114020040000300201355387"));
        f.edCKontoButton->click(); // the account only
        EXPECT_EQ(f.edCKonto->text(), QStringLiteral("111"));
        f.edDFirmaButton->click(); // both
        EXPECT_EQ(f.edDMiasto->text(), QStringLiteral("Gdańsk"));
        EXPECT_EQ(f.edDKonto->text(), QStringLiteral("111"));
        f.btnAnuluj->click();
    });
    e.edit.Execute();
    // The order follows the three clicks: payer's name, payer's account, then the recipient, who
    // gets both at once.
    EXPECT_EQ(flags, (QList<std::pair<bool, bool>>{{true, false}, {false, true}, {true, true}}));
}

// SetPrzelew() is never called here. Execute() has to report this and return 0 without opening a
// form, so no modal handler is queued.
TEST(TransferEditor, WithoutATransferNothingOpens)
{
    TEditPrzel edit;
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Nie można wykonać operacji. Nie przypisano danych przelewu."));
    EXPECT_EQ(edit.Execute(), 0);
}

// tfPIT4 has no entry in the list, so the box shows no selection. OK then replaces the stored form
// with tfBrak, even though the user changed nothing.
TEST(TransferEditor, AFormBeyondTheListIsSavedAsNone)
{
    Editor e;
    e.przelew.Podatkowe.Formularz = tfPIT4;
    test::ModalDriver modal;
    modal.expect<TfrmEdPrzelew>([](TfrmEdPrzelew& f) {
        EXPECT_EQ(f.cbxFormularz->currentIndex(), -1);
        return ui::ModalResult::OK;
    });
    e.edit.Execute();
    EXPECT_EQ(e.przelew.Podatkowe.Formularz, tfBrak);
}

} // namespace
