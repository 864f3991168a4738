#pragma once

#include "common/forms/baseforms.h"

#include <QComboBox>
#include <QLabel>

namespace db {
class Session;
}

// The offer, at start-up, of a batch recalculation after a change of the
// FGŚP rate that was left in the middle of its run: its modal result is 1
// for "Nic nie rób", 2 for "Ponownie uruchom przeliczanie" and 3 for
// "Anuluj przeliczanie".
class TfrmRecalcSalaryDlg : public TfrmDialogSzablon {
    Q_OBJECT

public:
    // The process's user and status are read from `folder` on `session`.
    TfrmRecalcSalaryDlg(QWidget* owner, db::Session& session, const QString& folder);

    QLabel* lblInfo;
    QComboBox* cbOptions;

    void SetCalcId(int calcId) { calcId_ = calcId; }
    void FormShow();
    void bbnOKClick();
    void FormResize();

private:
    db::Session& session_;
    QString folder_;
    int calcId_ = 0;
};
