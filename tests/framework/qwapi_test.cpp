/*
 * Tests exercise the interface registry behind the global QwApi: registering factories, fetching
 * and counting instances, loading modules, and the events and aggregation of framework objects.
 * The fixture points ModuleBinPath at a temporary folder and creates a new registry for each test,
 * then releases it and restores the path. Tests fetch references with get and read the counters
 * back with entry, so the lifetime of a local QwPtr is part of what is checked, and inner scopes
 * mark where references are dropped. Counted keeps static totals that countedFactory resets, so
 * objects from different factories share them.
 */
#include "common/qw/qwaggregobject.h"
#include "common/qw/qwapi.h"

#include "common/globvar.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// This must be the GUID under which QW_TEST_MODULE registers its service, or get would find
// nothing after the module is loaded. ServiceA and ServiceB are free values that the tests
// register or declare themselves.
const QUuid TestModuleServiceGuid{"{6A1F3C52-9E0B-4D27-8C41-2B7E5D90A3F6}"};
const QUuid ModuleGuid{"{0B3E6A71-54C2-4F8D-9A10-7C2D4E6F8A91}"};
const QUuid ServiceA{"{11111111-2222-3333-4444-555555555555}"};
const QUuid ServiceB{"{21111111-2222-3333-4444-555555555555}"};

// Holds what EnumInterfaces reports for one interface, which arrives only as callback arguments.
struct EntryInfo {
    QString Name;
    bool KeepInstance = false;
    bool Registered = false;
    qint32 UseCount = 0;
    qint32 TotalUses = 0;
    qint32 FailCount = 0;
};

// A registry of its own per test, with the marker file present or not.
class QwApiTest : public ::testing::Test {
protected:
    // The path is redirected, and the marker written, before CreateQwApi, so the registry starts
    // with both in place. EXPECT is used because a fatal gtest assertion cannot be used in a
    // constructor.
    explicit QwApiTest(bool marker = false)
    {
        savedBinPath_ = ModuleBinPath;
        ModuleBinPath = dir_.path();
        if (marker) {
            QFile file(dir_.file(QStringLiteral("test.interface.nil")));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        CreateQwApi();
    }
    ~QwApiTest() override
    {
        // The registry goes first, while ModuleBinPath still names the temporary folder. The
        // folder itself outlives this body because dir_ is a member, so module copies in it remain
        // until the registry is released.
        ReleaseQwApi();
        ModuleBinPath = savedBinPath_;
    }

    static std::optional<EntryInfo> entry(const QUuid& iid)
    {
        // Stays empty when the registry has no entry for iid. Tests that read a counter directly
        // through the result need a GUID that has been registered or declared before.
        std::optional<EntryInfo> found;
        QwApi->EnumInterfaces([&](const QUuid&, const QUuid&, const QUuid& IID, const QString& Name,
                                  bool KeepInstance, bool Registered, qint32 UseCount,
                                  qint32 TotalUses, qint32 FailCount) {
            if (IID == iid)
                found = EntryInfo{Name, KeepInstance, Registered, UseCount, TotalUses, FailCount};
        });
        return found;
    }
    static int entryCount()
    {
        int count = 0;
        // The generic parameter pack takes whatever arguments the callback gets, as only the
        // number of calls matters.
        QwApi->EnumInterfaces([&](auto&&...) { ++count; });
        return count;
    }
    static QwPtr<IQwUnknown> get(const QUuid& iid)
    {
        // Starts empty, so a request that yields nothing returns an empty reference. A successful
        // result holds a use count until the caller lets it go; as a temporary it lasts to the end
        // of the statement.
        QwPtr<IQwUnknown> intf;
        QwApi->GetInterface(iid, intf);
        return intf;
    }

    test::TempDir dir_;

private:
    QString savedBinPath_;
};

// Runs the same fixture with the marker file present, which makes failed requests show a warning.
class QwApiMarkerTest : public QwApiTest {
protected:
    QwApiMarkerTest()
        : QwApiTest(true)
    {
    }
};

// A framework object counting how many were made.
class Counted : public TQwAggregObject {
public:
    using TQwAggregObject::TQwAggregObject;
    // Each destruction lowers alive, but only countedFactory raises it. The number is therefore
    // meaningful for factory-made objects alone, not for those a test creates with new.
    ~Counted() override { --alive; }
    void AfterCreate() override { ++afterCreates; }
    static inline int made = 0;
    static inline int alive = 0;
    static inline int afterCreates = 0;
};

TQwFactory countedFactory()
{
    // The totals are reset when a factory is made, not when it runs. Registering a second factory
    // starts the count again from 0.
    Counted::made = Counted::alive = Counted::afterCreates = 0;
    return [](QwPtr<IQwUnknown>& Intf) {
        ++Counted::made;
        ++Counted::alive;
        // Counted is reached through several interfaces, so the cast first settles on IQwEvents
        // and asks for IQwUnknown from there.
        Intf = qwCast<IQwUnknown>(static_cast<IQwEvents*>(new Counted));
    };
}

} // namespace

TEST_F(QwApiTest, KeptAndFreshInstancesCountTheirUses)
{
    EXPECT_EQ(QwApi->Version(), 2);
    // The third argument is the KeepInstance flag: with true the registry holds on to the one
    // instance and hands it to each client.
    ASSERT_TRUE(QwApi->RegisterFactory(countedFactory(), ServiceA, true, false));
    {
        const QwPtr<IQwUnknown> first = get(ServiceA);
        const QwPtr<IQwUnknown> second = get(ServiceA);
        ASSERT_TRUE(first);
        EXPECT_EQ(first, second);
        EXPECT_EQ(Counted::made, 1);
        EXPECT_EQ(Counted::afterCreates, 1);
        EXPECT_EQ(entry(ServiceA)->UseCount, 3); // the registry's and two clients'
        const QwPtr<IQwRegistryObject> object = qwCast<IQwRegistryObject>(first);
        QUuid service;
        object->GetServiceGuid(service);
        EXPECT_EQ(service, ServiceA);
    }
    // Both clients are gone with the scope, which leaves the registry's own reference.
    // ReleaseInstance drops that one too, and the object dies.
    EXPECT_EQ(entry(ServiceA)->UseCount, 1);
    QwApi->ReleaseInstance(ServiceA);
    EXPECT_EQ(entry(ServiceA)->UseCount, 0);
    EXPECT_EQ(Counted::alive, 0);

    // The new factory resets the totals, so the 2 expected below counts just the fresh instances,
    // one for each get.
    ASSERT_TRUE(QwApi->RegisterFactory(countedFactory(), ServiceB, false, false));
    {
        const QwPtr<IQwUnknown> first = get(ServiceB);
        const QwPtr<IQwUnknown> second = get(ServiceB);
        EXPECT_FALSE(first == second);
        EXPECT_EQ(Counted::made, 2);
        // Only the two clients count here, against 3 for the kept service, because the registry
        // holds no reference of its own.
        EXPECT_EQ(entry(ServiceB)->UseCount, 2);
    }
    EXPECT_EQ(Counted::alive, 0) << "the registry keeps no reference of a fresh instance";
    EXPECT_EQ(entry(ServiceB)->UseCount, 0);
    EXPECT_GE(entry(ServiceB)->TotalUses, 2);

    // An object made outside a factory records no service and locks nothing.
    const QwPtr<IQwRegistryObject> loose(static_cast<IQwRegistryObject*>(new Counted));
    QUuid none;
    loose->GetServiceGuid(none);
    EXPECT_EQ(none, QwNoGuid);
}

TEST_F(QwApiTest, MissingServicesAndRegistrationMisuse)
{
    const int entries = entryCount();
    test::MessageResponder boxes;
    // Without the marker file a failed request stays silent; the single box counted below belongs
    // to the duplicate registration.
    EXPECT_FALSE(get(ServiceA));
    EXPECT_EQ(entryCount(), entries) << "asking creates no entry";
    EXPECT_FALSE(QwApi->RegisterFactory(nullptr, ServiceA, false, false));
    EXPECT_EQ(entryCount(), entries);

    ASSERT_TRUE(QwApi->RegisterFactory(countedFactory(), ServiceA, false, false));
    boxes.expect(QStringLiteral("Interfejs o ID {11111111-2222-3333-4444-555555555555} jest już "
                                "zarejestrowany.\r\n([nieznany])"));
    EXPECT_FALSE(QwApi->RegisterFactory(countedFactory(), ServiceA, true, true));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].caption, "Wystąpił błąd w QwAPI");
    EXPECT_EQ(boxes.shown()[0].icon, ui::MsgIcon::Error);
    EXPECT_FALSE(entry(ServiceA)->KeepInstance) << "the first registration stays";

    // Unregistering leaves the entry in place, so the next failed get is counted on it. FailCount
    // is 1 and not 2 because the first request for ServiceA came before there was an entry to
    // count on.
    EXPECT_TRUE(QwApi->UnregisterFactory(ServiceA));
    EXPECT_FALSE(QwApi->UnregisterFactory(ServiceB));
    EXPECT_FALSE(get(ServiceA));
    EXPECT_EQ(entry(ServiceA)->FailCount, 1);
    // Once unregistered, the same GUID can be registered again without the duplicate message.
    EXPECT_TRUE(QwApi->RegisterFactory(countedFactory(), ServiceA, false, false));
    EXPECT_TRUE(get(ServiceA));

    // A factory that yields nothing is a failure like a missing service.
    ASSERT_TRUE(QwApi->RegisterFactory([](QwPtr<IQwUnknown>&) {}, ServiceB, false, false));
    EXPECT_FALSE(get(ServiceB));
    EXPECT_EQ(entry(ServiceB)->FailCount, 1);
}

TEST_F(QwApiMarkerTest, FailuresShowTheWarningWithTheMarkerFile)
{
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Nie udało się pobrać interfejsu o ID: "
                                "{11111111-2222-3333-4444-555555555555}"));
    EXPECT_FALSE(get(ServiceA));
    // Declaring gives the interface a name but no factory, so the request still fails, now with
    // the name below the GUID in the message.
    QwApi->DeclareInterface(ServiceB, QwNoGuid, QStringLiteral("Usługa B"), 0);
    boxes.expect(QStringLiteral("{21111111-2222-3333-4444-555555555555}\r\n(Usługa B)"));
    EXPECT_FALSE(get(ServiceB));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].caption, "Ostrzeżenie w QwAPI");
    EXPECT_EQ(boxes.shown()[0].icon, ui::MsgIcon::Warning);
}

TEST_F(QwApiTest, CategoriesAndTheSortedTreeServices)
{
    EXPECT_EQ(QwApi->GetInterfaceCount(0), 0);
    QwApi->DeclareInterface(ServiceA, QwNoGuid, QStringLiteral("A"), 1);
    QwApi->DeclareInterface(SortedTreeServiceGuid, QwNoGuid, QString(), 1);
    ASSERT_EQ(QwApi->GetInterfaceCount(1), 2);
    QwPtr<IQwUnknown> intf;
    // The arguments are category and index. Category 1 has indexes 0 and 1 in order of
    // declaration, so 2 lies past the end; category 0 is empty, so index 0 fails there as well.
    QwApi->GetInterfaceByCategory(1, 2, intf);
    EXPECT_FALSE(intf);
    QwApi->GetInterfaceByCategory(0, 0, intf);
    EXPECT_FALSE(intf);
    QwApi->GetInterfaceByCategory(1, 1, intf);
    const QwPtr<IQwSortedTree> tree = qwCast<IQwSortedTree>(intf);
    ASSERT_TRUE(tree);
    // intf and tree are the two references, and the registry adds none; resetting intf leaves one.
    EXPECT_EQ(entry(SortedTreeServiceGuid)->UseCount, 2);
    intf.reset();
    EXPECT_EQ(entry(SortedTreeServiceGuid)->UseCount, 1);
    QwTreeBlock block = qwTreeBlock<int>(1);
    EXPECT_TRUE(tree->Add({1}, block));
    EXPECT_TRUE(qwCast<IQwSortedTree>(get(SortedTreeSmallServiceGuid)));
}

TEST_F(QwApiTest, ModuleLoadedLockedAndUnloadedThroughFinalize)
{
    QUuid assigned;
    QwApi->LoadModule(ModuleGuid, QStringLiteral(QW_TEST_MODULE), assigned);
    EXPECT_EQ(assigned, ModuleGuid);
    EXPECT_TRUE(QwApi->IsModuleLoaded(ModuleGuid));
    {
        const QwPtr<IQwUnknown> service = get(TestModuleServiceGuid);
        ASSERT_TRUE(service);
        EXPECT_EQ(entry(TestModuleServiceGuid)->UseCount, 1);
        // service is still held here, so unloading is refused; the same call succeeds once the
        // scope has ended.
        EXPECT_FALSE(QwApi->UnloadModule(ModuleGuid)) << "a living reference locks the module";
        // The same file under any folder is not loaded twice.
        QwApi->LoadModule(QwNoGuid,
            QStringLiteral("/elsewhere/") + QFileInfo(QW_TEST_MODULE).fileName(), assigned);
        EXPECT_EQ(assigned, QwNoGuid);
    }
    EXPECT_TRUE(QwApi->UnloadModule(ModuleGuid));
    EXPECT_FALSE(QwApi->IsModuleLoaded(ModuleGuid));
    EXPECT_FALSE(QwApi->UnloadModule(ModuleGuid));
    EXPECT_FALSE(entry(TestModuleServiceGuid)->Registered) << "Finalize unregistered it";
    EXPECT_FALSE(get(TestModuleServiceGuid));

    // Starting at -1 tells a missing module entry from one with a count of 0. The expected 1 shows
    // that the entry outlives the unload and that the refused second load was not counted.
    int loads = -1;
    QwApi->EnumModules([&](const QUuid& Guid, const QString&, bool, bool Present, bool, qint32,
                           qint32 LoadCount, qint32, quint32) {
        if (Guid == ModuleGuid) {
            loads = LoadCount;
            EXPECT_FALSE(Present);
        }
    });
    EXPECT_EQ(loads, 1);

    // ServiceA serves as a module GUID here. The file does not exist, so assigned becomes
    // QwNoGuid, yet the failure is recorded under the requested GUID.
    QwApi->LoadModule(ServiceA, dir_.file(QStringLiteral("brak.so")), assigned);
    EXPECT_EQ(assigned, QwNoGuid);
    quint32 failures = 0;
    QwApi->EnumModules([&](const QUuid& Guid, const QString&, bool, bool, bool, qint32, qint32,
                           qint32, quint32 FailCount) {
        if (Guid == ServiceA)
            failures = FailCount;
    });
    EXPECT_EQ(failures, 1u);
}

// Modules loaded without a GUID of their own get the thirty spare ones, then none.
TEST_F(QwApiTest, SpareModuleGuidsRunOut)
{
    QSet<QUuid> handedOut;
    // The loop makes 31 loads: 0 to 29 use up the thirty spare GUIDs, and the one with i = 30 gets
    // none.
    for (int i = 0; i <= 30; ++i) {
        // Each copy needs a file name of its own, because a module whose file name is already
        // loaded is not loaded again.
        const QString copy = dir_.file(QStringLiteral("modul%1.so").arg(i));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QW_TEST_MODULE), copy));
        QUuid assigned;
        QwApi->LoadModule(QwNoGuid, copy, assigned);
        if (i < 30) {
            EXPECT_NE(assigned, QwNoGuid);
            handedOut.insert(assigned);
        } else {
            EXPECT_EQ(assigned, QwNoGuid);
        }
    }
    // The set drops duplicates, so a size of 30 proves that the GUIDs handed out were all
    // different.
    EXPECT_EQ(handedOut.size(), 30);
    // The temporary reference ends with this statement, so it cannot lock a module against the
    // unload that follows.
    EXPECT_TRUE(get(TestModuleServiceGuid));
    // An unloaded spare module frees its GUID for the next one.
    ASSERT_TRUE(QwApi->UnloadModule(QwSpareModuleGuids[29]));
    QUuid assigned;
    const QString again = dir_.file(QStringLiteral("modul-nowy.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QW_TEST_MODULE), again));
    QwApi->LoadModule(QwNoGuid, again, assigned);
    // The other 29 spare GUIDs are still taken, so the freed one is the only one left to hand out.
    EXPECT_EQ(assigned, QwSpareModuleGuids[29]);
}

namespace {

struct Listener {
    QStringList calls;
    bool answer = true;
    void first(const QString& name, bool& go, IQwEvents*)
    {
        calls.append(QStringLiteral("first:") + name);
        // Writing false to go stops the handlers that follow; second leaves go alone and so never
        // stops an event.
        go = answer;
    }
    void second(const QString& name, bool&, IQwEvents*)
    {
        calls.append(QStringLiteral("second:") + name);
    }
};

} // namespace

TEST_F(QwApiTest, EventsFireInOrderAndStopOnFalse)
{
    const QwPtr<IQwEvents> events(static_cast<IQwEvents*>(new Counted));
    Listener listener;
    // With no handler registered there is nothing to object, so the event counts as allowed.
    EXPECT_TRUE(events->FireEvent(QStringLiteral("Zapis")));
    events->RegisterHandler(QStringLiteral("Zapis"), qwEventHandler<&Listener::first>(&listener));
    events->RegisterHandler(QStringLiteral("ZAPIS"), qwEventHandler<&Listener::first>(&listener));
    events->RegisterHandler(QStringLiteral("zapis"), qwEventHandler<&Listener::second>(&listener));
    EXPECT_TRUE(events->FireEvent(QStringLiteral("Odczyt")));
    EXPECT_TRUE(listener.calls.isEmpty());
    EXPECT_TRUE(events->FireEvent(QStringLiteral("zApIs")));
    // Event names match without regard to case and reach the handlers in upper case. first was
    // registered under two spellings of one name but runs once, so a repeated registration does
    // not add a second call.
    EXPECT_EQ(listener.calls, (QStringList{"first:ZAPIS", "second:ZAPIS"}));

    listener.calls.clear();
    listener.answer = false;
    EXPECT_FALSE(events->FireEvent(QStringLiteral("Zapis")));
    // first answered false, so second was not reached.
    EXPECT_EQ(listener.calls, QStringList{"first:ZAPIS"});

    // One removal is enough although first was registered twice, and the different spelling of the
    // name does not matter.
    events->UnregisterHandler(QStringLiteral("zapis"), qwEventHandler<&Listener::first>(&listener));
    listener.calls.clear();
    EXPECT_TRUE(events->FireEvent(QStringLiteral("Zapis")));
    EXPECT_EQ(listener.calls, QStringList{"second:ZAPIS"});

    // An empty name and a missing method are each refused with a message, so one expectation is
    // queued for each.
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Niepoprawne parametry procedury \"RegisterHandler\""));
    boxes.expect(QStringLiteral("Niepoprawne parametry procedury \"RegisterHandler\""));
    events->RegisterHandler(QString(), qwEventHandler<&Listener::first>(&listener));
    events->RegisterHandler(QStringLiteral("Inne"), TQwEventHandler{&listener, nullptr});
    EXPECT_TRUE(events->FireEvent(QStringLiteral("Inne")));
}

// An aggregated object lives on its controller's count and hands its events to it.
TEST_F(QwApiTest, AggregatedObjectDefersToItsController)
{
    auto* controller = new Counted;
    const QwPtr<IQwEvents> outer(static_cast<IQwEvents*>(controller));
    auto* inner = new Counted(static_cast<IQwEvents*>(controller));
    QwPtr<IQwRegistryObject> innerRef(static_cast<IQwRegistryObject*>(inner));
    // outer and innerRef each hold one reference, and both land on the controller's count, so
    // either object reports 2.
    EXPECT_EQ(controller->GetRefCount(), 2);
    EXPECT_EQ(innerRef->GetRefCount(), 2);
    Listener listener;
    static_cast<IQwEvents*>(inner)->RegisterHandler(
        QStringLiteral("E"), qwEventHandler<&Listener::second>(&listener));
    // The handler was registered through inner but fires on outer, because inner passes its events
    // on to the controller.
    EXPECT_TRUE(outer->FireEvent(QStringLiteral("e")));
    EXPECT_EQ(listener.calls, QStringList{"second:E"});
    // Asking the inner object for IQwEvents yields the controller's interface, so clients see the
    // pair as one object.
    EXPECT_EQ(qwCast<IQwEvents>(innerRef).get(), outer.get());
    // This lowers the controller's count from 2 to 1 and does not destroy inner, which is why the
    // test deletes it itself.
    innerRef.reset();
    EXPECT_EQ(controller->GetRefCount(), 1);
    // The controller owns what it aggregates.
    delete inner;
}
