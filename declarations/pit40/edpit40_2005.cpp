/*
 * Builds the shared PIT-40 form from the edition named TfrmEdPIT40_2005.
 */
#include "declarations/pit40/edpit40_2005.h"

TfrmEdPIT40_2005::TfrmEdPIT40_2005(QWidget* owner)
    : TfrmEdPIT40_2014(owner, Pit40EditionOf(QStringLiteral("TfrmEdPIT40_2005")))
{
}
