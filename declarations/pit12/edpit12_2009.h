#pragma once

#include "declarations/pit12/edpit12_2004.h"

// One employee's PIT-12 statement for the working years 2009 to 2011 (header Ver 4, 20 positions,
// the PESEL of its own).
class TfrmEditPIT12_2009 : public TfrmEditPIT12_2004 {
    Q_OBJECT

public:
    explicit TfrmEditPIT12_2009(QWidget* owner = nullptr);
};
