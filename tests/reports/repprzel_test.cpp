/*
 * Checks the transfer orders a firm prints for salaries and tax advances, from the rules behind
 * them to the dialog that sets them up. The plain rule tests call functions directly, while the
 * run tests store rows in test databases, set the global firm, period and employee, and let a form
 * prepare its orders. A print handler copies the printed values out of the form, so amounts, names
 * and addresses can be compared after the form is gone. Salary orders take their amounts from
 * payroll rows and tax orders from a saved declaration. Message boxes are expected before the call
 * that raises them.
 */
#include "admin/qvfirm.h"
#include "common/checkdigits.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "data/dmprx_st.h"
#include "data/dtmsql.h"
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "declarations/pit4r/pit4rcalc.h"
#include "declarations/pit4r/pit4rpdfcalc.h"
#include "declarations/pit4r/pit4rrecalc.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "reports/transfers/dlgprzel.h"
#include "reports/transfers/repprzel.h"
#include "tests/fixture/firmtest.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Expected amounts are written as text and parsed into the currency type, so the comparison is
// exact and no floating point literal comes between.
sys::Currency amount(const char* text)
{
    return sys::parseCurrency(QString::fromLatin1(text));
}

TEST(TransferRules, DeclarationFieldOfTheMonthsAmount)
{
    // The field depends on the form, the year and the month together. For PIT-4, January is field
    // 53 in 2006, 165 in 2007 and 156 in 2016, so a number that is right for one year can't be
    // carried over to another.
    const struct {
        TaxTransferKind kind;
        int year;
        int month;
        int field;
    } cases[] = {
        {TaxTransferKind::Pit4, 2003, 5, 69},
        {TaxTransferKind::Pit8A, 2003, 5, 51},
        {TaxTransferKind::Pit4, 2006, 1, 53},
        {TaxTransferKind::Pit8A, 2005, 12, 53},
        {TaxTransferKind::Pit4, 2007, 1, 165},
        {TaxTransferKind::Pit8A, 2007, 12, 210},
        {TaxTransferKind::Pit4, 2010, 3, 169},
        {TaxTransferKind::Pit8A, 2012, 1, 199},
        {TaxTransferKind::Pit4, 2014, 12, 168},
        {TaxTransferKind::Pit8A, 2013, 1, 189},
        {TaxTransferKind::Pit4, 2016, 1, 156},
        {TaxTransferKind::Pit8A, 2017, 3, 202},
        {TaxTransferKind::Pit4, 2020, 3, 158},
        {TaxTransferKind::Pit8A, 2020, 3, 346},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TaxTransferField(c.kind, c.year, c.month), c.field) << c.year << "/" << c.month;
    // 2004 lies between years that do have fields, so a year without a known field must raise an
    // error and not borrow a neighbour's number.
    for (int year : {2004, 2002}) {
        try {
            TaxTransferField(TaxTransferKind::Pit4, year, 3);
            // Reached only when the call returns normally; without it a missing exception would
            // let the test pass.
            ADD_FAILURE() << year;
        } catch (const sys::Error& error) {
            EXPECT_EQ(error.message(),
                QStringLiteral("Program nie potrafi znaleźć pola deklaracji dla roku %1 "
                               "w celu ustawienia kwoty przelewu.")
                    .arg(year));
        }
    }
}

// The warning of a tax transfer without its declaration names the form the
// transfer reads and the two menu items that make it.
TEST(TransferRules, AMissingDeclarationIsNamedWithWhereItIsMade)
{
    // The 2003 and 2006 cases name a monthly form with its month, as in "3/2006". The 2010 and
    // 2019 cases name a yearly form, so month 12 of 2010 gives "PIT-8AR za rok 2010" with no month
    // in it.
    const struct {
        TaxTransferKind kind;
        int year;
        int month;
        const char* form;
        const char* item;
    } cases[] = {
        {TaxTransferKind::Pit4, 2019, 3, "PIT-4R za rok 2019", "PIT - 4R"},
        {TaxTransferKind::Pit8A, 2010, 12, "PIT-8AR za rok 2010", "PIT - 8AR"},
        {TaxTransferKind::Pit4, 2006, 3, "PIT-4 za miesiąc 3/2006", "PIT - 4"},
        {TaxTransferKind::Pit8A, 2003, 5, "PIT-8A za miesiąc 5/2003", "PIT - 8A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        const QString text = MissingTaxDeclarationText(c.kind, c.year, c.month);
        const QString item = QString::fromUtf8(c.item);
        // The comma is part of the expected start, so the form's name must end right after the
        // year or month.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Uwaga! Brak deklaracji ")
            + QString::fromUtf8(c.form) + QStringLiteral(",")))
            << text.toStdString();
        // The menu item is written with spaces, "PIT - 4R", while the sentence's start has
        // "PIT-4R"; that is why each case holds both spellings.
        EXPECT_TRUE(text.contains(
            QStringLiteral("„Dokumenty” › „Deklaracje PIT” › „%1” (przycisk „Dodaj”)").arg(item)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("„Zestawienia” › „Firma” › „%1”").arg(item)))
            << text.toStdString();
    }
}

TEST(TransferRules, AccountNumbers)
{
    // The formatter puts a space on both sides of each dash.
    EXPECT_EQ(FormatNumerKonta(QStringLiteral("61-1090-1014")), QStringLiteral("61 - 1090 - 1014"));
    // Widened dashes still print as digits only.
    EXPECT_EQ(CleanNumerKonta(FormatNumerKonta(QStringLiteral("61-1090-1014"))),
        QStringLiteral("6110901014"));
    // Spaces, dashes and a leading PL are accepted, but the digits must number 26 and pass the
    // check. Changing the last digit from 4 to 5 or turning 61 into 16 keeps the length and must
    // still fail. The trailing X and A show that other letters are not simply dropped.
    const struct {
        const char* account;
        bool valid;
    } cases[] = {
        {"61109010140000071219812874", true},
        {"PL 61 1090 1014 0000 0712 1981 2874", true},
        {"27-1140-2004-0000-3002-0135-5387", true},
        {"61109010140000071219812875", false}, // one digit off
        {"16109010140000071219812874", false}, // check digits swapped
        {"6110901014000007121981287", false}, // 25 digits
        {"61109010140000071219812874X", false},
        {"6110901014000007121981287A", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidNrb(QString::fromLatin1(c.account)), c.valid) << c.account;
}

// A firm with the register module and the month's payroll module, the
// current firm's bank and tax office filled in.
class TransferRunTest : public test::FirmTest {
protected:
    // These globals are shared by the whole test program, so each test starts by resetting them.
    // The session gets both folders before the register module is made, and the global dmPrx_St
    // must point at that module before a form runs. CurrentFirm points at the fixture's own
    // firmData, so a test changes the payer by editing firmData before it builds a form.
    TransferRunTest()
    {
        A_Dzial = 1;
        Key_Person = 0;
        BrowseKind = bkUnKnow;
        DataSetMatrix.fill(nullptr);
        CurrentFirmOptions = FirmOptions();
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        module = std::make_unique<TdmPrx_St>();
        dmPrx_St = module.get();
        firmData.ID = firmId;
        firmData.NazwaPelna = QStringLiteral("Firma Przykładowa");
        firmData.NIP = QStringLiteral("123-456-32-18");
        firmData.Ulica = QStringLiteral("Ulica 1");
        firmData.Dom = QStringLiteral("1");
        firmData.KodPocztowy = QStringLiteral("00-001");
        firmData.Miejscowosc = QStringLiteral("Miejscowość 1");
        firmData.BankRachunek = QStringLiteral("27-1140-2004-0000-3002-0135-5387");
        firmData.USNazwa = QStringLiteral("Urząd Skarbowy");
        firmData.USKonto_PIT = QStringLiteral("65102055610000310200012345");
        CurrentFirm = &firmData;
    }

    ~TransferRunTest() override
    {
        // Taken down in the reverse of the order they were made: the data modules first, then the
        // session.
        month.reset();
        module.reset();
        session.reset();
    }

    db::Session& rowSession() override { return *session; }

    void openMonth()
    {
        // The salary tests call this after their payroll rows are stored. It also sets the global
        // dtmSQL, which stays a plain pointer into the fixture's owner, so month has to outlive
        // each form that runs.
        month = std::make_unique<TdtmSQL>();
        dtmSQL = month.get();
        dtmSQL->dtmSQLCreate();
    }

    // Runs `prepare` on a transfer form of the browse kind; the orders it
    // prints are recorded instead of shown.
    struct Printed {
        // A copy of the values, taken while the order prints, because the form and its order are
        // gone once run() returns.
        QString receiver;
        QString account;
        sys::Currency kwota;
        TTypFormularza formularz;
        QString payerStreet;
        QString receiverStreet;
    };
    // One call is one run on one form. A test may prepare several orders inside `prepare`, and
    // they then share the form's list of bad accounts and its single warning about the payer.
    // Orders come back in print order, and the list is empty when nothing was printed.
    QList<Printed> run(TBrowseKind kind, const std::function<void(TfrmRepPrzelewy&)>& prepare,
        QStringList* bad = nullptr)
    {
        // Set before the form is built, since the form takes no argument that would tell it the
        // kind.
        BrowseKind = kind;
        TfrmRepPrzelewy form;
        QList<Printed> printed;
        // Called for each order the form prints. It reads the form's current order, so values must
        // be copied here before the next order is prepared.
        form.PrintPrzel1->OnPrint = [&](report::Document&, bool& done) {
            const TPrzelew& p = *form.Przelew;
            printed << Printed{p.NaDobro.Nazwa, p.NaDobro.NumerKonta, p.Pozostale.Kwota,
                p.Podatkowe.Formularz, p.WCiezar.UlicaDom, p.NaDobro.UlicaDom};
            // Marks the order as dealt with, so no preview or printer is needed in a test.
            done = true;
        };
        prepare(form);
        // Has to be read after `prepare`, when the orders have been made, and before the form is
        // destroyed at the end of this function.
        if (bad)
            *bad = form.BadAccounts();
        return printed;
    }

    std::unique_ptr<db::Session> session;
    std::unique_ptr<TdmPrx_St> module;
    std::unique_ptr<TdtmSQL> month;
    TQvFirm firmData{nullptr, nullptr};
};

TEST_F(TransferRunTest, SalaryAddsUpTheChosenListsOverAllRowsOfTheMonth)
{
    // Three employees cover three outcomes: Kowalski has an account and payroll rows, Nowak has
    // rows but no account, and the third has an account but no rows.
    const int kowalski = int(addEmployee({.nazwisko = QStringLiteral("Kowalski"),
        .more = {{QStringLiteral("BankRachunek"), QStringLiteral("61109010140000071219812874")}}}));
    const int nowak = int(
        addEmployee({.nazwisko = QStringLiteral("Nowak"), .imiePierwsze = QStringLiteral("Anna")}));
    const int idle = int(addEmployee({.nazwisko = QStringLiteral("Wiśniewski"),
        .more = {{QStringLiteral("BankRachunek"), QStringLiteral("61109010140000071219812874")}}}));
    // One column for each kind of list: PrzelewWyplaty is the basic one, DodatPrzelew1 the
    // additional one and ZPrzelew the benefit.
    addPayrollRow({.pracownik = kowalski,
        .more = {{QStringLiteral("PrzelewWyplaty"), 1000.25},
            {QStringLiteral("DodatPrzelew1"), 200}, {QStringLiteral("ZPrzelew"), 30}}});
    // A second row of the same month (a correction) adds to the first.
    addPayrollRow({.pracownik = kowalski, .more = {{QStringLiteral("PrzelewWyplaty"), 500}}});
    // Another month and another employee do not count.
    addPayrollRow(
        {.pracownik = kowalski, .miesiac = 2, .more = {{QStringLiteral("PrzelewWyplaty"), 7777}}});
    addPayrollRow({.pracownik = nowak, .more = {{QStringLiteral("PrzelewWyplaty"), 900}}});
    openMonth();

    // The basic list gives 1000.25 + 500 = 1500.25 over both of Kowalski's rows; with the
    // additional 200 and the benefit 30 it comes to 1730.25. The 7777 of February would show up in
    // either sum if the month were not checked. An employee without rows still gets an order, for
    // 0.
    const struct {
        int person;
        bool basic, additional, benefit;
        const char* expected;
    } cases[] = {
        {kowalski, true, false, false, "1500.25"},
        {kowalski, false, true, false, "200"},
        {kowalski, true, true, true, "1730.25"},
        {nowak, true, false, false, "900"},
        {idle, true, true, true, "0"},
    };
    for (const auto& c : cases) {
        QStringList bad;
        const QList<Printed> printed = run(
            bkPerson,
            [&](TfrmRepPrzelewy& form) {
                // The form finds the employee through this global, so it must be set before the
                // order is prepared.
                Key_Person = c.person;
                form.PreparePrzelewPracownika(c.basic, c.additional, c.benefit);
            },
            &bad);
        // ASSERT and not EXPECT, because the next lines index the first order and would read past
        // an empty list.
        ASSERT_EQ(printed.size(), 1);
        EXPECT_EQ(printed[0].kwota, amount(c.expected)) << c.person;
        // Anna Nowak has no account: her order prints and she is listed.
        EXPECT_EQ(bad.isEmpty(), c.person != nowak) << bad.join(QLatin1Char('|')).toStdString();
    }
    QStringList bad;
    // Prepares the same order twice in one run: the employee without an account must be listed
    // once, not once for each order.
    const QList<Printed> printed = run(
        bkPerson,
        [&](TfrmRepPrzelewy& form) {
            Key_Person = nowak;
            form.PreparePrzelewPracownika(true, false, false);
            form.PreparePrzelewPracownika(true, false, false);
        },
        &bad);
    // The receiver is written with the given name first, and the line about the missing account
    // uses the same form.
    EXPECT_EQ(printed[0].receiver, QStringLiteral("Anna Nowak"));
    EXPECT_EQ(bad, QStringList{QStringLiteral("Anna Nowak: brak numeru rachunku")});
}

// The house and the flat number are written as an address is: "12A/7".
TEST_F(TransferRunTest, AddressesSeparateTheHouseFromTheFlat)
{
    // The fixture's street is itself called "Ulica 1", so the payer's line reads street, space,
    // house, slash, flat: "Ulica 1 12A/3". The 1 belongs to the street and 12A is the house.
    firmData.Dom = QStringLiteral("12A");
    firmData.Lokal = QStringLiteral("3");
    const int kowalski = int(addEmployee({.nazwisko = QStringLiteral("Kowalski"),
        .more = {{QStringLiteral("Ulica"), QStringLiteral("Polna")},
            {QStringLiteral("NumerDomu"), QStringLiteral("5B")},
            {QStringLiteral("NumerLokalu"), QStringLiteral("7")}}}));
    addPayrollRow({.pracownik = kowalski, .more = {{QStringLiteral("PrzelewWyplaty"), 100}}});
    openMonth();
    const QList<Printed> printed = run(bkPerson, [&](TfrmRepPrzelewy& form) {
        Key_Person = kowalski;
        form.PreparePrzelewPracownika(true, false, false);
    });
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].payerStreet, QStringLiteral("Ulica 1 12A/3"));
    EXPECT_EQ(printed[0].receiverStreet, QStringLiteral("Polna 5B/7"));
}

TEST_F(TransferRunTest, TaxAdvanceFromTheDeclarationOfTheYear)
{
    // The period of the transfer is March 2010, while the declaration below is stored under month
    // 12. A yearly declaration therefore has to be found by its year and type, not by the
    // transfer's month.
    A_Rok = 2010;
    A_Miesiac = 3;
    const qint64 pit4 = addFirmRow(QStringLiteral("f0027Y&D"),
        {{QStringLiteral("Rok"), 2010}, {QStringLiteral("Miesiac"), 12},
            {QStringLiteral("Typ"), 1}});
    // Field 169 is the one TaxTransferField gives for March 2010. The value is text with a decimal
    // comma, and "1234,5" must come out as 1234.5.
    addFirmRow(QStringLiteral("f0028Y&D"),
        {{QStringLiteral("ID_Parent"), pit4}, {QStringLiteral("ID_Pola"), 169},
            {QStringLiteral("Wartosc"), QStringLiteral("1234,5")}});
    // A neighbouring field with another amount: reading one field too low would print 99.
    addFirmRow(QStringLiteral("f0028Y&D"),
        {{QStringLiteral("ID_Parent"), pit4}, {QStringLiteral("ID_Pola"), 168},
            {QStringLiteral("Wartosc"), QStringLiteral("99")}});
    QList<Printed> printed
        = run(bkPity_4_Browse, [](TfrmRepPrzelewy& form) { form.PreparePrzelewPIT4(); });
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].kwota, amount("1234.5"));
    EXPECT_EQ(printed[0].formularz, tfPIT4R);
    EXPECT_EQ(printed[0].receiver, QStringLiteral("Urząd Skarbowy"));

    // No PIT-8AR of the year: the warning, no order.
    {
        // The expected text is set up before the run, as the box appears while the order is being
        // prepared. The block ends this responder's life before the next run.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Uwaga! Brak deklaracji PIT-8AR za rok 2010"));
        printed = run(bkPity_8a_Browse, [](TfrmRepPrzelewy& form) { form.PreparePrzelewPIT8A(); });
    }
    EXPECT_TRUE(printed.isEmpty());

    // A value that is no number prints the order without an amount.
    A_Miesiac = 4;
    // Field 170 follows March's 169 and holds the value for April, the month now set. Text that
    // can't be read as a number gives a zero amount, and the order is neither dropped nor stopped
    // by an error.
    addFirmRow(QStringLiteral("f0028Y&D"),
        {{QStringLiteral("ID_Parent"), pit4}, {QStringLiteral("ID_Pola"), 170},
            {QStringLiteral("Wartosc"), QStringLiteral("abc")}});
    printed = run(bkPity_4_Browse, [](TfrmRepPrzelewy& form) { form.PreparePrzelewPIT4(); });
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].kwota, sys::Currency());
}

// A PIT-4R saved before the month's payroll changed: the order prints the
// saved amount, and says before it that the declaration calculated again
// gives another; a declaration that agrees, or one of an older edition,
// prints without a word. The years of the older form and of the PDF form.
TEST_F(TransferRunTest, APit4RSavedBeforeTheMonthsRowsChangedIsToldBeforeItsOrder)
{
    // Held in a local so that it lasts through both years of the loop.
    const ProgramFolderOverride forms(QStringLiteral(ZENTARA_PROGRAM_FOLDER));
    A_Miesiac = 3;
    const int kowalski = int(addEmployee({.nazwisko = QStringLiteral("Kowalski")}));
    // 2010 and 2019 take different branches where the edition is chosen below, so both kinds of
    // form are recalculated.
    for (const int year : {2010, 2019}) {
        SCOPED_TRACE(year);
        A_Rok = year;
        addDictionaryRow(QStringLiteral("d0013Y&D"),
            {{QStringLiteral("Rok"), year}, {QStringLiteral("StopaKasaChorych"), 9},
                {QStringLiteral("LimitKasyChorych"), 7.75}, {QStringLiteral("Kwota30Ub"), 95790}});
        for (const char* table : {"d0012Y&D", "d0006Y&D", "d0014Y&D"})
            addDictionaryRow(QLatin1String(table), {{QStringLiteral("Rok"), year}});
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), year}, {QStringLiteral("Miesiac"), 3},
                {QStringLiteral("DataWystawienia"), QDate(year, 3, 31)}});
        // Tax of 300 is what the recalculation should find for March. The 2010 row is still stored
        // when 2019 runs, so adding up across years would give 600 in the second round.
        addPayrollRow({.pracownik = kowalski,
            .rok = year,
            .miesiac = 3,
            .more = {{QStringLiteral("Przychod"), 2000}, {QStringLiteral("Podatek"), 300}}});
        // The edition number has to match the one the program uses for that year, or the
        // declaration counts as an older edition and no comparison is made.
        const int ver = year < 2015 ? Pit4REditionOfYear(year).ver : Pit4RPdfEditionOfKind(26).ver;
        // Asked from the rule itself, so the saved amount lands in the field the order reads,
        // whichever year is being tested.
        const int field = TaxTransferField(TaxTransferKind::Pit4, year, 3);
        // Payroll gives 300 each time. A saved 250 in the current edition differs and is told; a
        // saved 300 agrees; a saved 250 with edition 0 differs too but stays silent because of its
        // age.
        const struct {
            int ver;
            const char* saved;
            bool told;
        } cases[] = {{ver, "250", true}, {ver, "300", false}, {0, "250", false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.saved);
            // Each case's declaration is the only one, read by a register
            // module of its own.
            for (const char* table : {"f0027Y&D", "f0028Y&D"})
                session->execSql(
                    QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)), {}, firm);
            // The old module is released first and the global set again afterwards, since it would
            // otherwise keep pointing at the destroyed one.
            module.reset();
            module = std::make_unique<TdmPrx_St>();
            dmPrx_St = module.get();
            const qint64 pit4 = addFirmRow(QStringLiteral("f0027Y&D"),
                {{QStringLiteral("Rok"), year}, {QStringLiteral("Miesiac"), 12},
                    {QStringLiteral("Typ"), 1}, {QStringLiteral("Ver"), c.ver}});
            addFirmRow(QStringLiteral("f0028Y&D"),
                {{QStringLiteral("ID_Parent"), pit4}, {QStringLiteral("ID_Pola"), field},
                    {QStringLiteral("Wartosc"), QLatin1String(c.saved)}});
            test::MessageResponder boxes;
            if (c.told)
                boxes.expect(QStringLiteral("Uwaga! Zapisana deklaracja PIT-4R za rok %1 podaje "
                                            "do wpłaty za miesiąc 3 kwotę 250,00 zł, a listy "
                                            "płac i rachunki dają dziś 300,00 zł")
                                 .arg(year));
            // The recalculation is handed in as a function. The other tests leave the argument out
            // and just get the saved amount.
            const QList<Printed> printed = run(bkPity_4_Browse,
                [](TfrmRepPrzelewy& form) { form.PreparePrzelewPIT4(RecalculatedPit4RAmount); });
            // Nothing pending proves that an expected warning came; the count below proves that
            // the silent cases raised no box at all.
            EXPECT_EQ(boxes.pending(), 0);
            EXPECT_EQ(boxes.shown().size(), c.told ? 1 : 0);
            ASSERT_EQ(printed.size(), 1);
            // The order carries the saved amount even when the warning named another: with 250
            // saved and 300 calculated, 250 is printed.
            EXPECT_EQ(printed[0].kwota, amount(c.saved));
        }
    }
}

TEST_F(TransferRunTest, ATaxTransferOfAYearWithoutAKnownFieldStops)
{
    A_Rok = 2004;
    // The declaration does exist, so what stops the order is the unknown field and not the warning
    // about a missing declaration.
    addFirmRow(QStringLiteral("f0027Y&D"),
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Miesiac"), 3},
            {QStringLiteral("Typ"), 1}});
    bool stopped = false;
    const QList<Printed> printed = run(bkPity_4_Browse, [&](TfrmRepPrzelewy& form) {
        // Caught inside the callback, so run() finishes normally and can show that no order had
        // been printed before the error.
        try {
            form.PreparePrzelewPIT4();
        } catch (const sys::Error& error) {
            // Checks for the year in the message, so an unrelated error doesn't count as the
            // expected stop.
            stopped = error.message().contains(QStringLiteral("dla roku 2004"));
        }
    });
    EXPECT_TRUE(stopped);
    EXPECT_TRUE(printed.isEmpty());
}

TEST_F(TransferRunTest, FirmOptionsChooseTheLayout)
{
    // No order is prepared here; the test looks at what the form has set up by the time its
    // constructor returns, so the options must be in place before that.
    openMonth();
    CurrentFirmOptions.cbxPrzelewOrginal = true;
    CurrentFirmOptions.cbxPrzelewStandardowy = false;
    CurrentFirmOptions.rdbPrzelewCzteryOdc = true;
    // The offsets are stored as text. "3" moves the print down by 3, while "x" is no number and
    // must give 0 instead of an error.
    CurrentFirmOptions.edtPrzelewOffsetBottom = QStringLiteral("3");
    CurrentFirmOptions.edtPrzelewOffsetRight = QStringLiteral("x");
    BrowseKind = bkPerson;
    TfrmRepPrzelewy form;
    EXPECT_EQ(form.PrintPrzel1->PrintKind, pkStandardOrgUpr);
    EXPECT_EQ(form.PrintPrzel1->LiczbaOdcinkow, loCztery);
    // From here on, apart from the two offsets, the values don't come from options set in this
    // test but from what a new form starts with.
    EXPECT_EQ(form.PrintPrzel1->PrintDate, pdBrak);
    EXPECT_DOUBLE_EQ(form.PrintPrzel1->MoveDown, 3);
    EXPECT_DOUBLE_EQ(form.PrintPrzel1->MoveRight, 0);
    EXPECT_TRUE(form.PrintPrzel1->DirectPrintWarning);
    EXPECT_TRUE(form.PrintPrzel1->Preview);
    EXPECT_EQ(form.Przelew->Podatkowe.TypIdent, tiNIP);
    EXPECT_EQ(form.Przelew->Podatkowe.TypOkresu, toMiesiac);
}

TEST(TransferDialog, ListsShownOnlyForSalaries)
{
    test::ModalDriver modal;
    // Starts without the panel of lists; ShowListy() reveals it and makes the dialog 31 higher,
    // from 158 to 189, with only the basic list ticked.
    auto* dialog = ui::createForm<TfrmDialogPrzelewy>();
    EXPECT_TRUE(dialog->pnlListy->isHidden());
    EXPECT_EQ(dialog->height(), 158);
    dialog->ShowListy();
    EXPECT_FALSE(dialog->pnlListy->isHidden());
    EXPECT_EQ(dialog->height(), 189);
    EXPECT_TRUE(dialog->chbPrzelewPodstawowa->isChecked());
    EXPECT_FALSE(dialog->chbPrzelewDodatkowa->isChecked());
    dialog->Memo1->setPlainText(QStringLiteral("Przelew wynagrodzenia za m-c 3/2004\nzaliczka"));
    // Registered before showModal(), which doesn't return until the dialog closes. The callback
    // works on the open dialog, and its click on the button ends the wait with OK.
    modal.expect<TfrmDialogPrzelewy>([](TfrmDialogPrzelewy& f) {
        EXPECT_EQ(f.Data(), sys::today());
        test::keepScreenshot(&f, QStringLiteral("dlgprzel"));
        f.BitBtn1->click();
    });
    EXPECT_EQ(dialog->showModal(), ui::ModalResult::OK);
    // The line break in the memo becomes a space in the title, which can still be read after the
    // dialog has closed.
    EXPECT_EQ(dialog->Tytul(), QStringLiteral("Przelew wynagrodzenia za m-c 3/2004 zaliczka"));
    // The title holds no more than two lines of the order take.
    dialog->Memo1->setPlainText(QString(100, QLatin1Char('a')));
    // The text is cut as soon as it is set, so the memo itself shows 80 of the 100 characters and
    // nothing is lost later without the user seeing it.
    EXPECT_EQ(dialog->Memo1->toPlainText().size(), 80);
    dialog->free();
}

} // namespace

// Every order names the firm as the payer: a firm without its NIP, address or
// account gets one warning for a whole run, before its first order, salary and
// tax orders alike; the orders are printed all the same.
TEST_F(TransferRunTest, AFirmWithoutItsPayerDataIsWarnedOncePerRun)
{
    A_Rok = 2010;
    A_Miesiac = 3;
    const int kowalski = int(addEmployee({.nazwisko = QStringLiteral("Kowalski")}));
    const int nowak = int(addEmployee({.nazwisko = QStringLiteral("Nowak")}));
    // The declaration serves the tax run at the end. The salary run needs no payroll rows, as an
    // employee without them still gets an order for 0.
    const qint64 pit4 = addFirmRow(QStringLiteral("f0027Y&D"),
        {{QStringLiteral("Rok"), 2010}, {QStringLiteral("Miesiac"), 12},
            {QStringLiteral("Typ"), 1}});
    addFirmRow(QStringLiteral("f0028Y&D"),
        {{QStringLiteral("ID_Parent"), pit4}, {QStringLiteral("ID_Pola"), 169},
            {QStringLiteral("Wartosc"), QStringLiteral("99")}});
    openMonth();
    // Street and town stay filled in. Clearing the postal code alone is enough for the warning to
    // name the whole address as missing.
    firmData.NIP.clear();
    firmData.KodPocztowy.clear();
    firmData.BankRachunek.clear();
    const QString warning = QStringLiteral(
        "W danych firmy „Firma Przykładowa” nie wpisano: NIP, adres siedziby, rachunek bankowy.");
    {
        test::MessageResponder boxes;
        boxes.expect(warning);
        // Both employees are prepared on one form, which makes them one run: two orders, but a
        // single box.
        const QList<Printed> printed = run(bkPerson, [&](TfrmRepPrzelewy& form) {
            for (const int person : {kowalski, nowak}) {
                Key_Person = person;
                form.PreparePrzelewPracownika(true, false, false);
            }
        });
        EXPECT_EQ(printed.size(), 2);
        EXPECT_EQ(boxes.shown().size(), 1);
    }
    // A second run with a new form has to warn again, so the warning is remembered for a run and
    // not for the whole program. This also covers tax orders, which share the check with salaries.
    test::MessageResponder boxes;
    boxes.expect(warning);
    EXPECT_EQ(
        run(bkPity_4_Browse, [](TfrmRepPrzelewy& form) { form.PreparePrzelewPIT4(); }).size(), 1);
    EXPECT_EQ(boxes.pending(), 0);
}
