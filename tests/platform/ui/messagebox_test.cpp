/*
 * Tests how a message box request is decoded from Windows flags and how scripted answers replace a
 * real user. Requests go through ui::messageBox, which asks the MessageResponder in scope at that
 * moment. Expectations are used up in order, and one still left when the responder goes out of
 * scope is a test failure. The failures themselves are tested with gtest-spi, which turns an
 * expected failure into a pass.
 */
#include "platform/ui/messagebox.h"
#include "tests/support/ui_seams.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

using ui::MsgButton;

TEST(MessageBox, ReadsTheWindowsFlagsOfTheSystemsRoutines)
{
    struct Case {
        unsigned flags;
        ui::MsgIcon icon;
        QList<MsgButton> buttons;
        MsgButton defaultButton;
    };
    const Case cases[] = {
        {0x40, ui::MsgIcon::Information, {MsgButton::OK}, MsgButton::OK},
        {0x30 | 0x1000, ui::MsgIcon::Warning, {MsgButton::OK}, MsgButton::OK},
        {0x134, ui::MsgIcon::Warning, {MsgButton::Yes, MsgButton::No}, MsgButton::No},
        {0x24, ui::MsgIcon::Question, {MsgButton::Yes, MsgButton::No}, MsgButton::Yes},
        {0x223, ui::MsgIcon::Question, {MsgButton::Yes, MsgButton::No, MsgButton::Cancel},
            MsgButton::Cancel},
        {0x121, ui::MsgIcon::Question, {MsgButton::OK, MsgButton::Cancel}, MsgButton::Cancel},
        {0x10, ui::MsgIcon::Error, {MsgButton::OK}, MsgButton::OK},
        {0x2, ui::MsgIcon::None, {MsgButton::Abort, MsgButton::Retry, MsgButton::Ignore},
            MsgButton::Abort},
        {0x205, ui::MsgIcon::None, {MsgButton::Retry, MsgButton::Cancel}, MsgButton::Retry},
    };
    // The flags combine a button set, an icon and a default position: 0x134 is 0x100 + 0x30 + 0x4,
    // so the second button, a warning and Yes/No, which makes No the default. In 0x223 the 0x200
    // picks the third button, Cancel. The 0x1000 in the second case changes none of the three
    // results.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const auto box = ui::MessageBoxRequest::fromFlags(
            QStringLiteral("Potwierdzenie"), QStringLiteral("Czy?"), c.flags);
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttonList(), c.buttons);
        EXPECT_EQ(box.defaultButton(), c.defaultButton);
    }
    // The enum carries the numbers Windows returns for these buttons; the "has no button 6" text
    // below depends on it.
    EXPECT_EQ(static_cast<int>(MsgButton::Yes), 6);
    EXPECT_EQ(static_cast<int>(MsgButton::No), 7);
}

TEST(MessageBox, ResponderAnswersInOrderAndRecordsEveryBox)
{
    test::MessageResponder boxes;
    // The expected text is matched as a part of the box's text, so "Zapisano" also fits
    // "Zapisano." with its full stop.
    boxes.expect(QStringLiteral("zapisać"), MsgButton::No).expect(QStringLiteral("Zapisano"));
    const auto ask = ui::MessageBoxRequest::fromFlags(QStringLiteral("Potwierdzenie"),
        QStringLiteral("Czy zapisać teraz dane pracownika?"), 0x24);
    EXPECT_EQ(ui::messageBox(ask), MsgButton::No);
    const auto info = ui::MessageBoxRequest::fromFlags(
        QStringLiteral("Komunikat"), QStringLiteral("Zapisano."), 0x40);
    EXPECT_EQ(ui::messageBox(info), MsgButton::OK) << "no answer given: the default button";
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown().at(0).caption, QStringLiteral("Potwierdzenie"));
    EXPECT_EQ(boxes.shown().at(1).text, QStringLiteral("Zapisano."));
    EXPECT_EQ(boxes.pending(), 0);
}

TEST(MessageBox, UnexpectedWrongOrMissingBoxesFailTheTestWithTheirText)
{
    const auto box = ui::MessageBoxRequest::fromFlags(
        QStringLiteral("Komunikat"), QStringLiteral("Proszę uzupełnić nazwisko pracownika"), 0x40);
    // No responder is in scope here, so showing the box is itself the failure.
    EXPECT_NONFATAL_FAILURE(ui::messageBox(box),
        "unexpected message box \"Komunikat\": \"Proszę uzupełnić nazwisko "
        "pracownika\"");
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("datę"));
        // The macro accepts exactly one failure. The mismatch must also use up the expectation, or
        // the responder would report it again at the closing brace, outside the macro.
        EXPECT_NONFATAL_FAILURE(ui::messageBox(box),
            "expected message box containing \"datę\", "
            "got \"Komunikat\": \"Proszę uzupełnić");
    }
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("nazwisko"), MsgButton::Yes);
        // The inner comparison must hold, since a second failure would break the macro: a scripted
        // Yes on a box with just OK is reported and OK is returned.
        EXPECT_NONFATAL_FAILURE(EXPECT_EQ(ui::messageBox(box), MsgButton::OK), "has no button 6");
    }
    // The responder lives inside the macro's statement so that the failure raised at its end of
    // scope is caught there.
    EXPECT_NONFATAL_FAILURE(
        {
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("nazwisko"));
        },
        "expected message box containing \"nazwisko\" was never shown");
}

} // namespace
