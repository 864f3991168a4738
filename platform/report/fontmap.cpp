/*
 * Replaces the family of a font through one constant table, looked up by a normalised form of the
 * name. mapFont takes its family from mapFontFamily and copies everything else from the font it is
 * given.
 */
#include "platform/report/fontmap.h"

#include <QHash>

namespace report {

namespace {

const QHash<QString, QString>& fontTable()
{
    // Built on the first call and shared by later ones. The keys must be lower case without outer
    // spaces, because only the name asked for is normalised.
    static const QHash<QString, QString> table = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial ce"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial narrow"), QStringLiteral("Liberation Sans Narrow")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times new roman ce"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("times"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier new ce"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("courier"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("tahoma"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("microsoft sans serif"), QStringLiteral("DejaVu Sans")},
        {QStringLiteral("verdana"), QStringLiteral("DejaVu Sans")},
    };
    return table;
}

} // namespace

QString mapFontFamily(const QString& family)
{
    // The fallback is the untouched argument: " Arial " finds "arial", while an unlisted " Foo "
    // comes back with its spaces and capitals.
    return fontTable().value(family.trimmed().toLower(), family);
}

QFont mapFont(const QFont& font)
{
    QFont mapped(font);
    mapped.setFamilies({mapFontFamily(font.family())});
    return mapped;
}

} // namespace report
