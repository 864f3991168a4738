/*
 * Only picks the edition by name; the base form does the rest.
 */
#include "declarations/pit11/edpit11_2007.h"

TfrmEditPIT11_2007::TfrmEditPIT11_2007(QWidget* owner)
    : Pit11EditionForm(Pit11EditionOf("TfrmEditPIT11_2007"), owner)
{
}
