#pragma once

#include "payroll/row/payrollrowcalc.h"
#include "payroll/row/raportbledow.h"
#include "platform/sys/currency.h"
#include "tests/data/dm1_fixture.h"

#include <QDateTime>
#include <memory>
#include <vector>

namespace rowcalc {

QDateTime at(int y, int m, int d, int h = 0, int min = 0);

// Days `od` to `doDnia` of a month: weekdays 8:00-16:00 working, weekends
// free; `swieta` are holidays.
std::vector<DzienKalendarza> miesiac(
    int rok, int mies, int od = 1, int doDnia = 31, QList<int> swieta = {});

// The browser running the editor with its window: messages land on the
// editor's page.
struct Przegladarka : PrzegladarkaBledow {
    ListaBledow panel{ListaBledow::Rodzaj::PanelPrzegladarki};
    bool EdytorOtwarty() const override { return true; }
    ListaBledow& PanelBledow() override { return panel; }
};

// A firm whose working period is March 2004, with that year's cost set, tax
// scale and a basic list paid on 31 March; the payroll-row calculation of
// one row at a time over it. Tests add their own employees, calendars,
// absences, lists and dictionary rows before the first row is opened.
class RowCalcTest : public dm1test::CatalogueTest {
protected:
    RowCalcTest();

    // Makes (rok, mies) the working period; adds no list.
    void okres(int rok, int mies);
    // A list of (rok, mies) paid on `wyplata`.
    void lista(int rok, int mies, const QDate& wyplata, bool podstawowa = true);

    qint64 pracownik(
        const QDate& zatrudnienie, const QDate& zwolnienie = {}, const QVariantMap& more = {});
    void kalendarz(qint64 id, const std::vector<DzienKalendarza>& dni);
    // An absence; `rozliczona` is the first option position, `miesiac` the
    // settlement month (of the working year).
    qint64 nieobecnosc(qint64 id, const Nieobecnosc& n, QChar rozliczona = QLatin1Char('0'),
        int miesiac = 0, const QVariantMap& more = {});
    // A payroll row of the working period with the year's cost set.
    qint64 wiersz(qint64 prac, const QVariantMap& more = {});

    // The row of `id` opened for editing without windows, its report
    // emptied and automatic calculation off, so a test runs one step alone.
    PayrollRowCalc& edytuj(qint64 id);

    int pole(const char* nazwa);
    double liczba(const char* nazwa);
    sys::Currency kwota(const char* nazwa);
    // A column of the saved row of `id`.
    QVariant zapisane(qint64 id, const char* kolumna);
    // The report's lines "n|code|text|employee".
    QStringList linie();

    qint64 koszty = 0;
    // A whole working time (d0018Y&D); every row gets it.
    qint64 etat = 0;
    Przegladarka przegladarka;
    std::unique_ptr<PayrollRowCalc> calc;
};

} // namespace rowcalc
