#pragma once

#include <QString>

class QLibrary;

// Loads the sending library from <RootPath of the administration module>/BIN/YA/
// (an absolute path only, never a search path). The loaded library, which the
// caller owns and unloads, or nullptr when the root path is not absolute or
// loading fails.
QLibrary* LoadPortvelDll();

// The path LoadPortvelDll loads from; empty when the registry names no
// absolute root path of the administration module.
QString PortvelDllPath();
