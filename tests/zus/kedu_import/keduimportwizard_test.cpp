/*
 * Drives the KEDU import wizard through its button and key handlers and checks the page caption,
 * the import status code and the message boxes after each step. The fixture points the program
 * folder at a temporary directory, fills in the firm and creates the global data module before a
 * wizard exists. Tests and wizard then share that module: a test changes the current import row,
 * and the next click on the forward button acts on it. File dialogs are answered from a list held
 * by the fixture, so no real dialog is needed.
 */
#include "zus/kedu_import/keduimportwizard.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/ui/button.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/sessionfirm.h"
#include "tests/support/sandbox.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"
#include "tests/zus/kedufiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

// Decodes the literal as UTF-8, which the Polish letters in captions and messages need; a Latin-1
// conversion would garble them.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The wizard over a firm with NIP 123-456-78-90, the transformations in the
// program folder and a scripted file dialog.
class KeduWizardTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order after the destructor body, so the snapshot, declared
    // first, outlives the firm and the folder.
    test::GlobalsSnapshot globals;
    test::SessionFirm firm{2018, 3, 0};
    test::TempDir dir;
    // The dialog handler reads this at call time, so a test can set it at any point before the
    // click that opens the dialog.
    QStringList chosen;
    OpenFilesDialogHandler previous;
    int dialogs = 0;
    TKEDUImportWizard* wizard = nullptr;

    KeduWizardTest()
    {
        // Transformations are looked up here: the ZUA one is later expected as KEDU2ZUA.xsl in
        // this same folder.
        ModuleBinPath = dir.path();
        InstallKeduTransformations(dir.path());
        firm.currentFirm().NIP = QStringLiteral("123-456-78-90");
        firm.currentFirm().REGON = QStringLiteral("123456789");
        // The handler captures this, so the destructor has to put the previous one back before the
        // fixture is gone.
        previous = SetOpenFilesDialogHandler([this](const OpenDialogRequest& request) {
            ++dialogs;
            EXPECT_EQ(request.filter, u("Pliki KDU (*.kdu)|*.KDU|Wszytkie pliki (*.*)|*.*"));
            return chosen;
        });
        ImportKEDUDm = new TImportKEDUDm;
    }
    ~KeduWizardTest() override
    {
        // The wizard goes before the data module it works on. The pointer is null when a test
        // never opened a wizard or has already freed it.
        if (wizard)
            wizard->free();
        delete ImportKEDUDm;
        ImportKEDUDm = nullptr;
        SetOpenFilesDialogHandler(previous);
    }

    void open(bool browse)
    {
        wizard = ui::createForm<TKEDUImportWizard>();
        // The mode must be set before show(), because the help topic changes from the general one
        // to that of the mode once the window is shown.
        wizard->BrowseOnly = browse;
        wizard->show();
    }
    void chooseType(int type)
    {
        db::TableDataset& imports = ImportKEDUDm->tblKEDUImports;
        // The row is put into edit state and not posted here, so the type is still a pending
        // change when the test clicks on.
        imports.edit();
        imports.fieldByName(QStringLiteral("IMPORT_TYPE_ID")).setAsInteger(type);
    }
    QString page() const { return wizard->CurrentPageCaption(); }
    QString zuaFile(const char* name)
    {
        zustest::ZuaPerson p;
        p.pesel = QStringLiteral("80010212347");
        p.surname = QStringLiteral("Nowak");
        const QString path = dir.file(QString::fromLatin1(name));
        zustest::writeKeduFile(path, {zustest::zuaRecord(p)});
        return path;
    }
};

} // namespace

TEST_F(KeduWizardTest, TheTypeDecidesThePages)
{
    open(false);
    EXPECT_EQ(wizard->windowTitle(), "Import z plików KEDU");
    EXPECT_EQ(wizard->Import().ImportStatus(), "010");
    EXPECT_FALSE(wizard->btnWstecz->isEnabled());
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Należy określić typ importu"));
        wizard->btnDalejClick();
        EXPECT_EQ(page(), u("TYP IMPORTU"));
    }
    // Type 2 gets a dictionary entry first, so the wizard is given a listed type and still has to
    // stay on the first page.
    ImportKEDUDm->session().execSql(
        QStringLiteral("INSERT INTO \"DICT_KEDU_IMPORT\" (ID, OPIS) VALUES (2, 'inny')"), {},
        FirmDbPath);
    chooseType(2);
    wizard->btnDalejClick();
    EXPECT_EQ(page(), u("TYP IMPORTU")) << "a type other than 1 has no pages";
    EXPECT_TRUE(wizard->PageList().isEmpty());
}

TEST_F(KeduWizardTest, AFirmWithoutNipAndRegonCannotImport)
{
    firm.currentFirm().NIP.clear();
    firm.currentFirm().REGON.clear();
    open(false);
    chooseType(1);
    test::MessageResponder boxes;
    boxes.expect(u("Nie można kontynuować importu w przypadku braku numerów NIP i REGON"));
    wizard->btnDalejClick();
    ASSERT_EQ(boxes.shown().size(), 1);
    // Type 1 was chosen, so the single box must be about the missing numbers and not about a
    // missing type.
    EXPECT_FALSE(boxes.shown()[0].text.contains(u("Należy określić")));
    EXPECT_EQ(page(), u("TYP IMPORTU"));
    EXPECT_TRUE(ImportKEDUDm->tblKEDUImports.fieldByName(QStringLiteral("IMPORT_TYPE_ID")).isNull())
        << "the choice is undone";
}

// Through the pages: files (the same name twice listed once), the analysis
// once, the results page skipped both ways unless asked for, the transfer.
TEST_F(KeduWizardTest, ImportRunsThroughThePages)
{
    open(false);
    chooseType(1);
    wizard->btnDalejClick();
    EXPECT_EQ(page(), u("PLIKI DO IMPORTU"));
    EXPECT_EQ(wizard->Import().ImportStatus(), "020");
    EXPECT_EQ(wizard->Import().GetTransformPath(QStringLiteral("ZUA")),
        dir.file(QStringLiteral("KEDU2ZUA.xsl")));
    // The firm's 123-456-78-90 is stored in the import row without its dashes.
    EXPECT_EQ(
        ImportKEDUDm->tblKEDUImports.fieldByName("IMPORT_COMPANY_NIP").asString(), "1234567890");

    // Both calls write the same path, so the dialog returns two equal entries and the count must
    // be 1.
    chosen = {zuaFile("a.kdu"), zuaFile("a.kdu")};
    wizard->FilesDodajClick();
    EXPECT_EQ(wizard->Import().FileCount(), 1);
    int del = Qt::Key_Delete;
    wizard->gridImportFilesKeyDown(del, {});
    EXPECT_EQ(wizard->Import().FileCount(), 0);
    EXPECT_FALSE(wizard->Import().HasStage(4)) << "the last file removed";
    // The list in chosen is unchanged, so the same file is added again. This is the second dialog,
    // the number checked further down.
    wizard->FilesDodajClick();

    wizard->btnDalejClick();
    EXPECT_EQ(page(), u("ANALIZA DOKUMENTÓW ZUS Z WYBRANYCH PLIKÓW"));
    EXPECT_EQ(wizard->Import().ImportStatus(), "060");
    EXPECT_TRUE(wizard->memoAnalysis->toPlainText().contains(u("Analiza ZUA zakończona")));
    wizard->btnDalejClick();
    EXPECT_EQ(page(), u("DANE PRACOWNIKÓW DO IMPORTU (ZUS ZUA)")) << "results page skipped";
    EXPECT_EQ(wizard->sbPersons0->text(), u("Liczba pracowników: 1 / w tym do importu: 1"));
    wizard->btnWsteczClick();
    EXPECT_EQ(page(), u("ANALIZA DOKUMENTÓW ZUS Z WYBRANYCH PLIKÓW"));
    // Going back to the files and forward again re-enters the analysis page; a repeated run would
    // add its closing line to the memo a second time.
    wizard->btnWsteczClick();
    wizard->btnDalejClick();
    EXPECT_EQ(wizard->memoAnalysis->toPlainText().count(u("Analiza ZUA zakończona")), 1)
        << "no second analysis";
    EXPECT_EQ(wizard->Import().ImportStatus(), "060");

    int ins = Qt::Key_Insert;
    {
        test::MessageResponder boxes;
        // After the analysis the file list is closed to additions: Insert brings this message, and
        // the dialog count stays at 2.
        boxes.expect(u("Transformacja wybranych plików została już wykonana"));
        wizard->btnWsteczClick();
        wizard->gridImportFilesKeyDown(ins, {});
    }
    EXPECT_EQ(dialogs, 2);

    wizard->btnDalejClick();
    // The box is ticked on the analysis page, before the click that decides whether the results
    // page is shown or skipped.
    wizard->chbPokazWynik->setChecked(true);
    wizard->btnDalejClick();
    EXPECT_EQ(page(), u("DANE Z PLIKÓW DO IMPORTU"));
    ASSERT_EQ(wizard->cbKEDUS->count(), 1);
    EXPECT_EQ(wizard->cbKEDUS->itemText(0), "ZUA=a.kdu");
    EXPECT_EQ(wizard->cbVDSNames->itemText(0), "0. KEDUDOCS");
    // Two clicks: from the results to the employees, then to the transfer, which moves the status
    // from 060 to 071.
    wizard->btnDalejClick();
    wizard->btnDalejClick();
    EXPECT_EQ(page(), u("TRANSFER DO QUVO"));
    EXPECT_EQ(wizard->btnDalej->text(), u("&Koniec"));
    EXPECT_EQ(wizard->Import().ImportStatus(), "071");
    EXPECT_TRUE(
        wizard->memoTransfer->toPlainText().contains(u("Liczba zaimportowanych pracowników: 1")));
    test::keepScreenshot(wizard, QStringLiteral("kedu_import_transfer"));
}

// A past import shows the pages its stage filled; browsing changes nothing.
TEST_F(KeduWizardTest, BrowsingEndsOnThePageOfTheStoredStage)
{
    db::Session& s = ImportKEDUDm->session();
    for (const char* status : {"030", "071"})
        s.execSql(QStringLiteral("INSERT INTO \"KEDU_IMPORTS\" (IMPORT_TYPE_ID, IMPORT_STATUS) "
                                 "VALUES (1, :s)"),
            {{QStringLiteral("s"), QLatin1String(status)}}, FirmDbPath);
    // The rows were inserted by SQL, past the dataset, so it must be refreshed before it can step
    // through them. The test counts on 030 coming first and 071 next.
    ImportKEDUDm->tblKEDUImports.refresh();
    ImportKEDUDm->tblKEDUImports.first();
    open(true);
    EXPECT_EQ(wizard->windowTitle(), u("Przeglądanie importu z plików KEDU"));
    EXPECT_EQ(wizard->pnlTitle->text(), u("WYBÓR IMPORTU"));
    wizard->btnDalejClick();
    EXPECT_EQ(page(), u("PLIKI DO IMPORTU"));
    // With status 030 the files page is the last one, so the forward button already reads as the
    // finish button.
    EXPECT_EQ(wizard->btnDalej->text(), u("&Koniec"));
    int ins = Qt::Key_Insert;
    wizard->gridImportFilesKeyDown(ins, {});
    EXPECT_EQ(dialogs, 0) << "Ins opens no dialog when browsing";

    // Back to the choice of import before moving to the other row; the next forward click then
    // follows the pages of status 071.
    wizard->btnWsteczClick();
    ImportKEDUDm->tblKEDUImports.next();
    wizard->btnDalejClick();
    EXPECT_EQ(wizard->btnDalej->text(), u("&Dalej >>"));
    // When browsing, the files page leads straight to the employees, which is the last page here
    // even though the status is 071.
    wizard->btnDalejClick();
    EXPECT_EQ(page(), u("DANE PRACOWNIKÓW DO IMPORTU (ZUS ZUA)"));
    EXPECT_EQ(wizard->btnDalej->text(), u("&Koniec"));
    EXPECT_EQ(wizard->Import().ImportStatus(), "071");
}

// F1 asks for the window's topic until it is shown, then for the import's or
// the browsing's.
TEST_F(KeduWizardTest, HelpFollowsTheMode)
{
    for (const auto& [browse, topic] : {std::pair{false, 184}, std::pair{true, 185}}) {
        // Created here and not through open(), because the topic 183 has to be read before the
        // window is shown.
        wizard = ui::createForm<TKEDUImportWizard>();
        EXPECT_EQ(wizard->HelpContext, 183);
        wizard->BrowseOnly = browse;
        wizard->show();
        QSignalSpy asked(wizard, &TKEDUImportWizard::helpRequested);
        auto* f1 = wizard->findChild<QShortcut*>();
        ASSERT_NE(f1, nullptr);
        EXPECT_EQ(f1->key(), QKeySequence(Qt::Key_F1));
        // Emitting the signal directly avoids depending on window focus and key delivery.
        emit f1->activated();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0][0].toInt(), topic);
        wizard->free();
        // Cleared so that the destructor does not free it again; if an assertion ends the test
        // earlier, the pointer is still set and the destructor frees the wizard.
        wizard = nullptr;
    }
}
