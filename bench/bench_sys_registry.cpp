// The registry file with many extra values: what a start asks of it (a few
// hundred reads of the program's keys) on a file of 0, 1,000, 5,000 and
// 100,000 extra values, parsed as at a start. The file is parsed in one pass
// and then kept until it changes, so the reads after the parse cost what
// they cost on an empty file.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "bench/benchmain.h"
#include "platform/sys/registry.h"

namespace {

using sys::Registry;
using sys::RegistryScope;

const QString programKey = QStringLiteral("SOFTWARE\\Quvomax\\YD");
constexpr int readsAtStart = 300;

// A registry folder whose local-machine file holds the program's key and
// `extra` values of other keys.
void writeRegistry(const QString& folder, int extra)
{
    QFile file(QDir(folder).filePath(QStringLiteral("local-machine.ini")));
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("the registry file cannot be written");
    QByteArray text = "[SOFTWARE\\Quvomax\\YD]\nRootPath=/srv/quvo\nNetFileDir=/srv/quvo/net\n";
    for (int i = 0; i < extra; ++i) {
        if (i % 100 == 0)
            text += "[SOFTWARE\\Inny\\Klucz" + QByteArray::number(i / 100) + "]\n";
        text += "Wartosc" + QByteArray::number(i) + "=tekst " + QByteArray::number(i) + "\n";
    }
    file.write(text);
}

// Each run starts on a file written anew, so that it is parsed as at a start.
void StartReads(benchmark::State& state)
{
    QTemporaryDir dir;
    const QByteArray previous = qgetenv("QUVO_REGISTRY_DIR");
    qputenv("QUVO_REGISTRY_DIR", dir.path().toLocal8Bit());
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(QDir(dir.path()).filePath(QStringLiteral("local-machine.ini")));
        writeRegistry(dir.path(), int(state.range(0)));
        state.ResumeTiming();
        for (int i = 0; i < readsAtStart; ++i) {
            Registry reg(RegistryScope::LocalMachine);
            reg.openKey(programKey, false);
            benchmark::DoNotOptimize(reg.readString(QStringLiteral("RootPath")));
        }
    }
    qputenv("QUVO_REGISTRY_DIR", previous);
}
BENCHMARK(StartReads)->Arg(0)->Arg(1000)->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks<QCoreApplication>(argc, argv);
}
