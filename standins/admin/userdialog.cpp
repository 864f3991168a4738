/*
 * Holds the two forms that add or edit a user and a group. Both work alike: the constructor builds
 * the fields and fills them from the store, and btnOKClick() gathers them into a data object and
 * hands it over in one call. An id of 0 selects adding, any other id updating. The dialog closes
 * with accept() only when the store raised no error; otherwise the message is shown and the input
 * stays for correction.
 */
#include "standins/admin/userdialog.h"

#include "admin/qvuser.h"
#include "platform/sys/error.h"
#include "standins/admin/adminstore.h"
#include "standins/admin/messages.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace standin {
namespace {

// Returns the confirming button and passes the cancelling one back through the reference. Only
// cancel is connected here: the caller must connect the returned button to its own handler, which
// decides whether the dialog may close.
QPushButton* addButtons(QDialog* dialog, QLayout* layout, QPushButton*& cancel)
{
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* ok
        = buttons->addButton(QStringLiteral("&Zatwierdź"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    cancel = buttons->addButton(QStringLiteral("&Anuluj"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnAnuluj"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return ok;
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    return box;
}

QLineEdit* lineEdit(QWidget* parent, const QString& name, int maxLength)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

// Both parameters have the same type, so swapped arguments would compile and exchange the two
// modules. An empty list is a valid result: neither program may be run.
QList<int> checkedModules(const QCheckBox* yd, const QCheckBox* ya)
{
    QList<int> modules;
    if (ya->isChecked())
        modules.append(moduleYA);
    if (yd->isChecked())
        modules.append(moduleYD);
    return modules;
}

} // namespace

UserDialog::UserDialog(AdminStore& store, int userId, QWidget* parent)
    : QDialog(parent)
    , store_(store)
    , userId_(userId)
{
    setObjectName(QStringLiteral("UserDialog"));
    setWindowTitle(
        userId == 0 ? QStringLiteral("Nowy użytkownik") : QStringLiteral("Edycja użytkownika"));
    edtIdentyfikator = lineEdit(this, QStringLiteral("edtIdentyfikator"), 8);
    // textEdited fires for typing but not for setText(), so the handler doesn't call itself.
    // setText() moves the cursor to the end, hence the saved position: typing "x" between "A" and
    // "B" leaves the cursor after the "X", not after the "B".
    connect(edtIdentyfikator, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = edtIdentyfikator->cursorPosition();
        edtIdentyfikator->setText(text.toUpper());
        edtIdentyfikator->setCursorPosition(cursor);
    });
    edtNazwa = lineEdit(this, QStringLiteral("edtNazwa"), 40);
    chkZmienHaslo = checkBox(this, QStringLiteral("chkZmienHaslo"), QStringLiteral("Zmień hasło"));
    edtHaslo = lineEdit(this, QStringLiteral("edtHaslo"), UserPasswordMaxLength);
    edtHaslo->setEchoMode(QLineEdit::Password);
    edtHaslo2 = lineEdit(this, QStringLiteral("edtHaslo2"), UserPasswordMaxLength);
    edtHaslo2->setEchoMode(QLineEdit::Password);
    chkAdmin = checkBox(this, QStringLiteral("chkAdmin"), QStringLiteral("Administrator systemu"));
    chkModulYD = checkBox(this, QStringLiteral("chkModulYD"),
        QStringLiteral("Może uruchamiać program kadrowo-płacowy (YD)"));
    chkModulYA = checkBox(this, QStringLiteral("chkModulYA"),
        QStringLiteral("Może uruchamiać program Administrator (YA)"));
    lstGrupy = new QListWidget(this);
    lstGrupy->setObjectName(QStringLiteral("lstGrupy"));

    // Stays empty for a new user, which leaves every group below unchecked.
    std::optional<UserInfo> user = userId == 0 ? std::nullopt : store_.userById(userId);
    for (const GroupInfo& group : store_.groups()) {
        auto* item = new QListWidgetItem(group.nazwa, lstGrupy);
        item->setData(Qt::UserRole, group.id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The state is set even when unchecked, since a list item shows no check box until it has
        // one.
        item->setCheckState(user && user->groups.contains(group.id) ? Qt::Checked : Qt::Unchecked);
    }
    if (user) {
        edtIdentyfikator->setText(user->identyfikator);
        edtNazwa->setText(user->nazwa);
        chkAdmin->setChecked(user->admin);
        chkModulYD->setChecked(user->options.has(launchPosition(moduleYD)));
        chkModulYA->setChecked(user->options.has(launchPosition(moduleYA)));
        // Both fields start disabled and follow chkZmienHaslo from here on. The stored password
        // isn't loaded into them, so they start out empty.
        edtHaslo->setEnabled(false);
        edtHaslo2->setEnabled(false);
        connect(chkZmienHaslo, &QCheckBox::toggled, edtHaslo, &QWidget::setEnabled);
        connect(chkZmienHaslo, &QCheckBox::toggled, edtHaslo2, &QWidget::setEnabled);
    } else {
        // A new user's password is always taken from the fields, so there is nothing to choose.
        // Running the YD program is preset as allowed.
        chkZmienHaslo->hide();
        chkModulYD->setChecked(true);
    }

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Identyfikator:"), edtIdentyfikator);
    form->addRow(QStringLiteral("Nazwa:"), edtNazwa);
    form->addRow(QString(), chkZmienHaslo);
    form->addRow(QStringLiteral("Hasło:"), edtHaslo);
    form->addRow(QStringLiteral("Powtórz hasło:"), edtHaslo2);
    form->addRow(QString(), chkAdmin);
    form->addRow(QString(), chkModulYD);
    form->addRow(QString(), chkModulYA);
    form->addRow(QStringLiteral("Grupy:"), lstGrupy);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(
        new QLabel(QStringLiteral("Puste hasło: użytkownik loguje się bez hasła."), this));
    btnOK = addButtons(this, layout, btnAnuluj);
    connect(btnOK, &QPushButton::clicked, this, &UserDialog::btnOKClick);
}

void UserDialog::btnOKClick()
{
    // For an existing user the fields count only while chkZmienHaslo is checked. Text typed before
    // it was unchecked again is neither compared nor meant to be saved, which is why this flag
    // goes to updateUser() along with the data.
    const bool passwordGiven = userId_ == 0 || chkZmienHaslo->isChecked();
    if (passwordGiven && edtHaslo->text() != edtHaslo2->text()) {
        showError(QStringLiteral("Hasło i jego powtórzenie różnią się."));
        return;
    }
    UserData data;
    data.identyfikator = edtIdentyfikator->text();
    data.nazwa = edtNazwa->text();
    data.haslo = edtHaslo->text();
    data.admin = chkAdmin->isChecked();
    data.modules = checkedModules(chkModulYD, chkModulYA);
    // Collects the ids stored with the items, not their names. The list holds the complete
    // membership wanted, not just the changes.
    for (int row = 0; row < lstGrupy->count(); ++row) {
        if (lstGrupy->item(row)->checkState() == Qt::Checked)
            data.groups.append(lstGrupy->item(row)->data(Qt::UserRole).toInt());
    }
    try {
        // The new id replaces the 0, so userId() gives it to the caller after closing. If
        // addUser() throws, the assignment doesn't happen and the next attempt adds again instead
        // of updating.
        if (userId_ == 0)
            userId_ = store_.addUser(data);
        else
            store_.updateUser(userId_, data, passwordGiven);
    } catch (const sys::Error& error) {
        showError(error.message());
        return;
    }
    accept();
}

GroupDialog::GroupDialog(AdminStore& store, int groupId, QWidget* parent)
    : QDialog(parent)
    , store_(store)
    , groupId_(groupId)
{
    setObjectName(QStringLiteral("GroupDialog"));
    setWindowTitle(groupId == 0 ? QStringLiteral("Nowa grupa") : QStringLiteral("Edycja grupy"));
    edtNazwa = lineEdit(this, QStringLiteral("edtNazwa"), 40);
    chkModulYD = checkBox(this, QStringLiteral("chkModulYD"),
        QStringLiteral("Członkowie mogą uruchamiać program kadrowo-płacowy (YD)"));
    chkModulYA = checkBox(this, QStringLiteral("chkModulYA"),
        QStringLiteral("Członkowie mogą uruchamiać program Administrator (YA)"));
    // A preset for a new group; the loop below overwrites it when the group being edited is found.
    chkModulYD->setChecked(true);
    for (const GroupInfo& group : store_.groups()) {
        if (group.id == groupId) {
            edtNazwa->setText(group.nazwa);
            chkModulYD->setChecked(group.options.has(launchPosition(moduleYD)));
            chkModulYA->setChecked(group.options.has(launchPosition(moduleYA)));
        }
    }
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nazwa grupy:"), edtNazwa);
    form->addRow(QString(), chkModulYD);
    form->addRow(QString(), chkModulYA);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    btnOK = addButtons(this, layout, btnAnuluj);
    connect(btnOK, &QPushButton::clicked, this, &GroupDialog::btnOKClick);
}

void GroupDialog::btnOKClick()
{
    GroupData data;
    data.nazwa = edtNazwa->text();
    data.modules = checkedModules(chkModulYD, chkModulYA);
    try {
        // As with users, groupId_ takes the new id only if addGroup() succeeds, so a corrected
        // retry is still an addition.
        if (groupId_ == 0)
            groupId_ = store_.addGroup(data);
        else
            store_.updateGroup(groupId_, data);
    } catch (const sys::Error& error) {
        showError(error.message());
        return;
    }
    accept();
}

} // namespace standin
