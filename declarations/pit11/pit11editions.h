#pragma once

#include "declarations/uqvydfabrykapit.h"

#include <QHash>

// Registers the creators of the PIT-11 editor classes built so far with the
// declaration factory's registry.
void RegisterPit11Editions(QHash<QString, DeclarationEditorCreator>& registry);
