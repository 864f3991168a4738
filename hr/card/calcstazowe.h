#pragma once

#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QLineEdit>

// The small calculator of the "Bilans otwarcia" tab that turns years and
// months of work into months. The caller sets Months, shows it modally and
// reads Months back when the result is OK.
class TfrmCalcStazowe : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmCalcStazowe(QWidget* owner = nullptr);

    int Months = 0;

    QLineEdit* edLataPracy; // "Liczba lat pracy :"
    QLineEdit* edMiesiacePracy; // "Liczba miesięcy pracy :"
    QLineEdit* edRazem; // "Łączna liczba miesięcy pracy  :", read-only
    ui::Button* btnZatwierdz;
    ui::Button* btnAnuluj;

    void FormShow();
    // Months from the two edits, shown in the total.
    void Recalc();
};
