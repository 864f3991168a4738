/*
 * Tests how declarations are stored, and how their editors are chosen, created and driven. The
 * first part covers the text form of values, the version check, and the saving, ordering and
 * deletion of value rows under their header. The second part follows the way from kind and year to
 * an editor class name, from there to a form, and through the driver functions that open an
 * editor, run one action and release it. The driver tests replace one registered editor with a
 * recording fake, so the order of calls can be compared as a list. The store and driver tests
 * share the data module dmPrx_St and its datasets, so hooks and registrations changed by a test
 * are put back.
 */
#include "declarations/declarationstore.h"
#include "declarations/factory/uqvydfabrykapit.h"
#include "declarations/pit11/uqvydpit11editparent.h"
#include "declarations/pit2/pit2calc.h"
#include "declarations/uqvinterfaces.h"
#include "declarations/uqvydeclarationparent.h"
#include "declfixture.h"

#include "data/dmprc.h"
#include "platform/db/memorydataset.h"
#include "tests/support/ui_seams.h"

namespace {

using Store = decltest::DeclarationTest;

} // namespace

TEST(DeclarationValues, TextFormAndReadingBack)
{
    db::MemoryDataset positions;
    positions.addField(db::FieldDef::data(QStringLiteral("M"), db::FieldType::Money));
    positions.addField(db::FieldDef::data(QStringLiteral("D"), db::FieldType::Date));
    positions.addField(db::FieldDef::data(QStringLiteral("I"), db::FieldType::Integer));
    positions.addField(db::FieldDef::data(QStringLiteral("T"), db::FieldType::String, 120));
    positions.open();
    positions.append();
    // Reads the field again at each call, so the same name gives the text of the value written
    // last.
    const auto stored = [&](const char* name) {
        return WartoscOfField(positions.fieldByName(QLatin1String(name)));
    };
    EXPECT_EQ(stored("M"), QString()) << "an empty amount is an empty text";
    positions.fieldByName(QStringLiteral("M")).setAsFloat(0);
    EXPECT_EQ(stored("M"), QStringLiteral("0"));
    // The stored text has a decimal comma and no grouping: 1234.5 becomes "1234,5", whatever the
    // number looks like in code.
    positions.fieldByName(QStringLiteral("M")).setAsFloat(1234.5);
    EXPECT_EQ(stored("M"), QStringLiteral("1234,5"));
    positions.fieldByName(QStringLiteral("D")).setAsDate(QDate(2006, 12, 31));
    EXPECT_EQ(stored("D"), QStringLiteral("31-12-2006"));
    positions.fieldByName(QStringLiteral("I")).setAsInteger(-12);
    EXPECT_EQ(stored("I"), QStringLiteral("-12"));

    // The number typ selects the conversion; value is compared just for the cases that convert.
    struct Case {
        int typ;
        const char* text;
        bool converts;
        QVariant value;
    };
    // Type 10 reads an amount, 20 a date and 40 an integer; 0 and 30 hand the text on unchanged,
    // so "1,5" under 30 stays a string. Empty text fails for amounts and dates but is a valid text
    // value. A date must exist in the calendar: 31-02-2006 is refused.
    const Case cases[] = {
        {10, "1234,5", true, 1234.5},
        {10, "0", true, 0.0},
        {10, "", false, {}},
        {10, "abc", false, {}},
        {20, "31-12-2006", true, QDate(2006, 12, 31)},
        {20, "", false, {}},
        {20, "31-02-2006", false, {}},
        {40, "2014", true, 2014},
        {40, "20x", false, {}},
        {0, "", true, QString()},
        {0, "T", true, QStringLiteral("T")},
        {30, "1,5", true, QStringLiteral("1,5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 \"%2\"").arg(c.typ).arg(QLatin1String(c.text)).toStdString());
        QVariant value;
        EXPECT_EQ(ReadWartosc(c.typ, QString::fromUtf8(c.text), value), c.converts);
        // On a failed conversion nothing is asserted about value, so callers have no promise here
        // of what it holds.
        if (c.converts) {
            EXPECT_EQ(value, c.value);
        }
    }
}

TEST(DeclarationValues, FormVersionCheck)
{
    struct Case {
        const char* name;
        const char* form;
        int year;
        int ver;
        FormVersionCheck result;
    };
    // A version that differs from the year's own is a mismatch even by one: 15 against 16 for
    // 2007. The last case pairs the year 2000 with a form name that does not exist; it loads,
    // which shows that the table is not consulted for that year.
    const Case cases[] = {
        {"same version", "PIT-11", 2014, 22, FormVersionCheck::Load},
        {"2007 stored with 15, the 2007 row holds 16", "PIT-11", 2007, 15,
            FormVersionCheck::Mismatch},
        {"2005 written by the 2006 edition", "PIT-11", 2005, 15, FormVersionCheck::Mismatch},
        {"2000 is not looked up", "no such form", 2000, 1, FormVersionCheck::Load},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CheckFormVersion(QLatin1String(c.form), c.year, c.ver), c.result);
    }
    // A checked year that the version table does not cover is an error in the data, reported by an
    // exception and not as a mismatch.
    try {
        CheckFormVersion(QStringLiteral("PIT-11"), 2020, 26);
        FAIL() << "no error";
    } catch (const sys::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Błąd w danych o wersjach pitów"));
    }
}

TEST_F(Store, DeletingADeclarationTakesHeaderAndRowsTogetherOrNeither)
{
    // This second header with its own value row shows at the end that the deletion is limited to
    // the current header.
    const int kept = header(1, 22);
    value(kept, 1, 0, QStringLiteral("x"));
    const int id = header(2, 22);
    for (int n = 1; n <= 3; ++n)
        value(id, n, 0, QStringLiteral("x"));
    db::Dataset* headers_ = DmPrcGetEditSrc();
    headers_->open();
    db::Dataset& rows = dmPrx_St->tblPitWartosc_ed;
    rows.setFolder(firm);
    ASSERT_TRUE(headers_->locate(QStringLiteral("ID"), id));

    // The hook fails the deletion at the header. All 3 value rows must still be there afterwards,
    // so rows may not be lost when their header cannot go.
    headers_->beforeDelete = [](db::Dataset&) { throw sys::Error(QStringLiteral("zablokowany")); };
    EXPECT_THROW(DeleteDeclaration(*headers_, rows), sys::Error);
    EXPECT_EQ(values(id), 3);
    EXPECT_EQ(headers(), 2);

    // The dataset belongs to the shared data module, so the hook has to be cleared or the second
    // attempt would throw as well. The header is then located again, because DeleteDeclaration
    // works on the current row.
    headers_->beforeDelete = nullptr;
    headers_->refresh();
    rows.close();
    ASSERT_TRUE(headers_->locate(QStringLiteral("ID"), id));
    DeleteDeclaration(*headers_, rows);
    EXPECT_EQ(values(id), 0);
    EXPECT_EQ(headers(), 1);
    EXPECT_EQ(values(kept), 1) << "rows of another header stay";
}

TEST_F(Store, SavingUpdatesRowsInPlaceAndNeverDeletes)
{
    const int id = header(1, 22);
    // Position 90 is in neither of the two writes below; its row shows that saving leaves
    // positions it was not given alone.
    value(id, 90, 10, QStringLiteral("7"));
    db::Dataset& rows = dmPrx_St->tblPitWartosc_ed;
    rows.setFolder(firm);
    WriteDeclarationValues(rows, id, {{1, 0, QStringLiteral("a")}, {2, 10, QStringLiteral("1,5")}});
    // The second write finds the rows of positions 1 and 2 and overwrites them; with 90 that makes
    // 3 rows, where inserting again would make 5. An empty text blanks the value of position 2 but
    // keeps its row.
    WriteDeclarationValues(rows, id, {{1, 0, QStringLiteral("b")}, {2, 10, QString()}});
    EXPECT_EQ(values(id), 3);
    EXPECT_EQ(stored(id, 1), QStringLiteral("b"));
    EXPECT_EQ(stored(id, 2), QString());
    EXPECT_EQ(stored(id, 90), QStringLiteral("7"));
}

TEST_F(Store, ValueRowsOfAHeaderComeInPositionOrder)
{
    const int id = header(1, 22);
    // The rows are inserted out of order, with numbers that tell numeric from text sorting: as
    // text, 12 would come before 3.
    for (int n : {12, 3, 40, 1})
        value(id, n, 0, QString::number(n));
    dmPrx_St->OpenDeklaracjaPoz(id);
    EXPECT_EQ(test::columnTexts(dmPrx_St->qryDeklaracjaPoz, QStringLiteral("ID_Pola")),
        (QStringList{"1", "3", "12", "40"}));
}

TEST(DeclarationFactory, EditorClassesByYear)
{
    // Holds a pointer to the lookup function of one kind, so a single loop can check all five
    // tables.
    struct Case {
        QString (*table)(int);
        int year;
        const char* editor;
    };
    // An editor serves the years until the next one takes over: PIT-11 for 2010 still gets the
    // 2009 class. An empty name means that no editor exists for the year, as for PIT-40 after
    // 2016. The PIT-11 table ends at 9999, so 10000 finds nothing. Class names are compared
    // exactly, including the odd case of TfrmEditPit2_2013.
    const Case cases[] = {
        {Pit11EditorClass, 2005, "TfrmEditPIT11_2006"},
        {Pit11EditorClass, 2007, "TfrmEditPIT11_2007"},
        {Pit11EditorClass, 2010, "TfrmEditPIT11_2009"},
        {Pit11EditorClass, 2012, "TfrmEditPIT11_2011_2012"},
        {Pit11EditorClass, 2013, "TfrmEditPIT11_2013"},
        {Pit11EditorClass, 2014, "TfrmEditPIT11_2014"},
        {Pit11EditorClass, 2017, "TfrmEditPIT11_2016"},
        {Pit11EditorClass, 9999, "TfrmEditPIT11_2018"},
        {Pit11EditorClass, 10000, ""},
        {Pit4EditorClass, 2005, ""},
        {Pit4EditorClass, 2006, "TfrmEditPIT4_2006"},
        {Pit4EditorClass, 2012, "TfrmEditPIT4R_V3a"},
        {Pit4EditorClass, 2016, "TfrmEditPIT4R_V6"},
        {Pit4EditorClass, 2018, "TfrmEditPIT4R_V8"},
        {Pit40EditorClass, 2003, ""},
        {Pit40EditorClass, 2005, "TfrmEdPIT40_2005"},
        {Pit40EditorClass, 2009, "TfrmEdPIT40_2008"},
        {Pit40EditorClass, 2016, "TfrmEdPIT40_2016"},
        {Pit40EditorClass, 2017, ""},
        {Pit8AEditorClass, 2004, ""},
        {Pit8AEditorClass, 2006, "TfrmEditPIT8A_2006"},
        {Pit8AEditorClass, 2009, "TfrmEditPIT8AR_2007"},
        {Pit8AEditorClass, 2013, "TfrmEditPIT8AR_2013"},
        {Pit8AEditorClass, 2017, "TfrmEditPIT8AR_2016"},
        {Pit8AEditorClass, 2018, "TfrmEditPIT8AR_2018"},
        {Pit2EditorClass, 2003, "TfrmEditPIT2_2003"},
        {Pit2EditorClass, 2011, "TfrmEditPIT2_2004"},
        {Pit2EditorClass, 2012, "TfrmEditPIT2_2012"},
        {Pit2EditorClass, 2016, "TfrmEditPit2_2013"},
        {Pit2EditorClass, 2018, "TfrmEditPIT2_2017"},
        {Pit2EditorClass, 2019, "TfrmEditPIT2_2017"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(c.table(c.year), QLatin1String(c.editor));
    }
    // This lookup goes by PDF kind instead of year; a kind without an editor, such as 13, gives an
    // empty name.
    EXPECT_EQ(PdfEditorClass(20), QStringLiteral("TfrmEditPIT11_2016"));
    EXPECT_EQ(PdfEditorClass(27), QStringLiteral("TfrmEditPIT11_2018"));
    EXPECT_EQ(PdfEditorClass(13), QString());
}

TEST_F(Store, FactoryCreatorsByKindAndTheEndOfThePit40)
{
    IQvYdEdytorDeklaracji* editor = nullptr;
    // For these kinds the creator yields no editor and raises no error, so a caller must test the
    // pointer before using it.
    for (TPitTyp typ : {typPit8B, typPit12, TPitTyp(0)}) {
        CreateDeclarationEditor(typ, 2014, editor);
        EXPECT_EQ(editor, nullptr);
    }
    // The caller owns the created editor. The interface is cast across to ui::Form to read the
    // class name and to free it, since the form is what has to be destroyed. A new editor has no
    // record yet, so its id is 0.
    CreateDeclarationEditor(typPit11, 2014, editor);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(dynamic_cast<ui::Form*>(editor)->className(), QStringLiteral("TfrmEditPIT11_2014"));
    EXPECT_EQ(editor->GetId(), 0);
    EXPECT_EQ(dynamic_cast<TfrmQvYdPit11EditParent*>(editor)->DataVersion, 22);
    dynamic_cast<ui::Form*>(editor)->free();
    struct Edition {
        int year;
        const char* className;
        int dataVersion;
        int positionCount;
    };
    // Neighbouring years may share a form: 2005 and 2006 both give version 15 with 81 positions.
    // Version and position count belong to the form created, so a wrong year mapping shows in all
    // three checks.
    const Edition editions[] = {{2005, "TfrmEditPIT11_2006", 15, 81},
        {2006, "TfrmEditPIT11_2006", 15, 81}, {2007, "TfrmEditPIT11_2007", 16, 87},
        {2008, "TfrmEditPIT11_2008", 17, 87}, {2009, "TfrmEditPIT11_2009", 18, 84},
        {2010, "TfrmEditPIT11_2009", 18, 84}, {2011, "TfrmEditPIT11_2011_2012", 20, 84},
        {2012, "TfrmEditPIT11_2011_2012", 20, 84}, {2013, "TfrmEditPIT11_2013", 21, 75}};
    for (const Edition& e : editions) {
        SCOPED_TRACE(e.year);
        CreatePit11Editor(e.year, editor);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(dynamic_cast<ui::Form*>(editor)->className(), QLatin1String(e.className));
        EXPECT_EQ(dynamic_cast<TfrmQvYdPit11EditParent*>(editor)->DataVersion, e.dataVersion);
        EXPECT_EQ(dynamic_cast<TfrmQvYdPit11EditParent*>(editor)->PositionCount, e.positionCount);
        dynamic_cast<ui::Form*>(editor)->free();
    }

    // The expected message is set up before the call because the box appears during it. The
    // variable editor still holds the pointer of the last freed form here, so the null below shows
    // that the creator clears it itself.
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Deklaracja nie może zostać wystawiona. Wybrany formularz "
                                   "podatkowy przestał obowiązywać."));
    CreateDeclarationEditor(typPit40, 2017, editor);
    EXPECT_EQ(editor, nullptr);
}

TEST(DeclarationFactory, VersionsVariantsAndPdfKinds)
{
    // In these three kinds the form variant is one lower than the system version: 26 gives 25. The
    // variant, not the version, is what PdfKindFromWersja takes, and its result is the key of
    // PdfEditorClass: PIT-11 variant 24 gives 20, the TfrmEditPIT11_2016 above.
    EXPECT_EQ(WersjaFromVer(typPit11, 26), 25);
    EXPECT_EQ(WersjaFromVer(typPit4R, 7), 6);
    EXPECT_EQ(WersjaFromVer(typPit40, 23), 22);
    EXPECT_EQ(PdfKindFromWersja(typPit11, 24), 20);
    EXPECT_EQ(PdfKindFromWersja(typPit2, 6), 24);
    EXPECT_EQ(PdfKindFromWersja(typPit8AR, 7), 19);
    // A version without a variant throws instead of returning a default. The message carries the
    // numeric kind and the version passed in, so both are part of the check.
    try {
        WersjaFromVer(typPit11, 22);
        FAIL();
    } catch (const sys::Error& e) {
        EXPECT_EQ(e.message(),
            QStringLiteral(
                "Błąd programisty: nie obłużony typ deklaracji (4) w wersji systemowej 22"));
    }
    try {
        PdfKindFromWersja(typPit8B, 1);
        FAIL();
    } catch (const sys::Error& e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Błąd programisty: nie obłużony typ deklaracji (3) w wersji 1"));
    }
}

namespace {

// An editor that records what the driver asks of it.
struct FakeEditor : IQvYdEdytorDeklaracji {
    // The calls in the order received; the driver tests compare this list as a whole or look at
    // its last entry.
    QStringList calls;
    // What IsCorrectionIssued answers; the driver asks this to decide whether the sending data are
    // reset.
    bool correction = false;
    // Makes the action methods throw after they are recorded; setting up the datasets and
    // releasing are not affected.
    bool fail = false;
    int id = 0;
    // Checks that the driver passes the current firm's folder and the module's own datasets.
    void SetDataSources(const QString& folder, db::Dataset* browse, db::Dataset* edit) override
    {
        calls << QStringLiteral("SetDataSources");
        EXPECT_EQ(folder, FirmDbPath);
        EXPECT_EQ(browse, dmPrx_St->BrowseSrc);
        EXPECT_EQ(edit, dmPrx_St->EditSrc);
    }
    void OpenDataSets() override { calls << QStringLiteral("OpenDataSets"); }
    void NewDeclaration() override { act(QStringLiteral("NewDeclaration")); }
    void NewDeclarationForMonth(int) override { act(QStringLiteral("NewDeclarationForMonth")); }
    void NewDeclarationForEmployee(int e) override
    {
        act(QStringLiteral("NewDeclarationForEmployee ") + QString::number(e));
    }
    void EditDeclaration() override { act(QStringLiteral("EditDeclaration")); }
    bool IsCorrectionIssued() override { return correction; }
    int GetId() override { return id; }
    // Records the call and frees nothing, because the fake is a member of the fixture and is used
    // for several runs.
    void Release() override { calls << QStringLiteral("Release"); }
    // The call is recorded before the throw, so a failing action still appears in the list.
    void act(const QString& what)
    {
        calls << what;
        if (fail)
            throw sys::Error(QStringLiteral("błąd edytora"));
    }
};

class DriverTest : public decltest::DeclarationTest {
public:
    // Takes the place of the editor that PIT-4R uses for 2014, the year of the driver tests. The
    // creator hands out the same fake each time, and the earlier creator is kept for the
    // destructor.
    DriverTest()
    {
        BrowseKind = bkPity_4_Browse;
        previous = RegisterDeclarationEditor(
            QStringLiteral("TfrmEditPIT4R_V5"), [this](TDeklaracjaPdfKind) { return &fake; });
    }
    // The registration outlasts the fixture, and the creator captures this; left in place, it
    // would point to a destroyed object in later tests.
    ~DriverTest() override
    {
        RegisterDeclarationEditor(QStringLiteral("TfrmEditPIT4R_V5"), previous);
    }
    FakeEditor fake;
    DeclarationEditorCreator previous;
};

} // namespace

TEST_F(DriverTest, EachDriverRunsItsActionAndReleases)
{
    OpenNewDeclaration(typPit4R, 2014);
    OpenNewDeclarationForEmployee(typPit4R, 2014, 7);
    OpenDeclarationForEdit(typPit4R, 2014);
    {
        // A year without an edition says so and makes nothing.
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Brak formularza deklaracji PIT-4 dla roku 2005."));
        OpenNewDeclaration(typPit4R, 2005);
        messages.expect(QStringLiteral("Brak formularza deklaracji PIT-40 dla roku 2003."));
        OpenDeclarationForEdit(typPit40, 2003);
        // After 2016 the PIT-40 gives its own message, once.
        messages.expect(QStringLiteral("Deklaracja nie może zostać wystawiona."));
        OpenNewDeclaration(typPit40, 2017);
    }
    // Each successful run adds the same four steps with its own action in third place. The three
    // calls that ended in a message add nothing, so no editor was made for them.
    EXPECT_EQ(fake.calls,
        (QStringList{"SetDataSources", "OpenDataSets", "NewDeclaration", "Release",
            "SetDataSources", "OpenDataSets", "NewDeclarationForEmployee 7", "Release",
            "SetDataSources", "OpenDataSets", "EditDeclaration", "Release"}));
}

TEST_F(DriverTest, AnErrorReleasesTheEditorAndGoesOn)
{
    fake.fail = true;
    // The error must reach the caller, yet Release has to come last, so a failed action does not
    // leave the editor behind.
    EXPECT_THROW(OpenDeclarationForEdit(typPit4R, 2014), sys::Error);
    EXPECT_EQ(fake.calls.last(), QStringLiteral("Release"));
}

TEST_F(DriverTest, AnIssuedCorrectionResetsTheSendingDataOnlyThen)
{
    const int id = int(addFirmRow(QStringLiteral("f0027Y&D"),
        {{QStringLiteral("Typ"), 1}, {QStringLiteral("Rok"), 2014},
            {QStringLiteral("Stan"), QStringLiteral("przyjęta")},
            {QStringLiteral("refid"), QStringLiteral("R1")}, {QStringLiteral("status"), 200}}));
    // The driver learns from GetId which header the editor worked on; without this id the row
    // below could not be reset.
    fake.id = id;
    // Joins the three sending columns into one text. A null refid reads as empty and a null status
    // as "null". The query has no condition, so it relies on the table holding just the one row
    // added above.
    const auto state = [&] {
        return session
            ->scalar(QStringLiteral("SELECT Stan || ';' || ifnull(refid, '') || ';' || "
                                    "ifnull(status, 'null') FROM \"f0027Y&D\""),
                {}, firm)
            .toString();
    };
    // The same action runs twice on the same row, and just the editor's answer about a correction
    // changes. An ordinary edit keeps "przyjęta;R1;200"; after a correction the state is back to
    // unsent and the reference and status are gone.
    OpenDeclarationForEdit(typPit4R, 2014);
    EXPECT_EQ(state(), QStringLiteral("przyjęta;R1;200"));
    fake.correction = true;
    OpenDeclarationForEdit(typPit4R, 2014);
    EXPECT_EQ(state(), QStringLiteral("niewysłana;;null"));
}

namespace {

// An older edition with nothing of its own.
class BareOldEdition : public TQvOldPitParent {
public:
    using TQvOldPitParent::TQvOldPitParent;
    void CalculateDeclaration() override { }

protected:
    OldPitHeader DeclarationHeader() const override { return {}; }
    DeclarationCalculation& Calculation() override { return calculation; }

private:
    Pit2Calculation calculation{mmtDeklaracja, Pit2EditionOf(2003)};
};

} // namespace

TEST(DeclarationBaseForms, OlderBaseAndNumberedFieldCopy)
{
    ui::FormPtr<BareOldEdition> old = ui::makeForm<BareOldEdition>();
    EXPECT_FALSE(old->IsCorrectionIssued());
    EXPECT_EQ(old->GetId(), 0);

    // The two datasets overlap in fields 2 and 3. Poz_1 is missing in the target and Poz_4 in the
    // source, so copying 1 to 4 meets a gap on either side and must pass over both.
    db::MemoryDataset source, dest;
    for (int n : {1, 2, 3})
        source.addField(db::FieldDef::data(
            QStringLiteral("Poz_") + QString::number(n), db::FieldType::String, 10));
    for (int n : {2, 3, 4})
        dest.addField(db::FieldDef::data(
            QStringLiteral("Poz_") + QString::number(n), db::FieldType::String, 10));
    source.open();
    source.append();
    source.fieldByName(QStringLiteral("Poz_1")).setAsString(QStringLiteral("a"));
    source.fieldByName(QStringLiteral("Poz_2")).setAsString(QStringLiteral("b"));
    dest.open();
    dest.append();
    // Poz_3 has no value in the source but one in the target: the copy must overwrite it with
    // null. Poz_4 has no counterpart, so its text has to survive.
    dest.fieldByName(QStringLiteral("Poz_3")).setAsString(QStringLiteral("old"));
    dest.fieldByName(QStringLiteral("Poz_4")).setAsString(QStringLiteral("keep"));
    TQvYdDeclarationParentFrm::CopyNumberedFields(source, dest, 1, 4, QStringLiteral("Poz_"));
    EXPECT_EQ(dest.fieldByName(QStringLiteral("Poz_2")).asString(), QStringLiteral("b"));
    EXPECT_TRUE(dest.fieldByName(QStringLiteral("Poz_3")).isNull()) << "an empty value stays empty";
    EXPECT_EQ(dest.fieldByName(QStringLiteral("Poz_4")).asString(), QStringLiteral("keep"));
    // A range whose end lies before its start is accepted and copies nothing; the call just has to
    // return.
    TQvYdDeclarationParentFrm::CopyNumberedFields(source, dest, 3, 2, QStringLiteral("Poz_"));
}
