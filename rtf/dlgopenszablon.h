#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

// The template chooser's class. Its form comes with the chooser; the two
// listings below need no instance and serve the template menus too.
class TfrmDlgOpenSzablon {
public:
    // Clears `list` and adds folder + name for every regular file of
    // `folder` whose name ends in ".rtf" in any letter case, sorted by name.
    static void GetTemplateFiles(const QString& folder, QStringList& list);
    // The same files' names, without the folder, into the cleared list box.
    static void FillTemplateList(const QString& folder, QListWidget& listBox);
};
