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
    if (!defs.empty())
        structure_ = defs;
    setDataFieldDefs(structure_);
    rows_.clear();
    visible_.clear();
    allVisible_ = !hasRowFilter();
}

void MemoryDataset::doClose()
{
    rows_.clear();
    visible_.clear();
    allVisible_ = true;
}

void MemoryDataset::doRefresh()
{
    rebuildVisible();
}

void MemoryDataset::rebuildVisible()
{
    visible_.clear();
    allVisible_ = !hasRowFilter();
    if (allVisible_)
        return;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (acceptRow(rows_[i]))
            visible_.push_back(int(i));
    }
}

bool MemoryDataset::doFetch(int row)
{
    return row >= 0 && row < doRowCount();
}

int MemoryDataset::doRowCount()
{
    return allVisible_ ? int(rows_.size()) : int(visible_.size());
}

RowPtr MemoryDataset::doRow(int row)
{
    return rows_[size_t(allVisible_ ? row : visible_[size_t(row)])];
}

int MemoryDataset::doFindRow(qint64 id)
{
    const int count = doRowCount();
    for (int i = 0; i < count; ++i) {
        if (doRow(i)->id == id)
            return i;
    }
    return -1;
}

int MemoryDataset::doPost(PostKind kind, Row& row, int position, const std::vector<bool>&)
{
    auto stored = std::make_shared<Row>(row);
    stored->calculatedGeneration = 0;
    if (kind == PostKind::Update) {
        const size_t index = size_t(allVisible_ ? position : visible_[size_t(position)]);
        stored->id = rows_[index]->id;
        rows_[index] = stored;
        return position;
    }
    stored->id = nextId_++;
    // The row's place among all rows: before the visible row it was inserted at.
    size_t index = rows_.size();
    if (kind == PostKind::Insert && position < doRowCount())
        index = size_t(allVisible_ ? position : visible_[size_t(position)]);
    rows_.insert(rows_.begin() + qsizetype(index), stored);
    if (allVisible_)
        return int(index);
    for (int& v : visible_) {
        if (v >= int(index))
            ++v;
    }
    const auto at = std::lower_bound(visible_.begin(), visible_.end(), int(index));
    const int visiblePosition = int(at - visible_.begin());
    visible_.insert(at, int(index));
    return visiblePosition;
}

void MemoryDataset::doDelete(int row)
{
    const int index = allVisible_ ? row : visible_[size_t(row)];
    rows_.erase(rows_.begin() + index);
    if (allVisible_)
        return;
    visible_.erase(visible_.begin() + row);
    for (int& v : visible_) {
        if (v > index)
            --v;
    }
}

int MemoryDataset::loadFromDataset(Dataset& source, LoadMode mode)
{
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
        const Field* field = source.findField(def.name);
        map.push_back(field ? field->index() : -1);
    }
    const std::vector<FieldDef> defs = fieldDefs();
    const int count = source.rowCount();
    int copied = 0;
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<Row>();
        row->id = nextId_++;
        row->values.resize(map.size());
        for (size_t f = 0; f < map.size(); ++f) {
            if (map[f] >= 0)
                row->values[f] = convertValue(
                    source.valueAt(i, map[f]), defs[f].type, defs[f].size, defs[f].name);
        }
        rows_.push_back(row);
        ++copied;
    }
    rebuildVisible();
    resync(doRowCount() > 0 ? 0 : -1);
    notifyLayoutChanged();
    return copied;
}

void MemoryDataset::emptyTable()
{
    if (!isActive())
        return;
    cancel();
    rows_.clear();
    visible_.clear();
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
    const qint64 currentId = recNo() > 0 ? doRow(position())->id : 0;
    std::stable_sort(rows_.begin(), rows_.end(), [&](const RowPtr& a, const RowPtr& b) {
        for (size_t i = 0; i < slotList.size(); ++i) {
            const QVariant& x = a->values[size_t(slotList[i])];
            const QVariant& y = b->values[size_t(slotList[i])];
            const bool xn = x.isNull() || !x.isValid();
            const bool yn = y.isNull() || !y.isValid();
            int c = 0;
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
    rebuildVisible();
    resync(currentId ? doFindRow(currentId) : -1);
    notifyLayoutChanged();
}

} // namespace db
