/*
 * Lays out and fills a printed list of employee cards, identification data on the left of each
 * block and the address on the right. The constructor first builds the bands, which are bound to
 * mmPracownicy, and then copies the marked employees' cards into that dataset. DepartmentText and
 * the firm's name are read when the title band prints, so they can be set after construction. The
 * lines of a block get their final height on the page at print time from two running offsets, one
 * per column, which the detail band resets for every card.
 */
#include "reports/lists/replistapracownikow.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/texthelpers.h"
#include "platform/report/textlayout.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "reports/reportkit.h"

#include <memory>

using reportkit::addText;

namespace {

// One line of a column. The field name is used twice, to read the value from mmPracownicy and to
// name the element, so "Pesel" gives qrdbPesel; a field may therefore stand in the tables once.
struct Line {
    const char* caption;
    const char* field; // nullptr: a heading
};

// The identification data at the left of a block, the address at its right.
const Line Identity[] = {
    {"PESEL :", "Pesel"},
    {"NIP :", "NIP"},
    {"Nazwisko :", "Nazwisko"},
    {"Pierwsze imię :", "ImiePierwsze"},
    {"Drugie imię :", "ImieDrugie"},
    {"Imie ojca :", "ImieOjca"},
    {"Imie matki :", "ImieMatki"},
    {"Data urodzenia :", "DataUrodzenia"},
    {"Miejsce urodzenia :", "MiejsceUrodzenia"},
};
const Line Address[] = {
    {"ADRES", nullptr},
    {"Województwo :", "Wojewodztwo"},
    {"Powiat :", "Powiat"},
    {"Gmina :", "Dzielnica"},
    {"Ulica :", "Ulica"},
    {"Nr. domu :", "NumerDomu"},
    {"Nr. lokalu :", "NumerLokalu"},
    {"Miejscowość :", "Miejscowosc"},
    {"Kod pocztowy :", "KodPocztowy"},
    {"Poczta :", "Poczta"},
    {"Telefon :", "Telefon"},
};

constexpr double LineHeight = 4.6;
// A caption and its value take 30 + 62 = 92. The left column thus ends at 92, and the right one,
// which starts at 96, ends at 188, inside the 190 that the title and footer span.
constexpr double CaptionWidth = 30;
constexpr double ValueWidth = 62;
// Clears the block's caption, which starts at 1 and is 5 high.
constexpr double BlockTop = 7;

} // namespace

TfrmRepListaPracownikow::TfrmRepListaPracownikow(const QList<int>& marked, QObject* owner)
    : QObject(owner)
{
    build();
    FormCreate(marked);
}

TfrmRepListaPracownikow::~TfrmRepListaPracownikow() = default;

void TfrmRepListaPracownikow::build()
{
    QuickRep1.title = QStringLiteral("Lista pracowników");
    QuickRep1.margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setDataset(&mmPracownicy, QStringLiteral("mmPracownicy"));
    QuickRep1.printIfEmpty = false;

    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 16);
    addText(title, QString(), QRectF(0, 0, 75, 6),
        QStringLiteral("Lista pracowników etatowych firmy :"), 10, true);
    report::Label& firm
        = addText(title, QStringLiteral("qrlFirma"), QRectF(75, 0, 115, 6), QString(), 10, true);
    firm.wordWrap = true;
    firm.autoStretch = true;
    addText(title, QString(), QRectF(0, 8, 45, 5), QStringLiteral("Zatrudnionych w dziale :"), 9);
    report::Label& department
        = addText(title, QStringLiteral("qrlDzial"), QRectF(45, 8, 145, 5), QString(), 9, true);
    // The texts are set here and not in build(), because DepartmentText is still empty while the
    // constructor runs. The two labels are held by reference and must live as long as this
    // callback.
    title.beforePrint = [this, &firm, &department](report::Band&, bool&) {
        firm.text = CurrentFirm ? CurrentFirm->NazwaPelna : QString();
        department.text = DepartmentText;
    };

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 0);
    detail.keepTogether = true;
    detail.frame.top = true;
    addText(detail, QString(), QRectF(0, 1, 120, 5),
        QStringLiteral("DANE IDENTYFIKACYJNE PRACOWNIKA"), 9, true);
    // Each value takes the room of its column and wraps rather than run into
    // the neighbouring column; a wrapped value pushes the lines below it down,
    // so every line of a column starts where the one above ended.
    const auto column = [&detail](const auto& lines, double left) {
        // The callbacks below run long after build() has returned, so they share ownership of the
        // offset; a plain local would be gone by then.
        const auto flow = std::make_shared<double>(BlockTop);
        // Places an element at the offset without advancing it. A caption and its value both use
        // it and so start at the same height.
        const auto at = [flow](report::Element& e, bool&) { e.geometry.moveTop(*flow); };
        // The design position, which counts one LineHeight per line whatever the text. It serves
        // the initial geometry and the band's height; the offset replaces it when printing.
        double y = BlockTop;
        for (const Line& line : lines) {
            if (!line.field) {
                report::Label& heading = addText(detail, QString(),
                    QRectF(left, y, CaptionWidth + ValueWidth, LineHeight),
                    QString::fromUtf8(line.caption), 8, true);
                // A heading has no value element to advance the offset, so it does this itself.
                heading.beforePrint = [flow](report::Element& e, bool&) {
                    e.geometry.moveTop(*flow);
                    *flow += LineHeight;
                };
                y += LineHeight;
                continue;
            }
            addText(detail, QString(), QRectF(left, y, CaptionWidth, LineHeight),
                QString::fromUtf8(line.caption), 8)
                .beforePrint
                = at;
            report::FieldText& value = detail.addField(
                QStringLiteral("qrdb%1").arg(QLatin1String(line.field)),
                QRectF(left + CaptionWidth, y, ValueWidth, LineHeight), QLatin1String(line.field));
            value.font = reportkit::font(8, true);
            value.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            value.wordWrap = true;
            value.autoStretch = true;
            value.beforePrint = at;
            // Advances the offset by the height the text takes, but by at least one line, so an
            // empty value still keeps its row. The caption must have been placed before this runs,
            // which is why it is added to the band first.
            value.onPrint = [flow](report::TextElement& e, QString& text) {
                *flow += std::max(
                    LineHeight, report::TextMetrics(e.font).height(text, e.geometry.width()));
            };
            y += LineHeight;
        }
        // Keeps the room below the column's last line when a value grew.
        addText(detail, QString(), QRectF(left, y, CaptionWidth, 2), QString(), 8).beforePrint = at;
        return std::pair(y, flow);
    };
    const auto [left, leftFlow] = column(Identity, 0);
    const auto [right, rightFlow] = column(Address, 96);
    // The address column is the longer: 11 lines give 7 + 11 * 4.6 = 57.6 against 48.4 for the 9
    // identity lines, so the unstretched band is 59.6 high.
    detail.height = std::max(left, right) + 2;
    // Without this reset the second card would begin where the columns of the first one ended.
    detail.beforePrint = [leftFlow, rightFlow](report::Band&, bool&) {
        *leftFlow = BlockTop;
        *rightFlow = BlockTop;
    };

    report::Band& footer
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    addText(footer, QStringLiteral("qrlImprint"), QRectF(0, 1, 80, 4), AppGetRepMetrix(), 6);
    report::Label& printed
        = addText(footer, QStringLiteral("qrlWydrukowano"), QRectF(82, 1, 70, 4), QString(), 7);
    // Stamps the time when a print run begins, not when the form was created.
    QuickRep1.beforePrint = [&printed](report::Report&) {
        printed.text = QStringLiteral("Wydrukowano : ")
            + sys::formatDateTime(sys::now(), QStringLiteral("dd-mm-yyyy hh:nn:ss"));
    };
    report::SystemText& page = footer.addSystemText(QStringLiteral("qrsStrona"),
        QRectF(150, 1, 40, 4), report::SystemText::Data::PageNumber, QStringLiteral("Strona : "));
    page.font = reportkit::font(7);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
}

void TfrmRepListaPracownikow::FormCreate(const QList<int>& marked)
{
    reportkit::LoadEmployees(mmPracownicy, marked);
}
