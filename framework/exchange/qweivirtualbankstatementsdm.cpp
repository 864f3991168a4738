/*
 * Lays out bank statements as the main dataset and their transactions as a detail of it. The
 * constructor does all the setup: count, fields of both, then the master link. After that the base
 * class works on the pair only through GetDataset, connecting and opening index 0 before index 1,
 * so the statements are open by the time their transactions open.
 */
#include "framework/exchange/qweivirtualbankstatementsdm.h"

TQwEIVirtualBankStatementsDM::TQwEIVirtualBankStatementsDM()
{
    // Must match the indexes GetDataset answers. With 1 the transactions would be neither
    // connected nor opened; with 3 the extra index would give null, which both loops skip.
    setDatasetCount(2);
    // Fields with an empty text, such as DATA_WYSTAWIENIA, get a tag but no description.
    DefineFields(vdstMainData, QStringLiteral("WYCIAGI_BANKOWE"),
        {
            {"ID", db::FieldType::Integer, 0, false, QStringLiteral("Identyfikator")},
            {"ID_RACHUNKU_BANKOWEGO", db::FieldType::Integer, 0, false,
                QStringLiteral("Identyfikator rachunku bankowego")},
            {"DATA_WYSTAWIENIA", db::FieldType::Date, 0, false, QString()},
            {"NUMER", db::FieldType::String, 30, true, QStringLiteral("Numer wyciągu")},
            {"OPIS", db::FieldType::String, 100, true, QStringLiteral("Opis")},
            {"SALDO_OTWARCIA", db::FieldType::Money, 0, true, QStringLiteral("Saldo początkowe")},
            {"SALDO_ZAMKNIECIA", db::FieldType::Money, 0, true, QStringLiteral("Saldo końcowe")},
            {"RODZAJ_WYCIAGU", db::FieldType::String, 30, false, QStringLiteral("Typ wyciągu")},
            {"ID_MASKI_IMPORTU", db::FieldType::Integer, 0, false,
                QStringLiteral("Identyfikator maski importu")},
            {"ZAREJESTROWAL", db::FieldType::String, 8, true,
                QStringLiteral("Identyfiaktor osoby rejestrującej wyciąg")},
            {"ZMODYFIKOWAL", db::FieldType::String, 8, true,
                QStringLiteral("Identyfiaktor osoby, która zmodyfikowała wyciąg")},
            {"DATA_REJESTRACJI", db::FieldType::DateTime, 0, true,
                QStringLiteral("Data rejestracji wyciągu w systemie")},
            {"DATA_MODYFIKACJI", db::FieldType::DateTime, 0, true,
                QStringLiteral("Data ostatniej modyfikacji wyciągu")},
            {"NUMER_ANALITYKI_RACHUNKU", db::FieldType::String, 40, false,
                QStringLiteral("Numer analityki rachunku bankowego")},
            {"WALUTA_RACHUNKU", db::FieldType::String, 3, false, QStringLiteral("Waluta rachunku")},
            {"NAZWA_RACHUNKU", db::FieldType::String, 300, false, QStringLiteral("Nazwa rachunku")},
            {"NAZWA_SERII_NUMERACYJNEJ", db::FieldType::String, 50, false, QString()},
        });
    // Names are local to their dataset, so ID, OPIS and the registration fields can occur in both
    // lists with their own settings: OPIS holds 100 characters in a statement and 500 in a
    // transaction. ID_WYCIAGU is tagged 1 but plays no part in the link set up below, which goes
    // through the master source.
    DefineFields(vdstTransactions, QStringLiteral("TRANSAKCJE"),
        {
            {"ID", db::FieldType::Integer, 0, false,
                QStringLiteral("Identyfikator pozycji wyciągu")},
            {"ID_TRANSFERU", db::FieldType::Integer, 0, false,
                QStringLiteral("Identyfikator transferu")},
            {"ID_WYCIAGU", db::FieldType::Integer, 0, true,
                QStringLiteral("Identyfikator wyciągu bankowego")},
            {"OPIS", db::FieldType::String, 500, false, QStringLiteral("Opis transakcji")},
            {"KWOTA", db::FieldType::Money, 0, true, QStringLiteral("Kwota transakcji")},
            {"DATA_KSIEGOWANIA", db::FieldType::DateTime, 0, true,
                QStringLiteral("Data księgowania")},
            {"ID_KONTAKTU", db::FieldType::Integer, 0, false,
                QStringLiteral("Identyfikator kontrahenta")},
            {"KWOTA_PLN", db::FieldType::Money, 0, true, QStringLiteral("Kwota w złotówkach")},
            {"ID_ROZRACHUNKU", db::FieldType::Integer, 0, false,
                QStringLiteral("Identyfikator rozrachunku")},
            {"ZAREJESTROWAL", db::FieldType::String, 8, true,
                QStringLiteral("Identyfiaktor osoby rejestrującej pozycję")},
            {"ZMODYFIKOWAL", db::FieldType::String, 8, true,
                QStringLiteral("Identyfiaktor osoby, która zmodyfikowała pozycję")},
            {"DATA_REJESTRACJI", db::FieldType::DateTime, 0, true,
                QStringLiteral("Data rejestracji pozycji")},
            {"DATA_MODYFIKACJI", db::FieldType::DateTime, 0, true,
                QStringLiteral("Data ostatniej modyfikacji pozycji")},
            {"DATA_OPERACJI", db::FieldType::DateTime, 0, true,
                QStringLiteral("Data przeprowadzenia operacji")},
            {"KOD_WALUTY", db::FieldType::String, 3, false, QStringLiteral("Kod waluty obcej.")},
            {"TAGS", db::FieldType::String, 250, false, QString()},
        });
    // Ties the transactions to the current statement row. It has to be set before ConnectDatasets
    // runs, since that call gives the module's DataSource to a dataset that still has no master.
    vdstTransactions.SetMasterSource(&dseMainData);
}

db::Dataset* TQwEIVirtualBankStatementsDM::GetDataset(quint8 Index)
{
    // Only the detail is answered here; index 0 comes from the base, which returns null for
    // anything higher.
    return Index == 1 ? &vdstTransactions : TQwEIVirtualDM::GetDataset(Index);
}
