/*
 * Splits a hint into tool tip and status tip; Qt sends the status tip as a StatusTip event, which
 * the label picks up through an event filter on the whole application.
 */
#include "platform/ui/hint.h"

#include <QApplication>
#include <QStatusTipEvent>

namespace ui {

QString shortHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    // The first bar splits: "Cut|a|b" gives "Cut" here and "a|b" from longHint().
    return bar < 0 ? hint : hint.left(bar);
}

QString longHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

void setHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(shortHint(hint));
    widget->setStatusTip(longHint(hint));
}

HintLine::HintLine(QWidget* parent)
    : QLabel(parent)
{
    qApp->installEventFilter(this);
}

bool HintLine::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
        if (tip != text()) {
            setText(tip);
            emit hintChanged(tip);
        }
    }
    return QLabel::eventFilter(watched, event);
}

} // namespace ui
