/*
 * Builds the shared PIT-40 form from the edition named TfrmEdPIT40_2008.
 */
#include "declarations/pit40/edpit40_2008.h"

TfrmEdPIT40_2008::TfrmEdPIT40_2008(QWidget* owner)
    : TfrmEdPIT40_2014(owner, Pit40EditionOf(QStringLiteral("TfrmEdPIT40_2008")))
{
}
