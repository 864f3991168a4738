/*
 * Walks the payout-list printouts of the main window, first for a month and year with no rows,
 * then for four seeded employees paid in March 2004. The order matters: the empty-month messages
 * must be checked before the fixture writes its rows into the firm's folder. Printouts land in the
 * global preview form, whose page text is read back after a trigger and searched for headings,
 * names and totals. The last part moves to the employee register, where the marks on rows, not the
 * current row, decide who is printed.
 */
#include "common/forms/wydruku.h"
#include "data/dm1.h"
#include "hr/card/browseperson.h"
#include "mainwindow/mainzus.h"
#include "platform/ui/formkit.h"
#include "reports/lists/dlglistywyplat.h"
#include "reports/lists/dlgzestksg.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/reporttext.h"
#include "tests/support/ui_seams.h"

#include <QCheckBox>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

// Adds seeding and menu lookup to the shell fixture, so a test can start on an empty firm and
// bring in employees and pay partway through.
class ListsWalkTest : public mwtest::ShellTest {
protected:
    // Writes straight to the firm's tables, so a dataset that is already open has to be refreshed
    // before it shows these rows.
    void addPeople()
    {
        const QString folder = inst.firmFolder(firmId);
        // The names are deliberately out of alphabetical order by ID: 1 Kowalski, 2 Nowak, 3
        // Adamski, 4 Zieliński. A sorted printout can therefore be told from one in ID order.
        const char* names[][2]
            = {{"Kowalski", "Jan"}, {"Nowak", "Anna"}, {"Adamski", "Piotr"}, {"Zieliński", "Adam"}};
        for (int i = 0; i < 4; ++i) {
            addRow(folder, QStringLiteral("f0003Y&D"),
                {{QStringLiteral("ID"), i + 1},
                    {QStringLiteral("Nazwisko"), QString::fromUtf8(names[i][0])},
                    {QStringLiteral("ImiePierwsze"), QString::fromUtf8(names[i][1])},
                    {QStringLiteral("Dzial"), 1}});
            // Year and month must match the period passed to startUp, or the month would still
            // count as empty. Over the four rows Wyplata sums to 100 + 200 + 300 + 400 = 1000,
            // ZWyplata to 40 and DodatDowyplaty1 to 4; the totals checked later are built from
            // these.
            addRow(folder, QStringLiteral("f0001Y&D"),
                {{QStringLiteral("Pracownik"), i + 1}, {QStringLiteral("Rok"), 2004},
                    {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Dzial"), 1},
                    {QStringLiteral("ImieNazwisko"),
                        QString::fromUtf8(names[i][0]) + QLatin1Char(' ')
                            + QString::fromUtf8(names[i][1])},
                    {QStringLiteral("Wyplata"), 100 * (i + 1)}, {QStringLiteral("ZWyplata"), 10},
                    {QStringLiteral("DodatDowyplaty1"), 1}});
        }
    }

    // Gives null for an unknown name, so callers that dereference the result depend on the action
    // existing in the form.
    QAction* item(const char* name) const { return form->findChild<QAction*>(QLatin1String(name)); }
};

TEST_F(ListsWalkTest, PayoutSummaryAndEmployeeListFromTheMenus)
{
    startUp(2004, 3, 1);
    form->show();
    // ASSERT rather than EXPECT, because the steps below dereference both actions.
    ASSERT_NE(item("Wypatyetatowe1"), nullptr);
    ASSERT_NE(item("Wypatyetatowe2"), nullptr);
    // A month without rows: "Zestawienie wypłat" stays enabled and says so, no dialog.
    form->Firma2Click();
    EXPECT_TRUE(item("Wypatyetatowe1")->isEnabled());
    {
        // The expected box is registered before the trigger, since the message appears while the
        // trigger is still running. The block ends the responder with its one message.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Brak wypłat w tym miesiącu."));
        item("Wypatyetatowe1")->trigger();
    }

    // The accounting summary of a month without rows: enabled, the message
    // says what it waits for and where that is made, no dialog.
    EXPECT_TRUE(item("Wszystkiewypaty1")->isEnabled());
    // Two actions lead to the same summary, so both have to give the same answer.
    for (const char* name : {"Wszystkiewypaty1", "Wszystkiewypaty2"}) {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Brak wypłat w tym miesiącu\r\rZestawienie księgowe sumuje "
                                    "wiersze płacowe miesiąca."));
        item(name)->trigger();
    }
    // The year's summary of a year without rows says so instead of an empty preview.
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Brak wypłat w roku 2004: żadna lista płac tego roku nie ma "
                                    "wierszy płacowych."));
        item("Zestawienieksigoweroczne1")->trigger();
    }
    // The preview form may not have been created yet; a missing form and one without pages both
    // count as zero, meaning none of the refusals above printed anything.
    EXPECT_EQ(frmWydruku ? frmWydruku->PageCount() : 0, 0);

    addPeople();
    // The table was opened before the rows were inserted; without the refresh the menu checks
    // below would still work from an empty month.
    DM1->tblEtaty->refresh();
    form->Firma2Click();
    for (const char* name : {"Odcinkowa3", "Tabelkowapena2", "Odcinkowa9", "Tablekowa1",
             "Odcinkowa5", "Tabelkowa5", "Odcinkowa7", "Tabelkowa6", "Wszystkiewypaty1"})
        EXPECT_TRUE(item(name) && item(name)->isEnabled()) << name;
    item("Tabelkowapena2")->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_TRUE(test::reportText(frmWydruku->Pages())
                    .contains(QStringLiteral("Dodatkowa Lista Płac za miesiąc : MARZEC")));
    item("Tablekowa2")->trigger();
    EXPECT_TRUE(test::reportText(frmWydruku->Pages())
                    .contains(QStringLiteral("Lista zasiłkowa za miesiąc : MARZEC")));
    item("Odcinkowawgskadnikw1")->trigger();
    EXPECT_TRUE(test::reportText(frmWydruku->Pages()).contains(QStringLiteral("Zieliński Adam")));
    item("ZestpracowzobniKCH2")->trigger();
    EXPECT_TRUE(test::reportText(frmWydruku->Pages())
                    .contains(QStringLiteral(
                        "ZESTAWIENIE PRACOWNIKÓW Z OBNIŻONĄ SKŁADKĄ NA UBEZPIECZENIE ZDROWOTNE")));
    {
        test::ModalDriver summary;
        // Index 2 picks the basic and additional lists together, which the heading checked below
        // confirms.
        summary.expect<TfrmDialogZestKsg>([](TfrmDialogZestKsg& d) {
            d.rgrpListy->setItemIndex(2);
            d.bbnOK->click();
        });
        item("Wszystkiewypaty1")->trigger();
    }
    QString summaryText = test::reportText(frmWydruku->Pages());
    EXPECT_TRUE(summaryText.contains(QStringLiteral("List podstawowych i dodatkowych")))
        << summaryText.toStdString();
    // Basic pay 1000 plus additional pay 4; the 40 from ZWyplata stays out of this choice.
    EXPECT_TRUE(summaryText.contains(QStringLiteral("1 004,00 zł")));
    // Lives to the end of the test and serves two dialogs in turn: the first is cancelled, the
    // second confirmed.
    test::ModalDriver modal;
    // "&Anuluj" prints nothing.
    modal.expect<TfrmDialogListyWyplat>([](TfrmDialogListyWyplat& d) { d.bbnAnuluj->click(); });
    // Taken before the cancelled dialog, so an unchanged count shows that the earlier preview was
    // left alone.
    const int pages = frmWydruku ? frmWydruku->PageCount() : 0;
    item("Wypatyetatowe2")->trigger();
    EXPECT_EQ(frmWydruku ? frmWydruku->PageCount() : 0, pages);
    modal.expect<TfrmDialogListyWyplat>([](TfrmDialogListyWyplat& d) {
        // One click adds the benefit list to the basic one, which is already ticked; the
        // additional list stays off, as the [ x ] marks in the printed heading show.
        d.chbZasilkowa->click();
        d.bbnOK->click();
    });
    item("Wypatyetatowe1")->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    QString text = test::reportText(frmWydruku->Pages());
    EXPECT_TRUE(
        text.contains(QStringLiteral("z listy etatowej [ x ], zasiłkowej [ x ], dodatkowej [   ]")))
        << text.toStdString();
    // Basic pay 1000 plus benefits 40, without the 4 of additional pay.
    EXPECT_TRUE(text.contains(QStringLiteral("1040,00 zł")));

    // The employee list with the register closed: the marking message.
    {
        // With no register open there are no marked rows to print from, so the command asks for
        // marks instead of printing.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral(
            "Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana Lista Pracowników"));
        Commands().trigger(Command::EmployeeList);
    }
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral(
            "Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana Lista obecności"));
        Commands().trigger(Command::MonthlyAttendanceList);
    }
    // Three of four marked in the register, printed from its own menu.
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    db::Dataset& persons = *frmBrowsePerson->DBPersonGrid->dataset();
    // Marked in the order 4, 1, 3, which matches neither the IDs nor the alphabet, so the order
    // found in the printout must come from sorting.
    for (int id : {4, 1, 3}) {
        ASSERT_TRUE(persons.locate(QStringLiteral("ID"), id));
        frmBrowsePerson->DBPersonGrid->setCurrentRowMarked(true);
    }
    // Puts the cursor on Nowak, who is not marked. This shows both that the current row is not
    // printed by itself and that printing gives the cursor back.
    persons.locate(QStringLiteral("ID"), 2);
    frmBrowsePerson->findChild<QAction*>(QStringLiteral("ListaPracownikw1"))->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    text = test::reportText(frmWydruku->Pages());
    // The heading occurs once per printed person, so three marks give three.
    EXPECT_EQ(text.count(QStringLiteral("DANE IDENTYFIKACYJNE PRACOWNIKA")), 3)
        << text.toStdString();
    const int adamski = text.indexOf(QStringLiteral("Adamski"));
    const int kowalski = text.indexOf(QStringLiteral("Kowalski"));
    const int zielinski = text.indexOf(QStringLiteral("Zieliński"));
    // indexOf gives -1 for a missing name; the first test plus the strict order therefore also
    // proves that Kowalski and Zieliński were found.
    EXPECT_TRUE(adamski >= 0 && adamski < kowalski && kowalski < zielinski);
    EXPECT_FALSE(text.contains(QStringLiteral("Nowak")));
    // The register stays where it was.
    EXPECT_EQ(persons.fieldByName(QStringLiteral("Id")).asInteger(), 2);

    // Printing the employee list has not cleared the marks, so the attendance list covers the same
    // three people.
    frmBrowsePerson->findChild<QAction*>(QStringLiteral("Miesiczna1"))->trigger();
    text = test::reportText(frmWydruku->Pages());
    EXPECT_TRUE(text.contains(QStringLiteral("Lista obecności pracowników za miesiac  : MARZEC")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Adamski Piotr")));
    EXPECT_FALSE(text.contains(QStringLiteral("Nowak")));

    // Nobody marked: the question; "Nie" prints the headers without lines.
    frmBrowsePerson->OdznaczwszystkoClick();
    {
        test::MessageResponder boxes;
        boxes.expect(
            QStringLiteral("Uwaga !!! Nie zaznaczono żadnego pracownika."), ui::MsgButton::No);
        frmBrowsePerson->findChild<QAction*>(QStringLiteral("Miesiczna1"))->trigger();
    }
    // Kowalski was marked for the previous attendance list, so his absence shows that the pages
    // were replaced and not left over.
    EXPECT_FALSE(test::reportText(frmWydruku->Pages()).contains(QStringLiteral("Kowalski")));
}

} // namespace
