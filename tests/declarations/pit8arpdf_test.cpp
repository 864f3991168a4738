/*
 * Checks the PIT-8AR declaration in its PDF kinds 12, 19 and 25, from field list and arithmetic up
 * to the editor and the stored rows. The first tests work on a bare in-memory record with the
 * calculation bound to it. The editor tests put bills or an older stored declaration into the test
 * firm, open the declaration and check amounts from inside a modal handler, then read back what
 * was saved. The year has to be set before the declaration is opened, and the modal handler
 * registered before the call that shows the form. Amount fields run in blocks of twelve months, so
 * month m of row r is P(9 + 12(r - 1) + m - 1).
 */
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pit8a/edpit8ar_2016.h"
#include "declarations/pit8a/pit8arpdfcalc.h"
#include "declfixture.h"

#include "common/msgbox.h"
#include "common/widgets/progressall.h"
#include "data/dmprc.h"
#include "platform/db/memorydataset.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace {

using decltest::flags;

// Both ends are included: numbered(9, 11) gives "P9 P10 P11".
QString numbered(int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << QStringLiteral("P%1").arg(n);
    return names.join(QLatin1Char(' '));
}

// One record of a kind's form and the calculation over it, in edit state.
struct Record {
    explicit Record(TDeklaracjaPdfKind kind)
        : calculation(record, Pit8ARPdfEditionOfKind(kind))
    {
        // The fields must exist before the dataset is opened, and append() supplies the row that
        // set() writes into.
        BuildDeclarationRecord(record, ReadDeclarationFieldList(kind));
        record.open();
        record.append();
    }
    double at(int n) { return record.fieldByName(QStringLiteral("P%1").arg(n)).asFloat(); }
    void set(int n, double value)
    {
        record.fieldByName(QStringLiteral("P%1").arg(n)).setAsFloat(value);
    }
    // Must stay declared ahead of calculation: members are constructed in declaration order, and
    // calculation receives this dataset in its constructor.
    db::MemoryDataset record;
    Pit8ARPdfCalculation calculation;
};

class Pit8ARPdfListTest : public ::testing::Test {
public:
    // A member, so the folder override lasts for the whole of a test and ends with the fixture.
    const ProgramFolderOverride program{QStringLiteral(ZENTARA_PROGRAM_FOLDER)};
};

} // namespace

// Names and order are both compared, because stored values are keyed by a field's position in this
// list. A field inserted in the middle would shift the key of those after it.
TEST_F(Pit8ARPdfListTest, FieldListsOfTheKindsAreFrozen)
{
    // Kinds 12 and 19: rows 7 and 8, the totals and the amounts to pay in
    // grosze; kind 25: row 14 of the small bills' neighbour rows in grosze.
    const struct {
        // Each pair in grosze is an inclusive range of field numbers. Row 7 starts at 9 + 6 * 12 =
        // 81, so 81 to 104 covers rows 7 and 8; the fees, 189 to 200, stay whole złoty between the
        // two total ranges.
        TDeklaracjaPdfKind kind;
        int last;
        std::vector<std::pair<int, int>> grosze;
    } lists[] = {{12, 214, {{81, 104}, {177, 188}, {201, 212}}},
        {19, 214, {{81, 104}, {177, 188}, {201, 212}}},
        {25, 357, {{165, 176}, {321, 332}, {345, 356}}}};
    for (const auto& l : lists) {
        SCOPED_TRACE(l.kind);
        EXPECT_EQ(CheckDeclarationForm(l.kind), QString());
        const DeclarationDataList list = ReadDeclarationFieldList(l.kind);
        QStringList names;
        for (const TDeclarationDataRecord& r : list)
            names << r.Nazwa;
        EXPECT_EQ(names.join(QLatin1Char(' ')),
            QStringLiteral("P1 P4 P5 P6_1 P6_2 P7_1 P7_2 P8 ") + numbered(9, l.last)
                + QStringLiteral(" KOD_US"));
        // Kind 25 ends with one signer field, the others with two, and those are text. The last
        // amount is therefore P356 of 357, or P212 of 214.
        const int lastAmount = l.last - (l.kind == 25 ? 1 : 2);
        for (const TDeclarationDataRecord& r : list) {
            const int n = GetFieldNumber(r.Nazwa);
            DeclarationFieldType expected = DeclarationFieldType::Text;
            // The checkbox names are tested by prefix first, so the number read from a name such
            // as P6_1 plays no part in their expected type.
            if (r.Nazwa.startsWith(QLatin1String("P6_"))
                || r.Nazwa.startsWith(QLatin1String("P7_")))
                expected = DeclarationFieldType::Boolean;
            else if (n >= 9 && n <= lastAmount) {
                expected = DeclarationFieldType::Integer;
                for (const auto& [first, last] : l.grosze)
                    if (n >= first && n <= last)
                        expected = DeclarationFieldType::Float;
            }
            EXPECT_EQ(int(r.Typ), int(expected)) << r.Nazwa.toStdString();
        }
    }
}

// Covers both layouts with the same amounts, since kinds 12 and 25 share the arithmetic and differ
// in where the columns start.
TEST_F(Pit8ARPdfListTest, FeeRoundsHalfDownAndAFeeTypedByTheUserStays)
{
    // Per kind: January of a whole-złoty row, the total, fee and to-pay columns.
    const struct {
        TDeklaracjaPdfKind kind;
        int row, total, fee, pay;
    } editions[] = {{12, 9, 177, 189, 201}, {25, 21, 321, 333, 345}};
    const struct {
        // The fee is 0.3 % of the tax in whole złoty. 1500 gives 4.5, which goes down to 4; 1700
        // gives 5.1 and 5; 1900 gives 5.7 and 6; 166 gives 0.498 and so no fee.
        double tax, fee, pay;
    } cases[] = {{1500, 4, 1496}, {1700, 5, 1695}, {1900, 6, 1894}, {166, 0, 166}, {0, 0, 0}};
    for (const auto& e : editions) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << e.kind << " " << c.tax);
            Record r(e.kind);
            r.set(e.row, c.tax);
            // An empty name means no particular field was edited, so no fee is marked as the
            // user's. The second argument switches the fee on.
            r.calculation.FieldValueChanged(QString(), true);
            EXPECT_DOUBLE_EQ(r.at(e.total), c.tax);
            EXPECT_DOUBLE_EQ(r.at(e.fee), c.fee);
            EXPECT_DOUBLE_EQ(r.at(e.pay), c.pay);
            // The next field is February's fee. It stays 0 because the tax was entered for January
            // alone.
            EXPECT_DOUBLE_EQ(r.at(e.fee + 1), 0.0);
            r.calculation.FieldValueChanged(QString(), false);
            EXPECT_DOUBLE_EQ(r.at(e.fee), 0.0) << "without the option";

            // A fee above the total: kept, nothing to pay.
            r.set(e.fee, 5000);
            // Passing the fee's own name is what marks January as typed by the user; setting the
            // value in the record would not tell the calculation who wrote it.
            r.calculation.FieldValueChanged(QStringLiteral("P%1").arg(e.fee), true);
            EXPECT_DOUBLE_EQ(r.at(e.pay), 0.0);
            // Twelve fields on is January of the next row, P21 for kind 12 and P33 for kind 25.
            // The edit changes January's total while its fee must survive.
            r.set(e.row + 12, 10);
            r.calculation.FieldValueChanged(QStringLiteral("P%1").arg(e.row + 12), true);
            EXPECT_DOUBLE_EQ(r.at(e.fee), 5000.0) << "the user's month is not recomputed";
            EXPECT_DOUBLE_EQ(r.at(e.total), c.tax + 10) << "every row counts";
            // ManualFee is indexed by month from 0, so January is 0 and February, which nobody
            // typed, remains unmarked.
            EXPECT_TRUE(r.calculation.ManualFee[0]);
            EXPECT_FALSE(r.calculation.ManualFee[1]);
        }
    }
}

TEST_F(Pit8ARPdfListTest, Kind19RowsAreTypedForTheConversion)
{
    // The numbers are zero-based positions in the field list, not field numbers. Eight fields come
    // before P9, so from there on the position is the number less one: 80 is P81, 176 is P177 and
    // 214 is KOD_US. The samples sit on both sides of the borders between types.
    const std::pair<int, int> typs[] = {{0, WartoscText}, {1, WartoscInteger}, {7, WartoscText},
        {8, WartoscInteger}, {79, WartoscInteger}, {80, WartoscCurrency}, {103, WartoscCurrency},
        {104, WartoscInteger}, {175, WartoscInteger}, {176, WartoscCurrency}, {188, WartoscInteger},
        {200, WartoscCurrency}, {211, WartoscCurrency}, {212, WartoscText}, {214, WartoscText}};
    for (const auto& [idPola, typ] : typs)
        EXPECT_EQ(Pit8ARPdfCalculation::Kind19RowTyp(idPola), typ) << idPola;
    // An unknown kind has to raise an error and not fall back to some other edition.
    EXPECT_THROW(Pit8ARPdfEditionOfKind(11), sys::Error);
}

namespace {

// The PIT-8AR register of 2016 with the stand-in forms and the firm's tax
// office.
class Pit8ARPdfEditorTest : public decltest::DeclarationTest {
public:
    // Runs after the default member initialisers, so emp is still 0 on this first call and the
    // contractor gets created here.
    Pit8ARPdfEditorTest() { useYear(2016); }

    // Switches the working period and can be called again by a test that needs another year. The
    // browse source is closed so that rows of the previous year don't stay open.
    void useYear(int year)
    {
        A_Rok = year;
        // The working month ends up in a new declaration's header, where the 2016 test expects 3.
        A_Miesiac = 3;
        BrowseKind = bkPity_8a_Browse;
        DmPrcGetDataSetMatrix();
        DmPrcGetBrowseSrc()->close();
        // The leading zero matters: the code must travel as text, since a number would come back
        // as 213.
        firmRecord.KOD_US = QStringLiteral("0213");
        firmRecord.USNazwa = QStringLiteral("Urząd Skarbowy Łódź-Bałuty");
        // Created once, so a second useYear() keeps the same contractor.
        if (!emp)
            emp = employee(QStringLiteral("Zleceniobiorca"));
    }
    // A bill of tax `podatek` under a new contract of `typ`.
    void taxBill(int typ, const QDate& date, double podatek, bool small = false)
    {
        // Flag 31 in OpcjeZlec is the small-bill mark. It is set on the bill and not on the
        // contract, so the type and the mark can be combined freely.
        bill(emp, contract(emp, typ), date,
            {{QStringLiteral("Podatek"), podatek},
                {QStringLiteral("OpcjeZlec"), small ? flags({31}) : flags()}});
    }
    // Writes a bare header with the given form version and returns its id; the test adds the
    // values itself, which allows layouts that the editor no longer produces.
    int pit8Header(int ver, int year)
    {
        return int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT - 8AR")},
                {QStringLiteral("Rok"), year}, {QStringLiteral("Miesiac"), 12},
                {QStringLiteral("Typ"), int(typPit8AR)}, {QStringLiteral("Ver"), ver}}));
    }
    QVariant headerValue(int id, const char* column)
    {
        // A column name can't be a bound parameter, so it is placed in the SQL text and must be a
        // plain identifier; the id is bound.
        return session->scalar(
            QStringLiteral("SELECT %1 FROM \"f0027Y&D\" WHERE ID = :i").arg(QLatin1String(column)),
            {{QStringLiteral("i"), id}}, firm);
    }
    int headerId() { return decltest::storedHeader(*session, firm, typPit8AR); }

    // Reads the form's dataset and not the widget, so it shows a value after the editor has
    // accepted it.
    static double amount(TfrmQvYdPitEditParentPDF& f, int n)
    {
        return f.memDeklaracja.fieldByName(QStringLiteral("P%1").arg(n)).asFloat();
    }
    static QString text(TfrmQvYdPitEditParentPDF& f, const char* name)
    {
        return f.memDeklaracja.fieldByName(QLatin1String(name)).asString();
    }
    static bool box(TfrmQvYdPitEditParentPDF& f, const char* name)
    {
        return f.memDeklaracja.fieldByName(QLatin1String(name)).asBoolean();
    }
    // Types `typed` into the editor over the field and leaves it for `next`.
    static void typeInto(
        TfrmQvYdPitEditParentPDF& f, const QString& name, const QString& typed, const QString& next)
    {
        // The form names the widget over a field "TmpCompDekl" plus the field name, for example
        // TmpCompDeklP9.
        auto* edit = f.findChild<QLineEdit*>(QStringLiteral("TmpCompDekl") + name);
        auto* other = f.findChild<QWidget*>(QStringLiteral("TmpCompDekl") + next);
        // ASSERT leaves this helper but not the calling test, which goes on with its next check.
        ASSERT_TRUE(edit && other) << name.toStdString();
        edit->setFocus();
        QCoreApplication::processEvents();
        // The old text is selected so that typing replaces it instead of adding to it.
        edit->selectAll();
        test::typeText(edit, typed);
        // Moving the focus away is what commits the typed value and starts the recalculation. The
        // event loop is then run a few times so that queued follow-up work is done before the
        // caller checks amounts.
        other->setFocus();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    static void keepPages(TfrmQvYdPitEditParentPDF& f, const QString& name)
    {
        // Leaves the last page current. File names count pages from 1.
        for (int page = 0; page < f.pgcMain->count(); ++page) {
            f.pgcMain->setCurrentIndex(page);
            test::keepScreenshot(&f, QStringLiteral("%1_strona%2").arg(name).arg(page + 1));
        }
    }

    int emp = 0;
    const ProgramFolderOverride program{QStringLiteral(ZENTARA_PROGRAM_FOLDER)};
};

} // namespace

TEST_F(Pit8ARPdfEditorTest, TheFactoryChoosesTheEditionByYearAndKind)
{
    // 2017 and 2018 stand on either side of the change of edition. The cast also succeeds for kind
    // 25 because the 2018 form derives from the 2016 one.
    const struct {
        int year;
        TDeklaracjaPdfKind kind;
    } years[] = {{2015, 12}, {2017, 12}, {2018, 25}, {2019, 25}};
    for (const auto& y : years) {
        IQvYdEdytorDeklaracji* editor = nullptr;
        CreatePit8AEditor(y.year, editor);
        auto* form = dynamic_cast<TfrmEditPIT8AR_2016*>(editor);
        ASSERT_NE(form, nullptr) << y.year;
        EXPECT_EQ(form->GetPdfKind(), y.kind) << y.year;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Deklaracja PIT-8AR"));
        // The editor is held through its interface, so the test gives it back with Release() and
        // not with delete.
        editor->Release();
    }
    IQvYdEdytorDeklaracji* kind19 = nullptr;
    // Kind 19 isn't among the year-based choices checked above, so it is requested directly by
    // kind.
    CreatePdfDeclarationEditor(19, kind19);
    ASSERT_NE(dynamic_cast<TfrmEditPIT8AR_2016*>(kind19), nullptr);
    EXPECT_EQ(dynamic_cast<TfrmEditPIT8AR_2016*>(kind19)->GetPdfKind(), 19);
    kind19->Release();
    try {
        // The 2016 class must refuse the kind that belongs to its subclass, before a form is built
        // with the wrong field list.
        TfrmEditPIT8AR_2016::CreateForKind(nullptr, 25);
        FAIL() << "kind 25 is the 2018 class's";
    } catch (const EInvalidOperation& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
    }
}

TEST_F(Pit8ARPdfEditorTest, NewDeclarationOf2016RoutesBillsByTypeDateAndMark)
{
    // Two bills of 16.5 in one row and month must give 33. Rounding them singly would give 32 or
    // 34, so the sum has to be kept exact until the end. The dates 1 and 31 March also test both
    // edges of the month.
    taxBill(12, QDate(2016, 3, 1), 16.5);
    taxBill(0, QDate(2016, 3, 31), 16.5, true);
    taxBill(0, QDate(2016, 3, 15), 99, false); // not marked: nowhere
    taxBill(7, QDate(2016, 3, 15), 55, true); // type 7: nowhere
    taxBill(9, QDate(2016, 4, 1), 1500);
    taxBill(10, QDate(2016, 5, 2), 1700);
    taxBill(11, QDate(2016, 6, 3), 1900);
    // Set before the form opens, because the first calculation already uses the fee option and the
    // signer's names.
    CurrentFirmOptions.chbTerminoweOplacaniePodatku = true;
    CurrentFirmOptions.edtPit8aImie = QStringLiteral("Anna");
    CurrentFirmOptions.edtPit8aNazwisko = QStringLiteral("Żak");
    test::ModalDriver modal;
    // The handler runs while the form is modal inside OpenNewDeclaration(), so it must close the
    // form itself by OK or Cancel.
    modal.expect<TfrmEditPIT8AR_2016>([&](TfrmEditPIT8AR_2016& f) {
        EXPECT_EQ(f.GetPdfKind(), 12);
        EXPECT_EQ(text(f, "P1"), QStringLiteral("1234563218"));
        EXPECT_EQ(text(f, "P4"), QStringLiteral("2016"));
        EXPECT_EQ(text(f, "KOD_US"), QStringLiteral("0213"));
        EXPECT_TRUE(text(f, "P5").startsWith(QStringLiteral("Urząd Skarbowy Łódź-Bałuty")));
        EXPECT_TRUE(box(f, "P6_1") && !box(f, "P6_2"));
        EXPECT_TRUE(box(f, "P7_1") && !box(f, "P7_2"));
        EXPECT_EQ(text(f, "P8"), QStringLiteral("Firma testowa, 123456785"));
        EXPECT_DOUBLE_EQ(amount(f, 167), 33.0)
            << "type 12 and a small bill share row 14, their exact sum rounded once";
        // The March total, 177 + 2.
        EXPECT_DOUBLE_EQ(amount(f, 179), 33.0);
        EXPECT_DOUBLE_EQ(amount(f, 24), 1500.0) << "type 9: row 2, April";
        EXPECT_DOUBLE_EQ(amount(f, 73), 1700.0) << "type 10: row 6, May";
        EXPECT_DOUBLE_EQ(amount(f, 110), 1900.0) << "type 11: row 9, June";
        // April's fee, 189 + 3: 1500 gives 4, which leaves 1496 to pay in P204. May and June
        // follow in the next fields.
        EXPECT_DOUBLE_EQ(amount(f, 192), 4.0);
        EXPECT_DOUBLE_EQ(amount(f, 193), 5.0);
        EXPECT_DOUBLE_EQ(amount(f, 194), 6.0);
        EXPECT_DOUBLE_EQ(amount(f, 204), 1496.0);
        EXPECT_DOUBLE_EQ(amount(f, 206), 1894.0);
        EXPECT_DOUBLE_EQ(amount(f, 177), 0.0) << "January has no bill";
        EXPECT_EQ(text(f, "P213"), QStringLiteral("Anna"));
        EXPECT_EQ(text(f, "P214"), QStringLiteral("Żak"));

        // P9 is January of row 1, which had no bill. The typed 1000 must reach the January total
        // and give a fee of 3.
        typeInto(f, QStringLiteral("P9"), QStringLiteral("1000"), QStringLiteral("P10"));
        EXPECT_DOUBLE_EQ(amount(f, 177), 1000.0) << "a row the calculation leaves to the user";
        EXPECT_DOUBLE_EQ(amount(f, 189), 3.0);
        typeInto(f, QStringLiteral("P10"), QStringLiteral("abc"), QStringLiteral("P11"));
        EXPECT_DOUBLE_EQ(amount(f, 10), 0.0) << "text typed into an amount is refused";
        // April's tax is 1500, so a typed fee of 2000 would make the amount to pay -500; it is
        // held at 0. The edit also marks April, index 3, as the user's.
        typeInto(f, QStringLiteral("P192"), QStringLiteral("2000"), QStringLiteral("P193"));
        EXPECT_DOUBLE_EQ(amount(f, 204), 0.0) << "never below 0";
        EXPECT_TRUE(f.ManualFee()[3]);
        keepPages(f, QStringLiteral("pit8ar_2016_pdf"));
        // Recalculating rebuilds the rows from the bills, so the typed 1000 goes. April stays
        // marked as the user's, hence its fee is 0 and the full 1500 is due, while May still gets
        // its computed 5.
        f.btnPrzelicz->click();
        EXPECT_DOUBLE_EQ(amount(f, 9), 0.0) << "every category row is cleared";
        EXPECT_DOUBLE_EQ(amount(f, 192), 0.0) << "the user's fee is cleared and stays so";
        EXPECT_DOUBLE_EQ(amount(f, 204), 1500.0);
        EXPECT_DOUBLE_EQ(amount(f, 193), 5.0);
        // The progress window must be gone once the recalculation is over.
        EXPECT_EQ(frmProgressAll, nullptr);
        f.btnOK->click();
    });
    OpenNewDeclaration(typPit8AR, 2016);
    const int id = headerId();
    ASSERT_NE(id, 0);
    // Eight leading fields, the 206 from P9 to P214 and KOD_US make 215, stored under positions 0
    // to 214.
    EXPECT_EQ(values(id), 215) << "one row per field of the list";
    EXPECT_EQ(stored(id, 214), QStringLiteral("0213")) << "KOD_US last";
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 23);
    EXPECT_EQ(headerValue(id, "Wersja").toInt(), 6);
    EXPECT_EQ(headerValue(id, "Miesiac").toInt(), 3);
    EXPECT_EQ(headerValue(id, "Stan").toString(), QStringLiteral("niewysłana"));
    EXPECT_EQ(headerValue(id, "Nazwa").toString(), QStringLiteral("Deklaracja PIT - 8AR"));

    // "Dodaj" in a year that has a PIT-8AR opens it.
    test::ModalDriver again;
    again.expect<TfrmEditPIT8AR_2016>([&](TfrmEditPIT8AR_2016& f) {
        EXPECT_DOUBLE_EQ(amount(f, 167), 33.0);
        f.btnAnuluj->click();
    });
    // Cancelling must leave the saved declaration as the one header, with no second one added.
    OpenNewDeclaration(typPit8AR, 2016);
    EXPECT_EQ(headers(), 1);
}

TEST_F(Pit8ARPdfEditorTest, Kind25HasItsOwnRowsAndOneSignerField)
{
    // Replaces the 2016 set by the fixture's constructor, before the bills are written.
    useYear(2018);
    // Rodzaj 1 makes the firm a natural person: P7_2 is ticked instead of P7_1, and P8 shows
    // surname, first name and birth date.
    firmRecord.Rodzaj = 1;
    firmRecord.Nazwisko = QStringLiteral("Źrebiec");
    firmRecord.ImiePierwsze = QStringLiteral("Łucja");
    firmRecord.DataUrodzenia = QDate(1970, 3, 4);
    // Marked bills of different types meet in one row: 20 + 0.4 = 20.4, shown as 20.
    taxBill(3, QDate(2018, 1, 31), 20, true);
    taxBill(8, QDate(2018, 1, 5), 0.4, true);
    taxBill(9, QDate(2018, 2, 1), 30);
    taxBill(10, QDate(2018, 2, 28), 40);
    taxBill(11, QDate(2018, 12, 31), 50);
    taxBill(12, QDate(2018, 12, 1), 60);
    taxBill(12, QDate(2019, 1, 1), 70); // the next year
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT8AR_2018>([&](TfrmEditPIT8AR_2018& f) {
        EXPECT_EQ(f.GetPdfKind(), 25);
        EXPECT_TRUE(box(f, "P7_2") && !box(f, "P7_1"));
        EXPECT_EQ(text(f, "P8"), QStringLiteral("Źrebiec, Łucja, 04-03-1970"));
        EXPECT_DOUBLE_EQ(amount(f, 69), 20.0) << "small bills: row 6, 20.40 rounded once";
        EXPECT_DOUBLE_EQ(amount(f, 34), 30.0) << "type 9: row 3";
        EXPECT_DOUBLE_EQ(amount(f, 10), 40.0) << "type 10: row 1";
        EXPECT_DOUBLE_EQ(amount(f, 188), 50.0) << "type 11: row 15";
        EXPECT_DOUBLE_EQ(amount(f, 320), 60.0) << "type 12: row 26";
        // December holds the type 11 and type 12 bills, 50 + 60. The 70 dated 1 January 2019 must
        // not be in it.
        EXPECT_DOUBLE_EQ(amount(f, 332), 110.0);
        EXPECT_DOUBLE_EQ(amount(f, 344), 0.0) << "no fee without the option";
        EXPECT_DOUBLE_EQ(amount(f, 356), 110.0);
        // P357 joins first name and surname with a blank, so two empty names leave just the blank.
        EXPECT_EQ(text(f, "P357"), QStringLiteral(" ")) << "no signer: a single blank";
        keepPages(f, QStringLiteral("pit8ar_2018_pdf"));
        f.btnOK->click();
    });
    OpenNewDeclaration(typPit8AR, 2018);
    const int id = headerId();
    EXPECT_EQ(values(id), 358);
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 25);
    EXPECT_EQ(headerValue(id, "Wersja").toInt(), 8);
}

TEST_F(Pit8ARPdfEditorTest, Version22IsConvertedAndStoredWhenOpened)
{
    // The old layout numbers its values by field, so 21 is P21, and keeps one value for each pair
    // of boxes: "2" under 6 becomes P6_2 and "1" under 7 becomes P7_1. Dashes in P1 and decimal
    // commas are also converted.
    const int id = pit8Header(22, 2016);
    value(id, 1, 0, QStringLiteral("123-456-32-18"));
    value(id, 6, 0, QStringLiteral("2"));
    value(id, 7, 0, QStringLiteral("1"));
    value(id, 8, 0, QStringLiteral("Firma testowa"));
    value(id, 21, 40, QStringLiteral("15"));
    value(id, 81, 10, QStringLiteral("7,25"));
    value(id, 213, 0, QStringLiteral("Jan"));
    // The open call takes no id; it works on the header the register stands on.
    standOnHeader(id);
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT8AR_2016>([&](TfrmEditPIT8AR_2016& f) {
        EXPECT_EQ(text(f, "P1"), QStringLiteral("1234563218"));
        EXPECT_TRUE(box(f, "P6_2") && !box(f, "P6_1"));
        EXPECT_TRUE(box(f, "P7_1") && !box(f, "P7_2"));
        EXPECT_EQ(text(f, "P8"), QStringLiteral("Firma testowa"));
        EXPECT_DOUBLE_EQ(amount(f, 21), 15.0);
        EXPECT_DOUBLE_EQ(amount(f, 81), 7.25);
        EXPECT_EQ(text(f, "P213"), QStringLiteral("Jan"));
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit8AR, 2016);
    // The conversion writes to the database while opening, before the form is shown, so Cancel
    // can't undo it. Seven stored values have become a full set of 215.
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 23) << "stored although cancelled";
    EXPECT_EQ(headerValue(id, "Wersja").toInt(), 6);
    EXPECT_EQ(values(id), 215);
}

TEST_F(Pit8ARPdfEditorTest, Version24IsConvertedIn2018WithoutTheSeventhRow)
{
    useYear(2018);
    const int id = pit8Header(24, 2018);
    // These keys are positions in the kind 19 list, so 8 is P9 and 68 is P69, January of row 6.
    // Each row carries a different amount, which makes a row moved to the wrong place visible.
    const std::initializer_list<std::pair<int, const char*>> rows{{0, "123-456-32-18"}, {1, "2018"},
        {3, "False"}, {5, "True"}, {7, "Firma"}, {68, "11"}, {8, "12"}, {20, "13"}, {80, "14"},
        {92, "15,5"}, {104, "16"}, {164, "17"}, {176, "18,25"}, {188, "3"}, {200, "15,25"},
        {212, "Jan"}, {213, "Żółkiewski"}, {214, "0213"}};
    for (const auto& [idPola, text] : rows)
        value(id, idPola, QVariant(), QString::fromUtf8(text));
    standOnHeader(id);
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT8AR_2018>([&](TfrmEditPIT8AR_2018& f) {
        EXPECT_EQ(text(f, "P1"), QStringLiteral("1234563218"));
        // The stored rows hold False for P6_1 and nothing for P6_2, so the second box must be
        // derived from the first.
        EXPECT_TRUE(box(f, "P6_2") && !box(f, "P6_1"));
        EXPECT_TRUE(box(f, "P7_1"));
        EXPECT_EQ(text(f, "P8"), QStringLiteral("Firma"));
        // Rows move by meaning and not by number: old row 6 becomes row 1, row 2 becomes row 3 and
        // row 14 becomes row 26. This agrees with where bills of types 10, 9 and 12 go in the two
        // editions.
        EXPECT_DOUBLE_EQ(amount(f, 9), 11.0) << "from 68";
        EXPECT_DOUBLE_EQ(amount(f, 21), 12.0) << "from 8";
        EXPECT_DOUBLE_EQ(amount(f, 33), 13.0) << "from 20";
        EXPECT_DOUBLE_EQ(amount(f, 165), 15.5) << "from 92";
        EXPECT_DOUBLE_EQ(amount(f, 177), 16.0) << "from 104";
        EXPECT_DOUBLE_EQ(amount(f, 309), 17.0) << "from 164";
        EXPECT_DOUBLE_EQ(amount(f, 321), 18.25) << "from 176";
        EXPECT_DOUBLE_EQ(amount(f, 333), 3.0) << "from 188";
        EXPECT_DOUBLE_EQ(amount(f, 345), 15.25) << "from 200";
        // Scans all 26 rows, P9 to P320, and skips the six fields filled above, so the 14 from
        // position 80 can't turn up elsewhere. The totals from P321 on are outside the loop.
        for (int n = 9; n <= 320; ++n) {
            if (n != 9 && n != 21 && n != 33 && n != 165 && n != 177 && n != 309) {
                EXPECT_DOUBLE_EQ(amount(f, n), 0.0) << n << ": the seventh row (80) is dropped";
            }
        }
        // Two signer fields of the old layout become one, joined with a blank.
        EXPECT_EQ(text(f, "P357"), QStringLiteral("Jan Żółkiewski"));
        EXPECT_EQ(text(f, "KOD_US"), QStringLiteral("0213")) << "its leading zero kept";
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit8AR, 2018);
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 25);
    EXPECT_EQ(headerValue(id, "Wersja").toInt(), 8);
    EXPECT_EQ(values(id), 358);
}

TEST_F(Pit8ARPdfEditorTest, AYearWithoutAFormVersionSaysSo)
{
    const int id = pit8Header(25, 2020);
    // Only the year is changed; the header above already carries a known form version, so the
    // error comes from the year.
    A_Rok = 2020;
    standOnHeader(id);
    try {
        OpenDeclarationForEdit(typPit8AR, 2020);
        FAIL() << "no error";
    } catch (const sys::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Błąd w danych o wersjach pitów"));
    }
}
