#pragma once

#include "calendar/calendarpattern.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

class CalendarChart;
class MovableHolidaysGroup;
class WeekHoursGroup;

namespace ui {
class MaskEdit;
}

// "Edycja wzoru kalendarza": a calendar pattern of the shared dictionary (its
// name in d0004Y&D, its days in d0005Y&D). A new pattern, or an existing one
// without days in the working year, gets a year generated from the weekly
// hours and the public holidays; an existing one shows its days of the
// working year. Single days are changed on the chart. Nothing is written
// before "&Zatwierdź", which stores the name and replaces the days of the
// year shown in one transaction; "&Anuluj" leaves the dictionary untouched.
//
// The register browser creates the editor for the calendar-pattern kind,
// calls ShowAdd (Dodaj) or ShowEdit (Edycja, the pattern under its cursor),
// which show it modally, and frees it.
class TfrmEditWzorKalendarza : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmEditWzorKalendarza(QWidget* owner = nullptr);

    QLineEdit* edtNazwa;
    QGroupBox* gbKalendarz;
    CalendarChart* Chart;
    QGroupBox* gbTworzenie;
    ui::MaskEdit* edtRok;
    QToolButton* spbRokUp;
    QToolButton* spbRokDown;
    WeekHoursGroup* gbDni;
    ui::Button* btnTworz;
    MovableHolidaysGroup* gbSwieta;
    ui::Button* btnNowyRok;
    ui::Button* btnEdytuj;
    ui::Button* btnOK;
    ui::Button* btnAnuluj;

    // The pattern names (d0004Y&D) in the dictionary folder.
    db::TableDataset tblWzory;
    // The days of the one year being shown.
    PatternYear mmtKalender;

    // A new pattern: Monday to Friday at 8 hours, to be generated.
    ui::ModalResult ShowAdd();
    // The pattern at the cursor of the browse dataset of the calendar-pattern
    // kind, with its days of the working year A_Rok.
    ui::ModalResult ShowEdit();

    void btnTworzClick();
    void btnOKClick();
    void btnAnulujClick();
    void spbRokUpClick();
    void spbRokDownClick();

    // The key of the pattern being edited; 0 for a new one not yet saved.
    int PatternKey() const { return key_; }
    // A year was generated or a day changed since the editor opened.
    bool IsModified() const { return modified_; }

private:
    void Prepare();
    void Preset2001();
    void showCalendar(bool shown);
    bool nameChanged() const;
    void save();
    db::Session& session() const;

    bool newPattern_ = false;
    bool modified_ = false;
    int key_ = 0;
    QString storedName_;
};
