/*
 * Checks the employee register form against a small firm database, along with the filter mode and
 * the per-user settings file that feed it. Fixture tests insert rows first, then call browser(),
 * which opens the catalogue, creates the form when there is none and activates it. They then call
 * the form's handlers directly and read the outcome from DM1->tblPerson, from row counts in the
 * firm's tables or from the widgets. Much of the state is global (A_Rok, A_Dzial, the RightPerson
 * flags, CurrentUserSettings, PersonLinks, frmBrowsePerson), so it has to be set before the step
 * that reads it.
 */
#include "calendar/dialogkalendarze.h"
#include "common/usersettings.h"
#include "common/widgets/qvfilterbutton.h"
#include "hr/card/browseperson.h"
#include "hr/card/pokazpracownikow.h"
#include "hr/reminders/edfterminarz.h"
#include "platform/sys/clock.h"
#include "platform/sys/registry.h"
#include "platform/ui/waitcursor.h"
#include "tests/hr/cardfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using ui::ModalResult;
using ui::MsgButton;

namespace {

// Decodes the literal as UTF-8, so the Polish letters in names and messages compare correctly with
// what the form shows.
QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// A deletion asks these two questions in this order, and both need a Yes before anything is
// removed.
const QString FirstQuestion = text("Czy na pewno chcesz skasować dane o podświetlonym pracowniku?");
const QString SecondQuestion = text("Proszę potwierdzić jeszcze raz chęć skasowania pracownika");

// A firm with departments 1 ("WSZYSCY") and 2, the user's settings and
// every right over employees; the register is created as the main window
// creates it.
class RegisterTest : public cardtest::CardTest {
protected:
    RegisterTest()
    {
        RightPersonAdd = RightPersonEdit = RightPersonDelete = RightPersonView = true;
        // A year before 2007, so the old-year items stay visible unless a test sets a later year.
        A_Rok = 2004;
        CurrentUserSettings = UserSettings();
        // Department 1 stands for everybody: with it selected, employees of department 2 are
        // listed as well.
        addFirmRow(QStringLiteral("f0004Y&D"), {{"Id", 1}, {"NazwaGrupy", "WSZYSCY"}});
        addFirmRow(QStringLiteral("f0004Y&D"), {{"Id", 2}, {"NazwaGrupy", "BIURO"}});
        // The window takes ownership of the area here, which is why nothing in the fixture deletes
        // it.
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        window.resize(1000, 600);
        window.show();
    }

    ~RegisterTest() override
    {
        // The form has to go while the window and its area still exist, because members are
        // destroyed only after this body has run.
        if (frmBrowsePerson)
            frmBrowsePerson->free();
        // The area dies with the window right after this, so the global pointer to it is cleared
        // first.
        ui::setMdiArea(nullptr);
    }

    // Adds one employee and returns the row's Id, which the tests use for select() and for
    // counting. Columns beyond surname and department, such as the Etat, Zlecenie and Archiwum
    // flags, go in through more.
    qint64 person(const char* nazwisko, QVariantMap more = {}, int dzial = 1)
    {
        return addEmployee({.nazwisko = text(nazwisko), .dzial = dzial, .more = more});
    }

    // May be called repeatedly in one test. The catalogue is opened and the form created only when
    // missing, but FormActivate runs on each call, and that is what makes changed labels,
    // department or registry values take effect.
    TfrmBrowsePerson& browser()
    {
        if (!catalogue)
            open();
        if (!frmBrowsePerson)
            frmBrowsePerson = ui::createForm<TfrmBrowsePerson>();
        frmBrowsePerson->FormActivate();
        return *frmBrowsePerson;
    }

    // Stores the labels as text, just as the settings file holds them. The list does not change
    // until browser() activates the form again.
    void setLabels(const QString& status, const QString& typ)
    {
        CurrentUserSettings.OpcBrPersonStatus = status;
        CurrentUserSettings.OpcBrPersonTyp = typ;
    }

    // Sorting makes the comparison independent of the order the dataset currently uses, so
    // expected lists are written alphabetically.
    QStringList shown()
    {
        QStringList names
            = dm1test::CatalogueTest::column(*DM1->tblPerson, QStringLiteral("Nazwisko"));
        names.sort();
        return names;
    }

    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // row that was current before.
    void select(qint64 id) { ASSERT_TRUE(DM1->tblPerson->locate(QStringLiteral("Id"), id)); }

    QMainWindow window;
    QMdiArea* area = new QMdiArea;
};

// Rows of the table are the status and columns the type. For example, status 2 with type 1 reads
// expected[2][1], which is mode 7.
TEST(PersonFilterMode, TheStoredPairGivesTheModeOfTheDataModule)
{
    // status: 0 all, 1 working, 2 archived; type: 0 all, 1 contract, 2 civil.
    const int expected[3][3] = {{0, 3, 4}, {1, 5, 6}, {2, 7, 8}};
    for (int status = 0; status < 3; ++status)
        for (int typ = 0; typ < 3; ++typ)
            EXPECT_EQ(PersonFilterModeFor(status, typ), expected[status][typ])
                << status << "," << typ;
    // A number outside 0 to 2 counts as 0, "all": status 3 with type 1 gives 3, the same as status
    // 0 with type 1.
    EXPECT_EQ(PersonFilterModeFor(3, 1), 3);
    // Both values are out of range here, so both fall back to "all" and the mode is 0.
    EXPECT_EQ(PersonFilterModeFor(-1, 7), 0);
}

TEST_F(RegisterTest, SavedFilterAndDepartmentDecideWhoIsShown)
{
    person("Aktywny", {{"Etat", true}});
    person("Archiwalny", {{"Etat", true}, {"Archiwum", true}});
    person("Zleceniowy", {{"Zlecenie", true}});
    person("ZleceniowyArch", {{"Zlecenie", true}, {"Archiwum", true}});
    // Unset flags count as false.
    person("Pusty", {{"Etat", QVariant()}, {"Zlecenie", QVariant()}, {"Archiwum", QVariant()}});
    // The only employee of department 2. He appears in the department 1 cases too, and alone when
    // department 2 is chosen.
    person("Biuro", {{"Etat", true}}, 2);
    // The active field is the expected state of the filter button. It reflects the status and type
    // filter only, so choosing department 2 with both labels "0" leaves it off.
    struct Case {
        int dzial;
        const char* status;
        const char* typ;
        QStringList names;
        bool active;
    };
    // The cases run in order on one form, so each also proves that the filter before it is gone.
    // The last one follows a status 2 case in department 2, yet expects all six names and an
    // inactive button.
    const QList<Case> cases{
        {1, "0", "0", {"Aktywny", "Archiwalny", "Biuro", "Pusty", "Zleceniowy", "ZleceniowyArch"},
            false},
        {1, "1", "0", {"Aktywny", "Biuro", "Pusty", "Zleceniowy"}, true},
        {1, "2", "0", {"Archiwalny", "ZleceniowyArch"}, true},
        {1, "0", "1", {"Aktywny", "Archiwalny", "Biuro"}, true},
        {1, "0", "2", {"Zleceniowy", "ZleceniowyArch"}, true},
        {1, "1", "1", {"Aktywny", "Biuro"}, true},
        {1, "1", "2", {"Zleceniowy"}, true},
        {1, "2", "1", {"Archiwalny"}, true},
        {1, "2", "2", {"ZleceniowyArch"}, true},
        {2, "0", "0", {"Biuro"}, false},
        {2, "2", "0", {}, true},
        // A label that does not read stops at once: no refresh, the mode so far.
        {1, "x", "1", {"Aktywny", "Archiwalny", "Biuro", "Pusty", "Zleceniowy", "ZleceniowyArch"},
            false},
    };
    for (const Case& c : cases) {
        // Department and labels must both be in place before browser(), since activation is what
        // reads them.
        A_Dzial = c.dzial;
        setLabels(text(c.status), text(c.typ));
        TfrmBrowsePerson& b = browser();
        EXPECT_EQ(shown(), c.names) << c.dzial << c.status << c.typ;
        EXPECT_EQ(b.spbFiltr->Active(), c.active) << c.dzial << c.status << c.typ;
        // Editing and deleting are offered only when the list has a row. The case of department 2
        // with status 2 is the one that leaves it empty.
        EXPECT_EQ(b.bbtEdit->isEnabled(), !c.names.isEmpty());
        EXPECT_EQ(b.Usun1->isEnabled(), !c.names.isEmpty());
    }
    // A type that does not read keeps the status's mode without a refresh.
    A_Dzial = 1;
    // The status "2" alone would leave two archived names. Because the type stops the work before
    // a refresh, the mode is already 2 while the six rows of the last case are still listed.
    setLabels(QStringLiteral("2"), QStringLiteral("?"));
    browser();
    EXPECT_EQ(DM1->PersonFilterMode, 2);
    EXPECT_EQ(shown().size(), 6);
}

TEST_F(RegisterTest, FilterDialogShowsAndStoresTheLabels)
{
    person("Aktywny", {{"Etat", true}});
    person("Archiwalny", {{"Zlecenie", true}, {"Archiwum", true}});
    // The pointers to members name radio buttons of the dialog before any dialog exists. The shown
    // pair must be checked when it opens, the choose pair is what the test picks, and the rest is
    // expected after OK.
    struct Case {
        const char* status;
        const char* typ;
        QRadioButton* TfrmPokazPracownikow::*shownStatus;
        QRadioButton* TfrmPokazPracownikow::*shownTyp;
        QRadioButton* TfrmPokazPracownikow::*chooseStatus;
        QRadioButton* TfrmPokazPracownikow::*chooseTyp;
        const char* storedStatus;
        const char* storedTyp;
        int mode;
        QStringList names;
    };
    using D = TfrmPokazPracownikow;
    // In the first case the labels "0" and "0" check both "all" buttons. Choosing archived and
    // civil contract stores "2" and "2", which is mode 8, and only Archiwalny has both flags set.
    const QList<Case> cases{
        {"0", "0", &D::rbWszyscyStatus, &D::rbWszyscyTyp, &D::rbArchiwalni, &D::rbZleceniowi, "2",
            "2", 8, {"Archiwalny"}},
        {"2", "2", &D::rbArchiwalni, &D::rbZleceniowi, &D::rbPracujacy, &D::rbWszyscyTyp, "1", "0",
            1, {"Aktywny"}},
        {"1", "1", &D::rbPracujacy, &D::rbEtatowi, &D::rbWszyscyStatus, &D::rbWszyscyTyp, "0", "0",
            0, {"Aktywny", "Archiwalny"}},
        // An unknown stored text leaves the defaults.
        {"7", "abc", &D::rbWszyscyStatus, &D::rbWszyscyTyp, &D::rbWszyscyStatus, &D::rbEtatowi, "0",
            "1", 3, {"Aktywny"}},
    };
    for (const Case& c : cases) {
        setLabels(text(c.status), text(c.typ));
        TfrmBrowsePerson& b = browser();
        test::ModalDriver driver;
        // The handler is registered before the action runs, because the modal dialog holds the
        // call until it is closed.
        driver.expect<D>([&](D& d) {
            EXPECT_TRUE((d.*c.shownStatus)->isChecked()) << c.status;
            EXPECT_TRUE((d.*c.shownTyp)->isChecked()) << c.typ;
            (d.*c.chooseStatus)->setChecked(true);
            (d.*c.chooseTyp)->setChecked(true);
            // OK is pressed through the real button, so the dialog's own path for storing the
            // labels is covered.
            d.btnOK->click();
        });
        b.actfiltrWlaczonyExecute();
        EXPECT_EQ(CurrentUserSettings.OpcBrPersonStatus, text(c.storedStatus));
        EXPECT_EQ(CurrentUserSettings.OpcBrPersonTyp, text(c.storedTyp));
        EXPECT_EQ(DM1->PersonFilterMode, c.mode);
        EXPECT_EQ(shown(), c.names);
        // Mode 0 means no filtering, and it is the only mode that leaves the button inactive.
        EXPECT_EQ(b.spbFiltr->Active(), c.mode != 0);
    }
    // Closing the dialog without OK changes neither the labels nor the list.
    setLabels(QStringLiteral("1"), QStringLiteral("0"));
    TfrmBrowsePerson& b = browser();
    test::ModalDriver driver;
    driver.expect<D>([](D& d) {
        // A choice is made before cancelling, so the test would notice a dialog that stores its
        // buttons as they are clicked.
        d.rbArchiwalni->setChecked(true);
        return ModalResult::Cancel;
    });
    b.actfiltrWlaczonyExecute();
    EXPECT_EQ(CurrentUserSettings.OpcBrPersonStatus, QStringLiteral("1"));
    EXPECT_EQ(shown(), QStringList{"Aktywny"});
}

TEST_F(RegisterTest, MissingRightsAndDepartmentsAreReportedAndChangeNothing)
{
    const qint64 id = person("Kowalski");
    TfrmBrowsePerson& b = browser();
    // Pairs a global right with the handler that needs it, so that exactly one right is missing
    // while its action runs.
    struct Case {
        bool* right;
        void (TfrmBrowsePerson::*action)();
        const char* message;
    };
    const Case cases[] = {
        {&RightPersonAdd, &TfrmBrowsePerson::DodajClick,
            "Brak uprawnień do dodawania dokumentów kadrowych."},
        {&RightPersonDelete, &TfrmBrowsePerson::UsunClick,
            "Brak uprawnień do usuwania dokumentów kadrowych."},
    };
    for (const Case& c : cases) {
        *c.right = false;
        // A new responder for each case keeps the expected message tied to one action.
        test::MessageResponder boxes;
        boxes.expect(text(c.message));
        (b.*c.action)();
        *c.right = true;
    }
    // Editing needs either the right to edit or to view.
    RightPersonEdit = false;
    // The right to view is enough to open the card, so a dialog is expected here and not a
    // message.
    RightPersonView = true;
    {
        test::ModalDriver driver;
        driver.expect<TfrmEditPerson>([](TfrmEditPerson&) { return ModalResult::Cancel; });
        b.EditClick();
    }
    RightPersonView = false;
    {
        test::MessageResponder boxes;
        boxes.expect(text("Brak uprawnień do edycji dokumentów kadrowych."));
        b.EditClick();
    }
    // Both rights come back so that the results below can only stem from the missing departments.
    RightPersonEdit = RightPersonView = true;
    // Without departments nothing can be added, and editing stops silently.
    yd->execSql(QStringLiteral("DELETE FROM \"f0004Y&D\""), {}, firm);
    // The rows were removed by plain SQL behind the dataset, which has to be refreshed before it
    // is seen as empty.
    DM1->tblDzial->refresh();
    {
        test::MessageResponder boxes;
        boxes.expect(text("Proszę najpierw wprowadzić dział dla pracowników"));
        b.DodajClick();
    }
    b.EditClick();
    // The single row is Kowalski: the refused additions created nobody, and the refused deletion
    // left him in place.
    EXPECT_EQ(count(QStringLiteral("f0003Y&D")), 1);
    EXPECT_EQ(stored(id, QStringLiteral("Nazwisko")).toString(), text("Kowalski"));
}

TEST_F(RegisterTest, DeleteStopsOnPayrollRowsAndContractsAndAsksTwice)
{
    const qint64 payroll = person("Etatowy");
    // The payroll row belongs to 2001 although the working year is 2004, so documents of other
    // years block a deletion too.
    addPayrollRow({.pracownik = int(payroll), .rok = 2001, .miesiac = 7});
    const qint64 zlecenie = person("Zleceniowy");
    addFirmRow(QStringLiteral("FZlec"), {{"Pracownik", zlecenie}});
    const qint64 umowy = person("TylkoUmowy");
    // Rows in this table do not block a deletion; they go together with the employee.
    addFirmRow(QStringLiteral("f0009Y&D"), {{"IDPracownika", umowy}});
    const qint64 wahajacy = person("Wahający");
    struct Case {
        qint64 id;
        MsgButton second;
        const char* reason; // nullptr: no third box
        bool stays;
    };
    // With two Yes answers, the first two employees are kept and a third box gives the reason. The
    // third stays because the second question gets No, and the last has no blocking rows and is
    // really deleted.
    const Case cases[] = {
        {payroll, MsgButton::Yes, "ma wystawiony dokument(y) Etatowy", true},
        {zlecenie, MsgButton::Yes, "umowy zlecenia lub umowy o dzieło", true},
        {wahajacy, MsgButton::No, nullptr, true},
        {umowy, MsgButton::Yes, nullptr, false},
    };
    TfrmBrowsePerson& b = browser();
    for (const Case& c : cases) {
        select(c.id);
        {
            test::MessageResponder boxes;
            boxes.expect(FirstQuestion, MsgButton::Yes).expect(SecondQuestion, c.second);
            if (c.reason)
                boxes.expect(text(c.reason));
            b.UsunClick();
            // The first question defaults to No, so a hasty Enter does not delete anybody.
            EXPECT_EQ(boxes.shown()[0].defaultButton(), MsgButton::No);
        }
        EXPECT_EQ(
            count(QStringLiteral("f0003Y&D"), QStringLiteral("Id = %1").arg(c.id)), c.stays ? 1 : 0)
            << c.id;
    }
    // The row of the deleted employee has gone with him, while the payroll row that blocked
    // Etatowy is still there.
    EXPECT_EQ(count(QStringLiteral("f0009Y&D")), 0);
    EXPECT_EQ(count(QStringLiteral("F0001Y&D")), 1);
}

TEST_F(RegisterTest, DeleteTakesTheEmployeeCurrentBeforeTheQuestions)
{
    const qint64 first = person("Adamski");
    const qint64 second = person("Bielski");
    TfrmBrowsePerson& b = browser();
    select(first);
    // The refresh timer moves the grid while the first question is open.
    int boxes = 0;
    // This handler stands in for the usual one. On the first box it moves the current row from
    // Adamski to Bielski, then answers Yes to this box and the next.
    const ui::MessageBoxHandler previous
        = ui::setMessageBoxHandler([&](const ui::MessageBoxRequest&) {
              if (++boxes == 1)
                  select(second);
              return MsgButton::Yes;
          });
    b.UsunClick();
    // The handler refers to local variables of this test, so the previous one must be back before
    // they go out of scope.
    ui::setMessageBoxHandler(previous);
    EXPECT_EQ(boxes, 2);
    // The Id has to be taken before the first question. Reading it from the dataset afterwards
    // would delete Bielski instead.
    EXPECT_EQ(count(QStringLiteral("f0003Y&D"), QStringLiteral("Id = %1").arg(first)), 0);
    EXPECT_EQ(count(QStringLiteral("f0003Y&D"), QStringLiteral("Id = %1").arg(second)), 1);
}

TEST_F(RegisterTest, DeletingAnEmployeeTakesHisRecordsInOneTransaction)
{
    const qint64 gone = person("Odchodzący");
    const qint64 kept = person("Zostający");
    // The column that points to the employee is spelled differently from table to table, so each
    // table is paired with its own.
    const QList<std::pair<QString, QString>> dependents{
        {"f0023Y&D", "ID_Pracownika"},
        {"f0007Y&D", "IDPracownika"},
        {"f0006Y&D", "IDPracownik"},
        {"F0011Y&D", "IDPracownika"},
        {"f0018Y&D", "ID_Pracownika"},
        {"F0014Y&D", "PRAC_ID"},
        {"F0024Y&D", "ID_pracownika"},
        {"F0019Y&D", "IDPracownika"},
        {"f0009Y&D", "IDPracownika"},
        {"F0015Y&D", "PRAC_ID"},
        {"F0016Y&D", "PRAC_ID"},
        {"F0017Y&D", "PRAC_ID"},
    };
    const qint64 failing = person("Niedoszły");
    // Each of the three employees gets one row in every table, so a table holds three rows now and
    // must hold two after one complete deletion.
    for (const qint64 id : {gone, kept, failing}) {
        for (const auto& [table, column] : dependents)
            addFirmRow(table, {{column, id}});
        addFirmRow(QStringLiteral("FTerminarz"),
            {{"id_termin", "T1"}, {"id_osoba", id}, {"opis_termin", "Badania"},
                {"data_termin", QDate(2004, 5, 1)}});
        const qint64 swiad = addFirmRow(
            QStringLiteral("FSwiad"), {{"PRAC_ID", id}, {"DATA_WYSTAW", QDate(2004, 1, 31)}});
        // This row refers to the FSwiad row and not to the employee, so it can be found only
        // through its parent.
        addFirmRow(QStringLiteral("FSwiadNb"),
            {{"IdSwiad", swiad}, {"IdNieob", 1}, {"IdSwiadNb", "A"}, {"TimeIn", QDate(2003, 1, 1)},
                {"TimeOut", QDate(2003, 1, 5)}, {"TypDnia", 1}});
    }
    QStringList tables{"FTerminarz", "FSwiad", "FSwiadNb"};
    for (const auto& dependent : dependents)
        tables.append(dependent.first);

    // An empty result means the employee was deleted; a refusal returns its reason as text.
    EXPECT_EQ(DeletePersonWithRecords(int(gone)), QString());
    for (const QString& table : tables)
        EXPECT_EQ(count(table), 2) << table.toStdString();
    EXPECT_EQ(count(QStringLiteral("f0003Y&D")), 2);
    EXPECT_EQ(count(QStringLiteral("F0014Y&D"), QStringLiteral("PRAC_ID = %1").arg(gone)), 0);

    // A step that fails leaves everything as it was.
    yd->execSql(QStringLiteral("DROP TABLE \"F0017Y&D\""), {}, firm);
    // The dropped table can no longer be counted, so it leaves the list before the checks below.
    tables.removeOne(QStringLiteral("F0017Y&D"));
    // The missing table makes one of the steps throw. Rows already deleted by then must come back,
    // so the counts stay at two: those of kept and failing.
    EXPECT_ANY_THROW(DeletePersonWithRecords(int(failing)));
    for (const QString& table : tables)
        EXPECT_EQ(count(table), 2) << table.toStdString();
    EXPECT_EQ(count(QStringLiteral("f0003Y&D")), 2);

    // The checks run inside: a payroll row stops the deletion whole.
    addPayrollRow({.pracownik = int(kept)});
    // A refusal is reported by a text and not by an exception, and the dependent rows are left
    // untouched.
    EXPECT_NE(DeletePersonWithRecords(int(kept)), QString());
    EXPECT_EQ(count(QStringLiteral("F0014Y&D")), 2);
}

TEST_F(RegisterTest, KeysMarksAndTheMarkedList)
{
    const qint64 a = person("Adamski", {{"Archiwum", true}});
    const qint64 b = person("Bielski");
    const qint64 c = person("Cichy");
    TfrmBrowsePerson& r = browser();
    select(a);
    // The key is passed by reference, and the handler sets it to 0 to show that it has dealt with
    // it.
    int key = Qt::Key_Space;
    r.DBPersonGridKeyDown(key, Qt::NoModifier);
    EXPECT_EQ(key, 0);
    // Space marks the row and moves on to the next one, here from Adamski to Bielski, so several
    // people can be marked in a row.
    EXPECT_EQ(DM1->tblPerson->fieldByName(QStringLiteral("Id")).asInteger(), b);
    select(c);
    key = Qt::Key_Space;
    r.DBPersonGridKeyDown(key, Qt::NoModifier);
    // Marks survive moving to another row. Bielski was only passed over, so the list holds Adamski
    // and Cichy.
    EXPECT_EQ(r.MarkedEmployees(), (QList<int>{int(a), int(c)}));

    // Ctrl+Delete is swallowed and deletes nothing.
    key = Qt::Key_Delete;
    r.DBPersonGridKeyDown(key, Qt::ControlModifier);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(count(QStringLiteral("f0003Y&D")), 3);

    // Marked rows are light green; archived ones are written in red.
    ui::CellParams archived = r.DBPersonGrid->cellParams(r.DBPersonGrid->model()->index(0, 2));
    // Row 0 is Adamski, who is both marked and archived, so the two colours must appear together.
    r.DBPersonGrid->onGetCellParams(archived);
    EXPECT_EQ(archived.background, QColor(128, 255, 128));
    EXPECT_EQ(archived.fontColor, QColor(Qt::red));
    ui::CellParams plain = r.DBPersonGrid->cellParams(r.DBPersonGrid->model()->index(1, 2));
    // Row 1 is Bielski, neither marked nor archived, which gives the plain look to compare with.
    r.DBPersonGrid->onGetCellParams(plain);
    EXPECT_EQ(plain.fontColor, QColor(Qt::black));
    EXPECT_FALSE(plain.marked);

    r.OdznaczwszystkoClick();
    EXPECT_TRUE(r.MarkedEmployees().isEmpty());
    r.ZaznaczwszystkoClick();
    EXPECT_EQ(r.MarkedEmployees().size(), 3);

    // "Wydruki" offers its items only while someone is marked, and says so
    // at its top, in the menu and in the button's copy, while no one is.
    QAction* hintCopy = r.WydrukiKopia->actions().value(0);
    // The pointer is used below, so a missing item has to end the test here.
    ASSERT_NE(hintCopy, nullptr);
    // The test opens neither menu, so it calls both popup handlers itself before looking at the
    // items.
    r.WydrukiPopup();
    r.spbWydrukiPopup();
    EXPECT_TRUE(r.Przelew1->isEnabled());
    EXPECT_FALSE(r.WydrukiHint1->isVisible());
    EXPECT_FALSE(hintCopy->isVisible());
    r.OdznaczwszystkoClick();
    r.WydrukiPopup();
    r.spbWydrukiPopup();
    EXPECT_FALSE(r.Przelew1->isEnabled());
    EXPECT_FALSE(r.KartaPodatkowa1->menuAction()->isEnabled());
    for (QAction* hint : {r.WydrukiHint1, hintCopy}) {
        EXPECT_EQ(hint->text(),
            text("Wydruki dotyczą zaznaczonych pracowników: zaznacz ich klawiszem Spacja lub "
                 "Ctrl+A"));
        // While no one is marked the hint can be read but not chosen.
        EXPECT_TRUE(hint->isVisible());
        EXPECT_FALSE(hint->isEnabled());
    }
    EXPECT_EQ(r.Wydruki1->actions().value(0), r.WydrukiHint1);
}

TEST_F(RegisterTest, SearchBoxesOnlyMoveToTheNearestKey)
{
    person("Adamski", {{"NIP", "111"}});
    const qint64 k = person("Kowalski", {{"NIP", "555"}});
    person("Nowak", {{"NIP", "999"}});
    TfrmBrowsePerson& b = browser();
    b.show();
    b.SortujNazwiskoClick();
    EXPECT_FALSE(b.edtSzukajNazwisko->isHidden());
    // No default button while the search box is open, so Enter closes the box and does not open
    // the employee card.
    EXPECT_EQ(b.defaultButton(), nullptr);
    // The row moves to the first surname not before "Ko", which is Kowalski, and all three rows
    // stay in the list.
    test::typeText(b.edtSzukajNazwisko, text("Ko"));
    EXPECT_EQ(DM1->tblPerson->fieldByName(QStringLiteral("Id")).asInteger(), k);
    EXPECT_EQ(DM1->tblPerson->recordCount(), 3);
    // Text that matches no one (or would read as a filter) only moves on.
    for (const char* typed : {"Zz", "*' or 1=1", "(Nazwisko = 'Nowak')"}) {
        b.edtSzukajNazwisko->clear();
        test::typeText(b.edtSzukajNazwisko, text(typed));
        EXPECT_EQ(DM1->tblPerson->recordCount(), 3) << typed;
    }
    // Enter hides the box and makes Edit the default button again, once pending events have been
    // handled.
    QTest::keyClick(b.edtSzukajNazwisko, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(b.edtSzukajNazwisko->isHidden());
    EXPECT_EQ(b.defaultButton(), b.bbtEdit);

    b.SortujNIPClick();
    EXPECT_EQ(DM1->tblPerson->indexName(), QStringLiteral("idxNIP"));
    // No number starts with 6. The first key after it is "999", since "555" sorts before "6".
    test::typeText(b.edtSzukajNIP, QStringLiteral("6"));
    EXPECT_EQ(DM1->tblPerson->fieldByName(QStringLiteral("NIP")).asString(), QStringLiteral("999"));
}

// Sorting keeps the employee who was current, in the dataset and in the
// grid, and shows the busy cursor while the rows are ordered anew.
TEST_F(RegisterTest, SortingKeepsTheCurrentEmployeeUnderABusyCursor)
{
    person("Adamski", {{"NIP", "999"}});
    const qint64 k = person("Kowalski", {{"NIP", "111"}});
    person("Nowak", {{"NIP", "555"}});
    TfrmBrowsePerson& b = browser();
    b.show();
    // The value -1 means the layout signal never came, so the check for a depth above 0 fails both
    // without the signal and without the cursor.
    int busyWhileOrdering = -1;
    // The depth is read inside the signal, while the rows are being ordered; after the call it
    // would already be back to 0.
    QObject::connect(DM1->srcPerson, &db::DataSource::layoutChanged, &b,
        [&] { busyWhileOrdering = ui::WaitCursor::depth(); });
    // By NIP the order is Kowalski 111, Nowak 555, Adamski 999, so he is in row 0. By surname he
    // comes after Adamski, in row 1.
    const struct {
        const char* what;
        void (TfrmBrowsePerson::*sort)();
        int row; // of Kowalski in that order
    } cases[] = {
        {"by NIP", &TfrmBrowsePerson::SortujNIPClick, 0},
        {"by surname", &TfrmBrowsePerson::SortujNazwiskoClick, 1},
    };
    ASSERT_TRUE(DM1->tblPerson->locate(QStringLiteral("Id"), k));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        busyWhileOrdering = -1;
        (b.*c.sort)();
        QCoreApplication::processEvents();
        EXPECT_GT(busyWhileOrdering, 0);
        EXPECT_EQ(ui::WaitCursor::depth(), 0);
        EXPECT_EQ(DM1->tblPerson->fieldByName(QStringLiteral("Id")).asInteger(), k);
        // The dataset and the grid each keep their own position, so both are compared with the
        // expected row.
        EXPECT_EQ(DM1->tblPerson->currentRow(), c.row);
        EXPECT_EQ(b.DBPersonGrid->currentIndex().row(), c.row);
    }
}

TEST_F(RegisterTest, PersonsForRemindersComeFromTheMarksOrTheCurrentRow)
{
    // The fixed date lets the test predict data_termin, which is filled with the current day.
    const sys::FixedClock clock(QDate(2004, 3, 15));
    const qint64 a = person("Adamski", {{"Pesel", "70010112345"}});
    const qint64 b = person("Bardzo-Długie-Nazwisko-Ponad-Trzydzieści-Znaków");
    const qint64 c = person("Cichy");
    TfrmBrowsePerson& r = browser();
    QList<QList<QVariant>> handed;
    const auto installed = PersonLinks.EditTerminarz;
    // The guard puts the link back even when an ASSERT leaves the test early.
    const auto restore = qScopeGuard([&installed] { PersonLinks.EditTerminarz = installed; });
    // The values are copied out during the call, because the persons table is closed again once
    // the handler returns.
    PersonLinks.EditTerminarz = [&](db::MemoryDataset& persons) {
        persons.first();
        while (!persons.eof()) {
            handed.append({persons.fieldByName(QStringLiteral("id_osoba")).asInteger(),
                persons.fieldByName(QStringLiteral("nazwisko")).asString(),
                persons.fieldByName(QStringLiteral("pesel")).asString(),
                persons.fieldByName(QStringLiteral("data_termin")).asDate()});
            persons.next();
        }
    };
    // Without marks: exactly the current employee.
    select(a);
    r.TerminClick();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0][0].toInt(), a);
    EXPECT_EQ(handed[0][2].toString(), QStringLiteral("70010112345"));
    EXPECT_EQ(handed[0][3].toDate(), QDate(2004, 3, 15));
    EXPECT_FALSE(r.mtPersons.isActive());

    // With marks: in marking order, names cut to the field, marks cleared,
    // the current row kept.
    handed.clear();
    // Cichy is marked before Bielski, against the alphabetical order, so the result shows which
    // order is used.
    select(c);
    r.DBPersonGrid->toggleCurrentRowMark();
    select(b);
    r.DBPersonGrid->toggleCurrentRowMark();
    select(a);
    r.TerminClick();
    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(handed[0][0].toInt(), c);
    EXPECT_EQ(handed[1][0].toInt(), b);
    // The surname is longer than 30 characters and arrives cut to that length instead of failing.
    EXPECT_EQ(handed[1][1].toString().size(), 30);
    EXPECT_EQ(r.DBPersonGrid->markedCount(), 0);
    // Collecting the marked employees must not leave the list on one of them: Adamski was current
    // before and still is.
    EXPECT_EQ(DM1->tblPerson->fieldByName(QStringLiteral("Id")).asInteger(), a);
}

TEST_F(RegisterTest, LaunchersAskTheShellOrRunTheirTarget)
{
    person("Kowalski");
    TfrmBrowsePerson& b = browser();
    // The print items are enabled only while someone is marked, and trigger() does nothing on a
    // disabled action.
    b.ZaznaczwszystkoClick();
    // The employee list, the attendance list and the cards are asked of the shell.
    QList<Command> asked;
    QObject::connect(&b, &TfrmBrowsePerson::commandRequested, &b,
        [&asked](Command command) { asked.append(command); });
    const struct {
        const char* item;
        Command command;
    } commands[] = {{"ListaPracownikw1", Command::EmployeeList},
        {"Miesiczna1", Command::MonthlyAttendanceList},
        {"KartotekaPracownika1", Command::SalaryCard}, {"Zbiorcza1", Command::CollectiveTaxCard},
        {"Zbiorcza3", Command::ContractTaxCard}, {"InnePrzychody1", Command::OtherIncomeTaxCard},
        {"ListaPodstawowa1", Command::MonthGridTaxCard},
        {"KartotekaZasikowa1", Command::SicknessBenefitCard},
        {"budetowa1", Command::FamilyBenefitCard}, {"Miesiczna2", Command::MonthlyWorkingTime},
        {"Roczna1", Command::YearlyWorkingTime}, {"Kartotekaurlopowa1", Command::LeaveCard},
        {"Zestawienie_skadekZUS", Command::EmployeeZusStatement},
        {"ZestawieniepobranychskadekZUS1", Command::CollectedZusStatement},
        {"Danepracownikawsystemie1", Command::StoredPersonalData}};
    // Built in the order the items are triggered, so the comparison also catches a command that is
    // sent twice or to the wrong item.
    QList<Command> expected;
    for (const auto& c : commands) {
        b.findChild<QAction*>(QLatin1String(c.item))->trigger();
        expected.append(c.command);
    }
    EXPECT_EQ(asked, expected);
    // A target of the shell runs; the drop-down copy runs the original.
    int pit11 = 0;
    PersonLinks.PrintPit11Employees = [&pit11] { ++pit11; };
    b.findChild<QAction*>(QStringLiteral("DrukPIT111"))->trigger();
    // The copy in the button's menu is a separate action with the suffix "Kopia", and it has to
    // reach the same target, hence two calls in total.
    b.WydrukiKopia->findChild<QAction*>(QStringLiteral("DrukPIT111Kopia"))->trigger();
    EXPECT_EQ(pit11, 2);
    // "+Termin" and "Kalendarze" have their windows from the start.
    {
        test::ModalDriver driver;
        driver.expect<TedFTerrminarz>([](TedFTerrminarz&) { return ModalResult::Cancel; });
        b.findChild<QAction*>(QStringLiteral("Termin1"))->trigger();
    }
    {
        test::ModalDriver driver;
        driver.expect<TfrmDialogKalndarze>(
            [](TfrmDialogKalndarze&) { return ModalResult::Cancel; });
        b.findChild<QAction*>(QStringLiteral("Kalendarze1"))->trigger();
    }
    ui::DbGrid* calendarGrid = nullptr;
    PersonLinks.CreateCalendarsForGrid = [&](ui::DbGrid& grid) { calendarGrid = &grid; };
    b.KalendarzeClick();
    // The link receives the form's own grid, which is shown by comparing addresses.
    EXPECT_EQ(calendarGrid, b.DBPersonGrid);
}

TEST_F(RegisterTest, EmptyListLaunchersDoNothing)
{
    TfrmBrowsePerson& b = browser();
    int calls = 0;
    // One counter serves the links and the command signal, so a single check shows that no handler
    // got through with an empty list.
    PersonLinks.EditTerminarz = [&](db::MemoryDataset&) { ++calls; };
    QObject::connect(&b, &TfrmBrowsePerson::commandRequested, &b, [&](Command) { ++calls; });
    PersonLinks.CreateCalendarsForGrid = [&](ui::DbGrid&) { ++calls; };
    b.TerminClick();
    b.ExpDoUrlopBoClick();
    b.KalendarzeClick();
    b.UsunClick();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(b.bbtEdit->isEnabled());
    EXPECT_FALSE(b.Usun1->isEnabled());
    // Double click on the empty list adds.
    test::ModalDriver driver;
    driver.expect<TfrmEditPerson>([](TfrmEditPerson& card) {
        EXPECT_EQ(card.windowTitle(), text("Wprowadzanie nowego pracownika"));
        return ModalResult::Cancel;
    });
    b.DBPersonGridDblClick();
    // Closing the card clears its global pointer, and the busy count is back to 0 even though the
    // card was cancelled.
    EXPECT_EQ(frmEditPerson, nullptr);
    EXPECT_EQ(BusyCount, 0);
}

// The export runs as a command while the persons table holds the employees
// handed over; afterwards nothing of it is left.
TEST_F(RegisterTest, ExportCommandSeesThePersonsAndLeavesNothingBehind)
{
    person("Kowalski");
    TfrmBrowsePerson& b = browser();
    const int before = BusyCount;
    QList<Command> asked;
    int persons = 0;
    // The slot runs inside the signal, so it sees the persons table while it is filled and the
    // busy count one higher than before.
    QObject::connect(&b, &TfrmBrowsePerson::commandRequested, &b, [&](Command command) {
        asked.append(command);
        persons = b.mtPersons.recordCount();
        EXPECT_EQ(BusyCount, before + 1);
    });
    b.ExpDoUrlopBoClick();
    EXPECT_EQ(asked, QList<Command>{Command::LeaveBasisExport});
    // No one is marked, so the table holds just the current employee.
    EXPECT_EQ(persons, 1);
    EXPECT_EQ(BusyCount, before);
    EXPECT_FALSE(b.mtPersons.isActive());
}

TEST_F(RegisterTest, ExportItemFollowsTheRegistrySwitch)
{
    person("Kowalski");
    sys::Registry registry(sys::RegistryScope::CurrentUser);
    ASSERT_TRUE(registry.openKey(QStringLiteral("SOFTWARE\\Quvomax\\YD"), true));
    // The text "true" counts in upper or lower case; "1" and an empty value hide the item.
    for (const auto& [value, visible] : QList<std::pair<QString, bool>>{
             {"TRUE", true}, {"true", true}, {"1", false}, {"", false}}) {
        registry.writeString(QStringLiteral("BoExp"), value);
        // The form stays the same throughout the loop, so the switch has to be read at each
        // activation and not only on creation.
        TfrmBrowsePerson& b = browser();
        EXPECT_EQ(b.ExpDoUrlopBo1->isVisible(), visible) << value.toStdString();
    }
}

TEST_F(RegisterTest, OldYearItemsShowOnlyBefore2007)
{
    // The two years on either side of the limit: 2006 still shows the items, 2007 no longer does.
    for (const int year : {2006, 2007}) {
        A_Rok = year;
        // The old form is removed so that browser() builds a new one under the changed year.
        if (frmBrowsePerson)
            frmBrowsePerson->free();
        TfrmBrowsePerson& b = browser();
        EXPECT_EQ(b.DrukPIT8B1->isVisible(), year < 2007);
        EXPECT_EQ(b.InnePrzychody1->isVisible(), year < 2007);
        ASSERT_NE(b.InnePrzychody2, nullptr);
        // The copy in the button's menu is checked only after its popup handler has run.
        b.spbWydrukiPopup();
        EXPECT_EQ(b.InnePrzychody2->isVisible(), year < 2007);
        EXPECT_EQ(b.InnePrzychody2->objectName(), QStringLiteral("InnePrzychody2"));
    }
}

TEST(ParmUser, TheSettingsFileStaysInTheFirmFolder)
{
    const test::GlobalsSnapshot globals;
    FirmDbPath = QStringLiteral("/tmp/firma/F00001/YD");
    // Identifiers with separators or ".." parts must still give a file directly in the firm's
    // folder.
    for (const char* identifier : {"JAN", "../../x", "..", "a/b", "C:\\tmp\\x", "..\\..\\y"}) {
        const QFileInfo file(UserSettings::SettingsFile(text(identifier)));
        // cleanPath resolves ".." in the text of the path, so a name that leads elsewhere shows up
        // as a different folder, even though none of these folders has to exist.
        EXPECT_EQ(QDir::cleanPath(file.absolutePath()), FirmDbPath) << identifier;
        EXPECT_TRUE(file.fileName().endsWith(QStringLiteral(".ini"))) << identifier;
    }
    // An ordinary identifier is used unchanged as the file name.
    EXPECT_EQ(UserSettings::SettingsFile(QStringLiteral("JAN")),
        QStringLiteral("/tmp/firma/F00001/YD/JAN.ini"));
}

} // namespace

namespace {

TEST(ParmUser, LabelsComeBackFromTheFileTheMainWindowWrote)
{
    const test::GlobalsSnapshot globals;
    const QTemporaryDir firm;
    FirmDbPath = firm.path();
    const QString file = UserSettings::SettingsFile(QString());
    {
        // The first object is gone before the second one loads, so the values can only come from
        // the file.
        UserSettings first;
        first.Load(file);
        EXPECT_EQ(first.OpcBrPersonStatus, QStringLiteral("0")) << "no file yet";
        first.OpcBrPersonStatus = QStringLiteral("2");
        first.OpcBrPersonTyp = QStringLiteral("1");
        first.Save();
    }
    UserSettings second;
    second.Load(file);
    EXPECT_EQ(second.OpcBrPersonStatus, QStringLiteral("2"));
    EXPECT_EQ(second.OpcBrPersonTyp, QStringLiteral("1"));
    EXPECT_EQ(QFileInfo(second.FileName).absolutePath(), QFileInfo(firm.path()).absoluteFilePath());
    // The file keeps the keys it had as labels of the settings form.
    const QSettings ini(file, QSettings::IniFormat);
    // Read with plain QSettings, the part before the slash is the section and the rest is the key.
    // Changing either would lose the settings users have already saved.
    EXPECT_EQ(ini.value(QStringLiteral("TfrmParmUser/lblOpcBrPersonStatus.Caption")).toString(),
        QStringLiteral("2"));
    EXPECT_EQ(ini.value(QStringLiteral("TfrmParmUser/lblOpcBrPersonTyp.Caption")).toString(),
        QStringLiteral("1"));
}

} // namespace
