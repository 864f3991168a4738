// The import of KEDU files without windows: a file of 10,000 ZUA documents
// written by the program's writer, loaded, transformed and copied into the
// interface tables batch by batch, analysed and transferred into 10,000 new
// employees. Prints each stage's seconds (target: the whole import under
// 60 s), the transfer against plain inserts of the same 10,000 card rows
// (target at most 10) and the memory the import took at its peak above what
// the process held before it (target at most 4 times the file); the exit code
// is 1 when the import fails or any of the three targets is missed.
#include "bench/benchmain.h"
#include "bench/bigfirm.h"
#include "bench/stopwatch.h"
#include "common/checkdigits.h"
#include "common/globvar.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "zus/kedu/exkedu.h"
#include "zus/kedu/kedureaders.h"
#include "zus/kedu_import/keduimport.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

using bench::seconds;

namespace {

// The documents of the file: 10,000 unless the first argument says otherwise
// (56,000 make a file of about 100 MB, for a look at the peak memory).
int Documents = 10000;
const QString PayerNip = QStringLiteral("1234567890");
const QString PayerRegon = QStringLiteral("123456789");

// The number i as a PESEL: ten digits and their check digit.
QString pesel(int i)
{
    const QString digits = QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'));
    return digits + QString::number(PeselCheckDigit(digits));
}

void writeFile(const QString& fileName)
{
    using namespace kedu;
    KeduStartVersionA();
    for (int i = 1; i <= Documents; ++i) {
        KeduRecord doc(TKeduDocKind::ZUA);
        FillFieldFlag(doc.block(QStringLiteral("DOZUA")).field(1), true);
        KeduBlock& dipl = doc.block(QStringLiteral("DIPL"));
        FillFieldUpper(PayerNip, dipl.field(1));
        FillFieldUpper(PayerRegon, dipl.field(2));
        KeduBlock& dau = doc.block(QStringLiteral("DAU"));
        FillFieldUpper(pesel(i), dau.field(1));
        FillFieldUpper(QStringLiteral("1"), dau.field(3));
        FillFieldUpper(QStringLiteral("ABC%1").arg(i, 6, 10, QLatin1Char('0')), dau.field(4));
        FillFieldUpper(QStringLiteral("Gęsiak %1").arg(i), dau.field(5));
        FillFieldUpper(QStringLiteral("Łucja"), dau.field(6));
        // Births within 41 years, so that every one of 56,000 lies in the past.
        FillFieldDateValue(dau.field(7), QDate(1980, 1, 1).addDays(i % 15000));
        FillFieldDateValue(doc.block(QStringLiteral("DOWP")).field(2), QDate(2018, 3, 1));
        KeduBlock& azmo = doc.block(QStringLiteral("AZMO"));
        FillFieldUpper(QStringLiteral("00950"), azmo.field(1));
        FillFieldUpper(QStringLiteral("Miasto"), azmo.field(2));
        FillFieldUpper(QStringLiteral("Ulica"), azmo.field(4));
        FillFieldUpper(QString::number(i % 100 + 1), azmo.field(5));
        FillFieldDateValue(doc.block(QStringLiteral("OPL1")).field(1), QDate(2018, 3, 31));
        WriteKeduZUA(doc);
    }
    KeduFinishVersionA(fileName);
}

double rawInserts(db::Session& session)
{
    return seconds([&] {
        db::Transaction transaction(session);
        for (int i = 1; i <= Documents; ++i)
            session.execSql(
                QStringLiteral("INSERT INTO \"f0003Y&D\" (Etat, Zlecenie, Archiwum, Pesel, "
                               "DowodOsobisty, Nazwisko, ImiePierwsze, DataUrodzenia, "
                               "DataZatrudnienia, KodPocztowy, Miejscowosc, Ulica, NumerDomu) "
                               "VALUES (1, 0, 0, :p, :d, :n, 'ŁUCJA', :b, '2018-03-01', "
                               "'00-950', 'MIASTO', 'ULICA', :h)"),
                {{QStringLiteral("p"), pesel(Documents + i)},
                    {QStringLiteral("d"), QStringLiteral("ABC%1").arg(i, 6, 10, QLatin1Char('0'))},
                    {QStringLiteral("n"), QStringLiteral("GĘSIAK %1").arg(i)},
                    {QStringLiteral("b"), QDate(1980, 1, 1).addDays(i % 15000)},
                    {QStringLiteral("h"), QString::number(i % 100 + 1)}},
                FirmDbPath);
        transaction.commit();
    });
}

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when unknown.
qint64 statusKb(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return 0;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Lowers the peak the kernel keeps (VmHWM) to the memory held now, so that
// the peak read afterwards is the import's; false where that cannot be done.
bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

static int programBody(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        Documents = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    bench::TemporaryFirm firm;
    ModuleBinPath = firm.dir.filePath(QStringLiteral("bin"));
    InstallKeduTransformations(ModuleBinPath);
    const QString file = firm.dir.filePath(QStringLiteral("zua.kdu"));
    const double written = seconds([&] { writeFile(file); });

    // What the writer freed goes back to the system, so that the import's
    // memory shows in the peak rather than reusing it unseen.
    malloc_trim(0);
    const qint64 heldBefore = statusKb("VmRSS");
    if (!resetPeak()) {
        std::printf("the peak memory cannot be measured here (/proc/self/clear_refs)\n");
        return 1;
    }
    TImportKEDUDm dm;
    TKeduImport import(dm);
    import.StartImport(QStringLiteral("bench [BENCH]"), PayerNip, PayerRegon);
    import.AddFiles({file});
    std::unique_ptr<TQwYdCustomKEDU> reader = import.CreateKeduReader(QStringLiteral("ZUA"));
    bool ok = true;
    const double load = seconds([&] { ok = reader->LoadKEDUFile(file, {}) && ok; });
    const int linesBefore = import.LineCounter;
    const double interfaceTables = seconds([&] {
        ok = import.TransferDocuments(*reader, QStringLiteral("ZUA=zua.kdu"))
                == TKeduImport::Transfer::Copied
            && ok;
    });
    ok = ok && import.LineCounter - linesBefore == Documents;
    const double analysis = seconds([&] { ok = import.AnalysePersons() && ok; });
    const double transfer = seconds([&] { import.TransferToEmployees(); });
    const qint64 peak = statusKb("VmHWM") - heldBefore;
    const int employees
        = firm.session.scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0003Y&D\""), {}, FirmDbPath)
              .toInt();
    const double raw = rawInserts(firm.session);
    const double total = load + interfaceTables + analysis + transfer;
    const qint64 fileBytes = QFileInfo(file).size();
    const double times = double(peak) * 1024 / double(std::max<qint64>(fileBytes, 1));
    constexpr double MemoryTarget = 4;

    std::printf("file of %d ZUA documents (%lld bytes) written in %.2f s\n", Documents,
        static_cast<long long>(fileBytes), written);
    std::printf("load %.2f s\ntransform and interface tables %.2f s (batches of %d documents)\n"
                "analysis %.2f s\ntransfer %.2f s (%d employees)\n",
        load, interfaceTables, import.DocumentsPerBatch, analysis, transfer, employees);
    std::printf("whole import %.2f s (target < 60)\n", total);
    std::printf("raw insert of %d card rows %.2f s; transfer ratio %.1f (target <= 10)\n",
        Documents, raw, transfer / raw);
    std::printf("peak memory of the import %.1f MB above the %.1f MB held before; %.1f times the "
                "file (target <= %.0f)\n",
        double(peak) / 1024, double(heldBefore) / 1024, times, MemoryTarget);
    bench::withinTarget("whole import s", total, 60);
    bench::withinTarget("transfer / raw insert", transfer / raw, 10);
    bench::withinTarget("peak memory / file", times, MemoryTarget);
    return ok && employees == Documents ? bench::targetsExitCode() : 1;
}

int main(int argc, char** argv)
{
    return bench::runProgram([&] { return programBody(argc, argv); });
}
