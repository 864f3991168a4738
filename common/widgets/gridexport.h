#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ui {
class DbGrid;
class GroupGridView;
} // namespace ui

namespace xlsx {
class Sheet;
}

// Exports the rows of a grid's dataset to a tab-separated text file that the
// user picks ("Eksport do zbioru tekstowego", proposing fileName). Cancelling
// the dialog ends the export silently.
//
// The first line holds the titles of the grid's columns (hidden columns too,
// as the grid defines them); with `fields`, the
// lines of `captions` when given, else the field names of `fields`. Then one
// line per record, from the first: the display text of each column's field
// (with `fields`: of each listed field the dataset has). Every item is followed
// by a tab, every line by CR LF; a tab inside a value is written as it is.
//
// The dataset's position comes back and its controls are enabled again in
// every case; the information "Eksport do zbioru \"<file>\" zakończony." is
// shown in every case, and an error while writing then reaches the caller.
void ExportGridToText(ui::DbGrid& grid, const QString& fileName = {},
    const QStringList* fields = nullptr, const QStringList* captions = nullptr);

// The rows of a grouping grid view as a worksheet, as the view shows them
// with every group expanded: a first row of the visible columns' titles in
// their on-screen order (bold), then each group, group footer, preview and
// record row in display order, the spanning rows' text in the first column.
// A record's cell is a number when its field is numeric and shows its plain
// value (no get-text handler, no display format); any other cell is its
// display text, kept as text even when it begins with "=".
xlsx::Sheet GridViewSheet(const ui::GroupGridView& view);

// Text as the program's text files hold it: Windows-1250, a character the
// code page lacks written as '?'.
QByteArray WindowsText(const QString& text);
