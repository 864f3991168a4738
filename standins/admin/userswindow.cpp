/*
 * Shows the users and groups in two grids and opens the dialogs that change them. Each grid cell
 * carries the id of its row's record; selectedId() reads it back, and the button handlers pass it
 * to a modal dialog or to the store. The grids are copies of the store's data, so handlers that
 * may change what they show call refresh(), which reads both lists again.
 */
#include "standins/admin/userswindow.h"

#include "platform/sys/error.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/messages.h"
#include "standins/admin/rightsdialog.h"
#include "standins/admin/userdialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace standin {
namespace {

// A read-only grid, one column per header. Single selection of whole rows suits the handlers,
// which act on one record at a time.
QTableWidget* grid(QWidget* parent, const QString& name, const QStringList& headers)
{
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(name);
    table->setHorizontalHeaderLabels(headers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    return table;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Rebuilds a grid from pairs of id and cell texts, given in the order of the headers. The
// selection is kept by row number, not by id, so after an insertion it may rest on another record.
void fill(QTableWidget* table, const QList<QPair<int, QStringList>>& rows)
{
    // Read before the row count changes, because removing rows can move the current one.
    const int previous = table->currentRow();
    table->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < rows.at(row).second.size(); ++column) {
            // setItem() hands the item to the table, which deletes the one it replaces.
            auto* item = new QTableWidgetItem(rows.at(row).second.at(column));
            item->setData(Qt::UserRole, rows.at(row).first);
            table->setItem(row, column, item);
        }
    }
    // Keeps the old row within the new range: after deleting the last of 5 rows, 4 becomes 3. A
    // grid filled for the first time has -1, which becomes 0. An empty list is skipped, as the
    // upper limit would be below the lower one.
    if (!rows.isEmpty())
        table->selectRow(qBound(0, previous, int(rows.size()) - 1));
}

} // namespace

UsersWindow::UsersWindow(AdminStore& store, QWidget* parent)
    : QDialog(parent)
    , store_(store)
{
    setObjectName(QStringLiteral("UsersWindow"));
    setWindowTitle(QStringLiteral("Użytkownicy, grupy i uprawnienia"));
    auto* tabs = new QTabWidget(this);

    auto* usersPage = new QWidget(tabs);
    grdUzytkownicy = grid(usersPage, QStringLiteral("grdUzytkownicy"),
        {QStringLiteral("Identyfikator"), QStringLiteral("Nazwa"), QStringLiteral("Administrator"),
            QStringLiteral("Hasło")});
    btnDodajUzytkownika
        = button(usersPage, QStringLiteral("btnDodajUzytkownika"), QStringLiteral("&Dodaj…"));
    btnEdytujUzytkownika
        = button(usersPage, QStringLiteral("btnEdytujUzytkownika"), QStringLiteral("&Edytuj…"));
    btnUsunUzytkownika
        = button(usersPage, QStringLiteral("btnUsunUzytkownika"), QStringLiteral("&Usuń"));
    btnUprawnieniaUzytkownika = button(
        usersPage, QStringLiteral("btnUprawnieniaUzytkownika"), QStringLiteral("U&prawnienia…"));
    auto* userButtons = new QHBoxLayout;
    for (QPushButton* b :
        {btnDodajUzytkownika, btnEdytujUzytkownika, btnUsunUzytkownika, btnUprawnieniaUzytkownika})
        userButtons->addWidget(b);
    userButtons->addStretch();
    auto* usersLayout = new QVBoxLayout(usersPage);
    usersLayout->addWidget(grdUzytkownicy);
    usersLayout->addLayout(userButtons);
    tabs->addTab(usersPage, QStringLiteral("Użytkownicy"));

    auto* groupsPage = new QWidget(tabs);
    grdGrupy = grid(groupsPage, QStringLiteral("grdGrupy"), {QStringLiteral("Nazwa grupy")});
    btnDodajGrupe = button(groupsPage, QStringLiteral("btnDodajGrupe"), QStringLiteral("D&odaj…"));
    btnEdytujGrupe
        = button(groupsPage, QStringLiteral("btnEdytujGrupe"), QStringLiteral("Edy&tuj…"));
    btnUprawnieniaGrupy = button(
        groupsPage, QStringLiteral("btnUprawnieniaGrupy"), QStringLiteral("Upra&wnienia…"));
    auto* groupButtons = new QHBoxLayout;
    for (QPushButton* b : {btnDodajGrupe, btnEdytujGrupe, btnUprawnieniaGrupy})
        groupButtons->addWidget(b);
    groupButtons->addStretch();
    auto* groupsLayout = new QVBoxLayout(groupsPage);
    groupsLayout->addWidget(grdGrupy);
    groupsLayout->addLayout(groupButtons);
    tabs->addTab(groupsPage, QStringLiteral("Grupy"));

    btnZamknij = button(this, QStringLiteral("btnZamknij"), QStringLiteral("&Zamknij"));
    // Only closes the window: the changes were already stored by the dialogs and handlers.
    connect(btnZamknij, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnZamknij);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addLayout(bottom);

    // Id 0 opens the dialog for adding. exec() returns when it closes, and the grids are read
    // again whether it was confirmed or cancelled.
    connect(btnDodajUzytkownika, &QPushButton::clicked, this, [this] {
        UserDialog dialog(store_, 0, this);
        dialog.exec();
        refresh();
    });
    connect(btnEdytujUzytkownika, &QPushButton::clicked, this, [this] {
        // 0 means no row is selected, and the click then does nothing.
        if (const int id = selectedId(grdUzytkownicy)) {
            UserDialog dialog(store_, id, this);
            dialog.exec();
            refresh();
        }
    });
    connect(btnUsunUzytkownika, &QPushButton::clicked, this, [this] {
        const int id = selectedId(grdUzytkownicy);
        // The user is read afresh so that the question shows his current identifier and name. With
        // no selection, or a user no longer in the store, no question is asked and nothing is
        // removed.
        const auto user = id ? store_.userById(id) : std::nullopt;
        if (!user
            || !askYesNo(QStringLiteral("Usunąć użytkownika %1 (%2) wraz z jego uprawnieniami?")
                             .arg(user->identyfikator, user->nazwa)))
            return;
        try {
            store_.removeUser(id);
        } catch (const sys::Error& error) {
            showError(error.message());
        }
        // Runs after a failed removal too, so the grid shows what the store holds.
        refresh();
    });
    // No refresh is needed afterwards: the grids show nothing that the rights dialog edits.
    connect(btnUprawnieniaUzytkownika, &QPushButton::clicked, this, [this] {
        if (const int id = selectedId(grdUzytkownicy)) {
            RightsDialog dialog(store_, RightsDialog::Subject::User, id, this);
            dialog.exec();
        }
    });
    connect(btnDodajGrupe, &QPushButton::clicked, this, [this] {
        GroupDialog dialog(store_, 0, this);
        dialog.exec();
        refresh();
    });
    connect(btnEdytujGrupe, &QPushButton::clicked, this, [this] {
        if (const int id = selectedId(grdGrupy)) {
            GroupDialog dialog(store_, id, this);
            dialog.exec();
            refresh();
        }
    });
    // Same dialog as for users; Subject decides whether the id is looked up among users or groups,
    // so it must match the grid the id came from.
    connect(btnUprawnieniaGrupy, &QPushButton::clicked, this, [this] {
        if (const int id = selectedId(grdGrupy)) {
            RightsDialog dialog(store_, RightsDialog::Subject::Group, id, this);
            dialog.exec();
        }
    });
    resize(640, 400);
    // Needs both grids in place, so it follows their construction.
    refresh();
}

// Gives the id of the current row of either grid. An empty grid has no current row, so item()
// returns null and the result is 0, the value the handlers take as "nothing to do".
int UsersWindow::selectedId(QTableWidget* table) const
{
    const QTableWidgetItem* item = table->item(table->currentRow(), 0);
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

void UsersWindow::refresh()
{
    QList<QPair<int, QStringList>> users;
    // The four texts must stay in the order of the headers given to grid() in the constructor. The
    // password column tells only whether one is set.
    for (const UserInfo& user : store_.users())
        users.append({user.id,
            {user.identyfikator, user.nazwa,
                user.admin ? QStringLiteral("Tak") : QStringLiteral("Nie"),
                user.hasPassword ? QStringLiteral("ustawione") : QStringLiteral("brak")}});
    fill(grdUzytkownicy, users);
    QList<QPair<int, QStringList>> groups;
    for (const GroupInfo& group : store_.groups())
        groups.append({group.id, {group.nazwa}});
    fill(grdGrupy, groups);
}

} // namespace standin
