#pragma once

#include "data/dm1.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/currency.h"
#include "tests/payroll/row/rowcalc_fixture.h"

#include <utility>
#include <vector>

namespace zustaxtest {

inline sys::Currency zl(double kwota)
{
    return sys::Currency::fromDouble(kwota);
}

// The 2004 rates of the default contribution set, health 8.25 %, the
// year's cap 68700, its tax scale (19 % to 37024, 30 % to 74048, 40 %) and
// its local costs set (102.25, relief 44.17) of an employee who pays tax.
class ZusTest : public rowcalc::RowCalcTest {
protected:
    ZusTest()
    {
        // The firm's year, which the catalogue's cost sets follow.
        addFirmRow(QStringLiteral("f0008Y&D"), {{"Rok", 2004}});
        stale(2004, 68700);
        yd->execSql(QStringLiteral("UPDATE \"d0006Y&D\" SET Podatek = 1, KosztyUzyskania = "
                                   "102.25, UlgaZaliczki = 44.17 WHERE Id = :id"),
            {{QStringLiteral("id"), koszty}}, dictionary);
        yd->execSql(QStringLiteral("UPDATE \"d0014Y&D\" SET Stopa_1 = 37024, Stopa_2 = 74048, "
                                   "Stopa_3 = 1000000000 WHERE Rok = 2004"),
            {}, dictionary);
    }

    void stale(int rok, double kwota30Ub)
    {
        addDictionaryRow(QStringLiteral("d0013Y&D"),
            {{"Rok", rok}, {"Kwota30Ub", kwota30Ub}, {"LimitKasyChorych", 7.75}});
    }

    static QVariantMap stawki(const QVariantMap& more = {})
    {
        QVariantMap m{{"ZUSStopaEmeryt_Pracownik", 9.76}, {"ZUSStopaRentowe_Pracownik", 1.5},
            {"ZUSStopaChorob_Pracownik", 2.45}, {"ZUSStopaEmeryt_Pracodaw", 9.76},
            {"ZUSStopaRentowe_Pracodaw", 6.5}, {"ZUSStopaWypadkow_Pracodaw", 1.8}, {"ZUSFPp", 2.45},
            {"ZUSFGp", 0.1}, {"ZUSFEPp", 0.0}, {"StopaKasyChorych", 8.25}, {"KosztyUzysku", 102.25},
            {"UlgaZaliczki", 44.17}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }

    // The row of a new employee opened with the calculation switched on and
    // no pension base reached before it.
    PayrollRowCalc& otworz(const QVariantMap& wiersza = {}, const QVariantMap& karty = {})
    {
        odswiez();
        PayrollRowCalc& c
            = edytuj(wiersz(pracownik(QDate(2000, 1, 1), {}, karty), stawki(wiersza)));
        c.ObliczeniaWlaczone = true;
        c.NarasEmerZus = 0;
        c.Koszty50Wykorzystane = 0;
        c.WymiarEtatuCache = 1.0;
        return c;
    }

    // Rows added since the catalogue opened its tables.
    void odswiez()
    {
        if (catalogue)
            for (db::Dataset* d : {DM1->tblListy, DM1->tblPerson, DM1->tblKosztyByPerson,
                     DM1->tblStale, DM1->tblStopyPod, DM1->tblKosztyUzysku})
                d->refresh();
    }

    // Checks or clears the editor's lock or switch box `box`.
    void blokada(const char* box, bool zaznaczona)
    {
        for (size_t i = 0; i < BlokadyEtatu.size(); ++i)
            if (qstrcmp(BlokadyEtatu[i].checkBox, box) == 0)
                calc->StanBlokad[i] = zaznaczona;
    }

    void ustaw(const char* pole, double wartosc)
    {
        calc->tblEtaty().fieldByName(QLatin1String(pole)).setAsFloat(wartosc);
    }

    void sprawdz(const std::vector<std::pair<const char*, double>>& oczekiwane)
    {
        for (const auto& [pole, kwota] : oczekiwane) {
            SCOPED_TRACE(pole);
            EXPECT_EQ(zl(liczba(pole)), zl(kwota));
        }
    }
};

} // namespace zustaxtest
