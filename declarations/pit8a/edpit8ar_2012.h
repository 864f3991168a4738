#pragma once

#include "declarations/pit8a/edpit8ar_2007.h"

// The firm's PIT-8AR (2) of 2012, header Ver 19: rows 6, 7, 14 and 16 in złoty
// and grosze; it converts the 2007 data (Ver 17).
class TfrmEditPIT8AR_2012 : public TfrmEditPIT8AR_2007 {
    Q_OBJECT

public:
    explicit TfrmEditPIT8AR_2012(QWidget* owner = nullptr);
};
