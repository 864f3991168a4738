#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace standin {

class AdminStore;

// Adds a user (userId 0) or edits one: identifier, name, password (twice),
// administrator flag, the modules the user may run and the groups he belongs
// to. When editing, the password changes only with "Zmień hasło" checked; an
// empty new password removes it. "Zatwierdź" saves and closes; a refusal is
// shown and the dialog stays open.
class UserDialog : public QDialog {
    Q_OBJECT
public:
    UserDialog(AdminStore& store, int userId, QWidget* parent = nullptr);

    int userId() const { return userId_; }

    QLineEdit* edtIdentyfikator;
    QLineEdit* edtNazwa;
    QCheckBox* chkZmienHaslo;
    QLineEdit* edtHaslo;
    QLineEdit* edtHaslo2;
    QCheckBox* chkAdmin;
    QCheckBox* chkModulYD;
    QCheckBox* chkModulYA;
    QListWidget* lstGrupy;
    QPushButton* btnOK;
    QPushButton* btnAnuluj;

    void btnOKClick();

private:
    AdminStore& store_;
    int userId_;
};

// Adds a group (groupId 0) or edits one: its name and the modules its members
// may run.
class GroupDialog : public QDialog {
    Q_OBJECT
public:
    GroupDialog(AdminStore& store, int groupId, QWidget* parent = nullptr);

    int groupId() const { return groupId_; }

    QLineEdit* edtNazwa;
    QCheckBox* chkModulYD;
    QCheckBox* chkModulYA;
    QPushButton* btnOK;
    QPushButton* btnAnuluj;

    void btnOKClick();

private:
    AdminStore& store_;
    int groupId_;
};

} // namespace standin
