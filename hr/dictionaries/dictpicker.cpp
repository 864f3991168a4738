/*
 * Builds a register picker from a layout and runs its add, edit and delete commands. The
 * constructor selects the browse kind, opens the browse dataset and binds the grid to it; the
 * commands then go through the register's own editor or the shared data context. The browse
 * dataset feeds the grid while the editors write to a separate edit dataset, so a saved row shows
 * only after a refresh. A derived class supplies the editor and decides what choosing a row means.
 */
#include "hr/dictionaries/dictpicker.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <exception>

// The texts needed by later clicks are copied into members; the rest of the layout is used only
// while the window is built.
TfrmDictionaryPicker::TfrmDictionaryPicker(QWidget* owner, const DictionaryPickerLayout& layout)
    : TfrmDialogSzablon(owner)
    , editTitle_(layout.editTitle)
    , addTitle_(layout.addTitle)
    , deleteQuestion_(layout.deleteQuestion)
    , refreshAfterEdit_(layout.refreshAfterEdit)
{
    setObjectName(QLatin1String(layout.name));
    setWindowTitle(layout.title);
    pnlCaption->setText(layout.caption);
    // BrowseKind has to be set before the open call, which takes no argument of its own to tell
    // which register is meant.
    BrowseKind = layout.browseKind;
    DmPrcOpenBrowse();
    source_ = new db::DataSource(DmPrcGetBrowseSrc(), this);

    centerLayout_ = new QHBoxLayout(pnlCenter);
    grid = ui::named(new ui::DbGrid(pnlCenter), layout.gridName);
    grid->setReadOnly(true);
    grid->setDataSource(source_);
    for (const DictionaryColumn& column : layout.columns)
        grid->addColumn(column.field, column.title);
    centerLayout_->addWidget(grid, 1);

    bbnOK->hide();
    bbnAnuluj->hide();
    auto* row = new QHBoxLayout(pnlBottom);
    row->setContentsMargins(8, 4, 8, 4);
    // Buttons join the row in the order of the calls below. Wybierz and Zamknij carry a closing
    // result, while the other three carry None so that the picker stays open after them.
    auto make = [&](const QString& caption, const char* name, ui::ModalResult result) {
        auto* b = new ui::Button(caption, pnlBottom, result);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    btnWybierz = make(QStringLiteral("&Wybierz"), "btnWybierz", ui::ModalResult::OK);
    btnEdycja = make(QStringLiteral("&Edycja"), "btnEdycja", ui::ModalResult::None);
    btnDodaj = make(QStringLiteral("&Dodaj"), "btnDodaj", ui::ModalResult::None);
    btnUsun = make(QStringLiteral("&Usuń"), "btnUsun", ui::ModalResult::None);
    btnZamknij = make(QStringLiteral("Za&mknij"), "btnZamknij", ui::ModalResult::Cancel);
    setDefaultButton(btnWybierz);
    setCancelButton(btnZamknij);
    ui::on(btnWybierz, &QPushButton::clicked, this, &TfrmDictionaryPicker::WybierzClick);
    ui::on(btnEdycja, &QPushButton::clicked, this, &TfrmDictionaryPicker::EdycjaClick);
    ui::on(btnDodaj, &QPushButton::clicked, this, &TfrmDictionaryPicker::DodajClick);
    ui::on(btnUsun, &QPushButton::clicked, this, &TfrmDictionaryPicker::UsunClick);
    UpdateButtons();
    resize(layout.size);
    onActivate = [this] { grid->setFocus(); };
    // The edit dataset is closed first. Only the closing of the browse dataset has its standard
    // exceptions swallowed.
    onClose = [this](ui::CloseAction&) {
        DmPrcCloseEdit();
        try {
            if (db::Dataset* dataset = browse())
                dataset->close();
        } catch (const std::exception&) {
            // The picker is going away; a browse dataset that will not close is
            // closed again by the next preparation of its kind.
        }
    };
}

db::Dataset* TfrmDictionaryPicker::browse() const
{
    return source_->dataset();
}

void TfrmDictionaryPicker::UpdateButtons()
{
    // A missing or closed dataset counts as having no rows. Dodaj is left alone, since adding
    // needs no current row.
    db::Dataset* dataset = browse();
    const bool any = dataset && dataset->isActive() && !dataset->isEmpty();
    btnEdycja->setEnabled(any);
    btnUsun->setEnabled(any);
    btnWybierz->setEnabled(any);
}

void TfrmDictionaryPicker::WybierzClick()
{
    Pick();
}

void TfrmDictionaryPicker::EdycjaClick()
{
    auto editor = MakeEditor();
    editor->setWindowTitle(editTitle_);
    editor->ShowEdit();
    // The editor is freed before the grid's dataset is read again.
    editor.reset();
    if (refreshAfterEdit_)
        browse()->refresh();
}

void TfrmDictionaryPicker::DodajClick()
{
    auto editor = MakeEditor();
    editor->setWindowTitle(addTitle_);
    const bool saved = editor->ShowAdd();
    // The grid reads its own dataset: the row just added is shown and chosen
    // at once, so that "&Wybierz" takes it.
    QVariant added;
    // The new Id is taken from the edit dataset while the editor still exists; after a cancelled
    // add it stays null.
    if (saved) {
        if (db::Dataset* edited = DmPrcGetEditSrc())
            added = edited->fieldByName(QStringLiteral("Id")).value();
    }
    editor.reset();
    if (saved) {
        db::Dataset* dataset = browse();
        dataset->refresh();
        // Locating comes after the refresh, because the browse dataset has to contain the new row
        // first. Without an Id the rows are still refreshed, but no row is sought.
        if (!added.isNull())
            dataset->locate(QStringLiteral("Id"), added);
    }
    UpdateButtons();
}

void TfrmDictionaryPicker::UsunClick()
{
    // On an empty register the question is not even asked. The buttons are updated afterwards
    // because the deleted row may have been the last one.
    if (!browse()->isEmpty() && AskConfirmation(deleteQuestion_, 2) == ui::MsgButton::Yes)
        DmPrcDelete();
    grid->setFocus();
    UpdateButtons();
}
