#pragma once

#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

// The month chooser "Aktualny Miesiąc": twelve months to pick the working
// month from. Created for each use and released after it.
class TfrmGetMonth : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmGetMonth(QWidget* owner = nullptr);

    QLabel* Panel1; // heading "ZMIANA MIESIĄCA"
    QGroupBox* RadioGroup1; // " Wybierz miesiąc : "
    QButtonGroup* RadioGroup1Items; // ids 0..11, January first
    ui::Button* BitBtn1; // "&OK", modal result OK

    // The selected month's index, 0 for January; -1 when none is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);

    // Selects the working month.
    void FormActivate();
    // A_Miesiac := the selected month; ApplyMonth.
    void BitBtn1Click();
    // Escape closes without a change.
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    // Tells that the working month was chosen (monthChosen), so that the
    // labels and browsers follow the working period.
    void ApplyMonth();

signals:
    void monthChosen();
};
