#include "printpages/repp11.h"
#include "printpages/repp8b.h"
#include "tests/printpages/pagefixture.h"
#include "tests/support/reporttext.h"

#include <gtest/gtest.h>

using namespace printpages;

namespace {

const TfrmQvYdDekPitRepClass* const Pit11Pages[]
    = {&TfrmRepPIT11_2006_1, &TfrmRepPIT11_2006_2, &TfrmRepPIT11_2007_1, &TfrmRepPIT11_2007_2,
        &TfrmRepPIT11_2008_1, &TfrmRepPIT11_2008_2, &TfrmRepPIT11_2009_1, &TfrmRepPIT11_2009_2,
        &TfrmRepPIT11_2011_1, &TfrmRepPIT11_2011_2, &TfrmRepPIT11_2011_2012_1,
        &TfrmRepPIT11_2011_2012_2, &TfrmRepPIT11_2013_1, &TfrmRepPIT11_2013_2, &TfrmRepPIT11_2014_1,
        &TfrmRepPIT11_2014_2, &TfrmRepPIT11_2015_1, &TfrmRepPIT11_2015_2, &TfrmRepPIT11_2015_3};
const TfrmQvYdDekPitRepClass* const Pit8BPages[]
    = {&TfrmRepPIT8B_2002_1, &TfrmRepPIT8B_2002_2, &TfrmRepPIT8B_2003_1, &TfrmRepPIT8B_2003_2};

// A stored text per format and what it prints as.
struct Sample {
    QString stored;
    QString shown;
};
Sample sampleFor(TPozFormat format, int n)
{
    switch (format) {
    case TPozFormat::Text:
        return {QStringLiteral("Tekst %1").arg(n), QStringLiteral("Tekst %1").arg(n)};
    case TPozFormat::Amount:
        return {QString::number(n) + QStringLiteral("234,5"),
            QString::number(n) + QStringLiteral(" 234,50")};
    case TPozFormat::AmountNoZeros:
        return {QString::number(n) + QStringLiteral("234"),
            QString::number(n) + QStringLiteral(" 234")};
    case TPozFormat::DateOrEmpty:
    case TPozFormat::DateOrKept:
        return {QStringLiteral("%1-03-2007").arg(10 + n % 18),
            QStringLiteral("%1-03-2007").arg(10 + n % 18)};
    }
    return {};
}

// Every value position of every page prints its stored value in its format,
// the imprint prints the program's line, each page its variant.
void everyPositionPrints(
    const TfrmQvYdDekPitRepClass* const* first, const TfrmQvYdDekPitRepClass* const* last, int typ)
{
    for (auto it = first; it != last; ++it) {
        const TfrmQvYdDekPitRepClass& pageClass = **it;
        SCOPED_TRACE(pageClass.ClassName);
        PageFixture f;
        const int id = f.addHeader(f.rok, f.person, typ);
        const TPageLayout layout = pageClass.Describe();
        for (const auto& [n, format] : layout.positions)
            f.addValue(id, n, sampleFor(format, n).stored);
        f.standOn(id);
        TfrmQvYdDekPitRepParent page(pageClass);
        const report::Document document = f.print(page);
        ASSERT_EQ(document.pageCount(), 1);
        for (const auto& [n, format] : layout.positions)
            EXPECT_EQ(
                printed(document, QStringLiteral("qrlPoz_%1").arg(n)), sampleFor(format, n).shown)
                << n;
        EXPECT_EQ(printed(document, layout.imprintName), QStringLiteral("wydrukowano z testu"));
        EXPECT_EQ(printed(document, QStringLiteral("qrlWariant")), layout.variant);
        EXPECT_EQ(printed(document, QStringLiteral("qrlStrona")), QString::number(layout.page));
        EXPECT_EQ(printed(document, QStringLiteral("qrlStron")),
            QStringLiteral("/%1").arg(layout.pageCount));
    }
}

} // namespace

TEST(Pit11Pages, EveryPositionPrintsItsValueInItsFormat)
{
    everyPositionPrints(std::begin(Pit11Pages), std::end(Pit11Pages), 4);
}

TEST(Pit8BPages, EveryPositionPrintsItsValueInItsFormat)
{
    everyPositionPrints(std::begin(Pit8BPages), std::end(Pit8BPages), 3);
}

TEST(PrintPages, ChoiceRulesMarkOneBox)
{
    const struct {
        const TfrmQvYdDekPitRepClass* page;
        int position;
        const char* stored; // nullptr: no value row
        QStringList boxes;
        const char* marked; // nullptr: none
    } cases[] = {
        {&TfrmRepPIT11_2011_2012_1, 7, "N", {"Fizyczny_Nie", "Fizyczny_tak"}, "Fizyczny_tak"},
        {&TfrmRepPIT11_2011_2012_1, 7, "T", {"Fizyczny_Nie", "Fizyczny_tak"}, "Fizyczny_Nie"},
        {&TfrmRepPIT11_2011_2012_1, 7, nullptr, {"Fizyczny_Nie", "Fizyczny_tak"}, "Fizyczny_tak"},
        {&TfrmRepPIT11_2011_2012_1, 6, "T", {"Cel_Zlozenia_TAK", "Cel_Zlozenia_NIE"},
            "Cel_Zlozenia_TAK"},
        {&TfrmRepPIT11_2007_1, 7, "t", {"Cel_Zlozenia_TAK", "Cel_Zlozenia_NIE"},
            "Cel_Zlozenia_NIE"},
        {&TfrmRepPIT11_2006_1, 7, "T", {"Fizyczny_Nie", "Fizyczny_tak"}, "Fizyczny_Nie"},
        {&TfrmRepPIT11_2015_1, 10, "T", {"Rezydent_Tak", "Rezydent_Nie"}, "Rezydent_Tak"},
        {&TfrmRepPIT11_2015_1, 10, "N", {"Rezydent_Tak", "Rezydent_Nie"}, "Rezydent_Nie"},
        {&TfrmRepPIT11_2009_2, 82, "1", {"qrlPIT_RTak", "qrlPIT_RNie"}, "qrlPIT_RTak"},
        {&TfrmRepPIT11_2011_2012_2, 81, "2", {"qrlPIT_RTak", "qrlPIT_RNie"}, "qrlPIT_RNie"},
        {&TfrmRepPIT8B_2002_2, 69, "2", {"qrlPo95_1", "qrlPo95_2"}, "qrlPo95_2"},
        {&TfrmRepPIT8B_2002_2, 69, "1", {"qrlPo95_1", "qrlPo95_2"}, "qrlPo95_1"},
        {&TfrmRepPIT8B_2002_2, 69, "", {"qrlPo95_1", "qrlPo95_2"}, "qrlPo95_2"},
        {&TfrmRepPIT8B_2003_2, 71, "x", {"qrlPo95_1", "qrlPo95_2"}, "qrlPo95_2"},
        {&TfrmRepPIT8B_2003_1, 6, "T", {"Fizyczny_nie", "Fizyczny_tak"}, "Fizyczny_nie"},
        {&TfrmRepPIT8B_2003_1, 6, "N", {"Fizyczny_nie", "Fizyczny_tak"}, "Fizyczny_tak"},
    };
    const QStringList costs = {"qrl35_poz1", "qrl35_poz2", "qrl35_poz3", "qrl35_poz4"};
    const struct {
        const char* stored;
        const char* marked;
    } costCases[] = {{"0", nullptr}, {"1", "qrl35_poz1"}, {"2", "qrl35_poz2"}, {"3", "qrl35_poz3"},
        {"4", "qrl35_poz4"}, {"", "qrl35_poz4"}, {"5", "qrl35_poz4"}, {nullptr, "qrl35_poz4"}};

    const auto check = [](const TfrmQvYdDekPitRepClass& pageClass, int position, const char* stored,
                           const QStringList& boxes, const char* marked) {
        SCOPED_TRACE(QStringLiteral("%1 position %2 stored %3")
                         .arg(QLatin1String(pageClass.ClassName))
                         .arg(position)
                         .arg(stored ? QLatin1String(stored) : QLatin1String("(none)"))
                         .toStdString());
        PageFixture f;
        f.kind = bkPity_11_Browse;
        const int typ = QLatin1String(pageClass.ClassName).contains(QLatin1String("8B")) ? 3 : 4;
        const int id = f.addHeader(f.rok, f.person, typ);
        if (stored)
            f.addValue(id, position, QString::fromLatin1(stored));
        f.standOn(id);
        TfrmQvYdDekPitRepParent page(pageClass);
        const report::Document document = f.print(page);
        for (const QString& box : boxes)
            EXPECT_EQ(shown(document, box), marked && box == QLatin1String(marked))
                << box.toStdString();
    };
    for (const auto& c : cases)
        check(*c.page, c.position, c.stored, c.boxes, c.marked);
    for (const auto& c : costCases)
        check(TfrmRepPIT11_2008_1, 35, c.stored, costs, c.marked);
}

TEST(PrintPages, GreyShapesFollowTheOption)
{
    std::vector<const TfrmQvYdDekPitRepClass*> all(std::begin(Pit11Pages), std::end(Pit11Pages));
    all.insert(all.end(), std::begin(Pit8BPages), std::end(Pit8BPages));
    for (const TfrmQvYdDekPitRepClass* pageClass : all) {
        SCOPED_TRACE(pageClass->ClassName);
        const TPageLayout layout = pageClass->Describe();
        for (bool grey : {false, true}) {
            PageFixture f;
            f.grey = grey;
            f.standOn(f.addHeader(f.rok, f.person, 4));
            TfrmQvYdDekPitRepParent page(*pageClass);
            const report::Document document = f.print(page);
            for (int n : layout.shapes)
                EXPECT_EQ(shown(document, layout.shapePrefix + QString::number(n)),
                    grey && layout.hasData)
                    << n;
        }
    }
}

TEST(PrintPages, EnlargedFontIsSetOncePerPageObject)
{
    PageFixture f;
    for (int person : {1, 2, 3})
        f.addHeader(f.rok, person, 4);
    f.enlarge = true;
    TfrmQvYdDekPitRepParent page(TfrmRepPIT11_2009_2);
    for (int person : {1, 2, 3}) {
        f.person = person;
        f.print(page);
    }
    EXPECT_EQ(f.fontCalls, 1);
    f.enlarge = false;
    f.print(page);
    f.print(page);
    EXPECT_EQ(f.fontCalls, 2);
}

TEST(PrintPages, HeaderSearchTakesTheEmployeesDeclaration)
{
    PageFixture f;
    const int first = f.addHeader(2007, 1, 4);
    const int second = f.addHeader(2007, 2, 4);
    const int twin = f.addHeader(2007, 2, 4);
    f.addValue(first, 1, QStringLiteral("pierwszy"));
    f.addValue(second, 1, QStringLiteral("drugi"));
    f.addValue(twin, 1, QStringLiteral("bliźniak"));
    TfrmQvYdDekPitRepParent page(TfrmRepPIT11_2007_1);

    // Standing elsewhere: the search finds the employee's first header.
    f.standOn(first);
    f.person = 2;
    EXPECT_EQ(printed(f.print(page), QStringLiteral("qrlPoz_1")), QStringLiteral("drugi"));
    // Standing on a header that has the key: that one prints.
    f.standOn(twin);
    EXPECT_EQ(printed(f.print(page), QStringLiteral("qrlPoz_1")), QStringLiteral("bliźniak"));
    // No header matches: the row the program stands on prints.
    f.person = 9;
    f.standOn(first);
    EXPECT_EQ(printed(f.print(page), QStringLiteral("qrlPoz_1")), QStringLiteral("pierwszy"));

    // The PIT-8B pages search nothing.
    PageFixture g;
    const int a = g.addHeader(2002, 1, 3);
    const int b = g.addHeader(2002, 2, 3);
    g.addValue(a, 7, QStringLiteral("A"));
    g.addValue(b, 7, QStringLiteral("B"));
    g.person = 1;
    g.standOn(b);
    TfrmQvYdDekPitRepParent p8b(TfrmRepPIT8B_2003_1);
    EXPECT_EQ(printed(g.print(p8b), QStringLiteral("qrlPoz_7")), QStringLiteral("B"));
}

TEST(PrintPages, EmptyStoreAndBadTextsPrintAsTheFormatSays)
{
    PageFixture empty;
    TfrmQvYdDekPitRepParent blank(TfrmRepPIT11_2009_2);
    const report::Document none = empty.print(blank);
    EXPECT_EQ(printed(none, QStringLiteral("qrlPoz_36")), QString());
    EXPECT_EQ(printed(none, QStringLiteral("qrlPoz_83")), QString());
    EXPECT_EQ(blank.HeaderId(), 0);

    PageFixture f;
    const int id = f.addHeader(f.rok, f.person, 4);
    f.addValue(id, 36, QStringLiteral("brak"));
    f.addValue(id, 40, QStringLiteral("12,5"));
    f.addValue(id, 4, QStringLiteral("nie data"));
    f.addValue(id, 5, QStringLiteral("30-12-1899"));
    f.addValue(id, 86,
        QStringLiteral("bardzo długi tekst, który nie mieści się w jednym wierszu "
                       "pola i musi zawinąć się w nim, nie wychodząc poza nie"));
    f.standOn(id);
    TfrmQvYdDekPitRepParent page2(TfrmRepPIT11_2007_2);
    const report::Document d2 = f.print(page2);
    EXPECT_EQ(printed(d2, QStringLiteral("qrlPoz_36")), QStringLiteral("brak"));
    EXPECT_EQ(printed(d2, QStringLiteral("qrlPoz_39")), QString());
    TfrmQvYdDekPitRepParent page1(TfrmRepPIT11_2007_1);
    const report::Document d1 = f.print(page1);
    EXPECT_EQ(printed(d1, QStringLiteral("qrlPoz_4")), QString());
    EXPECT_EQ(printed(d1, QStringLiteral("qrlPoz_5")), QString());
    TfrmQvYdDekPitRepParent p9(TfrmRepPIT11_2009_2);
    EXPECT_EQ(printed(f.print(p9), QStringLiteral("qrlPoz_40")), QStringLiteral("12,5"));

    // A date kept when it is none.
    PageFixture g;
    const int h = g.addHeader(2002, 1, 3);
    g.addValue(h, 21, QStringLiteral("nieznana"));
    g.standOn(h);
    TfrmQvYdDekPitRepParent p8b(TfrmRepPIT8B_2002_1);
    EXPECT_EQ(printed(g.print(p8b), QStringLiteral("qrlPoz_21")), QStringLiteral("nieznana"));
}

TEST(PrintPages, Pit11Of2006StrikesOutTheOtherName)
{
    const struct {
        TBrowseKind kind;
        bool pit11Struck;
        bool pit8bStruck;
    } cases[] = {{bkPity_8b_Browse, true, false}, {bkPity_11_Browse, false, true},
        {bkPity_40_Browse, false, false}};
    PageFixture f;
    f.standOn(f.addHeader(2007, 1, 3));
    TfrmQvYdDekPitRepParent page(TfrmRepPIT11_2006_1);
    for (const auto& c : cases) {
        f.kind = c.kind;
        const report::Document document = f.print(page);
        const auto font = [&](const char* name) {
            return test::itemsNamed(document.pages[0], QLatin1String(name)).value(0).font;
        };
        EXPECT_EQ(font("qrl_PIT11").strikeOut, c.pit11Struck) << int(c.kind);
        EXPECT_EQ(font("qrl_PIT8B").strikeOut, c.pit8bStruck) << int(c.kind);
        EXPECT_TRUE(font("qrl_PIT11").bold);
        EXPECT_TRUE(font("qrl_Ukosnik").strikeOut);
    }
}

// Every position has a box of its own inside the printable area, and no two
// boxes overlap.
TEST(PrintPages, BoxesLieInsideTheSheetAndApart)
{
    std::vector<const TfrmQvYdDekPitRepClass*> all(std::begin(Pit11Pages), std::end(Pit11Pages));
    all.insert(all.end(), std::begin(Pit8BPages), std::end(Pit8BPages));
    const QRectF sheet(0, 0, SheetWidth, SheetHeight);
    for (const TfrmQvYdDekPitRepClass* pageClass : all) {
        SCOPED_TRACE(pageClass->ClassName);
        PageFixture f;
        TfrmQvYdDekPitRepParent page(*pageClass);
        const TPageLayout layout = pageClass->Describe();
        QList<QPair<QString, QRectF>> boxes;
        for (const auto& [n, format] : layout.positions) {
            const report::Label* value = page.FindLabel(QStringLiteral("qrlPoz_%1").arg(n));
            ASSERT_NE(value, nullptr) << n;
            EXPECT_TRUE(value->wordWrap && value->clip) << n;
            boxes.append({value->name, value->geometry});
        }
        for (const TChoice& choice : layout.choices)
            for (const QString& name : choice.boxNames) {
                const report::Label* mark = page.FindLabel(name);
                ASSERT_NE(mark, nullptr) << name.toStdString();
                boxes.append({name, mark->geometry});
            }
        for (int i = 0; i < boxes.size(); ++i) {
            EXPECT_TRUE(sheet.contains(boxes[i].second)) << boxes[i].first.toStdString();
            for (int j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].second.intersects(boxes[j].second))
                    << boxes[i].first.toStdString() << " " << boxes[j].first.toStdString();
        }
    }
}
