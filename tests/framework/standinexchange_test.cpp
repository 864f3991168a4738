/*
 * Drives the export and import engine against an adapter module loaded as a shared library, and
 * checks the files, reports, message boxes and parameters that result. The fixture builds the
 * services, loads the module and holds a pointer to the module's state, through which a test sets
 * the contacts to export and reads what an import delivered. Stored parameters reach the engine as
 * ini files in a temporary folder. Message boxes and modal windows are answered by responders that
 * must be set up before the engine call that opens them. Where order and parameters matter,
 * recording adapters replace the module's and log what they see during the call.
 */
#include "framework/exchange/qwexportimport.h"

#include "common/forms/uqwprogressform.h"
#include "common/globvar.h"
#include "common/importfile.h"
#include "common/msgbox.h"
#include "common/qw/qwapi.h"
#include "common/qw/qwreportview.h"
#include "platform/db/memorydataset.h"
#include "platform/sys/error.h"
#include "platform/sys/process.h"
#include "platform/sys/registry.h"
#include "platform/xml/document.h"
#include "standins/exchange/standinexchange.h"
#include "tests/support/sandbox.h"
#include "tests/support/savefailure.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

// The comma expression makes the call part of this constant's initialisation, so the seams are in
// place before a fixture from here is constructed.
const bool seamsInstalled = (test::installUiSeams(), true);

// What a recording adapter saw when the engine called it.
struct AdapterCall {
    quint8 Kind = 0;
    int Store = 0; // the parameters' store ("KELVOR") field
    int BankAccount = 0;
    int CashDesk = 0;
    QString Opis; // the progress window's texts
    QString OpisBis;
    quint8 Operation = 0;
    // Memberwise comparison lets a test compare the whole log with an expected list, where order
    // counts as well as content.
    friend bool operator==(const AdapterCall&, const AdapterCall&) = default;
    // GoogleTest prints a failed comparison through this operator. Kind and Operation are cast to
    // int because a quint8 would be streamed as a character, so kind 85 would read as "U".
    friend std::ostream& operator<<(std::ostream& out, const AdapterCall& c)
    {
        return out << int(c.Kind) << " store " << c.Store << " bank " << c.BankAccount << " cash "
                   << c.CashDesk << " '" << c.Opis.toStdString() << "' '" << c.OpisBis.toStdString()
                   << "' op " << int(c.Operation);
    }
};

// An adapter of the test's own group that records each call with the
// parameters and progress texts of that moment.
class RecordingAdapter final : public TQwAggregObject,
                               public IQwExportAdapter,
                               public IQwImportAdapter {
public:
    // Log is kept by reference, so the list must outlive the adapter. In Kind(Kind) the outer name
    // is the member and the inner one the parameter.
    RecordingAdapter(quint8 Kind, QList<AdapterCall>& Log)
        : Kind(Kind)
        , Log(Log)
    {
    }
    // Both directions are answered whatever the kind, so one class can stand for an exporter and
    // an importer. Other interfaces are left to the base class.
    void* queryInterface(const QUuid& iid) override
    {
        if (iid == IQwExportAdapter::IID)
            return counted<IQwExportAdapter>(this);
        if (iid == IQwImportAdapter::IID)
            return counted<IQwImportAdapter>(this);
        return TQwAggregObject::queryInterface(iid);
    }
    // Forwarding both calls to TQwAggregObject keeps one reference count for the object, whichever
    // of its interfaces a caller holds.
    void addRef() override { TQwAggregObject::addRef(); }
    void release() override { TQwAggregObject::release(); }
    bool Export() override { return record(); }
    bool Import() override { return record(); }
    void Prepare() override { }
    void InitParams() override { }
    QBitArray& Selection() override { return Selection_; }

private:
    // Takes the snapshot from the registered services, not from arguments, because Export and
    // Import receive none. It answers true so that the engine goes on to the next adapter; an
    // answer of false would stop the run.
    bool record()
    {
        AdapterCall call;
        call.Kind = Kind;
        QwPtr<IQwUnknown> found;
        QwApi->GetInterface(ExportImportParamsServiceGuid, found);
        // Without the parameters service the three identifiers stay 0.
        if (const QwPtr<IQwExportImportParams> params = qwCast<IQwExportImportParams>(found)) {
            db::Dataset& row = *params->GetDataset();
            call.Store = row.fieldByName(QStringLiteral("EXPORT_KELVOR_MAGAZYN")).asInteger();
            call.BankAccount
                = row.fieldByName(QStringLiteral("EXPORT_BANK_STATEMENTS_BANK_ACCOUNT_ID"))
                      .asInteger();
            call.CashDesk
                = row.fieldByName(QStringLiteral("EXPORT_CASH_REPORTS_CASH_DESK")).asInteger();
        }
        // The progress window is found among the application's top-level widgets, and hidden ones
        // are skipped. With no visible window both texts stay empty, which a comparison with the
        // expected calls would show.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<TFrmQwProgress*>(window);
                progress && progress->isVisible()) {
                call.Opis = progress->lblopis->text();
                call.OpisBis = progress->lblOpisBis->text();
            }
        // The operation has to be read during the call: the tests expect it to be 0 again once the
        // engine method has returned.
        QwPtr<IQwUnknown> engine;
        QwApi->GetInterface(ExportImportServiceGuid, engine);
        call.Operation = qwCast<IQwExportImport>(engine)->GetOperation();
        Log.append(call);
        return true;
    }

    quint8 Kind;
    QList<AdapterCall>& Log;
    QBitArray Selection_;
};

// The engine with the stand-in module library loaded through the registry,
// as a program that has the firm's other modules would have them.
class StandinExchangeTest : public ::testing::Test {
protected:
    // The order matters: the path is set and the API created first, then the services are
    // registered through it, and the module is loaded last, when the engine it registers its
    // adapter group with exists.
    StandinExchangeTest()
    {
        // ModuleBinPath is a global, so its old value is kept for the destructor and later tests
        // do not inherit a path to a deleted temporary folder.
        savedBinPath_ = ModuleBinPath;
        ModuleBinPath = dir.path();
        CreateQwApi();
        RegisterExportImportService();
        // The callback supplies the user's name and identifier that the report prints on its
        // "Użytkownik" line.
        RegisterReportServices([](QString& Name, QString& Id) {
            Name = QStringLiteral("Jan Kowalski");
            Id = QStringLiteral("JKOW");
        });
        QUuid assigned;
        QwApi->LoadModule(QwNoGuid, QStringLiteral(STANDIN_EXCHANGE_MODULE), assigned);
        // Opening the same library again gives access to the copy already in the process, so the
        // state found here is the one the adapters use. QLibrary does not unload when it goes out
        // of scope, so the pointer stays valid after the constructor.
        QLibrary library(QStringLiteral(STANDIN_EXCHANGE_MODULE));
        const auto stateOf = reinterpret_cast<TStandinExchangeStateFunction>(
            library.resolve("StandinExchangeState"));
        // A null state marks a failed load or an unresolved function. A fatal GoogleTest assertion
        // cannot be used in a constructor, so SetUp reports it.
        state = stateOf ? stateOf() : nullptr;
    }
    // Undoes the constructor in reverse. The engine reference goes first, and the services and the
    // API are given up while log still exists, because recording adapters hold a reference to it
    // and members are destroyed only after this body.
    ~StandinExchangeTest() override
    {
        engine.reset();
        UnregisterReportServices();
        UnregisterExportImportService();
        ReleaseQwApi();
        ModuleBinPath = savedBinPath_;
    }
    void SetUp() override
    {
        // The state lives in the library and not in the fixture, so values from a previous test
        // would still be there; it is overwritten with defaults before anything else is set.
        ASSERT_TRUE(state) << "the stand-in module did not load";
        *state = TStandinExchangeState();
        // The folder lies inside the test's temporary directory and is not created here.
        // storeParams creates it when a test needs stored values.
        state->ParamsFolder = dir.file(QStringLiteral("parametry"));
        QwPtr<IQwUnknown> found;
        QwApi->GetInterface(ExportImportServiceGuid, found);
        engine = qwCast<IQwExportImport>(found);
        ASSERT_TRUE(engine);
    }
    // The stored parameters the stand-in loads for "\root\parametry\".
    void storeParams(const QList<QPair<QString, QVariant>>& values,
        const QString& file = QStringLiteral("root_parametry.ini"))
    {
        // The folder must exist before the ini file is written; mkpath also succeeds when it is
        // already there.
        QDir().mkpath(state->ParamsFolder);
        sys::Registry ini(state->ParamsFolder + u'/' + file);
        ini.openKey(QStringLiteral("General"), true);
        // Values are stored as text, so true becomes "true" and 1 becomes "1". The engine has to
        // convert them back to the type of the field.
        for (const auto& [name, value] : values)
            ini.writeString(name, value.toString());
    }
    // Identifiers run from 1 to count and appear in both names, so contact 3 at index 2 can be
    // recognised after a round trip. The last field is left empty.
    static QList<TStandinContact> contacts(int count)
    {
        QList<TStandinContact> result;
        for (int i = 1; i <= count; ++i)
            result.append({i, QStringLiteral("Kontrahent %1").arg(i),
                QStringLiteral("Kontrahent próbny numer %1").arg(i), QString()});
        return result;
    }
    // Expects the closing report window and keeps its text.
    void expectReport(test::ModalDriver& forms, QString& text)
    {
        // The handler must click the close button, as the modal window would otherwise keep the
        // engine call from returning. The text is captured by reference and has to live until the
        // window has been shown.
        forms.expect<TfrmQwReportView>([&text](TfrmQwReportView& form) {
            text = form.memRaport->toPlainText();
            form.btnZamknij->click();
        });
    }
    // Produces the input for the import tests: a real export of three contacts, with its message
    // box and report answered. It leaves the contacts in the state and OptionsShown at 1, so
    // callers clear or allow for both.
    QString exportFile()
    {
        const QString file = dir.file(QStringLiteral("eksport.xml"));
        storeParams({{QStringLiteral("FILE_NAME"), file}});
        state->Contacts = contacts(3);
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Eksport dokumentów do pliku \"") + file
            + QStringLiteral("\" został przeprowadzony poprawnie."));
        test::ModalDriver forms;
        QString report;
        expectReport(forms, report);
        EXPECT_TRUE(engine->ExportToFile(QStringLiteral("standin"), true, QStringLiteral("KADRY")));
        return file;
    }
    // A fatal assertion leaves just this function, and the calling test goes on. The file is
    // closed when the QFile goes out of scope, so its content is complete before an import opens
    // it.
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The group "PROBA" with a recording adapter for each kind.
    void recordingGroup(std::initializer_list<quint8> kinds)
    {
        // Registers the group without preparing its adapters; a test that calls an engine method
        // needing prepared ones does that itself.
        engine->RegisterAdapterGroup(QStringLiteral("PROBA"), QString());
        // The factory captures kind by value because the engine may call it after the loop has
        // ended. It also captures the fixture, so an adapter must not be created or used once the
        // fixture is gone.
        for (const quint8 kind : kinds)
            engine->RegisterAdapter(QStringLiteral("PROBA"), kind, true, true,
                [this, kind](QwPtr<IQwUnknown>& adapter) {
                    adapter = qwCast<IQwUnknown>(
                        static_cast<IQwEvents*>(new RecordingAdapter(kind, log)));
                });
    }

    // Declared first, so it exists before the constructor body takes its path and is destroyed
    // after the other members.
    test::TempDir dir;
    QwPtr<IQwExportImport> engine;
    // Points into the loaded library and is not owned here.
    TStandinExchangeState* state = nullptr;
    // Filled by the recording adapters in call order.
    QList<AdapterCall> log;

private:
    QString savedBinPath_;
};

// Follows one export through its three results: the closing box, the report window and the written
// XML. The group is named in mixed case on purpose, as the lookup ignores case.
TEST_F(StandinExchangeTest, ExportToFileWritesTheAdaptersRowsAndReports)
{
    const QString file = dir.file(QStringLiteral("eksport.xml"));
    storeParams({{QStringLiteral("FILE_NAME"), file}});
    state->Contacts = contacts(3);
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Eksport dokumentów do pliku \"") + file
        + QStringLiteral("\" został przeprowadzony poprawnie."));
    test::ModalDriver forms;
    QString report;
    QList<QTextCharFormat> formats;
    forms.expect<TfrmQwReportView>([&](TfrmQwReportView& form) {
        report = form.memRaport->toPlainText();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Raport z operacji eksportu danych"));
        // Each text block is one line of the plain text, so formats[i] describes lines[i] below.
        for (QTextBlock block = form.memRaport->document()->begin(); block.isValid();
             block = block.next())
            formats.append(block.charFormat());
        form.btnZamknij->click();
    });
    EXPECT_TRUE(engine->ExportToFile(QStringLiteral("StandIn"), true, QStringLiteral("KADRY")));
    EXPECT_EQ(state->OptionsShown, 1);
    // Back to 0 and inactive: ExportToFile opens and ends its own run, unlike the methods that
    // work inside a caller's run.
    EXPECT_EQ(engine->GetOperation(), 0);
    EXPECT_FALSE(engine->IsActive());
    EXPECT_TRUE(engine->GetReport().isEmpty()) << "showing the report empties it";

    const QStringList lines = report.split(u'\n');
    // A fatal check, because fixed indexes are read next and a shorter list would be read out of
    // bounds.
    ASSERT_GE(lines.size(), 9) << report.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Raport z eksportu"));
    EXPECT_TRUE(formats[0].font().bold());
    EXPECT_EQ(formats[0].font().pointSize(), 12);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Program: QUVOMAX Zentara")));
    EXPECT_EQ(lines[3], QStringLiteral("Użytkownik: Jan Kowalski (JKOW)"));
    // Size and times differ from run to run, so these lines are compared by their beginnings.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Wyeksportowany plik: ") + file + " ("));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Rozpoczęcie eksportu: ")));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("Zakończenie eksportu: ")));
    // Lines added with kind 0 are shown with a leading "- ", which is why the adapter's line has
    // one and the headings above do not.
    EXPECT_EQ(lines.last(), QStringLiteral("- Wyeksportowano kontrahentów: 3 (moduł zastępczy)"));

    xml::Document document;
    ASSERT_TRUE(document.loadFile(file));
    EXPECT_EQ(document.node().select(QStringLiteral("/QUVO_QW/EXPORT/KONTAKTY/WIERSZ")).size(), 3);
    EXPECT_EQ(document.node()
                  .selectFirst(QStringLiteral("/QUVO_QW/EXPORT"))
                  .attribute(QStringLiteral("EKSPORTUJACY")),
        QStringLiteral("KADRY"));
    EXPECT_FALSE(document.node()
                     .selectFirst(QStringLiteral("/QUVO_QW/EXPORT/METADANE/QUVO_QW/POLE"))
                     .isNull())
        << "the header's metadata";
}

TEST_F(StandinExchangeTest, ImportFromFileHandsTheRowsToTheAdapter)
{
    const QString file = exportFile();
    // The module exports from and imports into the same list. Without clearing it, the three
    // contacts checked below could be left over from the export.
    state->Contacts.clear();
    test::ModalDriver forms;
    QString report;
    expectReport(forms, report);
    EXPECT_TRUE(engine->ImportFromFile(QStringLiteral("STANDIN"), false, 0, file, false));
    // Fatal, because index 2 is read on the next line.
    ASSERT_EQ(state->Contacts.size(), 3);
    EXPECT_EQ(state->Contacts[2].NazwaPelna, QStringLiteral("Kontrahent próbny numer 3"));
    EXPECT_EQ(state->OptionsShown, 1) << "the export's options only";
    EXPECT_EQ(engine->GetImportMode(), 0);
    EXPECT_FALSE(engine->IsActive());
    EXPECT_TRUE(report.startsWith(QStringLiteral("Raport z importu\n")));
    EXPECT_TRUE(
        report.contains(QStringLiteral("Importowany plik: ") + file + QStringLiteral(" (")));
    EXPECT_TRUE(report.contains(QStringLiteral(" bajtów, ")));
    EXPECT_TRUE(
        report.contains(QStringLiteral("- Zaimportowano kontrahentów: 3 (moduł zastępczy)")));
}

TEST_F(StandinExchangeTest, ImportFilesOfOtherVersionsWarnAndBadFilesAreRefused)
{
    // The file's contacts; each case has its own count, so that its report
    // line is not a repetition of the previous case's.
    const auto file = [](const QString& header, int rows) {
        // The header text is placed among the attributes of EXPORT, so an empty string gives a
        // file with no WERSJA at all.
        QString text
            = QStringLiteral("<QUVO_QW><EXPORT ID=\"1\"") + header + QStringLiteral("><KONTAKTY>");
        for (int i = 1; i <= rows; ++i)
            text += QStringLiteral("<WIERSZ ID=\"%1\" NAZWA_SKROCONA=\"Siódmy\" "
                                   "NAZWA_PELNA=\"Siódmy\" NIP=\"\"/>")
                        .arg(i);
        return text + QStringLiteral("</KONTAKTY></EXPORT></QUVO_QW>");
    };
    const QString noVersion = QStringLiteral("We wskazanym pliku brak jest informacji o wersji "
                                             "eksportu.\rW przypadku importu tego pliku mogą "
                                             "wystąpić problemy.");
    struct Case {
        const char* name;
        QString content;
        QString warning; // empty: no box
        int imported; // -1: refused
    };
    // The program's version is 12. Version 11 and an absent version each raise one warning and are
    // still imported; version 12 is imported without a box. The row counts 1, 2 and 3 keep the
    // report lines different, since a line repeating the last one is dropped and no report window
    // would open.
    const Case cases[] = {
        {"version 11", file(QStringLiteral(" WERSJA=\"11\""), 1),
            QStringLiteral("Wersja pliku eksportu (11) nie jest zgodna z wersją importu "
                           "obsługiwaną przez program (12).\rW przypadku importu tego pliku mogą "
                           "wystąpić problemy."),
            1},
        {"no version", file(QString(), 2), noVersion, 2},
        {"version 12", file(QStringLiteral(" WERSJA=\"12\""), 3), QString(), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Contacts from the previous case would otherwise be counted again. The input file needs
        // no such step, as opening it for writing truncates it.
        state->Contacts.clear();
        const QString path = dir.file(QStringLiteral("wejscie.xml"));
        writeFile(path,
            QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + c.content.toUtf8());
        // For version 12 nothing is registered here, so the case expects no box.
        test::MessageResponder boxes;
        if (!c.warning.isEmpty())
            boxes.expect(c.warning);
        test::ModalDriver forms;
        QString report;
        if (c.imported >= 0)
            expectReport(forms, report);
        EXPECT_EQ(engine->ImportFromFile(QStringLiteral("STANDIN"), false, 0, path, false),
            c.imported >= 0);
        EXPECT_EQ(state->Contacts.size(), std::max(c.imported, 0));
        if (c.imported > 0) {
            EXPECT_EQ(state->Contacts[0].NazwaSkrocona, QStringLiteral("Siódmy"));
        }
        EXPECT_FALSE(engine->IsActive());
        EXPECT_EQ(engine->GetImportMode(), 0);
    }
}

// A file that cannot be read, or one value in it that does not convert: one
// message naming the file, the reason and, for a value, the line of its row
// and its field; nothing of the file reaches the adapter and the engine ends
// its run.
TEST_F(StandinExchangeTest, BadFilesAreRefusedWithTheirReasonAndNothingIsImported)
{
    const QByteArray head = QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    const auto contacts = [&](const QByteArray& header, const QByteArray& secondId) {
        return head + "<QUVO_QW>\n<EXPORT ID=\"1\" WERSJA=\"" + header + "\">\n<KONTAKTY>\n"
            + "<WIERSZ ID=\"1\" NAZWA_SKROCONA=\"Pierwszy\" NAZWA_PELNA=\"Pierwszy\"/>\n"
            + "<WIERSZ ID=\"" + secondId
            + "\" NAZWA_SKROCONA=\"Drugi\" NAZWA_PELNA=\"Drugi\"/>\n</KONTAKTY>\n</EXPORT>\n"
              "</QUVO_QW>\n";
    };
    const QString nothing = QStringLiteral("\rNie zaimportowano żadnych danych z tego pliku.");
    struct Case {
        const char* name;
        QByteArray content; // empty: no file at all
        QString message; // with %1 for the file's path
    };
    // The order is used below: cases[4] is the DTD entry. Cutting at 120 bytes ends the document
    // inside the first row's NAZWA_SKROCONA value. Expected texts that stop in mid-sentence leave
    // out details such as the exact parser position.
    const Case cases[] = {
        {"a row's ID is no number", contacts("12", "abc"),
            QStringLiteral("Plik „%1”: w wierszu 6 (element WIERSZ w KONTAKTY) pole ID ma "
                           "wartość „abc”, której nie można odczytać ('abc' nie jest poprawną "
                           "wartością pola 'ID').")
                + nothing},
        {"the header's version is no number", contacts("dwanaście", "2"),
            QStringLiteral("Plik „%1”: w wierszu 3 (element EXPORT w QUVO_QW) pole WERSJA ma "
                           "wartość „dwanaście”")},
        {"no file", QByteArray(), QStringLiteral("Plik „%1” nie istnieje.") + nothing},
        {"cut in the middle", contacts("12", "2").left(120),
            QStringLiteral("Plik „%1” nie jest poprawnym plikiem XML (wiersz ")},
        {"a DTD",
            head + "<!DOCTYPE QUVO_QW [<!ENTITY x \"y\">]>\n<QUVO_QW><EXPORT ID=\"1\"/></QUVO_QW>",
            QStringLiteral("Plik „%1” nie jest poprawnym plikiem XML (wiersz 2, kolumna ")},
        {"not an exchange file", head + "<QUVO_QW/>",
            QStringLiteral("Plik „%1” nie jest plikiem wymiany danych: brak w nim elementu "
                           "QUVO_QW/EXPORT.")
                + nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state->Contacts.clear();
        // The pointer difference is the case's index, which gives each case its own file name.
        // Reusing one name would let the "no file" case find the file written by the case before
        // it.
        const QString path = dir.file(QStringLiteral("wejscie-%1.xml").arg(&c - cases));
        if (!c.content.isEmpty())
            writeFile(path, c.content);
        test::MessageResponder boxes;
        boxes.expect(c.message.arg(path));
        EXPECT_FALSE(engine->ImportFromFile(QStringLiteral("STANDIN"), false, 0, path, false));
        // In the bad ID case the first row is valid, so an empty list shows that rows are checked
        // as a whole before the adapter gets one.
        EXPECT_TRUE(state->Contacts.isEmpty());
        EXPECT_FALSE(engine->IsActive());
        EXPECT_EQ(engine->GetImportMode(), 0);
    }
    {
        // A DTD is refused for what it is.
        const QString path = dir.file(QStringLiteral("dtd.xml"));
        // Repeats the DTD case to check another part of the same message: the reason, where the
        // table checked the position.
        writeFile(path, cases[4].content);
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Dokument zawiera deklarację typu dokumentu (DTD)"));
        EXPECT_FALSE(engine->ImportFromFile(QStringLiteral("STANDIN"), false, 0, path, false));
    }
    {
        // A file above the bound is refused before it is read.
        const QString path = dir.file(QStringLiteral("duzy.xml"));
        QFile big(path);
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        // resize gives the file its length without writing that much data. One byte over the bound
        // is enough, and the message rounds it up to the next whole megabyte, hence
        // MaxImportFileMegabytes + 1 below.
        ASSERT_TRUE(big.resize(MaxImportFileBytes + 1));
        big.close();
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Plik „%1” ma %2 MB, a import przyjmuje pliki do %3 MB.")
                         .arg(path)
                         .arg(MaxImportFileMegabytes + 1)
                         .arg(MaxImportFileMegabytes));
        EXPECT_FALSE(engine->ImportFromFile(QStringLiteral("STANDIN"), false, 0, path, false));
    }
}

// Goes through the ways an export ends without a file, then one that succeeds, all on the same
// engine. Each refusal must leave it ready for the next call.
TEST_F(StandinExchangeTest, StopsRefusalsAndTheOpener)
{
    const QString file = dir.file(QStringLiteral("eksport.xml"));
    storeParams({{QStringLiteral("FILE_NAME"), file}});
    state->Contacts = contacts(2);

    // The second argument of ExportToFile asks for the options window. It is shown once and
    // declined, and the run must end before a file is written.
    state->ConfirmOptions = false;
    EXPECT_FALSE(engine->ExportToFile(QStringLiteral("STANDIN"), true, QStringLiteral("KADRY")))
        << "options not confirmed";
    EXPECT_EQ(state->OptionsShown, 1);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(engine->IsActive());

    state->ConfirmOptions = true;
    state->RefuseContacts = true;
    EXPECT_FALSE(engine->ExportToFile(QStringLiteral("STANDIN"), false, QStringLiteral("KADRY")))
        << "an adapter answering false stops the run";
    EXPECT_FALSE(QFile::exists(file));
    // No group of this name is registered.
    EXPECT_FALSE(engine->ExportToFile(QStringLiteral("brak"), false, QStringLiteral("KADRY")));
    EXPECT_EQ(engine->GetOperation(), 0);

    state->RefuseContacts = false;
    // Stores just the opener switch; the export is still expected in the file named by the first
    // storeParams call.
    storeParams({{QStringLiteral("EXPORT_GX_SHOW_FILE_AFTER_EXPORT"), true}});
    // While this object lives, process starts are recorded, so the test can read the arguments the
    // opener was given.
    const sys::RecordingProcessStarter starter;
    test::ModalDriver forms;
    QString report;
    expectReport(forms, report);
    EXPECT_TRUE(engine->ExportToFile(QStringLiteral("STANDIN"), false, QStringLiteral("KADRY")));
    ASSERT_EQ(starter.calls().size(), 1u);
    EXPECT_TRUE(starter.calls()[0].arguments.contains(QStringLiteral("file://") + file));
    EXPECT_TRUE(QFile::exists(file));
}

// The switches come back as they were stored, texts, numbers and dates; a
// save that fails (a full disk) leaves the stored ones whole.
TEST_F(StandinExchangeTest, StoredParametersComeBackAndSurviveAFailedSave)
{
    QwPtr<IQwUnknown> found;
    QwApi->GetInterface(ExportImportParamsServiceGuid, found);
    const QwPtr<IQwExportImportParams> params = qwCast<IQwExportImportParams>(found);
    ASSERT_TRUE(params);
    const QString path = QStringLiteral("\\root\\parametry\\");
    const QString file = state->ParamsFolder + QStringLiteral("/root_parametry.ini");
    db::Dataset& row = *params->GetDataset();
    // The parameters are one dataset row, and a field can be changed only between edit and post.
    // The values set next cover a text with commas and quotes, a date, a number and a boolean,
    // which all have to pass through the ini file as text.
    const auto set = [&](const char* name, const QVariant& value) {
        row.first();
        row.edit();
        row.fieldByName(QString::fromLatin1(name)).setValue(value);
        row.post();
    };
    set("EXPORT_GX_SEL_CASHDESKNAMES", QStringLiteral("Kasa A, \"Kasa\" B"));
    set("IMPORT_FS_DATE", QDate(2019, 3, 1));
    set("IMPORT_FS", 2);
    set("EXPORT_JX_KSIEG", true);
    params->SaveTo(path);
    QFile stored(file);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    // The exact bytes are kept, so the later comparison would also notice a file that was
    // truncated or partly rewritten.
    const QByteArray before = stored.readAll();
    stored.close();

    set("IMPORT_FS", 3);
    {
        // The failure lasts for this block and is tied to the one file name. SaveTo must pass the
        // error on to its caller, and exactly one save must have been made to fail.
        const test::FailingSaves full(QStringLiteral("root_parametry.ini"));
        EXPECT_THROW(params->SaveTo(path), sys::Error);
        EXPECT_EQ(full.failed(), 1);
    }
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), before);

    set("EXPORT_GX_SEL_CASHDESKNAMES", QVariant());
    set("IMPORT_FS_DATE", QVariant());
    set("EXPORT_JX_KSIEG", false);
    // The row in memory now differs from the file in all four fields: text and date are null, the
    // number is 3 and the boolean false. What is read below can therefore only come from the file.
    params->LoadFrom(path);
    row.first();
    EXPECT_EQ(row.fieldByName(QStringLiteral("EXPORT_GX_SEL_CASHDESKNAMES")).asString(),
        QStringLiteral("Kasa A, \"Kasa\" B"));
    EXPECT_EQ(row.fieldByName(QStringLiteral("IMPORT_FS_DATE")).asDate(), QDate(2019, 3, 1));
    EXPECT_EQ(row.fieldByName(QStringLiteral("IMPORT_FS")).asInteger(), 2);
    EXPECT_TRUE(row.fieldByName(QStringLiteral("EXPORT_JX_KSIEG")).asBoolean());
}

TEST_F(StandinExchangeTest, GroupNamesReportLinesAndAMissingReportView)
{
    EXPECT_FALSE(engine->RegisterAdapterGroup(QStringLiteral("standin"), QString()))
        << "the module registered STANDIN; names compare without case";
    // Preparing creates the adapters of the group for export, after which FindAdapter can return
    // one. Before that, or after ReleaseAdapters, it finds none.
    EXPECT_TRUE(engine->PrepareAdapters(QStringLiteral("Standin"), true, false, false));
    QwPtr<IQwUnknown> adapter;
    engine->FindAdapter(QStringLiteral("STANDIN"), 85, adapter);
    EXPECT_TRUE(qwCast<IQwExportAdapter>(adapter));
    EXPECT_EQ(engine->ReleaseAdapters(QStringLiteral("STANDIN"), false), 0);
    // The variable still holds the adapter from the first lookup, so this also checks that a
    // failed lookup empties it.
    engine->FindAdapter(QStringLiteral("STANDIN"), 85, adapter);
    EXPECT_FALSE(adapter);
    EXPECT_FALSE(engine->PrepareAdapters(QStringLiteral("BRAK"), true, true, false));
    // The two flags after the kind select export and import. The same kind is refused for the
    // first and granted for the second.
    engine->GetAdapter(QStringLiteral("FS"), 37, true, false, false, adapter);
    EXPECT_FALSE(adapter) << "kind 37 of FS is not exportable";
    engine->GetAdapter(QStringLiteral("FS"), 37, false, true, false, adapter);
    EXPECT_TRUE(qwCast<IQwImportAdapter>(adapter));

    // Four calls leave two lines. Texts are trimmed, a text equal to the last line is dropped even
    // though its kind differs (1, then 0), and a blank text is dropped too.
    engine->AddReportLine(QStringLiteral("  pierwsza "), 1);
    engine->AddReportLine(QStringLiteral("  pierwsza "), 0);
    engine->AddReportLine(QStringLiteral("   "), 0);
    engine->AddReportLine(QStringLiteral("druga"), 2);
    const QList<TQwReportLine> expected{
        {QStringLiteral("pierwsza"), 1}, {QStringLiteral("druga"), 2}};
    EXPECT_EQ(engine->GetReport(), expected);

    // With the view service gone, ShowReport must return without a window and still empty the
    // report, so old lines do not turn up in the next one. The fixture's destructor calls this
    // function again.
    UnregisterReportServices();
    engine->ShowReport(QStringLiteral("Raport")); // no view: nothing shown
    EXPECT_TRUE(engine->GetReport().isEmpty());
    engine->ShowReport(QStringLiteral("Raport")); // empty: nothing shown
}

TEST_F(StandinExchangeTest, ReportLineKindsAreStyled)
{
    engine->AddReportLine(QStringLiteral("zwykła"), 0);
    engine->AddReportLine(QStringLiteral("gruba"), 1);
    engine->AddReportLine(QStringLiteral("pochyła"), 2);
    engine->AddReportLine(QStringLiteral("podkreślona"), 3);
    test::ModalDriver forms;
    // Keyed by text, so the checks do not depend on where the view puts headings and blank lines.
    QMap<QString, QTextCharFormat> formats;
    forms.expect<TfrmQwReportView>([&](TfrmQwReportView& form) {
        for (QTextBlock block = form.memRaport->document()->begin(); block.isValid();
             block = block.next())
            formats.insert(block.text(), block.charFormat());
        form.btnZamknij->click();
    });
    engine->ShowReport(QStringLiteral("Raport"));
    // Fatal, because operator[] would insert a default format for an absent key, and the "not
    // bold" check would then pass without having looked at a line.
    ASSERT_TRUE(formats.contains(QStringLiteral("- zwykła")));
    EXPECT_FALSE(formats[QStringLiteral("- zwykła")].font().bold());
    EXPECT_TRUE(formats[QStringLiteral("gruba")].font().bold());
    EXPECT_TRUE(formats[QStringLiteral("pochyła")].font().italic());
    EXPECT_EQ(formats[QStringLiteral("pochyła")].foreground().color(), QColor(0, 0, 128));
    EXPECT_TRUE(formats[QStringLiteral("podkreślona")].font().underline());
    EXPECT_EQ(formats[QStringLiteral("gruba")].font().family(), QStringLiteral("Tahoma"));
}

TEST_F(StandinExchangeTest, SalesDataSelectsEverythingQuietly)
{
    const QString file = exportFile();
    // No responder or modal driver is set up for this call: it must finish without a box or a
    // report window.
    EXPECT_TRUE(engine->ImportSalesData(file, false));
    // One selection bit, set: the import chose everything by itself without showing options.
    EXPECT_EQ(state->LastSalesSelection, QBitArray(1, true));
    EXPECT_EQ(state->SalesContacts.size(), 3);
    // The quiet mode is limited to the call. The next call shows that a file that cannot be found
    // is still reported by a box.
    EXPECT_FALSE(engine->GetQuiet());
    EXPECT_FALSE(engine->IsActive());
    test::MessageResponder boxes;
    boxes.expect(
        QStringLiteral("Plik „%1” nie istnieje.").arg(dir.file(QStringLiteral("brak.xml"))));
    EXPECT_FALSE(engine->ImportSalesData(dir.file(QStringLiteral("brak.xml")), false));
}

TEST_F(StandinExchangeTest, OpenImportFileAsksThroughTheDialog)
{
    QString chosen;
    EXPECT_FALSE(engine->OpenImportFile(QStringLiteral("x.xml"), chosen, false)) << "no run";
    // Any active run is enough for OpenImportFile, even one begun for an export.
    engine->BeginExport();
    OpenDialogRequest asked;
    // The handler keeps the request and returns an empty name, as a cancelled dialog does. It
    // captures a local by reference, so the previous handler is put back right after the call,
    // before the checks.
    const OpenDialogHandler previous = SetOpenDialogHandler([&asked](const OpenDialogRequest& r) {
        asked = r;
        return QString();
    });
    EXPECT_FALSE(engine->OpenImportFile(QString(), chosen, false));
    SetOpenDialogHandler(previous);
    EXPECT_EQ(asked.title, QStringLiteral("Wybór pliku do zaimportowania"));
    EXPECT_EQ(asked.filter, QStringLiteral("Pliki XML (*.xml)|*.xml"));
    EXPECT_EQ(asked.defaultExt, QStringLiteral("xml"));
    engine->EndExport();
}

TEST_F(StandinExchangeTest, StoresAndAccountsGoInTheirOrderWithTheirParameters)
{
    // Kind 85 is registered before 113 but expected after it, which shows that the engine's own
    // order counts and not the order of registration.
    recordingGroup({4, 19, 21, 85, 113});
    db::MemoryDataset stores;
    stores.addField(db::FieldDef::data(QStringLiteral("ID"), db::FieldType::Integer));
    stores.addField(db::FieldDef::data(QStringLiteral("NAZWA"), db::FieldType::String, 40));
    stores.open();
    for (const auto& [id, name] : {std::pair{5, "Główny"}, std::pair{7, "Drugi"}}) {
        stores.append();
        stores.fieldByName(QStringLiteral("ID")).setValue(id);
        stores.fieldByName(QStringLiteral("NAZWA")).setValue(QString::fromUtf8(name));
        stores.post();
    }
    db::MemoryDataset accounts;
    // Takes over the fields ID and NAZWA but no rows, so the dataset is opened and filled
    // separately.
    accounts.copyStructure(stores);
    accounts.open();
    accounts.append();
    accounts.fieldByName(QStringLiteral("ID")).setValue(3);
    accounts.fieldByName(QStringLiteral("NAZWA")).setValue(QStringLiteral("Rachunek"));
    accounts.post();

    EXPECT_FALSE(engine->ExportStoresAndAccounts(
        QStringLiteral("PROBA"), &stores, 0, &accounts, {}, QStringLiteral("KADRY")))
        << "no run";
    engine->BeginExport();
    ASSERT_TRUE(engine->PrepareAdapters(QStringLiteral("PROBA"), true, false, false));
    // The callback is given each store's ID in turn, so the dataset's two rows must be announced
    // as 5 and then 7.
    QList<int> announced;
    EXPECT_TRUE(engine->ExportStoresAndAccounts(
        QStringLiteral("PROBA"), &stores, 0, &accounts,
        [&announced](int id) { announced.append(id); }, QStringLiteral("KADRY")));
    EXPECT_EQ(announced, (QList<int>{5, 7}));
    const QString common
        = QStringLiteral("Eksport danych wspólnych dla magazynów, kas i rachunków bankowych");
    // Parameters are set as the steps go and not cleared afterwards. Kind 4 runs once per store;
    // the later calls still carry 7, the last store. Account 3 appears from kind 21 on and stays
    // for 113 and 85. The second progress text is filled for those last two, and 85 runs under the
    // heading for shared data.
    const QList<AdapterCall> expected{
        {4, 5, 0, 0, QStringLiteral("Eksport dokumentów magazynowych z \"Główny\""), {}, 2},
        {4, 7, 0, 0, QStringLiteral("Eksport dokumentów magazynowych z \"Drugi\""), {}, 2},
        {19, 7, 0, 0, QStringLiteral("Eksport raportów kasowych"), {}, 2},
        {21, 7, 3, 0, QStringLiteral("Eksport wyciągów bankowych z \"Rachunek\""), {}, 2},
        {113, 7, 3, 0, QStringLiteral("Eksport wyciągów bankowych z \"Rachunek\""),
            QStringLiteral("Eksport dokumentów kompensat"), 2},
        {85, 7, 3, 0, common, QStringLiteral("Eksport kontrahentów"), 2},
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(engine->GetOperation(), 0);
    EXPECT_TRUE(engine->IsActive()) << "the caller saves and ends the run";
    engine->EndExport();
}

TEST_F(StandinExchangeTest, ExportForAccountingUsesItsOwnParametersAndSelections)
{
    recordingGroup({4, 19, 77, 85});
    const QString file = dir.file(QStringLiteral("fk.xml"));
    // These go to the separate file root_parametry_fk.ini. Two cash desks have two names and are
    // accepted, while the stores "5,6" have a single name, so that selection does not match.
    storeParams(
        {{QStringLiteral("FILE_NAME"), file}, {QStringLiteral("EXPORT_JX_KSIEG"), true},
            {QStringLiteral("EXPORT_GX_SEL_MAG"), QStringLiteral("5,6")},
            {QStringLiteral("EXPORT_GX_SEL_MAGNAMES"), QStringLiteral("Główny")},
            {QStringLiteral("EXPORT_GX_SEL_CASHDESKS"), QStringLiteral("2,4")},
            {QStringLiteral("EXPORT_GX_SEL_CASHDESKNAMES"), QStringLiteral("Kasa A,Kasa B")},
            {QStringLiteral("EXPORT_YD_LISTY_ETAT"), 1},
            {QStringLiteral("EXPORT_GX_AUTO_ACCOUNT"), true}},
        QStringLiteral("root_parametry_fk.ini"));
    test::MessageResponder boxes;
    // No report window is expected here, as the recording adapters add no report lines.
    boxes.expect(QStringLiteral("Eksport dokumentów do pliku \"") + file + u'"');
    QString fileName;
    EXPECT_TRUE(engine->ExportForAccounting(
        30, QStringLiteral("proba"), true, fileName, QStringLiteral("KSIEGOWA")));
    // The options window is told the kind passed as the first argument, 30.
    EXPECT_EQ(state->OptionsShown, 1);
    EXPECT_EQ(state->OptionsKind, 30);
    EXPECT_EQ(fileName, file) << "EXPORT_GX_AUTO_ACCOUNT hands the name back";
    EXPECT_TRUE(QFile::exists(file));
    QStringList seen;
    for (const AdapterCall& call : log)
        seen << QStringLiteral("%1/%2").arg(call.Kind).arg(call.CashDesk);
    // Kind 19 runs once for each cash desk, 2 and 4. Kinds 77 and 85 run once and still see 4, the
    // last one set. Kind 4 is absent, since no store was selected.
    EXPECT_EQ(seen, (QStringList{"19/2", "19/4", "77/4", "85/4"}))
        << "the stores' names do not match their identifiers: no store";
    EXPECT_FALSE(engine->IsActive());
}

TEST_F(StandinExchangeTest, ImportsOfALoadedFileAndOfAStream)
{
    const QString file = exportFile();
    state->Contacts.clear();

    engine->BeginExport();
    QString chosen;
    // With a name given, the file is taken without asking and the name is handed back in chosen.
    ASSERT_TRUE(engine->OpenImportFile(file, chosen, false));
    EXPECT_EQ(chosen, file);
    EXPECT_TRUE(engine->ImportLoadedFile(QStringLiteral("STANDIN"), 85, file, false));
    EXPECT_EQ(state->Contacts.size(), 3);
    EXPECT_TRUE(engine->IsActive()) << "the caller's run stays";
    EXPECT_EQ(engine->GetImportMode(), 0);
    engine->EndExport();
    EXPECT_FALSE(engine->ImportLoadedFile(QStringLiteral("STANDIN"), 37, file, false))
        << "no adapter of that kind";

    // Emptied again, so that the count after the stream import cannot come from the loaded one.
    state->Contacts.clear();
    QFile source(file);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The adapter's report line repeats the loaded import's last line, so
    // it is dropped and no report window opens.
    EXPECT_TRUE(engine->ImportWithValues(QStringLiteral("STANDIN"), false, &source,
        {QStringLiteral("FILE_NAME"), QStringLiteral("BRAK_TAKIEGO_POLA")},
        {QStringLiteral("/strumień.xml"), 1}));
    // The count stands in for the report here and shows that the rows arrived from the stream.
    EXPECT_EQ(state->Contacts.size(), 3);
    QwPtr<IQwUnknown> found;
    QwApi->GetInterface(ExportImportParamsServiceGuid, found);
    // Names and values are matched by position. FILE_NAME took its value, and the name that is no
    // field of the parameters was passed over without failing the import.
    EXPECT_EQ(qwCast<IQwExportImportParams>(found)
                  ->GetDataset()
                  ->fieldByName(QStringLiteral("FILE_NAME"))
                  .asString(),
        QStringLiteral("/strumień.xml"));
    EXPECT_FALSE(engine->IsActive());

    // The buffer is open but holds no bytes, so there is no document to import and the call must
    // answer false.
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    EXPECT_FALSE(engine->ImportWithValues(QStringLiteral("STANDIN"), false, &empty, {}, {}));
}

TEST_F(StandinExchangeTest, ExportWithParamsSavesInsideTheCallersRun)
{
    state->Contacts = contacts(2);
    const QString file = dir.file(QStringLiteral("parametry.xml"));
    QwPtr<IQwUnknown> found;
    QwApi->GetInterface(ExportImportParamsServiceGuid, found);
    const QwPtr<IQwExportImportParams> params = qwCast<IQwExportImportParams>(found);
    db::Dataset& row = *params->GetDataset();
    // The values are set directly in the shared parameters and not through an ini file, since
    // ExportWithParams is handed the parameters object itself.
    row.edit();
    row.fieldByName(QStringLiteral("FILE_NAME")).setValue(file);
    row.post();
    EXPECT_FALSE(engine->ExportWithParams(QStringLiteral("STANDIN"), params.get(), QString()))
        << "no run";
    engine->BeginExport();
    const sys::RecordingProcessStarter starter;
    test::MessageResponder boxes;
    // Answering Yes is what leads to the opener, so one recorded process start is expected below.
    boxes.expect(QStringLiteral("Dane zostały wyeksportowane poprawnie.\r\rCzy chcesz obejrzeć "
                                "plik eksportu?"),
        ui::MsgButton::Yes);
    test::ModalDriver forms;
    QString report;
    expectReport(forms, report);
    EXPECT_TRUE(
        engine->ExportWithParams(QStringLiteral("STANDIN"), params.get(), QStringLiteral("KADRY")));
    // The file is already saved, yet the run is still active: it was begun by the caller, who must
    // end it. Only the operation has gone back to 0.
    EXPECT_TRUE(engine->IsActive());
    EXPECT_EQ(engine->GetOperation(), 0);
    ASSERT_EQ(starter.calls().size(), 1u);
    EXPECT_TRUE(starter.calls()[0].arguments.contains(QStringLiteral("file://") + file));
    xml::Document document;
    ASSERT_TRUE(document.loadFile(file));
    EXPECT_EQ(document.node().select(QStringLiteral("/QUVO_QW/EXPORT/KONTAKTY/WIERSZ")).size(), 2);
    engine->EndExport();
}

} // namespace
