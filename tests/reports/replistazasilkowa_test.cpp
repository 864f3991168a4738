/*
 * Prints the benefit list in a table and a strip layout from the same payroll rows and checks that
 * each picks its own rows and sums. The constructor sets the month, list options and firm globals,
 * which have to be in place before row() and the forms are used. prepare() creates the shared data
 * module on first use, activates the form and renders it. In both tests the rows are added before
 * that first call.
 */
#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dtmsql.h"
#include "platform/db/session.h"
#include "platform/report/render.h"
#include "reports/lists/replistazasilkowa.h"
#include "tests/fixture/firmtest.h"
#include "tests/support/reporttext.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ListaZasilkowaTest : public test::FirmTest {
protected:
    ListaZasilkowaTest()
    {
        A_Dzial = 1;
        A_Rok = 2024;
        A_Miesiac = 6;
        CurrentFirmOptions = FirmOptions();
        // Goes with the row numbers that the first test reads from qrlLp.
        CurrentFirmOptions.cbxListaPlacLp = true;
        // The benefit list prints its issue date all the same.
        CurrentFirmOptions.cbxListaPlacData = false;
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        firmData.NazwaPelna = QStringLiteral("Firma Przykładowa");
        CurrentFirm = &firmData;
    }

    // The data module is dropped before the session and before firmData.
    ~ListaZasilkowaTest() override
    {
        month.reset();
        session.reset();
    }

    db::Session& rowSession() override { return *session; }

    // Every row is for employee 1 and differs in name and amounts only, yet each one is listed on
    // its own.
    void row(const QString& name, const QVariantMap& more)
    {
        addPayrollRow({.pracownik = 1,
            .rok = A_Rok,
            .miesiac = A_Miesiac,
            .imieNazwisko = name,
            .more = more});
    }

    // Form is deduced from the pointer, so a table and a strip can be held side by side. The
    // second call finds month set and reuses the data module.
    template <class Form> report::Document prepare(std::unique_ptr<Form>& form)
    {
        if (!month) {
            month = std::make_unique<TdtmSQL>();
            dtmSQL = month.get();
            dtmSQL->dtmSQLCreate();
        }
        form = std::make_unique<Form>();
        form->DepartmentText = QStringLiteral("Wszystkie");
        form->FormActivate();
        return form->QuickRep1.prepare();
    }

    std::unique_ptr<db::Session> session;
    std::unique_ptr<TdtmSQL> month;
    TQvFirm firmData{nullptr, nullptr};
};

// The two layouts choose their rows differently, and the two benefit sets differ.
TEST_F(ListaZasilkowaTest, TheTwoFiltersAndTheTwoBenefitSets)
{
    // The issue date comes from this firm row, which carries the same year and month as the
    // payroll rows. Both layouts must print it as 28-06-2024.
    addFirmRow(QStringLiteral("f0012Y&D"),
        {{QStringLiteral("Miesiac"), A_Miesiac}, {QStringLiteral("Rok"), A_Rok},
            {QStringLiteral("DataWystawienia"), QDate(2024, 6, 28)},
            {QStringLiteral("Podstawowa"), 1}});
    // The benefit of 500.005 tests rounding: it is expected as 500,01.
    row(QStringLiteral("Chorowity Jan"),
        {{QStringLiteral("ZChorobowy"), 500.005}, {QStringLiteral("ZPodatek"), 40},
            {QStringLiteral("ZWyplata"), 460}});
    // This row has a transfer but no ZWyplata. The strips list it and the table leaves it out.
    row(QStringLiteral("Wychowawcza Anna"),
        {{QStringLiteral("ZWychowawczy"), 300}, {QStringLiteral("ZPrzelew"), 300}});
    // This row has a benefit but no payment of either kind. The table lists it and the strips
    // leave it out.
    row(QStringLiteral("Wyrównawczy Piotr"), {{QStringLiteral("ZWyrownawczy"), 200}});
    row(QStringLiteral("Bez Zasiłku"), {});

    std::unique_ptr<TfrmRepListaZasilkowa> table;
    const report::Document t = prepare(table);
    EXPECT_EQ(test::itemTexts(t, QStringLiteral("qrlImieNazwisko")),
        QStringList({QStringLiteral("Chorowity Jan"), QStringLiteral("Wyrównawczy Piotr")}));
    // ZWyrownawczy isn't part of the row's own sum, so the second row shows 0,00 although it was
    // chosen for the list.
    EXPECT_EQ(test::itemTexts(t, QStringLiteral("qreSumaZas")),
        QStringList({QStringLiteral("500,01"), QStringLiteral("0,00")}));
    // The benefits total counts the 200.00 the row's own sum leaves out.
    EXPECT_EQ(
        test::itemTexts(t, QStringLiteral("qrlSumaZas")), QStringList{QStringLiteral("700,01 zł")});
    // Only one value is expected for two listed rows, so the row without this amount prints
    // nothing here.
    EXPECT_EQ(
        test::itemTexts(t, QStringLiteral("qreSuma_2_1")), QStringList{QStringLiteral("500,01")});
    // The amount to pay comes from Chorowity's ZWyplata of 460 alone, as the other listed row has
    // no payment.
    EXPECT_EQ(
        test::itemTexts(t, QStringLiteral("qrlLacznie")), QStringList{QStringLiteral("460,00 zł")});
    EXPECT_EQ(test::itemTexts(t, QStringLiteral("qrlSlownie")),
        QStringList{QStringLiteral("czterysta sześćdziesiąt złotych zero groszy")});
    EXPECT_EQ(test::itemTexts(t, QStringLiteral("qrlLp")),
        QStringList({QStringLiteral("1"), QStringLiteral("2")}));

    std::unique_ptr<TfrmRepListaZasilkowaOdcinkowa> strip;
    // The table form and its document stay alive, because both documents are compared again below.
    const report::Document s = prepare(strip);
    EXPECT_EQ(test::itemTexts(s, QStringLiteral("qrlImieNazwisko")),
        QStringList({QStringLiteral("Chorowity Jan"), QStringLiteral("Wychowawcza Anna")}));
    // ZWychowawczy does count in the strips' row sum, which gives 300,00 for the second row.
    EXPECT_EQ(test::itemTexts(s, QStringLiteral("qreSumaZas")),
        QStringList({QStringLiteral("500,01"), QStringLiteral("300,00")}));
    // Here payments and transfers are added: 460 from ZWyplata and 300 from ZPrzelew make 760,00.
    EXPECT_EQ(
        test::itemTexts(s, QStringLiteral("qrlLacznie")), QStringList{QStringLiteral("760,00 zł")});
    EXPECT_EQ(test::itemTexts(s, QStringLiteral("qrlSlownie")),
        QStringList{QStringLiteral("siedemset sześćdziesiąt złotych zero groszy")});

    // The loop goes over pointers, so the documents aren't copied.
    for (const report::Document* doc : {&t, &s}) {
        const QString text = test::reportText(*doc);
        EXPECT_TRUE(text.contains(QStringLiteral("Lista zasiłkowa za miesiąc : CZERWIEC")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Data wystawienia : 28-06-2024")));
        EXPECT_TRUE(text.contains(QStringLiteral("Strona : 1")));
    }
    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        report::pageImage(t.pages[0], 150)
            .save(QDir(folder).filePath(QStringLiteral("lista-zasilkowa-tabelkowa.png")));
        report::pageImage(s.pages[0], 150)
            .save(QDir(folder).filePath(QStringLiteral("lista-zasilkowa-odcinkowa.png")));
    }
}

// The month has a payroll row, but neither layout selects it. Both still print a page with a zero
// total and no names.
TEST_F(ListaZasilkowaTest, AMonthWithoutBenefitsStillPrintsAPage)
{
    row(QStringLiteral("Bez Zasiłku"), {});
    std::unique_ptr<TfrmRepListaZasilkowa> table;
    std::unique_ptr<TfrmRepListaZasilkowaOdcinkowa> strip;
    // The braces run the two prepare() calls from left to right, and both documents exist before
    // the first check.
    for (const report::Document& doc : {prepare(table), prepare(strip)}) {
        // A wrong page count ends the test at once, so the strip isn't checked after the table has
        // failed.
        ASSERT_EQ(doc.pageCount(), 1);
        EXPECT_TRUE(test::itemTexts(doc, QStringLiteral("qrlImieNazwisko")).isEmpty());
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlSumaZas")),
            QStringList{QStringLiteral("0,00 zł")});
    }
}

} // namespace
