/*
 * Moves a source from one dataset to another, detaching before attaching, and has listeners
 * re-read state, layout and row after a switch or an enabling change.
 */
#include "platform/db/datasource.h"

#include "platform/db/dataset.h"

namespace db {

DataSource::DataSource(Dataset* dataset, QObject* parent)
    : QObject(parent)
{
    setDataset(dataset);
}

DataSource::~DataSource()
{
    if (dataset_)
        dataset_->detachDataSource(this);
}

void DataSource::setDataset(Dataset* dataset)
{
    if (dataset == dataset_)
        return;
    if (dataset_)
        dataset_->detachDataSource(this);
    dataset_ = dataset;
    if (dataset_)
        dataset_->attachDataSource(this);
    if (enabled_) {
        emit stateChanged();
        emit layoutChanged();
        emit dataChanged(nullptr);
    }
}

void DataSource::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    // Stored before the signals, which go out on disabling too, so slots asking isEnabled() see
    // the new value.
    enabled_ = enabled;
    emit stateChanged();
    emit layoutChanged();
    emit dataChanged(nullptr);
}

} // namespace db
