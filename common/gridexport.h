#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ui {
class DbGrid;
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

// Text as the program's text files hold it: Windows-1250, a character the
// code page lacks written as '?'.
QByteArray WindowsText(const QString& text);
