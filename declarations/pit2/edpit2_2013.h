#pragma once

#include "declarations/pit2/edpit2_2003.h"

// One employee's PIT-2 statement of the tax years 2013 to 2016 (header Ver 5, six positions without
// the address); it converts the data of Ver 1, 3 and 4.
class TfrmEditPit2_2013 : public TfrmEditPIT2_2003 {
    Q_OBJECT

public:
    explicit TfrmEditPit2_2013(QWidget* owner = nullptr);
};
