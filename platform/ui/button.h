#pragma once

#include "platform/ui/form.h"

#include <QPushButton>

namespace ui {

// A push button with a modal result: clicking it sets the
// result on its form before the click handlers run, so a handler can still
// put it back to None to keep the form open. Enter on a focused button
// presses it.
class Button : public QPushButton {
    Q_OBJECT

public:
    explicit Button(
        const QString& caption, QWidget* parent = nullptr, ModalResult result = ModalResult::None);

    ModalResult modalResult() const { return result_; }
    void setModalResult(ModalResult result) { result_ = result; }

    // The form this button sits on, or nullptr.
    Form* form() const;

private:
    ModalResult result_;
};

} // namespace ui
