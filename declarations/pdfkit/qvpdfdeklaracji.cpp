/*
 * Maps a form kind to its files and turns the form's field list into typed records. The kind
 * indexes a constant table whose symbol and date name a folder, and the install root goes in front
 * of it. Reading checks the file first, answers from a cache kept by kind if the file is
 * unchanged, and otherwise parses it. Refusals raise an error, so a caller gets the whole list or
 * nothing. The cache, the parse counter and the program folder override are shared by the whole
 * process.
 */
#include "declarations/pdfkit/qvpdfdeklaracji.h"

#include "common/msgbox.h"
#include "platform/sys/formats.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <memory>
#include <optional>

namespace {

// The row's index in the table is the kind, so rows must keep their places. The date is only a
// folder name and may carry a suffix, as in "2018-01-01_01", which keeps two forms of the same
// date apart.
struct KindRow {
    const char* symbol;
    const char* date;
    int wersja;
};

// The rows of the kinds this system serves; the others stay empty.
constexpr KindRow KindTable[PdfKindCount] = {
    {"", "", 0}, // 0: no form
    {"", "", 0}, {"", "", 0}, {"", "", 0}, {"", "", 0}, {"", "", 0}, {"", "", 0}, {"", "", 0},
    {"", "", 0}, {"PIT-11", "2016-01-01", 23}, // 9
    {"PIT-40", "2016-01-01", 22}, // 10
    {"PIT-4R", "2016-01-01", 6}, // 11
    {"PIT-8AR", "2016-01-01", 6}, // 12
    {"", "", 0}, {"", "", 0}, {"", "", 0}, {"", "", 0}, {"", "", 0},
    {"PIT-2", "2017-01-01", 5}, // 18
    {"PIT-8AR", "2018-01-01", 7}, // 19
    {"PIT-11", "2018-01-01", 24}, // 20
    {"PIT-4R", "2018-01-01", 7}, // 21
    {"", "", 0}, {"", "", 0}, {"PIT-2", "2019-01-01", 6}, // 24
    {"PIT-8AR", "2018-01-01_01", 8}, // 25
    {"PIT-4R", "2019-01-01", 8}, // 26
    {"PIT-11", "2018-01-01_01", 25}, // 27
};

// nullptr means a kind outside 0..27. A kind inside the range but without a form still gets a row,
// with empty texts and version 0.
const KindRow* rowOf(TDeklaracjaPdfKind kind)
{
    return kind >= 0 && kind < PdfKindCount ? &KindTable[kind] : nullptr;
}

// The optional tells "no override" from an override with an empty folder.
std::optional<QString>& programFolderOverride()
{
    static std::optional<QString> folder;
    return folder;
}

int listReads = 0;

// What a parsed list was read from. The file name is compared as well as the kind, because an
// override of the program folder can lead the same kind to another file.
struct CachedList {
    QString fileName;
    QDateTime modified;
    qint64 size = -1;
    DeclarationDataList list;
};

QHash<TDeklaracjaPdfKind, CachedList>& listCache()
{
    static QHash<TDeklaracjaPdfKind, CachedList> cache;
    return cache;
}

// A form's field list names a few hundred fields; anything far larger is not
// one, and is refused before it is read.
constexpr qint64 MaxFieldListBytes = 4 * 1024 * 1024;

// Being noreturn lets readBoolean end on this call without a value, and lets callers go on as if
// the check had passed.
[[noreturn]] void refuseList(const QString& fileName, const QString& reason)
{
    RaiseError(QStringLiteral("Nie można odczytać listy pól formularza \"%1\": %2.")
                   .arg(fileName, reason));
}

QString nodeName(const xmlChar* name)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(name));
}

// The attributes of an element by lower-cased name, as the list's author may
// have spelled them in any case.
QHash<QString, QString> attributesOf(xmlNode* element)
{
    // Names that differ only in case share one key, and the later attribute replaces the earlier
    // one.
    QHash<QString, QString> values;
    for (xmlAttr* attr = element->properties; attr; attr = attr->next) {
        // libxml2 hands out a newly allocated string here, which must be released with xmlFree; it
        // may be null, and the value is then a null QString.
        std::unique_ptr<xmlChar, decltype(xmlFree)> text(
            xmlNodeListGetString(element->doc, attr->children, 1), xmlFree);
        values.insert(nodeName(attr->name).toLower(),
            text ? QString::fromUtf8(reinterpret_cast<const char*>(text.get())) : QString());
    }
    return values;
}

// A missing attribute arrives as empty text and counts as False. Spaces around the value are
// ignored, but the error quotes the text as it was written.
bool readBoolean(const QString& text, const QString& fileName, const QString& fieldName)
{
    const QString value = text.trimmed();
    if (value.isEmpty() || value.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0
        || value == QLatin1String("0"))
        return false;
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
        || value == QLatin1String("1"))
        return true;
    refuseList(fileName,
        QStringLiteral("pole %1 ma wartość logiczną \"%2\" zamiast True lub False")
            .arg(fieldName, text));
}

} // namespace

QString GetPdfKindSymbol(TDeklaracjaPdfKind Kind)
{
    const KindRow* row = rowOf(Kind);
    return row ? QString::fromLatin1(row->symbol) : QString();
}

int GetPdfKindWersja(TDeklaracjaPdfKind Kind)
{
    const KindRow* row = rowOf(Kind);
    return row ? row->wersja : 0;
}

// Kind 25 gives "/Deklaracje/PIT-8AR/PIT-8AR/2018-01-01_01/".
QString GetDeclarationFolder(TDeklaracjaPdfKind Kind)
{
    const KindRow* row = rowOf(Kind);
    const QString symbol = row ? QString::fromLatin1(row->symbol) : QString();
    const QString date = row ? QString::fromLatin1(row->date) : QString();
    return QStringLiteral("/Deklaracje/") + symbol + QLatin1Char('/') + symbol + QLatin1Char('/')
        + date + QLatin1Char('/');
}

// For example "C:\Prog\Bin" becomes "C:/Prog/Bin", "/BIN" is found at index 7, and "C:/Prog"
// remains. The search runs on an upper-cased copy, so the result keeps its own letter case.
QString InstallRootOf(const QString& ProgramFolder)
{
    QString folder = ProgramFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype bin = folder.toUpper().indexOf(QLatin1String("/BIN"));
    if (bin >= 0)
        folder.truncate(bin);
    // The length test keeps a lone "/" from being cut to nothing.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString GetInstallRoot()
{
    const std::optional<QString>& overridden = programFolderOverride();
    return InstallRootOf(overridden ? *overridden : QCoreApplication::applicationDirPath());
}

// The old state is saved in the initializers, before the body replaces it. Nested objects must end
// in reverse order of creation, or an outer folder is restored too early.
ProgramFolderOverride::ProgramFolderOverride(const QString& folder)
    : previous_(programFolderOverride().value_or(QString()))
    , hadPrevious_(programFolderOverride().has_value())
{
    programFolderOverride() = folder;
}

ProgramFolderOverride::~ProgramFolderOverride()
{
    if (hadPrevious_)
        programFolderOverride() = previous_;
    else
        programFolderOverride().reset();
}

QString GetFieldListFileName(TDeklaracjaPdfKind Kind)
{
    return GetInstallRoot() + GetDeclarationFolder(Kind) + QStringLiteral("pola.xml");
}

QString GetFormFileName(TDeklaracjaPdfKind Kind)
{
    return GetInstallRoot() + GetDeclarationFolder(Kind) + QStringLiteral("okno.dat");
}

bool IsDeclarationFieldName(const QString& Name)
{
    const auto digit1to9 = [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); };
    if (Name.size() >= 2 && Name[0] == QLatin1Char('P') && digit1to9(Name[1]))
        return true;
    // Looks at the third character whatever the second is, so "P_1" and "PA1" pass here after
    // failing the test above.
    if (Name.size() > 2 && Name[0] == QLatin1Char('P') && digit1to9(Name[2]))
        return true;
    return Name == QLatin1String("REFID") || Name == QLatin1String("KOD_US");
}

// The version separates forms with the same symbol: "PIT-11" with 24 gives kind 20, with 25 kind
// 27. The symbol must match in letter case too.
TDeklaracjaPdfKind FindPdfKind(const QString& Symbol, int Wersja)
{
    for (TDeklaracjaPdfKind kind = 0; kind < PdfKindCount; ++kind) {
        if (KindTable[kind].wersja == Wersja && QLatin1String(KindTable[kind].symbol) == Symbol)
            return kind;
    }
    return 0;
}

DeclarationDataList ParseDeclarationFieldList(const QByteArray& Text, const QString& FileName)
{
    // Counted before parsing, so refused texts count as well, while answers from the cache do not.
    ++listReads;
    // Clears what an earlier parse left behind, so that the message below can only describe this
    // text.
    xmlResetLastError();
    // No network, no DTD, no entity substitution: the list is data, never a
    // way to read other files.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(Text.constData(), static_cast<int>(Text.size()), nullptr, nullptr,
            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    if (!doc) {
        const xmlError* error = xmlGetLastError();
        refuseList(FileName,
            error && error->message ? QStringLiteral("wiersz %1: %2")
                                          .arg(error->line)
                                          .arg(QString::fromUtf8(error->message).trimmed())
                                    : QStringLiteral("tekst pliku nie jest poprawnym XML"));
    }
    // A DOCTYPE is well-formed XML and passes the parser, so it has to be refused here from the
    // subset it leaves on the document.
    if (doc->intSubset || doc->extSubset)
        refuseList(FileName, QStringLiteral("plik zawiera deklarację DTD"));
    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || nodeName(root->name).compare(QLatin1String("pola"), Qt::CaseInsensitive) != 0)
        refuseList(FileName, QStringLiteral("brak elementu \"pola\""));

    DeclarationDataList list;
    for (xmlNode* node = root->children; node; node = node->next) {
        // As entities are not substituted, a reference stays a node of its own, which the element
        // test below would skip without a word.
        if (node->type == XML_ENTITY_REF_NODE)
            refuseList(FileName, QStringLiteral("plik zawiera odwołanie do encji"));
        if (node->type != XML_ELEMENT_NODE
            || nodeName(node->name).compare(QLatin1String("pole"), Qt::CaseInsensitive) != 0)
            continue;
        const QHash<QString, QString> attributes = attributesOf(node);
        const QString name = attributes.value(QStringLiteral("nazwa"));
        // Comes before the type check, so a label or button with an unknown "typ" is skipped and
        // does not refuse the list.
        if (!IsDeclarationFieldName(name))
            continue;
        bool ok = false;
        // A missing "typ" is empty text, fails the conversion and refuses the list; the range
        // check makes the cast to the enum below valid.
        const int code = attributes.value(QStringLiteral("typ")).trimmed().toInt(&ok);
        if (!ok || code < 0 || code > 6)
            refuseList(FileName,
                QStringLiteral("pole %1 ma nieznany typ \"%2\"")
                    .arg(name, attributes.value(QStringLiteral("typ"))));
        TDeclarationDataRecord record;
        record.Nazwa = name;
        record.Format = attributes.value(QStringLiteral("format"));
        record.Typ = static_cast<DeclarationFieldType>(code);
        record.ObslugaClick
            = readBoolean(attributes.value(QStringLiteral("obslugaclick")), FileName, name);
        record.ReadOnly = readBoolean(attributes.value(QStringLiteral("readonly")), FileName, name);
        list.push_back(std::move(record));
    }
    return list;
}

DeclarationDataList ReadDeclarationFieldList(TDeklaracjaPdfKind Kind)
{
    const QString fileName = GetFieldListFileName(Kind);
    const QFileInfo info(fileName);
    if (!info.isFile())
        refuseList(fileName, QStringLiteral("plik nie istnieje"));
    // 4194304 bytes are still accepted. The limit also keeps the size within the int that the
    // parser call takes.
    if (info.size() > MaxFieldListBytes)
        refuseList(fileName,
            QStringLiteral("plik ma %1, a lista pól może mieć najwyżej %2")
                .arg(sys::countOf(info.size(), QStringLiteral("bajt"), QStringLiteral("bajty"),
                    QStringLiteral("bajtów")))
                .arg(MaxFieldListBytes));
    const QDateTime modified = info.lastModified();
    // Name, time and size must all match. The list is returned by value, so a caller's changes do
    // not reach the cache.
    auto cached = listCache().constFind(Kind);
    if (cached != listCache().constEnd() && cached->fileName == fileName
        && cached->modified == modified && cached->size == info.size())
        return cached->list;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        refuseList(fileName, file.errorString());
    CachedList entry;
    entry.fileName = fileName;
    // This time was taken before the file was opened, so a file rewritten during the read differs
    // from the entry and is parsed again next time.
    entry.modified = modified;
    entry.size = info.size();
    entry.list = ParseDeclarationFieldList(file.readAll(), fileName);
    // Reached only when parsing succeeded, so a refused list is never cached; an outdated entry of
    // the kind is replaced.
    listCache().insert(Kind, entry);
    return entry.list;
}

int DeclarationFieldListReads()
{
    return listReads;
}

// With the prefix "AB", "P12" gives "AB12": mid(1) drops the first character whatever it is.
QString TQvPdfDeklaracji::DataFieldName(const QString& FormFieldName) const
{
    if (FieldPrefix.isEmpty() || FormFieldName.isEmpty())
        return FormFieldName;
    return FieldPrefix + FormFieldName.mid(1);
}
