#include "payroll/row/payrollrowcalc.h"

#include "common/globvar.h"
#include "common/rounding.h"
#include "data/dm1.h"
#include "data/funduszpracy.h"
#include "payroll/rules/sickbase.h"
#include "platform/db/columnvalue.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"

#include <cmath>

namespace {

// The minimum wage when none is in force on a date.
constexpr double DomyslneWynagrodzenieMinimalne = 899.10;
// The 50 % costs of earning count towards their yearly cap from this date.
const QDate PoczatekLimituKosztow50(2013, 1, 1);

// The bills of the employee dated from 1 January of the working year up to
// the payment date of the list the row belongs to.
template <typename F> void zaRachunkiRoku(db::Session& session, int pracownik, F&& naRachunek)
{
    const db::Field& wystawienie = DM1->tblListy->fieldByName(QStringLiteral("DataWystawienia"));
    db::engine::Statement& select = session.cachedStatement(session.resolveSql(
        QStringLiteral("SELECT IdUmowy, DataRachunku, PrzychodEmerytRentowo, Koszty FROM "
                       "\"FRach_YD\" WHERE Pracownik = ? AND DataRachunku >= ? AND DataRachunku "
                       "<= ? ORDER BY DataRachunku"),
        FirmDbPath));
    select.reset();
    select.bindInteger(1, pracownik);
    db::bindValue(select, 2, QDate(A_Rok, 1, 1));
    db::bindValue(select, 3, DM1->tblListy->isEmpty() ? QDate() : wystawienie.asDate());
    try {
        while (select.step())
            naRachunek(select);
    } catch (...) {
        select.reset();
        throw;
    }
    select.reset();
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

void PayrollRowCalc::CalcNarasEmerZus()
{
    if (NarasEmerZus < 0) {
        const int pracownik = tblEtaty_->fieldByName(QStringLiteral("Pracownik")).asInteger();
        SetOkresHistorii(3);
        const QVariant narastajaco = session_.scalar(
            QStringLiteral(
                "SELECT COALESCE(KwotaEmerNarast, 0) FROM \"f0023Y&D\" WHERE ID_Pracownika = "
                ":p AND Rok = :r"),
            {{QStringLiteral("p"), pracownik}, {QStringLiteral("r"), int(RokWyplaty)}}, FirmDbPath);
        long double suma = 0;
        // An empty amount of existing settings counts as 0.
        if (narastajaco.isValid())
            suma = narastajaco.toDouble();
        else
            AddBladFmt(bledy::BrakKosztowISkladek);
        db::QueryDataset& h = tblEtatyByPerson();
        for (h.first(); !h.eof(); h.next())
            suma += h.fieldByName(QStringLiteral("PrzychodZUSEmer")).asFloat();
        zaRachunkiRoku(session_, pracownik, [&](db::engine::Statement& r) {
            if (r.columnKind(2) == db::engine::ValueKind::Null)
                return;
            bool ok = r.columnKind(2) != db::engine::ValueKind::Text;
            double wartosc = 0;
            if (ok)
                wartosc = r.columnFloat(2);
            else
                wartosc = r.columnText(2).trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(wartosc)) {
                AddBladFmt(bledy::NiepoprawnyPrzychodEmerytRentowo);
                return;
            }
            suma += wartosc;
        });
        NarasEmerZus = suma;
    }
    SetOkresHistorii(2);
}

void PayrollRowCalc::CalcKoszty50Wykorzystane()
{
    if (Koszty50Wykorzystane >= 0)
        return;
    Koszty50Wykorzystane = 0;
    const QDate wyplata = DataWyplatyMiesiaca(A_Rok, A_Miesiac);
    if (!wyplata.isValid() || wyplata < PoczatekLimituKosztow50)
        return;
    SetOkresHistorii(3);
    long double suma = 0;
    db::QueryDataset& h = tblEtatyByPerson();
    for (h.first(); !h.eof(); h.next())
        suma += h.fieldByName(QStringLiteral("KosztyUzysku50")).asFloat();
    const int pracownik = tblEtaty_->fieldByName(QStringLiteral("Pracownik")).asInteger();
    db::engine::Statement& typUmowy = session_.cachedStatement(session_.resolveSql(
        QStringLiteral("SELECT TypUmowy FROM \"FZlec\" WHERE Id = ?"), FirmDbPath));
    zaRachunkiRoku(session_, pracownik, [&](db::engine::Statement& r) {
        const QDate data = db::readColumn(r, 1, db::FieldType::Date).toDate();
        if (!data.isValid() || data < PoczatekLimituKosztow50)
            return;
        typUmowy.reset();
        typUmowy.bindInteger(1, r.columnInteger(0));
        const bool autorska = typUmowy.step() && typUmowy.columnInteger(0) == 5;
        typUmowy.reset();
        if (autorska)
            suma += r.columnFloat(3);
    });
    Koszty50Wykorzystane = suma;
    SetOkresHistorii(2);
}

QDate PayrollRowCalc::DataWyplatyListy()
{
    const std::optional<QDate> data = dataWystawieniaListy(session_, A_Rok, A_Miesiac);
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

QDate PayrollRowCalc::DataWyplatyMiesiaca(int aRok, int aMiesiac)
{
    return dataWystawieniaListy(session_, aRok, aMiesiac).value_or(QDate());
}

std::optional<sys::Currency> PayrollRowCalc::WynagrodzenieMinimalneWMocy()
{
    const std::optional<WynagrodzenieMinimalne> wiersz
        = WynagrodzenieMinimalneWDniu(session_, QDate(A_Rok, A_Miesiac, 1));
    if (!wiersz)
        return std::nullopt;
    if (wiersz->od.isValid() && wiersz->od.year() < A_Rok)
        AddBladFmt(bledy::BrakWynagrodzeniaMinimalnegoNaRok,
            {A_Rok, wiersz->od.toString(QStringLiteral("dd-MM-yyyy"))});
    return wiersz->kwota;
}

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
    return sys::Currency::fromLongDouble(RoundToDecimals(4, 100.0 / (1.0 - s)));
}

sys::Currency PayrollRowCalc::MinimalnaPodstawaChorobowa()
{
    const long double wynik = MinimalneWynagrodzenie().toLongDouble() * GetWymiarEtatu()
        / (WspolczynnikBrutto().toLongDouble() / 100.0L);
    return sys::Currency::fromLongDouble(wynik);
}

long double PayrollRowCalc::GetWymiarEtatu()
{
    if (WymiarEtatuCache >= 0)
        return WymiarEtatuCache;
    const double wymiar = tblEtaty_->fieldByName(QStringLiteral("Wymiar")).asFloat();
    db::Dataset& wymiary = *DM1->tblWymiarPracy;
    double wartosc = 0;
    if (wymiary.locate(QStringLiteral("ID"), static_cast<int>(RoundHalfEven(wymiar)),
            db::LocateOption::CaseInsensitive))
        wartosc = wymiary.fieldByName(QStringLiteral("WARTOSC")).asFloat();
    if (wartosc == 0) {
        // A new row before its employee is chosen has no working time yet:
        // it counts as whole, is not reported and is read again later.
        if (tblEtaty_->fieldByName(QStringLiteral("Pracownik")).asInteger() < 1)
            return 1.0L;
        AddBladFmt(bledy::BrakWymiaruCzasuPracy);
        wartosc = 1.0;
    }
    WymiarEtatuCache = wartosc;
    return WymiarEtatuCache;
}
