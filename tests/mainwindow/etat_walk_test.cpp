#include "common/bigbrowsers.h"
#include "common/command.h"
#include "common/firmoptions.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "common/widgets/columnseditor.h"
#include "data/dm1.h"
#include "data/dtmsql.h"
#include "framework/brbank.h"
#include "hr/findperson.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/browseetat.h"
#include "payroll/forms/browselisty.h"
#include "payroll/forms/edetat.h"
#include "payroll/forms/editlisty.h"
#include "reports/transfers/dlgprzel.h"
#include "tests/fixture/billfixture.h"
#include "tests/fixture/rows.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/reporttext.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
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
    // The main window on March 2004 with the year's values, March's working
    // days and hours, and the employee "Nowak Anna" with the card's columns
    // `more` and her year's cost and rate sets. The year's rows and her Id.
    std::pair<test::YearRows, int> firmWithEmployee(const QVariantMap& more)
    {
        startUp(2004, 3, 1);
        form->show();
        db::Session& session = form->ssnYD().session();
        session.execSql(
            QStringLiteral("DELETE FROM \"f0008Y&D\" WHERE Rok = 2004"), {}, FirmDbPath);
        const test::YearRows year
            = test::addYearValues(session, DictionaryDbPath, FirmDbPath, 2004);
        QVariantMap card = more;
        card.insert(QStringLiteral("Etat"), true);
        const int person = int(test::makeEmployee(session, FirmDbPath,
            {.nazwisko = QStringLiteral("Nowak"),
                .imiePierwsze = QStringLiteral("Anna"),
                .more = card}));
        addRow(FirmDbPath, QStringLiteral("f0023Y&D"),
            {{QStringLiteral("ID_Pracownika"), person}, {QStringLiteral("Rok"), 2004},
                {QStringLiteral("ID_Koszty"), year.costSet},
                {QStringLiteral("ID_ZUS"), year.rateSet}});
        // The year's working days of March and its hours a day.
        session.execSql(QStringLiteral("UPDATE \"f0008Y&D\" SET RoboDniMarzec = 23, CzasPracy = 8"),
            {}, FirmDbPath);
        // The session's tables were opened before the year's rows came.
        for (db::Dataset* table : {DM1->tblStopyPod, DM1->tblRokFirm, DM1->tblKosztyUzysku,
                 DM1->tblSkladkiZUS, DM1->tblStale})
            table->refresh();
        return {year, person};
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

    // Every print item has its launcher.
    emit browser->Wydruki1->aboutToShow();
    const auto item
        = [browser](const char* name) { return browser->findChild<QAction*>(QLatin1String(name)); };
    for (const char* name : {"Odcinkowa1", "Tabelkowa1", "Odcinkowa3", "Tabelkowa2", "Odcinkowa9",
             "Tablekowa1", "Odcinkowa5", "Tabelkowa5", "Odcinkowa7", "Tabelkowa6", "PIT41",
             "PrzelewpodatkudoUS1"}) {
        ASSERT_NE(item(name), nullptr) << name;
        EXPECT_TRUE(item(name)->isEnabled()) << name;
    }
    {
        // "PIT 4" asks for the firm's PIT-4 print.
        QAction* pit4 = Commands().action(Command::PrintPit4);
        QAction stand(nullptr);
        int asked = 0;
        QObject::connect(&stand, &QAction::triggered, [&asked] { ++asked; });
        Commands().setAction(Command::PrintPit4, &stand);
        item("PIT41")->trigger();
        Commands().setAction(Command::PrintPit4, pit4);
        EXPECT_EQ(asked, 1);
    }
    {
        // The tax transfer asks for its title and, cancelled, prints nothing.
        test::ModalDriver modal;
        modal.expect<TfrmDialogPrzelewy>([](TfrmDialogPrzelewy& d) {
            EXPECT_TRUE(d.Memo1->toPlainText().startsWith(QStringLiteral("PDOF za m-c 3/2004")))
                << d.Memo1->toPlainText().toStdString();
            d.close();
        });
        item("PrzelewpodatkudoUS1")->trigger();
        EXPECT_EQ(modal.pending(), 0);
        flushDeletes();
        EXPECT_EQ(frmWydruku, nullptr);
        if (frmMyBrowse)
            frmMyBrowse->close();
        flushDeletes();
    }
    // The transfer's register closed the payroll browser: it is opened again.
    if (!frmBrowseEtat)
        form->P1->trigger();
    ASSERT_NE(frmBrowseEtat, nullptr);
    browser = frmBrowseEtat;
    emit browser->Wydruki1->aboutToShow();
    browser->findChild<QAction*>(QStringLiteral("Tabelkowa5"))->trigger();
    ASSERT_NE(frmWydruku, nullptr);
    EXPECT_TRUE(test::reportText(frmWydruku->Pages())
                    .contains(QStringLiteral("Lista potrąceń wypłat za miesiąc : MARZEC")));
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

namespace {

// A user's walk with the real editor and picker: the month's list created
// when asked, a row added by choosing an employee, saved, reopened with an
// amount locked, deleted; an approved list leaves only "&Podgląd".
TEST_F(EtatWalkTest, ARowIsAddedChosenLockedAndDeleted)
{
    const auto [year, person] = firmWithEmployee({});
    db::Session& session = form->ssnYD().session();

    test::ModalDriver modal;
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Brak zdefiniowanej listy płatniczej."), ui::MsgButton::Yes);
    modal.expect<TfrmEditListy>([](TfrmEditListy& e) {
        e.DataWystawienia->setDate(QDate(2004, 3, 31));
        e.BitBtn1->click();
    });
    form->P1->trigger();
    ASSERT_NE(frmBrowseEtat, nullptr);
    TfrmBrowseEtat& browser = *frmBrowseEtat;
    // The list browser made and freed for the new list must not take the row
    // browser out of sight: it stays shown and active.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browser.isVisible());
    EXPECT_EQ(form->MdiChildCount(), 1);
    ASSERT_NE(ui::mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(ui::mdiArea()->activeSubWindow()->widget(), &browser);
    EXPECT_EQ(browser.bbtEdit->text(), QStringLiteral("&Edycja"));
    ASSERT_TRUE(browser.bbtDodaj->isEnabled());

    // "&Dodaj": the editor asks for the employee as it opens.
    modal.expect<TfrmFindPerson>([person](TfrmFindPerson& picker) {
        ASSERT_TRUE(picker.tblPerson.locate(QStringLiteral("Id"), person));
        picker.UpdateButtons();
        picker.btnWybierz->click();
    });
    QStringList reported;
    modal.expect<TfrmEditEtat>([&reported](TfrmEditEtat& e) {
        for (const QString& line : e.calc().Raport().Strona().Linie())
            reported << line.section(QLatin1Char('|'), 1, 1);
        EXPECT_EQ(
            e.calc().tblEtaty().fieldByName(QStringLiteral("ImieNazwisko")).asString().trimmed(),
            QStringLiteral("Nowak Anna"));
        e.btnOK->click();
    });
    // The walk's employee has no calendar of the year and no working time:
    // the editor reports both, and that the monthly rate has no working day
    // to be prorated by, and the row is saved all the same.
    messages.expect(QStringLiteral("Wystąpiły błędy."));
    browser.bbtDodaj->click();
    EXPECT_EQ(reported,
        (QStringList{QStringLiteral("2100"), QStringLiteral("2104"), QStringLiteral("2105")}));
    ASSERT_EQ(names().size(), 1);
    EXPECT_EQ(names().front().trimmed(), QStringLiteral("Nowak Anna"));

    // Reopened, the tax locked and saved; the lock is kept in the row.
    modal.expect<TfrmEditEtat>([](TfrmEditEtat& e) {
        QCheckBox* lock = e.lockBox(QStringLiteral("chbPodatek"));
        ASSERT_NE(lock, nullptr);
        lock->click();
        e.btnOK->click();
    });
    messages.expect(QStringLiteral("Wystąpiły błędy."));
    browser.bbtEdit->click();
    DM1->tblEtaty->refresh();
    ASSERT_TRUE(DM1->tblEtaty->locate(QStringLiteral("Pracownik"), person));
    EXPECT_EQ(DM1->tblEtaty->fieldByName(QStringLiteral("OpcjeEtatow")).asString().at(20),
        QLatin1Char('1'));

    // An approved list leaves only viewing.
    session.execSql(QStringLiteral("UPDATE \"f0012Y&D\" SET Zatwierdzona = 1"), {}, FirmDbPath);
    browser.UpdateButtons();
    EXPECT_EQ(browser.bbtEdit->text(), QStringLiteral("&Podgląd"));
    EXPECT_FALSE(browser.bbtUsun->isEnabled());
    session.execSql(QStringLiteral("UPDATE \"f0012Y&D\" SET Zatwierdzona = 0"), {}, FirmDbPath);
    browser.UpdateButtons();

    messages.expect(QStringLiteral("Czy na pewno chcesz skasować dane "), ui::MsgButton::Yes);
    browser.bbtUsun->click();
    EXPECT_TRUE(names().isEmpty());
    browser.bbtAnuluj->click();
    flushDeletes();
}

// "Przelicz płace" on the stored row of an employee marked archived on her
// card gives the figures it gave before she was archived, not zeros.
TEST_F(EtatWalkTest, AnArchivedEmployeesRowRecalculatesToItsFigures)
{
    const auto [year, person]
        = firmWithEmployee({{QStringLiteral("TypPracy"), 1}, {QStringLiteral("Ryczalt"), 3000}});
    db::Session& session = form->ssnYD().session();
    // A whole working time, the card's and the row's.
    const qint64 whole = test::insertRow(session, DictionaryDbPath, QStringLiteral("d0018Y&D"),
        {{QStringLiteral("NAZWAETATU"), QStringLiteral("1/1")}, {QStringLiteral("WARTOSC"), 1}});
    session.execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET WymiarPracy = :aW WHERE Id = :aId"),
        {{QStringLiteral("aW"), whole}, {QStringLiteral("aId"), person}}, FirmDbPath);
    // March's weekdays worked 8:00-16:00.
    for (QDate day(2004, 3, 1); day.month() == 3; day = day.addDays(1))
        if (day.dayOfWeek() < 6)
            addRow(FirmDbPath, QStringLiteral("f0007Y&D"),
                {{"IDPracownika", person}, {"TypDnia", 0}, {"TimeIn", QDateTime(day, QTime(8, 0))},
                    {"TimeOut", QDateTime(day, QTime(16, 0))}});
    addList(3);
    addRow(FirmDbPath, QStringLiteral("f0001Y&D"),
        {{"Rok", 2004}, {"Miesiac", 3}, {"Dzial", 1}, {"Pracownik", person},
            {"ImieNazwisko", QStringLiteral("Nowak Anna")}, {"RodzajPracownika", year.costSet},
            {"ALGORYTM", 1}, {"DniPracy", 23}, {"CzasPracy", 8}, {"Wymiar", whole}});

    form->P1->trigger();
    ASSERT_NE(frmBrowseEtat, nullptr);
    TfrmBrowseEtat& browser = *frmBrowseEtat;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(names().size(), 1);
    const auto recalculated = [&browser] {
        QStringList figures;
        test::ModalDriver modal;
        modal.expect<TfrmEditEtat>([&figures](TfrmEditEtat& e) {
            e.SpeedButton1->click();
            for (const char* name : {"PlacaZasadnicza", "Przychod", "Podatek"})
                figures << e.calc().tblEtaty().fieldByName(QLatin1String(name)).asString();
            e.btnAnuluj->click();
        });
        // The editor reports what the walk's firm lacks, as in the walk
        // above; cancelling keeps the stored row.
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Wystąpiły błędy."));
        browser.bbtEdit->click();
        return figures;
    };
    const QStringList working = recalculated();
    ASSERT_EQ(working.size(), 3);
    EXPECT_EQ(working.at(0), QStringLiteral("3000")) << "the card's monthly rate";
    session.execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET Archiwum = 1 WHERE Id = :aId"),
        {{QStringLiteral("aId"), person}}, FirmDbPath);
    EXPECT_EQ(recalculated(), working);
    browser.bbtAnuluj->click();
    flushDeletes();
}

} // namespace

namespace {

TEST_F(EtatWalkTest, AColumnTheUserHidesStaysHiddenWhenTheBrowserOpensAgain)
{
    startUp(2004, 3, 1);
    addList(3);
    addPayrollRow(3, QStringLiteral("Kowalski Jan"));
    form->show();
    form->P1->trigger();
    ASSERT_NE(frmBrowseEtat, nullptr);
    EXPECT_FALSE(frmBrowseEtat->GridColumns->isEnabled()) << "the firm option is off";
    frmBrowseEtat->bbtAnuluj->click();
    flushDeletes();

    CurrentFirmOptions.cbxGridDisplyOpt = true;
    form->P1->trigger();
    ASSERT_NE(frmBrowseEtat, nullptr);
    ASSERT_TRUE(frmBrowseEtat->GridColumns->isEnabled());
    const QString first = frmBrowseEtat->grdBrowse->datasetModel()->definedColumn(0).fieldName();
    test::ModalDriver driver;
    driver.expect<TfrmColumnsEditor>([](TfrmColumnsEditor& editor) {
        editor.clbKolumny->item(0)->setCheckState(Qt::Unchecked);
        editor.btnOK->click();
    });
    frmBrowseEtat->grdBrowse->setFocus();
    QTest::keyClick(frmBrowseEtat->grdBrowse, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_FALSE(frmBrowseEtat->grdBrowse->datasetModel()->definedColumn(0).isVisible());
    frmBrowseEtat->bbtAnuluj->click();
    flushDeletes();

    form->P1->trigger();
    ASSERT_NE(frmBrowseEtat, nullptr);
    ui::GridColumn& column = frmBrowseEtat->grdBrowse->datasetModel()->definedColumn(0);
    EXPECT_EQ(column.fieldName(), first);
    EXPECT_FALSE(column.isVisible());
    frmBrowseEtat->bbtAnuluj->click();
    flushDeletes();
}

} // namespace
