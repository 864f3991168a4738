/*
 * Pairs the definitions of export amounts with their positions, so the positions seen are those of
 * the current definition.
 */
#include "framework/exchange/qweivirtualyddefkwoteksportudm.h"

TQwEIVirtualYDDefKwotEksportuDM::TQwEIVirtualYDDefKwotEksportuDM()
{
    setDatasetCount(2);
    DefineFields(vdstMainData, QStringLiteral("DEF_KWOTY_EKSPORTU"),
        {
            {"ID", db::FieldType::Integer, 0, true, QStringLiteral("Identyfikator definicji")},
            {"NAZWA_KWOTY", db::FieldType::String, 80, true,
                QStringLiteral("Nazwa kwoty z definicji")},
            {"ETATOWE", db::FieldType::Boolean, 0, true,
                QStringLiteral("Czy dotyczy eksportu list etatowych")},
            {"CYWILNOPRAWNE", db::FieldType::Boolean, 0, true,
                QStringLiteral("Czy dotyczy eksportu list cywilnoprawnych")},
        });
    // ID_DEFINICJI_KWOTY is a required field, although the nesting already places the row under
    // its definition.
    DefineFields(vdstPozycje, QStringLiteral("DEF_KWOTY_EKSPORTU_POZ"),
        {
            {"ID", db::FieldType::Integer, 0, false,
                QStringLiteral("Identyfikator pozycji w definicji kwoty")},
            {"ID_DEFINICJI_KWOTY", db::FieldType::Integer, 0, true,
                QStringLiteral("Identyfikator definicji kwoty")},
            {"ID_LISTY_ZNACZNIKOW", db::FieldType::Integer, 0, true,
                QStringLiteral("Identyfikator listy znaczników")},
            {"OPERATOR", db::FieldType::SmallInt, 0, true,
                QStringLiteral("Kod operatora dla listy znaczników")},
        });
    // Makes the positions a detail of index 0; ConnectDatasets then hangs just the definitions
    // under the header's source.
    vdstPozycje.SetMasterSource(&dseMaster);
}

db::Dataset* TQwEIVirtualYDDefKwotEksportuDM::GetDataset(quint8 Index)
{
    // Index 0 and those past 1 are left to the base, which gives vdstMainData or null.
    return Index == 1 ? &vdstPozycje : TQwEIVirtualDM::GetDataset(Index);
}
