/*
 * Tests the employee picker TfrmFindPerson in its many modes: which pages, rows and buttons it
 * offers and where the choice goes. The mode is the global FindPersonMode, read when the form is
 * made, so the picker helper sets it first; A_Dzial and the firm options are likewise set before
 * the form is created. Rows are written to the firm's database, then a picker is made directly or
 * opened modally by the function under test. The choice ends in a payroll row, a contract, a
 * declaration's employee, a list of reminders or one of the fake targets defined here. The data of
 * staff() differ in department, kind of employment, archiving and existing payroll rows, so that
 * each filter has someone to keep and someone to drop.
 */
#include "tests/hr/cardfixture.h"

#include "common/firmoptions.h"
#include "contracts/editzlec.h"
#include "hr/absences/absencelist.h"
#include "hr/findperson.h"
#include "hr/opcje.h"
#include "payroll/forms/edetat.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/formats.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/screenshot.h"

#include <QTabBar>
#include <QTest>

namespace {

using ui::ModalResult;
using ui::MsgButton;

// Narrow literals with Polish letters are UTF-8 and have to be decoded as such before they are
// compared with the texts of the form.
QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// Records which of the two setters the picker called and with which employee. A field still at 0
// means that its setter was not called.
struct FakeContractEditor : EmploymentContractTarget {
    void SetPersonId(int id) override { person = id; }
    void SetReplacedPerson(int id) override { replaced = id; }
    int person = 0;
    int replaced = 0;
};

// Logs the calls in order. The single form also logs the employee's id, because there the choice
// of the row matters; for the group calls it is enough to know that they were made.
struct FakeZusDocuments : ZusDocumentTarget {
    void FillZgloszenieFromPerson(TfrmFindPerson& p) override
    {
        calls << QStringLiteral("one %1").arg(p.PersonId());
    }
    void AddZgloszeniaGroup(TfrmFindPerson&) override { calls << QStringLiteral("group"); }
    void AddRaportyGroup(TfrmFindPerson&) override { calls << QStringLiteral("reports"); }
    QStringList calls;
};

// A payroll row being added, of the firm's row structure.
std::unique_ptr<db::MemoryDataset> payrollRowBeingAdded()
{
    // The table is opened just to copy its fields and is closed again with this local dataset; the
    // returned row lives in memory, so nothing reaches the firm's payroll table.
    db::TableDataset rows;
    rows.setTableName(QStringLiteral("f0001Y&D"));
    rows.setSession(DM1->tblEtaty->session());
    rows.setFolder(FirmDbPath);
    rows.open();
    auto row = std::make_unique<db::MemoryDataset>(QStringLiteral("row"));
    row->copyStructure(rows);
    row->open();
    // The row is appended but not posted, so the caller gets it in the Insert state that the tests
    // check again after the choice.
    row->append();
    return row;
}

// Common data and helpers for the picker tests. The ids are 0 until staff() has run, so a test
// that uses them must call it first.
class FindPersonTest : public cardtest::CardTest {
protected:
    // The ids are narrowed to int because the picker and its targets work with int ids.
    int employee(const char* surname, int dzial, const QVariantMap& more = {})
    {
        return int(addEmployee({.nazwisko = text(surname), .dzial = dzial, .more = more}));
    }

    // The employees of department 2 and 3, the working month March 2004.
    void staff()
    {
        // Who fits which filter: Adamski is free for a payroll row, Borek already has one, Cichy
        // is in department 3, Dudek has only the contract flag, and Ewert is like Adamski but
        // archived.
        const QVariantMap etat{{QStringLiteral("Etat"), true}};
        adamski = employee("Adamski", 2, etat);
        borek = employee("Borek", 2, etat);
        cichy = employee("Cichy", 3, etat);
        dudek = employee("Dudek", 2, {{QStringLiteral("Zlecenie"), true}});
        ewert = employee(
            "Ewert", 2, {{QStringLiteral("Etat"), true}, {QStringLiteral("Archiwum"), true}});
        addPayrollRow(
            {.pracownik = borek, .dzial = 2, .imieNazwisko = QStringLiteral("Borek Jan")});
    }

    // The month a list is for and the day it was issued are separate arguments, because the report
    // modes go by the date of issue: a list for February may be issued in March.
    void list(int rok, int miesiac, const QDate& issued)
    {
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{QStringLiteral("NazwaListy"), QStringLiteral("Lista")}, {QStringLiteral("Rok"), rok},
                {QStringLiteral("Miesiac"), miesiac}, {QStringLiteral("DataWystawienia"), issued}});
    }

    ui::FormPtr<TfrmFindPerson> picker(int mode)
    {
        // Must be set before the form is made, as the form chooses its pages and opens its lists
        // for the mode it finds then.
        FindPersonMode = TFindPersonMode(mode);
        return ui::makeForm<TfrmFindPerson>();
    }

    static QStringList surnames(TfrmFindPerson& p)
    {
        return column(p.tblPerson, QStringLiteral("Nazwisko"));
    }

    // Chooses an employee as a user would. The buttons are updated by hand after locate, since the
    // click works only on an enabled button. The ASSERT macros leave just this helper on failure,
    // not the calling test.
    static void choose(TfrmFindPerson& p, int id)
    {
        ASSERT_TRUE(p.tblPerson.locate(QStringLiteral("Id"), id));
        p.UpdateButtons();
        ASSERT_TRUE(p.btnWybierz->isEnabled());
        p.btnWybierz->click();
    }

    int adamski = 0, borek = 0, cichy = 0, dudek = 0, ewert = 0;
};

// One row for each mode tested, with its visible pages, the page shown first, marking of several
// rows and the selection menu.
TEST_F(FindPersonTest, EachModeShowsItsPagesAndSelection)
{
    open();
    struct Case {
        int mode;
        // An empty list and {P} are different cases: with {P} the tab bar is shown with a single
        // tab, with an empty list the bar is hidden.
        QStringList tabs; // empty: no tab bar, "Pracownicy" shown bare
        QString current;
        bool multiSelect;
        bool markButtons;
        bool selekcja;
    };
    const QString P = QStringLiteral("Pracownicy"), E = QStringLiteral("Dok. Etatowe"),
                  Z = QStringLiteral("Dok. Zleceniowe"),
                  N = text("Dok. Nieobecności / Przerwy w opłac. ZUS"), W = text("Właściciele");
    const Case cases[] = {
        {0, {}, P, true, true, true},
        {1, {P}, P, false, false, false},
        {2, {P}, P, false, false, false},
        {4, {P}, P, false, false, false},
        {8, {}, P, true, true, true},
        {11, {P}, P, false, false, true},
        {14, {P, E, Z, W}, P, true, true, true},
        {16, {P, E, Z}, P, true, true, true},
        {17, {P, N}, N, true, true, true},
        {22, {P, E, Z}, P, true, true, true},
        {26, {}, P, true, true, true},
        {33, {P}, P, false, false, true},
        {34, {P}, P, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto p = picker(c.mode);
        QStringList tabs;
        // isHidden is asked instead of isVisible, because the form is not shown here and isVisible
        // would be false for its widgets in any case.
        if (!p->pgcFindPerson->tabBar()->isHidden())
            for (int i = 0; i < p->pgcFindPerson->count(); ++i)
                if (p->pgcFindPerson->isTabVisible(i))
                    tabs << p->pgcFindPerson->tabText(i);
        EXPECT_EQ(tabs, c.tabs);
        EXPECT_EQ(p->pgcFindPerson->tabText(p->pgcFindPerson->currentIndex()), c.current);
        EXPECT_EQ(p->rdbgPerson->multiSelect(), c.multiSelect);
        EXPECT_EQ(!p->btnZaznacz->isHidden(), c.markButtons);
        EXPECT_EQ(p->Selekcja1->menuAction()->isVisible(), c.selekcja);
        // Modes 14, 16 and 22 work with a span of dates. It runs from the first of the working
        // month to the first of the next, March 2004 giving 1 March and 1 April.
        const bool dated = c.mode == 14 || c.mode == 16 || c.mode == 22;
        EXPECT_EQ(p->DateMin.isValid(), dated);
        if (dated) {
            EXPECT_EQ(p->DateMin.date(), QDate(2004, 3, 1));
            EXPECT_EQ(p->DateMax.date(), QDate(2004, 4, 1));
        }
    }
    // The PIT-8B and PIT-11 registers make a plain single-choice picker.
    BrowseKind = bkPity_11_Browse;
    // The same mode 26 allowed marking in the table above. Making the form with this BrowseKind
    // rewrites the global mode itself, which is why FindPersonMode is compared afterwards.
    auto p = picker(26);
    EXPECT_EQ(FindPersonMode, fpmPlain);
    EXPECT_FALSE(p->rdbgPerson->multiSelect());
}

// The department matters just in some modes: 2 is a real department here, 1 stands for all of
// them.
TEST_F(FindPersonTest, EmployeeFilterByModeAndDepartment)
{
    staff();
    open();
    struct Case {
        int dzial;
        int mode;
        QStringList listed;
    };
    const QStringList all{QStringLiteral("Adamski"), QStringLiteral("Borek"),
        QStringLiteral("Cichy"), QStringLiteral("Dudek"), QStringLiteral("Ewert")};
    // In department 2, mode 1 leaves Adamski alone: Borek has a row, Dudek lacks the employment
    // flag and Ewert is archived. Modes 4 and 33 do not mind an existing row, so Borek is back.
    // Modes 0 and 17 list all five in spite of the department, archived Ewert included.
    const Case cases[] = {
        {2, 1, {QStringLiteral("Adamski")}},
        // All departments: every employed, current employee without a row.
        {1, 1, {QStringLiteral("Adamski"), QStringLiteral("Cichy")}},
        {2, 2, {QStringLiteral("Dudek")}},
        {1, 3, all},
        {2, 4, {QStringLiteral("Adamski"), QStringLiteral("Borek")}},
        {2, 33, {QStringLiteral("Adamski"), QStringLiteral("Borek")}},
        {2, 0, all},
        {2, 17, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("dział %1, tryb %2").arg(c.dzial).arg(c.mode).toStdString());
        // Set before the picker is made, so the list is already filtered when the form is
        // returned.
        A_Dzial = c.dzial;
        auto p = picker(c.mode);
        EXPECT_EQ(surnames(*p), c.listed);
    }
}

// Follows the enabled state of the choose, add and edit buttons, together with the menu items for
// choosing and adding, which must agree with their buttons.
TEST_F(FindPersonTest, ButtonsFollowPageModeAndRows)
{
    staff();
    // Cichy gets the contract needed by mode 5 below, while Adamski has none; the list issued on
    // 10 March brings Borek's payroll row onto the document page.
    addFirmRow(QStringLiteral("f0009Y&D"), {{QStringLiteral("IDPracownika"), cichy}});
    list(2004, 3, QDate(2004, 3, 10));
    open();
    struct Case {
        int dzial;
        int mode;
        // An employee's id whose contracts are to be shown, or 0 in the modes that are tested
        // without it.
        int personFilter;
        bool wybierz, dodaj, edycja;
    };
    // Department 5 has no employees. Mode 1 then offers to add one, but mode 2 does not, so an
    // empty list alone is not enough to enable adding.
    const Case cases[] = {
        {2, 1, 0, true, false, false},
        // Nobody left to choose: only a new employee may be added.
        {5, 1, 0, false, true, false},
        {5, 2, 0, false, false, false},
        {2, 2, 0, true, false, false},
        // Contract lists: never "Dodaj" or "Edycja"; an empty list chooses nothing.
        {2, 5, cichy, true, false, false},
        {2, 7, adamski, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("dział %1, tryb %2").arg(c.dzial).arg(c.mode).toStdString());
        A_Dzial = c.dzial;
        FindPersonMode = TFindPersonMode(c.mode);
        auto p = ui::makeForm<TfrmFindPerson>();
        // The filter is given after the form was made, so the expected states also show that it
        // takes effect without making the form anew.
        p->PersonIdFilter = c.personFilter;
        p->UpdateButtons();
        EXPECT_EQ(p->btnWybierz->isEnabled(), c.wybierz);
        EXPECT_EQ(p->Wybierz1->isEnabled(), c.wybierz);
        EXPECT_EQ(p->btnDodaj->isEnabled(), c.dodaj);
        EXPECT_EQ(p->Dodaj1->isEnabled(), c.dodaj);
        EXPECT_EQ(p->btnEdycja->isEnabled(), c.edycja);
    }

    // Document pages choose exactly when they hold rows; once "Dodaj" and
    // "Edycja" ended disabled together they stay so.
    A_Dzial = 1;
    auto p = picker(14);
    p->UpdateButtons();
    EXPECT_FALSE(p->AllowEditAdd);
    // Changing the page is enough to update the buttons; UpdateButtons is not called again from
    // here on.
    p->pgcFindPerson->setCurrentWidget(p->tsEtaty);
    EXPECT_TRUE(p->btnWybierz->isEnabled()) << "Borek's row of March";
    p->pgcFindPerson->setCurrentWidget(p->tsZlecenia);
    EXPECT_FALSE(p->btnWybierz->isEnabled()) << "no bills";
    p->pgcFindPerson->setCurrentWidget(p->tsPracownicy);
    EXPECT_FALSE(p->btnDodaj->isEnabled());
}

// The picker checks for a duplicate again at the moment of choosing, since its list may be out of
// date by then.
TEST_F(FindPersonTest, PayrollRowGetsTheEmployeeOnlyWithoutADuplicate)
{
    staff();
    open();
    A_Dzial = 2;
    // An index is chosen beforehand to show that the search for a duplicate puts back the one in
    // use, whether the choice succeeds or not.
    DM1->tblEtaty->setIndexName(QStringLiteral("idxImieNazwisko"));
    struct Case {
        const char* name;
        bool rowMeanwhile; // another workstation adds the employee's row
        bool applied;
    };
    // The order matters: the first case fills a row in memory only, so Adamski is still free for
    // the second, which then writes a real row for him.
    const Case cases[] = {{"no duplicate", false, true}, {"duplicate", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto row = payrollRowBeingAdded();
        test::ModalDriver modal;
        test::MessageResponder boxes;
        modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) {
            EXPECT_EQ(frmFindPerson, &p);
            if (c.rowMeanwhile) {
                // Written while the picker is open. Written earlier, the row would have removed
                // Adamski from the list and there would be nothing to choose.
                addPayrollRow({.pracownik = adamski, .dzial = 2});
                // Lets an open payroll table see the row just added, as it was inserted past that
                // dataset.
                if (DM1->tblEtaty->isActive())
                    DM1->tblEtaty->refresh();
                boxes.expect(text("Pracownik ten posiada już umowę w tym miesiącu"));
            }
            choose(p, adamski);
        });
        EXPECT_EQ(ChooseEtatEmployeeWithPicker(*row), c.applied);
        // The global pointer is set while the picker is open, as the check inside shows, and must
        // be cleared when it closes.
        EXPECT_EQ(frmFindPerson, nullptr);
        EXPECT_EQ(DM1->tblEtaty->indexName(), QStringLiteral("idxImieNazwisko"));
        // In both cases the caller's row stays unposted: an accepted choice only fills its fields,
        // a refused one leaves them null.
        EXPECT_EQ(row->state(), db::DatasetState::Insert);
        if (c.applied) {
            EXPECT_EQ(row->fieldByName(QStringLiteral("Pracownik")).asInteger(), adamski);
            EXPECT_EQ(row->fieldByName(QStringLiteral("ImieNazwisko")).asString(),
                QStringLiteral("Adamski Jan"));
            EXPECT_EQ(row->fieldByName(QStringLiteral("Dzial")).asInteger(), 2);
        } else {
            EXPECT_TRUE(row->fieldByName(QStringLiteral("Pracownik")).isNull());
        }
    }
}

// Unlike the payroll row, a second contract in the month is allowed after a question. Kowal has
// none and is taken at once, Dudek has one for March 2004 and depends on the answer.
TEST_F(FindPersonTest, ContractGetsTheContractorAfterYesOrWithoutADuplicate)
{
    staff();
    // Kowal's extra data give the copying something to show: the insurance code, the rate set 7
    // from his row for 2004 and the switches that end up in the contract's options.
    const int kowal = employee("Kowal", 2,
        {{QStringLiteral("Zlecenie"), true}, {QStringLiteral("PrzelewPrzekaz"), true},
            {QStringLiteral("KodPracy"), 3},
            {QStringLiteral("KodTytuluUbezpiecz"), QStringLiteral("041100")}});
    addFirmRow(QStringLiteral("f0023Y&D"),
        {{QStringLiteral("ID_Pracownika"), kowal}, {QStringLiteral("Rok"), 2004},
            {QStringLiteral("ID_ZUS"), 7}});
    addFirmRow(QStringLiteral("FZlec"),
        {{QStringLiteral("Pracownik"), dudek}, {QStringLiteral("Rok"), 2004},
            {QStringLiteral("Miesiac"), 3}, {QStringLiteral("Dzial"), 2}});
    open();
    A_Dzial = 2;
    DM1->tblZlecenia->setIndexName(QStringLiteral("idxDzial"));
    struct Case {
        const char* name;
        int person;
        MsgButton answer; // None: no question expected
        bool applied;
    };
    const Case cases[] = {
        {"no duplicate", kowal, MsgButton::None, true},
        {"duplicate, No", dudek, MsgButton::No, false},
        {"duplicate, Yes", dudek, MsgButton::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BrowseKind = bkZlecenia;
        auto editor = ui::makeForm<TfrmEditZlec>();
        // Puts the contract into the Insert state first; ChooseContractor fills the fields of that
        // row and does not post it.
        editor->PrepareAdd();
        test::ModalDriver modal;
        test::MessageResponder boxes;
        if (c.answer != MsgButton::None)
            boxes.expect(
                text("Pracownik ten posiada już umowę w tym miesiącu. Czy chcesz dodać nową ?"),
                c.answer);
        modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { choose(p, c.person); });
        EXPECT_EQ(editor->ChooseContractor(), c.applied);
        // Besides the expected answer the number of boxes is compared, so that a question asked
        // twice, or asked without a duplicate, is noticed.
        EXPECT_EQ(boxes.shown().size(), c.answer == MsgButton::None ? 0 : 1) << "asked once";
        EXPECT_EQ(DM1->tblZlecenia->indexName(), QStringLiteral("idxDzial"));
        db::Dataset& contract = *editor->Contract();
        EXPECT_EQ(contract.state(), db::DatasetState::Insert);
        // After "No" the employee's field must still be null, so the question has to come before
        // anything is copied.
        EXPECT_EQ(contract.fieldByName(QStringLiteral("Pracownik")).isNull(), !c.applied);
        if (c.person == kowal) {
            EXPECT_EQ(contract.fieldByName(QStringLiteral("ImieNazwisko")).asString(),
                QStringLiteral("Kowal Jan"));
            EXPECT_EQ(contract.fieldByName(QStringLiteral("KodTyTuluUbezp")).asString(),
                QStringLiteral("041100"));
            EXPECT_EQ(editor->ZusRateSetId, 7);
            const QString options = contract.fieldByName(QStringLiteral("OpcjeZlec")).asString();
            // Options 21 and 32 are added to the set already in the contract. Option 1 has to
            // survive, so the string may not be built from blank when the employee is applied.
            EXPECT_TRUE(OptionSet(options, 21));
            EXPECT_TRUE(OptionSet(options, 32));
            EXPECT_TRUE(OptionSet(options, 1)) << "the editor's defaults are kept";
            // The caption is compared exactly, with two spaces between the first name and the
            // surname.
            EXPECT_EQ(editor->lblCaption->text(), QStringLiteral("Jan  Kowal"));
        }
    }
}

// Mode 4 hands the employee to SetPersonId and asks if there is a contract already. Mode 33 uses
// SetReplacedPerson and does not ask, although Borek has a contract.
TEST_F(FindPersonTest, EmploymentContractAndReplacedPersonGoToTheirEditor)
{
    staff();
    addFirmRow(QStringLiteral("f0009Y&D"), {{QStringLiteral("IDPracownika"), borek}});
    open();
    A_Dzial = 2;
    DM1->tblUmowy->setIndexName(QStringLiteral("idxIDPracownikaData"));
    struct Case {
        int mode;
        int person;
        MsgButton answer;
        int applied; // SetPersonId's id, 0 none
        int replaced;
        ModalResult result;
    };
    // Refusing the second contract closes the picker with Cancel and calls no setter, so the
    // editor keeps the person it had.
    const Case cases[] = {
        {4, adamski, MsgButton::None, adamski, 0, ModalResult::OK},
        {4, borek, MsgButton::No, 0, 0, ModalResult::Cancel},
        {4, borek, MsgButton::Yes, borek, 0, ModalResult::OK},
        {33, borek, MsgButton::None, 0, borek, ModalResult::OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A fresh target for each case, since its two fields keep the ids from earlier calls.
        FakeContractEditor target;
        auto p = picker(c.mode);
        p->UmowaTarget = &target;
        test::MessageResponder boxes;
        if (c.answer != MsgButton::None)
            boxes.expect(text("Pracownik ten posiada już umowę.Czy chcesz dodać nową ?"), c.answer);
        choose(*p, c.person);
        EXPECT_EQ(target.person, c.applied);
        EXPECT_EQ(target.replaced, c.replaced);
        EXPECT_EQ(p->modalResult(), c.result);
        EXPECT_EQ(DM1->tblUmowy->indexName(), QStringLiteral("idxIDPracownikaData"));
    }
}

// Shows which call each mode makes on the target when the choice is confirmed.
TEST_F(FindPersonTest, DocumentModesDispatchToTheirTargets)
{
    staff();
    open();
    struct Case {
        int mode;
        bool mark;
        QStringList calls;
    };
    // In mode 8 a single marked row already makes the group call, while without marks the current
    // employee is passed. Mode 14 makes the report call even with nothing marked, and mode 29
    // closes with OK without calling the target.
    const Case cases[] = {
        {8, false, {QStringLiteral("one %1").arg(borek)}},
        {8, true, {QStringLiteral("group")}},
        {25, false, {QStringLiteral("one %1").arg(borek)}},
        {14, false, {QStringLiteral("reports")}},
        {17, true, {QStringLiteral("reports")}},
        {29, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        FakeZusDocuments target;
        auto p = picker(c.mode);
        p->ZusTarget = &target;
        // Mode 17 opens on the page of absences, so the employees' page is selected before Borek
        // is located and marked there.
        p->pgcFindPerson->setCurrentWidget(p->tsPracownicy);
        ASSERT_TRUE(p->tblPerson.locate(QStringLiteral("Id"), borek));
        // Marks the current row, which is Borek after the locate above.
        if (c.mark)
            p->MarkClick();
        p->UpdateButtons();
        p->btnWybierz->click();
        EXPECT_EQ(target.calls, c.calls);
        EXPECT_EQ(p->modalResult(), ModalResult::OK);
    }
}

// ChooseForDeclaration returns the chosen id in each mode, but only in some of them moves the
// register's dataset to that employee.
TEST_F(FindPersonTest, DeclarationsReadTheChosenEmployee)
{
    staff();
    open();
    // Modes of the declaration group position the register's employee rows.
    db::MemoryDataset people(QStringLiteral("people"));
    people.addField(db::FieldDef::data(QStringLiteral("ID"), db::FieldType::Integer));
    people.open();
    for (int id : {adamski, borek, cichy}) {
        people.append();
        people.fieldByName(QStringLiteral("ID")).setAsInteger(id);
        people.post();
    }
    people.first();
    DataSetMatrix.fill(nullptr);
    // The register is found through this global table, so a small dataset in memory can take its
    // place. The other entries are null for the time of the test.
    DataSetMatrix[1] = &people;
    struct Case {
        int mode;
        TBrowseKind kind;
        int positioned;
    };
    // Modes 31 and 32 move the register to Borek. In 28 and 27 it stays on Adamski, the first row,
    // though Borek is returned as well.
    const Case cases[] = {{31, bkPity_2_Browse, borek}, {32, bkPity_12_Browse, borek},
        {28, bkPity_40_Browse, adamski}, {27, bkUnKnow, adamski}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Back to Adamski before each case, otherwise the position left by the previous case could
        // pass for a result.
        people.first();
        BrowseKind = c.kind;
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { choose(p, borek); });
        EXPECT_EQ(TfrmFindPerson::ChooseForDeclaration(TFindPersonMode(c.mode)), borek);
        EXPECT_EQ(people.fieldByName(QStringLiteral("ID")).asInteger(), c.positioned);
    }
    // The global table must not keep the address of the local dataset, which ends with this
    // function.
    DataSetMatrix.fill(nullptr);
    test::ModalDriver modal;
    modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) { p.btnZamknij->click(); });
    // Closing without a choice gives nullopt, which a caller can tell apart from an employee's id.
    EXPECT_EQ(TfrmFindPerson::ChooseForDeclaration(fpmPIT40), std::nullopt);
}

// The marked employees are added to a dataset owned by the caller, and those already in it are
// skipped by their id.
TEST_F(FindPersonTest, RemindersGetEachMarkedEmployeeOnce)
{
    staff();
    open();
    db::MemoryDataset persons(QStringLiteral("TargetPersons"));
    persons.addField(db::FieldDef::data(QStringLiteral("id_osoba"), db::FieldType::Integer));
    persons.addField(db::FieldDef::data(QStringLiteral("nazwisko"), db::FieldType::String, 30));
    persons.addField(db::FieldDef::data(QStringLiteral("imie"), db::FieldType::String, 20));
    persons.addField(db::FieldDef::data(QStringLiteral("pesel"), db::FieldType::String, 15));
    persons.open();
    persons.append();
    // Borek is entered with his id alone. His empty surname later proves that the existing row was
    // neither replaced nor filled in.
    persons.fieldByName(QStringLiteral("id_osoba")).setAsInteger(borek);
    persons.post();

    auto p = picker(fpmTerminarz);
    p->TargetPersons = &persons;
    p->UpdateButtons();
    p->btnWybierz->click();
    EXPECT_EQ(p->modalResult(), ModalResult::OK) << "nothing marked, still closes";
    // With nothing marked the current employee is not taken instead, so the count stays at 1.
    EXPECT_EQ(persons.recordCount(), 1);

    p = picker(fpmTerminarz);
    p->TargetPersons = &persons;
    // Cichy is new and Borek is already in the list, so of two marked rows just one is added.
    for (int id : {cichy, borek}) {
        ASSERT_TRUE(p->tblPerson.locate(QStringLiteral("Id"), id));
        p->rdbgPerson->setCurrentRowMarked(true);
    }
    p->UpdateButtons();
    p->btnWybierz->click();
    // The surnames are an empty one for Borek and then Cichy, which shows that the new row was
    // appended after the old.
    EXPECT_EQ(column(persons, QStringLiteral("nazwisko")),
        (QStringList{QString(), QStringLiteral("Cichy")}));
    EXPECT_EQ(column(persons, QStringLiteral("id_osoba")),
        (QStringList{QString::number(borek), QString::number(cichy)}));
}

// The payroll page goes by the date the list was issued, the page of bills by the date of the bill
// and by an option of its contract.
TEST_F(FindPersonTest, ReportModesListEachRowOnceForListsIssuedInTheMonth)
{
    staff();
    // Two lists of March issued in March: Borek's row is listed once.
    list(2004, 3, QDate(2004, 3, 1));
    list(2004, 3, QDate(2004, 3, 25));
    // February's row on a list issued in March counts; April's issued on
    // 1 April does not.
    list(2004, 2, QDate(2004, 3, 5));
    list(2004, 4, QDate(2004, 4, 1));
    addPayrollRow({.pracownik = adamski,
        .miesiac = 2,
        .dzial = 2,
        .imieNazwisko = QStringLiteral("Adamski Jan")});
    addPayrollRow({.pracownik = cichy,
        .miesiac = 4,
        .dzial = 3,
        .imieNazwisko = QStringLiteral("Cichy Jan")});
    // Bills: in the month or on the first of the next; contracts reported or not.
    QString rca = BlankOptions();
    // Option 6 marks the contract whose bills belong to modes 14 and 16, option 7 the one whose
    // bills belong to mode 22.
    SetOption(rca, 6, true);
    QString rza = BlankOptions();
    SetOption(rza, 7, true);
    const int withRca = int(addFirmRow(QStringLiteral("FZlec"),
        {{QStringLiteral("Pracownik"), dudek},
            {QStringLiteral("ImieNazwisko"), QStringLiteral("Dudek Jan")},
            {QStringLiteral("OpcjeZlec"), rca}}));
    const int withRza = int(addFirmRow(QStringLiteral("FZlec"),
        {{QStringLiteral("Pracownik"), dudek}, {QStringLiteral("OpcjeZlec"), rza}}));
    auto bill = [&](int contract, const char* number, const QDate& date) {
        addFirmRow(QStringLiteral("FRach_YD"),
            {{QStringLiteral("IdUmowy"), contract},
                {QStringLiteral("NumerRachunku"), QLatin1String(number)},
                {QStringLiteral("DataRachunku"), date}});
    };
    // The bills lie on the edges of the month: 1 and 31 March are inside, 1 April is already
    // outside.
    bill(withRca, "R1", QDate(2004, 3, 1));
    bill(withRca, "R2", QDate(2004, 4, 1));
    bill(withRza, "Z1", QDate(2004, 3, 31));
    open();
    struct Case {
        int mode;
        QStringList rows;
        QStringList bills;
    };
    // Mode 22 leaves out Adamski's February row although its list was issued in March; modes 14
    // and 16 take it. Cichy is missing from all three, as his list is dated 1 April, the excluded
    // upper end.
    const Case cases[] = {
        {14, {QStringLiteral("Adamski Jan"), QStringLiteral("Borek Jan")}, {QStringLiteral("R1")}},
        {16, {QStringLiteral("Adamski Jan"), QStringLiteral("Borek Jan")}, {QStringLiteral("R1")}},
        {22, {QStringLiteral("Borek Jan")}, {QStringLiteral("Z1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto p = picker(c.mode);
        EXPECT_EQ(column(p->tblEtaty, QStringLiteral("ImieNazwisko")), c.rows);
        EXPECT_EQ(column(p->tblRachunki, QStringLiteral("NumerRachunku")), c.bills);
        if (c.mode == 14) {
            p->tblRachunki.first();
            // A bill's own row is written here without a name, so the picker has to look it up in
            // other tables.
            EXPECT_EQ(p->tblRachunki.fieldByName(QStringLiteral("ImieNazwisko")).asString(),
                QStringLiteral("Dudek Jan"));
            p->pgcFindPerson->setCurrentWidget(p->tsEtaty);
            p->show();
            test::keepScreenshot(p.get(), QStringLiteral("findperson_mode14"));
        }
    }
}

// In the report modes "Wybierz" adds the marked rows of every page, not the
// current row: the picker says so with each page's count, kept up to date.
TEST_F(FindPersonTest, ReportModesShowWhatTheMarksWillAdd)
{
    staff();
    // Needed for the payroll page to have rows at all: the two March rows, Borek's from staff()
    // and Adamski's below, appear there through this list.
    list(2004, 3, QDate(2004, 3, 1));
    addPayrollRow(
        {.pracownik = adamski, .dzial = 2, .imieNazwisko = QStringLiteral("Adamski Jan")});
    open();
    auto p = picker(fpmRCA);
    EXPECT_FALSE(p->lblInfo->isHidden());
    const QString prefix = text("„Wybierz” doda do raportu wszystkie zaznaczone pozycje ze "
                                "wszystkich zakładek (zaznaczone – ");
    const QString bills = text(" Rachunki miesiąca są na liście, gdy ich umowa ma rozliczenie "
                               "„RCA / RNA”.");
    // Each page of the mode is counted, also those with no marks, in the order of the tabs.
    EXPECT_EQ(p->lblInfo->text(),
        prefix + text("Pracownicy: 0, Dok. Etatowe: 0, Dok. Zleceniowe: 0, Właściciele: 0).")
            + bills);
    // The report's person editor marks every payroll row; the user marks one
    // employee besides.
    p->rdbgEtaty->markAll();
    // The marks are made on two pages, 1 employee and 2 payroll rows. The label has to follow at
    // once, as nothing is called to refresh it.
    ASSERT_TRUE(p->tblPerson.locate(QStringLiteral("Id"), cichy));
    p->rdbgPerson->toggleCurrentRowMark();
    EXPECT_EQ(p->lblInfo->text(),
        prefix + text("Pracownicy: 1, Dok. Etatowe: 2, Dok. Zleceniowe: 0, Właściciele: 0).")
            + bills);
    p->rdbgEtaty->clearMarks();
    EXPECT_TRUE(p->lblInfo->text().contains(text("Dok. Etatowe: 0")));

    // The counts follow the pages of the mode, so here there are two of them, and the sentence on
    // bills must not come after them.
    auto rsa = picker(fpmRSA);
    EXPECT_TRUE(rsa->lblInfo->text().endsWith(
        text("Pracownicy: 0, Dok. Nieobecności / Przerwy w opłac. ZUS: 0).")));
    // Where one employee is chosen nothing of the kind is said.
    EXPECT_TRUE(picker(fpmEtat)->lblInfo->isHidden());
}

// A certificate, a notice and a termination are made for an employment
// contract: the list holds contracts, so an employee without one (dismissed
// or not) is not in it, and the picker says where contracts are added.
TEST_F(FindPersonTest, ContractModesSayTheListHoldsEmploymentContracts)
{
    staff();
    // Adamski is the only one with a contract, so he alone may be listed in each of the three
    // modes.
    addFirmRow(QStringLiteral("f0009Y&D"), {{QStringLiteral("IDPracownika"), adamski}});
    // Borek left at the end of 2019 and has no contract.
    yd->execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET DataZwolnienia = :d WHERE Id = :id"),
        {{QStringLiteral("d"), QDate(2019, 12, 31)}, {QStringLiteral("id"), borek}}, firm);
    open();
    for (const int mode : {fpmRozwiazanieUmowyOprac, fpmWypowiedzUmowaOprace, fpmSwiadectwoPracy}) {
        SCOPED_TRACE(mode);
        auto p = picker(mode);
        EXPECT_EQ(column(*DM1->qryFUmowy, QStringLiteral("NAZWISKO")), QStringList{"Adamski"});
        EXPECT_FALSE(p->lblInfo->isHidden());
        EXPECT_TRUE(p->lblInfo->text().contains(
            text("Lista pokazuje umowy zapisane w „Dokumenty” › „Umowy o Pracę” (bez pracowników "
                 "archiwalnych). Pracownika, którego tu nie ma, najpierw tam dodaj jego umowę o "
                 "pracę.")))
            << p->lblInfo->text().toStdString();
        // The opening sentence on the certificate belongs to one mode only, so the comparison
        // demands it there and forbids it in the other two.
        EXPECT_EQ(
            p->lblInfo->text().startsWith(text("Świadectwo pracy wystawia się do umowy o pracę.")),
            mode == fpmSwiadectwoPracy);
    }
}

// Two lists for the same month must not double an absence, and a firm with the small-firm option
// set gets a shorter list.
TEST_F(FindPersonTest, AbsencesOfMode17AreFiledOnceAndSmallFirmsHideTheirKinds)
{
    staff();
    list(2004, 3, QDate(2004, 3, 10));
    list(2004, 3, QDate(2004, 3, 28));
    // Writes an absence settled in March 2004. A null rsa is stored as a database NULL, so a code
    // that is absent can be told apart from a blank one.
    auto absence = [&](int person, int kind, const char* rsa) {
        addFirmRow(QStringLiteral("F0011Y&D"),
            {{QStringLiteral("IDPracownika"), person}, {QStringLiteral("TypDnia"), kind},
                {QStringLiteral("KodRSA"), rsa ? QVariant(QLatin1String(rsa)) : QVariant()},
                {QStringLiteral("MiesiacRozLicz"), 3}, {QStringLiteral("RokRozliczenia"), 2004},
                {QStringLiteral("TimeIn"), QDateTime(QDate(2004, 3, 2), QTime(0, 0))},
                {QStringLiteral("TimeOut"), QDateTime(QDate(2004, 3, 5), QTime(0, 0))},
                {QStringLiteral("KwotaSwiadczenia"), 120.5}});
    };
    absence(adamski, 13, "313");
    absence(borek, 3, "331");
    // A code made of spaces counts as no code, so Cichy does not appear in either case.
    absence(cichy, 3, "  ");
    // No employee has this id. The absence is still listed, with an empty name, so the employee is
    // not a condition for being in the list.
    absence(999, 3, "331");
    open();
    struct Case {
        bool smallFirm;
        QStringList listed;
    };
    // The option removes Adamski's absence of kind 13 and keeps the two of kind 3.
    const Case cases[] = {
        {false, {QStringLiteral("Adamski Jan"), QStringLiteral("Borek Jan"), QString()}},
        {true, {QStringLiteral("Borek Jan"), QString()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.smallFirm);
        // Set before the form is made, because the list of absences is filled then.
        CurrentFirmOptions.chbOpcjePonizej20 = c.smallFirm;
        auto p = picker(fpmRSA);
        EXPECT_EQ(column(p->rxNieobecnosci, QStringLiteral("NazwiskoImie")), c.listed);
        EXPECT_EQ(p->pgcFindPerson->currentWidget(), p->tsNieobecnosci);
        p->UpdateButtons();
        EXPECT_TRUE(p->btnWybierz->isEnabled());
        if (!c.smallFirm) {
            p->show();
            test::keepScreenshot(p.get(), QStringLiteral("findperson_mode17"));
        }
    }
}

// On a new installation a sickness of the built-in 80 % kind is in the RSA
// with the employer's sick-pay code without anyone typing it; the month's
// unpaid time off, reported but without a code, is named, with where its code
// is set.
TEST_F(FindPersonTest, TheRsaTakesASicknessWithItsCodeAndNamesAnAbsenceWithout)
{
    staff();
    list(2004, 3, QDate(2004, 3, 31));
    const AbsenceReasons reasons = AbsenceReasons::load(*yd, dictionary);
    const AbsenceBook book(AbsenceBook::Origin::Card, reasons);
    AbsencePart employee;
    employee.IDPracownika = adamski;
    // Category 1 from 2 March and category 8 from 15 March, four days each, since the last day is
    // the first plus 3. The second gives the span 15-03-2004 – 18-03-2004 in the notice.
    for (const auto& [category, first] :
        {std::pair{1, QDate(2004, 3, 2)}, {8, QDate(2004, 3, 15)}}) {
        AbsencePlan plan;
        plan.parts.push_back(book.AppendAbsencePart(
            employee, category, category, first, first.addDays(3), {}, {}, first, {}));
        // Fills the settlement data of the part after it is in the plan, so the reference must go
        // to the stored part and not to a copy.
        AbsenceBook::SettlementDefaults(plan.parts.back());
        // Keeps one entry here for each part of the plan. Each absence is applied as a plan of its
        // own.
        plan.groupStep.push_back(0);
        ApplyAbsencePlan(*yd, firm, plan);
    }
    open();
    auto p = picker(fpmRSA);
    // Just the coded absence is listed; the uncoded one is named in the label instead, so it does
    // not vanish without notice.
    EXPECT_EQ(column(p->rxNieobecnosci, QStringLiteral("NazwiskoImie")),
        QStringList{QStringLiteral("Adamski Jan")});
    EXPECT_EQ(column(p->rxNieobecnosci, QStringLiteral("KodRSA")), QStringList{"331"});
    EXPECT_TRUE(p->lblInfo->text().endsWith(
        text("Dok. Nieobecności / Przerwy w opłac. ZUS: 0). Nieobecności bez kodu świadczenia / "
             "przerwy nie ma na liście: Adamski Jan 15-03-2004 – 18-03-2004 „Zwolnienie od "
             "pracy nie płatne”. Kod nieobecności wpisuje się na karcie pracownika (zakładka "
             "„Nieobecności”, „Edycja”, pole „Kod świadczenia / przerwy”); nowa nieobecność "
             "bierze go z przyczyny nieobecności („Kartoteki” › „Przyczyny Nieobecności”, pole "
             "„Kod nieobecności w RSA”).")))
        << p->lblInfo->text().toStdString();
    p->show();
    test::keepScreenshot(p.get(), QStringLiteral("findperson_rsa_uncoded"));
}

// The notice names the uncoded absences of the kinds an RSA reports (sickness
// and benefits, childcare and unpaid leave, an unexcused absence), never leave,
// a business trip or paid time off, which no RSA carries.
TEST_F(FindPersonTest, TheRsaNoticeNamesOnlyUncodedAbsencesOfKindsItReports)
{
    staff();
    list(2004, 3, QDate(2004, 3, 31));
    const struct {
        int kind;
        // Whether the notice has to name an absence of this kind. The rows are written without a
        // code, so the kind alone decides.
        bool named;
    } cases[] = {{3, false}, {20, false}, {11, false}, {7, false}, {9, false}, {48, false},
        {1, true}, {13, true}, {18, true}, {5, true}, {6, true}, {4, true}, {8, true}, {10, true}};
    // Each kind gets a day of its own, so a date in the notice points to exactly one kind: kind 3
    // is on 1 March, kind 20 on 2 March, and so on up to kind 10 on 14 March.
    QDate day(2004, 3, 1);
    for (const auto& c : cases) {
        addFirmRow(QStringLiteral("F0011Y&D"),
            {{QStringLiteral("IDPracownika"), adamski}, {QStringLiteral("TypDnia"), c.kind},
                {QStringLiteral("MiesiacRozLicz"), 3}, {QStringLiteral("RokRozliczenia"), 2004},
                {QStringLiteral("TimeIn"), QDateTime(day, QTime(0, 0))},
                {QStringLiteral("TimeOut"), QDateTime(day, QTime(0, 0))}});
        day = day.addDays(1);
    }
    open();
    // With the small-firm option on, some kinds are hidden, kind 13 among them, and their rows
    // could not be judged here.
    CurrentFirmOptions.chbOpcjePonizej20 = false;
    auto p = picker(fpmRSA);
    const QString notice = p->lblInfo->text();
    // Starts again from the first day. Both loops must go through the cases in the same order, as
    // the date is the only link between a row and its kind.
    day = QDate(2004, 3, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The marker stands twice and arg replaces both with the same date, since each absence
        // starts and ends on one day.
        const QString absence = QStringLiteral("Adamski Jan %1 – %1").arg(sys::formatDate(day));
        EXPECT_EQ(notice.contains(absence), c.named) << notice.toStdString();
        day = day.addDays(1);
    }
}

TEST_F(FindPersonTest, SearchBoxesFindQuotesAndPolishLetters)
{
    // The order by NIP differs from the order by surname, with Lis first by name and last by
    // number, so the two searches cannot pass on the same sorting.
    const std::pair<const char*, const char*> people[] = {{"Lis", "555"}, {"Łukasiewicz", "111"},
        {"Madej", "333"}, {"O'Brien", "222"}, {"Żak", "444"}};
    for (const auto& [name, nip] : people)
        employee(name, 1, {{QStringLiteral("NIP"), QLatin1String(nip)}});
    open();
    auto p = picker(fpmPlain);
    // The form has to be shown here, as isVisible is checked below and is false for widgets of a
    // hidden form.
    p->show();
    p->SortByNazwiskoClick();
    EXPECT_TRUE(p->edtNazwisko->isVisible());
    // While the search box is open there is no default button, so Enter can end the search without
    // also choosing the employee.
    EXPECT_EQ(p->defaultButton(), nullptr);
    // "O'B" would break a condition built with an unescaped quote. No surname starts with "Lu",
    // and the search then stops at Łukasiewicz, which is next after it when Ł sorts behind L.
    const std::pair<const char*, const char*> cases[] = {{"Łuk", "Łukasiewicz"}, {"O'B", "O'Brien"},
        {"Ża", "Żak"}, {"Lu", "Łukasiewicz"}, {"Ma", "Madej"}};
    for (const auto& [typed, found] : cases) {
        SCOPED_TRACE(typed);
        p->edtNazwisko->clear();
        test::typeText(p->edtNazwisko, text(typed));
        EXPECT_EQ(p->tblPerson.fieldByName(QStringLiteral("Nazwisko")).asString(), text(found));
    }
    // Ending the search with Enter hides the box and gives the default button back to the form.
    emit p->edtNazwisko->returnPressed();
    EXPECT_FALSE(p->edtNazwisko->isVisible());
    EXPECT_EQ(p->defaultButton(), p->btnWybierz);

    p->SortByNIPClick();
    EXPECT_EQ(p->tblPerson.indexName(), QStringLiteral("idxNIP"));
    EXPECT_EQ(p->rdbgPerson->selectedIndex(), 0);
    // An incomplete number is enough: "33" finds 333, Madej.
    test::typeText(p->edtNIP, QStringLiteral("33"));
    EXPECT_EQ(
        p->tblPerson.fieldByName(QStringLiteral("Nazwisko")).asString(), QStringLiteral("Madej"));
}

// Marking by keyboard and menu in a mode with several choices, and then adding an employee from a
// mode that has nobody to offer.
TEST_F(FindPersonTest, MarkingKeysAndAddingThroughTheCard)
{
    staff();
    open();
    A_Dzial = 2;
    auto p = picker(fpmZUA);
    p->show();
    p->rdbgPerson->setFocus();
    p->tblPerson.first();
    QTest::keyClick(p->rdbgPerson, Qt::Key_Space);
    EXPECT_EQ(p->rdbgPerson->markedCount(), 1);
    // The first record was marked, so after the move the current one is the second.
    EXPECT_EQ(p->tblPerson.recNo(), 2) << "Space moves on";
    QTest::keyClick(p->rdbgPerson, Qt::Key_End);
    // End may leave the dataset either on its last record or past it, and both are accepted.
    EXPECT_TRUE(p->tblPerson.eof() || p->tblPerson.recNo() == p->tblPerson.recordCount());
    p->MarkAllClick();
    EXPECT_EQ(p->rdbgPerson->markedCount(), p->tblPerson.recordCount());
    p->UnmarkAllClick();
    EXPECT_EQ(p->rdbgPerson->markedCount(), 0);
    // The first picker is destroyed before the mode and the department change for the next one.
    p.reset();

    // Nobody to choose in department 9: "Dodaj" opens the card for a new employee.
    A_Dzial = 9;
    p = picker(fpmEtat);
    p->UpdateButtons();
    ASSERT_TRUE(p->btnDodaj->isEnabled());
    test::ModalDriver modal;
    modal.expect<TfrmEditPerson>([](TfrmEditPerson& card) {
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Wprowadzanie nowego pracownika"));
        // The new employee starts with the employment flag set; without it the filter of this mode
        // would not list him after saving.
        EXPECT_TRUE(card.tblPerson->fieldByName(QStringLiteral("Etat")).asBoolean());
        return ModalResult::Cancel;
    });
    p->btnDodaj->click();
    // Cancelling the card must leave no busy state behind and must clear the global pointer to the
    // card.
    EXPECT_EQ(BusyCount, 0);
    EXPECT_EQ(frmEditPerson, nullptr);
}

TEST_F(FindPersonTest, ScreenshotOfThePayrollRowChoice)
{
    staff();
    open();
    // All departments, so Cichy of department 3 is listed next to Adamski, while Borek is left out
    // because of his payroll row.
    A_Dzial = 1;
    auto p = picker(fpmEtat);
    p->show();
    // Called directly, so the picture does not depend on the window system activating the window.
    p->FormActivate();
    test::keepScreenshot(p.get(), QStringLiteral("findperson_mode1"));
    EXPECT_EQ(surnames(*p), (QStringList{QStringLiteral("Adamski"), QStringLiteral("Cichy")}));
}

} // namespace
