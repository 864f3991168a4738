/*
 * Drives the browser of payroll lists, its list editor and the mask dialog against the tables of a
 * firm. A test inserts lists and payroll rows, opens the browser and moves it to a month with
 * goToMonth(). It then runs a command and compares the dataset or the stored values with what is
 * expected. The working year and month are globals which the browser, the editor and the helpers
 * read. Data changed directly by SQL is not seen by the open dataset until it is refreshed, so
 * such steps are followed by a refresh and a new positioning.
 */
#include "payroll/forms/browselisty.h"

#include "common/forms/shblad.h"
#include "payroll/forms/dlgmaski.h"
#include "payroll/forms/editlisty.h"
#include "platform/sys/clock.h"
#include "tests/data/dm1_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"
#include "zus/kedu/kedurecords.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// The list browser in an MDI frame over DM1 on a firm with the years 2003 and
// 2004; the working period is March 2004.
class BrowseListyTest : public dm1test::CatalogueTest {
protected:
    BrowseListyTest()
    {
        A_Rok = 2004;
        A_Miesiac = 3;
        for (int rok : {2003, 2004})
            addFirmRow(QStringLiteral("f0008Y&D"), {{"Rok", rok}});
        // The window becomes the owner of the area and destroys it together with itself.
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        window.resize(1000, 600);
        window.show();
    }
    // Frees a browser that the test left open before the area it lives in is withdrawn and
    // destroyed.
    ~BrowseListyTest() override
    {
        if (frmBrowseListy)
            frmBrowseListy->free();
        ui::setMdiArea(nullptr);
    }

    // Month and issue date are separate parameters because a list is often issued in the month
    // after the one it pays for. The order of the dates decides what the editor accepts, so the
    // tests choose them one by one.
    qint64 addList(int miesiac, const QDate& data, bool zatwierdzona, int rok = 2004)
    {
        return addFirmRow(QStringLiteral("f0012Y&D"),
            {{"Rok", rok}, {"Miesiac", miesiac}, {"DataWystawienia", data},
                {"NazwaListy", QStringLiteral("Podstawowa lista płatnicza")}, {"Podstawowa", 1},
                {"Zatwierdzona", zatwierdzona ? 1 : 0}});
    }
    TfrmBrowseListy& open()
    {
        // A test may have created the catalogue already, and a second one would replace the
        // datasets in use.
        if (!catalogue)
            createCatalogue();
        frmBrowseListy = ui::createForm<TfrmBrowseListy>();
        frmBrowseListy->show();
        return *frmBrowseListy;
    }
    // The commands act on the current row, so tests call this first. A failed ASSERT leaves just
    // this helper: the calling test is marked as failed but runs on with the cursor wherever it
    // was.
    void goToMonth(int miesiac)
    {
        ASSERT_TRUE(DM1->tblListy->locate(QStringLiteral("Miesiac;Rok"), {miesiac, A_Rok}));
    }
    // Gives the months as the open dataset holds them, so it shows the rows of the working year
    // and not a change made behind the dataset's back.
    QStringList months() { return column(*DM1->tblListy, QStringLiteral("Miesiac")); }
    QString cell(const char* sql)
    {
        return yd->scalar(QString::fromUtf8(sql), {}, firm).toString();
    }

    QMainWindow window;
    QMdiArea* area = new QMdiArea;
};

TEST_F(BrowseListyTest, ColumnsButtonsAndAnEmptyYear)
{
    // An approved list of 2003 exists, yet the buttons below are off: lists of other years must
    // not count.
    addList(3, QDate(2003, 3, 31), true, 2003);
    TfrmBrowseListy& b = open();
    EXPECT_EQ(b.windowTitle(), QStringLiteral("Dokumenty - [Listy płatnicze]"));
    QStringList titles;
    for (int i = 0; i < b.grdBrowse->columnCount(); ++i)
        titles << b.grdBrowse->column(i)->title();
    EXPECT_EQ(titles,
        (QStringList{QStringLiteral("MIESIAC"), QStringLiteral("NAZWA LISTY PŁATNICZEJ"),
            QStringLiteral("DATA WYSTAWIENIA"), QStringLiteral("ZATWIERZDZONA")}));
    // The working year has no list: only adding is possible.
    EXPECT_FALSE(b.bbtEdit->isEnabled());
    EXPECT_FALSE(b.bbtUsun->isEnabled());
    EXPECT_FALSE(b.btnCofnij->isEnabled());
    EXPECT_FALSE(b.mnuEdycja->isEnabled());
    EXPECT_FALSE(b.mnuCofnij->isEnabled());
    EXPECT_FALSE(b.mnuUsun->isEnabled());
    EXPECT_TRUE(b.bbtDodaj->isEnabled());
    QStringList items;
    for (const QAction* a : b.PopupMenu1->actions())
        items << a->text();
    EXPECT_EQ(items,
        (QStringList{QStringLiteral("&Edycja"), QStringLiteral("&Dodaj"),
            QStringLiteral("&Cofnij listę"), QStringLiteral("&Usuń"), QStringLiteral("&Zamknij")}));
}

// The editor checks the date in steps, and each refusal must leave it open for correction. One
// dialog goes through three wrong dates and then a good one.
TEST_F(BrowseListyTest, AddingChecksTheDateAndTheYearAndSaysWhyForAMonthWithAList)
{
    addList(1, QDate(2004, 2, 2), true);
    addList(2, QDate(2004, 3, 5), true);
    TfrmBrowseListy& b = open();
    {
        test::ModalDriver driver;
        test::MessageResponder messages;
        // The texts come in the order of the clicks below: no date at all, then 5 March, which is
        // the date of February's list and so not later than it, then a date in 2005, a year the
        // firm has not opened.
        messages.expect(QStringLiteral("Uwaga !!! Lista płac musi posiadać datę wystawienia."))
            .expect(QStringLiteral("Data listy płatniczej powinna być większa od 06-03-2004 ."))
            .expect(QStringLiteral("Dla podanej daty nie został utworzony rok obrachunkowy.\r\r"
                                   "Proszę anulować operację i utworzyć nowy rok obrachunkowy.\r"
                                   "Menu: Użytkownik|Roku, przycisk Dodaj"));
        driver.expect<TfrmEditListy>([&](TfrmEditListy& e) {
            EXPECT_EQ(e.windowTitle(), QStringLiteral("Nowa Lista Płatnicza"));
            EXPECT_TRUE(e.chbZatwierdzona->isEnabled()) << "February is approved";
            e.BitBtn1->click();
            e.DataWystawienia->setDate(QDate(2004, 3, 5));
            e.BitBtn1->click();
            e.DataWystawienia->setDate(QDate(2005, 4, 1));
            e.BitBtn1->click();
            EXPECT_EQ(e.modalResult(), ui::ModalResult::None) << "every refusal keeps it open";
            // One day after February's list is the first date accepted. The year 2004 exists and
            // February is approved, so the list can be stored as approved at once.
            e.DataWystawienia->setDate(QDate(2004, 3, 6));
            e.chbZatwierdzona->setChecked(true);
            test::keepScreenshot(&e, QStringLiteral("listy_editor"));
            e.BitBtn1->click();
        });
        b.DodajClick();
    }
    EXPECT_EQ(months(), (QStringList{"1", "2", "3"}));
    // Four columns are joined with "/" so that one comparison covers the date, the approval, the
    // default name and the mark of a basic list.
    EXPECT_EQ(cell("SELECT DataWystawienia || '/' || Zatwierdzona || '/' || NazwaListy || '/' || "
                   "Podstawowa FROM \"f0012Y&D\" WHERE Miesiac = 3"),
        QStringLiteral("2004-03-06/1/Podstawowa lista płatnicza/1"));
    EXPECT_TRUE(b.bbtEdit->isEnabled());

    // The month has its list now: no editor, a message that says why.
    test::ModalDriver none;
    test::MessageResponder exists;
    exists.expect(QStringLiteral("Lista płac za miesiąc 03/2004 już istnieje."));
    b.bbtDodaj->click();
    EXPECT_EQ(months(), (QStringList{"1", "2", "3"}));
}

TEST_F(BrowseListyTest, ANewListAfterAnOpenMonthCannotBeApproved)
{
    // February stays open here, in contrast to the test above. Lists are approved in the order of
    // their months, so the box for March must be disabled.
    addList(2, QDate(2004, 3, 5), false);
    TfrmBrowseListy& b = open();
    test::ModalDriver driver;
    driver.expect<TfrmEditListy>([](TfrmEditListy& e) {
        EXPECT_FALSE(e.chbZatwierdzona->isEnabled());
        // The returned value closes the dialog with that result, which stands for the user
        // cancelling.
        return ui::ModalResult::Cancel;
    });
    b.DodajClick();
    EXPECT_EQ(months(), QStringList{"2"}) << "cancelled: nothing stored";
}

// Covers both sides of the approval rule: February may be approved because January is, and March
// may not once February has been opened again.
TEST_F(BrowseListyTest, EditingApprovesUnderThePermissionAndKeepsTheRow)
{
    addList(1, QDate(2004, 2, 2), true);
    addList(2, QDate(2004, 3, 5), false);
    addList(3, QDate(2004, 4, 5), false);
    TfrmBrowseListy& b = open();
    goToMonth(2);
    test::ModalDriver driver;
    driver
        .expect<TfrmEditListy>([](TfrmEditListy& e) {
            EXPECT_EQ(e.windowTitle(), QStringLiteral("Edycja Listy Płatniczej"));
            EXPECT_EQ(e.DataWystawienia->date(), QDate(2004, 3, 5));
            EXPECT_TRUE(e.chbZatwierdzona->isEnabled());
            EXPECT_FALSE(e.chbZatwierdzona->isChecked());
            // The limits are the issue dates of the neighbours: January's 2 February below and
            // March's 5 April above. A date outside them would break the order of the lists.
            EXPECT_EQ(e.DateBounds().lower, QDate(2004, 2, 2));
            EXPECT_EQ(e.DateBounds().upper, QDate(2004, 4, 5));
            e.chbZatwierdzona->setChecked(true);
            e.BitBtn1->click();
        })
        .expect<TfrmEditListy>([](TfrmEditListy& e) {
            EXPECT_FALSE(e.chbZatwierdzona->isEnabled()) << "February is not approved";
            return ui::ModalResult::Cancel;
        });
    b.bbtEdit->click();
    // Storing re-reads the data, and the user must still stand on the list just edited.
    EXPECT_EQ(DM1->tblListy->fieldByName(QStringLiteral("Miesiac")).asInteger(), 2);
    EXPECT_EQ(DM1->tblListy->fieldByName(QStringLiteral("Zatwierdzona")).displayText(),
        QStringLiteral("TAK"));
    yd->execSql(
        QStringLiteral("UPDATE \"f0012Y&D\" SET Zatwierdzona = 0 WHERE Miesiac = 2"), {}, firm);
    // The dataset still holds February as approved after the SQL update. It is read again before
    // the browser is moved to March.
    DM1->tblListy->refresh();
    goToMonth(3);
    b.EdycjaClick();
    test::keepScreenshot(&window, QStringLiteral("listy_browser"));
}

// A list's rows count in the Labour Fund month the list is issued in:
// re-dating it moves them there, and both months follow. P's February row of
// 1000.00 paid on 05.03.2019 and his bill of 1500.00 of 20.03 reach the
// minimum wage of 2250.00 together; with the list issued on 02.04 each month
// holds one title below it, and moved back both owe the fund again. What is
// stored is what the DRA sums.
TEST_F(BrowseListyTest, ReDatingAListMovesTheLabourFundOfItsRowsBetweenMonths)
{
    // The fixture prepared 2003 and 2004, so the year 2019 also needs its own firm record before a
    // list of it can be edited.
    A_Rok = 2019;
    A_Miesiac = 2;
    addFirmRow(QStringLiteral("f0008Y&D"), {{"Rok", 2019}});
    addDictionaryRow(
        QStringLiteral("d0019Y&D"), {{"Rok", 2019}, {"Data", QDate(2019, 1, 1)}, {"Kwota", 2250}});
    addList(2, QDate(2019, 3, 5), false, 2019);
    constexpr int person = 7;
    // The amounts fit together: 2.45 percent of 1000 is 24.50, and the total of 124.50 is this
    // plus 100 of other contributions, which must stay untouched.
    const qint64 row = addPayrollRow({.pracownik = person,
        .rok = 2019,
        .miesiac = 2,
        .more = {{"PrzychodZUS", 1000}, {"ZUSFPp", 2.45}, {"ZUSFP", 24.50}, {"SumaZUS", 124.50}}});
    // Built the same way as the row: 2.45 percent of 1500 is 36.75, and 336.75 is 300 of other
    // contributions plus the fund.
    const qint64 bill = addFirmRow(QStringLiteral("FRach_YD"),
        {{"Pracownik", person}, {"DataRachunku", QDate(2019, 3, 20)}, {"SkladkaZUSTyp", 1},
            {"Przychod", 1500}, {"ZUSNaWypadkowe", 1500}, {"StopaFP", 2.45}, {"KwotaFP", 36.75},
            {"SumaZUS", 336.75}});
    // Table and column names cannot be bound as parameters, so they are put into the text; the Id
    // is bound. The result becomes a Currency so that amounts are compared exactly and not as
    // doubles.
    const auto stored = [&](const char* table, qint64 id, const char* column) {
        return sys::Currency::fromDouble(
            yd->scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE Id = :id")
                           .arg(QLatin1String(column), QLatin1String(table)),
                  {{"id", id}}, firm)
                .toDouble());
    };
    TfrmBrowseListy& b = open();
    // The second step starts from the zeros the first one stored, so the amounts that return must
    // have been calculated again from the base and the rate.
    const struct {
        QDate issued;
        double rowFP, billFP;
    } steps[] = {{QDate(2019, 4, 2), 0, 0}, {QDate(2019, 3, 5), 24.50, 36.75}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.issued.toString(Qt::ISODate).toStdString());
        goToMonth(2);
        test::ModalDriver driver;
        driver.expect<TfrmEditListy>([&](TfrmEditListy& e) {
            e.DataWystawienia->setDate(step.issued);
            e.BitBtn1->click();
        });
        b.EdycjaClick();
        // The total has to move together with the fund: with the fund at 0 the row keeps 100 and
        // the bill 300.
        EXPECT_EQ(stored("f0001Y&D", row, "ZUSFP"), sys::Currency::fromDouble(step.rowFP));
        EXPECT_EQ(stored("f0001Y&D", row, "SumaZUS"), sys::Currency::fromDouble(100 + step.rowFP));
        EXPECT_EQ(stored("FRach_YD", bill, "KwotaFP"), sys::Currency::fromDouble(step.billFP));
        EXPECT_EQ(
            stored("FRach_YD", bill, "SumaZUS"), sys::Currency::fromDouble(300 + step.billFP));
        // With the list in March the declaration sums 24.50 and 36.75 to 61.25. With the list in
        // April the bill is alone in March, and 1500 is below 2250, so the sum is zero.
        EXPECT_EQ(KeduDraMonthSums(*yd, 2019, 3).FP,
            sys::Currency::fromDouble(step.issued.month() == 3 ? 61.25 : 0));
        // April is zero in both steps: first because the row's 1000 alone is below the minimum
        // wage, then because the row has gone back to March.
        EXPECT_EQ(KeduDraMonthSums(*yd, 2019, 4).FP, sys::Currency());
    }
}

// A list whose rows a new issue date would bring into the Labour Fund of a
// year without its own minimum wage is refused as a bill of that year is,
// saying what to enter and where, and stays as it was: December 2019 paid in
// January 2020 while the dictionary knows the wage of 2019 only. Within its
// own year the list is re-dated as before.
TEST_F(BrowseListyTest, ReDatingAListIntoAYearWithoutItsMinimumWageIsRefused)
{
    A_Rok = 2019;
    A_Miesiac = 12;
    // Both years are opened for the firm, so the refusal below can only come from the minimum wage
    // and not from the check for the accounting year.
    for (int rok : {2019, 2020})
        addFirmRow(QStringLiteral("f0008Y&D"), {{"Rok", rok}});
    addDictionaryRow(
        QStringLiteral("d0019Y&D"), {{"Rok", 2019}, {"Data", QDate(2019, 1, 1)}, {"Kwota", 2250}});
    addList(12, QDate(2019, 12, 30), false, 2019);
    // 2.45 percent of 3000 is 73.50, and with 100 of other contributions the total is 173.50. Both
    // must be unchanged after the refusal.
    const qint64 row = addPayrollRow({.pracownik = 7,
        .rok = 2019,
        .miesiac = 12,
        .more = {{"PrzychodZUS", 3000}, {"ZUSFPp", 2.45}, {"ZUSFP", 73.50}, {"SumaZUS", 173.50}}});
    TfrmBrowseListy& b = open();
    goToMonth(12);
    {
        test::ModalDriver driver;
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Brak kwoty wynagrodzenia minimalnego na rok 2020. Bez "
                                       "niej nie można ustalić Funduszu Pracy od wypłat tej listy "
                                       "ani zmienić jej daty wystawienia. Proszę wpisać "
                                       "wynagrodzenie minimalne obowiązujące w roku 2020 w "
                                       "Kartoteki › Inne › Dane stałe, zakładka „Etatowe” › "
                                       "„Najniższe wynagrodzenie”"));
        driver.expect<TfrmEditListy>([](TfrmEditListy& e) {
            e.DataWystawienia->setDate(QDate(2020, 1, 10));
            e.BitBtn1->click();
            EXPECT_EQ(e.modalResult(), ui::ModalResult::None) << "the refusal keeps it open";
            // The refused editor is still open, so the callback has to close it by cancelling;
            // otherwise the modal call would not return.
            return ui::ModalResult::Cancel;
        });
        b.EdycjaClick();
    }
    EXPECT_EQ(cell("SELECT DataWystawienia FROM \"f0012Y&D\" WHERE Miesiac = 12"),
        QStringLiteral("2019-12-30"));
    // Checks the payroll row as well as the list: a refusal that came after part of the
    // recalculation would show here.
    for (const auto& [column, amount] : {std::pair{"ZUSFP", 73.50}, std::pair{"SumaZUS", 173.50}})
        EXPECT_EQ(yd->scalar(QStringLiteral("SELECT %1 FROM \"f0001Y&D\" WHERE Id = :id")
                                 .arg(QLatin1String(column)),
                        {{"id", row}}, firm)
                      .toDouble(),
            amount)
            << column;

    test::ModalDriver driver;
    driver.expect<TfrmEditListy>([](TfrmEditListy& e) {
        // The same list and the same command, now with a date inside 2019, whose minimum wage is
        // known. It shows that the refusal depends on the target year.
        e.DataWystawienia->setDate(QDate(2019, 12, 31));
        e.BitBtn1->click();
    });
    b.EdycjaClick();
    EXPECT_EQ(cell("SELECT DataWystawienia FROM \"f0012Y&D\" WHERE Miesiac = 12"),
        QStringLiteral("2019-12-31"));
}

// The two refusals come before any question. January is refused because February's list follows
// it, and February because a payroll row exists in that month.
TEST_F(BrowseListyTest, DeleteRefusesAndAsksBeforeItDeletes)
{
    addList(1, QDate(2004, 2, 2), true);
    addList(2, QDate(2004, 3, 5), false);
    addPayrollRow("Kowalski", 2004, 2);
    TfrmBrowseListy& b = open();
    test::MessageResponder messages;
    messages.expect(QStringLiteral("istnieje lista z póżniejszego miesiąca"))
        .expect(QStringLiteral("były dokonywane wypłaty w tym miesiącu"));
    goToMonth(1);
    b.bbtUsun->click();
    goToMonth(2);
    b.UsunClick();
    EXPECT_EQ(months(), (QStringList{"1", "2"}));

    // Takes away the one obstacle February had; it is the latest list, so the command now goes on
    // to the question.
    yd->execSql(QStringLiteral("DELETE FROM \"f0001Y&D\""), {}, firm);
    // The answers are used in order: the first attempt is declined and the second confirmed.
    messages.expect(
        QStringLiteral("Czy napewno chcesz usunąć wskazaną listę płac ?"), ui::MsgButton::No);
    messages.expect(
        QStringLiteral("Czy napewno chcesz usunąć wskazaną listę płac ?"), ui::MsgButton::Yes);
    goToMonth(2);
    b.UsunClick();
    EXPECT_EQ(months(), (QStringList{"1", "2"}));
    // No new positioning is needed, as a declined delete leaves the cursor on February.
    b.UsunClick();
    EXPECT_EQ(months(), QStringList{"1"});
}

// Moving back turns the list of a month into the list of the month before. January and March have
// lists here, which leaves February free to take March's.
TEST_F(BrowseListyTest, MovingBackReportsItsObstaclesOrMovesEverything)
{
    addList(1, QDate(2004, 2, 2), true);
    addList(3, QDate(2004, 4, 5), false);
    addPayrollRow("Kowalski", 2004, 3);
    TfrmBrowseListy& b = open();
    goToMonth(3);
    {
        test::ModalDriver driver;
        driver.expect<TfrmInfoWindow>([](TfrmInfoWindow& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Cofnij listę"));
            EXPECT_TRUE(w.lblError->text().contains(QStringLiteral("Cofnięcie listy niemożliwe.")));
            // The whole report is compared, so the test also proves that the missing approval is
            // the one obstacle: the free month and the payroll row are not named as reasons.
            EXPECT_EQ(w.memInfo->toPlainText(),
                QStringLiteral("**************************************\n"
                               "Operacja cofnięcia listy 3/2004\n"
                               "**************************************\n\n"
                               "Listy nie można cofnąć z powodu/ów:\n"
                               " - Cofana lista musi być zatwierdzona."));
            return ui::ModalResult::OK;
        });
        b.btnCofnij->click();
    }
    yd->execSql(QStringLiteral("UPDATE \"f0012Y&D\" SET Zatwierdzona = 1"), {}, firm);
    // The check looks at the approval the dataset holds, so the rows are read again before the
    // command is repeated.
    DM1->tblListy->refresh();
    goToMonth(3);
    test::MessageResponder messages;
    messages
        .expect(QStringLiteral("Uwaga, operacja cofnięcia roku jest nieodwracalna. Cofnąć listę?"),
            ui::MsgButton::Cancel)
        .expect(QStringLiteral("Uwaga, operacja cofnięcia roku jest nieodwracalna. Cofnąć listę?"),
            ui::MsgButton::OK)
        .expect(QStringLiteral("Cofnięcie listy zakończone."));
    b.btnCofnijClick();
    EXPECT_EQ(months(), (QStringList{"1", "3"})) << "cancelled";
    b.btnCofnijClick();
    // The list now stands in February, and the next check shows that its payroll row went along.
    // Had the row stayed in March, it would belong to no list.
    EXPECT_EQ(months(), (QStringList{"1", "2"}));
    EXPECT_EQ(cell("SELECT Miesiac FROM \"f0001Y&D\""), QStringLiteral("2"));
}

TEST_F(BrowseListyTest, GridKeysNeverDeleteAndDoubleClickAddsIntoAnEmptyYear)
{
    TfrmBrowseListy& b = open();
    test::ModalDriver driver;
    driver.expect<TfrmEditListy>([](TfrmEditListy& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Nowa Lista Płatnicza"));
        return ui::ModalResult::Cancel;
    });
    // The signal is sent directly with an invalid index, as for a double click beside any row.
    // With no list to edit, the command has to fall back to adding.
    emit b.grdBrowse->doubleClicked(QModelIndex());
    EXPECT_EQ(driver.pending(), 0);
    addList(3, QDate(2004, 4, 5), false);
    // The list was inserted past the browser, which has to load it before the key is tried on a
    // real row.
    b.RefreshLists();
    // Ctrl+Delete is tried with no answer queued. The list must stay, since deleting is left to
    // the command that checks and asks first.
    QTest::keyClick(b.grdBrowse, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(months(), QStringList{"3"});
}

// The dialog shows a sample number for the mask while it is typed and hands the mask back through
// the reference parameter.
TEST_F(BrowseListyTest, MaskDialogPreviewsTheMaskAndReturnsItOnlyWhenConfirmed)
{
    createCatalogue();
    // Fixes today's date for the whole test; without it the samples that depend on the current
    // month and year would change from day to day.
    sys::FixedClock clock(QDate(2004, 5, 17));
    test::ModalDriver driver;
    driver
        .expect<TfrmDlgMaskiKrutki>([](TfrmDlgMaskiKrutki& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Edycja maski "));
            EXPECT_EQ(d.pnlCaption->text(), QStringLiteral("EDYCJA MASKI DLA LISTY PODSTAWOWEJ"));
            EXPECT_EQ(d.edtMaska->text(), QStringLiteral("##/$$"));
            // With today fixed in May 2004, "##" gives the number 1 without leading zeros and "$$"
            // the last two digits of the year.
            EXPECT_EQ(d.lblWynik->text(), QStringLiteral("1/04"));
            d.edtMaska->clear();
            // Typed key by key, so the sample has to follow the edit field's own change signal.
            // "000" pads the number to 001, "@@" gives the month as 05 and "$$?$" the full year.
            test::typeText(d.edtMaska, QStringLiteral("000/@@/$$?$"));
            EXPECT_EQ(d.lblWynik->text(), QStringLiteral("001/05/2004"));
            d.edtData->clear(); // an empty test date tests with today
            d.edtMaskaChange();
            EXPECT_EQ(d.lblWynik->text(), QStringLiteral("001/05/2004"));
            // A date far from the fixed today shows that the test date is used when there is one:
            // month 12 and year 1999 replace 05 and 2004.
            d.edtData->setDate(QDate(1999, 12, 1));
            d.edtMaskaChange();
            EXPECT_EQ(d.lblWynik->text(), QStringLiteral("001/12/1999"));
            test::keepScreenshot(&d, QStringLiteral("listy_mask_dialog"));
            d.bbnOK->click();
        })
        .expect<TfrmDlgMaskiKrutki>([](TfrmDlgMaskiKrutki& d) {
            // Changes the text before cancelling, so a dialog that wrote its result back too early
            // would be caught by the last check.
            d.edtMaska->setText(QStringLiteral("inna"));
            d.bbnAnuluj->click();
        });
    // Serves as input and output: the first call replaces it, and the second starts from the
    // replaced value and must leave it alone.
    QString mask = QStringLiteral("##/$$");
    EXPECT_TRUE(EditListMask(QStringLiteral("EDYCJA MASKI DLA LISTY PODSTAWOWEJ"), mask));
    EXPECT_EQ(mask, QStringLiteral("000/@@/$$?$"));
    EXPECT_FALSE(EditListMask(QStringLiteral("EDYCJA MASKI DLA LISTY ZLECEŃ"), mask));
    EXPECT_EQ(mask, QStringLiteral("000/@@/$$?$"));
}

} // namespace
