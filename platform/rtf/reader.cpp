/*
 * Turns RTF bytes into the blocks, character formats, lists and images of a QTextDocument in a
 * single pass. Reader::run splits the input into braces, control words, symbols and bytes; a stack
 * of Group copies holds the formatting in force, and the destination of the top group decides
 * whether a byte becomes text, a font name, a colour, a field instruction or picture data. Text
 * gathers in a run until its format changes, and a paragraph receives its block format when it
 * ends. Table rows become lines with tab stops, and real lists are built only in edit mode. Beside
 * the reader stand a signature check and a scan that names the kinds of content a document would
 * lose.
 */
#include "platform/rtf/rtf.h"

#include "platform/sys/codepage.h"
#include "platform/sys/error.h"

#include <QBuffer>
#include <QImage>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf {

namespace {

// Control words longer than this are junk: the rest of their letters is
// read and dropped.
constexpr int MaxWordLength = 32;
// Ten digits stay below 10,000,000,000, which a qint64 holds easily; the value is cut to the range
// of int afterwards.
constexpr int MaxDigits = 10;
// 24 half points are 12 pt.
constexpr int DefaultHalfPoints = 24;

// The value of a hexadecimal digit (one that std::isxdigit accepts).
int hexValue(char digit)
{
    // Setting bit 0x20 makes a letter lower case, so 'F' and 'f' both give 15.
    return digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
}

const std::array<QChar, 256>& cp1250Table()
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t{};
        // All 256 byte values are decoded in one call, and the loop below reads one character for
        // each, so the code page must map every byte to exactly one QChar.
        QByteArray bytes(256, '\0');
        for (int i = 0; i < 256; ++i)
            bytes[i] = char(i);
        const QString decoded = sys::decode(bytes, sys::CodePage::Windows1250);
        for (int i = 0; i < 256; ++i)
            t[i] = decoded.at(i);
        return t;
    }();
    return table;
}

// Where the bytes of a group go. A nested group starts with its parent's destination, so
// everything inside a skipped group is skipped too.
enum class Destination {
    Text,
    FontTable,
    ColorTable,
    FieldInstruction,
    Picture,
    // Read for editing: the list table and the list override table, and the
    // numbering of a paragraph of the older kind ({\*\pn ...}).
    ListTable,
    Numbering,
    Skip,
};

// The formatting of a character as the control words set it. Two equal states belong to one run of
// text, so a new field takes part in splitting runs through the defaulted comparison.
struct CharState {
    // -1 stands for the document's default font, which charFormat looks up when the text is
    // inserted.
    int font = -1;
    int halfPoints = DefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    bool protect = false;
    // Both colours are indexes into the colour table; 0 leaves the colour unset.
    int color = 0;
    int highlight = 0;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    friend bool operator==(const CharState&, const CharState&) = default;
};

// A stop as the file gives it, in twips from the paragraph's zero; blockFormat moves it to where
// Qt measures from.
struct TabStop {
    int twips = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
    Leader leader = Leader::None;
};

// The formatting of a paragraph, with lengths in twips. It is read when the paragraph ends, so the
// values in force at \par apply to the whole paragraph.
struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
    // 0 is the font's own spacing, a positive value a minimum height or, with lineMultiple, a
    // multiple of a line, and a negative value an exact height.
    int lineSpacing = 0;
    bool lineMultiple = false;
    bool pageBreakBefore = false;
    bool inTable = false;
    // The list override (\ls) the paragraph belongs to; 0 none.
    int list = 0;
    std::vector<TabStop> tabs;
    // Kind and leader of the next \tx.
    QTextOption::TabType pendingType = QTextOption::LeftTab;
    Leader pendingLeader = Leader::None;
};

struct PictureState {
    // Set by a picture kind that can be decoded; while it is false the data is not even collected.
    bool usable = false;
    bool tooLarge = false;
    int goalWidth = 0; // twips
    int goalHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    // Percentages, applied to the size after the goal or pixel size has been chosen.
    int scaleX = 100;
    int scaleY = 100;
    QByteArray data;
    // A hex digit waiting for its partner.
    int nibble = -1;
};

// Everything a closing brace restores. A group starts as a copy of its parent, and popping it
// brings the parent's formatting back.
struct Group {
    Destination destination = Destination::Text;
    CharState chars;
    ParaState para;
    int unicodeSkip = 1;
    // \* seen: an unknown destination that follows is skipped.
    bool optional = false;
    // Nothing but control words read in this group yet.
    bool atStart = true;
};

// The control words the reader knows, each found by one table lookup;
// words of one meaning share a value. Every other word is Unknown.
enum class Word {
    // Not just ignored: after \* an Unknown word turns the whole group into a skipped one.
    Unknown,
    // Handled in run() itself, since the bytes that follow it are not RTF syntax.
    Bin,
    // Destinations.
    FontTable,
    ColorTable,
    Picture,
    Field,
    FieldInstruction,
    FieldResult,
    ListText,
    ShapePicture,
    ListTable,
    Numbering,
    SkippedGroup,
    // Font and colour tables.
    Font,
    Red,
    Green,
    Blue,
    // Pictures.
    PngBlip,
    JpegBlip,
    OtherPicture,
    GoalWidth,
    GoalHeight,
    PixelWidth,
    PixelHeight,
    ScaleX,
    ScaleY,
    // Lists read for editing.
    NumberBullet,
    NumberDecimal,
    NumberLowerLetter,
    NumberUpperLetter,
    NumberLowerRoman,
    NumberUpperRoman,
    List,
    ListOverride,
    ListLevel,
    LevelNumberFormat,
    ListId,
    ListOverrideIndex,
    // Text.
    Paragraph,
    Page,
    Line,
    Tab,
    Cell,
    Row,
    RowDefaults,
    CellRight,
    InTable,
    Unicode,
    UnicodeSkip,
    Plain,
    DefaultFont,
    DefaultTab,
    FontSize,
    Bold,
    Italic,
    Underline,
    NoUnderline,
    Strike,
    Hidden,
    Protect,
    Colour,
    Highlight,
    Super,
    Sub,
    NoSuperSub,
    ParagraphDefaults,
    AlignLeft,
    AlignRight,
    AlignCentre,
    Justify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    LineSpacing,
    LineMultiple,
    PageBreakBefore,
    TabRight,
    TabCentre,
    TabDecimal,
    LeaderDots,
    LeaderHyphens,
    LeaderUnderline,
    LeaderThick,
    LeaderEquals,
    TabStop,
    EmDash,
    EnDash,
    BulletChar,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    Space,
};

// Names match exactly, case included, as "b" and "B" would be different words.
Word wordOf(std::string_view word)
{
    // The keys are views of string literals, which live as long as the program, so the table needs
    // no copies of the names.
    static const std::unordered_map<std::string_view, Word> words = [] {
        struct Entry {
            std::initializer_list<std::string_view> names;
            Word word;
        };
        const Entry entries[] = {
            {{"bin"}, Word::Bin},
            {{"fonttbl"}, Word::FontTable},
            {{"colortbl"}, Word::ColorTable},
            {{"pict"}, Word::Picture},
            {{"field"}, Word::Field},
            {{"fldinst"}, Word::FieldInstruction},
            {{"fldrslt"}, Word::FieldResult},
            {{"listtext", "pntext"}, Word::ListText},
            {{"shppict"}, Word::ShapePicture},
            {{"listtable", "listoverridetable"}, Word::ListTable},
            {{"pn"}, Word::Numbering},
            {{"info", "stylesheet", "header", "headerl", "headerr", "headerf", "footer", "footerl",
                 "footerr", "footerf", "footnote", "object", "nonshppict", "revtbl", "rsidtbl",
                 "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore",
                 "generator", "pgdsctbl", "filetbl", "template", "annotation", "atnid", "atnauthor",
                 "comment", "author", "title", "subject", "operator", "keywords", "doccomm",
                 "company", "creatim", "revtim", "printim", "buptim", "userprops", "ftnsep",
                 "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "shp", "shpinst", "shprslt",
                 "txe", "xe", "tc", "bkmkstart", "bkmkend", "mmathPr", "fchars", "lchars",
                 "pnseclvl", "blipuid", "picprop", "wgrffmtfilter", "background", "do"},
                Word::SkippedGroup},
            {{"f"}, Word::Font},
            {{"red"}, Word::Red},
            {{"green"}, Word::Green},
            {{"blue"}, Word::Blue},
            {{"pngblip"}, Word::PngBlip},
            {{"jpegblip"}, Word::JpegBlip},
            {{"wmetafile", "emfblip", "macpict", "dibitmap", "wbitmap", "pmmetafile"},
                Word::OtherPicture},
            {{"picwgoal"}, Word::GoalWidth},
            {{"pichgoal"}, Word::GoalHeight},
            {{"picw"}, Word::PixelWidth},
            {{"pich"}, Word::PixelHeight},
            {{"picscalex"}, Word::ScaleX},
            {{"picscaley"}, Word::ScaleY},
            {{"pnlvlblt"}, Word::NumberBullet},
            {{"pndec"}, Word::NumberDecimal},
            {{"pnlcltr"}, Word::NumberLowerLetter},
            {{"pnucltr"}, Word::NumberUpperLetter},
            {{"pnlcrm"}, Word::NumberLowerRoman},
            {{"pnucrm"}, Word::NumberUpperRoman},
            {{"list"}, Word::List},
            {{"listoverride"}, Word::ListOverride},
            {{"listlevel"}, Word::ListLevel},
            {{"levelnfc", "levelnfcn"}, Word::LevelNumberFormat},
            {{"listid"}, Word::ListId},
            {{"ls"}, Word::ListOverrideIndex},
            {{"par", "sect"}, Word::Paragraph},
            {{"page"}, Word::Page},
            {{"line"}, Word::Line},
            {{"tab"}, Word::Tab},
            {{"cell", "nestcell"}, Word::Cell},
            {{"row"}, Word::Row},
            {{"trowd"}, Word::RowDefaults},
            {{"cellx"}, Word::CellRight},
            {{"intbl"}, Word::InTable},
            {{"u"}, Word::Unicode},
            {{"uc"}, Word::UnicodeSkip},
            {{"plain"}, Word::Plain},
            {{"deff"}, Word::DefaultFont},
            {{"deftab"}, Word::DefaultTab},
            {{"fs"}, Word::FontSize},
            {{"b"}, Word::Bold},
            {{"i"}, Word::Italic},
            {{"ul", "uld", "uldb", "ulw", "uldash", "ulth", "ulwave"}, Word::Underline},
            {{"ulnone"}, Word::NoUnderline},
            {{"strike", "striked"}, Word::Strike},
            {{"v"}, Word::Hidden},
            {{"protect"}, Word::Protect},
            {{"cf"}, Word::Colour},
            {{"highlight", "cb", "chcbpat"}, Word::Highlight},
            {{"super"}, Word::Super},
            {{"sub"}, Word::Sub},
            {{"nosupersub"}, Word::NoSuperSub},
            {{"pard"}, Word::ParagraphDefaults},
            {{"ql"}, Word::AlignLeft},
            {{"qr"}, Word::AlignRight},
            {{"qc"}, Word::AlignCentre},
            {{"qj"}, Word::Justify},
            {{"li", "lin"}, Word::LeftIndent},
            {{"ri", "rin"}, Word::RightIndent},
            {{"fi"}, Word::FirstIndent},
            {{"sb"}, Word::SpaceBefore},
            {{"sa"}, Word::SpaceAfter},
            {{"sl"}, Word::LineSpacing},
            {{"slmult"}, Word::LineMultiple},
            {{"pagebb"}, Word::PageBreakBefore},
            {{"tqr"}, Word::TabRight},
            {{"tqc"}, Word::TabCentre},
            {{"tqdec"}, Word::TabDecimal},
            {{"tldot"}, Word::LeaderDots},
            {{"tlhyph"}, Word::LeaderHyphens},
            {{"tlul"}, Word::LeaderUnderline},
            {{"tlth"}, Word::LeaderThick},
            {{"tleq"}, Word::LeaderEquals},
            {{"tx", "tb"}, Word::TabStop},
            {{"emdash"}, Word::EmDash},
            {{"endash"}, Word::EnDash},
            {{"bullet"}, Word::BulletChar},
            {{"lquote"}, Word::LeftQuote},
            {{"rquote"}, Word::RightQuote},
            {{"ldblquote"}, Word::LeftDoubleQuote},
            {{"rdblquote"}, Word::RightDoubleQuote},
            {{"emspace", "enspace", "qmspace"}, Word::Space},
        };
        std::unordered_map<std::string_view, Word> table;
        for (const Entry& entry : entries) {
            for (std::string_view name : entry.names)
                table.emplace(name, entry.word);
        }
        return table;
    }();
    const auto it = words.find(word);
    return it == words.end() ? Word::Unknown : it->second;
}

// A field that is still open: the stack size at its \field word and the instruction text collected
// so far. The instruction decides whether the field's result is shown.
struct Field {
    int depth = 0;
    QString instruction;
};

// Holds the state of one reading and is used for a single run(). It keeps references to the bytes
// and the document, so both must outlive it.
class Reader {
public:
    Reader(const QByteArray& data, QTextDocument& document, double dpi, ReadMode mode)
        : in_(data)
        , doc_(document)
        , cursor_(&document)
        , unitsPerTwip_(dpi / 1440.0)
        , editing_(mode == ReadMode::Edit)
    {
    }

    // Whether the root group closed: a file cut short reads as far as it goes.
    bool run();

private:
    // The reference stays good until the stack changes; closeGroup copies what it needs before it
    // pops.
    Group& top() { return stack_.back(); }
    void openGroup();
    void closeGroup();
    void controlWord(Word word, bool hasParam, int param);
    void controlSymbol(char c);
    void byteText(uchar byte);
    void text(QChar c);
    bool destinationWord(Word word);
    void flush();
    void endParagraph();
    void pictureByte(uchar byte);
    void binary(int length);
    void finishPicture();
    void finishFontEntry();
    void listWord(Word word, int param);
    // Puts the cursor's block into the list of `para` or of the paragraph's
    // older numbering, when it has one.
    void applyList(const ParaState& para);
    QTextCharFormat charFormat(const CharState& state) const;
    QTextBlockFormat blockFormat(const ParaState& para) const;
    // For lengths given in the units of the output device. At 1200 dpi a twip is 0.8333 units, so
    // an indent of 720 twips becomes 600.
    double units(int twips) const { return twips * unitsPerTwip_; }
    // Lengths Qt scales by the device itself: spacing, line heights, tab
    // stops and picture sizes are in units of a 96 dpi screen.
    static double screenUnits(double twips) { return twips * ScreenDpi / 1440.0; }

    const QByteArray& in_;
    // The next byte to read.
    qsizetype pos_ = 0;
    QTextDocument& doc_;
    QTextCursor cursor_;
    double unitsPerTwip_;
    bool editing_;

    // The first entry stands for what lies outside the root group, so the size is 2 inside the
    // root and 1 once it has closed.
    std::vector<Group> stack_;
    // Groups opened past MaxDepth: read and dropped.
    int overflow_ = 0;
    bool rootClosed_ = false;
    // Fall-back characters of \u still to skip.
    int skip_ = 0;

    // Text not yet inserted, with runState_ as its formatting. Anything that touches the document
    // at the cursor must call flush() first, or this text would land after it.
    QString run_;
    CharState runState_;
    // These three describe the block under the cursor: whether it holds anything, whether it
    // starts a page, and whether it was opened by a paragraph end with nothing added since.
    bool blockHasContent_ = false;
    bool blockBreaksPage_ = false;
    bool endedByParagraph_ = false;
    // The paragraph state when the root group closed.
    ParaState finalPara_;

    // Tables.
    std::vector<int> cellRight_;
    // A cell has ended but its tab is not written yet; the next character or picture writes it, so
    // the last cell of a row leaves no tab behind.
    bool cellPending_ = false;

    // Font and colour tables.
    QHash<int, QString> fonts_;
    int defaultFont_ = 0;
    // The number of the font whose name is being read, -1 between entries.
    int fontEntry_ = -1;
    QString fontName_;
    QList<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    // Tells an empty entry, which means the automatic colour, from black, where all parts are 0 as
    // well.
    bool colorSet_ = false;

    // Open fields, innermost last, as a field's result may hold another field.
    std::vector<Field> fields_;
    PictureState picture_;
    // Groups nested in a picture inherit its destination, so the depth tells which closing brace
    // ends the picture itself.
    int pictureDepth_ = 0;
    int images_ = 0;

    // Lists, read for editing: the style of each list's first level by its
    // \listid, the \listid of each \ls, the QTextList of each \ls.
    QHash<int, QTextListFormat::Style> listStyles_;
    QHash<int, int> overrides_;
    QHash<int, QTextList*> lists_;
    // Counts the \listlevel words since \list, so 1 is the first level.
    int level_ = 0;
    QTextListFormat::Style firstLevelStyle_ = QTextListFormat::ListDecimal;
    bool inOverride_ = false;
    int overrideListId_ = 0;
    // The older numbering of the paragraph being read, and the list the
    // paragraph before it joined.
    QTextListFormat::Style pnStyle_ = QTextListFormat::ListStyleUndefined;
    QTextList* pnList_ = nullptr;
};

bool Reader::run()
{
    // One edit: the document's layout (and every cursor's place on a line)
    // follows once the whole file is read, not after each piece of text.
    cursor_.beginEditBlock();
    const auto done = qScopeGuard([this] { cursor_.endEditBlock(); });
    // Reserving the greatest size the stack can reach keeps it from reallocating, so references to
    // its groups survive a push.
    stack_.reserve(MaxDepth + 1);
    stack_.push_back(Group{});
    stack_.back().destination = Destination::Skip; // outside the root group
    const qsizetype size = in_.size();
    // Whatever follows the root's closing brace is left unread.
    while (pos_ < size && !rootClosed_) {
        const char c = in_.at(pos_++);
        if (c == '{') {
            openGroup();
        } else if (c == '}') {
            closeGroup();
        } else if (c == '\\') {
            if (pos_ >= size)
                break;
            const char next = in_.at(pos_);
            if (std::isalpha(uchar(next))) {
                const qsizetype start = pos_;
                while (pos_ < size && std::isalpha(uchar(in_.at(pos_))))
                    ++pos_;
                // A longer word is cut to MaxWordLength letters. No known name is that long, so
                // the cut word comes out as Unknown.
                const Word word = wordOf(std::string_view(
                    in_.constData() + start, size_t(qMin<qsizetype>(pos_ - start, MaxWordLength))));
                bool negative = false;
                // A minus belongs to the word only when a digit follows; otherwise it is text.
                if (pos_ + 1 < size && in_.at(pos_) == '-'
                    && std::isdigit(uchar(in_.at(pos_ + 1)))) {
                    negative = true;
                    ++pos_;
                }
                bool hasParam = false;
                qint64 value = 0;
                int digits = 0;
                while (pos_ < size && std::isdigit(uchar(in_.at(pos_)))) {
                    // Digits past the tenth are consumed without changing the value, so they do
                    // not appear as text.
                    if (digits < MaxDigits)
                        value = value * 10 + (in_.at(pos_) - '0');
                    ++digits;
                    hasParam = true;
                    ++pos_;
                }
                // One space after a control word ends it and is not text; a second space would be.
                if (pos_ < size && in_.at(pos_) == ' ')
                    ++pos_;
                // The lowest int is left out so that a parameter can be negated without overflow,
                // as blockFormat does with the line spacing.
                value = std::clamp<qint64>(negative ? -value : value, -2147483647LL, 2147483647LL);
                // Comes before the overflow test: even in a dropped group the raw bytes must be
                // stepped over, because they may contain braces and backslashes.
                if (word == Word::Bin) {
                    binary(hasParam ? int(value) : 0);
                    continue;
                }
                if (overflow_ == 0)
                    controlWord(word, hasParam, int(value));
            } else if (next == '\'') {
                ++pos_;
                // For example \'41 gives 4 * 16 + 1 = 65, which the code page table turns into a
                // letter.
                int byte = 0;
                int read = 0;
                while (read < 2 && pos_ < size && std::isxdigit(uchar(in_.at(pos_)))) {
                    byte = byte * 16 + hexValue(in_.at(pos_));
                    ++read;
                    ++pos_;
                }
                // A cut escape stands for nothing.
                if (read == 2 && overflow_ == 0)
                    byteText(uchar(byte));
            } else {
                ++pos_;
                if (overflow_ == 0)
                    controlSymbol(next);
            }
        } else if (c == '\r' || c == '\n') {
            continue;
        } else if (overflow_ == 0) {
            byteText(uchar(c));
        }
    }
    // Text after the last paragraph end is still waiting in the run and must be in the block
    // before the tests below.
    flush();
    // A closing \par leaves an empty block that the file does not mean as a
    // paragraph of its own.
    if (endedByParagraph_ && !blockHasContent_ && doc_.blockCount() > 1)
        cursor_.deletePreviousChar();
    else {
        // The last paragraph had no closing \par, so its format is applied here. In a file cut
        // short the innermost open group still has it; otherwise the root is already popped and
        // finalPara_ kept a copy.
        const ParaState& para = stack_.size() > 1 ? top().para : finalPara_;
        cursor_.setBlockFormat(blockFormat(para));
        applyList(para);
    }
    return rootClosed_;
}

void Reader::openGroup()
{
    skip_ = 0;
    // Groups that are too deep are merely counted, so that their closing braces can be matched in
    // closeGroup without touching the stack.
    if (overflow_ > 0 || int(stack_.size()) > MaxDepth) {
        ++overflow_;
        return;
    }
    // The formatting is inherited, but \* and the start position belong to one group and begin
    // anew.
    Group group = top();
    group.optional = false;
    group.atStart = true;
    // Entering the root group switches from skipping to text.
    if (stack_.size() == 1)
        group.destination = Destination::Text;
    stack_.push_back(std::move(group));
}

void Reader::closeGroup()
{
    // As with an opening brace, pending fall-back characters do not reach past the group.
    skip_ = 0;
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    if (stack_.size() <= 1)
        return; // an unbalanced closing brace
    const Group& closing = stack_.back();
    // Saves a font name that no semicolon ended. After a semicolon fontEntry_ is -1, so an entry
    // is not finished twice.
    if (closing.destination == Destination::FontTable && fontEntry_ >= 0 && !fontName_.isEmpty())
        finishFontEntry();
    const int depth = int(stack_.size());
    // Taken before the pop, which destroys the group that closing refers to.
    const bool endsPicture = closing.destination == Destination::Picture && depth == pictureDepth_;
    if (depth == 2)
        finalPara_ = closing.para;
    stack_.pop_back();
    // Runs after the pop, because the picture is placed with the formatting and destination of the
    // group around it.
    if (endsPicture)
        finishPicture();
    // With \field read at depth 3, closing its instruction at depth 4 keeps the field, so the
    // result can still consult it; closing depth 3 removes it.
    while (!fields_.empty() && fields_.back().depth >= depth)
        fields_.pop_back();
    if (stack_.size() == 1)
        rootClosed_ = true;
}

// Returns true when the word named a destination and has been dealt with. Cases that leave the
// switch by break end in the skipping at the bottom, which is also where list words go when the
// document is not read for editing.
bool Reader::destinationWord(Word word)
{
    Group& group = top();
    switch (word) {
    case Word::FontTable:
        group.destination = Destination::FontTable;
        fontEntry_ = -1;
        return true;
    case Word::ColorTable:
        group.destination = Destination::ColorTable;
        colorSet_ = false;
        red_ = green_ = blue_ = 0;
        return true;
    case Word::Picture:
        // Text before the picture is inserted now, ahead of the image that finishPicture adds.
        flush();
        group.destination = Destination::Picture;
        picture_ = PictureState{};
        pictureDepth_ = int(stack_.size());
        return true;
    case Word::Field:
        // The group keeps its destination; its instruction and result subgroups choose their own.
        fields_.push_back(Field{int(stack_.size()), {}});
        return true;
    case Word::FieldInstruction:
        group.destination = Destination::FieldInstruction;
        return true;
    case Word::FieldResult: {
        QString kind;
        // The first word of the instruction, in capitals, names the kind of field. An instruction
        // " page " gives "PAGE", which is not in the list below, so its stored result is shown.
        if (!fields_.empty())
            kind = fields_.back().instruction.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
        // What a template would fetch from elsewhere is not shown at all.
        if (kind == QLatin1String("INCLUDEPICTURE") || kind == QLatin1String("INCLUDETEXT")
            || kind == QLatin1String("LINK") || kind == QLatin1String("IMPORT")
            || kind == QLatin1String("DDE") || kind == QLatin1String("DDEAUTO"))
            group.destination = Destination::Skip;
        else if (group.destination != Destination::Skip)
            group.destination = Destination::Text;
        return true;
    }
    case Word::ListText:
        // An editor's list draws its numbers itself.
        if (editing_)
            group.destination = Destination::Skip;
        // When not editing, the group stays as it is and the stored number or bullet is read as
        // ordinary text.
        return true;
    case Word::ShapePicture:
        // Consuming the word is enough: it keeps \* from skipping the group, and the \pict inside
        // is then read like any other.
        return true;
    case Word::ListTable:
        if (editing_) {
            group.destination = Destination::ListTable;
            // With the flag left set, the next word would be tested as a destination too. In
            // {\*\pn\pnlvlblt} the second word is none, and the group would be skipped before its
            // bullet style was seen.
            group.optional = false;
            return true;
        }
        break;
    case Word::Numbering:
        if (editing_) {
            group.destination = Destination::Numbering;
            group.optional = false;
            // Numbers are the default; a style word later in the group replaces it.
            pnStyle_ = QTextListFormat::ListDecimal;
            return true;
        }
        break;
    case Word::SkippedGroup:
        break;
    default:
        // An ordinary word: the caller goes on with it, unless \* stood before it.
        return false;
    }
    group.destination = Destination::Skip;
    return true;
}

// Works in two steps: a word at the start of a group or after \* may choose the destination; other
// words are then read by the rules of the current destination. The long switch at the end is
// reached for text alone.
void Reader::controlWord(Word word, bool hasParam, int param)
{
    Group& group = top();
    // Remembered before it is cleared, since this word itself may be the first in the group.
    const bool wasStart = group.atStart;
    group.atStart = false;
    if (group.destination == Destination::Skip)
        return;
    if (wasStart || group.optional) {
        if (destinationWord(word))
            return;
        if (group.optional) {
            group.destination = Destination::Skip;
            return;
        }
    }
    // Switches are on without a number and off with 0: \b gives 1 and \b0 gives 0.
    const int on = hasParam ? param : 1;
    Destination destination = group.destination;
    if (destination == Destination::FontTable) {
        if (word == Word::Font) {
            // A new \f also ends the entry before it when its semicolon is missing.
            if (fontEntry_ >= 0 && !fontName_.isEmpty())
                finishFontEntry();
            fontEntry_ = param;
            fontName_.clear();
        }
        return;
    }
    if (destination == Destination::ColorTable) {
        // Either part alone marks the colour as set; parts not named stay 0, so \red255 by itself
        // is pure red.
        if (word == Word::Red)
            red_ = std::clamp(param, 0, 255), colorSet_ = true;
        else if (word == Word::Green)
            green_ = std::clamp(param, 0, 255), colorSet_ = true;
        else if (word == Word::Blue)
            blue_ = std::clamp(param, 0, 255), colorSet_ = true;
        return;
    }
    if (destination == Destination::Picture) {
        switch (word) {
        case Word::PngBlip:
        case Word::JpegBlip:
            // PNG and JPEG need no distinction here, as QImage recognises the format from the
            // data.
            picture_.usable = true;
            break;
        case Word::OtherPicture:
            picture_.usable = false;
            break;
        case Word::GoalWidth:
            picture_.goalWidth = std::max(param, 0);
            break;
        case Word::GoalHeight:
            picture_.goalHeight = std::max(param, 0);
            break;
        case Word::PixelWidth:
            picture_.pixelWidth = std::max(param, 0);
            break;
        case Word::PixelHeight:
            picture_.pixelHeight = std::max(param, 0);
            break;
        case Word::ScaleX:
            // The lower bound of 1 keeps a scale of 0 from making the picture vanish.
            picture_.scaleX = std::clamp(param, 1, 1000);
            break;
        case Word::ScaleY:
            picture_.scaleY = std::clamp(param, 1, 1000);
            break;
        default:
            break;
        }
        return;
    }
    if (destination == Destination::FieldInstruction)
        return;
    if (destination == Destination::ListTable || destination == Destination::Numbering) {
        listWord(word, param);
        return;
    }

    CharState& ch = group.chars;
    ParaState& pa = group.para;
    switch (word) {
    case Word::Paragraph:
        // A table row is set as one line, so a paragraph end inside a cell becomes a space.
        if (pa.inTable)
            text(QLatin1Char(' '));
        else
            endParagraph();
        break;
    case Word::Page:
        endParagraph();
        // Set after endParagraph, which clears it: the break belongs to the block just opened, not
        // to the one that ended.
        blockBreaksPage_ = true;
        break;
    case Word::Line:
        text(QChar(QChar::LineSeparator));
        break;
    case Word::Tab:
        text(QLatin1Char('\t'));
        break;
    case Word::Cell:
        cellPending_ = true;
        break;
    case Word::Row: {
        // The tab of the last cell is dropped, since nothing follows it in the row.
        cellPending_ = false;
        const std::vector<int> edges = cellRight_;
        // With \cellx at 2000, 5000 and 9000 the copy gets stops at 2000 and 5000, where the
        // second and third cells begin. Testing i + 1 against the size avoids an unsigned
        // underflow when no edges were given.
        ParaState row = pa;
        // The cells' left edges, that is the right edges of all but the last.
        for (size_t i = 0; i + 1 < edges.size(); ++i)
            row.tabs.push_back(TabStop{edges[i], QTextOption::LeftTab, Leader::None});
        row.inTable = false;
        // endParagraph takes its format from the top group, so the row's version is swapped in for
        // the call and the paragraph's own state is put back after it.
        std::swap(pa, row);
        endParagraph();
        std::swap(pa, row);
        break;
    }
    case Word::RowDefaults:
        // Edges are kept from row to row until the next \trowd, so rows that do not repeat their
        // definition use the same stops.
        cellRight_.clear();
        break;
    case Word::CellRight:
        if (cellRight_.size() < 64)
            cellRight_.push_back(param);
        break;
    case Word::InTable:
        pa.inTable = true;
        break;
    case Word::Unicode: {
        int code = param < 0 ? param + 65536 : param;
        text(code >= 0 && code <= 0xFFFF ? QChar(char16_t(code))
                                         : QChar(QChar::ReplacementCharacter));
        // Set after text(), which would otherwise count the character itself as one of its own
        // fall-backs.
        skip_ = group.unicodeSkip;
        break;
    }
    case Word::UnicodeSkip:
        group.unicodeSkip = std::clamp(param, 0, 16);
        break;
    case Word::Plain:
        ch = CharState{};
        break;
    case Word::Font:
        ch.font = param;
        break;
    case Word::DefaultFont:
        // Not copied into the text: states with font -1 find it when their run is inserted.
        defaultFont_ = param;
        break;
    case Word::DefaultTab:
        // Zero or a negative distance keeps the default that read() set.
        if (param > 0) {
            QTextOption option = doc_.defaultTextOption();
            option.setTabStopDistance(screenUnits(param));
            doc_.setDefaultTextOption(option);
        }
        break;
    case Word::FontSize:
        // The range is 1 to 1638 pt; \fs without a number means 12 pt.
        ch.halfPoints = hasParam ? std::clamp(param, 2, 3276) : DefaultHalfPoints;
        break;
    case Word::Bold:
        ch.bold = on != 0;
        break;
    case Word::Italic:
        ch.italic = on != 0;
        break;
    case Word::Underline:
        ch.underline = on != 0;
        break;
    case Word::NoUnderline:
        ch.underline = false;
        break;
    case Word::Strike:
        ch.strike = on != 0;
        break;
    case Word::Hidden:
        ch.hidden = on != 0;
        break;
    case Word::Protect:
        ch.protect = on != 0;
        break;
    case Word::ListOverrideIndex:
        pa.list = param;
        break;
    case Word::Colour:
        ch.color = param;
        break;
    case Word::Highlight:
        ch.highlight = param;
        break;
    case Word::Super:
        ch.vertical = QTextCharFormat::AlignSuperScript;
        break;
    case Word::Sub:
        ch.vertical = QTextCharFormat::AlignSubScript;
        break;
    case Word::NoSuperSub:
        ch.vertical = QTextCharFormat::AlignNormal;
        break;
    case Word::ParagraphDefaults:
        // Removes tab stops, list and table membership along with the indents. The older numbering
        // is kept outside ParaState, so it is cleared separately.
        pa = ParaState{};
        pnStyle_ = QTextListFormat::ListStyleUndefined;
        break;
    case Word::AlignLeft:
        pa.alignment = Qt::AlignLeft;
        break;
    case Word::AlignRight:
        pa.alignment = Qt::AlignRight;
        break;
    case Word::AlignCentre:
        pa.alignment = Qt::AlignHCenter;
        break;
    case Word::Justify:
        pa.alignment = Qt::AlignJustify;
        break;
    case Word::LeftIndent:
        pa.left = param;
        break;
    case Word::RightIndent:
        pa.right = param;
        break;
    case Word::FirstIndent:
        pa.first = param;
        break;
    case Word::SpaceBefore:
        pa.before = std::max(param, 0);
        break;
    case Word::SpaceAfter:
        pa.after = std::max(param, 0);
        break;
    case Word::LineSpacing:
        pa.lineSpacing = param;
        break;
    case Word::LineMultiple:
        pa.lineMultiple = on != 0;
        break;
    case Word::PageBreakBefore:
        pa.pageBreakBefore = on != 0;
        break;
    // Alignment and leader words come before their \tx and are held until it arrives.
    case Word::TabRight:
        pa.pendingType = QTextOption::RightTab;
        break;
    case Word::TabCentre:
        pa.pendingType = QTextOption::CenterTab;
        break;
    case Word::TabDecimal:
        pa.pendingType = QTextOption::DelimiterTab;
        break;
    case Word::LeaderDots:
        pa.pendingLeader = Leader::Dots;
        break;
    case Word::LeaderHyphens:
        pa.pendingLeader = Leader::Hyphens;
        break;
    case Word::LeaderUnderline:
        pa.pendingLeader = Leader::Underline;
        break;
    case Word::LeaderThick:
        pa.pendingLeader = Leader::Thick;
        break;
    case Word::LeaderEquals:
        pa.pendingLeader = Leader::Equals;
        break;
    case Word::TabStop:
        if (pa.tabs.size() < 64)
            pa.tabs.push_back(TabStop{param, pa.pendingType, pa.pendingLeader});
        // The next stop starts as a plain left one, also when this stop was dropped because the
        // paragraph already had 64.
        pa.pendingType = QTextOption::LeftTab;
        pa.pendingLeader = Leader::None;
        break;
    case Word::EmDash:
        text(QChar(0x2014));
        break;
    case Word::EnDash:
        text(QChar(0x2013));
        break;
    case Word::BulletChar:
        text(QChar(0x2022));
        break;
    case Word::LeftQuote:
        text(QChar(0x2018));
        break;
    case Word::RightQuote:
        text(QChar(0x2019));
        break;
    case Word::LeftDoubleQuote:
        text(QChar(0x201C));
        break;
    case Word::RightDoubleQuote:
        text(QChar(0x201D));
        break;
    case Word::Space:
        text(QLatin1Char(' '));
        break;
    default:
        break;
    }
}

// Handles a backslash followed by something other than a letter or the quote of a hexadecimal
// escape, which run() reads itself.
void Reader::controlSymbol(char c)
{
    Group& group = top();
    switch (c) {
    case '*':
        // The start position is left untouched, so the word after \* still counts as the first in
        // its group.
        group.optional = true;
        return;
    case '{':
    case '}':
    case '\\':
        // Goes through byteText so that an escaped character reaches the current destination, for
        // example a backslash in a field instruction.
        byteText(uchar(c));
        return;
    case '~':
        text(QChar(QChar::Nbsp));
        return;
    case '_':
        // A non-breaking hyphen is shown as an ordinary one.
        text(QLatin1Char('-'));
        return;
    case '\n':
    case '\r':
        // A backslash before a line break means \par. With "\r\n" the second byte is skipped by
        // run(), so one paragraph ends, not two.
        controlWord(Word::Paragraph, false, 0);
        return;
    case '\t':
        text(QLatin1Char('\t'));
        return;
    default:
        // \- (optional hyphen), \: (index sub-entry), \| (formula) and
        // junk: nothing to show.
        group.atStart = false;
        return;
    }
}

// Sends one byte, plain or escaped, to the place the current destination collects. Bytes are read
// as Windows-1250 wherever they stand for characters.
void Reader::byteText(uchar byte)
{
    Group& group = top();
    group.atStart = false;
    switch (group.destination) {
    case Destination::Picture:
        pictureByte(byte);
        return;
    case Destination::ColorTable:
        if (byte == ';') {
            // A semicolon ends an entry even when it is empty, which keeps the indexes right: in
            // "{\colortbl;\red255;}" entry 0 is an invalid colour and entry 1 is red.
            colors_.append(colorSet_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colorSet_ = false;
        }
        return;
    case Destination::FontTable:
        if (byte == ';') {
            finishFontEntry();
        } else if (fontEntry_ >= 0 && fontName_.size() < 128) {
            // The name is capped at 128 characters, and text outside an entry is ignored.
            fontName_.append(cp1250Table()[byte]);
        }
        return;
    case Destination::FieldInstruction:
        if (!fields_.empty() && fields_.back().instruction.size() < MaxFieldInstruction)
            fields_.back().instruction.append(cp1250Table()[byte]);
        return;
    case Destination::Skip:
    case Destination::ListTable:
    case Destination::Numbering:
        return;
    case Destination::Text:
        text(cp1250Table()[byte]);
        return;
    }
}

// Adds one character to the current run. The order of the tests matters: fall-back characters are
// counted even in hidden text, and a cell's tab is written only once a character really follows.
void Reader::text(QChar c)
{
    Group& group = top();
    group.atStart = false;
    if (group.destination != Destination::Text)
        return;
    if (skip_ > 0) {
        --skip_;
        return;
    }
    // Hidden text is left out when the document is printed, but an editor keeps it so that
    // charFormat can mark it.
    if (group.chars.hidden && !editing_)
        return;
    if (cellPending_) {
        // Cleared before the nested call, which would otherwise find it set and call itself
        // without end.
        cellPending_ = false;
        text(QLatin1Char('\t'));
    }
    // A change of formatting ends the run. Comparing whole states means that words which cancel
    // out, such as \b\b0, do not split it.
    if (!(group.chars == runState_))
        flush();
    runState_ = group.chars;
    run_.append(c);
}

// Inserts the waiting text as one piece with one format. Fonts and colours are looked up at this
// moment, not when the control words were read.
void Reader::flush()
{
    if (run_.isEmpty())
        return;
    cursor_.insertText(run_, charFormat(runState_));
    run_.clear();
    blockHasContent_ = true;
    endedByParagraph_ = false;
}

void Reader::endParagraph()
{
    flush();
    cellPending_ = false;
    const Group& group = top();
    // The finished block gets its format before the new one is opened. List membership is part of
    // a block's format, so applyList has to follow setBlockFormat and not precede it.
    cursor_.setBlockFormat(blockFormat(group.para));
    // Gives an empty paragraph the height of the font in force at its end.
    cursor_.setBlockCharFormat(charFormat(group.chars));
    applyList(group.para);
    cursor_.insertBlock();
    // These describe the new block from here on. The page break flag has already been used by
    // blockFormat above and must not mark the next block too.
    blockHasContent_ = false;
    blockBreaksPage_ = false;
    endedByParagraph_ = true;
}

// Builds the data from pairs of hexadecimal digits: "89" first stores 8 and then appends 8 * 16 +
// 9 = 137. Other characters, such as spaces, are passed over without disturbing a half-read pair.
void Reader::pictureByte(uchar byte)
{
    if (!picture_.usable || picture_.tooLarge)
        return;
    int value;
    if (byte >= '0' && byte <= '9')
        value = byte - '0';
    else if (byte >= 'a' && byte <= 'f')
        value = byte - 'a' + 10;
    else if (byte >= 'A' && byte <= 'F')
        value = byte - 'A' + 10;
    else
        return;
    if (picture_.nibble < 0) {
        picture_.nibble = value;
        return;
    }
    // A picture over the limit is given up as a whole and its memory released; tooLarge then makes
    // the remaining digits cost nothing.
    if (picture_.data.size() >= MaxPictureBytes) {
        picture_.tooLarge = true;
        picture_.data.clear();
        picture_.data.squeeze();
        return;
    }
    picture_.data.append(char(picture_.nibble * 16 + value));
    picture_.nibble = -1;
}

void Reader::binary(int length)
{
    // A length that is negative or runs past the end of the data is cut to what is really there,
    // so the position cannot leave the input.
    length = int(std::clamp<qsizetype>(length, 0, in_.size() - pos_));
    const bool keep = overflow_ == 0 && top().destination == Destination::Picture && picture_.usable
        && !picture_.tooLarge;
    if (keep) {
        // The same limit as for digits, tested before the block is copied.
        if (picture_.data.size() + length > MaxPictureBytes) {
            picture_.tooLarge = true;
            picture_.data.clear();
            picture_.data.squeeze();
        } else {
            picture_.data.append(in_.constData() + pos_, length);
        }
    }
    // The bytes are stepped over whether or not they were kept; otherwise they would be read as
    // RTF.
    pos_ += length;
}

void Reader::finishPicture()
{
    pictureDepth_ = 0;
    // The data is moved out and the state reset at once, so every early return below leaves the
    // reader ready for the next picture.
    const PictureState picture = std::move(picture_);
    picture_ = PictureState{};
    if (!picture.usable || picture.tooLarge || picture.data.isEmpty())
        return;
    QImage image;
    if (!image.loadFromData(picture.data) || image.isNull())
        return;
    const Group& group = top();
    // The top group is now the one around the picture. One inside skipped content or hidden text
    // is not inserted, in edit mode either.
    if (group.destination != Destination::Text || group.chars.hidden)
        return;
    // A goal of 1440 twips is one inch, or 96 screen units; with a scale of 50 the picture becomes
    // 48 wide. Without a goal the image's own pixels are taken as screen units.
    double width = picture.goalWidth > 0 ? screenUnits(picture.goalWidth) : image.width();
    double height = picture.goalHeight > 0 ? screenUnits(picture.goalHeight) : image.height();
    width = width * picture.scaleX / 100.0;
    height = height * picture.scaleY / 100.0;
    // The counter gives each picture its own resource name; with a shared name a later image would
    // replace an earlier one.
    const QString name = QStringLiteral("rtf-image:%1").arg(++images_);
    doc_.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
    // A picture counts as cell content like a character, so the tab before it is written first,
    // and the flush then puts both tab and text ahead of the image.
    if (cellPending_) {
        cellPending_ = false;
        text(QLatin1Char('\t'));
    }
    flush();
    cursor_.insertImage(format);
    blockHasContent_ = true;
    endedByParagraph_ = false;
}

void Reader::finishFontEntry()
{
    QString name = fontName_.trimmed();
    // The first entry for a number wins, and an empty name is not stored.
    if (fontEntry_ >= 0 && !name.isEmpty() && !fonts_.contains(fontEntry_))
        fonts_.insert(fontEntry_, name);
    // Until the next \f, text in the font table belongs to no entry and is dropped.
    fontEntry_ = -1;
    fontName_.clear();
}

namespace {

// The list style of an RTF number format (\levelnfc).
QTextListFormat::Style styleOfNumberFormat(int nfc)
{
    switch (nfc) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
        return QTextListFormat::ListDisc;
    default:
        // Formats without a counterpart here are shown as decimal numbers.
        return QTextListFormat::ListDecimal;
    }
}

} // namespace

// Reads the words of the list tables and of the older numbering. The tables work by number:
// \listid 7 of a bulleted list puts its style under 7, an override with \listid 7 and \ls 1 puts 7
// under 1, and applyList follows a paragraph's \ls 1 back to the bullet.
void Reader::listWord(Word word, int param)
{
    if (top().destination == Destination::Numbering) {
        switch (word) {
        case Word::NumberBullet:
            pnStyle_ = QTextListFormat::ListDisc;
            break;
        case Word::NumberDecimal:
            pnStyle_ = QTextListFormat::ListDecimal;
            break;
        case Word::NumberLowerLetter:
            pnStyle_ = QTextListFormat::ListLowerAlpha;
            break;
        case Word::NumberUpperLetter:
            pnStyle_ = QTextListFormat::ListUpperAlpha;
            break;
        case Word::NumberLowerRoman:
            pnStyle_ = QTextListFormat::ListLowerRoman;
            break;
        case Word::NumberUpperRoman:
            pnStyle_ = QTextListFormat::ListUpperRoman;
            break;
        default:
            break;
        }
        return;
    }
    switch (word) {
    case Word::List:
        // Kept in the reader and not in the group, because levels sit in groups of their own whose
        // closing would lose what they set.
        level_ = 0;
        inOverride_ = false;
        firstLevelStyle_ = QTextListFormat::ListDecimal;
        break;
    case Word::ListOverride:
        inOverride_ = true;
        overrideListId_ = 0;
        break;
    case Word::ListLevel:
        ++level_;
        break;
    case Word::LevelNumberFormat:
        // The style of deeper levels is not used, so just the first level's format is kept.
        if (level_ == 1)
            firstLevelStyle_ = styleOfNumberFormat(param);
        break;
    case Word::ListId:
        // The same word defines a list in one table and refers to it in the other. A definition
        // stores the style gathered from its levels, so \listid has to come after them.
        if (inOverride_)
            overrideListId_ = param;
        else if (listStyles_.size() < 1024)
            listStyles_.insert(param, firstLevelStyle_);
        break;
    case Word::ListOverrideIndex:
        // Uses the id read just before, so \listid must precede \ls within an override; the limit
        // bounds what a damaged file can store.
        if (inOverride_ && overrides_.size() < 1024)
            overrides_.insert(param, overrideListId_);
        break;
    default:
        break;
    }
}

// Acts on the block under the cursor, so it has to be called before the next block is inserted.
void Reader::applyList(const ParaState& para)
{
    if (!editing_)
        return;
    QTextList* list = nullptr;
    if (para.list > 0) {
        list = lists_.value(para.list);
        if (!list) {
            QTextListFormat format;
            // When the override or its list is missing, the lookups end in decimal numbering.
            format.setStyle(
                listStyles_.value(overrides_.value(para.list, -1), QTextListFormat::ListDecimal));
            // createList makes the current block the list's first item, so this branch returns
            // instead of adding it again.
            list = cursor_.createList(format);
            lists_.insert(para.list, list);
            return;
        }
    } else if (pnStyle_ != QTextListFormat::ListStyleUndefined) {
        // The older numbering has no list number, so paragraphs form one list only while they
        // follow each other directly with the same style; any paragraph between them starts a new
        // list.
        const QTextBlock previous = cursor_.block().previous();
        if (pnList_ && previous.isValid() && previous.textList() == pnList_
            && pnList_->format().style() == pnStyle_) {
            list = pnList_;
        } else {
            QTextListFormat format;
            format.setStyle(pnStyle_);
            pnList_ = cursor_.createList(format);
            pnStyle_ = QTextListFormat::ListStyleUndefined;
            return;
        }
        // One \pn group serves one paragraph; the next needs its own to join the list.
        pnStyle_ = QTextListFormat::ListStyleUndefined;
    }
    if (list)
        list->add(cursor_.block());
}

QTextCharFormat Reader::charFormat(const CharState& state) const
{
    QTextCharFormat format;
    // A font number missing from the table sets no family, and the document's default font
    // applies.
    const int font = state.font >= 0 ? state.font : defaultFont_;
    const auto family = fonts_.constFind(font);
    if (family != fonts_.constEnd())
        format.setFontFamilies(QStringList{*family});
    format.setFontPointSize(state.halfPoints / 2.0);
    if (state.bold)
        format.setFontWeight(QFont::Bold);
    if (state.italic)
        format.setFontItalic(true);
    if (state.underline)
        format.setFontUnderline(true);
    if (state.strike)
        format.setFontStrikeOut(true);
    if (state.vertical != QTextCharFormat::AlignNormal)
        format.setVerticalAlignment(state.vertical);
    // Index 0, an index beyond the table and an entry without a colour all leave the foreground
    // unset.
    if (state.color > 0 && state.color < colors_.size() && colors_.at(state.color).isValid())
        format.setForeground(colors_.at(state.color));
    if (state.highlight > 0 && state.highlight < colors_.size()
        && colors_.at(state.highlight).isValid())
        format.setBackground(colors_.at(state.highlight));
    if (state.hidden && editing_) {
        // The mark lets the text be recognised as hidden later. The dotted line shows it in the
        // editor, but gives way to an underline of the text's own.
        format.setProperty(HiddenProperty, true);
        if (!state.underline)
            format.setUnderlineStyle(QTextCharFormat::DotLine);
    }
    if (state.protect)
        format.setProperty(ProtectedProperty, true);
    return format;
}

// Converts a paragraph's twips into what Qt expects, which differs by property: margins and the
// first-line indent are in device units, while spacing, line heights and tab stops are in screen
// units. Mixing them up shows at any resolution other than the screen's.
QTextBlockFormat Reader::blockFormat(const ParaState& para) const
{
    QTextBlockFormat format;
    format.setAlignment(para.alignment);
    format.setLeftMargin(units(para.left));
    format.setRightMargin(units(para.right));
    format.setTextIndent(units(para.first));
    format.setTopMargin(screenUnits(para.before));
    format.setBottomMargin(screenUnits(para.after));
    if (para.lineSpacing != 0) {
        // As a multiple, 240 is one line, so 360 gives 150 percent. Without it 240 is at least 16
        // screen units, and -240 exactly 16.
        if (para.lineMultiple && para.lineSpacing > 0)
            format.setLineHeight(
                para.lineSpacing * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (para.lineSpacing > 0)
            format.setLineHeight(screenUnits(para.lineSpacing), QTextBlockFormat::MinimumHeight);
        else
            format.setLineHeight(screenUnits(-para.lineSpacing), QTextBlockFormat::FixedHeight);
    }
    if (para.pageBreakBefore || blockBreaksPage_)
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (!para.tabs.empty()) {
        // Sorted in a copy, because the row stops are added behind the paragraph's own and
        // drawTabLeaders searches from left to right. Stops at equal positions keep their order.
        std::vector<TabStop> tabs = para.tabs;
        std::stable_sort(tabs.begin(), tabs.end(),
            [](const TabStop& a, const TabStop& b) { return a.twips < b.twips; });
        QList<QTextOption::Tab> positions;
        QList<QVariant> leaders;
        bool anyLeader = false;
        // RTF measures tab stops from the paragraph's zero; Qt from where the
        // line starts, which for the first line is the indent.
        const int origin = para.left + para.first;
        for (const TabStop& tab : tabs) {
            // A stop at or left of the line's start could not be reached and would get a position
            // of zero or less.
            if (tab.twips <= origin)
                continue;
            // With a left indent of 720 and a first indent of -360 the origin is 360, so a stop at
            // 1440 lies 1080 twips on, or 72 screen units.
            QTextOption::Tab t(screenUnits(tab.twips - origin), tab.type);
            if (tab.type == QTextOption::DelimiterTab)
                t.delimiter = QLatin1Char(',');
            positions.append(t);
            // Stops without a leader are listed too, so that an index means the same stop in both
            // lists.
            leaders.append(int(tab.leader));
            anyLeader = anyLeader || tab.leader != Leader::None;
        }
        format.setTabPositions(positions);
        // The property is set only when there is something to draw, which lets drawTabLeaders pass
        // over other blocks quickly.
        if (anyLeader && !positions.isEmpty())
            format.setProperty(TabLeadersProperty, leaders);
    }
    return format;
}

} // namespace

// White space before the signature is accepted. Data that is empty or too short gives a shorter
// piece, which does not match.
bool looksLikeRtf(const QByteArray& data)
{
    qsizetype i = 0;
    while (i < data.size() && std::isspace(uchar(data.at(i))))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

bool read(const QByteArray& data, QTextDocument& document, double dotsPerInch, ReadMode mode)
{
    // Tested before the document is cleared, so a failed call leaves its content as it was.
    if (!looksLikeRtf(data))
        throw sys::FormatError(QStringLiteral("Plik nie jest dokumentem RTF."));
    document.clear();
    QTextOption option = document.defaultTextOption();
    // Half an inch, 720 twips or 48 screen units, until a \deftab in the file says otherwise.
    option.setTabStopDistance(720 * ScreenDpi / 1440.0);
    document.setDefaultTextOption(option);
    // False means the data ended before the root group closed; what was read up to there stays in
    // the document.
    return Reader(data, document, dotsPerInch, mode).run();
}

// Looks for control words without parsing groups, so it finds them at any depth, and also inside
// content the reader would skip.
QStringList droppedContent(const QByteArray& data)
{
    struct Kind {
        const char* name;
        std::initializer_list<const char*> words;
    };
    static const Kind kinds[] = {
        {"tabele", {"trowd"}},
        {"obiekty", {"object"}},
        {"nagłówki i stopki",
            {"header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf"}},
        {"przypisy", {"footnote"}},
        {"rysunki innych rodzajów niż PNG i JPEG",
            {"wmetafile", "emfblip", "macpict", "dibitmap", "wbitmap", "pmmetafile"}},
    };
    QSet<QByteArray> words;
    const qsizetype size = data.size();
    for (qsizetype i = 0; i + 1 < size; ++i) {
        if (data.at(i) != '\\')
            continue;
        qsizetype end = i + 1;
        while (end < size && std::isalpha(uchar(data.at(end))))
            ++end;
        if (end == i + 1) {
            // Stepping over the second character keeps an escaped backslash from starting a word:
            // the bytes \\trowd are a backslash and plain text, not a table.
            ++i; // an escaped symbol, "\\" among them
            continue;
        }
        // Words are kept whole, so "headerl" does not count as "header"; each is looked up in the
        // lists below.
        if (end - i - 1 <= MaxWordLength)
            words.insert(data.mid(i + 1, end - i - 1));
        // The loop's own increment then lands on the first character after the word, which may be
        // the next backslash.
        i = end - 1;
    }
    QStringList found;
    for (const Kind& kind : kinds) {
        for (const char* word : kind.words) {
            if (words.contains(QByteArray(word))) {
                found.append(QString::fromUtf8(kind.name));
                // One word is enough, so a kind is named once, and the result follows the order of
                // the table and not of the file.
                break;
            }
        }
    }
    return found;
}

} // namespace rtf
