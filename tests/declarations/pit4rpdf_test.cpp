/*
 * These tests check the PDF form of the PIT-4R declaration on three levels: the field lists and
 * forms of the kinds, the calculation over a bare record, and the editors working on a test
 * database. The calculation tests set fields by number, announce a change and read the derived
 * fields back. The editor tests first prepare payroll rows, bills or a stored header, then
 * register what to do in the modal form, and only then open the declaration. Many expectations
 * rest on field numbers, and the same number can play a different part in each kind, so a change
 * to a field list reaches nearly every test here.
 */
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pdfkit/qvdeclararationpreview.h"
#include "declarations/pit4r/edpit4r_v6.h"
#include "declarations/pit4r/edpit4r_v7.h"
#include "declarations/pit4r/edpit4r_v8.h"
#include "declarations/pit4r/pit4rpdfcalc.h"
#include "declfixture.h"

#include "common/msgbox.h"
#include "data/dmprc.h"
#include "platform/db/memorydataset.h"
#include "tests/support/sandbox.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>

namespace {

using decltest::flags;

// Joins the names in list order, so one string comparison catches a missing, an extra and a
// misplaced field alike.
QString fieldNames(const DeclarationDataList& list)
{
    QStringList names;
    for (const TDeclarationDataRecord& r : list)
        names << r.Nazwa;
    return names.join(QLatin1Char(' '));
}

// Both ends are included: numbered(9, 11) gives "P9 P10 P11".
QString numbered(int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << QStringLiteral("P%1").arg(n);
    return names.join(QLatin1Char(' '));
}

// The eight names that open each list. They fill positions 0 to 7, so in kinds 11, 21 and 26 P9
// stands at position 8, and from there on a field's position is its number minus one.
const QString Head = QStringLiteral("P1 P4 P5 P6_1 P6_2 P7_1 P7_2 P8");

// One record of a kind's form and the calculation over it, in edit state.
struct Record {
    // The calculation is handed the record here, which works because the record member is declared
    // first and so is constructed first.
    explicit Record(TDeklaracjaPdfKind kind)
        : calculation(record, Pit4RPdfEditionOfKind(kind))
    {
        // The fields have to exist before the dataset is opened, and a row has to be appended
        // before values can be set, so startNew comes last, with an editable row in place.
        BuildDeclarationRecord(record, ReadDeclarationFieldList(kind));
        record.open();
        record.append();
        calculation.startNew();
    }
    double at(int n) { return record.fieldByName(QStringLiteral("P%1").arg(n)).asFloat(); }
    void set(int n, double value)
    {
        record.fieldByName(QStringLiteral("P%1").arg(n)).setAsFloat(value);
    }
    // Keep this above the calculation: members are constructed in order of declaration and
    // destroyed in reverse, so the record outlives the calculation built over it.
    db::MemoryDataset record;
    Pit4RPdfCalculation calculation;
};

class Pit4RPdfListTest : public ::testing::Test {
public:
    // Held as a member so that the override of the program folder lasts for the whole test,
    // including the reading of field lists and forms.
    const ProgramFolderOverride program{QStringLiteral(ZENTARA_PROGRAM_FOLDER)};
};

} // namespace

// Pins names, order, types and amount format. Order matters as much as the names, because stored
// values are found by their position in the list: kind 11 has 8 + 163 + 1 = 172 fields, kind 26
// has 171 and kind 21 has 156.
TEST_F(Pit4RPdfListTest, FieldListsOfTheKindsAreFrozen)
{
    const struct {
        TDeklaracjaPdfKind kind;
        QString names;
    } lists[] = {
        {11, Head + QLatin1Char(' ') + numbered(9, 171) + QStringLiteral(" KOD_US")},
        {21, Head + QLatin1Char(' ') + numbered(9, 155) + QStringLiteral(" KOD_US")},
        {26, Head + QLatin1Char(' ') + numbered(9, 170) + QStringLiteral(" KOD_US")},
        {10,
            Head + QStringLiteral(" P9_1 P9_2 ") + numbered(10, 27)
                + QStringLiteral(" P28_1 P28_2 P28_3 P28_4 P28_5 ") + numbered(29, 79)
                + QStringLiteral(" KOD_US")},
    };
    for (const auto& l : lists) {
        SCOPED_TRACE(l.kind);
        const DeclarationDataList list = ReadDeclarationFieldList(l.kind);
        EXPECT_EQ(fieldNames(list), l.names);
        for (const TDeclarationDataRecord& r : list) {
            // The expected type starts as text and the first matching branch wins, so whatever no
            // branch claims, such as P169 to P171 of kind 11, must be text.
            const int n = GetFieldNumber(r.Nazwa);
            DeclarationFieldType expected = DeclarationFieldType::Text;
            // An underscore marks a check box, as in P6_1 or P28_3. KOD_US has one too, and the
            // test for the leading P keeps it out.
            if (r.Nazwa.contains(QLatin1Char('_')) && r.Nazwa.startsWith(QLatin1Char('P')))
                expected = DeclarationFieldType::Boolean;
            else if (l.kind == 10 && n == 4)
                expected = DeclarationFieldType::Integer;
            else if (l.kind == 10 && n == 16)
                expected = DeclarationFieldType::Date;
            else if (l.kind == 10 && n == 27)
                expected = DeclarationFieldType::Boolean;
            else if (l.kind == 10 && n >= 29 && n <= 77 && n != 64 && n != 73)
                expected = DeclarationFieldType::Float;
            else if (l.kind != 10 && ((n >= 9 && n <= 14) || (n >= 21 && n <= 26)))
                expected = DeclarationFieldType::Integer;
            else if (l.kind != 10 && n >= 15 && n <= (l.kind == 21 ? 152 : 168))
                expected = DeclarationFieldType::Float;
            EXPECT_EQ(int(r.Typ), int(expected)) << r.Nazwa.toStdString();
            if (r.Typ == DeclarationFieldType::Float) {
                EXPECT_EQ(r.Format, QStringLiteral("#,##0.00")) << r.Nazwa.toStdString();
            }
        }
    }
}

// Goes the whole way from record to paper: the form is loaded, filled and saved, and its text is
// then read back by an outside program. It needs pdftotext on the search path.
TEST_F(Pit4RPdfListTest, FilledStandInFormsPrintTheirFieldsWithPolishLetters)
{
    // Most of the accented letters here lie outside Latin-1, so an encoding or font that covers
    // only Western European letters would lose them.
    const QString payer = QStringLiteral("Źrebiec, Łucja Żółć, 04-03-1970");
    for (TDeklaracjaPdfKind kind : {10, 11, 21, 26}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(CheckDeclarationForm(kind), QString());
        db::MemoryDataset record{QStringLiteral("memDeklaracja")};
        BuildDeclarationRecord(record, ReadDeclarationFieldList(kind));
        record.open();
        record.append();
        record.fieldByName(QStringLiteral("P8")).setAsString(payer);
        record.fieldByName(QStringLiteral("P6_1")).setAsBoolean(true);
        // P33 is an amount in all four kinds, so one field serves to check the number format in
        // each.
        record.fieldByName(QStringLiteral("P33")).setAsFloat(1234.5);
        db::DataSource source(&record);
        TQvPdfDeklaracji descriptor;
        descriptor.Kind = kind;
        descriptor.Source = &source;
        TQvDeclararationPreview preview;
        // An assertion, not an expectation, because the steps below all work on the loaded
        // document.
        ASSERT_TRUE(preview.LoadMainDocument(kind, descriptor.DocumentId));
        preview.ApplyDisplayFormats(descriptor);
        preview.Pdf.SelectDocument(descriptor.DocumentId);
        preview.FillFormFields(&record, QString());
        const test::TempDir dir;
        const QString file = dir.file(QStringLiteral("wypelniony.pdf"));
        ASSERT_TRUE(preview.Pdf.SaveToFile(file));
        QProcess pdftotext;
        // The dash as output name makes pdftotext write to standard output, which is read below as
        // UTF-8.
        pdftotext.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        ASSERT_TRUE(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        EXPECT_TRUE(text.contains(payer)) << text.left(1500).toStdString();
        const QString shown = record.fieldByName(QStringLiteral("P33")).displayText();
        // Only the two ends are compared, which leaves the thousands separator open. The whole
        // displayed text, separator included, is then searched for in the PDF.
        EXPECT_TRUE(
            shown.startsWith(QStringLiteral("1")) && shown.endsWith(QStringLiteral("234,50")))
            << shown.toStdString();
        EXPECT_TRUE(text.contains(shown)) << "the amount in its format";
        EXPECT_TRUE(text.contains(QStringLiteral("FORMULARZ ZASTĘPCZY")));
        // pdftotext ends each page with a form feed, so counting them counts the pages that were
        // really written.
        EXPECT_EQ(text.count(QLatin1Char('\f')), preview.Pdf.PageCount());
        for (int page = 1; page <= preview.Pdf.PageCount(); ++page) {
            preview.Pdf.SelectPage(page);
            test::keepImage(preview.Pdf.RenderPageToImage(150),
                QStringLiteral("formularz_%1_strona%2").arg(kind).arg(page));
        }
    }
}

// The remuneration follows the transfer at 0.3 percent, rounded to whole units: 500 gives 1.5 and
// so 2, 166 gives 0.498 and so 0, 167 gives 0.501 and so 1. Due is the transfer less the
// remuneration.
TEST_F(Pit4RPdfListTest, RemunerationForPayingOnTimeRoundsHalfUpAndDueStaysAtLeastZero)
{
    // Per edition: the first month's tax field, a field added to the
    // transfer, one subtracted, the transfer, remuneration and due fields.
    const struct {
        TDeklaracjaPdfKind kind;
        int tax, added, subtracted, transfer, commission, due;
    } editions[] = {{11, 15, 69, 57, 133, 145, 157}, {21, 15, 69, 57, 117, 129, 141},
        {26, 15, 93, 81, 133, 145, 157}};
    const struct {
        double tax, subtracted, commission, due;
    } cases[] = {{500.00, 0, 2, 498}, {166.00, 0, 0, 166}, {167.00, 0, 1, 166},
        {100.00, 150.00, 0, 0}, {0.5, 0, 0, 0.5}};
    for (const auto& e : editions) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << e.kind << " " << c.tax);
            Record r(e.kind);
            r.set(e.tax, c.tax);
            r.set(e.subtracted, c.subtracted);
            // An empty name stands for no particular field and recomputes the derived ones. The
            // second argument switches the remuneration on; with false it stays at zero.
            r.calculation.FieldValueChanged(QString(), true);
            EXPECT_DOUBLE_EQ(r.at(e.transfer), std::max(0.0, c.tax - c.subtracted));
            EXPECT_DOUBLE_EQ(r.at(e.commission), c.commission);
            EXPECT_DOUBLE_EQ(r.at(e.due), c.due);
            // A remuneration larger than the tax leaves nothing due.
            r.set(e.commission, 1000.0);
            // Naming the remuneration field is what marks its month as edited by the user. Setting
            // the value in the record alone does not pass through this call.
            r.calculation.FieldValueChanged(QStringLiteral("P%1").arg(e.commission), true);
            EXPECT_DOUBLE_EQ(r.at(e.commission), 1000.0) << "typed, kept";
            EXPECT_DOUBLE_EQ(r.at(e.due), 0.0);
            // The larger transfer would call for a different remuneration: with a tax of 500 it
            // becomes 2500, which gives 7.5 and so 8. The typed 1000 has to survive that.
            r.set(e.added, 2000.0);
            r.calculation.FieldValueChanged(QStringLiteral("P%1").arg(e.added), true);
            EXPECT_DOUBLE_EQ(r.at(e.commission), 1000.0) << "the user's month is not recomputed";
            // The flags are indexed from zero by month, so 0 is January and 1 February.
            EXPECT_TRUE(r.calculation.CommissionEditedByUser[0]);
            EXPECT_FALSE(r.calculation.CommissionEditedByUser[1]);
        }
    }
}

// The inputs are mostly distinct powers of two, so a field that is left out, counted twice or
// given the wrong sign shifts the total by a recognisable amount. The signs differ between kinds:
// P81 is added in kind 11 but subtracted in 21 and 26, and P109 is added in 11 but subtracted in
// 26.
TEST_F(Pit4RPdfListTest, SumsOfEachEditionReadItsOwnColumns)
{
    // Kind 11: row 3 = advances + P33; P133 adds P69, P81 (January to April),
    // P109, P121 and subtracts P57, P85, P97.
    Record v6(11);
    for (const auto& [n, value] :
        std::initializer_list<std::pair<int, double>>{{15, 100}, {33, 10}, {69, 1}, {81, 2},
            {109, 4}, {121, 8}, {57, 16}, {85, 0.5}, {97, 0.25}, {32, 7}, {44, 3}, {88, 9}})
        v6.set(n, value);
    v6.calculation.FieldValueChanged(QString(), false);
    EXPECT_DOUBLE_EQ(v6.at(45), 110.0);
    // This comes to 108.25. P88 was set to 9 as well, but it belongs to April and must not reach
    // January's transfer.
    EXPECT_DOUBLE_EQ(v6.at(133), 110.0 + 1 + 2 + 4 + 8 - 16 - 0.5 - 0.25);
    // December's row: P32 + P44 = 7 + 3. It shows that the sums run on to the last month.
    EXPECT_DOUBLE_EQ(v6.at(56), 10.0);
    EXPECT_DOUBLE_EQ(v6.at(145), 0.0) << "without the option nothing is computed";
    // With no remuneration to take off, due equals the transfer.
    EXPECT_DOUBLE_EQ(v6.at(157), v6.at(133));

    // Kind 26: the month total adds the bill columns; P105-P108 only in 1-4.
    Record v8(26);
    for (const auto& [n, value] : std::initializer_list<std::pair<int, double>>{{27, 100}, {39, 10},
             {51, 20}, {63, 40}, {93, 1}, {81, 2}, {109, 4}, {121, 8}, {105, 50}})
        v8.set(n, value);
    v8.calculation.FieldValueChanged(QString(), false);
    EXPECT_DOUBLE_EQ(v8.at(75), 170.0) << "July: P27 + P39 + P51 + P63";
    // January's own total is zero here, so the 37 expected in P133 comes from the surcharge and
    // the correction fields alone.
    EXPECT_DOUBLE_EQ(v8.at(69), 0.0);
    EXPECT_DOUBLE_EQ(v8.at(133), 50.0 + 1 - 2 - 4 - 8) << "January with its surcharge";
    EXPECT_DOUBLE_EQ(v8.at(139), 170.0);

    // Kind 21: P117 = P69 + P45 + P105 + P93 - (P81 + P57).
    Record v7(21);
    for (const auto& [n, value] : std::initializer_list<std::pair<int, double>>{
             {15, 100}, {69, 1}, {105, 2}, {93, 4}, {81, 8}, {57, 16}})
        v7.set(n, value);
    v7.calculation.FieldValueChanged(QString(), false);
    // The 100 typed in P15 arrives through the row sum in P45, and the result is 83.
    EXPECT_DOUBLE_EQ(v7.at(117), 100.0 + 1 + 2 + 4 - 8 - 16);
}

// ClearMonthlyPositions differs by edition. Kind 11 keeps what the user typed in P33 and P97 and
// clears only the remuneration among the fields tried, while kinds 21 and 26 clear the entries
// tried here.
TEST_F(Pit4RPdfListTest, RecalculatingClearsTheUsersEntriesOnlyFromKind21On)
{
    const struct {
        TDeklaracjaPdfKind kind;
        int userEntry;
        bool cleared;
    } cases[] = {{11, 33, false}, {11, 97, false}, {11, 145, true}, {21, 81, true}, {26, 81, true},
        {26, 104, true}, {26, 33, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " P" << c.userEntry);
        Record r(c.kind);
        r.set(c.userEntry, 12.5);
        r.calculation.ClearMonthlyPositions();
        EXPECT_DOUBLE_EQ(r.at(c.userEntry), c.cleared ? 0.0 : 12.5);
    }
}

// The argument is the zero-based position in the field list of kind 21, not the field number: 1 is
// P4, 7 is P8, 151 is P152 and 155 is KOD_US.
TEST_F(Pit4RPdfListTest, Kind21RowsAreTypedForTheConversion)
{
    EXPECT_EQ(Pit4RPdfCalculation::Kind21RowTyp(0), WartoscText);
    EXPECT_EQ(Pit4RPdfCalculation::Kind21RowTyp(1), WartoscInteger);
    EXPECT_EQ(Pit4RPdfCalculation::Kind21RowTyp(7), WartoscText);
    EXPECT_EQ(Pit4RPdfCalculation::Kind21RowTyp(8), WartoscCurrency);
    EXPECT_EQ(Pit4RPdfCalculation::Kind21RowTyp(151), WartoscCurrency);
    EXPECT_EQ(Pit4RPdfCalculation::Kind21RowTyp(152), WartoscText);
    // Read as a number, a code such as 0213 would become 213.
    EXPECT_EQ(Pit4RPdfCalculation::Kind21RowTyp(155), WartoscText)
        << "the tax-office code keeps its leading zero";
    // Kind 10 has a field list and a form but no edition of this calculation, and asking for one
    // throws.
    EXPECT_THROW(Pit4RPdfEditionOfKind(10), sys::Error);
}

namespace {

// The PIT-4R register of 2016 with the paid employee (a 200.00 advance each
// month) and the stand-in forms.
class Pit4RPdfEditorTest : public decltest::DeclarationTest {
public:
    // Member initializers run before this body, so the program folder is already overridden and
    // emp's initial zero does not undo the value set by useYear.
    Pit4RPdfEditorTest() { useYear(2016); }

    // Sets the global year and browse kind together with the firm's tax office. Each call also
    // writes a new paid employee, so a test that calls it again for 2018 works with a second one,
    // and emp then refers to that one.
    void useYear(int year)
    {
        A_Rok = year;
        BrowseKind = bkPity_4_Browse;
        firmRecord.KOD_US = QStringLiteral("0213");
        firmRecord.USNazwa = QStringLiteral("Urząd Skarbowy Łódź-Bałuty");
        emp = decltest::writePaidEmployee(*session, firm, year);
    }

    // Writes only the header and returns its ID. The tests add the field values themselves, in the
    // layout of the version they want converted.
    int pit4Header(int ver, int year)
    {
        return int(addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Nazwa"), QStringLiteral("Deklaracja PIT-4R")},
                {QStringLiteral("Rok"), year}, {QStringLiteral("Miesiac"), 12},
                {QStringLiteral("Typ"), int(typPit4R)}, {QStringLiteral("Ver"), ver}}));
    }
    QVariant headerValue(int id, const char* column)
    {
        // A column name cannot be bound as a parameter, so it is put into the statement text, and
        // only the ID is bound. Pass nothing but literal column names.
        return session->scalar(
            QStringLiteral("SELECT %1 FROM \"f0027Y&D\" WHERE ID = :i").arg(QLatin1String(column)),
            {{QStringLiteral("i"), id}}, firm);
    }
    int headerId() { return decltest::storedHeader(*session, firm, typPit4R); }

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
    // Types `text` into the editor over the field and leaves it for `next`.
    static void typeInto(
        TfrmQvYdPitEditParentPDF& f, const QString& name, const QString& typed, const QString& next)
    {
        // The editors are found by object name, a fixed prefix plus the field name. A failed
        // assertion leaves only this helper, not the calling test.
        auto* edit = f.findChild<QLineEdit*>(QStringLiteral("TmpCompDekl") + name);
        auto* other = f.findChild<QWidget*>(QStringLiteral("TmpCompDekl") + next);
        ASSERT_TRUE(edit && other) << name.toStdString();
        edit->setFocus();
        QCoreApplication::processEvents();
        edit->selectAll();
        test::typeText(edit, typed);
        // The tests read the record after the focus has moved on, so typing alone is not enough.
        // The event loop runs several times to let queued events, and those they post in turn,
        // finish before the caller looks.
        other->setFocus();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    int emp = 0;
    const ProgramFolderOverride program{QStringLiteral(ZENTARA_PROGRAM_FOLDER)};
};

} // namespace

// Years up to 2017 get kind 11 and years from 2018 kind 26. None of the years tried leads to kind
// 21, which has to be requested by its number.
TEST_F(Pit4RPdfEditorTest, TheFactoryChoosesTheEditionByYearAndKind)
{
    const struct {
        int year;
        TDeklaracjaPdfKind kind;
    } years[] = {{2015, 11}, {2017, 11}, {2018, 26}, {2019, 26}, {2025, 26}};
    for (const auto& y : years) {
        IQvYdEdytorDeklaracji* editor = nullptr;
        CreatePit4Editor(y.year, editor);
        // The cast succeeds for the editor of kind 26 as well, so it cannot tell the two apart;
        // the check of GetPdfKind does.
        auto* form = dynamic_cast<TfrmEditPIT4R_V6*>(editor);
        ASSERT_NE(form, nullptr) << y.year;
        EXPECT_EQ(form->GetPdfKind(), y.kind) << y.year;
        editor->Release();
    }
    IQvYdEdytorDeklaracji* v7 = nullptr;
    CreatePdfDeclarationEditor(21, v7);
    ASSERT_NE(dynamic_cast<TfrmEditPIT4R_V7*>(v7), nullptr);
    v7->Release();
    // Three numberings meet here: the stored Ver 9 is Wersja 8, and that is printed on kind 26.
    EXPECT_EQ(WersjaFromVer(typPit4R, 9), 8);
    EXPECT_EQ(PdfKindFromWersja(typPit4R, 8), 26);
}

// Follows one declaration from payroll data through typing and recalculation to the stored rows,
// then opens it again.
TEST_F(Pit4RPdfEditorTest, NewDeclarationOf2016IsComputedCorrectedAndSaved)
{
    // A second row of the employee in March, with income too: its tax counts,
    // the employee once; a surcharge in May appears nowhere.
    payrollRow(emp, 3,
        {{QStringLiteral("Przychod"), 100.0}, {QStringLiteral("Podatek"), 15.0},
            {QStringLiteral("OpcjeEtatow"), flags()}},
        2016);
    // Zero income keeps this row out of the employee count, while its overpayment of 4 still
    // reaches P89, the field for May.
    payrollRow(emp, 5,
        {{QStringLiteral("Przychod"), 0.0}, {QStringLiteral("Podat_pit40Doplata"), 70.0},
            {QStringLiteral("Podat_pit40NadplataZal"), 4.0},
            {QStringLiteral("OpcjeEtatow"), flags()}},
        2016);
    const int contract6 = contract(emp, 6);
    const int contract9 = contract(emp, 9);
    const int contract7 = contract(emp, 7);
    bill(emp, contract6, QDate(2016, 7, 5), {{QStringLiteral("Podatek"), 18.0}});
    bill(emp, contract9, QDate(2016, 7, 5), {{QStringLiteral("Podatek"), 500.0}});
    bill(emp, contract7, QDate(2016, 8, 5), {{QStringLiteral("Podatek"), 27.0}});
    // Differs from the bill before it by option 31, which keeps its 900 out of August's P116.
    bill(emp, contract7, QDate(2016, 8, 6),
        {{QStringLiteral("Podatek"), 900.0}, {QStringLiteral("OpcjeZlec"), flags({31})}});
    CurrentFirmOptions.chbTerminoweOplacaniePodatku = true;
    firmRecord.NIP = QStringLiteral("123-456-32-18");
    test::ModalDriver modal;
    // Registered before the declaration is opened, because the form is modal and the test gets
    // control back only once it is closed. The handler must therefore end by pressing a button.
    modal.expect<TfrmEditPIT4R_V6>([&](TfrmEditPIT4R_V6& f) {
        EXPECT_EQ(f.GetPdfKind(), 11);
        EXPECT_EQ(text(f, "P1"), QStringLiteral("1234563218"));
        EXPECT_EQ(text(f, "P4"), QStringLiteral("2016"));
        EXPECT_EQ(text(f, "KOD_US"), QStringLiteral("0213"));
        EXPECT_TRUE(text(f, "P5").startsWith(QStringLiteral("Urząd Skarbowy Łódź-Bałuty")));
        EXPECT_TRUE(box(f, "P6_1") && !box(f, "P6_2"));
        EXPECT_TRUE(box(f, "P7_1") && !box(f, "P7_2"));
        EXPECT_EQ(text(f, "P8"), QStringLiteral("Firma testowa, 123456785"));
        EXPECT_EQ(f.memDeklaracja.fieldByName(QStringLiteral("P11")).asInteger(), 1) << "March";
        EXPECT_EQ(f.memDeklaracja.fieldByName(QStringLiteral("P13")).asInteger(), 1)
            << "May: a row without income counts no employee";
        // March holds the regular advance of 200 and the 15 of the second row.
        EXPECT_DOUBLE_EQ(amount(f, 17), 215.0);
        EXPECT_DOUBLE_EQ(amount(f, 85), 0.0);
        EXPECT_DOUBLE_EQ(amount(f, 89), 4.0) << "the overpayment of May";
        // These four fields cover January to April only, so a surcharge in May has no place to go.
        for (int n = 81; n <= 84; ++n)
            EXPECT_DOUBLE_EQ(amount(f, n), 0.0) << "May's surcharge is in no field";
        EXPECT_DOUBLE_EQ(amount(f, 127), 18.0) << "type 6 in July";
        EXPECT_DOUBLE_EQ(amount(f, 115), 0.0) << "types 9-12 count nowhere";
        EXPECT_DOUBLE_EQ(amount(f, 116), 27.0) << "type 7, the flat-rate bill left out";
        EXPECT_DOUBLE_EQ(amount(f, 133), 200.0);
        EXPECT_DOUBLE_EQ(amount(f, 145), 1.0) << "0.6 rounded";
        typeInto(f, QStringLiteral("P33"), QStringLiteral("300"), QStringLiteral("P34"));
        EXPECT_DOUBLE_EQ(amount(f, 45), 500.0);
        EXPECT_DOUBLE_EQ(amount(f, 133), 500.0);
        EXPECT_DOUBLE_EQ(amount(f, 145), 2.0) << "1.5 rounds half up";
        typeInto(f, QStringLiteral("P34"), QStringLiteral("abc"), QStringLiteral("P35"));
        EXPECT_DOUBLE_EQ(amount(f, 34), 0.0) << "text typed into an amount is refused";
        typeInto(f, QStringLiteral("P146"), QStringLiteral("7"), QStringLiteral("P147"));
        EXPECT_DOUBLE_EQ(amount(f, 146), 7.0);
        // February's transfer of 200 less the 7 just typed.
        EXPECT_DOUBLE_EQ(amount(f, 158), 193.0);
        EXPECT_TRUE(f.CommissionEditedByUser()[1]);
        for (int page = 0; page < f.pgcMain->count(); ++page) {
            f.pgcMain->setCurrentIndex(page);
            test::keepScreenshot(&f, QStringLiteral("pit4r_2016_pdf_strona%1").arg(page + 1));
        }
        // Recalculation clears the typed 7 but not the mark on the month, so February stays at
        // zero. January was never typed over and is computed afresh from the 500 that P33 still
        // contributes to.
        f.btnPrzelicz->click();
        EXPECT_DOUBLE_EQ(amount(f, 33), 300.0) << "the user's column stays";
        EXPECT_DOUBLE_EQ(amount(f, 146), 0.0) << "cleared, and the month stays the user's";
        EXPECT_DOUBLE_EQ(amount(f, 145), 2.0);
        f.btnOK->click();
    });
    OpenNewDeclaration(typPit4R, 2016);
    const int id = headerId();
    ASSERT_NE(id, 0);
    EXPECT_EQ(values(id), 172) << "one row per field of the list";
    // The position of P33: eight leading fields, then P9 at position 8, hence 8 + 24 = 32.
    EXPECT_EQ(stored(id, 32), QStringLiteral("300")) << "P33 is field 32";
    EXPECT_EQ(stored(id, 171), QStringLiteral("0213")) << "KOD_US last";
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 7);
    EXPECT_EQ(headerValue(id, "Wersja").toInt(), 6);
    EXPECT_EQ(headerValue(id, "Stan").toString(), QStringLiteral("niewysłana"));
    EXPECT_EQ(headerValue(id, "Nazwa").toString(), QStringLiteral("Deklaracja PIT-4R"));

    // "Dodaj" in a year that has a PIT-4R opens it.
    test::ModalDriver again;
    // The stored 300 shows that the existing declaration was loaded and not computed anew.
    again.expect<TfrmEditPIT4R_V6>([&](TfrmEditPIT4R_V6& f) {
        EXPECT_DOUBLE_EQ(amount(f, 33), 300.0);
        f.btnAnuluj->click();
    });
    OpenNewDeclaration(typPit4R, 2016);
    EXPECT_EQ(headers(), 1);
}

// Rodzaj 1 turns the payer into a natural person: P7_2 is ticked in place of P7_1, and P8 is built
// from surname, first name and birth date, with the day first.
TEST_F(Pit4RPdfEditorTest, ANaturalPersonPayerAndTheSignerFromTheOptions)
{
    firmRecord.Rodzaj = 1;
    firmRecord.Nazwisko = QStringLiteral("Źrebiec");
    firmRecord.ImiePierwsze = QStringLiteral("Łucja");
    firmRecord.DataUrodzenia = QDate(1970, 3, 4);
    CurrentFirmOptions.edtPit4Imie = QStringLiteral("Anna");
    CurrentFirmOptions.edtPit4Nazwisko = QStringLiteral("Żak");
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT4R_V6>([&](TfrmEditPIT4R_V6& f) {
        EXPECT_TRUE(box(f, "P7_2") && !box(f, "P7_1"));
        EXPECT_EQ(text(f, "P8"), QStringLiteral("Źrebiec, Łucja, 04-03-1970"));
        // Kind 11 keeps the signer's first name and surname in two fields; kind 26 has both in
        // P170.
        EXPECT_EQ(text(f, "P170"), QStringLiteral("Anna"));
        EXPECT_EQ(text(f, "P171"), QStringLiteral("Żak"));
        f.btnAnuluj->click();
    });
    OpenNewDeclaration(typPit4R, 2016);
    EXPECT_EQ(headers(), 0) << "a cancelled new declaration leaves no header";
}

// Here the stored rows go by field number, so row 15 becomes P15. One letter stands for a pair of
// boxes: T ticks the first, N the second. Amounts carry a decimal comma.
TEST_F(Pit4RPdfEditorTest, Version6IsConvertedAndStoredWhenOpened)
{
    const int id = pit4Header(6, 2016);
    value(id, 1, 0, QStringLiteral("1234563218"));
    value(id, 6, 0, QStringLiteral("T"));
    value(id, 7, 0, QStringLiteral("N"));
    value(id, 15, 10, QStringLiteral("450,5"));
    value(id, 9, 40, QStringLiteral("3"));
    value(id, 170, 0, QStringLiteral("Jan"));
    standOnHeader(id);
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT4R_V6>([&](TfrmEditPIT4R_V6& f) {
        EXPECT_TRUE(box(f, "P6_1") && !box(f, "P6_2"));
        EXPECT_TRUE(box(f, "P7_2") && !box(f, "P7_1"));
        EXPECT_DOUBLE_EQ(amount(f, 15), 450.5);
        EXPECT_EQ(f.memDeklaracja.fieldByName(QStringLiteral("P9")).asInteger(), 3);
        EXPECT_EQ(text(f, "P170"), QStringLiteral("Jan"));
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit4R, 2016);
    // The conversion is written when the declaration is opened, so cancelling the form does not
    // undo it.
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 7) << "stored although cancelled";
    EXPECT_EQ(headerValue(id, "Wersja").toInt(), 6);
    EXPECT_EQ(values(id), 172);
}

// Rows of version 8 go by position in the list of kind 21, so position 14 is P15 and position 92
// is P93. Kind 26 orders its columns differently, and the conversion has to move values to other
// field numbers as well as retype them.
TEST_F(Pit4RPdfEditorTest, Version8IsConvertedIn2018KeepingTheTaxOfficeCode)
{
    useYear(2018);
    const int id = pit4Header(8, 2018);
    const std::initializer_list<std::pair<int, const char*>> rows{{0, "1234563218"}, {1, "2018"},
        {3, "True"}, {5, "False"}, {14, "300"}, {32, "15"}, {92, "40"}, {104, "7"}, {56, "5"},
        {116, "350"}, {153, "Jan"}, {154, "Żółkiewski"}, {155, "0213"}};
    for (const auto& [idPola, text] : rows)
        value(id, idPola, QVariant(), QString::fromUtf8(text));
    standOnHeader(id);
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT4R_V8>([&](TfrmEditPIT4R_V8& f) {
        EXPECT_TRUE(box(f, "P6_1"));
        // Only the False for P7_1 was stored, yet P7_2 comes out ticked.
        EXPECT_TRUE(box(f, "P7_2"));
        EXPECT_DOUBLE_EQ(amount(f, 15), 300.0);
        EXPECT_DOUBLE_EQ(amount(f, 33), 15.0);
        EXPECT_DOUBLE_EQ(amount(f, 45), 40.0) << "from position 92";
        EXPECT_DOUBLE_EQ(amount(f, 57), 7.0) << "from position 104";
        EXPECT_DOUBLE_EQ(amount(f, 81), 5.0) << "from position 56";
        // The sum of the four columns: 300 + 15 + 40 + 7.
        EXPECT_DOUBLE_EQ(amount(f, 69), 362.0) << "the month total recomputed";
        // Carried over, not recomputed: the new columns would give 362 - 5 = 357.
        EXPECT_DOUBLE_EQ(amount(f, 133), 350.0) << "from position 116";
        // Positions 153 and 154, two fields in the old list, are joined by a space into one.
        EXPECT_EQ(text(f, "P170"), QStringLiteral("Jan Żółkiewski"));
        EXPECT_EQ(text(f, "KOD_US"), QStringLiteral("0213"));
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit4R, 2018);
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 9);
    EXPECT_EQ(headerValue(id, "Wersja").toInt(), 8);
}

// April's total is the advance of 200 plus the bill of 27. Unlike in kind 11, recalculation also
// clears the user's column, so typing 27 into P84 lowers the transfer to 200 and the button brings
// it back to 227.
TEST_F(Pit4RPdfEditorTest, V8CountsType7BillsAndPrzeliczClearsTheUsersEntries)
{
    useYear(2018);
    const int contract7 = contract(emp, 7);
    bill(emp, contract7, QDate(2018, 4, 5), {{QStringLiteral("Podatek"), 27.0}});
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT4R_V8>([&](TfrmEditPIT4R_V8& f) {
        EXPECT_EQ(f.GetPdfKind(), 26);
        EXPECT_DOUBLE_EQ(amount(f, 48), 27.0);
        EXPECT_DOUBLE_EQ(amount(f, 72), 227.0);
        typeInto(f, QStringLiteral("P84"), QStringLiteral("27"), QStringLiteral("P85"));
        EXPECT_DOUBLE_EQ(amount(f, 136), 200.0);
        for (int page = 0; page < f.pgcMain->count(); ++page) {
            f.pgcMain->setCurrentIndex(page);
            test::keepScreenshot(&f, QStringLiteral("pit4r_2018_pdf_strona%1").arg(page + 1));
        }
        f.btnPrzelicz->click();
        EXPECT_DOUBLE_EQ(amount(f, 84), 0.0);
        EXPECT_DOUBLE_EQ(amount(f, 136), 227.0);
        f.btnOK->click();
    });
    OpenNewDeclaration(typPit4R, 2018);
    const int id = headerId();
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 9);
    EXPECT_EQ(values(id), 171);
}

// Two different outcomes: opening a stored declaration of 2020 throws, while a new one for 2003
// only shows a message and returns.
TEST_F(Pit4RPdfEditorTest, AYearWithoutAFormVersionOrAFormSaysSo)
{
    const int id = pit4Header(9, 2020);
    A_Rok = 2020;
    standOnHeader(id);
    // Caught by hand because the text of the error is compared too, not just its type.
    try {
        OpenDeclarationForEdit(typPit4R, 2020);
        FAIL() << "no error";
    } catch (const sys::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Błąd w danych o wersjach pitów"));
    }
    A_Rok = 2003;
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Brak formularza deklaracji PIT-4 dla roku 2003."));
    OpenNewDeclaration(typPit4R, 2003);
}

// Runs the editor of kind 21 without showing it: the data sources are set, the datasets opened and
// the values loaded for printing, in that order.
TEST_F(Pit4RPdfEditorTest, AVersion8DeclarationPrintsOnKind21AndIsAskedAboutWhenEdited)
{
    useYear(2018);
    const int id = pit4Header(8, 2018);
    value(id, 0, QVariant(), QStringLiteral("1234563218"));
    value(id, 8, QVariant(), QStringLiteral("1"));
    standOnHeader(id);
    IQvYdEdytorDeklaracji* editor = nullptr;
    CreatePdfDeclarationEditor(21, editor);
    auto* v7 = dynamic_cast<TfrmEditPIT4R_V7*>(editor);
    ASSERT_NE(v7, nullptr);
    v7->SetDataSources(firm, DmPrcGetBrowseSrc(), DmPrcGetEditSrc());
    v7->OpenDataSets();
    EXPECT_TRUE(v7->LoadForPrinting()) << "printing reads its own version";
    EXPECT_EQ(text(*v7, "P1"), QStringLiteral("1234563218"));
    EXPECT_EQ(v7->memDeklaracja.fieldByName(QStringLiteral("P9")).asInteger(), 1);
    v7->Release();
    // Opening the same version for editing would raise Ver to 9; loading it for printing must
    // leave the header as it was.
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 8) << "printing changes nothing";
}
