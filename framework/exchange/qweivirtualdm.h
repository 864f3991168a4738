#pragma once

#include "common/qw/qwvirtualdataset.h"

#include <QObject>

#include <initializer_list>

// One field of a record layout as the exchange file describes it: its type,
// its width (strings), whether the reader must find a value and what it holds.
struct TQwLayoutField {
    const char* Name;
    db::FieldType Type;
    int Width;
    bool Required;
    QString Description;
    // Never given a value: its attribute stays empty.
    bool Calculated = false;
};

// The base of the exchange file's record layouts: a data module of virtual
// datasets that are hung under the run's header row, share its adapter, open
// together and are reached by index. Descendants give vdstMainData its
// container and fields, add their further datasets (details chained by
// MasterSource within the module), set DatasetCount and return them from
// GetDataset.
class TQwEIVirtualDM : public QObject {
    Q_OBJECT

public:
    explicit TQwEIVirtualDM(QObject* owner = nullptr);
    ~TQwEIVirtualDM() override;

    // The layout's first dataset, ElementName "WIERSZ".
    TQwVirtualDataset vdstMainData{QStringLiteral("vdstMainData")};
    // The run's header data source and XML adapter; set before ConnectDatasets.
    db::DataSource* DataSource = nullptr;
    QwPtr<IQwUnknown> Adapter;

    quint8 DatasetCount() const { return datasetCount_; }

    // Every dataset without a master becomes a detail of DataSource; every
    // dataset takes Adapter as its IQzVirtualDataSetAdapter (none when Adapter
    // is null). Throws EQwError for an adapter without that interface.
    virtual void ConnectDatasets();
    // Closes (when open) and opens every dataset in index order.
    virtual void OpenAll();
    // The dataset of an index, null past the layout's datasets.
    virtual db::Dataset* GetDataset(quint8 Index);
    // Adjusts the fields before a run; nothing here.
    virtual void PrepareFields() { }

protected:
    void setDatasetCount(quint8 count) { datasetCount_ = count; }
    // Gives dataset its container and its fields in this order, each with
    // its width, required tag and description for the METADANE block.
    static void DefineFields(TQwVirtualDataset& dataset, const QString& container,
        std::initializer_list<TQwLayoutField> fields);

private:
    quint8 datasetCount_ = 1;
};
