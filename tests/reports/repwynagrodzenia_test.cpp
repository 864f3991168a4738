/*
 * Checks a payroll summary report and the dialog in which its lists are chosen. The fixture opens
 * a session on the test folders, sets the working department, year and month in globals and
 * creates the data module, all before a form is built. A test then adds payroll rows, prepare()
 * builds and activates the form for the chosen lists, and the finished document is searched by
 * item name for the printed texts. The dialog is tested apart, without rows or a report.
 */
#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "data/dtmsql.h"
#include "platform/db/session.h"
#include "platform/report/render.h"
#include "reports/lists/dlglistywyplat.h"
#include "reports/lists/repwynagrodzenia.h"
#include "tests/fixture/firmtest.h"
#include "tests/support/reporttext.h"

#include <QCheckBox>
#include <QDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class WynagrodzeniaTest : public test::FirmTest {
protected:
    WynagrodzeniaTest()
    {
        // The title takes its month from these globals: 5 and 2024 print as "MAJ 2024". row()
        // reads them too, so the rows land in the month being reported.
        A_Dzial = 1;
        A_Rok = 2024;
        A_Miesiac = 5;
        session = std::make_unique<db::Session>(QStringLiteral("YD"));
        session->attach(dictionary, db::FolderKind::Dictionary);
        session->attach(firm, db::FolderKind::Firm);
        firmData.NazwaPelna = QStringLiteral("Firma Przykładowa");
        CurrentFirm = &firmData;
        month = std::make_unique<TdtmSQL>();
        dtmSQL = month.get();
        dtmSQL->dtmSQLCreate();
    }

    ~WynagrodzeniaTest() override
    {
        // The data module goes before the session, the reverse of the order in which they were
        // made.
        month.reset();
        session.reset();
    }

    db::Session& rowSession() override { return *session; }

    void row(const QString& name, const QVariantMap& more)
    {
        // Rows share employee 1 and one month, so two numbered lines in the report show that it
        // prints payroll rows and does not merge them by employee.
        addPayrollRow({.pracownik = 1,
            .rok = A_Rok,
            .miesiac = A_Miesiac,
            .imieNazwisko = name,
            .more = more});
    }

    report::Document prepare(const TfrmRepWynagrodzenia::Lists& lists)
    {
        // The form stays in the fixture after the return and so outlives the reading of the
        // document; the next call replaces it.
        form = std::make_unique<TfrmRepWynagrodzenia>(lists);
        form->FormActivate();
        return form->QuickRep1.prepare();
    }

    std::unique_ptr<db::Session> session;
    std::unique_ptr<TdtmSQL> month;
    std::unique_ptr<TfrmRepWynagrodzenia> form;
    TQvFirm firmData{nullptr, nullptr};
};

TEST_F(WynagrodzeniaTest, TheChosenListsMakeTheLines)
{
    row(QStringLiteral("Kowalski Jan"),
        {{QStringLiteral("Wyplata"), 1234.5}, {QStringLiteral("ZWyplata"), 100.004},
            {QStringLiteral("DodatDowyplaty1"), 10}, {QStringLiteral("PrzelewWyplaty"), 500},
            {QStringLiteral("ZPrzelew"), 50}, {QStringLiteral("DodatPrzelew1"), 5}});
    // A row with nothing to pay still prints.
    row(QStringLiteral("Nowak Anna"), {});
    struct Case {
        TfrmRepWynagrodzenia::Lists lists;
        const char* marks;
        const char* cash;
        const char* transfer;
    };
    // With all lists ticked the cash is 1234.5 + 100.004 + 10 = 1344.504, printed as 1344,50, and
    // the transfer is 500 + 50 + 5 = 555. With one list ticked just its own amounts are left.
    const Case cases[] = {
        {{true, false, false}, "z listy etatowej [ x ], zasiłkowej [   ], dodatkowej [   ].",
            "1234,50 zł", "500,00 zł"},
        {{false, true, false}, "z listy etatowej [   ], zasiłkowej [ x ], dodatkowej [   ].",
            "100,00 zł", "50,00 zł"},
        {{true, true, true}, "z listy etatowej [ x ], zasiłkowej [ x ], dodatkowej [ x ].",
            "1344,50 zł", "555,00 zł"},
    };
    for (const Case& c : cases) {
        const report::Document doc = prepare(c.lists);
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrlListy")),
            QStringList{QString::fromUtf8(c.marks)});
        // The round brackets keep the macro from splitting its argument at the comma between the
        // two texts. The second text is the row without amounts.
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreWyplata")),
            QStringList({QString::fromUtf8(c.cash), QStringLiteral("0,00 zł")}));
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrePrzelew")),
            QStringList({QString::fromUtf8(c.transfer), QStringLiteral("0,00 zł")}));
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qreSumaWyplata")),
            QStringList{QString::fromUtf8(c.cash)});
        EXPECT_EQ(test::itemTexts(doc, QStringLiteral("qrsLp")),
            QStringList({QStringLiteral("1"), QStringLiteral("2")}));
    }
    const report::Document doc = prepare({true, true, true});
    const QString text = test::reportText(doc);
    EXPECT_TRUE(text.contains(
        QStringLiteral("Zestawienie wypłat dla pracowników etatowych za miesiąc: MAJ 2024")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Firma : Firma Przykładowa")));
    EXPECT_TRUE(text.contains(QStringLiteral("Razem")));
    EXPECT_TRUE(text.contains(QStringLiteral("Strona : 1")));
    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    // A picture of the page is written only when the variable names a folder, so an ordinary run
    // leaves no file.
    if (!folder.isEmpty())
        report::pageImage(doc.pages[0], 150)
            .save(QDir(folder).filePath(QStringLiteral("zestawienie-wyplat.png")));
}

TEST_F(WynagrodzeniaTest, AMonthWithoutRowsMakesNoPage)
{
    // Without payroll rows not even a heading page is made, so code that takes pages[0] needs a
    // row first.
    EXPECT_EQ(prepare({}).pageCount(), 0);
}

TEST_F(WynagrodzeniaTest, TheDialogConfirmsOnlyWithAListTicked)
{
    TfrmDialogListyWyplat dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Listy płac"));
    EXPECT_EQ(dialog.pnlCaption->text(), QStringLiteral("WYBÓR LISTY PŁAC"));
    EXPECT_TRUE(dialog.chbPodstawowa->isChecked());
    // The basic list starts as the one ticked, so this click leaves none and OK goes grey; ticking
    // another list brings it back.
    dialog.chbPodstawowa->click();
    EXPECT_FALSE(dialog.bbnOK->isEnabled());
    dialog.chbZasilkowa->click();
    EXPECT_TRUE(dialog.bbnOK->isEnabled());
}

} // namespace
