/*
 * Gives the shared annual editor the edition row of 2009.
 */
#include "declarations/pit4r/edpit4r_v3.h"

TfrmEditPIT4R_V3::TfrmEditPIT4R_V3(QWidget* owner)
    : TfrmEditPIT4R_V5(owner, Pit4REditionOfYear(2009))
{
}
