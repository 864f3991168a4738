/*
 * Compiles XSLT stylesheets with libxslt and applies them to documents, returning the serialised
 * result. load compiles a private copy of the document; transform then runs it in a context of its
 * own with writing and network access forbidden. The loader and the error handler are global to
 * libxslt: initialiseXslt sets them once, and ErrorCapture points the handler at a local string
 * for the length of one call.
 */
#include "platform/xml/stylesheet.h"

#include <QFile>
#include <QUrl>

#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <memory>
#include <mutex>

namespace xml {
namespace {

// libxslt reports through printf-style callbacks; the messages of one call are
// gathered into the QString its context points at (or dropped without one).
void collect(void* context, const char* format, ...)
{
    if (!context)
        return;
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    // At most 1023 bytes of a piece are kept. Pieces are appended as they come, because libxslt
    // may build one message from several calls.
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    static_cast<QString*>(context)->append(QString::fromUtf8(line));
}

// Stylesheets' imports and the documents document() reads go through the same
// closed parser as every other document: local files only, no DTD.
xmlDocPtr closedLoader(const xmlChar* uri, xmlDictPtr dict, int options, void*, xsltLoadType)
{
    const QUrl url(QString::fromUtf8(reinterpret_cast<const char*>(uri)));
    // QUrl takes the drive letter of C:/forms/a.xsl for a scheme of length 1, so such a path
    // passes and is opened as it stands, while http, of length 4, is refused.
    if (!url.isRelative() && !url.isLocalFile() && url.scheme().size() > 1)
        return nullptr;
    QFile file(url.isLocalFile() ? url.toLocalFile()
                                 : QString::fromUtf8(reinterpret_cast<const char*>(uri)));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // The dictionary is passed on because libxslt compares names by their pointers in it. Of the
    // options asked for, NOCDATA alone gets through, so the caller cannot turn on entity or DTD
    // handling.
    return parseClosed(
        file.readAll(), file.fileName(), true, nullptr, dict, options & XML_PARSE_NOCDATA);
}

void initialiseXslt()
{
    static std::once_flag once;
    std::call_once(once, [] {
        initialise();
        xsltSetLoaderFunc(closedLoader);
        xsltSetGenericErrorFunc(nullptr, collect);
    });
}

// Directs the global error handler to messages while in scope, so the string must outlive this
// object. The destructor sets a null context, which makes collect drop later text rather than
// write to a string that is gone.
struct ErrorCapture {
    explicit ErrorCapture(QString* messages) { xsltSetGenericErrorFunc(messages, collect); }
    ~ErrorCapture() { xsltSetGenericErrorFunc(nullptr, collect); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
};

} // namespace

Stylesheet::~Stylesheet()
{
    clear();
}

void Stylesheet::clear()
{
    xsltFreeStylesheet(sheet_);
    sheet_ = nullptr;
}

bool Stylesheet::loadFile(const QString& fileName, ParseError* error)
{
    Document document;
    // Blank text can be meaningful in a stylesheet, as in an xsl:text holding a single space, and
    // must survive the parse.
    document.setPreserveWhiteSpace(true);
    if (!document.loadFile(fileName, error)) {
        clear();
        return false;
    }
    return load(document, error);
}

bool Stylesheet::load(const Document& document, ParseError* error)
{
    initialiseXslt();
    clear();
    QString messages;
    if (!document.isEmpty()) {
        const ErrorCapture capture(&messages);
        // The stylesheet takes the document it is parsed from as its own.
        xmlDocPtr copy = xmlCopyDoc(document.handle(), 1);
        sheet_ = xsltParseStylesheetDoc(copy);
        // After a null return the copy still belongs to this function. Otherwise the sheet owns
        // it, and clear frees both when the compilation counted errors.
        if (!sheet_) {
            xmlFreeDoc(copy);
        } else if (sheet_->errors > 0) {
            clear();
        }
    } else {
        messages = QStringLiteral("Dokument transformaty jest pusty");
    }
    if (sheet_)
        return true;
    if (error) {
        *error = ParseError();
        // The callbacks bring text without a code or position, so -1 marks the failure and the
        // line stays 0.
        error->code = -1;
        error->url = document.isEmpty()
            ? QString()
            : QString::fromUtf8(reinterpret_cast<const char*>(document.handle()->URL));
        error->reason = messages.trimmed();
    }
    return false;
}

bool Stylesheet::transform(const Document& input, QByteArray* result, QString* message) const
{
    if (!sheet_)
        throw Error(QStringLiteral("Transformata XSL(T) nie została załadowana"));
    initialiseXslt();
    QString messages;
    const auto fail = [&](const QString& fallback) {
        // The text libxslt reported wins; the fallback serves when it said nothing. The result is
        // left untouched on failure.
        if (message)
            *message = messages.trimmed().isEmpty() ? fallback : messages.trimmed();
        return false;
    };
    if (input.isEmpty())
        return fail(QStringLiteral("Dokument XML jest pusty"));

    // The context keeps a plain pointer to these preferences, so they are declared first and
    // thereby freed after it.
    std::unique_ptr<xsltSecurityPrefs, decltype(&xsltFreeSecurityPrefs)> prefs(
        xsltNewSecurityPrefs(), &xsltFreeSecurityPrefs);
    // Reading files is not in the list, which leaves document() working on local files.
    for (const xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
             XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);

    std::unique_ptr<xsltTransformContext, decltype(&xsltFreeTransformContext)> context(
        xsltNewTransformContext(sheet_, input.handle()), &xsltFreeTransformContext);
    xsltSetCtxtSecurityPrefs(prefs.get(), context.get());
    // Some errors go to the context's handler and others to the global one; both write to the same
    // string.
    xsltSetTransformErrorFunc(context.get(), &messages, collect);
    const ErrorCapture capture(&messages);

    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> output(
        xsltApplyStylesheetUser(sheet_, input.handle(), nullptr, nullptr, nullptr, context.get()),
        &xmlFreeDoc);
    // A tree can be returned even though the run was stopped, for example by xsl:message with
    // terminate="yes", so the state is checked as well.
    if (!output || context->state != XSLT_STATE_OK)
        return fail(QStringLiteral("Błąd w trakcie transformacji dokumentu."));
    xmlChar* text = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&text, &length, output.get(), sheet_) != 0)
        return fail(QStringLiteral("Błąd w trakcie transformacji dokumentu."));
    if (result)
        *result = QByteArray(reinterpret_cast<const char*>(text), length);
    // The QByteArray holds its own copy, and libxml2's buffer has to be freed with its own
    // function.
    xmlFree(text);
    return true;
}

} // namespace xml
