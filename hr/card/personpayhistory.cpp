/*
 * Loads one employee's pay for the working year into two tabs, payroll rows and contract bills,
 * and totals the money columns. Each tab sets up its query once in the constructor; Enter then
 * closes it, sets the folder, employee and year, opens it again and passes the rows through
 * SumMoneyColumns to a PayTotalsPanel. Totals and captions are matched by position alone, so the
 * caption list in a constructor and the column list in the summing method must change together.
 * The payroll tab also draws a chart from the same open query and remembers the chosen field
 * between entries.
 */
#include "hr/card/personpayhistory.h"

#include "common/globvar.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/sys/formats.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <array>

// Walks the rows once and adds up all the groups in that pass. A group of two fields with rows
// 100.00 + 20.00 and 50.00 + 0.00 yields the single total 170.00. Without rows the result still
// has one entry per group.
std::vector<sys::Currency> SumMoneyColumns(
    db::Dataset& rows, const std::vector<QStringList>& columns)
{
    std::vector<sys::Currency> totals(columns.size());
    // Taken before the walk, which moves the current row to the end.
    const db::Bookmark place = rows.bookmark();
    // Keeps the grid from following the walk. It is declared before the guard below, so it is
    // destroyed after it, and the row is restored while the controls are still off.
    const db::ControlsDisabled quiet(rows);
    // The remembered row is returned to whatever the walk meets.
    struct Back {
        db::Dataset& rows;
        const db::Bookmark& place;
        ~Back()
        {
            // A closed or empty dataset has no row to go back to.
            if (rows.isActive() && !rows.isEmpty())
                rows.gotoBookmark(place);
        }
    } back{rows, place};
    // Fields are looked up by name once, ahead of the loop, so a large result does not repeat the
    // search for every row.
    std::vector<std::vector<db::Field*>> fields;
    for (const QStringList& names : columns) {
        std::vector<db::Field*>& list = fields.emplace_back();
        for (const QString& name : names)
            list.push_back(&rows.fieldByName(name));
    }
    for (rows.first(); !rows.eof(); rows.next())
        for (size_t i = 0; i < fields.size(); ++i)
            for (db::Field* field : fields[i])
                totals[i] += field->asCurrency();
    return totals;
}

PayTotalsPanel::PayTotalsPanel(const QStringList& captions, QWidget* parent)
    : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(QStringLiteral("PODSUMOWANIE"), this);
    outer->addWidget(box);
    auto* grid = new QGridLayout(box);
    for (const QString& caption : captions) {
        // The size is read before the new label is pushed, so the grid row equals the label's
        // index in values_, and that index is also the position of its total.
        const int row = static_cast<int>(values_.size());
        grid->addWidget(new QLabel(caption, box), row, 0, Qt::AlignRight);
        auto* value = new QLabel(box);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setMinimumWidth(110);
        grid->addWidget(value, row, 1);
        values_.push_back(value);
    }
    // An empty row below the last amount takes the spare height, which keeps the amounts together
    // at the top.
    grid->setRowStretch(static_cast<int>(values_.size()), 1);
    clear();
}

void PayTotalsPanel::show(const std::vector<sys::Currency>& totals)
{
    // Stops at the shorter of the two lists: surplus totals are ignored, and labels without a
    // total keep their text.
    for (size_t i = 0; i < values_.size() && i < totals.size(); ++i)
        values_[i]->setText(sys::formatMoney(totals[i]));
}

void PayTotalsPanel::clear()
{
    for (QLabel* value : values_)
        value->setText(QStringLiteral("0.00 zł"));
}

namespace {

db::Session* firmSession()
{
    return db::Session::find(QStringLiteral("YD"));
}

// Field names are read as Latin-1 and titles as UTF-8, because the titles contain Polish letters.
// The default QColor is invalid, which leaves a column's colour alone.
void moneyColumns(ui::DbGrid& grid, const std::vector<std::pair<const char*, const char*>>& columns,
    const QColor& background = {})
{
    for (const auto& [field, title] : columns) {
        ui::GridColumn& column = grid.addColumn(QLatin1String(field), QString::fromUtf8(title), 90);
        if (background.isValid())
            column.setColor(background);
    }
}

} // namespace

// ---- "Etaty" ----

PersonEtaty::PersonEtaty(const PersonCardContext& card, QWidget* page)
    : QWidget(page)
    , card_(card)
{
    setObjectName(QStringLiteral("PersonEtaty"));
    // Only the session and the query text are fixed here; folder and parameters change with the
    // employee and year, so Enter sets them.
    qEtaty.setSession(firmSession());
    // Read by employee and year through the table's index on both.
    qEtaty.setSql({QStringLiteral("SELECT * FROM \"f0001Y&D.db\""),
        QStringLiteral("WHERE (Pracownik = :aPracownik) AND (Rok = :aRok)"),
        QStringLiteral("ORDER BY Miesiac, Id")});
    dsEtaty = new db::DataSource(&qEtaty, this);

    // The tab places itself in the page it is given: one layout on the page holds this widget, and
    // a second one on this widget holds the controls.
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(this);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    dbgEtaty = ui::named(new ui::DbGrid(this), "dbgEtaty");
    dbgEtaty->setDataSource(dsEtaty);
    dbgEtaty->setReadOnly(true);
    dbgEtaty->setRowSelect(true);
    dbgEtaty->addColumn(QStringLiteral("Miesiac"), QStringLiteral("MIESIĄC"), 60);
    moneyColumns(*dbgEtaty,
        {{"PlacaZasadnicza", "PŁACA ZAS."}, {"SredniaZaUrlop", "ŚR. ZA URLOP"},
            {"WynChorobowe", "WYN. CHOROB."}, {"Przychod", "PRZYCHÓD"}, {"Dochod", "DOCHÓD"},
            {"Podatek", "PODATEK"}, {"SumaZUS", "KWOTA ZUS"}, {"Wyplata", "DO WYPŁATY"}});
    top->addWidget(dbgEtaty, 1);
    // These seven captions follow the order of the groups in SumPayrollRows; the last one stands
    // for two deduction fields added together.
    pnlSumy = new PayTotalsPanel(
        {QStringLiteral(" Przychód : "), QStringLiteral(" Koszty : "), QStringLiteral(" Dochód : "),
            QStringLiteral(" Podatek : "), QStringLiteral(" ZUS : "), QStringLiteral("Wypłata :"),
            QStringLiteral("Potrącenia :")},
        this);
    pnlSumy->setObjectName(QStringLiteral("pnlSumyEtaty"));
    top->addWidget(pnlSumy);
    layout->addLayout(top, 3);

    auto* bottom = new QHBoxLayout;
    DBChart1 = ui::named(new ui::BarChart(this), "DBChart1");
    DBChart1->setTitle(QStringLiteral("Dochód"));
    pmWykres = new QMenu(this);
    Dochod1 = pmWykres->addAction(QStringLiteral("Dochód"));
    Podatek1 = pmWykres->addAction(QStringLiteral("Podatek"));
    ZUS1 = pmWykres->addAction(QStringLiteral("&ZUS"));
    Wyplata1 = pmWykres->addAction(QStringLiteral("Wypłata"));
    // Pairs each menu action with the field to draw and the chart title, which may differ from the
    // menu text, as for ZUS1.
    const std::array<std::tuple<QAction*, const char*, const char*>, 4> choices{
        {{Dochod1, "Dochod", "Dochód"}, {Podatek1, "Podatek", "Podatek"},
            {ZUS1, "SumaZUS", "Wypłaty ZUS"}, {Wyplata1, "Wyplata", "Wypłata"}}};
    // The field and title are copied into the lambda as strings, since it runs long after this
    // constructor has ended.
    for (const auto& [action, field, title] : choices)
        ui::connectGuarded(action, &QAction::triggered, this,
            [this, f = QString::fromLatin1(field), t = QString::fromUtf8(title)] {
                SetChartValues(f, t);
            });
    DBChart1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives a position inside the chart, while the popup needs screen coordinates. The
    // right click and the button open the same menu.
    ui::connectGuarded(DBChart1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { pmWykres->popup(DBChart1->mapToGlobal(at)); });
    btnWykres = ui::named(new QToolButton(this), "btnWykres");
    btnWykres->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    btnWykres->setMenu(pmWykres);
    btnWykres->setPopupMode(QToolButton::InstantPopup);
    bottom->addWidget(DBChart1, 1);
    bottom->addWidget(btnWykres, 0, Qt::AlignTop);
    layout->addLayout(bottom, 2);
}

PersonEtaty::~PersonEtaty()
{
    // Closed here because the grid, a child widget, outlives the query member.
    qEtaty.close();
}

void PersonEtaty::Enter()
{
    // The query is closed before its folder and parameters change, so that the next open reads the
    // rows of the present employee and year.
    qEtaty.close();
    qEtaty.setFolder(FirmDbPath);
    qEtaty.paramByName(QStringLiteral("aPracownik")).setAsInteger(card_.personId());
    qEtaty.paramByName(QStringLiteral("aRok")).setAsInteger(A_Rok);
    qEtaty.open();
    if (!qEtaty.isEmpty())
        SumPayrollRows();
    // Draws again with the last chosen field and title, so the choice made in the menu survives a
    // change of tab; at first it is "Dochod".
    SetChartValues(chartField_, DBChart1->title());
}

void PersonEtaty::SumPayrollRows()
{
    // One inner list per caption of pnlSumy, in the same order. Potracenia1 and Potracenia2 share
    // a list and so become one amount.
    pnlSumy->show(SumMoneyColumns(qEtaty,
        {{QStringLiteral("Przychod")}, {QStringLiteral("KosztyUzysku")}, {QStringLiteral("Dochod")},
            {QStringLiteral("Podatek")}, {QStringLiteral("SumaZUS")}, {QStringLiteral("Wyplata")},
            {QStringLiteral("Potracenia1"), QStringLiteral("Potracenia2")}}));
}

void PersonEtaty::SetChartValues(const QString& field, const QString& title)
{
    // Remembered even when there are no rows to draw, because Enter passes it back in.
    chartField_ = field;
    DBChart1->setTitle(title);
    QVector<ui::BarChart::Bar> bars;
    if (qEtaty.isActive() && !qEtaty.isEmpty()) {
        // The walk shares the query with the grid, so the current row is saved, and put back
        // before the controls are enabled again.
        const db::Bookmark place = qEtaty.bookmark();
        const db::ControlsDisabled quiet(qEtaty);
        db::Field& month = qEtaty.fieldByName(QStringLiteral("Miesiac"));
        db::Field& value = qEtaty.fieldByName(field);
        // Each row gives its own bar labelled with the month, so two rows of one month give two
        // bars. Amounts turn into doubles for drawing only; the totals stay in Currency.
        for (qEtaty.first(); !qEtaty.eof(); qEtaty.next())
            bars.push_back({month.asString(), value.asCurrency().toDouble()});
        qEtaty.gotoBookmark(place);
    }
    // With a closed or empty query the list is empty, so no bars of a previous employee are passed
    // on.
    DBChart1->setBars(std::move(bars));
}

// ---- "Prace zlecone" ----

QString ContractTypeText(const QVariant& type)
{
    // The type code is the index, so the order is fixed by the stored data: 0 gives "Zlecenie", 7
    // "Zlecenie (PIT 8A)" and 12 "Inne zrycz.", while 13 is out of range and gives an empty text.
    static const std::array<const char*, 13> texts{"Zlecenie", "Artystyczna", "Społeczna",
        "Biegłych", "Udziały", "Prawa autorskie", "Inne", "Zlecenie (PIT 8A)", "Kontrakt menedż.",
        "Świadczenia", "Os. Zagraniczne", "Dywidendy", "Inne zrycz."};
    bool ok = false;
    const int value = type.toInt(&ok);
    // Null is tested apart from the conversion, because a null value can convert to 0 and would
    // then read as "Zlecenie".
    if (!type.isValid() || type.isNull() || !ok || value < 0
        || value >= static_cast<int>(texts.size()))
        return {};
    return QString::fromUtf8(texts[static_cast<size_t>(value)]);
}

PersonZlecenia::PersonZlecenia(const PersonCardContext& card, QWidget* page)
    : QWidget(page)
    , card_(card)
{
    setObjectName(QStringLiteral("PersonZlecenia"));
    // The left join keeps a bill whose contract is not found; its NazwaUmowy and TypUmowy are then
    // null.
    qRachunki.setSession(firmSession());
    // The year as a half-open range of dates, so the index on the bill date serves.
    qRachunki.setSql(
        {QStringLiteral("SELECT r.*, z.NazwaUmowy AS NazwaUmowy, z.TypUmowy AS TypUmowy"),
            QStringLiteral("FROM \"FRach_YD.DB\" r LEFT JOIN \"FZlec.DB\" z ON z.Id = r.IdUmowy"),
            QStringLiteral("WHERE (r.Pracownik = :aPracownik) AND (r.DataRachunku >= :aOd)"),
            QStringLiteral("AND (r.DataRachunku < :aDo)"),
            QStringLiteral("ORDER BY r.DataRachunku, r.Id")});
    dsRachunki = new db::DataSource(&qRachunki, this);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(this);
    auto* layout = new QHBoxLayout(this);
    dbgRachunki = ui::named(new ui::DbGrid(this), "dbgRachunki");
    dbgRachunki->setDataSource(dsRachunki);
    dbgRachunki->setReadOnly(true);
    dbgRachunki->setRowSelect(true);
    dbgRachunki->addColumn(QStringLiteral("DataRachunku"), QStringLiteral("DATA RACH."), 80);
    dbgRachunki->addColumn(QStringLiteral("NumerRachunkuUser"), QStringLiteral("NR UMOWY"), 80);
    dbgRachunki->addColumn(QStringLiteral("NazwaUmowy"), QStringLiteral("NAZWA UMOWY"), 160);
    // The field holds a code but the column shows words, hence the left alignment.
    dbgRachunki->addColumn(QStringLiteral("TypUmowy"), QStringLiteral("TYP UMOWY"), 110)
        .setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    moneyColumns(*dbgRachunki,
        {{"Przychod", "PRZYCHÓD"}, {"SkladkaZUS", "SKŁADKA ZUS"}, {"Koszty", "KOSZTY"},
            {"Dochod", "DOCHÓD"}, {"Podatek", "PODATEK"}, {"Netto", "NETTO"},
            {"Potracenie", "POTRĄCENIA"}, {"Przelew", "PRZELEW"}, {"Wyplata", "WYPŁATA"}},
        QColor(0xC0, 0xDC, 0xC0));
    layout->addWidget(dbgRachunki, 1);
    // The captions follow the order of the groups in SumBills.
    pnlSumy = new PayTotalsPanel(
        {QStringLiteral("Przychód :"), QStringLiteral(" Koszty :"), QStringLiteral(" Dochód :"),
            QStringLiteral(" Podatek :"), QStringLiteral(" ZUS :"), QStringLiteral("Wypłata :"),
            QStringLiteral("Potrącenia :")},
        this);
    pnlSumy->setObjectName(QStringLiteral("pnlSumyZlecenia"));
    layout->addWidget(pnlSumy);
}

PersonZlecenia::~PersonZlecenia()
{
    qRachunki.close();
}

void PersonZlecenia::Enter()
{
    qRachunki.close();
    qRachunki.setFolder(FirmDbPath);
    qRachunki.paramByName(QStringLiteral("aPracownik")).setAsInteger(card_.personId());
    // For A_Rok 2023 the range runs from 1 January 2023 up to, but not including, 1 January 2024,
    // so bills of 31 December are in.
    qRachunki.paramByName(QStringLiteral("aOd")).setAsDate(QDate(A_Rok, 1, 1));
    qRachunki.paramByName(QStringLiteral("aDo")).setAsDate(QDate(A_Rok + 1, 1, 1));
    qRachunki.open();
    // Only the displayed text is replaced; the field keeps its numeric code.
    qRachunki.fieldByName(QStringLiteral("TypUmowy")).onGetText
        = [](const db::Field& field, bool) { return ContractTypeText(field.value()); };
    SumBills();
}

void PersonZlecenia::SumBills()
{
    // Runs for an empty result too, which gives one total per caption and so replaces the sums
    // shown before.
    pnlSumy->show(SumMoneyColumns(qRachunki,
        {{QStringLiteral("Przychod")}, {QStringLiteral("Koszty")}, {QStringLiteral("Dochod")},
            {QStringLiteral("Podatek")}, {QStringLiteral("ZUS")}, {QStringLiteral("Wyplata")},
            {QStringLiteral("Potracenie")}}));
}
