/*
 * Tests the dataset that keeps its rows in memory, and the fields it is built from. Rows come
 * either from another dataset through loadFromDataset() or from append() and post() on fields
 * added by hand. The later tests use such a dataset only as a holder for single fields, to check
 * how a logical value is shown and how money and numbers are stored. Those work on an appended row
 * that is never posted, so they see the value as the setter left it.
 */
#include <climits>
#include <functional>
#include <limits>

#include "tests/platform/db/dbfixture.h"

using namespace dbtest;

namespace {

using MemoryTest = FirmTest;

TEST_F(MemoryTest, CopiesStructureAndRowsAndEditsIndependently)
{
    // The source shows only Kowalska, Lucyna and Nowak and stands on the last of them, so the test
    // can tell that loading takes the filtered rows and puts the cursor back.
    auto source = table("f0003Y&D", "idxNazwisko");
    source->setFilter("Dzial = 2");
    source->setFiltered(true);
    source->open();
    source->last();

    db::MemoryDataset copy(QStringLiteral("rxmKopia"));
    // A calculated field added before loading stays beside the copied columns and is worked out
    // from them.
    copy.addField(db::FieldDef::calculated("Opis", db::FieldType::String, 40));
    copy.onCalcFields = [](db::Dataset& d) {
        d.fieldByName("Opis").setAsString(
            d.fieldByName("Nazwisko").asString() + " " + d.fieldByName("ImiePierwsze").asString());
    };
    EXPECT_EQ(copy.loadFromDataset(*source), 3);
    EXPECT_EQ(source->fieldByName("Nazwisko").asString(), "Nowak"); // source cursor untouched
    EXPECT_EQ(copy.fieldByName("Nazwisko").size(), 12);
    // The AutoInc column becomes a plain Integer in the copy.
    EXPECT_EQ(copy.fieldByName("Id").type(), db::FieldType::Integer);
    EXPECT_EQ(column(copy, "Opis"), QStringList({"Kowalska Zofia", "Lucyna Anna", "Nowak Jan"}));

    copy.first();
    copy.edit();
    // Money keeps four decimals, so 10.005 is held exactly enough to compare equal. The source
    // still has 3300, which shows that the copy owns its values.
    copy.fieldByName("Ryczalt").setAsFloat(10.005);
    copy.post();
    EXPECT_EQ(copy.fieldByName("Ryczalt").asFloat(), 10.005);
    EXPECT_EQ(source->lookup("Nazwisko", {"Kowalska"}, "Ryczalt").toDouble(), 3300.0);

    // Sorts from the highest amount down: 3000.5, 2800.25 and then the edited 10.005. The filter
    // and the deletion below rely on Kowalska being last.
    copy.sortOnFields("Ryczalt", false, true);
    EXPECT_EQ(column(copy, "Nazwisko"), QStringList({"Nowak", "Lucyna", "Kowalska"}));
    copy.setFilter("Ryczalt > 100");
    copy.setFiltered(true);
    EXPECT_EQ(copy.recordCount(), 2);
    copy.setFiltered(false);

    copy.last();
    copy.deleteRecord();
    EXPECT_EQ(column(copy, "Nazwisko"), QStringList({"Nowak", "Lucyna"}));

    // Append adds the source's three rows to the two left after the deletion.
    EXPECT_EQ(copy.loadFromDataset(*source, db::MemoryDataset::LoadMode::Append), 3);
    EXPECT_EQ(copy.recordCount(), 5);
    copy.close();
    copy.open();
    EXPECT_TRUE(copy.isEmpty()); // closing drops the rows, keeps the structure
    // Eight columns copied from the table plus the calculated Opis.
    EXPECT_EQ(copy.fieldCount(), 9);
}

TEST_F(MemoryTest, StructureFromAddedFields)
{
    db::MemoryDataset m;
    m.addField(db::FieldDef::data("Kod", db::FieldType::String, 3));
    m.addField(db::FieldDef::data("Kwota", db::FieldType::Money));
    m.open();
    // ABCD is longer than the field's size of 3 and is cut to ABC, not refused.
    for (const auto& [code, amount] : {std::pair{"ABCD", 1.5}, {"X", 2.25}}) {
        m.append();
        m.fieldByName("Kod").setAsString(code);
        m.fieldByName("Kwota").setAsFloat(amount);
        m.post();
    }
    // The cursor stands on X after the last post(), so the new row lands between ABC and X.
    m.insert(); // before the current (last) row
    m.fieldByName("Kod").setAsString("Y");
    m.post();
    EXPECT_EQ(column(m, "Kod"), QStringList({"ABC", "Y", "X"}));
    EXPECT_EQ(m.rowCount(), 3);
    // valueAt() counts rows and columns from 0, so (2, 1) is the amount of X, the third row;
    // recNo() below counts from 1 and gives 2 for Y, the second.
    EXPECT_EQ(m.valueAt(2, 1).toDouble(), 2.25);
    EXPECT_TRUE(m.locate("Kod", QString("y"), db::LocateOption::CaseInsensitive));
    EXPECT_EQ(m.recNo(), 2);
}

} // namespace

namespace {

// A logical field shows "True"/"False", or the texts its display format names.
TEST(LogicalFieldText, ShowsTheDisplayFormatsTexts)
{
    db::MemoryDataset d(QStringLiteral("mtKoszty"));
    d.addField(db::FieldDef::data(QStringLiteral("Podatek"), db::FieldType::Boolean));
    d.open();
    d.append();
    db::Field& podatek = d.fieldByName(QStringLiteral("Podatek"));
    podatek.setAsBoolean(true);
    EXPECT_EQ(podatek.displayText(), QStringLiteral("True"));
    // The text before the semicolon stands for true, the one after it for false. A null shows as
    // empty text and takes neither.
    podatek.setDisplayFormat(QStringLiteral("Tak;Nie"));
    EXPECT_EQ(podatek.displayText(), QStringLiteral("Tak"));
    podatek.setAsBoolean(false);
    EXPECT_EQ(podatek.displayText(), QStringLiteral("Nie"));
    podatek.clear();
    EXPECT_EQ(podatek.displayText(), QString());
}

} // namespace

namespace {

// A money field holds whole ten-thousandths: an amount set is stored as the
// double that rounding it through a double gives, also at the sizes where a
// double no longer tells neighbouring amounts apart (the last two).
TEST(MoneyField, StoresAnAmountAsTheDoubleItRoundsTo)
{
    db::MemoryDataset d;
    d.addField(db::FieldDef::data("Kwota", db::FieldType::Money));
    d.open();
    d.append();
    db::Field& kwota = d.fieldByName("Kwota");
    constexpr qint64 Exact = qint64(1) << 51;
    // Raw amounts count ten-thousandths: -12345678 is -1234.5678. The values on both sides of
    // Exact guard the switch in size. At 2^62, about 4.6e14 in whole units, neighbouring doubles
    // lie 0.0625 apart, which is 625 raw steps, so the amount read back may differ from the one
    // set.
    for (const qint64 raw : {qint64(0), qint64(1), qint64(-12345678), Exact - 1, -(Exact - 1),
             Exact, -Exact, Q_INT64_C(9007199254836020), qint64(1) << 62}) {
        const sys::Currency amount = sys::Currency::fromRaw(raw);
        kwota.setAsCurrency(amount);
        const double expected = sys::Currency::fromDouble(amount.toDouble()).toDouble();
        EXPECT_EQ(kwota.value().toDouble(), expected) << raw;
        EXPECT_EQ(kwota.asCurrency(), sys::Currency::fromDouble(expected)) << raw;
    }
}

} // namespace

namespace {

// What a set left in a field: the value to the bit, or why it was refused.
struct Outcome {
    // The bytes are compared as well as the type, because == on doubles takes -0.0 and 0.0 for
    // equal. After a refusal type and bits are empty and only the message counts.
    QByteArray type;
    QByteArray bits;
    QString refused;
    bool operator==(const Outcome&) const = default;
};

Outcome setting(db::Field& field, const std::function<void(db::Field&)>& set)
{
    // Clearing first keeps the value of an earlier call from passing for the result of this one.
    // It also makes the order free in which EXPECT_EQ evaluates its two calls.
    field.clear();
    try {
        set(field);
    } catch (const sys::Error& error) {
        return {{}, {}, error.message()};
    }
    const QVariant value = field.value();
    // Copies the raw bytes of the stored object. That is meaningful for numbers held in place, but
    // not for a type that keeps its content behind a pointer, such as QString.
    return {value.metaType().name(),
        QByteArray(static_cast<const char*>(value.constData()), value.metaType().sizeOf()), {}};
}

// The typed setters store a value as setting it as a variant does, to the
// bit, and refuse what that refuses.
TEST(TypedSetters, StoreWhatSettingTheVariantStores)
{
    db::MemoryDataset d;
    using db::FieldType;
    for (const auto& [name, type] : {std::pair{"I", FieldType::Integer}, {"S", FieldType::SmallInt},
             {"L", FieldType::LargeInt}, {"F", FieldType::Float}, {"M", FieldType::Money}})
        d.addField(db::FieldDef::data(name, type));
    d.open();
    d.append();
    // Chosen around the limits: -40000 does not fit 16 bits, and INT_MAX + 1 and INT_MIN - 1 do
    // not fit 32. A value need not be accepted; both setters must give the same bits or the same
    // message.
    const qint64 integers[] = {0, 7, -40000, qint64(INT_MAX) + 1, qint64(INT_MIN) - 1,
        qint64(1) << 52, std::numeric_limits<qint64>::max()};
    // 9.3e18 lies just above the largest qint64, about 9.22e18, and 1e300 far beyond it; 0.1 + 0.2
    // and 10.005 have no exact binary form.
    const double floats[] = {0.1 + 0.2, -0.0, 10.005, 1e15 + 0.5, 9.3e18, 1e300};
    const qint64 raws[] = {1, -12345678, (qint64(1) << 51) + 3, qint64(1) << 62};
    for (int f = 0; f < d.fieldCount(); ++f) {
        db::Field& field = d.field(f);
        for (const qint64 value : integers)
            EXPECT_EQ(setting(field, [&](db::Field& x) { x.setAsInteger(value); }),
                setting(field, [&](db::Field& x) { x.setValue(value); }))
                << field.name().toStdString() << ' ' << value;
        for (const double value : floats)
            EXPECT_EQ(setting(field, [&](db::Field& x) { x.setAsFloat(value); }),
                setting(field, [&](db::Field& x) { x.setValue(value); }))
                << field.name().toStdString() << ' ' << value;
        for (const qint64 raw : raws) {
            const sys::Currency amount = sys::Currency::fromRaw(raw);
            EXPECT_EQ(setting(field, [&](db::Field& x) { x.setAsCurrency(amount); }),
                setting(field, [&](db::Field& x) { x.setValue(QVariant::fromValue(amount)); }))
                << field.name().toStdString() << ' ' << raw;
        }
    }
}

} // namespace
