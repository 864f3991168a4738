/*
 * Serves dataset rows from callbacks, reading them on demand and caching them by the owner's
 * index. The base class asks by shown row; shownRows and ownerIndex turn that into the owner's
 * index, and readRow fills the cache through DoGetFieldValue. The count, the filtered list and the
 * cached rows are dropped together after an open, close, refresh, post, delete or master change,
 * so the next read asks again. The blob stream edits its own byte copy and hands it to the field
 * on destruction.
 */
#include "common/qw/ezvirtualdataset.h"

#include "platform/ui/exceptions.h"

#include <algorithm>

TCustomEzArrayDataset::TCustomEzArrayDataset(const QString& name)
    : db::Dataset(name)
{
}

TCustomEzArrayDataset::~TCustomEzArrayDataset()
{
    // Drops the connections whose lambdas capture this; a source that outlives the dataset would
    // otherwise call into a destroyed object.
    SetMasterSource(nullptr);
}

void TCustomEzArrayDataset::SetMasterSource(db::DataSource* source)
{
    // The chain of masters is walked before anything changes, so a rejected source leaves the old
    // link intact. If A follows B, giving B a source on A visits A, then B, and throws. The walk
    // ends at a dataset of another kind.
    for (db::DataSource* s = source; s && s->dataset();) {
        if (s->dataset() == this)
            throw db::DatabaseError(
                QStringLiteral("Zbiór '%1' nie może być powiązany sam ze sobą").arg(name()));
        auto* array = dynamic_cast<TCustomEzArrayDataset*>(s->dataset());
        s = array ? array->MasterSource() : nullptr;
    }
    for (const QMetaObject::Connection& connection : masterConnections_)
        QObject::disconnect(connection);
    masterConnections_.clear();
    masterSource_ = source;
    if (!source)
        return;
    const auto notified = [this] { masterNotified(); };
    masterConnections_.push_back(
        QObject::connect(source, &db::DataSource::stateChanged, source, notified));
    masterConnections_.push_back(
        QObject::connect(source, &db::DataSource::dataChanged, source, [this](db::Field* field) {
            if (!field)
                masterNotified();
        }));
    masterConnections_.push_back(
        QObject::connect(source, &db::DataSource::layoutChanged, source, notified));
    // Keeps MasterSource() from returning a dangling pointer once the source is gone.
    masterConnections_.push_back(QObject::connect(source, &QObject::destroyed, source, [this] {
        masterSource_ = nullptr;
        masterConnections_.clear();
    }));
}

void TCustomEzArrayDataset::masterNotified()
{
    const db::Dataset* master = masterSource_ ? masterSource_->dataset() : nullptr;
    if (!master)
        return;
    if (master->isActive())
        MasterChanged();
    else
        MasterDisabled();
}

void TCustomEzArrayDataset::MasterChanged()
{
    if (!isActive())
        return;
    invalidateRows();
    const int count = doRowCount();
    // The position is kept where the new rows allow it: 7 becomes 2 when three rows remain. No
    // rows needs its own case, as clamp requires a valid range.
    resync(count == 0 ? -1 : std::clamp(position(), 0, count - 1));
    notifyLayoutChanged();
}

void TCustomEzArrayDataset::MasterDisabled()
{
    MasterChanged();
}

int TCustomEzArrayDataset::GetRecordCount()
{
    int count = -1;
    if (OnGetRecordCount)
        OnGetRecordCount(*this, count);
    return count;
}

int TCustomEzArrayDataset::CurrentIndex()
{
    const int row = currentRow();
    // The range check must precede ownerIndex, whose at() throws for a row outside the filtered
    // list.
    return row >= 0 && row < doRowCount() ? ownerIndex(row) : -1;
}

void TCustomEzArrayDataset::DoDeleteRecord(int Index)
{
    if (OnDeleteRecord)
        OnDeleteRecord(*this, Index);
}

void TCustomEzArrayDataset::DoGetFieldValue(db::Field& Field, int Index, QVariant& Value)
{
    if (OnGetFieldValue)
        OnGetFieldValue(*this, Field, Index, Value);
}

void TCustomEzArrayDataset::DoPostData(int Index)
{
    if (OnPostData)
        OnPostData(*this, Index);
}

void TCustomEzArrayDataset::invalidateRows()
{
    rows_.clear();
    shown_.clear();
    shownValid_ = false;
    // -2 means the owner has not been asked yet; -1 is an answer and is cached like any other.
    count_ = -2;
}

void TCustomEzArrayDataset::doOpen()
{
    const std::vector<db::FieldDef> defs = fieldDefs();
    if (defs.empty())
        throw EEzArrayDatasetError(
            *this, QStringLiteral("Virtual dataset can only be used with persistent fields."));
    setDataFieldDefs(defs);
    dataFields_ = static_cast<int>(defs.size());
    invalidateRows();
}

void TCustomEzArrayDataset::doClose()
{
    invalidateRows();
}

void TCustomEzArrayDataset::doRefresh()
{
    invalidateRows();
}

// Null means no filter, so shown rows and owner indexes coincide. With a filter that accepts owner
// rows 1, 3 and 4, shown row 1 is owner row 3. Building the list reads every owner row once.
const std::vector<int>* TCustomEzArrayDataset::shownRows()
{
    if (!hasRowFilter())
        return nullptr;
    if (!shownValid_) {
        shown_.clear();
        if (count_ == -2)
            count_ = GetRecordCount();
        for (int index = 0; index < count_; ++index) {
            if (acceptRow(readRow(index)))
                shown_.push_back(index);
        }
        // Set only after the whole loop, so a list cut short by an exception is not taken as
        // complete.
        shownValid_ = true;
    }
    return &shown_;
}

int TCustomEzArrayDataset::doRowCount()
{
    if (const std::vector<int>* shown = shownRows())
        return static_cast<int>(shown->size());
    if (count_ == -2)
        count_ = GetRecordCount();
    return std::max(count_, 0);
}

bool TCustomEzArrayDataset::doFetch(int row)
{
    return row >= 0 && row < doRowCount();
}

int TCustomEzArrayDataset::ownerIndex(int row)
{
    const std::vector<int>* shown = shownRows();
    return shown ? shown->at(size_t(row)) : row;
}

db::RowPtr TCustomEzArrayDataset::doRow(int row)
{
    return readRow(ownerIndex(row));
}

db::RowPtr TCustomEzArrayDataset::readRow(int index)
{
    if (const auto found = rows_.find(index); found != rows_.end())
        return found->second;
    auto row = std::make_shared<db::Row>();
    // The id is the owner's index, not the shown row; doFindRow relies on this to find the row
    // again under a filter.
    row->id = index;
    const int dataFields = dataFields_;
    row->values.resize(size_t(dataFields));
    try {
        for (int i = 0; i < dataFields; ++i) {
            db::Field& target = field(i);
            // A fresh value for each field keeps one that the owner leaves unset from inheriting
            // its neighbour's.
            QVariant value;
            DoGetFieldValue(target, index, value);
            row->values[size_t(i)]
                = db::convertValue(value, target.type(), target.size(), target.name());
        }
    } catch (...) {
        // A row that cannot be read leaves the dataset closed.
        close();
        throw;
    }
    rows_.emplace(index, row);
    return row;
}

int TCustomEzArrayDataset::doFindRow(qint64 id)
{
    if (const std::vector<int>* shown = shownRows()) {
        // Binary search works because shownRows adds indexes in ascending order. In {1, 3, 4}, id
        // 3 gives row 1, while id 2 lands on 3, differs and gives -1.
        const auto at = std::lower_bound(shown->begin(), shown->end(), int(id));
        return at != shown->end() && *at == id ? int(at - shown->begin()) : -1;
    }
    return id >= 0 && id < doRowCount() ? int(id) : -1;
}

int TCustomEzArrayDataset::doPost(PostKind kind, db::Row&, int position, const std::vector<bool>&)
{
    const int count = doRowCount();
    int index = -1;
    // The index is resolved before the owner changes its data, while the old mapping still holds.
    // An insert at or past the end, as into an empty dataset, is passed on as -1, like an append.
    if (kind == PostKind::Update || (kind == PostKind::Insert && position < count))
        index = ownerIndex(position);
    DoPostData(index);
    invalidateRows();
    const int after = doRowCount();
    if (kind == PostKind::Append)
        return after - 1;
    // A post can shrink the filtered view: position 4 becomes 3 when four rows are left, and -1
    // when none are.
    return std::min(position, after - 1);
}

void TCustomEzArrayDataset::doDelete(int row)
{
    DoDeleteRecord(ownerIndex(row));
    // Deleting shifts the owner's later indexes, so rows cached under the old ones would show the
    // wrong data.
    invalidateRows();
}

int TCustomEzArrayDataset::doLocate(
    const std::vector<db::Field*>& fields, const QVariantList& values, db::LocateOptions options)
{
    if (!OnLocate)
        return -1;
    QStringList names;
    for (const db::Field* f : fields)
        names.append(f->name());
    int index = -1;
    OnLocate(*this, names.join(QLatin1Char(';')),
        values.size() == 1 ? values.first() : QVariant(values), options, index);
    // The owner answers with its own index; a match hidden by the filter counts as not found.
    return index < 0 ? -1 : doFindRow(index);
}

QVariant TCustomEzArrayDataset::Lookup(
    const QString& KeyFields, const QVariantList& KeyValues, const QString& ResultFields)
{
    if (!OnLookupValue)
        return lookup(KeyFields, KeyValues, ResultFields);
    QVariant value;
    OnLookupValue(*this, KeyFields, KeyValues.size() == 1 ? KeyValues.first() : QVariant(KeyValues),
        ResultFields, value);
    return value;
}

TEzBlobStream::TEzBlobStream(db::Field& Field, QIODevice::OpenMode Mode)
    : field_(Field)
{
    db::Dataset& dataset = Field.dataset();
    const bool writing = Mode & QIODevice::WriteOnly;
    if (writing && dataset.isActive() && !dataset.isEmpty()) {
        if (Field.isReadOnly())
            throw db::DatabaseError(QStringLiteral("Pole '%1' zbioru '%2' jest tylko do odczytu")
                                        .arg(Field.name(), dataset.name()));
    }
    if (writing && !dataset.isEditing())
        throw db::DatabaseError(
            QStringLiteral("Zbiór danych '%1' nie jest w trybie edycji").arg(dataset.name()));
    if (Mode == QIODevice::WriteOnly) {
        // Counts as modified even if nothing is ever written, so opening and dropping a write-only
        // stream clears the field. A read-write stream keeps the old bytes and stores only after a
        // write.
        modified_ = true;
    } else if (!Field.isNull()) {
        bytes_ = Field.type() == db::FieldType::Memo ? Field.asString().toUtf8() : Field.asBytes();
    }
    // The buffer must be set before open, since QBuffer ignores setBuffer while it is open.
    setBuffer(&bytes_);
    open(Mode);
}

TEzBlobStream::~TEzBlobStream()
{
    if (!modified_)
        return;
    try {
        if (bytes_.isEmpty())
            field_.clear();
        else if (field_.type() == db::FieldType::Memo)
            field_.setAsString(QString::fromUtf8(bytes_));
        else
            field_.setValue(bytes_);
    } catch (...) {
        // An exception leaving a destructor would end the program, so it stops here.
        ui::handleException();
    }
}

qint64 TEzBlobStream::writeData(const char* data, qint64 length)
{
    modified_ = true;
    return QBuffer::writeData(data, length);
}
