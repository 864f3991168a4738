#include "framework/exchange/qwexportimport.h"

#include "common/msgbox.h"
#include "common/qw/qwapi.h"
#include "framework/exchange/qweivirtualaccountsdm.h"
#include "framework/exchange/qweivirtualbankaccountsdm.h"
#include "framework/exchange/qweivirtualbankstatementsdm.h"
#include "framework/exchange/qweivirtualcashreportsdm.h"
#include "framework/exchange/qweivirtualcontactgroupsdm.h"
#include "framework/exchange/qweivirtualcontactsdm.h"
#include "framework/exchange/qweivirtualkodydokumentowdm.h"
#include "framework/exchange/qweivirtuallistaplacdm.h"
#include "framework/exchange/qweivirtualmetodyplatdm.h"
#include "framework/exchange/qweivirtualpaymentmethodsdm.h"
#include "framework/exchange/qweivirtualrachunkiumowzlecendm.h"
#include "framework/exchange/qweivirtualvatratesdm.h"
#include "framework/exchange/qweivirtualyddefkwoteksportudm.h"
#include "framework/exchange/qweivirtualydlistyplatniczedm.h"
#include "platform/db/error.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"

#include <QHash>

namespace {

template <class T> TQwKindLayout layout(quint8 kind)
{
    return {kind, [] { return std::unique_ptr<TQwEIVirtualDM>(std::make_unique<T>()); }};
}

const QHash<int, QString>& kindNames()
{
    static const QHash<int, QString> names{
        {0, QStringLiteral("Nieznany")},
        {1, QStringLiteral("Aktualny stan magazynu")},
        {2, QStringLiteral("Aktualne ceny sprzedaży")},
        {3, QStringLiteral("Zamówienia do dostawców")},
        {4, QStringLiteral("Korekty sprzedaży")},
        {8, QStringLiteral("Faktury zaliczkowe")},
        {9, QStringLiteral("Korekty faktur zaliczkowych")},
        {10, QStringLiteral("Dokumenty przesunięć międzymagazynowych rozchodowych")},
        {11, QStringLiteral("Dokumenty przychodów wewnętrznych")},
        {12, QStringLiteral("Dokumenty rozchodów wewnętrznych")},
        {13, QStringLiteral("Szybka produkcja")},
        {14, QStringLiteral("Faktura wewnetrzna VAT WNT")},
        {15, QStringLiteral("Korekta faktury wewnetrznej VAT WNT")},
        {17, QStringLiteral("Zwrot VAT dla podróżnych")},
        {18, QStringLiteral("Raport dobowy sprzedaży")},
        {19, QStringLiteral("Raporty kasowe")},
        {21, QStringLiteral("Wyciągi bankowe")},
        {22, QStringLiteral("Dokumenty wydarzeń dla środków trwałych")},
        {23, QStringLiteral("Wydarzenia dla środków trwałych")},
        {24, QStringLiteral("Środki trwałe")},
        {25, QStringLiteral("Kody dokumentów")},
        {26, QStringLiteral("Grupy ewidencyjne")},
        {27, QStringLiteral("Miejsca użytkowania")},
        {28, QStringLiteral("Rodzaje księgowe")},
        {29, QStringLiteral("Typy środków trwałych")},
        {30, QStringLiteral("Konta księgowe")},
        {31, QStringLiteral("Miejsca powstawania kosztów")},
        {32, QStringLiteral("Spis z natury")},
        {34, QStringLiteral("Paragony, faktury i faktury eksportowe")},
        {36, QStringLiteral("Wydania zewnętrzne")},
        {37, QStringLiteral("Zamówienia od odbiorców")},
        {38, QStringLiteral("Korekty zakupu")},
        {40, QStringLiteral("Faktury zakupu")},
        {41, QStringLiteral("Przyjęcia zewnętrzne")},
        {42, QStringLiteral("Przesunięcia międzymagazynowe przychodowe importowane z MMR")},
        {43, QStringLiteral("Remanent importowany ze stanu magazynu (bilans otwarcia)")},
        {44, QStringLiteral("Dokumenty zmian cen sprzedaży")},
        {45, QStringLiteral("Receptury produkcyjne")},
        {46, QStringLiteral("Towary, rozmiary i jednostki miar")},
        {47, QStringLiteral("Grupy towarów")},
        {48, QStringLiteral("Opakowania zbiorcze")},
        {49, QStringLiteral("Schematy wynagrodzenia")},
        {50, QStringLiteral("Grupy schematów wynagrodzenia")},
        {51, QStringLiteral("Grupy składników")},
        {52, QStringLiteral("Znaczniki")},
        {53, QStringLiteral("Grupy znaczników")},
        {61, QStringLiteral("Rozrachunki z rozliczeniami")},
        {74, QStringLiteral("Zdarzenia")},
        {76, QStringLiteral("Lista płac")},
        {84, QStringLiteral("Lista rachunków do umów zleceń")},
        {85, QStringLiteral("Kontrahenci")},
        {86, QStringLiteral("Grupy kontrahentów")},
        {87, QStringLiteral("Rodzaje cen sprzedaży")},
        {88, QStringLiteral("Rodzaje rabatów")},
        {89, QStringLiteral("Stawki VAT")},
        {90, QStringLiteral("Sposoby zapłaty")},
        {91, QStringLiteral("Metody płatności")},
        {92, QStringLiteral("Rachunki bankowe i banki")},
        {93, QStringLiteral("Tabele kursowe")},
        {94, QStringLiteral("Notatki użytkownika")},
        {95, QStringLiteral("Znaczniki")},
        {96, QStringLiteral("Grupy operacji")},
        {97, QStringLiteral("Tabele odsetek")},
        {98, QStringLiteral("Dni świąteczne")},
        {99, QStringLiteral("Słownik zdarzeń")},
        {100, QStringLiteral("Słownik zdarzeń-grupy")},
        {101, QStringLiteral("Definicje komunikatów")},
        {102, QStringLiteral("Słownik danych stałych")},
        {109, QStringLiteral("Schematy wynagrodzenia-wersja")},
        {110, QStringLiteral("Schematy księgowania")},
        {112, QStringLiteral("Kartoteki dodatkowe")},
    };
    return names;
}

} // namespace

const QList<TQwKindLayout>& QwKindLayouts()
{
    static const QList<TQwKindLayout> layouts{
        layout<TQwEIVirtualVatRatesDM>(89),
        layout<TQwEIVirtualPaymentMethodsDM>(90),
        layout<TQwEIVirtualMetodyPlat>(91),
        layout<TQwEIVirtualBankAccountsDM>(92),
        layout<TQwEIVirtualCashReportsDM>(19),
        layout<TQwEIVirtualBankStatementsDM>(21),
        layout<TQwEIVirtualKodyDokumentowDM>(25),
        layout<TQwEIVirtualContactsDM>(85),
        layout<TQwEIVirtualContactGroupsDM>(86),
        layout<TQwEIVirtualListaPlacDM>(76),
        layout<TQwEIVirtualRachunkiUmowZlecenDM>(84),
        layout<TQwEIVirtualAccountsDM>(30),
        layout<TQwEIVirtualYDDefKwotEksportuDM>(75),
        layout<TQwEIVirtualYDListyPlatniczeDM>(77),
    };
    return layouts;
}

// ---- the run module ----

TQwImportExportDM::TQwImportExportDM()
{
    vdstHeader.RootElementName = QStringLiteral("QUVO_QW");
    vdstHeader.ElementName = QStringLiteral("EXPORT");
    vdstHeader.addField(db::FieldDef::data(QStringLiteral("ID"), db::FieldType::Integer));
    vdstHeader.addField(db::FieldDef::data(QStringLiteral("DATA_EKSPORTU"), db::FieldType::Date));
    vdstHeader.addField(
        db::FieldDef::data(QStringLiteral("EKSPORTUJACY"), db::FieldType::String, 25));
    vdstHeader.addField(db::FieldDef::data(QStringLiteral("WERSJA"), db::FieldType::Integer));
    qwProgressBar.SetMoznaPrzerwac(false);
    qwProgressBar.SetKiedyPokazacRaport(TQwProgressPokazanieRaportu::pprPokazNaStarcie);
    try {
        Adapter = qwCast<IQwUnknown>(
            static_cast<IQzVirtualDataSetAdapter*>(new TQzXMLVirtualDataSetAdapter));
    } catch (const std::exception&) {
        // Reported below, as an adapter that did not come.
    }
    if (Adapter)
        vdstHeader.Adapter = qwCast<IQzVirtualDataSetAdapter>(Adapter);
    else
        ShowMessageBox(QStringLiteral("Prawdopodobnie nie udało się utworzyć adaptera XML."),
            QStringLiteral("Błąd"), MsgFlags::OK | MsgFlags::IconWarning);
}

TQwImportExportDM::~TQwImportExportDM() = default;

// ---- layout objects ----

TQwExportImportData::TQwExportImportData(TQwLayoutClass LayoutClass, IQwExportImport& Engine)
    : LayoutClass(std::move(LayoutClass))
    , Engine(Engine)
{
    create();
}

TQwExportImportData::~TQwExportImportData()
{
    destroyLayout();
}

void TQwExportImportData::create()
{
    Layout_ = LayoutClass();
    Layout_->DataSource = Engine.GetHeaderSource();
    QwPtr<IQzXMLVirtualDataSetAdapter> adapter;
    Engine.GetXmlAdapter(adapter);
    Layout_->Adapter = qwCast<IQwUnknown>(adapter);
    Layout_->ConnectDatasets();
}

void TQwExportImportData::destroyLayout()
{
    if (!Layout_)
        return;
    CloseAll();
    Layout_->DataSource = nullptr;
    Layout_->Adapter.reset();
    Layout_->ConnectDatasets();
    Layout_.reset();
}

void* TQwExportImportData::queryInterface(const QUuid& iid)
{
    if (iid == IQwExportImportData::IID)
        return counted<IQwExportImportData>(this);
    return TQwAggregObject::queryInterface(iid);
}

void TQwExportImportData::OpenAll()
{
    Layout_->OpenAll();
}

db::Dataset* TQwExportImportData::GetDataset(quint8 Index)
{
    return Layout_->GetDataset(Index);
}

void TQwExportImportData::Recreate()
{
    destroyLayout();
    create();
}

void TQwExportImportData::WriteMetadata(quint8 Index)
{
    if (!Layout_->Adapter)
        return;
    auto* dataset = dynamic_cast<TQwVirtualDataset*>(Layout_->GetDataset(Index));
    const QwPtr<IQzXMLVirtualDataSetAdapter> adapter
        = qwCast<IQzXMLVirtualDataSetAdapter>(Layout_->Adapter);
    if (dataset && adapter)
        adapter->WriteMetadata(*dataset, {});
}

void TQwExportImportData::WriteAllMetadata()
{
    for (int i = 0; i < Layout_->DatasetCount(); ++i)
        WriteMetadata(quint8(i));
}

void TQwExportImportData::DisableControls()
{
    for (int i = 0; i < Layout_->DatasetCount(); ++i)
        if (db::Dataset* dataset = Layout_->GetDataset(quint8(i)))
            dataset->disableControls();
}

void TQwExportImportData::EnableControls()
{
    for (int i = 0; i < Layout_->DatasetCount(); ++i)
        if (db::Dataset* dataset = Layout_->GetDataset(quint8(i)))
            dataset->enableControls();
}

int TQwExportImportData::GetDatasetCount()
{
    return Layout_->DatasetCount();
}

void TQwExportImportData::PrepareFields()
{
    Layout_->PrepareFields();
}

void TQwExportImportData::CloseAll()
{
    if (!Layout_)
        return;
    for (int i = 0; i < Layout_->DatasetCount(); ++i)
        if (db::Dataset* dataset = Layout_->GetDataset(quint8(i)); dataset && dataset->isActive())
            dataset->close();
}

// ---- the engine ----

TQwExportImport::TQwExportImport() = default;

TQwExportImport::~TQwExportImport()
{
    EndExport();
    for (TQwAdapterGroupRec& group : AdapterGroups)
        ClearAdapterGroup(group.Name);
    for (QwPtr<IQwExpImpModules>& module : Modules)
        module.reset();
}

void* TQwExportImport::queryInterface(const QUuid& iid)
{
    if (iid == IQwExportImport::IID)
        return counted<IQwExportImport>(this);
    return TQwAggregObject::queryInterface(iid);
}

void TQwExportImport::AfterCreate()
{
    TQwAggregObject::AfterCreate();
    if (!QwApi)
        return;
    const QUuid keys[]
        = {ExpImpModuleGuid1, ExpImpModuleGuid2, ExpImpModuleGuid3, ExpImpModuleGuid4};
    for (std::size_t i = 0; i < Modules.size(); ++i) {
        QwPtr<IQwUnknown> found;
        QwApi->GetInterface(keys[i], found);
        Modules[i] = qwCast<IQwExpImpModules>(found);
        if (Modules[i])
            Modules[i]->Attach(static_cast<IQwExportImport*>(this));
    }
}

TQwExportImport::TQwAdapterGroupRec* TQwExportImport::group(const QString& name)
{
    const QString key = name.toUpper();
    if (key.isEmpty())
        return nullptr;
    for (TQwAdapterGroupRec& group : AdapterGroups)
        if (group.Name == key)
            return &group;
    return nullptr;
}

TQwExportImport::TQwAdapterRec* TQwExportImport::adapter(const QString& groupName, quint8 kind)
{
    TQwAdapterGroupRec* found = group(groupName);
    if (!found)
        return nullptr;
    for (TQwAdapterRec& adapter : found->Adapters)
        if (adapter.Kind == kind)
            return &adapter;
    return nullptr;
}

int TQwExportImport::ClearAdapterGroup(const QString& GroupName)
{
    TQwAdapterGroupRec* found = group(GroupName);
    if (!found)
        return -1;
    for (TQwAdapterRec& adapter : found->Adapters)
        adapter.Instance.reset();
    found->Adapters.clear();
    found->Name.clear();
    found->Description.clear();
    return 0;
}

int TQwExportImport::UnregisterAdapterGroup(const QString& GroupName)
{
    return ClearAdapterGroup(GroupName);
}

bool TQwExportImport::RegisterAdapterGroup(const QString& GroupName, const QString& Description)
{
    if (GroupName.isEmpty() || group(GroupName))
        return false;
    AdapterGroups.append({GroupName.toUpper(), Description, {}});
    return true;
}

bool TQwExportImport::RegisterAdapter(const QString& GroupName, quint8 Kind, bool Importable,
    bool Exportable, TQwAdapterFactory Factory)
{
    TQwAdapterGroupRec* found = group(GroupName);
    if (!found || !Factory || adapter(GroupName, Kind))
        return false;
    found->Adapters.append({Kind, Importable, Exportable, std::move(Factory), {}});
    return true;
}

int TQwExportImport::ReleaseAdapter(const QString& GroupName, quint8 Kind)
{
    TQwAdapterRec* found = adapter(GroupName, Kind);
    if (!found)
        return -1;
    found->Instance.reset();
    return 0;
}

void TQwExportImport::FindAdapter(const QString& GroupName, quint8 Kind, QwPtr<IQwUnknown>& Adapter)
{
    TQwAdapterRec* found = adapter(GroupName, Kind);
    Adapter = found ? found->Instance : QwPtr<IQwUnknown>();
}

int TQwExportImport::ReleaseAdapters(const QString& GroupName, bool CloseParams)
{
    if (CloseParams && Params)
        if (db::Dataset* dataset = Params->GetDataset())
            dataset->close();
    EndExport();
    TQwAdapterGroupRec* found = group(GroupName);
    if (!found)
        return -1;
    for (TQwAdapterRec& adapter : found->Adapters)
        adapter.Instance.reset();
    return 0;
}

void TQwExportImport::AddReportLine(const QString& Text, quint8 Kind)
{
    const QString text = Text.trimmed();
    if (text.isEmpty() || Text == LastReportText)
        return;
    Report.append({text, Kind});
    LastReportText = Text;
}

bool TQwExportImport::progressShown() const
{
    return RunModule && RunModule->qwProgressBar.IsShown();
}

void TQwExportImport::SetProgressText(const QString& Text)
{
    if (RunModule)
        RunModule->qwProgressBar.SetOpis(Text);
}

void TQwExportImport::SetCanAbort(bool CanAbort)
{
    if (RunModule)
        RunModule->qwProgressBar.SetMoznaPrzerwac(CanAbort);
}

void TQwExportImport::StepProgress(bool& Aborted, const QString& Text)
{
    if (!progressShown())
        return;
    if (!Text.isEmpty())
        RunModule->qwProgressBar.SetOpis(Text);
    Aborted = RunModule->qwProgressBar.StepIt();
}

void TQwExportImport::StepProgressBis(bool& Aborted)
{
    if (progressShown())
        Aborted = RunModule->qwProgressBar.StepItBis();
}

void TQwExportImport::StartProgressBis(int Max, const QString& Text, int MainMin, int BisMin)
{
    if (Quiet || !RunModule)
        return;
    TQwProgressForm& progress = RunModule->qwProgressBar;
    if (!progress.IsShown())
        progress.Start(MainMin, Max);
    progress.SetOpisBis(Text);
    progress.StartBis(BisMin, Max);
    if (progress.Window())
        progress.Window()->repaint();
}

void TQwExportImport::StopProgressBis()
{
    if (progressShown())
        RunModule->qwProgressBar.StopBis();
}

void TQwExportImport::StopProgress()
{
    if (progressShown())
        RunModule->qwProgressBar.Stop();
}

void TQwExportImport::SetStopBisLock(bool Lock)
{
    if (RunModule)
        RunModule->qwProgressBar.SetBlokadaStopBis(Lock);
}

bool TQwExportImport::SetQuiet(bool Quiet)
{
    this->Quiet = Quiet;
    return Quiet;
}

quint8 TQwExportImport::SetTag(quint8 Tag)
{
    if (this->Tag != Tag)
        this->Tag = Tag;
    return Tag;
}

void TQwExportImport::SetContext(IQwUnknown* Context, qint32 Value)
{
    this->Context = QwPtr<IQwUnknown>(Context);
    ContextValue = Value;
}

void TQwExportImport::GetKindName(quint8 Kind, QString& Name)
{
    const auto found = kindNames().constFind(Kind);
    if (found != kindNames().cend())
        Name = *found;
}

// ---- the run ----

void TQwExportImport::BeginExport()
{
    if (RunModule)
        return;
    Params.reset();
    if (QwApi) {
        QwPtr<IQwUnknown> params;
        QwApi->GetInterface(ExportImportParamsServiceGuid, params);
        Params = qwCast<IQwExportImportParams>(params);
    }
    Report.clear();
    RunModule = std::make_unique<TQwImportExportDM>();
    XmlAdapter = qwCast<IQzXMLVirtualDataSetAdapter>(RunModule->Adapter);
    RunModule->vdstHeader.open();
    if (XmlAdapter) {
        for (const TQwKindLayout& kind : QwKindLayouts())
            if (!Data[kind.Kind])
                Data[kind.Kind] = qwCast<IQwExportImportData>(static_cast<IQwExportImportData*>(
                    new TQwExportImportData(kind.LayoutClass, *this)));
    }
    for (const QwPtr<IQwExportImportData>& data : Data)
        if (data)
            data->OpenAll();
}

void TQwExportImport::EndExport()
{
    if (!RunModule)
        return;
    for (QwPtr<IQwExportImportData>& data : Data) {
        if (!data)
            continue;
        static_cast<TQwExportImportData*>(data.get())->CloseAll();
        data.reset();
    }
    RunModule->vdstHeader.close();
    XmlAdapter.reset();
    RunModule->qwProgressBar.Stop();
    RunModule.reset();
    Params.reset();
}

void TQwExportImport::WriteHeader(const QString& Exporter)
{
    if (!RunModule)
        return;
    TQwVirtualDataset& header = RunModule->vdstHeader;
    header.append();
    header.fieldByName(QStringLiteral("ID")).setValue(1);
    header.fieldByName(QStringLiteral("DATA_EKSPORTU")).setValue(sys::today());
    header.fieldByName(QStringLiteral("EKSPORTUJACY")).setValue(Exporter);
    header.fieldByName(QStringLiteral("WERSJA")).setValue(12);
    header.post();
}

void TQwExportImport::GetData(quint8 Kind, QwPtr<IQwExportImportData>& Data)
{
    Data = RunModule && Kind != 0 && Kind <= QwLastKind ? this->Data[Kind]
                                                        : QwPtr<IQwExportImportData>();
}

db::DataSource* TQwExportImport::GetHeaderSource()
{
    return RunModule ? &RunModule->dseHeader : nullptr;
}

void TQwExportImport::GetXmlAdapter(QwPtr<IQzXMLVirtualDataSetAdapter>& Adapter)
{
    Adapter = XmlAdapter;
}

bool TQwExportImport::SaveToFile(const QString& FileName, bool Open, bool Ask)
{
    if (!RunModule)
        return false;
    QString name = FileName.trimmed().isEmpty() ? QString() : FileName;
    try {
        // Without a name and without parameters the adapter refuses the
        // empty name itself, with its box.
        if (name.isEmpty())
            if (db::Dataset* params = Params ? Params->GetDataset() : nullptr)
                name = params->fieldByName(QStringLiteral("FILE_NAME")).asString();
        if (!RunModule->vdstHeader.Adapter)
            throw sys::Error(QStringLiteral("Brak adaptera XML."));
        RunModule->vdstHeader.Adapter->SaveToFile(name, false, {}, false);
    } catch (const sys::Error& e) {
        AddReportLine(
            QStringLiteral("Wystąpił błąd przy zapisywaniu do pliku XML. [") + e.message() + u']',
            0);
        return false;
    }
    if (Open && Ask)
        Open = ShowMessageBox(QStringLiteral("Eksport zakończony pomyślnie.\r\nCzy chcesz obejrzeć "
                                             "wyeksportowane dane?"),
                   QStringLiteral("Informacja"), MsgFlags::YesNo | MsgFlags::IconQuestion)
            == ui::MsgButton::Yes;
    if (Open)
        sys::openWithDesktop(name);
    return true;
}

bool TQwExportImport::SaveToStream(QIODevice& Stream)
{
    if (!RunModule || !RunModule->vdstHeader.Adapter)
        return false;
    try {
        RunModule->vdstHeader.Adapter->SaveToStream(Stream);
    } catch (const sys::Error& e) {
        AddReportLine(
            QStringLiteral("Wystąpił błąd przy zapisywaniu do strumienia. [") + e.message() + u']',
            0);
        return false;
    }
    return true;
}

// ---- engine-driven export and import ----
// Their adapters, options windows and report view are other modules'
// services; until this program drives a run through them they refuse.

bool TQwExportImport::PrepareAdapters(const QString&, bool, bool, bool)
{
    return false;
}

bool TQwExportImport::ExportToFile(const QString&, bool, const QString&)
{
    return false;
}

bool TQwExportImport::ExportWithParams(const QString&, IQwExportImportParams*, const QString&)
{
    return false;
}

bool TQwExportImport::ExportStoresAndAccounts(
    const QString&, db::Dataset*, int, db::Dataset*, std::function<void(int)>, const QString&)
{
    return false;
}

bool TQwExportImport::ExportForAccounting(quint8, const QString&, bool, QString&, const QString&)
{
    return false;
}

void TQwExportImport::GetAdapter(
    const QString&, quint8, bool, bool, bool, QwPtr<IQwUnknown>& Adapter)
{
    Adapter.reset();
}

bool TQwExportImport::ImportFromFile(const QString&, bool, int, const QString&, bool)
{
    return false;
}

bool TQwExportImport::ImportLoadedFile(const QString&, quint8, const QString&, bool)
{
    return false;
}

bool TQwExportImport::ImportSalesData(const QString&, bool)
{
    return false;
}

bool TQwExportImport::ImportWithValues(
    const QString&, bool, QIODevice*, const QStringList&, const QVariantList&)
{
    return false;
}

bool TQwExportImport::OpenImportFile(const QString&, QString&, bool)
{
    return false;
}

void TQwExportImport::ShowReport(const QString&)
{
    Report.clear();
}

// ---- registration ----

void RegisterExportImportService()
{
    if (!QwApi)
        return;
    QwApi->RegisterFactory(
        [](QwPtr<IQwUnknown>& Intf) {
            Intf = qwCast<IQwUnknown>(static_cast<IQwExportImport*>(new TQwExportImport));
        },
        ExportImportServiceGuid, true, true);
    QwApi->RegisterFactory(
        [](QwPtr<IQwUnknown>& Intf) { Intf.reset(); }, ReportErrorServiceGuid, false, false);
}

void UnregisterExportImportService()
{
    if (!QwApi)
        return;
    QwApi->UnregisterFactory(ExportImportServiceGuid);
    QwApi->UnregisterFactory(ReportErrorServiceGuid);
}
