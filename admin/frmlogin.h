#pragma once

#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <chrono>

class TQvEditPanel;

// The login dialog "IDENTYFIKACJA UŻYTKOWNIKA": identifier (typed letters are
// upper-cased, at most 8 characters) and password (shown as '*'; as long as
// the administration program lets a password be, UserPasswordMaxLength).
// The login (TQvLogin) fills lblModul and the help file, shows it modally and
// reads the two fields; closing with OK needs an identifier. Enter in the
// password field logs in, as "Zatwierdź" does.
//
// After wrong tries a try waits before its password is checked: the login
// shows the window again for the wait, with the fields as typed but locked,
// the time left counting down and "Anuluj" ready, the event loop running.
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
    // Shows the window modally for `wait` on the clock (sys::now); true when
    // the wait ran out, false when it was cancelled.
    bool WaitBeforeCheck(std::chrono::milliseconds wait);
    // The wait's tick: the time left, and the end of the wait once it is over.
    void tmrCzekajTimer();

    TQvEditPanel* pnlEdit; // holds everything below
    QLabel* lblModul;
    QLabel* lblIdentyfikator;
    QLabel* lblHaslo;
    QLineEdit* edtIdentyfikator;
    QLineEdit* edtHaslo;
    QLabel* lblCzekaj; // the wait's countdown, shown only while it runs
    QTimer* tmrCzekaj;
    ui::Button* btnOK; // "&Zatwierdź", modal result OK
    ui::Button* btnAnuluj; // "&Anuluj", modal result Cancel

    QString HelpFile;
    int HelpContext = 0;

private:
    // Gives the window on the screen the height of what it shows: with the
    // countdown or without it.
    void fitHeight();
    void showTimeLeft(qint64 msecs);

    QPointer<QWidget> escControl_;
    QDateTime waitEnd_; // valid while a wait runs
};
