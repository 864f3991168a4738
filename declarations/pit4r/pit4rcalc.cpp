/*
 * Turns a year's payroll rows and bills into the month grids of the PIT-4R editions for 2007 to
 * 2014. Pit4REditionOfYear supplies the edition row that fixes positions, texts and counting
 * rules. SumPit4RMonths reads month by month and hands each month's totals to a callback, with
 * which CalculateDeclaration adds them to the cleared record before filling in payer and signer.
 * CalculateSums then derives rows 3, 11, 12 and 13 from the record. busy_ holds those sums back
 * until the inputs are in place.
 */
#include "declarations/pit4r/pit4rcalc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "common/wartosciroku.h"
#include "declarations/declarationeditor.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <QHash>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QVariant>
#include <algorithm>

namespace {

// The bill's OpcjeZlec, counted from 0: income taxed at the flat rate, which
// the return leaves out.
constexpr int FlatTaxedBillFlag = 31;

// Contracts of type 7 (PIT-8A) count only from this bill date on.
const QDate Pit8AFrom(2004, 1, 1);

// The payer's remuneration for paying the tax on time: 0.3 % of row 11.
constexpr double TimelyPaymentRate = 0.003;

// Whole grosze round to themselves: the year's sums take the short way for
// nearly every payroll row.
sys::Currency round2(sys::Currency value)
{
    // Grosz is the raw value of 0.01, so a raw amount divisible by it has no more than two
    // decimals: 12.34 is returned unchanged, while 12.345 takes the slower path through double.
    constexpr qint64 Grosz = sys::Currency::Scale / 100;
    if (value.raw() % Grosz == 0)
        return value;
    return sys::Currency::fromLongDouble(RoundToDecimals(2, value.toDouble()));
}

// A flag string shorter than the offset reads as "0" there.
bool flagSet(const QString& flags, int offset)
{
    // Any character other than '0' counts as set. Offset 31 needs a string of at least 32
    // characters, and the size test keeps at() within bounds.
    return flags.size() > offset && flags.at(offset) != QLatin1Char('0');
}

// An amount column of the open dataset, resolved once per opening: the
// month loop reads it for every one of a year's payroll rows.
class Amount {
public:
    Amount(const db::Dataset& dataSet, const char* name)
        : field_(dataSet.fieldByName(QLatin1String(name)))
    {
    }
    // A null amount reads as zero.
    sys::Currency value() const { return field_.asCurrency(); }

private:
    // The reference stays bound to the column, so value() gives the amount of whichever row the
    // cursor is on.
    const db::Field& field_;
};

enum class BillRow { None, Row9, Row10 };

// Chooses the row of the yearly form that takes a bill's tax, from the contract's type and, for
// type 7 alone, the bill's date.
BillRow billRow(int typUmowy, const QDate& dataRachunku)
{
    switch (typUmowy) {
    case 0: // Zlecenie
    case 1: // Artystyczna
    case 2: // Społeczna
    case 3: // Biegłych
    case 4: // Udziały
    case 5: // Prawa autorskie
    case 8: // Kontrakt menedż.
        return BillRow::Row9;
    case 7: // Zlecenie (PIT 8A)
        // A type-7 bill dated 2003-12-31 is left out and one dated 2004-01-01 goes to row 9. An
        // invalid date sorts before every valid one and is left out too.
        return dataRachunku >= Pit8AFrom ? BillRow::Row9 : BillRow::None;
    case 6: // Inne
        return BillRow::Row10;
    default: // 9 to 12: flat-rate income and benefits of other returns
        return BillRow::None;
    }
}

} // namespace

// Reads payroll rows and bills one month at a time and calls write once a month, from January to
// December, with that month's totals. An error in a later month does not take back the months
// already handed over.
void SumPit4RMonths(int year, db::QueryDataset& payrollRows, db::Dataset& contracts,
    db::QueryDataset& bills, const Pit4RMonthRules& rules, const DeclarationProgress& progress,
    const std::function<void(int month, const Pit4RMonthSums& sums)>& write)
{
    SprawdzWartosciRoku(*payrollRows.session(), year, WartosciDeklaracjiPlac);
    const QHash<int, int> contractTypes = DeclarationCalculation::ContractTypes(contracts);
    // The year's payroll rows (some hundred thousand) are read once, forwards:
    // none of them is held after its turn, nor kept for another reading.
    const bool wasForwardOnly = payrollRows.forwardOnly();
    // The query is closed before its reading mode is switched; the month loop below opens it again
    // with its own window.
    payrollRows.close();
    payrollRows.setForwardOnly(true);
    // The guard is set up before the loop so that the query's reading mode is restored on every
    // way out, including an error thrown by write. It runs inside a destructor, where an escaping
    // exception would end the program, hence the catch.
    const auto restore = qScopeGuard([&] {
        try {
            payrollRows.close();
            payrollRows.setForwardOnly(wasForwardOnly);
        } catch (const std::exception&) {
            // Closing a query that only read cannot lose anything; an error
            // of it must not replace the one that may be on its way out.
        }
    });
    // Pracownik holds whole-number ids: equal numbers are equal texts. The
    // month's ids are gathered and counted once each after the month.
    std::vector<qint64> taxpayers;
    for (int m = 1; m <= 12; ++m) {
        const QDate from(year, m, 1);
        // The upper bound is exclusive. December needs the first day of the next year, because
        // QDate(year, 13, 1) would be invalid.
        const QDate to = m == 12 ? QDate(year + 1, 1, 1) : QDate(year, m + 1, 1);
        // Both queries get the same window, so the payroll rows and the bills of one pass belong
        // to the same month.
        for (db::QueryDataset* query : {&payrollRows, &bills}) {
            query->close();
            query->setParam(QStringLiteral("aDataMin"), from);
            query->setParam(QStringLiteral("aDataMax"), to);
            query->open();
        }

        taxpayers.clear();
        int incomeRows = 0;
        sys::Currency surcharge, credited, cash, monthTax, activity, other;
        // The columns are looked up inside the month loop because the query is closed and reopened
        // for each month.
        const Amount doplata(payrollRows, "Podat_pit40Doplata");
        const Amount nadplataZal(payrollRows, "Podat_pit40NadplataZal");
        const Amount nadplataGot(payrollRows, "Podat_pit40NadplataGot");
        const Amount podatek(payrollRows, "Podatek");
        const Amount podatek19(payrollRows, "PodatekPodat_19");
        const Amount przychod(payrollRows, "Przychod");
        const db::Field& pracownik = payrollRows.fieldByName(QStringLiteral("Pracownik"));
        for (payrollRows.first(); !payrollRows.eof(); payrollRows.next()) {
            surcharge = round2(surcharge + doplata.value());
            credited = round2(credited + nadplataZal.value());
            cash = round2(cash + nadplataGot.value());
            // The 19 % tax is part of the month's tax. Each row is rounded to grosze before it is
            // added, so fractions cannot build up over many rows.
            monthTax = round2(monthTax + round2(podatek.value() + podatek19.value()));
            // A row without positive income is not counted as a taxpayer, yet its tax and
            // settlement amounts are already in the sums above.
            if (przychod.value() > sys::Currency()) {
                ++incomeRows;
                if (rules.taxpayersOnce)
                    taxpayers.push_back(pracownik.asLargeInt());
            }
        }
        // std::unique drops only neighbouring duplicates, so the ids have to be sorted first: 7,
        // 3, 7 becomes 3, 7, 7 and yields 2 taxpayers.
        std::sort(taxpayers.begin(), taxpayers.end());
        const int distinctTaxpayers
            = int(std::unique(taxpayers.begin(), taxpayers.end()) - taxpayers.begin());
        // One step after the payroll rows and one after the bills make two a month, which matches
        // the 24 that CalculateDeclaration announces.
        progress.Step();

        for (bills.first(); !bills.eof(); bills.next()) {
            const auto type
                = contractTypes.constFind(bills.fieldByName(QStringLiteral("IdUmowy")).asInteger());
            // The contract is checked before the flat-rate flag, so a missing contract stops the
            // run even for a bill that would be skipped.
            if (type == contractTypes.constEnd())
                RaiseError(QStringLiteral("Brak umowy zlecenia do rachunku"));
            // The flags column is looked up only when the rule is on; for editions without the
            // rule, flagged bills go on to billRow like the others.
            if (rules.flatTaxedLeftOut
                && flagSet(
                    bills.fieldByName(QStringLiteral("OpcjeZlec")).asString(), FlatTaxedBillFlag))
                continue;
            const sys::Currency tax = round2(Amount(bills, "Podatek").value());
            // Without the date test a type-7 bill counts whatever its date.
            const QDate dated = rules.pit8AFrom2004
                ? bills.fieldByName(QStringLiteral("DataRachunku")).asDate()
                : Pit8AFrom;
            switch (billRow(type.value(), dated)) {
            case BillRow::Row9:
                // The tax is already rounded to grosze, so adding it to a rounded total gives a
                // rounded total.
                activity = round2(activity) + tax;
                break;
            case BillRow::Row10:
                other = round2(other) + tax;
                break;
            case BillRow::None:
                break;
            }
        }
        progress.Step();

        // The values are matched to the members of Pit4RMonthSums by position, so a change of
        // their order must be made in both places. The two kinds of overpayment, credited and paid
        // in cash, arrive as one amount.
        write(m,
            {rules.taxpayersOnce ? distinctTaxpayers : incomeRows, monthTax, surcharge,
                credited + cash, activity, other});
    }
}

namespace {

// The Tag rule of a layout: the taxpayer counts of row 1 integers, the month
// grids from row 1's advances to row 13 amounts, the tax office and the
// payer's name Tag 30, every other position text.
int layoutTag(int firstCount, int lastAmount, int n)
{
    // Row 1 alternates blocks of six: with firstCount 9 the counts are 9 to 14 and 21 to 26, their
    // taxes 15 to 20 and 27 to 32. The counts are tested first because the second block also lies
    // within the amount range below.
    if ((n >= firstCount && n < firstCount + 6) || (n >= firstCount + 12 && n < firstCount + 18))
        return WartoscInteger;
    if (n >= firstCount + 6 && n <= lastAmount)
        return WartoscCurrency;
    if (n == 5 || n == 8)
        return 30;
    return WartoscText;
}

// positionTag is a plain function pointer and carries no data, so each layout needs its own
// function. The last amount is December of row 13: 157 + 11 = 168.
int tag171(int n)
{
    return layoutTag(9, 168, n);
}

// The ten address positions move both limits: counts start at 19 and row 13 ends at 167 + 11 =
// 178.
int tag181(int n)
{
    return layoutTag(19, 178, n);
}

// Row 13 starts at 165 in this layout and therefore ends at 165 + 11 = 176.
int tag179(int n)
{
    return layoutTag(19, 176, n);
}

// Rows 2 to 13 of the 2014 numbering; the address layouts add `shift`.
std::array<int, 14> rowsFrom(int shift)
{
    // The index is the row number. Entries 0 and 1 stay 0, since row 1 is split into blocks that
    // start at firstCount. Row 6 takes just four positions, 81 to 84, which is why row 7 follows
    // at 85.
    std::array<int, 14> rows{0, 0, 33, 45, 57, 69, 81, 85, 97, 109, 121, 133, 145, 157};
    // With a shift of 10, row 2 starts at 43 and row 13 at 167; starting at index 2 leaves the two
    // unused entries at 0.
    for (size_t r = 2; r < rows.size(); ++r)
        rows[r] += shift;
    return rows;
}

// The captions from here on are shared by the editions; one that words a row differently replaces
// the entry in its own copy of rowTexts.
const QString Row2 = QStringLiteral(
    "2. Zaliczki na podatek obliczone przez płatników, o których mowa w art.33-35 ustawy, od "
    "dochodów wymienionych w tych przepisach");
const QString Row3 = QStringLiteral("3. Suma należnych zaliczek za poszczególne miesiące roku "
                                    "podatkowego wykazanych w wierszach 1 i 2");
const QString Row4 = QStringLiteral(
    "4. Zaliczki na podatek, których pobór został ograniczony na podstawie art.32 ust.2 ustawy");
const QString Row5 = QStringLiteral(
    "5. Zaliczki, które przypadały do pobrania w związku z ograniczeniem poboru zaliczek w "
    "poprzednich miesiącach na podstawie art.32 ust.2 ustawy");
const QString Row6
    = QStringLiteral("6. Dodatkowo pobrany podatek wynikający z rozliczenia za rok ubiegły");
const QString Row7 = QStringLiteral(
    "7. Nadpłaty wynikające z rozliczenia za rok ubiegły oraz zwrot nadpłat w gotówce, zaliczone "
    "na poczet należnej zaliczki");
const QString Row9 = QStringLiteral(
    "9. Zaliczki na podatek pobrane od świadczeń z tytułu działalności określonej w art.13 pkt 2 "
    "i 4-9 oraz art.18 ustawy");
const QString Row10 = QStringLiteral("10. Zaliczki na podatek pobrane od innych należności, w tym "
                                     "wynikających z umowy aktywizacyjnej");
const QString Row11 = QStringLiteral("11. Pobrany podatek do przekazania do urzędu skarbowego za "
                                     "poszczególne miesiące roku podatkowego");
const QString Row12 = QStringLiteral(
    "12. Wynagrodzenie z tytułu terminowego wpłacania podatku dochodowego za poszczególne "
    "miesiące, zgodnie z art.28 Ordynacji podatkowej");
const QString Row13
    = QStringLiteral("13. Należne kwoty do wpłaty za poszczególne miesiące roku podatkowego");
const QString Row13Note
    = QStringLiteral("Od kwot za poszczególne miesiące z wiersza 11 należy odpowiednio odjąć "
                     "kwoty z wiersza 12. Jeżeli różnica w danym miesiącu jest liczbą ujemną, "
                     "należy wpisać 0.");
const QString Row11NoteOfRow = QStringLiteral(
    "Od sumy kwot za poszczególne miesiące z wiersza 3, 5, 6, 9 i 10 należy odpowiednio odjąć "
    "sumę kwot z wierszy 4, 7 i 8.");
const QString NegativeNote = QStringLiteral("Jeżeli różnica w danym miesiącu jest liczbą ujemną, "
                                            "należy wpisać 0.");

// The starting point of the chain: each older edition copies the next newer one and overwrites
// what differs. A change made here therefore reaches every older edition that does not set the
// same member itself.
Pit4REdition edition2014()
{
    Pit4REdition e;
    e.className = "TfrmEditPIT4R_V5";
    e.ver = 6;
    e.olderVer = 4;
    // Version 4 keeps the payer's address at 9 to 18, so what stands at 15 here is found at 25
    // there.
    e.olderShift = 10;
    e.positionCount = 171;
    e.positionTag = &tag171;
    e.firstCount = 9;
    e.rows = rowsFrom(0);
    e.memo = 169;
    // The counts at 9 to 14 and 21 to 26 are in none of the ranges, since no sum reads them.
    e.exits = {{15, 20}, {27, 54}, {67, 132}};
    e.officeBeforeCode = QStringLiteral(", ");
    e.caption = QStringLiteral("Deklaracja PIT-4R");
    e.mark = QStringLiteral("(5)");
    e.pages = QStringLiteral("/4");
    e.nipCaption = QStringLiteral("1. Identyfikator podatkowy NIP płatnika");
    e.partA = QStringLiteral("A. MIEJSCE I CEL SKŁADANIA DEKLARACJI");
    e.correctionChoice = QStringLiteral("2. korekta deklaracji 3)");
    e.companyChoice = QStringLiteral("1. płatnik niebędący osobą fizyczną");
    e.nameCaption
        = QStringLiteral("8. Nazwa pełna, REGON* / Nazwisko, pierwsze imię, data urodzenia **");
    e.podstawa = QStringLiteral("Art.38 ust.1a, art.42 ust.1a i art.42e ust.5 ustawy z dnia 26 "
                                "lipca 1991 r. o podatku dochodowym od osób fizycznych (Dz. U. z "
                                "2012 r. poz. 361, z późn. zm.)");
    // The empty first entry makes the index equal to the row number, which the older editions rely
    // on when they replace single texts.
    e.rowTexts = {QString(),
        QStringLiteral("1. Zaliczki na podatek obliczone przez płatników, o których mowa w "
                       "art.31 i art.42e ust.1 ustawy, od dochodów wymienionych w tych "
                       "przepisach"),
        Row2, Row3, Row4, Row5, Row6, Row7,
        QStringLiteral("8. Pobrany podatek, przekazany na PFRON oraz zakładowy fundusz "
                       "rehabilitacji osób niepełnosprawnych albo zakładowy fundusz aktywności"),
        Row9, Row10, Row11, Row12, Row13};
    e.row8Label = QStringLiteral("Kwoty podatku");
    e.row11Label = QStringLiteral("Kwoty podatku");
    // The first text ends in a blank, so NegativeNote can follow it directly.
    e.row11Note
        = QStringLiteral("Od sumy kwot za poszczególne miesiące z wierszy 3, 5, 6, 9 i 10 należy "
                         "odpowiednio odjąć sumę kwot z wierszy 4, 7 i 8. ")
        + NegativeNote;
    e.row13Label = QStringLiteral("Kwoty do wpłaty");
    e.row13Note = Row13Note;
    e.partD = QStringLiteral("D. WYJAŚNIENIE DOTYCZĄCE WPŁATY");
    e.partE = QStringLiteral("E. PODPIS PŁATNIKA LUB OSOBY WYZNACZONEJ DO OBLICZENIA I POBRANIA "
                             "PODATKU / PEŁNOMOCNIKA PŁATNIKA");
    e.signature = QStringLiteral("172. Podpis i pieczątka");
    e.lastPage = {QStringLiteral("173.   174.   175.")};
    return e;
}

// Positions, tags, exit ranges and the conversion from version 4 are inherited unchanged from
// 2014; the differences are the version, the filing notes and some captions.
Pit4REdition edition2013()
{
    Pit4REdition e = edition2014();
    e.className = "TfrmEditPIT4R_V4";
    e.ver = 5;
    e.mark = QStringLiteral("(4)");
    e.filing = {QStringLiteral("Składający:"), QStringLiteral("Terminy składania:"),
        QStringLiteral("Miejsce składania: ")};
    e.rowTexts[1] = QStringLiteral("1. Zaliczki na podatek obliczone przez płatników, o których "
                                   "mowa w art.31 i art.42e ust.1, od dochodów");
    e.companyChoice = QStringLiteral("1. płatnik nie będący osobą fizyczną");
    e.row8Label = QStringLiteral("Kwota podatku");
    e.row11Note = Row11NoteOfRow;
    e.row13Label = QStringLiteral("Kwoty do wpłaty *)");
    e.lastPage = {QStringLiteral("174. Identyfikator urzędnika przyjmującego formularz"),
        QStringLiteral("175. Podpis urzędnika przyjmującego formularz"),
        QStringLiteral("Objaśnienia"),
        QStringLiteral("2) Ilekroć w deklaracji jest mowa o urzędzie skarbowym - oznacza to urząd "
                       "skarbowy, którym kieruje właściwy dla płatnika\nnaczelnik urzędu "
                       "skarbowego."),
        QStringLiteral("3) Zgodnie z art.81 Ordynacji podatkowej płatnik może skorygować złożoną "
                       "deklarację przez złożenie deklaracji korygującej          wraz z "
                       "dołączonym pisemnym uzasadnieniem przyczyn korekty."),
        QStringLiteral("*) Pouczenie"),
        QStringLiteral("Ilekroć w deklaracji jest mowa o Ordynacji podatkowej - oznacza to ustawę "
                       "z dnia 29 sierpnia 1997 r. - Ordynacja podatkowa (Dz.U. z 2012 r. poz. "
                       "749, z późn. zm.).")};
    return e;
}

// The form of 2011 and 2012: the payer's address at 9 to 18, so every later
// position is ten higher than in 2014; it converts the 2009-2010 declarations,
// which have the same numbers.
Pit4REdition edition2011()
{
    Pit4REdition e = edition2013();
    e.className = "TfrmEditPIT4R_V3a";
    e.ver = 4;
    e.filing = {QStringLiteral("Składający:"), QStringLiteral("Terminy składania:"),
        QStringLiteral("Miejsce składania:")};
    e.olderVer = 3;
    // Version 3 has the same numbering, so OlderPosition returns every position unchanged.
    e.olderShift = 0;
    e.positionCount = 181;
    // The tag function, the first count, the row starts and the position count describe one layout
    // and have to be changed together.
    e.positionTag = &tag181;
    e.firstCount = 19;
    e.rows = rowsFrom(10);
    e.memo = 179;
    e.exits = {{25, 30}, {37, 54}, {67, 140}};
    e.mark = QStringLiteral("(3)");
    e.podstawa = QStringLiteral("Art.38 ust.1a, art.42 ust.1a i art.42e ust.5 ustawy z dnia 26 "
                                "lipca 1991 r. o podatku dochodowym od osób fizycznych "
                                "(%PODSTAWA%), zwanej dalej");
    e.rowTexts[1] = QStringLiteral("1. Zaliczki na podatek obliczone przez płatników, o których "
                                   "mowa w art.31 i art.42e ust.1, od dochodów wymienionych w tych "
                                   "przepisach");
    e.rowTexts[8] = QStringLiteral("8. Pobrany podatek, przekazany na PFRON oraz zakładowy fundusz "
                                   "rehabilitacyjny osób niepełnosprawnych albo zakładowy fundusz "
                                   "aktywności");
    e.row13Note = Row13Note;
    e.partD = QStringLiteral("D. WYJAŚNIENIA DOTYCZĄCE WPŁATY");
    e.partE = QStringLiteral("E. OŚWIADCZENIE I PODPIS PŁATNIKA LUB OSOBY WYZNACZONEJ DO "
                             "OBLICZENIA I POBRANIA PODATKU / PEŁNOMOCNIKA PŁATNIKA");
    e.signature = QStringLiteral("182. Podpis i pieczątka");
    e.lastPage = {QStringLiteral("183. Uwagi urzędu skarbowego"),
        QStringLiteral("184. Identyfikator urzędnika przyjmującego formularz"),
        QStringLiteral("185. Podpis urzędnika przyjmującego formularz"),
        QStringLiteral("*) Pouczenie"), QStringLiteral("Objaśnienia")};
    return e;
}

// The form of 2009 and 2010: the 2011 positions, the NIP as stored, single
// blanks in the office line and the PESEL after a natural person's name.
Pit4REdition edition2009()
{
    Pit4REdition e = edition2011();
    e.className = "TfrmEditPIT4R_V3";
    e.ver = 3;
    // This has to be reset: the copy brings along 2011's value 3, which is this edition's own
    // version.
    e.olderVer = 0;
    e.nipWithoutDashes = false;
    e.officeBeforeCode = QStringLiteral(" ");
    // Makes fillPayer append the number after the birth date, in line with the caption of position
    // 8 below.
    e.peselInName = true;
    e.caption = QStringLiteral("Deklaracja PIT-4");
    e.nipCaption = QStringLiteral("1. Numer Identyfikacji Podatkowej");
    e.partA = QStringLiteral("A. MIEJSCE SKŁADANIA DEKLARACJI");
    e.correctionChoice = QStringLiteral("2. korekta deklaracji");
    e.nameCaption = QStringLiteral(
        "8. Nazwa pełna, REGON* / Nazwisko, pierwsze imię, data urodzenia, PESEL **");
    e.rowTexts[1] = QStringLiteral("1. Zaliczki na podatek obliczone przez płatników, k których "
                                   "mowa w art.31 i art.42e ust.1, od dochodów wymienionych w tych "
                                   "przepisach");
    e.rowTexts[7] = QStringLiteral("7. Nadpłaty wynikające z rozliczenia za rok ubiegły oraz zwrot "
                                   "nadpłat w gotówce zaliczone "
                                   "na poczet należnej zaliczki");
    e.rowTexts[8]
        = QStringLiteral("8. Pobrany podatek, przekazany na PEFRON oraz zakładowy fundusz "
                         "rehabilitacyjny osób niepełnosprawnych");
    e.row13Label = QStringLiteral("Kwoty do wpłaty");
    e.partE = QStringLiteral(
        "E. OŚWIADCZENIE PŁATNIKA LUB OSOBY WYZNACZONEJ DO OBLICZENIA I POBRANIA PODATKU");
    e.signature = QStringLiteral(
        "182. Podpis (i pieczątka) osoby odpowiedzialnej za obliczenie i pobranie podatku");
    return e;
}

// The form of 2008: the 2009 positions and texts but for a few captions; it
// counts payroll rows, not employees, and does not read a bill's flags.
Pit4REdition edition2008()
{
    Pit4REdition e = edition2009();
    e.className = "TfrmEditPIT4R_v2";
    e.ver = 2;
    // An employee with two rows of positive income in one month counts as 2 here, but as 1 where
    // taxpayersOnce is set.
    e.monthRules.taxpayersOnce = false;
    e.monthRules.flatTaxedLeftOut = false;
    e.mark = QStringLiteral("(2)");
    e.podstawa = QStringLiteral("Art.38 ust.1a, art.42 ust.1a i art.42e ust.5 ustawy z dnia 26 "
                                "lipca 1991 r. o podatku dochodowym od osób fizycznych (Dz.U.");
    e.row11Label = QStringLiteral("Kwoty zaliczek");
    // Row11NoteOfRow has no blank at its end, so one is put between the two sentences.
    e.row11Note = Row11NoteOfRow + QLatin1Char(' ') + NegativeNote;
    e.rowTexts[13] = QStringLiteral("13. Kwoty do wpłat");
    return e;
}

// The form of 2007, on two printed pages: row 7 from March only, every bill
// of types 0 to 8 in row 10 and row 9 typed by the user, so that from row 8
// on every position is two lower than in 2008.
Pit4REdition edition2007()
{
    Pit4REdition e = edition2008();
    e.className = "TfrmEditPIT4R_2007";
    e.ver = 1;
    e.positionCount = 179;
    e.positionTag = &tag179;
    // Row 7's start of 93 is where January would stand: March falls at 95, right after row 6's
    // cells 91 to 94, and December at 104, right before row 8.
    e.rows = {0, 0, 43, 55, 67, 79, 91, 93, 105, 117, 129, 141, 153, 165};
    e.row7From = 3;
    // Makes CalculateDeclaration put both kinds of bill into row 10 and keeps
    // ClearMonthlyPositions away from row 9, which holds the user's own entries.
    e.oneBillRow = true;
    e.memo = 177;
    e.mark = QStringLiteral("(1)");
    e.pages = QStringLiteral("/2");
    e.podstawa = QStringLiteral("Art.35a ust.4a, art.38 ust.1a, art.42 ust.1a i art.42e ust.5 "
                                "ustawy z dnia 26 lipca 1991 r. o podatku dochodowym od osób");
    e.rowTexts[5] = QStringLiteral(
        "5. Zaliczki, które przypadły do pobrania w związku z ograniczeniem poboru zaliczek w "
        "poprzednich miesiącach na podstawie art.32 ust.2 ustawy");
    e.rowTexts[9] = QStringLiteral("9. Zaliczki na podatek pobrane od należności wynikającej z "
                                   "umowy  aktywizacyjnej, o której mowa w art.35a ust.1 ustawy");
    e.rowTexts[10] = QStringLiteral("10. Zaliczki na podatek pobrane od świadczeń z tytułu "
                                    "działalności określonej w art.13 ustawy pkt 2 i 4-9 oraz "
                                    "art.18");
    e.signature = QStringLiteral(
        "180. Podpis (i pieczątka) osoby odpowiedzialnej za obliczenie i pobranie podatku");
    e.lastPage = {QStringLiteral("181. Uwagi urzędu skarbowego"),
        QStringLiteral("182. Identyfikator urzędnika przyjmującego formularz"),
        QStringLiteral("183. Podpis urzędnika przyjmującego formularz"),
        QStringLiteral("*) Pouczenie"), QStringLiteral("Objaśnienia")};
    return e;
}

} // namespace

const Pit4REdition& Pit4REditionOfYear(int year)
{
    // The first call builds all six rows, which then live until the program ends. Forms and
    // calculations may therefore keep the returned reference instead of a copy.
    static const Pit4REdition v2007 = edition2007(), v2 = edition2008(), v3 = edition2009(),
                              v3a = edition2011(), v4 = edition2013(), v5 = edition2014();
    switch (year) {
    case 2007:
        return v2007;
    case 2008:
        return v2;
    case 2009:
    case 2010:
        return v3;
    case 2011:
    case 2012:
        return v3a;
    case 2013:
        return v4;
    case 2014:
        return v5;
    // Years before 2007 and after 2014 have no edition here and raise an error naming the year.
    default:
        RaiseError(MissingEditorMessage(typPit4R, year));
    }
}

bool Pit4REdition::hasExitRule(int n) const
{
    // Both ends of a range belong to it: with 15 to 20, positions 15 and 20 renew the sums and 21
    // does not.
    return std::any_of(exits.begin(), exits.end(),
        [n](const std::pair<int, int>& range) { return n >= range.first && n <= range.second; });
}

// Pages are counted from 0. Row 8, for instance, is on page 2 when the form has the address and on
// page 1 when it has not.
int Pit4REdition::pageOfRow(int r) const
{
    // The address takes room on the first page: rows move one page on.
    if (hasAddress())
        return r == 1 ? 0 : r <= 7 ? 1 : r <= 12 ? 2 : 3;
    return r <= 2 ? 0 : r <= 8 ? 1 : 2;
}

int Pit4RCalculation::RowTyp(int tag)
{
    return WartoscTypOfTag(tag);
}

QString Pit4RCalculation::PositionName(int n)
{
    return PositionFieldName(n);
}

void Pit4RCalculation::AddPositionFields(db::Dataset& positions, const Pit4REdition& edition)
{
    ::AddPositionFields(positions, edition.positionCount, edition.positionTag);
}

// The base class is initialised before any member, so it has to read the parameter edition and not
// edition_.
Pit4RCalculation::Pit4RCalculation(db::Dataset& positions, const Pit4REdition& edition)
    : DeclarationCalculation(positions, edition.positionCount, edition.positionTag)
    , edition_(edition)
{
}

// Positions 1 to 8 have the same number in both layouts. With a shift of 10, position 9 maps to 19
// and 168 to 178; with a shift of 0 each maps to itself.
int Pit4RCalculation::OlderPosition(int n) const
{
    return n <= 8 ? n : n + edition_.olderShift;
}

// Gives the month grids zeros in place of nulls and sets position 6 to "T". Payer, signer and memo
// are not touched here.
void Pit4RCalculation::startNew()
{
    pos(6).setAsString(QStringLiteral("T"));
    for (int n = edition_.firstCount; n <= edition_.lastMonthPosition(); ++n) {
        if (edition_.positionTag(n) == WartoscInteger)
            pos(n).setAsInteger(0);
        else
            pos(n).setAsCurrency(sys::Currency());
    }
}

// Resets the positions that CalculateDeclaration adds to; without it a second calculation would
// double them. Rows 2, 4, 5 and 8 are not filled from the data, so they keep their entries, and
// rows 3, 11 and 13 are overwritten by CalculateSums in any case.
void Pit4RCalculation::ClearMonthlyPositions()
{
    for (int m = 1; m <= 12; ++m) {
        pos(edition_.taxpayersAt(m)).setAsInteger(0);
        pos(edition_.taxAt(m)).setAsCurrency(sys::Currency());
        // Row 12 is in the list because CalculateSums writes it only for timely payment; an amount
        // from an earlier run would otherwise remain and lower row 13.
        for (int r : {6, 7, 9, 10, 12}) {
            const int n = edition_.at(r, m);
            // A number of 0 means that the row has no cell for this month, such as row 6 after
            // April.
            if (n && !(r == 9 && edition_.oneBillRow))
                pos(n).setAsCurrency(sys::Currency());
        }
    }
}

// Clears the computed cells, adds up the year through SumPit4RMonths, fills in payer and signer
// and finishes with the sums. If a bill's contract is missing, the months written before the error
// stay in the record, while payer and signer have not been reached.
void Pit4RCalculation::CalculateDeclaration(int year, db::QueryDataset& payrollRows,
    db::Dataset& contracts, db::QueryDataset& bills, const Pit4RContext& context)
{
    const ProgressEnd progressEnd(context.progress);
    const QScopedValueRollback<bool> busy(busy_, true);
    context.progress.Start(24);

    ClearMonthlyPositions();

    // Adds to what the cell holds, which is right only because ClearMonthlyPositions has just set
    // these cells to zero.
    const auto add
        = [this](int n, sys::Currency value) { pos(n).setAsCurrency(pos(n).asCurrency() + value); };
    SumPit4RMonths(year, payrollRows, contracts, bills, edition_.monthRules, context.progress,
        [&](int m, const Pit4RMonthSums& sums) {
            const Pit4REdition& e = edition_;
            pos(e.taxpayersAt(m)).setAsInteger(pos(e.taxpayersAt(m)).asInteger() + sums.taxpayers);
            add(e.taxAt(m), sums.tax);
            // Row 6 has the months January to April only.
            if (m <= 4)
                add(e.at(6, m), sums.surcharge);
            // The 2007 form has no row 7 cells for January and February.
            if (const int overpaidAt = e.at(7, m))
                add(overpaidAt, sums.overpaid);
            // With bills of 200 and 50 in a month, the 2007 form gets 250 in row 10; the later
            // ones get 200 in row 9 and 50 in row 10.
            if (e.oneBillRow) {
                add(e.at(10, m), sums.activityBills + sums.otherBills);
            } else {
                add(e.at(9, m), sums.activityBills);
                add(e.at(10, m), sums.otherBills);
            }
        });

    fillPayer(context);

    const FirmOptions* options = context.options;
    // Part 1 of the user's name takes the place of the given name and part 0 that of the surname.
    // Without any options the signer's positions stay as they are.
    if (options && (options->cbxPityAll || options->cbxPit4All)) {
        pos(edition_.signer()).setAsString(GetUserNamePart(context.userName, 1));
        pos(edition_.signer() + 1).setAsString(GetUserNamePart(context.userName, 0));
    } else if (options) {
        pos(edition_.signer()).setAsString(options->edtPit4Imie);
        pos(edition_.signer() + 1).setAsString(options->edtPit4Nazwisko);
    }

    // The flag is cleared by hand because CalculateSums does nothing while it is set; the rollback
    // object restores its earlier value at the end.
    busy_ = false;
    CalculateSums(options && options->chbTerminoweOplacaniePodatku);
}

void Pit4RCalculation::fillPayer(const Pit4RContext& context)
{
    pos(4).setAsString(QString::number(context.workingYear));
    const QvFirmData* firm = context.firm;
    // Without firm data only the year in position 4 is renewed.
    if (!firm)
        return;
    // Where dashes are dropped, 111-222-33-44 is stored as 1112223344.
    pos(1).setAsString(
        edition_.nipWithoutDashes ? RemoveAll(firm->NIP, QStringLiteral("-")) : firm->NIP);
    pos(5).setAsString(firm->USNazwa + QLatin1Char(' ') + firm->USUlica + QLatin1Char(' ')
        + firm->USDom + edition_.officeBeforeCode + firm->USKodPocztowy + QLatin1Char(' ')
        + firm->USMiasto);
    if (firm->Rodzaj == 1) {
        pos(7).setAsString(QStringLiteral("N"));
        // An invalid birth date becomes empty text, but the comma before it remains.
        const QString born = firm->DataUrodzenia.isValid()
            ? firm->DataUrodzenia.toString(QStringLiteral("dd-MM-yyyy"))
            : QString();
        QString name = firm->Nazwisko + QStringLiteral(", ") + firm->ImiePierwsze
            + QStringLiteral(", ") + born;
        if (edition_.peselInName)
            name += QStringLiteral(", ") + firm->PESEL;
        pos(8).setAsString(name);
    } else {
        pos(7).setAsString(QStringLiteral("T"));
        pos(8).setAsString(firm->NazwaPelna + QStringLiteral(", ") + firm->REGON);
    }
    // In layouts without the address the taxpayer counts start at position 9, so writing on would
    // overwrite them.
    if (!edition_.hasAddress())
        return;
    // Any payer but a company gives its owner's residence: Rodzaj 2 too.
    const std::array<QString, 10> address = PayerAddress(*firm, firm->Rodzaj != 0);
    // The ten parts fill 9 to 18 and stop right before the first count at 19.
    for (size_t i = 0; i < address.size(); ++i)
        pos(9 + int(i)).setAsString(address[i]);
}

void Pit4RCalculation::CalculateSums(bool timelyPayment)
{
    if (busy_ || !positions_.isEditing())
        return;
    // Keeps a call of CalculateSums that one of these writes might cause from running inside this
    // one.
    const QScopedValueRollback<bool> busy(busy_, true);

    const Pit4REdition& e = edition_;
    // A month without a cell in the row adds nothing.
    const auto v = [this](int n) { return n ? pos(n).asCurrency() : sys::Currency(); };
    // Row 3 is finished first because row 11 reads it back from the record.
    for (int m = 1; m <= 12; ++m)
        pos(e.at(3, m)).setAsCurrency(round2(v(e.taxAt(m)) + v(e.at(2, m))));
    for (int m = 1; m <= 12; ++m) {
        const auto row = [&](int r) { return v(e.at(r, m)); };
        // With row 3 at 1000, row 6 at 50, row 9 at 200, row 7 at 100 and the rest empty, row 11
        // is 1250 - 100 = 1150.
        sys::Currency row11
            = round2(row(3) + row(5) + row(6) + row(10) + row(9) - (row(4) + row(7) + row(8)));
        if (row11 < sys::Currency())
            row11 = sys::Currency();
        pos(e.at(11, m)).setAsCurrency(row11);
        // Timely payment on 1150 gives 3.45, rounded to 3. Without it row 12 is left alone, so an
        // amount typed there stays and is still deducted in row 13.
        if (timelyPayment)
            pos(e.at(12, m))
                .setAsCurrency(sys::Currency::fromLongDouble(
                    RoundToDecimals(0, row11.toDouble() * TimelyPaymentRate)));
        // Row 12 is read from the record and so includes the value just written: 1150 - 3 = 1147.
        sys::Currency row13 = round2(row11 - row(12));
        // A row 12 typed by the user can exceed row 11; row 13 is then 0.
        if (row13 < sys::Currency())
            row13 = sys::Currency();
        pos(e.at(13, m)).setAsCurrency(row13);
    }
}

void Pit4RCalculation::PositionLeft(int n, bool timelyPayment)
{
    // Positions outside the edition's exit ranges leave the sums as they are until the next
    // calculation or a later exit within the ranges.
    if (edition_.hasExitRule(n))
        CalculateSums(timelyPayment);
}
