// The KEDU writer on a large export: 10,000 ZUA and one RCA of 10,000 persons
// from records in memory, written, checked by the XML parser and renamed into
// place. Prints documents per second and the file's size.
#include "bench/benchmain.h"
#include "zus/kedu/exkedu.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace kedu;

namespace {

constexpr int Documents = 10000;

// Pads the number with zeros to 11 digits, so 42 becomes "00000000042". Each person gets a
// distinct number of the right length, without regard to a check digit.
QString pesel(int i)
{
    return QStringLiteral("%1").arg(i, 11, 10, QLatin1Char('0'));
}

} // namespace

static int programBody()
{
    std::vector<KeduRecord> zua;
    zua.reserve(Documents);
    KeduRecord rca(TKeduDocKind::RCA);
    for (int i = 0; i < Documents; ++i) {
        // The reference points into the vector and is used only within this pass; the reserve
        // above also keeps the records from being moved as the vector grows.
        KeduRecord& doc = zua.emplace_back(TKeduDocKind::ZUA);
        KeduBlock& dau = doc.block(QStringLiteral("DAU"));
        FillFieldUpper(pesel(i), dau.field(1));
        // An ampersand must be escaped in XML, so each name takes the output through that case.
        FillFieldUpper(QStringLiteral("Gęsiak & Syn"), dau.field(5));
        FillFieldUpper(QStringLiteral("Łucja"), dau.field(6));
        FillFieldWorkTime(doc.block(QStringLiteral("DOWP")).field(1), 1, 1);
        KeduBlock& person = rca.addItem();
        FillFieldUpper(QStringLiteral("Żółkiewska"), person.field(1));
        FillFieldUpper(pesel(i), person.field(4));
        FillFieldAmount(person.field(8), sys::Currency::fromInt(4500));
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.kdu"));
    // Started after the records are built, so only writing and finishing the file are measured.
    const auto start = std::chrono::steady_clock::now();
    KeduStartVersionA();
    for (const KeduRecord& doc : zua)
        WriteKeduZUA(doc);
    WriteKeduRCA(rca);
    KeduFinishVersionA(path);
    const double seconds
        = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The count is Documents + 1, since the single RCA is added to the ZUA documents.
    std::printf("dokumenty=%d osoby_RCA=%d sekundy=%.3f dokumenty_na_sekunde=%.0f bajty=%lld\n",
        Documents + 1, Documents, seconds, (Documents + 1) / seconds,
        static_cast<long long>(QFileInfo(path).size()));
    return 0;
}

int main()
{
    return bench::runProgram(programBody);
}
