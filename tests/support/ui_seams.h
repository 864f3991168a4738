#pragma once

#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"

#include <QList>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <optional>
#include <type_traits>
#include <typeinfo>

class QAction;
class QMenu;

namespace test {

// Installs, for the whole test program, a message-box handler and a modal
// runner that fail the running test: a box nobody expected fails with its
// text, a modal form nobody drives fails with its class name. Each test
// program that shows forms calls it once before its tests run.
void installUiSeams();

// The C++ name of a type, as ui::Form::className() gives it.
QString typeName(const std::type_info& type);

// Types `text` into `widget` key by key, as QTest::keyClicks does, also
// letters outside ASCII ("Żółć").
void typeText(QWidget* widget, const QString& text);

// Chooses `item` from the pop-up `menu` as the user does with the mouse: the
// menu pops up at `at` (global), the submenus on the way open, and a click on
// the item runs its command while the menu's own code is still on the stack.
// An item that is not in the menu, or is disabled, fails the test.
void chooseMenuItem(QMenu* menu, QAction* item, const QPoint& at = {});

// Answers message boxes in the order expected and records every box shown
// while it lives. A box that does not match the next expectation, or comes
// when none is left, fails the test with its text; expectations never met
// fail the test when the responder ends.
class MessageResponder {
public:
    MessageResponder();
    ~MessageResponder();
    MessageResponder(const MessageResponder&) = delete;
    MessageResponder& operator=(const MessageResponder&) = delete;

    // The next box must contain `textPart`; it is answered with `answer`
    // (MsgButton::None: its default button).
    MessageResponder& expect(const QString& textPart, ui::MsgButton answer = ui::MsgButton::None);

    const QList<ui::MessageBoxRequest>& shown() const { return shown_; }
    int pending() const { return static_cast<int>(expected_.size()); }

private:
    struct Expected {
        QString textPart;
        ui::MsgButton answer;
    };
    ui::MsgButton answer(const ui::MessageBoxRequest& request);

    QList<Expected> expected_;
    QList<ui::MessageBoxRequest> shown_;
    ui::MessageBoxHandler previous_;
};

// Drives modal forms in the order expected. The script gets the form typed,
// visible and active; it sets controls and presses buttons as a user
// would. When it returns, the form must have a modal result (from a button,
// or a ModalResult the script returns) and agree to close; a form left open
// fails the test. A form of another class than expected, or one nobody
// expected, fails the test with its class name and ends with Cancel.
class ModalDriver {
public:
    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // Script: void(F&) or ui::ModalResult(F&).
    template <class F, class Script> ModalDriver& expect(Script script)
    {
        Expected e;
        e.className = typeName(typeid(F));
        e.run = [script = std::move(script)](ui::Form& form) -> std::optional<ui::ModalResult> {
            auto* typed = dynamic_cast<F*>(&form);
            if (!typed)
                return std::nullopt;
            if constexpr (std::is_void_v<std::invoke_result_t<Script&, F&>>) {
                script(*typed);
                return ui::ModalResult::None;
            } else {
                return script(*typed);
            }
        };
        expected_.append(std::move(e));
        return *this;
    }

    // Class names of the modal forms shown while the driver lives.
    const QStringList& shown() const { return shown_; }
    int pending() const { return static_cast<int>(expected_.size()); }

private:
    struct Expected {
        QString className;
        // nullopt when the form is not of the expected class.
        std::function<std::optional<ui::ModalResult>(ui::Form&)> run;
    };
    ui::ModalResult drive(ui::Form& form);

    QList<Expected> expected_;
    QStringList shown_;
    std::function<ui::ModalResult(ui::Form&)> previous_;
};

} // namespace test
