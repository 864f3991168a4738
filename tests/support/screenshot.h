#pragma once

#include <QString>

class QImage;
class QWidget;

namespace test {

// Saves a grab of the widget as <name>.png in the folder ZENTARA_SCREENSHOT_DIR
// names, for a person to look at; does nothing when it is not set.
void keepScreenshot(QWidget* widget, const QString& name);
// The same for an image made otherwise (a rendered page).
void keepImage(const QImage& image, const QString& name);

} // namespace test
