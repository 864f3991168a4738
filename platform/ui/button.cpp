#include "platform/ui/button.h"

namespace ui {

Button::Button(const QString& caption, QWidget* parent, ModalResult result)
    : QPushButton(caption, parent)
    , result_(result)
{
    setAutoDefault(true);
    // Connected first, so it runs before any handler a form connects.
    connect(this, &QPushButton::clicked, this, [this] {
        if (result_ == ModalResult::None)
            return;
        if (Form* f = form())
            f->setModalResult(result_);
    });
}

Form* Button::form() const
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<Form*>(w))
            return f;
    return nullptr;
}

} // namespace ui
