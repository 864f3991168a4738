/*
 * Checks the additional monthly payroll list in its strip and table layouts. The tests store
 * payroll rows marked as on or off the list, and prepareBoth() builds a new data module, runs both
 * forms through the same steps and returns their pages, strips first and table second. Expected
 * figures are mostly shared by the two layouts; they part ways only in a month without rows. The
 * working period and the options are globals set by the fixture, while the header of the basic
 * list supplies the issue date and with it the year whose rules apply.
 */
#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dtmsql.h"
#include "platform/db/session.h"
#include "platform/report/render.h"
#include "reports/lists/replistaplacdodat.h"
#include "tests/fixture/firmtest.h"
#include "tests/support/reporttext.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ListaDodatkowaTest : public test::FirmTest {
protected:
    ListaDodatkowaTest()
    {
        A_Dzial = 1;
        A_Rok = 2024;
        A_Miesiac = 2;
        CurrentFirmOptions = FirmOptions();
        // For February 2024 this pattern prints as 00/02/dod/2024, the month in place of "@@" and
        // the year in place of "$$?$".
        CurrentFirmOptions.szListaDodatkowa = QStringLiteral("&&/@@/dod/$$?$");
        CurrentFirmOptions.cbxListaPlacLp = true;
        CurrentFirmOptions.cbxListaPlacData = true;
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        firmData.NazwaPelna = QStringLiteral("Firma Przykładowa");
        CurrentFirm = &firmData;
    }

    ~ListaDodatkowaTest() override
    {
        // Same order as the objects depend on being created: the data module is released first,
        // then the session that was open when it was built.
        month.reset();
        session.reset();
    }

    db::Session& rowSession() override { return *session; }

    // ListaDodatkowa1 decides whether the employee belongs to the list. It is set after the other
    // values, so `onList` overrides an entry of that name in `more`.
    void row(const QString& name, bool onList, const QVariantMap& more)
    {
        QVariantMap values = more;
        values[QStringLiteral("ListaDodatkowa1")] = onList;
        addPayrollRow({.pracownik = 1,
            .rok = A_Rok,
            .miesiac = A_Miesiac,
            .imieNazwisko = name,
            .more = values});
    }

    // The additional list takes its issue date from the header of the month's basic list, hence
    // Podstawowa 1.
    void basicList(const QVariant& issued)
    {
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Miesiac"), A_Miesiac}, {QStringLiteral("Rok"), A_Rok},
                {QStringLiteral("DataWystawienia"), issued}, {QStringLiteral("Podstawowa"), 1}});
    }

    // Both layouts, prepared as the launcher prepares them.
    std::vector<report::Document> prepareBoth()
    {
        // A new module for every call, unlike a cached one, so rows and globals changed between
        // two calls are taken into account. dtmSQL must point to it before the forms are
        // activated.
        month = std::make_unique<TdtmSQL>();
        dtmSQL = month.get();
        dtmSQL->dtmSQLCreate();
        strip = std::make_unique<TfrmRepListaPlacPelnaDodatOdcin>();
        table = std::make_unique<TfrmRepListaPlacPelnaDodatTabelka>();
        std::vector<report::Document> docs;
        // The casts give both pointers the common base type, which the braced list needs in order
        // to have a single element type.
        for (TfrmRepListaPlacDodatBase* form :
            {static_cast<TfrmRepListaPlacDodatBase*>(strip.get()),
                static_cast<TfrmRepListaPlacDodatBase*>(table.get())}) {
            form->DepartmentText = QStringLiteral("Wszystkie");
            form->FormActivate();
            // This list has one step more than FormActivate: PrepareFirstList has to run after it
            // and before the pages are prepared.
            form->PrepareFirstList();
            docs.push_back(form->QuickRep1.prepare());
        }
        return docs;
    }

    std::unique_ptr<db::Session> session;
    std::unique_ptr<TdtmSQL> month;
    std::unique_ptr<TfrmRepListaPlacPelnaDodatOdcin> strip;
    std::unique_ptr<TfrmRepListaPlacPelnaDodatTabelka> table;
    TQvFirm firmData{nullptr, nullptr};
};

// An employee off the list prints nothing and adds to no total, even when
// his row carries amounts; the words spell the figure.
TEST_F(ListaDodatkowaTest, OnlyTheListsEmployeesAndTheirTotals)
{
    basicList(QDate(2024, 2, 28));
    row(QStringLiteral("Kowalski Jan"), true,
        {{QStringLiteral("DodatPremia1"), 1000}, {QStringLiteral("DodatPremia50_1"), 200.004},
            {QStringLiteral("DodatPrzychod1"), 1200}, {QStringLiteral("DodatDowyplaty1"), 700.5},
            {QStringLiteral("DodatPrzelew1"), 100},
            {QStringLiteral("KwotaDodatOdliczonaKCH"), 93.2},
            {QStringLiteral("SkladkaOdliczonaDodat"), 80}});
    // Off the list but with amounts of his own. Counted by mistake, he would raise the payout by
    // 55, the transfers by 5 and the health total by 9.
    row(QStringLiteral("Poza Listą"), false,
        {{QStringLiteral("DodatDowyplaty1"), 55}, {QStringLiteral("DodatPrzelew1"), 5},
            {QStringLiteral("KwotaDodatOdliczonaKCH"), 9}});
    row(QStringLiteral("Nowak Anna"), true,
        {{QStringLiteral("DodatDowyplaty1"), 99.5},
            {QStringLiteral("KwotaDodatOdliczonaKCH"), 10}});
    const std::vector<report::Document> docs = prepareBoth();
    for (const report::Document& doc : docs) {
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlImieNazwisko")),
            QStringList({QStringLiteral("Kowalski Jan"), QStringLiteral("Nowak Anna")}));
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreDodat_2_1")),
            QStringList({QStringLiteral("1 200,00 zł"), QStringLiteral("0,00 zł")}));
        // 700.5 + 99.5 = 800 paid out. With the 100 transferred, the overall figure below becomes
        // 900.
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_11_3")),
            QStringList{QStringLiteral("800,00 zł")});
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSuma_11_2")),
            QStringList{QStringLiteral("100,00 zł")});
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlLacznie")),
            QStringList{QStringLiteral("900,00 zł")});
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlSlownie")),
            QStringList{QStringLiteral("dziewięćset złotych zero groszy")});
        // 93.2 + 10 = 103.20, without the 9 of the employee who is off the list.
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlSumaZdr_9_1")),
            QStringList{QStringLiteral("103,20 zł")});
        // The third health line is the collected amount less the deducted one: 93.2 - 80 = 13.20.
        // The second employee has nothing deducted, so his whole 10 remains.
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlZdr_9_3")),
            QStringList({QStringLiteral("13,20 zł"), QStringLiteral("10,00 zł")}));
        // The numbers run without a gap: the employee left out between the two does not use one
        // up.
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlLp")),
            QStringList({QStringLiteral("1"), QStringLiteral("2")}));
        const QString text = test::reportText(doc);
        EXPECT_TRUE(text.contains(QStringLiteral("Dodatkowa Lista Płac za miesiąc : LUTY")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Lista płatnicza nr: 00/02/dod/2024")));
        EXPECT_TRUE(text.contains(QStringLiteral("Strona : 1")));
        EXPECT_TRUE(text.contains(QStringLiteral("28-02-2024")));
        EXPECT_FALSE(text.contains(QStringLiteral("Poza Listą")));
    }
    // Pictures of the first pages are saved only when the environment variable names a folder.
    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        report::pageImage(docs[0].pages[0], 150)
            .save(QDir(folder).filePath(QStringLiteral("lista-dodatkowa-odcinkowa.png")));
        report::pageImage(docs[1].pages[0], 150)
            .save(QDir(folder).filePath(QStringLiteral("lista-dodatkowa-tabelkowa.png")));
    }
}

// The health lines by the list year, and the items of the former tax system.
TEST_F(ListaDodatkowaTest, ListYearsAndTheFormerTaxSystem)
{
    // Two hundred characters with a single "1" at index 159, the place of the due-health-amount
    // flag. Shortened to 150 the string no longer reaches that index, and the flag must count as
    // clear.
    QString flagged(200, QLatin1Char('0'));
    flagged[159] = QLatin1Char('1');
    struct Case {
        int year;
        QVariant issued; // the basic list's issue date; null: no basic list
        QString options;
        const char* lines[3]; // "Pobrana", "Odliczona", "Potr. z wyn."
        const char* pay;
    };
    const Case cases[] = {
        // 2002 with the due-health-amount flag: that row's own difference.
        {2002, QDate(2002, 2, 28), flagged, {"60,00 zł", "40,00 zł", "20,00 zł"}, "500,00 zł"},
        // Flag clear, or a string too short to hold it: the deducted amount twice.
        {2002, QDate(2002, 2, 28), flagged.left(150), {"40,00 zł", "40,00 zł", "0,00 zł"},
            "500,00 zł"},
        // No basic list this month: the working year, never 1899.
        {2024, QVariant(), QString(), {"40,00 zł", "15,00 zł", "25,00 zł"}, "500,00 zł"},
        // 1998: pay from the items less the tax and its correction.
        {1998, QDate(1998, 2, 27), QString(), {"40,00 zł", "40,00 zł", "0,00 zł"}, "270,00 zł"},
    };
    // The cases differ only in year, header and options; the amounts stay the same. Any change in
    // the printed lines therefore comes from the rules of the year or from the flag.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        A_Rok = c.year;
        // With no header stored, the form has to fall back on A_Rok for the year.
        if (!c.issued.isNull())
            basicList(c.issued);
        // The amounts make each source visible. In 2024 the lines are 40, 15 and 40 - 15 = 25;
        // with the 2002 flag they are 60, 40 and 20. Pay is the stored 500 except in 1998, where
        // it is 300 - 25 - 5 = 270.
        row(QStringLiteral("Kowalski Jan"), true,
            {{QStringLiteral("OpcjeEtatow"), c.options},
                {QStringLiteral("KwotaDodatKasyChorych"), 60},
                {QStringLiteral("KwotaDodatOdliczonaKCH"), 40},
                {QStringLiteral("SkladkaOdliczonaDodat"), 15},
                {QStringLiteral("DodatWynagrodz1"), 500}, {QStringLiteral("DodatPremia1"), 300},
                {QStringLiteral("DodatPodatek1"), 25}, {QStringLiteral("DodatKorektaPod1"), 5}});
        const std::vector<report::Document> docs = prepareBoth();
        for (const report::Document& doc : docs) {
            // Line numbers in the item names start at 1, the array of expected texts at 0.
            for (int line = 0; line < 3; ++line)
                EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlZdr_9_%1").arg(line + 1)),
                    QStringList{QString::fromUtf8(c.lines[line])});
            EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreDodat_11_1")),
                QStringList{QString::fromUtf8(c.pay)});
        }
        // The year comes from the header's issue date, or from A_Rok in the case that has no
        // header.
        EXPECT_EQ(table->ListYear(), c.year);
        // Next case: a clean month.
        session->execSql(QStringLiteral("DELETE FROM \"f0001Y&D\""), {}, FirmDbPath);
        session->execSql(QStringLiteral("DELETE FROM \"f0012Y&D\""), {}, FirmDbPath);
    }
}

TEST_F(ListaDodatkowaTest, AMonthWithoutRows)
{
    // Neither rows nor a basic header are stored, so both forms start from an empty month.
    const std::vector<report::Document> docs = prepareBoth();
    // The strips still print their page with zero totals; the table prints none.
    ASSERT_EQ(docs[0].pageCount(), 1);
    // The strips still print their summary, so the overall figure must be there and read zero.
    EXPECT_EQ(test::itemTexts(docs[0], QStringLiteral("qrlLacznie")),
        QStringList{QStringLiteral("0,00 zł")});
    // An empty table has no first page, so its page list must not be indexed here as the tests
    // above do.
    EXPECT_EQ(docs[1].pageCount(), 0);
}

} // namespace
