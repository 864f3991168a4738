/*
 * Builds and runs a modal editor for one bank row, bound through a data source to the edit dataset
 * of the shared DmPrc data context. ShowAdd or ShowEdit starts the insert or edit before the form
 * appears, the buttons post or cancel it, and the close handler ends it with DmPrcCloseEdit.
 */
#include "hr/edbank.h"

#include "common/msgbox.h"
#include "data/dmprc.h"
#include "hr/dictedit.h"
#include "platform/db/datasource.h"
#include "platform/ui/exceptions.h"

TfrmEditBank::TfrmEditBank(QWidget* owner)
    : TfrmEditSzablon(owner)
{
    setObjectName(QStringLiteral("frmEditBank"));
    setWindowTitle(QStringLiteral("Kartoteki - Bank "));
    lblCaption->setText(QStringLiteral("BANKI"));
    // The dataset is fetched once, here, so the data context must already be set to banks when the
    // form is constructed.
    auto* source = new db::DataSource(DmPrcGetEditSrc(), this);
    auto* g = new QGridLayout(pnlCenter);
    edNazwa = DictionaryEditRow(
        g, source, "edNazwa", QStringLiteral("Nazwa Banku :"), QStringLiteral("Nazwa"), 320);
    edOddzial = DictionaryEditRow(
        g, source, "edOddzial", QStringLiteral("Oddział :"), QStringLiteral("Oddzial"), 220);
    edUlica = DictionaryEditRow(
        g, source, "edUlica", QStringLiteral("Ulica :"), QStringLiteral("Ulica"), 260);
    edDom
        = DictionaryEditRow(g, source, "edDom", QStringLiteral("Dom :"), QStringLiteral("Dom"), 80);
    edKodPocztowy = DictionaryEditRow(g, source, "edKodPocztowy", QStringLiteral("Kod pocztowy :"),
        QStringLiteral("KodPocztowy"), 80);
    edMiasto = DictionaryEditRow(
        g, source, "edMiasto", QStringLiteral("Miasto :"), QStringLiteral("Miasto"), 220);
    edNrKonta = DictionaryEditRow(g, source, "edNrKonta", QStringLiteral("Początkowy nr konta :"),
        QStringLiteral("NrKonta"), 260);
    resize(520, 360);
    setKeyPreview(true);
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    onActivate = [this] { edNazwa->setFocus(); };
    onClose = [](ui::CloseAction&) { DmPrcCloseEdit(); };
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditBank::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditBank::btnAnulujClick);
}

void TfrmEditBank::ShowAdd()
{
    DmPrcAppend();
    showModal();
}

void TfrmEditBank::ShowEdit()
{
    DmPrcEdit();
    showModal();
}

void TfrmEditBank::btnOKClick()
{
    // The result is cleared first, so that a post that throws leaves the form open with the
    // entered data; Yes is set only once the post has returned.
    setModalResult(ui::ModalResult::None);
    DmPrcPost();
    setModalResult(ui::ModalResult::Yes);
}

void TfrmEditBank::btnAnulujClick()
{
    // Moving the focus first lets the edit being typed in finish its focus-out handling before the
    // state and the modified flag are read.
    btnAnuluj->setFocus();
    const db::DatasetState state = DmPrcGetState();
    if (DmPrcIsModified()
        && (state == db::DatasetState::Edit || state == db::DatasetState::Insert)) {
        if (AskConfirmation(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 2)
            != ui::MsgButton::Yes) {
            // A refusal clears the result, which keeps the form open and the entered values in
            // place.
            setModalResult(ui::ModalResult::None);
            return;
        }
        DmPrcCancel();
    }
}
