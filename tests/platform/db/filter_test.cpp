/*
 * Checks that a table dataset shows the right rows under a filter text, a record callback or both.
 * The same filters run once in the engine and once row by row, and must agree with one expected
 * list. Further tests switch filters on an open dataset, where a changed callback counts only
 * after refresh(), and look at when a faulty filter is reported. Expected names come in the order
 * of idxNazwisko.
 */
#include "tests/platform/db/dbfixture.h"

using namespace dbtest;

namespace {

using FilterTest = FirmTest;

// Every filter gives the same rows evaluated by the engine (pushed down) and
// row by row in the expression language.
TEST_F(FilterTest, PushedDownFiltersGiveTheRowsOfRowByRowEvaluation)
{
    // Comparing with null is plain false here, not unknown as in SQL: NOT (DataUrodzenia >
    // '1980-01-01') keeps Żak, who has no date, while DataUrodzenia < 1970-05-01 leaves Żak out.
    // Nazwisko >= 'M' follows the alphabet, not character codes, so neither kowalski nor Łukasz
    // passes. The arithmetic is worked from the fixture: 4100 and 5000 doubled exceed 8000, and
    // 2800.25 / 4 is 700.0625.
    const struct {
        QString filter;
        db::FilterOptions options;
        QStringList expected;
    } cases[] = {
        {"Dzial = 2", {}, {"Kowalska", "Lucyna", "Nowak"}},
        {"(Dzial = 2) and (Archiwum = False)", {}, {"Kowalska", "Nowak"}},
        {"Dzial <> 2 OR Archiwum = True", {}, {"kowalski", "Lucyna", "Łukasz", "Żak"}},
        {"not (Dzial = 2)", {}, {"kowalski", "Łukasz", "Żak"}},
        {"NOT (DataUrodzenia > '1980-01-01')", {}, {"Kowalska", "kowalski", "Nowak", "Żak"}},
        {"DataUrodzenia = null", {}, {"Żak"}},
        {"(DataUrodzenia <> null) and (DataUrodzenia >= '31-12-1990')", {}, {"Lucyna"}},
        {"DataUrodzenia < 1970-05-01", {}, {"kowalski"}},
        {"Nazwisko = 'Kow*'", {}, {"Kowalska"}},
        {"Nazwisko = 'kow*'", db::FilterOption::CaseInsensitive, {"Kowalska", "kowalski"}},
        {"Nazwisko = 'Kow*'", db::FilterOption::NoPartialCompare, {}},
        {"Nazwisko <> 'Kow*'", {}, {"kowalski", "Lucyna", "Łukasz", "Nowak", "Żak"}},
        {"Nazwisko = 'ŁUKASZ'", db::FilterOption::CaseInsensitive, {"Łukasz"}},
        {"Nazwisko = 'ŁUKASZ'", {}, {}},
        {"Ryczalt * 2 > 8000 or Ryczalt / 4 = 700.0625", {}, {"kowalski", "Lucyna", "Łukasz"}},
        {"Ryczalt + Dzial = 3002.5", {}, {"Nowak"}},
        {"Premia = null and Ryczalt = 0", {}, {"Żak"}},
        {"Nazwisko >= 'M'", {}, {"Nowak", "Żak"}},
        {"UPPER(ImiePierwsze) = 'EWA' or Dzial = 3", {}, {"kowalski", "Łukasz"}},
        {"(Dzial = 2) and (UPPER(ImiePierwsze) = 'ANNA')", {}, {"Lucyna"}},
    };
    for (const auto& c : cases) {
        for (bool pushDown : {true, false}) {
            // A new dataset for each run, so that no rows or settings of the other way of
            // evaluating carry over.
            auto t = table("f0003Y&D", "idxNazwisko");
            t->setFilterPushDown(pushDown);
            t->setFilter(c.filter);
            t->setFilterOptions(c.options);
            t->setFiltered(true);
            t->open();
            EXPECT_EQ(column(*t, "Nazwisko"), c.expected)
                << c.filter.toStdString() << (pushDown ? " (engine)" : " (rows)");
            // The count must agree with the walk, since a caller may ask for it without visiting
            // the rows.
            EXPECT_EQ(t->recordCount(), c.expected.size()) << c.filter.toStdString();
        }
    }
}

// A dataset that declares only its calculated fields learns its table's
// columns on open; a filter naming them is set before that.
TEST_F(FilterTest, AFilterOnTableColumnsOpensBesideCalculatedFields)
{
    for (bool pushDown : {true, false}) {
        auto t = table("f0003Y&D", "idxNazwisko");
        t->addField(db::FieldDef::calculated("Opis", db::FieldType::String, 40));
        t->onCalcFields = [](db::Dataset& d) {
            d.fieldByName("Opis").setAsString(d.fieldByName("Nazwisko").asString() + " *");
        };
        t->setFilterPushDown(pushDown);
        t->setFilter("Dzial = 2");
        t->setFiltered(true);
        t->open();
        EXPECT_EQ(column(*t, "Nazwisko"), (QStringList{"Kowalska", "Lucyna", "Nowak"}));
        // column() has left the cursor past the last row, so it must go back before a field is
        // read.
        t->first();
        EXPECT_EQ(t->fieldByName("Opis").asString(), QStringLiteral("Kowalska *"));
    }
}

TEST_F(FilterTest, FilterSwitchesAndRecordCallbacksSwappedAtRunTime)
{
    auto t = table("f0003Y&D", "idxNazwisko");
    // Captured by reference: the callback sees a new number at once, but the rows shown change
    // only when the dataset evaluates it again.
    int department = 1;
    t->onFilterRecord
        = [&](db::Dataset& d) { return d.fieldByName("Dzial").asInteger() == department; };
    t->open();
    EXPECT_EQ(t->recordCount(), 6); // not filtered yet
    t->setFiltered(true);
    EXPECT_EQ(column(*t, "Nazwisko"), QStringList({"Łukasz", "Żak"}));
    department = 2;
    EXPECT_EQ(t->recordCount(), 2); // read at refresh, not before
    t->refresh();
    EXPECT_EQ(column(*t, "Nazwisko"), QStringList({"Kowalska", "Lucyna", "Nowak"}));

    // On an open, filtered dataset a new text applies without refresh(). Of department 2, Lucyna
    // is archived and drops out.
    t->setFilter("Archiwum = False"); // text and callback both apply
    EXPECT_EQ(column(*t, "Nazwisko"), QStringList({"Kowalska", "Nowak"}));
    t->onFilterRecord
        = [](db::Dataset& d) { return d.fieldByName("Nazwisko").asString() != "Nowak"; };
    // Assigning a callback does not by itself filter again. The filter text is still set, so
    // archived Lucyna and Żak stay hidden although the new callback would let them through.
    t->refresh();
    EXPECT_EQ(column(*t, "Nazwisko"), QStringList({"Kowalska", "kowalski", "Łukasz"}));

    // Navigation keeps to the rows shown.
    t->last();
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Łukasz");
    t->prior();
    t->prior();
    EXPECT_EQ(t->fieldByName("Nazwisko").asString(), "Kowalska");
    // Nowak is in the table but hidden by the callback, and locate() searches only the rows shown.
    EXPECT_FALSE(t->locate("Nazwisko", QString("Nowak")));

    t->setFiltered(false);
    EXPECT_EQ(t->recordCount(), 6);
    // With filtering off a malformed text is accepted; it is refused when filtering is switched
    // on.
    t->setFilter("Dzial = (");
    EXPECT_THROW(t->setFiltered(true), sys::FormatError);
}

TEST_F(FilterTest, ErrorsOfFilterTextNameTheField)
{
    auto t = table("f0003Y&D");
    // On a closed dataset the columns are not yet known, so an unknown name passes both setters
    // and is reported by open().
    t->setFilter("Brak = 1");
    t->setFiltered(true);
    try {
        t->open();
        // Reached only if open() did not throw; without it the test would pass having checked
        // nothing.
        FAIL();
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("Brak"));
    }
}

} // namespace
