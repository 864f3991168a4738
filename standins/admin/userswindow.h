#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace standin {

class AdminStore;

// "Użytkownicy, grupy i uprawnienia": the users and the groups of the
// installation, with adding, editing, removing users and their rights (and
// their groups' rights) per firm in this system's module.
class UsersWindow : public QDialog {
    Q_OBJECT
public:
    explicit UsersWindow(AdminStore& store, QWidget* parent = nullptr);

    QTableWidget* grdUzytkownicy;
    QTableWidget* grdGrupy;
    QPushButton* btnDodajUzytkownika;
    QPushButton* btnEdytujUzytkownika;
    QPushButton* btnUsunUzytkownika;
    QPushButton* btnUprawnieniaUzytkownika;
    QPushButton* btnDodajGrupe;
    QPushButton* btnEdytujGrupe;
    QPushButton* btnUprawnieniaGrupy;
    QPushButton* btnZamknij;

    void refresh();

private:
    int selectedId(QTableWidget* grid) const;

    AdminStore& store_;
};

} // namespace standin
