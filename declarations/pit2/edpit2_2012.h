#pragma once

#include "declarations/pit2/edpit2_2003.h"

// One employee's PIT-2 statement of the tax years 2012 (header Ver 4, position 1 the PESEL or the
// NIP); it converts the data of Ver 1 and 3.
class TfrmEditPIT2_2012 : public TfrmEditPIT2_2003 {
    Q_OBJECT

public:
    explicit TfrmEditPIT2_2012(QWidget* owner = nullptr);
};
