#include "common/qw/qwinterfaces.h"

#include <atomic>

// The module's one service; the framework's tests know its GUID.
static const QUuid TestModuleServiceGuid{"{6A1F3C52-9E0B-4D27-8C41-2B7E5D90A3F6}"};

namespace {

IQwAPI* api = nullptr;
// Copies of this library loaded under other names share the GUID: only the
// first registers, and only a copy that registered unregisters.
bool registeredHere = false;

// An object whose references lock the module as the framework's own objects do.
class TestService final : public IQwUnknown {
public:
    void* queryInterface(const QUuid& iid) override
    {
        if (iid != IQwUnknown::IID)
            return nullptr;
        addRef();
        return this;
    }
    void addRef() override
    {
        if (++count_ == 1)
            api->CurrentInterface(guid_);
        else
            api->LockModule(guid_);
    }
    void release() override
    {
        const QUuid guid = guid_;
        if (--count_ == 0)
            delete this;
        api->UnlockModule(guid);
    }

private:
    std::atomic<int> count_{0};
    QUuid guid_ = QwNoGuid;
};

} // namespace

extern "C" Q_DECL_EXPORT void Initialize(IQwAPI* Api)
{
    api = Api;
    bool registered = false;
    Api->EnumInterfaces([&](const QUuid&, const QUuid&, const QUuid& IID, const QString&, bool,
                            bool Registered, qint32, qint32, qint32) {
        registered = registered || (IID == TestModuleServiceGuid && Registered);
    });
    if (!registered)
        registeredHere = Api->RegisterFactory(
            [](QwPtr<IQwUnknown>& Intf) { Intf = QwPtr<IQwUnknown>(new TestService); },
            TestModuleServiceGuid, false, false);
}

extern "C" Q_DECL_EXPORT void Finalize(IQwAPI* Api)
{
    if (registeredHere)
        Api->UnregisterFactory(TestModuleServiceGuid);
    registeredHere = false;
}
