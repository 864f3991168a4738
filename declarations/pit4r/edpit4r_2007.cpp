/*
 * Opens the shared annual editor with the edition row of 2007.
 */
#include "declarations/pit4r/edpit4r_2007.h"

TfrmEditPIT4R_2007::TfrmEditPIT4R_2007(QWidget* owner)
    : TfrmEditPIT4R_V5(owner, Pit4REditionOfYear(2007))
{
}
