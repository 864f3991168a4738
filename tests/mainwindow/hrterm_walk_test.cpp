/*
 * Walks through the personnel menus of the main window as a user would: reminder kinds and
 * reminders, owners with their insurance bases, and a group report. Each test seeds the firm's
 * database, triggers the menu actions and answers the modal dialogs from callbacks queued
 * beforehand in a ModalDriver. The results are then read back by SQL, from the datasets of the
 * open windows or from the printed text. The windows are reached through global pointers that the
 * actions fill, so each pointer is checked before it is used.
 */
#include "common/forms/qvpreview.h"
#include "common/forms/wydruku.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "hr/card/browseperson.h"
#include "hr/findperson.h"
#include "hr/groups/dlgrapgrupy.h"
#include "hr/owners/brpodstubezp.h"
#include "hr/owners/brwlasciciele.h"
#include "hr/owners/dlgpodstubezp.h"
#include "hr/owners/edwlasciciel.h"
#include "hr/owners/wlasciciele.h"
#include "hr/reminders/brdterminarz.h"
#include "hr/reminders/brfterminarz.h"
#include "hr/reminders/eddterminarz.h"
#include "hr/reminders/edfterminarz.h"
#include "mainwindow/mainzus.h"
#include "platform/sys/clock.h"
#include "tests/mainwindow/shellfixture.h"
#include "tests/support/reporttext.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// Focus comes first because the value is entered as typed text, which takes the field's own input
// handling along instead of setting its content directly.
void typeInto(QWidget* field, const QString& value)
{
    field->setFocus();
    test::typeText(field, value);
}

class HrTermWalkTest : public mwtest::ShellTest {
protected:
    // The row holds just the columns these tests need; both the department and the post are 1 for
    // each employee.
    void employee(int id, const char* surname)
    {
        addRow(FirmDbPath, QStringLiteral("f0003Y&D"),
            {{"Id", id}, {"Nazwisko", QString::fromUtf8(surname)}, {"ImiePierwsze", "Jan"},
                {"Dzial", 1}, {"Etat", 1}});
    }
    // Counts in the database itself, not in the browser's grid, so a change that reached the
    // screen but was not saved shows up. The condition is pasted into the SQL as it stands; the
    // default of 1 is true for each row and so counts the whole table.
    int reminders(const QString& where = QStringLiteral("1"))
    {
        return form->ssnYD()
            .session()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM \"FTerminarz\" WHERE ") + where, {},
                FirmDbPath)
            .toInt();
    }
    QAction* item(const char* name) { return form->findChild<QAction*>(QLatin1String(name)); }
};

// A day with the reminders: two kinds defined, a reminder for three
// employees set, moved, exported and printed, then one more from the
// register.
TEST_F(HrTermWalkTest, KindsAndRemindersFromTheMenus)
{
    // The clock must be fixed before the program starts, since the new reminders are expected to
    // carry this day, 2004-03-10, further down.
    const sys::FixedClock clock(QDate(2004, 3, 10));
    startUp(2004, 3, 1);
    employee(1, "ADAMSKI");
    employee(2, "BOREK");
    employee(3, "CICHY");
    form->show();

    ASSERT_NE(item("DTerminarz1"), nullptr);
    EXPECT_EQ(item("DTerminarz1")->text(), text("Definicje terminów"));
    EXPECT_TRUE(form->Inne1->actions().contains(item("DTerminarz1")));
    item("DTerminarz1")->trigger();
    ASSERT_NE(frmBrDTerminarz, nullptr);
    EXPECT_FALSE(form->pctLogo->isVisible());
    for (const auto& [id, opis] :
        {std::pair{"BHP", "Szkolenie BHP"}, std::pair{"BAD", "Badanie okresowe"}}) {
        // The click below opens a modal dialog and does not return until it closes, so the answer
        // has to be queued before the click. A new driver for each kind keeps the two dialogs
        // apart.
        test::ModalDriver driver;
        driver.expect<TedDTerrminarz>([&](TedDTerrminarz& e) {
            typeInto(e.dbeIdTermin, QLatin1String(id));
            typeInto(e.dbeOpisTermin, text(opis));
            e.btnOK->click();
        });
        frmBrDTerminarz->bbtDodaj->click();
    }
    EXPECT_EQ(frmBrDTerminarz->tblDTerminarz.recordCount(), 2);
    frmBrDTerminarz->bbtAnuluj->click();
    // Qt carries out a deferred delete when control returns to the event loop, which does not
    // happen inside a test. Sending the posted events by hand destroys the closed browser now, and
    // the global pointer can be checked for null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmBrDTerminarz, nullptr);

    EXPECT_TRUE(form->Wprowadzanie1->actions().contains(item("FTerminarz1")));
    item("FTerminarz1")->trigger();
    ASSERT_NE(frmBrFTerminarz, nullptr);
    // The reference keeps the address of the first browser; triggering the action again must leave
    // the global pointing at the same object.
    TfrmBrFTerminarz& w = *frmBrFTerminarz;
    item("FTerminarz1")->trigger();
    EXPECT_EQ(frmBrFTerminarz, &w) << "one browser, brought to the front";
    const int bhp = w.dblTypTerm->findData(QStringLiteral("BHP"));
    ASSERT_GE(bhp, 0);
    w.dblTypTerm->setCurrentIndex(bhp);
    // Choosing an index in code does not close a popup, so the handler for that is called directly
    // to make the browser take up the kind BHP.
    w.dblTypTermCloseUp();

    // Three employees chosen in the picker get the reminder.
    {
        // Two dialogs are queued because they nest: the button for adding persons, clicked inside
        // the first answer, opens the picker, which the second answer handles. Control then
        // returns to the first answer with three persons in its list.
        test::ModalDriver driver;
        driver.expect<TedFTerrminarz>([](TedFTerrminarz& e) {
            EXPECT_EQ(e.windowTitle(), text("Ustalanie nowego terminu"));
            e.bbnAddPersons->click();
            EXPECT_EQ(e.mtPersons.recordCount(), 3);
            e.btnOk->click();
        });
        driver.expect<TfrmFindPerson>([](TfrmFindPerson& p) {
            p.rdbgPerson->markAll();
            // The marks are set in code, so the state of the buttons is brought up to date by hand
            // before the choice button is clicked.
            p.UpdateButtons();
            p.btnWybierz->click();
        });
        w.bbtDodaj->click();
    }
    // One reminder for each of the three employees, dated by the fixed clock.
    EXPECT_EQ(reminders(QStringLiteral("id_termin = 'BHP' AND data_termin = '2004-03-10'")), 3);
    EXPECT_EQ(w.tblFTerminarz.recordCount(), 3);

    // The date of the marked ones moves.
    w.grdBrowse->clearMarks();
    // Old marks are cleared first, so the edit below works on exactly the rows marked here.
    w.Zaznaczwszystko1Click();
    {
        test::ModalDriver driver;
        driver.expect<TedFTerrminarz>([](TedFTerrminarz& e) {
            EXPECT_EQ(e.windowTitle(), text("Zmiana terminu"));
            EXPECT_EQ(e.mtPersons.recordCount(), 3);
            // The date goes straight into the dialog's in-memory dataset, without passing through
            // the edit control.
            e.mmtTerminTyp.fieldByName(QStringLiteral("data_termin")).setAsDate(QDate(2004, 4, 1));
            e.btnOk->click();
        });
        w.bbtEdit->click();
    }
    EXPECT_EQ(reminders(QStringLiteral("data_termin = '2004-04-01'")), 3);
    // Together the two counts show a move and not a copy: three rows have the new date and the
    // table still holds three in all.
    EXPECT_EQ(reminders(), 3);
    test::keepScreenshot(form, QStringLiteral("Terminarz_walk"));

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("terminy.txt"));
    // The handler is global and refers to the local name, so the previous one is put back before
    // that variable goes out of scope.
    const SaveDialogHandler previous
        = SetSaveDialogHandler([&name](const SaveDialogRequest&) { return name; });
    {
        test::MessageResponder messages;
        messages.expect(text("Dane zostały wyeksportowane do pliku "));
        w.spbExport->click();
    }
    SetSaveDialogHandler(previous);
    EXPECT_TRUE(QFile::exists(name));

    w.rxsbPrint->click();
    // No global leads to this preview, so it is looked for among the top-level windows by its
    // type. Exactly one must be found, which also shows that the single click opened a single
    // preview.
    const QList<TQvPreview1*> previews
        = QApplication::topLevelWidgets().isEmpty() ? QList<TQvPreview1*>() : [] {
              QList<TQvPreview1*> found;
              for (QWidget* widget : QApplication::topLevelWidgets())
                  if (auto* p = qobject_cast<TQvPreview1*>(widget))
                      found << p;
              return found;
          }();
    ASSERT_EQ(previews.size(), 1);
    EXPECT_GE(previews.front()->Document().pages.size(), 1);
    previews.front()->free();

    // "&+Termin" of the register adds the other kind for the current employee.
    form->Pracownik->trigger();
    ASSERT_NE(frmBrowsePerson, nullptr);
    // Moves the current record to BOREK; the reminder added next is expected under his id, 2.
    DM1->tblPerson->locate(QStringLiteral("Id"), 2);
    {
        test::ModalDriver driver;
        driver.expect<TedFTerrminarz>([](TedFTerrminarz& e) {
            const int bad = e.dblTypTerm->findText(QStringLiteral("BAD"), Qt::MatchStartsWith);
            // A failed assertion here leaves just the callback, not the test.
            ASSERT_GE(bad, 0);
            e.dblTypTerm->setCurrentIndex(bad);
            // Qt emits activated for a user's choice but not for setCurrentIndex, so it is sent by
            // hand to make the dialog load the description of the kind.
            emit e.dblTypTerm->activated(bad);
            EXPECT_EQ(e.mmtTerminTyp.fieldByName(QStringLiteral("opis_termin")).asString(),
                text("Badanie okresowe"));
            e.btnOk->click();
        });
        frmBrowsePerson->TerminClick();
    }
    EXPECT_EQ(reminders(QStringLiteral("id_termin = 'BAD' AND id_osoba = 2")), 1);
}

// An owner added with his own bases copied from the month before, and the
// minimum bases of a month added.
TEST_F(HrTermWalkTest, OwnersAndMinimumBasesFromTheMenus)
{
    startUp(2004, 3, 1);
    form->show();
    ASSERT_NE(item("miWlasciciel"), nullptr);
    EXPECT_EQ(item("miWlasciciel")->text(), text("&Właściciel"));
    EXPECT_TRUE(form->Wprowadzanie1->actions().contains(item("miWlasciciel")));
    EXPECT_TRUE(form->Inne1->actions().contains(item("mItemMinimalnepodstawyZUS")));

    item("mItemMinimalnepodstawyZUS")->trigger();
    ASSERT_NE(frmBrPodstUbezpDlaWlascicieli, nullptr);
    {
        test::ModalDriver driver;
        driver.expect<TfrmDlgPodstUbezpDlaWlascicieli>([](TfrmDlgPodstUbezpDlaWlascicieli& d) {
            typeInto(d.dbeSpoleczne, QStringLiteral("1000"));
            typeInto(d.dbeZdrowotne, QStringLiteral("900"));
            d.bbnOK->click();
        });
        frmBrPodstUbezpDlaWlascicieli->bbtDodaj->click();
    }
    // The bases are stored under the month the program was started in, March 2004, though the
    // dialog was given no month here.
    EXPECT_EQ(MinimumBases(2004, 3)->zdrowot, sys::Currency::fromInt(900));

    item("miWlasciciel")->trigger();
    ASSERT_NE(frmBrWlasciciele, nullptr);
    {
        test::ModalDriver driver;
        driver.expect<TfrmEdWlasciciel>([](TfrmEdWlasciciel& e) {
            typeInto(e.dbeNazwisko, QStringLiteral("NOWAK"));
            e.btnOK->click();
        });
        frmBrWlasciciele->bbtDodaj->click();
    }
    // The table holds just the owner added above, so the first Id returned is his. An empty table
    // would give 0, which the next check refuses.
    const int owner = form->ssnYD()
                          .session()
                          .scalar(QStringLiteral("SELECT Id FROM \"Wlasc\""), {}, FirmDbPath)
                          .toInt();
    ASSERT_GT(owner, 0);
    // February is the month before the open one, so these are the amounts the copy button has to
    // fetch. They differ from each other and from the minimum bases of 1000 and 900, so a mixed-up
    // field shows: the health base must become 1300, the third value, and chorobWyp 1400, the
    // second.
    WriteOwnBases(owner, 2004, 2,
        {sys::Currency::fromInt(1500), sys::Currency::fromInt(1400), sys::Currency::fromInt(1300)});
    {
        test::ModalDriver driver;
        driver.expect<TfrmEdWlasciciel>([](TfrmEdWlasciciel& e) {
            EXPECT_EQ(e.dbeSpoleczne->text(), QStringLiteral("1 000,00")) << "the minimum bases";
            // The choice in the radio group is made before the copy, which replaces the minimum
            // bases shown when the dialog opened.
            e.DBRadioGroup1->button(1)->click();
            e.btnPoprzedniMc->click();
            EXPECT_EQ(e.dbeZdrowotne->text(), QStringLiteral("1 300,00"));
            e.btnOK->click();
        });
        frmBrWlasciciele->bbtEdit->click();
    }
    EXPECT_EQ(OwnBases(owner, 2004, 3)->chorobWyp, sys::Currency::fromInt(1400));
}

} // namespace

namespace {

// The group report is hidden in "&Kadrowe" whatever the rights; its action
// still carries the dialog and the preview through.
TEST_F(HrTermWalkTest, GroupReportFromItsAction)
{
    startUp(2004, 3, 1);
    employee(1, "ADAMSKI");
    employee(2, "BOREK");
    const auto row = [this](const QVariantMap& values) {
        addRow(FirmDbPath, QStringLiteral("F0019Y&D"), values);
    };
    const int group = 1;
    const int sub = 2;
    const int value = 3;
    // The definitions carry a negative IDPracownika: -1 for the group, -2 for the subgroup and -3
    // for the additional value. The rows added in the loop below carry an employee's id instead
    // and point at the definitions through Who_Parent, ID_Wartosci and ID_Dodaaatkowe.
    row({{"ID", group}, {"Nazwa", "Szkolenia"}, {"Typ", 1}, {"IDPracownika", -1}});
    row({{"ID", sub}, {"Who_Parent", group}, {"Nazwa", "BHP"}, {"IDPracownika", -2}});
    row({{"ID", value}, {"Who_Parent", group}, {"Nazwa", "Okresowe"}, {"IDPracownika", -3}});
    for (const int person : {1, 2})
        row({{"Who_Parent", group}, {"Nazwa", "BHP"}, {"IDPracownika", person},
            {"ID_Wartosci", sub}, {"ID_Dodaaatkowe", value}});
    form->show();
    QAction* action = item("acnZestawieniaGrupy");
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(form->Kadrowe1->actions().contains(action));
    EXPECT_FALSE(action->isVisible());
    {
        test::ModalDriver driver;
        driver.expect<TfrmDlgRapGrupy>([](TfrmDlgRapGrupy& d) {
            d.DBLookupComboBox3->setCurrentIndex(0);
            d.bbnOK->click();
        });
        action->trigger();
    }
    ASSERT_NE(frmWydruku, nullptr);
    const QString printed = test::reportText(frmWydruku->Pages());
    EXPECT_TRUE(printed.contains(text("Wykaz osób należących do grupy :")));
    EXPECT_TRUE(printed.contains(QStringLiteral("ADAMSKI")));
    EXPECT_TRUE(printed.contains(QStringLiteral("BOREK")));
    // Cancelled, the dialog leaves the preview as it was.
    const int pages = frmWydruku->PageCount();
    {
        test::ModalDriver driver;
        // No button is pressed here; the callback returns the result that ends the dialog. The
        // unchanged page count then shows that nothing was added to the preview.
        driver.expect<TfrmDlgRapGrupy>([](TfrmDlgRapGrupy&) { return ui::ModalResult::Cancel; });
        action->trigger();
    }
    EXPECT_EQ(frmWydruku->PageCount(), pages);
}

} // namespace
