/*
 * Describes the PIT-8A and PIT-8AR pages as data: which numbered positions a page shows, in what
 * format, and with which choices, notes and grey shapes. Nothing is drawn here; each page class
 * pairs its name with a lambda, and the page constructor calls that lambda to get its TPageLayout.
 * A base function per form fills what its pages share, then the page functions add their own
 * positions. The PIT-8AR editions come from macro rows, each of which yields four page classes.
 */
#include "printpages/repp8a.h"

#include "printpages/uqvydeklappinter.h"

namespace printpages {

namespace {

using F = TPozFormat;

// ---- PIT-8A 2005 and 2006 ----

TPageLayout pit8a(int page, const char* variant)
{
    TPageLayout l;
    l.symbol = {{QStringLiteral("qrlSymbol"), QStringLiteral("PIT-8A")}};
    l.title = {QStringLiteral("DEKLARACJA O ZRYCZAŁTOWANYM"), QStringLiteral("PODATKU DOCHODOWYM")};
    l.page = page;
    l.pageCount = 2;
    l.variant = QString::fromLatin1(variant);
    // With this key findHeader looks for the header row of the working month and year whose Typ is
    // 2.
    l.key = THeaderKey::MiesiacRokTyp;
    l.typ = 2;
    // The datasets are taken in the page constructor, so the browse kind current at creation
    // decides which ones the page reads.
    l.datasetsInCreate = true;
    return l;
}

TPageLayout pit8a_1(const char* variant)
{
    TPageLayout l = pit8a(1, variant);
    l.notes = {QStringLiteral("Podstawa prawna: Art. 42 ust. 1  ustawy z dnia  26 lipca 1991r. o "
                              "podatku dochodowym od osób fizycznych (Dz. U. z 2000 r.Nr 14, poz. "
                              "176")};
    // Position 7 is left out because the choice below draws it; listed in both places it would get
    // two boxes under one number.
    l.add("1, 4-6, 8-18", F::Text);
    l.choices = {{7, TChoiceRule::Equals, QString(),
        {QStringLiteral("Fizyczny_Nie"), QStringLiteral("Fizyczny_tak")},
        {QStringLiteral("1 - płatnik niebędący osobą fizyczną"),
            QStringLiteral("2 - osoba fizyczna")}}};
    l.shapes = PositionList("1-7");
    l.imprintName = QStringLiteral("QRLabel29");
    return l;
}

// Page 2: the bases in whole złoty, the rates, the taxes (2006 with "zł").
TPageLayout pit8a_2(const char* variant, F taxes)
{
    TPageLayout l = pit8a(2, variant);
    // The three numeric lists interleave, and add() sorts after each call, so the boxes still run
    // 19, 20, 21 and so on. Together with 54 and 55 they cover 19 to 55 with each number once;
    // keep it so when moving a position to another format.
    l.add("20, 22, 24, 26, 29, 32, 35, 38, 41, 43, 45, 47, 50-53", taxes);
    l.add("19, 21, 23, 25, 27, 30, 33, 36, 39, 42, 44, 46, 48", F::Whole);
    l.add("28, 31, 34, 37, 40, 49", F::AmountNoZeros);
    l.add("54, 55", F::Text);
    l.shapes = PositionList("1-8");
    l.imprintName = QStringLiteral("QRLabel13");
    return l;
}

// ---- PIT-8AR ----

TPageLayout pit8ar(int page, const char* variant)
{
    TPageLayout l;
    l.symbol = {{QStringLiteral("qrlSymbol"), QStringLiteral("PIT-8AR")}};
    l.title = {QStringLiteral("DEKLARACJA ROCZNA O ZRYCZAŁTOWANYM PODATKU DOCHODOWYM")};
    l.page = page;
    l.pageCount = 4;
    l.variant = QString::fromLatin1(variant);
    // Without a key findHeader does not search: the page prints the header row on which the
    // program stands.
    l.key = THeaderKey::None;
    l.typ = 2;
    l.datasetsInCreate = true;
    l.imprintName = QStringLiteral("QRLabel33");
    l.shapes = PositionList("1-10");
    return l;
}

const QString Basis = QStringLiteral(
    "Art.42 ust.1a ustawy z dnia 26 lipca 1991 r. o podatku dochodowym od osób fizycznych (");

// Page 1; `byYear` puts the act's journal of the working year into the
// legal basis when the page is created.
TPageLayout pit8ar_1(const char* variant, const char* texts, bool byYear)
{
    TPageLayout l = pit8ar(1, variant);
    l.add(texts, F::Text);
    // Under Equals a stored "1" marks the first box and any other value, a missing one included,
    // marks the second.
    l.choices
        = {{6, TChoiceRule::Equals, QString(),
               {QStringLiteral("qrlPoz_6_1"), QStringLiteral("qrlPoz_6_2")},
               {QStringLiteral("1. złożenie deklaracji"), QStringLiteral("2. korekta deklaracji")},
               QStringLiteral("1")},
            {7, TChoiceRule::Equals, QString(),
                {QStringLiteral("qrlPoz_7_1"), QStringLiteral("qrlPoz_7_2")},
                {QStringLiteral("1 - płatnik niebędący osobą fizyczną"),
                    QStringLiteral("2 - osoba fizyczna")},
                QStringLiteral("1")}};
    l.notes = {Basis
        + (byYear ? QStringLiteral("%PODSTAWA%") : QStringLiteral("Dz. U. z 2012r. poz. 361,"))};
    // Naming the note lets onCreate find it; otherwise draw() would call it "qrlUwaga_1".
    l.noteNames = {QStringLiteral("qrlPodstawa")};
    if (byYear)
        l.onCreate = [](TfrmQvYdDekPitRepParent& page) {
            // onCreate runs last in the page constructor, when draw() has already made the label,
            // so the result is used without a null check. The year is read once: a page created
            // while working in 2010 keeps the journal of 2000 even if the working year changes
            // later.
            page.FindLabel(QStringLiteral("qrlPodstawa"))
                ->text.replace(QStringLiteral("%PODSTAWA%"),
                    uQvYdDeklAppInter.GetA_Rok() < 2011
                        ? QStringLiteral("Dz.U. z 2000 r. Nr 14, poz. 176,")
                        : QStringLiteral("Dz.U. z 2010 r. Nr 51, poz.307,"));
        };
    return l;
}

// A page of the monthly table: its fields as text, those of `amounts` with
// two decimals.
TPageLayout pit8arRange(int page, const char* variant, int first, int last, const char* amounts)
{
    // Positions are appended in rising order, so no sort is needed. With 43, 114 and "79-102" the
    // fields 43-78 are text, 79-102 amounts and 103-114 text again; an empty list makes the whole
    // range text.
    TPageLayout l = pit8ar(page, variant);
    const QList<int> formatted = PositionList(amounts);
    for (int n = first; n <= last; ++n)
        l.positions.append({n, formatted.contains(n) ? F::Amount : F::Text});
    return l;
}

} // namespace

// A namespace-scope const is local to its source file unless declared extern first, so the
// header's declarations are what let the selector refer to these objects.
const TfrmQvYdDekPitRepClass TfrmRepPIT8a_2005_1{
    "TfrmRepPIT8a_2005_1", [] { return pit8a_1("(12)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT8A_2005_2{
    "TfrmRepPIT8A_2005_2", [] { return pit8a_2("(12)", F::Amount); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT8a_2006_1{
    "TfrmRepPIT8a_2006_1", [] { return pit8a_1("(13)"); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT8A_2006_2{
    "TfrmRepPIT8A_2006_2", [] { return pit8a_2("(13)", F::AmountZl); }};

// E is pasted into the object names and also turned into the class name strings. Pages 2 and 3
// hold 72 fields each (first + 71), which fills 18 rows of four boxes; page 4 runs from r4 to
// `last`. The arguments must be constants, since the lambdas capture nothing.
#define PIT8AR_PAGES(E, variant, byYear, p1, r2, r3, r4, last, a2, a3, a4)                         \
    const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_##E##_1{                                            \
        "TfrmRepPIT8AR_" #E "_1", [] { return pit8ar_1(variant, p1, byYear); }};                   \
    const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_##E##_2{                                            \
        "TfrmRepPIT8AR_" #E "_2", [] { return pit8arRange(2, variant, r2, r2 + 71, a2); }};        \
    const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_##E##_3{                                            \
        "TfrmRepPIT8AR_" #E "_3", [] { return pit8arRange(3, variant, r3, r3 + 71, a3); }};        \
    const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_##E##_4{                                            \
        "TfrmRepPIT8AR_" #E "_4", [] { return pit8arRange(4, variant, r4, last, a4); }};

// The ranges of a row must join up: here page 1 ends at 42, page 2 takes 43-114, page 3 115-186
// and page 4 187-212. From the "(3)" variant on, page 1 ends at 44, so each later page starts two
// numbers higher.
PIT8AR_PAGES(V1, "(1)", true, "1, 4, 5, 8-42", 43, 115, 187, 212, "", "", "")
PIT8AR_PAGES(2011, "(1)", true, "1, 4, 5, 8-42", 43, 115, 187, 212, "", "", "")
PIT8AR_PAGES(2012, "(2)", true, "1, 4, 5, 8-42", 43, 115, 187, 212, "79-102", "175-186", "199-210")
PIT8AR_PAGES(2013, "(3)", false, "1, 4, 5, 8-44", 45, 117, 189, 202, "69-92", "165-188", "189-200")
PIT8AR_PAGES(2014, "(4)", false, "1, 4, 5, 8-44", 45, 117, 189, 202, "69-92", "165-188", "189-200")
PIT8AR_PAGES(2015, "(5)", false, "1, 4, 5, 8-44", 45, 117, 189, 214, "69-92", "165-188", "189-212")
#undef PIT8AR_PAGES

} // namespace printpages
