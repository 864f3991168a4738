#pragma once

#include <QString>
#include <span>
#include <utility>
#include <vector>

// The fixed-width layout of the KEDU 1.3 documents: every block with its
// fields in order, their widths and forms, and each document's blocks in
// order. A document is filled into a KeduRecord, block by block, and handed to
// the writer of exkedu.h; nothing here touches a file or a widget.
namespace kedu {

// How a field's value is written; the fillers of exkedu.h produce the forms.
enum class FieldForm {
    Text, // left-aligned, upper-cased, cut to the width
    Digit, // one decimal digit
    Number, // decimal digits from the first character
    Flag, // "X" or a space
    Date, // "ddmmyyyy" or 8 spaces
    Period, // two dates back to back
    TwoDigits, // a code zero-padded to two digits
    Amount, // hundredths as a whole number, zero-padded to the width
    Spaces, // always spaces
    WorkTime, // numerator and denominator, three digits each
    DayMonth, // "DDMM"
    DeclarationPeriod, // "01", month (2 digits), year (4 digits)
    Composite, // several amounts or codes back to back in one line
};

struct FieldDef {
    int width;
    FieldForm form;
    const char* name;
};

struct BlockDef {
    BlockDef(const char* name, std::vector<FieldDef> fields);

    const char* name;
    std::vector<FieldDef> fields;
    std::vector<int> offsets; // start of each field in the block's text
    int width = 0;
};

// The layout of a block by its element name ("DIPL"); throws std::out_of_range
// for a name no document uses.
const BlockDef& keduBlock(const QString& name);

enum class TKeduDocKind {
    ZUA,
    ZZA,
    ZCNA,
    ZCZA,
    ZWUA,
    ZPA,
    ZFA,
    ZIPA,
    ZWPA,
    ZBA,
    ZAA,
    DRA,
    RCA,
    RNA,
    RZA,
    RSA
};

struct DocLayout {
    TKeduDocKind kind;
    const char* code; // "ZUA"; the user's name is "ZUS " + code
    std::vector<QString> blocks; // in file order
    QString repeated; // the block written once per item, or empty
};

const DocLayout& keduDocLayout(TKeduDocKind kind);
std::span<const DocLayout> keduDocLayouts();

// The element names of a document's wrapper: "<ZUSZUA.DP>", "<ZUSZUA>", "</ZUSZUA.DP>".
QString keduOpeningElement(TKeduDocKind kind);
QString keduDocumentElement(TKeduDocKind kind);
QString keduClosingElement(TKeduDocKind kind);

class KeduBlock;

// One field of a block, or a part of one (a period's half, a number of the
// working time): the place a filler writes to. It points into its block, so
// it is used before the next item is added to the block's list.
class KeduField {
public:
    KeduField(KeduBlock& block, int number, int offset, int width)
        : block_(&block)
        , number_(number)
        , offset_(offset)
        , width_(width)
    {
    }

    int number() const { return number_; }
    int width() const { return width_; }
    QString text() const;
    // Copies at most the width from the field's first character; the rest
    // keeps what it held.
    void write(QStringView value);
    // Records a value that does not fit the field; the writer refuses the
    // document with it, so a cut figure never reaches the file.
    void refuse(const QString& valueText);
    // Characters [offset, offset + width) of this field.
    KeduField part(int offset, int width) const;

private:
    KeduBlock* block_;
    int number_;
    int offset_;
    int width_;
};

// One block of a document, all spaces when made.
class KeduBlock {
public:
    explicit KeduBlock(const BlockDef& def);

    const BlockDef& def() const { return *def_; }
    const QString& text() const { return text_; }
    // The field with the 1-based number of the block's table.
    KeduField field(int number);
    QString fieldText(int number) const;
    // The values refused for this block: field number and value text.
    const std::vector<std::pair<int, QString>>& refusals() const { return refusals_; }

private:
    friend class KeduField;
    const BlockDef* def_;
    QString text_;
    std::vector<std::pair<int, QString>> refusals_;
};

// The items of a document's repeated block, written in their order.
using TKeduItemList = std::vector<KeduBlock>;

// The record of one document: its blocks in order, the repeated one as an item list.
class KeduRecord {
public:
    explicit KeduRecord(TKeduDocKind kind);

    TKeduDocKind kind() const { return layout_->kind; }
    const DocLayout& layout() const { return *layout_; }
    // The block of that name in this document; throws std::out_of_range when
    // the document has no such block or it is the repeated one.
    KeduBlock& block(const QString& name);
    const KeduBlock& block(const QString& name) const;
    const std::vector<KeduBlock>& blocks() const { return blocks_; }
    TKeduItemList& items() { return items_; }
    const TKeduItemList& items() const { return items_; }
    // Appends an item of the repeated block, all spaces; throws
    // std::logic_error for a document without one.
    KeduBlock& addItem();

private:
    const DocLayout* layout_;
    std::vector<KeduBlock> blocks_;
    TKeduItemList items_;
};

} // namespace kedu
