/*
 * Drives the modal dialog TfrmStale through its own buttons and checks what reaches the dictionary
 * tables. The fixture stores constants for 2003 and 2004, and run() opens a new dialog whose
 * script edits the shared dataset DM1->tblStale or one of the dialog's lists, then leaves by OK or
 * Cancel. Message boxes are answered from a MessageResponder filled before they come up. Stored
 * results are read back by SQL and not from the edited dataset, so a pending edit and a saved one
 * can be told apart.
 */
#include "common/globvar.h"
#include "payroll/forms/stale.h"
#include "tests/years/years_fixture.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

using ui::MsgButton;
using yearstest::YearsTest;

// Asked on OK when the constants have changed. Yes saves and closes the dialog; No leaves it open
// with the edit still pending.
const QString allFirms = QStringLiteral("Czy chcesz poprawić dane dla wszystkich firm ?");

class StaleTest : public YearsTest {
protected:
    StaleTest()
    {
        // The 2004 row carries all four PodatZrycz rates because OK refuses a missing one. Without
        // them a test that changes only CzasPracy could not save.
        addDictionaryRow(QStringLiteral("d0013Y&D"),
            {{QStringLiteral("Rok"), 2004}, {QStringLiteral("CzasPracy"), 8.0},
                {QStringLiteral("Kwota30Ub"), 70000.0},
                {QStringLiteral("PodatZryczSwidczenia"), 10.0},
                {QStringLiteral("PodatZryczOsZagraniczne"), 20.0},
                {QStringLiteral("PodatZryczDywidendy"), 19.0},
                {QStringLiteral("PodatZryczInne"), 20.0}});
        // The 2003 row has no rates, so it serves only for checks that do not save that year: it
        // must survive the saving of another one, and a dialog opened on it is cancelled.
        addDictionaryRow(QStringLiteral("d0013Y&D"),
            {{QStringLiteral("Rok"), 2003}, {QStringLiteral("CzasPracy"), 7.0}});
        createCatalogue();
    }

    // Shows the dialog with the script driving it; its modal result.
    template <class Script> ui::ModalResult run(Script script)
    {
        // The script is queued before showModal(), which returns only when the dialog is closed.
        // Each script therefore has to end with a click that closes it. The check of pending()
        // proves that the script was really taken up.
        test::ModalDriver driver;
        driver.expect<TfrmStale>(script);
        const ui::FormPtr<TfrmStale> dialog = ui::makeForm<TfrmStale>();
        const ui::ModalResult result = dialog->showModal();
        EXPECT_EQ(driver.pending(), 0);
        return result;
    }

    // Reads the live dataset, so it shows values typed but not yet saved, where stored() shows the
    // database. It is static so that scripts that do not capture the test object can call it.
    static db::Field& constant(const char* name)
    {
        return DM1->tblStale->fieldByName(QLatin1String(name));
    }

    // Enters edit mode only from Browse. A second call in the same script, or a row already being
    // inserted, goes straight to the assignment, so several constants can be changed before one
    // OK. The value bypasses the input widgets.
    static void setConstant(const char* name, const QVariant& value)
    {
        db::Dataset& constants = *DM1->tblStale;
        if (constants.state() == db::DatasetState::Browse)
            constants.edit();
        constant(name).setValue(value);
    }

    // The column name is put into the SQL text, since an identifier cannot be a bound parameter;
    // the year is bound.
    QVariant stored(const char* field, int year = 2004)
    {
        return yd->scalar(QStringLiteral("SELECT \"%1\" FROM \"d0013Y&D\" WHERE Rok = :r")
                              .arg(QLatin1String(field)),
            {{QStringLiteral("r"), year}}, dictionary);
    }
};

// The cases share one database, so an accepted value is the starting point of the next case on
// that field: the cap stands at 999999.99 when 1000000 is refused, and PodatZryczInne at 0 when
// the last case clears it. Both ends of the range 0-100 are accepted, and an empty rate is not
// taken for 0.
TEST_F(StaleTest, ConfirmingChecksThePit8aRatesAndThePensionCap)
{
    const struct {
        const char* what;
        const char* field;
        QVariant value;
        QString message; // empty: accepted and stored
    } cases[] = {
        {"cap 999999.99", "Kwota30Ub", 999999.99, {}},
        {"cap 1000000", "Kwota30Ub", 1000000.0,
            QStringLiteral("nie może być większa od 999999,99")},
        {"rate 0", "PodatZryczInne", 0.0, {}},
        {"rate 100", "PodatZryczDywidendy", 100.0, {}},
        {"rate 100.5", "PodatZryczDywidendy", 100.5, QStringLiteral("w zakresie 0-100")},
        {"rate -1", "PodatZryczOsZagraniczne", -1.0, QStringLiteral("w zakresie 0-100")},
        {"no rate", "PodatZryczInne", QVariant(), QStringLiteral("w zakresie 0-100")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::MessageResponder responder;
        if (c.message.isEmpty())
            responder.expect(allFirms, MsgButton::Yes);
        else
            responder.expect(c.message);
        // The script may hold the loop variable by reference because run() does not return before
        // the script has finished.
        const ui::ModalResult result = run([&c](TfrmStale& dialog) {
            setConstant(c.field, c.value);
            dialog.btnOK->click();
            if (!c.message.isEmpty()) {
                EXPECT_EQ(dialog.modalResult(), ui::ModalResult::None);
                // A refused rate must also bring up the page tbsZleceniowe. The prefix "Podat"
                // picks out the rate cases; the cap Kwota30Ub goes without this check.
                if (QLatin1String(c.field).startsWith(QLatin1String("Podat"))) {
                    EXPECT_EQ(dialog.PageControl1->currentWidget(), dialog.tbsZleceniowe);
                }
                // After a refusal the dialog is still open, so Cancel is needed to end the modal
                // loop, and it also drops the refused value.
                dialog.btnAnuluj->click();
            }
        });
        EXPECT_EQ(result, c.message.isEmpty() ? ui::ModalResult::OK : ui::ModalResult::Cancel);
        if (c.message.isEmpty())
            EXPECT_EQ(stored(c.field), c.value);
        else
            EXPECT_NE(stored(c.field), c.value) << "nothing stored";
    }
}

TEST_F(StaleTest, TheAllFirmsQuestionKeepsTheDialogUntilYesOrCancel)
{
    test::MessageResponder responder;
    // The answers are used in this order: the first click on OK gets No, the second gets Yes.
    responder.expect(allFirms, MsgButton::No).expect(allFirms, MsgButton::Yes);
    const ui::ModalResult result = run([this](TfrmStale& dialog) {
        EXPECT_EQ(dialog.windowTitle(),
            QStringLiteral("Wprowadzanie i edycja danych stałych za rok 2004"));
        setConstant("CzasPracy", 7.5);
        dialog.btnOK->click();
        EXPECT_EQ(dialog.modalResult(), ui::ModalResult::None) << "No keeps the dialog";
        EXPECT_EQ(stored("CzasPracy").toDouble(), 8.0) << "the change is still pending";
        EXPECT_EQ(constant("CzasPracy").asFloat(), 7.5);
        dialog.btnOK->click();
    });
    EXPECT_EQ(result, ui::ModalResult::OK);
    EXPECT_EQ(stored("CzasPracy").toDouble(), 7.5);

    // Without changes nothing is asked; Cancel drops what was typed.
    run([](TfrmStale& dialog) { dialog.btnOK->click(); });
    // Both queued answers are used up by now, so this run also shows that Cancel asks nothing
    // about the pending 6.0. The stored value stays at the 7.5 saved above.
    run([](TfrmStale& dialog) {
        setConstant("CzasPracy", 6.0);
        dialog.btnAnuluj->click();
    });
    EXPECT_EQ(stored("CzasPracy").toDouble(), 7.5);
    EXPECT_TRUE(DM1->tblRokFirm->locate(QStringLiteral("Rok"), 2004));
    EXPECT_TRUE(DM1->tblRokFirm->fieldByName(QStringLiteral("CzyLokalne")).asBoolean())
        << "the year uses the dictionary's working days";
    // Browse means that the change of the year's row was posted and not left as a pending edit.
    EXPECT_EQ(DM1->tblRokFirm->state(), db::DatasetState::Browse);
}

TEST_F(StaleTest, AYearWithoutARowGetsItsOwnAndLeavesOtherYearsAlone)
{
    // The dialog takes its year from this global, so it has to be set before run(). There is no
    // row of constants for 2005, and the dialog is expected to offer one with Rok already filled
    // in.
    A_Rok = 2005;
    addYear(2005);
    // The fixture adds the year past this dataset, which has to be read again to contain 2005.
    DM1->tblRokFirm->refresh();
    test::MessageResponder responder;
    responder.expect(allFirms, MsgButton::Yes);
    run([](TfrmStale& dialog) {
        EXPECT_EQ(constant("Rok").asInteger(), 2005);
        setConstant("CzasPracy", 6.5);
        // The new row starts without rates, and OK would refuse it as in the "no rate" case above,
        // so all four are given.
        setConstant("PodatZryczSwidczenia", 10.0);
        setConstant("PodatZryczOsZagraniczne", 20.0);
        setConstant("PodatZryczDywidendy", 19.0);
        setConstant("PodatZryczInne", 20.0);
        dialog.btnOK->click();
    });
    EXPECT_EQ(stored("CzasPracy", 2005).toDouble(), 6.5);
    EXPECT_EQ(stored("CzasPracy", 2004).toDouble(), 8.0);
    EXPECT_EQ(stored("CzasPracy", 2003).toDouble(), 7.0);
}

TEST_F(StaleTest, WorkingDaysComeFromThePatternsOrdinaryDaysOnly)
{
    // The returned key ties the days below to this pattern; their rows hold it in IDPracownika.
    const int pattern = int(addDictionaryRow(QStringLiteral("d0004Y&D"),
        {{QStringLiteral("NazwaWzoruKalendarza"), QStringLiteral("Standard 2004")}}));
    // January: 1 (holiday, type 1), 2 and 3 ordinary; 3 January is a Saturday
    // marked as a holiday on a Saturday (type 2): only type 0 counts.
    const struct {
        QDate day;
        int type;
    } days[] = {{QDate(2004, 1, 1), 1}, {QDate(2004, 1, 2), 0}, {QDate(2004, 1, 3), 2},
        {QDate(2004, 1, 5), 0}, {QDate(2004, 2, 2), 0}, {QDate(2004, 12, 31), 0},
        {QDate(2005, 1, 3), 0}};
    for (const auto& d : days)
        addDictionaryRow(QStringLiteral("d0005Y&D"),
            {{QStringLiteral("IDPracownika"), pattern},
                {QStringLiteral("TimeIn"), QDateTime(d.day, QTime(0, 0))},
                {QStringLiteral("TypDnia"), d.type}});
    run([](TfrmStale& dialog) {
        ASSERT_TRUE(dialog.btnZKalendarza->isEnabled());
        EXPECT_EQ(dialog.cbxWzory->currentText(), QStringLiteral("Standard 2004"));
        // The name is given in another letter case than the stored one, and the counts below must
        // come out all the same.
        dialog.cbxWzory->setCurrentText(QStringLiteral("STANDARD 2004"));
        dialog.btnZKalendarza->click();
        test::keepScreenshot(&dialog, QStringLiteral("TfrmStale_Wskazniki"));
        // The days of type 0 in January 2004 are the 2nd and the 5th. 3 January 2005 belongs to
        // the same pattern and would make it 3 if only the month were compared.
        EXPECT_EQ(constant("RoboDniStyczen").asInteger(), 2);
        EXPECT_EQ(constant("RoboDniLuty").asInteger(), 1);
        EXPECT_EQ(constant("RoboDniMarzec").asInteger(), 0);
        EXPECT_EQ(constant("RoboDniGrudzien").asInteger(), 1);
        dialog.btnAnuluj->click();
    });

    // The pattern has a row for 1 January 2004 but none for that day of 2003, so it is not offered
    // here and the box shows a notice in its place.
    A_Rok = 2003;
    run([](TfrmStale& dialog) {
        EXPECT_FALSE(dialog.btnZKalendarza->isEnabled()) << "no pattern starts 1 January 2003";
        EXPECT_EQ(
            dialog.cbxWzory->currentText(), QStringLiteral("Brak wzorów kalendarzy na obecny rok"));
        dialog.btnAnuluj->click();
    });
}

// An entry lacking its date or its amount is refused and then cancelled, so only the third case
// leaves a row behind, and the final count is 1.
TEST_F(StaleTest, TheMinimumWageNeedsDateAndAmountAndBecomesTheYears)
{
    const struct {
        const char* what;
        QDate data;
        QVariant kwota;
        QString message; // empty: saved
    } cases[] = {
        {"no date", QDate(), 824.0, QStringLiteral("najniższe wynagrodzenie")},
        {"no amount", QDate(2004, 1, 1), QVariant(), QStringLiteral("kwotę najniższego")},
        {"both", QDate(2004, 1, 1), 824.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::MessageResponder responder;
        if (!c.message.isEmpty())
            responder.expect(c.message);
        else
            responder.expect(allFirms, MsgButton::Yes);
        run([&c](TfrmStale& dialog) {
            dialog.lstNajnizsze.btnDodaj->click();
            EXPECT_FALSE(dialog.lstNajnizsze.panel->isHidden());
            EXPECT_FALSE(dialog.lstNajnizsze.list->isEnabled());
            db::Dataset& wages = *dialog.lstNajnizsze.table;
            EXPECT_EQ(wages.fieldByName(QStringLiteral("Rok")).asInteger(), 2004);
            // For the "no date" case the field is left untouched, as an invalid QDate stands for
            // nothing typed.
            if (c.data.isValid())
                wages.fieldByName(QStringLiteral("Data")).setAsDate(c.data);
            wages.fieldByName(QStringLiteral("Kwota")).setValue(c.kwota);
            dialog.lstNajnizsze.btnZapisz->click();
            EXPECT_EQ(!dialog.lstNajnizsze.panel->isHidden(), !c.message.isEmpty());
            if (!c.message.isEmpty()) {
                // Two cancels are needed, first for the open entry and then for the dialog. This
                // list drops an entry without asking, unlike the benefit and revaluation lists
                // below.
                dialog.lstNajnizsze.btnAnuluj->click();
                dialog.btnAnuluj->click();
            } else {
                dialog.btnOK->click();
            }
        });
    }
    EXPECT_EQ(count(dictionary, QStringLiteral("d0019Y&D")), 1);
    // The saved wage also goes into the constants of its year. That is why OK asks the all-firms
    // question in the last case although the script set no constant itself.
    EXPECT_EQ(stored("NajnizszeWynagrodzenie").toDouble(), 824.0);
}

// A minimum wage below an earlier one was never law: the panel refuses it,
// keeping what was typed, and takes an amount not below. An entry being edited
// is not its own earlier one.
TEST_F(StaleTest, AMinimumWageBelowAnEarlierOneIsRefused)
{
    addDictionaryRow(QStringLiteral("d0019Y&D"),
        {{QStringLiteral("Rok"), 2003}, {QStringLiteral("Data"), QDate(2003, 1, 1)},
            {QStringLiteral("Kwota"), 800.0}});
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Wynagrodzenie minimalne 790,00 zł od 01.01.2004 jest niższe "
                                    "od wcześniejszego (800,00 zł od 01.01.2003)"));
    responder.expect(allFirms, MsgButton::Yes);
    run([](TfrmStale& dialog) {
        TStaleList& list = dialog.lstNajnizsze;
        db::Dataset& wages = *list.table;
        list.btnDodaj->click();
        wages.fieldByName(QStringLiteral("Data")).setAsDate(QDate(2004, 1, 1));
        wages.fieldByName(QStringLiteral("Kwota")).setAsFloat(790);
        list.btnZapisz->click();
        EXPECT_FALSE(list.panel->isHidden());
        EXPECT_EQ(wages.fieldByName(QStringLiteral("Kwota")).asFloat(), 790.0);
        EXPECT_EQ(dialog.focusWidget(), dialog.dbeNajnizszeKwota);
        // 850 is not below the 800 of 2003, so the entry refused at 790 can be corrected in the
        // open panel and saved.
        wages.fieldByName(QStringLiteral("Kwota")).setAsFloat(850);
        list.btnZapisz->click();
        EXPECT_TRUE(list.panel->isHidden());

        // Edit works on the current row, so the cursor is first put on the entry just saved.
        ASSERT_TRUE(wages.locate(QStringLiteral("Data"), QDate(2004, 1, 1)));
        list.btnEdytuj->click();
        wages.fieldByName(QStringLiteral("Data")).setAsDate(QDate(2004, 7, 1));
        // 824 is below the 850 stored in this very row but above the 800 of 2003. It passes only
        // if the row being edited is left out of the comparison.
        wages.fieldByName(QStringLiteral("Kwota")).setAsFloat(824);
        list.btnZapisz->click();
        EXPECT_TRUE(list.panel->isHidden()) << "its own stored row is not an earlier wage";
        dialog.btnOK->click();
    });
    EXPECT_EQ(count(dictionary, QStringLiteral("d0019Y&D"),
                  QStringLiteral("Data = '2004-07-01' AND Kwota = 824")),
        1);
    // The 2003 row and the edited one: moving the date to July changed the row and did not add
    // another.
    EXPECT_EQ(count(dictionary, QStringLiteral("d0019Y&D")), 2);
}

// The date must be unique together with TypZasilku: 1 May 2004 is refused for a second row of kind
// 1 but accepted for kind 2. A row edited with its date unchanged must not collide with itself.
TEST_F(StaleTest, BenefitDatesAreUniqueWithinTheirKind)
{
    addDictionaryRow(QStringLiteral("d0025Y&D"),
        {{QStringLiteral("TypZasilku"), 1}, {QStringLiteral("DataOd"), QDate(2004, 5, 1)},
            {QStringLiteral("KWOTA"), 43.0}});
    const struct {
        const char* what;
        // A pointer to member, because every case opens a new dialog and the list exists only once
        // that dialog does.
        TStaleList TfrmStale::*list;
        bool edit; // the existing row, else a new one
        QDate date;
        QString message; // empty: saved
    } cases[] = {
        {"a second family row on the date", &TfrmStale::lstRodzinny, false, QDate(2004, 5, 1),
            QStringLiteral("Zasiłek z tą datą został już wporwadzony.")},
        {"a nursing row on the family date", &TfrmStale::lstPielegnacyjny, false, QDate(2004, 5, 1),
            {}},
        {"the family row edited, its date kept", &TfrmStale::lstRodzinny, true, QDate(2004, 5, 1),
            {}},
        {"a child-care row without a date", &TfrmStale::lstWychowawczy, false, QDate(),
            QStringLiteral("Proszę podać datę, od której obowiązuje kwota zasiłku.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::MessageResponder responder;
        if (!c.message.isEmpty())
            responder.expect(c.message);
        run([&c](TfrmStale& dialog) {
            // No search is needed before Edit: the first case was refused, so the row added at the
            // start is the only one in the family list.
            TStaleList& list = dialog.*c.list;
            (c.edit ? list.btnEdytuj : list.btnDodaj)->click();
            db::Dataset& rows = *list.table;
            if (c.date.isValid())
                rows.fieldByName(QStringLiteral("DataOd")).setAsDate(c.date);
            // 45 marks the edited row and 50 a new one, so the counts at the end can tell them
            // apart.
            rows.fieldByName(QStringLiteral("KWOTA")).setAsFloat(c.edit ? 45.0 : 50.0);
            list.btnZapisz->click();
            EXPECT_EQ(!list.panel->isHidden(), !c.message.isEmpty());
            if (!c.message.isEmpty()) {
                // Cancelling an entry in this list asks for confirmation, and this responder
                // answers that one question.
                test::MessageResponder cancel;
                cancel.expect(QStringLiteral("Czy anulować wprowadzanie danych ?"), MsgButton::Yes);
                list.btnAnuluj->click();
            }
            // No all-firms question is expected here: btnZapisz has already stored the benefit,
            // and no constant was changed.
            dialog.btnOK->click();
        });
    }
    EXPECT_EQ(count(dictionary, QStringLiteral("d0025Y&D"), QStringLiteral("TypZasilku = 1")), 1);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0025Y&D"), QStringLiteral("KWOTA = 45")), 1);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0025Y&D"), QStringLiteral("TypZasilku = 2")), 1);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0025Y&D"), QStringLiteral("TypZasilku = 3")), 0);
}

// The year and the quarter together identify a row. The refused case adds nothing, the edit turns
// 102.5 into 103, and quarter III adds a row, which gives the final count of 2.
TEST_F(StaleTest, ARevaluationQuarterIsEnteredOncePerYear)
{
    addDictionaryRow(QStringLiteral("d0026Y&D"),
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Kwartal"), 2},
            {QStringLiteral("Kwota"), 102.5}});
    const struct {
        const char* what;
        bool edit;
        int kwartal;
        double kwota;
        QString message;
    } cases[] = {
        {"quarter II again", false, 2, 101.0,
            QStringLiteral("Kwota waloryzacji dla tego kwartału już istnieje")},
        {"the existing row keeps its pair", true, 2, 103.0, {}},
        {"quarter III", false, 3, 101.0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::MessageResponder responder;
        if (!c.message.isEmpty())
            responder.expect(c.message);
        run([&c](TfrmStale& dialog) {
            TStaleList& list = dialog.lstWaloryzacja;
            if (c.edit) {
                ASSERT_TRUE(list.table->locate(QStringLiteral("Kwartal"), 2));
                list.btnEdytuj->click();
            } else {
                list.btnDodaj->click();
                EXPECT_EQ(list.table->fieldByName(QStringLiteral("Rok")).asInteger(), 2004);
            }
            EXPECT_EQ(dialog.cbxKwartal->items(),
                (QStringList{QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"),
                    QStringLiteral("IV")}));
            list.table->fieldByName(QStringLiteral("Kwartal")).setAsInteger(c.kwartal);
            list.table->fieldByName(QStringLiteral("Kwota")).setAsFloat(c.kwota);
            list.btnZapisz->click();
            if (!c.message.isEmpty()) {
                EXPECT_FALSE(list.panel->isHidden());
                test::MessageResponder cancel;
                cancel.expect(QStringLiteral("Czy anulować wprowadzanie danych ?"), MsgButton::Yes);
                list.btnAnuluj->click();
            }
            dialog.PageControl1->setCurrentWidget(dialog.tbsChorobowy);
            test::keepScreenshot(&dialog, QStringLiteral("TfrmStale_Chorobowy"));
            dialog.btnOK->click();
        });
    }
    EXPECT_EQ(count(dictionary, QStringLiteral("d0026Y&D")), 2);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0026Y&D"), QStringLiteral("Kwota = 103")), 1);
}

// Each page shows its own rows: the family benefit on its page, the nursing
// and child-care benefits on theirs.
TEST_F(StaleTest, EveryPageIsShown)
{
    // Kind 2 is left out on purpose: the nursing list shares a page with the child-care list and
    // must stay empty while that one shows 61.
    for (const auto& [kind, kwota] : {std::pair{1, 43.0}, std::pair{3, 61.0}})
        addDictionaryRow(QStringLiteral("d0025Y&D"),
            {{QStringLiteral("TypZasilku"), kind}, {QStringLiteral("DataOd"), QDate(2004, 5, 1)},
                {QStringLiteral("KWOTA"), kwota}});
    run([](TfrmStale& dialog) {
        // Walks the list's own dataset, so it sees just the rows the dialog lets through for that
        // kind. The cursor is left at the end.
        const auto amounts = [](TStaleList& list) {
            QList<double> found;
            for (list.table->first(); !list.table->eof(); list.table->next())
                found << list.table->fieldByName(QStringLiteral("KWOTA")).asFloat();
            return found;
        };
        const struct {
            QWidget* page;
            TStaleList* list;
            QList<double> rows;
        } pages[] = {{dialog.tbsZleceniowe, nullptr, {}},
            {dialog.tbsRodzinny, &dialog.lstRodzinny, {43.0}},
            {dialog.tbsWychowawczy, &dialog.lstWychowawczy, {61.0}},
            {dialog.tbsWychowawczy, &dialog.lstPielegnacyjny, {}}};
        for (const auto& p : pages) {
            SCOPED_TRACE(p.page->objectName().toStdString());
            // The page has to be current before the visibility checks, since Qt reports a widget
            // on a hidden page as not visible.
            dialog.PageControl1->setCurrentWidget(p.page);
            if (p.list) {
                EXPECT_TRUE(p.list->grid->isVisible());
                EXPECT_EQ(amounts(*p.list), p.rows);
            } else {
                EXPECT_TRUE(dialog.dbeKosztyZlecenie->isVisible());
            }
            test::keepScreenshot(&dialog, QStringLiteral("TfrmStale_") + p.page->objectName());
        }
        dialog.PageControl1->setCurrentWidget(dialog.tbsEtatowe);
        // This list lies on an inner page, so both page controls must be switched before its grid
        // can be visible.
        dialog.PageControl2->setCurrentWidget(dialog.tbsNajnizsze);
        EXPECT_TRUE(dialog.lstNajnizsze.grid->isVisible());
        test::keepScreenshot(&dialog, QStringLiteral("TfrmStale_Najnizsze"));
        EXPECT_FALSE(dialog.dbePodatZryczSwidczenia->isEnabled());
        dialog.btnAnuluj->click();
    });
}

} // namespace
