/*
 * Writes one row through a TableDataset and reads it back with plain SQL, so the checks see the
 * stored values and not the dataset's own copy.
 */
#include "platform/db/tabledataset.h"
#include "tests/data/dm1_fixture.h"

namespace {

using PayrollRowTest = dm1test::CatalogueTest;

// Amounts computed in doubles reach the table as whole ten-thousandths, as
// the payroll row's money columns hold them; rates keep their digits.
TEST_F(PayrollRowTest, MoneyColumnsAreWrittenWithFourDecimals)
{
    db::TableDataset rows(QStringLiteral("tblEtaty"));
    rows.setSession(yd.get());
    rows.setFolder(firm);
    rows.setTableName(QStringLiteral("f0001Y&D.DB"));
    rows.open();
    rows.append();
    rows.fieldByName(QStringLiteral("Rok")).setAsInteger(2004);
    rows.fieldByName(QStringLiteral("PlacaZasadnicza")).setAsFloat(1234.56789);
    // Separates rounding once from rounding in steps: -0.123449 is nearest to -0.1234, but going
    // through five decimals (-0.12345) could end at -0.1235.
    rows.fieldByName(QStringLiteral("Podatek")).setAsFloat(-0.123449);
    rows.fieldByName(QStringLiteral("KosztyUzysku50%")).setAsFloat(2.0 / 3.0);
    rows.fieldByName(QStringLiteral("ZUSStopaEmeryt_Pracownik")).setAsFloat(9.761234);
    rows.post();

    // The query has no WHERE clause, so it relies on the row posted above being the only one in
    // the table.
    auto stored = [&](const char* column) {
        return yd
            ->scalar(QStringLiteral("SELECT \"%1\" FROM \"f0001Y&D\"").arg(QLatin1String(column)),
                {}, firm)
            .toDouble();
    };
    EXPECT_EQ(stored("PlacaZasadnicza"), 1234.5679);
    EXPECT_EQ(stored("Podatek"), -0.1234);
    EXPECT_EQ(stored("KosztyUzysku50%"), 0.6667);
    EXPECT_EQ(stored("ZUSStopaEmeryt_Pracownik"), 9.761234) << "a rate is no amount";
}

} // namespace
