/*
 * Builds one employee's yearly payroll tax card by cutting a payroll row into a basic, an
 * additional and a benefit share and adding each share to a line of the month in which its list
 * was issued. FormActivate opens the rows of three neighbouring years, works out two paying months
 * per row, then walks twelve months of three lines and scans the rows again for each line. The
 * line open in mmtNaliczanie is shared state: the add methods write to it between appendLine and
 * post or cancel.
 */
#include "reports/cards/repkrpodatzb.h"

#include "common/globvar.h"
#include "platform/db/session.h"
#include "reports/reportkit.h"

#include <vector>

using reportkit::FieldAmount;

namespace {

double f(db::Dataset& row, const char* field)
{
    return FieldAmount(row, QLatin1String(field));
}

QString options(db::Dataset& row)
{
    return row.fieldByName(QStringLiteral("OpcjeEtatow")).asString();
}

// The due health contribution: position 160 of a string of at least 200.
bool healthOption(db::Dataset& row)
{
    const QString o = options(row);
    // Position 160 is index 159. The length test comes first, so a string of 160 to 199 characters
    // counts as switched off even when it holds '1' there.
    return o.size() >= 200 && o.at(159) == QLatin1Char('1');
}

// The addition counted in the additional list's income: position 92.
bool additionOption(db::Dataset& row)
{
    const QString o = options(row);
    // Index 91 exists just when the string has 92 characters, so a shorter or empty string reads
    // as switched off.
    return o.size() >= 92 && o.at(91) == QLatin1Char('1');
}

} // namespace

// Both year bounds are inclusive: with A_Rok 2005 the rows of 2004, 2005 and 2006 are read. The
// ORDER BY fixes one row order, Id deciding between rows of the same month.
void OpenPersonRowsAroundYear(db::QueryDataset& rows, int person)
{
    rows.close();
    rows.setSession(db::Session::find(QStringLiteral("YD")));
    rows.setSql(QStringList{QStringLiteral("SELECT * FROM \"f0001Y&D\""),
        QStringLiteral("WHERE Pracownik = :aPracownik AND Rok >= :aRokOd AND Rok <= :aRokDo"),
        QStringLiteral("ORDER BY Rok, Miesiac, Id")});
    rows.setParam(QStringLiteral("aPracownik"), person);
    rows.setParam(QStringLiteral("aRokOd"), A_Rok - 1);
    rows.setParam(QStringLiteral("aRokDo"), A_Rok + 1);
    rows.open();
}

TfrmRepKartaPodatZbiorcza::TfrmRepKartaPodatZbiorcza(QObject* owner)
    : CollectiveTaxCard({QStringLiteral("KARTA PODATKOWA"), true, QStringLiteral("12 (3-(4+5))"),
                            QStringLiteral("Przychód - (Koszty uzk + składka ZUS)"), true},
        owner)
{
}

void TfrmRepKartaPodatZbiorcza::FormActivate()
{
    startCard();
    OpenPersonRowsAroundYear(tblEtaty, Key_Person);
    const reportkit::ListIssueDates lists(A_Rok - 1, A_Rok + 1);
    // The month of the working year in which each share of a row was paid
    // (0: not in this year): [row][0] basic and benefits, [row][1] additional.
    std::vector<std::array<int, 2>> months;
    // Leaves one pair in months per row, in cursor order. A December row of the previous year
    // whose basic list was issued in January of A_Rok gets 1 there, and a December row of A_Rok
    // issued the next January gets 0.
    for (tblEtaty.first(); !tblEtaty.eof(); tblEtaty.next()) {
        const auto dates = lists.of(int(tblEtaty.fieldByName(QStringLiteral("Rok")).asInteger()),
            int(tblEtaty.fieldByName(QStringLiteral("Miesiac")).asInteger()));
        const auto inYear
            = [](const QDate& d) { return d.isValid() && d.year() == A_Rok ? d.month() : 0; };
        months.push_back({inYear(dates.basic), inYear(dates.additional)});
    }
    for (int month = 1; month <= 12; ++month) {
        for (int list = 1; list <= 3; ++list) {
            appendLine(month, list);
            int index = 0;
            for (tblEtaty.first(); !tblEtaty.eof(); tblEtaty.next(), ++index) {
                // index moves in step with the cursor, so both loops must visit the same rows in
                // the same order. List 2 compares the additional list's month, lists 1 and 3 the
                // basic one. A share marked 0 matches no month and stays off the card.
                if (months[std::size_t(index)][list == 2 ? 1 : 0] != month)
                    continue;
                if (list == 1)
                    addBasic(tblEtaty);
                else if (list == 2)
                    addAdditional(tblEtaty);
                else
                    addBenefits(tblEtaty);
            }
            // An additional or benefit line is appended before its sum is known, so it is
            // cancelled here unless it adds up to more than zero.
            if (list == 1 || lineSum() > 0)
                mmtNaliczanie.post();
            else
                mmtNaliczanie.cancel();
        }
    }
    mmtNaliczanie.first();
}

// The row's totals include the other lists, so their shares are subtracted here and the card does
// not count them twice. With Przychod 5000, DodatPrzychod1 1000 and SwiadczenieUrlop 500 the
// income added is 4500 from 2007 on and 4000 before.
void TfrmRepKartaPodatZbiorcza::addBasic(db::Dataset& row)
{
    mmtNaliczanie.fieldByName(QStringLiteral("PrinDochNara"))
        .setAsBoolean(f(row, "DodatPrzychod1") == 0 && f(row, "ZPrzychod") == 0);
    const bool health = healthOption(row);
    add(Przychod,
        f(row, "Przychod") - f(row, "DodatPrzychod1")
            + (A_Rok >= 2007 ? f(row, "SwiadczenieUrlop") : 0.0));
    add(SkladkaZUS,
        f(row, "ZUSKwotaEmeryt_Pracownik") + f(row, "ZUSKwotaRentowe_Pracownik")
            + f(row, "ZUSKwotaChorob_Pracownik") - f(row, "SumaDodatZUSPracownika"));
    add(Brutto, f(row, "Dochod") - f(row, "DodatDochod1"));
    add(Koszty, f(row, "KosztyUzysku") + f(row, "KosztyUzysku50%"));
    if (health)
        add(KCHNalezna, f(row, "KwotaKasyChorych") - f(row, "KwotaDodatKasyChorych"));
    else if (A_Rok >= 2003)
        add(KCHNalezna, f(row, "SkladkaPobrana") - f(row, "KwotaDodatOdliczonaKCH"));
    else
        add(KCHNalezna, f(row, "KwotaOdliczonaKCH"));
    if (health || A_Rok >= 2003)
        add(KCHPrzekazana, f(row, "SkladkaOdliczona") - f(row, "SkladkaOdliczonaDodat"));
    else
        add(KCHPrzekazana, f(row, "KwotaKasyChorych") - f(row, "KwotaDodatKasyChorych"));
    add(Ulga, f(row, "UlgaZaliczki"));
    // Until 2006 the holiday benefit's advance is the other-income card's.
    add(PDOF,
        f(row, "Podatek") - (f(row, "ZPodatek") + f(row, "DodatPodatek1"))
            - (A_Rok < 2007 ? f(row, "ZaliczkaSwiadczUrlp") : 0.0));
}

// Adds what addBasic took out as the first additional list. When the addition option is on,
// DodatDodatek1_1 leaves both Przychod and Brutto: 1000 with an addition of 200 adds 800 to each.
void TfrmRepKartaPodatZbiorcza::addAdditional(db::Dataset& row)
{
    const double addition = additionOption(row) ? f(row, "DodatDodatek1_1") : 0.0;
    add(Przychod, f(row, "DodatPrzychod1") - addition);
    add(Brutto, f(row, "DodatDochod1") - addition);
    add(SkladkaZUS, f(row, "SumaDodatZUSPracownika"));
    add(Koszty, f(row, "DodatKoszty1") + f(row, "DodatKoszty50_1"));
    if (healthOption(row) || A_Rok < 2003)
        add(KCHNalezna, f(row, "KwotaDodatKasyChorych"));
    else
        add(KCHNalezna, f(row, "KwotaDodatOdliczonaKCH"));
    add(KCHPrzekazana,
        A_Rok >= 2003 ? f(row, "SkladkaOdliczonaDodat") : f(row, "KwotaDodatKasyChorych"));
    add(Ulga, f(row, "DodatUlgaZaliczki1"));
    add(PDOF, f(row, "DodatPodatek1"));
}

// The benefit list brings no costs and no ZUS contribution, so the same ZPrzychod goes into both
// Przychod and Brutto.
void TfrmRepKartaPodatZbiorcza::addBenefits(db::Dataset& row)
{
    add(Przychod, f(row, "ZPrzychod"));
    add(Brutto, f(row, "ZPrzychod"));
    add(Ulga, f(row, "ZUlgaZaliczki"));
    add(PDOF, f(row, "ZPodatek"));
    add(KCHNalezna, f(row, "KwotaZKasaChorych"));
    add(KCHPrzekazana, f(row, "KwotaZOdliczonaKCH"));
}

void TfrmRepKartaPodatZbiorcza::FormClose()
{
    tblEtaty.close();
    CollectiveTaxCard::FormClose();
}
