/*
 * Works the registers of ZUS documents through their own buttons, from the browser window down to
 * the nested editors. A test queues the dialogs it expects on a ModalDriver and the questions on a
 * MessageResponder, then clicks the button that opens them; the queued handlers fill in and close
 * the dialogs during that click. The outcome is read from the register's grid and by counting rows
 * in the firm's tables. The two filter arrays are globals that the fixture fills for each test and
 * puts back afterwards.
 */
#include "common/globvar.h"
#include "framework/brbank.h"
#include "hr/findperson.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "tests/fixture/rows.h"
#include "tests/framework/brbank_fixture.h"
#include "tests/support/ui_seams.h"
#include "zus/dlgaddzus.h"
#include "zus/edraport.h"
#include "zus/edzglub.h"

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <gtest/gtest.h>

namespace {

using ui::ModalResult;
using ui::MsgButton;

// The registers of ZUS documents as the main window opens them: every kind
// of document chosen, the working month May 2005.
class ZusBrowseTest : public brtest::BrowserTest {
protected:
    ZusBrowseTest()
    {
        A_Rok = 2005;
        A_Miesiac = 5;
        // An RCA refuses payroll rows of a year without its legal values.
        test::makeYearValues(rowSession(), dictionary, 2005, 2005);
        // The old contents are already saved at this point, because member initialisers run before
        // the constructor's body.
        ZglUbezpFilter.fill(true);
        RaportyFilter.fill(true);
        ZgloszenieGroupAdd = false;
        nowak = int(addEmployee({.nazwisko = QStringLiteral("Nowak")}));
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), 2005}, {QStringLiteral("Miesiac"), 5},
                {QStringLiteral("DataWystawienia"), QDate(2005, 5, 31)}});
    }
    ~ZusBrowseTest() override
    {
        ZglUbezpFilter = savedRegistrations;
        RaportyFilter = savedReports;
    }

    // Counts stored rows whether or not the register lists them, so sub-rows count too. The
    // default condition "1" is true for every row.
    int rows(const QString& table, const QString& where = QStringLiteral("1"))
    {
        return count(firm, table, where);
    }

    static void choose(test::ModalDriver& modal, int id)
    {
        // Only queues the answer; the picker opens later, during a click in the test. The id is
        // therefore captured by value, as the parameter is gone by then.
        modal.expect<TfrmFindPerson>([id](TfrmFindPerson& p) {
            EXPECT_TRUE(p.tblPerson.locate(QStringLiteral("Id"), id));
            // The buttons are refreshed after the row is located and before the choice is clicked.
            p.UpdateButtons();
            p.btnWybierz->click();
        });
    }

    int nowak = 0;
    std::array<bool, 8> savedRegistrations = ZglUbezpFilter;
    std::array<bool, 11> savedReports = RaportyFilter;
};

TEST_F(ZusBrowseTest, RegistrationsAreAddedEditedAndDeletedFromTheRegister)
{
    TfrmMyBrowse& b = open(bkZUS_ZglUbezp_Browse);
    {
        test::ModalDriver modal;
        // Adding a document goes through three dialogs in this order: the kind, the person, the
        // editor. They are all queued before btnDodaj is clicked, because the click returns only
        // when they are closed.
        modal.expect<TfrmDlgAddZgloszeniaUS>([](TfrmDlgAddZgloszeniaUS& d) {
            EXPECT_TRUE(d.rdbZUA->isChecked());
            d.bbnOK->click();
        });
        choose(modal, nowak);
        modal.expect<TfrmEditFZgloszenieZUA>([](TfrmEditFZgloszenieZUA& f) { f.btnOK->click(); });
        b.btnDodaj->click();
        // Nothing pending means that every queued dialog did open; without this check a dialog
        // that never came would pass unnoticed.
        EXPECT_EQ(modal.pending(), 0);
    }
    ASSERT_EQ(b.DBbankGrid->dataset()->recordCount(), 1);
    EXPECT_EQ(cell(b, 0, QStringLiteral("TypDeklaracji")), QStringLiteral("ZUS ZUA"));
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditFZgloszenieZUA>([](TfrmEditFZgloszenieZUA& f) {
            EXPECT_EQ(f.pnlInformacji->text(), QStringLiteral("NOWAK JAN"));
            // The first entry of the menu sets the code 01R, which the row count below looks for
            // in the table.
            f.KodKCH->menu()->actions().at(0)->trigger();
            f.btnOK->click();
        });
        b.btnEdycja->click();
    }
    EXPECT_EQ(rows(QStringLiteral("f0020Y&D"), QStringLiteral("KodKCH = '01R'")), 1);

    // A ZCZA with a member.
    {
        test::ModalDriver modal;
        modal.expect<TfrmDlgAddZgloszeniaUS>([](TfrmDlgAddZgloszeniaUS& d) {
            d.rdbZCZA->click();
            d.bbnOK->click();
        });
        choose(modal, nowak);
        modal.expect<TfrmEditFZgloszenieZCZA>([&](TfrmEditFZgloszenieZCZA& f) {
            // Queued from inside the outer handler, since the member's editor opens while the ZCZA
            // editor is still open. It has to be queued before btnDodaj is clicked.
            modal.expect<TfrmEditFCzlonRodzN>([](TfrmEditFCzlonRodzN& m) {
                m.row().fieldByName(QStringLiteral("ImieUb")).setValue(QStringLiteral("Ewa"));
                m.btnOK->click();
            });
            f.btnDodaj->click();
            f.btnOK->click();
        });
        b.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_EQ(b.DBbankGrid->dataset()->recordCount(), 2) << "members are not listed";
    // Members share the table with the documents under a type of their own: 45 for the member of a
    // ZCZA, which is type 5. The table now holds three rows, the register shows two.
    EXPECT_EQ(rows(QStringLiteral("f0020Y&D"), QStringLiteral("TypDeklaracji = 45")), 1);

    // Deleting the ZCZA takes its member along.
    ASSERT_TRUE(b.DBbankGrid->dataset()->locate(QStringLiteral("TypDeklaracji"), 5));
    test::MessageResponder messages;
    messages.expect(
        QStringLiteral("Czy na pewno chcesz skasować podświetloną deklarację?"), MsgButton::Yes);
    b.btnUsun->click();
    // Of the three rows the ZCZA and its member are gone and the ZUA is left.
    EXPECT_EQ(rows(QStringLiteral("f0020Y&D")), 1);
}

TEST_F(ZusBrowseTest, AnRcaGetsPersonsFromPayrollRowsAndBills)
{
    addPayrollRow({.pracownik = nowak,
        .rok = 2005,
        .miesiac = 5,
        .more = {{QStringLiteral("PrzychodZUSEmer"), 3000.0}}});
    const int kowal = int(addEmployee({.nazwisko = QStringLiteral("Kowal")}));
    // A string of 255 zeros with only the sixth character, index 5, set to 1.
    QString options(255, QLatin1Char('0'));
    options[5] = QLatin1Char('1');
    const int umowa = int(addFirmRow(QStringLiteral("FZlec"),
        {{QStringLiteral("Pracownik"), kowal}, {QStringLiteral("OpcjeZlec"), options}}));
    // The bill is dated inside the working month of May 2005, as is the payroll row above.
    addFirmRow(QStringLiteral("FRach_YD"),
        {{QStringLiteral("PRACOWNIK"), kowal}, {QStringLiteral("IdUmowy"), umowa},
            {QStringLiteral("DataRachunku"), QDate(2005, 5, 10)},
            {QStringLiteral("SkladkaZUSTyp"), 1}, {QStringLiteral("Przychod"), 1000.0}});
    TfrmMyBrowse& b = open(bkZUS_RozlUbezp_Browse);
    test::ModalDriver modal;
    test::MessageResponder messages;
    messages.expect(
        QStringLiteral("Czy chcesz usunąc dane o podświetlonej osobie"), MsgButton::Yes);
    modal.expect<TfrmDlgAddDeklaracje>([](TfrmDlgAddDeklaracje& d) {
        // The dialog starts on RNA, so RCA has to be chosen before OK.
        EXPECT_TRUE(d.rdbRNA->isChecked());
        d.rdbRCA->setChecked(true);
        d.bbnOK->click();
    });
    modal.expect<TfrmEditFRaportRCA>([&](TfrmEditFRaportRCA& f) {
        modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) {
            p.rdbgZlecenia->markAll();
            p.btnWybierz->click();
        });
        f.btnDodaj->click();
        // One person from Nowak's payroll row and one from Kowal's bill. A failing ASSERT here
        // leaves only this handler, not the whole test.
        ASSERT_EQ(f.subRows()->recordCount(), 2);
        modal.expect<TfrmEditFOsobaUbespieczRCA>([](TfrmEditFOsobaUbespieczRCA& p) {
            p.row()
                .fieldByName(QStringLiteral("KodTytuluUbezpiecz"))
                .setValue(QStringLiteral("011000"));
            p.btnOK->click();
        });
        // The first person is edited and the last one deleted, so the row that remains is the one
        // with the changed code. The deletion asks the question that was queued at the start.
        f.subRows()->first();
        f.btnEdycja->click();
        f.subRows()->last();
        f.btnUsun->click();
        EXPECT_EQ(f.subRows()->recordCount(), 1);
        f.btnOK->click();
    });
    b.btnDodaj->click();
    EXPECT_EQ(modal.pending(), 0);
    // Type 21 is the RCA itself and type 61 its person. One of each must remain, and the last
    // count shows that the edited code was stored.
    EXPECT_EQ(rows(QStringLiteral("f0022Y&D"), QStringLiteral("TypDeklaracji = 21")), 1);
    EXPECT_EQ(rows(QStringLiteral("f0022Y&D"), QStringLiteral("TypDeklaracji = 61")), 1);
    EXPECT_EQ(rows(QStringLiteral("f0022Y&D"), QStringLiteral("KodTytuluUbezpiecz = '011000'")), 1);
}

} // namespace
