/*
 * Drives the contract editor for new and stored contracts and checks its defaults, the refusals on
 * saving, cancelling, and the work on a contract's bills. The usual path is start(), then
 * PrepareAdd() or PrepareEdit(), then activate(); after that the tests change fields through c()
 * and press the form's buttons. c() reaches the editor's own dataset, whose changes are not stored
 * until the form posts them, so tests that ask what was saved read the FZlec table separately.
 * Pickers, bill forms and message boxes are answered by handlers queued before the action that
 * opens them.
 */
#include "tests/contracts/billtest.h"

#include "common/forms/tytuub.h"
#include "contracts/editzlec.h"
#include "contracts/edrach.h"
#include "data/dmprx_st.h"
#include "hr/findperson.h"
#include "hr/opcje.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/numericedit.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QTest>

using billtest::zl;

namespace {

// Fixture that owns one editor and the data module it works with. A test may replace the editor,
// for example after changing the working year.
class ContractEditorTest : public billtest::BillTest {
protected:
    void start(int year = 2024, int month = 3)
    {
        // The firm and the globals come first and the form last, so that the form is created with
        // the year, module and options already in place.
        makeFirm(year, month);
        BrowseKind = bkZlecenia;
        DataSetMatrix.fill(nullptr);
        module = std::make_unique<TdmPrx_St>();
        dmPrx_St = module.get();
        // These two names reappear as ReprezentA and ReprezentB in a new contract.
        CurrentFirmOptions.edtUZPersonA = QStringLiteral("Prezes");
        CurrentFirmOptions.edtUZPersonB = QStringLiteral("Księgowa");
        editor.reset(ui::createForm<TfrmEditZlec>());
    }

    // A new contract offers the picker on its first activation; it is
    // cancelled here, the tests fill the contractor in themselves.
    void activate()
    {
        test::ModalDriver picker;
        // Only a contract in Insert state offers the picker, so nothing is queued for a stored
        // one.
        if (editor->Contract()->state() == db::DatasetState::Insert)
            picker.expect<TfrmFindPerson>([](TfrmFindPerson&) { return ui::ModalResult::Cancel; });
        editor->show();
        // The form is made active and FormActivate() is called directly, so that activation does
        // not depend on the window system.
        QApplication::setActiveWindow(editor.get());
        editor->FormActivate();
    }

    // Looks the field up anew in the current editor on each call, so it keeps working after a test
    // replaces the editor. The name is read as Latin-1, so it has to be plain ASCII.
    db::Field& c(const char* name) { return editor->Contract()->fieldByName(QLatin1String(name)); }

    // A stored contract of the working month with a contractor.
    int storedContract(const QVariantMap& more = {})
    {
        // Returns the Id that PrepareEdit() takes; more sets or adds fields of the row.
        return firm->addContract(contractor(), more);
    }

    // The editor must go before the module. Without this the members would be destroyed in reverse
    // order of declaration, module first.
    void TearDown() override
    {
        editor.reset();
        module.reset();
    }

    ui::FormPtr<TfrmEditZlec> editor;
    std::unique_ptr<TdmPrx_St> module;
};

// Goes through the refusals of saving one by one. Each wrong value is corrected before the next
// attempt, so each click meets just one reason to refuse.
TEST_F(ContractEditorTest, NewContractDefaultsAndTheChecksOfSaving)
{
    start();
    // A clock outside the working month gives that month; inside, a month
    // from today.
    {
        // December 2026 lies outside the firm's March 2024, so the dates fall back to the whole
        // working month.
        sys::FixedClock clock(QDate(2026, 12, 16));
        editor->PrepareAdd();
        EXPECT_EQ(c("DataOd").asDate(), QDate(2024, 3, 1));
        EXPECT_EQ(c("DataDo").asDate(), QDate(2024, 3, 31));
        // Drops the unsaved record, so that the second PrepareAdd() starts from a new one.
        editor->Contract()->cancel();
    }
    // This clock stays fixed to the end of the test. A month from 31 March would be 31 April,
    // which does not exist, so the end date becomes 30 April.
    sys::FixedClock clock(QDate(2024, 3, 31));
    editor->PrepareAdd();
    activate();
    // start() had set bkZlecenia, so the form has reset the kind by the time it is active.
    EXPECT_EQ(BrowseKind, bkUnKnow);
    EXPECT_EQ(c("DataOd").asDate(), QDate(2024, 3, 31));
    EXPECT_EQ(c("DataDo").asDate(), QDate(2024, 4, 30));
    EXPECT_EQ(c("Rok").asInteger(), 2024);
    EXPECT_EQ(c("Miesiac").asInteger(), 3);
    // The text of a new contract is a single space, neither empty nor null.
    EXPECT_EQ(c("TextUmowy").asString(), QStringLiteral(" "));
    EXPECT_TRUE(c("ManyRach").asBoolean());
    EXPECT_EQ(c("ReprezentA").asString(), QStringLiteral("Prezes"));
    EXPECT_EQ(c("ReprezentB").asString(), QStringLiteral("Księgowa"));
    EXPECT_TRUE(editor->btnWybierz->isEnabled());
    EXPECT_EQ(editor->cbTypUmowy->count(), 12);
    EXPECT_TRUE(editor->rbZgloszenie[0]->isChecked());
    EXPECT_TRUE(editor->rbRozliczenie[0]->isChecked());
    EXPECT_FALSE(editor->cbxZWUA->isChecked());
    EXPECT_FALSE(editor->cbxFEP->isChecked());
    EXPECT_FALSE(editor->cbxCykliczny->isChecked());

    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Proszę o wybranie pracownika do umowy"));
        editor->btnOKClick();
    }
    // The picker's work, done by hand.
    c("Pracownik").setAsInteger(contractor());
    c("ImieNazwisko").setAsString(QStringLiteral("Zleceniobiorca Jan"));
    // With the end at 30 April, a start on 1 April leaves the whole contract outside March, the
    // working month.
    c("DataOd").setAsDate(QDate(2024, 4, 1));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Data obowiązywania umowy nie zawiera bieżącego miesiąca."));
        editor->btnOKClick();
    }
    c("DataOd").setAsDate(QDate(2024, 3, 31));
    // A start on 31 March touches the working month, so the month check passes and the end one day
    // earlier is what gets refused.
    c("DataDo").setAsDate(QDate(2024, 3, 30));
    {
        test::MessageResponder boxes;
        boxes.expect(
            QStringLiteral("Data zakończenia umowy musi być większa od daty rozpoczęcia umowy"));
        editor->btnOKClick();
    }
    // Start and end on the same day are accepted, so a contract may last one day.
    c("DataDo").setAsDate(QDate(2024, 3, 31));
    editor->cbTypUmowy->setCurrentText(QStringLiteral("Prawa autorskie"));
    editor->cbxFEP->setChecked(true);
    editor->btnOKClick();
    EXPECT_EQ(editor->modalResult(), ui::ModalResult::Yes);
    // LocateId holds the Id of the row just stored, which is used below to find it again.
    EXPECT_GT(editor->LocateId, 0);
    EXPECT_TRUE(editor->RebuildNeeded);

    auto saved = firm->table(QStringLiteral("FZlec"));
    ASSERT_TRUE(saved->locate(QStringLiteral("Id"), editor->LocateId));
    // The combo shows a text while the table keeps a number: "Prawa autorskie" is stored as 5.
    EXPECT_EQ(saved->fieldByName(QStringLiteral("TypUmowy")).asInteger(), 5);
    const QString options = saved->fieldByName(QStringLiteral("OpcjeZlec")).asString();
    // The options are one string of fixed length with a position for each option. Options 1 and 5
    // are on although the test never touched them, so they come from the defaults; coFep comes
    // from the box ticked above, and 2 stays off.
    EXPECT_EQ(options.size(), OptionsLength);
    EXPECT_TRUE(OptionSet(options, 1));
    EXPECT_TRUE(OptionSet(options, 5));
    EXPECT_TRUE(OptionSet(options, coFep));
    EXPECT_FALSE(OptionSet(options, 2));
}

// The choice of types depends on the year: 13 in 2003, 12 in 2004. A stored contract may still
// carry a type that the later year no longer offers.
TEST_F(ContractEditorTest, TypeComboByYearAndATypeNoLongerOffered)
{
    start(2003, 5);
    editor->PrepareAdd();
    activate();
    EXPECT_EQ(editor->cbTypUmowy->count(), 13);
    editor.reset();

    // The year changes after the old editor is gone and before the new one is created, so the new
    // combo is filled for 2004.
    A_Rok = 2004;
    const int id = storedContract({{QStringLiteral("TypUmowy"), 7}});
    editor.reset(ui::createForm<TfrmEditZlec>());
    ASSERT_TRUE(editor->PrepareEdit(id));
    activate();
    EXPECT_EQ(editor->cbTypUmowy->count(), 12);
    // Type 7 has no entry to select, so the combo stays blank, while the label beside it still
    // names the stored type.
    EXPECT_TRUE(editor->cbTypUmowy->currentText().isEmpty());
    EXPECT_EQ(editor->lblPitText->text(), QStringLiteral("Zlecenie (PIT 8A)"));
    // Saving with the empty combo fails with the type error and saves nothing.
    test::MessageResponder boxes;
    // Nothing follows the colon because the combo's text is empty.
    boxes.expect(QStringLiteral("Nieznany typ zlecenia: "));
    c("DataOd").setAsDate(QDate(2004, 3, 1));
    editor->btnOK->click();
    EXPECT_NE(editor->modalResult(), ui::ModalResult::Yes);
}

// No contract is stored, so 4711 matches nothing. PrepareEdit() reports false, and ShowEdit()
// returns Cancel without showing a modal form, which is why no handler is queued.
TEST_F(ContractEditorTest, GoneContractIsNotEdited)
{
    start();
    EXPECT_FALSE(editor->PrepareEdit(4711));
    EXPECT_EQ(editor->ShowEdit(4711), ui::ModalResult::Cancel);
    EXPECT_FALSE(editor->Contract()->isActive());
}

TEST_F(ContractEditorTest, CancelAsksAndKeepsThePostedContractOnlyWhenAsked)
{
    start();
    const int id = storedContract();
    ASSERT_TRUE(editor->PrepareEdit(id));
    activate();
    // The change lives only in the editor's dataset at this point; the last check reads the table
    // to see that it never got there.
    c("NazwaUmowy").setAsString(QStringLiteral("Zmieniona"));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::No);
        editor->btnAnulujClick();
    }
    // None means that the form was not closed, so the user can go on editing after answering No.
    EXPECT_EQ(editor->modalResult(), ui::ModalResult::None);
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::Yes);
        editor->btnAnulujClick();
    }
    EXPECT_EQ(editor->modalResult(), ui::ModalResult::Cancel);
    // Nothing was stored, so there is nothing for a list to reload.
    EXPECT_FALSE(editor->RebuildNeeded);
    auto stored = firm->table(QStringLiteral("FZlec"));
    stored->locate(QStringLiteral("Id"), id);
    EXPECT_TRUE(stored->fieldByName(QStringLiteral("NazwaUmowy")).isNull());
}

// The code goes both ways: the contract's code is the picker's starting value, and the picker's
// new code is taken over after Yes.
TEST_F(ContractEditorTest, TheTitleButtonPicksTheContractorsInsuranceTitle)
{
    start();
    const int id = storedContract({{QStringLiteral("KodTyTuluUbezp"), QStringLiteral("041100")}});
    ASSERT_TRUE(editor->PrepareEdit(id));
    activate();
    {
        test::ModalDriver picker;
        picker.expect<TfrmDlgTytulUbezpiecz>([](TfrmDlgTytulUbezpiecz& p) {
            EXPECT_EQ(p.KodTytulu, QStringLiteral("041100")) << "the picker starts from the code";
            p.KodTytulu = QStringLiteral("041110");
            return ui::ModalResult::Yes;
        });
        editor->btnKodTytulu->click();
    }
    EXPECT_EQ(c("KodTyTuluUbezp").asString(), QStringLiteral("041110"));
    // The new code is still an unsaved edit; choosing a title does not post the contract.
    EXPECT_TRUE(editor->Contract()->isEditing());
}

// Follows one contract worth 1000 through a bill that uses it up. The sum of the bills decides
// which buttons are enabled and how low the contract's value may go.
TEST_F(ContractEditorTest, BillsAreAddedEditedAndDeletedFromTheBillsTab)
{
    start();
    const int id = storedContract(
        {{QStringLiteral("Przychod"), 1000}, {QStringLiteral("DataDo"), QDate(2024, 3, 31)}});
    ASSERT_TRUE(editor->PrepareEdit(id));
    // Set before any bill is added, since a new bill stores its rates with it, as StopaEmerPrac
    // shows below.
    editor->ZusRateSetId = firm->year(2024).rateSet;
    activate();
    EXPECT_FALSE(editor->btnEdycja->isEnabled());

    test::ModalDriver modal;
    modal.expect<TfrmEdRach>([](TfrmEdRach& bill) {
        // The new bill proposes the contract's value of 1000 as its income.
        EXPECT_EQ(bill.edtPrzychod->text(), QStringLiteral("1 000,00 zł"));
        bill.calc().Recalculate(false);
        bill.edtPrzychod->setFocus();
        bill.btnOK->click();
    });
    editor->btnDodajClick();
    EXPECT_EQ(editor->Bills()->recordCount(), 1);
    EXPECT_EQ(editor->Bills()->fieldByName(QStringLiteral("NumerRachunku")).asString(),
        QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(editor->Bills()->fieldByName(QStringLiteral("StopaEmerPrac")).asFloat(), 9.76);
    EXPECT_EQ(editor->BillsSum(), zl(1000));
    EXPECT_TRUE(editor->btnEdycja->isEnabled());
    editor->pgcZlecenie->setCurrentWidget(editor->tsRachunki);
    test::keepScreenshot(editor.get(), QStringLiteral("umowa_rachunki"));
    editor->pgcZlecenie->setCurrentWidget(editor->tsUmowa);
    test::keepScreenshot(editor.get(), QStringLiteral("umowa_umowa"));
    // The contract's value is billed in full: no further bill unless periodic.
    EXPECT_FALSE(editor->btnDodaj->isEnabled());
    // setChecked() does not emit clicked(), so the test refreshes the buttons itself after each
    // change.
    editor->cbxCykliczny->setChecked(true);
    editor->UpdateBillButtons();
    EXPECT_TRUE(editor->btnDodaj->isEnabled());
    editor->cbxCykliczny->setChecked(false);
    editor->UpdateBillButtons();

    // Lowering the value below the bills is refused and restored.
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral(
            "Wartość umowy nie może być mniejsza od sumy wystawionych rachunków [1 000,00 zł]"));
        // The two calls stand for entering and leaving the field, so the change has to lie between
        // them. 900 is less than the 1000 already billed, and leaving the field brings 1000 back.
        editor->PrzychodEnter();
        c("Przychod").setAsCurrency(zl(900));
        editor->PrzychodExit();
    }
    EXPECT_EQ(c("Przychod").asCurrency(), zl(1000));

    modal.expect<TfrmEdRach>([](TfrmEdRach& bill) {
        bill.calc().boxes.przelew = true;
        bill.cbxPrzelew->click();
        bill.btnOK->click();
    });
    editor->btnEdycjaClick();
    EXPECT_GT(editor->Bills()->fieldByName(QStringLiteral("Przelew")).asCurrency(), zl(0));

    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane "), ui::MsgButton::Yes);
        editor->btnUsunClick();
    }
    EXPECT_TRUE(editor->Bills()->isEmpty());
    EXPECT_EQ(editor->BillsSum(), zl(0));
    EXPECT_FALSE(editor->btnUsun->isEnabled());
}

// The grid's keys, double click and pop-up must respect the same enabled states as the buttons.
// The counter opened tells how many bill forms really appeared.
TEST_F(ContractEditorTest, TheBillsGridKeysAndPopupActAsTheButtonsAllow)
{
    start();
    const int id = storedContract(
        {{QStringLiteral("Przychod"), 1000}, {QStringLiteral("DataDo"), QDate(2024, 3, 31)}});
    ASSERT_TRUE(editor->PrepareEdit(id));
    editor->ZusRateSetId = firm->year(2024).rateSet;
    activate();
    editor->pgcZlecenie->setCurrentWidget(editor->tsRachunki);
    ui::DbGrid* grid = editor->grdRachunki;
    int opened = 0;
    test::ModalDriver modal;
    // Queues the answer for one bill form, so it is called before each action that opens one. save
    // is captured by value because it is gone when the handler runs; opened lives in the test and
    // is captured by reference.
    const auto bill = [&](bool save) {
        modal.expect<TfrmEdRach>([&opened, save](TfrmEdRach& b) {
            ++opened;
            if (save) {
                b.calc().Recalculate(false);
                b.btnOK->click();
            }
            return save ? ui::ModalResult::Yes : ui::ModalResult::Cancel;
        });
    };
    // A double click on the empty grid adds.
    bill(true);
    grid->onDblClick();
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(editor->Bills()->recordCount(), 1);
    // The panel shows the current bill.
    const auto* income = editor->pnlInfoRachunek->findChild<QLabel*>(QStringLiteral("dbtPrzychod"));
    ASSERT_NE(income, nullptr);
    EXPECT_EQ(
        income->text(), editor->Bills()->fieldByName(QStringLiteral("Przychod")).displayText());
    // Rules out that the two texts above were equal only because both were blank.
    EXPECT_FALSE(income->text().isEmpty());

    // The contract is billed in full: "&Dodaj" is off, in the pop-up too, and
    // Insert does nothing.
    ASSERT_FALSE(editor->btnDodaj->isEnabled());
    // The pop-up's entries are brought up to date when it is about to show, so emitting the signal
    // is enough and no menu has to open.
    emit editor->pmRachunki->aboutToShow();
    EXPECT_FALSE(editor->mnuDodaj->isEnabled());
    EXPECT_TRUE(editor->mnuEdycja->isEnabled());
    EXPECT_TRUE(editor->mnuUsun->isEnabled());
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(opened, 1);
    // F2 and a double click on a bill edit it.
    bill(false);
    QTest::keyClick(grid, Qt::Key_F2);
    bill(false);
    grid->onDblClick();
    // One bill was added and two forms were opened for editing, by F2 and by the double click,
    // which makes three.
    EXPECT_EQ(opened, 3);
    // Space marks and moves on; Ctrl+A and Ctrl+O mark and clear all.
    editor->Bills()->first();
    QTest::keyClick(grid, Qt::Key_Space);
    // There is a single bill, so Space and Ctrl+A both give a count of one; clearing in between
    // keeps the two checks apart.
    EXPECT_EQ(grid->markedCount(), 1);
    QTest::keyClick(grid, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(grid->markedCount(), 0);
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(grid->markedCount(), 1);
    // Ctrl+Delete does nothing; Delete asks.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane "), ui::MsgButton::No);
        QTest::keyClick(grid, Qt::Key_Delete);
    }
    EXPECT_EQ(editor->Bills()->recordCount(), 1);
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane "), ui::MsgButton::Yes);
        // The menu entry asks the same question as the Delete key, and Yes this time removes the
        // bill.
        editor->mnuUsun->trigger();
    }
    EXPECT_TRUE(editor->Bills()->isEmpty());
    test::keepScreenshot(editor.get(), QStringLiteral("umowa_rachunki_panel"));
}

// A bill belongs to a stored contract, and a contract without a contractor cannot be stored.
// Adding a bill therefore stops with the same message as saving does.
TEST_F(ContractEditorTest, BillOfANewContractWithoutContractorIsRefused)
{
    start();
    editor->PrepareAdd();
    activate();
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Proszę o wybranie pracownika do umowy"));
    editor->btnDodajClick();
    auto stored = firm->table(QStringLiteral("FZlec"));
    // The refusal must not leave a half-filled contract behind in the table.
    EXPECT_EQ(stored->recordCount(), 0);
}

TEST_F(ContractEditorTest, ShortOptionsShowTheDefaultDocuments)
{
    start();
    // Four characters are too few for the fixed length of the options. The ones in the string are
    // not carried over: the form shows the defaults and the field is replaced by BlankOptions().
    const int id = storedContract({{QStringLiteral("OpcjeZlec"), QStringLiteral("0111")}});
    ASSERT_TRUE(editor->PrepareEdit(id));
    activate();
    EXPECT_TRUE(editor->rbZgloszenie[0]->isChecked());
    EXPECT_TRUE(editor->rbRozliczenie[0]->isChecked());
    EXPECT_FALSE(editor->cbxZWUA->isChecked());
    EXPECT_EQ(c("OpcjeZlec").asString(), BlankOptions());
}

} // namespace
