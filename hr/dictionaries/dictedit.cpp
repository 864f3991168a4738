/*
 * Turns a layout into a modal editor: each row becomes a label and a data-bound edit on the shared
 * edit dataset. ShowAdd or ShowEdit first puts that dataset on the record to work on and only then
 * runs the window. The OK handler posts the record and sets Yes, which ShowAdd reads as "saved";
 * the cancel handler may drop the changes or keep the window open.
 */
#include "hr/dictionaries/dictedit.h"

#include "common/msgbox.h"
#include "common/widgets/boldcaption.h"
#include "data/dmprc.h"
#include "platform/db/datasource.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>

TfrmDictionaryEditor::TfrmDictionaryEditor(QWidget* owner, const DictionaryEditorLayout& layout)
    : TfrmEditSzablon(owner)
{
    setObjectName(QLatin1String(layout.name));
    setWindowTitle(layout.title);
    lblCaption->setText(layout.caption);
    auto* source = new db::DataSource(DmPrcGetEditSrc(), this);
    auto* grid = new QGridLayout(pnlCenter);
    for (const DictionaryEditRow& row : layout.rows) {
        // The row number is taken once, before either widget is added, so that the label and its
        // edit land on the same grid line.
        const int at = grid->rowCount();
        auto* label = ui::label(pnlCenter, row.caption);
        auto* edit = ui::named(new ui::DbEdit(pnlCenter), row.name.constData());
        edit->setDataSource(source);
        edit->setDataField(row.field);
        edit->setFixedWidth(row.width);
        grid->addWidget(label, at, 0);
        grid->addWidget(edit, at, 1, Qt::AlignLeft);
        BoldCaptionOnFocus(edit, label);
        edits_.push_back(edit);
    }
    resize(layout.size);
    setKeyPreview(true);
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    // The layout must have at least one row, because the first edit takes the focus here.
    onActivate = [this] { edits_.front()->setFocus(); };
    if (layout.closesEditDataset)
        onClose = [](ui::CloseAction&) { DmPrcCloseEdit(); };
    // btnOKClick is virtual, so a derived editor's override runs through this same connection.
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmDictionaryEditor::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmDictionaryEditor::btnAnulujClick);
}

bool TfrmDictionaryEditor::ShowAdd()
{
    DmPrcAppend();
    return showModal() == ui::ModalResult::Yes;
}

void TfrmDictionaryEditor::ShowEdit()
{
    DmPrcEdit();
    showModal();
}

void TfrmDictionaryEditor::btnOKClick()
{
    // The result stays None until the post has returned; if posting throws, Yes is not reached and
    // the editor is not reported as saved.
    setModalResult(ui::ModalResult::None);
    DmPrcPost();
    setModalResult(ui::ModalResult::Yes);
}

void TfrmDictionaryEditor::btnAnulujClick()
{
    // Moving the focus off the current edit comes first, so that text still being typed counts in
    // the modified check below.
    btnAnuluj->setFocus();
    const db::DatasetState state = DmPrcGetState();
    if (DmPrcIsModified()
        && (state == db::DatasetState::Edit || state == db::DatasetState::Insert)) {
        if (AskConfirmation(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 2)
            != ui::MsgButton::Yes) {
            setModalResult(ui::ModalResult::None);
            return;
        }
        DmPrcCancel();
    }
}
