#pragma once

#include "declarations/pit2/edpit2_2003.h"

// One employee's PIT-2 statement of the tax years 2004 to 2011 (header Ver 3); it converts the data
// of Ver 1 and takes Ver 2 as its own.
class TfrmEditPIT2_2004 : public TfrmEditPIT2_2003 {
    Q_OBJECT

public:
    explicit TfrmEditPIT2_2004(QWidget* owner = nullptr);
};
