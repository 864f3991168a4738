/*
 * Walks through contract work from the main window: entering contracts and bills, printing payout
 * transfers and contract documents, and keeping the template menus up to date. The fixture fills a
 * March 2004 firm with one contractor, and each test opens the contract browser or works on the
 * main window's own menus. Dialogs are modal, so their handlers are queued on a driver before the
 * click that opens them, and message boxes are answered by a responder that must be alive at that
 * moment. Printed results are read back from the shared preview window.
 */
#include "common/forms/wydruku.h"
#include "common/msgbox.h"
#include "contracts/brzlec.h"
#include "contracts/editzlec.h"
#include "contracts/edrach.h"
#include "data/dm1.h"
#include "hr/findperson.h"
#include "mainwindow/mainzus.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/report/render.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "reports/transfers/dlgprzel.h"
#include "rtf/dlgopenszablon.h"
#include "rtf/remain.h"
#include "tests/fixture/billfixture.h"
#include "tests/fixture/rows.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/reporttext.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The main window of a firm working in March 2004 with the year's rates and
// one contractor, and the contract browser opened from "Wynagrodzenia
// &Zlecenie".
class ZleceniaWalkTest : public mwtest::ShellTest {
protected:
    void SetUp() override
    {
        startUp(2004, 3, 1);
        form->show();
        db::Session& session = form->ssnYD().session();
        // The year's values bring their own accounting year.
        session.execSql(
            QStringLiteral("DELETE FROM \"f0008Y&D\" WHERE Rok = 2004"), {}, FirmDbPath);
        // Returns the Ids of the cost set and the rate set it created; the row added last in this
        // method links the contractor to both for 2004.
        const test::YearRows rows
            = test::addYearValues(session, DictionaryDbPath, FirmDbPath, 2004);
        // The account number is stored with spaces, and the transfer test later looks for the same
        // digits without them.
        person = int(test::makeEmployee(session, FirmDbPath,
            {.nazwisko = QStringLiteral("Nowak"),
                .imiePierwsze = QStringLiteral("Anna"),
                .more = {{QStringLiteral("BankRachunek"),
                             QStringLiteral("61 1090 1014 0000 0712 1981 2874")},
                    {QStringLiteral("Zlecenie"), true}}}));
        addRow(FirmDbPath, QStringLiteral("f0023Y&D"),
            {{QStringLiteral("ID_Pracownika"), person}, {QStringLiteral("Rok"), 2004},
                {QStringLiteral("ID_Koszty"), rows.costSet},
                {QStringLiteral("ID_ZUS"), rows.rateSet}});
    }

    TfrmBrowseZlec& openBrowser()
    {
        form->Zlecenia1->trigger();
        // An EXPECT because this function returns a reference: the ASSERT macros return without a
        // value and compile only in void functions.
        EXPECT_NE(frmBrowseZlec, nullptr);
        // Called by hand, so the tests do not depend on the window system really activating the
        // window.
        frmBrowseZlec->FormActivate();
        return *frmBrowseZlec;
    }

    // A contract of the month with bills whose payouts go by transfer.
    int contractWithBills(const QList<double>& transfers)
    {
        const int contract
            = int(test::insertRow(form->ssnYD().session(), FirmDbPath, QStringLiteral("FZlec"),
                {{QStringLiteral("Dzial"), 1}, {QStringLiteral("Rok"), 2004},
                    {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Pracownik"), person},
                    {QStringLiteral("NumerUmowy"), QStringLiteral("1/2004")},
                    {QStringLiteral("ImieNazwisko"), QStringLiteral("Nowak Anna")},
                    {QStringLiteral("DataOd"), QDate(2004, 3, 1)},
                    {QStringLiteral("DataDo"), QDate(2004, 3, 31)}}));
        int number = 0;
        // Ids are appended in the order of the amounts, so after a first call bills[0] belongs to
        // transfers[0]. The list is a member and keeps growing if the method is called again.
        for (double amount : transfers)
            bills << int(test::insertRow(form->ssnYD().session(), FirmDbPath,
                QStringLiteral("FRach_YD"),
                {{QStringLiteral("IdUmowy"), contract}, {QStringLiteral("Pracownik"), person},
                    {QStringLiteral("NumerRachunku"), QString::number(++number)},
                    {QStringLiteral("DataRachunku"), QDate(2004, 3, 31)},
                    {QStringLiteral("Przychod"), amount}, {QStringLiteral("Przelew"), amount}}));
        return contract;
    }

    int person = 0;
    QList<int> bills;
};

// A user's walk from the main window: a contract with its contractor (chosen
// in the employee picker) and two bills,
// one bill edited, one deleted, then the contract.
TEST_F(ZleceniaWalkTest, ContractAndBillsFromTheMainWindow)
{
    TfrmBrowseZlec& w = openBrowser();
    // Opening the browser enables one menu item and swaps one top-level menu for another. The
    // template test checks that closing the browser turns this back.
    EXPECT_TRUE(form->PraceZlecone2->isEnabled());
    EXPECT_TRUE(form->Pracezlecone1->menuAction()->isVisible());
    EXPECT_FALSE(form->Pracezlecone3->menuAction()->isVisible());
    const int p = person;
    test::ModalDriver modal;
    // Builds a dialog handler for a given income. The field is set from code, so the recalculation
    // is called explicitly before OK saves the bill.
    auto bill = [](double income) {
        return [income](TfrmEdRach& b) {
            b.bills()
                .fieldByName(QStringLiteral("Przychod"))
                .setAsCurrency(sys::Currency::fromDouble(income));
            b.calc().Recalculate(false);
            b.btnOK->click();
        };
    };
    // "&Dodaj" asks for the contractor first.
    modal.expect<TfrmFindPerson>([p](TfrmFindPerson& picker) {
        // A failed ASSERT leaves just this handler, not the whole test, and the picker then stays
        // without an answer.
        ASSERT_TRUE(picker.tblPerson.locate(QStringLiteral("Id"), p));
        // The row was found from code, so the buttons are brought up to date before the choice is
        // clicked.
        picker.UpdateButtons();
        picker.btnWybierz->click();
    });
    modal.expect<TfrmEditZlec>([&](TfrmEditZlec& e) {
        e.FormActivate();
        e.Contract()
            ->fieldByName(QStringLiteral("NumerUmowy"))
            .setAsString(QStringLiteral("7/2004"));
        e.Contract()->fieldByName(QStringLiteral("DataOd")).setAsDate(QDate(2004, 3, 1));
        e.Contract()->fieldByName(QStringLiteral("DataDo")).setAsDate(QDate(2004, 3, 31));
        // Each call opens a bill dialog while this handler is still running, and returns once that
        // dialog is closed.
        e.btnDodajClick();
        e.btnDodajClick();
        EXPECT_EQ(e.Bills()->recordCount(), 2);
        e.btnOK->click();
    });
    // Queued after the contract dialog because they open inside it: the first added bill gets
    // 1000, the second 500.
    modal.expect<TfrmEdRach>(bill(1000));
    modal.expect<TfrmEdRach>(bill(500));
    w.bbtDodaj->click();
    ASSERT_EQ(w.qryZlecenia->recordCount(), 1);
    EXPECT_EQ(w.lblImieNazwisko->text(), QStringLiteral("Nowak Anna"));
    // 1000 and 500 add up to 1500, shown with a space between the thousands.
    EXPECT_EQ(w.lblSumaRach->text(), QStringLiteral("1 500,00 zł"));
    EXPECT_EQ(w.tblRachunki->recordCount(), 2);

    // The first bill edited to 1200, the second deleted.
    modal.expect<TfrmEditZlec>([&](TfrmEditZlec& e) {
        e.FormActivate();
        // The cursor is placed before each step, since the edit and delete handlers work on the
        // current bill: the 1000 one is edited, the 500 one deleted.
        e.Bills()->first();
        e.btnEdycjaClick();
        e.Bills()->last();
        {
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane "), ui::MsgButton::Yes);
            e.btnUsunClick();
        }
        EXPECT_EQ(e.Bills()->recordCount(), 1);
        e.btnOK->click();
    });
    // Answers the bill dialog opened by the edit step above. With the second bill gone, 1200 is
    // the whole sum.
    modal.expect<TfrmEdRach>(bill(1200));
    w.bbtEdit->click();
    EXPECT_EQ(w.lblSumaRach->text(), QStringLiteral("1 200,00 zł"));

    // The contract goes only once its last bill is gone.
    {
        // The question comes before the check for bills, so even a contract that cannot be deleted
        // is first confirmed and then refused.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane? "), ui::MsgButton::Yes);
        boxes.expect(QStringLiteral("Usunięcie nie możliwe"));
        w.bbtUsun->click();
    }
    modal.expect<TfrmEditZlec>([&](TfrmEditZlec& e) {
        e.FormActivate();
        test::MessageResponder boxes;
        // The question for a bill and the one for a contract differ right after "dane", so the
        // expected text also tells which deletion asked.
        boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane "), ui::MsgButton::Yes);
        e.btnUsunClick();
        e.btnOK->click();
    });
    w.bbtEdit->click();
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane? "), ui::MsgButton::Yes);
        w.bbtUsun->click();
    }
    EXPECT_TRUE(w.qryZlecenia->isEmpty());
    // With the list empty there is no contract left to delete, so the button must be off.
    EXPECT_FALSE(w.bbtUsun->isEnabled());
}

// The payout transfers of two marked bills, printed to a PDF file from the
// common preview; with no bill the message and nothing else.
TEST_F(ZleceniaWalkTest, PayoutTransfersOfMarkedBills)
{
    {
        TfrmBrowseZlec& w = openBrowser();
        test::MessageResponder boxes;
        boxes.expect(
            QStringLiteral("Brak rachunków dla których można by wydrukować przelew wypłaty."));
        w.Przelewwypaty2->trigger();
        // Closed before the rows are inserted, so that the browser opened further down reads them.
        w.close();
    }
    // The third bill stays unmarked at first, and its 50 is what must be absent from the first
    // print.
    contractWithBills({1234.56, 987.65, 50});
    CurrentFirm->NazwaPelna = QStringLiteral("Firma Przykładowa");
    CurrentFirm->BankRachunek = QStringLiteral("27-1140-2004-0000-3002-0135-5387");
    TfrmBrowseZlec& w = openBrowser();
    ASSERT_EQ(w.tblRachunki->recordCount(), 3);
    // Marked out of order: the orders come in the grid's order.
    ASSERT_TRUE(w.tblRachunki->locate(QStringLiteral("Id"), bills[1]));
    w.grdRachunki->setCurrentRowMarked(true);
    ASSERT_TRUE(w.tblRachunki->locate(QStringLiteral("Id"), bills[0]));
    w.grdRachunki->setCurrentRowMarked(true);
    // The second bill was marked first, yet the Ids come back in the order of the grid.
    EXPECT_EQ(TfrmBrowseZlec::MarkedIds(*w.grdRachunki, true), (QList<int>{bills[0], bills[1]}));

    test::ModalDriver modal;
    modal.expect<TfrmDialogPrzelewy>([](TfrmDialogPrzelewy& d) {
        EXPECT_EQ(
            d.Memo1->toPlainText(), QStringLiteral("Przelew wynagrodzenia za prace\nzlecone"));
        d.BitBtn1->click();
    });
    w.Przelewwypaty2->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    // One page for each marked bill; the run with a single bill further down gives one page.
    EXPECT_EQ(frmWydruku->PageCount(), 2);
    // With the spaces removed, the checks do not depend on how the form spaces amounts and names,
    // and the account number must appear as one run of 26 digits.
    const QString text = test::reportText(frmWydruku->Pages()).remove(QLatin1Char(' '));
    EXPECT_TRUE(text.contains(QStringLiteral("1234,56"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("987,65")));
    EXPECT_FALSE(text.contains(QStringLiteral("50,00")));
    EXPECT_TRUE(text.contains(QStringLiteral("61109010140000071219812874")));
    EXPECT_TRUE(text.contains(QStringLiteral("AnnaNowak")));
    EXPECT_TRUE(text.contains(QStringLiteral("Przelewwynagrodzeniazaprace")));

    // None marked: the current bill alone, marked for the run.
    w.grdRachunki->clearMarks();
    ASSERT_TRUE(w.tblRachunki->locate(QStringLiteral("Id"), bills[2]));
    modal.expect<TfrmDialogPrzelewy>([](TfrmDialogPrzelewy& d) { d.BitBtn1->click(); });
    w.Przelewwypaty2->trigger();
    EXPECT_EQ(frmWydruku->PageCount(), 1);
    // The run marked the current row itself, and the mark is still there afterwards.
    EXPECT_TRUE(w.grdRachunki->isCurrentRowMarked());

    // Bills of the bill browser by Id: one that no longer exists stops the
    // run rather than paying whichever bill is current.
    modal.expect<TfrmDialogPrzelewy>([](TfrmDialogPrzelewy& d) { d.BitBtn1->click(); });
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Nie znaleziono rachunku"));
        // The slot is called directly instead of through a click, so guarded() wraps it and the
        // failure is expected as a message box. The first Id exists and the second does not, which
        // shows that one missing bill is enough to stop the run.
        ui::guarded([this] { form->PrzelewwypatyManyClick({bills[2], 99999}); })();
    }
}

// The contract documents from the browser's template menus: a contract
// marked first, then one document per marked contract filled from the
// chosen file; a template gone since the menu was filled gives the kind's
// message and the printable's own page.
TEST_F(ZleceniaWalkTest, ContractDocumentsFromTheTemplateMenus)
{
    QTemporaryDir bin;
    // Templates are looked up below this folder. The files have to be there before the browser is
    // opened, because that is when the menus are filled.
    ModuleBinPath = bin.path();
    QDir(bin.path()).mkpath(QStringLiteral("Szablony/Zlecenie"));
    QDir(bin.path()).mkpath(QStringLiteral("Szablony/Dzielo"));
    // A bare brace opens a group in RTF, so the braces around the field names are escaped to reach
    // the text as characters.
    const QByteArray body
        = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0 Arial;}}"
          "Umowa \\{NumerUmowy\\} z \\{Zleceniobiorca\\}, \\{AdresZleceniodawca\\}"
          "\\par Kwota \\{Przychod\\} (\\{Slownie\\})\\par \\{TextUmowy\\}}";
    // The names cover the awkward cases: an ampersand, a lone hyphen, a file that is not a
    // template, and a letter outside ASCII.
    for (const char* name : {"Zlecenie/Umowa B.rtf", "Zlecenie/A&B.rtf", "Zlecenie/-.rtf",
             "Zlecenie/notatka.txt", "Dzielo/Dzieło.rtf"}) {
        QFile file(bin.filePath(QStringLiteral("Szablony/") + QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    }
    CurrentFirm->Ulica = QStringLiteral("Długa");
    CurrentFirm->Dom = QStringLiteral("3");
    // Without a flat number the address has to end at the house number, as in "ul. Długa 3" below.
    CurrentFirm->Lokal = QString();
    const int contract = contractWithBills({100, 200});
    // The description holds braces, a backslash, a line break and Polish letters, which have
    // special meaning or need encoding in RTF and must still print as typed. The amount is the
    // contract's own 1500.5, not the 300 of its two bills.
    form->ssnYD().session().execSql(
        QStringLiteral(
            "UPDATE \"FZlec\" SET Przychod = 1500.5, TextUmowy = :aText WHERE Id = :aId"),
        {{QStringLiteral("aText"), QStringLiteral("Prace {A} \\ B\nŻółć")},
            {QStringLiteral("aId"), contract}},
        FirmDbPath);
    TfrmBrowseZlec& w = openBrowser();
    // The lists hold sorted names without the extension, and the .txt file is left out.
    EXPECT_EQ(w.SzablonyZlecenie,
        (QStringList{QStringLiteral("-"), QStringLiteral("A&B"), QStringLiteral("Umowa B")}));
    EXPECT_EQ(w.SzablonyDzielo, QStringList{QStringLiteral("Dzieło")});
    QStringList shown;
    for (QAction* a : form->UmowaZlecenie->actions())
        shown << (a->isSeparator() ? QStringLiteral("|") : a->text());
    // The template named "-" turns into a separator, and the ampersand is doubled because a single
    // one in a menu text marks the shortcut letter.
    EXPECT_EQ(shown,
        (QStringList{QStringLiteral("|"), QStringLiteral("A&&B"), QStringLiteral("Umowa B")}));
    // The casts bring the entries into one list. QObject has no isEnabled(), so the state is read
    // as a property by name.
    for (QObject* item :
        {static_cast<QObject*>(w.mnuUmowaZlecenie), static_cast<QObject*>(w.mnuUmowaDzielo),
            static_cast<QObject*>(w.Rachunek2), static_cast<QObject*>(w.mnuEdytorSzablonow),
            static_cast<QObject*>(form->UmowaZlecenie), static_cast<QObject*>(form->Umowaodzieo1)})
        EXPECT_TRUE(item->property("enabled").toBool()) << item->objectName().toStdString();

    // No contract marked: the message and no preview.
    QAction* item = form->UmowaZlecenie->actions().at(1);
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być "
                                    "wydrukowana Umowa Zlecenie\r\rZaznaczyć pracownika"));
        item->trigger();
    }
    w.DBGrid1->markAll();
    item->trigger();
    // The path is relative to the program folder and carries the real file name, not the menu text
    // with its doubled ampersand.
    EXPECT_EQ(SzablonFileName, QStringLiteral("Szablony/Zlecenie/A&B.rtf"));
    ASSERT_NE(frmWydruku, nullptr);
    ASSERT_EQ(frmWydruku->PageCount(), 1);
    const QString text = test::reportText(frmWydruku->Pages()).simplified();
    for (const char* expected : {"Umowa 1/2004 z Nowak Anna, ul. Długa 3 Kwota 1 500,50",
             "(jeden tysiąc pięćset złotych pięćdziesiąt groszy)", "Prace {A} \\ B", "Żółć"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();

    // The template of specific work gone: the message, and a page of the
    // printable's own text.
    QFile::remove(bin.filePath(QStringLiteral("Szablony/Dzielo/Dzieło.rtf")));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Brak pliku szablonu umowy o dzieło"));
        form->Umowaodzieo1->actions().at(0)->trigger();
    }
    ASSERT_EQ(frmWydruku->PageCount(), 1);
    const QString own = test::reportText(frmWydruku->Pages());
    EXPECT_TRUE(own.contains(QStringLiteral("Wystąpił błąd."))) << own.toStdString();
    // The filled contract from the previous print must not linger in the preview.
    EXPECT_FALSE(own.contains(QStringLiteral("Umowa 1/2004")));
    EXPECT_TRUE(own.contains(QStringLiteral("Strona 1")));

    // The template items die with the window.
    w.close();
    // Closing leaves the deletion to a posted event, which a plain test body without an event loop
    // would not process. It is sent here, so the checks below see the window gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBrowseZlec, nullptr);
    EXPECT_TRUE(form->UmowaZlecenie->actions().isEmpty());
    EXPECT_FALSE(form->PraceZlecone2->isEnabled());
    EXPECT_TRUE(form->Pracezlecone3->menuAction()->isVisible());
}

// A print menu without a template says so and where one is made; a
// template made or removed in "Edytor szablonów" shows in the main window's
// and the browser's menus at once.
TEST_F(ZleceniaWalkTest, TemplateMenusFollowTheEditor)
{
    // An empty folder: no kind of contract has a template at the start.
    QTemporaryDir bin;
    ModuleBinPath = bin.path();
    TfrmBrowseZlec& w = openBrowser();
    // Puts a mark before disabled entries, so one comparison covers both the texts and the enabled
    // state.
    const auto captions = [](QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions())
            texts << (a->isEnabled() ? a->text() : QStringLiteral("(wył.) ") + a->text());
        return texts;
    };
    // The placeholder entry shown instead of templates; it names the kind as the template chooser
    // lists it.
    const auto none = [](const char* kind) {
        return QStringList{QStringLiteral("(wył.) Brak szablonów – dodaj szablon: „Edytor "
                                          "szablonów” › „%1” › „Dodaj”")
                               .arg(QString::fromUtf8(kind))};
    };
    // The same list appears in three places: the main window's menu, the browser's menu and the
    // browser's pop-up menu.
    for (QMenu* menu : {form->UmowaZlecenie, w.mnuUmowaZlecenie, w.pmUmowaZlecenie})
        EXPECT_EQ(captions(menu), none("Umowy zlecenie")) << menu->objectName().toStdString();
    for (QMenu* menu : {form->Umowaodzieo1, w.mnuUmowaDzielo, w.pmUmowaDzielo})
        EXPECT_EQ(captions(menu), none("Umowy o dzieło")) << menu->objectName().toStdString();

    auto* editor = form->findChild<QAction*>(QStringLiteral("mnuItmEdytorRxRTF1"));
    ASSERT_NE(editor, nullptr);
    // Opens the template chooser from the main window, selects contracts of mandate, runs the
    // given step and closes it. The step also gets the driver, so it can queue the dialogs it
    // opens itself, and the final check confirms that these did open.
    const auto inChooser
        = [&](const std::function<void(TfrmDlgOpenSzablon&, test::ModalDriver&)>& act) {
              test::ModalDriver modal;
              modal.expect<TfrmDlgOpenSzablon>([&](TfrmDlgOpenSzablon& chooser) {
                  chooser.cbTypSzablonu->setCurrentText(QStringLiteral("Umowy zlecenie"));
                  act(chooser, modal);
                  chooser.btnZamknij->click();
              });
              editor->trigger();
              EXPECT_EQ(modal.pending(), 0);
          };
    // The folders the chooser opens on, so that it announces none.
    for (const char* folder : {"Szablony/InneDokumenty", "Szablony/Zlecenie"})
        QDir(bin.path()).mkpath(QLatin1String(folder));
    inChooser([](TfrmDlgOpenSzablon& chooser, test::ModalDriver& modal) {
        // The proposed name is accepted unchanged and becomes the "Podstawowy" found in the menus
        // below; the editor then saves the text it opened with.
        modal.expect<TfrmInputQuery>([](TfrmInputQuery& q) { q.btnOK->click(); });
        modal.expect<TfrmRxRichEditor>([](TfrmRxRichEditor& e) {
            e.FileSaveItem->trigger();
            e.FileExitItem->trigger();
        });
        chooser.btnDodaj->click();
    });
    for (QMenu* menu : {form->UmowaZlecenie, w.mnuUmowaZlecenie, w.pmUmowaZlecenie})
        EXPECT_EQ(captions(menu), QStringList{QStringLiteral("Podstawowy")})
            << menu->objectName().toStdString();
    EXPECT_EQ(captions(form->Umowaodzieo1), none("Umowy o dzieło"));

    // The new template holds the default contract text: a contract without
    // a second representative, an identity document or an address, and a
    // description ending in a stop, prints without stray punctuation.
    const int contract = contractWithBills({});
    form->ssnYD().session().execSql(
        QStringLiteral("UPDATE \"FZlec\" SET ReprezentA = :aA, TextUmowy = :aText WHERE Id = :aId"),
        {{QStringLiteral("aA"), QStringLiteral("prezes")},
            {QStringLiteral("aText"), QStringLiteral("Malowanie biura.")},
            {QStringLiteral("aId"), contract}},
        FirmDbPath);
    // The browser was opened before this contract was inserted, so its list is read again;
    // otherwise markAll() would miss the row.
    w.RefreshPeriod();
    w.DBGrid1->markAll();
    form->UmowaZlecenie->actions().at(0)->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    // Protects the access to the first page just below.
    ASSERT_GE(frmWydruku->PageCount(), 1);
    test::keepImage(report::pageImage(frmWydruku->Pages().pages[0], 100),
        QStringLiteral("umowa-zlecenie-domyslna"));
    const QString text = test::reportText(frmWydruku->Pages()).simplified();
    for (const char* expected : {"UMOWA ZLECENIE NR 1/2004", "przez: prezes, zwanym",
             "Nowak Anna, legitymującym", "Malowanie biura."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << text.toStdString();
    // Each piece is a trace of a missing value: a comma after an empty field, an "i" before an
    // absent second representative, and a second stop after a description that already ends in
    // one.
    for (const char* stray : {" ,", " i ,", "biura.."})
        EXPECT_FALSE(text.contains(QLatin1String(stray))) << stray << "\n" << text.toStdString();

    inChooser([](TfrmDlgOpenSzablon& chooser, test::ModalDriver&) {
        chooser.lbSzablony->setCurrentRow(0);
        // Created inside the handler and before the click, because the question appears during
        // that click.
        test::MessageResponder yes;
        yes.expect(QStringLiteral("Czy na pewno chcesz skasować szablon Podstawowy.rtf?"),
            ui::MsgButton::Yes);
        chooser.btnUsun->click();
    });
    // With its last template deleted, the menu falls back to the disabled placeholder.
    EXPECT_EQ(captions(form->UmowaZlecenie), none("Umowy zlecenie"));
}

TEST_F(ZleceniaWalkTest, EmptyBillListMessage)
{
    TfrmBrowseZlec& w = openBrowser();
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Brak rachunkow do wydrukowania."));
    w.RachunekDzielo2->trigger();
    // A run that had nothing to print must not leave this flag set.
    EXPECT_FALSE(form->RachunekDoDziela);
    // No empty preview is left open.
    EXPECT_TRUE(frmWydruku == nullptr || frmWydruku->PageCount() == 0);
}

// The tool button's copy of "&Firma": every entry follows the payroll rows.
TEST_F(ZleceniaWalkTest, FirmPopupFollowsThePayrollRows)
{
    // Separators are skipped, so the positions in the lists below count entries alone, 14 in
    // total.
    const auto enabled = [this] {
        QList<bool> states;
        for (QAction* a : form->Wy_Firma->actions())
            if (!a->isSeparator())
                states << a->isEnabled();
        return states;
    };
    // Without rows only the payout summary and the month's accounting summary
    // (which say so themselves), the year's accounting summary and the firm's
    // declarations stay enabled.
    form->Wy_FirmaPopup();
    // The enabled entries are the 6th, 7th, 10th, 13th and 14th.
    EXPECT_EQ(enabled(),
        (QList<bool>{false, false, false, false, false, true, true, false, false, true, false,
            false, true, true}));
    addRow(FirmDbPath, QStringLiteral("f0001Y&D"),
        {{QStringLiteral("Pracownik"), person}, {QStringLiteral("Rok"), 2004},
            {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Dzial"), 1}});
    // The row was inserted past this open table, so it has to be refreshed before the popup
    // handler looks at it.
    DM1->tblEtaty->refresh();
    form->Wy_FirmaPopup();
    EXPECT_EQ(enabled(), QList<bool>(14, true));
    // A copy prints as its menu item does, whatever the menu item's state.
    form->Firma2Click();
    // The menu item stays disabled while its copy, the first entry of the first submenu, is
    // triggered and still prints one page.
    EXPECT_FALSE(form->mmiPrzelewpodatkudoUrzduSkarbowegoPIT8a1->isEnabled());
    form->Wy_Firma->actions().first()->menu()->actions().first()->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_EQ(frmWydruku->PageCount(), 1);
}

} // namespace
