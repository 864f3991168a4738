/*
 * Checks the employment tab of an employee's card, which lists contracts, notices, terminations
 * and certificates on four sub-tabs. The fixture plants one employee with documents that are
 * linked to a contract, linked to none, or linked to one that does not exist. onTab then opens his
 * card and runs a test's script on the tab. Much of the behaviour hangs on two things the tests
 * keep apart: the current row of a sub-tab and the contract marked with Space. Results are read
 * both from the lists on the card and directly from the firm's tables.
 */
#include "tests/hr/cardfixture.h"

#include "common/firmoptions.h"
#include "hr/documents/edrozwum.h"
#include "hr/documents/edswiadectwo.h"
#include "hr/documents/edumowa.h"
#include "hr/documents/edwypwar.h"
#include "hr/documents/persondocs.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/screenshot.h"

#include <QTest>

namespace {

using Kind = PersonDocs::Kind;
using ui::ModalResult;
using ui::MsgButton;

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

class PersonDocsTest : public cardtest::CardTest {
protected:
    PersonDocsTest()
    {
        // CurrentFirmOptions is shared beyond this fixture, so it starts from defaults here and
        // carries nothing over from an earlier test.
        CurrentFirmOptions = FirmOptions();
        CurrentFirmOptions.edtUmowyMiejsce = QStringLiteral("Kraków");
        CurrentFirmOptions.edtUmowySadPracy = QStringLiteral("Kraków");
    }

    void staff()
    {
        // The employee comes first because his id goes into each document below. Call staff()
        // before onTab(), which selects him by that id.
        kowal = int(addEmployee({.nazwisko = QStringLiteral("Kowal"),
            .more = {{QStringLiteral("Etat"), true},
                {QStringLiteral("DataZatrudnienia"), QDate(2003, 1, 1)},
                {QStringLiteral("DataZwolnienia"), QDate(2004, 3, 31)}}}));
        // The word "pierwsza" tells this contract from the second one; the certificate test later
        // finds it again in STANOWISKO1.
        first = int(addFirmRow(QStringLiteral("f0009Y&D"),
            {{QStringLiteral("IDPracownika"), kowal},
                {QStringLiteral("DataWystawienia"), QDate(2003, 1, 1)},
                {QStringLiteral("RodzajUmowy"), QStringLiteral("pierwsza")}}));
        second = int(addFirmRow(QStringLiteral("f0009Y&D"),
            {{QStringLiteral("IDPracownika"), kowal},
                {QStringLiteral("DataWystawienia"), QDate(2004, 1, 1)},
                {QStringLiteral("RodzajUmowy"), QStringLiteral("druga")}}));
        // Another employee's documents never show.
        const int other = int(addEmployee({.nazwisko = QStringLiteral("Nowak")}));
        addFirmRow(QStringLiteral("f0009Y&D"), {{QStringLiteral("IDPracownika"), other}});
        // The three documents differ in their link: this notice points to the first contract, the
        // termination has no UMOWA_ID, and the certificate points to 999, an id that none of the
        // contracts is meant to have.
        linked = int(addFirmRow(QStringLiteral("F0017Y&D"),
            {{QStringLiteral("PRAC_ID"), kowal}, {QStringLiteral("UMOWA_ID"), first},
                {QStringLiteral("DATA_WYSTAW"), QDate(2003, 6, 1)}}));
        loose = int(addFirmRow(QStringLiteral("F0016Y&D"),
            {{QStringLiteral("PRAC_ID"), kowal},
                {QStringLiteral("DATA_WYST"), QDate(2004, 3, 1)}}));
        orphan = int(addFirmRow(QStringLiteral("FSwiad"),
            {{QStringLiteral("PRAC_ID"), kowal}, {QStringLiteral("UMOWA_ID"), 999},
                {QStringLiteral("DATA_WYSTAW"), QDate(2004, 4, 1)}}));
    }

    // The card of Kowal on "Zatrudnienie", the script run there.
    void onTab(const std::function<void(TfrmEditPerson&, PersonDocs&)>& script)
    {
        // The card is opened only now, so rows planted and a year set before onTab() are in place
        // when the tab loads.
        open();
        selectInRegister(kowal);
        test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
            f.pgcPerson->setCurrentWidget(f.tsZatrudnienie);
            script(f, *f.personDocs);
            return ModalResult::Cancel;
        });
    }
    // Buttons and menu entries depend on the sub-tab shown, so tests call this before they look at
    // or use them.
    static void show(PersonDocs& d, Kind kind)
    {
        d.pgcDokumenty->setCurrentWidget(d.tsDokumenty[kind]);
    }
    static int rows(PersonDocs& d, Kind kind) { return d.tblDokumenty[kind]->recordCount(); }
    // Marks through the grid's own key handling, as a user would. It leaves the contracts sub-tab
    // in front, so a caller that works on another kind has to show that one again. A failed locate
    // ends only this helper, not the calling test.
    static void markContract(PersonDocs& d, int key)
    {
        show(d, Kind::Umowa);
        ASSERT_TRUE(d.tblDokumenty[Kind::Umowa]->locate(QStringLiteral("IDKey"), key));
        QTest::keyClick(d.dbgDokumenty[Kind::Umowa], Qt::Key_Space);
    }
    QVariant stored(const char* table, int id, const char* field)
    {
        // Table and column names cannot be bound as parameters, so they are put into the text,
        // while the id is bound. A row that is gone gives a null value, which the deletion test
        // relies on.
        return yd->scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE ID = :id")
                              .arg(QLatin1String(field), QLatin1String(table)),
            {{QStringLiteral("id"), id}}, firm);
    }

    // Ids of the planted rows, zero until staff() has run.
    int kowal = 0, first = 0, second = 0, linked = 0, loose = 0, orphan = 0;
};

TEST_F(PersonDocsTest, TheSubTabsListTheEmployeesDocumentsAndTheMenuFollowsThem)
{
    staff();
    onTab([&](TfrmEditPerson&, PersonDocs& d) {
        // Two contracts, not three: the other employee's is filtered out. The certificate is
        // listed although its contract does not exist.
        EXPECT_EQ(rows(d, Kind::Umowa), 2);
        EXPECT_EQ(rows(d, Kind::Wypowiedzenie), 1);
        EXPECT_EQ(rows(d, Kind::Rozwiazanie), 1);
        EXPECT_EQ(rows(d, Kind::Swiadectwo), 1);
        EXPECT_EQ(d.pgcDokumenty->tabText(0), text("Umowa o pracę"));
        EXPECT_EQ(d.dbgDokumenty[Kind::Umowa]->column(2)->title(), text("OSOBA ZAWIEAJĄCA"));
        const char* shots[] = {"umowy", "wypowiedzenia", "rozwiazania", "swiadectwa"};
        // The number k picks both the sub-tab and its file name, so shots has to keep the order of
        // the Kind values 0 to 3.
        for (int k = 0; k < 4; ++k) {
            show(d, Kind(k));
            test::keepScreenshot(
                d.window(), QStringLiteral("zatrudnienie_%1").arg(QLatin1String(shots[k])));
        }
        // The first three flags are the enabled state of the buttons, the last four the visibility
        // of the menu entries.
        struct State {
            Kind kind;
            bool edycja, usun, dodaj, zwiazane, umowe, zwiaz, dodajDokument;
        };
        // Without a marked contract the other sub-tabs add nothing.
        const State states[] = {
            {Kind::Umowa, true, true, true, true, false, false, true},
            {Kind::Wypowiedzenie, true, true, false, false, true, false, false},
            {Kind::Swiadectwo, true, true, false, false, true, false, false},
        };
        // Terminations are missing from the table; they are looked at below, once a contract is
        // marked.
        for (const State& s : states) {
            SCOPED_TRACE(int(s.kind));
            show(d, s.kind);
            EXPECT_EQ(d.btnEdycja->isEnabled(), s.edycja);
            EXPECT_EQ(d.btnUsun->isEnabled(), s.usun);
            // A contract can be added with nothing marked, whereas a notice or certificate needs a
            // marked contract to belong to.
            EXPECT_EQ(d.btnDodaj->isEnabled(), s.dodaj);
            EXPECT_EQ(d.ZaznaczZwiazane->isVisible(), s.zwiazane);
            EXPECT_EQ(d.ZaznaczUmowe->isVisible(), s.umowe);
            EXPECT_EQ(d.Zwiaz->isVisible(), s.zwiaz);
            // A submenu is hidden through its menuAction(); isVisible() on the menu itself would
            // only tell whether it is popped up.
            EXPECT_EQ(d.DodajDokument->menuAction()->isVisible(), s.dodajDokument);
        }
        // Space marks the current contract alone and moves on.
        markContract(d, second);
        // The second mark replaces the first, so the count stays at 1.
        markContract(d, first);
        EXPECT_EQ(d.dbgDokumenty[Kind::Umowa]->markedCount(), 1);
        // The answer comes from the mark, not from the current row, which has moved on after
        // Space.
        EXPECT_EQ(d.MarkedContract(), first);
        show(d, Kind::Rozwiazanie);
        // The same kind of sub-tab offered no linking or adding without a mark. Now both are
        // there, but only with the add entry of the kind shown.
        EXPECT_TRUE(d.Zwiaz->isVisible());
        EXPECT_TRUE(d.DodajRodzaj[Kind::Rozwiazanie]->isVisible());
        EXPECT_FALSE(d.DodajRodzaj[Kind::Wypowiedzenie]->isVisible());
        EXPECT_TRUE(d.btnDodaj->isEnabled());
        test::keepScreenshot(d.window(), QStringLiteral("zatrudnienie_rozwiazania"));
    });
}

TEST_F(PersonDocsTest, MarkingAndLinkingDocumentsWithTheirContract)
{
    staff();
    onTab([&](TfrmEditPerson&, PersonDocs& d) {
        // The related documents of the first contract.
        show(d, Kind::Umowa);
        ASSERT_TRUE(d.tblDokumenty[Kind::Umowa]->locate(QStringLiteral("IDKey"), first));
        // This works from the current contract; nothing has been marked yet.
        d.ZaznaczZwiazane->trigger();
        // The notice carries the first contract's id and gets marked; the termination has no
        // contract and does not.
        EXPECT_EQ(d.dbgDokumenty[Kind::Wypowiedzenie]->markedCount(), 1);
        EXPECT_EQ(d.dbgDokumenty[Kind::Rozwiazanie]->markedCount(), 0);
        // A document of a deleted contract, or of none, is not linked.
        for (Kind kind : {Kind::Swiadectwo, Kind::Rozwiazanie}) {
            show(d, kind);
            test::MessageResponder boxes;
            boxes.expect(text("Dokument nie jest powiązany z żadną umową o pracę."));
            d.ZaznaczUmowe->trigger();
            // After the message the sub-tab in front stays the same. When a contract is found, as
            // with the notice below, the card switches to the contracts.
            EXPECT_EQ(d.pgcDokumenty->currentWidget(), d.tsDokumenty[kind]);
        }
        // The notice's contract.
        show(d, Kind::Wypowiedzenie);
        d.ZaznaczUmowe->trigger();
        EXPECT_EQ(d.pgcDokumenty->currentWidget(), d.tsDokumenty[Kind::Umowa]);
        EXPECT_EQ(d.MarkedContract(), first);
        // Linking needs a marked contract.
        d.dbgDokumenty[Kind::Umowa]->clearMarks();
        show(d, Kind::Rozwiazanie);
        {
            test::MessageResponder boxes;
            boxes.expect(text("Przed związaniem wybranego dokumentu z umową o pracę, na zakładce "
                              "\"Umowa o pracę\" należy uprzednio zaznaczyć dokument, którego "
                              "operacja dotyczy."));
            // Called directly because the Zwiaz entry is not offered while no contract is marked.
            // The method has its own check and shows this message.
            d.LinkWithMarkedContract();
        }
        markContract(d, second);
        show(d, Kind::Rozwiazanie);
        {
            test::MessageResponder boxes;
            boxes.expect(text("Dokumenty zostały powiązane."));
            d.Zwiaz->trigger();
        }
        // The link is written to the table at once, without saving the card.
        EXPECT_EQ(stored("F0016Y&D", loose, "UMOWA_ID").toInt(), second);
        // A successful link clears the mark, so the contract has to be marked again before the
        // next attempt.
        EXPECT_EQ(d.dbgDokumenty[Kind::Umowa]->markedCount(), 0);
        markContract(d, second);
        show(d, Kind::Rozwiazanie);
        {
            test::MessageResponder boxes;
            // Marked and linked contract are the same here, so there is nothing to change and no
            // question to answer.
            boxes.expect(text("Z wybranym dokumentem jest już związana zaznaczona umowa."));
            d.Zwiaz->trigger();
        }
        // Now the mark is on the first contract while the termination belongs to the second, which
        // leads to the question about replacing the link.
        markContract(d, first);
        show(d, Kind::Rozwiazanie);
        {
            test::MessageResponder boxes;
            boxes.expect(text("Z wybranym dokumentem związana jest inna umowy. Czy kontynuować?"),
                MsgButton::No);
            d.Zwiaz->trigger();
        }
        // Answering No keeps the earlier link.
        EXPECT_EQ(stored("F0016Y&D", loose, "UMOWA_ID").toInt(), second);
    });
}

TEST_F(PersonDocsTest, DocumentsAreAddedEditedAndDeletedFromTheCard)
{
    staff();
    const sys::FixedClock clock(QDate(2004, 4, 2));
    onTab([&](TfrmEditPerson&, PersonDocs& d) {
        // A notice of the marked contract: no picker, the card's employee.
        markContract(d, second);
        {
            // The driver has to be in place before the trigger, since the editor opens, is filled
            // and closes within that one call.
            test::ModalDriver modal;
            modal.expect<TfrmEditWypWarunkow>([&](TfrmEditWypWarunkow& e) {
                EXPECT_FALSE(e.btnWybierz->isVisible());
                EXPECT_EQ(e.pnlNazwisko->text(), QStringLiteral("Jan Kowal"));
                // The contract id is already in the new record when the editor opens; it comes
                // from the mark.
                EXPECT_EQ(
                    e.DocumentData->fieldByName(QStringLiteral("UMOWA_ID")).asInteger(), second);
                for (const char* f : {"WYPOW_WARUNKI", "PRZYCZYNA_1", "NOWE_WARUNKI_1"})
                    e.DocumentData->fieldByName(QLatin1String(f)).setAsString(QStringLiteral("x"));
                e.btnOK->click();
            });
            d.DodajRodzaj[Kind::Wypowiedzenie]->trigger();
        }
        EXPECT_EQ(rows(d, Kind::Wypowiedzenie), 2);
        // The new notice is the only one linked to the second contract. The deletion at the end of
        // this test needs that link to exist.
        EXPECT_EQ(
            count(QStringLiteral("F0017Y&D"), QStringLiteral("UMOWA_ID = %1").arg(second)), 1);
        // A contract added on the card has its employee without the picker.
        show(d, Kind::Umowa);
        {
            test::ModalDriver modal;
            modal.expect<TfrmEditUmowa>([&](TfrmEditUmowa& e) {
                // This editor puts the surname first, the notice editor the first name.
                EXPECT_EQ(e.pnlNazwisko->text(), QStringLiteral("Kowal Jan"));
                e.btnOK->click();
            });
            d.btnDodaj->click();
        }
        EXPECT_EQ(rows(d, Kind::Umowa), 3);
        // A certificate of the current contract.
        show(d, Kind::Umowa);
        // Makes the first contract current, so that the certificate draws on it; "pierwsza" in
        // STANOWISKO1 is that contract's RodzajUmowy.
        ASSERT_TRUE(d.tblDokumenty[Kind::Umowa]->locate(QStringLiteral("IDKey"), first));
        {
            test::ModalDriver modal;
            modal.expect<TfrmEditSwiadectwo2003>([&](TfrmEditSwiadectwo2003& e) {
                EXPECT_FALSE(e.btnWybierz->isVisible());
                EXPECT_EQ(e.CertificateData->fieldByName(QStringLiteral("STANOWISKO1")).asString(),
                    QStringLiteral("pierwsza"));
                e.btnOK->click();
            });
            d.DodajRodzaj[Kind::Swiadectwo]->trigger();
        }
        EXPECT_EQ(rows(d, Kind::Swiadectwo), 2);
        // Editing a termination that another workstation deleted changes nothing.
        show(d, Kind::Rozwiazanie);
        // Deletes behind the card's back: the list still shows the row, and only the edit finds
        // that it is gone.
        yd->execSql(QStringLiteral("DELETE FROM \"F0016Y&D\" WHERE ID = :id"),
            {{QStringLiteral("id"), loose}}, firm);
        {
            test::MessageResponder boxes;
            boxes.expect(text("Dokument nie został odnaleziony."));
            d.btnEdycja->click();
        }
        // After the message the list is read again, so the row disappears and the edit button goes
        // with it.
        EXPECT_EQ(rows(d, Kind::Rozwiazanie), 0);
        EXPECT_FALSE(d.btnEdycja->isEnabled());
        // Deleting a notice asks first.
        show(d, Kind::Wypowiedzenie);
        // There are two notices by now, so the planted one is located by its id before deleting.
        ASSERT_TRUE(d.tblDokumenty[Kind::Wypowiedzenie]->locate(QStringLiteral("ID"), linked));
        {
            test::MessageResponder boxes;
            boxes.expect(text("Czy na pewno chcesz skasować wybrany dokument?"), MsgButton::Yes);
            d.btnUsun->click();
        }
        EXPECT_EQ(rows(d, Kind::Wypowiedzenie), 1);
        // The row itself is gone, so the query has no value to return.
        EXPECT_TRUE(stored("F0017Y&D", linked, "ID").isNull());
        // A contract with linked documents: "No" keeps it.
        show(d, Kind::Umowa);
        ASSERT_TRUE(d.tblDokumenty[Kind::Umowa]->locate(QStringLiteral("IDKey"), second));
        {
            test::MessageResponder boxes;
            boxes.expect(text("Z umową związane są dokumenty zaznaczone na kolejnych "
                              "zakładkach.\r\nCzy kontynuować?"),
                MsgButton::No);
            // The No answer ends the deletion here, before the second question about the contract
            // itself is asked.
            d.btnUsun->click();
        }
        EXPECT_EQ(rows(d, Kind::Umowa), 3);
        {
            test::MessageResponder boxes;
            // With Yes the deletion goes on to a second question. The first box is the same one as
            // above, named here only by its last words.
            boxes.expect(text("Czy kontynuować?"), MsgButton::Yes);
            boxes.expect(text("Czy na pewno chcesz skasować wybraną umowę?"), MsgButton::Yes);
            d.btnUsun->click();
        }
        EXPECT_EQ(rows(d, Kind::Umowa), 2);
        // The notice keeps its UMOWA_ID even though that contract no longer exists, the same state
        // as the planted certificate with 999.
        EXPECT_EQ(count(QStringLiteral("F0017Y&D"), QStringLiteral("UMOWA_ID = %1").arg(second)), 1)
            << "linked documents stay";
    });
}

} // namespace

namespace {

TEST_F(PersonDocsTest, ANewEmployeeIsSavedBeforeHisFirstContract)
{
    open();
    test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
        // The name is typed in before anything is saved; the contract editor shows it again below.
        f.tblPerson->fieldByName(QStringLiteral("Nazwisko")).setAsString(QStringLiteral("Nowy"));
        f.tblPerson->fieldByName(QStringLiteral("ImiePierwsze"))
            .setAsString(QStringLiteral("Adam"));
        f.pgcPerson->setCurrentWidget(f.tsZatrudnienie);
        PersonDocs& d = *f.personDocs;
        // An unsaved employee has no contracts, so there is nothing to edit, but adding can still
        // be tried.
        EXPECT_EQ(rows(d, Kind::Umowa), 0);
        EXPECT_FALSE(d.btnEdycja->isEnabled());
        {
            // Refusing to save adds nothing.
            test::MessageResponder boxes;
            boxes.expect(text("Czy zapisać teraz dane pracownika?"), MsgButton::No);
            d.btnDodaj->click();
        }
        test::MessageResponder boxes;
        // One click leads through both windows: first the question, then, after Yes, the contract
        // editor. Both answers must therefore be set up before it.
        boxes.expect(text("Czy zapisać teraz dane pracownika?"), MsgButton::Yes);
        test::ModalDriver modal;
        modal.expect<TfrmEditUmowa>([&](TfrmEditUmowa& e) {
            EXPECT_EQ(e.pnlNazwisko->text(), QStringLiteral("Nowy Adam"));
            e.btnOK->click();
        });
        d.btnDodaj->click();
        EXPECT_EQ(rows(d, Kind::Umowa), 1);
        return ModalResult::Cancel;
    });
    // The card was cancelled, but the employee and the contract had been saved on the way. staff()
    // is not used here, so this is the only contract in the table.
    EXPECT_EQ(count(QStringLiteral("f0009Y&D")), 1);
}

} // namespace

namespace {

TEST_F(PersonDocsTest, CertificatesBefore2003AreTheOlderOnesAndNoneIsAdded)
{
    staff();
    // The older certificates live in their own table. staff() has also planted one in FSwiad, so a
    // count of 1 below means that only one of the two tables is listed.
    addFirmRow(QStringLiteral("F0015Y&D"),
        {{QStringLiteral("PRAC_ID"), kowal},
            {QStringLiteral("STANOWISKO"), QStringLiteral("tokarz")}});
    // The year decides which certificates the tab shows, so it is set before the card opens.
    A_Rok = 2002;
    onTab([&](TfrmEditPerson&, PersonDocs& d) {
        EXPECT_EQ(rows(d, Kind::Swiadectwo), 1);
        // Together with the count, this column title shows that the listed row comes from the
        // older table.
        EXPECT_EQ(
            d.dbgDokumenty[Kind::Swiadectwo]->column(3)->title(), QStringLiteral("STANOWISKO"));
        show(d, Kind::Umowa);
        test::ModalDriver modal; // no editor opens
        d.DodajRodzaj[Kind::Swiadectwo]->trigger();
        show(d, Kind::Swiadectwo);
        // The older certificate is not opened for editing either; the driver has been given no
        // editor to expect, and its list of shown windows must stay empty.
        d.btnEdycja->click();
        EXPECT_TRUE(modal.shown().isEmpty());
        EXPECT_EQ(rows(d, Kind::Swiadectwo), 1);
    });
}

} // namespace
