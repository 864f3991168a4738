/*
 * Builds the yearly tax card of one person's contract bills, with one line per calendar month.
 * FormActivate reads the bills of A_Rok joined to their contracts, posts twelve month lines, then
 * finds the line of each bill's month and lets addBill add the amounts to it. The query's cursor
 * and the current line of mmtNaliczanie are shared state: BillYear and addBill work on whatever
 * record they stand on.
 */
#include "reports/cards/repkrpodatzbzlec.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/session.h"
#include "reports/reportkit.h"

using reportkit::FieldAmount;

namespace {

double f(db::Dataset& row, const char* field)
{
    return FieldAmount(row, QLatin1String(field));
}

// The kinds of contract whose bills the card counts in `year`: 0 to 6 and 8;
// "Zlecenie (PIT 8A)" (7) only from 2004, when its income became taxed on
// the scale.
bool countsOnCard(int typUmowy, int year)
{
    // Type 7 gives false for 2003 and true for 2004; a negative type or one above 8 is left out in
    // every year.
    return (typUmowy >= 0 && typUmowy <= 6) || typUmowy == 8 || (typUmowy == 7 && year >= 2004);
}

} // namespace

TfrmRepKartaPodatZbiorczaZlec::TfrmRepKartaPodatZbiorczaZlec(QObject* owner)
    : CollectiveTaxCard({QStringLiteral("KARTA PODATKOWA UMOWY ZLECENIA I O DZIEŁO"), false,
                            QStringLiteral("11 (2-(3+4))"),
                            QStringLiteral("Przychód - (Koszty uzk + składka ZUS) "), false},
        owner)
{
}

void TfrmRepKartaPodatZbiorczaZlec::FormActivate()
{
    startCard();
    qryRachunki.close();
    qryRachunki.setSession(db::Session::find(QStringLiteral("YD")));
    // The contract joins by Id; its absence shows as a null ZlecId.
    qryRachunki.setSql(QStringList{
        QStringLiteral("SELECT CAST(strftime('%m', d1.DataRachunku) AS INTEGER) AS Miesiac1,"),
        QStringLiteral("  z.Id AS ZlecId, z.TypUmowy AS ZlecTypUmowy, d1.*"),
        QStringLiteral("FROM \"FRach_YD\" d1 LEFT JOIN \"FZlec\" z ON z.Id = d1.IdUmowy"),
        QStringLiteral("WHERE (d1.DataRachunku >= :aDataOd) AND (d1.DataRachunku < :aDataDo)"),
        QStringLiteral("  AND (d1.Pracownik = :aPracownik)"),
        QStringLiteral("ORDER BY Miesiac1, d1.DataRachunku, d1.Id")});
    // The range is half-open: for A_Rok 2005 it runs from 1 January 2005 up to, but not including,
    // 1 January 2006.
    qryRachunki.setParam(QStringLiteral("aDataOd"), QDate(A_Rok, 1, 1));
    qryRachunki.setParam(QStringLiteral("aDataDo"), QDate(A_Rok + 1, 1, 1));
    qryRachunki.setParam(QStringLiteral("aPracownik"), Key_Person);
    qryRachunki.open();
    // The lines are posted before a bill is read, so a month without bills still has its line and
    // locate has something to find.
    for (int month = 1; month <= 12; ++month) {
        appendLine(month, 1);
        mmtNaliczanie.post();
    }
    for (qryRachunki.first(); !qryRachunki.eof(); qryRachunki.next()) {
        const int month = int(qryRachunki.fieldByName(QStringLiteral("Miesiac1")).asInteger());
        if (!mmtNaliczanie.locate(QStringLiteral("Miesiac"), month))
            continue;
        // The left join keeps a bill whose contract is gone. The test comes before the type is
        // read, so such a bill raises the error instead of being sorted by a type it does not
        // have.
        if (qryRachunki.fieldByName(QStringLiteral("ZlecId")).isNull())
            RaiseError(QStringLiteral("Bład danych. Nie znaleziono Umowy. Unit repKrPodatZbZlec"));
        const int type = int(qryRachunki.fieldByName(QStringLiteral("ZlecTypUmowy")).asInteger());
        if (!countsOnCard(type, BillYear()))
            continue;
        // locate has left the dataset on the month's line. addBill writes to that line, so it has
        // to run between edit and post.
        mmtNaliczanie.edit();
        addBill();
        mmtNaliczanie.post();
    }
    mmtNaliczanie.first();
}

void TfrmRepKartaPodatZbiorczaZlec::addBill()
{
    db::Dataset& bill = qryRachunki;
    mmtNaliczanie.fieldByName(QStringLiteral("PrinDochNara")).setAsBoolean(true);
    add(Przychod, f(bill, "Przychod"));
    // The person's own contributions, not the bill's SkladkaZUS total.
    add(SkladkaZUS, f(bill, "KwotaEmerPrac") + f(bill, "KwotaRentPrac") + f(bill, "KwotaChroPrac"));
    add(Brutto, f(bill, "Dochod"));
    add(Koszty, f(bill, "Koszty"));
    // From 2003 the due and the transferred health contribution come from separate fields; for
    // earlier bills KwotaOdliczonaKCH fills both columns.
    if (BillYear() >= 2003) {
        add(KCHNalezna, f(bill, "SkladkaPobrana"));
        add(KCHPrzekazana, f(bill, "SkladkaOdliczona"));
    } else {
        add(KCHNalezna, f(bill, "KwotaOdliczonaKCH"));
        add(KCHPrzekazana, f(bill, "KwotaOdliczonaKCH"));
    }
    add(PDOF, f(bill, "Podatek"));
}

int TfrmRepKartaPodatZbiorczaZlec::BillYear()
{
    return qryRachunki.fieldByName(QStringLiteral("DataRachunku")).asDate().year();
}

void TfrmRepKartaPodatZbiorczaZlec::FormClose()
{
    qryRachunki.close();
    CollectiveTaxCard::FormClose();
}
