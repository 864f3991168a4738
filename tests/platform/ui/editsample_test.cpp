/*
 * Runs TfrmEditSample the way a caller does, with a script playing the user. Each test queues its
 * script with the modal driver and any expected message boxes, creates the form over in-memory
 * datasets, and calls ShowAdd or ShowEdit, which blocks while the script runs. Afterwards the
 * modal result and the rows are checked. The three tests cover saving a new row, refusing and then
 * confirming a cancel, and a missing surname.
 */
#include "platform/db/field.h"
#include "tests/platform/ui/editsample.h"
#include "tests/platform/ui/persons.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The caller's protocol of an editor: create, ShowAdd or ShowEdit, read the
// result, free; the user is a script driving the modal form.
class EditSample : public ::testing::Test {
protected:
    // Record numbers start at 1. This moves the dataset's current row, so it is called after the
    // form has finished with it.
    QString name(int recNo)
    {
        persons->setRecNo(recNo);
        return persons->fieldByName(QStringLiteral("Nazwisko")).asString();
    }

    // The datasets belong to the fixture while the forms are locals of the test bodies, so a form
    // is gone before the data it points to.
    std::unique_ptr<db::MemoryDataset> persons = uitest::makePersons();
    std::unique_ptr<db::MemoryDataset> departments = uitest::makeDepartments();
    test::ModalDriver driver;
    test::MessageResponder boxes;
};

TEST_F(EditSample, FilledAndConfirmedEditorPostsItsRow)
{
    // The script has to be queued before ShowAdd, which does not return until the form ends.
    driver.expect<TfrmEditSample>([](TfrmEditSample& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Kartoteki - [ Pracownik ]"));
        EXPECT_TRUE(f.edtNazwisko->hasFocus());
        // typeText is used for this name because QTest::keyClicks passes characters as Latin-1,
        // which has no ś.
        test::typeText(f.edtNazwisko, QStringLiteral("wiśniewski"));
        QTest::keyClick(f.edtNazwisko, Qt::Key_Return);
        EXPECT_TRUE(f.edtImie->hasFocus()) << "Enter moves to the next field";
        QTest::keyClicks(f.edtImie, QStringLiteral("Piotr"));
        QTest::keyClick(f.edtImie, Qt::Key_Return);
        QTest::keyClicks(f.edtKodPocztowy, QStringLiteral("00950"));
        QTest::keyClick(f.edtKodPocztowy, Qt::Key_Return);
        // The keys go to the inner editor, day first: 01021990 is read as 1 February 1990.
        QTest::keyClicks(f.edtDataUrodzenia->editor(), QStringLiteral("01021990"));
        f.cbxDzial->setCurrentIndex(1);
        // Setting the index from code does not raise activated, which a combo box keeps for a
        // user's choice, so the script raises it to make the choice count.
        emit f.cbxDzial->activated(1);
        f.edtStawkaGodz->setFocus();
        // The decimal sign is a comma, so the stored number is 25.5.
        QTest::keyClicks(f.edtStawkaGodz, QStringLiteral("25,50"));
        f.rgPlec->button(1)->click();
        f.chkEtat->click();
        // click() does not move the focus, so the rate edit still has it here. The handler's
        // updateData call covers such text that the user has not left yet.
        f.btnOK->click();
    });
    const int before = persons->recordCount();
    ui::FormPtr<TfrmEditSample> frmEditSample
        = ui::makeForm<TfrmEditSample>(persons.get(), departments.get());
    EXPECT_EQ(frmEditSample->ShowAdd(), ui::ModalResult::Yes);

    EXPECT_EQ(persons->state(), db::DatasetState::Browse);
    EXPECT_EQ(persons->recordCount(), before + 1);
    // The appended row is read back as the last one.
    persons->last();
    auto value = [&](const char* field) {
        return persons->fieldByName(QString::fromLatin1(field)).value();
    };
    EXPECT_EQ(value("Nazwisko").toString(), QStringLiteral("WIŚNIEWSKI"));
    EXPECT_EQ(value("ImiePierwsze").toString(), QStringLiteral("Piotr"));
    EXPECT_EQ(value("KodPocztowy").toString(), QStringLiteral("00-950"));
    EXPECT_EQ(value("DataUrodzenia").toDate(), QDate(1990, 2, 1));
    // List index 1 is the second department, whose Id is 2; the field holds the Id and not the
    // index.
    EXPECT_EQ(value("Dzial").toInt(), 2);
    EXPECT_DOUBLE_EQ(value("StawkaGodz").toDouble(), 25.5);
    EXPECT_EQ(value("Plec").toString(), QStringLiteral("K"));
    EXPECT_TRUE(value("Etat").toBool());
}

TEST_F(EditSample, CancellingLeavesTheTableUnchanged)
{
    persons->setRecNo(2);
    driver.expect<TfrmEditSample>([](TfrmEditSample& f) {
        EXPECT_EQ(f.edtNazwisko->text(), QStringLiteral("NOWAK"));
        EXPECT_EQ(f.cbxDzial->currentText(), QStringLiteral("Produkcja"));
        f.edtNazwisko->selectAll();
        QTest::keyClicks(f.edtNazwisko, QStringLiteral("Kowalczyk"));
        f.btnAnuluj->click();
        // The first click is answered No, so no result is set and the row stays modified. That is
        // why the second click asks the same question again.
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None) << "answered No: the form stays";
        f.btnAnuluj->click();
    });
    // Answers are used in the order they are queued: No for the first click, Yes for the second.
    boxes.expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::No)
        .expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::Yes);
    ui::FormPtr<TfrmEditSample> frmEditSample
        = ui::makeForm<TfrmEditSample>(persons.get(), departments.get());
    EXPECT_EQ(frmEditSample->ShowEdit(), ui::ModalResult::Cancel);
    EXPECT_EQ(persons->state(), db::DatasetState::Browse);
    // The count and all three surnames are compared, so a lost row or a change to a neighbouring
    // one would be noticed as well.
    EXPECT_EQ(persons->recordCount(), 3);
    EXPECT_EQ(name(1), QStringLiteral("KOWALSKI"));
    EXPECT_EQ(name(2), QStringLiteral("NOWAK"));
    EXPECT_EQ(name(3), QStringLiteral("ŻÓŁKIEWSKA"));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(0).defaultButton(), ui::MsgButton::No);
}

TEST_F(EditSample, EmptySurnameKeepsTheEditorOpenWithAMessage)
{
    driver.expect<TfrmEditSample>([](TfrmEditSample& f) {
        // A fresh row has no surname, so this click brings the message and nothing is posted.
        f.btnOK->click();
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
        EXPECT_TRUE(f.isVisible());
        QTest::keyClicks(f.edtNazwisko, QStringLiteral("Lis"));
        QTest::keyClick(f.edtNazwisko, Qt::Key_Return);
        EXPECT_TRUE(f.edtImie->hasFocus());
        f.btnOK->setFocus();
        // Enter moves the focus in the fields, but on a focused button it presses it. This second
        // attempt finds "LIS" and saves.
        QTest::keyClick(f.btnOK, Qt::Key_Return);
    });
    boxes.expect(QStringLiteral("Proszę uzupełnić nazwisko pracownika"));
    ui::FormPtr<TfrmEditSample> frmEditSample
        = ui::makeForm<TfrmEditSample>(persons.get(), departments.get());
    EXPECT_EQ(frmEditSample->ShowAdd(), ui::ModalResult::Yes);
    // Three rows at the start and one new one; the refused attempt added none. The posted row
    // stays current, so its surname is read without moving.
    EXPECT_EQ(persons->recordCount(), 4);
    EXPECT_EQ(persons->fieldByName(QStringLiteral("Nazwisko")).asString(), QStringLiteral("LIS"));
}

} // namespace
