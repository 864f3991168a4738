/*
 * Keeps a dataset's rows in a memory buffer and answers the base class's hooks from it. Positions
 * given to those hooks count the rows the filter shows, while loading and sorting work on the
 * stored rows and refilter afterwards. A row's id stays with it through sorting and editing, so
 * the cursor can be put back on it. Loading, emptying and sorting each end with a resync and a
 * layout notice, once the buffer is in its final state.
 */
#include "platform/db/memorydataset.h"

#include <algorithm>

#include "platform/db/collation.h"
#include "platform/expr/value.h"

namespace db {

MemoryDataset::MemoryDataset(const QString& name)
    : Dataset(name)
{
}

MemoryDataset::~MemoryDataset() = default;

// Closing first discards the rows held so far. A counter column becomes a plain integer, so copied
// numbers are stored as ordinary values.
void MemoryDataset::copyStructure(const Dataset& source)
{
    if (isActive())
        close();
    std::vector<FieldDef> defs = source.fieldDefs();
    for (FieldDef& def : defs) {
        if (def.type == FieldType::AutoInc)
            def.type = FieldType::Integer;
    }
    structure_ = defs;
    setDataFieldDefs(structure_);
}

void MemoryDataset::doOpen()
{
    // The structure is the data fields present now: added before opening or copied.
    std::vector<FieldDef> defs = fieldDefs();
    // With no fields present, the structure kept from the last opening or copy serves again.
    if (!defs.empty())
        structure_ = defs;
    setDataFieldDefs(structure_);
    rows_.clear(rowFilter());
}

void MemoryDataset::doClose()
{
    rows_.clear();
}

void MemoryDataset::doRefresh()
{
    rows_.refilter(rowFilter());
}

bool MemoryDataset::doFetch(int row)
{
    return row >= 0 && row < doRowCount();
}

int MemoryDataset::doRowCount()
{
    return rows_.shownCount();
}

RowPtr MemoryDataset::doRow(int row)
{
    return rows_.at(row);
}

int MemoryDataset::doFindRow(qint64 id)
{
    return rows_.find(id);
}

int MemoryDataset::doPost(PostKind kind, Row& row, int position, const std::vector<bool>&)
{
    // The row posted is dropped once it is stored, so its values move in:
    // a wide row filled in field by field is not copied for every post.
    auto stored = std::make_shared<Row>(std::move(row));
    stored->calculatedGeneration = 0;
    // An update keeps the id of the row it replaces, so a search by id still finds it; a new row
    // takes a fresh one.
    if (kind == PostKind::Update) {
        stored->id = rows_.at(position)->id;
        rows_.replace(position, stored);
        return position;
    }
    stored->id = rows_.takeId();
    return rows_.insert(kind == PostKind::Insert ? position : rows_.shownCount(), stored);
}

void MemoryDataset::doDelete(int row)
{
    rows_.remove(row);
}

int MemoryDataset::loadFromDataset(Dataset& source, LoadMode mode)
{
    // Copy rebuilds the structure even of an open dataset, which empties it. Append takes the
    // source's structure only when this dataset is closed and has no fields; an open one keeps its
    // rows.
    if (mode == LoadMode::Copy || !isActive()) {
        if (mode == LoadMode::Copy || fieldDefs().empty())
            copyStructure(source);
        if (!isActive())
            open();
    }
    checkBrowseMode();
    if (source.isActive())
        source.checkBrowseMode();
    // Map this dataset's data fields to the source's fields by name.
    std::vector<int> map;
    for (const FieldDef& def : fieldDefs()) {
        // With fields A;B here and B;C in the source, where B has index 0, the map becomes -1, 0
        // and A stays without a value.
        const Field* field = source.findField(def.name);
        map.push_back(field ? field->index() : -1);
    }
    const std::vector<FieldDef> defs = fieldDefs();
    const int count = source.rowCount();
    int copied = 0;
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<Row>();
        row->id = rows_.takeId();
        row->values.resize(map.size());
        for (size_t f = 0; f < map.size(); ++f) {
            if (map[f] >= 0)
                row->values[f] = convertValue(
                    source.valueAt(i, map[f]), defs[f].type, defs[f].size, defs[f].name);
        }
        // Goes in without asking the filter; the one refilter after the loop decides what shows.
        rows_.all().push_back(row);
        ++copied;
    }
    rows_.refilter(rowFilter());
    resync(doRowCount() > 0 ? 0 : -1);
    notifyLayoutChanged();
    return copied;
}

void MemoryDataset::emptyTable()
{
    if (!isActive())
        return;
    cancel();
    rows_.clear(rows_.filter());
    resync(-1);
    notifyLayoutChanged();
}

void MemoryDataset::sortOnFields(const QString& fields, bool caseInsensitive, bool descending)
{
    if (!isActive())
        return;
    checkBrowseMode();
    std::vector<int> slotList;
    std::vector<bool> text;
    const std::vector<FieldDef> defs = fieldDefs();
    for (Field* field : fieldsByNames(fields)) {
        if (field->kind() != FieldKind::Data)
            continue;
        const auto it = std::find_if(defs.begin(), defs.end(), [&](const FieldDef& d) {
            return d.name.compare(field->name(), Qt::CaseInsensitive) == 0;
        });
        slotList.push_back(int(it - defs.begin()));
        text.push_back(isTextType(field->type()));
    }
    // Sorting moves positions, so the current row is remembered by its id; 0 stands for no current
    // row.
    const qint64 currentId = recNo() > 0 ? doRow(position())->id : 0;
    std::stable_sort(rows_.all().begin(), rows_.all().end(), [&](const RowPtr& a, const RowPtr& b) {
        for (size_t i = 0; i < slotList.size(); ++i) {
            const QVariant& x = a->values[size_t(slotList[i])];
            const QVariant& y = b->values[size_t(slotList[i])];
            const bool xn = x.isNull() || !x.isValid();
            const bool yn = y.isNull() || !y.isValid();
            int c = 0;
            // A null sorts before a value: x null and y not gives 0 - 1 = -1. Descending turns
            // this round, so nulls come last. Two nulls tie and the next field decides.
            if (xn || yn)
                c = int(yn) - int(xn);
            else if (text[i])
                c = comparePolish(x.toString(), y.toString(), caseInsensitive);
            else
                c = expr::compareValues(x, y);
            if (c != 0)
                return descending ? c > 0 : c < 0;
        }
        return false;
    });
    rows_.refilter(rowFilter());
    resync(currentId ? doFindRow(currentId) : -1);
    notifyLayoutChanged();
}

} // namespace db
