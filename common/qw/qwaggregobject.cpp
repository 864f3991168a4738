/*
 * Implements the counted base object: references, interface questions and named events, each
 * handled here or passed to a controller. With a controller, counting and interface questions go
 * to it; events follow only if it answered for IQwEvents at construction. Without one, the first
 * addRef learns the service GUID from the registry, and later references and releases are booked
 * under that GUID while the registry exists. Handlers are stored as an index into a list of
 * upper-case names plus the callback, and an event runs the matching ones in registration order
 * until one stops it.
 */
#include "common/qw/qwaggregobject.h"

#include "common/msgbox.h"
#include "common/qw/qwapi.h"

#include <QCoreApplication>

TQwAggregObject::TQwAggregObject(IQwUnknown* Controller)
    : Controller(Controller)
{
    if (Controller) {
        // Asked once and let go at once: the controller is never counted.
        if (void* events = Controller->queryInterface(IQwEvents::IID)) {
            ControllerHasEvents = true;
            static_cast<IQwEvents*>(events)->release();
        }
    }
}

TQwAggregObject::~TQwAggregObject() = default;

void* TQwAggregObject::queryInterface(const QUuid& iid)
{
    if (Controller)
        return Controller->queryInterface(iid);
    // The class inherits IQwUnknown twice, through IQwEvents and IQwRegistryObject. The answer is
    // a void pointer, so it must already point to the asked type; going through IQwEvents gives
    // IQwUnknown one fixed address.
    if (iid == IQwUnknown::IID || iid == IQwEvents::IID)
        return counted<IQwEvents>(this);
    if (iid == IQwRegistryObject::IID)
        return counted<IQwRegistryObject>(this);
    return nullptr;
}

void TQwAggregObject::addRef()
{
    if (Controller) {
        Controller->addRef();
        return;
    }
    const int count = ++refCount_;
    if (!QwApi)
        return;
    // A first reference taken while a factory runs lets CurrentInterface name the service being
    // created and lock it. Later references lock that GUID themselves, so three living references
    // make a UseCount of 3.
    if (count == 1)
        QwApi->CurrentInterface(ServiceGuid);
    else
        QwApi->LockModule(ServiceGuid);
}

void TQwAggregObject::release()
{
    if (Controller) {
        Controller->release();
        return;
    }
    // Copied because delete takes ServiceGuid along. The lock is given back only after the
    // destructor has run, so it covers that code too.
    const QUuid guid = ServiceGuid;
    if (--refCount_ == 0)
        delete this;
    if (QwApi)
        QwApi->UnlockModule(guid);
}

void TQwAggregObject::Dispatch(qint32 First, qint32 Second)
{
    if (ControllerHasEvents)
        qwCast<IQwEvents>(Controller)->Dispatch(First, Second);
}

bool TQwAggregObject::FireEvent(const QString& Name)
{
    if (ControllerHasEvents)
        return qwCast<IQwEvents>(Controller)->FireEvent(Name);
    const QString name = Name.toUpper();
    const int index = static_cast<int>(EventNames.indexOf(name));
    // An event without listeners counts as allowed.
    if (Handlers.isEmpty() || index < 0)
        return true;
    // A handler may register or unregister others; the run covers the ones
    // registered when the event fired.
    const QList<TQwHandlerRec> handlers = Handlers;
    for (const TQwHandlerRec& record : handlers) {
        if (record.NameIndex != index)
            continue;
        bool go = true;
        record.Handler.code(record.Handler.object, name, go, this);
        if (!go)
            return false;
    }
    return true;
}

void TQwAggregObject::RegisterHandler(const QString& Name, TQwEventHandler Handler)
{
    if (ControllerHasEvents) {
        qwCast<IQwEvents>(Controller)->RegisterHandler(Name, Handler);
        return;
    }
    if (Name.isEmpty() || !Handler.code) {
        ShowMessageBox(QStringLiteral("Niepoprawne parametry procedury \"RegisterHandler\""),
            QCoreApplication::applicationName(), MsgFlags::OK);
        return;
    }
    const QString name = Name.toUpper();
    int index = static_cast<int>(EventNames.indexOf(name));
    for (const TQwHandlerRec& record : std::as_const(Handlers))
        if (record.NameIndex == index && record.Handler == Handler)
            return;
    if (index < 0) {
        // Names are never removed, so the indexes kept in Handlers stay valid.
        EventNames.append(name);
        index = static_cast<int>(EventNames.size()) - 1;
    }
    Handlers.append({index, Handler});
}

void TQwAggregObject::UnregisterHandler(const QString& Name, TQwEventHandler Handler)
{
    if (ControllerHasEvents) {
        qwCast<IQwEvents>(Controller)->UnregisterHandler(Name, Handler);
        return;
    }
    // An unknown name gives -1, which matches no record because stored indexes start at 0.
    const int index = static_cast<int>(EventNames.indexOf(Name.toUpper()));
    for (qsizetype i = 0; i < Handlers.size(); ++i) {
        if (Handlers[i].NameIndex == index && Handlers[i].Handler == Handler) {
            Handlers.removeAt(i);
            return;
        }
    }
}

void TQwAggregObject::GetServiceGuid(QUuid& Guid)
{
    Guid = ServiceGuid;
    if (Guid == QwNoGuid && Controller) {
        if (const QwPtr<IQwRegistryObject> controller = qwCast<IQwRegistryObject>(Controller))
            controller->GetServiceGuid(Guid);
    }
}

int TQwAggregObject::GetRefCount()
{
    if (Controller) {
        const QwPtr<IQwRegistryObject> controller = qwCast<IQwRegistryObject>(Controller);
        // Less the reference held for asking.
        return controller ? controller->GetRefCount() - 1 : 0;
    }
    return refCount_;
}
