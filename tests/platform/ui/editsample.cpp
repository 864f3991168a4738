/*
 * Builds a modal editor for one row of a person dataset and runs it from opening to saving or
 * cancelling. Controls are bound by field name through dsPerson, and the department list comes
 * through dsDzial. ShowAdd or ShowEdit first puts the dataset into an editing state, then blocks
 * in showModal until a button handler sets the modal result. btnOKClick checks and posts the row,
 * while btnAnulujClick cancels it, asking first if it was changed.
 */
#include "tests/platform/ui/editsample.h"

#include "platform/db/field.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/fontmap.h"
#include "platform/ui/messagebox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

// The data sources are children of the form and are deleted with it. The datasets are held as
// plain pointers, so the caller must keep both alive for as long as the form. The department table
// may still be closed here, because FormCreate opens it.
TfrmEditSample::TfrmEditSample(db::Dataset* persons, db::Dataset* departments, QWidget* owner)
    : ui::Form(owner)
    , tblPerson(persons)
    , tblDzial(departments)
    , dsPerson(new db::DataSource(persons, this))
    , dsDzial(new db::DataSource(departments, this))
{
    setObjectName(QStringLiteral("frmEditSample"));
    setWindowTitle(QStringLiteral("Kartoteki - [ Pracownik ]"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);
    // With this on, Enter in a field goes to the next one instead of pressing the default button
    // btnOK. Enter presses btnOK once that button itself has the focus.
    setEnterMovesFocus(true);
    setFont(ui::formFont(QStringLiteral("MS Sans Serif"), 9));

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFrameShape(QFrame::Panel);
    pnlTop->setFrameShadow(QFrame::Sunken);
    // A child widget does not paint its own background by default, so without this the colour set
    // in the palette below would not show.
    pnlTop->setAutoFillBackground(true);
    QPalette caption = pnlTop->palette();
    caption.setColor(QPalette::Window, QColor(0, 255, 255));
    pnlTop->setPalette(caption);
    lblCaption = new QLabel(QStringLiteral("Dane pracownika"), pnlTop);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setFont(ui::formFont(QStringLiteral("Arial"), 12, true));
    auto* top = new QHBoxLayout(pnlTop);
    top->addWidget(lblCaption);

    pnlCenter = new QFrame(this);
    pnlCenter->setObjectName(QStringLiteral("pnlCenter"));
    auto* grid = new QGridLayout(pnlCenter);
    grid->setContentsMargins(10, 10, 10, 10);

    edtNazwisko = new ui::DbEdit(pnlCenter);
    edtNazwisko->setObjectName(QStringLiteral("edtNazwisko"));
    // Letters are raised as they are typed, so "wiśniewski" reaches the Nazwisko field as
    // "WIŚNIEWSKI".
    edtNazwisko->setCharCase(ui::CharCase::Upper);
    edtNazwisko->setDataSource(dsPerson);
    edtNazwisko->setDataField(QStringLiteral("Nazwisko"));
    lblNazwisko = addRow(grid, 0, QStringLiteral("Nazwisko :"), edtNazwisko);

    edtImie = new ui::DbEdit(pnlCenter);
    edtImie->setObjectName(QStringLiteral("edtImie"));
    edtImie->setDataSource(dsPerson);
    edtImie->setDataField(QStringLiteral("ImiePierwsze"));
    lblImie = addRow(grid, 1, QStringLiteral("Imię :"), edtImie);

    edtKodPocztowy = new ui::DbEdit(pnlCenter);
    edtKodPocztowy->setObjectName(QStringLiteral("edtKodPocztowy"));
    // Five required digits, with the dash stored as part of the value: typing 00950 puts "00-950"
    // into the field.
    edtKodPocztowy->setEditMask(QStringLiteral("00-000;1;_"));
    edtKodPocztowy->setDataSource(dsPerson);
    edtKodPocztowy->setDataField(QStringLiteral("KodPocztowy"));
    lblKodPocztowy = addRow(grid, 2, QStringLiteral("Kod pocztowy :"), edtKodPocztowy);

    edtDataUrodzenia = new ui::DbDateEdit(pnlCenter);
    edtDataUrodzenia->setObjectName(QStringLiteral("edtDataUrodzenia"));
    edtDataUrodzenia->setDataSource(dsPerson);
    edtDataUrodzenia->setDataField(QStringLiteral("DataUrodzenia"));
    lblDataUrodzenia = addRow(grid, 3, QStringLiteral("Data urodzenia :"), edtDataUrodzenia);

    cbxDzial = new ui::DbLookupComboBox(pnlCenter);
    cbxDzial->setObjectName(QStringLiteral("cbxDzial"));
    // The control has two sides. The list side shows NazwaGrupy for the rows of dsDzial, and the
    // data side stores the chosen row's Id in the person's Dzial field.
    cbxDzial->setListSource(dsDzial);
    cbxDzial->setKeyField(QStringLiteral("Id"));
    cbxDzial->setListField(QStringLiteral("NazwaGrupy"));
    cbxDzial->setDataSource(dsPerson);
    cbxDzial->setDataField(QStringLiteral("Dzial"));
    lblDzial = addRow(grid, 4, QStringLiteral("Dział :"), cbxDzial);

    edtStawkaGodz = new ui::DbNumericEdit(pnlCenter);
    edtStawkaGodz->setObjectName(QStringLiteral("edtStawkaGodz"));
    edtStawkaGodz->setSigned(false);
    edtStawkaGodz->setDataSource(dsPerson);
    edtStawkaGodz->setDataField(QStringLiteral("StawkaGodz"));
    lblStawkaGodz = addRow(grid, 5, QStringLiteral("Stawka godz. :"), edtStawkaGodz);

    rgPlec = new ui::DbRadioGroup(QStringLiteral(" Płeć  "), pnlCenter);
    rgPlec->setObjectName(QStringLiteral("rgPlec"));
    rgPlec->setItems({QStringLiteral("Mężczyzna"), QStringLiteral("Kobieta")});
    // Values pair with the items above by position, so the second button stores "K". Reordering
    // one list without the other would write the wrong letter.
    rgPlec->setValues({QStringLiteral("M"), QStringLiteral("K")});
    rgPlec->setColumns(2);
    rgPlec->setDataSource(dsPerson);
    rgPlec->setDataField(QStringLiteral("Plec"));
    // The group and the check box below carry their own captions, so they go straight into the
    // control column without addRow and its label.
    grid->addWidget(rgPlec, 6, 1);

    chkEtat = new ui::DbCheckBox(QStringLiteral("Pracownik Etatowy"), pnlCenter);
    chkEtat->setObjectName(QStringLiteral("chkEtat"));
    chkEtat->setDataSource(dsPerson);
    chkEtat->setDataField(QStringLiteral("Etat"));
    grid->addWidget(chkEtat, 7, 1);

    memUwagi = new ui::DbMemo(pnlCenter);
    memUwagi->setObjectName(QStringLiteral("memUwagi"));
    memUwagi->setDataSource(dsPerson);
    memUwagi->setDataField(QStringLiteral("Uwagi"));
    memUwagi->setFixedHeight(60);
    lblUwagi = addRow(grid, 8, QStringLiteral("Uwagi :"), memUwagi);
    // addRow centres the label vertically, which would put it halfway down the tall memo, so the
    // alignment is replaced afterwards.
    lblUwagi->setAlignment(Qt::AlignRight | Qt::AlignTop);
    grid->setColumnMinimumWidth(1, 260);

    pnlBottom = new QFrame(this);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    btnOK = new ui::Button(QStringLiteral("&Zatwierdź"), pnlBottom);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), pnlBottom);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    bottom->addWidget(btnOK);
    bottom->addSpacing(4);
    bottom->addWidget(btnAnuluj);
    bottom->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    layout->addWidget(pnlCenter);
    layout->addWidget(pnlBottom);

    setDefaultButton(btnOK);
    setCancelButton(btnAnuluj);
    // These buttons are built without a modal result of their own. The handlers decide when the
    // form ends, and a handler that returns early leaves it open.
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditSample::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditSample::btnAnulujClick);
    // The hooks are set here because the form raises its create event after the constructor has
    // finished, when all the controls exist.
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
}

// Puts the label in column 0 and the control in column 1 of the given row, which must not be in
// use yet. The control becomes the label's buddy, so a shortcut in the caption would lead to it.
// The label is returned so that the caller can keep it or restyle it, as the memo row does.
QLabel* TfrmEditSample::addRow(QGridLayout* grid, int row, const QString& caption, QWidget* control)
{
    auto* label = new QLabel(caption, pnlCenter);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
    return label;
}

void TfrmEditSample::FormCreate()
{
    // The table is shared with the caller and may already be open. Nothing in this form closes it
    // again.
    if (!tblDzial->isActive())
        tblDzial->open();
}

void TfrmEditSample::FormShow()
{
    edtNazwisko->setFocus();
}

// The row must be appended before its fields can be written, and the defaults must be in place
// before the form is shown so that the controls display them. A user who touches neither control
// still saves "M" and false.
ui::ModalResult TfrmEditSample::ShowAdd()
{
    tblPerson->append();
    tblPerson->fieldByName(QStringLiteral("Etat")).setAsBoolean(false);
    tblPerson->fieldByName(QStringLiteral("Plec")).setAsString(QStringLiteral("M"));
    lblCaption->setText(QStringLiteral("Wprowadzanie nowego pracownika"));
    return showModal();
}

// Works on the row the dataset stands on, so the caller positions it beforehand.
ui::ModalResult TfrmEditSample::ShowEdit()
{
    tblPerson->edit();
    lblCaption->setText(QStringLiteral("Poprawianie danych pracownika"));
    return showModal();
}

// The steps run in a fixed order: pending text, check, post, result. If post() throws, the modal
// result is not set, so the form is not told to end with Yes for a row that was not saved.
void TfrmEditSample::btnOKClick()
{
    // What is typed into the focused control goes into its field first, as
    // if the focus had moved to the button.
    emit dsPerson->updateData();
    // The value is trimmed for the check, so a surname made of spaces counts as missing. The focus
    // then returns to that field and the row stays in its editing state.
    if (tblPerson->fieldByName(QStringLiteral("Nazwisko")).asString().trimmed().isEmpty()) {
        ui::messageBox(ui::MessageBoxRequest::fromFlags(QStringLiteral("Komunikat"),
            QStringLiteral("Proszę uzupełnić nazwisko pracownika"), 0x40));
        edtNazwisko->setFocus();
        return;
    }
    tblPerson->post();
    setModalResult(ui::ModalResult::Yes);
}

void TfrmEditSample::btnAnulujClick()
{
    // Moving the focus first lets the field being typed in hand its text to the row. Otherwise
    // isModified() could miss the last change and the question would be skipped.
    btnAnuluj->setFocus();
    if (tblPerson->isEditing() && tblPerson->isModified()) {
        const auto answer
            = ui::messageBox(ui::MessageBoxRequest::fromFlags(QStringLiteral("Potwierdzenie"),
                QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 0x124));
        // An answer other than Yes leaves the form, the row and the typed text as they are, and a
        // further click asks again.
        if (answer != ui::MsgButton::Yes)
            return;
    }
    // An unchanged row skips the question but is still in its editing state, so it has to be
    // cancelled too before the dataset is back to browsing. FormCloseQuery then finds nothing left
    // to cancel.
    if (tblPerson->isEditing())
        tblPerson->cancel();
    setModalResult(ui::ModalResult::Cancel);
}

void TfrmEditSample::FormCloseQuery(bool& canClose)
{
    // Closed through its frame while editing: the same question as Anuluj.
    if (modalResult() == ui::ModalResult::Cancel && tblPerson->isEditing())
        tblPerson->cancel();
    canClose = true;
}
