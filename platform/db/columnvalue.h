#pragma once

#include <QString>
#include <QVariant>

#include "platform/db/engine.h"
#include "platform/db/schema.h"

// How values of each field type are stored in and read from the engine: shared
// by table and query datasets and the update statements.
namespace db {

// The field type a declared SQL type names ("VARCHAR(30)" is String of size 30).
FieldType fieldTypeOfDeclared(const QString& declared, int* size = nullptr);

// A column of the statement's current row in the storage form of `type` (see
// Field); Unknown takes the engine's value as it is.
QVariant readColumn(const engine::Statement& statement, int column, FieldType type);

// Binds a value held in the storage form of `type`.
void bindColumn(engine::Statement& statement, int index, const QVariant& value, FieldType type);

// The text a date, time or date-time is stored as.
QString storedDate(const QDate& date);
QString storedTime(const QTime& time);
QString storedDateTime(const QDateTime& moment);

QString quoteIdentifier(const QString& name);

} // namespace db
