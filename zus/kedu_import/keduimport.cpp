/*
 * Carries insured persons from the listed KEDU files into the employee register by way of
 * interface tables. StartImport and AddFiles create the rows to work on; RunAnalysis reads the
 * files still marked "I", copies the persons and addresses of ZUA documents and lets
 * AnalysePersons group duplicates; SetPersonView and ChooseToImport serve browsing and picking;
 * TransferToEmployees writes the picked rows. The methods work on the current row of
 * tblKEDUImports, so that cursor must stay on one import throughout. Stages holds the steps
 * reached, and LineCounter numbers the person rows and ties addresses to them. Person rows are
 * written through the analysis cursor, so the browse cursor has to be refreshed afterwards.
 */
#include "zus/kedu_import/keduimport.h"

#include "common/checkdigits.h"
#include "common/globvar.h"
#include "common/importfile.h"
#include "common/msgbox.h"
#include "platform/db/error.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <limits>

namespace {

const QString Pesel = QStringLiteral("PESEL");
const QString Nip = QStringLiteral("NIP");
const QString LiniaId = QStringLiteral("LINIA_ID");
// A row whose REF_LINIA_ID equals its own LINIA_ID is the one picked for transfer. REF_PESEL and
// REF_NIP likewise hold the LINIA_ID of the row that represents all rows with the same identifier.
const QString RefLiniaId = QStringLiteral("REF_LINIA_ID");
const QString RefPesel = QStringLiteral("REF_PESEL");
const QString RefNip = QStringLiteral("REF_NIP");
// Which identifiers of the person the register already has: "PESEL;", "NIP", "PESEL;NIP" or empty.
// A row with text here can be neither chosen nor transferred.
const QString JestWQuvo = QStringLiteral("JEST_W_QUVO");

QString s(db::Dataset& dataset, const QString& name)
{
    return dataset.fieldByName(name).asString();
}

int n(db::Dataset& dataset, const QString& name)
{
    return dataset.fieldByName(name).asInteger();
}

// Takes the text of a sys::Error as it is and decodes the what() of other exceptions as UTF-8, so
// that Polish letters survive in the logs.
QString message(const std::exception& e)
{
    if (const auto* error = dynamic_cast<const sys::Error*>(&e))
        return error->message();
    return QString::fromUtf8(e.what());
}

QString fileNameOf(const QString& path)
{
    // Both separators count, whichever platform the path came from. With neither present both
    // searches give -1, the cut is 0 and the whole text is returned.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(u'\\')) + 1;
    return path.mid(cut);
}

// Ties a stage bit to the status code stored in IMPORT_STATUS. The table is searched from its top,
// so its order decides which code a combination of bits gets.
struct StageCode {
    quint8 bit;
    const char* code;
    // The bits restored from the code: the stage itself and the earlier ones, e.g. "050" gives 31
    // = 16+8+4+2+1. The top entry differs: 191 is 128+63, so bit 64 is not implied by "070".
    quint8 stages;
};

// Highest bit first.
const StageCode StageCodes[] = {
    {128, "070", 191},
    {64, "071", 127},
    {32, "060", 63},
    {16, "050", 31},
    {8, "040", 15},
    {4, "030", 7},
    {2, "020", 3},
    {1, "010", 1},
};

// The employee columns of one address kind, in the order ULICA, NR_DOMU,
// NR_LOKALU, MIEJSCOWOSC, KOD_POCZTOWY, NR_TELEFONU; then GMINA's column and
// the fax's (empty: not copied).
struct AddressColumns {
    const char* kind;
    // Put before the common column name: "Zamiesz" and "Ulica" give "ZamieszUlica", while the
    // empty prefix of "M" gives plain "Ulica".
    const char* prefix;
    // A full column name, used without the prefix.
    const char* district;
    const char* fax;
};

// The kinds must match those TransferZuaDocuments writes to TYP_ADRESU; fitProblems and
// transferPerson look rows up here by that letter, and a row of an unlisted kind would be neither
// measured nor copied.
const AddressColumns Addresses[] = {
    {"M", "", "Dzielnica", "Faks"},
    {"Z", "Zamiesz", "ZamieszDzielnica", nullptr},
    {"K", "Korens", "KorensDzielnica", nullptr},
};

// A column of a person row, the field of the ZUA block it comes from and the
// employee column it goes to (none for codes the card shows otherwise).
struct PersonColumn {
    const char* column;
    const char* block;
    const char* field;
    // Null where transferPerson converts the text first, e.g. a date, the sex or the education
    // number, so that comparing the text's length with the column's width would mean nothing.
    const char* employee;
};

// TransferZuaDocuments reads the blocks by this table and fitProblems takes the widths from it,
// but transferPerson names its employee columns itself. A column added or renamed here for the
// register must be changed there too.
const PersonColumn PersonColumns[] = {
    {"PESEL", "2. ZUA03DAU", "PESEL", "Pesel"},
    {"NIP", "2. ZUA03DAU", "NIP", "NIP"},
    {"RODZ_DOKUMENTU", "2. ZUA03DAU", "RODZ_DOKUMENTU", nullptr},
    {"NUMER_DOKUMENTU", "2. ZUA03DAU", "NUMER_DOKUMENTU", "DowodOsobisty"},
    {"NAZWISKO", "2. ZUA03DAU", "NAZWISKO", "Nazwisko"},
    {"IMIE", "2. ZUA03DAU", "IMIE_PIERWSZE", "ImiePierwsze"},
    {"DATA_URODZENIA", "2. ZUA03DAU", "DATA_UR", nullptr},
    {"DRUGIE_IMIE", "2. ZUA04DEOZ", "IMIE_DRUGIE", "ImieDrugie"},
    {"NAZWISKO_RODOWE", "2. ZUA04DEOZ", "NAZWISKO_RODOWE", "NazwiskoRodowe"},
    {"OBYWATELSTWO", "2. ZUA04DEOZ", "OBYWATELSTWO", "Obywatelstwo"},
    {"PLEC", "2. ZUA04DEOZ", "PLEC", nullptr},
    {"KOD_TYT_UBEZPIECZENIA", "2. ZUA05TYUB", "KOD_TYT_UBEZP", "KodTytuluUbezpiecz"},
    {"DATA_OD_OBOW_UBEZP", "2. ZUA06DOWP", "DATA_OBOW_UBEZP", nullptr},
    {"KOD_ST_NIEZD_DO_PRCY", "2. ZUA10IODZ", "KOD_NIEZDOL_PRCY", "KodNiepelnosprawnosci"},
    {"KOD_ZAWODU", "2. ZUA10IODZ", "KOD_WYK_ZAWODU", "KodWykonywanegoZawodu"},
    {"KOD_WYKSZTALCENIA", "2. ZUA10IODZ", "KOD_WYKSZTALC", nullptr},
    {"KOD_KASY_CH", "2. ZUA11DOKC", "KOD_KASY", "KodKasyChorych"},
    {"NAZWA_KASY_CH", "2. ZUA11DOKC", "NAZWA_KASY", "NazwaKasyChorych"},
};

// An address column of the interface table with its width, and the employee
// column it goes to without the kind's prefix ("" for the district, which
// each kind names itself; none where nothing is copied).
struct AddressColumn {
    const char* column;
    // The longest text accepted for the column. It holds even where nothing is copied to the
    // register; where something is, fitProblems lowers it to the employee column's size if that is
    // smaller.
    int width;
    const char* employee;
};

// The column names serve three times: as field names of the address blocks (the post-office box
// apart), as keys of the collected row and as parameter names of the INSERT in
// TransferZuaDocuments. Renaming one means changing that statement as well.
const AddressColumn AddressFields[] = {
    {"KOD_POCZTOWY", 5, "KodPocztowy"},
    {"MIEJSCOWOSC", 26, "Miejscowosc"},
    {"GMINA", 26, ""},
    {"ULICA", 30, "Ulica"},
    {"NR_DOMU", 7, "NumerDomu"},
    {"NR_LOKALU", 7, "NumerLokalu"},
    {"NR_TELEFONU", 12, "Telefon"},
    {"NR_FAKSU", 12, nullptr},
    {"EMAIL", 30, nullptr},
    {"SKRYTKA_POCZT", 5, nullptr},
};

// The employee column an address field of kind `kind` goes to; empty when none.
QString employeeAddressColumn(const AddressColumns& kind, const AddressColumn& field)
{
    // The exceptions come first, then prefix and common name are joined. For kind "K", ULICA gives
    // "KorensUlica" and EMAIL gives "KorensEMail"; for kind "Z", NR_FAKSU and EMAIL both give an
    // empty name, which fitProblems takes as no register column to compare with.
    const QLatin1String column(field.column);
    if (column == QLatin1String("GMINA"))
        return QString::fromLatin1(kind.district);
    if (column == QLatin1String("NR_FAKSU"))
        return kind.fax ? QString::fromLatin1(kind.fax) : QString();
    if (QLatin1String(kind.kind) == QLatin1String("K")) {
        if (column == QLatin1String("EMAIL"))
            return QStringLiteral("KorensEMail");
        if (column == QLatin1String("SKRYTKA_POCZT"))
            return QStringLiteral("KorensSkrytkaPocz");
    }
    if (!field.employee)
        return {};
    return QString::fromLatin1(kind.prefix) + QString::fromLatin1(field.employee);
}

// A text shortened for a log line.
QString shortened(const QString& text)
{
    // A text of 40 characters is shown whole; one of 41 becomes its first 40 and an ellipsis. This
    // keeps a badly filled field from flooding the log.
    constexpr int Shown = 40;
    return text.size() > Shown ? text.left(Shown) + QStringLiteral("…") : text;
}

QString tooLong(const QString& name, qsizetype length, int width)
{
    return QStringLiteral("pole %1 za długie (długość %2, dopuszczalna %3)")
        .arg(name)
        .arg(length)
        .arg(width);
}

} // namespace

// The data module is held by reference and must outlive this object. The address query is set up
// once here; transferPerson then changes just its two parameters for each person.
TKeduImport::TKeduImport(TImportKEDUDm& dm)
    : dm_(dm)
{
    addressQuery_.setSession(&dm.session());
    addressQuery_.setFolder(FirmDbPath);
    // transferPerson reads the result by position, from row[0] for TYP_ADRESU to row[10] for
    // SKRYTKA_POCZT, so the order of these columns must not change without changing the indexes
    // there.
    addressQuery_.setSql({QStringLiteral("SELECT TYP_ADRESU, GMINA, ULICA, NR_DOMU, NR_LOKALU, "
                                         "MIEJSCOWOSC, KOD_POCZTOWY, NR_TELEFONU, NR_FAKSU, EMAIL, "
                                         "SKRYTKA_POCZT"),
        QStringLiteral("FROM \"KEDU_IMPORT_EMPLYS_ADDRESSES\""),
        QStringLiteral("WHERE IMPORT_ID = :id AND LINE_ID = :line")});
}

TKeduImport::~TKeduImport() = default;

void TKeduImport::analysisLog(const QString& line)
{
    // The callbacks are optional: with none set the line is dropped and the work goes on. The
    // other notifiers below follow the same rule.
    if (onAnalysisLog)
        onAnalysisLog(line);
}

void TKeduImport::transferLog(const QString& line)
{
    if (onTransferLog)
        onTransferLog(line);
}

void TKeduImport::progressMaximum(int maximum)
{
    // A new maximum starts a new count. Without the reset, the relative steps progress(progress_ +
    // 1) would go on from the previous run's position.
    progress_ = 0;
    if (onProgressMaximum)
        onProgressMaximum(maximum);
}

void TKeduImport::progress(int position)
{
    // Remembered even without a listener, because RunAnalysis and TransferToEmployees advance
    // relative to it.
    progress_ = position;
    if (onProgress)
        onProgress(position);
}

void TKeduImport::status(int panel, const QString& text)
{
    if (onStatus)
        onStatus(panel, text);
}

void TKeduImport::idle()
{
    if (onIdle)
        onIdle();
}

QString TKeduImport::ImportStatus() const
{
    return dm_.tblKEDUImports.fieldByName(QStringLiteral("IMPORT_STATUS")).asString();
}

int TKeduImport::ImportId() const
{
    // Read from the table's current row at each call, not kept in a member; moving that cursor
    // changes the import that AddFiles, the copying and the counts refer to.
    return dm_.tblKEDUImports.fieldByName(QStringLiteral("IMPORT_ID")).asInteger();
}

// ---- stages ----

QString TKeduImport::StageStatusCode(quint8 Bits)
{
    // The first hit is the highest bit set, so 5 (4+1) gives "030". With no bit set the result is
    // a null string.
    for (const StageCode& stage : StageCodes)
        if (Bits & stage.bit)
            return QString::fromLatin1(stage.code);
    return {};
}

// Replaces Stages as a whole instead of adding to it: "030" leaves exactly 7. A code missing from
// the table leaves Stages as it was.
void TKeduImport::StageFromStatus(const QString& Code)
{
    for (const StageCode& stage : StageCodes)
        if (Code == QLatin1String(stage.code))
            Stages = stage.stages;
}

void TKeduImport::SetImportStage(quint8 Bit)
{
    // A browsed import keeps both its stored status and Stages unchanged.
    if (BrowseOnly)
        return;
    db::TableDataset& imports = dm_.tblKEDUImports;
    try {
        imports.edit();
        // The code comes from Bit alone, not from the stages gathered so far: 64 stores "071".
        imports.fieldByName(QStringLiteral("IMPORT_STATUS")).setAsString(StageStatusCode(Bit));
        imports.post();
        imports.refreshCurrentRow();
        // Set after the row has been posted and read back, so that an exception on the way leaves
        // the bit unset.
        Stages |= Bit;
    } catch (const std::exception&) {
        // A stage that cannot be stored is not reached; the wizard goes on.
        if (imports.state() != db::DatasetState::Browse)
            imports.cancel();
    }
}

void TKeduImport::StartImport(
    const QString& UserText, const QString& FirmNip, const QString& FirmRegon)
{
    db::TableDataset& imports = dm_.tblKEDUImports;
    imports.append();
    imports.fieldByName(QStringLiteral("IMPORT_DATE")).setAsDate(sys::today());
    imports.fieldByName(QStringLiteral("USER_NAME")).setAsString(UserText);
    imports.fieldByName(QStringLiteral("IMPORT_COMPANY_NIP")).setAsString(FirmNip);
    imports.fieldByName(QStringLiteral("IMPORT_COMPANY_REGON")).setAsString(FirmRegon);
    imports.fieldByName(QStringLiteral("IMPORT_STATUS")).setAsString(QStringLiteral("010"));
    imports.post();
    // Matches the "010" just stored and discards the stages of the import handled before. The
    // appended row stays current, which makes it the import ImportId() reports.
    Stages = 1;
}

// ---- files ----

bool TKeduImport::IsFileListed(const QString& FileName)
{
    db::TableDataset& files = dm_.tblKEDUImportFiles;
    // The folder is left out of the comparison: "a/x.xml" and "b/x.xml" count as the same file,
    // while names differing in case are different ones.
    const QString name = fileNameOf(FileName);
    // The search moves the cursor the file list is shown through, so the position is kept and
    // restored with the controls disabled, and the user sees no jump.
    const db::Bookmark here = files.bookmark();
    bool listed = false;
    files.disableControls();
    for (files.first(); !files.eof() && !listed; files.next())
        listed = fileNameOf(s(files, QStringLiteral("IMPORT_FILE_PATH"))) == name;
    if (files.bookmarkValid(here))
        files.gotoBookmark(here);
    files.enableControls();
    return listed;
}

int TKeduImport::FileCount()
{
    return dm_.tblKEDUImportFiles.recordCount();
}

// Returns the names refused for their length. Names already listed are passed over without being
// reported.
QStringList TKeduImport::AddFiles(const QStringList& FileNames)
{
    QStringList refused;
    db::TableDataset& docs = dm_.tblDKEDUImportDocs;
    db::TableDataset& files = dm_.tblKEDUImportFiles;
    for (const QString& name : FileNames)
        if (QDir::toNativeSeparators(name).size() > MaxImportFilePath)
            refused << name;
    for (docs.first(); !docs.eof(); docs.next()) {
        for (const QString& name : FileNames) {
            // Asked again after each append, so two given paths with the same file name leave one
            // row.
            if (refused.contains(name) || IsFileListed(name))
                continue;
            files.append();
            files.fieldByName(QStringLiteral("IMPORT_ID")).setAsInteger(ImportId());
            files.fieldByName(QStringLiteral("KEDU_DOC"))
                .setAsString(s(docs, QStringLiteral("NAZWA_DOK_KEDU")));
            files.fieldByName(QStringLiteral("IMPORT_FILE_PATH")).setAsString(name);
            // "I" is the one state RunAnalysis works on, so a new row is due for the next
            // analysis.
            files.fieldByName(QStringLiteral("FILE_STATS_ID")).setAsString(QStringLiteral("I"));
            files.post();
        }
    }
    // Without a listed file the stage is not reached, even if the call was made with names that
    // were all refused.
    if (FileCount() > 0)
        SetImportStage(4);
    return refused;
}

void TKeduImport::RemoveFile()
{
    db::TableDataset& files = dm_.tblKEDUImportFiles;
    if (!files.isEmpty())
        files.deleteRecord();
    // Removing the last file takes the stage of chosen files back in memory: quint8(~4) is 251, so
    // 7 becomes 3. The other bits stay.
    if (files.isEmpty())
        Stages &= quint8(~4);
}

// Changes the state only if the current file is still in From, so a caller may ask without
// checking first; an empty list or another state leaves the row alone.
void TKeduImport::SetCurrentFileState(const QString& From, const QString& To)
{
    db::TableDataset& files = dm_.tblKEDUImportFiles;
    if (files.isEmpty() || s(files, QStringLiteral("FILE_STATS_ID")) != From)
        return;
    files.edit();
    files.fieldByName(QStringLiteral("FILE_STATS_ID")).setAsString(To);
    files.post();
}

// ---- analysis ----

QString TKeduImport::ReplaceAll(QString Text, const QString& Pattern, const QString& Replacement)
{
    // One pass is enough here, and the loop below would not end: an empty pattern is found in
    // every text, and a replacement containing the pattern brings it back each time.
    if (Pattern.isEmpty() || Replacement.contains(Pattern))
        return Text.replace(Pattern, Replacement);
    // Repeats because a pass can form the pattern anew: replacing "aa" by "a" turns "aaaa" into
    // "aa" and only then into "a".
    while (Text.contains(Pattern))
        Text.replace(Pattern, Replacement);
    return Text;
}

// Gives an empty path both for a code the dictionary does not have and for a failed lookup; the
// caller cannot tell the two apart.
QString TKeduImport::GetTransformPath(const QString& Code)
{
    try {
        const QVariant path = dm_.tblDKEDUImportDocs.lookup(
            QStringLiteral("NAZWA_DOK_KEDU"), {Code}, QStringLiteral("SCIEZKA_TRANSFORMATY"));
        if (!path.isValid())
            return {};
        // With "/app/bin/" as ModuleBinPath, "%BIN%/KEDU2ZUA.xsl" first becomes
        // "/app/bin//KEDU2ZUA.xsl"; cleanPath then removes the doubled separator.
        return QDir::cleanPath(QDir::fromNativeSeparators(
            ReplaceAll(path.toString(), QStringLiteral("%BIN%"), ModuleBinPath)));
    } catch (const db::DatabaseError&) {
        return {};
    }
}

// Picks the reader class by document code and hands its ownership to the caller. An unknown code
// gives null, after which RunAnalysis logs the failure and leaves the file's state as it was.
std::unique_ptr<TQwYdCustomKEDU> TKeduImport::CreateKeduReader(const QString& Code)
{
    std::unique_ptr<TQwYdCustomKEDU> reader;
    if (Code == QLatin1String("DRA"))
        reader = std::make_unique<TKEDU_DRA>();
    else if (Code == QLatin1String("RSA"))
        reader = std::make_unique<TKEDU_RSA>();
    else if (Code == QLatin1String("RZA"))
        reader = std::make_unique<TKEDU_RZA>();
    else if (Code == QLatin1String("ZUA"))
        reader = std::make_unique<TKEDU_ZUA>();
    else if (Code == QLatin1String("RCA"))
        reader = std::make_unique<TKEDU_RCA>();
    if (!reader)
        return nullptr;
    reader->SetTransformFile(GetTransformPath(Code));
    reader->Open();
    return reader;
}

void TKeduImport::RunAnalysis()
{
    // Clears the status panel and the progress on every way out, an exception from a table
    // included. As a local object it runs after AnalysePersons, whose own progress it resets too.
    struct Finally {
        TKeduImport& self;
        ~Finally()
        {
            self.status(1, {});
            self.progress(0);
        }
    } finally{*this};
    // Readers kept by the previous run are destroyed here; pointers to them must not be held
    // across an analysis.
    Readers.clear();
    db::TableDataset& files = dm_.tblKEDUImportFiles;
    const int count = files.recordCount();
    // Two steps per file, one before and one after the work, skipped files included: 3 files give
    // a maximum of 6.
    progressMaximum(2 * count);
    int number = 0;
    for (files.first(); !files.eof(); files.next()) {
        ++number;
        progress(progress_ + 1);
        const QString path = s(files, QStringLiteral("IMPORT_FILE_PATH"));
        const QString name = fileNameOf(path);
        status(0, QStringLiteral("Plik: %1 z %2").arg(number).arg(count));
        analysisLog(QStringLiteral("Analizowany plik: %1").arg(path));
        status(1, QStringLiteral("Analizowany plik: %1").arg(name));
        const QString state = s(files, QStringLiteral("FILE_STATS_ID"));
        // Files already copied ("ZT") or failed ("ZB", "TB") are logged and skipped. That is why a
        // repeated analysis does not copy the same persons twice.
        if (state != QLatin1String("I")) {
            analysisLog(QStringLiteral("Pominięty; ozn. %1").arg(state));
        } else {
            const QString code = s(files, QStringLiteral("KEDU_DOC"));
            analysisLog(
                QStringLiteral("Transformacja dokumentów do %1 z analizowanego pliku").arg(code));
            std::unique_ptr<TQwYdCustomKEDU> reader = CreateKeduReader(code);
            if (!reader) {
                analysisLog(QStringLiteral("Błąd tworzenia interpretera dokumentów KEDU"));
            } else {
                // The prepared XML goes beside the source, e.g. "x.kdu.xml" for "x.kdu"; the name
                // is empty when no copy is wanted.
                const QString copy = SavePreparedXml ? path + QStringLiteral(".xml") : QString();
                QString newState;
                // Checked before the reader touches the file. A problem found here ends in the
                // same state "ZB" as a failed load, but with its own text in the log.
                const QString problem = ImportFileProblem(path);
                if (!problem.isEmpty()) {
                    analysisLog(problem);
                    newState = QStringLiteral("ZB");
                } else if (reader->LoadKEDUFile(path, copy)) {
                    // Provisional: each outcome of the switch below replaces it before the row is
                    // written.
                    newState = QStringLiteral("Z");
                    if (!LogFileName.isEmpty())
                        reader->OpenLog(LogFileName);
                    // For instance "ZUA=x.xml". The same text goes into IMPORT_DOC of the persons
                    // and names the reader in Readers, so a person row can be matched with the
                    // reader it came from.
                    const QString entry = QStringLiteral("%1=%2").arg(code, name);
                    switch (TransferDocuments(*reader, entry)) {
                    case Transfer::Copied:
                        newState = QStringLiteral("ZT");
                        // Only a reader whose file was copied is kept; the others are destroyed at
                        // the end of this pass. After the move the local pointer is null and must
                        // not be used.
                        Readers.push_back({entry, std::move(reader)});
                        break;
                    case Transfer::TakenBack:
                        // Nothing of the file stayed: the next analysis offers it again.
                        newState = QStringLiteral("I");
                        break;
                    case Transfer::NotTransformed:
                        analysisLog(QStringLiteral("Błąd wykonania transformaty KEDU"));
                        newState = QStringLiteral("TB");
                        break;
                    }
                } else {
                    analysisLog(
                        QStringLiteral("Błąd ładowania pliku %1 do interpretera KEDU").arg(path));
                    if (const QString reason = reader->LoadErrorText(); !reason.isEmpty())
                        analysisLog(reason);
                    newState = QStringLiteral("ZB");
                }
                // Stored after TransferDocuments has ended its transaction, so the rollback of a
                // failed file does not take the new state with it.
                files.edit();
                files.fieldByName(QStringLiteral("FILE_STATS_ID")).setAsString(newState);
                files.post();
            }
        }
        analysisLog(QString());
        progress(progress_ + 1);
        idle();
    }
    // Runs over all persons of the import, not just those of the files read now, since a new file
    // may hold a person found in an earlier one.
    AnalysePersons();
}

// Transforms the file batch by batch and, for ZUA, copies each batch to the interface tables. It
// tells a failed copy (TakenBack) from a failed transformation (NotTransformed); in both cases the
// rows and LineCounter are put back as they were.
TKeduImport::Transfer TKeduImport::TransferDocuments(TQwYdCustomKEDU& Reader, const QString& Entry)
{
    const bool zua = Reader.kind() == TKeduReaderKind::ZUA;
    db::TableDataset& persons = dm_.tblKEDUImportEmplys_Analisis;
    // The whole file in one transaction, each document in its own savepoint:
    // a document is copied whole or not at all, and a file that fails leaves
    // nothing behind.
    db::Transaction file(dm_.session());
    const int firstLine = LineCounter;
    bool copyFailed = false;
    // The order matters: a half-filled row is cancelled before the rollback, and the cursor is
    // refreshed after it so that it no longer shows rows which are gone. With the counter
    // restored, the next file reuses the line numbers.
    const auto undo = [&] {
        if (persons.state() != db::DatasetState::Browse)
            persons.cancel();
        file.rollback();
        LineCounter = firstLine;
        persons.refresh();
    };
    // Showing the result needs the whole file at once, so the batch size is then the largest int;
    // otherwise DocumentsPerBatch limits how many documents are loaded together.
    const bool transformed = Reader.TransformInBatches(
        ShowTransformResult ? std::numeric_limits<int>::max() : DocumentsPerBatch, [&](int before) {
            if (before == 0)
                analysisLog(QStringLiteral("Wynik transformaty w %1").arg(Entry));
            // Other document kinds are transformed but nothing of them is copied; their files
            // still end as Copied.
            if (!zua)
                return true;
            // Declared outside the try so that the handler can name the document that failed; it
            // is still empty if the error came before the first one, and the log then shows "-".
            QString document;
            try {
                TransferZuaDocuments(Reader, Entry, before, document);
                return true;
            } catch (const std::exception& e) {
                undo();
                const auto* conversion = dynamic_cast<const db::ConversionError*>(&e);
                // section() from the first "=" on gives the file name back whole, even if the name
                // itself contains "=".
                analysisLog(
                    QStringLiteral("Błąd w pliku %1, dokument %2%3: %4")
                        .arg(Entry.section(QLatin1Char('='), 1),
                            document.isEmpty() ? QStringLiteral("-") : document,
                            conversion ? QStringLiteral(", pole %1").arg(conversion->fieldName())
                                       : QString(),
                            message(e)));
                analysisLog(QStringLiteral("Z tego pliku nie przeniesiono żadnej osoby."));
                copyFailed = true;
                return false;
            }
        });
    // Must be tested before `transformed`: the callback has already undone the file, and a batch
    // run stopped by a failed copy is not a transformation error.
    if (copyFailed)
        return Transfer::TakenBack;
    if (!transformed) {
        // The transformation can fail after earlier batches were copied. A moved LineCounter shows
        // that persons were written, and only then is their removal worth a line. The test has to
        // precede undo(), which resets the counter.
        if (zua && LineCounter != firstLine)
            analysisLog(QStringLiteral("Z tego pliku nie przeniesiono żadnej osoby."));
        undo();
        return Transfer::NotTransformed;
    }
    file.commit();
    return Transfer::Copied;
}

// Writes today's date, e.g. "05032024" for 5 March 2024, and the current import's user into the
// reader's root record. Each newly loaded batch or whole file needs it again.
void TKeduImport::stampReader(TQwYdCustomKEDU& Reader)
{
    Reader.Root.edit();
    Reader.Root.fieldByName(QStringLiteral("DATE"))
        .setAsString(sys::today().toString(QStringLiteral("ddMMyyyy")));
    Reader.Root.fieldByName(QStringLiteral("USER"))
        .setAsString(s(dm_.tblKEDUImports, QStringLiteral("USER_NAME")));
    Reader.Root.post();
}

// Compares the payer of the current document with the import's firm and notes the result in SPR.
// KEDUDOC must stand on the document to be marked; when the payer agrees, SPR keeps its content.
int TKeduImport::markPayer(TQwYdCustomKEDU& Reader)
{
    TQwVirtualDataset& docs = Reader.KEDUDOC;
    TQwVirtualDataset& dipl = Reader.GetDataset(QStringLiteral("2. ZUA02DIPL"));
    const int result = VerifyPayer({s(dipl, Nip), s(dipl, QStringLiteral("REGON"))});
    docs.edit();
    if (result & PayerCheck::WrongNip)
        docs.fieldByName(QStringLiteral("SPR")).setAsString(QStringLiteral("ZŁY NIP"));
    if (result & PayerCheck::WrongRegon) {
        // Joins the two findings: with both numbers wrong SPR reads "ZŁY NIP; ZŁY REGON".
        QString check = s(docs, QStringLiteral("SPR"));
        if (!check.isEmpty())
            check += QStringLiteral("; ");
        docs.fieldByName(QStringLiteral("SPR")).setAsString(check + QStringLiteral("ZŁY REGON"));
    }
    docs.post();
    return result;
}

void TKeduImport::LoadWholeFile(TQwYdCustomKEDU& Reader)
{
    // The kind is tested last on purpose: a reader of another kind still gets its whole file
    // loaded, it just has no payer to mark. A reader that already holds the file, or fails to load
    // it, is left at that.
    if (Reader.HoldsWholeFile() || !Reader.TransformAndLoad()
        || Reader.kind() != TKeduReaderKind::ZUA)
        return;
    // Loading the whole file puts fresh records in place of the last batch, so the stamp and the
    // payer marks made during the analysis have to be written again.
    stampReader(Reader);
    for (Reader.KEDUDOC.first(); !Reader.KEDUDOC.eof(); Reader.KEDUDOC.next())
        markPayer(Reader);
}

// Returns the bits of the numbers that differ, or Agrees. A number missing from the import is not
// compared, so an import with neither accepts every payer.
int TKeduImport::VerifyPayer(const TPlatnikInfo& Info)
{
    db::TableDataset& imports = dm_.tblKEDUImports;
    const QString nip = s(imports, QStringLiteral("IMPORT_COMPANY_NIP"));
    const QString regon = s(imports, QStringLiteral("IMPORT_COMPANY_REGON"));
    int bits = 0;
    if (!nip.isEmpty() && nip != Info.NIP.trimmed())
        bits |= PayerCheck::WrongNip;
    if (!regon.isEmpty() && regon != Info.REGON.trimmed())
        bits |= PayerCheck::WrongRegon;
    // Agrees may share no bit with WrongNip or WrongRegon, because the callers test those with &
    // on the same result.
    return bits ? bits : PayerCheck::Agrees;
}

// Copies the persons of one loaded batch. DocumentsBefore is the number of documents in earlier
// batches; the headings are logged when it is 0, thus once per file. An exception leaves this
// method for TransferDocuments, which takes back the whole file.
void TKeduImport::TransferZuaDocuments(
    TQwYdCustomKEDU& Reader, const QString& Entry, int DocumentsBefore, QString& Document)
{
    const QString zua = QStringLiteral("ZUA");
    db::Session& session = dm_.session();
    db::TableDataset& persons = dm_.tblKEDUImportEmplys_Analisis;
    if (DocumentsBefore == 0)
        analysisLog(QStringLiteral("Transfer dokumentów %1 do tabel interfejsowych").arg(zua));
    stampReader(Reader);
    TQwVirtualDataset& docs = Reader.KEDUDOC;
    if (DocumentsBefore == 0)
        analysisLog(
            QStringLiteral("Liczba dokumentów %1: %2 ").arg(zua).arg(Reader.DocumentCount()));
    const auto block = [&](const char* name) -> TQwVirtualDataset& {
        return Reader.GetDataset(QString::fromLatin1(name));
    };
    const std::pair<const char*, TQwVirtualDataset*> addresses[] = {{"M", &block("2. ZUA12AZMO")},
        {"Z", &block("2. ZUA13ADZA")}, {"K", &block("2. ZUA14ADKB")}};
    const int importId = ImportId();
    for (docs.first(); !docs.eof(); docs.next()) {
        // The number within the file: with 200 documents before this batch, DOCNO 3 becomes "203".
        // It is set before the work starts, so that an error names the right document.
        Document = QString::number(DocumentsBefore + n(docs, QStringLiteral("DOCNO")));
        analysisLog(QStringLiteral("Dokument %1").arg(Document));
        analysisLog(QStringLiteral("Weryfikacja płatnika"));
        const int result = markPayer(Reader);
        if (result & PayerCheck::WrongNip)
            analysisLog(QStringLiteral("NIP nie jest zgodny"));
        if (result & PayerCheck::WrongRegon)
            analysisLog(QStringLiteral("REGON nie jest zgodny"));
        // A document of another payer is skipped without using a line number and does not make the
        // file fail.
        if (result != PayerCheck::Agrees) {
            analysisLog(QStringLiteral("Dane zostaną pominięte"));
            continue;
        }
        analysisLog(QStringLiteral("Dane zgodne, przenoszenie danych do interfejsu"));
        // Person and addresses are first gathered in memory and checked. Nothing is written until
        // the document is known to be acceptable, so a rejected one needs no undoing.
        QVariantMap person;
        for (const PersonColumn& c : PersonColumns)
            person.insert(QString::fromLatin1(c.column),
                s(block(c.block), QString::fromLatin1(c.field)).trimmed());
        std::vector<QVariantMap> rows;
        for (const auto& [kind, address] : addresses) {
            QVariantMap row{{QStringLiteral("kind"), QString::fromLatin1(kind)},
                {QStringLiteral("import"), importId}};
            const bool letters = QLatin1String(kind) == QLatin1String("K");
            for (const AddressColumn& c : AddressFields) {
                const QString name = QString::fromLatin1(c.column);
                // The letters' address alone has a post-office box.
                const char* field = name == QLatin1String("SKRYTKA_POCZT")
                    ? (letters ? "SKRYTKA_POCZTOWA" : nullptr)
                    : c.column;
                // A column the block does not have, like one with blank text, ends as a null value
                // and is stored as NULL. The key is inserted all the same, because the INSERT
                // names a parameter for each column.
                const db::Field* f
                    = field ? address->findField(QString::fromLatin1(field)) : nullptr;
                const QString text = f ? f->asString().trimmed() : QString();
                row.insert(name, text.isEmpty() ? QVariant() : QVariant(text));
            }
            rows.push_back(std::move(row));
        }
        // Both checks run in full, so the log shows every reason for a rejection at once, not just
        // the first.
        const QStringList problems
            = PersonProblems([&](const QString& column) { return person.value(column).toString(); },
                  sys::today())
            + fitProblems(person, rows);
        if (!problems.isEmpty()) {
            analysisLog(QStringLiteral("Osoba odrzucona (PESEL %1, nazwisko %2):")
                            .arg(shortened(person.value(Pesel).toString()),
                                shortened(person.value(QStringLiteral("NAZWISKO")).toString())));
            for (const QString& problem : problems)
                analysisLog(QStringLiteral("- ") + problem);
            continue;
        }
        db::Transaction document(session);
        // The next number is only tried here; LineCounter takes it over after the commit, so a
        // document that fails uses none up.
        const int line = LineCounter + 1;
        persons.append();
        persons.fieldByName(QStringLiteral("IMPORT_ID")).setAsInteger(importId);
        persons.fieldByName(LiniaId).setAsInteger(line);
        persons.fieldByName(QStringLiteral("IMPORT_DOC")).setAsString(Entry);
        for (auto it = person.cbegin(); it != person.cend(); ++it)
            persons.fieldByName(it.key()).setAsString(it.value().toString());
        persons.post();
        for (QVariantMap& row : rows) {
            // LINE_ID gets the same number as the person's LINIA_ID. transferPerson finds the
            // addresses by it, and three rows (M, Z, K) are written for each person even if an
            // address is blank.
            row.insert(QStringLiteral("line"), line);
            session.execSql(
                QStringLiteral("INSERT INTO \"KEDU_IMPORT_EMPLYS_ADDRESSES\" (TYP_ADRESU, "
                               "IMPORT_ID, LINE_ID, KOD_POCZTOWY, MIEJSCOWOSC, GMINA, ULICA, "
                               "NR_DOMU, NR_LOKALU, NR_TELEFONU, NR_FAKSU, EMAIL, "
                               "SKRYTKA_POCZT) VALUES (:kind, :import, :line, "
                               ":KOD_POCZTOWY, :MIEJSCOWOSC, :GMINA, :ULICA, :NR_DOMU, "
                               ":NR_LOKALU, :NR_TELEFONU, :NR_FAKSU, :EMAIL, :SKRYTKA_POCZT)"),
                row, FirmDbPath);
        }
        document.commit();
        LineCounter = line;
        analysisLog(QStringLiteral("Dane przekopiowane do tabel interfejsowych"));
    }
}

// Checks what the register could not take or would take wrongly. Value hides where the columns
// come from: freshly read values in TransferZuaDocuments, a stored row in TransferToEmployees. An
// empty value is not a problem.
QStringList TKeduImport::PersonProblems(
    const std::function<QString(const QString& Column)>& Value, const QDate& Today)
{
    QStringList problems;
    const QString pesel = Value(Pesel);
    if (!pesel.isEmpty() && !IsValidPesel(pesel))
        problems << QStringLiteral("PESEL „%1” nie jest numerem z 11 cyfr z poprawną cyfrą "
                                   "kontrolną")
                        .arg(shortened(pesel));
    const QString birth = Value(QStringLiteral("DATA_URODZENIA"));
    if (!birth.isEmpty()) {
        const std::optional<QDate> date = ParseKeduDate(birth);
        // Today itself and 1 January 1900 are accepted. The missing date is tested first because
        // the other two conditions dereference it.
        if (!date || *date > Today || date->year() < 1900)
            problems << QStringLiteral("niemożliwa data urodzenia „%1”").arg(shortened(birth));
    }
    const QString insured = Value(QStringLiteral("DATA_OD_OBOW_UBEZP"));
    if (!insured.isEmpty() && !ParseKeduDate(insured))
        problems << QStringLiteral("niepoprawna data objęcia ubezpieczeniem „%1”")
                        .arg(shortened(insured));
    const QString education = Value(QStringLiteral("KOD_WYKSZTALCENIA"));
    bool numeric = false;
    // Called only for its flag; the number itself is converted again in transferPerson.
    education.toInt(&numeric);
    if (!education.isEmpty() && !numeric)
        problems
            << QStringLiteral("kod wykształcenia „%1” nie jest liczbą").arg(shortened(education));
    const QString sex = Value(QStringLiteral("PLEC"));
    if (!sex.isEmpty() && sex != QLatin1String("M") && sex != QLatin1String("K"))
        problems
            << QStringLiteral("płeć „%1” nie jest oznaczona literą M ani K").arg(shortened(sex));
    return problems;
}

// Compares the lengths with the columns before anything is stored, so that a long text rejects one
// person with a readable reason instead of failing later during a write.
QStringList TKeduImport::fitProblems(
    const QVariantMap& person, const std::vector<QVariantMap>& addresses)
{
    QStringList problems;
    db::TableDataset& rows = dm_.tblKEDUImportEmplys_Analisis;
    db::TableDataset& employees = dm_.tblQuvoEmplys;
    const auto check = [&](const QString& prefix, const QString& name, const QString& text,
                           int width, const QString& employee) {
        // The text goes to the interface table now and to the register later, so the narrower
        // column decides: width 30 against an employee column of 20 refuses a text of 25.
        if (!employee.isEmpty())
            width = std::min(width, employees.fieldByName(employee).size());
        if (text.size() > width)
            problems << prefix + tooLong(name, text.size(), width);
    };
    for (const PersonColumn& c : PersonColumns) {
        const QString name = QString::fromLatin1(c.column);
        check({}, name, person.value(name).toString(), rows.fieldByName(name).size(),
            c.employee ? QString::fromLatin1(c.employee) : QString());
    }
    for (const QVariantMap& row : addresses) {
        const QString kind = row.value(QStringLiteral("kind")).toString();
        for (const AddressColumns& columns : Addresses) {
            if (kind != QLatin1String(columns.kind))
                continue;
            for (const AddressColumn& c : AddressFields) {
                const QString name = QString::fromLatin1(c.column);
                check(QStringLiteral("adres %1: ").arg(kind), name, row.value(name).toString(),
                    c.width, employeeAddressColumn(columns, c));
            }
        }
    }
    return problems;
}

// Sets REF_PESEL, REF_NIP and JEST_W_QUVO of every row afresh, so running it again replaces the
// group references set by ChooseToImport. Errors are logged and reported as false, not thrown.
bool TKeduImport::AnalysePersons()
{
    analysisLog(QStringLiteral("Analiza dokumentów ZUA w tab. interf."));
    db::TableDataset& persons = dm_.tblKEDUImportEmplys_Analisis;
    bool ok = true;
    try {
        db::Transaction transaction(dm_.session());
        persons.refresh();
        progressMaximum(persons.recordCount());
        // The first row of each identifier represents its group; whether the
        // identifier is in the register is asked once per identifier.
        QHash<QString, int> firstOfPesel;
        QHash<QString, int> firstOfNip;
        QHash<QString, bool> peselKnown;
        QHash<QString, bool> nipKnown;
        const auto known = [&](QHash<QString, bool>& cache, const char* column, const QString& id) {
            // Misses are cached too, so an identifier absent from the register is not asked for
            // again. The column name is put into the SQL text because a name cannot be a
            // parameter; the identifier is bound as one.
            auto it = cache.find(id);
            if (it == cache.end()) {
                // Answered by the register's index of that column.
                const QVariant hit = dm_.session().scalar(
                    QStringLiteral("SELECT 1 FROM \"f0003Y&D\" WHERE %1 = :id LIMIT 1")
                        .arg(QLatin1String(column)),
                    {{QStringLiteral("id"), id}}, FirmDbPath);
                it = cache.insert(id, hit.isValid());
            }
            return it.value();
        };
        int step = 0;
        persons.disableControls();
        for (persons.first(); !persons.eof(); persons.next()) {
            const int line = n(persons, LiniaId);
            const QString pesel = s(persons, Pesel);
            const QString nip = s(persons, Nip);
            // A row without an identifier represents itself; otherwise all persons lacking a PESEL
            // or NIP would fall into one group.
            int refPesel = line;
            int refNip = line;
            QString found;
            if (!pesel.isEmpty()) {
                // For an identifier not seen yet value() returns this row's own line, which the
                // next statement records; for a known one the same number is written back
                // unchanged.
                refPesel = firstOfPesel.value(pesel, line);
                firstOfPesel.insert(pesel, refPesel);
                if (known(peselKnown, "Pesel", pesel))
                    found = QStringLiteral("PESEL;");
            }
            if (!nip.isEmpty()) {
                refNip = firstOfNip.value(nip, line);
                firstOfNip.insert(nip, refNip);
                if (known(nipKnown, "NIP", nip))
                    found += QStringLiteral("NIP");
            }
            persons.edit();
            persons.fieldByName(RefPesel).setAsInteger(refPesel);
            persons.fieldByName(RefNip).setAsInteger(refNip);
            persons.fieldByName(JestWQuvo).setAsString(found);
            persons.post();
            progress(++step);
        }
        persons.enableControls();
        transaction.commit();
    } catch (const std::exception& e) {
        persons.enableControls();
        if (persons.state() != db::DatasetState::Browse)
            persons.cancel();
        analysisLog(QStringLiteral("Błąd: %1").arg(message(e)));
        ok = false;
    }
    // The browse cursor is another dataset over the same rows and has to read again what was
    // written through the analysis cursor.
    dm_.tblKEDUImportEmplys.refresh();
    analysisLog(QStringLiteral("Analiza ZUA zakończona"));
    progress(0);
    return ok;
}

// ---- persons ----

void TKeduImport::ShowAllPersons()
{
    // Leaves PersonView alone, so ReapplyPersonView can bring the user's view back after work that
    // needs all rows.
    db::TableDataset& persons = dm_.tblKEDUImportEmplys;
    persons.onFilterRecord = nullptr;
    persons.setFiltered(false);
}

void TKeduImport::SetPersonView(int View)
{
    db::TableDataset& persons = dm_.tblKEDUImportEmplys;
    // Read before the filter goes, while the cursor is still on the user's row. 0 stands for an
    // empty table and means there is no row to return to.
    const int line = persons.isEmpty() ? 0 : n(persons, LiniaId);
    const int refNip = persons.isEmpty() ? 0 : n(persons, RefNip);
    const int refPesel = persons.isEmpty() ? 0 : n(persons, RefPesel);
    ShowAllPersons();
    // View 0 shows everyone, 1 applies the data module's filter, 2 shows the rows sharing the
    // current row's NIP group and 3 those of its PESEL group. The group number is copied into the
    // filter, so moving the cursor later does not change what is shown.
    PersonView = View;
    if (View == 1) {
        persons.onFilterRecord = &TImportKEDUDm::tblKEDUImportEmplysFilterRecord;
    } else if (View == 2) {
        persons.onFilterRecord
            = [refNip](db::Dataset& d) { return d.fieldByName(RefNip).asInteger() == refNip; };
    } else if (View == 3) {
        persons.onFilterRecord = [refPesel](db::Dataset& d) {
            return d.fieldByName(RefPesel).asInteger() == refPesel;
        };
    }
    if (View != 0)
        persons.setFiltered(true);
    if (line)
        persons.locate(LiniaId, line);
}

void TKeduImport::ReapplyPersonView()
{
    // Views 2 and 3 take their group from the row current now, so the cursor must be on the
    // intended person before the call.
    SetPersonView(PersonView);
}

TKeduImport::Counts TKeduImport::RecountPersons()
{
    Counts counts;
    const int importId = ImportId();
    db::Session& session = dm_.session();
    const QVariantMap id{{QStringLiteral("id"), importId}};
    // The two totals are counted in the database, so the filter of the browse cursor does not
    // affect them.
    counts.all = session
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM \"KEDU_IMPORT_EMPLYS\" WHERE "
                                            "IMPORT_ID = :id"),
                         id, FirmDbPath)
                     .toInt();
    counts.toImport = session
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM \"KEDU_IMPORT_EMPLYS\" "
                                                 "WHERE IMPORT_ID = :id AND REF_LINIA_ID = "
                                                 "LINIA_ID"),
                              id, FirmDbPath)
                          .toInt();
    db::TableDataset& persons = dm_.tblKEDUImportEmplys;
    // Without a filter the shown numbers equal the totals, which saves walking through the table.
    if (!persons.filtered()) {
        counts.shown = counts.all;
        counts.shownToImport = counts.toImport;
        return counts;
    }
    const db::Bookmark here = persons.isEmpty() ? db::Bookmark() : persons.bookmark();
    persons.disableControls();
    for (persons.first(); !persons.eof(); persons.next()) {
        ++counts.shown;
        // The data module's filter for view 1 is used here as a plain test on the current row; the
        // filter set on the cursor stays as it is.
        if (TImportKEDUDm::tblKEDUImportEmplysFilterRecord(persons))
            ++counts.shownToImport;
    }
    if (persons.bookmarkValid(here))
        persons.gotoBookmark(here);
    persons.enableControls();
    return counts;
}

// Makes the current person the representative of its PESEL or NIP group. A row already chosen, or
// one the register knows, changes nothing.
TKeduImport::TChoice TKeduImport::ChooseToImport(TGroupBy By)
{
    db::TableDataset& view = dm_.tblKEDUImportEmplys;
    const int line = view.isEmpty() ? 0 : n(view, LiniaId);
    ShowAllPersons();
    if (!line || !view.locate(LiniaId, line))
        return TChoice::AlreadyChosen;
    if (n(view, RefLiniaId) == line)
        return TChoice::AlreadyChosen;
    if (!s(view, JestWQuvo).isEmpty())
        return TChoice::InRegister;
    const QString column = By == TGroupBy::Pesel ? RefPesel : RefNip;
    const int group = n(view, column);
    db::TableDataset& persons = dm_.tblKEDUImportEmplys_Analisis;
    {
        db::Transaction transaction(dm_.session());
        persons.refresh();
        persons.disableControls();
        for (persons.first(); !persons.eof(); persons.next()) {
            if (n(persons, column) != group)
                continue;
            persons.edit();
            persons.fieldByName(column).setAsInteger(line);
            persons.post();
        }
        persons.enableControls();
        transaction.commit();
    }
    // The order counts: the refresh brings in the new group numbers, the view is rebuilt from
    // them, and then the cursor returns to the chosen person.
    view.refresh();
    ReapplyPersonView();
    view.locate(LiniaId, line);
    return TChoice::Chosen;
}

// ---- transfer ----

std::optional<QDate> TKeduImport::ParseKeduDate(const QString& Text)
{
    // Expects eight characters, day, month and year: "31121999" is 31 December 1999. Empty text
    // and other lengths give no date.
    if (Text.size() != 8)
        return std::nullopt;
    bool okDay = false;
    bool okMonth = false;
    bool okYear = false;
    const int day = Text.mid(0, 2).toInt(&okDay);
    const int month = Text.mid(2, 2).toInt(&okMonth);
    const int year = Text.mid(4, 4).toInt(&okYear);
    if (!okDay || !okMonth || !okYear)
        return std::nullopt;
    const QDate date(year, month, day);
    // Catches numbers that form no calendar day, such as "31021999".
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString TKeduImport::FormatPostCode(const QString& Code)
{
    // "00950" becomes "00-950"; a code already written with a hyphen, a foreign or an empty one is
    // returned as it is. The comparison admits just the digits 0 to 9, not those of other scripts.
    if (Code.size() == 5
        && std::all_of(Code.begin(), Code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return Code.left(2) + QLatin1Char('-') + Code.mid(2);
    return Code;
}

// Appends one employee from a person row and its addresses. The caller provides the transaction
// and cancels the unfinished row on an exception; after a return the cursor is on the new
// employee, whose Id the caller reads.
void TKeduImport::transferPerson(db::Dataset& person)
{
    db::TableDataset& employees = dm_.tblQuvoEmplys;
    const auto set = [&](const char* column, const QVariant& value) {
        employees.fieldByName(QString::fromLatin1(column)).setValue(value);
    };
    const auto text = [&](const char* column) { return s(person, QString::fromLatin1(column)); };
    employees.append();
    set("Etat", true);
    set("Zlecenie", false);
    set("Archiwum", false);
    set("NIP", text("NIP"));
    // The number belongs in DowodOsobisty only for document kind "1"; for another kind the column
    // is not set.
    if (text("RODZ_DOKUMENTU") == QLatin1String("1"))
        set("DowodOsobisty", text("NUMER_DOKUMENTU"));
    set("Pesel", text("PESEL"));
    set("Nazwisko", text("NAZWISKO"));
    set("ImiePierwsze", text("IMIE"));
    set("ImieDrugie", text("DRUGIE_IMIE"));
    set("NazwiskoRodowe", text("NAZWISKO_RODOWE"));
    set("Plec", text("PLEC") == QLatin1String("M"));
    set("Obywatelstwo", text("OBYWATELSTWO"));
    // A date that is empty or cannot be read leaves its column unset instead of stopping the
    // transfer; the education number below is treated the same way.
    if (const auto birth = ParseKeduDate(text("DATA_URODZENIA")))
        set("DataUrodzenia", *birth);
    if (const auto from = ParseKeduDate(text("DATA_OD_OBOW_UBEZP")))
        set("DataZatrudnienia", *from);
    bool numeric = false;
    const int education = text("KOD_WYKSZTALCENIA").toInt(&numeric);
    if (numeric)
        set("Wyksztalcenie", education);
    set("KodTytuluUbezpiecz", text("KOD_TYT_UBEZPIECZENIA"));
    set("KodNiepelnosprawnosci", text("KOD_ST_NIEZD_DO_PRCY"));
    set("NazwaKasyChorych", text("NAZWA_KASY_CH"));
    set("KodKasyChorych", text("KOD_KASY_CH"));
    set("KodWykonywanegoZawodu", text("KOD_ZAWODU"));

    addressQuery_.paramByName(QStringLiteral("id")).value = n(person, QStringLiteral("IMPORT_ID"));
    addressQuery_.paramByName(QStringLiteral("line")).value = n(person, LiniaId);
    // The query is closed first so that opening it runs it with this person's parameters, not the
    // previous one's.
    addressQuery_.close();
    addressQuery_.open();
    // The rows are copied and the query closed before the employee's address columns are filled;
    // the indexes below follow the column order of the SELECT in the constructor.
    std::vector<std::vector<QVariant>> rows;
    for (addressQuery_.first(); !addressQuery_.eof(); addressQuery_.next()) {
        std::vector<QVariant> row;
        for (int i = 0; i < addressQuery_.fieldCount(); ++i)
            row.push_back(addressQuery_.field(i).value());
        rows.push_back(std::move(row));
    }
    addressQuery_.close();
    for (const std::vector<QVariant>& row : rows) {
        const QString kind = row[0].toString();
        for (const AddressColumns& columns : Addresses) {
            if (kind != QLatin1String(columns.kind))
                continue;
            const QString p = QString::fromLatin1(columns.prefix);
            const auto put = [&](const QString& column, const QVariant& value) {
                // Blank text is written as null, so a missing part of an address is NULL in the
                // register, not an empty string.
                employees.fieldByName(column).setValue(
                    value.toString().isEmpty() ? QVariant() : value);
            };
            put(QString::fromLatin1(columns.district), row[1]);
            put(p + QStringLiteral("Ulica"), row[2]);
            put(p + QStringLiteral("NumerDomu"), row[3]);
            put(p + QStringLiteral("NumerLokalu"), row[4]);
            put(p + QStringLiteral("Miejscowosc"), row[5]);
            put(p + QStringLiteral("KodPocztowy"), FormatPostCode(row[6].toString()));
            put(p + QStringLiteral("Telefon"), row[7]);
            if (columns.fax)
                put(QString::fromLatin1(columns.fax), row[8]);
            if (kind == QLatin1String("K")) {
                put(QStringLiteral("KorensEMail"), row[9]);
                put(QStringLiteral("KorensSkrytkaPocz"), row[10]);
            }
        }
    }
    employees.post();
}

void TKeduImport::TransferToEmployees()
{
    // Bit 64 marks a finished transfer; without this test a second call would append the same
    // employees again.
    if (HasStage(64))
        return;
    db::TableDataset& persons = dm_.tblKEDUImportEmplys_Analisis;
    db::TableDataset& employees = dm_.tblQuvoEmplys;
    transferLog(QStringLiteral("Kopiowanie danych z dokumentów ZUA do systemu QUVO"));
    ShowAllPersons();
    int count = 0;
    try {
        db::Transaction stage(dm_.session());
        persons.refresh();
        // Two steps per person, before and after, whether the person is transferred or passed
        // over.
        progressMaximum(2 * persons.recordCount());
        persons.disableControls();
        for (persons.first(); !persons.eof(); persons.next()) {
            progress(progress_ + 1);
            // Transferred are persons unknown to the register who represent themselves; the
            // remaining rows of a group are passed over, so one person found in several files
            // becomes one employee.
            if (s(persons, JestWQuvo).isEmpty() && n(persons, RefLiniaId) == n(persons, LiniaId)) {
                // Counted ahead and taken back in the handler, so at the end the count holds the
                // persons whose transfer went through.
                ++count;
                // The employee and its mark on the person row together or not at all.
                try {
                    // Rows analysed by an earlier version were not checked.
                    const QStringList problems = PersonProblems(
                        [&](const QString& column) { return s(persons, column); }, sys::today());
                    if (!problems.isEmpty())
                        RaiseError(problems.join(QStringLiteral("; ")));
                    db::Transaction person(dm_.session());
                    transferPerson(persons);
                    // Readable because transferPerson has posted the row and left the cursor on
                    // it. The Id goes into ZAIMPORTOWANY and ties the person row to its employee.
                    const int id = employees.fieldByName(QStringLiteral("Id")).asInteger();
                    persons.edit();
                    persons.fieldByName(QStringLiteral("ZAIMPORTOWANY")).setAsInteger(id);
                    persons.fieldByName(QStringLiteral("STATSSTR"))
                        .setAsString(QStringLiteral("ID QUVO [%1]").arg(id));
                    persons.post();
                    person.commit();
                } catch (const std::exception& e) {
                    --count;
                    // Unfinished edits are cancelled first, then both cursors read the stored
                    // state again; only after that can the person row be edited to take the
                    // reason.
                    if (employees.state() != db::DatasetState::Browse)
                        employees.cancel();
                    if (persons.state() != db::DatasetState::Browse)
                        persons.cancel();
                    employees.refresh();
                    persons.refreshCurrentRow();
                    const QString line = QStringLiteral("Rekord pominięty [%1]").arg(message(e));
                    // By now the inner transaction object is gone, so this note is not part of it;
                    // it belongs to the outer one and is kept when that commits. The loop then
                    // goes on with the next person.
                    persons.edit();
                    persons.fieldByName(QStringLiteral("STATSSTR")).setAsString(line);
                    persons.post();
                    transferLog(line);
                }
            }
            progress(progress_ + 1);
            idle();
        }
        persons.enableControls();
        stage.commit();
    } catch (const std::exception& e) {
        persons.enableControls();
        transferLog(QStringLiteral("Błąd: %1").arg(message(e)));
    }
    SetImportStage(64);
    transferLog(QStringLiteral("Import zakończony"));
    transferLog(QStringLiteral("Liczba zaimportowanych pracowników: %1").arg(count));
    if (count > 0) {
        transferLog(QStringLiteral("W kartotece pracowników zostały dodane nowe osoby."));
        transferLog(QStringLiteral("Dane znalezione w plikach zostały zaimportowane."));
        transferLog(QStringLiteral("Dane te wymagają uzupełnienia bezpośrednio w kartotece "
                                   "pracownika (np. wymiar czasu pracy, wysokość wynagrodzenia)."));
    }
    progress(0);
    // The marks were written through the analysis cursor, and ShowAllPersons removed the filter at
    // the start; the refresh shows the results and the next call restores the user's view.
    dm_.tblKEDUImportEmplys.refresh();
    ReapplyPersonView();
}
