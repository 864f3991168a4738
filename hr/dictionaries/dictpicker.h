#pragma once

#include "common/forms/baseforms.h"
#include "data/dm_proc.h"
#include "hr/dictionaries/dictedit.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"

#include <QHBoxLayout>
#include <QSize>
#include <vector>

namespace db {
class DataSource;
class Dataset;
} // namespace db

// A column of a dictionary picker's grid: the field and its title.
struct DictionaryColumn {
    QString field;
    QString title;
};

// What a dictionary picker shows over its register and what it says.
struct DictionaryPickerLayout {
    const char* name = nullptr; // the window's object name
    QString title{};
    QString caption{}; // the caption panel
    TBrowseKind browseKind = bkUnKnow; // set before the browse dataset is opened
    const char* gridName = nullptr;
    std::vector<DictionaryColumn> columns{};
    QSize size{};
    QString editTitle{}; // the editor's title for "&Edycja"
    QString addTitle{}; // the editor's title for "&Dodaj"
    QString deleteQuestion{}; // asked before "&Usuń" deletes the row
    // Whether the grid reads its rows again once "&Edycja" has closed the editor.
    bool refreshAfterEdit = false;
};

// A picker over one dictionary register ("Wybierz Bank", "Wybierz Urząd
// Skarbowy"): a read-only grid over the browse dataset of the data context,
// with "&Wybierz", "&Edycja", "&Dodaj", "&Usuń" and "Za&mknij" in its bottom
// row (the base dialog's own two stay hidden). It adds, changes and deletes
// rows through its register's editor; what "&Wybierz" takes is the kind's.
// On close the edit dataset of the kind is closed and so is the browse
// dataset.
class TfrmDictionaryPicker : public TfrmDialogSzablon {
    Q_OBJECT

public:
    ui::DbGrid* grid;
    ui::Button* btnWybierz;
    ui::Button* btnEdycja;
    ui::Button* btnDodaj;
    ui::Button* btnUsun;
    ui::Button* btnZamknij;

    void WybierzClick();
    void EdycjaClick();
    void DodajClick();
    void UsunClick();
    // "&Edycja" is enabled exactly when the register has rows; "&Usuń" and
    // "&Wybierz" follow it.
    void UpdateButtons();

protected:
    TfrmDictionaryPicker(QWidget* owner, const DictionaryPickerLayout& layout);

    // What "&Wybierz" takes from the current row.
    virtual void Pick() = 0;
    // The editor of the register, before its title is set.
    virtual ui::FormPtr<TfrmDictionaryEditor> MakeEditor() = 0;

    db::Dataset* browse() const;

    QHBoxLayout* centerLayout_; // the grid; a kind adds what goes beside it
    db::DataSource* source_;

private:
    QString editTitle_;
    QString addTitle_;
    QString deleteQuestion_;
    bool refreshAfterEdit_;
};
