#include "reports/reportkit.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/texthelpers.h"
#include "data/dm1.h"
#include "data/dtmsql.h"
#include "platform/db/memorydataset.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/formats.h"

#include <QSet>

namespace reportkit {

report::FontSpec font(double points, bool bold)
{
    report::FontSpec spec;
    spec.family = QStringLiteral("Arial");
    spec.pointSize = points;
    spec.bold = bold;
    return spec;
}

report::ExpressionText& addAmount(report::Band& band, const QString& name, const QRectF& rect,
    const QString& formula, double points)
{
    report::ExpressionText& cell = band.addExpression(name, rect, formula, AmountMask);
    cell.font = font(points);
    cell.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return cell;
}

report::Label& addText(report::Band& band, const QString& name, const QRectF& rect,
    const QString& text, double points, bool bold)
{
    report::Label& label = band.addLabel(name, rect, text);
    label.font = font(points, bold);
    label.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return label;
}

void printNegativeAsZero(report::ExpressionText& cell)
{
    cell.onPrint = [](report::TextElement& element, QString& text) {
        const auto& expression = static_cast<report::ExpressionText&>(element);
        bool number = false;
        const double value = expression.result().toDouble(&number);
        if (number && value < 0)
            text = report::formatValue(0.0, expression.mask);
    };
}

QString ListNumber(const QString& mask)
{
    const QDate first(A_Rok, A_Miesiac, 1);
    if (DM1 && DM1->tblDzial)
        return FormatListNumber(0, mask, first, *DM1->tblDzial);
    return FormatListNumber(0, mask, first, [] { return 0; });
}

db::Dataset* MonthRows()
{
    if (!dtmSQL)
        return nullptr;
    db::Dataset& rows = *dtmSQL->tblRepEtaty;
    if (rows.isActive())
        rows.refresh();
    else
        rows.open();
    rows.first();
    return &rows;
}

QDate BasicListIssueDate(db::Dataset& rows)
{
    if (!rows.isActive() || rows.isEmpty() || !dtmSQL)
        return {};
    db::Dataset& lists = *dtmSQL->tblRepListy;
    if (!lists.isActive())
        lists.open();
    const QVariant found = lists.lookup(QStringLiteral("Miesiac;Rok;Podstawowa"),
        {rows.fieldByName(QStringLiteral("Miesiac")).asInteger(),
            rows.fieldByName(QStringLiteral("Rok")).asInteger(), 1},
        QStringLiteral("DataWystawienia"));
    return found.toDate();
}

void LoadEmployees(db::MemoryDataset& into, const QList<int>& ids)
{
    into.close();
    db::TableDataset persons(QStringLiteral("tblPracownicy"));
    persons.setSession(db::Session::find(QStringLiteral("YD")));
    persons.setTableName(QStringLiteral("f0003Y&D.DB"));
    persons.setIndexName(QStringLiteral("idxNazwisko"));
    const QSet<int> wanted(ids.begin(), ids.end());
    persons.onFilterRecord = [&wanted](db::Dataset& row) {
        return wanted.contains(row.fieldByName(QStringLiteral("Id")).asInteger());
    };
    persons.setFiltered(true);
    persons.open();
    into.loadFromDataset(persons);
    into.first();
}

report::Band& addListPageHeader(report::Report& report, const QString& title,
    const QString& department, const QString& listNumber, double height)
{
    report::Band& band
        = report.addBand(report::BandKind::PageHeader, QStringLiteral("PageHeaderBand1"), height);
    const QString firm = CurrentFirm ? CurrentFirm->NazwaPelna : QString();
    addText(band, QStringLiteral("qrlFirma"), QRectF(0, 0, 180, 5),
        QStringLiteral("Firma : ") + firm, 9, true);
    addText(band, QStringLiteral("qrlTytul"), QRectF(0, 5.5, 180, 6),
        title + MonthNamesUpper[A_Miesiac], 11, true);
    addText(band, QStringLiteral("qrlDzial"), QRectF(0, 12, 180, 5),
        QStringLiteral("DZIAŁ : ") + department, 9);
    report::Label& number = addText(band, QStringLiteral("qrlNumerListy"), QRectF(180, 0, 97, 5),
        QStringLiteral("Lista płatnicza nr: ") + listNumber, 9, true);
    number.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return band;
}

report::Band& addImprintFooter(report::Report& report, bool issueDate, const QDate& date)
{
    report::Band& band
        = report.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    band.printOnFirstPage = true;
    band.printOnLastPage = true;
    addText(band, QStringLiteral("qrlImprint"), QRectF(0, 1, 120, 4), AppGetRepMetrix(), 6);
    if (issueDate) {
        addText(band, QStringLiteral("qrlDataWystawieniaCaption"), QRectF(130, 1, 28, 4),
            QStringLiteral("Data wystawienia :"), 7);
        addText(band, QStringLiteral("qrlDataWystawienia"), QRectF(158, 1, 25, 4),
            sys::formatDate(date), 7);
    }
    report::SystemText& page = band.addSystemText(QStringLiteral("qrsStrona"),
        QRectF(237, 1, 40, 4), report::SystemText::Data::PageNumber, QStringLiteral("Strona : "));
    page.font = font(7);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return band;
}

QString AmountWords(double amount)
{
    const QString words = AmountInWords(static_cast<long double>(amount)).trimmed();
    return amount < 0 ? QStringLiteral("minus ") + words : words;
}

void addSignatures(report::Band& band, double top)
{
    addText(band, QStringLiteral("qrlSporzadzil"), QRectF(0, top, 90, 5),
        QStringLiteral("Sporządził : ...................................................."), 8);
    addText(band, QStringLiteral("qrlZatwierdzil"), QRectF(93, top, 90, 5),
        QStringLiteral("Zatwierdził : ..................................................."), 8);
    addText(band, QStringLiteral("qrlGlKsiegowy"), QRectF(186, top, 91, 5),
        QStringLiteral("Gł. księgowy : ..................................................."), 8);
}

} // namespace reportkit
