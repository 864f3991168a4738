/*
 * Starts the 2007 editor with the edition of 2012.
 */
#include "declarations/pit8a/edpit8ar_2012.h"

TfrmEditPIT8AR_2012::TfrmEditPIT8AR_2012(QWidget* owner)
    : TfrmEditPIT8AR_2007(owner, 2012)
{
}
