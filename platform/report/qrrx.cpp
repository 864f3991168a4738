/*
 * Prints a formatted document in page-sized slices. prepare() lays the source out when a printing
 * starts, picks the whole lines that fit and leaves them as RTF together with their height;
 * neededHeight() and place() read those results, so they depend on prepare() having run. next_ and
 * finished_ carry the position from one page to the next, and layout_ is dropped once the text is
 * finished. The element's own text is filled late, from an RTF copy that internalEdit() reads on
 * demand.
 */
#include "platform/report/qrrx.h"

#include "platform/report/report.h"
#include "platform/report/textlayout.h"
#include "platform/rtf/rtf.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextLayout>

#include <utility>

namespace report {

void setDocumentText(QTextDocument& document, const QString& text)
{
    // The Latin-1 bytes serve the RTF test and reader only. Plain text is set from the original
    // string, so characters outside Latin-1 survive there.
    const QByteArray latin = text.toLatin1();
    if (rtf::looksLikeRtf(latin))
        rtf::read(latin, document);
    else
        document.setPlainText(text);
}

TQRCustomRxRichText::TQRCustomRxRichText(const QString& name)
    : Element(name)
{
    geometry = QRectF(0, 0, 100, 100);
    edit_.setUndoRedoEnabled(false);
}

TQRCustomRxRichText::~TQRCustomRxRichText() = default;

void TQRCustomRxRichText::setParentRichEdit(QTextDocument* document)
{
    parent_ = document;
    // A copy read later replaces the whole own text, as an earlier one would.
    if (document)
        pendingCopy_ = rtf::write(*document);
}

const TQRRxRichEdit& TQRCustomRxRichText::internalEdit() const
{
    // The copy is read once and then cleared; reading it again would overwrite changes made to the
    // own text since.
    if (!pendingCopy_.isEmpty()) {
        rtf::read(pendingCopy_, edit_);
        pendingCopy_.clear();
    }
    return edit_;
}

TQRRxRichEdit& TQRCustomRxRichText::internalEdit()
{
    // Any pending copy has to be read before the caller gets a document to change, or it would
    // later replace that change.
    std::as_const(*this).internalEdit();
    return edit_;
}

const QTextDocument& TQRCustomRxRichText::source() const
{
    // The QPointer turns null when the outside document is destroyed; the own text is printed from
    // then on.
    if (parent_)
        return *parent_;
    return internalEdit();
}

void TQRCustomRxRichText::layOut()
{
    layout_ = std::make_unique<QTextDocument>();
    // The layout is made from an RTF copy, so it leaves the source untouched, and later edits of
    // the source do not reach a text already running over pages.
    setUpRtf(*layout_, rtf::write(source()), geometry.width());
}

void TQRCustomRxRichText::prepare()
{
    if (finished_ || !layout_) {
        layOut();
        next_ = 0;
    }
    // Set before the early return below, so that an empty document ends as finished.
    finished_ = true;
    sliceRtf_.clear();
    sliceHeight_ = 0;
    QTextDocument& doc = *layout_;
    // characterCount() includes the final paragraph mark: an empty document has 1, which gives a
    // length of 0.
    const int length = doc.characterCount() - 1;
    if (length <= 0 || next_ >= length) {
        layout_.reset();
        return;
    }
    Report* owner = band() ? report() : nullptr;
    const bool stretching = AutoStretch && owner;
    // With 120 left in the band's room, a top of 20 and a height of 30, the text gets 100. With
    // only 40 left it gets 30, its designed height, rather than 20.
    const double room = stretching ? qMax(owner->bandRoom() - geometry.top(), geometry.height())
                                   : geometry.height();
    // A page that holds nothing else takes at least one line.
    const bool mustTake = stretching && owner->bandOnEmptyPage();
    QAbstractTextDocumentLayout* layout = doc.documentLayout();

    const int from = next_;
    int to = from;
    int taken = 0;
    double top = -1;
    bool stop = false;
    for (QTextBlock block = doc.findBlock(from); block.isValid() && !stop; block = block.next()) {
        // A break before the slice's very first line is ignored: it already ended the previous
        // slice, and obeying it again would never let the text advance.
        if (taken > 0
            && (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            break;
        const QRectF box = layout->blockBoundingRect(block);
        QTextLayout* lines = block.layout();
        const double base = lines->position().y();
        const int count = lines->lineCount();
        for (int i = 0; i < count; ++i) {
            const QTextLine line = lines->lineAt(i);
            const int start = block.position() + line.textStart();
            if (start < from)
                continue;
            const double lineTop = i == 0 ? box.top() : base + line.y();
            const double lineBottom
                = i == count - 1 ? box.bottom() : base + line.y() + line.height();
            if (top < 0)
                top = lineTop;
            const double height = (lineBottom - top) * RtfUnitMm;
            // Heights run from the top of the first taken line. With lines of 5 mm and room for
            // 12, the totals are 5, 10 and 15: the third line stops the loop and sliceHeight_
            // stays 10. The small tolerance absorbs rounding.
            if (height > room + 1e-6 && (taken > 0 || !mustTake)) {
                stop = true;
                break;
            }
            ++taken;
            sliceHeight_ = height;
            // The last line of a block also takes the paragraph mark, so the next slice starts at
            // the following block.
            to = i == count - 1 ? block.position() + block.length() : start + line.textLength();
        }
    }
    if (taken == 0) {
        // Nothing fits the rest of this page: all of it goes to the next one.
        finished_ = !stretching;
        // A stretching element keeps its layout and next_, so the next page retries from the same
        // character.
        if (finished_)
            layout_.reset();
        return;
    }
    sliceRtf_ = slice(from, to);
    next_ = to;
    finished_ = !stretching || next_ >= length;
    if (finished_)
        layout_.reset();
}

QByteArray TQRCustomRxRichText::slice(int from, int to) const
{
    const QTextDocument& doc = *layout_;
    QTextCursor cursor(const_cast<QTextDocument*>(&doc));
    cursor.setPosition(from);
    // The paragraph mark that ends the slice stays behind.
    const int end = qMin(to, doc.characterCount() - 1);
    const QTextBlock last = doc.findBlock(end > from ? end - 1 : from);
    // For a block of 10 characters and its mark, from 0 to 11, the selection ends at 10, just
    // before the mark.
    cursor.setPosition(qMin(end, last.position() + last.length() - 1), QTextCursor::KeepAnchor);
    QTextDocument part;
    part.setUndoRedoEnabled(false);
    // The images are copied under their numbered names, which the copied text refers to. The
    // numbers start at 1, and the first one missing ends the search.
    for (int i = 1;; ++i) {
        const QUrl name(QStringLiteral("rtf-image:%1").arg(i));
        const QVariant image = doc.resource(QTextDocument::ImageResource, name);
        if (!image.isValid())
            break;
        part.addResource(QTextDocument::ImageResource, name, image);
    }
    QTextCursor into(&part);
    const QTextBlock first = doc.findBlock(from);
    QTextBlockFormat format = first.blockFormat();
    // A break kept on the first paragraph would open the slice with another page break.
    format.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    if (from > first.position()) {
        // A paragraph continued from the page before: its first line there
        // was the indented one, and the space above it is spent.
        format.setTextIndent(0);
        format.setTopMargin(0);
    }
    into.insertFragment(cursor.selection());
    QTextCursor(&part).setBlockFormat(format);
    return rtf::write(part, referenceDpi());
}

double TQRCustomRxRichText::neededHeight() const
{
    if (!AutoStretch)
        return geometry.height();
    return qMax(geometry.height(), sliceHeight_);
}

void TQRCustomRxRichText::place(QList<Item>& items, const QPointF& origin, double)
{
    if (sliceRtf_.isEmpty())
        return;
    QRectF r = geometry.translated(origin);
    r.setHeight(neededHeight());
    Item item = Item::makeRtf(r, sliceRtf_);
    item.setName(name);
    items.append(std::move(item));
}

QStringList TQRRxRichText::Lines() const
{
    return internalEdit().toPlainText().split(QLatin1Char('\n'));
}

void TQRRxRichText::setLines(const QString& text)
{
    setDocumentText(internalEdit(), text);
    if (QTextDocument* parent = ParentRichEdit())
        setDocumentText(*parent, text);
}

Qt::Alignment TQRRxRichText::Alignment() const
{
    return internalEdit().begin().blockFormat().alignment();
}

void TQRRxRichText::setAlignment(Qt::Alignment alignment)
{
    QTextCursor cursor(&internalEdit());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    // Merging changes the alignment alone; margins, indents and other paragraph settings stay.
    cursor.mergeBlockFormat(format);
}

QColor TQRRxRichText::Color() const
{
    return internalEdit().color;
}

void TQRRxRichText::setColor(const QColor& color)
{
    internalEdit().color = color;
}

QFont TQRRxRichText::Font() const
{
    return internalEdit().defaultFont();
}

void TQRRxRichText::setFont(const QFont& font)
{
    internalEdit().setDefaultFont(font);
}

} // namespace report
