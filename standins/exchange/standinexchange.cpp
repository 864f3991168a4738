// The stand-in module library of the engine's sibling modules. Its
// Initialize registers, with the registry it is given, the parameter object,
// the module the engine attaches (groups "STANDIN" and "FS") and the three
// options windows. It reaches the engine and its layouts only through the
// interface headers; the data layer's datasets and the system layer's ini
// files come from the program that loads it (see CMakeLists.txt).
#include "standins/exchange/standinexchange.h"

#include "framework/exchange/qwexportimportintf.h"
#include "platform/db/memorydataset.h"
#include "platform/sys/registry.h"

#include <QDir>

#include <atomic>
#include <tuple>

namespace {

IQwAPI* api = nullptr;
TStandinExchangeState state;

// A counted object of this module. Objects made by the registry's factories
// tie their references to the module, as the registry's contract asks, so
// the module is not unloaded under them; the engine's adapters are not
// made by the registry and count only themselves.
template <class... Interfaces> class StandinObject : public Interfaces... {
public:
    explicit StandinObject(bool madeByRegistry)
        : madeByRegistry_(madeByRegistry)
    {
    }
    virtual ~StandinObject() = default;

    void* queryInterface(const QUuid& iid) override
    {
        void* found = nullptr;
        ((found
             = found ? found : (iid == Interfaces::IID ? static_cast<Interfaces*>(this) : nullptr)),
            ...);
        if (!found && iid == IQwUnknown::IID)
            found = static_cast<IQwUnknown*>(static_cast<First*>(this));
        if (found)
            addRef();
        return found;
    }
    void addRef() override
    {
        if (++count_ == 1 && madeByRegistry_)
            api->CurrentInterface(guid_);
        else if (madeByRegistry_)
            api->LockModule(guid_);
    }
    void release() override
    {
        const QUuid guid = guid_;
        const bool locked = madeByRegistry_;
        if (--count_ == 0)
            delete this;
        if (locked)
            api->UnlockModule(guid);
    }

private:
    using First = std::tuple_element_t<0, std::tuple<Interfaces...>>;
    std::atomic<int> count_{0};
    QUuid guid_ = QwNoGuid;
    bool madeByRegistry_;
};

template <class T, class... Args> QwPtr<IQwUnknown> made(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    return QwPtr<IQwUnknown>::adopt(
        static_cast<IQwUnknown*>(object->queryInterface(IQwUnknown::IID)));
}

QwPtr<IQwExportImport> engine()
{
    QwPtr<IQwUnknown> found;
    api->GetInterface(ExportImportServiceGuid, found);
    return qwCast<IQwExportImport>(found);
}

// The kind's top dataset of the run, null without a run or layout.
db::Dataset* layoutDataset(IQwExportImport& Engine, quint8 Kind)
{
    QwPtr<IQwExportImportData> data;
    Engine.GetData(Kind, data);
    return data ? data->GetDataset(0) : nullptr;
}

QList<TStandinContact> readContacts(db::Dataset& rows)
{
    QList<TStandinContact> contacts;
    contacts.reserve(rows.recordCount());
    db::Field& id = rows.fieldByName(QStringLiteral("ID"));
    db::Field& shortName = rows.fieldByName(QStringLiteral("NAZWA_SKROCONA"));
    db::Field& fullName = rows.fieldByName(QStringLiteral("NAZWA_PELNA"));
    db::Field& nip = rows.fieldByName(QStringLiteral("NIP"));
    for (rows.first(); !rows.eof(); rows.next())
        contacts.append(
            {id.asInteger(), shortName.asString(), fullName.asString(), nip.asString()});
    return contacts;
}

// ---- the parameter object ----

// One row of the switches the engine and the adapters read and write,
// stored per path in an ini file of the parameters folder. The registry keeps
// the one object, so the engine and the adapters share it.
class StandinParams final : public StandinObject<IQwExportImportParams> {
public:
    StandinParams()
        : StandinObject(true)
    {
        using db::FieldType;
        const std::pair<const char*, FieldType> fields[] = {
            {"FILE_NAME", FieldType::String},
            {"EXPORT_GX_SHOW_FILE_AFTER_EXPORT", FieldType::Boolean},
            {"EXPORT_GX_SEL_MAG", FieldType::String},
            {"EXPORT_GX_SEL_MAGNAMES", FieldType::String},
            {"EXPORT_GX_SEL_CASHDESKS", FieldType::String},
            {"EXPORT_GX_SEL_CASHDESKNAMES", FieldType::String},
            {"EXPORT_GX_SEL_BANKACCOUNTS", FieldType::String},
            {"EXPORT_GX_SEL_BANKACCOUNTNAMES", FieldType::String},
            {"EXPORT_JX_KSIEG", FieldType::Boolean},
            {"EXPORT_YD_LISTY_ETAT", FieldType::Integer},
            {"EXPORT_YD_LISTY_CYWIL", FieldType::Integer},
            {"EXPORT_GX_AUTO_ACCOUNT", FieldType::Boolean},
            {"EXPORT_BANK_STATEMENTS_BANK_ACCOUNT_ID", FieldType::Integer},
            {"EXPORT_CASH_REPORTS_CASH_DESK", FieldType::Integer},
            {"EXPORT_CASH_DOCS_CASH_DESK", FieldType::Integer},
            {"EXPORT_KELVOR_MAGAZYN", FieldType::Integer},
            {"IMPORT_FS", FieldType::Integer},
            {"IMPORT_FS_ORIG_DATE", FieldType::Boolean},
            {"IMPORT_FS_DATE", FieldType::Date},
            {"IMPORT_ARTICLES", FieldType::Integer},
            {"IMPORT_ARTICLE_GROUPS", FieldType::Integer},
            {"IMPORT_CONTACTS", FieldType::Integer},
            {"IMPORT_CONTACT_GROUPS", FieldType::Integer},
            {"IMPORT_PAYMENT_METHODS", FieldType::Integer},
            {"IMPORT_FS_VAT_RATES", FieldType::Integer},
            {"IMPORT_FS_SELL_PRICES_ZD", FieldType::Integer},
            {"IMPORT_FS_DISCOUNTS_ZD", FieldType::Integer},
            {"IMPORT_FS_PAYMENT_ACTION_ZD", FieldType::Integer},
            {"IMPORT_FS_PAYMENT_METHOD_ZD", FieldType::Integer},
            {"IMPORT_FS_SELL_PRICES_ZO", FieldType::Integer},
            {"IMPORT_FS_DISCOUNTS_ZO", FieldType::Integer},
            {"IMPORT_FS_PAYMENT_ACTION_ZO", FieldType::Integer},
            {"IMPORT_FS_PAYMENT_METHOD_ZO", FieldType::Integer},
            {"IMPORT_FS_DOC_TYPE", FieldType::Integer},
        };
        for (const auto& [name, type] : fields)
            Dataset.addField(db::FieldDef::data(
                QString::fromLatin1(name), type, type == FieldType::String ? 1000 : 0));
        ensureOpen();
    }

    db::Dataset* GetDataset() override
    {
        ensureOpen();
        return &Dataset;
    }

    void LoadFrom(const QString& Path) override
    {
        ensureOpen();
        sys::Registry ini(fileOf(Path));
        const bool stored = ini.openKey(Section, false);
        Dataset.first();
        Dataset.edit();
        for (int i = 0; stored && i < Dataset.fieldCount(); ++i) {
            db::Field& field = Dataset.field(i);
            if (ini.valueExists(field.name()))
                field.setValue(ini.readString(field.name()));
        }
        Dataset.post();
    }

    void SaveTo(const QString& Path) override
    {
        ensureOpen();
        sys::Registry ini(fileOf(Path));
        ini.openKey(Section, true);
        Dataset.first();
        QList<std::pair<QString, QString>> values;
        for (int i = 0; i < Dataset.fieldCount(); ++i) {
            const db::Field& field = Dataset.field(i);
            if (field.isNull())
                ini.deleteValue(field.name());
            else
                values.append({field.name(), field.value().toString()});
        }
        ini.writeStrings(values);
    }

private:
    // The engine closes the dataset at the end of some runs; the object is
    // kept for the process, so the next run finds its one row again.
    void ensureOpen()
    {
        if (Dataset.isActive())
            return;
        Dataset.open();
        Dataset.append();
        Dataset.post();
    }

    // The switches are the file's one section, the one ini files give to
    // values outside any group.
    static inline const QString Section = QStringLiteral("General");

    // "\root\parametry\" is kept as "root_parametry.ini".
    static QString fileOf(const QString& Path)
    {
        QString name;
        for (const QChar c : Path)
            if (c.isLetterOrNumber())
                name += c;
            else if (!name.isEmpty() && !name.endsWith(u'_'))
                name += u'_';
        while (name.endsWith(u'_'))
            name.chop(1);
        QDir().mkpath(state.ParamsFolder);
        return QDir(state.ParamsFolder).filePath(name + QStringLiteral(".ini"));
    }

    db::MemoryDataset Dataset{QStringLiteral("mdParametry")};
};

// ---- the adapters ----

// Kind 85 of "STANDIN": the stand-in's contacts into the run's KONTAKTY and back.
class ContactsAdapter final : public StandinObject<IQwExportAdapter, IQwImportAdapter> {
public:
    ContactsAdapter()
        : StandinObject(false)
    {
    }

    bool Export() override
    {
        const QwPtr<IQwExportImport> run = engine();
        db::Dataset* rows = run ? layoutDataset(*run.get(), 85) : nullptr;
        if (!rows || state.RefuseContacts)
            return !state.RefuseContacts;
        for (const TStandinContact& contact : state.Contacts) {
            rows->append();
            rows->fieldByName(QStringLiteral("ID")).setValue(contact.Id);
            rows->fieldByName(QStringLiteral("NAZWA_SKROCONA")).setValue(contact.NazwaSkrocona);
            rows->fieldByName(QStringLiteral("NAZWA_PELNA")).setValue(contact.NazwaPelna);
            rows->fieldByName(QStringLiteral("NIP")).setValue(contact.Nip);
            rows->fieldByName(QStringLiteral("AKWIZYTOR")).setValue(false);
            rows->fieldByName(QStringLiteral("DOSTAWCA")).setValue(false);
            rows->fieldByName(QStringLiteral("ODBIORCA")).setValue(true);
            rows->fieldByName(QStringLiteral("TYP_KONTAKTU")).setValue(0);
            rows->post();
        }
        run->AddReportLine(QStringLiteral("Wyeksportowano kontrahentów: %1 (moduł zastępczy)")
                               .arg(state.Contacts.size()),
            0);
        return true;
    }

    void Prepare() override { }
    void InitParams() override { }
    QBitArray& Selection() override { return Selection_; }

    bool Import() override
    {
        if (state.RefuseContacts)
            return false;
        const QwPtr<IQwExportImport> run = engine();
        db::Dataset* rows = run ? layoutDataset(*run.get(), 85) : nullptr;
        if (!rows)
            return true;
        state.Contacts = readContacts(*rows);
        run->AddReportLine(QStringLiteral("Zaimportowano kontrahentów: %1 (moduł zastępczy)")
                               .arg(state.Contacts.size()),
            0);
        return true;
    }

private:
    QBitArray Selection_{1, true};
};

// Kind 37 of "FS": the sales module's orders. The stand-in takes over only
// the file's contacts, as the buyers of the orders, and only when its one
// selection bit is set.
class OrdersAdapter final : public StandinObject<IQwImportAdapter> {
public:
    OrdersAdapter()
        : StandinObject(false)
    {
    }

    void Prepare() override { }
    void InitParams() override { }
    QBitArray& Selection() override { return Selection_; }

    bool Import() override
    {
        state.LastSalesSelection = Selection_;
        const QwPtr<IQwExportImport> run = engine();
        db::Dataset* rows = run ? layoutDataset(*run.get(), 85) : nullptr;
        if (rows && Selection_.testBit(0))
            state.SalesContacts = readContacts(*rows);
        return true;
    }

private:
    QBitArray Selection_{1, false};
};

// ---- the module the engine attaches ----

class StandinModule final : public StandinObject<IQwExpImpModules> {
public:
    StandinModule()
        : StandinObject(true)
    {
    }

    void Attach(IQwUnknown* Engine) override
    {
        const QwPtr<IQwExportImport> run = qwCast<IQwExportImport>(Engine);
        if (!run)
            return;
        run->RegisterAdapterGroup(
            QStringLiteral("STANDIN"), QStringLiteral("Moduł zastępczy wymiany danych"));
        run->RegisterAdapter(QStringLiteral("STANDIN"), 85, true, true,
            [](QwPtr<IQwUnknown>& Adapter) { Adapter = made<ContactsAdapter>(); });
        run->RegisterAdapterGroup(SalesGroupName, QStringLiteral("Moduł zastępczy sprzedaży"));
        run->RegisterAdapter(SalesGroupName, 37, true, false,
            [](QwPtr<IQwUnknown>& Adapter) { Adapter = made<OrdersAdapter>(); });
    }
};

// ---- the options windows ----

class StandinOptionsView final : public StandinObject<IQwOptionsDialog, IQwView, IQwKindSelector> {
public:
    StandinOptionsView()
        : StandinObject(true)
    {
    }

    int ShowModal(IQwUnknown*) override
    {
        ++state.OptionsShown;
        return state.ConfirmOptions ? 1 : 0;
    }
    void Close() override { }
    void SetKind(quint8 Kind) override { state.OptionsKind = Kind; }
};

const QUuid* const RegisteredGuids[] = {&ExportImportParamsServiceGuid, &ExpImpModuleGuid1,
    &ExportOptionsViewGuid, &ImportOptionsViewGuid, &AccountingOptionsViewGuid};

} // namespace

extern "C" Q_DECL_EXPORT void Initialize(IQwAPI* Api)
{
    api = Api;
    if (state.ParamsFolder.isEmpty())
        state.ParamsFolder = QDir(QDir::tempPath()).filePath(QStringLiteral("zentara-standin"));
    Api->RegisterFactory([](QwPtr<IQwUnknown>& Intf) { Intf = made<StandinParams>(); },
        ExportImportParamsServiceGuid, true, true);
    Api->RegisterFactory([](QwPtr<IQwUnknown>& Intf) { Intf = made<StandinModule>(); },
        ExpImpModuleGuid1, false, false);
    for (const QUuid* view :
        {&ExportOptionsViewGuid, &ImportOptionsViewGuid, &AccountingOptionsViewGuid})
        Api->RegisterFactory([](QwPtr<IQwUnknown>& Intf) { Intf = made<StandinOptionsView>(); },
            *view, false, false);
}

extern "C" Q_DECL_EXPORT void Finalize(IQwAPI* Api)
{
    for (const QUuid* guid : RegisteredGuids)
        Api->UnregisterFactory(*guid);
}

extern "C" Q_DECL_EXPORT TStandinExchangeState* StandinExchangeState()
{
    return &state;
}
