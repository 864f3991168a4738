/*
 * Drives the PIT-4R editors of the years 2007 to 2014 through their real forms and checks both
 * what they show and what they store. A test seeds header and value rows or payroll data, sets the
 * working year where it is not 2014, and queues a callback for the modal form. OpenNewDeclaration
 * or OpenDeclarationForEdit then runs that callback while the form is open, so callbacks and
 * expected messages have to be registered before the call. Inside, fields are read and written
 * through the form's record and the buttons are clicked. Afterwards the tables are read back by
 * header id, position and type.
 */
#include "declarations/factory/uqvydfabrykapit.h"
#include "declarations/pit4r/edpit4r_v3a.h"
#include "declarations/pit4r/edpit4r_v4.h"
#include "declarations/pit4r/edpit4r_v5.h"
#include "declfixture.h"

#include "common/widgets/progressall.h"
#include "data/dmprc.h"
#include "platform/ui/dbcontrols.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

// The working year 2014 under the PIT-4R register and the paid employee: a
// 200.00 advance in each month, whose list is issued in the month.
class Pit4REditorTest : public decltest::DeclarationTest {
public:
    // Selects the PIT-4 register and creates the employee before a test body runs, so each test
    // starts with payroll data but no declaration of its own.
    Pit4REditorTest()
    {
        BrowseKind = bkPity_4_Browse;
        emp = paidEmployee();
    }

    // Inserts a header without any value rows and returns its id. Ver is what the tests vary: it
    // decides whether the year's editor opens the declaration, converts it or asks about it.
    int pit4Header(int ver, int year = 2014)
    {
        return int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT-4R")},
                {QStringLiteral("Rok"), year}, {QStringLiteral("Miesiac"), 12},
                {QStringLiteral("Typ"), int(typPit4R)}, {QStringLiteral("Ver"), ver}}));
    }

    int headerId() { return decltest::storedHeader(*session, firm, typPit4R); }
    // Joins the header's columns in the order name, Ver, Typ, year, month, for example "Deklaracja
    // PIT-4R;6;1;2014;12". The query has no condition on ID, so the result is only definite while
    // one header exists.
    QString headerText()
    {
        return session
            ->scalar(QStringLiteral("SELECT Nazwa || ';' || Ver || ';' || Typ || ';' || Rok || ';' "
                                    "|| Miesiac FROM \"f0027Y&D\""),
                {}, firm)
            .toString();
    }
    // A position without a row also yields 0 here, because an empty result converts to 0. Tests
    // that need the row to exist check the row count as well.
    int storedTyp(int parent, int idPola)
    {
        return session
            ->scalar(QStringLiteral("SELECT Typ FROM \"f0028Y&D\" WHERE ID_Parent = :p AND "
                                    "ID_Pola = :n"),
                {{QStringLiteral("p"), parent}, {QStringLiteral("n"), idPola}}, firm)
            .toInt();
    }

    // True while the header source is still in edit or insert state. A missing source counts as
    // nothing pending.
    bool headerPending() { return DmPrcGetEditSrc() && DmPrcGetEditSrc()->isEditing(); }

    // Another working year: the register's browse set reads it when opened.
    void workIn(int year)
    {
        A_Rok = year;
        if (db::Dataset* browse = DmPrcGetBrowseSrc())
            browse->close();
    }

    // Reads the record's field, not the control, so it works for positions without a control and
    // on pages that are not current. Amounts come back with a decimal comma and without trailing
    // zeros: 210.5 reads "210,5" and 200 reads "200".
    static QString pos(TfrmEditPIT4R_V5& f, int n)
    {
        return f.mmtDeklaracja.fieldByName(Pit4RCalculation::PositionName(n)).asString();
    }
    // Writes straight into the record. No control gains or loses focus, so the sums stay as they
    // were until the test calls the exit handler itself.
    static void set(TfrmEditPIT4R_V5& f, int n, double amount)
    {
        f.mmtDeklaracja.fieldByName(Pit4RCalculation::PositionName(n)).setAsFloat(amount);
    }

    int emp = 0;
};

} // namespace

namespace {

// The headings of the filer, the deadlines and the place among page 1's labels.
QStringList filingHeadings(const TfrmEditPIT4R_V5& f)
{
    QStringList found;
    // Labels are matched by prefix but returned whole, so the callers also compare the colon, a
    // trailing space and the order in which the labels are found.
    for (const QLabel* label : f.pgcPit4->widget(0)->findChildren<QLabel*>())
        if (label->text().startsWith(QStringLiteral("Składający"))
            || label->text().startsWith(QStringLiteral("Terminy składania"))
            || label->text().startsWith(QStringLiteral("Miejsce składania")))
            found << label->text();
    return found;
}

} // namespace

TEST_F(Pit4REditorTest, TheFactoryMakesThe2014EditorFor2014)
{
    IQvYdEdytorDeklaracji* editor = nullptr;
    CreatePit4Editor(2014, editor);
    ASSERT_NE(editor, nullptr);
    // The editors of the other years derive from this class, so the cast alone would accept them
    // too. The checks that follow narrow it down to the expected form.
    auto* form = dynamic_cast<TfrmEditPIT4R_V5*>(editor);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Deklaracja PIT-4R"));
    EXPECT_EQ(form->pgcPit4->count(), 4);
    EXPECT_EQ(form->pgcPit4->tabText(3), QStringLiteral("Strona &4"));
    EXPECT_EQ(form->btnOK->toolTip(), QStringLiteral("Zatwierdź deklarację"));
    EXPECT_EQ(form->btnAnuluj->toolTip(), QStringLiteral("Przerwij wypełnianie deklaracji"));
    EXPECT_EQ(form->btnPrzelicz->toolTip(), QStringLiteral("Przelicz ponownie deklarację"));
    // The record's field types follow the controls' Tags.
    for (int n = 1; n <= form->edition().positionCount; ++n) {
        SCOPED_TRACE(n);
        const QWidget* control = form->dbePoz[size_t(n)];
        const int tag = control ? control->property("Tag").toInt() : 0;
        // Positions 2 and 3 have no control, yet they have a field in the record like the rest.
        // Without a control there is no Tag to take a type from, so their fields are neither money
        // nor integer.
        EXPECT_EQ(control == nullptr, n == 2 || n == 3);
        const db::FieldType type
            = form->mmtDeklaracja.fieldByName(Pit4RCalculation::PositionName(n)).type();
        EXPECT_EQ(type == db::FieldType::Money, tag == WartoscCurrency);
        EXPECT_EQ(type == db::FieldType::Integer, tag == WartoscInteger);
    }
    // The editor is given back before the variable is reused for 2013. form points to the same
    // object and is not used after this.
    editor->Release();
    CreatePit4Editor(2013, editor);
    EXPECT_NE(dynamic_cast<TfrmEditPIT4R_V4*>(editor), nullptr) << "2013 has its own edition";
    if (editor)
        editor->Release();
}

TEST_F(Pit4REditorTest, NewComputesSavesAndEditReopensUnrecalculatedKeepingOneRowPerPosition)
{
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
            // The figures are computed before the form appears, so a progress window still present
            // here would have outlived the calculation.
            EXPECT_EQ(frmProgressAll, nullptr) << "the progress window is gone before the form";
            EXPECT_EQ(pos(f, 6), QStringLiteral("T"));
            EXPECT_EQ(pos(f, 4), QStringLiteral("2014"));
            EXPECT_EQ(pos(f, 1), QStringLiteral("1234563218"));
            // Position 9 counts the taxpayers of January, here the one employee. Position 15 holds
            // the tax for them, 200, which reaches position 157 unchanged because nothing is added
            // or deducted yet.
            EXPECT_EQ(pos(f, 9), QStringLiteral("1"));
            EXPECT_EQ(pos(f, 15), QStringLiteral("200"));
            EXPECT_EQ(pos(f, 157), QStringLiteral("200"));
            set(f, 33, 10.5);
            // Stands in for leaving a control, since set() moves no focus. January becomes 200 +
            // 10.5 = 210.5 in position 45, and the same amount is carried down to 157.
            f.dbePoz_440Exit();
            EXPECT_EQ(pos(f, 45), QStringLiteral("210,5"));
            EXPECT_EQ(pos(f, 157), QStringLiteral("210,5"));
            for (int page = 0; page < 4; ++page) {
                f.pgcPit4->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("pit4r_2014_strona%1").arg(page + 1));
            }
            f.btnOK->click();
        });
        OpenNewDeclaration(typPit4R, 2014);
    }
    ASSERT_EQ(headers(), 1);
    EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT-4R;6;1;2014;12"));
    const int id = headerId();
    // One row is written per position, including the empty ones and the two without a control.
    // Position 2 therefore has a row of type text with no content.
    EXPECT_EQ(values(id), 171);
    EXPECT_EQ(stored(id, 45), QStringLiteral("210,5"));
    EXPECT_EQ(storedTyp(id, 45), WartoscCurrency);
    EXPECT_EQ(stored(id, 9), QStringLiteral("1"));
    EXPECT_EQ(storedTyp(id, 9), WartoscInteger);
    EXPECT_EQ(stored(id, 2), QString());
    EXPECT_EQ(storedTyp(id, 2), WartoscText);
    EXPECT_FALSE(headerPending());

    // New data after the save: the reopened declaration shows what was saved.
    payrollRow(emp, 1, {{QStringLiteral("Przychod"), 100.0}, {QStringLiteral("Podatek"), 50.0}});
    standOnHeader(headerId());
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
            // January now has a further 50.00 of tax in the payroll. A recalculation on opening
            // would pick it up, so the unchanged 200 shows that the stored values were loaded.
            EXPECT_EQ(pos(f, 15), QStringLiteral("200"));
            EXPECT_EQ(pos(f, 33), QStringLiteral("10,5"));
            set(f, 57, 20);
            f.dbePoz_440Exit();
            // The 20 in position 57 is deducted from the sum in 45: 210.5 - 20 = 190.5.
            EXPECT_EQ(pos(f, 133), QStringLiteral("190,5"));
            f.btnOK->click();
        });
        OpenDeclarationForEdit(typPit4R, 2014);
    }
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(values(id), 171);
    // The count over all declarations equals the count for this header, so saving again replaced
    // the rows and neither doubled them nor left some under another header.
    EXPECT_EQ(values(), 171);
    EXPECT_EQ(stored(id, 133), QStringLiteral("190,5"));

    // "add" when the year has its PIT-4R opens that one.
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
            // Finding the 20 typed in the second session proves that the stored declaration was
            // opened. A newly computed one would not contain it.
            EXPECT_EQ(pos(f, 57), QStringLiteral("20"));
            f.btnAnuluj->click();
        });
        OpenNewDeclaration(typPit4R, 2014);
    }
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(values(), 171);
}

TEST_F(Pit4REditorTest, CancellingANewDeclarationStoresNothing)
{
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
            f.btnPrzelicz->click();
            // Recalculating must not close the form: the modal result stays None and OK can still
            // be pressed. The cancel that follows then discards a freshly computed record.
            EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
            EXPECT_TRUE(f.btnOK->isEnabled());
            f.btnAnuluj->click();
        });
        OpenNewDeclaration(typPit4R, 2014);
    }
    EXPECT_EQ(headers(), 0);
    EXPECT_EQ(values(), 0);
    EXPECT_FALSE(headerPending());
    // Appending and cancelling once more checks that the abandoned declaration left no unposted
    // header which the next append could write to the table.
    DmPrcAppend();
    DmPrcCancel();
    EXPECT_EQ(headers(), 0);
}

// A Ver 5 header does not fit the 2014 editor, which stores Ver 6, and it is not converted either,
// so the user is asked. Both answers are run against the same starting data.
TEST_F(Pit4REditorTest, VersionQuestion)
{
    struct Case {
        const char* name;
        ui::MsgButton answer;
        bool shown;
    };
    const Case cases[] = {
        {"No keeps it and shows nothing", ui::MsgButton::No, false},
        {"Yes makes it anew", ui::MsgButton::Yes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases share one database, so the declaration left by the first has to go before the
        // second is seeded.
        clearDeclarations();
        const int id = pit4Header(5);
        value(id, 33, 10, QStringLiteral("5"));
        standOnHeader(headerId());
        test::MessageResponder messages;
        messages.expect(
            QStringLiteral("Wersja danych niezgodna z aktualnym formularzem."), c.answer);
        test::ModalDriver modal;
        // The form is expected only after Yes. With No the opening has to end at the question, and
        // no callback is queued for a form.
        if (c.shown)
            modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
                // The stored 5 is gone and January's 200 comes from the payroll: the declaration
                // was computed from scratch and not carried over.
                EXPECT_EQ(pos(f, 33), QStringLiteral("0"));
                EXPECT_EQ(pos(f, 15), QStringLiteral("200"));
                f.btnOK->click();
            });
        OpenDeclarationForEdit(typPit4R, 2014);
        EXPECT_EQ(headers(), 1);
        EXPECT_FALSE(headerPending());
        if (c.shown) {
            // Making it anew replaces the header as well, so the old id has no value rows left and
            // the new one has the full set.
            EXPECT_NE(headerId(), id);
            EXPECT_EQ(values(id), 0);
            EXPECT_EQ(values(headerId()), 171);
            EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT-4R;6;1;2014;12"));
        } else {
            EXPECT_EQ(headerId(), id);
            EXPECT_EQ(values(id), 1);
            EXPECT_EQ(stored(id, 33), QStringLiteral("5"));
        }
    }
}

TEST_F(Pit4REditorTest, AVer4DeclarationIsConvertedWithoutTheQuestionAndStaysConverted)
{
    const int id = pit4Header(4);
    value(id, 1, 0, QStringLiteral("1234563218"));
    // In Ver 4 position 9 is part of the address, while in Ver 6 it is a taxpayer count. The
    // conversion has to drop this text, and the 3 from position 19 takes its place.
    value(id, 9, 0, QStringLiteral("adres"));
    value(id, 19, 40, QStringLiteral("3"));
    value(id, 25, 10, QStringLiteral("100,25"));
    value(id, 181, 0, QStringLiteral("Nowak"));
    standOnHeader(headerId());
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
            EXPECT_EQ(pos(f, 1), QStringLiteral("1234563218"));
            // The later positions move down by ten: 19 becomes 9, 25 becomes 15 and 181 becomes
            // 171. Position 1 keeps its number, and a position with no stored value, such as 5,
            // stays empty.
            EXPECT_EQ(pos(f, 9), QStringLiteral("3"));
            EXPECT_EQ(pos(f, 15), QStringLiteral("100,25"));
            EXPECT_EQ(pos(f, 171), QStringLiteral("Nowak"));
            EXPECT_EQ(pos(f, 5), QString());
            f.btnAnuluj->click();
        });
        OpenDeclarationForEdit(typPit4R, 2014);
    }
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT-4R;6;1;2014;12"));
    // The conversion is written before the form is shown, so cancelling does not undo it. The rows
    // are those of the new layout, and the old row 181 no longer exists.
    EXPECT_EQ(values(id), 171);
    EXPECT_EQ(stored(id, 9), QStringLiteral("3"));
    EXPECT_EQ(stored(id, 171), QStringLiteral("Nowak"));
    EXPECT_EQ(stored(id, 181), QString());
    EXPECT_FALSE(headerPending());
}

TEST_F(Pit4REditorTest, LeavingExactlyTheControlsOf15To20And27To54And67To132RefreshesTheSums)
{
    const int id = pit4Header(6);
    value(id, 6, 0, QStringLiteral("T"));
    standOnHeader(headerId());
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
        // The stored record has no sums: row 3 of January stays empty until
        // an exit handler runs. The buttons stay visible whatever the page.
        QWidget* neutral = f.btnOK;
        for (int n = 1; n <= f.edition().positionCount; ++n) {
            QWidget* control = f.dbePoz[size_t(n)];
            // A control that cannot take focus can never be left, so it has no exit to test.
            if (!control || control->focusPolicy() == Qt::NoFocus)
                continue;
            SCOPED_TRACE(n);
            // Emptied before every control, so a value found afterwards can only come from this
            // control's exit. One probe is enough because the handler renews January's sum
            // whichever month was left, and writes it even when its parts are empty.
            f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_45")).clear();
            for (int page = 0; page < 4; ++page) {
                // A control on a hidden page cannot take focus, so its page has to be made current
                // first.
                if (f.sbxStrona[size_t(page)]->isAncestorOf(control))
                    f.pgcPit4->setCurrentIndex(page);
            }
            control->setFocus();
            QCoreApplication::processEvents();
            ASSERT_TRUE(control->hasFocus());
            neutral->setFocus();
            QCoreApplication::processEvents();
            // The ends of the ranges matter: leaving 20 renews the sums and leaving 21 does not,
            // 54 does and 55 does not, 132 does and 133 does not.
            const bool expected
                = (n >= 15 && n <= 20) || (n >= 27 && n <= 54) || (n >= 67 && n <= 132);
            EXPECT_EQ(!f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_45")).isNull(), expected);
        }
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit4R, 2014);
}

TEST_F(Pit4REditorTest, AMissingContractStopsANewDeclarationLeavingNothingAndRecalculationGoesOn)
{
    // No contract 4242 is created, so the calculation fails when it reaches this bill. A new
    // declaration and a recalculation then have to recover in different ways.
    bill(emp, 4242, QDate(2014, 5, 10), {{QStringLiteral("Podatek"), 10.0}});
    try {
        OpenNewDeclaration(typPit4R, 2014);
        FAIL() << "no error";
    } catch (const sys::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Brak umowy zlecenia do rachunku"));
    }
    // The error leaves through the call, yet the progress window is gone and no header is stored
    // or pending.
    EXPECT_EQ(frmProgressAll, nullptr);
    EXPECT_EQ(headers(), 0);
    EXPECT_FALSE(headerPending());
    DmPrcAppend();
    DmPrcCancel();
    EXPECT_EQ(headers(), 0);

    // During "&Przelicz" the form stays open and the sums keep working.
    const int id = pit4Header(6);
    value(id, 15, 10, QStringLiteral("200"));
    standOnHeader(headerId());
    test::MessageResponder messages;
    // From the button the same error arrives as a message and does not leave the form as an
    // exception.
    messages.expect(QStringLiteral("Brak umowy zlecenia do rachunku"));
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT4R_V5>([](TfrmEditPIT4R_V5& f) {
        f.btnPrzelicz->click();
        EXPECT_EQ(frmProgressAll, nullptr);
        EXPECT_TRUE(f.btnOK->isEnabled());
        EXPECT_TRUE(f.btnPrzelicz->isEnabled());
        EXPECT_FALSE(f.Busy());
        set(f, 33, 1);
        f.dbePoz_440Exit();
        // The failed recalculation left the stored 200 in position 15, so adding 1 in position 33
        // gives 201.
        EXPECT_EQ(pos(f, 45), QStringLiteral("201"));
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit4R, 2014);
    // Cancelling after the failure keeps the declaration at its single seeded row.
    EXPECT_EQ(values(id), 1);
}

// The 2013 edition: the 2014 editor with its own texts and Ver 5; it converts
// the 2011-2012 layout as 2014 does and asks about a 2014 declaration.
TEST_F(Pit4REditorTest, The2013EditionConvertsVer4IntoVer5AndAsksAboutVer6)
{
    A_Rok = 2013;
    IQvYdEdytorDeklaracji* editor = nullptr;
    CreatePit4Editor(2013, editor);
    auto* v4 = dynamic_cast<TfrmEditPIT4R_V4*>(editor);
    ASSERT_NE(v4, nullptr);
    EXPECT_EQ(
        v4->dbePoz_7->items().value(0), QStringLiteral("1. płatnik nie będący osobą fizyczną"));
    bool footer = false;
    for (const QLabel* label : v4->findChildren<QLabel*>())
        footer = footer || label->text() == QStringLiteral("PIT-4R(4)   4/4");
    EXPECT_TRUE(footer) << "the pages carry the form's mark";
    // This edition's last heading ends with a space after the colon. Those of 2007 to 2012 do not,
    // and the comparison is exact.
    EXPECT_EQ(filingHeadings(*v4),
        (QStringList{QStringLiteral("Składający:"), QStringLiteral("Terminy składania:"),
            QStringLiteral("Miejsce składania: ")}));
    editor->Release();

    const int id = pit4Header(4, 2013);
    value(id, 8, 0, QStringLiteral("Firma"));
    value(id, 19, 40, QStringLiteral("3"));
    value(id, 181, 0, QStringLiteral("Nowak"));
    standOnHeader(id);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4R_V4>([](TfrmEditPIT4R_V4& f) {
            EXPECT_EQ(pos(f, 8), QStringLiteral("Firma"));
            // The same shift by ten as for 2014: 19 becomes 9 and 181 becomes 171, while the name
            // in position 8 stays where it is.
            EXPECT_EQ(pos(f, 9), QStringLiteral("3"));
            EXPECT_EQ(pos(f, 171), QStringLiteral("Nowak"));
            for (int page = 0; page < 4; ++page) {
                f.pgcPit4->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("pit4r_2013_strona%1").arg(page + 1));
            }
            f.btnAnuluj->click();
        });
        OpenDeclarationForEdit(typPit4R, 2013);
    }
    EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT-4R;5;1;2013;12"))
        << "stored converted although cancelled";
    EXPECT_EQ(values(id), 171);

    clearDeclarations();
    const int newer = pit4Header(6, 2013);
    standOnHeader(newer);
    test::MessageResponder messages;
    messages.expect(
        QStringLiteral("Wersja danych niezgodna z aktualnym formularzem."), ui::MsgButton::No);
    // No form is queued here. Ver 6 is newer than this edition's Ver 5 and is not converted
    // downwards, so No ends the opening and leaves the header alone.
    OpenDeclarationForEdit(typPit4R, 2013);
    EXPECT_EQ(headerId(), newer) << "kept as it was";
}

// The editions of 2007 to 2012 through "&Dodaj" and "&Zatwierdź": the class
// of the year, its positions typed by their Tags, the payer's address, the
// months ten positions on, the legal basis of the working year, and the
// header of the edition's Ver with one value row per position.
TEST_F(Pit4REditorTest, TheEditionsOf2007To2012AreMadeAndSaved)
{
    struct Case {
        int year;
        const char* className;
        const char* caption;
        const char* basis; // a part of the legal basis
        const char* nip;
        // row13March is the March position of row 13. With months one position apart, January's
        // 157 in 2014 becomes 157 + 10 + 2 = 169 in these editions. The 2007 form has two
        // positions fewer, 179 against 181, and its March is at 167.
        int ver, positions, row13March;
    };
    const Case cases[] = {
        {2007, "TfrmEditPIT4R_2007", "Deklaracja PIT-4", "Art.35a ust.4a, art.38 ust.1a",
            "123-456-32-18", 1, 179, 167},
        {2008, "TfrmEditPIT4R_v2", "Deklaracja PIT-4",
            "o podatku dochodowym od osób fizycznych (Dz.U.", "123-456-32-18", 2, 181, 169},
        {2009, "TfrmEditPIT4R_V3", "Deklaracja PIT-4",
            "(Dz.U.\nz 2000 r. Nr 14, poz.176, z późn. zm.), zwanej dalej", "123-456-32-18", 3, 181,
            169},
        {2010, "TfrmEditPIT4R_V3", "Deklaracja PIT-4", "Dz.U.\nz 2000 r. Nr 14, poz.176",
            "123-456-32-18", 3, 181, 169},
        {2011, "TfrmEditPIT4R_V3a", "Deklaracja PIT-4R", "Dz.U.\nz 2010 r. Nr 51, poz.307",
            "1234563218", 4, 181, 169},
        {2012, "TfrmEditPIT4R_V3a", "Deklaracja PIT-4R", "Dz.U.\nz 2010 r. Nr 51, poz.307",
            "1234563218", 4, 181, 169},
    };
    // In these editions position 9 holds the country of the payer's address, which is read from
    // the firm's record.
    firmRecord.Panstwo = QStringLiteral("Polska");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        clearDeclarations();
        A_Rok = c.year;
        // The fixture's lists belong to 2014, so each year needs its own. Issued on 31 March, it
        // puts the tax of 80 into March.
        list(c.year, 3, QDate(c.year, 3, 31));
        payrollRow(emp, 3,
            {{QStringLiteral("Przychod"), 1000.0}, {QStringLiteral("Podatek"), 80.0}}, c.year);
        {
            test::ModalDriver modal;
            // The callback may hold c by reference because it runs inside OpenNewDeclaration,
            // within the same turn of the loop. All these editions derive from the class named
            // here, so the exact one is checked by its class name.
            modal.expect<TfrmEditPIT4R_V5>([&c](TfrmEditPIT4R_V5& f) {
                EXPECT_STREQ(f.metaObject()->className(), c.className);
                EXPECT_EQ(f.windowTitle(), QString::fromUtf8(c.caption));
                EXPECT_TRUE(f.qrlPodstawa->text().contains(QString::fromUtf8(c.basis)))
                    << f.qrlPodstawa->text().toStdString();
                // The text is built from a template, and the placeholder must have been replaced
                // by the legal basis of the year.
                EXPECT_FALSE(f.qrlPodstawa->text().contains(QStringLiteral("%PODSTAWA%")));
                EXPECT_EQ(filingHeadings(f),
                    (QStringList{QStringLiteral("Składający:"),
                        QStringLiteral("Terminy składania:"),
                        QStringLiteral("Miejsce składania:")}));
                EXPECT_EQ(f.findChild<QWidget*>(QStringLiteral("DBRadioGroup1")), f.dbePoz_7);
                ASSERT_EQ(f.edition().positionCount, c.positions);
                // An edition must leave the slot after its last position empty. One that uses the
                // maximum has no such slot, so the check is skipped for it.
                if (c.positions < Pit4RCalculation::MaxPositions) {
                    EXPECT_EQ(f.dbePoz[size_t(c.positions) + 1], nullptr);
                }
                for (int n = 1; n <= c.positions; ++n) {
                    SCOPED_TRACE(n);
                    const QWidget* control = f.dbePoz[size_t(n)];
                    EXPECT_EQ(control == nullptr, n == 2 || n == 3);
                    const int tag = control ? control->property("Tag").toInt() : 0;
                    const db::FieldType type
                        = f.mmtDeklaracja.fieldByName(Pit4RCalculation::PositionName(n)).type();
                    EXPECT_EQ(type == db::FieldType::Money, tag == WartoscCurrency);
                    EXPECT_EQ(type == db::FieldType::Integer, tag == WartoscInteger);
                }
                EXPECT_EQ(pos(f, 1), QString::fromLatin1(c.nip));
                EXPECT_EQ(pos(f, 9), QStringLiteral("Polska"));
                // March is two positions after January: the taxpayer count is at 19 + 2 = 21 and
                // the tax at 25 + 2 = 27.
                EXPECT_EQ(pos(f, 21), QStringLiteral("1"));
                EXPECT_EQ(pos(f, 27), QStringLiteral("80"));
                EXPECT_EQ(pos(f, c.row13March), QStringLiteral("80")) << "row 13 of March";
                // 2010 and 2012 use the same classes as 2009 and 2011, so their pages are not
                // captured again.
                if (c.year != 2010 && c.year != 2012) {
                    for (int page = 0; page < 4; ++page) {
                        f.pgcPit4->setCurrentIndex(page);
                        test::keepScreenshot(
                            &f, QStringLiteral("pit4r_%1_strona%2").arg(c.year).arg(page + 1));
                    }
                }
                f.btnOK->click();
            });
            OpenNewDeclaration(typPit4R, c.year);
        }
        ASSERT_EQ(headers(), 1);
        EXPECT_EQ(
            headerText(), QStringLiteral("Deklaracja PIT-4R;%1;1;%2;12").arg(c.ver).arg(c.year));
        EXPECT_EQ(values(headerId()), c.positions);
        EXPECT_EQ(stored(headerId(), 9), QStringLiteral("Polska"));
        EXPECT_EQ(storedTyp(headerId(), 19), WartoscInteger);
        EXPECT_EQ(storedTyp(headerId(), c.row13March), WartoscCurrency);
        EXPECT_FALSE(headerPending());
    }
    // Before 2006 there is no PIT-4 form: "&Dodaj" says so.
    clearDeclarations();
    A_Rok = 2005;
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Brak formularza deklaracji PIT-4 dla roku 2005."));
    // Without an edition for the year there is only the message: no form is queued and no header
    // may be created.
    OpenNewDeclaration(typPit4R, 2005);
    EXPECT_EQ(headers(), 0);
}

// A 2011 declaration stored by the 2009-2010 edition (Ver 3) opens
// converted with its numbers and stays converted after "&Anuluj"; a 2010
// declaration of Ver 4 is never converted downwards, nor a 2008 one of Ver 1
// upwards: the question.
TEST_F(Pit4REditorTest, The2011EditionConvertsVer3AndOtherEditionsAskAboutOtherVersions)
{
    A_Rok = 2011;
    const int id = pit4Header(3, 2011);
    value(id, 9, 0, QStringLiteral("Polska"));
    value(id, 19, 40, QStringLiteral("3"));
    value(id, 25, 10, QStringLiteral("100,25"));
    value(id, 181, 0, QStringLiteral("Nowak"));
    // Position 182 lies beyond the 181 positions of the 2011 edition. The count of 181 after the
    // conversion shows that this row is not kept.
    value(id, 182, 0, QStringLiteral("podpis"));
    standOnHeader(id);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT4R_V3a>([](TfrmEditPIT4R_V3a& f) {
            EXPECT_EQ(pos(f, 9), QStringLiteral("Polska"));
            // From Ver 3 to Ver 4 the positions keep their numbers, unlike the step from Ver 4 to
            // the 2013 and 2014 layouts, where 19 moves to 9.
            EXPECT_EQ(pos(f, 19), QStringLiteral("3"));
            EXPECT_EQ(pos(f, 25), QStringLiteral("100,25"));
            EXPECT_EQ(pos(f, 181), QStringLiteral("Nowak"));
            f.btnAnuluj->click();
        });
        OpenDeclarationForEdit(typPit4R, 2011);
    }
    EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT-4R;4;1;2011;12"))
        << "stored converted although cancelled";
    EXPECT_EQ(values(id), 181);
    EXPECT_EQ(stored(id, 19), QStringLiteral("3"));
    // Nothing was seeded for position 43. The conversion adds the missing rows and gives each the
    // type of its position.
    EXPECT_EQ(storedTyp(id, 43), WartoscCurrency);

    clearDeclarations();
    // The browse set may still be open from the 2011 part. Assigning A_Rok alone would leave it on
    // the old year, so it is closed and reads the new year when next opened.
    workIn(2010);
    const int newer = pit4Header(4, 2010);
    value(newer, 19, 40, QStringLiteral("3"));
    standOnHeader(newer);
    test::MessageResponder messages;
    messages.expect(
        QStringLiteral("Wersja danych niezgodna z aktualnym formularzem."), ui::MsgButton::No);
    OpenDeclarationForEdit(typPit4R, 2010);
    EXPECT_EQ(headerId(), newer) << "kept as it was";
    EXPECT_EQ(values(newer), 1);

    clearDeclarations();
    workIn(2008);
    const int older = pit4Header(1, 2008);
    standOnHeader(older);
    // The same responder serves the second question. Its first expectation was used up by the 2010
    // declaration.
    messages.expect(
        QStringLiteral("Wersja danych niezgodna z aktualnym formularzem."), ui::MsgButton::No);
    OpenDeclarationForEdit(typPit4R, 2008);
    EXPECT_EQ(headerId(), older);
    EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT-4R;1;1;2008;12"));
}

// Leaving position 140 (row 10 of October) renews the sums; leaving 141 or
// 142, or a taxpayer count, does not.
TEST_F(Pit4REditorTest, The2011EditionsExitSetEndsAt140)
{
    A_Rok = 2011;
    const int id = pit4Header(4, 2011);
    value(id, 25, 10, QStringLiteral("100"));
    standOnHeader(id);
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT4R_V3a>([](TfrmEditPIT4R_V3a& f) {
        QWidget* neutral = f.btnOK;
        // Shifting the 2014 limit of 132 by ten would give 142, but this edition stops at 140,
        // which is why 141 and 142 are both tried. Position 55 is itself the January sum, and
        // leaving it renews nothing.
        for (const auto& [n, renews] :
            {std::pair{140, true}, std::pair{141, false}, std::pair{142, false},
                std::pair{19, false}, std::pair{25, true}, std::pair{55, false}}) {
            SCOPED_TRACE(n);
            f.mmtDeklaracja.fieldByName(QStringLiteral("Poz_55")).clear();
            QWidget* control = f.dbePoz[size_t(n)];
            for (int page = 0; page < 4; ++page) {
                if (f.sbxStrona[size_t(page)]->isAncestorOf(control))
                    f.pgcPit4->setCurrentIndex(page);
            }
            control->setFocus();
            QCoreApplication::processEvents();
            ASSERT_TRUE(control->hasFocus());
            neutral->setFocus();
            QCoreApplication::processEvents();
            // January's sum is the stored 100 from position 25 with nothing added, so a renewal
            // brings back "100". Without one the field stays as cleared above and reads as empty
            // text.
            EXPECT_EQ(pos(f, 55), renews ? QStringLiteral("100") : QString());
        }
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit4R, 2011);
}
