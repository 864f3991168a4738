/*
 * Draws the whole chart afresh on each paint from a stored title and list of bars; the setters
 * replace these and ask for a repaint. Painting sets aside strips for the title and the labels,
 * then fits the value scale to the height left between them, so no layout is kept from one paint
 * to the next.
 */
#include "platform/ui/barchart.h"

#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <array>

namespace ui {

BarChart::BarChart(QWidget* parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

void BarChart::setTitle(const QString& title)
{
    title_ = title;
    update();
}

void BarChart::setBars(QVector<Bar> bars)
{
    bars_ = std::move(bars);
    update();
}

// The index must not be negative; past the last colour the cycle starts over, so bar 12 looks like
// bar 0.
QColor BarChart::barColor(int index)
{
    static const std::array<QColor, 12> colors{QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x80, 0x00),
        QColor(0xFF, 0xFF, 0x00), QColor(0x00, 0x00, 0xFF), QColor(0xFF, 0xFF, 0xFF),
        QColor(0x80, 0x80, 0x80), QColor(0xFF, 0x00, 0xFF), QColor(0x80, 0x00, 0x80),
        QColor(0x00, 0x00, 0x80), QColor(0x80, 0x80, 0x00), QColor(0x00, 0xFF, 0x00),
        QColor(0x00, 0x80, 0x80)};
    return colors[static_cast<size_t>(index) % colors.size()];
}

void BarChart::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    const QFontMetrics fm = p.fontMetrics();
    const int lineHeight = fm.height();
    QRect area = rect().adjusted(8, 4, -8, -4);
    p.drawText(area, Qt::AlignHCenter | Qt::AlignTop, title_);
    area.adjust(0, lineHeight + 4, 0, -(lineHeight + 4));
    if (bars_.isEmpty() || area.height() <= 0 || area.width() <= 0)
        return;

    // Both ends start at zero, so the zero line stays within the scale even when all values share
    // a sign. Values 30 and -10 on 200 pixels give a span of 40 and put zero 150 pixels below the
    // top.
    double top = 0;
    double bottom = 0;
    for (const Bar& bar : bars_) {
        top = std::max(top, bar.value);
        bottom = std::min(bottom, bar.value);
    }
    // With every bar at zero the span would be 0 and yOf would divide by it.
    const double span = top - bottom > 0 ? top - bottom : 1;
    const auto yOf = [&](double value) {
        return area.top() + static_cast<int>((top - value) / span * area.height());
    };
    const int zero = yOf(0);
    p.setPen(palette().color(QPalette::Text));
    p.drawLine(area.left(), zero, area.right(), zero);

    const QLocale locale(QLocale::Polish, QLocale::Poland);
    const int slot = area.width() / static_cast<int>(bars_.size());
    const int width = std::max(2, slot * 2 / 3);
    for (int i = 0; i < bars_.size(); ++i) {
        const Bar& bar = bars_[i];
        const int x = area.left() + i * slot + (slot - width) / 2;
        const int y = yOf(bar.value);
        // A bar of value zero still gets one pixel of height.
        const QRect box(x, std::min(y, zero), width, std::max(1, std::abs(zero - y)));
        p.fillRect(box, barColor(i));
        p.drawRect(box);
        const QString value = locale.toString(bar.value, 'f', 2);
        const QRect valueBox(x - slot / 6, bar.value >= 0 ? box.top() - lineHeight : box.bottom(),
            width + slot / 3, lineHeight);
        p.drawText(valueBox, Qt::AlignCenter, value);
        p.drawText(QRect(x - slot / 6, area.bottom() + 4, width + slot / 3, lineHeight),
            Qt::AlignHCenter | Qt::AlignTop, bar.label);
    }
}

} // namespace ui
