/*
 * Takes last year's PIT-40 settlement over into the current payroll row. The working year selects
 * the declaration's field numbers, the reader fetches those fields as amounts and splits the
 * overpayment into a set-off and a cash part, and the import writes the three amounts to the row
 * and recalculates the payout. Whether a year has a second additional-payment position also
 * decides which of the two splitting rules applies.
 */
#include "payroll/row/pit40import.h"

#include "common/globvar.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

#include <algorithm>

namespace {

// The PIT-40 in the declaration headers.
constexpr int TypPit40 = 5;

} // namespace

// The tests form a ladder: a `<=` test relies on the years below it having returned already, so
// their order matters. The values stand in the order nadplata, doplata, doplataPozniej. For
// example, 2010 passes the tests up to 2008 and stops at `<= 2011`, giving 84 and 83.
PozycjePit40 PozycjePit40Roku(int rokRoboczy)
{
    if (rokRoboczy < 2004)
        return {80, 81, 82};
    if (rokRoboczy == 2004)
        return {79, 80, 81};
    if (rokRoboczy == 2005)
        return {76, 77, 78};
    if (rokRoboczy == 2006)
        return {76, 75, std::nullopt};
    if (rokRoboczy == 2007)
        return {81, 80, std::nullopt};
    if (rokRoboczy == 2008)
        return {83, 82, std::nullopt};
    // 2010 has the form of the years around it.
    if (rokRoboczy <= 2011)
        return {84, 83, std::nullopt};
    if (rokRoboczy <= 2013)
        return {82, 81, std::nullopt};
    if (rokRoboczy <= 2015)
        return {73, 72, std::nullopt};
    return {81, 80, std::nullopt};
}

std::optional<RozliczeniePit40> CzytajPit40(db::Session& session, const QString& folder,
    int rokRoboczy, int pracownik, const QDate& dataWyplaty, sys::Currency podatekPrzyjety,
    sys::Currency podatek)
{
    // When the employee has several declarations for the year, the one with the lowest ID is
    // taken, so repeated imports read the same one.
    const QVariant naglowek = session.scalar(
        QStringLiteral("SELECT ID FROM \"f0027Y&D\" WHERE Rok = :aRok AND Pracownik = :aPracownik "
                       "AND Typ = :aTyp ORDER BY ID LIMIT 1"),
        {{QStringLiteral("aRok"), rokRoboczy - 1}, {QStringLiteral("aPracownik"), pracownik},
            {QStringLiteral("aTyp"), TypPit40}},
        folder);
    if (naglowek.isNull())
        return std::nullopt;
    const auto wartosc = [&](int pozycja) {
        const QString tekst
            = session
                  .scalar(QStringLiteral("SELECT Wartosc FROM \"f0028Y&D\" WHERE ID_Parent = :aId "
                                         "AND ID_Pola = :aPole"),
                      {{QStringLiteral("aId"), naglowek}, {QStringLiteral("aPole"), pozycja}},
                      folder)
                  .toString()
                  .trimmed();
        // Tested before parsing, so that a null, absent or blank value becomes 0 instead of an
        // error.
        if (tekst.isEmpty())
            return sys::Currency();
        try {
            // Amounts are stored with the decimal comma; a point reads alike.
            return sys::parseCurrency(tekst);
        } catch (const sys::Error&) {
            // Raised anew because the parser sees only the text, while the user needs the year,
            // the declaration and the position to find the bad value.
            throw sys::Error(QStringLiteral("Deklaracja PIT-40 za rok %1 (nr %2), poz. %3: "
                                            "wartość „%4” nie jest kwotą. Nie przeniesiono "
                                            "żadnej kwoty z tej deklaracji.")
                                 .arg(rokRoboczy - 1)
                                 .arg(naglowek.toInt())
                                 .arg(pozycja)
                                 .arg(tekst));
        }
    };

    const PozycjePit40 p = PozycjePit40Roku(rokRoboczy);
    RozliczeniePit40 r;
    const sys::Currency nadplata = wartosc(p.nadplata);
    if (p.doplataPozniej) {
        // 31 March still selects the earlier position and 1 April the later one; an invalid date
        // also selects the later one.
        const bool przedKwietniem = dataWyplaty.isValid() && dataWyplaty < QDate(rokRoboczy, 4, 1);
        r.Doplata = wartosc(przedKwietniem ? p.doplata : *p.doplataPozniej);
        r.NadplataZal = nadplata;
        // With an overpayment of 250 and a tax of 100, 100 is set off and 150 goes to cash; with a
        // tax of 300 the whole 250 is set off.
        if (podatek < nadplata) {
            r.NadplataGot = nadplata - podatek;
            r.NadplataZal = podatek;
        }
    } else {
        r.Doplata = wartosc(p.doplata);
        // An overpayment of 250 against an advance of 180 gives 180 set off and 70 in cash.
        r.NadplataZal = std::min(podatekPrzyjety, nadplata);
        r.NadplataGot = std::max(nadplata - r.NadplataZal, sys::Currency());
    }
    return r;
}

void PayrollRowCalc::ImportPit40()
{
    db::TableDataset& e = *tblEtaty_;
    // Read before anything changes: a declaration that cannot be read leaves the row as it was.
    const std::optional<RozliczeniePit40> r = CzytajPit40(session_, FirmDbPath, A_Rok,
        poleWiersza("Pracownik").asInteger(), DataWyplaty,
        sys::Currency::fromLongDouble(Sumy.PodatekPrzyjety), poleWiersza("Podatek").asCurrency());
    if (!e.isEditing())
        e.edit();
    const char* const pola[]
        = {"Podat_Pit40Doplata", "Podat_pit40NadplataZal", "Podat_pit40NadplataGot"};
    // Cleared in either case, so amounts of an earlier import do not survive when no declaration
    // is found.
    for (const char* pole : pola)
        poleWiersza(pole).setAsCurrency(sys::Currency());
    if (!r) {
        Komunikat(RodzajKomunikatu::Informacja,
            QStringLiteral("Brak deklaracji PIT-40 dla danego pracownika"));
    } else {
        poleWiersza("Podat_Pit40Doplata").setAsCurrency(r->Doplata);
        poleWiersza("Podat_pit40NadplataZal").setAsCurrency(r->NadplataZal);
        poleWiersza("Podat_pit40NadplataGot").setAsCurrency(r->NadplataGot);
    }
    // Also needed without a declaration, since the clearing above may have changed the row.
    CalcWyplata();
}
