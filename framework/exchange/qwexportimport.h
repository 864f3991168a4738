#pragma once

#include "common/forms/uqwprogressform.h"
#include "common/qw/qwaggregobject.h"
#include "common/qw/qzxmlvirtualdatasetadapter.h"
#include "framework/exchange/qweivirtualdm.h"
#include "framework/exchange/qwexportimportintf.h"
#include "platform/db/error.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

// The kinds the engine's loops visit: 1 to 113.
inline constexpr quint8 QwFirstKind = 1;
inline constexpr quint8 QwLastKind = 113;

// The data module of one run: the header dataset ("QUVO_QW" / "EXPORT") over
// a new XML adapter, its data source and the run's progress window.
class TQwImportExportDM : public QObject {
    Q_OBJECT

public:
    TQwImportExportDM();
    ~TQwImportExportDM() override;

    TQwVirtualDataset vdstHeader{QStringLiteral("vdstHeader")};
    db::DataSource dseHeader{&vdstHeader};
    TQwProgressForm qwProgressBar;
    // The adapter the module made; null when it could not be made.
    QwPtr<IQwUnknown> Adapter;
    // The same adapter as its class, for its load error and document.
    TQzXMLVirtualDataSetAdapter* XmlAdapter = nullptr;
};

// The layout class of a document kind: makes a fresh layout data module.
using TQwLayoutClass = std::function<std::unique_ptr<TQwEIVirtualDM>()>;

// The layout object of one kind during a run: the layout data module hung
// under the run's header and given the run's adapter. Destroying it closes
// the datasets, disconnects them and frees the module.
class TQwExportImportData final : public TQwAggregObject, public IQwExportImportData {
public:
    TQwExportImportData(TQwLayoutClass LayoutClass, IQwExportImport& Engine);
    ~TQwExportImportData() override;

    void* queryInterface(const QUuid& iid) override;
    void addRef() override { TQwAggregObject::addRef(); }
    void release() override { TQwAggregObject::release(); }

    TQwEIVirtualDM* Layout() const { return Layout_.get(); }

    void OpenAll() override;
    db::Dataset* GetDataset(quint8 Index) override;
    void Recreate() override;
    void WriteMetadata(quint8 Index) override;
    void WriteAllMetadata() override;
    void DisableControls() override;
    void EnableControls() override;
    int GetDatasetCount() override;
    void PrepareFields() override;

    // Closes every dataset of the layout.
    void CloseAll();

private:
    void create();
    void destroyLayout();

    TQwLayoutClass LayoutClass;
    IQwExportImport& Engine;
    std::unique_ptr<TQwEIVirtualDM> Layout_;
};

// The export and import engine (see IQwExportImport). The registry makes one
// through RegisterExportImportService's factory and keeps it; at creation it
// attaches the four sibling modules that the registry offers.
class TQwExportImport final : public TQwAggregObject, public IQwExportImport {
public:
    TQwExportImport();
    ~TQwExportImport() override;

    void* queryInterface(const QUuid& iid) override;
    void addRef() override { TQwAggregObject::addRef(); }
    void release() override { TQwAggregObject::release(); }
    void AfterCreate() override;

    int ClearAdapterGroup(const QString& GroupName) override;
    bool PrepareAdapters(
        const QString& GroupName, bool ForExport, bool ForImport, bool InitParams) override;
    bool RegisterAdapterGroup(const QString& GroupName, const QString& Description) override;
    void AddReportLine(const QString& Text, quint8 Kind) override;
    int ReleaseAdapters(const QString& GroupName, bool CloseParams) override;
    int UnregisterAdapterGroup(const QString& GroupName) override;
    void SetProgressText(const QString& Text) override;
    void SetCanAbort(bool CanAbort) override;
    void StepProgress(bool& Aborted, const QString& Text) override;
    void StepProgressBis(bool& Aborted) override;
    void StartProgressBis(int Max, const QString& Text, int MainMin, int BisMin) override;
    void StopProgressBis() override;
    void StopProgress() override;
    bool SetQuiet(bool Quiet) override;
    bool GetQuiet() override { return Quiet; }
    bool ExportToFile(const QString& GroupName, bool ShowOptions, const QString& Exporter) override;
    bool ExportWithParams(
        const QString& GroupName, IQwExportImportParams* Params, const QString& Exporter) override;
    bool ExportStoresAndAccounts(const QString& GroupName, db::Dataset* Stores, int Spare,
        db::Dataset* BankAccounts, std::function<void(int StoreId)> OnStore,
        const QString& Exporter) override;
    bool ExportForAccounting(quint8 Kind, const QString& GroupName, bool ShowOptions,
        QString& FileName, const QString& Exporter) override;
    void GetAdapter(const QString& GroupName, quint8 Kind, bool ForExport, bool ForImport,
        bool InitParams, QwPtr<IQwUnknown>& Adapter) override;
    int ReleaseAdapter(const QString& GroupName, quint8 Kind) override;
    void FindAdapter(const QString& GroupName, quint8 Kind, QwPtr<IQwUnknown>& Adapter) override;
    void GetData(quint8 Kind, QwPtr<IQwExportImportData>& Data) override;
    db::DataSource* GetHeaderSource() override;
    void GetXmlAdapter(QwPtr<IQzXMLVirtualDataSetAdapter>& Adapter) override;
    bool ImportFromFile(const QString& GroupName, bool ShowOptions, int Spare,
        const QString& FileName, bool InitParams) override;
    bool ImportLoadedFile(
        const QString& GroupName, quint8 Kind, const QString& FileName, bool ShowReport) override;
    bool ImportSalesData(const QString& FileName, bool Spare) override;
    bool ImportWithValues(const QString& GroupName, bool ShowOptions, QIODevice* Stream,
        const QStringList& Names, const QVariantList& Values) override;
    bool OpenImportFile(const QString& FileName, QString& ChosenName, bool Spare) override;
    bool RegisterAdapter(const QString& GroupName, quint8 Kind, bool Importable, bool Exportable,
        TQwAdapterFactory Factory) override;
    bool SaveToFile(const QString& FileName, bool Open, bool Ask) override;
    bool SaveToStream(QIODevice& Stream) override;
    const QList<TQwReportLine>& GetReport() override { return Report; }
    void ShowReport(const QString& Title) override;
    void BeginExport() override;
    void EndExport() override;
    bool IsActive() override { return RunModule != nullptr; }
    void GetKindName(quint8 Kind, QString& Name) override;
    void SetContext(IQwUnknown* Context, qint32 Value) override;
    void ClearContext() override { Context.reset(); }
    void GetContext(QwPtr<IQwUnknown>& Context) override { Context = this->Context; }
    qint32 GetContextValue() override { return ContextValue; }
    quint8 GetOperation() override { return Operation; }
    quint8 GetImportMode() override { return ImportMode; }
    void WriteHeader(const QString& Exporter) override;
    void SetStopBisLock(bool Lock) override;
    quint8 SetTag(quint8 Tag) override;
    quint8 GetTag() override { return Tag; }

    // The run's data module, null outside a run.
    TQwImportExportDM* Run() const { return RunModule.get(); }

private:
    struct TQwAdapterRec {
        quint8 Kind = 0;
        bool Importable = false;
        bool Exportable = false;
        TQwAdapterFactory Factory;
        QwPtr<IQwUnknown> Instance;
    };
    struct TQwAdapterGroupRec {
        QString Name;
        QString Description;
        QList<TQwAdapterRec> Adapters;
    };

    TQwAdapterGroupRec* group(const QString& name);
    TQwAdapterRec* adapter(const QString& groupName, quint8 kind);
    bool progressShown() const;

    // The parameter dataset of the run, null without a parameter object.
    db::Dataset* paramsDataset() const;
    // Changes the parameters in one edit and post; onlyWithRow leaves an
    // empty parameter dataset alone, otherwise it gets its row.
    void editParams(const std::function<void(db::Dataset&)>& change, bool onlyWithRow = false);
    static void setParam(db::Dataset& params, const QString& name, const QVariant& value);
    void setStoreParams(int StoreId);
    QString paramsFileName(db::Dataset* params) const;
    bool showFileAfterExport(db::Dataset* params) const;
    void initAdapterParams(TQwAdapterRec& rec, bool forImport);

    // The progress window of an engine-driven operation.
    void setUpProgress(const QString& text);
    void startMain(int Max);
    void stopProgress();
    void setBisText(const QString& Text);
    bool progressAborted() const;
    // Steps the main bar; a pressed abort button stops the operation.
    void stepMain();

    void writeRunMetadata();
    // Shows an options window; anything but its confirmation stops the operation.
    void confirmOptions(const QUuid& view, IQwUnknown* param, quint8 kind);
    // The kind loop: false when an adapter answered false.
    bool runKinds(const QString& GroupName, bool ForExport, const QString& Text, bool Steps);
    // Exports the kinds in this order, each by its adapter when it has an instance.
    void exportKinds(const QString& GroupName, std::initializer_list<quint8> Kinds);
    void exportStoreKinds(const QString& GroupName);
    void exportCommonKinds(
        const QString& GroupName, const QList<QPair<QString, quint8>>& Kinds, bool Compensations);
    void openShownFile(const QString& FileName);
    // Shows the report, ends the run and releases the group's adapters.
    void closeOperation(const QString& GroupName, const QString& Title);
    void checkVersion();
    // Opens the layouts of a loaded file (and prepares their fields) and reads
    // every row once, before any adapter takes one; the text naming the file,
    // the line of the row and the field whose value does not convert, or empty.
    QString openImportData(const QString& file, bool prepareFields);
    // The value that did not convert, its field and the line of its row.
    QString conversionProblem(const QString& file, const db::ConversionError& error);
    // What the user is told when an import of `file` stops on `error`; empty
    // for a silent abort. Taken before the run ends, while the file is loaded.
    QString importFailure(const QString& file, const sys::Error& error);
    static void showImportFailure(const QString& text);
    void prepareImporters(const QString& GroupName, int ExceptKind);
    bool headerHasRows();
    // What the report header says about the run that ends now.
    void noteRun(bool IsExport, const QString& FileName, double Start);
    void writeReportHeader(IQwReportView& view);

    quint8 Tag = 0;
    bool RunIsExport = true;
    QString RunFileName;
    double RunStart = -1.0;
    double RunEnd = -1.0;
    QString LastReportText;
    quint8 Operation = 0;
    quint8 ImportMode = 0;
    QwPtr<IQwUnknown> Context;
    qint32 ContextValue = 0;
    bool Quiet = false;
    QList<TQwAdapterGroupRec> AdapterGroups;
    std::unique_ptr<TQwImportExportDM> RunModule;
    QwPtr<IQwExportImportParams> Params;
    QList<TQwReportLine> Report;
    std::array<QwPtr<IQwExportImportData>, QwLastKind + 1> Data;
    QwPtr<IQzXMLVirtualDataSetAdapter> XmlAdapter;
    std::array<QwPtr<IQwExpImpModules>, 4> Modules;
};

// The layout classes of the document kinds, in the order BeginExport makes
// their layout objects.
struct TQwKindLayout {
    quint8 Kind;
    TQwLayoutClass LayoutClass;
};
const QList<TQwKindLayout>& QwKindLayouts();

// Registers the engine's factory (kept instance, released when unused) and
// the null factory of the error-report service with the registry; the
// program calls it right after creating the registry. Nothing without a registry.
void RegisterExportImportService();
// Removes both factories again, before the registry is released.
void UnregisterExportImportService();
