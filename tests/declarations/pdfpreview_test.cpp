/*
 * Checks the path of one declaration form from the program folder to the screen, the PDF file and
 * the printer. LoadMainDocument reads the form and compares it with its field list, ShowDocuments
 * lays data editors over the page images, FillFormFields copies the record into the form, and
 * PrintDocuments sends chosen pages to the current printer. PreviewOnForm binds a record to a
 * loaded form, and PdfPrinter replaces the shared printer and the dialog handler while it lives.
 * The kit works on a selected document and page, so tests that use it directly select them first.
 */
#include "declarations/pdfkit/qvdeclararationpreview.h"

#include "common/forms/wydrukdialog.h"
#include "common/msgbox.h"
#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"
#include "platform/ui/numericedit.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/sandbox.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

const QString ProgramFolder = QStringLiteral(ZENTARA_PROGRAM_FOLDER);

// A record with one field per entry of the kind's list, as the PDF-form
// editors build theirs.
void buildRecord(db::MemoryDataset& record, TDeklaracjaPdfKind kind)
{
    // The record follows the list found in the program folder in force, so the folder override has
    // to be set before this runs.
    for (const TDeclarationDataRecord& entry : ReadDeclarationFieldList(kind)) {
        switch (entry.Typ) {
        case DeclarationFieldType::Integer:
            record.addField(db::FieldDef::data(entry.Nazwa, db::FieldType::Integer));
            break;
        case DeclarationFieldType::Boolean:
            record.addField(db::FieldDef::data(entry.Nazwa, db::FieldType::Boolean));
            break;
        case DeclarationFieldType::Float:
            record.addField(db::FieldDef::data(entry.Nazwa, db::FieldType::Float));
            break;
        case DeclarationFieldType::Date:
            record.addField(db::FieldDef::data(entry.Nazwa, db::FieldType::Date));
            break;
        // Types without a case of their own, text among them, become strings of 120 characters.
        default:
            record.addField(db::FieldDef::data(entry.Nazwa, db::FieldType::String, 120));
        }
    }
    record.open();
    // Leaves a new row open for editing, so tests can set fields at once. A field no test sets
    // stays null, which FilledFormReadsBack relies on for P7_1 and P30.
    record.append();
}

// The text pdftotext reads from a PDF file.
QString pdfText(const QString& file)
{
    QProcess process;
    // The last argument "-" sends the text to standard output instead of a file beside the PDF.
    process.start(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    // Also taken when pdftotext cannot be started; the empty text then fails the caller's contains
    // checks.
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A preview of one form of the shipped stand-ins with its record bound.
struct PreviewOnForm {
    explicit PreviewOnForm(TDeklaracjaPdfKind kind)
        : program(ProgramFolder)
    {
        // The steps build on each other: the record needs its fields before formats can be set on
        // them, and the descriptor needs its DocumentId from the load before flags are collected.
        // A failed load is kept in `loaded` for the test to assert.
        buildRecord(record, kind);
        descriptor.Kind = kind;
        descriptor.Source = &source;
        loaded = preview.LoadMainDocument(kind, descriptor.DocumentId);
        preview.ApplyDisplayFormats(descriptor);
        preview.CollectFieldFlags(descriptor);
    }

    // The order of members matters. The override comes first so that the constructor body reads
    // the right folder, and the preview is destroyed before the descriptor, the source and the
    // record it was given.
    ProgramFolderOverride program;
    db::MemoryDataset record{QStringLiteral("memDeklaracja")};
    db::DataSource source{&record};
    TQvPdfDeklaracji descriptor;
    TQvDeclararationPreview preview;
    bool loaded = false;
};

// Prints through CurrentPrinter() into a PDF file; the print dialog is
// answered by `answer`, which also counts the dialogs.
struct PdfPrinter {
    PdfPrinter()
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file());
        // Both setters return what was in force before, and the destructor puts it back. The
        // handler captures `this`, so the object must stay where it was built.
        previous = SetCurrentPrinter(&printer);
        previousHandler = SetPrinterSetupHandler([this](QPrinter& p) {
            ++dialogs;
            return answer(p);
        });
    }
    ~PdfPrinter()
    {
        SetCurrentPrinter(previous);
        SetPrinterSetupHandler(previousHandler);
    }
    QString file() const { return dir.file(QStringLiteral("wydruk.pdf")); }
    // The pages of the file the dialog confirmed.
    int printedPages() const
    {
        PdfKit kit;
        // A missing or unreadable file counts as 0 pages, so a job that printed nothing fails a
        // page count instead of crashing.
        return kit.LoadFromFile(printer.outputFileName()) == 1 ? kit.PageCount() : 0;
    }

    test::TempDir dir;
    QPrinter printer{QPrinter::HighResolution};
    QPrinter* previous = nullptr;
    PrinterSetupHandler previousHandler;
    // Accepts the dialog unchanged unless a test replaces it; returning false stands for Cancel.
    std::function<bool(QPrinter&)> answer = [](QPrinter&) { return true; };
    int dialogs = 0;
};

} // namespace

TEST(PdfPreview, FieldRectangleOnTheBitmap)
{
    // The field is given as left, top, width and height in points, with the top measured from the
    // bottom of the page. For a 595 by 842 page on 794 by 1123 pixels, x = 100 * 794 / 595 =
    // 133.4, y = (842 - 700) * 1123 / 842 = 189.4, w = 66.7 and h = 16.0, each rounded to the
    // nearest pixel.
    const FieldPixelRect r = FieldRectOnBitmap(100, 700, 50, 12, 595, 842, 794, 1123);
    EXPECT_EQ(r.x, 133);
    EXPECT_EQ(r.y, 189);
    EXPECT_EQ(r.w, 67);
    EXPECT_EQ(r.h, 16);
    // Units are rounded first: 99.6 counts as 100.
    const FieldPixelRect rounded = FieldRectOnBitmap(99.6, 700.4, 50.2, 11.5, 595, 842, 794, 1123);
    EXPECT_EQ(rounded.x, 133);
    // The height shows the early rounding: 11.5 becomes 12 and gives 16 pixels, while 11.5 itself
    // would give 15.3 and so 15.
    EXPECT_EQ(rounded.h, 16);
}

TEST(PdfPreview, CheckBoxGroupsAndPageLists)
{
    const struct {
        const char* field;
        const char* group;
    } groups[] = {{"P6_1", "P6_"}, {"P6_2", "P6_"}, {"P28_4", "P28_"}, {"P29", ""},
        {"Poz_24_1", "Poz_24_"}, {"Poz_24", ""}, {"X1_1", ""}, {"P0_1", ""}};
    // The group is the name up to and including the last underscore, as in "P28_4" to "P28_". A
    // name without an option number after its position number, another prefix such as X, or
    // position 0 gives no group.
    for (const auto& g : groups)
        EXPECT_EQ(CheckBoxGroupName(QLatin1String(g.field)), QLatin1String(g.group)) << g.field;

    // Mode 0 lists the even pages, mode 1 the odd ones and mode 2 the whole range. A single page
    // has no even pages, so its list is empty and there is nothing to print.
    EXPECT_EQ(PrintPageList(0, 3), QStringLiteral("2"));
    EXPECT_EQ(PrintPageList(1, 3), QStringLiteral("1,3"));
    EXPECT_EQ(PrintPageList(2, 3), QStringLiteral("1-3"));
    EXPECT_EQ(PrintPageList(0, 1), QString());
    EXPECT_EQ(PrintPageList(0, 6), QStringLiteral("2,4,6"));
}

TEST(PdfPreview, ShippedFormsServeTheirLists)
{
    const ProgramFolderOverride program(ProgramFolder);
    // CheckDeclarationForm answers with an empty text when the form has the fields its list names,
    // and otherwise with the error.
    for (TDeklaracjaPdfKind kind : {9, 20, 27})
        EXPECT_EQ(CheckDeclarationForm(kind), QString()) << kind;
}

TEST(PdfPreview, FormsThatCannotServeAreRefusedWithTheirFile)
{
    const test::TempDir dir;
    const ProgramFolderOverride program(dir.path());
    // The folder is joined to the file name directly, so GetDeclarationFolder's result carries its
    // own trailing separator.
    const QString folder = dir.path() + GetDeclarationFolder(27);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(ProgramFolder + GetDeclarationFolder(27) + QStringLiteral("okno.dat"),
        folder + QStringLiteral("okno.dat")));
    QFile list(folder + QStringLiteral("pola.xml"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // P1 is on the real form, while P999 and P6_9 are not. The error has to name just these two,
    // in the order of the list.
    list.write(R"(<pola><pole Nazwa="P1" Typ="2"/><pole Nazwa="P999" Typ="2"/>
                  <pole Nazwa="P6_9" Typ="1"/></pola>)");
    // Closing flushes the list to disk; the preview opens the file by name and could otherwise
    // read it incomplete.
    list.close();

    TQvDeclararationPreview preview;
    int id = -1;
    EXPECT_FALSE(preview.LoadMainDocument(27, id));
    // The id starts at -1, so 0 here proves that a refused load overwrites the caller's value.
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(preview.LoadError().contains(QStringLiteral("2018-01-01_01")));
    EXPECT_TRUE(preview.LoadError().endsWith(QStringLiteral("P999, P6_9.")))
        << preview.LoadError().toStdString();
    EXPECT_EQ(preview.Pdf.DocumentCount(), 1) << "the kit keeps its empty document";

    QFile form(folder + QStringLiteral("okno.dat"));
    // Truncating replaces the real form with plain text, so the same folder now fails one step
    // earlier, at opening the PDF rather than at comparing fields.
    ASSERT_TRUE(form.open(QIODevice::WriteOnly | QIODevice::Truncate));
    form.write("to nie jest PDF");
    form.close();
    EXPECT_FALSE(preview.LoadMainDocument(27, id));
    EXPECT_TRUE(preview.LoadError().contains(QStringLiteral("nie jest poprawnym dokumentem PDF")));
    EXPECT_TRUE(preview.LoadError().contains(folder + QStringLiteral("okno.dat")));

    QFile::remove(folder + QStringLiteral("okno.dat"));
    EXPECT_FALSE(preview.LoadMainDocument(27, id));
    EXPECT_TRUE(preview.LoadError().startsWith(QStringLiteral("Brak formularza")));
}

TEST(PdfPreview, PagesWithEditorsOverTheFields)
{
    PreviewOnForm form(27);
    ASSERT_TRUE(form.loaded) << form.preview.LoadError().toStdString();
    EXPECT_EQ(form.preview.Pdf.DocumentCount(), 1);
    QTabWidget pages;
    pages.resize(832, 900);
    form.preview.ShowDocuments(pages, {&form.descriptor});
    ASSERT_EQ(pages.count(), 3);
    // The ampersand is Qt's mnemonic mark: the tab reads "Strona 3" and answers to Alt+3.
    EXPECT_EQ(pages.tabText(2), QStringLiteral("Strona &3"));
    EXPECT_EQ(pages.widget(0)->objectName(), QStringLiteral("Deklar_str_1"));
    EXPECT_NE(pages.findChild<QWidget*>(QStringLiteral("Deklar_str_2_tbs_2_img_2")), nullptr);
    // One editor per entry of the field list, counted over the whole form and not just the visible
    // page.
    EXPECT_EQ(form.preview.Editors.size(), ReadDeclarationFieldList(27).size());
    auto* p29 = pages.findChild<QWidget*>(QStringLiteral("TmpCompDeklP29"));
    ASSERT_NE(p29, nullptr);
    EXPECT_TRUE(qobject_cast<ui::DbNumericEdit*>(p29));
    EXPECT_FALSE(pages.findChild<QWidget*>(QStringLiteral("TmpCompDeklP4"))->isEnabled())
        << "P4 is read-only in the list";
    EXPECT_EQ(
        form.record.fieldByName(QStringLiteral("P29")).displayFormat(), QStringLiteral("#,##0.00"));
    EXPECT_EQ(
        form.record.fieldByName(QStringLiteral("P29")).editFormat(), QStringLiteral("#,##0.00"));

    // A second showing rebuilds the same pages (no page copies left behind).
    form.preview.ShowDocuments(pages, {&form.descriptor});
    EXPECT_EQ(pages.count(), 3);
    // An empty document list is refused before the tabs are touched, so the three pages already
    // shown remain.
    EXPECT_THROW(form.preview.ShowDocuments(pages, {}), PlainError);
    EXPECT_EQ(pages.count(), 3);

    pages.show();
    pages.setCurrentIndex(0);
    test::keepScreenshot(&pages, QStringLiteral("pdf_preview_pit11_2018"));
}

TEST(PdfPreview, CheckBoxGroupsActAsOneChoice)
{
    PreviewOnForm form(20);
    ASSERT_TRUE(form.loaded);
    QTabWidget pages;
    form.preview.ShowDocuments(pages, {&form.descriptor});
    // Editors are found by the fixed prefix plus the record's field name. The lookup also checks
    // the type, so a field shown with another kind of editor gives null.
    const auto box = [&](const char* name) {
        return pages.findChild<TDeklDbCheckBox*>(
            QStringLiteral("TmpCompDekl") + QLatin1String(name));
    };
    const auto value = [&](const char* name) {
        return form.record.fieldByName(QLatin1String(name)).asBoolean();
    };
    QStringList clicked;
    form.preview.SetOnCheckBoxClick(
        [&](const QString& name, TDeklDbCheckBox*) { clicked << name; });
    ASSERT_NE(box("P6_1"), nullptr);
    EXPECT_EQ(box("P6_1")->GroupName, QStringLiteral("P6_"));
    box("P6_1")->click();
    EXPECT_TRUE(value("P6_1"));
    // Ticking a second box clears the first, both in the record and on the screen.
    box("P6_2")->click();
    EXPECT_TRUE(value("P6_2"));
    EXPECT_FALSE(value("P6_1"));
    EXPECT_FALSE(box("P6_1")->isChecked());
    // Unticking the box that is on passes the tick to its partner, because a group of two must
    // keep one answer.
    box("P6_2")->click();
    EXPECT_FALSE(value("P6_2"));
    EXPECT_TRUE(value("P6_1")) << "unticking one of two ticks the other";
    // Three clicks give three reports. P6_1 changed twice more as a side effect of P6_2, and those
    // changes must not reach the handler.
    EXPECT_EQ(clicked, (QStringList{"P6_1", "P6_2", "P6_2"}))
        << "no click of the box set in passing";

    // Each click takes the tick from the one before, so after three clicks P28_3 alone is on.
    for (const char* name : {"P28_1", "P28_2", "P28_3"})
        box(name)->click();
    EXPECT_TRUE(value("P28_3"));
    EXPECT_FALSE(value("P28_1"));
    box("P28_3")->click();
    EXPECT_FALSE(value("P28_1") || value("P28_2") || value("P28_3") || value("P28_4"))
        << "in a group of four, unticking one leaves the others";
}

// The tick of every check box falls into the form's own box: the style's
// indicator is centred on the field, whatever size the style draws it.
// The payer's full name with the REGON, and the tax office, fit the stand-in
// PIT-11 forms' fields in the fields' 9-point face, and no label of their row
// runs into them.
TEST(PdfPreview, ThePayerAndTheOfficeFitTheirFields)
{
    QFont face(QStringLiteral("Liberation Sans"));
    face.setPointSizeF(9);
    // Measured on a device of 72 dots per inch, so that widths come in points.
    QImage points(1, 1, QImage::Format_RGB32);
    // QImage keeps its resolution in dots per metre: 72 / 0.0254 = 2834.6, rounded to 2835. At
    // that density one pixel is one point, the unit of the field bounds.
    points.setDotsPerMeterX(qRound(72 / 0.0254));
    points.setDotsPerMeterY(qRound(72 / 0.0254));
    const double needed = QFontMetricsF(face, &points)
                              .horizontalAdvance(QStringLiteral(
                                  "Przedsiębiorstwo Przykładowe Sp. z o.o., 123456785"));
    for (const TDeklaracjaPdfKind kind : {20, 27}) {
        PdfKit pdf;
        ASSERT_EQ(pdf.LoadFromFile(
                      ProgramFolder + GetDeclarationFolder(kind) + QStringLiteral("okno.dat")),
            1);
        pdf.SelectPage(1);
        const int dpi = 144;
        const QImage rendered = pdf.RenderPageToImage(dpi);
        QImage page(rendered.size(), QImage::Format_RGB32);
        page.fill(Qt::white);
        // Drawing over white gives any transparent part of the rendering a light colour; read
        // directly, a fully transparent pixel could count as black ink. The temporary painter ends
        // with this statement, before the pixels are read.
        QPainter(&page).drawImage(0, 0, rendered);
        QStringList found;
        for (int i = 1; i <= pdf.FormFieldCount(); ++i) {
            const QString name = pdf.GetFormFieldTitle(i);
            if (name != QLatin1String("P5") && name != QLatin1String("P8"))
                continue;
            found << name;
            // Bound 2 is the field's width in points; 4 points are kept over the measured text as
            // a margin.
            EXPECT_GE(pdf.GetFormFieldBound(i, 2), needed + 4) << kind << name.toStdString();
            const FieldPixelRect r
                = FieldRectOnBitmap(pdf.GetFormFieldBound(i, 0), pdf.GetFormFieldBound(i, 1),
                    pdf.GetFormFieldBound(i, 2), pdf.GetFormFieldBound(i, 3), pdf.PageWidth(),
                    pdf.PageHeight(), page.width(), page.height());
            int inked = 0;
            // Scans the seven pixel columns from r.x - 8 to r.x - 2 over the field's height,
            // leaving out the column that touches the field. At 144 dpi a point is two pixels, so
            // this is a strip of 3.5 points. A dark pixel there means that a label runs up to the
            // field.
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x - 8; x < r.x - 1; ++x)
                    inked += qGray(page.pixel(x, y)) < 128;
            EXPECT_EQ(inked, 0) << kind << name.toStdString();
        }
        // Guards the loop: a renamed P5 or P8 would be skipped, and the checks above would pass
        // without having run.
        EXPECT_EQ(found.size(), 2) << kind;
    }
}

TEST(PdfPreview, CheckBoxTicksFallIntoTheirBoxes)
{
    PreviewOnForm form(20);
    ASSERT_TRUE(form.loaded);
    QTabWidget pages;
    form.preview.ShowDocuments(pages, {&form.descriptor});
    PdfKit& pdf = form.preview.Pdf;
    // The field and page calls below take no document id and work on the selected document.
    pdf.SelectDocument(form.descriptor.DocumentId);
    int checked = 0;
    for (int i = 1; i <= pdf.FormFieldCount(); ++i) {
        if (pdf.GetFormFieldType(i) != 3)
            continue;
        const QString name = form.descriptor.DataFieldName(pdf.GetFormFieldTitle(i));
        auto* box = pages.findChild<TDeklDbCheckBox*>(QStringLiteral("TmpCompDekl") + name);
        // A check box on the form that has no editor of its own is passed over; the count at the
        // end keeps this from hiding a wholesale failure.
        if (!box)
            continue;
        // PageWidth and PageHeight describe the selected page, so the field's own page has to be
        // selected before its bounds are scaled.
        pdf.SelectPage(pdf.GetFormFieldPage(i));
        const int dpi = 96;
        // The bitmap size is worked out as for a 96 dpi screen: a page of 595 by 842 points gives
        // 793 by 1123 pixels.
        const FieldPixelRect r = FieldRectOnBitmap(pdf.GetFormFieldBound(i, 0),
            pdf.GetFormFieldBound(i, 1), pdf.GetFormFieldBound(i, 2), pdf.GetFormFieldBound(i, 3),
            pdf.PageWidth(), pdf.PageHeight(), qRound(pdf.PageWidth() * dpi / 72.0),
            qRound(pdf.PageHeight() * dpi / 72.0));
        QStyleOptionButton option;
        option.initFrom(box);
        // The style answers in the box's own coordinates; adding its position moves the point into
        // the page's, where the field rectangle lies. One pixel of difference is allowed for the
        // rounding of the two centres.
        const QPoint tick
            = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center()
            + box->pos();
        EXPECT_LE(std::abs(tick.x() - (r.x + r.w / 2)), 1) << name.toStdString();
        EXPECT_LE(std::abs(tick.y() - (r.y + r.h / 2)), 1) << name.toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

TEST(PdfPreview, LeavingAChangedEditorReportsIt)
{
    PreviewOnForm form(27);
    ASSERT_TRUE(form.loaded);
    QTabWidget pages;
    form.preview.ShowDocuments(pages, {&form.descriptor});
    // The pages are shown because the report depends on focus moving between editors, which a
    // hidden window does not deliver.
    pages.show();
    QStringList changed;
    form.preview.SetOnFieldValueChanged(
        [&](QWidget*, const QString& name, const QVariant&) { changed << name; });
    auto* p29 = pages.findChild<QLineEdit*>(QStringLiteral("TmpCompDeklP29"));
    auto* p30 = pages.findChild<QLineEdit*>(QStringLiteral("TmpCompDeklP30"));
    ASSERT_TRUE(p29 && p30);
    p29->setFocus();
    QCoreApplication::processEvents();
    test::typeText(p29, QStringLiteral("3000"));
    // Moving the focus away is what writes the typed text to the record and raises the report. The
    // event loop runs twice, so that events posted during the first pass are handled before the
    // checks.
    p30->setFocus();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(form.record.fieldByName(QStringLiteral("P29")).asFloat(), 3000.0);
    // The handler gets the record's field name, without the editor's "TmpCompDekl" prefix, and one
    // report for the whole number rather than one per key.
    EXPECT_EQ(changed, QStringList{"P29"});
    p29->setFocus();
    p30->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(changed, QStringList{"P29"}) << "leaving it unchanged reports nothing";
}

TEST(PdfPreview, FilledFormReadsBack)
{
    PreviewOnForm form(20);
    ASSERT_TRUE(form.loaded);
    form.record.fieldByName(QStringLiteral("P5"))
        .setAsString(QStringLiteral("Urząd Skarbowy Łódź-Śródmieście, źródło żółć"));
    form.record.fieldByName(QStringLiteral("P6_1")).setAsBoolean(true);
    form.record.fieldByName(QStringLiteral("P6_2")).setAsBoolean(false);
    form.record.fieldByName(QStringLiteral("P29")).setAsFloat(2800);
    // FillFormFields is given a record and a prefix but no document, so the target must be
    // selected first. The empty prefix makes form titles and record fields match by name.
    form.preview.Pdf.SelectDocument(form.descriptor.DocumentId);
    form.preview.FillFormFields(&form.record, QString());

    PdfKit& kit = form.preview.Pdf;
    QHash<QString, QString> values;
    for (int i = 1; i <= kit.FormFieldCount(); ++i)
        values.insert(kit.GetFormFieldTitle(i), kit.GetFormFieldValue(i));
    EXPECT_EQ(values.value("P6_1"), QStringLiteral("Tak")) << "the box's own on state";
    EXPECT_EQ(values.value("P6_2"), QStringLiteral("Nie"));
    EXPECT_EQ(values.value("P7_1"), QStringLiteral("Nie")) << "a null box prints Nie";
    EXPECT_EQ(values.value("P30"), QString()) << "an empty amount is an empty text";
    // The form gets the formatted text that the editors show, not the bare number 2800.
    EXPECT_EQ(values.value("P29"), form.record.fieldByName(QStringLiteral("P29")).displayText());
    EXPECT_EQ(values.value("NR_REF"), QString()) << "no record field: filled empty";

    const test::TempDir dir;
    ASSERT_TRUE(kit.SaveToFile(dir.file(QStringLiteral("wypelniony.pdf"))));
    // Reading the saved file with an outside program shows that the Polish letters survive in the
    // page's text, not just in the field values held by the kit.
    const QString text = pdfText(dir.file(QStringLiteral("wypelniony.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Urząd Skarbowy Łódź-Śródmieście, źródło żółć")))
        << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(values.value("P29")));
    EXPECT_TRUE(text.contains(QStringLiteral("FORMULARZ ZASTĘPCZY")));

    // A file that cannot be written whole leaves nothing under its name.
    {
        // The limit stops the write partway, after the file has been started. It ends with this
        // block, so the checks that follow run without it.
        const test::FileSizeLimit full(4096);
        EXPECT_FALSE(kit.SaveToFile(dir.file(QStringLiteral("urwany.pdf"))));
    }
    EXPECT_TRUE(kit.LastError().contains(dir.file(QStringLiteral("urwany.pdf"))))
        << kit.LastError().toStdString();
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("urwany.pdf"))));
}

TEST(PdfPreview, PrintModesAndJobs)
{
    PreviewOnForm form(27);
    ASSERT_TRUE(form.loaded);
    const std::vector<TQvPdfDeklaracji*> documents{&form.descriptor};
    // The form has 3 pages, so even gives 1 page, odd gives 2 and all gives 3. Mode 3 prints the
    // even half and then the odd half after one dialog, so its last job has 2 pages and the odd
    // title, ending in "n".
    const struct {
        int mode;
        int pages; // of the last job
        const char* title; // of the last job
    } cases[] = {{0, 1, "Deklaracja_PIT-11_0p"}, {1, 2, "Deklaracja_PIT-11_0n"},
        {2, 3, "Deklaracja_PIT-11_0"}, {3, 2, "Deklaracja_PIT-11_0n"}};
    for (const auto& c : cases) {
        // A fresh printer for each mode starts with an empty folder and a dialog count of 0.
        PdfPrinter printer;
        form.preview.PrintDocuments(documents, c.mode);
        EXPECT_EQ(printer.dialogs, 1);
        EXPECT_EQ(printer.printedPages(), c.pages) << c.mode;
        EXPECT_EQ(printer.printer.docName(), QLatin1String(c.title)) << c.mode;
        EXPECT_EQ(form.preview.Pdf.DocumentCount(), 1) << "page copies are dropped";
    }
    {
        PdfPrinter printer;
        printer.answer = [](QPrinter& p) {
            // The dialog's range narrows the mode's pages: 2 to 3 out of 1 to 3 leaves two.
            p.setPrintRange(QPrinter::PageRange);
            p.setFromTo(2, 3);
            return true;
        };
        form.preview.PrintDocuments(documents, 2);
        EXPECT_EQ(printer.printedPages(), 2);
    }
    {
        PdfPrinter printer;
        printer.answer = [](QPrinter&) { return false; };
        form.preview.PrintDocuments(documents, 2);
        EXPECT_FALSE(QFile::exists(printer.file())) << "cancel prints nothing";
    }
    {
        PdfPrinter printer;
        printer.answer = [](QPrinter& p) {
            p.setPrintRange(QPrinter::Selection);
            return true;
        };
        // Caught by hand rather than with EXPECT_THROW, because the message is compared as well.
        try {
            form.preview.PrintDocuments(documents, 2);
            ADD_FAILURE() << "a selection printed";
        } catch (const PlainError& e) {
            EXPECT_EQ(e.message(),
                QStringLiteral("Błąd podczas wydruku: brak obsługi wydruku zaznaczenia."));
        }
    }
}

TEST(PdfPreview, EvenPagesOfAOnePageFormPrintNothing)
{
    const test::TempDir dir;
    const QString folder = dir.path() + GetDeclarationFolder(27);
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        PdfKit kit;
        ASSERT_EQ(
            kit.LoadFromFile(ProgramFolder + GetDeclarationFolder(27) + QStringLiteral("okno.dat")),
            1);
        // The copied page becomes the document that is saved; the three-page original would give
        // two pages in the last check.
        ASSERT_NE(kit.CopyPages(QStringLiteral("1")), 0);
        ASSERT_TRUE(kit.SaveToFile(folder + QStringLiteral("okno.dat")));
    }
    QFile list(folder + QStringLiteral("pola.xml"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    // The list must agree with the shortened form, or the load would be refused, so it names one
    // field from page 1.
    list.write(R"(<pola><pole Nazwa="P1" Typ="2"/></pola>)");
    list.close();

    const ProgramFolderOverride program(dir.path());
    TQvDeclararationPreview preview;
    TQvPdfDeklaracji descriptor;
    descriptor.Kind = 27;
    ASSERT_TRUE(preview.LoadMainDocument(27, descriptor.DocumentId))
        << preview.LoadError().toStdString();
    PdfPrinter printer;
    // This call has to come before mode 3, which creates the file whose absence is checked here.
    preview.PrintDocuments({&descriptor}, 0);
    // The dialog is still shown once, although the page list turns out empty.
    EXPECT_EQ(printer.dialogs, 1);
    EXPECT_FALSE(QFile::exists(printer.file()));
    preview.PrintDocuments({&descriptor}, 3);
    EXPECT_EQ(printer.printedPages(), 1) << "the odd half of mode 3 still prints";
}
