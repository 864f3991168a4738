#pragma once

#include "common/forms/baseforms.h"

class QCheckBox;

// "Listy płac": which payroll lists the payout summary adds up. "&Zatwierdź"
// can be pressed only while at least one list is ticked.
class TfrmDialogListyWyplat : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDialogListyWyplat(QWidget* owner = nullptr);

    QCheckBox* chbPodstawowa; // "Podstawowa", ticked when the dialog opens
    QCheckBox* chbDodatkowa; // "Dodatkowa"
    QCheckBox* chbZasilkowa; // "Zasiłkowa"

    void CheckBoxClick();
};
