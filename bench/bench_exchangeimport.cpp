// An engine-driven import of an exchange file of 10,000 contacts through the
// stand-in module's contacts adapter (kind 85 of "STANDIN"): the file is
// written by an engine-driven export of the same contacts, then read back by
// ImportFromFile. Prints both times; the import must stay under 5 s.
#include "bench/benchmain.h"
#include "bench/stopwatch.h"
#include "common/globvar.h"
#include "common/qw/qwapi.h"
#include "framework/exchange/qwexportimport.h"
#include "platform/sys/process.h"
#include "platform/sys/registry.h"
#include "standins/exchange/standinexchange.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <cstdio>

// Times a round trip of contacts through the export and import engine, with the adapter module's
// state structure as both source and destination. The module is loaded through QwApi, and its
// exported function then gives direct access to that state, where the parameter folder and the
// contacts are set. The export fills the XML file named in the ini, the contacts are cleared, and
// the import has to bring them all back. The API must exist before the service is registered and
// the module loaded, and both are taken down in reverse order at the end.
static int programBody(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    CreateQwApi();
    RegisterExportImportService();
    QUuid assigned;
    QwApi->LoadModule(QwNoGuid, QStringLiteral(STANDIN_EXCHANGE_MODULE), assigned);
    // Resolves the function from the same library path that LoadModule received, so the pointer
    // leads to the state of the module already loaded in this process.
    const auto stateOf = reinterpret_cast<TStandinExchangeStateFunction>(
        QLibrary(QStringLiteral(STANDIN_EXCHANGE_MODULE)).resolve("StandinExchangeState"));
    if (!stateOf) {
        std::printf("moduł zastępczy nie został wczytany\n");
        return 1;
    }
    TStandinExchangeState& state = *stateOf();
    state.ParamsFolder = dir.filePath(QStringLiteral("parametry"));
    const QString file = dir.filePath(QStringLiteral("kontakty.xml"));
    {
        QDir().mkpath(state.ParamsFolder);
        sys::Registry ini(state.ParamsFolder + QStringLiteral("/root_parametry.ini"));
        ini.openKey(QStringLiteral("General"), true);
        // The opener instead of the closing box, and the opener only recorded.
        ini.writeStrings({{QStringLiteral("FILE_NAME"), file},
            {QStringLiteral("EXPORT_GX_SHOW_FILE_AFTER_EXPORT"), QStringLiteral("true")}});
    }
    constexpr int Contacts = 10000;
    for (int i = 1; i <= Contacts; ++i)
        state.Contacts.append({i, QStringLiteral("Kontrahent %1").arg(i),
            QStringLiteral("Kontrahent próbny numer %1").arg(i), QString()});
    // A named object, so it lives until the function returns and covers the export and the import.
    const sys::RecordingProcessStarter opener;

    bool done = false;
    {
        // The inner block ends the life of these interface pointers before the service is
        // unregistered and the API released below.
        QwPtr<IQwUnknown> found;
        QwApi->GetInterface(ExportImportServiceGuid, found);
        const QwPtr<IQwExportImport> engine = qwCast<IQwExportImport>(found);
        const double exportSeconds = bench::seconds([&] {
            done = engine->ExportToFile(QStringLiteral("STANDIN"), false, QStringLiteral("BENCH"));
        });
        std::printf("eksport kontakty=%d sekundy=%.3f bajty=%lld wynik=%d\n", Contacts,
            exportSeconds, QFile(file).size(), int(done));
        // Emptied so that the count checked afterwards can come only from the import.
        state.Contacts.clear();
        const double importSeconds = bench::seconds([&] {
            // If the export failed, && skips the import; its time is then close to zero, but done
            // stays false.
            done = done && engine->ImportFromFile(QStringLiteral("STANDIN"), false, 0, file, false);
        });
        std::printf("import kontakty=%lld sekundy=%.3f wynik=%d\n",
            static_cast<long long>(state.Contacts.size()), importSeconds, int(done));
        // Success needs both calls to succeed, exactly 10,000 contacts back and less than 5 s.
        done = done && state.Contacts.size() == Contacts && importSeconds < 5;
    }
    UnregisterExportImportService();
    ReleaseQwApi();
    return done ? 0 : 1;
}

int main(int argc, char** argv)
{
    return bench::runProgram([&] { return programBody(argc, argv); });
}
