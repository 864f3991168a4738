#pragma once

#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

class TQvEditPanel;

// The login dialog "IDENTYFIKACJA UŻYTKOWNIKA": identifier (typed letters are
// upper-cased, at most 8 characters) and password (shown as '*'; as long as
// the administration program lets a password be, UserPasswordMaxLength).
// The login (TQvLogin) fills lblModul and the help file, shows it modally and
// reads the two fields; closing with OK needs an identifier.
class TfrmLogin : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmLogin(QWidget* owner = nullptr);

    // Empties both fields and puts the focus on the identifier.
    void FormShow();
    // OK with an empty identifier is refused with "Należy podać identyfikator
    // użytkownika." and the focus back on the identifier.
    void FormCloseQuery(bool& CanClose);
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);

    TQvEditPanel* pnlEdit; // holds everything below
    QLabel* lblModul;
    QLabel* lblIdentyfikator;
    QLabel* lblHaslo;
    QLineEdit* edtIdentyfikator;
    QLineEdit* edtHaslo;
    ui::Button* btnOK; // "&Zatwierdź", modal result OK
    ui::Button* btnAnuluj; // "&Anuluj", modal result Cancel

    QString HelpFile;
    int HelpContext = 0;

private:
    QPointer<QWidget> escControl_;
};
