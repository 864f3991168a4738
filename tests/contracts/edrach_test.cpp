/*
 * Drives the bill editor window the way a user does, through its fields, boxes and buttons, and
 * checks the resulting amounts, messages and stored rows. A test opens the editor over a fresh
 * contract with open(), enters values with type() and reads the bill through money(). The firm,
 * contract and bills members are shared with the window, so a test can look at a bill that is
 * still unsaved, or refresh the dataset to see what was stored. The order in open() matters: the
 * contract row, the sum already billed and the rates have to be in place before the window is
 * used.
 */
#include "tests/contracts/billtest.h"

#include "contracts/edrach.h"
#include "hr/opcje.h"
#include "platform/db/datasource.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/formats.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/numericedit.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QTest>

using billtest::zl;

namespace {

// Fixture that keeps one editor at a time, so a second open() in the same test closes the first
// window.
class BillEditorTest : public billtest::BillTest {
protected:
    // The editor over a new bill of a contract dated `date`, shown and active.
    TfrmEdRach& open(const QDate& date, const QVariantMap& more = {}, sys::Currency billsSum = {},
        const test::Contractor& who = {})
    {
        // The window refers to the datasets replaced below: it goes first.
        form.reset();
        // A firm the test has already made is kept. A test that needs special data, such as the
        // working days of 2017, therefore calls makeFirm() itself before open().
        if (!firm)
            makeFirm(date.year(), date.month());
        QVariantMap columns = more;
        // Inserted last, so the date wins over a DataDo passed in more.
        columns.insert(QStringLiteral("DataDo"), date);
        const int id = firm->addContract(contractor(who), columns);
        calc.reset();
        contract = firm->table(QStringLiteral("FZlec"));
        bills = firm->table(QStringLiteral("FRach_YD"));
        // The editor gets the dataset and no contract number, so the new contract must be the
        // current row before the window is created.
        contract->locate(QStringLiteral("Id"), id);
        form.reset(ui::createForm<TfrmEdRach>(*bills, *contract));
        // Set before the bill is prepared, because a new bill starts with what is left of the
        // contract: a value of 1000 with 600 already billed gives 400.
        form->calc().BillsSum = billsSum;
        form->PrepareAppend();
        // The rate set is that of the accounting year in A_Rok, not of the date passed in.
        form->calc().PresetRates(firm->year(A_Rok).rateSet);
        form->show();
        // Qt gives keyboard focus only within the active window, and type() relies on fields
        // gaining and losing it.
        QApplication::setActiveWindow(form.get());
        // Called directly, so the activation step has run by the time the caller gets the window.
        form->FormActivate();
        return *form;
    }

    // Types into a number field and leaves it, as the user does.
    void type(ui::DbNumericEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        test::typeText(edit, text);
        // Some rules wait for the end of the entry, such as locking typed costs, and run only when
        // the focus leaves the field.
        form->edtNumerRachunkuUser->setFocus();
    }

    // The window is closed here, while the datasets of the base class still exist.
    void TearDown() override { form.reset(); }

    // Owns the editor that open() returns by reference, so such a reference is dead after the next
    // open() or reset().
    ui::FormPtr<TfrmEdRach> form;
};

// With an income of 1000 the contribution is 137.10, that is 13.71 percent, and the employer's sum
// is 180.60, that is 18.06 percent. Visibility can be checked because open() has shown the window:
// in Qt a child of a hidden window never counts as visible.
TEST_F(BillEditorTest, NewBillStartsNotSubjectToZusWithTheAmountHidden)
{
    TfrmEdRach& f = open(QDate(2018, 3, 31));
    EXPECT_TRUE(f.rbZUS[0]->isChecked());
    EXPECT_FALSE(f.edtSkladkaZUS->isVisible());
    EXPECT_FALSE(f.lblSkladkaZUS->isVisible());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Rachunek"));
    EXPECT_EQ(f.edtStawkaPodatku->text(), QStringLiteral("18,00"));

    f.rbZUS[1]->click();
    EXPECT_TRUE(f.edtSkladkaZUS->isVisible());
    type(f.edtPrzychod, QStringLiteral("1000"));
    EXPECT_EQ(money("SkladkaZUS"), zl(137.10));
    EXPECT_EQ(f.edtSkladkaZUS->text(), QStringLiteral("137,10 zł"));
    EXPECT_EQ(f.lblSumaPracodawcy->text(), sys::formatMoney(zl(180.60)));
    test::keepScreenshot(&f, QStringLiteral("rachunek_rachunek"));
    f.btnDalej->click();
    EXPECT_EQ(f.pgcRachunek->currentWidget(), f.tsZUS);
    test::keepScreenshot(&f, QStringLiteral("rachunek_zus"));
    f.btnDalej->click();
    test::keepScreenshot(&f, QStringLiteral("rachunek_zdrowotne"));
}

// The topic follows the focused widget and not the page in front: tsZdrowotne is still the current
// page when F1 is pressed on btnDalej, yet the topic is 65 and not 68.
TEST_F(BillEditorTest, F1AsksForTheTopicOfTheTabHoldingTheFocus)
{
    TfrmEdRach& f = open(QDate(2018, 3, 31));
    QList<int> asked;
    QObject::connect(&f, &TfrmEdRach::helpRequested, [&asked](int context) { asked << context; });
    const auto pressF1 = [&](QWidget* focus) {
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_F1);
    };
    pressF1(f.edtPrzychod);
    // The page has to be in front first, since a widget on a hidden page cannot take the focus.
    f.pgcRachunek->setCurrentWidget(f.tsZUS);
    pressF1(f.rbZUS[1]);
    f.pgcRachunek->setCurrentWidget(f.tsZdrowotne);
    pressF1(f.edtPodstawaKCH);
    pressF1(f.btnDalej);
    EXPECT_EQ(asked, (QList<int>{66, 67, 68, 65}));
}

// Costs follow the income at 20 percent, 2000 giving 400, until the user types others. Leaving the
// field with 500 ticks cbxCzyKosztZReki, and a new income of 3000 then keeps the 500. Clearing the
// box recalculates at once and gives 600. The background colour of the field tells the two states
// apart.
TEST_F(BillEditorTest, TypedCostsAreLockedUntilTheBoxIsCleared)
{
    TfrmEdRach& f = open(QDate(2018, 3, 31));
    type(f.edtPrzychod, QStringLiteral("2000"));
    EXPECT_EQ(money("Koszty"), zl(400));
    type(f.edtKoszty, QStringLiteral("500"));
    EXPECT_TRUE(f.cbxCzyKosztZReki->isChecked());
    EXPECT_EQ(f.edtKoszty->palette().color(QPalette::Base), QColor(192, 220, 192));
    test::keepScreenshot(&f, QStringLiteral("rachunek_koszty_zablokowane"));
    type(f.edtPrzychod, QStringLiteral("3000"));
    EXPECT_EQ(money("Koszty"), zl(500));
    f.cbxCzyKosztZReki->click();
    EXPECT_EQ(money("Koszty"), zl(600));
    EXPECT_EQ(f.edtKoszty->palette().color(QPalette::Base), QColor(0, 255, 255));
}

// While the costs are being typed the bill follows each change but the text is left alone;
// formatting the text and ticking the box wait until the field is left. From an income of 2000,
// costs of 450 leave 1550 and costs of 1450 leave 550.
TEST_F(BillEditorTest, AmountsFollowTheCostsAsTheyAreTypedWithoutDisturbingTheField)
{
    TfrmEdRach& f = open(QDate(2018, 3, 31));
    type(f.edtPrzychod, QStringLiteral("2000"));
    ASSERT_EQ(money("Koszty"), zl(400));
    // The keys are sent without type(), which would leave the field and end the stage being
    // checked.
    f.edtKoszty->setFocus();
    f.edtKoszty->selectAll();
    // The trailing comma makes an unfinished number: it must count as 450 and still stay on
    // screen, or the user could not go on to the decimals.
    QTest::keyClicks(f.edtKoszty, QStringLiteral("450,"));
    EXPECT_EQ(f.edtKoszty->text(), QStringLiteral("450,")) << "not reformatted while typed";
    EXPECT_EQ(money("Koszty"), zl(450)) << "the typed costs are kept";
    EXPECT_EQ(money("Dochod"), zl(1550));
    // A digit put in front turns 450 into 1450. Rewriting the text after the keystroke would move
    // the cursor, which must stand at 1, just behind the new digit.
    f.edtKoszty->home(false);
    QTest::keyClicks(f.edtKoszty, QStringLiteral("1"));
    EXPECT_EQ(f.edtKoszty->text(), QStringLiteral("1450,"));
    EXPECT_EQ(f.edtKoszty->cursorPosition(), 1) << "the cursor stays where the user typed";
    EXPECT_EQ(money("Dochod"), zl(550));
    // The income field does not have the focus, so it shows the formatted value right away.
    EXPECT_EQ(f.edtDochod->text(), f.edtDochod->field()->displayText());
    EXPECT_FALSE(f.cbxCzyKosztZReki->isChecked()) << "decided on leaving the field";

    f.edtKoszty->selectAll();
    QTest::keyClicks(f.edtKoszty, QStringLiteral("450"));
    f.edtNumerRachunkuUser->setFocus();
    EXPECT_TRUE(f.cbxCzyKosztZReki->isChecked());
    EXPECT_EQ(money("Koszty"), zl(450));
    EXPECT_EQ(money("Dochod"), zl(1550));
    EXPECT_EQ(f.edtKoszty->text(), f.edtKoszty->field()->displayText()) << "shown when left";
}

// The contract is worth 1000 and 600 of it is billed, so the new bill starts at 400. An income of
// 500 would go over the contract: the message appears and 400 comes back. A lower income of 350 is
// accepted.
TEST_F(BillEditorTest, IncomeAboveTheContractIsRefusedAndRestored)
{
    TfrmEdRach& f = open(QDate(2018, 3, 31), {{QStringLiteral("Przychod"), 1000}}, zl(600));
    EXPECT_EQ(money("Przychod"), zl(400));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral(
            "Podana wartość przychodu przekracza łączną sumę przychodów [1 000,00 zł] z umowy"));
        type(f.edtPrzychod, QStringLiteral("500"));
    }
    EXPECT_EQ(money("Przychod"), zl(400));
    type(f.edtPrzychod, QStringLiteral("350"));
    EXPECT_EQ(money("Przychod"), zl(350));
}

// An income of 1170 for 100 hours is 11.70 an hour. In 2017 the minimum works out at 13 an hour,
// or 1300, so btnMinStawka proposes a top-up of 130, and btnDopisz adds it to the income and
// returns the top-up to zero. For a bill of December 2016 both buttons leave the fields empty and
// the income as it was.
TEST_F(BillEditorTest, MinimumRateButtonsWorkFrom2017)
{
    {
        TfrmEdRach& f = open(QDate(2016, 12, 31));
        type(f.edtPrzychod, QStringLiteral("1170"));
        type(f.edtGodziny, QStringLiteral("100"));
        f.btnMinStawka->click();
        f.btnDopisz->click();
        EXPECT_TRUE(f.edtUzupelnienie->text().isEmpty());
        EXPECT_TRUE(f.edtStawkaGodzinowa->text().isEmpty());
        EXPECT_EQ(money("Przychod"), zl(1170));
    }
    // The open window still refers to datasets of the first firm, so it goes before makeFirm()
    // replaces that firm. The open() below then keeps the new one.
    form.reset();
    makeFirm(2017, 1);
    // Sets the working days of January by hand, so the hours checked at the end rest on a known
    // figure.
    firm->session().execSql(
        QStringLiteral("UPDATE \"d0013Y&D\" SET RoboDniStyczen = 21 WHERE Rok = 2017"), {},
        firm->dictionary());
    TfrmEdRach& f = open(QDate(2017, 1, 1));
    type(f.edtPrzychod, QStringLiteral("1170"));
    type(f.edtGodziny, QStringLiteral("100"));
    f.btnMinStawka->click();
    EXPECT_EQ(money("UzupelDoMinStawkiGodz"), zl(130));
    EXPECT_EQ(f.edtUzupelnienie->palette().color(QPalette::Base), QColor(255, 0, 0));
    test::keepScreenshot(&f, QStringLiteral("rachunek_uzupelnienie"));
    f.btnDopisz->click();
    EXPECT_EQ(money("Przychod"), zl(1300));
    EXPECT_EQ(money("UzupelDoMinStawkiGodz"), zl(0));
    EXPECT_EQ(f.edtUzupelnienie->palette().color(QPalette::Base), QColor(255, 255, 0));

    // Zero hours with a rate: no top-up, nothing breaks.
    type(f.edtGodziny, QStringLiteral("0"));
    EXPECT_EQ(money("UzupelDoMinStawkiGodz"), zl(0));

    // MonthWorkingHours returns the number of days and puts the hours of one day into perDay;
    // btnGodziny enters their product, 21 times 8, or 168.
    double perDay = 0;
    EXPECT_EQ(f.MonthWorkingHours(2017, 1, perDay), 21);
    EXPECT_DOUBLE_EQ(perDay, 8);
    f.btnGodziny->click();
    EXPECT_EQ(money("LiczbaWykonanychGodzin"), zl(168));
}

// Ticking cbxDo200 changes no amount by itself: the costs stay at 30, which is 20 percent of 150,
// and fall to 0 when btnPrzelicz recalculates. The choice is stored with the bill as boDo200 in
// OpcjeZlec.
TEST_F(BillEditorTest, SmallIncomeBoxTakesEffectAtTheNextRecalculationAndIsStored)
{
    TfrmEdRach& f = open(QDate(2018, 3, 31));
    type(f.edtPrzychod, QStringLiteral("150"));
    const sys::Currency costs = money("Koszty");
    EXPECT_EQ(costs, zl(30));
    f.cbxDo200->click();
    EXPECT_EQ(money("Koszty"), costs);
    f.btnPrzelicz->click();
    EXPECT_EQ(money("Koszty"), zl(0));
    f.btnOK->click();
    EXPECT_EQ(f.modalResult(), ui::ModalResult::Yes);
    // Reading the table again and going to its last row checks the stored bill, not what the
    // editor held.
    bills->refresh();
    bills->last();
    EXPECT_TRUE(OptionSet(bills->fieldByName(QStringLiteral("OpcjeZlec")).asString(), boDo200));
}

// A box changed after the last recalculation: "&Zatwierdź" recalculates,
// so the stored amounts match the stored box; a later recalculation of any
// kind (here the bill's date) reads the box first.
TEST_F(BillEditorTest, ConfirmAndEveryRecalculationReadTheBoxesFirst)
{
    TfrmEdRach& f = open(QDate(2018, 3, 31));
    type(f.edtPrzychod, QStringLiteral("150"));
    EXPECT_EQ(money("Koszty"), zl(30));
    // The date change takes up the ticked box and the costs go from 30 to 0. The box is then
    // cleared with nothing recalculated until btnOK, which has to bring back 30 before it stores
    // the bill.
    f.cbxDo200->click();
    f.DateChanged();
    EXPECT_EQ(money("Koszty"), zl(0));
    f.cbxDo200->click();
    f.btnOK->click();
    EXPECT_EQ(f.modalResult(), ui::ModalResult::Yes);
    bills->refresh();
    bills->last();
    EXPECT_FALSE(OptionSet(bills->fieldByName(QStringLiteral("OpcjeZlec")).asString(), boDo200));
    EXPECT_EQ(bills->fieldByName(QStringLiteral("Koszty")).asCurrency(), zl(30));
}

// The ticked box moves the whole net amount to Przelew and leaves nothing in Wyplata; only the way
// of paying changes, so the tax stays. The contract's options take the choice at the click, before
// the bill is confirmed.
TEST_F(BillEditorTest, TransferBoxRecalculatesThePayoutAndFollowsIntoTheContract)
{
    TfrmEdRach& f = open(QDate(2018, 3, 31));
    type(f.edtPrzychod, QStringLiteral("1000"));
    const sys::Currency tax = money("Podatek");
    f.cbxPrzelew->click();
    EXPECT_EQ(money("Przelew"), money("Netto"));
    EXPECT_EQ(money("Wyplata"), zl(0));
    EXPECT_EQ(money("Podatek"), tax);
    contract->refresh();
    EXPECT_TRUE(
        OptionSet(contract->fieldByName(QStringLiteral("OpcjeZlec")).asString(), coPrzelew));
    f.cbxPrzelew->click();
    contract->refresh();
    EXPECT_FALSE(
        OptionSet(contract->fieldByName(QStringLiteral("OpcjeZlec")).asString(), coPrzelew));
}

// The contract has the coFep option, but the amount stays 0 as long as no rate set is chosen.
// Choosing PRACOWNIK gives 15 on 1000, that is 1.5 percent.
TEST_F(BillEditorTest, FepStaysZeroUntilARateSetIsChosen)
{
    QString options = BlankOptions();
    SetOption(options, coFep, true);
    TfrmEdRach& f = open(QDate(2018, 3, 31), {{QStringLiteral("OpcjeZlec"), options}});
    f.rbZUS[1]->click();
    type(f.edtPrzychod, QStringLiteral("1000"));
    EXPECT_EQ(money("KwotaFEP"), zl(0));
    // Stops the test on an empty list, because item 0 is read and chosen next.
    ASSERT_EQ(f.cbStawki->count(), 1);
    EXPECT_EQ(f.cbStawki->itemText(0), QStringLiteral("PRACOWNIK"));
    f.cbStawkiChosen(0);
    EXPECT_EQ(money("KwotaFEP"), zl(15));
}

TEST_F(BillEditorTest, DateOutsideTheAccountingYearsIsReported)
{
    TfrmEdRach& f = open(QDate(2018, 3, 31));
    // The date goes straight into the dataset, so no field loses the focus and the exit handler
    // has to be called by hand.
    bills->fieldByName(QStringLiteral("DataRachunku")).setAsDate(QDate(2019, 1, 15));
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Uwaga !!! Brak roku obrachunkowego dla podanej daty rachunku."));
    f.edtDataRachunkuExit();
    EXPECT_EQ(boxes.pending(), 0);
    // Qt does not allow last() on an empty list, so the test stops here if nothing was shown.
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(boxes.shown().last().text.endsWith(
        QStringLiteral("Proszę zmienić datę rachunku lub założyć odpowiedni rok obrachunkowy.")))
        << boxes.shown().last().text.toStdString();
}

// The tax before deductions is taken on income less costs: 1000 less 200 is 800, and 10 percent of
// it is 80. Text that is not a number is dropped, the field goes back to the last accepted rate
// and the amount does not move.
TEST_F(BillEditorTest, TypedTaxRateOfANewBillIsTakenAndNonNumbersAreIgnored)
{
    TfrmEdRach& f = open(QDate(2018, 3, 31));
    type(f.edtPrzychod, QStringLiteral("1000"));
    f.edtStawkaPodatku->setText(QStringLiteral("10"));
    f.edtStawkaPodatkuExit();
    EXPECT_EQ(money("PodatekPrzedOdliczeniami"), zl(80));
    f.edtStawkaPodatku->setText(QStringLiteral("dziesięć"));
    f.edtStawkaPodatkuExit();
    EXPECT_EQ(f.edtStawkaPodatku->text(), QStringLiteral("10,00"));
    EXPECT_EQ(money("PodatekPrzedOdliczeniami"), zl(80));
}

TEST_F(BillEditorTest, CancelDiscardsTheNewBill)
{
    TfrmEdRach& f = open(QDate(2018, 3, 31));
    type(f.edtPrzychod, QStringLiteral("1000"));
    f.btnAnuluj->click();
    EXPECT_EQ(f.modalResult(), ui::ModalResult::Cancel);
    // The row being inserted must be gone from the table as well, not only from the window.
    bills->refresh();
    EXPECT_EQ(bills->recordCount(), 0);
}

// Another workstation writes while the bill is saved: the save is refused
// in Polish, the editor keeps the bill as typed, and the same click saves it
// once the other is done.
TEST_F(BillEditorTest, ARefusedSaveKeepsTheTypedBillForTheNextSave)
{
    TfrmEdRach& f = open(QDate(2018, 3, 31));
    type(f.edtPrzychod, QStringLiteral("1000"));
    // A second session on the same firm folder plays the other workstation.
    db::Session other(QStringLiteral("YD2"));
    other.attach(firm->firm(), db::FolderKind::Firm);
    // The lock is held in this same thread and cannot be released while the click waits for it, so
    // a long wait would only delay the refusal.
    firm->session().setBusyTimeout(50);
    // Counts with a query of its own, because the bills dataset is still in its insert state after
    // the refusal.
    const auto storedBills = [&] {
        return firm->session()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM \"FRach_YD\""), {}, firm->firm())
            .toInt();
    };
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Inne stanowisko"));
    {
        // The other session's transaction lasts until the end of this block, which frees the way
        // for the second click.
        db::Transaction writing(other);
        f.btnOK->click();
    }
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(f.modalResult(), ui::ModalResult::None) << "the editor stays open";
    EXPECT_EQ(bills->state(), db::DatasetState::Insert);
    EXPECT_EQ(money("Przychod"), zl(1000));
    EXPECT_EQ(storedBills(), 0);

    f.btnOK->click();
    EXPECT_EQ(f.modalResult(), ui::ModalResult::Yes);
    EXPECT_EQ(storedBills(), 1);
}

// A new bill of the firm's own employee starts outside ZUS as any other; saved
// so, it is stored and the warning says the contract is insured with the
// employment.
TEST_F(BillEditorTest, SavingOutsideZusABillOfTheFirmsOwnEmployeeWarns)
{
    // The contractor has been employed since May 2018, so the employment covers the bill's date.
    TfrmEdRach& f = open(QDate(2019, 3, 31), {}, {},
        {.more = {{QStringLiteral("Etat"), true},
             {QStringLiteral("DataZatrudnienia"), QDate(2018, 5, 1)}}});
    EXPECT_TRUE(f.rbZUS[0]->isChecked());
    type(f.edtPrzychod, QStringLiteral("1000"));
    test::MessageResponder messages;
    // The expected text is a fragment taken from the middle of the message.
    messages.expect(QStringLiteral("pracownikiem firmy. Umowa z własnym pracownikiem podlega "
                                   "składkom ZUS razem z umową o pracę, z Funduszem Pracy"));
    f.btnOK->click();
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(f.modalResult(), ui::ModalResult::Yes);
    bills->refresh();
    bills->last();
    EXPECT_EQ(money("Przychod"), zl(1000));
    // Type 0 belongs to the first radio button: the warning neither blocks the save nor changes
    // the user's choice.
    EXPECT_EQ(bills->fieldByName(QStringLiteral("SkladkaZUSTyp")).asInteger(), 0);
}

// A year the program does not carry, whose minimum wage was never typed: the
// bill liable to ZUS warns, and "Zatwierdź" refuses it saying what to enter
// and where, the editor keeping what was typed; once the year's wage is
// entered the same bill computes its contributions and saves.
TEST_F(BillEditorTest, ABillLiableToZusOfAYearWithoutItsMinimumWageIsNotSaved)
{
    TfrmEdRach& f = open(QDate(2020, 3, 31));
    const QString missing = QStringLiteral("Brak kwoty wynagrodzenia minimalnego na rok 2020.");
    test::MessageResponder messages;
    // Choosing ZUS, entering the income and confirming each bring the message again, so an
    // expectation is queued before each of these steps.
    messages.expect(missing);
    f.rbZUS[1]->click();
    EXPECT_EQ(messages.pending(), 0);
    messages.expect(missing);
    type(f.edtPrzychod, QStringLiteral("1000"));
    EXPECT_EQ(messages.pending(), 0);
    const auto storedBills = [&] {
        return firm->session()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM \"FRach_YD\""), {}, firm->firm())
            .toInt();
    };

    messages.expect(missing);
    f.btnOK->click();
    EXPECT_EQ(messages.pending(), 0);
    ASSERT_FALSE(messages.shown().isEmpty());
    const QString said = messages.shown().last().text;
    EXPECT_TRUE(said.contains(QStringLiteral("Kartoteki › Inne › Dane stałe, zakładka „Etatowe” › "
                                             "„Najniższe wynagrodzenie”")))
        << said.toStdString();
    EXPECT_EQ(f.modalResult(), ui::ModalResult::None) << "the editor stays open";
    // The row is still being inserted with the income and the ZUS choice intact, so the user has
    // nothing to type twice.
    EXPECT_EQ(bills->state(), db::DatasetState::Insert);
    EXPECT_EQ(money("Przychod"), zl(1000));
    EXPECT_EQ(bills->fieldByName(QStringLiteral("SkladkaZUSTyp")).asInteger(), 1);
    EXPECT_EQ(storedBills(), 0);

    // With a wage dated the first day of 2020 the recalculation goes through without a message and
    // gives 13.71 percent of 1000.
    firm->insert(firm->dictionary(), QStringLiteral("d0019Y&D"),
        {{QStringLiteral("Rok"), 2020}, {QStringLiteral("Data"), QDate(2020, 1, 1)},
            {QStringLiteral("Kwota"), 2250.0}});
    f.btnPrzeliczClick();
    EXPECT_EQ(money("SkladkaZUS"), zl(137.10));
    f.btnOK->click();
    EXPECT_EQ(f.modalResult(), ui::ModalResult::Yes);
    EXPECT_EQ(storedBills(), 1);
}

} // namespace
