/*
 * Compiles an XSD schema with libxml2 and checks documents against it. Loading from a file first
 * parses the text into a Document, then hands that to load, which replaces the schema held;
 * validate needs that schema and leaves it in place for further documents. In both steps keepFirst
 * gathers the fault into a local ParseError, which is copied to the caller on failure alone.
 */
#include "platform/xml/schema.h"

#include <libxml/xmlschemas.h>

#include <memory>

namespace xml {
namespace {

// Keeps the first structured error libxml2 reports.
void keepFirst(void* userData, xmlErrorPtr raised)
{
    auto* error = static_cast<ParseError*>(userData);
    // A code other than 0 marks the record as taken, so follow-on errors do not overwrite the
    // first one. The record must therefore start with code 0.
    if (!raised || error->code != 0)
        return;
    error->code = raised->code;
    error->url = QString::fromUtf8(raised->file);
    error->reason = QString::fromUtf8(raised->message).trimmed();
    error->line = raised->line;
    // libxml2 puts the column of a parse error in int2.
    error->linePos = raised->int2;
    if (raised->node) {
        auto* node = static_cast<xmlNode*>(raised->node);
        if (error->line == 0)
            error->line = static_cast<int>(xmlGetLineNo(node));
        // The local name alone is kept: a fault on an element ns:item gives item in angle
        // brackets, without prefix or attributes.
        if (node->type == XML_ELEMENT_NODE)
            error->sourceText = QStringLiteral("<%1>").arg(
                QString::fromUtf8(reinterpret_cast<const char*>(node->name)));
    }
}

} // namespace

Schema::~Schema()
{
    clear();
}

void Schema::clear()
{
    xmlSchemaFree(schema_);
    schema_ = nullptr;
}

bool Schema::loadFile(const QString& fileName, ParseError* error)
{
    Document document;
    if (!document.loadFile(fileName, error)) {
        // load, which drops the old schema itself, is not reached on this path.
        clear();
        return false;
    }
    return load(document, error);
}

bool Schema::load(const Document& document, ParseError* error)
{
    clear();
    ParseError first;
    if (!document.isEmpty()) {
        std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
            xmlSchemaNewDocParserCtxt(document.handle()), &xmlSchemaFreeParserCtxt);
        xmlSchemaSetParserStructuredErrors(parser.get(), keepFirst, &first);
        schema_ = xmlSchemaParse(parser.get());
    } else {
        first.reason = QStringLiteral("Dokument schematu jest pusty");
    }
    if (schema_)
        return true;
    if (error)
        *error = first;
    return false;
}

bool Schema::validate(const Document& document, ParseError* error) const
{
    if (!schema_)
        throw Error(QStringLiteral("Schemat XSD nie został załadowany"));
    ParseError first;
    // Starts as a failure, so an empty document is refused without a validator. libxml2 returns 0
    // for a valid document, a positive code for an invalid one and -1 for an internal error.
    int result = -1;
    if (!document.isEmpty()) {
        std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> validator(
            xmlSchemaNewValidCtxt(schema_), &xmlSchemaFreeValidCtxt);
        xmlSchemaSetValidStructuredErrors(validator.get(), keepFirst, &first);
        result = xmlSchemaValidateDoc(validator.get(), document.handle());
    } else {
        first.reason = QStringLiteral("Dokument XML jest pusty");
    }
    if (result == 0)
        return true;
    if (error)
        *error = first;
    return false;
}

} // namespace xml
