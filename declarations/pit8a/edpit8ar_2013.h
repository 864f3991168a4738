#pragma once

#include "declarations/pit8a/edpit8ar_2007.h"

// The firm's PIT-8AR (3) of 2013, header Ver 20: without the payer's address,
// 202 positions; it converts the 2012 data (Ver 19).
class TfrmEditPIT8AR_2013 : public TfrmEditPIT8AR_2007 {
    Q_OBJECT

public:
    explicit TfrmEditPIT8AR_2013(QWidget* owner = nullptr);
};
