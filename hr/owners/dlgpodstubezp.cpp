/*
 * Edits the social and health insurance bases of a single month in a modal dialog. The caller
 * creates it, calls PrepareNewMonth or PrepareEditMonth to put a row into append or edit, and only
 * then shows it. The amount edits are bound to that row, and the result Yes is set only once it
 * has been posted. A row that was not posted is cancelled, by the cancel button or at the latest
 * by the destructor.
 */
#include "hr/owners/dlgpodstubezp.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/reopen.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>

TfrmDlgPodstUbezpDlaWlascicieli::TfrmDlgPodstUbezpDlaWlascicieli(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgPodstUbezpDlaWlascicieli"));
    setWindowTitle(QStringLiteral("Edycja"));
    pnlCaption->setText(QStringLiteral("MINIMALNE PODSTAWY NA UBEZPIECZENIA"));
    tblPodstawyZUS.setSession(db::Session::find(QStringLiteral("YD")));
    tblPodstawyZUS.setTableName(QStringLiteral("DPodst.DB"));
    auto* source = new db::DataSource(&tblPodstawyZUS, this);
    auto* g = new QGridLayout(pnlCenter);
    edRok = ui::lineEdit(pnlCenter, "edRok");
    edMiesiac = ui::lineEdit(pnlCenter, "edMiesiac");
    // The month is part of what identifies the row, so it is shown but can be neither typed nor
    // reached with the keyboard.
    for (QLineEdit* e : {edRok, edMiesiac}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        QPalette yellow = e->palette();
        yellow.setColor(QPalette::Base, QColor(255, 255, 128));
        e->setPalette(yellow);
    }
    g->addWidget(ui::label(pnlCenter, QStringLiteral("Za okres : ")), 0, 0);
    g->addWidget(edRok, 0, 1);
    g->addWidget(edMiesiac, 0, 2);
    // Each amount spans two columns to line up with the year and the month above it. The captures
    // are references to locals, so the lambda must not be kept beyond the constructor.
    auto amount = [&](const char* name, const QString& caption, const QString& field, int row) {
        auto* e = ui::named(new ui::DbEdit(pnlCenter), name);
        e->setDataSource(source);
        e->setDataField(field);
        g->addWidget(ui::label(pnlCenter, caption), row, 0);
        g->addWidget(e, row, 1, 1, 2);
        return e;
    };
    dbeSpoleczne = amount("dbeSpoleczne", QStringLiteral("Emerytalne i Rentowe : "),
        QStringLiteral("PodstUbSpoleczne"), 1);
    dbeZdrowotne = amount(
        "dbeZdrowotne", QStringLiteral("Zdrowotne : "), QStringLiteral("PodstUbZdrowotne"), 2);
    // With a modal result of their own the buttons could close the dialog before their handlers
    // have checked, posted or cancelled the row.
    bbnOK->setModalResult(ui::ModalResult::None);
    bbnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(bbnOK, &QPushButton::clicked, this, &TfrmDlgPodstUbezpDlaWlascicieli::bbnOKClick);
    ui::on(
        bbnAnuluj, &QPushButton::clicked, this, &TfrmDlgPodstUbezpDlaWlascicieli::bbnAnulujClick);
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        HandleFormKeyDown(*this, key, shift, escControl_);
    };
    // Both Prepare methods need the table open, so it is opened here, after the controls are
    // bound.
    ReopenOnFolder(tblPodstawyZUS, DictionaryDbPath);
}

TfrmDlgPodstUbezpDlaWlascicieli::~TfrmDlgPodstUbezpDlaWlascicieli()
{
    // Covers the ways of closing that pass neither button.
    if (tblPodstawyZUS.isEditing())
        tblPodstawyZUS.cancel();
    tblPodstawyZUS.close();
}

void TfrmDlgPodstUbezpDlaWlascicieli::showMonth(int rok, int miesiac)
{
    edRok->setText(QString::number(rok));
    // MonthNames is indexed by the month itself, from 1 to 12; any other number leaves the text
    // blank.
    edMiesiac->setText(miesiac >= 1 && miesiac <= 12 ? MonthNames[miesiac] : QString());
}

void TfrmDlgPodstUbezpDlaWlascicieli::PrepareNewMonth(int rok, int miesiac)
{
    // Nothing here checks whether the month already exists; the caller does that before it opens
    // the dialog.
    tblPodstawyZUS.append();
    tblPodstawyZUS.fieldByName(QStringLiteral("Rok")).setAsInteger(rok);
    tblPodstawyZUS.fieldByName(QStringLiteral("Miesiac")).setAsInteger(miesiac);
    showMonth(rok, miesiac);
}

bool TfrmDlgPodstUbezpDlaWlascicieli::PrepareEditMonth(int rok, int miesiac)
{
    // On false no row is in edit, so the dialog must not be shown.
    if (!tblPodstawyZUS.locate(QStringLiteral("Rok;Miesiac"), {rok, miesiac}))
        return false;
    tblPodstawyZUS.edit();
    showMonth(rok, miesiac);
    return true;
}

void TfrmDlgPodstUbezpDlaWlascicieli::bbnOKClick()
{
    // Takes the focus from the amount being typed, so that the edit is finished before the fields
    // are checked.
    bbnOK->setFocus();
    // Only a missing amount is refused; a zero counts as entered.
    if (tblPodstawyZUS.fieldByName(QStringLiteral("PodstUbSpoleczne")).isNull()) {
        ShowWarning(QStringLiteral("Proszę podać podstawę na ubezpieczenie społeczne"));
        dbeSpoleczne->setFocus();
        return;
    }
    if (tblPodstawyZUS.fieldByName(QStringLiteral("PodstUbZdrowotne")).isNull()) {
        ShowWarning(QStringLiteral("Proszę podać podstawę na ubezpieczenie zdrowotne"));
        dbeZdrowotne->setFocus();
        return;
    }
    tblPodstawyZUS.post();
    // Comes after the post, so a post that throws leaves the dialog open with the row still in
    // hand.
    setModalResult(ui::ModalResult::Yes);
}

void TfrmDlgPodstUbezpDlaWlascicieli::bbnAnulujClick()
{
    if (tblPodstawyZUS.isEditing())
        tblPodstawyZUS.cancel();
    setModalResult(ui::ModalResult::Cancel);
}
