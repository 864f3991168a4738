/*
 * Checks that a report document survives saving and loading, that items compare by their drawing,
 * and that fonts and line breaks come out as the layout needs. One sample document feeds the round
 * trip, the damaged-file checks and the append test, so changing its pages or the order of its
 * items shifts the indexes those tests use. Documents go to bytes and back through in-memory
 * buffers; a temporary folder serves only the check of saving by file name. The font tests need
 * the Liberation and DejaVu families installed.
 */
#include "platform/report/document.h"
#include "platform/report/fontmap.h"
#include "platform/report/textlayout.h"
#include "platform/sys/error.h"
#include "tests/support/sandbox.h"

#include <QBuffer>
#include <QFontInfo>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace report;

namespace {

// Covers text, line, shapes, image and rich text with mostly non-default properties, so that a
// field lost in saving shows up as an inequality. The second page is landscape and has no items,
// which also puts an empty item list through the format.
Document sampleDocument()
{
    Document doc;
    doc.title = QStringLiteral("Lista płac");
    Page portrait;
    FontSpec bold{QStringLiteral("Arial"), 8.5, true, false, true, false};
    Item text = Item::makeText(QRectF(10, 12.5, 80, 4.2),
        QStringLiteral("Łączna kwota: 1 234,50 zł"), bold, Qt::AlignRight | Qt::AlignVCenter);
    text.setName(QStringLiteral("qrlPoz_29"));
    text.setColor(QColor(10, 20, 30));
    text.setWordWrap(true);
    text.setClip(true);
    text.setRotation(90);
    portrait.items.append(text);
    portrait.items.append(
        Item::makeLine(QPointF(10, 50), QPointF(200, 40.25), PenSpec{Qt::red, 0.5, Qt::DashLine}));
    Item rounded = Item::makeShape(ItemKind::RoundedRectangle, QRectF(5, 5, 20, 10),
        PenSpec{Qt::blue, 0.1, Qt::SolidLine}, BrushSpec{QColor(243, 243, 243), Qt::SolidPattern});
    rounded.setRadius(1.5);
    portrait.items.append(rounded);
    portrait.items.append(Item::makeShape(ItemKind::Ellipse, QRectF(30, 30, 5, 5)));
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::green);
    // One pixel differs from the green fill, so an image that came back as a plain colour would be
    // noticed. The image is item 4 of the first page, where the round-trip test reads this pixel.
    image.setPixel(1, 1, qRgb(1, 2, 3));
    portrait.items.append(Item::makeImage(QRectF(40, 40, 30, 20), image));
    portrait.items.append(Item::makeRichText(
        QRectF(10, 100, 100, 30), QStringLiteral("<b>Słownie:</b> sto złotych")));
    doc.pages.append(portrait);
    Page landscape;
    landscape.orientation = QPageLayout::Landscape;
    doc.pages.append(landscape);
    return doc;
}

QByteArray saved(const Document& doc)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    doc.save(buffer);
    return buffer.data();
}

// Takes the bytes by value because QBuffer wants a pointer to a modifiable array, while callers
// pass constants and temporaries.
Document loaded(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return Document::load(buffer);
}

} // namespace

TEST(Document, SaveAndLoadGiveTheSameDocument)
{
    const Document doc = sampleDocument();
    const QByteArray bytes = saved(doc);
    const Document back = loaded(bytes);
    EXPECT_EQ(back, doc);
    // Saving the loaded copy must give identical bytes, which also catches a stored detail that
    // the equality operator does not compare.
    EXPECT_EQ(saved(back), bytes);
    EXPECT_EQ(back.pages.at(0).items.at(4).image().pixel(1, 1), qRgb(1, 2, 3));

    test::TempDir dir;
    doc.saveToFile(dir.file(QStringLiteral("lista.zrp")));
    EXPECT_EQ(Document::loadFromFile(dir.file(QStringLiteral("lista.zrp"))), doc);
}

// Items compare by what they draw: one that sets the default pen draws what
// one without a drawing draws, and each part of a drawing counts.
TEST(Document, ItemsCompareByWhatTheyDraw)
{
    const Item plain = Item::makeShape(ItemKind::Rectangle, QRectF(5, 5, 20, 10));
    // Built as an empty text and then turned into a rectangle, so the two items reach the same
    // look by different ways.
    Item defaults = Item::makeText(QRectF(5, 5, 20, 10), {});
    defaults.kind = ItemKind::Rectangle;
    EXPECT_EQ(plain, defaults);
    defaults.setPen(PenSpec());
    EXPECT_EQ(plain, defaults);

    QImage dot(1, 1, QImage::Format_ARGB32);
    dot.fill(Qt::red);
    // Each change is applied to a fresh copy of the plain item, so a property that comparison
    // overlooks fails under its own index.
    const std::function<void(Item&)> changes[] = {
        [](Item& item) {
            item.setPen(PenSpec{Qt::red, 0.25, Qt::SolidLine});
        },
        [](Item& item) {
            item.setPen(PenSpec{Qt::black, 0.5, Qt::SolidLine});
        },
        [](Item& item) {
            item.setBrush(BrushSpec{Qt::white, Qt::SolidPattern});
        },
        [](Item& item) { item.setRadius(1.5); },
        [&dot](Item& item) { item.setImage(dot); },
        [](Item& item) { item.setColor(Qt::red); },
        [](Item& item) { item.setRotation(90); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        Item changed = plain;
        changes[i](changed);
        EXPECT_NE(changed, plain) << "change " << i;
        const Item copy = changed;
        EXPECT_EQ(copy, changed) << "change " << i;
    }
    // The radius is set before copying, so both items start with a drawing of their own values; if
    // the copy wrote 3 into a drawing still in common, the original would no longer read 2.
    Item shared = plain;
    shared.setRadius(2);
    Item copy = shared;
    copy.setRadius(3);
    EXPECT_EQ(shared.radius(), 2) << "a copy's drawing changes alone";
}

TEST(Document, LoadRejectsForeignAndDamagedFiles)
{
    const QByteArray bytes = saved(sampleDocument());
    EXPECT_THROW(loaded(QByteArray("%PDF-1.4 not ours")), sys::FormatError);
    EXPECT_THROW(loaded(QByteArray()), sys::FormatError);
    // The cuts leave only the first 10 bytes, half the file, and everything but the last byte; the
    // last one demands that even a single lost byte at the end is noticed.
    for (qsizetype cut : {qsizetype(10), bytes.size() / 2, bytes.size() - 1})
        EXPECT_THROW(loaded(bytes.left(cut)), sys::FormatError) << "cut at " << cut;
    EXPECT_THROW(Document::loadFromFile(QStringLiteral("/nonexistent/lista.zrp")), sys::Error);
}

TEST(Document, AppendKeepsPagesInOrder)
{
    Document run;
    Document first = sampleDocument();
    Document second;
    second.title = QStringLiteral("PIT-11");
    Page page;
    page.items.append(Item::makeText(QRectF(0, 0, 10, 5), QStringLiteral("drugi")));
    second.pages.append(page);
    run.append(first);
    run.append(second);
    // Two pages from the first document and one from the second make three, so index 2 is the
    // second document's page. The title comes from the first append and a later one does not
    // replace it.
    ASSERT_EQ(run.pageCount(), 3);
    EXPECT_EQ(run.title, first.title);
    EXPECT_EQ(run.pages.at(1).orientation, QPageLayout::Landscape);
    EXPECT_EQ(run.pages.at(2).items.at(0).text, QStringLiteral("drugi"));
    EXPECT_EQ(run.pages.at(1).size(), QSizeF(297, 210));
}

TEST(FontMap, MapsTheReportFontsToMetricCompatibleOnes)
{
    const struct {
        const char* named;
        const char* installed;
    } cases[] = {
        {"Arial", "Liberation Sans"},
        {"ARIAL CE", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Tahoma", "DejaVu Sans"},
        {"MS Sans Serif", "DejaVu Sans"},
        {"Liberation Sans", "Liberation Sans"},
    };
    for (const auto& c : cases) {
        const QString named = QString::fromLatin1(c.named);
        EXPECT_EQ(mapFontFamily(named), QLatin1String(c.installed)) << c.named;
        // The mapped family must really be installed, not silently substituted.
        EXPECT_EQ(QFontInfo(mapFont(QFont(named))).family(), QLatin1String(c.installed)) << c.named;
    }
}

TEST(TextMetrics, BreaksLinesAtWordsAndWithinLongWords)
{
    const TextMetrics metrics(FontSpec{QStringLiteral("Arial"), 10});
    // Widths are in millimetres: 10 pt is 3.528 mm, and eight letters of about half that width
    // come to roughly 14 mm.
    const double word = metrics.width(QStringLiteral("Kowalski"));
    EXPECT_GT(word, 10.0);
    EXPECT_LT(word, 20.0);
    // Arial 10 pt: ascent + descent is 1.117 em of 3.528 mm.
    EXPECT_NEAR(metrics.lineHeight(), 3.94, 0.05);

    // The extra 0.1 mm keeps rounding from pushing the second word down; the third word still does
    // not fit, and the space at the break belongs to neither line.
    const double twoWords = metrics.width(QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(metrics.lines(QStringLiteral("Kowalski Jan Maria"), twoWords + 0.1),
        QStringList({QStringLiteral("Kowalski Jan"), QStringLiteral("Maria")}));
    // A width of 0 turns wrapping off, so only line ends in the text break it.
    EXPECT_EQ(metrics.lines(QStringLiteral("a\nb"), 0), QStringList({"a", "b"}));
    // Line ends of either kind; a lone carriage return is dropped.
    const struct {
        // An empty text still gives one empty line, and a line end at the close of the text opens
        // another empty one.
        const char* text;
        QStringList lines;
    } breaks[] = {
        {"", {""}},
        {"ab", {"ab"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb", {"ab"}},
        {"a\n", {"a", ""}},
        {"\r", {""}},
    };
    for (const auto& b : breaks)
        EXPECT_EQ(metrics.lines(QString::fromLatin1(b.text), 0), b.lines) << b.text;
    // A word wider than the limit is broken inside; joining the pieces shows that no letter was
    // lost and no hyphen added.
    const QStringList broken = metrics.lines(QStringLiteral("Wynagrodzeniechorobowe"), word);
    EXPECT_GE(broken.size(), 2);
    EXPECT_EQ(broken.join(QString()), QStringLiteral("Wynagrodzeniechorobowe"));
    EXPECT_DOUBLE_EQ(metrics.height(QStringLiteral("Kowalski Jan Maria"), twoWords + 0.1),
        2 * metrics.lineHeight());
}
