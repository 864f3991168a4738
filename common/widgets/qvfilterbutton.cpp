/*
 * Draws two funnel pictures once and shows the one matching the filter state. SetActive changes
 * the state and calls showGlyph, which swaps the icon.
 */
#include "common/widgets/qvfilterbutton.h"

#include "platform/ui/hint.h"

#include <QIcon>
#include <QPainter>
#include <QPolygonF>

namespace {

// A funnel: filled in `fill` when a filter is on, an outline otherwise.
QPixmap funnel(const QColor& fill, const QColor& outline)
{
    QPixmap pixmap(16, 16);
    // A new QPixmap starts with undefined content, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outline, 1.2));
    painter.setBrush(fill);
    // The rim runs from x 1.5 to 14.5 at y 2, narrows to a neck 3 wide at y 8 and ends in a
    // slanted spout.
    const QPolygonF shape({QPointF(1.5, 2), QPointF(14.5, 2), QPointF(9.5, 8), QPointF(9.5, 14),
        QPointF(6.5, 12.5), QPointF(6.5, 8)});
    painter.drawPolygon(shape);
    return pixmap;
}

} // namespace

TQvFilterButton::TQvFilterButton(QWidget* parent)
    : QToolButton(parent)
    , activeGlyph_(funnel(QColor(0, 160, 0), QColor(0, 90, 0)))
    , inactiveGlyph_(funnel(Qt::transparent, QColor(96, 96, 96)))
{
    setAutoRaise(true);
    setFixedSize(24, 24);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    ui::setHint(this, QStringLiteral("Filtrowanie tabeli (Ctrl+F)"));
    // Needed here because SetActive(false) on a new button returns early and would leave it
    // without an icon.
    showGlyph();
}

void TQvFilterButton::SetActive(bool active)
{
    // An unchanged state does not refresh the icon, even if the active picture was replaced
    // meanwhile.
    if (active_ == active)
        return;
    active_ = active;
    showGlyph();
}

void TQvFilterButton::SetActiveGlyph(const QPixmap& glyph)
{
    activeGlyph_ = glyph;
}

void TQvFilterButton::showGlyph()
{
    setIcon(QIcon(active_ ? activeGlyph_ : inactiveGlyph_));
    update();
}
