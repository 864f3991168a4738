#pragma once

#include "platform/ui/button.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QToolButton>

namespace db {
class Dataset;
class DataSource;
} // namespace db

// Rules of an employee's leave events (f0018Y&D), without widgets. Every
// quantity is a count of hours; a day of leave is 8 hours.
namespace leave {

inline constexpr int HoursPerDay = 8;

// Kinds of event (`Typ`).
inline constexpr int KindOpening = 1;
inline constexpr int KindAdded = 2;
inline constexpr int KindTermination = 3;

// The name of a kind as shown; empty for any other value.
QString kindName(int kind);

// An hour count as days and hours, both truncated toward zero, so -20 hours
// are -2 days and -4 hours.
struct DaysHours {
    int days = 0;
    int hours = 0;
    bool operator==(const DaysHours&) const = default;
};
DaysHours split(int hours);
// "%d dn. %d godz." of an hour count.
QString hoursText(int hours);

// The hour count of days and hours as typed; an empty text counts as 0, any
// other text that is not a whole number throws sys::FormatError quoting it.
int joinTyped(const QString& days, const QString& hours);

// The days spin beside the amount due. An entitlement (kinds 1 and 2) goes
// down by a day but never below one day; a termination (kind 3) is negative,
// so its "down" takes a day back, never above minus one day. Up has no bound.
int dueSpinDown(int kind, int hours);
int dueSpinUp(int kind, int hours);

// The month spin: one month either way, held within 1..12.
int stepMonth(int month, int delta);

// The amount due of a termination in `month`: the part of the year's opening
// entitlement that falls to the months after leaving is taken away, truncated
// toward zero as whole hours.
int terminationDue(int openingHours, int month);

} // namespace leave

// The editor of one leave event, "Edycja danych urlopowych ". The card sets
// OpeningHours (the year's opening balance in hours, -1 without one) and
// calls ShowAddEvent or ShowEditEvent with the data source of the year's
// events; the dialog appends or edits the current row and posts it on
// "&Zatwierdź". Cancel, Escape and the close box cancel the row, so no
// pending event is left behind.
class TfrmDlgUrlopy : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmDlgUrlopy(QWidget* owner = nullptr);

    ui::DbComboBox* cbTyp;
    ui::DbEdit* dbeMiesiac;
    QToolButton* spbMiesiacUp;
    QToolButton* spbMiesiacDown;
    QLineEdit* dbeNalezny_D;
    QLineEdit* dbeNalezny_H;
    QToolButton* spbNaleznyUp;
    QToolButton* spbNaleznyDown;
    QLineEdit* edWykorzystany_D;
    QLineEdit* edWykorzystany_H;
    QLineEdit* edZalegly_D;
    QLineEdit* edZalegly_H;
    ui::Button* bbnOK;
    ui::Button* bbnAnuluj;

    // The year's opening balance in hours, -1 when the year has none.
    int OpeningHours = -1;

    ui::ModalResult ShowAddEvent(db::DataSource* source, qint64 employeeId);
    ui::ModalResult ShowEditEvent(db::DataSource* source);

    bool openingOnly() const { return OpeningOnly; }

    void bbnOKClick();
    void bbnAnulujClick();
    void cbTypChange();
    void spbMiesiacUpClick();
    void spbMiesiacDownClick();
    void spbNaleznyUpClick();
    void spbNaleznyDownClick();
    void NaleznyExit();
    void WykorzystanyExit();
    void ZaleglyExit();

private:
    // One hour count with its days and hours fields.
    struct Amount {
        const char* field;
        QLineEdit* days;
        QLineEdit* hours;
    };

    db::Dataset& events() const;
    void setMode();
    void showAmounts();
    void showAmount(const Amount& amount);
    // Rule of leaving a field: the count from the typed days and hours; a
    // text that is no number keeps the count and throws after showing it.
    void applyTyped(const Amount& amount);
    // Writes every amount still being typed; false when one was refused.
    bool applyPending();
    int hoursOf(const char* field) const;
    void setHours(const char* field, int hours);
    void moveMonth(int delta);
    void applyTermination();
    void FormClose(ui::CloseAction& action);

    db::DataSource* dsUrlop = nullptr;
    bool OpeningOnly = false;
    Amount nalezny_;
    Amount wykorzystany_;
    Amount zalegly_;
};
