#pragma once

#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QStringList>

struct TfrmRepRtfRepClass;

// "Wybór szablonu": the templates of each document kind listed, created from
// the kind's default template, deleted and opened in the template editor.
// The main window shows it modally and releases it.
class TfrmDlgOpenSzablon : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmDlgOpenSzablon(QWidget* owner = nullptr);

    // Clears `list` and adds folder + name for every regular file of
    // `folder` whose name ends in ".rtf" in any letter case, sorted by name.
    static void GetTemplateFiles(const QString& folder, QStringList& list);
    // The same files' names, without the folder, into the cleared list box.
    static void FillTemplateList(const QString& folder, QListWidget& listBox);

    QComboBox* cbTypSzablonu; // the kinds by name, sorted
    QListWidget* lbSzablony;
    QPlainTextEdit* mSzablony; // hidden: the kinds table, name=code;folder
    ui::Button* btnDodaj;
    ui::Button* btnUsun;
    ui::Button* btnZamknij;
    ui::Button* btnWybierz;

    // The templates root and the chosen kind: its folder and class, whether
    // the kind is valid and whether its folder holds templates.
    QString TemplatesRoot;
    QString KindFolder;
    const TfrmRepRtfRepClass* KindClass = nullptr;
    bool KindValid = false;
    bool HasTemplates = false;

    void FormCreate();
    void FormActivate();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void cbTypSzablonuChange();
    void lbSzablonyClick();
    void lstbZleceniaDblClick();
    void btnDodajClick();
    void btnUsunClick();
    void WybierzClick();
    void btnZamknijClick();

signals:
    // The template editor asks for the help page of `context`.
    void helpRequested(int context);
    // A template may have been added or removed: the print menus read the
    // folders again.
    void templatesChanged();

private:
    // Announces and creates a missing folder; false when it cannot be made.
    static bool ensureFolder(const QString& folder);
    // Edits `file` of the chosen kind in the template editor, the chooser
    // hidden meanwhile.
    void editTemplate(const QString& file);
    void selectTemplate(const QString& name);

    QPointer<QWidget> escControl_;
};
