#pragma once

#include "platform/ui/fieldlink.h"

#include <QLineEdit>

namespace ui {

// A number field: integer, float or money. Right-aligned; accepts digits,
// one decimal separator ("," or "."), spaces between digit groups and, when
// signed, a leading minus. Shows the field's display text (its display
// format) while not focused and the plain number, or the field's edit format,
// while focused. Empty text stores null. A text that is no number, or a
// fraction for an integer field, is reported on commit and keeps the focus.
class DbNumericEdit : public QLineEdit, public DataAware {
    Q_OBJECT

public:
    explicit DbNumericEdit(QWidget* parent = nullptr);

    void setReadOnly(bool readOnly) { link_.setReadOnly(readOnly); }
    bool isReadOnly() const { return QLineEdit::isReadOnly(); }

    void setSigned(bool isSigned);
    bool isSigned() const { return signed_; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showField();
    void commit();
    void write();
    QString editText() const;

    bool signed_ = true;
};

} // namespace ui
