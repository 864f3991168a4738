#pragma once

#include "declarations/declarationeditor.h"

#include <QHash>

// Registers the creators of the PIT-40 editor classes of the tax years 2004
// to 2014 with the declaration factory's registry.
void RegisterPit40Editions(QHash<QString, DeclarationEditorCreator>& registry);
