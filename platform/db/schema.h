#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

// The schema catalogue: every table of the program is declared once, in code,
// by the subsystem that owns it, and registered here. Creating an installation
// or a firm creates every registered table of that folder kind.
namespace db {

class Session;

// The kind of data folder a table lives in; one database file per folder.
enum class FolderKind { Administration, Dictionary, Firm };

// Field and column types. In the database: Integer, SmallInt and Boolean (0/1)
// are INTEGER, AutoInc is INTEGER PRIMARY KEY AUTOINCREMENT (the row's key,
// never reused), Float and Money are REAL, Date is ISO text "yyyy-MM-dd", Time
// "HH:mm:ss.zzz", DateTime "yyyy-MM-dd HH:mm:ss.zzz", String is text of at most
// size characters (longer values are cut on assignment, never refused), Memo unlimited text, Blob
// bytes. LargeInt only arises from query expressions (COUNT(*)). The declared SQL type names the
// field type, so query results know their types too.
enum class FieldType {
    Unknown,
    String,
    Memo,
    Integer,
    SmallInt,
    LargeInt,
    AutoInc,
    Float,
    Money,
    Boolean,
    Date,
    Time,
    DateTime,
    Blob,
};

QString fieldTypeName(FieldType type);
bool isTextType(FieldType type);
bool isIntegerType(FieldType type);
// Integer types, Float and Money.
bool isNumericType(FieldType type);
bool isDateTimeType(FieldType type);

struct ColumnDef {
    QString name;
    FieldType type = FieldType::String;
    // Characters for String; 0 otherwise.
    int size = 0;
    // Post refuses a row without a value here.
    bool required = false;
};

// A named index: gives an ORDER BY and a key for key searches. Texts of a
// case-insensitive index sort and compare with PL_NOCASE, others with PL.
struct IndexDef {
    QString name;
    QStringList fields;
    bool unique = false;
    bool descending = false;
    bool caseInsensitive = false;
};

// A table as the catalogue declares it. Built fluently:
//   TableDef("f0008Y&D", FolderKind::Firm)
//       .autoInc("Id").integer("Rok").string("Opis", 40)
//       .primaryKey({"Id"}).index("idxRok", {"Rok"});
class TableDef {
public:
    TableDef() = default;
    TableDef(const QString& name, FolderKind folder);

    // The table name: the data file's name without its extension ("f0001Y&D").
    const QString& name() const { return name_; }
    FolderKind folder() const { return folder_; }

    TableDef& column(const QString& name, FieldType type, int size = 0, bool required = false);
    TableDef& autoInc(const QString& name) { return column(name, FieldType::AutoInc); }
    TableDef& integer(const QString& name) { return column(name, FieldType::Integer); }
    TableDef& smallInt(const QString& name) { return column(name, FieldType::SmallInt); }
    TableDef& floating(const QString& name) { return column(name, FieldType::Float); }
    TableDef& money(const QString& name) { return column(name, FieldType::Money); }
    TableDef& boolean(const QString& name) { return column(name, FieldType::Boolean); }
    TableDef& date(const QString& name) { return column(name, FieldType::Date); }
    TableDef& time(const QString& name) { return column(name, FieldType::Time); }
    TableDef& dateTime(const QString& name) { return column(name, FieldType::DateTime); }
    TableDef& string(const QString& name, int size)
    {
        return column(name, FieldType::String, size);
    }
    TableDef& memo(const QString& name) { return column(name, FieldType::Memo); }
    TableDef& blob(const QString& name) { return column(name, FieldType::Blob); }

    // The primary index (an empty index name selects it). A single AutoInc
    // field is the row key itself; other keys become a unique index.
    TableDef& primaryKey(const QStringList& fields);
    TableDef& index(const QString& name, const QStringList& fields, bool unique = false,
        bool descending = false, bool caseInsensitive = false);
    TableDef& index(const IndexDef& index);

    const std::vector<ColumnDef>& columns() const { return columns_; }
    const std::vector<IndexDef>& indexes() const { return indexes_; }
    const QStringList& primaryKeyFields() const { return primaryKey_; }
    const ColumnDef* findColumn(const QString& name) const;
    const IndexDef* findIndex(const QString& name) const;

    // CREATE TABLE and CREATE INDEX statements, names qualified by schema when given.
    QStringList createStatements(const QString& schema = {}) const;

private:
    QString name_;
    FolderKind folder_ = FolderKind::Firm;
    std::vector<ColumnDef> columns_;
    std::vector<IndexDef> indexes_;
    QStringList primaryKey_;
};

// The registry of table definitions. Names compare case-insensitively and
// without a ".db" extension, like table names everywhere in this layer.
class Catalogue {
public:
    // The program's catalogue, filled by the subsystems at start-up.
    static Catalogue& global();

    // Adds or replaces the definition of that name.
    void add(const TableDef& table);
    const TableDef* find(const QString& name) const;
    std::vector<const TableDef*> tables(FolderKind folder) const;
    std::vector<const TableDef*> tables() const;
    void clear();

private:
    std::vector<TableDef> tables_;
};

// The canonical form of a table name for comparisons: lower case, without a
// trailing ".db" of any case ("F0022y&d.DB" -> "f0022y&d").
QString tableKey(const QString& name);

// Name of the database file inside a data folder.
QString databaseFileName();
// Path of the database file of a data folder.
QString databasePath(const QString& folder);

// Creates the database of a data folder: every table of the catalogue of that
// folder kind, with its indexes, in one transaction, and the data version table
// at version 0. Tables that exist already are left alone. Creates the folder
// when missing. Throws DatabaseError; then nothing of it was written.
void createDatabase(
    FolderKind folder, const QString& folderPath, const Catalogue& catalogue = Catalogue::global());

// The data version of a folder's database (table "DataVersion"); 0 when unset.
int dataVersion(Session& session, const QString& folderPath);

// Runs one upgrade step on a folder's database in one transaction together with
// raising the data version to `version`. Runs nothing and returns false when the
// database is at `version` or later already. When the step throws, the
// transaction is rolled back and the error propagates.
bool runUpgradeStep(Session& session, const QString& folderPath, int version,
    const std::function<void(Session&)>& step);

} // namespace db
