#pragma once

#include "declarations/pit8a/edpit8ar_2007.h"

// The firm's PIT-8AR (1) of the tax year 2011, header Ver 18: the 2007 form
// with the NIP without dashes; it converts the 2007 data (Ver 17).
class TfrmEditPIT8AR_2011 : public TfrmEditPIT8AR_2007 {
    Q_OBJECT

public:
    explicit TfrmEditPIT8AR_2011(QWidget* owner = nullptr);
};
