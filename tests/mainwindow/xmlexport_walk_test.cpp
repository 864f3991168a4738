/*
 * Walks the XML export of payment lists from the main window's menu to the written file. The
 * set-up registers the export service, opens the main window on March 2004 and adds one employee
 * with a payroll row and a transfer amount. One test confirms the menu path, lets the dialog write
 * to a temporary file and reads that file back. The other withholds one viewing right at a time
 * and expects a message instead of the dialog.
 */
#include "common/msgbox.h"
#include "common/qw/qwapi.h"
#include "framework/exchange/dlgxmlexplistaplac.h"
#include "framework/exchange/qwexportimport.h"
#include "platform/xml/document.h"
#include "tests/fixture/rows.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/sandbox.h"

#include <QAction>
#include <QFile>
#include <QMenu>

namespace {

// The XML export reached from the main window's menus, as the program
// block sets the service registry up.
class XmlExportWalkTest : public mwtest::ShellTest {
protected:
    void SetUp() override
    {
        // A global, kept here and put back in TearDown so that later tests see the value they
        // would have seen without this one.
        savedBinPath_ = ModuleBinPath;
        // The API has to exist before the service is registered. TearDown undoes the two steps in
        // the opposite order.
        CreateQwApi();
        RegisterExportImportService();
        startUp(2004, 3, 1);
        form->show();
        db::Session& session = form->ssnYD().session();
        // The Id of this employee ties the payroll row below to her and is expected again as the
        // ID attribute in the exported file.
        anna = int(test::makeEmployee(session, FirmDbPath,
            {.nazwisko = QStringLiteral("Nowak"), .imiePierwsze = QStringLiteral("Anna")}));
        // Rok and Miesiac match the working month given to startUp, which is the month the export
        // covers.
        test::insertRow(session, FirmDbPath, QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Miesiac"), 3},
                {QStringLiteral("DataWystawienia"), QDate(2004, 3, 31)},
                {QStringLiteral("Podstawowa"), 1}});
        test::makePayrollRow(session, FirmDbPath,
            {.pracownik = anna, .more = {{QStringLiteral("PrzelewWyplaty"), 1234.56}}});
    }
    void TearDown() override
    {
        UnregisterExportImportService();
        ReleaseQwApi();
        ModuleBinPath = savedBinPath_;
    }
    QAction* menuItem() const
    {
        return form->findChild<QAction*>(QStringLiteral("Listapacirachunki1"));
    }

    int anna = 0;
    test::TempDir dir;

private:
    QString savedBinPath_;
};

TEST_F(XmlExportWalkTest, ExportsTheWorkingMonthToAChosenFile)
{
    QAction* item = menuItem();
    ASSERT_NE(item, nullptr);
    // Narzędzia > "Wymiana danych" > "Eksport" > "&Lista płac i rachunki".
    auto* exportMenu = qobject_cast<QMenu*>(item->parent());
    ASSERT_NE(exportMenu, nullptr);
    EXPECT_EQ(exportMenu->title(), QStringLiteral("Eksport"));
    auto* exchange = form->findChild<QMenu*>(QStringLiteral("Wymianadanych1"));
    auto* tools = form->findChild<QMenu*>(QStringLiteral("Narzdzia2"));
    ASSERT_TRUE(exchange && tools);
    EXPECT_EQ(exchange->title(), QStringLiteral("Wymiana danych"));
    EXPECT_TRUE(exchange->actions().contains(exportMenu->menuAction()));
    EXPECT_EQ(tools->title(), QStringLiteral("Narzędzia"));
    EXPECT_TRUE(tools->actions().contains(exchange->menuAction()));

    const QString file = dir.file(QStringLiteral("lista.xml"));
    // Stands in for the file dialog and answers with the temporary path. The lambda refers to the
    // local file name, so the previous handler must be put back before this test returns.
    const SaveDialogHandler previous
        = SetSaveDialogHandler([&](const SaveDialogRequest&) { return file; });
    // Both expectations are queued before trigger(), because the dialog is opened, answered and
    // closed within that call.
    test::ModalDriver driver;
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Operacja zakończona pomyślnie"));
    driver.expect<TfrmDlgXMLExpListaPlac>([](TfrmDlgXMLExpListaPlac& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("XML Eksport"));
        EXPECT_TRUE(dialog.cbxListaPlatnicza->isEnabled());
        // This button asks for the target file and gets it from the handler above; OK then writes
        // it.
        dialog.sbnEksplorator->click();
        dialog.bbnOK->click();
    });
    item->trigger();
    SetSaveDialogHandler(previous);
    // Nothing pending means that the dialog really opened, so the checks inside its handler were
    // run.
    EXPECT_EQ(driver.pending(), 0);

    xml::Document document;
    ASSERT_TRUE(document.loadFile(file));
    const xml::Node payment = document.node().selectFirst(
        QStringLiteral("QUVO_QW/EXPORT/LISTAPLAC/WIERSZ/PRACOWNICY/WIERSZ/ZAPLATA/WIERSZ"));
    // A wrong element path gives a null node, and the attribute checks below would then fail
    // without telling why.
    ASSERT_FALSE(payment.isNull());
    EXPECT_EQ(payment.attribute(QStringLiteral("ID")), QString::number(anna));
    EXPECT_EQ(payment.attribute(QStringLiteral("RODZAJZAPLATY")), QStringLiteral("P"));
    // The stored 1234.56 is written with a decimal comma and no thousands separator.
    EXPECT_EQ(payment.attribute(QStringLiteral("WARTOSC")), QStringLiteral("1234,56"));
    const xml::Node contact
        = document.node().selectFirst(QStringLiteral("QUVO_QW/EXPORT/KONTAKTY/WIERSZ"));
    EXPECT_EQ(contact.attribute(QStringLiteral("NAZWA_PELNA")), QStringLiteral("Anna Nowak"));
}

TEST_F(XmlExportWalkTest, NeedsBothRights)
{
    // Each pass grants one right and withholds the other. The message names both rights either
    // way, so its text does not tell which one is missing.
    for (const bool zlec : {false, true}) {
        RightZlecView = zlec;
        RightEtatView = !zlec;
        test::ModalDriver driver; // no dialog
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Brak uprawnień do przeglądania dokumentów zleceniowych., "
                                    "\r\nBrak uprawnień do przeglądania dokumentów etatowych."));
        menuItem()->trigger();
    }
}

} // namespace
