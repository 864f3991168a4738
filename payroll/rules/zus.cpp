#include "payroll/rules/zus.h"

#include "common/rounding.h"

#include <algorithm>

long double Grosze(long double kwota)
{
    return RoundToDecimals(2, static_cast<double>(kwota));
}

long double Skladka(long double podstawa, double stopa)
{
    return Grosze(podstawa * stopa / 100);
}

PodstawyEmerytalne OgraniczPodstawyEmerytalne(long double przychodZUS, PodstawyEmerytalne podstawy,
    long double narasEmerZus, long double kwota30Ub, long double dodatSumaAllPierw)
{
    if (podstawy.PrzychodZUSEmer + narasEmerZus <= kwota30Ub)
        return podstawy;
    long double& dodatk = podstawy.PrzychodZUSEmerDodatk;
    if (dodatk + narasEmerZus > kwota30Ub) {
        dodatk -= dodatk + narasEmerZus - kwota30Ub;
        dodatk = std::max(dodatk, 0.0L);
        dodatk = std::min(dodatk, dodatSumaAllPierw);
    }
    long double& emer = podstawy.PrzychodZUSEmer;
    emer = RoundAmount(0, static_cast<double>(emer - (emer + narasEmerZus - kwota30Ub)));
    emer = std::max(emer, 0.0L);
    if (przychodZUS < emer)
        emer = przychodZUS;
    return podstawy;
}

bool ZwolnionyZFPWiek(const QDate& dataWyplaty, const QDate& dataUrodzenia, bool plec)
{
    if (!dataWyplaty.isValid() || !dataUrodzenia.isValid() || dataWyplaty < QDate(2009, 7, 1))
        return false;
    const QDate pierwszy(dataWyplaty.year(), dataWyplaty.month(), 1);
    const QDate liczba = QDate(1899, 12, 30).addDays(dataUrodzenia.daysTo(pierwszy) + 1);
    return liczba.year() >= (plec ? 1960 : 1955);
}

bool ZwolnionyZFP12Miesiecy(
    const QString& opcjePerson, int rok, int miesiac, const QDate& dataZatrudnienia)
{
    if (opcjePerson.size() <= 31 || opcjePerson.at(31) != QLatin1Char('1')
        || !dataZatrudnienia.isValid())
        return false;
    return rok == dataZatrudnienia.year()
        || (rok == dataZatrudnienia.year() + 1 && miesiac < dataZatrudnienia.month());
}
