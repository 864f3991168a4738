/*
 * Prints employee cards and statements through the real menu actions and checks the preview, the
 * PDF text and the messages. The fixture fills a firm with employees and payroll for early 2004
 * and opens the employee register; a test then marks rows, triggers an action and reads the result
 * from the shared preview in frmWydruku. Marks decide who is printed and in which order, while the
 * register's current row must survive the print. Other tests cover the copied menu items, printing
 * with nothing marked, contract bills and a card that fails halfway.
 */
#include "common/command.h"
#include "common/forms/wydruku.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "hr/card/browseperson.h"
#include "mainwindow/mainzus.h"
#include "platform/ui/dbgrid.h"
#include "tests/mainwindow/pdfprint.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/reporttext.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QAction>
#include <gtest/gtest.h>

namespace {

// Three employees with payroll rows of 2004, marked in the register in the
// order Zieliński, Kowalski, Nowak, their cards printed from the real menus.
class CardsPrintTest : public mwtest::ShellTest {
protected:
    // Rows go in behind tables the program may already hold open, so tblEtaty is refreshed before
    // the register opens and the register's dataset after it. IDs follow the names: 1 Kowalski, 2
    // Nowak, 3 Zieliński.
    void SetUp() override
    {
        startUp(2004, 3, 1);
        form->show();
        const QString folder = inst.firmFolder(firmId);
        const char* names[][2] = {{"Kowalski", "Jan"}, {"Nowak", "Anna"}, {"Zieliński", "Adam"}};
        for (int i = 0; i < 3; ++i) {
            addRow(folder, QStringLiteral("f0003Y&D"),
                {{QStringLiteral("ID"), i + 1},
                    {QStringLiteral("Nazwisko"), QString::fromUtf8(names[i][0])},
                    {QStringLiteral("ImiePierwsze"), QString::fromUtf8(names[i][1])},
                    {QStringLiteral("Dzial"), 1},
                    {QStringLiteral("NIP"), QStringLiteral("NIP-%1").arg(i + 1)}});
            // Amounts grow with the ID so that cards can be told apart: Zieliński earns 3000 in
            // each of three months, which is the 9000,00 looked for on his wage card. February
            // alone has a leave benefit, 300, for the card of other income.
            for (int month : {1, 2, 3})
                addRow(folder, QStringLiteral("f0001Y&D"),
                    {{QStringLiteral("Pracownik"), i + 1}, {QStringLiteral("Rok"), 2004},
                        {QStringLiteral("Miesiac"), month}, {QStringLiteral("Dzial"), 1},
                        {QStringLiteral("ImieNazwisko"),
                            QString::fromUtf8(names[i][0]) + QLatin1Char(' ')
                                + QString::fromUtf8(names[i][1])},
                        {QStringLiteral("PlacaZasadnicza"), 1000 * (i + 1)},
                        {QStringLiteral("Przychod"), 1000 * (i + 1)},
                        {QStringLiteral("Dochod"), 900 * (i + 1)},
                        {QStringLiteral("SwiadczenieUrlop"), month == 2 ? 300 : 0}});
        }
        // One payroll list for each month that has wage rows, dated the 28th.
        for (int month : {1, 2, 3})
            addRow(folder, QStringLiteral("f0012Y&D"),
                {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Miesiac"), month},
                    {QStringLiteral("DataWystawienia"), QDate(2004, month, 28)},
                    {QStringLiteral("Podstawowa"), 1}});
        DM1->tblEtaty->refresh();
        form->Pracownik->trigger();
        ASSERT_NE(frmBrowsePerson, nullptr);
        persons = frmBrowsePerson->DBPersonGrid->dataset();
        persons->refresh();
    }

    // Marks add up in call order, and that order is the print order. Locating moves the register's
    // cursor, so a test that cares about the current row calls standOn() afterwards.
    void mark(std::initializer_list<int> ids)
    {
        for (int id : ids) {
            ASSERT_TRUE(persons->locate(QStringLiteral("ID"), id));
            frmBrowsePerson->DBPersonGrid->setCurrentRowMarked(true);
        }
    }

    // Places the register on employee `id`.
    void standOn(int id) { ASSERT_TRUE(persons->locate(QStringLiteral("ID"), id)); }
    int currentId() const { return int(persons->fieldByName(QStringLiteral("ID")).asInteger()); }

    // Belongs to the register's grid and is set in SetUp; it is of no use once the register has
    // been closed.
    db::Dataset* persons = nullptr;
};

// One menu action and what its print must show. A page count of 0 asks merely for some pages, and
// the texts are looked for in the PDF after flattening, so they are written without line breaks.
struct Card {
    const char* item;
    int pages;
    QStringList texts;
};

// The marking order 3, 1, 2 differs from both the ID order and the alphabet, so a card sorted
// either way fails. Standing on 2, the employee marked last, then shows whether printing moved the
// register.
TEST_F(CardsPrintTest, EveryCardPrintsForTheMarkedEmployeesInMarkingOrder)
{
    mark({3, 1, 2});
    standOn(2);
    const QList<Card> cards = {
        {"KartotekaPracownika1", 3,
            {QStringLiteral("KARTA WYNAGRODZEŃ"), QStringLiteral("ogółem"), QStringLiteral("XII"),
                QStringLiteral("9000,00"), QStringLiteral("4 (1 + 2 + 3)")}},
        {"Zbiorcza1", 3,
            {QStringLiteral("KARTA PODATKOWA"), QStringLiteral("Wynagrodzenia :"),
                QStringLiteral("Dochód jako różnica"), QStringLiteral("NIP: NIP-3")}},
        {"ListaPodstawowa1", 3, {QStringLiteral("KARTA PODATKOWA"), QStringLiteral("9 (1-(2+3))")}},
        {"Zbiorcza3", 3,
            {QStringLiteral("KARTA PODATKOWA UMOWY ZLECENIA I O DZIEŁO"),
                QStringLiteral("11 (2-(3+4))"), QStringLiteral("ogółem")}},
        {"InnePrzychody1", 3,
            {QStringLiteral("Inne przychody :"), QStringLiteral("Świadczenie urlopowe"),
                QStringLiteral("Ogółem")}},
        {"KartotekaZasikowa1", 3,
            {QStringLiteral("KARTA ZASIŁKOWA"), QStringLiteral("Rodzaj i procent zasiłku")}},
        {"budetowa1", 3, {QStringLiteral("KARTA WYPŁAT ZASIŁKÓW RODZINNYCH I PIELĘGNACYJNYCH")}},
        {"Miesiczna2", 3,
            {QStringLiteral("EWIDENCJA MIESIĘCZNA CZASU PRACY"), QStringLiteral("MARZEC"),
                QStringLiteral("dni pracy / dni pełne")}},
        {"Roczna1", 3, {QStringLiteral("EWIDENCJA ROCZNA CZASU PRACY"), QStringLiteral("Razem")}},
        // One report holds the three leave cards.
        {"Kartotekaurlopowa1", 0,
            {QStringLiteral("KARTA URLOPOWA"), QStringLiteral("Wyk. narastaj.")}},
        {"Zestawienie_skadekZUS", 3,
            {QStringLiteral("ZESTAWIENIE SKŁADEK ZUS"), QStringLiteral("2004 ROK")}},
        {"ZestawieniepobranychskadekZUS1", 3,
            {QStringLiteral("Składka pracodawcy"), QStringLiteral("podstawowa")}},
        {"Danepracownikawsystemie1", 3,
            {QStringLiteral("Informacja o danych przechowywanych w systemie"),
                QStringLiteral("NIP : NIP-3"), QStringLiteral("8. Czy pracownik wniósł sprzeciw")}},
    };
    test::TempDir dir;
    for (const Card& c : cards) {
        SCOPED_TRACE(c.item);
        // Actions are found by object name, so renaming one in the form breaks this table.
        QAction* action = frmBrowsePerson->findChild<QAction*>(QLatin1String(c.item));
        ASSERT_NE(action, nullptr);
        action->trigger();
        // The same preview window serves the whole loop. It is emptied for each print, so the page
        // count belongs to the current card alone.
        ASSERT_NE(frmWydruku, nullptr);
        if (c.pages > 0)
            ASSERT_EQ(frmWydruku->PageCount(), c.pages);
        else
            ASSERT_GT(frmWydruku->PageCount(), 0);
        // The register stays on its row.
        EXPECT_EQ(currentId(), 2);
        const QString prepared = test::reportText(frmWydruku->Pages());
        const qsizetype first = prepared.indexOf(QStringLiteral("Zieliński"));
        const qsizetype second = prepared.indexOf(QStringLiteral("Kowalski"));
        const qsizetype third = prepared.indexOf(QStringLiteral("Nowak"));
        // indexOf gives -1 for a missing name. Asking for first >= 0 and then rising positions
        // therefore also proves that all three names are there.
        EXPECT_TRUE(first >= 0 && first < second && second < third) << prepared.toStdString();
        const QString file = dir.file(QLatin1String(c.item) + QStringLiteral(".pdf"));
        mwtest::printPreviewToPdf(file);
        const QString printed = mwtest::pdfText(file);
        // The extracted text holds one form feed for each page, which ties the PDF's page count to
        // the preview's.
        EXPECT_EQ(printed.count(QLatin1Char('\f')), frmWydruku->PageCount());
        const QString text = mwtest::flat(printed);
        for (const QString& expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                                 << text.toStdString();
    }
}

// Menus elsewhere offer copies of the register's card actions, named after the original with
// "Kopia" added. Triggering a copy must print the same card for the same marks, here one page for
// Kowalski.
TEST_F(CardsPrintTest, TheMainMenuAndTheToolButtonOfferTheRegistersCards)
{
    mark({1});
    // The tool button pops up "&Pracownik" filled from the register.
    ASSERT_TRUE(form->Zest_Prac->isEnabled());
    form->Zest_Prac->trigger();
    QAction* collective = form->Pracownik1->findChild<QAction*>(QStringLiteral("Zbiorcza1Kopia"));
    ASSERT_NE(collective, nullptr);
    // The hidden month-grid card is not offered.
    EXPECT_EQ(
        form->Pracownik1->findChild<QAction*>(QStringLiteral("ListaPodstawowa1Kopia")), nullptr);
    collective->trigger();
    // The tool button left the menu popped up, so it is closed before the preview is examined.
    form->Pracownik1->hide();
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_EQ(frmWydruku->PageCount(), 1);
    EXPECT_TRUE(test::reportText(frmWydruku->Pages()).contains(QStringLiteral("Wynagrodzenia :")));
    // "&Pracownik" under "&Zestawienia".
    form->Pracownik1Popup();
    // Looked up after the menu has been filled again, so that the action belongs to the current
    // filling.
    QAction* copy
        = form->Pracownik1->findChild<QAction*>(QStringLiteral("KartotekaPracownika1Kopia"));
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    EXPECT_EQ(frmWydruku->PageCount(), 1);
    const QString text = test::reportText(frmWydruku->Pages());
    EXPECT_TRUE(text.contains(QStringLiteral("KARTA WYNAGRODZEŃ")));
    EXPECT_TRUE(text.contains(QStringLiteral("Kowalski")));
}

TEST_F(CardsPrintTest, TheMonthsZusStatementPrintsFromTheFirmMenu)
{
    // Runs the menu's own handler first, as opening the menu would, before the item's text and
    // state are read.
    form->Firma2Click();
    QAction* item = form->findChild<QAction*>(QStringLiteral("ZestawiwnieskadekZUSzLP1"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Zestawienie składek ZUS z L.P."));
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    ASSERT_EQ(frmWydruku->PageCount(), 1);
    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("zus.pdf"));
    mwtest::printPreviewToPdf(file);
    const QString text = mwtest::flat(mwtest::pdfText(file));
    // Nobody is marked here: the statement covers the month's payroll, and "za marzec 2004 r."
    // comes from the working month set in SetUp.
    for (const char* part : {"ZESTAWIENIE SKŁADEK ZUS Z LIST PŁATNICZYCH", "za marzec 2004 r.",
             "Zieliński Adam", "Z przeniesienia", "Razem"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

// With no register there are no marks to read, so the command has to answer with the request for a
// mark and not rely on frmBrowsePerson.
TEST_F(CardsPrintTest, TheYearlyRecordAsksForAMarkWithTheRegisterClosed)
{
    form->ClosePerson();
    ASSERT_EQ(frmBrowsePerson, nullptr);
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana "
                                "roczna Ewidencja Czasu Pracy"));
    ASSERT_TRUE(Commands().trigger(Command::YearlyWorkingTime));
}

// Goes through the card actions with no employee marked. The wording is shared apart from the
// document's name, and several cards use the same name, such as "Karta Podatkowa" for four of
// them.
TEST_F(CardsPrintTest, NothingMarkedAsksForAMark)
{
    const struct {
        const char* item;
        const char* name;
    } items[] = {{"KartotekaPracownika1", "Karta Wynagrodzeń"}, {"Zbiorcza1", "Karta Podatkowa"},
        {"Zbiorcza3", "Karta Podatkowa"}, {"InnePrzychody1", "Karta Podatkowa"},
        {"ListaPodstawowa1", "Karta Podatkowa"}, {"KartotekaZasikowa1", "Karta Zasiłkowa"},
        {"budetowa1", "Karta Zasiłkowa"}, {"Miesiczna2", "miesięczna Ewidencja Czasu Pracy"},
        {"Roczna1", "roczna Ewidencja Czasu Pracy"}, {"Kartotekaurlopowa1", "Karta Urlopowa"},
        {"Zestawienie_skadekZUS", "Zestawienie Składek ZUS"}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.item);
        // Made anew for each action, so a message is matched to the action that caused it.
        test::MessageResponder boxes;
        boxes.expect(
            QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana ")
            + QString::fromUtf8(item.name) + QStringLiteral("\r\rZaznaczyć pracownika"));
        frmBrowsePerson->findChild<QAction*>(QLatin1String(item.item))->trigger();
    }
    // The collected-contributions statement sets its data context first.
    BrowseKind = bkPerson;
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowane "
                                "Zestawienie\r\rZaznaczyć pracownika"));
    frmBrowsePerson->findChild<QAction*>(QStringLiteral("ZestawieniepobranychskadekZUS1"))
        ->trigger();
    EXPECT_EQ(BrowseKind, bkRepZesPers_ZUS);
    test::MessageResponder stored;
    // This message differs from the one before by a full stop and by "\r\n\r\n" in place of
    // "\r\r", so the two texts cannot be shared.
    stored.expect(QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowane "
                                 "Zestawienie.\r\n\r\nZaznaczyć pracownika"));
    frmBrowsePerson->findChild<QAction*>(QStringLiteral("Danepracownikawsystemie1"))->trigger();
}

// Two February bills of one contract for employee 2 must be added up in row II: 1200 + 300.50 = 1
// 500,50 revenue, half of it, 750,25, as income, and 19 + 19 = 38,00 tax.
TEST_F(CardsPrintTest, TheContractTaxCardPrintsTheBillsOfTheMarkedContractor)
{
    const QString folder = inst.firmFolder(firmId);
    addRow(folder, QStringLiteral("FZlec"),
        {{QStringLiteral("Id"), 1}, {QStringLiteral("Pracownik"), 2},
            {QStringLiteral("TypUmowy"), 1}});
    for (const auto& [day, amount] : {std::pair{5, 1200.0}, std::pair{20, 300.5}})
        addRow(folder, QStringLiteral("FRach_YD"),
            {{QStringLiteral("IdUmowy"), 1}, {QStringLiteral("Pracownik"), 2},
                {QStringLiteral("DataRachunku"), QDate(2004, 2, day)},
                {QStringLiteral("Przychod"), amount}, {QStringLiteral("Dochod"), amount / 2},
                {QStringLiteral("Podatek"), 19}});
    mark({2});
    // "&Pracownik" under "&Zestawienia" › "&Karta Podatkowa".
    form->Pracownik1Popup();
    QAction* item = form->Pracownik1->findChild<QAction*>(QStringLiteral("Zbiorcza3Kopia"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    ASSERT_EQ(frmWydruku->PageCount(), 1);
    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("zlecenia.pdf"));
    mwtest::printPreviewToPdf(file);
    const QString text = mwtest::flat(mwtest::pdfText(file));
    for (const char* part : {"KARTA PODATKOWA UMOWY ZLECENIA I O DZIEŁO", "Nowak", "ROK 2004",
             "II Podstaw. 1 500,50 zł", "750,25", "38,00", "1 500,50 0,00 0,00 750,25 0,00 38,00",
             "ogółem"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part << "\n" << text.toStdString();
}

// Drives the print loop with made-up steps instead of a real card. The first step notes the
// employee, moves the register away and fails on its second call; the other counts the reports
// added. The register must be back on row 3 whether the run ends normally or by an exception.
TEST_F(CardsPrintTest, AFailedPreparationEndsThePrintWithTheRegisterOnItsRow)
{
    mark({1, 2, 3});
    standOn(3);
    int prepared = 0;
    int added = 0;
    QList<int> people;
    const reportprint::CardSteps failing{[&] {
                                             people << Key_Person;
                                             // Moves the register as a card reading the
                                             // register's table might.
                                             persons->first();
                                             if (++prepared == 2)
                                                 throw std::runtime_error("broken card");
                                         },
        [&] { ++added; }};
    // The returned function refers to steps without copying them, so it must be used while the
    // steps it was given still exist, as both calls below do.
    const auto printWith = [&](const reportprint::CardSteps& steps) {
        return [&steps](const QList<int>& ids) {
            reportprint::PrintForEmployees(*frmWydruku, ids, steps);
            return reportprint::CardRun{};
        };
    };
    EXPECT_THROW(form->PrintForMarked(QStringLiteral("-"), printWith(failing)), std::runtime_error);
    // Employee 1 is prepared and added, employee 2 is prepared and throws, and employee 3 is never
    // reached; hence two people but one report.
    EXPECT_EQ(people, (QList<int>{1, 2}));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(currentId(), 3);
    // The leave-card way: one report after the last employee.
    added = 0;
    // Three calls raise the counter from -10 to -7, so it never reaches 2 and this run does not
    // fail.
    prepared = -10;
    people.clear();
    // The copied steps still capture the same local variables by reference, which is why the
    // counters and the list are reset above.
    reportprint::CardSteps once = failing;
    once.addOnce = true;
    form->PrintForMarked(QStringLiteral("-"), printWith(once));
    EXPECT_EQ(people, (QList<int>{1, 2, 3}));
    EXPECT_EQ(added, 1);
    EXPECT_EQ(currentId(), 3);
}

} // namespace
