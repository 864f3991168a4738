// formgen SOURCE PROGRAM_FOLDER
//
// Draws a stand-in declaration form from its text source (declarations/pdfkit/
// forms/*.form) and writes, for every folder date the source names,
// PROGRAM_FOLDER/Deklaracje/<symbol>/<symbol>/<date>/okno.dat (a PDF with a
// fillable field per "field" line: text fields, check boxes with the one "on"
// state "Tak") and pola.xml (the list of the fields in source order). Each page
// is headed as a stand-in, so that nobody takes it for the official form.
//
// The labels are drawn by Qt's PDF writer in Liberation Sans, which it embeds;
// qpdf then adds the form fields with appearances of lines only, so an empty
// form needs no font of its own for its fields.

#include "platform/sys/savefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>
#include <cstdio>
#include <map>
#include <memory>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>
#include <vector>

namespace {

// Drawn in bold at the top of each page by drawPages, above the line with the symbol, the folder
// date and the page number.
const QString StandInHeader
    = QStringLiteral("FORMULARZ ZASTĘPCZY – nie jest formularzem urzędowym");
constexpr double PageWidth = 595; // A4 in points
constexpr double PageHeight = 842;
constexpr double LabelRight = 368; // labels end before the fields' column
// Includes the slash because it is used directly as a qpdf dictionary key. A check box shows its
// cross only while its /AS holds exactly this name.
const char* const CheckedState = "/Tak";

// A text at a fixed place. x and y are points from the lower left corner of the page, y being the
// text's baseline, and size is only the starting size, since drawPages may shrink it.
struct Label {
    int page = 1;
    double x = 0, y = 0, size = 8;
    QString text;
};

// One form field. x and y give its lower left corner and w and h its size, in points from the
// lower left corner of the page. A typ of 1 becomes a check box and 6 a multiline text field,
// while the other types become single-line text fields.
struct Field {
    QString name;
    int typ = 2;
    int page = 1;
    double x = 0, y = 0, w = 0, h = 0;
    // Goes only to pola.xml and has no effect on the PDF, as is also true of click.
    QString format;
    bool readOnly = false;
    bool click = false;
    // When false, the field is still made in the PDF but left out of pola.xml.
    bool inList = true;
};

// The parsed source. pages is the highest page number that a label or field names, and at least 1,
// so a page without labels or fields in between is still drawn with its heading.
struct FormSource {
    QString symbol;
    QStringList folders;
    std::vector<Label> labels;
    std::vector<Field> fields;
    int pages = 1;
};

// Ends the run: the exception passes through every caller up to main, which prints the text and
// returns 1. The text becomes UTF-8, which keeps the Polish letters.
[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// Splits a line into words; "..." is one word without its quotes.
QStringList words(const QString& line)
{
    QStringList result;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        // A quote counts only at the start of a word, and a closing quote ends the word even
        // without a blank after it: "a b"c gives the two words a b and c, while a"b stays one word
        // with its quote. A pair of quotes with nothing between them gives an empty word, which is
        // how a source line fills a place it has no text for.
        if (line[i] == QLatin1Char('"')) {
            const qsizetype end = line.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                fail(QStringLiteral("niezamknięty cudzysłów: ") + line);
            result << line.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        qsizetype end = i;
        while (end < line.size() && !line[end].isSpace())
            ++end;
        result << line.mid(i, end - i);
        i = end;
    }
    return result;
}

// Reads with a decimal point whatever the system's locale is, so 12.5 is accepted and 12,5 is
// refused. The whole line is passed along only for the error text.
double number(const QString& text, const QString& line)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        fail(QStringLiteral("liczba \"%1\" w wierszu: %2").arg(text, line));
    return value;
}

// Reads the source line by line in UTF-8 and throws at the first line it cannot use, so a returned
// form is complete. A second symbol line replaces the first, while folder lines add up.
FormSource readSource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("nie można otworzyć ") + path);
    FormSource form;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The line is trimmed and not empty here, so there is at least one word and w[0] exists.
        const QStringList w = words(line);
        const QString& key = w[0];
        // The word count is part of each test, so a known key with a wrong number of words also
        // falls through to the error at the end. A label text with blanks must therefore be quoted
        // to count as one word.
        if (key == QLatin1String("symbol") && w.size() == 2) {
            form.symbol = w[1];
        } else if (key == QLatin1String("folder") && w.size() == 2) {
            form.folders << w[1];
        } else if (key == QLatin1String("label") && w.size() == 6) {
            Label label;
            // The conversion to int cuts off decimals, so 2.9 would give page 2.
            label.page = int(number(w[1], line));
            label.x = number(w[2], line);
            label.y = number(w[3], line);
            label.size = number(w[4], line);
            label.text = w[5];
            form.pages = std::max(form.pages, label.page);
            // The nine words are the key, name, type, page, x, y, w, h and format. A field without
            // a format still needs "" there, or its first attribute would be taken as the format.
            form.labels.push_back(label);
        } else if (key == QLatin1String("field") && w.size() >= 9) {
            Field field;
            field.name = w[1];
            field.typ = int(number(w[2], line));
            field.page = int(number(w[3], line));
            field.x = number(w[4], line);
            field.y = number(w[5], line);
            field.w = number(w[6], line);
            field.h = number(w[7], line);
            field.format = w[8];
            // The words after the format may come in any order, and an unknown one stops the run
            // rather than being ignored.
            for (qsizetype i = 9; i < w.size(); ++i) {
                if (w[i] == QLatin1String("readonly"))
                    field.readOnly = true;
                else if (w[i] == QLatin1String("click"))
                    field.click = true;
                else if (w[i] == QLatin1String("nolist"))
                    field.inList = false;
                else
                    fail(QStringLiteral("nieznana cecha pola: ") + line);
            }
            if (field.typ < 0 || field.typ > 6)
                fail(QStringLiteral("typ pola poza 0..6: ") + line);
            form.pages = std::max(form.pages, field.page);
            form.fields.push_back(field);
        } else {
            fail(QStringLiteral("nieznany wiersz: ") + line);
        }
    }
    if (form.symbol.isEmpty() || form.folders.isEmpty())
        fail(QStringLiteral("brak symbolu lub folderu w ") + path);
    return form;
}

// The pages with their labels, drawn by Qt in points (y measured from the top).
QByteArray drawPages(const FormSource& form, const QString& folder)
{
    QByteArray pdf;
    // The buffer writes straight into pdf, which is returned once the painter has ended.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // Without margins and at 72 dots per inch, one painter unit is one point counted from the
    // corner of the sheet. The labels line up with the fields that addFields places in points only
    // as long as both settings stay.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("Zentara formgen"));
    writer.setTitle(form.symbol + QStringLiteral(" – formularz zastępczy"));
    QPainter painter(&writer);
    for (int page = 1; page <= form.pages; ++page) {
        // Starting the painter already opens the first page, so a new one is needed only from the
        // second on.
        if (page > 1)
            writer.newPage();
        QFont bold(QStringLiteral("Liberation Sans"));
        bold.setPointSizeF(12);
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(QRectF(40, 20, PageWidth - 80, 16), Qt::AlignLeft, StandInHeader);
        QFont plain(QStringLiteral("Liberation Sans"));
        plain.setPointSizeF(10);
        painter.setFont(plain);
        // The symbol and the folder are put in by one call, so a percent sign with a digit in the
        // symbol cannot be taken for the folder's place. The two numbers then fill %3 and %4 in
        // turn.
        painter.drawText(QRectF(40, 40, PageWidth - 80, 14), Qt::AlignLeft,
            QStringLiteral("%1 (%2), strona %3 z %4")
                .arg(form.symbol, folder)
                .arg(page)
                .arg(form.pages));
        painter.drawLine(QPointF(40, 58), QPointF(PageWidth - 40, 58));
        for (const Label& label : form.labels) {
            if (label.page != page)
                continue;
            QFont font(QStringLiteral("Liberation Sans"));
            double size = label.size;
            font.setPointSizeF(size);
            QFontMetricsF metrics(font);
            // Shrinks the label by half a point at a time until it ends before the fields' column.
            // The loop stops at 5 points or just below: 8 takes at most six steps to 5, and 5.3
            // ends at 4.8. A text still too long then runs past the limit, and a label of 5 points
            // or less keeps its size.
            while (size > 5 && label.x + metrics.horizontalAdvance(label.text) > LabelRight) {
                size -= 0.5;
                font.setPointSizeF(size);
                metrics = QFontMetricsF(font);
            }
            painter.setFont(font);
            // The source counts y from the bottom as PDF does, and the painter from the top, so a
            // label at y 700 is drawn at 842 - 700 = 142.
            painter.drawText(QPointF(label.x, PageHeight - label.y), label.text);
        }
    }
    // Ending the painter finishes the document; before that the bytes are not yet a complete PDF.
    painter.end();
    return pdf;
}

// Formats a number for a PDF content stream: two decimals with a point and never an exponent,
// which PDF does not allow. 15.4 gives 15.40.
QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 2);
}

// Wraps drawing commands into a form XObject whose box starts at 0,0 and has the size of the
// field's rectangle, so a viewer shows it unscaled. The resources are empty, so the content may
// use lines but no font.
QPDFObjectHandle appearance(QPDF& pdf, double w, double h, const QByteArray& content)
{
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, content.toStdString());
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    dict.replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, w, h)));
    dict.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    return stream;
}

// The 0.6 point line is centred on its path, so the rectangle is moved in by half of that. For a
// width of 100 it runs from 0.3 to 99.7, and the stroke reaches exactly 0 and 100 without being
// clipped by the box.
QByteArray border(double w, double h)
{
    return "0.6 w 0 0 0 RG 0.3 0.3 " + number(w - 0.6) + ' ' + number(h - 0.6) + " re S\n";
}

// Adds one widget per field to the drawn pages and registers it in the form dictionary. Each
// widget is field and annotation in one dictionary, so it has to be listed both under the form's
// /Fields and under its page's /Annots.
void addFields(QPDF& pdf, const FormSource& form)
{
    // The source's page numbers index this list, shifted by one, so the drawn document must have
    // as many pages as the source asks for.
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (int(pages.size()) != form.pages)
        fail(QStringLiteral("liczba stron PDF różna od źródła"));
    QPDFObjectHandle fields = QPDFObjectHandle::newArray();
    std::map<int, QPDFObjectHandle> annots;
    for (const Field& field : form.fields) {
        QPDFObjectHandle page = pages[size_t(field.page - 1)].getObjectHandle();
        QPDFObjectHandle widget = QPDFObjectHandle::newDictionary();
        widget.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
        widget.replaceKey("/Subtype", QPDFObjectHandle::newName("/Widget"));
        widget.replaceKey("/T", QPDFObjectHandle::newUnicodeString(field.name.toStdString()));
        // The source's coordinates are used as they are, because PDF also counts y from the
        // bottom.
        widget.replaceKey("/Rect",
            QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
                field.x, field.y, field.x + field.w, field.y + field.h)));
        widget.replaceKey("/F", QPDFObjectHandle::newInteger(4)); // printable
        widget.replaceKey("/P", page);
        QPDFObjectHandle mk = QPDFObjectHandle::newDictionary();
        mk.replaceKey("/BC", QPDFObjectHandle::parse("[0 0 0]"));
        QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
        if (field.typ == 1) {
            widget.replaceKey("/FT", QPDFObjectHandle::newName("/Btn"));
            // The box starts unchecked: /V is the field's value, /AS picks the appearance to show,
            // and both must name a key of the /N dictionary built below.
            widget.replaceKey("/V", QPDFObjectHandle::newName("/Off"));
            widget.replaceKey("/AS", QPDFObjectHandle::newName("/Off"));
            mk.replaceKey("/CA", QPDFObjectHandle::newString("8"));
            QPDFObjectHandle states = QPDFObjectHandle::newDictionary();
            // The checked appearance is the border plus two diagonals kept 2 points from the
            // edges. In a box of 10 by 10 they run from 2,2 to 8,8 and from 2,8 to 8,2.
            const QByteArray cross = border(field.w, field.h) + "1 w 2 2 m " + number(field.w - 2)
                + ' ' + number(field.h - 2) + " l S 2 " + number(field.h - 2) + " m "
                + number(field.w - 2) + " 2 l S\n";
            states.replaceKey(
                CheckedState, pdf.makeIndirectObject(appearance(pdf, field.w, field.h, cross)));
            states.replaceKey("/Off",
                pdf.makeIndirectObject(
                    appearance(pdf, field.w, field.h, border(field.w, field.h))));
            ap.replaceKey("/N", states);
        } else {
            widget.replaceKey("/FT", QPDFObjectHandle::newName("/Tx"));
            // Names the font and size a viewer uses once text is entered. /Helv is resolved
            // through the /DR entry of the form dictionary, so the two names must stay equal.
            widget.replaceKey("/DA", QPDFObjectHandle::newString("/Helv 9 Tf 0 g"));
            if (field.typ == 6)
                widget.replaceKey("/Ff", QPDFObjectHandle::newInteger(1 << 12)); // multiline
            ap.replaceKey("/N",
                pdf.makeIndirectObject(
                    appearance(pdf, field.w, field.h, border(field.w, field.h))));
        }
        if (field.readOnly)
            widget.replaceKey("/Ff", QPDFObjectHandle::newInteger(1));
        widget.replaceKey("/MK", mk);
        widget.replaceKey("/AP", ap);
        // Made indirect so that /Fields and /Annots refer to the same object instead of holding
        // two copies.
        QPDFObjectHandle made = pdf.makeIndirectObject(widget);
        fields.appendItem(made);
        // The map creates an uninitialized handle for a page met for the first time, and it must
        // become an array before anything is appended.
        auto& list = annots[field.page];
        if (!list.isInitialized())
            list = QPDFObjectHandle::newArray();
        list.appendItem(made);
    }
    // Set once per page after the loop, when each list is complete. This replaces an /Annots entry
    // the page already has.
    for (auto& [page, list] : annots)
        pages[size_t(page - 1)].getObjectHandle().replaceKey("/Annots", list);
    QPDFObjectHandle acroForm = QPDFObjectHandle::newDictionary();
    acroForm.replaceKey("/Fields", fields);
    acroForm.replaceKey("/DA", QPDFObjectHandle::newString("/Helv 9 Tf 0 g"));
    acroForm.replaceKey("/DR",
        QPDFObjectHandle::parse("<< /Font << /Helv << /Type /Font /Subtype /Type1 /BaseFont "
                                "/Helvetica /Encoding /WinAnsiEncoding >> >> >>"));
    pdf.getRoot().replaceKey("/AcroForm", pdf.makeIndirectObject(acroForm));
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Writes the list entries in source order. Names and formats are escaped, quotes included, because
// they stand in attributes.
void writeFieldList(const FormSource& form, const QString& fileName)
{
    sys::SaveFile file(fileName);
    QTextStream out(&file.device());
    out.setEncoding(QStringConverter::Utf8);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pola>\n";
    for (const Field& field : form.fields) {
        if (!field.inList)
            continue;
        // Only types 2 and 6 get a length; the other types are listed with 0.
        const int size = field.typ == 2 || field.typ == 6 ? 120 : 0;
        out << "  <pole Nazwa=\"" << field.name.toHtmlEscaped() << "\" Typ=\"" << field.typ
            << "\" Rozmiar=\"" << size << "\" Format=\"" << field.format.toHtmlEscaped()
            << "\" ObslugaClick=\"" << booleanText(field.click) << "\" ReadOnly=\""
            << booleanText(field.readOnly) << "\"/>\n";
    }
    out << "</pola>\n";
    // The stream holds text back in its own buffer, so it must be flushed before the commit, or
    // the end of the list could be missing.
    out.flush();
    file.commit();
}

// Handles each folder date separately, with a drawing of its own, because the date is printed in
// the page heading. Folders finished before a failure remain on disk.
void writeForm(const FormSource& form, const QString& programFolder)
{
    for (const QString& folderDate : form.folders) {
        const QString folder = programFolder + QStringLiteral("/Deklaracje/") + form.symbol
            + QLatin1Char('/') + form.symbol + QLatin1Char('/') + folderDate;
        if (!QDir().mkpath(folder))
            fail(QStringLiteral("nie można utworzyć ") + folder);
        const QByteArray drawn = drawPages(form, folderDate);
        QPDF pdf;
        // qpdf reads from this memory without copying it, so drawn must outlive pdf; it is
        // declared first and thus destroyed last.
        pdf.processMemoryFile("formgen", drawn.constData(), size_t(drawn.size()));
        addFields(pdf, form);
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // Derives the file's identifier from its content instead of from the time and the output
        // name.
        writer.setDeterministicID(true);
        writer.write();
        // The buffer is available only after write(), and the bytes are copied into a QByteArray
        // for saving.
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        sys::saveWholeFile(folder + QStringLiteral("/okno.dat"),
            QByteArray(reinterpret_cast<const char*>(written->getBuffer()),
                qsizetype(written->getSize())));
        writeFieldList(form, folder + QStringLiteral("/pola.xml"));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must happen before the application object is made, since that is when Qt chooses its
    // platform. Offscreen lets the tool run without a display, and a value already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "użycie: formgen ŹRÓDŁO FOLDER_PROGRAMU\n");
        return 2;
    }
    // The source is read completely before the first folder is made, so a faulty source writes
    // nothing. Errors thrown by qpdf derive from std::exception too and end here as well.
    try {
        writeForm(readSource(args[1]), args[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "formgen: %s: %s\n", qPrintable(args[1]), e.what());
        return 1;
    }
    return 0;
}
