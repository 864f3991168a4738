/*
 * Checks how an employee's family members are validated, counted, shown and edited, from plain
 * functions up to the employee card. The first two tests call KinshipCodes, MayDrawFamilyAllowance
 * and CheckFamilyMember directly; the rest write rows into F0014Y&D through FamilyTest and then
 * drive the card and the member editor. In those tests the expected dialogs are registered first,
 * then a click or double click opens them, and the lambda works inside the open editor. Editor and
 * test share DM1->qryKrewni, so a test can set fields on the dataset as well as through the
 * widgets. Results are read back from the database, since a member is written by the editor's own
 * OK and survives the cancelled card.
 */
#include "tests/hr/cardfixture.h"

#include "data/reopen.h"
#include "hr/card/editkrewni.h"
#include "hr/card/family.h"
#include "tests/support/screenshot.h"

#include <QTest>

namespace {

using cardtest::CardTest;
using Focus = FamilyMemberCheck::Focus;
using ui::ModalResult;
using ui::MsgButton;

// The expected texts hold Polish letters in narrow literals, so they are decoded as UTF-8; a
// Latin-1 conversion would turn each such letter into two wrong characters and the comparisons
// would fail.
QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// Fixes the content and the order of the kinship list. The order matters beyond this test, because
// the editor's popup menu is addressed by position further down: index 2 is code 11 and index 4 is
// code 30.
TEST(Family, KinshipMenuAndTheCodesThatMayDrawTheFamilyAllowance)
{
    const QList<KinshipCode>& codes = KinshipCodes();
    // Must stop the test on a mismatch, because the loop below indexes both lists up to 11.
    ASSERT_EQ(codes.size(), 12);
    const int order[] = {0, 1, 11, 21, 30, 31, 32, 33, 40, 41, 50, 60};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(codes[i].code, order[i]);
        // Codes are padded to two digits in the menu: code 1 must start with "01 - " and code 0
        // with "00 - ", while 11 stays "11 - ".
        EXPECT_TRUE(codes[i].menuText.startsWith(
            QStringLiteral("%1 - ").arg(order[i], 2, 10, QLatin1Char('0'))))
            << codes[i].menuText.toStdString();
        // Of the twelve codes just 1, 11 and 21 qualify, so code 30, the mother, must give false
        // even though she can be entered as a member.
        EXPECT_EQ(
            MayDrawFamilyAllowance(order[i]), order[i] == 1 || order[i] == 11 || order[i] == 21);
    }
    EXPECT_EQ(codes[2].menuText,
        text("11 - dziecko własne, przysposobione lub dziecko drugiego małżonka"));
    // A member whose kinship is not chosen yet has a null code, which must count as not entitled.
    EXPECT_FALSE(MayDrawFamilyAllowance(QVariant()));
}

// Table test of CheckFamilyMember, which gathers the wrong fields in one text instead of stopping
// at the first. Both ends of the range 0 to 9 pass, while -1, 10 and a null code fail with the
// same line.
TEST(Family, EditorChecksCollectTheWrongFieldsAndChooseTheFocus)
{
    // The heading comes once, before the collected lines, and ends with an empty line made by the
    // second \r.
    const QString head = text("Uwaga! Wymagane jest wypełnienie pól:\r\r");
    const QString range
        = text("Błąd Kod niepełnosprawności musi zawierać się w przedziale od 0 do 9\r");
    // One member as typed and the verdict expected for it. The two codes are QVariant so that a
    // field left empty can be told apart from 0, which is a valid value for both.
    struct Case {
        const char* nazwisko;
        const char* imie;
        QVariant kodNiep;
        QVariant kodPokrew;
        QString lines; // empty: the member passes
        Focus focus;
    };
    // The last row shows the priorities together: with everything wrong the lines keep the order
    // surname, first name, disability code, kinship code, yet the focus goes to the disability
    // code.
    const Case cases[] = {
        {"NOWAK", "ANNA", 0, 11, {}, Focus::None},
        {"NOWAK", "ANNA", 9, 0, {}, Focus::None},
        {"", "ANNA", 0, 11, text("Nazwisko\r"), Focus::Nazwisko},
        {"NOWAK", "", 0, 11, text("Imię\r"), Focus::Imie},
        {"", "", 0, 11, text("Nazwisko\rImię\r"), Focus::Nazwisko},
        {"NOWAK", "ANNA", QVariant(), 11, range, Focus::KodNiepelnosprawnosci},
        {"NOWAK", "ANNA", -1, 11, range, Focus::KodNiepelnosprawnosci},
        {"NOWAK", "ANNA", 10, 11, range, Focus::KodNiepelnosprawnosci},
        // A wrong disability code takes the focus from a missing name.
        {"", "ANNA", 10, 11, text("Nazwisko\r") + range, Focus::KodNiepelnosprawnosci},
        {"NOWAK", "ANNA", 1, QVariant(), text("Kod pokrewieństwa\r"), Focus::KodPokrewienstwa},
        // The kinship code takes the focus only when nothing before was wrong.
        {"NOWAK", "", 1, QVariant(), text("Imię\rKod pokrewieństwa\r"), Focus::Imie},
        {"", "", QVariant(), QVariant(),
            text("Nazwisko\rImię\r") + range + text("Kod pokrewieństwa\r"),
            Focus::KodNiepelnosprawnosci},
    };
    for (const Case& c : cases) {
        const FamilyMemberCheck check = CheckFamilyMember(
            {QString::fromUtf8(c.nazwisko), QString::fromUtf8(c.imie), c.kodNiep, c.kodPokrew});
        // The trace shows the expected lines, so it is blank for the two members that pass.
        SCOPED_TRACE(c.lines.toStdString());
        EXPECT_EQ(check.ok(), c.lines.isEmpty());
        // A passing member must give an empty text and not the bare heading, hence the choice
        // here.
        EXPECT_EQ(check.text, c.lines.isEmpty() ? QString() : head + c.lines);
        EXPECT_EQ(check.focus, c.focus);
    }
}

// Builds family rows directly in the firm's database and reads them back from there, so a test can
// compare what the card shows with what is stored.
class FamilyTest : public CardTest {
protected:
    // Writes a member with valid defaults and returns the new row's ID. The arguments rodz and
    // pieleg are the stored flags "T" or "F" of the two allowances.
    qint64 addMember(
        qint64 person, int code, const char* rodz, const char* pieleg, const QVariantMap& more = {})
    {
        QVariantMap values{{QStringLiteral("PRAC_ID"), person},
            {QStringLiteral("KOD_POKREW"), code}, {QStringLiteral("ZAS_RODZ"), QLatin1String(rodz)},
            {QStringLiteral("ZAS_PIELEG"), QLatin1String(pieleg)},
            {QStringLiteral("NAZWISKO"), text("KOWALSKA")},
            {QStringLiteral("IMIE_1"), QStringLiteral("EWA")}, {QStringLiteral("KOD_NIEPELNSP"), 0},
            {QStringLiteral("WE_WSP_GOSP"), "T"}, {QStringLiteral("NA_WYL_UTRZ"), "T"},
            {QStringLiteral("SIE_UCZY"), "F"}};
        // Inserting under an existing key replaces its value, so an entry in more overrides the
        // default above: {"IMIE_1", "ADAM"} turns EWA into ADAM.
        for (auto it = more.begin(); it != more.end(); ++it)
            values.insert(it.key(), it.value());
        return addFirmRow(QStringLiteral("F0014Y&D"), values);
    }
    // Reads one stored column of a member. A column name cannot be a bound parameter, so it is put
    // into the statement as text, while the id is bound.
    QVariant member(qint64 id, const char* field)
    {
        return yd->scalar(QStringLiteral("SELECT \"%1\" FROM \"F0014Y&D\" WHERE ID = :id")
                              .arg(QLatin1String(field)),
            {{QStringLiteral("id"), id}}, firm);
    }
    int members(qint64 person)
    {
        return count(QStringLiteral("F0014Y&D"), QStringLiteral("PRAC_ID = %1").arg(person));
    }

    // Opens the card of `id` on "Rodzina" and runs the script there.
    void onFamilyTab(qint64 id, std::function<void(TfrmEditPerson&)> script)
    {
        open();
        selectInRegister(id);
        test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
            f.pgcPerson->setCurrentWidget(f.tsRodzina);
            script(f);
            return ModalResult::Cancel;
        });
    }
};

// Separates the two allowances. The family allowance needs both the flag and an entitling code,
// the nursing allowance is counted from its own flag whatever the kinship code of these rows.
TEST_F(FamilyTest, CountsOfTheFamilyAllowanceAndTheNursingAllowance)
{
    const qint64 kowalski = addEmployee({.nazwisko = text("Kowalski")});
    const qint64 nowak = addEmployee({.nazwisko = text("Nowak")});
    const qint64 single = addEmployee({.nazwisko = text("Samotny")});
    addMember(kowalski, 1, "T", "T"); // spouse: family and nursing
    addMember(kowalski, 11, "T", "F"); // own child
    addMember(kowalski, 21, "T", "F"); // grandchild
    // The flag is "T" but code 30 does not qualify, so this row must raise none of the counts
    // except the one saying that there are members.
    addMember(kowalski, 30, "T", "F"); // mother: no family allowance for her
    addMember(kowalski, 11, "F", "T"); // a child without the family allowance
    addMember(nowak, 1, "T", "T");
    addMember(nowak, 11, "T", "T");
    open();

    struct Case {
        qint64 person;
        int malzonek, dzieci, rodzinny, pielegnacyjny;
        bool any;
    };
    // For Kowalski the spouse gives malzonek 1 and codes 11 and 21 give dzieci 2, so rodzinny() is
    // 1 + 2 = 3. The nursing count is 2, from the spouse and from the child whose family flag is
    // "F".
    const Case cases[] = {
        {kowalski, 1, 2, 3, 2, true},
        {nowak, 1, 1, 2, 2, true},
        {single, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.person);
        selectInRegister(c.person);
        // The family table is reopened after each selection, so that the rows counted belong to
        // the employee selected just before.
        ReopenOnFolder(*DM1->tblPersonKrewni, FirmDbPath);
        const FamilyCounts counts = CountFamily(*DM1->tblPersonKrewni);
        EXPECT_EQ(counts.malzonek, c.malzonek);
        EXPECT_EQ(counts.dzieci, c.dzieci);
        EXPECT_EQ(counts.rodzinny(), c.rodzinny);
        EXPECT_EQ(counts.pielegnacyjny, c.pielegnacyjny);
        EXPECT_EQ(counts.anyMember, c.any);
    }
}

// The list is open just while its tab is shown, and the panel describes the current member from
// its flags.
TEST_F(FamilyTest, TabListsTheMembersWithTheInformationPanel)
{
    const qint64 id = addEmployee({.nazwisko = text("Kowalski")});
    addEmployee({.nazwisko = text("Obcy")});
    // The overrides make each kind of line visible: learning is switched on and the shared
    // household off, while the default "T" for maintenance stays.
    addMember(id, 11, "T", "T",
        {{QStringLiteral("IMIE_1"), QStringLiteral("ADAM")}, {QStringLiteral("SIE_UCZY"), "T"},
            {QStringLiteral("WE_WSP_GOSP"), "F"}});
    onFamilyTab(id, [&](TfrmEditPerson& f) {
        EXPECT_TRUE(f.tblPersonKrewni->isActive());
        EXPECT_EQ(f.tblPersonKrewni->recordCount(), 1);
        EXPECT_TRUE(f.btnKrewniEdit->isEnabled());
        EXPECT_TRUE(f.btnKrewniUsun->isEnabled());
        // A flag that is "F" leaves no line at all, so nothing about the household appears here;
        // the headings stay in the text in any case where a member is shown.
        EXPECT_EQ(f.lblKrewniInfo->text(),
            text("Imię : ADAM\nNazwisko : KOWALSKA\nPobierane zasiłki : \nZasiłek pielęgnacyjny\n"
                 "Zasiłek rodzinny\nInne informacje : \nNa utrzymaniu pracownika\n"
                 "Pobiera naukę\n"));
        // The grid uses a shorter text than the menu, whose entry for code 11 goes on after
        // "dziecko własne".
        EXPECT_EQ(f.tblPersonKrewni->fieldByName(QStringLiteral("KOD_POKREW")).displayText(),
            text("11 - dziecko własne"));
        test::keepScreenshot(&f, QStringLiteral("card_rodzina"));
        // Leaving the tab closes the list.
        f.pgcPerson->setCurrentWidget(f.tsDanePersonalne);
        EXPECT_FALSE(f.tblPersonKrewni->isActive());
    });
}

// Walks through one insertion: presets, dependent controls, refused saves, and the final write.
// Each refusal must leave the editor open and the table empty.
TEST_F(FamilyTest, AddingAMemberPresetsTheEditorAndWritesOnlyACheckedMember)
{
    const qint64 id = addEmployee({.nazwisko = text("Kowalski")});
    onFamilyTab(id, [&](TfrmEditPerson& f) {
        // With no member there is nothing to edit or delete, and the information panel has to be
        // blank.
        EXPECT_FALSE(f.btnKrewniEdit->isEnabled());
        EXPECT_FALSE(f.btnKrewniUsun->isEnabled());
        EXPECT_TRUE(f.lblKrewniInfo->text().isEmpty());
        test::ModalDriver driver;
        // Registered before the click, because the click opens a modal editor and does not return
        // until it is closed; the lambda runs in between.
        driver.expect<TfrmEditKrewni>([&](TfrmEditKrewni& e) {
            EXPECT_EQ(e.windowTitle(), text("Edycja danych członka rodziny pracownika"));
            db::Dataset& q = *DM1->qryKrewni;
            // Reads the dataset afresh at each call, so the same helper shows the presets first
            // and the effect of each click later.
            auto value
                = [&q](const char* name) { return q.fieldByName(QLatin1String(name)).value(); };
            EXPECT_EQ(q.state(), db::DatasetState::Insert);
            EXPECT_EQ(value("PRAC_ID").toLongLong(), id);
            // The surname is taken over from the employee as a preset; the first name is not,
            // which the first refused OK below relies on.
            EXPECT_EQ(value("NAZWISKO").toString(), text("Kowalski"));
            EXPECT_EQ(value("KOD_NIEPELNSP").toInt(), 0);
            EXPECT_EQ(value("WE_WSP_GOSP").toString(), QStringLiteral("T"));
            EXPECT_EQ(value("NA_WYL_UTRZ").toString(), QStringLiteral("T"));
            for (const char* flag : {"SIE_UCZY", "ZAS_RODZ", "ZAS_PIELEG"})
                EXPECT_EQ(value(flag).toString(), QStringLiteral("F")) << flag;
            EXPECT_TRUE(e.dcbWspGosp->isChecked());
            // The member lives in the household: no address of its own.
            EXPECT_FALSE(e.dbeMiejscowosc->isEnabled());
            EXPECT_FALSE(e.dbeLokal->isEnabled());
            EXPECT_FALSE(e.dbeUczenDo->isEnabled());
            // No kinship is chosen yet, and without an entitling code the family allowance cannot
            // be ticked.
            EXPECT_FALSE(e.dcbZasRodz->isEnabled());
            test::keepScreenshot(&e, QStringLiteral("editkrewni"));

            // The click turns the preset "T" into "F", which opens the address fields for a member
            // living elsewhere.
            e.dcbWspGosp->click();
            EXPECT_EQ(value("WE_WSP_GOSP").toString(), QStringLiteral("F"));
            EXPECT_TRUE(e.dbeMiejscowosc->isEnabled());
            EXPECT_TRUE(e.dbeUlica->isEnabled());
            e.dcbSieUczy->click();
            EXPECT_TRUE(e.dbeUczenDo->isEnabled());

            QList<QAction*> items = e.pmKodPokrew->actions();
            // The menu entries are in the order of KinshipCodes, so a change to that list moves
            // the positions used below.
            ASSERT_EQ(items.size(), 12);
            items[4]->trigger(); // "30 - matka"
            EXPECT_EQ(value("KOD_POKREW").toInt(), 30);
            EXPECT_EQ(e.dceKodPokrew->text(), text("30 - matka"));
            // Code 30 keeps the allowance box disabled, code 11 enables it. The click on the box
            // afterwards works only because of this order, as a disabled button ignores clicks.
            EXPECT_FALSE(e.dcbZasRodz->isEnabled());
            items[2]->trigger(); // "11 - dziecko własne, ..."
            EXPECT_TRUE(e.dcbZasRodz->isEnabled());
            e.dcbZasRodz->click();

            // The first name is missing, then the disability code is wrong.
            {
                // Each responder lives in its own block around one click, so an expected message
                // cannot be used up by a later step.
                test::MessageResponder boxes;
                boxes.expect(text("Uwaga! Wymagane jest wypełnienie pól:\r\rImię\r"));
                QTest::mouseClick(e.btnOK, Qt::LeftButton);
            }
            EXPECT_EQ(e.modalResult(), ModalResult::None);
            q.fieldByName(QStringLiteral("IMIE_1")).setAsString(QStringLiteral("ADAM"));
            // Null, -1 and 10 are the missing value and the nearest values outside 0 to 9. The
            // text expected here has neither the heading nor the closing \r which the collected
            // text of CheckFamilyMember has.
            for (const QVariant& wrong : {QVariant(), QVariant(-1), QVariant(10)}) {
                q.fieldByName(QStringLiteral("KOD_NIEPELNSP")).setValue(wrong);
                test::MessageResponder boxes;
                boxes.expect(text("Błąd Kod niepełnosprawności musi zawierać się w przedziale "
                                  "od 0 do 9"));
                QTest::mouseClick(e.btnOK, Qt::LeftButton);
                EXPECT_EQ(e.modalResult(), ModalResult::None);
            }
            EXPECT_EQ(members(id), 0);
            q.fieldByName(QStringLiteral("KOD_NIEPELNSP")).setAsInteger(2);
            QTest::mouseClick(e.btnOK, Qt::LeftButton);
            EXPECT_EQ(e.modalResult(), ModalResult::OK);
            // A successful OK closes the editor's dataset too, so q must not be used for reading
            // fields after this point.
            EXPECT_FALSE(q.isActive());
        });
        QTest::mouseClick(f.btnKrewniDodaj, Qt::LeftButton);
        // Back on the card the list must have been read again, since the row was written through
        // another dataset.
        EXPECT_EQ(f.tblPersonKrewni->recordCount(), 1);
        EXPECT_TRUE(f.btnKrewniEdit->isEnabled());
        EXPECT_TRUE(f.lblKrewniInfo->text().startsWith(text("Imię : ADAM\n")));
    });
    ASSERT_EQ(members(id), 1);
    // The query has no condition and relies on the assertion above that the table holds exactly
    // one member.
    const qint64 added
        = yd->scalar(QStringLiteral("SELECT ID FROM \"F0014Y&D\""), {}, firm).toLongLong();
    EXPECT_EQ(member(added, "KOD_POKREW").toInt(), 11);
    EXPECT_EQ(member(added, "KOD_NIEPELNSP").toInt(), 2);
    // These values come from the clicks in the editor: household to "F", learning and family
    // allowance to "T". The nursing flag was not touched and keeps its preset.
    EXPECT_EQ(member(added, "WE_WSP_GOSP").toString(), QStringLiteral("F"));
    EXPECT_EQ(member(added, "SIE_UCZY").toString(), QStringLiteral("T"));
    EXPECT_EQ(member(added, "ZAS_RODZ").toString(), QStringLiteral("T"));
    EXPECT_EQ(member(added, "ZAS_PIELEG").toString(), QStringLiteral("F"));
}

// One row is edited, cancelled in three ways and deleted in turn. The steps depend on each other,
// as each one starts from the state the previous one left.
TEST_F(FamilyTest, EditingChangesTheMemberAndCancellingAsksFirst)
{
    const qint64 id = addEmployee({.nazwisko = text("Kowalski")});
    const qint64 m = addMember(id, 1, "T", "F");
    onFamilyTab(id, [&](TfrmEditPerson& f) {
        {
            // A double click on a list with members edits the current one.
            test::ModalDriver driver;
            driver.expect<TfrmEditKrewni>([&](TfrmEditKrewni& e) {
                EXPECT_EQ(DM1->qryKrewni->state(), db::DatasetState::Edit);
                EXPECT_EQ(e.dceKodPokrew->text(), text("01 - małżonek"));
                EXPECT_TRUE(e.dcbZasRodz->isEnabled());
                e.dbeImie2->setFocus();
                // The name is typed in small letters through the widget and must be stored as
                // MARIA; setting the field on the dataset would bypass that conversion.
                test::typeText(e.dbeImie2, QStringLiteral("maria"));
                QTest::mouseClick(e.btnOK, Qt::LeftButton);
            });
            f.dbgKrewniDblClick();
        }
        EXPECT_EQ(member(m, "IMIE_2").toString(), QStringLiteral("MARIA"));
        {
            test::ModalDriver driver;
            driver.expect<TfrmEditKrewni>([&](TfrmEditKrewni& e) {
                // Changing the field is enough to make the editor ask on cancel. "No" must keep it
                // open, which is why the same button can be clicked a second time.
                DM1->qryKrewni->fieldByName(QStringLiteral("IMIE_1"))
                    .setAsString(QStringLiteral("ZOFIA"));
                {
                    test::MessageResponder boxes;
                    boxes.expect(text("Czy rezygnujesz z wprowadzania danych?"), MsgButton::No);
                    QTest::mouseClick(e.btnAnuluj, Qt::LeftButton);
                }
                EXPECT_EQ(e.modalResult(), ModalResult::None);
                test::MessageResponder boxes;
                boxes.expect(text("Czy rezygnujesz z wprowadzania danych?"), MsgButton::Yes);
                QTest::mouseClick(e.btnAnuluj, Qt::LeftButton);
            });
            QTest::mouseClick(f.btnKrewniEdit, Qt::LeftButton);
        }
        // The stored first name is still EWA, so the answer "Yes" dropped the ZOFIA set in the
        // editor.
        EXPECT_EQ(member(m, "IMIE_1").toString(), QStringLiteral("EWA"));
        {
            // Nothing changed: no question.
            test::ModalDriver driver;
            driver.expect<TfrmEditKrewni>(
                [&](TfrmEditKrewni& e) { QTest::mouseClick(e.btnAnuluj, Qt::LeftButton); });
            QTest::mouseClick(f.btnKrewniEdit, Qt::LeftButton);
        }
        {
            test::MessageResponder boxes;
            boxes.expect(text("Czy na pewno usunąć tego krewnego z listy?"), MsgButton::No);
            QTest::mouseClick(f.btnKrewniUsun, Qt::LeftButton);
        }
        EXPECT_EQ(members(id), 1);
        test::MessageResponder boxes;
        boxes.expect(text("Czy na pewno usunąć tego krewnego z listy?"), MsgButton::Yes);
        QTest::mouseClick(f.btnKrewniUsun, Qt::LeftButton);
        // The row is gone from the database while the card is still open, so deleting does not
        // wait for the card to be saved.
        EXPECT_EQ(members(id), 0);
        EXPECT_FALSE(f.btnKrewniEdit->isEnabled());
        EXPECT_FALSE(f.btnKrewniUsun->isEnabled());
    });
}

// Makes the database itself refuse the insert, which the checks in the editor cannot foresee, and
// then lets the same entry be saved without typing it again.
TEST_F(FamilyTest, AFailedWriteKeepsTheEditorOpenAndWritesNothing)
{
    const qint64 id = addEmployee({.nazwisko = text("Kowalski")});
    const QString schema = yd->schemaOf(firm);
    onFamilyTab(id, [&](TfrmEditPerson& f) {
        test::ModalDriver driver;
        driver.expect<TfrmEditKrewni>([&](TfrmEditKrewni& e) {
            db::Dataset& q = *DM1->qryKrewni;
            q.fieldByName(QStringLiteral("IMIE_1")).setAsString(QStringLiteral("ANNA"));
            q.fieldByName(QStringLiteral("KOD_POKREW")).setAsInteger(1);
            // RAISE(ABORT) in a BEFORE INSERT trigger fails the statement with the given text, and
            // that text has to reach the user. The schema stands before the trigger's name, since
            // SQLite does not accept it before the table's name there; the brackets are needed for
            // the & in that name.
            yd->execSql(QStringLiteral("CREATE TRIGGER %1.krewni_zablokowane BEFORE INSERT ON "
                                       "[F0014Y&D] BEGIN SELECT RAISE(ABORT, 'zapis zablokowany'); "
                                       "END")
                            .arg(schema));
            {
                test::MessageResponder boxes;
                boxes.expect(QStringLiteral("zapis zablokowany"));
                QTest::mouseClick(e.btnOK, Qt::LeftButton);
            }
            EXPECT_EQ(e.modalResult(), ModalResult::None);
            // An open dataset after the failure shows that the entered values are still held;
            // closing it on error would lose them and the second OK would have nothing to write.
            EXPECT_TRUE(q.isActive());
            EXPECT_EQ(members(id), 0);
            // The member is still in the cache: once the write can succeed, it does.
            yd->execSql(QStringLiteral("DROP TRIGGER %1.krewni_zablokowane").arg(schema));
            QTest::mouseClick(e.btnOK, Qt::LeftButton);
            EXPECT_EQ(e.modalResult(), ModalResult::OK);
        });
        QTest::mouseClick(f.btnKrewniDodaj, Qt::LeftButton);
        EXPECT_EQ(f.tblPersonKrewni->recordCount(), 1);
    });
    EXPECT_EQ(members(id), 1);
}

// A member row needs the employee's id in PRAC_ID, which a new employee has just after being
// saved. So adding a member first offers to save the employee.
TEST_F(FamilyTest, NewEmployeeIsSavedBeforeAMemberIsAdded)
{
    open();
    test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
        CardTest::field(f, "Nazwisko").setAsString(text("Nowak"));
        f.pgcPerson->setCurrentWidget(f.tsRodzina);
        {
            // Refused: no editor, nothing written.
            test::MessageResponder boxes;
            boxes.expect(text("Przed wprowadzeniem danych o członkach rodziny muszą zostać "
                              "zapisane dane pracownika\r\rCzy zapisać teraz dane pracownika?"),
                MsgButton::No);
            QTest::mouseClick(f.btnKrewniDodaj, Qt::LeftButton);
        }
        // Both tables are empty, so refusing must neither save the employee nor leave a member
        // without one.
        EXPECT_EQ(count(QStringLiteral("f0003Y&D")), 0);
        EXPECT_EQ(count(QStringLiteral("F0014Y&D")), 0);
        {
            // The empty list's double click adds too; agreed, the member
            // belongs to the employee just saved.
            test::MessageResponder boxes;
            boxes.expect(text("Czy zapisać teraz dane pracownika?"), MsgButton::Yes);
            test::ModalDriver editor;
            editor.expect<TfrmEditKrewni>([&](TfrmEditKrewni& e) {
                EXPECT_EQ(DM1->qryKrewni->fieldByName(QStringLiteral("NAZWISKO")).asString(),
                    text("Nowak"));
                DM1->qryKrewni->fieldByName(QStringLiteral("IMIE_1"))
                    .setAsString(QStringLiteral("OLA"));
                DM1->qryKrewni->fieldByName(QStringLiteral("KOD_POKREW")).setAsInteger(11);
                QTest::mouseClick(e.btnOK, Qt::LeftButton);
            });
            f.dbgKrewniDblClick();
        }
        EXPECT_EQ(f.tblPersonKrewni->recordCount(), 1);
        // Cancelling the card does not take back the employee, who was already written when the
        // question was answered with "Yes".
        return ModalResult::Cancel;
    });
    const qint64 person
        = yd->scalar(QStringLiteral("SELECT Id FROM \"f0003Y&D\""), {}, firm).toLongLong();
    EXPECT_EQ(members(person), 1);
}

} // namespace
