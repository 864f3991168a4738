#pragma once

class TfrmWydruku;

// What the print units of reports/print share: the firm every printout is
// headed with, and the preview's progress kept honest when a report fails.
namespace reportprint {

// Key_Firma is the open firm's number for the reports that read the firm's data.
void NoteFirm();

// The preview's progress window for `count` steps, ended when the run ends,
// also by an exception.
class PreviewProgress {
public:
    PreviewProgress(TfrmWydruku& preview, int count);
    ~PreviewProgress();
    PreviewProgress(const PreviewProgress&) = delete;
    PreviewProgress& operator=(const PreviewProgress&) = delete;

    void step();

private:
    TfrmWydruku& preview_;
};

} // namespace reportprint
