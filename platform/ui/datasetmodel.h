#pragma once

#include "platform/db/datasource.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <deque>
#include <optional>

namespace db {
class Dataset;
class Field;
} // namespace db

namespace ui {

class DatasetModel;

// One column of a grid, defined at run time: the field it shows, its title
// (the field's display label when empty), width in pixels (-1: from the
// field), alignment (numbers right, other fields left by default), colours,
// font, visibility and whether the cell can be edited. Setters return the
// column, so a form writes
//   grid->addColumn("Id", "ID", 38).setColor(Qt::white).setFontColor(Qt::red);
class GridColumn {
public:
    const QString& fieldName() const { return fieldName_; }
    // The field in the open dataset, or nullptr.
    db::Field* field() const;

    GridColumn& setTitle(const QString& title);
    QString title() const;
    GridColumn& setWidth(int pixels);
    int width() const { return width_; }
    GridColumn& setAlignment(Qt::Alignment alignment);
    Qt::Alignment alignment() const;
    GridColumn& setTitleAlignment(Qt::Alignment alignment);
    Qt::Alignment titleAlignment() const { return titleAlignment_.value_or(alignment()); }
    // Cell background; invalid: the grid's.
    GridColumn& setColor(const QColor& color);
    const QColor& color() const { return color_; }
    // Cell text colour; invalid: the grid's.
    GridColumn& setFontColor(const QColor& color);
    const QColor& fontColor() const { return fontColor_; }
    GridColumn& setFont(const QFont& font);
    const std::optional<QFont>& font() const { return font_; }
    GridColumn& setVisible(bool visible);
    bool isVisible() const { return visible_; }
    GridColumn& setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }

private:
    friend class DatasetModel;
    GridColumn(DatasetModel* model, const QString& fieldName)
        : model_(model)
        , fieldName_(fieldName)
    {
    }
    void changed(bool layout);

    DatasetModel* model_;
    QString fieldName_;
    QString title_;
    int width_ = -1;
    std::optional<Qt::Alignment> alignment_;
    std::optional<Qt::Alignment> titleAlignment_;
    QColor color_;
    QColor fontColor_;
    std::optional<QFont> font_;
    bool visible_ = true;
    bool readOnly_ = false;
};

// A table model over the dataset of a data source: one row per row of the
// dataset, one column per visible grid column (every visible field when no
// column was added). Rows are read by index without moving the cursor, so
// only the rows a view shows are ever read. The vertical header shows the
// current row's indicator: "▶" browsing, "I" editing, "*" inserting.
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit DatasetModel(QObject* parent = nullptr);
    ~DatasetModel() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return source_; }
    db::Dataset* dataset() const;

    GridColumn& addColumn(const QString& fieldName, const QString& title = {}, int width = -1);
    void clearColumns();
    // All added columns, hidden ones too.
    int definedColumnCount() const { return static_cast<int>(columns_.size()); }
    GridColumn& definedColumn(int index) { return columns_.at(static_cast<size_t>(index)); }
    GridColumn* findColumn(const QString& fieldName);
    // The column shown in a section, nullptr when out of range.
    GridColumn* columnAt(int section);
    db::Field* fieldAt(int section);

    // The row count as last read; the dataset is asked again on every change.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Whether cells may be edited at all (default: no).
    void setEditable(bool editable) { editable_ = editable; }
    bool isEditable() const { return editable_; }

signals:
    // Column widths, titles or visibility changed; views apply widths again.
    void columnsChanged();

private:
    friend class GridColumn;
    void rebuildShown();
    void reset();
    void datasetStateChanged();
    void currentRowMoved(int row);
    void rowValuesChanged(int first, int last);
    void fieldChanged(db::Field* field);

    QPointer<db::DataSource> source_;
    std::deque<GridColumn> columns_;
    // Columns made from the fields when none was added.
    std::deque<GridColumn> defaultColumns_;
    std::vector<GridColumn*> shown_;
    int rows_ = 0;
    int indicatorRow_ = -1;
    bool editable_ = false;
    QList<QMetaObject::Connection> connections_;
};

} // namespace ui
