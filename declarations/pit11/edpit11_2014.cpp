/*
 * Builds the 2014 form by passing its own table entry to the 2013 form.
 */
#include "declarations/pit11/edpit11_2014.h"

TfrmEditPIT11_2014::TfrmEditPIT11_2014(QWidget* owner)
    : TfrmEditPIT11_2013(Pit11EditionOf("TfrmEditPIT11_2014"), owner)
{
}
