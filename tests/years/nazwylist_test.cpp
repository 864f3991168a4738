/*
 * Drives the browser and the editor of the payroll item names, the loader of the global table
 * DodatkiPotracenia and the options dialog of the additional list. The fixture seeds twenty rows
 * of f0013Y&D, opens the browser under a modal driver and reads print names back with SQL, so a
 * test can compare what a form shows with what it stored. A script for a modal form is registered
 * before showModal, because that call returns after the script has closed the form. The loader
 * fills a global that outlives the test, and the options dialog takes and returns its state as one
 * string of single-character flags.
 */
#include "common/globvar.h"
#include "payroll/forms/listadodatkowa.h"
#include "payroll/forms/nazwylist.h"
#include "payroll/lists/skladniki.h"
#include "tests/years/years_fixture.h"

#include <gtest/gtest.h>

namespace {

using yearstest::YearsTest;

class NazwyListTest : public YearsTest {
protected:
    // The twenty items, addition i named "Dodatek i" and deduction i
    // "Potrącenie i"; `more` sets columns of single items.
    void addItems(const QMap<QString, QVariantMap>& more = {})
    {
        // The letter serves twice: it is the stored TypDanych and the start of the key looked up
        // in `more`. Kind "P" with i = 10 gives "P10", so columns passed under "P10" reach the
        // tenth deduction and no other item.
        for (const char* kind : {"D", "P"}) {
            for (int i = 1; i <= 10; ++i) {
                const QString key = QStringLiteral("%1%2").arg(QLatin1String(kind)).arg(i);
                // These defaults go in first. QVariantMap::insert replaces an existing key, so a
                // column passed in `more` wins over the default of the same name.
                QVariantMap row{{QStringLiteral("TypDanych"), QLatin1String(kind)},
                    {QStringLiteral("NumerNaLiscie"), i},
                    {QStringLiteral("EDITName"),
                        QStringLiteral("%1 %2")
                            .arg(*kind == 'D' ? QStringLiteral("Dodatek")
                                              : QStringLiteral("Potrącenie"))
                            .arg(i)}};
                for (auto it = more.value(key).cbegin(); it != more.value(key).cend(); ++it)
                    row.insert(it.key(), it.value());
                addFirmRow(QStringLiteral("f0013Y&D"), row);
            }
        }
    }

    // Script is a callable that takes the browser by reference. It runs while showModal blocks and
    // has to close the form itself; the tests here do that by clicking btnZamknij as their last
    // step.
    template <class Script> void runBrowser(Script script)
    {
        test::ModalDriver driver;
        driver.expect<TfrmBrowseNazwyListPlatniczych>(script);
        const ui::FormPtr<TfrmBrowseNazwyListPlatniczych> browser
            = ui::makeForm<TfrmBrowseNazwyListPlatniczych>();
        browser->showModal();
        // A script still pending would mean that the browser did not come up, and that the
        // expectations inside the script were not run at all.
        EXPECT_EQ(driver.pending(), 0);
    }

    // Reads the column from the table and not through a form. A NULL PrintName and an empty one
    // both arrive as an empty QString, so the two cannot be told apart here.
    QString printName(const char* kind, int number)
    {
        return yd
            ->scalar(QStringLiteral("SELECT PrintName FROM \"f0013Y&D\" WHERE TypDanych = "
                                    ":t AND NumerNaLiscie = :n"),
                {{QStringLiteral("t"), QLatin1String(kind)}, {QStringLiteral("n"), number}}, firm)
            .toString();
    }
};

TEST_F(NazwyListTest, ThePagesShowDeductionsThenAdditionsWithTheirFlags)
{
    // Addition 1 gets one flag of each state: ZUS stored as true, PDOF stored as false, and Urlop
    // not given a value at all.
    addItems({{QStringLiteral("D1"),
        {{QStringLiteral("ZUS"), true}, {QStringLiteral("PDOF"), false},
            {QStringLiteral("Staly"), true}}}});
    runBrowser([this](TfrmBrowseNazwyListPlatniczych& browser) {
        EXPECT_EQ(browser.TypDanych(), QLatin1Char('P'));
        EXPECT_EQ(browser.PageControl1->currentWidget(), browser.tbsPotracenia);
        EXPECT_EQ(column(*browser.tblNazwy, QStringLiteral("EDITName")).value(0),
            QStringLiteral("Potrącenie 1"));
        // Ten of the twenty seeded rows: the table holds just the items of the page in front, here
        // the deductions.
        EXPECT_EQ(browser.tblNazwy->recordCount(), 10);
        test::keepScreenshot(&browser, QStringLiteral("TfrmBrowseNazwyListPlatniczych_P"));

        // Changing the page is enough to switch the table to the other type. Nothing else is
        // called before the type, the current record and its flags are read, and the table stands
        // on addition 1, the item with the prepared flags.
        browser.PageControl1->setCurrentWidget(browser.tbsDodatki);
        EXPECT_EQ(browser.TypDanych(), QLatin1Char('D'));
        EXPECT_EQ(browser.tblNazwy->fieldByName(QStringLiteral("NumerNaLiscie")).asInteger(), 1);
        // True and empty flags read "TAK", false ones "NIE".
        EXPECT_EQ(browser.tblNazwy->fieldByName(QStringLiteral("ZUS")).displayText(),
            QStringLiteral("TAK"));
        EXPECT_EQ(browser.tblNazwy->fieldByName(QStringLiteral("PDOF")).displayText(),
            QStringLiteral("NIE"));
        EXPECT_EQ(browser.tblNazwy->fieldByName(QStringLiteral("Urlop")).displayText(),
            QStringLiteral("TAK"));
        EXPECT_EQ(browser.grdDodatki->columnCount(), 9);
        test::keepScreenshot(&browser, QStringLiteral("TfrmBrowseNazwyListPlatniczych_D"));
        browser.btnZamknij->click();
    });
}

TEST_F(NazwyListTest, ThePrintNameIsSplitAtItsFirstBarAndJoinedWithOne)
{
    // The name is cut once, so "A|B|C" gives "A" and "B|C" and the second part may hold further
    // bars. Without a bar the whole name is the first part.
    const struct {
        QString stored, first, second;
    } splits[] = {
        {QStringLiteral("Premia|uznaniowa"), QStringLiteral("Premia"), QStringLiteral("uznaniowa")},
        {QStringLiteral("A|B|C"), QStringLiteral("A"), QStringLiteral("B|C")},
        {QStringLiteral("Premia"), QStringLiteral("Premia"), QString()},
        {QString(), QString(), QString()},
    };
    for (const auto& c : splits) {
        SCOPED_TRACE(c.stored.toStdString());
        const auto [first, second] = TfrmEditNazwyList::SplitPrintName(c.stored);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
    // Split and join are not exact inverses: an empty name splits into two empty parts, and
    // joining those gives "|", not an empty string.
    EXPECT_EQ(TfrmEditNazwyList::JoinPrintName({}, {}), QStringLiteral("|"));

    addItems(
        {{QStringLiteral("D2"), {{QStringLiteral("PrintName"), QStringLiteral("Stara|nazwa")}}},
            {QStringLiteral("P3"), {{QStringLiteral("PrintName"), QStringLiteral("Zaliczka")}}}});
    runBrowser([](TfrmBrowseNazwyListPlatniczych& browser) {
        browser.PageControl1->setCurrentWidget(browser.tbsDodatki);
        ASSERT_TRUE(browser.tblNazwy->locate(QStringLiteral("NumerNaLiscie"), 2));
        // A second driver, living inside the browser's script, serves the editors that the clicks
        // below open while the browser is itself still modal. An editor's script has to be
        // registered before the click that opens it.
        test::ModalDriver driver;
        driver.expect<TfrmEditNazwyList>([](TfrmEditNazwyList& editor) {
            EXPECT_EQ(editor.grbParametry->title(), QStringLiteral("Parametry dodatku :"));
            EXPECT_EQ(editor.chbStaly->text(), QStringLiteral("Stały dodatek"));
            EXPECT_TRUE(editor.chbZUS->isEnabled());
            EXPECT_EQ(editor.edtPrintName1->text(), QStringLiteral("Stara"));
            EXPECT_EQ(editor.edtPrintName2->text(), QStringLiteral("nazwa"));
            // The old name is selected first so that the typed letters replace "Dodatek 2" and are
            // not added to it.
            editor.dbeEDITName->setFocus();
            editor.dbeEDITName->selectAll();
            test::typeText(editor.dbeEDITName, QStringLiteral("Premia"));
            editor.edtPrintName1->setText(QStringLiteral("Premia"));
            editor.edtPrintName2->setText(QStringLiteral("roczna"));
            test::keepScreenshot(&editor, QStringLiteral("TfrmEditNazwyList"));
            editor.btnOK->click();
        });
        browser.btnEdytuj->click();

        browser.PageControl1->setCurrentWidget(browser.tbsPotracenia);
        ASSERT_TRUE(browser.tblNazwy->locate(QStringLiteral("NumerNaLiscie"), 3));
        driver.expect<TfrmEditNazwyList>([](TfrmEditNazwyList& editor) {
            EXPECT_EQ(editor.grbParametry->title(), QStringLiteral("Parametry potrącenia :"));
            EXPECT_EQ(editor.chbStaly->text(), QStringLiteral("Stałe potrącenie"));
            // Six flags are disabled for a deduction, while chbStaly stays usable. The object name
            // in the message tells which box of the loop failed.
            for (ui::DbCheckBox* box : {editor.chbZUS, editor.chbPDOF, editor.chbNoKCH,
                     editor.chbStazowy, editor.chbUrlop, editor.chbWynChor})
                EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
            EXPECT_TRUE(editor.chbStaly->isEnabled());
            // Deduction 3 was stored as "Zaliczka" without a bar, so its second part is already
            // empty. Clearing the first leaves both parts empty, and the save writes "|".
            editor.edtPrintName1->clear();
            editor.btnOK->click();
        });
        // The menu action has to open the same editor as btnEdytuj does.
        browser.Edycja1->trigger();

        ASSERT_TRUE(browser.tblNazwy->locate(QStringLiteral("NumerNaLiscie"), 4));
        // Deduction 4 was seeded without a print name, so a value found there afterwards could
        // come only from this cancelled editor.
        driver.expect<TfrmEditNazwyList>([](TfrmEditNazwyList& editor) {
            editor.edtPrintName1->setText(QStringLiteral("porzucone"));
            editor.btnAnuluj->click();
        });
        browser.btnEdytuj->click();
        browser.btnZamknij->click();
    });
    EXPECT_EQ(printName("D", 2), QStringLiteral("Premia|roczna"));
    EXPECT_EQ(printName("P", 3), QStringLiteral("|"));
    EXPECT_EQ(printName("P", 4), QString()) << "Cancel stores nothing";
    // One press of OK saves two columns: EDITName from its own field and PrintName joined from the
    // two boxes.
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT EDITName FROM \"f0013Y&D\" WHERE TypDanych = 'D' "
                                        "AND NumerNaLiscie = 2"),
                    {}, firm)
                  .toString(),
        QStringLiteral("Premia"));
}

TEST_F(NazwyListTest, LoadingFillsEachItemByItsNumber)
{
    // Both rows carry the same two flags, so the different results for Stazowy below come from the
    // type of the item and not from the stored data.
    addItems({{QStringLiteral("D3"),
                  {{QStringLiteral("Staly"), true}, {QStringLiteral("Stazowy"), true}}},
        {QStringLiteral("P10"),
            {{QStringLiteral("Staly"), true}, {QStringLiteral("Stazowy"), true}}}});
    // A missing row (addition 2) shifts nothing; numbers outside 1..10 are
    // not loaded.
    yd->execSql(
        QStringLiteral("DELETE FROM \"f0013Y&D\" WHERE TypDanych = 'D' AND NumerNaLiscie = 2"), {},
        firm);
    addFirmRow(QStringLiteral("f0013Y&D"),
        {{QStringLiteral("TypDanych"), QStringLiteral("D")}, {QStringLiteral("NumerNaLiscie"), 11},
            {QStringLiteral("EDITName"), QStringLiteral("Poza listą")}});
    // A leftover name is put into the slot of the deleted row. Loading has to empty a slot that
    // has no row, or "stare" would live on in the global table.
    DodatkiPotracenia[2][1].Nazwa = QStringLiteral("stare");
    createCatalogue();
    LoadSkladnikiStale(*DM1->tblListyPotrDodat);
    // The first index is the item's number, the second is 1 for additions and 2 for deductions.
    // Addition 3 is the second addition left in the table, yet it must land in [3][1]; counting
    // rows would put it in [2][1].
    EXPECT_EQ(DodatkiPotracenia[1][1].Nazwa, QStringLiteral("Dodatek 1"));
    EXPECT_EQ(DodatkiPotracenia[2][1].Nazwa, QString());
    EXPECT_EQ(DodatkiPotracenia[3][1].Nazwa, QStringLiteral("Dodatek 3"));
    EXPECT_TRUE(DodatkiPotracenia[3][1].Staly);
    EXPECT_TRUE(DodatkiPotracenia[3][1].Stazowy);
    EXPECT_FALSE(DodatkiPotracenia[4][1].Staly);
    EXPECT_EQ(DodatkiPotracenia[10][2].Nazwa, QStringLiteral("Potrącenie 10"));
    EXPECT_TRUE(DodatkiPotracenia[10][2].Staly);
    EXPECT_FALSE(DodatkiPotracenia[10][2].Stazowy) << "a deduction is never the seniority item";
}

TEST_F(NazwyListTest, TheAdditionalListOptionsArePositions90To94)
{
    const QString zeros(255, QLatin1Char('0'));
    const struct {
        const char* what;
        QString before;
        std::function<void(TfrmDlgListaDodatkowaOpcje&)> change;
        QString positions; // 90..94 afterwards
    } cases[] = {
        {"all included, kept", zeros, [](TfrmDlgListaDodatkowaOpcje&) {}, QStringLiteral("00000")},
        {"ZUS unticked: leave and sickness out though ticked", zeros,
            [](TfrmDlgListaDodatkowaOpcje& d) {
                // A position holds '1' when its item is left out. Unticking ZUS sets position 90,
                // and the two disabled boxes count as left out whatever their tick says, which
                // gives "10011".
                d.chbZUS->click();
                EXPECT_FALSE(d.chbUrlopu->isEnabled());
                EXPECT_FALSE(d.chbWynChor->isEnabled());
                EXPECT_TRUE(d.chbUrlopu->isChecked());
            },
            QStringLiteral("10011")},
        {"PDOF and health unticked", zeros,
            [](TfrmDlgListaDodatkowaOpcje& d) {
                d.chbPDOF->click();
                d.chbUbZdrow->click();
            },
            QStringLiteral("01100")},
        {"all excluded, ZUS ticked again", QString(255, QLatin1Char('1')),
            [](TfrmDlgListaDodatkowaOpcje& d) {
                // ZUS has to come first: ticking it enables the box for leave, and Qt ignores a
                // click on a disabled one. Position 90 and, for leave, 94 turn to '0', while
                // sickness at 93 stays '1': "01110".
                d.chbZUS->click();
                d.chbUrlopu->click();
            },
            QStringLiteral("01110")},
        {"a short string is padded, nothing shifts", QStringLiteral("1"),
            [](TfrmDlgListaDodatkowaOpcje&) {}, QStringLiteral("11111")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ModalDriver driver;
        driver.expect<TfrmDlgListaDodatkowaOpcje>([&c](TfrmDlgListaDodatkowaOpcje& dialog) {
            c.change(dialog);
            test::keepScreenshot(&dialog, QStringLiteral("TfrmDlgListaDodatkowaOpcje"));
            dialog.btnOK->click();
        });
        const ui::FormPtr<TfrmDlgListaDodatkowaOpcje> dialog
            = ui::makeForm<TfrmDlgListaDodatkowaOpcje>();
        // Options is both input and output: it is set before showModal and read back after OK.
        dialog->Options = c.before;
        EXPECT_EQ(dialog->showModal(), ui::ModalResult::OK);
        // mid counts from zero, so position 90 is the ninety-first character.
        EXPECT_EQ(dialog->Options.mid(90, 5), c.positions);
        // The first ninety positions must come back untouched. For the input "1" the gap up to
        // position 89 is filled with '0', while the missing positions 90 to 94 read as left out
        // and come back as "11111".
        EXPECT_EQ(dialog->Options.left(90), c.before.left(90).leftJustified(90, QLatin1Char('0')));
    }
    // Cancel hands back nothing new.
    test::ModalDriver driver;
    driver.expect<TfrmDlgListaDodatkowaOpcje>([](TfrmDlgListaDodatkowaOpcje& dialog) {
        // A box is changed before the cancel, so an unchanged string shows that the change was
        // dropped.
        dialog.chbPDOF->click();
        dialog.btnAnuluj->click();
    });
    const ui::FormPtr<TfrmDlgListaDodatkowaOpcje> dialog
        = ui::makeForm<TfrmDlgListaDodatkowaOpcje>();
    dialog->Options = zeros;
    EXPECT_EQ(dialog->showModal(), ui::ModalResult::Cancel);
    EXPECT_EQ(dialog->Options, zeros);
}

} // namespace
