/*
 * Shows declaration forms as page bitmaps with data-bound editors laid over them, and prints them
 * once the dataset's values are written into the PDF fields. A form is loaded and checked against
 * its field list. Display formats and the click and read-only lists have to be in place before
 * ShowDocuments, because the editors are built from them. Nearly every step acts on the document,
 * and often the page, that Pdf has selected at that moment, so selecting comes first and helpers
 * that change the selection put it back. Focus hooks and check-box clicks share OldValue and
 * Editors to report changes. Printing works on temporary page copies that are removed again, so
 * that loaded documents and descriptors still match in number.
 */
#include "declarations/pdfkit/qvdeclararationpreview.h"

#include "common/forms/wydrukdialog.h"
#include "common/msgbox.h"
#include "common/rounding.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/fontmap.h"
#include "platform/ui/numericedit.h"

#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QScrollArea>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <map>

namespace {

// The resolution of the page bitmaps on screen.
constexpr int ScreenDpi = 96;
// Dynamic property in which each editor carries its dataset field name; checkBoxClicked reads it
// to find the field behind another box of the group.
const char* const FieldNameProperty = "DeklFieldName";

// Splits the lists that CollectFieldFlags joins; empty parts are dropped, so an empty list gives
// no names rather than one empty name.
QStringList commaList(const QString& text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Watches an overlay editor: on entering it keeps the bound field's value, on
// leaving it (once the editor has written its text back) reports a change.
class EditorHook : public QObject {
public:
    // The hook is a child of the editor it watches, so it is deleted with it and needs no other
    // owner.
    EditorHook(QWidget* editor, std::function<void()> entered, std::function<void()> left)
        : QObject(editor)
        , entered_(std::move(entered))
        , left_(std::move(left))
    {
        editor->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter sees the event before the editor does, so entered_ runs before the editor's own
        // focus-in handling. The timer below has the hook as its context: if the editor is deleted
        // before it fires, left_ is not called.
        if (event->type() == QEvent::FocusIn)
            ui::guarded(entered_)();
        else if (event->type() == QEvent::FocusOut)
            // The editor writes its text into the field in its own focus-out
            // handler, which runs after this filter.
            QTimer::singleShot(0, this, ui::guarded(left_));
        // The base filter returns false, which lets the event go on to the editor; returning true
        // would swallow its focus handling.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> entered_;
    std::function<void()> left_;
};

// The field types that take a display format from the field list in ApplyDisplayFormats.
bool isNumeric(db::FieldType type)
{
    return type == db::FieldType::Integer || type == db::FieldType::SmallInt
        || type == db::FieldType::LargeInt || type == db::FieldType::Float
        || type == db::FieldType::Money;
}

} // namespace

// Strips the prefix, \"POZ_\" or the single leading letter, and looks for an underscore in what is
// left, so the one inside \"POZ_\" does not count. P6_1 leaves \"6_1\" and gives \"P6_\"; POZ_12
// leaves \"12\" and gives no group. Just the last character is cut off, so the boxes of a group
// must differ in that one character.
QString CheckBoxGroupName(const QString& FieldName)
{
    QString rest;
    if (FieldName.toUpper().contains(QLatin1String("POZ_")))
        rest = FieldName.mid(4);
    else if (IsDeclarationFieldName(FieldName))
        rest = FieldName.mid(1);
    else
        return {};
    return rest.contains(QLatin1Char('_')) ? FieldName.left(FieldName.size() - 1) : QString();
}

// Scales by bitmap size over page size and turns the vertical axis round, as PDF measures up from
// the bottom and the bitmap down from the top. On a 595 × 842 page drawn as 793 × 1123 pixels, a
// field at left 100, top 700, 50 wide and 12 high gives x 133, y 189, w 67, h 16.
FieldPixelRect FieldRectOnBitmap(double Left, double Top, double Width, double Height,
    double PageWidth, double PageHeight, int BitmapWidth, int BitmapHeight)
{
    const long double left = RoundHalfEven(Left);
    const long double top = RoundHalfEven(Top);
    const long double width = RoundHalfEven(Width);
    const long double height = RoundHalfEven(Height);
    const long double pw = RoundHalfEven(PageWidth);
    const long double ph = RoundHalfEven(PageHeight);
    // A page without a size would mean dividing by zero; the caller gets an all-zero rectangle
    // instead.
    if (pw <= 0 || ph <= 0)
        return {};
    FieldPixelRect r;
    r.x = int(RoundHalfEven(left * BitmapWidth / pw));
    r.y = int(RoundHalfEven((ph - top) * BitmapHeight / ph));
    r.w = int(RoundHalfEven(width * BitmapWidth / pw));
    r.h = int(RoundHalfEven(height * BitmapHeight / ph));
    return r;
}

// With 5 pages mode 0 gives \"2,4\" and mode 1 \"1,3,5\". Mode 0 with a single page gives an empty
// list, which printJob relies on to skip the job. Any mode but 0 and 2 counts as odd, so
// PrintDocuments splits mode 3 into two calls beforehand.
QString PrintPageList(int Mode, int PageCount)
{
    if (Mode == 2)
        return QStringLiteral("1-") + QString::number(PageCount);
    QStringList pages;
    for (int p = Mode == 0 ? 2 : 1; p <= PageCount; p += 2)
        pages << QString::number(p);
    return pages.join(QLatin1Char(','));
}

QString CheckDeclarationForm(TDeklaracjaPdfKind Kind)
{
    // A kit of its own, so the check leaves the documents of an open preview and their selection
    // alone.
    PdfKit kit;
    const QString form = GetFormFileName(Kind);
    if (kit.LoadFromFile(form) != 1)
        return kit.LastError();
    return MissingFormFields(kit, Kind);
}

// Gathers the titles of the text fields and check boxes, then reports each listed name not among
// them. Names must match exactly, letter case included, and a listed field of another kind counts
// as missing.
QString MissingFormFields(PdfKit& Kit, TDeklaracjaPdfKind Kind)
{
    QSet<QString> fillable;
    for (int i = 1; i <= Kit.FormFieldCount(); ++i) {
        if (Kit.GetFormFieldType(i) == 1 || Kit.GetFormFieldType(i) == 3)
            fillable.insert(Kit.GetFormFieldTitle(i));
    }
    QStringList missing;
    for (const TDeclarationDataRecord& record : ReadDeclarationFieldList(Kind)) {
        if (!fillable.contains(record.Nazwa))
            missing << record.Nazwa;
    }
    if (missing.isEmpty())
        return {};
    return QStringLiteral("Formularz w folderze \"%1\" nie ma pól z listy pola.xml: %2.")
        .arg(QFileInfo(GetFormFileName(Kind)).path(), missing.join(QStringLiteral(", ")));
}

TQvDeclararationPreview::TQvDeclararationPreview() = default;

TQvDeclararationPreview::~TQvDeclararationPreview() = default;

// On success the new document stays selected and DocumentId holds its handle; on every failure
// DocumentId is 0 and loadError_ holds the message.
bool TQvDeclararationPreview::LoadDocument(TDeklaracjaPdfKind Kind, int& DocumentId)
{
    DocumentId = 0;
    loadError_.clear();
    const QString fileName = GetFormFileName(Kind);
    if (!QFileInfo(fileName).isFile()) {
        loadError_ = QStringLiteral("Brak formularza \"%1\".").arg(fileName);
        return false;
    }
    // Kept because a form can load and still fail the field check; the selection then has to
    // return to this document.
    const int before = Pdf.SelectedDocument();
    if (Pdf.LoadFromFile(fileName) != 1) {
        loadError_ = Pdf.LastError();
        return false;
    }
    const int loaded = Pdf.SelectedDocument();
    // A form that lacks fields of its list would show and print without them.
    const QString missing = MissingFormFields(Pdf, Kind);
    if (!missing.isEmpty()) {
        // Removing the selected document makes the kit select another of its own choice, hence the
        // explicit SelectDocument after it.
        Pdf.RemoveDocument(loaded);
        Pdf.SelectDocument(before);
        loadError_ = missing;
        return false;
    }
    DocumentId = loaded;
    return true;
}

// Removes whichever document was selected on entry, so it has to be called while that is still the
// kit's empty one. The removal follows the load because the kit keeps at least one document; after
// a failed load nothing is removed.
bool TQvDeclararationPreview::LoadMainDocument(TDeklaracjaPdfKind Kind, int& DocumentId)
{
    const int initial = Pdf.SelectedDocument();
    const bool loaded = LoadDocument(Kind, DocumentId);
    if (loaded)
        Pdf.RemoveDocument(initial);
    return loaded;
}

// Call it before ShowDocuments: createEditor derives the edit format of numeric fields from the
// display format set here. Listed names that are no declaration fields, or have no numeric field
// in the dataset, are passed over.
void TQvDeclararationPreview::ApplyDisplayFormats(TQvPdfDeklaracji& Descriptor)
{
    if (!Descriptor.Source || !Descriptor.Source->dataset())
        return;
    db::Dataset& dataset = *Descriptor.Source->dataset();
    for (const TDeclarationDataRecord& record : ReadDeclarationFieldList(Descriptor.Kind)) {
        if (!IsDeclarationFieldName(record.Nazwa))
            continue;
        db::Field* field = dataset.findField(Descriptor.DataFieldName(record.Nazwa));
        if (field && isNumeric(field->type()))
            field->setDisplayFormat(record.Format);
    }
}

// Joins the flagged names as they stand in the field list, without the descriptor's prefix,
// because placeEditors compares them with the titles of the PDF fields.
void TQvDeclararationPreview::CollectFieldFlags(TQvPdfDeklaracji& Descriptor)
{
    QStringList click;
    QStringList readOnly;
    for (const TDeclarationDataRecord& record : ReadDeclarationFieldList(Descriptor.Kind)) {
        if (record.ObslugaClick)
            click << record.Nazwa;
        if (record.ReadOnly)
            readOnly << record.Nazwa;
    }
    Descriptor.ClickFields = click.join(QLatin1Char(','));
    Descriptor.ReadOnlyFields = readOnly.join(QLatin1Char(','));
}

// Set the handler before the user enters an editor: without one, the hook does not keep the value
// the field had on entry.
void TQvDeclararationPreview::SetOnFieldValueChanged(FieldValueChangedEvent Handler)
{
    OnFieldValueChanged = std::move(Handler);
}

void TQvDeclararationPreview::SetOnCheckBoxClick(CheckBoxClickEvent Handler)
{
    OnCheckBoxClick = std::move(Handler);
}

// Descriptors pair with documents by position, so they must come in loading order. A null
// descriptor, or one without a dataset, gives pages without editors. The document shown last stays
// selected.
void TQvDeclararationPreview::ShowDocuments(
    QTabWidget& PageControl, const std::vector<TQvPdfDeklaracji*>& Descriptors)
{
    if (int(Descriptors.size()) != Pdf.DocumentCount())
        RaiseError(QStringLiteral("Liczba dokumentów i dostarczonych zestawów kontrolek są różne (")
            + QString::number(Pdf.DocumentCount()) + QStringLiteral(" oraz ")
            + QString::number(Descriptors.size()) + QStringLiteral(")."));
    // The editors are descendants of the tab sheets and are destroyed with them below. removeTab
    // only detaches a sheet, so each one is deleted explicitly.
    Editors.clear();
    while (PageControl.count() > 0) {
        QWidget* sheet = PageControl.widget(PageControl.count() - 1);
        PageControl.removeTab(PageControl.count() - 1);
        delete sheet;
    }
    int n = 1;
    for (int i = 1; i <= Pdf.DocumentCount(); ++i) {
        Pdf.SelectDocument(Pdf.GetDocumentId(i));
        renderDocument(PageControl, n, Descriptors[size_t(i - 1)]);
        // Page numbers run on across documents: after a first document of 3 pages the second one
        // starts at 4.
        n += Pdf.PageCount();
    }
}

// Expects its document to be selected already. firstPage shifts only the tab captions and object
// names; the kit is still asked for pages from 1.
void TQvDeclararationPreview::renderDocument(
    QTabWidget& pageControl, int firstPage, TQvPdfDeklaracji* descriptor)
{
    for (int p = 1; p <= Pdf.PageCount(); ++p) {
        const QString n = QString::number(firstPage + p - 1);
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("Deklar_str_") + n);
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* box = new QScrollArea(sheet);
        box->setObjectName(QStringLiteral("Deklar_str_") + n + QStringLiteral("_scr_") + n);
        box->setBackgroundRole(QPalette::Base);
        box->setStyleSheet(QStringLiteral("QScrollArea { background: white; }"));
        layout->addWidget(box);
        pageControl.addTab(sheet, QStringLiteral("Strona &") + n);

        Pdf.SelectPage(p);
        const QImage bitmap = Pdf.RenderPageToImage(ScreenDpi);
        auto* page = new QWidget;
        // The page is exactly as large as its bitmap, so pixel positions on the bitmap serve
        // directly as positions of the editors on the page.
        page->setFixedSize(bitmap.size());
        auto* image = new QLabel(page);
        image->setObjectName(QStringLiteral("Deklar_str_") + n + QStringLiteral("_tbs_") + n
            + QStringLiteral("_img_") + n);
        image->setPixmap(QPixmap::fromImage(bitmap));
        image->setGeometry(0, 0, bitmap.width(), bitmap.height());
        box->setWidget(page);
        if (descriptor && descriptor->Source && descriptor->Source->dataset())
            placeEditors(*box, *page, p, bitmap.width(), bitmap.height(), *descriptor);
    }
}

namespace {

// Where the check box editor over a check-box field goes: the tick must fall
// into the form's own box whatever size the style draws its indicator, so
// the indicator's centre goes on the field's, the caption's room to its right.
QRect CheckBoxOverField(const QCheckBox& Box, const FieldPixelRect& Field)
{
    // The size is settled first, as the style places the indicator within the rectangle it is
    // given. For a 12 × 12 field at (100, 200) the centre is (106, 206); with the indicator's
    // centre at (6, 8) the box goes to (100, 198).
    const QSize size(Field.w + 40, Box.sizeHint().height());
    QStyleOptionButton option;
    option.initFrom(&Box);
    option.rect = QRect(QPoint(0, 0), size);
    const QPoint indicator
        = Box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &Box).center();
    const QPoint centre(Field.x + Field.w / 2, Field.y + Field.h / 2);
    return QRect(centre - indicator, size);
}

} // namespace

// The descriptor must have a source with a dataset; renderDocument checks this before calling.
void TQvDeclararationPreview::placeEditors(QScrollArea& box, QWidget& page, int pageNo,
    int bitmapWidth, int bitmapHeight, TQvPdfDeklaracji& descriptor)
{
    Q_UNUSED(box);
    // The page size read further down is that of the selected page.
    Pdf.SelectPage(pageNo);
    const QStringList clickFields = commaList(descriptor.ClickFields);
    const QStringList readOnlyFields = commaList(descriptor.ReadOnlyFields);
    // By the fields' places among the page's annotations: the editors are
    // created, and tabbed through, in that order.
    std::map<QString, int> order;
    // The keys are strings, so the zero padding makes them sort as numbers: \"002\" comes before
    // \"010\", while \"10\" would come before \"2\". This holds up to 999. If two fields report
    // the same place, emplace keeps the first.
    for (int i = 1; i <= Pdf.FormFieldCount(); ++i) {
        if (Pdf.GetFormFieldPage(i) == pageNo)
            order.emplace(QString::asprintf("%.3d", Pdf.GetFormFieldTabOrder(i)), i);
    }
    db::Dataset& dataset = *descriptor.Source->dataset();
    for (const auto& [key, i] : order) {
        const QString pdfName = Pdf.GetFormFieldTitle(i);
        const double left = Pdf.GetFormFieldBound(i, 0);
        const double top = Pdf.GetFormFieldBound(i, 1);
        const double width = Pdf.GetFormFieldBound(i, 2);
        const double height = Pdf.GetFormFieldBound(i, 3);
        // The size is tested after the same rounding that FieldRectOnBitmap applies, so a field
        // 0.5 units wide rounds to 0 and gets no editor.
        if (RoundHalfEven(width) <= 0 || RoundHalfEven(height) <= 0
            || !IsDeclarationFieldName(pdfName))
            continue;
        const QString fieldName = descriptor.DataFieldName(pdfName);
        QWidget* editor = createEditor(dataset, fieldName, descriptor, &page);
        if (!editor)
            continue;
        const FieldPixelRect r = FieldRectOnBitmap(
            left, top, width, height, Pdf.PageWidth(), Pdf.PageHeight(), bitmapWidth, bitmapHeight);
        // Check boxes are centred on the form's box and memos fill the field's height; single-line
        // editors are 22 pixels high whatever the field's height.
        if (auto* check = qobject_cast<TDeklDbCheckBox*>(editor))
            editor->setGeometry(CheckBoxOverField(*check, r));
        else if (qobject_cast<ui::DbMemo*>(editor))
            editor->setGeometry(r.x, r.y, r.w, r.h);
        else
            editor->setGeometry(r.x, r.y, r.w, 22);
        if (readOnlyFields.contains(pdfName))
            editor->setEnabled(false);
        // The button sits inside the right edge of the editor, so it is made after the editor has
        // its geometry. Being a child, it is disabled along with a read-only editor.
        // OnFieldButtonClick is looked up at the click and may be set later.
        if (clickFields.contains(pdfName) && !qobject_cast<TDeklDbCheckBox*>(editor)) {
            auto* button = new QToolButton(editor);
            button->setText(QStringLiteral("…"));
            button->setGeometry(editor->width() - 20, 0, 20, editor->height());
            ui::connectGuarded(button, &QToolButton::clicked, editor, [this, fieldName, editor] {
                if (OnFieldButtonClick)
                    OnFieldButtonClick(fieldName, editor);
            });
        }
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        editor->show();
        Editors.push_back(editor);
    }
}

// Chooses the editor by the type of the dataset field, not by the kind of the PDF field. Null
// means no editor, and placeEditors then leaves the bare bitmap there.
QWidget* TQvDeclararationPreview::createEditor(
    db::Dataset& dataset, const QString& fieldName, TQvPdfDeklaracji& descriptor, QWidget* parent)
{
    db::Field* field = dataset.findField(fieldName);
    if (!field)
        return nullptr;
    const QFont font = ui::formFont(QStringLiteral("Tahoma"), 8, true);
    const QString objectName = QStringLiteral("TmpCompDekl") + fieldName;
    QWidget* editor = nullptr;
    switch (field->type()) {
    case db::FieldType::String: {
        auto* edit = new ui::DbEdit(parent);
        edit->setDataSource(descriptor.Source);
        edit->setDataField(fieldName);
        editor = edit;
        break;
    }
    case db::FieldType::Integer:
    case db::FieldType::Float:
    case db::FieldType::Money: {
        // Grouping spaces are for display only: a display format \"# ##0.00\" becomes \"###0.00\"
        // while editing.
        QString editFormat = field->displayFormat();
        editFormat.remove(QLatin1Char(' '));
        field->setEditFormat(editFormat);
        auto* edit = new ui::DbNumericEdit(parent);
        edit->setDataSource(descriptor.Source);
        edit->setDataField(fieldName);
        editor = edit;
        break;
    }
    case db::FieldType::Boolean: {
        auto* box = new TDeklDbCheckBox(QString(), parent);
        box->GroupName = CheckBoxGroupName(fieldName);
        box->setDataSource(descriptor.Source);
        box->setDataField(fieldName);
        box->setAttribute(Qt::WA_TranslucentBackground);
        // The clicked signal comes from user action and not from setChecked, so boxes changed by
        // code do not start the group logic again.
        ui::connectGuarded(box, &QCheckBox::clicked, box,

            [this, box, &dataset, fieldName] { checkBoxClicked(box, dataset, fieldName); });
        box->setObjectName(objectName);
        box->setProperty(FieldNameProperty, fieldName);
        // Returns early: a check box skips the font, the borderless style and the focus hook,
        // since its changes are reported through checkBoxClicked.
        return box;
    }
    case db::FieldType::Date: {
        auto* edit = new ui::DbEdit(parent);
        field->setEditMask(QStringLiteral("00/00/0000;1;_"));
        edit->setDataSource(descriptor.Source);
        edit->setDataField(fieldName);
        editor = edit;
        break;
    }
    case db::FieldType::Memo: {
        auto* memo = new ui::DbMemo(parent);
        memo->setDataSource(descriptor.Source);
        memo->setDataField(fieldName);
        editor = memo;
        break;
    }
    default:
        return nullptr;
    }
    editor->setObjectName(objectName);
    editor->setProperty(FieldNameProperty, fieldName);
    editor->setFont(font);
    editor->setStyleSheet(QStringLiteral("border: none;"));
    hookEditor(editor, dataset, fieldName);
    return editor;
}

// The hooks hold the dataset by reference, so it must outlive the editors. The field is looked up
// by name each time, and one that is gone is ignored.
void TQvDeclararationPreview::hookEditor(
    QWidget* editor, db::Dataset& dataset, const QString& fieldName)
{
    // Each editor keeps the value it was entered with: it is compared when the
    // editor has written back its text, after the next editor was entered.
    auto entered = std::make_shared<QVariant>();
    new EditorHook(
        editor,
        [this, &dataset, fieldName, entered] {
            if (!OnFieldValueChanged)
                return;
            if (db::Field* field = dataset.findField(fieldName)) {
                *entered = field->value();
                OldValue = *entered;
            }
        },
        [this, &dataset, fieldName, editor, entered] {
            if (!OnFieldValueChanged)
                return;
            db::Field* field = dataset.findField(fieldName);
            // Focus also leaves when nothing was typed; comparing with the entry value keeps such
            // exits silent.
            if (field && field->value() != *entered) {
                // By now the next editor may have put its own entry value into OldValue, so it is
                // set back to this editor's. Going from 10 to 12 reports 10, and keeping 12 in
                // entered stops a second exit from reporting the same change.
                OldValue = *entered;
                *entered = field->value();
                OnFieldValueChanged(editor, fieldName, OldValue);
            }
        });
}

// Writes the clicked box's state to its field, brings the rest of its group into line, then calls
// the handler. Fields are written only while the dataset is being edited.
void TQvDeclararationPreview::checkBoxClicked(
    TDeklDbCheckBox* box, db::Dataset& dataset, const QString& fieldName)
{
    db::Field& field = dataset.fieldByName(fieldName);
    // Read before this method writes the field; a null field counts as false.
    OldValue = field.isNull() ? false : field.asBoolean();
    const bool checked = box->isChecked();
    if (dataset.isEditing())
        field.setAsBoolean(checked);
    if (!box->GroupName.isEmpty()) {
        std::vector<TDeklDbCheckBox*> others;
        // Editors covers all pages, so a group may span several. Deleted editors and other kinds
        // of editor come out of the cast as null and are skipped.
        for (const QPointer<QWidget>& editor : Editors) {
            auto* other = qobject_cast<TDeklDbCheckBox*>(editor.data());
            if (other && other != box && other->GroupName == box->GroupName)
                others.push_back(other);
        }
        // Signals are blocked while the box changes, so its field is written here explicitly
        // rather than left to a signal.
        const auto set = [&](TDeklDbCheckBox* other, bool value) {
            const QSignalBlocker quiet(other);
            const QString name = other->property(FieldNameProperty).toString();
            if (db::Field* f = dataset.findField(name); f && (dataset.isEditing()))
                f->setAsBoolean(value);
            other->setChecked(value);
        };
        // Ticking a box clears the others. Unticking one of a pair ticks its partner, so unticking
        // P6_1 sets P6_2; in a group of four, unticking leaves the other three as they are.
        if (checked) {
            for (TDeklDbCheckBox* other : others)
                set(other, false);
        } else if (others.size() == 1) {
            set(others.front(), true);
        }
    }
    // Called last, so the handler finds the whole group in its final state.
    if (OnCheckBoxClick)
        OnCheckBoxClick(fieldName, box);
}

// Works on the selected document. Without a dataset, or for a title with no matching field, text
// fields are emptied and check boxes shown unticked, so values from an earlier filling do not
// remain.
void TQvDeclararationPreview::FillFormFields(db::Dataset* DataSet, const QString& FieldPrefix)
{
    const int font = Pdf.AddTrueTypeFont(QStringLiteral("Arial CE {1250}"), 1);
    const int formFont = Pdf.AddFormFont(font);
    // A throwaway descriptor, used only so that DataFieldName maps titles to dataset names by the
    // same prefix rule as on screen.
    TQvPdfDeklaracji naming;
    naming.FieldPrefix = FieldPrefix;
    for (int i = 1; i <= Pdf.FormFieldCount(); ++i) {
        const int type = Pdf.GetFormFieldType(i);
        if (type != 1 && type != 3)
            continue;
        Pdf.SetFormFieldFont(i, formFont);
        Pdf.SetFormFieldPrintable(i, 1);
        const db::Field* field = DataSet
            ? DataSet->findField(naming.DataFieldName(Pdf.GetFormFieldTitle(i)))
            : nullptr;
        QString text;
        if (field)
            text = field->type() == db::FieldType::Memo ? field->asString() : field->displayText();
        if (type == 3) {
            Pdf.SetFormFieldCheckStyle(i, 1, 1);
            // The \"on\" state has a name of the form's choosing, so it is looked up: with states
            // \"Off\" and \"Tak\", True writes \"Tak\". If there are several besides \"Off\", the
            // last one wins.
            QString value = QStringLiteral("Nie");
            if (field && !field->isNull() && field->asBoolean()) {
                for (int s = 1; s <= Pdf.GetFormFieldCheckBoxStateCount(i); ++s) {
                    const QString state = Pdf.GetFormFieldCheckBoxExportValue(i, s);
                    if (state != QLatin1String("Off"))
                        value = state;
                }
            }
            text = value;
        }
        Pdf.SetFormFieldValue(i, text);
        // Has to follow SetFormFieldFont and SetFormFieldValue, as the appearance is drawn from
        // the font and value the field holds at that time.
        Pdf.UpdateAppearanceStream(i);
    }
}

// Unlike ShowDocuments, it finds each document by the descriptor's DocumentId, not by position,
// and no descriptor may be null.
void TQvDeclararationPreview::PrintDocuments(
    const std::vector<TQvPdfDeklaracji*>& Descriptors, int Mode)
{
    for (TQvPdfDeklaracji* descriptor : Descriptors) {
        Pdf.SelectDocument(descriptor->DocumentId);
        FillFormFields(
            descriptor->Source ? descriptor->Source->dataset() : nullptr, descriptor->FieldPrefix);
    }
    QPrinter& printer = CurrentPrinter();
    printer.setCollateCopies(true);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setFromTo(1, std::max(Pdf.PageCount(), 1));
    // The dialog proposes a file named after this declaration, never the file
    // the previous printout went to.
    if (!Descriptors.empty())
        printer.setDocName(QStringLiteral("Deklaracja_") + GetPdfKindSymbol(Descriptors[0]->Kind));
    if (!ExecutePrinterSetup(printer))
        return;
    // Read after the dialog, which may have changed the range set above.
    const QPrinter::PrintRange range = printer.printRange();
    if (range == QPrinter::Selection)
        RaiseError(QStringLiteral("Błąd podczas wydruku: brak obsługi wydruku zaznaczenia."));
    printer.setPageOrientation(QPageLayout::Portrait);
    for (size_t i = 0; i < Descriptors.size(); ++i) {
        const QString title = QStringLiteral("Deklaracja_") + GetPdfKindSymbol(Descriptors[i]->Kind)
            + QLatin1Char('_') + QString::number(i);
        // Selects the document anew for each job, since printJob copies from the selected one.
        // Indexes start at 0, so in mode 3 the first declaration's titles end in \"_0p\" and
        // \"_0n\".
        const auto job = [&](int mode, const QString& suffix) {
            Pdf.SelectDocument(Descriptors[i]->DocumentId);
            printJob(title + suffix, mode, printer.fromPage(), printer.toPage(),
                range != QPrinter::PageRange);
        };
        if (Mode == 3) {
            job(0, QStringLiteral("p"));
            job(1, QStringLiteral("n"));
        } else {
            job(Mode,
                Mode == 0       ? QStringLiteral("p")
                    : Mode == 1 ? QStringLiteral("n")
                                : QString());
        }
    }
}

// Prints from a temporary copy holding only the pages of the mode. fromPage and toPage count
// within that copy: for the odd pages of a 5-page form the copy holds 1, 3 and 5, and the range 2
// to 3 prints pages 3 and 5.
void TQvDeclararationPreview::printJob(
    const QString& title, int mode, int fromPage, int toPage, bool allPages)
{
    const int source = Pdf.SelectedDocument();
    // The even pages of a one-page form: nothing to print, and no error.
    const int copy = Pdf.CopyPages(PrintPageList(mode, Pdf.PageCount()));
    if (copy == 0)
        return;
    try {
        PdfKit::PrintOptions options;
        options.Title = title;
        // CopyPages has selected the copy, so PageCount is the number of its pages, not of the
        // whole form.
        if (allPages)
            Pdf.PrintDocument(CurrentPrinter(), 1, Pdf.PageCount(), options);
        else
            Pdf.PrintDocument(CurrentPrinter(), fromPage, toPage, options);
    } catch (...) {
        // If printing throws, the copy must still go: one document too many would make the next
        // ShowDocuments fail its count check.
        Pdf.RemoveDocument(copy);
        Pdf.SelectDocument(source);
        throw;
    }
    // The copy goes at once: the pages shown again must find the forms alone.
    Pdf.RemoveDocument(copy);
    // Removing the selected copy leaves the choice of the next document to the kit, so the source
    // is selected again by its handle.
    Pdf.SelectDocument(source);
}
