/*
 * Prints the reminders of one kind as a table, optionally limited by date. The constructor wires
 * the query with its calculated field and row filter, lays out the bands and reads the firm
 * options once. SetKind() and the date setters then set the query parameter, the title texts and
 * the range. Prepare() reopens the query so that these take effect and builds the pages, which
 * Execute() shows in a preview. SetKind() has to come before Prepare(), because the query selects
 * by :termin.
 */
#include "hr/reminders/repterminarz.h"

#include "common/firmoptions.h"
#include "common/forms/qvpreview.h"
#include "common/globvar.h"
#include "common/texthelpers.h"
#include "hr/reminders/terminarz.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "reports/reportkit.h"

using reportkit::addText;

namespace {

// Header and detail bands are both laid out from these entries, so captions stay above their
// values. Each column starts where the previous one ends: "Nazwisko" covers 62 + 52 = 114, where
// "Imię" begins, and the last ends at 152 + 38 = 190. Changing one width means moving every later
// left.
struct Column {
    const char* title;
    const char* field;
    double left;
    double width;
};

// "Termin" ("Data", "Inf.") and "Osoba" ("Id.", "Nazwisko", "Imię", "PESEL").
const Column Columns[] = {
    {"Data", "data_termin", 0, 22},
    {"Inf.", "termi_info", 22, 26},
    {"Id.", "id_osoba", 48, 14},
    {"Nazwisko", "nazwisko", 62, 52},
    {"Imię", "imie", 114, 38},
    {"PESEL", "pesel", 152, 38},
};

} // namespace

TfrmRepTerminarz::TfrmRepTerminarz(QObject* owner)
    : QObject(owner)
{
    qTerminarz.setSession(db::Session::find(QStringLiteral("YD")));
    qTerminarz.setSql({QStringLiteral("SELECT * FROM \"FTerminarz\""),
        QStringLiteral("WHERE id_termin = :termin"),
        QStringLiteral("ORDER BY data_termin, nazwisko")});
    // The longest text stored here, "bliski termin", has 13 characters and fits the width of 15.
    qTerminarz.addField(
        db::FieldDef::calculated(QStringLiteral("termi_info"), db::FieldType::String, 15));
    qTerminarz.onCalcFields = [this](db::Dataset& d) { qTerminarzCalcFields(d); };
    qTerminarz.onFilterRecord = [this](db::Dataset& d) { return qTerminarzFilterRecord(d); };
    build();
    FormCreate();
}

TfrmRepTerminarz::~TfrmRepTerminarz()
{
    // Closed here while the members its callbacks read still exist; those declared after the query
    // are destroyed before it.
    qTerminarz.close();
}

void TfrmRepTerminarz::FormCreate()
{
    qTerminarz.setFolder(FirmDbPath);
    // The day count and today's date are taken once, so all rows are measured against the same day
    // even if printing runs past midnight.
    nearDays_ = CurrentFirmOptions.rxSpinTermDays;
    NearLimit = sys::now().addDays(nearDays_);
    today_ = sys::today();
}

void TfrmRepTerminarz::build()
{
    QuickRep1.title = QStringLiteral("Terminarz");
    QuickRep1.margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setDataset(&qTerminarz, QStringLiteral("qTerminarz"));

    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 26);
    report::Label& heading = addText(title, QStringLiteral("qrlTytul"), QRectF(0, 0, 190, 8),
        QStringLiteral("TERMINARZ"), 14, true);
    heading.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    report::Label& kind
        = addText(title, QStringLiteral("qrlTermin"), QRectF(0, 10, 40, 5), QString(), 9, true);
    report::Label& description
        = addText(title, QStringLiteral("qrlOpisTerminu"), QRectF(40, 10, 150, 5), QString(), 9);
    report::Label& dates
        = addText(title, QStringLiteral("qrlDaty"), QRectF(0, 17, 190, 5), QString(), 9);
    // The texts are filled in at print time because build() runs in the constructor, before a kind
    // or a date is set. The lambda keeps references to the labels, so they must stay in place as
    // long as the report does.
    title.beforePrint = [this, &kind, &description, &dates](report::Band&, bool&) {
        kind.text = kindLabel_;
        description.text = kindDescription_;
        const auto shown = [this](const QDate& date) {
            return filtered_ && date.isValid() ? sys::formatDate(date, QStringLiteral("dd-mm-yyyy"))
                                               : QStringLiteral("bez ogranicz.");
        };
        dates.text = QStringLiteral("Data terminu od: ") + shown(from_) + QStringLiteral(" do: ")
            + shown(to_);
    };

    report::Band& header = QuickRep1.addBand(
        report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 10);
    const auto boxed = [&header](const QString& text, const QRectF& rect) {
        report::Label& label = addText(header, QString(), rect, text, 8, true);
        label.alignment = Qt::AlignCenter;
        label.frame.setAll();
    };
    // The two group captions span the columns below them: 0 to 48 covers "Data" and "Inf.", 48 to
    // 190 the four columns of the person.
    boxed(QStringLiteral("Termin"), QRectF(0, 0, 48, 5));
    boxed(QStringLiteral("Osoba"), QRectF(48, 0, 142, 5));
    for (const Column& c : Columns)
        boxed(QString::fromUtf8(c.title), QRectF(c.left, 5, c.width, 5));

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 5);
    for (const Column& c : Columns) {
        report::FieldText& value
            = detail.addField(QStringLiteral("qrdb_%1").arg(QLatin1String(c.field)),
                QRectF(c.left, 0, c.width, 5), QLatin1String(c.field));
        value.font = reportkit::font(8);
        value.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        value.frame.setAll();
        value.clip = true;
    }
    reportkit::addImprintFooter(QuickRep1, false, QDate());
}

void TfrmRepTerminarz::SetKind(const QString& id)
{
    // kindSet_ lets a first call with an empty id through, which would otherwise equal the initial
    // kind_. Repeating the same kind skips the dictionary lookup.
    if (kindSet_ && id == kind_)
        return;
    kindSet_ = true;
    kind_ = id;
    qTerminarz.paramByName(QStringLiteral("termin")).setAsString(id);
    kindLabel_ = QStringLiteral("Termin: ") + id;
    kindDescription_ = db::Session::find(QStringLiteral("YD"))
                           ->scalar(QStringLiteral("SELECT opis_termin FROM \"DTerminarz\" "
                                                   "WHERE id_termin = :id"),
                               {{QStringLiteral("id"), id}}, DictionaryDbPath)
                           .toString();
}

void TfrmRepTerminarz::SetDateFrom(const QDate& date)
{
    from_ = date;
    // Stays set from now on. An invalid date leaves this end open and prints as "bez ogranicz.".
    filtered_ = true;
}

void TfrmRepTerminarz::SetDateTo(const QDate& date)
{
    to_ = date;
    filtered_ = true;
}

// Both limits are inclusive, and an invalid one does not restrict. With only from_ set to 1 March,
// a reminder of 1 March passes and one of the last day of February does not.
bool TfrmRepTerminarz::qTerminarzFilterRecord(db::Dataset& dataSet)
{
    const QDate date = dataSet.fieldByName(QStringLiteral("data_termin")).asDate();
    return (!from_.isValid() || date >= from_) && (!to_.isValid() || date <= to_);
}

void TfrmRepTerminarz::qTerminarzCalcFields(db::Dataset& dataSet)
{
    const QDate date = dataSet.fieldByName(QStringLiteral("data_termin")).asDate();
    dataSet.fieldByName(QStringLiteral("termi_info"))
        .setAsString(TermInfoText(TermClosenessOf(date, today_, nearDays_)));
}

report::Document TfrmRepTerminarz::Prepare()
{
    // Closed first so that open() runs the query again with the current parameter and filter, also
    // when the same object prints twice.
    qTerminarz.close();
    qTerminarz.setFiltered(filtered_);
    qTerminarz.open();
    return QuickRep1.prepare();
}

void TfrmRepTerminarz::Execute()
{
    auto* preview = new TQvPreview1(nullptr, Prepare());
    preview->show();
}
