/*
 * Takes a KEDU file from writing to employees in the register. The test builds two ZUA documents
 * with the program's own writer, drives the import wizard page by page from a ModalDriver
 * callback, then reopens the import for browsing and reads the register. The fixture sets the
 * firm's numbers to those in the documents and replaces the dialog for opening files, which hands
 * out whatever the test has put in chosen.
 */
#include "common/globvar.h"
#include "common/msgbox.h"
#include "hr/card/browseperson.h"
#include "mainwindow/mainzus.h"
#include "platform/db/session.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"
#include "zus/kedu/exkedu.h"
#include "zus/kedu/kedureaders.h"
#include "zus/kedu_import/importkedudm.h"
#include "zus/kedu_import/keduimportwizard.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ui::ModalResult;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The strings are UTF-8, but zua() reads pesel as Latin-1, which suits digits alone; the other
// three may hold Polish letters.
struct Insured {
    const char* pesel;
    const char* surname;
    const char* name;
    const char* town;
};

// A ZUA of the payer 1234567890 / 123456789 for `p`, as the payer program
// writes it.
kedu::KeduRecord zua(const Insured& p)
{
    using namespace kedu;
    KeduRecord doc(TKeduDocKind::ZUA);
    FillFieldFlag(doc.block(QStringLiteral("DOZUA")).field(1), true);
    // The blocks are references into doc, so filling a field changes the record that is returned.
    KeduBlock& dipl = doc.block(QStringLiteral("DIPL"));
    FillFieldUpper(QStringLiteral("1234567890"), dipl.field(1));
    FillFieldUpper(QStringLiteral("123456789"), dipl.field(2));
    KeduBlock& dau = doc.block(QStringLiteral("DAU"));
    FillFieldUpper(QLatin1String(p.pesel), dau.field(1));
    FillFieldUpper(u(p.surname), dau.field(5));
    FillFieldUpper(u(p.name), dau.field(6));
    FillFieldUpper(u(p.town), doc.block(QStringLiteral("AZMO")).field(2));
    FillFieldDateValue(doc.block(QStringLiteral("OPL1")).field(1), QDate(2004, 3, 31));
    return doc;
}

class KeduImportWalkTest : public mwtest::ShellTest {
protected:
    // The program is started first, because the current firm and the module path are then
    // overwritten with the test's values. The NIP is the number from zua() written with hyphens:
    // 123-456-78-90 here, 1234567890 in the document.
    void SetUp() override
    {
        startUp(2004, 3, 1);
        form->show();
        CurrentFirm->NIP = QStringLiteral("123-456-78-90");
        CurrentFirm->REGON = QStringLiteral("123456789");
        ModuleBinPath = bin.path();
        InstallKeduTransformations(bin.path());
        // The callback reads chosen when the dialog is asked for, so a test may fill it in after
        // set-up.
        previous = SetOpenFilesDialogHandler([this](const OpenDialogRequest&) { return chosen; });
    }
    // The handler holds a pointer to this fixture and must not outlive it. The register is freed
    // next, and the deferred deletes are sent by hand because no event loop runs here to carry
    // them out.
    void TearDown() override
    {
        SetOpenFilesDialogHandler(previous);
        if (frmBrowsePerson)
            frmBrowsePerson->free();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An ASSERT cannot stand in a function that returns a value, so these checks report the
    // failure and the action is returned all the same.
    QAction* item(const char* name)
    {
        auto* action = form->findChild<QAction*>(QLatin1String(name));
        EXPECT_NE(action, nullptr) << name;
        EXPECT_TRUE(form->DanezdokumentwZUS1->actions().contains(action)) << name;
        return action;
    }

    QTemporaryDir bin;
    QStringList chosen;
    OpenFilesDialogHandler previous;
};

// "ZU&S Płatnik" › "Dane dokumentów ZUS (*.kdu)" › "Import": the type, a file
// of two ZUA, the analysis, the documents read, the persons with the choice
// by PESEL, the transfer and "&Koniec"; "Przeglądanie imp." shows that import, and the employee
// register lists the two new people.
TEST_F(KeduImportWalkTest, AFileOfThePayerProgramBecomesEmployees)
{
    EXPECT_TRUE(form->ZUSPatnik1->actions().contains(form->DanezdokumentwZUS1->menuAction()));
    const QString path = bin.filePath(QStringLiteral("zua.kdu"));
    // The order matters: start opens a new set of documents, each write adds one, and finish puts
    // the set into the file at the given path.
    KeduStartVersionA();
    for (const Insured& p : {Insured{"80010212347", "Nowak", "Jan", "Gdańsk"},
             Insured{"81020312342", "Wiśniewska", "Anna", "Łódź"}})
        WriteKeduDocument(zua(p));
    KeduFinishVersionA(path);
    chosen = {path};

    {
        test::ModalDriver modal;
        // The whole import runs inside this callback, while the trigger below waits for the wizard
        // to close. Each click on btnDalej moves one page on, and the caption is checked first, so
        // a page that refuses to let go is noticed where it happens.
        modal.expect<TKEDUImportWizard>([&](TKEDUImportWizard& w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Import z plików KEDU"));
            // The import type is set in the dataset behind the first page, which must be put into
            // edit mode before the field accepts a value.
            db::TableDataset& imports = ImportKEDUDm->tblKEDUImports;
            imports.edit();
            imports.fieldByName(QStringLiteral("IMPORT_TYPE_ID")).setAsInteger(1);
            w.chbPokazWynik->setChecked(true);
            test::keepScreenshot(&w, QStringLiteral("kedu-import-1"));
            w.btnDalej->click();
            EXPECT_EQ(w.CurrentPageCaption(), u("PLIKI DO IMPORTU"));
            w.btnFilesDodaj->click();
            // The count comes from the replaced file dialog, which returned the single path in
            // chosen.
            EXPECT_EQ(w.Import().FileCount(), 1);
            test::keepScreenshot(&w, QStringLiteral("kedu-import-2"));
            w.btnDalej->click();
            EXPECT_EQ(w.CurrentPageCaption(), u("ANALIZA DOKUMENTÓW ZUS Z WYBRANYCH PLIKÓW"));
            EXPECT_TRUE(w.memoAnalysis->toPlainText().contains(u("Analiza ZUA zakończona")));
            test::keepScreenshot(&w, QStringLiteral("kedu-import-3"));
            w.btnDalej->click();
            EXPECT_EQ(w.CurrentPageCaption(), u("DANE Z PLIKÓW DO IMPORTU"));
            test::keepScreenshot(&w, QStringLiteral("kedu-import-4"));
            w.btnDalej->click();
            EXPECT_EQ(w.CurrentPageCaption(), u("DANE PRACOWNIKÓW DO IMPORTU (ZUS ZUA)"));
            test::keepScreenshot(&w, QStringLiteral("kedu-import-5"));
            EXPECT_EQ(w.RxDBGrid1->dataset()->recordCount(), 2);
            // One trigger, given from the first row, is enough for both persons: the text below
            // counts two, both of them to be imported.
            w.RxDBGrid1->dataset()->first();
            w.ImportujPESEL->trigger();
            EXPECT_EQ(w.sbPersons0->text(), u("Liczba pracowników: 2 / w tym do importu: 2"));
            w.btnDalej->click();
            EXPECT_EQ(w.CurrentPageCaption(), u("TRANSFER DO QUVO"));
            EXPECT_TRUE(
                w.memoTransfer->toPlainText().contains(u("Liczba zaimportowanych pracowników: 2")));
            // On the last page the same button changes its label and ends the wizard, so the next
            // click closes it with OK.
            EXPECT_EQ(w.btnDalej->text(), u("&Koniec"));
            test::keepScreenshot(&w, QStringLiteral("kedu-import-6"));
            w.btnDalej->click();
            EXPECT_EQ(w.modalResult(), ModalResult::OK);
        });
        item("ImportKEDU1")->trigger();
        // If no wizard had opened, none of the checks in the callback would have run; a pending
        // count of 0 rules that out.
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_EQ(ImportKEDUDm, nullptr) << "the module freed with the wizard";

    {
        test::ModalDriver modal;
        modal.expect<TKEDUImportWizard>([&](TKEDUImportWizard& w) {
            EXPECT_EQ(w.windowTitle(), u("Przeglądanie importu z plików KEDU"));
            // The import made above is the one row to browse, and its file is still listed on the
            // second page.
            EXPECT_EQ(w.gridImports->dataset()->recordCount(), 1);
            test::keepScreenshot(&w, QStringLiteral("kedu-browse-1"));
            EXPECT_EQ(w.Import().ImportStatus(), "071");
            w.btnDalej->click();
            EXPECT_EQ(w.CurrentPageCaption(), u("PLIKI DO IMPORTU"));
            EXPECT_EQ(w.Import().FileCount(), 1);
            w.btnWstecz->click();
            // The browsing is left by closing the window from the first page, without walking on
            // to the transfer.
            w.close();
        });
        item("PrzegladanieImportuKEDU1")->trigger();
        EXPECT_EQ(modal.pending(), 0);
    }

    auto* register_ = form->findChild<QAction*>(QStringLiteral("Pracownik"));
    ASSERT_NE(register_, nullptr);
    register_->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    db::Dataset* people = frmBrowsePerson->DBPersonGrid->dataset();
    ASSERT_NE(people, nullptr);
    EXPECT_EQ(people->recordCount(), 2);
    QStringList surnames;
    for (people->first(); !people->eof(); people->next())
        surnames << people->fieldByName(QStringLiteral("Nazwisko")).asString() + QLatin1Char(' ')
                + people->fieldByName(QStringLiteral("Miejscowosc")).asString();
    // The register's own order does not matter once the list is sorted. The names went in as Nowak
    // and Gdańsk and are expected in capitals, since the document's fields were filled through
    // FillFieldUpper.
    surnames.sort();
    EXPECT_EQ(surnames, (QStringList{u("NOWAK GDAŃSK"), u("WIŚNIEWSKA ŁÓDŹ")}));
}

} // namespace
