/*
 * Tests a number edit that keeps its value apart from the text it shows. The fixture puts it in a
 * window next to a plain line edit, because focus drives much of what it does: entering swaps the
 * display format for the edit format, and leaving or pressing Enter turns the typed text into the
 * value. Text that makes no number is reported through a callback, which the fixture counts, and
 * the value stays as it was.
 */
#include "common/widgets/floatedit.h"
#include "tests/support/screenshot.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class FloatEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(next);
        edit->OnWrongText = [this](TFloatEdit&) { ++wrongTexts; };
        window.show();
        // Qt gives the keyboard focus only to widgets of the active window, so enter() and leave()
        // depend on this.
        QApplication::setActiveWindow(&window);
        leave();
    }
    void leave() { next->setFocus(); }
    void enter() { edit->setFocus(); }

    QWidget window;
    // Both edits are made without a parent; adding them to the layout hands them to the window,
    // which deletes them.
    TFloatEdit* edit = new TFloatEdit;
    QLineEdit* next = new QLineEdit;
    int wrongTexts = 0;
};

TEST_F(FloatEditTest, ShowsTheDisplayFormatUnfocusedAndTheEditFormatFocused)
{
    edit->setDisplayFormat(QStringLiteral("###,##0.00 \"zł\""));
    edit->setEditFormat(QStringLiteral("0.00"));
    edit->setValue(1234.5);
    EXPECT_EQ(edit->text(), QStringLiteral("1 234,50 zł"));
    enter();
    EXPECT_EQ(edit->text(), QStringLiteral("1234,50"));
    leave();
    EXPECT_EQ(edit->text(), QStringLiteral("1 234,50 zł"));
    EXPECT_DOUBLE_EQ(edit->Value(), 1234.5);
}

TEST_F(FloatEditTest, TypedNumbersAndTheKeyFilter)
{
    struct Case {
        const char* typed;
        bool isSigned;
        QString shown; // what the edit holds before it commits
        double value;
        int wrong;
    };
    const Case cases[] = {
        // The second comma is refused.
        {"1,,5", false, "1,5", 1.5, 0},
        {"2.25", false, "2.25", 2.25, 0},
        // Letters other than K and M never reach the text.
        {"7a b", false, "7", 7, 0},
        // No minus without Signed.
        {"-4", false, "4", 4, 0},
        {"-4", true, "-4", -4, 0},
        // K and M pass the filter but make no number: the value stays.
        {"12K", false, "12K", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        wrongTexts = 0;
        edit->setSigned(c.isSigned);
        // Each case starts from 0, so the 0 expected for "12K" is the kept value and not something
        // read from the text.
        edit->setValue(0);
        enter();
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromUtf8(c.typed));
        EXPECT_EQ(edit->text(), c.shown);
        // Return commits while the edit keeps the focus, so the value and the count are checked
        // before leave() plays any part.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_DOUBLE_EQ(edit->Value(), c.value);
        EXPECT_EQ(wrongTexts, c.wrong);
        leave();
    }
}

TEST_F(FloatEditTest, WrongTextOnLeavingKeepsThePreviousValueWithoutABox)
{
    edit->setValue(50);
    enter();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("12K"));
    leave();
    EXPECT_EQ(wrongTexts, 1);
    EXPECT_DOUBLE_EQ(edit->Value(), 50);
    EXPECT_EQ(edit->text(), QStringLiteral("50"));
}

TEST_F(FloatEditTest, ClearedTextGivesZeroShownBlank)
{
    edit->setValue(8);
    enter();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    leave();
    EXPECT_DOUBLE_EQ(edit->Value(), 0);
    // A zero that comes from clearing the text is marked as blank and shows nothing, not "0".
    EXPECT_TRUE(edit->isBlank());
    EXPECT_EQ(edit->text(), QString());
}

// A value the program sets must not be lost when the user tabs through a
// blank edit.
TEST_F(FloatEditTest, AValueWrittenIntoABlankEditIsShownAndSurvivesTabbing)
{
    // If setValue() left the edit blank, tabbing out would commit the empty text as 0, as in the
    // test above, and 321.5 would be lost.
    ASSERT_TRUE(edit->isBlank());
    edit->setValue(321.5);
    EXPECT_EQ(edit->text(), QStringLiteral("321,5"));
    enter();
    leave();
    EXPECT_DOUBLE_EQ(edit->Value(), 321.5);
}

TEST_F(FloatEditTest, SignedOffTakesTheAbsoluteValueAndEscapeRestores)
{
    edit->setSigned(true);
    edit->setValue(-3);
    EXPECT_DOUBLE_EQ(edit->Value(), -3);
    // Switching Signed off converts the value already held, -3 to 3, and later writes as well, -9
    // to 9.
    edit->setSigned(false);
    EXPECT_DOUBLE_EQ(edit->Value(), 3);
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    edit->setValue(-9);
    EXPECT_DOUBLE_EQ(edit->Value(), 9);

    enter();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("77"));
    // Escape drops the typed 77 and shows the held value again, so leaving commits 9.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("9"));
    leave();
    EXPECT_DOUBLE_EQ(edit->Value(), 9);
}

TEST_F(FloatEditTest, DisabledTextTakesColorDisabled)
{
    edit->setDisplayFormat(QStringLiteral("###,##0.00 \"zł\""));
    edit->setValue(1500);
    edit->setColorDisabled(QColor(255, 0, 0));
    edit->setDisabledBg(QColor(255, 255, 0));
    test::keepScreenshot(edit, QStringLiteral("floatedit_enabled"));
    edit->setEnabled(false);
    const QImage image = edit->grab().toImage();
    test::keepScreenshot(edit, QStringLiteral("floatedit_disabled"));
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Accepts only pixels near the red of the text; the yellow background fails on its
            // green part. The check below asks for more than ten and not for an exact number,
            // since smoothed glyph edges blend the two colors.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
                ++red;
        }
    EXPECT_GT(red, 10);
}

} // namespace
