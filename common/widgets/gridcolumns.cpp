/*
 * Opens the column editor on a grid and writes the result back. SetGrid records the grid's columns
 * as default_; Execute reads the present ones with ColumnsOf, adds the missing defaults as hidden,
 * hands both lists to the editor and applies the edited one through SetColumns.
 */
#include "common/widgets/gridcolumns.h"

#include "platform/ui/dbgrid.h"

#include <QPainter>

namespace {

// The button's picture: a small table whose middle column stands out.
QIcon columnsIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(60, 60, 60));
    painter.setBrush(Qt::white);
    painter.drawRect(1, 2, 13, 11);
    painter.fillRect(6, 3, 4, 10, QColor(80, 140, 220));
    painter.drawLine(1, 5, 14, 5);
    painter.drawLine(5, 2, 5, 13);
    painter.drawLine(10, 2, 10, 13);
    return QIcon(pixmap);
}

} // namespace

TGridColumns::TGridColumns(QWidget* parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setFixedSize(24, 24);
    setToolTip(QStringLiteral("Edycja kolumn (Ctrl+K)"));
    SetDefBitmap(true);
    connect(this, &QToolButton::clicked, this, [this] { Execute(); });
}

void TGridColumns::SetDefBitmap(bool on)
{
    defBitmap_ = on;
    if (on)
        setIcon(columnsIcon());
}

// To be called once the grid has its columns, as those defined at this moment become default_. A
// null grid clears the defaults.
void TGridColumns::SetGrid(ui::DbGrid* grid)
{
    grid_ = grid;
    default_ = grid ? ColumnsOf(*grid) : QList<GridColumnLayout>();
}

QList<GridColumnLayout> TGridColumns::ColumnsOf(const ui::DbGrid& grid)
{
    QList<GridColumnLayout> columns;
    ui::DatasetModel& model = *grid.datasetModel();
    for (int i = 0; i < model.definedColumnCount(); ++i) {
        const ui::GridColumn& c = model.definedColumn(i);
        columns << GridColumnLayout{c.fieldName(), c.title(), c.width(), c.isVisible()};
    }
    return columns;
}

// Rebuilds the grid's columns in the order of the list. Field name, title, width and visibility
// are carried over; other column settings are not part of the layout.
void TGridColumns::SetColumns(ui::DbGrid& grid, const QList<GridColumnLayout>& columns)
{
    grid.clearColumns();
    for (const GridColumnLayout& c : columns)
        grid.addColumn(c.fieldName, c.title, c.width).setVisible(c.visible);
}

void TGridColumns::Execute()
{
    if (!grid_ || !grid_->dataSource() || !grid_->dataset())
        return;
    QList<GridColumnLayout> columns = ColumnsOf(*grid_);
    bool added = false;
    for (const GridColumnLayout& d : default_) {
        // Field name and title must both agree, so two columns on one field count as different.
        const bool present = std::any_of(columns.begin(), columns.end(),
            [&d](const auto& c) { return c.fieldName == d.fieldName && c.title == d.title; });
        if (!present) {
            GridColumnLayout missing = d;
            missing.visible = false;
            columns << missing;
            added = true;
        }
    }
    // Done before the editor opens, so the added hidden columns stay in the grid even if the user
    // cancels.
    if (added)
        SetColumns(*grid_, columns);
    const auto editor = ui::makeForm<TfrmColumnsEditor>();
    if (NewStyle)
        editor->SetNewStyle();
    editor->CanEditName = CanEditName;
    editor->HelpContext = HelpContext;
    editor->Columns = columns;
    editor->DefaultColumns = default_;
    if (editor->showModal() == ui::ModalResult::OK) {
        SetColumns(*grid_, editor->Columns);
        emit columnsEdited();
    }
}
