/*
 * Supplies the payroll figures built in for a year and stores them in the dictionary tables. The
 * functions that build proposals work from the year alone and touch no database; the write helpers
 * turn their results into SQL through count and insertRow, and WriteNewYearValues runs those
 * helpers in a fixed order inside one transaction. Constants, the wage entry, rate sets and cost
 * sets are inserted only where an existence check finds nothing, while the tax scale is written
 * over the year's row. The minimum wage can also be read and changed on its own, through the entry
 * that firstWageOfYear selects.
 */
#include "payroll/year/newyearvalues.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

#include "platform/db/session.h"
#include "platform/db/transaction.h"

namespace {

// The ampersand makes these names invalid as bare SQL identifiers, so every statement below puts
// them in double quotes.
const QString ConstantsTable = QStringLiteral("d0013Y&D");
const QString MinimumWageTable = QStringLiteral("d0019Y&D");
const QString ZusTable = QStringLiteral("d0012Y&D");
const QString TaxScaleTable = QStringLiteral("d0014Y&D");
const QString CostTable = QStringLiteral("d0006Y&D");

// The figures of the constants that change by year; nullopt is a field the
// year leaves as it is.
struct ConstantsRow {
    // constantsRowOf fills these fields by position, so reordering them or inserting one in the
    // middle shifts the figures of every year without a compile error.
    std::optional<double> StopaKasaChorych;
    std::optional<double> WsplEkwiwalentu;
    std::optional<double> NajnizszeWynagrodzenie;
    std::optional<double> ZlecenieMinStawkaGodz;
    std::optional<double> Kwota30Ub; // from 2020 emptied, not kept
};

ConstantsRow constantsRowOf(int year)
{
    constexpr auto none = std::nullopt;
    // Taking all years up to 2002 here leaves the switch default to the years after 2019 alone.
    // For 2021 that default sets only 20.92 and 14.7 and leaves the other three fields without a
    // figure.
    if (year <= 2002)
        return {7.75, none, none, none, 64620};
    switch (year) {
    case 2003:
        return {8.0, none, none, none, 65850};
    case 2004:
        return {8.25, none, none, none, 68700};
    case 2005:
    case 2006:
        return {8.5, 21.083, none, none, 72690};
    case 2007:
        return {9.0, 21.08, none, none, 78480};
    case 2008:
        return {9.0, 21.0, none, none, 85290};
    case 2009:
        return {9.0, 21.08, none, none, 95790};
    case 2010:
        return {9.0, 21.08, none, none, 94380};
    case 2011:
        return {9.0, 21.0, none, none, 100770};
    case 2012:
        return {9.0, 21.0, none, none, 105780};
    case 2013:
        return {9.0, 20.92, none, none, 111390};
    case 2014:
        return {9.0, 20.83, 1680, none, 112380};
    case 2015:
        return {9.0, 21.0, 1750, none, 118770};
    case 2016:
        return {9.0, 21.0, 1850, none, 121650};
    case 2017:
        return {9.0, 20.83, 2000, 13.0, 127890};
    case 2018:
        return {9.0, 20.83, 2100, 13.7, 133290};
    case 2019:
        return {9.0, 20.92, 2250, 14.7, 142950};
    default:
        return {none, 20.92, none, 14.7, none};
    }
}

// The test is for presence, not for a non-zero number: a figure of 0 would be written, and only
// nullopt becomes Keep.
FieldProposal setOrKeep(std::optional<double> value)
{
    return value ? FieldProposal::set(*value) : FieldProposal::keep();
}

// From 2020 no cap is built in: the field is emptied so that the user enters
// the year's figure.
constexpr int Kwota30UbEmptiedFrom = LastBuiltInYear + 1;

// The contract tax advance: 19 % for 2004 alone, 18 % from 2009, else 20 %.
double contractAdvanceRate(int year)
{
    if (year == 2004)
        return 19;
    return year >= 2009 ? 18 : 20;
}

sys::Currency zl(double amount)
{
    return sys::Currency::fromDouble(amount);
}

// The upper limit given to the last band of a scale, so that the band has a filled limit column
// like the others while lying far above any income it is compared with.
const sys::Currency TopBandLimit = sys::Currency::fromInt(1000000000);

// Bands 4 and 5 and PlusKwota_2 stay unset here. writeTaxScale treats the two differently: it
// empties the columns of an unset band but leaves a stored PlusKwota_2 alone.
TaxScale threeBands(double limit1, double limit2, double plus1)
{
    TaxScale scale;
    scale.bands[0] = TaxBand{19, zl(limit1)};
    scale.bands[1] = TaxBand{30, zl(limit2)};
    scale.bands[2] = TaxBand{40, TopBandLimit};
    scale.PlusKwota_1 = zl(plus1);
    return scale;
}

CostSet costSet(const QString& name, double costs, double relief)
{
    return {name, zl(costs), zl(relief), true};
}

// Without a condition the whole table is counted, across all years; the callers use that to tell
// an empty dictionary from one that merely lacks the year. Table and condition are spliced into
// the SQL text, so only fixed strings belong there and the values go through params.
int count(db::Session& session, const QString& folder, const QString& table,
    const QString& where = {}, const QVariantMap& params = {})
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return session.scalar(sql, params, folder).toInt();
}

// Inserts one row of named values; the names are this unit's own column names.
void insertRow(
    db::Session& session, const QString& folder, const QString& table, const QVariantMap& values)
{
    QStringList columns;
    QStringList params;
    // Column list and placeholder list come from the same pass over the map, so they match in
    // order, and each key serves as both column name and binding name. The map needs at least one
    // entry, or the statement would have empty lists.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        columns << it.key();
        params << QLatin1Char(':') + it.key();
    }
    session.execSql(
        QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
        values, folder);
}

QVariant money(sys::Currency amount)
{
    return QVariant::fromValue(amount);
}

void writeConstants(
    db::Session& session, const QString& folder, int year, std::optional<int> patternKey)
{
    const QVariantMap byYear{{QStringLiteral("rok"), year}};
    // A single stored row for the year ends the work, even if some of its fields are empty:
    // nothing is merged into it.
    if (count(session, folder, ConstantsTable, QStringLiteral("Rok = :rok"), byYear) > 0)
        return;
    QVariantMap row{{QStringLiteral("Rok"), year}};
    // Without a pattern key the column is left out of the INSERT altogether.
    if (patternKey)
        row.insert(QStringLiteral("ID_KALEN"), *patternKey);
    // For 2020, for example, the new row gets WsplEkwiwalentu 20.92 and the fixed percentages, but
    // no StopaKasaChorych, NajnizszeWynagrodzenie or Kwota30Ub, because these are Keep or Clear.
    for (const NamedProposal& named : ProposedConstants(year).fields) {
        // Keep and Clear both leave a new row's field empty.
        if (named.proposal.kind == FieldProposal::Kind::Set)
            row.insert(named.field, named.proposal.value);
    }
    insertRow(session, folder, ConstantsTable, row);
}

// A column of the year's first minimum-wage entry, null when the year has none.
QVariant firstWageOfYear(
    db::Session& session, const QString& folder, int year, const QString& column)
{
    // The range is half open, from 1 January up to but not including the next 1 January, so it
    // needs no last day of the year. Ordering by Id after Data makes the choice stable when two
    // entries share a date. It goes by Data and not by the Rok column.
    const QDate first(year, 1, 1);
    return session.scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE Data >= :first AND "
                                         "Data < :next ORDER BY Data, Id LIMIT 1")
                              .arg(column, MinimumWageTable),
        {{QStringLiteral("first"), first}, {QStringLiteral("next"), first.addYears(1)}}, folder);
}

void writeMinimumWage(db::Session& session, const QString& folder, int year)
{
    const std::optional<sys::Currency> proposed = ProposedMinimumWage(year);
    // Asking for Id rather than Kwota means that an entry whose amount is empty still counts as
    // present and no second one is added.
    if (!proposed || !firstWageOfYear(session, folder, year, QStringLiteral("Id")).isNull())
        return;
    insertRow(session, folder, MinimumWageTable,
        {{QStringLiteral("Rok"), year}, {QStringLiteral("Data"), QDate(year, 1, 1)},
            {QStringLiteral("Kwota"), money(*proposed)}});
}

void insertZusSet(db::Session& session, const QString& folder, int year, const ZusRateSet& set)
{
    insertRow(session, folder, ZusTable,
        {{QStringLiteral("Rok"), year}, {QStringLiteral("Nazwa"), set.Nazwa},
            {QStringLiteral("StopaFP"), set.StopaFP}, {QStringLiteral("StopaFG"), set.StopaFG},
            {QStringLiteral("StopaFEP"), set.StopaFEP},
            {QStringLiteral("StopaEmerPracownika"), set.StopaEmerPracownika},
            {QStringLiteral("StopaEmerPracodawcy"), set.StopaEmerPracodawcy},
            {QStringLiteral("StopaRentowaPracownika"), set.StopaRentowaPracownika},
            {QStringLiteral("StopaRentowaPracodawcy"), set.StopaRentowaPracodawcy},
            {QStringLiteral("StopaChorobowaPracownika"), set.StopaChorobowaPracownika},
            {QStringLiteral("StopaWypadkowaPracodawcy"), set.StopaWypadkowaPracodawcy}});
}

// The two checks depend on their order. In an empty table the first insert already gives the year
// a set, so the second check finds it and adds nothing. "PRACOWNIK" is therefore written only when
// the table holds sets of other years but none of this one.
void writeZusSets(db::Session& session, const QString& folder, int year)
{
    if (count(session, folder, ZusTable) == 0)
        insertZusSet(session, folder, year, DefaultZusSet(year, ZusSetFirst));
    if (count(session, folder, ZusTable, QStringLiteral("Rok = :rok"),
            {{QStringLiteral("rok"), year}})
        == 0)
        insertZusSet(session, folder, year, DefaultZusSet(year, ZusSetEmployee));
}

// Unlike the other write helpers this one overwrites: a row already stored for the year gets the
// built-in bands again, and changes made to them are lost.
void writeTaxScale(db::Session& session, const QString& folder, int year)
{
    const QVariantMap byYear{{QStringLiteral("rok"), year}};
    const QString findRow
        = QStringLiteral("SELECT MIN(ID) FROM \"%1\" WHERE Rok = :rok").arg(TaxScaleTable);
    // MIN yields null when no row matches, which is the signal to append one; with several rows
    // for the year the lowest ID is the one updated.
    QVariant id = session.scalar(findRow, byYear, folder);
    if (id.isNull()) {
        insertRow(session, folder, TaxScaleTable, {{QStringLiteral("Rok"), year}});
        // insertRow returns no key, so the new row's ID is fetched by the same query.
        id = session.scalar(findRow, byYear, folder);
    }
    const TaxScale scale = ProposedTaxScale(year);
    QStringList assignments;
    QVariantMap values{{QStringLiteral("id"), id}};
    for (size_t n = 0; n < scale.bands.size(); ++n) {
        const QString proc = QStringLiteral("Proc_%1").arg(n + 1);
        const QString stopa = QStringLiteral("Stopa_%1").arg(n + 1);
        // One arg call replaces both occurrences of the marker, giving "Proc_1 = :Proc_1" for n =
        // 0; the columns count from 1, the array from 0.
        assignments << QStringLiteral("%1 = :%1").arg(proc)
                    << QStringLiteral("%1 = :%1").arg(stopa);
        const std::optional<TaxBand>& band = scale.bands[n];
        // An unset band is written as null instead of being skipped. Otherwise a row that held
        // three bands would keep its third one after a two-band scale was written over it.
        values.insert(proc, band ? QVariant(band->Proc) : QVariant());
        values.insert(stopa, band ? money(band->Stopa) : QVariant());
    }
    assignments << QStringLiteral("PlusKwota_1 = :PlusKwota_1");
    values.insert(QStringLiteral("PlusKwota_1"), money(scale.PlusKwota_1));
    // Leaving the column out of the SET list is what preserves the stored amount; binding a null
    // here would erase it.
    if (scale.PlusKwota_2) {
        assignments << QStringLiteral("PlusKwota_2 = :PlusKwota_2");
        values.insert(QStringLiteral("PlusKwota_2"), money(*scale.PlusKwota_2));
    }
    session.execSql(QStringLiteral("UPDATE \"%1\" SET %2 WHERE ID = :id")
                        .arg(TaxScaleTable, assignments.join(QStringLiteral(", "))),
        values, folder);
}

void insertCostSet(db::Session& session, const QString& folder, int year, const CostSet& set)
{
    insertRow(session, folder, CostTable,
        {{QStringLiteral("Rok"), year}, {QStringLiteral("Nazwa"), set.Nazwa},
            {QStringLiteral("KosztyUzyskania"), money(set.KosztyUzyskania)},
            {QStringLiteral("UlgaZaliczki"), money(set.UlgaZaliczki)},
            {QStringLiteral("Podatek"), set.Podatek}});
}

// Works like writeZusSets: in an empty table the general sets are stored under the year, so the
// second check finds them and the local sets are not added. A year thus gets one pair or the other
// from here, never both.
void writeCostSets(db::Session& session, const QString& folder, int year)
{
    if (count(session, folder, CostTable) == 0)
        for (const CostSet& set : GeneralCostSets(year))
            insertCostSet(session, folder, year, set);
    if (count(session, folder, CostTable, QStringLiteral("Rok = :rok"),
            {{QStringLiteral("rok"), year}})
        == 0)
        for (const CostSet& set : LocalCostSets(year))
            insertCostSet(session, folder, year, set);
}

// The sets without the relief sit beside whatever cost sets the year has,
// carried over or built in; one the user already has by its name is kept.
void writeNoReliefCostSets(db::Session& session, const QString& folder, int year)
{
    // Each name is checked by itself, so if only one of the two exists the other is still added.
    for (const CostSet& set : NoReliefCostSets(year))
        if (count(session, folder, CostTable, QStringLiteral("Rok = :rok AND Nazwa = :nazwa"),
                {{QStringLiteral("rok"), year}, {QStringLiteral("nazwa"), set.Nazwa}})
            == 0)
            insertCostSet(session, folder, year, set);
}

} // namespace

FieldProposal YearConstants::field(const QString& name) const
{
    for (const NamedProposal& named : fields)
        if (named.field == name)
            return named.proposal;
    // The search compares names exactly, case included, so a misspelt column name also comes back
    // as Keep and not as an error.
    return FieldProposal::keep();
}

YearConstants ProposedConstants(int year)
{
    const ConstantsRow row = constantsRowOf(year);
    YearConstants constants;
    auto add = [&](const char* name, FieldProposal proposal) {
        constants.fields.push_back({QString::fromLatin1(name), proposal});
    };
    add("StopaKasaChorych", setOrKeep(row.StopaKasaChorych));
    add("WsplEkwiwalentu", setOrKeep(row.WsplEkwiwalentu));
    add("NajnizszeWynagrodzenie", setOrKeep(row.NajnizszeWynagrodzenie));
    add("ZlecenieMinStawkaGodz", setOrKeep(row.ZlecenieMinStawkaGodz));
    // constantsRowOf has no cap for these years, which setOrKeep would turn into Keep; the
    // explicit Clear tells a caller to empty the field and not to leave an earlier cap in it. For
    // 2019 the result is Set 142950, for 2020 Clear.
    add("Kwota30Ub",
        year >= Kwota30UbEmptiedFrom ? FieldProposal::clear() : setOrKeep(row.Kwota30Ub));
    // From here down to CzasPracy the figures are the same for every year.
    add("LimitKasyChorych", FieldProposal::set(7.75));
    add("WspUbruttowienia", FieldProposal::set(123.0164));
    add("KosztyZlecenie", FieldProposal::set(20));
    add("KosztyArtystyczna", FieldProposal::set(50));
    add("KosztySpoleczna", FieldProposal::set(0));
    add("KosztyBieglych", FieldProposal::set(0));
    add("KosztyUdzialy", FieldProposal::set(0));
    add("KosztyPrawaAut", FieldProposal::set(50));
    add("KosztyInne", FieldProposal::set(0));
    add("CzasPracy", FieldProposal::set(8));
    add("ZaliczkaPodZleceniowy", FieldProposal::set(contractAdvanceRate(year)));
    // The flat rates of PIT-8A exist from 2004.
    const bool flatRates = year >= 2004;
    // Before 2004 the four fields are still listed, but as Keep, so the field list has the same
    // names in the same order for every year.
    auto flat
        = [&](double rate) { return flatRates ? FieldProposal::set(rate) : FieldProposal::keep(); };
    add("PodatZryczSwidczenia", flat(10));
    add("PodatZryczOsZagraniczne", flat(20));
    add("PodatZryczDywidendy", flat(19));
    add("PodatZryczInne", flat(19));
    return constants;
}

std::optional<sys::Currency> ProposedMinimumWage(int year)
{
    // Another year's amount would be an invented wage that every Labour Fund
    // threshold, minimum base and sick-pay floor of the year then takes.
    if (year > LastBuiltInYear)
        return std::nullopt;
    switch (year) {
    case 2017:
        return sys::Currency::fromInt(2000);
    case 2018:
        return sys::Currency::fromInt(2100);
    case 2019:
        return sys::Currency::fromInt(2250);
    default:
        return sys::Currency::fromInt(1850);
    }
}

// An entry that exists but has an empty amount reads as none here, although StoreMinimumWage,
// which looks for the Id, would update that same entry.
std::optional<sys::Currency> StoredMinimumWage(
    db::Session& session, const QString& dictionaryFolder, int year)
{
    const QVariant amount
        = firstWageOfYear(session, dictionaryFolder, year, QStringLiteral("Kwota"));
    if (amount.isNull())
        return std::nullopt;
    return sys::Currency::fromDouble(amount.toDouble());
}

// Changes the same entry that StoredMinimumWage reads, so a stored amount is read back from the
// row it was written to. It opens no transaction of its own; a caller that needs both tables
// changed together has to provide one.
void StoreMinimumWage(
    db::Session& session, const QString& dictionaryFolder, int year, sys::Currency amount)
{
    const QVariant id = firstWageOfYear(session, dictionaryFolder, year, QStringLiteral("Id"));
    if (id.isNull())
        insertRow(session, dictionaryFolder, MinimumWageTable,
            {{QStringLiteral("Rok"), year}, {QStringLiteral("Data"), QDate(year, 1, 1)},
                {QStringLiteral("Kwota"), money(amount)}});
    else
        session.execSql(
            QStringLiteral("UPDATE \"%1\" SET Kwota = :kwota WHERE Id = :id").arg(MinimumWageTable),
            {{QStringLiteral("kwota"), money(amount)}, {QStringLiteral("id"), id}},
            dictionaryFolder);
    // The constants dialog keeps the year's constant beside the entry.
    session.execSql(
        QStringLiteral("UPDATE \"%1\" SET NajnizszeWynagrodzenie = :kwota WHERE Rok = :rok")
            .arg(ConstantsTable),
        {{QStringLiteral("kwota"), money(amount)}, {QStringLiteral("rok"), year}},
        dictionaryFolder);
}

// Only StopaFEP and StopaWypadkowaPracodawcy depend on the year. StopaFEP is an explicit 0 before
// 2010, so the stored column holds a number and is not left empty.
ZusRateSet DefaultZusSet(int year, const QString& name)
{
    ZusRateSet set;
    set.Nazwa = name;
    set.StopaFP = 2.45;
    set.StopaFG = 0.1;
    set.StopaFEP = year >= 2010 ? 1.5 : 0;
    set.StopaEmerPracownika = 9.76;
    set.StopaEmerPracodawcy = 9.76;
    set.StopaRentowaPracownika = 1.5;
    set.StopaRentowaPracodawcy = 6.5;
    set.StopaChorobowaPracownika = 2.45;
    // The small payer's accident rate: 1.67 % from April 2018, which a set
    // of a whole year first carries in 2019; 1.80 % before.
    set.StopaWypadkowaPracodawcy = year == 2019 ? 1.67 : 1.8;
    return set;
}

std::optional<double> CarriedOverEmployerDisabilityRate(int year)
{
    // The same 6.5 that DefaultZusSet gives, so from 2012 carried-over and newly made sets agree
    // on this rate.
    if (year >= 2012)
        return 6.5;
    return std::nullopt;
}

TaxScale ProposedTaxScale(int year)
{
    if (year == 1999)
        return threeBands(29624, 59248, 0);
    if (year == 2000)
        return threeBands(32736, 65472, 0);
    if (year >= 2001 && year <= 2006)
        return threeBands(37024, 74048, 0);
    if (year == 2007)
        return threeBands(43405, 85528, 0);
    // The only three-band year with an amount other than 0 in PlusKwota_1.
    if (year == 2008)
        return threeBands(44490, 85528, -586.85);
    // Two bands from 2009; the table's last row serves every year it does
    // not name, those before 1999 included.
    TaxScale scale;
    scale.bands[0] = TaxBand{18, zl(85528)};
    scale.bands[1] = TaxBand{32, TopBandLimit};
    scale.PlusKwota_1 = zl(-556.02);
    // For 2009 to 2016 the amount stays unset and writeTaxScale keeps what is stored; 2017 or 1998
    // gets the figure.
    if (year < 2009 || year > 2016)
        scale.PlusKwota_2 = zl(-15395.04);
    return scale;
}

// Element 0 is the local set and element 1 the away set. GeneralCostSets and NoReliefCostSets pick
// them by index, so the order must stay. The year tests run upwards and each relies on the earlier
// ones having returned: "year <= 2011" is reached only for 2009 to 2011.
std::array<CostSet, 2> LocalCostSets(int year)
{
    const QString local = QStringLiteral("MIEJSCOWY");
    const QString away = QStringLiteral("ZAMIEJSCOWY");
    if (year <= 2006)
        return {costSet(local, 102.25, 44.17), costSet(away, 127.82, 44.17)};
    if (year == 2007)
        return {costSet(local, 108.5, 44.71), costSet(away, 135.63, 44.71)};
    if (year == 2008)
        return {costSet(local, 111.25, 48.9), costSet(away, 139.06, 48.9)};
    if (year <= 2011)
        return {costSet(local, 111.25, 46.34), costSet(away, 139.06, 46.34)};
    return {costSet(local, 111.25, 46.33), costSet(away, 139.06, 46.33)};
}

std::array<CostSet, 2> GeneralCostSets(int year)
{
    // The relief is the year's, as the named sets of the year carry it.
    const sys::Currency relief = LocalCostSets(year)[0].UlgaZaliczki;
    // The costs do not follow the year, only the relief does: for 2007 "NORMALNE" has 111.25 with
    // a relief of 44.71, while "MIEJSCOWY" has 108.5.
    return {CostSet{QStringLiteral("NORMALNE"), zl(111.25), relief},
        CostSet{QStringLiteral("PODWYZSZONE"), zl(139.06), relief}};
}

std::array<CostSet, 2> NoReliefCostSets(int year)
{
    const std::array<CostSet, 2> local = LocalCostSets(year);
    // Podatek is not given and takes its default, true.
    return {CostSet{QStringLiteral("NORMALNE BEZ ULGI"), local[0].KosztyUzyskania, {}},
        CostSet{QStringLiteral("PODWYZSZONE BEZ ULGI"), local[1].KosztyUzyskania, {}}};
}

void WriteNewYearValues(
    db::Session& session, const QString& dictionaryFolder, int year, std::optional<int> patternKey)
{
    // The commit is the last statement, so a step that throws leaves it unreached.
    db::Transaction transaction(session);
    writeConstants(session, dictionaryFolder, year, patternKey);
    writeMinimumWage(session, dictionaryFolder, year);
    writeZusSets(session, dictionaryFolder, year);
    writeTaxScale(session, dictionaryFolder, year);
    writeCostSets(session, dictionaryFolder, year);
    // Must follow writeCostSets. Run earlier, its rows would make the cost table non-empty and
    // give the year cost sets, and writeCostSets would then add neither pair.
    writeNoReliefCostSets(session, dictionaryFolder, year);
    transaction.commit();
}
