#pragma once

#include <QGridLayout>
#include <QString>

namespace db {
class DataSource;
}
namespace ui {
class DbEdit;
}

// A row of a dictionary editor: the caption, then an edit of `field` on
// `source`; the caption turns bold while the edit has the focus.
ui::DbEdit* DictionaryEditRow(QGridLayout* layout, db::DataSource* source, const char* name,
    const QString& caption, const QString& field, int width);
