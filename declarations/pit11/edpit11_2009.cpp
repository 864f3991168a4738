/*
 * Hands the base form the edition found under this class's name.
 */
#include "declarations/pit11/edpit11_2009.h"

TfrmEditPIT11_2009::TfrmEditPIT11_2009(QWidget* owner)
    : Pit11EditionForm(Pit11EditionOf("TfrmEditPIT11_2009"), owner)
{
}
