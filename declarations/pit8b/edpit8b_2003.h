#pragma once

#include "declarations/pit8b/edpit8b_2002.h"

// One person's PIT-8B of the working year 2003 (header Ver 13, 74
// positions): the 2002 form with a costs box in every row but the last and
// the owner's address for a firm of a natural person; it converts the 2002
// data (Ver 12).
class TfrmEditPIT8b_2003 : public TfrmEditPIT8b_2002 {
    Q_OBJECT

public:
    explicit TfrmEditPIT8b_2003(QWidget* owner = nullptr);
};
