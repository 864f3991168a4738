// Developer tool: writes a KEDU file.
//   kedu bloki OUT   every document kind once from set values
//   kedu demo OUT    the demo month of a temporary installation
//   kedu CASE OUT    a case file of bench/payrow's format
// Prints a line per document, then "plik=OUT bajty=N". Exit 0 on success, 2
// with a message for a bad case, 3 while a routine of the payroll routes is
// missing, 1 for any other failure.
#include "common/msgbox.h"
#include "platform/sys/error.h"
#include "zus/kedu/exkedu.h"

#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <vector>

using namespace kedu;

namespace {

struct Person {
    const char* surname;
    const char* firstName;
    const char* pesel;
};

// Set values, not real people: names with '&' and Polish letters, identifiers
// that are only digits of the right length.
const Person People[] = {
    {"Gęsiak & Syn", "Łucja", "00000000001"},
    {"Żółkiewska", "Ścibor", "00000000002"},
    {"Kowalski", "Źdźisław", "00000000003"},
};
const char* FirmName = "Kowalski & Syn";
const char* FirmNip = "0000000000";
const char* FirmRegon = "000000000";

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

void fillPayer(KeduRecord& doc)
{
    KeduBlock& dipl = doc.block(QStringLiteral("DIPL"));
    FillFieldUpper(text(FirmNip), dipl.field(1));
    FillFieldUpper(text(FirmRegon), dipl.field(2));
    FillFieldUpper(text(FirmName), dipl.field(6));
}

void fillInsured(KeduRecord& doc, const Person& person)
{
    fillPayer(doc);
    KeduBlock& dau = doc.block(QStringLiteral("DAU"));
    FillFieldUpper(text(person.pesel), dau.field(1));
    FillFieldUpper(text(person.surname), dau.field(5));
    FillFieldUpper(text(person.firstName), dau.field(6));
    FillFieldDateValue(dau.field(7), QDate(1980, 1, 1));
    FillFieldDateValue(doc.block(QStringLiteral("OPL1")).field(1), QDate(2018, 3, 31));
}

void fillReportPerson(KeduBlock& item, const Person& person, bool rsa)
{
    FillFieldUpper(text(person.surname), item.field(1));
    FillFieldUpper(text(person.firstName), item.field(2));
    FillFieldUpper(QStringLiteral("P"), item.field(3));
    FillFieldUpper(text(person.pesel), item.field(4));
    if (rsa) {
        FillFieldDayMonth(item.field(7), QDate(2018, 3, 1));
        FillFieldDayMonth(item.field(8), QDate(2018, 3, 15));
        FillFieldNumber(item.field(9), 15, 2);
        FillFieldAmount(item.field(11), sys::Currency::fromRaw(12345600));
    }
}

void fillReport(KeduRecord& doc, const char* number)
{
    fillPayer(doc);
    KeduBlock& head = doc.block(doc.layout().blocks.front());
    FillFieldUpper(QStringLiteral("01032018"), head.field(1));
    FillFieldUpper(text(number), head.field(2));
    for (int i = 0; i < 2; ++i)
        fillReportPerson(doc.addItem(), People[i], doc.kind() == TKeduDocKind::RSA);
    const bool withBases = doc.kind() == TKeduDocKind::RCA || doc.kind() == TKeduDocKind::RNA;
    for (KeduBlock& item : doc.items()) {
        if (withBases) {
            FillFieldWorkTime(item.field(7), 1, 1);
            FillFieldAmount(item.field(8), sys::Currency::fromInt(4500));
            FillFieldAmount(item.field(9), sys::Currency::fromInt(4500));
        } else if (doc.kind() == TKeduDocKind::RZA) {
            FillFieldAmount(item.field(6), sys::Currency::fromInt(4500));
        }
    }
    FillFieldDateValue(doc.block(QStringLiteral("OPLR")).field(1), QDate(2018, 4, 10));
}

std::vector<KeduRecord> sampleDocuments()
{
    std::vector<KeduRecord> docs;
    for (const DocLayout& layout : keduDocLayouts()) {
        KeduRecord doc(layout.kind);
        switch (layout.kind) {
        case TKeduDocKind::ZUA:
            fillInsured(doc, People[0]);
            FillFieldFlag(doc.block(QStringLiteral("DOZUA")).field(1), true);
            FillFieldWorkTime(doc.block(QStringLiteral("DOWP")).field(1), 1, 1);
            for (int flag = 3; flag <= 6; ++flag)
                FillFieldFlag(doc.block(QStringLiteral("DOWP")).field(flag), true);
            break;
        case TKeduDocKind::ZZA:
        case TKeduDocKind::ZWUA:
            fillInsured(doc, People[1]);
            break;
        case TKeduDocKind::ZCNA:
        case TKeduDocKind::ZCZA:
            fillInsured(doc, People[0]);
            for (const Person& member : People) {
                KeduBlock& item = doc.addItem();
                FillFieldNumber(item.field(1), 1);
                FillFieldUpper(text(member.pesel), item.field(3));
                FillFieldUpper(text(member.surname), item.field(7));
                FillFieldUpper(text(member.firstName), item.field(8));
                if (layout.kind == TKeduDocKind::ZCZA)
                    break; // one member is enough for the other family document
            }
            break;
        case TKeduDocKind::ZPA: {
            KeduBlock& daip = doc.block(QStringLiteral("DAIP"));
            FillFieldUpper(text(FirmNip), daip.field(1));
            FillFieldUpper(text(FirmRegon), daip.field(2));
            FillFieldUpper(text(FirmName), daip.field(3));
            FillFieldFlag(doc.block(QStringLiteral("DOZPF")).field(1), true);
            FillFieldNumber(doc.block(QStringLiteral("OPL2")).field(1), 1);
            FillFieldNumber(doc.block(QStringLiteral("OPL2")).field(2), 0);
            FillFieldDateValue(doc.block(QStringLiteral("OPL2")).field(3), QDate(2018, 3, 31));
            break;
        }
        case TKeduDocKind::ZFA:
            fillPayer(doc);
            FillFieldFlag(doc.block(QStringLiteral("DOZPF")).field(1), true);
            break;
        case TKeduDocKind::ZIPA:
        case TKeduDocKind::ZWPA:
            break; // the export fills no field of these two
        case TKeduDocKind::ZBA:
            fillPayer(doc);
            for (int change = 1; change <= 2; ++change)
                FillFieldNumber(doc.addItem().field(1), change);
            break;
        case TKeduDocKind::ZAA:
            fillPayer(doc);
            FillFieldNumber(doc.addItem().field(1), 1);
            break;
        case TKeduDocKind::DRA: {
            fillPayer(doc);
            KeduBlock& dadra = doc.block(QStringLiteral("DADRA"));
            FillFieldUpper(QStringLiteral("01032018"), dadra.field(2));
            FillFieldDateValue(doc.block(QStringLiteral("OPLS")).field(2), QDate(2018, 4, 10));
            break;
        }
        case TKeduDocKind::RCA:
            fillReport(doc, "1");
            break;
        case TKeduDocKind::RNA:
            fillReport(doc, "2");
            break;
        case TKeduDocKind::RZA:
            fillReport(doc, "3");
            break;
        case TKeduDocKind::RSA:
            fillReport(doc, "4");
            break;
        }
        docs.push_back(std::move(doc));
    }
    return docs;
}

// The line the tool prints for a written document.
QString describe(const KeduRecord& doc, int number)
{
    QString line = QStringLiteral("%1 %2").arg(QLatin1String(doc.layout().code)).arg(number);
    const QString& repeated = doc.layout().repeated;
    if (repeated.startsWith(QLatin1String("DDOR")))
        return line + QStringLiteral(" osoby=%1").arg(doc.items().size());
    if (std::ranges::find(doc.layout().blocks, QStringLiteral("DAU")) != doc.layout().blocks.end())
        return line + QLatin1Char(' ') + doc.block(QStringLiteral("DAU")).fieldText(1).trimmed();
    return line;
}

int writeFile(const std::vector<KeduRecord>& docs, const QString& out)
{
    KeduStartVersionA();
    int number = 0;
    for (const KeduRecord& doc : docs) {
        WriteKeduDocument(doc);
        std::printf("%s\n", qPrintable(describe(doc, ++number)));
    }
    KeduFinishVersionA(out);
    std::printf(
        "plik=%s bajty=%lld\n", qPrintable(out), static_cast<long long>(QFileInfo(out).size()));
    return 0;
}

int run(const QString& route, const QString& out)
{
    if (route == QLatin1String("bloki"))
        return writeFile(sampleDocuments(), out);
    if (route != QLatin1String("demo") && !QFileInfo(route).isReadable()) {
        std::fprintf(stderr, "Nie można odczytać przypadku %s.\n", qPrintable(route));
        return 2;
    }
    // The payroll routes need the registration documents made from the
    // employee card; until that routine exists they stop here.
    std::fprintf(stderr, "Jeszcze niedostępne: FillZgloszenieFromPerson\n");
    return 3;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "Użycie: kedu PRZYPADEK|demo|bloki PLIK\n");
        return 2;
    }
    try {
        return run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const sys::Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
    return 1;
}
