/*
 * Loads, fills, renders, prints, splits and saves PDF forms, with qpdf holding the document and
 * Qt's PDF module drawing it. A PdfKit keeps documents under ids and works on the selected one and
 * its current page; page, field and font numbers count from 1, and a field number out of range
 * gives 0 or an empty result. Text is filled in this order: AddTrueTypeFont, AddFormFont,
 * SetFormFieldFont, SetFormFieldValue, then UpdateAppearanceStream, which draws the value. Changes
 * mark the document dirty, and the next rendering rebuilds a flattened copy from it.
 */
#include "declarations/pdfkit/pdfkit.h"

#include "platform/report/render.h"
#include "platform/sys/error.h"
#include "platform/sys/savefile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QRawFont>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <set>

namespace {

// The face that takes the place of the forms' "Arial CE {1250}": metric
// compatible with Arial and complete for Polish.
const char* const FaceFile = "LiberationSans-Regular.ttf";
const char* const FormFontName = "/ZentaraCE";

// The font file's bytes, which makeType0Font embeds, beside the same face loaded for measuring
// text; raw stays invalid when the file was not found or read.
struct Face {
    QByteArray ttf;
    QRawFont raw;
    bool valid() const { return raw.isValid(); }
};

QString findFaceFile()
{
    QStringList folders = QStandardPaths::standardLocations(QStandardPaths::FontsLocation);
    folders << QStringLiteral("/usr/share/fonts/truetype/liberation")
            << QStringLiteral("/usr/share/fonts/truetype/liberation2")
            << QStringLiteral("/usr/share/fonts");
    // Only the folder itself is looked in, not its subfolders, so the liberation folders need
    // entries of their own. No hit gives an empty name.
    for (const QString& folder : folders) {
        const QString direct = folder + QLatin1Char('/') + QLatin1String(FaceFile);
        if (QFileInfo::exists(direct))
            return direct;
    }
    return {};
}

const Face& face()
{
    // Loaded once, on the first call. A failed search is kept too, so a font installed later is
    // seen only after a restart.
    static const Face loaded = [] {
        Face f;
        QFile file(findFaceFile());
        if (!file.fileName().isEmpty() && file.open(QIODevice::ReadOnly)) {
            f.ttf = file.readAll();
            // At a pixel size of 1000 the design advances come out in thousandths of an em, the
            // unit of PDF widths and of the sums in UpdateAppearanceStream.
            f.raw.loadFromData(f.ttf, 1000, QFont::PreferNoHinting);
        }
        return f;
    }();
    return loaded;
}

// The characters whose glyphs carry their Unicode in the embedded font, so
// that a reader gets the text back: ASCII, Latin-1 and Latin Extended-A (all
// Polish letters) and the usual punctuation.
QString mappedCharacters()
{
    QString text;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        text += QChar(c);
    for (char16_t c = 0xA0; c < 0x180; ++c)
        text += QChar(c);
    for (char16_t c :
        {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x20AC})
        text += QChar(c);
    return text;
}

QByteArray hex4(quint32 value)
{
    return QByteArray::number(value, 16).rightJustified(4, '0').toUpper();
}

QPDFObjectHandle makeStream(QPDF& pdf, const QByteArray& data)
{
    return QPDFObjectHandle::newStream(&pdf, data.toStdString());
}

// A Type0 font of the face with Identity-H encoding: two bytes per glyph, so
// every letter of the face can be written; widths and a ToUnicode map for the
// characters above.
QPDFObjectHandle makeType0Font(QPDF& pdf, const Face& f)
{
    // The table is big-endian; one that is absent or shorter than 54 bytes gives 1000 units per em
    // and a zero bounding box instead of a read past its end.
    const QByteArray head = f.raw.fontTable("head");
    const int unitsPerEm
        = head.size() >= 54 ? qFromBigEndian<quint16>(head.constData() + 18) : 1000;
    // Scales font units to thousandths of an em and drops the fraction: 1854 at 2048 units per em
    // gives 1854000 / 2048 = 905.
    const auto headValue = [&](int offset) {
        const qint16 v = head.size() >= 54 ? qFromBigEndian<qint16>(head.constData() + offset) : 0;
        return QPDFObjectHandle::newInteger(v * 1000 / unitsPerEm);
    };

    QPDFObjectHandle file = makeStream(pdf, f.ttf);
    file.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(f.ttf.size()));

    QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
    descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
    descriptor.replaceKey("/FontName", QPDFObjectHandle::newName("/LiberationSans"));
    descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(32));
    QPDFObjectHandle bbox = QPDFObjectHandle::newArray();
    for (int offset : {36, 38, 40, 42})
        bbox.appendItem(headValue(offset));
    descriptor.replaceKey("/FontBBox", bbox);
    descriptor.replaceKey("/ItalicAngle", QPDFObjectHandle::newInteger(0));
    descriptor.replaceKey("/Ascent", QPDFObjectHandle::newInteger(qRound(f.raw.ascent())));
    descriptor.replaceKey("/Descent", QPDFObjectHandle::newInteger(-qRound(f.raw.descent())));
    descriptor.replaceKey("/CapHeight", QPDFObjectHandle::newInteger(qRound(f.raw.capHeight())));
    descriptor.replaceKey("/StemV", QPDFObjectHandle::newInteger(80));
    descriptor.replaceKey("/FontFile2", pdf.makeIndirectObject(file));

    const QString characters = mappedCharacters();
    const QList<quint32> glyphs = f.raw.glyphIndexesForString(characters);
    const QList<QPointF> advances
        = f.raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    // Keyed by glyph because characters may share one; emplace keeps the first, so the earlier
    // character in mappedCharacters gives the glyph its text.
    std::map<quint32, std::pair<int, char16_t>> byGlyph; // glyph -> width, first character
    for (qsizetype i = 0; i < glyphs.size() && i < characters.size(); ++i) {
        if (glyphs[i] != 0)
            byGlyph.emplace(glyphs[i], std::pair{qRound(advances[i].x()), characters[i].unicode()});
    }
    QPDFObjectHandle widths = QPDFObjectHandle::newArray();
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::vector<std::pair<quint32, char16_t>> pairs;
    for (const auto& [glyph, entry] : byGlyph) {
        // Each glyph adds its code and a one-element array to /W, in the form 36 [667]; glyphs not
        // listed take the /DW width.
        widths.appendItem(QPDFObjectHandle::newInteger(glyph));
        QPDFObjectHandle one = QPDFObjectHandle::newArray();
        one.appendItem(QPDFObjectHandle::newInteger(entry.first));
        widths.appendItem(one);
        pairs.emplace_back(glyph, entry.second);
    }
    // A bfchar block may hold at most 100 entries, so 250 pairs become blocks of 100, 100 and 50.
    for (size_t start = 0; start < pairs.size(); start += 100) {
        const size_t end = std::min(pairs.size(), start + 100);
        cmap += QByteArray::number(qulonglong(end - start)) + " beginbfchar\n";
        for (size_t i = start; i < end; ++i)
            cmap += '<' + hex4(pairs[i].first) + "> <" + hex4(pairs[i].second) + ">\n";
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

    QPDFObjectHandle cidFont = QPDFObjectHandle::newDictionary();
    cidFont.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    cidFont.replaceKey("/Subtype", QPDFObjectHandle::newName("/CIDFontType2"));
    cidFont.replaceKey("/BaseFont", QPDFObjectHandle::newName("/LiberationSans"));
    cidFont.replaceKey("/CIDSystemInfo",
        QPDFObjectHandle::parse("<< /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"));
    cidFont.replaceKey("/FontDescriptor", pdf.makeIndirectObject(descriptor));
    cidFont.replaceKey("/DW", QPDFObjectHandle::newInteger(556));
    cidFont.replaceKey("/W", widths);
    // With Identity here and Identity-H below, the two bytes in a content stream are the glyph
    // index itself, so indexes from glyphIndexesForString are written unchanged.
    cidFont.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newName("/Identity"));

    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    font.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName("/LiberationSans"));
    font.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
    QPDFObjectHandle descendants = QPDFObjectHandle::newArray();
    descendants.appendItem(pdf.makeIndirectObject(cidFont));
    font.replaceKey("/DescendantFonts", descendants);
    font.replaceKey("/ToUnicode", pdf.makeIndirectObject(makeStream(pdf, cmap)));
    return pdf.makeIndirectObject(font);
}

// The font size a field's default appearance asks for; 0 means "fit".
double daFontSize(const std::string& da)
{
    const QStringList words
        = QString::fromStdString(da).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The font name and the size stand before Tf, so the search starts at the third word: "/Helv
    // 10 Tf 0 g" gives 10.
    for (qsizetype i = 2; i < words.size(); ++i) {
        if (words[i] == QLatin1String("Tf"))
            return words[i - 1].toDouble();
    }
    return 0;
}

QByteArray real(double value)
{
    return QByteArray::number(value, 'f', 2);
}

// Pages of a list such as "1,3,5" or "1-4", within 1..count, in list order.
std::vector<int> parsePageList(const QString& list, int count)
{
    std::vector<int> pages;
    // With 4 pages, "2,3-9" gives 2, 3, 4; "3-" runs to the last page and "-2" starts at the
    // first. A lone entry that is no number counts as 0 and gives nothing, and a page named twice
    // is listed twice.
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.split(QLatin1Char('-'));
        const int first = ends.value(0).trimmed().toInt();
        const int last = ends.size() > 1
            ? (ends[1].trimmed().isEmpty() ? count : ends[1].trimmed().toInt())
            : first;
        for (int p = std::max(first, 1); p <= std::min(last, count); ++p)
            pages.push_back(p);
    }
    return pages;
}

} // namespace

// One open document with its field list, its registered fonts and the copy used for rendering. A
// field number is a position in fields, so it is good only for this document.
struct PdfKit::Document {
    struct Field {
        QPDFObjectHandle field; // the terminal field
        QPDFObjectHandle widget;
        int page = 0;
        int tabOrder = 0;
    };

    std::shared_ptr<QPDF> pdf;
    mutable std::vector<Field> fields;
    std::vector<QPDFObjectHandle> fonts; // id = index + 1
    std::vector<QPDFObjectHandle> formFonts; // index = position + 1
    // The rendering copy, rebuilt after a change of the document.
    mutable QByteArray bytes;
    mutable QBuffer buffer;
    // Declared after buffer so that it is destroyed first, since it reads from that buffer.
    mutable std::unique_ptr<QPdfDocument> rendered;
    mutable bool dirty = true;

    // The fields are listed once, here, so pages and fields must be in place before a QPDF is
    // wrapped; CopyPages finishes its copy first for this reason.
    explicit Document(std::shared_ptr<QPDF> p)
        : pdf(std::move(p))
    {
        readFields();
    }

    // Lists each field with its first widget that stands on a page; a field with no placed widget
    // gets no number. The page is found by object id in the pages' annotation lists.
    void readFields()
    {
        fields.clear();
        std::map<QPDFObjGen, std::pair<int, int>> placed; // widget -> page, position
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(*pdf).getAllPages();
        for (size_t p = 0; p < pages.size(); ++p) {
            QPDFObjectHandle annots = pages[p].getObjectHandle().getKey("/Annots");
            if (!annots.isArray())
                continue;
            // The position counts all the page's annotations, not only widgets, so a widget behind
            // two links gets tab order 3. One listed twice keeps its first place.
            for (int i = 0; i < annots.getArrayNItems(); ++i)
                placed.emplace(annots.getArrayItem(i).getObjGen(), std::pair{int(p) + 1, i + 1});
        }
        QPDFAcroFormDocumentHelper acroForm(*pdf);
        for (QPDFFormFieldObjectHelper& field : acroForm.getFormFields()) {
            for (QPDFAnnotationObjectHelper& widget : acroForm.getAnnotationsForField(field)) {
                const auto where = placed.find(widget.getObjectHandle().getObjGen());
                if (where == placed.end())
                    continue;
                fields.push_back({field.getObjectHandle(), widget.getObjectHandle(),
                    where->second.first, where->second.second});
                // Further widgets of the field are left out, so a field has one number, one page
                // and one rectangle.
                break;
            }
        }
    }

    // The range check behind the public field methods: a number outside 1..size gives nullptr,
    // which they turn into 0 or an empty result.
    Field* field(int index) const
    {
        return index >= 1 && index <= int(fields.size()) ? &fields[size_t(index - 1)] : nullptr;
    }

    // Qt's renderer leaves form widgets out, so it is given a copy whose
    // field appearances are drawn into the pages' content.
    QPdfDocument& render() const
    {
        // Rebuilt only on demand, so many changes cost one rebuild. A method that changes the
        // document has to set dirty, or the old picture stays.
        if (dirty || !rendered) {
            // Flattening removes the form fields, so it is done on a copy read back from memory
            // and the document stays fillable. written has to outlive flat, which reads its bytes
            // without copying them.
            const std::shared_ptr<Buffer> written = write(*pdf);
            QPDF flat;
            flat.setSuppressWarnings(true);
            flat.processMemoryFile(
                "okno", reinterpret_cast<const char*>(written->getBuffer()), written->getSize());
            // No flag is required and only invisible and hidden annotations are left out, so a
            // field is drawn here even when it is not marked printable.
            QPDFPageDocumentHelper(flat).flattenAnnotations(0, an_invisible | an_hidden);
            const std::shared_ptr<Buffer> flattened = write(flat);
            // The old renderer goes before the buffer it reads from is changed, and the buffer is
            // closed because QBuffer refuses setData while open.
            rendered.reset();
            buffer.close();
            bytes = QByteArray(reinterpret_cast<const char*>(flattened->getBuffer()),
                qsizetype(flattened->getSize()));
            buffer.setData(bytes);
            buffer.open(QIODevice::ReadOnly);
            rendered = std::make_unique<QPdfDocument>();
            rendered->load(&buffer);
            dirty = false;
        }
        return *rendered;
    }

    // The rendering copies stay in memory only: compressing them (the
    // embedded face above all) would cost more than it saves.
    static std::shared_ptr<Buffer> write(QPDF& document)
    {
        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.setCompressStreams(false);
        writer.setStreamDataMode(qpdf_s_preserve);
        writer.write();
        return writer.getBufferSharedPointer();
    }
};

PdfKit::PdfKit()
{
    auto empty = std::make_shared<QPDF>();
    empty->emptyPDF();
    const int id = nextId_++;
    documents_.emplace(id, std::make_unique<Document>(std::move(empty)));
    selected_ = id;
}

PdfKit::~PdfKit() = default;

PdfKit::Document* PdfKit::selected() const
{
    const auto found = documents_.find(selected_);
    return found == documents_.end() ? nullptr : found->second.get();
}

// Adds the file as a new document, selects it at page 1 and returns 1, not its id; documents
// opened before stay until RemoveDocument. On failure it returns 0, keeps the selection and leaves
// the reason in lastError_.
int PdfKit::LoadFromFile(const QString& FileName)
{
    lastError_.clear();
    if (!QFileInfo(FileName).isFile()) {
        lastError_ = QStringLiteral("Plik \"%1\" nie istnieje.").arg(FileName);
        return 0;
    }
    auto pdf = std::make_shared<QPDF>();
    pdf->setSuppressWarnings(true);
    try {
        pdf->processFile(QFile::encodeName(FileName).constData());
        // The pages are not used: walking the page tree here brings its faults out inside the try,
        // where they become a message.
        QPDFPageDocumentHelper(*pdf).getAllPages();
    } catch (const QPDFExc& e) {
        // QPDFExc is caught ahead of its base std::exception because its error code tells a
        // password-protected file from a broken one.
        lastError_ = e.getErrorCode() == qpdf_e_password
            ? QStringLiteral("Plik \"%1\" jest chroniony hasłem.").arg(FileName)
            : QStringLiteral("Plik \"%1\" nie jest poprawnym dokumentem PDF (%2).")
                  .arg(FileName, QString::fromStdString(e.getMessageDetail()));
        return 0;
    } catch (const std::exception& e) {
        lastError_ = QStringLiteral("Plik \"%1\" nie jest poprawnym dokumentem PDF (%2).")
                         .arg(FileName, QString::fromUtf8(e.what()));
        return 0;
    }
    const int id = nextId_++;
    documents_.emplace(id, std::make_unique<Document>(std::move(pdf)));
    selected_ = id;
    page_ = 1;
    return 1;
}

int PdfKit::SelectDocument(int DocumentId)
{
    if (!documents_.count(DocumentId))
        return 0;
    selected_ = DocumentId;
    page_ = 1;
    return 1;
}

// Returns 0 for an unknown id. The selection moves, to the first document held, only when the
// selected one is removed.
int PdfKit::RemoveDocument(int DocumentId)
{
    if (!documents_.count(DocumentId))
        return 0;
    if (documents_.size() == 1) {
        // The kit never stands without a document: the last gives way to an empty one.
        auto empty = std::make_shared<QPDF>();
        empty->emptyPDF();
        const int id = nextId_++;
        documents_.emplace(id, std::make_unique<Document>(std::move(empty)));
    }
    documents_.erase(DocumentId);
    if (selected_ == DocumentId)
        selected_ = documents_.begin()->first;
    return 1;
}

// Index is a position among the documents now held, not an id, so it can mean another document
// after a removal; ids are not given out twice.
int PdfKit::GetDocumentId(int Index) const
{
    if (Index < 1 || Index > int(documents_.size()))
        return 0;
    return std::next(documents_.begin(), Index - 1)->first;
}

int PdfKit::PageCount() const
{
    const Document* doc = selected();
    return doc ? int(QPDFPageDocumentHelper(*doc->pdf).getAllPages().size()) : 0;
}

int PdfKit::SelectPage(int Page)
{
    if (Page < 1 || Page > PageCount())
        return 0;
    page_ = Page;
    return 1;
}

double PdfKit::PageWidth() const
{
    const Document* doc = selected();
    // page_ can be 1 while the document has no pages, so it is checked before it indexes the page
    // list.
    if (!doc || PageCount() < page_)
        return 0;
    const QPDFObjectHandle::Rectangle box = QPDFPageDocumentHelper(*doc->pdf)
                                                .getAllPages()[size_t(page_ - 1)]
                                                .getMediaBox()
                                                .getArrayAsRectangle();
    // A media box need not start at 0: one from 10 to 605 is 595 points wide.
    return box.urx - box.llx;
}

double PdfKit::PageHeight() const
{
    const Document* doc = selected();
    if (!doc || PageCount() < page_)
        return 0;
    const QPDFObjectHandle::Rectangle box = QPDFPageDocumentHelper(*doc->pdf)
                                                .getAllPages()[size_t(page_ - 1)]
                                                .getMediaBox()
                                                .getArrayAsRectangle();
    return box.ury - box.lly;
}

int PdfKit::FormFieldCount() const
{
    const Document* doc = selected();
    return doc ? int(doc->fields.size()) : 0;
}

int PdfKit::GetFormFieldPage(int Index) const
{
    const Document* doc = selected();
    Document::Field* f = doc ? doc->field(Index) : nullptr;
    return f ? f->page : 0;
}

int PdfKit::GetFormFieldTabOrder(int Index) const
{
    const Document* doc = selected();
    Document::Field* f = doc ? doc->field(Index) : nullptr;
    return f ? f->tabOrder : 0;
}

// The names of the field's parents are joined in with dots, so fields of the same short name stay
// apart.
QString PdfKit::GetFormFieldTitle(int Index) const
{
    const Document* doc = selected();
    Document::Field* f = doc ? doc->field(Index) : nullptr;
    return f ? QString::fromStdString(QPDFFormFieldObjectHelper(f->field).getFullyQualifiedName())
             : QString();
}

// 1 is a text field, 3 a check box and 0 anything else, radio buttons and unknown numbers
// included. The setters below test for the 3.
int PdfKit::GetFormFieldType(int Index) const
{
    const Document* doc = selected();
    Document::Field* f = doc ? doc->field(Index) : nullptr;
    if (!f)
        return 0;
    QPDFFormFieldObjectHelper helper(f->field);
    if (helper.isText())
        return 1;
    if (helper.isCheckbox())
        return 3;
    return 0;
}

// Which picks left, top, width or height in page coordinates, where y grows upwards: the rectangle
// 100 700 160 712 gives 100, 712, 60 and 12.
double PdfKit::GetFormFieldBound(int Index, int Which) const
{
    const Document* doc = selected();
    Document::Field* f = doc ? doc->field(Index) : nullptr;
    if (!f)
        return 0;
    const QPDFObjectHandle::Rectangle r = QPDFAnnotationObjectHelper(f->widget).getRect();
    switch (Which) {
    case 0:
        return r.llx;
    case 1:
        return r.ury;
    case 2:
        return r.urx - r.llx;
    case 3:
        return r.ury - r.lly;
    default:
        return 0;
    }
}

namespace {

// The states are the keys of the widget's normal appearance without the slash, with Off among them
// when it has a drawing. A text field has a stream there, not a dictionary, and gives an empty
// list.
QStringList checkBoxStates(QPDFObjectHandle widget)
{
    QStringList states;
    QPDFObjectHandle normal = widget.getKey("/AP").getKey("/N");
    if (normal.isDictionary()) {
        for (const std::string& key : normal.getKeys())
            states << QString::fromStdString(key.substr(1));
    }
    return states;
}

} // namespace

int PdfKit::GetFormFieldCheckBoxStateCount(int Index) const
{
    const Document* doc = selected();
    Document::Field* f = doc ? doc->field(Index) : nullptr;
    return f ? int(checkBoxStates(f->widget).size()) : 0;
}

// State counts from 1; one outside the list gives an empty string.
QString PdfKit::GetFormFieldCheckBoxExportValue(int Index, int State) const
{
    const Document* doc = selected();
    Document::Field* f = doc ? doc->field(Index) : nullptr;
    return f ? checkBoxStates(f->widget).value(State - 1) : QString();
}

// A check box holds a name, so /Tak comes back as Tak; a text field holds a string. A field with
// no value gives an empty string.
QString PdfKit::GetFormFieldValue(int Index) const
{
    const Document* doc = selected();
    Document::Field* f = doc ? doc->field(Index) : nullptr;
    if (!f)
        return {};
    QPDFObjectHandle value = QPDFFormFieldObjectHelper(f->field).getValue();
    if (value.isName())
        return QString::fromStdString(value.getName().substr(1));
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
}

// Gives the document its one embedded font and returns its id, 1, however often it is called.
// Without the installed face it returns 0, and passing that 0 on makes AddFormFont return 0 as
// well.
int PdfKit::AddTrueTypeFont(const QString& Family, int Embed)
{
    Document* doc = selected();
    if (!doc || !face().valid())
        return 0;
    Q_UNUSED(Family); // every face the forms name stands on the one installed face
    Q_UNUSED(Embed); // the face is always embedded: no reader has it by that name
    // Filling the same document again uses the face it already holds.
    if (!doc->fonts.empty())
        return 1;
    doc->fonts.push_back(makeType0Font(*doc->pdf, face()));
    doc->dirty = true;
    return int(doc->fonts.size());
}

// Registers the font in the form's default resources, where field appearances look it up by name,
// and returns its form font number for SetFormFieldFont.
int PdfKit::AddFormFont(int FontId)
{
    Document* doc = selected();
    if (!doc || FontId < 1 || FontId > int(doc->fonts.size()))
        return 0;
    QPDFObjectHandle root = doc->pdf->getRoot();
    QPDFObjectHandle acroForm = root.getKey("/AcroForm");
    // Missing dictionaries are made on the way down. Handles share their object, so what is added
    // to one below also lands in the document.
    if (!acroForm.isDictionary()) {
        acroForm = doc->pdf->makeIndirectObject(QPDFObjectHandle::newDictionary());
        acroForm.replaceKey("/Fields", QPDFObjectHandle::newArray());
        root.replaceKey("/AcroForm", acroForm);
    }
    QPDFObjectHandle resources = acroForm.getKey("/DR");
    if (!resources.isDictionary()) {
        resources = QPDFObjectHandle::newDictionary();
        acroForm.replaceKey("/DR", resources);
    }
    QPDFObjectHandle fonts = resources.getKey("/Font");
    if (!fonts.isDictionary()) {
        fonts = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
    }
    // Matching by object id gives a registered font its earlier number, so refilling a document
    // adds no second name for it.
    for (size_t i = 0; i < doc->formFonts.size(); ++i) {
        if (doc->formFonts[i].getObjGen() == doc->fonts[size_t(FontId - 1)].getObjGen())
            return int(i) + 1;
    }
    const std::string name = FormFontName + std::to_string(doc->formFonts.size() + 1);
    fonts.replaceKey(name, doc->fonts[size_t(FontId - 1)]);
    doc->formFonts.push_back(doc->fonts[size_t(FontId - 1)]);
    doc->dirty = true;
    return int(doc->formFonts.size());
}

// Changes the font but keeps the size: "/Helv 10 Tf 0 g" becomes "/ZentaraCE1 10.00 Tf 0 g", and a
// size of 0 stays 0, so UpdateAppearanceStream still fits the text. The colour becomes black. The
// drawing itself changes only with that later call.
int PdfKit::SetFormFieldFont(int Index, int FormFontIndex)
{
    Document* doc = selected();
    Document::Field* f = doc ? doc->field(Index) : nullptr;
    if (!f || FormFontIndex < 1 || FormFontIndex > int(doc->formFonts.size()))
        return 0;
    const double size = daFontSize(QPDFFormFieldObjectHelper(f->field).getDefaultAppearance());
    const std::string da
        = FormFontName + std::to_string(FormFontIndex) + ' ' + real(size).toStdString() + " Tf 0 g";
    f->field.replaceKey("/DA", QPDFObjectHandle::newString(da));
    // A widget that is a separate object may carry its own /DA, which would win over the field's,
    // so it is replaced too.
    if (f->widget.getObjGen() != f->field.getObjGen() && f->widget.hasKey("/DA"))
        f->widget.replaceKey("/DA", QPDFObjectHandle::newString(da));
    doc->dirty = true;
    return 1;
}

int PdfKit::SetFormFieldPrintable(int Index, int Printable)
{
    Document* doc = selected();
    Document::Field* f = doc ? doc->field(Index) : nullptr;
    if (!f)
        return 0;
    constexpr int Hidden = 2, Print = 4, NoView = 32;
    int flags = f->widget.getKey("/F").isInteger() ? f->widget.getKey("/F").getIntValueAsInt() : 0;
    // A hidden or no-view field would stay out of sight even with Print set, so those bits go:
    // flags of 2 become (2 | 4) & ~34 = 4. Turning printing off clears Print alone.
    flags = Printable ? (flags | Print) & ~(Hidden | NoView) : flags & ~Print;
    f->widget.replaceKey("/F", QPDFObjectHandle::newInteger(flags));
    doc->dirty = true;
    return 1;
}

int PdfKit::SetFormFieldCheckStyle(int Index, int CheckStyle, int Position)
{
    Document* doc = selected();
    Document::Field* f = doc ? doc->field(Index) : nullptr;
    if (!f || GetFormFieldType(Index) != 3)
        return 0;
    // Other styles and positions change nothing, though the call still returns 1.
    if (CheckStyle == 1 && Position == 1) {
        QPDFObjectHandle mk = f->widget.getKey("/MK");
        if (!mk.isDictionary()) {
            mk = QPDFObjectHandle::newDictionary();
            f->widget.replaceKey("/MK", mk);
        }
        mk.replaceKey("/CA", QPDFObjectHandle::newString("4")); // a check mark
        doc->dirty = true;
    }
    return 1;
}

// Stores the value only; the widget keeps its old drawing until UpdateAppearanceStream is called
// for the field.
int PdfKit::SetFormFieldValue(int Index, const QString& Value)
{
    Document* doc = selected();
    Document::Field* f = doc ? doc->field(Index) : nullptr;
    if (!f)
        return 0;
    if (GetFormFieldType(Index) == 3) {
        QString name = Value;
        // A check box value is stored as a PDF name, where a bare space or slash would end it.
        // "/Tak" and "Tak" both give /Tak, and an empty value unticks the box with /Off.
        name.remove(QLatin1Char(' ')).remove(QLatin1Char('/'));
        f->field.replaceKey("/V",
            QPDFObjectHandle::newName(
                '/' + (name.isEmpty() ? std::string("Off") : name.toStdString())));
    } else {
        f->field.replaceKey("/V", QPDFObjectHandle::newUnicodeString(Value.toStdString()));
    }
    doc->dirty = true;
    return 1;
}

// Draws the stored value into the widget: a check box switches to one of the drawings it has, a
// text field gets a new one. It reads what SetFormFieldFont and SetFormFieldValue stored, so it
// comes after both. It returns 0 for other kinds of field and for a text field whose appearance
// names no registered form font.
int PdfKit::UpdateAppearanceStream(int Index)
{
    Document* doc = selected();
    Document::Field* f = doc ? doc->field(Index) : nullptr;
    if (!f)
        return 0;
    QPDFFormFieldObjectHelper helper(f->field);
    if (helper.isCheckbox()) {
        const QString value = GetFormFieldValue(Index);
        // A value the widget has no drawing for shows as Off, though /V keeps it.
        const bool isState
            = value != QLatin1String("Off") && checkBoxStates(f->widget).contains(value);
        f->widget.replaceKey("/AS",
            QPDFObjectHandle::newName(isState ? '/' + value.toStdString() : std::string("/Off")));
        doc->dirty = true;
        return 1;
    }
    if (!helper.isText())
        return 0;

    // The form font the field's appearance names, or the first form font.
    const std::string da = helper.getDefaultAppearance();
    QPDFObjectHandle font;
    std::string fontName;
    for (size_t i = 0; i < doc->formFonts.size(); ++i) {
        const std::string name = FormFontName + std::to_string(i + 1);
        // The trailing space keeps /ZentaraCE1 from matching inside /ZentaraCE12.
        if (da.find(name + ' ') != std::string::npos) {
            font = doc->formFonts[i];
            fontName = name;
        }
    }
    if (!font.isInitialized())
        return 0;

    const QPDFObjectHandle::Rectangle r = QPDFAnnotationObjectHelper(f->widget).getRect();
    const double w = r.urx - r.llx;
    const double h = r.ury - r.lly;
    const QString text = GetFormFieldValue(Index);
    // Only a multiline field breaks at line feeds. Nothing is wrapped, so a multiline row wider
    // than the box is clipped.
    const bool multiline = helper.getFlags() & (1 << 12);
    const QStringList lines = multiline ? text.split(QLatin1Char('\n')) : QStringList{text};
    const Face& f2 = face();

    double size = daFontSize(da);
    // Size 0 asks for a fit: 70% of the height but at most 9 points, so a box 10 high gets 7 and
    // one 20 high gets 9. A multiline field takes 9.
    if (size <= 0)
        size = std::min(9.0, multiline ? 9.0 : h * 0.7);
    double widest = 0;
    for (const QString& line : lines) {
        double width = 0;
        for (const QPointF& a : f2.raw.advancesForGlyphIndexes(
                 f2.raw.glyphIndexesForString(line), QRawFont::UseDesignMetrics))
            width += a.x();
        widest = std::max(widest, width);
    }
    // Shrinks a single line to leave 2 points free on each side: with w 104, widest 15000 and size
    // 9 the text needs 135 points, so the size becomes 100 * 1000 / 15000 = 6.67. It stops at 4,
    // and the clip cuts what still sticks out. An empty text has widest 0, which must not become
    // the divisor.
    if (!multiline && widest * size / 1000 > w - 4 && widest > 0)
        size = std::max(4.0, (w - 4) * 1000 / widest);

    QByteArray content = "/Tx BMC\nq\n";
    QPDFObjectHandle mk = f->widget.getKey("/MK");
    // A border colour in /MK asks for a frame, drawn black whatever that colour is. The inset of
    // 0.3, half the line width, keeps the stroke inside the box.
    if (mk.isDictionary() && mk.getKey("/BC").isArray())
        content += "0.6 w 0 0 0 RG 0.3 0.3 " + real(w - 0.6) + ' ' + real(h - 0.6) + " re S\n";
    content += "1 1 " + real(w - 2) + ' ' + real(h - 2) + " re W n\nBT\n"
        + QByteArray::fromStdString(fontName) + ' ' + real(size) + " Tf 0 g\n";
    // y is the baseline. A single line is centred and raised by 0.22 of its size to leave room for
    // descenders: h 12 and size 9 give 1.5 + 1.98 = 3.48. Multiline text starts near the top and
    // steps down 1.15 sizes a row.
    double y = multiline ? h - 2 - size : (h - size) / 2 + size * 0.22;
    for (const QString& line : lines) {
        QByteArray glyphs;
        for (quint32 g : f2.raw.glyphIndexesForString(line))
            glyphs += hex4(g);
        // Tm sets an absolute position, so offsets do not add up from row to row. The hex string
        // holds glyph indexes, as the font's Identity-H encoding expects.
        content += "1 0 0 1 2 " + real(y) + " Tm <" + glyphs + "> Tj\n";
        y -= size * 1.15;
    }
    content += "ET\nQ\nEMC\n";

    QPDFObjectHandle stream = makeStream(*doc->pdf, content);
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
    // The content is drawn from the widget's lower left corner, so the box starts at 0 0; a viewer
    // moves it to the widget's rectangle.
    dict.replaceKey("/BBox", QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(0, 0, w, h)));
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey(fontName, font);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    dict.replaceKey("/Resources", resources);
    // The old /AP is replaced whole, so a rollover or pressed drawing in it cannot show an earlier
    // value.
    QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
    ap.replaceKey("/N", doc->pdf->makeIndirectObject(stream));
    f->widget.replaceKey("/AP", ap);
    doc->dirty = true;
    return 1;
}

QImage PdfKit::RenderPageToImage(int Dpi, int Options) const
{
    Q_UNUSED(Options);
    const Document* doc = selected();
    if (!doc || page_ > PageCount())
        return {};
    QPdfDocument& rendered = doc->render();
    // Points become pixels at Dpi / 72: a page of 595 by 842 points at 300 dpi gives 2479 by 3508.
    // Qt counts pages from 0, hence page_ - 1 below.
    const QSize size(qRound(PageWidth() * Dpi / 72.0), qRound(PageHeight() * Dpi / 72.0));
    return rendered.render(page_ - 1, size);
}

// Builds a new document from the listed pages, in list order, selects it at page 1 and returns its
// id; the source stays open. The new one has no registered fonts, so filling text there needs
// AddTrueTypeFont and AddFormFont again.
int PdfKit::CopyPages(const QString& PageList)
{
    Document* doc = selected();
    if (!doc)
        return 0;
    std::vector<QPDFPageObjectHelper> source = QPDFPageDocumentHelper(*doc->pdf).getAllPages();
    const std::vector<int> pages = parsePageList(PageList, int(source.size()));
    if (pages.empty())
        return 0;
    auto copy = std::make_shared<QPDF>();
    copy->emptyPDF();
    QPDFPageDocumentHelper target(*copy);
    QPDFAcroFormDocumentHelper sourceForm(*doc->pdf);
    QPDFAcroFormDocumentHelper targetForm(*copy);
    for (int p : pages) {
        // false appends the page at the end, so back() below is the page just added. parsePageList
        // has already kept p within the source.
        target.addPage(source[size_t(p - 1)], false);
        // The copy keeps the page's fields, not only their drawings.
        targetForm.fixCopiedAnnotations(target.getAllPages().back().getObjectHandle(),
            source[size_t(p - 1)].getObjectHandle(), sourceForm);
    }
    const int id = nextId_++;
    documents_.emplace(id, std::make_unique<Document>(std::move(copy)));
    selected_ = id;
    page_ = 1;
    return id;
}

// Writes the document with its fields still in place, not the flattened copy made for rendering.
// On an exception the reason is left in lastError_.
bool PdfKit::SaveToFile(const QString& FileName)
{
    const Document* doc = selected();
    if (!doc)
        return false;
    lastError_.clear();
    try {
        // Written whole or not at all: the file takes its name only complete.
        QPDFWriter writer(*doc->pdf);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> written = writer.getBufferSharedPointer();
        sys::saveWholeFile(FileName,
            QByteArray(reinterpret_cast<const char*>(written->getBuffer()),
                qsizetype(written->getSize())));
    } catch (const sys::Error& e) {
        lastError_ = e.message();
        return false;
    } catch (const std::exception& e) {
        lastError_ = QStringLiteral("Nie można zapisać pliku \"%1\": %2")
                         .arg(FileName, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

int PdfKit::PrintDocument(QPrinter& Printer, int FromPage, int ToPage, const PrintOptions& Options)
{
    const int count = PageCount();
    // The range is cut to the pages there are, so 0 to 99 prints them all; an empty range returns
    // 0 before the printer is touched.
    FromPage = std::max(FromPage, 1);
    ToPage = std::min(ToPage, count);
    if (FromPage > ToPage)
        return 0;
    Printer.setDocName(Options.Title);
    // The origin moves to the paper's corner instead of the margins, since the image covers the
    // whole media box.
    Printer.setFullPage(true);
    int printed = 0;
    report::printThroughPrinter(Printer, [&](QPagedPaintDevice& device) {
        QPainter painter;
        if (!painter.begin(&device))
            return;
        const int resolution = device.logicalDpiY();
        // Images are made at 300 dpi at most, to bound their memory, and enlarged on the device:
        // 1200 gives dpi 300 and scale 4, while 203 stays 203 at scale 1.
        const int dpi = std::min(resolution, 300);
        const double scale = double(resolution) / dpi;
        // RenderPageToImage draws the page in page_, so the loop moves it and the caller's page is
        // put back afterwards.
        const int selectedPage = page_;
        for (int p = FromPage; p <= ToPage; ++p) {
            if (p > FromPage)
                device.newPage();
            page_ = p;
            const QImage image = RenderPageToImage(dpi);
            painter.save();
            painter.scale(scale, scale);
            painter.drawImage(QPointF(0, 0), image);
            painter.restore();
        }
        page_ = selectedPage;
        painter.end();
        // Reached only when the painter could begin; otherwise the result stays 0.
        printed = 1;
    });
    return printed;
}
