#pragma once

#include "platform/db/dataset.h"
#include "platform/db/rowbuffer.h"

namespace db {

// A dataset whose rows live in memory only, with the same interface as the
// others. Its structure is the data fields added with addField before opening
// (or copied from another dataset); opening gives an empty dataset, closing
// discards the rows.
class MemoryDataset : public Dataset {
public:
    explicit MemoryDataset(const QString& name = {});
    ~MemoryDataset() override;

    // Replaces the structure with the data fields of `source` (open, or closed
    // with fields added). Needs a closed dataset.
    void copyStructure(const Dataset& source);

    enum class LoadMode {
        // Take the source's structure, drop the rows, copy every row.
        Copy,
        // Append the source's rows, matching fields by name.
        Append,
    };
    // Copies the source's visible rows from its first row; the source's cursor
    // ends where it was. Opens this dataset. Returns the rows copied.
    int loadFromDataset(Dataset& source, LoadMode mode = LoadMode::Copy);

    // Removes every row.
    void emptyTable();

    // Orders the rows by fields ("A;B"); the order holds until rows are added.
    void sortOnFields(const QString& fields, bool caseInsensitive = false, bool descending = false);

protected:
    void doOpen() override;
    void doClose() override;
    bool doFetch(int row) override;
    int doRowCount() override;
    RowPtr doRow(int row) override;
    int doFindRow(qint64 id) override;
    int doPost(PostKind kind, Row& row, int position, const std::vector<bool>& modified) override;
    void doDelete(int row) override;
    void doRefresh() override;

private:
    std::vector<FieldDef> structure_;
    RowBuffer rows_;
};

} // namespace db
