#pragma once

#include <QString>

#include <initializer_list>

class QGroupBox;
class QWidget;

namespace db {
class DataSource;
}

// One line of a bill panel: its caption and the bill's field it shows.
struct BillInfoLine {
    const char* caption;
    const char* field;
};

// A framed panel of captions and the current bill's values beside a bills
// grid; it follows the data source. Each value label is named "dbt" and its
// field.
QGroupBox* BillInfoPanel(const QString& title, db::DataSource* bills,
    std::initializer_list<BillInfoLine> lines, QWidget* parent);
