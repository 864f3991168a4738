#include "zus/zusfill.h"

#include "admin/qvfirm.h"
#include "common/onlydigits.h"
#include "data/dm1.h"
#include "platform/db/dataset.h"

#include <QDate>

namespace {

// The start of the social insurance obligation and of the health insurance
// obligation are never earlier than these days.
const QDate socialFloor(1998, 12, 31);
const QDate healthFloor(1999, 1, 1);

class Writer {
public:
    explicit Writer(db::Dataset& doc)
        : doc_(doc)
    {
    }
    void set(const char* column, const QVariant& value)
    {
        doc_.fieldByName(QLatin1String(column)).setValue(value);
    }
    void clear(const char* column) { doc_.fieldByName(QLatin1String(column)).clear(); }

private:
    db::Dataset& doc_;
};

QString text(const db::Dataset& person, const char* column)
{
    return person.fieldByName(QLatin1String(column)).asString();
}

QString upper(const db::Dataset& person, const char* column)
{
    return text(person, column).toUpper();
}

std::optional<int> number(const QString& value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QDate atLeast(const QDate& date, const QDate& floor)
{
    return date.isValid() && date >= floor ? date : floor;
}

} // namespace

std::optional<int> ZusRegistrationCode(TFindPersonMode mode)
{
    switch (int(mode)) {
    case 8:
        return 1;
    case 9:
        return 2;
    case 11:
        return 4;
    case 12:
        return 5;
    case 25:
        return 6;
    default:
        return std::nullopt;
    }
}

void FillZgloszenieFromPerson(db::Dataset& doc, const db::Dataset& person, TFindPersonMode mode,
    const QvFirmData& firm, const QDateTime& fillingDate, std::optional<ZusWorkTime> workTime)
{
    Writer w(doc);
    if (const auto code = ZusRegistrationCode(mode))
        w.set("TypDeklaracji", *code);
    w.set("Miesiac", A_Miesiac);
    w.set("Rok", A_Rok);
    w.set("ZgloszenieUSKCH", true);
    w.set("ZgloszenieUS", false);
    w.clear("TypZmianaKorekta");

    w.set("NIP", OnlyDigits(firm.NIP));
    w.set("Regon", firm.REGON);
    w.clear("TypDokumentu");
    w.set("NazwaSkrocona", firm.NazwaSkrocona.toUpper());
    if (firm.Rodzaj > 0) {
        w.set(
            "DataUrodz", firm.DataUrodzenia.isValid() ? QVariant(firm.DataUrodzenia) : QVariant());
        w.set("Nazwisko", firm.Nazwisko);
        w.set("ImiePierwsze", firm.ImiePierwsze);
        w.set("SeriaDokumentu", firm.SeriaDokumentu);
        w.set("PESEL", firm.PESEL);
        if (const auto kind = number(firm.KodDokumentu))
            w.set("TypDokumentu", *kind);
    }

    w.set("PersonID", person.fieldByName(QStringLiteral("Id")).asInteger());
    w.set("NazwiskoUB", upper(person, "Nazwisko"));
    w.set("ImieUb", upper(person, "ImiePierwsze"));
    w.set("ImieDrugie", upper(person, "ImieDrugie"));
    w.set("NazwiskoRodowe", upper(person, "NazwiskoRodowe"));
    w.set("Obywatelstwo", upper(person, "Obywatelstwo"));
    w.set("Plec",
        person.fieldByName(QStringLiteral("Plec")).asBoolean() ? QStringLiteral("M")
                                                               : QStringLiteral("K"));
    w.set("NIPUB", OnlyDigits(text(person, "NIP")));
    w.set("PESELUB", text(person, "Pesel"));
    const db::Field& born = person.fieldByName(QStringLiteral("DataUrodzenia"));
    w.set("DataUrodzeniaUb", born.isNull() ? QVariant() : QVariant(born.asDate()));
    const QString card = text(person, "DowodOsobisty");
    if (!card.isEmpty()) {
        w.set("TypDokumentUb", 1);
        w.set("SeriaiNumerUb", OnlyDigitsAndUpperLetters(card));
    }
    w.set("CzykartaStalegoPobytu", false);
    w.set("Czyuchodzca", false);

    // A work time the dictionary lacks leaves the fraction empty rather than
    // another row's.
    if (workTime) {
        w.set("WymiarcasuPracyM", workTime->mianownik);
        w.set("WymiarcasuPracyL", workTime->licznik);
    } else {
        w.clear("WymiarcasuPracyM");
        w.clear("WymiarcasuPracyL");
    }
    w.set("PozostakewewspolnymGosp", false);
    w.set("KodWykstalcenia", person.fieldByName(QStringLiteral("Wyksztalcenie")).value());
    w.set("KodwykonywanegoZawodu", text(person, "KodWykonywanegoZawodu"));
    w.set("KodUbezpieczenia", text(person, "KodTytuluUbezpiecz"));
    if (const auto degree = number(text(person, "KodNiepelnosprawnosci")))
        w.set("KodStopniaNiezdolnosci", *degree);

    w.set("AdresZameldowKodPocztowy", OnlyDigits(text(person, "KodPocztowy")));
    w.set("AdresZameldowMiejscowosc", text(person, "Miejscowosc"));
    w.set("AdresZameldowUlica", text(person, "Ulica"));
    w.set("AdresZameldowGmina", text(person, "Dzielnica"));
    w.set("AdresZameldowNrDomu", text(person, "NumerDomu"));
    w.set("AdresZameldowNrLokalu", text(person, "NumerLokalu"));
    w.set("AdresZameldowNrTele", text(person, "Telefon"));
    w.set("AdresZameldowNrFax", text(person, "Faks"));
    w.set("AdresZamieszKodPocztowy", OnlyDigits(text(person, "ZamieszKodPocztowy")));
    w.set("AdresZamieszMiejscowosc", text(person, "ZamieszMiejscowosc"));
    w.set("AdresZamieszUlica", text(person, "ZamieszUlica"));
    w.set("AdresZamieszGmina", text(person, "ZamieszDzielnica"));
    w.set("AdresZamieszNrDomu", text(person, "ZamieszNumerDomu"));
    w.set("AdresZamieszNrLok", text(person, "ZamieszNumerLokalu"));
    w.set("AdresZamieszNrTele", text(person, "ZamieszTelefon"));
    w.set("AdresKorensponKodPocztowy", OnlyDigits(text(person, "KorensKodPocztowy")));
    w.set("AdresKorensponMiejscowosc", text(person, "KorensMiejscowosc"));
    w.set("AdresKorensponUlica", text(person, "KorensUlica"));
    w.set("AdresKorensponNrDomu", text(person, "KorensNumerDomu"));
    w.set("AdresKorensponNrLok", text(person, "KorensNumerLokalu"));
    w.set("AdresKorensponNrTele", text(person, "KorensTelefon"));
    w.set("AdresKorensponSP", text(person, "KorensSkrytkaPocz"));
    w.set("AdresKorensponEMail", text(person, "KorensEMail"));
    w.set("KodKCH", text(person, "KodKasyChorych"));
    w.set("NazwaKCH", text(person, "NazwaKasyChorych"));
    w.set("DataWypelnienia", fillingDate.isValid() ? QVariant(fillingDate.date()) : QVariant());

    for (const char* flag : {"WyrejestrowaniezUBZD", "WyrejestrownaieUB", "WyrejestrowanieZD",
             "KorektadanychUB", "PodlegaUbEmerytal", "PodlegaUbRentowemu", "PodlegaUbChorobowemu",
             "PodlegaUbWypadkowemu", "WnoszeOobjeciemUbezpWypad", "WnoszeOobjeciemUbezpZdrow"})
        w.set(flag, true);
    for (const char* flag :
        {"WnoszeOobjeciemUbezpEmer", "WnoszeOobjeciemUbezpRento", "WnoszeOobjeciemUbezpChoro"})
        w.set(flag, false);
    const db::Field& employed = person.fieldByName(QStringLiteral("DataZatrudnienia"));
    const QDate hired = employed.isNull() ? QDate() : employed.asDate();
    w.set("DataObowiazkuUbezpieczeni", atLeast(hired, socialFloor));
    const QDate health = atLeast(hired, healthFloor);
    w.set("DataPowstaniaObowUb", health);
    w.set("DatazawarciaUmowyKCH", health);
}

std::optional<ZusWorkTime> ZusFindWorkTime(db::Dataset& dictionary, const QVariant& id)
{
    if (id.isNull() || !dictionary.isActive())
        return std::nullopt;
    const QVariant found = dictionary.lookup(
        QStringLiteral("ID"), QVariantList{id}, QStringLiteral("LICZNIK;MIANOWNIK"));
    const QVariantList values = found.toList();
    if (values.size() != 2)
        return std::nullopt;
    return ZusWorkTime{values[0].toInt(), values[1].toInt()};
}

void ZusRegistrationFiller::FillZgloszenieFromPerson(TfrmFindPerson& picker)
{
    if (!picker.DocDataSet || !picker.tblPerson.isActive() || picker.tblPerson.isEmpty())
        return;
    std::optional<ZusWorkTime> workTime;
    if (DM1 && DM1->tblWymiarPracy) {
        db::Dataset& dictionary = *DM1->tblWymiarPracy;
        if (!dictionary.isActive())
            dictionary.open();
        workTime = ZusFindWorkTime(
            dictionary, picker.tblPerson.fieldByName(QStringLiteral("WymiarPracy")).value());
    }
    ::FillZgloszenieFromPerson(*picker.DocDataSet, picker.tblPerson, FindPersonMode,
        CurrentFirm ? static_cast<const QvFirmData&>(*CurrentFirm) : QvFirmData(), ZgloszenieDate,
        workTime);
}
