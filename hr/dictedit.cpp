/*
 * Adds one captioned, data-bound edit to a dictionary form's grid and ties the caption's bold
 * state to the edit's focus.
 */
#include "hr/dictedit.h"

#include "common/boldcaption.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/formkit.h"

ui::DbEdit* DictionaryEditRow(QGridLayout* layout, db::DataSource* source, const char* name,
    const QString& caption, const QString& field, int width)
{
    // Appends below the existing rows; an empty QGridLayout already reports one row, so the first
    // edit lands in row 1.
    const int row = layout->rowCount();
    auto* label = ui::label(layout->parentWidget(), caption);
    auto* edit = ui::named(new ui::DbEdit(layout->parentWidget()), name);
    edit->setDataSource(source);
    edit->setDataField(field);
    edit->setFixedWidth(width);
    layout->addWidget(label, row, 0);
    layout->addWidget(edit, row, 1, Qt::AlignLeft);
    BoldCaptionOnFocus(edit, label);
    return edit;
}
