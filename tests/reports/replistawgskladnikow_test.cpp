/*
 * Checks a payroll list that prints, for each employee, a block of the components that aren't
 * zero, with the blocks set in five columns. The fixture sets the month globals and creates the
 * data module before a test adds its rows. prepare() therefore opens or refreshes the row dataset
 * first, lets the form collect the components from it and only then renders. The tests look at the
 * form's component and block tables as well as at the printed items.
 */
#include "common/globvar.h"
#include "data/dtmsql.h"
#include "platform/db/session.h"
#include "platform/report/render.h"
#include "reports/lists/replistawgskladnikow.h"
#include "tests/fixture/firmtest.h"
#include "tests/support/reporttext.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ListaWgSkladnikowTest : public test::FirmTest {
protected:
    ListaWgSkladnikowTest()
    {
        A_Dzial = 1;
        A_Rok = 2024;
        A_Miesiac = 1;
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        month = std::make_unique<TdtmSQL>();
        dtmSQL = month.get();
        dtmSQL->dtmSQLCreate();
    }

    // The data module is released while the session it was created under still exists.
    ~ListaWgSkladnikowTest() override
    {
        month.reset();
        session.reset();
    }

    db::Session& rowSession() override { return *session; }

    // The person number is a parameter because several rows of one employee have to be joined into
    // one block.
    void row(int person, const QString& name, const QVariantMap& more)
    {
        addPayrollRow({.pracownik = person,
            .rok = A_Rok,
            .miesiac = A_Miesiac,
            .imieNazwisko = name,
            .more = more});
    }

    // An open dataset is refreshed so that rows added since it was opened are seen.
    // FillSkladniki() must come before the report is prepared, as it supplies the lines to print.
    report::Document prepare(TfrmRepListaOdcinkowaWgSkladnikow& form)
    {
        db::Dataset& rows = *dtmSQL->tblRepEtaty;
        if (rows.isActive())
            rows.refresh();
        else
            rows.open();
        form.FillSkladniki(rows);
        return form.QuickRep1.prepare();
    }

    std::unique_ptr<db::Session> session;
    std::unique_ptr<TdtmSQL> month;
};

TEST_F(ListaWgSkladnikowTest, NonZeroComponentsInBlocksFiveColumnsAcross)
{
    row(1, QStringLiteral("Adamski Jan"),
        {{QStringLiteral("PlacaPodstawowa"), 3000}, {QStringLiteral("PlacaZasadnicza"), 3000},
            {QStringLiteral("PrzelewWyplaty"), 2100}});
    // A second row of the same employee joins his block.
    row(1, QStringLiteral("Adamski Jan"), {{QStringLiteral("Wyplata"), 150}});
    // Nothing to list: no block.
    row(2, QStringLiteral("Bez Składników"), {});
    // The number is padded to two digits, so sorting by name gives the same order as sorting by
    // number: "Pracownik 03" comes before "Pracownik 10".
    for (int i = 3; i <= 80; ++i)
        row(i, QStringLiteral("Pracownik %1").arg(i, 2, 10, QLatin1Char('0')),
            {{QStringLiteral("PlacaPodstawowa"), 1000 + i}, {QStringLiteral("Wyplata"), 500}});
    TfrmRepListaOdcinkowaWgSkladnikow form;
    const report::Document doc = prepare(form);
    // Adamski has three components in his first row and one in his second, which makes 4.
    // Employees 3 to 80 are 78 people with two each, so the total is 4 + 156 = 160.
    EXPECT_EQ(form.mmSkladniki.recordCount(), 4 + 78 * 2);
    // One block for Adamski and 78 for the others; the employee without components gets none.
    EXPECT_EQ(form.mmBloki.recordCount(), 79);
    const QStringList captions = test::itemTexts(doc, QStringLiteral("qrdbSkladnik"));
    ASSERT_FALSE(captions.isEmpty());
    // A block prints its captions as one text with line breaks, and its amounts as another in the
    // same order. The fourth line comes from Adamski's second row.
    EXPECT_EQ(captions.first(),
        QStringLiteral("Płaca podstawowa :\nPłaca zasadnicza\nPrzelew :\nDo wypłaty :"));
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrdbKwota")).first(),
        QStringLiteral("3 000,00 zł\n3 000,00 zł\n2 100,00 zł\n150,00 zł"));
    EXPECT_FALSE(test::reportText(doc).contains(QStringLiteral("Bez Składników")));

    // The blocks fill five columns across the page, down each column first.
    const double width = form.QuickRep1.columnWidth();
    QList<double> lefts;
    for (const report::Item& item :
        test::itemsNamed(doc.pages[0], QStringLiteral("qrdbImieNazwisko"))) {
        // Collects each distinct left edge once. The comparison is exact, so blocks of one column
        // must share the very same value.
        if (!lefts.contains(item.rect.left()))
            lefts.append(item.rect.left());
    }
    // Stops the test here if the count is wrong, because the loop below indexes five entries.
    ASSERT_EQ(lefts.size(), 5);
    for (int c = 0; c < 5; ++c)
        EXPECT_NEAR(lefts[c], 10 + c * (width + 3), 0.01);
    const QList<report::Item> names
        = test::itemsNamed(doc.pages[0], QStringLiteral("qrdbImieNazwisko"));
    // The second block has the same left edge as the first and a greater top. Filling across the
    // page would change the left edge instead.
    EXPECT_EQ(names[0].text, QStringLiteral("Adamski Jan"));
    EXPECT_EQ(names[1].text, QStringLiteral("Pracownik 03"));
    EXPECT_DOUBLE_EQ(names[1].rect.left(), names[0].rect.left());
    EXPECT_GT(names[1].rect.top(), names[0].rect.top());

    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        report::pageImage(doc.pages[0], 150)
            .save(QDir(folder).filePath(QStringLiteral("lista-wg-skladnikow.png")));
}

// With no payroll rows at all the dataset is still opened and the component tables filled from it,
// and one page comes out.
TEST_F(ListaWgSkladnikowTest, AMonthWithoutLinesStillMakesAPage)
{
    TfrmRepListaOdcinkowaWgSkladnikow form;
    EXPECT_EQ(prepare(form).pageCount(), 1);
}

} // namespace
