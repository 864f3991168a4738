/*
 * Sets the shared annual editor to the edition row of 2013.
 */
#include "declarations/pit4r/edpit4r_v4.h"

TfrmEditPIT4R_V4::TfrmEditPIT4R_V4(QWidget* owner)
    : TfrmEditPIT4R_V5(owner, Pit4REditionOfYear(2013))
{
}
