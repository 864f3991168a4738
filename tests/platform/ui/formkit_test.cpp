/*
 * Checks the radio group and the OK and cancel button row of the form helpers. The first test
 * drives one group through a table of stored indexes and then through clicks, each step starting
 * from the state the last one left. The second puts a line edit and the button row on a form,
 * shows it, and sends Return and Escape to the edit while counting the clicks that reach each
 * button.
 */
#include "platform/ui/formkit.h"

#include "platform/ui/form.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// The stored index of a group may be -1 or out of range: no item is shown
// checked then, although an exclusive group keeps its checked item otherwise.
TEST(FormKitRadioGroup, AnIndexOutsideTheItemsUnchecksEveryItem)
{
    // Two items make 0 and 1 the valid indexes, so the initial 2 lies just past the end and must
    // read back as -1.
    ui::RadioGroup group(QStringLiteral("Dane wysyłaj do systemu :"),
        {QStringLiteral("Testowego"), QStringLiteral("Rzeczywistego")}, 2);
    EXPECT_EQ(group.itemIndex(), -1);
    // Each index outside the items follows a valid one (1 then -1, 0 then 2, 1 then -7), so there
    // is a checked button that has to be unchecked.
    const struct {
        int set;
        int index;
    } cases[] = {{1, 1}, {-1, -1}, {0, 0}, {2, -1}, {1, 1}, {-7, -1}};
    for (const auto& c : cases) {
        group.setItemIndex(c.set);
        EXPECT_EQ(group.itemIndex(), c.index) << c.set;
        for (int i = 0; i < group.count(); ++i)
            EXPECT_EQ(group.button(i)->isChecked(), i == c.index) << c.set << " item " << i;
    }
    // Still one choice at a time after the group was emptied.
    group.button(0)->click();
    group.button(1)->click();
    EXPECT_EQ(group.itemIndex(), 1);
    EXPECT_FALSE(group.button(0)->isChecked());
    EXPECT_EQ(group.itemText(1), QStringLiteral("Rzeczywistego"));
}

TEST(FormKitButtonRow, EnterConfirmsAndEscapeCancels)
{
    ui::FormPtr<ui::Form> form = ui::makeForm<ui::Form>(nullptr);
    QLineEdit* edit = ui::lineEdit(form.get(), "edtNazwa");
    // Both start as null, so the assertions below show that okCancelRow has set them before they
    // are used.
    ui::Button* ok = nullptr;
    ui::Button* cancel = nullptr;
    auto* layout = new QVBoxLayout(form.get());
    layout->addWidget(edit);
    layout->addLayout(ui::okCancelRow(*form, ok, cancel));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->objectName(), QStringLiteral("btnOK"));
    EXPECT_EQ(cancel->objectName(), QStringLiteral("btnAnuluj"));
    EXPECT_EQ(ok->modalResult(), ui::ModalResult::Yes);
    EXPECT_EQ(cancel->modalResult(), ui::ModalResult::Cancel);

    int confirmed = 0;
    int cancelled = 0;
    QObject::connect(ok, &QPushButton::clicked, [&] { ++confirmed; });
    QObject::connect(cancel, &QPushButton::clicked, [&] { ++cancelled; });
    form->show();
    QApplication::setActiveWindow(form.get());
    // The keys go to the edit and not to a button, so a count rises only if the form passes the
    // key on to the matching button.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(confirmed, 1);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(confirmed, 1);
}

} // namespace
