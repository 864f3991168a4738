/*
 * Selects the 2003 edition; the 2002 form does the rest.
 */
#include "declarations/pit8b/edpit8b_2003.h"

TfrmEditPIT8b_2003::TfrmEditPIT8b_2003(QWidget* owner)
    : TfrmEditPIT8b_2002(owner, 2003)
{
}
