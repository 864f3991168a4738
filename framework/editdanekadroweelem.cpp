/*
 * Edits the name of one element or value that belongs to a personnel-data category. Both Show
 * methods first let chooseDataset pick one of two already prepared lists and bind dsEdit to it,
 * then append or edit a row there and show the form. The button handlers finish that same row
 * through dsEdit, so they rely on a Show method having run before them.
 */
#include "framework/editdanekadroweelem.h"

#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>

TfrmKategorieElementyKadrowe::TfrmKategorieElementyKadrowe(QWidget* owner)
    : TfrmEditSzablon(owner)
{
    setObjectName(QStringLiteral("frmKategorieElementyKadrowe"));
    setWindowTitle(QStringLiteral("Element kategorii"));
    // Starts without a dataset because the list depends on the Kind passed to ShowAdd or ShowEdit.
    dsEdit = new db::DataSource(nullptr, this);
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    setCancelButton(btnAnuluj);
    edtNazwa = ui::named(new ui::DbEdit(pnlCenter), "edtNazwa");
    edtNazwa->setDataSource(dsEdit);
    edtNazwa->setDataField(QStringLiteral("Nazwa"));
    auto* grid = new QGridLayout(pnlCenter);
    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Nazwa elementu :")), 0, 0);
    grid->addWidget(edtNazwa, 0, 1);
    grid->setRowStretch(1, 1);
    resize(420, 160);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmKategorieElementyKadrowe::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmKategorieElementyKadrowe::btnAnulujClick);
    onActivate = [this] { edtNazwa->setFocus(); };
}

// Kind 0 selects slot 1 and every other value slot 2. An empty slot raises an error before dsEdit
// is changed, so callers get a list that exists.
db::Dataset& TfrmKategorieElementyKadrowe::chooseDataset(int Kind)
{
    // The lists the HR dictionary shows; asking the data module again would
    // reopen them and lose their current rows.
    db::Dataset* rows = DataSetMatrix[Kind == 0 ? 1 : 2];
    if (!rows)
        RaiseError(QStringLiteral("Brak danych słownika kadrowego."));
    lblCaption->setText(Kind == 0 ? QStringLiteral("WPROWADZANIE ELEMENTU KATEGORII")
                                  : QStringLiteral("WPROWADZANIE WARTOŚCI"));
    dsEdit->setDataset(rows);
    return *rows;
}

void TfrmKategorieElementyKadrowe::ShowAdd(int IDPracownika, int Kind)
{
    db::Dataset& rows = chooseDataset(Kind);
    db::Dataset* categories = DmPrcGetBrowseSrc();
    // Checked before the append, so that a missing category raises its error without leaving a
    // half-filled row in the list.
    if (!categories || !categories->isActive() || categories->isEmpty())
        RaiseError(QStringLiteral("Proszę wybrać kategorię."));
    const int category = categories->fieldByName(QStringLiteral("ID")).asInteger();
    if (!rows.isActive())
        rows.open();
    rows.append();
    rows.fieldByName(QStringLiteral("IDPracownika")).setAsInteger(IDPracownika);
    rows.fieldByName(QStringLiteral("Typ")).setAsInteger(0);
    rows.fieldByName(QStringLiteral("Wymagana")).setAsInteger(0);
    // Ties the new row to the category; the category editor's checkChildren queries a field of
    // this name.
    rows.fieldByName(QStringLiteral("Who_Parent")).setAsInteger(category);
    showModal();
}

void TfrmKategorieElementyKadrowe::ShowEdit(int Kind)
{
    db::Dataset& rows = chooseDataset(Kind);
    // With no row to edit the form is not shown and no message appears, whereas ShowAdd raises an
    // error when its category is missing.
    if (!rows.isActive() || rows.isEmpty())
        return;
    rows.edit();
    showModal();
}

void TfrmKategorieElementyKadrowe::btnOKClick()
{
    // The name typed last is written to the row first, then posted; the result is set only if the
    // post succeeds.
    emit dsEdit->updateData();
    dsEdit->dataset()->post();
    setModalResult(ui::ModalResult::Yes);
}

void TfrmKategorieElementyKadrowe::btnAnulujClick()
{
    // Abandons the insert or edit without a question, so no unfinished row stays in the list.
    dsEdit->dataset()->cancel();
    setModalResult(ui::ModalResult::Cancel);
}
