/*
 * Keeps the tables behind QwApi: service entries by GUID in a sorted tree, modules in a vector. A
 * request finds the entry, loads its module first if AutoLoad is on and no factory is registered,
 * runs the factory and hands out the instance. CreatingIID and LoadingModule, each with a stack
 * for nested calls, tell which service and module the objects and factories made meanwhile belong
 * to. References to services lock their module; when the count of an auto-loaded module falls to
 * zero it is only marked, and the next GetInterface unloads it.
 */
#include "common/qw/qwapi.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/qw/qwsortedtree.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLibrary>

#include <array>

QwPtr<IQwAPI> QwApi;

const QUuid QwSpareModuleGuids[30] = {
    QUuid("{491EC0C9-7588-4AAA-80AF-8363F24645B6}"),
    QUuid("{03AD4541-050D-406C-BE40-58B025FFF649}"),
    QUuid("{F95F75DC-2570-4ADC-B4A7-093143FFE313}"),
    QUuid("{BF86CCD6-A111-441C-B20F-16BBF950F878}"),
    QUuid("{78777C82-9598-484E-8B26-01F0E09370E5}"),
    QUuid("{8FBE3F4A-02FB-4E49-829B-15FEA8232BE3}"),
    QUuid("{70399491-1D45-495A-9BF9-86132555A46E}"),
    QUuid("{D22AC12C-6162-4735-94F8-4DFD620D3479}"),
    QUuid("{6D3804B1-915C-442A-8965-E15624EA10FB}"),
    QUuid("{F89D7032-D20F-4F59-8C85-D2FBEDE992D4}"),
    QUuid("{2C6DCF8E-ACD0-4514-98E7-0731E95A22CC}"),
    QUuid("{6F1566BF-C523-4EF6-A995-54D3C4AB7FDC}"),
    QUuid("{17DBA5EE-864A-49C4-AB70-F8450D66DE2C}"),
    QUuid("{610BDE32-B255-4F4D-859B-B6FFA643255C}"),
    QUuid("{25912FFF-EDA1-47B2-8981-E4DEAF86FD29}"),
    QUuid("{BC1943C5-C22A-493D-82B2-2D08CDE0066E}"),
    QUuid("{6736C1F9-23E5-44A1-9E2F-40F7BAF3B800}"),
    QUuid("{7B996297-43BB-4E48-81BA-D5A078F7D4AF}"),
    QUuid("{775D910E-796E-4274-9C14-B08410E5EB29}"),
    QUuid("{2A7175A6-7C6E-4548-890D-D502A060DADE}"),
    QUuid("{B2AA233F-4364-44D4-9637-0417F3F09107}"),
    QUuid("{8F834BE0-5125-4D8B-98EE-C3084247BA97}"),
    QUuid("{D7CB26CD-24F6-4371-9E7B-2507B471A7E5}"),
    QUuid("{3962140A-C667-435E-A26B-24BE6BFB66DC}"),
    QUuid("{A77D2F2E-1ECC-4AE7-ABAB-3F1324D07E36}"),
    QUuid("{EDD0FF35-0C67-4DEE-8AE4-F980CE28A63D}"),
    QUuid("{A4866C95-2C94-4326-AE32-A155596E09D0}"),
    QUuid("{E166EC03-D61B-4FF8-917A-9A62EDEBC71F}"),
    QUuid("{DE2F5422-6390-42D1-AA64-C3ACCDCFC9DE}"),
    QUuid("{292DC59E-8A54-49CA-B1F8-3CF0D24002BF}"),
};

namespace {

// A module record keeps at most this many characters of its file name; the rest is cut off.
constexpr int MaxModuleFileName = 150;

// One known module, declared or loaded. Handle is set only once a library has loaded and its
// Initialize has returned; outside a load, a record with factories but no Handle is a module built
// into the program.
struct TQwModuleRec {
    QString FileName;
    std::unique_ptr<QLibrary> Handle;
    QUuid Guid;
    // Set when a GetInterface request caused the load; only such modules are unloaded for being
    // idle.
    bool AutoLoaded = false;
    // Sum of the current uses of the module's services. UnloadModule refuses while it is not 0.
    qint32 LockCount = 0;
    qint32 LoadTime = 0;
    qint32 LoadCount = 0;
    qint32 FactoryCount = 0;
    qint32 TotalLoadTime = 0;
    quint32 FailCount = 0;
};

// One service entry. It lives in its own heap block owned by the Entries tree, so a pointer to it
// survives the adding of other entries, unlike a pointer into Modules.
struct TQwInterfaceRec {
    QString Name;
    // Filled by the factory; it outlasts the GetInterface call only when KeepInstance is set.
    QwPtr<IQwUnknown> Instance;
    QUuid ModuleGuid = QwNoGuid;
    bool KeepInstance = false;
    bool ReleaseWhenUnused = false;
    TQwFactory Factory;
    QUuid IID;
    bool Registered = false;
    // Goes up and down with the references, while TotalUses only grows.
    qint32 UseCount = 0;
    qint32 TotalUses = 0;
    qint32 FailCount = 0;
    quint8 Category = 0;
};

QString guidText(const QUuid& guid)
{
    return guid.toString(QUuid::WithBraces).toUpper();
}

// The entry key: D3, D2, the high and the low half of D1, then D4's bytes.
QVariantList entryKey(const QUuid& guid)
{
    // For {11112222-3333-4444-...} the key starts 0x4444, 0x3333, 0x1111, 0x2222, and eight byte
    // values follow, twelve parts in all. Data1 is split because its 32 unsigned bits may not fit
    // a signed int.
    QVariantList key{
        int(guid.data3), int(guid.data2), int(guid.data1 >> 16), int(guid.data1 & 0xFFFF)};
    for (const uchar byte : guid.data4)
        key.append(int(byte));
    return key;
}

} // namespace

class TQwAPI final : public IQwAPI {
public:
    explicit TQwAPI(bool showFailures);
    ~TQwAPI();

    void* queryInterface(const QUuid& iid) override
    {
        if (iid != IQwUnknown::IID && iid != IQwAPI::IID)
            return nullptr;
        addRef();
        return static_cast<IQwAPI*>(this);
    }
    void addRef() override { ++refCount_; }
    void release() override
    {
        if (--refCount_ == 0)
            delete this;
    }

    quint16 Version() override { return 2; }
    bool GetAutoLoad() override { return AutoLoad; }
    void SetAutoLoad(bool Value) override { AutoLoad = Value; }
    bool SameGuid(const QUuid& A, const QUuid& B) override { return A == B; }
    void LoadModule(const QUuid& ModuleGuid, const QString& FileName, QUuid& AssignedGuid) override;
    bool IsModuleLoaded(const QUuid& ModuleGuid) override;
    void DeclareModule(const QUuid& ModuleGuid, const QString& FileName) override;
    bool UnloadModule(const QUuid& ModuleGuid) override;
    TQwAPI* Self() override { return this; }
    void GetInterface(const QUuid& IID, QwPtr<IQwUnknown>& Intf) override;
    void GetInterfaceByCategory(quint8 Category, int Index, QwPtr<IQwUnknown>& Intf) override;
    int GetInterfaceCount(quint8 Category) override;
    void DeclareInterface(
        const QUuid& IID, const QUuid& ModuleGuid, const QString& Name, quint8 Category) override;
    bool ReleaseInstance(const QUuid& IID) override;
    bool RegisterFactory(
        TQwFactory Factory, const QUuid& IID, bool KeepInstance, bool ReleaseWhenUnused) override;
    bool UnregisterFactory(const QUuid& IID) override;
    void LockModule(const QUuid& IID) override;
    void UnlockModule(const QUuid& IID) override;
    void CurrentInterface(QUuid& IID) override;
    void EnumModules(const TQwEnumModulesCallback& Callback) override;
    void EnumInterfaces(const TQwEnumInterfacesCallback& Callback) override;

private:
    TQwInterfaceRec* entry(const QUuid& iid) const
    {
        return static_cast<TQwInterfaceRec*>(Entries->GetData(entryKey(iid)));
    }
    TQwInterfaceRec* createEntry(const QUuid& iid, const QUuid& moduleGuid, const QString& name);
    int moduleIndex(const QUuid& guid) const;
    // The pointer leads into the Modules vector: it is good only until a module is declared or
    // erased, so look the record up again after running module code.
    TQwModuleRec* module(const QUuid& guid)
    {
        const int index = moduleIndex(guid);
        return index < 0 ? nullptr : &Modules[index];
    }
    void loadLibrary(int index, const QString& fileName);
    void unloadIdleModules();
    void moduleUnlocked(TQwModuleRec& record);

    bool ShowFailures;
    bool AutoLoad = false;
    bool AutoLoading = false;
    // The service whose factory runs now, or QwNoGuid. CurrentInterface reads it to tell a new
    // object what it belongs to.
    QUuid CreatingIID = QwNoGuid;
    QUuid LoadingModule = QwNoGuid;
    QList<QUuid> LoadingStack;
    QList<QUuid> CreatingStack;
    std::array<bool, 30> SpareGuidInUse{};
    std::vector<TQwModuleRec> Modules;
    QwPtr<IQwSortedTree> Entries;
    // Service GUIDs by category, in order of declaration. List 0 stays empty because category 0
    // means none, which leaves 1 to 3 in use.
    std::array<QList<QUuid>, 4> Categories;
    bool UnloadPending = false;
    std::atomic<int> refCount_{0};
};

namespace {

void sortedTreeFactory(QwPtr<IQwUnknown>& Intf, int blockSize)
{
    auto* tree = new TQwSortedTree(blockSize);
    Intf = QwPtr<IQwUnknown>(static_cast<IQwSortedTree*>(tree));
}

} // namespace

TQwAPI::TQwAPI(bool showFailures)
    : ShowFailures(showFailures)
    , Entries(static_cast<IQwSortedTree*>(new TQwSortedTree(500)))
{
    // No module is loading yet, so both entries get QwNoGuid as their owner. With KeepInstance
    // false, each request makes a new tree.
    RegisterFactory([](QwPtr<IQwUnknown>& Intf) { sortedTreeFactory(Intf, 500); },
        SortedTreeServiceGuid, false, false);
    RegisterFactory([](QwPtr<IQwUnknown>& Intf) { sortedTreeFactory(Intf, 1); },
        SortedTreeSmallServiceGuid, false, false);
}

TQwAPI::~TQwAPI()
{
    UnregisterFactory(SortedTreeServiceGuid);
    UnregisterFactory(SortedTreeSmallServiceGuid);
    // Unloading can erase records, so the index is checked against the current size on each turn.
    // A module still locked is refused by UnloadModule and stays in memory.
    for (int i = static_cast<int>(Modules.size()) - 1; i >= 0; --i) {
        if (i < static_cast<int>(Modules.size()) && Modules[i].Handle)
            UnloadModule(Modules[i].Guid);
    }
    Entries->Clear();
    Entries.reset();
    for (QList<QUuid>& list : Categories)
        list.clear();
}

// The IID must not have an entry yet, which the callers check first. For a live key Add would
// leave the block here, and it would be freed on return with the returned pointer still aimed at
// it. The pointer is taken before Add because a successful Add empties block.
TQwInterfaceRec* TQwAPI::createEntry(const QUuid& iid, const QUuid& moduleGuid, const QString& name)
{
    QwTreeBlock block = qwTreeBlock<TQwInterfaceRec>();
    auto* record = static_cast<TQwInterfaceRec*>(block.get());
    record->Name = name;
    record->ModuleGuid = moduleGuid;
    record->IID = iid;
    Entries->Add(entryKey(iid), block);
    return record;
}

int TQwAPI::moduleIndex(const QUuid& guid) const
{
    for (size_t i = 0; i < Modules.size(); ++i)
        if (Modules[i].Guid == guid)
            return static_cast<int>(i);
    return -1;
}

void TQwAPI::GetInterface(const QUuid& IID, QwPtr<IQwUnknown>& Intf)
{
    // Idle modules are unloaded here and not at the last release, since that release may still be
    // running code of the very module.
    if (UnloadPending)
        unloadIdleModules();
    Intf.reset();
    TQwInterfaceRec* record = entry(IID);
    // Step 7 of every path: a missing service is counted and, in the
    // diagnostic mode, shown; the caller tests Intf.
    struct Failure {
        TQwAPI& api;
        const QUuid& iid;
        QwPtr<IQwUnknown>& intf;
        ~Failure()
        {
            if (intf)
                return;
            TQwInterfaceRec* known = api.entry(iid);
            if (known)
                ++known->FailCount;
            if (!api.ShowFailures)
                return;
            QString text = QStringLiteral("Nie udało się pobrać interfejsu o ID: ") + guidText(iid);
            if (known)
                text += QStringLiteral("\r\n(") + known->Name + QLatin1Char(')');
            ShowMessageBox(
                text, QStringLiteral("Ostrzeżenie w QwAPI"), MsgFlags::OK | MsgFlags::IconWarning);
        }
    } failure{*this, IID, Intf};
    if (!record)
        return;
    // Only entries without a registered factory reach for their module. AutoLoading makes
    // LoadModule mark the module as auto-loaded, and so open to idle unloading; it is cleared on
    // exceptions too, or later loads by hand would be marked as well.
    if (AutoLoad && !record->Registered) {
        AutoLoading = true;
        const TQwModuleRec* owner = module(record->ModuleGuid);
        // A copy, because LoadModule may grow Modules and move the record that owner points to.
        const QString fileName = owner ? owner->FileName : QString();
        try {
            if (!fileName.isEmpty()) {
                QUuid assigned;
                LoadModule(record->ModuleGuid, fileName, assigned);
            }
        } catch (...) {
            AutoLoading = false;
            throw;
        }
        AutoLoading = false;
        // A load that succeeded is not enough: the module's Initialize must have registered this
        // very service.
        if (!record->Registered)
            return;
    }
    // Factories may ask for other services. If the factory of A requests B, CreatingIID goes from
    // none to A, B, back to A and back to none; the guard restores it even when a factory throws.
    CreatingStack.append(CreatingIID);
    CreatingIID = record->IID;
    struct PopCreating {
        TQwAPI& api;
        ~PopCreating() { api.CreatingIID = api.CreatingStack.takeLast(); }
    } pop{*this};
    // A kept instance is handed out again without running the factory or AfterCreate a second
    // time.
    if (!record->Instance && record->Factory) {
        record->Factory(record->Instance);
        // This happens while CreatingIID is still set. The temporary reference going away can
        // bring UseCount from 2 to 1, and UnlockModule would then drop the new instance if it were
        // not the one being created.
        if (const QwPtr<IQwRegistryObject> object = qwCast<IQwRegistryObject>(record->Instance))
            object->AfterCreate();
    }
    Intf = record->Instance;
    // Intf already holds its reference, so the object lives on with the caller alone, and the next
    // request makes another.
    if (!record->KeepInstance)
        record->Instance.reset();
}

// A category or index out of range leaves Intf null without counting a failure or showing a
// message.
void TQwAPI::GetInterfaceByCategory(quint8 Category, int Index, QwPtr<IQwUnknown>& Intf)
{
    Intf.reset();
    if (Category == 0 || Category >= Categories.size() || Index < 0
        || Index >= Categories[Category].size())
        return;
    GetInterface(Categories[Category][Index], Intf);
}

int TQwAPI::GetInterfaceCount(quint8 Category)
{
    return Category == 0 || Category >= Categories.size()
        ? 0
        : static_cast<int>(Categories[Category].size());
}

void TQwAPI::DeclareInterface(
    const QUuid& IID, const QUuid& ModuleGuid, const QString& Name, quint8 Category)
{
    TQwInterfaceRec* record = entry(IID);
    if (!record)
        record = createEntry(IID, ModuleGuid, Name);
    record->Category = Category;
    // A category above 3 is stored in the entry but appears in no list, so GetInterfaceByCategory
    // cannot find the service.
    if (Category != 0 && Category < Categories.size())
        Categories[Category].append(IID);
    if (!Name.isEmpty())
        record->Name = Name;
    record->ModuleGuid = ModuleGuid;
}

bool TQwAPI::ReleaseInstance(const QUuid& IID)
{
    if (TQwInterfaceRec* record = entry(IID)) {
        // The factory stays registered, so the next GetInterface makes a fresh instance. Clients
        // holding the old one keep it.
        record->Instance.reset();
        if (!record->Factory)
            record->Registered = false;
    }
    return false;
}

bool TQwAPI::RegisterFactory(
    TQwFactory Factory, const QUuid& IID, bool KeepInstance, bool ReleaseWhenUnused)
{
    if (!Factory)
        return false;
    TQwInterfaceRec* record = entry(IID);
    // The first factory wins; a service must be unregistered before another factory can take its
    // GUID.
    if (record && record->Registered) {
        ShowMessageBox(QStringLiteral("Interfejs o ID ") + guidText(IID)
                + QStringLiteral(" jest już zarejestrowany.\r\n(") + record->Name
                + QLatin1Char(')'),
            QStringLiteral("Wystąpił błąd w QwAPI"), MsgFlags::OK | MsgFlags::IconError);
        return false;
    }
    // A service never declared before belongs to the module whose Initialize is running, or to
    // none outside a load. An entry that was declared keeps its declared module.
    if (!record)
        record = createEntry(IID, LoadingModule, QStringLiteral("[nieznany]"));
    record->KeepInstance = KeepInstance;
    record->ReleaseWhenUnused = ReleaseWhenUnused;
    record->Factory = std::move(Factory);
    record->Registered = true;
    if (TQwModuleRec* owner = module(record->ModuleGuid))
        ++owner->FactoryCount;
    return true;
}

bool TQwAPI::UnregisterFactory(const QUuid& IID)
{
    TQwInterfaceRec* record = entry(IID);
    if (!record)
        return false;
    // The instance may be the last user of the factory's code: it goes first.
    record->Instance.reset();
    // The function object may hold code from the module library, so it has to be destroyed before
    // that library is unloaded.
    record->Factory = nullptr;
    record->Registered = false;
    if (TQwModuleRec* owner = module(record->ModuleGuid))
        --owner->FactoryCount;
    return true;
}

// Counts one reference twice: on the service and on its module. An unknown IID is ignored, as it
// is in UnlockModule, so objects made outside a factory upset no count.
void TQwAPI::LockModule(const QUuid& IID)
{
    TQwInterfaceRec* record = entry(IID);
    if (!record)
        return;
    ++record->UseCount;
    ++record->TotalUses;
    if (TQwModuleRec* owner = module(record->ModuleGuid))
        ++owner->LockCount;
}

void TQwAPI::UnlockModule(const QUuid& IID)
{
    TQwInterfaceRec* record = entry(IID);
    if (!record)
        return;
    --record->UseCount;
    const QUuid moduleGuid = record->ModuleGuid;
    // A UseCount of 1 is taken to be the registry's own kept reference, so no client is left. The
    // drop waits while this service is being created or a module is loading.
    if (AutoLoad && record->UseCount == 1 && record->KeepInstance && record->ReleaseWhenUnused
        && IID != CreatingIID && LoadingModule == QwNoGuid)
        record->Instance.reset();
    // The reset above can re-enter this method through the instance's own release. With UseCount
    // and LockCount both 2, this call lowers UseCount to 1, the inner one makes it 0 and LockCount
    // 1, and only here does LockCount reach 0 and the module get marked.
    if (TQwModuleRec* owner = module(moduleGuid)) {
        --owner->LockCount;
        moduleUnlocked(*owner);
    }
}

void TQwAPI::moduleUnlocked(TQwModuleRec& record)
{
    if (record.LockCount == 0 && record.AutoLoaded)
        UnloadPending = true;
}

void TQwAPI::CurrentInterface(QUuid& IID)
{
    IID = QwNoGuid;
    // Naming and locking go together: the caller receives its GUID with one use already counted
    // and must give it back through UnlockModule. Outside a creation the answer is QwNoGuid and
    // nothing is locked.
    if (CreatingIID != QwNoGuid && entry(CreatingIID)) {
        IID = CreatingIID;
        LockModule(IID);
    }
}

void TQwAPI::EnumModules(const TQwEnumModulesCallback& Callback)
{
    if (!Callback)
        return;
    // The callback must not declare, load or unload modules, since that would change the vector
    // under this loop.
    for (const TQwModuleRec& record : Modules) {
        const bool loaded = record.Handle != nullptr;
        Callback(record.Guid, record.FileName, !loaded && record.FactoryCount > 0,
            loaded || record.FactoryCount > 0, record.AutoLoaded, record.LoadTime, record.LoadCount,
            record.TotalLoadTime, record.FailCount);
    }
}

void TQwAPI::EnumInterfaces(const TQwEnumInterfacesCallback& Callback)
{
    if (!Callback)
        return;
    for (int i = 0; i < Entries->Count(); ++i) {
        const auto* record = static_cast<const TQwInterfaceRec*>(Entries->ElementData(i));
        Callback(record->ModuleGuid, record->ModuleGuid, record->IID, record->Name,
            record->KeepInstance, record->Registered, record->UseCount, record->TotalUses,
            record->FailCount);
    }
}

// ---- modules ----

bool TQwAPI::IsModuleLoaded(const QUuid& ModuleGuid)
{
    const TQwModuleRec* record = module(ModuleGuid);
    // Factories without a library count too, so modules built into the program are reported as
    // loaded.
    return record && (record->Handle || record->FactoryCount > 0);
}

void TQwAPI::DeclareModule(const QUuid& ModuleGuid, const QString& FileName)
{
    TQwModuleRec* record = module(ModuleGuid);
    if (!record) {
        Modules.push_back({});
        record = &Modules.back();
        record->Guid = ModuleGuid;
    }
    // The first name given stays: declaring again fills in only an empty one. A successful
    // LoadModule does replace it.
    if (record->FileName.isEmpty())
        record->FileName = FileName.left(MaxModuleFileName);
}

void TQwAPI::LoadModule(const QUuid& ModuleGuid, const QString& FileName, QUuid& AssignedGuid)
{
    AssignedGuid = QwNoGuid;
    const QString name = QFileInfo(FileName).fileName();
    // Modules are matched by bare file name, ignoring directory and case: with /a/Foo.so loaded,
    // /b/foo.so is not loaded again. The caller then gets QwNoGuid, the same answer as after a
    // failure.
    for (const TQwModuleRec& record : Modules) {
        if (QFileInfo(record.FileName).fileName().compare(name, Qt::CaseInsensitive) == 0
            && (record.Handle || record.FactoryCount > 0))
            return;
    }
    if (const TQwModuleRec* known = module(ModuleGuid); known && known->FactoryCount > 0)
        return;
    if (!module(ModuleGuid))
        DeclareModule(ModuleGuid, FileName);
    // From here the module is held by index, because Initialize may declare modules and move the
    // records. The index is found before the GUID changes below, while the record still answers to
    // ModuleGuid.
    const int index = moduleIndex(ModuleGuid);
    if (ModuleGuid == QwNoGuid) {
        for (size_t i = 0; i < SpareGuidInUse.size(); ++i) {
            if (!SpareGuidInUse[i]) {
                SpareGuidInUse[i] = true;
                AssignedGuid = QwSpareModuleGuids[i];
                break;
            }
        }
    } else {
        AssignedGuid = ModuleGuid;
    }
    // Set before the library runs: RegisterFactory finds the owner by this GUID and counts the
    // factory there.
    Modules[index].Guid = AssignedGuid;

    // Initialize may load further modules, so the outer one is put aside and restored at the end.
    LoadingStack.append(LoadingModule);
    LoadingModule = AssignedGuid;
    QElapsedTimer timer;
    timer.start();
    try {
        loadLibrary(index, FileName);
    } catch (const std::exception&) {
        // A module that cannot be loaded only counts a failure; the caller
        // sees no GUID assigned.
        TQwModuleRec& record = Modules[index];
        record.Handle.reset();
        record.FactoryCount = 0;
        ++record.FailCount;
        AssignedGuid = QwNoGuid;
    }
    TQwModuleRec& record = Modules[index];
    // Milliseconds, recorded for failed attempts as well; TotalLoadTime and LoadCount take in
    // successful loads only.
    record.LoadTime = static_cast<qint32>(timer.elapsed());
    if (record.Handle) {
        record.AutoLoaded = AutoLoading;
        record.FileName = FileName.left(MaxModuleFileName);
        ++record.LoadCount;
        record.TotalLoadTime += record.LoadTime;
    }
    LoadingModule = LoadingStack.takeLast();
}

void TQwAPI::loadLibrary(int index, const QString& fileName)
{
    auto library = std::make_unique<QLibrary>(fileName);
    if (!library->load())
        throw EQwError(QStringLiteral("Błąd ładowania biblioteki: ") + fileName
            + QStringLiteral(" Komunikat: ") + library->errorString());
    const auto initialize = reinterpret_cast<TQwModuleEntry>(library->resolve("Initialize"));
    // Initialize is required, while a missing Finalize is tolerated at unloading. The library goes
    // out again at once, and LoadModule turns the exception into a counted failure.
    if (!initialize) {
        library->unload();
        throw EQwError(QStringLiteral("Niewłaściwy format pliku BPL: ") + fileName);
    }
    try {
        initialize(this);
    } catch (...) {
        library->unload();
        throw;
    }
    // Initialize may have declared further modules: the record is found again.
    Modules[index].Handle = std::move(library);
}

bool TQwAPI::UnloadModule(const QUuid& ModuleGuid)
{
    const int index = moduleIndex(ModuleGuid);
    // A module must have a library of its own and no living references to its services; a built-in
    // module cannot be unloaded.
    if (index < 0 || !Modules[index].Handle || Modules[index].LockCount != 0)
        return false;
    QCoreApplication::processEvents();
    // Taking the handle out first makes a nested UnloadModule for the same GUID return false while
    // Finalize runs.
    std::unique_ptr<QLibrary> library = std::move(Modules[index].Handle);
    // Finalize has to come before unload, because the instances and factories it removes need the
    // library's code to be destroyed.
    if (const auto finalize = reinterpret_cast<TQwModuleEntry>(library->resolve("Finalize")))
        finalize(this);
    library->unload();
    // Fetched only after Finalize, which may have changed the vector.
    TQwModuleRec& record = Modules[index];
    record.AutoLoaded = false;
    record.LockCount = 0;
    record.LoadTime = 0;
    record.FactoryCount = 0;
    // A spare GUID stood for this one load, so it becomes free again and the record goes with it.
    // A module with its own GUID keeps its record and file name, and AutoLoad can load it again
    // from them.
    for (size_t i = 0; i < SpareGuidInUse.size(); ++i) {
        if (SpareGuidInUse[i] && QwSpareModuleGuids[i] == record.Guid) {
            SpareGuidInUse[i] = false;
            Modules.erase(Modules.begin() + index);
            break;
        }
    }
    return true;
}

void TQwAPI::unloadIdleModules()
{
    // The GUIDs are gathered first because UnloadModule may erase records, which would break a
    // loop running over Modules.
    QList<QUuid> idle;
    for (const TQwModuleRec& record : Modules)
        if (record.AutoLoaded && record.LockCount == 0)
            idle.append(record.Guid);
    for (const QUuid& guid : idle)
        UnloadModule(guid);
    UnloadPending = false;
}

void CreateQwApi()
{
    // ModuleBinPath must be set before this call, since the marker is looked up only once.
    const bool showFailures
        = QFileInfo::exists(ModuleBinPath + QStringLiteral("/test.interface.nil"));
    QwApi = QwPtr<IQwAPI>(new TQwAPI(showFailures));
}

void ReleaseQwApi()
{
    // The registry is destroyed here only if no one else holds a counted reference to it.
    // Afterwards QwApi is null, and objects still alive count their references without the
    // registry.
    QwApi.reset();
}
