/*
 * Re-reads the datasets that are in browse state, one after another, and gathers the datasets of
 * all sessions for that purpose.
 */
#include "data/datasetrefresh.h"

#include "platform/db/dataset.h"
#include "platform/db/error.h"
#include "platform/db/session.h"

int RefreshBrowsingDatasets(const std::vector<db::Dataset*>& datasets)
{
    int refreshed = 0;
    for (db::Dataset* dataset : datasets) {
        if (!dataset || dataset->state() != db::DatasetState::Browse)
            continue;
        try {
            dataset->refresh();
            ++refreshed;
        } catch (const db::DatabaseError& error) {
            if (error.code() == 0)
                throw;
        }
    }
    return refreshed;
}

// The result holds plain pointers owned elsewhere, so use it before any session or dataset goes
// away.
std::vector<db::Dataset*> AllSessionDatasets()
{
    std::vector<db::Dataset*> datasets;
    for (db::Session* session : db::Session::all())
        datasets.insert(datasets.end(), session->datasets().begin(), session->datasets().end());
    return datasets;
}
