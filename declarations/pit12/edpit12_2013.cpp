/*
 * Selects the 2013 edition row; TfrmEditPIT12_2004 does all the work.
 */
#include "declarations/pit12/edpit12_2013.h"

TfrmEditPIT12_2013::TfrmEditPIT12_2013(QWidget* owner)
    : TfrmEditPIT12_2004(owner, 2013)
{
}
