/*
 * Checks the basic monthly payroll list in its two layouts, strips and a full table. The tests
 * write payroll rows and list headers into the firm's database, and prepare() then builds the
 * month's data module, activates a form and returns its pages, whose items are read by name.
 * Period, department, options and firm are globals that the fixture sets for every test. The data
 * module is built once and shared by later calls, so a test that changes the year or the
 * department must reset `month` before preparing again.
 */
#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dtmsql.h"
#include "platform/db/session.h"
#include "platform/report/render.h"
#include "reports/lists/replistaplac.h"
#include "tests/fixture/firmtest.h"
#include "tests/support/reporttext.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ListaPlacTest : public test::FirmTest {
protected:
    ListaPlacTest()
    {
        // Department 1 stands for all of them: with this value rows of departments 1 and 2 both
        // print, with 2 only its own.
        A_Dzial = 1;
        A_Rok = 2019;
        A_Miesiac = 3;
        CurrentFirmOptions = FirmOptions();
        // For March 2019 this pattern prints as 00/03/ofp/2019: "@@" gives the month in two digits
        // and "$$?$" the year.
        CurrentFirmOptions.szListaPodstawowa = QStringLiteral("&&/@@/ofp/$$?$");
        CurrentFirmOptions.cbxListaPlacLp = true;
        CurrentFirmOptions.cbxListaPlacData = true;
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        firmData.NazwaPelna = QStringLiteral("Firma Przykładowa");
        // The global points into the fixture, so it is valid only as long as this test object
        // lives.
        CurrentFirm = &firmData;
    }

    ~ListaPlacTest() override
    {
        // The data module goes before the session that was open when it was built, and both go
        // before the base class is torn down.
        month.reset();
        session.reset();
    }

    db::Session& rowSession() override { return *session; }

    // The period is taken from A_Rok and A_Miesiac at the time of the call, so a test that moves
    // to another year must set them first.
    qint64 row(const QString& name, const QVariantMap& more, int dzial = 1)
    {
        return addPayrollRow({.pracownik = 1,
            .rok = A_Rok,
            .miesiac = A_Miesiac,
            .dzial = dzial,
            .imieNazwisko = name,
            .more = more});
    }

    // The header of a list. With `podstawowa` 0 it describes an additional list, which must not
    // lend its date to the basic one.
    void list(const QDate& issued, int podstawowa = 1)
    {
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Miesiac"), A_Miesiac}, {QStringLiteral("Rok"), A_Rok},
                {QStringLiteral("DataWystawienia"), issued},
                {QStringLiteral("Podstawowa"), podstawowa}});
    }

    // The pages of one layout, prepared as the preview prepares them.
    template <class Form> report::Document prepare(std::unique_ptr<Form>& form)
    {
        // Built only when missing, so that both layouts read the same data. The globals must
        // already have their final values here.
        if (!month) {
            month = std::make_unique<TdtmSQL>();
            dtmSQL = month.get();
            dtmSQL->dtmSQLCreate();
        }
        // The caller owns the form, which allows a test to prepare it again or query it
        // afterwards. Passing the same pointer twice replaces the earlier form.
        form = std::make_unique<Form>();
        form->DepartmentText = QStringLiteral("Wszystkie");
        form->FormActivate();
        return form->QuickRep1.prepare();
    }

    std::unique_ptr<db::Session> session;
    std::unique_ptr<TdtmSQL> month;
    TQvFirm firmData{nullptr, nullptr};
};

// Both layouts print the same figures from the rounded copy.
TEST_F(ListaPlacTest, RoundedCopyTotalsAndWordsInBothLayouts)
{
    list(QDate(2019, 4, 10));
    // 100.005 is to print as 100,01 and 200.004 as 200,00. The second row also has revenue 100
    // against contributions of 150, a difference of -50.
    row(QStringLiteral("Kowalski Jan"),
        {{QStringLiteral("Wyplata"), 100.005}, {QStringLiteral("PrzelewWyplaty"), 50}});
    row(QStringLiteral("Nowak Anna"),
        {{QStringLiteral("Wyplata"), 200.004}, {QStringLiteral("Przychod"), 100},
            {QStringLiteral("ZUSKwotaEmeryt_Pracownik"), 150}});
    std::unique_ptr<TfrmRepListaPlac> strip;
    std::unique_ptr<TfrmRepListaPlacPelnaTabelka> table;
    const report::Document documents[] = {prepare(strip), prepare(table)};
    for (const report::Document& doc : documents) {
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreEtaty_12_4")),
            QStringList({QStringLiteral("100,01 zł"), QStringLiteral("200,00 zł")}));
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlSuma_12_4")),
            QStringList{QStringLiteral("300,01 zł")});
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlSuma_12_3")),
            QStringList{QStringLiteral("50,00 zł")});
        // Cash and transfers together: 300.01 + 50 = 350.01. The amount in words below must spell
        // this same figure.
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlLacznie")),
            QStringList{QStringLiteral("350,01 zł")});
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlSlownie")),
            QStringList{QStringLiteral("trzysta pięćdziesiąt złotych jeden grosz")});
        // Revenue less contributions below zero prints 0.
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreEtaty_6_2")),
            QStringList({QStringLiteral("0,00 zł"), QStringLiteral("0,00 zł")}));
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlLp")),
            QStringList({QStringLiteral("1"), QStringLiteral("2")}));
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlNumerListy")),
            QStringList{QStringLiteral("Lista płatnicza nr: 00/03/ofp/2019")});
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlDataWystawienia")),
            QStringList{QStringLiteral("10-04-2019")});
    }
    // The revenue-less-contributions total is kept at zero only in the table layout.
    EXPECT_EQ(test::itemTexts(documents[0], QStringLiteral("qreSuma_6_2")),
        QStringList{QStringLiteral("-50,00 zł")});
    // The rows print 0,00 in both layouts, yet the strips still add the -50 into their total, so
    // there the total is not the sum of the printed rows.
    EXPECT_EQ(test::itemTexts(documents[1], QStringLiteral("qreSuma_6_2")),
        QStringList{QStringLiteral("0,00 zł")});
    // Printed twice, the same totals: they start from zero at every preparation.
    const report::Document again = strip->QuickRep1.prepare();
    EXPECT_EQ(test::itemTexts(again, QStringLiteral("qrlSuma_12_4")),
        QStringList{QStringLiteral("300,01 zł")});
    EXPECT_EQ(test::itemTexts(again, QStringLiteral("qrlSuma_12_3")),
        QStringList{QStringLiteral("50,00 zł")});

    // The pictures are written only when the environment variable names a folder; an ordinary run
    // leaves no files behind.
    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        report::pageImage(documents[0].pages[0], 150)
            .save(QDir(folder).filePath(QStringLiteral("lista-odcinkowa.png")));
        report::pageImage(documents[1].pages[0], 150)
            .save(QDir(folder).filePath(QStringLiteral("lista-tabelkowa.png")));
    }
    const QString printed = test::reportText(documents[1]);
    EXPECT_TRUE(printed.contains(QStringLiteral("Podstawowa Lista Płac za miesiąc : MARZEC")))
        << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Strona : 1")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Kowalski Jan")));
    EXPECT_TRUE(printed.contains(QStringLiteral("RAZEM")));
}

TEST_F(ListaPlacTest, OptionsDepartmentsAndTheListHeader)
{
    // An additional list of the month is not the basic list's header.
    list(QDate(2019, 3, 20), 0);
    row(QStringLiteral("Kowalski Jan"), {{QStringLiteral("Wyplata"), 10}}, 1);
    row(QStringLiteral("Zieliński Piotr"), {{QStringLiteral("Wyplata"), 20}}, 2);
    CurrentFirmOptions.cbxListaPlacLp = false;
    CurrentFirmOptions.cbxListaPlacData = false;
    std::unique_ptr<TfrmRepListaPlac> strip;
    report::Document doc = prepare(strip);
    EXPECT_TRUE(test::itemTexts(doc, QStringLiteral("qrlLp")).isEmpty());
    EXPECT_TRUE(test::itemTexts(doc, QStringLiteral("qrlLpCaption")).isEmpty());
    EXPECT_TRUE(test::itemTexts(doc, QStringLiteral("qrlDataWystawieniaCaption")).isEmpty());
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlImieNazwisko")).size(), 2);
    // Without a basic header the year falls back to the working year and the issue date stays
    // invalid.
    EXPECT_EQ(strip->ListYear(), 2019);
    EXPECT_FALSE(strip->IssueDate().isValid());

    A_Dzial = 2;
    // Drops the module built for all departments. Without this prepare() would reuse it despite
    // the new A_Dzial.
    month.reset();
    doc = prepare(strip);
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlImieNazwisko")),
        QStringList{QStringLiteral("Zieliński Piotr")});
}

TEST_F(ListaPlacTest, HealthLinesAndTheFormerTaxSystem)
{
    // A list of 2002 with the due-health-amount option clear: both lines show the deducted amount.
    A_Rok = 2002;
    list(QDate(2002, 3, 31));
    QString options(200, QLatin1Char('0'));
    // The flag is clear, so both lines show 40 - 5 = 35 and the 60 is ignored.
    row(QStringLiteral("Kowalski Jan"),
        {{QStringLiteral("KwotaOdliczonaKCH"), 40}, {QStringLiteral("KwotaZOdliczonaKCH"), 5},
            {QStringLiteral("KwotaKasyChorych"), 60}, {QStringLiteral("OpcjeEtatow"), options}});
    // Index 159, counted from zero, holds the due-health-amount option. The first row keeps its
    // own copy of the string, so the change affects only the second.
    options[159] = QLatin1Char('1');
    row(QStringLiteral("Nowak Anna"),
        {{QStringLiteral("KwotaOdliczonaKCH"), 40}, {QStringLiteral("KwotaKasyChorych"), 60},
            {QStringLiteral("KwotaZKasaChorych"), 3}, {QStringLiteral("OpcjeEtatow"), options}});
    std::unique_ptr<TfrmRepListaPlacPelnaTabelka> table;
    report::Document doc = prepare(table);
    // With the flag set the first line shows the due amount, 60 - 3 = 57, and the second the
    // deducted 40. The choice is made row by row, and the total below adds the mixed results: 35 +
    // 57 = 92.
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlZdr_9_1")),
        QStringList({QStringLiteral("35,00 zł"), QStringLiteral("57,00 zł")}));
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlZdr_9_2")),
        QStringList({QStringLiteral("35,00 zł"), QStringLiteral("40,00 zł")}));
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlSumaZdr_9_1")),
        QStringList{QStringLiteral("92,00 zł")});

    // 1998: pay and revenue from the items, not the row's totals.
    A_Rok = 1998;
    month.reset();
    list(QDate(1998, 3, 31));
    // The stored totals are set to 1 so that using them would be obvious. Pay must come out as
    // 1000 + 200 - 150 = 1050 and revenue as 1200.
    row(QStringLiteral("Kowalski Jan"),
        {{QStringLiteral("PlacaPodstawowa"), 1000}, {QStringLiteral("Premia"), 200},
            {QStringLiteral("Podatek"), 150}, {QStringLiteral("Wynagrodzenie"), 1},
            {QStringLiteral("Przychod"), 1}});
    doc = prepare(table);
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreEtaty_11_1")),
        QStringList{QStringLiteral("1 050,00 zł")});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreEtaty_6_1")),
        QStringList{QStringLiteral("1 200,00 zł")});
}

TEST_F(ListaPlacTest, AnEmptyPeriodStillPrintsAPage)
{
    // Neither rows nor a header exist for the month, and the summary must still print its zeros,
    // in figures and in words.
    std::unique_ptr<TfrmRepListaPlac> strip;
    const report::Document doc = prepare(strip);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(
        test::itemTexts(doc, QStringLiteral("qrlLacznie")), QStringList{QStringLiteral("0,00 zł")});
    EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlSlownie")),
        QStringList{QStringLiteral("zero złotych zero groszy")});
}

} // namespace
