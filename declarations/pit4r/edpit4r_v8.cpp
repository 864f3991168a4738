/*
 * Passes kind 26 to the parent, which supplies the behaviour.
 */
#include "declarations/pit4r/edpit4r_v8.h"

TfrmEditPIT4R_V8::TfrmEditPIT4R_V8(QWidget* owner)
    : TfrmEditPIT4R_V6(owner, 26)
{
}
