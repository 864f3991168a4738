/*
 * Tests the repair that gives working time norms their values and turns the fractions stored in
 * payroll rows into norm IDs. Each test fills the tables first and then opens the catalogue, whose
 * datasets the repair works through. Results are mostly read back by SQL, so they reflect what is
 * stored and not what a dataset holds in memory. The remaining tests cover norms that can't be
 * repaired, a rollback after a failure, and datasets of different sessions.
 */
#include "data/normrepair.h"
#include "tests/data/dm1_fixture.h"

#include <QMap>
#include <optional>
#include <stdexcept>

namespace {

using dm1test::CatalogueTest;

struct Norm {
    const char* name;
    int licznik;
    int mianownik;
    // WARTOSC before the repair. Null and 0.0 both count as missing: 3/4 with 0.0 becomes 0.75.
    QVariant wartosc;
    // WARTOSC after the repair.
    QVariant after{};
};

struct Row {
    int rok;
    int miesiac;
    // The stored Wymiar: an old fraction, or (with byName) the ID of that norm.
    double wymiar;
    // When set, it takes precedence and wymiar is ignored.
    const char* byName = nullptr;
};

class NormRepairTest : public CatalogueTest {
protected:
    // Has to run before addRows, which looks up the IDs noted here by name. Two norms of one name
    // would leave just the later ID.
    void addNorms(const QList<Norm>& norms)
    {
        for (const Norm& norm : norms)
            ids[norm.name] = int(addDictionaryRow(QStringLiteral("d0018Y&D"),
                {{"NAZWAETATU", norm.name}, {"LICZNIK", norm.licznik},
                    {"MIANOWNIK", norm.mianownik}, {"WARTOSC", norm.wartosc}}));
    }
    // The keys come back in the order of the rows given, so index i of both lists means the same
    // row.
    QList<qint64> addRows(const QList<Row>& rows)
    {
        QList<qint64> keys;
        for (const Row& row : rows)
            keys << addPayrollRow({.rok = row.rok,
                .miesiac = row.miesiac,
                .more = {{"Wymiar", row.byName ? ids.value(row.byName) : row.wymiar}}});
        return keys;
    }
    QVariant wymiarOf(qint64 row)
    {
        return yd->scalar("SELECT Wymiar FROM \"f0001Y&D\" WHERE rowid = :k", {{"k", row}}, firm);
    }
    QVariant wartoscOf(int norm)
    {
        return yd->scalar(
            "SELECT WARTOSC FROM \"d0018Y&D\" WHERE ID = :k", {{"k", norm}}, dictionary);
    }
    int normCount()
    {
        return yd->scalar("SELECT COUNT(*) FROM \"d0018Y&D\"", {}, dictionary).toInt();
    }
    // The ID of the norm "Cały etat" the repair adds; 0 when none was.
    int addedFullTime()
    {
        return yd
            ->scalar("SELECT ID FROM \"d0018Y&D\" WHERE NAZWAETATU = 'Cały etat' AND "
                     "LICZNIK = 1 AND MIANOWNIK = 1 AND WARTOSC = 1.0",
                {}, dictionary)
            .toInt();
    }

    QMap<QString, int> ids;
};

TEST_F(NormRepairTest, NormsGetTheirValuesAndEveryPayrollRowANormsId)
{
    // In the first case 0.5 and 0.75 find their norms, while 0.3 has none and falls back to 1/1.
    // Rows already holding an ID keep it, even that of "zły", whose 0/0 yields no value. Rows of
    // other months and years are included because the repair must reach beyond the month on view.
    const struct {
        const char* name;
        QList<Norm> norms;
        QList<Row> rows;
        // Per row: the name of the norm whose ID it holds afterwards; nullptr
        // for the norm "Cały etat" the repair adds.
        QList<const char*> expected;
        // How many norms had a value written: two in the first case, as 1/1 already has 1.0 and
        // "zły" can't be worked out.
        int normsValued;
        bool fullTimeAdded;
        // The norm that rows without a norm of their value get; nullptr for
        // the added one.
        const char* fullTime;
    } cases[] = {
        {"fractions, values and IDs",
            {{"1/2", 1, 2, {}, 0.5}, {"3/4", 3, 4, 0.0, 0.75}, {"1/1", 1, 1, 1.0, 1.0},
                {"zły", 0, 0, {}, {}}},
            {{2004, 3, 0.5}, {2003, 4, 0.75}, {2004, 3, 0.3}, {2004, 5, 0, "1/2"},
                {2004, 3, 0, "zły"}},
            {"1/2", "3/4", "1/1", "1/2", "zły"}, 2, false, "1/1"},
        {"the last norm of value 1 is the full-time one",
            {{"etat", 1, 1, 1.0, 1.0}, {"2/2", 2, 2, {}, 1.0}, {"1/3", 1, 3, {}, 1.0 / 3}},
            {{2004, 3, 0.9}, {2002, 12, 1.5}, {2004, 3, 0, "1/3"}}, {"2/2", "2/2", "1/3"}, 2, false,
            "2/2"},
        {"without a norm of value 1 one is added",
            {{"1/2", 1, 2, 0.5, 0.5}, {"ujemny", -1, 2, {}, {}}}, {{2004, 3, 0.3}, {2001, 1, 0.5}},
            {nullptr, "1/2"}, 0, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        yd->execSql("DELETE FROM \"d0018Y&D\"", {}, dictionary);
        yd->execSql("DELETE FROM \"f0001Y&D\"", {}, firm);
        ids.clear();
        // Drops the catalogue of the previous case, so that createCatalogue below starts from the
        // refilled tables.
        catalogue.reset();
        addNorms(c.norms);
        const QList<qint64> rows = addRows(c.rows);
        TDM1& dm = createCatalogue();

        const WorkingTimeNormRepairResult result
            = repairWorkingTimeNorms(*dm.tblWymiarPracy, *dm.tblEtaty);

        EXPECT_EQ(result.fullTimeAdded, c.fullTimeAdded);
        EXPECT_EQ(result.fullTimeId, c.fullTime ? ids.value(c.fullTime) : addedFullTime());
        EXPECT_EQ(addedFullTime() != 0, c.fullTimeAdded);
        EXPECT_EQ(normCount(), c.norms.size() + (c.fullTimeAdded ? 1 : 0));
        EXPECT_EQ(result.normsValued, c.normsValued);
        int converted = 0;
        for (int i = 0; i < rows.size(); ++i) {
            const int expected = c.expected[i] ? ids.value(c.expected[i]) : addedFullTime();
            EXPECT_EQ(wymiarOf(rows[i]).toInt(), expected) << "row " << i;
            // Rows that already held an ID don't count as converted, so the first case gives 3 of
            // its 5 rows.
            converted += c.rows[i].byName ? 0 : 1;
        }
        EXPECT_EQ(result.rowsConverted, converted);
        for (const Norm& norm : c.norms)
            EXPECT_EQ(wartoscOf(ids.value(norm.name)), norm.after) << norm.name;
        EXPECT_TRUE(dm.tblEtaty->filtered()) << "the month filter is back on";
        EXPECT_EQ(dm.tblEtaty->recNo(), 1);
    }
}

TEST_F(NormRepairTest, NormsWithoutValueOrPositiveFractionAreLeftToAPerson)
{
    // "ma wartość" has no usable fraction but does have a value, and "1/2" lacks a value that its
    // fraction can supply, so neither is reported. "zero" is, since 0/4 is not positive.
    addNorms({{"pusty", 0, 0, QVariant()}, {"zero", 0, 4, 0.0}, {"ujemny", -1, 2, {}},
        {"1/2", 1, 2, QVariant()}, {"ma wartość", 0, 0, 0.25}, {"1/1", 1, 1, 1.0}});
    TDM1& dm = createCatalogue();
    EXPECT_EQ(unrepairableWorkingTimeNorms(*dm.tblWymiarPracy),
        (QList<int>{ids["pusty"], ids["zero"], ids["ujemny"]}));
    EXPECT_TRUE(wartoscOf(ids["1/2"]).isNull()) << "looking writes nothing";
}

TEST_F(NormRepairTest, AFailureHalfWayLeavesEveryRowAsItWas)
{
    // Forces the repair to add a full-time norm, so the rollback has an inserted row to undo as
    // well as updates.
    clearDictionaryTable(QStringLiteral("d0018Y&D")); // none of value 1
    addNorms({{"1/2", 1, 2, QVariant()}, {"1/4", 1, 4, QVariant()}});
    const QList<qint64> rows = addRows({{2004, 3, 0.5}, {2004, 3, 0.25}, {2004, 4, 0.3}});
    // The engine refuses the last row's update, after the norms, the added
    // full-time norm and the first two rows have been written.
    yd->execSql(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE OF Wymiar ON \"f0001Y&D\" "
                               "WHEN OLD.rowid = %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(rows.last()),
        {}, firm);
    TDM1& dm = createCatalogue();

    EXPECT_THROW(repairWorkingTimeNorms(*dm.tblWymiarPracy, *dm.tblEtaty), db::DatabaseError);

    // Just the two norms from addNorms remain.
    EXPECT_EQ(normCount(), 2) << "no full-time norm added";
    EXPECT_TRUE(wartoscOf(ids["1/2"]).isNull());
    EXPECT_TRUE(wartoscOf(ids["1/4"]).isNull());
    EXPECT_EQ(wymiarOf(rows[0]).toDouble(), 0.5);
    EXPECT_EQ(wymiarOf(rows[1]).toDouble(), 0.25);
    // The datasets show the stored rows, not what they posted before the rollback.
    EXPECT_EQ(dm.tblWymiarPracy->recordCount(), 2);
    // An assertion, because the next line reads whichever record the cursor is on.
    ASSERT_TRUE(dm.tblWymiarPracy->locate("ID", ids["1/2"]));
    EXPECT_TRUE(dm.tblWymiarPracy->fieldByName("WARTOSC").isNull());
    EXPECT_FALSE(dm.tblEtaty->isEditing());
    EXPECT_TRUE(dm.tblEtaty->filtered());
    // The third row belongs to April and stays hidden by the restored month filter.
    EXPECT_EQ(column(*dm.tblEtaty, "Wymiar"), (QStringList{"0.5", "0.25"}));
}

TEST_F(NormRepairTest, NormsAndRowsOfTwoSessionsAreRefused)
{
    addNorms({{"1/2", 1, 2, QVariant()}});
    TDM1& dm = createCatalogue();
    // A repair that went ahead would give 1/2 the value 0.5; the null below proves the refusal
    // came before anything was stored.
    EXPECT_THROW(repairWorkingTimeNorms(*dm.tblWymiarPracy, *dm.tblFirm2), std::invalid_argument);
    EXPECT_TRUE(wartoscOf(ids["1/2"]).isNull());
}

} // namespace
