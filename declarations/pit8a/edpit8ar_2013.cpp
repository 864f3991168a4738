/*
 * Starts the 2007 editor with the edition of 2013.
 */
#include "declarations/pit8a/edpit8ar_2013.h"

TfrmEditPIT8AR_2013::TfrmEditPIT8AR_2013(QWidget* owner)
    : TfrmEditPIT8AR_2007(owner, 2013)
{
}
