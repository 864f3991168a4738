/*
 * Tests the path for existence, kind, size and readability in that order and returns the message
 * for the first test that fails.
 */
#include "common/importfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ImportFileProblem(const QString& FileName)
{
    const QFileInfo info(FileName);
    const QString shown = QDir::toNativeSeparators(FileName);
    if (!info.exists())
        return QStringLiteral("Plik „%1” nie istnieje.").arg(shown);
    if (!info.isFile())
        return QStringLiteral("„%1” nie jest plikiem.").arg(shown);
    // The shown size is rounded up: 104857601 bytes, one over the limit, reads as 101 MB, not 100.
    if (info.size() > MaxImportFileBytes)
        return QStringLiteral("Plik „%1” ma %2 MB, a import przyjmuje pliki do %3 MB.")
            .arg(shown)
            .arg((info.size() + 1024 * 1024 - 1) / (1024 * 1024))
            .arg(MaxImportFileMegabytes);
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Nie można odczytać pliku „%1”: %2.").arg(shown, file.errorString());
    return {};
}
