#include <QDate>
#include <QSet>
#include <functional>
#include <iterator>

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

namespace {

// A value is bound in its stored form: a date, time or date-time as its
// text (an invalid one as empty text), a logical value as 0 or 1; and the key
// of a kept read tells every one of them from the others.
TEST_F(ColumnValueTest, ValuesBindInTheirStoredFormAndKeyApart)
{
    const auto statement
        = session->connection().prepare(QStringLiteral("SELECT CAST(?1 AS TEXT), typeof(?1)"));
    const struct {
        QVariant value;
        const char* text;
        const char* type;
    } cases[] = {
        {QDate(2019, 3, 1), "2019-03-01", "text"},
        {QDate(2019, 3, 2), "2019-03-02", "text"},
        {QDate(), "", "text"},
        {QTime(7, 5, 3, 9), "07:05:03.009", "text"},
        {QDateTime(QDate(2019, 12, 31), QTime(23, 59)), "2019-12-31 23:59:00.000", "text"},
        {7, "7", "integer"},
        {qint64(1) << 40, "1099511627776", "integer"},
        {2.5, "2.5", "real"},
        {true, "1", "integer"},
        {QStringLiteral("2019-03-03"), "2019-03-03", "text"},
        {QVariant(), nullptr, "null"},
    };
    QSet<QString> keys;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        statement->reset();
        db::bindValue(*statement, 1, c.value);
        ASSERT_TRUE(statement->step());
        EXPECT_EQ(statement->columnText(0), QString::fromUtf8(c.text));
        EXPECT_EQ(statement->columnText(1), QString::fromUtf8(c.type));
        keys.insert(db::Session::readKey(QStringLiteral("SELECT ?"), {c.value}));
    }
    EXPECT_EQ(keys.size(), qsizetype(std::size(cases)));
}

} // namespace
