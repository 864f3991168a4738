/*
 * Drives ui::EditMask through tables of cases, then drives a live ui::MaskEdit with simulated
 * keys. A mask string holds up to three parts split by semicolons: the picture, a flag for storing
 * the literals, and the character shown for a blank position. The first three tests cover the mask
 * alone: its translation, edit text to stored value, and stored value to edit text. The MaskTyping
 * tests repeat these rules through real focus, typing and commit.
 */
#include "platform/ui/editmask.h"
#include "platform/ui/maskedit.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

TEST(EditMask, ParsesTheFieldsAndTranslatesToQtsGrammar)
{
    struct Case {
        const char* mask;
        const char* qt;
        const char* empty;
        bool saves;
    };
    // Digit codes swap between the two grammars: 0, required here, is 9 for Qt, and 9, optional
    // here, is 0, so "!90:00;1;_" gives "09:99;_". The leading ! does not reach Qt. A mask without
    // semicolons saves its literals and uses _ as blank. An unescaped _ in the picture becomes a
    // literal space, and > or < takes no place in the empty text.
    const Case cases[] = {
        {"!0000;1;_", "9999;_", "____", true},
        {"!90:00;1;_", "09:99;_", "__:__", true},
        {"00-000;1;_", "99-999;_", "__-___", true},
        {"99-99-9999", "00-00-0000;_", "__-__-____", true},
        {"00/00;0; ", "99-99; ", "  -  ", false},
        {">LL<ll", ">AA<aa;_", "____", true},
        {"\\N\\\\0;1;*", "\\N\\\\9;*", "N\\*", true},
        {"AaCc#_", "NnXx# ;_", "_____ ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const ui::EditMask mask(QString::fromUtf8(c.mask));
        EXPECT_EQ(mask.qtInputMask(), QString::fromUtf8(c.qt));
        EXPECT_EQ(mask.emptyText(), QString::fromUtf8(c.empty));
        EXPECT_EQ(mask.savesLiterals(), c.saves);
    }
}

TEST(EditMask, StoredValueAndValidityOfEditTexts)
{
    struct Case {
        const char* mask;
        const char* edit;
        const char* value;
        // Index into the edit text with its literals counted, or -1 when the text is acceptable.
        // In "02-49_" the dash is at 2, so the missing last digit is reported at 5.
        int firstError;
    };
    // A wholly blank text is valid and stores an empty string, even when the mask requires all its
    // digits. Otherwise blanks at either end are dropped and inner ones become spaces: under
    // "!90:00" the text "_8:30" gives "8:30", but "8_:30" gives "8 :30" with an error at 1, a
    // required digit. Optional positions may stay blank anywhere, so "1_-__-2019" passes.
    const Case cases[] = {
        {"00-000;1;_", "02-495", "02-495", -1},
        {"00-000;0;_", "02-495", "02495", -1},
        {"00-000;1;_", "02-49_", "02-49", 5},
        {"00-000;1;_", "__-___", "", -1},
        {"00-000;1;_", "0a-495", "0a-495", 1},
        {"!90:00;1;_", "_8:30", "8:30", -1},
        {"!90:00;1;_", "8_:30", "8 :30", 1},
        {"!90:00;1;_", "12:3_", "12:3", 4},
        {"!0000;1;_", "2019", "2019", -1},
        {"!0000;1;_", "201_", "201", 3},
        {"99-99-9999", "1_-__-2019", "1 -  -2019", -1},
        {"99-99-9999", "__-__-____", "", -1},
        {">LLL", "abc", "ABC", -1},
        {">LLL", "ab1", "AB1", 2},
        {"LLL", "Żół", "Żół", -1},
        {"<ccc", "A B", "a b", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + c.edit);
        const ui::EditMask mask(QString::fromUtf8(c.mask));
        const QString edit = QString::fromUtf8(c.edit);
        EXPECT_EQ(mask.valueFromEditText(edit), QString::fromUtf8(c.value));
        EXPECT_EQ(mask.firstError(edit), c.firstError);
    }
}

TEST(EditMask, LaysStoredValuesIntoTheMask)
{
    struct Case {
        const char* mask;
        const char* value;
        const char* edit;
    };
    // A stored value fits with or without its literals, whatever the flag says: "02495" and
    // "02-495" both give "02-495". A short value under ! is laid in from the right, "19" becoming
    // "__19"; without ! it fills from the left, "12:3" becoming "12:3_".
    const Case cases[] = {
        {"00-000;1;_", "02-495", "02-495"},
        {"00-000;1;_", "02495", "02-495"},
        {"00-000;0;_", "02495", "02-495"},
        {"00-000;0;_", "02-495", "02-495"},
        {"!90:00;1;_", "8:30", "_8:30"},
        {"!90:00;1;_", "08:30", "08:30"},
        {"90:00;1;_", "12:3", "12:3_"},
        {"!0000;1;_", "19", "__19"},
        {"99-99-9999", "", "__-__-____"},
        {">LLL", "abc", "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " / " + c.value);
        const ui::EditMask mask(QString::fromUtf8(c.mask));
        const QString edit = mask.editTextFromValue(QString::fromUtf8(c.value));
        EXPECT_EQ(edit, QString::fromUtf8(c.edit));
    }
}

// Typing into the edit as a user would.
class MaskTyping : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The layout makes both edits children of the window, which then deletes them. The window
        // must be active as well as shown, or the edits would not get the keyboard focus these
        // tests rely on.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(next);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Resets mask, value and cursor before typing, because the loop in the next test reuses one
    // edit and must not see the previous case's text. The returned display text still holds the
    // literals and blanks.
    QString typed(const QString& mask, const QString& keys)
    {
        edit->setEditMask(mask);
        edit->setValue(QString());
        edit->setFocus();
        edit->setCursorPosition(0);
        QTest::keyClicks(edit, keys);
        return edit->displayText();
    }

    QWidget window;
    ui::MaskEdit* edit = new ui::MaskEdit;
    QLineEdit* next = new QLineEdit;
};

TEST_F(MaskTyping, MasksAcceptAndRefuseTheRightTexts)
{
    struct Case {
        const char* mask;
        const char* keys;
        const char* shown;
        const char* value;
        bool valid;
    };
    // Refused keys leave no trace, so "ab-cde" keeps the mask empty and therefore valid. A typed
    // literal jumps past its place: in "8:30" the colon leaves position 1 blank, and the text
    // stays "8_:30" and invalid, since ! does not shift what is typed.
    const Case cases[] = {
        {"00-000;1;_", "02495", "02-495", "02-495", true},
        {"00-000;1;_", "02-495", "02-495", "02-495", true},
        {"00-000;1;_", "0249", "02-49_", "02-49", false},
        {"00-000;1;_", "ab-cde", "__-___", "", true},
        {"00-000;0;_", "02495", "02-495", "02495", true},
        {"!0000;1;_", "2019", "2019", "2019", true},
        {"!0000;1;_", "20x", "20__", "20", false},
        {"!90:00;1;_", "0830", "08:30", "08:30", true},
        {"!90:00;1;_", "8:30", "8_:30", "8 :30", false},
        {"99-99-9999", "01022019", "01-02-2019", "01-02-2019", true},
        {">LLL", "kra", "KRA", "KRA", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " typed " + c.keys);
        EXPECT_EQ(typed(QString::fromUtf8(c.mask), QString::fromUtf8(c.keys)),
            QString::fromUtf8(c.shown));
        EXPECT_EQ(edit->value(), QString::fromUtf8(c.value));
        EXPECT_EQ(edit->isValid(), c.valid);
    }
}

TEST_F(MaskTyping, LeavingABrokenTextReportsItAndEscapeRestores)
{
    edit->setEditMask(QStringLiteral("00-000;1;_"));
    edit->setValue(QStringLiteral("02-495"));
    edit->setFocus();
    edit->setCursorPosition(3);
    // Delete blanks the 4 at position 3 instead of pulling the 95 to the left, so the later
    // characters keep their places in the mask.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->displayText(), QStringLiteral("02-_95"));
    int committed = 0;
    QObject::connect(edit, &ui::MaskEdit::valueCommitted, [&] { ++committed; });
    {
        test::MessageResponder boxes;
        boxes.expect(ui::MaskEdit::invalidInputText());
        next->setFocus();
        EXPECT_EQ(edit->cursorPosition(), 3);
    }
    EXPECT_EQ(committed, 0);
    // The focus is checked after pending events have run, not straight after the message, so the
    // edit may take it back with a delay.
    QApplication::processEvents();
    EXPECT_TRUE(edit->hasFocus()) << "the focus comes back to the faulty edit";
    // Escape goes back to the whole value given by setValue, so the broken text is gone and the
    // next focus change can commit.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->value(), QStringLiteral("02-495"));
    QTest::keyClicks(edit, QStringLiteral("31-337"));
    next->setFocus();
    EXPECT_EQ(committed, 1);
    EXPECT_EQ(edit->value(), QStringLiteral("31-337"));
}

TEST_F(MaskTyping, UpperCaseOptionWithoutMask)
{
    edit->setEditMask(QString());
    edit->setCharCase(ui::CharCase::Upper);
    edit->setMaxLength(5);
    // The limit keeps the first five of eight letters, and the case rule applies without a mask.
    // Below, setValue is shown to raise the case in the same way as typing.
    EXPECT_EQ(typed(QString(), QStringLiteral("kowalski")), QStringLiteral("KOWAL"));
    edit->setValue(QStringLiteral("nowak"));
    EXPECT_EQ(edit->value(), QStringLiteral("NOWAK"));
}

} // namespace
