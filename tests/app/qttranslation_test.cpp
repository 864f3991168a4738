#include "app/qttranslation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

// Qt's own dialogs take their texts from Qt's translation: after the start's
// load the file dialog and the standard buttons speak Polish.
TEST(QtTranslation, QtsDialogsSpeakPolishOnceLoaded)
{
    const auto text = [](const char* context, const char* source) {
        return QCoreApplication::translate(context, source);
    };
    ASSERT_EQ(text("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    LoadQtTranslation(*QCoreApplication::instance());
    auto* translator = QCoreApplication::instance()->findChild<QTranslator*>();
    ASSERT_NE(translator, nullptr);
    EXPECT_NE(text("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    EXPECT_NE(text("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    EXPECT_NE(text("QPrintDialog", "Print"), QStringLiteral("Print"));
    delete translator;
    EXPECT_EQ(text("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
}

} // namespace
