#pragma once

#include <QFont>
#include <QString>

namespace report {

// The reports and forms name fonts that are not installed here. Each is mapped
// once to an installed font with the same metrics, so that texts still fit the
// boxes their layouts measured for them:
//   Arial, Arial CE, Helvetica          -> Liberation Sans
//   Arial Narrow                        -> Liberation Sans Narrow
//   Times New Roman (CE), Times         -> Liberation Serif
//   Courier New (CE), Courier           -> Liberation Mono
//   Tahoma, MS Sans Serif, Verdana      -> DejaVu Sans
// Matching ignores case. A name not in the table is returned unchanged.
QString mapFontFamily(const QString& family);

// A copy of `font` with its family mapped as above.
QFont mapFont(const QFont& font);

} // namespace report
