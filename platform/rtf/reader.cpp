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
#include <vector>

namespace rtf {

namespace {

// Control words longer than this are junk: the rest of their letters is
// read and dropped.
constexpr int MaxWordLength = 32;
constexpr int MaxDigits = 10;
constexpr int DefaultHalfPoints = 24;

const std::array<QChar, 256>& cp1250Table()
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t{};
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

struct CharState {
    int font = -1;
    int halfPoints = DefaultHalfPoints;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    bool protect = false;
    int color = 0;
    int highlight = 0;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    friend bool operator==(const CharState&, const CharState&) = default;
};

struct TabStop {
    int twips = 0;
    QTextOption::TabType type = QTextOption::LeftTab;
    Leader leader = Leader::None;
};

struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0;
    int right = 0;
    int first = 0;
    int before = 0;
    int after = 0;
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
    bool usable = false;
    bool tooLarge = false;
    int goalWidth = 0; // twips
    int goalHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int scaleX = 100;
    int scaleY = 100;
    QByteArray data;
    // A hex digit waiting for its partner.
    int nibble = -1;
};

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

struct Field {
    int depth = 0;
    QString instruction;
};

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
    Group& top() { return stack_.back(); }
    void openGroup();
    void closeGroup();
    void controlWord(const QByteArray& word, bool hasParam, int param);
    void controlSymbol(char c);
    void byteText(uchar byte);
    void text(QChar c);
    bool destinationWord(const QByteArray& word);
    void flush();
    void endParagraph();
    void pictureByte(uchar byte);
    void binary(int length);
    void finishPicture();
    void finishFontEntry();
    void listWord(const QByteArray& word, int param);
    // Puts the cursor's block into the list of `para` or of the paragraph's
    // older numbering, when it has one.
    void applyList(const ParaState& para);
    QTextCharFormat charFormat(const CharState& state) const;
    QTextBlockFormat blockFormat(const ParaState& para) const;
    double units(int twips) const { return twips * unitsPerTwip_; }
    // Lengths Qt scales by the device itself: spacing, line heights, tab
    // stops and picture sizes are in units of a 96 dpi screen.
    static double screenUnits(double twips) { return twips * ScreenDpi / 1440.0; }

    const QByteArray& in_;
    qsizetype pos_ = 0;
    QTextDocument& doc_;
    QTextCursor cursor_;
    double unitsPerTwip_;
    bool editing_;

    std::vector<Group> stack_;
    // Groups opened past MaxDepth: read and dropped.
    int overflow_ = 0;
    bool rootClosed_ = false;
    // Fall-back characters of \u still to skip.
    int skip_ = 0;

    QString run_;
    CharState runState_;
    bool blockHasContent_ = false;
    bool blockBreaksPage_ = false;
    bool endedByParagraph_ = false;
    // The paragraph state when the root group closed.
    ParaState finalPara_;

    // Tables.
    std::vector<int> cellRight_;
    bool cellPending_ = false;

    // Font and colour tables.
    QHash<int, QString> fonts_;
    int defaultFont_ = 0;
    int fontEntry_ = -1;
    QString fontName_;
    QList<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorSet_ = false;

    std::vector<Field> fields_;
    PictureState picture_;
    int pictureDepth_ = 0;
    int images_ = 0;

    // Lists, read for editing: the style of each list's first level by its
    // \listid, the \listid of each \ls, the QTextList of each \ls.
    QHash<int, QTextListFormat::Style> listStyles_;
    QHash<int, int> overrides_;
    QHash<int, QTextList*> lists_;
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
    stack_.reserve(MaxDepth + 1);
    stack_.push_back(Group{});
    stack_.back().destination = Destination::Skip; // outside the root group
    const qsizetype size = in_.size();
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
                QByteArray word;
                while (pos_ < size && std::isalpha(uchar(in_.at(pos_)))) {
                    if (word.size() < MaxWordLength)
                        word.append(in_.at(pos_));
                    ++pos_;
                }
                bool negative = false;
                if (pos_ + 1 < size && in_.at(pos_) == '-'
                    && std::isdigit(uchar(in_.at(pos_ + 1)))) {
                    negative = true;
                    ++pos_;
                }
                bool hasParam = false;
                qint64 value = 0;
                int digits = 0;
                while (pos_ < size && std::isdigit(uchar(in_.at(pos_)))) {
                    if (digits < MaxDigits)
                        value = value * 10 + (in_.at(pos_) - '0');
                    ++digits;
                    hasParam = true;
                    ++pos_;
                }
                if (pos_ < size && in_.at(pos_) == ' ')
                    ++pos_;
                value = std::clamp<qint64>(negative ? -value : value, -2147483647LL, 2147483647LL);
                if (word == "bin") {
                    binary(hasParam ? int(value) : 0);
                    continue;
                }
                if (overflow_ == 0)
                    controlWord(word, hasParam, int(value));
            } else if (next == '\'') {
                ++pos_;
                int byte = 0;
                int read = 0;
                while (read < 2 && pos_ < size && std::isxdigit(uchar(in_.at(pos_)))) {
                    byte = byte * 16 + QByteArray(1, in_.at(pos_)).toInt(nullptr, 16);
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
    flush();
    // A closing \par leaves an empty block that the file does not mean as a
    // paragraph of its own.
    if (endedByParagraph_ && !blockHasContent_ && doc_.blockCount() > 1)
        cursor_.deletePreviousChar();
    else {
        const ParaState& para = stack_.size() > 1 ? top().para : finalPara_;
        cursor_.setBlockFormat(blockFormat(para));
        applyList(para);
    }
    return rootClosed_;
}

void Reader::openGroup()
{
    skip_ = 0;
    if (overflow_ > 0 || int(stack_.size()) > MaxDepth) {
        ++overflow_;
        return;
    }
    Group group = top();
    group.optional = false;
    group.atStart = true;
    if (stack_.size() == 1)
        group.destination = Destination::Text;
    stack_.push_back(std::move(group));
}

void Reader::closeGroup()
{
    skip_ = 0;
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    if (stack_.size() <= 1)
        return; // an unbalanced closing brace
    const Group& closing = stack_.back();
    if (closing.destination == Destination::FontTable && fontEntry_ >= 0 && !fontName_.isEmpty())
        finishFontEntry();
    const int depth = int(stack_.size());
    const bool endsPicture = closing.destination == Destination::Picture && depth == pictureDepth_;
    if (depth == 2)
        finalPara_ = closing.para;
    stack_.pop_back();
    if (endsPicture)
        finishPicture();
    while (!fields_.empty() && fields_.back().depth >= depth)
        fields_.pop_back();
    if (stack_.size() == 1)
        rootClosed_ = true;
}

bool Reader::destinationWord(const QByteArray& word)
{
    static const QSet<QByteArray> skipped = {"info", "stylesheet", "header", "headerl", "headerr",
        "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "object", "nonshppict",
        "listtable", "listoverridetable", "revtbl", "rsidtbl", "xmlnstbl", "themedata",
        "colorschememapping", "latentstyles", "datastore", "generator", "pgdsctbl", "filetbl",
        "template", "annotation", "atnid", "atnauthor", "comment", "author", "title", "subject",
        "operator", "keywords", "doccomm", "company", "creatim", "revtim", "printim", "buptim",
        "userprops", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "pn", "shp",
        "shpinst", "shprslt", "txe", "xe", "tc", "bkmkstart", "bkmkend", "mmathPr", "fchars",
        "lchars", "pnseclvl", "blipuid", "picprop", "wgrffmtfilter", "background", "do"};
    Group& group = top();
    if (word == "fonttbl") {
        group.destination = Destination::FontTable;
        fontEntry_ = -1;
        return true;
    }
    if (word == "colortbl") {
        group.destination = Destination::ColorTable;
        colorSet_ = false;
        red_ = green_ = blue_ = 0;
        return true;
    }
    if (word == "pict") {
        flush();
        group.destination = Destination::Picture;
        picture_ = PictureState{};
        pictureDepth_ = int(stack_.size());
        return true;
    }
    if (word == "field") {
        fields_.push_back(Field{int(stack_.size()), {}});
        return true;
    }
    if (word == "fldinst") {
        group.destination = Destination::FieldInstruction;
        return true;
    }
    if (word == "fldrslt") {
        QString kind;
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
    if (word == "listtext" || word == "pntext") {
        // An editor's list draws its numbers itself.
        if (editing_)
            group.destination = Destination::Skip;
        return true;
    }
    if (word == "shppict")
        return true;
    if (editing_ && (word == "listtable" || word == "listoverridetable")) {
        group.destination = Destination::ListTable;
        group.optional = false;
        return true;
    }
    if (editing_ && word == "pn") {
        group.destination = Destination::Numbering;
        group.optional = false;
        pnStyle_ = QTextListFormat::ListDecimal;
        return true;
    }
    if (skipped.contains(word)) {
        group.destination = Destination::Skip;
        return true;
    }
    return false;
}

void Reader::controlWord(const QByteArray& word, bool hasParam, int param)
{
    Group& group = top();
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
    const int on = hasParam ? param : 1;
    Destination destination = group.destination;
    if (destination == Destination::FontTable) {
        if (word == "f") {
            if (fontEntry_ >= 0 && !fontName_.isEmpty())
                finishFontEntry();
            fontEntry_ = param;
            fontName_.clear();
        }
        return;
    }
    if (destination == Destination::ColorTable) {
        if (word == "red")
            red_ = std::clamp(param, 0, 255), colorSet_ = true;
        else if (word == "green")
            green_ = std::clamp(param, 0, 255), colorSet_ = true;
        else if (word == "blue")
            blue_ = std::clamp(param, 0, 255), colorSet_ = true;
        return;
    }
    if (destination == Destination::Picture) {
        if (word == "pngblip" || word == "jpegblip")
            picture_.usable = true;
        else if (word == "wmetafile" || word == "emfblip" || word == "macpict" || word == "dibitmap"
            || word == "wbitmap" || word == "pmmetafile")
            picture_.usable = false;
        else if (word == "picwgoal")
            picture_.goalWidth = std::max(param, 0);
        else if (word == "pichgoal")
            picture_.goalHeight = std::max(param, 0);
        else if (word == "picw")
            picture_.pixelWidth = std::max(param, 0);
        else if (word == "pich")
            picture_.pixelHeight = std::max(param, 0);
        else if (word == "picscalex")
            picture_.scaleX = std::clamp(param, 1, 1000);
        else if (word == "picscaley")
            picture_.scaleY = std::clamp(param, 1, 1000);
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
    if (word == "par" || word == "sect") {
        if (pa.inTable)
            text(QLatin1Char(' '));
        else
            endParagraph();
    } else if (word == "page") {
        endParagraph();
        blockBreaksPage_ = true;
    } else if (word == "line") {
        text(QChar(QChar::LineSeparator));
    } else if (word == "tab") {
        text(QLatin1Char('\t'));
    } else if (word == "cell" || word == "nestcell") {
        cellPending_ = true;
    } else if (word == "row") {
        cellPending_ = false;
        const std::vector<int> edges = cellRight_;
        ParaState row = pa;
        // The cells' left edges, that is the right edges of all but the last.
        for (size_t i = 0; i + 1 < edges.size(); ++i)
            row.tabs.push_back(TabStop{edges[i], QTextOption::LeftTab, Leader::None});
        row.inTable = false;
        std::swap(pa, row);
        endParagraph();
        std::swap(pa, row);
    } else if (word == "trowd") {
        cellRight_.clear();
    } else if (word == "cellx") {
        if (cellRight_.size() < 64)
            cellRight_.push_back(param);
    } else if (word == "intbl") {
        pa.inTable = true;
    } else if (word == "u") {
        int code = param < 0 ? param + 65536 : param;
        text(code >= 0 && code <= 0xFFFF ? QChar(char16_t(code))
                                         : QChar(QChar::ReplacementCharacter));
        skip_ = group.unicodeSkip;
    } else if (word == "uc") {
        group.unicodeSkip = std::clamp(param, 0, 16);
    } else if (word == "plain") {
        ch = CharState{};
    } else if (word == "f") {
        ch.font = param;
    } else if (word == "deff") {
        defaultFont_ = param;
    } else if (word == "deftab") {
        if (param > 0) {
            QTextOption option = doc_.defaultTextOption();
            option.setTabStopDistance(screenUnits(param));
            doc_.setDefaultTextOption(option);
        }
    } else if (word == "fs") {
        ch.halfPoints = hasParam ? std::clamp(param, 2, 3276) : DefaultHalfPoints;
    } else if (word == "b") {
        ch.bold = on != 0;
    } else if (word == "i") {
        ch.italic = on != 0;
    } else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash"
        || word == "ulth" || word == "ulwave") {
        ch.underline = on != 0;
    } else if (word == "ulnone") {
        ch.underline = false;
    } else if (word == "strike" || word == "striked") {
        ch.strike = on != 0;
    } else if (word == "v") {
        ch.hidden = on != 0;
    } else if (word == "protect") {
        ch.protect = on != 0;
    } else if (word == "ls") {
        pa.list = param;
    } else if (word == "cf") {
        ch.color = param;
    } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
        ch.highlight = param;
    } else if (word == "super") {
        ch.vertical = QTextCharFormat::AlignSuperScript;
    } else if (word == "sub") {
        ch.vertical = QTextCharFormat::AlignSubScript;
    } else if (word == "nosupersub") {
        ch.vertical = QTextCharFormat::AlignNormal;
    } else if (word == "pard") {
        pa = ParaState{};
        pnStyle_ = QTextListFormat::ListStyleUndefined;
    } else if (word == "ql") {
        pa.alignment = Qt::AlignLeft;
    } else if (word == "qr") {
        pa.alignment = Qt::AlignRight;
    } else if (word == "qc") {
        pa.alignment = Qt::AlignHCenter;
    } else if (word == "qj") {
        pa.alignment = Qt::AlignJustify;
    } else if (word == "li" || word == "lin") {
        pa.left = param;
    } else if (word == "ri" || word == "rin") {
        pa.right = param;
    } else if (word == "fi") {
        pa.first = param;
    } else if (word == "sb") {
        pa.before = std::max(param, 0);
    } else if (word == "sa") {
        pa.after = std::max(param, 0);
    } else if (word == "sl") {
        pa.lineSpacing = param;
    } else if (word == "slmult") {
        pa.lineMultiple = on != 0;
    } else if (word == "pagebb") {
        pa.pageBreakBefore = on != 0;
    } else if (word == "tqr") {
        pa.pendingType = QTextOption::RightTab;
    } else if (word == "tqc") {
        pa.pendingType = QTextOption::CenterTab;
    } else if (word == "tqdec") {
        pa.pendingType = QTextOption::DelimiterTab;
    } else if (word == "tldot") {
        pa.pendingLeader = Leader::Dots;
    } else if (word == "tlhyph") {
        pa.pendingLeader = Leader::Hyphens;
    } else if (word == "tlul") {
        pa.pendingLeader = Leader::Underline;
    } else if (word == "tlth") {
        pa.pendingLeader = Leader::Thick;
    } else if (word == "tleq") {
        pa.pendingLeader = Leader::Equals;
    } else if (word == "tx" || word == "tb") {
        if (pa.tabs.size() < 64)
            pa.tabs.push_back(TabStop{param, pa.pendingType, pa.pendingLeader});
        pa.pendingType = QTextOption::LeftTab;
        pa.pendingLeader = Leader::None;
    } else if (word == "emdash") {
        text(QChar(0x2014));
    } else if (word == "endash") {
        text(QChar(0x2013));
    } else if (word == "bullet") {
        text(QChar(0x2022));
    } else if (word == "lquote") {
        text(QChar(0x2018));
    } else if (word == "rquote") {
        text(QChar(0x2019));
    } else if (word == "ldblquote") {
        text(QChar(0x201C));
    } else if (word == "rdblquote") {
        text(QChar(0x201D));
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
        text(QLatin1Char(' '));
    }
}

void Reader::controlSymbol(char c)
{
    Group& group = top();
    switch (c) {
    case '*':
        group.optional = true;
        return;
    case '{':
    case '}':
    case '\\':
        byteText(uchar(c));
        return;
    case '~':
        text(QChar(QChar::Nbsp));
        return;
    case '_':
        text(QLatin1Char('-'));
        return;
    case '\n':
    case '\r':
        controlWord("par", false, 0);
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
            colors_.append(colorSet_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colorSet_ = false;
        }
        return;
    case Destination::FontTable:
        if (byte == ';') {
            finishFontEntry();
        } else if (fontEntry_ >= 0 && fontName_.size() < 128) {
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
    if (group.chars.hidden && !editing_)
        return;
    if (cellPending_) {
        cellPending_ = false;
        text(QLatin1Char('\t'));
    }
    if (!(group.chars == runState_))
        flush();
    runState_ = group.chars;
    run_.append(c);
}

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
    cursor_.setBlockFormat(blockFormat(group.para));
    cursor_.setBlockCharFormat(charFormat(group.chars));
    applyList(group.para);
    cursor_.insertBlock();
    blockHasContent_ = false;
    blockBreaksPage_ = false;
    endedByParagraph_ = true;
}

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
    length = int(std::clamp<qsizetype>(length, 0, in_.size() - pos_));
    const bool keep = overflow_ == 0 && top().destination == Destination::Picture && picture_.usable
        && !picture_.tooLarge;
    if (keep) {
        if (picture_.data.size() + length > MaxPictureBytes) {
            picture_.tooLarge = true;
            picture_.data.clear();
            picture_.data.squeeze();
        } else {
            picture_.data.append(in_.constData() + pos_, length);
        }
    }
    pos_ += length;
}

void Reader::finishPicture()
{
    pictureDepth_ = 0;
    const PictureState picture = std::move(picture_);
    picture_ = PictureState{};
    if (!picture.usable || picture.tooLarge || picture.data.isEmpty())
        return;
    QImage image;
    if (!image.loadFromData(picture.data) || image.isNull())
        return;
    const Group& group = top();
    if (group.destination != Destination::Text || group.chars.hidden)
        return;
    double width = picture.goalWidth > 0 ? screenUnits(picture.goalWidth) : image.width();
    double height = picture.goalHeight > 0 ? screenUnits(picture.goalHeight) : image.height();
    width = width * picture.scaleX / 100.0;
    height = height * picture.scaleY / 100.0;
    const QString name = QStringLiteral("rtf-image:%1").arg(++images_);
    doc_.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(width);
    format.setHeight(height);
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
    if (fontEntry_ >= 0 && !name.isEmpty() && !fonts_.contains(fontEntry_))
        fonts_.insert(fontEntry_, name);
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
        return QTextListFormat::ListDecimal;
    }
}

} // namespace

void Reader::listWord(const QByteArray& word, int param)
{
    if (top().destination == Destination::Numbering) {
        if (word == "pnlvlblt")
            pnStyle_ = QTextListFormat::ListDisc;
        else if (word == "pndec")
            pnStyle_ = QTextListFormat::ListDecimal;
        else if (word == "pnlcltr")
            pnStyle_ = QTextListFormat::ListLowerAlpha;
        else if (word == "pnucltr")
            pnStyle_ = QTextListFormat::ListUpperAlpha;
        else if (word == "pnlcrm")
            pnStyle_ = QTextListFormat::ListLowerRoman;
        else if (word == "pnucrm")
            pnStyle_ = QTextListFormat::ListUpperRoman;
        return;
    }
    if (word == "list") {
        level_ = 0;
        inOverride_ = false;
        firstLevelStyle_ = QTextListFormat::ListDecimal;
    } else if (word == "listoverride") {
        inOverride_ = true;
        overrideListId_ = 0;
    } else if (word == "listlevel") {
        ++level_;
    } else if (word == "levelnfc" || word == "levelnfcn") {
        if (level_ == 1)
            firstLevelStyle_ = styleOfNumberFormat(param);
    } else if (word == "listid") {
        if (inOverride_)
            overrideListId_ = param;
        else if (listStyles_.size() < 1024)
            listStyles_.insert(param, firstLevelStyle_);
    } else if (word == "ls") {
        if (inOverride_ && overrides_.size() < 1024)
            overrides_.insert(param, overrideListId_);
    }
}

void Reader::applyList(const ParaState& para)
{
    if (!editing_)
        return;
    QTextList* list = nullptr;
    if (para.list > 0) {
        list = lists_.value(para.list);
        if (!list) {
            QTextListFormat format;
            format.setStyle(
                listStyles_.value(overrides_.value(para.list, -1), QTextListFormat::ListDecimal));
            list = cursor_.createList(format);
            lists_.insert(para.list, list);
            return;
        }
    } else if (pnStyle_ != QTextListFormat::ListStyleUndefined) {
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
        pnStyle_ = QTextListFormat::ListStyleUndefined;
    }
    if (list)
        list->add(cursor_.block());
}

QTextCharFormat Reader::charFormat(const CharState& state) const
{
    QTextCharFormat format;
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
    if (state.color > 0 && state.color < colors_.size() && colors_.at(state.color).isValid())
        format.setForeground(colors_.at(state.color));
    if (state.highlight > 0 && state.highlight < colors_.size()
        && colors_.at(state.highlight).isValid())
        format.setBackground(colors_.at(state.highlight));
    if (state.hidden && editing_) {
        format.setProperty(HiddenProperty, true);
        if (!state.underline)
            format.setUnderlineStyle(QTextCharFormat::DotLine);
    }
    if (state.protect)
        format.setProperty(ProtectedProperty, true);
    return format;
}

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
            if (tab.twips <= origin)
                continue;
            QTextOption::Tab t(screenUnits(tab.twips - origin), tab.type);
            if (tab.type == QTextOption::DelimiterTab)
                t.delimiter = QLatin1Char(',');
            positions.append(t);
            leaders.append(int(tab.leader));
            anyLeader = anyLeader || tab.leader != Leader::None;
        }
        format.setTabPositions(positions);
        if (anyLeader && !positions.isEmpty())
            format.setProperty(TabLeadersProperty, leaders);
    }
    return format;
}

} // namespace

bool looksLikeRtf(const QByteArray& data)
{
    qsizetype i = 0;
    while (i < data.size() && std::isspace(uchar(data.at(i))))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

bool read(const QByteArray& data, QTextDocument& document, double dotsPerInch, ReadMode mode)
{
    if (!looksLikeRtf(data))
        throw sys::FormatError(QStringLiteral("Plik nie jest dokumentem RTF."));
    document.clear();
    QTextOption option = document.defaultTextOption();
    option.setTabStopDistance(720 * ScreenDpi / 1440.0);
    document.setDefaultTextOption(option);
    return Reader(data, document, dotsPerInch, mode).run();
}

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
            ++i; // an escaped symbol, "\\" among them
            continue;
        }
        if (end - i - 1 <= MaxWordLength)
            words.insert(data.mid(i + 1, end - i - 1));
        i = end - 1;
    }
    QStringList found;
    for (const Kind& kind : kinds) {
        for (const char* word : kind.words) {
            if (words.contains(QByteArray(word))) {
                found.append(QString::fromUtf8(kind.name));
                break;
            }
        }
    }
    return found;
}

} // namespace rtf
