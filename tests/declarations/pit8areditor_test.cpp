/*
 * Drives the PIT-8AR form from creation to storage: the factory's choice of edition, adding and
 * reopening declarations, cancelling, and converting data kept in an older layout. The tests set
 * the working year and month through globals, register a handler for the modal form, and then open
 * it, so the checks on the form run inside the opening call. Once that returns, they query the
 * stored headers and values. Position numbers shift between editions, so the tests go partly
 * through rowPosition and partly through fixed numbers that pin a layout.
 */
#include "declarations/factory/uqvydfabrykapit.h"
#include "declarations/pit8a/edpit8ar_2007.h"
#include "declfixture.h"

#include "common/widgets/progressall.h"
#include "data/dmprc.h"
#include "platform/ui/dbcontrols.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

namespace {

using decltest::flags;

// The PIT-8AR register of the working year and one contract of benefits
// (type 9) with a bill of 42 zł tax on 10 March.
class Pit8AREditorTest : public decltest::DeclarationTest {
public:
    // Selects the register these tests work on before anything reads it.
    Pit8AREditorTest() { BrowseKind = bkPity_8a_Browse; }

    // Prepares a working month with one bill. The globals are set first, because the register
    // depends on them. Each call adds another employee and bill, so calling it for two years
    // leaves both bills stored.
    void workIn(int year, int month)
    {
        A_Rok = year;
        A_Miesiac = month;
        // The register filters its headers by the working year.
        DmPrcGetDataSetMatrix();
        DmPrcGetBrowseSrc()->close();
        const int emp = employee(QStringLiteral("Zleceniobiorca"));
        bill(emp, contract(emp, 9), QDate(year, 3, 10),
            {{QStringLiteral("Podatek"), 42.0}, {QStringLiteral("OpcjeZlec"), flags()}});
    }

    // Stores a bare header without values and returns its ID, so that a test can build a
    // declaration in an older layout by hand. Ver names the layout, independently of the year.
    int pit8Header(int ver, int rok, int miesiac = 12)
    {
        return int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT - 8AR")},
                {QStringLiteral("Rok"), rok}, {QStringLiteral("Miesiac"), miesiac},
                {QStringLiteral("Typ"), int(typPit8AR)}, {QStringLiteral("Ver"), ver}}));
    }
    int headerId() { return decltest::storedHeader(*session, firm, typPit8AR); }
    // Has no condition, so it is meaningful only while the table holds one header. Joining the
    // columns lets one comparison check name, version, year and month.
    QString headerText()
    {
        return session
            ->scalar(QStringLiteral("SELECT Nazwa || ';' || Ver || ';' || Rok || ';' || Miesiac "
                                    "FROM \"f0027Y&D\""),
                {}, firm)
            .toString();
    }
    static QString pos(TfrmEditPIT8AR_2007& f, int n)
    {
        return f.mmtDeklaracja.fieldByName(PositionFieldName(n)).asString();
    }
};

} // namespace

TEST_F(Pit8AREditorTest, TheFactoryMakesOneEditionPerYearWithFieldsByTheControlsTags)
{
    // 2010 still gets the 2007 edition, while the years from 2011 to 2014 have one of their own.
    const std::pair<int, const char*> years[] = {{2007, "TfrmEditPIT8AR_2007"},
        {2010, "TfrmEditPIT8AR_2007"}, {2011, "TfrmEditPIT8AR_2011"}, {2012, "TfrmEditPIT8AR_2012"},
        {2013, "TfrmEditPIT8AR_2013"}, {2014, "TfrmEditPIT8AR_2014"}};
    for (const auto& [year, className] : years) {
        SCOPED_TRACE(year);
        IQvYdEdytorDeklaracji* editor = nullptr;
        CreatePit8AEditor(year, editor);
        // The factory hands back an interface, so the cast both reaches the form's members and
        // proves that the right form was made.
        auto* form = dynamic_cast<TfrmEditPIT8AR_2007*>(editor);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(QLatin1String(form->Edition().className), QLatin1String(className));
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Deklaracja PIT-8AR"));
        EXPECT_EQ(form->pgcPIT8a->count(), 4);
        for (int n = 1; n <= Pit8ARCalculation::FieldCount; ++n) {
            const QWidget* control = form->dbePoz[size_t(n)];
            // A position without a control counts as tag 0 instead of being skipped, so its field
            // type is checked as well.
            const int tag = control ? control->property("Tag").toInt() : 0;
            const db::FieldType type = form->mmtDeklaracja.fieldByName(PositionFieldName(n)).type();
            EXPECT_EQ(type == db::FieldType::Money, tag == WartoscCurrency) << n;
            EXPECT_EQ(type == db::FieldType::Integer, tag == WartoscInteger) << n;
            // Controls end at the edition's savedCount, although the fields run up to FieldCount.
            // Position 6, one of the exceptions, is shown by a pair of check boxes instead.
            EXPECT_EQ(control != nullptr,
                n <= form->Edition().savedCount && n != 2 && n != 3 && n != 6 && n != 7)
                << n;
        }
        // The editor is given back through its interface before the next year's one is created.
        editor->Release();
    }
}

// 2014: keyed by year; created in month 5, saved with 202 rows; adding again
// in month 9 opens the saved one.
TEST_F(Pit8AREditorTest, NewSavesTheEditionsRowsAndASecondAddOpensIt)
{
    workIn(2014, 5);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8AR_2007>([](TfrmEditPIT8AR_2007& f) {
            EXPECT_EQ(frmProgressAll, nullptr) << "the progress window is gone before the form";
            EXPECT_EQ(pos(f, 1), QStringLiteral("1234563218"));
            EXPECT_EQ(pos(f, 6), QStringLiteral("1"));
            EXPECT_EQ(pos(f, 7), QStringLiteral("1"));
            EXPECT_TRUE(f.dbePoz_6_1->isChecked());
            EXPECT_FALSE(f.dbePoz_6_2->isChecked());
            // The fixture's type 9 bill of 10 March belongs to row 2, month 3. Row 16 shows the
            // same 42, so nothing was deducted from it.
            EXPECT_EQ(pos(f, f.Edition().rowPosition(2, 3)), QStringLiteral("42"));
            EXPECT_EQ(pos(f, f.Edition().rowPosition(16, 3)), QStringLiteral("42"));
            // The check-box pair: the checked box stays, the other moves the mark.
            f.dbePoz_6_1->click();
            EXPECT_EQ(pos(f, 6), QStringLiteral("1"));
            f.dbePoz_6_2->click();
            EXPECT_EQ(pos(f, 6), QStringLiteral("2"));
            EXPECT_FALSE(f.dbePoz_6_1->isChecked());
            EXPECT_TRUE(f.dbePoz_6_2->isChecked());
            for (int page = 0; page < 4; ++page) {
                f.pgcPIT8a->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("pit8ar_2014_strona%1").arg(page + 1));
            }
            f.btnOK->click();
        });
        OpenNewDeclaration(typPit8AR, 2014);
    }
    ASSERT_EQ(headers(), 1);
    // The header keeps month 5, the working month at creation, although 2014 declarations are
    // found again by year.
    EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT - 8AR;21;2014;5"));
    const int id = headerId();
    EXPECT_EQ(values(id), 202);
    EXPECT_EQ(stored(id, 2), QString());
    // The second check box was clicked last, so its value 2 must have been saved, not the initial
    // 1.
    EXPECT_EQ(stored(id, 6), QStringLiteral("2"));
    // The month grid starts at position 9 in this layout, so row 2 of March is 9 + 12 + 2 = 23.
    // Its 16 x 12 = 192 cells end at 200, and the two signer positions make 202.
    EXPECT_EQ(stored(id, 23), QStringLiteral("42"));

    // Another month of the same year must lead to the same declaration.
    A_Miesiac = 9;
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8AR_2007>([](TfrmEditPIT8AR_2007& f) {
            EXPECT_EQ(pos(f, 6), QStringLiteral("2")) << "the saved declaration, not a new one";
            f.btnOK->click();
        });
        OpenNewDeclaration(typPit8AR, 2014);
    }
    EXPECT_EQ(headers(), 1);
    // Saving a second time must not double the rows.
    EXPECT_EQ(values(id), 202);
}

// 2011 keys and names its headers by month; "&Anuluj" leaves nothing.
TEST_F(Pit8AREditorTest, Edition2011KeysByMonthAndCancelLeavesNothing)
{
    workIn(2011, 4);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8AR_2007>([](TfrmEditPIT8AR_2007& f) {
            for (int page = 0; page < 4; ++page) {
                f.pgcPIT8a->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("pit8ar_2011_strona%1").arg(page + 1));
            }
            f.btnAnuluj->click();
        });
        OpenNewDeclaration(typPit8AR, 2011);
    }
    // The first add was cancelled, so the next one starts from nothing and calculates afresh.
    EXPECT_EQ(headers(), 0);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8AR_2007>([](TfrmEditPIT8AR_2007& f) {
            EXPECT_EQ(pos(f, f.Edition().rowPosition(2, 3)), QStringLiteral("42"));
            // This layout starts its grid ten positions later, at 19, so the cell is 19 + 12 + 2 =
            // 33; for the same reason 212 rows are saved instead of 202.
            EXPECT_EQ(f.Edition().rowPosition(2, 3), 33);
            f.btnOK->click();
        });
        OpenNewDeclaration(typPit8AR, 2011);
    }
    EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT - 8a;18;2011;4"));
    EXPECT_EQ(values(headerId()), 212);
    // Another month of 2011 is another declaration.
    A_Miesiac = 6;
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8AR_2007>([](TfrmEditPIT8AR_2007& f) { f.btnOK->click(); });
        OpenNewDeclaration(typPit8AR, 2011);
    }
    EXPECT_EQ(headers(), 2);
}

// A 2013 declaration stored in the 2012 layout is converted before it shows
// and stays converted after "&Anuluj"; 2014 does not convert Ver 18.
TEST_F(Pit8AREditorTest, ConversionOfTheOlderLayoutAndTheVersionQuestion)
{
    workIn(2013, 12);
    // Version 19 marks the 2012 layout, although the declaration belongs to 2013.
    const int id = pit8Header(19, 2013);
    value(id, 1, 0, QStringLiteral("123-456-32-18"));
    value(id, 9, 0, QStringLiteral("Polska"));
    value(id, 19, 40, QStringLiteral("15"));
    value(id, 79, 10, QStringLiteral("3,25"));
    value(id, 211, 0, QStringLiteral("Ewa"));
    value(id, 212, 0, QStringLiteral("Nowak"));
    // Editing works on the register's current record, so the header must be selected before the
    // form opens.
    standOnHeader(id);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8AR_2007>([](TfrmEditPIT8AR_2007& f) {
            // The conversion strips the dashes from the tax number and moves the grid and the
            // signer down by ten: 19 to 9, 79 to 69, 211 to 201 and 212 to 202. The old text of
            // position 9 gives way to the first cell of the grid.
            EXPECT_EQ(pos(f, 1), QStringLiteral("1234563218"));
            EXPECT_EQ(pos(f, 9), QStringLiteral("15"));
            EXPECT_EQ(pos(f, 69), QStringLiteral("3,25"));
            EXPECT_EQ(pos(f, 201), QStringLiteral("Ewa"));
            EXPECT_EQ(pos(f, 202), QStringLiteral("Nowak"));
            for (int page = 0; page < 4; ++page) {
                f.pgcPIT8a->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("pit8ar_2013_strona%1").arg(page + 1));
            }
            f.btnAnuluj->click();
        });
        OpenDeclarationForEdit(typPit8AR, 2013);
    }
    EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT - 8AR;20;2013;12"));
    // Six values were stored by hand, but the conversion writes the full set of the new layout
    // before the form is cancelled.
    EXPECT_EQ(values(id), 202);
    EXPECT_EQ(stored(id, 9), QStringLiteral("15"));

    // Removes the converted declaration, since headerText() expects a single header.
    clearDeclarations();
    A_Rok = 2014;
    DmPrcGetBrowseSrc()->close();
    const int old = pit8Header(18, 2014);
    value(old, 1, 0, QStringLiteral("x"));
    standOnHeader(old);
    test::MessageResponder messages;
    // The answer must be waiting before the declaration is opened. With No, the data has to stay
    // as it is: version 18 and its one value.
    messages.expect(QStringLiteral("Wersja danych niezgodna"), ui::MsgButton::No);
    OpenDeclarationForEdit(typPit8AR, 2014);
    EXPECT_EQ(headerText(), QStringLiteral("Deklaracja PIT - 8AR;18;2014;12"));
    EXPECT_EQ(values(old), 1);
}

// Every page of the editions not shown above, for a person to look at.
TEST_F(Pit8AREditorTest, PagesOfThe2007And2012Editions)
{
    // 2009 stands for the 2007 edition here; the text of the legal basis differs between the two
    // years.
    for (int year : {2009, 2012}) {
        workIn(year, 12);
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8AR_2007>([year](TfrmEditPIT8AR_2007& f) {
            EXPECT_TRUE(f.qrlPodstawa->text().contains(year == 2009
                    ? QStringLiteral("Dz. U. z 2000 r.Nr 14, poz. 176 z późn.")
                    : QStringLiteral("Dz.U. z 2010 r. Nr 51, poz.307, z późn.")));
            for (int page = 0; page < 4; ++page) {
                f.pgcPIT8a->setCurrentIndex(page);
                test::keepScreenshot(
                    &f, QStringLiteral("pit8ar_%1_strona%2").arg(year).arg(page + 1));
            }
            f.btnAnuluj->click();
        });
        OpenNewDeclaration(typPit8AR, year);
    }
    // Both forms were cancelled, so neither year may leave a header behind.
    EXPECT_EQ(headers(), 0);
}
