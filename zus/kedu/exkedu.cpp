/*
 * Builds the text of a KEDU file in one global byte buffer and puts it on disk. KeduStartVersionA
 * has to run first, because it empties the buffer, resets the document counter and writes the
 * head. The WriteKedu functions then go through writeDocument, which assembles a document in a
 * local buffer and appends it once it is complete. KeduFinishVersionA closes a copy of the text,
 * has libxml2 parse it and saves it. The fillers at the end work earlier, on the fields of a
 * record: a value that does not fit is recorded there as a refusal, and writeBlock raises it when
 * the document is written.
 */
#include "zus/kedu/exkedu.h"

#include "common/msgbox.h"
#include "common/rounding.h"
#include "platform/db/field.h"
#include "platform/sys/codepage.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "platform/sys/savefile.h"

#include <QFileInfo>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <memory>
#include <stdexcept>

QByteArray KeduDocText;

using namespace kedu;

namespace {

// Documents written since the last start; a refusal names the document by its place.
int documentsWritten = 0;

const QByteArray CrLf("\r\n");

void appendMarkup(QByteArray& text, const char* line)
{
    text.append(line);
    text.append(CrLf);
}

// Markup passed here has to be plain ASCII: Latin-1 and ISO 8859-2 differ in the upper half, so
// Polish letters belong in KeduFieldLine.
void appendMarkup(QByteArray& text, const QString& line)
{
    text.append(line.toLatin1());
    text.append(CrLf);
}

QString codePoint(char32_t c)
{
    // Pads to four hex digits, so a tab gives "U+0009" and the euro sign "U+20AC"; the final
    // toUpper is needed because arg() writes hex digits in lower case.
    return QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
}

bool isControl(char32_t c)
{
    // Covers the C0 codes, DEL and the C1 codes. CR and LF are among them, so a value cannot split
    // its field into two lines.
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

[[noreturn]] void refuseCharacter(char32_t c)
{
    // Gives the bare reason; writeBlock catches it and adds the document, block and field.
    throw sys::FormatError(QStringLiteral("niedozwolony znak %1").arg(codePoint(c)));
}

QString tooWide(const QString& valueText, int width)
{
    return QStringLiteral("wartość %1 nie mieści się w polu (%2)")
        .arg(valueText,
            sys::countOf(
                width, QStringLiteral("znak"), QStringLiteral("znaki"), QStringLiteral("znaków")));
}

void writeBlock(QByteArray& text, const KeduBlock& block, const QString& blockLabel, int documentNo,
    const DocLayout& layout)
{
    const auto refuse = [&](int field, const QString& reason) {
        RaiseError(QStringLiteral(
            "Nie można zapisać pliku KEDU: dokument ZUS %1 nr %2, blok %3, pole %4: %5.")
                       .arg(QLatin1String(layout.code))
                       .arg(documentNo)
                       .arg(blockLabel)
                       .arg(field)
                       .arg(reason));
    };
    // Values the fillers could not store are reported before any text of the block is built, and
    // the first one is enough to stop. The recorded field numbers start at 1, hence the "field -
    // 1" into the definition.
    if (!block.refusals().empty()) {
        const auto& [field, value] = block.refusals().front();
        refuse(
            field, tooWide(value, block.def().fields[static_cast<std::size_t>(field - 1)].width));
    }
    const BlockDef& def = block.def();
    text.append('<').append(def.name).append('>').append(CrLf);
    // The block holds its fields as one flat string, cut here by offset and width. Converting
    // field by field lets a bad character be traced to its field.
    for (std::size_t i = 0; i < def.fields.size(); ++i) {
        try {
            text.append(
                KeduFieldLine(QStringView(block.text()).mid(def.offsets[i], def.fields[i].width)));
        } catch (const sys::FormatError& e) {
            // The index starts at 0 and the message counts from 1, so i = 0 is reported as "pole
            // 1".
            refuse(static_cast<int>(i) + 1, e.message());
        }
    }
    text.append("</").append(def.name).append('>').append(CrLf);
}

int writeDocument(const KeduRecord& doc, TKeduDocKind kind)
{
    // Checked before anything is built, because the kind picks the surrounding elements while the
    // blocks come from the record's own layout; a mismatch would mix two documents.
    if (doc.kind() != kind)
        throw std::logic_error("KEDU record of another document kind");
    const DocLayout& layout = doc.layout();
    // A provisional number, stored only after the append. If the fifth document is refused the
    // counter stays at 4, and the next attempt is number 5 again.
    const int documentNo = documentsWritten + 1;
    // writeBlock can throw halfway through, so the document grows here and KeduDocText never holds
    // a part of one.
    QByteArray text;
    appendMarkup(text, keduOpeningElement(kind));
    appendMarkup(text, "<naglowek.DP>");
    text.append(KeduFieldLine(QString(245, QLatin1Char(' '))));
    appendMarkup(text, "</naglowek.DP>");
    appendMarkup(text, keduDocumentElement(kind));
    // The layout's order is the order in the file. The name of the repeated block stands for all
    // items of the record, and with no items nothing is written in its place.
    for (const QString& name : layout.blocks) {
        if (name == layout.repeated) {
            int itemNo = 0;
            for (const KeduBlock& item : doc.items())
                writeBlock(text, item, QStringLiteral("%1 %2").arg(name).arg(++itemNo), documentNo,
                    layout);
        } else {
            writeBlock(text, doc.block(name), name, documentNo, layout);
        }
    }
    appendMarkup(text, QStringLiteral("</ZUS%1>").arg(QLatin1String(layout.code)));
    appendMarkup(text, "<stopka.DP>");
    appendMarkup(text, "</stopka.DP>");
    appendMarkup(text, keduClosingElement(kind));
    KeduDocText.append(text);
    documentsWritten = documentNo;
    return 0;
}

// The reason libxml2 gives for a body that is not well-formed, or empty when it is.
QString wellFormednessError(const QByteArray& text)
{
    const qsizetype start = text.indexOf("<KEDU>");
    if (start < 0)
        return QStringLiteral("brak elementu KEDU");
    // libxml2 keeps its last error between calls; without the reset an older one could be reported
    // for this text.
    xmlResetLastError();
    const QByteArray body = text.mid(start);
    // The encoding is passed explicitly because the text carries no XML declaration. NONET keeps
    // the parser off the network, and the other two flags silence its own output while the error
    // stays readable afterwards.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> parsed(
        xmlReadMemory(body.constData(), static_cast<int>(body.size()), nullptr, "ISO-8859-2",
            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    if (parsed)
        return {};
    const xmlError* error = xmlGetLastError();
    if (!error || !error->message)
        return QStringLiteral("tekst pliku nie jest poprawnym XML");
    return QStringLiteral("wiersz %1: %2")
        .arg(error->line)
        .arg(QString::fromUtf8(error->message).trimmed());
}

} // namespace

int KeduStartVersionA()
{
    // Buffer and counter are reset together, since the counter numbers the documents held in the
    // buffer.
    KeduDocText.clear();
    documentsWritten = 0;
    appendMarkup(KeduDocText, "<!DOCTYPE KEDU PUBLIC '-//ZUS//DTD KEDU 1.3//PL'[");
    appendMarkup(KeduDocText, "<!ENTITY wersja '001.300'>");
    appendMarkup(KeduDocText, "<!ENTITY strona.kodowa 'ISO 8859-2'>");
    appendMarkup(KeduDocText, "]>");
    appendMarkup(KeduDocText, "<KEDU>");
    appendMarkup(KeduDocText, "<naglowek.KEDU>");
    KeduDocText.append(KeduFieldLine(QString(139, QLatin1Char(' '))));
    appendMarkup(KeduDocText, "</naglowek.KEDU>");
    return 0;
}

int KeduFinishVersionA(const QString& FileName)
{
    // The foot goes onto a copy, so after a failure the call can be repeated without doubling it.
    // After a success the buffer holds the closed text, and a new start must come before further
    // documents.
    QByteArray text = KeduDocText;
    appendMarkup(text, "<stopka.KEDU>");
    appendMarkup(text, "</stopka.KEDU>");
    appendMarkup(text, "</KEDU>");
    text.append(CrLf);
    const auto fail = [&](const QString& reason) {
        RaiseError(QStringLiteral("Nie można zapisać pliku %1: %2.").arg(FileName, reason));
    };
    // Checked before the target is touched, so a malformed text cannot replace an earlier export.
    if (const QString error = wellFormednessError(text); !error.isEmpty())
        fail(error);
    sys::saveWholeFile(FileName, text);
    KeduDocText = text;
    return 0;
}

QByteArray KeduFieldLine(QStringView Chars)
{
    // Escaping can make the line longer than the field: "A&B" becomes the seven characters
    // "A&amp;B". Widths therefore have to be settled on the block text beforehand.
    QString escaped;
    escaped.reserve(Chars.size() + 8);
    for (qsizetype i = 0; i < Chars.size(); ++i) {
        const QChar c = Chars[i];
        // A surrogate pair is refused as one character, so that the message names the real code
        // point and not half of it.
        if (c.isHighSurrogate() && i + 1 < Chars.size() && Chars[i + 1].isLowSurrogate())
            refuseCharacter(QChar::surrogateToUcs4(c, Chars[i + 1]));
        if (isControl(c.unicode()))
            refuseCharacter(c.unicode());
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case 0x0105: // the file writes "ą" as the capital letter, as the payer program expects
            escaped += QChar(0x0104);
            break;
        default:
            escaped += c;
        }
    }
    QByteArray line;
    try {
        line = sys::encode(escaped, sys::CodePage::Iso8859_2);
    } catch (const sys::FormatError&) {
        // The failed encoding of the whole line does not tell which character was at fault, so
        // they are tried one at a time and the first that fails is named.
        for (const QChar c : escaped) {
            try {
                sys::encode(QString(c), sys::CodePage::Iso8859_2);
            } catch (const sys::FormatError&) {
                refuseCharacter(c.unicode());
            }
        }
        // Reached when each character encodes by itself; the original error is passed on.
        throw;
    }
    line.append(CrLf);
    return line;
}

// This and the following writers differ only in the kind they demand of the record.
int WriteKeduZUA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::ZUA);
}
int WriteKeduZZA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::ZZA);
}
int WriteKeduZWUA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::ZWUA);
}
int WriteKeduZCNA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::ZCNA);
}
int WriteKeduZCZA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::ZCZA);
}
int WriteKeduZPA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::ZPA);
}
int WriteKeduZFA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::ZFA);
}
int WriteKeduZIPA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::ZIPA);
}
int WriteKeduZWPA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::ZWPA);
}
int WriteKeduZBA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::ZBA);
}
int WriteKeduZAA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::ZAA);
}
int WriteKeduRCA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::RCA);
}
int WriteKeduRZA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::RZA);
}
int WriteKeduRSA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::RSA);
}
int WriteKeduRNA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::RNA);
}
int WriteKeduDRA(const KeduRecord& Doc)
{
    return writeDocument(Doc, TKeduDocKind::DRA);
}
int WriteKeduDocument(const KeduRecord& Doc)
{
    // Passing the record's own kind means the kind check cannot fail here.
    return writeDocument(Doc, Doc.kind());
}

// ---- field fillers ----

void FillFieldUpper(const QString& Value, KeduField Dest)
{
    // Cutting first is enough, because the upper-casing below keeps the length. Text that is too
    // long is shortened without a refusal, unlike numbers.
    QString upper = Value.left(Dest.width());
    for (QChar& c : upper) {
        // One character for one: "ß" keeps its place instead of becoming "SS".
        const QChar u = c.toUpper();
        if (!u.isSurrogate())
            c = u;
    }
    Dest.write(upper);
}

void FillFieldNumber(KeduField Dest, qint64 Value, int MinDigits)
{
    // Padding does not shorten: 7 with MinDigits 2 gives "07", while 100 stays "100" and is
    // refused by a field two wide.
    const QString digits = QString::number(Value).rightJustified(MinDigits, QLatin1Char('0'));
    if (Value < 0 || digits.size() > Dest.width()) {
        Dest.refuse(QString::number(Value));
        return;
    }
    Dest.write(digits);
}

void FillFieldFormatted(const QString& Format, const db::Field& Field, KeduField Dest)
{
    if (Field.isNull())
        return;
    FillFieldNumber(Dest, Field.asLargeInt(), static_cast<int>(Format.size()));
}

void FillFieldDateValue(KeduField Dest, const QDate& Date)
{
    // An invalid date leaves the field as it was.
    if (!Date.isValid())
        return;
    // A year outside 1 to 9999 does not fit the eight-character form; 5 March 2004 becomes
    // "05032004".
    if (Date.year() < 1 || Date.year() > 9999 || Dest.width() < 8) {
        Dest.refuse(Date.toString(QStringLiteral("dd.MM.yyyy")));
        return;
    }
    Dest.write(Date.toString(QStringLiteral("ddMMyyyy")));
}

void FillFieldDate(const db::Field& Field, KeduField Dest)
{
    FillFieldDateValue(Dest, Field.isNull() ? QDate() : Field.asDate());
}

void FillFieldPeriodValue(KeduField Dest, const QDate& From, const QDate& To)
{
    // The halves are independent: a period from 1 January 2004 without an end writes "01012004"
    // and leaves the second half alone.
    FillFieldDateValue(Dest.part(0, 8), From);
    FillFieldDateValue(Dest.part(8, 8), To);
}

void FillFieldPeriod(const db::Field& FromField, const db::Field& ToField, KeduField Dest)
{
    FillFieldDate(FromField, Dest.part(0, 8));
    FillFieldDate(ToField, Dest.part(8, 8));
}

void FillFieldAmount(KeduField Dest, sys::Currency Value)
{
    // The raw value counts ten-thousandths, so dividing by 100 gives grosze. 12.345 has raw
    // 123450, hence 1234.5, which rounds to the even 1234; 12.355 gives 1235.5 and rounds to 1236.
    const qint64 hundredths = RoundHalfEven(static_cast<long double>(Value.raw()) / 100.0L);
    const QString digits
        = QString::number(hundredths).rightJustified(Dest.width(), QLatin1Char('0'));
    if (hundredths < 0 || digits.size() > Dest.width()) {
        // The sign is added separately because the whole part loses it: -5 hundredths has whole 0
        // and is shown as "-0,05".
        const qint64 whole = hundredths / 100;
        const qint64 grosze = std::abs(hundredths % 100);
        Dest.refuse(QStringLiteral("%1%2,%3")
                        .arg(hundredths < 0 ? QStringLiteral("-") : QString())
                        .arg(std::abs(whole))
                        .arg(grosze, 2, 10, QLatin1Char('0')));
        return;
    }
    Dest.write(digits);
}

void FillFieldFlag(KeduField Dest, bool Value)
{
    if (Value)
        Dest.write(u"X");
}

void FillFieldDayMonth(KeduField Dest, const QDate& Date)
{
    if (Date.isValid())
        Dest.write(Date.toString(QStringLiteral("ddMM")));
}

void FillFieldWorkTime(KeduField Dest, qint64 Numerator, qint64 Denominator)
{
    // Half time, 1/2, gives "001002"; a number above 999 does not fit its three places and is
    // refused.
    FillFieldNumber(Dest.part(0, 3), Numerator, 3);
    FillFieldNumber(Dest.part(3, 3), Denominator, 3);
}
