/*
 * Checks the helper that creates a menu action with a name, a text and, if wanted, a shortcut, an
 * owner widget and a handler. Each test uses a small window with a menu and a line edit, whose
 * handlers count their calls or throw, so triggering an action shows whether its handler ran and
 * where its error went. The last test compares shortcut context and owner over a table of four
 * calls.
 */
#include "platform/ui/menuitem.h"

#include "platform/sys/error.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The handlers are plain member functions passed by pointer, so the class needs no Q_OBJECT macro.
// The layout and the edit are deleted by their parent, the window; the menu is a member, destroyed
// before the QWidget base, and so is no longer a child when the base deletes its children.
class Window : public QWidget {
public:
    Window()
    {
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        layout->addWidget(edit);
    }
    void EditClick() { ++edits; }
    void UsunClick() { throw sys::Error(QStringLiteral("Nie możesz skasować typu wbudowanego")); }

    QLineEdit* edit;
    QMenu menu{this};
    int edits = 0;
};

TEST(AddMenuItem, NamesTheItemAndRunsItsHandlerFromTheMenuAndTheShortcut)
{
    Window window;
    QAction* item = ui::addMenuItem(&window.menu, "Edycja1", QStringLiteral("&Edycja"), Qt::Key_F2,
        &window, &Window::EditClick);
    EXPECT_EQ(window.menu.actions(), QList<QAction*>{item});
    EXPECT_EQ(item->objectName(), QStringLiteral("Edycja1"));
    EXPECT_EQ(item->text(), QStringLiteral("&Edycja"));
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(item->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    EXPECT_TRUE(window.actions().contains(item)) << "the shortcut works on the window";

    item->trigger();
    EXPECT_EQ(window.edits, 1);

    window.show();
    QApplication::setActiveWindow(&window);
    // Qt matches shortcuts of this kind only in the active window, so the key must not be sent
    // before the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.edit->setFocus();
    QTest::keyClick(window.edit, Qt::Key_F2);
    EXPECT_EQ(window.edits, 2) << "F2 in a child of the window";
}

TEST(AddMenuItem, AnErrorOfTheHandlerReachesTheUserAndNotTheEventLoop)
{
    Window window;
    QAction* item = ui::addMenuItem(
        &window.menu, "Usun1", QStringLiteral("Usuń"), Qt::Key_Delete, &window, &Window::UsunClick);
    // The responder must be in place before trigger(), because the message box is raised inside
    // that call. If the exception escaped instead, it would come out of trigger() and fail the
    // test.
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Nie możesz skasować typu wbudowanego"));
    item->trigger();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().caption, QStringLiteral("Błąd"));
}

TEST(AddMenuItem, TheShortcutWorksWhereItsOwnerSays)
{
    Window window;
    // Declared after window, so it is destroyed first; otherwise the window would try to delete a
    // child that lives on the stack.
    QWidget grid(&window);
    int lambdaRuns = 0;
    const struct {
        const char* name;
        QAction* item;
        QWidget* owner; // the widget the shortcut works on, or none
        Qt::ShortcutContext context;
    } cases[] = {
        // No shortcut: nothing is added to the window, the context stays Qt's.
        {"Selekcja1",
            ui::addMenuItem(&window.menu, "Selekcja1", QStringLiteral("Selekcja"), {}, &window,
                [&] { ++lambdaRuns; }),
            nullptr, Qt::WindowShortcut},
        // Anywhere in the window, as a picker's items work.
        {"Wybierz1",
            ui::addMenuItem(&window.menu, "Wybierz1", QStringLiteral("&Wybierz"), Qt::Key_Return,
                &window, &Window::EditClick, Qt::WindowShortcut),
            &window, Qt::WindowShortcut},
        // On one grid of the window, its handler connected by the caller.
        {"TermDodaj1",
            ui::addMenuItem(
                &window.menu, "TermDodaj1", QStringLiteral("Dodaj"), Qt::Key_Insert, &grid),
            &grid, Qt::WidgetWithChildrenShortcut},
        // Shown in the menu only.
        {"mnuZamknij",
            ui::addMenuItem(&window.menu, "mnuZamknij", QStringLiteral("&Zamknij"), Qt::Key_F10),
            nullptr, Qt::WindowShortcut},
    };
    // Each item is looked up in both widgets, so one added to the wrong widget, or to both, fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item->objectName(), QLatin1String(c.name));
        EXPECT_EQ(c.item->shortcutContext(), c.context);
        EXPECT_EQ(window.actions().contains(c.item), c.owner == &window);
        EXPECT_EQ(grid.actions().contains(c.item), c.owner == &grid);
    }
    cases[0].item->trigger();
    EXPECT_EQ(lambdaRuns, 1);
    // Items 2 and 3 were made without a handler. Wybierz1, the only one tied to EditClick, is
    // never triggered, so edits must still be 0.
    cases[2].item->trigger();
    cases[3].item->trigger();
    EXPECT_EQ(window.edits, 0) << "an item without a handler runs none";
    EXPECT_EQ(window.menu.actions().size(), 4);
}

} // namespace
