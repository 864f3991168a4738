#pragma once

#include "common/forms/baseforms.h"

#include <array>

class QLabel;
class QLineEdit;
namespace ui {
class DbNumericEdit;
}

// Editor of the income-tax scale of the working year (d0014Y&D, one row per
// year): for bands 1 to 4 the upper threshold, the rate and the plus amount,
// beside the computed lower threshold. The caller sets BrowseKind to
// bkStopyPodatGet, creates the form, which puts the working year's row into
// edit state (or starts it), shows it modally and frees it; destroying it
// closes the data context's datasets.
class TfrmEditStopyPodatk : public TfrmEditSzablon {
    Q_OBJECT

public:
    explicit TfrmEditStopyPodatk(QWidget* owner = nullptr);

    db::DataSource* dsEdit;
    // Bands 1 to 5 (index 0 to 4); band 5 and "Stopawolna" are hidden.
    std::array<ui::DbNumericEdit*, 5> edtStopa;
    std::array<ui::DbNumericEdit*, 5> edtProc;
    std::array<ui::DbNumericEdit*, 5> edtPlusKwota;
    std::array<QLineEdit*, 5> edtDolnyProg;
    ui::DbNumericEdit* edtStopawolna;
    QLabel* lblStopawolna;

    void FormCreate();
    void FormShow();
    void FormDestroy();
    void btnOKClick();
    void btnAnulujClick();
    // Band 1 starts at 0; band k at the upper threshold of band k - 1, or 0
    // when that is empty.
    void ObliczDolneProgi();
};
