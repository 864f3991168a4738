/*
 * Builds three dialogs over the maintenance functions: one checks the databases, one archives a
 * chosen firm, one upgrades the installation. Each holds a reference to the AdminStore, not a
 * copy, so the store must outlive the window. The constructors create the widgets, and the two
 * windows with a firm grid then fill it through refresh(). A click handler runs the work
 * synchronously under a wait cursor, shows the result, and turns a sys::Error into an error box.
 * The grid windows refresh afterwards, whether the work succeeded or not.
 */
#include "standins/admin/maintenancewindows.h"

#include "app/alltables.h"
#include "platform/sys/error.h"
#include "platform/ui/waitcursor.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/maintenance.h"
#include "standins/admin/messages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace standin {
namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

QPlainTextEdit* report(QWidget* parent)
{
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QStringLiteral("memRaport"));
    edit->setReadOnly(true);
    return edit;
}

// Whole-row, single selection lets currentRow() stand for one chosen firm. Column 1 takes the
// spare width, so `headers` needs at least two entries.
QTableWidget* firmGrid(QWidget* parent, const QStringList& headers)
{
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(QStringLiteral("grdFirmy"));
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->verticalHeader()->hide();
    return table;
}

// The returned layout has no parent yet: the caller must hand it to addLayout, which takes
// ownership. The stretch between the two groups pushes `right` to the far edge.
QHBoxLayout* buttonRow(const QList<QPushButton*>& left, QPushButton* right)
{
    auto* row = new QHBoxLayout;
    for (QPushButton* b : left)
        row->addWidget(b);
    row->addStretch();
    row->addWidget(right);
    return row;
}

// A firm belongs here when the fifth character of its `moduly` text is '1': "00001000000000000000"
// is kept, while a text shorter than five characters is left out.
QList<FirmInfo> moduleFirms(AdminStore& store)
{
    QList<FirmInfo> result;
    for (const FirmInfo& firm : store.firms()) {
        if (modulesTextHas(firm.moduly, moduleYD))
            result.append(firm);
    }
    return result;
}

// The row must exist already, so callers set the row count first. setItem takes ownership of the
// new item and deletes the one it replaces, which lets refresh() write over a filled grid.
void setRow(QTableWidget* table, int row, int id, const QStringList& cells)
{
    for (int column = 0; column < cells.size(); ++column) {
        auto* item = new QTableWidgetItem(cells.at(column));
        // The grid shows the firm's `numer`, while the store's functions take its id; the id
        // travels hidden in each cell, so reading one cell of a row is enough.
        item->setData(Qt::UserRole, id);
        table->setItem(row, column, item);
    }
}

} // namespace

ReindexWindow::ReindexWindow(AdminStore& store, QWidget* parent)
    : QDialog(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("ReindexWindow"));
    setWindowTitle(QStringLiteral("Przebudowa indeksów i sprawdzenie baz danych"));
    memRaport = report(this);
    btnRozpocznij = button(this, QStringLiteral("btnRozpocznij"), QStringLiteral("&Rozpocznij"));
    btnZamknij = button(this, QStringLiteral("btnZamknij"), QStringLiteral("&Zamknij"));
    connect(btnRozpocznij, &QPushButton::clicked, this, &ReindexWindow::btnRozpocznijClick);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Przebudowa indeksów wszystkich baz danych systemu "
                                                "i sprawdzenie ich spójności. Na czas operacji "
                                                "proszę zakończyć pracę programów systemu."),
        this));
    layout->addWidget(memRaport);
    layout->addLayout(buttonRow({btnRozpocznij}, btnZamknij));
    resize(640, 360);
}

void ReindexWindow::btnRozpocznijClick()
{
    try {
        // The wait cursor object lives only inside the try block, so it is already destroyed when
        // the catch block opens the error box.
        ui::WaitCursor wait;
        // The check finishes before setPlainText is called, so if it throws, the box keeps the
        // report of the previous run.
        memRaport->setPlainText(checkReport(checkDatabases(store_)));
    } catch (const sys::Error& error) {
        showError(error.message());
    }
}

ArchiveWindow::ArchiveWindow(AdminStore& store, QWidget* parent)
    : QDialog(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("ArchiveWindow"));
    setWindowTitle(QStringLiteral("Archiwizacja danych"));
    grdFirmy = firmGrid(this,
        {QStringLiteral("Numer"), QStringLiteral("Nazwa pełna"),
            QStringLiteral("Ostatnia archiwizacja")});
    btnArchiwizuj = button(this, QStringLiteral("btnArchiwizuj"), QStringLiteral("&Archiwizuj"));
    btnZamknij = button(this, QStringLiteral("btnZamknij"), QStringLiteral("&Zamknij"));
    connect(btnArchiwizuj, &QPushButton::clicked, this, &ArchiveWindow::btnArchiwizujClick);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Kopie danych trafiają do folderu %1.").arg(store_.paths().archive()),
        this));
    layout->addWidget(grdFirmy);
    layout->addLayout(buttonRow({btnArchiwizuj}, btnZamknij));
    resize(640, 360);
    // Comes last because refresh() uses both the grid and btnArchiwizuj, which must exist by then.
    refresh();
}

// Rereads the firms and their dates from the store, so the grid keeps no state of its own beyond
// the current row.
void ArchiveWindow::refresh()
{
    const QList<FirmInfo> firms = moduleFirms(store_);
    // Drops surplus rows when there are fewer firms than before and adds empty ones when there are
    // more; the loop then overwrites the cells of every row.
    grdFirmy->setRowCount(int(firms.size()));
    for (int row = 0; row < firms.size(); ++row) {
        const FirmInfo& firm = firms.at(row);
        // A null date means the firm was never archived and shows as "nigdy"; 5 March 2024 shows
        // as "05-03-2024".
        const QDate last = lastArchiveDate(store_, firm.id);
        setRow(grdFirmy, row, firm.id,
            {QString::number(firm.numer), firm.nazwaPelna,
                last.isValid() ? last.toString(QStringLiteral("dd-MM-yyyy"))
                               : QStringLiteral("nigdy")});
    }
    // Selects the first firm only when no row is current, as on the first fill; after an archiving
    // the user's row stays current.
    if (!firms.isEmpty() && grdFirmy->currentRow() < 0)
        grdFirmy->selectRow(0);
    btnArchiwizuj->setEnabled(!firms.isEmpty());
}

void ArchiveWindow::btnArchiwizujClick()
{
    // With no current row currentRow() is -1 and item() returns null, so the click does nothing.
    const QTableWidgetItem* item = grdFirmy->item(grdFirmy->currentRow(), 0);
    if (!item)
        return;
    try {
        ui::WaitCursor wait;
        const QString copy = archiveFirm(store_, item->data(Qt::UserRole).toInt());
        showInformation(QStringLiteral("Dane firmy zarchiwizowano w folderze\n%1").arg(copy));
    } catch (const sys::Error& error) {
        showError(error.message());
    }
    // Runs after a failure too: the grid then shows the date as the database holds it, not as the
    // attempt would have left it.
    refresh();
}

UpgradeWindow::UpgradeWindow(AdminStore& store, QWidget* parent)
    : QDialog(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("UpgradeWindow"));
    setWindowTitle(QStringLiteral("Aktualizacja baz danych"));
    grdFirmy = firmGrid(this,
        {QStringLiteral("Numer"), QStringLiteral("Nazwa pełna"), QStringLiteral("Wersja danych")});
    memRaport = report(this);
    btnAktualizuj = button(this, QStringLiteral("btnAktualizuj"), QStringLiteral("&Aktualizuj"));
    btnZamknij = button(this, QStringLiteral("btnZamknij"), QStringLiteral("&Zamknij"));
    connect(btnAktualizuj, &QPushButton::clicked, this, &UpgradeWindow::btnAktualizujClick);
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        QStringLiteral("Wersja danych wymagana przez program: %1.").arg(programDataVersion()),
        this));
    layout->addWidget(grdFirmy);
    layout->addWidget(memRaport);
    layout->addLayout(buttonRow({btnAktualizuj}, btnZamknij));
    resize(640, 420);
    refresh();
}

// Unlike the archive window this sets no selection and leaves the button enabled even with no
// firms, because the upgrade works on the whole installation, including databases that belong to
// no firm.
void UpgradeWindow::refresh()
{
    const QList<FirmInfo> firms = moduleFirms(store_);
    grdFirmy->setRowCount(int(firms.size()));
    for (int row = 0; row < firms.size(); ++row) {
        const FirmInfo& firm = firms.at(row);
        // A negative version means it could not be read and shows as "nieczytelna"; 0 is an
        // ordinary version and shows as a number.
        const int version = firmDataVersion(store_, firm.id);
        setRow(grdFirmy, row, firm.id,
            {QString::number(firm.numer), firm.nazwaPelna,
                version < 0 ? QStringLiteral("nieczytelna") : QString::number(version)});
    }
}

void UpgradeWindow::btnAktualizujClick()
{
    try {
        ui::WaitCursor wait;
        // A step that fails is recorded in its own result and goes to the report; only an
        // exception that stops the whole upgrade reaches the catch block.
        memRaport->setPlainText(upgradeReport(upgradeDatabases(store_)));
    } catch (const sys::Error& error) {
        showError(error.message());
    }
    // Reads the versions again, since some firms may have been upgraded even when others were not.
    refresh();
}

} // namespace standin
