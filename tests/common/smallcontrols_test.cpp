/*
 * Tests four small widgets the way a user meets them: a menu dropped by a button, an edit with its
 * own disabled look, a panel that underlines the focused control's label, and a check list. Each
 * test shows a real window and makes it active, because keyboard focus depends on that, then sends
 * clicks or moves the focus. Results are read from widget state or, for the edit's painting, by
 * counting pixels in a grabbed image.
 */
#include "common/widgets/qvchecklistbox.h"
#include "common/widgets/qveditpanel.h"
#include "common/widgets/untqwpopupmenu.h"
#include "common/widgets/vrmedit.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Pixels of a colour in a column band of an image (x from..to).
int countColour(const QImage& image, const QColor& colour, int fromX, int toX)
{
    // The band is half-open, so two bands meeting at one x don't count a column twice. The match
    // is exact: pixels blended at the edges of letters are left out.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = fromX; x < toX && x < image.width(); ++x)
            if (image.pixelColor(x, y) == colour)
                ++n;
    return n;
}

int darkPixels(const QImage& image, int fromX, int toX)
{
    // Three rows at the top and bottom are skipped to keep the frame out of the count; columns
    // aren't trimmed. Black text has grey value 0, while pure yellow comes to 215, far above the
    // limit of 110.
    int n = 0;
    for (int y = 3; y < image.height() - 3; ++y)
        for (int x = fromX; x < toX && x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 110)
                ++n;
    return n;
}

// The window is declared first because the layout is built on it. Widgets added to the layout
// become the window's children and are deleted with it, so tests create them with plain new.
struct Host {
    QWidget window;
    QVBoxLayout* layout = new QVBoxLayout(&window);
    void show()
    {
        window.resize(260, 160);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

TEST(ButtonPopupMenu, DropsAboveOrBelowTheButtonWithoutCoveringIt)
{
    Host host;
    // The space above and below the button leaves the menu room to open on either side.
    host.layout->addSpacing(200);
    auto* button = new QPushButton(QStringLiteral("e-Deklaracje"));
    host.layout->addWidget(button);
    host.layout->addSpacing(200);
    host.window.resize(300, 450);
    host.window.show();
    QApplication::setActiveWindow(&host.window);
    // Counts clicks that get through to the button's own handlers; a tied menu is expected to take
    // them all.
    int ownClicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++ownClicks; });

    TQwButtonPopupMenu menu;
    menu.addAction(QStringLiteral("Wyślij"));
    menu.addAction(QStringLiteral("Zweryfikuj"));
    menu.setButton(button);
    // Taken after the window is shown, when the layout has placed the button, and in screen
    // coordinates to match the menu's geometry.
    const QRect buttonRect(button->mapToGlobal(QPoint(0, 0)), button->size());

    for (TButtonPozycjaMenu where : {pmPonad, pmPod}) {
        SCOPED_TRACE(int(where));
        menu.setPozycjaMenu(where);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(menu.isVisible());
        EXPECT_EQ(menu.droppedBy(), button);
        const QRect dropped = menu.geometry();
        EXPECT_FALSE(dropped.intersects(buttonRect));
        // QRect's bottom is the last row inside it, so the strict comparison still allows the menu
        // to touch the button: a button starting at 200 accepts a menu ending at 199.
        if (where == pmPonad)
            EXPECT_LT(dropped.bottom(), buttonRect.top());
        else
            EXPECT_GT(dropped.top(), buttonRect.bottom());
        EXPECT_EQ(dropped.left(), buttonRect.left());
        // Closed again so that the next position starts from a hidden menu.
        menu.hide();
    }
    EXPECT_EQ(ownClicks, 0);
}

TEST(ButtonPopupMenu, TyingAnotherButtonGivesTheFirstItsClickBack)
{
    Host host;
    auto* first = new QPushButton(QStringLiteral("Pierwszy"));
    auto* second = new QToolButton;
    host.layout->addWidget(first);
    host.layout->addWidget(second);
    host.show();
    int firstClicks = 0;
    QObject::connect(first, &QPushButton::clicked, [&] { ++firstClicks; });

    TQwButtonPopupMenu menu;
    menu.addAction(QStringLiteral("Pozycja"));
    menu.setButton(first);
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
    EXPECT_EQ(firstClicks, 0);

    // The first button has to be released explicitly before the tool button is tied. Its next
    // click then reaches its own handler, taking the count from 0 to 1, and the menu stays hidden.
    menu.setButton(nullptr);
    menu.setSpeedButton(second);
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(firstClicks, 1);
    EXPECT_FALSE(menu.isVisible());
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.droppedBy(), second);
    menu.hide();
}

TEST(ButtonPopupMenu, HiddenItemsOrAFreedMenuDropNothing)
{
    Host host;
    auto* button = new QPushButton(QStringLiteral("Menu"));
    host.layout->addWidget(button);
    host.show();
    int ownClicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++ownClicks; });

    // Created on the heap so that it can be deleted while the button is still there.
    auto* menu = new TQwButtonPopupMenu;
    QAction* only = menu->addAction(QStringLiteral("Ukryta"));
    only->setVisible(false);
    // The spy shows that the menu didn't open even for a moment, which checking visibility after
    // the click would miss. The click is still taken from the button.
    QSignalSpy aboutToShow(menu, &QMenu::aboutToShow);
    menu->setButton(button);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(aboutToShow.count(), 0);
    EXPECT_EQ(ownClicks, 0);

    // The button outlives its menu and must not call into it.
    delete menu;
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(ownClicks, 1);
}

TEST(VrmEdit, DisabledShowsItsOwnBackgroundAndFontRightAligned)
{
    Host host;
    auto* edit = new TVrmEdit;
    auto* other = new QLineEdit;
    host.layout->addWidget(edit);
    host.layout->addWidget(other);
    host.show();
    edit->setText(QStringLiteral("1234"));
    const QColor yellow(255, 255, 0);
    edit->setDisabledBg(yellow);
    QFont disabledFont = edit->font();
    edit->setDisabledFont({disabledFont, QColor(0, 0, 0)});
    edit->setEnabled(false);
    const QImage image = edit->grab().toImage();
    test::keepScreenshot(edit, QStringLiteral("vrmedit_disabled"));
    // Four digits are narrow enough to fit in one half of the edit, so dark pixels in just one
    // half tell which side the text is on.
    const int half = image.width() / 2;
    // A third of the area is a loose bound that leaves room for the frame and the digits.
    EXPECT_GT(countColour(image, yellow, 0, image.width()), image.width() * image.height() / 3);
    EXPECT_EQ(darkPixels(image, 0, half), 0);
    EXPECT_GT(darkPixels(image, half, image.width()), 0);

    // No alignment was set until now, so the right-hand position above is the widget's default.
    // Setting one must override it and mirror the counts.
    edit->setAlignment(Qt::AlignLeft);
    const QImage left = edit->grab().toImage();
    EXPECT_GT(darkPixels(left, 0, half), 0);
    EXPECT_EQ(darkPixels(left, half, left.width()), 0);

    // Enabled and focused it is a plain edit: no yellow.
    edit->setEnabled(true);
    // A disabled widget can't take focus, so enabling comes first.
    edit->setFocus();
    ASSERT_TRUE(edit->hasFocus());
    const QImage focused = edit->grab().toImage();
    test::keepScreenshot(edit, QStringLiteral("vrmedit_focused"));
    EXPECT_EQ(countColour(focused, yellow, 0, focused.width()), 0);
}

TEST(EditPanel, UnderlinesTheLabelOfTheFocusedControlOnly)
{
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* panel = new TQvEditPanel;
    outer->addWidget(panel);
    auto* layout = new QVBoxLayout(panel);
    // One label and edit sit a level deeper than the others, so the panel must follow focus into
    // nested widgets, not just its direct children.
    auto* inner = new QWidget;
    auto* innerLayout = new QVBoxLayout(inner);
    auto* lblNazwisko = new QLabel(QStringLiteral("Nazwisko:"));
    auto* edtNazwisko = new QLineEdit;
    lblNazwisko->setBuddy(edtNazwisko);
    innerLayout->addWidget(lblNazwisko);
    innerLayout->addWidget(edtNazwisko);
    layout->addWidget(inner);
    auto* lblImie = new QLabel(QStringLiteral("Imię:"));
    auto* edtImie = new QLineEdit;
    lblImie->setBuddy(edtImie);
    // Has no label with it as buddy: focusing it must clear the last underline and leave no active
    // label.
    auto* unlabelled = new QLineEdit;
    layout->addWidget(lblImie);
    layout->addWidget(edtImie);
    layout->addWidget(unlabelled);
    window.show();
    QApplication::setActiveWindow(&window);

    EXPECT_TRUE(panel->ActiveFont().underline());
    edtNazwisko->setFocus();
    EXPECT_TRUE(lblNazwisko->font().underline());
    EXPECT_FALSE(lblImie->font().underline());
    edtImie->setFocus();
    EXPECT_FALSE(lblNazwisko->font().underline());
    EXPECT_TRUE(lblImie->font().underline());
    unlabelled->setFocus();
    EXPECT_FALSE(lblImie->font().underline());
    EXPECT_EQ(panel->activeLabel(), nullptr);
}

TEST(CheckListBox, SelectsTheFirstItemWhileFocusedAndTogglesOnDoubleClick)
{
    Host host;
    auto* list = new TQvCheckListBox;
    auto* other = new QLineEdit;
    host.layout->addWidget(list);
    host.layout->addWidget(other);
    list->addCheckItem(QStringLiteral("Pierwszy"));
    list->addCheckItem(QStringLiteral("Drugi"), true);
    host.show();
    int stateChanges = 0;
    bool enabledWhenTold = true;
    // Installed before any focus change or double click, so the single call expected at the end
    // also proves that those don't trigger it.
    list->OnStateChange = [&](TQvCheckListBox& l) {
        ++stateChanges;
        enabledWhenTold = l.isEnabled();
    };

    list->setFocus();
    EXPECT_EQ(list->currentRow(), 0);
    other->setFocus();
    EXPECT_TRUE(list->selectedItems().isEmpty());

    // Item rectangles are in viewport coordinates, which is why the clicks go to the viewport and
    // not to the list.
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    EXPECT_FALSE(list->isChecked(1));
    // The item is unchecked by now, so a right double click that toggled would show up as checked.
    QTest::mouseDClick(list->viewport(), Qt::RightButton, {}, second);
    EXPECT_FALSE(list->isChecked(1));
    // Below the last item: nothing changes.
    const QPoint empty(5, list->visualItemRect(list->item(1)).bottom() + 20);
    // Guards the test itself: if the point hit an item, the checks below would prove nothing.
    ASSERT_EQ(list->itemAt(empty), nullptr);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, empty);
    EXPECT_FALSE(list->isChecked(0));
    EXPECT_FALSE(list->isChecked(1));

    list->setEnabled(false);
    EXPECT_EQ(stateChanges, 1);
    // The flag starts as true, so false means that the handler ran after the list was already
    // disabled.
    EXPECT_FALSE(enabledWhenTold);
}

} // namespace
