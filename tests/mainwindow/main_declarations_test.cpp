#include "data/dmprc.h"
#include "declarations/pit11/edpit11_2014.h"
#include "declarations/pit40/edpit40_2014.h"
#include "declarations/pit4r/edpit4r_v5.h"
#include "framework/brbank.h"
#include "hr/findperson.h"
#include "mainwindow/appcontrol.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/getrok.h"
#include "platform/db/session.h"
#include "tests/declarations/declrows.h"
#include "tests/mainwindow/declwalk.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>

namespace {

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The main window of a firm working in December 2014 (the year added in the
// year chooser, as the user does when the firm lacks it), with one employee
// paid 3000.00 a month with 111.25 costs and a 200.00 advance, each month's
// basic list issued on its last day, and the 2014 tax scale.
class DeclarationWalkTest : public mwtest::DeclarationWalkTest {
protected:
    DeclarationWalkTest()
        : mwtest::DeclarationWalkTest(QStringLiteral("deklaracje"))
    {
    }
    void SetUp() override
    {
        startUpIn(2014, 12);
        if (HasFatalFailure())
            return;
        person = decltest::writePaidEmployee(form->ssnYD().session(), FirmDbPath);
        taxScale({{QStringLiteral("Rok"), 2014}, {QStringLiteral("Stopa_1"), 85528.0},
            {QStringLiteral("Proc_1"), 18.0}, {QStringLiteral("Proc_2"), 32.0},
            {QStringLiteral("PlusKwota_1"), -556.02}});
    }

    TfrmMyBrowse& open(const char* item)
    {
        auto* action = form->findChild<QAction*>(QLatin1String(item));
        EXPECT_NE(action, nullptr) << item;
        if (action)
            action->trigger();
        EXPECT_NE(frmMyBrowse, nullptr) << item;
        return *frmMyBrowse;
    }
    void choosePerson(test::ModalDriver& modal)
    {
        modal.expect<TfrmFindPerson>([this](TfrmFindPerson& picker) {
            ASSERT_TRUE(picker.tblPerson.locate(QStringLiteral("Id"), person));
            picker.btnWybierz->click();
        });
    }
    QVariant scalar(const QString& sql, const QVariantMap& params = {})
    {
        return form->ssnYD().session().scalar(sql, params, FirmDbPath);
    }
    int headers(TPitTyp typ)
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0027Y&D\" WHERE Typ = :t"),
            {{QStringLiteral("t"), int(typ)}})
            .toInt();
    }
    // The stored text of position n of the one declaration of the kind.
    QString stored(TPitTyp typ, int n)
    {
        db::Session& session = form->ssnYD().session();
        return decltest::storedPosition(
            session, FirmDbPath, decltest::storedHeader(session, FirmDbPath, typ), n);
    }

    int person = 0;
};

// "PIT - 11", "&Dodaj": the picker asks for the employee, the 2014 edition
// computes his year; cost type 3 and position 28 are what the user sets, and
// "&Edycja" shows them again from the stored rows.
TEST_F(DeclarationWalkTest, APit11IsAddedFromTheRegisterAndReopenedWithTheUsersEntries)
{
    TfrmMyBrowse& browser = open("PIT113");
    {
        test::ModalDriver modal;
        choosePerson(modal);
        modal.expect<TfrmEditPIT11_2014>([](TfrmEditPIT11_2014& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Deklaracja PIT-11"));
            EXPECT_TRUE(f.chb_Poz_24_1->isChecked());
            f.chb_Poz_24_3->click();
            EXPECT_FALSE(f.chb_Poz_24_1->isChecked());
            f.pgcPIT->setCurrentIndex(1);
            typeAndLeave(f.dbePoz[28], QStringLiteral("150"), f.dbePoz[32]);
            f.btnOK->click();
        });
        browser.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    ASSERT_EQ(headers(typPit11), 1);
    EXPECT_EQ(stored(typPit11, 24), QStringLiteral("3"));
    EXPECT_EQ(stored(typPit11, 28), QStringLiteral("150"));
    // Twelve months of 3000.00, 111.25 and 200.00.
    EXPECT_EQ(stored(typPit11, 25), QStringLiteral("36000"));
    EXPECT_EQ(stored(typPit11, 26), QStringLiteral("1335"));
    EXPECT_EQ(stored(typPit11, 27), QStringLiteral("34665"));
    EXPECT_EQ(stored(typPit11, 29), QStringLiteral("2400"));
    EXPECT_EQ(DmPrcGetBrowseSrc()->recordCount(), 1);

    test::ModalDriver modal;
    modal.expect<TfrmEditPIT11_2014>([](TfrmEditPIT11_2014& f) {
        EXPECT_TRUE(f.chb_Poz_24_3->isChecked());
        EXPECT_FALSE(f.chb_Poz_24_1->isChecked());
        EXPECT_EQ(f.dbePoz[28]->text(), QStringLiteral("150,00"));
        EXPECT_EQ(f.dbePoz[27]->text(), QStringLiteral("34 665,00"));
        f.btnAnuluj->click();
    });
    browser.btnEdycja->click();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(headers(typPit11), 1);
}

// "PIT - 11", "&Dodaj" in the years of the older editions: each computes the
// employee's year in its own positions and stores its data version; 2006's
// combined form is named so.
TEST_F(DeclarationWalkTest, APit11OfAnOlderEditionIsAddedFromTheRegister)
{
    struct Case {
        int year;
        const char* className;
        int income, advance; // row 1's positions
        const char* name;
        int ver;
        int rows;
    };
    const Case cases[] = {
        {2010, "TfrmEditPIT11_2009", 36, 40, "Deklaracja PIT - 11", 18, 84},
        {2006, "TfrmEditPIT11_2006", 34, 37, "Deklaracja PIT - 11/8B", 15, 81},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        A_Rok = c.year;
        person = decltest::writePaidEmployee(form->ssnYD().session(), FirmDbPath, c.year);
        TfrmMyBrowse& browser = open("PIT113");
        {
            test::ModalDriver modal;
            choosePerson(modal);
            modal.expect<Pit11EditionForm>([&c](Pit11EditionForm& f) {
                EXPECT_EQ(f.metaObject()->className(), QLatin1String(c.className));
                EXPECT_TRUE(f.costTypeBoxes[0]->isChecked());
                EXPECT_EQ(f.dbePoz[size_t(c.income)]->text(), QStringLiteral("36 000,00"));
                f.btnOK->click();
            });
            browser.btnDodaj->click();
            EXPECT_EQ(modal.pending(), 0);
        }
        const int id
            = decltest::storedHeader(form->ssnYD().session(), FirmDbPath, typPit11, person);
        ASSERT_NE(id, 0);
        EXPECT_EQ(
            scalar(QStringLiteral("SELECT Nazwa || ';' || Ver FROM \"f0027Y&D\" WHERE ID = :i"),
                {{QStringLiteral("i"), id}})
                .toString(),
            QStringLiteral("%1;%2").arg(QLatin1String(c.name)).arg(c.ver));
        EXPECT_EQ(decltest::storedPosition(form->ssnYD().session(), FirmDbPath, id, c.advance),
            QStringLiteral("2400"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0028Y&D\" WHERE ID_Parent = :i"),
                      {{QStringLiteral("i"), id}})
                      .toInt(),
            c.rows);
        browser.close();
        flushDeletes();
    }
    A_Rok = 2014;
}

// "PIT - 4", "&Dodaj" in 2014 and in the years of the older editions: the
// firm's PIT-4R computed from the year's rows in the edition's numbering; a
// corrected January advance carries into the sums, is saved, and "&Edycja"
// shows it as stored, not computed again.
TEST_F(DeclarationWalkTest, TheFirmsPit4rIsAddedCorrectedAndReopened)
{
    struct Case {
        int year;
        const char* className;
        int count, january, row3, row11, row13; // January's positions
        int ver;
    };
    const Case cases[] = {
        {2014, "TfrmEditPIT4R_V5", 9, 15, 45, 133, 157, 6},
        {2008, "TfrmEditPIT4R_v2", 19, 25, 55, 143, 167, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        A_Rok = c.year;
        if (c.year != 2014)
            decltest::writePaidEmployee(form->ssnYD().session(), FirmDbPath, c.year);
        TfrmMyBrowse& browser = open("PIT42");
        {
            test::ModalDriver modal;
            modal.expect<TfrmEditPIT4R_V5>([&c](TfrmEditPIT4R_V5& f) {
                EXPECT_EQ(f.metaObject()->className(), QLatin1String(c.className));
                auto* january = static_cast<ui::DbEdit*>(f.dbePoz[size_t(c.january)]);
                EXPECT_EQ(january->text(), QStringLiteral("200,00"));
                typeAndLeave(january, QStringLiteral("250"), f.dbePoz[size_t(c.january) + 1]);
                f.btnOK->click();
            });
            browser.btnDodaj->click();
            EXPECT_EQ(modal.pending(), 0);
        }
        ASSERT_EQ(headers(typPit4R), 1);
        EXPECT_EQ(stored(typPit4R, c.count), QStringLiteral("1")) << "one taxpayer in January";
        EXPECT_EQ(stored(typPit4R, c.january), QStringLiteral("250"));
        EXPECT_EQ(stored(typPit4R, c.january + 1), QStringLiteral("200"));
        // Rows 3, 11 and 13 of January follow the corrected advance.
        EXPECT_EQ(stored(typPit4R, c.row3), QStringLiteral("250"));
        EXPECT_EQ(stored(typPit4R, c.row11), QStringLiteral("250"));
        EXPECT_EQ(stored(typPit4R, c.row13), QStringLiteral("250"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT Ver FROM \"f0027Y&D\" WHERE Typ = 1"), {}).toInt(),
            c.ver);

        {
            test::ModalDriver modal;
            modal.expect<TfrmEditPIT4R_V5>([&c](TfrmEditPIT4R_V5& f) {
                EXPECT_EQ(static_cast<ui::DbEdit*>(f.dbePoz[size_t(c.january)])->text(),
                    QStringLiteral("250,00"));
                EXPECT_EQ(static_cast<ui::DbEdit*>(f.dbePoz[size_t(c.row3)])->text(),
                    QStringLiteral("250,00"));
                f.btnAnuluj->click();
            });
            browser.btnEdycja->click();
            EXPECT_EQ(modal.pending(), 0);
        }
        EXPECT_EQ(headers(typPit4R), 1);
        browser.close();
        flushDeletes();
        // The next year starts without this one's declaration.
        for (const char* table : {"f0028Y&D", "f0027Y&D"})
            form->ssnYD().session().execSql(
                QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(table)), {}, FirmDbPath);
    }
    A_Rok = 2014;
}

// "PIT - 40", "&Dodaj": the picker asks for the employee; his year is taxed
// on the 2014 scale (34,665 at 18 % less 556.02 is 5,683.68); an addition of
// 100.00 to the tax carries to the tax due, whole złoty, and the amount to
// pay; "&Edycja" shows what was saved.
TEST_F(DeclarationWalkTest, AnEmployeesPit40IsAddedCorrectedAndReopened)
{
    TfrmMyBrowse& browser = open("PIT401");
    {
        test::ModalDriver modal;
        choosePerson(modal);
        modal.expect<TfrmEdPIT40_2014>([](TfrmEdPIT40_2014& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Deklaracja PIT-40"));
            EXPECT_EQ(f.dbePoz[63]->text(), QStringLiteral("5 683,68"));
            f.pgcPIT11->setCurrentIndex(2);
            typeAndLeave(f.dbePoz[64], QStringLiteral("100"), f.dbePoz[66]);
            f.btnOK->click();
        });
        browser.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
    }
    ASSERT_EQ(headers(typPit40), 1);
    EXPECT_EQ(stored(typPit40, 62), QStringLiteral("34665"));
    EXPECT_EQ(stored(typPit40, 63), QStringLiteral("5683,68"));
    EXPECT_EQ(stored(typPit40, 64), QStringLiteral("100"));
    EXPECT_EQ(stored(typPit40, 65), QStringLiteral("5783,68"));
    EXPECT_EQ(stored(typPit40, 71), QStringLiteral("5784"));
    EXPECT_EQ(stored(typPit40, 72), QStringLiteral("3384")) << "5784 less 2400 of advances";
    EXPECT_EQ(scalar(QStringLiteral("SELECT ImieNazwisko FROM \"f0027Y&D\" WHERE Typ = 5")),
        QStringLiteral("Kowalski Jan"));

    test::ModalDriver modal;
    modal.expect<TfrmEdPIT40_2014>([](TfrmEdPIT40_2014& f) {
        EXPECT_EQ(f.dbePoz[64]->text(), QStringLiteral("100,00"));
        EXPECT_EQ(f.dbePoz[71]->text(), QStringLiteral("5 784,00"));
        f.btnAnuluj->click();
    });
    browser.btnEdycja->click();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(headers(typPit40), 1);
}

using YearChooserTest = mwtest::ShellTest;

// Closing the year chooser activates the main window again; that activation
// must not ask once more, or a cancelled choice never ends the program.
TEST_F(YearChooserTest, ACancelledYearChooserOfTheActiveWindowEndsTheProgramAtOnce)
{
    startUp(2004, 3, 2);
    form->show();
    A_Rok = 2010;
    test::ModalDriver modal;
    modal.expect<TfrmGetRok>([](TfrmGetRok& chooser) { chooser.btnZamknij->click(); });
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Musi zostać wybrany rok obrachunkowy."), ui::MsgButton::No);
    messages.expect(QStringLiteral("Nie wybrano roku obrachunkowego"));
    form->FormActivate();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(modal.shown().size(), 1);
    EXPECT_TRUE(ApplicationTerminated());
}

} // namespace
