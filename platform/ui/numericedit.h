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
class DbNumericEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit DbNumericEdit(QWidget* parent = nullptr);

    void setDataSource(db::DataSource* source) { link_.setDataSource(source); }
    db::DataSource* dataSource() const { return link_.dataSource(); }
    void setDataField(const QString& name) { link_.setFieldName(name); }
    const QString& dataField() const { return link_.fieldName(); }
    db::Field* field() const { return link_.field(); }
    FieldLink& link() { return link_; }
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

    FieldLink link_;
    bool signed_ = true;
};

} // namespace ui
