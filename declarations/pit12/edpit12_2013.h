#pragma once

#include "declarations/pit12/edpit12_2004.h"

// One employee's PIT-12 statement for the working years 2013 and later (header Ver 6, 19
// positions).
class TfrmEditPIT12_2013 : public TfrmEditPIT12_2004 {
    Q_OBJECT

public:
    explicit TfrmEditPIT12_2013(QWidget* owner = nullptr);
};
