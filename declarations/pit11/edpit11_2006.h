#pragma once

#include "declarations/pit11/pit11editionform.h"

#include <QLabel>

// The PIT-11 of the years to 2006 on the combined form PIT-11/8B (14): 81
// positions, data version 15, the period in positions 4 and 5 ending on the
// dismissal day; the holiday benefit counts among other sources; every bill
// counts by its contract's type. It also makes the PIT-8B of the PIT-8B
// register (BrowseKind 11): the same positions under the header code 3.
class TfrmEditPIT11_2006 : public Pit11EditionForm {
    Q_OBJECT

public:
    explicit TfrmEditPIT11_2006(QWidget* owner = nullptr);

    // The two parts of the title: "11" and "8B"; the one the register does
    // not make is struck out.
    QLabel* lb_PIT11;
    QLabel* lb_PIT8B;

protected:
    void FormCreate() override;
    // The PIT-8B register looks for and makes headers of code 3, the PIT-11
    // register of code 4; a new header made from either register is named
    // "Deklaracja PIT - 11/8B", one made for a given employee of the PIT-11
    // register "Deklaracja PIT - 11".
    NewHeader newHeader(bool forGivenEmployee) const override;
};
