/*
 * Builds the 2013 form from its table entry; the protected constructor also serves derived
 * editions and points the named controls at the base form's widgets.
 */
#include "declarations/pit11/edpit11_2013.h"

TfrmEditPIT11_2013::TfrmEditPIT11_2013(QWidget* owner)
    : TfrmEditPIT11_2013(Pit11EditionOf("TfrmEditPIT11_2013"), owner)
{
}

TfrmEditPIT11_2013::TfrmEditPIT11_2013(const Pit11Edition& edition, QWidget* owner)
    : Pit11EditionForm(edition, owner)
    , chb_Poz_24_1(costTypeBoxes[0])
    , chb_Poz_24_2(costTypeBoxes[1])
    , chb_Poz_24_3(costTypeBoxes[2])
    , chb_Poz_24_4(costTypeBoxes[3])
    , dbePoz_72(pitRChoice)
{
}
