/*
 * Describes the VAT-rate section as one flat dataset; the base class connects, opens and returns
 * it.
 */
#include "framework/exchange/qweivirtualvatratesdm.h"

TQwEIVirtualVatRatesDM::TQwEIVirtualVatRatesDM()
{
    setDatasetCount(1);
    // WARTOSC_PROCENTOWA and TYP_STAWKI_VAT have to be read together. A type of 1 to 7 names a
    // standard rate and the percentage is then ignored; type 0 marks another rate, and just then
    // the percentage counts. A rate of 5% is therefore type 0 with 5 in WARTOSC_PROCENTOWA, and
    // its ID should lie above 200, since 1 to 200 are reserved for the standard rates. OPIS_STAWKI
    // is the one optional field.
    DefineFields(vdstMainData, QStringLiteral("STAWKI_VAT"),
        {
            {"ID", db::FieldType::Integer, 0, true,
                QStringLiteral("Identyfikator stawki VAT, wartości 1 do 200 są zarezerwowane dla "
                               "stawek standardowych")},
            {"WARTOSC_PROCENTOWA", db::FieldType::Money, 0, true,
                QStringLiteral("Wartość stawki VAT w procentach")},
            {"CZY_POKAZYWAC_W_DEKLARACJI_VAT", db::FieldType::Boolean, 0, true,
                QStringLiteral("Czy stawka ma się pokazywać w deklaracji VAT")},
            {"POZYCJA_DEKLARACJI_VAT", db::FieldType::Integer, 0, true,
                QStringLiteral("Numer kolumny w deklaracji VAT")},
            {"NAZWA_WYSWIETLANA", db::FieldType::String, 7, true,
                QStringLiteral("Nazwa stawki VAT drukowana na dokumentach")},
            {"OPIS_STAWKI", db::FieldType::String, 255, false, QStringLiteral("Opis stawki VAT")},
            {"TYP_STAWKI_VAT", db::FieldType::SmallInt, 0, true,
                QStringLiteral(
                    "Pole określa typ standardowej stawki VAT. Możliwe wartości to:\n1 - stawka "
                    "22%\n2 - stawka 7%\n3 - stawka 0% dla sprzedaży krajowej\n4 - stawka 0% dla "
                    "sprzedaży eksportowej\n5 - stawka Art. 21d\n6 - stawka zwolniona\n7 - stawka "
                    "\"nie dotyczy\" (nie uwzględniana w rejestrach VAT)\nJeśli stawka nie jest "
                    "standardowa, należy tu wpisać 0 (dla innych wartości pole WARTOSC_PROCENTOWA "
                    "jest ignorowane)")},
            {"NEW_ID", db::FieldType::Integer, 0, true,
                QStringLiteral("Zarezerwowane, wpisywać zawsze 0")},
        });
}
