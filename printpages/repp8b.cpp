/*
 * Describes the two PIT-8B pages as layouts that the page class draws and fills. Both pages start
 * from sheet(), which sets the heading, the variant and the moment the datasets are taken, and
 * then add their positions and choices. The editions share these functions and differ only in the
 * arguments given at the end.
 */
#include "printpages/repp8b.h"

namespace printpages {

namespace {

using F = TPozFormat;

// The 2002 pages take their datasets once, when they are created.
TPageLayout sheet(int page, const char* variant, bool datasetsInCreate)
{
    TPageLayout l;
    l.symbol = {{QStringLiteral("qrlSymbol"), QStringLiteral("PIT-8B")}};
    l.title = {QStringLiteral("INFORMACJA O DOCHODACH ORAZ O POBRANYCH "),
        QStringLiteral("ZALICZKACH NA PODATEK DOCHODOWY ")};
    l.page = page;
    l.pageCount = 2;
    l.variant = QString::fromLatin1(variant);
    // With no key the header is not searched for, so the declaration printed is the row the header
    // dataset stands on.
    l.key = THeaderKey::None;
    l.typ = 3;
    l.datasetsInCreate = datasetsInCreate;
    return l;
}

TPageLayout page1(const char* variant, bool datasetsInCreate)
{
    TPageLayout l = sheet(1, variant, datasetsInCreate);
    // Position 6 is the choice below and 21 the date, so both are missing from the text list.
    l.add("1, 4, 5, 7-20, 22-31", F::Text);
    l.add("21", F::DateOrKept);
    l.captions = {{1, QStringLiteral("Numer Identyfikacji Podatkowej płatnika")},
        {4, QStringLiteral("Rok")}, {21, QStringLiteral("Data urodzenia")}};
    l.choices = {{6, TChoiceRule::Equals, QStringLiteral("Rodzaj płatnika"),
        {QStringLiteral("Fizyczny_nie"), QStringLiteral("Fizyczny_tak")},
        {QStringLiteral("1 - płatnik nie będący osobą fizyczną"),
            QStringLiteral("2 - osoba fizyczna")}}};
    l.shapes = PositionList("1-9");
    l.imprintName = QStringLiteral("QRLabel29");
    return l;
}

// Page 2: the amounts up to `lastAmount`, the PIT-R question, then the
// name and the date of filling.
TPageLayout page2(const char* variant, bool datasetsInCreate, int lastAmount, int shapes)
{
    TPageLayout l = sheet(2, variant, datasetsInCreate);
    for (int n = 32; n <= lastAmount; ++n)
        l.positions.append({n, F::Amount});
    // The positions after the amounts shift with their count: with 68 the question is 69, the
    // names 70 and 71 and the date 72; with 70 they are 71, 72, 73 and 74.
    const int pitR = lastAmount + 1;
    l.positions.append({pitR + 1, F::Text});
    l.positions.append({pitR + 2, F::Text});
    l.positions.append({pitR + 3, F::DateOrKept});
    l.captions = {{pitR + 1, QStringLiteral("Imię")}, {pitR + 2, QStringLiteral("Nazwisko")},
        {pitR + 3, QStringLiteral("Data wypełnienia informacji")}};
    // The box names stay the same in both editions although the position number changes; the marks
    // are found by these names, the value by `pitR`.
    l.choices = {{pitR, TChoiceRule::Equals,
        QStringLiteral("Do ninejszej informacji dołączono informację PIT-R "),
        {QStringLiteral("qrlPo95_1"), QStringLiteral("qrlPo95_2")},
        {QStringLiteral("1. tak"), QStringLiteral("2. nie")}, QStringLiteral("1")}};
    // The temporary byte array lives until the end of the full expression, so the pointer stays
    // valid while PositionList reads it; do not store it in a variable first.
    l.shapes = PositionList(QStringLiteral("1-%1").arg(shapes).toLatin1().constData());
    l.imprintName = QStringLiteral("QRLabel49");
    return l;
}

} // namespace

const TfrmQvYdDekPitRepClass TfrmRepPIT8B_2002_1{
    "TfrmRepPIT8B_2002_1", [] { return page1("(9)", true); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT8B_2002_2{
    "TfrmRepPIT8B_2002_2", [] { return page2("(9)", true, 68, 16); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT8B_2003_1{
    "TfrmRepPIT8B_2003_1", [] { return page1("(10)", false); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT8B_2003_2{
    "TfrmRepPIT8B_2003_2", [] { return page2("(10)", false, 70, 13); }};

} // namespace printpages
