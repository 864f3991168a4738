#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// The stand-in's reading of a KEDU file: every document's blocks and field
// lines are checked against the layouts of zus/kedu/kedublocks (block order,
// the repeated block any number of times, the number of field lines, each
// line's width once its entities are read), the markup around them and the
// CR LF line ends. Nothing is imported.
namespace platnik {

struct CheckedDocument {
    QString code; // "ZUA"
    int number = 0; // place in the file, from 1
    // Who the document is for: "SURNAME FIRST NAME PESEL" of its insured
    // person, or one entry per person of a report.
    QStringList persons;
    QString error; // empty when the document matches its layout
};

struct CheckedFile {
    // A fault outside the documents (head, foot, an unknown document), or empty.
    QString error;
    std::vector<CheckedDocument> documents;

    bool ok() const;
    // One line per document ("ZUA 1 OK: NOWAK JAN 00000000001" or
    // "RCA 2 BŁĄD: ..."), then the file's own error when there is one.
    QStringList lines() const;
};

CheckedFile checkKedu(const QByteArray& bytes);

// "1 dokument", "2 dokumenty", "5 dokumentów", "22 dokumenty": the number
// with the Polish plural form it takes.
QString documentCount(int count);

} // namespace platnik
