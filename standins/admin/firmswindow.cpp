/*
 * Lists the firms of the installation and lets the user add one, edit one or switch its YD module.
 * The table is only a view: the handlers take the firm's ID from the current row, work through the
 * store or a FirmDialog, and then call refresh() to read the list anew. Failures caught as
 * sys::Error are shown here, and the window stays open.
 */
#include "standins/admin/firmswindow.h"

#include "platform/sys/error.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/firmdialog.h"
#include "standins/admin/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace standin {

FirmsWindow::FirmsWindow(AdminStore& store, QWidget* parent)
    : QDialog(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("FirmsWindow"));
    setWindowTitle(QStringLiteral("Struktura firm"));
    grdFirmy = new QTableWidget(0, 4, this);
    grdFirmy->setObjectName(QStringLiteral("grdFirmy"));
    grdFirmy->setHorizontalHeaderLabels({QStringLiteral("Numer"), QStringLiteral("Nazwa pełna"),
        QStringLiteral("Nazwa skrócona"), QStringLiteral("Moduł YD")});
    grdFirmy->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFirmy->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are read-only, since changes go through the dialog or the module button and nothing
    // here would save a typed text.
    grdFirmy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdFirmy->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grdFirmy->verticalHeader()->hide();

    btnNowa = new QPushButton(QStringLiteral("&Nowa firma…"), this);
    btnNowa->setObjectName(QStringLiteral("btnNowa"));
    btnDane = new QPushButton(QStringLiteral("&Dane firmy…"), this);
    btnDane->setObjectName(QStringLiteral("btnDane"));
    btnModul = new QPushButton(QStringLiteral("&Włącz/wyłącz moduł YD"), this);
    btnModul->setObjectName(QStringLiteral("btnModul"));
    btnZamknij = new QPushButton(QStringLiteral("&Zamknij"), this);
    btnZamknij->setObjectName(QStringLiteral("btnZamknij"));
    connect(btnNowa, &QPushButton::clicked, this, &FirmsWindow::btnNowaClick);
    connect(btnDane, &QPushButton::clicked, this, &FirmsWindow::btnDaneClick);
    connect(btnModul, &QPushButton::clicked, this, &FirmsWindow::btnModulClick);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnNowa);
    buttons->addWidget(btnDane);
    buttons->addWidget(btnModul);
    buttons->addStretch();
    buttons->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Firmy systemu. Program kadrowo-płacowy (moduł YD) pracuje na danych "
                       "firm, dla których moduł jest włączony. NIP, REGON, adres, rachunek "
                       "bankowy i urząd skarbowy firmy wpisuje się w „Dane firmy…”."),
        this));
    layout->addWidget(grdFirmy);
    layout->addLayout(buttons);
    resize(640, 360);
    refresh();
}

void FirmsWindow::refresh()
{
    const QList<FirmInfo> firms = store_.firms();
    // Rows that remain keep their place, so the current row survives a refresh. It is kept by
    // position: if a firm is inserted above it, the row shows another firm afterwards.
    grdFirmy->setRowCount(int(firms.size()));
    for (int row = 0; row < firms.size(); ++row) {
        const FirmInfo& firm = firms.at(row);
        const QStringList cells{QString::number(firm.numer), firm.nazwaPelna, firm.nazwaSkrocona,
            modulesTextHas(firm.moduly, moduleYD) ? QStringLiteral("Tak") : QStringLiteral("Nie")};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells.at(column));
            // The ID travels with the cells because the visible number is not the key the store
            // expects; currentFirmId() reads it from column 0.
            item->setData(Qt::UserRole, firm.id);
            grdFirmy->setItem(row, column, item);
        }
    }
    // Picks the first row only when none is current, as on opening, so a refresh does not throw
    // away the user's choice.
    if (!firms.isEmpty() && grdFirmy->currentRow() < 0)
        grdFirmy->selectRow(0);
    // With no firms there is nothing to edit or switch, and only adding and closing remain
    // possible.
    btnDane->setEnabled(!firms.isEmpty());
    btnModul->setEnabled(!firms.isEmpty());
}

int FirmsWindow::currentFirmId() const
{
    // Without a current row the index is -1, for which the table returns no item, and the result
    // is 0. The handlers take 0 as "no firm" and do nothing.
    const QTableWidgetItem* item = grdFirmy->item(grdFirmy->currentRow(), 0);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void FirmsWindow::btnDaneClick()
{
    const int firmId = currentFirmId();
    if (firmId == 0)
        return;
    // The construction is inside the try as well, because FirmDialog throws when the firm is no
    // longer in the store.
    try {
        FirmDialog dialog(store_, firmId, this);
        dialog.exec();
    } catch (const sys::Error& error) {
        showError(error.message());
    }
    // Runs after a failure or a cancelled dialog too, so the list shows what the store holds now.
    refresh();
}

void FirmsWindow::btnNowaClick()
{
    FirmDialog dialog(store_, this);
    dialog.exec();
    refresh();
}

void FirmsWindow::btnModulClick()
{
    const int firmId = currentFirmId();
    if (firmId == 0)
        return;
    try {
        // The state is read from the store again and not from the table, so the switch reverses
        // what is stored at this moment even if the list is out of date.
        const auto firm = store_.firmById(firmId);
        if (!firm)
            return;
        const bool on = !modulesTextHas(firm->moduly, moduleYD);
        // Only switching off asks for consent; a firm without the module gets it at once.
        if (!on
            && !askYesNo(QStringLiteral("Wyłączyć moduł YD dla firmy „%1”?\nDane firmy pozostaną "
                                        "na dysku.")
                             .arg(firm->nazwaPelna)))
            return;
        store_.setFirmModule(firmId, moduleYD, on);
    } catch (const sys::Error& error) {
        showError(error.message());
    }
    refresh();
}

} // namespace standin
