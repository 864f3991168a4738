#include "rtf/dlgopenszablon.h"

#include <QCollator>
#include <QDir>

#include <algorithm>

namespace {

QStringList templateNames(const QString& folder)
{
    const QDir dir(folder);
    QStringList names;
    if (folder.isEmpty() || !dir.exists())
        return names;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Readable)) {
        if (info.isFile() && info.fileName().endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive))
            names.append(info.fileName());
    }
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(),
        [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return names;
}

} // namespace

void TfrmDlgOpenSzablon::GetTemplateFiles(const QString& folder, QStringList& list)
{
    list.clear();
    for (const QString& name : templateNames(folder))
        list.append(folder + name);
}

void TfrmDlgOpenSzablon::FillTemplateList(const QString& folder, QListWidget& listBox)
{
    listBox.clear();
    listBox.addItems(templateNames(folder));
}
