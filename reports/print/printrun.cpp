/*
 * Keeps the open firm's number in a shared global and ties the preview's progress window to an
 * object's lifetime.
 */
#include "reports/print/printrun.h"

#include "admin/qvfirm.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"

namespace reportprint {

void NoteFirm()
{
    // With no open firm, Key_Firma keeps its earlier value.
    if (CurrentFirm)
        Key_Firma = CurrentFirm->Numer;
}

PreviewProgress::PreviewProgress(TfrmWydruku& preview, int count)
    : preview_(preview)
{
    preview_.StartProgress(count);
}

PreviewProgress::~PreviewProgress()
{
    preview_.EndProgress();
}

void PreviewProgress::step()
{
    preview_.StepProgress();
}

} // namespace reportprint
