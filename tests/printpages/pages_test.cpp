/*
 * Prints declaration pages from an in-memory store and checks the resulting items by element name.
 * A test usually builds a PageFixture, adds a header and its value rows, stands on the header,
 * creates a TfrmQvYdDekPitRepParent from a page class and reads the document that print() returns.
 * Expected positions, shapes and boxes come from the class's own Describe(), while rules that
 * differ by edition or year are spelled out in case tables. The fixture must exist before the
 * page, because pages reach the store and the options through the callbacks it installs.
 */
#include "platform/report/textlayout.h"
#include "printpages/repp11.h"
#include "printpages/repp2p12.h"
#include "printpages/repp4.h"
#include "printpages/repp40.h"
#include "printpages/repp8a.h"
#include "printpages/repp8b.h"
#include "tests/printpages/pagefixture.h"
#include "tests/support/reporttext.h"

#include <gtest/gtest.h>

#include <span>

using namespace printpages;

namespace {

// The page tables drive the tests that sweep a family or the whole package, so a page class left
// out of its table is missed by those sweeps. The family tests pair a table with the Typ its
// headers carry, which is 4 for this one.
const TfrmQvYdDekPitRepClass* const Pit11Pages[]
    = {&TfrmRepPIT11_2006_1, &TfrmRepPIT11_2006_2, &TfrmRepPIT11_2007_1, &TfrmRepPIT11_2007_2,
        &TfrmRepPIT11_2008_1, &TfrmRepPIT11_2008_2, &TfrmRepPIT11_2009_1, &TfrmRepPIT11_2009_2,
        &TfrmRepPIT11_2011_1, &TfrmRepPIT11_2011_2, &TfrmRepPIT11_2011_2012_1,
        &TfrmRepPIT11_2011_2012_2, &TfrmRepPIT11_2013_1, &TfrmRepPIT11_2013_2, &TfrmRepPIT11_2014_1,
        &TfrmRepPIT11_2014_2, &TfrmRepPIT11_2015_1, &TfrmRepPIT11_2015_2, &TfrmRepPIT11_2015_3};
const TfrmQvYdDekPitRepClass* const Pit8BPages[]
    = {&TfrmRepPIT8B_2002_1, &TfrmRepPIT8B_2002_2, &TfrmRepPIT8B_2003_1, &TfrmRepPIT8B_2003_2};

const TfrmQvYdDekPitRepClass* const Pit40Pages[] = {&TfrmRepPIT40_2003_1, &TfrmRepPIT40_2003_2,
    &TfrmRepPIT40_2003_3, &TfrmRepPIT40_2004_1, &TfrmRepPIT40_2004_2, &TfrmRepPIT40_2004_3,
    &TfrmRepPIT40_2005_1, &TfrmRepPIT40_2005_2, &TfrmRepPIT40_2005_3, &TfrmRepPIT40_2006_1,
    &TfrmRepPIT40_2006_2, &TfrmRepPIT40_2006_3, &TfrmRepPIT40_2007_1, &TfrmRepPIT40_2007_2,
    &TfrmRepPIT40_2007_3, &TfrmRepPIT40_2008_1, &TfrmRepPIT40_2008_2, &TfrmRepPIT40_2008_3,
    &TfrmRepPIT40_2011_1, &TfrmRepPIT40_2011_2, &TfrmRepPIT40_2011_3, &TfrmRepPIT40_2013_1,
    &TfrmRepPIT40_2013_2, &TfrmRepPIT40_2013_3, &TfrmRepPIT40_2014_1, &TfrmRepPIT40_2014_2,
    &TfrmRepPIT40_2014_3, &TfrmRepPIT40_2015_1, &TfrmRepPIT40_2015_2, &TfrmRepPIT40_2015_3};
const TfrmQvYdDekPitRepClass* const Pit4Pages[] = {&TfrmRepPIT4_2006_1, &TfrmRepPIT4_2006_2,
    &TfrmRepPIT4R_V1_1, &TfrmRepPIT4R_V1_2, &TfrmRepPIT4R_V1_3, &TfrmRepPIT4R_V1_4,
    &TfrmRepPIT4R_V2_1, &TfrmRepPIT4R_V2_2, &TfrmRepPIT4R_V2_3, &TfrmRepPIT4R_V2_4,
    &TfrmRepPIT4R_V3_1, &TfrmRepPIT4R_V3_2, &TfrmRepPIT4R_V3_3, &TfrmRepPIT4R_V3_4,
    &TfrmRepPIT4R_V3a_1, &TfrmRepPIT4R_V3a_2, &TfrmRepPIT4R_V3a_3, &TfrmRepPIT4R_V3a_4,
    &TfrmRepPIT4R_V4_1, &TfrmRepPIT4R_V4_2, &TfrmRepPIT4R_V4_3, &TfrmRepPIT4R_V4_4,
    &TfrmRepPIT4R_V5_1, &TfrmRepPIT4R_V5_2, &TfrmRepPIT4R_V5_3, &TfrmRepPIT4R_V5_4};
const TfrmQvYdDekPitRepClass* const Pit2Pages[]
    = {&TfrmRepPIT2_2003, &TfrmRepPIT2_2004, &TfrmRepPIT2_2012, &TfrmRepPIT2_2013};
const TfrmQvYdDekPitRepClass* const Pit12Pages[]
    = {&TfrmRepPIT12_2004, &TfrmRepPIT12_2009, &TfrmRepPIT12_2012, &TfrmRepPIT12_2013};
const TfrmQvYdDekPitRepClass* const Pit8APages[]
    = {&TfrmRepPIT8a_2005_1, &TfrmRepPIT8A_2005_2, &TfrmRepPIT8a_2006_1, &TfrmRepPIT8A_2006_2,
        &TfrmRepPIT8AR_V1_1, &TfrmRepPIT8AR_V1_2, &TfrmRepPIT8AR_V1_3, &TfrmRepPIT8AR_V1_4,
        &TfrmRepPIT8AR_2011_1, &TfrmRepPIT8AR_2011_2, &TfrmRepPIT8AR_2011_3, &TfrmRepPIT8AR_2011_4,
        &TfrmRepPIT8AR_2012_1, &TfrmRepPIT8AR_2012_2, &TfrmRepPIT8AR_2012_3, &TfrmRepPIT8AR_2012_4,
        &TfrmRepPIT8AR_2013_1, &TfrmRepPIT8AR_2013_2, &TfrmRepPIT8AR_2013_3, &TfrmRepPIT8AR_2013_4,
        &TfrmRepPIT8AR_2014_1, &TfrmRepPIT8AR_2014_2, &TfrmRepPIT8AR_2014_3, &TfrmRepPIT8AR_2014_4,
        &TfrmRepPIT8AR_2015_1, &TfrmRepPIT8AR_2015_2, &TfrmRepPIT8AR_2015_3, &TfrmRepPIT8AR_2015_4};

// Every page class of the package.
std::vector<const TfrmQvYdDekPitRepClass*> allPages()
{
    std::vector<const TfrmQvYdDekPitRepClass*> all;
    using Family = std::span<const TfrmQvYdDekPitRepClass* const>;
    // The arrays differ in length and therefore in type. Wrapping them in spans gives the list one
    // element type to loop over.
    for (const Family family : {Family(Pit11Pages), Family(Pit8BPages), Family(Pit40Pages),
             Family(Pit4Pages), Family(Pit2Pages), Family(Pit12Pages), Family(Pit8APages)})
        all.insert(all.end(), family.begin(), family.end());
    return all;
}

// A stored text per format and what it prints as.
struct Sample {
    QString stored;
    QString shown;
};
// The position number is worked into the text, so values of different positions normally differ
// and a mix-up shows. For an amount at position 36 the stored text is 36234,5 and the printed one
// 36 234,50. The expected grouping holds for n from 1 to 999, where n alone stands before the
// thousands gap.
Sample sampleFor(TPozFormat format, int n)
{
    switch (format) {
    case TPozFormat::Text:
        return {QStringLiteral("Tekst %1").arg(n), QStringLiteral("Tekst %1").arg(n)};
    case TPozFormat::Amount:
        return {QString::number(n) + QStringLiteral("234,5"),
            QString::number(n) + QStringLiteral(" 234,50")};
    // A whole amount gains the thousands gap but no decimals: 36234 prints as 36 234.
    case TPozFormat::AmountNoZeros:
        return {QString::number(n) + QStringLiteral("234"),
            QString::number(n) + QStringLiteral(" 234")};
    // The stored single decimal is kept as it is and not padded to two, unlike Amount.
    case TPozFormat::AmountZl:
        return {QString::number(n) + QStringLiteral("234,5"),
            QString::number(n) + QStringLiteral(" 234,5 zł")};
    // The half is rounded up: 36234,5 becomes 36 235, where rounding to the even neighbour would
    // give 36 234.
    case TPozFormat::Whole:
        return {QString::number(n) + QStringLiteral("234,5"),
            QString::number(n) + QStringLiteral(" 235")};
    case TPozFormat::DateOrEmpty:
    case TPozFormat::DateOrKept:
        // The remainder is between 0 and 17, so the day stays between 10 and 27: two digits, and
        // valid in March. Position 35 gives 27 and position 36 gives 10.
        return {QStringLiteral("%1-03-2007").arg(10 + n % 18),
            QStringLiteral("%1-03-2007").arg(10 + n % 18)};
    }
    // Reached only by a value outside the listed formats; both texts are then empty.
    return {};
}

// Every value position of every page prints its stored value in its format,
// the imprint prints the program's line, each page its variant.
void everyPositionPrints(
    const TfrmQvYdDekPitRepClass* const* first, const TfrmQvYdDekPitRepClass* const* last, int typ)
{
    // A fresh fixture per page keeps one page's rows and options from leaking into the next.
    for (auto it = first; it != last; ++it) {
        const TfrmQvYdDekPitRepClass& pageClass = **it;
        SCOPED_TRACE(pageClass.ClassName);
        PageFixture f;
        // Year and person are the ones the callbacks report, so a page that searches for its
        // header finds this one.
        const int id = f.addHeader(f.rok, f.person, typ);
        const TPageLayout layout = pageClass.Describe();
        // All positions are filled before the single print, so a value that strays into another
        // position's element breaks that element's comparison.
        for (const auto& [n, format] : layout.positions)
            f.addValue(id, n, sampleFor(format, n).stored);
        f.standOn(id);
        TfrmQvYdDekPitRepParent page(pageClass);
        const report::Document document = f.print(page);
        // A failed ASSERT returns from this helper, so the remaining pages of the family are then
        // not checked.
        ASSERT_EQ(document.pageCount(), 1);
        for (const auto& [n, format] : layout.positions)
            EXPECT_EQ(
                printed(document, QStringLiteral("qrlPoz_%1").arg(n)), sampleFor(format, n).shown)
                << n;
        // The imprint element is named by the layout, and its text is the fixed line the fixture's
        // GetRepMetrix callback supplies.
        EXPECT_EQ(printed(document, layout.imprintName), QStringLiteral("wydrukowano z testu"));
        EXPECT_EQ(printed(document, QStringLiteral("qrlWariant")), layout.variant);
        EXPECT_EQ(printed(document, QStringLiteral("qrlStrona")), QString::number(layout.page));
        // The page count is printed with its slash, so that page 1 of 2 reads as "1" followed by
        // "/2".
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

TEST(Pit4Pages, EveryPositionPrintsItsValueInItsFormat)
{
    everyPositionPrints(std::begin(Pit4Pages), std::end(Pit4Pages), 1);
}

// The legal basis of V3 and V3a follows the working year; the darker
// rectangle over the tax office's boxes prints without the grey option.
TEST(Pit4Pages, LegalBasisByYearAndTheFixedShape)
{
    // The year counts only for some editions. V3 moves from the journal of 2000 to that of 2010
    // between the years 2010 and 2011, while V1 keeps the older one in 2012 and V5 names the
    // journal of 2012 even for 2010.
    const struct {
        const TfrmQvYdDekPitRepClass* page;
        int rok;
        const char* basis;
    } cases[] = {{&TfrmRepPIT4R_V3a_1, 2012, "z 2010 r. Nr 51, poz.307, z późn. zm."},
        {&TfrmRepPIT4R_V3_1, 2010, "z 2000 r. Nr 14, poz.176, z późn. zm."},
        {&TfrmRepPIT4R_V3_1, 2011, "z 2010 r. Nr 51, poz.307, z późn. zm."},
        {&TfrmRepPIT4R_V1_1, 2012, "z 2000 r. Nr 14, poz.176, z późn. zm."},
        {&TfrmRepPIT4R_V5_1, 2010, "(Dz. U. z 2012 r. poz. 361, z późn. zm.)"}};
    for (const auto& c : cases) {
        PageFixture f;
        // The working year is set along with the header's year, so that the page and the row agree
        // on it.
        f.rok = c.rok;
        f.standOn(f.addHeader(c.rok, 0, 1));
        TfrmQvYdDekPitRepParent page(*c.page);
        const report::Document document = f.print(page);
        EXPECT_EQ(printed(document, QStringLiteral("qrlPodstawaL2")), QString::fromUtf8(c.basis))
            << c.page->ClassName << " " << c.rok;
    }
    // grey stays at its default of false, so qrsh_12 has to print on its own account, while
    // qrsh_11 shows that the option really is off.
    PageFixture f;
    f.standOn(f.addHeader(2008, 0, 1));
    TfrmQvYdDekPitRepParent page(TfrmRepPIT4R_V2_1);
    const report::Document document = f.print(page);
    EXPECT_TRUE(shown(document, QStringLiteral("qrsh_12")));
    EXPECT_FALSE(shown(document, QStringLiteral("qrsh_11")));

    // A zero on the currency labels of the 2006 page 2.
    PageFixture g;
    // Building g has turned the global callbacks over to it, so the page made for f must not be
    // printed after this point. Month 1 is also what g reports as its working month.
    const int id = g.addHeader(2006, 0, 1, 1);
    g.addValue(id, 44, QStringLiteral("0"));
    g.addValue(id, 46, QStringLiteral("0"));
    g.rok = 2006;
    g.standOn(id);
    TfrmQvYdDekPitRepParent p2(TfrmRepPIT4_2006_2);
    const report::Document d2 = g.print(p2);
    // Both positions store the same "0". The format of the position alone decides between "0 zł"
    // and "0,00".
    EXPECT_EQ(printed(d2, QStringLiteral("qrlPoz_44")), QStringLiteral("0 zł"));
    EXPECT_EQ(printed(d2, QStringLiteral("qrlPoz_46")), QStringLiteral("0,00"));
}

TEST(Pit2Pit12Pages, EveryPositionPrintsItsValueInItsFormat)
{
    // Both forms share one test, but their headers carry different types: 6 for PIT-2 and 7 for
    // PIT-12.
    everyPositionPrints(std::begin(Pit2Pages), std::end(Pit2Pages), 6);
    everyPositionPrints(std::begin(Pit12Pages), std::end(Pit12Pages), 7);
}

// PIT-12 names the working year in its request and takes its legal basis by
// the year; a PIT-2 of 2003 keeps a date that is none, the later ones print
// it empty; PIT-2 follows the grey option as it was when created.
TEST(Pit2Pit12Pages, YearBasisDatesAndGrey)
{
    // The same page class is printed for the two years on either side of the change, so only the
    // year can account for the different basis.
    const struct {
        int rok;
        const char* basis;
    } cases[] = {{2010, "(Dz.U. z 2000 r. Nr 14, poz.176 z późn. zm.),"},
        {2011, "(Dz.U. z 2010 r. Nr 51, poz.307, z późn. zm.),"}};
    for (const auto& c : cases) {
        PageFixture f;
        f.rok = c.rok;
        f.standOn(f.addHeader(c.rok, f.person, 7));
        TfrmQvYdDekPitRepParent page(TfrmRepPIT12_2009);
        const report::Document document = f.print(page);
        EXPECT_EQ(printed(document, QStringLiteral("qrlPodstawa")), QString::fromUtf8(c.basis));
        EXPECT_EQ(printed(document, QStringLiteral("QRLabel61")),
            QStringLiteral("w roku podatkowym %1, gdyż:").arg(c.rok));
    }

    // Position 4 gets a text that is no date and position 14 a real one. The second shows that
    // dates do print on both editions, so an empty position 4 is the work of the format.
    for (const auto* pageClass : {&TfrmRepPIT2_2003, &TfrmRepPIT2_2004}) {
        PageFixture f;
        const int id = f.addHeader(f.rok, f.person, 6);
        f.addValue(id, 4, QStringLiteral("nie data"));
        f.addValue(id, 14, QStringLiteral("01-02-2003"));
        f.standOn(id);
        TfrmQvYdDekPitRepParent page(*pageClass);
        // The option is switched on after the page was created and before it prints. A page that
        // read it while printing would show qrsTlo_1.
        f.grey = true;
        const report::Document document = f.print(page);
        // The 2003 edition keeps the unreadable text; the 2004 edition prints nothing for it.
        EXPECT_EQ(printed(document, QStringLiteral("qrlPoz_4")),
            pageClass == &TfrmRepPIT2_2003 ? QStringLiteral("nie data") : QString());
        EXPECT_EQ(printed(document, QStringLiteral("qrlPoz_14")), QStringLiteral("01-02-2003"));
        EXPECT_FALSE(shown(document, QStringLiteral("qrsTlo_1"))) << "grey was off at creation";
    }
}

TEST(Pit8APages, EveryPositionPrintsItsValueInItsFormat)
{
    everyPositionPrints(std::begin(Pit8APages), std::end(Pit8APages), 2);
}

TEST(Pit8APages, LegalBasisByYear)
{
    // Each edition is printed in a year of its own, and only the closing journal reference of the
    // text is compared.
    const struct {
        const TfrmQvYdDekPitRepClass* page;
        int rok;
        const char* journal;
    } cases[] = {{&TfrmRepPIT8AR_V1_1, 2009, "Dz.U. z 2000 r. Nr 14, poz. 176,"},
        {&TfrmRepPIT8AR_2012_1, 2012, "Dz.U. z 2010 r. Nr 51, poz.307,"},
        {&TfrmRepPIT8AR_2015_1, 2016, "Dz. U. z 2012r. poz. 361,"}};
    for (const auto& c : cases) {
        PageFixture f;
        f.rok = c.rok;
        f.standOn(f.addHeader(c.rok, 0, 2));
        TfrmQvYdDekPitRepParent page(*c.page);
        // The document is a temporary, but printed() returns a string of its own, which stays
        // valid after the document is gone.
        const QString basis = printed(f.print(page), QStringLiteral("qrlPodstawa"));
        EXPECT_TRUE(basis.endsWith(QString::fromUtf8(c.journal))) << basis.toStdString();
    }
}

TEST(Pit40Pages, EveryPositionPrintsItsValueInItsFormat)
{
    everyPositionPrints(std::begin(Pit40Pages), std::end(Pit40Pages), 5);
}

// Page 1 of every edition names the act with the journal of its time.
TEST(Pit40Pages, LegalBasisByEdition)
{
    const struct {
        const TfrmQvYdDekPitRepClass* page;
        const char* journal;
    } cases[] = {{&TfrmRepPIT40_2003_1, "(Dz. U. z 2000 r.Nr 14, poz 176 z późn. zm),"},
        {&TfrmRepPIT40_2008_1, "(Dz. U. z 2000 r.Nr 14, poz 176 z późn. zm),"},
        {&TfrmRepPIT40_2011_1, "(Dz. U. z 2010 r.Nr 51, poz.307 z późn. zm.),"},
        {&TfrmRepPIT40_2013_1, "(Dz. U. z 2012 r.poz.361 z późn. zm.),"},
        {&TfrmRepPIT40_2014_1, "(Dz. U. z 2012 r.poz. 361 z późn. zm.),"},
        {&TfrmRepPIT40_2015_1, "(Dz. U. z 2012 r.poz. 361 z późn. zm.),"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page->ClassName);
        PageFixture f;
        // The header's year is 2014 for every edition and the fixture's working year is not
        // changed either, so a difference in the text comes from the edition alone.
        f.standOn(f.addHeader(2014, 0, 5));
        TfrmQvYdDekPitRepParent page(*c.page);
        const QString basis = printed(f.print(page), QStringLiteral("qrlUwaga_1"));
        // The wording between the article number and the journal is not compared; only the two
        // ends of the text are fixed.
        EXPECT_TRUE(basis.startsWith(QStringLiteral("Podstawa prawna: Art. 37 ")))
            << basis.toStdString();
        EXPECT_TRUE(basis.endsWith(QString::fromUtf8(c.journal))) << basis.toStdString();
    }
}

TEST(PrintPages, ChoiceRulesMarkOneBox)
{
    // Each row names a stored text, the boxes of the choice and the one box that has to print. An
    // element's name need not match the answer: "T" at position 7 of the 2011_2012 page marks
    // Fizyczny_Nie. Case matters too, as "t" on the 2007 page marks the box for no. In the paired
    // choices listed here, an empty text or a missing row marks the same box as the second answer.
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
        {&TfrmRepPIT40_2004_1, 6, "N", {"Fizyczny_Nie", "Fizyczny_tak"}, "Fizyczny_tak"},
        {&TfrmRepPIT40_2005_1, 6, "T", {"Fizyczny_Nie", "Fizyczny_tak"}, "Fizyczny_Nie"},
        {&TfrmRepPIT40_2006_1, 6, "2", {"qrlPoz_6_1", "qrlPoz_6_2"}, "qrlPoz_6_2"},
        {&TfrmRepPIT40_2006_1, 6, "", {"qrlPoz_6_1", "qrlPoz_6_2"}, "qrlPoz_6_2"},
        {&TfrmRepPIT40_2013_1, 6, "1", {"qrlPoz_6_1", "qrlPoz_6_2"}, "qrlPoz_6_1"},
        {&TfrmRepPIT40_2015_1, 9, "1", {"qrlPoz_9_1", "qrlPoz_9_2"}, "qrlPoz_9_1"},
        {&TfrmRepPIT40_2015_1, 27, "1", {"qrlPoz_27"}, "qrlPoz_27"},
        {&TfrmRepPIT40_2015_1, 27, "0", {"qrlPoz_27"}, nullptr},
        {&TfrmRepPIT40_2003_1, 34, "1", {"qrlPoz_34"}, "qrlPoz_34"},
        {&TfrmRepPIT4R_V5_1, 6, "T", {"qrlPoz_6_1", "qrlPoz_6_2"}, "qrlPoz_6_1"},
        {&TfrmRepPIT4R_V1_1, 7, "", {"qrlPoz_7_1", "qrlPoz_7_2"}, "qrlPoz_7_2"},
        {&TfrmRepPIT4_2006_1, 7, "T", {"Fizyczny_Nie", "Fizyczny_tak"}, "Fizyczny_Nie"},
        {&TfrmRepPIT8a_2005_1, 7, "N", {"Fizyczny_Nie", "Fizyczny_tak"}, "Fizyczny_tak"},
        {&TfrmRepPIT8AR_2013_1, 6, "2", {"qrlPoz_6_1", "qrlPoz_6_2"}, "qrlPoz_6_2"},
        {&TfrmRepPIT8AR_2013_1, 6, nullptr, {"qrlPoz_6_1", "qrlPoz_6_2"}, "qrlPoz_6_2"},
        {&TfrmRepPIT8AR_V1_1, 7, "1", {"qrlPoz_7_1", "qrlPoz_7_2"}, "qrlPoz_7_1"},
    };
    const QStringList costs = {"qrl35_poz1", "qrl35_poz2", "qrl35_poz3", "qrl35_poz4"};
    // The values 1, 2 and 3 mark their own box and 0 marks none. Anything else falls to box 4: "4"
    // itself, but also "5", an empty text and a missing row.
    const struct {
        const char* stored;
        const char* marked;
    } costCases[] = {{"0", nullptr}, {"1", "qrl35_poz1"}, {"2", "qrl35_poz2"}, {"3", "qrl35_poz3"},
        {"4", "qrl35_poz4"}, {"", "qrl35_poz4"}, {"5", "qrl35_poz4"}, {nullptr, "qrl35_poz4"}};

    // Prints one page with one stored value and looks at every box of the choice, so a second
    // marked box fails just like a missing one. A null stored adds no value row, while an empty
    // string adds a row with empty text; a null marked means that no box may print.
    const auto check = [](const TfrmQvYdDekPitRepClass& pageClass, int position, const char* stored,
                           const QStringList& boxes, const char* marked) {
        SCOPED_TRACE(QStringLiteral("%1 position %2 stored %3")
                         .arg(QLatin1String(pageClass.ClassName))
                         .arg(position)
                         .arg(stored ? QLatin1String(stored) : QLatin1String("(none)"))
                         .toStdString());
        PageFixture f;
        f.kind = bkPity_11_Browse;
        const QLatin1String name(pageClass.ClassName);
        // The type is read from the class name. The search is case-sensitive and the classes are
        // spelled with both 8A and 8a, hence the two tests. Names that match nothing get 4, PIT-4
        // pages included; the store holds a single header, so there is no other row to print.
        const int typ = name.contains(QLatin1String("8B")) ? 3
            : name.contains(QLatin1String("8A"))           ? 2
            : name.contains(QLatin1String("8a"))           ? 2
            : name.contains(QLatin1String("PIT40"))        ? 5
                                                           : 4;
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
    // All cost cases run on one page and position, 35 on the first page of the 2008 edition.
    for (const auto& c : costCases)
        check(TfrmRepPIT11_2008_1, 35, c.stored, costs, c.marked);

    // The five boxes of the costs: the 2003 to 2005 editions mark box 1 for
    // any value naming no other box, the later ones mark none.
    const struct {
        const TfrmQvYdDekPitRepClass* page;
        int position;
        bool firstByDefault;
    } fivers[] = {{&TfrmRepPIT40_2003_2, 35, true}, {&TfrmRepPIT40_2005_2, 34, true},
        {&TfrmRepPIT40_2006_2, 35, false}, {&TfrmRepPIT40_2008_2, 36, false},
        {&TfrmRepPIT40_2013_1, 24, false}, {&TfrmRepPIT40_2015_1, 28, false}};
    for (const auto& f : fivers) {
        QStringList boxes;
        // For position 35 this gives qrlPoz_35_1 to qrlPoz_35_5.
        for (int b = 1; b <= 5; ++b)
            boxes << QStringLiteral("qrlPoz_%1_%2").arg(f.position).arg(b);
        // check() takes plain character pointers. These two arrays own the bytes and have to live
        // until the last call below; a pointer into a temporary would dangle.
        const QByteArray first = boxes[0].toLatin1();
        const QByteArray third = boxes[2].toLatin1();
        // The cast gives the null entry the same type as the literals; a bare nullptr would leave
        // the list without a common element type.
        for (const char* stored : {"0", "6", "", "x", static_cast<const char*>(nullptr)})
            check(
                *f.page, f.position, stored, boxes, f.firstByDefault ? first.constData() : nullptr);
        // "3" shows that a named box replaces the default of the older editions. "1" shows that
        // box 1 can still be marked by its own value in the later ones, which leave it empty by
        // default.
        check(*f.page, f.position, "3", boxes, third.constData());
        check(*f.page, f.position, "1", boxes, first.constData());
    }
}

TEST(PrintPages, GreyShapesFollowTheOption)
{
    // Each page is printed with the option off and on, from a new fixture and a new page object,
    // so a choice made at creation cannot carry over between the two runs.
    for (const TfrmQvYdDekPitRepClass* pageClass : allPages()) {
        SCOPED_TRACE(pageClass->ClassName);
        const TPageLayout layout = pageClass->Describe();
        for (bool grey : {false, true}) {
            PageFixture f;
            f.grey = grey;
            // The store holds one header of type 4 for all families, and the dataset stands on it.
            // No value rows are needed, because only shapes are looked at.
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
    // One header per person lets a single page object print three declarations, changing only
    // f.person in between.
    PageFixture f;
    for (int person : {1, 2, 3})
        f.addHeader(f.rok, person, 4);
    f.enlarge = true;
    TfrmQvYdDekPitRepParent page(TfrmRepPIT11_2009_2);
    for (int person : {1, 2, 3}) {
        f.person = person;
        f.print(page);
    }
    // Three prints with the option on reach the font callback once. Turning the option off calls
    // it one more time, and the print after that adds nothing, which gives 2 in the end.
    EXPECT_EQ(f.fontCalls, 1);
    f.enlarge = false;
    f.print(page);
    f.print(page);
    EXPECT_EQ(f.fontCalls, 2);
}

TEST(PrintPages, HeaderSearchTakesTheEmployeesDeclaration)
{
    PageFixture f;
    // second and twin agree in year, employee and type, so only their value at position 1 tells
    // which of the two was printed.
    const int first = f.addHeader(2007, 1, 4);
    const int second = f.addHeader(2007, 2, 4);
    const int twin = f.addHeader(2007, 2, 4);
    f.addValue(first, 1, QStringLiteral("pierwszy"));
    f.addValue(second, 1, QStringLiteral("drugi"));
    f.addValue(twin, 1, QStringLiteral("bliźniak"));
    TfrmQvYdDekPitRepParent page(TfrmRepPIT11_2007_1);

    // Standing elsewhere: the search finds the employee's first header.
    f.standOn(first);
    // The dataset stands on employee 1 while the callbacks ask for employee 2. The search then
    // lands on second and not on twin, which was added later.
    f.person = 2;
    EXPECT_EQ(printed(f.print(page), QStringLiteral("qrlPoz_1")), QStringLiteral("drugi"));
    // Standing on a header that has the key: that one prints.
    f.standOn(twin);
    EXPECT_EQ(printed(f.print(page), QStringLiteral("qrlPoz_1")), QStringLiteral("bliźniak"));
    // No header matches: the row the program stands on prints.
    f.person = 9;
    // There is no employee 9, so the page falls back to the current row and does not print blank.
    f.standOn(first);
    EXPECT_EQ(printed(f.print(page), QStringLiteral("qrlPoz_1")), QStringLiteral("pierwszy"));

    // The PIT-8B pages search nothing.
    PageFixture g;
    const int a = g.addHeader(2002, 1, 3);
    const int b = g.addHeader(2002, 2, 3);
    g.addValue(a, 7, QStringLiteral("A"));
    g.addValue(b, 7, QStringLiteral("B"));
    // The callbacks name the employee of header a while the dataset stands on b. Printing "B"
    // shows that the page kept to the current row.
    g.person = 1;
    g.standOn(b);
    TfrmQvYdDekPitRepParent p8b(TfrmRepPIT8B_2003_1);
    EXPECT_EQ(printed(g.print(p8b), QStringLiteral("qrlPoz_7")), QStringLiteral("B"));
}

TEST(PrintPages, EmptyStoreAndBadTextsPrintAsTheFormatSays)
{
    PageFixture empty;
    TfrmQvYdDekPitRepParent blank(TfrmRepPIT11_2009_2);
    // This print has to come before the next fixture is built, since f takes over the global
    // callbacks and the page would then read f's store.
    const report::Document none = empty.print(blank);
    EXPECT_EQ(printed(none, QStringLiteral("qrlPoz_36")), QString());
    EXPECT_EQ(printed(none, QStringLiteral("qrlPoz_83")), QString());
    // The fixture numbers its headers from 1, so 0 cannot be mistaken for a real header.
    EXPECT_EQ(blank.HeaderId(), 0);

    PageFixture f;
    const int id = f.addHeader(f.rok, f.person, 4);
    // An amount that is no number prints as it was stored.
    f.addValue(id, 36, QStringLiteral("brak"));
    // On the 2009 page this position leaves "12,5" alone and does not pad it to "12,50".
    f.addValue(id, 40, QStringLiteral("12,5"));
    f.addValue(id, 4, QStringLiteral("nie data"));
    // This one is a well-formed date, yet position 5 prints it empty, just like the text at
    // position 4 that is no date at all.
    f.addValue(id, 5, QStringLiteral("30-12-1899"));
    f.addValue(id, 86,
        QStringLiteral("bardzo długi tekst, który nie mieści się w jednym wierszu "
                       "pola i musi zawinąć się w nim, nie wychodząc poza nie"));
    f.standOn(id);
    TfrmQvYdDekPitRepParent page2(TfrmRepPIT11_2007_2);
    const report::Document d2 = f.print(page2);
    EXPECT_EQ(printed(d2, QStringLiteral("qrlPoz_36")), QStringLiteral("brak"));
    // Position 39 has no value row, and its element prints nothing.
    EXPECT_EQ(printed(d2, QStringLiteral("qrlPoz_39")), QString());
    // Pages made from different classes read the same store. Value rows belong to a header and a
    // position, not to a page, so one set of rows serves all three.
    TfrmQvYdDekPitRepParent page1(TfrmRepPIT11_2007_1);
    const report::Document d1 = f.print(page1);
    EXPECT_EQ(printed(d1, QStringLiteral("qrlPoz_4")), QString());
    EXPECT_EQ(printed(d1, QStringLiteral("qrlPoz_5")), QString());
    TfrmQvYdDekPitRepParent p9(TfrmRepPIT11_2009_2);
    EXPECT_EQ(printed(f.print(p9), QStringLiteral("qrlPoz_40")), QStringLiteral("12,5"));

    // A date kept when it is none.
    PageFixture g;
    const int h = g.addHeader(2002, 1, 3);
    // Unlike position 4 above, position 21 of the PIT-8B page keeps a text that is not a date.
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
    // One page object prints all three cases in turn, so a strike-out set by one print has to be
    // taken back by the next. After the PIT-8B case strikes the PIT-11 name, the PIT-11 case must
    // clear it and strike the other.
    PageFixture f;
    f.standOn(f.addHeader(2007, 1, 3));
    TfrmQvYdDekPitRepParent page(TfrmRepPIT11_2006_1);
    for (const auto& c : cases) {
        f.kind = c.kind;
        const report::Document document = f.print(page);
        const auto font = [&](const char* name) {
            // value(0) yields a default item when the element printed nothing, where indexing an
            // empty list would be out of range.
            return test::itemsNamed(document.pages[0], QLatin1String(name)).value(0).font();
        };
        EXPECT_EQ(font("qrl_PIT11").strikeOut, c.pit11Struck) << int(c.kind);
        EXPECT_EQ(font("qrl_PIT8B").strikeOut, c.pit8bStruck) << int(c.kind);
        EXPECT_TRUE(font("qrl_PIT11").bold);
        // The slash element has the strike-out in its font for every kind, so it is not part of
        // the choice between the two names.
        EXPECT_TRUE(font("qrl_Ukosnik").strikeOut);
    }
}

// The joint title prints "PIT-11/8B" as one word: each part starts where
// the one before it ends.
TEST(PrintPages, Pit11Of2006TitleReadsAsOneWord)
{
    PageFixture f;
    f.standOn(f.addHeader(2007, 1, 3));
    TfrmQvYdDekPitRepParent page(TfrmRepPIT11_2006_1);
    const report::Document document = f.print(page);
    // The order is the reading order of the title; the loop below compares each part with its
    // right-hand neighbour.
    const char* const parts[] = {"qrlPIT", "qrl_PIT11", "qrl_Ukosnik", "qrl_PIT8B"};
    for (const char* part : parts) {
        const QList<report::Item> printed
            = test::itemsNamed(document.pages[0], QLatin1String(part));
        // The positions are compared through the first item of each name, so each part must have
        // printed exactly once for that to mean anything.
        ASSERT_EQ(printed.size(), 1) << part;
        EXPECT_FALSE(printed[0].text.isEmpty()) << part;
    }
    // Four parts make three neighbouring pairs, so the last part has no successor and the loop
    // stops at index 2.
    for (int i = 0; i + 1 < 4; ++i) {
        const report::Item before
            = test::itemsNamed(document.pages[0], QLatin1String(parts[i])).value(0);
        const report::Item after
            = test::itemsNamed(document.pages[0], QLatin1String(parts[i + 1])).value(0);
        // The end is measured from the printed text in its printed font. The rectangle's right
        // edge would not do, because a box can be wider than its text.
        const double end
            = before.rect.left() + report::TextMetrics(before.font()).width(before.text);
        EXPECT_GE(after.rect.left(), end) << parts[i];
        // Together the two checks leave a window of less than one unit. If a part starts at 10 and
        // its text is 20 wide, the next one has to start at 30 or later, but before 31.
        EXPECT_LT(after.rect.left() - end, 1.0) << parts[i];
    }
}

// A value longer than its box has room for, a name of three lines or a wide
// amount in the enlarged font, prints smaller with every line whole inside
// the box, an amount on one line; the next declaration's short value prints
// in the box's own size again.
TEST(PrintPages, LongValuesPrintWholeInsideTheirBoxes)
{
    const QString longName = QStringLiteral(
        "Przedsiębiorstwo Produkcyjno-Handlowo-Usługowe Spółka z ograniczoną odpowiedzialnością");
    // The two long names have to wrap, so oneLine is false for them. The amounts have no space to
    // wrap at and get extra points on top, which makes them wider than their box.
    const struct {
        const TfrmQvYdDekPitRepClass* pageClass;
        int typ;
        int position;
        QString value;
        double enlarge; // points the firm's option adds to the amounts
        bool oneLine;
    } cases[] = {
        {&TfrmRepPIT40_2008_1, 5, 9, longName, 0, false},
        {&TfrmRepPIT40_2015_1, 5, 11, longName + QStringLiteral(" w likwidacji"), 0, false},
        {&TfrmRepPIT11_2014_1, 4, 9, longName, 4, false},
        {&TfrmRepPIT40_2008_2, 5, 37, QStringLiteral("-123456789012345,67"), 5, true},
        {&TfrmRepPIT11_2015_2, 4, 38, QStringLiteral("98765432101234567"), 5, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pageClass->ClassName);
        PageFixture f;
        const int id = f.addHeader(f.rok, f.person, c.typ);
        f.addValue(id, c.position, c.value);
        // The second header belongs to another employee, so the later print can reach it by person
        // as well as by position in the dataset.
        const int other = f.addHeader(f.rok, f.person + 1, c.typ);
        f.addValue(other, c.position, QStringLiteral("1"));
        f.standOn(id);
        TfrmQvYdDekPitRepParent page(*c.pageClass);
        const QString name = QStringLiteral("qrlPoz_%1").arg(c.position);
        report::Label& label = *page.FindLabel(name);
        // The fixture's font callback only counts its calls and changes no font, so the larger
        // size is set on the label itself. ownSize is taken after the increase and is the size the
        // label must return to.
        label.font.pointSize += c.enlarge;
        const double ownSize = label.font.pointSize;

        const report::Document document = f.print(page);
        const QList<report::Item> items = test::itemsNamed(document.pages[0], name);
        ASSERT_EQ(items.size(), 1);
        const report::Item& item = items[0];
        // The item has to come out strictly smaller; an equal size would mean the value was not
        // fitted at all.
        EXPECT_LT(item.font().pointSize, ownSize);
        const report::TextMetrics metrics(item.font());
        const QStringList lines = metrics.lines(item.text, item.rect.width());
        EXPECT_LE(lines.size() * metrics.lineHeight(), item.rect.height());
        for (const QString& line : lines) {
            EXPECT_LE(metrics.width(line), item.rect.width()) << line.toStdString();
        }
        if (c.oneLine) {
            // The unwrapped text is measured here. The check per line above would also accept an
            // amount broken over two lines.
            EXPECT_LE(metrics.width(item.text), item.rect.width());
        }
        // The reduction belongs to the printed item. If it stayed on the label, later declarations
        // would start from the smaller size.
        EXPECT_EQ(label.font.pointSize, ownSize);

        // The person and the current row move together, so the page settles on the second header
        // whether it searches or stays where it stands.
        f.person += 1;
        f.standOn(other);
        const report::Document next = f.print(page);
        EXPECT_EQ(test::itemsNamed(next.pages[0], name).value(0).font().pointSize, ownSize);
    }
}

// Every position has a box of its own inside the printable area, and no two
// boxes overlap.
TEST(PrintPages, BoxesLieInsideTheSheetAndApart)
{
    // The sheet starts at the origin, so label geometry has to be given in the same coordinates as
    // the printable area.
    const QRectF sheet(0, 0, SheetWidth, SheetHeight);
    for (const TfrmQvYdDekPitRepClass* pageClass : allPages()) {
        SCOPED_TRACE(pageClass->ClassName);
        PageFixture f;
        // The page is created but not printed. The geometry and flags are read straight from its
        // labels, and the store can stay empty.
        TfrmQvYdDekPitRepParent page(*pageClass);
        const TPageLayout layout = pageClass->Describe();
        QList<QPair<QString, QRectF>> boxes;
        for (const auto& [n, format] : layout.positions) {
            const report::Label* value = page.FindLabel(QStringLiteral("qrlPoz_%1").arg(n));
            ASSERT_NE(value, nullptr) << n;
            // Wrapping and clipping are both needed: the first lets a long value use several
            // lines, the second keeps what still does not fit from running over the neighbouring
            // boxes.
            EXPECT_TRUE(value->wordWrap && value->clip) << n;
            boxes.append({value->name, value->geometry});
        }
        // The marks of the choices join the same list, so they are tested against the value boxes
        // as well as against each other.
        for (const TChoice& choice : layout.choices)
            for (const QString& name : choice.boxNames) {
                const report::Label* mark = page.FindLabel(name);
                ASSERT_NE(mark, nullptr) << name.toStdString();
                boxes.append({name, mark->geometry});
            }
        for (int i = 0; i < boxes.size(); ++i) {
            // Touching the edge of the sheet is allowed, but an empty rectangle is not contained
            // in anything, so a box without a size fails here.
            EXPECT_TRUE(sheet.contains(boxes[i].second)) << boxes[i].first.toStdString();
            // Starting at i + 1 tests each pair once and no box against itself; three boxes give
            // the pairs 0-1, 0-2 and 1-2. Boxes that only share an edge do not intersect, so one
            // ending at 10 and another starting at 10 pass.
            for (int j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].second.intersects(boxes[j].second))
                    << boxes[i].first.toStdString() << " " << boxes[j].first.toStdString();
        }
    }
}
