#include "calendar/calendarchart.h"
#include "common/globvar.h"
#include "data/dm1.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/edrok.h"
#include "payroll/forms/getrok.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbcontrols.h"
#include "tests/fixture/rows.h"
#include "tests/mainwindow/shellfixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using mwtest::ShellTest;

class NewYearWalkTest : public ShellTest {
protected:
    QVariant scalar(const QString& sql, const QString& folder)
    {
        return form->ssnYD().session().scalar(sql, {}, folder);
    }
    int count(const QString& table, const QString& where, const QString& folder)
    {
        return scalar(
            QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2").arg(table, where), folder)
            .toInt();
    }
    qint64 addDictionaryRow(const QString& table, const QVariantMap& values)
    {
        return test::insertRow(form->ssnYD().session(), DictionaryDbPath, table, values);
    }
};

// The whole path a user takes to open a year: "&Roku" in the main window,
// "&Dodaj" in the chooser, the wizard's pages with "Dalej >>" to "Zakończ",
// then the new year chosen in the chooser. Working year 2004 with one
// employee on a ZUS set and a cost set of his own; the clock in 2025, so the
// wizard proposes 2025, whose pension-base cap the built-in values leave
// empty and the user must type in.
TEST_F(NewYearWalkTest, TheYearsItemAddsTheNextYearThroughTheWizardAndChoosesIt)
{
    startUp(2004, 3, 2);
    const sys::FixedClock clock(QDate(2025, 11, 20));
    const int zus = int(addDictionaryRow(QStringLiteral("d0012Y&D"),
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Nazwa"), QStringLiteral("BUDOWLANI")},
            {QStringLiteral("StopaEmerPracownika"), 9.76},
            {QStringLiteral("StopaRentowaPracodawcy"), 4.5}}));
    const int cost = int(addDictionaryRow(QStringLiteral("d0006Y&D"),
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Nazwa"), QStringLiteral("DOJEŻDŻAJĄCY")},
            {QStringLiteral("KosztyUzyskania"), 127.82}, {QStringLiteral("UlgaZaliczki"), 44.17},
            {QStringLiteral("Podatek"), true}}));
    addRow(FirmDbPath, QStringLiteral("f0003Y&D"),
        {{QStringLiteral("Nazwisko"), QStringLiteral("Nowak")},
            {QStringLiteral("ImiePierwsze"), QStringLiteral("Jan")}, {QStringLiteral("Dzial"), 2},
            {QStringLiteral("Etat"), true}, {QStringLiteral("Archiwum"), false},
            {QStringLiteral("DataZatrudnienia"), QDate(2001, 2, 1)}});
    const int employee
        = scalar(QStringLiteral("SELECT MAX(ID) FROM \"f0003Y&D\""), FirmDbPath).toInt();
    addRow(FirmDbPath, QStringLiteral("f0023Y&D"),
        {{QStringLiteral("ID_Pracownika"), employee}, {QStringLiteral("Rok"), 2004},
            {QStringLiteral("ID_ZUS"), zus}, {QStringLiteral("ID_Koszty"), cost}});

    test::MessageResponder responder;
    responder.expect(QStringLiteral("Proszę uzupełnić roczną kwotę ograniczenia podstawy "
                                    "wymiaru składek na ubezpieczenia emerytalne i rentowe."));
    responder.expect(QStringLiteral("Brak wartości \"Najniższe wynagrodzenie\" na rok 2025."));
    responder.expect(QStringLiteral("Brak wartości \"Składka na kasę chor.\" na rok 2025."));
    responder.expect(QStringLiteral("Utworzono 1 kalendarz pracownika."));
    test::ModalDriver driver;
    driver.expect<TfrmGetRok>([](TfrmGetRok& chooser) {
        EXPECT_FALSE(chooser.tblRok->locate(QStringLiteral("Rok"), 2025));
        chooser.btnDodaj->click();
        ASSERT_TRUE(chooser.tblRok->locate(QStringLiteral("Rok"), 2025))
            << "the chooser lists the new year";
        EXPECT_EQ(chooser.DBGrid1->model()->rowCount(), 3);
        EXPECT_TRUE(chooser.btnWybierz->isEnabled());
        chooser.btnWybierz->click();
    });
    driver.expect<TfrmEditRok>([zus, cost](TfrmEditRok& wizard) {
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Wprowadzanie nowego roku"));
        EXPECT_EQ(wizard.Year(), 2025) << "the clock's year, which the firm lacks";
        EXPECT_EQ(wizard.cbWzor->currentText(), QStringLiteral("STANDARDOWY"));
        EXPECT_EQ(wizard.lblPoczRoku->text(), QStringLiteral("01-01-2025"));
        // A year typed in is prepared anew; the second band's added amount
        // belongs to the years after 2016 only.
        auto* plus2 = wizard.findChild<ui::DbEdit*>(QStringLiteral("dbePlusKwota_2"));
        ASSERT_NE(plus2, nullptr);
        for (const int year : {2016, 2025}) {
            wizard.edtRok->setText(QString::number(year));
            wizard.edtRokExit();
            EXPECT_EQ(wizard.Year(), year);
            EXPECT_EQ(plus2->isHidden(), year == 2016) << year;
        }
        // Page 1 refuses to go on until Easter is given.
        EXPECT_EQ(wizard.CurrentPage(), TfrmEditRok::pgStart);
        {
            test::MessageResponder refusal;
            refusal.expect(QStringLiteral("Nie uzupełniono daty św. Wielkanocnych"));
            wizard.btnDalej->click();
        }
        EXPECT_EQ(wizard.CurrentPage(), TfrmEditRok::pgStart);
        wizard.gbSwieta->SetEaster(QDate(2025, 4, 20));
        for (int page = TfrmEditRok::pgKalendarz; page <= TfrmEditRok::pgKoniec; ++page) {
            SCOPED_TRACE(page);
            ASSERT_TRUE(wizard.btnDalej->isEnabled());
            wizard.btnDalej->click();
            EXPECT_EQ(wizard.CurrentPage(), page);
            EXPECT_TRUE(wizard.lblKroki[size_t(page)]->font().bold());
            EXPECT_FALSE(wizard.lblKroki[size_t(page - 1)]->font().bold());
        }
        EXPECT_FALSE(wizard.btnDalej->isEnabled());

        // The pages show every set of the working year carried into the new
        // year, the employee's and the unused "MIEJSCOWY" and "PRACOWNIK",
        // beside the two sets without the relief that every year gets.
        ASSERT_EQ(wizard.tblKoszty.recordCount(), 4);
        ASSERT_TRUE(
            wizard.tblKoszty.locate(QStringLiteral("Nazwa"), QStringLiteral("DOJEŻDŻAJĄCY")));
        EXPECT_EQ(wizard.tblKoszty.fieldByName(QStringLiteral("NextYearRec")).asInteger(), cost);
        EXPECT_TRUE(wizard.tblKoszty.locate(QStringLiteral("Nazwa"), QStringLiteral("MIEJSCOWY")));
        EXPECT_EQ(wizard.grdKoszty->model()->rowCount(), 4);
        ASSERT_EQ(wizard.tblZus.recordCount(), 2);
        ASSERT_TRUE(wizard.tblZus.locate(QStringLiteral("Nazwa"), QStringLiteral("BUDOWLANI")));
        EXPECT_EQ(wizard.tblZus.fieldByName(QStringLiteral("NextYearRec")).asInteger(), zus);
        EXPECT_TRUE(wizard.tblZus.locate(QStringLiteral("Nazwa"), QStringLiteral("PRACOWNIK")));
        EXPECT_EQ(wizard.grdZus->model()->rowCount(), 2);

        // "Zakończ" sends the user to the empty pension-base cap.
        EXPECT_EQ(wizard.btnAnuluj->text(), QStringLiteral("Zakończ"));
        wizard.btnAnuluj->click();
        ASSERT_EQ(wizard.CurrentPage(), TfrmEditRok::pgZus);
        EXPECT_EQ(wizard.btnAnuluj->text(), QStringLiteral("&Anuluj"));
        auto* cap = wizard.findChild<ui::DbEdit*>(QStringLiteral("dbeKwota30Ub"));
        ASSERT_NE(cap, nullptr);
        EXPECT_EQ(wizard.focusWidget(), cap);
        // Typed, and the field never left before "Zakończ": the value counts.
        test::typeText(cap, QStringLiteral("250000"));
        wizard.btnDalej->click();
        wizard.btnDalej->click();
        ASSERT_EQ(wizard.CurrentPage(), TfrmEditRok::pgKoniec);
        // A year the program does not carry has no minimum wage of its own:
        // "Zakończ" sends the user to the constants page for it.
        wizard.btnAnuluj->click();
        ASSERT_EQ(wizard.CurrentPage(), TfrmEditRok::pgStale);
        EXPECT_EQ(wizard.focusWidget(), wizard.edtNajnizsze);
        EXPECT_TRUE(wizard.edtNajnizsze->text().isEmpty());
        test::typeText(wizard.edtNajnizsze, QStringLiteral("2600"));
        while (wizard.btnDalej->isEnabled())
            wizard.btnDalej->click();
        // The year's health rate is empty too: "Zakończ" sends the user to it,
        // who types it in as well.
        wizard.btnAnuluj->click();
        ASSERT_EQ(wizard.CurrentPage(), TfrmEditRok::pgZus);
        auto* health = wizard.findChild<ui::DbEdit*>(QStringLiteral("dbeStopaKasaChorych"));
        ASSERT_NE(health, nullptr);
        EXPECT_EQ(wizard.focusWidget(), health);
        test::typeText(health, QStringLiteral("9"));
        wizard.btnDalej->click();
        wizard.btnDalej->click();
        ASSERT_EQ(wizard.CurrentPage(), TfrmEditRok::pgKoniec);
        wizard.btnAnuluj->click();
    });
    form->ZmianaRoku1->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(responder.pending(), 0);

    EXPECT_EQ(A_Rok, 2025);
    EXPECT_EQ(form->lblRok->text(), QStringLiteral("2025"));
    EXPECT_EQ(DM1->tblRokFirm->fieldByName(QStringLiteral("Rok")).asInteger(), 2025);
    EXPECT_EQ(count(QStringLiteral("f0008Y&D"),
                  QStringLiteral("Rok = 2025 AND PoczRoku = '2025-01-01' AND KoniecRoku = "
                                 "'2025-12-31' AND CzasPracy = 8"),
                  FirmDbPath),
        1);

    const QString dictionary = DictionaryDbPath;
    EXPECT_EQ(count(QStringLiteral("d0013Y&D"),
                  QStringLiteral("Rok = 2025 AND Kwota30Ub = 250000 AND StopaKasaChorych = 9 "
                                 "AND WsplEkwiwalentu = 20.92 "
                                 "AND ZlecenieMinStawkaGodz = 14.7 AND ZaliczkaPodZleceniowy = 18"),
                  dictionary),
        1);
    EXPECT_EQ(count(QStringLiteral("d0014Y&D"),
                  QStringLiteral("Rok = 2025 AND Proc_1 = 18 AND Stopa_1 = 85528 AND Proc_2 = 32 "
                                 "AND Stopa_2 = 1000000000 AND Proc_3 IS NULL AND PlusKwota_1 = "
                                 "-556.02 AND PlusKwota_2 = -15395.04"),
                  dictionary),
        1);
    EXPECT_EQ(
        count(QStringLiteral("d0019Y&D"),
            QStringLiteral("Rok = 2025 AND Data = '2025-01-01' AND Kwota = 2600"), dictionary),
        1);
    // One copy of each set and no default set beside them; from 2012 the
    // employer's disability rate of a copy is 6.5.
    EXPECT_EQ(count(QStringLiteral("d0012Y&D"), QStringLiteral("Rok = 2025"), dictionary), 2);
    EXPECT_EQ(count(QStringLiteral("d0012Y&D"),
                  QStringLiteral("Rok = 2025 AND Nazwa = 'BUDOWLANI' AND NextYearRec = %1 AND "
                                 "StopaEmerPracownika = 9.76 AND StopaRentowaPracodawcy = 6.5")
                      .arg(zus),
                  dictionary),
        1);
    // The two copied sets and the two sets without the relief.
    EXPECT_EQ(count(QStringLiteral("d0006Y&D"), QStringLiteral("Rok = 2025"), dictionary), 4);
    const int newCost
        = scalar(QStringLiteral("SELECT Id FROM \"d0006Y&D\" WHERE Rok = 2025 AND NextYearRec = %1 "
                                "AND KosztyUzyskania = 127.82 AND UlgaZaliczki = 44.17")
                     .arg(cost),
            dictionary)
              .toInt();
    const int newZus = scalar(QStringLiteral("SELECT Id FROM \"d0012Y&D\" WHERE Rok = 2025 AND "
                                             "NextYearRec = %1")
                                  .arg(zus),
        dictionary)
                           .toInt();
    EXPECT_EQ(count(QStringLiteral("f0023Y&D"),
                  QStringLiteral("Rok = 2025 AND ID_Pracownika = %1 AND ID_ZUS = %2 AND "
                                 "ID_Koszty = %3")
                      .arg(employee)
                      .arg(newZus)
                      .arg(newCost),
                  FirmDbPath),
        1)
        << "the employee follows his sets into the new year";

    // The pattern's year and the employee's calendar copied from it, with
    // 24 December a holiday from 2025.
    const int pattern
        = scalar(QStringLiteral("SELECT ID_KEY FROM \"d0004Y&D\" WHERE NazwaWzoruKalendarza = "
                                "'STANDARDOWY'"),
            dictionary)
              .toInt();
    EXPECT_EQ(count(QStringLiteral("d0005Y&D"),
                  QStringLiteral("IDPracownika = %1 AND TimeIn >= '2025-01-01' AND TimeIn < "
                                 "'2026-01-01'")
                      .arg(pattern),
                  dictionary),
        365);
    const QString calendar
        = QStringLiteral("IDPracownika = %1 AND TimeIn >= '%2' AND TimeIn < '%3'");
    EXPECT_EQ(
        count(QStringLiteral("f0007Y&D"),
            calendar.arg(employee).arg(QStringLiteral("2025-01-01"), QStringLiteral("2026-01-01")),
            FirmDbPath),
        365);
    EXPECT_EQ(scalar(QStringLiteral("SELECT TypDnia FROM \"f0007Y&D\" WHERE IDPracownika = %1 AND "
                                    "TimeIn >= '2025-12-24' AND TimeIn < '2025-12-25'")
                         .arg(employee),
                  FirmDbPath)
                  .toInt(),
        2);
}

} // namespace
