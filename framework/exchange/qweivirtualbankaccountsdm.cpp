/*
 * Lays out a single dataset of bank accounts and leaves the rest to the base class. The
 * constructor sets no master, so ConnectDatasets links the dataset to the module's DataSource
 * unless a caller has set another master before that call. OpenAll then opens it as index 0, which
 * the base GetDataset already serves, so no override is needed.
 */
#include "framework/exchange/qweivirtualbankaccountsdm.h"

TQwEIVirtualBankAccountsDM::TQwEIVirtualBankAccountsDM()
{
    // The loops of the base class run from 0 to this count minus 1, so 1 covers vdstMainData
    // alone.
    setDatasetCount(1);
    // The flag before the description becomes the field's tag: NUMER_RACHUNKU gets 1, ID gets 0.
    // NEW_ID passes an empty text and so gets no description. Only strings give a width; the other
    // types pass 0. Tags and descriptions are set by field name, so a name must not occur twice in
    // the list.
    DefineFields(vdstMainData, QStringLiteral("RACHUNKI_BANKOWE"),
        {
            {"ID", db::FieldType::Integer, 0, false, QStringLiteral("Identyfikator rekordu")},
            {"ID_BANKU", db::FieldType::Integer, 0, false, QStringLiteral("Identyfikator banku")},
            {"ID_WALUTY", db::FieldType::Integer, 0, false, QStringLiteral("Identyfikator waluty")},
            {"NUMER_RACHUNKU", db::FieldType::String, 50, true,
                QStringLiteral("Numer rachunku bankowego")},
            {"MAKSYMALNY_DEBET", db::FieldType::Money, 0, true,
                QStringLiteral("Maksymalny debet na rachunku")},
            {"SYMBOL_WALUTY", db::FieldType::String, 3, true,
                QStringLiteral("Kod waluty rachunku")},
            {"NAZWA_RACHUNKU", db::FieldType::String, 300, true, QStringLiteral("Nazwa rachunku")},
            {"TYP_RACHUNKU", db::FieldType::String, 300, true, QStringLiteral("Typ rachunku")},
            {"ID_KONTRAHENTA", db::FieldType::Integer, 0, false,
                QStringLiteral("Identyfikator kontrahenta z sekcji KONTAKTY")},
            {"TYP_HOMEBANKING", db::FieldType::SmallInt, 0, false,
                QStringLiteral(
                    "Typ homebanking, możliwe wartości to: \n0 - MultiCash\n1 - Baset\n2 - "
                    "VideoTel Corporate Banking\n3 - HomeCash\n4 - Goniec\n5 - CitiDirect")},
            {"KATALOG_HOMEBANKING", db::FieldType::String, 300, false,
                QStringLiteral("Katalog homebanking")},
            {"NRB", db::FieldType::String, 100, true, QStringLiteral("NRB")},
            {"ADRES_BANKU", db::FieldType::String, 255, false, QStringLiteral("Adres banku")},
            {"NAZWA_BANKU", db::FieldType::String, 100, true, QStringLiteral("Nazwa banku")},
            {"OPIS_BANKU", db::FieldType::String, 200, true, QStringLiteral("Opis banku")},
            {"MNOZNIK_WALUTY", db::FieldType::Integer, 0, false,
                QStringLiteral("Mnożnik waluty rachunku (np. dla JEN podaje się cenę za 100)")},
            {"NAZWA_WALUTY", db::FieldType::String, 50, false,
                QStringLiteral("Nazwa waluty rachunku")},
            {"RACHUNEK_DOMYSLNY", db::FieldType::Boolean, 0, false,
                QStringLiteral("Czy rachunek domyślny")},
            {"KONTO_KSIEGOWE", db::FieldType::String, 40, false,
                QStringLiteral("Numer konta księgowego GX")},
            {"NEW_ID", db::FieldType::Integer, 0, false, QString()},
            {"SKRACAJ_NAZWE_KONTRAH_HMB", db::FieldType::Integer, 0, true,
                QStringLiteral("Automatyczne obcinanie długich opisów operacji , nazw kontrahentów "
                               "i adresów")},
        });
}
