#pragma once

#include "rtf/dlgzaswozar.h"

#include <QCheckBox>

// The certificate of earnings' parameters with the employee's newest
// employment contract and the charge on his pay.
class TdlgZaswiadOWynagrodzeniu : public TfrmDlgZaswiadczeOZar {
    Q_OBJECT

public:
    explicit TdlgZaswiadOWynagrodzeniu(QWidget* owner = nullptr);

    QLineEdit* edStanowisko;
    QLineEdit* edUmowaNaCzas;
    QLineEdit* edDataZawarciaUmowy; // read-only and disabled, as the three dates
    QLineEdit* edDataOd;
    QLineEdit* edDataDo;
    QCheckBox* chbxJestObciazone;
    QLineEdit* edKwotaObciazenia;
    QLineEdit* edTytulObciazenia;

    // The employee whose contract was loaded.
    int PersonId = 0;

    // The two charge edits take input only while the pay is charged.
    void chbxJestObciazoneClick();
    // Fills the five contract edits from the employee's newest employment
    // contract (by the date it was made), or empties them when he has none.
    void LoadLastUmowa(int personId);
};
