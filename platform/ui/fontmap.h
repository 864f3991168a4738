#pragma once

#include <QFont>
#include <QString>

namespace ui {

// The fonts the forms name (Arial, Tahoma, MS Sans Serif, Arial CE, Times
// New Roman, Courier New, ...) on the installed metric-compatible fonts.
// The table itself lives with the report layer, which prints with the same
// fonts; this is the forms' door to it.
QString mapFontFamily(const QString& family);
QFont mapFont(const QFont& font);
// A font as a form names it: family, size in points, bold.
QFont formFont(const QString& family, int pointSize, bool bold = false);

// Registers the table as Qt font substitutions, so that a widget given
// QFont("MS Sans Serif") directly also gets the mapped font. The program
// calls it once at start-up.
void installFontSubstitutions();

} // namespace ui
