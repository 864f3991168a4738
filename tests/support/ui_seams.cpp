/*
 * Lets tests type into widgets, choose menu items and answer message boxes and modal forms with no
 * user present. The handlers from installUiSeams report each box or form as a failure; a
 * MessageResponder or ModalDriver takes the place of the matching handler while it lives and puts
 * the earlier one back when destroyed. Both work through a queue of expectations in order, one per
 * box or form, and report what is left at the end. A mismatch is a test failure but still returns
 * an answer, so the calling code runs on.
 */
#include "tests/support/ui_seams.h"

#include "platform/ui/modal.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <cxxabi.h>
#include <gtest/gtest.h>

namespace test {

namespace {

std::string quoted(const QString& text)
{
    return ("\"" + text + "\"").toStdString();
}

// The menus from `menu` down to the one that holds `item`; empty when none does.
QList<QMenu*> menuPath(QMenu* menu, const QAction* item)
{
    if (menu->actions().contains(item))
        return {menu};
    for (QAction* entry : menu->actions()) {
        if (QMenu* sub = entry->menu()) {
            if (QList<QMenu*> below = menuPath(sub, item); !below.isEmpty()) {
                // Builds the path from the inside out: for an item in B below A, the inner call
                // returns {B} and this makes it {A, B}.
                below.prepend(menu);
                return below;
            }
        }
    }
    return {};
}

} // namespace

QString typeName(const std::type_info& type)
{
    int status = 0;
    char* plain = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && plain ? plain : type.name());
    // The demangler allocates its result with malloc; after a failure the pointer is null, which
    // free accepts.
    std::free(plain);
    return name;
}

void typeText(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        const QString one(c);
        // As with a real key, the override event comes first, so the widget can claim the key
        // before shortcuts do. The key code is 0; the character travels as the event's text.
        QKeyEvent over(QEvent::ShortcutOverride, 0, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &over);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, one);
        QApplication::sendEvent(widget, &release);
    }
}

// A failed ASSERT leaves only this function, so the caller still runs on after it.
void chooseMenuItem(QMenu* menu, QAction* item, const QPoint& at)
{
    const QList<QMenu*> path = menuPath(menu, item);
    ASSERT_FALSE(path.isEmpty()) << quoted(item->text()) << " is not in the menu";
    menu->popup(at);
    // Starts at 1 because popup has already opened the first menu of the path.
    for (qsizetype i = 1; i < path.size(); ++i) {
        // Pointing at a submenu's entry opens it.
        path.at(i - 1)->setActiveAction(path.at(i)->menuAction());
        ASSERT_TRUE(path.at(i)->isVisible()) << quoted(path.at(i)->title()) << " did not open";
    }
    ASSERT_TRUE(item->isEnabled()) << quoted(item->text()) << " is disabled";
    // The click must go to the innermost menu, since the item's geometry is in that menu's
    // coordinates.
    QMenu* holder = path.last();
    QTest::mouseClick(holder, Qt::LeftButton, {}, holder->actionGeometry(item).center());
}

void installUiSeams()
{
    ui::setMessageBoxHandler([](const ui::MessageBoxRequest& box) {
        ADD_FAILURE() << "unexpected message box " << quoted(box.caption) << ": "
                      << quoted(box.text);
        return box.defaultButton();
    });
    ui::setModalRunner([](ui::Form& form) {
        ADD_FAILURE() << "unexpected modal form " << form.className().toStdString();
        return ui::ModalResult::Cancel;
    });
}

// The handler captures this object, so it must be replaced before the object is gone; the
// destructor does that first.
MessageResponder::MessageResponder()
    : previous_(
        ui::setMessageBoxHandler([this](const ui::MessageBoxRequest& box) { return answer(box); }))
{
}

MessageResponder::~MessageResponder()
{
    ui::setMessageBoxHandler(std::move(previous_));
    for (const Expected& e : expected_)
        ADD_FAILURE() << "expected message box containing " << quoted(e.textPart)
                      << " was never shown";
}

MessageResponder& MessageResponder::expect(const QString& textPart, ui::MsgButton answer)
{
    expected_.append({textPart, answer});
    return *this;
}

ui::MsgButton MessageResponder::answer(const ui::MessageBoxRequest& box)
{
    // Recorded before any check, so unexpected boxes are kept as well.
    shown_.append(box);
    if (expected_.isEmpty()) {
        ADD_FAILURE() << "unexpected message box " << quoted(box.caption) << ": "
                      << quoted(box.text);
        return box.defaultButton();
    }
    // Used up even when the text does not match; the next box is compared with the next
    // expectation.
    const Expected next = expected_.takeFirst();
    if (!box.text.contains(next.textPart)) {
        ADD_FAILURE() << "expected message box containing " << quoted(next.textPart) << ", got "
                      << quoted(box.caption) << ": " << quoted(box.text);
        return box.defaultButton();
    }
    // None stands for the box's default button.
    if (next.answer == ui::MsgButton::None)
        return box.defaultButton();
    if (!box.offers(next.answer)) {
        ADD_FAILURE() << "message box " << quoted(box.text) << " has no button "
                      << static_cast<int>(next.answer);
        return box.defaultButton();
    }
    return next.answer;
}

ModalDriver::ModalDriver()
    : previous_(ui::setModalRunner([this](ui::Form& form) { return drive(form); }))
{
}

ModalDriver::~ModalDriver()
{
    ui::setModalRunner(std::move(previous_));
    for (const Expected& e : expected_)
        ADD_FAILURE() << "expected modal form " << e.className.toStdString() << " was never shown";
}

ui::ModalResult ModalDriver::drive(ui::Form& form)
{
    shown_.append(form.className());
    if (expected_.isEmpty()) {
        ADD_FAILURE() << "unexpected modal form " << form.className().toStdString();
        return ui::ModalResult::Cancel;
    }
    // Taken off the queue before its script runs, so a form opened from within the script meets
    // the following expectation.
    const Expected next = expected_.takeFirst();
    // Focus changes (and the commits of data-aware controls they cause)
    // need the form to be the active window, as it is on a desktop; the
    // window below gets it back afterwards.
    QPointer<QWidget> below = QApplication::activeWindow();
    QApplication::setActiveWindow(&form);
    // Wrapped in a lambda so that each early return still reaches the reactivation of the window
    // below.
    const auto result = [&]() -> ui::ModalResult {
        // No value means that the script did not accept this form as the expected one. None leaves
        // the form's own modal result as it stands, for a script that closes the form through its
        // controls.
        const std::optional<ui::ModalResult> returned = next.run(form);
        if (!returned) {
            ADD_FAILURE() << "expected modal form " << next.className.toStdString() << ", got "
                          << form.className().toStdString();
            return ui::ModalResult::Cancel;
        }
        if (*returned != ui::ModalResult::None)
            form.setModalResult(*returned);
        // The form may refuse to end; a refusal counts as still open, just like a missing result.
        if (form.modalResult() != ui::ModalResult::None && form.tryEndModal())
            return form.modalResult();
        ADD_FAILURE() << "modal form " << form.className().toStdString()
                      << " was still open when its script ended";
        return ui::ModalResult::Cancel;
    }();
    // The QPointer is null if the window was destroyed while the form was up.
    if (below && below != &form)
        QApplication::setActiveWindow(below);
    return result;
}

} // namespace test
