#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <tuple>

#include "platform/db/memorydataset.h"

namespace {

// Rows of (Rok, Miesiac, Kwota) in a memory dataset, whose locate compares
// row by row.
void fill(db::MemoryDataset& rows)
{
    rows.addField(db::FieldDef::data("Rok", db::FieldType::Integer));
    rows.addField(db::FieldDef::data("Miesiac", db::FieldType::Integer));
    rows.addField(db::FieldDef::data("Kwota", db::FieldType::Float));
    rows.open();
    for (const auto& [year, month, amount] :
        {std::tuple{2004, 1, 1.5}, {2004, 2, 2.5}, {2005, 1, 3.5}, {-1, 0, 4.5}, {2005, 2, 5.5}}) {
        rows.append();
        rows.fieldByName("Rok").setAsInteger(year);
        rows.fieldByName("Miesiac").setAsInteger(month);
        rows.fieldByName("Kwota").setAsFloat(amount);
        rows.post();
    }
}

// Integer keys find the row whose every key is equal, whatever form the key
// value comes in (it is converted to the field's type first).
TEST(DatasetLocate, IntegerKeysMatchByValue)
{
    db::MemoryDataset rows;
    fill(rows);
    const struct {
        QVariantList keys;
        double amount; // 0: none
    } cases[] = {
        {{2004, 2}, 2.5},
        {{2005, 1}, 3.5},
        {{2005, 2}, 5.5},
        {{-1, 0}, 4.5},
        {{qint64(2005), QString("2")}, 5.5},
        {{2004, 3}, 0},
        {{2003, 1}, 0},
        {{QVariant(), 1}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QVariant(c.keys).toStringList().join(';').toStdString());
        EXPECT_EQ(rows.lookup("Rok;Miesiac", c.keys, "Kwota").toDouble(), c.amount);
        EXPECT_EQ(rows.locate("Rok;Miesiac", c.keys), c.amount != 0);
        if (c.amount != 0) {
            EXPECT_EQ(rows.fieldByName("Kwota").asFloat(), c.amount);
        }
    }
}

} // namespace
