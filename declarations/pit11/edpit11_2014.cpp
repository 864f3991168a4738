#include "declarations/pit11/edpit11_2014.h"

TfrmEditPIT11_2014::TfrmEditPIT11_2014(QWidget* owner)
    : TfrmEditPIT11_2013(owner)
{
}

void TfrmEditPIT11_2014::SetEditionConstants()
{
    PositionCount = Pit11Calculation::PositionCount;
    DataVersion = 22;
}
