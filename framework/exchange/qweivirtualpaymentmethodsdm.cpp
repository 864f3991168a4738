/*
 * Describes the payment-method section as one flat dataset, so the constructor is all there is and
 * the base class does the connecting, opening and lookup by index. Rows refer by number to a
 * payment kind and to a bank account, and carry the kind's name and the account number beside
 * those references.
 */
#include "framework/exchange/qweivirtualpaymentmethodsdm.h"

// Four fields may be missing from a file: ANALITYKA_GX, NUMER_RACHUNKU_BANKOWEGO,
// NAZWA_DLA_DRUK_FISKAL and PLATNOSCI_ZLOZONA. TERMIN is in days and counts from the date its code
// picks: 14 with PODSTAWA_TERMINU_SP 1 is 14 days after the sale date.
TQwEIVirtualPaymentMethodsDM::TQwEIVirtualPaymentMethodsDM()
{
    // One dataset, as in the base default, so GetDataset needs no override: index 0 is
    // vdstMainData and higher ones give null.
    setDatasetCount(1);
    // The descriptions go into the METADANE block, so they are text for whoever prepares a file,
    // not just notes. A few fields work together: NUMER_RACHUNKU_BANKOWEGO is optional because it
    // is the fallback when ID_RACHUNKU_BANKOWEGO finds nothing, and NEW_ID is reserved and expects
    // 0 though it is required. The _SP and _ZAK fields keep sales and purchases apart, so a due
    // date takes its base and its skipped weekend days from the fields of its own side.
    DefineFields(vdstMainData, QStringLiteral("SPOSOBY_PLATNOSCI"),
        {
            {"ID", db::FieldType::Integer, 0, true, QStringLiteral("Identyfikator rekordu")},
            {"NAZWA", db::FieldType::String, 100, true,
                QStringLiteral("Nazwa sposobu zapłaty (musi być unikalna)")},
            {"TERMIN", db::FieldType::SmallInt, 0, true,
                QStringLiteral("Termin płatności w dniach")},
            {"ANALITYKA_GX", db::FieldType::String, 20, false,
                QStringLiteral("Analityka konta księgowego, na które mają trafiać wpłaty")},
            {"ROZLICZENIE_GOTOWKOWE", db::FieldType::Boolean, 0, true,
                QStringLiteral("Czy rozliczenie za pomoca gotówki (True) czy za pomocą innych "
                               "środków płatniczych (False), np. czek, karta płatnicza, przelew")},
            {"ROZLICZENIE_CALKOWITE", db::FieldType::Boolean, 0, true,
                QStringLiteral("Czy należy wymuszać natychmiastowe całkowite rozliczenie dokumentu "
                               "(pełną zapłatę za niego)")},
            {"RODZAJ_ROZLICZENIA", db::FieldType::String, 1, true,
                QStringLiteral("Przez co jest obsługiwane rozliczenie tego sposobu zapłaty:\n0 - "
                               "przez kasę\n1 - przez bank")},
            {"ID_METODY_PLATNOSCI", db::FieldType::Integer, 0, true,
                QStringLiteral("Identyfikator metody płatności")},
            {"NAZWA_METODY_PLATNOSCI", db::FieldType::String, 50, true,
                QStringLiteral("Nazwa metody płatności (np. czek, karta płatnicza)")},
            {"ID_RACHUNKU_BANKOWEGO", db::FieldType::Integer, 0, true,
                QStringLiteral("Identyfikator rachunku bankowego z sekcji RACHUNKI_BANKOWE")},
            {"NUMER_RACHUNKU_BANKOWEGO", db::FieldType::String, 50, false,
                QStringLiteral(
                    "Numer rachunku bankowego z sekcji RACHUNKI_BANKOWE, używany do wyszukiwania "
                    "jeśli nie uda się odnajdywanie po ID_RACHUNKU_BANKOWEGO")},
            {"NEW_ID", db::FieldType::Integer, 0, true,
                QStringLiteral("Zarezerwowane, wpisywać zawsze 0")},
            {"PODSTAWA_TERMINU_SP", db::FieldType::Integer, 0, true,
                QStringLiteral(
                    "Kod rodzaju podstawy wyliczania terminu płatności dla sprzedaży: 0 - od daty "
                    "wystawienia, 1 - od daty sprzedaży, 2 - od daty bieżącej")},
            {"PODSTAWA_TERMINU_ZAK", db::FieldType::Integer, 0, true,
                QStringLiteral("Kod rodzaju podstawy wyliczania terminu płatności dla zakupu: 0 - "
                               "od daty wystawienia, 1 - od daty dostawy, 2 - od daty bieżącej")},
            {"POMIN_SOBOTY_SP", db::FieldType::Boolean, 0, true,
                QStringLiteral(
                    "Podczas wyliczania terminu zapłaty na dokumentach sprzedaży pomiń soboty")},
            {"POMIN_NIEDZIELE_SP", db::FieldType::Boolean, 0, true,
                QStringLiteral(
                    "Podczas wyliczania terminu zapłaty na dokumentach sprzedaży pomiń niedziele")},
            {"POMIN_SOBOTY_ZAK", db::FieldType::Boolean, 0, true,
                QStringLiteral(
                    "Podczas wyliczania terminu zapłaty na dokumentach zakupu pomiń soboty")},
            {"POMIN_NIEDZIELE_ZAK", db::FieldType::Boolean, 0, true,
                QStringLiteral(
                    "Podczas wyliczania terminu zapłaty na dokumentach zakupu pomiń niedziele")},
            {"NAZWA_DLA_DRUK_FISKAL", db::FieldType::String, 20, false,
                QStringLiteral("Nazwa drukowana na drukarce fiskalnej")},
            {"WIDOCZNY_DLA_PLATNOSCI", db::FieldType::Boolean, 0, true,
                QStringLiteral("Określenie czy sposób ma być widoczny w systemie płatności do "
                               "dokumentów handlowych")},
            {"PLATNOSCI_ZLOZONA", db::FieldType::Boolean, 0, false,
                QStringLiteral("Określa czy płatność jest złożona")},
        });
}
