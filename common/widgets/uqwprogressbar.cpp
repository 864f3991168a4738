/*
 * Paints a progress bar and keeps its repaints small. Most setters store a value and call
 * update(), so several changes share one later paint, while SetPosition() repaints at once,
 * limited to BarChangeRect() and, with text on, BarTextRect(). paintEvent() draws in layers:
 * background, outer bevel, the filled part that BarRect() computes inside innerRect(), then the
 * text. Gradient colours are measured against the whole inner length, not the filled part, so
 * pixels already painted keep their colour as the bar grows; repainting only a strip relies on
 * that.
 */
#include "common/widgets/uqwprogressbar.h"

#include "common/rounding.h"
#include "platform/ui/fontmap.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <cmath>
#include <utility>

namespace {

// The Windows rectangle convention the drawing rules are written in: right
// and bottom lie just outside.
QRect edges(int left, int top, int right, int bottom)
{
    // QRect takes its second corner as included, hence the - 1: edges(2, 2, 10, 6) is 8 wide and 4
    // high. Equal left and right give an empty rectangle.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

int channel(int c1, int c2, int step, int span)
{
    return int(std::trunc(double(step) * double(c2 - c1) / double(span) + double(c1)));
}

} // namespace

QColor BlendColor(const QColor& C1, const QColor& C2, int Step, int Span)
{
    // Guards the division in channel().
    if (Span == 0)
        return C1;
    // A Step outside 0..Span runs past the end colours, so each channel is clamped: from 0 to 200,
    // step 3 of 2 gives 300, cut to 255.
    return QColor(qBound(0, channel(C1.red(), C2.red(), Step, Span), 255),
        qBound(0, channel(C1.green(), C2.green(), Step, Span), 255),
        qBound(0, channel(C1.blue(), C2.blue(), Step, Span), 255));
}

TQwProgressBar::TQwProgressBar(QWidget* parent)
    : QWidget(parent)
{
    // Qt does not clear the background of an opaque widget, so paintEvent() has to cover the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(150, 16);
}

void TQwProgressBar::SetMin(int value)
{
    // Because of this refusal the order of calls matters when the range moves: from 0..100 to
    // 200..300, SetMax(300) must come before SetMin(200). Min equal to Max is accepted, which is
    // why the code that divides by the range checks for zero first.
    if (value == min_ || value > max_)
        return;
    min_ = value;
    update();
}

void TQwProgressBar::SetMax(int value)
{
    if (value == max_ || value < min_)
        return;
    max_ = value;
    update();
}

void TQwProgressBar::SetPosition(int value)
{
    if (value == position_)
        return;
    // BarChangeRect() compares the old position with the member, so the new value must be stored
    // before the call.
    const int old = position_;
    position_ = value;
    // The strip and the text in one repaint: each repaint is a pass through
    // the window's backing store, which costs more than the pixels.
    QRegion changed(BarChangeRect(old));
    if (showText_)
        changed += BarTextRect();
    if (!changed.isEmpty())
        repaint(changed);
}

void TQwProgressBar::SetOrientation(TQwPBOrientation value)
{
    if (value == orientation_)
        return;
    orientation_ = value;
    update();
}

void TQwProgressBar::SetStyle(TQwPBStyle value)
{
    if (value == style_)
        return;
    style_ = value;
    update();
}

void TQwProgressBar::SetBevelOuter(TQwPbBevelOuter value)
{
    if (value == bevelOuter_)
        return;
    bevelOuter_ = value;
    update();
}

void TQwProgressBar::SetBarBevelOuter(TQwPbBevelOuter value)
{
    if (value == barBevelOuter_)
        return;
    barBevelOuter_ = value;
    update();
}

void TQwProgressBar::SetBeginColor(const QColor& value)
{
    if (value == beginColor_)
        return;
    beginColor_ = value;
    if (style_ != TQwPBStyle::sPictures)
        update();
}

void TQwProgressBar::SetEndColor(const QColor& value)
{
    if (value == endColor_)
        return;
    endColor_ = value;
    // Only the two gradient styles read the end colour.
    if (style_ == TQwPBStyle::sExSolid || style_ == TQwPBStyle::sExRectangles)
        update();
}

void TQwProgressBar::SetGlyph(const QImage& value)
{
    glyph_ = value;
    // The + 4 leaves room for the 2 pixels that innerRect() takes off each side for the outer
    // bevel. The orientation at the time of this call decides which side is resized; a later
    // SetOrientation() does not resize again.
    if (!glyph_.isNull()) {
        if (orientation_ == TQwPBOrientation::orVertical)
            resize(glyph_.width() + 4, height());
        else
            resize(width(), glyph_.height() + 4);
    }
    if (style_ == TQwPBStyle::sPictures)
        update();
}

void TQwProgressBar::SetTransparentGlyph(bool value)
{
    if (value == transparentGlyph_)
        return;
    transparentGlyph_ = value;
    update();
}

void TQwProgressBar::SetShowText(bool value)
{
    if (value == showText_)
        return;
    showText_ = value;
    update();
}

void TQwProgressBar::SetShowTextStyle(TQwPbShowTextStyle value)
{
    if (value == showTextStyle_)
        return;
    showTextStyle_ = value;
    if (showText_)
        update();
}

QString TQwProgressBar::Text() const
{
    if (showTextStyle_ == TQwPbShowTextStyle::stsPosition)
        return QString::number(position_);
    const int span = max_ - min_;
    // An empty range counts as complete. The product is formed in long double, so multiplying by
    // 100 cannot overflow an int. The position is not clamped: 150 in 0..100 reads "150 %".
    const qint64 percent
        = span == 0 ? 100 : RoundHalfEven((long double)(position_ - min_) * 100 / span);
    return QString::number(percent) + QStringLiteral(" %");
}

QRect TQwProgressBar::innerRect() const
{
    const QRect client = rect();
    // The bevel line takes one pixel; the second leaves a row of background between it and the
    // bar.
    return bevelOuter_ == TQwPbBevelOuter::bvNone ? client : client.adjusted(2, 2, -2, -2);
}

QRect TQwProgressBar::BarRect() const
{
    // Also keeps the division below from a zero range. A position below Min needs no check: its
    // negative length gives an empty rectangle.
    if (position_ == min_ || max_ == min_)
        return {};
    const QRect inner = innerRect();
    const int left = inner.left();
    const int top = inner.top();
    const int right = inner.left() + inner.width();
    const int bottom = inner.top() + inner.height();
    const double done = double(position_ - min_) / double(max_ - min_);
    if (orientation_ == TQwPBOrientation::orHorizontal) {
        // With an inner part 146 wide starting at 2, position 50 of 0..100 gives 2 + 73 = 75, so
        // the bar covers columns 2 to 74.
        const int barRight = qMin(left + int(std::trunc(done * inner.width())), right);
        return edges(left, top, barRight, bottom);
    }
    // A vertical bar grows upwards, so its top edge moves and its bottom stays.
    const int barTop = qMax(bottom - int(std::trunc(done * inner.height())), top);
    return edges(left, barTop, right, bottom);
}

void TQwProgressBar::drawBevel(QPainter& painter, const QRect& r, TQwPbBevelOuter bevel) const
{
    if (bevel == TQwPbBevelOuter::bvNone || r.isEmpty())
        return;
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    const bool lowered = bevel == TQwPbBevelOuter::bvLowered;
    painter.setPen(lowered ? shadow : light);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, this pair of lines also takes the two corners it shares with the first.
    painter.setPen(lowered ? light : shadow);
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
}

void TQwProgressBar::paintBlocks(QPainter& painter, const QRect& inner, const QRect& bar) const
{
    const bool blended = style_ == TQwPBStyle::sExRectangles;
    const bool atMax = position_ >= max_;
    const int barLeft = bar.left();
    const int barTop = bar.top();
    const int barRight = bar.left() + bar.width();
    const int barBottom = bar.top() + bar.height();
    auto block = [&](const QRect& r, const QColor& colour) {
        painter.fillRect(r, colour);
        drawBevel(painter, r, barBevelOuter_);
    };
    if (orientation_ == TQwPBOrientation::orHorizontal) {
        // The pitch of the blocks, gap of 2 included: an inner height of 12 gives 10, so 8 pixels
        // of block and 2 of gap. The + 2 also keeps the modulo below from a zero divisor.
        const int w = (2 * inner.height()) / 3 + 2;
        int last = barLeft;
        for (int x = barLeft + 1; x <= barRight - 1; ++x) {
            // A block appears whole, once the bar has passed the end of its pitch; until then that
            // stretch stays empty.
            if ((x - barLeft) % w != 0)
                continue;
            block(edges(x - w, barTop, x - 2, barBottom),
                blended ? BlendColor(beginColor_, endColor_, x - barLeft, inner.width())
                        : beginColor_);
            last = x;
        }
        // At Max the rest is filled up to the end without a gap. With a pitch of 10, a bar from 2
        // to 148 has its last full step at 142 and gets a closing block 6 wide, in the colour of
        // the block before it.
        if (atMax && last < barRight)
            block(edges(last, barTop, barRight, barBottom),
                blended ? BlendColor(beginColor_, endColor_, last - barLeft, inner.width())
                        : beginColor_);
        return;
    }
    const int h = (2 * inner.width()) / 3 + 2;
    int last = barBottom;
    for (int y = barBottom - 2; y >= barTop; --y) {
        if ((barBottom - y - 1) % h != 0)
            continue;
        // With a pitch of 10 and barBottom at 100, the first hit is y = 89 and the block covers
        // rows 91 to 98; rows 89 and 90 are the gap to the next one.
        block(edges(barLeft, y + 2, barRight, y + h),
            blended ? BlendColor(beginColor_, endColor_, barBottom - y, inner.height())
                    : beginColor_);
        last = y;
    }
    if (atMax && last > barTop)
        block(edges(barLeft, barTop, barRight, last),
            blended ? BlendColor(beginColor_, endColor_, barBottom - last, inner.height())
                    : beginColor_);
}

void TQwProgressBar::paintPictures(QPainter& painter, const QRect& bar) const
{
    // A glyph side of zero would be a zero divisor in the loops below.
    if (glyph_.isNull() || glyph_.width() == 0 || glyph_.height() == 0)
        return;
    const int barLeft = bar.left();
    const int barTop = bar.top();
    const int barRight = bar.left() + bar.width();
    const int barBottom = bar.top() + bar.height();
    if (orientation_ == TQwPBOrientation::orHorizontal) {
        const int w = glyph_.width();
        int last = barLeft;
        for (int x = barLeft + 1; x <= barRight - 1; ++x) {
            // Tiles follow each other without a gap, and only whole ones that the bar has passed
            // are drawn.
            if ((x - barLeft) % w != 0)
                continue;
            painter.drawImage(QPoint(x - w, barTop), glyph_);
            last = x;
        }
        if (position_ == max_)
            painter.drawImage(QPoint(last, barTop), glyph_);
        return;
    }
    const int h = glyph_.height();
    int last = barBottom;
    for (int y = barBottom - 2; y >= barTop; --y) {
        if ((barBottom - y - 1) % h != 0)
            continue;
        painter.drawImage(QPoint(barLeft, y), glyph_);
        last = y;
    }
    if (position_ == max_)
        painter.drawImage(QPoint(barLeft, last - h), glyph_);
}

QFont TQwProgressBar::VerticalTextFont() const
{
    QFont copy = font();
    // QFontInfo reports the font that matching really settled on, which can differ from the family
    // asked for.
    const QFontInfo info(copy);
    if (!QFontDatabase::isSmoothlyScalable(info.family(), info.styleName()))
        copy.setFamily(ui::mapFontFamily(QStringLiteral("Arial")));
    return copy;
}

void TQwProgressBar::paintText(QPainter& painter) const
{
    const QString text = Text();
    const bool horizontal = orientation_ == TQwPBOrientation::orHorizontal;
    const QFont textFont = horizontal ? font() : VerticalTextFont();
    const QFontMetrics metrics(textFont);
    const int tw = metrics.horizontalAdvance(text);
    const int th = metrics.height();
    painter.setFont(textFont);
    painter.setPen(palette().color(QPalette::WindowText));
    if (horizontal) {
        // At its baseline a single line needs no text layout, which the
        // repaints inside a long loop need not pay for.
        painter.drawText(QPoint((width() - tw) / 2, (height() - th) / 2 + metrics.ascent()), text);
        return;
    }
    // Reads downwards: the text's top edge faces the right side of the bar.
    painter.save();
    // The origin goes to the top right corner of the text's area, since after the turn x runs down
    // and y runs left. In a bar 40 by 150, a text 30 long and 16 high starts at (28, 60) and
    // covers x 12 to 28, y 60 to 90.
    painter.translate((width() - th) / 2 + th, (height() - tw) / 2);
    painter.rotate(90);
    painter.drawText(QRect(0, 0, tw, th), Qt::AlignLeft | Qt::AlignTop, text);
    painter.restore();
}

// The window's backing store is the off-screen picture: the bar paints into
// it and the screen gets the result in one flush, so nothing flickers, and
// drawing straight into it spares a copy of the whole bar per repaint.
void TQwProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    drawBevel(painter, rect(), bevelOuter_);
    const QRect inner = innerRect();
    const QRect bar = BarRect();
    if (!bar.isEmpty()) {
        switch (style_) {
        case TQwPBStyle::sSolid:
            painter.fillRect(bar, beginColor_);
            drawBevel(painter, bar, barBevelOuter_);
            break;
        case TQwPBStyle::sExSolid:
            if (orientation_ == TQwPBOrientation::orHorizontal) {
                for (int x = bar.left(); x <= bar.right(); ++x) {
                    painter.setPen(
                        BlendColor(beginColor_, endColor_, x - bar.left(), inner.width()));
                    painter.drawLine(x, bar.top(), x, bar.bottom());
                }
            } else {
                const int bottom = bar.top() + bar.height();
                for (int y = bottom - 1; y >= bar.top(); --y) {
                    painter.setPen(BlendColor(beginColor_, endColor_, bottom - y, inner.height()));
                    painter.drawLine(bar.left(), y, bar.right(), y);
                }
            }
            // Comes after the gradient, which would otherwise paint over it.
            drawBevel(painter, bar, barBevelOuter_);
            break;
        case TQwPBStyle::sRectangles:
        case TQwPBStyle::sExRectangles:
            paintBlocks(painter, inner, bar);
            break;
        case TQwPBStyle::sPictures:
            paintPictures(painter, bar);
            break;
        }
    }
    if (showText_)
        paintText(painter);
}

QRect TQwProgressBar::BarChangeRect(int oldPosition) const
{
    if (max_ == min_)
        return rect();
    const bool horizontal = orientation_ == TQwPBOrientation::orHorizontal;
    const int span = horizontal ? width() : height();
    auto along
        = [&](int v) { return int(std::trunc(double(v - min_) * span / double(max_ - min_))); };
    // Positions are measured on the full length, while BarRect() works inside the bevel; the 2
    // pixels make up for that shift. At 150 wide, a move from 50 to 60 of 0..100 gives 73 to 92,
    // and the bar's real edge goes from 75 to 89.
    int from = along(qMin(oldPosition, position_)) - 2;
    int to = along(qMax(oldPosition, position_)) + 2;
    int widen = 0;
    // Blocks and tiles come and go whole, so the strip grows by one pitch each way. This pitch
    // uses the full thickness and is thus no smaller than the one in paintBlocks().
    if (style_ == TQwPBStyle::sRectangles || style_ == TQwPBStyle::sExRectangles)
        widen = (2 * (horizontal ? height() : width())) / 3 + 2;
    else if (style_ == TQwPBStyle::sPictures)
        widen = horizontal ? glyph_.width() : glyph_.height();
    from -= widen;
    to += widen;
    if (horizontal)
        return edges(from, 0, to, height()).intersected(rect());
    // Measured from the bottom edge upwards.
    return edges(0, height() - to, width(), height() - from).intersected(rect());
}

QRect TQwProgressBar::BarTextRect() const
{
    // Measured from a fixed text, not the current one, so that a fall from "100 %" to "5 %" also
    // clears the longer old text.
    const QString widest = showTextStyle_ == TQwPbShowTextStyle::stsPercent
        ? QStringLiteral("100 %")
        : QString::number(max_);
    const QFontMetrics metrics(font());
    int tw = metrics.horizontalAdvance(widest);
    int th = metrics.height();
    // The text is turned by 90 degrees, so its length runs along the height.
    if (orientation_ == TQwPBOrientation::orVertical)
        std::swap(tw, th);
    return QRect((width() - tw) / 2, (height() - th) / 2, tw, th).intersected(rect());
}
