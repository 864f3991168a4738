/*
 * Opens the tables behind an import of employees from KEDU files and keeps details tied to their
 * masters. The constructor finds the named session, configures the datasets, fills empty
 * dictionary tables and then opens everything in the order given by tables(); the destructor
 * closes in reverse. The tag set during configuration later selects the database folder. Once the
 * tables are open, handlers split file paths, turn codes into dictionary texts and mark, before a
 * person row is posted, whether it stands for itself, which the record filter then tests.
 */
#include "zus/kedu_import/importkedudm.h"

#include "common/globvar.h"
#include "platform/db/error.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"

// The constructor does not set this pointer, but the destructor clears it when it points at the
// object being destroyed.
TImportKEDUDm* ImportKEDUDm = nullptr;

namespace {

const QString SessionName = QStringLiteral("YD");

// Configures without opening: the folder is still unknown here and is derived from the tag just
// before the open. Without an index name the dataset keeps its default order.
void setUp(db::TableDataset& table, db::Session* session, const char* tableName, int tag,
    const char* indexName = nullptr)
{
    table.setSession(session);
    table.setTag(tag);
    table.setTableName(QString::fromLatin1(tableName));
    if (indexName)
        table.setIndexName(QString::fromLatin1(indexName));
}

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Asks for a constant from at most one row, so the cost does not grow with the table; an invalid
// result means there was no row.
bool isEmpty(db::Session& session, const QString& table, const QString& folder)
{
    return !session.scalar(QStringLiteral("SELECT 1 FROM \"%1\" LIMIT 1").arg(table), {}, folder)
                .isValid();
}

// Fills a table only when it holds nothing. A single existing row is enough to leave it alone, so
// a row added to the lists below does not reach a firm whose table is already filled. Every row
// must have a value for each column, in the same order, since values are picked by position.
void insertAll(db::Session& session, const QString& folder, const QString& table,
    const QStringList& columns, const std::vector<QStringList>& rows)
{
    if (!isEmpty(session, table, folder))
        return;
    QStringList names;
    for (const QString& column : columns)
        names << QLatin1Char(':') + column;
    // Columns ID and OPIS give "(ID,OPIS) VALUES (:ID,:OPIS)". The colon belongs to the SQL text
    // alone; the parameter map is keyed by the bare column name.
    const QString sql
        = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
              .arg(table, columns.join(QLatin1Char(',')), names.join(QLatin1Char(',')));
    for (const QStringList& row : rows) {
        QVariantMap params;
        for (int i = 0; i < columns.size(); ++i)
            params.insert(columns[i], row[i]);
        session.execSql(sql, params, folder);
    }
}

} // namespace

void SeedKeduImportDictionaries(db::Session& session, const QString& firmFolder)
{
    // One transaction spans all five tables. It matters because insertAll skips a table that has
    // any row: a table left half filled by a failed insert would not be completed on the next run.
    // An exception leaves before the commit.
    db::Transaction transaction(session);
    insertAll(session, firmFolder, QStringLiteral("DICT_KEDU_IMPORT"),
        {QStringLiteral("ID"), QStringLiteral("OPIS"), QStringLiteral("TABELA_LINIJEK_IMPORTU")},
        {{QStringLiteral("1"), u("Import pracowników z dokumentów ZUS ZUA"),
            QStringLiteral("KEDU_IMPORT_EMPLYS")}});
    // The first value of these rows, IMPORT_ID, refers to the ID of the import type inserted just
    // above.
    const QStringList docColumns{QStringLiteral("IMPORT_ID"), QStringLiteral("NAZWA_DOK_KEDU"),
        QStringLiteral("OPIS"), QStringLiteral("SCIEZKA_TRANSFORMATY")};
    insertAll(session, firmFolder, QStringLiteral("DICT_KEDU_IMPORT_DOCS"), docColumns,
        {{QStringLiteral("1"), QStringLiteral("ZUA"), u("Zgłoszenie do ubezpieczeń ZUS ZUA"),
             QStringLiteral("%BIN%/KEDU2ZUA.xsl")},
            {QStringLiteral("1"), QStringLiteral("RCA"), u("Raport imienny ZUS RCA"),
                QStringLiteral("%BIN%/KEDU2RCA.xsl")},
            {QStringLiteral("1"), QStringLiteral("RSA"), u("Raport imienny ZUS RSA"),
                QStringLiteral("%BIN%/KEDU2RSA.xsl")}});
    insertAll(session, firmFolder, QStringLiteral("DICT_KEDU_IMPORT_STATS"),
        {QStringLiteral("STATUS"), QStringLiteral("OPIS")},
        {{QStringLiteral("010"), u("Import rozpoczęty")},
            {QStringLiteral("020"), u("Wybrany typ importu")},
            {QStringLiteral("030"), u("Wybrane pliki do importu")},
            {QStringLiteral("040"), u("Pliki przeanalizowane")},
            {QStringLiteral("050"), u("Dane sprawdzone")},
            {QStringLiteral("060"), u("Dane pracowników gotowe do wyboru")},
            {QStringLiteral("070"), u("Import zamknięty")},
            {QStringLiteral("071"), u("Pracownicy przeniesieni do kartoteki")}});
    insertAll(session, firmFolder, QStringLiteral("DICT_KEDU_FILES_STATS"),
        {QStringLiteral("FILE_STATS_ID"), QStringLiteral("OPIS")},
        {{QStringLiteral("I"), u("Do importu")}, {QStringLiteral("P"), u("Pominięty")},
            {QStringLiteral("Z"), u("Załadowany")},
            {QStringLiteral("ZT"), u("Załadowany i przetransformowany")},
            {QStringLiteral("ZB"), u("Błąd ładowania")},
            {QStringLiteral("TB"), u("Błąd transformacji")}});
    insertAll(session, firmFolder, QStringLiteral("DICT_ADDRESS_TYPES"),
        {QStringLiteral("ID"), QStringLiteral("OPIS")},
        {{QStringLiteral("M"), u("Adres zameldowania")},
            {QStringLiteral("Z"), u("Adres zamieszkania")},
            {QStringLiteral("K"), u("Adres do korespondencji")}});
    transaction.commit();
}

TImportKEDUDm::TImportKEDUDm(QObject* owner)
    : QObject(owner)
    , session_(db::Session::find(SessionName))
{
    // Throwing here ends construction before any table is touched, and the destructor does not run
    // for such an object.
    if (!session_)
        throw db::DatabaseError(
            QStringLiteral("Sesja bazy danych \"%1\" nie istnieje").arg(SessionName));
    // Some tables get two datasets, so that one can be moved or filtered without disturbing the
    // other.
    setUp(tblKEDUImports, session_, "KEDU_IMPORTS.DB", 10);
    setUp(tblKEDUImports_List, session_, "KEDU_IMPORTS.DB", 10);
    setUp(tblKEDUImportFiles, session_, "KEDU_IMPORT_FILES.DB", 10, "IDX_FILE_IMP_ID");
    setUp(tblKEDUImportEmplys, session_, "KEDU_IMPORT_EMPLYS.DB", 10, "IDX_IMP_PERS_ID");
    setUp(tblKEDUImportEmplys_Analisis, session_, "KEDU_IMPORT_EMPLYS.DB", 10, "IDX_IMP_PERS_ID");
    setUp(tblKEDYImportEmplysAddresses, session_, "KEDU_IMPORT_EMPLYS_ADDRESSES.DB", 10,
        "IDX_POSITION");
    setUp(tblDKeduImports, session_, "DICT_KEDU_IMPORT.DB", 10);
    setUp(tblDKEDUImportDocs, session_, "DICT_KEDU_IMPORT_DOCS.DB", 10);
    setUp(tblKEDUImportStats, session_, "DICT_KEDU_IMPORT_STATS.DB", 10);
    setUp(tblEDUDFilesStats, session_, "DICT_KEDU_FILES_STATS.DB", 10);
    setUp(tblDAddressesTypes, session_, "DICT_ADDRESS_TYPES.DB", 10);
    setUp(tblQuvoEmplys, session_, "f0003Y&D.DB", 10);
    setUp(dtblDefWymEtatow, session_, "D0018y&d.db", 20);

    // These three follow the current import: a detail shows the rows whose IMPORT_ID equals that
    // of the master's row.
    for (db::TableDataset* detail :
        {&tblKEDUImportFiles, &tblKEDUImportEmplys, &tblKEDUImportEmplys_Analisis}) {
        detail->setMasterSource(&dsImports);
        detail->setMasterFields(QStringLiteral("IMPORT_ID"));
    }
    tblKEDYImportEmplysAddresses.setMasterSource(&dsEmplys);
    // The link needs both fields; with LINIA_ID alone, addresses of an equally numbered line in
    // another import would match too.
    tblKEDYImportEmplysAddresses.setMasterFields(QStringLiteral("IMPORT_ID;LINIA_ID"));

    // PATH and FILE are not stored in the table. They are declared before the open and computed
    // from IMPORT_FILE_PATH by the handler set below.
    tblKEDUImportFiles.addField(
        db::FieldDef::calculated(QStringLiteral("PATH"), db::FieldType::String, 250));
    tblKEDUImportFiles.addField(
        db::FieldDef::calculated(QStringLiteral("FILE"), db::FieldType::String, 250));
    tblKEDUImportFiles.onCalcFields = [this](db::Dataset& d) { tblKEDUImportFilesCalcFields(d); };
    // Both datasets write the same table, so they share one handler and REF_LINIA_ID comes out the
    // same whichever of them posts.
    tblKEDUImportEmplys.beforePost
        = [this](db::Dataset& d) { tblKEDUImportEmplys_AnalisisBeforePost(d); };
    tblKEDUImportEmplys_Analisis.beforePost
        = [this](db::Dataset& d) { tblKEDUImportEmplys_AnalisisBeforePost(d); };

    // An older firm has the tables but not yet their delivered rows.
    SeedKeduImportDictionaries(*session_, FirmDbPath);
    // The folder has to be set before the open, and the paths are read at this moment; a later
    // change of FirmDbPath does not move tables already open.
    for (db::TableDataset* table : tables()) {
        table->setFolder(folderForTag(table->tag()));
        table->open();
    }
    tblKEDUImports.fieldByName(QStringLiteral("IMPORT_STATUS")).onGetText
        = [this](const db::Field& f, bool) { return tblKEDUImportsIMPORT_STATUSGetText(f); };
    tblKEDUImportFiles.fieldByName(QStringLiteral("FILE_STATS_ID")).onGetText
        = [this](const db::Field& f, bool) { return tblKEDUImportFilesFILE_STATS_IDGetText(f); };
}

TImportKEDUDm::~TImportKEDUDm()
{
    // Kept in a variable because tables() builds a new vector on each call, and both iterators
    // must come from the same one.
    auto all = tables();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        (*it)->close();
    if (ImportKEDUDm == this)
        ImportKEDUDm = nullptr;
}

// The single list that opening and closing go by: a dataset missing here would get no folder and
// would not be opened.
std::vector<db::TableDataset*> TImportKEDUDm::tables()
{
    // Masters before their details.
    return {&tblDKeduImports, &tblDKEDUImportDocs, &tblKEDUImportStats, &tblEDUDFilesStats,
        &tblDAddressesTypes, &tblQuvoEmplys, &dtblDefWymEtatow, &tblKEDUImports,
        &tblKEDUImports_List, &tblKEDUImportFiles, &tblKEDUImportEmplys,
        &tblKEDUImportEmplys_Analisis, &tblKEDYImportEmplysAddresses};
}

QString TImportKEDUDm::folderForTag(int tag) const
{
    // Tag 20 marks a table of the common dictionary folder; any other tag falls to the firm's
    // folder.
    return tag == 20 ? DictionaryDbPath : FirmDbPath;
}

void TImportKEDUDm::tblKEDUImportFilesCalcFields(db::Dataset& DataSet)
{
    const QString path = DataSet.fieldByName(QStringLiteral("IMPORT_FILE_PATH")).asString();
    // Both separators end the folder part: the paths may come from either system.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(u'\\')) + 1;
    // For "C:\in/a.xml" the last separator is at 5, so cut is 6, PATH is "C:\in/" and FILE is
    // "a.xml". Without a separator both searches give -1, cut is 0, PATH is empty and FILE takes
    // the whole text.
    DataSet.fieldByName(QStringLiteral("PATH")).setAsString(path.left(cut));
    DataSet.fieldByName(QStringLiteral("FILE")).setAsString(path.mid(cut));
}

// Shows "010" as "[010] Import rozpoczęty". The dictionary is queried on each call, and of
// duplicate codes the lowest rowid wins. A code without a description is shown bare.
QString TImportKEDUDm::tblKEDUImportsIMPORT_STATUSGetText(const db::Field& Sender) const
{
    const QString code = Sender.asString();
    try {
        const QVariant description = session_->scalar(
            QStringLiteral("SELECT OPIS FROM \"DICT_KEDU_IMPORT_STATS\" WHERE STATUS = :code "
                           "ORDER BY rowid LIMIT 1"),
            {{QStringLiteral("code"), code}}, FirmDbPath);
        if (description.isValid())
            return QStringLiteral("[%1] %2").arg(code, description.toString());
    } catch (const db::DatabaseError&) {
        // A dictionary that cannot be read leaves the bare code.
    }
    return code;
}

// Unlike the import status, the code keeps its brackets even without a description, and a found
// description is followed by a space: "Z" gives "[Z] Załadowany ".
QString TImportKEDUDm::tblKEDUImportFilesFILE_STATS_IDGetText(const db::Field& Sender) const
{
    const QString code = Sender.asString();
    try {
        const QVariant description = session_->scalar(
            QStringLiteral("SELECT OPIS FROM \"DICT_KEDU_FILES_STATS\" WHERE FILE_STATS_ID = "
                           ":code ORDER BY rowid LIMIT 1"),
            {{QStringLiteral("code"), code}}, FirmDbPath);
        if (description.isValid())
            return QStringLiteral("[%1] %2 ").arg(code, description.toString());
    } catch (const db::DatabaseError&) {
        // A dictionary that cannot be read leaves the bare code.
    }
    return QStringLiteral("[%1]").arg(code);
}

void TImportKEDUDm::tblKEDUImportEmplys_AnalisisBeforePost(db::Dataset& DataSet)
{
    const int line = DataSet.fieldByName(QStringLiteral("LINIA_ID")).asInteger();
    const bool own = DataSet.fieldByName(QStringLiteral("REF_PESEL")).asInteger() == line
        && DataSet.fieldByName(QStringLiteral("REF_NIP")).asInteger() == line
        && DataSet.fieldByName(QStringLiteral("JEST_W_QUVO")).asString().isEmpty();
    DataSet.fieldByName(QStringLiteral("REF_LINIA_ID")).setAsInteger(own ? line : 0);
}

// Accepts rows that the handler above marked with their own line number; a stored 0 fails for any
// line other than 0. The test uses the REF_LINIA_ID in the record, so changes to the reference
// fields count once the row has been posted.
bool TImportKEDUDm::tblKEDUImportEmplysFilterRecord(db::Dataset& DataSet)
{
    return DataSet.fieldByName(QStringLiteral("LINIA_ID")).asInteger()
        == DataSet.fieldByName(QStringLiteral("REF_LINIA_ID")).asInteger();
}
