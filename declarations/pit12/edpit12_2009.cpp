/*
 * Selects the 2009 edition row; TfrmEditPIT12_2004 does all the work.
 */
#include "declarations/pit12/edpit12_2009.h"

TfrmEditPIT12_2009::TfrmEditPIT12_2009(QWidget* owner)
    : TfrmEditPIT12_2004(owner, 2009)
{
}
