#pragma once

#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/form.h"

#include <QLabel>
#include <QLineEdit>

// The dialog that edits a numbering mask of printed payroll lists, with a
// preview of list number 1 under the mask on a test date.
class TfrmDlgMaskiKrutki : public ui::Form {
    Q_OBJECT

public:
    // `header` is the whole text of the header panel ("EDYCJA MASKI DLA LISTY
    // PODSTAWOWEJ").
    TfrmDlgMaskiKrutki(const QString& header, const QString& mask, QWidget* owner = nullptr);

    QLabel* pnlCaption;
    QLineEdit* edtMaska; // "Maska :"
    ui::DateEdit* edtData; // "Data :", today at first
    QLabel* lblWynik; // the expanded mask, after "Wynik : "
    ui::Button* bbnOK; // "&Zatwierdź", modal result OK
    ui::Button* bbnAnuluj; // "&Anuluj", modal result Cancel

    // The preview of the mask; a mask that cannot be expanded shows the
    // conversion message. An empty test date tests with today.
    void edtMaskaChange();
};

// Edits `mask` under `header`; true (with the edited mask) on "&Zatwierdź".
// The firm options' list-mask hook.
bool EditListMask(const QString& header, QString& mask);
