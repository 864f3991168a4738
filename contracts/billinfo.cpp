/*
 * Turns a list of caption and field pairs into a framed form whose value labels are bound to one
 * data source.
 */
#include "contracts/billinfo.h"

#include "platform/ui/dbcontrols.h"

#include <QFormLayout>
#include <QGroupBox>

QGroupBox* BillInfoPanel(const QString& title, db::DataSource* bills,
    std::initializer_list<BillInfoLine> lines, QWidget* parent)
{
    auto* panel = new QGroupBox(title, parent);
    auto* layout = new QFormLayout(panel);
    for (const BillInfoLine& line : lines) {
        auto* value = new ui::DbText(panel);
        value->setObjectName(QStringLiteral("dbt") + QLatin1String(line.field));
        value->setDataSource(bills);
        value->setDataField(QLatin1String(line.field));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Captions are decoded as UTF-8 and may hold Polish letters; field names are taken as
        // Latin-1, so they should stay ASCII.
        layout->addRow(QString::fromUtf8(line.caption), value);
    }
    return panel;
}
