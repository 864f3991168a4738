#include "printpages/repp40.h"

namespace printpages {

namespace {

using F = TPozFormat;

const char* const Imprints[] = {"QRLabel33", "QRLabel72", "QRLabel2"};

// A sheet of an edition; the datasets are taken when the page is created.
// Page 1 heads the form with the legal basis where the edition's text is
// known.
TPageLayout sheet(int page, const char* variant, const char* shapes, bool legalBasis)
{
    TPageLayout l;
    l.symbol = {{QStringLiteral("qrlSymbol"), QStringLiteral("PIT-40")}};
    l.title = {QStringLiteral("ROCZNE OBLICZENIE PODATKU OD DOCHODU"),
        QStringLiteral("UZYSKANEGO PRZEZ PODATNIKA"), QStringLiteral("W ROKU PODATKOWYM")};
    if (page == 1 && legalBasis)
        l.notes = {QStringLiteral("Podstawa prawna: Art. 37 ust.1 ustawy z dnia 26 lipca 1991r.o "
                                  "podatku dochodowym od osób fizycznych (Dz. U. z 2000 r.Nr 14, "
                                  "poz 176 z późn. zm),")};
    l.page = page;
    l.pageCount = 3;
    l.variant = QString::fromLatin1(variant);
    l.key = THeaderKey::RokPracownikTyp;
    l.typ = 5;
    l.datasetsInCreate = true;
    l.shapes = PositionList(shapes);
    l.imprintName = QString::fromLatin1(Imprints[page - 1]);
    return l;
}

TChoice twoBoxes(int position, const QString& title, const QString& first, const QString& second)
{
    return {position, TChoiceRule::Equals, title,
        {QStringLiteral("qrlPoz_%1_1").arg(position), QStringLiteral("qrlPoz_%1_2").arg(position)},
        {first, second}, QStringLiteral("1")};
}

TChoice payerOld()
{
    return {6, TChoiceRule::Equals, QStringLiteral("Rodzaj płatnika"),
        {QStringLiteral("Fizyczny_Nie"), QStringLiteral("Fizyczny_tak")},
        {QStringLiteral("1 - płatnik niebędący osobą fizyczną"),
            QStringLiteral("2 - osoba fizyczna")},
        QStringLiteral("T")};
}

TChoice purpose()
{
    return twoBoxes(6, QStringLiteral("Cel złożenia formularza"),
        QStringLiteral("1. złożenie formularza"), QStringLiteral("2. korekta formularza"));
}

TChoice payer()
{
    return twoBoxes(7, QStringLiteral("Rodzaj płatnika"),
        QStringLiteral("1 - płatnik niebędący osobą fizyczną"),
        QStringLiteral("2 - osoba fizyczna"));
}

TChoice single(int position, const QString& title)
{
    return {position, TChoiceRule::Single, title, {QStringLiteral("qrlPoz_%1").arg(position)},
        {QString()}, QStringLiteral("1")};
}

TChoice nip3(int position)
{
    return single(position, QStringLiteral("zgłoszenie NIP-3"));
}

TChoice pitR(int position)
{
    return single(position, QStringLiteral("PIT - R"));
}

// The costs of earning the payer took into account; the 2003 to 2005
// editions mark box 1 for any value that names no other box.
TChoice costs(int position, bool firstByDefault)
{
    TChoice c{position,
        firstByDefault ? TChoiceRule::NumberedFirstByDefault : TChoiceRule::Numbered,
        QStringLiteral("zaznaczyć właściwy kwadrat"), {}, {}};
    for (int b = 1; b <= 5; ++b) {
        c.boxNames << QStringLiteral("qrlPoz_%1_%2").arg(position).arg(b);
        c.boxCaptions << QStringLiteral("%1.").arg(b);
    }
    return c;
}

// ---- 2003 to 2005 ----

TPageLayout p2003_1(const char* variant, bool pit8s)
{
    TPageLayout l = sheet(1, variant, "1-12", true);
    l.add("1, 4, 5, 7-20, 22-31", F::Text);
    l.add("21", F::DateOrEmpty);
    l.choices = {payerOld(), nip3(32), pitR(33)};
    if (pit8s)
        l.choices.append(single(34, QStringLiteral("PIT-8S")));
    return l;
}

TPageLayout p2003_2()
{
    TPageLayout l = sheet(2, "(11)", "1-13", true);
    l.add("36-76", F::Amount);
    l.choices = {costs(35, true)};
    return l;
}

TPageLayout p2003_3()
{
    TPageLayout l = sheet(3, "(11)", "1-11", true);
    l.add("77, 85, 86", F::Text);
    l.add("84, 87, 88", F::DateOrEmpty);
    l.add("78-83", F::Amount);
    return l;
}

TPageLayout p2004_2(const char* variant)
{
    TPageLayout l = sheet(2, variant, "1-12", true);
    l.add("35-74", F::Amount);
    l.choices = {costs(34, true)};
    return l;
}

TPageLayout p2004_3()
{
    TPageLayout l = sheet(3, "(12)", "1-11", true);
    l.add("81, 82", F::Text);
    l.add("75-80", F::Amount);
    return l;
}

TPageLayout p2005_3()
{
    TPageLayout l = sheet(3, "(13)", "0-5", true);
    l.add("77, 78", F::Text);
    l.add("75, 76", F::Amount);
    return l;
}

// ---- 2006 to 2008 ----

TPageLayout p2006_1()
{
    TPageLayout l = sheet(1, "(14)", "1-14", true);
    l.add("1, 4, 5, 8-21, 23-32", F::Text);
    l.add("22", F::DateOrEmpty);
    l.choices = {purpose(), payer(), nip3(33), pitR(34)};
    return l;
}

TPageLayout p2006_2()
{
    TPageLayout l = sheet(2, "(14)", "1-10", true);
    l.add("36-74", F::Amount);
    l.choices = {costs(35, false)};
    return l;
}

TPageLayout p2006_3()
{
    TPageLayout l = sheet(3, "(14)", "1-9", true);
    l.add("77, 82, 83", F::Text);
    l.add("75, 76, 78-81", F::Amount);
    return l;
}

TPageLayout p2007_1(const char* variant)
{
    TPageLayout l = sheet(1, variant, "1-14", true);
    l.add("1, 4, 5, 8-21, 23-33", F::Text);
    l.add("22", F::DateOrEmpty);
    l.choices = {purpose(), payer(), nip3(34), pitR(35)};
    return l;
}

TPageLayout p2007_2()
{
    TPageLayout l = sheet(2, "(15)", "1-10", true);
    l.add("37-75", F::Amount);
    l.choices = {costs(36, false)};
    return l;
}

TPageLayout p2007_3()
{
    TPageLayout l = sheet(3, "(15)", "1-9", true);
    l.add("79, 84, 85", F::Text);
    l.add("76-78, 80-83", F::Amount);
    return l;
}

TPageLayout p2008_2()
{
    TPageLayout l = sheet(2, "(16)", "1-10", true);
    l.add("37-39, 41-44, 46, 47, 49, 50, 52-54, 56-58, 60-62, 64-66, 68-72, 74-76", F::Amount);
    l.add("40, 45, 48, 51, 55, 59, 63, 67, 73", F::AmountNoZeros);
    l.choices = {costs(36, false)};
    return l;
}

TPageLayout p2008_3()
{
    TPageLayout l = sheet(3, "(16)", "1-9", true);
    l.add("80, 85, 86", F::Text);
    l.add("77-79, 81", F::Amount);
    l.add("82-84", F::AmountNoZeros);
    return l;
}

// ---- 2011 and later ----

TPageLayout p2011_1()
{
    TPageLayout l = sheet(1, "(17)", "1-14", false);
    l.add("1, 4, 5, 8-19, 21-32", F::Text);
    l.add("20", F::DateOrEmpty);
    l.choices = {purpose(), payer(), pitR(33)};
    return l;
}

TPageLayout p2011_2()
{
    TPageLayout l = sheet(2, "(17)", "1-10", false);
    l.add("35-37, 39-42, 44, 45, 47, 48, 50-52, 54-56, 58-60, 62-64, 66-70, 72-74", F::Amount);
    l.add("38, 43, 46, 49, 53, 57, 61, 65, 71", F::AmountNoZeros);
    l.choices = {costs(34, false)};
    return l;
}

TPageLayout p2011_3()
{
    TPageLayout l = sheet(3, "(17)", "1-9", false);
    l.add("78, 83, 84", F::Text);
    l.add("75-77, 79", F::Amount);
    l.add("80-82", F::AmountNoZeros);
    return l;
}

TPageLayout p2013_1(const char* variant)
{
    TPageLayout l = sheet(1, variant, "0-13", false);
    l.add("1, 4, 5, 8, 9, 11-22", F::Text);
    l.add("10", F::DateOrEmpty);
    l.choices = {purpose(), payer(), pitR(23), costs(24, false)};
    return l;
}

TPageLayout p2013_2(const char* variant)
{
    TPageLayout l = sheet(2, variant, "1-9", false);
    l.add("60", F::Text);
    l.add("25-27, 29-32, 34, 35, 37, 38, 40-42, 44, 45, 47-51, 53-55, 57-59, 61, 63-65", F::Amount);
    l.add("28, 33, 36, 39, 43, 46, 52, 56, 62", F::AmountNoZeros);
    return l;
}

TPageLayout p2013_3(const char* variant)
{
    TPageLayout l = sheet(3, variant, "1-10", false);
    l.add("69, 74, 75", F::Text);
    l.add("66-68, 70", F::Amount);
    l.add("71-73", F::AmountNoZeros);
    return l;
}

TPageLayout p2015_1()
{
    TPageLayout l = sheet(1, "(21)", "0-7, 10-13", false);
    l.add("1, 4, 5, 8, 10-15, 17-26", F::Text);
    l.add("16", F::DateOrEmpty);
    l.choices = {purpose(), payer(),
        twoBoxes(9, QStringLiteral("Rodzaj obowiązku podatkowego podatnika"),
            QStringLiteral("1 - nieograniczony obowiązek podatkowy (rezydent)"),
            QStringLiteral("2 - ograniczony obowiązek podatkowy (nierezydent)")),
        pitR(27), costs(28, false)};
    return l;
}

TPageLayout p2015_2()
{
    TPageLayout l = sheet(2, "(21)", "1-9", false);
    l.add("64", F::Text);
    l.add("29-31, 33-36, 38, 39, 41, 42, 44-46, 48, 49, 51-55, 57-59, 61-63, 65, 67-69", F::Amount);
    l.add("32, 37, 40, 43, 47, 50, 56, 60, 66", F::AmountNoZeros);
    return l;
}

TPageLayout p2015_3()
{
    TPageLayout l = sheet(3, "(21)", "1-10", false);
    l.add("73, 78, 79", F::Text);
    l.add("70-72, 74", F::Amount);
    l.add("75-77", F::AmountNoZeros);
    return l;
}

} // namespace

const TfrmQvYdDekPitRepClass TfrmRepPIT40_2003_1{
    "TfrmRepPIT40_2003_1", [] { return p2003_1("(11)", true); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2003_2{"TfrmRepPIT40_2003_2", p2003_2};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2003_3{"TfrmRepPIT40_2003_3", p2003_3};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2004_1{
    "TfrmRepPIT40_2004_1", [] { return p2003_1("(12)", false); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2004_2{
    "TfrmRepPIT40_2004_2", [] { return p2004_2("(12)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2004_3{"TfrmRepPIT40_2004_3", p2004_3};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2005_1{
    "TfrmRepPIT40_2005_1", [] { return p2003_1("(13)", false); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2005_2{
    "TfrmRepPIT40_2005_2", [] { return p2004_2("(13)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2005_3{"TfrmRepPIT40_2005_3", p2005_3};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2006_1{"TfrmRepPIT40_2006_1", p2006_1};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2006_2{"TfrmRepPIT40_2006_2", p2006_2};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2006_3{"TfrmRepPIT40_2006_3", p2006_3};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2007_1{
    "TfrmRepPIT40_2007_1", [] { return p2007_1("(15)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2007_2{"TfrmRepPIT40_2007_2", p2007_2};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2007_3{"TfrmRepPIT40_2007_3", p2007_3};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2008_1{
    "TfrmRepPIT40_2008_1", [] { return p2007_1("(16)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2008_2{"TfrmRepPIT40_2008_2", p2008_2};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2008_3{"TfrmRepPIT40_2008_3", p2008_3};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2011_1{"TfrmRepPIT40_2011_1", p2011_1};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2011_2{"TfrmRepPIT40_2011_2", p2011_2};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2011_3{"TfrmRepPIT40_2011_3", p2011_3};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2013_1{
    "TfrmRepPIT40_2013_1", [] { return p2013_1("(19)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2013_2{
    "TfrmRepPIT40_2013_2", [] { return p2013_2("(19)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2013_3{
    "TfrmRepPIT40_2013_3", [] { return p2013_3("(19)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2014_1{
    "TfrmRepPIT40_2014_1", [] { return p2013_1("(20)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2014_2{
    "TfrmRepPIT40_2014_2", [] { return p2013_2("(20)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2014_3{
    "TfrmRepPIT40_2014_3", [] { return p2013_3("(20)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2015_1{"TfrmRepPIT40_2015_1", p2015_1};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2015_2{"TfrmRepPIT40_2015_2", p2015_2};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2015_3{"TfrmRepPIT40_2015_3", p2015_3};

} // namespace printpages
