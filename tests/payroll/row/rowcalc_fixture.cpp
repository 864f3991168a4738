/*
 * Builds the firm, employees, calendars and payroll rows that the row calculation tests work on,
 * and opens one row at a time for them. The constructor sets the period and the shared dictionary
 * entries, whose ids later helpers put into each employee's settings and each row. Helpers read
 * the working period when they are called, so okres() must come before pracownik() or wiersz()
 * when a test needs another month. After edytuj() the results come from the open row, the saved
 * row or the report.
 */
#include "tests/payroll/row/rowcalc_fixture.h"

#include "platform/db/tabledataset.h"

namespace rowcalc {

QDateTime at(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

std::vector<DzienKalendarza> miesiac(int rok, int mies, int od, int doDnia, QList<int> swieta)
{
    std::vector<DzienKalendarza> dni;
    // Cuts the range to the month's length: the default 31 ends February 2004 on the 29th.
    const int ostatni = std::min(doDnia, QDate(rok, mies, 1).daysInMonth());
    for (int d = od; d <= ostatni; ++d) {
        const QDate data(rok, mies, d);
        // Holidays are checked before weekends, so a holiday on a Saturday gets type 2 and not 1.
        if (swieta.contains(d))
            dni.push_back({at(rok, mies, d), at(rok, mies, d, 23, 59), 2});
        else if (data.dayOfWeek() >= 6)
            dni.push_back({at(rok, mies, d), at(rok, mies, d, 23, 59), 1});
        else
            dni.push_back({at(rok, mies, d, 8), at(rok, mies, d, 16), 0});
    }
    return dni;
}

RowCalcTest::RowCalcTest()
{
    RightEtatAdd = RightEtatEdit = RightEtatView = true;
    okres(2004, 3);
    koszty = addDictionaryRow(QStringLiteral("d0006Y&D"), {{"Rok", 2004}, {"Podatek", true}});
    addDictionaryRow(QStringLiteral("d0014Y&D"),
        {{"Rok", 2004}, {"Proc_1", 19}, {"Proc_2", 30}, {"Proc_3", 40}});
    lista(2004, 3, QDate(2004, 3, 31));
    etat = addDictionaryRow(QStringLiteral("d0018Y&D"), {{"NAZWAETATU", "1/1"}, {"WARTOSC", 1}});
}

void RowCalcTest::okres(int rok, int mies)
{
    // Only the period changes. The cost set and tax scale made by the constructor stay those of
    // 2004.
    A_Rok = rok;
    A_Miesiac = mies;
}

void RowCalcTest::lista(int rok, int mies, const QDate& wyplata, bool podstawowa)
{
    addFirmRow(QStringLiteral("f0012Y&D"),
        {{"Rok", rok}, {"Miesiac", mies}, {"DataWystawienia", wyplata},
            {"Podstawowa", podstawowa ? 1 : 0}});
}

qint64 RowCalcTest::pracownik(
    const QDate& zatrudnienie, const QDate& zwolnienie, const QVariantMap& more)
{
    QVariantMap m = more;
    // Inserted after `more` is copied, so the argument wins over a hiring date given there, unlike
    // in wiersz(), where `more` wins.
    m.insert(QStringLiteral("DataZatrudnienia"), zatrudnienie);
    if (zwolnienie.isValid())
        m.insert(QStringLiteral("DataZwolnienia"), zwolnienie);
    const qint64 id = addEmployee({.nazwisko = QStringLiteral("Nowak"), .more = m});
    addFirmRow(
        QStringLiteral("f0023Y&D"), {{"ID_Pracownika", id}, {"Rok", A_Rok}, {"ID_Koszty", koszty}});
    return id;
}

void RowCalcTest::kalendarz(qint64 id, const std::vector<DzienKalendarza>& dni)
{
    for (const DzienKalendarza& d : dni)
        addFirmRow(QStringLiteral("f0007Y&D"),
            {{"IDPracownika", id}, {"TimeIn", d.TimeIn}, {"TimeOut", d.TimeOut},
                {"TypDnia", d.TypDnia}});
}

qint64 RowCalcTest::nieobecnosc(
    qint64 id, const Nieobecnosc& n, QChar rozliczona, int miesiac, const QVariantMap& more)
{
    // The options text is 255 characters long, the given one followed by 254 zeros. Settlement
    // month 0 also stores year 0, so the absence counts as not settled in any period.
    QVariantMap m{{"IDPracownika", id}, {"TimeIn", n.TimeIn}, {"TimeOut", n.TimeOut},
        {"TypDnia", n.TypDnia}, {"OpcjeNieObecnosci", rozliczona + QString(254, QLatin1Char('0'))},
        {"MiesiacRozLicz", miesiac}, {"RokRozliczenia", miesiac ? A_Rok : 0}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        m.insert(it.key(), it.value());
    return addFirmRow(QStringLiteral("F0011Y&D"), m);
}

qint64 RowCalcTest::wiersz(qint64 prac, const QVariantMap& more)
{
    QVariantMap m{
        {"RodzajPracownika", koszty}, {"DniPracy", 23}, {"CzasPracy", 7.5}, {"Wymiar", etat}};
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        m.insert(it.key(), it.value());
    return addPayrollRow({.pracownik = int(prac),
        .rok = A_Rok,
        .miesiac = A_Miesiac,
        .imieNazwisko = QStringLiteral("Nowak Jan"),
        .more = m});
}

PayrollRowCalc& RowCalcTest::edytuj(qint64 id)
{
    // Made at the first opening only and kept for later rows of the same test.
    if (!catalogue)
        createCatalogue();
    // The new calculation is built before the assignment destroys the old one; a test that wants
    // the old one gone first resets `calc` itself.
    calc = std::make_unique<PayrollRowCalc>(*yd);
    calc->Raport().UstawPrzegladarke(&przegladarka);
    EXPECT_TRUE(calc->EditEtat(int(id)));
    // Only the messages of the steps a test runs are looked at.
    calc->Raport().Zamknij();
    // With automatic calculation on, a changed field could set off further steps and blur the
    // result of the one under test.
    calc->AutomatyczneNaliczanie = false;
    return *calc;
}

int RowCalcTest::pole(const char* nazwa)
{
    // Reads the row being edited, including changes not yet saved; zapisane() reads what the
    // database holds.
    return calc->tblEtaty().fieldByName(QLatin1String(nazwa)).asInteger();
}

double RowCalcTest::liczba(const char* nazwa)
{
    return calc->tblEtaty().fieldByName(QLatin1String(nazwa)).asFloat();
}

sys::Currency RowCalcTest::kwota(const char* nazwa)
{
    return calc->tblEtaty().fieldByName(QLatin1String(nazwa)).asCurrency();
}

QVariant RowCalcTest::zapisane(qint64 id, const char* kolumna)
{
    // A column name cannot be bound as a parameter, so it is put into the text, in quotes because
    // names such as KosztyUzysku50% need them.
    return yd->scalar(QStringLiteral("SELECT \"%1\" FROM \"f0001Y&D\" WHERE Id = :id")
                          .arg(QLatin1String(kolumna)),
        {{QStringLiteral("id"), id}}, firm);
}

QStringList RowCalcTest::linie()
{
    return calc->Raport().Strona().Linie();
}

} // namespace rowcalc
