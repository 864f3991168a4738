/*
 * Checks the values proposed for a new payroll year, first as functions of the year alone and then
 * as rows written to a dictionary database. A table states for each listed year the constants,
 * minimum wage, contribution sets, tax scale and cost sets to expect. The database tests let
 * WriteNewYearValues fill five tables and check what it adds, keeps or overwrites, which differs
 * from table to table. They start from tables emptied by the fixture, seed rows where a case needs
 * them, write, and read the result back through the same session.
 */
#include "payroll/year/newyearvalues.h"
#include "platform/db/session.h"
#include "tests/fixture/firmtest.h"

#include <gtest/gtest.h>

#include <QDate>

// Readable failures of the table below.
static std::ostream& operator<<(std::ostream& out, const FieldProposal& p)
{
    // Set leaves the switch and prints its value below. The operator stands in the global
    // namespace because GoogleTest finds it by argument-dependent lookup, which would miss it
    // inside the unnamed namespace that follows.
    switch (p.kind) {
    case FieldProposal::Kind::Keep:
        return out << "keep";
    case FieldProposal::Kind::Clear:
        return out << "clear";
    case FieldProposal::Kind::Set:
        break;
    }
    return out << "set " << p.value;
}

namespace {

FieldProposal S(double value)
{
    return FieldProposal::set(value);
}
// Keep and Clear are different proposals, although a newly written row ends up with a null field
// for both, as the write of 2021 below shows.
const FieldProposal K = FieldProposal::keep();
const FieldProposal C = FieldProposal::clear();

sys::Currency zl(double amount)
{
    return sys::Currency::fromDouble(amount);
}

// The open last band ends at a thousand million. Top32 closes the scales of two bands, Top40 those
// of three.
const TaxBand Top32{32, sys::Currency::fromInt(1000000000)};
const TaxBand Top40{40, sys::Currency::fromInt(1000000000)};

// 2019 is the first whole year of the small payer's 1.67 % (from April
// 2018); a set of 2018 cannot hold the change and keeps 1.80 %.
TEST(NewYearValues, AccidentRateOfTheDefaultSets)
{
    // The rate is compared for both set names, since the year alone must decide it.
    const struct {
        int year;
        double rate;
    } cases[] = {{2017, 1.8}, {2018, 1.8}, {2019, 1.67}};
    for (const auto& c : cases)
        for (const QString& name : {ZusSetFirst, ZusSetEmployee})
            EXPECT_EQ(DefaultZusSet(c.year, name).StopaWypadkowaPracodawcy, c.rate)
                << c.year << " " << name.toStdString();
}

TEST(NewYearValues, ProposalsByYear)
{
    // An empty optional is itself an expectation: no minimum-wage entry to add, no rate for
    // carried-over sets, no third band, or no second added amount. This differs from zero, which
    // plus1 expects in the years 1999 to 2007. From 2009 the amounts hang together: 85528 * 18 % =
    // 15395.04 is the second added amount, and 556.02 / 12 = 46.335 lies between the monthly
    // reliefs 46.34 and 46.33.
    const struct {
        int year;
        FieldProposal kasa, ekwiwalent, najnizsze, minStawka, kwota30Ub;
        double zaliczka;
        bool pit8a;
        std::optional<double> minimumWage;
        double fep;
        std::optional<double> carriedDisability;
        TaxBand band1, band2;
        std::optional<TaxBand> band3;
        double plus1;
        std::optional<double> plus2;
        double localCosts, localRelief, awayCosts;
    } cases[] = {
        // Before the table's first scale row the last row serves.
        {1998, S(7.75), K, K, K, S(64620), 20, false, 1850, 0, {}, {18, zl(85528)}, Top32, {},
            -556.02, -15395.04, 102.25, 44.17, 127.82},
        {1999, S(7.75), K, K, K, S(64620), 20, false, 1850, 0, {}, {19, zl(29624)}, {30, zl(59248)},
            Top40, 0, {}, 102.25, 44.17, 127.82},
        {2000, S(7.75), K, K, K, S(64620), 20, false, 1850, 0, {}, {19, zl(32736)}, {30, zl(65472)},
            Top40, 0, {}, 102.25, 44.17, 127.82},
        {2002, S(7.75), K, K, K, S(64620), 20, false, 1850, 0, {}, {19, zl(37024)}, {30, zl(74048)},
            Top40, 0, {}, 102.25, 44.17, 127.82},
        {2003, S(8.0), K, K, K, S(65850), 20, false, 1850, 0, {}, {19, zl(37024)}, {30, zl(74048)},
            Top40, 0, {}, 102.25, 44.17, 127.82},
        {2004, S(8.25), K, K, K, S(68700), 19, true, 1850, 0, {}, {19, zl(37024)}, {30, zl(74048)},
            Top40, 0, {}, 102.25, 44.17, 127.82},
        {2006, S(8.5), S(21.083), K, K, S(72690), 20, true, 1850, 0, {}, {19, zl(37024)},
            {30, zl(74048)}, Top40, 0, {}, 102.25, 44.17, 127.82},
        {2007, S(9.0), S(21.08), K, K, S(78480), 20, true, 1850, 0, {}, {19, zl(43405)},
            {30, zl(85528)}, Top40, 0, {}, 108.5, 44.71, 135.63},
        {2008, S(9.0), S(21.0), K, K, S(85290), 20, true, 1850, 0, {}, {19, zl(44490)},
            {30, zl(85528)}, Top40, -586.85, {}, 111.25, 48.9, 139.06},
        {2009, S(9.0), S(21.08), K, K, S(95790), 18, true, 1850, 0, {}, {18, zl(85528)}, Top32, {},
            -556.02, {}, 111.25, 46.34, 139.06},
        // The cap falls from 2009's 95790; the labour-fund rate starts.
        {2010, S(9.0), S(21.08), K, K, S(94380), 18, true, 1850, 1.5, {}, {18, zl(85528)}, Top32,
            {}, -556.02, {}, 111.25, 46.34, 139.06},
        {2011, S(9.0), S(21.0), K, K, S(100770), 18, true, 1850, 1.5, {}, {18, zl(85528)}, Top32,
            {}, -556.02, {}, 111.25, 46.34, 139.06},
        {2012, S(9.0), S(21.0), K, K, S(105780), 18, true, 1850, 1.5, 6.5, {18, zl(85528)}, Top32,
            {}, -556.02, {}, 111.25, 46.33, 139.06},
        {2014, S(9.0), S(20.83), S(1680), K, S(112380), 18, true, 1850, 1.5, 6.5, {18, zl(85528)},
            Top32, {}, -556.02, {}, 111.25, 46.33, 139.06},
        {2016, S(9.0), S(21.0), S(1850), K, S(121650), 18, true, 1850, 1.5, 6.5, {18, zl(85528)},
            Top32, {}, -556.02, {}, 111.25, 46.33, 139.06},
        {2017, S(9.0), S(20.83), S(2000), S(13.0), S(127890), 18, true, 2000, 1.5, 6.5,
            {18, zl(85528)}, Top32, {}, -556.02, -15395.04, 111.25, 46.33, 139.06},
        {2018, S(9.0), S(20.83), S(2100), S(13.7), S(133290), 18, true, 2100, 1.5, 6.5,
            {18, zl(85528)}, Top32, {}, -556.02, -15395.04, 111.25, 46.33, 139.06},
        {2019, S(9.0), S(20.92), S(2250), S(14.7), S(142950), 18, true, 2250, 1.5, 6.5,
            {18, zl(85528)}, Top32, {}, -556.02, -15395.04, 111.25, 46.33, 139.06},
        // From 2020 the health rate and the minimum wage stay, the cap is
        // emptied; no minimum-wage entry is proposed.
        {2021, K, S(20.92), K, S(14.7), C, 18, true, {}, 1.5, 6.5, {18, zl(85528)}, Top32, {},
            -556.02, -15395.04, 111.25, 46.33, 139.06},
        {2020, K, S(20.92), K, S(14.7), C, 18, true, {}, 1.5, 6.5, {18, zl(85528)}, Top32, {},
            -556.02, -15395.04, 111.25, 46.33, 139.06},
    };
    // SCOPED_TRACE adds the year to each failure, without which a mismatch could not be tied to
    // its row of the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        const YearConstants constants = ProposedConstants(c.year);
        EXPECT_EQ(constants.field(QStringLiteral("StopaKasaChorych")), c.kasa);
        EXPECT_EQ(constants.field(QStringLiteral("WsplEkwiwalentu")), c.ekwiwalent);
        EXPECT_EQ(constants.field(QStringLiteral("NajnizszeWynagrodzenie")), c.najnizsze);
        EXPECT_EQ(constants.field(QStringLiteral("ZlecenieMinStawkaGodz")), c.minStawka);
        EXPECT_EQ(constants.field(QStringLiteral("Kwota30Ub")), c.kwota30Ub);
        EXPECT_EQ(constants.field(QStringLiteral("ZaliczkaPodZleceniowy")), S(c.zaliczka));
        // These three constants are expected alike in every listed year, so they have no column in
        // the table.
        EXPECT_EQ(constants.field(QStringLiteral("CzasPracy")), S(8));
        EXPECT_EQ(constants.field(QStringLiteral("LimitKasyChorych")), S(7.75));
        EXPECT_EQ(constants.field(QStringLiteral("WspUbruttowienia")), S(123.0164));
        // Rates and names are paired by position. The four fields go together: up to 2003 all are
        // kept as they are, from 2004 all are set.
        const double flatRates[] = {10, 20, 19, 19};
        const char* flatNames[] = {"PodatZryczSwidczenia", "PodatZryczOsZagraniczne",
            "PodatZryczDywidendy", "PodatZryczInne"};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(
                constants.field(QString::fromLatin1(flatNames[i])), c.pit8a ? S(flatRates[i]) : K)
                << flatNames[i];

        // The minimum-wage entry and the constant NajnizszeWynagrodzenie are separate proposals
        // and may differ: 2014 expects 1850 here but 1680 in the constant, and 2010 expects 1850
        // here while the constant is kept.
        EXPECT_EQ(ProposedMinimumWage(c.year),
            c.minimumWage ? std::optional(zl(*c.minimumWage)) : std::nullopt);

        // Both names must give the same rates, with only the name passed through. StopaFEP is 0
        // before 2010 and 1.5 from then on.
        for (const QString& name : {ZusSetFirst, ZusSetEmployee}) {
            const ZusRateSet zus = DefaultZusSet(c.year, name);
            EXPECT_EQ(zus.Nazwa, name);
            EXPECT_EQ(zus.StopaFEP, c.fep);
            EXPECT_EQ(zus.StopaRentowaPracodawcy, 6.5);
        }
        // A default set has the employer's 6.5 in every listed year, but for carried-over sets the
        // rate is proposed only from 2012; before that the result is empty.
        EXPECT_EQ(CarriedOverEmployerDisabilityRate(c.year), c.carriedDisability);

        const TaxScale scale = ProposedTaxScale(c.year);
        EXPECT_EQ(scale.bands[0], c.band1);
        EXPECT_EQ(scale.bands[1], c.band2);
        EXPECT_EQ(scale.bands[2], c.band3);
        // The bands after the last one in use must be empty rather than zero, because an empty
        // band is what makes the write clear the fields of an older scale.
        EXPECT_FALSE(scale.bands[3]);
        EXPECT_FALSE(scale.bands[4]);
        EXPECT_EQ(scale.PlusKwota_1, zl(c.plus1));
        EXPECT_EQ(scale.PlusKwota_2, c.plus2 ? std::optional(zl(*c.plus2)) : std::nullopt);

        // Position matters here as well as the name: the local set comes first and the away set
        // second, each with the same relief.
        const auto local = LocalCostSets(c.year);
        EXPECT_EQ(local[0].Nazwa, QStringLiteral("MIEJSCOWY"));
        EXPECT_EQ(local[0].KosztyUzyskania, zl(c.localCosts));
        EXPECT_EQ(local[0].UlgaZaliczki, zl(c.localRelief));
        EXPECT_EQ(local[1].Nazwa, QStringLiteral("ZAMIEJSCOWY"));
        EXPECT_EQ(local[1].KosztyUzyskania, zl(c.awayCosts));
        EXPECT_EQ(local[1].UlgaZaliczki, zl(c.localRelief));
        EXPECT_TRUE(local[0].Podatek && local[1].Podatek);

        // The general sets carry the year's relief (46.34 to 2011, 46.33 after).
        const auto general = GeneralCostSets(c.year);
        EXPECT_EQ(general[0].Nazwa, QStringLiteral("NORMALNE"));
        // Unlike the local sets, the general ones cost the same in every listed year: 1998 expects
        // 111.25 here beside 102.25 in the local set. Only their relief follows the year.
        EXPECT_EQ(general[0].KosztyUzyskania, zl(111.25));
        EXPECT_EQ(general[1].Nazwa, QStringLiteral("PODWYZSZONE"));
        EXPECT_EQ(general[1].KosztyUzyskania, zl(139.06));
        for (const CostSet& set : general) {
            EXPECT_EQ(set.UlgaZaliczki, zl(c.localRelief)) << qPrintable(set.Nazwa);
            EXPECT_TRUE(set.Podatek);
        }

        // The sets for an employee without the relief cost as the local ones.
        const auto noRelief = NoReliefCostSets(c.year);
        EXPECT_EQ(noRelief[0].KosztyUzyskania, zl(c.localCosts));
        EXPECT_EQ(noRelief[1].KosztyUzyskania, zl(c.awayCosts));
        for (const CostSet& set : noRelief) {
            // The relief is a zero amount and not a missing one; the database test below finds
            // these sets by UlgaZaliczki = 0, which a null would not match.
            EXPECT_EQ(set.UlgaZaliczki, sys::Currency()) << qPrintable(set.Nazwa);
            EXPECT_TRUE(set.Podatek);
        }
    }
}

// The dictionary of a real installation through the session "YD".
class NewYearWriteTest : public test::FirmTest {
protected:
    NewYearWriteTest()
    {
        // The attachment has to come first, since the deletes below, like the reads in the tests,
        // address their tables through this dictionary.
        session.attach(dictionary, db::FolderKind::Dictionary);
        // Start from empty dictionary tables, whatever the installation seeds.
        for (const char* table : {"d0013Y&D", "d0019Y&D", "d0012Y&D", "d0014Y&D", "d0006Y&D"})
            session.execSql(
                QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)), {}, dictionary);
    }

    // Gives the base class the very session the tests use, by reference, so that both work on the
    // same attached dictionary.
    db::Session& rowSession() override { return session; }

    // The condition goes into the SQL as plain text, and the default 1 = 1 keeps the WHERE clause
    // valid when all rows count. Both arguments are put in by one call of arg, so a percent sign
    // in the condition, as in LIKE '% BEZ ULGI', is not searched for place markers.
    int count(const QString& table, const QString& where = QStringLiteral("1 = 1"))
    {
        return session
            .scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(table, where), {},
                dictionary)
            .toInt();
    }
    // The condition ends the statement, so a caller may append more clauses to it; names adds
    // ORDER BY, LIMIT and OFFSET in this way.
    QVariant value(const QString& table, const QString& field, const QString& where)
    {
        return session.scalar(
            QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3").arg(field, table, where), {},
            dictionary);
    }
    // Reads the names one row at a time: three rows of the year give the offsets 0, 1 and 2, and
    // no rows give an empty list. Sorting by Id makes each offset hit a different row and fixes
    // the order, so the expected lists in the tests depend on order too.
    QStringList names(const QString& table, int year)
    {
        QStringList result;
        const int n = count(table, QStringLiteral("Rok = %1").arg(year));
        for (int i = 0; i < n; ++i)
            result << value(table, QStringLiteral("Nazwa"),
                QStringLiteral("Rok = %1 ORDER BY Id LIMIT 1 OFFSET %2").arg(year).arg(i))
                          .toString();
        return result;
    }
    // The pattern ends up in ID_KALEN of a newly added constants row. The default 7 differs from
    // the 3 seeded further down, which lets a test tell a new row from a kept one.
    void write(int year, std::optional<int> pattern = 7)
    {
        WriteNewYearValues(session, dictionary, year, pattern);
    }

    // Being a member, the session is built after the base class, whose dictionary the constructor
    // attaches, and is destroyed before it.
    db::Session session{QStringLiteral("YD")};
};

// 2021 suits this test because its constants mix values to set, fields to keep and a field to
// clear, and because it has no minimum wage to propose.
TEST_F(NewYearWriteTest, AnEmptyDictionaryGetsEveryProposalOfTheYear)
{
    write(2021);

    // Stops the test if the row is missing or doubled, as the reads below pick it by its year
    // alone.
    ASSERT_EQ(count(QStringLiteral("d0013Y&D")), 1);
    const QString y = QStringLiteral("Rok = 2021");
    EXPECT_EQ(value(QStringLiteral("d0013Y&D"), QStringLiteral("ID_KALEN"), y).toInt(), 7);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0013Y&D"), QStringLiteral("WsplEkwiwalentu"), y).toDouble(), 20.92);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0013Y&D"), QStringLiteral("ZlecenieMinStawkaGodz"), y).toDouble(),
        14.7);
    // Kwota30Ub is null because it is to be cleared, the other two because they are to be kept and
    // a new row has nothing in them.
    for (const char* empty : {"Kwota30Ub", "StopaKasaChorych", "NajnizszeWynagrodzenie"})
        EXPECT_TRUE(value(QStringLiteral("d0013Y&D"), QLatin1String(empty), y).isNull()) << empty;
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0013Y&D"), QStringLiteral("PodatZryczInne"), y).toDouble(), 19);

    // A year the program does not carry gets no minimum wage: the user types it.
    EXPECT_EQ(count(QStringLiteral("d0019Y&D")), 0);

    // The first set of an empty table is the year's set: no "PRACOWNIK".
    EXPECT_EQ(names(QStringLiteral("d0012Y&D"), 2021), QStringList{QStringLiteral("PODSTAWOWA")});
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0012Y&D"), QStringLiteral("StopaFEP"), y).toDouble(), 1.5);
    EXPECT_TRUE(value(QStringLiteral("d0012Y&D"), QStringLiteral("StopaUS"), y).isNull());

    ASSERT_EQ(count(QStringLiteral("d0014Y&D")), 1);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0014Y&D"), QStringLiteral("PlusKwota_2"), y).toDouble(), -15395.04);
    // Stopa_2 is the open end of the second and last band, which is why Proc_3 is null below.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0014Y&D"), QStringLiteral("Stopa_2"), y).toDouble(), 1e9);
    EXPECT_TRUE(value(QStringLiteral("d0014Y&D"), QStringLiteral("Proc_3"), y).isNull());

    // The general sets belong to the year, which then gets no local sets;
    // beside them the sets of an employee who filed for no relief.
    EXPECT_EQ(names(QStringLiteral("d0006Y&D"), 2021),
        (QStringList{QStringLiteral("NORMALNE"), QStringLiteral("PODWYZSZONE"),
            QStringLiteral("NORMALNE BEZ ULGI"), QStringLiteral("PODWYZSZONE BEZ ULGI")}));
    // With the count of four on the next line this shows that each set of costs carries a year and
    // is marked as taxed.
    EXPECT_EQ(count(QStringLiteral("d0006Y&D"), QStringLiteral("Rok IS NULL")), 0);
    EXPECT_EQ(count(QStringLiteral("d0006Y&D"), QStringLiteral("Podatek = 1")), 4);
    // In 2021 the local and general costs are equal, so the sets without relief have the same
    // 111.25 and 139.06 as the general ones.
    EXPECT_EQ(count(QStringLiteral("d0006Y&D"),
                  QStringLiteral("UlgaZaliczki = 0 AND Nazwa LIKE '% BEZ ULGI' AND "
                                 "KosztyUzyskania IN (111.25, 139.06)")),
        2);
}

// What is added depends on what the table holds. A contribution set of the year blocks the
// default, while sets of other years alone bring in PRACOWNIK. Cost sets of other years alone
// bring in the local pair instead of the general one. The two sets without relief are looked up
// one by one by name: if the year already has NORMALNE BEZ ULGI, only PODWYZSZONE BEZ ULGI is
// added.
TEST_F(NewYearWriteTest, DefaultSetsOnlyWhereTheYearLacksThem)
{
    const struct {
        const char* name;
        bool zusOfOtherYear, zusOfYear, costOfOtherYear, costOfYear;
        // The name of the year's carried-over cost set.
        const char* copy;
        QStringList zus, costs;
    } cases[] = {
        {"carried-over sets", true, true, true, true, "KOPIA", {QStringLiteral("KOPIA")},
            {QStringLiteral("KOPIA"), QStringLiteral("NORMALNE BEZ ULGI"),
                QStringLiteral("PODWYZSZONE BEZ ULGI")}},
        {"a carried-over set without the relief", true, true, true, true, "NORMALNE BEZ ULGI",
            {QStringLiteral("KOPIA")},
            {QStringLiteral("NORMALNE BEZ ULGI"), QStringLiteral("PODWYZSZONE BEZ ULGI")}},
        {"other years only", true, false, true, false, "", {QStringLiteral("PRACOWNIK")},
            {QStringLiteral("MIEJSCOWY"), QStringLiteral("ZAMIEJSCOWY"),
                QStringLiteral("NORMALNE BEZ ULGI"), QStringLiteral("PODWYZSZONE BEZ ULGI")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture empties the tables once per test and not per case, so the two compared here
        // are cleared again. The other three keep the 2010 rows of the first case, which these
        // comparisons do not touch.
        for (const char* table : {"d0012Y&D", "d0006Y&D"})
            session.execSql(
                QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)), {}, dictionary);
        if (c.zusOfOtherYear)
            addDictionaryRow(QStringLiteral("d0012Y&D"),
                {{QStringLiteral("Rok"), 2009},
                    {QStringLiteral("Nazwa"), QStringLiteral("STARA")}});
        if (c.zusOfYear)
            addDictionaryRow(QStringLiteral("d0012Y&D"),
                {{QStringLiteral("Rok"), 2010},
                    {QStringLiteral("Nazwa"), QStringLiteral("KOPIA")}});
        if (c.costOfOtherYear)
            addDictionaryRow(QStringLiteral("d0006Y&D"),
                {{QStringLiteral("Rok"), 2009},
                    {QStringLiteral("Nazwa"), QStringLiteral("STARY")}});
        // Seeded before the write, the carried-over set has the lower Id and so leads the expected
        // list.
        if (c.costOfYear)
            addDictionaryRow(QStringLiteral("d0006Y&D"),
                {{QStringLiteral("Rok"), 2010}, {QStringLiteral("Nazwa"), QLatin1String(c.copy)}});

        write(2010);

        EXPECT_EQ(names(QStringLiteral("d0012Y&D"), 2010), c.zus);
        EXPECT_EQ(names(QStringLiteral("d0006Y&D"), 2010), c.costs);
    }
    // The last case's defaults carry the year's rates.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("d0012Y&D"), QStringLiteral("StopaFEP"),
                         QStringLiteral("Nazwa = 'PRACOWNIK'"))
                         .toDouble(),
        1.5);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("d0006Y&D"), QStringLiteral("UlgaZaliczki"),
                         QStringLiteral("Nazwa = 'MIEJSCOWY'"))
                         .toDouble(),
        46.34);
}

// The two tables follow opposite rules for a year that is already stored: the constants row is
// left alone as a whole, while the tax scale is brought to the proposal.
TEST_F(NewYearWriteTest, AStoredConstantsRowKeepsItsValuesButTheTaxScaleIsOverwritten)
{
    // Each seeded value differs from what 2010 would get, 3 against pattern 7, 90000 against 94380
    // and 8.5 against 9.0, so an overwrite could not go unnoticed.
    addDictionaryRow(QStringLiteral("d0013Y&D"),
        {{QStringLiteral("Rok"), 2010}, {QStringLiteral("ID_KALEN"), 3},
            {QStringLiteral("Kwota30Ub"), 90000}, {QStringLiteral("StopaKasaChorych"), 8.5}});
    // The seed holds four bands' worth of fields although the scale of 2010 has two, to show that
    // leftovers of an older scale are removed. PlusKwota_2 and Stopawolna are there to survive.
    addDictionaryRow(QStringLiteral("d0014Y&D"),
        {{QStringLiteral("Rok"), 2010}, {QStringLiteral("Proc_1"), 21},
            {QStringLiteral("Stopa_1"), 1000}, {QStringLiteral("Proc_3"), 50},
            {QStringLiteral("Stopa_3"), 5000}, {QStringLiteral("Proc_4"), 60},
            {QStringLiteral("PlusKwota_2"), -10}, {QStringLiteral("Stopawolna"), 3091}});

    write(2010);

    const QString y = QStringLiteral("Rok = 2010");
    ASSERT_EQ(count(QStringLiteral("d0013Y&D")), 1);
    EXPECT_EQ(value(QStringLiteral("d0013Y&D"), QStringLiteral("ID_KALEN"), y).toInt(), 3);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0013Y&D"), QStringLiteral("Kwota30Ub"), y).toDouble(), 90000);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0013Y&D"), QStringLiteral("StopaKasaChorych"), y).toDouble(), 8.5);
    // The seed left CzasPracy out, and the proposed 8 is not filled in: a stored row is not even
    // completed.
    EXPECT_TRUE(value(QStringLiteral("d0013Y&D"), QStringLiteral("CzasPracy"), y).isNull());

    ASSERT_EQ(count(QStringLiteral("d0014Y&D")), 1);
    EXPECT_DOUBLE_EQ(value(QStringLiteral("d0014Y&D"), QStringLiteral("Proc_1"), y).toDouble(), 18);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0014Y&D"), QStringLiteral("Stopa_1"), y).toDouble(), 85528);
    // If these stayed, the year would have 18 % and 32 % followed by stale bands of 50 % and 60 %.
    for (const char* emptied : {"Proc_3", "Stopa_3", "Proc_4"})
        EXPECT_TRUE(value(QStringLiteral("d0014Y&D"), QLatin1String(emptied), y).isNull())
            << emptied;
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0014Y&D"), QStringLiteral("PlusKwota_1"), y).toDouble(), -556.02);
    // 2009 to 2016 leave the second added amount and every field the scale
    // does not name.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0014Y&D"), QStringLiteral("PlusKwota_2"), y).toDouble(), -10);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0014Y&D"), QStringLiteral("Stopawolna"), y).toDouble(), 3091);
}

TEST_F(NewYearWriteTest, TheMinimumWageEntryIsAddedOnlyWhenNoneIsDatedInTheYear)
{
    // The dates lie on and around the limits of 2019: the day before it starts, its first day, a
    // day in the middle and the first day of the next year.
    const struct {
        QDate existing;
        bool appended;
    } cases[] = {
        {QDate(2018, 12, 31), true},
        {QDate(2019, 1, 1), false}, // entered by another firm's preparation
        {QDate(2019, 7, 1), false},
        {QDate(2020, 1, 1), true}, // a later year's entry does not count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.existing.toString(Qt::ISODate).toStdString());
        session.execSql(QStringLiteral("DELETE FROM \"d0019Y&D\""), {}, dictionary);
        addDictionaryRow(QStringLiteral("d0019Y&D"),
            {{QStringLiteral("Rok"), c.existing.year()}, {QStringLiteral("Data"), c.existing},
                {QStringLiteral("Kwota"), 1000}});
        // The constants row of 2019 is written in the first case and remains, yet the last case
        // still adds an entry. The decision thus rests on the entries themselves and not on
        // whether the year is new.
        write(2019);
        EXPECT_EQ(count(QStringLiteral("d0019Y&D")), c.appended ? 2 : 1);
        // The amount has to be part of the condition: an entry dated 1 January 2019 exists in the
        // second case as well, but with the seeded 1000 and not 2250.
        EXPECT_EQ(count(QStringLiteral("d0019Y&D"),
                      QStringLiteral("Rok = 2019 AND Data = '2019-01-01' AND Kwota = 2250")),
            c.appended ? 1 : 0);
    }
}

// The wizard's minimum wage is the year's first entry: it is set there, or
// added on 1 January, and the year's constant follows it.
TEST_F(NewYearWriteTest, TheYearsMinimumWageIsReadAndStoredInItsFirstEntry)
{
    // The write adds the constants row that the stored wage is copied to, but no wage entry, as
    // 2020 has none to propose. The table d0019Y&D is therefore still empty, and the first store
    // has to add its row.
    write(2020);
    EXPECT_FALSE(StoredMinimumWage(session, dictionary, 2020));
    StoreMinimumWage(session, dictionary, 2020, zl(2600));
    EXPECT_EQ(StoredMinimumWage(session, dictionary, 2020), zl(2600));
    EXPECT_EQ(count(QStringLiteral("d0019Y&D"),
                  QStringLiteral("Rok = 2020 AND Data = '2020-01-01' AND Kwota = 2600")),
        1);
    // The constant was null until now, since the proposal for 2020 keeps it; the 2600 can only
    // come from StoreMinimumWage.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("d0013Y&D"), QStringLiteral("NajnizszeWynagrodzenie"),
                         QStringLiteral("Rok = 2020"))
                         .toDouble(),
        2600);

    // With a second entry in July, first and latest differ. Storing 2650 must change the January
    // row, leave 2700 in place and add nothing, so the count stays at 2 and reading gives 2650.
    addDictionaryRow(QStringLiteral("d0019Y&D"),
        {{QStringLiteral("Rok"), 2020}, {QStringLiteral("Data"), QDate(2020, 7, 1)},
            {QStringLiteral("Kwota"), 2700}});
    StoreMinimumWage(session, dictionary, 2020, zl(2650));
    EXPECT_EQ(count(QStringLiteral("d0019Y&D")), 2);
    EXPECT_EQ(StoredMinimumWage(session, dictionary, 2020), zl(2650));
    EXPECT_EQ(count(QStringLiteral("d0019Y&D"), QStringLiteral("Kwota = 2700")), 1);
    // An entry serves its own year only; that of 2020 is not carried on to 2021.
    EXPECT_FALSE(StoredMinimumWage(session, dictionary, 2021));
}

// The values of a year are written together or not at all, so a year is never left half prepared.
TEST_F(NewYearWriteTest, AFailureWritesNothing)
{
    // Taking away the table of the tax scale makes the write fail. The schema is refreshed
    // afterwards so that the session no longer goes by the dropped table.
    session.execSql(QStringLiteral("DROP TABLE \"d0014Y&D\""), {}, dictionary);
    session.refreshSchema();

    // 2004 has a minimum wage of 1850 to add, so an empty d0019Y&D below is a result of the
    // failure and not of a missing proposal.
    EXPECT_ANY_THROW(write(2004));

    for (const char* table : {"d0013Y&D", "d0019Y&D", "d0012Y&D"})
        EXPECT_EQ(count(QLatin1String(table)), 0) << table;
}

} // namespace
