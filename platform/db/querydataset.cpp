/*
 * Runs an SQL text with macros and parameters as a dataset. The text is expanded and resolved, a
 * statement for it is taken from the session, its parameters are bound from their own values or
 * the master's fields, and rows are fetched in packets as they are asked for. Edits go straight
 * through the update statements or, with cached updates, stay marked on the rows until applied or
 * cancelled. Forward-only reading holds at most one shown row and counts those it has dropped.
 * Changing the text or a macro closes the query and lets go of its statement.
 */
#include "platform/db/querydataset.h"

#include <algorithm>

#include "platform/db/columnvalue.h"
#include "platform/db/datasource.h"
#include "platform/db/transaction.h"

namespace db {
namespace {

// Letters of any alphabet count, digits do not, so :1 is no parameter and %1 no macro.
bool isNameStart(QChar c)
{
    return c.isLetter() || c == '_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == '_';
}

// Length of a string literal, quoted identifier or comment starting at i, 0 when none.
qsizetype skipQuoted(const QString& text, qsizetype i)
{
    const qsizetype n = text.size();
    const QChar c = text.at(i);
    if (c == '\'' || c == '"' || c == '[' || c == '`') {
        const QChar close = c == '[' ? QChar(']') : c;
        qsizetype j = i + 1;
        while (j < n) {
            if (text.at(j) == close) {
                // A doubled closing quote stands for the quote itself: in 'a''b' the scan jumps
                // from the third character to the fifth and returns 6. Square brackets have no
                // such doubling.
                if (close != ']' && j + 1 < n && text.at(j + 1) == close) {
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        // An unclosed literal takes the rest of the text, so nothing inside it is read as a
        // parameter or macro.
        return n - i;
    }
    if (c == '-' && i + 1 < n && text.at(i + 1) == '-') {
        // The line break itself is left out of the length and goes through the caller as ordinary
        // text.
        const qsizetype end = text.indexOf('\n', i);
        return (end < 0 ? n : end) - i;
    }
    if (c == '/' && i + 1 < n && text.at(i + 1) == '*') {
        const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
        return (end < 0 ? n : end + 2) - i;
    }
    return 0;
}

// Gives each name once, in order of first appearance and in its first spelling: :Id followed by
// :ID yields only Id. A colon that follows another colon starts no parameter.
QStringList parameterNames(const QString& text)
{
    QStringList names;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (const qsizetype skip = skipQuoted(text, i)) {
            i += skip;
            continue;
        }
        if (text.at(i) == ':' && i + 1 < n && isNameStart(text.at(i + 1))
            && (i == 0 || text.at(i - 1) != ':')) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text.at(j)))
                ++j;
            const QString name = text.mid(i + 1, j - i - 1);
            if (!names.contains(name, Qt::CaseInsensitive))
                names << name;
            i = j;
            continue;
        }
        ++i;
    }
    return names;
}

} // namespace

// ---- update statements -------------------------------------------------------------

void UpdateSql::apply(
    Kind kind, QueryDataset& query, const Row& row, const std::vector<QVariant>& oldValues)
{
    // Runs the statement text for one kind of change, filling its parameters from the row by field
    // name. Blank text means that this kind of change is not written at all, and the caller
    // carries on as if it had been.
    const QStringList& lines = kind == Kind::Modify ? modifySql
        : kind == Kind::Insert                      ? insertSql
                                                    : deleteSql;
    const QString text = lines.join(QLatin1Char('\n'));
    if (text.trimmed().isEmpty())
        return;
    Session* session = query.session();
    if (!session)
        throw DatabaseError(
            QStringLiteral("Zbiór danych '%1' nie ma sesji").arg(query.quotedName()));
    const QString sql = session->resolveSql(text, query.folder());
    engine::Statement& statement = session->cachedStatement(sql);
    try {
        for (int i = 1; i <= statement.parameterCount(); ++i) {
            // The first character is the parameter's marker, not part of its name.
            QString name = statement.parameterName(i).mid(1);
            bool old = false;
            // OLD_ is cut off without a check, while NEW_ is cut off only when the query has no
            // field of that full name. So NEW_Price means the new value of Price unless a field
            // NEW_Price exists.
            if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive)) {
                old = true;
                name = name.mid(4);
            } else if (name.startsWith(QLatin1String("NEW_"), Qt::CaseInsensitive)
                && !query.findField(name)) {
                name = name.mid(4);
            }
            const Field* field = query.findField(name);
            if (!field || field->kind() != FieldKind::Data)
                throw DatabaseError(QStringLiteral("Polecenie aktualizacji zbioru '%1' używa "
                                                   "nieznanego pola '%2'")
                                        .arg(query.quotedName(), name),
                    0, {}, {}, sql);
            const size_t slot = size_t(field->index());
            // An insert passes no old values, so an OLD_ parameter in it is bound without a value
            // instead of reading past the end.
            const QVariant& value
                = old ? (slot < oldValues.size() ? oldValues[slot] : QVariant()) : row.values[slot];
            bindColumn(statement, i, value, field->type());
        }
        while (statement.step()) { }
        statement.reset();
        session->touch();
    } catch (const DatabaseError& error) {
        // The statement stays in the session's cache, so it is reset on the failing path too,
        // before anyone runs it again.
        statement.reset();
        throw error.withContext(error.table(), sql);
    }
}

// ---- the query ----------------------------------------------------------------------

QueryDataset::QueryDataset(const QString& name)
    : Dataset(name)
{
}

// Both master connections call lambdas that hold this query, so they must be cut before it is
// gone.
QueryDataset::~QueryDataset()
{
    releaseStatement();
    QObject::disconnect(masterData_);
    QObject::disconnect(masterGone_);
}

void QueryDataset::setSql(const QStringList& lines)
{
    sql_ = lines;
    sqlChanged();
}

void QueryDataset::setSql(const QString& text)
{
    setSql(text.split(QLatin1Char('\n')));
}

void QueryDataset::addSql(const QString& line)
{
    sql_ << line;
    sqlChanged();
}

void QueryDataset::setSqlLine(int index, const QString& line)
{
    if (index < 0 || index >= sql_.size())
        throw DatabaseError(
            QStringLiteral("Zapytanie '%1' nie ma wiersza %2").arg(quotedName()).arg(index));
    sql_[index] = line;
    sqlChanged();
}

// Unlike the other line edits, an index out of range is no error: below 0 puts the line first,
// past the end puts it last.
void QueryDataset::insertSqlLine(int index, const QString& line)
{
    sql_.insert(std::clamp<qsizetype>(index, 0, sql_.size()), line);
    sqlChanged();
}

void QueryDataset::removeSqlLine(int index)
{
    if (index < 0 || index >= sql_.size())
        throw DatabaseError(
            QStringLiteral("Zapytanie '%1' nie ma wiersza %2").arg(quotedName()).arg(index));
    sql_.removeAt(index);
    sqlChanged();
}

void QueryDataset::clearSql()
{
    sql_.clear();
    sqlChanged();
}

// Every change of the text ends here. The query is closed and its statement released before the
// new text is set, and the parameter list is rebuilt from that text.
void QueryDataset::sqlChanged()
{
    if (isActive())
        close();
    releaseStatement();
    text_ = sql_.join(QLatin1Char('\n'));
    std::vector<Param> params;
    for (const QString& name : parameterNames(sqlText())) {
        Param param{name, QVariant()};
        // A parameter that is still in the text keeps its value, whatever the case of its name;
        // one that has gone loses it.
        for (const Param& old : params_) {
            if (old.name.compare(name, Qt::CaseInsensitive) == 0)
                param.value = old.value;
        }
        params.push_back(param);
    }
    // The list is replaced as a whole, so a pointer or reference obtained from findParam or
    // paramByName does not outlive a change of the text.
    params_ = std::move(params);
}

std::vector<Param>& QueryDataset::params()
{
    return params_;
}

Param* QueryDataset::findParam(const QString& name)
{
    // The name may be given with its leading colon, so :Id and id find the same parameter.
    QString key = name;
    if (key.startsWith(':'))
        key.remove(0, 1);
    for (Param& param : params_) {
        if (param.name.compare(key, Qt::CaseInsensitive) == 0)
            return &param;
    }
    return nullptr;
}

Param& QueryDataset::paramByName(const QString& name)
{
    if (Param* param = findParam(name))
        return *param;
    throw DatabaseError(
        QStringLiteral("Zapytanie '%1' nie ma parametru '%2'").arg(quotedName(), name));
}

void QueryDataset::setParam(const QString& name, const QVariant& value)
{
    paramByName(name).value = value;
}

void QueryDataset::setMacro(const QString& name, const QString& text)
{
    macros_.insert(name.toLower(), text);
    if (isActive())
        close();
    releaseStatement();
    // The entries are found by the text before macros were put in, so they would go on giving the
    // old macro's text if they were kept.
    prepared_.clear();
}

QString QueryDataset::macro(const QString& name) const
{
    // A macro that was not set reads as an empty string here, whereas using it in the text is an
    // error.
    return macros_.value(name.toLower());
}

// The member pointer picks what to search by: the text as written or the resolved one. An entry
// counts only for the same session, folder and table stamp, and a stamp of 0 matches nothing. The
// pointer given is good only until the list changes.
QueryDataset::Prepared* QueryDataset::findPrepared(QString Prepared::*key, const QString& value)
{
    const quint64 stamp = session()->tablesStamp();
    for (Prepared& p : prepared_) {
        if (p.*key == value && stamp != 0 && p.tablesStamp == stamp && p.session == session()
            && p.folder == folder())
            return &p;
    }
    return nullptr;
}

QString QueryDataset::preparedText()
{
    // The calculations reopen their queries many times per row.
    if (const Prepared* p = findPrepared(&Prepared::sql, text_))
        return p->text;
    const QString& text = text_;
    QString out;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n;) {
        if (const qsizetype skip = skipQuoted(text, i)) {
            out += QStringView(text).mid(i, skip);
            i += skip;
            continue;
        }
        // Only a percent sign directly before a name is a macro: in "from %Tab where a % 2 = 0"
        // the first is replaced and the second stays.
        if (text.at(i) == '%' && i + 1 < n && isNameStart(text.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(text.at(j)))
                ++j;
            const QString name = text.mid(i + 1, j - i - 1);
            const auto it = macros_.constFind(name.toLower());
            if (it == macros_.constEnd())
                throw DatabaseError(QStringLiteral("Makro '%%1' zapytania '%2' nie ma wartości")
                                        .arg(name, quotedName()));
            // The macro's text is put in as it is and not scanned again, so a macro inside a macro
            // is not expanded.
            out += *it;
            i = j;
            continue;
        }
        out += text.at(i);
        ++i;
    }
    QString resolved = session()->resolveSql(out, folder());
    // The bound only caps memory.
    constexpr size_t Bound = 8;
    // The oldest entry goes first, which also clears out entries whose stamp has passed.
    if (prepared_.size() >= Bound)
        prepared_.erase(prepared_.begin());
    prepared_.push_back({session(), folder(), session()->tablesStamp(), text_, resolved, {}});
    return resolved;
}

// Gives the result's columns, kept with the prepared text when possible. onRow says that the
// statement stands on its first row, so types can be read from its values.
std::shared_ptr<const std::vector<FieldDef>> QueryDataset::statementColumns(
    const engine::Statement& statement, bool onRow)
{
    // Shared where they are kept: a wide payroll row has hundreds, and a
    // calculation opens its queries thousands of times.
    Prepared* p = findPrepared(&Prepared::text, statement.sql());
    if (p && p->columns && int(p->columns->size()) == statement.columnCount())
        return p->columns;
    auto columns = std::make_shared<const std::vector<FieldDef>>(resultColumns(statement, false));
    // An expression's type is told by its first row, which differs from open to open.
    if (std::any_of(columns->begin(), columns->end(),
            [](const FieldDef& def) { return def.type == FieldType::Unknown; }))
        return onRow ? std::make_shared<const std::vector<FieldDef>>(resultColumns(statement, true))
                     : columns;
    if (p)
        p->columns = columns;
    return columns;
}

// Does nothing while a statement is held. The session it came from is remembered, as
// releaseStatement may give it back only there.
void QueryDataset::prepare()
{
    if (statement_)
        return;
    if (!session())
        throw DatabaseError(QStringLiteral("Zbiór danych '%1' nie ma sesji").arg(quotedName()));
    if (sqlText().trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("Zapytanie '%1' nie ma tekstu SQL").arg(quotedName()));
    statement_ = session()->takeStatement(preparedText());
    statementSession_ = session();
}

void QueryDataset::unprepare()
{
    if (isActive())
        close();
    releaseStatement();
}

void QueryDataset::releaseStatement()
{
    // If the query has moved to another session meanwhile, the statement is destroyed instead of
    // being handed to a session that did not make it.
    if (statement_ && statementSession_ == session() && session())
        session()->giveBackStatement(std::move(statement_));
    statement_.reset();
}

// Drops the statement outright instead of returning it to the session.
void QueryDataset::doReleaseStatements()
{
    statement_.reset();
}

QVariantList QueryDataset::bindParams(engine::Statement& statement)
{
    Dataset* master = master_ ? master_->dataset() : nullptr;
    QVariantList values;
    for (int i = 1; i <= statement.parameterCount(); ++i) {
        const QString name = statement.parameterName(i).mid(1);
        const Param* param = findParam(name);
        QVariant value = param ? param->value : QVariant();
        // Only a parameter that was never given a value looks to the master. One set to a typed
        // null is valid and stays null, even if the master has a field of that name.
        if (!value.isValid() && master && master->isActive()) {
            if (const Field* field = master->findField(name))
                value = field->value();
        }
        bindValue(statement, i, value);
        values << value;
    }
    // Noted at every binding, so masterChanged can tell whether the master's values differ from
    // those the rows were read with.
    masterKey_ = masterKey();
    return values;
}

void QueryDataset::execSql()
{
    // Must come before prepare, as closing releases the statement.
    if (isActive())
        close();
    prepare();
    engine::Statement& statement = *statement_;
    statement.reset();
    try {
        bindParams(statement);
        // Rows the command may return are stepped over and dropped.
        while (statement.step()) { }
        rowsAffected_ = statement.changes();
        statement.reset();
        session()->touch();
    } catch (const DatabaseError& error) {
        statement.reset();
        session()->touch();
        throw error.withContext(QString(), statement.sql());
    }
}

// ---- rows ------------------------------------------------------------------------

void QueryDataset::doOpen()
{
    prepare();
    engine::Statement& statement = *statement_;
    statement.reset();
    // Checked before the first step, so a command that returns no rows is refused without having
    // been run.
    if (statement.columnCount() == 0)
        throw DatabaseError(
            QStringLiteral("Polecenie zapytania '%1' nie zwraca wierszy").arg(quotedName()), 0, {},
            {}, statement.sql());
    rows_.clear();
    rows_.restartIds();
    deleted_.clear();
    fetching_ = false;
    passed_ = 0;
    opened_ = {};
    QString readKey;
    try {
        const QVariantList values = bindParams(statement);
        // A query that cannot write may take the rows the same text and
        // values gave while nothing could have changed them; a forward-only
        // one holds them only one at a time.
        if (!cachedUpdates_ && !updateObject_ && !forwardOnly_)
            readKey = Session::readKey(statement.sql(), values);
        // Rows kept from an earlier read replace running the statement. fetching_ stays false, so
        // the result counts as complete. The values go into new rows with ids of this opening, and
        // this query's own filter is applied to them.
        if (const Session::KeptRead* kept = session()->keptRows(readKey)) {
            statement.reset();
            opened_ = kept->versions;
            setDataFieldDefs(*kept->read.defs);
            rows_.refilter(rowFilter());
            for (const std::vector<QVariant>& values : kept->read.rows) {
                auto row = std::make_shared<Row>();
                row->id = rows_.takeId();
                row->values = values;
                rows_.append(std::move(row));
            }
            return;
        }
        fetching_ = statement.step();
    } catch (const DatabaseError& error) {
        statement.reset();
        throw error.withContext(QString(), statement.sql());
    }
    if (!readKey.isEmpty())
        opened_ = session()->readVersions(statement);
    columns_ = statementColumns(statement, fetching_);
    const std::vector<FieldDef>& defs = *columns_;
    setDataFieldDefs(defs);
    rows_.refilter(rowFilter());
    // An empty result is complete as well and is kept, so the same text and values need not run
    // again.
    if (!fetching_) {
        statement.reset();
        if (opened_.transaction != 0)
            session()->keepRows(readKey, {columns_, {}}, opened_);
        return;
    }
    auto row = std::make_shared<Row>();
    row->id = rows_.takeId();
    row->values = readRow(statement, defs);
    rows_.append(row);
    if (forwardOnly_) {
        // A first row hidden by the filter is dropped at once, so the buffer starts with one shown
        // row or none.
        if (rows_.shownCount() == 0)
            rows_.all().pop_back();
        return;
    }
    // Only a result read whole is kept, and only where it can stand.
    if (fetchMore(packetSize_) || opened_.transaction == 0)
        return;
    Session::RowsRead read{columns_, {}};
    read.rows.reserve(rows_.all().size());
    // Rows hidden by the filter are included, so a later open with another filter still gets the
    // whole result.
    for (const RowPtr& stored : rows_.all())
        read.rows.push_back(stored->values);
    session()->keepRows(readKey, std::move(read), opened_);
}

bool QueryDataset::unchangedSinceOpen()
{
    return isActive() && session() && session()->unchangedSince(opened_);
}

// Reads until upTo rows are stored, counting those the filter hides. True means more may follow;
// false means the end was reached, now or earlier.
bool QueryDataset::fetchMore(int upTo)
{
    if (!fetching_)
        return false;
    engine::Statement& statement = *statement_;
    const std::vector<FieldDef>& defs = *columns_;
    try {
        while (rows_.storedCount() < upTo) {
            if (!statement.step()) {
                finishFetch();
                return false;
            }
            auto row = std::make_shared<Row>();
            row->id = rows_.takeId();
            row->values = readRow(statement, defs);
            rows_.append(row);
        }
    } catch (...) {
        // Ending the fetch here keeps the loops that wait on fetching_ from stepping a failed
        // statement again.
        finishFetch();
        throw;
    }
    return true;
}

void QueryDataset::finishFetch()
{
    fetching_ = false;
    if (statement_)
        statement_->reset();
}

void QueryDataset::doClose()
{
    opened_ = {};
    // Resets the statement before it goes back to the session at the end of this method.
    finishFetch();
    columns_.reset();
    rows_.clear();
    deleted_.clear();
    // A closed query holds no statement: the session keeps it for the next
    // open of the same text, and finalizes it before its connection closes.
    releaseStatement();
}

void QueryDataset::doRefresh()
{
    // Reading again would throw away changes not yet written, so while there are any only the
    // filter is applied anew.
    if (updatesPending()) {
        rows_.refilter(rowFilter());
        return;
    }
    doClose();
    doOpen();
}

void QueryDataset::doFilterChanged()
{
    rows_.refilter(rowFilter());
}

bool QueryDataset::doFetch(int row)
{
    if (row < 0)
        return false;
    if (forwardOnly_)
        return fetchForward(row);
    // A packet may bring no shown row at all when the filter hides it, hence a loop and not a
    // single fetch.
    while (fetching_ && row >= rows_.shownCount())
        fetchMore(rows_.storedCount() + packetSize_);
    return row < rows_.shownCount();
}

// passed_ counts the shown rows already dropped, so the row held has the position passed_. Holding
// row 0 and asked for row 1, it reads one more: if shown, row 0 is removed and passed_ becomes 1;
// if hidden, the new row is dropped and the next one tried. At the end of the result the last
// shown row stays.
bool QueryDataset::fetchForward(int row)
{
    // A row passed was there; only reading it again is refused (doRow).
    while (row >= passed_ + rows_.shownCount()) {
        const int shown = rows_.shownCount();
        if (!fetchMore(rows_.storedCount() + 1))
            return false;
        // Kept: the row just read when shown, else the one before it.
        if (rows_.shownCount() == shown) {
            rows_.all().pop_back();
        } else if (shown > 0) {
            rows_.remove(0);
            ++passed_;
        }
    }
    return true;
}

void QueryDataset::checkBackward(int row) const
{
    if (forwardOnly_ && row < passed_)
        throw DatabaseError(
            QStringLiteral("Zapytanie '%1' czyta wiersze tylko naprzód").arg(quotedName()));
}

// Counting reads the whole result to its end, which can be costly on a large one.
int QueryDataset::doRowCount()
{
    if (forwardOnly_)
        throw DatabaseError(
            QStringLiteral("Zapytanie '%1' czyta wiersze tylko naprzód i nie zna ich liczby")
                .arg(quotedName()));
    while (fetching_)
        fetchMore(rows_.storedCount() + packetSize_);
    return rows_.shownCount();
}

RowPtr QueryDataset::doRow(int row)
{
    checkBackward(row);
    return rows_.at(row - passed_);
}

int QueryDataset::doFindRow(qint64 id)
{
    // The row may not have been fetched yet, so the rest is read before searching.
    if (!forwardOnly_)
        doRowCount();
    const int row = rows_.find(id);
    return row < 0 ? -1 : passed_ + row;
}

bool QueryDataset::doCanModify() const
{
    return !forwardOnly_ && (cachedUpdates_ || updateObject_);
}

// Setting the value already in force is allowed even while the query is open.
void QueryDataset::setForwardOnly(bool forwardOnly)
{
    if (forwardOnly == forwardOnly_)
        return;
    if (isActive())
        throw DatabaseError(QStringLiteral("Zbiór danych '%1' jest otwarty: zmiana sposobu "
                                           "czytania niemożliwa")
                                .arg(quotedName()));
    forwardOnly_ = forwardOnly;
}

// Fixed while open, because it decides at opening whether kept rows may be used, and at each post
// whether a change is marked or written.
void QueryDataset::setCachedUpdates(bool cached)
{
    if (cached == cachedUpdates_)
        return;
    if (isActive())
        throw DatabaseError(QStringLiteral("Zbiór danych '%1' jest otwarty: zmiana trybu "
                                           "aktualizacji niemożliwa")
                                .arg(quotedName()));
    cachedUpdates_ = cached;
}

int QueryDataset::doPost(PostKind kind, Row& row, int position, const std::vector<bool>&)
{
    // Reads the rest first, so that an appended row lands after the last row of the result and no
    // reading is under way during the write.
    doRowCount();
    auto stored = std::make_shared<Row>(row);
    stored->calculatedGeneration = 0;
    if (kind == PostKind::Update) {
        const RowPtr previous = rows_.at(position);
        if (cachedUpdates_) {
            // An inserted row stays inserted however often it is edited, as the database does not
            // have it yet.
            stored->status = previous->status == Row::Status::Inserted ? Row::Status::Inserted
                                                                       : Row::Status::Modified;
            // Only the values before the first edit are kept: 5 changed to 6 and then to 7 still
            // has 5 as its original, which is what the OLD_ parameters must match.
            stored->original = previous->original
                ? previous->original
                : std::make_shared<const std::vector<QVariant>>(previous->values);
        } else {
            // Written before the buffer is touched, so a failing statement leaves the old row in
            // place. Inserts and deletes keep the same order.
            updateObject_->apply(UpdateSql::Kind::Modify, *this, *stored, previous->values);
            stored->status = Row::Status::Unmodified;
            stored->original.reset();
        }
        stored->id = previous->id;
        rows_.replace(position, stored);
        return position;
    }
    if (cachedUpdates_) {
        stored->status = Row::Status::Inserted;
    } else {
        updateObject_->apply(UpdateSql::Kind::Insert, *this, *stored, {});
        stored->status = Row::Status::Unmodified;
    }
    stored->original.reset();
    stored->id = rows_.takeId();
    // Tells the caller the id of the stored row, which is a copy of the one posted.
    row.id = stored->id;
    return rows_.insert(kind == PostKind::Insert ? position : rows_.shownCount(), stored);
}

void QueryDataset::doDelete(int row)
{
    const RowPtr removed = rows_.at(row);
    if (cachedUpdates_) {
        // A row inserted and deleted before being applied just disappears, as there is nothing in
        // the database to delete.
        if (removed->status != Row::Status::Inserted) {
            auto kept = std::make_shared<Row>(*removed);
            if (!kept->original)
                kept->original = std::make_shared<const std::vector<QVariant>>(removed->values);
            kept->status = Row::Status::Deleted;
            deleted_.push_back(kept);
        }
    } else {
        updateObject_->apply(UpdateSql::Kind::Delete, *this, *removed, removed->values);
    }
    rows_.remove(row);
}

bool QueryDataset::updatesPending() const
{
    if (!deleted_.empty())
        return true;
    // Looks at the stored rows, so changes the filter hides count too.
    return std::any_of(rows_.all().begin(), rows_.all().end(),
        [](const RowPtr& row) { return row->status != Row::Status::Unmodified; });
}

void QueryDataset::applyUpdates()
{
    checkActive();
    checkBrowseMode();
    if (!updatesPending())
        return;
    if (!updateObject_)
        throw DatabaseError(
            QStringLiteral("Zapytanie '%1' nie ma poleceń aktualizacji").arg(quotedName()));
    {
        Transaction transaction(*session());
        // Deletes run first, so a new row can take over a unique key that a deleted one held.
        for (const RowPtr& row : deleted_)
            updateObject_->apply(UpdateSql::Kind::Delete, *this, *row, *row->original);
        for (const RowPtr& row : rows_.all()) {
            if (row->status == Row::Status::Modified)
                updateObject_->apply(UpdateSql::Kind::Modify, *this, *row, *row->original);
            else if (row->status == Row::Status::Inserted)
                updateObject_->apply(UpdateSql::Kind::Insert, *this, *row, {});
        }
        transaction.commit();
    }
    // Reached only after the commit, so when a statement throws, the marks and the deleted rows
    // remain and the changes can be applied again.
    deleted_.clear();
    for (RowPtr& row : rows_.all()) {
        if (row->status == Row::Status::Unmodified)
            continue;
        // A changed copy takes the row's place, so whoever still holds the old row does not see it
        // altered.
        auto committed = std::make_shared<Row>(*row);
        committed->status = Row::Status::Unmodified;
        committed->original.reset();
        row = committed;
    }
    resync(position());
}

// Rebuilds the rows as they were read: inserted ones go, modified ones get their original values
// and deleted ones return. The cursor stays on its row if that survives, else it goes to the
// first.
void QueryDataset::cancelUpdates()
{
    if (!isActive())
        return;
    cancel();
    const qint64 currentId = position() >= 0 ? doRow(position())->id : 0;
    std::vector<RowPtr> restored;
    for (const RowPtr& row : rows_.all()) {
        if (row->status == Row::Status::Inserted)
            continue;
        if (row->status == Row::Status::Modified) {
            auto original = std::make_shared<Row>(*row);
            original->values = *row->original;
            original->status = Row::Status::Unmodified;
            original->original.reset();
            original->calculatedGeneration = 0;
            restored.push_back(original);
        } else {
            restored.push_back(row);
        }
    }
    for (const RowPtr& row : deleted_) {
        auto original = std::make_shared<Row>(*row);
        original->values = *row->original;
        original->status = Row::Status::Unmodified;
        original->original.reset();
        original->calculatedGeneration = 0;
        // Back among the rows in the order they were read.
        const auto at = std::lower_bound(restored.begin(), restored.end(), original,
            [](const RowPtr& a, const RowPtr& b) { return a->id < b->id; });
        restored.insert(at, original);
    }
    deleted_.clear();
    rows_.all() = std::move(restored);
    rows_.refilter(rowFilter());
    const int row = currentId ? doFindRow(currentId) : -1;
    resync(row >= 0 ? row : (doRowCount() > 0 ? 0 : -1));
    notifyLayoutChanged();
}

// ---- master ------------------------------------------------------------------------

void QueryDataset::setMasterSource(DataSource* source)
{
    if (source == master_)
        return;
    QObject::disconnect(masterData_);
    QObject::disconnect(masterGone_);
    master_ = source;
    if (!master_)
        return;
    masterData_
        = QObject::connect(master_, &DataSource::dataChanged, master_, [this](Field* field) {
              // A null field means the master's record as a whole may have changed; a change of
              // one field does not reopen the query.
              if (!field)
                  masterChanged();
          });
    // This connection has no receiver object to end it, so only the explicit disconnects do.
    masterGone_ = QObject::connect(master_, &QObject::destroyed, [this] { master_ = nullptr; });
}

// Collects the values bindParams would take from the master, in parameter order. Parameters with a
// value of their own are left out, so the master cannot cause a reopening through them.
QVariantList QueryDataset::masterKey() const
{
    QVariantList key;
    Dataset* master = master_ ? master_->dataset() : nullptr;
    if (!master || !master->isActive())
        return key;
    for (const Param& param : params_) {
        if (param.value.isValid())
            continue;
        if (const Field* field = master->findField(param.name))
            key << field->value();
    }
    return key;
}

void QueryDataset::masterChanged()
{
    if (!isActive())
        return;
    const QVariantList key = masterKey();
    // The master may report a change that leaves these values alone; the rows would come out for
    // the same parameters, so they stay.
    if (key == masterKey_)
        return;
    const ControlsDisabled quiet(*this);
    close();
    open();
}

} // namespace db
