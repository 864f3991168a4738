/*
 * Turns a help context number into a page file on disk and hands that file to the desktop, telling
 * the user when either step fails.
 */
#include "mainwindow/helpviewer.h"

#include "common/msgbox.h"
#include "platform/sys/process.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString HelpContentsPage(const QString& helpFolder)
{
    return QDir(helpFolder).filePath(QStringLiteral("index.html"));
}

QString HelpPageFor(const QString& helpFolder, int context)
{
    // QDir takes an empty path as the current directory, so an unset folder would otherwise match
    // an index.html lying there.
    if (helpFolder.isEmpty())
        return {};
    if (context != 0) {
        // Context 12 looks for "12.html"; when that topic has no file, the contents page is tried
        // instead.
        const QString page = QDir(helpFolder).filePath(QStringLiteral("%1.html").arg(context));
        if (QFileInfo(page).isFile())
            return page;
    }
    const QString contents = HelpContentsPage(helpFolder);
    return QFileInfo(contents).isFile() ? contents : QString();
}

bool ShowHelpPage(const QString& helpFolder, int context)
{
    const QString page = HelpPageFor(helpFolder, context);
    if (page.isEmpty()) {
        ShowInformation(QStringLiteral("Pomoc programu nie jest zainstalowana.\rBrak pliku %1.")
                            .arg(QDir::toNativeSeparators(HelpContentsPage(helpFolder))));
        return false;
    }
    if (!sys::openWithDesktop(QUrl::fromLocalFile(page).toString())) {
        ShowInformation(QStringLiteral("Nie można otworzyć pomocy programu.\rBrak przeglądarki do "
                                       "wyświetlenia pliku %1.")
                            .arg(QDir::toNativeSeparators(page)));
        return false;
    }
    return true;
}
