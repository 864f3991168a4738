/*
 * Supplies the figures that the other steps of a payroll row look up: yearly running totals,
 * payment dates, the minimum wage, the gross-up factor and the working-time fraction. Table reads
 * go through caches made at first use, and each cache names the table its answers depend on.
 * Results that belong to the row are kept in members where a negative value means not computed
 * yet. The minimum sickness base builds on the others, combining the wage, the working-time
 * fraction and the factor that follows from the payment date. The running totals also switch the
 * history period, so callers choose their own period after calling them.
 */
#include "payroll/row/payrollrowcalc.h"

#include "common/globvar.h"
#include "common/rounding.h"
#include "data/dm1.h"
#include "data/funduszpracy.h"
#include "data/ostatnieodczyty.h"
#include "data/worktimenorm.h"
#include "payroll/rules/sickbase.h"
#include "platform/db/columnvalue.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/statementreset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"

#include <cmath>
#include <tuple>

namespace {

// The minimum wage when none is in force on a date.
constexpr double DomyslneWynagrodzenieMinimalne = 899.10;
// The 50 % costs of earning count towards their yearly cap from this date.
const QDate PoczatekLimituKosztow50(2013, 1, 1);

// The bills of the employee dated from 1 January of the working year up to
// the payment date of the list the row belongs to.
std::vector<PayrollRowCalc::RachunekRoku> czytajRachunkiRoku(
    db::Session& session, int pracownik, const QDate& doDnia)
{
    // The statement is shared through the session's cache. It is reset before binding, as an
    // earlier use may have left it part-way, and the guard resets it again when the function is
    // left, even by an exception.
    db::engine::Statement& select = session.cachedStatement(session.resolveSql(
        QStringLiteral("SELECT IdUmowy, DataRachunku, PrzychodEmerytRentowo, Koszty FROM "
                       "\"FRach_YD\" WHERE Pracownik = ? AND DataRachunku >= ? AND DataRachunku "
                       "<= ? ORDER BY DataRachunku"),
        FirmDbPath));
    select.reset();
    select.bindInteger(1, pracownik);
    db::bindValue(select, 2, QDate(A_Rok, 1, 1));
    db::bindValue(select, 3, doDnia);
    std::vector<PayrollRowCalc::RachunekRoku> rachunki;
    const db::StatementReset reset(select);
    while (select.step()) {
        PayrollRowCalc::RachunekRoku r{int(select.columnInteger(0)),
            db::readColumn(select, 1, db::FieldType::Date).toDate(), std::nullopt, false,
            select.columnFloat(3)};
        // A bill's income ends in one of three states. Null stays without an amount and is not an
        // error; a number, or a text that parses, is stored; anything else is flagged and has no
        // amount. The text " 120.50 " reads as 120.5, while "12a" and "nan" are flagged, the
        // latter by the finiteness test.
        if (select.columnKind(2) != db::engine::ValueKind::Null) {
            bool ok = select.columnKind(2) != db::engine::ValueKind::Text;
            double wartosc = 0;
            if (ok)
                wartosc = select.columnFloat(2);
            else
                wartosc = select.columnText(2).trimmed().toDouble(&ok);
            r.przychodNiepoprawny = !ok || !std::isfinite(wartosc);
            if (!r.przychodNiepoprawny)
                r.przychodEmer = wartosc;
        }
        rachunki.push_back(r);
    }
    return rachunki;
}

// The issue date of the firm's payroll list of (rok, miesiac), whatever
// filter the list browser set: nullopt when the month has no list, a null
// date when its list has none. Of several lists of a month the first entered
// counts.
std::optional<QDate> dataWystawieniaListy(db::Session& session, int rok, int miesiac)
{
    // Asked many times for each row: kept while the lists stand in a
    // transaction (Session::selectRows).
    const std::vector<std::vector<QVariant>> wiersze = session.selectRows(
        session.resolveSql(QStringLiteral("SELECT DataWystawienia FROM \"f0012Y&D\" WHERE "
                                          "Miesiac = ? AND Rok = ? ORDER BY ID_KEY LIMIT 1"),
            FirmDbPath),
        {miesiac, rok});
    if (wiersze.empty())
        return std::nullopt;
    return wiersze.front()[0].toDate();
}

} // namespace

const std::vector<PayrollRowCalc::RachunekRoku>& PayrollRowCalc::rachunkiRoku(int pracownik)
{
    // The pension base and the 50 % costs read the same bills at every pass
    // of a row: kept while the bills stand.
    if (!rachunkiRoku_)
        rachunkiRoku_ = std::make_unique<
            OstatnieOdczyty<std::tuple<int, int, QDate>, std::vector<RachunekRoku>>>(
            QStringList{QStringLiteral("FRach_YD")}, 2);
    // The payment date of the current list limits which bills count. It is part of the cache key
    // together with the working year, so a change of either leads to another read and not to the
    // bills of the former range.
    const QDate doDnia = DM1->tblListy->isEmpty()
        ? QDate()
        : DM1->tblListy->fieldByName(QStringLiteral("DataWystawienia")).asDate();
    // The result refers to an entry inside the cache, so a caller should finish with it before
    // asking for another employee's bills.
    return rachunkiRoku_->odczyt(session_, FirmDbPath, std::tuple{pracownik, A_Rok, doDnia},
        [&] { return czytajRachunkiRoku(session_, pracownik, doDnia); });
}

// Adds up the carried-over amount of the payment year, the pension income of the year's rows and
// that of the bills. A total that is already there is kept, but the history period is switched to
// 2 in either case.
void PayrollRowCalc::CalcNarasEmerZus()
{
    if (NarasEmerZus < 0) {
        const int pracownik = poleWiersza("Pracownik").asInteger();
        SetOkresHistorii(3);
        if (!emeryturaNarastajaco_)
            emeryturaNarastajaco_
                = std::make_unique<OstatnieOdczyty<std::pair<int, int>, QVariant>>(
                    QStringList{QStringLiteral("f0023Y&D")}, 2);
        const QVariant narastajaco = emeryturaNarastajaco_->odczyt(
            session_, FirmDbPath, std::pair{pracownik, int(RokWyplaty)}, [&] {
                // COALESCE turns an empty amount into 0, so an invalid result can only mean that
                // the employee has no settings for the year. That case is reported, and the total
                // then starts from 0.
                return session_.scalar(
                    QStringLiteral("SELECT COALESCE(KwotaEmerNarast, 0) FROM \"f0023Y&D\" WHERE "
                                   "ID_Pracownika = :p AND Rok = :r"),
                    {{QStringLiteral("p"), pracownik}, {QStringLiteral("r"), int(RokWyplaty)}},
                    FirmDbPath);
            });
        long double suma = 0;
        // An empty amount of existing settings counts as 0.
        if (narastajaco.isValid())
            suma = narastajaco.toDouble();
        else
            AddBladFmt(bledy::BrakKosztowISkladek);
        for (const WierszRoku& w : wierszeRoku(3))
            suma += w.PrzychodZUSEmer;
        // A flagged income is reported and left out, and a bill without an amount adds nothing.
        // Starting from 10000, with rows of 10000 and bills of 200, null and unreadable, the total
        // is 20200.
        for (const RachunekRoku& r : rachunkiRoku(pracownik)) {
            if (r.przychodNiepoprawny)
                AddBladFmt(bledy::NiepoprawnyPrzychodEmerytRentowo);
            else if (r.przychodEmer)
                suma += *r.przychodEmer;
        }
        // Assigned once the whole sum is ready. If a read above throws, the member stays negative
        // and the next call starts afresh instead of using a partial total.
        NarasEmerZus = suma;
    }
    SetOkresHistorii(2);
}

void PayrollRowCalc::CalcKoszty50Wykorzystane()
{
    if (Koszty50Wykorzystane >= 0)
        return;
    // This 0 is also the final answer for a month without a payment date or one paid before the
    // cap came into force.
    Koszty50Wykorzystane = 0;
    const QDate wyplata = DataWyplatyMiesiaca(A_Rok, A_Miesiac);
    if (!wyplata.isValid() || wyplata < PoczatekLimituKosztow50)
        return;
    long double suma = 0;
    for (const WierszRoku& w : wierszeRoku(3))
        suma += w.KosztyUzysku50;
    const int pracownik = poleWiersza("Pracownik").asInteger();
    db::engine::Statement& typUmowy = session_.cachedStatement(session_.resolveSql(
        QStringLiteral("SELECT TypUmowy FROM \"FZlec\" WHERE Id = ?"), FirmDbPath));
    for (const RachunekRoku& r : rachunkiRoku(pracownik)) {
        // The month's own payment date does not settle this. The list of December 2012 paid in
        // January 2013 passes the test above, yet its bills start on 1 January 2012, and those of
        // 2012 must not use up the cap.
        if (!r.data.isValid() || r.data < PoczatekLimituKosztow50)
            continue;
        typUmowy.reset();
        typUmowy.bindInteger(1, r.umowa);
        // Only contracts of type 5 contribute. A bill whose contract is not found yields no row
        // here and is left out without a report.
        const bool autorska = typUmowy.step() && typUmowy.columnInteger(0) == 5;
        typUmowy.reset();
        if (autorska)
            suma += r.koszty;
    }
    Koszty50Wykorzystane = suma;
    SetOkresHistorii(2);
}

std::optional<QDate> PayrollRowCalc::dataWystawienia(int rok, int miesiac)
{
    if (!datyWystawienia_)
        datyWystawienia_
            = std::make_unique<OstatnieOdczyty<std::pair<int, int>, std::optional<QDate>>>(
                QStringList{QStringLiteral("f0012Y&D")}, 4);
    // The answer that a month has no list is cached like a date, so repeated questions about such
    // a month do not go back to the table.
    return datyWystawienia_->odczyt(session_, FirmDbPath, std::pair{rok, miesiac},
        [&] { return dataWystawieniaListy(session_, rok, miesiac); });
}

// Cached by the day asked about. The optional passes on that no wage was in force, and
// `MinimalneWynagrodzenie` decides what to use instead.
std::optional<WynagrodzenieMinimalne> PayrollRowCalc::wynagrodzenieMinimalne(const QDate& dzien)
{
    if (!minimalne_)
        minimalne_
            = std::make_unique<OstatnieOdczyty<QDate, std::optional<WynagrodzenieMinimalne>>>(
                QStringList{QStringLiteral("d0019Y&D")}, 2);
    return minimalne_->odczyt(session_, DictionaryDbPath, dzien,
        [&] { return WynagrodzenieMinimalneWDniu(session_, dzien); });
}

// The strict form: a missing list and a list without a date are separate errors, each naming the
// month. Use `DataWyplatyMiesiaca` where a missing date is an ordinary case.
QDate PayrollRowCalc::DataWyplatyListy()
{
    const std::optional<QDate> data = dataWystawienia(A_Rok, A_Miesiac);
    // `MonthNames` is indexed from 1 to 12; a working month outside that range gives a blank name
    // in the message and not a read past the table.
    const QString miesiac = A_Miesiac >= 1 && A_Miesiac <= 12 ? MonthNames[A_Miesiac] : QString();
    if (!data)
        throw sys::Error(
            QStringLiteral("Brak listy płatniczej za %1 %2 r.").arg(miesiac).arg(A_Rok));
    if (!data->isValid())
        throw sys::Error(QStringLiteral("Brak daty wystawienia listy płatniczej za %1 %2 r.")
                             .arg(miesiac)
                             .arg(A_Rok));
    return *data;
}

// Folds a missing list and a missing date into one null date, so a caller has to check `isValid`
// where the difference matters, as `CalcKoszty50Wykorzystane` does.
QDate PayrollRowCalc::DataWyplatyMiesiaca(int aRok, int aMiesiac)
{
    return dataWystawienia(aRok, aMiesiac).value_or(QDate());
}

std::optional<sys::Currency> PayrollRowCalc::WynagrodzenieMinimalneWMocy()
{
    const std::optional<WynagrodzenieMinimalne> wiersz
        = wynagrodzenieMinimalne(QDate(A_Rok, A_Miesiac, 1));
    if (!wiersz)
        return std::nullopt;
    // A wage that began in an earlier year is reported because the working year seems to have no
    // entry, but it is still returned. For 2024, a row in force since 1 July 2023 gives both the
    // report and its amount.
    if (wiersz->od.isValid() && wiersz->od.year() < A_Rok)
        AddBladFmt(bledy::BrakWynagrodzeniaMinimalnegoNaRok,
            {A_Rok, wiersz->od.toString(QStringLiteral("dd-MM-yyyy"))});
    return wiersz->kwota;
}

// Always yields an amount: the wage in force, or else the built-in default together with a report.
// A caller therefore can't tell the two apart from the result.
sys::Currency PayrollRowCalc::MinimalneWynagrodzenie()
{
    try {
        if (const std::optional<sys::Currency> kwota = WynagrodzenieMinimalneWMocy())
            return *kwota;
    } catch (const std::exception&) {
        // An unreadable table counts as no wage in force: the default below
        // is reported and used.
    }
    AddBladFmt(bledy::BrakWynagrodzeniaMinimalnego,
        {QDate(A_Rok, A_Miesiac, 1).toString(QStringLiteral("dd-MM-yyyy")),
            DomyslneWynagrodzenieMinimalne});
    return sys::Currency::fromDouble(DomyslneWynagrodzenieMinimalne);
}

sys::Currency PayrollRowCalc::WspolczynnikBrutto()
{
    const double s
        = static_cast<double>(WspolczynnikSkladekPracownika(DataWyplatyMiesiaca(A_Rok, A_Miesiac)));
    // The factor is a percentage of the net amount. Contributions of 0.2 of the gross give 100 /
    // 0.8 = 125.0000. The fraction has to stay below 1 for the division to make sense.
    return sys::Currency::fromLongDouble(RoundToDecimals(4, 100.0 / (1.0 - s)));
}

sys::Currency PayrollRowCalc::MinimalnaPodstawaChorobowa()
{
    // Dividing by the factor as a fraction takes the contributions off the wage. A wage of 4000 at
    // half time with a factor of 125 gives 4000 * 0.5 / 1.25 = 1600.
    const long double wynik = MinimalneWynagrodzenie().toLongDouble() * GetWymiarEtatu()
        / (WspolczynnikBrutto().toLongDouble() / 100.0L);
    return sys::Currency::fromLongDouble(wynik);
}

long double PayrollRowCalc::GetWymiarEtatu()
{
    if (WymiarEtatuCache >= 0)
        return WymiarEtatuCache;
    const double wymiar = poleWiersza("Wymiar").asFloat();
    // The stored value is rounded half to even before it serves as the lookup code, so 2.5 looks
    // up 2 and 3.5 looks up 4.
    double wartosc
        = WorkingTimeFraction(*DM1->tblWymiarPracy, static_cast<int>(RoundHalfEven(wymiar)));
    if (wartosc == 0) {
        // A new row before its employee is chosen has no working time yet:
        // it counts as whole, is not reported and is read again later.
        if (poleWiersza("Pracownik").asInteger() < 1)
            return 1.0L;
        // The substitute of 1 is cached below, unlike the one for a new row, so the missing
        // fraction is not reported again at each later call that finds the cache filled.
        AddBladFmt(bledy::BrakWymiaruCzasuPracy);
        wartosc = 1.0;
    }
    WymiarEtatuCache = wartosc;
    return WymiarEtatuCache;
}
