#include "declarations/pit11/pit11calc.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "common/texthelpers.h"
#include "declarations/declarationstore.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"
#include "platform/sys/currency.h"

#include <QDate>
#include <initializer_list>

namespace {

constexpr int FlagCount = 255;
// OpcjeEtatow: the addition of the first additional list is not subject to income tax.
constexpr int AdditionUntaxedFlag = 91;
// OpcjePerson: the residence address goes into the declarations.
constexpr int ResidenceAddressFlag = 19;
// The bill's OpcjeZlec: a small income taxed at the flat rate.
constexpr int FlatTaxedBillFlag = 31;

constexpr int FirstSummed = 25;
constexpr int LastSummed = 71;

// Income positions of the ten rows of the income table.
constexpr int IncomePositions[] = {25, 30, 32, 35, 39, 42, 45, 49, 56, 58, 62};

// Where a bill of a contract type goes: income, costs (0: none), advance.
struct BillRoute {
    int income;
    int costs;
    int advance;
};

// TypUmowy 0 to 8 are routed; 9 to 12 (benefits, foreigners, dividends,
// other flat-rate income) and anything else add nothing.
bool routeOf(int typUmowy, BillRoute& route)
{
    switch (typUmowy) {
    case 0: // Zlecenie
    case 1: // Artystyczna
    case 3: // Biegłych
    case 4: // Udziały
    case 7: // Zlecenie (PIT 8A)
    case 8: // Kontrakt menedż.
        route = {45, 46, 48};
        return true;
    case 2: // Społeczna
        route = {49, 50, 52};
        return true;
    case 5: // Prawa autorskie
        route = {56, 57, 55};
        return true;
    case 6: // Inne
        route = {62, 0, 65};
        return true;
    default:
        return false;
    }
}

QString text(const db::Dataset& dataSet, bool present, const QString& name)
{
    if (!present)
        return {};
    const db::Field* field = dataSet.findField(name);
    return field ? field->asString() : QString();
}

QDate date(const db::Dataset& dataSet, bool present, const char* name)
{
    if (!present)
        return {};
    const db::Field* field = dataSet.findField(QLatin1String(name));
    return field ? field->asDate() : QDate();
}

sys::Currency money(const db::Dataset& dataSet, const char* name)
{
    return dataSet.fieldByName(QLatin1String(name)).asCurrency();
}

QString dateText(const QDate& value)
{
    return value.isValid() ? value.toString(QStringLiteral("dd-MM-yyyy")) : QString();
}

sys::Currency amount(const db::Field& field)
{
    return field.asCurrency();
}

} // namespace

Pit11Calculation::Pit11Calculation(db::Dataset& positions, db::Dataset& employee,
    db::QueryDataset& payrollRows, db::Dataset& contracts, db::QueryDataset& bills)
    : DeclarationCalculation(positions, PositionCount, &PositionTag)
    , employee_(employee)
    , payrollRows_(payrollRows)
    , contracts_(contracts)
    , bills_(bills)
{
}

int Pit11Calculation::PositionTag(int n)
{
    if (n == 4)
        return WartoscInteger;
    if (n == 13)
        return WartoscDate;
    if (n >= FirstSummed && n <= LastSummed)
        return WartoscCurrency;
    return WartoscText;
}

void Pit11Calculation::AddPositionFields(db::Dataset& positions)
{
    ::AddPositionFields(positions, PositionCount, &PositionTag);
}

bool Pit11Calculation::flagSet(const QString& flags, int offset)
{
    if (flags.size() < FlagCount)
        return false;
    return flags.at(offset) != QLatin1Char('0');
}

void Pit11Calculation::readContracts()
{
    if (contractsRead_)
        return;
    contractTypes_ = ContractTypes(contracts_);
    contractsRead_ = true;
}

void Pit11Calculation::calculate(
    bool recalculate, bool& positionsReady, int employeeId, const Pit11Context& context)
{
    const bool haveEmployee = employee_.isActive() && !employee_.isEmpty();

    // The period: the year of position 4 once the positions are ready.
    int year = 0;
    if (positionsReady && !pos(4).isNull() && pos(4).asInteger() > 0) {
        year = pos(4).asInteger();
    } else {
        year = context.workingYear;
        pos(4).setAsInteger(year);
        const QDate dismissed = date(employee_, haveEmployee, "DataZwolnienia");
        if (dismissed.isValid() && dismissed < QDate(year, 1, 1) && context.inform)
            context.inform(QStringLiteral(
                "Uwaga !!! Data zwolnienia pracownika jest wcześniejsza niż początek roku za "
                "który sporządzana jest deklaracja."));
    }
    positionsReady = true;

    for (db::QueryDataset* query : {&payrollRows_, &bills_}) {
        query->close();
        query->setParam(QStringLiteral("aDataMin"), QDate(year, 1, 1));
        query->setParam(QStringLiteral("aDataMax"), QDate(year, 12, 31));
        query->setParam(QStringLiteral("aPracownik"), employeeId);
        query->open();
    }
    readContracts();

    fillHeader(recalculate, context);

    // Every amount is computed anew, the ones only the user fills included.
    for (int n = FirstSummed; n <= LastSummed; ++n)
        pos(n).setAsCurrency(sys::Currency());

    {
        const ProgressEnd progressEnd(context.progressEnd);
        if (context.progressStart) {
            const int items = payrollRows_.recordCount() + bills_.recordCount();
            context.progressStart(items > 0 ? items : 1);
        }
        addPayrollRows(context);
        addBills(context);
    }

    updateDerivedPositions(positions_);
    pos(72).setAsString(QStringLiteral("2"));

    // The person who fills in the form.
    const FirmOptions* options = context.options;
    if (options && (options->cbxPityAll || options->cbxPit11All)) {
        pos(73).setAsString(GetUserNamePart(context.userName, 1));
        pos(74).setAsString(GetUserNamePart(context.userName, 0));
    } else if (options) {
        pos(73).setAsString(options->edtPit11Imie);
        pos(74).setAsString(options->edtPit11Nazwisko);
    }
    updateDerivedPositions(positions_);
}

void Pit11Calculation::fillHeader(bool recalculate, const Pit11Context& context)
{
    const bool haveEmployee = employee_.isActive() && !employee_.isEmpty();
    const auto emp
        = [&](const char* name) { return text(employee_, haveEmployee, QLatin1String(name)); };
    const QvFirmData* firm = context.firm;

    pos(1).setAsString(firm ? RemoveAll(firm->NIP, QStringLiteral("-")) : QString());

    const QString office
        = (emp("USNazwa") + emp("USUlica") + emp("USDom") + emp("USKodPocztowy") + emp("USMiasto"))
              .trimmed();
    if (office.isEmpty() && context.inform)
        context.inform(QStringLiteral("Brak informacji o urzędzie skarbowym w kartotece "
                                      "pracownika %1 %2.")
                           .arg(emp("ImiePierwsze"), emp("Nazwisko")));
    pos(5).setAsString(emp("USNazwa") + QLatin1Char(' ') + emp("USUlica") + QLatin1Char(' ')
        + emp("USDom") + QStringLiteral(", ") + emp("USKodPocztowy") + QLatin1Char(' ')
        + emp("USMiasto"));

    pos(6).setAsString(QStringLiteral("T"));
    if (firm && firm->Rodzaj == 1) {
        pos(7).setAsString(QStringLiteral("N"));
        pos(8).clear();
        pos(9).setAsString(firm->Nazwisko + QStringLiteral(", ") + firm->ImiePierwsze
            + QStringLiteral(", ") + dateText(firm->DataUrodzenia));
    } else {
        pos(7).setAsString(QStringLiteral("T"));
        pos(8).setAsString(
            firm ? firm->NazwaPelna + QStringLiteral(", REGON: ") + firm->REGON : QString());
        pos(9).clear();
    }

    const QString pesel = emp("PESEL");
    pos(10).setAsString(RemoveAll(pesel.isEmpty() ? emp("NIP") : pesel, QStringLiteral("-")));
    pos(11).setAsString(emp("Nazwisko"));
    pos(12).setAsString(emp("ImiePierwsze"));
    const QDate born = date(employee_, haveEmployee, "DataUrodzenia");
    if (born.isValid())
        pos(13).setAsDate(born);
    else
        pos(13).clear();

    const QString opcjePerson = emp("OpcjePerson");
    const bool residence = opcjePerson.size() > ResidenceAddressFlag
        && opcjePerson.at(ResidenceAddressFlag) != QLatin1Char('0');
    static const char* const address[] = {"Kraj", "Wojewodztwo", "Powiat", "Dzielnica", "Ulica",
        "NumerDomu", "NumerLokalu", "Miejscowosc", "KodPocztowy", "Poczta"};
    const QString prefix = residence ? QStringLiteral("Zamiesz") : QString();
    for (int i = 0; i < 10; ++i)
        pos(14 + i).setAsString(text(employee_, haveEmployee, prefix + QLatin1String(address[i])));

    if (!recalculate)
        pos(24).setAsString(QStringLiteral("1"));
}

void Pit11Calculation::addPayrollRows(const Pit11Context& context)
{
    db::QueryDataset& rows = payrollRows_;
    sys::Currency p25 = amount(pos(25)), p26, p29, p30, p31, p62, p65, p66, p68;
    for (rows.first(); !rows.eof(); rows.next()) {
        const sys::Currency addition
            = flagSet(
                  rows.fieldByName(QStringLiteral("OpcjeEtatow")).asString(), AdditionUntaxedFlag)
            ? money(rows, "DodatDodatek1_1")
            : sys::Currency();
        const sys::Currency income = p25 + money(rows, "Przychod") - addition
            - money(rows, "Przychod50") + money(rows, "ZPrzychod")
            + money(rows, "SwiadczenieUrlop");
        p25 = sys::Currency::fromLongDouble(RoundToDecimals(2, income.toDouble()));
        p26 += money(rows, "KosztyUzyskSuma");
        p30 += money(rows, "Przychod50");
        p31 += money(rows, "KosztyUzysk50Suma");
        p66 += money(rows, "ZUSKwotaEmeryt_Pracownik") + money(rows, "ZUSKwotaRentowe_Pracownik")
            + money(rows, "ZUSKwotaChorob_Pracownik");
        p68 += money(rows, "SkladkaOdliczona");
        p29 += money(rows, "Podatek");
        p62 += money(rows, "Podat_19");
        p65 += money(rows, "PodatekPodat_19");
        if (context.progressStep)
            context.progressStep();
    }
    pos(25).setAsCurrency(p25);
    pos(26).setAsCurrency(p26);
    pos(29).setAsCurrency(p29);
    pos(30).setAsCurrency(p30);
    pos(31).setAsCurrency(p31);
    pos(62).setAsCurrency(p62);
    pos(65).setAsCurrency(p65);
    pos(66).setAsCurrency(p66);
    pos(68).setAsCurrency(p68);
}

void Pit11Calculation::addBills(const Pit11Context& context)
{
    db::QueryDataset& bills = bills_;
    sys::Currency flatSocial, flatHealth;
    const auto add = [this](int n, sys::Currency value) {
        if (n > 0)
            pos(n).setAsCurrency(amount(pos(n)) + value);
    };
    for (bills.first(); !bills.eof(); bills.next()) {
        const int contract = bills.fieldByName(QStringLiteral("IdUmowy")).asInteger();
        const auto found = contractTypes_.constFind(contract);
        if (found == contractTypes_.constEnd())
            RaiseError(QStringLiteral("Brak umowy zlecenia do rachunku"));
        BillRoute route{};
        if (routeOf(found.value(), route)) {
            const sys::Currency social = money(bills, "KwotaEmerPrac")
                + money(bills, "KwotaRentPrac") + money(bills, "KwotaChroPrac");
            const sys::Currency health = money(bills, "SkladkaOdliczona");
            if (!flagSet(
                    bills.fieldByName(QStringLiteral("OpcjeZlec")).asString(), FlatTaxedBillFlag)) {
                add(route.income, money(bills, "Przychod"));
                add(route.costs, money(bills, "Koszty"));
                add(route.advance, money(bills, "Podatek"));
                add(68, health);
                add(66, social);
            } else {
                flatSocial += social;
                flatHealth += health;
            }
        }
        if (context.progressStep)
            context.progressStep();
    }
    // Contributions of flat-taxed bills count only beside some taxed income.
    sys::Currency income;
    for (int n : IncomePositions)
        income += amount(pos(n));
    if (income > sys::Currency()) {
        add(66, flatSocial);
        add(68, flatHealth);
    }
}

void Pit11Calculation::updateDerivedPositions(db::Dataset& positions)
{
    const auto pos = [&positions](int n) -> db::Field& {
        return positions.fieldByName(QStringLiteral("Poz_") + QString::number(n));
    };
    const auto v = [&pos](int n) { return amount(pos(n)); };
    pos(27).setAsCurrency(v(25) + v(30) - (v(26) + v(31)));
    pos(33).setAsCurrency(v(32));
    pos(36).setAsCurrency(v(35));
    pos(40).setAsCurrency(v(39));
    pos(43).setAsCurrency(v(42));
    pos(63).setAsCurrency(v(62));
    pos(47).setAsCurrency(v(45) - v(46));
    pos(51).setAsCurrency(v(49) - v(50));
    pos(60).setAsCurrency(v(58) - v(59));
    pos(54).setAsCurrency(v(53) + v(56) - v(57));
    for (int n : {70, 71})
        pos(n).setAsCurrency(sys::Currency::fromLongDouble(RoundToDecimals(2, v(n).toDouble())));
}

Pit11OlderLayout::Pit11OlderLayout(db::Dataset& positions, int olderVersion)
    : DeclarationCalculation(
        positions, Pit11Calculation::PositionCount, &Pit11Calculation::PositionTag)
    , olderVersion_(olderVersion)
{
}

int Pit11OlderLayout::OlderPositionOf(int olderVersion, int n)
{
    if (olderVersion != 20)
        return n;
    if (n <= 9)
        return n;
    if (n <= 52)
        return n + 10;
    switch (n) {
    case 53:
        return 0;
    case 54:
        return 65;
    case 55:
        return 66;
    case 56:
        return 63;
    case 57:
        return 64;
    default:
        return n + 9;
    }
}

int Pit11OlderLayout::OlderPosition(int n) const
{
    return OlderPositionOf(olderVersion_, n);
}

void Pit11OlderLayout::CompleteOlderVersion()
{
    // Row 8's income without 50 % costs had no position before.
    if (olderVersion_ == 20)
        pos(53).setAsFloat(0);
}
