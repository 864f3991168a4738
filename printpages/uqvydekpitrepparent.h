#pragma once

#include "platform/report/report.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace db {
class Dataset;
}

// The parent of every declaration print page. A page is one sheet of an
// older declaration edition redrawn on the report QuickRep1 (A4, 10 mm
// margins, one title band carrying the whole sheet); it is never shown.
// Page classes are data: each names one layout description (TPageLayout)
// from which the parent draws the sheet and by which FormActivate fills it.
namespace printpages {

// How a value label prints its stored text.
enum class TPozFormat : quint8 {
    Text, // unchanged
    DateOrEmpty, // a date in DATA_PIT; no date, or the date zero, prints empty
    DateOrKept, // a date in DATA_PIT; no date prints unchanged
    Amount, // "###,###,##0.00"; no number prints unchanged
    AmountNoZeros, // "###,###,##0.##"; no number prints unchanged
    AmountZl, // "###,###,##0.## zł"; no number prints unchanged
    Whole, // "##,###,##0"; no number prints unchanged
};

// How a choice position marks its boxes (box 1 first).
enum class TChoiceRule : quint8 {
    Equals, // box 1 when the value is `compare` (exactly), box 2 otherwise
    Single, // its one box when the value is `compare`
    ZeroToThree, // "0" none, "1" to "3" box 1 to 3, anything else the last box
    // The box of the value's number; a value that is no number of a box
    // marks none.
    Numbered,
    // Boxes 2 to 5 by the value's number; any other value, one that is no
    // number included, box 1.
    NumberedFirstByDefault,
};

struct TChoice {
    int position = 0;
    TChoiceRule rule = TChoiceRule::Equals;
    QString title; // the question as the form prints it, without its number
    QStringList boxNames; // the "X" labels
    QStringList boxCaptions;
    QString compare = QStringLiteral("T");
};

// The header a page searches for (step 4 of FormActivate).
enum class THeaderKey : quint8 {
    None, // the row at which the program stands
    RokPracownikTyp, // working year, employee, Typ
    MiesiacRokTyp, // working month, working year, Typ
};

// One text of the page's heading (the form's symbol), by name.
struct THeadingPart {
    QString name;
    QString text;
    bool bold = true;
    bool strikeOut = false;
};

class TfrmQvYdDekPitRepParent;

struct TPageLayout {
    // The heading: symbol parts, the title lines, the page number of the
    // edition and its page count, the form variant printed at the foot.
    QList<THeadingPart> symbol;
    QStringList title;
    QStringList notes; // small print under the heading (the legal basis)
    QStringList noteNames; // their labels' names, by default "qrlUwaga_" and the line
    int page = 1;
    int pageCount = 1;
    QString variant;
    // False for a sheet of static notes: FormActivate does nothing.
    bool hasData = true;
    THeaderKey key = THeaderKey::None;
    int typ = 0;
    // The datasets are taken once, when the page is created.
    bool datasetsInCreate = false;
    // Grey shapes: their name prefix ("qrsh_", "qrsTlo_") and numbers; with
    // shadingInCreate they follow the option once, at creation.
    QString shapePrefix = QStringLiteral("qrsh_");
    QList<int> shapes;
    bool shadingInCreate = false;
    // A darker grey shape that always prints, whatever the option.
    QList<int> fixedShapes;
    // Value positions in ascending order with their print format, and the
    // choice positions.
    QList<QPair<int, TPozFormat>> positions;
    QList<TChoice> choices;
    // Titles of value boxes where the form's wording is known; a box without
    // one is titled by its number alone.
    QHash<int, QString> captions;
    // The label that prints the imprint line.
    QString imprintName = QStringLiteral("lblRepMetrix");
    // A further step of the family at creation, and after the values.
    std::function<void(TfrmQvYdDekPitRepParent& page)> onCreate;
    std::function<void(TfrmQvYdDekPitRepParent& page)> afterValues;

    // Adds the positions of a list written as on the form ("1, 6, 8-21").
    void add(const char* list, TPozFormat format);
};

// The boxes of one sheet as the form numbers them: its grey shapes, its
// value positions by format and its choice positions. The editions that
// print the same sheet share one.
struct SheetBoxes {
    const char* shapes = "";
    const char* texts = "";
    const char* dates = ""; // TPozFormat::DateOrEmpty
    const char* amounts = "";
    const char* noZeros = ""; // TPozFormat::AmountNoZeros
    QList<TChoice> choices = {};
    // What the sheet prints besides its boxes.
    void (*finish)(TPageLayout& layout) = nullptr;

    void addTo(TPageLayout& layout) const;
};

// A page class: its name and its layout.
struct TfrmQvYdDekPitRepClass {
    const char* ClassName;
    TPageLayout (*Describe)();
};

// Page classes in page order; a null entry is a page no edition serves.
using TfrmQvYdDekPitRepClassArray = std::vector<const TfrmQvYdDekPitRepClass*>;

// The numbers of a list written as on the form: "1, 6, 8-21".
QList<int> PositionList(const char* list);

// Sheet geometry in millimetres, relative to the title band (the printable
// area inside the margins).
inline constexpr double SheetWidth = 190.0;
inline constexpr double SheetHeight = 277.0;

class TfrmQvYdDekPitRepParent {
public:
    // Draws the sheet of `pageClass` and runs its creation steps.
    explicit TfrmQvYdDekPitRepParent(const TfrmQvYdDekPitRepClass& pageClass);
    virtual ~TfrmQvYdDekPitRepParent();
    TfrmQvYdDekPitRepParent(const TfrmQvYdDekPitRepParent&) = delete;
    TfrmQvYdDekPitRepParent& operator=(const TfrmQvYdDekPitRepParent&) = delete;

    // Loads the declaration the program stands on into the labels. The
    // report must be prepared before the next FormActivate of this page.
    void FormActivate();
    report::Report& GetQuickRep() { return QuickRep1; }

    const TfrmQvYdDekPitRepClass& PageClass() const { return class_; }
    const TPageLayout& Layout() const { return layout_; }
    // A label of the sheet by name; null when there is none.
    report::Label* FindLabel(const QString& name) const;
    // The header ID the latest FormActivate loaded.
    int HeaderId() const { return headerId_; }

    report::Report QuickRep1;

private:
    void draw();
    void takeDatasets();
    void applyShading();
    void findHeader();
    void markChoice(
        const TChoice& choice, const std::vector<report::Label*>& marks, const QString& value);

    void resolveElements();
    int slotOf(int position);

    const TfrmQvYdDekPitRepClass& class_;
    TPageLayout layout_;
    // The elements FormActivate sets, found once by name when the sheet is
    // drawn: a declaration's every page sets them again. Each value label
    // and choice has the slot of its position among the values read.
    std::vector<std::pair<int, report::Label*>> valueLabels_;
    std::vector<std::vector<report::Label*>> choiceMarks_;
    std::vector<int> choiceSlots_;
    // The slot of each position the page prints, by position number; -1 for
    // a position it does not print, whose row is passed over.
    std::vector<int> slotOfPosition_;
    int slotCount_ = 0;
    std::vector<report::Element*> greyShapes_;
    db::Dataset* HeaderDataSet = nullptr;
    db::Dataset* ValuesDataSet = nullptr;
    bool FontEnlarged = false;
    int headerId_ = 0;
};

} // namespace printpages
