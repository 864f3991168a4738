#pragma once

#include "declarations/declarationeditor.h"

#include <QHash>

// Registers the creators of the PIT-8A and PIT-8AR editor classes with the
// declaration factory's registry.
void RegisterPit8AEditions(QHash<QString, DeclarationEditorCreator>& registry);
