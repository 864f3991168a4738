/*
 * Tests three small user interface helpers: hint texts split at a bar, a wait cursor tied to
 * scope, and the mapping of form fonts to installed families. The hint and cursor tests act on
 * state shared by the whole application, so they also check that it is cleared again. The font
 * test needs the Liberation and DejaVu families on the machine.
 */
#include "platform/ui/fontmap.h"
#include "platform/ui/hint.h"
#include "platform/ui/waitcursor.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QFontInfo>
#include <QPushButton>
#include <QStatusTipEvent>
#include <gtest/gtest.h>

namespace {

TEST(Hint, ShortAndLongPartsGoToToolTipAndStatusLine)
{
    EXPECT_EQ(ui::shortHint(QStringLiteral("Szukaj|Szukanie w kolumnie tabeli")),
        QStringLiteral("Szukaj"));
    EXPECT_EQ(ui::longHint(QStringLiteral("Szukaj|Szukanie w kolumnie tabeli")),
        QStringLiteral("Szukanie w kolumnie tabeli"));
    // Without a bar the whole text serves as both parts. With a bar and nothing after it the long
    // part is empty and does not fall back to the short one.
    EXPECT_EQ(ui::shortHint(QStringLiteral("Eksport")), QStringLiteral("Eksport"));
    EXPECT_EQ(ui::longHint(QStringLiteral("Eksport")), QStringLiteral("Eksport"));
    EXPECT_EQ(ui::longHint(QStringLiteral("Krótki|")), QString());

    QWidget window;
    auto* button = new QPushButton(&window);
    ui::setHint(button, QStringLiteral("Zaznacz|Zaznacz wszystko (ctrl + A)"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Zaznacz"));
    EXPECT_EQ(button->statusTip(), QStringLiteral("Zaznacz wszystko (ctrl + A)"));

    // The line is created before the events are sent and is never given the button, yet it shows
    // the tip sent to it.
    ui::HintLine line;
    QStatusTipEvent over(button->statusTip());
    QApplication::sendEvent(button, &over);
    EXPECT_EQ(line.text(), QStringLiteral("Zaznacz wszystko (ctrl + A)"));
    // Braces are needed: with parentheses this would declare a function. The empty tip clears the
    // line.
    QStatusTipEvent left{QString()};
    QApplication::sendEvent(button, &left);
    EXPECT_EQ(line.text(), QString());
}

TEST(WaitCursor, NestsAndRestoresTheCursor)
{
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    {
        ui::WaitCursor outer;
        {
            ui::WaitCursor inner;
            EXPECT_EQ(ui::WaitCursor::depth(), 2);
        }
        // The inner object has ended but the outer still holds the cursor. The assertion stops the
        // test before a null pointer is dereferenced.
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(ui::WaitCursor::depth(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(FontMap, FormFontsResolveToInstalledMetricCompatibleFamilies)
{
    struct Case {
        const char* named;
        const char* installed;
    };
    const Case cases[] = {
        {"Arial", "Liberation Sans"},
        {"Arial CE", "Liberation Sans"},
        {"MS Sans Serif", "DejaVu Sans"},
        {"Tahoma", "DejaVu Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
    };
    // Must run before the lookups, as the plain QFont below is resolved through the installed
    // substitutions.
    ui::installFontSubstitutions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const QString named = QString::fromUtf8(c.named);
        EXPECT_EQ(QFontInfo(ui::formFont(named, 8)).family(), QString::fromUtf8(c.installed));
        EXPECT_EQ(QFontInfo(QFont(named, 8)).family(), QString::fromUtf8(c.installed))
            << "Qt's own lookup goes through the same table";
    }
    // The third argument asks for bold.
    EXPECT_TRUE(ui::formFont(QStringLiteral("Arial"), 10, true).bold());
}

} // namespace
