#pragma once

#include "platform/db/datasource.h"
#include "platform/report/document.h"
#include "platform/ui/form.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>

#include <functional>

class TcxGridPopupMenu;

namespace ui {
class GroupGridView;
class GridStyle;
} // namespace ui

// The message types of an operation report (the TYP of its rows).
// 0 "Inny", 1 "Informacja", 2 "Ostrzeżenie", 3 "Błąd", 4 "Sukces"; any other
// value reads "Inny".
QString QwReportTypeName(int Typ);

// The formats the report window exports to, in the order of its save
// dialog's filter.
enum class QwReportFormat { Text, Html, Xml, Pdf, Rtf, Tiff };

// The report rows (TYP, OPIS, from the first row; the cursor comes back) as
// printed pages: A4 landscape, 10 mm margins, the two columns with a header
// row, a footer naming the program on the left and "[Strona n ze stron N]"
// on the right, all in Tahoma 8 pt.
report::Document QwReportDocument(db::Dataset& Rows);

// Writes the report rows to FileName in Format; throws sys::Error when the
// file cannot be written. Text is tab-separated in windows-1250, lines ended
// by CR LF, the column titles first; HTML and XML are UTF-8; PDF, RTF and
// TIFF carry the printed pages (TIFF one image per page, 150 dpi).
void ExportQwReport(db::Dataset& Rows, QwReportFormat Format, const QString& FileName);

// "Raport": the operation report window of the progress window. A sizeable
// tool window on top with the list of typed messages, printed into a
// preview and exported through a save dialog.
class TFrmQwProgressReport : public ui::Form {
    Q_OBJECT

public:
    explicit TFrmQwProgressReport(QWidget* owner = nullptr);

    QLabel* imgCross;
    QLabel* lblCaption; // "Raport z przebiegu operacji"
    QToolButton* sbnPrint; // "Drukuj raport"
    QToolButton* sbnExport; // "Eksportuj raport"
    ui::GroupGridView* cxGrInfo;
    db::DataSource dseData;
    // The header menu of the grid; right clicks elsewhere open pmnInfo.
    TcxGridPopupMenu* cxGridPmInfo;
    // The even and odd rows' styles ("Kolorowanie" switches between them).
    ui::GridStyle* cxStyleEven;
    ui::GridStyle* cxStyleOdd;
    QMenu* pmnInfo;
    QAction* mniPrint; // "Drukuj raport"
    QAction* mniExport; // "Eksportuj raport"
    QAction* mniAttach; // "Połącz okno raportu z oknem wskaźnika postępu"

    // Binds the grid to the progress window's report list.
    void SetData(db::Dataset& Rows);

    // The close box was used (the progress window clears its check box).
    std::function<void()> onCloseClicked;
    // "Połącz okno raportu z oknem wskaźnika postępu".
    std::function<void()> onAttach;

    void PrintClick();
    // The save dialog's choice decides the format: "Pliki XLS" writes the
    // grid as shown (GridViewSheet) as an .xlsx workbook, the others the
    // report's rows through ExportQwReport.
    void ExportClick();
};
