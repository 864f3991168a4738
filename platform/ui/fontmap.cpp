/*
 * Passes font mapping on to the report layer, builds form fonts from the mapped family, and can
 * register the mapping with Qt for a fixed list of family names.
 */
#include "platform/ui/fontmap.h"

#include "platform/report/fontmap.h"

namespace ui {

QString mapFontFamily(const QString& family)
{
    return report::mapFontFamily(family);
}

QFont mapFont(const QFont& font)
{
    return report::mapFont(font);
}

QFont formFont(const QString& family, int pointSize, bool bold)
{
    QFont font(mapFontFamily(family), pointSize);
    font.setBold(bold);
    return font;
}

void installFontSubstitutions()
{
    static const char* const named[] = {
        "Arial",
        "Arial CE",
        "Arial Narrow",
        "Helvetica",
        "Tahoma",
        "MS Sans Serif",
        "Microsoft Sans Serif",
        "Verdana",
        "Times New Roman",
        "Times New Roman CE",
        "Times",
        "Courier New",
        "Courier New CE",
        "Courier",
    };
    for (const char* name : named) {
        const QString family = QString::fromLatin1(name);
        const QString mapped = mapFontFamily(family);
        // A family that maps to itself is left out, since substituting a font by itself would
        // achieve nothing.
        if (mapped != family)
            QFont::insertSubstitution(family, mapped);
    }
}

} // namespace ui
