/*
 * Reads and writes a parameter file of key=value lines under a bracketed section heading.
 * ReadIniFile fetches the bytes, ParseIniSection picks the values of one section out of them and
 * records the numbers of the lines it cannot read, which DamagedLinesText turns into a short list.
 * WriteIniSection goes the other way through IniValueText, which quotes the values that would not
 * survive the parser as plain text; unquote() undoes that quoting.
 */
#include "common/firmini.h"

#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "platform/sys/regularfile.h"
#include "platform/sys/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <optional>

namespace {

QString byteCount(qint64 bytes)
{
    return sys::countOf(
        bytes, QStringLiteral("bajt"), QStringLiteral("bajty"), QStringLiteral("bajtów"));
}

// Quotes or backslashes inside a value need no quoting, because the parser unquotes only a value
// whose first character is a quote: a"b is written as it is. The empty value must leave first, as
// front() needs a character.
bool needsQuotes(const QString& value)
{
    if (value.isEmpty())
        return false;
    if (value.front().isSpace() || value.back().isSpace() || value.front() == u'"')
        return true;
    for (const QChar c : value)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

// The value of a quoted text, or nothing when the quotes are not closed, an
// escape is unknown or anything but blanks follows the closing quote.
std::optional<QString> unquote(const QString& text)
{
    QString value;
    qsizetype i = 1;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"')
            break;
        if (c != u'\\') {
            value += c;
            continue;
        }
        if (++i == text.size())
            return std::nullopt;
        switch (text[i].unicode()) {
        case u'\\':
            value += u'\\';
            break;
        case u'"':
            value += u'"';
            break;
        case u'n':
            value += u'\n';
            break;
        case u'r':
            value += u'\r';
            break;
        case u't':
            value += u'\t';
            break;
        default:
            return std::nullopt;
        }
    }
    if (i >= text.size())
        return std::nullopt;
    if (!text.mid(i + 1).trimmed().isEmpty())
        return std::nullopt;
    return value;
}

} // namespace

// A blank followed by a\b is written as " a\\b", and unquote() turns it back.
QString IniValueText(const QString& value)
{
    if (!needsQuotes(value))
        return value;
    QString text = QStringLiteral("\"");
    for (const QChar c : value) {
        switch (c.unicode()) {
        case u'\\':
            text += QStringLiteral("\\\\");
            break;
        case u'"':
            text += QStringLiteral("\\\"");
            break;
        case u'\n':
            text += QStringLiteral("\\n");
            break;
        case u'\r':
            text += QStringLiteral("\\r");
            break;
        case u'\t':
            text += QStringLiteral("\\t");
            break;
        default:
            // Other control characters cannot come from a one-line edit; a
            // blank keeps the file one line per key.
            text += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QChar(u' ') : c;
        }
    }
    text += u'"';
    return text;
}

QByteArray ReadIniFile(const QString& fileName)
{
    try {
        // A pipe or a device under the name would keep the start waiting or
        // never end; a link to a file is read as the file.
        return sys::readRegularFile(fileName, MaxIniFileSize, sys::Links::Follow);
    } catch (const sys::RefusedFileError& error) {
        // The options of a firm take a few kilobytes: a file of megabytes is
        // damaged, and reading it line by line would only keep the start
        // waiting.
        if (error.kind() != sys::EntryKind::File)
            throw;
        // Reached only for a regular file; any other refusal was rethrown above with its own
        // message.
        throw sys::Error(QStringLiteral("Plik %1 jest uszkodzony: ma %2, a plik parametrów "
                                        "nie może być większy niż %3.")
                             .arg(fileName, byteCount(error.size()), byteCount(MaxIniFileSize)));
    }
}

IniSectionData ParseIniSection(QByteArray bytes, const QString& section)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);

    IniSectionData data;
    const QString wanted = section.toLower();
    bool inSection = false;
    const QList<QByteArray> lines = bytes.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        QByteArray raw = lines[n];
        if (raw.endsWith('\r'))
            raw.chop(1);
        // Each line is decoded by itself, so bad bytes cost one line. Stateless makes a character
        // cut off at the line's end an error instead of waiting for more bytes.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(raw);
        // A zero byte is valid UTF-8, so the decoder does not report it.
        if (decoder.hasError() || raw.contains('\0')) {
            data.damagedLines.append(n + 1);
            continue;
        }
        const QString line = decoded.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // A heading without its closing bracket is only recorded; the lines after it still
            // count for the section before.
            if (!line.endsWith(u']')) {
                data.damagedLines.append(n + 1);
                continue;
            }
            inSection = line.mid(1, line.size() - 2).trimmed().toLower() == wanted;
            continue;
        }
        // The first = divides the line: a=b=c has the key a and the value b=c. At position 0, or
        // missing, it leaves no key.
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq > 0 ? line.left(eq).trimmed() : QString();
        if (key.isEmpty()) {
            data.damagedLines.append(n + 1);
            continue;
        }
        QString value = line.mid(eq + 1).trimmed();
        if (value.startsWith(u'"')) {
            const std::optional<QString> unquoted = unquote(value);
            if (!unquoted) {
                data.damagedLines.append(n + 1);
                continue;
            }
            value = *unquoted;
        }
        // The first of equal keys wins. The line was checked before this test, so damage in other
        // sections is recorded as well.
        if (inSection && !data.values.contains(key.toLower()))
            data.values.insert(key.toLower(), value);
    }
    return data;
}

QByteArray WriteIniSection(const QString& fileName, const QString& section,
    const QList<std::pair<QString, QString>>& entries)
{
    // The file is built from this one section alone, so whatever else it held is replaced. Keys go
    // out unquoted and must hold no = or line break.
    QByteArray text = "[" + section.toUtf8() + "]\r\n";
    for (const auto& [key, value] : entries)
        text += key.toUtf8() + '=' + IniValueText(value).toUtf8() + "\r\n";

    sys::saveWholeFile(fileName, text);
    return text;
}

QString FindFirmFile(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    // Finds a name that differs in case on a case-sensitive file system. entryList() takes the
    // name as a wildcard pattern, so each result is compared again in full.
    const QStringList found = dir.entryList({name}, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& entry : found)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

QString DamagedLinesText(const QList<int>& lines)
{
    constexpr int named = 10;
    QStringList numbers;
    for (int n = 0; n < lines.size() && n < named; ++n)
        numbers << QString::number(lines[n]);
    QString text = numbers.join(QStringLiteral(", "));
    // With 12 damaged lines, ten are numbered and the rest are given as a count of 2.
    if (lines.size() > named)
        text += QStringLiteral(" … oraz ")
            + sys::countOf(lines.size() - named, QStringLiteral("inny"), QStringLiteral("inne"),
                QStringLiteral("innych"));
    return text;
}
