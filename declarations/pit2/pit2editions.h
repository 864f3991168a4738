#pragma once

#include "declarations/declarationeditor.h"

#include <QHash>

// Registers the creators of the PIT-2 editor classes with the declaration
// factory's registry.
void RegisterPit2Editions(QHash<QString, DeclarationEditorCreator>& registry);
