#pragma once

#include <QString>

// This module's key in the registry, below the machine and user roots.
extern const QString ModuleRegistryKey;

// A string value of this module's key "SOFTWARE\Quvomax\YD": from the user's
// registry when the key exists there, else from the machine's; empty when
// the key or the value is missing.
void ReadModuleRegistryString(const QString& Name, QString& Value);
