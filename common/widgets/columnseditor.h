#pragma once

#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QToolButton>

// One column of a data grid as the column editor handles it.
struct GridColumnLayout {
    QString fieldName;
    QString title;
    int width = -1;
    bool visible = true;
    friend bool operator==(const GridColumnLayout&, const GridColumnLayout&) = default;
};

// "Edycja kolumn": which columns of a grid are visible, in which order, and
// (with CanEditName) under which titles. The list's items are the working
// copy's columns; "Przywrócenie ustawień domyślnych" starts the copy again
// from the default layout. "&Zatwierdź" leaves the result in Columns.
class TfrmColumnsEditor : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmColumnsEditor(QWidget* owner = nullptr);

    QLabel* lblOpis;
    QListWidget* clbKolumny; // "Lista kolunm"
    QToolButton* sbnUp;
    QToolButton* sbnDown;
    QToolButton* sbnDef;
    QToolButton* sbnSelAll;
    QToolButton* sbnUnselAll;
    QLineEdit* edycja; // hidden: renames the selected column
    ui::Button* btnOK; // "&Zatwierdź"
    ui::Button* btnAnuluj; // "&Anuluj"

    bool CanEditName = false;
    int HelpContext = 0;
    // The grid's columns on entry, and after "&Zatwierdź" the new ones.
    QList<GridColumnLayout> Columns;
    QList<GridColumnLayout> DefaultColumns;

    // The editor's two buttons get a plain font and no pictures.
    void SetNewStyle();

    void FormShow();
    // Fills the list from `columns`.
    void FillList(const QList<GridColumnLayout>& columns);
    void sbnUpClick();
    void sbnDownClick();
    void sbnDefClick();
    void SelectAll(bool on);
    void btnOKClick();
    void StartRename();
    void FinishRename(bool accept);
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveCurrent(int delta);
    QList<GridColumnLayout> working_;
};
