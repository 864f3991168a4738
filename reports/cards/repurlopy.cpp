/*
 * Fills a memory record of leave hours for an employee and prints it as a landscape table of
 * twelve months and a year column. FormActivate appends the record; fill() zeroes it, reads the
 * name and the leave events, then calls BudujEwidencje, which takes the leave used off the
 * entitlement. The steps build on one another through the record's fields, so their order matters.
 * The amounts stay in whole hours until the band's beforePrint handler splits them into days and
 * hours. Record fields and labels get their names from the same RowNames and monthField, which
 * keeps data and layout in step.
 */
#include "reports/cards/repurlopy.h"

#include "common/globvar.h"
#include "common/texthelpers.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/report/elements.h"
#include "reports/reportkit.h"
#include "reports/worktime/ewidencja.h"

#include <limits>

using reportkit::addText;

namespace {

// build() pairs these with rowCaptions by index, so a row added here needs a caption there and a
// higher loop limit.
const char* const RowNames[] = {"Nalezny", "Wykorzyst", "Wyk_nara"};

// Month 13 stands for the year column: row Nalezny gives Nalezny_4 for month 4 and Nalezny_All for
// month 13.
QString monthField(const char* row, int month)
{
    return QLatin1String(row) + QLatin1Char('_')
        + (month == 13 ? QStringLiteral("All") : QString::number(month));
}

db::Session* firmSession()
{
    return db::Session::find(QStringLiteral("YD"));
}

// A sum of hours that no longer fits the card's integers.
class RangeOverflow : public std::runtime_error {
public:
    RangeOverflow()
        : std::runtime_error("Przekroczenie zakresu [Kartoteka urlopowa]")
    {
    }
};

// Compares in 64 bits before narrowing, since the cast alone would change an oversized amount
// silently. The exception leaves fill() and is recorded by FormActivate.
int checked(qint64 hours)
{
    if (hours > std::numeric_limits<int>::max() || hours < std::numeric_limits<int>::min())
        throw RangeOverflow();
    return int(hours);
}

} // namespace

TfrmRepUrlopy::TfrmRepUrlopy(QObject* owner)
    : QObject(owner)
{
    mmtPerson.addField(db::FieldDef::data(QStringLiteral("ID_Prac"), db::FieldType::Integer));
    mmtPerson.addField(
        db::FieldDef::data(QStringLiteral("NazwiskoImie"), db::FieldType::String, 50));
    mmtPerson.addField(db::FieldDef::data(QStringLiteral("Dzial"), db::FieldType::String, 40));
    for (const char* field : {"UrlopZal", "UrlopBiez", "Razem", "Wykozystany_BO"})
        mmtPerson.addField(db::FieldDef::data(QLatin1String(field), db::FieldType::Integer));
    for (const char* row : RowNames)
        for (int m = 1; m <= 13; ++m)
            mmtPerson.addField(db::FieldDef::data(monthField(row, m), db::FieldType::Integer));
    mmtPerson.open();
    build();
}

TfrmRepUrlopy::~TfrmRepUrlopy() = default;

// Both operators cut towards zero, so a negative amount has the minus in both parts: 20 gives "2
// dn. 4 godz." and -12 gives "-1 dn. -4 godz.".
QString TfrmRepUrlopy::DaysAndHours(qint64 hours)
{
    return QStringLiteral("%1 dn. %2 godz.").arg(hours / 8).arg(hours % 8);
}

void TfrmRepUrlopy::build()
{
    QuickRep1.title = QStringLiteral("Karta Urlopowa");
    QuickRep1.orientation = QPageLayout::Landscape;
    QuickRep1.margins = QMarginsF(10, 8, 10, 8);
    QuickRep1.setDataset(&mmtPerson, QStringLiteral("mmtPerson"));
    QuickRep1.printIfEmpty = false;

    report::Band& card
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 62);
    card.keepTogether = true;
    addText(card, QString(), QRectF(0, 0, 277, 7), QStringLiteral("KARTA URLOPOWA"), 12, true)
        .alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
    addText(card, QString(), QRectF(0, 8, 30, 5), QStringLiteral("Nazwisko Imię :"), 9);
    addText(card, QStringLiteral("qrlNazwiskoImie"), QRectF(30, 8, 100, 5), {}, 9, true);
    addText(card, QString(), QRectF(140, 8, 16, 5), QStringLiteral("Dział : "), 9);
    addText(card, QStringLiteral("qrlDzial"), QRectF(156, 8, 80, 5), {}, 9, true);
    addText(card, QString(), QRectF(240, 8, 12, 5), QStringLiteral("Rok :"), 9);
    addText(card, QStringLiteral("qrlRok"), QRectF(252, 8, 25, 5), {}, 9, true);
    const char* balances[][2] = {{"Urlop zaległy :", "UrlopZal"}, {"Urlop bieżący :", "UrlopBiez"},
        {"Razem :", "Razem"}, {"Urlop wyk. BO :", "Wykozystany_BO"}};
    for (int i = 0; i < 4; ++i) {
        addText(card, QString(), QRectF(i * 69, 14, 28, 5), QString::fromUtf8(balances[i][0]), 8);
        addText(card, QStringLiteral("qrl") + QLatin1String(balances[i][1]),
            QRectF(i * 69 + 28, 14, 40, 5), {}, 8, true);
    }
    const double label = 36;
    const double width = (277 - label) / 13;
    const double top = 21;
    addText(card, QString(), QRectF(0, top, label, 4.5), QStringLiteral("Miesiąc"), 8, true);
    for (int m = 1; m <= 13; ++m)
        addText(card, QString(), QRectF(label + (m - 1) * width, top, width, 4.5),
            m == 13 ? QStringLiteral("Razem") : QString::number(m), 8, true)
            .alignment
            = Qt::AlignRight | Qt::AlignVCenter;
    const char* rowCaptions[] = {"Należny", "Wykorzystany", "Wyk. narastaj."};
    // A table row takes two lines, days above hours, so one field feeds two labels: Nalezny_4 goes
    // to qrlNalezny_4_dni and qrlNalezny_4_godz.
    for (int r = 0; r < 3; ++r) {
        for (int half = 0; half < 2; ++half) {
            const double y = top + 5 + (r * 2 + half) * 4.5;
            addText(card, QString(), QRectF(0, y, 22, 4.5),
                half == 0 ? QString::fromUtf8(rowCaptions[r]) : QString(), 8);
            addText(card, QString(), QRectF(22, y, 14, 4.5),
                half == 0 ? QStringLiteral("dni :") : QStringLiteral("godz. :"), 8);
            for (int m = 1; m <= 13; ++m)
                addText(card,
                    QStringLiteral("qrl") + monthField(RowNames[r], m)
                        + (half == 0 ? QStringLiteral("_dni") : QStringLiteral("_godz")),
                    QRectF(label + (m - 1) * width, y, width, 4.5), {}, 8)
                    .alignment
                    = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
    card.frame.bottom = true;
    // Replaces the label texts from the dataset's current record before the card prints. The year
    // comes from A_Rok at that moment and not from the record, so A_Rok must still be the year the
    // cards were prepared for.
    card.beforePrint = [this](report::Band& band, bool&) {
        const auto set = [&](const QString& name, const QString& text) {
            if (auto* l = dynamic_cast<report::Label*>(band.element(name)))
                l->text = text;
        };
        const auto hours
            = [&](const QString& field) { return mmtPerson.fieldByName(field).asInteger(); };
        set(QStringLiteral("qrlNazwiskoImie"),
            mmtPerson.fieldByName(QStringLiteral("NazwiskoImie")).asString());
        set(QStringLiteral("qrlDzial"), mmtPerson.fieldByName(QStringLiteral("Dzial")).asString());
        set(QStringLiteral("qrlRok"), QString::number(A_Rok));
        for (const char* field : {"UrlopZal", "UrlopBiez", "Razem", "Wykozystany_BO"})
            set(QStringLiteral("qrl") + QLatin1String(field),
                DaysAndHours(hours(QLatin1String(field))));
        for (const char* row : RowNames)
            for (int m = 1; m <= 13; ++m) {
                const qint64 value = hours(monthField(row, m));
                set(QStringLiteral("qrl") + monthField(row, m) + QStringLiteral("_dni"),
                    QString::number(value / 8));
                set(QStringLiteral("qrl") + monthField(row, m) + QStringLiteral("_godz"),
                    QString::number(value % 8));
            }
    };
    report::Band& page
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    addText(page, QStringLiteral("qrlImprint"), QRectF(0, 1, 150, 4), QString(), 6);
    page.beforePrint = [](report::Band& band, bool&) {
        if (auto* imprint
            = dynamic_cast<report::Label*>(band.element(QStringLiteral("qrlImprint"))))
            imprint->text = AppGetRepMetrix();
    };
}

void TfrmRepUrlopy::FormActivate()
{
    // Appended before the try, so that post() has a record to store on the failing path too.
    // Earlier records stay, so a second call for the same employee gives him a second card.
    mmtPerson.append();
    const int person = Key_Person;
    // The record is kept with what was filled in; the failure is reported
    // after the run, so that an incomplete card is not taken for a whole one.
    try {
        fill(person);
    } catch (const std::exception& e) {
        // The name is still empty when the failure came before it was read; the id then stands in
        // for it.
        const QString name = mmtPerson.fieldByName(QStringLiteral("NazwiskoImie")).asString();
        failures_ << (name.isEmpty() ? QString::number(person) : name) + QStringLiteral(": ")
                + QString::fromUtf8(e.what());
    }
    mmtPerson.post();
}

void TfrmRepUrlopy::fill(int person)
{
    const auto set = [&](const QString& field, qint64 value) {
        mmtPerson.fieldByName(field).setAsInteger(checked(value));
    };
    const auto get = [&](const QString& field) { return mmtPerson.fieldByName(field).asInteger(); };
    mmtPerson.fieldByName(QStringLiteral("ID_Prac")).setAsInteger(person);
    // Zeros come first because later steps add to what the fields hold, and an employee without
    // events still needs numbers in his cells.
    for (const char* field : {"UrlopZal", "UrlopBiez", "Razem", "Wykozystany_BO"})
        set(QLatin1String(field), 0);
    for (const char* row : RowNames)
        for (int m = 1; m <= 13; ++m)
            set(monthField(row, m), 0);

    // The LEFT JOIN keeps an employee whose department is not found. With no row at all, name and
    // department stay unset and the leave is still worked out.
    db::QueryDataset query(QStringLiteral("qryPracownik"));
    query.setSession(firmSession());
    query.setSql(QStringList{QStringLiteral("SELECT p.Nazwisko, p.ImiePierwsze, g.NazwaGrupy"),
        QStringLiteral("FROM \"f0003Y&D\" p LEFT JOIN \"F0004Y&D\" g ON g.Id = p.Dzial"),
        QStringLiteral("WHERE p.Id = :aId")});
    query.setParam(QStringLiteral("aId"), person);
    query.open();
    if (!query.isEmpty()) {
        mmtPerson.fieldByName(QStringLiteral("NazwiskoImie"))
            .setAsString(query.fieldByName(QStringLiteral("Nazwisko")).asString() + QLatin1Char(' ')
                + query.fieldByName(QStringLiteral("ImiePierwsze")).asString());
        mmtPerson.fieldByName(QStringLiteral("Dzial"))
            .setAsString(query.fieldByName(QStringLiteral("NazwaGrupy")).asString());
    }

    // The order matters: type 1 overwrites the balances while types 2 and 3 add to them, so a type
    // 1 read later would wipe out earlier additions.
    db::QueryDataset events(QStringLiteral("tblUrlopy"));
    events.setSession(firmSession());
    events.setSql(QStringList{QStringLiteral("SELECT * FROM \"f0018Y&D\""),
        QStringLiteral("WHERE ID_Pracownika = :aPracownik AND Rok = :aRok ORDER BY ID")});
    events.setParam(QStringLiteral("aPracownik"), person);
    events.setParam(QStringLiteral("aRok"), A_Rok);
    events.open();
    for (events.first(); !events.eof(); events.next()) {
        const qint64 due = events.fieldByName(QStringLiteral("H_Ilosc_Naleznego")).asInteger();
        const qint64 used = events.fieldByName(QStringLiteral("H_Wykorzystany")).asInteger();
        const qint64 late = events.fieldByName(QStringLiteral("H_Zalegly")).asInteger();
        const qint64 type = events.fieldByName(QStringLiteral("Typ")).asInteger();
        // With due 208, late 16 and used 24, Razem is 224 and the months get 200. The year column
        // keeps 224, because BudujEwidencje takes the 24 off it.
        if (type == 1) {
            set(QStringLiteral("UrlopBiez"), due);
            set(QStringLiteral("UrlopZal"), late);
            set(QStringLiteral("Wykozystany_BO"), used);
            set(QStringLiteral("Razem"), due + late);
            for (int m = 1; m <= 12; ++m)
                set(monthField("Nalezny", m), due + late - used);
            set(monthField("Nalezny", 13), due + late);
        } else if (type == 2 || type == 3) {
            set(QStringLiteral("UrlopBiez"), get(QStringLiteral("UrlopBiez")) + due);
            set(QStringLiteral("Razem"), get(QStringLiteral("Razem")) + due);
            // An addition counts from its own month: due 16 from month 4 leaves months 1 to 3 at
            // 200 and lifts 4 to 12 to 216 and the year column to 240. A month below 1 counts from
            // January.
            const qint64 from = events.fieldByName(QStringLiteral("Miesiac")).asInteger();
            for (qint64 m = std::max<qint64>(from, 1); m <= 12; ++m)
                set(monthField("Nalezny", int(m)), get(monthField("Nalezny", int(m))) + due);
            set(monthField("Nalezny", 13), get(monthField("Nalezny", 13)) + due);
        }
    }
    BudujEwidencje(person);
}

// Turns the Nalezny fields from entitlement into what is left. It subtracts in place, so fill()
// must have set them first, and a second run on the same record would subtract the leave twice.
void TfrmRepUrlopy::BudujEwidencje(int person)
{
    const QDate start(A_Rok, 1, 1);
    const QDate end(A_Rok + 1, 1, 1);
    // Indexed by month number, so element 0 is not read here.
    const std::array<int, 13> used = ewidencja::LeaveHours(A_Rok,
        ewidencja::ReadCalendar(person, start, end), ewidencja::ReadAbsences(person, start, end));
    const auto set = [&](const QString& field, qint64 value) {
        mmtPerson.fieldByName(field).setAsInteger(checked(value));
    };
    const auto get = [&](const QString& field) { return mmtPerson.fieldByName(field).asInteger(); };
    // The monthly Wykorzyst fields leave these hours out but the year column counts them in, so it
    // can exceed the sum of the twelve months. With the figures above and 24 hours used in the
    // year, its Nalezny ends at 240 - 24 - 24 = 192, the same as December's 216 - 24.
    const qint64 before = get(QStringLiteral("Wykozystany_BO"));
    qint64 running = 0;
    for (int m = 1; m <= 12; ++m) {
        set(monthField("Wykorzyst", m), used[std::size_t(m)]);
        // With 8 hours in month 1 and 16 in month 2, running is 8, then 24, and a due of 200
        // becomes 192 and 176. The opening 24 goes into Wyk_nara, 48 in month 2, but is not
        // subtracted here, as fill() already took it off the months.
        running += used[std::size_t(m)];
        set(monthField("Nalezny", m), get(monthField("Nalezny", m)) - running);
        set(monthField("Wyk_nara", m), before + running);
    }
    set(monthField("Wykorzyst", 13), before + running);
    set(monthField("Wyk_nara", 13), before + running);
    set(monthField("Nalezny", 13), get(monthField("Nalezny", 13)) - before - running);
}
