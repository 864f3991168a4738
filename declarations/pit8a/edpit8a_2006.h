#pragma once

#include "declarations/pit8a/edpit8a_2005.h"

// The firm's monthly PIT-8A of the tax year 2006 (official form PIT-8A (13)),
// header Ver 16: the 2005 form with taxes and the remuneration in whole
// złoty.
class TfrmEditPIT8A_2006 : public TfrmEditPIT8A_2005 {
    Q_OBJECT

public:
    explicit TfrmEditPIT8A_2006(QWidget* owner = nullptr);
};
