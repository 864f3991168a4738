/*
 * Describes a single flat dataset, METODY_PLAT, with three optional fields; indexing, connecting
 * and opening it are left to the base class.
 */
#include "framework/exchange/qweivirtualmetodyplatdm.h"

TQwEIVirtualMetodyPlat::TQwEIVirtualMetodyPlat()
{
    setDatasetCount(1);
    DefineFields(vdstMainData, QStringLiteral("METODY_PLAT"),
        {
            {"ID", db::FieldType::Integer, 0, false, QString()},
            {"NAZWA", db::FieldType::String, 50, false, QStringLiteral("Nazwa metody płatności.")},
            {"ANALITYKA_GX", db::FieldType::String, 20, false,
                QStringLiteral("Analityka księgowa metody płatności.")},
        });
}
