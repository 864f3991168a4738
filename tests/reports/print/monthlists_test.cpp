/*
 * Prints the lists of a month into the preview and checks their headings, their pages and the
 * employees on them. The fixture stores payroll data for January, February and May, then creates
 * the SQL module behind the global dtmSQL. The tests cover ten lists headed with a department, the
 * accounting summary of one month against that of the year, and two lists that take employee ids.
 */
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dtmsql.h"
#include "reports/print/monthlists.h"
#include "tests/reports/print/previewfixture.h"
#include "tests/support/reporttext.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using reportprint::MonthList;

// Payroll rows of Kowalski in three months of the working year, the working
// month May among them, with the month's SQL module the lists read.
class MonthListsTest : public test::PreviewTest {
protected:
    MonthListsTest()
    {
        CurrentFirmOptions = FirmOptions();
        person = int(addEmployee({.nazwisko = QStringLiteral("Kowalski")}));
        // The same amounts go into each month, so the months' reports come out equally long, which
        // the test of the yearly summary relies on.
        for (int month : {1, 2, 5}) {
            addFirmRow(QStringLiteral("f0012Y&D"),
                {{QStringLiteral("Miesiac"), month}, {QStringLiteral("Rok"), A_Rok},
                    {QStringLiteral("DataWystawienia"), QDate(A_Rok, month, 28)},
                    {QStringLiteral("Podstawowa"), 1}});
            row(person, month,
                {{QStringLiteral("ImieNazwisko"), QStringLiteral("Kowalski Jan")},
                    {QStringLiteral("Wyplata"), 1000}, {QStringLiteral("Przychod"), 1000}});
        }
        // After the loop `month` is the member again, not the loop's number. The global gets its
        // pointer before dtmSQLCreate is called through it, and the member keeps the ownership.
        month = std::make_unique<TdtmSQL>();
        dtmSQL = month.get();
        dtmSQL->dtmSQLCreate();
    }
    // The module goes before the base class closes the preview and takes down the MDI area.
    ~MonthListsTest() override { month.reset(); }

    int person = 0;
    std::unique_ptr<TdtmSQL> month;
};

TEST_F(MonthListsTest, EachListIsHeadedWithTheDepartmentAndTheBenefitListsLeaveTheFirm)
{
    const struct {
        MonthList list;
        bool firm;
    } lists[] = {
        {MonthList::PayrollSlips, true},
        {MonthList::PayrollTable, true},
        {MonthList::AdditionalSlips, true},
        {MonthList::AdditionalTable, true},
        {MonthList::BenefitSlips, false},
        {MonthList::BenefitTable, false},
        {MonthList::DeductionSlips, true},
        {MonthList::DeductionTable, true},
        {MonthList::AllowanceSlips, true},
        {MonthList::AllowanceTable, true},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(int(l.list));
        preview->ClearPages();
        // Cleared so that the value after the run tells whether the list has set the firm; the two
        // benefit lists leave it at 0.
        Key_Firma = 0;
        const int pages
            = reportprint::PrintMonthList(*preview, l.list, QStringLiteral("Produkcja"));
        EXPECT_GT(pages, 0);
        EXPECT_EQ(pages, preview->PageCount());
        EXPECT_FALSE(preview->Incomplete());
        EXPECT_EQ(Key_Firma, l.firm ? firmData.Numer : 0);
        const QString text = test::reportText(preview->Pages());
        EXPECT_TRUE(text.contains(QStringLiteral("Produkcja"))) << text.toStdString();
    }
}

TEST_F(MonthListsTest, TheYearsAccountingSummaryHasAReportForEachMonthWithRows)
{
    const int month = reportprint::PrintAccountingSummary(*preview, 0, false);
    ASSERT_GT(month, 0);
    preview->ClearPages();
    const int year = reportprint::PrintAccountingSummary(*preview, 0, true);
    // Three months have rows, so the yearly run makes three reports, each as long as the one
    // printed for May above.
    EXPECT_EQ(year, 3 * month);
    EXPECT_FALSE(preview->Incomplete());
    const QString text = test::reportText(preview->Pages());
    // The search for a name starts where the one before was found, so the months must also come in
    // calendar order.
    EXPECT_TRUE(
        inOrder(text, {QStringLiteral("STYCZEŃ"), QStringLiteral("LUTY"), QStringLiteral("MAJ")}))
        << text.toStdString();
}

TEST_F(MonthListsTest, TheAttendanceAndEmployeeListsHoldTheGivenEmployeesOnly)
{
    // Nowak has no payroll row, yet the employee list must print the name.
    const int other = int(addEmployee({.nazwisko = QStringLiteral("Nowak")}));
    EXPECT_GT(reportprint::PrintAttendanceList(*preview, {person}), 0);
    QString text = test::reportText(preview->Pages());
    EXPECT_TRUE(text.contains(QStringLiteral("Kowalski"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Nowak"))) << text.toStdString();
    preview->ClearPages();
    EXPECT_GT(reportprint::PrintEmployeeList(*preview, {other}, QStringLiteral("Produkcja")), 0);
    text = test::reportText(preview->Pages());
    EXPECT_TRUE(text.contains(QStringLiteral("Nowak"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Kowalski"))) << text.toStdString();
}

} // namespace
