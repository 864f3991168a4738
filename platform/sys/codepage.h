#pragma once

#include <QByteArray>
#include <QString>

// The two single-byte code pages of Polish text in the program's files,
// converted with tables of our own so that nothing depends on the
// conversions the machine happens to have.
namespace sys {

enum class CodePage { Windows1250, Iso8859_2 };

// Throws sys::FormatError naming the first character the code page cannot
// hold, its code point and its position (1-based, counted in UTF-16 units).
QByteArray encode(const QString& text, CodePage page);

// Never throws. Bytes 00-7F are ASCII. The five bytes windows-1250 leaves
// undefined (81, 83, 88, 90, 98) decode to the C1 control characters of the
// same value, so that they survive a round trip; ISO 8859-2 defines 80-9F as those controls anyway.
QString decode(const QByteArray& bytes, CodePage page);

QString codePageName(CodePage page);

} // namespace sys
