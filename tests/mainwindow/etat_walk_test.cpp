#include "common/bigbrowsers.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "data/dtmsql.h"
#include "mainwindow/mainzus.h"
#include "payroll/browseetat.h"
#include "payroll/browselisty.h"
#include "tests/fixture/rows.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/screenshot.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class EtatWalkTest : public mwtest::ShellTest {
protected:
    void addList(int miesiac)
    {
        addRow(FirmDbPath, QStringLiteral("f0012Y&D"),
            {{"Rok", 2004}, {"Miesiac", miesiac}, {"DataWystawienia", QDate(2004, miesiac, 28)},
                {"NazwaListy", QStringLiteral("Podstawowa lista płatnicza")}, {"Podstawowa", 1},
                {"Zatwierdzona", 0}});
    }
    void addPayrollRow(int miesiac, const QString& name)
    {
        addRow(FirmDbPath, QStringLiteral("f0001Y&D"),
            {{"Rok", 2004}, {"Miesiac", miesiac}, {"Dzial", 1}, {"Pracownik", miesiac},
                {"ImieNazwisko", name}});
    }
    static QStringList names()
    {
        return test::columnTexts(*dtmSQL->qryEtaty, QStringLiteral("ImieNazwisko"));
    }
};

TEST_F(EtatWalkTest, TheMenuItemAndToolButtonNeedTheViewRight)
{
    startUp(2004, 3, 1);
    form->show();
    ASSERT_NE(form->P1, nullptr);
    EXPECT_EQ(form->P1->text(), QStringLiteral("Wynagrodzenia &Etatowe"));
    EXPECT_EQ(form->P1->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_E));
    EXPECT_TRUE(form->Dokumenty1->actions().contains(form->P1));
    EXPECT_EQ(form->tbtPlace->text(), QStringLiteral("Place"));
    EXPECT_TRUE(form->tbrDokumenty->actions().contains(form->tbtPlace));

    RightEtatView = false;
    {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Brak uprawnień do przeglądania dokumentów etatowych."));
        form->P1->trigger();
    }
    EXPECT_EQ(frmBrowseEtat, nullptr);
    EXPECT_EQ(form->MdiChildCount(), 0);

    RightEtatView = true;
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Brak zdefiniowanej listy płatniczej."), ui::MsgButton::No);
    form->tbtPlace->trigger();
    ASSERT_NE(frmBrowseEtat, nullptr);
    TfrmBrowseEtat* browser = frmBrowseEtat;
    form->P1->trigger();
    EXPECT_EQ(frmBrowseEtat, browser) << "one browser, brought to the front";
    EXPECT_EQ(form->MdiChildCount(), 1);
    EXPECT_FALSE(form->pctLogo->isVisible());
    EXPECT_EQ(browser->bbtEdit->text(), QStringLiteral("&Podgląd")) << "the month has no list";
    EXPECT_FALSE(browser->bbtDodaj->isEnabled());

    browser->bbtAnuluj->click();
    flushDeletes();
    EXPECT_EQ(frmBrowseEtat, nullptr);
    EXPECT_TRUE(form->pctLogo->isVisible());
}

TEST_F(EtatWalkTest, PrintsThePeriodAndTheWindowsThatCloseIt)
{
    startUp(2004, 3, 1);
    addList(3);
    addList(4);
    addPayrollRow(3, QStringLiteral("Kowalski Jan"));
    addPayrollRow(4, QStringLiteral("Nowak Anna"));
    form->show();
    form->P1->trigger();
    ASSERT_NE(frmBrowseEtat, nullptr);
    TfrmBrowseEtat* browser = frmBrowseEtat;
    EXPECT_EQ(names(), QStringList{QStringLiteral("Kowalski Jan")});
    EXPECT_EQ(browser->bbtEdit->text(), QStringLiteral("&Edycja"));
    EXPECT_EQ(browser->lblIloscPrac->text(), QStringLiteral("1"));

    // The basic list has its launchers; the other prints are not there yet.
    emit browser->Wydruki1->aboutToShow();
    const auto enabled = [browser](const char* name) {
        auto* item = browser->findChild<QAction*>(QLatin1String(name));
        return item && item->isEnabled();
    };
    EXPECT_TRUE(enabled("Odcinkowa1"));
    EXPECT_TRUE(enabled("Tabelkowa1"));
    for (const char* name : {"Odcinkowa3", "Tabelkowa2", "Tablekowa1", "Tabelkowa6", "PIT41"})
        EXPECT_FALSE(enabled(name)) << name;
    test::keepScreenshot(form, QStringLiteral("browseetat_main_window"));

    A_Miesiac = 4;
    form->RefreshPeriod();
    EXPECT_EQ(names(), QStringList{QStringLiteral("Nowak Anna")});

    // Deleting a payroll list closes the browser before anything else.
    test::MessageResponder messages;
    messages.expect(QStringLiteral("były dokonywane wypłaty w tym miesiącu"));
    form->ListyPatnicze1->trigger();
    ASSERT_NE(frmBrowseListy, nullptr);
    ASSERT_TRUE(DM1->tblListy->locate(QStringLiteral("Miesiac;Rok"), {4, 2004}));
    frmBrowseListy->UsunClick();
    flushDeletes();
    EXPECT_EQ(frmBrowseEtat, nullptr);
    frmBrowseListy->close();
    flushDeletes();

    // So does the register browser when it opens.
    form->P1->trigger();
    ASSERT_NE(frmBrowseEtat, nullptr);
    emit BigBrowsers().registerBrowserOpening();
    flushDeletes();
    EXPECT_EQ(frmBrowseEtat, nullptr);
}

} // namespace
