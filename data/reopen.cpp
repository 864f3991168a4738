/*
 * Compares folders in cleaned form, so another spelling of the same path does not close the
 * dataset and lose its place.
 */
#include "data/reopen.h"

#include "platform/db/dataset.h"

#include <QDir>

namespace {

QString cleanFolder(const QString& folder)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(folder));
}

} // namespace

void ReopenOnFolder(db::Dataset& dataSet, const QString& folder)
{
    if (cleanFolder(dataSet.folder()) != cleanFolder(folder)) {
        dataSet.close();
        dataSet.setFolder(folder);
    }
    if (!dataSet.isActive())
        dataSet.open();
}
