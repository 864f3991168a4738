/*
 * Tests drive the category and group dialogs of the HR browser through their widgets and then
 * check what was stored in table F0019Y&D. A test seeds rows, opens a browser view, queues a
 * dialog script or an expected message, and clicks a toolbar button. The modal dialog runs the
 * script during that click, so the database checks can follow directly. Queueing has to come
 * before the click, or nothing would be there to answer the dialog. Categories and employee
 * assignments share the one table, so the checks pick rows by ID, Nazwa or ID_Wartosci.
 */
#include "common/widgets/dbtreeviewvrm.h"
#include "framework/editdanekadrowe.h"
#include "framework/kopgrup.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formkit.h"
#include "tests/framework/brbank_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>

namespace {

using brtest::HrBrowserTest;

class CategoryTest : public HrBrowserTest {
protected:
    // The column name is spliced into the statement because SQL cannot bind identifiers, so field
    // has to be an exact column name; id is bound as a parameter.
    QVariant category(const QString& field, int id)
    {
        return session->scalar(
            QStringLiteral("SELECT \"%1\" FROM \"F0019Y&D\" WHERE ID = :id").arg(field),
            {{QStringLiteral("id"), id}}, firm);
    }
};

TEST_F(CategoryTest, ANewCategoryStoresItsKindTimeAndRequirement)
{
    TfrmMyBrowse& b = open(bkBrowseGrupyCreate);
    struct Case {
        const char* name;
        int rodzaj, czas, wymagana;
        int typ;
    };
    // A -1 leaves that radio group untouched, so the first row checks the defaults. The expected
    // Typ is a sum: rodzaj 1 adds 1, and czas 1, 2 and 3 add 16, 32 and 64. Rodzaj 1 with czas 3
    // gives 1 + 64 = 65, and rodzaj 1 with czas 2 gives 1 + 32 = 33.
    const Case cases[] = {
        {"Prosta", -1, -1, -1, 0},
        {"Zlozona obie", 1, 3, 2, 65},
        {"Od", 0, 1, 1, 16},
        {"Do", 1, 2, 0, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::ModalDriver driver;
        // The script holds c by reference, which works because the dialog opens and closes inside
        // the btnDodaj click of the same loop pass.
        driver.expect<TfrmEditKategorieKadrowe>([&c](TfrmEditKategorieKadrowe& f) {
            EXPECT_EQ(f.rgRodzaj->itemIndex(), 0);
            EXPECT_EQ(f.rgCzas->itemIndex(), 0);
            EXPECT_EQ(f.rgWymagana->itemIndex(), 0);
            EXPECT_FALSE(f.edtInformacjaDodatkowa->isEnabled()) << "simple has no extra name";
            test::typeText(f.edtNazwa, QString::fromUtf8(c.name));
            if (c.rodzaj >= 0)
                f.rgRodzaj->button(c.rodzaj)->click();
            if (c.czas >= 0)
                f.rgCzas->button(c.czas)->click();
            if (c.wymagana >= 0)
                f.rgWymagana->button(c.wymagana)->click();
            // Read after the clicks, these states show that the fields follow the radio groups and
            // not just their starting values.
            EXPECT_EQ(f.edtInformacjaDodatkowa->isEnabled(), c.rodzaj == 1);
            EXPECT_EQ(f.dePrzykladOd->isEnabled(), c.czas == 1 || c.czas == 3);
            EXPECT_EQ(f.dePrzykladDo->isEnabled(), c.czas == 2 || c.czas == 3);
            if (c.typ == 65)
                test::keepScreenshot(&f, QStringLiteral("editdanekadrowe"));
            f.btnOK->click();
        });
        b.btnDodaj->click();
        // The dialog does not hand back the new ID, so the row is found by Nazwa; the names in the
        // cases must therefore stay distinct.
        const int id = session
                           ->scalar(QStringLiteral("SELECT ID FROM \"F0019Y&D\" WHERE Nazwa = :n"),
                               {{QStringLiteral("n"), QString::fromUtf8(c.name)}}, firm)
                           .toInt();
        EXPECT_EQ(category(QStringLiteral("IDPracownika"), id).toInt(), -1);
        EXPECT_EQ(category(QStringLiteral("Typ"), id).toInt(), c.typ);
        // An untouched group (-1) is stored as 0, the button it starts on.
        EXPECT_EQ(category(QStringLiteral("Wymagana"), id).toInt(), qMax(0, c.wymagana));
    }
}

TEST_F(CategoryTest, ACategoryWithElementsLocksItsKindButNotItsName)
{
    const int id = addHr(0, -1, QStringLiteral("Języki"));
    addHr(id, -2, QStringLiteral("Angielski"));
    // Typ 9 is 8 + 1: the 1 makes the category compound, and the 8 is a bit that no case in the
    // test above produces. Finding 9 again after saving shows that the dialog carried it over.
    session->execSql(QStringLiteral("UPDATE \"F0019Y&D\" SET Typ = 9 WHERE ID = :id"),
        {{QStringLiteral("id"), id}}, firm);
    TfrmMyBrowse& b = open(bkBrowseGrupyCreate);
    test::ModalDriver driver;
    test::MessageResponder boxes;
    // One element below the category is enough to bring up this message, which appears while the
    // btnEdycja click is still running.
    boxes.expect(QStringLiteral("Uwaga !!! Grupa posiada przypisanych pracowników. Modyfikacja "
                                "pewnych zachowań grupy nie będzie możliwa."));
    driver.expect<TfrmEditKategorieKadrowe>([](TfrmEditKategorieKadrowe& f) {
        EXPECT_EQ(f.rgRodzaj->itemIndex(), 1) << "Typ 9 is compound";
        for (int i = 0; i < 2; ++i)
            EXPECT_FALSE(f.rgRodzaj->button(i)->isEnabled());
        for (int i = 0; i < 4; ++i)
            EXPECT_FALSE(f.rgCzas->button(i)->isEnabled());
        EXPECT_TRUE(f.rgWymagana->button(2)->isEnabled());
        // The typed text joins what the field already holds, so " obce" turns "Języki" into
        // "Języki obce".
        test::typeText(f.edtNazwa, QStringLiteral(" obce"));
        f.rgWymagana->button(2)->click();
        f.btnOK->click();
    });
    b.btnEdycja->click();
    EXPECT_EQ(category(QStringLiteral("Nazwa"), id).toString(), QStringLiteral("Języki obce"));
    EXPECT_EQ(category(QStringLiteral("Typ"), id).toInt(), 9) << "bit 8 is kept";
    EXPECT_EQ(category(QStringLiteral("Wymagana"), id).toInt(), 2);
}

class GroupDialogTest : public HrBrowserTest {
protected:
    int employee(const QString& nazwisko, bool archived = false)
    {
        // No first name is given here; the "Jan" in the lists below is the default of addEmployee.
        return int(
            addEmployee({.nazwisko = nazwisko, .more = {{QStringLiteral("Archiwum"), archived}}}));
    }
    // Opens the groups view on the element and runs the dialog with the script.
    template <class Script> void runDialog(int element, Script script)
    {
        TfrmMyBrowse& b = open(bkBrowseGrupy);
        b.tvGrupy->FullExpand();
        // The dialog takes its group from the current tree node, so the node has to be selected
        // before the click.
        b.tvGrupy->setCurrentItem(b.tvGrupy->nodeOf(element));
        test::ModalDriver driver;
        driver.expect<TfrmKopiowanieGrup>(script);
        b.btnDodaj->click();
        // If the dialog never opened, none of the script's checks would run, so a script still
        // pending fails here. ASSERT leaves just this helper; the calling test goes on.
        ASSERT_EQ(driver.pending(), 0);
    }
    static QStringList names(const PersonListModel& m)
    {
        // The model's order is kept, so comparing the result with a list checks the sorting too.
        QStringList n;
        for (const auto& p : m.persons())
            n << p.name;
        return n;
    }
    int assignments(int element)
    {
        // Counts seeded rows as well as those the dialog added.
        return count(firm, QStringLiteral("F0019Y&D"), QStringLiteral("ID_Wartosci = :e"),
            {{QStringLiteral("e"), element}});
    }
};

TEST_F(GroupDialogTest, ACategoryOrAnEmptyTreeNamesNoGroup)
{
    // With no element below it, the selected node is the category itself, so the click must end in
    // the message and no dialog script is queued.
    const int category = addHr(0, -1, QStringLiteral("Języki"));
    TfrmMyBrowse& b = open(bkBrowseGrupy);
    b.tvGrupy->FullExpand();
    b.tvGrupy->setCurrentItem(b.tvGrupy->nodeOf(category));
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Proszę wybrać element grupy."));
    b.btnDodaj->click();
}

TEST_F(GroupDialogTest, PresentMembersAndArchivedEmployeesAreNotOfferedAndNothingIsDoubled)
{
    const int category = addHr(0, -1, QStringLiteral("Języki"));
    const int element = addHr(category, -2, QStringLiteral("Angielski"));
    const int member = employee(QStringLiteral("Adamski"));
    employee(QStringLiteral("zieliński"));
    employee(QStringLiteral("Łukasik"));
    employee(QStringLiteral("Lis"));
    employee(QStringLiteral("Archiwalny"), true);
    // This row sets no Nazwa, which keeps it out of the last count below, where the copied element
    // name is required.
    addFirmRow(QStringLiteral("F0019Y&D"),
        {{QStringLiteral("IDPracownika"), member}, {QStringLiteral("ID_Wartosci"), element},
            {QStringLiteral("Who_Parent"), category}});
    runDialog(element, [&](TfrmKopiowanieGrup& f) {
        EXPECT_EQ(f.lblWartosc->text(), QStringLiteral("Angielski"));
        // Adamski is already assigned and Archiwalny is archived, so three of the five remain.
        // Plain character codes would give Lis, zieliński, Łukasik, because Ł has a higher code
        // than z.
        EXPECT_EQ(names(*f.Pracownicy),
            QStringList({QStringLiteral("Lis Jan"), QStringLiteral("Łukasik Jan"),
                QStringLiteral("zieliński Jan")}))
            << "sorted the Polish way, ignoring case";
        EXPECT_TRUE(names(*f.Dodani).isEmpty());
        EXPECT_FALSE(f.btnOK->isEnabled());
        EXPECT_FALSE(f.cbxInformacjaDodatkowa->isEnabled()) << "a simple category";
        EXPECT_TRUE(f.cbxInformacjaDodatkowa->currentText().isEmpty());
        // Row 1 is Łukasik, between Lis at 0 and zieliński at 2.
        f.lstPracownicy->setCurrentIndex(f.Pracownicy->index(1));
        f.btnDodajJeden->click();
        EXPECT_EQ(names(*f.Dodani), QStringList{QStringLiteral("Łukasik Jan")});
        f.btnDodajWszystkie->click();
        EXPECT_EQ(f.Pracownicy->rowCount(), 0);
        EXPECT_FALSE(f.btnDodajWszystkie->isEnabled());
        // Moving everybody back and over again must neither lose nor double a name before saving.
        f.btnUsunWszystkie->click();
        f.btnDodajWszystkie->click();
        test::keepScreenshot(&f, QStringLiteral("kopgrup"));
        f.btnOK->click();
    });
    // One seeded assignment plus the three added ones make 4.
    EXPECT_EQ(assignments(element), 4);
    EXPECT_EQ(count(firm, QStringLiteral("F0019Y&D"),
                  QStringLiteral("ID_Wartosci = :e AND IDPracownika = :m"),
                  {{QStringLiteral("e"), element}, {QStringLiteral("m"), member}}),
        1)
        << "the present member is not added twice";
    EXPECT_EQ(count(firm, QStringLiteral("F0019Y&D"),
                  QStringLiteral("ID_Wartosci = :e AND Who_Parent = :c AND Nazwa = 'Angielski' "
                                 "AND ID_Dodaaatkowe = 0"),
                  {{QStringLiteral("e"), element}, {QStringLiteral("c"), category}}),
        3)
        << "the three added copy the element";
}

TEST_F(GroupDialogTest, ACompoundCategoryStoresTheChosenValue)
{
    const int category = addHr(0, -1, QStringLiteral("Języki"));
    // 65 is 64 + 1, and the 1 makes the category compound, which is what enables the value list in
    // the dialog.
    session->execSql(QStringLiteral("UPDATE \"F0019Y&D\" SET Typ = 65 WHERE ID = :id"),
        {{QStringLiteral("id"), category}}, firm);
    const int element = addHr(category, -2, QStringLiteral("Angielski"));
    addHr(category, -3, QStringLiteral("B2"));
    const int c1 = addHr(category, -3, QStringLiteral("C1"));
    employee(QStringLiteral("Nowak"));
    runDialog(element, [](TfrmKopiowanieGrup& f) {
        EXPECT_TRUE(f.cbxInformacjaDodatkowa->isEnabled());
        EXPECT_EQ(f.cbxInformacjaDodatkowa->currentText(), QStringLiteral("B2"));
        // B2 is preselected, so picking C1 shows that the stored value comes from the choice and
        // not from the default.
        f.cbxInformacjaDodatkowa->setCurrentIndex(1);
        f.btnDodajWszystkie->click();
        f.btnOK->click();
    });
    EXPECT_EQ(count(firm, QStringLiteral("F0019Y&D"),
                  QStringLiteral("ID_Wartosci = :e AND ID_Dodaaatkowe = :v"),
                  {{QStringLiteral("e"), element}, {QStringLiteral("v"), c1}}),
        1);
}

TEST_F(GroupDialogTest, TenThousandEmployeesMoveAtOnceAndAreAddedInUnderTwoSeconds)
{
    const int category = addHr(0, -1, QStringLiteral("Wszyscy"));
    const int element = addHr(category, -2, QStringLiteral("Załoga"));
    {
        // The inserts are committed together, and the transaction's scope ends before the dialog
        // opens.
        db::Transaction t(*session);
        for (int i = 0; i < 10000; ++i)
            session->execSql(QStringLiteral("INSERT INTO \"F0003Y&D\" (Nazwisko, ImiePierwsze, "
                                            "Archiwum) VALUES (:n, 'Jan', 0)"),
                {{QStringLiteral("n"),
                    QStringLiteral("Pracownik %1").arg(i, 5, 10, QLatin1Char('0'))}},
                firm);
        t.commit();
    }
    // A time left at 0 would pass the limits by itself; the count of 10,000 assignments shows that
    // the timed steps really ran.
    qint64 moveMs = 0;
    qint64 addMs = 0;
    runDialog(element, [&](TfrmKopiowanieGrup& f) {
        ASSERT_EQ(f.Pracownicy->rowCount(), 10000);
        QElapsedTimer clock;
        clock.start();
        f.btnDodajWszystkie->click();
        moveMs = clock.elapsed();
        EXPECT_EQ(f.Dodani->rowCount(), 10000);
        // Restarting here keeps the row count check out of the second time, which covers the OK
        // click with its writes.
        clock.restart();
        f.btnOK->click();
        addMs = clock.elapsed();
    });
    EXPECT_EQ(assignments(element), 10000);
    EXPECT_LT(moveMs, 300) << "\">>\" over 10,000 names";
    EXPECT_LT(addMs, 2000) << "\"&Dodaj\" of 10,000 employees";
}

} // namespace
