/*
 * Shows a modal dialog for two person counts and keeps each count in step with the text of its
 * edit. The caller sets the counts before showing the dialog and reads them back after it closes
 * with Yes. Typing passes through an event filter and a validator, and each text change is then
 * turned into the stored number.
 */
#include "payroll/forms/dlgzasilki.h"

#include "common/msgbox.h"
#include "payroll/forms/parametry.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>

namespace {

// Nine digits always fit the count.
QLineEdit* poleIlosci(QWidget* parent, const char* name)
{
    QLineEdit* edit = ui::numberEdit(parent, name, QStringLiteral("0"));
    // The validator allows an empty text as well as digits, so the user can clear the edit; the
    // count is then 0. It does not check text set by setText, so a count from the caller is shown
    // as it is.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
    return edit;
}

} // namespace

TfrmDlgZasilki::TfrmDlgZasilki(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgZasilki"));
    setWindowTitle(QStringLiteral("Edycja zasiłków"));
    setKeyPreview(true);
    pnlCaption->setText(QStringLiteral("ZASIŁKI RODZINNE"));

    edMalzonekIlosc = poleIlosci(pnlCenter, "edMalzonekIlosc");
    edDzieciIlosc = poleIlosci(pnlCenter, "edDzieciIlosc");
    auto* grid = new QGridLayout(pnlCenter);
    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Liczba os.")), 0, 1);
    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Małżonek :")), 1, 0);
    grid->addWidget(edMalzonekIlosc, 1, 1);
    grid->addWidget(ui::label(pnlCenter,
                        QStringLiteral("Dziecko własne, przysposobione lub dziecko\n"
                                       "drugiego małżonka, wnuk lub dziecko obce \n"
                                       "przyjęte na wychowanie, również w ramach \n"
                                       "rodziny zastępczej :")),
        2, 0);
    grid->addWidget(edDzieciIlosc, 2, 1);
    grid->setRowStretch(3, 1);

    for (QLineEdit* edit : {edMalzonekIlosc, edDzieciIlosc})
        edit->installEventFilter(this);
    ui::on(edMalzonekIlosc, &QLineEdit::textChanged, this, &TfrmDlgZasilki::edMalzonekIloscChange);
    ui::on(edDzieciIlosc, &QLineEdit::textChanged, this, &TfrmDlgZasilki::edDzieciIloscChange);
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

// The count is stored directly too, because textChanged is not emitted when the edit already shows
// the same number.
void TfrmDlgZasilki::setMalzonekIlosc(int ilosc)
{
    malzonekIlosc_ = ilosc;
    edMalzonekIlosc->setText(QString::number(ilosc));
}

void TfrmDlgZasilki::setDzieciIlosc(int ilosc)
{
    dzieciIlosc_ = ilosc;
    edDzieciIlosc->setText(QString::number(ilosc));
}

void TfrmDlgZasilki::edMalzonekIloscChange()
{
    malzonekIlosc_ = edMalzonekIlosc->text().toInt();
}

void TfrmDlgZasilki::edDzieciIloscChange()
{
    dzieciIlosc_ = edDzieciIlosc->text().toInt();
}

void TfrmDlgZasilki::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    HandleFormKeyDown(*this, key, shift, ParamLastFocusedControl);
}

bool TfrmDlgZasilki::eventFilter(QObject* watched, QEvent* event)
{
    // Backspace is dropped whatever the modifiers. Other Ctrl combinations go on to the edit, and
    // so do keys without printable text such as Tab, so leaving the edit and pasting still work;
    // pasted text meets the validator.
    if ((watched == edMalzonekIlosc || watched == edDzieciIlosc)
        && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        const bool skrot = key->modifiers() & Qt::ControlModifier;
        if (key->key() == Qt::Key_Backspace
            || (!skrot && !text.isEmpty() && text.at(0).isPrint()
                && (text.at(0) < QLatin1Char('0') || text.at(0) > QLatin1Char('9'))))
            return true;
    }
    return TfrmDialogSzablon::eventFilter(watched, event);
}
