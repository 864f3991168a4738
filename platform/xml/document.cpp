/*
 * Wraps libxml2 trees for Qt code and cuts long documents into records as they arrive. parseClosed
 * reads a whole document into a tree, which Document owns and frees; a Node is a bare pointer into
 * that tree and must not be used once the Document is cleared, reloaded or destroyed.
 * RecordSplitter feeds a push parser piece by piece, and its end-element hook gathers records for
 * takeRecords. Both ways of parsing refuse a document type declaration through one hook, which
 * reports back through a state object hung on the parser context.
 */
#include "platform/xml/document.h"
#include "platform/sys/savefile.h"

#include <QBuffer>
#include <QFile>

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace xml {
namespace {

// Borrows the array's bytes. With a temporary array the pointer is good only until the end of the
// full expression, so it may be passed to a call but not kept.
const xmlChar* utf8(const QByteArray& bytes)
{
    return reinterpret_cast<const xmlChar*>(bytes.constData());
}

// Copies the text and does not free it; null becomes a null QString.
QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

// The text with the characters XML 1.0 cannot hold dropped: C0 controls other
// than tab, LF and CR, lone surrogates and U+FFFE/U+FFFF.
QByteArray cleanText(const QString& text)
{
    // Nearly every text has nothing to drop and is converted as it is.
    const bool nothingToDrop = std::none_of(text.begin(), text.end(), [](QChar c) {
        // Any surrogate counts here, even half of a proper pair, and sends the text through the
        // loop below, which tells pairs from lone halves.
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || c.isSurrogate()
            || u == 0xFFFE || u == 0xFFFF;
    });
    if (nothingToDrop)
        return text.toUtf8();
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r')
            continue;
        if (c == 0xFFFE || c == 0xFFFF)
            continue;
        // A high surrogate followed by a low one is a single character: both halves are kept and
        // the index steps over the second. Without its partner it is dropped.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
                clean.append(text[i]);
                clean.append(text[++i]);
            }
            continue;
        }
        if (QChar::isLowSurrogate(c))
            continue;
        clean.append(text[i]);
    }
    return clean.toUtf8();
}

// Checks a name before it enters a tree, where libxml2 would take it as given and save a document
// that cannot be read back. xmlValidateName returns 0 for a valid name; "1a", "a b" and an empty
// name throw.
QByteArray nameBytes(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    if (xmlValidateName(utf8(bytes), 0) != 0)
        throw Error(QStringLiteral("Nieprawidłowa nazwa XML: \"%1\"").arg(name));
    return bytes;
}

// What a refusal leaves for the code that started the parser. The hooks find it through the
// context's _private pointer.
struct ParseState {
    bool doctypeRefused = false;
    int line = 0;
    int column = 0;
};

// Called by the parser when it meets <!DOCTYPE ...>: the document is refused
// before its internal subset (entity declarations) is read.
void refuseDoctype(void* context, const xmlChar*, const xmlChar*, const xmlChar*)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    auto* state = static_cast<ParseState*>(ctxt->_private);
    state->doctypeRefused = true;
    // The position is read before the parser is stopped, while the input still stands at the
    // declaration.
    state->line = ctxt->input ? ctxt->input->line : 0;
    state->column = ctxt->input ? ctxt->input->col : 0;
    xmlStopParser(ctxt);
}

// The source line (1-based) of the input and the byte offset where it starts.
QString sourceLine(const QByteArray& bytes, int line, qint64* lineStart)
{
    qsizetype start = 0;
    for (int i = 1; i < line && start >= 0; ++i) {
        start = bytes.indexOf('\n', start);
        if (start >= 0)
            ++start;
    }
    if (start < 0 || line < 1) {
        *lineStart = 0;
        return {};
    }
    *lineStart = start;
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0)
        end = bytes.size();
    // Trimmed for display only; lineStart still refers to the untrimmed line, so columns can be
    // added to it.
    return QString::fromUtf8(bytes.mid(start, end - start)).trimmed();
}

// Does nothing when the caller passed no error object. The source text and file position are
// worked out from the line and column, so callers supply just those two.
void fillError(ParseError* error, const QByteArray& bytes, const QString& url, int code,
    const QString& reason, int line, int column)
{
    if (!error)
        return;
    error->code = code;
    error->url = url;
    error->reason = reason;
    error->line = line;
    error->linePos = column;
    qint64 lineStart = 0;
    error->sourceText = sourceLine(bytes, line, &lineStart);
    error->filePos = line > 0 ? lineStart + qMax(column, 1) : 0;
}

// The type test matters: xmlIsBlankNode accepts blank CDATA sections too, and those are to be
// kept.
bool isBlank(const xmlNode* node)
{
    return node->type == XML_TEXT_NODE && xmlIsBlankNode(const_cast<xmlNode*>(node));
}

// Removes whitespace-only text at all levels below parent: "<a> <b/> </a>" keeps just b, and "<a>
// </a>" becomes empty. Text with any other character keeps its spaces.
void dropBlankText(xmlNode* parent)
{
    xmlNode* child = parent->children;
    while (child) {
        // Read before the child may be freed.
        xmlNode* next = child->next;
        if (isBlank(child)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            dropBlankText(child);
        }
        child = next;
    }
}

// Null when the element has no such attribute. The cast works because libxml2 gives attributes and
// nodes the same leading fields. Callers must pass an element.
xmlNode* attributeNode(xmlNode* node, const QString& name)
{
    return reinterpret_cast<xmlNode*>(xmlHasProp(node, utf8(name.toUtf8())));
}

// Failures reach the caller as results or exceptions; libxml2's own printing
// to the standard error stream is switched off.
void ignoreMessage(void*, const char*, ...) { }

// ---- the record splitter's parser hooks ----

struct SplitState : ParseState {
    std::vector<RecordSplitter::Record> records;
};

// Serialises without indentation, so no white space is added to the record. Out of memory or a
// failed dump gives an empty array.
QByteArray dumped(xmlDoc* doc, xmlNode* node)
{
    std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> buffer(xmlBufferCreate(), &xmlBufferFree);
    if (!buffer || xmlNodeDump(buffer.get(), doc, node, 0, 0) < 0)
        return {};
    return QByteArray(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
        xmlBufferLength(buffer.get()));
}

// libxml2 keeps the prefix with the namespace and only the local part in name; an end tag needs
// both.
QByteArray qualifiedName(const xmlNode* node)
{
    QByteArray name(reinterpret_cast<const char*>(node->name));
    if (node->ns && node->ns->prefix)
        name.prepend(QByteArray(reinterpret_cast<const char*>(node->ns->prefix)) + ':');
    return name;
}

// The element alone, with its attributes and namespaces: "<NAME a=\"1\"/>".
QByteArray shallow(xmlDoc* doc, xmlNode* element)
{
    // The 2 asks for attributes and namespaces without children. The copy stands outside the tree,
    // so it is freed here by its own pointer.
    std::unique_ptr<xmlNode, decltype(&xmlFreeNode)> copy(
        xmlDocCopyNode(element, doc, 2), &xmlFreeNode);
    return copy ? dumped(doc, copy.get()) : QByteArray();
}

// Makes the opening tag out of the childless form: "<b x=\"1\"/>" loses its last two characters
// and gains ">".
QByteArray startTag(xmlDoc* doc, xmlNode* element)
{
    QByteArray tag = shallow(doc, element);
    if (tag.endsWith("/>")) {
        tag.chop(2);
        tag.append('>');
    }
    return tag;
}

// Called as an element ends: the tree is built as usual, and an element two
// levels below the document element is written out and freed with whatever
// its section held before it.
void splitAtRecordEnd(
    void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
    // Taken before the default handler runs, because that handler closes the element and moves
    // ctxt->node up to its parent.
    xmlNode* element = ctxt->node;
    xmlSAX2EndElementNs(context, localName, prefix, uri);
    xmlNode* section = element ? element->parent : nullptr;
    xmlNode* root = section ? section->parent : nullptr;
    // Only elements whose grandparent is the document element pass. In "<a><b><c><d/></c></b></a>"
    // that is c: d lies too deep, and a and b lie too high.
    if (!root || section->type != XML_ELEMENT_NODE || root->type != XML_ELEMENT_NODE
        || !root->parent || root->parent->type != XML_DOCUMENT_NODE)
        return;
    // The pointer was stored as ParseState*, so it is cast back to that type first and only then
    // down to SplitState.
    auto* state = static_cast<SplitState*>(static_cast<ParseState*>(ctxt->_private));
    xmlDoc* doc = ctxt->myDoc;
    // For "<a><b><c/></b></a>" the record is head "<a><b>", tail "</b></a>", the names a, b and c,
    // and the body "<c/>". Head, body and tail joined make a complete document, with the
    // attributes and namespaces of both outer elements.
    state->records.push_back({startTag(doc, root) + startTag(doc, section),
        "</" + qualifiedName(section) + "></" + qualifiedName(root) + '>', fromXml(root->name),
        fromXml(section->name), fromXml(element->name), dumped(doc, element)});
    // Empties the section, including the record just written out and the white space before it, so
    // memory does not grow with the number of records. The section and the root stay, as the
    // parser is still inside them.
    while (xmlNode* child = section->children) {
        xmlUnlinkNode(child);
        xmlFreeNode(child);
    }
}

} // namespace

// Sets up libxml2's process-wide state once, however many threads arrive first; the others wait
// until it is done. The loader installed here declines network addresses.
void initialise()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
        xmlSetGenericErrorFunc(nullptr, ignoreMessage);
    });
}

// Returns a tree the caller must free, or null with the reason in error. A given dictionary is
// shared with the new tree, so that several documents can hold their names in one place. Throws
// only when no parser context can be made.
_xmlDoc* parseClosed(const QByteArray& bytes, const QString& url, bool preserveWhiteSpace,
    ParseError* error, void* dictionary, int extraOptions)
{
    initialise();
    std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> ctxt(
        xmlNewParserCtxt(), &xmlFreeParserCtxt);
    if (!ctxt)
        throw Error(QStringLiteral("Brak pamięci na analizę dokumentu XML"));
    // The context gives up its own dictionary and takes a reference of its own to the shared one.
    // It drops that reference when it is freed, so the caller's stays intact.
    if (dictionary) {
        xmlDictFree(ctxt->dict);
        ctxt->dict = static_cast<xmlDictPtr>(dictionary);
        xmlDictReference(ctxt->dict);
    }
    ParseState state;
    ctxt->_private = &state;
    ctxt->sax->internalSubset = refuseDoctype;
    const QByteArray urlBytes = url.toUtf8();
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | extraOptions;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt.get(), bytes.constData(), static_cast<int>(bytes.size()),
        url.isEmpty() ? nullptr : urlBytes.constData(), nullptr, options);
    // Asked first, because the stopped parser would otherwise be reported as a general failure
    // instead of by this reason and position.
    if (state.doctypeRefused) {
        xmlFreeDoc(doc);
        fillError(error, bytes, url, XML_ERR_USER_STOP,
            QStringLiteral("Dokument zawiera deklarację typu dokumentu (DTD), której program nie "
                           "przyjmuje"),
            state.line, state.column);
        return nullptr;
    }
    // wellFormed is checked beside the tree, since an option such as XML_PARSE_RECOVER among the
    // extra ones makes libxml2 return a tree in spite of errors.
    if (!doc || !ctxt->wellFormed) {
        xmlFreeDoc(doc);
        // The error belongs to the context, so it outlives the tree freed above. For parser errors
        // int2 holds the column.
        const xmlError* last = xmlCtxtGetLastError(ctxt.get());
        if (last && last->code != XML_ERR_OK)
            fillError(error, bytes, url, last->code,
                fromXml(reinterpret_cast<const xmlChar*>(last->message)).trimmed(), last->line,
                last->int2);
        else
            fillError(error, bytes, url, XML_ERR_DOCUMENT_EMPTY,
                QStringLiteral("Dokument XML jest pusty"), 0, 0);
        return nullptr;
    }
    // A document can be walked as a node: its type, children and sibling links lie where a node
    // has them.
    if (!preserveWhiteSpace)
        dropBlankText(reinterpret_cast<xmlNode*>(doc));
    return doc;
}

// ---- Node ----

_xmlNode* Node::checked(const char* what) const
{
    if (!node_)
        throw Error(QStringLiteral("Operacja %1 na pustym węźle XML").arg(QLatin1String(what)));
    return node_;
}

Node::Kind Node::kind() const
{
    if (!node_)
        return Kind::Null;
    switch (node_->type) {
    case XML_DOCUMENT_NODE:
        return Kind::Document;
    case XML_ELEMENT_NODE:
        return Kind::Element;
    case XML_ATTRIBUTE_NODE:
        return Kind::Attribute;
    case XML_TEXT_NODE:
        return Kind::Text;
    case XML_CDATA_SECTION_NODE:
        return Kind::CData;
    case XML_COMMENT_NODE:
        return Kind::Comment;
    case XML_PI_NODE:
        return Kind::Instruction;
    default:
        return Kind::Other;
    }
}

int Node::line() const
{
    return node_ ? int(xmlGetLineNo(node_)) : 0;
}

QString Node::name() const
{
    // The local name without its prefix: "x:a" in a parsed document gives "a". The document node
    // and an empty Node give an empty string.
    return node_ && node_->type != XML_DOCUMENT_NODE ? fromXml(node_->name) : QString();
}

// Joins the text of all descendants: "<a>x<b>y</b></a>" gives "xy". libxml2 returns its own
// allocation, freed here after the copy.
QString Node::text() const
{
    xmlChar* content = xmlNodeGetContent(checked("text"));
    const QString text = fromXml(content);
    xmlFree(content);
    return text;
}

// On an element this replaces all children, so Nodes that pointed at them must not be used
// afterwards.
void Node::setText(const QString& text)
{
    xmlNode* node = checked("setText");
    const QByteArray clean = cleanText(text);
    // For an element xmlNodeSetContent reads its argument as markup text with entity references,
    // so a bare "&" has to arrive as "&amp;". The tree ends up with the plain character again.
    xmlChar* escaped = xmlEncodeSpecialChars(node->doc, utf8(clean));
    xmlNodeSetContent(node, escaped);
    xmlFree(escaped);
}

bool Node::hasAttribute(const QString& name) const
{
    return checked("hasAttribute")->type == XML_ELEMENT_NODE && attributeNode(node_, name);
}

// A missing attribute and an empty one both come back empty; hasAttribute tells them apart. Nodes
// other than elements have no attributes and give an empty string.
QString Node::attribute(const QString& name) const
{
    xmlNode* node = checked("attribute");
    if (node->type != XML_ELEMENT_NODE)
        return {};
    xmlChar* value = xmlGetProp(node, utf8(name.toUtf8()));
    const QString text = fromXml(value);
    xmlFree(value);
    return text;
}

// Creates the attribute or replaces its value. The name is validated before the tree is touched,
// so a bad name throws with the element unchanged.
void Node::setAttribute(const QString& name, const QString& value)
{
    xmlNode* node = checked("setAttribute");
    const QByteArray text = cleanText(value);
    // An empty value needs no text node: it reads and saves as "" all the
    // same, and a long exchange document has hundreds of thousands of them.
    xmlAttr* attribute = xmlSetProp(node, utf8(nameBytes(name)), nullptr);
    // An existing attribute has already lost its old value in the call above, so an empty new
    // value is complete at this point.
    if (!attribute || text.isEmpty())
        return;
    xmlNode* content = xmlNewDocText(node->doc, nullptr);
    if (!content)
        throw Error(QStringLiteral("Brak pamięci na wartość atrybutu %1").arg(name));
    // Values are kept once in the document's dictionary, as the parser keeps
    // them; freeing and changing the tree know the dictionary's texts.
    xmlDict* dictionary = node->doc ? node->doc->dict : nullptr;
    // The text goes in unescaped, unlike in setText: a text node holds plain characters, and
    // escaping happens when the document is saved. Without a dictionary the node gets a copy of
    // its own.
    content->content = dictionary
        ? const_cast<xmlChar*>(xmlDictLookup(dictionary, utf8(text), int(text.size())))
        : xmlStrdup(utf8(text));
    // The text node is hooked in by hand, so all three links are needed: the attribute finds it as
    // both first and last child, and it knows its parent.
    content->parent = reinterpret_cast<xmlNode*>(attribute);
    attribute->children = content;
    attribute->last = content;
}

// A missing attribute is no error. An existing one is freed, and Nodes that point at it with it.
void Node::removeAttribute(const QString& name)
{
    if (xmlNode* attribute = attributeNode(checked("removeAttribute"), name))
        xmlRemoveProp(reinterpret_cast<xmlAttr*>(attribute));
}

QStringList Node::attributeNames() const
{
    QStringList names;
    if (checked("attributeNames")->type != XML_ELEMENT_NODE)
        return names;
    // Names come in the element's order and without prefixes. Namespace declarations are not
    // listed, as libxml2 keeps them apart from the attributes.
    for (xmlAttr* attribute = node_->properties; attribute; attribute = attribute->next)
        names.append(fromXml(attribute->name));
    return names;
}

// The document element's parent is the document node, whose own parent is an empty Node.
Node Node::parent() const
{
    xmlNode* parent = checked("parent")->parent;
    return Node(parent);
}

Node Node::firstChild() const
{
    return Node(checked("firstChild")->children);
}

Node Node::lastChild() const
{
    return Node(checked("lastChild")->last);
}

Node Node::nextSibling() const
{
    return Node(checked("nextSibling")->next);
}

// Counts by walking the child list, with text and comments included, so it is better not called in
// a loop condition.
int Node::childCount() const
{
    int count = 0;
    for (xmlNode* child = checked("childCount")->children; child; child = child->next)
        ++count;
    return count;
}

// Walks from the first child on each call; going through many children by index takes quadratic
// time, where children() walks once. An index below 0 or past the end gives an empty Node.
Node Node::child(int index) const
{
    xmlNode* child = checked("child")->children;
    for (int i = 0; child && i < index; ++i)
        child = child->next;
    return Node(index >= 0 ? child : nullptr);
}

// A list made beforehand, so the caller may remove a child while going through it without losing
// the way to the next.
QList<Node> Node::children() const
{
    QList<Node> nodes;
    for (xmlNode* child = checked("children")->children; child; child = child->next)
        nodes.append(Node(child));
    return nodes;
}

// Compares local names and ignores the namespace; an empty Node means no match.
Node Node::firstChildElement(const QString& name) const
{
    const QByteArray wanted = name.toUtf8();
    for (xmlNode* child = checked("firstChildElement")->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, utf8(wanted)))
            return Node(child);
    }
    return Node();
}

// The new element gets no namespace, not even its parent's. The tree owns it from here on.
Node Node::appendElement(const QString& name)
{
    xmlNode* parent = checked("appendElement");
    xmlNode* element = xmlNewDocNode(parent->doc, nullptr, utf8(nameBytes(name)), nullptr);
    return Node(xmlAddChild(parent, element));
}

Node Node::prependElement(const QString& name)
{
    xmlNode* parent = checked("prependElement");
    // xmlAddPrevSibling needs a child to stand before, which a childless parent lacks.
    if (!parent->children)
        return appendElement(name);
    xmlNode* element = xmlNewDocNode(parent->doc, nullptr, utf8(nameBytes(name)), nullptr);
    return Node(xmlAddPrevSibling(parent->children, element));
}

// Frees the node with everything below it. This Node becomes empty, but other Nodes that point
// into the removed part are not told and must not be used.
void Node::remove()
{
    xmlNode* node = checked("remove");
    // The document node is the tree itself, which Document owns and frees.
    if (node->type == XML_DOCUMENT_NODE)
        throw Error(QStringLiteral("Nie można usunąć węzła dokumentu XML"));
    // Attributes hang on the element's own list rather than among its children; xmlRemoveProp
    // unlinks and frees in one call.
    if (node->type == XML_ATTRIBUTE_NODE) {
        xmlRemoveProp(reinterpret_cast<xmlAttr*>(node));
    } else {
        xmlUnlinkNode(node);
        xmlFreeNode(node);
    }
    node_ = nullptr;
}

// Evaluates an expression relative to this node, so "a/b" starts here while "/a" starts at the
// document. As XPath 1.0 has it, a name without a prefix matches elements in no namespace only,
// which is stricter than firstChildElement.
QList<Node> Node::select(const QString& xpath) const
{
    xmlNode* node = checked("select");
    xmlDoc* doc = node->type == XML_DOCUMENT_NODE ? reinterpret_cast<xmlDoc*>(node) : node->doc;
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> context(
        xmlXPathNewContext(doc), &xmlXPathFreeContext);
    context->node = node;
    const QByteArray expression = xpath.toUtf8();
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> result(
        xmlXPathEvalExpression(utf8(expression), context.get()), &xmlXPathFreeObject);
    if (!result)
        throw Error(QStringLiteral("Nieprawidłowe wyrażenie XPath: \"%1\"").arg(xpath));
    QList<Node> nodes;
    // An expression that yields a number, a string or a boolean, such as "count(a)", gives an
    // empty list. Freeing the result frees the set of pointers and leaves the tree's elements
    // alone.
    if (result->type == XPATH_NODESET && result->nodesetval) {
        nodes.reserve(result->nodesetval->nodeNr);
        for (int i = 0; i < result->nodesetval->nodeNr; ++i)
            nodes.append(Node(result->nodesetval->nodeTab[i]));
    }
    return nodes;
}

// Builds the full result first, so it costs as much as select.
Node Node::selectFirst(const QString& xpath) const
{
    const QList<Node> nodes = select(xpath);
    return nodes.isEmpty() ? Node() : nodes.first();
}

// ---- Document ----

Document::Document()
{
    initialise();
}

Document::~Document()
{
    xmlFreeDoc(doc_);
}

// The tree itself does not move, so Nodes into it stay good and now depend on the new owner. The
// source is left without a tree.
Document::Document(Document&& other) noexcept
    : doc_(std::exchange(other.doc_, nullptr))
    , preserveWhiteSpace_(other.preserveWhiteSpace_)
{
}

Document& Document::operator=(Document&& other) noexcept
{
    if (this != &other) {
        // The old tree is freed before the other is taken over; the self-assignment test above
        // keeps that from destroying the very tree to be kept.
        xmlFreeDoc(doc_);
        doc_ = std::exchange(other.doc_, nullptr);
        preserveWhiteSpace_ = other.preserveWhiteSpace_;
    }
    return *this;
}

bool Document::load(const QByteArray& bytes, const QString& url, ParseError* error)
{
    // The old content goes first, so a failed load leaves an empty document and not the earlier
    // one.
    clear();
    doc_ = parseClosed(bytes, url, preserveWhiteSpace_, error);
    return doc_ != nullptr;
}

bool Document::loadFile(const QString& fileName, ParseError* error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        // Clears here too, so that an unreadable file has the same effect on the document as a
        // malformed one.
        clear();
        if (error) {
            *error = ParseError();
            error->code = XML_IO_LOAD_ERROR;
            error->url = fileName;
            error->reason = file.errorString();
        }
        return false;
    }
    return load(file.readAll(), fileName, error);
}

void Document::clear()
{
    xmlFreeDoc(doc_);
    doc_ = nullptr;
}

bool Document::isEmpty() const
{
    // A tree without a document element counts as empty, as when node() has just created one.
    return !doc_ || !xmlDocGetRootElement(doc_);
}

// Makes the tree at first need, so an unused Document allocates none. Callers may then take doc_
// as present.
void Document::ensureDoc()
{
    if (doc_)
        return;
    doc_ = xmlNewDoc(utf8("1.0"));
    // Names are kept once in a dictionary, as in a parsed document: a long
    // document repeats a few element and attribute names very many times.
    doc_->dict = xmlDictCreate();
}

Node Document::node() const
{
    // A const call may have to create the tree; isEmpty() gives the same answer before and after.
    auto* self = const_cast<Document*>(this);
    self->ensureDoc();
    return Node(reinterpret_cast<xmlNode*>(doc_));
}

Node Document::documentElement() const
{
    return Node(doc_ ? xmlDocGetRootElement(doc_) : nullptr);
}

Node Document::createDocumentElement(const QString& name)
{
    // XML allows one document element, so a second is refused before anything is created.
    if (!isEmpty())
        throw Error(QStringLiteral("Dokument XML ma już element główny"));
    ensureDoc();
    xmlNode* element = xmlNewDocNode(doc_, nullptr, utf8(nameBytes(name)), nullptr);
    return Node(xmlAddChild(reinterpret_cast<xmlNode*>(doc_), element));
}

namespace {

// Serialises the document straight into the device through libxml2's output
// callbacks, so that a long document is never held a second time in memory.
void writeDocument(_xmlDoc* doc, QIODevice& device, bool indent, const QString& encodingLabel)
{
    // Carries the device to the callback and the failure back. The callback reports by return
    // value, so no exception has to pass through libxml2's C code.
    struct Sink {
        QIODevice* device;
        bool failed = false;
    } sink{&device};
    const xmlOutputWriteCallback put = [](void* context, const char* buffer, int length) {
        auto* target = static_cast<Sink*>(context);
        // After one failure all later pieces are refused as well, so nothing follows a gap. A
        // short write counts as a failure.
        if (target->failed || target->device->write(buffer, length) != length) {
            target->failed = true;
            return -1;
        }
        return length;
    };
    const QByteArray encoding = encodingLabel.toLatin1();
    // No close callback is given, so the device stays open and remains the caller's. A null result
    // is taken as an unknown encoding.
    xmlSaveCtxtPtr save
        = xmlSaveToIO(put, nullptr, &sink, encoding.constData(), indent ? XML_SAVE_FORMAT : 0);
    if (!save)
        throw Error(QStringLiteral("Nieznane kodowanie znaków: %1").arg(encodingLabel));
    const long written = xmlSaveDoc(save, doc);
    // Closing flushes what libxml2 still buffers and frees the save context, so the checks come
    // after it: a device may fail as late as this.
    const int flushed = xmlSaveClose(save);
    // Asked first, because a failed device also makes libxml2 return an error, which would
    // otherwise be blamed on the encoding.
    if (sink.failed)
        throw Error(device.errorString());
    if (written < 0 || flushed < 0)
        throw Error(QStringLiteral("Nie udało się zapisać dokumentu XML w kodowaniu %1")
                        .arg(encodingLabel));
}

} // namespace

QByteArray Document::save(bool indent, const QString& encodingLabel) const
{
    auto* self = const_cast<Document*>(this);
    self->ensureDoc();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeDocument(doc_, buffer, indent, encodingLabel);
    return bytes;
}

void Document::saveFile(const QString& fileName, bool indent, const QString& encodingLabel) const
{
    auto* self = const_cast<Document*>(this);
    self->ensureDoc();
    sys::SaveFile file(fileName);
    writeDocument(doc_, file.device(), indent, encodingLabel);
    // An exception from writeDocument leaves before this point, so an incomplete document is not
    // committed.
    file.commit();
}

// A deep copy with a tree of its own: changes to one do not show in the other, and Nodes keep
// pointing into the original. Copying a Document without a tree creates none.
Document Document::copy() const
{
    Document result;
    result.preserveWhiteSpace_ = preserveWhiteSpace_;
    if (doc_)
        result.doc_ = xmlCopyDoc(doc_, 1);
    return result;
}

// Takes ownership: the tree is freed by the returned Document, so the caller must not free it as
// well.
Document Document::adopt(_xmlDoc* doc)
{
    Document result;
    result.doc_ = doc;
    return result;
}

// ---- ParseError ----

QString describe(const ParseError& error)
{
    // The sentence follows from the kind alone; the place is added when both line and column are
    // known, as in "wiersz 3, znak 14".
    QString sentence;
    switch (error.kind) {
    case ParseError::Kind::Empty:
        sentence = QStringLiteral("Plik jest pusty: nie zawiera dokumentu XML.");
        break;
    case ParseError::Kind::NotXml:
        sentence = QStringLiteral("Plik nie jest dokumentem XML.");
        break;
    case ParseError::Kind::CutShort:
        sentence = QStringLiteral("Plik urywa się przed końcem dokumentu XML: mógł zostać "
                                  "przerwany jego zapis lub kopiowanie.");
        break;
    case ParseError::Kind::TooDeep:
        sentence = QStringLiteral("Dokument XML ma elementy zagnieżdżone głębiej, niż program "
                                  "przyjmuje.");
        break;
    case ParseError::Kind::Doctype:
        sentence = QStringLiteral("Plik zawiera deklarację typu dokumentu (DTD), której program "
                                  "nie przyjmuje.");
        break;
    case ParseError::Kind::Other:
        sentence = QStringLiteral("Plik nie jest poprawnym dokumentem XML.");
        break;
    }
    if (error.line > 0 && error.linePos > 0)
        sentence += QStringLiteral(" Miejsce błędu w pliku: wiersz %1, znak %2.")
                        .arg(error.line)
                        .arg(error.linePos);
    return sentence;
}

// ---- RecordSplitter ----

struct RecordSplitter::State : SplitState {
    QString url;
    // Starts without a context; the constructor assigns pointer and deleter together.
    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt{nullptr, nullptr};
    // Where each line of the pushed text starts, for the position of a refusal.
    std::vector<qint64> lineStarts{0};
    // Bytes taken in by earlier calls of push, which turns offsets within one call into offsets in
    // the whole input.
    qint64 pushed = 0;
    // The input ended: what is still open was cut short.
    bool finishing = false;
};

RecordSplitter::RecordSplitter(const QString& url)
    : state_(std::make_unique<State>())
{
    initialise();
    state_->url = url;
    xmlSAXHandler sax;
    // xmlSAXVersion fills in the usual tree-building handlers, so the two hooks have to be set
    // after it. The parser copies the structure, which may therefore live on the stack.
    std::memset(&sax, 0, sizeof sax);
    xmlSAXVersion(&sax, 2);
    sax.internalSubset = refuseDoctype;
    sax.endElementNs = splitAtRecordEnd;
    const QByteArray urlBytes = url.toUtf8();
    // The null user data makes libxml2 pass the context itself to the hooks, which they rely on.
    // No bytes are parsed yet, so the options and _private below are in place in time.
    xmlParserCtxtPtr ctxt = xmlCreatePushParserCtxt(
        &sax, nullptr, nullptr, 0, url.isEmpty() ? nullptr : urlBytes.constData());
    if (!ctxt)
        throw Error(QStringLiteral("Brak pamięci na analizę dokumentu XML"));
    // Freeing a parser context does not free the tree it was building, so the deleter does that
    // first.
    state_->ctxt = {ctxt, [](xmlParserCtxtPtr c) {
                        xmlFreeDoc(c->myDoc);
                        c->myDoc = nullptr;
                        xmlFreeParserCtxt(c);
                    }};
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    // Converted to ParseState* before it becomes void*, because both hooks cast it back to exactly
    // that type.
    ctxt->_private = static_cast<ParseState*>(state_.get());
}

RecordSplitter::~RecordSplitter() = default;

// Called after each chunk. It returns false while all is well; otherwise it records the failure in
// error_ and marks the splitter as failed for good.
bool RecordSplitter::refused()
{
    xmlParserCtxtPtr ctxt = state_->ctxt.get();
    if (!state_->doctypeRefused && ctxt->wellFormed)
        return false;
    failed_ = true;
    int line = state_->line;
    int column = state_->column;
    error_ = ParseError();
    error_.url = state_->url;
    bool emptyInput = false;
    if (state_->doctypeRefused) {
        error_.code = XML_ERR_USER_STOP;
        error_.reason = QStringLiteral(
            "Dokument zawiera deklarację typu dokumentu (DTD), której program nie przyjmuje");
    } else if (const xmlError* last = xmlCtxtGetLastError(ctxt); last && last->code != XML_ERR_OK) {
        error_.code = last->code;
        error_.reason = fromXml(reinterpret_cast<const xmlChar*>(last->message)).trimmed();
        line = last->line;
        column = last->int2;
    } else {
        emptyInput = true;
        error_.code = XML_ERR_DOCUMENT_EMPTY;
        error_.reason = QStringLiteral("Dokument XML jest pusty");
        line = column = 0;
    }
    // libxml2 names these cases by the place it stood ("Extra content at the
    // end of the document" for an empty file): the document element and the
    // open elements tell them apart.
    const bool hasRoot = ctxt->myDoc && xmlDocGetRootElement(ctxt->myDoc);
    // The order matters. A refused declaration comes before any root element and would otherwise
    // look like NotXml; excessive depth leaves elements open and could pass for CutShort. A
    // failure that fits none of the cases keeps the kind of a fresh ParseError.
    if (state_->doctypeRefused)
        error_.kind = ParseError::Kind::Doctype;
    else if (ctxt->nameNr > int(xmlParserMaxDepth))
        error_.kind = ParseError::Kind::TooDeep;
    else if (!hasRoot)
        error_.kind = error_.code == XML_ERR_DOCUMENT_END || emptyInput ? ParseError::Kind::Empty
                                                                        : ParseError::Kind::NotXml;
    else if (state_->finishing && ctxt->nameNr > 0)
        error_.kind = ParseError::Kind::CutShort;
    error_.line = line;
    error_.linePos = column;
    const std::vector<qint64>& starts = state_->lineStarts;
    error_.filePos = line > 0 && std::size_t(line) <= starts.size()
        ? starts[std::size_t(line) - 1] + qMax(column, 1)
        : 0;
    return true;
}

// Returns false once the document is refused, and from then on ignores further input. Records
// completed before the refusal stay available to takeRecords.
bool RecordSplitter::push(QByteArrayView bytes)
{
    if (failed_)
        return false;
    // Runs before parsing, so the table already covers any line in which these bytes may fail.
    // After "ab\ncd" (5 bytes), pushing "e\nf" adds 5 + 1 + 1 = 7, the offset of f in the whole.
    for (qsizetype at = bytes.indexOf('\n'); at >= 0; at = bytes.indexOf('\n', at + 1))
        state_->lineStarts.push_back(state_->pushed + at + 1);
    state_->pushed += bytes.size();
    // libxml2 takes pieces of at most INT_MAX bytes.
    constexpr qsizetype Piece = 1 << 20;
    for (qsizetype at = 0; at < bytes.size(); at += Piece) {
        const QByteArrayView piece = bytes.sliced(at, std::min(Piece, bytes.size() - at));
        // The return value is not needed, as refused() reads the state of the context.
        xmlParseChunk(state_->ctxt.get(), piece.data(), int(piece.size()), 0);
        if (refused())
            return false;
    }
    return true;
}

// Must follow the last push: only now can the parser tell that elements still open will never be
// closed.
bool RecordSplitter::finish()
{
    if (failed_)
        return false;
    // Set before the last call, since refused() uses it to tell a cut-off file from an error in
    // the middle.
    state_->finishing = true;
    xmlParseChunk(state_->ctxt.get(), nullptr, 0, 1);
    return !refused();
}

// Hands over the records gathered so far and leaves the list empty. Calling it after each push
// keeps the list short.
std::vector<RecordSplitter::Record> RecordSplitter::takeRecords()
{
    return std::exchange(state_->records, {});
}

// The document element with its attributes but no content, such as "<a x=\"1\"/>"; empty until its
// start tag has been parsed.
QByteArray RecordSplitter::emptyRoot() const
{
    xmlDoc* doc = state_->ctxt->myDoc;
    xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    return root ? shallow(doc, root) : QByteArray();
}

} // namespace xml
