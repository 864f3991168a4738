/*
 * Follows the application's focus and changes the font of the label whose buddy is the focused
 * control. Each focus change first restores the previous label, then searches the panel's widget
 * tree for the next one.
 */
#include "common/widgets/qveditpanel.h"

#include <QApplication>
#include <QLabel>

TQvEditPanel::TQvEditPanel(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    activeFont_ = font();
    activeFont_.setUnderline(true);
    // The signal covers the whole application, so focusChanged has to sort out controls outside
    // the panel.
    watch_ = connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget*, QWidget* now) { focusChanged(now); });
}

// The children destroyed with the panel move the focus: the panel, half
// destroyed by then, must no longer hear of it.
TQvEditPanel::~TQvEditPanel()
{
    disconnect(watch_);
}

void TQvEditPanel::setActiveFont(const QFont& font)
{
    activeFont_ = font;
}

QLabel* TQvEditPanel::labelFor(QWidget* parent, QWidget* control) const
{
    // Searches depth first in child order, so the first label with this buddy wins; nested
    // containers are searched too.
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w)
            continue;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            if (label->buddy() == control)
                return label;
            continue;
        }
        if (QLabel* found = labelFor(w, control))
            return found;
    }
    return nullptr;
}

void TQvEditPanel::focusChanged(QWidget* now)
{
    // active_ is a QPointer, so a label deleted meanwhile reads as null and is skipped.
    if (active_)
        active_->setFont(activeOwnFont_);
    active_ = nullptr;
    if (!now || !isAncestorOf(now))
        return;
    if (QLabel* label = labelFor(this, now)) {
        // Saved before the marking font is set, otherwise the label's own font would be lost.
        activeOwnFont_ = label->font();
        active_ = label;
        label->setFont(activeFont_);
    }
}
