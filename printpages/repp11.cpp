/*
 * Describes the printed sheets of the PIT-11 form, edition by edition, as data from which page
 * layouts are built. Each SheetBoxes constant lists the numbered boxes of one sheet, an Edition
 * puts such sheets in page order, and each report class at the end pairs a name with a function
 * that calls sheet for one edition and page. sheet fills in the common heading and then lets the
 * SheetBoxes add its part. Constants are defined in that order, so whatever a report class refers
 * to is initialised before it.
 */
#include "printpages/repp11.h"

#include "printpages/uqvydeklappinter.h"

namespace printpages {

namespace {

// An edition of the form: its variant and its sheets.
struct Edition {
    const char* variant;
    // In page order, with page 1 at index 0. Pointers let editions share a sheet, so a change to a
    // shared one shows in every edition that lists it.
    QList<const SheetBoxes*> sheets;
};

// Builds a new layout on each call. page counts from 1 and must not exceed the number of sheets:
// page 3 is valid for Edition2015, whose pageCount is 3, but not for the two-sheet editions.
TPageLayout sheet(const Edition& edition, int page)
{
    TPageLayout l;
    l.symbol = {{QStringLiteral("qrlSymbol"), QStringLiteral("PIT-11")}};
    l.title
        = {QStringLiteral("INFORMACJA O DOCHODACH"), QStringLiteral("ORAZ O POBRANYCH ZALICZKACH")};
    l.page = page;
    l.pageCount = int(edition.sheets.size());
    l.variant = QString::fromLatin1(edition.variant);
    l.key = THeaderKey::RokPracownikTyp;
    l.typ = 4;
    // Comes last because a sheet's finish function replaces values set above, such as symbol in
    // joint8B and key on the closing sheet of 2015.
    edition.sheets[page - 1]->addTo(l);
    return l;
}

// The position is a parameter because the same question has a different box number in different
// editions: 7 in 2007, 6 from 2011 on. Box names and captions are parallel lists and must keep the
// same order.
TChoice purpose(int position)
{
    return {position, TChoiceRule::Equals, QString(),
        {QStringLiteral("Cel_Zlozenia_TAK"), QStringLiteral("Cel_Zlozenia_NIE")},
        {QStringLiteral("1. złożenie informacji"), QStringLiteral("2. korekta informacji")}};
}

// The order follows the printed numbering, so here the box named Nie comes first, unlike in
// purpose and residence.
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

// Builds four boxes whose names contain the position: costs(33) gives qrl33_poz1 to qrl33_poz4,
// captioned "1." to "4.". The choice uses ZeroToThree where the others use Equals.
TChoice costs(int position)
{
    TChoice c{position, TChoiceRule::ZeroToThree, QString(), {}, {}};
    for (int b = 1; b <= 4; ++b) {
        c.boxNames << QStringLiteral("qrl%1_poz%2").arg(position).arg(b);
        c.boxCaptions << QStringLiteral("%1.").arg(b);
    }
    return c;
}

// Unlike the other choices, this one has a lead-in text and a further value after the captions.
TChoice pitR(int position)
{
    return {position, TChoiceRule::Equals,
        QStringLiteral("Do ninejszej informacji dołączono informację PIT-R "),
        {QStringLiteral("qrlPIT_RTak"), QStringLiteral("qrlPIT_RNie")},
        {QStringLiteral("1. tak"), QStringLiteral("2. nie")}, QStringLiteral("1")};
}

// ---- 2006 (PIT-11/8B) ----

// The joint form: its title strikes out the name of the declaration not
// printed.
void joint8B(TPageLayout& l)
{
    // The symbol is split into separately named parts so that 11 and 8B can each be struck out
    // alone. The callback below looks two of them up by these names, so a renamed part must be
    // renamed there too.
    l.symbol = {{QStringLiteral("qrlPIT"), QStringLiteral("PIT-")},
        {QStringLiteral("qrl_PIT11"), QStringLiteral("11")},
        {QStringLiteral("qrl_Ukosnik"), QStringLiteral(" / "), true, true},
        {QStringLiteral("qrl_PIT8B"), QStringLiteral("8B")}};
    l.notes = {QStringLiteral("*) Niepotrzebne skreślić")};
    l.afterValues = [](TfrmQvYdDekPitRepParent& page) {
        report::Label* pit11 = page.FindLabel(QStringLiteral("qrl_PIT11"));
        report::Label* pit8b = page.FindLabel(QStringLiteral("qrl_PIT8B"));
        // Read when the callback runs, not when the layout is built, so the striking follows the
        // browse kind of that moment.
        const TBrowseKind kind = uQvYdDeklAppInter.GetBrowseKind();
        // For any other kind neither name is struck out, and the bold setting is left as it was.
        if (kind != bkPity_8b_Browse && kind != bkPity_11_Browse) {
            pit11->font.strikeOut = pit8b->font.strikeOut = false;
            return;
        }
        pit11->font.bold = pit8b->font.bold = true;
        // Both flags are assigned each time, which also clears an earlier strike. With
        // bkPity_8b_Browse, 11 is struck out and 8B stays plain; with bkPity_11_Browse it is the
        // reverse.
        pit11->font.strikeOut = kind == bkPity_8b_Browse;
        pit8b->font.strikeOut = kind == bkPity_11_Browse;
    };
}

// Apart from shapes, which have a numbering of their own, each box number belongs to exactly one
// list or choice. Here 4 and 5 are dates, 6 a text, 7 the payer, 8-21 texts, 22 a date, 23-32
// texts and 33 the costs; 2 and 3 are not listed.
const SheetBoxes Sheet2006_1{.shapes = "1-12",
    .texts = "1, 6, 8-21, 23-32",
    .dates = "4, 5, 22",
    .choices = {payer(7), costs(33)},
    .finish = joint8B};
// Numbering runs on from the first sheet: 34 follows costs(33), and the lists cover 34 to 81
// without a gap. A number in noZeros is left out of amounts, as 37 is between 34-36 and 38-41.
const SheetBoxes Sheet2006_2{.shapes = "1-12",
    .texts = "80, 81",
    .amounts = "34-36, 38-41, 43, 44, 46, 47, 49, 50, 52-54, 56-58, 60-62, 64-66, 68-70, 72, 73, "
               "75-78",
    .noZeros = "37, 42, 45, 48, 51, 55, 59, 63, 67, 71, 74",
    .choices = {pitR(79)}};

// ---- 2007 to 2009 ----

const SheetBoxes Sheet2007_1{.shapes = "1-12",
    .texts = "1, 6, 9-22, 24-34",
    .dates = "4, 5, 23",
    .choices = {purpose(7), payer(8), costs(35)}};
// Starts at 36 because the purpose box and one more text on the first sheet moved the costs from
// 33 to 35.
const SheetBoxes Sheet2007_2{.shapes = "1-12",
    .texts = "86, 87",
    .amounts = "36-38, 40-43, 45, 46, 48, 49, 51, 52, 54-56, 58-60, 62-64, 66-68, 70-72, 74-76, "
               "78, 79, 81-84",
    .noZeros = "39, 44, 47, 50, 53, 57, 61, 65, 69, 73, 77, 80",
    .choices = {pitR(85)}};
// Follows Sheet2007_1, which Edition2009 keeps as its first page, so it starts at 36 as well but
// ends at 84 instead of 87.
const SheetBoxes Sheet2009_2{.shapes = "1-14",
    .texts = "83, 84",
    .amounts = "36-39, 41-44, 46-48, 50, 51, 53, 54, 56-58, 60-62, 64-66, 68-70, 72-74, 78-81",
    .noZeros = "40, 45, 49, 52, 55, 59, 63, 67, 71, 75-77",
    .choices = {pitR(82)}};

// ---- 2011 to 2012 ----

const SheetBoxes Sheet2011_1{
    .shapes = "1-12", .texts = "1, 4, 5, 8-33", .choices = {purpose(6), payer(7), costs(34)}};
// The same split as Sheet2009_2 with each box number one lower, since the costs on the sheet
// before are now 34 instead of 35.
const SheetBoxes Sheet2011_2{.shapes = "1-14",
    .texts = "82, 83",
    .amounts = "35-38, 40-43, 45-47, 49, 50, 52, 53, 55-57, 59-61, 63-65, 67-69, 71-73, 77-80",
    .noZeros = "39, 44, 48, 51, 54, 58, 62, 66, 70, 74-76",
    .choices = {pitR(81)}};

// ---- 2013 and 2014 ----

const SheetBoxes Sheet2013_1{.shapes = "1-5, 7, 9-13",
    .texts = "1, 4, 5, 8-23",
    .amounts = "25-28, 30-33",
    .noZeros = "29, 34",
    .choices = {purpose(6), payer(7), costs(24)}};
// Amounts already begin on the first sheet of this edition, after costs(24), and reach 34 there;
// this sheet goes on from 35.
const SheetBoxes Sheet2013_2{.shapes = "2, 4-12, 14",
    .texts = "73, 74",
    .amounts = "35-37, 39, 40, 42, 43, 45-47, 49-51, 53, 54, 56-60, 62-64, 68-71",
    .noZeros = "38, 41, 44, 48, 52, 55, 61, 65-67",
    .choices = {pitR(72)}};

// ---- 2015 ----

const SheetBoxes Sheet2015_1{.shapes = "1-5, 7, 9-12",
    .texts = "1, 4, 5, 8, 9, 11-27",
    .choices = {purpose(6), payer(7), residence(10), costs(28)}};
// Starts at 29, right after costs(28) on the first sheet.
const SheetBoxes Sheet2015_2{.shapes = "2, 4-12, 14",
    .texts = "77, 78",
    .amounts = "29-37, 39-41, 43, 44, 46, 47, 49-51, 53-55, 57, 58, 60-64, 66-68, 72-75",
    .noZeros = "38, 42, 45, 48, 52, 56, 59, 65, 69-71",
    .choices = {pitR(76)}};
// The closing sheet of notes loads nothing.
const SheetBoxes Sheet2015_3{.finish = [](TPageLayout& l) {
    // Undoes the header key that sheet gives to every page. With no box lists, this sheet
    // contributes these two settings alone.
    l.hasData = false;
    l.key = THeaderKey::None;
}};

const Edition Edition2006{"(14)", {&Sheet2006_1, &Sheet2006_2}};
// Editions 2007 and 2008 differ in the variant alone, as do 2011 and 2011_2012, and 2013 and 2014.
// Sheet2007_1 also serves 2009.
const Edition Edition2007{"(15)", {&Sheet2007_1, &Sheet2007_2}};
const Edition Edition2008{"(16)", {&Sheet2007_1, &Sheet2007_2}};
const Edition Edition2009{"(17)", {&Sheet2007_1, &Sheet2009_2}};
const Edition Edition2011{"(18)", {&Sheet2011_1, &Sheet2011_2}};
const Edition Edition2011_2012{"(19)", {&Sheet2011_1, &Sheet2011_2}};
const Edition Edition2013{"(20)", {&Sheet2013_1, &Sheet2013_2}};
const Edition Edition2014{"(21)", {&Sheet2013_1, &Sheet2013_2}};
const Edition Edition2015{"(22)", {&Sheet2015_1, &Sheet2015_2, &Sheet2015_3}};

} // namespace

// In each definition the string repeats the object's name, and the edition and page in the
// function must agree with both. The layout is built when the function is called, not at start-up.
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2006_1{
    "TfrmRepPIT11_2006_1", [] { return sheet(Edition2006, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2006_2{
    "TfrmRepPIT11_2006_2", [] { return sheet(Edition2006, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2007_1{
    "TfrmRepPIT11_2007_1", [] { return sheet(Edition2007, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2007_2{
    "TfrmRepPIT11_2007_2", [] { return sheet(Edition2007, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2008_1{
    "TfrmRepPIT11_2008_1", [] { return sheet(Edition2008, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2008_2{
    "TfrmRepPIT11_2008_2", [] { return sheet(Edition2008, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2009_1{
    "TfrmRepPIT11_2009_1", [] { return sheet(Edition2009, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2009_2{
    "TfrmRepPIT11_2009_2", [] { return sheet(Edition2009, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2011_1{
    "TfrmRepPIT11_2011_1", [] { return sheet(Edition2011, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2011_2{
    "TfrmRepPIT11_2011_2", [] { return sheet(Edition2011, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2011_2012_1{
    "TfrmRepPIT11_2011_2012_1", [] { return sheet(Edition2011_2012, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2011_2012_2{
    "TfrmRepPIT11_2011_2012_2", [] { return sheet(Edition2011_2012, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2013_1{
    "TfrmRepPIT11_2013_1", [] { return sheet(Edition2013, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2013_2{
    "TfrmRepPIT11_2013_2", [] { return sheet(Edition2013, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2014_1{
    "TfrmRepPIT11_2014_1", [] { return sheet(Edition2014, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2014_2{
    "TfrmRepPIT11_2014_2", [] { return sheet(Edition2014, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2015_1{
    "TfrmRepPIT11_2015_1", [] { return sheet(Edition2015, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2015_2{
    "TfrmRepPIT11_2015_2", [] { return sheet(Edition2015, 2); }};
// The one third page among these classes; Edition2015 alone has three sheets.
const TfrmQvYdDekPitRepClass TfrmRepPIT11_2015_3{
    "TfrmRepPIT11_2015_3", [] { return sheet(Edition2015, 3); }};

} // namespace printpages
