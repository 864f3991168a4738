/*
 * Keeps the rows of virtual datasets as elements of an XML document and also runs a load,
 * validate, transform and save pipeline with a text log. Row calls find their element through
 * container() and rowsOf(), whose remembered answers have to be dropped or extended when the tree
 * changes. The pipeline has its own XML, schema and stylesheet documents, which must be loaded
 * before Transform(); without loaded XML it takes the data document. SaveToFile() writes the data
 * document or the transformation result, as SaveOption says.
 */
#include "common/qw/qzxmlvirtualdatasetadapter.h"

#include "common/msgbox.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/sys/savefile.h"
#include "platform/xml/stylesheet.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QVarLengthArray>

#include <algorithm>

namespace {

QString typeName(db::FieldType type)
{
    switch (type) {
    case db::FieldType::String:
        return QStringLiteral("String");
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::AutoInc:
    case db::FieldType::LargeInt:
        return QStringLiteral("Integer");
    case db::FieldType::Boolean:
        return QStringLiteral("Boolean");
    case db::FieldType::Float:
    case db::FieldType::Money:
        return QStringLiteral("Float");
    case db::FieldType::Date:
        return QStringLiteral("Date");
    case db::FieldType::Time:
        return QStringLiteral("Time");
    case db::FieldType::DateTime:
        return QStringLiteral("DateTime");
    case db::FieldType::Blob:
        return QStringLiteral("BLOB.bin");
    case db::FieldType::Memo:
        return QStringLiteral("BLOB.text");
    case db::FieldType::Unknown:
        break;
    }
    return QStringLiteral("Unknown");
}

// Types whose empty text reads as null rather than as a value.
bool emptyIsNull(db::FieldType type)
{
    return type != db::FieldType::String && type != db::FieldType::Memo
        && type != db::FieldType::Blob && type != db::FieldType::Unknown;
}

QString now(const char* pattern)
{
    return sys::formatDateTime(sys::now(), QString::fromLatin1(pattern));
}

const QString DefaultSaveError = QStringLiteral(
    "Nie udał się zapis danych do pliku.\r\n"
    "Możliwe przyczyny niepowodzenia to:\r\n"
    " - podano nieprawidłową ścieżkę i/lub nazwę pliku\r\n"
    " - brak uprawnień do zapisu we wskazanej lokalizacji\r\n"
    " - jeśli zapisywano na dysku sieciowym, być może utracono połączenie z serwerem\r\n"
    " - wskazany plik już istnieje i jest używany przez inną aplikację.");

// A failed save, whatever its cause.
struct SaveFailure { };

// The container a path names below `from`. A path that is one element name
// (the usual case) is found without an XPath evaluation, which costs a
// context per call and would dominate a long export.
xml::Node containerAt(const xml::Node& from, const QString& path)
{
    // Only letters, digits, underscores and hyphens make a plain name: "WIERSZE" is looked up
    // directly, while "A/B", "ns:A" or an empty path goes to selectFirst().
    const bool plainName = !path.isEmpty() && std::all_of(path.begin(), path.end(), [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'-';
    });
    return plainName ? from.firstChildElement(path) : from.selectFirst(path);
}

} // namespace

// ResultStream reads ResultBytes in place for the adapter's whole life, so the array may change
// only while the stream is closed; Transform() closes it first.
TQzXMLVirtualDataSetAdapter::TQzXMLVirtualDataSetAdapter()
{
    ResultStream.setBuffer(&ResultBytes);
    ClearDocuments();
}

TQzXMLVirtualDataSetAdapter::~TQzXMLVirtualDataSetAdapter()
{
    if (LogOpen)
        LogFile.close();
}

// The three interfaces each derive from IQwUnknown, so that id has several possible answers. The
// same one is given each time, which lets callers tell by pointer whether two references mean one
// object. The answer carries a reference the caller has to release; an unknown id gives null and
// no reference.
void* TQzXMLVirtualDataSetAdapter::queryInterface(const QUuid& iid)
{
    void* answer = nullptr;
    if (iid == IQwUnknown::IID || iid == IQzVirtualDataSetAdapter::IID)
        answer = static_cast<IQzVirtualDataSetAdapter*>(this);
    else if (iid == IQzXMLVirtualDataSetAdapter::IID)
        answer = static_cast<IQzXMLVirtualDataSetAdapter*>(this);
    else if (iid == IQzXSLTransformable::IID)
        answer = static_cast<IQzXSLTransformable*>(this);
    if (answer)
        addRef();
    return answer;
}

// The caller may edit the document through this reference, so changed() is called in advance.
// Edits made later through a kept reference are not announced; ask again before each round of
// changes.
xml::Document& TQzXMLVirtualDataSetAdapter::DataDoc()
{
    changed();
    return DataDoc_;
}

// ---- rows ----

xml::Node TQzXMLVirtualDataSetAdapter::container(TQwVirtualDataset& DataSet)
{
    // A master's current index asks the adapter for the master's rows, so the
    // masters' rows are gathered before any answer is looked at. Every field
    // of every row asks for its container: the gathering allocates nothing,
    // and the last answer per dataset holds until the tree or the master rows
    // change.
    QVarLengthArray<int, 8> innermostFirst;
    for (TQwVirtualDataset* master = DataSet.Master(); master; master = master->Master())
        innermostFirst.append(master->CurrentIndex());
    // An earlier answer holds only for the same container path and the same row numbers of all
    // masters. The stored numbers run outermost first and the gathered ones innermost first, hence
    // the reverse walk: stored {2, 0} matches gathered {0, 2}. The stored node may be null, which
    // is an answer too.
    if (const auto hit = containers_.constFind(&DataSet); hit != containers_.cend()
        && hit->rootElementName == DataSet.RootElementName
        && std::equal(hit->masterRows.crbegin(), hit->masterRows.crend(), innermostFirst.cbegin(),
            innermostFirst.cend()))
        return hit->node;
    QList<TQzMasterDatasetInfo> chain;
    QList<int> masterRows;
    qsizetype level = 0;
    for (TQwVirtualDataset* master = DataSet.Master(); master; master = master->Master()) {
        // Prepending turns the walk from the inside out into a chain that starts at the outermost
        // master. The row numbers come from the first loop, because asking CurrentIndex() again
        // could re-enter this method midway.
        chain.prepend({master->RootElementName, master->ElementName, innermostFirst[level++]});
        masterRows.prepend(chain.first().RecIndex);
    }
    MasterInfo = chain;
    xml::Node node = DataDoc_.node();
    xml::Node found;
    // Goes down one master at a time: its container, then its current row, where the next search
    // starts. With a master under "A" on row 1 and the dataset under "B", the way is document, A,
    // second child of A, B. A missing container or row ends it with a null node.
    for (const TQzMasterDatasetInfo& info : std::as_const(chain)) {
        const xml::Node masterContainer = containerAt(node, info.RootElementName);
        if (masterContainer.isNull() || info.RecIndex < 0) {
            node = xml::Node();
            break;
        }
        const QList<xml::Node>& rows = rowsOf(masterContainer);
        if (info.RecIndex >= rows.size()) {
            node = xml::Node();
            break;
        }
        node = rows[info.RecIndex];
    }
    if (!node.isNull())
        found = containerAt(node, DataSet.RootElementName);
    // A missing container is remembered as well, so PostData() has to drop such answers when it
    // creates one.
    containers_.insert(&DataSet, {DataSet.RootElementName, masterRows, found});
    return found;
}

// A container's children are read once and then shared by the row methods. The reference points
// into rowIndex_, where a later insertion may move the entry, so take what is needed before
// calling this for another container.
const QList<xml::Node>& TQzXMLVirtualDataSetAdapter::rowsOf(const xml::Node& container)
{
    auto found = rowIndex_.find(container);
    if (found == rowIndex_.end())
        found = rowIndex_.insert(container, container.children());
    return *found;
}

// Gives a null node both for a missing container and for an index out of range, -1 included, so
// callers test only the node.
xml::Node TQzXMLVirtualDataSetAdapter::row(TQwVirtualDataset& DataSet, int Index)
{
    const xml::Node rows = container(DataSet);
    if (rows.isNull())
        return {};
    const QList<xml::Node>& children = rowsOf(rows);
    return Index >= 0 && Index < children.size() ? children[Index] : xml::Node();
}

// A count of -1 says that the container does not exist, 0 that it exists without children.
int TQzXMLVirtualDataSetAdapter::GetRecordCount(TQwVirtualDataset& DataSet)
{
    const xml::Node rows = container(DataSet);
    return rows.isNull() ? -1 : static_cast<int>(rowsOf(rows).size());
}

void TQzXMLVirtualDataSetAdapter::GetFieldValue(
    TQwVirtualDataset& DataSet, db::Field& Field, QVariant& Value, int Index)
{
    const xml::Node element = row(DataSet, Index);
    if (element.isNull() || !element.isElement())
        return;
    QString text;
    if (DataSet.StoreInAttributes()) {
        // Most attributes hold a value: only an empty one is asked whether it is there.
        text = element.attribute(Field.name());
        if (text.isEmpty() && !element.hasAttribute(Field.name()))
            return;
    } else {
        const xml::Node child = element.firstChildElement(Field.name());
        if (child.isNull())
            return;
        text = child.text();
    }
    // An empty text in a Date or Integer field becomes null, while in a String field it stays an
    // empty string. Other text is passed on as a string, without conversion to the field's type.
    if (text.isEmpty() && emptyIsNull(Field.type()))
        Value = QVariant();
    else
        Value = text;
}

// Writes the dataset's current field values into the tree. An insert ignores Index and appends an
// element to the container, creating the container if needed; in any other state the element at
// Index is rewritten and must exist.
void TQzXMLVirtualDataSetAdapter::PostData(TQwVirtualDataset& DataSet, int Index)
{
    xml::Node element;
    if (DataSet.state() == db::DatasetState::Insert) {
        TQwVirtualDataset* master = DataSet.Master();
        // A master row still being edited may not be in the tree yet, so the detail row would have
        // no certain place to go.
        if (master && master->isEditing()) {
            // The insert ends here; the error then leaves the post.
            DataSet.cancel();
            throw db::DatabaseError(
                QStringLiteral("\r\nMaster dataset in insert or edit mode. Post "
                               "changes in master dataset.\r\n"));
        }
        xml::Node rows = container(DataSet);
        if (rows.isNull()) {
            if (master) {
                // The new container goes inside the master's current row; without a master it
                // becomes the document element. The copy of masterRow only sheds the const and
                // still refers to the same element.
                const xml::Node masterRow = row(*master, master->CurrentIndex());
                if (masterRow.isNull())
                    throw db::DatabaseError(
                        QStringLiteral("Zbiór '%1' nie ma bieżącego wiersza zbioru nadrzędnego")
                            .arg(DataSet.name()));
                rows = xml::Node(masterRow).appendElement(DataSet.RootElementName);
            } else {
                rows = DataDoc_.createDocumentElement(DataSet.RootElementName);
            }
            // A new container changes no row list; only the answers "no
            // container" given before may now be wrong.
            forgetMissingContainers();
        }
        element = rows.appendElement(DataSet.ElementName);
        // Rows are appended one by one in a long export: the index grows with them.
        if (const auto indexed = rowIndex_.find(rows); indexed != rowIndex_.end())
            indexed->append(element);
    } else {
        element = row(DataSet, Index);
        if (element.isNull())
            throw db::DatabaseError(
                QStringLiteral("Zbiór '%1' nie ma wiersza %2").arg(DataSet.name()).arg(Index));
    }
    const bool added = DataSet.state() == db::DatasetState::Insert;
    QStringList names;
    names.reserve(DataSet.fieldCount());
    // Each field is written, changed or not, and its name is noted for the clean-up below. In
    // element mode an existing child gets the new text, so repeated posts do not pile up children
    // of one name.
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        const db::Field& field = DataSet.field(i);
        names.append(field.name());
        const QString text = field.asString();
        if (DataSet.StoreInAttributes()) {
            element.setAttribute(field.name(), text);
        } else {
            xml::Node child = element.firstChildElement(field.name());
            if (child.isNull())
                child = element.appendElement(field.name());
            child.setText(text);
        }
    }
    // A new row holds no attribute besides the fields'.
    if (DataSet.StoreInAttributes() && !added) {
        // Attributes that match no field name, letter case aside, are removed, so an updated row
        // keeps no leftovers of fields the dataset does not have. Child elements are not cleaned
        // up this way.
        const QStringList attributes = element.attributeNames();
        for (qsizetype i = attributes.size() - 1; i >= 0; --i) {
            if (!names.contains(attributes[i], Qt::CaseInsensitive))
                element.removeAttribute(attributes[i]);
        }
    }
}

void TQzXMLVirtualDataSetAdapter::DeleteRecord(TQwVirtualDataset& DataSet, int Index)
{
    xml::Node element = row(DataSet, Index);
    if (element.isNull())
        return;
    element.remove();
    // Later rows move up by one and containers inside the removed row are gone, so remembered
    // nodes may not outlive this: after row 1 of 3 is deleted, the old row 2 is row 1.
    changed();
}

// ---- the data document ----

void TQzXMLVirtualDataSetAdapter::LoadFromFile(const QString& FileName)
{
    changed();
    ParseError.reset();
    // A handler replaces the load below altogether; nothing is parsed here after it returns.
    if (LoadFileHandler_) {
        LoadFileHandler_(FileName);
        return;
    }
    xml::ParseError error;
    // A failed load neither throws nor returns a flag; callers find out through GetParseError().
    if (!DataDoc_.loadFile(FileName, &error))
        keepParseError(error);
}

void TQzXMLVirtualDataSetAdapter::LoadFromStream(QIODevice& Stream)
{
    changed();
    ParseError.reset();
    xml::ParseError error;
    if (!DataDoc_.load(Stream.readAll(), {}, &error))
        keepParseError(error);
}

void TQzXMLVirtualDataSetAdapter::SaveToFile(
    const QString& FileName, bool Silent, const QString& ErrorText, bool Indent)
{
    // What failed, for the user: the file and the reason under the message.
    QString reason;
    // The failures detected here leave the block as SaveFailure or sys::Error, so one place below
    // reports them all. Only causes that come with a text fill reason.
    try {
        switch (SaveOption) {
        case 0:
            // Only a full path of this system names the place the user chose.
            if (FileName.isEmpty() || QDir::isRelativePath(FileName)) {
                reason = QStringLiteral("nazwa pliku nie jest pełną ścieżką");
                throw SaveFailure();
            }
            if (Indent)
                DataDoc_.saveFile(FileName, true, QStringLiteral("windows-1250"));
            else
                DataDoc_.saveFile(FileName, false, QStringLiteral("Windows-1250"));
            break;
        case 1:
            // The reason for this failure goes to the log only, so the box shows no cause.
            if (!SaveTransformResultToFile(FileName))
                throw SaveFailure();
            break;
        case 2:
            // The result is saved only after a successful transformation, so an older result
            // cannot be written in its place. A completed Transform() has closed the log, which
            // leaves this save out of it.
            if (!Transform() || !SaveTransformResultToFile(FileName))
                throw SaveFailure();
            break;
        default:
            throw SaveFailure();
        }
        return;
    } catch (const SaveFailure&) {
        // Reported below, as every other cause.
    } catch (const sys::Error& error) {
        // A document that cannot be written where asked: reported below.
        reason = error.message();
    }
    if (Silent)
        return;
    QString text = ErrorText.isEmpty() ? DefaultSaveError : ErrorText;
    if (!FileName.trimmed().isEmpty())
        text += QStringLiteral("\r\n\r\nPlik: ") + QDir::toNativeSeparators(FileName);
    if (!reason.isEmpty())
        text += QStringLiteral("\r\nPrzyczyna: ") + reason;
    ShowMessageBox(text, QStringLiteral("Błąd"), MsgFlags::OK | MsgFlags::IconError);
    // The box has already told the user what failed; the exception only ends the operation.
    throw db::SilentAbort();
}

void TQzXMLVirtualDataSetAdapter::SaveToStream(QIODevice& Stream)
{
    if (SaveOption == 1) {
        if (!SaveTransformResultToStream(Stream))
            throw db::DatabaseError(
                QStringLiteral("Błąd zapisu wyniku transformacji do strumienia"));
        return;
    }
    Stream.write(DataDoc_.save(false, QStringLiteral("Windows-1250")));
}

// ---- METADANE ----

void TQzXMLVirtualDataSetAdapter::DeleteMetadata(xml::Node Node)
{
    if (Node.isNull())
        Node = DataDoc_.node().firstChild().isNull() ? xml::Node()
                                                     : DataDoc_.node().firstChild().firstChild();
    if (Node.isNull())
        return;
    xml::Node metadata = Node.firstChildElement(QStringLiteral("METADANE"));
    if (!metadata.isNull()) {
        metadata.remove();
        // Removing the element shifts its siblings, which may be remembered as rows.
        changed();
    }
}

void TQzXMLVirtualDataSetAdapter::WriteMetadata(TQwVirtualDataset& DataSet, xml::Node Node)
{
    if (Node.isNull())
        Node = DataDoc_.node().firstChild().isNull() ? xml::Node()
                                                     : DataDoc_.node().firstChild().firstChild();
    if (Node.isNull())
        return;
    changed();
    xml::Node metadata = Node.firstChildElement(QStringLiteral("METADANE"));
    if (metadata.isNull())
        metadata = Node.prependElement(QStringLiteral("METADANE"));
    xml::Node parent = metadata;
    QStringList path;
    // Collects the masters' container names outermost first, to follow the descriptions already
    // written for them. With a master "A" and a detail "B" the fields go to METADANE/A/B if A was
    // described before, otherwise to METADANE/B, so masters have to be written first to get the
    // nesting.
    for (TQwVirtualDataset* master = DataSet.Master(); master; master = master->Master())
        path.prepend(master->RootElementName);
    if (DataSet.Master()) {
        xml::Node reached = metadata;
        for (const QString& name : std::as_const(path)) {
            reached = reached.selectFirst(name);
            if (reached.isNull())
                break;
        }
        if (!reached.isNull())
            parent = reached;
    } else if (const xml::Node own = metadata.selectFirst(DataSet.RootElementName); !own.isNull()) {
        parent = own;
    }
    xml::Node fields = parent.appendElement(DataSet.RootElementName);
    for (int i = 0; i < DataSet.fieldCount(); ++i) {
        const db::Field& field = DataSet.field(i);
        xml::Node pole = fields.appendElement(QStringLiteral("POLE"));
        pole.setAttribute(QStringLiteral("NAZWA"), field.name());
        pole.setAttribute(QStringLiteral("TYP"), typeName(field.type()));
        pole.setAttribute(QStringLiteral("SZEROKOŚĆ"), QString::number(field.size()));
        pole.setAttribute(QStringLiteral("OPIS"), DataSet.FieldDescription(field.name()));
        pole.setAttribute(QStringLiteral("WYMAGANE"),
            DataSet.FieldTag(field.name()) == 1 ? QStringLiteral("Tak") : QStringLiteral("Nie"));
    }
}

// ---- the pipeline and its log ----

bool TQzXMLVirtualDataSetAdapter::OpenLog(const QString& FileName)
{
    // QFile does not take a new name while it is open, so the old log is closed first. LogOpen
    // stays false until the new file is open; after a failed open WriteLog() writes nothing.
    if (LogOpen)
        LogFile.close();
    LogOpen = false;
    LogFile.setFileName(FileName);
    if (!LogFile.open(QIODevice::Append | QIODevice::Text))
        return false;
    LogOpen = true;
    WriteLog(QStringLiteral(" "));
    WriteLog(QStringLiteral("[ DZIENNIK: ") + now("c") + QStringLiteral(" ]"));
    return true;
}

// Does nothing without an open log, so the steps can call it unconditionally. Each line is flushed
// at once, which keeps the log current if a later step stops the program. A failed write throws
// sys::Error through the calling step.
void TQzXMLVirtualDataSetAdapter::WriteLog(const QString& Line)
{
    if (!LogOpen)
        return;
    const QByteArray bytes = (Line + QLatin1Char('\n')).toUtf8();
    if (LogFile.write(bytes) != bytes.size() || !LogFile.flush())
        throw sys::Error(QStringLiteral("Błąd zapisu dziennika %1: %2")
                             .arg(LogFile.fileName(), LogFile.errorString()));
}

// Opens a block in the log with the header, "<" and the time; stepEnd() closes it with the end
// line, the time and ">".
void TQzXMLVirtualDataSetAdapter::stepStart(const QString& header)
{
    WriteLog(header);
    WriteLog(QStringLiteral("<"));
    WriteLog(now("tt"));
}

void TQzXMLVirtualDataSetAdapter::stepEnd(const QString& endLine)
{
    WriteLog(endLine);
    WriteLog(now("tt"));
    WriteLog(QStringLiteral(">"));
}

void TQzXMLVirtualDataSetAdapter::keepParseError(const xml::ParseError& error)
{
    ParseError = error;
    logParseError();
}

void TQzXMLVirtualDataSetAdapter::logParseError()
{
    if (!ParseError)
        return;
    const xml::ParseError& e = *ParseError;
    WriteLog(QStringLiteral("Błąd parsowania"));
    WriteLog(QStringLiteral("<"));
    WriteLog(QStringLiteral("Kod błędu (Error code): %1").arg(e.code));
    WriteLog(QStringLiteral("Url: %1").arg(e.url));
    WriteLog(QStringLiteral("Powód (Reason): %1").arg(e.reason));
    WriteLog(QStringLiteral("Kod źródłowy (Source text): %1").arg(e.sourceText));
    WriteLog(QStringLiteral("Linia (Line): %1; pozycja w linii (line position): %2, pozycja w "
                            "pliku (file position): %3")
                 .arg(e.line)
                 .arg(e.linePos)
                 .arg(e.filePos));
    WriteLog(QStringLiteral(">"));
}

bool TQzXMLVirtualDataSetAdapter::loadXml(const QByteArray& bytes, const QString& url)
{
    xml::ParseError error;
    if (XmlDoc_.load(bytes, url, &error))
        return true;
    WriteLog(QStringLiteral("Wystąpił błąd w czasie analizy dokumentu"));
    keepParseError(error);
    return false;
}

bool TQzXMLVirtualDataSetAdapter::LoadXMLFromFile(const QString& FileName)
{
    stepStart(QStringLiteral("OPERACJA ŁADOWANIA DOKUMENTU XML Z PLIKU (%1)").arg(FileName));
    bool loaded = false;
    QFile file(FileName);
    if (!file.exists()) {
        WriteLog(
            QStringLiteral("Plik %1 nie istnieje").arg(QFileInfo(FileName).absoluteFilePath()));
    } else if (file.open(QIODevice::ReadOnly) && loadXml(file.readAll(), FileName)) {
        XmlFileName = FileName;
        WriteLog(QStringLiteral("Dokument XML został załadowany bez błędów"));
        loaded = true;
    }
    // A failed load also discards the document and name of an earlier one, so later steps do not
    // work on old input. With XmlLoaded false, Transform() takes the data document instead.
    XmlLoaded = loaded;
    if (!loaded) {
        XmlDoc_.clear();
        XmlFileName.clear();
    }
    stepEnd(QStringLiteral("KONIEC ŁADOWANIA"));
    return loaded;
}

bool TQzXMLVirtualDataSetAdapter::LoadXMLFromStream(std::unique_ptr<QIODevice> Stream)
{
    stepStart(QStringLiteral("OPERACJA ŁADOWANIA DOKUMENTU XML ZE STRUMIENIA"));
    bool loaded = false;
    if (!Stream || (!Stream->isOpen() && !Stream->open(QIODevice::ReadOnly))) {
        WriteLog(QStringLiteral("Ładowanie zakończone błędem: %1")
                     .arg(Stream ? Stream->errorString() : QStringLiteral("brak strumienia")));
    } else if (loadXml(Stream->readAll(), {})) {
        WriteLog(QStringLiteral("Dokument został poprawnie załadowany"));
        loaded = true;
    }
    // Frees the stream before returning, which also releases a file behind it if there is one.
    Stream.reset();
    XmlLoaded = loaded;
    if (!loaded)
        XmlDoc_.clear();
    stepEnd(QStringLiteral("KONIEC ŁADOWANIA"));
    return loaded;
}

bool TQzXMLVirtualDataSetAdapter::LoadXMLFromDOM(const xml::Document& Document)
{
    stepStart(QStringLiteral("OPERACJA ŁADOWANIA DOKUMENTU XML DOM Z MSXML"));
    // Any document serves, an empty one too.
    const bool loaded = true;
    // A copy, because Transform() passes DataDoc_ here and clears XmlDoc_ afterwards; the data
    // document has to outlive that.
    XmlDoc_ = Document.copy();
    WriteLog(QStringLiteral("Dokument XML został załadowany bez błędów"));
    XmlLoaded = loaded;
    stepEnd(QStringLiteral("KONIEC ŁADOWANIA"));
    return loaded;
}

bool TQzXMLVirtualDataSetAdapter::LoadXSDFromFile(const QString& FileName)
{
    stepStart(QStringLiteral("OPERACJA ŁADOWANIA DOKUMENTU XSD Z PLIKU (%1)").arg(FileName));
    bool loaded = false;
    if (!QFile::exists(FileName)) {
        WriteLog(QStringLiteral("Plik %1 nie istnieje").arg(FileName));
    } else {
        xml::ParseError error;
        loaded = SchemaCache.loadFile(FileName, &error);
        if (loaded) {
            XsdFileName = FileName;
            WriteLog(QStringLiteral("Schemat załadowany bez błędów"));
        } else {
            WriteLog(QStringLiteral("Błąd ładowania schematu %1").arg(error.reason));
        }
    }
    // After a failed load no schema is left and Validate() answers true, so this method's own
    // answer has to be checked.
    XsdLoaded = loaded;
    if (!loaded) {
        SchemaCache.clear();
        XsdFileName.clear();
    }
    stepEnd(QStringLiteral("KONIEC ŁADOWANIA"));
    return loaded;
}

bool TQzXMLVirtualDataSetAdapter::LoadXSLFromFile(const QString& FileName)
{
    stepStart(QStringLiteral("OPERACJA ŁADOWANIA TRANSFORMATY XSL(T) Z PLIKU (%1)").arg(FileName));
    bool loaded = false;
    if (!QFile::exists(FileName)) {
        WriteLog(QStringLiteral("Plik %1 nie istnieje").arg(QFileInfo(FileName).fileName()));
    } else {
        xml::ParseError error;
        // Set before parsing, since whitespace dropped by the parser cannot be brought back and
        // may belong to the text the stylesheet puts out.
        XslDoc_.setPreserveWhiteSpace(true);
        loaded = XslDoc_.loadFile(FileName, &error);
        if (loaded) {
            XslFileName = FileName;
            WriteLog(QStringLiteral("Transformata załdowana bez błędów"));
        } else {
            WriteLog(QStringLiteral("Wystąpił błąd"));
            keepParseError(error);
        }
    }
    XslLoaded = loaded;
    if (!loaded) {
        XslDoc_.clear();
        XslFileName.clear();
    }
    stepEnd(QStringLiteral("KONIEC ŁADOWANIA"));
    return loaded;
}

// The stream stays the caller's: it is opened if needed, read to its end and not closed.
bool TQzXMLVirtualDataSetAdapter::LoadXSLFromStream(QIODevice& Stream)
{
    stepStart(QStringLiteral("OPERACJA ŁADOWANIA DOKUMENTU XSL ZE STRUMIENIA"));
    bool loaded = false;
    if (!Stream.isOpen() && !Stream.open(QIODevice::ReadOnly)) {
        WriteLog(QStringLiteral("Ładowanie zakończone błędem: %1").arg(Stream.errorString()));
    } else {
        xml::ParseError error;
        XslDoc_.setPreserveWhiteSpace(true);
        loaded = XslDoc_.load(Stream.readAll(), {}, &error);
        if (loaded) {
            WriteLog(QStringLiteral("Transformata została poprawnie załadowana"));
        } else {
            WriteLog(QStringLiteral("Wystąpił błąd w czasie analizy dokumentu"));
            keepParseError(error);
        }
    }
    XslLoaded = loaded;
    if (!loaded)
        XslDoc_.clear();
    stepEnd(QStringLiteral("KONIEC ŁADOWANIA"));
    return loaded;
}

bool TQzXMLVirtualDataSetAdapter::LoadXSLFromDOM(const xml::Document& Document)
{
    stepStart(QStringLiteral("OPERACJA ŁADOWANIA DOKUMENTU XSL Z MSXML"));
    // An empty document is refused here, unlike in LoadXMLFromDOM(). XslDoc_ then keeps its former
    // content, but XslLoaded stops Transform() from using it.
    const bool loaded = !Document.isEmpty();
    if (loaded) {
        XslDoc_ = Document.copy();
        WriteLog(QStringLiteral("Transformata została poprawnie załadowana"));
    } else {
        WriteLog(QStringLiteral("Ładowanie zakończone błędem: %1")
                     .arg(QStringLiteral("dokument jest pusty")));
    }
    XslLoaded = loaded;
    stepEnd(QStringLiteral("KONIEC ŁADOWANIA"));
    return loaded;
}

bool TQzXMLVirtualDataSetAdapter::Validate()
{
    stepStart(QStringLiteral("OPERACJA WALIDACJI XML v. XSD."));
    // Without a schema the document is accepted unread. This test comes first, so the answer is
    // true even when no XML was loaded.
    if (!XsdLoaded) {
        WriteLog(QStringLiteral("Schemat XML (XSD) nie został określony."));
        WriteLog(
            QStringLiteral("Dokument XML %1 nie zostanie sprawdzony wzgl. XSD (przjmuje się go "
                           "za poprawny).")
                .arg(QFileInfo(XmlFileName).fileName()));
        return true;
    }
    if (!XmlLoaded) {
        WriteLog(QStringLiteral("Dokument XML nie został podany - brak obiektu do sprawdzenia"));
        return false;
    }
    xml::ParseError error;
    const bool valid = SchemaCache.validate(XmlDoc_, &error);
    if (valid) {
        WriteLog(QStringLiteral("Dokument XML jest poprawny względem zadanego XSD"));
    } else {
        WriteLog(QStringLiteral("Dokument XML nie jest poprawny"));
        keepParseError(error);
    }
    stepEnd(QStringLiteral("KONIEC WALIDACJI"));
    return valid;
}

// Runs the stylesheet over the loaded XML and keeps the output in ResultBytes. A run that gets as
// far as the stylesheet, failed or not, clears the three input documents and closes the log, so
// the next one needs its inputs loaded and OpenLog() called again.
bool TQzXMLVirtualDataSetAdapter::Transform(QString* ErrorMessage)
{
    stepStart(QStringLiteral(
        "OPERACJA PRZEKSZTAŁCANIA (zadanego dokumentu XML wg przekazanej transformaty XSL(T))."));
    if (!XmlLoaded)
        LoadXMLFromDOM(DataDoc_);
    if (!XmlLoaded) {
        WriteLog(QStringLiteral("Błąd: dokument XML nie został załadowany"));
        return false;
    }
    if (!XslLoaded) {
        WriteLog(QStringLiteral("Błąd: transformata XSL(T) nie została określona"));
        return false;
    }
    bool done = false;
    QString message;
    xml::Stylesheet stylesheet;
    xml::ParseError error;
    if (!stylesheet.load(XslDoc_, &error)) {
        message = error.reason;
    } else {
        // The stream has to be closed before the array it reads is changed; a reader that still
        // holds it loses its data here.
        ResultStream.close();
        ResultBytes.clear();
        // The output goes to a local first, so a transformation that fails midway leaves
        // ResultBytes empty, not half filled.
        QByteArray result;
        done = stylesheet.transform(XmlDoc_, &result, &message);
        if (done)
            ResultBytes = result;
    }
    if (done) {
        WriteLog(QStringLiteral("Przekształcenie wykonało się bez błędów."));
    } else {
        if (message.isEmpty())
            message = QStringLiteral("Błąd w trakcie transformacji dokumentu.");
        WriteLog(QStringLiteral("Wystąpił błąd w trakcie przekształcenia- %1").arg(message));
        if (ErrorMessage)
            *ErrorMessage = message;
    }
    stepEnd(QStringLiteral("KONIEC PRZEKSZTAŁCANIA"));
    ClearDocuments();
    if (LogOpen) {
        LogFile.close();
        LogOpen = false;
    }
    // This flag opens the result to SaveTransformResultToStream() and GetTransformResultStream();
    // after a failure both refuse.
    TransformDone = done;
    return done;
}

bool TQzXMLVirtualDataSetAdapter::SaveTransformResultToFile(const QString& FileName)
{
    stepStart(QStringLiteral("OPERACJA - ZAPIS WYNIKU TRANSFORMACJI DO PLIKU %1").arg(FileName));
    QString failure;
    if (FileName.isEmpty() || QDir::isRelativePath(FileName)) {
        failure = QStringLiteral("nazwa pliku nie jest pełną ścieżką");
    } else {
        try {
            sys::saveWholeFile(FileName, ResultBytes);
        } catch (const sys::Error& error) {
            failure = error.message();
        }
    }
    if (!failure.isEmpty()) {
        WriteLog(QStringLiteral("Wystąpił błąd w czasie zapisywania wyniku transformacji do pliku "
                                "%1- %2")
                     .arg(FileName, failure));
        return false;
    }
    WriteLog(QStringLiteral("Zapis wykonany poprawnie"));
    stepEnd(QStringLiteral("KONIEC ZAPISU"));
    return true;
}

bool TQzXMLVirtualDataSetAdapter::SaveTransformResultToStream(QIODevice& Stream)
{
    stepStart(QStringLiteral("ZAPIS WYNIKU TRANSFORMACJI DO STRUMIENIA"));
    if (!TransformDone) {
        WriteLog(QStringLiteral("Transformacja nie została wykonana"));
        return false;
    }
    if (Stream.write(ResultBytes) != ResultBytes.size()) {
        WriteLog(QStringLiteral("Błąd zapisu do strumienia: %1").arg(Stream.errorString()));
        return false;
    }
    stepEnd(QStringLiteral("KONIEC ZAPISU"));
    return true;
}

// The adapter keeps ownership of the stream. Each call rewinds the same object, so two readers
// would share one position, and a later Transform() may close it and replace its content.
QIODevice* TQzXMLVirtualDataSetAdapter::GetTransformResultStream()
{
    if (!TransformDone)
        return nullptr;
    if (!ResultStream.isOpen())
        ResultStream.open(QIODevice::ReadOnly);
    ResultStream.seek(0);
    return &ResultStream;
}

// Empties the three inputs of the pipeline with their flags and file names. DataDoc_, ResultBytes
// and TransformDone are left alone, which lets Transform() call this after a run without losing
// the rows or the result.
void TQzXMLVirtualDataSetAdapter::ClearDocuments()
{
    XmlDoc_.clear();
    XmlLoaded = false;
    XmlFileName.clear();
    SchemaCache.clear();
    XsdLoaded = false;
    XsdFileName.clear();
    XslDoc_.clear();
    XslLoaded = false;
    XslFileName.clear();
}
