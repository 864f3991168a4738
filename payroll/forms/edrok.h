#pragma once

#include "calendar/calendarpattern.h"
#include "payroll/year/newyear.h"
#include "platform/db/datasource.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/currency.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <array>
#include <memory>
#include <optional>

class CalendarChart;
class MovableHolidaysGroup;
class WeekHoursGroup;

namespace ui {
class DbEdit;
} // namespace ui

// The new-year wizard "Wprowadzanie nowego roku" / "Edycja danych roku":
// creates an accounting year of the firm with its dictionaries (constants,
// tax scale, ZUS and cost sets, minimum wage, the calendar pattern's days)
// and then every employee's calendar, or revises the data of an existing
// year. Eight pages with a side bar; nothing is kept unless "Zakończ" saves:
// the preparation and the pages' rows stay in one transaction (NewYearWork)
// until then, and a failed save keeps the wizard open with nothing written.
class TfrmEditRok : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmEditRok(QWidget* owner = nullptr);
    ~TfrmEditRok() override;

    enum Page {
        pgStart,
        pgKalendarz,
        pgStale,
        pgPodatek,
        pgKoszty,
        pgZus,
        pgKalendarze,
        pgKoniec,
        PageCount
    };

    // Side bar.
    std::array<QLabel*, PageCount> lblKroki{};
    std::array<QLabel*, PageCount> shpKroki{};
    QStackedWidget* pcStrony;

    // Page 1.
    QLineEdit* edtRok;
    QToolButton* spbRokUp;
    QToolButton* spbRokDown;
    QLabel* lblPoczRoku;
    QLabel* lblKoniecRoku;
    QComboBox* cbWzor;
    ui::Button* btnNowyWzor;
    QWidget* gbNowyWzor; // "Tworzenie nowego wzoru kalendarza"
    WeekHoursGroup* gbDni;
    MovableHolidaysGroup* gbSwieta;
    // Page 2.
    CalendarChart* Chart;
    // Page 3: the year's minimum wage (d0019Y&D), which the year's rows,
    // bills and bases cannot do without.
    QLineEdit* edtNajnizsze;
    // Pages 5 and 6.
    ui::DbGrid* grdKoszty;
    ui::Button* btnKosztyEdycja;
    ui::Button* btnKosztyDodaj;
    ui::DbGrid* grdZus;
    ui::Button* btnZusEdycja;
    ui::Button* btnZusDodaj;
    // Page 7.
    QCheckBox* chbAktywnaUmowa;
    QLabel* lblKalendarzeEdycja;
    // Buttons.
    ui::Button* btnWstecz; // "<< Wstecz"
    ui::Button* btnDalej; // "Dalej >>"
    ui::Button* btnAnuluj; // "&Anuluj", "Zakończ" on the last page

    // The wizard's views of the year's dictionary rows.
    db::TableDataset tblStale; // d0013Y&D
    db::TableDataset tblStopy; // d0014Y&D
    db::TableDataset tblKoszty; // d0006Y&D
    db::TableDataset tblZus; // d0012Y&D
    db::DataSource* dsStale;
    db::DataSource* dsStopy;
    db::DataSource* dsKoszty;
    db::DataSource* dsZus;

    // The calendar of the pattern's year shown on page 2.
    PatternYear mmtKalender;

    ui::ModalResult NewYear();
    ui::ModalResult EditYear();
    // The employees' calendars of the saved year from its pattern; NewYear
    // runs it after a save, once the wizard is closed.
    void CreateCalendars();

    bool IsNewMode() const { return newMode_; }
    int Year() const { return year_; }
    int CurrentPage() const { return pcStrony->currentIndex(); }
    int PatternKey() const;

    void GoToPage(int page);
    void btnWsteczClick();
    void btnDalejClick();
    void btnAnulujClick();
    void spbRokUpClick();
    void spbRokDownClick();
    void edtRokExit();
    void btnNowyWzorClick();
    void KosztyDodajClick();
    void KosztyEdycjaClick();
    void ZusDodajClick();
    void ZusEdycjaClick();

private:
    QWidget* buildStart();
    QWidget* buildKalendarz();
    QWidget* buildStale();
    QWidget* buildPodatek();
    QWidget* buildKoszty();
    QWidget* buildZus();
    QWidget* buildKalendarze();
    QWidget* buildKoniec();
    ui::DbEdit* edit(db::DataSource* source, const QString& field, QWidget* parent);

    void openViews();
    void setYear(int year);
    void prepare();
    void fillPatterns(int select);
    void leaveStart();
    int ensureStandardPattern();
    void showCalendar();
    void countWorkingDays();
    void postViews();
    void save();
    bool minimumWageNotLowered(sys::Currency wage);
    // False, with the refusal shown, while the page of the constants holds a
    // minimum wage it may not be left with.
    bool staleMayBeLeft();
    // The minimum wage typed on its page; nothing while its edit is empty.
    std::optional<sys::Currency> typedMinimumWage() const;
    bool cancel();
    void markSideBar(int page);
    void FormClose();
    QList<int> firmYears() const;

    std::unique_ptr<NewYearWork> work_;
    bool newMode_ = true;
    bool initialising_ = false;
    bool startIncomplete_ = false;
    bool handEdited_ = false;
    // A new year was saved: its employees' calendars follow once the wizard closed.
    bool saved_ = false;
    int year_ = 0;
    QHash<QString, QWidget*> fieldEdits_;
};

extern TfrmEditRok* frmEditRok;
