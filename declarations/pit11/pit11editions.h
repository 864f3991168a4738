#pragma once

#include "declarations/declarationeditor.h"

#include <QHash>

// Registers the creators of every PIT-11 editor class with the
// declaration factory's registry.
void RegisterPit11Editions(QHash<QString, DeclarationEditorCreator>& registry);
