#pragma once

#include "common/forms/baseforms.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"

#include <QPointer>

// "Ochrona danych": one disclosure of an employee's personal data (when, for
// what, who was responsible, to whom), edited on the row the caller put in
// insert or edit. Every field is required. A new disclosure is dated now;
// an existing one keeps its date.
class TfrmEdOchronaDanych : public TfrmEditSzablon {
    Q_OBJECT

public:
    TfrmEdOchronaDanych(db::Dataset& table, QWidget* owner = nullptr);

    ui::DbEdit* dbeCel; // "Dane udostępniono w celu:"
    ui::DbEdit* dbeData; // "Data :"
    ui::DbEdit* dbeOsoba; // "Osoba odpowiedzialna  :"
    ui::DbEdit* dbeKomu; // "Komu udostepniono :"

    void FormShow();
    void btnOKClick();

private:
    db::Dataset& table_;
};
