#pragma once

#include <QString>
#include <QVariant>
#include <vector>

#include "platform/db/engine.h"
#include "platform/db/field.h"
#include "platform/db/schema.h"

// How values of each field type are stored in and read from the engine: shared
// by table and query datasets and the update statements.
namespace db {

// The field type a declared SQL type names ("VARCHAR(30)" is String of size 30).
FieldType fieldTypeOfDeclared(const QString& declared, int* size = nullptr);

// A column of the statement's current row in the storage form of `type` (see
// Field); Unknown takes the engine's value as it is.
QVariant readColumn(const engine::Statement& statement, int column, FieldType type);
// The same into `value`, which keeps its storage where the new value fits it:
// a row read again and again (a detail read for every master row) allocates
// nothing for a text no one else holds.
void readColumnInto(
    const engine::Statement& statement, int column, FieldType type, QVariant& value);

// The columns of a statement's result: named as the engine names them (a
// repeated name gets "_1", "_2"), typed by their declared types; with onRow,
// a column without one takes the type of its value in the current row.
std::vector<FieldDef> resultColumns(const engine::Statement& statement, bool onRow);
// The current row's columns in the storage forms of `defs`.
std::vector<QVariant> readRow(
    const engine::Statement& statement, const std::vector<FieldDef>& defs);

// Binds a value held in the storage form of `type`.
void bindColumn(engine::Statement& statement, int index, const QVariant& value, FieldType type);

// The text a date, time or date-time is stored as.
QString storedDate(const QDate& date);
QString storedTime(const QTime& time);
QString storedDateTime(const QDateTime& moment);
// The same written into `out`, which has room for 32 characters; they return
// the end of what they wrote.
char* putStoredDate(char* out, const QDate& date);
char* putStoredTime(char* out, const QTime& time);
char* putStoredDateTime(char* out, const QDateTime& moment);

QString quoteIdentifier(const QString& name);

} // namespace db
