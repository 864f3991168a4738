/*
 * Prints lists of payroll deductions and allowances, each in a table and a strip layout, and
 * compares the rendered text with expected values. The fixture constructor fills the department,
 * year, month and firm globals, and row() takes the same year and month for its payroll rows.
 * prepare() creates the data module on first use, then builds and activates a form and returns its
 * document. The big test writes its items and rows before the first prepare(), so the module and
 * the forms start with the data in place. Checks look up printed items by name, or ask the form
 * for a heading.
 */
#include "admin/qvfirm.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "data/dtmsql.h"
#include "platform/db/session.h"
#include "platform/report/render.h"
#include "reports/lists/replistapotracen.h"
#include "tests/fixture/firmtest.h"
#include "tests/support/reporttext.h"

#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ListaPozycjiTest : public test::FirmTest {
protected:
    ListaPozycjiTest()
    {
        A_Dzial = 1;
        A_Rok = 2024;
        A_Miesiac = 4;
        CurrentFirmOptions = FirmOptions();
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        firmData.NazwaPelna = QStringLiteral("Firma Przykładowa");
        CurrentFirm = &firmData;
    }

    // The data module goes first, while the session and firmData still exist; the base fixture is
    // torn down after both.
    ~ListaPozycjiTest() override
    {
        month.reset();
        session.reset();
    }

    db::Session& rowSession() override { return *session; }

    // Defines one list item. Type "P" supplies deduction headings and "D" allowance headings,
    // number is the item's position in the list, and a '|' in printName splits the heading into
    // two lines.
    void item(const char* type, int number, const QString& printName)
    {
        addFirmRow(QStringLiteral("f0013Y&D"),
            {{QStringLiteral("TypDanych"), QLatin1String(type)},
                {QStringLiteral("NumerNaLiscie"), number},
                {QStringLiteral("PrintName"), printName}});
    }

    // Every row belongs to employee 1, so only the name tells the printed lines apart. The amounts
    // come in through more, keyed by field name.
    void row(const QString& name, const QVariantMap& more)
    {
        addPayrollRow({.pracownik = 1,
            .rok = A_Rok,
            .miesiac = A_Miesiac,
            .imieNazwisko = name,
            .more = more});
    }

    // The form is handed back through the pointer so that the caller can still call Heading()
    // after the document is made. Form has to be named explicitly, since the parameter has the
    // base type.
    template <class Form> report::Document prepare(std::unique_ptr<TfrmRepListaPozycjiBase>& form)
    {
        // One data module serves all forms of a test. The global dtmSQL must be set before
        // dtmSQLCreate() is called through it.
        if (!month) {
            month = std::make_unique<TdtmSQL>();
            dtmSQL = month.get();
            dtmSQL->dtmSQLCreate();
        }
        // When the pointer already holds a form, the new one is constructed before the old one is
        // destroyed, so two forms exist for a moment.
        form = std::make_unique<Form>();
        form->DepartmentText = QStringLiteral("Wszystkie");
        form->FormActivate();
        return form->QuickRep1.prepare();
    }

    std::unique_ptr<db::Session> session;
    std::unique_ptr<TdtmSQL> month;
    TQvFirm firmData{nullptr, nullptr};
};

// The totals include the negative corrections. Deductions give 120.004 + 30 - 50 = 100.004,
// printed as 100,00, and allowances give 400 - 50 = 350,00. The same sums must come out in words.
TEST_F(ListaPozycjiTest, TheFourListsPrintTheirItemsHeadingsAndTotals)
{
    item("P", 1, QStringLiteral("Składka|związkowa"));
    item("P", 2, QStringLiteral("Pożyczka"));
    item("D", 1, QStringLiteral("Dodatek|funkcyjny"));
    // Items 3 to 10 have no row: their headings stay empty.
    row(QStringLiteral("Kowalski Jan"),
        {{QStringLiteral("DodatPotracenie1"), 120.004}, {QStringLiteral("DodatPotracenie2"), 30},
            {QStringLiteral("DodatDodatek1"), 400}});
    // Only a negative correction: printed.
    row(QStringLiteral("Nowak Anna"),
        {{QStringLiteral("DodatPotracenie10"), -50}, {QStringLiteral("DodatDodatek10"), -50}});
    // Nothing at all: not printed.
    row(QStringLiteral("Zieliński Piotr"), {});
    // The form class is a template argument and can't be stored in a table, so each case wraps its
    // prepare() call in a function.
    struct Case {
        const char* label;
        std::function<report::Document(std::unique_ptr<TfrmRepListaPozycjiBase>&)> prepare;
        const char* title;
        const char* heading[2];
        const char* total; // "Łączna kwota …"
        const char* words;
    };
    // In this data the two layouts differ in the total only by the suffix: the tables print "zł"
    // after it, the strips don't.
    const Case cases[] = {
        {"deductions, table", [this](auto& f) { return prepare<TfrmRepListaPotracenTabelka>(f); },
            "Lista potrąceń wypłat za miesiąc : KWIECIEŃ", {"Składka", "związkowa"}, "100,00 zł",
            "sto złotych zero groszy"},
        {"deductions, strips", [this](auto& f) { return prepare<TfrmRepListaPotracOdcinkowa>(f); },
            "Lista potrąceń wypłat za miesiąc : KWIECIEŃ", {"Składka", "związkowa"}, "100,00",
            "sto złotych zero groszy"},
        {"allowances, table", [this](auto& f) { return prepare<TfrmRepListaDodatkowTabelka>(f); },
            "Lista dodatków za miesiąc : KWIECIEŃ", {"Dodatek", "funkcyjny"}, "350,00 zł",
            "trzysta pięćdziesiąt złotych zero groszy"},
        {"allowances, strips",
            [this](auto& f) { return prepare<TfrmRepListaDodatkowOdcinkowa>(f); },
            "Lista dodatków za miesiąc : KWIECIEŃ", {"Dodatek", "funkcyjny"}, "350,00",
            "trzysta pięćdziesiąt złotych zero groszy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::unique_ptr<TfrmRepListaPozycjiBase> form;
        const report::Document doc = c.prepare(form);
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlImieNazwisko")),
            QStringList({QStringLiteral("Kowalski Jan"), QStringLiteral("Nowak Anna")}));
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlNaglowek_1_1")).value(0),
            QString::fromUtf8(c.heading[0]));
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlNaglowek_1_2")).value(0),
            QString::fromUtf8(c.heading[1]));
        // Items count from 1 and heading lines from 0, so this is the first line of an item
        // without a definition.
        EXPECT_EQ(form->Heading(3, 0), QString());
        // Index 1 is the second printed row, Nowak. Her deduction 10 and allowance 10 are both
        // -50, which lets one expectation serve all four cases. With too few rows value() yields
        // an empty string and the check fails without a crash.
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreItem_10")).value(1),
            QStringLiteral("-50,00 zł"));
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlLacznie")),
            QStringList{QString::fromUtf8(c.total)});
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlSlownie")),
            QStringList{QString::fromUtf8(c.words)});
        const QString text = test::reportText(doc);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Strona : 1")));
        // Page images are written only when this variable names a folder. The label becomes part
        // of the file name: "deductions, table" gives lista-deductions-table.png.
        const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            report::pageImage(doc.pages[0], 150)
                .save(QDir(folder).filePath(QStringLiteral("lista-%1.png")
                                                .arg(QString::fromUtf8(c.label).replace(
                                                    QStringLiteral(", "), QStringLiteral("-")))));
    }
    // A name without '|' is the whole first line.
    std::unique_ptr<TfrmRepListaPozycjiBase> form;
    // Only the form's headings matter here, so the returned document is dropped.
    prepare<TfrmRepListaPotracenTabelka>(form);
    EXPECT_EQ(form->Heading(2, 0), QStringLiteral("Pożyczka"));
    EXPECT_EQ(form->Heading(2, 1), QString());
}

// Without payroll rows the layouts disagree: the deduction strips still give one page, while the
// deduction table and the allowance strips give none.
TEST_F(ListaPozycjiTest, AMonthWithoutRows)
{
    std::unique_ptr<TfrmRepListaPozycjiBase> form;
    EXPECT_EQ(prepare<TfrmRepListaPotracOdcinkowa>(form).pageCount(), 1);
    EXPECT_EQ(prepare<TfrmRepListaPotracenTabelka>(form).pageCount(), 0);
    EXPECT_EQ(prepare<TfrmRepListaDodatkowOdcinkowa>(form).pageCount(), 0);
}

} // namespace
