/*
 * Selects the 2013 edition row; TfrmEditPIT2_2003 does all the work.
 */
#include "declarations/pit2/edpit2_2013.h"

TfrmEditPit2_2013::TfrmEditPit2_2013(QWidget* owner)
    : TfrmEditPIT2_2003(owner, 2013)
{
}
