#pragma once

#include "platform/ui/form.h"
#include "platform/ui/groupgridview.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace ui {

class Button;

// "Kreator filtru": builds a view's filter as a list of conditions on its
// columns, all or any of which must hold. OK gives the view the new filter;
// an emptied list shows every row again.
class GridFilterBuilder : public Form {
    Q_OBJECT

public:
    explicit GridFilterBuilder(GroupGridView& view);

    QComboBox* cbxJoin; // all conditions / any condition
    QListWidget* lstConditions;
    QComboBox* cbxColumn;
    QComboBox* cbxOperator;
    QLineEdit* edtValue;
    Button* btnAdd;
    Button* btnRemove;
    Button* btnClear;
    Button* btnOK;
    Button* btnCancel;

    const GridFilter& filter() const { return filter_; }
    void btnAddClick();
    void btnRemoveClick();
    void btnClearClick();

private:
    void showConditions();

    GroupGridView& view_;
    GridFilter filter_;
};

// Opens the filter builder on a view; true when the filter was changed.
bool ShowFilterBuilder(GroupGridView& view);

// "Wybór kolumn": the view's columns with a tick for each one shown; OK
// shows and hides them. The last shown column cannot be hidden.
class GridColumnChooser : public Form {
    Q_OBJECT

public:
    explicit GridColumnChooser(GroupGridView& view);

    QListWidget* lstColumns;
    Button* btnOK;
    Button* btnCancel;

    void btnOKClick();

private:
    GroupGridView& view_;
};

void ShowColumnChooser(GroupGridView& view);

} // namespace ui
