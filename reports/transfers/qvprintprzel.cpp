/*
 * Prints a transfer order in one of five paper layouts. TPrintPrzel::Print creates a new layout
 * for PrintKind; its constructor places the labels, and callbacks fill them from the transfer
 * while the report is prepared. Plain layouts draw the form and repeat one band for each segment,
 * counted by Segments. Pre-printed ones put several data-only copies into a single band and shift
 * the margins by the owner's offsets. Boxes spreads a text over one-character labels and Lines
 * over two lines. Filling does not clear earlier contents, so a layout is meant for one print.
 */
#include "reports/transfers/qvprintprzel.h"

#include "common/forms/qvpreview.h"
#include "common/forms/wydrukdialog.h"
#include "common/msgbox.h"
#include "platform/report/render.h"
#include "platform/report/textlayout.h"
#include "platform/sys/formats.h"
#include "platform/ui/waitcursor.h"
#include "reports/reportkit.h"

#include <QScopedValueRollback>

// Indexed by the digit itself, 0 to 9. Every entry has three letters, so with the star
// KwotaSlownie adds, a digit takes four boxes.
const std::array<QString, 10> CyfrySlownie = {QStringLiteral("ZER"), QStringLiteral("JED"),
    QStringLiteral("DWA"), QStringLiteral("TRZ"), QStringLiteral("CZT"), QStringLiteral("PIĘ"),
    QStringLiteral("SZE"), QStringLiteral("SIE"), QStringLiteral("OSI"), QStringLiteral("DZI")};

// Leaves the bare account number: "PL 61-1090 1014" becomes "6110901014". Dashes and blanks go
// first, so the country code is found even after a leading blank. Other letters stay, and a text
// without digits such as "PL -" comes back empty.
QString CleanNumerKonta(const QString& AccountNumber)
{
    QString clean = AccountNumber;
    clean.remove(QLatin1Char('-'));
    clean.remove(QLatin1Char(' '));
    // "PL" before the digits is the country code, not part of the account,
    // however the digits are grouped.
    if (clean.startsWith(QLatin1String("PL"), Qt::CaseInsensitive))
        clean.remove(0, 2);
    return clean;
}

// Zero gives an empty text, which leaves the amount fields blank. A negative amount is still
// formatted. The format has no thousands separators, so boxes are not spent on them.
QString KwotaTekst(sys::Currency Kwota)
{
    if (Kwota == sys::Currency())
        return {};
    return sys::formatCurr(Kwota, QStringLiteral("0.00"));
}

// Spells the amount digit by digit: 123,45 gives "JED*DWA*TRZ*ZŁ*CZT*PIĘ*GR". The length is four
// characters a digit plus five, so 25 for amounts from 100,00 to 999,99 and 29 from 1000,00, which
// decides whether the text fits a row of boxes. Zero and negative amounts give nothing.
QString KwotaSlownie(sys::Currency Kwota)
{
    if (Kwota <= sys::Currency())
        return {};
    QString words;
    for (const QChar c : KwotaTekst(Kwota)) {
        // The comma in KwotaTekst's result marks the end of the złoty; characters that are neither
        // comma nor digit are passed over.
        if (c == QLatin1Char(','))
            words += QStringLiteral("ZŁ*");
        else if (c.isDigit())
            words += CyfrySlownie[size_t(c.digitValue())] + QLatin1Char('*');
    }
    return words + QStringLiteral("GR");
}

// Builds year, kind letter and period number for the tax form. For 31 August 2024 the results are
// "24R" for the year, "24K03" for the quarter, "24M08" for the month, "24D0308" for the ten-day
// period and "24J3108" for the day. The longest has seven characters, as many as the field has
// boxes. Without a kind or a valid date the text is empty.
QString OkresTekst(const TPodatkowe& Podatkowe)
{
    const QDate date = Podatkowe.Okres;
    if (Podatkowe.TypOkresu == toBrak || !date.isValid())
        return {};
    auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    const QString year = two(date.year() % 100);
    switch (Podatkowe.TypOkresu) {
    case toRok:
        return year + QLatin1Char('R');
    case toKwartal:
        // Months 1 to 3 give quarter 1; for August, (8 - 1) / 3 + 1 is 3 in whole numbers.
        return year + QLatin1Char('K') + two((date.month() - 1) / 3 + 1);
    case toMiesiac:
        return year + QLatin1Char('M') + two(date.month());
    case toDekada:
        // Day 31 would come out as (31 - 1) / 10 + 1 = 4; min keeps it in the third ten-day
        // period.
        return year + QLatin1Char('D') + two(std::min(3, (date.day() - 1) / 10 + 1))
            + two(date.month());
    case toDzien:
        return year + QLatin1Char('J') + two(date.day()) + two(date.month());
    case toBrak:
        break;
    }
    return {};
}

// One character for the single box of field 10. The codes are those explained in the legend
// TqrpPrzelUS prints at the foot of its form, so the two have to change together.
QString TypIdentTekst(TTypIdent TypIdent)
{
    switch (TypIdent) {
    case tiNIP:
        return QStringLiteral("N");
    case tiREGON:
        return QStringLiteral("R");
    case tiPESEL:
        return QStringLiteral("P");
    case tiDowod:
        return QStringLiteral("1");
    case tiPaszport:
        return QStringLiteral("2");
    case tiInny:
        return QStringLiteral("3");
    case tiBrak:
        break;
    }
    return {};
}

// Puts a blank after every character, the last one included: "12" becomes "1 2 ". The long forms
// use it to spread a text over a row in place of boxes, and its result is twice as long as the
// input.
QString Rozstrzelony(const QString& text)
{
    QString spaced;
    spaced.reserve(text.size() * 2);
    for (const QChar c : text)
        spaced += c + QLatin1Char(' ');
    return spaced;
}

namespace {

using reportkit::font;

// SplitNameLines measures with this font and addLines gives it to the labels. Both have to use the
// same one, or the line break would no longer suit the printed width.
const report::FontSpec DataFont = font(10, true);
constexpr double BoxHeight = 5.5;
constexpr double LineHeight = 5.5;
const QColor Grey(243, 243, 243);

QString dateLine(const QDate& date)
{
    return date.isValid()
        ? QStringLiteral("DNIA: ") + sys::formatDate(date, QStringLiteral("dd-mm-yyyy"))
        : QString();
}

// One row of one-character boxes; a box prints nothing until it gets a
// character.
struct Boxes {
    // The band owns the labels; a row only points to them, so copying a Boxes value refers to the
    // same labels.
    std::vector<report::Label*> box;

    int size() const { return int(box.size()); }

    // Writes the characters from position from into the boxes, starting at the first. Characters
    // beyond the last box are dropped, and boxes beyond the end of the text keep their state.
    // Calling it on a second row with from set to the size of the first continues the text there;
    // when the text ended in the first row, the loop does nothing.
    void put(const QString& text, int from = 0)
    {
        for (int i = 0; i < size() && from + i < text.size(); ++i) {
            box[size_t(i)]->text = text.at(from + i);
            box[size_t(i)]->enabled = true;
        }
    }

    // Box 1 turned into an ordinary left-aligned text label.
    report::Label& longForm(const QString& text, double widthMm = 0)
    {
        // The row must have at least one box. The others are left alone: they were created
        // disabled, so the long text can run across their places, provided put has not been called
        // on this row.
        report::Label& first = *box.front();
        // With a width the label keeps to that many millimetres; without one it grows with its
        // text.
        if (widthMm > 0)
            first.geometry.setWidth(widthMm);
        else
            first.autoSize = true;
        first.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        first.text = text;
        first.enabled = true;
        return first;
    }
};

// Creates a row of disabled one-character labels named name_1, name_2 and so on. xFirst and xLast
// are the left edges of the first and the last box, not the ends of the row: 28 boxes from 32.8 to
// 162.7 stand (162.7 - 32.8) / 27, about 4.81 mm, apart, and each is as wide as that distance.
Boxes addBoxes(report::Band& band, const QString& name, double xFirst, double xLast, double y,
    int count, const report::FontSpec& font = DataFont)
{
    Boxes row;
    // A single box has no distance to derive, and dividing by count - 1 would divide by zero, so
    // it gets 5 mm.
    const double pitch = count > 1 ? (xLast - xFirst) / (count - 1) : 5.0;
    for (int i = 0; i < count; ++i) {
        auto& label = band.add<report::Label>(QStringLiteral("%1_%2").arg(name).arg(i + 1),
            QRectF(xFirst + i * pitch, y, pitch, BoxHeight));
        label.font = font;
        label.alignment = Qt::AlignCenter;
        label.enabled = false;
        row.box.push_back(&label);
    }
    return row;
}

report::Label& addText(report::Band& band, const QString& name, const QRectF& rect,
    const report::FontSpec& font, const QString& text = {})
{
    report::Label& label = band.addLabel(name, rect, text);
    label.font = font;
    label.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return label;
}

// The two name lines of a field; line 2 is cut at its width.
struct Lines {
    report::Label* first = nullptr;
    report::Label* second = nullptr;
    double limit = 0;

    void put(const QString& text) const
    {
        const NameLines lines = SplitNameLines(text, limit);
        first->text = lines.line1;
        second->text = lines.line2;
    }
    // Takes over the finished split, so further copies need no measuring and break at the same
    // character.
    void copyFrom(const Lines& other) const
    {
        first->text = other.first->text;
        second->text = other.second->text;
    }
};

Lines addLines(
    report::Band& band, const QString& name, double x, double y1, double y2, double limit)
{
    Lines lines;
    lines.limit = limit;
    lines.first = &addText(
        band, name + QStringLiteral("1"), QRectF(x, y1, limit + 6, LineHeight), DataFont);
    lines.second
        = &addText(band, name + QStringLiteral("2"), QRectF(x, y2, limit, LineHeight), DataFont);
    lines.second->clip = true;
    return lines;
}

// The name alone, or "name; street; code town" for one field of two lines. Separators are added
// even where a part is empty.
QString partyText(const TRach& party, bool addresses)
{
    if (!addresses)
        return party.Nazwa;
    return party.Nazwa + QStringLiteral("; ") + party.UlicaDom + QStringLiteral("; ") + party.Kod
        + QLatin1Char(' ') + party.Miasto;
}

// Thin drawing of the plain layouts.
report::Shape& addRect(
    report::Band& band, const QRectF& rect, const QColor& fill = Qt::white, double pen = 0.2)
{
    report::Shape& shape = band.addShape(QString(), rect, report::Shape::Kind::Rectangle);
    shape.pen.width = pen;
    // White stands for "no fill": the brush stays as the shape was created, and callers that need
    // a transparent rectangle set NoBrush themselves.
    if (fill != Qt::white) {
        shape.brush.color = fill;
        shape.brush.style = Qt::SolidPattern;
    }
    return shape;
}

report::Shape& addGrey(report::Band& band, const QRectF& rect, bool allowGray)
{
    report::Shape& shape = addRect(band, rect, Grey, 0);
    // Without grey the shape is still added but disabled, so the layout has the same elements
    // either way.
    shape.enabled = allowGray;
    return shape;
}

void addCaption(report::Band& band, double x, double y, const QString& text, double points = 6)
{
    report::Label& label = band.addLabel(QString(), QRectF(x, y, 140, 2.6), text);
    label.font = font(points);
}

// Outlines behind a row of boxes.
void outlineBoxes(report::Band& band, const Boxes& row)
{
    // NoBrush lets the grey field under the row show through. Each box gets its outline whether or
    // not it receives a character, so an empty field is still visible on plain paper.
    for (const report::Label* box : row.box)
        addRect(band, box->geometry, Qt::white, 0.1).brush.style = Qt::NoBrush;
}

// The thick dividers of an account row; a long form greys them out.
report::Shape& addDivider(report::Band& band, const Boxes& row, int afterBox)
{
    // afterBox is the number of boxes left of the divider, which is centred on the left edge of
    // the next one, so the row must have more boxes than that. With 2 and 10 an account is divided
    // after its two check digits and after the eight digits of the bank number.
    const QRectF& box = row.box[size_t(afterBox)]->geometry;
    report::Shape& divider = addRect(
        band, QRectF(box.left() - 0.4, box.top() - 0.5, 0.8, BoxHeight + 1), Qt::black, 0);
    return divider;
}

void greyOut(report::Shape& divider)
{
    divider.brush.color = Grey;
    divider.pen.color = Qt::white;
    divider.pen.width = 0.1;
}

// The amount in boxes, or as one label between "== " and " ==" when it is too long.
void putAmount(Boxes& row, const QString& amount, double longWidth)
{
    // Thirteen boxes hold "1234567890,12" exactly; one more digit switches to the single label
    // with the signs on both sides. An empty amount takes the first branch and fills nothing.
    if (amount.size() <= row.size())
        row.put(amount);
    else
        row.longForm(QStringLiteral("== ") + amount + QStringLiteral(" =="), longWidth);
}

// The plain layouts print their one detail band two or four times.
struct Segments {
    // Number of the segment being printed, from 1. With count 2 the band prints for 1 and 2;
    // afterPrint then makes it 3 and needData ends the report.
    int number = 1;
    int count = 2;

    report::Label* label = nullptr; // turned at the segment's right edge

    // The layout's portrait page and its one band, `height` mm high, printed
    // once per segment, with the segment label.
    report::Band& build(report::Report& report, const TPrintPrzel& owner, double height)
    {
        report.title = QStringLiteral("Polecenie przelewu");
        report.margins = QMarginsF(10, 10, 10, 10);
        report::Band& band
            = report.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), height);
        // The callbacks keep the address of this object and of the owner. Segments must therefore
        // stay where it was when build was called, as it does as a member of a layout, and the
        // count is read from the owner when the report starts, not when it is built.
        report.beforePrint = [this, &owner](report::Report&) {
            number = 1;
            count = owner.LiczbaOdcinkow == loCztery ? 4 : 2;
        };
        report.needData = [this](report::Report&) { return number <= count; };
        band.afterPrint = [this](report::Band&) { ++number; };
        label = &band.addLabel(QStringLiteral("qrlOdcinek"), QRectF(168.5, 36.2, 5.0, 50.0), {});
        label->font = font(8);
        label->rotation = 90;
        label->alignment = Qt::AlignCenter;
        return band;
    }
    bool last() const { return number == count; }
};

// Modes other than these two print no date on any copy.
bool dateOn(TPrintDate mode, bool lastCopy)
{
    return mode == pdWszystkieOdcinki || (mode == pdOstatniOdcinek && lastCopy);
}

} // namespace

NameLines SplitNameLines(const QString& text, double limitMm)
{
    const report::TextMetrics metrics(DataFont);
    NameLines lines;
    int i = 0;
    for (; i < text.size(); ++i) {
        if (metrics.width(lines.line1) >= limitMm)
            break;
        lines.line1 += text.at(i);
    }
    if (i < text.size()) {
        // A hyphen marks the break unless the next character is a blank. It comes on top of the
        // limit.
        if (text.at(i) != QLatin1Char(' '))
            lines.line1 += QLatin1Char('-');
        lines.line2 = text.mid(i);
    }
    return lines;
}

PrzelewLayout::PrzelewLayout(TPrintPrzel& owner)
    : owner_(owner)
{
}

PrzelewLayout::~PrzelewLayout() = default;

const TPrzelew& PrzelewLayout::dane() const
{
    // Dereferences the owner's transfer without a test; Print checks that one is assigned before
    // it creates a layout. The layouts call this from their callbacks, not from their
    // constructors.
    return *owner_.DanePrzelewu();
}

// The whole bank form drawn on plain paper, two segments a page.
class TqrpPrzelStandard : public PrzelewLayout {
public:
    explicit TqrpPrzelStandard(TPrintPrzel& owner)
        : PrzelewLayout(owner)
    {
        // All positions below count from the corner of this band, which is printed once for each
        // segment, so the form is drawn a single time in code.
        report::Band& band = segments_.build(report_, owner, 121.7);
        const bool gray = owner.AllowGray;

        // The form's frame, grey data lines and captions.
        addRect(band, QRectF(30.5, 8.0, 138.0, 104.0), Qt::white, 0.3).brush.style = Qt::NoBrush;
        for (double y : {13.0, 21.2, 54.0, 62.2, 70.4, 78.6})
            addGrey(band, QRectF(32.3, y - 0.3, 131.5, BoxHeight + 0.6), gray);
        addGrey(band, QRectF(32.3, 29.3, 135.0, BoxHeight + 0.6), gray);
        addGrey(band, QRectF(32.3, 37.5, 34.0, BoxHeight + 0.6), gray);
        addGrey(band, QRectF(68.6, 37.5, 5.5, BoxHeight + 0.6), gray);
        addGrey(band, QRectF(75.4, 37.5, 5.5, BoxHeight + 0.6), gray);
        addGrey(band, QRectF(83.0, 37.5, 18.0, BoxHeight + 0.6), gray);
        addGrey(band, QRectF(103.7, 37.5, 64.0, BoxHeight + 0.6), gray);
        addGrey(band, QRectF(32.3, 45.7, 135.0, BoxHeight + 0.6), gray);
        addGrey(band, QRectF(120.0, 87.0, 47.0, BoxHeight + 0.6), gray);
        addCaption(band, 32.8, 10.4, QStringLiteral("nazwa odbiorcy"));
        addCaption(band, 32.8, 18.6, QStringLiteral("nazwa odbiorcy cd."));
        addCaption(band, 32.8, 27.0, QStringLiteral(" l.k."));
        addCaption(band, 45.0, 27.0, QStringLiteral(" nr rachunku odbiorcy "));
        addCaption(band, 83.0, 35.2, QStringLiteral("waluta"));
        addCaption(band, 104.2, 35.2, QStringLiteral("kwota"));
        addCaption(band, 32.8, 43.4,
            QStringLiteral("nr rachunku zleceniodawcy (przelew) / kwota słownie (wpłata)"));
        addCaption(band, 32.8, 51.4, QStringLiteral("nazwa zleceniodawcy"));
        addCaption(band, 32.8, 59.6, QStringLiteral("nazwa zleceniodawcy cd."));
        addCaption(band, 32.8, 67.8, QStringLiteral("tytułem"));
        addCaption(band, 32.8, 76.0, QStringLiteral("tytułem cd."));
        addCaption(band, 120.0, 84.4, QStringLiteral("Opłata:"));
        report::Label& side = band.addLabel(QString(), QRectF(24.0, 10.0, 5.0, 100.0),
            QStringLiteral("Polecenie przelewu / wpłata gotówkowa"));
        side.font = font(6);
        side.rotation = 90;
        side.alignment = Qt::AlignCenter;
        report::Label& currency = addText(band, QString(), QRectF(85.0, 37.8, 14.0, BoxHeight),
            font(12, true), QStringLiteral("PLN"));
        currency.alignment = Qt::AlignCenter;

        // Data.
        receiver_ = addLines(band, QStringLiteral("qrlOdbiorca"), 32.8, 13.0, 21.2, 131.0);
        // Together 28 + 7 = 35 boxes. A Polish account of 26 digits stays in the first row and
        // leaves the second empty.
        account_ = addBoxes(band, QStringLiteral("qrlKontoOdb"), 32.8, 162.7, 29.6, 28);
        account2_ = addBoxes(band, QStringLiteral("qrlKontoOdbCd"), 32.8, 61.1, 37.8, 7);
        outlineBoxes(band, account_);
        outlineBoxes(band, account2_);
        accountDividers_ = {&addDivider(band, account_, 2), &addDivider(band, account_, 10)};
        typeW_ = &addText(
            band, QStringLiteral("qrlTypW"), QRectF(69.1, 38.1, 4.5, BoxHeight), DataFont);
        typeP_ = &addText(
            band, QStringLiteral("qrlTypP"), QRectF(75.9, 38.1, 4.5, BoxHeight), DataFont);
        amount_ = addBoxes(band, QStringLiteral("qrlKwota"), 104.2, 162.7, 37.8, 13);
        outlineBoxes(band, amount_);
        payerAccount_ = addBoxes(band, QStringLiteral("qrlKontoZlec"), 32.8, 162.7, 46.0, 28);
        outlineBoxes(band, payerAccount_);
        payerDividers_
            = {&addDivider(band, payerAccount_, 2), &addDivider(band, payerAccount_, 10)};
        payer_ = addLines(band, QStringLiteral("qrlZleceniodawca"), 32.8, 54.0, 62.2, 131.0);
        title_ = addLines(band, QStringLiteral("qrlTytulem"), 32.8, 70.4, 78.6, 131.0);
        date_ = &addText(
            band, QStringLiteral("qrlData"), QRectF(33.1, 87.3, 70.0, BoxHeight), font(9));
        signature_
            = &band.addLabel(QStringLiteral("qrlPodpis"), QRectF(32.8, 107.4, 66.7, 3.0), {});
        signature_->font = font(6);
        signature_->alignment = Qt::AlignCenter;

        // Runs before every segment. Account, amount, names and title are the same on all of them
        // and stay in the labels after the first; segment name, signature note and date depend on
        // the segment and are set each time.
        band.beforePrint = [this](report::Band&, bool&) {
            if (segments_.number == 1)
                fill();
            segments_.label->text = segmentLabel();
            signature_->text = segments_.last()
                ? QStringLiteral("pieczęć, data i podpis(y) zleceniodawcy")
                : QStringLiteral("pieczęć, data i podpis(y) zleceniodawcy na ostatnim blankiecie");
            date_->text = dateOn(owner_.PrintDate, segments_.last())
                ? dateLine(dane().Pozostale.Data)
                : QString();
        };
    }

    bool preprinted() const override { return false; }

private:
    // With two segments the names are those of the payer and the payer's bank, which are the third
    // and fourth of a four-segment print. Hence two tables and not one read from the start.
    QString segmentLabel() const
    {
        static const char* const two[]
            = {"odcinek dla zleceniodawcy", "odcinek dla banku zleceniodawcy"};
        static const char* const four[] = {"odcinek dla banku odbiorcy", "odcinek dla odbiorcy",
            "odcinek dla zleceniodawcy", "odcinek dla banku zleceniodawcy"};
        const int i = segments_.number - 1;
        if (segments_.count == 4 && i < 4)
            return QString::fromUtf8(four[i]);
        return i < 2 ? QString::fromUtf8(two[i]) : QString();
    }

    // Fills everything that does not change between segments. A deposit differs from a transfer in
    // two places: the mark is W instead of P, and the row for the payer's account carries the
    // amount in words.
    void fill()
    {
        const TPrzelew& d = dane();
        const bool deposit = owner_.Typ == ptWplataGot;
        receiver_.put(partyText(d.NaDobro, owner_.PrintAddresses));
        // The length of the text as typed decides: three characters or fewer leave the account
        // fields empty.
        if (d.NaDobro.NumerKonta.size() > 3) {
            const QString c = CleanNumerKonta(d.NaDobro.NumerKonta);
            if (c.size() <= account_.size() + account2_.size()) {
                account_.put(c);
                account2_.put(c, account_.size());
            } else {
                // An account longer than both rows prints as one text as it was typed, with blanks
                // and dashes. The dividers would cut through it, so they fade into the background.
                for (report::Shape* divider : accountDividers_)
                    greyOut(*divider);
                account_.longForm(d.NaDobro.NumerKonta, 133.4);
            }
        }
        (deposit ? typeW_ : typeP_)->text = deposit ? QStringLiteral("W") : QStringLiteral("P");
        putAmount(amount_, KwotaTekst(d.Pozostale.Kwota), 61.6);
        if (!deposit) {
            if (d.WCiezar.NumerKonta.size() > 3) {
                const QString c = CleanNumerKonta(d.WCiezar.NumerKonta);
                if (c.size() <= payerAccount_.size()) {
                    payerAccount_.put(c);
                } else {
                    for (report::Shape* divider : payerDividers_)
                        greyOut(*divider);
                    payerAccount_.longForm(d.WCiezar.NumerKonta, 133.4);
                }
            }
        } else if (d.Pozostale.Kwota > sys::Currency()) {
            // Amounts up to 999,99 give 25 characters and go into the 28 boxes; 1000,00 gives 29
            // and prints as one spaced text.
            const QString words = KwotaSlownie(d.Pozostale.Kwota);
            if (words.size() <= payerAccount_.size()) {
                payerAccount_.put(words);
            } else {
                for (report::Shape* divider : payerDividers_)
                    greyOut(*divider);
                payerAccount_.longForm(Rozstrzelony(words), 133.4);
            }
        }
        // The payer's name prints for deposits as well; the account row alone changes its meaning.
        payer_.put(partyText(d.WCiezar, owner_.PrintAddresses));
        title_.put(d.Pozostale.Tytulem);
    }

    Segments segments_;
    Lines receiver_, payer_, title_;
    Boxes account_, account2_, amount_, payerAccount_;
    std::array<report::Shape*, 2> accountDividers_{}, payerDividers_{};
    report::Label* typeW_ = nullptr;
    report::Label* typeP_ = nullptr;
    report::Label* date_ = nullptr;
    report::Label* signature_ = nullptr;
};

namespace {

// Where a copy of a pre-printed bank form puts its data, from the copy's corner.
struct BankPositions {
    // Shared left edge of the name lines, both account rows, the payer's account, the title and
    // the date. The marks and the amount have positions of their own.
    double x = 0; // first box and name lines
    double nameY1 = 0, nameY2 = 0;
    double accountLast = 0, accountY = 0, account2Last = 0, account2Y = 0;
    double markW = 0, markP = 0, markY = 0;
    double amountFirst = 0, amountLast = 0, amountY = 0;
    double payerLast = 0, payerY = 0;
    double payerY1 = 0, payerY2 = 0;
    double titleY1 = 0, titleY2 = 0;
    double dateY = 0;
};

// The data of one copy of a pre-printed bank form.
struct BankCopy {
    Lines receiver, payer, title;
    Boxes account, account2, amount, payerAccount;
    report::Label* markW = nullptr;
    report::Label* markP = nullptr;
    report::Label* date = nullptr;

    // Creates the labels of one copy. at is the copy's corner and is added to every position, so
    // one BankPositions serves all copies; suffix, the copy's number, keeps the label names apart.
    // The receiver's account has 27 + 7 boxes here, against 28 + 7 on the plain form.
    BankCopy(report::Band& band, const QString& suffix, const BankPositions& p, QPointF at)
    {
        const double x = at.x() + p.x;
        const double y = at.y();
        receiver = addLines(band, QStringLiteral("qrlOdbiorca") + suffix + QLatin1Char('_'), x,
            y + p.nameY1, y + p.nameY2, 127.0);
        account = addBoxes(band, QStringLiteral("qrlKontoOdb") + suffix, x, at.x() + p.accountLast,
            y + p.accountY, 27);
        account2 = addBoxes(band, QStringLiteral("qrlKontoOdbCd") + suffix, x,
            at.x() + p.account2Last, y + p.account2Y, 7);
        markW = &addText(band, QStringLiteral("qrlTypW") + suffix,
            QRectF(at.x() + p.markW, y + p.markY, 4.5, BoxHeight), font(12, true));
        markP = &addText(band, QStringLiteral("qrlTypP") + suffix,
            QRectF(at.x() + p.markP, y + p.markY, 4.5, BoxHeight), font(12, true));
        amount = addBoxes(band, QStringLiteral("qrlKwota") + suffix, at.x() + p.amountFirst,
            at.x() + p.amountLast, y + p.amountY, 12);
        payerAccount = addBoxes(band, QStringLiteral("qrlKontoZlec") + suffix, x,
            at.x() + p.payerLast, y + p.payerY, 27);
        payer = addLines(band, QStringLiteral("qrlZleceniodawca") + suffix + QLatin1Char('_'), x,
            y + p.payerY1, y + p.payerY2, 127.0);
        title = addLines(band, QStringLiteral("qrlTytulem") + suffix + QLatin1Char('_'), x,
            y + p.titleY1, y + p.titleY2, 127.0);
        date = &addText(band, QStringLiteral("qrlData") + suffix,
            QRectF(x, y + p.dateY, 70.0, BoxHeight), font(8));
    }
};

// Fills the copies of a pre-printed bank form; copies after the first get the
// name lines of the first unchanged.
void fillBankCopies(std::vector<BankCopy>& copies, const TPrintPrzel& owner, const TPrzelew& d)
{
    const bool deposit = owner.Typ == ptWplataGot;
    const report::TextMetrics metrics(DataFont);
    // The list must not be empty. The three name fields are measured and split once, for the first
    // copy, and then taken over by all of them; the first copying its own text changes nothing.
    BankCopy& first = copies.front();
    first.receiver.put(partyText(d.NaDobro, owner.PrintAddresses));
    first.payer.put(partyText(d.WCiezar, owner.PrintAddresses));
    first.title.put(d.Pozostale.Tytulem);
    for (BankCopy& copy : copies) {
        copy.receiver.copyFrom(first.receiver);
        copy.payer.copyFrom(first.payer);
        copy.title.copyFrom(first.title);
        (deposit ? copy.markP : copy.markW)->text = QStringLiteral("X");
        // As on the plain form, an account typed with three characters or fewer is left out.
        if (d.NaDobro.NumerKonta.size() > 3) {
            const QString c = CleanNumerKonta(d.NaDobro.NumerKonta);
            if (c.size() <= copy.account.size() + copy.account2.size()) {
                copy.account.put(c);
                copy.account2.put(c, copy.account.size());
            } else {
                // An account too long for 34 boxes is spaced out and printed over both rows. The
                // loop finds the longest beginning that measures at most 126.7 mm, and the
                // remainder, if there is one, goes into the second row.
                const QString spaced = Rozstrzelony(d.NaDobro.NumerKonta);
                int cut = 0;
                while (cut < spaced.size() && metrics.width(spaced.left(cut + 1)) <= 126.7)
                    ++cut;
                copy.account.longForm(spaced.left(cut));
                if (cut < spaced.size())
                    copy.account2.longForm(spaced.mid(cut));
            }
        }
        // The row of the payer's account holds the account for a transfer and the amount in words
        // for a deposit; a deposit without a positive amount leaves it empty.
        if (!deposit) {
            if (d.WCiezar.NumerKonta.size() > 3) {
                const QString c = CleanNumerKonta(d.WCiezar.NumerKonta);
                if (c.size() <= copy.payerAccount.size())
                    copy.payerAccount.put(c);
                else
                    copy.payerAccount.longForm(Rozstrzelony(d.WCiezar.NumerKonta));
            }
        } else if (d.Pozostale.Kwota > sys::Currency()) {
            const QString words = KwotaSlownie(d.Pozostale.Kwota);
            // 999,99 gives 25 characters and goes into the boxes, 1000,00 gives 29 and becomes one
            // label, without the extra blanks the plain form adds.
            if (words.size() <= 26)
                copy.payerAccount.put(words);
            else
                copy.payerAccount.longForm(words);
        }
        const QString amount = KwotaTekst(d.Pozostale.Kwota);
        // The row has twelve boxes, so "123456789,12" still fits. A longer amount prints as plain
        // text, without the "==" signs of putAmount.
        if (amount.size() < 13)
            copy.amount.put(amount);
        else
            copy.amount.longForm(amount);
    }
}

} // namespace

// The data alone, onto the pre-printed four-copy bank form.
class TqrpPrzelewOrg : public PrzelewLayout {
public:
    explicit TqrpPrzelewOrg(TPrintPrzel& owner)
        : PrzelewLayout(owner)
    {
        report_.title = QStringLiteral("Polecenie przelewu");
        report_.orientation = QPageLayout::Landscape;
        // Base margins for the pre-printed sheet. The callback below starts from the same 6.5 and
        // 11, so a change here needs the same change there.
        report_.margins = QMarginsF(11, 6.5, 5, 10);
        report::Band& band
            = report_.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 185.0);
        BankPositions p;
        p.x = 0.3;
        p.nameY1 = 0.3, p.nameY2 = 8.7;
        p.accountLast = 128.6, p.accountY = 18.0, p.account2Last = 29.9, p.account2Y = 26.2;
        p.markW = 39.4, p.markP = 44.5, p.markY = 25.7;
        p.amountFirst = 74.3, p.amountLast = 128.6, p.amountY = 26.2;
        p.payerLast = 128.6, p.payerY = 34.4;
        p.payerY1 = 42.9, p.payerY2 = 51.3;
        p.titleY1 = 60.1, p.titleY2 = 68.5;
        p.dateY = 76.2;
        // Two copies side by side in two rows: k = 1 stands at (147.6, 0), k = 2 at (0, 105.3) and
        // k = 3 at (147.6, 105.3). The copy number k + 1 ends up in the label names.
        for (int k = 0; k < 4; ++k)
            copies_.emplace_back(
                band, QString::number(k + 1), p, QPointF((k % 2) * 147.6, (k / 2) * 105.3));
        report_.beforePrint = [this](report::Report& r) {
            // Calculated from the base value each time, not added to the current margin, so
            // repeated runs do not move the print further.
            r.margins.setTop(6.5 + owner_.MoveDown);
            r.margins.setLeft(11 + owner_.MoveRight);
            const TPrzelew& d = dane();
            // The copy with k = 3 counts as the last one for the mode that dates the last copy
            // alone.
            for (size_t k = 0; k < copies_.size(); ++k)
                copies_[k].date->text
                    = dateOn(owner_.PrintDate, k == 3) ? dateLine(d.Pozostale.Data) : QString();
            fillBankCopies(copies_, owner_, d);
        };
    }

    bool preprinted() const override { return true; }

private:
    std::vector<BankCopy> copies_;
};

// The data alone, onto the simplified two-copy bank form with counterfoils.
class TqrpPrzelewOrgUpr : public PrzelewLayout {
public:
    explicit TqrpPrzelewOrgUpr(TPrintPrzel& owner)
        : PrzelewLayout(owner)
    {
        report_.title = QStringLiteral("Polecenie przelewu");
        report_.margins = QMarginsF(8, 89, 5, 10);
        report::Band& band
            = report_.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 185.0);
        BankPositions p;
        // The bank copy starts at 61.1 mm, right of the counterfoil, whose lines run from 0.3 to
        // 48.7 mm.
        p.x = 61.1;
        p.nameY1 = 0.3, p.nameY2 = 8.7;
        p.accountLast = 190.8, p.accountY = 17.2, p.account2Last = 91.0, p.account2Y = 25.7;
        p.markW = 100.3, p.markP = 105.3, p.markY = 25.1;
        p.amountFirst = 136.0, p.amountLast = 190.8, p.amountY = 25.7;
        p.payerLast = 190.5, p.payerY = 34.1;
        p.payerY1 = 42.3, p.payerY2 = 50.8;
        p.titleY1 = 59.3, p.titleY2 = 67.7;
        p.dateY = 75.4;
        const report::FontSpec small = font(8);
        for (int k = 0; k < 2; ++k) {
            const double y = k * 105.0;
            const QString s = QString::number(k + 1);
            copies_.emplace_back(band, s, p, QPointF(0, y));
            Counterfoil foil;
            // Creates one counterfoil line for the current copy: s makes its name unique and y
            // moves it down with the copy. Text wider than 48.4 mm is clipped.
            auto line = [&](const QString& name, double top, double height = 3.8) {
                report::Label& label
                    = addText(band, name + s, QRectF(0.3, y + top, 48.4, height), small);
                label.clip = true;
                return &label;
            };
            foil.account1 = line(QStringLiteral("qrlOdcKonto1_"), 1.1);
            foil.account2 = line(QStringLiteral("qrlOdcKonto2_"), 9.5);
            foil.receiver = line(QStringLiteral("qrlOdcOdbiorca"), 17.5, 7.6);
            // The label has twice the usual height, 7.6 mm against 3.8, so a long name can wrap
            // onto a second line.
            foil.receiver->wordWrap = true;
            foil.receiverAddress1 = line(QStringLiteral("qrlOdcOdbAdres1_"), 24.6);
            foil.receiverAddress2 = line(QStringLiteral("qrlOdcOdbAdres2_"), 28.6);
            foil.amount = line(QStringLiteral("qrlOdcKwota"), 34.4);
            foil.words = line(QStringLiteral("qrlOdcSlownie"), 42.6);
            foil.payer = line(QStringLiteral("qrlOdcZleceniodawca"), 51.1, 7.6);
            foil.payer->wordWrap = true;
            foil.payerAddress1 = line(QStringLiteral("qrlOdcZlecAdres1_"), 59.0);
            foil.payerAddress2 = line(QStringLiteral("qrlOdcZlecAdres2_"), 63.0);
            foils_.push_back(foil);
        }
        report_.beforePrint = [this](report::Report& r) {
            // The base values 89 and 8 repeat those set in the constructor and have to change
            // together with them.
            r.margins.setTop(89 + owner_.MoveDown);
            r.margins.setLeft(8 + owner_.MoveRight);
            fill();
        };
    }

    bool preprinted() const override { return true; }

private:
    struct Counterfoil {
        report::Label *account1 = nullptr, *account2 = nullptr, *receiver = nullptr,
                      *receiverAddress1 = nullptr, *receiverAddress2 = nullptr, *amount = nullptr,
                      *words = nullptr, *payer = nullptr, *payerAddress1 = nullptr,
                      *payerAddress2 = nullptr;
    };

    void fill()
    {
        const TPrzelew& d = dane();
        // Any mode other than pdBrak dates both copies; this layout does not tell the last copy
        // from the first.
        const bool showDate = d.Pozostale.Data.isValid() && owner_.PrintDate != pdBrak;
        for (BankCopy& copy : copies_)
            copy.date->text = showDate ? dateLine(d.Pozostale.Data) : QString();
        fillBankCopies(copies_, owner_, d);
        // Has to be the font of the counterfoil labels, since the split of the account below is
        // measured with it.
        const report::TextMetrics metrics(font(8));
        const QString number = d.NaDobro.NumerKonta;
        int cut = 0;
        // Finds how many characters of the account, as typed, fit into 47.4 mm; the rest goes to
        // the second line, which stays empty for a short number. The measure is the same for both
        // counterfoils, so it is taken once before the loop.
        while (cut < number.size() && metrics.width(number.left(cut + 1)) <= 47.4)
            ++cut;
        const bool deposit = owner_.Typ == ptWplataGot;
        for (Counterfoil& foil : foils_) {
            if (number.size() > 3) {
                foil.account1->text = number.left(cut);
                foil.account2->text = number.mid(cut);
            }
            // Counterfoils have separate lines for the address, so the name goes in alone and not
            // through partyText.
            foil.receiver->text = d.NaDobro.Nazwa;
            foil.payer->text = d.WCiezar.Nazwa;
            if (owner_.PrintAddresses) {
                foil.receiverAddress1->text = d.NaDobro.UlicaDom;
                foil.receiverAddress2->text = d.NaDobro.Kod + QLatin1Char(' ') + d.NaDobro.Miasto;
                foil.payerAddress1->text = d.WCiezar.UlicaDom;
                foil.payerAddress2->text = d.WCiezar.Kod + QLatin1Char(' ') + d.WCiezar.Miasto;
            }
            // Unlike the boxes, the counterfoil shows the amount with thousands separators. Zero
            // leaves the line empty.
            if (d.Pozostale.Kwota != sys::Currency())
                foil.amount->text = sys::formatCurr(d.Pozostale.Kwota, QStringLiteral(",0.00"));
            // KwotaSlownie returns nothing for zero, so a deposit without an amount leaves this
            // line empty too.
            if (deposit)
                foil.words->text = KwotaSlownie(d.Pozostale.Kwota);
        }
    }

    std::vector<BankCopy> copies_;
    std::vector<Counterfoil> foils_;
};

namespace {

// Positions of the tax transfer's numbered fields, from a segment's or a
// copy's corner: x of the first box, x of the last, y.
struct TaxPositions {
    // The layouts fill this struct with a bare list of numbers, so the order of the members is
    // part of its use: a member added or moved here shifts the meaning of the numbers in both
    // lists.
    double nameFirst, nameLast, nameY1, nameY2;
    double accountFirst, accountLast, accountY;
    double markW, markP, markY;
    double amountFirst, amountLast, amountY;
    double payerFirst, payerLast, payerY, payerLongWidth;
    double addressFirst, addressLast, addressY1, addressY2;
    double identFirst, identLast, identY;
    double identKindX, identKindY;
    double periodFirst, periodLast, periodY;
    double symbolFirst, symbolLast, symbolY;
    double titleFirst, titleLast, titleY;
    double dateX, dateY;
};

struct TaxCopy {
    Boxes name1, name2, account, amount, payerAccount, address1, address2, ident, identKind, period,
        symbol, title;
    report::Label* markW = nullptr;
    report::Label* markP = nullptr;
    report::Label* date = nullptr;
    // Kept from the positions because fill no longer has them when it switches a row to its long
    // form.
    double payerLongWidth = 0;
    double amountWidth = 0;

    // Creates the fields of one copy, numbered as on the tax form. s tells the copies' label names
    // apart, at moves the whole copy, and the two fonts differ between plain and pre-printed
    // paper.
    TaxCopy(report::Band& band, const QString& s, const TaxPositions& p, QPointF at,
        const report::FontSpec& markFont, const report::FontSpec& dateFont)
    {
        const double dx = at.x();
        const double dy = at.y();
        auto boxes = [&](const char* name, double first, double last, double y, int count) {
            return addBoxes(
                band, QString::fromLatin1(name) + s, dx + first, dx + last, dy + y, count);
        };
        name1 = boxes("qrlPole01_", p.nameFirst, p.nameLast, p.nameY1, 27);
        name2 = boxes("qrlPole02_", p.nameFirst, p.nameLast, p.nameY2, 27);
        account = boxes("qrlPole03_", p.accountFirst, p.accountLast, p.accountY, 26);
        amount = boxes("qrlPole05_", p.amountFirst, p.amountLast, p.amountY, 12);
        payerAccount = boxes("qrlPole06_", p.payerFirst, p.payerLast, p.payerY, 26);
        address1 = boxes("qrlPole07_", p.addressFirst, p.addressLast, p.addressY1, 27);
        address2 = boxes("qrlPole08_", p.addressFirst, p.addressLast, p.addressY2, 27);
        ident = boxes("qrlPole09_", p.identFirst, p.identLast, p.identY, 14);
        // First and last position are the same, which is fine for one box: addBoxes then uses its
        // fixed width of 5 mm.
        identKind = boxes("qrlPole10_", p.identKindX, p.identKindX, p.identKindY, 1);
        period = boxes("qrlPole11_", p.periodFirst, p.periodLast, p.periodY, 7);
        symbol = boxes("qrlPole12_", p.symbolFirst, p.symbolLast, p.symbolY, 7);
        title = boxes("qrlPole13_", p.titleFirst, p.titleLast, p.titleY, 20);
        markW = &addText(band, QStringLiteral("qrlTypW") + s,
            QRectF(dx + p.markW, dy + p.markY, 4.5, BoxHeight), markFont);
        markP = &addText(band, QStringLiteral("qrlTypP") + s,
            QRectF(dx + p.markP, dy + p.markY, 4.5, BoxHeight), markFont);
        date = &addText(band, QStringLiteral("qrlData") + s,
            QRectF(dx + p.dateX, dy + p.dateY, 70.0, BoxHeight), dateFont);
        payerLongWidth = p.payerLongWidth;
        // From the first box to the right end of the last, counted as 5 mm wide: on the plain form
        // 162.2 - 107.4 + 5 = 59.8 mm.
        amountWidth = p.amountLast - p.amountFirst + 5;
    }

    // Fills one copy except for its date, which the layout sets because it depends on the copy. An
    // empty cross means plain paper and prints the letter W or P; any other text is the mark to
    // put on a pre-printed form.
    void fill(const TPrintPrzel& owner, const TPrzelew& d, const QString& cross)
    {
        const bool deposit = owner.Typ == ptWplataGot;
        // Two rows of 27 boxes hold 54 characters. The second put starts at character 27, so a
        // name of 30 characters leaves three for the second row.
        const QString name = d.NaDobro.Nazwa.left(54);
        name1.put(name);
        name2.put(name, 27);
        account.put(CleanNumerKonta(d.NaDobro.NumerKonta).left(26));
        // The letters stand where the plain form has them; the pre-printed form
        // takes a cross in the box on the other side.
        if (cross.isEmpty())
            (deposit ? markW : markP)->text = deposit ? QStringLiteral("W") : QStringLiteral("P");
        else
            (deposit ? markP : markW)->text = cross;
        putAmount(amount, KwotaTekst(d.Pozostale.Kwota), amountWidth);
        if (!deposit) {
            if (!d.WCiezar.NumerKonta.isEmpty()) {
                const QString c = CleanNumerKonta(d.WCiezar.NumerKonta);
                if (c.size() <= payerAccount.size())
                    payerAccount.put(c);
                else
                    payerAccount.longForm(d.WCiezar.NumerKonta, payerLongWidth);
            }
        } else if (d.Pozostale.Kwota > sys::Currency()) {
            // The row has 26 boxes: 999,99 with 25 characters fits, 1000,00 with 29 prints as one
            // spaced text.
            const QString words = KwotaSlownie(d.Pozostale.Kwota);
            if (words.size() <= payerAccount.size())
                payerAccount.put(words);
            else
                payerAccount.longForm(Rozstrzelony(words), 133.4);
        }
        // Name, street, postal code and town run on as one text across both rows, broken at
        // character 27 wherever that falls; whatever passes 54 characters is cut.
        const QString address = (d.WCiezar.Nazwa + QLatin1Char(' ') + d.WCiezar.UlicaDom
            + QLatin1Char(' ') + d.WCiezar.Kod + QLatin1Char(' ') + d.WCiezar.Miasto)
                                    .left(54);
        address1.put(address);
        address2.put(address, 27);
        // The number prints when its kind is known as well. Dashes and blanks are taken out first,
        // so they use up none of the 14 boxes.
        if (!d.Podatkowe.NrIdent.isEmpty() && d.Podatkowe.TypIdent != tiBrak) {
            QString id = d.Podatkowe.NrIdent;
            id.remove(QLatin1Char('-'));
            id.remove(QLatin1Char(' '));
            ident.put(id.left(14));
        }
        identKind.put(TypIdentTekst(d.Podatkowe.TypIdent));
        period.put(OkresTekst(d.Podatkowe));
        // Seven boxes are enough for the longest symbol, "PIT-8AR"; tfBrak gives an empty text and
        // leaves the field blank.
        symbol.put(FormularzSymbol(d.Podatkowe.Formularz));
        title.put(d.Pozostale.Tytulem.left(20));
    }
};

} // namespace

// The tax office's form drawn on plain paper, two segments a page.
class TqrpPrzelUS : public PrzelewLayout {
public:
    explicit TqrpPrzelUS(TPrintPrzel& owner)
        : PrzelewLayout(owner)
    {
        report::Band& band = segments_.build(report_, owner, 130.7);
        const bool gray = owner.AllowGray;
        addRect(band, QRectF(30.5, 10.0, 138.0, 96.0), Qt::white, 0.3).brush.style = Qt::NoBrush;
        // Values in the order of TaxPositions' members, in millimetres from the corner of the
        // band: the first four are the name's first box, last box and two line heights.
        const TaxPositions p{32.5, 162.2, 17.2, 25.4, 32.8, 157.2, 33.6, 71.7, 77.5, 42.1, 107.4,
            162.2, 41.8, 32.5, 157.4, 50.0, 129.1, 32.5, 162.5, 58.2, 66.4, 32.5, 97.6, 74.6, 107.4,
            74.6, 127.5, 157.4, 74.6, 32.5, 62.4, 82.8, 67.7, 162.5, 82.8, 32.8, 91.5};
        for (double y : {17.2, 25.4, 33.6, 50.0, 58.2, 66.4})
            addGrey(band, QRectF(32.0, y - 0.3, 136.0, BoxHeight + 0.6), gray);
        for (const QRectF& r : {QRectF(71.2, 41.8, 5.0, 6.1), QRectF(77.0, 41.8, 5.0, 6.1),
                 QRectF(83.5, 41.8, 20.0, 6.1), QRectF(106.9, 41.5, 61.0, 6.1),
                 QRectF(32.0, 74.3, 70.0, 6.1), QRectF(106.9, 74.3, 6.0, 6.1),
                 QRectF(127.0, 74.3, 36.0, 6.1), QRectF(32.0, 82.5, 35.0, 6.1),
                 QRectF(67.2, 82.5, 100.0, 6.1), QRectF(32.0, 91.2, 70.0, 6.1),
                 QRectF(120.0, 91.2, 47.0, 6.1)})
            addGrey(band, r, gray);
        const char* captions[][3] = {{"01. nazwa organu podatkowego", "32.5", "14.6"},
            {"02. nazwa organu podatkowego cd.", "32.5", "22.8"},
            {"03. nr rachunku bankowego organu podatkowego", "32.8", "31.0"},
            {"04.", "65.0", "39.5"}, {"05. kwota", "107.4", "39.2"},
            {"06. nr rachunku bankowego zobowiązanego (przelew) / kwota słownie (wpłata)", "32.5",
                "47.4"},
            {"07. nazwa i adres zobowiązanego", "32.5", "55.6"},
            {"08. nazwa i adres zobowiązanego cd.", "32.5", "63.8"},
            {"09. NIP lub identyfikator uzupełniający zobowiązanego", "32.5", "72.0"},
            {"10. typ identyfikatora", "104.0", "72.0"},
            {"11. okres (rok, typ okresu, nr okresu)", "127.5", "72.0"},
            {"12. symbol formularza lub płatności", "32.5", "80.2"},
            {"13. identyfikacja zobowiązania (rodzaj dokumentu np. decyzja, tytuł wykonawczy, "
             "postanowienie)",
                "67.7", "80.2"},
            {"14. data, pieczęć i podpis zobowiązanego", "32.5", "98.0"},
            {"15. Opłata:", "120.0", "88.8"}};
        for (const auto& c : captions)
            addCaption(band, QString::fromLatin1(c[1]).toDouble(),
                QString::fromLatin1(c[2]).toDouble(), QString::fromUtf8(c[0]), 5);
        addCaption(band, 32.5, 101.5,
            QStringLiteral("typ identyfikatora: N - NIP, R - REGON, P - PESEL, 1 - dowód osobisty, "
                           "2 - paszport, 3 - inny dokument"),
            5);
        addCaption(band, 32.5, 103.5,
            QStringLiteral("typ okresu: R - rok, K - kwartał, M - miesiąc, D - dekada, J - dzień"),
            5);
        report::Label& currency = addText(band, QString(), QRectF(84.0, 42.1, 18.0, BoxHeight),
            font(13, true), QStringLiteral("P L N"));
        currency.alignment = Qt::AlignCenter;
        // One copy at the band's corner with no suffix, because the band itself repeats for each
        // segment.
        copy_ = std::make_unique<TaxCopy>(band, QString(), p, QPointF(), DataFont, font(8, true));
        // The fields are filled for the first segment and stay in the labels for the rest; the
        // segment name and the date are set anew each time.
        band.beforePrint = [this](report::Band&, bool&) {
            if (segments_.number == 1)
                copy_->fill(owner_, dane(), {});
            static const char* const labels[]
                = {"odcinek dla banku odbiorcy", "odcinek dla odbiorcy",
                    "odcinek dla zobowiązanego", "odcinek dla banku zobowiązanego"};
            // The test keeps the index inside the table of four names.
            segments_.label->text = segments_.number <= 4
                ? QString::fromUtf8(labels[segments_.number - 1])
                : QString();
            copy_->date->text = dateOn(owner_.PrintDate, segments_.last())
                ? dateLine(dane().Pozostale.Data)
                : QString();
        };
    }

    bool preprinted() const override { return false; }

private:
    Segments segments_;
    std::unique_ptr<TaxCopy> copy_;
};

// The data alone, onto the tax office's pre-printed four-copy form.
class TqrpPrzelewOrgUS : public PrzelewLayout {
public:
    explicit TqrpPrzelewOrgUS(TPrintPrzel& owner)
        : PrzelewLayout(owner)
    {
        report_.title = QStringLiteral("Polecenie przelewu");
        report_.orientation = QPageLayout::Landscape;
        report_.margins = QMarginsF(11, 3, 5, 10);
        report::Band& band
            = report_.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 186.0);
        // The same members as on the plain form, measured from the corner of a copy, so the first
        // box stands at 0.3 and not at 32.5.
        const TaxPositions p{0.3, 129.4, 0.3, 8.7, 0.3, 124.4, 17.2, 39.4, 45.2, 25.7, 75.1, 129.4,
            25.7, 0.3, 124.4, 34.1, 133.4, 0.3, 129.4, 42.3, 50.8, 0.3, 64.8, 59.3, 74.9, 59.3,
            94.7, 124.4, 59.3, 0.3, 30.2, 67.7, 34.9, 129.1, 67.7, 0.5, 75.9};
        // Two by two like the bank form, with steps of 148.7 and 105.8 mm: k = 3 stands at (148.7,
        // 105.8).
        for (int k = 0; k < 4; ++k)
            copies_.push_back(std::make_unique<TaxCopy>(band, QString::number(k + 1), p,
                QPointF((k % 2) * 148.7, (k / 2) * 105.8), font(12, true), font(8)));
        report_.beforePrint = [this](report::Report& r) {
            r.margins.setTop(3 + owner_.MoveDown);
            r.margins.setLeft(11 + owner_.MoveRight);
            const TPrzelew& d = dane();
            for (size_t k = 0; k < copies_.size(); ++k) {
                // Every copy is filled from the transfer itself: box fields are cut by counting
                // characters, so there is no measured split to share. The cross selects the
                // marking of pre-printed paper.
                copies_[k]->fill(owner_, d, QStringLiteral("X"));
                copies_[k]->date->text
                    = dateOn(owner_.PrintDate, k == 3) ? dateLine(d.Pozostale.Data) : QString();
            }
        };
    }

    bool preprinted() const override { return true; }

private:
    std::vector<std::unique_ptr<TaxCopy>> copies_;
};

TPrintPrzel::TPrintPrzel(QObject* owner)
    : QObject(owner)
{
}

// Creates a new layout for each print, with all boxes blank. pkStandard, and any value without a
// case of its own, ends in the plain bank form after the switch.
std::unique_ptr<PrzelewLayout> TPrintPrzel::CreateLayout()
{
    switch (PrintKind) {
    case pkStandardOrg:
        return std::make_unique<TqrpPrzelewOrg>(*this);
    case pkStandardOrgUpr:
        return std::make_unique<TqrpPrzelewOrgUpr>(*this);
    case pkPodatkowy:
        return std::make_unique<TqrpPrzelUS>(*this);
    case pkPodatkowyOrg:
        return std::make_unique<TqrpPrzelewOrgUS>(*this);
    case pkStandard:
        break;
    }
    return std::make_unique<TqrpPrzelStandard>(*this);
}

// Prepares the pages and sends them one of three ways: to the OnPrint handler, to the preview or
// to the printer. The order matters: a handler that sets done ends the print before preview,
// question and printer.
void TPrintPrzel::Print()
{
    if (busy_)
        return;
    // Messages, the preview and handlers can process events and lead back here; busy_ turns such a
    // second call away. The rollback resets it on every return.
    const QScopedValueRollback busy(busy_, true);
    const ui::WaitCursor hourglass;
    // Has to come before the layout is created, because the layouts dereference the transfer
    // without a test.
    if (!dane_) {
        ShowInformation(QStringLiteral("Nie można drukować. Przelew nie został przypisany."));
        return;
    }
    const std::unique_ptr<PrzelewLayout> layout = CreateLayout();
    const bool preprinted = layout->preprinted();
    report::Document pages = layout->report().prepare();
    if (OnPrint) {
        bool done = false;
        // The handler gets the finished pages and may leave done false, in which case printing
        // goes on as usual.
        OnPrint(pages, done);
        if (done)
            return;
    }
    // Preview applies to plain layouts. A pre-printed one goes on to the printer even when Preview
    // is set, after the question below if DirectPrintWarning is on. The pages are moved into the
    // preview, so nothing may use them afterwards.
    if (Preview && !preprinted) {
        ui::createForm<TQvPreview1>(nullptr, std::move(pages))->showModal();
        return;
    }
    // Plain layouts skip the question. Any answer other than Yes ends the print with nothing sent.
    if (DirectPrintWarning && preprinted
        && AskConfirmation(QStringLiteral("Wybrany został wydruk polecenia przelewu na oryginalnym "
                                          "druku.\n\rWydruk zostanie skierowany bezpośrednio na "
                                          "drukarkę.\n\rCzy chcesz kontynuować?"),
               2)
            != ui::MsgButton::Yes)
        return;
    report::printDocument(pages, CurrentPrinter());
}
