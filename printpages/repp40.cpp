/*
 * Builds the three pages of each PIT-40 edition from tables. A SheetBoxes constant lists the
 * positions, shapes and choices of one page, an Edition ties three of them to a variant and a
 * legal basis, and sheet() turns an edition and a page number into a layout. The page objects at
 * the end only name an edition and a page. Some sheets serve more than one edition, so an edit to
 * one table can change the print of several years.
 */
#include "printpages/repp40.h"

namespace printpages {

namespace {

const char* const Imprints[] = {"QRLabel33", "QRLabel72", "QRLabel2"};

// An edition of the form: its variant, the legal basis its first page
// names (the act with the journal of the edition's time, as the edition's
// editor shows it) and its three sheets.
struct Edition {
    const char* variant;
    // Holds Polish letters and is read as UTF-8, while the variant is plain ASCII and read as
    // Latin-1.
    const char* legalBasis;
    // Points at sheet constants of this source, which last as long as the program, so nothing here
    // is owned or freed; entry 0 is page 1.
    const SheetBoxes* sheets[3];
};

const char* const Basis2000 = "Art. 37 ust.1 ustawy z dnia 26 lipca 1991r.o podatku dochodowym od "
                              "osób fizycznych (Dz. U. z 2000 r.Nr 14, poz 176 z późn. zm),";
const char* const Basis2010 = "Art. 37 ustawy z dnia 26 lipca 1991r. o podatku dochodowym od osób "
                              "fizycznych (Dz. U. z 2010 r.Nr 51, poz.307 z późn. zm.),";
const char* const Basis2012 = "Art. 37 ustawy z dnia 26 lipca 1991r. o podatku dochodowym od osób "
                              "fizycznych (Dz. U. z 2012 r.poz.361 z późn. zm.),";
const char* const Basis2012Ust1 = "Art. 37 ust. 1 ustawy z dnia 26 lipca 1991r. o podatku "
                                  "dochodowym od osób fizycznych (Dz. U. z 2012 r.poz. 361 z późn. "
                                  "zm.),";

// A page of an edition; the datasets are taken when the page is created.
TPageLayout sheet(const Edition& edition, int page)
{
    // The page must be 1 to 3, as page - 1 indexes both Imprints and the edition's sheets: page 2
    // gives "QRLabel72" and the second sheet.
    TPageLayout l;
    l.symbol = {{QStringLiteral("qrlSymbol"), QStringLiteral("PIT-40")}};
    l.title = {QStringLiteral("ROCZNE OBLICZENIE PODATKU OD DOCHODU"),
        QStringLiteral("UZYSKANEGO PRZEZ PODATNIKA"), QStringLiteral("W ROKU PODATKOWYM")};
    // The legal basis is a note of the first page; for pages 2 and 3 no note is set here.
    if (page == 1)
        l.notes = {QStringLiteral("Podstawa prawna: ") + QString::fromUtf8(edition.legalBasis)};
    l.page = page;
    l.pageCount = 3;
    l.variant = QString::fromLatin1(edition.variant);
    l.key = THeaderKey::RokPracownikTyp;
    l.typ = 5;
    l.datasetsInCreate = true;
    l.imprintName = QString::fromLatin1(Imprints[page - 1]);
    edition.sheets[page - 1]->addTo(l);
    return l;
}

// The box names are made from the position: 6 gives qrlPoz_6_1 and qrlPoz_6_2, so a choice that
// moves to another position also looks for other names.
TChoice twoBoxes(int position, const QString& title, const QString& first, const QString& second)
{
    return {position, TChoiceRule::Equals, title,
        {QStringLiteral("qrlPoz_%1_1").arg(position), QStringLiteral("qrlPoz_%1_2").arg(position)},
        {first, second}, QStringLiteral("1")};
}

// The payer's kind as the 2003 to 2005 editions have it: at position 6, with box names that do not
// follow the position, and "T" where twoBoxes() passes "1". From 2006 purpose() takes position 6
// and payer() stands at 7.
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

// One box with an empty caption, whose name carries no box number: position 33 gives qrlPoz_33.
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
    // Names and captions grow together, so box b keeps caption b: position 35 gives qrlPoz_35_1
    // with "1." up to qrlPoz_35_5 with "5.".
    for (int b = 1; b <= 5; ++b) {
        c.boxNames << QStringLiteral("qrlPoz_%1_%2").arg(position).arg(b);
        c.boxCaptions << QStringLiteral("%1.").arg(b);
    }
    return c;
}

// ---- 2003 to 2005 ----

const SheetBoxes Sheet2004_1{.shapes = "1-12",
    .texts = "1, 4, 5, 7-20, 22-31",
    .dates = "21",
    .choices = {payerOld(), nip3(32), pitR(33)}};
// Copies Sheet2004_1 and so must stay below it, since the constants of one source are initialised
// from top to bottom. The extra choice at 34 is why the costs of 2003 sit at 35 and those of 2004
// at 34.
const SheetBoxes Sheet2003_1 = [] {
    SheetBoxes s = Sheet2004_1;
    s.choices.append(single(34, QStringLiteral("PIT-8S")));
    return s;
}();
const SheetBoxes Sheet2003_2{.shapes = "1-13", .amounts = "36-76", .choices = {costs(35, true)}};
// Together the lists cover 77 to 88 with no gap or repeat, following on from 76 on page 2. A
// position that changes its format has to leave one list when it enters another.
const SheetBoxes Sheet2003_3{
    .shapes = "1-11", .texts = "77, 85, 86", .dates = "84, 87, 88", .amounts = "78-83"};
const SheetBoxes Sheet2004_2{.shapes = "1-12", .amounts = "35-74", .choices = {costs(34, true)}};
const SheetBoxes Sheet2004_3{.shapes = "1-11", .texts = "81, 82", .amounts = "75-80"};
// Only 75 to 78 remain on this page, where 2004 has 75 to 82. The shapes count from 0 here, not
// from 1.
const SheetBoxes Sheet2005_3{.shapes = "0-5", .texts = "77, 78", .amounts = "75, 76"};

// ---- 2006 to 2008 ----

const SheetBoxes Sheet2006_1{.shapes = "1-14",
    .texts = "1, 4, 5, 8-21, 23-32",
    .dates = "22",
    .choices = {purpose(), payer(), nip3(33), pitR(34)}};
const SheetBoxes Sheet2006_2{.shapes = "1-10", .amounts = "36-74", .choices = {costs(35, false)}};
const SheetBoxes Sheet2006_3{.shapes = "1-9", .texts = "77, 82, 83", .amounts = "75, 76, 78-81"};
// One more text position than in 2006, 33, pushes the two choices after it to 34 and 35, and with
// them the costs and amounts of page 2 up by one.
const SheetBoxes Sheet2007_1{.shapes = "1-14",
    .texts = "1, 4, 5, 8-21, 23-33",
    .dates = "22",
    .choices = {purpose(), payer(), nip3(34), pitR(35)}};
const SheetBoxes Sheet2007_2{.shapes = "1-10", .amounts = "37-75", .choices = {costs(36, false)}};
// This page also has one amount more than 2006 ahead of its first text, so that text moves by two,
// from 77 to 79.
const SheetBoxes Sheet2007_3{.shapes = "1-9", .texts = "79, 84, 85", .amounts = "76-78, 80-83"};
// Whole-złoty amounts print without zero decimals from 2008.
const SheetBoxes Sheet2008_2{.shapes = "1-10",
    .amounts = "37-39, 41-44, 46, 47, 49, 50, 52-54, 56-58, 60-62, 64-66, 68-72, 74-76",
    .noZeros = "40, 45, 48, 51, 55, 59, 63, 67, 73",
    .choices = {costs(36, false)}};
// Page 2 of 2008 has one amount more than that of 2007 and ends at 76, so this page covers 77 to
// 86.
const SheetBoxes Sheet2008_3{
    .shapes = "1-9", .texts = "80, 85, 86", .amounts = "77-79, 81", .noZeros = "82-84"};

// ---- 2011 and later ----

const SheetBoxes Sheet2011_1{.shapes = "1-14",
    .texts = "1, 4, 5, 8-19, 21-32",
    .dates = "20",
    .choices = {purpose(), payer(), pitR(33)}};
// These are the 2008 lists moved down by two, since page 1 now ends at 33 instead of 35: the first
// amount without zeros is 38 here and 40 there.
const SheetBoxes Sheet2011_2{.shapes = "1-10",
    .amounts = "35-37, 39-42, 44, 45, 47, 48, 50-52, 54-56, 58-60, 62-64, 66-70, 72-74",
    .noZeros = "38, 43, 46, 49, 53, 57, 61, 65, 71",
    .choices = {costs(34, false)}};
const SheetBoxes Sheet2011_3{
    .shapes = "1-9", .texts = "78, 83, 84", .amounts = "75-77, 79", .noZeros = "80-82"};
// The costs stand on the first page in this edition, at 24, so page 2 has no choice and starts at
// 25.
const SheetBoxes Sheet2013_1{.shapes = "0-13",
    .texts = "1, 4, 5, 8, 9, 11-22",
    .dates = "10",
    .choices = {purpose(), payer(), pitR(23), costs(24, false)}};
// 60 is a text among the amounts; the three lists together cover 25 to 65, each position once.
const SheetBoxes Sheet2013_2{.shapes = "1-9",
    .texts = "60",
    .amounts = "25-27, 29-32, 34, 35, 37, 38, 40-42, 44, 45, 47-51, 53-55, 57-59, 61, 63-65",
    .noZeros = "28, 33, 36, 39, 43, 46, 52, 56, 62"};
const SheetBoxes Sheet2013_3{
    .shapes = "1-10", .texts = "69, 74, 75", .amounts = "66-68, 70", .noZeros = "71-73"};
// The pair of boxes at 9 is new, so `texts` skips that number. Page 1 ends at 28 instead of 24,
// and pages 2 and 3 are therefore the 2013 lists raised by four: the text at 60 becomes 64, the
// one at 69 becomes 73. Shapes 8 and 9 are left out of the range.
const SheetBoxes Sheet2015_1{.shapes = "0-7, 10-13",
    .texts = "1, 4, 5, 8, 10-15, 17-26",
    .dates = "16",
    .choices = {purpose(), payer(),
        twoBoxes(9, QStringLiteral("Rodzaj obowiązku podatkowego podatnika"),
            QStringLiteral("1 - nieograniczony obowiązek podatkowy (rezydent)"),
            QStringLiteral("2 - ograniczony obowiązek podatkowy (nierezydent)")),
        pitR(27), costs(28, false)}};
const SheetBoxes Sheet2015_2{.shapes = "1-9",
    .texts = "64",
    .amounts = "29-31, 33-36, 38, 39, 41, 42, 44-46, 48, 49, 51-55, 57-59, 61-63, 65, 67-69",
    .noZeros = "32, 37, 40, 43, 47, 50, 56, 60, 66"};
const SheetBoxes Sheet2015_3{
    .shapes = "1-10", .texts = "73, 78, 79", .amounts = "70-72, 74", .noZeros = "75-77"};

const Edition Edition2003{"(11)", Basis2000, {&Sheet2003_1, &Sheet2003_2, &Sheet2003_3}};
const Edition Edition2004{"(12)", Basis2000, {&Sheet2004_1, &Sheet2004_2, &Sheet2004_3}};
// Shares pages 1 and 2 with 2004; only page 3 has a table of its own.
const Edition Edition2005{"(13)", Basis2000, {&Sheet2004_1, &Sheet2004_2, &Sheet2005_3}};
const Edition Edition2006{"(14)", Basis2000, {&Sheet2006_1, &Sheet2006_2, &Sheet2006_3}};
const Edition Edition2007{"(15)", Basis2000, {&Sheet2007_1, &Sheet2007_2, &Sheet2007_3}};
// Takes page 1 from 2007, so a change to Sheet2007_1 alters both years.
const Edition Edition2008{"(16)", Basis2000, {&Sheet2007_1, &Sheet2008_2, &Sheet2008_3}};
const Edition Edition2011{"(17)", Basis2010, {&Sheet2011_1, &Sheet2011_2, &Sheet2011_3}};
const Edition Edition2013{"(19)", Basis2012, {&Sheet2013_1, &Sheet2013_2, &Sheet2013_3}};
// Uses the three 2013 sheets as they are; only the variant and the legal basis set it apart.
const Edition Edition2014{"(20)", Basis2012Ust1, {&Sheet2013_1, &Sheet2013_2, &Sheet2013_3}};
const Edition Edition2015{"(21)", Basis2012Ust1, {&Sheet2015_1, &Sheet2015_2, &Sheet2015_3}};

} // namespace

// The suffix of the name and the number passed to sheet() go together: _1 gets page 1, and a
// mismatch would put another page's boxes under this name.
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2003_1{
    "TfrmRepPIT40_2003_1", [] { return sheet(Edition2003, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2003_2{
    "TfrmRepPIT40_2003_2", [] { return sheet(Edition2003, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2003_3{
    "TfrmRepPIT40_2003_3", [] { return sheet(Edition2003, 3); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2004_1{
    "TfrmRepPIT40_2004_1", [] { return sheet(Edition2004, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2004_2{
    "TfrmRepPIT40_2004_2", [] { return sheet(Edition2004, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2004_3{
    "TfrmRepPIT40_2004_3", [] { return sheet(Edition2004, 3); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2005_1{
    "TfrmRepPIT40_2005_1", [] { return sheet(Edition2005, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2005_2{
    "TfrmRepPIT40_2005_2", [] { return sheet(Edition2005, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2005_3{
    "TfrmRepPIT40_2005_3", [] { return sheet(Edition2005, 3); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2006_1{
    "TfrmRepPIT40_2006_1", [] { return sheet(Edition2006, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2006_2{
    "TfrmRepPIT40_2006_2", [] { return sheet(Edition2006, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2006_3{
    "TfrmRepPIT40_2006_3", [] { return sheet(Edition2006, 3); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2007_1{
    "TfrmRepPIT40_2007_1", [] { return sheet(Edition2007, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2007_2{
    "TfrmRepPIT40_2007_2", [] { return sheet(Edition2007, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2007_3{
    "TfrmRepPIT40_2007_3", [] { return sheet(Edition2007, 3); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2008_1{
    "TfrmRepPIT40_2008_1", [] { return sheet(Edition2008, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2008_2{
    "TfrmRepPIT40_2008_2", [] { return sheet(Edition2008, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2008_3{
    "TfrmRepPIT40_2008_3", [] { return sheet(Edition2008, 3); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2011_1{
    "TfrmRepPIT40_2011_1", [] { return sheet(Edition2011, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2011_2{
    "TfrmRepPIT40_2011_2", [] { return sheet(Edition2011, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2011_3{
    "TfrmRepPIT40_2011_3", [] { return sheet(Edition2011, 3); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2013_1{
    "TfrmRepPIT40_2013_1", [] { return sheet(Edition2013, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2013_2{
    "TfrmRepPIT40_2013_2", [] { return sheet(Edition2013, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2013_3{
    "TfrmRepPIT40_2013_3", [] { return sheet(Edition2013, 3); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2014_1{
    "TfrmRepPIT40_2014_1", [] { return sheet(Edition2014, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2014_2{
    "TfrmRepPIT40_2014_2", [] { return sheet(Edition2014, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2014_3{
    "TfrmRepPIT40_2014_3", [] { return sheet(Edition2014, 3); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2015_1{
    "TfrmRepPIT40_2015_1", [] { return sheet(Edition2015, 1); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2015_2{
    "TfrmRepPIT40_2015_2", [] { return sheet(Edition2015, 2); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT40_2015_3{
    "TfrmRepPIT40_2015_3", [] { return sheet(Edition2015, 3); }};

} // namespace printpages
