#pragma once

#include "hr/dictionaries/dictpicker.h"

#include <QListWidget>

// The tax-office picker "Wybierz Urząd Skarbowy" over the browse dataset of
// the data context (it sets BrowseKind to bkUrzedySkGet itself). By
// PickTarget its "&Wybierz" copies the office into the employee card being
// edited ('P' and any other value but 'I' and 'F'), returns the name only
// ('I', SelectedName) or copies nothing ('F'). It can add, change and delete
// offices through the tax-office editor.
class TfrmDlgUS : public TfrmDictionaryPicker {
    Q_OBJECT

public:
    explicit TfrmDlgUS(QWidget* owner = nullptr);

    QString SelectedName;

    QListWidget* lbKonta; // "Wy&bierz numer konta bankowego :"

    // Lists the five accounts of the current office, the third selected.
    void FillAccounts();

protected:
    void Pick() override;
    ui::FormPtr<TfrmDictionaryEditor> MakeEditor() override;
};
