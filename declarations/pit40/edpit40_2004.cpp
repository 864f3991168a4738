/*
 * Builds the shared PIT-40 form from the edition named TfrmEdPIT40_2004.
 */
#include "declarations/pit40/edpit40_2004.h"

TfrmEdPIT40_2004::TfrmEdPIT40_2004(QWidget* owner)
    : TfrmEdPIT40_2014(owner, Pit40EditionOf(QStringLiteral("TfrmEdPIT40_2004")))
{
}
