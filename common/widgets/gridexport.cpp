/*
 * Exports a grid to a tab-separated text file and a grouped view to a spreadsheet sheet.
 * ExportGridToText writes a header and a line for each record, with ExportScope restoring the
 * dataset and WindowsText encoding the lines. GridViewSheet walks the view's model instead and
 * returns the sheet, leaving the saving to its caller.
 */
#include "common/widgets/gridexport.h"

#include "common/msgbox.h"
#include "platform/db/field.h"
#include "platform/sys/codepage.h"
#include "platform/sys/savefile.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/groupgridview.h"
#include "platform/ui/waitcursor.h"
#include "platform/xlsx/sheet.h"

#include <QHeaderView>
#include <functional>
#include <optional>

namespace {

QString exportText(const db::Field& field)
{
    return field.onGetText ? field.onGetText(field, true) : field.asString();
}

// Restores the dataset however the export ends.
class ExportScope {
public:
    explicit ExportScope(db::Dataset& dataset)
        : dataset_(dataset)
        , position_(dataset.bookmark())
    {
        dataset_.disableControls();
    }
    ~ExportScope()
    {
        // An exception leaving a destructor would end the program, so a failed return to the row
        // is dropped. The controls are enabled last, once the dataset is back in place.
        try {
            if (dataset_.bookmarkValid(position_))
                dataset_.gotoBookmark(position_);
        } catch (...) {
            // The row may have gone meanwhile; the export's own outcome matters more.
        }
        dataset_.enableControls();
    }
    ExportScope(const ExportScope&) = delete;
    ExportScope& operator=(const ExportScope&) = delete;

private:
    db::Dataset& dataset_;
    db::Bookmark position_;
};

// The grid's columns, hidden ones too; a grid without columns of its own
// shows the dataset's visible fields.
std::vector<ui::GridColumn*> gridColumns(ui::DbGrid& grid)
{
    std::vector<ui::GridColumn*> columns;
    ui::DatasetModel* model = grid.datasetModel();
    if (model->definedColumnCount() > 0) {
        for (int c = 0; c < model->definedColumnCount(); ++c)
            columns.push_back(&model->definedColumn(c));
    } else {
        for (int c = 0; c < grid.columnCount(); ++c)
            columns.push_back(grid.column(c));
    }
    return columns;
}

} // namespace

// Encodes the text in one go and falls back to single characters when Windows-1250 lacks one, so
// that such a character costs a '?' and not the export: "zł 中" becomes "zł ?".
QByteArray WindowsText(const QString& text)
{
    try {
        return sys::encode(text, sys::CodePage::Windows1250);
    } catch (const sys::FormatError&) {
    }
    QByteArray bytes;
    bytes.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // A surrogate pair is one character in two QChars; taken together it gives one '?' instead
        // of two, and the step at the end of the loop skips its second half.
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        try {
            bytes += sys::encode(text.mid(i, length), sys::CodePage::Windows1250);
        } catch (const sys::FormatError&) {
            bytes += '?';
        }
        i += length - 1;
    }
    return bytes;
}

// Writes cells that each end in a tab, so a line of two cells has two tabs, the last one before
// the line end. Without fields the grid's columns decide, hidden ones included. A null or inactive
// dataset gives a file with the header alone.
void ExportGridToText(ui::DbGrid& grid, const QString& fileName, const QStringList* fields,
    const QStringList* captions)
{
    SaveDialogRequest dialog;
    dialog.title = QStringLiteral("Eksport do zbioru tekstowego");
    dialog.defaultExt = QStringLiteral("TXT");
    dialog.filter = QStringLiteral("Zbiory tekstowe|*.TXT|Wszystkie zbiory|*.*");
    dialog.fileName = fileName;
    const QString chosen = ExecuteSaveDialog(dialog);
    if (chosen.isEmpty())
        return;

    db::Dataset* dataset = grid.dataset();
    // Held in an optional so that reset can end it before the closing message, while an exception
    // still ends it by unwinding.
    std::optional<ui::WaitCursor> wait(std::in_place);
    {
        // The file takes its name only once whole: a failure leaves nothing
        // under it, and only a whole file is reported done.
        sys::SaveFile file(chosen);

        const std::vector<ui::GridColumn*> columns = gridColumns(grid);
        QStringList header;
        if (!fields) {
            for (const ui::GridColumn* column : columns)
                header << column->title();
        } else {
            header = captions ? *captions : *fields;
        }
        QString line;
        for (const QString& item : header)
            line += item + u'\t';
        file.write(WindowsText(line + QStringLiteral("\r\n")));

        if (dataset && dataset->isActive()) {
            ExportScope scope(*dataset);
            // The fields are looked up once: the listed ones the dataset has,
            // or those of the grid's columns in column order.
            std::vector<db::Field*> items;
            if (fields) {
                for (const QString& name : *fields) {
                    if (db::Field* field = dataset->findField(name))
                        items.push_back(field);
                }
            } else {
                for (const ui::GridColumn* column : columns)
                    items.push_back(column->field());
            }
            dataset->first();
            while (!dataset->eof()) {
                line.clear();
                // A column without a field still writes an empty cell, which keeps the later cells
                // under their titles.
                for (const db::Field* field : items)
                    line += (field ? exportText(*field) : QString()) + u'\t';
                file.write(WindowsText(line + QStringLiteral("\r\n")));
                dataset->next();
            }
        }
        file.commit();
    }
    wait.reset();
    ShowInformation(QStringLiteral("Eksport do zbioru \"%1\" zakończony.").arg(chosen));
}

// Puts bold captions into row 0 and the model's rows below, with the columns in their order on
// screen. The rows come from the model, so the contents of groups collapsed in the view are
// written too. With no visible column the sheet stays empty.
xlsx::Sheet GridViewSheet(const ui::GroupGridView& view)
{
    xlsx::Sheet sheet;
    const QHeaderView* header = view.header();
    QList<int> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!view.isColumnHidden(column))
            columns.append(column);
    }
    xlsx::Style bold;
    bold.bold = true;
    for (int i = 0; i < columns.size(); ++i) {
        sheet.setString(i, 0, view.columnCaption(columns.at(i)));
        sheet.setStyle(i, 0, bold);
    }
    if (columns.isEmpty())
        return sheet;

    const ui::GroupingModel& model = *view.model();
    // A field shows its plain value when nothing rewrites its text.
    QList<bool> numeric;
    for (const int column : columns) {
        const db::Field* field = model.columnField(column);
        numeric.append(field && db::isNumericType(field->type()) && !field->onGetText
            && field->displayFormat().isEmpty());
    }
    int row = 1;
    // Goes depth first, with row counting on across the levels: a first group with two records
    // takes row 1, its records rows 2 and 3, and the next group row 4.
    const std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < model.rowCount(parent); ++r) {
            const QModelIndex index = model.index(r, 0, parent);
            const int record = model.recordPosition(index);
            // A negative position marks a row that is no record; its text goes into the first
            // cell, in bold for a group.
            if (record < 0) {
                sheet.setString(0, row, index.data(Qt::DisplayRole).toString());
                if (model.rowKind(index) == ui::GroupingModel::RowKind::Group)
                    sheet.setStyle(0, row, bold);
            } else {
                for (int i = 0; i < columns.size(); ++i) {
                    const QVariant value = model.recordValue(record, columns.at(i));
                    if (numeric.at(i) && !value.isNull())
                        sheet.setNumber(i, row, value.toDouble());
                    else
                        sheet.setString(i, row, model.recordText(record, columns.at(i)));
                }
            }
            ++row;
            walk(index);
        }
    };
    walk(QModelIndex());
    return sheet;
}
