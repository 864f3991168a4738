#pragma once

#include "common/widgets/vrmedit.h"

#include <functional>

// An edit for one floating-point amount. It accepts only the keys a number
// needs, shows the value with EditFormat while focused and DisplayFormat
// otherwise ("# ##0.00 zł"), keeps the parsed number in Value, and reports a
// text that is no number through OnWrongText instead of an error box, keeping
// the previous Value. An empty text stands for 0 shown blank.
//
// Not data-aware: bound fields use ui::DbNumericEdit.
class TFloatEdit : public TVrmEdit {
    Q_OBJECT

public:
    explicit TFloatEdit(QWidget* parent = nullptr);

    QColor ColorDisabled() const { return colorDisabled_; }
    void setColorDisabled(const QColor& color);
    const QString& DisplayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format);
    const QString& EditFormat() const { return editFormat_; }
    void setEditFormat(const QString& format);
    bool Signed() const { return signed_; }
    void setSigned(bool isSigned);
    double Value() const { return value_; }
    // Shows the value, also in an edit that was blank: an amount the program
    // sets must survive the user tabbing through the edit.
    void setValue(double value);
    // The text is empty (Value 0 shown blank).
    bool isBlank() const { return empty_; }

    std::function<void(TFloatEdit&)> OnWrongText;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QColor textColor() const override;

private:
    void redisplay();
    void commit();

    QColor colorDisabled_;
    QString displayFormat_;
    QString editFormat_;
    bool signed_ = false;
    double value_ = 0;
    bool empty_ = true;
};
