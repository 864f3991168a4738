#pragma once

#include <QColor>
#include <QFont>
#include <QLineEdit>

// The font of a disabled TVrmEdit: face, size and style with a colour of its
// own (a QFont carries no colour).
struct TQvFont {
    QFont font;
    QColor color;
};

// An edit that, while it has no focus, draws its text itself with its own
// alignment (right by default), and shows the disabled state with its own
// background and font: the payroll forms mark fields the user may not change
// with a yellow background that stays readable.
class TVrmEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TVrmEdit(QWidget* parent = nullptr);

    Qt::Alignment Alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    QColor DisabledBg() const { return disabledBg_; }
    void setDisabledBg(const QColor& color);
    const TQvFont& DisabledFont() const { return disabledFont_; }
    void setDisabledFont(const TQvFont& font);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // The colour the text is drawn in while enabled and unfocused.
    virtual QColor textColor() const;

private:
    Qt::Alignment alignment_ = Qt::AlignRight;
    QColor disabledBg_;
    TQvFont disabledFont_;
};
