#include "common/forms/wydrukdialog.h"
#include "common/forms/wydruku.h"
#include "data/dmprc.h"
#include "declarations/pit4r/edpit4_2006.h"
#include "framework/brbank.h"
#include "mainwindow/mainzus.h"
#include "platform/db/session.h"
#include "platform/ui/dbcontrols.h"
#include "tests/declarations/declrows.h"
#include "tests/mainwindow/declwalk.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The main window of a firm working in 2006 (the year added in the year
// chooser, as the user does when the firm lacks it), with one employee paid
// 3000.00 a month with a 200.00 advance, each month's basic list issued on
// its last day.
class Pit4WalkTest : public mwtest::DeclarationWalkTest {
protected:
    Pit4WalkTest()
        : DeclarationWalkTest(QStringLiteral("pit4_2006"))
    {
    }
    void SetUp() override
    {
        startUpIn(2006, 3);
        if (HasFatalFailure())
            return;
        decltest::writePaidEmployee(session(), FirmDbPath, 2006);
    }

    db::Session& session() { return form->ssnYD().session(); }
    QVariant scalar(const QString& sql, const QVariantMap& params = {})
    {
        return session().scalar(sql, params, FirmDbPath);
    }
    int headerOf(int month)
    {
        return scalar(QStringLiteral("SELECT ID FROM \"f0027Y&D\" WHERE Typ = 1 AND Miesiac = :m"),
            {{QStringLiteral("m"), month}})
            .toInt();
    }
    QString stored(int month, int n)
    {
        return decltest::storedPosition(session(), FirmDbPath, headerOf(month), n);
    }

    // The preview's pages printed to a PDF file: the text of each page; the
    // page images are kept for a person to look at.
    QStringList printedPages(int month)
    {
        const QString file = dir.file(QStringLiteral("pit4_2006_%1.pdf").arg(month));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        QPrinter* previous = SetCurrentPrinter(&printer);
        frmWydruku->WydrukClick();
        SetCurrentPrinter(previous);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        if (!text.waitForFinished(30000) || text.exitCode() != 0)
            return {QStringLiteral("<pdftotext failed>")};
        QStringList pages = QString::fromUtf8(text.readAllStandardOutput())
                                .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        for (QString& page : pages)
            page = page.simplified();
        pages.removeAll(QString());

        QProcess images;
        images.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), file,
                dir.file(QStringLiteral("miesiac%1").arg(month))});
        if (images.waitForFinished(60000) && images.exitCode() == 0) {
            const QStringList made = QDir(dir.path())
                                         .entryList({QStringLiteral("miesiac%1*.png").arg(month)},
                                             QDir::Files, QDir::Name);
            for (int i = 0; i < made.size(); ++i)
                test::keepImage(QImage(dir.file(made[i])),
                    QStringLiteral("pit4_2006_miesiac%1_wydruk_strona%2").arg(month).arg(i + 1));
        }
        return pages;
    }
};

} // namespace

// "Dokumenty" › "Deklaracje PIT" › "PIT - 4" in 2006: "&Dodaj" makes the
// PIT-4 of the working month, March, from its payroll rows; a typed position
// 45 carries into the amount to pay; the month is saved, "&Edycja" shows it
// as stored and "&Przelicz" keeps the typed amount. Working in April,
// "&Dodaj" makes April's beside it. The print button prints the working
// month's two pages to PDF, for each month.
TEST_F(Pit4WalkTest, TheMonthlyPit4OfTwoMonthsIsAddedReopenedAndPrinted)
{
    auto* item = form->findChild<QAction*>(QStringLiteral("PIT42"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    ASSERT_NE(frmMyBrowse, nullptr);
    TfrmMyBrowse& browser = *frmMyBrowse;
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4_2006>([](TfrmEditPIT4_2006& f) {
            EXPECT_EQ(f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_4")).asString(),
                QStringLiteral("3"));
            EXPECT_EQ(static_cast<ui::DbEdit*>(f.dbePoz[21])->text(), QStringLiteral("200,00"));
            f.pgcPit4->setCurrentIndex(1);
            typeAndLeave(
                static_cast<ui::DbEdit*>(f.dbePoz[45]), QStringLiteral("50"), f.dbePoz[46]);
            EXPECT_EQ(static_cast<ui::DbEdit*>(f.dbePoz[53])->text(), QStringLiteral("250,00"));
            f.btnOK->click();
        });
        browser.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    ASSERT_NE(headerOf(3), 0);
    EXPECT_EQ(stored(3, 19), QStringLiteral("1"));
    EXPECT_EQ(stored(3, 21), QStringLiteral("200"));
    EXPECT_EQ(stored(3, 45), QStringLiteral("50"));
    EXPECT_EQ(stored(3, 53), QStringLiteral("250"));

    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4_2006>([](TfrmEditPIT4_2006& f) {
            EXPECT_EQ(static_cast<ui::DbEdit*>(f.dbePoz[45])->text(), QStringLiteral("50,00"));
            // "&Przelicz" computes the month again and keeps what was typed.
            f.btnPrzelicz->click();
            EXPECT_EQ(static_cast<ui::DbEdit*>(f.dbePoz[21])->text(), QStringLiteral("200,00"));
            EXPECT_EQ(static_cast<ui::DbEdit*>(f.dbePoz[53])->text(), QStringLiteral("250,00"));
            f.btnAnuluj->click();
        });
        browser.btnEdycja->click();
        EXPECT_EQ(modal.pending(), 0);
    }

    A_Miesiac = 4;
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4_2006>([](TfrmEditPIT4_2006& f) {
            EXPECT_EQ(f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_4")).asString(),
                QStringLiteral("4"));
            f.btnOK->click();
        });
        browser.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    ASSERT_NE(headerOf(4), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0027Y&D\" WHERE Typ = 1")).toInt(), 2);
    EXPECT_EQ(stored(4, 53), QStringLiteral("200"));

    // The print pages show the working month's declaration: each month in turn.
    PrintPagesMode = 2;
    for (const auto& [month, due] :
        {std::pair{3, QStringLiteral("250,00")}, std::pair{4, QStringLiteral("200,00")}}) {
        SCOPED_TRACE(month);
        A_Miesiac = month;
        if (frmWydruku)
            frmWydruku->ClearPages();
        browser.rxsbPrint->click();
        ASSERT_NE(frmWydruku, nullptr);
        const QStringList pages = printedPages(month);
        ASSERT_EQ(pages.size(), 2) << pages.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(pages[0].startsWith(QStringLiteral("PIT-4 1/2"))) << pages[0].toStdString();
        EXPECT_TRUE(pages[0].contains(QStringLiteral(" %1 2006 ").arg(month)))
            << pages[0].toStdString();
        EXPECT_TRUE(pages[1].startsWith(QStringLiteral("PIT-4 2/2"))) << pages[1].toStdString();
        EXPECT_TRUE(pages[1].contains(due)) << pages[1].toStdString();
    }
}
