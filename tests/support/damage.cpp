/*
 * Builds a small SQLite database and corrupts database files by changing their bytes directly. The
 * index damage asks the engine for the index's root page, lets go of the connection, then patches
 * that page in memory and writes the whole file back. The header damage needs no engine.
 */
#include "tests/support/damage.h"

#include "platform/db/engine.h"
#include "platform/db/schema.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace test {

namespace {

quint32 bigEndian(const QByteArray& data, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | static_cast<quint8>(data.at(at + i));
    return value;
}

// Skips one SQLite varint.
qsizetype skipVarint(const QByteArray& data, qsizetype at)
{
    // The high bit of a byte says that another follows; a ninth byte is the last in any case. For
    // the bytes 0x81 0x00 the result is `at` + 2.
    for (int i = 0; i < 9; ++i) {
        if ((static_cast<quint8>(data.at(at++)) & 0x80) == 0)
            break;
    }
    return at;
}

} // namespace

void damageIndexEntries(const QString& databaseFile, const QString& indexName)
{
    int rootPage = 0;
    {
        auto connection = db::engine::openSqlite(databaseFile);
        // Everything written must be in the main file, not in a WAL beside it.
        connection->exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
        auto query = connection->prepare(QStringLiteral(
            "SELECT rootpage FROM sqlite_master WHERE type = 'index' AND name = '%1'")
                                             .arg(indexName));
        if (query->step())
            rootPage = static_cast<int>(query->columnInteger(0));
        query->reset();
    }
    // Zero means that no row was found; page 1 holds the schema table, so no index has its root
    // there.
    if (rootPage <= 1)
        throw std::runtime_error("damageIndexEntries: no such index");

    QFile file(databaseFile);
    if (!file.open(QIODevice::ReadWrite))
        throw std::runtime_error("damageIndexEntries: cannot open the file");
    QByteArray data = file.readAll();
    int pageSize = static_cast<int>(bigEndian(data, 16, 2));
    // 65536 does not fit the two-byte field, so the format stores it as 1.
    if (pageSize == 1)
        pageSize = 65536;
    // Pages count from 1: with 4096-byte pages, root page 3 starts at 8192.
    const qsizetype page = qsizetype(rootPage - 1) * pageSize;
    // 0x0A: a leaf page of an index b-tree.
    if (static_cast<quint8>(data.at(page)) != 0x0A)
        throw std::runtime_error("damageIndexEntries: the index does not fit on its root page");
    const int cells = static_cast<int>(bigEndian(data, page + 3, 2));
    for (int i = 0; i < cells; ++i) {
        // The two-byte cell pointers follow the 8-byte leaf header and count from the page's
        // start.
        const qsizetype cell = page + bigEndian(data, page + 8 + 2 * i, 2);
        // After the payload size comes the record, starting with its header size.
        const qsizetype record = skipVarint(data, cell);
        // As a one-byte varint this claims a header of 127 bytes.
        data[record] = char(0x7f);
    }
    // Reading left the position at the end, where the write would append.
    file.seek(0);
    file.write(data);
}

void damageDatabaseHeader(const QString& databaseFile)
{
    QFile file(databaseFile);
    if (!file.open(QIODevice::ReadWrite))
        throw std::runtime_error("damageDatabaseHeader: cannot open the file");
    file.write(QByteArray(100, 'x'));
}

void createProbeTable(const QString& folder, int rows)
{
    QDir().mkpath(folder);
    auto connection = db::engine::openSqlite(db::databasePath(folder));
    connection->exec(QStringLiteral("CREATE TABLE Probe (ID INTEGER PRIMARY KEY, Name TEXT)"));
    connection->exec(QStringLiteral("CREATE INDEX idxProbeName ON Probe (Name)"));
    auto insert = connection->prepare(QStringLiteral("INSERT INTO Probe (Name) VALUES (:name)"));
    for (int i = 0; i < rows; ++i) {
        // Padded to three digits, 7 becomes "Nazwisko 007", so names sort in insertion order up to
        // 999.
        insert->bindText(1, QStringLiteral("Nazwisko %1").arg(i, 3, 10, QLatin1Char('0')));
        insert->step();
        insert->reset();
    }
}

} // namespace test
