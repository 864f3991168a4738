/*
 * Drives the main window through the declaration registers on behalf of tests built on this
 * fixture. A test starts the window in a chosen year, opens a register, types into forms or prints
 * a row, and reads saved values back from the firm's database. Startup replaces the global
 * printer, the printer setup handler and PrintPagesMode; two flags record how far it got, so that
 * TearDown restores only what was changed.
 */
#include "tests/mainwindow/declwalk.h"

#include "common/forms/wydruku.h"
#include "data/dm1.h"
#include "framework/brbank.h"
#include "payroll/forms/getrok.h"
#include "platform/db/session.h"
#include "tests/declarations/declrows.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

namespace mwtest {

DeclarationWalkTest::DeclarationWalkTest(QString prefix_)
    : program(QStringLiteral(ZENTARA_PROGRAM_FOLDER))
    , prefix(std::move(prefix_))
{
}

void DeclarationWalkTest::startUpIn(int year, int month, bool chooseYear)
{
    {
        test::ModalDriver modal;
        // The script writes the year straight into the table, so both datasets are refreshed
        // before the chooser can locate it.
        if (chooseYear)
            modal.expect<TfrmGetRok>([this, year](TfrmGetRok& chooser) {
                addRow(FirmDbPath, QStringLiteral("f0008Y&D"), {{QStringLiteral("Rok"), year}});
                // As the new-year wizard of "&Dodaj" leaves both lists.
                chooser.tblRok->refresh();
                DM1->tblRokFirm->refresh();
                ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), year));
                chooser.btnWybierz->click();
            });
        startUp(year, month, 1);
    }
    ASSERT_EQ(A_Rok, year);
    form->show();
    // Saved only once the window is up. After an earlier failed assertion started stays false, and
    // TearDown does not write the initial 0 into PrintPagesMode.
    previousMode = PrintPagesMode;
    started = true;
}

void DeclarationWalkTest::startIn(int year)
{
    startUpIn(year, 12);
    // A failed ASSERT in startUpIn leaves only that function, so it is checked here before the
    // firm and printer are touched.
    if (HasFatalFailure())
        return;
    CurrentFirm->NIP = QStringLiteral("123-456-32-18");
    CurrentFirm->KOD_US = QStringLiteral("1008");
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(72);
    PrintPagesMode = 2;
    previousPrinter = SetCurrentPrinter(&printer);
    printerSet = true;
    previousHandler = SetPrinterSetupHandler([this](QPrinter& p) {
        // The counter is raised before use: with the prefix "pit" the first print goes to
        // pit_1.pdf, the second to pit_2.pdf.
        p.setOutputFileName(printed(++prints));
        return true;
    });
}

void DeclarationWalkTest::TearDown()
{
    // The previous printer is often none; the override must not outlive this
    // test's printer whatever it was.
    if (printerSet) {
        SetCurrentPrinter(previousPrinter);
        SetPrinterSetupHandler(previousHandler);
    }
    if (started)
        PrintPagesMode = previousMode;
    if (frmMyBrowse)
        frmMyBrowse->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString DeclarationWalkTest::stored(TPitTyp typ, int idPola, int person)
{
    db::Session& session = form->ssnYD().session();
    return decltest::storedPosition(
        session, FirmDbPath, decltest::storedHeader(session, FirmDbPath, typ, person), idPola);
}

int DeclarationWalkTest::valueRows()
{
    return form->ssnYD()
        .session()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0028Y&D\""), {}, FirmDbPath)
        .toInt();
}

void DeclarationWalkTest::openRegister(const char* item)
{
    auto* action = form->findChild<QAction*>(QLatin1String(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
    ASSERT_NE(frmMyBrowse, nullptr);
}

void DeclarationWalkTest::printFirstRow()
{
    frmMyBrowse->DBbankGrid->dataset()->first();
    frmMyBrowse->DBbankGrid->setCurrentRowMarked(true);
    frmMyBrowse->rxsbPrint->click();
}

void DeclarationWalkTest::typeAndLeave(QWidget* edit, const QString& text, QWidget* next)
{
    // Also catches a wrong field name from typeIntoField, where findChild gives null.
    ASSERT_TRUE(edit && next);
    // The user clicks into the form, which a calculation's progress window
    // may have put behind the others.
    edit->window()->activateWindow();
    edit->setFocus();
    QCoreApplication::processEvents();
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->selectAll();
    test::typeText(edit, text);
    // Moving the focus makes the editor see that it was left; the event rounds then let work
    // queued by that run before the caller checks results.
    next->setFocus();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void DeclarationWalkTest::typeIntoField(
    QWidget& form, const QString& name, const QString& text, const QString& next)
{
    const QString editor = QStringLiteral("TmpCompDekl");
    typeAndLeave(
        form.findChild<QLineEdit*>(editor + name), text, form.findChild<QWidget*>(editor + next));
}

QString DeclarationWalkTest::printed(int n) const
{
    return dir.file(QStringLiteral("%1_%2.pdf").arg(prefix).arg(n));
}

} // namespace mwtest
