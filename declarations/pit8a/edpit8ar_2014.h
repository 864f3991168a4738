#pragma once

#include "declarations/pit8a/edpit8ar_2007.h"

// The firm's PIT-8AR (4) of 2014, header Ver 21: the 2013 form; it converts
// the 2013 data (Ver 20).
class TfrmEditPIT8AR_2014 : public TfrmEditPIT8AR_2007 {
    Q_OBJECT

public:
    explicit TfrmEditPIT8AR_2014(QWidget* owner = nullptr);
};
