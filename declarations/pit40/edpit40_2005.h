#pragma once

#include "declarations/pit40/edpit40_2014.h"

// The PIT-40 (13) of the tax year 2005, header Ver 15, 78 positions: the
// payer's kind "T"/"N", the costs of earning by unbound radio buttons, the tax
// due to the whole złoty.
class TfrmEdPIT40_2005 : public TfrmEdPIT40_2014 {
    Q_OBJECT

public:
    explicit TfrmEdPIT40_2005(QWidget* owner = nullptr);
};
