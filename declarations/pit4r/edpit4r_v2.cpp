/*
 * Runs the shared annual editor on the edition row of 2008.
 */
#include "declarations/pit4r/edpit4r_v2.h"

TfrmEditPIT4R_v2::TfrmEditPIT4R_v2(QWidget* owner)
    : TfrmEditPIT4R_V5(owner, Pit4REditionOfYear(2008))
{
}
