#include "common/forms/wydrukdialog.h"
#include "common/forms/wydruku.h"
#include "declarations/pit11/edpit11_2006.h"
#include "declarations/pit11/edpit11_2014.h"
#include "declarations/pit12/edpit12_2013.h"
#include "declarations/pit40/edpit40_2014.h"
#include "declarations/pit8b/edpit8b_2003.h"
#include "framework/brbank.h"
#include "hr/card/browseperson.h"
#include "mainwindow/mainzus.h"
#include "platform/db/session.h"
#include "platform/report/document.h"
#include "tests/declarations/declrows.h"
#include "tests/mainwindow/declwalk.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

#include <tuple>

namespace {

// The main window of a firm working in December 2014, printing the older
// declaration editions on the print package's pages; the preview's pages go
// to PDF files that pdftotext reads back.
class PitPrintWalkTest : public mwtest::DeclarationWalkTest {
protected:
    PitPrintWalkTest()
        : DeclarationWalkTest(QStringLiteral("druk"))
    {
    }
    void SetUp() override { startUpIn(2014, 12); }
    void TearDown() override
    {
        if (frmMyBrowse)
            frmMyBrowse->close();
        if (frmBrowsePerson)
            frmBrowsePerson->close();
        DeclarationWalkTest::TearDown();
    }

    db::Session& session() { return form->ssnYD().session(); }

    // A declaration of 2014 of kind `typ` for a new employee (none for the
    // firm's kinds), with value rows (position, text, Typ); its header ID.
    int addDeclaration(TPitTyp typ, int ver, int person, const QString& name,
        const QList<std::tuple<int, QString, int>>& values, int rok = 2014)
    {
        addRow(FirmDbPath, QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Rok"), rok}, {QStringLiteral("Miesiac"), 12},
                {QStringLiteral("Pracownik"), person}, {QStringLiteral("Typ"), int(typ)},
                {QStringLiteral("Ver"), ver}, {QStringLiteral("ImieNazwisko"), name}});
        const int id = decltest::storedHeader(session(), FirmDbPath, typ, person);
        for (const auto& [n, text, kind] : values)
            addRow(FirmDbPath, QStringLiteral("f0028Y&D"),
                {{QStringLiteral("ID_Parent"), id}, {QStringLiteral("ID_Pola"), n},
                    {QStringLiteral("Typ"), kind}, {QStringLiteral("Wartosc"), text}});
        return id;
    }

    // A PIT-11 of 2014 for a new employee: page 1 names him in position 8,
    // page 2 in position 73, and position 25 holds an amount.
    int addPit11(const QString& surname, int ver = 22)
    {
        const int person = int(test::makeEmployee(session(), FirmDbPath, {.nazwisko = surname}));
        addDeclaration(typPit11, ver, person, surname + QStringLiteral(" Jan"),
            {{8, QStringLiteral("P1-") + surname, 0}, {73, QStringLiteral("P2-") + surname, 0},
                {25, QStringLiteral("1234,5"), 10}});
        return person;
    }

    // The preview's pages printed to a PDF file: the text of each page.
    QStringList printedPages()
    {
        const QString file = dir.file(QStringLiteral("druk%1.pdf").arg(++files));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QPrinter* previous = SetCurrentPrinter(&printer);
        frmWydruku->WydrukClick();
        SetCurrentPrinter(previous);
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        if (!process.waitForFinished(30000) || process.exitCode() != 0)
            return {QStringLiteral("<pdftotext failed>")};
        QStringList pages = QString::fromUtf8(process.readAllStandardOutput())
                                .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        for (QString& page : pages)
            page = page.simplified();
        pages.removeAll(QString());
        return pages;
    }

    // Which declaration and page each printed page is ("Kowalski 1").
    static QStringList identify(const QStringList& pages, const QStringList& surnames)
    {
        QStringList found;
        for (const QString& page : pages) {
            QString which = QStringLiteral("?");
            for (const QString& surname : surnames)
                for (int p : {1, 2, 3})
                    if (page.contains(QStringLiteral("P%1-%2").arg(p).arg(surname)))
                        which = QStringLiteral("%1 %2").arg(surname).arg(p);
            found << which;
        }
        return found;
    }

    // The texts of each page the preview holds, without printing them.
    static QStringList previewPages()
    {
        QStringList pages;
        if (!frmWydruku)
            return pages;
        for (const report::Page& page : frmWydruku->Pages().pages) {
            QStringList texts;
            for (const report::Item& item : page.items)
                texts << item.text;
            pages << texts.join(QLatin1Char(' '));
        }
        return pages;
    }

    void closeBrowsers()
    {
        if (frmMyBrowse)
            frmMyBrowse->close();
        if (frmBrowsePerson)
            frmBrowsePerson->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void markRow(ui::DbGrid& grid, const QString& field, int value)
    {
        ASSERT_TRUE(grid.dataset()->locate(field, value));
        grid.setCurrentRowMarked(true);
    }

    int files = 0;
};

// "Dokumenty" › "Deklaracje PIT" › "PIT - 11", three declarations marked, the
// print button, in every page order: the older one is named and left out,
// the others print their own values in the order the mode asks.
TEST_F(PitPrintWalkTest, TheRegisterPrintsTheMarkedPit11InEveryPageOrder)
{
    const int kowalski = addPit11(QStringLiteral("Kowalski"));
    const int stary = addPit11(QStringLiteral("Stary"), 21);
    const int nowak = addPit11(QStringLiteral("Nowak"));
    auto* item = form->findChild<QAction*>(QStringLiteral("PIT113"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_NE(frmMyBrowse, nullptr);
    ui::DbGrid& grid = *frmMyBrowse->DBbankGrid;
    for (int person : {kowalski, stary, nowak})
        markRow(grid, QStringLiteral("Pracownik"), person);

    const QStringList names
        = {QStringLiteral("Kowalski"), QStringLiteral("Stary"), QStringLiteral("Nowak")};
    const struct {
        quint8 mode;
        QStringList pages;
    } orders[] = {
        {2, {"Kowalski 1", "Kowalski 2", "Nowak 1", "Nowak 2"}},
        {0, {"Kowalski 2", "Nowak 2"}},
        {1, {"Kowalski 1", "Nowak 1"}},
        {3, {"Kowalski 1", "Nowak 1", "Kowalski 2", "Nowak 2"}},
    };
    bool first = true;
    for (const auto& order : orders) {
        SCOPED_TRACE(int(order.mode));
        PrintPagesMode = order.mode;
        test::MessageResponder messages;
        if (first)
            messages.expect(QStringLiteral("Należy usunąć PIT i utworzyć na nowo.\r\nPracownik: "
                                           "Stary Jan"));
        frmMyBrowse->rxsbPrint->click();
        EXPECT_EQ(messages.pending(), 0);
        ASSERT_NE(frmWydruku, nullptr);
        const QStringList pages = printedPages();
        EXPECT_EQ(identify(pages, names), order.pages);
        EXPECT_NE(ui::mdiArea()->activeSubWindow(), frmMyBrowse->mdiSubWindow())
            << "the register goes behind";
        if (first) {
            EXPECT_TRUE(pages.value(0).contains(QStringLiteral("1 234,50")));
            EXPECT_TRUE(pages.value(0).contains(QStringLiteral("(21)")));
            EXPECT_EQ(grid.markedCount(), 2) << "the older declaration is unmarked";
        }
        first = false;
    }
}

// Every print command of the marked declarations and of the marked
// employees, two of each marked, in each page order: the pages it adds, "A2"
// being page 2 of the first declaration. Page 1 of a declaration holds
// "P1-<surname>" in its first position, and so on.
TEST_F(PitPrintWalkTest, EveryCommandAddsItsPagesInEachPageOrder)
{
    const struct {
        const char* item; // of the register (opened from the menu) or of the main window
        bool employees;
        TPitTyp typ;
        int year;
        int ver;
        QList<int> positions; // one on each page
        std::array<const char*, 4> orders; // modes 0 to 3
    } commands[] = {
        {"PIT401", false, typPit40, 2014, 21, {8, 60, 69},
            {"A2 B2", "A1 A3 B1 B3", "A1 A2 A3 B1 B2 B3", "A1 A3 A2 B1 B3 B2"}},
        {"PIT122", false, typPit12, 2014, 6, {2}, {"A1 B1", "A1 B1", "A1 B1", "A1 B1"}},
        {"PIT22", false, typPit2, 2014, 5, {2}, {"", "A1 B1", "A1 B1", "A1 B1"}},
        {"PIT8B1", false, typPit8B, 2006, 15, {8, 80},
            {"A2 B2", "A1 B1", "A1 A2 B1 B2", "A1 B1 A2 B2"}},
        {"mmiPIT_40", true, typPit40, 2014, 21, {8, 60, 69},
            {"A2 B2", "A1 A3 B1 B3", "A1 A2 A3 B1 B2 B3", "A1 A3 A2 B1 B3 B2"}},
        {"PIT21", true, typPit2, 2014, 5, {2}, {"", "A1 B1", "A1 B1", "A1 B1"}},
        {"PIT121", true, typPit12, 2014, 6, {2}, {"", "A1 B1", "A1 B1", "A1 B1"}},
        {"mniPIT_11", true, typPit11, 2014, 22, {8, 73},
            {"A2 B2", "A1 B1", "A1 A2 B1 B2", "A1 B1 A2 B2"}},
        {"PIT8B", true, typPit8B, 2006, 15, {8, 80},
            {"A2 B2", "A1 B1", "A1 A2 B1 B2", "A1 B1 A2 B2"}},
    };
    int made = 0;
    for (const auto& command : commands) {
        SCOPED_TRACE(command.item);
        A_Rok = command.year;
        // Surnames of their own, so that no other command's declaration is
        // taken for these.
        const QString suffix = QString(QChar(u'a' + made++));
        const QStringList surnames
            = {QStringLiteral("Adam") + suffix, QStringLiteral("Nowak") + suffix};
        QList<int> people;
        for (const QString& surname : surnames) {
            const int person
                = int(test::makeEmployee(session(), FirmDbPath, {.nazwisko = surname}));
            people << person;
            QList<std::tuple<int, QString, int>> values;
            for (int page = 1; page <= command.positions.size(); ++page)
                values.append({command.positions[page - 1],
                    QStringLiteral("P%1-%2").arg(page).arg(surname), 0});
            addDeclaration(command.typ, command.ver, person, surname + QStringLiteral(" Jan"),
                values, command.year);
        }
        std::function<void()> print;
        if (command.employees) {
            form->Pracownik->trigger();
            ASSERT_NE(frmBrowsePerson, nullptr);
            for (int person : people)
                markRow(*frmBrowsePerson->DBPersonGrid, QStringLiteral("ID"), person);
            QAction* item = form->findChild<QAction*>(QString::fromLatin1(command.item));
            ASSERT_NE(item, nullptr);
            print = [item] { item->trigger(); };
        } else {
            QAction* item = form->findChild<QAction*>(QString::fromLatin1(command.item));
            ASSERT_NE(item, nullptr);
            item->trigger();
            ASSERT_NE(frmMyBrowse, nullptr);
            for (int person : people)
                markRow(*frmMyBrowse->DBbankGrid, QStringLiteral("Pracownik"), person);
            print = [] { frmMyBrowse->rxsbPrint->click(); };
        }
        for (quint8 mode = 0; mode < 4; ++mode) {
            SCOPED_TRACE(int(mode));
            PrintPagesMode = mode;
            if (frmWydruku)
                frmWydruku->ClearPages();
            print();
            QStringList found = identify(previewPages(), surnames);
            found.replaceInStrings(surnames[0] + QLatin1Char(' '), QStringLiteral("A"));
            found.replaceInStrings(surnames[1] + QLatin1Char(' '), QStringLiteral("B"));
            EXPECT_EQ(found.join(QLatin1Char(' ')), QString::fromLatin1(command.orders[mode]));
            // The register of PIT-12 and PIT-8B goes behind its preview.
            if (!command.employees && (command.typ == typPit12 || command.typ == typPit8B)) {
                EXPECT_EQ(ui::mdiArea()->subWindowList(QMdiArea::StackingOrder).value(0),
                    frmMyBrowse->mdiSubWindow());
            }
        }
        closeBrowsers();
    }
    A_Rok = 2014;
}

// The employee register's "PIT - &12" prints a PIT-12 of another edition
// all the same, but keeps the preview open only when one passed the check.
TEST_F(PitPrintWalkTest, TheEmployeePit12PreviewStaysOnlyWhenOnePassedTheCheck)
{
    const struct {
        QList<int> versions;
        bool previewKept;
    } cases[] = {{{5}, false}, {{5, 6}, true}};
    int made = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.versions.size());
        QList<int> people;
        for (int ver : c.versions) {
            const QString surname = QStringLiteral("Osoba") + QString(QChar(u'a' + made++));
            people << int(test::makeEmployee(session(), FirmDbPath, {.nazwisko = surname}));
            addDeclaration(typPit12, ver, people.last(), surname + QStringLiteral(" Jan"),
                {{2, QStringLiteral("P1-") + surname, 0}});
        }
        form->Pracownik->trigger();
        ASSERT_NE(frmBrowsePerson, nullptr);
        for (int person : people)
            markRow(*frmBrowsePerson->DBPersonGrid, QStringLiteral("ID"), person);
        PrintPagesMode = 2;
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Należy usunąć PIT i utworzyć na nowo."));
        form->findChild<QAction*>(QStringLiteral("PIT121"))->trigger();
        EXPECT_EQ(messages.pending(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmWydruku != nullptr, c.previewKept);
        if (frmWydruku)
            frmWydruku->close();
        closeBrowsers();
    }
}

TEST_F(PitPrintWalkTest, NothingMarkedAsksToMark)
{
    addPit11(QStringLiteral("Kowalski"));
    form->findChild<QAction*>(QStringLiteral("PIT113"))->trigger();
    ASSERT_NE(frmMyBrowse, nullptr);
    test::MessageResponder messages;
    messages.expect(QStringLiteral(
        "Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana deklaracja PIT - 11.\r\n"
        "\r\nZaznaczyć pracownika można przy użyciu klawisza Spacji lub \r\nz wcisniętym "
        "klawiszem Ctrl i klikając lewym klawiszem myszy\r\nna nazwisku pracownika."));
    frmMyBrowse->rxsbPrint->click();
    EXPECT_EQ(messages.pending(), 0);
}

// The employee register's "Druk PIT 11" for an employee without a PIT-11:
// the year's editor opens for him, and the declaration it saves prints.
TEST_F(PitPrintWalkTest, TheEmployeeRegisterMakesTheMissingPit11AndPrintsIt)
{
    const int person = decltest::writePaidEmployee(session(), FirmDbPath, 2014);
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    markRow(*frmBrowsePerson->DBPersonGrid, QStringLiteral("ID"), person);
    PrintPagesMode = 2;
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT11_2014>([](TfrmEditPIT11_2014& f) { f.btnOK->click(); });
        auto* item = frmBrowsePerson->findChild<QAction*>(QStringLiteral("DrukPIT111"));
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_NE(decltest::storedHeader(session(), FirmDbPath, typPit11, person), 0);
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_EQ(frmWydruku->PageCount(), 2);
    const QStringList pages = printedPages();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Kowalski"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("(21)")));
}

// In 2006 the employee register's "PIT - 8B" makes the missing PIT-8B with
// the combined PIT-11/8B edition and prints it on that edition's pages.
TEST_F(PitPrintWalkTest, TheEmployeeRegisterMakesTheMissingPit8BOf2006AndPrintsIt)
{
    A_Rok = 2006;
    const int person
        = int(test::makeEmployee(session(), FirmDbPath, {.nazwisko = QStringLiteral("Kowalski")}));
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    markRow(*frmBrowsePerson->DBPersonGrid, QStringLiteral("ID"), person);
    PrintPagesMode = 2;
    {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Brak informacji o urzędzie skarbowym w kartotece "
                                       "pracownika Jan Kowalski."));
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT11_2006>([](TfrmEditPIT11_2006& f) {
            EXPECT_TRUE(f.lb_PIT11->font().strikeOut());
            f.btnOK->click();
        });
        frmBrowsePerson->findChild<QAction*>(QStringLiteral("DrukPIT8B1"))->trigger();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_NE(decltest::storedHeader(session(), FirmDbPath, typPit8B, person), 0);
    EXPECT_EQ(decltest::storedHeader(session(), FirmDbPath, typPit11, person), 0);
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_EQ(frmWydruku->PageCount(), 2);
    A_Rok = 2014;
}

// The employee register's "PIT - &12" for an employee without a PIT-12: the
// year's editor opens for him and the saved statement prints; one whose
// editor is cancelled is passed over, and in the order of odd pages then
// even ends the command, nothing written for him.
TEST_F(PitPrintWalkTest, TheEmployeeRegisterMakesTheMissingPit12AndPrintsIt)
{
    const int person
        = int(test::makeEmployee(session(), FirmDbPath, {.nazwisko = QStringLiteral("Kowalski")}));
    const int cancelled
        = int(test::makeEmployee(session(), FirmDbPath, {.nazwisko = QStringLiteral("Adamski")}));
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    ui::DbGrid& grid = *frmBrowsePerson->DBPersonGrid;
    markRow(grid, QStringLiteral("ID"), person);
    QAction* pit12 = form->findChild<QAction*>(QStringLiteral("PIT121"));
    ASSERT_NE(pit12, nullptr);
    PrintPagesMode = 2;
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT12_2013>([](TfrmEditPIT12_2013& f) { f.btnOK->click(); });
        pit12->trigger();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_NE(decltest::storedHeader(session(), FirmDbPath, typPit12, person), 0);
    ASSERT_NE(frmWydruku, nullptr);
    ASSERT_EQ(frmWydruku->PageCount(), 1);
    EXPECT_TRUE(previewPages()[0].contains(QStringLiteral("Kowalski")));

    markRow(grid, QStringLiteral("ID"), cancelled);
    for (const auto& [mode, pages] : {std::pair{2, 1}, std::pair{3, 0}}) {
        SCOPED_TRACE(mode);
        PrintPagesMode = quint8(mode);
        frmWydruku->ClearPages();
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT12_2013>([](TfrmEditPIT12_2013& f) { f.btnAnuluj->click(); });
        pit12->trigger();
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(decltest::storedHeader(session(), FirmDbPath, typPit12, cancelled), 0);
        EXPECT_EQ(grid.markedCount(), 2) << "passed over, still marked";
        EXPECT_EQ(frmWydruku ? frmWydruku->PageCount() : 0, pages);
    }
}

// In 2003 the employee register's "PIT - 8&B" makes the missing PIT-8B with
// the 2003 editor and prints its two pages; a cancelled editor unmarks the
// employee, nothing written for him.
TEST_F(PitPrintWalkTest, TheEmployeeRegisterMakesTheMissingPit8BOf2003AndPrintsIt)
{
    A_Rok = 2003;
    const int person
        = int(test::makeEmployee(session(), FirmDbPath, {.nazwisko = QStringLiteral("Kowalski")}));
    const int cancelled
        = int(test::makeEmployee(session(), FirmDbPath, {.nazwisko = QStringLiteral("Nowak")}));
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    ui::DbGrid& grid = *frmBrowsePerson->DBPersonGrid;
    markRow(grid, QStringLiteral("ID"), person);
    PrintPagesMode = 2;
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8b_2003>([](TfrmEditPIT8b_2003& f) { f.btnOK->click(); });
        form->PIT8B->trigger();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_NE(decltest::storedHeader(session(), FirmDbPath, typPit8B, person), 0);
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_EQ(frmWydruku->PageCount(), 2);

    ASSERT_TRUE(grid.dataset()->locate(QStringLiteral("ID"), person));
    grid.setCurrentRowMarked(false);
    markRow(grid, QStringLiteral("ID"), cancelled);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8b_2003>([](TfrmEditPIT8b_2003& f) { f.btnAnuluj->click(); });
        form->PIT8B->trigger();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_EQ(decltest::storedHeader(session(), FirmDbPath, typPit8B, cancelled), 0);
    EXPECT_EQ(grid.markedCount(), 0);
    A_Rok = 2014;
}

// The firm-level items read as the yearly returns from 2007, and the PIT-8B
// items go.
TEST_F(PitPrintWalkTest, CaptionsFollowTheWorkingYear)
{
    auto* register8b = form->findChild<QAction*>(QStringLiteral("PIT8B1"));
    ASSERT_NE(register8b, nullptr);
    A_Rok = 2006;
    form->UpdatePitMenuCaptions();
    EXPECT_EQ(form->PIT4->text(), QStringLiteral("PIT - &4"));
    EXPECT_EQ(form->PIT8A1->text(), QStringLiteral("PIT - 8&A"));
    EXPECT_EQ(
        form->findChild<QAction*>(QStringLiteral("PIT42"))->text(), QStringLiteral("PIT - 4"));
    EXPECT_TRUE(register8b->isVisible());
    EXPECT_TRUE(form->PIT8B->isVisible());
    A_Rok = 2007;
    form->UpdatePitMenuCaptions();
    EXPECT_EQ(form->PIT4->text(), QStringLiteral("PIT - &4R"));
    EXPECT_EQ(form->PIT8A1->text(), QStringLiteral("PIT - 8&AR"));
    EXPECT_EQ(
        form->findChild<QAction*>(QStringLiteral("PIT8a5"))->text(), QStringLiteral("PIT - 8AR"));
    EXPECT_EQ(form->findChild<QAction*>(QStringLiteral("tbt_PIT42"))->toolTip(),
        QStringLiteral("Wpowadzanie i edycja dokumentów PIT - 4R"));
    EXPECT_FALSE(register8b->isVisible());
    EXPECT_FALSE(form->PIT8B->isVisible());
    A_Rok = 2014;
}

// "Dokumenty" › "Deklaracje PIT" › "PIT - 40", two marked, the print
// button: six pages, pages 1 to 3 of each declaration with its own values.
TEST_F(PitPrintWalkTest, TheRegisterPrintsTwoMarkedPit40OnSixPages)
{
    QList<int> people;
    for (const QString& surname : {QStringLiteral("Kowalski"), QStringLiteral("Nowak")}) {
        const int person = int(test::makeEmployee(session(), FirmDbPath, {.nazwisko = surname}));
        people << person;
        addDeclaration(typPit40, 21, person, surname + QStringLiteral(" Jan"),
            {{8, QStringLiteral("P1-") + surname, 0}, {60, QStringLiteral("P2-") + surname, 0},
                {69, QStringLiteral("P3-") + surname, 0}, {25, QStringLiteral("5000"), 10},
                {28, QStringLiteral("1234"), 10}});
    }
    form->findChild<QAction*>(QStringLiteral("PIT401"))->trigger();
    ASSERT_NE(frmMyBrowse, nullptr);
    for (int person : people)
        markRow(*frmMyBrowse->DBbankGrid, QStringLiteral("Pracownik"), person);
    // The other page orders first: per declaration, odd pages before even.
    const struct {
        quint8 mode;
        QStringList pages;
    } orders[] = {
        {0, {"Kowalski 2", "Nowak 2"}},
        {1, {"Kowalski 1", "Kowalski 3", "Nowak 1", "Nowak 3"}},
        {3, {"Kowalski 1", "Kowalski 3", "Kowalski 2", "Nowak 1", "Nowak 3", "Nowak 2"}},
    };
    for (const auto& order : orders) {
        PrintPagesMode = order.mode;
        frmMyBrowse->rxsbPrint->click();
        EXPECT_EQ(identify(printedPages(), {QStringLiteral("Kowalski"), QStringLiteral("Nowak")}),
            order.pages)
            << int(order.mode);
    }
    PrintPagesMode = 2;
    frmMyBrowse->rxsbPrint->click();
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_EQ(frmWydruku->PageCount(), 6);
    const QStringList pages = printedPages();
    EXPECT_EQ(identify(pages, {QStringLiteral("Kowalski"), QStringLiteral("Nowak")}),
        (QStringList{"Kowalski 1", "Kowalski 2", "Kowalski 3", "Nowak 1", "Nowak 2", "Nowak 3"}));
    EXPECT_TRUE(pages.value(1).contains(QStringLiteral("5 000,00")));
    EXPECT_TRUE(pages.value(1).contains(QStringLiteral("1 234"))) << "whole złoty";
    EXPECT_TRUE(pages.value(1).contains(QStringLiteral("(20)")));
}

// The employee register's "Druk PIT 40" for an employee without a PIT-40:
// the year's editor opens for him, then the saved declaration prints.
TEST_F(PitPrintWalkTest, TheEmployeeRegisterMakesTheMissingPit40AndPrintsIt)
{
    const int person = decltest::writePaidEmployee(session(), FirmDbPath, 2014);
    // The tax scale of 2014 the editor computes by.
    taxScale({{QStringLiteral("Rok"), 2014}, {QStringLiteral("Stopa_1"), 85528.0},
        {QStringLiteral("Proc_1"), 18.0}, {QStringLiteral("Proc_2"), 32.0},
        {QStringLiteral("PlusKwota_1"), -556.02}});
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    markRow(*frmBrowsePerson->DBPersonGrid, QStringLiteral("ID"), person);
    PrintPagesMode = 2;
    {
        test::ModalDriver modal;
        modal.expect<TfrmEdPIT40_2014>([](TfrmEdPIT40_2014& f) { f.btnOK->click(); });
        frmBrowsePerson->findChild<QAction*>(QStringLiteral("DrukPIT401"))->trigger();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_NE(decltest::storedHeader(session(), FirmDbPath, typPit40, person), 0);
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_EQ(frmWydruku->PageCount(), 3);
    EXPECT_TRUE(printedPages().value(0).contains(QStringLiteral("Kowalski")));
}

// "&Zestawienia" › "&Firma" › "PIT - &4R": the year's PIT-4R on its four
// pages, in every page order.
TEST_F(PitPrintWalkTest, TheFirmMenuPrintsTheYearsPit4R)
{
    addDeclaration(typPit4R, 6, 0, QString(),
        {{8, QStringLiteral("Firma testowa 1"), 0}, {45, QStringLiteral("R2"), 0},
            {109, QStringLiteral("R3"), 0}, {170, QStringLiteral("R4"), 0}});
    ASSERT_EQ(form->PIT4->text(), QStringLiteral("PIT - &4R"));
    ASSERT_TRUE(form->Firma2->actions().contains(form->PIT4));
    form->Firma2Click();
    EXPECT_TRUE(form->PIT4->isEnabled());
    for (const auto& [mode, count] : {std::pair{2, 4}, std::pair{0, 2}, std::pair{3, 4}}) {
        PrintPagesMode = quint8(mode);
        form->PIT4->trigger();
        ASSERT_NE(frmWydruku, nullptr);
        EXPECT_EQ(frmWydruku->PageCount(), count) << mode;
    }
    PrintPagesMode = 2;
    form->PIT4->trigger();
    const QStringList pages = printedPages();
    ASSERT_EQ(pages.size(), 4);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Firma testowa 1")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("R2")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("R3")));
    EXPECT_TRUE(pages[3].contains(QStringLiteral("R4")));
    EXPECT_EQ(frmMyBrowse, nullptr) << "the register it opened is closed again";
}

// A form and year missing from the form-version table stops the print: the
// employee register is back on its row with its controls enabled, and the
// error names the table.
TEST_F(PitPrintWalkTest, AMissingFormVersionStopsThePrintAndRestoresTheGrid)
{
    QList<int> people;
    for (const QString& surname : {QStringLiteral("Kowalski"), QStringLiteral("Nowak")}) {
        const int person = int(test::makeEmployee(session(), FirmDbPath, {.nazwisko = surname}));
        people << person;
        addDeclaration(typPit8B, 15, person, surname, {{7, surname, 0}});
    }
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    ui::DbGrid& grid = *frmBrowsePerson->DBPersonGrid;
    for (int person : people)
        markRow(grid, QStringLiteral("ID"), person);
    db::Dataset& rows = *grid.dataset();
    rows.first();
    const int standing = rows.fieldByName(QStringLiteral("ID")).asInteger();
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Błąd w danych o wersjach pitów"));
    frmBrowsePerson->findChild<QAction*>(QStringLiteral("DrukPIT8B1"))->trigger();
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(rows.fieldByName(QStringLiteral("ID")).asInteger(), standing);
    EXPECT_FALSE(rows.controlsDisabled());
    EXPECT_EQ(grid.markedCount(), 2);
}

// A PIT-2 is checked against the version its year's editor writes (5 for
// 2014, which the form-version table does not list): it prints; one of an
// older version is named and left out.
TEST_F(PitPrintWalkTest, APit2IsCheckedAgainstItsEditorsVersion)
{
    const int current
        = int(test::makeEmployee(session(), FirmDbPath, {.nazwisko = QStringLiteral("Kowalski")}));
    const int older
        = int(test::makeEmployee(session(), FirmDbPath, {.nazwisko = QStringLiteral("Stary")}));
    addDeclaration(
        typPit2, 5, current, QStringLiteral("Kowalski Jan"), {{2, QStringLiteral("Kowalski"), 0}});
    addDeclaration(
        typPit2, 4, older, QStringLiteral("Stary Jan"), {{2, QStringLiteral("Stary"), 0}});
    form->findChild<QAction*>(QStringLiteral("PIT22"))->trigger();
    ASSERT_NE(frmMyBrowse, nullptr);
    for (int person : {current, older})
        markRow(*frmMyBrowse->DBbankGrid, QStringLiteral("Pracownik"), person);
    PrintPagesMode = 2;
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Pracownik: Stary Jan"));
    frmMyBrowse->rxsbPrint->click();
    EXPECT_EQ(messages.pending(), 0);
    ASSERT_NE(frmWydruku, nullptr);
    const QStringList pages = printedPages();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Kowalski")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("(4)"))) << "the 2013 edition";
}

// A kind and year the package has no pages for says so and opens no
// preview.
TEST_F(PitPrintWalkTest, NoPagesForTheYearIsSaid)
{
    A_Rok = 2004;
    const int person
        = int(test::makeEmployee(session(), FirmDbPath, {.nazwisko = QStringLiteral("Kowalski")}));
    addDeclaration(typPit8B, 14, person, QStringLiteral("Kowalski Jan"), {}, 2004);
    form->findChild<QAction*>(QStringLiteral("PIT8B1"))->trigger();
    ASSERT_NE(frmMyBrowse, nullptr);
    markRow(*frmMyBrowse->DBbankGrid, QStringLiteral("Pracownik"), person);
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Brak wzoru wydruku deklaracji PIT-8B za rok 2004."));
    frmMyBrowse->rxsbPrint->click();
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(frmWydruku, nullptr);
    A_Rok = 2014;
}

} // namespace
