/*
 * Builds and fills the report of the working month's payroll rows whose health contribution
 * collected is below the one computed. The constructor does everything up to printing: it defines
 * the columns of mmEtaty, lays out the bands over them, then runs the query and copies its rows
 * into mmEtaty. Detail lines and sums work from that copy alone, as the query is closed once the
 * copy is made. The period comes from the globals A_Rok and A_Miesiac, read once for the query and
 * again when the title prints, so it must stay the same between construction and printing.
 */
#include "reports/lists/rptzobnizonakch.h"

#include "common/globvar.h"
#include "common/texthelpers.h"
#include "platform/db/session.h"
#include "platform/report/elements.h"
#include "reports/reportkit.h"

using reportkit::addText;

TfrmZObnizonaKCHrpt::TfrmZObnizonaKCHrpt(QObject* owner)
    : QObject(owner)
{
    // The columns must be defined before FormCreate opens mmEtaty. Their names match those the
    // query selects, Lp included, and those the cells and sums in build refer to.
    const auto field = [this](const char* name, db::FieldType type, int size = 0) {
        mmEtaty.addField(db::FieldDef::data(QLatin1String(name), type, size));
    };
    field("Lp", db::FieldType::Integer);
    field("Pracownik", db::FieldType::Integer);
    field("Rok", db::FieldType::Integer);
    field("Miesiac", db::FieldType::Integer);
    field("ImieNazwisko", db::FieldType::String, 100);
    field("PESEL", db::FieldType::String, 11);
    field("KwotaKasyChorych", db::FieldType::Money);
    field("SkladkaOdliczona", db::FieldType::Money);
    field("SkladkaPobrana", db::FieldType::Money);
    build();
    FormCreate();
}

TfrmZObnizonaKCHrpt::~TfrmZObnizonaKCHrpt() = default;

void TfrmZObnizonaKCHrpt::build()
{
    QuickRep1.title = QStringLiteral("Zestawienie pracowników z obniżoną składką");
    QuickRep1.margins = QMarginsF(12, 10, 12, 10);
    // The name given here is the prefix of the amount and SUM expressions further down
    // ("mmEtaty.SkladkaPobrana"), so the two have to agree.
    QuickRep1.setDataset(&mmEtaty, QStringLiteral("mmEtaty"));

    report::Band& title
        = QuickRep1.addBand(report::BandKind::Title, QStringLiteral("TitleBand1"), 18);
    report::Label& heading = addText(title, QString(), QRectF(0, 0, 186, 10),
        QStringLiteral("ZESTAWIENIE PRACOWNIKÓW Z OBNIŻONĄ SKŁADKĄ NA UBEZPIECZENIE ZDROWOTNE"), 10,
        true);
    // The heading wraps inside a box 186 wide, which ends where the last column does: 158 + 28.
    heading.wordWrap = true;
    heading.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(title, QString(), QRectF(0, 12, 14, 5), QStringLiteral("ROK: "), 9);
    report::Label& year
        = addText(title, QStringLiteral("qrlRok"), QRectF(14, 12, 20, 5), {}, 9, true);
    addText(title, QString(), QRectF(40, 12, 22, 5), QStringLiteral("MIESIĄC: "), 9);
    report::Label& month
        = addText(title, QStringLiteral("qrlMiesiac"), QRectF(62, 12, 40, 5), {}, 9, true);
    // The texts are set when the band prints, not while it is built. The handler keeps references
    // to both labels, so they must live as long as the report can print.
    title.beforePrint = [&year, &month](report::Band&, bool&) {
        year.text = QString::number(A_Rok);
        month.text = MonthNames[A_Miesiac];
    };

    report::Band& columns = QuickRep1.addBand(
        report::BandKind::ColumnHeader, QStringLiteral("ColumnHeaderBand1"), 10);
    columns.frame.bottom = true;
    // Captions, detail cells and sums are placed separately: the "Pobrana" column stands at 158
    // with width 28 in all three bands, so moving an amount column means changing each of them.
    const auto caption = [&columns](double x, double y, double w, const QString& text,
                             Qt::Alignment align = Qt::AlignLeft) {
        report::Label& label = addText(columns, QString(), QRectF(x, y, w, 4.5), text, 8, true);
        label.alignment = align | Qt::AlignVCenter;
    };
    caption(0, 5, 10, QStringLiteral("Lp."));
    caption(11, 0.5, 18, QStringLiteral("Pracownik"));
    caption(11, 5, 18, QStringLiteral("Ident."));
    caption(30, 5, 70, QStringLiteral("Nazwisko i imę"));
    caption(101, 5, 25, QStringLiteral("PESEL"));
    caption(128, 0.5, 58, QStringLiteral("Kwota składki"), Qt::AlignHCenter);
    caption(128, 5, 28, QStringLiteral("Naliczona"), Qt::AlignRight);
    caption(158, 5, 28, QStringLiteral("Pobrana"), Qt::AlignRight);

    report::Band& detail
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 5);
    // The running sum of Lp: the ordinal number, 0 on the empty month's line.
    report::Label& number = addText(detail, QStringLiteral("qrlLp"), QRectF(0, 0.5, 10, 4), {}, 8);
    // Reset at the start of the report, so that printing it again numbers from 1 instead of going
    // on from the last value.
    QuickRep1.beforePrint = [this](report::Report&) { lp_ = 0; };
    // Three rows with Lp 1 come out as 1, 2, 3. The handler adds on every call, so the numbering
    // relies on one call per row.
    detail.beforePrint = [this, &number](report::Band&, bool&) {
        lp_ += mmEtaty.fieldByName(QStringLiteral("Lp")).asInteger();
        number.text = QString::number(lp_);
    };
    // Returns the cell so that the caller can adjust it further, as the name column does to wrap
    // long names.
    const auto field = [&detail](const QString& name, double x, double w, const QString& f) {
        report::FieldText& cell = detail.addField(name, QRectF(x, 0.5, w, 4), f);
        cell.font = reportkit::font(8);
        cell.alignment = Qt::AlignLeft | Qt::AlignVCenter;
        return &cell;
    };
    field(QStringLiteral("qrdbPracownik"), 11, 18, QStringLiteral("Pracownik"));
    field(QStringLiteral("qrdbImieNazwisko"), 30, 70, QStringLiteral("ImieNazwisko"))->wordWrap
        = true;
    field(QStringLiteral("qrdbPESEL"), 101, 25, QStringLiteral("PESEL"));
    for (auto [name, x, f] : {std::tuple{"qreNaliczona", 128.0, "mmEtaty.KwotaKasyChorych"},
             std::tuple{"qrePobrana", 158.0, "mmEtaty.SkladkaPobrana"}})
        reportkit::addAmount(
            detail, QLatin1String(name), QRectF(x, 0.5, 28, 4), QLatin1String(f), 8);

    report::Band& summary
        = QuickRep1.addBand(report::BandKind::Summary, QStringLiteral("SummaryBand1"), 7);
    summary.frame.top = true;
    addText(summary, QString(), QRectF(30, 1, 40, 5), QStringLiteral("RAZEM"), 9, true);
    // These sums cover the same rows as the detail lines; the empty month's row holds explicit
    // zeros, so both come out as 0.
    for (auto [name, x, f] :
        {std::tuple{"qreSumaNaliczona", 128.0, "SUM(mmEtaty.KwotaKasyChorych)"},
            std::tuple{"qreSumaPobrana", 158.0, "SUM(mmEtaty.SkladkaPobrana)"}}) {
        report::ExpressionText& cell = reportkit::addAmount(
            summary, QLatin1String(name), QRectF(x, 1, 28, 5), QLatin1String(f), 8);
        cell.font.bold = true;
    }

    report::Band& footer
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    addText(footer, QStringLiteral("qrlImprint"), QRectF(0, 1, 120, 4), AppGetRepMetrix(), 6);
    report::SystemText& page = footer.addSystemText(QStringLiteral("qrsStrona"),
        QRectF(146, 1, 40, 4), report::SystemText::Data::PageNumber, QStringLiteral("Strona : "));
    page.font = reportkit::font(7);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
}

void TfrmZObnizonaKCHrpt::FormCreate()
{
    // Closing the query first lets the method run again on the same object with another period.
    qryEtaty.close();
    qryEtaty.setSession(db::Session::find(QStringLiteral("YD")));
    qryEtaty.setFolder(FirmDbPath);
    // Lp is the constant 1 in each row, which the detail band adds up. The comparison is strict:
    // with 100.00 computed, 99.99 collected is listed and 100.00 is not. A row with NULL in either
    // amount does not match.
    qryEtaty.setSql(QStringList{QStringLiteral("SELECT"), QStringLiteral("1 as Lp"),
        QStringLiteral(",Pracownik"), QStringLiteral(",Rok"), QStringLiteral(",Miesiac"),
        QStringLiteral(",ImieNazwisko"), QStringLiteral(",PESEL"),
        QStringLiteral(",KwotaKasyChorych"), QStringLiteral(",SkladkaOdliczona"),
        QStringLiteral(",SkladkaPobrana"), QStringLiteral("FROM \"f0001Y&D.db\""),
        QStringLiteral("WHERE "), QStringLiteral("Rok = :TheYear"), QStringLiteral("AND"),
        QStringLiteral("Miesiac = :TheMonth"), QStringLiteral("AND"),
        QStringLiteral("SkladkaPobrana < KwotaKasyChorych")});
    qryEtaty.paramByName(QStringLiteral("TheYear")).setAsInteger(A_Rok);
    qryEtaty.paramByName(QStringLiteral("TheMonth")).setAsInteger(A_Miesiac);
    qryEtaty.open();
    // The rows are loaded in Append mode, so mmEtaty is closed and opened anew beforehand.
    mmEtaty.close();
    mmEtaty.open();
    if (!qryEtaty.isEmpty()) {
        mmEtaty.loadFromDataset(qryEtaty, db::MemoryDataset::LoadMode::Append);
    } else {
        // Only Lp and the amounts are set on this row; employee, period, name and PESEL stay
        // unset.
        mmEtaty.append();
        mmEtaty.fieldByName(QStringLiteral("Lp")).setAsInteger(0);
        for (const char* name : {"KwotaKasyChorych", "SkladkaOdliczona", "SkladkaPobrana"})
            mmEtaty.fieldByName(QLatin1String(name)).setAsCurrency({});
        mmEtaty.post();
    }
    qryEtaty.close();
    // Puts the cursor on the first row, wherever loading or appending left it.
    mmEtaty.first();
}
