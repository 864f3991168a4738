#pragma once

#include "calendar/personcalendar.h"
#include "common/forms/baseforms.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPointer>

// "Tworzenie kalendarzy": gives the employees marked in a grid over
// employees (Id, DataZatrudnienia, DataZwolnienia) the calendar of the
// working year A_Rok from a pattern chosen among those with a day in that
// year.
class TfrmDialogKalndarze : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDialogKalndarze(QWidget* owner = nullptr);

    QGroupBox* gbWzory; // "Wybierz wzór kalendarza"
    QListWidget* lbxWzory;
    QGroupBox* gbOpcje; // "Opcje"
    QCheckBox* chbNiePrzypisuj;
    QCheckBox* chbAktywnaUmowa;

    // Shows the dialog modally for the grid's marked employees and frees it.
    static ui::ModalResult CreateForGrid(ui::DbGrid& Grid);

    void SetGrid(ui::DbGrid* grid);
    void bbnOKClick();
    // The run's flags by the two options.
    int Flags() const;

private:
    QPointer<ui::DbGrid> grid_;
    std::vector<CalendarPatternName> patterns_;
};
