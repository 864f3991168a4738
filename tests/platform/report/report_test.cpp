/*
 * Checks how a report lays its bands out into pages. A fixture plays the data source: preparing
 * the report asks it for row after row, and for each row it sets two variables that the printed
 * expressions read. The tests add bands and elements, prepare the report and look at the resulting
 * document, finding items by element name or text and comparing their rectangles in page
 * millimetres. With 10 mm margins on A4 portrait the body runs from 10 to 287 mm, and the expected
 * positions follow from that.
 */
#include "platform/expr/errors.h"
#include "platform/report/report.h"
#include "platform/report/textlayout.h"
#include "platform/sys/error.h"
#include "tests/platform/report/pages.h"

#include <gtest/gtest.h>

using namespace report;

namespace {

// A report driven by code: each row sets the variables Nazwisko and Kwota.
class CodeDriven : public ::testing::Test {
protected:
    void SetUp() override
    {
        report.margins = QMarginsF(10, 10, 10, 10);
        // Called for the next row: it sets the variables before returning true, and returning
        // false ends the data. The row count is read at the call, so a test may set it after this
        // setup.
        report.needData = [this](Report& r) {
            if (next >= rows)
                return false;
            ++next;
            r.setVariable(QStringLiteral("Nazwisko"), QStringLiteral("Osoba %1").arg(next));
            r.setVariable(QStringLiteral("Kwota"), next * 100.0);
            return true;
        };
        // Preparing starts by going back to the first row; without this a second prepare would
        // find the data used up.
        report.beforePrint = [this](Report&) { next = 0; };
    }

    // The name expression sits 5 mm right and 2 mm down in its band, so with the margin it prints
    // at 15 mm from the left and 2 mm below the band's top.
    Band& detail(double height)
    {
        Band& band = report.addBand(BandKind::Detail, QStringLiteral("Detail"), height);
        band.addExpression(
            QStringLiteral("qreNazwisko"), QRectF(5, 2, 60, 5), QStringLiteral("Nazwisko"));
        return band;
    }

    // The page number text starts 2 mm below the top of a 10 mm footer, at 279 mm on a portrait
    // page.
    Band& pageFooter()
    {
        Band& band = report.addBand(BandKind::PageFooter, QStringLiteral("Stopka"), 10);
        band.addSystemText(QStringLiteral("qrsStrona"), QRectF(150, 2, 40, 5),
            SystemText::Data::PageNumber, QStringLiteral("Strona : "));
        return band;
    }

    Report report;
    int rows = 0;
    // The one-based number of the row last handed out. Event handlers compare it to tell which row
    // is being printed.
    int next = 0;
};

// Lists the rows printed on a page in the order their items were added, by the name of the
// expression that the detail helper creates.
QStringList namesOn(const Page& page)
{
    QStringList names;
    for (const Item& item : test::namedTexts(page, QStringLiteral("qreNazwisko")))
        names.append(item.text);
    return names;
}

} // namespace

// Nine rows need 225 of the 247 mm left for the body and a tenth would need 250, so 20 rows split
// into 9, 9 and 2.
TEST_F(CodeDriven, BandsStackDownThePageAndBreakAboveTheFooter)
{
    rows = 20;
    report.addBand(BandKind::PageHeader, QStringLiteral("Naglowek"), 20)
        .addLabel(QStringLiteral("qrlTytul"), QRectF(0, 0, 100, 6), QStringLiteral("Lista"));
    detail(25);
    pageFooter();
    const Document doc = report.prepare();

    // 297 - 10 - 10 mm of page less 20 mm of header and 10 mm of footer hold
    // nine 25 mm rows.
    ASSERT_EQ(doc.pageCount(), 3);
    EXPECT_EQ(report.pageCount(), 3);
    EXPECT_EQ(namesOn(doc.pages.at(0)).size(), 9);
    EXPECT_EQ(namesOn(doc.pages.at(1)).first(), QStringLiteral("Osoba 10"));
    EXPECT_EQ(namesOn(doc.pages.at(2)), (QStringList{"Osoba 19", "Osoba 20"}));
    for (int page = 0; page < 3; ++page) {
        const QList<Item> names
            = test::namedTexts(doc.pages.at(page), QStringLiteral("qreNazwisko"));
        // Row i starts at 30 mm, margin plus header, plus 25 mm for each row above it; the last 2
        // mm is the element's own offset.
        for (int i = 0; i < names.size(); ++i)
            EXPECT_EQ(names.at(i).rect, QRectF(15, 30 + 25 * i + 2, 60, 5)) << page << " " << i;
        const Item* footer
            = test::textItem(doc.pages.at(page), QStringLiteral("Strona : %1").arg(page + 1));
        ASSERT_NE(footer, nullptr) << page;
        // The footer keeps to the bottom of the page, even on the last one with two rows: 297 - 10
        // - 10 + 2 = 279 mm.
        EXPECT_EQ(footer->rect, QRectF(160, 279, 40, 5));
        ASSERT_NE(test::textItem(doc.pages.at(page), QStringLiteral("Lista")), nullptr);
        EXPECT_EQ(doc.pages.at(page).orientation, QPageLayout::Portrait);
    }

    // Preparing again starts afresh.
    EXPECT_EQ(report.prepare(), doc);
}

TEST_F(CodeDriven, KeepTogetherMovesTheWholeBlock)
{
    rows = 2;
    Band& band = detail(100);
    band.addChild(QStringLiteral("Podpis"), 60)
        .addLabel(
            QStringLiteral("qrlPodpis"), QRectF(0, 0, 50, 5), QStringLiteral("Data i podpis"));

    // 277 mm of body: row 1 takes 10..170; row 2's detail fits (170..270),
    // its child does not.
    Document doc = report.prepare();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(namesOn(doc.pages.at(0)), (QStringList{"Osoba 1", "Osoba 2"}));
    EXPECT_EQ(test::namedTexts(doc.pages.at(0), QStringLiteral("qrlPodpis")).size(), 1);
    // The child would end at 270 + 60 = 330 mm, past the body's end at 287, so it moves to the top
    // of page 2 without its parent.
    EXPECT_EQ(test::namedTexts(doc.pages.at(1), QStringLiteral("qrlPodpis")).at(0).rect.top(), 10);

    band.keepTogether = true;
    doc = report.prepare();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(namesOn(doc.pages.at(0)), QStringList{"Osoba 1"});
    EXPECT_EQ(namesOn(doc.pages.at(1)), QStringList{"Osoba 2"});
    // Kept together, the 160 mm block of row 2 moves as a whole: its detail starts at 10 mm, which
    // puts the name at 12, and the child follows 100 mm lower at 110.
    EXPECT_EQ(
        test::namedTexts(doc.pages.at(1), QStringLiteral("qreNazwisko")).at(0).rect.top(), 12);
    EXPECT_EQ(test::namedTexts(doc.pages.at(1), QStringLiteral("qrlPodpis")).at(0).rect.top(), 110);
}

TEST_F(CodeDriven, FirstAndLastPageFlagsTitleAndColumnHeader)
{
    rows = 20;
    Band& header = report.addBand(BandKind::PageHeader, QStringLiteral("Naglowek"), 20);
    header.addLabel(
        QStringLiteral("qrlNaglowek"), QRectF(0, 0, 100, 6), QStringLiteral("Firma : ABC"));
    header.printOnFirstPage = false;
    report.addBand(BandKind::Title, QStringLiteral("Tytul"), 15)
        .addLabel(QStringLiteral("qrlTytul"), QRectF(0, 0, 100, 6), QStringLiteral("LISTA PŁAC"));
    report.addBand(BandKind::ColumnHeader, QStringLiteral("Kolumny"), 8)
        .addLabel(
            QStringLiteral("qrlKolumny"), QRectF(0, 0, 100, 6), QStringLiteral("Nazwisko i Imię"));
    detail(25);
    pageFooter().printOnLastPage = false;

    const Document doc = report.prepare();
    ASSERT_EQ(doc.pageCount(), 3);
    // Returns -1 for a text that is not on the page, so absence can be compared like a position.
    const auto top = [&](int page, const QString& text) {
        const Item* item = test::textItem(doc.pages.at(page), text);
        return item ? item->rect.top() : -1.0;
    };
    EXPECT_EQ(top(0, QStringLiteral("Firma : ABC")), -1);
    // The first page has no page header, so the title takes its place at the margin. The 15 mm
    // title puts the column header at 25, and that one's 8 mm put the first row at 33, its name at
    // 35.
    EXPECT_EQ(top(0, QStringLiteral("LISTA PŁAC")), 10);
    EXPECT_EQ(top(0, QStringLiteral("Nazwisko i Imię")), 25);
    EXPECT_EQ(top(0, QStringLiteral("Osoba 1")), 35);
    EXPECT_EQ(top(1, QStringLiteral("Firma : ABC")), 10);
    EXPECT_EQ(top(1, QStringLiteral("LISTA PŁAC")), -1);
    // On page 2 the page header is back and the title is not repeated, so the column header stands
    // at 10 + 20 = 30 mm.
    EXPECT_EQ(top(1, QStringLiteral("Nazwisko i Imię")), 30);
    EXPECT_EQ(top(0, QStringLiteral("Strona : 1")), 279);
    EXPECT_EQ(top(1, QStringLiteral("Strona : 2")), 279);
    // The footer is left out of the last page only, which the report can tell apart only once the
    // data has run out.
    EXPECT_EQ(top(2, QStringLiteral("Strona : 3")), -1);
}

TEST_F(CodeDriven, PageCountIsFilledInAtTheEnd)
{
    // Ten 25 mm rows a page.
    rows = 25;
    // The footer leaves 267 mm of body, enough for ten rows of 25 mm, so 25 rows take three pages.
    detail(25);
    SystemText& count = pageFooter().addSystemText(QStringLiteral("qrsZ"), QRectF(0, 2, 40, 5),
        SystemText::Data::PageOfCount, QStringLiteral("Strona "));
    QStringList seen;
    // The handler notes the text it is given and then adds a full stop, to show both what it sees
    // and that its change reaches the page.
    count.onPrint = [&](TextElement&, QString& text) {
        seen.append(text);
        text += QStringLiteral(".");
    };
    const Document doc = report.prepare();
    ASSERT_EQ(doc.pageCount(), 3);
    // The handler runs once a page and already sees the final total, although on page 1 the total
    // is not known until the last row has been laid out.
    EXPECT_EQ(seen, (QStringList{"Strona 1 / 3", "Strona 2 / 3", "Strona 3 / 3"}));
    for (int page = 0; page < 3; ++page)
        EXPECT_NE(
            test::textItem(doc.pages.at(page), QStringLiteral("Strona %1 / 3.").arg(page + 1)),
            nullptr);
}

TEST_F(CodeDriven, EventsHideBandsAndElementsAndChangeTexts)
{
    rows = 6;
    Band& band = detail(10);
    // Runs after the row's variables are set, so it can hide rows 3 and 6 of the six.
    band.beforePrint = [this](Band&, bool& print) { print = next % 3 != 0; };
    ExpressionText& amount = band.addExpression(QStringLiteral("qreKwota"), QRectF(80, 2, 30, 5),
        QStringLiteral("Kwota"), QStringLiteral("0.00"));
    amount.onPrint = [](TextElement&, QString& text) { text += QStringLiteral(" zł"); };
    Label& note
        = band.addLabel(QStringLiteral("qrlUwaga"), QRectF(120, 2, 30, 5), QStringLiteral("!"));
    note.beforePrint = [this](Element&, bool& print) { print = next == 1; };
    band.addLabel(QStringLiteral("qrlWylaczona"), QRectF(160, 2, 30, 5), QStringLiteral("?"))
        .enabled
        = false;
    // The summary's SUM and COUNT are tied to the rows that were printed: 100 + 200 + 400 + 500
    // gives 1200 over 4 rows, while the two hidden rows would have brought it to 2100 over 6.
    Band& summary = report.addBand(BandKind::Summary, QStringLiteral("Razem"), 10);
    summary.addExpression(QStringLiteral("qreSuma"), QRectF(80, 2, 30, 5),
        QStringLiteral("SUM(Kwota)"), QStringLiteral("0.00"));
    summary.addExpression(
        QStringLiteral("qreIle"), QRectF(120, 2, 30, 5), QStringLiteral("COUNT()"));
    int afterPrints = 0;
    band.afterPrint = [&](Band&) { ++afterPrints; };

    const Document doc = report.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    const Page& page = doc.pages.at(0);
    EXPECT_EQ(namesOn(page), (QStringList{"Osoba 1", "Osoba 2", "Osoba 4", "Osoba 5"}));
    // The handler runs for printed bands only: four of the six rows.
    EXPECT_EQ(afterPrints, 4);
    QStringList amounts;
    for (const Item& item : test::namedTexts(page, QStringLiteral("qreKwota")))
        amounts.append(item.text);
    EXPECT_EQ(amounts, (QStringList{"100,00 zł", "200,00 zł", "400,00 zł", "500,00 zł"}));
    EXPECT_EQ(test::namedTexts(page, QStringLiteral("qrlUwaga")).size(), 1);
    EXPECT_TRUE(test::namedTexts(page, QStringLiteral("qrlWylaczona")).isEmpty());
    // Hidden rows neither take room nor count.
    EXPECT_EQ(test::namedTexts(page, QStringLiteral("qreNazwisko")).at(2).rect.top(), 32);
    EXPECT_EQ(
        test::namedTexts(page, QStringLiteral("qreSuma")).at(0).text, QStringLiteral("1200,00"));
    EXPECT_EQ(test::namedTexts(page, QStringLiteral("qreIle")).at(0).text, QStringLiteral("4"));
    // Four printed rows of 10 mm end at 50 mm, and the sum sits 2 mm into the summary.
    EXPECT_EQ(test::namedTexts(page, QStringLiteral("qreSuma")).at(0).rect.top(), 52);
}

TEST_F(CodeDriven, WrappedTextStretchesItsBandAndTheGridFollows)
{
    rows = 2;
    Band& band = detail(6);
    ExpressionText& name = *report.find<ExpressionText>(QStringLiteral("qreNazwisko"));
    // A 12 mm box is too narrow for the whole name, so it wraps after the first word and needs two
    // lines, more than the 4 mm it was given.
    name.geometry = QRectF(0, 1, 12, 4);
    name.wordWrap = true;
    name.autoStretch = true;
    Shape& grid = band.addShape(
        QStringLiteral("qrsLinia"), QRectF(20, 0, 0.1, 6), Shape::Kind::VerticalLine);
    // Without this the vertical line would keep its 6 mm and leave a gap in the grid beside a
    // stretched row.
    grid.stretchToBand = true;

    const Document doc = report.prepare();
    const Page& page = doc.pages.at(0);
    const QList<Item> names = test::namedTexts(page, QStringLiteral("qreNazwisko"));
    ASSERT_EQ(names.size(), 2);
    const TextMetrics metrics(name.font);
    // The stretched band ends where the text does: the 1 mm above the text and two lines. The 1 mm
    // that lay below the text in the original 6 mm band is not added.
    const double stretched = 1 + 2 * metrics.lineHeight();
    EXPECT_TRUE(names.at(0).wordWrap());
    EXPECT_DOUBLE_EQ(names.at(0).rect.height(), 2 * metrics.lineHeight());
    // The second row starts below the stretched first one, with its name 1 mm further down.
    EXPECT_DOUBLE_EQ(names.at(1).rect.top(), 10 + stretched + 1);
    QList<Item> lines;
    for (const Item& item : page.items) {
        if (item.name() == QStringLiteral("qrsLinia"))
            lines.append(item);
    }
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).kind, ItemKind::Line);
    EXPECT_DOUBLE_EQ(lines.at(0).rect.top(), 10);
    EXPECT_DOUBLE_EQ(lines.at(0).rect.bottom(), 10 + stretched);
}

TEST_F(CodeDriven, ForcedNewPageAndEmptyReports)
{
    rows = 2;
    detail(10);
    Band& summary = report.addBand(BandKind::Summary, QStringLiteral("Razem"), 10);
    summary.addLabel(QStringLiteral("qrlRazem"), QRectF(0, 0, 30, 5), QStringLiteral("RAZEM"));
    // Moves the summary to a page of its own, though the two 10 mm rows leave plenty of room below
    // them.
    summary.forceNewPage = true;
    Document doc = report.prepare();
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(test::pageTexts(doc.pages.at(1)), QStringList{"RAZEM"});

    // With no rows the summary still prints, and its forced new page does not put a blank page
    // ahead of it.
    rows = 0;
    doc = report.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(test::pageTexts(doc.pages.at(0)), QStringList{"RAZEM"});
    // With this off, a report without rows gives no pages at all, not even one for the summary.
    report.printIfEmpty = false;
    EXPECT_EQ(report.prepare().pageCount(), 0);
}

TEST_F(CodeDriven, ReportWithoutDataPrintsItsDetailOnce)
{
    // With no data callback the detail prints once, unlike a callback that returns false at the
    // first call, which leaves it out.
    report.needData = nullptr;
    report.orientation = QPageLayout::Landscape;
    // The 190 mm band fills the landscape body exactly, 210 - 10 - 10, so a band as tall as the
    // body must not spill onto a second page.
    report.addBand(BandKind::Detail, QStringLiteral("Strona"), 190)
        .addLabel(QStringLiteral("qrlPoz_1"), QRectF(10, 10, 50, 5), QStringLiteral("1234567890"));
    const Document doc = report.prepare();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages.at(0).orientation, QPageLayout::Landscape);
    EXPECT_EQ(doc.pages.at(0).size(), QSizeF(297, 210));
    EXPECT_EQ(test::namedTexts(doc.pages.at(0), QStringLiteral("qrlPoz_1")).at(0).rect,
        QRectF(20, 20, 50, 5));
    EXPECT_DOUBLE_EQ(report.bandWidth(), 277);
}

TEST_F(CodeDriven, MalformedFormulasAndUnknownNamesFailThePreparation)
{
    rows = 1;
    Band& band = detail(10);
    ExpressionText& bad = band.addExpression(
        QStringLiteral("qreZle"), QRectF(0, 0, 10, 5), QStringLiteral("Kwota +"));
    // Caught by hand rather than with EXPECT_THROW so that the message can be read: it has to name
    // the element that holds the formula.
    try {
        report.prepare();
        FAIL() << "no error";
    } catch (const expr::ParseError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("qreZle"))) << error.what();
    }
    // This formula is well formed but names an unset variable, so it fails as a plain sys::Error.
    // The report can be prepared again after the earlier failure.
    bad.expression = QStringLiteral("Kwotta + 1");
    EXPECT_THROW(report.prepare(), sys::Error);
    // The fixture's report already has a detail band, and a second one is refused on adding rather
    // than on preparing.
    EXPECT_THROW(report.addBand(BandKind::Detail, QStringLiteral("Drugi"), 5), sys::Error);
}

TEST_F(CodeDriven, ShapesImagesRichTextAndTurnedText)
{
    rows = 1;
    Band& band = detail(60);
    Shape& grey
        = band.addShape(QStringLiteral("qrsh_1"), QRectF(0, 0, 50, 10), Shape::Kind::Rectangle);
    grey.pen.width = 0;
    grey.brush = BrushSpec{QColor(243, 243, 243), Qt::SolidPattern};
    band.addShape(QStringLiteral("qrsh_2"), QRectF(0, 20, 50, 10), Shape::Kind::HorizontalLine)
        .enabled
        = false;
    ImageBox& logo = band.add<ImageBox>(QStringLiteral("imgLogo"), QRectF(60, 0, 40, 10));
    // Twice as wide as high, unlike its 40 by 10 mm box, so that keeping the proportions makes a
    // visible difference.
    logo.image = QImage(200, 100, QImage::Format_ARGB32);
    logo.image.fill(Qt::red);
    RichTextBox& rich = band.add<RichTextBox>(QStringLiteral("rtTresc"), QRectF(0, 30, 40, 5));
    rich.html = QStringLiteral("<p>Umowa o pracę zawarta dnia 1 stycznia 2019 r. pomiędzy "
                               "pracodawcą a pracownikiem na czas nieokreślony.</p>");
    // The box is only 5 mm high, and the text needs several lines at 40 mm of width, so its item
    // has to come out taller.
    rich.autoStretch = true;
    // Reaches from 36.2 to 86.2 mm in a band 60 mm high; the item keeps its full height rather
    // than being trimmed to the band.
    Label& turned = band.addLabel(QStringLiteral("qrlOdcinek"), QRectF(168.5, 36.2, 5, 50),
        QStringLiteral("odcinek dla odbiorcy"));
    turned.rotation = 90;
    turned.frame.setAll();
    turned.transparent = false;
    turned.background = Qt::yellow;

    // Copied, not bound by reference: the document is a temporary and its pages are gone at the
    // end of this statement.
    const Page page = report.prepare().pages.at(0);
    QHash<QString, QList<Item>> byName;
    for (const Item& item : page.items)
        byName[item.name()].append(item);
    ASSERT_EQ(byName.value(QStringLiteral("qrsh_1")).size(), 1);
    EXPECT_EQ(byName.value(QStringLiteral("qrsh_1")).at(0).brush().color, QColor(243, 243, 243));
    EXPECT_FALSE(byName.contains(QStringLiteral("qrsh_2")));
    const Item image = byName.value(QStringLiteral("imgLogo")).at(0);
    // The box spans 70 to 110 mm on the page. At 10 mm of height the image is 20 mm wide, and
    // centring it puts its left side at 80.
    EXPECT_EQ(image.rect, QRectF(80, 10, 20, 10));
    EXPECT_EQ(image.image().format(), QImage::Format_ARGB32);
    const Item richItem = byName.value(QStringLiteral("rtTresc")).at(0);
    EXPECT_EQ(richItem.kind, ItemKind::RichText);
    EXPECT_GT(richItem.rect.height(), 10);
    const Item turnedItem = byName.value(QStringLiteral("qrlOdcinek")).at(0);
    EXPECT_EQ(turnedItem.rotation(), 90);
    EXPECT_EQ(turnedItem.rect, QRectF(178.5, 46.2, 5, 50));
    // Background below the text, frame above it.
    int background = -1, text = -1, frame = -1;
    for (int i = 0; i < page.items.size(); ++i) {
        const Item& item = page.items.at(i);
        // The background, the text and the frame share one rectangle, which is how the three are
        // found among the page's items; kind and brush then tell them apart.
        if (item.rect != turnedItem.rect)
            continue;
        if (item.kind == ItemKind::Rectangle && item.brush().style == Qt::SolidPattern)
            background = i;
        else if (item.kind == ItemKind::Text)
            text = i;
        else if (item.kind == ItemKind::Rectangle)
            frame = i;
    }
    EXPECT_LT(background, text);
    EXPECT_LT(text, frame);
    // Together with the two comparisons above this proves that all three were found, since an item
    // not found keeps the index -1.
    EXPECT_GE(background, 0);
}

TEST_F(CodeDriven, AutoSizeFollowsTheText)
{
    rows = 1;
    Band& band = detail(10);
    Label& left
        = band.addLabel(QStringLiteral("qrlL"), QRectF(10, 0, 100, 5), QStringLiteral("Przelew"));
    Label& right
        = band.addLabel(QStringLiteral("qrlR"), QRectF(10, 0, 100, 5), QStringLiteral("Przelew"));
    // The 100 mm boxes shrink to the width of the text, and the alignment decides which side stays
    // in place.
    left.autoSize = right.autoSize = true;
    right.alignment = Qt::AlignRight;
    const Page page = report.prepare().pages.at(0);
    const double width = TextMetrics(left.font).width(QStringLiteral("Przelew"));
    EXPECT_DOUBLE_EQ(test::namedTexts(page, QStringLiteral("qrlL")).at(0).rect.width(), width);
    EXPECT_DOUBLE_EQ(test::namedTexts(page, QStringLiteral("qrlL")).at(0).rect.left(), 20);
    // The right side stays at 10 + 10 + 100 = 120 mm and the left side moves in to fit the text.
    EXPECT_DOUBLE_EQ(test::namedTexts(page, QStringLiteral("qrlR")).at(0).rect.left(), 120 - width);
}

// The body fills the columns down and then across; the page bands and the
// summary span the page, the summary below the longest column.
TEST_F(CodeDriven, ColumnsFillDownThenAcross)
{
    rows = 12;
    report.columns = 2;
    report.columnSpacing = 10;
    report.addBand(BandKind::PageHeader, QStringLiteral("Naglowek"), 7);
    detail(50);
    Band& summary = report.addBand(BandKind::Summary, QStringLiteral("Suma"), 5);
    summary.addLabel(QStringLiteral("qrlRazem"), QRectF(0, 0, 30, 5), QStringLiteral("RAZEM"));
    // The 190 mm between the margins less 10 mm of spacing, split in two.
    EXPECT_DOUBLE_EQ(report.columnWidth(), 90);
    const Document doc = report.prepare();
    // 270 mm of body below the header hold five blocks of 50 mm per column.
    ASSERT_EQ(doc.pageCount(), 2);
    const QList<Item> first = test::namedTexts(doc.pages[0], QStringLiteral("qreNazwisko"));
    ASSERT_EQ(first.size(), 10);
    // Rows 1 to 5 go down the first column and 6 to 10 down the second, which starts 90 + 10 = 100
    // mm further right. The top of 19 mm is the margin, the 7 mm header and the element's 2 mm
    // offset.
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i].text, QStringLiteral("Osoba %1").arg(i + 1));
        EXPECT_DOUBLE_EQ(first[i].rect.left(), i < 5 ? 15.0 : 115.0);
        EXPECT_DOUBLE_EQ(first[i].rect.top(), 19.0 + (i % 5) * 50);
    }
    EXPECT_EQ(namesOn(doc.pages[1]),
        QStringList({QStringLiteral("Osoba 11"), QStringLiteral("Osoba 12")}));
    // Page 2: the first column holds two blocks; the summary follows them.
    const QList<Item> total = test::namedTexts(doc.pages[1], QStringLiteral("qrlRazem"));
    ASSERT_EQ(total.size(), 1);
    EXPECT_DOUBLE_EQ(total[0].rect.left(), 10.0);
    // The two blocks on page 2 start at 17 mm, so the summary follows at 117 and, spanning the
    // page, begins at the left margin.
    EXPECT_DOUBLE_EQ(total[0].rect.top(), 17.0 + 2 * 50);

    // One column: the same report as before.
    report.columns = 1;
    // At five rows a page, twelve rows need three pages.
    EXPECT_EQ(report.prepare().pageCount(), 3);
}

// Values repeat down a column and the items of an element share their look;
// an event that changes the mask or the colour between rows still shows.
TEST_F(CodeDriven, RepeatedValuesAndChangedPropertiesPrintAsTheyAre)
{
    rows = 4;
    Band& band = detail(10);
    // The value is 0 in every row while its input changes, so only the mask can make the printed
    // texts differ.
    ExpressionText& zero = band.addExpression(QStringLiteral("qreZero"), QRectF(80, 2, 30, 5),
        QStringLiteral("0 * Kwota"), QStringLiteral("0.00"));
    // The change is made before row 3 prints and is not undone, so row 4 shows it as well.
    band.beforePrint = [&](Band&, bool&) {
        if (next == 3) {
            zero.mask = QStringLiteral("0.000");
            zero.color = Qt::red;
        }
    };

    // The second run starts with the old mask and colour again, so a text or look remembered from
    // the end of the first run would show up in its first two rows.
    for (int run = 0; run < 2; ++run) {
        zero.mask = QStringLiteral("0.00");
        zero.color = Qt::black;
        const Page page = report.prepare().pages.at(0);
        QStringList texts;
        QList<QColor> colours;
        for (const Item& item : test::namedTexts(page, QStringLiteral("qreZero"))) {
            texts.append(item.text);
            colours.append(item.color());
        }
        EXPECT_EQ(texts, (QStringList{"0,00", "0,00", "0,000", "0,000"})) << "run " << run;
        EXPECT_EQ(colours, (QList<QColor>{Qt::black, Qt::black, Qt::red, Qt::red}))
            << "run " << run;
    }
}
