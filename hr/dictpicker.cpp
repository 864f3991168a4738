/*
 * Provides the button row, button states and closing steps for pickers that are not built on a
 * common picker class. A picker calls the builder once, keeps the returned pointers and connects
 * its own handlers to them. It then asks for an update whenever its rows may have changed, and
 * calls the closing function from its close handler.
 */
#include "hr/dictpicker.h"

#include "data/dmprc.h"
#include "platform/db/dataset.h"

DictionaryPickerButtons BuildDictionaryPickerButtons(TfrmDialogSzablon& picker)
{
    picker.bbnOK->hide();
    picker.bbnAnuluj->hide();
    auto* row = new QHBoxLayout(picker.pnlBottom);
    row->setContentsMargins(8, 4, 8, 4);
    auto make = [&](const QString& caption, const char* name, ui::ModalResult result) {
        auto* b = new ui::Button(caption, picker.pnlBottom, result);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    // A braced list is evaluated from left to right, so the buttons enter the row in this order.
    // It must also match the order of the struct's members, which are filled by position.
    DictionaryPickerButtons buttons{
        make(QStringLiteral("&Wybierz"), "btnWybierz", ui::ModalResult::OK),
        make(QStringLiteral("&Edycja"), "btnEdycja", ui::ModalResult::None),
        make(QStringLiteral("&Dodaj"), "btnDodaj", ui::ModalResult::None),
        make(QStringLiteral("&Usuń"), "btnUsun", ui::ModalResult::None),
        make(QStringLiteral("Za&mknij"), "btnZamknij", ui::ModalResult::Cancel),
    };
    picker.setDefaultButton(buttons.Wybierz);
    picker.setCancelButton(buttons.Zamknij);
    return buttons;
}

void UpdateDictionaryPickerButtons(const DictionaryPickerButtons& buttons, db::Dataset* browse)
{
    // A null or closed dataset is treated like an empty one. Dodaj stays as it is, so a first row
    // can be added.
    const bool any = browse && browse->isActive() && !browse->isEmpty();
    buttons.Edycja->setEnabled(any);
    buttons.Usun->setEnabled(any);
    buttons.Wybierz->setEnabled(any);
}

void CloseDictionaryPicker(db::Dataset* browse)
{
    DmPrcCloseEdit();
    try {
        if (browse)
            browse->close();
    } catch (const std::exception&) {
        // The picker is going away; a browse dataset that will not close is
        // closed again by the next preparation of its kind.
    }
}
