/*
 * Prints employee cards into an open preview and checks what arrives there: page counts, titles,
 * the order of names and the cards reported as incomplete. PrintCards runs with the real reports,
 * while PrintForEmployees gets two steps of the test's own, one that prepares a card and one that
 * adds it. The employees are passed in an order that is neither alphabetical nor that of their
 * creation, so any sorting on the way would show.
 */
#include "common/globvar.h"
#include "reports/print/cardprint.h"
#include "tests/reports/print/previewfixture.h"
#include "tests/support/reporttext.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using reportprint::EmployeeCard;

// Three employees with payroll rows of the working year, handed to the unit
// in the order Zieliński, Kowalski, Nowak.
class CardPrintTest : public test::PreviewTest {
protected:
    CardPrintTest()
    {
        for (const char* name : {"Kowalski", "Nowak", "Zieliński"}) {
            const int id = int(addEmployee({.nazwisko = QString::fromUtf8(name)}));
            for (int month : {1, 2, 3})
                row(id, month,
                    {{QStringLiteral("PlacaZasadnicza"), 1000},
                        {QStringLiteral("Przychod"), 1000}});
            // Prepending turns the list round to Zieliński, Nowak, Kowalski; the move after the
            // loop swaps the last two.
            ids.prepend(id);
        }
        ids.move(2, 1);
    }

    QList<int> ids; // Zieliński, Kowalski, Nowak
    const QStringList order{
        QStringLiteral("Zieliński"), QStringLiteral("Kowalski"), QStringLiteral("Nowak")};
};

TEST_F(CardPrintTest, EachCardPrintsAPageForEachEmployeeInTheOrderGiven)
{
    const struct {
        EmployeeCard card;
        const char* title;
    } cards[] = {
        {EmployeeCard::Salary, "KARTA WYNAGRODZEŃ"},
        {EmployeeCard::MonthGridTax, "KARTA PODATKOWA"},
        {EmployeeCard::YearlyWorkingTime, "EWIDENCJA ROCZNA CZASU PRACY"},
        {EmployeeCard::ZusStatement, "ZESTAWIENIE SKŁADEK ZUS"},
        {EmployeeCard::StoredPersonalData, "Informacja o danych przechowywanych w systemie"},
    };
    for (const auto& c : cards) {
        SCOPED_TRACE(c.title);
        // The runs share one preview, so the old pages go first. Key_Firma is cleared so that its
        // value afterwards shows that the run has set it.
        preview->ClearPages();
        Key_Firma = 0;
        const reportprint::CardRun run = reportprint::PrintCards(*preview, c.card, ids);
        EXPECT_EQ(run.pages, 3);
        EXPECT_EQ(preview->PageCount(), 3);
        EXPECT_TRUE(run.incomplete.isEmpty());
        EXPECT_FALSE(preview->Incomplete());
        EXPECT_EQ(preview->Progress(), nullptr);
        // The reports read the open firm's data.
        EXPECT_EQ(Key_Firma, firmData.Numer);
        const QString text = test::reportText(preview->Pages());
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << text.toStdString();
        EXPECT_TRUE(inOrder(text, order)) << text.toStdString();
    }
}

TEST_F(CardPrintTest, TheLeaveCardsShareOneReportAndNameTheIncompleteOnes)
{
    // An entitlement past the card's range fails the second employee's card.
    addFirmRow(QStringLiteral("f0018Y&D"),
        {{QStringLiteral("ID_Pracownika"), ids[1]}, {QStringLiteral("Rok"), A_Rok},
            {QStringLiteral("Typ"), 1}, {QStringLiteral("Miesiac"), 1},
            {QStringLiteral("H_Ilosc_Naleznego"), 2000000000},
            {QStringLiteral("H_Zalegly"), 2000000000}});
    // The two hour values add up to 4,000,000,000, above the 2,147,483,647 that a 32-bit int can
    // hold.
    const reportprint::CardRun run = reportprint::PrintCards(*preview, EmployeeCard::Leave, ids);
    EXPECT_EQ(run.incomplete,
        QStringList{QStringLiteral("Kowalski Jan: Przekroczenie zakresu [Kartoteka urlopowa]")});
    EXPECT_GT(run.pages, 0);
    EXPECT_EQ(run.pages, preview->PageCount());
    const QString text = test::reportText(preview->Pages());
    // One failed card does not stop the run: all three names, Kowalski's among them, are still
    // found in the pages.
    EXPECT_TRUE(inOrder(text, order)) << text.toStdString();
}

TEST_F(CardPrintTest, AFailedPreparationEndsTheProgressAndPassesItsError)
{
    QList<int> prepared;
    int added = 0;
    const reportprint::CardSteps failing{[&] {
                                             prepared << Key_Person;
                                             if (prepared.size() == 2)
                                                 throw std::runtime_error("broken card");
                                         },
        [&] { ++added; }};
    // The first employee is prepared and added; the second throws while being prepared, so two
    // were prepared and one was added. Nowak is not reached, and the progress is gone although the
    // call ended with an exception.
    EXPECT_THROW(reportprint::PrintForEmployees(*preview, ids, failing), std::runtime_error);
    EXPECT_EQ(prepared, ids.mid(0, 2));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(preview->Progress(), nullptr);
}

} // namespace
