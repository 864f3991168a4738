#pragma once

#include "common/forms/baseforms.h"

namespace ui {
class DateEdit;
class RadioGroup;
} // namespace ui
class TfrmTypUmowy;

// "Zestawienie wypłat um. zlec. i o dzieło" for the summary of bills of a
// period: the period (the working month at first), the contract types and
// the sort order. "&Wydrukuj" ends it with Yes.
class TfrmDialogWyZlecone : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDialogWyZlecone(QWidget* owner = nullptr);

    ui::DateEdit* dteOkresOd; // "Rachunki za okres od :"
    ui::DateEdit* dteOkresDo; // "do "
    TfrmTypUmowy* frmTypUmowy;
    // "Sortowanie": 0 "wg daty rachunku", 1 "wg nazwiska".
    ui::RadioGroup* rgrpSortowanie;

signals:
    // F1: the main window shows topic 147.
    void helpRequested(int context);
};

// The same for the sums by department of the working month: the types alone.
class TfrmDialogWyZleconeTyp : public TfrmDialogSzablon {
    Q_OBJECT

public:
    explicit TfrmDialogWyZleconeTyp(QWidget* owner = nullptr);

    TfrmTypUmowy* frmTypUmowy;
};
