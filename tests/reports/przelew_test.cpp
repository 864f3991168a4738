/*
 * Checks transfer forms from the texts in their boxes to the printed page. The functions that
 * clean an account number, word an amount or name a tax period are called directly. The layout
 * tests change a filled Transfer, catch the prepared pages through OnPrint and look items up by
 * name, where the boxes of a row are numbered from _1. The print tests cover the message boxes, a
 * real PDF and a print started from within a print. The layout works on the assigned TPrzelew
 * itself, so a change to `dane` shows in the next print without assigning it again.
 */
#include "common/forms/wydrukdialog.h"
#include "platform/report/render.h"
#include "platform/report/textlayout.h"
#include "platform/sys/formats.h"
#include "reports/transfers/qvprintprzel.h"
#include "tests/support/reporttext.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Amounts are given as text with a dot, such as 1234.5, and parsed into sys::Currency, so no
// floating-point literal is involved.
sys::Currency amount(const char* text)
{
    return sys::parseCurrency(QString::fromLatin1(text));
}

// The pages a layout prepares, taken over through OnPrint.
report::Document preparePages(TPrintPrzel& print)
{
    report::Document pages;
    // The handler copies the document out, because the caller needs it after Print has returned,
    // and reports through `done` that the pages are dealt with. It refers to this call's local
    // variable, so each call assigns a new handler.
    print.OnPrint = [&](report::Document& document, bool& done) {
        pages = document;
        done = true;
    };
    print.Print();
    return pages;
}

using test::itemsNamed;

// Segments on one page can share item names; this takes the first match, and nullopt means that
// the name does not occur.
std::optional<report::Item> itemNamed(const report::Page& page, const QString& name)
{
    const QList<report::Item> found = itemsNamed(page, name);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

// A missing item reads as an empty text. That suits the layouts, where an empty text leaves no
// item behind.
QString textOf(const report::Page& page, const QString& name)
{
    const auto item = itemNamed(page, name);
    return item ? item->text : QString();
}

// The characters of a box row as printed, empty boxes left out.
QString boxText(const report::Page& page, const QString& row, int count)
{
    QString text;
    // Boxes count from 1. With 28 boxes and an account of 26 digits, the last two add nothing and
    // the result is the bare number.
    for (int i = 1; i <= count; ++i)
        text += textOf(page, QStringLiteral("%1_%2").arg(row).arg(i));
    return text;
}

// A filled order together with the layout bound to it. The layout is given the address of `dane`,
// so a Transfer is used in place and not copied.
struct Transfer {
    TPrzelew dane;
    TPrintPrzel print;

    Transfer()
    {
        dane.NaDobro.Nazwa = QStringLiteral("Jan Kowalski");
        dane.NaDobro.NumerKonta = QStringLiteral("61109010140000071219812874");
        dane.WCiezar.Nazwa = QStringLiteral("Firma Przykładowa");
        dane.WCiezar.NumerKonta = QStringLiteral("27114020040000300201355387");
        dane.Pozostale.Kwota = amount("1234.5");
        dane.Pozostale.Tytulem = QStringLiteral("Wynagrodzenie za 03/2016");
        dane.Pozostale.Data = QDate(2016, 3, 31);
        print.SetDanePrzelewu(&dane);
    }
};

TEST(TransferText, AccountNumbersAsTheBoxesTakeThem)
{
    // The PL prefix goes in either case, and blanks and hyphens go wherever they stand. A short
    // entry such as 123 passes unchanged here; it is the layout that later prints no account for
    // it.
    const struct {
        const char* entered;
        const char* boxes;
    } cases[] = {
        {"PL61109010140000071219812874", "61109010140000071219812874"},
        {"61 1090 1014 0000 0712 1981 2874", "61109010140000071219812874"},
        {"61-1090-1014-0000-0712-1981-2874", "61109010140000071219812874"},
        // A country code before grouped digits no longer fills the check-digit boxes.
        {"PL 61 1090 1014 0000 0712 1981 2874", "61109010140000071219812874"},
        {"pl61109010140000071219812874", "61109010140000071219812874"},
        {"", ""},
        {"123", "123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanNumerKonta(QString::fromUtf8(c.entered)), QString::fromUtf8(c.boxes))
            << c.entered;
}

TEST(TransferText, AmountAndItsWords)
{
    // The figures have a decimal comma, two decimals and no thousands separator. Zero gives an
    // empty text instead of 0,00.
    EXPECT_EQ(KwotaTekst(amount("1234.5")), QStringLiteral("1234,50"));
    EXPECT_EQ(KwotaTekst(amount("-12.3")), QStringLiteral("-12,30"));
    EXPECT_EQ(KwotaTekst(amount("12345678901.23")), QStringLiteral("12345678901,23"));
    EXPECT_EQ(KwotaTekst(sys::Currency()), QString());
    // Each digit gives its own three-letter word: 1, 2, 0 before ZŁ and 0, 5 before GR. The part
    // after the comma has two words even when its first digit is zero.
    EXPECT_EQ(KwotaSlownie(amount("120.05")), QStringLiteral("JED*DWA*ZER*ZŁ*ZER*PIĘ*GR"));
    EXPECT_EQ(KwotaSlownie(amount("9876.43")), QStringLiteral("DZI*OSI*SIE*SZE*ZŁ*CZT*TRZ*GR"));
    EXPECT_EQ(KwotaSlownie(sys::Currency()), QString());
    // A negative amount still has figures, as -12,30 above, but no words.
    EXPECT_EQ(KwotaSlownie(amount("-5")), QString());
}

TEST(TransferText, TaxPeriods)
{
    // The text starts with two digits of the year and a letter for the kind. A quarter follows as
    // its number, so March gives 01 and October 04. Ten-day periods and days are followed by the
    // month: 15 March is 0203 as the second ten days and 1503 as a day. The 10th still belongs to
    // the first ten days, and the 31st to the third.
    const struct {
        TTypOkresu kind;
        QDate day;
        const char* text;
    } cases[] = {
        {toMiesiac, QDate(2016, 3, 15), "16M03"},
        {toKwartal, QDate(2016, 3, 15), "16K01"},
        {toDekada, QDate(2016, 3, 15), "16D0203"},
        {toDzien, QDate(2016, 3, 15), "16J1503"},
        {toRok, QDate(2016, 3, 15), "16R"},
        {toKwartal, QDate(2009, 10, 1), "09K04"},
        {toDekada, QDate(2016, 1, 10), "16D0101"},
        {toDekada, QDate(2016, 1, 31), "16D0301"},
        // No kind of period: nothing, although the year is known.
        {toBrak, QDate(2016, 3, 15), ""},
        {toMiesiac, QDate(), ""},
    };
    for (const auto& c : cases) {
        TPodatkowe tax;
        tax.Okres = c.day;
        tax.TypOkresu = c.kind;
        EXPECT_EQ(OkresTekst(tax), QString::fromLatin1(c.text)) << int(c.kind);
    }
    EXPECT_EQ(FormularzSymbol(tfPIT4), QStringLiteral("PIT-4"));
    EXPECT_EQ(FormularzSymbol(tfPIT8AR), QStringLiteral("PIT-8AR"));
    EXPECT_EQ(FormularzSymbol(tfBrak), QString());
    // Three results are joined into one comparison: N for tiNIP, 2 for tiPaszport and nothing for
    // tiBrak.
    EXPECT_EQ(TypIdentTekst(tiNIP) + TypIdentTekst(tiPaszport) + TypIdentTekst(tiBrak),
        QStringLiteral("N2"));
}

TEST(TransferText, NameLinesBreakWithAHyphenOnlyInsideAWord)
{
    const report::TextMetrics metrics(report::FontSpec{QStringLiteral("Arial"), 10, true});
    // A word that just fills line 1, then a blank: line 2 starts at the blank, no hyphen.
    QString word;
    while (metrics.width(word) < 40.0)
        word += QLatin1Char('W');
    const NameLines atBlank = SplitNameLines(word + QStringLiteral(" Dalej"), 40.0);
    EXPECT_EQ(atBlank.line1, word);
    EXPECT_EQ(atBlank.line2, QStringLiteral(" Dalej"));
    // Here the next character is a letter, so the break falls inside a word. The hyphen comes on
    // top of the full line and no letter moves down for it.
    const NameLines inWord = SplitNameLines(word + QStringLiteral("Dalej"), 40.0);
    EXPECT_EQ(inWord.line1, word + QLatin1Char('-'));
    EXPECT_EQ(inWord.line2, QStringLiteral("Dalej"));
    const NameLines shortName = SplitNameLines(QStringLiteral("Jan"), 40.0);
    EXPECT_EQ(shortName.line1, QStringLiteral("Jan"));
    EXPECT_TRUE(shortName.line2.isEmpty());
}

TEST(TransferLayout, StandardSegmentsPagesAndCaptions)
{
    Transfer t;
    t.print.PrintDate = pdOstatniOdcinek;
    const report::Document two = preparePages(t.print);
    ASSERT_EQ(two.pageCount(), 1);
    const report::Page& page = two.pages[0];
    // Both segments stand on one page under the same item names, so one lookup returns the two of
    // them.
    const QList<report::Item> segments = itemsNamed(page, QStringLiteral("qrlOdcinek"));
    ASSERT_EQ(segments.size(), 2);
    EXPECT_EQ(segments[0].text, QStringLiteral("odcinek dla zleceniodawcy"));
    EXPECT_EQ(segments[1].text, QStringLiteral("odcinek dla banku zleceniodawcy"));
    const QList<report::Item> dates = itemsNamed(page, QStringLiteral("qrlData"));
    // An empty text leaves no item: the date stands on the second segment only.
    ASSERT_EQ(dates.size(), 1);
    EXPECT_EQ(dates[0].text, QStringLiteral("DNIA: 31-03-2016"));
    // More than 131.7 mm from the top of the page, so the date belongs to the lower segment.
    EXPECT_GT(dates[0].rect.top(), 10 + 121.7);

    // Four segments take two pages. The two new ones come before the two seen above, so the
    // segment for the payer's bank stays the last.
    t.print.LiczbaOdcinkow = loCztery;
    t.print.PrintDate = pdWszystkieOdcinki;
    const report::Document four = preparePages(t.print);
    ASSERT_EQ(four.pageCount(), 2);
    const QStringList labels = test::itemTexts(four, QStringLiteral("qrlOdcinek"));
    const QStringList signatures = test::itemTexts(four, QStringLiteral("qrlPodpis"));
    const QStringList dated = test::itemTexts(four, QStringLiteral("qrlData"));
    EXPECT_EQ(labels,
        QStringList({QStringLiteral("odcinek dla banku odbiorcy"),
            QStringLiteral("odcinek dla odbiorcy"), QStringLiteral("odcinek dla zleceniodawcy"),
            QStringLiteral("odcinek dla banku zleceniodawcy")}));
    ASSERT_EQ(signatures.size(), 4);
    // The third segment sends the reader to the last form for stamp and signature; the fourth has
    // the place for them.
    EXPECT_EQ(signatures[2],
        QStringLiteral("pieczęć, data i podpis(y) zleceniodawcy na ostatnim blankiecie"));
    EXPECT_EQ(signatures[3], QStringLiteral("pieczęć, data i podpis(y) zleceniodawcy"));
    EXPECT_EQ(dated.count(QStringLiteral("DNIA: 31-03-2016")), 4);
}

TEST(TransferLayout, StandardBoxesAndLongForms)
{
    Transfer t;
    report::Document pages = preparePages(t.print);
    const report::Page* page = &pages.pages[0];
    // Positions from the band's corner; the band starts at the 10 mm margins.
    const auto first = itemNamed(*page, QStringLiteral("qrlKontoOdb_1"));
    const auto last = itemNamed(*page, QStringLiteral("qrlKontoOdb_26"));
    ASSERT_TRUE(first && last);
    EXPECT_NEAR(first->rect.left(), 10 + 32.8, 0.1);
    EXPECT_NEAR(first->rect.top(), 10 + 29.6, 0.1);
    // 28 boxes have 27 steps between the left edges at 32.8 and 162.7, so a step is about 4.81 mm.
    // Box 26 lies 25 steps on, at about 163.1 mm with the margin.
    EXPECT_NEAR(last->rect.left(), 10 + 32.8 + 25 * (162.7 - 32.8) / 27, 0.1);
    EXPECT_EQ(boxText(*page, QStringLiteral("qrlKontoOdb"), 28),
        QStringLiteral("61109010140000071219812874"));
    // Seven characters go into 13 boxes, and the other six leave no items.
    EXPECT_EQ(boxText(*page, QStringLiteral("qrlKwota"), 13), QStringLiteral("1234,50"));
    // An ordinary transfer is marked P on this form; the preprinted bank form tested below puts
    // its cross in the item named W.
    EXPECT_EQ(textOf(*page, QStringLiteral("qrlTypP")), QStringLiteral("P"));
    EXPECT_EQ(textOf(*page, QStringLiteral("qrlTypW")), QString());
    EXPECT_EQ(boxText(*page, QStringLiteral("qrlKontoZlec"), 28),
        QStringLiteral("27114020040000300201355387"));
    EXPECT_EQ(textOf(*page, QStringLiteral("qrlOdbiorca1")), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(
        textOf(*page, QStringLiteral("qrlTytulem1")), QStringLiteral("Wynagrodzenie za 03/2016"));

    // 35 characters still go into the boxes (28 + 7); 36 make the long form.
    t.dane.NaDobro.NumerKonta = QString(35, QLatin1Char('1'));
    pages = preparePages(t.print);
    page = &pages.pages[0];
    // The row of 28 boxes runs on in a second row of seven, and the two joined must give back all
    // 35 characters.
    EXPECT_EQ(boxText(*page, QStringLiteral("qrlKontoOdb"), 28)
            + boxText(*page, QStringLiteral("qrlKontoOdbCd"), 7),
        QString(35, QLatin1Char('1')));
    t.dane.NaDobro.NumerKonta = QStringLiteral("1234 5678 9012 3456 7890 1234 5678 9012 3456");
    pages = preparePages(t.print);
    page = &pages.pages[0];
    const auto longForm = itemNamed(*page, QStringLiteral("qrlKontoOdb_1"));
    ASSERT_TRUE(longForm);
    // The long form prints the number as entered, blanks included, in one wide label. It bears the
    // name of box 1, and box 2 is not made.
    EXPECT_EQ(longForm->text, t.dane.NaDobro.NumerKonta);
    EXPECT_NEAR(longForm->rect.width(), 133.4, 0.1);
    EXPECT_FALSE(itemNamed(*page, QStringLiteral("qrlKontoOdb_2")));

    // An amount of 14 characters prints as one label between equal signs.
    t.dane.Pozostale.Kwota = amount("12345678901.23");
    pages = preparePages(t.print);
    // Eleven digits, the comma and two decimals make 14 characters, one more than the row has
    // boxes.
    EXPECT_EQ(textOf(pages.pages[0], QStringLiteral("qrlKwota_1")),
        QStringLiteral("== 12345678901,23 =="));

    // Three characters or fewer print no account at all.
    t.dane.NaDobro.NumerKonta = QStringLiteral("123");
    pages = preparePages(t.print);
    EXPECT_EQ(boxText(pages.pages[0], QStringLiteral("qrlKontoOdb"), 28), QString());
}

TEST(TransferLayout, CashDepositWordsAndZeroAmount)
{
    Transfer t;
    // For a cash deposit the row of the payer's account carries the amount in words instead. The
    // words for 120.05 take 25 characters, which fit the 28 boxes.
    t.print.Typ = ptWplataGot;
    t.dane.Pozostale.Kwota = amount("120.05");
    report::Document pages = preparePages(t.print);
    EXPECT_EQ(textOf(pages.pages[0], QStringLiteral("qrlTypW")), QStringLiteral("W"));
    EXPECT_EQ(textOf(pages.pages[0], QStringLiteral("qrlTypP")), QString());
    EXPECT_EQ(boxText(pages.pages[0], QStringLiteral("qrlKontoZlec"), 28),
        QStringLiteral("JED*DWA*ZER*ZŁ*ZER*PIĘ*GR"));
    // Longer words are spread over the row as one label.
    t.dane.Pozostale.Kwota = amount("98765.43");
    pages = preparePages(t.print);
    // The words for 98765.43 take 33 characters, five more than there are boxes.
    EXPECT_EQ(textOf(pages.pages[0], QStringLiteral("qrlKontoZlec_1")),
        Rozstrzelony(QStringLiteral("DZI*OSI*SIE*SZE*PIĘ*ZŁ*CZT*TRZ*GR")));
    // A zero amount leaves both rows blank, the figures as well as the words.
    t.dane.Pozostale.Kwota = sys::Currency();
    pages = preparePages(t.print);
    EXPECT_EQ(boxText(pages.pages[0], QStringLiteral("qrlKwota"), 13), QString());
    EXPECT_EQ(boxText(pages.pages[0], QStringLiteral("qrlKontoZlec"), 28), QString());
}

TEST(TransferLayout, PreprintedBankFormsMoveWithTheOffsets)
{
    Transfer t;
    t.print.PrintKind = pkStandardOrg;
    t.print.PrintDate = pdOstatniOdcinek;
    report::Document pages = preparePages(t.print);
    ASSERT_EQ(pages.pageCount(), 1);
    const report::Page& page = pages.pages[0];
    EXPECT_EQ(page.orientation, QPageLayout::Landscape);
    for (int copy = 1; copy <= 4; ++copy) {
        const QString s = QString::number(copy);
        // A transfer's cross stands in the left box of every copy.
        EXPECT_EQ(textOf(page, QStringLiteral("qrlTypW") + s), QStringLiteral("X"));
        EXPECT_EQ(textOf(page, QStringLiteral("qrlTypP") + s), QString());
        EXPECT_EQ(boxText(page, QStringLiteral("qrlKontoOdb") + s, 27),
            QStringLiteral("61109010140000071219812874"));
        EXPECT_EQ(textOf(page, QStringLiteral("qrlOdbiorca") + s + QStringLiteral("_1")),
            QStringLiteral("Jan Kowalski"));
        // On this form the last segment is copy 4, so pdOstatniOdcinek dates that copy alone.
        EXPECT_EQ(textOf(page, QStringLiteral("qrlData") + s),
            copy == 4 ? QStringLiteral("DNIA: 31-03-2016") : QString());
    }
    // Held by value, because `pages` is replaced below while this position is still needed for the
    // comparison.
    const auto base = itemNamed(page, QStringLiteral("qrlKwota4_1"));
    ASSERT_TRUE(base);
    // The expected position is 11 + 147.6 + 74.3 = 232.9 mm from the left and 6.5 + 105.3 + 26.2 =
    // 138.0 mm from the top.
    EXPECT_NEAR(base->rect.left(), 11 + 147.6 + 74.3, 0.1);
    EXPECT_NEAR(base->rect.top(), 6.5 + 105.3 + 26.2, 0.1);

    t.print.MoveDown = 2.5;
    t.print.MoveRight = -1.0;
    pages = preparePages(t.print);
    const auto moved = itemNamed(pages.pages[0], QStringLiteral("qrlKwota4_1"));
    ASSERT_TRUE(moved);
    // A negative MoveRight shifts to the left. Differences are compared here, so the check does
    // not depend on where the box itself stands.
    EXPECT_NEAR(moved->rect.left() - base->rect.left(), -1.0, 0.01);
    EXPECT_NEAR(moved->rect.top() - base->rect.top(), 2.5, 0.01);

    // The offsets and the date setting stay as they were. This form prints the date in both of its
    // parts although the setting still asks for the last segment.
    t.print.PrintKind = pkStandardOrgUpr;
    t.print.PrintAddresses = true;
    t.dane.NaDobro.UlicaDom = QStringLiteral("Długa 1/2");
    t.dane.NaDobro.Kod = QStringLiteral("00-001");
    t.dane.NaDobro.Miasto = QStringLiteral("Łódź");
    pages = preparePages(t.print);
    const report::Page& simple = pages.pages[0];
    EXPECT_EQ(simple.orientation, QPageLayout::Portrait);
    for (const char* s : {"1", "2"}) {
        EXPECT_EQ(textOf(simple, QStringLiteral("qrlData") + QLatin1String(s)),
            QStringLiteral("DNIA: 31-03-2016"));
        EXPECT_EQ(textOf(simple, QStringLiteral("qrlOdcOdbAdres2_") + QLatin1String(s)),
            QStringLiteral("00-001 Łódź"));
        // This amount is a single label and not a row of boxes, and it has a blank after the
        // thousands.
        EXPECT_EQ(textOf(simple, QStringLiteral("qrlOdcKwota") + QLatin1String(s)),
            QStringLiteral("1 234,50"));
        EXPECT_EQ(textOf(simple, QStringLiteral("qrlOdcOdbiorca") + QLatin1String(s)),
            QStringLiteral("Jan Kowalski"));
    }
}

TEST(TransferLayout, TaxForms)
{
    Transfer t;
    t.print.PrintKind = pkPodatkowy;
    t.dane.NaDobro.Nazwa
        = QStringLiteral("Urząd Skarbowy Warszawa-Śródmieście, ul. Lindleya 14 i dalsze");
    t.dane.NaDobro.NumerKonta = QStringLiteral("PL 61 1090 1014 0000 0712 1981 2874");
    t.dane.Podatkowe.NrIdent = QStringLiteral("123-456-32-18-99-77");
    t.dane.Podatkowe.TypIdent = tiNIP;
    t.dane.Podatkowe.Okres = QDate(2016, 3, 15);
    t.dane.Podatkowe.TypOkresu = toMiesiac;
    t.dane.Podatkowe.Formularz = tfPIT4;
    t.dane.Pozostale.Tytulem = QStringLiteral("Zaliczka na podatek dochodowy");
    report::Document pages = preparePages(t.print);
    ASSERT_EQ(pages.pageCount(), 1);
    const report::Page* page = &pages.pages[0];
    // The name is longer than two rows of 27 boxes, so it is cut after 54 characters, here right
    // after the single letter i. The row names end in an underscore of their own, which gives item
    // names such as qrlPole01__1.
    EXPECT_EQ(boxText(*page, QStringLiteral("qrlPole01_"), 27)
            + boxText(*page, QStringLiteral("qrlPole02_"), 27),
        t.dane.NaDobro.Nazwa.left(54));
    EXPECT_EQ(boxText(*page, QStringLiteral("qrlPole03_"), 26),
        QStringLiteral("61109010140000071219812874"));
    // Without its hyphens the number has 14 digits and just fills the row.
    EXPECT_EQ(boxText(*page, QStringLiteral("qrlPole09_"), 14), QStringLiteral("12345632189977"));
    EXPECT_EQ(boxText(*page, QStringLiteral("qrlPole10_"), 1), QStringLiteral("N"));
    EXPECT_EQ(boxText(*page, QStringLiteral("qrlPole11_"), 7), QStringLiteral("16M03"));
    EXPECT_EQ(boxText(*page, QStringLiteral("qrlPole12_"), 7), QStringLiteral("PIT-4"));
    // The first 20 characters end with the blank after the third word. A blank is printed as an
    // item, unlike an empty text, so it must appear in the result.
    EXPECT_EQ(
        boxText(*page, QStringLiteral("qrlPole13_"), 20), QStringLiteral("Zaliczka na podatek "));
    EXPECT_EQ(textOf(*page, QStringLiteral("qrlTypP")), QStringLiteral("P"));
    // Over twelve characters the amount prints between equal signs; no period kind, no period.
    t.dane.Pozostale.Kwota = amount("1234567890.12");
    t.dane.Podatkowe.TypOkresu = toBrak;
    pages = preparePages(t.print);
    page = &pages.pages[0];
    // Ten digits, the comma and two decimals make 13 characters, one over the limit.
    EXPECT_EQ(textOf(*page, QStringLiteral("qrlPole05__1")), QStringLiteral("== 1234567890,12 =="));
    EXPECT_EQ(boxText(*page, QStringLiteral("qrlPole11_"), 7), QString());

    t.print.PrintKind = pkPodatkowyOrg;
    t.print.Typ = ptWplataGot;
    pages = preparePages(t.print);
    page = &pages.pages[0];
    EXPECT_EQ(page->orientation, QPageLayout::Landscape);
    for (int copy = 1; copy <= 4; ++copy) {
        const QString s = QString::number(copy);
        // A cash deposit has its cross in the item named P here, while the plain form above marks
        // the same kind with a W.
        EXPECT_EQ(textOf(*page, QStringLiteral("qrlTypP") + s), QStringLiteral("X"));
        EXPECT_EQ(boxText(*page, QStringLiteral("qrlPole10_") + s, 1), QStringLiteral("N"));
    }
}

TEST(TransferPrint, WithoutATransferOrAfterNoNothingPrints)
{
    // This layout has no transfer, so Print must show the message and stop. The responder has to
    // stand before the call, to answer the box when it opens.
    TPrintPrzel print;
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Nie można drukować. Przelew nie został przypisany."));
        print.Print();
    }
    // A transfer destroyed after it was assigned is forgotten.
    {
        TPrzelew gone;
        // The scope ends the transfer's life while the layout lives on; the layout must then
        // return nullptr and not the old address.
        print.SetDanePrzelewu(&gone);
    }
    EXPECT_EQ(print.DanePrzelewu(), nullptr);

    // No OnPrint handler is set on this object, so the pages go on to the current printer, here a
    // PDF file in a temporary folder that is removed together with `dir`.
    Transfer t;
    t.print.PrintKind = pkStandardOrg;
    t.print.DirectPrintWarning = true;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("przelew.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // The printer is a local object and must not stay current after the test. The previous one is
    // put back right after the second print, before an ASSERT can leave the function early.
    QPrinter* previous = SetCurrentPrinter(&printer);
    {
        test::MessageResponder boxes;
        boxes.expect(
            QStringLiteral("Wybrany został wydruk polecenia przelewu na oryginalnym druku."),
            ui::MsgButton::No);
        t.print.Print();
    }
    // After a No there must be no file, so the file found further down can come from the second
    // print alone.
    EXPECT_FALSE(QFileInfo::exists(file));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy chcesz kontynuować?"), ui::MsgButton::Yes);
        t.print.Print();
    }
    SetCurrentPrinter(previous);
    ASSERT_TRUE(QFileInfo::exists(file));
    QProcess text;
    // The dash sends the extracted text to standard output. The pdftotext tool has to be installed
    // on the machine; the wait for it ends after 30 seconds.
    text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Jan Kowalski"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("DNIA"))); // no date asked for
}

TEST(TransferPrint, APrintWhileOneRunsDoesNothing)
{
    Transfer t;
    int prepared = 0;
    t.print.OnPrint = [&](report::Document&, bool& done) {
        ++prepared;
        // Without a guard in Print this call would run the handler again and again. The count
        // stays at 1 because the inner call returns without preparing anything.
        t.print.Print(); // re-entry from the handler
        done = true;
    };
    t.print.Print();
    EXPECT_EQ(prepared, 1);
}

} // namespace

namespace {

// Every layout, filled, as a page image for a person to look at.
TEST(TransferLayout, PageImagesOfEveryKind)
{
    // When the variable is not set no images are saved, but the page count and the orientation are
    // still checked.
    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    Transfer t;
    t.print.PrintAddresses = true;
    t.print.PrintDate = pdWszystkieOdcinki;
    t.dane.NaDobro.UlicaDom = QStringLiteral("ul. Żółkiewskiego 12/4");
    t.dane.NaDobro.Kod = QStringLiteral("90-001");
    t.dane.NaDobro.Miasto = QStringLiteral("Łódź");
    t.dane.Podatkowe.NrIdent = QStringLiteral("123-456-32-18");
    t.dane.Podatkowe.TypIdent = tiNIP;
    t.dane.Podatkowe.Okres = QDate(2016, 3, 15);
    t.dane.Podatkowe.TypOkresu = toMiesiac;
    t.dane.Podatkowe.Formularz = tfPIT4;
    const struct {
        TPrintKind kind;
        const char* name;
        QPageLayout::Orientation orientation;
    } kinds[] = {{pkStandard, "przelew-standard", QPageLayout::Portrait},
        {pkStandardOrg, "przelew-oryginal", QPageLayout::Landscape},
        {pkStandardOrgUpr, "przelew-uproszczony", QPageLayout::Portrait},
        {pkPodatkowy, "przelew-podatkowy", QPageLayout::Portrait},
        {pkPodatkowyOrg, "przelew-podatkowy-oryginal", QPageLayout::Landscape}};
    for (const auto& k : kinds) {
        t.print.PrintKind = k.kind;
        const report::Document pages = preparePages(t.print);
        ASSERT_EQ(pages.pageCount(), 1) << k.name;
        const QImage image = report::pageImage(pages.pages[0], 150);
        // The sides of the rendered image are compared, so a page that is landscape in its
        // settings but drawn upright would fail.
        EXPECT_EQ(image.width() > image.height(), k.orientation == QPageLayout::Landscape)
            << k.name;
        if (!folder.isEmpty())
            image.save(QDir(folder).filePath(QString::fromLatin1(k.name) + QStringLiteral(".png")));
    }
}

} // namespace
