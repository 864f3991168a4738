#pragma once

#include "platform/ui/fieldlink.h"
#include "platform/ui/maskedit.h"

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QToolButton;

namespace ui {

// A date typed as "dd-mm-yyyy" through an edit mask, with a button that
// drops a calendar. The date may be empty (all blanks). Leaving the edit, or
// Enter, with a text that is not a date reports "'31-02-2023' nie jest
// poprawną datą" through handleException() and keeps the focus. While the
// calendar is open Enter picks the day instead of moving to the next field.
class DateEdit : public QWidget {
    Q_OBJECT

public:
    explicit DateEdit(QWidget* parent = nullptr);

    // An invalid QDate when empty or not a date.
    QDate date() const;
    void setDate(const QDate& date);
    bool isEmpty() const;
    void clear() { setDate(QDate()); }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    MaskEdit* editor() const { return edit_; }
    bool isPopupVisible() const;
    void showPopup();
    void hidePopup();

signals:
    // The user changed the date and left the edit, pressed Enter, or picked a day.
    void dateCommitted();
    // The user typed into the edit.
    void edited();

protected:
    // Checks the text; false (after reporting) when it is no date.
    bool validate();

private:
    void picked(const QDate& date);

    MaskEdit* edit_;
    QToolButton* button_;
    QCalendarWidget* calendar_ = nullptr;
    QWidget* popup_ = nullptr;
};

// The date edit bound to a date or date-time field; empty stores null.
class DbDateEdit : public DateEdit, public DataAware {
    Q_OBJECT

public:
    explicit DbDateEdit(QWidget* parent = nullptr);

    void setReadOnly(bool readOnly) { link_.setReadOnly(readOnly); }
};

} // namespace ui
