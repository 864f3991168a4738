/*
 * Lays out the document-code section as one master dataset and eight details that follow its
 * current row. The constructor hands out containers and fields, then chains the details through
 * dseMaster, while vdstMainData gets no master here so that ConnectDatasets can hang it under the
 * run's header. Callers reach the datasets by index through GetDataset, so the order of datasets_,
 * the count given to setDatasetCount and the bound in GetDataset have to change together.
 */
#include "framework/exchange/qweivirtualkodydokumentowdm.h"

// The array holds addresses of the object's own members, so it owns nothing and is valid as long
// as the object. Slot 0 has to stay vdstMainData: the chaining loop starts at 1 and treats the
// rest as its details.
TQwEIVirtualKodyDokumentowDM::TQwEIVirtualKodyDokumentowDM()
    : datasets_{&vdstMainData, &vdstWaluty, &vdstWydruki, &vdstDW, &vdstKPW, &vdstRK, &vdstZAL,
        &vdstDK, &vdstLataObrach}
{
    // The base starts with a count of 1; without this call, loops up to DatasetCount() would stop
    // after vdstMainData.
    setDatasetCount(9);
    // The fields without a description are the three that are not required. DRUK_PYTANIE ends in
    // an extra true, which sets Calculated: it is declared as required, yet its attribute stays
    // empty.
    DefineFields(vdstMainData, QStringLiteral("KODY_DOKUMENTOW"),
        {
            {"ID", db::FieldType::Integer, 0, true, QStringLiteral("Identyfikator kodu")},
            {"ID_DB", db::FieldType::Integer, 0, false, QString()},
            {"KOD", db::FieldType::String, 3, true, QStringLiteral("Kod dokumentu")},
            {"MODUL", db::FieldType::Integer, 0, true, QStringLiteral("Modul dla kodu")},
            {"RODZAJ_DOKUMENTU", db::FieldType::Integer, 0, true,
                QStringLiteral("Rodzaj dokumentu, dla którego obowiązuje kod")},
            {"NAZWA", db::FieldType::String, 250, true, QStringLiteral("Nazwa kodu")},
            {"KONTO_GX", db::FieldType::String, 20, false, QString()},
            {"NUM_STARTOWY", db::FieldType::Integer, 0, true,
                QStringLiteral("Numer startowy numeracji")},
            {"NUM_MASKA", db::FieldType::String, 20, true, QStringLiteral("Maska numeracji")},
            {"NUM_SPOSOB", db::FieldType::SmallInt, 0, true, QStringLiteral("Sposób numeracji")},
            {"NUM_ZMIANA_NUM", db::FieldType::SmallInt, 0, true,
                QStringLiteral("Czy zezwalać na zmianę numeru dokumentu")},
            {"NUM_POWT_NUM", db::FieldType::SmallInt, 0, true,
                QStringLiteral("Czy numer dokumentu może się powtarzać")},
            {"NUM_OSTRZ_POWT", db::FieldType::SmallInt, 0, true,
                QStringLiteral("Czy ostrzegać o powtarzaniu się numeru dokumentu")},
            {"DRUK_PO_DODANIU", db::FieldType::SmallInt, 0, true,
                QStringLiteral("Czy drukować dokument po zapisie")},
            {"DRUK_W_SERII", db::FieldType::SmallInt, 0, true,
                QStringLiteral("Czy drukować dokument w serii")},
            {"DRUK_PYTANIE", db::FieldType::SmallInt, 0, true,
                QStringLiteral("Czy pytać o wydruk dokumentu"), true},
            {"ROK_OBRACHUNKOWY", db::FieldType::SmallInt, 0, false, QString()},
        });
    DefineFields(vdstWaluty, QStringLiteral("KODY_WALUTY"),
        {
            {"SYMBOL_WALUTY", db::FieldType::String, 3, true, QStringLiteral("Symbol waluty")},
        });
    DefineFields(vdstWydruki, QStringLiteral("KODY_WYDRUKI"),
        {
            {"ID_WZORCA", db::FieldType::Integer, 0, true,
                QStringLiteral("Identyfikator typu wydruku")},
            {"ID_WYDRUKU", db::FieldType::Integer, 0, true,
                QStringLiteral("Identyfikator wydruku")},
            {"PODGLAD", db::FieldType::SmallInt, 0, true,
                QStringLiteral("Czy ma być pokazany podgląd wydruku")},
            {"DRUK_W_SERII", db::FieldType::SmallInt, 0, true,
                QStringLiteral("Czy ma być wydruk w serii")},
            {"POKAZUJ_PARAMETRY", db::FieldType::SmallInt, 0, true,
                QStringLiteral("Czy ma pokazywać parametry wydruku")},
        });
    DefineFields(vdstDW, QStringLiteral("KODY_DOWODY_WEWNETRZNE"),
        {
            {"OPIS_POZYCJI", db::FieldType::Integer, 0, true,
                QStringLiteral("Opis pozycji dowodu wewnętrznego")},
        });
    // METODA_PLATNOSCI is the one field here that is not required; the currency and the two
    // one-character type codes must be present.
    DefineFields(vdstKPW, QStringLiteral("KODY_DOKUMENTY_KASOWE"),
        {
            {"KOD_WALUTY_DOMYSLNEJ", db::FieldType::String, 3, true,
                QStringLiteral("Kod waluty domyślnej dla tego kodu")},
            {"METODA_PLATNOSCI", db::FieldType::String, 50, false,
                QStringLiteral("Metoda płatności")},
            {"TYP_DOKUMENTU_KASOWEGO", db::FieldType::String, 1, true,
                QStringLiteral("Typ dokumentu kasowego")},
            {"TYP_PLATNOSCI", db::FieldType::String, 1, true, QStringLiteral("Typ płatności")},
        });
    DefineFields(vdstRK, QStringLiteral("KODY_RAPORTY_KASOWE"),
        {
            {"KOD_WALUTY_DOMYSLNEJ", db::FieldType::String, 3, true,
                QStringLiteral("Kod waluty domyślnej")},
        });
    DefineFields(vdstZAL, QStringLiteral("KODY_ZALICZKI"),
        {
            {"KOD_WALUTY_DOMYSLNEJ", db::FieldType::String, 3, true,
                QStringLiteral("Kod waluty domyślnej")},
            {"TYP_PLATNOSCI", db::FieldType::String, 1, true,
                QStringLiteral("Typ płatności zaliczki")},
        });
    // Of these fields just POLACZ_ROZRACHUNKI is required, so a row that carries that flag alone
    // is complete.
    DefineFields(vdstDK, QStringLiteral("KODY_DOKUMENTY_KSIEGOWE"),
        {
            {"POLACZ_ROZRACHUNKI", db::FieldType::Boolean, 0, true,
                QStringLiteral("Połączenie rozrachunków")},
            {"DOMYSLNY_REJESTR", db::FieldType::String, 30, false, QString()},
            {"TYP_REJESTRU", db::FieldType::String, 1, false, QString()},
            {"DOMYSLNY_POWOD_OPOD_ID", db::FieldType::Integer, 0, false, QString()},
            {"DOMYSLNY_VAT_WARTOSC", db::FieldType::Float, 0, false, QString()},
            {"DOMYSLNY_VAT_SKROT", db::FieldType::String, 3, false, QString()},
            {"DOC_KIND_ID", db::FieldType::Integer, 0, false, QString()},
            {"ZEZWALAJ_NA_STAWKE_NP", db::FieldType::Integer, 0, false, QString()},
        });
    // Repeats NUM_STARTOWY, NUM_MASKA and NUM_SPOSOB of the master, here per NUMER_ROKU and
    // optional, where the master requires them.
    DefineFields(vdstLataObrach, QStringLiteral("KODY_LATA_OBRACH"),
        {
            {"NUMER_ROKU", db::FieldType::Integer, 0, false,
                QStringLiteral("Numer roku obrachunkowego")},
            {"NUM_STARTOWY", db::FieldType::Integer, 0, false,
                QStringLiteral("Numer startowy dla roku obrachunkowego ")},
            {"NUM_MASKA", db::FieldType::String, 20, false,
                QStringLiteral("Maska dla roku obrachunkowego")},
            {"NUM_SPOSOB", db::FieldType::SmallInt, 0, false,
                QStringLiteral("Spsoób numeracji dla roku obrachunkowego")},
        });
    // Starts at 1 because vdstMainData is what dseMaster points at; chaining slot 0 as well would
    // make it its own master.
    for (int i = 1; i < 9; ++i)
        datasets_[i]->SetMasterSource(&dseMaster);
}

db::Dataset* TQwEIVirtualKodyDokumentowDM::GetDataset(quint8 Index)
{
    // Index is unsigned, so one comparison covers the range: 8 gives vdstLataObrach, 9 and above
    // give null.
    return Index < 9 ? datasets_[Index] : nullptr;
}
