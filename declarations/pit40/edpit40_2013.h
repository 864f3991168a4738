#pragma once

#include "declarations/pit40/edpit40_2014.h"

// The PIT-40 (19) of the tax year 2013, header Ver 20; it converts the
// 2011-2012 layout (Ver 19) by its map of positions.
class TfrmEdPIT40_2013 : public TfrmEdPIT40_2014 {
    Q_OBJECT

public:
    explicit TfrmEdPIT40_2013(QWidget* owner = nullptr);
};
