/*
 * Lays out the columns of four datasets for the leave-basis export; no record is read or written
 * here. The periods and the addition items have layouts spelled out field by field, while the
 * employee and payroll layouts are driven by name tables that also fix the column order, with an
 * optional source dataset lending type and width. The payroll layout then gains derived columns,
 * and a last pass formats its Boolean fields once all of them exist. TSheet finds several of these
 * columns by name at run time, so renaming one compiles but breaks the lookup.
 */
#include "framework/sheet/leavedatasets.h"

#include "platform/db/field.h"

namespace {

// The employee columns copied into mtOsoby, in the export's order.
const char* const PersonFields[] = {"Id", "Numer", "Firma", "Dzial", "Etat", "Zlecenie", "NIP",
    "DowodOsobisty", "Pesel", "Nazwisko", "ImiePierwsze", "ImieDrugie", "ImieOjca", "ImieMatki",
    "NazwiskoRodowe", "Plec", "Obywatelstwo", "DataUrodzenia", "MiejsceUrodzenia", "Kraj",
    "Wojewodztwo", "Dzielnica", "Ulica", "NumerDomu", "NumerLokalu", "Miejscowosc", "KodPocztowy",
    "Poczta", "SkrytkaPocztowa", "Telefon", "Telex", "Faks", "DataZatrudnienia", "DataZwolnienia",
    "TypPracy", "ZatrudnionyJako", "RodzajPracownika", "Pokrewienstwo", "WymiarPracy", "BankNazwa",
    "BankUlica", "BankDom", "BankKodPocztowy", "BankMiasto", "BankOddzial", "BankRachunek",
    "USNazwa", "USUlica", "USDom", "USKodPocztowy", "USMiasto", "USOddzial", "USBank", "USKonto",
    "KOD_US", "PrzelewPrzekaz", "Oswiadczenie", "SumaEtatZlec", "Zarobek", "DniChoroby",
    "StawkaGodz", "Ryczalt", "Miesiac1", "Pensja1", "Miesiac2", "Pensja2", "Miesiac3", "Pensja3",
    "Miesiac4", "Pensja4", "Miesiac5", "Pensja5", "Miesiac6", "Pensja6", "Dni1", "Dni2", "Dni3",
    "Urlop1", "Urlop2", "Urlop3", "Druk", "Archiwum", "DataArch", "NrWzoruKalendarza", "Analityka",
    "DataBilansuOtwarcia", "UrlopAlgorytm", "ProgPodatkowy", "Przelew", "IDFK", "USIDKey",
    "Wyksztalcenie", "KodPokrewienstwa", "WynagrodzeniePrzedUbrutt", "KodTytuluUbezpiecz",
    "KodNiepelnosprawnosci", "NazwaKasyChorych", "KodKasyChorych", "KodWykonywanegoZawodu",
    "Powiat", "ZamieszKraj", "ZamieszWojewodztwo", "ZamieszPowiat", "ZamieszDzielnica",
    "ZamieszUlica", "ZamieszNumerDomu", "ZamieszNumerLokalu", "ZamieszMiejscowosc",
    "ZamieszKodPocztowy", "ZamieszPoczta", "ZamieszSkrytkaPocz", "ZamieszTelefon", "KorensKraj",
    "KorensWojewodztwo", "KorensPowiat", "KorensDzielnica", "KorensUlica", "KorensNumerDomu",
    "KorensNumerLokalu", "KorensMiejscowosc", "KorensKodPocztowy", "KorensPoczta",
    "KorensSkrytkaPocz", "KorensTelefon", "KorensEMail", "KodPracownika", "Dodat_1", "Dodat_2",
    "Dodat_3", "Dodat_4", "Dodat_5", "Dodat_6", "Dodat_7", "Dodat_8", "Dodat_9", "Dodat_10",
    "Potr_1", "Potr_2", "Potr_3", "Potr_4", "Potr_5", "Potr_6", "Potr_7", "Potr_8", "Potr_9",
    "Potr_10", "Premia", "OpcjePerson", "StazPrzedKwota", "StazPoKwota", "StazPrzedIlMies",
    "StazPoIlMies", "StazPrzedIlProc", "StazPoIlProc", "StazMaxProc", "ZMacierzynski",
    "OchronaDanych_Who", "OchronaDanych_Data", "OchronaDanych_Sprz", "OchronaDanych_Sprz1",
    "StazMaxProc_Poza"};

// The payroll-row columns copied into mtEtaty, in the export's order.
const char* const PayrollFields[] = {"Pracownik", "Rok", "Miesiac", "Id", "Dzial", "TypListy",
    "ImieNazwisko", "PESEL", "Wymiar", "ALGORYTM", "ZatrudnionyJako", "RodzajPracownika",
    "CzasPracy", "DniPracy", "DniUrlopu", "DniUrlopuBezp", "DniChorobyPelne80", "DniChorobyPrac80",
    "DniChorobyPelne100", "DniChorobyPrac100", "DniEkwiwalentu", "DniNieobUsp", "DniNieobNieUsp",
    "RoboGodzina", "Ryczalt", "PlacaPodstawowa", "PlacaPodstawowa50", "Premia", "NocneIlosc",
    "Nocne", "Nadliczbowe50Ilosc", "Nadliczbowe50", "Nadliczbowe100Ilosc", "Nadliczbowe100",
    "Wynagrodzenie100%", "PlacaZasadnicza", "PotracenieChorobowe", "WynChorobowe", "SredniaZaUrlop",
    "EkwiwalentZaUrlop", "DodatekDoPodatku", "DodatekDoZUS", "Przychod", "Przychod50",
    "PrzychodZUS", "KosztyUzysku", "KosztyUzysku50%", "KosztyUzyskSuma", "KosztyUzysk50Suma",
    "Dochod", "UlgaZaliczki", "Podatek", "KorektaPodatku", "Netto", "Potracenia1", "Potracenia2",
    "PrzelewWyplaty", "Wyplata", "LiczbaGodzinPracy", "ZUSUS", "ZUSFP", "ZUSFG", "ZUSUSp", "ZUSFPp",
    "ZUSFGp", "SumaZUS", "ZChorobowy", "ZChorobowyDni", "ZPotraceniaChorobowy", "ZRodzinny",
    "ZRodzinnyIlosc", "ZPotraceniaRodzinny", "ZRehabilitacyjny", "ZPotraceniaRehabilitacyjn",
    "ZOpiekunczy", "ZOpiekunczyDni", "ZPotraceniaOpiekunczy", "ZMacierzynski", "ZMacierzynskiDni",
    "ZPotraceniaMacierzynski", "ZPorodowy", "ZWyrownawczy", "ZWyrownawczyDni",
    "ZPotraceniaWyrownawczy", "ZPogrzebowy", "ZPielegnacyjny", "ZPotraceniaPielegnacyjny",
    "ZWychowawczy", "ZPotraceniaWychowawczy", "ZPrzychod", "ZUlgaZaliczki", "ZKosztyUzysku",
    "ZDochod", "ZPodatek", "ZWyplata", "ListaDodatkowa1", "ListaDodatkowa2", "ListaDodatkowa3",
    "ListaDodatkowa4", "ListaDodatkowa5", "ListaDodatkowa6", "ListaDodatkowa7", "ListaDodatkowa8",
    "DodatPremia1", "DodatPremia50_1", "DodatDodatek1_1", "DodatKoszty1", "DodatKoszty50_1",
    "DodatPodatek1", "DodatZaliczka1", "DodatNadliczb1", "DodatWynch1", "DodatSrUrlopu1",
    "DodatEkwiwal1", "DodatKorektaPod1", "DodatPotrWypl1", "DodatPrzelew1", "DodatDowyplaty1",
    "DodatUlgaZaliczki1", "UrlopAlgorytm", "ProgPodatkowy", "Przelew", "DodatPotracenie1",
    "DodatPotracenie2", "DodatPotracenie3", "DodatPotracenie4", "DodatPotracenie5",
    "DodatPotracenie6", "DodatPotracenie7", "DodatPotracenie8", "DodatPotracenie9",
    "DodatPotracenie10", "OpcjeEtatow", "Zaksiegowane", "ZUSStopaEmeryt_Pracownik",
    "ZUSKwotaEmeryt_Pracownik", "ZUSStopaRentowe_Pracownik", "ZUSKwotaRentowe_Pracownik",
    "ZUSStopaChorob_Pracownik", "ZUSKwotaChorob_Pracownik", "ZUSStopaEmeryt_Pracodaw",
    "ZUSKwotaEmeryt_Pracodaw", "ZUSStopaRentowe_Pracodaw", "ZUSKwotaRentowe_Pracodaw",
    "ZUSStopaWypadkow_Pracodaw", "ZUSKwotaWypadkow_Pracodaw", "StopaKasyChorych",
    "KwotaKasyChorych", "Wynagrodzenie", "PrzychodZUSDodatk", "PrzychodZUSPodstawowa",
    "ZUSKwotaDodatEmer_Pracow", "ZUSKwotaDodatRent_Pracow", "ZUSKwotaDodatChor_Pracow",
    "ZUSKwotaDodatEmer_Pracod", "ZUSKwotaDodatRent_Pracod", "ZUSKwotaDodatWypad_Pracod",
    "KwotaDodatKasyChorych", "ZUSdodatFP", "ZUSDodatFG", "SumaDodatZUSPracownika",
    "SumaDodatZUSPracodawcy", "SumaZUSDodat", "DodatDochod1", "DodatPrzychod1", "DodatWynagrodz1",
    "DodatDodatek1", "DodatDodatek2", "DodatDodatek3", "DodatDodatek4", "DodatDodatek5",
    "DodatDodatek6", "DodatDodatek7", "DodatDodatek8", "DodatDodatek9", "DodatDodatek10", "Dodatki",
    "DodatekPozaZusPdof", "WynagrodzenieWnaturze", "KwotaOdliczonaKCH", "KwotaDodatOdliczonaKCH",
    "KwotaZOdliczonaKCH", "KwotaZKasaChorych", "ZPrzelew", "PodstawaKCH", "PodstawaDodatKCH",
    "PodstawaZKCH", "ZPielegnacyjnyIlosc", "PrzychodZUSEmer", "PrzychodZUSEmerDodatk",
    "DefiniChorProc", "DefiniChorDniPrac", "DefiniChorDniPelne", "Zaplacono", "SwiadczenieUrlop",
    "ZaliczkaSwiadczUrlp", "Podat_19", "DochodPodat_19", "PodatekPodat_19", "PotracenieZasilki",
    "Podat_pit40NadplataZal", "Podat_pit40NadplataGot", "Podat_pit40Doplata", "ZWychowawczyDni",
    "ZSwiadRehab", "ZSwiadRehabDni", "ZPotracenieSwiadRehab", "SkladkaOdliczona",
    "SkladkaOdliczonaDodat", "SkladkaPobrana", "DniUrlopuNiedyspozycja", "ZrodzinnyMalzonekIlosc",
    "ZrodzinnyDzieciIlosc", "GodzEkwiwalentu", "PotracenieZaNieobNieusp", "DodZUrodzenieDziecka",
    "DodZKsztalcenieRehabilita", "DodZRozpoczecieRokuSzk", "DodZDzieckoPozaMiejscZam"};

// Columns of the export the firm tables do not have: they stay null.
struct MissingColumn {
    // Compared exactly, case included, with the entries of the two name tables, so the spelling
    // here has to be the same as there.
    const char* name;
    // Takes effect when the source lacks the column. A type found in the source wins, because
    // addColumns consults this table only after its lookup has failed.
    db::FieldType type;
};
// Exceptions to the rule that a column without a source becomes text. IDFK belongs to the employee
// names and Podat_pit40Doplata to the payroll names; one table can serve both because neither name
// occurs in the other list.
const MissingColumn Missing[] = {
    {"IDFK", db::FieldType::Integer},
    {"Podat_pit40Doplata", db::FieldType::Money},
};

// Appends one data field for each name, in array order. The array arrives as a bare pointer, so
// count must not exceed its length. For example, without a source "Numer" becomes String of 255
// and "IDFK" becomes Integer of size 0; with a source whose "Numer" is String of 12, the copy is
// String of 12 as well.
void addColumns(
    db::Dataset& dataset, const db::Dataset* source, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i) {
        const QString name = QLatin1String(names[i]);
        // A null source and a source without this column are treated alike: column stays null and
        // the defaults below apply.
        const db::Field* column = source ? source->findField(name) : nullptr;
        db::FieldType type = column ? column->type() : db::FieldType::String;
        int size = column ? column->size() : 0;
        if (!column) {
            for (const MissingColumn& m : Missing) {
                if (name == QLatin1String(m.name))
                    type = m.type;
            }
        }
        // A copy holds values, not keys: an autoincrement column is a plain integer here.
        if (type == db::FieldType::AutoInc)
            type = db::FieldType::Integer;
        // Covers both a text column that was not found in the source and one that was found but
        // reports no width. A positive width from the source is kept, even a small one.
        if (type == db::FieldType::String && size <= 0)
            size = 255;
        dataset.addField(db::FieldDef::data(name, type, size));
    }
}

// Shorthand for the layouts with fixed types. Text columns pass a width; for the other types the
// size stays 0.
void addField(db::Dataset& dataset, const char* name, db::FieldType type, int size = 0)
{
    dataset.addField(db::FieldDef::data(QLatin1String(name), type, size));
}

} // namespace

// Year and month are integers here, while the payroll rows may hold theirs in another type. TSheet
// matches the two through their text form (periodKey), so month 3 matches the text "3" but not
// "03".
void DefineOkresy(db::Dataset& mtOkresy)
{
    addField(mtOkresy, "Rok", db::FieldType::Integer);
    addField(mtOkresy, "Miesiac", db::FieldType::Integer);
}

void DefineDodatkiDef(db::Dataset& mtDodatkiDef)
{
    addField(mtDodatkiDef, "EDITName", db::FieldType::String, 20);
    addField(mtDodatkiDef, "PrintName", db::FieldType::String, 100);
    addField(mtDodatkiDef, "TypDanych", db::FieldType::String, 1);
    addField(mtDodatkiDef, "NumerNaLiscie", db::FieldType::Integer);
    // The flags share one type, so they are added from a list; the order of the names is the order
    // of the columns.
    for (const char* flag : {"ZUS", "PDOF", "NoKCH", "Staly", "Stazowy", "Urlop", "WynChor"})
        addField(mtDodatkiDef, flag, db::FieldType::Boolean);
}

// Without employees the columns are text of 255 characters, except IDFK, which stays an integer.
// The TSheet constructor calls it that way.
void DefineOsoby(db::Dataset& mtOsoby, const db::Dataset* employees)
{
    addColumns(mtOsoby, employees, PersonFields, int(std::size(PersonFields)));
}

// Works in a fixed order: the copied columns, the derived ones, then the formatting pass, which
// has to come last to see them all. Given an empty layout, the result has PayrollFieldCount() + 22
// fields: twenty flags and two Float columns.
void DefineEtaty(db::Dataset& mtEtaty, const db::Dataset* payrollRows)
{
    addColumns(mtEtaty, payrollRows, PayrollFields, int(std::size(PayrollFields)));
    // Gives DoUrlopu1 to DoUrlopu10, then DodStaly1 to DodStaly10. The number ties a flag to the
    // pay item DodatDodatek of the same number: TSheet::BuildLeaveFormula takes item 4 into the
    // sum when DoUrlopu4 is set and DodStaly4 is not.
    for (const char* prefix : {"DoUrlopu", "DodStaly"}) {
        for (int i = 1; i <= 10; ++i)
            mtEtaty.addField(db::FieldDef::data(
                QLatin1String(prefix) + QString::number(i), db::FieldType::Boolean));
    }
    // These two are not in PayrollFields, so their type is fixed here whatever the source dataset
    // holds.
    addField(mtEtaty, "NormatywnaLiczbaGodzin", db::FieldType::Float);
    addField(mtEtaty, "LiczbaGodzinPrzepracowanych", db::FieldType::Float);
    // The export's flags read "TAK" and "NIE".
    for (int i = 0; i < mtEtaty.fieldCount(); ++i) {
        // The pass runs over all fields and not just the flags added above, so a payroll column
        // that took the Boolean type from the source is formatted too. TSheet::fieldText writes a
        // Boolean cell through displayText, which is where this format shows.
        db::Field& field = mtEtaty.field(i);
        if (field.type() == db::FieldType::Boolean)
            field.setDisplayFormat(QStringLiteral("TAK;NIE"));
    }
}

// Computed from the array, so it follows when a name is added or removed.
int PersonFieldCount()
{
    return int(std::size(PersonFields));
}

// Counts the copied columns alone. The flags and Float columns that DefineEtaty appends are left
// out, so this is less than the field count of a finished mtEtaty.
int PayrollFieldCount()
{
    return int(std::size(PayrollFields));
}
