/*
 * Asks for identifier and password, and shows the same window again with its fields locked while a
 * delayed check waits. Whether waitEnd_ is valid tells the two uses apart: WaitBeforeCheck sets it
 * before showing the window, FormShow and the timer read it, and the cleanup on leaving clears it.
 * An ordinary showing ends through the buttons or Enter in the password field, with FormCloseQuery
 * refusing OK without an identifier; a waiting one ends through "Anuluj" or the timer.
 */
#include "admin/frmlogin.h"

#include "admin/qvuser.h"
#include "common/msgbox.h"
#include "common/widgets/qveditpanel.h"
#include "platform/sys/clock.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmLogin::TfrmLogin(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("IDENTYFIKACJA UŻYTKOWNIKA"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    // The panel fills the window and underlines the label of the focused field.
    pnlEdit = new TQvEditPanel(this);
    pnlEdit->setObjectName(QStringLiteral("pnlEdit"));

    lblModul = new QLabel(QStringLiteral("Nazwa modułu"), pnlEdit);
    lblModul->setObjectName(QStringLiteral("lblModul"));
    QFont title = lblModul->font();
    title.setBold(true);
    lblModul->setFont(title);
    lblModul->setAlignment(Qt::AlignCenter);

    lblIdentyfikator = new QLabel(QStringLiteral("Identyfikator:"), pnlEdit);
    lblIdentyfikator->setObjectName(QStringLiteral("lblIdentyfikator"));
    edtIdentyfikator = new QLineEdit(pnlEdit);
    edtIdentyfikator->setObjectName(QStringLiteral("edtIdentyfikator"));
    edtIdentyfikator->setMaxLength(8);
    edtIdentyfikator->setToolTip(QStringLiteral("Identyfikator użytkownika"));
    // Identifiers are stored upper-case; typing shows them so.
    connect(edtIdentyfikator, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Upper-casing can lengthen the text: "ß" becomes "SS", so eight typed characters can turn
        // into nine. That is why the result is cut to the maximum and the cursor is limited to the
        // new length.
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // Read before setText, which moves the cursor to the end. setText does not emit
        // textEdited, so this handler does not call itself.
        const int cursor = edtIdentyfikator->cursorPosition();
        edtIdentyfikator->setText(upper.left(edtIdentyfikator->maxLength()));
        edtIdentyfikator->setCursorPosition(qMin(cursor, int(edtIdentyfikator->text().size())));
    });
    lblIdentyfikator->setBuddy(edtIdentyfikator);

    lblHaslo = new QLabel(QStringLiteral("Hasło:"), pnlEdit);
    lblHaslo->setObjectName(QStringLiteral("lblHaslo"));
    edtHaslo = new QLineEdit(pnlEdit);
    edtHaslo->setObjectName(QStringLiteral("edtHaslo"));
    edtHaslo->setMaxLength(UserPasswordMaxLength);
    edtHaslo->setEchoMode(QLineEdit::Password);
    edtHaslo->setToolTip(QStringLiteral("Hasło dostępu użytkownika do programu"));
    lblHaslo->setBuddy(edtHaslo);

    lblCzekaj = new QLabel(pnlEdit);
    lblCzekaj->setObjectName(QStringLiteral("lblCzekaj"));
    lblCzekaj->setVisible(false);
    tmrCzekaj = new QTimer(this);
    tmrCzekaj->setObjectName(QStringLiteral("tmrCzekaj"));
    tmrCzekaj->setInterval(250);
    connect(tmrCzekaj, &QTimer::timeout, this, [this] { tmrCzekajTimer(); });

    btnOK = new ui::Button(QStringLiteral("&Zatwierdź"), pnlEdit, ui::ModalResult::OK);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), pnlEdit, ui::ModalResult::Cancel);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    setDefaultButton(btnOK);
    setCancelButton(btnAnuluj);

    auto* fields = new QGridLayout;
    fields->addWidget(lblIdentyfikator, 0, 0);
    fields->addWidget(edtIdentyfikator, 0, 1);
    fields->addWidget(lblHaslo, 1, 0);
    fields->addWidget(edtHaslo, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(pnlEdit);
    layout->addWidget(lblModul);
    layout->addLayout(fields);
    layout->addWidget(lblCzekaj);
    layout->addLayout(buttons);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(pnlEdit);
    setFixedWidth(320);

    onShow = [this] { FormShow(); };
    onActivate = [this] { fitHeight(); };
    onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

void TfrmLogin::FormShow()
{
    // During a wait the fields must keep what was typed, since the password is checked afterwards,
    // and "Anuluj" is the button left enabled to take the focus.
    if (waitEnd_.isValid()) {
        btnAnuluj->setFocus();
        return;
    }
    edtIdentyfikator->clear();
    edtHaslo->clear();
    edtIdentyfikator->setFocus();
}

void TfrmLogin::FormCloseQuery(bool& CanClose)
{
    // Cancelling is let through without an identifier; one made of spaces counts as empty.
    if (modalResult() != ui::ModalResult::OK || !edtIdentyfikator->text().trimmed().isEmpty())
        return;
    ShowInformation(QStringLiteral("Należy podać identyfikator użytkownika."));
    edtIdentyfikator->setFocus();
    CanClose = false;
}

// The keypad modifier is masked out below because Enter on the numeric keypad carries it; with
// Shift, Ctrl or Alt the key goes on to the shared handling.
void TfrmLogin::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The password is the last thing typed: Enter there submits, where the
    // form's rule would only move on to the button.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)
        && (shift & ~Qt::KeypadModifier) == Qt::NoModifier && focusWidget() == edtHaslo) {
        key = 0;
        btnOK->click();
        return;
    }
    HandleFormKeyDown(*this, key, shift, escControl_);
}

bool TfrmLogin::WaitBeforeCheck(std::chrono::milliseconds wait)
{
    // Set before showModal, since FormShow would otherwise empty the fields.
    waitEnd_ = sys::now().addMSecs(wait.count());
    const QList<QWidget*> locked{edtIdentyfikator, edtHaslo, btnOK};
    for (QWidget* widget : locked)
        widget->setEnabled(false);
    // The destructor undoes the locking on time-out, cancel and exception alike. The object is
    // declared after the list it refers to, so it is destroyed while that list still exists.
    struct Unlock {
        TfrmLogin& form;
        const QList<QWidget*>& locked;
        ~Unlock()
        {
            form.tmrCzekaj->stop();
            form.waitEnd_ = {};
            form.lblCzekaj->setVisible(false);
            for (QWidget* widget : locked)
                widget->setEnabled(true);
        }
    } unlock{*this, locked};
    showTimeLeft(wait.count());
    lblCzekaj->setVisible(true);
    tmrCzekaj->start();
    // btnOK is disabled for the wait, so OK here comes from tmrCzekajTimer, and "Anuluj" gives
    // false.
    return showModal() == ui::ModalResult::OK;
}

void TfrmLogin::tmrCzekajTimer()
{
    // Without a running wait a tick must not reach the OK below, which would close an ordinary
    // login showing.
    if (!waitEnd_.isValid())
        return;
    // The time left is taken from the clock rather than by counting ticks, so late ticks do not
    // add up to a longer wait.
    const qint64 left = sys::now().msecsTo(waitEnd_);
    if (left > 0) {
        showTimeLeft(left);
        return;
    }
    tmrCzekaj->stop();
    setModalResult(ui::ModalResult::OK);
}

void TfrmLogin::fitHeight()
{
    // Only a window on the screen is given its height: one given to a hidden
    // window gives way to the size the window system kept from its last
    // showing, and the countdown then takes its room from the boxes.
    setFixedHeight(sizeHint().height());
}

void TfrmLogin::showTimeLeft(qint64 msecs)
{
    // Rounded up, so "0 s" is not shown while time is left: 1 ms gives 1 s, 3200 ms gives 4199 /
    // 1000 = 4 s, and 65000 ms gives "1 min 05 s".
    const qint64 seconds = (msecs + 999) / 1000;
    const QString time = seconds < 60 ? QStringLiteral("%1 s").arg(seconds)
                                      : QStringLiteral("%1 min %2 s")
                                            .arg(seconds / 60)
                                            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    lblCzekaj->setText(
        QStringLiteral("Po nieudanych próbach logowania\nhasło zostanie sprawdzone za %1.")
            .arg(time));
}
