/*
 * Selects the 2012 edition row; TfrmEditPIT12_2004 does all the work.
 */
#include "declarations/pit12/edpit12_2012.h"

TfrmEditPIT12_2012::TfrmEditPIT12_2012(QWidget* owner)
    : TfrmEditPIT12_2004(owner, 2012)
{
}
