/*
 * Edits a category of personnel data through the data module's edit dataset. ShowAdd and ShowEdit
 * put the row into insert or edit state, loadControls decodes its Typ and Wymagana into the radio
 * groups, and the OK handler encodes the groups again and posts. The two names are bound to their
 * fields directly, while the radio groups are not, so their values pass through these two methods
 * alone. A read-only example panel follows the choices as they are clicked.
 */
#include "framework/editdanekadrowe.h"
#include "framework/edslownik.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/db/repair.h"
#include "platform/sys/clock.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Enabled edits have the window colour, disabled ones the button face.
void enable(QWidget* w, bool on)
{
    // Must come before the palette is read: QWidget::palette() takes its current colour group from
    // the enabled state, and the button colour below is looked up in that group.
    w->setEnabled(on);
    QPalette p = w->palette();
    p.setColor(QPalette::Base, on ? QColor(Qt::white) : p.color(QPalette::Button));
    w->setPalette(p);
}

} // namespace

TfrmEditKategorieKadrowe::TfrmEditKategorieKadrowe(QWidget* owner)
    : TfrmEditSzablon(owner)
{
    setObjectName(QStringLiteral("frmEditKategorieKadrowe"));
    setWindowTitle(QStringLiteral("Kategoria danych kadrowych"));
    lblCaption->setText(QStringLiteral("KATEGORIA DANYCH KADROWYCH"));
    dsEdit = new db::DataSource(DmPrcGetEditSrc(), this);
    DmPrcGetDataSetMatrix();
    // The buttons carry no result of their own, so the form stays open until a click handler has
    // posted or cancelled the row and sets one.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    setCancelButton(btnAnuluj);

    auto* v = new QVBoxLayout(pnlCenter);
    auto* names = new QGridLayout;
    v->addLayout(names);
    edtNazwa = ui::named(new ui::DbEdit(pnlCenter), "edtNazwa");
    edtNazwa->setDataSource(dsEdit);
    edtNazwa->setDataField(QStringLiteral("Nazwa"));
    edtInformacjaDodatkowa = ui::named(new ui::DbEdit(pnlCenter), "edtInformacjaDodatkowa");
    edtInformacjaDodatkowa->setDataSource(dsEdit);
    edtInformacjaDodatkowa->setDataField(QStringLiteral("InormDodatkowa"));
    names->addWidget(ui::label(pnlCenter, QStringLiteral("Nazwa kategorii :")), 0, 0);
    names->addWidget(edtNazwa, 0, 1);
    names->addWidget(ui::label(pnlCenter, QStringLiteral("Nazwa informacji dodatkowej :")), 1, 0);
    names->addWidget(edtInformacjaDodatkowa, 1, 1);

    auto* choices = new QHBoxLayout;
    v->addLayout(choices);
    rgRodzaj = ui::named(new ui::RadioGroup(QStringLiteral("Rodzaj informacji :"),
                             {QStringLiteral("Prosta "), QStringLiteral("Złożona")}, 1, pnlCenter),
        "rgRodzaj");
    rgCzas = ui::named(new ui::RadioGroup(QStringLiteral("Rodzaj informacji czasowej :"),
                           {QStringLiteral("Nie zależna od czasu"), QStringLiteral("Tylko data od"),
                               QStringLiteral("Tylko data do"), QStringLiteral("Obie daty")},
                           1, pnlCenter),
        "rgCzas");
    auto* requirement = new QVBoxLayout;
    rgWymagana = ui::named(
        new ui::RadioGroup(QStringLiteral("Wprowadzenie danych :"),
            {QStringLiteral("Nie wymagana"), QStringLiteral("Pytaj przy wprowadzaniu pracownika"),
                QStringLiteral("Wymagana")},
            1, pnlCenter),
        "rgWymagana");
    chbNieSprawdzajDaty = ui::checkBox(pnlCenter, "chbNieSprawdzajDaty",
        QStringLiteral("Nie sprawdzaj daty w czasie zapisu danych pracownika"), true);
    chbNieSprawdzajDaty->setEnabled(false);
    requirement->addWidget(rgWymagana);
    requirement->addWidget(chbNieSprawdzajDaty);
    requirement->addStretch();
    choices->addWidget(rgRodzaj);
    choices->addWidget(rgCzas);
    choices->addLayout(requirement, 1);

    auto* example = new QGroupBox(QStringLiteral("Przykład :"), pnlCenter);
    auto* ex = new QGridLayout(example);
    lblPrzykladNazwa = ui::label(example, QStringLiteral("Nazwa :"));
    lblPrzykladInformacja = ui::label(example, QStringLiteral("Informacja dodatkowa :"));
    edtPrzykladNazwa
        = ui::lineEdit(example, "edtPrzykladNazwa", QStringLiteral("Tu będzie wpisana informacja"));
    edtPrzykladInformacja = ui::lineEdit(
        example, "edtPrzykladInformacja", QStringLiteral("Tu będzie dodatkowa informacja"));
    dePrzykladOd = ui::named(new ui::DateEdit(example), "dePrzykladOd");
    dePrzykladDo = ui::named(new ui::DateEdit(example), "dePrzykladDo");
    dePrzykladOd->setDate(sys::today());
    // Sample dates for the example panel, today and fifty days later; btnOKClick stores neither.
    dePrzykladDo->setDate(sys::today().addDays(50));
    for (QLineEdit* e : {edtPrzykladNazwa, edtPrzykladInformacja})
        e->setReadOnly(true);
    dePrzykladOd->setReadOnly(true);
    dePrzykladDo->setReadOnly(true);
    ex->addWidget(lblPrzykladNazwa, 0, 0);
    ex->addWidget(edtPrzykladNazwa, 0, 1, 1, 3);
    ex->addWidget(lblPrzykladInformacja, 1, 0);
    ex->addWidget(edtPrzykladInformacja, 1, 1, 1, 3);
    ex->addWidget(ui::label(example, QStringLiteral("Od dnia :")), 2, 0);
    ex->addWidget(dePrzykladOd, 2, 1);
    ex->addWidget(ui::label(example, QStringLiteral("do ")), 2, 2);
    ex->addWidget(dePrzykladDo, 2, 3);
    v->addWidget(example);
    v->addStretch();
    resize(780, 470);

    // Kind and time decide which example fields are enabled, so both groups report their clicks.
    // rgWymagana has no effect on the example and is read at OK.
    for (ui::RadioGroup* g : {rgRodzaj, rgCzas})
        for (int i = 0; i < g->count(); ++i)
            connect(g->button(i), &QRadioButton::clicked, this, [this] { RodzajClick(); });
    // Either edit, when finished, refreshes both example captions: the name "Adres" becomes "Adres
    // :" in the panel.
    auto copyCaption = [this] {
        lblPrzykladNazwa->setText(edtNazwa->text() + QStringLiteral(" :"));
        lblPrzykladInformacja->setText(edtInformacjaDodatkowa->text() + QStringLiteral(" :"));
    };
    connect(edtNazwa, &QLineEdit::editingFinished, this, copyCaption);
    connect(edtInformacjaDodatkowa, &QLineEdit::editingFinished, this, copyCaption);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditKategorieKadrowe::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditKategorieKadrowe::btnAnulujClick);
    onActivate = [this] { edtNazwa->setFocus(); };
}

// The defaults have to be in the new row before loadControls reads it: Typ 0 and Wymagana 0 select
// the first choice in all three groups and clear keeps8_.
void TfrmEditKategorieKadrowe::ShowAdd()
{
    DmPrcAppend();
    db::Dataset& row = *dsEdit->dataset();
    row.fieldByName(QStringLiteral("IDPracownika")).setAsInteger(-1);
    row.fieldByName(QStringLiteral("Typ")).setAsInteger(0);
    row.fieldByName(QStringLiteral("Wymagana")).setAsInteger(0);
    loadControls();
    showModal();
}

void TfrmEditKategorieKadrowe::ShowEdit()
{
    // RefreshEditRows acts in browse state alone, so it has to run before DmPrcEdit.
    RefreshEditRows(dsEdit->dataset());
    DmPrcEdit();
    // The lock set here survives loadControls, which changes the selected indexes but does not
    // enable the radio buttons again.
    checkChildren();
    loadControls();
    showModal();
}

// Looks for rows whose Who_Parent is this category and, if there are some, tells the user and
// locks kind and time. The name, the additional name and the requirement stay editable.
void TfrmEditKategorieKadrowe::checkChildren()
{
    auto* free = dynamic_cast<db::QueryDataset*>(DataSetMatrix[0]);
    bool children = true;
    // A check that fails counts as children being present.
    db::ignoreOrdinaryErrors([&] {
        // Without a query dataset in slot 0 the question cannot be answered, and children stays
        // true, which locks the groups.
        if (!free)
            return;
        // The slot may still be open with another query, so it is closed before folder, SQL and
        // parameter are replaced.
        free->close();
        free->setFolder(FirmDbPath);
        free->setSql(QStringList{QStringLiteral("SELECT * FROM \"F0019Y&D.DB\""),
            QStringLiteral("WHERE (Who_Parent = :aID_Elementow)")});
        free->setParam(QStringLiteral("aID_Elementow"),
            dsEdit->dataset()->fieldByName(QStringLiteral("ID")).asInteger());
        free->open();
        children = !free->isEmpty();
        free->close();
    });
    if (!children)
        return;
    ShowInformation(QStringLiteral("Uwaga !!! Grupa posiada przypisanych pracowników. "
                                   "Modyfikacja pewnych zachowań grupy nie będzie możliwa."));
    // The buttons are disabled one by one and nothing in this class enables them again, so the
    // lock lasts as long as the form object.
    for (ui::RadioGroup* g : {rgRodzaj, rgCzas})
        for (int i = 0; i < g->count(); ++i)
            g->button(i)->setEnabled(false);
}

// Decodes Typ into the controls and is the counterpart of btnOKClick. For example, 41 = 32 + 8 + 1
// sets keeps8_, selects the compound kind and the end date only; saving it unchanged gives 1 + 8 +
// 32 = 41 again.
void TfrmEditKategorieKadrowe::loadControls()
{
    const db::Dataset& row = *dsEdit->dataset();
    const int typ = row.fieldByName(QStringLiteral("Typ")).asInteger();
    // Bit 8 has no control on the form, so it is remembered here for btnOKClick to put back.
    keeps8_ = typ & 8;
    // The low three bits are compared as one number: 1 is compound, and every other value is shown
    // as simple.
    rgRodzaj->setItemIndex((typ & 7) == 1 ? 1 : 0);
    // The bits are tested in the order 16, 32, 64 and the first one set wins, so 48 would show as
    // a start date only.
    rgCzas->setItemIndex(typ & 16 ? 1 : typ & 32 ? 2 : typ & 64 ? 3 : 0);
    const int wymagana = row.fieldByName(QStringLiteral("Wymagana")).asInteger();
    // A stored value outside 0 to 2 has no button and falls back to "Nie wymagana".
    rgWymagana->setItemIndex(wymagana >= 0 && wymagana <= 2 ? wymagana : 0);
    // Loading is not a click by the user, so the enabled states are brought into line here.
    RodzajClick();
}

void TfrmEditKategorieKadrowe::RodzajClick()
{
    const bool compound = rgRodzaj->itemIndex() == 1;
    const int time = rgCzas->itemIndex();
    enable(edtInformacjaDodatkowa, compound);
    enable(edtPrzykladInformacja, compound);
    // Index 3 means both dates and so enables both date fields; index 0 disables both.
    enable(dePrzykladOd, time == 1 || time == 3);
    enable(dePrzykladDo, time == 2 || time == 3);
}

void TfrmEditKategorieKadrowe::btnOKClick()
{
    // Text still pending in the bound edits has to reach the row before the post below.
    emit dsEdit->updateData();
    // Typ is rebuilt from the controls and not patched, so of the loaded bits without a control
    // only 8 survives. Compound with both dates and bit 8 gives 1 + 8 + 64 = 73.
    int typ = rgRodzaj->itemIndex() == 1 ? 1 : 0;
    if (keeps8_)
        typ += 8;
    const int time = rgCzas->itemIndex();
    typ += time == 1 ? 16 : time == 2 ? 32 : time == 3 ? 64 : 0;
    db::Dataset& row = *dsEdit->dataset();
    row.fieldByName(QStringLiteral("Typ")).setAsInteger(typ);
    // A negative index, meaning no button is selected, is stored as 0.
    row.fieldByName(QStringLiteral("Wymagana")).setAsInteger(qMax(0, rgWymagana->itemIndex()));
    // Posting comes before the result: if it raises an error, the result is not set.
    DmPrcPost();
    setModalResult(ui::ModalResult::Yes);
}

void TfrmEditKategorieKadrowe::btnAnulujClick()
{
    // Drops the appended or changed row at once, without asking the user.
    DmPrcCancel();
    setModalResult(ui::ModalResult::Cancel);
}
