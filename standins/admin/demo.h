#pragma once

#include <QString>

namespace standin {

// The folder of the demo installation: "zentara/demo" in the user's data folder
// (XDG_DATA_HOME, usually ~/.local/share).
QString demoRoot();

enum class DemoResult { Created, AlreadyThere };

// Creates the demo installation in `root` (demoRoot() when empty): one firm with
// a neutral Polish name and the administrator "ADMIN" without a password, who
// may run both modules and holds every right in the firm. When an installation
// is there already nothing is changed. Registry values are written as for any
// installation; `adminProgram` as in InstallationOptions. On failure nothing is
// left behind and AdminError says why.
DemoResult createDemoInstallation(const QString& root = {}, const QString& adminProgram = {});

} // namespace standin
