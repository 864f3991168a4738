/*
 * Checks printing of stored PIT-11 declarations on PDF forms, starting from rows of a grid. A test
 * stores declarations in the database, shows them through the register's browse set, marks or
 * selects rows and lets TQvDrukowanieDeklaracjiPDF print them through the shared current printer.
 * The data version of a declaration picks the form kind. The fixture answers each print dialog
 * with a new file name, so jobs can be opened again and their pages compared as images.
 */
#include "declarations/print/uqvyddrukowaniedeklaracjipdf.h"
#include "declfixture.h"

#include "common/forms/wydrukdialog.h"
#include "common/msgbox.h"
#include "data/dmprc.h"
#include "platform/db/datasource.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QFile>
#include <QFileInfo>
#include <QPrinter>

namespace {

// Works through settings shared by the program, namely the current printer and the dialog handler,
// so the constructor saves both and the destructor restores them while the printer still exists.
class PdfPrintTest : public decltest::DeclarationTest {
public:
    PdfPrintTest()
        : program(QStringLiteral(ZENTARA_PROGRAM_FOLDER))
    {
        A_Rok = 2018;
        // Mode 2 prints all pages in one job, so one declaration means one dialog and one file.
        PrintPagesMode = 2;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(72);
        previousPrinter = SetCurrentPrinter(&printer);
        previousHandler = SetPrinterSetupHandler([this](QPrinter& p) {
            ++dialogs;
            // Numbering by dialog keeps earlier jobs from being overwritten; printedPage finds a
            // job by the same number.
            p.setOutputFileName(dir.file(QStringLiteral("wydruk%1.pdf").arg(dialogs)));
            return true;
        });
    }
    ~PdfPrintTest() override
    {
        SetCurrentPrinter(previousPrinter);
        SetPrinterSetupHandler(previousHandler);
    }

    // A stored PIT-11 of 2018 of a new employee with data version `ver`.
    int declaration(const QString& surname, int ver, const QString& refId = {})
    {
        const int e = employee(surname);
        const int id = header(e, ver, 2018);
        session->execSql(QStringLiteral("UPDATE \"f0027Y&D\" SET refid = :r, ImieNazwisko = :n "
                                        "WHERE ID = :i"),
            {{QStringLiteral("r"), refId}, {QStringLiteral("n"), surname},
                {QStringLiteral("i"), id}},
            firm);
        // Together with position 15 below, this gives a declaration two stored values, the count
        // ADataVersionWithoutAFormEndsTheAction expects to find untouched.
        value(id, 0, QVariant(), QStringLiteral("1234563218"));
        // P15, the surname on page 1, tells the printed declarations apart.
        value(id, 15, QVariant(), surname);
        return id;
    }

    // The register's grid over the browse set, as the browser shows it.
    ui::DbGrid& grid()
    {
        db::Dataset* browse = DmPrcGetBrowseSrc();
        // An open set is refreshed so that it sees rows stored since; declarations therefore have
        // to be created before grid() is called. The set belongs to the data module, and the
        // fixture just points its source at it.
        if (browse->isActive())
            browse->refresh();
        else
            browse->open();
        source.setDataset(browse);
        view.setDataSource(&source);
        return view;
    }

    // The page of a printed file as an image (empty when there is no such file).
    QImage printedPage(int job, int page)
    {
        PdfKit kit;
        // A job that was not printed gives a null image. Two null images compare equal, so tests
        // assert that one side is not null.
        if (kit.LoadFromFile(dir.file(QStringLiteral("wydruk%1.pdf").arg(job))) != 1)
            return {};
        kit.SelectPage(page);
        return kit.RenderPageToImage(72);
    }

    const ProgramFolderOverride program;
    test::TempDir dir;
    QPrinter printer{QPrinter::ScreenResolution};
    QPrinter* previousPrinter = nullptr;
    PrinterSetupHandler previousHandler;
    int dialogs = 0;
    db::DataSource source;
    ui::DbGrid view;
};

} // namespace

TEST_F(PdfPrintTest, ThreeMarkedRowsGiveThreeDialogsAndJobs)
{
    for (const char* name : {"Adamska", "Bielski", "Cieślak", "Dudek"})
        declaration(QString::fromUtf8(name), 26);
    ui::DbGrid& rows = grid();
    view.dataset()->first();
    // Marking acts on the dataset's current row, so the cursor is moved first. Rows 1, 3 and 4 get
    // marked and Bielski in row 2 is passed over.
    rows.setCurrentRowMarked(true);
    view.dataset()->next();
    view.dataset()->next();
    rows.setCurrentRowMarked(true);
    view.dataset()->next();
    rows.setCurrentRowMarked(true);
    TQvDrukowanieDeklaracjiPDF printing(DmPrcGetBrowseSrc(), DmPrcGetEditSrc());
    // The last argument is false here, where the rows are declarations, and true in the test whose
    // grid lists employees.
    EXPECT_TRUE(printing.PrintSelected(rows, 2018, typPit11, false));
    EXPECT_EQ(dialogs, 3);
    EXPECT_EQ(printing.Kind, 27);
    for (int job = 1; job <= 3; ++job) {
        PdfKit kit;
        ASSERT_EQ(kit.LoadFromFile(dir.file(QStringLiteral("wydruk%1.pdf").arg(job))), 1) << job;
        EXPECT_EQ(kit.PageCount(), 3);
    }

    // The jobs are the marked declarations in the grid's order: each job's
    // page is the page of that declaration printed alone, and the unmarked
    // one was printed by none of them.
    const QList<QImage> jobs = {printedPage(1, 1), printedPage(2, 1), printedPage(3, 1)};
    QList<QImage> alone;
    for (int row = 0; row < 4; ++row) {
        rows.clearMarks();
        view.dataset()->first();
        view.dataset()->moveBy(row);
        rows.setCurrentRowMarked(true);
        ASSERT_TRUE(printing.PrintSelected(rows, 2018, typPit11, false));
        // The dialog count runs on from 3, so these four single prints go to files 4 to 7 and
        // `dialogs` names the newest one.
        alone << printedPage(dialogs, 1);
        ASSERT_FALSE(alone.last().isNull()) << row;
    }
    // The marked rows have indexes 0, 2 and 3 in the grid, hence the gap between the two lists.
    EXPECT_EQ(jobs[0], alone[0]);
    EXPECT_EQ(jobs[1], alone[2]);
    EXPECT_EQ(jobs[2], alone[3]);
    for (const QImage& job : jobs)
        EXPECT_NE(job, alone[1]) << "Bielski was not marked";
}

TEST_F(PdfPrintTest, TheFormKindComesFromTheDataVersion)
{
    const int kind20 = declaration(QStringLiteral("Nowak"), 25);
    const int kind27 = declaration(QStringLiteral("Kowal"), 26);
    ui::DbGrid& rows = grid();
    // One object prints both declarations, so Kind must be worked out again for each: 20 for
    // version 25, then 27 for version 26.
    TQvDrukowanieDeklaracjiPDF printing(DmPrcGetBrowseSrc(), DmPrcGetEditSrc());
    // PrintCurrent takes the row under the cursor and needs no marks, so locating the declaration
    // is enough.
    ASSERT_TRUE(view.dataset()->locate(QStringLiteral("ID"), kind20));
    EXPECT_TRUE(printing.PrintCurrent(rows, 2018, typPit11));
    EXPECT_EQ(printing.Kind, 20);
    ASSERT_TRUE(view.dataset()->locate(QStringLiteral("ID"), kind27));
    EXPECT_TRUE(printing.PrintCurrent(rows, 2018, typPit11));
    EXPECT_EQ(printing.Kind, 27);
    EXPECT_EQ(dialogs, 2) << "Ver 25 prints on kind 20 though 2018's own version is 26";
    EXPECT_EQ(headers(), 2) << "printing deletes nothing";
}

TEST_F(PdfPrintTest, TheDialogProposesTheDeclarationsOwnFile)
{
    const int id = declaration(QStringLiteral("Nowak"), 26);
    ui::DbGrid& rows = grid();
    ASSERT_TRUE(view.dataset()->locate(QStringLiteral("ID"), id));
    // The previous printout was a bill, printed into its own file.
    printer.setOutputFileName(dir.file(QStringLiteral("rachunek.pdf")));
    QString proposed;
    // Replaces the fixture's handler, so `dialogs` does not count here. It captures a local
    // variable and is called just within this test; the destructor then restores the handler saved
    // at the start.
    SetPrinterSetupHandler([&](QPrinter& p) {
        proposed = p.outputFileName();
        return true;
    });
    TQvDrukowanieDeklaracjiPDF printing(DmPrcGetBrowseSrc(), DmPrcGetEditSrc());
    EXPECT_TRUE(printing.PrintCurrent(rows, 2018, typPit11));
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Deklaracja_PIT-11.pdf"));
    // The file "x" need not exist; its path serves to get the temporary folder in the same form as
    // the proposal.
    EXPECT_EQ(QFileInfo(proposed).absolutePath(),
        QFileInfo(dir.file(QStringLiteral("x"))).absolutePath());
}

TEST_F(PdfPrintTest, ADataVersionWithoutAFormEndsTheAction)
{
    const int id = declaration(QStringLiteral("Nowak"), 22);
    ui::DbGrid& rows = grid();
    ASSERT_TRUE(view.dataset()->locate(QStringLiteral("ID"), id));
    TQvDrukowanieDeklaracjiPDF printing(DmPrcGetBrowseSrc(), DmPrcGetEditSrc());
    EXPECT_THROW(printing.PrintCurrent(rows, 2018, typPit11), PlainError);
    // The missing form is noticed before the dialog opens, and the two stored values are left as
    // they were.
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(values(id), 2);
}

TEST_F(PdfPrintTest, ReferenceNumberOnlyWithTheUpo)
{
    const int id = declaration(QStringLiteral("Nowak"), 26, QStringLiteral("ABCDEF0123456789"));
    ui::DbGrid& rows = grid();
    ASSERT_TRUE(view.dataset()->locate(QStringLiteral("ID"), id));
    TQvDrukowanieDeklaracjiPDF printing(DmPrcGetBrowseSrc(), DmPrcGetEditSrc());
    EXPECT_EQ(printing.GetGridRefId(rows), QStringLiteral("ABCDEF0123456789"));
    // Jobs 1 and 2 are the same plain print and job 3 is the one with the UPO. The equal pair
    // shows that a difference in job 3 comes from the reference number and not from rendering.
    EXPECT_TRUE(printing.PrintCurrent(rows, 2018, typPit11));
    EXPECT_TRUE(printing.PrintCurrent(rows, 2018, typPit11));
    EXPECT_TRUE(printing.PrintCurrentWithUpo(rows, 2018, typPit11));
    // The flag holds for one print; left on, it would put the number on later plain printouts too.
    EXPECT_FALSE(printing.WithReferenceNumber);
    const QImage without = printedPage(1, 3);
    ASSERT_FALSE(without.isNull());
    EXPECT_EQ(printedPage(2, 3), without) << "the same declaration prints the same";
    EXPECT_NE(printedPage(3, 3), without) << "NR_REF is filled on the last page";
    EXPECT_EQ(printedPage(3, 1), printedPage(1, 1));
}

TEST_F(PdfPrintTest, MarkedEmployeesWithoutADeclarationAreNamedOnce)
{
    declaration(QStringLiteral("Adamska"), 26);
    const int without = employee(QStringLiteral("Bez Deklaracji"));
    db::Dataset* browse = DmPrcGetBrowseSrc();
    // Opened directly, because grid() would also tie the view to the register, while here the view
    // has to list employees.
    browse->open();
    db::TableDataset employees;
    employees.setSession(session.get());
    employees.setFolder(firm);
    employees.setTableName(QStringLiteral("f0003Y&D.DB"));
    employees.open();
    source.setDataset(&employees);
    view.setDataSource(&source);
    // The loop walks the dataset behind the grid, so each step changes the current row that the
    // mark applies to.
    for (employees.first(); !employees.eof(); employees.next())
        view.setCurrentRowMarked(true);
    ASSERT_GE(view.markedCount(), 2);
    TQvDrukowanieDeklaracjiPDF printing(browse, DmPrcGetEditSrc());
    test::MessageResponder messages;
    // The message is expected once, for the employee with no declaration; it does not stop the
    // others from being printed.
    messages.expect(QStringLiteral("Bez Deklaracji"));
    EXPECT_TRUE(printing.PrintSelected(view, 2018, typPit11, true));
    EXPECT_EQ(dialogs, 1) << "only the employee with a declaration is printed";
    Q_UNUSED(without);
}

TEST_F(PdfPrintTest, TheMainWindowsEntryPrintsFromThePdfEraOn)
{
    declaration(QStringLiteral("Adamska"), 26, QStringLiteral("REF1"));
    ui::DbGrid& rows = grid();
    view.dataset()->first();
    rows.setCurrentRowMarked(true);
    // False tells the caller that nothing was handled here: no dialog, no job, even with a marked
    // row.
    EXPECT_FALSE(PrintDeclarationsOnPdfForm(rows, typPit11, 2014, true));
    EXPECT_EQ(dialogs, 0) << "the years before the PDF forms print the older way";
    EXPECT_TRUE(PrintDeclarationsOnPdfForm(rows, typPit11, 2018, true));
    EXPECT_EQ(dialogs, 1);
}
