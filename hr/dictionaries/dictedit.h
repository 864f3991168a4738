#pragma once

#include "common/forms/baseforms.h"
#include "platform/ui/dbcontrols.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <vector>

// A row of a dictionary editor: the caption, then an edit of `field`.
struct DictionaryEditRow {
    QByteArray name; // the edit's object name
    QString caption;
    QString field;
    int width;
};

// What a dictionary editor shows.
struct DictionaryEditorLayout {
    const char* name = nullptr; // the window's object name
    QString title{};
    QString caption{}; // the caption panel
    std::vector<DictionaryEditRow> rows{};
    QSize size{};
    // Whether closing the editor also closes the edit dataset of the data
    // context.
    bool closesEditDataset = false;
};

// The editor of one row of a dictionary register on the edit dataset of the
// data context: one edit per row of its layout, whose caption turns bold
// while the edit has the focus. The caller creates it, sets its caption,
// calls ShowAdd or ShowEdit and frees it.
class TfrmDictionaryEditor : public TfrmEditSzablon {
    Q_OBJECT

public:
    // Appends a row (ShowAdd) or edits the one of the browse row (ShowEdit),
    // then shows the editor modally. ShowAdd tells whether the row was saved.
    bool ShowAdd();
    void ShowEdit();

    // Posts the row.
    virtual void btnOKClick();
    // A changed row is dropped only when the user agrees.
    void btnAnulujClick();

    // The edit of the layout's row `row`.
    ui::DbEdit* edit(int row) const { return edits_.at(size_t(row)); }

protected:
    TfrmDictionaryEditor(QWidget* owner, const DictionaryEditorLayout& layout);

private:
    std::vector<ui::DbEdit*> edits_;
};
