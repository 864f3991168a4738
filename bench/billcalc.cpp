// Developer tool: computes one bill of a civil-law contract.
//   billcalc CASE
// CASE is a UTF-8 text of "key=value" lines ('#' starts a comment, dates
// yyyy-mm-dd, decimal point). The bill is made on a temporary installation
// (removed at exit) as the contract editor's "&Dodaj" makes it, the keys are
// entered as a user would, and it is saved without windows. Prints every
// column of the saved bill in table order as "Column=value", then
// NarastEmerytRentowo=, SkladkaPracodawcy=, Costs50Sum= and one
// "komunikat=text" line per message the editor would show. Exit 0 after the
// save, 2 with a message for a bad case, 1 for any other failure.
#include "contracts/billcalc.h"
#include "common/globvar.h"
#include "contracts/opcje.h"
#include "payroll/firmoptions.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"
#include "tests/fixture/billfixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <charconv>
#include <cstdio>
#include <exception>
#include <optional>

namespace {

using sys::Currency;

// A fault of the case file: exit 2.
struct BadCase {
    QString message;
};

// Every key with its default; an empty default is "not given".
const QHash<QString, QString>& defaults()
{
    static const QHash<QString, QString> keys{{QStringLiteral("rok"), {}},
        {QStringLiteral("miesiac"), {}}, {QStringLiteral("przychod"), {}},
        {QStringLiteral("data"), {}}, {QStringLiteral("typ"), QStringLiteral("0")},
        {QStringLiteral("koszty"), QStringLiteral("auto")},
        {QStringLiteral("zus"), QStringLiteral("1")},
        {QStringLiteral("emerytalne"), QStringLiteral("1")},
        {QStringLiteral("rentowe"), QStringLiteral("1")},
        {QStringLiteral("fp"), QStringLiteral("1")}, {QStringLiteral("fgsp"), QStringLiteral("1")},
        {QStringLiteral("chorobowe"), {}}, {QStringLiteral("wypadkowa"), QStringLiteral("1.8")},
        {QStringLiteral("fep"), QStringLiteral("0")},
        {QStringLiteral("zdrowotne"), QStringLiteral("1")},
        {QStringLiteral("student"), QStringLiteral("0")},
        {QStringLiteral("pracownik"), QStringLiteral("0")},
        {QStringLiteral("etat_zus"), QStringLiteral("0")},
        {QStringLiteral("etat_koszty50"), QStringLiteral("0")},
        {QStringLiteral("do200"), QStringLiteral("0")},
        {QStringLiteral("kch_do_zaliczki"), QStringLiteral("1")}, {QStringLiteral("stawka"), {}},
        {QStringLiteral("podatki_typ"), QStringLiteral("1")},
        {QStringLiteral("plec"), QStringLiteral("M")},
        {QStringLiteral("data_urodzenia"), QStringLiteral("1980-01-01")},
        {QStringLiteral("emer_narast"), QStringLiteral("0")},
        {QStringLiteral("narast_rach"), QStringLiteral("0")},
        {QStringLiteral("koszty_rach"), QStringLiteral("0")},
        {QStringLiteral("wartosc"), QStringLiteral("0")},
        {QStringLiteral("przelew"), QStringLiteral("0")}, {QStringLiteral("przelew_kwota"), {}},
        {QStringLiteral("potracenie"), QStringLiteral("0")},
        {QStringLiteral("vat"), QStringLiteral("0")}, {QStringLiteral("godziny"), {}},
        {QStringLiteral("min_stawka"), {}}};
    return keys;
}

class Case {
public:
    explicit Case(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw BadCase{QStringLiteral("Nie można odczytać przypadku %1.").arg(path)};
        values_ = defaults();
        int number = 0;
        for (const QString& raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            ++number;
            const QString line = raw.section(QLatin1Char('#'), 0, 0).trimmed();
            if (line.isEmpty())
                continue;
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            const QString key = line.left(eq).trimmed();
            if (eq < 1 || !values_.contains(key))
                throw BadCase{QStringLiteral("Wiersz %1: nieznany klucz lub brak '=': %2")
                                  .arg(number)
                                  .arg(line)};
            values_[key] = line.mid(eq + 1).trimmed();
        }
        for (const char* required : {"rok", "miesiac", "przychod"})
            if (text(required).isEmpty())
                throw BadCase{
                    QStringLiteral("Brak wymaganego klucza: %1").arg(QLatin1String(required))};
        if (text("chorobowe").isEmpty())
            values_[QStringLiteral("chorobowe")] = text("pracownik");
    }

    QString text(const char* key) const { return values_.value(QLatin1String(key)); }
    bool given(const char* key) const { return !text(key).isEmpty(); }

    int integer(const char* key, int min, int max) const
    {
        bool ok = false;
        const int value = text(key).toInt(&ok);
        if (!ok || value < min || value > max)
            throw BadCase{QStringLiteral("%1: oczekiwano liczby całkowitej od %2 do %3, jest '%4'")
                              .arg(QLatin1String(key))
                              .arg(min)
                              .arg(max)
                              .arg(text(key))};
        return value;
    }

    bool flag(const char* key) const { return integer(key, 0, 1) == 1; }

    double number(const char* key) const
    {
        bool ok = false;
        const double value = text(key).toDouble(&ok);
        if (!ok)
            throw BadCase{QStringLiteral("%1: oczekiwano liczby, jest '%2'")
                              .arg(QLatin1String(key), text(key))};
        return value;
    }

    Currency money(const char* key) const { return Currency::fromDouble(number(key)); }

    QDate date(const char* key) const
    {
        const QDate value = QDate::fromString(text(key), Qt::ISODate);
        if (!value.isValid())
            throw BadCase{QStringLiteral("%1: oczekiwano daty rrrr-mm-dd, jest '%2'")
                              .arg(QLatin1String(key), text(key))};
        return value;
    }

private:
    QHash<QString, QString> values_;
};

QString currencyText(Currency value)
{
    const qint64 raw = value.raw();
    const quint64 magnitude = raw < 0 ? quint64(0) - quint64(raw) : quint64(raw);
    return QStringLiteral("%1%2.%3")
        .arg(raw < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 10000)
        .arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
}

QString floatText(double value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}

QString valueText(const db::Field& field)
{
    if (field.isNull())
        return {};
    switch (field.type()) {
    case db::FieldType::Money:
        return currencyText(field.asCurrency());
    case db::FieldType::Float:
        return floatText(field.asFloat());
    case db::FieldType::Date:
        return field.asDate().toString(Qt::ISODate);
    case db::FieldType::Boolean:
        return field.asBoolean() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return field.asString();
    }
}

void print(const QString& line)
{
    std::printf("%s\n", line.toUtf8().constData());
}

// The costs percentage column of a contract type (0 to 5) in the constants.
const char* costsColumn(int type)
{
    static const char* const columns[] = {"KosztyZlecenie", "KosztyArtystyczna", "KosztySpoleczna",
        "KosztyBieglych", "KosztyUdzialy", "KosztyPrawaAut"};
    return type >= 0 && type <= 5 ? columns[type] : nullptr;
}

int run(const Case& c)
{
    const int year = c.integer("rok", 1999, 2100);
    const int month = c.integer("miesiac", 1, 12);
    const Currency income = c.money("przychod");
    const QDate date
        = c.given("data") ? c.date("data") : QDate(year, month, 1).addMonths(1).addDays(-1);
    const int type = c.integer("typ", 0, 12);
    const int zus = c.flag("student") ? 0 : c.integer("zus", 0, 2);
    const QString plec = c.text("plec");
    if (plec != QLatin1String("K") && plec != QLatin1String("M"))
        throw BadCase{QStringLiteral("plec: oczekiwano K albo M, jest '%1'").arg(plec)};
    const QString costs = c.text("koszty");
    std::optional<double> costsPercent;
    std::optional<Currency> costsTyped;
    if (costs == QLatin1String("20%") || costs == QLatin1String("50%"))
        costsPercent = costs.left(2).toDouble();
    else if (costs != QLatin1String("auto"))
        costsTyped = c.money("koszty");

    test::BillFirm firm(year, month, c.integer("podatki_typ", 0, 9));
    const test::YearRows rows = firm.year(year);
    if (costsPercent && costsColumn(type))
        firm.session().execSql(
            QStringLiteral("UPDATE \"d0013Y&D\" SET \"%1\" = :aProc WHERE Rok = :aRok")
                .arg(QLatin1String(costsColumn(type))),
            {{QStringLiteral("aProc"), *costsPercent}, {QStringLiteral("aRok"), year}},
            firm.dictionary());

    const int person = firm.addContractor({.mezczyzna = plec == QLatin1String("M"),
                                              .dataUrodzenia = c.date("data_urodzenia"),
                                              .kwotaEmerNarast = c.number("emer_narast")},
        {year});
    if (c.flag("pracownik")) {
        firm.addPayrollList(year, month, QDate(year, month, 1));
        firm.addPayrollRow(person, year, month,
            {{QStringLiteral("PrzychodZUSEmer"), c.number("etat_zus")},
                {QStringLiteral("KosztyUzysku50%"), c.number("etat_koszty50")}});
    }
    if (!c.money("narast_rach").isZero() || !c.money("koszty_rach").isZero())
        firm.addBill(firm.addContract(person),
            {{QStringLiteral("Pracownik"), person},
                {QStringLiteral("NumerRachunku"), QStringLiteral("1")},
                {QStringLiteral("DataRachunku"), QDate(year, 1, 1)},
                {QStringLiteral("PrzychodEmerytRentowo"), c.number("narast_rach")},
                {QStringLiteral("Koszty"), c.number("koszty_rach")}});

    QString options = BlankOptions();
    SetOption(options, 1, true);
    SetOption(options, 5, true);
    SetOption(options, coFep, c.flag("fep"));
    SetOption(options, coPrzelew, c.flag("przelew"));
    const int contractId = firm.addContract(person,
        {{QStringLiteral("TypUmowy"), type}, {QStringLiteral("Przychod"), c.number("wartosc")},
            {QStringLiteral("DataDo"), date}, {QStringLiteral("OpcjeZlec"), options}});

    auto contract = firm.table(QStringLiteral("FZlec"));
    auto bills = firm.table(QStringLiteral("FRach_YD"));
    contract->locate(QStringLiteral("Id"), contractId);
    QStringList messages;
    {
        BillCalc calc(*bills, *contract);
        calc.PrepareAppend();
        calc.PresetRates(rows.rateSet);
        auto set = [&](const char* field, double value) {
            bills->fieldByName(QLatin1String(field)).setAsFloat(value);
        };
        if (!c.flag("emerytalne")) {
            set("StopaEmerPrac", 0);
            set("StopaEmerPracod", 0);
        }
        if (!c.flag("rentowe")) {
            set("StopaRentPrac", 0);
            set("StopaRentPracod", 0);
        }
        if (!c.flag("chorobowe"))
            set("StopaChorPrac", 0);
        if (!c.flag("fp"))
            set("StopaFP", 0);
        if (!c.flag("fgsp"))
            set("StopaFG", 0);
        set("StopaWypadPracod", c.number("wypadkowa"));
        if (c.flag("fep"))
            set("StopaFEP", 1.5);
        bills->fieldByName(QStringLiteral("CzyKasaChorych"))
            .setAsBoolean(c.flag("zdrowotne") && !c.flag("student"));
        calc.boxes.do200 = c.flag("do200");
        calc.boxes.kchDoZaliczki = c.flag("kch_do_zaliczki");
        calc.boxes.przelew = c.flag("przelew");
        if (c.given("przelew_kwota")) {
            calc.boxes.przelewLock = true;
            bills->fieldByName(QStringLiteral("Przelew")).setAsCurrency(c.money("przelew_kwota"));
        }
        bills->fieldByName(QStringLiteral("Potracenie")).setAsCurrency(c.money("potracenie"));
        bills->fieldByName(QStringLiteral("PodatekVAT")).setAsCurrency(c.money("vat"));
        if (c.given("godziny"))
            set("LiczbaWykonanychGodzin", c.number("godziny"));
        if (c.given("min_stawka"))
            set("StawkaGodzinowa", c.number("min_stawka"));
        if (c.given("stawka"))
            set("StawkaPodatku", c.number("stawka"));

        // The income as typed, refused above the contract's value.
        const Currency prepared = bills->fieldByName(QStringLiteral("Przychod")).asCurrency();
        bills->fieldByName(QStringLiteral("Przychod")).setAsCurrency(income);
        if (calc.IncomeExceedsContract()) {
            messages << calc.IncomeExceedsMessage();
            bills->fieldByName(QStringLiteral("Przychod")).setAsCurrency(prepared);
        }
        calc.CalcTopUp();
        calc.SetZusType(zus);
        if (costsTyped) {
            const double entered = bills->fieldByName(QStringLiteral("Koszty")).asFloat();
            bills->fieldByName(QStringLiteral("Koszty")).setAsCurrency(*costsTyped);
            calc.CostsTyped(entered);
        }
        if (!calc.Save())
            messages << calc.IncomeExceedsMessage();

        bills->refresh();
        bills->last();
        for (int i = 0; i < bills->fieldCount(); ++i) {
            const db::Field& field = bills->field(i);
            print(field.name() + QLatin1Char('=') + valueText(field));
        }
        print(QStringLiteral("NarastEmerytRentowo=") + currencyText(calc.NarastEmerytRentowo()));
        print(QStringLiteral("SkladkaPracodawcy=") + currencyText(calc.SkladkaPracodawcy()));
        print(QStringLiteral("Costs50Sum=") + currencyText(calc.CalcCosts50Used()));
    }
    for (const QString& message : messages)
        print(QStringLiteral("komunikat=") + message);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Użycie: billcalc PRZYPADEK\n");
        return 2;
    }
    try {
        return run(Case(QString::fromLocal8Bit(argv[1])));
    } catch (const BadCase& bad) {
        std::fprintf(stderr, "%s\n", bad.message.toUtf8().constData());
        return 2;
    } catch (const sys::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toUtf8().constData());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
