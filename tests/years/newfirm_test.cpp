#include "common/globvar.h"
#include "payroll/lists/skladniki.h"
#include "platform/db/tabledataset.h"
#include "standins/admin/builtinreasons.h"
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
    EXPECT_EQ(
        yd->scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0013Y&D\""), {}, firm).toInt(), 20);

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
    EXPECT_EQ(
        items.fieldByName(QStringLiteral("PrintName")).asString(), QStringLiteral("Dodatek 4|"));
}

} // namespace

namespace {

TEST_F(NewFirmTest, TheBuiltInReasonsAreReadOnlyAndBasedOnThemselves)
{
    standin::seedBuiltInReasons(dictionary);
    standin::seedBuiltInReasons(dictionary); // a second run adds nothing
    const auto scalar
        = [this](const QString& sql) { return yd->scalar(sql, {}, dictionary).toInt(); };
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"d0009Y&D\"")), 30);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"d0009Y&D\" WHERE ReadOnly = 1 AND "
                                    "Type = Typ_Nieobecnosci AND Visible = 1")),
        30);
    EXPECT_LT(scalar(QStringLiteral("SELECT MAX(Typ_Nieobecnosci) FROM \"d0009Y&D\"")), 1000);
    // Every code with a rule of its own in the absence records is there.
    for (const int code : {1, 2, 3, 12, 13, 14, 16, 21, 22}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"d0009Y&D\" WHERE Typ_Nieobecnosci "
                                        "= %1")
                             .arg(code)),
            1);
    }
}

} // namespace
