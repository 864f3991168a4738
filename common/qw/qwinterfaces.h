#pragma once

#include "common/qwunknown.h"

#include <QString>
#include <QUuid>
#include <QVariantList>

#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

// The framework's interfaces, on the counted interfaces of common/qwunknown.h.
// The header needs Qt Core only, so a module library can implement services
// without the program's code.

class IQwEvents;

// A method of an object that handles a named event: the upper-case event
// name, Continue (true on entry; false stops the handlers after it) and the
// object that fires. Two handlers are the same when object and code are.
struct TQwEventHandler {
    using Code
        = void (*)(void* object, const QString& EventName, bool& Continue, IQwEvents* Sender);
    void* object = nullptr;
    Code code = nullptr;
    bool operator==(const TQwEventHandler&) const = default;
};

// The handler calling method M of object.
template <auto M, class C> TQwEventHandler qwEventHandler(C* object)
{
    return {object, [](void* self, const QString& name, bool& go, IQwEvents* sender) {
                (static_cast<C*>(self)->*M)(name, go, sender);
            }};
}

class IQwEvents : public IQwUnknown {
public:
    static inline const QUuid IID{"{37E829C4-BF27-11D6-A050-0003473B89E7}"};
    virtual void Dispatch(qint32 First, qint32 Second) = 0;
    virtual bool FireEvent(const QString& Name) = 0;
    virtual void RegisterHandler(const QString& Name, TQwEventHandler Handler) = 0;
    virtual void UnregisterHandler(const QString& Name, TQwEventHandler Handler) = 0;

protected:
    ~IQwEvents() = default;
};

class IQwRegistryObject : public IQwUnknown {
public:
    static inline const QUuid IID{"{85BDFE1D-5AC0-44AD-8BCB-8ACB348AA6D7}"};
    virtual void GetServiceGuid(QUuid& Guid) = 0;
    virtual int GetRefCount() = 0;
    virtual void AfterCreate() = 0;
    virtual const std::type_info& GetClassType() = 0;

protected:
    ~IQwRegistryObject() = default;
};

// A block of data a sorted tree owns from a successful Add on; its deleter
// frees it (a block with a deleter that does nothing stays the caller's).
using QwTreeBlock = std::unique_ptr<void, void (*)(void*)>;
template <class T, class... Args> QwTreeBlock qwTreeBlock(Args&&... args)
{
    return QwTreeBlock(
        new T(std::forward<Args>(args)...), [](void* p) { delete static_cast<T*>(p); });
}

class IQwSortedTree : public IQwUnknown {
public:
    static inline const QUuid IID{"{5D5F2623-F2DD-4DC0-B942-079FFFAE92C2}"};
    // True when a new element was made (Data is then the tree's and Data is
    // left empty) or a deleted one revived; false for a live key, whose data
    // stays and Data stays the caller's.
    virtual bool Add(const QVariantList& Key, QwTreeBlock& Data) = 0;
    virtual int Count() = 0;
    virtual QVariant ElementID(int Index, int Pos) = 0;
    virtual void* ElementData(int Index) = 0;
    virtual void Delete(const QVariantList& Key) = 0;
    virtual void* GetData(const QVariantList& Key) = 0;
    virtual bool Exists(const QVariantList& Key) = 0;
    virtual void Clear() = 0;
    virtual void Rebuild() = 0;
    virtual void SetCaseSensitive(bool Value) = 0;
    virtual bool GetCaseSensitive() = 0;

protected:
    ~IQwSortedTree() = default;
};

class TQwAPI;

// Makes one instance of a service into Intf (or leaves it null).
using TQwFactory = std::function<void(QwPtr<IQwUnknown>& Intf)>;
using TQwEnumModulesCallback = std::function<void(const QUuid& Guid, const QString& FileName,
    bool BuiltIn, bool Present, bool AutoLoaded, qint32 LoadTime, qint32 LoadCount,
    qint32 TotalLoadTime, quint32 FailCount)>;
using TQwEnumInterfacesCallback = std::function<void(const QUuid& ModuleGuid,
    const QUuid& ModuleGuidAgain, const QUuid& IID, const QString& Name, bool KeepInstance,
    bool Registered, qint32 UseCount, qint32 TotalUses, qint32 FailCount)>;

class IQwAPI : public IQwUnknown {
public:
    static inline const QUuid IID{"{C87B7609-1F99-11D6-8AB0-0003473B5113}"};
    virtual quint16 Version() = 0;
    virtual bool GetAutoLoad() = 0;
    virtual void SetAutoLoad(bool Value) = 0;
    virtual bool SameGuid(const QUuid& A, const QUuid& B) = 0;
    virtual void LoadModule(const QUuid& ModuleGuid, const QString& FileName, QUuid& AssignedGuid)
        = 0;
    virtual bool IsModuleLoaded(const QUuid& ModuleGuid) = 0;
    virtual void DeclareModule(const QUuid& ModuleGuid, const QString& FileName) = 0;
    virtual bool UnloadModule(const QUuid& ModuleGuid) = 0;
    virtual TQwAPI* Self() = 0;
    virtual void GetInterface(const QUuid& IID, QwPtr<IQwUnknown>& Intf) = 0;
    virtual void GetInterfaceByCategory(quint8 Category, int Index, QwPtr<IQwUnknown>& Intf) = 0;
    virtual int GetInterfaceCount(quint8 Category) = 0;
    virtual void DeclareInterface(
        const QUuid& IID, const QUuid& ModuleGuid, const QString& Name, quint8 Category)
        = 0;
    virtual bool ReleaseInstance(const QUuid& IID) = 0;
    virtual bool RegisterFactory(
        TQwFactory Factory, const QUuid& IID, bool KeepInstance, bool ReleaseWhenUnused)
        = 0;
    virtual bool UnregisterFactory(const QUuid& IID) = 0;
    virtual void LockModule(const QUuid& IID) = 0;
    virtual void UnlockModule(const QUuid& IID) = 0;
    virtual void CurrentInterface(QUuid& IID) = 0;
    virtual void EnumModules(const TQwEnumModulesCallback& Callback) = 0;
    virtual void EnumInterfaces(const TQwEnumInterfacesCallback& Callback) = 0;

protected:
    ~IQwAPI() = default;
};

// The services the registry offers itself: new sorted trees of node block 500 and 1.
inline const QUuid SortedTreeServiceGuid{"{960C7E09-B61E-42D9-AF9F-4D3216B5CD7E}"};
inline const QUuid SortedTreeSmallServiceGuid{"{C796D33C-9CD7-4B8E-A73C-F7247D65E342}"};

// A module library exports these two with C linkage: Initialize registers
// the module's factories with the registry it is given, Finalize unregisters
// them before the library is unloaded.
using TQwModuleEntry = void (*)(IQwAPI* Api);
