/*
 * Shows the hour counts of one leave event as days and hours, lets the user change them and writes
 * them back; the arithmetic sits in free functions that know no widgets. ShowAddEvent or
 * ShowEditEvent must come first: it sets the data source, brings the row into an editing state and
 * lets setMode choose the fields on offer. From then on the handlers write into the pending row
 * and redraw from it, so the row holds the current amounts, not the edits. OK posts the row, while
 * any other way out ends in FormClose, which cancels it.
 */
#include "hr/absences/dlgurlopy.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/sys/error.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>
#include <algorithm>

namespace leave {

QString kindName(int kind)
{
    switch (kind) {
    case KindOpening:
        return QStringLiteral("Bilans otwarcia");
    case KindAdded:
        return QStringLiteral("Dodanie dni urlopu");
    case KindTermination:
        return QStringLiteral("Zwolnienie pracownika");
    default:
        return {};
    }
}

// Both parts carry the sign of the count, so days * 8 + hours gives the count back exactly: -20
// splits into -2 and -4, and -2 * 8 - 4 is -20. Showing an amount and joining it again therefore
// changes nothing.
DaysHours split(int hours)
{
    // C++ division truncates toward zero, as the display wants.
    return {hours / HoursPerDay, hours % HoursPerDay};
}

QString hoursText(int hours)
{
    const DaysHours dh = split(hours);
    return QStringLiteral("%1 dn. %2 godz.").arg(dh.days).arg(dh.hours);
}

namespace {

// A leading sign is accepted, which a termination's negative amounts need. A number too large for
// an int fails like any other bad text, because toInt clears ok for it.
int typedNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    const int value = trimmed.toInt(&ok);
    if (!ok)
        throw sys::FormatError(
            QStringLiteral("'%1' nie jest poprawną liczbą całkowitą").arg(trimmed));
    return value;
}

} // namespace

// The hours are not held below 8: "1" and "10" give 18, which is shown afterwards as 2 days and 2
// hours. A negative amount needs the minus in both texts, since "-2" and "4" give -12.
int joinTyped(const QString& days, const QString& hours)
{
    return typedNumber(days) * HoursPerDay + typedNumber(hours);
}

// A count already past the bound is pulled onto it. An entitlement of 12 goes to max(4, 8) = 8,
// and a termination of -12 goes to min(-4, -8) = -8.
int dueSpinDown(int kind, int hours)
{
    if (kind == KindTermination)
        return std::min(hours + HoursPerDay, -HoursPerDay);
    return std::max(hours - HoursPerDay, HoursPerDay);
}

// Up enlarges the amount in its own direction, so a termination of -16 becomes -24 while an
// entitlement of 16 becomes 24.
int dueSpinUp(int kind, int hours)
{
    return kind == KindTermination ? hours - HoursPerDay : hours + HoursPerDay;
}

// The ends hold instead of wrapping, because the event belongs to one year: up from December stays
// at 12.
int stepMonth(int month, int delta)
{
    return std::clamp(month + delta, 1, 12);
}

// The month of leaving counts as worked, so December takes nothing away: 160 - 12 * 160 / 12 is 0.
// The cast truncates before the minus is applied, which rounds the deduction down in the
// employee's favour.
int terminationDue(int openingHours, int month)
{
    // The division is a real one: 160 hours leaving in July keep 66.67 hours,
    // of which the whole 66 are taken away.
    const long double x = openingHours;
    return -static_cast<int>(x - month * x / 12.0L);
}

} // namespace leave

namespace {

const char* const fldNalezny = "H_Ilosc_Naleznego";
const char* const fldWykorzystany = "H_Wykorzystany";
const char* const fldZalegly = "H_Zalegly";

// The colours come from the application's default palette, so lifting the grey gives the default
// background and not one the widget had before.
void setGreyed(QWidget* widget, bool greyed)
{
    widget->setEnabled(!greyed);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base,
        greyed ? QPalette().color(QPalette::Inactive, QPalette::Window)
               : QPalette().color(QPalette::Base));
    widget->setPalette(palette);
}

} // namespace

TfrmDlgUrlopy::TfrmDlgUrlopy(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("dlgUrlopy"));
    setWindowTitle(QStringLiteral("Edycja danych urlopowych "));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::OwnerCenter);

    auto* grid = new QGridLayout;
    int row = 0;
    auto caption = [&](const QString& text) { grid->addWidget(ui::label(this, text), row, 0); };

    caption(QStringLiteral("Rodzaj zdarzenia :"));
    cbTyp = ui::named(new ui::DbComboBox(this), "cbTyp");
    cbTyp->setStyle(ui::DbComboBox::Style::DropDownList);
    cbTyp->setDataField(QStringLiteral("Typ"));
    grid->addWidget(cbTyp, row++, 1, 1, 5);

    caption(QStringLiteral("Obowiązuje od miesiąca  :"));
    dbeMiesiac = ui::named(new ui::DbEdit(this), "dbeMiesiac");
    dbeMiesiac->setDataField(QStringLiteral("Miesiac"));
    // The month changes through the spin buttons, which keep it within 1..12 and recompute a
    // termination.
    dbeMiesiac->setReadOnly(true);
    dbeMiesiac->setMaximumWidth(40);
    QPalette yellow = dbeMiesiac->palette();
    yellow.setColor(QPalette::Base, Qt::yellow);
    dbeMiesiac->setPalette(yellow);
    grid->addWidget(dbeMiesiac, row, 1);
    QWidget* monthSpin
        = ui::spinButtons(this, spbMiesiacUp, spbMiesiacDown, "spbMiesiacUp", "spbMiesiacDown");
    monthSpin->setToolTip(QStringLiteral("Szybka zmiana miesiąca"));
    spbMiesiacUp->setToolTip(monthSpin->toolTip());
    spbMiesiacDown->setToolTip(monthSpin->toolTip());
    grid->addWidget(monthSpin, row++, 2, Qt::AlignLeft);

    // The two edits are not bound to the dataset, since one stored count feeds both. The caller's
    // pointers are filled through the references.
    auto amountRow = [&](const QString& text, QLineEdit*& days, QLineEdit*& hours,
                         const char* daysName, const char* hoursName) {
        caption(text);
        days = ui::numberEdit(this, daysName, {});
        hours = ui::numberEdit(this, hoursName, {});
        grid->addWidget(days, row, 1);
        grid->addWidget(ui::label(this, QStringLiteral("dn.")), row, 3);
        grid->addWidget(hours, row, 4);
        grid->addWidget(ui::label(this, QStringLiteral("godz.")), row, 5);
        ++row;
    };
    amountRow(QStringLiteral("Należny w tym roku :"), dbeNalezny_D, dbeNalezny_H, "dbeNalezny_D",
        "dbeNalezny_H");
    // amountRow has already moved on to the next row, hence row - 1 to land beside the amount just
    // added.
    grid->addWidget(
        ui::spinButtons(this, spbNaleznyUp, spbNaleznyDown, "spbNaleznyUp", "spbNaleznyDown"),
        row - 1, 2, Qt::AlignLeft);
    amountRow(QStringLiteral("Wykorzystany w tym roku :"), edWykorzystany_D, edWykorzystany_H,
        "edWykorzystany_D", "edWykorzystany_H");
    amountRow(QStringLiteral("Zaległy :"), edZalegly_D, edZalegly_H, "edZalegly_D", "edZalegly_H");

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::okCancelRow(*this, bbnOK, bbnAnuluj, "bbnOK", "bbnAnuluj"));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // These pairs copy the edit pointers, so they can be filled only after the amountRow calls
    // have created the edits.
    nalezny_ = {fldNalezny, dbeNalezny_D, dbeNalezny_H};
    wykorzystany_ = {fldWykorzystany, edWykorzystany_D, edWykorzystany_H};
    zalegly_ = {fldZalegly, edZalegly_D, edZalegly_H};

    // The buttons' own results would close the dialog before the checks.
    bbnOK->setModalResult(ui::ModalResult::None);
    bbnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(bbnOK, &QPushButton::clicked, this, &TfrmDlgUrlopy::bbnOKClick);
    ui::on(bbnAnuluj, &QPushButton::clicked, this, &TfrmDlgUrlopy::bbnAnulujClick);
    ui::on(cbTyp, &QComboBox::activated, this, &TfrmDlgUrlopy::cbTypChange);
    ui::on(spbMiesiacUp, &QToolButton::clicked, this, &TfrmDlgUrlopy::spbMiesiacUpClick);
    ui::on(spbMiesiacDown, &QToolButton::clicked, this, &TfrmDlgUrlopy::spbMiesiacDownClick);
    ui::on(spbNaleznyUp, &QToolButton::clicked, this, &TfrmDlgUrlopy::spbNaleznyUpClick);
    ui::on(spbNaleznyDown, &QToolButton::clicked, this, &TfrmDlgUrlopy::spbNaleznyDownClick);
    for (QLineEdit* edit : {dbeNalezny_D, dbeNalezny_H})
        ui::on(edit, &QLineEdit::editingFinished, this, &TfrmDlgUrlopy::NaleznyExit);
    for (QLineEdit* edit : {edWykorzystany_D, edWykorzystany_H})
        ui::on(edit, &QLineEdit::editingFinished, this, &TfrmDlgUrlopy::WykorzystanyExit);
    for (QLineEdit* edit : {edZalegly_D, edZalegly_H})
        ui::on(edit, &QLineEdit::editingFinished, this, &TfrmDlgUrlopy::ZaleglyExit);
    onClose = [this](ui::CloseAction& action) { FormClose(action); };
}

db::Dataset& TfrmDlgUrlopy::events() const
{
    return *dsUrlop->dataset();
}

ui::ModalResult TfrmDlgUrlopy::ShowAddEvent(db::DataSource* source, qint64 employeeId)
{
    dsUrlop = source;
    db::Dataset& ds = events();
    // Has to be read before append(), which adds a row. A year without events must begin with its
    // opening balance.
    OpeningOnly = ds.isEmpty();
    cbTyp->setDataSource(dsUrlop);
    dbeMiesiac->setDataSource(dsUrlop);
    ds.append();
    if (OpeningOnly) {
        ds.fieldByName(QStringLiteral("Miesiac")).setAsInteger(1);
        ds.fieldByName(QStringLiteral("Typ")).setAsInteger(leave::KindOpening);
    } else {
        // The kind stays unset here, and bbnOKClick asks for it if the user has not chosen one.
        ds.fieldByName(QStringLiteral("Miesiac")).setAsInteger(A_Miesiac);
    }
    ds.fieldByName(QStringLiteral("ID_Pracownika")).setAsInteger(employeeId);
    ds.fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
    // Comes after the fields are filled, because it shows the amounts of the pending row.
    setMode();
    return showModal();
}

ui::ModalResult TfrmDlgUrlopy::ShowEditEvent(db::DataSource* source)
{
    dsUrlop = source;
    db::Dataset& ds = events();
    // An opening event remains one: setMode then offers no other kind.
    OpeningOnly = ds.fieldByName(QStringLiteral("Typ")).asInteger() == leave::KindOpening;
    cbTyp->setDataSource(dsUrlop);
    dbeMiesiac->setDataSource(dsUrlop);
    ds.edit();
    setMode();
    return showModal();
}

// Items and values are parallel lists, the value at an index being the stored `Typ` of the name
// shown there. The used and overdue amounts can be typed in an opening event alone.
void TfrmDlgUrlopy::setMode()
{
    if (OpeningOnly) {
        cbTyp->setItems({leave::kindName(leave::KindOpening)});
        cbTyp->setValues({QString::number(leave::KindOpening)});
    } else {
        cbTyp->setItems(
            {leave::kindName(leave::KindAdded), leave::kindName(leave::KindTermination)});
        cbTyp->setValues(
            {QString::number(leave::KindAdded), QString::number(leave::KindTermination)});
    }
    dbeMiesiac->setEnabled(!OpeningOnly);
    spbMiesiacUp->setEnabled(!OpeningOnly);
    spbMiesiacDown->setEnabled(!OpeningOnly);
    for (QLineEdit* edit : {edWykorzystany_D, edWykorzystany_H, edZalegly_D, edZalegly_H})
        setGreyed(edit, !OpeningOnly);
    showAmounts();
}

int TfrmDlgUrlopy::hoursOf(const char* field) const
{
    return events().fieldByName(QLatin1String(field)).asInteger();
}

void TfrmDlgUrlopy::setHours(const char* field, int hours)
{
    events().fieldByName(QLatin1String(field)).setAsInteger(hours);
}

// setText also clears the edits' modified flag, by which applyPending tells that nothing is left
// to write.
void TfrmDlgUrlopy::showAmount(const Amount& amount)
{
    const leave::DaysHours dh = leave::split(hoursOf(amount.field));
    amount.days->setText(QString::number(dh.days));
    amount.hours->setText(QString::number(dh.hours));
}

void TfrmDlgUrlopy::showAmounts()
{
    for (const Amount* amount : {&nalezny_, &wykorzystany_, &zalegly_})
        showAmount(*amount);
}

void TfrmDlgUrlopy::applyTyped(const Amount& amount)
{
    // A field left while the dialog closes, after the event was posted or
    // cancelled, has nothing to write.
    if (!dsUrlop || !events().isEditing())
        return;
    int hours = 0;
    try {
        hours = leave::joinTyped(amount.days->text(), amount.hours->text());
    } catch (const sys::FormatError&) {
        // The stored count returns to both edits before the exception travels on, so the refused
        // text does not stay on screen.
        showAmount(amount);
        throw;
    }
    setHours(amount.field, hours);
    // Redrawing brings the typed text into normal form, such as 0 days 12 hours into 1 day 4
    // hours.
    showAmount(amount);
}

// Stops at the first refused amount and puts the focus there; amounts earlier in the list have
// already reached the row by then.
bool TfrmDlgUrlopy::applyPending()
{
    for (const Amount* amount : {&nalezny_, &wykorzystany_, &zalegly_}) {
        if (!amount->days->isModified() && !amount->hours->isModified())
            continue;
        try {
            applyTyped(*amount);
        } catch (const sys::FormatError&) {
            ui::handleException();
            amount->days->setFocus();
            return false;
        }
    }
    return true;
}

void TfrmDlgUrlopy::NaleznyExit()
{
    applyTyped(nalezny_);
}

void TfrmDlgUrlopy::WykorzystanyExit()
{
    applyTyped(wykorzystany_);
}

void TfrmDlgUrlopy::ZaleglyExit()
{
    applyTyped(zalegly_);
}

// Steps from the count in the row, and the row's kind decides the direction.
void TfrmDlgUrlopy::spbNaleznyUpClick()
{
    const int kind = events().fieldByName(QStringLiteral("Typ")).asInteger();
    setHours(fldNalezny, leave::dueSpinUp(kind, hoursOf(fldNalezny)));
    showAmount(nalezny_);
}

void TfrmDlgUrlopy::spbNaleznyDownClick()
{
    const int kind = events().fieldByName(QStringLiteral("Typ")).asInteger();
    setHours(fldNalezny, leave::dueSpinDown(kind, hoursOf(fldNalezny)));
    showAmount(nalezny_);
}

// The deduction of a termination depends on the month, so it is worked out anew after each step.
void TfrmDlgUrlopy::moveMonth(int delta)
{
    db::Field& month = events().fieldByName(QStringLiteral("Miesiac"));
    month.setAsInteger(leave::stepMonth(month.asInteger(), delta));
    applyTermination();
}

void TfrmDlgUrlopy::spbMiesiacUpClick()
{
    moveMonth(1);
}

void TfrmDlgUrlopy::spbMiesiacDownClick()
{
    moveMonth(-1);
}

void TfrmDlgUrlopy::cbTypChange()
{
    applyTermination();
}

// Replaces whatever amount was typed before. Without an opening balance (-1) there is nothing to
// take a share of, and the amount stays as it is.
void TfrmDlgUrlopy::applyTermination()
{
    db::Dataset& ds = events();
    if (ds.fieldByName(QStringLiteral("Typ")).asInteger() != leave::KindTermination
        || OpeningHours < 0)
        return;
    setHours(fldNalezny,
        leave::terminationDue(OpeningHours, ds.fieldByName(QStringLiteral("Miesiac")).asInteger()));
    showAmount(nalezny_);
}

// The result is set last: if a check refuses or post() throws, the dialog stays open with the row
// still pending.
void TfrmDlgUrlopy::bbnOKClick()
{
    if (!applyPending())
        return;
    if (events().fieldByName(QStringLiteral("Typ")).isNull()) {
        ShowInformation(QStringLiteral("Proszę wybrać rodzaj zdarzenia."));
        cbTyp->setFocus();
        return;
    }
    events().post();
    setModalResult(ui::ModalResult::OK);
}

// The row is not touched here, as FormClose cancels it for every result other than OK.
void TfrmDlgUrlopy::bbnAnulujClick()
{
    setModalResult(ui::ModalResult::Cancel);
}

void TfrmDlgUrlopy::FormClose(ui::CloseAction& action)
{
    // Whatever way the dialog leaves without "&Zatwierdź" (the button,
    // Escape, the close box), the appended or edited event is dropped.
    if (modalResult() != ui::ModalResult::OK && dsUrlop && events().isEditing())
        events().cancel();
    action = ui::CloseAction::Hide;
}
