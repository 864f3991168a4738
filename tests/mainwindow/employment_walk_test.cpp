/*
 * Walks an employee's employment documents through the real menus and dialogs: contract, notice,
 * certificate and termination, first from the employee card and then from the document registers.
 * Each test starts the main window, writes one employee into the firm's database and fixes the
 * clock. Dialogs are modal, so their scripts are queued on a modal driver before the click that
 * opens them, and a pending count of 0 shows that they ran. Results are then read from the
 * database with SQL, where the documents must carry the key of the contract they belong to.
 */
#include "common/forms/wydruku.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "framework/brbank.h"
#include "hr/card/browseperson.h"
#include "hr/card/editperson.h"
#include "hr/documents/edrozwum.h"
#include "hr/documents/edswiadectwo.h"
#include "hr/documents/edumowa.h"
#include "hr/documents/edwypwar.h"
#include "hr/documents/persondocs.h"
#include "hr/findperson.h"
#include "mainwindow/mainzus.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "rtf/reprtfrep.h"
#include "rtf/repswiadectwopracynt.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/reporttext.h"

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ui::ModalResult;

// Fixture for both tests: it reads single values from the firm's database and runs a script on the
// employee's card. The employee browser stays open between card visits, so it is released in the
// destructor, which runs ahead of the base fixture's.
class EmploymentWalkTest : public mwtest::ShellTest {
protected:
    ~EmploymentWalkTest() override
    {
        if (frmBrowsePerson)
            frmBrowsePerson->free();
        // Forms released through deleteLater are destroyed only when this event is delivered, and
        // no event loop is left running here to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVariant stored(const char* sql, const QVariantMap& params = {})
    {
        return form->ssnYD().session().scalar(QString::fromUtf8(sql), params, FirmDbPath);
    }
    // Kartoteki › "&Pracownik", the employee's card opened on "Zatrudnienie".
    void onCard(const std::function<void(TfrmEditPerson&, PersonDocs&)>& script)
    {
        // Only the first visit goes through the menu; later ones reuse the browser that is still
        // open.
        if (!frmBrowsePerson)
            form->findChild<QAction*>(QStringLiteral("Pracownik"))->trigger();
        ASSERT_NE(frmBrowsePerson, nullptr);
        test::ModalDriver driver;
        // The script runs while the card is open, inside the click on bbtEdit below. That is why
        // it may capture the caller's locals by reference.
        driver.expect<TfrmEditPerson>([&](TfrmEditPerson& card) {
            card.pgcPerson->setCurrentWidget(card.tsZatrudnienie);
            script(card, *card.personDocs);
            // The documents are saved by their editors; the card itself is left.
            test::MessageResponder boxes;
            // Leaving the card by its cancel button asks for confirmation, so the answer is queued
            // before the click.
            boxes.expect(
                QString::fromUtf8("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::Yes);
            card.btnAnuluj->click();
        });
        frmBrowsePerson->bbtEdit->click();
        EXPECT_EQ(driver.pending(), 0);
    }
};

// The card's "Zatrudnienie" from the real menus: a contract added, marked and
// given a notice; reopened, both are listed, linked, the contract edited and
// its certificate made.
TEST_F(EmploymentWalkTest, ContractNoticeAndCertificateAreMadeAndEditedFromTheEmployeeCard)
{
    // The employment runs from 1 January 2003 to 29 February 2004 and the clock stands at 10 March
    // 2004, so it has already ended when the documents are made. The certificate must later show
    // these same two dates.
    startUp(2004, 3, 2);
    form->show();
    addRow(FirmDbPath, "f0003Y&D",
        {{"Id", 1}, {"Nazwisko", "Kowal"}, {"ImiePierwsze", "Jan"}, {"Dzial", 2}, {"Etat", true},
            {"DataZatrudnienia", QDate(2003, 1, 1)}, {"DataZwolnienia", QDate(2004, 2, 29)}});
    // The row was added directly to the table, so the shared dataset has to read it again before
    // the browser can offer the employee.
    DM1->tblPerson->refresh();
    const sys::FixedClock clock(QDate(2004, 3, 10));

    onCard([](TfrmEditPerson&, PersonDocs& d) {
        d.pgcDokumenty->setCurrentWidget(d.tsDokumenty[PersonDocs::Umowa]);
        test::ModalDriver modal;
        modal.expect<TfrmEditUmowa>([](TfrmEditUmowa& e) {
            EXPECT_EQ(e.pnlNazwisko->text(), QStringLiteral("Kowal Jan"));
            e.ContractData->fieldByName(QStringLiteral("RodzajUmowy")).setAsString("frezer");
            e.btnOK->click();
        });
        d.DodajRodzaj[PersonDocs::Umowa]->trigger();
        EXPECT_EQ(modal.pending(), 0);
        ASSERT_EQ(d.tblDokumenty[PersonDocs::Umowa]->recordCount(), 1);
        // The space key marks the contract's row. The notice made next takes its contract from
        // that mark, so its editor shows no button for choosing one.
        QTest::keyClick(d.dbgDokumenty[PersonDocs::Umowa], Qt::Key_Space);
        modal.expect<TfrmEditWypWarunkow>([](TfrmEditWypWarunkow& e) {
            EXPECT_FALSE(e.btnWybierz->isVisible());
            db::Dataset& n = *e.DocumentData;
            n.fieldByName(QStringLiteral("MIEJSCE_WYSTAW")).setAsString(QStringLiteral("Opole"));
            n.fieldByName(QStringLiteral("SAD_PRACY")).setAsString(QStringLiteral("Opole"));
            // Filler for the notice's text fields; the test does not check these values later.
            for (const char* f : {"WYPOW_WARUNKI", "PRZYCZYNA_1", "NOWE_WARUNKI_1"})
                n.fieldByName(QLatin1String(f)).setAsString(QStringLiteral("x"));
            e.btnOK->click();
        });
        d.DodajRodzaj[PersonDocs::Wypowiedzenie]->trigger();
        EXPECT_EQ(modal.pending(), 0);
    });
    // Read after the card was left, to prove that the contract was saved independently of the
    // cancelled card. The key is compared with the UMOWA_ID of each document made from it.
    const int contract = stored("SELECT IDKey FROM \"f0009Y&D\" WHERE IDPracownika = 1").toInt();
    ASSERT_GT(contract, 0);
    EXPECT_EQ(stored("SELECT UMOWA_ID FROM \"F0017Y&D\" WHERE PRAC_ID = 1").toInt(), contract);

    // Reopened: both are listed, the notice leads to its contract, which is
    // edited in place.
    onCard([&](TfrmEditPerson&, PersonDocs& d) {
        EXPECT_EQ(d.tblDokumenty[PersonDocs::Umowa]->recordCount(), 1);
        EXPECT_EQ(d.tblDokumenty[PersonDocs::Wypowiedzenie]->recordCount(), 1);
        d.pgcDokumenty->setCurrentWidget(d.tsDokumenty[PersonDocs::Wypowiedzenie]);
        // Started from the notice's page, this action must switch to the contracts page and mark
        // the linked contract. The edit button below then works on that page.
        d.ZaznaczUmowe->trigger();
        EXPECT_EQ(d.pgcDokumenty->currentWidget(), d.tsDokumenty[PersonDocs::Umowa]);
        EXPECT_EQ(d.MarkedContract(), contract);
        test::ModalDriver modal;
        modal.expect<TfrmEditUmowa>([](TfrmEditUmowa& e) {
            EXPECT_EQ(e.ContractData->fieldByName(QStringLiteral("RodzajUmowy")).asString(),
                QStringLiteral("frezer"));
            e.ContractData->fieldByName(QStringLiteral("RodzajUmowy")).setAsString("tokarz");
            e.btnOK->click();
        });
        d.btnEdycja->click();
        EXPECT_EQ(modal.pending(), 0);
        // The certificate of the marked contract, for the employment that ended.
        QTest::keyClick(d.dbgDokumenty[PersonDocs::Umowa], Qt::Key_Space);
        d.pgcDokumenty->setCurrentWidget(d.tsDokumenty[PersonDocs::Swiadectwo]);
        modal.expect<TfrmEditSwiadectwo2003>([](TfrmEditSwiadectwo2003& e) {
            db::Dataset& c = *e.CertificateData;
            // These dates were not typed by the test; they must match the employment dates of the
            // employee row.
            EXPECT_EQ(c.fieldByName(QStringLiteral("ZATRUDNIONY_OD")).asDate(), QDate(2003, 1, 1));
            EXPECT_EQ(c.fieldByName(QStringLiteral("ZATRUDNIONY_DO")).asDate(), QDate(2004, 2, 29));
            c.fieldByName(QStringLiteral("SAD_PRACY1")).setAsString(QStringLiteral("Opole"));
            c.fieldByName(QStringLiteral("MIEJSCE_WYSTAW")).setAsString(QStringLiteral("Opole"));
            e.btnOK->click();
        });
        d.DodajRodzaj[PersonDocs::Swiadectwo]->trigger();
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(d.tblDokumenty[PersonDocs::Swiadectwo]->recordCount(), 1);
    });
    EXPECT_EQ(stored("SELECT UMOWA_ID FROM FSwiad WHERE PRAC_ID = 1").toInt(), contract);
    // One row with the new value proves that editing changed the contract in place: a second row
    // would mean that a copy was added, and "frezer" that the edit was lost.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM \"f0009Y&D\"").toInt(), 1);
    EXPECT_EQ(stored("SELECT RodzajUmowy FROM \"f0009Y&D\" WHERE IDKey = :id", {{"id", contract}})
                  .toString(),
        QStringLiteral("tokarz"));

    // Third visit: the termination of the contract, then the notice deleted.
    onCard([&](TfrmEditPerson&, PersonDocs& d) {
        d.pgcDokumenty->setCurrentWidget(d.tsDokumenty[PersonDocs::Rozwiazanie]);
        test::ModalDriver modal;
        modal.expect<TfrmEditRozwUm>([](TfrmEditRozwUm& e) {
            // This visit marks no contract by hand, yet the button for choosing one must be hidden
            // and the saved termination must point to the firm's single contract.
            EXPECT_FALSE(e.btnWybierz->isVisible());
            // The termination's editor puts the first name first, unlike the contract's, which
            // shows "Kowal Jan".
            EXPECT_EQ(e.pnlNazwisko->text(), QStringLiteral("Jan Kowal"));
            db::Dataset& r = *e.DocumentData;
            r.fieldByName(QStringLiteral("MIEJSCE_WYST")).setAsString(QStringLiteral("Opole"));
            r.fieldByName(QStringLiteral("SIEDZIBA_SADU")).setAsString(QStringLiteral("Opolu"));
            r.fieldByName(QStringLiteral("PRZYCZ_1")).setAsString(QStringLiteral("likwidacja"));
            e.btnOK->click();
        });
        d.DodajRodzaj[PersonDocs::Rozwiazanie]->trigger();
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(d.tblDokumenty[PersonDocs::Rozwiazanie]->recordCount(), 1);

        d.pgcDokumenty->setCurrentWidget(d.tsDokumenty[PersonDocs::Wypowiedzenie]);
        {
            // The responder lives only for this deletion, so its answer cannot serve a later
            // question.
            test::MessageResponder boxes;
            boxes.expect(QString::fromUtf8("Czy na pewno chcesz skasować wybrany dokument?"),
                ui::MsgButton::Yes);
            d.btnUsun->click();
        }
        EXPECT_EQ(d.tblDokumenty[PersonDocs::Wypowiedzenie]->recordCount(), 0);
    });
    EXPECT_EQ(stored("SELECT UMOWA_ID FROM \"F0016Y&D\" WHERE PRAC_ID = 1").toInt(), contract);
    EXPECT_EQ(stored("SELECT PRZYCZ_1 FROM \"F0016Y&D\" WHERE PRAC_ID = 1").toString(),
        QStringLiteral("likwidacja"));
    // Deleting the notice must empty its own table while the termination, checked just above,
    // keeps its contract.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM \"F0017Y&D\"").toInt(), 0);
}

// Dokumenty › "Umowy o &Pracę" › "&Dodaj" through the employee picker, then
// "Świadectwa Pracy" › "&Dodaj" through the contract picker; the new
// certificate is printed from its register.
TEST_F(EmploymentWalkTest, ContractAndCertificateAreAddedFromTheDocumentRegisters)
{
    startUp(2004, 3, 2);
    form->show();
    addRow(FirmDbPath, "f0003Y&D",
        {{"Id", 1}, {"Nazwisko", "Kowal"}, {"ImiePierwsze", "Jan"}, {"Dzial", 2}, {"Etat", true},
            {"DataZatrudnienia", QDate(2003, 1, 1)}, {"DataZwolnienia", QDate(2004, 2, 29)}});
    DM1->tblPerson->refresh();
    const sys::FixedClock clock(QDate(2004, 3, 10));
    const TfrmRepRtfRepClass& certificates = TfrmRepSwiadectwoPracyNT::Class;
    // The default template is written under the name "Podstawowy" before the register opens,
    // because the test later looks for a print menu item with that text.
    QDir().mkpath(certificates.GetTemplateDir());
    ASSERT_TRUE(ExtractDefaultTemplate(certificates, TemplatePath(certificates, "Podstawowy")));

    // Opens a register by its action, after checking that the action sits in the "Dokumenty1"
    // menu, and confirms its kind through BrowseKind. A failed ASSERT leaves only this lambda, so
    // callers test HasFatalFailure afterwards.
    auto openRegister = [&](const char* launcher, TBrowseKind kind) {
        auto* dokumenty = form->findChild<QMenu*>(QStringLiteral("Dokumenty1"));
        ASSERT_NE(dokumenty, nullptr);
        QAction* item = form->findChild<QAction*>(QLatin1String(launcher));
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(dokumenty->actions().contains(item));
        item->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_NE(frmMyBrowse, nullptr);
        EXPECT_EQ(BrowseKind, kind);
    };

    openRegister("Umowyoprac1", bkUmowaOprace);
    ASSERT_FALSE(HasFatalFailure());
    {
        test::ModalDriver modal;
        // The scripts are queued in the order the dialogs appear: first the picker, then the
        // contract editor.
        modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) {
            ASSERT_TRUE(p.tblPerson.locate(QStringLiteral("Id"), 1));
            // The row was moved from code, so the buttons are brought up to date first; clicking a
            // disabled button does nothing in Qt.
            p.UpdateButtons();
            p.btnWybierz->click();
        });
        modal.expect<TfrmEditUmowa>([](TfrmEditUmowa& e) {
            EXPECT_EQ(e.pnlNazwisko->text(), QStringLiteral("Kowal Jan"));
            e.ContractData->fieldByName(QStringLiteral("RodzajUmowy")).setAsString("frezer");
            e.btnOK->click();
        });
        frmMyBrowse->btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    const int contract = stored("SELECT IDKey FROM \"f0009Y&D\" WHERE IDPracownika = 1").toInt();
    ASSERT_GT(contract, 0);
    EXPECT_EQ(stored("SELECT RodzajUmowy FROM \"f0009Y&D\"").toString(), QStringLiteral("frezer"));

    // Both registers are reached through the global frmMyBrowse, so the first is closed and its
    // deletion delivered before the second is opened.
    frmMyBrowse->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    openRegister("tlbSwiadectwo", bkSwiadectwoPracy);
    ASSERT_FALSE(HasFatalFailure());
    {
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) {
            // For a certificate the same picker form chooses a contract, so the script moves the
            // contract query instead of the person table.
            ASSERT_TRUE(DM1->qryFUmowy->locate(QStringLiteral("ID"), contract));
            p.UpdateButtons();
            p.btnWybierz->click();
        });
        modal.expect<TfrmEditSwiadectwo2003>([](TfrmEditSwiadectwo2003& e) {
            EXPECT_EQ(e.lblNazwisko->text(), QStringLiteral("Jan Kowal"));
            db::Dataset& c = *e.CertificateData;
            c.fieldByName(QStringLiteral("SAD_PRACY1")).setAsString(QStringLiteral("Opole"));
            c.fieldByName(QStringLiteral("MIEJSCE_WYSTAW")).setAsString(QStringLiteral("Opole"));
            e.btnOK->click();
        });
        frmMyBrowse->btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_EQ(stored("SELECT UMOWA_ID FROM FSwiad WHERE PRAC_ID = 1").toInt(), contract);

    ui::DbGrid* grid = frmMyBrowse->DBbankGrid;
    ASSERT_TRUE(grid->dataset()->locate(QStringLiteral("PRAC_ID"), 1));
    // Printing is started for the marked row, here the certificate of employee 1.
    grid->setCurrentRowMarked(true);
    QAction* podstawowy = nullptr;
    // The item is found by its text; if no template of that name is listed, the pointer stays null
    // and the assertion below stops the test.
    for (QAction* a : frmMyBrowse->mitmUmowy->actions())
        if (a->text() == QStringLiteral("Podstawowy"))
            podstawowy = a;
    ASSERT_NE(podstawowy, nullptr);
    podstawowy->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    const QString text = test::reportText(frmWydruku->Pages());
    // The report prints dates as day-month-year, so 1 January 2003 is sought as 01-01-2003.
    // "Opole" comes from the certificate's editor, the names and dates from the employee.
    for (const char* value : {"Jan", "Kowal", "01-01-2003", "29-02-2004", "Opole"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
    // The preview and the register are closed and destroyed here, while the main window still
    // exists.
    frmWydruku->close();
    frmMyBrowse->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
