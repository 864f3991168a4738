/*
 * Builds the query and the page layout for a list of the people assigned to one group, and renders
 * it as a document. The constructor lays out the bands once and ties them to qryRaport;
 * PrepareQuery then loads the rows of a choice, and Prepare renders them, so PrepareQuery has to
 * come first. The bands' callbacks run while the report prints and read groupName_ and number_ at
 * that moment. That lets one object serve several choices in turn without being laid out again.
 */
#include "hr/groups/repzestawgrupy.h"

#include "common/globvar.h"
#include "platform/db/session.h"
#include "reports/reportkit.h"

using reportkit::addText;

namespace {

// The alternatives of one condition: "(col = id)" then "OR (col = id)".
void addAlternatives(QStringList& lines, const QString& column, const QList<qint64>& ids)
{
    // The brackets are written whatever the list holds, so callers pass at least one id. For the
    // column d1.ID_Wartosci and the ids 3 and 7 the lines are "AND (", "(d1.ID_Wartosci = 3)", "OR
    // (d1.ID_Wartosci = 7)" and ")".
    lines << QStringLiteral("AND (");
    bool first = true;
    for (const qint64 id : ids) {
        lines << (first ? QStringLiteral("(") : QStringLiteral("OR (")) + column
                + QStringLiteral(" = ") + QString::number(id) + QStringLiteral(")");
        first = false;
    }
    lines << QStringLiteral(")");
}

} // namespace

// F0019Y&D.DB is read twice: d1 is the assignment of an employee d, and d2 is the row that its
// ID_Dodaaatkowe points to.
QStringList GroupReportSql(const GroupReportChoice& choice)
{
    // The value's name comes second under a name of its own, so both names
    // can be read by field.
    QStringList lines{QStringLiteral("SELECT d1.Nazwa,d.Nazwisko,d.ImiePierwsze,d1.ID,d2.Nazwa "
                                     "AS Nazwa_1 FROM \"F0003Y&D.DB\" d, \"F0019Y&D.DB\" "
                                     "d1,\"F0019Y&D.DB\" d2"),
        QStringLiteral("WHERE(d1.Who_PARENT = :aWhP) AND (d1.IDPRacownika = d.ID)  AND (d2.ID = "
                       "d1.ID_Dodaaatkowe)")
            + (choice.bySubgroups ? QStringLiteral(" ") : QString())};
    // The flag decides, not the list: ids left in the choice have no effect while their flag is
    // false. With both flags set, a row must meet both conditions.
    if (choice.bySubgroups)
        addAlternatives(lines, QStringLiteral("d1.ID_Wartosci"), choice.subgroupIds);
    if (choice.byValues)
        addAlternatives(lines, QStringLiteral("d1.ID_Dodaaatkowe"), choice.valueIds);
    // The report starts a new group when Nazwa changes, so d1.Nazwa must stay the first sort key,
    // or one sub-group would be printed in several pieces.
    lines << QStringLiteral("ORDER BY d1.Nazwa,d2.Nazwa,d.Nazwisko,d.ImiePierwsze");
    return lines;
}

TfrmRepZestawGrupy::TfrmRepZestawGrupy(QObject* owner)
    : QObject(owner)
{
    qryRaport.setSession(db::Session::find(QStringLiteral("YD")));
    build();
}

TfrmRepZestawGrupy::~TfrmRepZestawGrupy()
{
    qryRaport.close();
}

void TfrmRepZestawGrupy::build()
{
    QuickRep1.title = QStringLiteral("Wykaz osób należących do grupy");
    QuickRep1.margins = QMarginsF(10, 10, 10, 10);
    QuickRep1.setDataset(&qryRaport, QStringLiteral("qryRaport"));

    report::Band& header
        = QuickRep1.addBand(report::BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), 14);
    addText(header, QStringLiteral("QRLabel1"), QRectF(0, 0, 90, 7),
        QStringLiteral("Wykaz osób należących do grupy :"), 12, true);
    report::Label& title
        = addText(header, QStringLiteral("qrlTytul"), QRectF(90, 0, 100, 7), QString(), 12, true);
    // build() runs in the constructor, while groupName_ is still empty, so the title is filled in
    // when the header prints. The callback outlives build() and relies on the label staying where
    // it is in the band.
    header.beforePrint = [this, &title](report::Band&, bool&) { title.text = groupName_; };

    report::Band& group
        = QuickRep1.addGroup(QStringLiteral("QRGroup1"), QStringLiteral("Nazwa"), 9);
    addText(group, QStringLiteral("QRLabel2"), QRectF(0, 2, 20, 6), QStringLiteral("Grupa :"), 10,
        true);
    group.addField(QStringLiteral("qrdbPodgrupa"), QRectF(20, 2, 170, 6), QStringLiteral("Nazwa"))
        .font
        = reportkit::font(10, true);
    // Restarts the numbering with each sub-group; the detail band below counts on it.
    group.beforePrint = [this](report::Band&, bool&) { number_ = 0; };

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 5);
    report::Label& lp = addText(detail, QStringLiteral("qrlLp"), QRectF(0, 0, 12, 5), QString(), 9);
    lp.alignment = Qt::AlignRight | Qt::AlignVCenter;
    const std::pair<const char*, QRectF> fields[] = {{"Nazwisko", QRectF(15, 0, 60, 5)},
        {"ImiePierwsze", QRectF(77, 0, 45, 5)}, {"Nazwa_1", QRectF(124, 0, 66, 5)}};
    // The object name and the bound field come from the same string: "Nazwisko" gives the object
    // qrdbNazwisko on the field Nazwisko.
    for (const auto& [field, rect] : fields)
        detail
            .addField(
                QStringLiteral("qrdb%1").arg(QLatin1String(field)), rect, QLatin1String(field))
            .font
            = reportkit::font(9);
    // Shows the count of rows already printed plus one, and afterPrint moves the count on. The
    // first row of a group finds 0 and shows "1.", the second finds 1 and shows "2.".
    detail.beforePrint = [this, &lp](report::Band&, bool&) {
        lp.text = QString::number(number_ + 1) + QStringLiteral(".");
    };
    detail.afterPrint = [this](report::Band&) { ++number_; };

    // An empty list says why instead of a number.
    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 7);
    addText(summary, QStringLiteral("qrlBrak"), QRectF(0, 1, 190, 5),
        QStringLiteral("Brak osób spełniających to kryterium"), 9);
    summary.beforePrint = [this](report::Band&, bool& print) {
        print = qryRaport.isActive() && qryRaport.isEmpty();
    };
    reportkit::addImprintFooter(QuickRep1, false, QDate());
}

void TfrmRepZestawGrupy::PrepareQuery(const GroupReportChoice& choice)
{
    // The folder and the text are changed on a closed dataset, and the parameter is set after the
    // text that names it.
    qryRaport.close();
    qryRaport.setFolder(FirmDbPath);
    qryRaport.setSql(GroupReportSql(choice));
    qryRaport.paramByName(QStringLiteral("aWhP")).setAsInteger(choice.groupId);
    // Kept for the page header, which reads it when Prepare prints.
    groupName_ = choice.groupName;
    qryRaport.open();
}

report::Document TfrmRepZestawGrupy::Prepare()
{
    return QuickRep1.prepare();
}
