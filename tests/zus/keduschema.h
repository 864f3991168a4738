#pragma once

#include <QByteArray>
#include <QString>

namespace zustest {

// The body of a KEDU file (from "<KEDU>") parsed as ISO 8859-2 with the
// network and entities off and validated against tests/zus/kedu13.xsd; the
// libxml2 messages, or empty when the file is valid.
QString validateKedu(const QByteArray& file);

// The file's lines without their CR LF.
QList<QByteArray> keduLines(const QByteArray& file);

// The field lines of the n-th (0-based) element `name` ("<DIPL>" … "</DIPL>").
QList<QByteArray> blockLines(const QByteArray& file, const QByteArray& name, int n = 0);

} // namespace zustest
