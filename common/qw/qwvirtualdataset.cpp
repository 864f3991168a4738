/*
 * Passes row counting, reading, posting and deleting on to Adapter, naming the dataset in each
 * call. Without an adapter the count is -1 and reads, posts and deletes reach no store.
 */
#include "common/qw/qwvirtualdataset.h"

TQwVirtualDataset::TQwVirtualDataset(const QString& name)
    : TEzArrayDataset(name)
{
}

// A master of another class gives null, just as no master does.
TQwVirtualDataset* TQwVirtualDataset::Master() const
{
    return MasterSource() ? dynamic_cast<TQwVirtualDataset*>(MasterSource()->dataset()) : nullptr;
}

int TQwVirtualDataset::GetRecordCount()
{
    return Adapter ? Adapter->GetRecordCount(*this) : -1;
}

void TQwVirtualDataset::DoDeleteRecord(int Index)
{
    if (Adapter)
        Adapter->DeleteRecord(*this, Index);
}

void TQwVirtualDataset::DoGetFieldValue(db::Field& Field, int Index, QVariant& Value)
{
    if (Adapter)
        Adapter->GetFieldValue(*this, Field, Value, Index);
}

void TQwVirtualDataset::DoPostData(int Index)
{
    if (Adapter)
        Adapter->PostData(*this, Index);
}

int TQwVirtualDataset::doPost(
    PostKind kind, db::Row& row, int position, const std::vector<bool>& modified)
{
    // The base's position is used only for an update; with 4 rows after an insert the answer is 3.
    const int posted = TEzArrayDataset::doPost(kind, row, position, modified);
    // The adapter writes every new row at the end of its container.
    return kind == PostKind::Update ? posted : doRowCount() - 1;
}

int TQwVirtualDataset::doLocate(
    const std::vector<db::Field*>&, const QVariantList&, db::LocateOptions)
{
    // A sequential search over the rows, the base's own.
    return -2;
}
