#pragma once

#include "common/widgets/columnseditor.h"

#include <QPointer>
#include <QToolButton>

namespace ui {
class DbGrid;
}

// The grid tool bar's column button ("Edycja kolumn (Ctrl+K)"): opens the
// column editor on its grid. The columns the grid has when the button is tied
// to it are the default layout, which the editor can restore; a column that
// later went missing from the grid comes back in the editor, unticked.
class TGridColumns : public QToolButton {
    Q_OBJECT

public:
    explicit TGridColumns(QWidget* parent = nullptr);

    ui::DbGrid* Grid() const { return grid_; }
    // Ties the button to `grid` and takes its columns as the default layout.
    void SetGrid(ui::DbGrid* grid);
    int HelpContext = 0;
    bool NewStyle = false;
    bool CanEditName = false;
    bool CheckStruct = true;
    bool DefBitmap() const { return defBitmap_; }
    // True shows the built-in picture.
    void SetDefBitmap(bool on);
    const QList<GridColumnLayout>& DefaultLayout() const { return default_; }

    // The editor over the grid (nothing without a grid, data source and
    // dataset); afterwards the button's own click signal.
    void Execute();

    // The grid's columns, and their replacement.
    static QList<GridColumnLayout> ColumnsOf(const ui::DbGrid& grid);
    static void SetColumns(ui::DbGrid& grid, const QList<GridColumnLayout>& columns);

signals:
    void columnsEdited();

private:
    QPointer<ui::DbGrid> grid_;
    QList<GridColumnLayout> default_;
    bool defBitmap_ = true;
};
