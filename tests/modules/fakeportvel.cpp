/*
 * Stands in for the sending library: its exports hand out reference-counted objects that take
 * their answers from one shared state and write into it what they were asked. A test sets the
 * answers and reads the counts through the pointer FakePortvel returns, and every object made by
 * this copy sees the same values.
 */
#include "tests/modules/fakeportvel.h"

#include <atomic>
#include <stdexcept>

namespace {

FakePortvelState state;

class Deklaracje final : public IQwDll_Deklaracje {
public:
    void* queryInterface(const QUuid& iid) override
    {
        if (iid != IQwDll_Deklaracje::IID && iid != IQwUnknown::IID)
            return nullptr;
        addRef();
        // The reference added here belongs to the caller, who has to release it.
        return static_cast<IQwDll_Deklaracje*>(this);
    }
    void addRef() override { ++count_; }
    void release() override
    {
        // The count starts at 0, so the object lives from its first addRef until a release brings
        // the count back to 0.
        if (--count_ == 0)
            delete this;
    }

    bool PrepareDeclaration(IQvDaneEDeklaracjiOdczyt* Data) override
    {
        ++state.prepares;
        // Emptied first, so the lists hold the last preparation only, while the counter runs on.
        state.names.clear();
        state.values.clear();
        state.flags.clear();
        Data->FirstField();
        // The first field is read before NextField is asked, so the data must have at least one.
        do {
            state.names << Data->GetFieldName();
            state.values << Data->GetFieldValue();
            state.flags << Data->GetFieldFlag();
        } while (Data->NextField());
        return state.prepareResult;
    }
    TDaneWysylki SendDeclaration(bool, bool) override
    {
        // Counted before the throw, so failed sends count too.
        ++state.sends;
        if (!state.sendThrows.isEmpty())
            throw std::runtime_error(state.sendThrows.toStdString());
        return state.sendResult;
    }
    void ClearDeclaration() override { ++state.clears; }
    TDaneWysylki CheckStatus(const QString& RefId, bool) override
    {
        ++state.statusChecks;
        state.checkedRefIds << RefId;
        TDaneWysylki answer = state.statusResult;
        // The answer repeats the reference it was asked about, whatever the scripted result holds.
        answer.RefId = RefId;
        return answer;
    }
    void ShowValidationErrors() override { ++state.errorWindows; }
    QString GetValidationErrors() override { return state.validationErrors; }
    QString GetIdentityDocumentKinds() override { return state.identityKinds; }
    void ExportToXml(const QString& FileName) override
    {
        ++state.xmlExports;
        // A failing export is counted, but its file name is not recorded.
        if (state.xmlThrows)
            throw std::runtime_error("no write rights");
        state.xmlFiles << FileName;
    }

private:
    std::atomic<int> count_{0};
};

class Jpk final : public IQwDll_Jpk {
public:
    void* queryInterface(const QUuid& iid) override
    {
        if (iid != IQwDll_Jpk::IID && iid != IQwUnknown::IID)
            return nullptr;
        addRef();
        return static_cast<IQwDll_Jpk*>(this);
    }
    void addRef() override { ++count_; }
    void release() override
    {
        if (--count_ == 0)
            delete this;
    }
    QString GetTaxOfficeCode(const QString& PostalCode) override
    {
        state.postalCodes << PostalCode;
        return state.taxOfficeCode;
    }

private:
    std::atomic<int> count_{0};
};

} // namespace

extern "C" Q_DECL_EXPORT void DllEksportDeklaracji(QwPtr<IQwDll_Deklaracje>& Intf)
{
    ++state.deklaracjeExports;
    Intf = QwPtr<IQwDll_Deklaracje>(new Deklaracje);
}

extern "C" Q_DECL_EXPORT void DllEksportJpk(QwPtr<IQwDll_Jpk>& Intf)
{
    ++state.jpkExports;
    Intf = QwPtr<IQwDll_Jpk>(new Jpk);
}

extern "C" Q_DECL_EXPORT FakePortvelState* FakePortvel()
{
    return &state;
}
