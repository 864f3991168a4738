/*
 * Reads a KEDU file from top to bottom and reports, document by document, whether it matches the
 * layouts. checkKedu splits the bytes into lines, walks the file's head, documents and foot, and
 * hands each known document to readDocument, which goes through its blocks with readBlock. The
 * readers share one Lines cursor, so each must take exactly the lines that belong to it before the
 * next one starts. A mismatch is thrown as a Fault and becomes the error text of the document
 * being read, or of the file when it lies outside a document.
 */
#include "standins/platnik/keducheck.h"

#include "platform/sys/codepage.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "zus/kedu/kedublocks.h"

#include <optional>
#include <stdexcept>

namespace platnik {

namespace {

// A fault at a line of the file; the reader stops the document there.
struct Fault {
    QString text;
};

// A forward cursor over the file's lines, stored without their CR LF. A last piece with no CR LF
// is kept and flagged, so "A\r\nB" gives two lines of which B counts as unterminated, while
// "A\r\n" gives just one line.
class Lines {
public:
    explicit Lines(const QByteArray& bytes)
    {
        qsizetype start = 0;
        while (start < bytes.size()) {
            const qsizetype end = bytes.indexOf("\r\n", start);
            if (end < 0) {
                lines_.push_back(bytes.mid(start));
                unterminated_ = true;
                break;
            }
            lines_.push_back(bytes.mid(start, end - start));
            start = end + 2;
        }
    }

    bool atEnd() const { return next_ >= lines_.size(); }
    int lineNo() const { return static_cast<int>(next_) + 1; }
    // Needs atEnd() to be false; callers test that first.
    const QByteArray& peek() const { return lines_.at(next_); }
    QByteArray take()
    {
        if (atEnd())
            throw Fault{QStringLiteral("plik kończy się przed końcem dokumentu")};
        // Checked before the cursor moves, so the message carries the number of the unterminated
        // line itself.
        if (unterminated_ && next_ + 1 == lines_.size())
            throw Fault{QStringLiteral("wiersz %1 nie kończy się znakami CR LF").arg(lineNo())};
        return lines_.at(next_++);
    }
    void expect(const QByteArray& markup)
    {
        // Saved before take() advances the cursor, otherwise the message would point one line too
        // far.
        const int no = lineNo();
        const QByteArray line = take();
        if (line != markup)
            throw Fault{QStringLiteral("wiersz %1: oczekiwano %2, jest %3")
                            .arg(no)
                            .arg(QString::fromLatin1(markup), QString::fromLatin1(line.left(40)))};
    }

private:
    std::vector<QByteArray> lines_;
    std::size_t next_ = 0;
    bool unterminated_ = false;
};

// The characters of a field line: ISO 8859-2 with the three entities the file uses.
std::optional<QString> fieldText(const QByteArray& line)
{
    QString decoded = sys::decode(line, sys::CodePage::Iso8859_2);
    QString out;
    out.reserve(decoded.size());
    // A single pass over the decoded text: a character made from an entity is not looked at again,
    // so "&amp;lt;" yields "&lt;" and not "<".
    for (qsizetype i = 0; i < decoded.size(); ++i) {
        const QChar c = decoded[i];
        if (c == QLatin1Char('<') || c == QLatin1Char('>'))
            return std::nullopt;
        if (c != QLatin1Char('&')) {
            out += c;
            continue;
        }
        const qsizetype semi = decoded.indexOf(QLatin1Char(';'), i);
        if (semi < 0)
            return std::nullopt;
        // The slice runs from the ampersand to the semicolon, both included. Any other entity
        // makes the whole line invalid.
        const QStringView entity = QStringView(decoded).mid(i, semi - i + 1);
        if (entity == u"&amp;")
            out += QLatin1Char('&');
        else if (entity == u"&lt;")
            out += QLatin1Char('<');
        else if (entity == u"&gt;")
            out += QLatin1Char('>');
        else
            return std::nullopt;
        // The loop's own increment then steps past the semicolon.
        i = semi;
    }
    return out;
}

// Returns the block's fields joined without separators. Because every width is checked first, each
// field sits at a fixed place in the result, which is what lets field() cut it out by offset.
QString readBlock(Lines& lines, const kedu::BlockDef& def)
{
    const QByteArray name(def.name);
    lines.expect('<' + name + '>');
    QString text;
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        const int no = lines.lineNo();
        const std::optional<QString> field = fieldText(lines.take());
        if (!field)
            throw Fault{QStringLiteral("wiersz %1: blok %2 pole %3: niedozwolony znacznik")
                            .arg(no)
                            .arg(QLatin1String(def.name))
                            .arg(i + 1)};
        // The width is counted in characters after decoding, so "A&amp;B" fills a field of width
        // 3.
        if (field->size() != def.fields[i].width)
            throw Fault{QStringLiteral("wiersz %1: blok %2 pole %3: szerokość %4 zamiast %5")
                            .arg(no)
                            .arg(QLatin1String(def.name))
                            .arg(i + 1)
                            .arg(field->size())
                            .arg(def.fields[i].width)};
        text += *field;
    }
    lines.expect("</" + name + '>');
    return text;
}

// Fields are numbered from 1, and number must lie between 1 and the block's field count. The
// padding around the value is trimmed off.
QString field(const kedu::BlockDef& def, const QString& text, int number)
{
    const std::size_t i = static_cast<std::size_t>(number - 1);
    return text.mid(def.offsets[i], def.fields[i].width).trimmed();
}

QString person(const QString& surname, const QString& name, const QString& id)
{
    // simplified() closes the gap an empty part would leave, so a missing first name does not
    // produce two spaces.
    return QStringLiteral("%1 %2 %3").arg(surname, name, id).simplified();
}

// Starts after the document's opening line, which checkKedu has already taken to find the layout.
// Persons are added as their blocks are read, so a document that fails later still lists those
// found before the fault.
void readDocument(Lines& lines, const kedu::DocLayout& layout, CheckedDocument& doc)
{
    const QByteArray code(layout.code);
    lines.expect("<naglowek.DP>");
    const int headNo = lines.lineNo();
    const std::optional<QString> head = fieldText(lines.take());
    if (!head || head->size() != 245)
        throw Fault{QStringLiteral("wiersz %1: nagłówek dokumentu nie ma 245 znaków").arg(headNo)};
    lines.expect("</naglowek.DP>");
    lines.expect("<ZUS" + code + '>');
    for (const QString& name : layout.blocks) {
        const kedu::BlockDef& def = kedu::keduBlock(name);
        const QByteArray opening = '<' + name.toLatin1() + '>';
        // A block that is not the repeated one must appear exactly once, at its place in the
        // layout.
        if (name != layout.repeated) {
            const QString text = readBlock(lines, def);
            if (name == QLatin1String("DAU"))
                doc.persons << person(
                    field(def, text, 5), field(def, text, 6), field(def, text, 1));
            continue;
        }
        // Peeking leaves the first line that is not this block's opening for the next step, so
        // zero repeats are accepted too.
        while (!lines.atEnd() && lines.peek() == opening) {
            const QString text = readBlock(lines, def);
            if (name.startsWith(QLatin1String("DDOR")))
                doc.persons << person(
                    field(def, text, 1), field(def, text, 2), field(def, text, 4));
        }
    }
    lines.expect("</ZUS" + code + '>');
    lines.expect("<stopka.DP>");
    lines.expect("</stopka.DP>");
    lines.expect("</ZUS" + code + ".DP>");
}

// Compares the whole line, so extra spaces or attributes make the document unknown; the result is
// then null.
const kedu::DocLayout* layoutOf(const QByteArray& line)
{
    for (const kedu::DocLayout& layout : kedu::keduDocLayouts())
        if (line == "<ZUS" + QByteArray(layout.code) + ".DP>")
            return &layout;
    return nullptr;
}

} // namespace

// A fault inside a document leaves the file's own error empty, so both levels have to be looked
// at.
bool CheckedFile::ok() const
{
    if (!error.isEmpty())
        return false;
    for (const CheckedDocument& doc : documents)
        if (!doc.error.isEmpty())
            return false;
    return true;
}

QStringList CheckedFile::lines() const
{
    QStringList out;
    for (const CheckedDocument& doc : documents) {
        QString line = QStringLiteral("%1 %2 ").arg(doc.code).arg(doc.number);
        if (doc.error.isEmpty())
            line += QStringLiteral("OK");
        else
            line += QStringLiteral("BŁĄD: ") + doc.error;
        // Added after an error as well, to show whose document failed.
        if (!doc.persons.isEmpty())
            line += QStringLiteral(": ") + doc.persons.join(QStringLiteral(", "));
        out << line;
    }
    if (!error.isEmpty())
        out << QStringLiteral("PLIK BŁĄD: ") + error;
    return out;
}

CheckedFile checkKedu(const QByteArray& bytes)
{
    CheckedFile file;
    Lines lines(bytes);
    try {
        lines.expect("<!DOCTYPE KEDU PUBLIC '-//ZUS//DTD KEDU 1.3//PL'[");
        lines.expect("<!ENTITY wersja '001.300'>");
        lines.expect("<!ENTITY strona.kodowa 'ISO 8859-2'>");
        lines.expect("]>");
        lines.expect("<KEDU>");
        lines.expect("<naglowek.KEDU>");
        const int headNo = lines.lineNo();
        const std::optional<QString> head = fieldText(lines.take());
        if (!head || head->size() != 139)
            throw Fault{QStringLiteral("wiersz %1: nagłówek pliku nie ma 139 znaków").arg(headNo)};
        lines.expect("</naglowek.KEDU>");
        // When the lines run out before the foot, the loop ends quietly and the expect() below it
        // reports the early end.
        while (!lines.atEnd() && lines.peek() != "<stopka.KEDU>") {
            const int no = lines.lineNo();
            const QByteArray opening = lines.take();
            const kedu::DocLayout* layout = layoutOf(opening);
            if (!layout)
                throw Fault{QStringLiteral("wiersz %1: nieznany dokument %2")
                                .arg(no)
                                .arg(QString::fromLatin1(opening.left(40)))};
            // The reference holds until the next emplace_back, which comes no earlier than the
            // next turn of the loop. The entry is added before reading so that a broken document
            // still shows in the result, and the new size gives its number, counted from 1.
            CheckedDocument& doc = file.documents.emplace_back();
            doc.code = QLatin1String(layout->code);
            doc.number = static_cast<int>(file.documents.size());
            try {
                readDocument(lines, *layout, doc);
            } catch (const Fault& fault) {
                // The rest of the file cannot be placed after a broken document.
                doc.error = fault.text;
                // The file's error stays empty here; ok() is false through the document's error.
                return file;
            }
        }
        lines.expect("<stopka.KEDU>");
        lines.expect("</stopka.KEDU>");
        lines.expect("</KEDU>");
        // Empty lines after the closing tag are accepted as long as they end in CR LF.
        while (!lines.atEnd())
            if (!lines.take().isEmpty())
                throw Fault{QStringLiteral("tekst po końcu pliku")};
    } catch (const Fault& fault) {
        file.error = fault.text;
    } catch (const sys::Error& e) {
        file.error = e.message();
    }
    return file;
}

QString documentCount(int count)
{
    return sys::countOf(count, QStringLiteral("dokument"), QStringLiteral("dokumenty"),
        QStringLiteral("dokumentów"));
}

} // namespace platnik
