/*
 * Selects the 2012 edition row; TfrmEditPIT2_2003 does all the work.
 */
#include "declarations/pit2/edpit2_2012.h"

TfrmEditPIT2_2012::TfrmEditPIT2_2012(QWidget* owner)
    : TfrmEditPIT2_2003(owner, 2012)
{
}
