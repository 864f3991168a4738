#pragma once

#include "platform/ui/editmask.h"

#include <QLineEdit>

namespace ui {

enum class CharCase { Normal, Upper, Lower };

// The single-line edit of the forms: an optional edit mask (see EditMask),
// an upper- or lower-case option and a maximum length.
//
// With a mask, leaving the edit after changing it checks the text: a text
// that breaks the mask is reported through handleException() as
// "Nieprawidłowa wartość. Naciśnij Esc, aby porzucić zmiany.", and the focus
// comes back to the faulty place. Escape in a changed edit brings back the
// value it had when it got the focus.
class MaskEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit MaskEdit(QWidget* parent = nullptr);

    void setEditMask(const QString& mask);
    const EditMask& editMask() const { return mask_; }

    void setCharCase(CharCase charCase);
    CharCase charCase() const { return charCase_; }

    // The stored value: through the mask when there is one, else the text.
    QString value() const;
    // Shows a stored value; the edit counts as unchanged afterwards.
    void setValue(const QString& value);

    // The user changed the text since it was last set or committed.
    bool isEdited() const { return edited_; }

    // True when the text satisfies the mask (always without a mask).
    bool isValid() const;
    // Checks as leaving the edit does; on a fault reports it, puts the
    // cursor there and returns false.
    bool validateEdit();

    static QString invalidInputText();

    // Moves the cursor back to the first empty place of the mask when it
    // stands past it with nothing selected, where the next key goes.
    void toFirstEmptyPlace();

signals:
    // The user left the edit, or pressed Enter, with a changed and valid text.
    void valueCommitted();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    EditMask mask_;
    CharCase charCase_ = CharCase::Normal;
    QString valueOnEntry_;
    bool committing_ = false;
    bool edited_ = false;
};

} // namespace ui
