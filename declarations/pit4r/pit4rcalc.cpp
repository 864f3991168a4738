#include "declarations/pit4r/pit4rcalc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "declarations/uqvydfabrykapit.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <QHash>
#include <QScopedValueRollback>
#include <QSet>
#include <QVariant>

namespace {

// The bill's OpcjeZlec, counted from 0: income taxed at the flat rate, which
// the return leaves out.
constexpr int FlatTaxedBillFlag = 31;

// Contracts of type 7 (PIT-8A) count only from this bill date on.
const QDate Pit8AFrom(2004, 1, 1);

// The payer's remuneration for paying the tax on time: 0.3 % of row 11.
constexpr double TimelyPaymentRate = 0.003;

// The layout being converted carries the payer's address at 9 to 18.
constexpr int OlderAddressShift = 10;

sys::Currency round2(sys::Currency value)
{
    return sys::Currency::fromLongDouble(RoundToDecimals(2, value.toDouble()));
}

// A flag string shorter than the offset reads as "0" there.
bool flagSet(const QString& flags, int offset)
{
    return flags.size() > offset && flags.at(offset) != QLatin1Char('0');
}

sys::Currency money(const db::Dataset& dataSet, const char* name)
{
    const db::Field& field = dataSet.fieldByName(QLatin1String(name));
    return field.isNull() ? sys::Currency() : field.asCurrency();
}

enum class BillRow { None, Row9, Row10 };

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
        return dataRachunku >= Pit8AFrom ? BillRow::Row9 : BillRow::None;
    case 6: // Inne
        return BillRow::Row10;
    default: // 9 to 12: flat-rate income and benefits of other returns
        return BillRow::None;
    }
}

} // namespace

void SumPit4RMonths(int year, db::QueryDataset& payrollRows, db::Dataset& contracts,
    db::QueryDataset& bills, bool pit8AFrom2004, const std::function<void()>& progressStep,
    const std::function<void(int month, const Pit4RMonthSums& sums)>& write)
{
    const QHash<int, int> contractTypes = DeclarationCalculation::ContractTypes(contracts);
    QSet<QString> taxpayers;
    for (int m = 1; m <= 12; ++m) {
        const QDate from(year, m, 1);
        const QDate to = m == 12 ? QDate(year + 1, 1, 1) : QDate(year, m + 1, 1);
        for (db::QueryDataset* query : {&payrollRows, &bills}) {
            query->close();
            query->setParam(QStringLiteral("aDataMin"), from);
            query->setParam(QStringLiteral("aDataMax"), to);
            query->open();
        }

        taxpayers.clear();
        sys::Currency surcharge, credited, cash, monthTax, activity, other;
        for (payrollRows.first(); !payrollRows.eof(); payrollRows.next()) {
            surcharge = round2(surcharge + money(payrollRows, "Podat_pit40Doplata"));
            credited = round2(credited + money(payrollRows, "Podat_pit40NadplataZal"));
            cash = round2(cash + money(payrollRows, "Podat_pit40NadplataGot"));
            monthTax = round2(monthTax
                + round2(money(payrollRows, "Podatek") + money(payrollRows, "PodatekPodat_19")));
            if (money(payrollRows, "Przychod") > sys::Currency())
                taxpayers.insert(payrollRows.fieldByName(QStringLiteral("Pracownik")).asString());
        }
        if (progressStep)
            progressStep();

        for (bills.first(); !bills.eof(); bills.next()) {
            const auto type
                = contractTypes.constFind(bills.fieldByName(QStringLiteral("IdUmowy")).asInteger());
            if (type == contractTypes.constEnd())
                RaiseError(QStringLiteral("Brak umowy zlecenia do rachunku"));
            if (flagSet(
                    bills.fieldByName(QStringLiteral("OpcjeZlec")).asString(), FlatTaxedBillFlag))
                continue;
            const sys::Currency tax = round2(money(bills, "Podatek"));
            // Without the date test a type-7 bill counts whatever its date.
            const QDate dated = pit8AFrom2004
                ? bills.fieldByName(QStringLiteral("DataRachunku")).asDate()
                : Pit8AFrom;
            switch (billRow(type.value(), dated)) {
            case BillRow::Row9:
                activity = round2(activity) + tax;
                break;
            case BillRow::Row10:
                other = round2(other) + tax;
                break;
            case BillRow::None:
                break;
            }
        }
        if (progressStep)
            progressStep();

        write(m, {int(taxpayers.size()), monthTax, surcharge, credited + cash, activity, other});
    }
}

const Pit4REdition& Pit4REditionOfYear(int year)
{
    static const Pit4REdition editions[] = {
        {2013, 5, 4, QStringLiteral("(4)"),
            QStringLiteral("1. Zaliczki na podatek obliczone przez płatników, o których mowa w "
                           "art.31 i art.42e ust.1, od dochodów"),
            QStringLiteral("1. płatnik nie będący osobą fizyczną"), QStringLiteral("Kwota podatku"),
            QStringLiteral("Od sumy kwot za poszczególne miesiące z wiersza 3, 5, 6, 9 i 10 "
                           "należy odpowiednio odjąć sumę kwot z wierszy 4, 7 i 8."),
            QStringLiteral("Kwoty do wpłaty *)"),
            {QStringLiteral("174. Identyfikator urzędnika przyjmującego formularz"),
                QStringLiteral("175. Podpis urzędnika przyjmującego formularz"),
                QStringLiteral("Objaśnienia"),
                QStringLiteral("2) Ilekroć w deklaracji jest mowa o urzędzie skarbowym - oznacza "
                               "to urząd skarbowy, którym kieruje właściwy dla płatnika\n"
                               "naczelnik urzędu skarbowego."),
                QStringLiteral("3) Zgodnie z art.81 Ordynacji podatkowej płatnik może skorygować "
                               "złożoną deklarację przez złożenie deklaracji korygującej          "
                               "wraz z dołączonym pisemnym uzasadnieniem przyczyn korekty."),
                QStringLiteral("*) Pouczenie"),
                QStringLiteral("Ilekroć w deklaracji jest mowa o Ordynacji podatkowej - oznacza "
                               "to ustawę z dnia 29 sierpnia 1997 r. - Ordynacja podatkowa "
                               "(Dz.U. z 2012 r. poz. 749, z późn. zm.).")}},
        {2014, 6, 4, QStringLiteral("(5)"),
            QStringLiteral("1. Zaliczki na podatek obliczone przez płatników, o których mowa w "
                           "art.31 i art.42e ust.1 ustawy, od dochodów wymienionych w tych "
                           "przepisach"),
            QStringLiteral("1. płatnik niebędący osobą fizyczną"), QStringLiteral("Kwoty podatku"),
            QStringLiteral("Od sumy kwot za poszczególne miesiące z wierszy 3, 5, 6, 9 i 10 należy "
                           "odpowiednio odjąć sumę kwot z wierszy 4, 7 i 8. Jeżeli różnica w "
                           "danym miesiącu jest liczbą ujemną, należy wpisać 0."),
            QStringLiteral("Kwoty do wpłaty"), {QStringLiteral("173.   174.   175.")}},
    };
    for (const Pit4REdition& edition : editions) {
        if (edition.year == year)
            return edition;
    }
    RaiseError(MissingEditorMessage(typPit4R, year));
}

int Pit4RCalculation::PositionTag(int n)
{
    if ((n >= 9 && n <= 14) || (n >= 21 && n <= 26))
        return 40;
    if (n >= 15 && n <= 168)
        return 10;
    if (n == 5 || n == 8)
        return 30;
    return 0;
}

int Pit4RCalculation::RowTyp(int tag)
{
    return WartoscTypOfTag(tag);
}

QString Pit4RCalculation::PositionName(int n)
{
    return PositionFieldName(n);
}

void Pit4RCalculation::AddPositionFields(db::Dataset& positions)
{
    ::AddPositionFields(positions, PositionCount, &PositionTag);
}

Pit4RCalculation::Pit4RCalculation(db::Dataset& positions)
    : DeclarationCalculation(positions, PositionCount, &PositionTag)
{
}

int Pit4RCalculation::OlderPosition(int n) const
{
    return n <= 8 ? n : n + OlderAddressShift;
}

void Pit4RCalculation::startNew()
{
    pos(6).setAsString(QStringLiteral("T"));
    for (int n = 9; n <= 168; ++n) {
        if (PositionTag(n) == WartoscInteger)
            pos(n).setAsInteger(0);
        else
            pos(n).setAsCurrency(sys::Currency());
    }
}

void Pit4RCalculation::ClearMonthlyPositions()
{
    for (int i = 0; i < 12; ++i) {
        pos(9 + i).setValue(PositionTag(9 + i) == WartoscInteger ? QVariant(0) : QVariant(0.0));
        pos(21 + i).setValue(PositionTag(21 + i) == WartoscInteger ? QVariant(0) : QVariant(0.0));
        pos(85 + i).setAsCurrency(sys::Currency());
        pos(109 + i).setAsCurrency(sys::Currency());
        pos(121 + i).setAsCurrency(sys::Currency());
        pos(145 + i).setAsCurrency(sys::Currency());
    }
    for (int n = 81; n <= 84; ++n)
        pos(n).setAsCurrency(sys::Currency());
}

void Pit4RCalculation::CalculateDeclaration(int year, db::QueryDataset& payrollRows,
    db::Dataset& contracts, db::QueryDataset& bills, const Pit4RContext& context)
{
    const ProgressEnd progressEnd(context.progressEnd);
    const QScopedValueRollback<bool> busy(busy_, true);
    if (context.progressStart)
        context.progressStart(24);

    ClearMonthlyPositions();

    const auto add
        = [this](int n, sys::Currency value) { pos(n).setAsCurrency(pos(n).asCurrency() + value); };
    SumPit4RMonths(year, payrollRows, contracts, bills, true, context.progressStep,
        [&](int m, const Pit4RMonthSums& sums) {
            const int countAt = m <= 6 ? m + 8 : m + 14;
            const int taxAt = m <= 6 ? m + 14 : m + 20;
            pos(countAt).setAsInteger(pos(countAt).asInteger() + sums.taxpayers);
            add(taxAt, sums.tax);
            // Row 6 has the months January to April only.
            if (m <= 4)
                add(m + 80, sums.surcharge);
            add(m + 84, sums.overpaid);
            add(m + 108, sums.activityBills);
            add(m + 120, sums.otherBills);
        });

    fillPayer(context);

    const FirmOptions* options = context.options;
    if (options && (options->cbxPityAll || options->cbxPit4All)) {
        pos(170).setAsString(GetUserNamePart(context.userName, 1));
        pos(171).setAsString(GetUserNamePart(context.userName, 0));
    } else if (options) {
        pos(170).setAsString(options->edtPit4Imie);
        pos(171).setAsString(options->edtPit4Nazwisko);
    }

    busy_ = false;
    CalculateSums(options && options->chbTerminoweOplacaniePodatku);
}

void Pit4RCalculation::fillPayer(const Pit4RContext& context)
{
    pos(4).setAsString(QString::number(context.workingYear));
    const QvFirmData* firm = context.firm;
    if (!firm)
        return;
    pos(1).setAsString(RemoveAll(firm->NIP, QStringLiteral("-")));
    pos(5).setAsString(firm->USNazwa + QLatin1Char(' ') + firm->USUlica + QLatin1Char(' ')
        + firm->USDom + QStringLiteral(", ") + firm->USKodPocztowy + QLatin1Char(' ')
        + firm->USMiasto);
    if (firm->Rodzaj == 1) {
        pos(7).setAsString(QStringLiteral("N"));
        const QString born = firm->DataUrodzenia.isValid()
            ? firm->DataUrodzenia.toString(QStringLiteral("dd-MM-yyyy"))
            : QString();
        pos(8).setAsString(firm->Nazwisko + QStringLiteral(", ") + firm->ImiePierwsze
            + QStringLiteral(", ") + born);
    } else {
        pos(7).setAsString(QStringLiteral("T"));
        pos(8).setAsString(firm->NazwaPelna + QStringLiteral(", ") + firm->REGON);
    }
}

void Pit4RCalculation::CalculateSums(bool timelyPayment)
{
    if (busy_ || !positions_.isEditing())
        return;
    const QScopedValueRollback<bool> busy(busy_, true);

    const auto v = [this](int n) { return pos(n).asCurrency(); };
    for (int k = 0; k < 6; ++k) {
        pos(45 + k).setAsCurrency(round2(v(15 + k) + v(33 + k)));
        pos(51 + k).setAsCurrency(round2(v(27 + k) + v(39 + k)));
    }
    for (int k = 0; k < 12; ++k) {
        const sys::Currency surcharge = k < 4 ? v(81 + k) : sys::Currency();
        sys::Currency row11 = round2(v(45 + k) + v(69 + k) + surcharge + v(121 + k) + v(109 + k)
            - (v(57 + k) + v(85 + k) + v(97 + k)));
        if (row11 < sys::Currency())
            row11 = sys::Currency();
        pos(133 + k).setAsCurrency(row11);
        if (timelyPayment)
            pos(145 + k).setAsCurrency(sys::Currency::fromLongDouble(
                RoundToDecimals(0, row11.toDouble() * TimelyPaymentRate)));
        sys::Currency row13 = round2(row11 - v(145 + k));
        if (row13 < sys::Currency())
            row13 = sys::Currency();
        pos(157 + k).setAsCurrency(row13);
    }
}

bool Pit4RCalculation::HasExitRule(int n)
{
    return (n >= 15 && n <= 20) || (n >= 27 && n <= 54) || (n >= 67 && n <= 132);
}

void Pit4RCalculation::PositionLeft(int n, bool timelyPayment)
{
    if (HasExitRule(n))
        CalculateSums(timelyPayment);
}
