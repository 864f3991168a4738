/*
 * Checks the PIT-11 editors for 2016 and 2018 that work on a PDF form, from the helper functions
 * to full runs of creating, saving, reopening and converting a declaration. The form keeps its
 * values in the memDeklaracja record; saving writes one "f0028Y&D" row per field under a header in
 * "f0027Y&D". Those rows are numbered by the field's zero-based place in the field list and not by
 * the printed position, so P29 is row 32 in the 2016 layout. The year in A_Rok has to be set
 * before a declaration is opened, either by the test or by paidIn.
 */
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pit11/edpit11_2016.h"
#include "declfixture.h"

#include "common/msgbox.h"
#include "data/dmprc.h"
#include "platform/db/memorydataset.h"
#include "tests/support/sandbox.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>

namespace {

using decltest::flags;

class Pit11PdfTest : public decltest::DeclarationTest {
public:
    Pit11PdfTest()
        : program(QStringLiteral(ZENTARA_PROGRAM_FOLDER))
    {
    }

    // An employee with a tax office on the card and a payroll row of March of
    // `year`: 3000 income, 500 of it with 50% costs, 200 of contracts, 100 of
    // leave pay, a taxed addition of 300.
    int paidIn(int year)
    {
        // Sets the global year as a side effect, so tests that call paidIn do not set it
        // themselves.
        A_Rok = year;
        // The Polish letters are deliberate test data: the name has to arrive unchanged in P15.
        const int e = employee(QStringLiteral("Żółkiewska"),
            {{QStringLiteral("PESEL"), QStringLiteral("80010112340")},
                {QStringLiteral("USNazwa"), QStringLiteral("Urząd Skarbowy Łódź-Bałuty")},
                {QStringLiteral("KOD_US"), QStringLiteral("1008")}});
        list(year, 3, QDate(year, 3, 28));
        payrollRow(e, 3,
            {{QStringLiteral("OpcjeEtatow"), flags()}, {QStringLiteral("Przychod"), 3000.0},
                {QStringLiteral("Przychod50"), 500.0}, {QStringLiteral("ZPrzychod"), 200.0},
                {QStringLiteral("SwiadczenieUrlop"), 100.0},
                {QStringLiteral("DodatDodatek1_1"), 300.0}},
            year);
        return e;
    }

    static double amount(TfrmQvYdPitEditParentPDF& f, const char* name)
    {
        return f.memDeklaracja.fieldByName(QLatin1String(name)).asFloat();
    }
    static bool box(TfrmQvYdPitEditParentPDF& f, const char* name)
    {
        return f.memDeklaracja.fieldByName(QLatin1String(name)).asBoolean();
    }
    // Types `text` into the editor over the field and leaves it for `next`.
    static void typeInto(
        TfrmQvYdPitEditParentPDF& f, const char* name, const QString& text, const char* next)
    {
        // The editors are found by object name, built from a prefix and the field name, such as
        // "TmpCompDeklP29".
        auto* edit = f.findChild<QLineEdit*>(QStringLiteral("TmpCompDekl") + QLatin1String(name));
        auto* other = f.findChild<QWidget*>(QStringLiteral("TmpCompDekl") + QLatin1String(next));
        ASSERT_TRUE(edit && other) << name;
        edit->setFocus();
        QCoreApplication::processEvents();
        // Selecting everything makes the typed text replace the old amount instead of joining it.
        edit->selectAll();
        test::typeText(edit, text);
        // Derived fields are recomputed when the editor loses focus, so `next` must be a different
        // field. The event rounds below let that finish before the caller reads a result.
        other->setFocus();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Rows saved by these editors have no Typ, so this count should match values() after a save.
    int typNull(int parent)
    {
        return count(firm, QStringLiteral("f0028Y&D"),
            QStringLiteral("ID_Parent = :p AND Typ IS NULL"), {{QStringLiteral("p"), parent}});
    }
    QVariant headerValue(int id, const char* column)
    {
        // A column name cannot be a bound parameter, so it is put into the text; the ID is bound
        // as usual.
        return session->scalar(
            QStringLiteral("SELECT %1 FROM \"f0027Y&D\" WHERE ID = :i").arg(QLatin1String(column)),
            {{QStringLiteral("i"), id}}, firm);
    }

    // A member, so that the program folder stays set until the test ends, including while forms
    // are open.
    const ProgramFolderOverride program;
};

} // namespace

TEST(Pit11Pdf, OnlyKinds9And20HaveThe2016Editor)
{
    // Kind 27 belongs to the 2018 form, so this class must refuse it.
    EXPECT_THROW(TfrmEditPIT11_2016::CreateForKind(nullptr, 27), EInvalidOperation);
    try {
        TfrmEditPIT11_2016::CreateForKind(nullptr, 0);
    } catch (const EInvalidOperation& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
    }
    // The number is what follows a one-letter prefix. With no digits, or with another letter
    // before them, the result is -1.
    EXPECT_EQ(GetFieldNumber(QStringLiteral("P123")), 123);
    EXPECT_EQ(GetFieldNumber(QStringLiteral("P")), -1);
    EXPECT_EQ(GetFieldNumber(QStringLiteral("PA1")), -1);
    EXPECT_EQ(GetFieldNumber(QString()), -1);
}

TEST(Pit11Pdf, ValueRowsLoadByFieldIndex)
{
    db::MemoryDataset record;
    DeclarationDataList list(10);
    for (int i = 0; i < 10; ++i) {
        // Names count from 1 but rows from 0: row 0 fills P1 and row 9 fills P10.
        list[size_t(i)].Nazwa = QStringLiteral("P%1").arg(i + 1);
        // The second field is Boolean and the rest are Float, so the same loader has to convert
        // both kinds of text.
        list[size_t(i)].Typ = i == 1 ? DeclarationFieldType::Boolean : DeclarationFieldType::Float;
    }
    BuildDeclarationRecord(record, list);
    db::MemoryDataset rows;
    rows.addField(db::FieldDef::data(QStringLiteral("ID_Parent"), db::FieldType::Integer));
    rows.addField(db::FieldDef::data(QStringLiteral("ID_Pola"), db::FieldType::Integer));
    rows.addField(db::FieldDef::data(QStringLiteral("Typ"), db::FieldType::Integer));
    rows.addField(db::FieldDef::data(QStringLiteral("Wartosc"), db::FieldType::String, 255));
    rows.open();
    for (int i = 0; i < 10; ++i) {
        if (i == 4)
            continue; // the missing row 4
        rows.append();
        rows.fieldByName(QStringLiteral("ID_Parent")).setAsInteger(7);
        rows.fieldByName(QStringLiteral("ID_Pola")).setAsInteger(i);
        // Typ is left empty, so the type of the record's field decides how the text is read. Row 5
        // holds "5,5" and must load as 5.5, while "abc" in row 3 does not convert.
        rows.fieldByName(QStringLiteral("Wartosc"))
            .setAsString(i == 1 ? QStringLiteral("True")
                    : i == 3    ? QStringLiteral("abc")
                                : QString::number(i) + QStringLiteral(",5"));
        rows.post();
    }
    // This row has the missing index 4 but belongs to parent 8, so loading parent 7 must not pick
    // it up.
    rows.append();
    rows.fieldByName(QStringLiteral("ID_Parent")).setAsInteger(8);
    rows.fieldByName(QStringLiteral("ID_Pola")).setAsInteger(4);
    rows.fieldByName(QStringLiteral("Wartosc")).setAsString(QStringLiteral("99"));
    rows.post();

    LoadDeclarationValues(record, rows, 7);
    EXPECT_DOUBLE_EQ(record.field(0).asFloat(), 0.5);
    EXPECT_TRUE(record.field(1).asBoolean());
    EXPECT_TRUE(record.field(3).isNull()) << "a row that does not convert is skipped";
    EXPECT_TRUE(record.field(4).isNull()) << "another header's row is not this one's";
    for (int i = 5; i < 10; ++i)
        EXPECT_DOUBLE_EQ(record.field(i).asFloat(), i + 0.5) << i;
}

TEST(Pit11Pdf, SentStatesLock)
{
    const QString p61 = QStringLiteral("P6_1"), p62 = QStringLiteral("P6_2");
    for (const char* stan :
        {"w trakcie przetwarzania", "przyjęta", "przyjęta (środowisko testowe)"})
        EXPECT_TRUE(IsDeclarationLocked(QString::fromUtf8(stan), false, p61, p62)) << stan;
    for (const char* stan : {"", "niewysłana", "odrzucona"})
        EXPECT_FALSE(IsDeclarationLocked(QString::fromUtf8(stan), false, p61, p62)) << stan;
    // With the second argument true, even an accepted declaration is open for editing. So is one
    // whose layout gives no name for the first box.
    EXPECT_FALSE(IsDeclarationLocked(QStringLiteral("przyjęta"), true, p61, p62));
    EXPECT_FALSE(IsDeclarationLocked(QStringLiteral("przyjęta"), false, QString(), p62));
}

TEST_F(Pit11PdfTest, NewDeclarationOf2016IsComputedShownAndSaved)
{
    const int e = paidIn(2016);
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT11_2016>([&](TfrmEditPIT11_2016& f) {
        EXPECT_EQ(f.GetPdfKind(), 9);
        EXPECT_EQ(f.pgcMain->count(), 3);
        EXPECT_DOUBLE_EQ(amount(f, "P29"), 2800.0);
        EXPECT_DOUBLE_EQ(amount(f, "P34"), 500.0);
        EXPECT_EQ(f.memDeklaracja.fieldByName(QStringLiteral("P4")).asInteger(), 2016);
        // Each choice is kept as separate Boolean fields, so both halves are checked: one ticked,
        // the other clear.
        EXPECT_TRUE(box(f, "P6_1") && !box(f, "P6_2"));
        EXPECT_TRUE(box(f, "P7_1") && !box(f, "P7_2"));
        EXPECT_TRUE(box(f, "P28_1") && !box(f, "P28_2"));
        EXPECT_TRUE(box(f, "P76_2") && !box(f, "P76_1"));
        EXPECT_EQ(f.memDeklaracja.fieldByName(QStringLiteral("P8")).asString(),
            QStringLiteral("Firma testowa, 123456785"));
        EXPECT_EQ(f.memDeklaracja.fieldByName(QStringLiteral("P15")).asString(),
            QStringLiteral("Żółkiewska"));
        EXPECT_EQ(f.memDeklaracja.fieldByName(QStringLiteral("KOD_US")).asString(),
            QStringLiteral("1008"));
        typeInto(f, "P29", QStringLiteral("3000"), "P30");
        typeInto(f, "P30", QStringLiteral("1000"), "P34");
        // The computed 500 in P34 is cleared so that it does not enter the sum; P31 is then 3000
        // less 1000.
        typeInto(f, "P34", QStringLiteral("0"), "P35");
        EXPECT_DOUBLE_EQ(amount(f, "P31"), 2000.0) << "3000 + 0 - (1000 + 0)";
        test::keepScreenshot(&f, QStringLiteral("pit11_2016_pdf_editor"));
        f.btnOK->click();
    });
    OpenNewDeclarationForEmployee(typPit11, 2016, e);
    const int id = decltest::storedHeader(*session, firm, typPit11, e);
    // The rows are read by this ID, so there is no point in going on without a header.
    ASSERT_NE(id, 0);
    EXPECT_EQ(values(id), 84) << "one row per field of the list";
    EXPECT_EQ(typNull(id), 84) << "saving leaves Typ empty";
    EXPECT_EQ(stored(id, 32), QStringLiteral("3000")) << "P29 is field 32";
    EXPECT_EQ(stored(id, 3), QStringLiteral("True")) << "P6_1 is field 3";
    // Ver and Wersja are separate columns that hold different numbers for the same declaration,
    // here 24 and 23.
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 24);
    EXPECT_EQ(headerValue(id, "Wersja").toInt(), 23);
    EXPECT_EQ(headerValue(id, "Stan").toString(), QStringLiteral("niewysłana"));

    // Editing loads the rows back and saving again edits the same rows.
    standOnHeader(id);
    test::ModalDriver again;
    again.expect<TfrmEditPIT11_2016>([&](TfrmEditPIT11_2016& f) {
        EXPECT_DOUBLE_EQ(amount(f, "P29"), 3000.0);
        EXPECT_DOUBLE_EQ(amount(f, "P31"), 2000.0);
        EXPECT_TRUE(f.btnOK->isEnabled());
        f.btnOK->click();
    });
    OpenDeclarationForEdit(typPit11, 2016);
    // Still 84 rows: the second save changed the existing ones and added none.
    EXPECT_EQ(values(id), 84);
}

TEST_F(Pit11PdfTest, Form2018DerivesP81AndWritesItsOwnFields)
{
    const int e = paidIn(2018);
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT11_2018>([&](TfrmEditPIT11_2018& f) {
        EXPECT_EQ(f.GetPdfKind(), 27);
        EXPECT_DOUBLE_EQ(amount(f, "P29"), 2800.0);
        // With no value to show, P75 carries this text instead of being empty.
        EXPECT_EQ(f.memDeklaracja.fieldByName(QStringLiteral("P75")).asString(),
            QStringLiteral("(brak)"));
        EXPECT_TRUE(box(f, "P85_2"));
        typeInto(f, "P74", QStringLiteral("10"), "P76");
        typeInto(f, "P76", QStringLiteral("20"), "P80");
        typeInto(f, "P80", QStringLiteral("5"), "P82");
        // P81 is the sum of the three typed amounts: 10 + 20 + 5.
        EXPECT_DOUBLE_EQ(amount(f, "P81"), 35.0);
        f.btnAnuluj->click();
    });
    OpenNewDeclarationForEmployee(typPit11, 2018, e);
    EXPECT_EQ(headers(), 0) << "a cancelled new declaration leaves no header";
}

TEST_F(Pit11PdfTest, AcceptedDeclarationIsLockedUntilACorrectionIsIssued)
{
    A_Rok = 2018;
    const int e = employee(QStringLiteral("Nowak"));
    const int id = header(e, 26, 2018);
    // The sending state is written straight into the header, as header() takes only the employee,
    // version and year.
    session->execSql(QStringLiteral("UPDATE \"f0027Y&D\" SET Stan = :s WHERE ID = :i"),
        {{QStringLiteral("s"), QStringLiteral("przyjęta")}, {QStringLiteral("i"), id}}, firm);
    // Row 3 is P6_1, the box that must give way to P6_2 once a correction is issued.
    value(id, 3, QVariant(), QStringLiteral("True"));
    standOnHeader(id);
    // No comes first because it leaves the record as it was, so the Yes round starts from the same
    // locked declaration.
    for (const ui::MsgButton answer : {ui::MsgButton::No, ui::MsgButton::Yes}) {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Wystawiając korektę utracisz"), answer);
        test::ModalDriver modal;
        modal.expect<TfrmEditPIT11_2018>([&](TfrmEditPIT11_2018& f) {
            EXPECT_FALSE(f.btnOK->isEnabled());
            EXPECT_FALSE(f.btnPrzelicz->isEnabled());
            auto* p62 = f.findChild<TDeklDbCheckBox*>(QStringLiteral("TmpCompDeklP6_2"));
            ASSERT_NE(p62, nullptr);
            // Ticking P6_2 is what brings up the question queued above.
            p62->click();
            // Refusing puts the two boxes back and keeps the lock, so the form can only be
            // cancelled.
            if (answer == ui::MsgButton::No) {
                EXPECT_TRUE(box(f, "P6_1"));
                EXPECT_FALSE(box(f, "P6_2"));
                EXPECT_FALSE(f.btnOK->isEnabled());
                EXPECT_FALSE(f.IsCorrectionIssued());
                f.btnAnuluj->click();
            } else {
                EXPECT_TRUE(f.btnOK->isEnabled());
                EXPECT_TRUE(f.IsCorrectionIssued());
                f.btnOK->click();
            }
        });
        OpenDeclarationForEdit(typPit11, 2018);
    }
    EXPECT_EQ(headerValue(id, "Stan").toString(), QStringLiteral("niewysłana"))
        << "the correction resets the sending data";
}

TEST_F(Pit11PdfTest, SentDeclarationOfAnotherVersionIsNeverDeleted)
{
    A_Rok = 2018;
    const int e = employee(QStringLiteral("Nowak"));
    // For 2018 the current version is 26 and 25 can be converted; 24 is neither, so the user gets
    // a message.
    const int id = header(e, 24, 2018);
    session->execSql(QStringLiteral("UPDATE \"f0027Y&D\" SET Stan = :s WHERE ID = :i"),
        {{QStringLiteral("s"), QStringLiteral("przyjęta")}, {QStringLiteral("i"), id}}, firm);
    value(id, 0, QVariant(), QStringLiteral("1234563218"));
    standOnHeader(id);
    test::MessageResponder messages;
    // No editor is queued: the message is the only window this call should bring up.
    messages.expect(QStringLiteral("nie zostanie usunięta"));
    OpenDeclarationForEdit(typPit11, 2018);
    EXPECT_EQ(headers(), 1);
    // The value row must survive along with its header.
    EXPECT_EQ(values(id), 1);
}

TEST_F(Pit11PdfTest, Kind20RowsConvertToThe2018Layout)
{
    A_Rok = 2018;
    const int e = employee(QStringLiteral("Nowak"));
    // Version 25 marks rows in the layout of kind 20, which opening turns into kind 27 and version
    // 26.
    const int id = header(e, 25, 2018);
    value(id, 0, QVariant(), QStringLiteral("1234563218"));
    // Rows 3 and 6 give only one side of each choice, and the conversion has to fill in the other:
    // False in row 3 ticks P6_2, and True in row 6 ticks P7_1 and leaves P7_2 clear.
    value(id, 3, QVariant(), QStringLiteral("False"));
    value(id, 6, QVariant(), QStringLiteral("True"));
    // The four rows hold the choices P28_1 to P28_4 in order, so True in row 30 is the third,
    // P28_3.
    for (int i = 28; i <= 31; ++i)
        value(id, i, QVariant(), i == 30 ? QStringLiteral("True") : QStringLiteral("False"));
    value(id, 32, QVariant(), QStringLiteral("2800,5"));
    // The first name and surname are two rows here, and the new layout joins them with a space
    // into P86.
    value(id, 81, QVariant(), QStringLiteral("Jan"));
    value(id, 82, QVariant(), QStringLiteral("Kowalski"));
    value(id, 83, QVariant(), QStringLiteral("1471"));
    standOnHeader(id);
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT11_2018>([&](TfrmEditPIT11_2018& f) {
        EXPECT_EQ(f.memDeklaracja.fieldByName(QStringLiteral("P1")).asString(),
            QStringLiteral("1234563218"));
        EXPECT_FALSE(box(f, "P6_1"));
        EXPECT_TRUE(box(f, "P6_2"));
        EXPECT_TRUE(box(f, "P7_1") && !box(f, "P7_2"));
        EXPECT_TRUE(box(f, "P28_3") && !box(f, "P28_1"));
        EXPECT_DOUBLE_EQ(amount(f, "P29"), 2800.5);
        EXPECT_EQ(f.memDeklaracja.fieldByName(QStringLiteral("P86")).asString(),
            QStringLiteral("Jan Kowalski"));
        EXPECT_EQ(f.memDeklaracja.fieldByName(QStringLiteral("KOD_US")).asString(),
            QStringLiteral("1471"));
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit11, 2018);
    // The form was cancelled, so the new version numbers and the growth from 11 rows to 92 were
    // stored by opening it.
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 26);
    EXPECT_EQ(headerValue(id, "Wersja").toInt(), 25);
    EXPECT_EQ(values(id), 92);
    EXPECT_EQ(stored(id, 90), QStringLiteral("Jan Kowalski")) << "P86 is field 90 of kind 27";
}

TEST_F(Pit11PdfTest, Version23RowsConvertToThe2016Layout)
{
    A_Rok = 2016;
    const int e = employee(QStringLiteral("Nowak"));
    const int id = header(e, 23, 2016);
    // Rows of version 23 are numbered by printed position and keep a choice as one code. The
    // conversion spreads each code over Boolean fields: N in 6 ticks P6_2, T in 7 ticks P7_1, 3 in
    // 28 ticks P28_3 and 2 in 76 ticks P76_2.
    value(id, 6, 0, QStringLiteral("N"));
    value(id, 7, 0, QStringLiteral("T"));
    value(id, 28, 0, QStringLiteral("3"));
    value(id, 29, 10, QStringLiteral("1500"));
    value(id, 76, 0, QStringLiteral("2"));
    standOnHeader(id);
    test::ModalDriver modal;
    modal.expect<TfrmEditPIT11_2016>([&](TfrmEditPIT11_2016& f) {
        EXPECT_FALSE(box(f, "P6_1"));
        EXPECT_TRUE(box(f, "P6_2"));
        EXPECT_TRUE(box(f, "P7_1"));
        EXPECT_TRUE(box(f, "P28_3"));
        EXPECT_FALSE(box(f, "P28_1") || box(f, "P28_2") || box(f, "P28_4"));
        EXPECT_DOUBLE_EQ(amount(f, "P29"), 1500.0);
        EXPECT_TRUE(box(f, "P76_2") && !box(f, "P76_1"));
        f.btnAnuluj->click();
    });
    OpenDeclarationForEdit(typPit11, 2016);
    EXPECT_EQ(headerValue(id, "Ver").toInt(), 24);
}

TEST_F(Pit11PdfTest, AFormThatCannotBeShownLeavesNoHeader)
{
    const int e = paidIn(2016);
    const test::TempDir dir;
    const QString folder = dir.path() + GetDeclarationFolder(9);
    ASSERT_TRUE(QDir().mkpath(folder));
    // Only the field list is copied, so the fields can be read and the failure comes from the
    // absent PDF form.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZENTARA_PROGRAM_FOLDER) + GetDeclarationFolder(9)
            + QStringLiteral("pola.xml"),
        folder + QStringLiteral("pola.xml")));
    // Declared after the temporary folder, so it is destroyed first and the program folder never
    // points at a deleted directory.
    const ProgramFolderOverride withoutForm(dir.path());
    try {
        OpenNewDeclarationForEmployee(typPit11, 2016, e);
        // ADD_FAILURE lets the test run on, so the header checks below are still made.
        ADD_FAILURE() << "the form showed without its PDF";
    } catch (const PlainError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Brak formularza"))) << error.what();
    }
    EXPECT_EQ(headers(), 0);
    // A record left pending by the failed open would be posted by this append and show up in the
    // count.
    DmPrcAppend();
    DmPrcCancel();
    EXPECT_EQ(headers(), 0);
}
