/*
 * Prints transfer orders for salaries and for income tax into the preview and checks amounts,
 * order, titles and the accounts reported as bad. The fixture fills the firm's data, two employees
 * and their payroll rows, and creates the two data modules behind the globals dmPrx_St and dtmSQL.
 * A salary order adds up the payroll amounts of the chosen lists, while a tax order gets its
 * amount through the function passed in. The working year and month are globals, so a test that
 * needs its own period sets them before it calls the print unit.
 */
#include "common/firmoptions.h"
#include "common/forms/shblad.h"
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "data/dmprx_st.h"
#include "data/dtmsql.h"
#include "declarations/pit4r/pit4rrecalc.h"
#include "reports/print/transferprint.h"
#include "tests/reports/print/previewfixture.h"
#include "tests/support/reporttext.h"
#include "tests/support/ui_seams.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Kowalski with an account and Nowak without one, each with a payroll row of
// the working month, the register module and the month's SQL module.
class TransferOrdersTest : public test::PreviewTest {
protected:
    TransferOrdersTest()
    {
        // These globals outlive a test, so each test starts from the same browse kind and an empty
        // matrix.
        BrowseKind = bkUnKnow;
        DataSetMatrix.fill(nullptr);
        CurrentFirmOptions = FirmOptions();
        firmData.NIP = QStringLiteral("123-456-32-18");
        firmData.Ulica = QStringLiteral("Ulica 1");
        firmData.Dom = QStringLiteral("1");
        firmData.KodPocztowy = QStringLiteral("00-001");
        firmData.Miejscowosc = QStringLiteral("Miejscowość 1");
        firmData.BankRachunek = QStringLiteral("27-1140-2004-0000-3002-0135-5387");
        firmData.USNazwa = QStringLiteral("Urząd Skarbowy");
        firmData.USKonto_PIT = QStringLiteral("65102055610000310200012345");
        kowalski = int(addEmployee({.nazwisko = QStringLiteral("Kowalski"),
            .more
            = {{QStringLiteral("BankRachunek"), QStringLiteral("61109010140000071219812874")}}}));
        nowak = int(addEmployee(
            {.nazwisko = QStringLiteral("Nowak"), .imiePierwsze = QStringLiteral("Anna")}));
        // With both lists chosen the two payments make one order of 1234.56 + 200 = 1434.56.
        row(kowalski, A_Miesiac,
            {{QStringLiteral("PrzelewWyplaty"), 1234.56}, {QStringLiteral("DodatPrzelew1"), 200}});
        row(nowak, A_Miesiac, {{QStringLiteral("PrzelewWyplaty"), 987.65}});
        module = std::make_unique<TdmPrx_St>();
        // The globals borrow the modules; the unique_ptr members own them.
        dmPrx_St = module.get();
        month = std::make_unique<TdtmSQL>();
        dtmSQL = month.get();
        dtmSQL->dtmSQLCreate();
    }
    ~TransferOrdersTest() override
    {
        // The modules go in the reverse order of their creation, while the base fixture still
        // stands.
        month.reset();
        module.reset();
    }

    int kowalski = 0;
    int nowak = 0;
    std::unique_ptr<TdmPrx_St> module;
    std::unique_ptr<TdtmSQL> month;
};

TEST_F(TransferOrdersTest, SalaryOrdersInTheOrderGivenWithTheChosenListsAndTheBadAccountsListed)
{
    // Differs from the kind set by the fixture, so that the check after the run can tell whether
    // it was put back.
    BrowseKind = bkZlecenia;
    // The run opens an info window that would wait for a user, so the driver must be told
    // beforehand to close it.
    test::ModalDriver modal;
    modal.expect<TfrmInfoWindow>([](ui::Form& f) { f.close(); });
    const reportprint::TransferRun run = reportprint::PrintSalaryTransfers(*preview,
        {nowak, kowalski}, {QStringLiteral("Wynagrodzenie"), QDate(2024, 5, 31)},
        {.basic = true, .additional = true});
    // Nowak's missing account is reported, but the order still makes a page.
    EXPECT_EQ(run.pages, 2);
    EXPECT_EQ(run.badAccounts, QStringList{QStringLiteral("Anna Nowak: brak numeru rachunku")});
    EXPECT_FALSE(run.printed);
    EXPECT_EQ(preview->Progress(), nullptr);
    // The employees' data were read, and the kind in force is back.
    EXPECT_EQ(BrowseKind, bkZlecenia);
    // Blanks are removed so that the search does not depend on how an amount is spaced in print.
    const QString text = test::reportText(preview->Pages()).remove(QLatin1Char(' '));
    const qsizetype first = text.indexOf(QStringLiteral("987,65"));
    const qsizetype second = text.indexOf(QStringLiteral("1434,56"));
    // Nowak was given first. If the second amount is missing, its position is -1 and the
    // comparison fails too.
    EXPECT_TRUE(first >= 0 && first < second) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Wynagrodzenie"))) << text.toStdString();
}

TEST_F(TransferOrdersTest, TheTaxOrderCarriesTheMonthsAmountOfTheYearsDeclaration)
{
    A_Rok = 2010;
    A_Miesiac = 3;
    // The declaration is stored under month 12 although the working month is March; the field row
    // below points to it through ID_Parent.
    const qint64 pit4 = addFirmRow(QStringLiteral("f0027Y&D"),
        {{QStringLiteral("Rok"), 2010}, {QStringLiteral("Miesiac"), 12},
            {QStringLiteral("Typ"), 1}});
    addFirmRow(QStringLiteral("f0028Y&D"),
        {{QStringLiteral("ID_Parent"), pit4}, {QStringLiteral("ID_Pola"), 169},
            {QStringLiteral("Wartosc"), QStringLiteral("1234,5")}});
    // The shell has opened the register of the PIT-4 declarations.
    BrowseKind = bkPity_4_Browse;
    const reportprint::TransferRun run = reportprint::PrintTaxTransfer(*preview,
        TaxTransferKind::Pit4, {QStringLiteral("PDOF za m-c 3/2010 PIT - 4R"), QDate(2010, 4, 20)},
        RecalculatedPit4RAmount);
    EXPECT_EQ(run.pages, 1);
    EXPECT_TRUE(run.badAccounts.isEmpty()) << run.badAccounts.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(run.printed);
    // The stored text 1234,5 must come out with two decimals. Blanks are removed here as well, so
    // the title is searched for without them.
    const QString text = test::reportText(preview->Pages()).remove(QLatin1Char(' '));
    EXPECT_TRUE(text.contains(QStringLiteral("1234,50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PDOFzam-c3/2010"))) << text.toStdString();
}

// The proposed titles name the working month, and the tax order the
// declaration of its year: from 2007 the yearly PIT-4R and PIT-8AR.
TEST_F(TransferOrdersTest, TheProposedTitlesNameTheMonthAndTheYearsDeclaration)
{
    // 2006 and 2007 lie on the two sides of the change, and both kinds of tax are tried in each.
    const struct {
        int year;
        TaxTransferKind kind;
        const char* declaration;
    } cases[]
        = {{2006, TaxTransferKind::Pit4, "PIT - 4"}, {2006, TaxTransferKind::Pit8A, "PIT - 8a"},
            {2007, TaxTransferKind::Pit4, "PIT - 4R"}, {2007, TaxTransferKind::Pit8A, "PIT - 8AR"}};
    A_Miesiac = 11;
    for (const auto& c : cases) {
        A_Rok = c.year;
        EXPECT_EQ(reportprint::TaxTransferTitleLines(c.kind),
            (QStringList{
                QStringLiteral("PDOF za m-c 11/%1").arg(c.year), QLatin1String(c.declaration)}));
    }
    // The loop leaves A_Rok at 2007 from its last case, and the salary title names that year.
    EXPECT_EQ(reportprint::SalaryTransferTitleLines(),
        QStringList{QStringLiteral("Przelew wynagrodzenia za m-c 11/2007")});
}

} // namespace
