#pragma once

#include <QString>

// Where the payer program "p2.exe" is: in the folder of the firm option
// `optionPath` (as the export looks: an option without a folder leads beside
// the program). The name is compared without regard to case, though an exact
// name comes first. When it is not there the user is told and asked for it,
// again while the file chosen is another, until such a file is chosen or the
// dialog is cancelled.
struct PayerProgramLocation {
    QString path; // empty: not found and none chosen
    bool chosen = false; // the user pointed at it: it becomes the option
};
PayerProgramLocation LocatePayerProgram(const QString& optionPath);
