#pragma once

#include "common/forms/baseforms.h"

namespace ui {
class DbEdit;
}

// Editor of one element (group) or additional value of the current
// personnel-data category: kind 0 works on the elements list, kind 1 on the
// additional values (DataSetMatrix slots 1 and 2 of the HR dictionary, as
// the register browser of kind 28 has them open).
class TfrmKategorieElementyKadrowe : public TfrmEditSzablon {
    Q_OBJECT

public:
    explicit TfrmKategorieElementyKadrowe(QWidget* owner = nullptr);

    db::DataSource* dsEdit;
    ui::DbEdit* edtNazwa; // "Nazwa elementu :"

    // Appends a row with IDPracownika -2 (element) or -3 (value) under the
    // data context's current category and shows the editor.
    void ShowAdd(int IDPracownika, int Kind);
    void ShowEdit(int Kind);
    void btnOKClick();
    void btnAnulujClick();

private:
    db::Dataset& chooseDataset(int Kind);
};
