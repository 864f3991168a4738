#pragma once

#include "declarations/pit11/pit11editionform.h"

// The PIT-11 of 2013 (official form PIT-11 (20)): 75 positions, data version
// 21; converts the declarations stored by the 2011-2012 edition.
class TfrmEditPIT11_2013 : public Pit11EditionForm {
    Q_OBJECT

public:
    explicit TfrmEditPIT11_2013(QWidget* owner = nullptr);

    QCheckBox* chb_Poz_24_1;
    QCheckBox* chb_Poz_24_2;
    QCheckBox* chb_Poz_24_3;
    QCheckBox* chb_Poz_24_4;
    ui::DbRadioGroup* dbePoz_72;

protected:
    TfrmEditPIT11_2013(const Pit11Edition& edition, QWidget* owner);
};
