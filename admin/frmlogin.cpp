#include "admin/frmlogin.h"

#include "admin/qvuser.h"
#include "common/msgbox.h"
#include "common/widgets/qveditpanel.h"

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
        const QString upper = text.toUpper();
        if (upper == text)
            return;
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
    layout->addLayout(buttons);
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(pnlEdit);
    setFixedWidth(320);

    onShow = [this] { FormShow(); };
    onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

void TfrmLogin::FormShow()
{
    edtIdentyfikator->clear();
    edtHaslo->clear();
    edtIdentyfikator->setFocus();
}

void TfrmLogin::FormCloseQuery(bool& CanClose)
{
    if (modalResult() != ui::ModalResult::OK || !edtIdentyfikator->text().trimmed().isEmpty())
        return;
    ShowInformation(QStringLiteral("Należy podać identyfikator użytkownika."));
    edtIdentyfikator->setFocus();
    CanClose = false;
}

void TfrmLogin::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    HandleFormKeyDown(*this, key, shift, escControl_);
}
