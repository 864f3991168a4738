/*
 * Finds the allowance row in force on a day and works out benefit amounts and averaging months
 * from plain arguments. The functions share no state; the one side effect is the cursor of the
 * table given to UstawZasilekWMocy, which is left on the chosen row. Amounts that are divided or
 * capped are rounded to the grosz once, at the end, while ZasilekRodzinny only multiplies and
 * adds.
 */
#include "payroll/rules/allowances.h"

#include "common/globvar.h"
#include "common/rounding.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

const std::array<DodatekRodzinny, 4> DodatkiRodzinne = {{
    {"dbeUrodzenieDzieckaCalc", "LOsUrodzenie", "UrodzenieDziecka", "DodZUrodzenieDziecka",
        "urodzenia dziecka :"},
    {"dbeKsztalcenieRehabCalc", "LOsKsztalcenie", "KsztalcenieRehabilitacja",
        "DodZKsztalcenieRehabilita", "kształcenia i rehabilitacji \ndziecka niepełnosp. :"},
    {"dbeRozpoczecieRokuCalc", "LOsRozpoczeceiRoku", "RozpoczecieRoku", "DodZRozpoczecieRokuSzk",
        "rozpoczęcia roku szkolnego :"},
    {"dbePodjecieNaukiCalc", "LOsPodjecieNauki", "PodjecieNauki", "DodZDzieckoPozaMiejscZam",
        "podjęcia przez dziecko nauki w szkole \npoza miejscem zamieszkania :"},
}};

namespace {

// A row without a date counts as valid from the beginning of time.
bool wMocy(const db::Dataset& zasilki, const QDate& dzien)
{
    const db::Field& od = zasilki.fieldByName(QStringLiteral("DataOd"));
    return od.isNull() || od.asDate() <= dzien;
}

} // namespace

bool UstawZasilekWMocy(db::Dataset& zasilki, const QDate& dzien)
{
    if (!zasilki.isActive() || zasilki.isEmpty())
        return false;
    zasilki.last();
    const db::Field& od = zasilki.fieldByName(QStringLiteral("DataOd"));
    // Only an earlier date ends the search here; a date equal to `dzien`, or a null one, goes to
    // the walk, which accepts the last row at once.
    if (!od.isNull() && od.asDate() < dzien)
        return true;
    int wiersz = 0;
    for (; !zasilki.bof(); zasilki.prior()) {
        if (wMocy(zasilki, dzien)) {
            wiersz = zasilki.recNo();
            break;
        }
        // Row numbers start at 1, so the walk ends here with `wiersz` still 0, which means that no
        // row fits.
        if (zasilki.recNo() == 1)
            break;
    }
    if (wiersz > 0)
        zasilki.setRecNo(wiersz);
    else
        zasilki.first();
    return true;
}

// Five children and one spouse give 2 × kwota + kwota2 + 2 × kwota3 + kwota.
sys::Currency ZasilekRodzinny(
    int dzieci, int malzonkowie, sys::Currency kwota, sys::Currency kwota2, sys::Currency kwota3)
{
    sys::Currency naDzieci;
    if (dzieci >= 1)
        naDzieci = std::min(dzieci, 2) * kwota;
    if (dzieci >= 3)
        naDzieci += kwota2;
    if (dzieci > 3)
        naDzieci += (dzieci - 3) * kwota3;
    return naDzieci + malzonkowie * kwota;
}

int DniMiesiacaZasilku(int rok, int miesiac)
{
    if (miesiac == 2)
        return rok % 4 == 0 ? 29 : 28;
    // A month outside 1..12 makes an invalid date, whose month has 0 days.
    return QDate(rok, miesiac, 1).daysInMonth();
}

sys::Currency KwotaWychowawczego(int dni, int dniMiesiaca, sys::Currency podstawa)
{
    // A full month must skip the division: 28 days of February would pay 28/30 and 31 days 31/30.
    // Ten days of 600 pay 200.
    const long double kwota = dni == dniMiesiaca
        ? podstawa.toLongDouble()
        : static_cast<long double>(dni) * podstawa.toLongDouble() / 30.0L;
    return sys::Currency::fromLongDouble(RoundToDecimals(2, static_cast<double>(kwota)));
}

sys::Currency PodwyzszenieZasilku(sys::Currency wyplata)
{
    const sys::Currency brak = sys::Currency::fromInt(1000) - wyplata;
    return sys::Currency::fromLongDouble(RoundToDecimals(2, std::max(0.0, brak.toDouble())));
}

QDate OstatniMiesiacSredniej(int srOdRok, int srOdMiesiac, std::optional<int> liczbaMiesiecy,
    const QDate& poczatekNieobecnosci, bool sredniaZ12)
{
    const QDate poczatek(srOdRok, srOdMiesiac, 1);
    if (srOdRok < 1 || !poczatek.isValid())
        return {};
    int n = 12;
    // A null date turns into an empty text, which sorts before the limit and so takes the older
    // rule.
    if (liczbaMiesiecy)
        n = *liczbaMiesiecy;
    else if (poczatekNieobecnosci.toString(QStringLiteral("yyyyMMdd")) < QLatin1String("20050208"))
        n = sredniaZ12 ? 12 : 6;
    // The starting month counts too: 12 months from March 2004 end in February 2005.
    return n > 0 ? poczatek.addMonths(n - 1) : poczatek;
}

QString MiesiacRokSredniej(int rok, int miesiac)
{
    if (miesiac < 1 || miesiac > 12 || rok < 0 || rok > 9999)
        return {};
    return MonthNamesUpper[miesiac] + QLatin1Char('/')
        + QStringLiteral("%1").arg(rok, 4, 10, QLatin1Char('0')).mid(2, 2);
}
