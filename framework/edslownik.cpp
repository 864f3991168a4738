/*
 * Common behaviour of the dictionary editors: start an insert or edit, show the form, then post or
 * cancel. It works in two modes, chosen by the Show method and kept in tableMode_: through the
 * data module's edit dataset, or directly on a table the caller passes in. Derived forms add their
 * fields, PresetNew and Validate, while the helpers at the end serve other editors too.
 */
#include "framework/edslownik.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/exceptions.h"

TfrmEditSlownik::TfrmEditSlownik(QWidget* owner)
    : TfrmEditSzablon(owner)
{
    dsEdit = new db::DataSource(DmPrcGetEditSrc(), this);
    dsEdit->setObjectName(QStringLiteral("dsEdit"));
    // The handlers decide the result: a refused value keeps the editor open.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    setCancelButton(btnAnuluj);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditSlownik::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditSlownik::btnAnulujClick);
}

// Raises an error when no dataset is bound, so callers can use the reference without a null check.
db::Dataset& TfrmEditSlownik::row() const
{
    if (!dsEdit->dataset())
        RaiseError(QStringLiteral("Brak danych do edycji."));
    return *dsEdit->dataset();
}

bool TfrmEditSlownik::editing() const
{
    const db::DatasetState state = tableMode_ ? row().state() : DmPrcGetState();
    return state == db::DatasetState::Edit || state == db::DatasetState::Insert;
}

void TfrmEditSlownik::ShowAdd()
{
    tableMode_ = false;
    DmPrcAppend();
    // Presets write into the row, so they need the append to have happened.
    PresetNew();
    showModal();
}

void TfrmEditSlownik::ShowEdit()
{
    tableMode_ = false;
    RefreshEditRows(dsEdit->dataset());
    DmPrcEdit();
    showModal();
}

void TfrmEditSlownik::ShowAddIn(db::Dataset& table, int rok)
{
    tableMode_ = true;
    // Kept for btnOKClick, which stamps this year in table mode in place of A_Rok.
    rok_ = rok;
    dsEdit->setDataset(&table);
    table.append();
    PresetNew();
    showModal();
}

void TfrmEditSlownik::ShowEditIn(db::Dataset& table, int rok)
{
    tableMode_ = true;
    rok_ = rok;
    dsEdit->setDataset(&table);
    table.edit();
    showModal();
}

void TfrmEditSlownik::btnOKClick()
{
    // The edit with the focus writes its text into the row first.
    emit dsEdit->updateData();
    // With no insert or edit in progress there is nothing to post, so the form closes as
    // cancelled, without validation.
    if (!editing()) {
        setModalResult(ui::ModalResult::Cancel);
        return;
    }
    // An error raised here skips the year stamp, the post and the result, leaving the row in its
    // editing state.
    Validate();
    if (StampsYear)
        row().fieldByName(QStringLiteral("Rok")).setAsInteger(tableMode_ ? rok_ : A_Rok);
    if (tableMode_)
        row().post();
    else
        DmPrcPost();
    setModalResult(ui::ModalResult::Yes);
}

void TfrmEditSlownik::btnAnulujClick()
{
    // Moving the focus ends typing in the current edit, and updateData then writes its text, so
    // the modified test below sees the last input.
    btnAnuluj->setFocus();
    emit dsEdit->updateData();
    if (editing()) {
        const bool modified = tableMode_ ? row().isModified() : DmPrcIsModified();
        // Any answer but Yes keeps the form open with the row still being edited.
        if (modified
            && AskConfirmation(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 2)
                != ui::MsgButton::Yes)
            return;
        // An untouched new row is dropped too, so that no empty row is left
        // to be posted by the next action on the dataset.
        if (tableMode_)
            row().cancel();
        else
            DmPrcCancel();
    }
    setModalResult(ui::ModalResult::Cancel);
}

// Both limits are included, and NaN fails the comparison too. The focus moves before the error is
// raised, because nothing after RaiseError would run.
void RequireRange(QWidget* edit, double value, double low, double high, const QString& text)
{
    if (value >= low && value <= high)
        return;
    edit->setFocus();
    RaiseError(text);
}

// Rereads the rows before an edit starts. A null or closed dataset is ignored, and so is one in
// insert or edit state, whose pending row is left alone.
void RefreshEditRows(db::Dataset* rows)
{
    if (rows && rows->isActive() && rows->state() == db::DatasetState::Browse)
        rows->refresh();
}
