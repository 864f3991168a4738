/*
 * Starts the shared annual editor from the edition row of 2011.
 */
#include "declarations/pit4r/edpit4r_v3a.h"

TfrmEditPIT4R_V3a::TfrmEditPIT4R_V3a(QWidget* owner)
    : TfrmEditPIT4R_V5(owner, Pit4REditionOfYear(2011))
{
}
