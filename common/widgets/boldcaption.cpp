#include "common/widgets/boldcaption.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <algorithm>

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
        if (!caption_)
            return QObject::eventFilter(watched, event);
        if (watched == caption_ && event->type() == QEvent::Show)
            reserveBoldWidth();
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            QFont font = caption_->font();
            font.setBold(event->type() == QEvent::FocusIn);
            caption_->setFont(font);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The caption keeps the room of its bold face from the moment it shows:
    // growing as it turns bold would move every field of its column under
    // the mouse, between the press that focuses a field and the release.
    void reserveBoldWidth()
    {
        QString text;
        if (const auto* label = qobject_cast<QLabel*>(caption_.data()))
            text = label->text();
        else if (const auto* button = qobject_cast<QAbstractButton*>(caption_.data()))
            text = button->text();
        QFont plain = caption_->font();
        plain.setBold(false);
        QFont bold = plain;
        bold.setBold(true);
        const int extra = QFontMetrics(bold).horizontalAdvance(text)
            - QFontMetrics(plain).horizontalAdvance(text);
        const int width
            = caption_->sizeHint().width() + (caption_->font().bold() ? 0 : std::max(extra, 0));
        caption_->setMinimumWidth(std::max(caption_->minimumWidth(), width));
    }

    QPointer<QWidget> caption_;
};

} // namespace

void BoldCaptionOnFocus(QWidget* control, QWidget* caption)
{
    auto* filter = new BoldCaptionFilter(control, caption);
    control->installEventFilter(filter);
    if (caption && caption != control)
        caption->installEventFilter(filter);
    // A compound control (a date edit) takes the focus in its inner edit.
    for (QWidget* child : control->findChildren<QWidget*>()) {
        if (child->focusPolicy() != Qt::NoFocus)
            child->installEventFilter(filter);
    }
}
