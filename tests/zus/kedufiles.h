#pragma once

#include "zus/kedu/kedublocks.h"

#include <QDate>
#include <QString>

#include <vector>

// KEDU files for the import tests, written by the program's own writer.
namespace zustest {

// The insured person and the payer of one ZUA document; empty texts and null
// dates leave their fields blank.
struct ZuaPerson {
    QString payerNip = QStringLiteral("1234567890");
    QString payerRegon = QStringLiteral("123456789");
    QString pesel;
    QString nip;
    QString documentKind; // "1" identity card
    QString documentNumber;
    QString surname;
    QString firstName;
    QDate birth;
    QString secondName;
    QString sex; // "M", "K"
    QDate insuredFrom;
    QString educationCode; // two digits
    QString postCode; // digits
    QString town;
    QString street;
    QString house;
    QString letterBox; // post-office box of the letters' address
};

kedu::KeduRecord zuaRecord(const ZuaPerson& person);
// An RCA of March 2018 of the same payer with one person row per surname.
kedu::KeduRecord rcaRecord(const std::vector<QString>& surnames);
// Writes the documents into fileName as one KEDU file (head, documents, foot).
void writeKeduFile(const QString& fileName, const std::vector<kedu::KeduRecord>& documents);
void writeBytes(const QString& fileName, const QByteArray& bytes);

} // namespace zustest
