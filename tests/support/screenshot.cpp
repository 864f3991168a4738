/*
 * Writes widget grabs and images as PNG files when an environment variable names a folder, which
 * is created on demand; otherwise both functions return without touching the disk.
 */
#include "tests/support/screenshot.h"

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace test {

void keepScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    // A null widget is skipped like an unset folder.
    if (folder.isEmpty() || !widget)
        return;
    QDir().mkpath(folder);
    widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

void keepImage(const QImage& image, const QString& name)
{
    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    if (folder.isEmpty() || image.isNull())
        return;
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace test
