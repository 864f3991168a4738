#pragma once

#include "platform/sys/error.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

// XML documents over libxml2. Parsing is closed to the outside: no network,
// no entity substitution, no DTD (a document that declares one is refused),
// so a file can never make the program fetch or read anything else.
namespace xml {

// A programming error in the use of this layer: an XPath expression that does
// not compile, a null node asked for its contents. Load, validation and
// transformation failures are results, reported through ParseError.
class Error : public sys::Error {
public:
    using sys::Error::Error;
};

// Where and why a document, schema or stylesheet was refused. Lines and line
// positions count from 1; filePos is the byte offset of the position in the
// input, counted from 1 as well.
struct ParseError {
    // What a user can be told of a refusal of a streamed document
    // (RecordSplitter); a closed parse leaves Other.
    enum class Kind {
        Other,
        Empty, // nothing but blanks, comments or the XML declaration
        NotXml, // text without a document element
        CutShort, // the input ends inside the document element
        TooDeep, // elements nested deeper than the parser takes
        Doctype, // a document type declaration, which is never read
    };
    Kind kind = Kind::Other;
    int code = 0;
    QString url;
    QString reason;
    QString sourceText;
    int line = 0;
    int linePos = 0;
    qint64 filePos = 0;
};

// The refusal as the user reads it: a Polish sentence for its kind and, when
// the line is known, the place ("wiersz 3, znak 17"). The parser's own words
// (reason) are English and stay out of it.
QString describe(const ParseError& error);

class Document;

// A handle on a node of a Document: copied freely, valid while the document
// lives and the node is not removed. A default-constructed handle is null.
class Node {
public:
    enum class Kind {
        Null,
        Document,
        Element,
        Attribute,
        Text,
        CData,
        Comment,
        Instruction,
        Other
    };

    Node() = default;
    bool isNull() const { return node_ == nullptr; }
    Kind kind() const;
    bool isElement() const { return kind() == Kind::Element; }
    bool operator==(const Node& other) const { return node_ == other.node_; }
    friend size_t qHash(const Node& node, size_t seed = 0) { return ::qHash(node.node_, seed); }

    QString name() const;
    // The line of the loaded text the node began on, from 1; 0 for a null
    // node or one made in memory.
    int line() const;
    // The text of the node and everything below it.
    QString text() const;
    // Replaces what the node holds by one text; characters XML 1.0 forbids are dropped.
    void setText(const QString& text);

    bool hasAttribute(const QString& name) const;
    QString attribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);
    void removeAttribute(const QString& name);
    QStringList attributeNames() const;

    Node parent() const;
    Node firstChild() const;
    Node lastChild() const;
    Node nextSibling() const;
    // Every kind of child node counts, in document order.
    int childCount() const;
    Node child(int index) const;
    QList<Node> children() const;
    // The first child element of that name, without an XPath evaluation.
    Node firstChildElement(const QString& name) const;

    // A new element named name as the last (or the first) child of this node.
    Node appendElement(const QString& name);
    Node prependElement(const QString& name);
    // Takes the node out of its document and frees it; the handle becomes null.
    void remove();

    // XPath 1.0 relative to this node; throws xml::Error for an expression
    // that does not compile. Results that are not nodes give an empty list.
    QList<Node> select(const QString& xpath) const;
    Node selectFirst(const QString& xpath) const;

private:
    friend class Document;
    explicit Node(_xmlNode* node)
        : node_(node)
    {
    }
    _xmlNode* checked(const char* what) const;

    _xmlNode* node_ = nullptr;
};

class Document {
public:
    Document();
    ~Document();
    Document(Document&& other) noexcept;
    Document& operator=(Document&& other) noexcept;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // White space between elements is dropped at load unless preserved; the
    // setting applies to later loads.
    void setPreserveWhiteSpace(bool preserve) { preserveWhiteSpace_ = preserve; }
    bool preserveWhiteSpace() const { return preserveWhiteSpace_; }

    // On failure the document is empty and error (when given) says why.
    bool load(const QByteArray& bytes, const QString& url, ParseError* error = nullptr);
    bool loadFile(const QString& fileName, ParseError* error = nullptr);
    void clear();
    bool isEmpty() const;

    // The document node: the starting point of absolute and top-level XPath.
    Node node() const;
    Node documentElement() const;
    // Creates the document element; throws xml::Error when there is one.
    Node createDocumentElement(const QString& name);

    // The document with an XML declaration naming encodingLabel (any spelling
    // of windows-1250, UTF-8 and the other encodings libxml2 knows);
    // characters the encoding lacks are written as character references.
    QByteArray save(
        bool indent, const QString& encodingLabel = QStringLiteral("windows-1250")) const;
    // Writes a temporary file beside fileName and renames it over the old
    // file only when complete; throws xml::Error with the reason otherwise.
    void saveFile(const QString& fileName, bool indent,
        const QString& encodingLabel = QStringLiteral("windows-1250")) const;

    // A deep copy; the copy keeps the white-space setting.
    Document copy() const;

    _xmlDoc* handle() const { return doc_; }
    // Takes over a document made by libxml2 (a transformation result).
    static Document adopt(_xmlDoc* doc);

private:
    void ensureDoc();

    _xmlDoc* doc_ = nullptr;
    bool preserveWhiteSpace_ = false;
};

// A document read as a stream under this layer's rules: the text is pushed
// piece by piece, and every element two levels below the document element (a
// record of a section: <root><section><record>...</record>...) is handed out
// as its own text and freed, so that the memory holds the record being read
// rather than the whole document. Text outside the records is not kept.
class RecordSplitter {
public:
    struct Record {
        // The start tags of the document element and of the section, with
        // their attributes ("<ROOT><SECTION>"), and the end tags that close
        // them ("</SECTION></ROOT>").
        QByteArray opening;
        QByteArray closing;
        // The names of the document element, the section and the record.
        QString root;
        QString section;
        QString name;
        // The record itself, in UTF-8.
        QByteArray text;
    };

    explicit RecordSplitter(const QString& url);
    ~RecordSplitter();
    RecordSplitter(const RecordSplitter&) = delete;
    RecordSplitter& operator=(const RecordSplitter&) = delete;

    // Parses the next piece; false once the document is refused (error()
    // says why), and every later call is false too.
    bool push(QByteArrayView bytes);
    // Ends the document: false when it is incomplete or was refused.
    bool finish();
    // The records completed since the last call, in document order.
    std::vector<Record> takeRecords();
    // The document element alone ("<ROOT/>"), for a document without
    // records; empty before it was read.
    QByteArray emptyRoot() const;
    const ParseError& error() const { return error_; }

private:
    struct State;
    bool refused();

    std::unique_ptr<State> state_;
    ParseError error_;
    bool failed_ = false;
};

// Parses under this layer's rules (see the namespace comment) for the other
// units of the layer; the caller owns the result.
_xmlDoc* parseClosed(const QByteArray& bytes, const QString& url, bool preserveWhiteSpace,
    ParseError* error, void* dictionary = nullptr, int extraOptions = 0);

// Installs the no-network loader of external resources once per process.
void initialise();

} // namespace xml
