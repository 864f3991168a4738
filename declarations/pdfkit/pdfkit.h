#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

class QPrinter;

// The PDF kit of the official-form preview: a list of loaded documents, one
// of them selected, on which every page and form-field call acts. Qt's PDF
// module renders the pages; qpdf reads and fills the form fields and writes
// their appearances, so what is shown and printed is what the fields hold.
// No other unit includes either library.
//
// Measurements are PDF units (1/72 inch) with the origin at the bottom-left
// corner of the page; pages and fields are numbered from 1.
class PdfKit {
public:
    PdfKit();
    ~PdfKit();
    PdfKit(const PdfKit&) = delete;
    PdfKit& operator=(const PdfKit&) = delete;

    // Loads a document (no password) and selects it: 1 on success, 0 when the
    // file is missing, is no PDF or wants a password (LastError says which).
    int LoadFromFile(const QString& FileName);
    QString LastError() const { return lastError_; }
    // The handle of the selected document; 0 when there is none.
    int SelectedDocument() const { return selected_; }
    // 1 when the handle is that of a loaded document.
    int SelectDocument(int DocumentId);
    // Removes the document; the kit keeps at least one and selects another when
    // the selected one goes (the kit starts with one empty document).
    int RemoveDocument(int DocumentId);
    int DocumentCount() const { return int(documents_.size()); }
    // Handle of the n-th document in loading order (from 1); 0 outside.
    int GetDocumentId(int Index) const;

    int PageCount() const;
    int SelectPage(int Page);
    double PageWidth() const;
    double PageHeight() const;

    // Form fields of the selected document, terminal fields with a widget, in
    // the order of the document's field tree (from 1).
    int FormFieldCount() const;
    int GetFormFieldPage(int Index) const;
    // The field's widget's position among the annotations of its page (from 1).
    int GetFormFieldTabOrder(int Index) const;
    QString GetFormFieldTitle(int Index) const;
    // 1 text, 3 check box, 0 every other kind.
    int GetFormFieldType(int Index) const;
    // Which: 0 left, 1 top (from the bottom edge), 2 width, 3 height.
    double GetFormFieldBound(int Index, int Which) const;
    // The appearance states of a check box ("Off" among them), from 1.
    int GetFormFieldCheckBoxStateCount(int Index) const;
    QString GetFormFieldCheckBoxExportValue(int Index, int State) const;
    QString GetFormFieldValue(int Index) const;

    // Makes a font of the TrueType face that stands for Family ("Arial CE
    // {1250}" is Liberation Sans) available to the selected document, embedded;
    // its id (> 0), 0 when the face is not installed.
    int AddTrueTypeFont(const QString& Family, int Embed);
    // Puts the font among the form fonts of the selected document; its index
    // for SetFormFieldFont (> 0).
    int AddFormFont(int FontId);
    int SetFormFieldFont(int Index, int FormFontIndex);
    int SetFormFieldPrintable(int Index, int Printable);
    // Style 1 (a check mark), position 1 (centred); the stand-in's own drawing
    // is kept when the form brings one.
    int SetFormFieldCheckStyle(int Index, int CheckStyle, int Position);
    // A text field's text; for a check box the name of the state to show
    // (a name that is no state of the box shows it unchecked).
    int SetFormFieldValue(int Index, const QString& Value);
    // Draws the text field's value in its form font (every Polish letter) as
    // the field's appearance; a check box shows the state of its value.
    int UpdateAppearanceStream(int Index);

    // The selected page rendered at the given resolution (options 0).
    QImage RenderPageToImage(int Dpi, int Options = 0) const;
    // Copies the pages of the list ("1,3,5", "1-4") of the selected document
    // into a new document, which becomes selected; its handle, 0 when the
    // list names no page.
    int CopyPages(const QString& PageList);
    // The selected document as a file (filled fields included).
    bool SaveToFile(const QString& FileName);

    struct PrintOptions {
        int PageScaling = 0;
        int AutoRotateCenter = 0;
        QString Title;
    };
    // One print job of the selected document's pages From..To on the
    // printer: each page rendered at the printer's resolution and drawn
    // through QPainter, fitted to the page. 1 when the job was printed.
    int PrintDocument(QPrinter& Printer, int FromPage, int ToPage, const PrintOptions& Options);

private:
    struct Document;
    Document* selected() const;

    std::map<int, std::unique_ptr<Document>> documents_;
    int selected_ = 0;
    int nextId_ = 1;
    int page_ = 1;
    QString lastError_;
};
