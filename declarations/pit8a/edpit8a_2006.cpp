/*
 * Starts the 2005 editor with the edition of 2006.
 */
#include "declarations/pit8a/edpit8a_2006.h"

TfrmEditPIT8A_2006::TfrmEditPIT8A_2006(QWidget* owner)
    : TfrmEditPIT8A_2005(owner, 2006)
{
}
