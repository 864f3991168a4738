#include "declarations/pit40/pit40calc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"

#include <QDate>
#include <QHash>
#include <QScopedValueRollback>
#include <QVariant>
#include <algorithm>

namespace {

// The payroll row's OpcjeEtatow, counted from 0: addition 1 of the first
// additional list is not subject to income tax.
constexpr int UntaxedAddition1Flag = 91;

// The card's OpcjePerson, counted from 0: the residence address differs from
// the registered one and is the one declared.
constexpr int ResidenceAddressFlag = 19;

const char* const RegisteredAddress[] = {"Kraj", "Wojewodztwo", "Powiat", "Dzielnica", "Ulica",
    "NumerDomu", "NumerLokalu", "Miejscowosc", "KodPocztowy", "Poczta"};
const char* const ResidenceAddress[] = {"ZamieszKraj", "ZamieszWojewodztwo", "ZamieszPowiat",
    "ZamieszDzielnica", "ZamieszUlica", "ZamieszNumerDomu", "ZamieszNumerLokalu",
    "ZamieszMiejscowosc", "ZamieszKodPocztowy", "ZamieszPoczta"};

bool flagSet(const QString& flags, int offset)
{
    return flags.size() > offset && flags.at(offset) == QLatin1Char('1');
}

sys::Currency money(const db::Dataset& dataSet, const char* name)
{
    const db::Field* field = dataSet.findField(QLatin1String(name));
    return field && !field->isNull() ? field->asCurrency() : sys::Currency();
}

QString text(const db::Dataset& dataSet, const char* name)
{
    const db::Field* field = dataSet.findField(QLatin1String(name));
    return field && !field->isNull() ? field->asString() : QString();
}

// Where a bill's amounts go, by its contract's type: revenue, costs, tax;
// zero for a column the type does not count in.
struct BillRoute {
    int przychod = 0;
    int koszty = 0;
    int podatek = 0;
    bool counted = false; // also the contributions and the health deduction
};

BillRoute billRoute(int typUmowy)
{
    switch (typUmowy) {
    case 0: // Zlecenie
    case 1: // Artystyczna
    case 2: // Społeczna
    case 3: // Biegłych
    case 4: // Udziały
    case 7: // Zlecenie (PIT 8A)
    case 8: // Kontrakt menedż.
        return {40, 41, 43, true};
    case 5: // Prawa autorskie
        return {47, 48, 46, true};
    case 6: // Inne
        return {49, 0, 52, true};
    default: // 9 and above: income of other returns
        return {};
    }
}

long double clampAtZero(long double value)
{
    return value < 0 ? 0 : value;
}

} // namespace

Pit40TaxScale Pit40TaxScale::OfYear(db::Dataset& scales, int year)
{
    if (!scales.isActive())
        scales.open();
    if (!scales.locate(QStringLiteral("ROK"), year))
        RaiseError(QStringLiteral("Brak skali podatkowej na rok %1. Nie można obliczyć deklaracji "
                                  "PIT-40.")
                       .arg(year));
    const auto number = [&scales](const char* name) -> long double {
        const db::Field& field = scales.fieldByName(QLatin1String(name));
        return field.isNull() ? 0 : field.asFloat();
    };
    Pit40TaxScale scale;
    scale.stopa1 = number("Stopa_1");
    scale.stopa2 = number("Stopa_2");
    scale.proc1 = RoundToDecimals(4, double(number("Proc_1")));
    scale.proc2 = RoundToDecimals(4, double(number("Proc_2")));
    scale.proc3 = RoundToDecimals(4, double(number("Proc_3")));
    scale.plusKwota1 = money(scales, "PlusKwota_1");
    return scale;
}

int Pit40Calculation::PositionTag(int n)
{
    if (n == 4)
        return WartoscInteger;
    if (n == 10)
        return WartoscDate;
    if ((n >= 25 && n <= 59) || (n >= 61 && n <= 68) || (n >= 70 && n <= 73))
        return WartoscCurrency;
    return WartoscText;
}

int Pit40Calculation::RowTyp(int tag)
{
    return WartoscTypOfTag(tag);
}

QString Pit40Calculation::PositionName(int n)
{
    return PositionFieldName(n);
}

void Pit40Calculation::AddPositionFields(db::Dataset& positions)
{
    ::AddPositionFields(positions, PositionCount, &PositionTag);
}

Pit40Calculation::Pit40Calculation(db::Dataset& positions)
    : DeclarationCalculation(positions, PositionCount, &PositionTag)
{
}

QVariant Pit40Calculation::OlderValue(int n, const QVariant& stored) const
{
    if (n != 1)
        return stored;
    // As a text field takes it: an empty text clears the position.
    const QString nip = RemoveAll(stored.toString(), QStringLiteral("-"));
    return nip.isEmpty() ? QVariant() : QVariant(nip);
}

sys::Currency Pit40Calculation::amount(int n) const
{
    const db::Field& field = pos(n);
    return field.isNull() ? sys::Currency() : field.asCurrency();
}

void Pit40Calculation::setAmount(int n, long double value)
{
    pos(n).setAsCurrency(sys::Currency::fromLongDouble(value));
}

void Pit40Calculation::CalculateDeclaration(int year, const db::Dataset& employee,
    db::QueryDataset& payrollRows, db::Dataset& contracts, db::QueryDataset& bills,
    const Pit40TaxScale& scale, const Pit40Context& context)
{
    const ProgressEnd progressEnd(context.progressEnd);
    const QScopedValueRollback<bool> busy(busy_, true);

    const int employeeId = employee.fieldByName(QStringLiteral("Id")).asInteger();
    for (db::QueryDataset* query : {&payrollRows, &bills}) {
        query->close();
        query->setParam(QStringLiteral("aDataMin"), QDate(year, 1, 1));
        query->setParam(QStringLiteral("aDataMax"), QDate(year, 12, 31));
        query->setParam(QStringLiteral("aPracownik"), employeeId);
        query->open();
    }
    const QHash<int, int> contractTypes = ContractTypes(contracts);

    fillPayerAndEmployee(year, employee, context);
    pos(23).setAsString(QStringLiteral("0"));
    pos(24).setAsString(QStringLiteral("1"));
    for (int n = 25; n <= PositionCount; ++n) {
        if (n != 60 && n != 69 && n != 74 && n != 75)
            pos(n).setAsCurrency(sys::Currency());
    }

    if (context.progressStart)
        context.progressStart(payrollRows.recordCount() + bills.recordCount());

    // Working totals in złoty, written back rounded to four decimals.
    long double p[PositionCount + 1] = {};
    const bool healthDue = context.options && context.options->chbKwotaNaleznaKasyChorych;
    for (payrollRows.first(); !payrollRows.eof(); payrollRows.next()) {
        const auto m
            = [&payrollRows](const char* name) { return money(payrollRows, name).toLongDouble(); };
        p[25] += m("Przychod") - m("Przychod50") + m("ZPrzychod") + m("SwiadczenieUrlop");
        if (flagSet(text(payrollRows, "OpcjeEtatow"), UntaxedAddition1Flag))
            p[25] -= m("DodatDodatek1_1");
        p[26] += m("KosztyUzyskSuma");
        p[29] += m("Przychod50");
        p[30] += m("KosztyUzysk50Suma");
        p[57] += m("ZUSKwotaEmeryt_Pracownik") + m("ZUSKwotaRentowe_Pracownik")
            + m("ZUSKwotaChorob_Pracownik");
        p[66] += healthDue ? m("KwotaKasyChorych") : m("SkladkaOdliczona");
        p[28] += m("Podatek");
        p[49] += m("Podat_19");
        p[52] += m("PodatekPodat_19");
        if (context.progressStep)
            context.progressStep();
    }
    for (bills.first(); !bills.eof(); bills.next()) {
        const auto type
            = contractTypes.constFind(bills.fieldByName(QStringLiteral("IdUmowy")).asInteger());
        if (type == contractTypes.constEnd())
            RaiseError(QStringLiteral("Brak umowy zlecenia do rachunku"));
        const BillRoute route = billRoute(type.value());
        if (route.counted) {
            const auto m = [&bills](const char* name) { return money(bills, name).toLongDouble(); };
            p[route.przychod] += m("Przychod");
            if (route.koszty)
                p[route.koszty] += m("Koszty");
            p[route.podatek] += m("Podatek");
            p[66] += m("SkladkaOdliczona");
            p[57] += m("KwotaEmerPrac") + m("KwotaRentPrac") + m("KwotaChroPrac");
        }
        if (context.progressStep)
            context.progressStep();
    }
    for (int n : {25, 26, 28, 29, 30, 40, 41, 43, 46, 47, 48, 49, 52, 57, 66})
        setAmount(n, p[n]);

    // Row rules of part F: income from revenue and costs.
    const auto v = [this](int n) { return amount(n).toLongDouble(); };
    setAmount(27, v(25) + v(29) - v(26) - v(30));
    setAmount(32, v(31));
    setAmount(35, v(34));
    setAmount(38, v(37));
    setAmount(42, v(40) - v(41));
    setAmount(45, v(44) + v(47) - v(48));
    setAmount(51, v(49) - v(50));

    const FirmOptions* options = context.options;
    if (options && (options->cbxPityAll || options->cbxPit40All)) {
        // The form's boxes take the names without the blank between them.
        pos(74).setAsString(GetUserNamePart(context.userName, 1).trimmed());
        pos(75).setAsString(GetUserNamePart(context.userName, 0).trimmed());
    } else if (options) {
        pos(74).setAsString(options->edtPit40Imie);
        pos(75).setAsString(options->edtPit40Nazwisko);
    }

    busy_ = false;
    CalculateSums(scale);
}

void Pit40Calculation::fillPayerAndEmployee(
    int year, const db::Dataset& employee, const Pit40Context& context)
{
    const QString dash = QStringLiteral("-");
    if (const QvFirmData* firm = context.firm) {
        pos(1).setAsString(RemoveAll(firm->NIP, dash));
        if (firm->Rodzaj == 1) {
            pos(7).setAsString(QStringLiteral("2"));
            const QString born = firm->DataUrodzenia.isValid()
                ? firm->DataUrodzenia.toString(QStringLiteral("dd-MM-yyyy"))
                : QString();
            pos(8).setAsString(firm->Nazwisko + QStringLiteral(", ") + firm->ImiePierwsze
                + QStringLiteral(", ") + born);
        } else {
            pos(7).setAsString(QStringLiteral("1"));
            pos(8).setAsString(firm->NazwaPelna + QStringLiteral(", ") + firm->REGON);
        }
    }
    pos(4).setAsInteger(year);
    pos(5).setAsString(QStringList{text(employee, "USNazwa"), text(employee, "USUlica"),
        text(employee, "USKodPocztowy"), text(employee, "USMiasto")}
                           .join(QLatin1Char(' ')));
    pos(6).setAsString(QStringLiteral("1"));
    const QString pesel = text(employee, "PESEL");
    pos(9).setAsString(RemoveAll(pesel.isEmpty() ? text(employee, "NIP") : pesel, dash));
    const db::Field& born = employee.fieldByName(QStringLiteral("DataUrodzenia"));
    if (born.isNull())
        pos(10).clear();
    else
        pos(10).setAsDate(born.asDate());
    pos(11).setAsString(text(employee, "Nazwisko"));
    pos(12).setAsString(text(employee, "ImiePierwsze"));
    const QString options = text(employee, "OpcjePerson");
    const bool residence = options.size() > ResidenceAddressFlag
        && options.at(ResidenceAddressFlag) != QLatin1Char('0');
    for (int k = 0; k < 10; ++k)
        pos(13 + k).setAsString(
            text(employee, residence ? ResidenceAddress[k] : RegisteredAddress[k]));
}

void Pit40Calculation::CalculateSums(const Pit40TaxScale& scale)
{
    if (busy_ || !positions_.isEditing())
        return;
    const QScopedValueRollback<bool> busy(busy_, true);

    const auto v = [this](int n) { return amount(n).toLongDouble(); };
    const auto sum = [&v](std::initializer_list<int> ns) {
        long double total = 0;
        for (int n : ns)
            total += v(n);
        return total;
    };
    setAmount(53, sum({25, 29, 31, 34, 37, 40, 44, 47, 49}));
    setAmount(54, sum({26, 30, 41, 48, 50}));
    setAmount(55, sum({27, 32, 35, 38, 42, 45, 51}));
    setAmount(56, sum({28, 33, 36, 39, 43, 46, 52}));
    setAmount(62, RoundToDecimals(0, double(v(55) - (v(57) + v(59) + v(61)))));

    const long double base = v(62);
    long double tax = 0;
    if (base > 0) {
        tax = std::min(base, scale.stopa1) * scale.proc1 / 100 + scale.plusKwota1.toLongDouble()
            + clampAtZero(std::min(base, scale.stopa2) - scale.stopa1) * scale.proc2 / 100
            + clampAtZero(base - scale.stopa2) * scale.proc3 / 100;
    }
    setAmount(63, clampAtZero(tax));
    setAmount(65, v(63) + v(64));
    setAmount(68, std::min(v(65), v(66)));
    setAmount(71, RoundToDecimals(0, double(v(65) - (v(68) + v(70)))));
    setAmount(72, clampAtZero(v(71) - v(56)));
    setAmount(73, clampAtZero(v(56) - v(71)));
}

bool Pit40Calculation::SumsOnlyOnExit(int n)
{
    static constexpr int SumsOnly[] = {57, 58, 59, 62, 63, 64, 66, 67, 68, 71};
    return std::find(std::begin(SumsOnly), std::end(SumsOnly), n) != std::end(SumsOnly);
}

void Pit40Calculation::PositionLeft(int n, const Pit40TaxScale& scale)
{
    if ((n < 25 || n > 56) && !SumsOnlyOnExit(n))
        return;
    if (!busy_ && positions_.isEditing()) {
        const auto v = [this](int k) { return amount(k).toLongDouble(); };
        switch (n) {
        case 25:
        case 26:
        case 29:
        case 30:
            setAmount(27, v(25) - v(26) + v(29) - v(30));
            break;
        case 31:
        case 34:
        case 37:
            setAmount(n + 1, v(n));
            break;
        case 40:
        case 41:
            setAmount(42, v(40) - v(41));
            break;
        case 44:
        case 47:
        case 48:
            setAmount(45, v(47) + v(44) - v(48));
            break;
        case 49:
        case 50:
            setAmount(51, v(49) - v(50));
            break;
        default:
            break;
        }
    }
    CalculateSums(scale);
}

void Pit40Calculation::Load(db::Dataset& values)
{
    const QScopedValueRollback<bool> busy(busy_, true);

    if (positions_.isEditing())
        positions_.cancel();
    positions_.append();
    if (!values.isActive())
        values.open();
    for (values.first(); !values.eof(); values.next()) {
        const int n = values.fieldByName(QStringLiteral("ID_Pola")).asInteger();
        if (n < 1 || n > PositionCount)
            continue;
        const db::Field& typ = values.fieldByName(QStringLiteral("Typ"));
        QVariant value;
        if (!ReadWartosc(typ.isNull() ? WartoscText : typ.asInteger(),
                values.fieldByName(QStringLiteral("Wartosc")).asString(), value))
            continue;
        try {
            pos(n).setValue(value);
        } catch (const sys::Error&) {
            // A stored value the position cannot hold leaves it empty.
        }
    }
}
