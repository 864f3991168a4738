/*
 * Starts the 2007 editor with the edition of 2014.
 */
#include "declarations/pit8a/edpit8ar_2014.h"

TfrmEditPIT8AR_2014::TfrmEditPIT8AR_2014(QWidget* owner)
    : TfrmEditPIT8AR_2007(owner, 2014)
{
}
