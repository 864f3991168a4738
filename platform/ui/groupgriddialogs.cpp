/*
 * Two modal dialogs that edit a grid view's row filter and its visible columns. The filter builder
 * works on its own copy of the filter: its buttons change filter_ and call showConditions() to
 * redraw the list from it, and ShowFilterBuilder() gives the copy to the view only after OK. The
 * column chooser takes its ticks from the view when it is built and writes them back itself in
 * btnOKClick(), so its opener ignores the modal result. Both dialogs hold a reference to the view,
 * which must outlive them.
 */
#include "platform/ui/groupgriddialogs.h"

#include "platform/ui/button.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

// The two emptiness tests look at the cell alone; the other operators compare it with a value.
bool needsValue(GridFilterCondition::Op op)
{
    return op != GridFilterCondition::IsEmpty && op != GridFilterCondition::IsNotEmpty;
}

} // namespace

GridFilterBuilder::GridFilterBuilder(GroupGridView& view)
    : view_(view)
    , filter_(view.filter())
{
    setObjectName(QStringLiteral("GridFilterBuilder"));
    setWindowTitle(QStringLiteral("Kreator filtru"));
    setBorderStyle(BorderStyle::Dialog);
    setPosition(FormPosition::ScreenCenter);

    cbxJoin = named(new QComboBox(this), "cbxJoin");
    cbxJoin->addItems({QStringLiteral("Spełnione wszystkie warunki"),
        QStringLiteral("Spełniony dowolny warunek")});
    cbxJoin->setCurrentIndex(filter_.anyCondition ? 1 : 0);
    lstConditions = named(new QListWidget(this), "lstConditions");
    cbxColumn = named(new QComboBox(this), "cbxColumn");
    // The column number travels as item data, which btnAddClick() reads back.
    for (int column = 0; column < view.columnCount(); ++column)
        cbxColumn->addItem(view.columnCaption(column), column);
    cbxOperator = named(new QComboBox(this), "cbxOperator");
    // The index in this box is cast straight to GridFilterCondition::Op, so the items must keep
    // the order of the enumerators.
    cbxOperator->addItems(gridFilterOperatorNames());
    edtValue = lineEdit(this, "edtValue");
    btnAdd = named(new Button(QStringLiteral("&Dodaj warunek"), this), "btnAdd");
    btnRemove = named(new Button(QStringLiteral("&Usuń warunek"), this), "btnRemove");
    btnClear = named(new Button(QStringLiteral("&Wyczyść"), this), "btnClear");

    auto* edit = new QGridLayout;
    edit->addWidget(new QLabel(QStringLiteral("Kolumna:"), this), 0, 0);
    edit->addWidget(new QLabel(QStringLiteral("Warunek:"), this), 0, 1);
    edit->addWidget(new QLabel(QStringLiteral("Wartość:"), this), 0, 2);
    edit->addWidget(cbxColumn, 1, 0);
    edit->addWidget(cbxOperator, 1, 1);
    edit->addWidget(edtValue, 1, 2);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(btnAdd);
    listButtons->addWidget(btnRemove);
    listButtons->addWidget(btnClear);
    listButtons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbxJoin);
    layout->addWidget(lstConditions, 1);
    layout->addLayout(edit);
    layout->addLayout(listButtons);
    layout->addLayout(okCancelRow(*this, btnOK, btnCancel));
    resize(560, 320);

    on(btnAdd, &QPushButton::clicked, this, &GridFilterBuilder::btnAddClick);
    on(btnRemove, &QPushButton::clicked, this, &GridFilterBuilder::btnRemoveClick);
    on(btnClear, &QPushButton::clicked, this, &GridFilterBuilder::btnClearClick);
    connect(cbxJoin, &QComboBox::currentIndexChanged, this,
        [this](int index) { filter_.anyCondition = index == 1; });
    connect(cbxOperator, &QComboBox::currentIndexChanged, this,
        [this](int index) { edtValue->setEnabled(needsValue(GridFilterCondition::Op(index))); });
    showConditions();
}

void GridFilterBuilder::btnAddClick()
{
    GridFilterCondition condition;
    condition.column = cbxColumn->currentData().toInt();
    condition.op = GridFilterCondition::Op(cbxOperator->currentIndex());
    // For an emptiness test the value stays empty, so text left over in the disabled edit does not
    // get into the filter.
    if (needsValue(condition.op))
        condition.value = edtValue->text();
    filter_.conditions.append(condition);
    showConditions();
}

void GridFilterBuilder::btnRemoveClick()
{
    // List row and condition index are the same number, because showConditions() adds one line per
    // condition in order. currentRow() is -1 when no line is current, which can happen while
    // btnRemove is enabled.
    const int row = lstConditions->currentRow();
    if (row < 0 || row >= filter_.conditions.size())
        return;
    filter_.conditions.removeAt(row);
    showConditions();
}

void GridFilterBuilder::btnClearClick()
{
    filter_.conditions.clear();
    showConditions();
}

void GridFilterBuilder::showConditions()
{
    // Clearing also drops the current row, so a line has to be picked again before the next
    // removal.
    lstConditions->clear();
    const QStringList operators = gridFilterOperatorNames();
    for (const GridFilterCondition& c : filter_.conditions) {
        // A finished line reads, for example, Miasto zawiera "Kra"; an emptiness test ends after
        // the operator.
        QString line = view_.columnCaption(c.column) + u' ' + operators.value(c.op);
        if (needsValue(c.op))
            line += QStringLiteral(" \"%1\"").arg(c.value);
        lstConditions->addItem(line);
    }
    btnRemove->setEnabled(!filter_.conditions.isEmpty());
}

bool ShowFilterBuilder(GroupGridView& view)
{
    const FormPtr<GridFilterBuilder> builder = makeForm<GridFilterBuilder>(view);
    // A filter equal to the present one is not set again, since setting it makes the model rebuild
    // its whole tree.
    if (builder->showModal() != ModalResult::Yes || builder->filter() == view.filter())
        return false;
    view.setFilter(builder->filter());
    return true;
}

GridColumnChooser::GridColumnChooser(GroupGridView& view)
    : view_(view)
{
    setObjectName(QStringLiteral("GridColumnChooser"));
    setWindowTitle(QStringLiteral("Wybór kolumn"));
    setBorderStyle(BorderStyle::Dialog);
    setPosition(FormPosition::ScreenCenter);
    lstColumns = named(new QListWidget(this), "lstColumns");
    for (int column = 0; column < view.columnCount(); ++column) {
        auto* item = new QListWidgetItem(view.columnCaption(column), lstColumns);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(view.isColumnHidden(column) ? Qt::Unchecked : Qt::Checked);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstColumns, 1);
    layout->addLayout(okCancelRow(*this, btnOK, btnCancel));
    on(btnOK, &QPushButton::clicked, this, &GridColumnChooser::btnOKClick);
}

void GridColumnChooser::btnOKClick()
{
    // The ticks are checked before the view is touched. With none left the modal result goes back
    // to None and the view keeps its columns.
    bool anyShown = false;
    for (int row = 0; row < lstColumns->count(); ++row)
        anyShown = anyShown || lstColumns->item(row)->checkState() == Qt::Checked;
    if (!anyShown) {
        setModalResult(ModalResult::None);
        return;
    }
    // The list was filled in column order, so the list row is the column number.
    for (int row = 0; row < lstColumns->count(); ++row)
        view_.setColumnHidden(row, lstColumns->item(row)->checkState() != Qt::Checked);
}

void ShowColumnChooser(GroupGridView& view)
{
    makeForm<GridColumnChooser>(view)->showModal();
}

} // namespace ui
