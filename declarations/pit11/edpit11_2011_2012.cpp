/*
 * The edition looked up by name is all that this class supplies.
 */
#include "declarations/pit11/edpit11_2011_2012.h"

TfrmEditPIT11_2011_2012::TfrmEditPIT11_2011_2012(QWidget* owner)
    : Pit11EditionForm(Pit11EditionOf("TfrmEditPIT11_2011_2012"), owner)
{
}
