/*
 * Runs exports and imports of the XML exchange file: an engine keeps named groups of adapters by
 * kind, opens a run and lets the adapters work on layout datasets that share one XML adapter.
 * BeginExport builds the run module with the header, then a data object per layout, and opens
 * them; EndExport closes them before the header. An export writes the header row, runs its
 * adapters and then saves; an import loads the file, reads the rows for bad values and then runs
 * the adapters. Report lines gather in the engine until ShowReport shows and clears them.
 */
#include "framework/exchange/qwexportimport.h"

#include "common/importfile.h"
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
#include "platform/sys/days.h"
#include "platform/sys/formats.h"
#include "platform/sys/process.h"
#include "platform/ui/waitcursor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>

namespace {

// The first element at or below `node` whose attribute `name` holds `value`.
xml::Node elementWith(const xml::Node& node, const QString& name, const QString& value)
{
    // Depth first, in document order: an element is tested before its own children, and they
    // before its next sibling. The start node itself is not tested, so a whole document can be
    // passed in.
    for (xml::Node child = node.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (!child.isElement())
            continue;
        if (child.hasAttribute(name) && child.attribute(name) == value)
            return child;
        if (const xml::Node found = elementWith(child, name, value); !found.isNull())
            return found;
    }
    // A null node tells the caller that nothing matched; the recursion above relies on it to go on
    // with the next sibling.
    return {};
}

// Reads every row of `dataset`, and of its details under each of its rows,
// so that a value that does not convert is met before an adapter takes a row.
void readEveryRow(TQwVirtualDataset& dataset, const QList<TQwVirtualDataset*>& all)
{
    // Moving the master's cursor makes its details show that row's children, so a detail is walked
    // anew for each master row: two lists with three positions each give two walks of three. With
    // an empty list in all, just the rows of dataset itself are read.
    for (dataset.first(); !dataset.eof(); dataset.next())
        for (TQwVirtualDataset* detail : all)
            if (detail->Master() == &dataset && detail->isActive())
                readEveryRow(*detail, all);
    dataset.first();
}

// Ties a kind number to a function that makes a fresh T at each call. It is called when a run
// builds its data objects, and again when one of them is recreated.
template <class T> TQwKindLayout layout(quint8 kind)
{
    return {kind, [] { return std::unique_ptr<TQwEIVirtualDM>(std::make_unique<T>()); }};
}

// The table is sparse: a kind may have a layout and no name, as 75 and 77 do, or a name and no
// layout, as 1 does. Lookups must allow for a missing entry.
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

// BeginExport files each layout under its kind number, so a kind should stand here once and must
// fit the engine's Data; a second entry for a kind would be passed over. The order of the list
// does not decide the order of opening.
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
    // These two names form the path QUVO_QW/EXPORT. A file without it opens with no header row,
    // and OpenImportFile then turns it down as not being an exchange file.
    vdstHeader.RootElementName = QStringLiteral("QUVO_QW");
    vdstHeader.ElementName = QStringLiteral("EXPORT");
    vdstHeader.addField(db::FieldDef::data(QStringLiteral("ID"), db::FieldType::Integer));
    vdstHeader.addField(db::FieldDef::data(QStringLiteral("DATA_EKSPORTU"), db::FieldType::Date));
    vdstHeader.addField(
        db::FieldDef::data(QStringLiteral("EKSPORTUJACY"), db::FieldType::String, 25));
    vdstHeader.addField(db::FieldDef::data(QStringLiteral("WERSJA"), db::FieldType::Integer));
    // Aborting stays off until setUpProgress allows it, so the user cannot break off while a run
    // is being set up.
    qwProgressBar.SetMoznaPrzerwac(false);
    qwProgressBar.SetKiedyPokazacRaport(TQwProgressPokazanieRaportu::pprPokazNaStarcie);
    try {
        // made is a plain pointer; the object is kept alive by the counted Adapter, and XmlAdapter
        // is a second view of it without a share in its life. Use XmlAdapter just as long as
        // Adapter is held.
        auto* made = new TQzXMLVirtualDataSetAdapter;
        Adapter = qwCast<IQwUnknown>(static_cast<IQzVirtualDataSetAdapter*>(made));
        XmlAdapter = made;
    } catch (const std::exception&) {
        // Reported below, as an adapter that did not come.
    }
    // Without an adapter the constructor still finishes after the warning; BeginExport then makes
    // no data objects, and SaveToFile reports the missing adapter.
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
    // The run must be up already: create() asks the engine for the header source and the XML
    // adapter, and the source is null before BeginExport has made the run module. The engine is
    // held by reference and has to outlive this object.
    create();
}

TQwExportImportData::~TQwExportImportData()
{
    destroyLayout();
}

void TQwExportImportData::create()
{
    // The source and the adapter are set before ConnectDatasets, which passes them on to the
    // datasets. The layout is not opened here; OpenAll is up to the caller.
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
    // The order matters: the datasets are closed first, then connected to a null source and a null
    // adapter, which unhooks them from the run module's objects, and are destroyed last. A second
    // call finds Layout_ null and returns.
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
    // Replaces the layout by a new, unopened one of the same class. Dataset pointers taken earlier
    // through GetDataset point into the old layout and must be fetched again.
    destroyLayout();
    create();
}

void TQwExportImportData::WriteMetadata(quint8 Index)
{
    if (!Layout_->Adapter)
        return;
    // An index past the layout gives null, the cast keeps it null, and the check below turns the
    // call into nothing.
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
    // The run ends first, because its data objects refer back to this engine; the adapters and
    // then the modules are let go after it. ClearAdapterGroup empties a group in place, so the
    // list does not change while it is walked.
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
    // The position in this list decides which slot of Modules a module fills, so Modules may not
    // be longer than the list. A module that is not found leaves its slot null.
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
    // Names are stored in upper case, so the lookup ignores case. The empty name is refused
    // because a cleared group stays in the list under it and would be found otherwise. The result
    // points into AdapterGroups and should not be kept across a registration.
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
    // Adapters are released before their records go. The group's own record stays with an empty
    // name; registering the same name later appends a new record.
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
    // A name that differs from a known one just in case is a duplicate: after "SALES", "sales" is
    // refused.
    if (GroupName.isEmpty() || group(GroupName))
        return false;
    AdapterGroups.append({GroupName.toUpper(), Description, {}});
    return true;
}

bool TQwExportImport::RegisterAdapter(const QString& GroupName, quint8 Kind, bool Importable,
    bool Exportable, TQwAdapterFactory Factory)
{
    TQwAdapterGroupRec* found = group(GroupName);
    // The kind must be new to the group and the factory callable. Registering makes no adapter;
    // Instance stays null until PrepareAdapters or GetAdapter runs the factory.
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
    // Gives what exists at the moment and makes nothing: null also means that the adapter is
    // registered but not made yet.
    Adapter = found ? found->Instance : QwPtr<IQwUnknown>();
}

int TQwExportImport::ReleaseAdapters(const QString& GroupName, bool CloseParams)
{
    // The parameters' dataset has to be closed before EndExport, which lets go of Params.
    if (CloseParams && Params)
        if (db::Dataset* dataset = Params->GetDataset())
            dataset->close();
    // Ends a run that is still open, whoever began it; code that must keep the run resets the
    // instances itself, as ExportWithParams does.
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
    // Just a repeat of the line before is dropped: A, A, B, A is kept as A, B, A. The comparison
    // ignores Kind and uses the untrimmed text, so "A" and "A " count as different.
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
    // Aborted is left as it was when no bar is shown, so the caller has to set it beforehand.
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
    // The second bar needs the main one: when none is up it is started here with the same Max.
    // Otherwise the main bar keeps its own range.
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
    // A run that is already open is kept with its report and data, so a second call does no harm;
    // the first EndExport ends the run for both.
    if (RunModule)
        return;
    Params.reset();
    if (QwApi) {
        QwPtr<IQwUnknown> params;
        QwApi->GetInterface(ExportImportParamsServiceGuid, params);
        Params = qwCast<IQwExportImportParams>(params);
    }
    Report.clear();
    // From here the order is fixed: the run module, its adapter and the open header must exist
    // before the data objects, whose constructor asks the engine for the header source and the
    // adapter.
    RunModule = std::make_unique<TQwImportExportDM>();
    XmlAdapter = qwCast<IQzXMLVirtualDataSetAdapter>(RunModule->Adapter);
    RunModule->vdstHeader.open();
    if (XmlAdapter) {
        for (const TQwKindLayout& kind : QwKindLayouts())
            if (!Data[kind.Kind])
                Data[kind.Kind] = qwCast<IQwExportImportData>(static_cast<IQwExportImportData*>(
                    new TQwExportImportData(kind.LayoutClass, *this)));
    }
    // Walks Data by kind number, after the objects have been made. The layouts hang under the
    // header, which was opened above.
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
        // BeginExport fills Data with TQwExportImportData objects, which is what makes this cast
        // valid. CloseAll is called outright because another holder may keep the object alive
        // after the reset.
        static_cast<TQwExportImportData*>(data.get())->CloseAll();
        data.reset();
    }
    // The header is closed after its details, and the run module goes after that, because it owns
    // the header, the progress bar and a reference to the adapter.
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
    // The layouts' rows hang under this one, so it has to be posted before an adapter exports
    // anything.
    header.append();
    header.fieldByName(QStringLiteral("ID")).setValue(1);
    header.fieldByName(QStringLiteral("DATA_EKSPORTU")).setValue(sys::today());
    header.fieldByName(QStringLiteral("EKSPORTUJACY")).setValue(Exporter);
    // Has to agree with the version checkVersion compares against, or files written here would be
    // met with a warning on import.
    header.fieldByName(QStringLiteral("WERSJA")).setValue(12);
    header.post();
}

void TQwExportImport::GetData(quint8 Kind, QwPtr<IQwExportImportData>& Data)
{
    // The parameter hides the member of the same name, hence this->Data. Kind 0, kinds above
    // QwLastKind and calls outside a run give null.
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
    // A name of blanks counts as missing and is then taken from FILE_NAME.
    QString name = FileName.trimmed().isEmpty() ? QString() : FileName;
    try {
        // Without a name and without parameters the adapter refuses the
        // empty name itself, with its box.
        if (name.isEmpty())
            if (db::Dataset* params = Params ? Params->GetDataset() : nullptr)
                name = params->fieldByName(QStringLiteral("FILE_NAME")).asString();
        // Caught a few lines below, so a missing adapter becomes a report line and false, like a
        // failed write.
        if (!RunModule->vdstHeader.Adapter)
            throw sys::Error(QStringLiteral("Brak adaptera XML."));
        RunModule->vdstHeader.Adapter->SaveToFile(name, false, {}, false);
    } catch (const sys::Error& e) {
        AddReportLine(
            QStringLiteral("Wystąpił błąd przy zapisywaniu do pliku XML. [") + e.message() + u']',
            0);
        return false;
    }
    // Ask counts just together with Open: the answer replaces Open, while Open alone shows the
    // file without a question.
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
    // Returns false without a report line when there is no run or adapter; a failed write is
    // reported.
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

namespace {

const QString ExportReportTitle = QStringLiteral("Raport z operacji eksportu danych");
const QString ImportReportTitle = QStringLiteral("Raport z operacji importu danych");
const QString ParamsPath = QStringLiteral("\\root\\parametry\\");
const QString AccountingParamsPath = QStringLiteral("\\root\\parametry_fk\\");
const QString ExportText = QStringLiteral("Trwa eksport danych");
const QString ImportText = QStringLiteral("Trwa import danych");
const QString NavyColor = QStringLiteral("navy");
constexpr quint32 Navy = 0x000080;
const QString ReportFont = QStringLiteral("Tahoma");

// The warehouse kinds exported per store, in their order.
constexpr quint8 StoreKinds[]
    = {4, 8, 9, 10, 11, 12, 13, 14, 15, 34, 36, 38, 40, 41, 42, 43, 17, 18};

// Sets a value and back to 0 when the operation ends, also by an exception.
class ByteScope {
public:
    // Keeps a reference, so the target must outlive the scope. Copying is deleted, since the end
    // of a copy would zero the target while the operation is still going on.
    ByteScope(quint8& target, quint8 value)
        : target_(target)
    {
        target_ = value;
    }
    ~ByteScope() { target_ = 0; }
    ByteScope(const ByteScope&) = delete;
    ByteScope& operator=(const ByteScope&) = delete;

private:
    quint8& target_;
};

QwPtr<IQwUnknown> service(const QUuid& guid)
{
    QwPtr<IQwUnknown> found;
    if (QwApi)
        QwApi->GetInterface(guid, found);
    return found;
}

// The comma text of a selection, as the options windows store it.
QStringList commaText(const db::Field* field)
{
    if (!field || field->isNull())
        return {};
    // Empty parts are dropped before the trim, so "3, 7,,12" gives 3, 7 and 12, while a part of
    // blanks remains as an empty item.
    QStringList items = field->asString().split(u',', Qt::SkipEmptyParts);
    for (QString& item : items)
        item = item.trimmed();
    return items;
}

QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}

// Thrown inside an operation when the user's abort or a refused options
// window ends it; the operation's closing steps run and nothing is shown.
struct OperationStopped { };

} // namespace

db::Dataset* TQwExportImport::paramsDataset() const
{
    return Params ? Params->GetDataset() : nullptr;
}

// Puts the row into append or edit state for change and posts it afterwards, so change just sets
// fields. Nothing happens while the dataset is closed; with onlyWithRow an empty one is left empty
// too. If change throws, the post is not reached.
void TQwExportImport::editParams(const std::function<void(db::Dataset&)>& change, bool onlyWithRow)
{
    db::Dataset* params = paramsDataset();
    if (!params || !params->isActive())
        return;
    if (params->isEmpty()) {
        if (onlyWithRow)
            return;
        params->append();
    } else {
        params->edit();
    }
    change(*params);
    params->post();
}

void TQwExportImport::setParam(db::Dataset& params, const QString& name, const QVariant& value)
{
    // A parameter the dataset does not have is passed over, so callers may set names that a given
    // set of parameters lacks.
    if (db::Field* field = params.findField(name))
        field->setValue(value);
}

bool TQwExportImport::PrepareAdapters(
    const QString& GroupName, bool ForExport, bool ForImport, bool InitParams)
{
    TQwAdapterGroupRec* found = group(GroupName);
    if (!found)
        return false;
    for (int i = 0; i < found->Adapters.size(); ++i) {
        TQwAdapterRec& rec = found->Adapters[i];
        if (!((rec.Exportable && ForExport) || (rec.Importable && ForImport)))
            continue;
        // An instance left from before is reused, but gets InitParams again when asked for. A
        // factory that makes nothing leaves it null, and the run passes over that kind.
        if (!rec.Instance)
            rec.Factory(rec.Instance);
        if (rec.Instance && InitParams)
            initAdapterParams(rec, ForImport);
    }
    return true;
}

void TQwExportImport::initAdapterParams(TQwAdapterRec& rec, bool forImport)
{
    const QwPtr<IQwUnknown> instance = rec.Instance;
    // editParams puts the parameters' row into edit state around InitParams; when the parameters
    // are not open the adapter is not called at all. The local instance holds the adapter while it
    // runs.
    editParams([&](db::Dataset&) {
        if (forImport) {
            if (const QwPtr<IQwImportAdapter> adapter = qwCast<IQwImportAdapter>(instance))
                adapter->InitParams();
        } else if (const QwPtr<IQwExportAdapter> adapter = qwCast<IQwExportAdapter>(instance)) {
            adapter->InitParams();
        }
    });
}

void TQwExportImport::GetAdapter(const QString& GroupName, quint8 Kind, bool ForExport,
    bool ForImport, bool InitParams, QwPtr<IQwUnknown>& Adapter)
{
    Adapter.reset();
    TQwAdapterRec* found = adapter(GroupName, Kind);
    if (!found || !((ForExport && found->Exportable) || (ForImport && found->Importable)))
        return;
    QwPtr<IQwUnknown> made;
    // Unlike PrepareAdapters this runs the factory even when an instance exists and replaces it.
    // If the factory gives nothing, the earlier instance is kept and returned.
    found->Factory(made);
    if (made) {
        found->Instance = made;
        if (InitParams)
            initAdapterParams(*found, ForImport);
    }
    Adapter = found->Instance;
}

bool TQwExportImport::progressAborted() const
{
    return RunModule && RunModule->qwProgressBar.Aborted();
}

void TQwExportImport::stepMain()
{
    // Starts false because StepProgress leaves it alone without a bar. The throw has to be caught
    // by the operation, so stepMain belongs inside a try that handles OperationStopped.
    bool aborted = false;
    StepProgress(aborted, {});
    if (aborted || progressAborted())
        throw OperationStopped();
}

void TQwExportImport::setUpProgress(const QString& text)
{
    if (!RunModule)
        return;
    TQwProgressForm& progress = RunModule->qwProgressBar;
    progress.SetMoznaPrzerwac(true);
    progress.SetOpis(text);
    progress.SetBlokadaStopBis(true);
}

void TQwExportImport::startMain(int Max)
{
    if (RunModule && !Quiet)
        RunModule->qwProgressBar.Start(0, Max);
}

void TQwExportImport::stopProgress()
{
    if (!RunModule)
        return;
    RunModule->qwProgressBar.SetBlokadaStopBis(false);
    RunModule->qwProgressBar.Stop();
}

void TQwExportImport::writeRunMetadata()
{
    if (!XmlAdapter || !RunModule)
        return;
    XmlAdapter->DeleteMetadata({});
    XmlAdapter->WriteMetadata(RunModule->vdstHeader, {});
}

void TQwExportImport::confirmOptions(const QUuid& view, IQwUnknown* param, quint8 kind)
{
    const QwPtr<IQwUnknown> found = service(view);
    // The accounting window gets the kind when it can take one; other windows must be options
    // dialogs. A missing window stops the operation just as a refusal does, so nothing runs on
    // options that were not confirmed.
    if (view == AccountingOptionsViewGuid) {
        if (const QwPtr<IQwKindSelector> selector = qwCast<IQwKindSelector>(found))
            selector->SetKind(kind);
    } else if (!qwCast<IQwOptionsDialog>(found)) {
        throw OperationStopped();
    }
    const QwPtr<IQwView> window = qwCast<IQwView>(found);
    if (!window || window->ShowModal(param) != 1)
        throw OperationStopped();
}

bool TQwExportImport::runKinds(
    const QString& GroupName, bool ForExport, const QString& Text, bool Steps)
{
    for (int i = 0; i < QwLastKind; ++i) {
        // Export goes up from QwFirstKind, import down from QwLastKind: i = 0 gives QwLastKind and
        // the last pass gives 1. On import, groups such as 47 and 86 therefore come before the 46
        // and 85 that belong to them.
        const quint8 kind = ForExport ? quint8(QwFirstKind + i) : quint8(QwLastKind - i);
        TQwAdapterRec* rec = adapter(GroupName, kind);
        if (!rec || !rec->Instance || !(ForExport ? rec->Exportable : rec->Importable))
            continue;
        // A local reference keeps the adapter alive even if its record is released while it works.
        const QwPtr<IQwUnknown> instance = rec->Instance;
        if (Steps && !Text.isEmpty())
            SetProgressText(Text);
        // Stays true when the instance does not offer the interface, so such a kind counts as
        // done.
        bool done = true;
        try {
            if (ForExport) {
                if (const QwPtr<IQwExportAdapter> exporter = qwCast<IQwExportAdapter>(instance))
                    done = exporter->Export();
            } else if (const QwPtr<IQwImportAdapter> importer
                = qwCast<IQwImportAdapter>(instance)) {
                done = importer->Import();
            }
        } catch (const db::SilentAbort&) {
            // An adapter's own abort gives up its kind; the run goes on.
            QCoreApplication::processEvents();
            // Skips the step of the bar as well; other exceptions leave the loop and end the
            // operation.
            continue;
        }
        // An adapter that returns false ends the whole run, unlike one that throws SilentAbort.
        // Callers other than ImportSalesData turn this false into OperationStopped.
        if (!done)
            return false;
        if (Steps)
            stepMain();
        QCoreApplication::processEvents();
    }
    return true;
}

void TQwExportImport::exportKinds(const QString& GroupName, std::initializer_list<quint8> Kinds)
{
    for (const quint8 kind : Kinds) {
        TQwAdapterRec* rec = adapter(GroupName, kind);
        // Instances are not made here: PrepareAdapters must have run for the group, otherwise the
        // kinds pass by silently.
        if (!rec || !rec->Instance)
            continue;
        const QwPtr<IQwExportAdapter> exporter = qwCast<IQwExportAdapter>(rec->Instance);
        // The result is not looked at; after each kind the user's abort on the progress bar is
        // what stops the list.
        if (exporter)
            exporter->Export();
        if (progressAborted())
            throw OperationStopped();
    }
}

void TQwExportImport::exportStoreKinds(const QString& GroupName)
{
    // The store's remaining kinds are skipped and the caller goes on with the next store.
    // OperationStopped is not caught here and still ends the whole export.
    try {
        for (const quint8 kind : StoreKinds)
            exportKinds(GroupName, {kind});
    } catch (const db::SilentAbort&) {
        // An abort inside a store's documents ends that store's list only.
    }
}

void TQwExportImport::openShownFile(const QString& FileName)
{
    sys::openWithDesktop(QStringLiteral("file://") + FileName);
}

bool TQwExportImport::showFileAfterExport(db::Dataset* params) const
{
    const db::Field* field
        = params ? params->findField(QStringLiteral("EXPORT_GX_SHOW_FILE_AFTER_EXPORT")) : nullptr;
    return field && !field->isNull() && field->asBoolean();
}

QString TQwExportImport::paramsFileName(db::Dataset* params) const
{
    const db::Field* field = params ? params->findField(QStringLiteral("FILE_NAME")) : nullptr;
    return field ? field->asString() : QString();
}

void TQwExportImport::closeOperation(const QString& GroupName, const QString& Title)
{
    // The report comes first, while the run is still open; an empty Title leaves it out.
    // ReleaseAdapters would end the run too, but finds it ended already.
    if (!Title.isEmpty())
        ShowReport(Title);
    EndExport();
    ReleaseAdapters(GroupName, false);
}

bool TQwExportImport::ExportToFile(
    const QString& GroupName, bool ShowOptions, const QString& Exporter)
{
    const ByteScope operation(Operation, 1);
    const double start = sys::toSerial(sys::now());
    if (!group(GroupName))
        return false;
    BeginExport();
    try {
        // The stored name replaces this one when the parameters were saved before.
        editParams([](db::Dataset& params) {
            setParam(params, QStringLiteral("FILE_NAME"),
                QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                    .filePath(QStringLiteral("ExportSP.XML")));
        });
        if (!PrepareAdapters(GroupName, true, false, true)) {
            closeOperation(GroupName, ExportReportTitle);
            return false;
        }
        // Loaded after the adapters' InitParams, so stored values win over what was set there; the
        // options window comes after both.
        if (Params)
            Params->LoadFrom(ParamsPath);
        WriteHeader(Exporter);
        writeRunMetadata();
        setUpProgress(ExportText);
        if (ShowOptions)
            confirmOptions(ExportOptionsViewGuid, nullptr, 0);
        // Saved after the window was confirmed: a refusal throws before this line and leaves the
        // stored parameters as they were.
        if (Params)
            Params->SaveTo(ParamsPath);
        startMain(112);
        if (!runKinds(GroupName, true,
                ExportText + u' ' + QStringLiteral("(zliczanie ilości rekordów)"), true))
            throw OperationStopped();
        stopProgress();
        const QString fileName = paramsFileName(paramsDataset());
        // A failed save has its line in the report; nothing claims success.
        const bool saved = SaveToFile(fileName, false, false);
        if (saved) {
            // The report's header names the written file, as after an import.
            noteRun(true, fileName, start);
            if (showFileAfterExport(paramsDataset()))
                openShownFile(fileName);
            else
                ShowMessageBox(QStringLiteral("Eksport dokumentów do pliku ") + quoted(fileName)
                        + QStringLiteral(" został przeprowadzony poprawnie."),
                    QStringLiteral("Informacja"), MsgFlags::OK | MsgFlags::IconInformation);
        }
        closeOperation(GroupName, ExportReportTitle);
        return saved;
    } catch (const OperationStopped&) {
        closeOperation(GroupName, ExportReportTitle);
        return false;
    } catch (...) {
        // Report, end of run and release, then the caller sees the error.
        closeOperation(GroupName, ExportReportTitle);
        throw;
    }
}

bool TQwExportImport::ExportWithParams(
    const QString& GroupName, IQwExportImportParams* Params, const QString& Exporter)
{
    // The caller owns the run: it must have called BeginExport and is the one to call EndExport
    // afterwards.
    if (!RunModule)
        return false;
    const ByteScope operation(Operation, 3);
    // The caller's parameters stand in for the run's while this runs.
    QwPtr<IQwExportImportParams> runParams = QwPtr<IQwExportImportParams>(Params);
    // After the swap runParams holds the run's own parameters. Restore swaps back on each way out,
    // and being declared later it is destroyed while runParams still exists.
    std::swap(runParams, this->Params);
    struct Restore {
        QwPtr<IQwExportImportParams>& target;
        QwPtr<IQwExportImportParams>& saved;
        ~Restore() { std::swap(target, saved); }
    } restore{this->Params, runParams};
    // closeOperation cannot be used here, since it would end the caller's run; just the adapter
    // instances are dropped.
    const auto close = [&] {
        ShowReport(ExportReportTitle);
        if (TQwAdapterGroupRec* found = group(GroupName))
            for (TQwAdapterRec& rec : found->Adapters)
                rec.Instance.reset();
    };
    if (!PrepareAdapters(GroupName, true, false, false)) {
        close();
        return false;
    }
    try {
        WriteHeader(Exporter);
        writeRunMetadata();
        setUpProgress(ExportText);
        if (!runKinds(GroupName, true, ExportText, true))
            throw OperationStopped();
        stopProgress();
        const QString fileName = paramsFileName(paramsDataset());
        const bool saved = SaveToFile(fileName, false, false);
        if (saved) {
            if (showFileAfterExport(paramsDataset()))
                openShownFile(fileName);
            else if (ShowMessageBox(QStringLiteral("Dane zostały wyeksportowane "
                                                   "poprawnie.\r\rCzy chcesz obejrzeć plik "
                                                   "eksportu?"),
                         QStringLiteral("Potwierdzenie"), MsgFlags::YesNo | MsgFlags::IconQuestion)
                == ui::MsgButton::Yes)
                openShownFile(fileName);
        }
        close();
        return saved;
    } catch (const OperationStopped&) {
        stopProgress();
        close();
        return false;
    } catch (...) {
        // Report and release, then the caller sees the error; the run stays.
        stopProgress();
        close();
        throw;
    }
}

// Fills the datasets of an open run and leaves saving to the caller. The adapters must have been
// made by PrepareAdapters beforehand, because exportKinds passes over kinds without an instance.
bool TQwExportImport::ExportStoresAndAccounts(const QString& GroupName, db::Dataset* Stores,
    int Spare, db::Dataset* BankAccounts, std::function<void(int StoreId)> OnStore,
    const QString& Exporter)
{
    if (!RunModule)
        return false;
    const ByteScope operation(Operation, 2);
    WriteHeader(Exporter);
    writeRunMetadata();
    setUpProgress(ExportText);
    const int stores = Stores && Stores->isActive() ? Stores->recordCount() : 0;
    const int accounts = BankAccounts && BankAccounts->isActive() ? BankAccounts->recordCount() : 0;
    // The 3 stands for the steps that are not per row: cash reports, compensations and the common
    // kinds. Two stores and three accounts give 2 + 3 + 3 = 8 calls of stepMain.
    startMain(stores + accounts + 3);
    try {
        if (stores > 0)
            for (Stores->first(); !Stores->eof(); Stores->next()) {
                SetProgressText(QStringLiteral("Eksport dokumentów magazynowych z ")
                    + quoted(Stores->fieldByName(QStringLiteral("NAZWA")).asString()));
                const int id = Stores->fieldByName(QStringLiteral("ID")).asInteger();
                // OnStore runs before the store's ID goes into the parameters, so what it writes
                // to those fields is replaced.
                if (OnStore)
                    OnStore(id);
                setStoreParams(id);
                exportStoreKinds(GroupName);
                stepMain();
            }
        SetProgressText(QStringLiteral("Eksport raportów kasowych"));
        exportKinds(GroupName, {19, 20});
        stepMain();
        if (accounts > 0)
            for (BankAccounts->first(); !BankAccounts->eof(); BankAccounts->next()) {
                SetProgressText(QStringLiteral("Eksport wyciągów bankowych z ")
                    + quoted(BankAccounts->fieldByName(QStringLiteral("NAZWA")).asString()));
                const int id = BankAccounts->fieldByName(QStringLiteral("ID")).asInteger();
                editParams(
                    [id](db::Dataset& params) {
                        setParam(
                            params, QStringLiteral("EXPORT_BANK_STATEMENTS_BANK_ACCOUNT_ID"), id);
                    },
                    true);
                exportKinds(GroupName, {21});
                stepMain();
            }
        // The kinds go out in the order listed; 75 stands before 77, whose layout takes extra
        // fields from it.
        exportCommonKinds(GroupName,
            {{QStringLiteral("Eksport dowodów wewnętrznych"), 33},
                {QStringLiteral("Eksport spisów z natury"), 32},
                {QStringLiteral("Eksport definicji kwot list płatniczych"), 75},
                {QStringLiteral("Eksport list płatniczych"), 77},
                {QStringLiteral("Eksport działów pracowniczych"), 107},
                {QStringLiteral("Eksport artykułów"), 46},
                {QStringLiteral("Eksport grup artykułów"), 47},
                {QStringLiteral("Eksport kontrahentów"), 85},
                {QStringLiteral("Eksport grup kontrahentów"), 86},
                {QStringLiteral("Eksport rozrachunków"), 61},
                {QStringLiteral("Eksport znaczników"), 95},
                {QStringLiteral("Eksport dokumentów wydarzeń"), 22},
                {QStringLiteral("Eksport miejsc użytkowania"), 27},
                {QStringLiteral("Eksport rodzajów księgowych"), 28}},
            true);
    } catch (const OperationStopped&) {
        stopProgress();
        ShowReport(ExportReportTitle);
        return false;
    }
    stopProgress();
    ShowReport(ExportReportTitle);
    return true;
}

void TQwExportImport::setStoreParams(int StoreId)
{
    editParams(
        [StoreId](db::Dataset& params) {
            for (int i = 0; i < params.fieldCount(); ++i) {
                db::Field& field = params.field(i);
                // One ID is written to each integer field whose name contains KELVOR, whatever its
                // case, so adapters with store parameters of their own get the same store. Fields
                // of other types with such a name are left alone.
                if (field.name().toUpper().contains(QStringLiteral("KELVOR"))
                    && db::isIntegerType(field.type()))
                    field.setValue(StoreId);
            }
        },
        true);
}

void TQwExportImport::exportCommonKinds(
    const QString& GroupName, const QList<QPair<QString, quint8>>& Kinds, bool Compensations)
{
    // Takes one step for the compensations and one for the common kinds together, however long the
    // list; the callers' step counts depend on that.
    if (Compensations) {
        setBisText(QStringLiteral("Eksport dokumentów kompensat"));
        exportKinds(GroupName, {113});
        stepMain();
    }
    SetProgressText(
        QStringLiteral("Eksport danych wspólnych dla magazynów, kas i rachunków bankowych"));
    for (const auto& [text, kind] : Kinds) {
        setBisText(text);
        exportKinds(GroupName, {kind});
    }
    stepMain();
}

void TQwExportImport::setBisText(const QString& Text)
{
    if (RunModule)
        RunModule->qwProgressBar.SetOpisBis(Text);
}

// Exports the stores, cash desks and accounts chosen in the parameters. FileName is an output: it
// takes the export file's name when EXPORT_GX_AUTO_ACCOUNT is on and is emptied when it is off,
// and stays untouched if the operation stops before that point.
bool TQwExportImport::ExportForAccounting(quint8 Kind, const QString& GroupName, bool ShowOptions,
    QString& FileName, const QString& Exporter)
{
    const ByteScope operation(Operation, 2);
    const double start = sys::toSerial(sys::now());
    BeginExport();
    try {
        if (!PrepareAdapters(GroupName, true, false, true)) {
            closeOperation(GroupName, ExportReportTitle);
            return false;
        }
        if (Params)
            Params->LoadFrom(AccountingParamsPath);
        WriteHeader(Exporter);
        writeRunMetadata();
        setUpProgress(ExportText);
        if (ShowOptions)
            confirmOptions(AccountingOptionsViewGuid, Params.get(), Kind);
        if (Params)
            Params->SaveTo(AccountingParamsPath);
        db::Dataset* params = paramsDataset();
        // IDs and names are two parallel lists matched by position. When their lengths differ,
        // both are dropped and nothing of that sort is exported: "1,2" with "A,B,C" gives two
        // empty lists.
        const auto selection = [params](const char* ids, const char* names) {
            const QStringList idList
                = commaText(params ? params->findField(QString::fromLatin1(ids)) : nullptr);
            const QStringList nameList
                = commaText(params ? params->findField(QString::fromLatin1(names)) : nullptr);
            return idList.size() == nameList.size() ? std::pair{idList, nameList}
                                                    : std::pair{QStringList(), QStringList()};
        };
        const auto flag = [params](const char* name) {
            const db::Field* field
                = params ? params->findField(QString::fromLatin1(name)) : nullptr;
            return field && !field->isNull() && field->asBoolean();
        };
        // A missing or null field reads as 0, which the checks against 1 below take as off.
        const auto number = [params](const char* name) {
            const db::Field* field
                = params ? params->findField(QString::fromLatin1(name)) : nullptr;
            return field && !field->isNull() ? field->asInteger() : 0;
        };
        const auto [storeIds, storeNames]
            = selection("EXPORT_GX_SEL_MAG", "EXPORT_GX_SEL_MAGNAMES");
        const auto [deskIds, deskNames]
            = selection("EXPORT_GX_SEL_CASHDESKS", "EXPORT_GX_SEL_CASHDESKNAMES");
        const auto [accountIds, accountNames]
            = selection("EXPORT_GX_SEL_BANKACCOUNTS", "EXPORT_GX_SEL_BANKACCOUNTNAMES");
        // An upper bound: three stores, two desks and one account give 3 + 2 + 1 + 3 = 9. The
        // stores take no steps when EXPORT_JX_KSIEG is off, and the payment lists none when
        // neither switch is 1, so the bar can end early.
        startMain(int(storeIds.size() + deskIds.size() + accountIds.size()) + 3);
        if (flag("EXPORT_JX_KSIEG"))
            for (int i = 0; i < storeIds.size(); ++i) {
                SetProgressText(
                    QStringLiteral("Eksport dokumentów magazynowych z ") + quoted(storeNames[i]));
                setStoreParams(storeIds[i].toInt());
                exportStoreKinds(GroupName);
                stepMain();
            }
        for (int i = 0; i < deskIds.size(); ++i) {
            SetProgressText(QStringLiteral("Eksport raportów kasowych z ") + quoted(deskNames[i]));
            const int id = deskIds[i].toInt();
            editParams(
                [id](db::Dataset& params) {
                    setParam(params, QStringLiteral("EXPORT_CASH_REPORTS_CASH_DESK"), id);
                    setParam(params, QStringLiteral("EXPORT_CASH_DOCS_CASH_DESK"), id);
                },
                true);
            exportKinds(GroupName, {19, 20});
            stepMain();
        }
        for (int i = 0; i < accountIds.size(); ++i) {
            SetProgressText(
                QStringLiteral("Eksport wyciągów bankowych z ") + quoted(accountNames[i]));
            const int id = accountIds[i].toInt();
            editParams(
                [id](db::Dataset& params) {
                    setParam(params, QStringLiteral("EXPORT_BANK_STATEMENTS_BANK_ACCOUNT_ID"), id);
                },
                true);
            exportKinds(GroupName, {21});
            stepMain();
        }
        setBisText(QStringLiteral("Eksport definicji kwot eksportu"));
        exportKinds(GroupName, {75});
        if (number("EXPORT_YD_LISTY_ETAT") == 1 || number("EXPORT_YD_LISTY_CYWIL") == 1) {
            setBisText(QStringLiteral("Eksport list płatniczych"));
            exportKinds(GroupName, {77});
            stepMain();
        }
        setBisText(QStringLiteral("Eksport dokumentów komensat"));
        exportKinds(GroupName, {113});
        stepMain();
        exportCommonKinds(GroupName,
            {{QStringLiteral("Eksport artykułów"), 46},
                {QStringLiteral("Eksport grup artykułów"), 47},
                {QStringLiteral("Eksport kontrahentów"), 85},
                {QStringLiteral("Eksport grup kontrahentów"), 86},
                {QStringLiteral("Eksport działów"), 107},
                {QStringLiteral("Eksport rozrachunków"), 61},
                {QStringLiteral("Eksport znaczników"), 95},
                {QStringLiteral("Eksport dokumentów wydarzeń"), 22},
                {QStringLiteral("Eksport miejsc użytkowania"), 27},
                {QStringLiteral("Eksport rodzajów księgowych"), 28}},
            false);
        const QString fileName = paramsFileName(params);
        // Set before the save, so the name is given even if the write then fails; the return value
        // tells which.
        FileName = flag("EXPORT_GX_AUTO_ACCOUNT") ? fileName : QString();
        stopProgress();
        const bool saved = SaveToFile(fileName, false, false);
        if (saved) {
            noteRun(true, fileName, start);
            if (showFileAfterExport(params))
                openShownFile(fileName);
            else
                ShowMessageBox(QStringLiteral("Eksport dokumentów do pliku ") + quoted(fileName)
                        + QStringLiteral(" został przeprowadzony poprawnie."),
                    QStringLiteral("Informacja"), MsgFlags::OK | MsgFlags::IconInformation);
        }
        closeOperation(GroupName, ExportReportTitle);
        return saved;
    } catch (const OperationStopped&) {
        closeOperation(GroupName, ExportReportTitle);
        return false;
    } catch (...) {
        // Report, end of run and release, then the caller sees the error.
        closeOperation(GroupName, ExportReportTitle);
        throw;
    }
}

bool TQwExportImport::OpenImportFile(const QString& FileName, QString& ChosenName, bool Spare)
{
    if (!RunModule)
        return false;
    QString file = FileName.trimmed();
    // A given name goes straight on; a blank one opens the dialog in the folder of the stored file
    // name, if there is one. Cancelling returns false with no message and leaves ChosenName alone.
    if (file.isEmpty()) {
        OpenDialogRequest request;
        request.title = QStringLiteral("Wybór pliku do zaimportowania");
        request.defaultExt = QStringLiteral("xml");
        request.filter = QStringLiteral("Pliki XML (*.xml)|*.xml");
        if (const QString stored = paramsFileName(paramsDataset()); !stored.isEmpty())
            request.initialDir = QFileInfo(stored).absolutePath();
        file = ExecuteOpenDialog(request);
        if (file.isEmpty())
            return false;
    }
    ChosenName = file;
    // Here a row is appended when the open parameters are empty, so the chosen file is kept for a
    // later SaveTo.
    editParams(
        [&file](db::Dataset& params) { setParam(params, QStringLiteral("FILE_NAME"), file); });
    // From here problem carries the first thing that went wrong; while it is empty the next check
    // runs, and its text is shown once at the end.
    QString problem = ImportFileProblem(file);
    bool loaded = false;
    if (problem.isEmpty()) {
        const ui::WaitCursor wait;
        TQwVirtualDataset& header = RunModule->vdstHeader;
        if (header.Adapter) {
            // The header is closed before the load and opened after it, so that it takes its rows
            // from the new document.
            header.close();
            header.Adapter->LoadFromFile(file);
            TQzXMLVirtualDataSetAdapter* loader = RunModule->XmlAdapter;
            if (const xml::ParseError* error = loader ? loader->GetParseError() : nullptr) {
                problem = QStringLiteral("Plik „%1” nie jest poprawnym plikiem XML (wiersz %2, "
                                         "kolumna %3): %4.")
                              .arg(QDir::toNativeSeparators(file))
                              .arg(error->line)
                              .arg(error->linePos)
                              .arg(error->reason);
            } else {
                header.open();
                // Well-formed XML without the QUVO_QW/EXPORT element ends up here with no header
                // row.
                loaded = header.recordCount() > 0;
                if (!loaded)
                    problem = QStringLiteral("Plik „%1” nie jest plikiem wymiany danych: brak "
                                             "w nim elementu QUVO_QW/EXPORT.")
                                  .arg(QDir::toNativeSeparators(file));
            }
        }
        // The layouts are opened after the header, as their rows hang under it. A problem found
        // now returns false although loaded is true.
        if (loaded)
            problem = openImportData(file, true);
    }
    if (!problem.isEmpty()) {
        ShowMessageBox(problem + QStringLiteral("\rNie zaimportowano żadnych danych z tego pliku."),
            QStringLiteral("Błąd"), MsgFlags::OK | MsgFlags::IconError);
        return false;
    }
    // The version is checked after a failed load as well: an empty header
    // has no version.
    checkVersion();
    return loaded;
}

// Returns an empty text when no conversion failed. Opens each layout and, if asked, lets it adjust
// its fields, then reads the rows so that a bad value is found before an adapter runs. Just
// ConversionError becomes a text; other errors go to the caller.
QString TQwExportImport::openImportData(const QString& file, bool prepareFields)
{
    try {
        QList<TQwVirtualDataset*> datasets;
        for (const QwPtr<IQwExportImportData>& data : Data)
            if (data) {
                // Opening comes before PrepareFields, and Data is walked by kind number: 75 is
                // open when 77 looks into it for its extra fields.
                data->OpenAll();
                if (prepareFields)
                    data->PrepareFields();
                for (int i = 0; i < data->GetDatasetCount(); ++i)
                    if (auto* dataset
                        = dynamic_cast<TQwVirtualDataset*>(data->GetDataset(quint8(i))))
                        datasets.append(dataset);
            }
        readEveryRow(RunModule->vdstHeader, {});
        // A walk starts at datasets without a Master(); a detail is read from its master's rows,
        // where its own rows are in reach.
        for (TQwVirtualDataset* dataset : datasets)
            if (!dataset->Master() && dataset->isActive())
                readEveryRow(*dataset, datasets);
        return {};
    } catch (const db::ConversionError& error) {
        return conversionProblem(file, error);
    }
}

QString TQwExportImport::conversionProblem(const QString& file, const db::ConversionError& error)
{
    const QString value = error.value().toString();
    // The engine names the row by its line in the file: the element whose
    // attribute holds the value that did not convert.
    const xml::Node row = RunModule && RunModule->XmlAdapter
        ? elementWith(RunModule->XmlAdapter->DataDocument().node(), error.fieldName(), value)
        : xml::Node();
    const QString where = row.isNull() ? QStringLiteral("w jednym z wierszy")
                                       : QStringLiteral("w wierszu %1 (element %2 w %3)")
                                             .arg(row.line())
                                             .arg(row.name(), row.parent().name());
    return QStringLiteral("Plik „%1”: %2 pole %3 ma wartość „%4”, której nie można "
                          "odczytać (%5).")
        .arg(QDir::toNativeSeparators(file), where, error.fieldName(), value, error.message());
}

QString TQwExportImport::importFailure(const QString& file, const sys::Error& error)
{
    // A silent abort gives an empty text, which showImportFailure does not show. The special cases
    // are tested first because any other sys::Error ends in the general message below.
    if (dynamic_cast<const db::SilentAbort*>(&error))
        return {};
    if (const auto* conversion = dynamic_cast<const db::ConversionError*>(&error))
        return conversionProblem(file, *conversion)
            + QStringLiteral("\rNie zaimportowano żadnych danych z tego pliku.");
    return QStringLiteral("Import z pliku „%1” został przerwany: %2")
        .arg(QDir::toNativeSeparators(file), error.message());
}

void TQwExportImport::showImportFailure(const QString& text)
{
    if (!text.isEmpty())
        ShowMessageBox(text, QStringLiteral("Błąd"), MsgFlags::OK | MsgFlags::IconError);
}

void TQwExportImport::checkVersion()
{
    TQwVirtualDataset& header = RunModule->vdstHeader;
    // Warns and lets the import go on; neither box changes the result. The version is compared as
    // text with "12", the number WriteHeader writes.
    header.first();
    const QString version = header.fieldByName(QStringLiteral("WERSJA")).asString().trimmed();
    if (version.isEmpty())
        ShowMessageBox(QStringLiteral("We wskazanym pliku brak jest informacji o wersji "
                                      "eksportu.\rW przypadku importu tego pliku mogą wystąpić "
                                      "problemy."),
            QStringLiteral("Ostrzeżenie"), MsgFlags::OK | MsgFlags::IconWarning);
    else if (version != QStringLiteral("12"))
        ShowMessageBox(QStringLiteral("Wersja pliku eksportu (") + version
                + QStringLiteral(") nie jest zgodna z wersją importu ")
                + QStringLiteral("obsługiwaną przez program (") + QStringLiteral("12")
                + QStringLiteral(").") + u'\r'
                + QStringLiteral("W przypadku importu tego pliku mogą wystąpić problemy."),
            QStringLiteral("Ostrzeżenie"), MsgFlags::OK | MsgFlags::IconWarning);
}

void TQwExportImport::prepareImporters(const QString& GroupName, int ExceptKind)
{
    TQwAdapterGroupRec* found = group(GroupName);
    if (!found)
        return;
    // The importers are gathered before one is prepared, so a Prepare that registers or releases
    // adapters does not disturb the loop over the group.
    QList<QwPtr<IQwImportAdapter>> importers;
    // ExceptKind is an int so that -1 can mean no exception: Kind is unsigned and cannot equal it.
    for (const TQwAdapterRec& rec : found->Adapters)
        if (rec.Importable && rec.Instance && rec.Kind != ExceptKind)
            if (const QwPtr<IQwImportAdapter> importer = qwCast<IQwImportAdapter>(rec.Instance))
                importers.append(importer);
    for (const QwPtr<IQwImportAdapter>& importer : importers)
        importer->Prepare();
}

bool TQwExportImport::headerHasRows()
{
    if (!RunModule)
        return false;
    // Refreshes as well as counts; ImportWithValues calls it for the refresh alone.
    RunModule->vdstHeader.refresh();
    return RunModule->vdstHeader.recordCount() > 0;
}

void TQwExportImport::noteRun(bool IsExport, const QString& FileName, double Start)
{
    // The report's header reads these four, so this has to be called before the report is shown.
    // The end time is taken here.
    RunIsExport = IsExport;
    RunFileName = FileName;
    RunStart = Start;
    RunEnd = sys::toSerial(sys::now());
}

bool TQwExportImport::ImportFromFile(
    const QString& GroupName, bool ShowOptions, int Spare, const QString& FileName, bool InitParams)
{
    const double start = sys::toSerial(sys::now());
    if (!group(GroupName))
        return false;
    BeginExport();
    // Set for the length of the import; each way out below goes through close, which puts it back
    // to 0.
    ImportMode = 1;
    const auto close = [&] {
        EndExport();
        ReleaseAdapters(GroupName, false);
        ImportMode = 0;
    };
    QString chosen = FileName;
    try {
        // Adapters, stored parameters, file, Prepare, options window, in this order: the adapters
        // set their parameters before the stored ones are loaded over them, and the window comes
        // once the file is known to be readable.
        PrepareAdapters(GroupName, false, true, InitParams);
        if (Params)
            Params->LoadFrom(ParamsPath);
        if (!OpenImportFile(FileName, chosen, false)) {
            close();
            return false;
        }
        setUpProgress(ImportText);
        prepareImporters(GroupName, -1);
        if (ShowOptions)
            confirmOptions(ImportOptionsViewGuid, nullptr, 0);
        if (Params)
            Params->SaveTo(ParamsPath);
        {
            // The block ends the wait cursor before the report window opens.
            const ui::WaitCursor wait;
            if (headerHasRows()) {
                startMain(112);
                if (!runKinds(GroupName, false, ImportText, true))
                    throw OperationStopped();
            }
            stopProgress();
        }
        noteRun(false, chosen, start);
        ShowReport(ImportReportTitle);
        close();
        return true;
    } catch (const OperationStopped&) {
        close();
        return false;
    } catch (const sys::Error& error) {
        // The text is made before close, because finding the bad row needs the loaded document,
        // and shown after it, when the run is already gone.
        const QString text = importFailure(chosen, error);
        close();
        showImportFailure(text);
        return false;
    } catch (...) {
        // End of run and release, then the caller sees the error.
        close();
        throw;
    }
}

bool TQwExportImport::ImportLoadedFile(
    const QString& GroupName, quint8 Kind, const QString& FileName, bool ShowReport)
{
    if (!adapter(GroupName, Kind))
        return false;
    const double start = sys::toSerial(sys::now());
    // Joins a run that is already open and then leaves that run to its owner; a run begun here is
    // ended here. No file is loaded by this method: FileName serves the report and the messages.
    const bool ownRun = !RunModule;
    if (ownRun)
        BeginExport();
    ImportMode = 2;
    const auto close = [&] {
        if (ownRun)
            EndExport();
        // ReleaseAdapters would end the run in any case, also one that belongs to the caller, so
        // the instances are reset here.
        if (TQwAdapterGroupRec* found = group(GroupName))
            for (TQwAdapterRec& rec : found->Adapters)
                rec.Instance.reset();
        ImportMode = 0;
    };
    try {
        PrepareAdapters(GroupName, false, true, false);
        setUpProgress(ImportText);
        // Kind is left out of Prepare; the run below still goes through the group's importable
        // kinds.
        prepareImporters(GroupName, Kind);
        bool done = true;
        {
            const ui::WaitCursor wait;
            done = runKinds(GroupName, false, ImportText, true);
            stopProgress();
        }
        if (!done)
            throw OperationStopped();
        noteRun(false, FileName, start);
        if (ShowReport)
            this->ShowReport(ImportReportTitle);
        close();
        return true;
    } catch (const OperationStopped&) {
        close();
        return false;
    } catch (const sys::Error& error) {
        const QString text = importFailure(FileName, error);
        close();
        showImportFailure(text);
        return false;
    } catch (...) {
        // Release, then the caller sees the error.
        close();
        throw;
    }
}

bool TQwExportImport::ImportSalesData(const QString& FileName, bool Spare)
{
    // Keeps the progress bars down during the import. Both the early return and close have to
    // switch it off again, as the flag belongs to the engine and outlasts this call.
    Quiet = true;
    bool result = false;
    const auto close = [&] {
        // true closes the parameters' dataset too, and ReleaseAdapters also ends the run, so there
        // is no EndExport here.
        ReleaseAdapters(SalesGroupName, true);
        ImportMode = 0;
        Quiet = false;
    };
    if (!group(SalesGroupName)) {
        Quiet = false;
        return false;
    }
    BeginExport();
    ImportMode = 1;
    try {
        PrepareAdapters(SalesGroupName, false, true, true);
        if (Params)
            Params->LoadFrom(ParamsPath);
        // These fixed choices are set after LoadFrom, so they win over the stored ones. This
        // method does not save them back, so the parameters kept under ParamsPath stay as they
        // were.
        editParams([](db::Dataset& params) {
            const std::pair<const char*, QVariant> switches[] = {
                {"IMPORT_FS", 2},
                {"IMPORT_FS_ORIG_DATE", true},
                {"IMPORT_FS_DATE", sys::today()},
                {"IMPORT_ARTICLES", 0},
                {"IMPORT_ARTICLE_GROUPS", 0},
                {"IMPORT_CONTACTS", 1},
                {"IMPORT_CONTACT_GROUPS", 1},
                {"IMPORT_PAYMENT_METHODS", 0},
                {"IMPORT_FS_VAT_RATES", 0},
                {"IMPORT_FS_SELL_PRICES_ZD", 1},
                {"IMPORT_FS_DISCOUNTS_ZD", 1},
                {"IMPORT_FS_PAYMENT_ACTION_ZD", 1},
                {"IMPORT_FS_PAYMENT_METHOD_ZD", 0},
                {"IMPORT_FS_SELL_PRICES_ZO", 1},
                {"IMPORT_FS_DISCOUNTS_ZO", 1},
                {"IMPORT_FS_PAYMENT_ACTION_ZO", 1},
                {"IMPORT_FS_PAYMENT_METHOD_ZO", 0},
                {"IMPORT_FS_DOC_TYPE", 0},
            };
            for (const auto& [name, value] : switches)
                setParam(params, QString::fromLatin1(name), value);
        });
        QString chosen;
        if (OpenImportFile(FileName, chosen, false)) {
            prepareImporters(SalesGroupName, -1);
            const ui::WaitCursor wait;
            // Sets the whole Selection() of the kind 37 adapter, as no options window is shown
            // here in which the user could choose.
            if (TQwAdapterRec* orders = adapter(SalesGroupName, 37); orders && orders->Instance)
                if (const QwPtr<IQwImportAdapter> importer
                    = qwCast<IQwImportAdapter>(orders->Instance))
                    importer->Selection().fill(true);
            // The result tells that the file had a header row; what runKinds returns does not
            // change it.
            result = headerHasRows();
            if (result)
                runKinds(SalesGroupName, false, {}, false);
        }
    } catch (const sys::Error& error) {
        const QString text = importFailure(FileName, error);
        close();
        showImportFailure(text);
        return false;
    } catch (...) {
        // End of run and release, then the caller sees the error.
        close();
        throw;
    }
    close();
    return result;
}

bool TQwExportImport::ImportWithValues(const QString& GroupName, bool ShowOptions,
    QIODevice* Stream, const QStringList& Names, const QVariantList& Values)
{
    // A stream has no file name; the messages name what it is.
    const QString StreamName = QStringLiteral("dane wymiany ze strumienia");
    if (!group(GroupName))
        return false;
    BeginExport();
    const auto close = [&] {
        EndExport();
        ReleaseAdapters(GroupName, false);
    };
    try {
        PrepareAdapters(GroupName, false, true, true);
        // No abort while the stream loads; setUpProgress allows it afterwards.
        SetCanAbort(false);
        SetProgressText(QStringLiteral("Trwa ładowanie danych"));
        startMain(1);
        bool loaded = false;
        if (Stream && RunModule->vdstHeader.Adapter) {
            TQwVirtualDataset& header = RunModule->vdstHeader;
            header.close();
            header.Adapter->LoadFromStream(*Stream);
            TQzXMLVirtualDataSetAdapter* loader = RunModule->XmlAdapter;
            if (!loader || !loader->GetParseError()) {
                header.open();
                loaded = header.recordCount() > 0;
            }
        }
        stopProgress();
        // Bad XML, a missing header and a missing stream or adapter end alike, without a message;
        // the caller sees false alone.
        if (!loaded) {
            close();
            return false;
        }
        // With false the layouts keep their own fields, so kind 77 gets no extra amount fields
        // here, unlike in OpenImportFile.
        if (const QString problem = openImportData(StreamName, false); !problem.isEmpty()) {
            close();
            ShowMessageBox(
                problem + QStringLiteral("\rNie zaimportowano żadnych danych z tego pliku."),
                QStringLiteral("Błąd"), MsgFlags::OK | MsgFlags::IconError);
            return false;
        }
        setUpProgress(ImportText);
        prepareImporters(GroupName, -1);
        editParams([&](db::Dataset& params) {
            // Pairs by position up to the shorter list: three names with two values leave the
            // third parameter as it was. Being set after InitParams, the values replace what the
            // adapters put there, and the options window still comes after them.
            for (int i = 0; i < Names.size() && i < Values.size(); ++i)
                setParam(params, Names[i], Values[i]);
        });
        if (ShowOptions)
            confirmOptions(ImportOptionsViewGuid, nullptr, 0);
        {
            const ui::WaitCursor wait;
            // Called for its refresh; the result is not needed, since an empty header was turned
            // away above.
            headerHasRows();
            startMain(112);
            if (!runKinds(GroupName, false, ImportText, true))
                throw OperationStopped();
            stopProgress();
        }
        ShowReport(ImportReportTitle);
        close();
        return true;
    } catch (const OperationStopped&) {
        close();
        return false;
    } catch (const sys::Error& error) {
        const QString text = importFailure(StreamName, error);
        close();
        showImportFailure(text);
        return false;
    } catch (...) {
        // End of run and release, then the caller sees the error.
        close();
        throw;
    }
}

void TQwExportImport::ShowReport(const QString& Title)
{
    // Empties the report on each way out, also when there is no view to show it, so its lines do
    // not turn up in a later report.
    struct Clear {
        QList<TQwReportLine>& report;
        ~Clear() { report.clear(); }
    } clear{Report};
    // An operation that reported nothing opens no window, not even for the header.
    if (Report.isEmpty())
        return;
    const QwPtr<IQwReportView> view = qwCast<IQwReportView>(service(ReportViewServiceGuid));
    if (!view)
        return;
    view->Clear();
    view->SetTitle(Title);
    view->SetDefaultFont(0, 8, 0, 0, 10, ReportFont, 0);
    writeReportHeader(*view.get());
    // Kind picks the look: 1 is a bold line, 2 navy italics with a blank line after, 3 underlined;
    // any other value is a plain line with a dash in front.
    for (const TQwReportLine& line : Report)
        switch (line.Kind) {
        case 1:
            view->AddStyledLine(line.Text, 0, 0, 0, 0, ReportFont, rfsBold, 8);
            break;
        case 2:
            view->AddStyledLine(line.Text, Navy, 0, 0, 0, ReportFont, rfsItalic, 8);
            view->AddStyledLine({}, Navy, 0, 0, 0, ReportFont, rfsItalic, 8);
            break;
        case 3:
            view->AddStyledLine(line.Text, 0, 0, 0, 0, ReportFont, rfsUnderline, 8);
            break;
        default:
            view->AddLine(QStringLiteral("- ") + line.Text);
            break;
        }
    if (const QwPtr<IQwView> window = qwCast<IQwView>(view)) {
        window->ShowModal(nullptr);
        window->Close();
    }
    QCoreApplication::processEvents();
}

void TQwExportImport::writeReportHeader(IQwReportView& view)
{
    const QString what = RunIsExport ? QStringLiteral("eksportu") : QStringLiteral("importu");
    // A part that is missing cuts the header short: without the program service or the user
    // service it returns there, leaving out the file and the times as well. An exception ends it
    // in the same way, and ShowReport still writes the report lines.
    try {
        view.AddStyledLine(QStringLiteral("Raport z ") + what, 0, 0, 0, 0, ReportFont, rfsBold, 12);
        view.AddStyledLine({}, Navy, 0, 0, 0, ReportFont, 0, 4);
        const QwPtr<IQwProgramInfo> program
            = qwCast<IQwProgramInfo>(service(ProgramInfoServiceGuid));
        if (!program)
            return;
        QString name;
        program->GetProgramName(name);
        view.AddLine(QStringLiteral("Program: ") + name);
        const QwPtr<IQwUserInfo> user = qwCast<IQwUserInfo>(service(UserInfoServiceGuid));
        if (!user)
            return;
        QString userName;
        QString userId;
        user->GetUserName(userName);
        user->GetUserId(userId);
        view.AddLine(
            QStringLiteral("Użytkownik: ") + userName + QStringLiteral(" (") + userId + u')');
        const auto stamp = [](const QDateTime& at) {
            return sys::formatDateTime(at, QStringLiteral("ddddd tt"));
        };
        if (!RunFileName.isEmpty()) {
            const QFileInfo file(RunFileName);
            view.AddLine((RunIsExport ? QStringLiteral("Wyeksportowany plik: ")
                                      : QStringLiteral("Importowany plik: "))
                + RunFileName + QStringLiteral(" (")
                + sys::formatFloat(double(file.size()), QStringLiteral("### ### ### ##0")).trimmed()
                + QStringLiteral(" bajtów, ") + stamp(file.lastModified()) + u')');
        }
        view.AddLine(QStringLiteral("Rozpoczęcie ") + what + QStringLiteral(": ")
            + stamp(sys::dateTimeFromSerial(RunStart)));
        view.AddLine(QStringLiteral("Zakończenie ") + what + QStringLiteral(": ")
            + stamp(sys::dateTimeFromSerial(RunEnd)));
        view.AddStyledLine({}, Navy, 0, 0, 0, ReportFont, 0, 8);
    } catch (const std::exception&) {
        // The header is written as far as it gets; the lines follow.
    }
}

// ---- registration ----

void RegisterExportImportService()
{
    if (!QwApi)
        return;
    // The factory makes the engine when it is called and hands it over as IQwUnknown.
    QwApi->RegisterFactory(
        [](QwPtr<IQwUnknown>& Intf) {
            Intf = qwCast<IQwUnknown>(static_cast<IQwExportImport*>(new TQwExportImport));
        },
        ExportImportServiceGuid, true, true);
    // This service is registered but its factory yields null, so whoever asks for it has to cope
    // with no object.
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
