/*
 * Drives the ZUS browsers and the export dialog through the main window's actions, with scripted
 * answers standing in for the user. A test first queues its scripts on a ModalDriver or a
 * MessageResponder and then clicks, because the dialogs are opened and closed within that click.
 * Afterwards the browser's dataset is compared with counts read straight from the tables, so both
 * the list shown and the rows stored are checked. The fixture supplies the working month and two
 * employees; each test adds the payroll rows, bills or absences its documents are built from.
 */
#include "common/firmoptions.h"
#include "data/dm_proc.h"
#include "framework/brbank.h"
#include "hr/findperson.h"
#include "mainwindow/mainzus.h"
#include "platform/db/session.h"
#include "platform/sys/process.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "tests/fixture/rows.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"
#include "zus/dlgaddzus.h"
#include "zus/edraport.h"
#include "zus/edzglpl.h"
#include "zus/edzglub.h"
#include "zus/kedu/expdopla.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ui::ModalResult;
using ui::MsgButton;

// The main window of a firm working in March 2004 with the month's payroll
// list, two employees and the ZUS documents opened from "ZU&S Płatnik".
class ZusWalkTest : public mwtest::ShellTest {
protected:
    void SetUp() override
    {
        // employee() reaches the database through form, so the window has to be started before the
        // employees are made. Their ids are kept because the person dialog is searched by Id, and
        // one check compares PersonID.
        startUp(2004, 3, 1);
        form->show();
        addRow(FirmDbPath, QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Miesiac"), 3},
                {QStringLiteral("DataWystawienia"), QDate(2004, 3, 31)}});
        nowak = employee("Nowak", "75010112345");
        kowal = employee("Kowal", "80020212345");
    }
    void TearDown() override
    {
        if (frmMyBrowse)
            frmMyBrowse->close();
        // No event loop runs at this point, so an object handed to deleteLater would outlive the
        // test. Sending the DeferredDelete events by hand destroys such objects before the fixture
        // itself goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int employee(const char* surname, const char* pesel)
    {
        // The surname is decoded as UTF-8 because names such as "Zieliński" have letters outside
        // Latin-1; the PESEL holds digits only. No first name is given here, so it is the one
        // makeEmployee sets.
        return int(test::makeEmployee(session(), FirmDbPath,
            {.nazwisko = QString::fromUtf8(surname),
                .more = {{QStringLiteral("Pesel"), QString::fromLatin1(pesel)}}}));
    }
    db::Session& session() { return form->ssnYD().session(); }
    // The default condition "1" is true for every row and so counts the whole table. The table
    // name is quoted because names like f0020Y&D contain an ampersand. Both texts are put in by
    // one arg call, so a percent sign in the condition is not taken for a place marker. String
    // literals in the condition must be quoted by the caller.
    int rows(const char* table, const QString& where = QStringLiteral("1"))
    {
        return session()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2")
                        .arg(QString::fromLatin1(table), where),
                {}, FirmDbPath)
            .toInt();
    }

    TfrmMyBrowse& open(const char* item)
    {
        auto* action = form->findChild<QAction*>(QLatin1String(item));
        EXPECT_NE(action, nullptr) << item;
        // An action that exists but does not hang in the ZUSPatnik1 menu also fails. The browser
        // is then reached through the global frmMyBrowse, and the kind of documents it shows is
        // read from BrowseKind.
        EXPECT_TRUE(form->ZUSPatnik1->actions().contains(action)) << item;
        if (action)
            action->trigger();
        EXPECT_NE(frmMyBrowse, nullptr) << item;
        return *frmMyBrowse;
    }
    static void choose(test::ModalDriver& modal, int id)
    {
        // Only queues the script; the dialog opens during a later click of the caller. The person
        // is located on the dataset and not in the grid, so the buttons are refreshed by hand
        // before the choice. A failed ASSERT_TRUE leaves this script alone, not the whole test.
        modal.expect<TfrmFindPerson>([id](TfrmFindPerson& p) {
            ASSERT_TRUE(p.tblPerson.locate(QStringLiteral("Id"), id));
            p.UpdateButtons();
            p.btnWybierz->click();
        });
    }
    // "Dodaj" of the registrations: the kind `radio` and the employee `person`.
    static void addRegistration(
        test::ModalDriver& modal, QRadioButton* TfrmDlgAddZgloszeniaUS::*radio, int person)
    {
        // The kind dialog is queued before the person dialog because they open in that order; the
        // caller then queues the document's own form. The radio button comes as a pointer to
        // member, since the dialog it belongs to does not exist yet when this is called.
        modal.expect<TfrmDlgAddZgloszeniaUS>([radio](TfrmDlgAddZgloszeniaUS& d) {
            (d.*radio)->click();
            d.bbnOK->click();
        });
        choose(modal, person);
    }

    int nowak = 0;
    int kowal = 0;
};

// "&Dane zgłoszeniowe ubezpieczonych ": a ZUA for an employee saved, edited
// and deleted; a ZCZA and a ZCNA with a member each.
TEST_F(ZusWalkTest, RegistrationsFromTheMainWindow)
{
    TfrmMyBrowse& b = open("Danezgoszenioweubezpieczonych1");
    EXPECT_EQ(BrowseKind, bkZUS_ZglUbezp_Browse);
    {
        // The driver lives for one chain of dialogs. A pending() of 0 after the click shows that
        // each queued script was taken by a dialog that really opened.
        test::ModalDriver modal;
        addRegistration(modal, &TfrmDlgAddZgloszeniaUS::rdbZUA, nowak);
        modal.expect<TfrmEditFZgloszenieZUA>([](TfrmEditFZgloszenieZUA& f) {
            // The surname was stored as "Nowak", and the form shows it in capitals, followed by
            // the first name.
            EXPECT_EQ(f.pnlInformacji->text(), QStringLiteral("NOWAK JAN"));
            f.btnOK->click();
        });
        b.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    ASSERT_EQ(b.DBbankGrid->dataset()->recordCount(), 1);
    // Year and month come from the working month the window was started in, and the PESEL from the
    // chosen employee; the script typed none of them.
    EXPECT_EQ(rows("f0020Y&D",
                  QStringLiteral("TypDeklaracji = 1 AND Rok = 2004 AND Miesiac = 3 AND "
                                 "PESELUB = '75010112345'")),
        1);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditFZgloszenieZUA>([](TfrmEditFZgloszenieZUA& f) {
            // The first entry of the button's menu writes '01R' into the row, which the count
            // below looks for.
            f.KodKCH->menu()->actions().at(0)->trigger();
            f.btnOK->click();
        });
        b.btnEdycja->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_EQ(rows("f0020Y&D", QStringLiteral("KodKCH = '01R'")), 1);
    {
        test::MessageResponder messages;
        // The answer must be queued before the click, because the question is asked and answered
        // inside it.
        messages.expect(QStringLiteral("Czy na pewno chcesz skasować podświetloną deklarację?"),
            MsgButton::Yes);
        b.btnUsun->click();
    }
    EXPECT_EQ(rows("f0020Y&D"), 0);
    EXPECT_TRUE(b.DBbankGrid->dataset()->isEmpty());

    // A ZCZA with a member: the member is stored under it and not listed.
    {
        test::ModalDriver modal;
        addRegistration(modal, &TfrmDlgAddZgloszeniaUS::rdbZCZA, kowal);
        // The driver is captured by reference, as the member's script is queued only while the
        // document's form is open, just before the click that needs it. The driver outlives both
        // forms.
        modal.expect<TfrmEditFZgloszenieZCZA>([&](TfrmEditFZgloszenieZCZA& f) {
            modal.expect<TfrmEditFCzlonRodzN>([](TfrmEditFCzlonRodzN& m) {
                m.row().fieldByName(QStringLiteral("ImieUb")).setValue(QStringLiteral("Ewa"));
                m.btnOK->click();
            });
            f.btnDodaj->click();
            EXPECT_EQ(f.subRows()->recordCount(), 1);
            f.btnOK->click();
        });
        b.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    // The ZUA is already deleted, so the ZCZA alone is listed, although the table now holds two
    // rows: the document of type 5 without a parent and its member of type 45.
    EXPECT_EQ(b.DBbankGrid->dataset()->recordCount(), 1);
    EXPECT_EQ(rows("f0020Y&D", QStringLiteral("TypDeklaracji = 5 AND WhoParent IS NULL")), 1);
    EXPECT_EQ(rows("f0020Y&D", QStringLiteral("TypDeklaracji = 45 AND ImieUb = 'Ewa'")), 1);

    // A ZCNA with a member, kept as a picture to be looked at.
    {
        test::ModalDriver modal;
        addRegistration(modal, &TfrmDlgAddZgloszeniaUS::rdbZCNA, nowak);
        modal.expect<TfrmEditFZgloszenieZCNA>([&](TfrmEditFZgloszenieZCNA& f) {
            modal.expect<TfrmEditFCzlonRodzN>([](TfrmEditFCzlonRodzN& m) {
                m.row().fieldByName(QStringLiteral("ImieUb")).setValue(QStringLiteral("Adam"));
                // The panel joins surname and first name, so both are set here: "Nowak" and "Adam"
                // give "Nowak Adam".
                m.row().fieldByName(QStringLiteral("NazwiskoUB")).setValue(QStringLiteral("Nowak"));
                m.btnOK->click();
            });
            f.btnDodaj->click();
            EXPECT_EQ(f.subRows()->recordCount(), 1);
            // The members' page is brought forward before the picture is taken, so that the new
            // member can be seen on it.
            f.pgcMain->setCurrentWidget(f.tbsCzlonkowie);
            EXPECT_EQ(f.pnlCzlonek->text(), QStringLiteral("Nowak Adam"));
            test::keepScreenshot(&f, QStringLiteral("zcna-member-from-menu"));
            f.btnOK->click();
        });
        b.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    // Two documents are listed, the ZCZA and the ZCNA. Each has one member, which makes two rows
    // with a parent and four rows in the table.
    EXPECT_EQ(b.DBbankGrid->dataset()->recordCount(), 2);
    EXPECT_EQ(rows("f0020Y&D", QStringLiteral("WhoParent IS NOT NULL")), 2);
}

// "D&ane o składkach ubezpieczonych ": an RCA with a person from every
// payroll row and bill, one edited and one deleted; an RSA from an absence.
TEST_F(ZusWalkTest, ReportsFromTheMainWindow)
{
    // Each of these payroll rows becomes one person of the RCA: the person dialog opens with both
    // already marked.
    for (int person : {nowak, kowal})
        addRow(FirmDbPath, QStringLiteral("f0001Y&D"),
            {{QStringLiteral("Pracownik"), person}, {QStringLiteral("Rok"), 2004},
                {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Dzial"), 1},
                {QStringLiteral("PrzychodZUSEmer"), 3000.0}});
    const int zielinski = employee("Zieliński", "85030312345");
    // The contract's options are a text of 255 characters, all '0' except the one at index 5,
    // counted from 0.
    QString options(255, QLatin1Char('0'));
    options[5] = QLatin1Char('1');
    const int contract = int(test::insertRow(session(), FirmDbPath, QStringLiteral("FZlec"),
        {{QStringLiteral("Pracownik"), zielinski}, {QStringLiteral("Rok"), 2004},
            {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Dzial"), 1},
            {QStringLiteral("OpcjeZlec"), options}}));
    // The bill refers to its contract by id, so the contract has to be inserted first.
    addRow(FirmDbPath, QStringLiteral("FRach_YD"),
        {{QStringLiteral("Pracownik"), zielinski}, {QStringLiteral("IdUmowy"), contract},
            {QStringLiteral("DataRachunku"), QDate(2004, 3, 10)},
            {QStringLiteral("SkladkaZUSTyp"), 1}, {QStringLiteral("Przychod"), 1000.0}});
    // The absence lies in February but is settled in March 2004, and it is the settlement month
    // that brings it into the March RSA.
    addRow(FirmDbPath, QStringLiteral("F0011Y&D"),
        {{QStringLiteral("IDPracownika"), kowal}, {QStringLiteral("TimeIn"), QDate(2004, 2, 3)},
            {QStringLiteral("TimeOut"), QDate(2004, 2, 12)}, {QStringLiteral("TypDnia"), 17},
            {QStringLiteral("KodRSA"), QStringLiteral("313")},
            {QStringLiteral("KwotaSwiadczenia"), 500.0}, {QStringLiteral("MiesiacRozLicz"), 3},
            {QStringLiteral("RokRozliczenia"), 2004}});

    TfrmMyBrowse& b = open("Daneoskadkachubezpieczeniowych1");
    EXPECT_EQ(BrowseKind, bkZUS_RozlUbezp_Browse);
    {
        test::ModalDriver modal;
        modal.expect<TfrmDlgAddDeklaracje>([](TfrmDlgAddDeklaracje& d) {
            d.rdbRCA->click();
            d.bbnOK->click();
        });
        modal.expect<TfrmEditFRaportRCA>([&](TfrmEditFRaportRCA& f) {
            // The identifier is there before the script enters anything. Its last six digits are
            // the working month, 03 2004, and the same text is looked for in the table after
            // saving.
            EXPECT_EQ(f.doc().fieldByName(QStringLiteral("RaportIdent")).asString(),
                QStringLiteral("01032004"));
            modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) {
                // The two payroll rows come marked, and the script marks the one bill, so 2 + 1 =
                // 3 persons are added.
                EXPECT_EQ(p.rdbgEtaty->markedCount(), 2);
                p.rdbgZlecenia->markAll();
                EXPECT_EQ(p.rdbgZlecenia->markedCount(), 1);
                p.btnWybierz->click();
            });
            f.btnDodaj->click();
            // The steps below edit the first row and delete the last, which makes sense only if
            // all three are there.
            ASSERT_EQ(f.subRows()->recordCount(), 3);
            modal.expect<TfrmEditFOsobaUbespieczRCA>([](TfrmEditFOsobaUbespieczRCA& p) {
                p.row()
                    .fieldByName(QStringLiteral("KodTytuluUbezpiecz"))
                    .setValue(QStringLiteral("011000"));
                p.btnOK->click();
            });
            f.subRows()->first();
            f.btnEdycja->click();
            // The deleted row is not the edited one, so the code '011000' must still be found once
            // in the table after the report is saved.
            f.subRows()->last();
            {
                test::MessageResponder messages;
                messages.expect(QStringLiteral("Czy chcesz usunąc dane o podświetlonej osobie"),
                    MsgButton::Yes);
                f.btnUsun->click();
            }
            EXPECT_EQ(f.subRows()->recordCount(), 2);
            f.btnOK->click();
        });
        b.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_EQ(b.DBbankGrid->dataset()->recordCount(), 1);
    EXPECT_EQ(
        rows("f0022Y&D", QStringLiteral("TypDeklaracji = 21 AND RaportIdent = '01032004'")), 1);
    // Type 21 is the report and type 61 its persons: three were added and one deleted, which
    // leaves two.
    EXPECT_EQ(rows("f0022Y&D", QStringLiteral("TypDeklaracji = 61")), 2);
    EXPECT_EQ(rows("f0022Y&D", QStringLiteral("KodTytuluUbezpiecz = '011000'")), 1);

    // An RSA: the absence settled in March makes its person's row.
    {
        test::ModalDriver modal;
        modal.expect<TfrmDlgAddDeklaracje>([](TfrmDlgAddDeklaracje& d) {
            d.rdbRSA->click();
            d.bbnOK->click();
        });
        modal.expect<TfrmEditFRaportRSA>([&](TfrmEditFRaportRSA& f) {
            modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) {
                EXPECT_EQ(p.pgcFindPerson->currentWidget(), p.tsNieobecnosci);
                // The dialog opens on the absences page with the one absence already marked, so
                // the script only has to confirm.
                EXPECT_EQ(p.rdbgNieObecnosci->markedCount(), 1);
                p.btnWybierz->click();
            });
            f.btnDodaj->click();
            EXPECT_EQ(f.subRows()->recordCount(), 1);
            f.btnOK->click();
        });
        b.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_EQ(b.DBbankGrid->dataset()->recordCount(), 2);
    // From 3 to 12 February, both days counted, makes the 10 days expected; the benefit code 313
    // is taken over from the absence.
    EXPECT_EQ(rows("f0022Y&D",
                  QStringLiteral("TypDeklaracji = 64 AND PersonID = %1 AND "
                                 "LiczbaDniZasilk = 10 AND KodSwiadczenia = '313'")
                      .arg(kowal)),
        1);
}

// "&Eksport danych do Programu Płatnika": a ZUA, a ZBA with an account and
// two RCAs made through the menus, the payer's documents added to the export
// and one RCA unmarked, the DRA prepared and the payer program started.
TEST_F(ZusWalkTest, ExportToThePayerProgramFromTheMainWindow)
{
    // This is the only payroll row of the test, so both RCAs are built from it. Its 73.50 in ZUSFP
    // is looked for in the exported file.
    addRow(FirmDbPath, QStringLiteral("f0001Y&D"),
        {{QStringLiteral("Pracownik"), nowak}, {QStringLiteral("Rok"), 2004},
            {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Dzial"), 1},
            {QStringLiteral("PrzychodZUSEmer"), 3000.0}, {QStringLiteral("ZUSFP"), 73.5}});
    {
        TfrmMyBrowse& b = open("Danezgoszenioweubezpieczonych1");
        test::ModalDriver modal;
        addRegistration(modal, &TfrmDlgAddZgloszeniaUS::rdbZUA, nowak);
        modal.expect<TfrmEditFZgloszenieZUA>([](TfrmEditFZgloszenieZUA& f) { f.btnOK->click(); });
        b.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    {
        TfrmMyBrowse& b = open("Danezgoszeniowepatnika1");
        EXPECT_EQ(BrowseKind, bkZUS_ZglPlatnika_Browse);
        test::ModalDriver modal;
        modal.expect<TfrmDlgAddZgloszeniaPl>([](TfrmDlgAddZgloszeniaPl& d) {
            d.rdbZBA->click();
            d.bbnOK->click();
        });
        modal.expect<TfrmEditFZgloszenieZBA>([&](TfrmEditFZgloszenieZBA& f) {
            db::Dataset& d = f.doc();
            d.fieldByName(QStringLiteral("PESEL")).setAsString(QStringLiteral("70050612345"));
            d.fieldByName(QStringLiteral("Nazwisko")).setAsString(QStringLiteral("NOWAK"));
            d.fieldByName(QStringLiteral("ImiePierwsze")).setAsString(QStringLiteral("JAN"));
            d.fieldByName(QStringLiteral("DataUrodz")).setAsDate(QDate(1970, 5, 6));
            d.fieldByName(QStringLiteral("NazwaSkrocona")).setAsString(QStringLiteral("NOWAK"));
            d.fieldByName(QStringLiteral("NIP")).setAsString(QStringLiteral("1234567890"));
            d.fieldByName(QStringLiteral("REGON")).setAsString(QStringLiteral("123456785"));
            // Queued before btnDodaj is clicked on the accounts page. The account number is
            // written with a space and must reach the export file in the same form.
            modal.expect<TfrmEditFRachBankowe>([](TfrmEditFRachBankowe& a) {
                a.row().fieldByName(QStringLiteral("TypZmianaKorekta")).setValue(1);
                a.row()
                    .fieldByName(QStringLiteral("NumerRachunkuBankowego"))
                    .setAsString(QStringLiteral("11001109 1234567"));
                a.btnOK->click();
            });
            f.pgcMain->setCurrentWidget(f.tbsLista);
            f.btnDodaj->click();
            f.btnOK->click();
            // Checked inside the script, while the form still exists: the click on OK must have
            // ended it with the document accepted.
            EXPECT_EQ(f.modalResult(), ModalResult::OK);
        });
        b.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(b.DBbankGrid->dataset()->recordCount(), 1);
    }
    // Declared outside a block because the browser's own export button is clicked at the end of
    // the test.
    TfrmMyBrowse& reports = open("Daneoskadkachubezpieczeniowych1");
    // Two RCAs are needed so that one can be left out of the export while the other still goes
    // into it.
    for (int i = 0; i < 2; ++i) {
        test::ModalDriver modal;
        modal.expect<TfrmDlgAddDeklaracje>([](TfrmDlgAddDeklaracje& d) {
            d.rdbRCA->click();
            d.bbnOK->click();
        });
        modal.expect<TfrmEditFRaportRCA>([&](TfrmEditFRaportRCA& f) {
            modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) { p.btnWybierz->click(); });
            f.btnDodaj->click();
            f.btnOK->click();
        });
        reports.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    // Type 21 restricts the search to the reports, without their persons, and the highest key
    // picks one of the two.
    const int unmarked = session()
                             .scalar(QStringLiteral("SELECT MAX(ID_KEY) FROM \"f0022Y&D\" WHERE "
                                                    "TypDeklaracji = 21"),
                                 {}, FirmDbPath)
                             .toInt();

    // The payer the documents name, so that the export has nothing to warn of.
    CurrentFirm->NIP = QStringLiteral("123-456-32-18");
    CurrentFirm->REGON = QStringLiteral("123456785");
    CurrentFirm->KodPocztowy = QStringLiteral("00-001");
    CurrentFirm->Miejscowosc = QStringLiteral("Miejscowość 1");
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("export.kdu"));
    CurrentFirmOptions.edtZbior = out;
    CurrentFirmOptions.edPathToPlatnik2 = dir.filePath(QStringLiteral("Platnik.exe"));
    // Only p2.exe exists, as an empty file beside the configured Platnik.exe, which is not
    // created. The start expected below is that of p2.exe, so the directory of the configured path
    // matters here and not its file name.
    QFile p2(dir.filePath(QStringLiteral("p2.exe")));
    ASSERT_TRUE(p2.open(QIODevice::WriteOnly));
    p2.close();
    // Records each start instead of leaving a program running, so it must exist before the export
    // is made.
    sys::RecordingProcessStarter starter;
    {
        test::ModalDriver modal;
        modal.expect<TfrmExportDoPlatnika>([&](TfrmExportDoPlatnika& f) {
            // The dialog opens with the ZUA and both RCAs marked but not the payer's ZBA, which
            // goes along only after its box is clicked and its row marked.
            EXPECT_EQ(f.rdbgZgloszenia->markedCount(), 1);
            EXPECT_EQ(f.rdbgPlatnika->markedCount(), 0) << "the payer's documents are chosen";
            f.chbZgloszeniePl->click();
            f.pgcEksport->setCurrentWidget(f.tsZglPlatnika);
            f.rdbgPlatnika->markAll();
            EXPECT_EQ(f.rdbgPlatnika->markedCount(), 1);
            EXPECT_EQ(f.rdbgRozliczeniowe->markedCount(), 2);
            f.pgcEksport->setCurrentWidget(f.tsRaporty);
            // The unmarking acts on the current row, so the report is located first. Of the two
            // marked RCAs one remains, hence the single <ZUSRCA> in the file.
            ASSERT_TRUE(f.tblDeklaracje.locate(QStringLiteral("ID_KEY"), unmarked));
            f.sbnZaznaczClick();
            // The three messages come in this order. Each Yes has a result checked below: one
            // <ZUSDRA> in the file and one recorded start.
            test::MessageResponder messages;
            messages
                .expect(QStringLiteral("Czy przygotować dane do deklaracji DRA ?"), MsgButton::Yes)
                .expect(QStringLiteral("Eksport zakończony."))
                .expect(QStringLiteral("Czy uruchomić Program Płatnika ?"), MsgButton::Yes);
            f.btnEksportuj->click();
            f.btnZamknij->click();
        });
        form->EksportdanychdoProgramuPatnika1->trigger();
        EXPECT_EQ(modal.pending(), 0);
    }
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("<ZUSZUA>"), 1);
    EXPECT_EQ(bytes.count("<ZUSZBA>"), 1);
    EXPECT_TRUE(bytes.contains("11001109 1234567")) << "the ZBA's account";
    EXPECT_EQ(bytes.count("<ZUSDRA>"), 1);
    EXPECT_EQ(bytes.count("<ZUSRCA>"), 1);
    // The amount is written in grosze, without a decimal point and padded to ten digits: 73.50
    // becomes 7350 and then 0000007350.
    EXPECT_TRUE(bytes.contains("\r\n0000007350\r\n")) << "the Labour Fund of the month";
    // An assertion and not an expectation, because the next check reads the first element.
    ASSERT_EQ(starter.calls().size(), 1u);
    EXPECT_EQ(starter.calls()[0].program, dir.filePath(QStringLiteral("p2.exe")));
    // The global is null again once the dialog has closed; the step below then opens a new one.
    EXPECT_EQ(frmExportDoPlatnika, nullptr);

    // The register browser's button asks for the same dialog.
    {
        test::ModalDriver modal;
        modal.expect<TfrmExportDoPlatnika>([](TfrmExportDoPlatnika& f) { f.btnZamknij->click(); });
        reports.spbExportPP->click();
        EXPECT_EQ(modal.pending(), 0);
    }
}

} // namespace
