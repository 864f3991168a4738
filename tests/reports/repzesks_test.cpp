/*
 * Checks the accounting summary of payroll by department, for one month and for a whole year. The
 * fixture opens a session, sets the working period in globals and names two departments, and each
 * test adds payroll rows with the amounts it needs. monthly() takes a list kind through activation
 * and month selection to a finished document, while the yearly test drives one form through the
 * months itself. Results are read as printed texts, by item names that end in a cell number:
 * "qreDzial_" for department footers and "qreSuma_" for the grand total.
 */
#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "platform/db/session.h"
#include "platform/report/render.h"
#include "reports/lists/repzesks.h"
#include "tests/fixture/firmtest.h"
#include "tests/support/reporttext.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ZestawienieKsiegoweTest : public test::FirmTest {
protected:
    ZestawienieKsiegoweTest()
    {
        // The working department is 1, yet the rows of the tests lie in 2 and 3 and still print:
        // the summary is not limited to A_Dzial.
        A_Dzial = 1;
        A_Rok = 2024;
        A_Miesiac = 3;
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        firmData.NazwaPelna = QStringLiteral("Firma Przykładowa");
        CurrentFirm = &firmData;
        // The ID is what row() passes as its department, and the name is what the report prints
        // for it. The session has to be attached before these rows are added.
        addFirmRow(QStringLiteral("f0004Y&D"),
            {{QStringLiteral("ID"), 2},
                {QStringLiteral("NazwaGrupy"), QStringLiteral("Produkcja")}});
        addFirmRow(QStringLiteral("f0004Y&D"),
            {{QStringLiteral("ID"), 3}, {QStringLiteral("NazwaGrupy"), QStringLiteral("Handel")}});
    }

    ~ZestawienieKsiegoweTest() override { session.reset(); }

    db::Session& rowSession() override { return *session; }

    // The month defaults to the working month 3, and the yearly test passes its own. The year is
    // read from A_Rok at the time of the call, so a test that changes the year must do so before
    // adding rows.
    void row(int dzial, const QVariantMap& more, int miesiac = 3)
    {
        addPayrollRow({.pracownik = 1,
            .rok = A_Rok,
            .miesiac = miesiac,
            .dzial = dzial,
            .imieNazwisko = QStringLiteral("Kowalski Jan"),
            .more = more});
    }

    report::Document monthly(int kind)
    {
        form = std::make_unique<TfrmRepZestawienieKsiegowe>();
        // The kind is set before activation and before the month is read, so both steps already
        // see it. A fresh form for each call keeps sums of an earlier kind out of the next one.
        form->ListKind = kind;
        form->FormActivate();
        form->PrepareMiesiac();
        return form->QuickRep1.prepare();
    }

    std::unique_ptr<db::Session> session;
    std::unique_ptr<TfrmRepZestawienieKsiegowe> form;
    TQvFirm firmData{nullptr, nullptr};
};

TEST_F(ZestawienieKsiegoweTest, DepartmentsAndTheirTotals)
{
    // With the option of a due health amount set; a short option string
    // neither splits the first addition nor sets that option.
    QString options(200, QLatin1Char('0'));
    // Indexes count from 0, so 90 and 91 are the positions 91-92 named further down.
    options[90] = QLatin1Char('1');
    options[91] = QLatin1Char('0');
    row(2,
        {{QStringLiteral("PlacaPodstawowa"), 3000}, {QStringLiteral("Wyplata"), 2000.004},
            {QStringLiteral("SkladkaPobrana"), 270}, {QStringLiteral("SkladkaOdliczona"), 232.5},
            {QStringLiteral("DodatDodatek1_1"), 100}, {QStringLiteral("OpcjeEtatow"), options},
            {QStringLiteral("DodatNadliczb1"), 40}, {QStringLiteral("DodatDowyplaty1"), 60}});
    row(3,
        {{QStringLiteral("PlacaPodstawowa"), 1000}, {QStringLiteral("Wyplata"), 800},
            {QStringLiteral("SkladkaPobrana"), 90}, {QStringLiteral("DodatDodatek1_1"), 50},
            {QStringLiteral("OpcjeEtatow"), QStringLiteral("00000")}});
    // This second row of department 2 comes after the row of department 3. The report still prints
    // just two sections, so it must bring the rows of a department together and not rely on the
    // order in which they were added.
    row(2, {{QStringLiteral("PlacaPodstawowa"), 500}, {QStringLiteral("SkladkaPobrana"), 10}});

    report::Document doc = monthly(TfrmRepZestawienieKsiegowe::Basic);
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlDzial")),
        QStringList({QStringLiteral("Produkcja"), QStringLiteral("Handel")}));
    // Department 2 adds 3000 + 500 from its two rows, and department 3 has 1000, which makes 4500
    // in the total below.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreDzial_1_1")),
        QStringList({QStringLiteral("3 500,00 zł"), QStringLiteral("1 000,00 zł")}));
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_1_1")),
        QStringList{QStringLiteral("4 500,00 zł")});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreDzial_11_4")),
        QStringList({QStringLiteral("2 000,00 zł"), QStringLiteral("800,00 zł")}));
    // Health per department starts afresh, the total is over all.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreDzial_8_1")),
        QStringList({QStringLiteral("280,00 zł"), QStringLiteral("90,00 zł")}));
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_8_1")),
        QStringList{QStringLiteral("370,00 zł")});
    // What was collected less what was deducted: (270 + 90 + 10) - 232.5 = 137.5. The rows without
    // a deducted amount count as 0.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_8_3")),
        QStringList{QStringLiteral("137,50 zł")});
    // The basic list has no overtime column.
    EXPECT_TRUE(test::itemTexts(doc, QStringLiteral("qreSuma_4_3")).isEmpty());
    const QString text = test::reportText(doc);
    EXPECT_TRUE(text.contains(
        QStringLiteral("Zestawienie księgowe z List podstawowych za miesiąc : MARZEC")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("RAZEM")));
    EXPECT_TRUE(text.contains(QStringLiteral("Strona : 1")));
    // No list is entered in f0012Y&D here, and the year is that of A_Rok.
    EXPECT_EQ(form->ListYear(), 2024);

    // The additional list: the first addition goes by positions 91-92
    // ("10": to PDOF only), the items of the basic list print 0.
    doc = monthly(TfrmRepZestawienieKsiegowe::Additional);
    // Just the 100 of the first row arrives here. The 50 of department 3 stays out, as its option
    // string of five characters does not reach position 91.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_4_2")),
        QStringList{QStringLiteral("100,00 zł")});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_2_1")),
        QStringList{QStringLiteral("0,00 zł")});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_4_3")),
        QStringList{QStringLiteral("40,00 zł")});
    // These cells belong to the basic list. They must print a zero and not vanish, as a missing
    // item would give an empty list of texts and fail the comparison.
    for (const char* zero : {"qreSuma_1_1", "qreSuma_2_2", "qreSuma_2_3", "qreSuma_9_2",
             "qreSuma_9_3", "qreSuma_9_4", "qreSuma_11_1", "qreSuma_11_2"})
        EXPECT_EQ(test::itemTexts(doc, QLatin1String(zero)), QStringList{QStringLiteral("0,00 zł")})
            << zero;
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_11_4")),
        QStringList{QStringLiteral("60,00 zł")});
    EXPECT_TRUE(test::reportText(doc).contains(QStringLiteral("List dodatkowych")));

    doc = monthly(TfrmRepZestawienieKsiegowe::Both);
    // Both kinds together: 2000.004 + 800 from the basic list and 60 from the additional one make
    // 2860.004, printed as 2 860,00.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_11_4")),
        QStringList{QStringLiteral("2 860,00 zł")});
    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        report::pageImage(doc.pages[0], 150)
            .save(QDir(folder).filePath(QStringLiteral("zestawienie-ksiegowe.png")));
}

// One department: its footer equals "RAZEM".
TEST_F(ZestawienieKsiegoweTest, OneDepartmentFooterIsTheTotal)
{
    row(2, {{QStringLiteral("Przychod"), 4000}, {QStringLiteral("Dochod"), 3500}});
    row(2, {{QStringLiteral("Przychod"), 1000}, {QStringLiteral("Dochod"), 800}});
    const report::Document doc = monthly(TfrmRepZestawienieKsiegowe::Basic);
    for (const char* cell : {"5_1", "6_1", "10_1", "11_4"})
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreDzial_%1").arg(QLatin1String(cell))),
            test::itemTexts(doc, QStringLiteral("qreSuma_%1").arg(QLatin1String(cell))))
            << cell;
    // The comparisons above would also hold if both cells were zero or missing, so one total is
    // pinned to its figure: 4000 + 1000.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_5_1")),
        QStringList{QStringLiteral("5 000,00 zł")});
}

// The year's summary: one report for each month that has rows, each with its own figures.
TEST_F(ZestawienieKsiegoweTest, YearlyFromMarch)
{
    // The amounts grow with the month, 100 * m and m, so a printed figure tells which month it
    // came from.
    for (int m = 3; m <= 12; ++m)
        row(2, {{QStringLiteral("Wyplata"), 100 * m}, {QStringLiteral("SkladkaPobrana"), m}}, m);
    form = std::make_unique<TfrmRepZestawienieKsiegowe>();
    form->FormActivate();
    QStringList payouts;
    QStringList health;
    for (int m = 1; m <= 12; ++m) {
        // Months 1 and 2 have no rows and return false; they are skipped before anything is
        // printed, which leaves the ten reports asserted below.
        if (!form->PrepareMiesiacNr(m))
            continue;
        const report::Document doc = form->QuickRep1.prepare();
        payouts += test::itemTexts(doc, QStringLiteral("qreSuma_11_4"));
        health += test::itemTexts(doc, QStringLiteral("qreSuma_8_1"));
        // The month's query is closed before the same form is pointed at the next month.
        form->qryEtaty.close();
    }
    ASSERT_EQ(payouts.size(), 10);
    EXPECT_EQ(payouts.first(), QStringLiteral("300,00 zł"));
    // December alone is 100 * 12. If sums carried over from month to month, this would be 100 * (3
    // + ... + 12) = 7500, and the health amount 75 instead of 12.
    EXPECT_EQ(payouts.last(), QStringLiteral("1 200,00 zł"));
    EXPECT_EQ(health.first(), QStringLiteral("3,00 zł"));
    EXPECT_EQ(health.last(), QStringLiteral("12,00 zł"));
}

// A list of 2002 issued in that year: the former health amounts; the
// due-health-amount option set.
TEST_F(ZestawienieKsiegoweTest, FormerHealthAmounts)
{
    // Changed before the rows are added, as row() takes its year from here.
    A_Rok = 2002;
    addFirmRow(QStringLiteral("f0012Y&D"),
        {{QStringLiteral("Miesiac"), 3}, {QStringLiteral("Rok"), 2002},
            {QStringLiteral("DataWystawienia"), QDate(2002, 3, 29)},
            {QStringLiteral("Podstawowa"), 1}});
    QString options(200, QLatin1Char('0'));
    options[159] = QLatin1Char('1');
    row(2,
        {{QStringLiteral("KwotaKasyChorych"), 100}, {QStringLiteral("KwotaZKasaChorych"), 10},
            {QStringLiteral("KwotaOdliczonaKCH"), 80}, {QStringLiteral("OpcjeEtatow"), options}});
    const report::Document doc = monthly(TfrmRepZestawienieKsiegowe::Basic);
    EXPECT_EQ(form->ListYear(), 2002);
    // The figures agree with 100 - 10 = 90 for the first cell and, after the 80 deducted, 90 - 80
    // = 10 for the third.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_8_1")),
        QStringList{QStringLiteral("90,00 zł")});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_8_2")),
        QStringList{QStringLiteral("80,00 zł")});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_8_3")),
        QStringList{QStringLiteral("10,00 zł")});
}

} // namespace
