/*
 * Prints a statement of the personal data held about one employee, with his family members and the
 * disclosures made of his data. PreparePracownik fills the memory dataset rmdPrintDate with rows
 * marked by grupa: 1 the employee, 2 a family member, 3 a disclosure. The constructor defines the
 * fields and calls build, which lays out the bands once and attaches callbacks that choose texts,
 * visibility and heights at print time. Changes of grupa bring up the group footers, which carry
 * the numbered sections between the rows. The answers printed there come from members set by
 * addEmployee, so the data must be prepared before printing.
 */
#include "reports/cards/replispgiod.h"

#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/texthelpers.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/report/textlayout.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "reports/reportkit.h"

#include <memory>

using reportkit::addText;

namespace {

// Stands for a value that is missing or blank, so the reader can tell an empty field from one left
// off the page.
const QString NoData = QStringLiteral("Brak danych.");

// Which rows an item prints for: class 10 the employee and his family
// members, class 20 (the registered address) the employee and members
// outside his household, class 30 the employee only; no class, always.
enum Class { Always = 0, Family = 10, Household = 20, EmployeeOnly = 30 };

// What a family member's line shows in an item's place.
enum class Member {
    Same, // the employee's field
    YesNo, // "TAK" when memberField is "T", else "NIE"
    Other, // memberField
    Nothing, // no value ("Brak danych.")
};

// One line of the detail band. The table's order is the print order within a column, because the
// lines push the column's flow down one after another. An entry that leaves out the last three
// members shows a family member the same caption and field as the employee.
struct Item {
    const char* caption;
    Class cls;
    const char* field; // nullptr: a heading
    int column; // 0 left, 1 right
    const char* memberCaption = nullptr; // nullptr: the caption
    Member member = Member::Same;
    const char* memberField = nullptr;
};

// The identity at the left with the residence address below it, the
// registered address at the right with the correspondence address below it.
const Item Items[] = {
    {"Nazwisko :", Family, "nazwisko", 0},
    {"Pierwsze imię :", Always, "ImiePierwsze", 0},
    {"Drugie imię :", Family, "ImieDrugie", 0},
    {"Data urodzenia :", Family, "DataUrodzenia", 0},
    {"Miejsce urodzenia :", Family, "MiejsceUrodzenia", 0},
    {"PESEL :", Family, "pesel", 0},
    {"Imie ojca :", Family, "ImieOjca", 0, "Studiuje:", Member::YesNo, "Studiuje"},
    {"Imie matki :", Family, "ImieMatki", 0, "Studiuje do:", Member::Other, "UCZEN_DO"},
    {"NIP :", Family, "nip", 0},
    {"Płeć :", Family, "Plec", 0, "Na utrz. prac.:", Member::YesNo, "NA_WYL_UTRZ"},
    {"Nazwisko rodowe :", EmployeeOnly, "NazwiskoRod", 0},
    {"Dowód osob.:", Family, "Dowod", 0},
    {"Obywatelstwo :", EmployeeOnly, "Obywatelstwo", 0},
    {"Wykształcenie :", EmployeeOnly, "Wyksztalcenie", 0},
    {"Stop. pokrew. :", Family, "StopPokrew", 0},
    {"Kod stop. niezd. :", Family, "KodNiepelnospr", 0},
    {"Nr. rach bankowego :", Family, "RachBankowy", 0, "Poz. we wsp. gosp. :", Member::YesNo,
        "WspGosp"},
    {"ADRES ZAMELDOWANIA", Household, nullptr, 1},
    {"Kraj :", EmployeeOnly, "Kraj", 1},
    {"Województwo :", EmployeeOnly, "Wojewodztwo", 1},
    {"Powiat :", Household, "Powiat", 1},
    {"Gmina :", Household, "Dzielnica", 1},
    {"Ulica :", Household, "Ulica", 1},
    {"Nr domu :", Household, "NumerDomu", 1},
    {"Nr lokalu :", Household, "NumerLokalu", 1},
    {"Miejscowość :", Household, "Miejscowosc", 1},
    {"Kod pocztowy :", Household, "KodPocztowy", 1},
    {"Poczta :", EmployeeOnly, "Poczta", 1},
    {"Telefon :", Household, "Telefon", 1},
    {"Teleks :", Household, "Telex", 1, nullptr, Member::Nothing},
    {"Fax :", EmployeeOnly, "Fax", 1},
    {"ADRES ZAMIESZKANIA", EmployeeOnly, nullptr, 0},
    {"Kraj :", EmployeeOnly, "ZamieszKraj", 0},
    {"Województwo :", EmployeeOnly, "ZamieszWojewodztwo", 0},
    {"Powiat :", EmployeeOnly, "ZamieszPowiat", 0},
    {"Gmina :", EmployeeOnly, "ZamieszDzielnica", 0},
    {"Ulica :", EmployeeOnly, "ZamieszUlica", 0},
    {"Nr domu :", EmployeeOnly, "ZamieszNumerDomu", 0},
    {"Nr lokalu :", EmployeeOnly, "ZamieszNumerLokalu", 0},
    {"Miejscowość :", EmployeeOnly, "ZamieszMiejscowosc", 0},
    {"Kod pocztowy :", EmployeeOnly, "ZamieszKodPocztowy", 0},
    {"Poczta :", EmployeeOnly, "ZamieszPoczta", 0},
    {"Telefon :", EmployeeOnly, "ZamieszTelefon", 0},
    {"ADRES DO KORESPONDENCJI", EmployeeOnly, nullptr, 1},
    {"Kraj :", EmployeeOnly, "KorensKraj", 1},
    {"Województwo :", EmployeeOnly, "KorensWojewodztwo", 1},
    {"Powiat :", EmployeeOnly, "KorensPowiat", 1},
    {"Gmina :", EmployeeOnly, "KorensDzielnica", 1},
    {"Ulica :", EmployeeOnly, "KorensUlica", 1},
    {"Nr domu :", EmployeeOnly, "KorensNumerDomu", 1},
    {"Nr lokalu :", EmployeeOnly, "KorensNumerLokalu", 1},
    {"Miejscowość :", EmployeeOnly, "KorensMiejscowosc", 1},
    {"Kod pocztowy :", EmployeeOnly, "KorensKodPocztowy", 1},
    {"Poczta :", EmployeeOnly, "KorensPoczta", 1},
    {"Telefon :", EmployeeOnly, "KorensTelefon", 1},
    {"E - mali :", EmployeeOnly, "KorensEMail", 1},
};
// Taken from the table itself, so a new entry is laid out without a count to keep in step.
constexpr int ItemCount = int(std::size(Items));

// Turns a stored code into its printed text: 50 gives "wyższe". A code outside the table gives an
// empty string, which valueText later prints as "Brak danych."
QString education(int code)
{
    switch (code) {
    case 11:
        return QStringLiteral("niepełne podst.");
    case 12:
        return QStringLiteral("podst. ukończ.");
    case 20:
        return QStringLiteral("zasad. zawod.");
    case 31:
        return QStringLiteral("śred. zawod. ");
    case 32:
        return QStringLiteral("śred. ogóln.");
    case 40:
        return QStringLiteral("policealne");
    case 50:
        return QStringLiteral("wyższe");
    default:
        return QString();
    }
}

// Serves the employee's row and the family rows alike. Code 0 is a real entry here, "Obcy", so a
// caller must not pass 0 to mean that the code is missing.
QString relationship(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Obcy");
    case 1:
        return QStringLiteral("małżonek");
    case 11:
        return QStringLiteral("dziecko ");
    case 21:
        return QStringLiteral("wnuk lub ...");
    case 30:
        return QStringLiteral("matka");
    case 31:
        return QStringLiteral("ojciec");
    case 32:
        return QStringLiteral("macocha");
    case 33:
        return QStringLiteral("ojczym");
    case 40:
        return QStringLiteral("babka");
    case 41:
        return QStringLiteral("dziadek");
    case 50:
        return QStringLiteral("osoby przysp.");
    case 60:
        return QStringLiteral("inni krewni...");
    default:
        return QString();
    }
}

// A code through its table; a missing code is no code.
QString coded(db::Dataset& row, const QString& field, QString (*table)(int))
{
    const db::Field& f = row.fieldByName(field);
    // The null test comes before the conversion because 0 has a meaning in the relationship table;
    // a missing code must come out empty, not as "Obcy".
    return f.isNull() ? QString() : table(int(f.asInteger()));
}

constexpr double LineHeight = 4.2;
// A caption and its value take 32 + 60 = 92. The right column starts at 96, which leaves a gap of
// 4, and ends at 188, inside the page width of 190.
constexpr double CaptionWidth = 32;
constexpr double ValueWidth = 60;
constexpr double RightColumn = 96;
constexpr double PageWidth = 190;

// The columns of section 7 and of the disclosure lines under them.
struct DisclosureColumn {
    const char* heading;
    const char* field;
    double left;
    double width;
};
// Each left edge is the sum of the widths before it: 0, 10, 58, 80 and 142, and the last column
// ends at 142 + 48 = 190, the page width. A change to one width has to move the columns after it.
// The headings in the footer and the cells in the detail band both use this table, which keeps
// them aligned.
const DisclosureColumn Disclosures[] = {
    {"Lp.", "LP", 0, 10},
    {"Imię i Nazwisko", "Kto", 10, 48},
    {"Data", "Data", 58, 22},
    {"Cel wydania", "Zakres", 80, 62},
    {"Komu odostepniono", "Komu", 142, 48},
};

// Lines laid out one below another: each element that prints takes its place
// at the flow's height and pushes the flow below its text.
class Flow {
public:
    explicit Flow(double top)
        : top_(top)
        , y_(std::make_shared<double>(top))
    {
    }
    // Can be const because it changes the shared height and not the pointer. The print callbacks
    // need that, since they hold their copies of the flow as constants.
    void reset() const { *y_ = top_; }
    // Places the element at the flow; `advance` moves the flow below it.
    void place(report::Element& element, bool advance) const
    {
        // Sets just the top edge; left, width and height stay as laid out. An element placed
        // without advance leaves the height for a neighbour on the same line, whose text then
        // moves the flow.
        element.geometry.moveTop(*y_);
        if (advance)
            *y_ += LineHeight;
    }
    // Moves the flow below a text that may wrap, and `gap` further.
    void below(report::TextElement& element, const QString& text, double gap = 0) const
    {
        *y_ += gap
            + std::max(LineHeight,
                report::TextMetrics(element.font).height(text, element.geometry.width()));
    }

private:
    double top_;
    // Shared by the copies of one flow. The callbacks capture flows by value, and with a plain
    // double each would move a height of its own, so the lines would print over one another.
    std::shared_ptr<double> y_;
};

} // namespace

// The labels whose text is known only at print time. The pointers do not own anything: build
// stores them when it creates the labels, and the band callbacks write through them.
struct TfrmRepListaPracownikowGIDO::Parts {
    report::Label* firm = nullptr;
    report::Label* version = nullptr;
    report::Label* source = nullptr;
    report::Label* firstEntry = nullptr;
    report::Label* who = nullptr;
    report::Label* marketing = nullptr;
    report::Label* transfer = nullptr;
    report::Label* printed = nullptr;
};

// Defines the fields first and calls build last, since the report is bound to this dataset and its
// callbacks look fields up by name. A field named in Items, or written by one of the add methods,
// has to be defined here.
TfrmRepListaPracownikowGIDO::TfrmRepListaPracownikowGIDO(QObject* owner)
    : QObject(owner)
    , parts_(std::make_unique<Parts>())
{
    using db::FieldDef;
    using db::FieldType;
    // Decides which lines of the detail band a row prints and which footer follows it: 1 for the
    // employee, 2 for a family member, 3 for a disclosure.
    rmdPrintDate.addField(FieldDef::data(QStringLiteral("grupa"), FieldType::Integer));
    const auto text = [this](std::initializer_list<const char*> names, int size) {
        for (const char* name : names)
            rmdPrintDate.addField(FieldDef::data(QLatin1String(name), FieldType::String, size));
    };
    text({"pesel", "nip"}, 15);
    text({"nazwisko", "ImiePierwsze", "ImieDrugie", "ImieOjca", "ImieMatki", "MiejsceUrodzenia"},
        60);
    rmdPrintDate.addField(FieldDef::data(QStringLiteral("DataUrodzenia"), FieldType::Date));
    text({"Plec", "NazwiskoRod"}, 60);
    text({"Dowod", "StopPokrew"}, 15);
    text({"Wyksztalcenie", "Obywatelstwo", "KodNiepelnospr", "RachBankowy", "Kraj", "Wojewodztwo",
             "Powiat", "Dzielnica", "Ulica", "NumerDomu", "NumerLokalu", "Miejscowosc",
             "KodPocztowy", "Poczta", "Telefon", "Telex", "Fax"},
        60);
    // Two prefixes and eleven names give 22 fields, such as ZamieszKraj and KorensTelefon.
    // addEmployee builds the same names the same way, so the lists must agree.
    for (const char* prefix : {"Zamiesz", "Korens"})
        for (const char* name : {"Kraj", "Wojewodztwo", "Powiat", "Dzielnica", "Ulica", "NumerDomu",
                 "NumerLokalu", "Miejscowosc", "KodPocztowy", "Poczta", "Telefon"})
            rmdPrintDate.addField(
                FieldDef::data(QLatin1String(prefix) + QLatin1String(name), FieldType::String, 60));
    text({"KorensEMail"}, 70);
    // One-character flags of a family member. "T" prints as "TAK", and WspGosp with "F" also makes
    // the registered address print.
    text({"Studiuje", "WspGosp", "NA_WYL_UTRZ"}, 1);
    rmdPrintDate.addField(FieldDef::data(QStringLiteral("UCZEN_DO"), FieldType::Date));
    text({"Kto"}, 100);
    rmdPrintDate.addField(FieldDef::data(QStringLiteral("LP"), FieldType::Integer));
    text({"Zakres"}, 255);
    rmdPrintDate.addField(FieldDef::data(QStringLiteral("Data"), FieldType::Date));
    text({"Komu"}, 100);
    build();
}

// Defined here because Parts is a complete type only in this file, and deleting it through the
// unique_ptr needs the complete type.
TfrmRepListaPracownikowGIDO::~TfrmRepListaPracownikowGIDO() = default;

// Creates the bands with height 0 where their content flows, and sets the real positions in
// callbacks while printing. Those callbacks capture this, the item's index and copies of the
// flows, not the local variables of this method, so they stay valid after it returns.
void TfrmRepListaPracownikowGIDO::build()
{
    Parts& p = *parts_;
    QuickRep1.title = QStringLiteral("Informacja o danych przechowywanych w systemie");
    QuickRep1.margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setDataset(&rmdPrintDate, QStringLiteral("rmdPrintDate"));
    QuickRep1.printIfEmpty = false;

    // ---- title ----
    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 0);
    const Flow titleFlow(0);
    // Adds a wrapped title line that is placed at the flow before printing and moves the flow once
    // its text is final. The order of the calls below is therefore the order on the page.
    const auto titleLine = [&](const QString& text, double points, bool bold, double left = 0) {
        report::Label& label = addText(title, QString(),
            QRectF(left, 0, PageWidth - left, LineHeight + 1), text, points, bold);
        label.wordWrap = true;
        label.autoStretch = true;
        label.beforePrint = [titleFlow](report::Element& e, bool&) { titleFlow.place(e, false); };
        // The flow moves by the measured height, at least LineHeight, plus the gap. A text 3.5
        // high moves it by 4.2 + 1.5 = 5.7, and one wrapped to 8 by 9.5.
        label.onPrint
            = [titleFlow](report::TextElement& e, QString& t) { titleFlow.below(e, t, 1.5); };
        return &label;
    };
    report::Label* heading
        = titleLine(QStringLiteral("Informacja o danych przechowywanych w systemie"), 13, true);
    heading->alignment = Qt::AlignHCenter | Qt::AlignTop;
    titleLine(QStringLiteral("1. Administrator danych osobowych"), 10, true);
    // The firm's name follows its caption on the same line.
    report::Label& administrator = addText(title, QString(), QRectF(0, 0, 55, LineHeight),
        QStringLiteral("Administratorem danych jest :"), 9);
    // Placed without moving the flow, so the firm's name, which starts at 55 where this caption
    // ends, gets the same height. The name's own line then moves the flow for both.
    administrator.beforePrint
        = [titleFlow](report::Element& e, bool&) { titleFlow.place(e, false); };
    p.firm = titleLine(QString(), 9, true, 55);
    titleLine(QStringLiteral("2. Cel, zakres przetwarzania danych"), 10, true);
    titleLine(QStringLiteral("Dane przetwarzane są w celu naliczania płac oraz prowadzenia "
                             "dokumentacji pracowniczej w zakresie wymaganym przez prawo."),
        9, false);
    p.version = titleLine(QString(), 9, false);
    titleLine(QStringLiteral("3. Treść danych"), 10, true);
    // Puts the flow back to the top so that a second printing does not continue from the height
    // where the first one ended. The firm and version are read now, not when the form is built;
    // without a current firm its name stays empty.
    title.beforePrint = [this, titleFlow](report::Band&, bool&) {
        titleFlow.reset();
        parts_->firm->text = CurrentFirm ? CurrentFirm->NazwaPelna : QString();
        parts_->version->text
            = QStringLiteral("Dane przetwarzane są za pomocą programu komputerowego QUVOMAX "
                             "Zentara w wersji ")
            + GetProgramVersionFull();
    };

    // ---- the rows ----
    report::Band& group
        = QuickRep1.addGroup(QStringLiteral("qrgGrupa"), QStringLiteral("rmdPrintDate.grupa"), 0);
    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 0);
    // The left and right columns run down independently, each from 1, so a wrapped address on one
    // side does not shift the lines on the other.
    const Flow columns[2] = {Flow(1), Flow(1)};
    // Tells whether an item prints for the current row. The employee's row shows the whole table,
    // a disclosure row nothing from it, and a family member's row depends on the item's class.
    const auto shown = [this](int item) {
        const int grupa = int(rmdPrintDate.fieldByName(QStringLiteral("grupa")).asInteger());
        const Class cls = Items[item].cls;
        if (grupa == 1)
            return true;
        if (grupa != 2)
            return false;
        if (cls == EmployeeOnly)
            return false;
        // A member's registered address prints just when WspGosp is "F". With "T", or with no
        // value, the heading and the address lines are left out together.
        if (cls == Household)
            return rmdPrintDate.fieldByName(QStringLiteral("WspGosp")).asString()
                == QLatin1String("F");
        return true;
    };
    // Turns each table entry into labels once; what they show is decided again for each row. The
    // callbacks keep the index i and look the entry up in the static table.
    for (int i = 0; i < ItemCount; ++i) {
        const Item& item = Items[i];
        const Flow flow = columns[item.column];
        const double left = item.column == 0 ? 0 : RightColumn;
        if (!item.field) {
            report::Label& h
                = addText(detail, QString(), QRectF(left, 0, CaptionWidth + ValueWidth, LineHeight),
                    QString::fromUtf8(item.caption), 8, true);
            // A heading has no value label beside it to move the flow, so it advances the flow
            // itself, and only when it prints. A hidden heading leaves no gap.
            h.beforePrint = [shown, flow, i](report::Element& e, bool& print) {
                print = shown(i);
                if (print)
                    flow.place(e, true);
            };
            continue;
        }
        report::Label& caption = addText(detail, QString(),
            QRectF(left, 0, CaptionWidth, LineHeight), QString::fromUtf8(item.caption), 8);
        // Takes the flow's height without moving it, because the value to its right must start at
        // the same height. For a family member the caption may change with the value: "Imie ojca
        // :" becomes "Studiuje:".
        caption.beforePrint = [this, shown, flow, i](report::Element& e, bool& print) {
            print = shown(i);
            if (!print)
                return;
            flow.place(e, false);
            const Item& it = Items[i];
            const bool member = rmdPrintDate.fieldByName(QStringLiteral("grupa")).asInteger() == 2;
            static_cast<report::Label&>(e).text
                = QString::fromUtf8(member && it.memberCaption ? it.memberCaption : it.caption);
        };
        // The name joins the field and the index, as in qrlnazwisko_0 for the first entry, so two
        // entries that showed the same field would still have different names.
        report::Label& value
            = addText(detail, QStringLiteral("qrl%1_%2").arg(QLatin1String(item.field)).arg(i),
                QRectF(left + CaptionWidth, 0, ValueWidth, LineHeight), QString(), 8, true);
        value.wordWrap = true;
        value.autoStretch = true;
        value.beforePrint = [this, shown, flow, i](report::Element& e, bool& print) {
            print = shown(i);
            if (!print)
                return;
            flow.place(e, false);
            static_cast<report::Label&>(e).text = valueText(i);
        };
        // This is where the pair moves the column down, by the height of the value as it wraps. A
        // caption or value that is not printed must not move it, which closes the gaps left by
        // hidden items.
        value.onPrint = [flow](report::TextElement& e, QString& t) { flow.below(e, t); };
    }
    // Room below the longer column.
    for (const Flow& flow : columns) {
        report::Label& spacer = addText(detail, QString(), QRectF(0, 0, 1, 2), QString(), 8);
        // Each column ends with an empty label, and the one placed lower decides how far the band
        // reaches. Disclosure rows do without it, since their cells do not use the columns.
        spacer.beforePrint = [this, flow](report::Element& e, bool& print) {
            print = rmdPrintDate.fieldByName(QStringLiteral("grupa")).asInteger() != 3;
            flow.place(e, false);
        };
    }
    // A disclosure's line under the columns of section 7.
    for (const DisclosureColumn& column : Disclosures) {
        report::Label& cell
            = addText(detail, QStringLiteral("qrlUdostepnienie%1").arg(QLatin1String(column.field)),
                QRectF(column.left, 0.5, column.width - 1, LineHeight), QString(), 8);
        cell.wordWrap = true;
        cell.autoStretch = true;
        // Copied into a QString of its own because the callback outlives the loop. The cells sit
        // at a fixed top of 0.5 and not at a flow, so the five of them stay on one line.
        const QString field = QLatin1String(column.field);
        cell.beforePrint = [this, field](report::Element& e, bool& print) {
            // Keeps these cells off the rows of the employee and the family, whose items fill the
            // same band.
            print = rmdPrintDate.fieldByName(QStringLiteral("grupa")).asInteger() == 3;
            if (!print)
                return;
            const db::Field& f = rmdPrintDate.fieldByName(field);
            QString text;
            if (f.isNull())
                text = QString();
            else if (field == QLatin1String("Data"))
                text = sys::formatDate(f.asDate());
            else
                text = f.asString();
            // An empty number stays empty; every other empty cell says so.
            if (text.isEmpty() && field != QLatin1String("LP"))
                text = NoData;
            static_cast<report::Label&>(e).text = text;
        };
    }
    // Runs for each row before its labels are placed. Without the reset a second family member
    // would start below the height reached by the first.
    detail.beforePrint = [columns](report::Band&, bool&) {
        for (const Flow& flow : columns)
            flow.reset();
    };

    // ---- the footers after each group ----
    report::Band& footer = QuickRep1.addGroupFooter(group, QStringLiteral("qrbStopka"), 0);
    const Flow footerFlow(1);
    // Adds a line that belongs to one kind of footer. All kinds share one band, and a line prints
    // when footer_ holds its kind. With advance false the line is a caption whose answer follows
    // to its right on the same height, and the answer moves the flow.
    const auto footerLine = [&](Footer kind, const QString& text, double left, double width,
                                bool bold, bool advance) {
        report::Label& label
            = addText(footer, QString(), QRectF(left, 0, width, LineHeight), text, 9, bold);
        label.wordWrap = true;
        label.autoStretch = true;
        label.beforePrint = [this, kind, footerFlow, advance](report::Element& e, bool& print) {
            print = footer_ == kind;
            if (print)
                footerFlow.place(e, false);
        };
        if (advance)
            label.onPrint
                = [footerFlow](report::TextElement& e, QString& t) { footerFlow.below(e, t); };
        return &label;
    };
    footerLine(Footer::Family, QStringLiteral("CZŁONKOWIE RODZINY:"), 0, PageWidth, true, true);
    footerLine(Footer::Sources, QStringLiteral("4. Źródło danych "), 0, 40, true, false);
    // The answer starts where its caption ends, at 40, and takes the remaining 150. The next two
    // pairs split the page in the same way at 80 and at 95.
    p.source = footerLine(Footer::Sources, QString(), 40, PageWidth - 40, false, true);
    footerLine(Footer::Sources, QStringLiteral("5. Data pierwszego wprowadzenia danych"), 0, 80,
        true, false);
    p.firstEntry = footerLine(Footer::Sources, QString(), 80, PageWidth - 80, false, true);
    footerLine(Footer::Sources,
        QStringLiteral("6. Identyfikator użytkownika, który wprowadził dane "), 0, 95, true, false);
    p.who = footerLine(Footer::Sources, QString(), 95, PageWidth - 95, false, true);
    footerLine(Footer::Sources,
        QStringLiteral("7. Komu, kiedy i w jakim zakresie dane zostały udostępnione"), 0, PageWidth,
        true, true);
    for (const DisclosureColumn& column : Disclosures) {
        report::Label& head = addText(footer, QString(), QRectF(column.left, 0, column.width, 4.5),
            QString::fromUtf8(column.heading), 8, true);
        head.frame.bottom = true;
        // The headings share one height because none of them moves the flow. They close the footer
        // printed before the group of disclosures, so the disclosure rows follow directly under
        // them.
        head.beforePrint = [this, footerFlow](report::Element& e, bool& print) {
            print = footer_ == Footer::Sources;
            if (print)
                footerFlow.place(e, false);
        };
    }
    footerLine(Footer::Objections, QStringLiteral("8. Czy pracownik wniósł sprzeciw"), 0, PageWidth,
        true, true);
    p.marketing = footerLine(Footer::Objections, QString(), 0, PageWidth, false, true);
    p.transfer = footerLine(Footer::Objections, QString(), 0, PageWidth, false, true);
    footer.beforePrint = [this, footerFlow](report::Band&, bool&) {
        footerFlow.reset();
        // The dataset stands on the group's last row.
        const int grupa = int(rmdPrintDate.fieldByName(QStringLiteral("grupa")).asInteger());
        // With family rows the groups 1, 2 and 3 are followed by Family, Sources and Objections.
        // Without them group 1 goes straight to Sources, so sections 4 to 7 still come before the
        // disclosures. This has to be set before the footer's labels ask for it.
        footer_ = grupa == 3             ? Footer::Objections
            : grupa == 1 && familyAdded_ ? Footer::Family
                                         : Footer::Sources;
        Parts& q = *parts_;
        q.source->text = source_;
        // The date of the first entry keeps its text when it cannot be formatted.
        if (!firstEntry_.isValid())
            q.firstEntry->text = NoData;
        else if (const QString date = sys::formatDate(firstEntry_, DateFormatText); !date.isEmpty())
            q.firstEntry->text = date;
        q.who->text = who_;
        // Fills both gaps of the Polish sentence together. An objection gives "Pracownik wniósł
        // sprzeciw przeciwko", none gives "Pracownik nie wniósł sprzeciwu przeciwko", where the
        // negation also changes the noun's ending.
        const auto sentence = [](const char* pattern, bool objected) {
            return QString::fromUtf8(pattern).arg(objected ? QString() : QStringLiteral("nie "),
                objected ? QString() : QStringLiteral("u"));
        };
        q.marketing->text = sentence("Pracownik %1wniósł sprzeciw%2 przeciwko przetwarzaniu jego "
                                     "danych osobowych dla celów marketingowych.",
            objectsToMarketing_);
        q.transfer->text = sentence("Pracownik %1wniósł sprzeciw%2 przeciwko przekazywaniu jego "
                                    "danych osobowych innemu adminstratorowi danych.",
            objectsToTransfer_);
    };
    // Keeps the room below the footer's last line.
    report::Label& end = addText(footer, QString(), QRectF(0, 0, 1, 3), QString(), 8);
    end.beforePrint = [footerFlow](report::Element& e, bool&) { footerFlow.place(e, false); };

    // ---- page footer ----
    report::Band& page
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    page.frame.top = true;
    addText(page, QStringLiteral("qrlImprint"), QRectF(0, 1, 80, 4), QString(), 6).beforePrint =
        [](report::Element& e, bool&) { static_cast<report::Label&>(e).text = AppGetRepMetrix(); };
    p.printed
        = &addText(page, QStringLiteral("qrlWydrukowano"), QRectF(82, 1, 70, 4), QString(), 7);
    report::SystemText& number = page.addSystemText(QStringLiteral("qrsStrona"),
        QRectF(150, 1, 40, 4), report::SystemText::Data::PageNumber, QStringLiteral("Strona : "));
    number.font = reportkit::font(7);
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    // The time is taken as printing starts, so a form kept open shows when it was printed and not
    // when it was built.
    QuickRep1.beforePrint = [this](report::Report&) {
        parts_->printed->text = QStringLiteral("Wydrukowano : ")
            + sys::formatDateTime(sys::now(), QStringLiteral("dd-mm-yyyy hh:nn:ss"));
    };
}

// Gives the text of an item for the current row. For a family member the entry may first switch to
// another field or settle the answer at once; what remains is read from the dataset and formatted
// by the field's type.
QString TfrmRepListaPracownikowGIDO::valueText(int item) const
{
    const Item& it = Items[item];
    const bool member = rmdPrintDate.fieldByName(QStringLiteral("grupa")).asInteger() == 2;
    const char* name = it.field;
    if (member) {
        switch (it.member) {
        case Member::Same:
            break;
        case Member::YesNo:
            // Only "T" counts as yes. An empty flag therefore prints "NIE" and not "Brak danych."
            return rmdPrintDate.fieldByName(QLatin1String(it.memberField)).asString()
                    == QLatin1String("T")
                ? QStringLiteral("TAK")
                : QStringLiteral("NIE");
        case Member::Other:
            // Goes on to the common reading below, so UCZEN_DO is formatted as a date and a
            // missing one still becomes "Brak danych."
            name = it.memberField;
            break;
        case Member::Nothing:
            return NoData;
        }
    }
    const db::Field& field = rmdPrintDate.fieldByName(QLatin1String(name));
    QString text;
    if (field.isNull())
        text = QString();
    else if (field.type() == db::FieldType::Date)
        text = sys::formatDate(field.asDate());
    else
        text = field.asString();
    // Trimming serves the test alone: a value of blanks counts as missing, while other text is
    // returned with its spaces.
    return text.trimmed().isEmpty() ? NoData : text;
}

// Rebuilds the dataset for employee aID. The three add methods must run in this order, because the
// rows print in the order they are appended and the footers expect grupa to go from 1 through 2 to
// 3.
void TfrmRepListaPracownikowGIDO::PreparePracownik(int aID)
{
    rmdPrintDate.close();
    rmdPrintDate.open();
    db::MemoryDataset person(QStringLiteral("tblPerson"));
    reportkit::LoadEmployee(person, aID);
    addEmployee(person);
    // familyAdded_ is false when the option is set, in which case the family is not even read, and
    // also when no relatives are found. In both cases the heading for family members is left out.
    familyAdded_ = !CurrentFirmOptions.cbxDanePracPrintKrewni && addFamily(aID);
    addDisclosures(aID);
    rmdPrintDate.first();
}

// Appends the employee's row even when no record was found. The texts are then empty and print as
// "Brak danych.", and the form still has its first group with the footer after it.
void TfrmRepListaPracownikowGIDO::addEmployee(db::Dataset& person)
{
    const bool found = person.isActive() && !person.isEmpty();
    const auto text = [&](const char* field) {
        return found ? person.fieldByName(QLatin1String(field)).asString() : QString();
    };
    rmdPrintDate.append();
    rmdPrintDate.fieldByName(QStringLiteral("grupa")).setAsInteger(1);
    const auto copy = [&](const char* to, const char* from) {
        rmdPrintDate.fieldByName(QLatin1String(to)).setAsString(text(from));
    };
    copy("pesel", "Pesel");
    copy("nazwisko", "Nazwisko");
    // These names are the same in the source and in the report, so one list serves both sides; the
    // fields copied one by one are those whose names differ.
    for (const char* same :
        {"ImiePierwsze", "ImieDrugie", "ImieOjca", "ImieMatki", "MiejsceUrodzenia", "Obywatelstwo",
            "Kraj", "Wojewodztwo", "Powiat", "Dzielnica", "Ulica", "NumerDomu", "NumerLokalu",
            "Miejscowosc", "KodPocztowy", "Poczta", "Telefon", "Telex", "KorensEMail"})
        copy(same, same);
    copy("nip", "NIP");
    copy("Dowod", "DowodOsobisty");
    copy("NazwiskoRod", "NazwiskoRodowe");
    copy("KodNiepelnospr", "KodNiepelnosprawnosci");
    copy("RachBankowy", "BankRachunek");
    copy("Fax", "Faks");
    for (const char* prefix : {"Zamiesz", "Korens"})
        for (const char* name : {"Kraj", "Wojewodztwo", "Powiat", "Dzielnica", "Ulica", "NumerDomu",
                 "NumerLokalu", "Miejscowosc", "KodPocztowy", "Poczta", "Telefon"}) {
            const QString field = QLatin1String(prefix) + QLatin1String(name);
            rmdPrintDate.fieldByName(field).setAsString(
                found ? person.fieldByName(field).asString() : QString());
        }
    if (found) {
        const QDate born = person.fieldByName(QStringLiteral("DataUrodzenia")).asDate();
        // An invalid date is not written, so the field stays null and prints as missing.
        if (born.isValid())
            rmdPrintDate.fieldByName(QStringLiteral("DataUrodzenia")).setAsDate(born);
        const db::Field& sex = person.fieldByName(QStringLiteral("Plec"));
        // Without this test a person whose sex is not recorded could be printed as one of the two.
        // Left null, the field shows "Brak danych."
        if (!sex.isNull())
            rmdPrintDate.fieldByName(QStringLiteral("Plec"))
                .setAsString(
                    sex.asBoolean() ? QStringLiteral("Mężczyzna") : QStringLiteral("Kobieta"));
        // The words are stored instead of the codes, so valueText can treat these fields like
        // other text.
        rmdPrintDate.fieldByName(QStringLiteral("Wyksztalcenie"))
            .setAsString(coded(person, QStringLiteral("Wyksztalcenie"), education));
        rmdPrintDate.fieldByName(QStringLiteral("StopPokrew"))
            .setAsString(coded(person, QStringLiteral("KodPokrewienstwa"), relationship));
    }
    rmdPrintDate.post();

    // From here on the answers for the footers are kept in members and not in the row, because
    // they print after the group and not among its items.
    const QString whoText = text("OchronaDanych_Who");
    who_ = whoText.isEmpty() ? NoData : whoText;
    firstEntry_
        = found ? person.fieldByName(QStringLiteral("OchronaDanych_Data")).asDate() : QDate();
    const QString sourceText = text("OchronaDanych_Zrodlo");
    // A missing source is answered with a default sentence, unlike the other empty values, which
    // say that there is no data.
    source_ = sourceText.isEmpty() ? QStringLiteral("Dane pochodzą z oświadczenia pracownika.")
                                   : sourceText;
    // Only the text "1" records an objection; an empty field or a missing employee gives the
    // sentence without one.
    objectsToMarketing_ = text("OchronaDanych_Sprz") == QLatin1String("1");
    objectsToTransfer_ = text("OchronaDanych_Sprz1") == QLatin1String("1");
}

// Appends a row for each relative and tells whether there was one, which decides the footer after
// the employee's row. Fields without a counterpart, such as ImieOjca or the residence address, are
// not set: their items show something else for a member or do not print.
bool TfrmRepListaPracownikowGIDO::addFamily(int aID)
{
    db::QueryDataset family(QStringLiteral("qryKrewni"));
    family.setSession(db::Session::find(QStringLiteral("YD")));
    family.setSql(QStringLiteral("SELECT * FROM \"F0014Y&D\" WHERE PRAC_ID = :Krewni ORDER BY ID"));
    family.setParam(QStringLiteral("Krewni"), aID);
    family.open();
    bool any = false;
    for (family.first(); !family.eof(); family.next()) {
        any = true;
        rmdPrintDate.append();
        rmdPrintDate.fieldByName(QStringLiteral("grupa")).setAsInteger(2);
        const auto copy = [&](const char* to, const char* from) {
            rmdPrintDate.fieldByName(QLatin1String(to))
                .setAsString(family.fieldByName(QLatin1String(from)).asString());
        };
        copy("pesel", "PESEL");
        copy("nazwisko", "NAZWISKO");
        copy("ImiePierwsze", "IMIE_1");
        copy("ImieDrugie", "IMIE_2");
        copy("nip", "NIP");
        copy("Dowod", "DOKUMENT");
        copy("MiejsceUrodzenia", "MIEJSCE_UR");
        copy("Studiuje", "SIE_UCZY");
        // Printed as a yes or no answer and also used to decide whether the member's own address
        // is shown.
        copy("WspGosp", "WE_WSP_GOSP");
        copy("NA_WYL_UTRZ", "NA_WYL_UTRZ");
        copy("Powiat", "POWIAT");
        copy("Dzielnica", "GMINA");
        copy("Ulica", "ULICA");
        copy("NumerDomu", "DOM");
        copy("NumerLokalu", "LOKAL");
        copy("Miejscowosc", "MIEJSCOWOSC");
        copy("KodPocztowy", "KOD_POCZT");
        copy("Telefon", "TELEFON");
        const db::Field& disability = family.fieldByName(QStringLiteral("KOD_NIEPELNSP"));
        // A missing disability code is left null instead of being written as text.
        if (!disability.isNull())
            rmdPrintDate.fieldByName(QStringLiteral("KodNiepelnospr"))
                .setAsString(disability.asString());
        rmdPrintDate.fieldByName(QStringLiteral("StopPokrew"))
            .setAsString(coded(family, QStringLiteral("KOD_POKREW"), relationship));
        // Copies a date only when it is valid. UCZEN_DO takes the place of the mother's name on a
        // member's line, and the birth date keeps its usual place.
        for (const auto& [to, from] :
            {std::pair{"DataUrodzenia", "DATA_UR"}, std::pair{"UCZEN_DO", "UCZEN_DO"}}) {
            const QDate date = family.fieldByName(QLatin1String(from)).asDate();
            if (date.isValid())
                rmdPrintDate.fieldByName(QLatin1String(to)).setAsDate(date);
        }
        rmdPrintDate.post();
    }
    return any;
}

// Appends the disclosures in ID order, numbered from 1 by their place in the list, so a gap in the
// IDs does not show in the printed numbers.
void TfrmRepListaPracownikowGIDO::addDisclosures(int aID)
{
    db::QueryDataset tblOchronaDanychOsobowych(QStringLiteral("tblOchronaDanychOsobowych"));
    tblOchronaDanychOsobowych.setSession(db::Session::find(QStringLiteral("YD")));
    tblOchronaDanychOsobowych.setSql(
        QStringLiteral("SELECT * FROM \"F0024Y&D\" WHERE ID_pracownika = :aPracownik ORDER BY ID"));
    tblOchronaDanychOsobowych.setParam(QStringLiteral("aPracownik"), aID);
    tblOchronaDanychOsobowych.open();
    int lp = 0;
    for (tblOchronaDanychOsobowych.first(); !tblOchronaDanychOsobowych.eof();
         tblOchronaDanychOsobowych.next()) {
        db::Dataset& row = tblOchronaDanychOsobowych;
        rmdPrintDate.append();
        rmdPrintDate.fieldByName(QStringLiteral("grupa")).setAsInteger(3);
        rmdPrintDate.fieldByName(QStringLiteral("LP")).setAsInteger(++lp);
        rmdPrintDate.fieldByName(QStringLiteral("Kto"))
            .setAsString(row.fieldByName(QStringLiteral("OSOBAODPOWIEDZIALNA")).asString());
        // The source field is read with its time of day, and only the date is kept for the column.
        const QDate date = row.fieldByName(QStringLiteral("Data")).asDateTime().date();
        if (date.isValid())
            rmdPrintDate.fieldByName(QStringLiteral("Data")).setAsDate(date);
        rmdPrintDate.fieldByName(QStringLiteral("Zakres"))
            .setAsString(row.fieldByName(QStringLiteral("CEL")).asString());
        rmdPrintDate.fieldByName(QStringLiteral("Komu"))
            .setAsString(row.fieldByName(QStringLiteral("KomuUdostepniono")).asString());
        rmdPrintDate.post();
    }
    // Without a disclosure one bare row is still added. It prints "Brak danych." in four cells and
    // an empty "Lp.", and it keeps group 3 in the report, whose footer carries section 8 on
    // objections.
    if (lp == 0) {
        rmdPrintDate.append();
        rmdPrintDate.fieldByName(QStringLiteral("grupa")).setAsInteger(3);
        rmdPrintDate.post();
    }
}
