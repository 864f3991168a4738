#pragma once

#include <QObject>

namespace db {

class Dataset;
class Field;

// Links a dataset to data-aware controls, grids and detail datasets. The
// dataset calls the source; the source emits signals (none while it is
// disabled or the dataset's controls are disabled).
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(Dataset* dataset = nullptr, QObject* parent = nullptr);
    ~DataSource() override;

    Dataset* dataset() const { return dataset_; }
    void setDataset(Dataset* dataset);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Controls put the dataset into edit state when the user starts typing.
    bool autoEdit() const { return autoEdit_; }
    void setAutoEdit(bool autoEdit) { autoEdit_ = autoEdit; }

signals:
    // The dataset was opened, closed, or entered or left edit or insert state.
    void stateChanged();
    // The current row changed (field nullptr: it
    // scrolled, was refreshed, posted or cancelled) or one field of it was set.
    void dataChanged(db::Field* field);
    // Before a post: controls write their pending text into the fields.
    void updateData();
    // The cursor moved to another row (grid row index, -1 for none).
    void currentRowChanged(int row);
    // The values of rows first..last changed (a post of an edited row).
    void rowsChanged(int first, int last);
    // Rows were added, removed, re-read or reordered, or the dataset opened or
    // closed: a grid re-reads its row count and rows.
    void layoutChanged();

private:
    friend class Dataset;
    Dataset* dataset_ = nullptr;
    bool enabled_ = true;
    bool autoEdit_ = true;
};

} // namespace db
