/*
 * Checks how absence reasons are numbered, added, edited and drawn, working against dictionary
 * table d0009Y&D. GoogleTest builds a new fixture for each test, so the table is cleared and
 * reseeded with reasons 1 and 3 each time. The dialog tests queue a handler in a ModalDriver and
 * then call ShowAdd or ShowEdit; the handler operates the open editor, and the stored row is read
 * back afterwards. For editing, the browse source must first be opened and positioned on the
 * wanted row.
 */
#include "common/globvar.h"
#include "data/dmprc.h"
#include "hr/absences/editnieobecnosci.h"
#include "tests/data/dmprx_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <gtest/gtest.h>

namespace {

using ui::MsgButton;

class ReasonsTest : public dmtest::RegisterModuleTest {
protected:
    ReasonsTest()
    {
        // Global state, set here so it is in place before a test body opens the browse or the
        // editor.
        BrowseKind = bkPrzyczynyNieob;
        clearDictionaryTable(QStringLiteral("d0009Y&D"));
        addReason(1, QStringLiteral("Choroba"), true);
        addReason(3, QStringLiteral("Urlop wypoczynkowy"), true);
    }

    // Type defaults to the reason's own code, which suits a built-in reason that is its own base;
    // a user reason passes its base through `more`.
    void addReason(int code, const QString& name, bool builtIn, const QVariantMap& more = {})
    {
        QVariantMap row{{QStringLiteral("Typ_Nieobecnosci"), code}, {QStringLiteral("Nazwa"), name},
            {QStringLiteral("NazwaEdycyjna"), name}, {QStringLiteral("Visible"), 1},
            {QStringLiteral("Type"), code}, {QStringLiteral("ReadOnly"), builtIn}};
        // insert() replaces an existing key, so `more` wins over the defaults: code 1000 with
        // {Type: 3} is stored with Type 3, not 1000.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            row.insert(it.key(), it.value());
        addDictionaryRow(QStringLiteral("d0009Y&D"), row);
    }

    QVariant stored(int code, const char* field)
    {
        // A column name cannot be a bound parameter, so it is placed in the SQL text as a quoted
        // identifier, while the code is bound as :c. Pass fixed column names here.
        return session->scalar(QStringLiteral("SELECT \"%1\" FROM \"d0009Y&D\" WHERE "
                                              "Typ_Nieobecnosci = :c")
                                   .arg(QLatin1String(field)),
            {{QStringLiteral("c"), code}}, dictionary);
    }
};

TEST_F(ReasonsTest, ANewReasonTakesTheNextCodeFrom1000)
{
    // Rows accumulate across the passes, so `largest` must ascend. With 25 as the highest code the
    // next is lifted to 1000; once 1004 exists it is 1004 + 1.
    const struct {
        int largest;
        int next;
    } cases[] = {{25, 1000}, {1004, 1005}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.largest);
        addReason(c.largest, QStringLiteral("Powód %1").arg(c.largest), c.largest < 1000);
        EXPECT_EQ(TfrmEditNieobecnosci::NextReasonCode(), c.next);
    }
}

TEST_F(ReasonsTest, OkRefusesAReasonWithoutNameOrBaseAndPostsAComplete)
{
    const struct {
        const char* what;
        QString name;
        QVariant type;
        // Messages expected after OK, in order. An empty list also marks the case in which the row
        // must be posted.
        QStringList errors;
    } cases[] = {
        {"neither", QString(), QVariant(),
            {QStringLiteral("Przyczyna nieobecności musi posiadać nazwę"),
                QStringLiteral("Pole \"Na podstawie\" musi zostać wypełnione")}},
        {"no base", QStringLiteral("Szkolenie"), QVariant(),
            {QStringLiteral("Pole \"Na podstawie\" musi zostać wypełnione")}},
        {"complete", QStringLiteral("Szkolenie"), 3, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::MessageResponder responder;
        for (const QString& error : c.errors)
            responder.expect(error);
        test::ModalDriver driver;
        driver.expect<TfrmEditNieobecnosci>([&c](TfrmEditNieobecnosci& editor) {
            db::Dataset& reason = *editor.dsEdit->dataset();
            // Holds in all three passes: the refused ones are cancelled, so the highest stored
            // code is still 3 when the next pass begins.
            EXPECT_EQ(reason.fieldByName(QStringLiteral("Typ_Nieobecnosci")).asInteger(), 1000);
            EXPECT_EQ(reason.fieldByName(QStringLiteral("Visible")).asInteger(), 1);
            EXPECT_FALSE(reason.fieldByName(QStringLiteral("ReadOnly")).asBoolean());
            EXPECT_TRUE(editor.cbxType->isEnabled());
            reason.fieldByName(QStringLiteral("NazwaEdycyjna")).setAsString(c.name);
            reason.fieldByName(QStringLiteral("Type")).setValue(c.type);
            editor.btnOK->click();
            if (!c.errors.isEmpty()) {
                EXPECT_EQ(editor.modalResult(), ui::ModalResult::None);
                EXPECT_EQ(reason.state(), db::DatasetState::Insert) << "the row stays in edit";
                // A refused OK leaves the dialog open, so the handler has to close it itself;
                // cancelling also discards the unfinished row.
                editor.btnAnuluj->click();
            }
        });
        const ui::FormPtr<TfrmEditNieobecnosci> editor = ui::makeForm<TfrmEditNieobecnosci>();
        editor->ShowAdd();
        // Proves the handler ran; without this, a dialog that never opened would skip the
        // expectations inside it unnoticed.
        EXPECT_EQ(driver.pending(), 0);
        if (!c.errors.isEmpty()) {
            EXPECT_EQ(responder.shown().value(0).caption, QStringLiteral("Błąd"));
        }
    }
    // Two seeded reasons plus the one complete case.
    EXPECT_EQ(count(dictionary, QStringLiteral("d0009Y&D")), 3);
    EXPECT_EQ(stored(1000, "NazwaEdycyjna").toString(), QStringLiteral("Szkolenie"));
    EXPECT_EQ(stored(1000, "Type").toInt(), 3);
}

TEST_F(ReasonsTest, ABuiltInReasonKeepsItsBase)
{
    addReason(1000, QStringLiteral("Szkolenie"), false, {{QStringLiteral("Type"), 3}});
    // Code 1 is seeded as ReadOnly and 1000 is not, so the base can be changed for 1000 alone,
    // while the name field is disabled for both.
    for (const int code : {1, 1000}) {
        SCOPED_TRACE(code);
        DmPrcOpenBrowse();
        ASSERT_TRUE(DmPrcGetBrowseSrc()->locate(QStringLiteral("Typ_Nieobecnosci"), code));
        test::ModalDriver driver;
        driver.expect<TfrmEditNieobecnosci>([code](TfrmEditNieobecnosci& editor) {
            EXPECT_EQ(editor.cbxType->isEnabled(), code >= 1000);
            EXPECT_FALSE(editor.dbeNazwa->isEnabled());
            editor.btnAnuluj->click();
        });
        const ui::FormPtr<TfrmEditNieobecnosci> editor = ui::makeForm<TfrmEditNieobecnosci>();
        editor->ShowEdit();
    }
}

TEST_F(ReasonsTest, TheFourBytesOfObrazekWithTheirDefaults)
{
    // From the lowest byte up: background, hatch colour, text, pattern. A zero colour byte reads
    // as its default (3, 15, 1), so 0x05000A0C gives 12, 10, text 1 in place of 0, and pattern 5.
    const struct {
        qint64 obrazek;
        int background, hatch, text, pattern;
    } cases[] = {
        {0, 3, 15, 1, 0},
        {0x05000A0C, 12, 10, 1, 5},
        {0x06100E02, 2, 14, 16, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.obrazek);
        const AbsencePicture p = AbsencePicture::fromObrazek(c.obrazek);
        EXPECT_EQ(p.background, c.background);
        EXPECT_EQ(p.hatchColor, c.hatch);
        EXPECT_EQ(p.text, c.text);
        EXPECT_EQ(p.pattern, c.pattern);
    }
    EXPECT_EQ(AbsencePicture().obrazek(), 0x0001'0F03);
    EXPECT_EQ(AbsencePicture::paletteColor(1), QColor(0x80, 0, 0)) << "maroon";
    EXPECT_EQ(AbsencePicture::paletteColor(12), QColor(0, 0, 0xFF)) << "blue";
    EXPECT_EQ(AbsencePicture::paletteColor(14), QColor(0xFF, 0xFF, 0)) << "yellow";
    EXPECT_EQ(AbsencePicture::patternLetter(6), QStringLiteral("D"));

    // A reason without a picture gets the default one with the first click.
    addReason(1000, QStringLiteral("Szkolenie"), false, {{QStringLiteral("Type"), 3}});
    // Opened after the insert so that locate() can find the new row, which ShowEdit then edits.
    DmPrcOpenBrowse();
    ASSERT_TRUE(DmPrcGetBrowseSrc()->locate(QStringLiteral("Typ_Nieobecnosci"), 1000));
    test::ModalDriver driver;
    driver.expect<TfrmEditNieobecnosci>([](TfrmEditNieobecnosci& editor) {
        db::Dataset& reason = *editor.dsEdit->dataset();
        EXPECT_TRUE(reason.fieldByName(QStringLiteral("Obrazek")).isNull());
        editor.rbCzcionka->setChecked(true);
        editor.PaletteClick(12);
        // The null picture starts from the default 0x00010F03, and the click replaces just the
        // text byte, 01 with 0C.
        EXPECT_EQ(reason.fieldByName(QStringLiteral("Obrazek")).asInteger(), 0x000C0F03);
        editor.PatternClick(2);
        editor.rbCien->setChecked(true);
        // With rbCien checked the same palette sets the hatch byte, so the radio button must be
        // switched before the click.
        editor.PaletteClick(8);
        test::keepScreenshot(&editor, QStringLiteral("TfrmEditNieobecnosci"));
        editor.btnOK->click();
    });
    const ui::FormPtr<TfrmEditNieobecnosci> editor = ui::makeForm<TfrmEditNieobecnosci>();
    editor->ShowEdit();
    // Pattern 02, text 0C, hatch 08, and background 03 still at its default because no click
    // touched it.
    EXPECT_EQ(stored(1000, "Obrazek").toLongLong(), 0x020C0803);
}

} // namespace
