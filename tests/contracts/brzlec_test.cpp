/*
 * Drives the contract browser form against a test firm working in March 2024 and checks its list,
 * rights, bill totals, stored filter and keyboard handling. A test calls start() first, which sets
 * up the firm, the global rights and the data module, then adds its rows and calls open(), which
 * builds and activates the form. Modal forms and message boxes block the click that raises them,
 * so their answers are queued beforehand. ids() reads the list through the form's own dataset and
 * moves its cursor, so a test locates a row again before it acts on the current contract.
 */
#include "tests/contracts/billtest.h"

#include "admin/qvuser.h"
#include "common/widgets/qvfilterbutton.h"
#include "contracts/brzlec.h"
#include "contracts/editzlec.h"
#include "contracts/edrach.h"
#include "data/dmprx_st.h"
#include "hr/findperson.h"
#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/clock.h"
#include "platform/ui/dateedit.h"
#include "tests/fixture/rows.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixture that owns the window, the data module and the browser under test. The rights, BrowseKind
// and dmPrx_St are globals that outlive a single test, which is why start() sets them anew.
class ContractBrowserTest : public billtest::BillTest {
protected:
    // setCentralWidget() hands the area to the window, so the fixture never deletes it. The global
    // MDI area must be set before open() creates a form.
    ContractBrowserTest()
    {
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        window.resize(1000, 600);
        window.show();
    }
    // The body runs before the members are destroyed, so the global pointer is cleared while the
    // area still exists.
    ~ContractBrowserTest() override { ui::setMdiArea(nullptr); }

    // Takes the three rights that tests vary; the right to view stays on. It must run before
    // open(), and before rows are added, because makeFirm() creates the firm they go into.
    void start(bool add = true, bool edit = true, bool remove = true)
    {
        makeFirm(2024, 3);
        // A year the program does not carry: its minimum wage as the user typed it.
        test::insertRow(firm->session(), firm->dictionary(), QStringLiteral("d0019Y&D"),
            {{QStringLiteral("Rok"), 2024}, {QStringLiteral("Data"), QDate(2024, 1, 1)},
                {QStringLiteral("Kwota"), 1850}});
        RightZlecAdd = add;
        RightZlecEdit = edit;
        RightZlecDelete = remove;
        RightZlecView = true;
        BrowseKind = bkZlecenia;
        DataSetMatrix.fill(nullptr);
        // The fixture owns the module and dmPrx_St only points to it, so the module has to stay
        // alive for as long as a form is open.
        module = std::make_unique<TdmPrx_St>();
        dmPrx_St = module.get();
    }

    // Returns a reference that dies with the next open() or browser.reset(), so a test must not
    // use an older one afterwards.
    TfrmBrowseZlec& open()
    {
        // The old form is destroyed first. A lone reset(createForm()) would build the new form
        // while the old one still existed, because the argument is evaluated before the old
        // pointer is released.
        browser.reset();
        browser.reset(ui::createForm<TfrmBrowseZlec>());
        // Activation is called by hand, so the test does not depend on the window system to
        // deliver it.
        browser->FormActivate();
        return *browser;
    }

    // Collects the Ids from first to last in the current sort order, so comparing with a list
    // checks the order as well as the content. An empty query gives an empty list. The walk leaves
    // the cursor at the end, not on the row that was current before.
    QList<int> ids()
    {
        QList<int> list;
        db::QueryDataset& q = *browser->qryZlecenia;
        for (q.first(); !q.eof(); q.next())
            list << q.fieldByName(QStringLiteral("Id")).asInteger();
        return list;
    }

    // Destroys the form before the module. Left to the destructor it would be the other way round,
    // since members go in reverse order of declaration and module is declared after browser.
    void TearDown() override
    {
        browser.reset();
        module.reset();
    }

    QMainWindow window;
    QMdiArea* area = new QMdiArea;
    ui::FormPtr<TfrmBrowseZlec> browser;
    std::unique_ptr<TdmPrx_St> module;
};

// The contracts are stored in the order B, A, C, so neither expected order can come from the order
// of insertion alone. C runs in April and must stay out until the filter covers that month.
TEST_F(ContractBrowserTest, ListsTheMonthSortedAndFollowsTheFilterDialog)
{
    start();
    const int p = contractor();
    const int b = firm->addContract(p,
        {{QStringLiteral("NumerUmowy"), QStringLiteral("B")},
            {QStringLiteral("ImieNazwisko"), QStringLiteral("Adam")}});
    const int a = firm->addContract(p,
        {{QStringLiteral("NumerUmowy"), QStringLiteral("A")},
            {QStringLiteral("ImieNazwisko"), QStringLiteral("Zenon")}});
    const int april = firm->addContract(p,
        {{QStringLiteral("DataOd"), QDate(2024, 4, 1)},
            {QStringLiteral("DataDo"), QDate(2024, 4, 30)},
            {QStringLiteral("NumerUmowy"), QStringLiteral("C")}});
    TfrmBrowseZlec& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Dokumenty - [ Umowy Zlecenie i o Dzieło ]"));
    EXPECT_EQ(ids(), (QList<int>{a, b}));
    // By number the list is A, B; by name it is Adam, Zenon, the same two rows reversed. A sort
    // button without effect would therefore fail here.
    w.sbSortNazwisko->click();
    EXPECT_EQ(ids(), (QList<int>{b, a}));

    test::ModalDriver modal;
    // Queued before QvFilterButton1Click(), which does not return until the dialog closes. The
    // dialog starts in month mode with its dates disabled, and choosing the range enables them.
    modal.expect<TfrmDlgZlecFiltr>([](TfrmDlgZlecFiltr& d) {
        EXPECT_TRUE(d.rbMiesiac->isChecked());
        EXPECT_FALSE(d.edtOd->isEnabled());
        d.rbZakres->click();
        EXPECT_TRUE(d.edtOd->isEnabled());
        // An empty start date is refused with a message and the dialog stays open, so the same
        // dialog can be corrected and confirmed further down.
        d.edtOd->clear();
        {
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("Proszę wybrać datę początkową"));
            d.btnOK->click();
        }
        d.edtOd->setDate(QDate(2024, 3, 1));
        d.edtDo->setDate(QDate(2024, 4, 30));
        d.btnOK->click();
    });
    w.QvFilterButton1Click();
    // Mode 1 is the date range. The range from 1 March to 30 April takes in the April contract,
    // and the name sort chosen before the dialog still holds: Adam comes before Zenon.
    EXPECT_EQ(w.FilterMode, 1);
    EXPECT_TRUE(w.QvFilterButton1->Active());
    EXPECT_EQ(ids(), (QList<int>{b, a, april}));
}

// Rights are switched between two forms, not under an open one, so each set of expectations
// belongs to a newly built and activated form.
TEST_F(ContractBrowserTest, ButtonsFollowTheRights)
{
    start(false, false, false);
    firm->addContract(contractor());
    TfrmBrowseZlec& w = open();
    EXPECT_FALSE(w.bbtDodaj->isEnabled());
    EXPECT_FALSE(w.bbtEdit->isEnabled());
    EXPECT_EQ(w.bbtEdit->text(), QStringLiteral("&Podgląd"));
    EXPECT_FALSE(w.bbtUsun->isEnabled());
    browser.reset();
    // RightZlecEdit stays false, yet the edit button becomes active and reads "&Edycja". The add
    // right makes the difference: KeysPopupAndNearestSearch grants delete alone and finds the
    // entry disabled as "&Podgląd".
    RightZlecAdd = true;
    RightZlecDelete = true;
    TfrmBrowseZlec& again = open();
    EXPECT_TRUE(again.bbtDodaj->isEnabled());
    EXPECT_TRUE(again.bbtEdit->isEnabled());
    EXPECT_EQ(again.bbtEdit->text(), QStringLiteral("&Edycja"));
    EXPECT_TRUE(again.bbtUsun->isEnabled());
}

// Two contracts differ in having a bill. The same delete click must refuse the first and remove
// the second.
TEST_F(ContractBrowserTest, ContractWithBillsIsNotDeleted)
{
    start();
    const int p = contractor();
    const int withBill
        = firm->addContract(p, {{QStringLiteral("NumerUmowy"), QStringLiteral("A")}});
    const int without = firm->addContract(p, {{QStringLiteral("NumerUmowy"), QStringLiteral("B")}});
    firm->addBill(withBill,
        {{QStringLiteral("Pracownik"), p}, {QStringLiteral("NumerRachunku"), QStringLiteral("1")},
            {QStringLiteral("Przychod"), 250}, {QStringLiteral("Koszty"), 50}});
    TfrmBrowseZlec& w = open();
    // The labels and panels show the current row, so the contract has to be located before they
    // are read.
    ASSERT_TRUE(w.qryZlecenia->locate(QStringLiteral("Id"), withBill));
    // The total adds up Przychod alone: the bill has 250 income and 50 costs, and the label shows
    // 250, not 200.
    EXPECT_EQ(w.lblSumaRach->text(), QStringLiteral("250,00 zł"));
    // The panels beside the bills follow the current contract and bill.
    const auto label = [&w](const char* panel, const char* name) {
        // Looks the label up by object name inside its panel, so a label of the same name in
        // another panel cannot be picked up. A missing panel or label gives null, which the
        // ASSERT_NE lines catch before the text is read.
        auto* box = w.findChild<QGroupBox*>(QLatin1String(panel));
        return box ? box->findChild<QLabel*>(QLatin1String(name)) : nullptr;
    };
    ASSERT_NE(label("pnlInfoUmowa", "dbtPrzychod"), nullptr);
    EXPECT_EQ(label("pnlInfoUmowa", "dbtPrzychod")->text(),
        w.qryZlecenia->fieldByName(QStringLiteral("Przychod")).displayText());
    ASSERT_NE(label("pnlInfoRachunek", "dbtKoszty"), nullptr);
    // Only the leading digits are compared, which leaves the rest of the display format open.
    EXPECT_TRUE(label("pnlInfoRachunek", "dbtKoszty")->text().startsWith(QStringLiteral("50")))
        << label("pnlInfoRachunek", "dbtKoszty")->text().toStdString();
    test::keepScreenshot(&w, QStringLiteral("przegladarka_umow"));
    {
        test::MessageResponder boxes;
        // The confirmation comes first even for a contract that cannot go; the refusal follows
        // once it is answered with Yes.
        boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane? "), ui::MsgButton::Yes);
        boxes.expect(QStringLiteral("Usunięcie nie możliwe bo istnieją rachunki"));
        w.btnUsunClick();
    }
    EXPECT_EQ(ids(), (QList<int>{withBill, without}));
    // ids() has just moved the cursor, so without this locate the delete could act on another
    // contract.
    ASSERT_TRUE(w.qryZlecenia->locate(QStringLiteral("Id"), without));
    {
        // Only the confirmation is expected now, as this contract has no bills to refuse for.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane? "), ui::MsgButton::Yes);
        w.btnUsunClick();
    }
    EXPECT_EQ(ids(), (QList<int>{withBill}));
}

// A sum that overflows must show as an error text in the label, and must not stick when the user
// moves to another contract.
TEST_F(ContractBrowserTest, BillsThatCannotBeSummedSaySo)
{
    start();
    const int p = contractor();
    // Each bill of 900 000 000 000 000 can be stored by itself; together they make 1 800 000 000
    // 000 000, which the sum cannot hold.
    const int huge = firm->addContract(p, {{QStringLiteral("NumerUmowy"), QStringLiteral("A")}});
    const int usual = firm->addContract(p, {{QStringLiteral("NumerUmowy"), QStringLiteral("B")}});
    // Two bills whose sum leaves the range of the amounts.
    for (const char* number : {"1", "2"})
        firm->addBill(huge,
            {{QStringLiteral("Pracownik"), p}, {QStringLiteral("NumerRachunku"), number},
                {QStringLiteral("Przychod"), 900000000000000.0}});
    firm->addBill(usual, {{QStringLiteral("Pracownik"), p}, {QStringLiteral("Przychod"), 100}});
    TfrmBrowseZlec& w = open();
    ASSERT_TRUE(w.qryZlecenia->locate(QStringLiteral("Id"), huge));
    EXPECT_EQ(w.lblSumaRach->text(), QStringLiteral("Błąd wyliczeń"));
    // Moving on shows the next contract's sum.
    ASSERT_TRUE(w.qryZlecenia->locate(QStringLiteral("Id"), usual));
    EXPECT_EQ(w.lblSumaRach->text(), QStringLiteral("100,00 zł"));
}

// Adds a second contract through the form itself, so that the list has to refresh without being
// opened again.
TEST_F(ContractBrowserTest, AddingAContractRebuildsAndStandsOnIt)
{
    start();
    const int p = contractor();
    firm->addContract(p, {{QStringLiteral("NumerUmowy"), QStringLiteral("A")}});
    TfrmBrowseZlec& w = open();
    test::ModalDriver modal;
    // The picker the new contract offers is closed; the contractor is set by hand.
    modal.expect<TfrmFindPerson>([](TfrmFindPerson& f) { f.btnZamknij->click(); });
    modal.expect<TfrmEditZlec>([p](TfrmEditZlec& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Wprowadzanie danych umowy zlecenia"));
        // Fields are written straight into the editor's dataset. Saving needs a contractor and
        // dates that touch the working month; 2 to 30 March lies inside March 2024.
        e.Contract()->fieldByName(QStringLiteral("Pracownik")).setAsInteger(p);
        e.Contract()->fieldByName(QStringLiteral("NumerUmowy")).setAsString(QStringLiteral("B"));
        e.Contract()->fieldByName(QStringLiteral("DataOd")).setAsDate(QDate(2024, 3, 2));
        e.Contract()->fieldByName(QStringLiteral("DataDo")).setAsDate(QDate(2024, 3, 30));
        e.btnOK->click();
    });
    w.btnDodajClick();
    EXPECT_EQ(ids().size(), 2);
    EXPECT_EQ(
        w.qryZlecenia->fieldByName(QStringLiteral("NumerUmowy")).asString(), QStringLiteral("B"));
}

} // namespace

namespace {

// A user's walk: a contract with its contractor (through the picker's seam)
// and two bills, one bill edited, one deleted, then the contract, which goes
// only once it has no bills.
TEST_F(ContractBrowserTest, WalkThroughContractAndBills)
{
    start();
    const int p = contractor({.nazwisko = QStringLiteral("Nowak"),
        .imie = QStringLiteral("Anna"),
        .more = {{QStringLiteral("Zlecenie"), true}}});
    TfrmBrowseZlec& w = open();
    test::ModalDriver modal;
    // The new contract's first activation offers the picker.
    modal.expect<TfrmFindPerson>([p](TfrmFindPerson& f) {
        // A failed ASSERT leaves only this lambda, not the whole test, so the button below it
        // would not be pressed.
        ASSERT_TRUE(f.tblPerson.locate(QStringLiteral("Id"), p));
        f.btnWybierz->click();
    });
    auto bill = [](const char* income) {
        // The handler runs long after bill() has returned, so income is captured by value. Its
        // pointer stays valid because the callers pass string literals.
        return [income](TfrmEdRach& b) {
            b.calc().SetZusType(1);
            b.bills()
                .fieldByName(QStringLiteral("Przychod"))
                .setAsCurrency(sys::Currency::fromDouble(QByteArray(income).toDouble()));
            // The income was set in the dataset and not typed into the form, so the dependent
            // amounts are recalculated by hand before OK stores the bill.
            b.calc().Recalculate(false);
            b.btnOK->click();
        };
    };
    modal.expect<TfrmEditZlec>([&](TfrmEditZlec& e) {
        e.FormActivate();
        e.Contract()
            ->fieldByName(QStringLiteral("NumerUmowy"))
            .setAsString(QStringLiteral("1/2024"));
        e.Contract()->fieldByName(QStringLiteral("DataOd")).setAsDate(QDate(2024, 3, 1));
        e.Contract()->fieldByName(QStringLiteral("DataDo")).setAsDate(QDate(2024, 3, 31));
        e.btnDalej->click();
        e.btnDodajClick();
        e.btnDodajClick();
        EXPECT_EQ(e.Bills()->recordCount(), 2);
        e.btnOK->click();
    });
    // The two bill handlers are queued before btnDodajClick() opens the editor, whose own two add
    // clicks then use them: 1000 first, 500 second.
    modal.expect<TfrmEdRach>(bill("1000"));
    modal.expect<TfrmEdRach>(bill("500"));
    w.btnDodajClick();
    ASSERT_EQ(ids().size(), 1);
    EXPECT_EQ(w.lblImieNazwisko->text(), QStringLiteral("Nowak Anna"));
    EXPECT_EQ(w.lblSumaRach->text(), QStringLiteral("1 500,00 zł"));

    modal.expect<TfrmEditZlec>([&](TfrmEditZlec& e) {
        e.FormActivate();
        // The first bill, of 1000, becomes 1200 and is then deleted. The total of 500 afterwards
        // shows that it was this bill that went; deleting the other would leave 1 200.
        e.Bills()->first();
        e.btnEdycjaClick();
        {
            test::MessageResponder boxes;
            // The editor's question ends in "dane " without the question mark that the browser's
            // own question has, so the two texts are not interchangeable.
            boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane "), ui::MsgButton::Yes);
            e.btnUsunClick();
        }
        EXPECT_EQ(e.Bills()->recordCount(), 1);
        e.btnOK->click();
    });
    modal.expect<TfrmEdRach>(bill("1200"));
    w.btnEdycjaClick();
    EXPECT_EQ(w.lblSumaRach->text(), QStringLiteral("500,00 zł"));

    {
        // The bill of 500 is still there, so the contract is refused after the confirmation and
        // the list keeps it.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane? "), ui::MsgButton::Yes);
        boxes.expect(QStringLiteral("Usunięcie nie możliwe"));
        w.btnUsunClick();
    }
    // Removes the last bill inside the editor. Only after that does the browser's delete go
    // through with a single question.
    modal.expect<TfrmEditZlec>([&](TfrmEditZlec& e) {
        e.FormActivate();
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane "), ui::MsgButton::Yes);
        e.btnUsunClick();
        e.btnOK->click();
    });
    w.btnEdycjaClick();
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane? "), ui::MsgButton::Yes);
        w.btnUsunClick();
    }
    EXPECT_TRUE(ids().isEmpty());
}

} // namespace

namespace {

// Settings travel from one form to the next only through the user's ini file, since the first form
// is closed and destroyed before the second is built.
TEST_F(ContractBrowserTest, FilterSettingsAreKeptInTheUsersProfile)
{
    start();
    TQvUser user(nullptr, nullptr);
    user.Identyfikator = QStringLiteral("ABC");
    // CurrentUser points at a local object here, so it is set back to null before the test
    // returns.
    CurrentUser = &user;
    {
        TfrmBrowseZlec& w = open();
        // With no stored settings the form starts in month mode, with the range beginning on the
        // first day of the working month.
        EXPECT_EQ(w.FilterMode, 0);
        EXPECT_EQ(w.RangeOd, QDate(2024, 3, 1));
        w.FilterMode = 1;
        w.QvFilterButton1->SetActive(true);
        w.RangeOd = QDate(2024, 1, 1);
        w.RangeDo = QDate(2024, 6, 30);
        ui::CloseAction action = ui::CloseAction::None;
        // FormClose() writes the settings, so it has to run before the form is destroyed.
        w.FormClose(action);
        browser.reset();
    }
    // The user's Identyfikator names both the folder and the file: "ABC" gives
    // /Profiles/ABC/YD/ABC.ini below RootPath.
    const QString file = RootPath + QStringLiteral("/Profiles/ABC/YD/ABC.ini");
    ASSERT_TRUE(QFile::exists(file));
    TfrmBrowseZlec& again = open();
    EXPECT_EQ(again.FilterMode, 1);
    EXPECT_TRUE(again.QvFilterButton1->Active());
    EXPECT_EQ(again.RangeOd, QDate(2024, 1, 1));
    EXPECT_EQ(again.RangeDo, QDate(2024, 6, 30));
    // The form goes without FormClose() this time, so it does not write its settings back while
    // the file is edited below.
    browser.reset();

    // A date that does not read becomes today.
    {
        QFile ini(file);
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(ini.readAll());
        ini.close();
        // The replacement relies on dates being stored as year-month-day. If that text were not
        // found, the file would stay as it was and the form would read 1 January instead of today.
        text.replace(
            QStringLiteral("dtpOd.Date=2024-01-01"), QStringLiteral("dtpOd.Date=31.02.2024"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(text.toUtf8());
    }
    // Today is fixed at 15 March, which differs from both the stored 1 January and the month's
    // start of 1 March, so the last check can only match the fallback.
    sys::FixedClock clock(QDate(2024, 3, 15));
    EXPECT_EQ(open().RangeOd, QDate(2024, 3, 15));
    CurrentUser = nullptr;
}

} // namespace

namespace {

// Keys of the contract grid, the popup following the buttons, and the search
// as you type on the sort key in the Polish order.
TEST_F(ContractBrowserTest, KeysPopupAndNearestSearch)
{
    start(false, false, true);
    const int p = contractor();
    // The numbers 1, 2, 3 put the rows in the order z, l, c, the reverse of their order by name,
    // so the two sorts cannot be confused.
    const int z = firm->addContract(p,
        {{QStringLiteral("NumerUmowy"), QStringLiteral("1")},
            {QStringLiteral("ImieNazwisko"), QStringLiteral("Zenon")}});
    const int l = firm->addContract(p,
        {{QStringLiteral("NumerUmowy"), QStringLiteral("2")},
            {QStringLiteral("ImieNazwisko"), QStringLiteral("Łukasz")}});
    const int c = firm->addContract(p,
        {{QStringLiteral("NumerUmowy"), QStringLiteral("3")},
            {QStringLiteral("ImieNazwisko"), QStringLiteral("Lucyna")}});
    firm->addBill(z, {{QStringLiteral("Pracownik"), p}, {QStringLiteral("Przychod"), 10}});
    TfrmBrowseZlec& w = open();
    EXPECT_FALSE(w.mnuDodaj->isEnabled());
    EXPECT_FALSE(w.mnuEdycja->isEnabled());
    EXPECT_EQ(w.mnuEdycja->text(), QStringLiteral("&Podgląd"));
    EXPECT_TRUE(w.mnuUsun->isEnabled());
    EXPECT_TRUE(w.mnuWydruki->isEnabled());

    // Space marks and moves on; Ctrl+A and Ctrl+O mark and clear all.
    w.qryZlecenia->first();
    // The cursor stands on number 1, so the mark falls on z and the next row is l.
    QTest::keyClick(w.DBGrid1, Qt::Key_Space);
    EXPECT_EQ(TfrmBrowseZlec::MarkedIds(*w.DBGrid1, false), QList<int>{z});
    EXPECT_EQ(w.qryZlecenia->fieldByName(QStringLiteral("Id")).asInteger(), l);
    QTest::keyClick(w.DBGrid1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.DBGrid1->markedCount(), 3);
    // Entering the bills grid clears the contracts' marks.
    QFocusEvent entering(QEvent::FocusIn);
    // sendEvent() calls the grid's handler at once, so the grid need not get real keyboard focus.
    QApplication::sendEvent(w.grdRachunki, &entering);
    EXPECT_EQ(w.DBGrid1->markedCount(), 0);
    w.DBGrid1->markAll();
    QTest::keyClick(w.DBGrid1, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(w.DBGrid1->markedCount(), 0);
    // Insert and F2 do nothing while their buttons are disabled (a modal
    // form would fail the test); Ctrl+Del is swallowed.
    QTest::keyClick(w.DBGrid1, Qt::Key_Insert);
    QTest::keyClick(w.DBGrid1, Qt::Key_F2);
    QTest::keyClick(w.DBGrid1, Qt::Key_Delete, Qt::ControlModifier);
    // The delete right is granted in this test, so three remaining rows show that the key
    // combination itself is ignored.
    EXPECT_EQ(ids().size(), 3);

    // Nearest key on the name: "Lucyna" < "Łukasz" < "Zenon".
    w.sbSortNazwisko->click();
    // Polish order puts Ł straight after L. By character code Ł (U+0141) would follow Z, and
    // Łukasz would come last.
    EXPECT_EQ(ids(), (QList<int>{c, l, z}));
    // The search goes to the first name not below the typed text, ignoring case. "LUD" passes
    // Lucyna, since D follows C, and lands on Łukasz; "m" passes both and lands on Zenon. "zz" is
    // beyond every name and stays on the last row, while empty text goes to the first.
    const struct {
        const char* typed;
        int expected;
    } cases[] = {{"lu", c}, {"LUD", l}, {"ł", l}, {"m", z}, {"zz", z}, {"", c}};
    for (const auto& k : cases) {
        w.SearchNearest(QString::fromUtf8(k.typed));
        EXPECT_EQ(w.qryZlecenia->fieldByName(QStringLiteral("Id")).asInteger(), k.expected)
            << k.typed;
    }
    // A double click on a sort button opens its edit, typing searches, Enter
    // closes it.
    QTest::mouseDClick(w.sbSortNr, Qt::LeftButton);
    // The double click has also switched the sort to the number, so the "3" typed next is compared
    // with contract numbers and not with names.
    EXPECT_TRUE(w.sbSortNr->isChecked());
    EXPECT_FALSE(w.edtSzukajNr->isHidden());
    QTest::keyClicks(w.edtSzukajNr, QStringLiteral("3"));
    EXPECT_EQ(w.qryZlecenia->fieldByName(QStringLiteral("Id")).asInteger(), c);
    QTest::keyClick(w.edtSzukajNr, Qt::Key_Return);
    EXPECT_TRUE(w.edtSzukajNr->isHidden());

    // A double click on the list opens the read-only editor even though
    // "&Podgląd" is disabled.
    test::ModalDriver modal;
    modal.expect<TfrmEditZlec>([](TfrmEditZlec& e) { e.close(); });
    w.DBGrid1->onDblClick();

    // popup() returns at once, unlike exec(), so the events are processed before the screenshots
    // are taken. The menu opens at the button's lower left corner.
    w.pmWydruki->popup(w.btnWydruki->mapToGlobal(QPoint(0, w.btnWydruki->height())));
    QApplication::processEvents();
    test::keepScreenshot(&w, QStringLiteral("przegladarka_umow_klawisze"));
    test::keepScreenshot(w.PopupMenu1, QStringLiteral("przegladarka_umow_menu"));
    test::keepScreenshot(w.pmRachunki, QStringLiteral("przegladarka_umow_menu_rachunkow"));
    test::keepScreenshot(w.pmWydruki, QStringLiteral("przegladarka_umow_menu_wydruki"));
    // An open popup keeps hold of mouse and keyboard input, so it is closed before the test ends.
    w.pmWydruki->hide();
}

} // namespace
