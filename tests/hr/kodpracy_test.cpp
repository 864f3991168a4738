/*
 * Checks the table of work codes and the dialog that picks one of them for an employee. The first
 * test reads WorkCodeRows() with no window at all. The second opens an employee's card, presses
 * btnKodPracy and works the dialog inside a ModalDriver callback, which has to be registered
 * before the click that opens it. The outcome is read from the card's KodPracy field, and both
 * cards are then left with Cancel.
 */
#include "tests/hr/cardfixture.h"

#include "hr/dictionaries/dlgkodpracy.h"
#include "tests/support/screenshot.h"

namespace {

using cardtest::CardTest;
using ui::ModalResult;

TEST(KodPracy, SixtySixRowsInTwoGroups)
{
    const QList<WorkCodeRow>& rows = WorkCodeRows();
    // Two group rows, 40 codes of the first group and 24 of the second make 66.
    ASSERT_EQ(rows.size(), 66);
    QList<int> first, second;
    for (const WorkCodeRow& row : rows) {
        // The group rows have neither 1 nor 2 as parent, so they land in neither list.
        if (row.parent == 1)
            first << row.id;
        if (row.parent == 2)
            second << row.id;
        EXPECT_TRUE(row.opis.startsWith(QString::number(row.id) + QStringLiteral(" - ")))
            << row.opis.toStdString();
    }
    EXPECT_EQ(first.size(), 40);
    EXPECT_EQ(first.front(), 101);
    EXPECT_EQ(first.back(), 140);
    EXPECT_EQ(second.size(), 24);
    EXPECT_EQ(second.front(), 201);
    EXPECT_EQ(second.back(), 224);
    EXPECT_EQ(rows[0].opis, QString::fromUtf8("1 - prace w szczególnych warunkach"));
    EXPECT_EQ(rows[1].opis,
        QString::fromUtf8("101 - prace bezpośrednio przy przeróbce mechanicznej węgla oraz rud "
                          "metali lub ich wzbogacaniu"));
    EXPECT_EQ(rows[2].opis, QString::fromUtf8("102 - załącznik nr 1, poz. 2"));
    // The order is flat, with a group followed by its codes: row 0 is group 1, rows 1 to 40 its
    // codes, row 41 is group 2, and row 41 + 5 = 46 is code 205.
    EXPECT_EQ(rows[41].opis, QString::fromUtf8("2 - prace o szczególnym charakterze"));
    EXPECT_EQ(rows[46].opis, QString::fromUtf8("205 - załącznik nr 2, poz. 5"));
}

class KodPracyTest : public CardTest { };

TEST_F(KodPracyTest, TheCardsButtonStoresTheCodeChosenAndAGroupIsNoCode)
{
    const qint64 withCode = addEmployee(
        {.nazwisko = QStringLiteral("KOWAL"), .more = {{QStringLiteral("KodPracy"), 205}}});
    const qint64 without = addEmployee({.nazwisko = QStringLiteral("NOWAK")});
    open();
    selectInRegister(withCode);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        test::ModalDriver driver;
        driver.expect<TfrmDlgKodPracy>([](TfrmDlgKodPracy& d) {
            EXPECT_EQ(d.CurrentId(), 205) << "the row of the code passed in";
            EXPECT_EQ(d.tvKodPracy->currentItem()->parent()->text(0),
                QString::fromUtf8("2 - prace o szczególnym charakterze"));
            test::keepScreenshot(&d, QStringLiteral("TfrmDlgKodPracy"));
            // The group row: "&Zatwierdź" asks for a code and stays.
            d.tvKodPracy->setCurrentItem(d.tvKodPracy->topLevelItem(0));
            test::MessageResponder messages;
            messages.expect(QStringLiteral("Proszę wybrać kod pracy, a nie grupę kodów."));
            d.bbnOK->click();
            EXPECT_EQ(messages.pending(), 0);
            EXPECT_EQ(d.modalResult(), ModalResult::None);
            // The refused choice leaves the code passed in untouched.
            EXPECT_EQ(d.KodPracy, 205);
            // Children count from 0 and the codes from 101, so child 2 is code 103.
            d.tvKodPracy->setCurrentItem(d.tvKodPracy->topLevelItem(0)->child(2));
            d.bbnOK->click();
        });
        f.btnKodPracy->click();
        EXPECT_EQ(field(f, QStringLiteral("KodPracy")).asInteger(), 103);
        return ModalResult::Cancel;
    });

    selectInRegister(without);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        test::ModalDriver driver;
        driver.expect<TfrmDlgKodPracy>([](TfrmDlgKodPracy& d) {
            // With no code stored, no row is preselected, and cancelling leaves the field reading
            // 0.
            EXPECT_EQ(d.tvKodPracy->currentItem(), nullptr);
            d.bbnAnuluj->click();
        });
        f.btnKodPracy->click();
        EXPECT_EQ(field(f, QStringLiteral("KodPracy")).asInteger(), 0);
        return ModalResult::Cancel;
    });
}

} // namespace
