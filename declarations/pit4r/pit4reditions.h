#pragma once

#include "declarations/uqvydfabrykapit.h"

#include <QHash>

// Registers the creators of the PIT-4R editor classes on the PDF form with
// the declaration factory's registry.
void RegisterPit4REditions(QHash<QString, DeclarationEditorCreator>& registry);
