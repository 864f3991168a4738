/*
 * Describes the PIT-4 and PIT-4R pages as layouts made on demand. pit4() and pit4r() supply the
 * header data common to the pages of their form; the page functions add position ranges, shapes
 * and, on a first page, the choice boxes. Two macros then stamp out four page objects per PIT-4R
 * edition. Position numbers run on from page to page, so moving the end of one page moves the
 * start of the next.
 */
#include "printpages/repp4.h"

#include "printpages/uqvydeklappinter.h"

namespace printpages {

namespace {

using F = TPozFormat;

// ---- PIT-4 2006 ----

TPageLayout pit4(int page)
{
    TPageLayout l;
    l.symbol = {{QStringLiteral("qrlSymbol"), QStringLiteral("PIT-4")}};
    l.page = page;
    l.pageCount = 2;
    l.variant = QStringLiteral("(17)");
    l.key = THeaderKey::MiesiacRokTyp;
    l.typ = 1;
    l.datasetsInCreate = true;
    return l;
}

TPageLayout p2006_1()
{
    TPageLayout l = pit4(1);
    // From 19 to 42 the positions come in threes, one of each format: 19 is text, 20 an amount, 21
    // an amount without zeros. 43 stands alone, and 7 is left out because the choice below takes
    // it.
    l.add("1, 4-6, 8-19, 22, 25, 28, 31, 34, 37, 40", F::Text);
    l.add("20, 23, 26, 29, 32, 35, 38, 41", F::Amount);
    l.add("21, 24, 27, 30, 33, 36, 39, 42, 43", F::AmountNoZeros);
    l.choices = {{7, TChoiceRule::Equals, QStringLiteral("Rodzaj płatnika"),
        {QStringLiteral("Fizyczny_Nie"), QStringLiteral("Fizyczny_tak")},
        {QStringLiteral("1 - płatnik niebędący osobą fizyczną"),
            QStringLiteral("2 - osoba fizyczna")}}};
    l.shapes = PositionList("1-10");
    return l;
}

TPageLayout p2006_2()
{
    TPageLayout l = pit4(2);
    l.add("44, 45, 49, 50, 52", F::AmountZl);
    l.add("46-48, 51, 53", F::Amount);
    l.add("55, 56", F::Text);
    l.shapes = PositionList("1-6");
    // Page 1 of this form names no imprint label, whereas pit4r() sets one for each page.
    l.imprintName = QStringLiteral("QRLabel5");
    return l;
}

// ---- PIT-4R ----

// The second line of the legal basis; V3 and V3a choose the act's journal
// by the working year when the page is created.
enum class Basis { Of2000, ByYear, Of2012 };

TPageLayout pit4r(int page, const char* variant)
{
    TPageLayout l;
    l.symbol = {{QStringLiteral("qrlSymbol"), QStringLiteral("PIT-4R")}};
    l.page = page;
    l.pageCount = 4;
    l.variant = QString::fromLatin1(variant);
    l.key = THeaderKey::None;
    l.typ = 1;
    l.datasetsInCreate = true;
    l.imprintName = QStringLiteral("QRLabel33");
    return l;
}

TPageLayout page1(const char* variant, const char* texts, const char* shapes, Basis basis)
{
    TPageLayout l = pit4r(1, variant);
    l.add(texts, F::Text);
    // Positions 6 and 7 must stay out of `texts`, which is why the callers pass "1, 4, 5, 8-42" or
    // "1, 4, 5, 8-44"; otherwise both would be listed twice.
    l.choices
        = {{6, TChoiceRule::Equals, QString(),
               {QStringLiteral("qrlPoz_6_1"), QStringLiteral("qrlPoz_6_2")},
               {QStringLiteral("1. złożenie deklaracji"), QStringLiteral("2. korekta deklaracji")}},
            {7, TChoiceRule::Equals, QString(),
                {QStringLiteral("qrlPoz_7_1"), QStringLiteral("qrlPoz_7_2")},
                {QStringLiteral("1 - płatnik niebędący osobą fizyczną"),
                    QStringLiteral("2 - osoba fizyczna")}}};
    l.shapes = PositionList(shapes);
    l.noteNames = {QStringLiteral("qrlPodstawaL2")};
    // The older editions pass shapes 1 to 11 and get shape 12 as a fixed one; the Of2012 editions
    // pass 1 to 13, which already takes in 12, so that case sets no fixed shape.
    switch (basis) {
    case Basis::Of2000:
        l.notes = {QStringLiteral("z 2000 r. Nr 14, poz.176, z późn. zm.")};
        l.fixedShapes = {12};
        break;
    case Basis::ByYear:
        l.notes = {QStringLiteral("%PODSTAWA%")};
        l.fixedShapes = {12};
        // The note is nothing but the marker, so the whole line is replaced: a working year of
        // 2010 gives the 2000 journal, 2011 and later the 2010 one.
        l.onCreate = [](TfrmQvYdDekPitRepParent& page) {
            report::Label* basis = page.FindLabel(QStringLiteral("qrlPodstawaL2"));
            basis->text.replace(QStringLiteral("%PODSTAWA%"),
                uQvYdDeklAppInter.GetA_Rok() >= 2011
                    ? QStringLiteral("z 2010 r. Nr 51, poz.307, z późn. zm.")
                    : QStringLiteral("z 2000 r. Nr 14, poz.176, z późn. zm."));
        };
        break;
    case Basis::Of2012:
        l.notes = {QStringLiteral("(Dz. U. z 2012 r. poz. 361, z późn. zm.)")};
        break;
    }
    return l;
}

// Serves pages 2 to 4, which hold only plain text positions, so two range strings are enough;
// choices and the legal basis belong to page1().
TPageLayout range(int page, const char* variant, const char* positions, const char* shapes)
{
    TPageLayout l = pit4r(page, variant);
    l.add(positions, F::Text);
    l.shapes = PositionList(shapes);
    return l;
}

} // namespace

const TfrmQvYdDekPitRepClass TfrmRepPIT4_2006_1{"TfrmRepPIT4_2006_1", p2006_1};
const TfrmQvYdDekPitRepClass TfrmRepPIT4_2006_2{"TfrmRepPIT4_2006_2", p2006_2};

// V is pasted into the object's name and also quoted into its string, so the two agree: V3a on
// page 2 gives TfrmRepPIT4R_V3a_2 in both. The positions of page 1 and the shapes of pages 1 and 4
// are fixed here, so an edition that differs there needs another macro.
#define PIT4R_PAGES(V, variant, basis, p2, p3, p4, s2, s3)                                         \
    const TfrmQvYdDekPitRepClass TfrmRepPIT4R_##V##_1{                                             \
        "TfrmRepPIT4R_" #V "_1", [] { return page1(variant, "1, 4, 5, 8-42", "1-11", basis); }};   \
    const TfrmQvYdDekPitRepClass TfrmRepPIT4R_##V##_2{                                             \
        "TfrmRepPIT4R_" #V "_2", [] { return range(2, variant, p2, s2); }};                        \
    const TfrmQvYdDekPitRepClass TfrmRepPIT4R_##V##_3{                                             \
        "TfrmRepPIT4R_" #V "_3", [] { return range(3, variant, p3, s3); }};                        \
    const TfrmQvYdDekPitRepClass TfrmRepPIT4R_##V##_4{                                             \
        "TfrmRepPIT4R_" #V "_4", [] { return range(4, variant, p4, "1-11"); }};

// V1 ends page 2 at 104 and the others at 106, so their pages 3 and 4 start two higher and the
// form ends at 181 instead of 179. V3 and V3a get the same values and differ only in name.
PIT4R_PAGES(V1, "(1)", Basis::Of2000, "43-104", "105-164", "165-179", "1-25", "1-19")
PIT4R_PAGES(V2, "(2)", Basis::Of2000, "43-106", "107-166", "167-181", "1-24", "1-19")
PIT4R_PAGES(V3, "(3)", Basis::ByYear, "43-106", "107-166", "167-181", "1-24", "1-19")
PIT4R_PAGES(V3a, "(3)", Basis::ByYear, "43-106", "107-166", "167-181", "1-24", "1-19")
#undef PIT4R_PAGES

// V4 and V5: page 1 reaches 44 and page 4 has only the shapes 5 to 11.
#define PIT4R_LATE(V, variant)                                                                     \
    const TfrmQvYdDekPitRepClass TfrmRepPIT4R_##V##_1{"TfrmRepPIT4R_" #V "_1",                     \
        [] { return page1(variant, "1, 4, 5, 8-44", "1-13", Basis::Of2012); }};                    \
    const TfrmQvYdDekPitRepClass TfrmRepPIT4R_##V##_2{                                             \
        "TfrmRepPIT4R_" #V "_2", [] { return range(2, variant, "45-108", "1-25"); }};              \
    const TfrmQvYdDekPitRepClass TfrmRepPIT4R_##V##_3{                                             \
        "TfrmRepPIT4R_" #V "_3", [] { return range(3, variant, "109-168", "1-20"); }};             \
    const TfrmQvYdDekPitRepClass TfrmRepPIT4R_##V##_4{                                             \
        "TfrmRepPIT4R_" #V "_4", [] { return range(4, variant, "169-171", "5-11"); }};

PIT4R_LATE(V4, "(4)")
PIT4R_LATE(V5, "(5)")
#undef PIT4R_LATE

} // namespace printpages
