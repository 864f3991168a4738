/*
 * Turns payroll rows into small blocks of pay components, printed in five columns across a
 * landscape page. FillSkladniki works in two passes: it writes one mmSkladniki record per non-zero
 * component, then joins each run of records of one employee into a single mmBloki record. There
 * the captions and the amounts are two multi-line texts whose lines correspond by position. The
 * report reads mmBloki alone, so the constructor, which defines the fields and the layout, leaves
 * it without data until FillSkladniki is called.
 */
#include "reports/lists/replistawgskladnikow.h"

#include "platform/report/elements.h"
#include "reports/reportkit.h"

using reportkit::addText;

namespace {

// Ties a printed caption to the payroll field that supplies its amount. The caption is also the
// text stored in mmSkladniki.
struct Component {
    const char* caption;
    const char* field;
};

// The components a block lists, in this order, when not 0.
const Component Components[] = {
    {"Płaca podstawowa :", "PlacaPodstawowa"},
    {"Płaca podstawowa 50 %:", "PlacaPodstawowa50"},
    {"Płaca zasadnicza", "PlacaZasadnicza"},
    {"Przelew :", "PrzelewWyplaty"},
    {"Do wypłaty :", "Wyplata"},
};

constexpr double LineHeight = 3.6;

} // namespace

TfrmRepListaOdcinkowaWgSkladnikow::TfrmRepListaOdcinkowaWgSkladnikow(QObject* owner)
    : QObject(owner)
{
    mmSkladniki.addField(db::FieldDef::data(QStringLiteral("Pracownik"), db::FieldType::Integer));
    // A caption added to Components has to fit these 40 characters; the longest one now has 22.
    mmSkladniki.addField(db::FieldDef::data(QStringLiteral("Skladnik"), db::FieldType::String, 40));
    mmSkladniki.addField(db::FieldDef::data(QStringLiteral("Kwota"), db::FieldType::Money));
    mmSkladniki.addField(
        db::FieldDef::data(QStringLiteral("ImieNazwisko"), db::FieldType::String, 100));
    mmBloki.addField(db::FieldDef::data(QStringLiteral("Pracownik"), db::FieldType::Integer));
    mmBloki.addField(
        db::FieldDef::data(QStringLiteral("ImieNazwisko"), db::FieldType::String, 100));
    // Memo fields, since each holds one text line per component.
    mmBloki.addField(db::FieldDef::data(QStringLiteral("Skladniki"), db::FieldType::Memo));
    mmBloki.addField(db::FieldDef::data(QStringLiteral("Kwoty"), db::FieldType::Memo));
    build();
}

TfrmRepListaOdcinkowaWgSkladnikow::~TfrmRepListaOdcinkowaWgSkladnikow() = default;

void TfrmRepListaOdcinkowaWgSkladnikow::build()
{
    QuickRep1.title = QStringLiteral("Lista płac wg składników");
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.columns = 5;
    QuickRep1.columnSpacing = 3;
    QuickRep1.setDataset(&mmBloki, QStringLiteral("mmBloki"));
    QuickRep1.printIfEmpty = true;
    QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 0);

    // Read after the orientation, margins, column count and spacing are set, because the width of
    // a column follows from them.
    const double width = QuickRep1.columnWidth();
    report::Band& block
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 0);
    block.keepTogether = true;
    block.frame.top = true;
    addText(block, QString(), QRectF(0, 0.5, width, LineHeight),
        QStringLiteral("Imię i Nazwisko :"), 7);
    report::FieldText& name = block.addField(QStringLiteral("qrdbImieNazwisko"),
        QRectF(0, 0.5 + LineHeight, width, LineHeight), QStringLiteral("ImieNazwisko"));
    name.font = reportkit::font(7, true);
    name.wordWrap = true;
    name.autoStretch = true;
    // Leaves room for two lines, the label and the name: 1 + 2 * 3.6 + 0.5 = 8.7. The component
    // lines then start at 12.3, and the band is 17.4 high before a cell stretches.
    const double captions = 1 + 2 * LineHeight + 0.5;
    report::Label& component = addText(block, QString(),
        QRectF(0, captions, width * 0.6, LineHeight), QStringLiteral("Składnik "), 7, true);
    component.alignment = Qt::AlignRight | Qt::AlignVCenter;
    report::Label& amount = addText(block, QString(),
        QRectF(width * 0.6, captions, width * 0.4, LineHeight), QStringLiteral("Kwota"), 7, true);
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    const double lines = captions + LineHeight;
    // The captions and the amounts are separate cells that must line up row by row. That holds
    // because both share the font, the top edge and the vertical alignment; change these for both
    // together.
    const auto column = [&block](const QString& name, const QRectF& rect, const QString& field) {
        report::FieldText& cell = block.addField(name, rect, field);
        cell.font = reportkit::font(7);
        cell.alignment = Qt::AlignRight | Qt::AlignTop;
        cell.autoStretch = true;
    };
    column(QStringLiteral("qrdbSkladnik"), QRectF(0, lines, width * 0.6, LineHeight),
        QStringLiteral("Skladniki"));
    column(QStringLiteral("qrdbKwota"), QRectF(width * 0.6, lines, width * 0.4, LineHeight),
        QStringLiteral("Kwoty"));
    block.height = lines + LineHeight + 1.5;
}

// Walks `rows` from the first to the last record and leaves its cursor at the end, so a caller
// that needs the position has to restore it.
void TfrmRepListaOdcinkowaWgSkladnikow::FillSkladniki(db::Dataset& rows)
{
    mmSkladniki.close();
    mmSkladniki.open();
    for (rows.first(); !rows.eof(); rows.next()) {
        const int person = rows.fieldByName(QStringLiteral("Pracownik")).asInteger();
        const QString name = rows.fieldByName(QStringLiteral("ImieNazwisko")).asString();
        for (const Component& c : Components) {
            const db::Field* field = rows.findField(QLatin1String(c.field));
            // A component the payroll rows don't have, or one that is null or zero, gives no line.
            // Negative amounts are kept.
            if (!field || field->isNull() || field->asCurrency() == sys::Currency())
                continue;
            mmSkladniki.append();
            mmSkladniki.fieldByName(QStringLiteral("Pracownik")).setAsInteger(person);
            mmSkladniki.fieldByName(QStringLiteral("Skladnik"))
                .setAsString(QString::fromUtf8(c.caption));
            mmSkladniki.fieldByName(QStringLiteral("Kwota")).setAsCurrency(field->asCurrency());
            mmSkladniki.fieldByName(QStringLiteral("ImieNazwisko")).setAsString(name);
            mmSkladniki.post();
        }
    }

    // A block is a run of lines of one employee, as a group of the lines.
    mmBloki.close();
    mmBloki.open();
    int person = 0;
    QStringList captions;
    QStringList amounts;
    QString name;
    // Writes the collected run as one block. It uses `person` and `name` of the run that has just
    // ended, so it must be called before they are overwritten. With nothing collected it does
    // nothing, which covers the first line and an empty list.
    const auto flush = [&] {
        if (captions.isEmpty())
            return;
        mmBloki.append();
        mmBloki.fieldByName(QStringLiteral("Pracownik")).setAsInteger(person);
        mmBloki.fieldByName(QStringLiteral("ImieNazwisko")).setAsString(name);
        mmBloki.fieldByName(QStringLiteral("Skladniki"))
            .setAsString(captions.join(QLatin1Char('\n')));
        mmBloki.fieldByName(QStringLiteral("Kwoty")).setAsString(amounts.join(QLatin1Char('\n')));
        mmBloki.post();
        captions.clear();
        amounts.clear();
    };
    for (mmSkladniki.first(); !mmSkladniki.eof(); mmSkladniki.next()) {
        const int current = mmSkladniki.fieldByName(QStringLiteral("Pracownik")).asInteger();
        // Only neighbouring lines are joined: employees 7, 7, 9, 7 give three blocks, the last one
        // again for 7. An employee without a non-zero component has no lines here and gets no
        // block.
        if (current != person)
            flush();
        person = current;
        name = mmSkladniki.fieldByName(QStringLiteral("ImieNazwisko")).asString();
        captions << mmSkladniki.fieldByName(QStringLiteral("Skladnik")).asString();
        // The amount is formatted now, since the block stores text and the report can't apply a
        // mask to it later.
        amounts << report::formatValue(
            mmSkladniki.fieldByName(QStringLiteral("Kwota")).asFloat(), reportkit::AmountMask);
    }
    // No change of employee follows the last run, so it is written here.
    flush();
    mmSkladniki.first();
    mmBloki.first();
}
