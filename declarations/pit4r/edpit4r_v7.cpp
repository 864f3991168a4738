/*
 * Passes kind 21 to the parent, which supplies the behaviour.
 */
#include "declarations/pit4r/edpit4r_v7.h"

TfrmEditPIT4R_V7::TfrmEditPIT4R_V7(QWidget* owner)
    : TfrmEditPIT4R_V6(owner, 21)
{
}
