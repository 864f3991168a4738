/*
 * Checks the report of employees from whom less health contribution was collected than was
 * computed. The fixture sets the working period and opens a session, and row() adds payroll rows
 * with both amounts. The form is built after the rows, and its report is prepared directly, with
 * no activation step. One test covers which rows are chosen and how they are summed, the other
 * what prints when none is found.
 */
#include "common/globvar.h"
#include "platform/db/session.h"
#include "platform/report/render.h"
#include "reports/lists/rptzobnizonakch.h"
#include "tests/fixture/firmtest.h"
#include "tests/support/reporttext.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ObnizonaKchTest : public test::FirmTest {
protected:
    ObnizonaKchTest()
    {
        A_Rok = 2024;
        A_Miesiac = 5;
        // Department 2 is the working one, while the rows expected in print are in 1 and 3, so a
        // filter by A_Dzial would show at once.
        A_Dzial = 2;
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
    }

    db::Session& rowSession() override { return *session; }

    void row(int person, int dzial, double computed, double collected)
    {
        // The person's number is the last digit of the PESEL, so it must stay between 0 and 9 to
        // keep the usual eleven digits.
        addPayrollRow({.pracownik = person,
            .rok = A_Rok,
            .miesiac = A_Miesiac,
            .dzial = dzial,
            .imieNazwisko = QStringLiteral("Pracownik %1").arg(person),
            .more = {{QStringLiteral("KwotaKasyChorych"), computed},
                {QStringLiteral("SkladkaPobrana"), collected},
                {QStringLiteral("PESEL"), QStringLiteral("8001010000%1").arg(person)}}});
    }

    std::unique_ptr<db::Session> session;
};

TEST_F(ObnizonaKchTest, RowsCollectingLessOfEveryDepartment)
{
    row(1, 1, 300, 250.5);
    // Equal amounts: nothing was reduced, so this row is left out.
    row(2, 2, 200, 200);
    row(3, 3, 180, 20);
    // Another month does not count.
    addPayrollRow({.pracownik = 4,
        .rok = 2024,
        .miesiac = 4,
        .more = {{QStringLiteral("KwotaKasyChorych"), 100}}});
    TfrmZObnizonaKCHrpt form;
    const report::Document doc = form.QuickRep1.prepare();
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrdbImieNazwisko")),
        QStringList({QStringLiteral("Pracownik 1"), QStringLiteral("Pracownik 3")}));
    // The numbering counts printed lines; employee 3 is number 2 because employee 2 was left out.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlLp")),
        QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    // 300 + 180 computed and 250.5 + 20 collected. The 200 of the row left out is in neither sum.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSumaNaliczona")),
        QStringList{QStringLiteral("480,00 zł")});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSumaPobrana")),
        QStringList{QStringLiteral("270,50 zł")});
    const QString text = test::reportText(doc);
    EXPECT_TRUE(text.contains(QStringLiteral("ROK:"))) << text.toStdString();
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlRok")), QStringList{QStringLiteral("2024")});
    EXPECT_EQ(
        test::itemTexts(doc, QStringLiteral("qrlMiesiac")), QStringList{QStringLiteral("Maj")});
    EXPECT_TRUE(text.contains(QStringLiteral("Strona : 1")));
    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        report::pageImage(doc.pages[0], 150)
            .save(QDir(folder).filePath(QStringLiteral("obnizona-kch.png")));
}

TEST_F(ObnizonaKchTest, AMonthWithoutSuchRowsPrintsALineOfZeros)
{
    row(1, 1, 200, 200);
    TfrmZObnizonaKCHrpt form;
    const report::Document doc = form.QuickRep1.prepare();
    // A page is still made when no row qualifies: one line numbered 0 with zero amounts, and
    // totals of zero.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlLp")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreNaliczona")),
        QStringList{QStringLiteral("0,00 zł")});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSumaPobrana")),
        QStringList{QStringLiteral("0,00 zł")});
}

} // namespace
