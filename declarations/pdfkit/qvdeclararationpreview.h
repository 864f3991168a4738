#pragma once

#include "declarations/pdfkit/pdfkit.h"
#include "declarations/pdfkit/qvpdfdeklaracji.h"
#include "platform/ui/dbcontrols.h"

#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QTabWidget;
class QScrollArea;

namespace db {
class Dataset;
}

// The check box of the preview: a data-bound box with a group name; boxes of
// one preview that share a non-empty group act as one choice.
class TDeklDbCheckBox : public ui::DbCheckBox {
    Q_OBJECT

public:
    using ui::DbCheckBox::DbCheckBox;
    QString GroupName;
};

// The group of a check box of form field N: "P6_" for P6_1 and P6_2, "P28_"
// for P28_1 to P28_4; empty when the field forms no group.
QString CheckBoxGroupName(const QString& FieldName);

// A form field's rectangle on a page bitmap of Width × Height pixels, from its
// left, top (from the bottom edge), width and height and the page's size, all
// in PDF units rounded to whole units first; each pixel value is rounded half
// to even.
struct FieldPixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};
FieldPixelRect FieldRectOnBitmap(double Left, double Top, double Width, double Height,
    double PageWidth, double PageHeight, int BitmapWidth, int BitmapHeight);

// The page list of one print job of a document of PageCount pages: mode 0
// the even pages ("2,4,6"), 1 the odd ones ("1,3,5"), 2 "1-" + PageCount.
QString PrintPageList(int Mode, int PageCount);

// The fields of the kind's pola.xml that the document selected in the kit
// does not have as fillable fields (text fields or check boxes): a Polish
// message naming the form's folder and those fields; empty when it has all.
QString MissingFormFields(PdfKit& Kit, TDeklaracjaPdfKind Kind);
// The same check on the kind's installed okno.dat, which must also load: the
// message, or empty when the form serves its list.
QString CheckDeclarationForm(TDeklaracjaPdfKind Kind);

// The official form of a declaration on screen and on paper. On screen every
// page of every loaded document is a bitmap on a tab of its own, with a
// data-bound editor over each field of the declaration's data, so the user
// types straight into the form while the values stay in the editor's record.
// For printing the values are written into the form fields and the pages go
// to CurrentPrinter().
class TQvDeclararationPreview {
public:
    using FieldButtonClickEvent = std::function<void(const QString& FieldName, QWidget* Editor)>;
    using CheckBoxClickEvent
        = std::function<void(const QString& FieldName, TDeklDbCheckBox* CheckBox)>;
    using FieldValueChangedEvent
        = std::function<void(QWidget* Editor, const QString& FieldName, const QVariant& OldValue)>;

    TQvDeclararationPreview();
    ~TQvDeclararationPreview();
    TQvDeclararationPreview(const TQvDeclararationPreview&) = delete;
    TQvDeclararationPreview& operator=(const TQvDeclararationPreview&) = delete;

    // Loads the kind's okno.dat as the first document; the kit's initial
    // empty document goes, loaded or not. False, with nothing changed, when
    // the file is missing or the kit refuses it (LoadError says why).
    bool LoadMainDocument(TDeklaracjaPdfKind Kind, int& DocumentId);
    // Loads a further document (an attachment) after those already loaded.
    bool LoadDocument(TDeklaracjaPdfKind Kind, int& DocumentId);
    QString LoadError() const { return loadError_; }

    // The numeric fields of the descriptor's dataset get the display formats
    // of the field list.
    void ApplyDisplayFormats(TQvPdfDeklaracji& Descriptor);
    void CollectFieldFlags(TQvPdfDeklaracji& Descriptor);

    void SetOnFieldValueChanged(FieldValueChangedEvent Handler);
    void SetOnCheckBoxClick(CheckBoxClickEvent Handler);

    // Rebuilds the tabs "Strona &n" of every page of every loaded document
    // with their editors. A descriptor count other than the loaded
    // documents' raises "Liczba dokumentów i dostarczonych zestawów
    // kontrolek są różne (...)." and changes nothing.
    void ShowDocuments(QTabWidget& PageControl, const std::vector<TQvPdfDeklaracji*>& Descriptors);

    // Fills every document from its dataset, asks for the print range in the
    // print dialog and prints each document by Mode (PrintPagesMode: 0 even,
    // 1 odd, 2 all, 3 even then odd as two jobs), titled "Deklaracja_" +
    // symbol + "_" + index + "p"/"n". Cancel prints nothing.
    void PrintDocuments(const std::vector<TQvPdfDeklaracji*>& Descriptors, int Mode);
    // Writes the dataset's values into the form fields of the selected
    // document in Liberation Sans (in the place of "Arial CE {1250}"): a text
    // field its display text, a check box its "on" state for True and "Nie"
    // otherwise.
    void FillFormFields(db::Dataset* DataSet, const QString& FieldPrefix);

    PdfKit Pdf;
    FieldButtonClickEvent OnFieldButtonClick;
    CheckBoxClickEvent OnCheckBoxClick;
    FieldValueChangedEvent OnFieldValueChanged;
    QVariant OldValue;
    // The overlay editors made since the pages were last built, in order.
    std::vector<QPointer<QWidget>> Editors;

private:
    void renderDocument(QTabWidget& pageControl, int firstPage, TQvPdfDeklaracji* descriptor);
    void placeEditors(QScrollArea& box, QWidget& page, int pageNo, int bitmapWidth,
        int bitmapHeight, TQvPdfDeklaracji& descriptor);
    QWidget* createEditor(db::Dataset& dataset, const QString& fieldName,
        TQvPdfDeklaracji& descriptor, QWidget* parent);
    void hookEditor(QWidget* editor, db::Dataset& dataset, const QString& fieldName);
    void checkBoxClicked(TDeklDbCheckBox* box, db::Dataset& dataset, const QString& fieldName);
    void printJob(const QString& title, int mode, int fromPage, int toPage, bool allPages);

    QString loadError_;
};
