/*
 * Runs the modal dialog in which a payroll list is created or its issue date and approval flag are
 * changed. Append and Edit each open a separate cursor on the list table, put one row into edit
 * state and hand over to run, which works out the allowed dates and shows the window. The row
 * stays unposted while the window is open; BitBtn1Click checks the entries and posts it, and every
 * other way out ends in a cancel. Both entry points must go through openTable first, because run
 * and the save handler dereference that cursor.
 */
#include "payroll/forms/editlisty.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/exceptions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The module's session, the one the catalogue's list table belongs to.
db::Session& sessionYD()
{
    // DM1 and its list table must already exist, as both are dereferenced unchecked.
    return *DM1->tblListy->session();
}

} // namespace

TfrmEditListy::TfrmEditListy(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmEditListy"));
    setWindowTitle(QStringLiteral("Edycja danych listy płatniczej"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    auto* label = new QLabel(QStringLiteral("Data wystawienia :"), this);
    DataWystawienia = new ui::DateEdit(this);
    DataWystawienia->setObjectName(QStringLiteral("DataWystawienia"));
    label->setBuddy(DataWystawienia);
    chbZatwierdzona = new QCheckBox(QStringLiteral("Zatwierdzona"), this);
    chbZatwierdzona->setObjectName(QStringLiteral("chbZatwierdzona"));
    fields->addWidget(label, 0, 0);
    fields->addWidget(DataWystawienia, 0, 1);
    fields->addWidget(chbZatwierdzona, 1, 1);
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    // Created without a modal result, unlike the cancel button, so a click does not close the
    // window by itself; BitBtn1Click sets OK once every check has passed.
    BitBtn1 = new ui::Button(QStringLiteral("&Zapisz"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new ui::Button(QStringLiteral("&Anuluj"), this, ui::ModalResult::Cancel);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    layout->addLayout(buttons);
    setCancelButton(BitBtn2);

    ui::on(BitBtn1, &QPushButton::clicked, this, &TfrmEditListy::BitBtn1Click);
    connect(chbZatwierdzona, &QCheckBox::toggled, this, [this] { chbZatwierdzonaClick(); });
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

TfrmEditListy::~TfrmEditListy() = default;

// Replaces any cursor left from an earlier call. Being separate from DM1->tblListy, it can be
// positioned and edited without moving the row that table is on.
void TfrmEditListy::openTable()
{
    tblListy_ = std::make_unique<db::TableDataset>(QStringLiteral("tblListy"));
    tblListy_->setSession(&sessionYD());
    tblListy_->setFolder(FirmDbPath);
    tblListy_->setTableName(QStringLiteral("f0012Y&D.DB"));
    tblListy_->setIndexName(QStringLiteral("idxRokMiesiac"));
    tblListy_->open();
}

ui::ModalResult TfrmEditListy::Append()
{
    openTable();
    setWindowTitle(QStringLiteral("Nowa Lista Płatnicza"));
    db::TableDataset& t = *tblListy_;
    t.append();
    t.fieldByName(QStringLiteral("Miesiac")).setAsInteger(A_Miesiac);
    t.fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
    t.fieldByName(QStringLiteral("Podstawowa")).setAsInteger(1);
    t.fieldByName(QStringLiteral("NazwaListy"))
        .setAsString(QStringLiteral("Podstawowa lista płatnicza"));
    t.fieldByName(QStringLiteral("Zatwierdzona")).setAsInteger(0);
    chbZatwierdzona->setChecked(false);
    // A new list starts with no date, so saving is refused until the user enters one.
    DataWystawienia->clear();
    return run();
}

ui::ModalResult TfrmEditListy::Edit()
{
    // The key comes from the row current in the catalogue's table, which therefore selects the
    // list to edit.
    const QVariant key = DM1->tblListy->fieldByName(QStringLiteral("ID_KEY")).value();
    openTable();
    setWindowTitle(QStringLiteral("Edycja Listy Płatniczej"));
    db::TableDataset& t = *tblListy_;
    // Throws before edit() and before the window appears, so a list that has vanished leaves no
    // pending change.
    if (!t.locate(QStringLiteral("ID_KEY"), key))
        throw db::DatabaseError(QStringLiteral("Lista płatnicza nie istnieje."));
    t.edit();
    chbZatwierdzona->setChecked(t.fieldByName(QStringLiteral("Zatwierdzona")).asInteger() == 1);
    DataWystawienia->setDate(t.fieldByName(QStringLiteral("DataWystawienia")).asDate());
    return run();
}

ui::ModalResult TfrmEditListy::run()
{
    chbZatwierdzona->setEnabled(ZatwierdzanieDozwolone);
    // setChecked emits toggled only when the state changes, so the colour is set here explicitly
    // for a box that kept its state.
    chbZatwierdzonaClick();
    db::TableDataset& t = *tblListy_;
    bounds_ = ListDateBoundsFor(sessionYD(), FirmDbPath,
        t.fieldByName(QStringLiteral("Rok")).asInteger(),
        t.fieldByName(QStringLiteral("Miesiac")).asInteger());
    const ui::ModalResult result = showModal();
    // A row still in edit state here was not posted, so its pending values are dropped; for Append
    // that discards the new row.
    if (t.isEditing())
        t.cancel();
    return result;
}

void TfrmEditListy::BitBtn1Click()
{
    db::TableDataset& t = *tblListy_;
    const QDate date = DataWystawienia->date();
    if (!date.isValid()) {
        ShowInformation(ListDateRefusal(date, bounds_));
        DataWystawienia->setFocus();
        return;
    }
    // Goes only into the row's edit buffer. If a later check refuses, the window stays open and
    // the next attempt writes the flag again, while cancelling drops it.
    t.fieldByName(QStringLiteral("Zatwierdzona"))
        .setAsInteger(chbZatwierdzona->isChecked() ? 1 : 0);
    if (const QString refusal = ListDateRefusal(date, bounds_); !refusal.isEmpty()) {
        ShowInformation(refusal);
        return;
    }
    db::TableDataset& years = *DM1->tblRokFirm;
    if (!years.isActive())
        years.open();
    // The year table is shared and locate moves its cursor, so the position is remembered and
    // restored.
    const db::Bookmark kept = years.bookmark();
    const bool yearExists = years.locate(QStringLiteral("ROK"), date.year());
    if (kept.isValid())
        years.gotoBookmark(kept);
    // The year tested is that of the issue date, not the list's own: a list for December 2023
    // issued on 10 January 2024 needs the year 2024.
    if (!yearExists) {
        ShowInformation(QStringLiteral(
            "Uwaga !!! Dla podanej daty nie został utworzony rok obrachunkowy.\r\rProszę anulować "
            "operację i utworzyć nowy rok obrachunkowy.\rMenu: Użytkownik|Roku, przycisk Dodaj"));
        return;
    }
    db::Field& issued = t.fieldByName(QStringLiteral("DataWystawienia"));
    // Read before the field is overwritten below, since the wage check and the posting both need
    // the old date beside the new one.
    const QDate was = issued.asDate();
    const int rok = t.fieldByName(QStringLiteral("Rok")).asInteger();
    const int miesiac = t.fieldByName(QStringLiteral("Miesiac")).asInteger();
    if (const QString refusal = ListMinimumWageRefusal(sessionYD(), rok, miesiac, was, date);
        !refusal.isEmpty()) {
        ShowInformation(refusal);
        return;
    }
    issued.setAsDate(date);
    // The post is handed over as a callback, so PostListIssueDate controls when the row is
    // written. An exception from it skips the next line, and the window does not close with OK.
    PostListIssueDate(sessionYD(), rok, miesiac, was, date, [&t] { t.post(); });
    setModalResult(ui::ModalResult::OK);
}

void TfrmEditListy::chbZatwierdzonaClick()
{
    QPalette palette = chbZatwierdzona->palette();
    palette.setColor(QPalette::WindowText, chbZatwierdzona->isChecked() ? Qt::red : Qt::black);
    chbZatwierdzona->setPalette(palette);
}

void TfrmEditListy::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    HandleFormKeyDown(*this, Key, Shift, escControl_);
}
