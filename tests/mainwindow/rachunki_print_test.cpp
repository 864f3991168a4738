/*
 * Prints contractors' bills and their summaries from the main window's menus and compares the
 * pages with rows the tests insert themselves. SetUp opens the firm in March 2004 and makes two
 * contractors; contract() and bill() add rows through the form's own session and return their ids,
 * a contract coming before its bills. A trigger leaves its result in the global frmWydruku, which
 * pages(), printedPdfText() and keepPages() read, so each of them needs a preview from an earlier
 * print. Dialogs and messages are answered by expectations queued beforehand. The last test covers
 * the dictionary of contract texts.
 */
#include "common/forms/wydrukdialog.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "contracts/brrachunki.h"
#include "contracts/brzlec.h"
#include "contracts/dlgwyzlecone.h"
#include "contracts/editzlec.h"
#include "contracts/sltresciumow.h"
#include "contracts/typumowy.h"
#include "mainwindow/mainzus.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/report/render.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/formkit.h"
#include "tests/fixture/rows.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/reporttext.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A firm working in March 2004 with two contractors, one of them with an
// address, and the main window's bill printouts reached from its menus.
class RachunkiPrintTest : public mwtest::ShellTest {
protected:
    // Leaves the main window shown with March 2004 and department 1 as working period and
    // department. Tests change CurrentFirm and the A_ globals from this starting point.
    void SetUp() override
    {
        startUp(2004, 3, 1);
        form->show();
        // The braces and the backslash must reach the printed page exactly as typed; the first
        // test looks for this whole name.
        CurrentFirm->NazwaPelna = QStringLiteral("Firma {Przykład} \\ Sp.");
        CurrentFirm->Ulica = QStringLiteral("Długa");
        CurrentFirm->Dom = QStringLiteral("12");
        // Without a flat number the firm's address is expected as "ul. Długa 12", with no "lok."
        // part, unlike Anna's "ul. Polna 5 lok. 7".
        CurrentFirm->Lokal = QString();
        CurrentFirm->KodPocztowy = QStringLiteral("00-001");
        CurrentFirm->Poczta = QString();
        CurrentFirm->Miejscowosc = QStringLiteral("Łódź");
        db::Session& session = form->ssnYD().session();
        anna = int(test::makeEmployee(session, FirmDbPath,
            {.nazwisko = QStringLiteral("Nowak"),
                .imiePierwsze = QStringLiteral("Anna"),
                .more = {{QStringLiteral("ImieDrugie"), QStringLiteral("Maria")},
                    {QStringLiteral("Pesel"), QStringLiteral("44051401359")},
                    {QStringLiteral("Ulica"), QStringLiteral("Polna")},
                    {QStringLiteral("NumerDomu"), QStringLiteral("5")},
                    {QStringLiteral("NumerLokalu"), QStringLiteral("7")},
                    {QStringLiteral("KodPocztowy"), QStringLiteral("00-950")},
                    {QStringLiteral("Miejscowosc"), QStringLiteral("Warszawa")},
                    {QStringLiteral("Zlecenie"), true}}}));
        // Jan has no address fields at all, which the test of partial addresses relies on.
        jan = int(test::makeEmployee(session, FirmDbPath,
            {.nazwisko = QStringLiteral("Kowalski"),
                .imiePierwsze = QStringLiteral("Jan"),
                .more = {{QStringLiteral("Pesel"), QStringLiteral("72030412345")},
                    {QStringLiteral("Zlecenie"), true}}}));
    }

    // Inserts a contract running from 1 March to 30 April 2004 and returns its id. ImieNazwisko is
    // the same whichever person is passed, so it cannot tell the contractors apart. As the summary
    // tests show, typ 0 is governed by the chbZlecenia tick and typ 1 by chbArtystyczne.
    int contract(
        int person, int dzial, const QString& number, const QString& text = {}, int typ = 0)
    {
        return int(test::insertRow(form->ssnYD().session(), FirmDbPath, QStringLiteral("FZlec"),
            {{QStringLiteral("Dzial"), dzial}, {QStringLiteral("Rok"), 2004},
                {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Pracownik"), person},
                {QStringLiteral("NumerUmowy"), number},
                {QStringLiteral("ImieNazwisko"), QStringLiteral("Nowak Anna")},
                {QStringLiteral("TextUmowy"), text}, {QStringLiteral("TypUmowy"), typ},
                {QStringLiteral("DataOd"), QDate(2004, 3, 1)},
                {QStringLiteral("DataDo"), QDate(2004, 4, 30)}}));
    }

    // Inserts a bill and returns its id. The row gets no month or department of its own: the tests
    // place it in a period by its date and in a department by its contract.
    int bill(int contractId, int person, const QString& number, const QDate& date, double income,
        QVariantMap more = {})
    {
        // These five go in after the caller's values, and insert replaces an existing key, so an
        // entry of the same name in more is overwritten by the argument.
        more.insert(QStringLiteral("IdUmowy"), contractId);
        more.insert(QStringLiteral("Pracownik"), person);
        more.insert(QStringLiteral("NumerRachunkuUser"), number);
        more.insert(QStringLiteral("DataRachunku"), date);
        more.insert(QStringLiteral("Przychod"), income);
        return int(
            test::insertRow(form->ssnYD().session(), FirmDbPath, QStringLiteral("FRach_YD"), more));
    }

    // Opens the bill browser by its menu item. The checks are EXPECT because gtest's ASSERT macros
    // need a function returning void. The reference is to the window behind the global pointer and
    // must not be used once that window is closed and deleted.
    TfrmBrRachunki& openBills()
    {
        QAction* item = form->findChild<QAction*>(QStringLiteral("mItemZleceniaRachunki1"));
        EXPECT_NE(item, nullptr);
        item->trigger();
        EXPECT_NE(frmBrRachunki, nullptr);
        return *frmBrRachunki;
    }

    // Bill numbers as the dataset currently gives them, so a comparison checks the filter and the
    // row order at once.
    QStringList listedBills(TfrmBrRachunki& w)
    {
        return test::columnTexts(*w.tblRachunki, QStringLiteral("NumerRachunkuUser"));
    }

    // Runs of white space, line and page breaks included, become one blank, so the expected
    // strings are written with single blanks. A test that needs the pages apart splits the raw
    // report text at the form feeds instead.
    static QString pages() { return test::reportText(frmWydruku->Pages()).simplified(); }

    // Ids of the two contractors, set in SetUp and written to the Pracownik column of contracts
    // and bills.
    int anna = 0;
    int jan = 0;
};

// The preview's pages printed to a PDF file by its print button, read back
// by pdftotext with white space made single blanks.
QString printedPdfText()
{
    // Deleted together with the PDF when the function returns, which is after pdftotext has
    // finished reading it.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rachunki.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // The PDF printer is current just for this one click. The previous one is put back because
    // printer is a local object and the global setting would otherwise point at it after the
    // return.
    QPrinter* previous = SetCurrentPrinter(&printer);
    frmWydruku->WydrukClick();
    SetCurrentPrinter(previous);
    QProcess process;
    // The dash makes pdftotext write the text to its standard output instead of a file.
    process.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    // Covers a program that cannot be started, one that takes longer than 30 seconds and one that
    // reports an error. The marker holds none of the expected strings, so the caller's checks fail
    // and print it.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<pdftotext failed>");
    return QString::fromUtf8(process.readAllStandardOutput())
        .simplified()
        .replace(QChar(0x00A0), QLatin1Char(' '));
}

// Page images at 150 dpi for a person to look at.
void keepPages(const QString& name)
{
    // Without this variable nothing is written, so an ordinary run leaves no images. The folder
    // has to exist, as it is not created here.
    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    const report::Document& pages = frmWydruku->Pages();
    // Numbered from 1: a preview of two pages named "rachunek" gives rachunek-1.png and
    // rachunek-2.png.
    for (qsizetype i = 0; i < pages.pages.size(); ++i)
        report::pageImage(pages.pages[i], 150)
            .save(QDir(folder).filePath(QStringLiteral("%1-%2.png").arg(name).arg(i + 1)));
}

// From the contract browser: the specific-work captions for one run, then
// the plain ones; every field of the page from the bill, its contract, its
// contractor and the firm, to the PDF.
TEST_F(RachunkiPrintTest, BillPagesFromTheContractBrowser)
{
    const int c = contract(anna, 1, QStringLiteral("U/1/2004"),
        QStringLiteral("Remont {dachu} \\ etap 1\r\nPrace końcowe"));
    // The amounts differ from one another, so a figure found on the page points to one field.
    // KwotaKCH is given but not looked for: a bill of 2004 takes its health lines from
    // SkladkaOdliczona and SkladkaPotrZWyn.
    bill(c, anna, QStringLiteral("R/1"), QDate(2004, 3, 31), 1234.56,
        {{QStringLiteral("Koszty"), 246.91}, {QStringLiteral("Dochod"), 987.65},
            {QStringLiteral("Podatek"), 187.0}, {QStringLiteral("SkladkaZUS"), 12.5},
            {QStringLiteral("Przelew"), 1000.0}, {QStringLiteral("Wyplata"), 35.06},
            {QStringLiteral("KwotaEmerPrac"), 120.49}, {QStringLiteral("KwotaFEP"), 1.23},
            {QStringLiteral("SkladkaOdliczona"), 80.1}, {QStringLiteral("SkladkaPotrZWyn"), 93.02},
            {QStringLiteral("KwotaKCH"), 5.0}});
    form->Zlecenia1->trigger();
    ASSERT_NE(frmBrowseZlec, nullptr);
    // The activation handler is called directly, so the browser is filled without waiting for the
    // window system to activate it.
    frmBrowseZlec->FormActivate();

    frmBrowseZlec->RachunekDzielo2->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_EQ(frmWydruku->PageCount(), 1);
    // The switch to specific-work captions must be off again after its run, or the plain print
    // that follows would come out with "Wykonawca:".
    EXPECT_FALSE(form->RachunekDoDziela);
    QString text = pages();
    for (const char* expected : {"Zamawiający :", "Wykonawca:", "Podpis wykonawcy",
             "Oświadczenie wykonawcy dla celów podatkowych :"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_FALSE(text.contains(QStringLiteral("Zleceniodawca :")));
    keepPages(QStringLiteral("rachunek-dzielo"));

    frmBrowseZlec->Rachunek2->trigger();
    keepPages(QStringLiteral("rachunek"));
    // The printed file holds the amounts and both words lines.
    const QString pdf = printedPdfText();
    // "Do wypłaty :" and "35,06 zł" are looked for separately, since pdftotext may not put a label
    // and its amount side by side. The preview text below is checked with the two joined.
    for (const char* expected : {"Na kwotę : 1 234,56 zł", "Do wypłaty :", "35,06 zł",
             "jeden tysiąc dwieście trzydzieści cztery złote pięćdziesiąt sześć groszy",
             "trzydzieści pięć złotych sześć groszy", "Rachunek nr : R/1"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                               << pdf.toStdString();
    // Read again because the preview now holds the second print, with the plain captions.
    // "Potrącenia : 0,00 zł" is expected although the bill sets no such amount: a missing value
    // prints as zero.
    text = pages();
    for (const char* expected :
        {"Zleceniodawca :", "Zleceniobiorca :", "Podpis zleceniobiorcy", "Rachunek nr : R/1",
            "Do Umowy nr : U/1/2004", "Firma {Przykład} \\ Sp.", "ul. Długa 12", "00-001 Łódź",
            "Nowak Anna Maria", "ul. Polna 5 lok. 7", "00-950 Warszawa", "Remont {dachu} \\ etap 1",
            "Prace końcowe", "Na kwotę : 1 234,56 zł",
            "jeden tysiąc dwieście trzydzieści cztery złote pięćdziesiąt sześć groszy",
            "trzydzieści pięć złotych sześć groszy", "Koszty uzyskania : 246,91 zł",
            "Kwota do opodat. : 987,65 zł", "Podatek : 187,00 zł", "Składka ZUS : 12,50 zł",
            "Potrącenia : 0,00 zł", "Przelew : 1 000,00 zł", "Do wypłaty : 35,06 zł", "120,49 zł",
            "FEP : 1,23 zł", "31-03-2004", "44051401359", "Składka ub.zdr. potr. z wyn. : 93,02 zł",
            "Składka ub.zdr. odliczona : 80,10 zł"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Wykonawca:")));
}

// Addresses print only the parts that are there: no lone "ul." for a firm or
// a contractor without street, house and town, and a firm without its postal
// code or town is warned once per print run; a contract whose text is the
// blank it starts with names its work by its title.
TEST_F(RachunkiPrintTest, BillPrintsOnlyTheAddressPartsThatArePresent)
{
    // Inserted directly because contract() cannot set NazwaUmowy, the title that must stand in for
    // the blank TextUmowy.
    const int c = int(test::insertRow(form->ssnYD().session(), FirmDbPath, QStringLiteral("FZlec"),
        {{QStringLiteral("Dzial"), 1}, {QStringLiteral("Rok"), 2004},
            {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Pracownik"), jan},
            {QStringLiteral("NumerUmowy"), QStringLiteral("U/3")},
            {QStringLiteral("NazwaUmowy"), QStringLiteral("Sprzątanie biura")},
            {QStringLiteral("TextUmowy"), QStringLiteral(" ")},
            {QStringLiteral("DataOd"), QDate(2004, 3, 1)}}));
    bill(c, jan, QStringLiteral("R/3"), QDate(2004, 3, 31), 100);
    // Each row gives the firm's address parts and the block they must produce. With house 12 but
    // no street the line is a bare "12" without "ul."; with a street but no house it is "ul.
    // Długa". A line with no parts is left out together with its <br>.
    const struct {
        const char* ulica;
        const char* dom;
        const char* kod;
        const char* miejscowosc;
        const char* payer; // the payer block after the firm's name
    } cases[] = {{"", "", "", "", ""}, {"", "12", "", "Łódź", "<br>12<br>Łódź"},
        {"Długa", "", "00-001", "", "<br>ul. Długa<br>00-001"},
        {"Długa", "12", "00-001", "Łódź", "<br>ul. Długa 12<br>00-001 Łódź"}};
    form->Zlecenia1->trigger();
    frmBrowseZlec->FormActivate();
    for (const auto& k : cases) {
        CurrentFirm->NazwaPelna = QStringLiteral("Firma");
        CurrentFirm->Ulica = QString::fromUtf8(k.ulica);
        CurrentFirm->Dom = QString::fromUtf8(k.dom);
        CurrentFirm->KodPocztowy = QString::fromUtf8(k.kod);
        CurrentFirm->Miejscowosc = QString::fromUtf8(k.miejscowosc);
        test::MessageResponder boxes;
        // The first three rows lack the postal code, the town or both, and expect one message
        // each, even the first row where both are missing. The last row is complete and queues
        // none.
        if (CurrentFirm->KodPocztowy.isEmpty() || CurrentFirm->Miejscowosc.isEmpty())
            boxes.expect(QStringLiteral("W danych firmy „FT1” nie wpisano: adres siedziby."));
        frmBrowseZlec->Rachunek2->trigger();
        EXPECT_EQ(boxes.pending(), 0);
        ASSERT_NE(frmWydruku, nullptr);
        // The whole block is compared, markup included, so a stray break or a lone "ul." would
        // show.
        EXPECT_EQ(test::itemTexts(frmWydruku->Pages(), QStringLiteral("qrrZleceniodawca")),
            QStringList{QStringLiteral("<b>Firma</b>") + QString::fromUtf8(k.payer)})
            << k.ulica << "/" << k.dom;
        // The contractor has no address at all: nothing is printed for it.
        EXPECT_EQ(test::itemTexts(frmWydruku->Pages(), QStringLiteral("qrlAdres")), QStringList());
        // An empty list means that the page has no such item, which differs from an item printed
        // with empty text.
        EXPECT_EQ(test::itemTexts(frmWydruku->Pages(), QStringLiteral("qrlMiasto")), QStringList());
        EXPECT_EQ(test::itemTexts(frmWydruku->Pages(), QStringLiteral("qrlTextUmowy")),
            QStringList{QStringLiteral("Sprzątanie biura")});
    }
}

// The health lines follow the bill's own year: before 2003 the whole
// contribution as deducted and nothing withheld.
TEST_F(RachunkiPrintTest, HealthLinesByTheBillsYear)
{
    const int c = contract(anna, 1, QStringLiteral("U/2"));
    // Both bills carry the same three amounts and differ in date alone. The one of 31 December
    // 2002 must show KwotaKCH, 55,00, and zero withheld; the one of the next day SkladkaOdliczona
    // and SkladkaPotrZWyn. The contract and the working month lie in 2004, so neither can be the
    // source of the year.
    const struct {
        QDate date;
        const char* odliczona;
        const char* potracona;
    } cases[] = {
        {QDate(2002, 12, 31), "55,00 zł", "0,00 zł"}, {QDate(2003, 1, 1), "80,10 zł", "93,02 zł"}};
    // Kept in the order of cases, so that ids[i] and cases[i] belong together in the loop below.
    QList<int> ids;
    for (const auto& k : cases)
        ids << bill(c, anna, QStringLiteral("H"), k.date, 100,
            {{QStringLiteral("KwotaKCH"), 55.0}, {QStringLiteral("SkladkaOdliczona"), 80.1},
                {QStringLiteral("SkladkaPotrZWyn"), 93.02}});
    form->Zlecenia1->trigger();
    frmBrowseZlec->FormActivate();
    for (int i = 0; i < ids.size(); ++i) {
        ASSERT_TRUE(frmBrowseZlec->tblRachunki->locate(QStringLiteral("Id"), ids[i]));
        // Marked rows would take the place of the row under the cursor, so marks are cleared to
        // print just the bill located above.
        frmBrowseZlec->grdRachunki->clearMarks();
        frmBrowseZlec->Rachunek2->trigger();
        const QString text = pages();
        EXPECT_TRUE(text.contains(
            QStringLiteral("Składka ub.zdr. odliczona : ") + QString::fromUtf8(cases[i].odliczona)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Składka ub.zdr. potr. z wyn. : ")
            + QString::fromUtf8(cases[i].potracona)));
    }
}

// The bill browser lists the working month's bills of the working
// department, prints the marked ones in its order, both captions, and names
// the bills whose contractor or contract is gone instead of printing another
// person's data.
TEST_F(RachunkiPrintTest, BillBrowserListsMarksAndPrints)
{
    // The contracts are in departments 2 and 3 while the working department is 1. Their bills are
    // listed all the same, as department 1 here stands for the whole firm.
    const int own = contract(anna, 2, QStringLiteral("U/D2"));
    const int other = contract(jan, 3, QStringLiteral("U/D3"));
    // The dates sit on the edges of the month: 1 and 31 March belong to the list, 29 February and
    // 1 April do not. The id 9999 matches no contract or contractor made here, which gives one
    // bill without a contract and one without a person.
    bill(own, anna, QStringLiteral("first"), QDate(2004, 3, 1), 100);
    bill(other, jan, QStringLiteral("last"), QDate(2004, 3, 31), 200);
    bill(own, anna, QStringLiteral("april"), QDate(2004, 4, 1), 300);
    bill(own, anna, QStringLiteral("february"), QDate(2004, 2, 29), 400);
    bill(9999, anna, QStringLiteral("orphan"), QDate(2004, 3, 15), 500);
    bill(own, 9999, QStringLiteral("nobody"), QDate(2004, 3, 16), 600);

    TfrmBrRachunki& w = openBills();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Umowy zlecenia [ Rachunki ]"));
    // The rows come in the order they were inserted, not by date: "last" of 31 March stands before
    // "orphan" of 15 March.
    EXPECT_EQ(listedBills(w),
        (QStringList{QStringLiteral("first"), QStringLiteral("last"), QStringLiteral("orphan"),
            QStringLiteral("nobody")}));
    EXPECT_EQ(w.grdBrowse->column(0)->title(), QStringLiteral("IMIE"));
    // Columns are addressed by position, so adding or moving a column in the grid means changing
    // these numbers as well.
    EXPECT_EQ(w.grdBrowse->column(5)->color(), QColor(192, 220, 192));
    EXPECT_EQ(w.grdBrowse->column(9)->color(), QColor(240, 202, 166));
    // bill() writes no first name, so this value has to come from the contractor's own row.
    EXPECT_EQ(
        w.tblRachunki->fieldByName(QStringLiteral("Imie")).asString(), QStringLiteral("Anna"));

    // Space on the last row marks it and leaves the cursor there.
    w.tblRachunki->last();
    int key = Qt::Key_Space;
    w.grdBrowseKeyDown(key, {});
    EXPECT_TRUE(w.grdBrowse->isCurrentRowMarked());
    // The cursor may rest on the last record or report the end of the data; either counts as not
    // having moved away from the last row.
    EXPECT_TRUE(w.tblRachunki->eof() || w.tblRachunki->recNo() == w.tblRachunki->recordCount());
    w.grdBrowse->clearMarks();

    // Three marked, out of order: three pages in the grid's order; the
    // missing contract and contractor print empty and are named once.
    for (const char* number : {"nobody", "first", "orphan"}) {
        // Marking acts on the current row, so the cursor has to be moved to each bill first.
        ASSERT_TRUE(
            w.tblRachunki->locate(QStringLiteral("NumerRachunkuUser"), QLatin1String(number)));
        w.grdBrowse->setCurrentRowMarked(true);
    }
    {
        test::MessageResponder boxes;
        // The bills are named in the grid's order, orphan before nobody, although nobody was
        // marked first.
        boxes.expect(QStringLiteral("Rachunki bez zleceniobiorcy lub umowy w kartotece (ich dane "
                                    "wydrukowano puste): orphan, nobody"));
        w.RachunekDzielo1->trigger();
    }
    EXPECT_EQ(frmWydruku->PageCount(), 3);
    EXPECT_FALSE(form->RachunekDoDziela);
    const QStringList numbers
        = test::itemTexts(frmWydruku->Pages(), QStringLiteral("qrlNumerRachunku"));
    EXPECT_EQ(numbers,
        (QStringList{QStringLiteral("first"), QStringLiteral("orphan"), QStringLiteral("nobody")}));
    EXPECT_EQ(test::itemTexts(frmWydruku->Pages(), QStringLiteral("qrlZleceniobiorca")),
        QStringList(3, QStringLiteral("Wykonawca:")));
    // No contract: no contract number; no contractor: nobody's PESEL.
    const QStringList texts = test::reportText(frmWydruku->Pages()).split(QLatin1Char('\f'));
    // Checked before indexing: the page texts are separated by form feeds, and three pages must
    // give exactly three parts.
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("U/D2")));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("44051401359")));
    // The prefix covers both U/D2 and U/D3, so no contract's number may appear on the orphan's
    // page, its own contractor's included.
    EXPECT_FALSE(texts[1].contains(QStringLiteral("U/D")));
    EXPECT_TRUE(texts[2].contains(QStringLiteral("U/D2")));
    // This bill has a contract, held by Anna, but its own person is missing. Neither Anna's number
    // nor Jan's may fill the gap.
    EXPECT_FALSE(texts[2].contains(QStringLiteral("44051401359")));
    EXPECT_FALSE(texts[2].contains(QStringLiteral("72030412345")));

    // None marked: the bill under the cursor, plain captions again.
    w.grdBrowse->clearMarks();
    ASSERT_TRUE(w.tblRachunki->locate(QStringLiteral("NumerRachunkuUser"), QStringLiteral("last")));
    w.Rachunek1->trigger();
    EXPECT_EQ(test::itemTexts(frmWydruku->Pages(), QStringLiteral("qrlNumerRachunku")),
        QStringList{QStringLiteral("last")});
    EXPECT_EQ(test::itemTexts(frmWydruku->Pages(), QStringLiteral("qrlZleceniobiorca")),
        QStringList{QStringLiteral("Zleceniobiorca :")});

    // One department: its contracts' bills only; the orphan under all
    // departments alone, without an error.
    A_Dzial = 2;
    // Setting the global alone does not change the list, so the filter is applied by hand. The
    // department is taken from the contract: "nobody" stays in the list of department 2 through
    // its contract, while "orphan", having none, drops out.
    w.FilterMonth();
    EXPECT_EQ(listedBills(w), (QStringList{QStringLiteral("first"), QStringLiteral("nobody")}));
    // Neither contract is in department 5, so the list is empty and printing must answer with a
    // message.
    A_Dzial = 5;
    w.FilterMonth();
    EXPECT_TRUE(w.tblRachunki->isEmpty());
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Brak rachunkow do wydrukowania."));
        w.Rachunek1->trigger();
    }

    // The working month moved: April's bill.
    A_Dzial = 1;
    A_Miesiac = 4;
    // Here FilterMonth is not called directly: the open browser must follow the main window's
    // signal by itself and move from March to April.
    emit form->periodRefreshed();
    EXPECT_EQ(listedBills(w), QStringList{QStringLiteral("april")});

    w.close();
    // The closed window is destroyed when its deferred deletion is delivered, and the global
    // pointer must then be null. The reference w is no longer valid after this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBrRachunki, nullptr);
}

// Without the right to see contracts the browser does not open.
TEST_F(RachunkiPrintTest, BillBrowserNeedsTheRight)
{
    // Set before the trigger, which must stop at the message and leave no browser behind. The menu
    // item is a different one from that used by openBills.
    RightZlecView = false;
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Brak uprawnień do przeglądania dokumentów zleceniowych."));
    form->findChild<QAction*>(QStringLiteral("mItemZleceniaRachunki4"))->trigger();
    EXPECT_EQ(frmBrRachunki, nullptr);
}

// The summary of a period from "Zestawienie tabelkowe": the period's bills of
// the ticked types, sorted by name, with the totals, the amount to pay and
// its words; the health column chosen by each bill's own year.
TEST_F(RachunkiPrintTest, SummaryOfAPeriod)
{
    // The two contracts differ in type, 0 and 1, so that unticking one type in the dialog removes
    // Jan's bill and leaves Anna's.
    const int own = contract(anna, 2, QStringLiteral("U/A"));
    const int art = contract(jan, 2, QStringLiteral("U/J"), {}, 1);
    bill(own, anna, QStringLiteral("A1"), QDate(2004, 3, 31), 100,
        {{QStringLiteral("Przelew"), 60.0}, {QStringLiteral("Wyplata"), 40.0}});
    // The odd 0.004 tests the rounding. Przelew and Wyplata of the two remaining bills give 60 +
    // 40 + 200.004 = 300.004, which must appear as 300,00 and in words as three hundred with zero
    // groszy.
    bill(own, anna, QStringLiteral("A2"), QDate(2004, 3, 10), 200,
        {{QStringLiteral("Wyplata"), 200.004}});
    bill(own, anna, QStringLiteral("A3"), QDate(2004, 4, 1), 400,
        {{QStringLiteral("Wyplata"), 400.0}});
    bill(art, jan, QStringLiteral("J1"), QDate(2004, 3, 15), 300,
        {{QStringLiteral("Wyplata"), 300.0}});
    QAction* item = form->findChild<QAction*>(QStringLiteral("Zestawienietabelkowe1"));
    ASSERT_NE(item, nullptr);
    test::ModalDriver modal;
    modal.expect<TfrmDialogWyZlecone>([](TfrmDialogWyZlecone& d) {
        // The dialog has to open with the working month as its period, first day to last. That
        // range already leaves out A3 of 1 April; the untick below leaves out J1.
        EXPECT_EQ(d.dteOkresOd->date(), QDate(2004, 3, 1));
        EXPECT_EQ(d.dteOkresDo->date(), QDate(2004, 3, 31));
        d.frmTypUmowy->chbArtystyczne->setChecked(false);
        d.rgrpSortowanie->setItemIndex(1);
        d.bbnOK->click();
    });
    item->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    keepPages(QStringLiteral("zestawienie-tabelkowe"));
    const QString text = pages();
    for (const char* expected : {"Zestawienie wypłat za okres : 01-03-2004 ÷ 31-03-2004", "A2",
             "Razem", "Kwota do wypłaty : 300,00 zł", "Słownie : trzysta złotych zero groszy",
             "Sporządził :", "Imie i Nazwisko"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    for (const char* absent : {"A3", "J1", "Zlecenia (PIT 8A)"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;
    // The same preview goes through the print button as well, to show that the amount line and its
    // words also reach the printed file.
    const QString pdf = printedPdfText();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Kwota do wypłaty :"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("trzysta złotych zero groszy")));

    // Across the turn of 2003: the whole contribution of 2002, the part
    // withheld from 2003 on.
    bill(own, anna, QStringLiteral("H2002"), QDate(2002, 12, 20), 10,
        {{QStringLiteral("KwotaKCH"), 11.0}, {QStringLiteral("SkladkaPobrana"), 3.0}});
    bill(own, anna, QStringLiteral("H2003"), QDate(2003, 1, 10), 15,
        {{QStringLiteral("KwotaKCH"), 20.0}, {QStringLiteral("SkladkaPobrana"), 7.0}});
    modal.expect<TfrmDialogWyZlecone>([](TfrmDialogWyZlecone& d) {
        // The range reaches back before the working month and spans both new bills, whose own
        // dates decide that they are included.
        d.dteOkresOd->setDate(QDate(2002, 12, 1));
        d.dteOkresDo->setDate(QDate(2003, 1, 31));
        d.bbnOK->click();
    });
    item->trigger();
    const QString health = pages();
    // H2002 contributes its KwotaKCH of 11 and H2003 its SkladkaPobrana of 7, so the column adds
    // up to 18. Finding 20,00 would mean that the whole contribution was taken for 2003 too. The
    // incomes, 10 and 15, are chosen so as not to produce any of these figures.
    for (const char* expected : {"11,00 zł", "7,00 zł", "18,00 zł"})
        EXPECT_TRUE(health.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                  << health.toStdString();
    EXPECT_FALSE(health.contains(QStringLiteral("20,00 zł")));
}

// Nothing to print: no type ticked, "do" before "od", or no bill; the
// message and no preview.
TEST_F(RachunkiPrintTest, SummaryOfAPeriodWithNothingToPrint)
{
    bill(contract(anna, 2, QStringLiteral("U/A")), anna, QStringLiteral("A1"), QDate(2004, 3, 5),
        100);
    // Each entry makes one choice in the dialog that excludes the bill of 5 March: no type ticked,
    // a period from 31 back to 1 March, and a period starting on 6 March, one day too late.
    const std::function<void(TfrmDialogWyZlecone&)> cases[]
        = {[](TfrmDialogWyZlecone& d) { d.frmTypUmowy->OdznaczWszystkie->trigger(); },
            [](TfrmDialogWyZlecone& d) {
                d.dteOkresOd->setDate(QDate(2004, 3, 31));
                d.dteOkresDo->setDate(QDate(2004, 3, 1));
            },
            [](TfrmDialogWyZlecone& d) { d.dteOkresOd->setDate(QDate(2004, 3, 6)); }};
    for (const auto& choose : cases) {
        test::ModalDriver modal;
        // Capturing choose by reference is fine because the dialog is opened and answered by the
        // trigger in the same pass of the loop.
        modal.expect<TfrmDialogWyZlecone>([&choose](TfrmDialogWyZlecone& d) {
            choose(d);
            d.bbnOK->click();
        });
        test::MessageResponder boxes;
        boxes.expect(
            QStringLiteral("Brak rachunków do umów zlecenia / o dzieło w wybranym okresie."));
        form->findChild<QAction*>(QStringLiteral("Zestawienietabelkowe1"))->trigger();
        // Either no preview exists or it has no pages. Deferred deletions are not delivered here,
        // so an empty one may still be waiting for its removal.
        EXPECT_TRUE(frmWydruku == nullptr || frmWydruku->PageCount() == 0);
    }
}

// "Sumy wg działów": the working month's bills of every department summed
// per department; the contribution base only where contributions were paid.
TEST_F(RachunkiPrintTest, SumsByDepartment)
{
    const int a = contract(anna, 1, QStringLiteral("U/1"));
    const int b = contract(jan, 2, QStringLiteral("U/2"));
    // A1 paid contributions, so its base of 777 counts; B1 has a base of 555 but no SkladkaZUS, so
    // 555,00 must not appear.
    bill(a, anna, QStringLiteral("A1"), QDate(2004, 3, 1), 1000,
        {{QStringLiteral("SkladkaZUS"), 100.0}, {QStringLiteral("PrzychodEmerytRentowo"), 777.0},
            {QStringLiteral("Wyplata"), 11.11}});
    bill(a, anna, QStringLiteral("A2"), QDate(2004, 3, 31), 500,
        {{QStringLiteral("Wyplata"), 22.22}});
    bill(a, anna, QStringLiteral("A3"), QDate(2004, 4, 1), 9000);
    bill(b, jan, QStringLiteral("B1"), QDate(2004, 3, 20), 300,
        {{QStringLiteral("PrzychodEmerytRentowo"), 555.0}, {QStringLiteral("Wyplata"), 44.44}});
    // The working department is set to 2, yet department 1 must still be in the result: this
    // summary does not follow the working department.
    A_Dzial = 2;
    test::ModalDriver modal;
    modal.expect<TfrmDialogWyZleconeTyp>([](TfrmDialogWyZleconeTyp& d) { d.bbnOK->click(); });
    form->findChild<QAction*>(QStringLiteral("mniSumywgdzialow1"))->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    keepPages(QStringLiteral("sumy-wg-dzialow"));
    const QString text = pages();
    // Department 1 has 1000 + 500 = 1500 income and 11.11 + 22.22 = 33.33 paid out. With B1 the
    // totals are 1800 and 33.33 + 44.44 = 77.77. The 9000 of A3 is dated 1 April and stays out.
    for (const char* expected :
        {"Zestawienie rachunków z miesiąca : MARZEC", "Wszystkie", "Produkcja", "1 500,00 zł",
            "777,00 zł", "33,33 zł", "1 800,00 zł", "77,77 zł", "Razem"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    for (const char* absent : {"9 000", "555,00"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent;

    modal.expect<TfrmDialogWyZleconeTyp>([](TfrmDialogWyZleconeTyp& d) {
        // Both contracts are of type 0, so without this tick nothing is left to sum and the
        // message is expected.
        d.frmTypUmowy->chbZlecenia->setChecked(false);
        d.bbnOK->click();
    });
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Brak umów zlecenia i o dzieło w wybranym okresie"));
    form->findChild<QAction*>(QStringLiteral("mniSumywgdzialow2"))->trigger();
}

// The contract-text dictionary from "Treści umowów zlec.": names refused
// when empty, too long or taken, with the dialog open and the text kept; a
// text with braces, backslashes, a line break and Polish letters stored as
// typed, renamed, picked into a contract in its editor, then deleted.
TEST_F(RachunkiPrintTest, ContractTextsPickedIntoAContract)
{
    form->findChild<QAction*>(QStringLiteral("miSl_TResciUmZlec"))->trigger();
    ASSERT_NE(frmbrSlTresciUmowZlec, nullptr);
    // The frame belongs to the dictionary window, so this reference serves until that window is
    // closed; the end of the test fetches the frame anew.
    TfrmsSlTresciUmowyZlec& frame = *frmbrSlTresciUmowZlec->frmsSlTresciUmowyZlec;
    EXPECT_FALSE(frame.btnEdycja->isEnabled());
    // isVisibleTo asks about the button relative to the frame, whatever the state of the windows
    // around it. Picking is offered in the window opened from the contract editor, not in the
    // dictionary itself.
    EXPECT_FALSE(frame.btnWybierz->isVisibleTo(&frame));
    const QString text = QStringLiteral("Prace {remontowe} \\ dach\nŻółta elewacja");
    test::ModalDriver modal;
    // The first entry is there to be in the way: its name is the one refused as already taken when
    // the second is added.
    modal.expect<TfmrSlTresciUmowZlec>([](TfmrSlTresciUmowZlec& d) {
        d.edtNazwa->setText(QStringLiteral("Istniejąca"));
        d.memTresc->setPlainText(QStringLiteral("stara"));
        d.bbnOK->click();
    });
    frame.btnDodaj->click();
    EXPECT_TRUE(frame.btnEdycja->isEnabled());
    modal.expect<TfmrSlTresciUmowZlec>([&text](TfmrSlTresciUmowZlec& d) {
        d.memTresc->setPlainText(text);
        // An empty name, one of 31 characters, just over the limit of 30, and the name of the
        // first entry. One dialog goes through all three, so a refusal that closed it or cleared
        // the text would be noticed.
        const std::pair<QString, const char*> refused[] = {{QString(), "Musisz podać nazwę umowy"},
            {QString(31, QLatin1Char('x')), "Nazwa umowy może mieć najwyżej 30 znaków."},
            {QStringLiteral("Istniejąca"), "Treść umowy o nazwie \"Istniejąca\" już istnieje."}};
        for (const auto& [name, message] : refused) {
            d.edtNazwa->setText(name);
            test::MessageResponder boxes;
            boxes.expect(QString::fromUtf8(message));
            d.bbnOK->click();
            EXPECT_EQ(d.memTresc->toPlainText(), text);
        }
        d.edtNazwa->setText(QStringLiteral("Remont dachu"));
        d.bbnOK->click();
    });
    frame.btnDodaj->click();
    // After adding, the cursor must stand on the new entry, because the edit button below works on
    // the current row.
    EXPECT_EQ(frame.tblTresci->fieldByName(QStringLiteral("Nazwa")).asString(),
        QStringLiteral("Remont dachu"));
    modal.expect<TfmrSlTresciUmowZlec>([](TfmrSlTresciUmowZlec& d) {
        EXPECT_EQ(d.edtNazwa->text(), QStringLiteral("Remont dachu"));
        d.edtNazwa->setText(QStringLiteral("Dach"));
        d.bbnOK->click();
    });
    frame.btnEdycja->click();
    EXPECT_EQ(
        frame.tblTresci->fieldByName(QStringLiteral("Nazwa")).asString(), QStringLiteral("Dach"));
    // Renaming changed the existing entry: there are still two, not three.
    EXPECT_EQ(frame.tblTresci->recordCount(), 2);
    frmbrSlTresciUmowZlec->close();

    // Picked into a contract in its editor: the whole text replaced.
    contract(anna, 1, QStringLiteral("U/T"), QStringLiteral("do zastąpienia"));
    form->Zlecenia1->trigger();
    frmBrowseZlec->FormActivate();
    // The click on btnTrescUmowy opens the picker while this handler is still running, so the
    // picker's answer has to be queued before the editor is opened. The contract is saved after
    // the picker has closed.
    modal.expect<TfrmEditZlec>([](TfrmEditZlec& e) {
        e.FormActivate();
        e.btnTrescUmowy->click();
        e.btnOK->click();
    });
    modal.expect<TfrmFindTrscUmowy>([](TfrmFindTrscUmowy& picker) {
        TfrmsSlTresciUmowyZlec& f = *picker.frmsSlTresciUmowyZlec;
        EXPECT_TRUE(f.btnWybierz->isEnabled());
        // An ASSERT inside a lambda leaves just the lambda: if the entry is missing, nothing is
        // picked and the comparison of the texts below fails.
        ASSERT_TRUE(f.tblTresci->locate(QStringLiteral("Nazwa"), QStringLiteral("Dach")));
        f.btnWybierz->click();
    });
    frmBrowseZlec->bbtEdit->click();
    // The browser's list is rebuilt before it is read, so that the comparison sees what the editor
    // stored. The old text must be gone and the braces, backslash and line break unchanged.
    frmBrowseZlec->RebuildLocalZlec();
    EXPECT_EQ(
        frmBrowseZlec->qryZlecenia->fieldByName(QStringLiteral("TextUmowy")).asString(), text);

    // "&Usuń" asks nothing.
    form->findChild<QAction*>(QStringLiteral("miSl_TResciUmZlec"))->trigger();
    TfrmsSlTresciUmowyZlec& again = *frmbrSlTresciUmowZlec->frmsSlTresciUmowyZlec;
    // Two clicks for the two entries, Istniejąca and Dach. No answer is queued, as deletion opens
    // no question. With the dictionary empty, editing and deleting must be disabled again.
    again.btnUsun->click();
    again.btnUsun->click();
    EXPECT_TRUE(again.tblTresci->isEmpty());
    EXPECT_FALSE(again.btnEdycja->isEnabled());
    EXPECT_FALSE(again.btnUsun->isEnabled());
}

} // namespace
