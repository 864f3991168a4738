/*
 * Checks the service function that gives documents of deleted employees back to an existing card
 * with the same name. The fixture creates two cards, and the tests add contracts or payroll rows
 * whose employee number has no card. One test works through the repair dialog as a user would, the
 * other calls RelinkEmployees directly. Results are read back with queries, so they show what was
 * stored and not what a grid displays.
 */
#include "data/dm_proc.h"
#include "framework/servis1.h"
#include "mainwindow/mainzus.h"
#include "platform/db/session.h"
#include "tests/fixture/rows.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

class ServiceRepairTest : public mwtest::ShellTest {
protected:
    // Card 7 is "Kowalska Anna" with the first name "Maria", card 8 is "Nowak" with "Jan".
    // Documents carry surname and first name joined by a blank, so "Kowalska Anna Maria" belongs
    // to card 7 although its surname field holds a blank itself.
    ServiceRepairTest()
    {
        startUp();
        form->show();
        addRow(FirmDbPath, QStringLiteral("f0003Y&D"),
            {{"Id", 7}, {"Nazwisko", QStringLiteral("Kowalska Anna")}, {"ImiePierwsze", "Maria"},
                {"Dzial", 1}, {"Zlecenie", 1}});
        addRow(FirmDbPath, QStringLiteral("f0003Y&D"),
            {{"Id", 8}, {"Nazwisko", QStringLiteral("Nowak")}, {"ImiePierwsze", "Jan"},
                {"Dzial", 1}, {"Etat", 1}});
    }
    db::Session& session() { return form->ssnYD().session(); }
    // Adds a contract and one bill for it under the same employee number, since a repair has to
    // change both tables together. The number need not belong to a card, which is how a deleted
    // employee is imitated. Returns the contract's id.
    int contract(int pracownik, const QString& name)
    {
        const int id = int(test::insertRow(session(), FirmDbPath, QStringLiteral("FZlec"),
            {{QStringLiteral("Dzial"), 1}, {QStringLiteral("Rok"), 2004},
                {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Pracownik"), pracownik},
                {QStringLiteral("ImieNazwisko"), name}}));
        test::insertRow(session(), FirmDbPath, QStringLiteral("FRach_YD"),
            {{QStringLiteral("IdUmowy"), id}, {QStringLiteral("Pracownik"), pracownik},
                {QStringLiteral("NumerRachunku"), QStringLiteral("1")}});
        return id;
    }
    int employeeOf(const char* table, int id)
    {
        // A table name cannot be a bound parameter, so it is put into the text; the quotes are
        // needed for names that contain an ampersand.
        return session()
            .scalar(QStringLiteral("SELECT Pracownik FROM \"%1\" WHERE Id = :id")
                        .arg(QLatin1String(table)),
                {{QStringLiteral("id"), id}}, FirmDbPath)
            .toInt();
    }
    // Finds the bill by its contract, which is unique here because contract() adds one bill to
    // each.
    int billEmployee(int contractId)
    {
        return session()
            .scalar(QStringLiteral("SELECT Pracownik FROM \"FRach_YD\" WHERE IdUmowy = :id"),
                {{QStringLiteral("id"), contractId}}, FirmDbPath)
            .toInt();
    }
};

// Uses three contracts: 99 can be matched by name, 98 has a surname alone, and 8 still has its
// card. Just the first two are listed, and just the first is changed.
TEST_F(ServiceRepairTest, AContractOfADeletedEmployeeGoesToTheCardOfTheSameName)
{
    const int lost = contract(99, QStringLiteral("Kowalska Anna Maria"));
    const int nameless = contract(98, QStringLiteral("Nowak"));
    const int kept = contract(8, QStringLiteral("Nowak Jan"));
    form->Naprawaniepowizanychrekordw1->setVisible(true);
    test::ModalDriver driver;
    driver.expect<TfrmNaprawaRecordow>([](TfrmNaprawaRecordow& f) {
        EXPECT_EQ(BrowseKind, bkServis_Powiazania);
        EXPECT_TRUE(f.rdbEtaty->isChecked());
        // The dialog starts in the payroll mode, so it is switched to contracts before the search
        // button is clicked.
        f.RadioButton2->setChecked(true);
        f.BitBtn1->click();
        db::Dataset& found = f.mmtFindPerson;
        ASSERT_EQ(found.recordCount(), 2);
        // The mode cannot change while results are listed.
        EXPECT_FALSE(f.rdbEtaty->isEnabled());
        found.first();
        EXPECT_EQ(found.fieldByName(QStringLiteral("ImieNazwisko")).asString(),
            QStringLiteral("Kowalska Anna Maria"));
        EXPECT_EQ(found.fieldByName(QStringLiteral("ID_Pracownika")).asInteger(), 99);
        EXPECT_EQ(found.fieldByName(QStringLiteral("ID_PracownikaNew")).asInteger(), 7);
        EXPECT_EQ(found.fieldByName(QStringLiteral("Nazwisko")).asString(),
            QStringLiteral("Kowalska Anna"));
        EXPECT_EQ(found.fieldByName(QStringLiteral("Imie")).asString(), QStringLiteral("Maria"));
        found.next();
        // A name without a blank stays unassigned.
        EXPECT_EQ(found.fieldByName(QStringLiteral("ID_Pracownika")).asInteger(), 98);
        EXPECT_TRUE(found.fieldByName(QStringLiteral("ID_PracownikaNew")).isNull());
        found.first();
        f.DBGrid1->setFocus();
        // Each press marks the current row and moves to the next one. Two presses from the first
        // row therefore mark both; without the move the second would clear the first mark.
        QTest::keyClick(f.DBGrid1, Qt::Key_Space);
        QTest::keyClick(f.DBGrid1, Qt::Key_Space);
        EXPECT_EQ(f.DBGrid1->markedCount(), 2);
        test::keepScreenshot(&f, QStringLiteral("naprawa_rekordow"));
        // Both rows are marked, but the one without a new number has no card to go to and must
        // stay as it is.
        f.BitBtn3->click();
        // The search ran again: only the unassigned one is left.
        ASSERT_EQ(found.recordCount(), 1);
        EXPECT_EQ(found.fieldByName(QStringLiteral("ID_Pracownika")).asInteger(), 98);
        f.BitBtn2->click();
    });
    form->Naprawaniepowizanychrekordw1->trigger();
    EXPECT_EQ(driver.pending(), 0);
    // The global pointer to the dialog must be cleared when it closes, or later code would use a
    // destroyed window.
    EXPECT_EQ(frmNaprawaRecordow, nullptr);
    EXPECT_EQ(employeeOf("FZlec", lost), 7);
    // The bill has to follow its contract to card 7, otherwise the two would name different
    // employees.
    EXPECT_EQ(billEmployee(lost), 7);
    EXPECT_EQ(employeeOf("FZlec", nameless), 98);
    EXPECT_EQ(billEmployee(nameless), 98);
    EXPECT_EQ(employeeOf("FZlec", kept), 8);
}

TEST_F(ServiceRepairTest, PayrollRowsOfTheFoundCardsAreReLinked)
{
    const int row = int(test::insertRow(session(), FirmDbPath, QStringLiteral("f0001Y&D"),
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Miesiac"), 3},
            {QStringLiteral("Dzial"), 1}, {QStringLiteral("Pracownik"), 97},
            {QStringLiteral("ImieNazwisko"), QStringLiteral("Nowak Jan")}}));
    // Each pair holds the old number and the new one. 97 becomes 8 in the single row added above,
    // and no row carries 96, so the returned count of changed rows is 1.
    EXPECT_EQ(
        RelinkEmployees(session(), FirmDbPath, RepairDocuments::Etaty, {{97, 8}, {96, 0}}), 1);
    EXPECT_EQ(employeeOf("f0001Y&D", row), 8);
}

} // namespace
