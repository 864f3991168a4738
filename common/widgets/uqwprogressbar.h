#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

enum class TQwPBOrientation { orVertical = 0, orHorizontal = 1 };
enum class TQwPBStyle {
    sSolid = 0,
    sRectangles = 1,
    sExSolid = 2,
    sExRectangles = 3,
    sPictures = 4
};
enum class TQwPbBevelOuter { bvNone = 0, bvLowered = 1, bvRaised = 2 };
enum class TQwPbShowTextStyle { stsPercent = 0, stsPosition = 1 };

// A channel-wise blend: trunc(Step * (c2 - c1) / Span + c1) for red, green and blue.
QColor BlendColor(const QColor& C1, const QColor& C2, int Step, int Span);

// A progress bar painted by the program itself: five fill styles, either
// orientation, an edge around the control and around the filled part, a
// two-colour gradient and an optional centred text (percentage or position).
// The picture reaches the screen in one flush of the window's backing store;
// a change of position repaints at once, only the strip that changed and the
// text, so a bar advanced inside a long loop shows its progress without the
// event loop running.
//
// Min <= Max always: a Min above Max or a Max below Min is refused silently.
// Position is not clamped; beyond Max the bar fills the whole inner rectangle.
class TQwProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit TQwProgressBar(QWidget* parent = nullptr);

    int Min() const { return min_; }
    void SetMin(int value);
    int Max() const { return max_; }
    void SetMax(int value);
    int Position() const { return position_; }
    void SetPosition(int value);
    // Kept for the caller; the bar never steps by itself.
    int Step() const { return step_; }
    void SetStep(int value) { step_ = value; }
    TQwPBOrientation Orientation() const { return orientation_; }
    void SetOrientation(TQwPBOrientation value);
    TQwPBStyle Style() const { return style_; }
    void SetStyle(TQwPBStyle value);
    TQwPbBevelOuter BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TQwPbBevelOuter value);
    TQwPbBevelOuter BarBevelOuter() const { return barBevelOuter_; }
    void SetBarBevelOuter(TQwPbBevelOuter value);
    QColor BeginColor() const { return beginColor_; }
    void SetBeginColor(const QColor& value);
    QColor EndColor() const { return endColor_; }
    void SetEndColor(const QColor& value);
    // The tile of sPictures. A glyph that is not empty sets the bar's
    // thickness to its width (vertical) or height (horizontal) + 4.
    const QImage& Glyph() const { return glyph_; }
    void SetGlyph(const QImage& value);
    bool TransparentGlyph() const { return transparentGlyph_; }
    void SetTransparentGlyph(bool value);
    bool ShowText() const { return showText_; }
    void SetShowText(bool value);
    TQwPbShowTextStyle ShowTextStyle() const { return showTextStyle_; }
    void SetShowTextStyle(TQwPbShowTextStyle value);

    // The text the bar shows when ShowText is on: "50 %" or "75".
    QString Text() const;
    // The font a vertical bar draws its rotated text in: a copy of the
    // control's font, or "Arial" when that font is not an outline font.
    QFont VerticalTextFont() const;
    // The filled part for the current position; empty at Min.
    QRect BarRect() const;
    // The area that a move from oldPosition to the current one repaints.
    QRect BarChangeRect(int oldPosition) const;
    // Where the widest text of the range is drawn, repainted with every move.
    QRect BarTextRect() const;

    QSize sizeHint() const override { return {150, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect innerRect() const;
    void drawBevel(QPainter& painter, const QRect& rect, TQwPbBevelOuter bevel) const;
    void paintBlocks(QPainter& painter, const QRect& inner, const QRect& bar) const;
    void paintPictures(QPainter& painter, const QRect& bar) const;
    void paintText(QPainter& painter) const;

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int step_ = 10;
    TQwPBOrientation orientation_ = TQwPBOrientation::orVertical;
    TQwPBStyle style_ = TQwPBStyle::sRectangles;
    TQwPbBevelOuter bevelOuter_ = TQwPbBevelOuter::bvLowered;
    TQwPbBevelOuter barBevelOuter_ = TQwPbBevelOuter::bvNone;
    QColor beginColor_{0, 0, 128};
    QColor endColor_{Qt::white};
    QImage glyph_;
    bool transparentGlyph_ = true;
    bool showText_ = false;
    TQwPbShowTextStyle showTextStyle_ = TQwPbShowTextStyle::stsPercent;
};
