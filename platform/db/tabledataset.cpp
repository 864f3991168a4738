#include "platform/db/tabledataset.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <optional>

#include "platform/db/collation.h"
#include "platform/db/columnvalue.h"
#include "platform/db/datasource.h"
#include "platform/db/filtersql.h"
#include "platform/db/keyvalue.h"
#include "platform/db/postseam.h"
#include "platform/db/rowchanged.h"
#include "platform/db/statementreset.h"
#include "platform/db/transaction.h"
#include "platform/expr/expression.h"

namespace db {

namespace {

struct OrderPart {
    QString column;
    FieldType type = FieldType::Unknown;
    int slot = -1;
    bool descending = false;
    bool caseInsensitive = false;

    QString collate() const
    {
        if (!isTextType(type))
            return QString();
        return caseInsensitive ? QStringLiteral(" COLLATE PL_NOCASE")
                               : QStringLiteral(" COLLATE PL");
    }
};

constexpr int BlockSizes[] = {1, 4, 16, 64, 256};
constexpr int MaxBlock = 256;

// Below this many rows a pass over them beats a lookup structure or a statement.
constexpr int SmallTable = 64;

// Whether two values in storage form would be stored alike: of one type and
// equal, a double to the bit (0.0 and -0.0 are stored differently).
bool sameStored(const QVariant& a, const QVariant& b)
{
    if (a.metaType() != b.metaType())
        return false;
    if (!a.isValid())
        return true;
    if (a.metaType() == QMetaType::fromType<double>())
        return std::memcmp(a.constData(), b.constData(), sizeof(double)) == 0;
    return a == b;
}

// The texts of whole reads (TableCursor::readWhole) whose last result had
// more rows than they read, so that the next open of the same kind reads its
// keys alone at once. Per thread; at most 4096.
QSet<QString>& largeResults()
{
    thread_local QSet<QString> texts;
    return texts;
}

std::function<void()>& betweenCheckAndWrite()
{
    static std::function<void()> hook;
    return hook;
}

} // namespace

void setBetweenCheckAndWrite(std::function<void()> hook)
{
    betweenCheckAndWrite() = std::move(hook);
}

// Rows an earlier read of a dataset let go of, to be filled again: a detail
// opened for each master row reads as many rows each time, and a row made
// afresh costs two allocations and two releases. With them the mark of the
// latest read, which rows read at the same counts share.
struct SpareRows {
    std::vector<RowPtr> rows;
    std::shared_ptr<const std::vector<QVariant>> mark;
};

// What opening works out from the table's layout and the dataset's settings,
// kept for the next open: a detail opened again for every master row works
// it out once. Each part holds while what it follows from is unchanged; the
// layout while the session has its table names read as they were (its
// layouts are kept as long), so a schema read again makes it anew.
struct OpenSetup {
    Session* session = nullptr;
    QString folder;
    QString tableName;
    quint64 tablesStamp = 0;
    TableRef ref;
    std::vector<FieldDef> defs;
    QString from;
    QString columns;
    QString versionSql;
    // The select of one row by its key.
    QString rowSql;
    int autoIncSlot = -1;

    // The order of an index name or index fields.
    bool orderKnown = false;
    QString indexName;
    QString indexFieldNames;
    std::vector<OrderPart> order;
    QString orderBy;

    // The filter's SQL part, of a filter text with its options, qualified
    // by the dataset's name.
    bool filterKnown = false;
    QString filterText;
    FilterOptions filterOptions;
    QString datasetName;
    SqlCondition filterSql;

    // The text of a whole read of conditions in an order.
    QString wholeConditions;
    QString wholeOrder;
    int wholeLimit = -1;
    QString whole;

    bool fits(Session* s, const QString& f, const QString& table) const
    {
        const quint64 stamp = s->tablesStamp();
        return s == session && stamp != 0 && stamp == tablesStamp && f == folder
            && table == tableName;
    }
};

// The open state of a table dataset: the row keys in order and a window of
// rows around where the dataset was last read.
struct TableCursor {
    std::vector<FieldDef> defs;
    QString from;
    QString columns;
    QString rowSql;
    std::vector<OrderPart> order;
    QString orderBy;
    QString where;
    std::vector<QVariant> binds;
    int autoIncSlot = -1;
    // Keys in row id order: blocks of rows are read as id ranges.
    bool idOrder = false;

    std::vector<qint64> keys;
    // Keys in row id order stay ascending as long as no row is put between
    // others out of order: a row is then found by bisection, without the
    // positions below (a wide table's keys would be hashed at every open).
    bool keysAscending = false;
    QHash<qint64, int> positions;
    bool positionsValid = false;

    // Rows of positions windowStart .. windowStart + window.size() - 1.
    std::deque<RowPtr> window;
    int windowStart = 0;
    int lastBlock = 1;

    // Insert statements without and with the key column, and their data slots.
    engine::Statement* insert[2] = {nullptr, nullptr};
    QString insertSql[2];
    std::vector<size_t> insertSlots[2];
    // Update statements by the columns they write: a row is posted again and
    // again with the same columns changed, and a wide table's statement text
    // costs more to build than to run.
    struct Update {
        std::vector<bool> columns;
        QString sql;
        engine::Statement* statement = nullptr;
        std::vector<size_t> bound;
    };
    std::vector<Update> updates;
    // The select of one row by its key (rowSql), once used.
    engine::Statement* rowSelect = nullptr;
    // Searches by the fields, options and which values are null they were
    // made for: a calculation searches the same way again and again, and a
    // wide table's statement text costs more to build and find than to run.
    // They hold the conditions of the keys read, so go when those are read.
    struct Search {
        std::vector<Field*> fields;
        std::vector<bool> nulls;
        LocateOptions options;
        QString sql;
        engine::Statement* statement = nullptr;
    };
    std::vector<Search> searches;
    // The engine's count of the commits other connections made to the
    // table's file, and the mark every row read carries: that count before
    // it was read, and the session's own count of its writes to the table
    // then (Connection::tableVersion). A table's rows have no cached
    // updates, so their `original` holds this mark (one shared vector of the
    // two values) instead.
    QString versionSql;
    std::shared_ptr<const std::vector<QVariant>> readMark;
    TableRef table;
    // The session's own writes are no other workstation's and are never
    // refused, but a row read before them may not show what is stored: its
    // post must write every column it sets. Only the dataset's own posts
    // leave its other rows as stored; from the count `ownFrom` to `ownTo`
    // the table changed by them alone, so a row read within stands as read
    // while the count is still `ownTo`.
    quint64 ownFrom = 0;
    quint64 ownTo = 0;
    std::map<QString, std::unique_ptr<engine::Statement>> statements;
    QVariantList masterValues;
    bool masterKnown = false;
    // The table's version when the window last held all its rows as stored,
    // and whether every row the dataset shows was still stored then.
    Session::TableVersion heldWhole;
    bool heldComplete = false;
    // What searches of a larger table found, or that they found nothing,
    // while the table stands as it was then: a calculation looks up the same
    // few keys again and again, and each search is a statement.
    struct Found {
        std::vector<Field*> fields;
        QVariantList values;
        LocateOptions options;
        int row = -1;
        RowPtr located;
    };
    std::vector<Found> found;
    Session::TableVersion foundFor;
    // The table's version when the keys were read.
    Session::TableVersion keysFor;

    // The session whose prepared statements the cursor borrows: a dataset
    // opened again, as a detail is for each master row, prepares none anew.
    Session* session = nullptr;

    engine::Statement& statement(const QString& sql)
    {
        auto it = statements.find(sql);
        if (it == statements.end())
            it = statements.emplace(sql, session->takeStatement(sql)).first;
        engine::Statement& s = *it->second;
        s.reset();
        return s;
    }

    // The update of the modified columns; null when none is modified.
    const Update* update(const std::vector<bool>& modified)
    {
        for (const Update& known : updates) {
            if (known.columns == modified)
                return &known;
        }
        Update made{modified, {}, nullptr, {}};
        QStringList sets;
        for (size_t i = 0; i < defs.size(); ++i) {
            if (modified[i]) {
                sets << quoteIdentifier(defs[i].name) + QStringLiteral(" = ?");
                made.bound.push_back(i);
            }
        }
        if (sets.isEmpty())
            return nullptr;
        made.sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                       .arg(from, sets.join(QStringLiteral(", ")));
        made.statement = &statement(made.sql);
        if (updates.size() >= 16)
            updates.erase(updates.begin());
        updates.push_back(std::move(made));
        return &updates.back();
    }

    engine::Statement& rowStatement()
    {
        if (!rowSelect)
            rowSelect = &statement(rowSql);
        rowSelect->reset();
        return *rowSelect;
    }

    int windowEnd() const { return windowStart + int(window.size()); }
    RowPtr cached(int row) const
    {
        if (row >= windowStart && row < windowEnd())
            return window[size_t(row - windowStart)];
        return nullptr;
    }
    void resetWindow(int row, RowPtr value)
    {
        window.clear();
        windowStart = row;
        if (value)
            window.push_back(std::move(value));
    }
    // Keeps the window in step with a key inserted at or removed from a position.
    void inserted(int row, RowPtr value)
    {
        if (row >= windowStart && row <= windowEnd())
            window.insert(window.begin() + (row - windowStart), std::move(value));
        else if (row < windowStart)
            ++windowStart;
    }
    void removed(int row)
    {
        if (row >= windowStart && row < windowEnd())
            window.erase(window.begin() + (row - windowStart));
        else if (row < windowStart)
            --windowStart;
    }
    void replaced(int row, RowPtr value)
    {
        if (row >= windowStart && row < windowEnd())
            window[size_t(row - windowStart)] = std::move(value);
    }
    quint64 writes() { return session->connection().tableVersion(table.schema, table.name); }
    struct Mark {
        qint64 data = 0;
        quint64 writes = 0;
    };
    std::shared_ptr<const std::vector<QVariant>> mark(Mark m) const
    {
        const std::shared_ptr<const std::vector<QVariant>>& last = spare->mark;
        if (last && last->at(0).toLongLong() == m.data && last->at(1).toULongLong() == m.writes)
            return last;
        return std::make_shared<const std::vector<QVariant>>(
            std::vector<QVariant>{QVariant(m.data), QVariant(qulonglong(m.writes))});
    }
    // Whether a row read with the mark `m` still stands as stored but for what the
    // dataset itself set in it.
    bool standsAsRead(const Mark& m)
    {
        return m.writes >= ownFrom && m.writes <= ownTo && writes() == ownTo;
    }
    // After a post that changed `changed` rows, begun at the count `before`:
    // whether the table moved by that post alone, which then extends the
    // span of the dataset's own writes.
    bool posted(quint64 before, qint64 changed)
    {
        const quint64 after = writes();
        const bool alone = after == before + quint64(changed);
        if (!alone)
            ownFrom = after;
        else if (before != ownTo)
            ownFrom = before;
        ownTo = after;
        return alone;
    }
    qint64 dataVersion()
    {
        engine::Statement& s = statement(versionSql);
        const qint64 version = s.step() ? s.columnInteger(0) : 0;
        s.reset();
        return version;
    }
    // Called once a statement holds its first row, so that the count is
    // asked within the snapshot the rows are read from (and begins no read
    // of its own): the rows carry the count they were read at.
    void markReads()
    {
        const quint64 own = writes();
        if (own != ownTo)
            ownFrom = ownTo = own;
        spare->mark = mark({dataVersion(), own});
        readMark = spare->mark;
    }
    // The counts before `row` was read; nullopt for a row not read here.
    static std::optional<Mark> readMarkOf(const Row& row)
    {
        if (!row.original || row.original->size() != 2)
            return std::nullopt;
        return Mark{row.original->at(0).toLongLong(), row.original->at(1).toULongLong()};
    }

    // What the dataset keeps of earlier reads; it outlives the cursor.
    SpareRows* spare = nullptr;

    RowPtr readRow(const engine::Statement& statement) const
    {
        RowPtr row;
        if (!spare->rows.empty()) {
            row = std::move(spare->rows.back());
            spare->rows.pop_back();
        } else {
            row = std::make_shared<Row>();
        }
        if (row->original != readMark)
            row->original = readMark;
        row->id = statement.columnInteger(0);
        row->values.resize(defs.size());
        for (size_t f = 0; f < defs.size(); ++f)
            readColumnInto(statement, int(f) + 1, defs[f].type, row->values[f]);
        return row;
    }

    // Empties the window, keeping the rows no one else holds for the next read.
    void dropWindow()
    {
        for (RowPtr& row : window) {
            if (spare->rows.size() >= size_t(MaxBlock) || row.use_count() != 1)
                continue;
            // A memo or blob goes now, so that a closed dataset keeps nothing
            // large alive; the other values are replaced by the next read.
            for (size_t f = 0; f < row->values.size() && f < defs.size(); ++f) {
                if (defs[f].type == FieldType::Memo || defs[f].type == FieldType::Blob)
                    row->values[f].clear();
            }
            row->calculated.clear();
            row->calculatedGeneration = 0;
            row->status = Row::Status::Unmodified;
            spare->rows.push_back(std::move(row));
        }
        window.clear();
    }

    // Reads the keys and the rows of `sql` (the rows with a limit one past
    // `limit`) into an empty cursor; false, reading nothing, when there are
    // more than `limit` rows. Without an order the rows are put in key order.
    bool readWhole(const QString& sql, int limit, bool sortKeys)
    {
        engine::Statement& s = statement(sql);
        const StatementReset reset(s);
        try {
            for (size_t i = 0; i < binds.size(); ++i)
                bindValue(s, int(i) + 1, binds[i]);
            while (s.step()) {
                if (int(window.size()) == limit) {
                    dropWindow();
                    return false;
                }
                if (window.empty())
                    markReads();
                window.push_back(readRow(s));
            }
        } catch (...) {
            // The rows read so far are not the table's: none are kept.
            dropWindow();
            throw;
        }
        // Rows mostly come in key order already: a check costs less than a sort.
        const auto byKey = [](const RowPtr& a, const RowPtr& b) { return a->id < b->id; };
        if (sortKeys && !std::is_sorted(window.begin(), window.end(), byKey))
            std::sort(window.begin(), window.end(), byKey);
        keys.reserve(window.size());
        for (const RowPtr& row : window)
            keys.push_back(row->id);
        windowStart = 0;
        return true;
    }
};

TableDataset::TableDataset(const QString& name)
    : Dataset(name)
    , spare_(std::make_unique<SpareRows>())
{
}

TableDataset::~TableDataset()
{
    QObject::disconnect(masterData_);
    QObject::disconnect(masterLayout_);
    QObject::disconnect(masterState_);
    QObject::disconnect(masterGone_);
}

void TableDataset::setTableName(const QString& name)
{
    if (name == tableName_)
        return;
    if (isActive())
        throw DatabaseError(QStringLiteral("Zbiór danych '%1' jest otwarty: zmiana tabeli "
                                           "niemożliwa")
                                .arg(quotedName()));
    tableName_ = name;
}

void TableDataset::setIndexName(const QString& name)
{
    if (name == indexName_ && indexFieldNames_.isEmpty())
        return;
    setOrder(name, QString());
}

void TableDataset::setIndexFieldNames(const QString& names)
{
    if (names == indexFieldNames_ && indexName_.isEmpty())
        return;
    setOrder(QString(), names);
}

void TableDataset::setOrder(const QString& indexName, const QString& fieldNames)
{
    const QString oldName = indexName_;
    const QString oldFields = indexFieldNames_;
    indexName_ = indexName;
    indexFieldNames_ = fieldNames;
    try {
        reorder();
    } catch (...) {
        // An unknown index leaves the order as it was.
        indexName_ = oldName;
        indexFieldNames_ = oldFields;
        if (isActive() && cursor_)
            reorder();
        throw;
    }
}

QStringList TableDataset::indexFields() const
{
    QStringList names;
    if (cursor_) {
        for (const OrderPart& part : cursor_->order)
            names << part.column;
    }
    return names;
}

void TableDataset::setCacheLimit(int rows)
{
    cacheLimit_ = std::max(rows, 16);
}

void TableDataset::setFilterPushDown(bool pushDown)
{
    pushDown_ = pushDown;
}

bool TableDataset::exists()
{
    return session() && session()->findTable(tableName_, folder()).has_value();
}

// ---- opening ---------------------------------------------------------------------

void TableDataset::doOpen()
{
    if (!session())
        throw DatabaseError(QStringLiteral("Zbiór danych '%1' nie ma sesji").arg(quotedName()));
    if (tableName_.trimmed().isEmpty())
        throw DatabaseError(
            QStringLiteral("Zbiór danych '%1' nie ma nazwy tabeli").arg(quotedName()));
    if (!setup_ || !setup_->fits(session(), folder(), tableName_)) {
        auto setup = std::make_unique<OpenSetup>();
        setup->ref = session()->table(tableName_, folder());
        const TableDef& def = session()->describe(setup->ref);
        QStringList columns{QStringLiteral("rowid")};
        for (const ColumnDef& column : def.columns()) {
            FieldDef field = FieldDef::data(column.name, column.type, column.size);
            field.required = column.required;
            if (column.type == FieldType::AutoInc)
                setup->autoIncSlot = int(setup->defs.size());
            setup->defs.push_back(field);
            columns << quoteIdentifier(column.name);
        }
        setup->from = setup->ref.qualified();
        setup->columns = columns.join(QStringLiteral(", "));
        setup->rowSql
            = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(setup->columns, setup->from);
        setup->versionSql
            = QStringLiteral("PRAGMA \"%1\".data_version")
                  .arg(QString(setup->ref.schema).replace(u'"', QStringLiteral("\"\"")));
        setup->session = session();
        setup->folder = folder();
        setup->tableName = tableName_;
        setup->tablesStamp = session()->tablesStamp();
        setup_ = std::move(setup);
    }
    const OpenSetup& setup = *setup_;
    ref_ = setup.ref;
    auto cursor = std::make_unique<TableCursor>();
    cursor->defs = setup.defs;
    cursor->autoIncSlot = setup.autoIncSlot;
    cursor->from = setup.from;
    cursor->columns = setup.columns;
    cursor->rowSql = setup.rowSql;
    cursor->versionSql = setup.versionSql;
    cursor->table = setup.ref;
    setDataFieldDefs(cursor->defs);
    cursor->session = session();
    cursor->spare = spare_.get();
    cursor_ = std::move(cursor);
    buildKeys();
}

void TableDataset::doReleaseStatements()
{
    // The session's connection or table names go: what was worked out from them too.
    setup_.reset();
}

void TableDataset::doClose()
{
    if (cursor_) {
        cursor_->dropWindow();
        if (session()) {
            for (auto& [sql, statement] : cursor_->statements)
                session()->giveBackStatement(std::move(statement));
        }
    }
    cursor_.reset();
}

void TableDataset::doRefresh()
{
    if (!cursor_) {
        doOpen();
        return;
    }
    buildKeys();
}

bool TableDataset::doRefreshRow(int row)
{
    if (!cursor_ || row < 0 || row >= int(cursor_->keys.size()))
        return false;
    TableCursor& c = *cursor_;
    engine::Statement& statement = c.rowStatement();
    RowPtr fresh;
    try {
        const StatementReset reset(statement);
        statement.bindInteger(1, c.keys[size_t(row)]);
        if (statement.step()) {
            c.markReads();
            fresh = c.readRow(statement);
        }
    } catch (const DatabaseError& error) {
        throw error.withContext(ref_.name, c.rowSql);
    }
    if (!fresh)
        return false;
    if (c.cached(row))
        c.replaced(row, std::move(fresh));
    else
        c.resetWindow(row, std::move(fresh));
    return true;
}

QString TableDataset::baseWhere(std::vector<QVariant>& binds) const
{
    QStringList parts;
    const TableCursor& c = *cursor_;
    auto equal = [&](const OrderPart& part, const QVariant& value) {
        if (isNullValue(value))
            return quoteIdentifier(part.column) + QStringLiteral(" IS NULL");
        binds.push_back(value);
        return quoteIdentifier(part.column) + QStringLiteral(" = ?") + part.collate();
    };
    // Positions in index order relative to a value, with nulls first as the engine sorts them.
    auto after = [&](const OrderPart& part, const QVariant& value) {
        const QString column = quoteIdentifier(part.column);
        if (isNullValue(value))
            return part.descending ? QStringLiteral("0") : column + QStringLiteral(" IS NOT NULL");
        binds.push_back(value);
        return part.descending
            ? QStringLiteral("(%1 IS NULL OR %1 < ?%2)").arg(column, part.collate())
            : QStringLiteral("%1 > ?%2").arg(column, part.collate());
    };
    auto before = [&](const OrderPart& part, const QVariant& value) {
        const QString column = quoteIdentifier(part.column);
        if (isNullValue(value))
            return part.descending ? column + QStringLiteral(" IS NOT NULL") : QStringLiteral("0");
        binds.push_back(value);
        return part.descending
            ? QStringLiteral("%1 > ?%2").arg(column, part.collate())
            : QStringLiteral("(%1 IS NULL OR %1 < ?%2)").arg(column, part.collate());
    };
    // Rows at or after (lower) or at or before the key `values`, compared from
    // the index part `from` on.
    auto bound = [&](const QVariantList& values, bool lower, int from) {
        QStringList alternatives;
        const int n = int(std::min<qsizetype>(values.size(), qsizetype(c.order.size())));
        for (int k = from; k < n; ++k) {
            QStringList terms;
            for (int j = from; j < k; ++j)
                terms << equal(c.order[size_t(j)], values[j]);
            const OrderPart& part = c.order[size_t(k)];
            if (k + 1 < n)
                terms << (lower ? after(part, values[k]) : before(part, values[k]));
            else
                terms << QStringLiteral("(%1 OR %2)")
                             .arg(lower ? after(part, values[k]) : before(part, values[k]),
                                 equal(part, values[k]));
            alternatives << QLatin1Char('(') + terms.join(QStringLiteral(" AND "))
                    + QLatin1Char(')');
        }
        return alternatives.isEmpty()
            ? QStringLiteral("1")
            : QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    };

    if (master_ && master_->dataset() && master_->dataset()->isActive()
        && !masterFields_.isEmpty()) {
        const QStringList names = masterFields_.split(';', Qt::SkipEmptyParts);
        if (qsizetype(c.order.size()) < names.size())
            throw DatabaseError(QStringLiteral("Indeks zbioru '%1' ma mniej pól niż pola zbioru "
                                               "nadrzędnego '%2'")
                                    .arg(quotedName(), masterFields_));
        Dataset* master = master_->dataset();
        for (int i = 0; i < names.size(); ++i) {
            const OrderPart& part = c.order[size_t(i)];
            const QVariant value = master->fieldByName(names[i].trimmed()).value();
            if (isNullValue(value)) {
                parts << QStringLiteral("0");
                break;
            }
            binds.push_back(convertValue(value, part.type, 0, part.column));
            parts << quoteIdentifier(part.column) + QStringLiteral(" = ?") + part.collate();
        }
    }
    if (hasRange_) {
        auto typed = [&](const QVariantList& values) {
            QVariantList result;
            for (qsizetype i = 0; i < values.size() && size_t(i) < c.order.size(); ++i)
                result << convertValue(
                    values[i], c.order[size_t(i)].type, 0, c.order[size_t(i)].column);
            return result;
        };
        const QVariantList start = typed(rangeStart_);
        const QVariantList end = typed(rangeEnd_);
        // The first parts on which both ends agree are written as equalities:
        // the engine then searches the index for them, where the alternatives
        // of the bounds alone make it scan the whole index.
        int agreed = 0;
        while (agreed < start.size() && agreed < end.size() && !isNullValue(start[agreed])
            && start[agreed] == end[agreed]) {
            parts << equal(c.order[size_t(agreed)], start[agreed]);
            ++agreed;
        }
        parts << bound(start, true, agreed) << bound(end, false, agreed);
    }
    return parts.join(QStringLiteral(" AND "));
}

void TableDataset::orderOf(OpenSetup& setup) const
{
    const TableDef& def = session()->describe(ref_);
    // Order: a named index, index fields, or the primary key.
    std::vector<OrderPart> order;
    const IndexDef* index = nullptr;
    QStringList fields;
    if (!indexName_.isEmpty()) {
        index = def.findIndex(indexName_);
        if (!index && indexName_.compare(QLatin1String("primary"), Qt::CaseInsensitive) != 0)
            throw DatabaseError(
                QStringLiteral("Nieznany indeks '%1' tabeli '%2'").arg(indexName_, ref_.name), 0,
                {}, ref_.name);
        fields = index ? index->fields : def.primaryKeyFields();
    } else if (!indexFieldNames_.isEmpty()) {
        for (const QString& name : indexFieldNames_.split(';', Qt::SkipEmptyParts))
            fields << name.trimmed();
        for (const IndexDef& candidate : def.indexes()) {
            if (candidate.fields.size() == fields.size()
                && std::equal(fields.begin(), fields.end(), candidate.fields.begin(),
                    [](const QString& a, const QString& b) {
                        return a.compare(b, Qt::CaseInsensitive) == 0;
                    })) {
                index = &candidate;
                break;
            }
        }
    } else {
        fields = def.primaryKeyFields();
    }
    const bool rowKey = fields.size() == 1 && def.findColumn(fields.first())
        && def.findColumn(fields.first())->type == FieldType::AutoInc;
    QStringList orderSql;
    for (const QString& name : fields) {
        const ColumnDef* column = def.findColumn(name);
        if (!column)
            throw DatabaseError(
                QStringLiteral("Nie znaleziono pola '%1' w tabeli '%2'").arg(name, ref_.name), 0,
                {}, ref_.name);
        OrderPart part;
        part.column = column->name;
        part.type = column->type;
        part.descending = index && index->descending;
        part.caseInsensitive = index && index->caseInsensitive;
        for (size_t i = 0; i < setup.defs.size(); ++i) {
            if (setup.defs[i].name == column->name)
                part.slot = int(i);
        }
        order.push_back(part);
        if (!rowKey)
            orderSql << quoteIdentifier(part.column) + part.collate()
                    + (part.descending ? QStringLiteral(" DESC") : QString());
    }
    orderSql << QStringLiteral("rowid");
    setup.order = std::move(order);
    setup.orderBy = orderSql.join(QStringLiteral(", "));
    setup.indexName = indexName_;
    setup.indexFieldNames = indexFieldNames_;
    setup.orderKnown = true;
}

void TableDataset::buildKeys()
{
    TableCursor& c = *cursor_;
    OpenSetup& setup = *setup_;
    if (!setup.orderKnown || setup.indexName != indexName_
        || setup.indexFieldNames != indexFieldNames_) {
        setup.orderKnown = false;
        orderOf(setup);
    }
    c.order = setup.order;
    c.orderBy = setup.orderBy;

    // Conditions: master link, range and the filter's SQL part.
    c.binds.clear();
    QStringList where;
    const QString base = baseWhere(c.binds);
    if (!base.isEmpty())
        where << base;
    setFilterHandledOutside(false);
    if (filtered() && filterExpression() && pushDown_) {
        if (!setup.filterKnown || setup.filterText != filter()
            || setup.filterOptions != filterOptions() || setup.datasetName != name()) {
            setup.filterKnown = false;
            setup.filterSql = translateFilter(
                filterExpression()->root(),
                [this](
                    const QString& qualifier, const QString& name) -> std::optional<FilterColumn> {
                    if (!qualifier.isEmpty()
                        && qualifier.compare(this->name(), Qt::CaseInsensitive) != 0)
                        return std::nullopt;
                    const Field* field = findField(name);
                    if (!field || field->kind() != FieldKind::Data)
                        return std::nullopt;
                    return FilterColumn{quoteIdentifier(field->name()), field->type()};
                },
                filterOptions());
            setup.filterText = filter();
            setup.filterOptions = filterOptions();
            setup.datasetName = name();
            setup.filterKnown = true;
        }
        const SqlCondition& condition = setup.filterSql;
        if (!condition.sql.isEmpty()) {
            where << condition.sql;
            c.binds.insert(c.binds.end(), condition.binds.begin(), condition.binds.end());
        }
        setFilterHandledOutside(condition.complete);
    }
    c.where = where.join(QStringLiteral(" AND "));

    c.masterValues = masterKey();
    c.masterKnown = true;
    c.keys.clear();
    c.found.clear();
    c.searches.clear();
    c.dropWindow();
    c.windowStart = 0;
    c.positionsValid = false;
    const bool rowFilter = hasRowFilter();
    // In key order the keys are read through the smallest index and sorted
    // here, which spares reading every row of the table.
    c.idOrder = c.orderBy == QLatin1String("rowid");
    // Then read in that order, or sorted after.
    c.keysAscending = c.idOrder;
    const bool sortKeys = !rowFilter && c.idOrder;
    const QString conditions = c.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.where;
    const QString order = sortKeys ? QString() : QStringLiteral(" ORDER BY ") + c.orderBy;
    // A result of a block at most is read whole with its keys, as showing
    // its first row would read it whole at once anyway: a detail opened for
    // each master row costs one statement instead of two.
    const int wholeLimit = std::min(MaxBlock, cacheLimit_);
    if (!rowFilter
        && (setup.wholeLimit != wholeLimit || setup.wholeConditions != conditions
            || setup.wholeOrder != order)) {
        setup.wholeLimit = -1;
        setup.whole = QStringLiteral("SELECT %1 FROM %2%3%4 LIMIT %5")
                          .arg(c.columns, c.from, conditions, order)
                          .arg(wholeLimit + 1);
        setup.wholeConditions = conditions;
        setup.wholeOrder = order;
        setup.wholeLimit = wholeLimit;
    }
    const QString whole = rowFilter ? QString() : setup.whole;
    if (!rowFilter && !largeResults().contains(whole)) {
        try {
            if (c.readWhole(whole, wholeLimit, sortKeys)) {
                c.keysFor = session()->tableVersion(ref_);
                if (c.keys.size() < SmallTable) {
                    c.heldWhole = c.keysFor;
                    c.heldComplete = true;
                }
                return;
            }
        } catch (const DatabaseError& error) {
            throw error.withContext(ref_.name, whole);
        }
    }
    const QString sql
        = QStringLiteral("SELECT %1 FROM %2%3%4")
              .arg(rowFilter ? c.columns : QStringLiteral("rowid"), c.from, conditions, order);
    try {
        engine::Statement& statement = c.statement(sql);
        const StatementReset reset(statement);
        for (size_t i = 0; i < c.binds.size(); ++i)
            bindValue(statement, int(i) + 1, c.binds[i]);
        if (!rowFilter) {
            while (statement.step())
                c.keys.push_back(statement.columnInteger(0));
            if (sortKeys)
                std::sort(c.keys.begin(), c.keys.end());
        } else {
            for (bool firstRow = true; statement.step(); firstRow = false) {
                if (firstRow)
                    c.markReads();
                RowPtr row = c.readRow(statement);
                if (!acceptRow(row))
                    continue;
                c.keys.push_back(row->id);
                if (int(c.window.size()) < cacheLimit_)
                    c.window.push_back(row);
            }
        }
    } catch (const DatabaseError& error) {
        throw error.withContext(ref_.name, sql);
    }
    if (!rowFilter) {
        if (c.keys.size() <= size_t(wholeLimit))
            largeResults().remove(whole);
        else if (largeResults().size() < 4096)
            largeResults().insert(whole);
    }
    c.keysFor = session()->tableVersion(ref_);
}

void TableDataset::reorder()
{
    if (!isActive() || !cursor_)
        return;
    checkBrowseMode();
    const int row = position();
    const qint64 id = row >= 0 ? doRow(row)->id : 0;
    buildKeys();
    resync(row >= 0 ? std::max(doFindRow(id), doRowCount() > 0 ? 0 : -1) : (doRowCount() ? 0 : -1));
    notifyLayoutChanged();
}

// ---- rows ------------------------------------------------------------------------

bool TableDataset::doFetch(int row)
{
    return cursor_ && row >= 0 && row < int(cursor_->keys.size());
}

int TableDataset::doRowCount()
{
    return cursor_ ? int(cursor_->keys.size()) : 0;
}

RowPtr TableDataset::doRow(int row)
{
    TableCursor& c = *cursor_;
    if (RowPtr hit = c.cached(row))
        return hit;
    // Rows are read in blocks that grow while reading goes on in one direction;
    // a result of one block at most is read whole at its first row, as a
    // detail's few rows are mostly read all, each read being a statement.
    const int count = int(c.keys.size());
    const bool forward = !c.window.empty() && row == c.windowEnd();
    const bool backward = !c.window.empty() && row == c.windowStart - 1;
    const bool whole = c.window.empty() && row == 0 && count <= MaxBlock;
    const int block = std::min(whole ? count
            : forward || backward    ? std::min(c.lastBlock * 4, MaxBlock)
                                     : 4,
        cacheLimit_);
    c.lastBlock = block;
    const int from = backward ? std::max(0, row - block + 1) : row;
    const int to = backward ? row + 1 : std::min(count, row + block);
    std::vector<RowPtr> rows = fetchRows(from, to);
    if (forward) {
        c.window.insert(c.window.end(), rows.begin(), rows.end());
        while (int(c.window.size()) > cacheLimit_) {
            c.window.pop_front();
            ++c.windowStart;
        }
    } else if (backward) {
        c.window.insert(c.window.begin(), rows.begin(), rows.end());
        c.windowStart = from;
        while (int(c.window.size()) > cacheLimit_)
            c.window.pop_back();
    } else {
        c.window.assign(rows.begin(), rows.end());
        c.windowStart = from;
    }
    return c.cached(row);
}

std::vector<RowPtr> TableDataset::fetchRows(int from, int to, int* missing)
{
    TableCursor& c = *cursor_;
    const auto first = c.keys.begin() + from;
    const auto last = c.keys.begin() + to;
    const auto [low, high] = std::minmax_element(first, last);
    QHash<qint64, RowPtr> found;
    // A dense block of ids is read as one range of the table, which costs a
    // fraction of looking each id up; other blocks by their ids.
    const bool range = c.idOrder && *high - *low <= qint64(to - from) * 4 + 64;
    QString sql;
    engine::Statement* statement = nullptr;
    if (range) {
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid BETWEEN ? AND ?")
                  .arg(c.columns, c.from);
        statement = &c.statement(sql);
        statement->bindInteger(1, *low);
        statement->bindInteger(2, *high);
    } else {
        int bucket = 256;
        for (int size : BlockSizes) {
            if (size >= to - from) {
                bucket = size;
                break;
            }
        }
        QStringList marks;
        for (int i = 0; i < bucket; ++i)
            marks << QStringLiteral("?");
        sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
                  .arg(c.columns, c.from, marks.join(QLatin1Char(',')));
        statement = &c.statement(sql);
        for (int i = 0; i < bucket; ++i) {
            if (from + i < to)
                statement->bindInteger(i + 1, c.keys[size_t(from + i)]);
            else
                statement->bindNull(i + 1);
        }
    }
    std::vector<RowPtr> rows;
    rows.reserve(size_t(to - from));
    auto placeholder = [&](qint64 id) {
        // Deleted by someone else since open: empty until refresh.
        if (missing)
            ++*missing;
        auto row = std::make_shared<Row>();
        row->id = id;
        row->values.resize(c.defs.size());
        return row;
    };
    // Ascending ids come back in the order wanted; others are matched by id.
    const bool merge = range && std::is_sorted(first, last);
    auto next = first;
    try {
        const StatementReset reset(*statement);
        for (bool firstRow = true; statement->step(); firstRow = false) {
            if (firstRow)
                c.markReads();
            if (merge) {
                const qint64 id = statement->columnInteger(0);
                while (next != last && *next < id)
                    rows.push_back(placeholder(*next++));
                if (next != last && *next == id) {
                    rows.push_back(c.readRow(*statement));
                    ++next;
                }
                continue;
            }
            RowPtr row = c.readRow(*statement);
            found.insert(row->id, std::move(row));
        }
    } catch (const DatabaseError& error) {
        throw error.withContext(ref_.name, sql);
    }
    if (merge) {
        while (next != last)
            rows.push_back(placeholder(*next++));
        return rows;
    }
    for (auto it = first; it != last; ++it) {
        RowPtr row = found.value(*it);
        rows.push_back(row ? std::move(row) : placeholder(*it));
    }
    return rows;
}

int TableDataset::doFindRow(qint64 id)
{
    if (!cursor_)
        return -1;
    TableCursor& c = *cursor_;
    if (c.keys.size() < SmallTable) {
        const auto it = std::find(c.keys.begin(), c.keys.end(), id);
        return it == c.keys.end() ? -1 : int(it - c.keys.begin());
    }
    if (c.keysAscending) {
        const auto it = std::lower_bound(c.keys.begin(), c.keys.end(), id);
        return it == c.keys.end() || *it != id ? -1 : int(it - c.keys.begin());
    }
    if (!c.positionsValid) {
        c.positions.clear();
        c.positions.reserve(qsizetype(c.keys.size()));
        for (size_t i = 0; i < c.keys.size(); ++i)
            c.positions.insert(c.keys[i], int(i));
        c.positionsValid = true;
    }
    return c.positions.value(id, -1);
}

// ---- writing -----------------------------------------------------------------------

int TableDataset::doPost(PostKind kind, Row& row, int position, const std::vector<bool>& modified)
{
    TableCursor& c = *cursor_;
    engine::Connection& connection = session()->connection();
    QString sql;
    try {
        if (kind == PostKind::Update) {
            const RowPtr asRead = c.cached(position);
            const std::optional<TableCursor::Mark> readMark = TableCursor::readMarkOf(row);
            // A column set to the value it was read with need not be written
            // while the row stands as read: an update writes what changed and
            // leaves the rest as stored. After another write of the session
            // the stored row may differ from the one read, and every column
            // set is written, so that it becomes the row posted, whole.
            const bool asStored = readMark && asRead && asRead->id == row.id
                && asRead->values.size() == row.values.size() && c.standsAsRead(*readMark);
            std::vector<bool> written = modified;
            if (asStored) {
                for (size_t slot = 0; slot < written.size(); ++slot)
                    written[slot]
                        = written[slot] && !sameStored(row.values[slot], asRead->values[slot]);
            }
            const TableCursor::Update* update = c.update(written);
            // Another workstation's change is never overwritten unseen. When
            // no other connection committed since the row was read, none
            // changed it; otherwise the stored row must still be as read. The
            // check and the write share one write lock, so that no commit
            // falls between them.
            std::optional<Transaction> checked;
            const bool checkable = update && readMark && asRead && asRead->id == row.id;
            if (checkable && !connection.inTransaction())
                checked.emplace(*session());
            const qint64 version = checkable ? c.dataVersion() : 0;
            if (checkable && version != readMark->data) {
                sql = c.rowSql;
                engine::Statement& select = c.rowStatement();
                select.bindInteger(1, row.id);
                const RowPtr stored = select.step() ? c.readRow(select) : nullptr;
                select.reset();
                if (stored && stored->values != asRead->values)
                    throw RowChangedError(ref_.name, reloadAction());
            }
            if (checkable && betweenCheckAndWrite())
                betweenCheckAndWrite()();
            if (update) {
                sql = update->sql;
                const quint64 before = c.writes();
                engine::Statement& statement = *update->statement;
                statement.reset();
                int index = 1;
                for (size_t slot : update->bound)
                    bindColumn(statement, index++, row.values[slot], c.defs[slot].type);
                statement.bindInteger(index, row.id);
                statement.step();
                const qint64 changed = statement.changes();
                statement.reset();
                session()->touch();
                if (changed == 0)
                    throw DatabaseError(
                        QStringLiteral(
                            "Rekord tabeli '%1' został usunięty przez innego użytkownika")
                            .arg(ref_.name),
                        0, {}, ref_.name);
                // The row is now as stored when it was before but for the
                // columns written; otherwise it keeps the mark of its read,
                // and its next post writes every column set again.
                const bool alone = c.posted(before, changed);
                if (readMark) {
                    TableCursor::Mark now = *readMark;
                    // Checked under the lock: the row now stands as of `version`.
                    if (checkable && version != readMark->data)
                        now.data = version;
                    if (asStored && alone)
                        now.writes = c.ownTo;
                    row.original = c.mark(now);
                }
            }
            if (checked)
                checked->commit();
            // Written: the row posted is dropped now, so its values move.
            auto stored = std::make_shared<Row>(std::move(row));
            stored->calculatedGeneration = 0;
            c.replaced(position, std::move(stored));
            return position;
        }

        const bool withKey = c.autoIncSlot >= 0 && !isNullValue(row.values[size_t(c.autoIncSlot)]);
        if (!c.insert[withKey]) {
            QStringList names;
            QStringList marks;
            for (size_t i = 0; i < c.defs.size(); ++i) {
                if (int(i) == c.autoIncSlot && !withKey)
                    continue;
                names << quoteIdentifier(c.defs[i].name);
                marks << QStringLiteral("?");
                c.insertSlots[withKey].push_back(i);
            }
            c.insertSql[withKey] = names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(c.from)
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(c.from, names.join(QStringLiteral(", ")),
                          marks.join(QStringLiteral(", ")));
            c.insert[withKey] = &c.statement(c.insertSql[withKey]);
        }
        sql = c.insertSql[withKey];
        // The row inserted is read as of the count before the insert, so that
        // a later save of it is checked like the save of a row read; it is
        // stored as it stands, unless the table moved by more than the insert.
        const qint64 version = c.dataVersion();
        const quint64 before = c.writes();
        engine::Statement& statement = *c.insert[withKey];
        statement.reset();
        int index = 1;
        for (size_t slot : c.insertSlots[withKey])
            bindColumn(statement, index++, row.values[slot], c.defs[slot].type);
        statement.step();
        const qint64 changed = statement.changes();
        statement.reset();
        session()->touch();
        const qint64 id = connection.lastInsertId();
        row.id = id;
        if (c.autoIncSlot >= 0)
            row.values[size_t(c.autoIncSlot)] = int(id);
        row.original = c.mark({version, c.posted(before, changed) ? c.ownTo : before});
        auto stored = std::make_shared<Row>(std::move(row));
        stored->calculatedGeneration = 0;
        const int at = kind == PostKind::Append ? int(c.keys.size())
                                                : std::clamp(position, 0, int(c.keys.size()));
        if (at == int(c.keys.size()) && c.positionsValid)
            c.positions.insert(id, at);
        else
            c.positionsValid = false;
        c.keysAscending = c.keysAscending && (at == 0 || c.keys[size_t(at - 1)] < id)
            && (at == int(c.keys.size()) || id < c.keys[size_t(at)]);
        c.keys.insert(c.keys.begin() + at, id);
        c.found.clear();
        if (at == c.windowEnd() && int(c.window.size()) >= cacheLimit_)
            c.resetWindow(at, stored);
        else
            c.inserted(at, std::move(stored));
        return at;
    } catch (const RowChangedError&) {
        throw;
    } catch (const DatabaseError& error) {
        throw error.withContext(ref_.name, sql);
    }
}

void TableDataset::doDelete(int row)
{
    TableCursor& c = *cursor_;
    const qint64 id = c.keys[size_t(row)];
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(c.from);
    try {
        engine::Statement& statement = c.statement(sql);
        statement.bindInteger(1, id);
        statement.step();
        statement.reset();
        session()->touch();
    } catch (const DatabaseError& error) {
        throw error.withContext(ref_.name, sql);
    }
    c.keys.erase(c.keys.begin() + row);
    c.found.clear();
    c.removed(row);
    c.positionsValid = false;
}

void TableDataset::emptyTable()
{
    if (!session())
        throw DatabaseError(QStringLiteral("Zbiór danych '%1' nie ma sesji").arg(quotedName()));
    const TableRef ref = session()->table(tableName_, folder());
    session()->execSql(QStringLiteral("DELETE FROM %1").arg(ref.qualified()));
    if (isActive()) {
        cancel();
        buildKeys();
        resync(-1);
        notifyLayoutChanged();
    }
}

// ---- search ----------------------------------------------------------------------

int TableDataset::doLocate(
    const std::vector<Field*>& fields, const QVariantList& values, LocateOptions options)
{
    if (!cursor_ || hasRowFilter())
        return -2;
    TableCursor& c = *cursor_;
    // The rows of a small table (rates, constants, lists) are held whole and
    // compared in memory: the calculations look them up dozens of times per
    // row, and a statement per look-up costs far more than the comparisons.
    // Held rows stand for the table only while it cannot have changed.
    const int count = int(c.keys.size());
    if (count == 0)
        return -1;
    const Session::TableVersion version = session()->tableVersion(ref_);
    if (count < SmallTable && count <= cacheLimit_) {
        const bool whole = c.windowStart == 0 && int(c.window.size()) == count;
        if (version.valid() && (!whole || version != c.heldWhole)) {
            int missing = 0;
            std::vector<RowPtr> rows = fetchRows(0, count, &missing);
            c.window.assign(rows.begin(), rows.end());
            c.windowStart = 0;
            c.heldWhole = version;
            // A row deleted since open is not in the table to be found.
            c.heldComplete = missing == 0;
        }
        if (version.valid() && version == c.heldWhole && c.heldComplete)
            return -2;
    }
    if (version.valid()) {
        if (version != c.foundFor) {
            c.found.clear();
            c.foundFor = version;
        }
        const auto sameValues = [&](const QVariantList& known) {
            for (qsizetype i = 0; i < values.size(); ++i) {
                const QVariant& a = known[i];
                const QVariant& b = values[i];
                if (bothInts(a, b) ? intOf(a) != intOf(b) : a != b)
                    return false;
            }
            return true;
        };
        for (const TableCursor::Found& known : c.found) {
            if (known.options == options && known.fields == fields
                && known.values.size() == values.size() && sameValues(known.values)) {
                if (known.row >= 0 && !c.cached(known.row))
                    c.resetWindow(known.row, known.located);
                return known.row;
            }
        }
    }
    const bool ci = options.testFlag(LocateOption::CaseInsensitive);
    const bool partial = options.testFlag(LocateOption::PartialKey);
    std::vector<QVariant> binds = c.binds;
    std::vector<bool> nulls;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field* field = fields[i];
        if (field->kind() != FieldKind::Data)
            return -2;
        const QVariant& value = values[qsizetype(i)];
        nulls.push_back(isNullValue(value));
        if (nulls.back())
            continue;
        if (isTextType(field->type())) {
            const QString text = value.toString();
            if (partial)
                binds.push_back(qsizetype(text.toUcs4().size()));
            binds.push_back(text);
            continue;
        }
        binds.push_back(value);
    }
    auto search = std::find_if(c.searches.begin(), c.searches.end(), [&](const auto& known) {
        return known.options == options && known.fields == fields && known.nulls == nulls;
    });
    if (search == c.searches.end()) {
        QStringList terms;
        if (!c.where.isEmpty())
            terms << c.where;
        for (size_t i = 0; i < fields.size(); ++i) {
            const Field* field = fields[i];
            const QString column = quoteIdentifier(field->name());
            if (nulls[i]) {
                terms << column + QStringLiteral(" IS NULL");
            } else if (isTextType(field->type())) {
                const QString collate = ci ? QStringLiteral(" COLLATE PL_NOCASE") : QString();
                if (partial)
                    terms << QStringLiteral("substr(%1, 1, ?) = ?%2").arg(column, collate);
                else
                    terms << QStringLiteral("%1 = ?%2")
                                 .arg(column, ci ? collate : QStringLiteral(" COLLATE PL"));
            } else {
                terms << column + QStringLiteral(" = ?");
            }
        }
        if (c.searches.size() >= 16)
            c.searches.erase(c.searches.begin());
        TableCursor::Search made{fields, nulls, options, {}, nullptr};
        made.sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 LIMIT 1")
                       .arg(c.columns, c.from, terms.join(QStringLiteral(" AND ")), c.orderBy);
        made.statement = &c.statement(made.sql);
        c.searches.push_back(std::move(made));
        search = c.searches.end() - 1;
    }
    const QString& sql = search->sql;
    engine::Statement& statement = *search->statement;
    statement.reset();
    qint64 found = 0;
    bool any = false;
    RowPtr located;
    try {
        const StatementReset reset(statement);
        for (size_t i = 0; i < binds.size(); ++i)
            bindValue(statement, int(i) + 1, binds[i]);
        if (statement.step()) {
            c.markReads();
            any = true;
            located = c.readRow(statement);
            found = located->id;
        }
    } catch (const DatabaseError& error) {
        throw error.withContext(ref_.name, sql);
    }
    const int row = any ? doFindRow(found) : -1;
    if (row >= 0 && !c.cached(row))
        c.resetWindow(row, located);
    // A row the engine finds but the dataset does not show (added elsewhere
    // since open): compare row by row instead.
    if (any && row < 0)
        return -2;
    if (version.valid()) {
        if (c.found.size() >= 16)
            c.found.erase(c.found.begin());
        c.found.push_back({fields, values, options, row, located});
    }
    return row;
}

bool TableDataset::findKey(const QVariantList& keyValues)
{
    checkActive();
    QStringList names = indexFields();
    if (keyValues.size() > names.size())
        throw DatabaseError(QStringLiteral("Indeks zbioru '%1' ma mniej pól niż wartości klucza")
                                .arg(quotedName()));
    names = names.mid(0, keyValues.size());
    const bool ci = !cursor_->order.empty() && cursor_->order.front().caseInsensitive;
    return locate(names.join(';'), keyValues,
        ci ? LocateOptions(LocateOption::CaseInsensitive) : LocateOptions());
}

void TableDataset::findNearest(const QVariantList& keyValues)
{
    checkActive();
    checkBrowseMode();
    TableCursor& c = *cursor_;
    const size_t n = std::min(size_t(keyValues.size()), c.order.size());
    QVariantList keys;
    for (size_t i = 0; i < n; ++i)
        keys << convertValue(keyValues[qsizetype(i)], c.order[i].type, 0, c.order[i].column);
    // Rows are in index order: the first row not before the key, by bisection.
    auto compare = [&](const RowPtr& row) {
        for (size_t i = 0; i < n; ++i) {
            const OrderPart& part = c.order[i];
            const QVariant& a = row->values[size_t(part.slot)];
            const QVariant& b = keys[qsizetype(i)];
            int r = 0;
            if (isNullValue(a) || isNullValue(b))
                r = int(!isNullValue(a)) - int(!isNullValue(b));
            else if (isTextType(part.type))
                r = comparePolish(a.toString(), b.toString(), part.caseInsensitive);
            else
                r = expr::compareValues(a, b);
            if (part.descending)
                r = -r;
            if (r != 0)
                return r;
        }
        return 0;
    };
    int low = 0;
    int high = doRowCount();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (compare(doRow(middle)) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    const int target = std::min(low, doRowCount() - 1);
    if (target < 0)
        return;
    scrollTo(target);
}

void TableDataset::setRange(const QVariantList& startValues, const QVariantList& endValues)
{
    const bool same = hasRange_ && rangeStart_ == startValues && rangeEnd_ == endValues;
    rangeStart_ = startValues;
    rangeEnd_ = endValues;
    hasRange_ = true;
    if (isActive()) {
        checkBrowseMode();
        // The same range set again over a table that cannot have changed
        // since its keys were read (a calculation sets it at every step)
        // keeps them; a row filter may decide anew, so it reads them again.
        const Session::TableVersion version = session()->tableVersion(ref_);
        if (!same || hasRowFilter() || !version.valid() || version != cursor_->keysFor
            || cursor_->masterValues != masterKey())
            buildKeys();
        first();
        notifyLayoutChanged();
    }
}

void TableDataset::cancelRange()
{
    if (!hasRange_)
        return;
    hasRange_ = false;
    rangeStart_.clear();
    rangeEnd_.clear();
    if (isActive()) {
        checkBrowseMode();
        buildKeys();
        first();
        notifyLayoutChanged();
    }
}

// ---- master-detail ----------------------------------------------------------------

void TableDataset::doInitRecord()
{
    // A new detail row belongs to the master's current row.
    if (!cursor_ || !master_ || !master_->dataset() || !master_->dataset()->isActive())
        return;
    const QStringList names = masterFields_.split(';', Qt::SkipEmptyParts);
    for (int i = 0; i < names.size() && size_t(i) < cursor_->order.size(); ++i) {
        const QVariant value = master_->dataset()->fieldByName(names[i].trimmed()).value();
        fieldByName(cursor_->order[size_t(i)].column).setValue(value);
    }
}

void TableDataset::setMasterSource(DataSource* source)
{
    if (source == master_)
        return;
    QObject::disconnect(masterData_);
    QObject::disconnect(masterLayout_);
    QObject::disconnect(masterState_);
    QObject::disconnect(masterGone_);
    master_ = source;
    if (cursor_)
        cursor_->masterKnown = false;
    connectMaster();
    masterChanged();
}

void TableDataset::setMasterFields(const QString& fields)
{
    if (fields == masterFields_)
        return;
    masterFields_ = fields;
    if (cursor_)
        cursor_->masterKnown = false;
    masterChanged();
}

void TableDataset::connectMaster()
{
    if (!master_)
        return;
    masterData_
        = QObject::connect(master_, &DataSource::dataChanged, master_, [this](Field* field) {
              if (!field)
                  masterChanged();
              else if (masterFields_.split(';').contains(field->name(), Qt::CaseInsensitive))
                  masterChanged();
          });
    masterLayout_ = QObject::connect(
        master_, &DataSource::layoutChanged, master_, [this] { masterChanged(); });
    masterState_ = QObject::connect(
        master_, &DataSource::stateChanged, master_, [this] { masterChanged(); });
    masterGone_ = QObject::connect(master_, &QObject::destroyed, [this] {
        master_ = nullptr;
        if (cursor_)
            cursor_->masterKnown = false;
    });
}

QVariantList TableDataset::masterKey() const
{
    QVariantList values;
    bool linked = false;
    if (master_ && master_->dataset() && master_->dataset()->isActive()
        && !masterFields_.isEmpty()) {
        linked = true;
        for (const QString& name : masterFields_.split(';', Qt::SkipEmptyParts))
            values << master_->dataset()->fieldByName(name.trimmed()).value();
    }
    values << linked;
    return values;
}

void TableDataset::masterChanged()
{
    if (!isActive() || !cursor_)
        return;
    const QVariantList values = masterKey();
    if (cursor_->masterKnown && values == cursor_->masterValues)
        return;
    cursor_->masterValues = values;
    cursor_->masterKnown = true;
    checkBrowseMode();
    buildKeys();
    first();
    notifyLayoutChanged();
}

} // namespace db
