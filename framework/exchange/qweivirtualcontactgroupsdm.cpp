/*
 * Lays out the one dataset of contact groups, which the base class connects, opens and returns as
 * index 0.
 */
#include "framework/exchange/qweivirtualcontactgroupsdm.h"

TQwEIVirtualContactGroupsDM::TQwEIVirtualContactGroupsDM()
{
    setDatasetCount(1);
    // ID, ID_NADRZEDNEJ and NAZWA get tag 1, the account numbers and NEW_ID tag 0. ID_NADRZEDNEJ
    // is a plain field: groups of all levels are rows of this one dataset, with no master link
    // between them.
    DefineFields(vdstMainData, QStringLiteral("GRUPY_KONTAKTOW"),
        {
            {"ID", db::FieldType::Integer, 0, true, QStringLiteral("Identyfikator")},
            {"ID_NADRZEDNEJ", db::FieldType::Integer, 0, true,
                QStringLiteral("Identyfikator grupy nadrzędnej")},
            {"NAZWA", db::FieldType::String, 50, true, QStringLiteral("Nazwa grupy")},
            {"ANALITYKA_GX_AKWIZYTORA", db::FieldType::String, 40, false,
                QStringLiteral("Numer konta akwizytora")},
            {"ANALITYKA_GX_DOSTAWCY", db::FieldType::String, 40, false,
                QStringLiteral("Numer konta dostawcy")},
            {"ANALITYKA_GX_ODBIORCY", db::FieldType::String, 40, false,
                QStringLiteral("Numer konta odbiorcy")},
            {"ANALITYKA_GX_PRACOWNIKA", db::FieldType::String, 40, false,
                QStringLiteral("Numer konta pracownika")},
            {"NEW_ID", db::FieldType::Integer, 0, false,
                QStringLiteral("Identyfikator pomocniczy")},
        });
}
