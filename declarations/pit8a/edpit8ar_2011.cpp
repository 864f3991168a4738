/*
 * Starts the 2007 editor with the edition of 2011.
 */
#include "declarations/pit8a/edpit8ar_2011.h"

TfrmEditPIT8AR_2011::TfrmEditPIT8AR_2011(QWidget* owner)
    : TfrmEditPIT8AR_2007(owner, 2011)
{
}
