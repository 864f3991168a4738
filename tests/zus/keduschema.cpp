/*
 * Validates the body of a KEDU file with libxml2 and cuts files into lines and blocks, so that
 * tests can look at single fields. validateKedu works alone, while blockLines searches the lines
 * that keduLines returns. No state is kept between calls except libxml2's error handler, which
 * validateKedu sets and clears itself.
 */
#include "tests/zus/keduschema.h"

#include <QStringList>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <memory>

namespace zustest {

namespace {

void collect(void* messages, const xmlError* error)
{
    static_cast<QStringList*>(messages)->append(
        QStringLiteral("wiersz %1: %2")
            .arg(error->line)
            .arg(QString::fromUtf8(error->message).trimmed()));
}

} // namespace

QString validateKedu(const QByteArray& file)
{
    QStringList messages;
    const qsizetype start = file.indexOf("<KEDU>");
    if (start < 0)
        return QStringLiteral("no <KEDU>");
    const QByteArray body = file.mid(start);
    xmlSetStructuredErrorFunc(&messages, reinterpret_cast<xmlStructuredErrorFunc>(&collect));
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(body.constData(), static_cast<int>(body.size()), nullptr, "ISO-8859-2",
            XML_PARSE_NONET),
        &xmlFreeDoc);
    if (doc) {
        std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
            xmlSchemaNewParserCtxt(KEDU_XSD), &xmlSchemaFreeParserCtxt);
        std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> schema(
            xmlSchemaParse(parser.get()), &xmlSchemaFree);
        if (!schema) {
            messages.append(QStringLiteral("the schema does not load"));
        } else {
            std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> validator(
                xmlSchemaNewValidCtxt(schema.get()), &xmlSchemaFreeValidCtxt);
            // An empty result means valid, so a failure that left no message has to add one.
            if (xmlSchemaValidateDoc(validator.get(), doc.get()) != 0 && messages.isEmpty())
                messages.append(QStringLiteral("invalid"));
        }
    } else if (messages.isEmpty()) {
        messages.append(QStringLiteral("not well-formed"));
    }
    // The handler points at the local list and must not outlive it.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
    return messages.join(QLatin1Char('\n'));
}

QList<QByteArray> keduLines(const QByteArray& file)
{
    // A final CR LF leaves an empty last entry: "a\r\nb\r\n" gives "a", "b" and "".
    QList<QByteArray> lines = file.split('\n');
    for (QByteArray& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

QList<QByteArray> blockLines(const QByteArray& file, const QByteArray& name, int n)
{
    const QList<QByteArray> lines = keduLines(file);
    const QByteArray open = '<' + name + '>';
    const QByteArray close = "</" + name + '>';
    int seen = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // seen++ runs only on an opening line: for n = 1 the first match compares 0 and is
        // skipped, the second compares 1 and is taken.
        if (lines[i] != open || seen++ != n)
            continue;
        QList<QByteArray> fields;
        for (qsizetype j = i + 1; j < lines.size() && lines[j] != close; ++j)
            fields.append(lines[j]);
        return fields;
    }
    return {};
}

} // namespace zustest
