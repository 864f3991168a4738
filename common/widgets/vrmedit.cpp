/*
 * Switches a line edit between two ways of painting: with focus the stock QLineEdit painting runs,
 * and without it paintEvent draws the panel, background and text itself. The setters store what
 * paintEvent later reads, and together with the change and focus handlers they request the repaint
 * that makes a new state visible.
 */
#include "common/widgets/vrmedit.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

TVrmEdit::TVrmEdit(QWidget* parent)
    : QLineEdit(parent)
    , disabledBg_(palette().color(QPalette::Active, QPalette::Base))
    , disabledFont_{font(), palette().color(QPalette::Inactive, QPalette::Highlight)}
{
    QLineEdit::setAlignment(alignment_ | Qt::AlignVCenter);
}

void TVrmEdit::setAlignment(Qt::Alignment alignment)
{
    // Dropping the vertical bits lets paintEvent add AlignVCenter without a conflict: AlignRight |
    // AlignTop is kept as AlignRight.
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    QLineEdit::setAlignment(alignment_ | Qt::AlignVCenter);
    update();
}

void TVrmEdit::setDisabledBg(const QColor& color)
{
    disabledBg_ = color;
    if (!isEnabled())
        update();
}

void TVrmEdit::setDisabledFont(const TQvFont& font)
{
    disabledFont_ = font;
    update();
}

QColor TVrmEdit::textColor() const
{
    return palette().color(QPalette::Active, QPalette::Text);
}

void TVrmEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void TVrmEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Losing focus changes the painting mode, so the whole widget is redrawn and not just the
    // caret.
    update();
}

void TVrmEdit::paintEvent(QPaintEvent* event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    const QColor background
        = isEnabled() ? palette().color(QPalette::Active, QPalette::Base) : disabledBg_;
    frame.palette.setColor(QPalette::Base, background);
    frame.palette.setColor(QPalette::Disabled, QPalette::Base, background);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &frame, this);
    const QMargins margins = textMargins();
    r = r.marginsRemoved(margins).adjusted(2, 0, -2, 0);
    p.fillRect(r, background);
    if (isEnabled()) {
        p.setFont(font());
        p.setPen(textColor());
    } else {
        p.setFont(disabledFont_.font);
        p.setPen(disabledFont_.color);
    }
    const QString shown
        = echoMode() == QLineEdit::Password ? QString(text().size(), QChar(0x25CF)) : text();
    // Text wider than the field is cut at the content rectangle and cannot run over the frame.
    p.setClipRect(r);
    p.drawText(r, int(alignment_ | Qt::AlignVCenter), shown);
}
