/*
 * Lets the user pick the working department A_Dzial from the shared table DM1.tblDzial. On
 * activation PositionDepartments moves the table to the present A_Dzial, the user moves through
 * the grid, and btnOKClick writes the Id of the current row back. The sort menu switches the index
 * of the same table, so the row and order chosen here also affect other users of DM1.tblDzial, and
 * nothing here restores them on closing.
 */
#include "hr/groups/getdzial.h"

#include "common/globvar.h"
#include "common/widgets/gridsearch.h"
#include "data/dm1.h"
#include "data/reopen.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/exceptions.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>

void PositionDepartments()
{
    db::TableDataset& departments = *DM1->tblDzial;
    ReopenOnFolder(departments, FirmDbPath);
    departments.first();
    // findKey searches by the active index, so idxId must be in force for A_Dzial to be compared
    // with Ids; under idxNazwa it would be compared with names. The previous index is put back
    // afterwards, which keeps the user's sort order.
    const QString previous = departments.indexName();
    departments.setIndexName(QStringLiteral("idxId"));
    departments.findKey({A_Dzial});
    departments.setIndexName(previous);
}

TfrmGetDzial::TfrmGetDzial(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmGetDzial"));
    setWindowTitle(QStringLiteral("Wybierz Dział"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);

    pnlCaption = new QLabel(QStringLiteral("DZIAŁY"), this);
    pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
    pnlCaption->setAlignment(Qt::AlignCenter);
    pnlCaption->setFrameShape(QFrame::Panel);
    pnlCaption->setFrameShadow(QFrame::Sunken);
    pnlCaption->setMargin(6);

    DBGrid1 = new ui::DbGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSource(DM1->dsDzial);
    DBGrid1->setReadOnly(true);
    DBGrid1->addColumn(QStringLiteral("NazwaGrupy"), QStringLiteral("NAZWA DZIAŁU"), 150);
    DBGrid1->addColumn(QStringLiteral("Opis"), QStringLiteral("OPIS"), 280);
    // Keeps the selection off the name column: entering column 0 moves it on to column 1, the
    // description. Column 1 doesn't meet the condition, so the redirection happens once. The count
    // check guards against a grid with a single column.
    DBGrid1->onColEnter = [this](int column) {
        if (column == 0 && DBGrid1->columnCount() > 1)
            DBGrid1->setSelectedIndex(1);
    };
    DBGrid1->onDblClick = ui::guarded([this] { btnOKClick(); });

    GridSearch1 = new TGridSearch(this);
    GridSearch1->setObjectName(QStringLiteral("GridSearch1"));
    GridSearch1->setToolTip(QStringLiteral("Szukanie w kolumnie tabeli (Ctrl+S)"));
    GridSearch1->setGrid(DBGrid1);
    // The action belongs to the form and covers its children, so Ctrl+S starts the search from the
    // grid as well as from the buttons.
    auto* search = new QAction(this);
    search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    search->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(search);
    ui::connectGuarded(search, &QAction::triggered, this, [this] { GridSearch1->Click(); });

    // Built without a modal result, unlike btnAnuluj, because btnOKClick must first store the
    // department and may refuse to close.
    btnOK = new ui::Button(QStringLiteral("W&ybierz"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new ui::Button(QStringLiteral("&Wyjście"), this, ui::ModalResult::Cancel);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    setDefaultButton(btnOK);
    setCancelButton(btnAnuluj);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Sortuj1 = PopupMenu1->addMenu(QStringLiteral("&Sortuj"));
    Sortuj1->setObjectName(QStringLiteral("Sortuj1"));
    // An action group is exclusive by default, so checking one sort order unchecks the other.
    auto* order = new QActionGroup(this);
    Id1 = Sortuj1->addAction(QStringLiteral("&Id"));
    Id1->setObjectName(QStringLiteral("Id1"));
    Nazwa1 = Sortuj1->addAction(QStringLiteral("&Nazwa"));
    Nazwa1->setObjectName(QStringLiteral("Nazwa1"));
    for (QAction* item : {Id1, Nazwa1}) {
        item->setCheckable(true);
        order->addAction(item);
        ui::connectGuarded(item, &QAction::triggered, this, [this, item] { SortClick(item); });
    }
    Id1->setChecked(true);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling widget Qt reports the position in viewport coordinates, so it is mapped
    // through the viewport; mapping through the grid itself could shift the menu.
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(at)); });

    auto* top = new QHBoxLayout;
    top->addWidget(pnlCaption, 1);
    top->addWidget(GridSearch1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    resize(500, 320);

    ui::on(btnOK, &QPushButton::clicked, this, &TfrmGetDzial::btnOKClick);
    onActivate = [this] { FormActivate(); };
}

void TfrmGetDzial::FormActivate()
{
    PositionDepartments();
}

void TfrmGetDzial::btnOKClick()
{
    db::Dataset& departments = *DM1->tblDzial;
    // With the table closed or empty there is no Id to take: A_Dzial keeps its value and the
    // dialog stays open.
    if (!departments.isActive() || departments.isEmpty())
        return;
    // A_Dzial is set before the modal result, so the new department is in place when the caller
    // sees OK. Leaving by btnAnuluj doesn't touch it.
    A_Dzial = departments.fieldByName(QStringLiteral("Id")).asInteger();
    setModalResult(ui::ModalResult::OK);
}

void TfrmGetDzial::SortClick(QAction* item)
{
    // Nazwa1 selects idxNazwa, and any other item falls back to idxId.
    DM1->tblDzial->setIndexName(
        item == Nazwa1 ? QStringLiteral("idxNazwa") : QStringLiteral("idxId"));
    item->setChecked(true);
}
