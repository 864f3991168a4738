#pragma once

#include "common/forms/baseforms.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"

// The editor of a term definition (panel "DEF. TERMINU"): "ID :" and
// "Opis :" of a row of DTerminarz, on the browser's own table. Mode 0 adds a
// definition ("Wprowadzanie nowego terminu"), mode 1 corrects the current
// one ("Poprawianie danych terminu"; the ID stays).
class TedDTerrminarz : public TfrmEditSzablon {
    Q_OBJECT

public:
    // Shows the editor modally over `Table` and frees it; ModalResult::Yes
    // when the row was saved. The table must be open and in browse state.
    static ui::ModalResult CreateFor(QWidget* AOwner, int Mode, db::Dataset& Table);

    ui::DbEdit* dbeIdTermin; // "ID :", 3 characters
    ui::DbEdit* dbeOpisTermin; // "Opis :"

    void FormShow();
    // The missing fields, told in an information box; true when none.
    bool Validate();
    void btnOkClick();
    void btnAnulujClick();

private:
    TedDTerrminarz(QWidget* owner, int mode, db::Dataset& table);

    int mode_;
    db::Dataset& table_;
    db::Bookmark remembered_;
    QString text_;
    QPointer<QWidget> escControl_;
};
