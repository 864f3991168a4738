/*
 * Prepares reports from an in-memory payroll dataset and checks the texts and positions on the
 * resulting pages. The fixture fills the dataset and connects it to the report; each test adds its
 * bands and then calls prepare, which returns a Document whose pages hold positioned, named items.
 * Results are looked up by item name or by text, so the names given to fields in the bands are
 * what the checks rely on. The tests cover group totals, masks and error texts, a dataset whose
 * columns change between two preparations, extra datasets and variables, and page breaking.
 */
#include "platform/db/memorydataset.h"
#include "platform/report/report.h"
#include "tests/platform/report/pages.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// The in-memory copy of payroll rows a payroll list prints from.
class PayrollRows : public ::testing::Test {
protected:
    // The rows are entered already ordered by Dzial, so each department forms one unbroken run for
    // the group test. Nulls and the non-numeric Uwagi are placed on purpose: the formula test
    // expects a particular text for each of them.
    void SetUp() override
    {
        using db::FieldDef;
        using db::FieldType;
        // The order matters to PreparedAgainAfterTheDatasetsFieldsWereRebuilt, which later puts
        // Brutto and ImieNazwisko at other places.
        rows.addField(FieldDef::data(QStringLiteral("ImieNazwisko"), FieldType::String, 40));
        rows.addField(FieldDef::data(QStringLiteral("Dzial"), FieldType::Integer));
        rows.addField(FieldDef::data(QStringLiteral("Brutto"), FieldType::Money));
        rows.addField(FieldDef::data(QStringLiteral("DodatPremia1"), FieldType::Float));
        rows.addField(FieldDef::data(QStringLiteral("DodatPremia50_1"), FieldType::Float));
        rows.addField(FieldDef::data(QStringLiteral("Uwagi"), FieldType::String, 20));
        rows.open();
        add(QStringLiteral("Adamski Jan"), 1, 1000.5, 10, 5, QString());
        add(QStringLiteral("Bąk Ewa"), 1, 2000.25, 0, 0, QStringLiteral("12,5"));
        add(QStringLiteral("Cichy Piotr"), 2, 3000, 1, QVariant(), QStringLiteral("abc"));
        add(QStringLiteral("Dudek Anna"), 2, 1234.56, QVariant(), 2, QString());
        add(QStringLiteral("Ćwik Ola"), 3, 100.01, 0, 0, QString());
        report.setDataset(&rows);
    }

    // Appends one row and posts it. The bonuses are QVariant so that a caller can pass a null
    // instead of a number.
    void add(const QString& name, int dzial, double brutto, const QVariant& premia,
        const QVariant& premia50, const QString& uwagi)
    {
        rows.append();
        rows.fieldByName(QStringLiteral("ImieNazwisko")).setValue(name);
        rows.fieldByName(QStringLiteral("Dzial")).setValue(dzial);
        rows.fieldByName(QStringLiteral("Brutto")).setValue(brutto);
        rows.fieldByName(QStringLiteral("DodatPremia1")).setValue(premia);
        rows.fieldByName(QStringLiteral("DodatPremia50_1")).setValue(premia50);
        // A null QString leaves the field unset, so Uwagi stays null in that row instead of
        // receiving a text.
        if (!uwagi.isNull())
            rows.fieldByName(QStringLiteral("Uwagi")).setValue(uwagi);
        rows.post();
    }

    // Adds the detail band, printed for each row, with the name in an item called qrdNazwisko;
    // counting those items on a page counts its rows. The band is returned so that a test can add
    // more to it.
    Band& detail(double height = 6)
    {
        Band& band = report.addBand(BandKind::Detail, QStringLiteral("Detail"), height);
        band.addField(
            QStringLiteral("qrdNazwisko"), QRectF(0, 0, 60, 5), QStringLiteral("ImieNazwisko"));
        return band;
    }

    // Gathers the texts of the items with one name, giving a printed column from top to bottom
    // that can be compared with a list.
    QStringList column(const Page& page, const QString& name)
    {
        QStringList texts;
        for (const Item& item : test::namedTexts(page, name))
            texts.append(item.text);
        return texts;
    }

    // Declared before report, which is given its address: members are destroyed in reverse order,
    // so the dataset outlives the report.
    db::MemoryDataset rows{QStringLiteral("rxmEtaty")};
    Report report;
};

// The mask is written with a comma for thousands and a point for decimals, but prints in the
// Polish manner: 3000.75 becomes "3 000,75 zł".
const QString Amount = QStringLiteral("###,###,##0.00 zł");

} // namespace

// Checks that the same aggregate covers one group in a group footer and the whole dataset in the
// summary.
TEST_F(PayrollRows, GroupFootersTotalTheirGroupAndShowItsKey)
{
    Band& header = report.addGroup(QStringLiteral("Dzial"), QStringLiteral("rxmEtaty.Dzial"), 6);
    header.addExpression(QStringLiteral("qreDzial"), QRectF(0, 0, 60, 5),
        QStringLiteral("'Dział : ' + STR(rxmEtaty.Dzial)"));
    detail();
    // The footer is tied to its group through the header band. The header reference is used here
    // after detail() has added another band, so adding bands must not move existing ones.
    Band& footer = report.addGroupFooter(header, QStringLiteral("SumaDzialu"), 6);
    // A plain field in a footer has to show the group that just ended: the first footer prints 1,
    // although the next row already belongs to department 2.
    footer.addField(QStringLiteral("qrdDzialStopka"), QRectF(0, 0, 20, 5), QStringLiteral("Dzial"));
    // Restarts for each group: 1000.5 + 2000.25 = 3000.75, then 3000 + 1234.56 = 4234.56, then
    // 100.01. The identical SUM in the summary gives 7335.32.
    footer.addExpression(QStringLiteral("qreSumaDzialu"), QRectF(100, 0, 40, 5),
        QStringLiteral("SUM(rxmEtaty.Brutto)"), Amount);
    footer.addExpression(
        QStringLiteral("qreIluDzialu"), QRectF(150, 0, 10, 5), QStringLiteral("COUNT()"));
    Band& summary = report.addBand(BandKind::Summary, QStringLiteral("Razem"), 6);
    summary.addExpression(QStringLiteral("qreSuma"), QRectF(100, 0, 40, 5),
        QStringLiteral("SUM(rxmEtaty.Brutto)"), Amount);
    // 7335.32 over 5 rows is 1467.064, which the mask rounds to 1467,06.
    summary.addExpression(QStringLiteral("qreSrednia"), QRectF(150, 0, 40, 5),
        QStringLiteral("AVG(rxmEtaty.Brutto)"), QStringLiteral("0.00"));
    // The greatest name is Dudek Anna, not Ćwik Ola, because texts are ordered by the Polish
    // alphabet, where Ć comes before D; by character code Ć would come last.
    summary.addExpression(QStringLiteral("qreMax"), QRectF(150, 0, 40, 5),
        QStringLiteral("MAX(rxmEtaty.ImieNazwisko)"));

    const Document doc = report.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(test::pageTexts(doc.pages.at(0)),
        (QStringList{"Dział : 1", "Adamski Jan", "Bąk Ewa", "1", "3 000,75 zł", "2", "Dział : 2",
            "Cichy Piotr", "Dudek Anna", "2", "4 234,56 zł", "2", "Dział : 3", "Ćwik Ola", "3",
            "100,01 zł", "1", "7 335,32 zł", "1467,06", "Dudek Anna"}));
    // Each band below the one before, from the top margin.
    const Item* firstFooter = test::textItem(doc.pages.at(0), QStringLiteral("3 000,75 zł"));
    ASSERT_NE(firstFooter, nullptr);
    // Positions include the margins. Left is 10 + 100 = 110; top is 10 of margin, 6 of group
    // header and two detail rows of 6, which makes 28.
    EXPECT_EQ(firstFooter->rect, QRectF(110, 28, 40, 5));
}

// A formula that fails for one row prints the error text in its place and the report goes on,
// while a field that does not exist stops the preparation.
TEST_F(PayrollRows, FormulasMasksAndTheErrorText)
{
    Band& band = detail();
    band.addExpression(QStringLiteral("qrePremia"), QRectF(60, 0, 30, 5),
        QStringLiteral("rxmEtaty.DodatPremia1 + rxmEtaty.DodatPremia50_1"),
        QStringLiteral("###,###,##0.00"));
    band.addField(
        QStringLiteral("qrdBrutto"), QRectF(90, 0, 30, 5), QStringLiteral("Brutto"), Amount);
    // A numeric mask on a text field needs a text that reads as a number: "12,5" prints as 12,50,
    // while "abc" and the null texts print the error text.
    band.addExpression(QStringLiteral("qreUwagi"), QRectF(120, 0, 30, 5),
        QStringLiteral("rxmEtaty.Uwagi"), QStringLiteral("0.00"));
    band.addExpression(QStringLiteral("qreZle"), QRectF(150, 0, 30, 5),
        QStringLiteral("rxmEtaty.ImieNazwisko * 2"));
    Band& summary = report.addBand(BandKind::Summary, QStringLiteral("Razem"), 6);
    summary.addExpression(QStringLiteral("qreSumaUwag"), QRectF(120, 0, 30, 5),
        QStringLiteral("SUM(rxmEtaty.Uwagi)"));
    // The nulls count as 0 inside the sum as well: 15 + 0 + 1 + 2 + 0 = 18. If a null made its
    // whole row null, as in a plain expression, the rows adding 1 and 2 would drop out and leave
    // 15.
    summary.addExpression(QStringLiteral("qreSumaPremii"), QRectF(60, 0, 30, 5),
        QStringLiteral("SUM(rxmEtaty.DodatPremia1 + rxmEtaty.DodatPremia50_1)"),
        QStringLiteral("###,###,##0.00"));

    // The page is kept by value, because the Document that prepare returns is a temporary that is
    // gone after this statement.
    const Page page = report.prepare().pages.at(0);
    // A null number counts as 0 in the formulas.
    EXPECT_EQ(column(page, QStringLiteral("qrePremia")),
        (QStringList{"15,00", "0,00", "1,00", "2,00", "0,00"}));
    EXPECT_EQ(column(page, QStringLiteral("qrdBrutto")),
        (QStringList{"1 000,50 zł", "2 000,25 zł", "3 000,00 zł", "1 234,56 zł", "100,01 zł"}));
    EXPECT_EQ(column(page, QStringLiteral("qreUwagi")),
        (QStringList{"Błąd", "12,50", "Błąd", "Błąd", "Błąd"}));
    EXPECT_EQ(column(page, QStringLiteral("qreZle")), QStringList(5, QStringLiteral("Błąd")));
    // One text that is not a number spoils the total, so the sum shows the error text and not a
    // partial result.
    EXPECT_EQ(column(page, QStringLiteral("qreSumaUwag")), QStringList{"Błąd"});
    EXPECT_EQ(column(page, QStringLiteral("qreSumaPremii")), QStringList{"18,00"});

    // Added after a successful preparation, so the report has to look at its bands again in the
    // next one.
    band.addExpression(
        QStringLiteral("qreBrak"), QRectF(0, 0, 10, 5), QStringLiteral("rxmEtaty.NieMaTakiego"));
    EXPECT_THROW(report.prepare(), sys::Error);
}

// A report remembers where it found each field; a dataset rebuilt with
// other columns between two preparations is read by its new fields.
TEST_F(PayrollRows, PreparedAgainAfterTheDatasetsFieldsWereRebuilt)
{
    // The plain field and the formula are both checked, since each has to find its column again.
    Band& band = detail();
    band.addExpression(QStringLiteral("qreBrutto"), QRectF(60, 0, 30, 5),
        QStringLiteral("rxmEtaty.Brutto * 2"), QStringLiteral("0.00"));
    const Page first = report.prepare().pages.at(0);
    EXPECT_EQ(column(first, QStringLiteral("qreBrutto")).first(), QStringLiteral("2001,00"));

    // The dataset is closed before its columns are replaced and opened again before the new row.
    // The report is not told of the change; it still holds the same dataset.
    rows.close();
    rows.removeAddedFields();
    // The columns are shuffled so that a remembered place would read a wrong field: ImieNazwisko
    // moves from first to third, where Brutto used to be, and Uwagi takes the first place.
    rows.addField(db::FieldDef::data(QStringLiteral("Uwagi"), db::FieldType::String, 20));
    rows.addField(db::FieldDef::data(QStringLiteral("Brutto"), db::FieldType::Money));
    rows.addField(db::FieldDef::data(QStringLiteral("ImieNazwisko"), db::FieldType::String, 40));
    rows.open();
    rows.append();
    rows.fieldByName(QStringLiteral("Uwagi")).setValue(QStringLiteral("x"));
    rows.fieldByName(QStringLiteral("Brutto")).setValue(7.5);
    rows.fieldByName(QStringLiteral("ImieNazwisko")).setValue(QStringLiteral("Nowak Jan"));
    rows.post();

    const Page second = report.prepare().pages.at(0);
    EXPECT_EQ(column(second, QStringLiteral("qrdNazwisko")), QStringList{"Nowak Jan"});
    // 7.5 * 2 = 15 comes from the new Brutto column; its old place now holds a name, which could
    // not be multiplied.
    EXPECT_EQ(column(second, QStringLiteral("qreBrutto")), QStringList{"15,00"});
}

// Fields can come from a dataset other than the main one, and variables are used in formulas like
// unqualified fields.
TEST_F(PayrollRows, OtherDatasetsAndVariablesByName)
{
    db::MemoryDataset firm(QStringLiteral("CurrentFirm"));
    firm.addField(db::FieldDef::data(QStringLiteral("NazwaPelna"), db::FieldType::String, 60));
    firm.open();
    firm.append();
    firm.fieldByName(QStringLiteral("NazwaPelna")).setValue(QStringLiteral("Przedsiębiorstwo ABC"));
    firm.post();
    // The name given here is the one formulas use, not the dataset's own name CurrentFirm. The
    // dataset is a local object, so it has to stay alive until prepare has run.
    report.addDataset(QStringLiteral("firma"), &firm);
    report.setVariable(QStringLiteral("NazwaDzialu"), QStringLiteral("WSZYSTKIE"));
    Band& header = report.addBand(BandKind::PageHeader, QStringLiteral("Naglowek"), 12);
    header.addExpression(QStringLiteral("qreFirma"), QRectF(0, 0, 100, 5),
        QStringLiteral("'Firma : ' + firma.NazwaPelna"));
    header.addExpression(QStringLiteral("qreDzial"), QRectF(0, 6, 100, 5),
        QStringLiteral("'DZIAŁ : ' + NazwaDzialu"));
    FieldText& firmName = header.addField(
        QStringLiteral("qrdFirma"), QRectF(100, 0, 80, 5), QStringLiteral("NazwaPelna"));
    // Written with a capital, unlike the registered "firma": dataset names are matched without
    // regard to case.
    firmName.dataset = QStringLiteral("Firma");
    detail();

    const Page page = report.prepare().pages.at(0);
    // The page header is printed before the rows, so its three items are the first texts on the
    // page.
    EXPECT_EQ(test::pageTexts(page).mid(0, 3),
        (QStringList{"Firma : Przedsiębiorstwo ABC", "DZIAŁ : WSZYSTKIE", "Przedsiębiorstwo ABC"}));
}

// Checks page breaking with blocks that must not be split, a header and footer repeated on each
// page, and a summary that needs a page of its own.
TEST_F(PayrollRows, StripListKeepsBlocksWholeOnLandscapePages)
{
    // Adds 40 rows to the 5 from SetUp, which makes the 45 blocks counted at the end.
    for (int i = 0; i < 40; ++i)
        add(QStringLiteral("Pracownik %1").arg(i + 1, 2, 10, QLatin1Char('0')), 4, 100 * i, 0, 0,
            {});
    report.orientation = QPageLayout::Landscape;
    // The order is left, top, right, bottom, so height loses 8 + 8 = 16 mm and width 20 mm.
    report.margins = QMarginsF(10, 8, 10, 8);
    Band& header = report.addBand(BandKind::PageHeader, QStringLiteral("Naglowek"), 14);
    header.addLabel(QStringLiteral("qrlTytul"), QRectF(0, 0, 200, 6),
        QStringLiteral("Podstawowa Lista Płac za miesiąc : MARZEC"));
    Band& block = detail(24);
    // Keeps the row and its child band on one page: together they take 24 + 8 = 32 mm. Without it
    // a signature line could land on the page after its row.
    block.keepTogether = true;
    block.addChild(QStringLiteral("Podpis"), 8)
        .addLabel(
            QStringLiteral("qrlPodpis"), QRectF(0, 1, 60, 5), QStringLiteral("Data i podpis"));
    Band& footer = report.addBand(BandKind::PageFooter, QStringLiteral("Stopka"), 8);
    footer.addSystemText(QStringLiteral("qrsStrona"), QRectF(240, 2, 37, 5),
        SystemText::Data::PageNumber, QStringLiteral("Strona : "));
    // Five blocks use 160 of the 172 mm on the ninth page. The 12 mm left are too few for this 30
    // mm band, which moves to page ten.
    Band& summary = report.addBand(BandKind::Summary, QStringLiteral("Razem"), 30);
    summary.addLabel(QStringLiteral("qrlSporzadzil"), QRectF(0, 20, 120, 5),
        QStringLiteral("Sporządził : ...................................................."));

    const Document doc = report.prepare();
    // 210 - 16 mm less 14 of header and 8 of footer leave 172 mm: five 32 mm
    // blocks a page, nine full pages, and the summary does not fit the ninth.
    ASSERT_EQ(doc.pageCount(), 10);
    int blocks = 0;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const Page& page = doc.pages.at(p);
        EXPECT_EQ(page.orientation, QPageLayout::Landscape);
        EXPECT_EQ(page.size(), QSizeF(297, 210));
        const QStringList names = column(page, QStringLiteral("qrdNazwisko"));
        // Equal counts on each page show that no row was parted from its signature line.
        EXPECT_EQ(column(page, QStringLiteral("qrlPodpis")).size(), names.size()) << p;
        EXPECT_LE(names.size(), 5);
        blocks += int(names.size());
        EXPECT_NE(test::textItem(page, QStringLiteral("Podstawowa Lista Płac za miesiąc : MARZEC")),
            nullptr);
        const Item* number = test::textItem(page, QStringLiteral("Strona : %1").arg(p + 1));
        ASSERT_NE(number, nullptr) << p;
        // The footer keeps to the bottom margin however full the page is: it starts at 210 - 8 - 8
        // = 194 mm and the text lies 2 mm lower, at 196, even on the last page.
        EXPECT_DOUBLE_EQ(number->rect.top(), 210 - 8 - 8 + 2);
        // Nothing may reach into the bottom margin; the small tolerance allows for rounding in the
        // summed heights.
        for (const Item& item : page.items)
            EXPECT_LE(item.rect.bottom(), 210 - 8 + 1e-9) << p << item.text.toStdString();
    }
    EXPECT_EQ(blocks, 45);
    // The last page carries the summary alone, with no rows pulled over to go with it.
    EXPECT_TRUE(column(doc.pages.last(), QStringLiteral("qrdNazwisko")).isEmpty());
    EXPECT_NE(
        test::textItem(doc.pages.last(),
            QStringLiteral("Sporządził : ....................................................")),
        nullptr);
}
