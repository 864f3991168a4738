#pragma once

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

#include <QBuffer>
#include <QMetaObject>

#include <functional>
#include <unordered_map>
#include <vector>

// The errors of the array dataset, prefixed with the dataset's name ("%s: %s").
class EEzArrayDatasetError : public db::DatabaseError {
public:
    EEzArrayDatasetError(const db::Dataset& dataset, const QString& message)
        : db::DatabaseError(
            dataset.name().isEmpty() ? message : dataset.name() + QStringLiteral(": ") + message)
    {
    }
};

// A dataset that keeps no rows of its own: its owner says how many rows there
// are, gives each field value on demand by row index, and is told the row
// index of every post and delete. Rows read are kept until the dataset
// re-reads (refresh, post, delete, a change of the master's row). It opens
// only with fields added before opening. A master source makes it follow
// another dataset: every change of the master's current row re-reads it.
// Row indexes given to the owner are the owner's, whatever the filter hides.
class TCustomEzArrayDataset : public db::Dataset {
public:
    explicit TCustomEzArrayDataset(const QString& name = {});
    ~TCustomEzArrayDataset() override;

    db::DataSource* MasterSource() const { return masterSource_; }
    // Throws db::DatabaseError for a source that would link the dataset to itself.
    void SetMasterSource(db::DataSource* source);

    // The owner's row count; -1 when it does not say.
    virtual int GetRecordCount();

    // The owner's index of the current row, -1 when there is none.
    int CurrentIndex();

    // The lookup of this dataset: OnLookupValue's answer when it is set (null
    // unless it gives one), otherwise the dataset's row-by-row lookup.
    QVariant Lookup(
        const QString& KeyFields, const QVariantList& KeyValues, const QString& ResultFields);

protected:
    using GetRecordCountEvent = std::function<void(TCustomEzArrayDataset&, int& Count)>;
    using GetFieldValueEvent
        = std::function<void(TCustomEzArrayDataset&, db::Field& Field, int Index, QVariant& Value)>;
    using PostDataEvent = std::function<void(TCustomEzArrayDataset&, int Index)>;
    using DeleteRecordEvent = std::function<void(TCustomEzArrayDataset&, int Index)>;
    // KeyValues: the key, or a list of keys for several fields. Index must be
    // set: the row found, or -1.
    using LocateEvent = std::function<void(TCustomEzArrayDataset&, const QString& KeyFields,
        const QVariant& KeyValues, db::LocateOptions Options, int& Index)>;
    using LookupValueEvent = std::function<void(TCustomEzArrayDataset&, const QString& KeyFields,
        const QVariant& KeyValues, const QString& ResultFields, QVariant& Value)>;

    GetRecordCountEvent OnGetRecordCount;
    GetFieldValueEvent OnGetFieldValue;
    PostDataEvent OnPostData;
    DeleteRecordEvent OnDeleteRecord;
    LocateEvent OnLocate;
    LookupValueEvent OnLookupValue;

    // Descendants answer the row operations here instead of through the events.
    virtual void DoDeleteRecord(int Index);
    // Value is invalid on entry; left so, the field reads as null. A text is
    // converted to the field's type the Polish way.
    virtual void DoGetFieldValue(db::Field& Field, int Index, QVariant& Value);
    // Index: the row edited, the row an inserted row was inserted before, or
    // -1 for an appended row. The fields hold the values to write.
    virtual void DoPostData(int Index);
    virtual void MasterChanged();
    virtual void MasterDisabled();

    void doOpen() override;
    void doClose() override;
    bool doFetch(int row) override;
    int doRowCount() override;
    db::RowPtr doRow(int row) override;
    int doFindRow(qint64 id) override;
    int doPost(
        PostKind kind, db::Row& row, int position, const std::vector<bool>& modified) override;
    void doDelete(int row) override;
    void doRefresh() override;
    int doLocate(const std::vector<db::Field*>& fields, const QVariantList& values,
        db::LocateOptions options) override;

    // Forgets the rows read and the filtered view; the next read asks the owner.
    void invalidateRows();
    // The owner's index of a shown row.
    int ownerIndex(int row);

private:
    void masterNotified();
    db::RowPtr readRow(int index);
    const std::vector<int>* shownRows();

    db::DataSource* masterSource_ = nullptr;
    std::vector<QMetaObject::Connection> masterConnections_;
    std::unordered_map<int, db::RowPtr> rows_;
    // The owner's indexes of the rows a filter lets through, when one is on.
    std::vector<int> shown_;
    bool shownValid_ = false;
    int count_ = -2;
    // The data fields of the open dataset, which a row holds.
    int dataFields_ = 0;
};

// The array dataset with its events public.
class TEzArrayDataset : public TCustomEzArrayDataset {
public:
    using TCustomEzArrayDataset::OnDeleteRecord;
    using TCustomEzArrayDataset::OnGetFieldValue;
    using TCustomEzArrayDataset::OnGetRecordCount;
    using TCustomEzArrayDataset::OnLocate;
    using TCustomEzArrayDataset::OnLookupValue;
    using TCustomEzArrayDataset::OnPostData;
    using TCustomEzArrayDataset::TCustomEzArrayDataset;
};

// A stream over the value of one blob or memo field of the current row. A
// stream for writing needs the dataset in edit or insert state and a field
// that is not read-only; in write-only mode it starts empty. When a stream
// that was written to goes, the field takes its bytes (a memo field as text,
// nothing as null); an error there goes to the program's exception handler.
class TEzBlobStream : public QBuffer {
public:
    TEzBlobStream(db::Field& Field, QIODevice::OpenMode Mode);
    ~TEzBlobStream() override;

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    db::Field& field_;
    QByteArray bytes_;
    bool modified_ = false;
};
