#include "common/qvpreview.h"
#include "common/wydruku.h"
#include "data/dm_proc.h"
#include "framework/brbank.h"
#include "platform/report/render.h"
#include "rtf/repswiadectwopracynt.h"
#include "rtf/repumowaoprace.h"
#include "rtf/rupumowaoprace.h"
#include "tests/mainwindow/shellfixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

namespace {

// From the main window: a register of employment documents opened, its row
// marked, the template chosen from the print menu, the pages printed to PDF.
class PrintFromRegisterTest : public mwtest::ShellTest {
protected:
    void SetUp() override
    {
        pdftotext = QStandardPaths::findExecutable("pdftotext");
        if (pdftotext.isEmpty())
            GTEST_SKIP() << "pdftotext is not installed";
        startUp();
        form->show();
        addRow(FirmDbPath, "f0003Y&D",
            {{"Id", 1}, {"Nazwisko", "Ślęzak"}, {"ImiePierwsze", "Bożydar"}, {"Dzial", 2}});
        addRow(FirmDbPath, "f0009Y&D",
            {{"IDKey", 1}, {"IDPracownika", 1}, {"DataZawarciaUmowy", QDate(2004, 3, 1)},
                {"RodzajUmowy", "spawacz"}, {"Wynagrodzenie", "2 800 zł"},
                {"WymiarPracy", "pełny etat"}});
    }
    void TearDown() override
    {
        if (frmMyBrowse)
            frmMyBrowse->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The kind's default template as "Podstawowy.rtf" in its folder.
    void addTemplate(const TfrmRepRtfRepClass& kind)
    {
        QDir().mkpath(kind.GetTemplateDir());
        ASSERT_TRUE(ExtractDefaultTemplate(kind, TemplatePath(kind, "Podstawowy")));
    }

    // Opens the register, marks its first row and chooses "Podstawowy".
    void printFromRegister(const char* launcher)
    {
        auto* action = form->findChild<QAction*>(QLatin1String(launcher));
        ASSERT_NE(action, nullptr);
        action->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(frmMyBrowse, nullptr);
        ui::DbGrid* grid = frmMyBrowse->DBbankGrid;
        ASSERT_NE(grid->dataset(), nullptr);
        grid->dataset()->first();
        ASSERT_FALSE(grid->dataset()->eof());
        grid->setCurrentRowMarked(true);
        TExtMenuItem* item = nullptr;
        for (QAction* a : frmMyBrowse->mitmUmowy->actions()) {
            if (a->text() == "Podstawowy")
                item = qobject_cast<TExtMenuItem*>(a);
        }
        ASSERT_NE(item, nullptr);
        item->trigger();
    }

    QString pdfText(const report::Document& pages)
    {
        const QString pdf = inst.root() + "/wydruk.pdf";
        report::writePdf(pages, pdf);
        QProcess process;
        process.start(pdftotext, {pdf, "-"});
        EXPECT_TRUE(process.waitForFinished(30000));
        return QString::fromUtf8(process.readAllStandardOutput()).replace('\n', ' ').simplified();
    }

    QString pdftotext;
};

TEST_F(PrintFromRegisterTest, EmploymentContractGoesToTheCommonPreview)
{
    addTemplate(TfrmRepUmowaOPrace::Class);
    printFromRegister("Umowyoprac1");
    ASSERT_NE(frmWydruku, nullptr);
    ASSERT_EQ(frmWydruku->PageCount(), 1);
    EXPECT_FALSE(frmWydruku->Incomplete());
    const QString text = pdfText(frmWydruku->Pages());
    for (const char* value :
        {"Bożydar", "Ślęzak", "spawacz", "2 800 zł", "pełny etat", "01-03-2004"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
    EXPECT_FALSE(text.contains('{'));
}

// "&Kadrowe" points to the closed register; once it is open the same menu,
// and its copy "Wydruki kadrowe", offer the register's templates.
TEST_F(PrintFromRegisterTest, PersonnelMenuOffersTheOpenRegistersTemplates)
{
    addTemplate(TfrmRepUmowaOPrace::Class);
    auto* pointer = form->findChild<QAction*>("UmowaoPrac1");
    auto* print = form->findChild<QMenu*>("UmowaoPrac4");
    auto* popupPrint = form->findChild<QMenu*>("Umowaoprac2");
    ASSERT_TRUE(pointer && print && popupPrint);
    form->Kadrowe1Click();
    EXPECT_TRUE(pointer->isVisible());
    EXPECT_FALSE(print->menuAction()->isVisible());

    pointer->trigger();
    ASSERT_NE(frmMyBrowse, nullptr);
    EXPECT_EQ(BrowseKind, bkUmowaOprace);
    form->Kadrowe1Click();
    EXPECT_FALSE(pointer->isVisible());
    ASSERT_TRUE(print->menuAction()->isVisible());
    for (QMenu* menu : {print, popupPrint}) {
        QStringList captions;
        for (QAction* a : menu->actions())
            captions << a->text();
        EXPECT_EQ(captions, QStringList{"Podstawowy"});
    }
    // The notice menu stays on its pointer lines.
    EXPECT_FALSE(form->findChild<QMenu*>("miWypowWarunkow1")->menuAction()->isVisible());

    ui::DbGrid* grid = frmMyBrowse->DBbankGrid;
    grid->dataset()->first();
    grid->setCurrentRowMarked(true);
    print->actions().front()->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_TRUE(pdfText(frmWydruku->Pages()).contains(QString::fromUtf8("spawacz")));

    frmMyBrowse->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->Kadrowe1Click();
    EXPECT_TRUE(pointer->isVisible());
    EXPECT_TRUE(print->actions().isEmpty());
}

TEST_F(PrintFromRegisterTest, TerminationOpensItsOwnPreview)
{
    addTemplate(TTFrmRUPUmowaOPrace::Class);
    addRow(FirmDbPath, "F0016Y&D",
        {{"ID", 1}, {"PRAC_ID", 1}, {"UMOWA_ID", 1}, {"DATA_WYST", QDate(2004, 3, 15)},
            {"OKRES_WYP", "2 tygodnie"}, {"PRZYCZ_1", "Zakończenie robót"}});
    printFromRegister("tlbRozwiazanie");
    TQvPreview1* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<TQvPreview1*>(w))
            preview = p;
    }
    ASSERT_NE(preview, nullptr);
    const QString text = pdfText(preview->Document());
    preview->close();
    for (const char* value :
        {"Bożydar", "Ślęzak", "2 tygodnie", "Zakończenie robót", "15-03-2004", "01-03-2004"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
}

TEST_F(PrintFromRegisterTest, WorkCertificate)
{
    addTemplate(TfrmRepSwiadectwoPracyNT::Class);
    addRow(FirmDbPath, "FSwiad",
        {{"ID", 1}, {"PRAC_ID", 1}, {"UMOWA_ID", 1}, {"DATA_WYSTAW", QDate(2004, 3, 31)},
            {"STANOWISKO1", "spawacz"}, {"Nt", true}});
    printFromRegister("tlbSwiadectwo");
    ASSERT_NE(frmWydruku, nullptr);
    ASSERT_GE(frmWydruku->PageCount(), 1);
    EXPECT_EQ(BrowseKind, bkSwiadectwoPracy);
    const QString text = pdfText(frmWydruku->Pages());
    for (const char* value : {"ŚWIADECTWO PRACY", "Bożydar", "Ślęzak", "spawacz", "31-03-2004"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
}

} // namespace

namespace {

// Each printout tells, with its own message and the marking hint, what must
// be marked, and prints nothing.
TEST_F(PrintFromRegisterTest, MarkingRulesAreTold)
{
    const QString hint = "\r\rZaznaczyć pracownika można przy użyciu klawisza Spacji lub \rz "
                         "wcisniętym klawiszem Ctrl i klikając lewym klawiszem myszy\rna nazwisku "
                         "pracownika.";
    const QString singleHint = "\r\rZaznaczyć pracownika można przy użyciu klawisza Spacji\rlub z "
                               "wcisniętym klawiszem Ctrl i klikając lewym klawiszem myszy\rna "
                               "nazwisku pracownika.";
    for (int id : {1, 2})
        addRow(FirmDbPath, "F0016Y&D", {{"ID", id}, {"PRAC_ID", 1}, {"UMOWA_ID", 1}});
    SzablonFileName = "/nie/ma/takiego.rtf";
    struct Case {
        const char* launcher;
        void (TfrmMainForm::*handler)();
        bool markTwo;
        QString message;
    };
    const Case cases[] = {
        {"Umowyoprac1", &TfrmMainForm::PenaA41Click, false,
            "Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana umowa o pracę" + hint},
        {"tlbRozwiazanie", &TfrmMainForm::miRozwUmowy1Click, false,
            "Proszę zaznaczyć TYLKO JEDNEGO pracownika dla którego ma być wydrukowane rozwiązanie "
            "umowy"
                + singleHint},
        {"tlbRozwiazanie", &TfrmMainForm::miRozwUmowy1Click, true,
            "Proszę zaznaczyć TYLKO JEDNEGO pracownika dla którego ma być wydrukowane rozwiązanie "
            "umowy"
                + singleHint},
        {"tlbWypowiedzenia", &TfrmMainForm::miWypowWarunkow1Click, false,
            "Proszę zaznaczyć TYLKO JENDEGO pracownika dla którego ma być wydrukowane "
            "wypowiedzenie warunków."
                + singleHint},
        {"tlbSwiadectwo", &TfrmMainForm::mniZSwiadectwoPracy1Click, false,
            "Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowane świadectwo pracy"
                + hint},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launcher);
        form->findChild<QAction*>(QLatin1String(c.launcher))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(frmMyBrowse, nullptr);
        if (c.markTwo)
            frmMyBrowse->DBbankGrid->markAll();
        test::MessageResponder responder;
        responder.expect(c.message);
        (form->*c.handler)();
        EXPECT_EQ(responder.shown().value(0).text, c.message);
        EXPECT_EQ(frmWydruku, nullptr);
    }
    test::MessageResponder responder;
    responder.expect(
        "Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowany raport." + hint);
    form->acnInneDokumentyExecute({});
}

} // namespace
