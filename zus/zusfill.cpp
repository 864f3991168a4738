/*
 * Copies data from the person register, payroll, bills, absences and owners into ZUS registration
 * and report rows. A registration is filled in one pass from the picker's current person. For a
 * report, AddRaportyGroup takes the marked rows of the picker's pages, and ZusReportRun::RunPage
 * fills and posts them one by one, each in its own transaction inside a common one. The fill
 * methods share the edit dataset, the globals A_Rok, A_Miesiac and ZusParentKey, and
 * writeIdentification. Pages run in a fixed order, because payroll and bills add to a person's
 * existing row. Rows that fail are collected and listed at the end.
 */
#include "zus/zusfill.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/forms/qvinfowindow.h"
#include "common/msgbox.h"
#include "common/onlydigits.h"
#include "common/rounding.h"
#include "common/wartosciroku.h"
#include "common/widgets/progressall.h"
#include "data/dm1.h"
#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/db/repair.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/error.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"

#include <QDate>
#include <algorithm>
#include <iterator>

namespace {

// The start of the social insurance obligation and of the health insurance
// obligation are never earlier than these days.
const QDate socialFloor(1998, 12, 31);
const QDate healthFloor(1999, 1, 1);

// Short access to the document's columns. It holds a reference and opens no edit, so the dataset
// must outlive it and already be in edit or insert state.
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

// The whole trimmed text must be a number: " 3 " gives 3, while "3a" and an empty string give no
// value. Callers then skip the assignment instead of writing 0.
std::optional<int> number(const QString& value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// A missing date gives the floor as well. With the floor 1998-12-31, a hiring on 1995-06-01
// becomes 1998-12-31, while 2004-03-15 stays as it is.
QDate atLeast(const QDate& date, const QDate& floor)
{
    return date.isValid() && date >= floor ? date : floor;
}

} // namespace

// Mode 9 gives 2, for example, while mode 10 has no code. For a mode without a code the caller
// leaves TypDeklaracji as it is.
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

// Fills the row but neither opens the edit nor posts it; both are left to the caller. Columns
// written under a condition keep their former value when the condition fails, unless they are
// cleared explicitly.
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
    // Cleared before the block below, which sets it just for a firm with Rodzaj above 0 and a
    // numeric KodDokumentu. An earlier payer's document type therefore does not survive.
    w.clear("TypDokumentu");
    w.set("NazwaSkrocona", firm.NazwaSkrocona.toUpper());
    // For Rodzaj 0 the payer's birth date, names, document number and PESEL are not touched.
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
    // A missing birth date is passed on as an empty value, not as a converted date.
    const db::Field& born = person.fieldByName(QStringLiteral("DataUrodzenia"));
    w.set("DataUrodzeniaUb", born.isNull() ? QVariant() : QVariant(born.asDate()));
    const QString card = text(person, "DowodOsobisty");
    // Type and number are written together; without an identity card both columns stay as they
    // were.
    if (!card.isEmpty()) {
        w.set("TypDokumentUb", 1);
        w.set("SeriaiNumerUb", OnlyDigitsAndUpperLetters(card));
    }
    w.set("CzykartaStalegoPobytu", false);
    w.set("Czyuchodzca", false);

    // A work time the dictionary lacks leaves the fraction empty rather than
    // another row's.
    if (workTime) {
        // M takes the denominator and L the numerator: half time, 1/2, is stored as L = 1 and M =
        // 2.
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

    // Three address groups follow, each with its own source prefix: none for AdresZameldow,
    // Zamiesz for AdresZamiesz and Korens for AdresKorenspon. Postal codes lose their dash, so
    // "00-950" becomes "00950".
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

    // These flags and the three below get fixed values, whatever the person or the mode, so
    // choices made in them before the fill are overwritten.
    for (const char* flag : {"WyrejestrowaniezUBZD", "WyrejestrownaieUB", "WyrejestrowanieZD",
             "KorektadanychUB", "PodlegaUbEmerytal", "PodlegaUbRentowemu", "PodlegaUbChorobowemu",
             "PodlegaUbWypadkowemu", "WnoszeOobjeciemUbezpWypad", "WnoszeOobjeciemUbezpZdrow"})
        w.set(flag, true);
    for (const char* flag :
        {"WnoszeOobjeciemUbezpEmer", "WnoszeOobjeciemUbezpRento", "WnoszeOobjeciemUbezpChoro"})
        w.set(flag, false);
    const db::Field& employed = person.fieldByName(QStringLiteral("DataZatrudnienia"));
    const QDate hired = employed.isNull() ? QDate() : employed.asDate();
    // The two obligations have different floors. A person hired on 1998-12-31, or without a hiring
    // date, gets 1998-12-31 here and 1999-01-01 in the two health columns.
    w.set("DataObowiazkuUbezpieczeni", atLeast(hired, socialFloor));
    const QDate health = atLeast(hired, healthFloor);
    w.set("DataPowstaniaObowUb", health);
    w.set("DatazawarciaUmowyKCH", health);
}

// Does not open the dictionary: a closed one gives no value, just like an empty id. Callers that
// want a fraction open it first.
std::optional<ZusWorkTime> ZusFindWorkTime(db::Dataset& dictionary, const QVariant& id)
{
    if (id.isNull() || !dictionary.isActive())
        return std::nullopt;
    const QVariant found = dictionary.lookup(
        QStringLiteral("ID"), QVariantList{id}, QStringLiteral("LICZNIK;MIANOWNIK"));
    const QVariantList values = found.toList();
    // A lookup without a match yields no two-element list. The values come in the order of the
    // requested columns, LICZNIK and then MIANOWNIK.
    if (values.size() != 2)
        return std::nullopt;
    return ZusWorkTime{values[0].toInt(), values[1].toInt()};
}

// Collects the surroundings of the fill (work time, firm, mode and date) and passes them to the
// free function of the same name. The leading :: in that call is needed, since the member's name
// hides the free function and the call would not reach it.
void ZusRegistrationFiller::FillZgloszenieFromPerson(TfrmFindPerson& picker)
{
    if (!picker.DocDataSet || !picker.tblPerson.isActive() || picker.tblPerson.isEmpty())
        return;
    std::optional<ZusWorkTime> workTime;
    if (DM1 && DM1->tblWymiarPracy) {
        db::Dataset& dictionary = *DM1->tblWymiarPracy;
        // ZusFindWorkTime returns nothing for a closed dictionary, so it is opened here on first
        // use.
        if (!dictionary.isActive())
            dictionary.open();
        workTime = ZusFindWorkTime(
            dictionary, picker.tblPerson.fieldByName(QStringLiteral("WymiarPracy")).value());
    }
    ::FillZgloszenieFromPerson(*picker.DocDataSet, picker.tblPerson, FindPersonMode,
        CurrentFirm ? static_cast<const QvFirmData&>(*CurrentFirm) : QvFirmData(), ZgloszenieDate,
        workTime);
}

// ---- report persons ----

namespace {

sys::Currency money(const db::Dataset& ds, const char* column)
{
    // An empty amount counts as 0.
    const db::Field& f = ds.fieldByName(QLatin1String(column));
    return f.isNull() ? sys::Currency() : f.asCurrency();
}

int count(const db::Dataset& ds, const char* column)
{
    return ds.fieldByName(QLatin1String(column)).asInteger();
}

// Unlike ZusRegistrationCode this has a result for unlisted modes, 64, so a report row gets a
// TypDeklaracji in any mode.
int personCode(TFindPersonMode mode)
{
    switch (int(mode)) {
    case 14:
        return 61;
    case 16:
        return 62;
    case 22:
        return 63;
    default:
        return 64;
    }
}

bool editingRow(const db::Dataset& ds)
{
    return ds.state() == db::DatasetState::Edit || ds.state() == db::DatasetState::Insert;
}

} // namespace

// Takes two settings from the firm's options; the component list rna keeps the value that
// ZusReportOptions starts with.
ZusReportOptions ZusReportOptions::fromFirm(const FirmOptions& options)
{
    ZusReportOptions o;
    o.kwotaNaleznaKasyChorych = options.chbKwotaNaleznaKasyChorych;
    o.platnikZUSKCHPodst = options.cbxPlatnikZUSKCHPodst;
    return o;
}

ZusReportRun::ZusReportRun(db::Dataset& doc, TFindPersonMode mode, const QvFirmData& firm,
    ZusReportOptions options, db::Dataset* workTimes)
    : doc_(doc)
    , mode_(mode)
    , firm_(firm)
    , options_(std::move(options))
    , workTimes_(workTimes)
{
}

// Writes who the row is about and which document it belongs to, through ZusParentKey. The row must
// already be in edit or insert state. It overwrites the insurance title and the work-time
// fraction, so callers that need other values there set them after this call.
void ZusReportRun::writeIdentification(const db::Dataset& person, const QString& personType)
{
    Writer w(doc_);
    w.set("Miesiac", A_Miesiac);
    w.set("Rok", A_Rok);
    w.set("TypDeklaracji", personCode(mode_));
    w.set("WhoParent", ZusParentKey);
    w.set("PersonType", personType);
    w.set("PersonID", person.fieldByName(QStringLiteral("Id")).asInteger());
    const QString pesel = text(person, "Pesel");
    const QString nip = text(person, "NIP");
    const QString card = text(person, "DowodOsobisty");
    // One identifier is chosen in the order PESEL, NIP, identity card: a person with a NIP and a
    // card but no PESEL gets type N. With none of them both columns are cleared, so a reused row
    // does not keep an old identifier.
    if (!pesel.isEmpty()) {
        w.set("TypIdentyfikatora", QStringLiteral("P"));
        w.set("Identyfikator", pesel);
    } else if (!nip.isEmpty()) {
        w.set("TypIdentyfikatora", QStringLiteral("N"));
        w.set("Identyfikator", OnlyDigits(nip));
    } else if (!card.isEmpty()) {
        w.set("TypIdentyfikatora", QStringLiteral("1"));
        w.set("Identyfikator", OnlyDigitsAndUpperLetters(card));
    } else {
        w.clear("TypIdentyfikatora");
        w.clear("Identyfikator");
    }
    w.set("NazwaSkrocona", firm_.NazwaSkrocona.toUpper());
    w.set("Nazwisko", upper(person, "Nazwisko"));
    w.set("ImiePierwsze", upper(person, "ImiePierwsze"));
    w.set("KodTytuluUbezpiecz", upper(person, "KodTytuluUbezpiecz"));
    std::optional<ZusWorkTime> fraction;
    if (workTimes_)
        fraction = ZusFindWorkTime(
            *workTimes_, person.fieldByName(QStringLiteral("WymiarPracy")).value());
    if (fraction) {
        w.set("WymiarMianownik", fraction->mianownik);
        w.set("WymiarLicznik", fraction->licznik);
    } else {
        w.clear("WymiarMianownik");
        w.clear("WymiarLicznik");
    }
}

// A row already open is filled in place, so a row the caller has just started is used instead of a
// second one being appended.
void ZusReportRun::editOrAppend()
{
    if (!editingRow(doc_))
        doc_.append();
}

// Identification is written in either case; the amounts follow just when the payroll dataset is
// open and has a row for this person.
void ZusReportRun::FillRaportFromPerson(const db::Dataset& person, db::Dataset* payroll)
{
    editOrAppend();
    writeIdentification(person);
    if (!payroll || !payroll->isActive())
        return;
    const QVariant id = person.fieldByName(QStringLiteral("Id")).value();
    // The first payroll row of the employee in the page's order.
    const db::Bookmark here = payroll->bookmark();
    if (payroll->locate(QStringLiteral("Pracownik"), id))
        addPayroll(*payroll, true);
    // locate() moved the payroll page, so its former row is restored if it can still be found.
    if (payroll->bookmarkValid(here))
        payroll->gotoBookmark(here);
}

// Serves two uses with one set of formulas. When replacing, current() returns 0; when adding, it
// returns what the document holds. With 97.60 in SkladUbEmer and 48.80 in the payroll row,
// replacing gives 48.80 and adding gives 146.40.
void ZusReportRun::addPayroll(const db::Dataset& p, bool replaceAmounts)
{
    const auto current = [this, replaceAmounts](const char* column) {
        return replaceAmounts ? sys::Currency() : money(doc_, column);
    };
    const auto put = [this](const char* column, sys::Currency value) {
        doc_.fieldByName(QLatin1String(column)).setAsCurrency(value);
    };
    const sys::Currency ubEmer = money(p, "ZUSKwotaEmeryt_Pracownik");
    const sys::Currency ubRent = money(p, "ZUSKwotaRentowe_Pracownik");
    const sys::Currency ubChor = money(p, "ZUSKwotaChorob_Pracownik");
    put("PodstawaEmerRent", current("PodstawaEmerRent") + money(p, "PrzychodZUSEmer"));
    put("PodstawaChorobWyp", current("PodstawaChorobWyp") + money(p, "PrzychodZUS"));
    if (replaceAmounts) {
        // The health base is the income less the employee's own contributions: 1000.00 with 97.60,
        // 65.00 and 24.50 gives 812.90.
        put("PodstawaZdrowot", money(p, "Przychod") - (ubEmer + ubRent + ubChor));
        // The source column changes with the year: SkladkaPobrana from 2003 on, KwotaKasyChorych
        // before. The other fills switch at the same year.
        put("SkladUbZdrow",
            A_Rok >= 2003 ? money(p, "SkladkaPobrana") : money(p, "KwotaKasyChorych"));
    } else {
        const sys::Currency base = money(p, "PodstawaKCH");
        const sys::Currency due = money(p, "KwotaKasyChorych");
        const sys::Currency deducted
            = money(p, "KwotaOdliczonaKCH") + money(p, "KwotaDodatOdliczonaKCH");
        const sys::Currency collected = money(p, "SkladkaPobrana");
        const QString flags = text(p, "OpcjeEtatow");
        // The flag is the 160th character. The length test comes first and keeps at() within the
        // string; a text shorter than 200 characters counts as unmarked.
        const bool marked = flags.size() >= 200 && flags.at(159) == QLatin1Char('1');
        if (options_.kwotaNaleznaKasyChorych || marked) {
            put("PodstawaZdrowot", current("PodstawaZdrowot") + base);
            put("SkladUbZdrow", current("SkladUbZdrow") + (A_Rok >= 2003 ? collected : due));
        } else {
            // Reached when neither the firm's option nor the row's flag asks for the amount due.
            // With platnikZUSKCHPodst on, a due amount of 62.00 against 50.00 deducted sets the
            // base to 0, including what earlier rows added; when both are 62.00 the base is added.
            if (due == deducted || !options_.platnikZUSKCHPodst)
                put("PodstawaZdrowot", current("PodstawaZdrowot") + base);
            else
                put("PodstawaZdrowot", sys::Currency());
            put("SkladUbZdrow", current("SkladUbZdrow") + (A_Rok >= 2003 ? collected : deducted));
        }
    }
    put("SkladUbEmer", current("SkladUbEmer") + ubEmer);
    put("SkladPlEmer", current("SkladPlEmer") + money(p, "ZUSKwotaEmeryt_Pracodaw"));
    put("SkladUbRent", current("SkladUbRent") + ubRent);
    put("SkladPlRent", current("SkladPlRent") + money(p, "ZUSKwotaRentowe_Pracodaw"));
    put("SkladUbChorb", current("SkladUbChorb") + ubChor);
    put("SkladPlWypad", current("SkladPlWypad") + money(p, "ZUSKwotaWypadkow_Pracodaw"));

    // These four supplements count both in KwotaZWych and in KwotaZasilkow, so the latter equals
    // the sum of the three benefit amounts.
    const sys::Currency additions = money(p, "DodZUrodzenieDziecka")
        + money(p, "DodZKsztalcenieRehabilita") + money(p, "DodZRozpoczecieRokuSzk")
        + money(p, "DodZDzieckoPozaMiejscZam");
    Writer w(doc_);
    // From here on benefits and days are set and not added, even when contributions accumulate.
    // With two payroll rows of one person, the values of the later one stand.
    w.set("LiczbaOsRodz", count(p, "ZRodzinnyIlosc"));
    put("KwotaZRodz", money(p, "ZRodzinny"));
    put("KwotaZWych", money(p, "ZWychowawczy") + additions);
    w.set("LiczbaOsPiele", count(p, "ZPielegnacyjnyIlosc"));
    put("KwotaZPieleg", money(p, "ZPielegnacyjny"));
    sys::Currency total;
    // Reads back the contributions written above, so this must stay after them. When adding, the
    // total thus covers earlier rows too.
    for (const char* column : {"SkladUbEmer", "SkladPlEmer", "SkladUbRent", "SkladPlRent",
             "SkladUbChorb", "SkladPlWypad", "SkladUbZdrow"})
        total += money(doc_, column);
    put("LacznaKwotaSkladUb", total);
    put("KwotaZasilkow",
        money(p, "ZRodzinny") + money(p, "ZWychowawczy") + money(p, "ZPielegnacyjny") + additions);
    const int days = count(p, "DniPracy");
    w.set("IloscDniPracy", days);
    // Sick days at both rates, leave and unpaid leave are taken off: 22 days less 2, 0, 5 and 1
    // leaves 14.
    w.set("IloscDniPrzepracowanych",
        days - count(p, "DniChorobyPrac80") - count(p, "DniChorobyPrac100") - count(p, "DniUrlopu")
            - count(p, "DniUrlopuBezp"));
}

// Returns false before touching the document when the employee is not in the register. Otherwise
// locate() leaves persons on the employee, which is the row that writeIdentification then reads.
bool ZusReportRun::FillRaportFromEtat(const db::Dataset& payrollRow, db::Dataset& persons)
{
    // A row of a year without its health rate or cap carries zeros the report must not take.
    if (db::Session* session = doc_.session())
        SprawdzWartosciRoku(*session, payrollRow.fieldByName(QStringLiteral("Rok")).asInteger(),
            WartosciDokumentuZUS);
    const QVariant id = payrollRow.fieldByName(QStringLiteral("Pracownik")).value();
    if (!persons.locate(QStringLiteral("Id"), id))
        return false;
    if (doc_.locate(QStringLiteral("PersonID;PersonType"), QVariantList{id, QStringLiteral("P")}))
        doc_.edit();
    else
        doc_.append();
    writeIdentification(persons);
    // Adding lets several payroll rows of one person meet in a single report row, which the locate
    // above finds again.
    addPayroll(payrollRow, false);
    // Mode 16, the one personCode turns into 62, also carries the numbered pay components.
    if (int(mode_) == 16)
        writeRnaComponents(payrollRow, persons);
    return true;
}

void ZusReportRun::writeRnaComponents(const db::Dataset& p, const db::Dataset& person)
{
    const QDate start(A_Rok, A_Miesiac, 1);
    // Going to the next month and one day back gives the right month end in any month: 2004-02-01
    // leads to 2004-03-01 and then 2004-02-29.
    const QDate end = start.addMonths(1).addDays(-1);
    const db::Field& hiredField = person.fieldByName(QStringLiteral("DataZatrudnienia"));
    const db::Field& releasedField = person.fieldByName(QStringLiteral("DataZwolnienia"));
    const QDate hired = hiredField.isNull() ? QDate() : hiredField.asDate();
    const QDate released = releasedField.isNull() ? QDate() : releasedField.asDate();
    // Counts the components written, not those defined. If the first and third have an amount and
    // the second has none, they go to the columns ending in _1 and _2, without a gap.
    int k = 1;
    for (const ZusRnaComponent& c : options_.rna) {
        // A component is the sum of the payroll parts its flags select, so one code can cover,
        // say, base pay and bonus. For base pay the deductions are subtracted first.
        sys::Currency amount;
        if (c.placaZas)
            amount = (money(p, "PlacaPodstawowa") + money(p, "PlacaPodstawowa50"))
                - (money(p, "Potracenia1") + money(p, "PotracenieChorobowe"));
        if (c.premia)
            amount += money(p, "Premia");
        if (c.dodatekZP)
            amount += money(p, "Dodatki");
        if (c.dodatekZ)
            amount += money(p, "DodatekDoZUS");
        if (c.wynUrlop)
            amount += money(p, "SredniaZaUrlop");
        if (c.wynEkwi)
            amount += money(p, "EkwiwalentZaUrlop");
        // Zero and negative components are left out and use up no number.
        if (!(amount > sys::Currency()))
            continue;
        const QString n = QString::number(k++);
        // The period is the month cut down to the employment. In April, a hiring on the 10th gives
        // a start of the 10th and an earlier or missing one gives the 1st. A hiring after the
        // month's end writes no start date; the end date below mirrors this.
        if (!hired.isValid() || hired <= start)
            doc_.fieldByName(QStringLiteral("DataOd_") + n).setValue(start);
        else if (hired <= end)
            doc_.fieldByName(QStringLiteral("DataOd_") + n).setValue(hired);
        if (!released.isValid() || released >= end)
            doc_.fieldByName(QStringLiteral("DataDo_") + n).setValue(end);
        else if (released >= start)
            doc_.fieldByName(QStringLiteral("DataDo_") + n).setValue(released);
        doc_.fieldByName(QStringLiteral("KodSkladnikaWyn_") + n).setValue(c.kod);
        doc_.fieldByName(QStringLiteral("KwotaWynagrodz_") + n).setAsCurrency(amount);
    }
}

// Sums the contributions as they stand in the document, an empty one counting as 0, so it has to
// run after the last of them is written.
void ZusReportRun::writeTotal()
{
    sys::Currency total;
    for (const char* column : {"SkladUbEmer", "SkladPlEmer", "SkladUbRent", "SkladPlRent",
             "SkladUbChorb", "SkladPlWypad", "SkladUbZdrow"})
        total += money(doc_, column);
    doc_.fieldByName(QStringLiteral("LacznaKwotaSkladUb")).setAsCurrency(total);
}

bool ZusReportRun::FillRaportFromRachunek(
    const db::Dataset& bill, db::Dataset& contracts, db::Dataset& persons, QString& reason)
{
    // The locate further down moves the document's cursor, so an open edit is posted first.
    if (editingRow(doc_))
        doc_.post();
    // The bill's amounts rest on the values of the year of its date.
    if (db::Session* session = doc_.session()) {
        // The year comes from the bill's date, which may differ from the year being processed;
        // without a valid date A_Rok is used.
        const QDate date = bill.fieldByName(QStringLiteral("DataRachunku")).asDate();
        SprawdzWartosciRoku(*session, date.isValid() ? date.year() : A_Rok, WartosciDokumentuZUS);
    }
    const QVariant found = contracts.lookup(QStringLiteral("Id"),
        QVariantList{bill.fieldByName(QStringLiteral("IdUmowy")).value()},
        QStringLiteral("Pracownik;KodTyTuluUbezp"));
    const QVariantList contract = found.toList();
    // Two values are expected, the contractor's id and the insurance title; anything else means
    // the contract was not found. Both early returns leave a reason that RunPage puts on the
    // skipped list.
    if (contract.size() != 2) {
        reason = QStringLiteral("brak umowy do rachunku");
        return false;
    }
    const QVariant contractor = contract[0];
    if (!persons.locate(QStringLiteral("Id"), contractor)) {
        reason = QStringLiteral("brak pracownika w kartotece");
        return false;
    }
    const bool existing = doc_.locate(
        QStringLiteral("PersonID;PersonType"), QVariantList{contractor, QStringLiteral("P")});
    // writeIdentification overwrites the title with the register's value. An existing row
    // therefore has its own title saved and restored, while a new row gets the one from the
    // contract.
    if (existing) {
        doc_.edit();
        // The title and the benefits stay as the payroll row left them.
        const QString title = text(doc_, "KodTytuluUbezpiecz");
        writeIdentification(persons);
        doc_.fieldByName(QStringLiteral("KodTytuluUbezpiecz")).setValue(title);
    } else {
        doc_.append();
        writeIdentification(persons);
        doc_.fieldByName(QStringLiteral("KodTytuluUbezpiecz"))
            .setValue(contract[1].toString().toUpper());
        // A bill carries no work-time fraction.
        doc_.fieldByName(QStringLiteral("WymiarMianownik")).clear();
        doc_.fieldByName(QStringLiteral("WymiarLicznik")).clear();
    }
    // Adds to what the row holds, and an empty amount counts as 0, so the same calls serve new and
    // existing rows. A base of 2000.00 from payroll and a bill of 500.00 give 2500.00.
    const auto add = [this](const char* column, sys::Currency amount) {
        doc_.fieldByName(QLatin1String(column)).setAsCurrency(money(doc_, column) + amount);
    };
    // With SkladkaZUSTyp 0 the income adds nothing to the pension and sickness bases. The health
    // base and the contributions are still added from the bill's own columns.
    const bool insured = bill.fieldByName(QStringLiteral("SkladkaZUSTyp")).asInteger() != 0;
    const sys::Currency income = insured ? money(bill, "Przychod") : sys::Currency();
    add("PodstawaEmerRent", income);
    add("PodstawaChorobWyp", income);
    add("PodstawaZdrowot", money(bill, "PodstawaKCH"));
    add("SkladUbEmer", money(bill, "KwotaEmerPrac"));
    add("SkladPlEmer", money(bill, "KwotaEmerPracod"));
    add("SkladUbRent", money(bill, "KwotaRentPrac"));
    add("SkladPlRent", money(bill, "KwotaRentPracod"));
    add("SkladUbChorb", money(bill, "KwotaChroPrac"));
    add("SkladPlWypad", money(bill, "KwotaWypadPracod"));
    add("SkladUbZdrow", A_Rok >= 2003 ? money(bill, "SkladkaPobrana") : money(bill, "KwotaKCH"));
    // A new row gets explicit zeros for benefits; an existing one keeps those written from
    // payroll.
    if (!existing) {
        Writer w(doc_);
        for (const char* column : {"LiczbaOsRodz", "LiczbaOsPiele"})
            w.set(column, 0);
        for (const char* column : {"KwotaZRodz", "KwotaZWych", "KwotaZPieleg", "KwotaZasilkow"})
            doc_.fieldByName(QLatin1String(column)).setAsCurrency(sys::Currency());
    }
    writeTotal();
    return true;
}

bool ZusReportRun::FillRaportFromWlasciciel(const db::Dataset& owner, db::Dataset* ownBases,
    db::Dataset* minimumBases, db::Dataset* rates, const sys::Currency& healthRate, QString& reason)
{
    // A year without its health rate would give the owner a health contribution of 0.
    if (db::Session* session = doc_.session())
        SprawdzWartosciRoku(*session, A_Rok, {WartoscRoku::StopaKasaChorych});
    // Rates of another set or year would make wrong contributions: an owner
    // without his set for the year gets no row.
    const QVariant found = rates
        ? rates->lookup(QStringLiteral("Id;Rok"),
            QVariantList{owner.fieldByName(QStringLiteral("IdZus")).value(), A_Rok},
            QStringLiteral("StopaEmerPracodawcy;StopaRentowaPracodawcy;"
                           "StopaChorobowaPracownika;StopaWypadkowaPracodawcy"))
        : QVariant();
    const QVariantList rate = found.toList();
    // Without a rates table, or without a row for this owner's set and year, the list is empty.
    // The check precedes editOrAppend, so no row is started for such an owner.
    if (rate.size() != 4) {
        ShowError(QStringLiteral("Błąd! Brak zdefiniowanych składek ZUS"), QStringLiteral("1103"));
        reason = QStringLiteral("brak zdefiniowanych składek ZUS");
        return false;
    }
    editOrAppend();
    // Type "W" keeps owners apart from employees: the searches for an existing row ask for type
    // "P" and so do not hit an owner with the same PersonID.
    writeIdentification(owner, QStringLiteral("W"));
    // The bases start at 0 and stay so when the month has no entry, the table is absent or
    // TypPodstawy is neither 0 nor 1.
    sys::Currency social, sickness, health;
    const QVariantList month{A_Rok, A_Miesiac};
    const int kind = owner.fieldByName(QStringLiteral("TypPodstawy")).asInteger();
    if (kind == 0 && minimumBases) {
        const QVariantList b = minimumBases
                                   ->lookup(QStringLiteral("Rok;Miesiac"), month,
                                       QStringLiteral("PodstUbSpoleczne;PodstUbZdrowotne"))
                                   .toList();
        if (b.size() == 2) {
            // The minimum bases have no separate sickness column, so the social base serves for
            // both. An owner's own bases, below, bring three values.
            social = sickness = sys::Currency::fromDouble(b[0].toDouble());
            health = sys::Currency::fromDouble(b[1].toDouble());
        }
    } else if (kind == 1 && ownBases) {
        const QVariantList b
            = ownBases
                  ->lookup(QStringLiteral("Rok;Miesiac"), month,
                      QStringLiteral("PodstUbSpoleczne;PodstUbChorobowe;PodstUbZdrowotne"))
                  .toList();
        if (b.size() == 3) {
            social = sys::Currency::fromDouble(b[0].toDouble());
            sickness = sys::Currency::fromDouble(b[1].toDouble());
            health = sys::Currency::fromDouble(b[2].toDouble());
        }
    }
    const auto put = [this](const char* column, sys::Currency value) {
        doc_.fieldByName(QLatin1String(column)).setAsCurrency(value);
    };
    // Rate × base / 100 at the currency's four decimals, not whole grosze.
    const auto part = [](double percent, sys::Currency base) { return base * (percent / 100.0); };
    // For example, 8.25 percent of a base of 1234.56 is stored as 101.8512. Pension and disability
    // go to the payer's columns, with zeros on the insured side, while sickness goes to the
    // insured side. The accident contribution is reckoned on the sickness base.
    put("PodstawaEmerRent", social);
    put("PodstawaChorobWyp", sickness);
    put("PodstawaZdrowot", health);
    put("SkladUbZdrow", part(healthRate.toDouble(), health));
    put("SkladUbEmer", sys::Currency());
    put("SkladPlEmer", part(rate[0].toDouble(), social));
    put("SkladUbRent", sys::Currency());
    put("SkladPlRent", part(rate[1].toDouble(), social));
    put("SkladUbChorb", part(rate[2].toDouble(), sickness));
    put("SkladPlWypad", part(rate[3].toDouble(), sickness));
    Writer w(doc_);
    for (const char* column :
        {"LiczbaOsRodz", "LiczbaOsPiele", "IloscDniPracy", "IloscDniPrzepracowanych"})
        w.set(column, 0);
    for (const char* column : {"KwotaZRodz", "KwotaZWych", "KwotaZPieleg", "KwotaZasilkow"})
        put(column, sys::Currency());
    writeTotal();
    return true;
}

// Starts a row of its own for an absence, without searching for an earlier row of the person as
// the payroll fill does, because the row describes one period and one benefit code.
bool ZusReportRun::FillRaportFromNieobecnosc(
    const db::Dataset& absence, db::Dataset& persons, bool upTo20, QString& reason)
{
    const db::Field& in = absence.fieldByName(QStringLiteral("TimeIn"));
    const db::Field& out = absence.fieldByName(QStringLiteral("TimeOut"));
    // Both dates are required before anything is written, since the period and the day count
    // depend on them.
    if (in.isNull() || out.isNull() || !in.asDate().isValid() || !out.asDate().isValid()) {
        reason = QStringLiteral("nieobecność bez daty początku lub końca");
        return false;
    }
    if (!persons.locate(
            QStringLiteral("Id"), absence.fieldByName(QStringLiteral("IDPracownika")).value())) {
        reason = QStringLiteral("brak pracownika w kartotece");
        return false;
    }
    editOrAppend();
    writeIdentification(persons);
    // writeIdentification may have set the fraction from the register; an absence row carries
    // none.
    doc_.fieldByName(QStringLiteral("WymiarMianownik")).clear();
    doc_.fieldByName(QStringLiteral("WymiarLicznik")).clear();
    Writer w(doc_);
    w.set("KodSwiadczenia", text(absence, "KodRSA"));
    w.set("OkresSwiadzczOd", in.asDate());
    w.set("OkresSwiadzczDo", out.asDate());
    sys::Currency amount = money(absence, "KwotaSwiadczenia") - money(absence, "KwotaObSw");
    static const int smallFirmKinds[] = {6, 13, 14, 15, 16, 18, 19, 23, 37};
    const int kind = absence.fieldByName(QStringLiteral("TypDnia")).asInteger();
    // With upTo20 set, the listed day kinds get an amount of 0. The row is still written, with its
    // code, period and number of days.
    if (upTo20
        && std::find(std::begin(smallFirmKinds), std::end(smallFirmKinds), kind)
            != std::end(smallFirmKinds))
        amount = sys::Currency();
    doc_.fieldByName(QStringLiteral("KwotaSwiadczenia")).setAsCurrency(amount);
    // Both end days count: from the 3rd to the 7th daysTo gives 4 and the result is 5, and a
    // one-day absence gives 1.
    w.set("LiczbaDniZasilk", int(in.asDate().daysTo(out.asDate())) + 1);
    return true;
}

// Runs fill for each marked row and posts the result. A row that fails is undone and listed in
// Skipped, and the run goes on with the next. fill returns false with a reason, or throws; who
// names the person for the list.
void ZusReportRun::RunPage(db::Dataset& page, const QList<db::Bookmark>& marked,
    const QString& pageName, const std::function<bool(QString& reason)>& fill,
    const std::function<QString()>& who)
{
    db::Session* session = doc_.session();
    for (const db::Bookmark& mark : marked) {
        // A mark whose row is gone is listed without a name, because there is no row left to read
        // one from.
        if (!page.bookmarkValid(mark)) {
            Skipped.push_back({pageName, QString(), QStringLiteral("wiersz już nie istnieje")});
            continue;
        }
        page.gotoBookmark(mark);
        QString reason;
        bool posted = false;
        try {
            // Declared inside the try block, so an uncommitted row is rolled back before the
            // cancel and refresh below. Without a session the rows are posted without a
            // transaction.
            std::optional<db::Transaction> row;
            if (session)
                row.emplace(*session);
            if (fill(reason)) {
                doc_.post();
                if (row)
                    row->commit();
                // Set after the commit, so a failure in posting or committing still leads to the
                // clean-up and the list.
                posted = true;
            }
        } catch (const std::exception& error) {
            // The row is listed below; a damaged database stops the run.
            if (const auto* dbError = dynamic_cast<const db::DatabaseError*>(&error);
                dbError && dbError->isDamage())
                throw;
            reason = ui::exceptionText(std::current_exception());
        }
        if (posted) {
            if (onStep)
                onStep();
            continue;
        }
        // A failed post or fill can leave the row open; unless it is cancelled, the next
        // editOrAppend would fill it again with another person's data.
        if (editingRow(doc_))
            doc_.cancel();
        // The savepoint's rollback leaves rows the dataset posted on screen.
        if (doc_.isActive())
            doc_.refresh();
        Skipped.push_back({pageName, who(), reason});
    }
}

void ZusReportFiller::AddRaportyGroup(TfrmFindPerson& picker)
{
    if (!picker.DocDataSet)
        return;
    db::Dataset& doc = *picker.DocDataSet;
    // The marks are collected before the filling starts, because the fills move the cursor of the
    // person register.
    const QList<db::Bookmark> persons = picker.rdbgPerson->markedRows();
    const bool etatyShown = picker.tblEtaty.isActive();
    const QList<db::Bookmark> etaty
        = etatyShown ? picker.rdbgEtaty->markedRows() : QList<db::Bookmark>();
    const int maximum = int(persons.size() + etaty.size()) + picker.rdbgZlecenia->markedCount();

    // A progress window already open is used and left in place; otherwise one is made for this run
    // and published through the global pointer.
    const bool ownWindow = frmProgressAll == nullptr;
    ui::FormPtr<TfrmProgressAll> window;
    if (ownWindow) {
        window = ui::makeForm<TfrmProgressAll>(&picker);
        frmProgressAll = window.get();
    }
    TfrmProgressAll& progress = *frmProgressAll;
    progress.setWindowTitle(QStringLiteral("Grupowe dodawanie raportów dla ZUSu"));
    progress.pbProgress->setMaximum(maximum);
    progress.pbProgress->setValue(0);
    progress.lbProgress->setText(QStringLiteral("%1 %").arg(0));
    progress.show();
    // Resets the global pointer on every way out, exceptions included. It is declared after window
    // and so destroyed before it, which means the pointer is cleared before the form goes away.
    struct Clear {
        bool own;
        ~Clear()
        {
            if (own)
                frmProgressAll = nullptr;
        }
    } clear{ownWindow};

    db::Dataset* workTimes = DM1 ? DM1->tblWymiarPracy : nullptr;
    if (workTimes && !workTimes->isActive())
        workTimes->open();
    ZusReportRun run(doc, FindPersonMode,
        CurrentFirm ? static_cast<const QvFirmData&>(*CurrentFirm) : QvFirmData(),
        ZusReportOptions::fromFirm(CurrentFirmOptions), workTimes);
    run.onStep = [&progress] {
        progress.pbProgress->setValue(progress.pbProgress->value() + 1);
        const int max = progress.pbProgress->maximum();
        // The test keeps the division off a zero maximum. Halves round to the even number: 1 of 8
        // is 12.5 and shows 12 %, 3 of 8 is 37.5 and shows 38 %.
        if (max != 0)
            progress.lbProgress->setText(QStringLiteral("%1 %").arg(qint64(RoundHalfEven(
                static_cast<long double>(progress.pbProgress->value()) * 100 / max))));
        // Painted at once, as the loop does not return to the event loop between rows.
        progress.lbProgress->repaint();
    };
    const auto personName = [&picker] {
        return picker.tblPerson.fieldByName(QStringLiteral("Nazwisko")).asString()
            + QLatin1Char(' ')
            + picker.tblPerson.fieldByName(QStringLiteral("ImiePierwsze")).asString();
    };
    // The employee a row of another page names, from the register or by number.
    const auto employee = [&picker](db::Dataset& page, const char* column) {
        return [&picker, &page, column] {
            const QVariant id = page.fieldByName(QLatin1String(column)).value();
            const QVariantList name
                = picker.tblPerson
                      .lookup(QStringLiteral("Id"), {id}, QStringLiteral("Nazwisko;ImiePierwsze"))
                      .toList();
            if (name.size() == 2)
                return name[0].toString() + QLatin1Char(' ') + name[1].toString();
            // An employee missing from the register is exactly a case that gets listed, so the
            // number from the row stands in, as in "nr 17".
            return QStringLiteral("nr ") + id.toString();
        };
    };
    // Encloses the whole run, with the row transactions nested inside. If a damaged database makes
    // RunPage throw, this one is left without a commit and the rows posted so far are not kept.
    std::optional<db::Transaction> all;
    if (doc.session())
        all.emplace(*doc.session());
    // Employees go before payroll and bills, because this fill replaces amounts while the later
    // two add to the row they find. Bills also rely on the title and benefits that payroll has
    // written.
    if (!persons.isEmpty())
        run.RunPage(
            picker.tblPerson, persons, QStringLiteral("Pracownicy"),
            [&](QString&) {
                run.FillRaportFromPerson(picker.tblPerson, etatyShown ? &picker.tblEtaty : nullptr);
                return true;
            },
            personName);
    if (!etaty.isEmpty())
        run.RunPage(
            picker.tblEtaty, etaty, QStringLiteral("Dok. Etatowe"),
            [&](QString& reason) {
                if (run.FillRaportFromEtat(picker.tblEtaty, picker.tblPerson))
                    return true;
                reason = QStringLiteral("brak pracownika w kartotece");
                return false;
            },
            [&picker] {
                return picker.tblEtaty.fieldByName(QStringLiteral("ImieNazwisko")).asString();
            });
    const QList<db::Bookmark> bills
        = picker.tblRachunki.isActive() ? picker.rdbgZlecenia->markedRows() : QList<db::Bookmark>();
    if (!bills.isEmpty()) {
        // The bill fill looks up the contract in this table, so it has to be open before the first
        // bill.
        if (!picker.tblZlecenia.isActive())
            picker.tblZlecenia.open();
        run.RunPage(
            picker.tblRachunki, bills, QStringLiteral("Dok. Zleceniowe"),
            [&](QString& reason) {
                return run.FillRaportFromRachunek(
                    picker.tblRachunki, picker.tblZlecenia, picker.tblPerson, reason);
            },
            employee(picker.tblRachunki, "PRACOWNIK"));
    }
    const QList<db::Bookmark> absences = picker.rxNieobecnosci.isActive()
        ? picker.rdbgNieObecnosci->markedRows()
        : QList<db::Bookmark>();
    if (!absences.isEmpty())
        run.RunPage(
            picker.rxNieobecnosci, absences,
            QStringLiteral("Dok. Nieobecności / Przerwy w opłac. ZUS"),
            [&](QString& reason) {
                return run.FillRaportFromNieobecnosc(picker.rxNieobecnosci, picker.tblPerson,
                    CurrentFirmOptions.chbOpcjePonizej20, reason);
            },
            employee(picker.rxNieobecnosci, "IDPracownika"));
    const QList<db::Bookmark> owners = picker.tblWlasciciele.isActive()
        ? picker.rdbgWlasciciele->markedRows()
        : QList<db::Bookmark>();
    if (!owners.isEmpty()) {
        db::Dataset* minimum = DM1 ? DM1->tblPodstawyZUS : nullptr;
        db::Dataset* rates = DM1 ? DM1->tblSkladkiZUS : nullptr;
        sys::Currency healthRate;
        if (DM1 && DM1->tblStale && DM1->tblStale->isActive() && !DM1->tblStale->isEmpty())
            healthRate
                = DM1->tblStale->fieldByName(QStringLiteral("StopaKasaChorych")).asCurrency();
        // The lookups for bases and rates need open tables; a null one is passed on, and the owner
        // fill copes with it.
        for (db::Dataset* table : {minimum, rates})
            if (table && !table->isActive())
                table->open();
        run.RunPage(
            picker.tblWlasciciele, owners, QStringLiteral("Właściciele"),
            [&](QString& reason) {
                return run.FillRaportFromWlasciciel(picker.tblWlasciciele,
                    picker.tblPodstawy.isActive() ? &picker.tblPodstawy : nullptr, minimum, rates,
                    healthRate, reason);
            },
            [&picker] {
                return picker.tblWlasciciele.fieldByName(QStringLiteral("Nazwisko")).asString()
                    + QLatin1Char(' ')
                    + picker.tblWlasciciele.fieldByName(QStringLiteral("ImiePierwsze")).asString();
            });
    }
    // Committed even when some rows were skipped: their changes were undone one by one, and the
    // successful rows are kept.
    if (all)
        all->commit();
    progress.hide();
    if (run.Skipped.empty())
        return;
    QStringList lines;
    // One line for each skipped row, such as "Dok. Zleceniowe: nr 17 - brak pracownika w
    // kartotece".
    for (const ZusSkippedRow& row : run.Skipped)
        lines << row.page + QStringLiteral(": ") + row.person + QStringLiteral(" - ") + row.reason;
    TQvInfoWindow info;
    info.SetCaption(QStringLiteral("Raport ZUS"));
    info.SetText(QStringLiteral("Dla tych pozycji nie dodano danych osoby do raportu:"));
    info.SetInfo(lines);
    info.SetShowInfo(true);
    info.Execute();
}
