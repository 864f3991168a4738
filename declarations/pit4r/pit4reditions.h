#pragma once

#include "declarations/declarationeditor.h"

#include <QHash>

// Registers the creators of the monthly PIT-4 editor of 2006, the PIT-4R
// editor classes of 2007 to 2013 and of the PDF forms with the declaration factory's registry.
void RegisterPit4REditions(QHash<QString, DeclarationEditorCreator>& registry);
