/*
 * Looks WARTOSC up by ID; a result holding no value converts to 0.
 */
#include "data/worktimenorm.h"

#include "platform/db/dataset.h"

double WorkingTimeFraction(db::Dataset& norms, int normId)
{
    return norms.lookup(QStringLiteral("ID"), {normId}, QStringLiteral("WARTOSC")).toDouble();
}
