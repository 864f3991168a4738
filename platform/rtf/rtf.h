#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTextFormat>

class QTextDocument;

// Our RTF reader and writer over QTextDocument, for what document templates
// hold. No widget takes part; the documents can be laid out for any device.
//
// Read:
//   - text in the windows-1250 code page (\ansicpg1250, \'xx); any other
//     code page reads as 1250 too; \uN with \ucN fall-back characters;
//     escaped braces and backslashes; \tab, \line, \page, the special
//     characters (\emdash, \lquote, \~ and the like);
//   - the font and colour tables; character formats (font, size, bold,
//     italic, underline, strike-out, colour, highlight); paragraph alignment,
//     indents, spacing before, after and between lines, tab stops with their
//     kind and leader, page break before;
//   - list numbers as the text the file shows for them (\listtext, \pntext),
//     or, read for editing, lists as lists (see ReadMode);
//   - PNG and JPEG pictures; the shown result of fields.
// Limits, by design:
//   - a table row reads as one paragraph whose cells stand at tab stops;
//   - WMF/EMF and other picture kinds, objects, headers, footers, footnotes
//     and the page settings are dropped (droppedContent names them); hidden
//     text is dropped unless read for editing;
//   - nothing is fetched, opened or included: a HYPERLINK keeps its shown
//     text; INCLUDEPICTURE and INCLUDETEXT fields and linked objects are
//     dropped.
// Hostile input (unbalanced braces, nesting thousands deep, huge \bin or
// picture data, cut escapes, junk) reads as far as it makes sense, in memory
// bounded by the limits below and in time linear in the input.
//
// Units: Qt takes a block's indents (left, right, first line) in units of
// the device the document is laid out for, and scales the rest itself from
// a 96 dpi screen: spacing before and after, line heights, tab stops, the
// default tab distance and picture sizes. The reader and writer convert
// twips accordingly, the indents at `dotsPerInch` of that device. Qt counts
// tab stops from where the first line starts, RTF from the paragraph's zero.
namespace rtf {

// Qt's resolution for a document laid out without a paint device.
inline constexpr double ScreenDpi = 96.0;

// Groups nested deeper than this are skipped whole.
inline constexpr int MaxDepth = 200;
// A picture larger than this (in bytes of image data) is dropped.
inline constexpr qsizetype MaxPictureBytes = 16 * 1024 * 1024;
// Characters of a field instruction kept to tell its kind.
inline constexpr qsizetype MaxFieldInstruction = 256;

// A tab stop's leader, kept on the block (QTextOption::Tab has none) as a
// list of integers parallel to its tab positions: the property
// TabLeadersProperty.
enum class Leader { None = 0, Dots = 1, Hyphens = 2, Underline = 3, Thick = 4, Equals = 5 };
inline constexpr int TabLeadersProperty = QTextFormat::UserProperty + 1;

// Characters of hidden (\v) and protected (\protect) text carry these
// Boolean properties when read for editing; write() writes them back.
inline constexpr int HiddenProperty = QTextFormat::UserProperty + 2;
inline constexpr int ProtectedProperty = QTextFormat::UserProperty + 3;

enum class ReadMode {
    // What prints: hidden text dropped, list numbers as the file shows them.
    Print,
    // What an editor must keep: lists (\ls with the list table, or \pn) as
    // QTextLists in six styles (bullet, arabic, small and capital letters,
    // small and capital roman) whose numbers the list draws; hidden text kept,
    // shown dotted-underlined; protected text marked.
    Edit,
};

// Replaces the content of `document` with the RTF in `data`. Throws
// sys::FormatError ("Plik nie jest dokumentem RTF.") when `data` does not
// start as RTF does; anything after a valid start reads as far as it can.
// Returns whether the document's groups all closed: false for a file cut
// short, which a caller that needs the whole document refuses.
bool read(const QByteArray& data, QTextDocument& document, double dotsPerInch = ScreenDpi,
    ReadMode mode = ReadMode::Print);

// What of `data` read() drops, by name ("tabele", "obiekty", "nagłówki i
// stopki", "przypisy", "rysunki innych rodzajów niż PNG i JPEG"); empty when
// nothing is dropped.
QStringList droppedContent(const QByteArray& data);

// The document as RTF (windows-1250, Polish language tags): what read()
// reads back into the same text, formats, tab stops and pictures; lists with
// their list table and each number as \listtext, so that any reader shows
// it; hidden and protected text.
QByteArray write(const QTextDocument& document, double dotsPerInch = ScreenDpi);

// Whether `data` starts as an RTF file does ("{\rtf", leading blanks allowed).
bool looksLikeRtf(const QByteArray& data);

} // namespace rtf
