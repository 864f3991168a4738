/*
 * Drives the application's main window through printing employment documents and checks the
 * printed pages as text. The fixture stores one employee and one contract; the tests add templates
 * and further rows, open a register, mark rows and choose a template by its menu caption. The
 * preview's pages are then written to PDF and turned back into text, in which the expected values
 * are searched. State passes through global forms such as frmMyBrowse, frmWydruku and
 * frmBrowsePerson, so closing a form is followed by a flush of pending deletions wherever a later
 * step looks at those globals. Answers to modal dialogs are queued before the click that opens
 * them.
 */
#include "admin/qvfirm.h"
#include "common/forms/qvpreview.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "framework/brbank.h"
#include "hr/card/browseperson.h"
#include "hr/documents/edrozwum.h"
#include "hr/documents/edswiadectwo.h"
#include "hr/documents/edumowa.h"
#include "hr/documents/edwypwar.h"
#include "hr/findperson.h"
#include "platform/report/render.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/sys/process.h"
#include "rtf/dlgopenszablon.h"
#include "rtf/dlgzaswaowynagrodzeniu.h"
#include "rtf/remain.h"
#include "rtf/reprtfrepfirmapracownik.h"
#include "rtf/repswiadectwopracynt.h"
#include "rtf/repumowaoprace.h"
#include "rtf/repzaswiadczenieowynagrodzeniu.h"
#include "rtf/rupumowaoprace.h"
#include "rtf/wupumowaoprace.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QProcess>
#include <QShortcut>
#include <QStandardPaths>

namespace {

// From the main window: a register of employment documents opened, its row
// marked, the template chosen from the print menu, the pages printed to PDF.
class PrintFromRegisterTest : public mwtest::ShellTest {
protected:
    void SetUp() override
    {
        // This check comes before startUp, so a machine without the tool fails at once. A fatal
        // failure in SetUp skips the test body, but TearDown still runs.
        pdftotext = QStandardPaths::findExecutable("pdftotext");
        ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is missing; scripts/deps installs it";
        startUp();
        form->show();
        // Employee 1 and contract 1 are joined by IDPracownika and are the base of every test
        // here. Tests that need another person add one with Id 2.
        addRow(FirmDbPath, "f0003Y&D",
            {{"Id", 1}, {"Nazwisko", "Ślęzak"}, {"ImiePierwsze", "Bożydar"}, {"Dzial", 2}});
        // The start date 1 March 2004 is looked for on the pages as "01-03-2004", and the wage and
        // working time are looked for exactly as stored here.
        addRow(FirmDbPath, "f0009Y&D",
            {{"IDKey", 1}, {"IDPracownika", 1}, {"DataZawarciaUmowy", QDate(2004, 3, 1)},
                {"RodzajUmowy", "spawacz"}, {"Wynagrodzenie", "2 800 zł"},
                {"WymiarPracy", "pełny etat"}});
    }
    // Either register may be closed already or never opened by the test, so both globals are
    // checked first.
    void TearDown() override
    {
        if (frmMyBrowse)
            frmMyBrowse->close();
        if (frmBrowsePerson)
            frmBrowsePerson->free();
        // Qt holds back deleteLater deletions until control returns to an event loop, and none
        // runs between tests. Sending the DeferredDelete events with a null receiver carries them
        // out for all objects, so nothing pending reaches the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The kind's default template as "Podstawowy.rtf" in its folder.
    void addTemplate(const TfrmRepRtfRepClass& kind)
    {
        QDir().mkpath(kind.GetTemplateDir());
        // A failed assertion here leaves this helper alone and not the test, which goes on without
        // the template and then fails where it looks for the menu entry.
        ASSERT_TRUE(ExtractDefaultTemplate(kind, TemplatePath(kind, "Podstawowy")));
    }

    // Opens the register, marks its first row and chooses "Podstawowy".
    void printFromRegister(const char* launcher)
    {
        auto* action = form->findChild<QAction*>(QLatin1String(launcher));
        ASSERT_NE(action, nullptr);
        action->trigger();
        // Carries out deletions still pending after the launch, so that the global read next is
        // not a form about to disappear.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(frmMyBrowse, nullptr);
        ui::DbGrid* grid = frmMyBrowse->DBbankGrid;
        ASSERT_NE(grid->dataset(), nullptr);
        grid->dataset()->first();
        // Being at the end straight after first() means an empty register, where there would be no
        // row to mark.
        ASSERT_FALSE(grid->dataset()->eof());
        grid->setCurrentRowMarked(true);
        // The caption is the template's file name without ".rtf". The cast gives null for a plain
        // action, so the assertion below catches a missing entry as well as one of another type.
        TExtMenuItem* item = nullptr;
        for (QAction* a : frmMyBrowse->mitmUmowy->actions()) {
            if (a->text() == "Podstawowy")
                item = qobject_cast<TExtMenuItem*>(a);
        }
        ASSERT_NE(item, nullptr);
        item->trigger();
    }

    // Each call overwrites the same PDF, so one text has to be taken before the next is made. The
    // "-" argument sends the converter's text to standard output. Line breaks and runs of blanks
    // become single spaces, so a phrase wrapped on the page, such as "Zakończenie robót", is still
    // found in one piece.
    QString pdfText(const report::Document& pages)
    {
        const QString pdf = inst.root() + "/wydruk.pdf";
        report::writePdf(pages, pdf);
        QProcess process;
        process.start(pdftotext, {pdf, "-"});
        // An EXPECT is used because the fatal assertions cannot stand in a function that returns a
        // value. After a timeout the function still returns whatever was read.
        EXPECT_TRUE(process.waitForFinished(30000));
        return QString::fromUtf8(process.readAllStandardOutput()).replace('\n', ' ').simplified();
    }

    // Full path of the converter. SetUp stops the test when it is empty, so pdfText can start it
    // without a check of its own.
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
    // None of the stored values holds a brace, so one on the page would come from the template's
    // own text and not from the data.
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
    // The handler is called directly, without showing the menu. It decides which entries are
    // visible, so it is called again after each change to the open register and before the entries
    // are checked.
    form->Kadrowe1Click();
    EXPECT_TRUE(pointer->isVisible());
    EXPECT_FALSE(print->menuAction()->isVisible());

    pointer->trigger();
    ASSERT_NE(frmMyBrowse, nullptr);
    EXPECT_EQ(BrowseKind, bkUmowaOprace);
    form->Kadrowe1Click();
    EXPECT_FALSE(pointer->isVisible());
    ASSERT_TRUE(print->menuAction()->isVisible());
    // The menu and its copy must carry the same list: one caption, for the one template written
    // above.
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

    // The flush after close() makes sure the register is really gone before the menu is worked out
    // again. The pointer entry must then return and the template entries must be removed.
    frmMyBrowse->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->Kadrowe1Click();
    EXPECT_TRUE(pointer->isVisible());
    EXPECT_TRUE(print->actions().isEmpty());
}

TEST_F(PrintFromRegisterTest, TerminationOpensItsOwnPreview)
{
    addTemplate(TTFrmRUPUmowaOPrace::Class);
    // PRAC_ID and UMOWA_ID tie the termination to the fixture's employee and contract. Of the two
    // dates expected below, 15-03-2004 is this row's and 01-03-2004 comes from the contract, so
    // both links must work.
    addRow(FirmDbPath, "F0016Y&D",
        {{"ID", 1}, {"PRAC_ID", 1}, {"UMOWA_ID", 1}, {"DATA_WYST", QDate(2004, 3, 15)},
            {"OKRES_WYP", "2 tygodnie"}, {"PRZYCZ_1", "Zakończenie robót"}});
    printFromRegister("tlbRozwiazanie");
    TQvPreview1* preview = nullptr;
    // This preview is not reached through frmWydruku, so it is looked up by type among the
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* p = qobject_cast<TQvPreview1*>(w))
            preview = p;
    }
    ASSERT_NE(preview, nullptr);
    // The text is taken before the window is closed, so the check does not depend on what closing
    // does to the pages.
    const QString text = pdfText(preview->Document());
    preview->close();
    for (const char* value :
        {"Bożydar", "Ślęzak", "2 tygodnie", "Zakończenie robót", "15-03-2004", "01-03-2004"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
}

// The heading's place is the certificate's own place of issue, not the
// firm's town.
TEST_F(PrintFromRegisterTest, WorkCertificate)
{
    addTemplate(TfrmRepSwiadectwoPracyNT::Class);
    // The firm's town differs from the row's "Opole" on purpose: with equal names the heading
    // could not show which of the two was used.
    CurrentFirm->Miejscowosc = QStringLiteral("Łódź");
    addRow(FirmDbPath, "FSwiad",
        {{"ID", 1}, {"PRAC_ID", 1}, {"UMOWA_ID", 1}, {"DATA_WYSTAW", QDate(2004, 3, 31)},
            {"MIEJSCE_WYSTAW", "Opole"}, {"STANOWISKO1", "spawacz"}, {"Nt", true}});
    printFromRegister("tlbSwiadectwo");
    ASSERT_NE(frmWydruku, nullptr);
    ASSERT_GE(frmWydruku->PageCount(), 1);
    EXPECT_EQ(BrowseKind, bkSwiadectwoPracy);
    const QString text = pdfText(frmWydruku->Pages());
    for (const char* value :
        {"Opole, dnia 31-03-2004", "ŚWIADECTWO PRACY", "Bożydar", "Ślęzak", "spawacz"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
    // The town is searched together with ", dnia", the wording of the heading, so the firm's town
    // may still appear elsewhere on the certificate.
    EXPECT_FALSE(text.contains(QStringLiteral("Łódź, dnia")));
}

// Documents made by their editors in the register, then marked and printed
// there: the printout carries what the editor stored.
TEST_F(PrintFromRegisterTest, DocumentsMadeByTheEditorsPrintWhatWasEntered)
{
    addTemplate(TfrmRepUmowaOPrace::Class);
    addTemplate(TFrmWUPUmowaOPrace::Class);
    // This person has no contract yet. The first dialog round creates one, and the notice and the
    // termination further down are built on it.
    addRow(FirmDbPath, "f0003Y&D",
        {{"Id", 2}, {"Nazwisko", "Wróbel"}, {"ImiePierwsze", "Żaneta"}, {"Dzial", 2},
            {"Etat", true}});
    // The previous register is closed and flushed before the launcher is triggered, so the final
    // assertion sees the newly opened form and not the old one. A failure inside leaves the lambda
    // alone, not the test.
    auto openRegister = [&](const char* launcher) {
        if (frmMyBrowse)
            frmMyBrowse->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        form->findChild<QAction*>(QLatin1String(launcher))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(frmMyBrowse, nullptr);
    };
    // Marks the register's row whose field holds the value; its key.
    auto printRow = [&](const char* field, const char* value, const char* key) -> QVariant {
        ui::DbGrid* grid = frmMyBrowse->DBbankGrid;
        // A missing row gives an invalid QVariant, which the callers assert on. ADD_FAILURE
        // records the reason, as a fatal assertion cannot be used where a value is returned.
        if (!grid->dataset()->locate(QLatin1String(field), QString::fromUtf8(value))) {
            ADD_FAILURE() << value << " is not in the register";
            return {};
        }
        grid->setCurrentRowMarked(true);
        for (QAction* a : frmMyBrowse->mitmUmowy->actions()) {
            if (a->text() == "Podstawowy")
                a->trigger();
        }
        // The key is read after printing, so it relies on the dataset still standing on the row
        // located above.
        return grid->dataset()->fieldByName(QLatin1String(key)).value();
    };
    // An open common preview is taken first, and the other kind is searched for when there is
    // none. The test therefore closes frmWydruku and flushes between printouts; otherwise the
    // pages of the previous document would be read again.
    auto printedText = [&]() -> QString {
        if (frmWydruku)
            return pdfText(frmWydruku->Pages());
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* p = qobject_cast<TQvPreview1*>(w)) {
                const QString text = pdfText(p->Document());
                p->close();
                return text;
            }
        }
        ADD_FAILURE() << "nothing printed";
        return {};
    };
    // Fixes today's date at 1 June 2005 for the rest of the test. The notice and the termination
    // are expected to carry it as 01-06-2005, although no dialog step enters it.
    const sys::FixedClock clock(QDate(2005, 6, 1));

    openRegister("Umowyoprac1");
    {
        // The click on btnDodaj returns after both dialogs have closed, so their answers must be
        // queued beforehand, in the order the dialogs appear. The check that pending() is 0 proves
        // that both were really shown.
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) {
            ASSERT_TRUE(p.tblPerson.locate(QStringLiteral("Id"), 2));
            // The row was moved in code, so the button states are refreshed by hand. In Qt,
            // click() on a disabled button does nothing.
            p.UpdateButtons();
            p.btnWybierz->click();
        });
        modal.expect<TfrmEditUmowa>([](TfrmEditUmowa& e) {
            e.ContractData->fieldByName(QStringLiteral("RodzajUmowy")).setAsString("tokarz");
            e.ContractData->fieldByName(QStringLiteral("WymiarPracy"))
                .setAsString(QString::fromUtf8("pół etatu"));
            // A dataset has to be in edit state before a field is written. The editor may already
            // have put it there, hence the test first.
            if (!e.mmtUmowy.isEditing())
                e.mmtUmowy.edit();
            e.mmtUmowy.fieldByName(QStringLiteral("Wynagrodz1"))
                .setAsString(QString::fromUtf8("3 100 zł"));
            e.btnOK->click();
        });
        frmMyBrowse->btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    // The new contract's key is kept, because both later documents pick their contract by it.
    const QVariant umowa = printRow("RodzajUmowy", "tokarz", "IDKey");
    ASSERT_TRUE(umowa.isValid());
    {
        const QString text = printedText();
        for (const char* value : {"Żaneta", "Wróbel", "tokarz", "3 100 zł", "pół etatu"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
        // The clock lies outside the working month: the contract is dated
        // on its first day.
        EXPECT_TRUE(text.contains(sys::formatDate(QDate(A_Rok, A_Miesiac, 1))));
        // Guards the check before it: if the first day of the working month were also 1 June 2005,
        // finding that date would not tell the two sources apart.
        EXPECT_NE(QDate(A_Rok, A_Miesiac, 1), QDate(2005, 6, 1));
        // "spawacz" belongs to the fixture's contract in the same register, so its absence shows
        // that the unmarked row was not printed.
        EXPECT_FALSE(text.contains(QString::fromUtf8("spawacz")));
    }
    if (frmWydruku)
        frmWydruku->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    openRegister("tlbWypowiedzenia");
    {
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) {
            // Here the picker's row is chosen by contract and not by person. The key stored under
            // IDKey in the register is matched against ID in this query.
            ASSERT_TRUE(DM1->qryFUmowy->locate(QStringLiteral("ID"), umowa));
            p.UpdateButtons();
            p.btnWybierz->click();
        });
        modal.expect<TfrmEditWypWarunkow>([](TfrmEditWypWarunkow& e) {
            db::Dataset& d = *e.DocumentData;
            d.fieldByName(QStringLiteral("WYPOW_WARUNKI")).setAsString("wynagrodzenia");
            d.fieldByName(QStringLiteral("PRZYCZYNA_1")).setAsString("zmiana organizacji");
            d.fieldByName(QStringLiteral("NOWE_WARUNKI_1")).setAsString("2 900 zł");
            d.fieldByName(QStringLiteral("MIEJSCE_WYSTAW")).setAsString(QString::fromUtf8("Łódź"));
            d.fieldByName(QStringLiteral("SAD_PRACY"))
                .setAsString(QString::fromUtf8("Sąd Rejonowy w Łodzi"));
            e.btnOK->click();
        });
        frmMyBrowse->btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    ASSERT_TRUE(printRow("PRZYCZYNA_1", "zmiana organizacji", "ID").isValid());
    {
        const QString text = printedText();
        for (const char* value : {"Żaneta", "Wróbel", "wynagrodzenia", "zmiana organizacji",
                 "2 900 zł", "01-06-2005", "Łódź", "Sąd Rejonowy w Łodzi"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
    }
    if (frmWydruku)
        frmWydruku->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The template is written before its register is opened, so that it is in the folder when the
    // menu is filled.
    addTemplate(TTFrmRUPUmowaOPrace::Class);
    openRegister("tlbRozwiazanie");
    {
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) {
            ASSERT_TRUE(DM1->qryFUmowy->locate(QStringLiteral("ID"), umowa));
            p.UpdateButtons();
            p.btnWybierz->click();
        });
        modal.expect<TfrmEditRozwUm>([](TfrmEditRozwUm& e) {
            db::Dataset& d = *e.DocumentData;
            d.fieldByName(QStringLiteral("OKRES_WYP")).setAsString(QStringLiteral("1 miesiąc"));
            // The end of the notice period is entered, so it must print as 31-07-2005. The other
            // expected date, 01-06-2005, is the fixed clock's.
            d.fieldByName(QStringLiteral("UPLYW_DNIA")).setAsDate(QDate(2005, 7, 31));
            d.fieldByName(QStringLiteral("PRZYCZ_1")).setAsString("likwidacja stanowiska");
            d.fieldByName(QStringLiteral("MIEJSCE_WYST")).setAsString(QString::fromUtf8("Łódź"));
            d.fieldByName(QStringLiteral("SIEDZIBA_SADU")).setAsString(QString::fromUtf8("Łodzi"));
            e.btnOK->click();
        });
        frmMyBrowse->btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    ASSERT_TRUE(printRow("PRZYCZ_1", "likwidacja stanowiska", "ID").isValid());
    // The common preview was closed and flushed above, so this reads the termination's own preview
    // window.
    const QString text = printedText();
    for (const char* value : {"Żaneta", "Wróbel", "1 miesiąc", "likwidacja stanowiska",
             "31-07-2005", "01-06-2005", "Łódź"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
}

// A certificate made in its register from a picked contract prints the
// employment period the editor prepared.
TEST_F(PrintFromRegisterTest, CertificateMadeByItsEditorPrintsTheEmploymentPeriod)
{
    addTemplate(TfrmRepSwiadectwoPracyNT::Class);
    // The two employment dates are expected on the certificate as 03-02-2003 and 30-01-2004. The
    // dialog step below enters neither, so they must come from the stored data.
    addRow(FirmDbPath, "f0003Y&D",
        {{"Id", 2}, {"Nazwisko", "Wróbel"}, {"ImiePierwsze", "Żaneta"}, {"Dzial", 2},
            {"Etat", true}, {"DataZatrudnienia", QDate(2003, 2, 3)},
            {"DataZwolnienia", QDate(2004, 1, 30)}});
    addRow(FirmDbPath, "f0009Y&D",
        {{"IDKey", 2}, {"IDPracownika", 2}, {"DataZawarciaUmowy", QDate(2003, 2, 3)}});
    // In the year the employment ended: annual leave over two full working
    // days and a half day (20 hours), and three days of paid sickness.
    for (int day : {12, 13, 14})
        addRow(FirmDbPath, "f0007Y&D",
            {{"IDPracownika", 2}, {"TypDnia", 0},
                {"TimeIn", QDateTime(QDate(2004, 1, day), QTime(7, 0))},
                {"TimeOut", QDateTime(QDate(2004, 1, day), QTime(day == 14 ? 11 : 15, 0))}});
    // The leave covers the three working days stored above: 8 hours on the 12th, 8 on the 13th and
    // 4 on the 14th. These 20 hours make two 8-hour days and 4 hours over, printed as "9. 2 dni, 4
    // godziny". An invalid QTime with a valid date becomes midnight.
    addRow(FirmDbPath, "F0011Y&D",
        {{"IDPracownika", 2}, {"TypDnia", 3}, {"TimeIn", QDateTime(QDate(2004, 1, 12), QTime())},
            {"TimeOut", QDateTime(QDate(2004, 1, 14), QTime())}});
    // The sickness runs from 19 to 21 January with both ends counted, which gives "16. 3 dni",
    // even though the last day is stored as its midnight.
    addRow(FirmDbPath, "F0011Y&D",
        {{"IDPracownika", 2}, {"TypDnia", 1}, {"TimeIn", QDateTime(QDate(2004, 1, 19), QTime())},
            {"TimeOut", QDateTime(QDate(2004, 1, 21), QTime())}});
    // Three days after the employment ended. The clock is set before the register and the editor
    // open, so all that follows sees this date.
    const sys::FixedClock clock(QDate(2004, 2, 2));
    form->findChild<QAction*>(QStringLiteral("tlbSwiadectwo"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(frmMyBrowse, nullptr);
    {
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) {
            ASSERT_TRUE(DM1->qryFUmowy->locate(QStringLiteral("ID"), 2));
            p.UpdateButtons();
            p.btnWybierz->click();
        });
        modal.expect<TfrmEditSwiadectwo2003>([](TfrmEditSwiadectwo2003& e) {
            db::Dataset& c = *e.CertificateData;
            // Just the court and the place of issue are filled in; the period and the day counts
            // checked below must already have been prepared by the editor.
            c.fieldByName(QStringLiteral("SAD_PRACY1")).setAsString(QStringLiteral("Opole"));
            c.fieldByName(QStringLiteral("MIEJSCE_WYSTAW")).setAsString(QStringLiteral("Opole"));
            e.btnOK->click();
        });
        frmMyBrowse->btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    ui::DbGrid* grid = frmMyBrowse->DBbankGrid;
    ASSERT_TRUE(grid->dataset()->locate(QStringLiteral("PRAC_ID"), 2));
    grid->setCurrentRowMarked(true);
    for (QAction* a : frmMyBrowse->mitmUmowy->actions()) {
        if (a->text() == "Podstawowy")
            a->trigger();
    }
    ASSERT_NE(frmWydruku, nullptr);
    const QString text = pdfText(frmWydruku->Pages());
    for (const char* value : {"ŚWIADECTWO PRACY", "Żaneta", "Wróbel", "03-02-2003", "30-01-2004",
             "Opole", "9. 2 dni, 4 godziny", "16. 3 dni"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
}

} // namespace

namespace {

// Each printout tells, with its own message and the marking hint, what must
// be marked, and prints nothing.
TEST_F(PrintFromRegisterTest, MarkingRulesAreTold)
{
    // The two hints differ in where the line breaks fall and in a few words. Messages are compared
    // whole, so they cannot be merged into one text.
    const QString hint = "\r\rZaznaczyć pracownika można przy użyciu klawisza Spacji lub \rz "
                         "wcisniętym klawiszem Ctrl i klikając lewym klawiszem myszy\rna nazwisku "
                         "pracownika.";
    const QString singleHint = "\r\rZaznaczyć pracownika można przy użyciu klawisza Spacji\rlub z "
                               "wcisniętym klawiszem Ctrl i klikając lewym klawiszem myszy\rna "
                               "nazwisku pracownika.";
    // Two terminations are needed for the case that marks all rows: with one row, markAll would
    // satisfy the rule of exactly one marked person.
    for (int id : {1, 2})
        addRow(FirmDbPath, "F0016Y&D", {{"ID", id}, {"PRAC_ID", 1}, {"UMOWA_ID", 1}});
    SzablonFileName = "/nie/ma/takiego.rtf";
    // One marking rule to break. The handler is called through a member pointer, because no
    // template is written here whose menu entry could be triggered. With markTwo false no row is
    // marked by the test, with true every row is; the termination must refuse both with the same
    // message.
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
        // The responder has to exist before the handler runs, as the message box is answered while
        // the handler is still waiting for it.
        test::MessageResponder responder;
        responder.expect(c.message);
        (form->*c.handler)();
        // value(0) gives an empty entry when no box was shown, so the comparison fails cleanly
        // instead of reading past the end of the list.
        EXPECT_EQ(responder.shown().value(0).text, c.message);
        EXPECT_EQ(frmWydruku, nullptr);
    }
    test::MessageResponder responder;
    responder.expect(
        "Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowany raport." + hint);
    form->acnInneDokumentyExecute({});
}

} // namespace

namespace {

// The register's "Zaświadczenie o wynagrodzeniu" as the main window copies
// it under "&Pracownik": one employee marked, the parameters confirmed, the
// certificate printed from the common preview.
TEST_F(PrintFromRegisterTest, EarningsCertificateFromTheEmployeeRegister)
{
    const sys::FixedClock clock{QDate(2024, 5, 6)};
    addTemplate(TfrmRepZaswiadczenieOWynagrodzeniu::Class);
    // With a second employee, marking all gives two marked rows, which the certificate must refuse
    // just as it refuses none.
    addRow(FirmDbPath, "f0003Y&D",
        {{"Id", 2}, {"Nazwisko", "Nowak"}, {"ImiePierwsze", "Jan"}, {"Dzial", 2}});
    addRow(FirmDbPath, "f0012Y&D",
        {{"NazwaListy", "styczeń"}, {"Rok", 2004}, {"Miesiac", 1},
            {"DataWystawienia", QDate(2004, 1, 31)}, {"Podstawowa", 1}});
    // The page must show this amount as "2 800,50 zł", with a blank between thousands and a
    // decimal comma. Dividing it by the three months named on the page would give 933,50 instead.
    addRow(FirmDbPath, "f0001Y&D",
        {{"Pracownik", 1}, {"Rok", 2004}, {"Miesiac", 1}, {"Dzial", 2}, {"Przychod", 2800.5}});
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    // The popup handler is called by hand because the menu is never opened on screen; the copied
    // submenu is looked up after it has run.
    form->Pracownik1Popup();
    auto* copy = form->Pracownik1->findChild<QMenu*>("Zaswiadczenie1Kopia");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->actions().size(), 1);
    QAction* item = copy->actions().front();
    EXPECT_EQ(item->text(), "Podstawowy");

    const QString message = "Proszę zaznaczyć TYLKO JEDNEGO pracownika dla którego ma być "
                            "wydrukowane Zaświadczenie o Zarobkach";
    for (bool all : {false, true}) {
        if (all)
            frmBrowsePerson->ZaznaczwszystkoClick();
        test::MessageResponder boxes;
        boxes.expect(message);
        item->trigger();
    }
    EXPECT_EQ(frmWydruku, nullptr);
    // The loop's last pass left everyone marked. Without clearing first, marking employee 1 would
    // leave two people marked.
    frmBrowsePerson->OdznaczwszystkoClick();
    ASSERT_TRUE(frmBrowsePerson->DBPersonGrid->dataset()->locate("ID", 1));
    frmBrowsePerson->DBPersonGrid->setCurrentRowMarked(true);
    ASSERT_EQ(form->MarkedEmployees(), QList<int>{1});

    // Cancel prints nothing.
    test::ModalDriver modal;
    // The answer returns a result instead of clicking a button, which ends the dialog as
    // cancelled. The same driver then takes a new expectation for the second attempt.
    modal.expect<TdlgZaswiadOWynagrodzeniu>(
        [](TdlgZaswiadOWynagrodzeniu&) { return ui::ModalResult::Cancel; });
    item->trigger();
    EXPECT_EQ(frmWydruku, nullptr);

    modal.expect<TdlgZaswiadOWynagrodzeniu>([](TdlgZaswiadOWynagrodzeniu& d) {
        // The dialog must open already filled from the fixture's contract, so both fields are
        // checked before anything is typed.
        EXPECT_EQ(d.edStanowisko->text(), "spawacz");
        EXPECT_EQ(d.edDataZawarciaUmowy->text(), "01-03-2004");
        d.edMiejscowosc->setText("Łódź");
        d.edtTresc->setText("uzyskania kredytu");
        d.rdgRodzajKwot->setItemIndex(0);
        // The box, the amount and the title together make one sentence on the page: "Wynagrodzenie
        // jest obciążone kwotą 150,00 zł z tytułu zajęcia komorniczego."
        d.chbxJestObciazone->setChecked(true);
        d.edKwotaObciazenia->setText("150,00 zł");
        d.edTytulObciazenia->setText("zajęcia komorniczego");
        test::keepScreenshot(&d, "zaswiadczenie-parametry");
        d.bbnOK->click();
    });
    item->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    ASSERT_EQ(frmWydruku->PageCount(), 1);
    EXPECT_EQ(Key_Person, 1);
    const QString text = pdfText(frmWydruku->Pages());
    // A picture of the page is saved when this variable names a folder; the test's result does not
    // depend on it.
    const QString shots = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        report::pageImage(frmWydruku->Pages().pages.front(), 100)
            .save(shots + "/zaswiadczenie-strona.png");
    for (const char* value : {"Łódź, dnia 06-05-2024", "Bożydar Ślęzak", "2 800,50 zł",
             "za okres 3 miesięcy", "kwoty brutto", "uzyskania kredytu",
             "Wynagrodzenie jest obciążone kwotą 150,00 zł z tytułu zajęcia komorniczego.",
             "01-03-2004"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value)))
            << value << " in " << text.toStdString();
    EXPECT_FALSE(text.contains('{'));
}

} // namespace

namespace {

// "&Edytor szablonów" › the certificate › "&Dodaj" › edited and saved: the
// employee register offers the new template.
TEST_F(PrintFromRegisterTest, TemplateMadeInTheChooserAppearsInTheRegister)
{
    // The folders are created but left without templates, so the one caption expected at the end
    // can come from nowhere but the chooser.
    for (const TfrmRepRtfRepClass* kind :
        {&TfrmRepZaswiadczenieOWynagrodzeniu::Class, &TfrmRepRtfRepFirmaPracownik::Class})
        QDir().mkpath(kind->GetTemplateDir());
    auto* item = form->findChild<QAction*>("mnuItmEdytorRxRTF1");
    ASSERT_NE(item, nullptr);
    test::ModalDriver modal;
    // The name query and the editor open from inside the chooser, during its click on btnDodaj.
    // Their answers are therefore queued within the chooser's own answer, through the captured
    // driver.
    modal.expect<TfrmDlgOpenSzablon>([&modal](TfrmDlgOpenSzablon& chooser) {
        // A combo box that is not editable ignores text matching none of its entries, so this
        // string has to equal the caption letter for letter.
        chooser.cbTypSzablonu->setCurrentText("Zaświadzenie o wynagrodzeniu");
        modal.expect<TfrmInputQuery>([](TfrmInputQuery& q) {
            EXPECT_EQ(q.edtValue->text(), "Podstawowy");
            q.edtValue->setText("Kredytowy");
            q.btnOK->click();
        });
        modal.expect<TfrmRxRichEditor>([](TfrmRxRichEditor& e) {
            // F1 reaches the main window, which opens the editor's topic.
            {
                QDir().mkpath(HelpPath);
                QFile page(QDir(HelpPath).filePath("149.html"));
                ASSERT_TRUE(page.open(QIODevice::WriteOnly));
                page.write("<html></html>");
            }
            // While it is in scope the starter records process launches in place of running them,
            // so the help request can be examined through its arguments. The shortcut's signal is
            // emitted directly, with no key event needed.
            sys::RecordingProcessStarter starter;
            auto* help = e.findChild<QShortcut*>();
            ASSERT_NE(help, nullptr);
            emit help->activated();
            ASSERT_EQ(starter.calls().size(), 1u);
            EXPECT_TRUE(starter.calls().front().arguments.value(0).endsWith("/149.html"));
            e.Editor->moveCursor(QTextCursor::End);
            e.Editor->insertPlainText("Dla banku.");
            // Saved before leaving, so the new file exists when the chooser's list and the
            // register's menu are checked.
            e.FileSaveItem->trigger();
            e.FileExitItem->trigger();
        });
        // Returns when both the name query and the editor are closed; the list must then stand on
        // the new file, with ".rtf" added to the typed name.
        chooser.btnDodaj->click();
        EXPECT_EQ(chooser.lbSzablony->currentItem()->text(), "Kredytowy.rtf");
        chooser.btnZamknij->click();
    });
    item->trigger();
    // Counts the nested expectations too, so it fails if the name query or the editor never
    // appeared.
    EXPECT_EQ(modal.pending(), 0);

    // The register is opened after the template has been saved, so its menu is filled with the new
    // file already in the folder.
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    QStringList captions;
    for (QAction* a : frmBrowsePerson->Zaswiadczenie1->actions())
        captions.append(a->text());
    EXPECT_EQ(captions, QStringList{"Kredytowy"});
}

} // namespace
