/*
 * Adds or edits one department through a table object of its own, apart from the shared
 * DM1.tblDzial, with the edit fields bound to it by dsGrupa. ShowAdd and ShowEdit open the table
 * on the firm folder, put it on a new or an existing row and then run the form modally. The OK
 * handler checks the row and posts it, answering Yes; the cancel handler drops the changes and
 * answers Cancel. NameEditable has to be set before showing, as ShowEdit and FormActivate read it.
 */
#include "hr/groups/editgroup.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "data/reopen.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QPalette>

TfrmEditGroup::TfrmEditGroup(QWidget* owner)
    : TfrmEditSzablon(owner)
{
    setObjectName(QStringLiteral("frmEditGroup"));
    lblCaption->setText(QStringLiteral("DZIAŁY"));

    // Created without an owner, so the destructor deletes it. No folder is set here: openTable
    // supplies FirmDbPath at each showing.
    tblGrupa = new db::TableDataset(QStringLiteral("tblGrupa"));
    tblGrupa->setSession(db::Session::find(QStringLiteral("YD")));
    tblGrupa->setTableName(QStringLiteral("f0004Y&D.db"));
    tblGrupa->setIndexName(QStringLiteral("idxId"));
    dsGrupa = new db::DataSource(tblGrupa, this);
    dsGrupa->setObjectName(QStringLiteral("dsGrupa"));

    auto* grid = new QGridLayout(pnlCenter);
    // Creates a label and its bound edit in the next free grid row, so the order of the calls
    // below is the order on screen. The event filter on each edit is what lets eventFilter mark
    // the label of the focused field.
    auto field = [this, grid](QLabel*& label, ui::DbEdit*& edit, const QString& caption,
                     const char* labelName, const char* editName, const QString& fieldName) {
        const int row = grid->rowCount();
        label = new QLabel(caption, pnlCenter);
        label->setObjectName(QLatin1String(labelName));
        edit = new ui::DbEdit(pnlCenter);
        edit->setObjectName(QLatin1String(editName));
        edit->setDataSource(dsGrupa);
        edit->setDataField(fieldName);
        edit->installEventFilter(this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    field(lblNumer, dbeNumer, QStringLiteral("Numer działu :"), "lblNumer", "dbeNumer",
        QStringLiteral("Numer"));
    field(lblNazwa, dbeNazwa, QStringLiteral("Nazwa działu :"), "lblNazwa", "dbeNazwa",
        QStringLiteral("NazwaGrupy"));
    field(lblOpis, dbeOpis, QStringLiteral("Opis :"), "lblOpis", "dbeOpis", QStringLiteral("Opis"));
    field(lblIDGX, dbeIDGX, QStringLiteral("Nr w ksiegowości :"), "lblIDGX", "dbeIDGX",
        QStringLiteral("IDGX"));
    dbeOpis->setMinimumWidth(300);

    // The buttons' own modal results would close the editor before the checks.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditGroup::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditGroup::btnAnulujClick);
    onActivate = [this] { FormActivate(); };
}

TfrmEditGroup::~TfrmEditGroup()
{
    delete tblGrupa;
}

void TfrmEditGroup::openTable()
{
    ReopenOnFolder(*tblGrupa, FirmDbPath);
}

// The new row stays unposted until btnOKClick, so cancelling leaves no department behind.
// NameEditable doesn't lock any field here; only ShowEdit applies it.
ui::ModalResult TfrmEditGroup::ShowAdd()
{
    openTable();
    tblGrupa->append();
    return showModal();
}

ui::ModalResult TfrmEditGroup::ShowEdit()
{
    openTable();
    // DM1.tblDzial must already stand on the department to edit, since its Id picks the row in
    // this table.
    tblGrupa->locate(
        QStringLiteral("Id"), DM1->tblDzial->fieldByName(QStringLiteral("Id")).value());
    // Only name and description are locked; the number and the accounting number remain editable.
    // The base colour follows the state, so a locked field takes the inactive window colour.
    for (ui::DbEdit* edit : {dbeNazwa, dbeOpis}) {
        edit->setEnabled(NameEditable);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base,
            NameEditable ? QApplication::palette().color(QPalette::Base)
                         : QApplication::palette().color(QPalette::Inactive, QPalette::Window));
        edit->setPalette(palette);
    }
    return showModal();
}

void TfrmEditGroup::FormActivate()
{
    (NameEditable ? dbeNumer : dbeIDGX)->setFocus();
}

// Returns null for an object that is not one of the four edits, which eventFilter takes as nothing
// to mark.
QLabel* TfrmEditGroup::labelOf(QObject* edit) const
{
    if (edit == dbeNumer)
        return lblNumer;
    if (edit == dbeNazwa)
        return lblNazwa;
    if (edit == dbeOpis)
        return lblOpis;
    if (edit == dbeIDGX)
        return lblIDGX;
    return nullptr;
}

bool TfrmEditGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        if (QLabel* label = labelOf(watched)) {
            QFont font = label->font();
            font.setBold(event->type() == QEvent::FocusIn);
            label->setFont(font);
        }
    }
    // The event is passed on in every case; the filter only changes the label's font, and the edit
    // still handles its focus change.
    return TfrmEditSzablon::eventFilter(watched, event);
}

void TfrmEditGroup::btnOKClick()
{
    // A pending edit reaches the row before the checks.
    btnOK->setFocus();
    // A field counts as missing when it is null or holds only white space: "   " trims to an empty
    // text and is refused.
    auto missing = [this](const char* field) {
        return tblGrupa->fieldByName(QLatin1String(field)).isNull()
            || tblGrupa->fieldByName(QLatin1String(field)).asString().trimmed().isEmpty();
    };
    // The checks run in the order name, description, number and stop at the first gap, moving the
    // cursor to that field. Nothing has been posted by then, so the user can go on editing.
    if (missing("NazwaGrupy")) {
        ShowInformation(
            QStringLiteral("Uwaga !!! Brak nazwy działu. Dział musi mieć nadaną nazwę."));
        dbeNazwa->setFocus();
        return;
    }
    if (missing("Opis")) {
        ShowInformation(
            QStringLiteral("Uwaga !!! Brak opisu działu. Dział musi mieć nadany opis."));
        dbeOpis->setFocus();
        return;
    }
    // Only null is refused here, so a number of 0 passes.
    if (tblGrupa->fieldByName(QStringLiteral("Numer")).isNull()) {
        ShowInformation(
            QStringLiteral("Uwaga !!! Brak Numeru działu. Dział musi mieć nadany numer."));
        dbeNumer->setFocus();
        return;
    }
    // Posting is limited to a row being edited or inserted; a row opened and left alone goes
    // straight to the result Yes.
    if (tblGrupa->isEditing())
        tblGrupa->post();
    setModalResult(ui::ModalResult::Yes);
}

void TfrmEditGroup::btnAnulujClick()
{
    btnAnuluj->setFocus();
    // The question is asked only if something was changed; an untouched new row is dropped
    // silently. An answer other than Yes returns with the row still in edit and the form open.
    if (tblGrupa->isEditing() && tblGrupa->isModified()) {
        if (AskConfirmation(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 2)
            != ui::MsgButton::Yes)
            return;
    }
    if (tblGrupa->isEditing())
        tblGrupa->cancel();
    setModalResult(ui::ModalResult::Cancel);
}
