/*
 * Reads and changes the administration database of an installation: firms, users, groups and their
 * rights, along with the data folders of the firms. The constructor refuses a folder it cannot
 * use, opens the session and finishes firms whose creation was interrupted; the methods then share
 * that session. Changes follow one pattern: copy and normalise the input, check it, write inside a
 * transaction, commit last. Refusals are thrown as AdminError before the commit. Queries go
 * through rows, which returns complete lists, and inserts go through insertRow, which checks the
 * column names against the table catalogue.
 */
#include "standins/admin/adminstore.h"

#include "admin/qvuser.h"
#include "app/alltables.h"
#include "common/checkdigits.h"
#include "platform/db/columnvalue.h"
#include "platform/db/engine.h"
#include "platform/db/repair.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"
#include "platform/db/statementreset.h"
#include "platform/db/transaction.h"
#include "platform/sys/formats.h"
#include "platform/sys/removetree.h"
#include "standins/admin/adminerror.h"
#include "standins/admin/creationguard.h"
#include "standins/admin/textcheck.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace standin {
namespace {

QString characterCount(qint64 characters)
{
    return sys::countOf(
        characters, QStringLiteral("znak"), QStringLiteral("znaki"), QStringLiteral("znaków"));
}

// Some statements below spell these table names out in their text instead of using the constants,
// so a change of name has to be made in both places.
const QString firmTable = QStringLiteral("D00002AD");
// The data module reads the firms under this second name; both carry every firm.
const QString firmCopyTable = QStringLiteral("Firma");
const QString groupRightsTable = QStringLiteral("D00003AD");
const QString groupTable = QStringLiteral("D00005AD");
const QString membershipTable = QStringLiteral("D00006AD");
const QString userRightsTable = QStringLiteral("D00008AD");
const QString userTable = QStringLiteral("D00013AD");

// Doubles any quote inside the name, as SQL asks of a quoted identifier: a"b becomes "a""b".
QString quoted(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// Keeps the digits and drops the allowed separators, so "123-456-32-18" with "- " allowed gives
// 1234563218. Any other character empties the whole result, which the callers' length checks then
// reject.
QString digitsOf(const QString& text, const QString& allowed)
{
    QString digits;
    for (QChar c : text) {
        if (c.isDigit())
            digits.append(c);
        else if (!allowed.contains(c))
            return {};
    }
    return digits;
}

// Weighted sum modulo 11, with a remainder of 10 standing for 0. For 123456785 and the nine-digit
// weights the sum is 192, 192 % 11 is 5, and the last digit is 5, so it matches. There must be
// more digits than weights, because the loop indexes without a check.
bool checkDigitMatches(const QString& digits, const QList<int>& weights)
{
    int sum = 0;
    for (qsizetype i = 0; i < weights.size(); ++i)
        sum += digits.at(i).digitValue() * weights.at(i);
    return sum % 11 % 10 == digits.back().digitValue();
}

// The firm number of a firm folder's name ("F00012" gives 12); 0 for any
// other name.
int firmFolderNumber(const QString& name)
{
    // Exactly five digits, so F12 or F000123 do not count as firm folders. F00000 yields 0 as well
    // and is thus treated like a foreign name; firm numbers start at 1.
    static const QRegularExpression pattern(QStringLiteral("^F(\\d{5})$"));
    const QRegularExpressionMatch match = pattern.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// Turns a missing definition into an AdminError, so callers can use the reference without testing
// for null.
const db::TableDef& tableDef(const QString& name)
{
    const db::TableDef* def = programCatalogue().find(name);
    if (!def)
        throw AdminError(QStringLiteral("Brak definicji tabeli %1.").arg(name));
    return *def;
}

} // namespace

// The first nine digits are weighted and the remainder modulo 11 must equal the tenth. 1234563218
// gives 118, and 118 % 11 is 8, its last digit. Unlike in a REGON, a remainder of 10 makes the
// number invalid instead of standing for 0.
bool isValidNip(const QString& nip)
{
    const QString digits = digitsOf(nip.trimmed(), QStringLiteral("- "));
    if (digits.size() != 10)
        return false;
    int sum = 0;
    const int weights[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    for (int i = 0; i < 9; ++i)
        sum += digits.at(i).digitValue() * weights[i];
    return sum % 11 != 10 && sum % 11 == digits.at(9).digitValue();
}

// Nine digits use eight weights and fourteen use thirteen, leaving the last digit as the check
// digit. Other lengths are refused, including the empty result digitsOf gives for a stray
// character.
bool isValidRegon(const QString& regon)
{
    const QString digits = digitsOf(regon.trimmed(), QStringLiteral(" "));
    if (digits.size() == 9)
        return checkDigitMatches(digits, {8, 9, 2, 3, 4, 5, 6, 7});
    if (digits.size() == 14)
        return checkDigitMatches(digits, {2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8});
    return false;
}

// Links a column to its label, its option name, its section and the FirmData member that holds it.
// Trimming, checking, reading and writing a firm all loop over this list, so an entry added here
// is handled by each of them; its column must exist in the firm table, or checkText throws. The
// list is built on the first call and shared afterwards.
const QList<FirmField>& firmFields()
{
    static const QList<FirmField> fields = [] {
        const QString basic = QStringLiteral("Dane podstawowe");
        const QString seat = QStringLiteral("Adres siedziby");
        const QString tax = QStringLiteral("Urząd skarbowy");
        const QString zus = QStringLiteral("ZUS");
        return QList<FirmField>{
            {"NazwaPelna", "Nazwa pełna", "nazwa-pelna", basic, &FirmData::nazwaPelna},
            {"NazwaSkrocona", "Nazwa skrócona", "nazwa-skrocona", basic, &FirmData::nazwaSkrocona},
            {"NIP", "NIP", "nip", basic, &FirmData::nip},
            {"REGON", "REGON", "regon", basic, &FirmData::regon},
            {"BankRachunek", "Rachunek bankowy", "bank-rachunek", basic, &FirmData::bankRachunek},
            {"Panstwo", "Państwo", "panstwo", seat, &FirmData::panstwo},
            {"Wojewodztwo", "Województwo", "wojewodztwo", seat, &FirmData::wojewodztwo},
            {"Powiat", "Powiat", "powiat", seat, &FirmData::powiat},
            {"Gmina", "Gmina", "gmina", seat, &FirmData::gmina},
            {"Ulica", "Ulica", "ulica", seat, &FirmData::ulica},
            {"Dom", "Nr domu", "dom", seat, &FirmData::dom},
            {"Lokal", "Nr lokalu", "lokal", seat, &FirmData::lokal},
            {"KodPocztowy", "Kod pocztowy", "kod-pocztowy", seat, &FirmData::kodPocztowy},
            {"Miejscowosc", "Miejscowość", "miejscowosc", seat, &FirmData::miejscowosc},
            {"Poczta", "Poczta", "poczta", seat, &FirmData::poczta},
            {"Telefon", "Telefon", "telefon", seat, &FirmData::telefon},
            {"USNazwa", "Nazwa urzędu", "us-nazwa", tax, &FirmData::usNazwa},
            {"KOD_US", "Kod urzędu", "kod-us", tax, &FirmData::kodUs},
            {"USUlica", "Ulica", "us-ulica", tax, &FirmData::usUlica},
            {"USDom", "Nr domu", "us-dom", tax, &FirmData::usDom},
            {"USKodPocztowy", "Kod pocztowy", "us-kod-pocztowy", tax, &FirmData::usKodPocztowy},
            {"USMiasto", "Miejscowość", "us-miasto", tax, &FirmData::usMiasto},
            {"USKonto_PIT", "Rachunek podatku dochodowego (PIT)", "us-konto-pit", tax,
                &FirmData::usKontoPit},
            {"ZUSNazwa", "Nazwa", "zus-nazwa", zus, &FirmData::zusNazwa},
            {"ZUSOddzial", "Oddział", "zus-oddzial", zus, &FirmData::zusOddzial},
            {"ZUSAdres", "Adres", "zus-adres", zus, &FirmData::zusAdres},
            {"ZUSKodPocztowy", "Kod pocztowy", "zus-kod-pocztowy", zus, &FirmData::zusKodPocztowy},
            {"ZUSMiasto", "Miejscowość", "zus-miasto", zus, &FirmData::zusMiasto},
            {"ZUSTelefon", "Telefon", "zus-telefon", zus, &FirmData::zusTelefon},
            {"ZUSNKP", "Numer konta płatnika (NKP)", "zus-nkp", zus, &FirmData::zusNkp},
            {"ZUSRachunek", "Rachunek bankowy ZUS", "zus-rachunek", zus, &FirmData::zusRachunek},
        };
    }();
    return fields;
}

AdminStore::AdminStore(const QString& root)
    : paths_(root)
{
    requireCleanText(root, QStringLiteral("Ścieżka folderu instalacji"));
    // Asked before isInstallation, so an installation that another system account owns is reported
    // as such, with the owner's name, and not as missing.
    if (const QString closed = unreadableInstallationPart(paths_.root()); !closed.isEmpty()) {
        const QString owner = QFileInfo(closed).owner();
        throw AdminError(
            QStringLiteral("Instalacja systemu QUVOMAX w folderze „%1” jest niedostępna dla tego "
                           "konta systemu: „%2” należy do konta „%3”, a pliki instalacji może "
                           "czytać tylko ich właściciel. Proszę uruchomić program z konta, które "
                           "utworzyło instalację.")
                .arg(paths_.root(), QDir::toNativeSeparators(closed),
                    owner.isEmpty() ? QStringLiteral("?") : owner));
    }
    if (!isInstallation(paths_.root()))
        throw AdminError(QStringLiteral("W folderze „%1” nie ma instalacji systemu QUVOMAX.")
                             .arg(paths_.root()));
    // The session would take a cut file for a new database and make one.
    db::rejectHollowDatabase(paths_.adminData());
    session_ = std::make_unique<db::Session>();
    session_->attach(paths_.adminData(), db::FolderKind::Administration);
    // Needs the attached session, because it looks firms up by number to decide what becomes of
    // their folders.
    finishInterruptedFirms();
}

// Maps the firm number to the path of a folder still under its building name. Hidden entries are
// listed too, and a building name whose target is no firm folder is passed over.
QMap<int, QString> AdminStore::firmFoldersBeingBuilt()
{
    QMap<int, QString> found;
    const QDir data(paths_.data());
    for (const QString& name : data.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QString target;
        if (!isBuildingFolderName(name, &target))
            continue;
        if (const int numer = firmFolderNumber(target))
            found.insert(numer, data.filePath(name));
    }
    return found;
}

// Settles what addFirm left behind when it was stopped. The firm's row decides: addFirm commits it
// before the folder is moved, so a building folder with a row only lacks its final move, and one
// without a row belongs to a creation that was given up.
void AdminStore::finishInterruptedFirms()
{
    const QMap<int, QString> building = firmFoldersBeingBuilt();
    for (auto it = building.begin(); it != building.end(); ++it) {
        const QString target = paths_.firmRoot(it.key());
        // Caught for each folder separately, so one that cannot be moved or removed neither stops
        // the others nor keeps the store from opening.
        try {
            // A firm whose row was committed gets the folder that was made for
            // it; a folder whose firm never came to be is dropped, and so is a
            // link under its name, which no run of ours made.
            if (firmByNumber(it.key()) && !QFileInfo::exists(target)
                && !QFileInfo(it.value()).isSymLink())
                putInPlace(it.value(), target);
            else
                sys::removeTree(it.value());
        } catch (const sys::Error&) {
            // What cannot be finished here stays, and the check lists it.
        }
    }
}

// Lists two sorts of folder: those with a proper firm name but no firm in the database, and those
// still under a building name, which finishInterruptedFirms has already tried to settle when the
// store was opened.
QStringList AdminStore::strayFirmFolders()
{
    QStringList stray;
    const QDir data(paths_.data());
    for (const QString& name : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const int numer = firmFolderNumber(name);
        if (numer != 0 && !firmByNumber(numer))
            stray.append(data.filePath(name));
    }
    for (const QString& folder : firmFoldersBeingBuilt())
        stray.append(folder);
    return stray;
}

// Defined here, where db::Session is a complete type for the unique_ptr that deletes it.
AdminStore::~AdminStore() = default;

// Runs a select and returns its whole result, each row as a map from column name to value. As
// nothing stays open afterwards, a caller may run another query while it loops over the rows, as
// users does for the memberships.
QList<QVariantMap> AdminStore::rows(const QString& sql, const QVariantMap& params)
{
    db::engine::Statement& statement = session_->cachedStatement(session_->resolveSql(sql));
    // The statement comes from a cache and may still carry the values of an earlier call; a
    // parameter not given this time must not inherit them.
    statement.clearBindings();
    for (auto it = params.begin(); it != params.end(); ++it) {
        // Names are accepted with or without the leading colon. One that the statement does not
        // contain gets index 0 and is skipped without an error.
        const QString name = it.key().startsWith(u':') ? it.key() : u':' + it.key();
        if (const int index = statement.parameterIndex(name))
            db::bindValue(statement, index, it.value());
    }
    QList<QVariantMap> result;
    // Resets the cached statement on leaving the function, also when reading a row throws, so that
    // the next user finds it ready to run.
    const db::StatementReset reset(statement);
    while (statement.step()) {
        QVariantMap row;
        for (int c = 0; c < statement.columnCount(); ++c)
            row.insert(
                statement.columnName(c), db::readColumn(statement, c, db::FieldType::Unknown));
        result.append(row);
    }
    return result;
}

// Checks a text against the definition of the column it is meant for, so that the limit comes from
// the catalogue and is not repeated here. The length applies to String columns only; the label is
// what the message calls the field.
void AdminStore::checkText(
    const QString& table, const QString& column, const QString& value, const QString& label)
{
    requireCleanText(value, QStringLiteral("Pole „%1”").arg(label));
    const db::ColumnDef* def = tableDef(table).findColumn(column);
    if (!def)
        throw AdminError(QStringLiteral("Tabela %1 nie ma kolumny %2.").arg(table, column));
    if (def->type == db::FieldType::String && value.size() > def->size)
        throw AdminError(QStringLiteral("Pole „%1” może mieć najwyżej %2 (podano %3).")
                             .arg(label, characterCount(def->size))
                             .arg(value.size()));
}

// Builds the statement from the map, whose keys are column names. NAZWA and opcjead for a group
// give ("NAZWA","opcjead") VALUES (:p0,:p1). Values travel as parameters, and a column name enters
// the text only after it is found in the catalogue, in the catalogue's spelling.
void AdminStore::insertRow(const QString& table, const QVariantMap& values)
{
    const db::TableDef& def = tableDef(table);
    QStringList columns;
    QStringList placeholders;
    QVariantMap params;
    int n = 0;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const db::ColumnDef* column = def.findColumn(it.key());
        if (!column)
            throw AdminError(QStringLiteral("Tabela %1 nie ma kolumny %2.").arg(table, it.key()));
        const QString param = QStringLiteral("p%1").arg(n++);
        columns.append(quoted(column->name));
        placeholders.append(u':' + param);
        params.insert(param, it.value());
    }
    session_->execSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(quoted(def.name()), columns.join(u','), placeholders.join(u',')),
        params);
}

// One more than the highest number used by a row or by a folder: with firm 7 as the last row and a
// folder F00012 left on disk, the result is 13. It may exceed the permitted range, so addFirm
// checks it afterwards. An empty database with no folders gives 1.
int AdminStore::nextFirmNumber()
{
    int highest
        = session_->scalar(QStringLiteral("SELECT COALESCE(MAX(\"Numer\"), 0) FROM \"D00002AD\""))
              .toInt();
    // A folder that belongs to no firm keeps its number: the new firm must not
    // find its data folder taken.
    const QDir data(paths_.data());
    for (const QString& name : data.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        highest = std::max(highest, firmFolderNumber(name));
    return highest + 1;
}

void AdminStore::createModuleFolder(const QString& folder, int module)
{
    // Only this system's module has tables in the catalogue; a sibling's folder stays empty.
    const auto kind = module == moduleYD ? std::optional(db::FolderKind::Firm) : std::nullopt;
    // mkpath also succeeds for a folder that already exists, which setFirmModule relies on, having
    // made the folder through its guard beforehand.
    if (!QDir().mkpath(folder))
        throw AdminError(QStringLiteral("Nie można utworzyć folderu „%1”.").arg(folder));
    if (kind)
        createFolderDatabase(*kind, folder, programCatalogue());
}

// Changes data itself, trimming the fields and supplying a missing short name, so callers hand in
// a copy. The result holds the values to write, keyed by column. The number and the modules are
// left out, because only addFirm and setFirmModule write those.
QVariantMap AdminStore::identificationValues(FirmData& data)
{
    for (const FirmField& field : firmFields())
        data.*field.member = (data.*field.member).trimmed();
    if (data.nazwaPelna.isEmpty())
        throw AdminError(QStringLiteral("Należy podać pełną nazwę firmy."));
    // The trim follows the cut, since the hundredth character may be a blank between two words.
    if (data.nazwaSkrocona.isEmpty())
        data.nazwaSkrocona = data.nazwaPelna.left(100).trimmed();
    // Tax number, REGON and bank accounts may be left empty; they are checked only when given.
    if (!data.nip.isEmpty() && !isValidNip(data.nip))
        throw AdminError(QStringLiteral("Niepoprawny NIP: „%1”.").arg(data.nip));
    if (!data.regon.isEmpty() && !isValidRegon(data.regon))
        throw AdminError(QStringLiteral("Niepoprawny REGON: „%1”.").arg(data.regon));
    for (const QString* account : {&data.bankRachunek, &data.usKontoPit, &data.zusRachunek}) {
        if (!account->isEmpty() && !IsValidNrb(*account))
            throw AdminError(
                QStringLiteral("Niepoprawny numer rachunku bankowego: „%1”.").arg(*account));
    }
    if (data.podatkiTyp < 0 || data.podatkiTyp > 2)
        throw AdminError(
            QStringLiteral("Typ podatków firmy musi być liczbą 0, 1 lub 2 (podano %1).")
                .arg(data.podatkiTyp));
    QVariantMap values;
    for (const FirmField& field : firmFields()) {
        checkText(firmTable, field.column, data.*field.member, field.label);
        values.insert(field.column, data.*field.member);
    }
    values.insert(QStringLiteral("PodatkiTyp"), data.podatkiTyp);
    return values;
}

// The upper bound is the largest number that the five digits of a firm folder's name can hold.
void checkFirmNumber(int numer)
{
    if (numer < 1 || numer > 99999)
        throw AdminError(
            QStringLiteral("Numer firmy musi być liczbą od 1 do 99999 (podano %1).").arg(numer));
}

// Creates the firm's rows and its folders as one operation and returns the new ID. Everything that
// can be judged from the input alone is checked before the transaction starts. Within it, the
// number is settled, the rows are inserted and the folders are built; the move to the final name
// follows the commit.
int AdminStore::addFirm(const FirmData& input)
{
    FirmData data = input;
    const QVariantMap identification = identificationValues(data);
    for (int module : data.modules) {
        if (moduleCode(module).isEmpty())
            throw AdminError(QStringLiteral("Nieznany moduł: %1.").arg(module));
    }
    QVariantMap values = data.extra;
    // Inserted over the extra values, so where both name a column the checked identification value
    // wins.
    values.insert(identification);
    // Extra columns have no label of their own, so the column name serves as one in the message.
    // Values of other types have no length to check.
    for (auto it = data.extra.begin(); it != data.extra.end(); ++it) {
        if (it.value().typeId() == QMetaType::QString)
            checkText(firmTable, it.key(), it.value().toString(), it.key());
    }

    db::Transaction transaction(*session_);
    // Zero asks for the next free number. It is chosen inside the transaction that also inserts
    // the row, so choosing and using the number belong together.
    if (data.numer == 0)
        data.numer = nextFirmNumber();
    checkFirmNumber(data.numer);
    if (firmByNumber(data.numer))
        throw AdminError(QStringLiteral("Firma o numerze %1 już istnieje.").arg(data.numer));
    const QString firmRoot = paths_.firmRoot(data.numer);
    // The building name is tested as well: a leftover there that could not be cleared on opening
    // would otherwise get mixed up with the new firm's files.
    if (QFileInfo::exists(firmRoot) || QFileInfo::exists(buildingFolder(firmRoot)))
        throw AdminError(
            QStringLiteral("Folder danych firmy „%1” już istnieje, choć firmy o numerze %2 nie ma "
                           "w bazie administratora. Proszę usunąć lub przenieść ten folder.")
                .arg(firmRoot)
                .arg(data.numer));

    values.insert(QStringLiteral("Numer"), data.numer);
    values.insert(QStringLiteral("MODULY"), modulesText(data.modules));
    insertRow(firmTable, values);
    const int id = int(session_->connection().lastInsertId());
    if (programCatalogue().find(firmCopyTable)) {
        // The copy receives the ID that the first insert produced. updateFirm and setFirmModule
        // address both tables by that one ID, so the two must agree.
        values.insert(QStringLiteral("ID"), id);
        insertRow(firmCopyTable, values);
    }

    creationStep("firm-row");

    // The folder is built aside and takes its place after the commit: a run
    // stopped before the commit leaves no folder under the firm's name, one
    // stopped after it leaves a folder the next opening of the store puts in
    // place (finishInterruptedFirms).
    CreationGuard guard;
    const QString building = buildingFolder(firmRoot);
    if (!guard.makeFolder(building))
        throw AdminError(QStringLiteral("Nie można utworzyć folderu „%1”.").arg(building));
    for (int module : data.modules)
        createModuleFolder(building + u'/' + moduleCode(module), module);
    creationStep("firm-folders");
    transaction.commit();
    // Only after the commit is the folder released from the guard. Released earlier, it would
    // outlive a commit that failed, with no firm to belong to.
    guard.keep();
    creationStep("firm-committed");
    try {
        putInPlace(building, firmRoot);
    } catch (const AdminError& error) {
        throw AdminError(
            QStringLiteral("Firmę nr %1 zapisano, ale jej folderu danych nie udało się "
                           "umieścić na miejscu:\n%2\nZostanie to dokończone przy "
                           "następnym uruchomieniu programu.")
                .arg(data.numer)
                .arg(error.message()));
    }
    return id;
}

QList<FirmInfo> AdminStore::firms()
{
    QList<FirmInfo> result;
    for (const QVariantMap& row : rows(QStringLiteral(
             "SELECT \"ID\", \"Numer\", \"NazwaPelna\", \"NazwaSkrocona\", \"NIP\", \"MODULY\" "
             "FROM \"D00002AD\" ORDER BY \"Numer\""))) {
        result.append(
            {row.value(QStringLiteral("ID")).toInt(), row.value(QStringLiteral("Numer")).toInt(),
                row.value(QStringLiteral("NazwaPelna")).toString(),
                row.value(QStringLiteral("NazwaSkrocona")).toString(),
                row.value(QStringLiteral("NIP")).toString(),
                row.value(QStringLiteral("MODULY")).toString()});
    }
    return result;
}

// Searches the list read afresh from the database, so rows written earlier in the current
// transaction are found too.
std::optional<FirmInfo> AdminStore::firmById(int id)
{
    for (const FirmInfo& firm : firms()) {
        if (firm.id == id)
            return firm;
    }
    return std::nullopt;
}

std::optional<FirmInfo> AdminStore::firmByNumber(int numer)
{
    for (const FirmInfo& firm : firms()) {
        if (firm.numer == numer)
            return firm;
    }
    return std::nullopt;
}

// Reads back what updateFirm can write, plus the number. The modules and the extra columns are not
// filled in, so the result should not be taken as a full copy of the firm for addFirm.
std::optional<FirmData> AdminStore::firmData(int id)
{
    const QList<QVariantMap> found
        = rows(QStringLiteral("SELECT * FROM \"D00002AD\" WHERE \"ID\" = :id"),
            {{QStringLiteral("id"), id}});
    if (found.isEmpty())
        return std::nullopt;
    const QVariantMap& row = found.first();
    FirmData data;
    data.numer = row.value(QStringLiteral("Numer")).toInt();
    for (const FirmField& field : firmFields())
        data.*field.member = row.value(field.column).toString();
    data.podatkiTyp = row.value(QStringLiteral("PodatkiTyp")).toInt();
    return data;
}

// Writes the identification fields and the tax type. A number or modules set in the input have no
// effect, so data obtained from firmData can be edited and passed back without disturbing them.
void AdminStore::updateFirm(int id, const FirmData& input)
{
    if (!firmById(id))
        throw AdminError(QStringLiteral("Nie znaleziono firmy o identyfikatorze %1.").arg(id));
    FirmData data = input;
    const QVariantMap values = identificationValues(data);
    QStringList assignments;
    QVariantMap params{{QStringLiteral("id"), id}};
    int n = 0;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString param = QStringLiteral("p%1").arg(n++);
        // Column names cannot be bound and are quoted into the text; they come from firmFields,
        // not from the user. The same assignments and parameters then serve both firm tables.
        assignments.append(quoted(it.key()) + QStringLiteral(" = :") + param);
        params.insert(param, it.value());
    }
    db::Transaction transaction(*session_);
    for (const QString& table : {firmTable, firmCopyTable}) {
        if (programCatalogue().find(table))
            session_->execSql(QStringLiteral("UPDATE %1 SET %2 WHERE \"ID\" = :id")
                                  .arg(quoted(table), assignments.join(u',')),
                params);
    }
    transaction.commit();
}

// Switches one module of a firm on or off in both tables. Switching off changes only the text in
// MODULY: the module's folder and data stay, and switching it on again finds them.
void AdminStore::setFirmModule(int firmId, int module, bool on)
{
    const auto firm = firmById(firmId);
    if (!firm)
        throw AdminError(QStringLiteral("Nie znaleziono firmy o identyfikatorze %1.").arg(firmId));
    if (moduleCode(module).isEmpty())
        throw AdminError(QStringLiteral("Nieznany moduł: %1.").arg(module));
    db::Transaction transaction(*session_);
    const QVariantMap params{{QStringLiteral("id"), firmId},
        {QStringLiteral("moduly"), withModule(firm->moduly, module, on)}};
    session_->execSql(
        QStringLiteral("UPDATE \"D00002AD\" SET \"MODULY\" = :moduly WHERE \"ID\" = :id"), params);
    if (programCatalogue().find(firmCopyTable))
        session_->execSql(
            QStringLiteral("UPDATE \"Firma\" SET \"MODULY\" = :moduly WHERE \"ID\" = :id"), params);
    CreationGuard guard;
    const QString folder = paths_.firmRoot(firm->numer) + u'/' + moduleCode(module);
    // The test looks for the database and not for the folder, so an existing database is left
    // alone while an empty folder still gets one.
    if (on && !QFileInfo::exists(db::databasePath(folder))) {
        guard.makeFolder(folder);
        createModuleFolder(folder, module);
    }
    // Committed after the folder is ready, so the database does not name a module whose folder
    // could not be created.
    transaction.commit();
    guard.keep();
}

// Converts module numbers into rights, one position per module as launchPosition gives it.
// Position 0 means an unknown module and is refused; an empty list gives rights with nothing
// granted.
Rights AdminStore::options(const QList<int>& modules) const
{
    Rights rights;
    for (int module : modules) {
        if (launchPosition(module) == 0)
            throw AdminError(QStringLiteral("Nieznany moduł: %1.").arg(module));
        rights.grant(launchPosition(module));
    }
    return rights;
}

// Throws at the first missing group. Callers run it before they write memberships or group rights,
// so none is stored for a group that does not exist.
void AdminStore::checkGroups(const QList<int>& groupIds)
{
    for (int groupId : groupIds) {
        const QVariant found
            = session_->scalar(QStringLiteral("SELECT \"id\" FROM \"D00005AD\" WHERE \"id\" = :id"),
                {{QStringLiteral("id"), groupId}});
        if (found.isNull())
            throw AdminError(
                QStringLiteral("Nie znaleziono grupy o identyfikatorze %1.").arg(groupId));
    }
}

// Expects an identifier already trimmed and upper-cased and a trimmed name. The id is that of the
// user being changed, who may keep his own identifier and name; addUser passes 0 because the new
// user has no ID yet. The password's text is checked only when it is going to be stored, and an
// empty one is not refused.
void AdminStore::checkUser(const UserData& data, int id, bool checkPasswordText)
{
    if (data.identyfikator.isEmpty())
        throw AdminError(QStringLiteral("Należy podać identyfikator użytkownika."));
    if (data.identyfikator.contains(u' '))
        throw AdminError(QStringLiteral("Identyfikator użytkownika nie może zawierać spacji."));
    if (data.nazwa.isEmpty())
        throw AdminError(QStringLiteral("Należy podać nazwę użytkownika."));
    checkText(userTable, QStringLiteral("IDENTYFIKATOR"), data.identyfikator,
        QStringLiteral("Identyfikator"));
    checkText(userTable, QStringLiteral("NAZWA"), data.nazwa, QStringLiteral("Nazwa"));
    if (checkPasswordText) {
        requireCleanText(data.haslo, QStringLiteral("Hasło"));
        if (data.haslo.size() > UserPasswordMaxLength)
            throw AdminError(QStringLiteral("Hasło może mieć najwyżej %1 (podano %2).")
                                 .arg(characterCount(UserPasswordMaxLength))
                                 .arg(data.haslo.size()));
    }
    if (const auto other = userByIdentifier(data.identyfikator); other && other->id != id)
        throw AdminError(QStringLiteral("Użytkownik o identyfikatorze „%1” już istnieje.")
                             .arg(data.identyfikator));
    const QVariant sameName = session_->scalar(
        QStringLiteral(
            "SELECT \"ID\" FROM \"D00013AD\" WHERE \"NAZWA\" = :nazwa AND \"ID\" <> :id"),
        {{QStringLiteral("nazwa"), data.nazwa}, {QStringLiteral("id"), id}});
    if (!sameName.isNull())
        throw AdminError(QStringLiteral("Użytkownik o nazwie „%1” już istnieje.").arg(data.nazwa));
    checkGroups(data.groups);
}

// Replaces the user's memberships as a whole, so an empty list removes them all. It opens no
// transaction of its own: the caller's must cover both the delete and the inserts, or a failure
// between them would lose the old groups.
void AdminStore::writeGroups(int userId, const QList<int>& groupIds)
{
    session_->execSql(QStringLiteral("DELETE FROM \"D00006AD\" WHERE \"uzytkid\" = :id"),
        {{QStringLiteral("id"), userId}});
    QList<int> unique = groupIds;
    std::sort(unique.begin(), unique.end());
    // std::unique drops only neighbouring duplicates, hence the sort before it: 3, 1, 3 is written
    // as 1, 3.
    unique.erase(std::unique(unique.begin(), unique.end()), unique.end());
    for (int groupId : unique)
        insertRow(membershipTable,
            {{QStringLiteral("uzytkid"), userId}, {QStringLiteral("grupaid"), groupId}});
}

// The identifier is stored trimmed and in upper case, the form userByIdentifier searches for;
// stored otherwise, the user could not be found at login. The password goes in as a hash only.
int AdminStore::addUser(const UserData& input)
{
    UserData data = input;
    data.identyfikator = data.identyfikator.trimmed().toUpper();
    data.nazwa = data.nazwa.trimmed();
    db::Transaction transaction(*session_);
    checkUser(data, 0, true);
    insertRow(userTable,
        {{QStringLiteral("IDENTYFIKATOR"), data.identyfikator},
            {QStringLiteral("NAZWA"), data.nazwa},
            {QStringLiteral("HASLO"), sys::hashPassword(data.haslo, passwordIterations_)},
            {QStringLiteral("CZYADMIN"), data.admin ? QStringLiteral("T") : QStringLiteral("N")},
            {QStringLiteral("OPCJEAD"), options(data.modules).toString()}});
    const int id = int(session_->connection().lastInsertId());
    writeGroups(id, data.groups);
    transaction.commit();
    return id;
}

void AdminStore::updateUser(int id, const UserData& input, bool changePassword)
{
    UserData data = input;
    data.identyfikator = data.identyfikator.trimmed().toUpper();
    data.nazwa = data.nazwa.trimmed();
    db::Transaction transaction(*session_);
    // An UPDATE that matches no row is no error in SQL, so a missing user has to be looked for
    // explicitly.
    if (!userById(id))
        throw AdminError(
            QStringLiteral("Nie znaleziono użytkownika o identyfikatorze %1.").arg(id));
    checkUser(data, id, changePassword);
    QVariantMap params{
        {QStringLiteral("id"), id},
        {QStringLiteral("ident"), data.identyfikator},
        {QStringLiteral("nazwa"), data.nazwa},
        {QStringLiteral("admin"), data.admin ? QStringLiteral("T") : QStringLiteral("N")},
        {QStringLiteral("opcje"), options(data.modules).toString()},
    };
    session_->execSql(
        QStringLiteral("UPDATE \"D00013AD\" SET \"IDENTYFIKATOR\" = :ident, "
                       "\"NAZWA\" = :nazwa, \"CZYADMIN\" = :admin, \"OPCJEAD\" = :opcje "
                       "WHERE \"ID\" = :id"),
        params);
    // Without changePassword the input's password is neither checked nor written, and the stored
    // hash stays as it was.
    if (changePassword)
        session_->execSql(
            QStringLiteral("UPDATE \"D00013AD\" SET \"HASLO\" = :haslo WHERE \"ID\" = :id"),
            {{QStringLiteral("id"), id},
                {QStringLiteral("haslo"), sys::hashPassword(data.haslo, passwordIterations_)}});
    writeGroups(id, data.groups);
    transaction.commit();
}

// Deletes the rows that refer to the user before the user's own, all in one transaction, so no
// membership or right is left pointing at a missing ID. An unknown ID deletes nothing and raises
// no error.
void AdminStore::removeUser(int id)
{
    db::Transaction transaction(*session_);
    const QVariantMap params{{QStringLiteral("id"), id}};
    session_->execSql(QStringLiteral("DELETE FROM \"D00006AD\" WHERE \"uzytkid\" = :id"), params);
    session_->execSql(
        QStringLiteral("DELETE FROM \"D00008AD\" WHERE \"uzytkownikid\" = :id"), params);
    session_->execSql(
        QStringLiteral("DELETE FROM \"D00012AD\" WHERE \"UZYTKOWNIKID\" = :id"), params);
    session_->execSql(QStringLiteral("DELETE FROM \"D00013AD\" WHERE \"ID\" = :id"), params);
    transaction.commit();
}

QList<UserInfo> AdminStore::users()
{
    QList<UserInfo> result;
    for (const QVariantMap& row : rows(QStringLiteral(
             "SELECT \"ID\", \"IDENTYFIKATOR\", \"NAZWA\", \"HASLO\", \"CZYADMIN\", \"OPCJEAD\" "
             "FROM \"D00013AD\" ORDER BY \"IDENTYFIKATOR\""))) {
        UserInfo user;
        user.id = row.value(QStringLiteral("ID")).toInt();
        user.identyfikator = row.value(QStringLiteral("IDENTYFIKATOR")).toString();
        user.nazwa = row.value(QStringLiteral("NAZWA")).toString();
        user.admin = row.value(QStringLiteral("CZYADMIN")).toString() == QStringLiteral("T");
        user.hasPassword = !row.value(QStringLiteral("HASLO")).toString().isEmpty();
        // Rights that cannot be read count as none. The user stays in the list and can be given
        // new ones, whereas a throw here would also break the lookups by ID and by identifier,
        // which go through this list.
        try {
            user.options = Rights::fromString(row.value(QStringLiteral("OPCJEAD")).toString());
        } catch (const AdminError&) {
            user.options = Rights();
        }
        // One further query per user; it can run inside the loop because the outer rows have
        // already been read in full.
        for (const QVariantMap& membership :
            rows(QStringLiteral("SELECT \"grupaid\" FROM \"D00006AD\" WHERE \"uzytkid\" = :id "
                                "ORDER BY \"grupaid\""),
                {{QStringLiteral("id"), user.id}}))
            user.groups.append(membership.value(QStringLiteral("grupaid")).toInt());
        result.append(user);
    }
    return result;
}

std::optional<UserInfo> AdminStore::userById(int id)
{
    for (const UserInfo& user : users()) {
        if (user.id == id)
            return user;
    }
    return std::nullopt;
}

// Normalises only the wanted identifier, in the same way as addUser does before storing, and then
// compares exactly.
std::optional<UserInfo> AdminStore::userByIdentifier(const QString& identyfikator)
{
    const QString wanted = identyfikator.trimmed().toUpper();
    for (const UserInfo& user : users()) {
        if (user.identyfikator == wanted)
            return user;
    }
    return std::nullopt;
}

// The hash is read and compared inside the store; UserInfo tells callers only whether there is
// one.
bool AdminStore::checkPassword(int userId, const QString& password)
{
    const QVariant stored
        = session_->scalar(QStringLiteral("SELECT \"HASLO\" FROM \"D00013AD\" WHERE \"ID\" = :id"),
            {{QStringLiteral("id"), userId}});
    return sys::verifyPassword(password, stored.toString());
}

// The comparison of names ignores case and runs over groups, which gives a nameless group the name
// "Grupa" and its ID. A new group can therefore not take a name that the list already displays for
// such a one.
int AdminStore::addGroup(const GroupData& input)
{
    GroupData data = input;
    data.nazwa = data.nazwa.trimmed();
    if (data.nazwa.isEmpty())
        throw AdminError(QStringLiteral("Należy podać nazwę grupy."));
    checkText(groupTable, QStringLiteral("NAZWA"), data.nazwa, QStringLiteral("Nazwa grupy"));
    const QVariantMap values{{QStringLiteral("opcjead"), options(data.modules).toString()},
        {QStringLiteral("NAZWA"), data.nazwa}};
    db::Transaction transaction(*session_);
    for (const GroupInfo& group : groups()) {
        if (group.nazwa.compare(data.nazwa, Qt::CaseInsensitive) == 0)
            throw AdminError(QStringLiteral("Grupa „%1” już istnieje.").arg(data.nazwa));
    }
    insertRow(groupTable, values);
    const int id = int(session_->connection().lastInsertId());
    transaction.commit();
    return id;
}

// The rights are written before the new name is checked. A refused name leaves by an exception
// ahead of the commit, so the two updates must stay within the one transaction.
void AdminStore::updateGroup(int id, const GroupData& input)
{
    GroupData data = input;
    data.nazwa = data.nazwa.trimmed();
    db::Transaction transaction(*session_);
    checkGroups({id});
    session_->execSql(
        QStringLiteral("UPDATE \"D00005AD\" SET \"opcjead\" = :opcje WHERE \"id\" = :id"),
        {{QStringLiteral("id"), id}, {QStringLiteral("opcje"), options(data.modules).toString()}});
    if (data.nazwa.isEmpty())
        throw AdminError(QStringLiteral("Należy podać nazwę grupy."));
    checkText(groupTable, QStringLiteral("NAZWA"), data.nazwa, QStringLiteral("Nazwa grupy"));
    for (const GroupInfo& group : groups()) {
        // The group itself is left out of the comparison, so it can keep its name or change only
        // the case of its letters.
        if (group.id != id && group.nazwa.compare(data.nazwa, Qt::CaseInsensitive) == 0)
            throw AdminError(QStringLiteral("Grupa „%1” już istnieje.").arg(data.nazwa));
    }
    session_->execSql(
        QStringLiteral("UPDATE \"D00005AD\" SET \"NAZWA\" = :nazwa WHERE \"id\" = :id"),
        {{QStringLiteral("id"), id}, {QStringLiteral("nazwa"), data.nazwa}});
    transaction.commit();
}

QList<GroupInfo> AdminStore::groups()
{
    QList<GroupInfo> result;
    const QString sql
        = QStringLiteral("SELECT \"id\", \"opcjead\", \"NAZWA\" FROM \"D00005AD\" ORDER BY \"id\"");
    for (const QVariantMap& row : rows(sql)) {
        GroupInfo group;
        group.id = row.value(QStringLiteral("id")).toInt();
        group.nazwa = row.value(QStringLiteral("NAZWA")).toString();
        // A group without a name is shown by its ID, for example "Grupa 5"; the row itself is not
        // changed.
        if (group.nazwa.isEmpty())
            group.nazwa = QStringLiteral("Grupa %1").arg(group.id);
        try {
            group.options = Rights::fromString(row.value(QStringLiteral("opcjead")).toString());
        } catch (const AdminError&) {
            group.options = Rights();
        }
        result.append(group);
    }
    return result;
}

// Changes the memberships alone. User and groups are both verified before writeGroups deletes the
// old ones.
void AdminStore::setUserGroups(int userId, const QList<int>& groupIds)
{
    db::Transaction transaction(*session_);
    if (!userById(userId))
        throw AdminError(
            QStringLiteral("Nie znaleziono użytkownika o identyfikatorze %1.").arg(userId));
    checkGroups(groupIds);
    writeGroups(userId, groupIds);
    transaction.commit();
}

// Sets the rights for one combination of user, module and firm by deleting the old row and
// inserting a new one, which spares the distinction between insert and update. Passing nullopt
// just deletes, while empty rights store a row that grants nothing; userRights reports these two
// cases differently.
void AdminStore::setUserRights(
    int userId, int module, int firmId, const std::optional<Rights>& rights)
{
    db::Transaction transaction(*session_);
    if (!userById(userId))
        throw AdminError(
            QStringLiteral("Nie znaleziono użytkownika o identyfikatorze %1.").arg(userId));
    if (!firmById(firmId))
        throw AdminError(QStringLiteral("Nie znaleziono firmy o identyfikatorze %1.").arg(firmId));
    const QVariantMap key{{QStringLiteral("modulid"), module}, {QStringLiteral("firmaid"), firmId},
        {QStringLiteral("uzytkownikid"), userId}};
    session_->execSql(QStringLiteral("DELETE FROM \"D00008AD\" WHERE \"modulid\" = :modulid AND "
                                     "\"firmaid\" = :firmaid AND \"uzytkownikid\" = :uzytkownikid"),
        key);
    if (rights) {
        // The three key columns are reused as values, so the new row falls under the same key the
        // delete has just cleared.
        QVariantMap values = key;
        values.insert(QStringLiteral("uprawnienia"), rights->toString());
        values.insert(QStringLiteral("haslo"), QString());
        insertRow(userRightsTable, values);
    }
    transaction.commit();
}

// The counterpart of setUserRights for a group, under the key of group, module and firm, with the
// same meaning of nullopt.
void AdminStore::setGroupRights(
    int groupId, int module, int firmId, const std::optional<Rights>& rights)
{
    db::Transaction transaction(*session_);
    checkGroups({groupId});
    if (!firmById(firmId))
        throw AdminError(QStringLiteral("Nie znaleziono firmy o identyfikatorze %1.").arg(firmId));
    const QVariantMap key{{QStringLiteral("grupaid"), groupId}, {QStringLiteral("modulid"), module},
        {QStringLiteral("firmaid"), firmId}};
    session_->execSql(QStringLiteral("DELETE FROM \"D00003AD\" WHERE \"grupaid\" = :grupaid AND "
                                     "\"modulid\" = :modulid AND \"firmaid\" = :firmaid"),
        key);
    if (rights) {
        QVariantMap values = key;
        values.insert(QStringLiteral("uprawnienia"), rights->toString());
        insertRow(groupRightsTable, values);
    }
    transaction.commit();
}

// nullopt says that no row exists for this key, which is not the same as rights with nothing
// granted. Text that Rights::fromString refuses is not caught here as it is in users, so the error
// reaches the caller.
std::optional<Rights> AdminStore::userRights(int userId, int module, int firmId)
{
    const auto found = rows(QStringLiteral("SELECT \"uprawnienia\" FROM \"D00008AD\" WHERE "
                                           "\"modulid\" = :m AND \"firmaid\" = :f AND "
                                           "\"uzytkownikid\" = :u"),
        {{QStringLiteral("m"), module}, {QStringLiteral("f"), firmId},
            {QStringLiteral("u"), userId}});
    if (found.isEmpty())
        return std::nullopt;
    return Rights::fromString(found.first().value(QStringLiteral("uprawnienia")).toString());
}

// Answers for the group's own row only; it does not combine the rights with those of the members,
// and likewise lets an unreadable text throw.
std::optional<Rights> AdminStore::groupRights(int groupId, int module, int firmId)
{
    const auto found = rows(QStringLiteral("SELECT \"uprawnienia\" FROM \"D00003AD\" WHERE "
                                           "\"grupaid\" = :g AND \"modulid\" = :m AND "
                                           "\"firmaid\" = :f"),
        {{QStringLiteral("g"), groupId}, {QStringLiteral("m"), module},
            {QStringLiteral("f"), firmId}});
    if (found.isEmpty())
        return std::nullopt;
    return Rights::fromString(found.first().value(QStringLiteral("uprawnienia")).toString());
}

} // namespace standin
