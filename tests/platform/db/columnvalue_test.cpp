#include <QDate>
#include <functional>

#include "platform/db/columnvalue.h"
#include "tests/platform/db/dbfixture.h"

using namespace dbtest;

namespace {

using ColumnValueTest = FirmTest;

// What a row read before may hold where a column is read again.
std::vector<std::pair<const char*, std::function<QVariant()>>> earlierValues()
{
    return {
        {"nothing", [] { return QVariant(); }},
        {"a number", [] { return QVariant(7); }},
        {"a large number", [] { return QVariant(qint64(1) << 40); }},
        {"a fraction", [] { return QVariant(2.5); }},
        {"a null text", [] { return QVariant(QString()); }},
        {"a short text", [] { return QVariant(QStringLiteral("ab").repeated(2)); }},
        {"a long text", [] { return QVariant(QStringLiteral("Wartość ").repeated(64)); }},
        {"a date", [] { return QVariant(QDate(2008, 12, 31)); }},
    };
}

// A text cell read into what a row held before is what QString::fromUtf8
// makes of the stored bytes, invalid ones included; a copy of the old text
// taken earlier keeps its own characters.
TEST_F(ColumnValueTest, TextReadIntoAnEarlierValueIsWhatFromUtf8Makes)
{
    const QByteArray texts[] = {
        "",
        "1085,25",
        "Tekst 86",
        "Zażółć gęślą jaźń",
        "ŁÓDŹ",
        "\xEF\xBB\xBF"
        "BOM at the start",
        "\xEF\xBB\xBF",
        "inside \xEF\xBB\xBF a BOM",
        "a\xFF"
        "b",
        "\x80",
        "\xC3",
        "ab\xC5",
        "\xE2\x82",
        "x\xF0\x9F\x98",
        "\xC0\xAF overlong",
        "\xED\xA0\x80 surrogate",
        "\xF4\x90\x80\x80 past U+10FFFF",
        "\xF0\x9F\x98\x80 outside the BMP",
        "ą\x80ę\xC5",
        QByteArray(300, 'x'),
        QByteArray(300, 'x') + "ż",
    };
    const auto statement = session->connection().prepare(QStringLiteral("SELECT ?"));
    auto read = [&](const QByteArray& text, db::FieldType type, QVariant& value) {
        statement->reset();
        statement->bindTextUtf8(1, text);
        ASSERT_TRUE(statement->step());
        db::readColumnInto(*statement, 0, type, value);
    };
    for (const db::FieldType type :
        {db::FieldType::String, db::FieldType::Memo, db::FieldType::Unknown}) {
        // One value read again and again, as a row's is.
        QVariant reused;
        for (const QByteArray& text : texts) {
            SCOPED_TRACE(text.toHex().toStdString());
            const QString expected = QString::fromUtf8(text);
            read(text, type, reused);
            EXPECT_EQ(reused.metaType(), QMetaType::fromType<QString>());
            EXPECT_EQ(reused.toString(), expected);
            EXPECT_EQ(reused.toString().isNull(), expected.isNull());
            // A text no one else holds keeps its buffer when the new one fits.
            QVariant roomy(QStringLiteral("Wartość ").repeated(64));
            const auto buffer
                = [&] { return static_cast<const QString*>(roomy.constData())->constData(); };
            const QChar* before = buffer();
            read(text, type, roomy);
            EXPECT_EQ(roomy.toString(), expected);
            EXPECT_EQ(buffer(), before);
            for (const auto& [name, earlier] : earlierValues()) {
                SCOPED_TRACE(name);
                QVariant value = earlier();
                read(text, type, value);
                EXPECT_EQ(value.toString(), expected);
                // The same with the earlier value still held elsewhere.
                QVariant held = earlier();
                const QVariant copy = held;
                read(text, type, held);
                EXPECT_EQ(held.toString(), expected);
                EXPECT_EQ(copy, earlier());
            }
        }
    }
}

// Whatever a row held before, a cell reads as it does into a new value.
TEST_F(ColumnValueTest, ACellReadsTheSameWhateverTheValueItReplaces)
{
    const struct {
        const char* name;
        std::function<void(db::engine::Statement&)> bind;
    } cells[] = {
        {"null", [](db::engine::Statement& s) { s.bindNull(1); }},
        {"integer", [](db::engine::Statement& s) { s.bindInteger(1, 12); }},
        {"large integer", [](db::engine::Statement& s) { s.bindInteger(1, qint64(3) << 40); }},
        {"zero", [](db::engine::Statement& s) { s.bindInteger(1, 0); }},
        {"fraction", [](db::engine::Statement& s) { s.bindFloat(1, 2.6); }},
        {"number as text", [](db::engine::Statement& s) { s.bindTextUtf8(1, "12"); }},
        {"date", [](db::engine::Statement& s) { s.bindTextUtf8(1, "2004-05-06"); }},
        {"date-time",
            [](db::engine::Statement& s) { s.bindTextUtf8(1, "2004-05-06 07:08:09.010"); }},
        {"time", [](db::engine::Statement& s) { s.bindTextUtf8(1, "07:08:09"); }},
        {"blob", [](db::engine::Statement& s) { s.bindBlob(1, QByteArray("\x00\x01", 2)); }},
    };
    const db::FieldType types[] = {db::FieldType::String, db::FieldType::Memo,
        db::FieldType::Integer, db::FieldType::SmallInt, db::FieldType::AutoInc,
        db::FieldType::LargeInt, db::FieldType::Float, db::FieldType::Money, db::FieldType::Boolean,
        db::FieldType::Date, db::FieldType::Time, db::FieldType::DateTime, db::FieldType::Blob,
        db::FieldType::Unknown};
    const auto statement = session->connection().prepare(QStringLiteral("SELECT ?"));
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.name);
        // Each read from a new step: the engine may convert a cell read as
        // another type in place.
        auto step = [&] {
            statement->reset();
            cell.bind(*statement);
            return statement->step();
        };
        for (const db::FieldType type : types) {
            SCOPED_TRACE(int(type));
            ASSERT_TRUE(step());
            const QVariant fresh = db::readColumn(*statement, 0, type);
            for (const auto& [name, earlier] : earlierValues()) {
                SCOPED_TRACE(name);
                QVariant value = earlier();
                ASSERT_TRUE(step());
                db::readColumnInto(*statement, 0, type, value);
                EXPECT_EQ(value.metaType(), fresh.metaType());
                EXPECT_EQ(value, fresh);
            }
        }
    }
}

} // namespace
