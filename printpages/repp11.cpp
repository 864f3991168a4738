#include "printpages/repp11.h"

#include "printpages/uqvydeklappinter.h"

namespace printpages {

namespace {

using F = TPozFormat;

TPageLayout sheet(int page, int pageCount, const char* variant)
{
    TPageLayout l;
    l.symbol = {{QStringLiteral("qrlSymbol"), QStringLiteral("PIT-11")}};
    l.title
        = {QStringLiteral("INFORMACJA O DOCHODACH"), QStringLiteral("ORAZ O POBRANYCH ZALICZKACH")};
    l.page = page;
    l.pageCount = pageCount;
    l.variant = QString::fromLatin1(variant);
    l.key = THeaderKey::RokPracownikTyp;
    l.typ = 4;
    return l;
}

TChoice purpose(int position)
{
    return {position, TChoiceRule::Equals, QString(),
        {QStringLiteral("Cel_Zlozenia_TAK"), QStringLiteral("Cel_Zlozenia_NIE")},
        {QStringLiteral("1. złożenie informacji"), QStringLiteral("2. korekta informacji")}};
}

TChoice payer(int position)
{
    return {position, TChoiceRule::Equals, QString(),
        {QStringLiteral("Fizyczny_Nie"), QStringLiteral("Fizyczny_tak")},
        {QStringLiteral("1. płatnik niebędący osobą fizyczną"),
            QStringLiteral("2. osoba fizyczna")}};
}

TChoice residence(int position)
{
    return {position, TChoiceRule::Equals, QString(),
        {QStringLiteral("Rezydent_Tak"), QStringLiteral("Rezydent_Nie")},
        {QStringLiteral("1. nieograniczony obowiązek podatkowy (rezydent)"),
            QStringLiteral("2. ograniczony obowiązek podatkowy (nierezydent)")}};
}

TChoice costs(int position)
{
    TChoice c{position, TChoiceRule::ZeroToThree, QString(), {}, {}};
    for (int b = 1; b <= 4; ++b) {
        c.boxNames << QStringLiteral("qrl%1_poz%2").arg(position).arg(b);
        c.boxCaptions << QStringLiteral("%1.").arg(b);
    }
    return c;
}

TChoice pitR(int position)
{
    return {position, TChoiceRule::Equals,
        QStringLiteral("Do ninejszej informacji dołączono informację PIT-R "),
        {QStringLiteral("qrlPIT_RTak"), QStringLiteral("qrlPIT_RNie")},
        {QStringLiteral("1. tak"), QStringLiteral("2. nie")}, QStringLiteral("1")};
}

// ---- 2006 (PIT-11/8B) ----

TPageLayout p2006_1()
{
    TPageLayout l = sheet(1, 2, "(14)");
    l.symbol = {{QStringLiteral("qrlPIT"), QStringLiteral("PIT-")},
        {QStringLiteral("qrl_PIT11"), QStringLiteral("11")},
        {QStringLiteral("qrl_Ukosnik"), QStringLiteral(" / "), true, true},
        {QStringLiteral("qrl_PIT8B"), QStringLiteral("8B")}};
    l.notes = {QStringLiteral("*) Niepotrzebne skreślić")};
    l.add("1, 6, 8-21, 23-32", F::Text);
    l.add("4, 5, 22", F::DateOrEmpty);
    l.choices = {payer(7), costs(33)};
    l.shapes = PositionList("1-12");
    // The title strikes out the name of the declaration not printed.
    l.afterValues = [](TfrmQvYdDekPitRepParent& page) {
        report::Label* pit11 = page.FindLabel(QStringLiteral("qrl_PIT11"));
        report::Label* pit8b = page.FindLabel(QStringLiteral("qrl_PIT8B"));
        const TBrowseKind kind = uQvYdDeklAppInter.GetBrowseKind();
        if (kind != bkPity_8b_Browse && kind != bkPity_11_Browse) {
            pit11->font.strikeOut = pit8b->font.strikeOut = false;
            return;
        }
        pit11->font.bold = pit8b->font.bold = true;
        pit11->font.strikeOut = kind == bkPity_8b_Browse;
        pit8b->font.strikeOut = kind == bkPity_11_Browse;
    };
    return l;
}

TPageLayout p2006_2()
{
    TPageLayout l = sheet(2, 2, "(14)");
    l.add("80, 81", F::Text);
    l.add("34-36, 38-41, 43, 44, 46, 47, 49, 50, 52-54, 56-58, 60-62, 64-66, 68-70, 72, 73, 75-78",
        F::Amount);
    l.add("37, 42, 45, 48, 51, 55, 59, 63, 67, 71, 74", F::AmountNoZeros);
    l.choices = {pitR(79)};
    l.shapes = PositionList("1-12");
    return l;
}

// ---- 2007 to 2009 ----

TPageLayout p2007_1(const char* variant)
{
    TPageLayout l = sheet(1, 2, variant);
    l.add("1, 6, 9-22, 24-34", F::Text);
    l.add("4, 5, 23", F::DateOrEmpty);
    l.choices = {purpose(7), payer(8), costs(35)};
    l.shapes = PositionList("1-12");
    return l;
}

TPageLayout p2007_2(const char* variant)
{
    TPageLayout l = sheet(2, 2, variant);
    l.add("86, 87", F::Text);
    l.add("36-38, 40-43, 45, 46, 48, 49, 51, 52, 54-56, 58-60, 62-64, 66-68, 70-72, 74-76, 78, "
          "79, 81-84",
        F::Amount);
    l.add("39, 44, 47, 50, 53, 57, 61, 65, 69, 73, 77, 80", F::AmountNoZeros);
    l.choices = {pitR(85)};
    l.shapes = PositionList("1-12");
    return l;
}

TPageLayout p2009_2()
{
    TPageLayout l = sheet(2, 2, "(17)");
    l.add("83, 84", F::Text);
    l.add(
        "36-39, 41-44, 46-48, 50, 51, 53, 54, 56-58, 60-62, 64-66, 68-70, 72-74, 78-81", F::Amount);
    l.add("40, 45, 49, 52, 55, 59, 63, 67, 71, 75-77", F::AmountNoZeros);
    l.choices = {pitR(82)};
    l.shapes = PositionList("1-14");
    return l;
}

// ---- 2011 to 2012 ----

TPageLayout p2011_1(const char* variant)
{
    TPageLayout l = sheet(1, 2, variant);
    l.add("1, 4, 5, 8-33", F::Text);
    l.choices = {purpose(6), payer(7), costs(34)};
    l.shapes = PositionList("1-12");
    return l;
}

TPageLayout p2011_2(const char* variant)
{
    TPageLayout l = sheet(2, 2, variant);
    l.add("82, 83", F::Text);
    l.add(
        "35-38, 40-43, 45-47, 49, 50, 52, 53, 55-57, 59-61, 63-65, 67-69, 71-73, 77-80", F::Amount);
    l.add("39, 44, 48, 51, 54, 58, 62, 66, 70, 74-76", F::AmountNoZeros);
    l.choices = {pitR(81)};
    l.shapes = PositionList("1-14");
    return l;
}

// ---- 2013 and 2014 ----

TPageLayout p2013_1(const char* variant)
{
    TPageLayout l = sheet(1, 2, variant);
    l.add("1, 4, 5, 8-23", F::Text);
    l.add("25-28, 30-33", F::Amount);
    l.add("29, 34", F::AmountNoZeros);
    l.choices = {purpose(6), payer(7), costs(24)};
    l.shapes = PositionList("1-5, 7, 9-13");
    return l;
}

TPageLayout p2013_2(const char* variant)
{
    TPageLayout l = sheet(2, 2, variant);
    l.add("73, 74", F::Text);
    l.add("35-37, 39, 40, 42, 43, 45-47, 49-51, 53, 54, 56-60, 62-64, 68-71", F::Amount);
    l.add("38, 41, 44, 48, 52, 55, 61, 65-67", F::AmountNoZeros);
    l.choices = {pitR(72)};
    l.shapes = PositionList("2, 4-12, 14");
    return l;
}

// ---- 2015 ----

TPageLayout p2015_1()
{
    TPageLayout l = sheet(1, 3, "(22)");
    l.add("1, 4, 5, 8, 9, 11-27", F::Text);
    l.choices = {purpose(6), payer(7), residence(10), costs(28)};
    l.shapes = PositionList("1-5, 7, 9-12");
    return l;
}

TPageLayout p2015_2()
{
    TPageLayout l = sheet(2, 3, "(22)");
    l.add("77, 78", F::Text);
    l.add("29-37, 39-41, 43, 44, 46, 47, 49-51, 53-55, 57, 58, 60-64, 66-68, 72-75", F::Amount);
    l.add("38, 42, 45, 48, 52, 56, 59, 65, 69-71", F::AmountNoZeros);
    l.choices = {pitR(76)};
    l.shapes = PositionList("2, 4-12, 14");
    return l;
}

TPageLayout p2015_3()
{
    TPageLayout l = sheet(3, 3, "(22)");
    l.hasData = false;
    l.key = THeaderKey::None;
    return l;
}

} // namespace

const TfrmQvYdDekPitRepClass TfrmRepPIT11_2006_1{"TfrmRepPIT11_2006_1", p2006_1};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2006_2{"TfrmRepPIT11_2006_2", p2006_2};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2007_1{
    "TfrmRepPIT11_2007_1", [] { return p2007_1("(15)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2007_2{
    "TfrmRepPIT11_2007_2", [] { return p2007_2("(15)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2008_1{
    "TfrmRepPIT11_2008_1", [] { return p2007_1("(16)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2008_2{
    "TfrmRepPIT11_2008_2", [] { return p2007_2("(16)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2009_1{
    "TfrmRepPIT11_2009_1", [] { return p2007_1("(17)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2009_2{"TfrmRepPIT11_2009_2", p2009_2};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2011_1{
    "TfrmRepPIT11_2011_1", [] { return p2011_1("(18)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2011_2{
    "TfrmRepPIT11_2011_2", [] { return p2011_2("(18)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2011_2012_1{
    "TfrmRepPIT11_2011_2012_1", [] { return p2011_1("(19)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2011_2012_2{
    "TfrmRepPIT11_2011_2012_2", [] { return p2011_2("(19)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2013_1{
    "TfrmRepPIT11_2013_1", [] { return p2013_1("(20)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2013_2{
    "TfrmRepPIT11_2013_2", [] { return p2013_2("(20)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2014_1{
    "TfrmRepPIT11_2014_1", [] { return p2013_1("(21)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2014_2{
    "TfrmRepPIT11_2014_2", [] { return p2013_2("(21)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2015_1{"TfrmRepPIT11_2015_1", p2015_1};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2015_2{"TfrmRepPIT11_2015_2", p2015_2};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2015_3{"TfrmRepPIT11_2015_3", p2015_3};

} // namespace printpages
