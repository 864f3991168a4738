/*
 * Checks the PIT-8B editors of 2002 and 2003: how a contractor's bills turn into numbered
 * positions, what is saved, and how an older declaration is converted on opening. A test sets the
 * working year, writes bills or a stored header, registers a modal handler and then runs the form,
 * whose positions are checked while it is open. The clock is fixed, because the form prints the
 * current date. The 2003 form derives from the 2002 one, so the same handlers and helpers serve
 * both.
 */
#include "declarations/pit8b/edpit8b_2003.h"
#include "declfixture.h"

#include "common/widgets/progressall.h"
#include "data/dmprc.h"
#include "platform/sys/clock.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

namespace {

using decltest::flags;

// The PIT-8B register of the working year and one contractor.
class Pit8BTest : public decltest::DeclarationTest {
public:
    Pit8BTest()
        : clock(QDate(2004, 2, 10))
    {
        BrowseKind = bkPity_8b_Browse;
        emp = employee(QStringLiteral("Zleceniobiorca"),
            {{QStringLiteral("USNazwa"), QStringLiteral("US")},
                {QStringLiteral("Miejscowosc"), QStringLiteral("Dom")},
                {QStringLiteral("ZamieszMiejscowosc"), QStringLiteral("Pobyt")}});
        CurrentFirmOptions.edtPit11Imie = QStringLiteral("Ewa");
        CurrentFirmOptions.edtPit11Nazwisko = QStringLiteral("Lis");
    }

    // Call this before writing bills or opening a form; the constructor sets no year.
    void workIn(int year)
    {
        A_Rok = year;
        A_Miesiac = 12;
        DmPrcGetDataSetMatrix();
        DmPrcGetBrowseSrc()->close();
    }
    // The map is taken by value because the options are added to it. An empty flag set means none
    // of these bills carries a mark.
    void typedBill(int typ, const QDate& date, QVariantMap amounts)
    {
        amounts.insert(QStringLiteral("OpcjeZlec"), flags());
        bill(emp, contract(emp, typ), date, amounts);
    }
    // Writes a bare header for the contractor. Ver decides whether the editor takes it as is,
    // converts it or asks.
    int pit8bHeader(int ver, int rok)
    {
        return int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT - 8b")},
                {QStringLiteral("Rok"), rok}, {QStringLiteral("Miesiac"), 12},
                {QStringLiteral("Pracownik"), emp}, {QStringLiteral("Typ"), int(typPit8B)},
                {QStringLiteral("Ver"), ver}}));
    }
    // Returns the text as shown, so expected amounts have two decimals. Taking the 2002 form lets
    // the 2003 tests use it too.
    static QString pos(TfrmEditPIT8b_2002& f, int n)
    {
        return decltest::shownPosition(f.mmtDeklaracja.fieldByName(PositionFieldName(n)));
    }

    // Declared as a member so the date stays fixed for the whole test; position 72 shows it as
    // 10-02-2004.
    sys::FixedClock clock;
    int emp = 0;
};

} // namespace

// 2002: a social-duties bill has no costs box, its dochód is its income; a
// flat-rate mandate adds nothing; the next year's bill is not counted; the
// fee of 0.3 % in tenths of a złoty.
TEST_F(Pit8BTest, Edition2002RowsContributionsAndFee)
{
    workIn(2002);
    CurrentFirmOptions.chbTerminoweOplacaniePodatku = true;
    // Dated on the last day of the year, which must still count. The costs of 200 are given to
    // show that they are not deducted: position 37 stays at 1000.
    typedBill(2, QDate(2002, 12, 31),
        {{QStringLiteral("Przychod"), 1000.0}, {QStringLiteral("Koszty"), 200.0},
            {QStringLiteral("Podatek"), 1050.0}, {QStringLiteral("KwotaEmerPrac"), 10.0},
            {QStringLiteral("KwotaKCH"), 7.0}, {QStringLiteral("KwotaOdliczonaKCH"), 6.0}});
    // Its income, tax and contribution must all stay out of the sums, so the totals below equal
    // those of the first bill alone.
    typedBill(7, QDate(2002, 5, 1),
        {{QStringLiteral("Przychod"), 500.0}, {QStringLiteral("Podatek"), 90.0},
            {QStringLiteral("KwotaEmerPrac"), 10.0}});
    typedBill(0, QDate(2003, 1, 1), {{QStringLiteral("Przychod"), 300.0}});
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT8b_2002>([](TfrmEditPIT8b_2002& f) {
        EXPECT_EQ(pos(f, 36), "1000.00");
        EXPECT_EQ(pos(f, 37), "1000.00") << "no costs box: the dochód is the income";
        EXPECT_EQ(pos(f, 38), "1050.00");
        EXPECT_EQ(pos(f, 46), "0.00") << "the next year's bill is not counted";
        EXPECT_EQ(pos(f, 60), "1000.00");
        EXPECT_EQ(pos(f, 63), "1050.00");
        // 0.3 % of 1050 is 3.15, which goes down to 3.10 in tenths, leaving 1046.90 to pay.
        EXPECT_EQ(pos(f, 64), "3.10");
        EXPECT_EQ(pos(f, 65), "1046.90");
        EXPECT_EQ(pos(f, 66), "10.00") << "the flat-rate mandate adds no contributions";
        EXPECT_EQ(pos(f, 67), "7.00");
        EXPECT_EQ(pos(f, 68), "6.00");
        EXPECT_EQ(pos(f, 69), "2");
        EXPECT_EQ(pos(f, 70), "Ewa");
        EXPECT_EQ(pos(f, 71), "Lis");
        EXPECT_EQ(pos(f, 72), "10-02-2004");
        EXPECT_EQ(pos(f, 6), "T");
        EXPECT_EQ(pos(f, 19), "Zleceniobiorca");
        EXPECT_EQ(pos(f, 29), "Dom");
        for (int page = 0; page < 2; ++page) {
            f.pgcPIT8b->setCurrentIndex(page);
            test::keepScreenshot(&f, QStringLiteral("pit8b_2002_strona%1").arg(page + 1));
        }
        f.btnOK->click();
    });
    ui::makeForm<TfrmEditPIT8b_2002>()->NewDeclarationForEmployee(emp);
    ASSERT_EQ(headers(), 1);
    const int id = decltest::storedHeader(*session, firm, typPit8B, emp);
    EXPECT_EQ(values(id), 72);
    EXPECT_EQ(stored(id, 2), QString());
}

// 2003: the owner's address for a natural person's firm, the residence
// address by the card's option, 74 rows; a second add opens the saved one.
TEST_F(Pit8BTest, Edition2003SavesAndASecondAddOpensIt)
{
    workIn(2003);
    // A natural person's firm gives "N" in position 6, and position 7 joins surname, first name
    // and birth date.
    firmRecord.Rodzaj = 1;
    firmRecord.Nazwisko = QStringLiteral("Nowak");
    firmRecord.ImiePierwsze = QStringLiteral("Anna");
    firmRecord.DataUrodzenia = QDate(1970, 3, 5);
    firmRecord.Wlasc_Miejscowosc = QStringLiteral("Właściciel");
    // The contractor already exists from the constructor, so the option is written straight to the
    // card. Flag 19 selects the residence address, "Pobyt", in place of "Dom".
    session->execSql(QStringLiteral("UPDATE \"f0003Y&D\" SET OpcjePerson = :o WHERE Id = :id"),
        {{QStringLiteral("o"), flags({19})}, {QStringLiteral("id"), emp}}, firm);
    // The costs count for this type of bill: 1000 - 200 = 800 in position 50.
    typedBill(0, QDate(2003, 6, 1),
        {{QStringLiteral("Przychod"), 1000.0}, {QStringLiteral("Koszty"), 200.0},
            {QStringLiteral("Podatek"), 144.0}, {QStringLiteral("SkladkaPobrana"), 77.5},
            {QStringLiteral("SkladkaOdliczona"), 66.7}});
    {
        // The inner block ends this driver before the second add sets up its own.
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8b_2002>([](TfrmEditPIT8b_2002& f) {
            EXPECT_EQ(pos(f, 6), "N");
            EXPECT_EQ(pos(f, 7), "Nowak Anna 05-03-1970");
            EXPECT_EQ(pos(f, 15), QString::fromUtf8("Właściciel"));
            EXPECT_EQ(pos(f, 29), "Pobyt");
            EXPECT_EQ(pos(f, 48), "1000.00");
            EXPECT_EQ(pos(f, 50), "800.00");
            EXPECT_EQ(pos(f, 64), "200.00");
            EXPECT_EQ(pos(f, 68), "77.50");
            EXPECT_EQ(pos(f, 69), "66.70");
            EXPECT_EQ(pos(f, 70), "66.70");
            for (int page = 0; page < 2; ++page) {
                f.pgcPIT8b->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("pit8b_2003_strona%1").arg(page + 1));
            }
            f.btnOK->click();
        });
        ui::makeForm<TfrmEditPIT8b_2003>()->NewDeclarationForEmployee(emp);
    }
    const int id = decltest::storedHeader(*session, firm, typPit8B, emp);
    EXPECT_EQ(values(id), 74);
    {
        test::ModalDriver modal;
        // The form opens on the saved declaration and is cancelled, so the header count must stay
        // at 1.
        modal.expect<TfrmEditPIT8b_2002>([](TfrmEditPIT8b_2002& f) { f.btnAnuluj->click(); });
        ui::makeForm<TfrmEditPIT8b_2003>()->NewDeclarationForEmployee(emp);
    }
    EXPECT_EQ(headers(), 1);
}

// The 2003 edition converts a 2002 declaration (Ver 12) before the version
// check; Ver 11 asks the question and No leaves it untouched.
TEST_F(Pit8BTest, ConversionOfThe2002Layout)
{
    workIn(2003);
    // Ver 12 is the 2002 layout under a 2003 header. Added cost boxes push later positions on: 37
    // moves to 38, 46 to 48 and 66 to 67.
    const int id = pit8bHeader(12, 2003);
    value(id, 19, 0, QStringLiteral("Kowalski"));
    value(id, 36, 10, QStringLiteral("100"));
    value(id, 37, 10, QStringLiteral("100"));
    value(id, 46, 10, QStringLiteral("50"));
    value(id, 66, 10, QStringLiteral("12,5"));
    standOnHeader(id);
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT8b_2002>([](TfrmEditPIT8b_2002& f) {
            EXPECT_EQ(pos(f, 19), "Kowalski");
            EXPECT_TRUE(f.mmtDeklaracja.fieldByName(PositionFieldName(37)).isNull())
                << "the new costs box of social duties stays empty";
            EXPECT_EQ(pos(f, 38), "100.00");
            EXPECT_EQ(pos(f, 48), "50.00");
            // The total is worked out anew from the moved rows, 100 + 50.
            EXPECT_EQ(pos(f, 63), "150.00");
            EXPECT_EQ(pos(f, 67), "12.50");
            f.btnAnuluj->click();
        });
        ui::makeForm<TfrmEditPIT8b_2003>()->EditDeclaration();
    }
    // The form was cancelled, yet the five stored values are now 74 and Ver is 13, so the
    // conversion is saved on opening.
    EXPECT_EQ(values(id), 74);
    EXPECT_EQ(session
                  ->scalar(QStringLiteral("SELECT Ver FROM \"f0027Y&D\" WHERE ID = :id"),
                      {{QStringLiteral("id"), id}}, firm)
                  .toInt(),
        13);

    // Removes the converted declaration so that the next header is the only one in the register.
    clearDeclarations();
    const int old = pit8bHeader(11, 2003);
    value(old, 1, 0, QStringLiteral("x"));
    standOnHeader(old);
    // Must exist before the edit call, which asks its question at once. No modal handler is set,
    // since after No the form should not open.
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Wersja danych niezgodna"), ui::MsgButton::No);
    ui::makeForm<TfrmEditPIT8b_2003>()->EditDeclaration();
    // Still the single value written above; a conversion would have filled in the full 74.
    EXPECT_EQ(values(old), 1);
}
