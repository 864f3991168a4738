#pragma once

#include "platform/report/elements.h"

#include <QPointer>
#include <QTextDocument>
#include <memory>

namespace report {

// The text a rich-text element prints: a document with nothing added.
class TQRRxRichEdit : public QTextDocument {
    Q_OBJECT

public:
    using QTextDocument::QTextDocument;
    // The background the element is drawn on (the report's window colour).
    QColor color = Qt::white;
};

// A rich-text element that prints a formatted document and carries what does
// not fit over as many pages as it needs.
//
// The document is laid out once, at the element's width, with the reference
// measuring of textlayout.h; each page takes the whole lines that fit (a line
// is never cut, a line taller than a page stands alone on one), and its slice
// goes onto the page as RTF, which every output lays out into the same lines.
// A page break of the document (\page) ends the page's slice.
//
// States across pages: finished (the next printing starts at character 0)
// and unfinished (it continues at the next character). Without AutoStretch,
// or inside no band, the element prints what fits its rectangle and is
// finished; so is an empty document.
class TQRCustomRxRichText : public Element {
public:
    explicit TQRCustomRxRichText(const QString& name);
    ~TQRCustomRxRichText() override;

    // The outside document printed instead of the element's own; null to
    // print the own one. Setting a document copies its text, as it is then,
    // into the own one.
    QTextDocument* ParentRichEdit() const { return parent_; }
    void setParentRichEdit(QTextDocument* document);
    TQRRxRichEdit& internalEdit();
    const TQRRxRichEdit& internalEdit() const;

    bool AutoStretch = false;
    bool finished() const { return finished_; }
    int nextCharacter() const { return next_; }

protected:
    void prepare() override;
    double neededHeight() const override;
    void place(QList<Item>& items, const QPointF& origin, double bandHeight) override;
    bool canContinue() const override { return AutoStretch; }
    bool continues() const override { return !finished_; }

    // The document this printing reads.
    const QTextDocument& source() const;

private:
    void layOut();
    QByteArray slice(int from, int to) const;

    // The own text. A copy of the outside document is kept as RTF and read
    // into it only when the own text is asked for: a document form prints
    // the outside one and never reads the copy.
    mutable TQRRxRichEdit edit_;
    mutable QByteArray pendingCopy_;
    QPointer<QTextDocument> parent_;
    bool finished_ = true;
    int next_ = 0;
    // The source laid out for the reference measuring, kept while a text
    // runs over pages.
    std::unique_ptr<QTextDocument> layout_;
    QByteArray sliceRtf_;
    double sliceHeight_ = 0;
};

// The element as reports place it: besides the printable's properties, the
// lines of its own text, and the alignment, colour and font of that text.
class TQRRxRichText : public TQRCustomRxRichText {
public:
    using TQRCustomRxRichText::TQRCustomRxRichText;

    // The own text's lines (plain text).
    QStringList Lines() const;
    // Sets the own text (RTF when it reads as RTF, plain text otherwise), and
    // the outside document's when one is set.
    void setLines(const QString& text);

    // The own text's alignment (of every paragraph), colour and font.
    Qt::Alignment Alignment() const;
    void setAlignment(Qt::Alignment alignment);
    QColor Color() const;
    void setColor(const QColor& color);
    QFont Font() const;
    void setFont(const QFont& font);
};

// Sets `document` to `text`: RTF when it reads as RTF (rtf::looksLikeRtf),
// plain text otherwise.
void setDocumentText(QTextDocument& document, const QString& text);

} // namespace report
