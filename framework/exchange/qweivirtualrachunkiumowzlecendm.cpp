/*
 * Describes the contract bills as one flat dataset hung under the run's header. A bill must have
 * its ID, number and issue date, while ID_PRAC and the three amounts may be missing.
 */
#include "framework/exchange/qweivirtualrachunkiumowzlecendm.h"

TQwEIVirtualRachunkiUmowZlecenDM::TQwEIVirtualRachunkiUmowZlecenDM()
{
    setDatasetCount(1);
    DefineFields(vdstMainData, QStringLiteral("RACHUNKI"),
        {
            {"ID", db::FieldType::Integer, 0, true, QString()},
            {"ID_PRAC", db::FieldType::Integer, 0, false, QString()},
            {"NUMER", db::FieldType::String, 30, true, QString()},
            {"DATA_WYSTAWIENIA", db::FieldType::Date, 0, true, QString()},
            {"GOTOWKA", db::FieldType::Money, 0, false, QString()},
            {"PRZELEW", db::FieldType::Money, 0, false, QString()},
            {"VAT", db::FieldType::Money, 0, false, QString()},
        });
}
