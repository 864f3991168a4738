#pragma once

#include "common/qw/qwinterfaces.h"
#include "common/qw/qwviewintf.h"
#include "common/qw/qzxmlvirtualdatasetadapter.h"

#include <QBitArray>
#include <QIODevice>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace db {
class DataSource;
class Dataset;
} // namespace db

// The services of the XML exchange file: the export and import engine, its
// layout objects and what it asks other modules for.

inline const QUuid ExportImportServiceGuid{"{6924AD7A-370F-4D80-964C-A13FAA1FC491}"};
// Registered with a factory that yields nothing: asking for it gives null.
inline const QUuid ReportErrorServiceGuid{"{3AD262C7-0A9A-483D-A37F-98D460AC9D78}"};
inline const QUuid ExportImportParamsServiceGuid{"{82D161BF-2F46-4F8B-97AA-B683EB8C88BF}"};
// The modules the engine attaches when it is made, in this order.
inline const QUuid ExpImpModuleGuid1{"{64E7AB5F-2058-4EF2-AA37-230BD40CE966}"};
inline const QUuid ExpImpModuleGuid2{"{3A2DEC08-2357-4195-877D-09E465335861}"};
inline const QUuid ExpImpModuleGuid3{"{548B62A2-0501-49F8-A3FF-C9B7E4513370}"};
inline const QUuid ExpImpModuleGuid4{"{6B77B6BD-EE4E-4E11-984C-E0DCD73EDD52}"};

// The stored options of an engine-driven run: a dataset of one row (FILE_NAME
// and the switches of the sibling modules), loaded from and saved to a path.
class IQwExportImportParams : public IQwUnknown {
public:
    static inline const QUuid IID{"{DF9D79E4-2B05-11D8-8AC7-0003473B5113}"};
    virtual db::Dataset* GetDataset() = 0;
    virtual void LoadFrom(const QString& Path) = 0;
    virtual void SaveTo(const QString& Path) = 0;

protected:
    ~IQwExportImportParams() = default;
};

// A module that registers adapter groups with the engine it is attached to.
class IQwExpImpModules : public IQwUnknown {
public:
    static inline const QUuid IID{"{77B79E67-778B-423A-B47D-9E5C0ED2441E}"};
    virtual void Attach(IQwUnknown* Engine) = 0;

protected:
    ~IQwExpImpModules() = default;
};

// What a sibling module's adapter does for one document kind. The adapter
// finds the engine and the run's layouts through the registry.
class IQwExportAdapter : public IQwUnknown {
public:
    static inline const QUuid IID{"{3877F215-BD33-4D96-951E-A99ECA3FC2F6}"};
    // Fills the kind's layout; false stops the run.
    virtual bool Export() = 0;
    // Writes the adapter's defaults into the parameter dataset, which the
    // engine holds in edit.
    virtual void InitParams() = 0;

protected:
    ~IQwExportAdapter() = default;
};

class IQwImportAdapter : public IQwUnknown {
public:
    static inline const QUuid IID{"{924B46AF-2740-496D-BCBF-E53E22F6F4A7}"};
    virtual void Prepare() = 0;
    virtual void InitParams() = 0;
    // Which parts of its kind the adapter imports; the engine may set bits.
    virtual QBitArray& Selection() = 0;
    // Reads the kind's layout; false stops the run.
    virtual bool Import() = 0;

protected:
    ~IQwImportAdapter() = default;
};

inline const QUuid ExportOptionsViewGuid{"{091B8C64-F3A0-4B73-9414-F4360E5CBC61}"};
inline const QUuid ImportOptionsViewGuid{"{90A97D30-D11B-4D4E-8A6F-E1631A541C86}"};
inline const QUuid AccountingOptionsViewGuid{"{C22148DE-9FF6-4EE2-AD38-3D377F90C7D0}"};

// An options window of an engine-driven run (also an IQwView).
class IQwOptionsDialog : public IQwUnknown {
public:
    static inline const QUuid IID{"{DF9D79E3-2B05-11D8-8AC7-0003473B5113}"};

protected:
    ~IQwOptionsDialog() = default;
};

// The accounting options window is told which kind it is shown for.
class IQwKindSelector : public IQwUnknown {
public:
    static inline const QUuid IID{"{C7653F40-DA58-4B13-BA5A-7C14C8C71D9D}"};
    virtual void SetKind(quint8 Kind) = 0;

protected:
    ~IQwKindSelector() = default;
};

// The layout object of one document kind during a run.
class IQwExportImportData : public IQwUnknown {
public:
    static inline const QUuid IID{"{85DEF6A9-0754-4EA3-A7E3-1C304F32857E}"};
    virtual void OpenAll() = 0;
    // Null beyond the layout's datasets.
    virtual db::Dataset* GetDataset(quint8 Index) = 0;
    virtual void Recreate() = 0;
    virtual void WriteMetadata(quint8 Index) = 0;
    virtual void WriteAllMetadata() = 0;
    virtual void DisableControls() = 0;
    virtual void EnableControls() = 0;
    virtual int GetDatasetCount() = 0;
    virtual void PrepareFields() = 0;

protected:
    ~IQwExportImportData() = default;
};

// A line of the engine's report; Kind 0 plain, 1 bold, 2 italic, 3 underlined.
struct TQwReportLine {
    QString Text;
    quint8 Kind = 0;
    friend bool operator==(const TQwReportLine&, const TQwReportLine&) = default;
};

// The adapter group of the sales module, whose files ImportSalesData reads.
inline const QString SalesGroupName = QStringLiteral("FS");

// Makes a new adapter object of a sibling module (or leaves it null).
using TQwAdapterFactory = std::function<void(QwPtr<IQwUnknown>& Adapter)>;

// The export and import engine. One object serves the process (the registry
// keeps it) and with it one run: BeginExport, WriteHeader, layouts filled
// through GetData, SaveToFile, EndExport. Operations that need a run do
// nothing without one and answer false or null.
class IQwExportImport : public IQwUnknown {
public:
    static inline const QUuid IID{"{FE720E63-5B0A-4C3F-97C1-21404616D5B2}"};

    // Adapter groups: named (case-insensitively) lists of one adapter per kind.
    virtual int ClearAdapterGroup(const QString& GroupName) = 0;
    virtual bool PrepareAdapters(
        const QString& GroupName, bool ForExport, bool ForImport, bool InitParams)
        = 0;
    virtual bool RegisterAdapterGroup(const QString& GroupName, const QString& Description) = 0;
    // The trimmed text with its kind; an empty text or a repetition of the
    // previous one is dropped.
    virtual void AddReportLine(const QString& Text, quint8 Kind) = 0;
    virtual int ReleaseAdapters(const QString& GroupName, bool CloseParams) = 0;
    virtual int UnregisterAdapterGroup(const QString& GroupName) = 0;

    // The run's progress window.
    virtual void SetProgressText(const QString& Text) = 0;
    virtual void SetCanAbort(bool CanAbort) = 0;
    virtual void StepProgress(bool& Aborted, const QString& Text) = 0;
    virtual void StepProgressBis(bool& Aborted) = 0;
    virtual void StartProgressBis(int Max, const QString& Text, int MainMin, int BisMin) = 0;
    virtual void StopProgressBis() = 0;
    virtual void StopProgress() = 0;
    virtual bool SetQuiet(bool Quiet) = 0;
    virtual bool GetQuiet() = 0;

    // Adapter-driven export and import.
    virtual bool ExportToFile(const QString& GroupName, bool ShowOptions, const QString& Exporter)
        = 0;
    virtual bool ExportWithParams(
        const QString& GroupName, IQwExportImportParams* Params, const QString& Exporter)
        = 0;
    virtual bool ExportStoresAndAccounts(const QString& GroupName, db::Dataset* Stores, int Spare,
        db::Dataset* BankAccounts, std::function<void(int StoreId)> OnStore,
        const QString& Exporter)
        = 0;
    virtual bool ExportForAccounting(quint8 Kind, const QString& GroupName, bool ShowOptions,
        QString& FileName, const QString& Exporter)
        = 0;
    virtual void GetAdapter(const QString& GroupName, quint8 Kind, bool ForExport, bool ForImport,
        bool InitParams, QwPtr<IQwUnknown>& Adapter)
        = 0;
    virtual int ReleaseAdapter(const QString& GroupName, quint8 Kind) = 0;
    virtual void FindAdapter(const QString& GroupName, quint8 Kind, QwPtr<IQwUnknown>& Adapter) = 0;

    // The run.
    virtual void GetData(quint8 Kind, QwPtr<IQwExportImportData>& Data) = 0;
    virtual db::DataSource* GetHeaderSource() = 0;
    virtual void GetXmlAdapter(QwPtr<IQzXMLVirtualDataSetAdapter>& Adapter) = 0;

    virtual bool ImportFromFile(const QString& GroupName, bool ShowOptions, int Spare,
        const QString& FileName, bool InitParams)
        = 0;
    virtual bool ImportLoadedFile(
        const QString& GroupName, quint8 Kind, const QString& FileName, bool ShowReport)
        = 0;
    virtual bool ImportSalesData(const QString& FileName, bool Spare) = 0;
    virtual bool ImportWithValues(const QString& GroupName, bool ShowOptions, QIODevice* Stream,
        const QStringList& Names, const QVariantList& Values)
        = 0;
    virtual bool OpenImportFile(const QString& FileName, QString& ChosenName, bool Spare) = 0;
    virtual bool RegisterAdapter(const QString& GroupName, quint8 Kind, bool Importable,
        bool Exportable, TQwAdapterFactory Factory)
        = 0;
    virtual bool SaveToFile(const QString& FileName, bool Open, bool Ask) = 0;
    virtual bool SaveToStream(QIODevice& Stream) = 0;
    virtual const QList<TQwReportLine>& GetReport() = 0;
    virtual void ShowReport(const QString& Title) = 0;
    virtual void BeginExport() = 0;
    virtual void EndExport() = 0;
    virtual bool IsActive() = 0;
    // Name unchanged for a kind without a name.
    virtual void GetKindName(quint8 Kind, QString& Name) = 0;
    virtual void SetContext(IQwUnknown* Context, qint32 Value) = 0;
    virtual void ClearContext() = 0;
    virtual void GetContext(QwPtr<IQwUnknown>& Context) = 0;
    virtual qint32 GetContextValue() = 0;
    virtual quint8 GetOperation() = 0;
    virtual quint8 GetImportMode() = 0;
    virtual void WriteHeader(const QString& Exporter) = 0;
    virtual void SetStopBisLock(bool Lock) = 0;
    virtual quint8 SetTag(quint8 Tag) = 0;
    virtual quint8 GetTag() = 0;

protected:
    ~IQwExportImport() = default;
};
