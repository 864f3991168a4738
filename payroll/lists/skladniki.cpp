/*
 * Empties ten numbered pairs of items, then walks the dataset once and files each row under its
 * own number, additions in slot 1 and deductions in slot 2; when two rows claim the same slot, the
 * later one wins.
 */
#include "payroll/lists/skladniki.h"

#include "common/globvar.h"
#include "platform/db/dataset.h"

void LoadSkladnikiStale(db::Dataset& items)
{
    for (int i = 1; i <= 10; ++i) {
        DodatkiPotracenia[i][1] = {};
        DodatkiPotracenia[i][2] = {};
    }
    for (items.first(); !items.eof(); items.next()) {
        const int number = items.fieldByName(QStringLiteral("NumerNaLiscie")).asInteger();
        if (number < 1 || number > 10)
            continue;
        const QString kind
            = items.fieldByName(QStringLiteral("TypDanych")).asString().trimmed().toUpper();
        // A new item for every row, so no flag carries over from the row before.
        TDodatkiPotracenia item;
        item.Nazwa = items.fieldByName(QStringLiteral("EDITName")).asString();
        item.Staly = items.fieldByName(QStringLiteral("Staly")).asBoolean();
        if (kind == QLatin1String("D")) {
            item.Stazowy = items.fieldByName(QStringLiteral("Stazowy")).asBoolean();
            DodatkiPotracenia[number][1] = item;
        } else if (kind == QLatin1String("P")) {
            DodatkiPotracenia[number][2] = item;
        }
    }
}
