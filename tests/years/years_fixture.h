#pragma once

#include "tests/data/dm1_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QVariantMap>

namespace yearstest {

// The catalogue fixture of the data module's tests with DM1 created on a
// firm that has the years 2003 and 2004 and the departments 1 "Wszystkie"
// and 2 "Produkcja"; working period March 2004.
class YearsTest : public dm1test::CatalogueTest {
protected:
    YearsTest()
    {
        for (const int year : {2003, 2004})
            addYear(year);
        addFirmRow(QStringLiteral("f0004Y&D"),
            {{QStringLiteral("Id"), 1}, {QStringLiteral("Numer"), 0},
                {QStringLiteral("NazwaGrupy"), QStringLiteral("Wszystkie")}});
        addFirmRow(QStringLiteral("f0004Y&D"),
            {{QStringLiteral("Id"), 2}, {QStringLiteral("Numer"), 2},
                {QStringLiteral("NazwaGrupy"), QStringLiteral("Produkcja")},
                {QStringLiteral("Opis"), QStringLiteral("Hala")}});
    }

    void addYear(int year)
    {
        addFirmRow(QStringLiteral("f0008Y&D"),
            {{QStringLiteral("Rok"), year}, {QStringLiteral("PoczRoku"), QDate(year, 1, 1)},
                {QStringLiteral("KoniecRoku"), QDate(year, 12, 31)}});
    }

    // The number of rows of a firm or dictionary table that the condition
    // lets through.
    int count(const QString& folder, const QString& table, const QString& where = {},
        const QVariantMap& params = {})
    {
        return yd
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"%2")
                         .arg(table, where.isEmpty() ? QString() : " WHERE " + where),
                params, folder)
            .toInt();
    }
};

} // namespace yearstest
