#pragma once

#include "calendar/personcalendar.h"
#include "common/widgets/progressall.h"
#include "platform/db/dataset.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QLabel>
#include <QList>

// "Proces tworzenia kalendarzy pracowników": copies a calendar pattern's
// year into the calendars of a set of employees, one transaction per
// employee, with a progress bar and a cancel that takes effect before the
// next employee (calendars already created stay).
//
// The employees are the rows of a dataset with Id, DataZatrudnienia and
// DataZwolnienia (only the rows among `Bookmarks`, when given), or, without
// a dataset, the firm's employees with Etat true and Archiwum false.
class TfrmProgressCalenders : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmProgressCalenders(QWidget* owner = nullptr);

    QLabel* lbInfo;
    QLabel* lbProgress;
    StepProgressBar* pbProgress;
    ui::Button* btnAnuluj; // "&Anuluj"

    // Builds the window for a run: the employee set prepared and the bar at
    // 0 of the number of employees, step 1.
    static ui::FormPtr<TfrmProgressCalenders> CreateForPattern(int Flags,
        const QList<db::Bookmark>* Bookmarks, db::Dataset* Employees, int PatternId, int Year);

    // Checks the pattern (its errors are raised before anything is written),
    // then creates the calendars; ends with CalendarsRunText unless
    // cancelled.
    void Run();
    // The calendar of one employee by the run's flags; counts a created one
    // and one skipped for the calendar he has.
    void CreateForEmployee(int id);

    int Flags = 0;
    int PatternId = 0;
    int Year = 0;
    int Created() const { return created_; }
    bool Running() const { return running_; }

    void btnAnulujClick();

private:
    struct Employee {
        int id = 0;
        QDate hired;
        QDate released;
    };
    void FormCloseQuery(bool& canClose);

    std::vector<Employee> employees_;
    std::unique_ptr<EmployeeCalendarCopy> copy_;
    PatternYear pattern_;
    int created_ = 0;
    int notEmployed_ = 0;
    int hadCalendar_ = 0;
    bool running_ = false;
    bool cancelled_ = false;
};

// "Utworzono 1 kalendarz pracownika.", "Utworzono 2 kalendarze pracowników.",
// "Utworzono 5 kalendarzy pracowników."
QString CalendarsCreatedText(int count);
// What a finished run says: how many calendars it made and, when none, how
// many employees each option left out, in the option's words.
QString CalendarsRunText(int created, int notEmployed, int hadCalendar);
