#pragma once

#include "common/qw/qwinterfaces.h"
#include "platform/sys/error.h"

#include <QList>
#include <QStringList>

#include <atomic>

// A misuse of a framework object that the framework refuses (bad keys,
// unsupported field types and the like).
class EQwError : public sys::Error {
public:
    using sys::Error::Error;
};

// The base of the framework's service objects: counted references tied to the
// registry (each living reference of an object made by a service's factory
// counts one use of that service and one lock of its module), aggregation into
// a controller, and named event handlers. Objects are made with new and live
// until their last QwPtr goes; the count starts at 0.
class TQwAggregObject : public IQwEvents, public IQwRegistryObject {
public:
    // Controller: the object this one is aggregated into, or null. An
    // aggregated object passes its references and interface questions to the
    // controller, and its events too when the controller has events.
    explicit TQwAggregObject(IQwUnknown* Controller = nullptr);
    virtual ~TQwAggregObject();
    TQwAggregObject(const TQwAggregObject&) = delete;
    TQwAggregObject& operator=(const TQwAggregObject&) = delete;

    void* queryInterface(const QUuid& iid) override;
    void addRef() override;
    void release() override;

    // IQwEvents
    void Dispatch(qint32 First, qint32 Second) override;
    bool FireEvent(const QString& Name) override;
    void RegisterHandler(const QString& Name, TQwEventHandler Handler) override;
    void UnregisterHandler(const QString& Name, TQwEventHandler Handler) override;

    // IQwRegistryObject
    void GetServiceGuid(QUuid& Guid) override;
    int GetRefCount() override;
    // Set-up of an object a factory has just made; empty here.
    void AfterCreate() override { }
    const std::type_info& GetClassType() override { return typeid(*this); }

protected:
    // queryInterface's answer for the interfaces of this object itself.
    template <class T> void* counted(T* self)
    {
        addRef();
        return self;
    }

private:
    struct TQwHandlerRec {
        int NameIndex = 0;
        TQwEventHandler Handler;
    };

    QUuid ServiceGuid = QwNoGuid;
    IQwUnknown* Controller = nullptr;
    bool ControllerHasEvents = false;
    QList<TQwHandlerRec> Handlers;
    QStringList EventNames;
    std::atomic<int> refCount_{0};
};
