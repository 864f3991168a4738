#pragma once

#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dblookupcombo.h"
#include "platform/ui/form.h"
#include "platform/ui/numericedit.h"

#include <QFrame>
#include <QLabel>

// The pattern every form of the system follows, on a small employee editor:
// the class carries its given name, components are members with their
// given names built in the constructor, handlers are members with their
// given names, and every caller follows one protocol (create, ShowAdd
// or ShowEdit, read the modal result, free).
class TfrmEditSample : public ui::Form {
    Q_OBJECT

public:
    // The employee table and the department dictionary are the data
    // module's; the form only binds to them.
    TfrmEditSample(db::Dataset* persons, db::Dataset* departments, QWidget* owner = nullptr);

    // Appends a new employee with defaults and shows the form; Yes: saved.
    ui::ModalResult ShowAdd();
    // Edits the current employee; Yes: saved, Cancel: nothing changed.
    ui::ModalResult ShowEdit();

    db::Dataset* tblPerson;
    db::Dataset* tblDzial;
    db::DataSource* dsPerson;
    db::DataSource* dsDzial;

    QFrame* pnlTop;
    QLabel* lblCaption;
    QFrame* pnlCenter;
    QLabel* lblNazwisko;
    ui::DbEdit* edtNazwisko;
    QLabel* lblImie;
    ui::DbEdit* edtImie;
    QLabel* lblKodPocztowy;
    ui::DbEdit* edtKodPocztowy;
    QLabel* lblDataUrodzenia;
    ui::DbDateEdit* edtDataUrodzenia;
    QLabel* lblDzial;
    ui::DbLookupComboBox* cbxDzial;
    QLabel* lblStawkaGodz;
    ui::DbNumericEdit* edtStawkaGodz;
    ui::DbRadioGroup* rgPlec;
    ui::DbCheckBox* chkEtat;
    QLabel* lblUwagi;
    ui::DbMemo* memUwagi;
    QFrame* pnlBottom;
    ui::Button* btnOK;
    ui::Button* btnAnuluj;

    void FormCreate();
    void FormShow();
    void FormCloseQuery(bool& canClose);
    void btnOKClick();
    void btnAnulujClick();

private:
    QLabel* addRow(class QGridLayout* grid, int row, const QString& caption, QWidget* control);
};
