/*
 * Adapts QListWidget into a borderless check list whose current row follows the focus. Gaining
 * focus selects the first row, losing it clears the selection, and a double click flips a tick.
 * Painting can be suspended with the paint lock, and OnStateChange reports enabling and disabling.
 */
#include "common/widgets/qvchecklistbox.h"

#include <QMouseEvent>

TQvCheckListBox::TQvCheckListBox(QWidget* parent)
    : QListWidget(parent)
{
    setFrameShape(QFrame::NoFrame);
    QPalette p = palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    setPalette(p);
}

QListWidgetItem* TQvCheckListBox::addCheckItem(const QString& text, bool checked)
{
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool TQvCheckListBox::isChecked(int row) const
{
    const QListWidgetItem* it = item(row);
    // A row out of range yields no item and counts as unchecked.
    return it && it->checkState() == Qt::Checked;
}

void TQvCheckListBox::setPaintLock(bool locked)
{
    paintLock_ = locked;
    // Paint events were dropped while locked, so a fresh one is requested; item views draw on the
    // viewport.
    if (!locked)
        viewport()->update();
}

void TQvCheckListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    // Replaces any current row set while the list was without focus.
    if (count() > 0)
        setCurrentRow(0);
}

void TQvCheckListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    clearSelection();
    setCurrentItem(nullptr);
}

void TQvCheckListBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The base handler is not called, so a double click here neither emits doubleClicked nor
    // starts editing.
    if (event->button() != Qt::LeftButton)
        return;
    if (QListWidgetItem* it = itemAt(event->position().toPoint()))
        it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TQvCheckListBox::paintEvent(QPaintEvent* event)
{
    if (!paintLock_)
        QListWidget::paintEvent(event);
}

void TQvCheckListBox::changeEvent(QEvent* event)
{
    // The owner hears of the change before the list repaints for it.
    if (event->type() == QEvent::EnabledChange && OnStateChange)
        OnStateChange(*this);
    QListWidget::changeEvent(event);
}
