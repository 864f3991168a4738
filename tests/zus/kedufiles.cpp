/*
 * Fills KEDU records block by block and passes them to the program's writer, so the reader tests
 * get files in the real layout. Blocks are found by name and fields by a number counted from 1.
 * Values the tests do not vary are fixed here, and the tests compare against them.
 */
#include "tests/zus/kedufiles.h"

#include "zus/kedu/exkedu.h"

#include <QFile>
#include <gtest/gtest.h>

namespace zustest {

using namespace kedu;

namespace {

// An empty text leaves the field untouched. Other texts are stored in capitals, so tests expect
// "GĘSIAK" for "Gęsiak".
void text(const QString& value, KeduField field)
{
    if (!value.isEmpty())
        FillFieldUpper(value, field);
}

} // namespace

KeduRecord zuaRecord(const ZuaPerson& p)
{
    KeduRecord doc(TKeduDocKind::ZUA);
    FillFieldFlag(doc.block(QStringLiteral("DOZUA")).field(1), true);
    KeduBlock& dipl = doc.block(QStringLiteral("DIPL"));
    text(p.payerNip, dipl.field(1));
    text(p.payerRegon, dipl.field(2));
    KeduBlock& dau = doc.block(QStringLiteral("DAU"));
    text(p.pesel, dau.field(1));
    text(p.nip, dau.field(2));
    text(p.documentKind, dau.field(3));
    text(p.documentNumber, dau.field(4));
    text(p.surname, dau.field(5));
    text(p.firstName, dau.field(6));
    FillFieldDateValue(dau.field(7), p.birth);
    KeduBlock& deoz = doc.block(QStringLiteral("DEOZ"));
    text(p.secondName, deoz.field(1));
    text(p.sex, deoz.field(4));
    FillFieldDateValue(doc.block(QStringLiteral("DOWP")).field(2), p.insuredFrom);
    text(p.educationCode, doc.block(QStringLiteral("IODZ")).field(8));
    KeduBlock& azmo = doc.block(QStringLiteral("AZMO"));
    text(p.postCode, azmo.field(1));
    text(p.town, azmo.field(2));
    text(p.street, azmo.field(4));
    text(p.house, azmo.field(5));
    text(p.letterBox, doc.block(QStringLiteral("ADKB")).field(6));
    // The fill-in date is the same in each record and reads back as "31032018".
    FillFieldDateValue(doc.block(QStringLiteral("OPL1")).field(1), QDate(2018, 3, 31));
    return doc;
}

// An empty list gives a report without persons, which the reader loads but its check refuses.
KeduRecord rcaRecord(const std::vector<QString>& surnames)
{
    KeduRecord doc(TKeduDocKind::RCA);
    KeduBlock& head = doc.block(QStringLiteral("DORCA"));
    FillFieldUpper(QStringLiteral("01032018"), head.field(1));
    FillFieldUpper(QStringLiteral("1"), head.field(2));
    FillFieldUpper(QStringLiteral("1234567890"), doc.block(QStringLiteral("DIPL")).field(1));
    for (const QString& surname : surnames) {
        KeduBlock& item = doc.addItem();
        FillFieldUpper(surname, item.field(1));
        FillFieldUpper(QStringLiteral("P"), item.field(3));
        FillFieldWorkTime(item.field(7), 1, 1);
        // Reads back as "00450000": the amount in hundredths, eight digits wide.
        FillFieldAmount(item.field(8), sys::Currency::fromInt(4500));
    }
    FillFieldDateValue(doc.block(QStringLiteral("OPLR")).field(1), QDate(2018, 4, 10));
    return doc;
}

// The three steps share state inside the writer, and the file name comes only with the last one.
// Files therefore have to be written one after another, never interleaved.
void writeKeduFile(const QString& fileName, const std::vector<KeduRecord>& documents)
{
    KeduStartVersionA();
    for (const KeduRecord& doc : documents)
        WriteKeduDocument(doc);
    KeduFinishVersionA(fileName);
}

void writeBytes(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << fileName.toStdString();
    file.write(bytes);
}

} // namespace zustest
