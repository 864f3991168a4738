/*
 * Runs the PIT-11 editor forms that keep their positions in Poz_ fields, and compares what the
 * user sees with the header and value rows left in the tables. Each test queues its handlers on a
 * ModalDriver first and then makes the open call, since the windows are answered while that call
 * is running. The checks after the call rely on a handler having closed the form. Reopening goes
 * through standOnHeader, because the edit call takes a kind and a year but no header ID.
 */
#include "declarations/factory/uqvydfabrykapit.h"
#include "declarations/pit11/edpit11_2014.h"
#include "declfixture.h"

#include "common/widgets/progressall.h"
#include "data/dmprc.h"
#include "hr/findperson.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QTest>

namespace {

class Pit11EditorTest : public decltest::DeclarationTest {
public:
    // gtest builds a new fixture for each test, so the employee is made anew each time and the
    // tests share nothing through emp.
    Pit11EditorTest() { emp = paidEmployee(); }

    // The employee picker of a new declaration: `who` chosen, or cancelled.
    static void expectPicker(test::ModalDriver& modal, std::optional<int> who)
    {
        // The handler runs after this function has returned, so `who` is captured by value.
        modal.expect<TfrmFindPerson>([who](TfrmFindPerson& p) {
            if (!who) {
                p.btnZamknij->click();
                return;
            }
            // A failed ASSERT leaves the handler here, so the wrong person is never chosen.
            ASSERT_TRUE(p.tblPerson.locate(QStringLiteral("Id"), *who));
            p.btnWybierz->click();
        });
    }

    // The ID of the one PIT-11 header of the employee.
    int headerId() { return decltest::storedHeader(*session, firm, typPit11, emp); }

    // Reads the open form's dataset, so it shows unsaved values; stored() shows what reached the
    // table. Position 25 is looked up as "Poz_25".
    static QString field(TfrmEditPIT11_2014& f, int n)
    {
        return f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_") + QString::number(n)).asString();
    }

    int emp = 0;
};

} // namespace

TEST_F(Pit11EditorTest, NewForEmployeeComputesSavesAndEditReopensWithTheValues)
{
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT11_2014>([](TfrmEditPIT11_2014& f) {
            EXPECT_EQ(field(f, 25), QStringLiteral("36000"));
            EXPECT_EQ(field(f, 24), QStringLiteral("1"));
            EXPECT_TRUE(f.chb_Poz_24_1->isChecked());
            // The boxes share one position: ticking the third clears the first and turns Poz_24
            // from 1 into 3.
            f.chb_Poz_24_3->click();
            EXPECT_FALSE(f.chb_Poz_24_1->isChecked());
            EXPECT_EQ(field(f, 24), QStringLiteral("3"));
            f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_28")).setAsFloat(12.5);
            for (int page : {0, 1}) {
                f.pgcPIT->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("pit11_2014_strona%1").arg(page + 1));
            }
            f.btnOK->click();
        });
        OpenNewDeclarationForEmployee(typPit11, 2014, emp);
    }
    // An ASSERT, since headerId() below counts on exactly one header being there.
    ASSERT_EQ(headers(), 1);
    EXPECT_EQ(frmProgressAll, nullptr) << "the progress window is gone";
    const int id = headerId();
    // This edition writes 75 rows. The second save must end with the same number, which shows that
    // it updates rows instead of adding them.
    EXPECT_EQ(values(id), 75);
    EXPECT_EQ(stored(id, 25), QStringLiteral("36000"));
    EXPECT_EQ(stored(id, 26), QStringLiteral("1335"));
    // The number 12.5 set in the form is stored as text with a decimal comma.
    EXPECT_EQ(stored(id, 28), QStringLiteral("12,5"));
    EXPECT_EQ(stored(id, 24), QStringLiteral("3"));
    EXPECT_EQ(stored(id, 4), QStringLiteral("2014"));
    EXPECT_EQ(stored(id, 2), QString());
    // Joining the three columns into one string lets a single query check the version, the name
    // and the month together.
    EXPECT_EQ(
        session
            ->scalar(QStringLiteral("SELECT Ver || ';' || ImieNazwisko || ';' || Miesiac FROM "
                                    "\"f0027Y&D\""),
                {}, firm)
            .toString(),
        QStringLiteral("22;Kowalski Jan;12"));
    EXPECT_EQ(BrowseKind, bkPity_11_Browse);

    // Edit reopens it with those values; a second save updates in place.
    standOnHeader(headerId());
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT11_2014>([](TfrmEditPIT11_2014& f) {
            EXPECT_EQ(field(f, 28), QStringLiteral("12,5"));
            EXPECT_TRUE(f.chb_Poz_24_3->isChecked());
            EXPECT_FALSE(f.chb_Poz_24_1->isChecked());
            f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_28")).setAsFloat(7);
            f.btnOK->click();
        });
        OpenDeclarationForEdit(typPit11, 2014);
    }
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(values(id), 75);
    EXPECT_EQ(stored(id, 28), QStringLiteral("7"));
}

TEST_F(Pit11EditorTest, PickerCancelledMakesNothingAndAChosenEmployeeWithAHeaderIsEdited)
{
    {
        test::ModalDriver modal;
        // Only the picker is queued: once it is cancelled, no editor should follow.
        expectPicker(modal, std::nullopt);
        OpenNewDeclaration(typPit11, 2014);
    }
    EXPECT_EQ(headers(), 0);

    const int id = header(emp, 22);
    value(id, 28, 10, QStringLiteral("5"));
    // The header was added by the fixture just above, so the source is read again before the open
    // call looks for the employee's declaration.
    DmPrcGetEditSrc()->refresh();
    test::ModalDriver modal;
    expectPicker(modal, emp);
    // Handlers are queued in the order the windows appear: first the picker, then the editor.
    modal.expect<TfrmEditPIT11_2014>([](TfrmEditPIT11_2014& f) {
        // The stored 5 shows that the existing header was loaded and not computed afresh.
        EXPECT_EQ(field(f, 28), QStringLiteral("5"));
        f.btnAnuluj->click();
    });
    OpenNewDeclaration(typPit11, 2014);
    EXPECT_EQ(headers(), 1);
    // Cancelling must not fill the declaration up: the single row stays single.
    EXPECT_EQ(values(id), 1);
}

TEST_F(Pit11EditorTest, CancellingANewDeclarationAfterRecalculationLeavesNothing)
{
    test::ModalDriver modal;
    expectPicker(modal, emp);
    modal.expect<TfrmEditPIT11_2014>([](TfrmEditPIT11_2014& f) {
        // Leaving an amount recomputes the derived positions; "&Przelicz"
        // computes everything again.
        f.pgcPIT->setCurrentIndex(1);
        f.dbePoz[62]->setFocus();
        f.dbePoz[62]->selectAll();
        test::typeText(f.dbePoz[62], QStringLiteral("100"));
        // Moving the focus is what commits the typed 100, and the events must be processed before
        // Poz_63 can be read.
        f.dbePoz[64]->setFocus();
        QCoreApplication::processEvents();
        EXPECT_EQ(field(f, 63), QStringLiteral("100"));
        f.btnPrzelicz->click();
        // Recalculating must leave the form open, so the cancel button below is still needed to
        // end it.
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
        // The typed 100 is lost on purpose: both positions return to the computed 0.
        EXPECT_EQ(field(f, 62), QStringLiteral("0"));
        EXPECT_EQ(field(f, 63), QStringLiteral("0"));
        f.btnAnuluj->click();
    });
    OpenNewDeclaration(typPit11, 2014);
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(values(), 0);
    // Nothing pending is posted by the next append either.
    DmPrcAppend();
    DmPrcCancel();
    EXPECT_EQ(headers(), 0);
}

TEST_F(Pit11EditorTest, AFailedSaveStoresNothingKeepsTheFormOpenAndASecondSaveWorks)
{
    // The steps are in the fixture's template; this test supplies just the form type, the kind,
    // the employee and the member that names the form's dataset.
    checkFailedSaveThenSave<TfrmEditPIT11_2014>(typPit11, emp, &TfrmEditPIT11_2014::ValueSet);
}

TEST_F(Pit11EditorTest, LoadingSkipsRowsThatDoNotFitAndSavingKeepsThem)
{
    const int id = header(emp, 22);
    // The arguments are field number, Typ and text. Typ 10 is read as a number and 20 as a date,
    // so "abc" under 10 cannot be loaded and its position stays null.
    value(id, 25, 10, QStringLiteral("abc"));
    value(id, 26, 10, QString());
    value(id, 8, QVariant(), QStringLiteral("Bez typu"));
    value(id, 13, 20, QStringLiteral("31-12-2006"));
    value(id, 29, 10, QStringLiteral("1234,5"));
    value(id, 90, 10, QStringLiteral("7"));
    value(id, 0, 0, QStringLiteral("x"));
    standOnHeader(headerId());
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT11_2014>([](TfrmEditPIT11_2014& f) {
        EXPECT_TRUE(f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_25")).isNull());
        EXPECT_TRUE(f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_26")).isNull());
        EXPECT_EQ(field(f, 8), QStringLiteral("Bez typu")) << "a row without Typ reads as text";
        EXPECT_EQ(
            f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_13")).asDate(), QDate(2006, 12, 31));
        EXPECT_EQ(field(f, 29), QStringLiteral("1234,5"));
        EXPECT_FALSE(f.chb_Poz_24_1->isChecked());
        f.btnOK->click();
    });
    OpenDeclarationForEdit(typPit11, 2014);
    EXPECT_EQ(stored(id, 90), QStringLiteral("7"));
    EXPECT_EQ(stored(id, 13), QStringLiteral("31-12-2006"));
    // Position 25 was null in the form, so saving replaces "abc" with an empty text, unlike row
    // 90, which the form does not know and leaves alone.
    EXPECT_EQ(stored(id, 25), QString());
    // 75 rows of the form plus the rows 90 and 0 that it has no position for.
    EXPECT_EQ(values(id), 77);
}

TEST_F(Pit11EditorTest, VersionQuestion)
{
    struct Case {
        const char* name;
        int year;
        int ver;
        ui::MsgButton answer; // None: no question
        bool shown;
        int headersAfter;
    };
    // For 2014 the current version is 22, and 21 is converted without a question, as a later test
    // shows; 20 is therefore used to bring the question up.
    const Case cases[] = {
        {"same version opens", 2014, 22, ui::MsgButton::None, true, 1},
        {"No keeps it and shows nothing", 2014, 20, ui::MsgButton::No, false, 1},
        {"Yes makes it anew", 2014, 20, ui::MsgButton::Yes, true, 1},
        {"year 2000 is not checked", 2000, 3, ui::MsgButton::None, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so declarations of the previous case must go before the
        // next header is counted.
        clearDeclarations();
        A_Rok = c.year;
        // The year has just changed, so the kind prepared for the previous year is dropped.
        dmPrx_St->ResetPreparedKind();
        const int id = header(emp, c.ver, c.year);
        value(id, 28, 10, QStringLiteral("5"));
        standOnHeader(headerId());
        test::MessageResponder messages;
        if (c.answer != ui::MsgButton::None)
            messages.expect(
                QStringLiteral("Wersja danych niezgodna z aktualnym formularzem."), c.answer);
        test::ModalDriver modal;
        // Made anew, the declaration asks for its employee again.
        if (c.answer == ui::MsgButton::Yes)
            expectPicker(modal, emp);
        if (c.shown)
            modal.expect<TfrmEditPIT11_2014>([](TfrmEditPIT11_2014& f) { f.btnOK->click(); });
        OpenDeclarationForEdit(typPit11, 2014);
        EXPECT_EQ(headers(), c.headersAfter);
        const int now = headerId();
        // Yes replaces the header: the ID differs, the old values are gone, and position 28 is
        // computed as 0 instead of keeping the 5.
        if (c.answer == ui::MsgButton::Yes) {
            EXPECT_NE(now, id);
            EXPECT_EQ(values(id), 0);
            EXPECT_EQ(stored(now, 28), QStringLiteral("0"));
        } else {
            EXPECT_EQ(now, id);
            EXPECT_EQ(stored(id, 28), QStringLiteral("5"));
        }
    }
}

TEST_F(Pit11EditorTest, AMissingVersionRowEndsTheEditAndReleasesTheEditor)
{
    A_Rok = 2020;
    dmPrx_St->ResetPreparedKind();
    const int id = header(emp, 22, 2020);
    standOnHeader(headerId());
    // The try block is used instead of EXPECT_THROW because the message is compared too.
    try {
        OpenDeclarationForEdit(typPit11, 2014);
        FAIL() << "no error";
    } catch (const sys::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Błąd w danych o wersjach pitów"));
    }
    EXPECT_EQ(headers(), 1);
    // Browse state means the failed edit did not leave the dataset in edit mode, and the header is
    // still the same one.
    EXPECT_EQ(DmPrcGetState(), db::DatasetState::Browse);
    EXPECT_EQ(headerId(), id);
}

// A declaration stored by the edition before is rewritten in the edition's
// positions when it is opened, once; its header takes the edition's version.
TEST_F(Pit11EditorTest, TheEditionBeforesValuesAreConvertedOnce)
{
    struct Case {
        const char* name;
        int year;
        int ver;
        std::vector<std::tuple<int, int, const char*>> old; // ID_Pola, Typ, Wartosc
        std::vector<std::pair<int, const char*>> now; // position, stored text
        int verAfter;
        int rows; // value rows after the conversion
    };
    // The conversion moves values by meaning, so copying by number would fail. In the 2013 case,
    // old 63 to 66 arrive at 56, 57, 54 and 55, and 84 arrives at 75. In the next-to-last case,
    // the single payer position 8 becomes two, so 9 moves to 10 and 18 to 19, while 24 and 35 keep
    // their numbers. Position 7 decides where the name goes: N puts it in 9, T leaves it in 8.
    const Case cases[] = {
        {"2013 from the 2011-2012 layout", 2013, 20,
            {{1, 0, "1234563218"}, {9, 0, "Nowak"}, {12, 0, "Pomorskie"}, {20, 0, "80010112340"},
                {63, 10, "1000"}, {64, 10, "200"}, {65, 10, "800"}, {66, 10, "30"},
                {84, 0, "podpis"}},
            {{1, "1234563218"}, {9, "Nowak"}, {10, "80010112340"}, {53, "0"}, {54, "800"},
                {55, "30"}, {56, "1000"}, {57, "200"}, {75, "podpis"}, {2, ""}},
            21, 75},
        {"2014 from the 2013 layout", 2014, 21, {{30, 10, "500"}, {53, 10, "70"}, {75, 0, "x"}},
            {{30, "500"}, {53, "70"}, {75, "x"}}, 22, 75},
        {"2011 from one payer position, a natural person: the name moves to 9", 2011, 19,
            {{7, 0, "N"}, {8, 0, "Nowak, Anna"}, {9, 0, "Polska"}, {18, 0, "Sopot"},
                {19, 0, "123-456-78-90"}, {22, 20, "01-01-1980"}, {23, 0, "80010112340"},
                {24, 0, "Kraj"}, {35, 10, "1500"}, {83, 0, "Nowak"}, {84, 0, "podpis"}},
            {{7, "N"}, {8, ""}, {9, "Nowak, Anna"}, {10, "Polska"}, {19, "Sopot"},
                {20, "123-456-78-90"}, {23, "01-01-1980"}, {24, "Kraj"}, {35, "1500"},
                {83, "Nowak"}},
            20, 83},
        {"2012 from one payer position, a legal person: the name stays in 8", 2012, 19,
            {{7, 0, "T"}, {8, 0, "Firma, REGON: 1"}, {10, 0, "Pomorskie"}, {84, 0, "podpis"}},
            {{8, "Firma, REGON: 1"}, {9, ""}, {11, "Pomorskie"}}, 20, 83},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearDeclarations();
        A_Rok = c.year;
        dmPrx_St->ResetPreparedKind();
        const int id = header(emp, c.ver, c.year);
        for (const auto& [pola, typ, text] : c.old)
            value(id, pola, typ, QString::fromUtf8(text));
        standOnHeader(headerId());
        test::ModalDriver modal;
        // The form is cancelled, so the new rows and version found below come from opening alone,
        // not from a save.
        modal.expect<Pit11EditionForm>([](Pit11EditionForm& f) { f.btnAnuluj->click(); });
        OpenDeclarationForEdit(typPit11, c.year);
        // Nothing pending proves that the editor did appear; without this, an open call that
        // showed no form could go unnoticed here.
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(session
                      ->scalar(QStringLiteral("SELECT Ver FROM \"f0027Y&D\" WHERE ID = :i"),
                          {{QStringLiteral("i"), id}}, firm)
                      .toInt(),
            c.verAfter);
        EXPECT_EQ(values(id), c.rows);
        EXPECT_EQ(stored(id, 84), QString()) << "nothing written beyond the converted rows";
        for (const auto& [position, text] : c.now)
            EXPECT_EQ(stored(id, position), QString::fromUtf8(text)) << position;
    }
}
