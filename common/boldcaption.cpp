/*
 * Draws a caption bold while its control has the focus. One event filter, owned by the control,
 * watches the control and those of its children that can take the focus at the time of the call;
 * widgets added to it later are not watched.
 */
#include "common/boldcaption.h"

#include <QEvent>
#include <QFont>
#include <QPointer>
#include <QWidget>

namespace {

class BoldCaptionFilter : public QObject {
public:
    BoldCaptionFilter(QWidget* control, QWidget* caption)
        : QObject(control)
        , caption_(caption)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The caption may be deleted before the control; the guarded pointer is then null.
        if (caption_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            QFont font = caption_->font();
            font.setBold(event->type() == QEvent::FocusIn);
            caption_->setFont(font);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> caption_;
};

} // namespace

void BoldCaptionOnFocus(QWidget* control, QWidget* caption)
{
    auto* filter = new BoldCaptionFilter(control, caption);
    control->installEventFilter(filter);
    // A compound control (a date edit) takes the focus in its inner edit.
    for (QWidget* child : control->findChildren<QWidget*>()) {
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(filter);
    }
}
