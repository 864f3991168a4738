/*
 * Keeps the contract types with their names and tax form texts, checks a contract before it is
 * saved, and builds the WHERE clause that selects contracts for a list. The type list is filled
 * once from a static table and then only read. An empty optional means "no objection" from the two
 * checks, but "unknown mode" from ZlecFilterWhere.
 */
#include "contracts/zlecenie.h"

#include "platform/sys/clock.h"
#include "platform/sys/formats.h"

namespace {

struct TypeText {
    const char* name;
    const char* pitText;
};

// The texts as the tax forms and the combo box show them, three dots and
// the unaccented "działalnosci" of types 4 and 8 included.
const TypeText TypeTexts[TypUmowyCount] = {
    {"Zlecenie", "PIT-11: Przychody z osobiście wykonywanej działalności..."},
    {"Artystyczna", "PIT-11: Przychody z osobiście wykonywanej działalności..."},
    {"Społeczna", "PIT-11: Czynności związane z pełnieniem obowiązków społecznych..."},
    {"Biegłych", "PIT-11: Przychody z osobiście wykonywanej działalności..."},
    {"Udziały", "PIT-11 Przychody z osobiście wykonywanej działalnosci..."},
    {"Prawa autorskie", "PIT-11: Prawa autorskie i inne prawa, o których mówi art. 18 ustawy"},
    {"Inne", "PIT-11: Inne źródła"},
    {"Zlecenie (PIT 8A)", "Zlecenie (PIT 8A)"},
    {"Kontrakt menedż.", "PIT-11 Przychody z osobiście wykonywanej działalnosci..."},
    {"Świadczenia",
        "PIT-8A: Świadczenia otrzymane przez emerytów będących byłymi pracownikami płatnika"},
    {"Os. Zagraniczne", "PIT-8A: Należności osób zagranicznych, wymienione w art. 29 ustawy"},
    {"Dywidendy", "PIT-8A: Dywidendy i inne przychody z tytułu udziału w zyskach osób prawnych"},
    {"Inne zrycz.", "PIT-8A: Inne należności objęte zryczałtowanym podatkiem dochodowym"},
};

// The first year without the type "Zlecenie (PIT 8A)" in the combo box.
constexpr int FirstYearWithoutPit8A = 2004;

} // namespace

// The row's position in TypeTexts becomes the type code, so a row put in the middle would renumber
// the types after it.
TTypZleceniaList::TTypZleceniaList()
{
    for (int code = 0; code < TypUmowyCount; ++code)
        items_.push_back(std::make_unique<TTypZlecenia>(code,
            QString::fromUtf8(TypeTexts[code].name), QString::fromUtf8(TypeTexts[code].pitText)));
}

// Gives null for an unknown code. The list owns the object returned, so the pointer is good only
// while the list lives.
const TTypZlecenia* TTypZleceniaList::FindByCode(TTypUmowy Code) const
{
    const TTypZlecenia* found = nullptr;
    for (const auto& item : items_)
        if (item->Code == Code)
            found = item.get();
    return found;
}

// Compares the whole name, case included: "Zlecenie" does not find "Zlecenie (PIT 8A)". An unknown
// name gives null.
const TTypZlecenia* TTypZleceniaList::FindByName(const QString& Name) const
{
    const TTypZlecenia* found = nullptr;
    for (const auto& item : items_)
        if (item->Name == Name)
            found = item.get();
    return found;
}

// Once the PIT 8A type is left out, the items after it move up by one, so a combo index is then no
// type code; FindByName leads back from the text to the type.
QStringList TTypZleceniaList::ComboItems(int year) const
{
    QStringList items;
    for (const auto& item : items_)
        if (year < FirstYearWithoutPit8A || item->Code != TypZleceniePit8A)
            items << item->Name;
    return items;
}

// The same text stands on both sides of the bar: "Inne" gives "PIT-11: Inne źródła|PIT-11: Inne
// źródła".
QString TypHint(const TTypZlecenia& type)
{
    return type.PitText + QLatin1Char('|') + type.PitText;
}

// A start on 15 March gives 15 April, and 31 January 2023 gives 28 February 2023.
QDate NewContractEnd(const QDate& start)
{
    // QDate::addMonths keeps the day, or takes the last day of a shorter month.
    return start.addMonths(1);
}

// Returns the message of the first rule broken. An invalid dataOd skips both date rules, and an
// invalid dataDo skips the second.
std::optional<QString> ContractSaveCheck(
    int pracownik, const QDate& dataOd, const QDate& dataDo, int rok, int miesiac)
{
    if (pracownik < 1)
        return QStringLiteral("Proszę o wybranie pracownika do umowy");
    // Going to the next month and back a day finds the month's length: for February 2024, 1 March
    // less a day is 29 February.
    const QDate lastDay = QDate(rok, miesiac, 1).addMonths(1).addDays(-1);
    // The editor stays open for the date or the month to be changed: the
    // message says which are at odds.
    if (dataOd.isValid() && dataOd > lastDay)
        return QStringLiteral("Data obowiązywania umowy nie zawiera bieżącego miesiąca.\rUmowa "
                              "zaczyna się %1, po miesiącu obrachunkowym %2. Proszę zmienić "
                              "datę rozpoczęcia umowy albo miesiąc obrachunkowy (Menu: "
                              "Użytkownik|Miesiąca).")
            .arg(sys::formatDate(dataOd), sys::formatDate(lastDay, QStringLiteral("mm/yyyy")));
    // Only an earlier end is refused; a contract that ends on the day it starts passes.
    if (dataDo.isValid() && dataOd.isValid() && dataDo < dataOd)
        return QStringLiteral("Data zakończenia umowy musi być większa od daty rozpoczęcia umowy");
    return std::nullopt;
}

// A value of 0 or less is not compared at all. With bills of 1200, a value of 1000 is refused and
// 1200 passes.
std::optional<QString> ContractValueCheck(double przychod, double billsSum)
{
    if (przychod > 0 && przychod < billsSum)
        return QStringLiteral(
                   "Wartość umowy nie może być mniejsza od sumy wystawionych rachunków [")
            + sys::formatFloat(billsSum, QStringLiteral("#,###,###.00")) + QStringLiteral(" zł]");
    return std::nullopt;
}

// The dates and numbers go in as named parameters, so a name repeated in the clause needs one
// entry in params. rok and miesiac matter to modes 0 and 2, od and do_ to mode 1.
std::optional<ZlecFilter> ZlecFilterWhere(
    int mode, int rok, int miesiac, int dzial, QDate od, QDate do_)
{
    ZlecFilter filter;
    const QDate first(rok, miesiac, 1);
    const QDate last = first.addMonths(1).addDays(-1);
    switch (mode) {
    case 0:
        // In force on the month's first day, begun or ended in the month, or
        // begun before it without an end.
        filter.where = QStringLiteral(
            "((:aPierwszy BETWEEN DataOd AND DataDo) OR (DataOd BETWEEN :aPierwszy AND "
            ":aOstatni) OR (DataDo BETWEEN :aPierwszy AND :aOstatni) OR ((DataOd < :aPierwszy) "
            "AND (DataDo IS NULL)))");
        filter.params = {{QStringLiteral("aPierwszy"), first}, {QStringLiteral("aOstatni"), last}};
        break;
    case 1:
        if (!od.isValid())
            od = sys::today();
        if (!do_.isValid())
            do_ = sys::today();
        // The first branch takes contracts that span the whole range, the others those that begin
        // or end in it. For 10 to 20 March, a contract of 1 to 31 March matches by the first, one
        // from 15 March to 30 April by the second.
        filter.where = QStringLiteral(
            "(((DataOd < :aOd) AND (DataDo > :aDo)) OR (DataOd BETWEEN :aOd AND :aDo) OR "
            "(DataDo BETWEEN :aOd AND :aDo))");
        filter.params = {{QStringLiteral("aOd"), od}, {QStringLiteral("aDo"), do_}};
        break;
    case 2:
        filter.where = QStringLiteral("((Miesiac = :aMiesiac) AND (Rok = :aRok))");
        filter.params = {{QStringLiteral("aMiesiac"), miesiac}, {QStringLiteral("aRok"), rok}};
        break;
    default:
        return std::nullopt;
    }
    // Department 1 stands for no restriction. Each mode's clause is wrapped in outer parentheses,
    // so this AND applies to all its OR branches.
    if (dzial != 1) {
        filter.where += QStringLiteral(" AND (Dzial = :aDzial)");
        filter.params.insert(QStringLiteral("aDzial"), dzial);
    }
    filter.where.prepend(QStringLiteral("WHERE "));
    return filter;
}
