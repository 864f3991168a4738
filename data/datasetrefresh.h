#pragma once

#include <vector>

namespace db {
class Dataset;
}

// The periodic re-read of the open datasets. Workstations see each other's
// changes only by re-reading, so the main window's timer refreshes every
// dataset that is browsing (not closed, not being edited or inserted into).

// Refreshes each browsing dataset of `datasets`, in order, and returns how
// many were refreshed. An engine error (db::DatabaseError with an engine
// code: a locked or vanished table, a damaged file) of one dataset is
// ignored so that the others still get refreshed; any other exception,
// including the dataset layer's own refusals (code 0), leaves the loop.
int RefreshBrowsingDatasets(const std::vector<db::Dataset*>& datasets);

// Every dataset of every database session of the process: the module's
// session "YD", the administration session and any other.
std::vector<db::Dataset*> AllSessionDatasets();
