/*
 * Drives the export engine through the interfaces that QwApi hands out, as a client module would.
 * The fixture sets up the service and fetches the engine; a typical test then begins a run, writes
 * the header, fills datasets taken from layouts by kind number, saves, and parses the file again
 * to check it. Layouts are available only between BeginExport and EndExport. QwApi and
 * ModuleBinPath are process-wide, so the fixture creates or replaces them for each test and undoes
 * this afterwards.
 */
#include "framework/exchange/qwexportimport.h"

#include "common/globvar.h"
#include "common/qw/qwapi.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/xml/document.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// The comma expression runs the installer during static initialisation, before a test can open a
// message box, and gives the constant its value.
const bool seamsInstalled = (test::installUiSeams(), true);

// A sibling module: attached by the engine when it is made, it registers a group.
class TestModule final : public TQwAggregObject, public IQwExpImpModules {
public:
    // Answers for the module interface itself and leaves other ids to the base class, so the
    // engine can reach Attach through a plain IQwUnknown.
    void* queryInterface(const QUuid& iid) override
    {
        if (iid == IQwExpImpModules::IID)
            return counted<IQwExpImpModules>(this);
        return TQwAggregObject::queryInterface(iid);
    }
    // Forwarding addRef and release to TQwAggregObject keeps one reference count for the object,
    // whichever base it is reached through.
    void addRef() override { TQwAggregObject::addRef(); }
    void release() override { TQwAggregObject::release(); }
    // Counts the call before looking at the engine, so an attach is seen even if the cast fails.
    // The engine pointer lives only inside the if, so the module keeps no reference to the engine.
    void Attach(IQwUnknown* Engine) override
    {
        ++attached;
        if (const QwPtr<IQwExportImport> engine = qwCast<IQwExportImport>(Engine))
            engine->RegisterAdapterGroup(QStringLiteral("Moduł"), QStringLiteral("próbny"));
    }
    // Static because the factory creates the module and the test holds no pointer to it. The count
    // carries over between instances, so it is set to 0 before use.
    static inline int attached = 0;
};

class QwExportImportTest : public ::testing::Test {
protected:
    // The path is saved and pointed at the temporary folder before the API is created. The API
    // must exist before the service can be registered with it.
    QwExportImportTest()
    {
        savedBinPath_ = ModuleBinPath;
        ModuleBinPath = dir.path();
        CreateQwApi();
        RegisterExportImportService();
    }
    // Undoes the constructor in reverse: the engine reference goes first, while the API still
    // exists, and the path is restored last. The temporary folder, being a member, goes after this
    // body has run.
    ~QwExportImportTest() override
    {
        engine.reset();
        UnregisterExportImportService();
        ReleaseQwApi();
        ModuleBinPath = savedBinPath_;
    }
    // The lookup is here and not in the constructor because ASSERT_TRUE returns from the function,
    // which a constructor does not allow. If it fails, the test body is not run, so tests may use
    // engine without checking it.
    void SetUp() override
    {
        QwPtr<IQwUnknown> found;
        QwApi->GetInterface(ExportImportServiceGuid, found);
        engine = qwCast<IQwExportImport>(found);
        ASSERT_TRUE(engine);
    }
    // Returns an empty pointer when the engine has no layout to give, which is the case for an
    // unknown kind or outside a run.
    QwPtr<IQwExportImportData> data(quint8 kind)
    {
        QwPtr<IQwExportImportData> result;
        engine->GetData(kind, result);
        return result;
    }
    // Saves the run and reads the file back.
    xml::Document saved(const QString& name = QStringLiteral("wymiana.xml"))
    {
        // EXPECT is used because the function returns a value, and ASSERT works only in functions
        // returning void. After a failed save the caller still gets a document, just without the
        // expected content.
        EXPECT_TRUE(engine->SaveToFile(dir.file(name), false, true));
        xml::Document document;
        EXPECT_TRUE(document.loadFile(dir.file(name)));
        return document;
    }
    // A file that cannot be opened gives an empty array, so the content checks of the callers fail
    // instead of stopping the program.
    static QByteArray bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void set(db::Dataset& dataset, const char* field, const QVariant& value)
    {
        dataset.fieldByName(QString::fromLatin1(field)).setValue(value);
    }

    test::TempDir dir;
    QwPtr<IQwExportImport> engine;

private:
    QString savedBinPath_;
};

TEST_F(QwExportImportTest, OneEngineForTheProcessAndNoErrorReportService)
{
    QwPtr<IQwUnknown> again;
    QwApi->GetInterface(ExportImportServiceGuid, again);
    // Comparing addresses shows that a second lookup gives the same engine and not a new one.
    EXPECT_EQ(qwCast<IQwExportImport>(again).get(), engine.get());
    QwPtr<IQwUnknown> report;
    QwApi->GetInterface(ReportErrorServiceGuid, report);
    EXPECT_FALSE(report);
    QString name = QStringLiteral("bez zmian");
    engine->GetKindName(76, name);
    EXPECT_EQ(name, QStringLiteral("Lista płac"));
    engine->GetKindName(95, name);
    EXPECT_EQ(name, QStringLiteral("Znaczniki"));
    // Kind 77 has a layout, as a later test shows, but no name. The text therefore still holds the
    // result of the call for 95.
    engine->GetKindName(77, name);
    EXPECT_EQ(name, QStringLiteral("Znaczniki")) << "a kind without a name leaves the text";
}

TEST_F(QwExportImportTest, HeaderOnlyFile)
{
    EXPECT_FALSE(engine->IsActive());
    // Outside a run the save just returns false. No responder is set up here, unlike for the
    // failed saves inside a run.
    EXPECT_FALSE(engine->SaveToFile(dir.file(QStringLiteral("a.xml")), false, false));
    engine->BeginExport();
    ASSERT_TRUE(engine->IsActive());
    engine->WriteHeader(QStringLiteral("KADRY"));
    engine->BeginExport(); // joins the run: the header row stays
    const xml::Document document = saved();
    // Checked on the raw bytes, since the encoding declaration is part of the text and not of the
    // parsed tree.
    EXPECT_TRUE(bytes(dir.file(QStringLiteral("wymiana.xml")))
                    .startsWith("<?xml version=\"1.0\" encoding=\"Windows-1250\"?>"));
    const xml::Node root = document.documentElement();
    EXPECT_EQ(root.name(), QStringLiteral("QUVO_QW"));
    ASSERT_EQ(root.childCount(), 1);
    const xml::Node header = root.firstChild();
    EXPECT_EQ(header.name(), QStringLiteral("EXPORT"));
    // Lists compare element by element, so this fixes the order of the attributes as well as their
    // names.
    EXPECT_EQ(header.attributeNames(),
        (QStringList{QStringLiteral("ID"), QStringLiteral("DATA_EKSPORTU"),
            QStringLiteral("EKSPORTUJACY"), QStringLiteral("WERSJA")}));
    EXPECT_EQ(header.attribute(QStringLiteral("ID")), QStringLiteral("1"));
    EXPECT_EQ(header.attribute(QStringLiteral("DATA_EKSPORTU")),
        sys::today().toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_EQ(header.attribute(QStringLiteral("EKSPORTUJACY")), QStringLiteral("KADRY"));
    EXPECT_EQ(header.attribute(QStringLiteral("WERSJA")), QStringLiteral("12"));
    EXPECT_EQ(header.childCount(), 0) << "no layout container without rows";
    engine->EndExport();
    EXPECT_FALSE(engine->IsActive());
}

TEST_F(QwExportImportTest, LayoutObjectsLiveWithTheRun)
{
    EXPECT_FALSE(data(76));
    engine->BeginExport();
    // Inside a run, too, a kind without a layout gives an empty pointer.
    EXPECT_FALSE(data(0));
    EXPECT_FALSE(data(1));
    for (quint8 kind : {76, 84, 85, 92})
        EXPECT_TRUE(data(kind)) << int(kind);
    EXPECT_NE(engine->GetHeaderSource(), nullptr);
    // This reference keeps the layout alive after EndExport, which the last check of the test
    // needs.
    const QwPtr<IQwExportImportData> lists = data(76);
    EXPECT_EQ(lists->GetDatasetCount(), 3);
    // Valid indexes run from 0 to the count less one, so with three datasets index 3 gives null.
    EXPECT_EQ(lists->GetDataset(3), nullptr);
    EXPECT_EQ(data(85)->GetDatasetCount(), 12);
    EXPECT_EQ(data(85)->GetDataset(12), nullptr);
    EXPECT_EQ(data(84)->GetDatasetCount(), 1);
    EXPECT_EQ(data(92)->GetDatasetCount(), 1);
    // BeginExport has already opened the datasets, so a client can append rows without calling
    // open.
    EXPECT_TRUE(lists->GetDataset(2)->isActive());
    engine->EndExport();
    EXPECT_FALSE(data(76));
    EXPECT_EQ(engine->GetHeaderSource(), nullptr);
    EXPECT_FALSE(lists->GetDataset(0)->isActive()) << "a layout kept past the run is closed";
}

TEST_F(QwExportImportTest, MetadataOfTheContactsLayout)
{
    engine->BeginExport();
    engine->WriteHeader(QStringLiteral("KADRY"));
    data(85)->WriteAllMetadata();
    const xml::Document document = saved();
    const xml::Node header = document.documentElement().firstChild();
    const xml::Node metadata = header.firstChild();
    ASSERT_EQ(metadata.name(), QStringLiteral("METADANE"));
    EXPECT_EQ(header.childCount(), 1) << "metadata without rows gives no container";
    // Runs parallel to names: entry i holds the number of fields described under the element
    // names[i], in the dataset order of the layout. For example, TELEFONY at index 1 has 3 fields.
    const int counts[] = {27, 3, 4, 13, 6, 69, 5, 5, 4, 3, 4, 2};
    const char* names[] = {"KONTAKTY", "TELEFONY", "ADRESY_INTERNETOWE", "ADRESY",
        "OSOBY_UPOWAZNIONE", "DANE_DODATKOWE", "DZIECI", "KODY_TYTULU_UBEZPIECZENIA",
        "PODWYZSZONE_KOSZTY_UZYSKANIA_PRZYCHODU", "ULGA_ZALICZKI",
        "OSWIADCZENIA_O_WSPOLNYM_OPODATKOWANIU", "POWIAZANIA_Z_GRUPAMI_PLACOWYMI"};
    // Stops the test on a wrong count, so the loop does not ask for children that are not there.
    ASSERT_EQ(metadata.childCount(), 12);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(metadata.child(i).name(), QString::fromLatin1(names[i]));
        EXPECT_EQ(metadata.child(i).childCount(), counts[i]) << names[i];
    }
    const xml::Node uwagi = metadata.selectFirst(QStringLiteral("KONTAKTY/POLE[@NAZWA='UWAGI']"));
    EXPECT_EQ(uwagi.attribute(QStringLiteral("TYP")), QStringLiteral("BLOB.text"));
    EXPECT_EQ(uwagi.attribute(QStringLiteral("WYMAGANE")), QStringLiteral("Nie"));
    // Fetched by position and not by name, so the order of the fields is checked too: this is the
    // fifth field of the first dataset.
    const xml::Node nazwa = metadata.child(0).child(4);
    EXPECT_EQ(nazwa.attribute(QStringLiteral("NAZWA")), QStringLiteral("NAZWA_PELNA"));
    EXPECT_EQ(nazwa.attribute(QStringLiteral("TYP")), QStringLiteral("String"));
    EXPECT_EQ(nazwa.attribute(QStringLiteral("SZEROKOŚĆ")), QStringLiteral("200"));
    EXPECT_EQ(nazwa.attribute(QStringLiteral("OPIS")), QStringLiteral("Nazwa pełna"));
    EXPECT_EQ(nazwa.attribute(QStringLiteral("WYMAGANE")), QStringLiteral("Tak"));
    const xml::Node plec
        = metadata.selectFirst(QStringLiteral("DANE_DODATKOWE/POLE[@NAZWA='KREDYT']"));
    // A Float field still carries the width attribute, with the value 0.
    EXPECT_EQ(plec.attribute(QStringLiteral("TYP")), QStringLiteral("Float"));
    EXPECT_EQ(plec.attribute(QStringLiteral("SZEROKOŚĆ")), QStringLiteral("0"));
}

TEST_F(QwExportImportTest, RowsNestAndCarryEveryAttribute)
{
    engine->BeginExport();
    engine->WriteHeader(QStringLiteral("KADRY"));
    const QwPtr<IQwExportImportData> lists = data(76);
    // WriteMetadata takes a dataset index. Index 1 is left out on purpose, so exactly two
    // descriptions are expected below, the second being that of index 2.
    lists->WriteMetadata(0);
    lists->WriteMetadata(2);
    // These references point into the layout, so lists has to stay in scope while they are used.
    db::Dataset& list = *lists->GetDataset(0);
    db::Dataset& employees = *lists->GetDataset(1);
    db::Dataset& payments = *lists->GetDataset(2);
    list.append();
    set(list, "ID", 1);
    set(list, "NUMER", QStringLiteral("01/03/ofp/2019"));
    set(list, "DATA_WYSTAWIENIA", QDate(2019, 3, 31));
    set(list, "TYP", QStringLiteral("P"));
    // A detail row needs its master posted.
    employees.append();
    set(employees, "ID", 7);
    // The list row is still being edited at this point, so the employee row has no posted master
    // to belong to. It is appended anew once the list is posted.
    EXPECT_THROW(employees.post(), db::DatabaseError);
    list.post();
    employees.append();
    set(employees, "ID", 7);
    employees.post();
    // Both payments are posted while the employee row is current, so they end up nested under that
    // one employee.
    for (const auto& [kind, amount] : {std::pair{"G", 2500.5}, std::pair{"P", 100.0}}) {
        payments.append();
        set(payments, "ID", 7);
        set(payments, "RODZAJZAPLATY", QString::fromLatin1(kind));
        set(payments, "WARTOSC", amount);
        payments.post();
    }
    const QwPtr<IQwExportImportData> contacts = data(85);
    db::Dataset& contact = *contacts->GetDataset(0);
    // Only three of the 27 fields are set, to see what the save does with the others.
    contact.append();
    set(contact, "ID", 7);
    set(contact, "AKWIZYTOR", false);
    set(contact, "UWAGI", QStringLiteral("a\u0001b < c & \u0416"));
    contact.post();

    const xml::Document document = saved();
    const xml::Node header = document.documentElement().firstChild();
    QStringList children;
    for (const xml::Node& child : header.children())
        children << child.name();
    // The metadata comes before the rows. Layouts that received no rows, such as kinds 84 and 92,
    // add no container.
    EXPECT_EQ(children,
        (QStringList{
            QStringLiteral("METADANE"), QStringLiteral("LISTAPLAC"), QStringLiteral("KONTAKTY")}));
    const xml::Node metadata = header.firstChild();
    ASSERT_EQ(metadata.childCount(), 2) << "master and detail stand side by side";
    EXPECT_EQ(metadata.child(1).name(), QStringLiteral("ZAPLATA"));
    const xml::Node row = header.selectFirst(QStringLiteral("LISTAPLAC/WIERSZ"));
    EXPECT_EQ(row.attribute(QStringLiteral("DATA_WYSTAWIENIA")), QStringLiteral("31-03-2019"));
    // The path follows the master and detail chain: list row, employee row, payment row. Finding
    // both payments here shows that each level was written inside its master.
    const QList<xml::Node> paid = row.select(QStringLiteral("PRACOWNICY/WIERSZ/ZAPLATA/WIERSZ"));
    ASSERT_EQ(paid.size(), 2);
    // Numbers are written with a decimal comma and without needless decimals: 2500.5 becomes
    // 2500,5 and 100.0 becomes 100.
    EXPECT_EQ(paid[0].attribute(QStringLiteral("WARTOSC")), QStringLiteral("2500,5"));
    EXPECT_EQ(paid[1].attribute(QStringLiteral("WARTOSC")), QStringLiteral("100"));
    const xml::Node person = header.selectFirst(QStringLiteral("KONTAKTY/WIERSZ"));
    const QStringList attributes = person.attributeNames();
    EXPECT_EQ(attributes.size(), 27);
    int empty = 0;
    // isEmpty adds 1 for each blank attribute. With 27 attributes and three fields set, 24 are
    // left: an unset field is written as an empty attribute and not left out.
    for (const QString& name : attributes)
        empty += person.attribute(name).isEmpty();
    EXPECT_EQ(empty, 24) << "all but ID, AKWIZYTOR and UWAGI";
    EXPECT_EQ(person.attribute(QStringLiteral("AKWIZYTOR")), QStringLiteral("False"));
    // The control character U+0001 is not allowed in XML 1.0 and is dropped, while the markup
    // characters and the Cyrillic letter come back unchanged after parsing.
    EXPECT_EQ(person.attribute(QStringLiteral("UWAGI")), QStringLiteral("ab < c & \u0416"));
    const QByteArray file = bytes(dir.file(QStringLiteral("wymiana.xml")));
    // U+0416 is 1046 in decimal, which gives the reference looked for in the raw bytes.
    EXPECT_TRUE(file.contains("&#1046;")) << "outside windows-1250: a character reference";
    engine->EndExport();
}

TEST_F(QwExportImportTest, FailedSavesKeepTheOldFileAndTheRun)
{
    QFile old(dir.file(QStringLiteral("stary.xml")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("<stary/>");
    old.close();
    engine->BeginExport();
    engine->WriteHeader(QStringLiteral("KADRY"));
    // The folder brak is never created, so no file can be written there.
    const QString missingFolder = dir.file(QStringLiteral("brak/plik.xml"));
    for (const QString& name : {missingFolder, QStringLiteral("C:\\export.xml")}) {
        // A new responder for each name, so that each failed save has to show its own message box.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Nie udał się zapis danych do pliku."));
        EXPECT_FALSE(engine->SaveToFile(name, false, true)) << name.toStdString();
    }
    // Both names failed with the same report text, so two failures leave one entry.
    ASSERT_EQ(engine->GetReport().size(), 1) << "the same line twice in a row is kept once";
    EXPECT_TRUE(engine->GetReport()[0].Text.startsWith(
        QStringLiteral("Wystąpił błąd przy zapisywaniu do pliku XML. [")));
    {
        test::MessageResponder boxes; // no name and no parameters: the adapter refuses
        boxes.expect(QStringLiteral("Nie udał się zapis danych do pliku."));
        EXPECT_FALSE(engine->SaveToFile(QStringLiteral("  "), false, false));
    }
    EXPECT_EQ(engine->GetReport().size(), 1) << "the same failure again adds nothing";
    EXPECT_EQ(bytes(dir.file(QStringLiteral("stary.xml"))), QByteArray("<stary/>"));
    EXPECT_TRUE(engine->IsActive());
    // The failures have not ended the run, so the rows and header are still there to save. This
    // time the target exists, and its old content is replaced.
    EXPECT_TRUE(engine->SaveToFile(dir.file(QStringLiteral("stary.xml")), false, true));
    EXPECT_TRUE(bytes(dir.file(QStringLiteral("stary.xml"))).contains("QUVO_QW"));
    engine->EndExport();
}

TEST_F(QwExportImportTest, AdapterGroupsAndAttachedModules)
{
    EXPECT_FALSE(engine->RegisterAdapterGroup(QString(), QString()));
    EXPECT_TRUE(engine->RegisterAdapterGroup(QStringLiteral("Kadry"), QStringLiteral("opis")));
    // Group names are compared without regard to case, so this one is already taken.
    EXPECT_FALSE(engine->RegisterAdapterGroup(QStringLiteral("KADRY"), QString()));
    // A minimal adapter: the registration only needs a factory that can be called, and the object
    // it would make offers no adapter interface of note.
    const TQwAdapterFactory factory = [](QwPtr<IQwUnknown>& adapter) {
        adapter = qwCast<IQwUnknown>(static_cast<IQwEvents*>(new TQwAggregObject));
    };
    // Refused because the group does not exist; the next call is refused because its factory is
    // empty.
    EXPECT_FALSE(engine->RegisterAdapter(QStringLiteral("brak"), 76, true, true, factory));
    EXPECT_FALSE(engine->RegisterAdapter(QStringLiteral("kadry"), 76, true, true, {}));
    EXPECT_TRUE(engine->RegisterAdapter(QStringLiteral("kadry"), 76, true, true, factory));
    // One group takes one adapter for each kind. A different flag does not make it a new entry.
    EXPECT_FALSE(engine->RegisterAdapter(QStringLiteral("kadry"), 76, false, true, factory));
    QwPtr<IQwUnknown> found;
    engine->FindAdapter(QStringLiteral("kadry"), 76, found);
    EXPECT_FALSE(found) << "no instance before the adapters are prepared";
    // A kind that is not registered in the group gives -1, while a registered one gives 0 even
    // though no instance was made.
    EXPECT_EQ(engine->ReleaseAdapter(QStringLiteral("kadry"), 84), -1);
    EXPECT_EQ(engine->ReleaseAdapter(QStringLiteral("kadry"), 76), 0);
    EXPECT_LT(engine->ClearAdapterGroup(QStringLiteral("brak")), 0);
    EXPECT_EQ(engine->UnregisterAdapterGroup(QStringLiteral("kadry")), 0);
    EXPECT_FALSE(engine->RegisterAdapter(QStringLiteral("kadry"), 84, true, true, factory))
        << "a cleared group is no longer found";
    EXPECT_EQ(engine->SetTag(5), 5);
    EXPECT_EQ(engine->GetTag(), 5);

    // A new engine attaches the modules the registry offers.
    engine.reset();
    // The engine is shared, so both the fixture's reference and the instance held by the API have
    // to go before a lookup can create a new one. The module factory must be registered before
    // that lookup, because modules are attached while the engine is made.
    QwApi->ReleaseInstance(ExportImportServiceGuid);
    QwApi->RegisterFactory(
        [](QwPtr<IQwUnknown>& module) {
            module = qwCast<IQwUnknown>(static_cast<IQwExpImpModules*>(new TestModule));
        },
        ExpImpModuleGuid2, false, false);
    // Cleared right before the lookup, so the count of 1 belongs to the new engine alone.
    TestModule::attached = 0;
    QwPtr<IQwUnknown> fresh;
    QwApi->GetInterface(ExportImportServiceGuid, fresh);
    engine = qwCast<IQwExportImport>(fresh);
    EXPECT_EQ(TestModule::attached, 1);
    // The module registered the name in mixed case. The refusal shows that case is ignored for the
    // letter ł as well, not just for plain Latin letters.
    EXPECT_FALSE(engine->RegisterAdapterGroup(QStringLiteral("MODUŁ"), QString()))
        << "the module registered its group";
    // Released before the module factory is withdrawn. The fixture resets the pointer again later,
    // which does nothing on an empty one.
    engine.reset();
    QwApi->UnregisterFactory(ExpImpModuleGuid2);
}

TEST_F(QwExportImportTest, TheTenFurtherLayouts)
{
    engine->BeginExport();
    engine->WriteHeader(QStringLiteral("KADRY"));
    // Each row gives the kind, its number of datasets and the container name of its first dataset.
    const struct {
        quint8 kind;
        int datasets;
        const char* container;
    } layouts[] = {{19, 2, "RAPORTY_KASOWE"}, {21, 2, "WYCIAGI_BANKOWE"},
        {25, 9, "KODY_DOKUMENTOW"}, {30, 2, "PLAN_KONT"}, {75, 2, "DEF_KWOTY_EKSPORTU"},
        {77, 2, "LISTA_PLATNICZA"}, {86, 1, "GRUPY_KONTAKTOW"}, {89, 1, "STAWKI_VAT"},
        {90, 1, "SPOSOBY_PLATNOSCI"}, {91, 1, "METODY_PLAT"}};
    for (const auto& l : layouts) {
        const QwPtr<IQwExportImportData> layout = data(l.kind);
        ASSERT_TRUE(layout) << int(l.kind);
        EXPECT_EQ(layout->GetDatasetCount(), l.datasets) << int(l.kind);
        EXPECT_EQ(layout->GetDataset(quint8(l.datasets)), nullptr) << int(l.kind);
        // RootElementName is not part of db::Dataset. The cast is unchecked and relies on the
        // layouts being built from TQwVirtualDataset.
        EXPECT_EQ(static_cast<TQwVirtualDataset*>(layout->GetDataset(0))->RootElementName,
            QString::fromLatin1(l.container));
    }
    EXPECT_EQ(static_cast<TQwVirtualDataset*>(data(25)->GetDataset(8))->RootElementName,
        QStringLiteral("KODY_LATA_OBRACH"));

    // Amount fields of the payment-list positions from the definitions.
    db::Dataset& definitions = *data(75)->GetDataset(0);
    // Of these four names only two lead to new fields: BRUTTO is listed twice, and ZAREJESTROWAL
    // is already a field of the positions. The count therefore goes from 28 to 30.
    for (const char* name : {"BRUTTO", "NETTO", "BRUTTO", "ZAREJESTROWAL"}) {
        definitions.append();
        set(definitions, "NAZWA_KWOTY", QString::fromLatin1(name));
        definitions.post();
    }
    db::Dataset& positions = *data(77)->GetDataset(1);
    const int fixed = positions.fieldCount();
    EXPECT_EQ(fixed, 28);
    // Has to follow the posting of the definitions, as the new fields come from the rows of kind
    // 75. They are added after the fixed ones, in the order of the definitions.
    data(77)->PrepareFields();
    ASSERT_EQ(positions.fieldCount(), fixed + 2);
    EXPECT_EQ(positions.field(fixed - 1).name(), QStringLiteral("ZAREJESTROWAL"));
    EXPECT_EQ(positions.field(fixed).name(), QStringLiteral("BRUTTO"));
    EXPECT_EQ(positions.field(fixed + 1).name(), QStringLiteral("NETTO"));
    EXPECT_EQ(positions.field(fixed + 1).type(), db::FieldType::Float);
    // The dataset is open again after its fields were changed, ready for rows.
    EXPECT_TRUE(positions.isActive());

    // Calculated fields are written empty; some descriptions are empty.
    const QwPtr<IQwExportImportData> accounts = data(30);
    accounts->WriteAllMetadata();
    data(19)->WriteMetadata(1);
    db::Dataset& account = *accounts->GetDataset(0);
    account.append();
    set(account, "ID", 5);
    account.post();
    const xml::Document document = saved();
    const xml::Node header = document.documentElement().firstChild();
    const xml::Node row = header.selectFirst(QStringLiteral("PLAN_KONT/WIERSZ"));
    ASSERT_FALSE(row.isNull());
    // Only ID was set, yet the row carries all 20 attributes, the calculated PODTYP_KART among
    // them.
    EXPECT_EQ(row.attributeNames().size(), 20);
    EXPECT_TRUE(row.hasAttribute(QStringLiteral("PODTYP_KART")));
    EXPECT_TRUE(row.attribute(QStringLiteral("PODTYP_KART")).isEmpty());
    const xml::Node metadata = header.firstChild();
    EXPECT_EQ(metadata.selectFirst(QStringLiteral("PLAN_KONT/POLE[@NAZWA='PODTYP_KART']"))
                  .attribute(QStringLiteral("TYP")),
        QStringLiteral("Integer"));
    EXPECT_EQ(metadata.selectFirst(QStringLiteral("DETAIL")).childCount(), 7);
    const xml::Node street
        = metadata.selectFirst(QStringLiteral("DOKUMENTY_KASOWE/POLE[@NAZWA='KONTAKT_ULICA']"));
    ASSERT_FALSE(street.isNull());
    EXPECT_TRUE(street.attribute(QStringLiteral("OPIS")).isEmpty());
    // Preparing the fields adds no rows, so the payment list leaves no container in the file.
    EXPECT_TRUE(header.select(QStringLiteral("LISTA_PLATNICZA")).isEmpty());
    engine->EndExport();
}

} // namespace
