/*
 * Selects the 2004 edition row; TfrmEditPIT2_2003 does all the work.
 */
#include "declarations/pit2/edpit2_2004.h"

TfrmEditPIT2_2004::TfrmEditPIT2_2004(QWidget* owner)
    : TfrmEditPIT2_2003(owner, 2004)
{
}
