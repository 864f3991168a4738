/*
 * Lays out two linked datasets, the accounts and their details, and hands them out by index. The
 * constructor sets the count, adds the fields and links the detail to the main dataset.
 * ConnectDatasets and OpenAll of the base class then reach both through GetDataset, so count and
 * index mapping must agree.
 */
#include "framework/exchange/qweivirtualaccountsdm.h"

TQwEIVirtualAccountsDM::TQwEIVirtualAccountsDM()
{
    setDatasetCount(2);
    // No field here is tagged as required or described; the trailing true makes PODTYP_KART a
    // calculated field, not a data field.
    DefineFields(vdstMainData, QStringLiteral("PLAN_KONT"),
        {
            {"ID", db::FieldType::Integer, 0, false, QString()},
            {"ID_NADRZEDNE", db::FieldType::Integer, 0, false, QString()},
            {"NUMER", db::FieldType::String, 30, false, QString()},
            {"NAZWA", db::FieldType::String, 250, false, QString()},
            {"TYP_SALDA", db::FieldType::String, 1, false, QString()},
            {"CZY_ROZRACH", db::FieldType::SmallInt, 0, false, QString()},
            {"RODZAJ", db::FieldType::String, 1, false, QString()},
            {"VAT_NETTO", db::FieldType::SmallInt, 0, false, QString()},
            {"WALUTA", db::FieldType::String, 3, false, QString()},
            {"CZY_BLOKADA", db::FieldType::SmallInt, 0, false, QString()},
            {"TYP_KART", db::FieldType::Integer, 0, false, QString()},
            {"ID_POZ_KART", db::FieldType::Integer, 0, false, QString()},
            {"BO_WN", db::FieldType::Float, 0, false, QString()},
            {"BO_MA", db::FieldType::Float, 0, false, QString()},
            {"BO_WAL_WN", db::FieldType::Float, 0, false, QString()},
            {"BO_WAL_MA", db::FieldType::Float, 0, false, QString()},
            {"TYP_ZEST", db::FieldType::Integer, 0, false, QString()},
            {"LP_ZEST_WN", db::FieldType::Integer, 0, false, QString()},
            {"LP_ZEST_MA", db::FieldType::Integer, 0, false, QString()},
            {"PODTYP_KART", db::FieldType::Integer, 0, false, QString(), true},
        });
    // PESEL and the three name fields are calculated; the others are data.
    DefineFields(vdstDetail, QStringLiteral("DETAIL"),
        {
            {"NIP", db::FieldType::String, 20, false, QString()},
            {"NAZWA_SKROCONA", db::FieldType::String, 80, false, QString()},
            {"NAZWA_PELNA", db::FieldType::String, 200, false, QString()},
            {"PESEL", db::FieldType::String, 15, false, QString(), true},
            {"NAZWISKO", db::FieldType::String, 50, false, QString(), true},
            {"IMIE_PIERWSZE", db::FieldType::String, 30, false, QString(), true},
            {"IMIE_DRUGIE", db::FieldType::String, 30, false, QString(), true},
        });
    // ConnectDatasets keeps a master that is already set. Without this line the details would get
    // the module's outer DataSource, not the account row.
    vdstDetail.SetMasterSource(&dseMainData);
}

db::Dataset* TQwEIVirtualAccountsDM::GetDataset(quint8 Index)
{
    // Index 0 falls through to the base; 2 and above give null.
    return Index == 1 ? &vdstDetail : TQwEIVirtualDM::GetDataset(Index);
}
