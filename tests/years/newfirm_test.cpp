/*
 * Seeds the starting rows of a new firm and checks them with SQL and through LoadSkladnikiStale,
 * which fills the global DodatkiPotracenia from the item table.
 */
#include "common/globvar.h"
#include "payroll/lists/skladniki.h"
#include "platform/db/tabledataset.h"
#include "standins/admin/newfirm.h"
#include "tests/years/years_fixture.h"

#include <gtest/gtest.h>

namespace {

class NewFirmTest : public dm1test::CatalogueTest { };

TEST_F(NewFirmTest, ANewFirmStartsWithItsDepartmentAndTheTwentyItems)
{
    standin::seedNewFirmRows(inst.admin(), firmId);
    standin::seedNewFirmRows(inst.admin(), firmId); // a second run adds nothing
    EXPECT_EQ(
        yd->scalar(QStringLiteral("SELECT NazwaGrupy FROM \"f0004Y&D\" WHERE Id = 1"), {}, firm)
            .toString(),
        QStringLiteral("WSZYSCY"));
    // Forty rows here would mean that the second run had inserted the items again.
    EXPECT_EQ(
        yd->scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0013Y&D\""), {}, firm).toInt(), 20);

    // The loader gets a dataset opened after the seeding, with session, folder and table name set
    // before open.
    db::TableDataset items(QStringLiteral("items"));
    items.setSession(yd.get());
    items.setFolder(firm);
    items.setTableName(QStringLiteral("f0013Y&D"));
    items.open();
    LoadSkladnikiStale(items);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(DodatkiPotracenia[i][1].Nazwa, QStringLiteral("Dodatek %1").arg(i));
        EXPECT_EQ(DodatkiPotracenia[i][2].Nazwa, QStringLiteral("Potrącenie %1").arg(i));
        EXPECT_FALSE(DodatkiPotracenia[i][1].Staly);
        EXPECT_FALSE(DodatkiPotracenia[i][1].Stazowy);
    }
    ASSERT_TRUE(items.locate(QStringLiteral("TypDanych;NumerNaLiscie"), {QStringLiteral("D"), 4}));
    EXPECT_TRUE(items.fieldByName(QStringLiteral("ZUS")).asBoolean());
    // A default print name ends with the bar: "Dodatek 4" is its first part, and the second is
    // empty.
    EXPECT_EQ(
        items.fieldByName(QStringLiteral("PrintName")).asString(), QStringLiteral("Dodatek 4|"));
}

} // namespace
