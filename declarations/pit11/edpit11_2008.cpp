/*
 * Adds nothing to the base form but its edition, found by name.
 */
#include "declarations/pit11/edpit11_2008.h"

TfrmEditPIT11_2008::TfrmEditPIT11_2008(QWidget* owner)
    : Pit11EditionForm(Pit11EditionOf("TfrmEditPIT11_2008"), owner)
{
}
