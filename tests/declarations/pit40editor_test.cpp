/*
 * These tests drive the PIT-40 declaration editor through its public opening calls and compare the
 * form's fields with the rows stored in the database. The fixture prepares a paid employee and a
 * tax scale. Each test then queues what to do in the expected dialogs and calls an opening
 * function, which runs those handlers while the dialogs are up. Expectations must therefore be
 * registered before the call, and the stored header and positions are checked after it returns.
 * BrowseKind and A_Rok are globals shared with the code under test, so the tests set them before
 * opening anything that depends on them.
 */
#include "declarations/factory/uqvydfabrykapit.h"
#include "declarations/pit40/edpit40_2014.h"
#include "declfixture.h"

#include "common/widgets/progressall.h"
#include "data/dmprc.h"
#include "hr/findperson.h"
#include "platform/sys/error.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QLabel>
#include <QTest>

namespace {

using Form = TfrmEdPIT40_2014;

// The PIT-40 register of 2014 with one employee paid 3000.00 a month (costs
// 111.25, advance 200.00) and a scale of three brackets of our own, so that
// each rule of the tax shows: 10 % to 1000, 20 % to 2000, 30 % above, less 50.
class Pit40EditorTest : public decltest::DeclarationTest {
public:
    // The scale has to be in place, or deliberately absent, before a test opens the editor,
    // because a new declaration computes its tax at once. With the -50 of PlusKwota_1, an income
    // of 1500 would give 1000 × 10 % − 50 + 500 × 20 % = 150.
    explicit Pit40EditorTest(bool withScale = true)
    {
        BrowseKind = bkPity_40_Browse;
        if (withScale)
            taxScale({{QStringLiteral("ROK"), 2014}, {QStringLiteral("Stopa_1"), 1000.0},
                {QStringLiteral("Stopa_2"), 2000.0}, {QStringLiteral("Proc_1"), 10.0},
                {QStringLiteral("Proc_2"), 20.0}, {QStringLiteral("Proc_3"), 30.0},
                {QStringLiteral("PlusKwota_1"), -50.0}});
        else
            noTaxScale();
        emp = paidEmployee();
    }

    // The handler runs after this function has returned, so it holds the employee's id by value. A
    // failed ASSERT leaves only the lambda, and the button is then not clicked. Tests call this
    // before they expect the form, since the picker comes up first.
    static void expectPicker(test::ModalDriver& modal, int who)
    {
        modal.expect<TfrmFindPerson>([who](TfrmFindPerson& p) {
            ASSERT_TRUE(p.tblPerson.locate(QStringLiteral("Id"), who));
            p.btnWybierz->click();
        });
    }

    // A stored PIT-40 header of the employee with the given Ver.
    int pit40Header(int ver)
    {
        // Only the header row is written here. Positions are added by the tests with value(), so a
        // count of positions later shows exactly what the editor wrote.
        return int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT - 40")},
                {QStringLiteral("Rok"), 2014}, {QStringLiteral("Miesiac"), 12},
                {QStringLiteral("Pracownik"), emp}, {QStringLiteral("Typ"), int(typPit40)},
                {QStringLiteral("Ver"), ver}}));
    }

    // Looks the header up afresh on each call, which matters where the editor may have replaced
    // the header and an id taken earlier no longer holds.
    int headerId() { return decltest::storedHeader(*session, firm, typPit40, emp); }

    // The query has no WHERE clause, so the result is meaningful only while a single header is
    // stored. Check headers() first.
    QString headerText()
    {
        return session
            ->scalar(QStringLiteral("SELECT Nazwa || ';' || Ver || ';' || Typ || ';' || "
                                    "ImieNazwisko FROM \"f0027Y&D\""),
                {}, firm)
            .toString();
    }

    // Reads the form's dataset and not the edit widget, so typed text shows here only once it has
    // reached the field. Decimals come with a comma, as in 10049,5.
    static QString field(Form& f, int n)
    {
        return f.mmtDeklaracja.fieldByName(Pit40Calculation::PositionName(n)).asString();
    }

    // Types `text` into position n's edit and leaves it for `next`, as the
    // user does; the exit handlers run queued.
    static void typeAndLeave(Form& f, int n, const QString& text, QWidget* next)
    {
        // The cast further down requires position n to be a DbEdit; positions shown as check boxes
        // must be clicked instead.
        QWidget* edit = f.dbePoz[size_t(n)];
        // A widget on a hidden page does not take the focus at once, so the page of position n is
        // brought up first: 1 to 24, 25 to 56, and the rest. For the same reason `next` should lie
        // on the same page as n.
        f.pgcPIT11->setCurrentIndex(n <= 24 ? 0 : n <= 56 ? 1 : 2);
        edit->setFocus();
        // Selecting the old text makes the typed text replace it instead of being added to it.
        static_cast<ui::DbEdit*>(edit)->selectAll();
        test::typeText(edit, text);
        next->setFocus();
        // Without this the queued exit handlers would not have run yet, and the caller would read
        // the values from before the change.
        QCoreApplication::processEvents();
    }

    // Id of the employee made by the constructor, which the tests use for the picker, the stored
    // headers and the opening calls.
    int emp = 0;
};

// TEST_F builds its fixture with the default constructor and cannot pass an argument, so the case
// without a scale needs a class of its own.
class Pit40EditorWithoutScaleTest : public Pit40EditorTest {
public:
    Pit40EditorWithoutScaleTest()
        : Pit40EditorTest(false)
    {
    }
};

} // namespace

// Follows one declaration through its whole life: computed from the payroll, changed by hand,
// saved, reopened after the payroll has changed, and saved again.
TEST_F(Pit40EditorTest, NewForEmployeeComputesSavesAndEditReopensUnrecalculated)
{
    {
        // The block ends this driver before the one for the second opening is made.
        test::ModalDriver modal;
        modal.expect<Form>([](Form& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Deklaracja PIT-40"));
            EXPECT_EQ(f.btnPrzelicz->toolTip(), QStringLiteral("Przelicz ponownie deklarację"));
            EXPECT_EQ(field(f, 1), QStringLiteral("1234563218"));
            EXPECT_EQ(field(f, 9), QStringLiteral("80010112340"));
            // Twelve months of 3000.00 make 36000. The costs are 12 × 111.25 = 1335, which leaves
            // 34665 in position 27.
            EXPECT_EQ(field(f, 25), QStringLiteral("36000"));
            EXPECT_EQ(field(f, 27), QStringLiteral("34665"));
            // 1000 × 10 % − 50 + 1000 × 20 % + 32665 × 30 %
            EXPECT_EQ(field(f, 63), QStringLiteral("10049,5"));
            // The tax of 10049.5 is rounded to whole zlotys, the half going up. The advances of 12
            // × 200 = 2400 are then taken off, which gives 7650.
            EXPECT_EQ(field(f, 71), QStringLiteral("10050"));
            EXPECT_EQ(field(f, 72), QStringLiteral("7650"));
            EXPECT_TRUE(f.dbePoz_6_1->isChecked());
            EXPECT_TRUE(f.dbePoz_7_1->isChecked());
            EXPECT_TRUE(f.costBoxes[0]->isChecked());
            for (int page : {0, 1, 2}) {
                f.pgcPIT11->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("pit40_2014_strona%1").arg(page + 1));
            }
            // The 100 is added to the tax of 10049.5. Position 71 follows with 10150 after
            // rounding, as the stored value below confirms.
            typeAndLeave(f, 64, QStringLiteral("100"), f.dbePoz[66]);
            EXPECT_EQ(field(f, 65), QStringLiteral("10149,5"));
            f.btnOK->click();
        });
        OpenNewDeclarationForEmployee(typPit40, 2014, emp);
    }
    // An ASSERT, because the checks that follow read the one stored header and would mean nothing
    // with none or several.
    ASSERT_EQ(headers(), 1);
    EXPECT_EQ(frmProgressAll, nullptr) << "the progress window is gone";
    EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT - 40;21;5;Kowalski Jan"));
    const int id = headerId();
    EXPECT_EQ(values(id), 75);
    EXPECT_EQ(stored(id, 64), QStringLiteral("100"));
    EXPECT_EQ(stored(id, 71), QStringLiteral("10150"));
    EXPECT_EQ(stored(id, 24), QStringLiteral("1"));
    EXPECT_EQ(stored(id, 2), QString());

    // A payroll row added since does not change the stored declaration: edit
    // shows what was saved, and a second save keeps one row per position.
    payrollRow(emp, 12, {{QStringLiteral("Przychod"), 999.0}});
    // Editing opens the header the register stands on, so the register is placed on the saved one
    // first.
    standOnHeader(headerId());
    {
        test::ModalDriver modal;
        modal.expect<Form>([](Form& f) {
            EXPECT_EQ(field(f, 25), QStringLiteral("36000"));
            EXPECT_EQ(field(f, 64), QStringLiteral("100"));
            // Taking the 100 back must bring position 71 down to 10050, which proves that the
            // second save overwrote the stored 10150.
            typeAndLeave(f, 64, QStringLiteral("0"), f.dbePoz[66]);
            f.btnOK->click();
        });
        OpenDeclarationForEdit(typPit40, 2014);
    }
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(values(id), 75);
    // Counts the positions of all headers; being equal to the count for this id, it shows that the
    // second save left no rows under another header.
    EXPECT_EQ(values(), 75);
    EXPECT_EQ(stored(id, 71), QStringLiteral("10050"));
}

TEST_F(Pit40EditorTest, TheEmployeesExistingDeclarationOpensInsteadOfANewOne)
{
    // The header gets a single position, so an empty position 25 in the form proves that nothing
    // was computed from the payroll, and a count still at 1 proves that nothing was written.
    const int id = pit40Header(21);
    value(id, 28, 10, QStringLiteral("5"));
    standOnHeader(headerId());
    // Both ways of asking for a new declaration must find the stored one: with the employee chosen
    // in the picker, and with the employee passed in.
    for (bool withPicker : {true, false}) {
        test::ModalDriver modal;
        if (withPicker)
            expectPicker(modal, emp);
        modal.expect<Form>([](Form& f) {
            EXPECT_EQ(field(f, 28), QStringLiteral("5"));
            EXPECT_EQ(field(f, 25), QString()) << "not recalculated";
            f.btnAnuluj->click();
        });
        if (withPicker)
            OpenNewDeclaration(typPit40, 2014);
        else
            OpenNewDeclarationForEmployee(typPit40, 2014, emp);
        EXPECT_EQ(headers(), 1);
        EXPECT_EQ(values(id), 1);
    }
}

TEST_F(Pit40EditorTest, CancellingANewDeclarationStoresNothing)
{
    test::ModalDriver modal;
    expectPicker(modal, emp);
    modal.expect<Form>([](Form& f) {
        f.btnPrzelicz->click();
        // Recalculating must leave the dialog open; a modal result other than None would close it.
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
        f.btnAnuluj->click();
    });
    OpenNewDeclaration(typPit40, 2014);
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(values(), 0);
    // Starting and cancelling a new row in the register afterwards must not bring the abandoned
    // header into the database either.
    DmPrcAppend();
    DmPrcCancel();
    EXPECT_EQ(headers(), 0);
}

TEST_F(Pit40EditorTest, AnotherStoredVersionIsDeletedAndMadeAnewOnlyOnYes)
{
    struct Case {
        ui::MsgButton answer;
        int headersAfter;
        // One header remains after either answer, so the count alone cannot tell the cases apart.
        // Position 25 does: 7 is the old declaration, 36000 the one computed anew.
        QString p25; // of the header then stored
    };
    for (const Case& c : {Case{ui::MsgButton::No, 1, QStringLiteral("7")},
             Case{ui::MsgButton::Yes, 1, QStringLiteral("36000")}}) {
        clearDeclarations();
        const int id = pit40Header(19);
        value(id, 25, 10, QStringLiteral("7"));
        standOnHeader(headerId());
        test::MessageResponder messages;
        messages.expect(
            QStringLiteral("Wersja danych niezgodna z aktualnym formularzem."), c.answer);
        test::ModalDriver modal;
        // With No, neither the picker nor the form is expected: the old declaration stays as it is
        // and is not opened.
        if (c.answer == ui::MsgButton::Yes) {
            expectPicker(modal, emp);
            modal.expect<Form>([](Form& f) { f.btnOK->click(); });
        }
        OpenDeclarationForEdit(typPit40, 2014);
        EXPECT_EQ(headers(), c.headersAfter);
        // The id is looked up again because after Yes the stored header is a new one, and `id`
        // belongs to the deleted one.
        EXPECT_EQ(stored(headerId(), 25), c.p25);
    }
}

TEST_F(Pit40EditorTest, AVersion20DeclarationIsConvertedAndStaysConvertedAfterCancel)
{
    // The four rows cover what the conversion has to handle: a tax number with dashes, a date kept
    // as text, an amount, and a position that the new layout does not have.
    const int id = pit40Header(20);
    value(id, 1, 0, QStringLiteral("123-456-32-18"));
    value(id, 10, QVariant(), QStringLiteral("01-02-1980")); // no Typ: a date
    value(id, 25, 10, QStringLiteral("1234,5"));
    value(id, 99, 0, QStringLiteral("dawna pozycja"));
    standOnHeader(headerId());
    test::ModalDriver modal;
    modal.expect<Form>([](Form& f) {
        EXPECT_EQ(field(f, 1), QStringLiteral("1234563218"));
        // The stored text 01-02-1980 is read day first, so it must come out as 1 February.
        // Comparing dates catches a swap of day and month.
        EXPECT_EQ(
            f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_10")).asDate(), QDate(1980, 2, 1));
        EXPECT_EQ(field(f, 25), QStringLiteral("1234,5"));
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit40, 2014);
    // Cancel discards only the user's edits. The conversion was stored on opening, so Ver is
    // already 21, and a count of 75 means that the missing positions were added and the stray 99
    // was removed.
    EXPECT_EQ(
        session->scalar(QStringLiteral("SELECT Ver FROM \"f0027Y&D\""), {}, firm).toInt(), 21);
    EXPECT_EQ(values(id), 75);
    EXPECT_EQ(stored(id, 1), QStringLiteral("1234563218"));
    EXPECT_EQ(stored(id, 25), QStringLiteral("1234,5"));
}

// Each group of boxes acts like radio buttons over one field: a click moves the mark, and a click
// on the marked box leaves it there.
TEST_F(Pit40EditorTest, CheckBoxesKeepOneMarkPerPosition)
{
    test::ModalDriver modal;
    modal.expect<Form>([](Form& f) {
        f.dbePoz_6_1->click(); // the checked box stays checked
        EXPECT_TRUE(f.dbePoz_6_1->isChecked());
        EXPECT_FALSE(f.dbePoz_6_2->isChecked());
        EXPECT_EQ(field(f, 6), QStringLiteral("1"));
        f.dbePoz_6_2->click();
        EXPECT_FALSE(f.dbePoz_6_1->isChecked());
        EXPECT_EQ(field(f, 6), QStringLiteral("2"));
        f.dbePoz_7_2->click();
        EXPECT_EQ(field(f, 7), QStringLiteral("2"));
        EXPECT_FALSE(f.dbePoz_7_1->isChecked());
        // The repeated 3 clicks a box that is already checked, which must not clear the position.
        // The last two move the mark forwards and then back to the first box. Box k sits at index
        // k - 1.
        for (int k : {3, 3, 5, 1}) {
            f.costBoxes[size_t(k - 1)]->click();
            EXPECT_EQ(field(f, 24), QString::number(k));
            for (int j = 1; j <= 5; ++j)
                EXPECT_EQ(f.costBoxes[size_t(j - 1)]->isChecked(), j == k) << k << j;
        }
        // Index 3 is the fourth box, hence the 4 expected in stored position 24 after the save.
        f.costBoxes[3]->click();
        f.pitRBox->click();
        EXPECT_EQ(field(f, 23), QStringLiteral("1"));
        f.btnOK->click();
    });
    OpenNewDeclarationForEmployee(typPit40, 2014, emp);
    const int id = headerId();
    EXPECT_EQ(stored(id, 6), QStringLiteral("2"));
    EXPECT_EQ(stored(id, 7), QStringLiteral("2"));
    EXPECT_EQ(stored(id, 23), QStringLiteral("1"));
    EXPECT_EQ(stored(id, 24), QStringLiteral("4"));
}

// The steps build on one another: every value typed stays in the form, so the expected sums
// include the earlier changes. Moving or removing a step changes the numbers after it.
TEST_F(Pit40EditorTest, LeavingAPositionRecomputesExactlyWhatItsHandlerCovers)
{
    test::ModalDriver modal;
    modal.expect<Form>([](Form& f) {
        // 61 and 70 have no handler: their change counts from the next exit.
        typeAndLeave(f, 61, QStringLiteral("1000"), f.dbePoz[60]);
        EXPECT_EQ(field(f, 62), QStringLiteral("34665"));
        typeAndLeave(f, 70, QStringLiteral("50"), f.dbePoz[69]);
        EXPECT_EQ(field(f, 71), QStringLiteral("10050"));
        // Leaving a handled position recomputes even when its text stays.
        f.dbePoz[64]->setFocus();
        // Now the 1000 typed into 61 earlier counts: 34665 − 1000 = 33665.
        f.dbePoz[69]->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(field(f, 62), QStringLiteral("33665"));
        // 100 − 50 + 200 + 31665 × 30 % = 9749.5; less 70's 50
        EXPECT_EQ(field(f, 71), QStringLiteral("9700"));
        // 57 recomputes the sums too.
        typeAndLeave(f, 57, QStringLiteral("665"), f.dbePoz[64]);
        // The 665 comes off on top of the earlier 1000: 33665 − 665 = 33000.
        EXPECT_EQ(field(f, 62), QStringLiteral("33000"));
        // 100 − 50 + 200 + 31000 × 30 % = 9550; less 70
        EXPECT_EQ(field(f, 71), QStringLiteral("9500"));
        // A row rule of part F, then the sums.
        typeAndLeave(f, 25, QStringLiteral("40000"), f.dbePoz[26]);
        // Costs stay at 1335, so 40000 − 1335 = 38665.
        EXPECT_EQ(field(f, 27), QStringLiteral("38665"));
        EXPECT_EQ(field(f, 53), QStringLiteral("40000"));
        typeAndLeave(f, 31, QStringLiteral("10"), f.dbePoz[33]);
        EXPECT_EQ(field(f, 32), QStringLiteral("10"));
        // A row-rule position typed over stays until a position it reads is left.
        typeAndLeave(f, 27, QStringLiteral("1"), f.dbePoz[28]);
        EXPECT_EQ(field(f, 27), QStringLiteral("1"));
        // The sum takes the typed value: 1 from position 27 and 10 from position 32. Had the row
        // rule run again, 27 would be back at 38665.
        EXPECT_EQ(field(f, 55), QStringLiteral("11"));
        f.btnAnuluj->click();
    });
    OpenNewDeclarationForEmployee(typPit40, 2014, emp);
    EXPECT_EQ(headers(), 0);
}

TEST_F(Pit40EditorWithoutScaleTest, AYearWithoutATaxScaleStopsWithTheErrorAndStoresNothing)
{
    // Caught by hand so that the message can be checked for the year. FAIL returns from the test
    // if the editor opens without an error.
    try {
        OpenNewDeclarationForEmployee(typPit40, 2014, emp);
        FAIL() << "no error";
    } catch (const sys::Error& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("2014")))
            << error.message().toStdString();
    }
    // The exception passes through the opening code, so the progress window must be gone on this
    // path too, and no half-made declaration may be left in the register or the database.
    EXPECT_EQ(frmProgressAll, nullptr);
    DmPrcAppend();
    DmPrcCancel();
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(values(), 0);
}

TEST_F(Pit40EditorTest, AFailedSaveStoresNothingKeepsTheFormOpenAndASecondSaveWorks)
{
    // The steps are shared by the declaration tests and live in the fixture; this test supplies
    // the form, the declaration type, the employee and the form's ValuesSet member.
    checkFailedSaveThenSave<Form>(typPit40, emp, &Form::ValuesSet);
}

// Every edition through the factory of its years: a new declaration shows
// its three pages and is saved with the edition's Ver and one row per
// position; the stored costs of earning 4 reopen on their fourth box or
// button and are saved again; an older layout the edition converts is
// rewritten on opening and keeps the new Ver after "&Anuluj".
TEST_F(Pit40EditorTest, EveryEditionMakesSavesAndReopensItsDeclaration)
{
    struct Case {
        int year;
        const char* form;
        int ver;
        // How many position rows a saved declaration of this edition has.
        int positions;
        // The Ver that this edition converts on opening; 0 skips the conversion step at the end of
        // the loop.
        int olderVer;
        // Number of the position that holds the costs of earning; it moves between the editions.
        int costGroup;
        const char* mark; // on the page footers
        const char* legalBasis; // a part of it
    };
    const char* const Of2000 = "(Dz. U. z 2000 r.Nr 14, poz 176 z późn. zm),";
    // The year asked for need not be the one in the form's name: 2009 must open TfrmEdPIT40_2008
    // and 2012 TfrmEdPIT40_2011, which tests the factory's choice within a span of years.
    const Case cases[] = {{2004, "TfrmEdPIT40_2004", 14, 82, 0, 34, "(12)", Of2000},
        {2005, "TfrmEdPIT40_2005", 15, 78, 0, 34, "(13)", Of2000},
        {2006, "TfrmEdPIT40_2006", 16, 83, 0, 35, "(14)", Of2000},
        {2007, "TfrmEdPIT40_2007", 17, 85, 0, 36, "(15)", Of2000},
        {2009, "TfrmEdPIT40_2008", 18, 86, 0, 36, "(16)", Of2000},
        {2012, "TfrmEdPIT40_2011", 19, 84, 18, 34, "(17)",
            "(Dz. U. z 2010 r.Nr 51, poz.307 z późn. zm.),"},
        {2013, "TfrmEdPIT40_2013", 20, 75, 19, 24, "(19)",
            "Art. 37 ustawy z dnia 26 lipca 1991r. o podatku dochodowym od osób fizycznych (Dz. "
            "U. z 2012 r.poz.361 z późn. zm.),"},
        {2014, "TfrmEdPIT40_2014", 21, 75, 20, 24, "(20)",
            "Art. 37 ust. 1 ustawy z dnia 26 lipca 1991r. o podatku dochodowym od osób "
            "fizycznych (Dz. U. z 2012 r.poz. 361 z późn. zm.),"}};
    // Reads Ver without naming a header, which works because each round starts from cleared
    // declarations and keeps a single one.
    const auto ver = [this] {
        return session->scalar(QStringLiteral("SELECT Ver FROM \"f0027Y&D\""), {}, firm).toInt();
    };
    for (const Case& c : cases) {
        // The constructor has already stored the scale for 2014.
        if (c.year != 2014)
            taxScale({{QStringLiteral("ROK"), c.year}, {QStringLiteral("Stopa_1"), 1000.0},
                {QStringLiteral("Stopa_2"), 2000.0}, {QStringLiteral("Proc_1"), 10.0},
                {QStringLiteral("Proc_2"), 20.0}, {QStringLiteral("Proc_3"), 30.0},
                {QStringLiteral("PlusKwota_1"), -50.0}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        clearDeclarations();
        A_Rok = c.year;
        // The register filters its headers by the year when its kind changes,
        // as a change of the working year brings it back.
        BrowseKind = bkPity_4_Browse;
        DmPrcGetBrowseSrc();
        BrowseKind = bkPity_40_Browse;
        DmPrcGetBrowseSrc();
        {
            test::ModalDriver modal;
            modal.expect<Form>([&c](Form& f) {
                // One C++ type serves every edition here, so the expected type alone does not
                // prove the choice; the class name does.
                EXPECT_EQ(f.className(), QLatin1String(c.form));
                EXPECT_EQ(f.pgcPIT11->count(), 3);
                EXPECT_EQ(field(f, 4), QString::number(c.year));
                QStringList texts;
                for (const QLabel* label : f.findChildren<QLabel*>())
                    texts << label->text();
                // The legal basis contains Polish letters and is decoded as UTF-8, while the form
                // names and footer marks are plain ASCII.
                EXPECT_TRUE(
                    texts.join(QLatin1Char('\n')).contains(QString::fromUtf8(c.legalBasis)));
                // One footer on each of the three pages; for 2014 the text looked for is "PIT- 40
                // (20)".
                EXPECT_EQ(
                    texts.filter(QStringLiteral("PIT- 40 %1").arg(QLatin1String(c.mark))).size(),
                    3);
                for (int page : {0, 1, 2}) {
                    f.pgcPIT11->setCurrentIndex(page);
                    test::keepScreenshot(
                        &f, QStringLiteral("pit40_%1_strona%2").arg(c.year).arg(page + 1));
                }
                f.btnOK->click();
            });
            OpenNewDeclarationForEmployee(typPit40, c.year, emp);
            // Makes sure that the form did appear. Otherwise the checks inside the handler would
            // have been skipped unnoticed.
            EXPECT_EQ(modal.pending(), 0);
        }
        const int id = headerId();
        EXPECT_EQ(ver(), c.ver);
        EXPECT_EQ(values(id), c.positions);
        EXPECT_EQ(stored(id, c.costGroup), QStringLiteral("1"));

        // Written straight to the table, so that the reopened form must take the choice from the
        // stored row. No header is named, as only one declaration is stored.
        session->execSql(QStringLiteral("UPDATE \"f0028Y&D\" SET Wartosc = '4' WHERE ID_Pola = "
                                        ":n"),
            {{QStringLiteral("n"), c.costGroup}}, firm);
        standOnHeader(id);
        {
            test::ModalDriver modal;
            modal.expect<Form>([](Form& f) {
                // Some editions show the costs as radio buttons, the others as check boxes. Index
                // 3 is the choice stored as 4 in both.
                if (f.Edition().costRadio) {
                    EXPECT_TRUE(f.costRadios[3]->isChecked());
                    EXPECT_FALSE(f.costRadios[0]->isChecked());
                } else {
                    EXPECT_TRUE(f.costBoxes[3]->isChecked());
                }
                f.btnOK->click();
            });
            OpenDeclarationForEdit(typPit40, c.year);
        }
        EXPECT_EQ(stored(id, c.costGroup), QStringLiteral("4"));
        EXPECT_EQ(headers(), 1);

        // Stored empty, the costs of earning show their first box and are
        // saved empty again.
        session->execSql(QStringLiteral("UPDATE \"f0028Y&D\" SET Wartosc = '' WHERE ID_Pola = "
                                        ":n"),
            {{QStringLiteral("n"), c.costGroup}}, firm);
        standOnHeader(id);
        {
            test::ModalDriver modal;
            modal.expect<Form>([](Form& f) {
                if (f.Edition().costKeptByBoxes) {
                    EXPECT_TRUE(f.costBoxes[0]->isChecked());
                }
                f.btnOK->click();
            });
            OpenDeclarationForEdit(typPit40, c.year);
        }
        // Editions with radio buttons are left out of this check; for the others, showing the
        // first box must not turn the empty value into a stored 1.
        if (!Pit40EditionOf(QLatin1String(c.form)).costRadio) {
            EXPECT_EQ(stored(id, c.costGroup), QString()) << "a null costs position stays null";
        }

        if (c.olderVer) {
            session->execSql(QStringLiteral("UPDATE \"f0027Y&D\" SET Ver = :v"),
                {{QStringLiteral("v"), c.olderVer}}, firm);
            // No edition in the table has as many as 200 positions, so the row count below matches
            // only if the conversion removes this row.
            value(id, 200, 0, QStringLiteral("pozycja dawnego układu"));
            standOnHeader(id);
            test::ModalDriver modal;
            modal.expect<Form>([](Form& f) { f.btnAnuluj->click(); });
            OpenDeclarationForEdit(typPit40, c.year);
            EXPECT_EQ(ver(), c.ver);
            EXPECT_EQ(values(id), c.positions) << "no row of the older layout is left";
        }
    }
    // Puts the global working year back to the 2014 that the other tests use.
    A_Rok = 2014;
}
