/*
 * Builds and runs a modal dialog with two halves that share one payroll-row calculation. In the
 * upper half a finished edit goes through Przelicz, which copies the controls into arkusz_,
 * computes, and shows the average and the amount. The lower half lists absences from tblWyjatki
 * and switches between browsing (TrybPrzegladania) and editing (btnNieobEditClick), with edycja_
 * holding the edit state. An edited absence is read from and written to tblWyjatki1, and the typed
 * values reach its fields in zapiszPola, just before Zatwierdz. The mode and the day counts have
 * to be set before the first activation, because FormActivate reads them once.
 */
#include "payroll/forms/calcchorobowe.h"

#include "common/globvar.h"
#include "common/widgets/floatedit.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/formats.h"
#include "platform/ui/exceptions.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QVBoxLayout>

// Label colours of the averaging window: purple for a month flagged as belonging to an earlier
// year, navy for the others.
const QColor TfrmCalcChorobowe::clPurple(128, 0, 128);
const QColor TfrmCalcChorobowe::clNavy(0, 0, 128);
const QColor TfrmCalcChorobowe::clMoneyGreen(0xC0, 0xDC, 0xC0);
const QColor TfrmCalcChorobowe::clAqua(0, 0xFF, 0xFF);

namespace {

// The label starts empty and belongs to the given parent; the caller still has to put it in a
// layout.
QLabel* wartosc(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// Creates and wires the controls but reads neither TrybChorobowy nor the day counts, since the
// caller sets those after construction; FormActivate applies them. The calculation is held by
// reference, here and by edycja_, so it must outlive the dialog.
TfrmCalcChorobowe::TfrmCalcChorobowe(PayrollRowCalc& calc, QWidget* owner)
    : ui::Form(owner)
    , calc_(calc)
    , edycja_(calc)
{
    setObjectName(QStringLiteral("frmCalcChorobowe"));
    setWindowTitle(QStringLiteral("Wyliczenie wyn. chorobowego"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);

    auto* grid = new QGridLayout;
    lblWynagrodzenia = new QLabel(QStringLiteral("Wynagrodzenia :"), this);
    grid->addWidget(lblWynagrodzenia, 0, 0);
    // Month i sits in grid row i + 1, below the heading in row 0, and its object names count from
    // 1: index 0 is edtMiesiac_1, index 5 is edtMiesiac_6.
    for (int i = 0; i < 6; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        lblMiesiac[size_t(i)] = new QLabel(this);
        lblMiesiac[size_t(i)]->setObjectName(QLatin1String("lblMiesiac_" + n));
        edtMiesiac[size_t(i)] = new TFloatEdit(this);
        edtMiesiac[size_t(i)]->setObjectName(QLatin1String("edtMiesiac_" + n));
        chbAktywne[size_t(i)] = new QCheckBox(this);
        chbAktywne[size_t(i)]->setObjectName(QLatin1String("chbAktywne_" + n));
        grid->addWidget(lblMiesiac[size_t(i)], i + 1, 0);
        grid->addWidget(edtMiesiac[size_t(i)], i + 1, 1);
        grid->addWidget(chbAktywne[size_t(i)], i + 1, 2);
        // editingFinished comes on Enter or on leaving the field, so a half-typed amount is not
        // computed.
        ui::connectGuarded(
            edtMiesiac[size_t(i)], &QLineEdit::editingFinished, this, [this] { Przelicz(); });
        // clicked, not toggled: Przelicz itself calls setChecked on these boxes, and toggled would
        // then call it again from inside.
        ui::connectGuarded(
            chbAktywne[size_t(i)], &QCheckBox::clicked, this, [this] { Przelicz(); });
    }
    grid->addWidget(new QLabel(QStringLiteral("Średnia :"), this), 7, 0);
    lblSrednia = new QLabel(this);
    lblSrednia->setObjectName(QStringLiteral("lblSrednia"));
    grid->addWidget(lblSrednia, 7, 1);
    lblDni = new QLabel(QStringLiteral("dni 80%/dni 100% :"), this);
    grid->addWidget(lblDni, 8, 0);
    auto* dni = new QHBoxLayout;
    edtDni80 = new QSpinBox(this);
    edtDni80->setObjectName(QStringLiteral("edtDni80"));
    edtDni100 = new QSpinBox(this);
    edtDni100->setObjectName(QStringLiteral("edtDni100"));
    for (QSpinBox* s : {edtDni80, edtDni100}) {
        // QSpinBox clamps to this range, so a day count above 999 passed in by the caller would
        // show and compute as 999.
        s->setRange(0, 999);
        dni->addWidget(s);
        ui::connectGuarded(s, &QSpinBox::editingFinished, this, [this] { Przelicz(); });
    }
    grid->addLayout(dni, 8, 1);
    lblChorobowe = new QLabel(QStringLiteral("Wyn. chorobowe :"), this);
    grid->addWidget(lblChorobowe, 9, 0);
    lblWynik = new QLabel(this);
    lblWynik->setObjectName(QStringLiteral("lblWynik"));
    grid->addWidget(lblWynik, 9, 1);

    // Carries no modal result, unlike btnAnuluj, because btnOKClick has to recalculate the pay
    // before the dialog may close.
    btnOK = new ui::Button(QStringLiteral("&Zatwierdź"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), this, ui::ModalResult::Cancel);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);

    // The absence part.
    auto* nieobecnosci = new QGroupBox(this);
    dsWyjatki = new db::DataSource(&calc_.tblWyjatki(), this);
    grdNieobecnosci = new ui::DbGrid(nieobecnosci);
    grdNieobecnosci->setObjectName(QStringLiteral("grdNieobecnosci"));
    grdNieobecnosci->setDataSource(dsWyjatki);
    grdNieobecnosci->setReadOnly(true);
    grdNieobecnosci->setRowSelect(true);
    grdNieobecnosci->addColumn(QStringLiteral("TimeIn"), QStringLiteral("OD DNIA"), 80);
    grdNieobecnosci->addColumn(QStringLiteral("TimeOut"), QStringLiteral("DO DNIA"), 80);
    grdNieobecnosci->addColumn(QStringLiteral("TypDnia"), QStringLiteral("PRZYCZYNA"), 160);
    grdNieobecnosci->addColumn(QStringLiteral("KwotaSwiadczenia"), QStringLiteral("KWOTA"), 80);
    grdNieobecnosci->addColumn(QStringLiteral("MesRoz"), QStringLiteral("ROZLICZANA"), 90);
    // The changed field is ignored and the whole details panel is read again, so moving to another
    // row and changing a value are handled alike.
    ui::connectGuarded(
        dsWyjatki, &db::DataSource::dataChanged, this, [this](db::Field*) { pokazSzczegoly(); });

    pnlSzczegoly = new QWidget(nieobecnosci);
    auto* szczegoly = new QFormLayout(pnlSzczegoly);
    // Adds one caption and value row and returns the value label. Captions are decoded as UTF-8
    // because they hold Polish letters; the object names are plain ASCII, so Latin-1 is enough.
    const auto detail = [this, szczegoly](const char* caption, const char* name) {
        QLabel* l = wartosc(pnlSzczegoly, name);
        szczegoly->addRow(QString::fromUtf8(caption), l);
        return l;
    };
    lblDataOd = detail("Data od :", "lblDataOd");
    lblDataDo = detail("Data do :", "lblDataDo");
    lblIloscDni = detail("Ilość dni :", "lblIloscDni");
    lblDniPrac = detail("Ilość dni prac.:", "lblDniPrac");
    lblDniObn = detail("Ilość dni obn. :", "lblDniObn");
    lblKodZUS = detail("Kod (ZUS) :", "lblKodZUS");
    lblPrzyczyna = detail("Przyczyna :", "lblPrzyczyna");
    lblRozliczana = detail("Rozliczana w :", "lblRozliczana");
    lblKwotaSw = detail("Kwota świad. :", "lblKwotaSw");
    lblKwotaOb = detail("Kwota obniżenia :", "lblKwotaOb");
    lblPodstawa = detail("Podstawa :", "lblPodstawa");

    pnlEdycja = new QWidget(nieobecnosci);
    pnlEdycja->setObjectName(QStringLiteral("pnlEdycja"));
    auto* edycja = new QFormLayout(pnlEdycja);
    auto* rozliczana = new QHBoxLayout;
    edtMiesiacRozl = new QSpinBox(pnlEdycja);
    edtMiesiacRozl->setObjectName(QStringLiteral("edtMiesiacRozl"));
    // The limits keep whatever zapiszPola stores as the settlement month within 1 to 12.
    edtMiesiacRozl->setRange(1, 12);
    edtRokRozl = new QSpinBox(pnlEdycja);
    edtRokRozl->setObjectName(QStringLiteral("edtRokRozl"));
    edtRokRozl->setRange(1900, 2999);
    rozliczana->addWidget(edtMiesiacRozl);
    rozliczana->addWidget(edtRokRozl);
    edycja->addRow(QStringLiteral("Rozliczana w :"), rozliczana);
    chbReczne = new QCheckBox(QStringLiteral("Kwoty wprowadzone ręcznie"), pnlEdycja);
    chbReczne->setObjectName(QStringLiteral("chbReczne"));
    edycja->addRow(chbReczne);
    // Adds one captioned amount edit to the edit panel; pokazKolory later decides whether it
    // accepts input.
    const auto kwota = [this, edycja](const char* caption, const char* name) {
        auto* e = new TFloatEdit(pnlEdycja);
        e->setObjectName(QLatin1String(name));
        edycja->addRow(QString::fromUtf8(caption), e);
        return e;
    };
    edtKwotaSwiadczenia = kwota("Kwota świad. :", "edtKwotaSwiadczenia");
    edtKwotaObSw = kwota("Kwota obniżenia :", "edtKwotaObSw");
    edtSredniaKwota = kwota("Podstawa :", "edtSredniaKwota");
    edycja->addRow(new QLabel(QStringLiteral(" Średnia świadczenia  liczona : "), pnlEdycja));
    lblSredniaOd = wartosc(pnlEdycja, "lblSredniaOd");
    lblSredniaDo = wartosc(pnlEdycja, "lblSredniaDo");
    edycja->addRow(QStringLiteral("od :"), lblSredniaOd);
    edycja->addRow(QStringLiteral("do :"), lblSredniaDo);
    ui::connectGuarded(chbReczne, &QCheckBox::clicked, this, [this] { chbReczneClick(); });

    btnNieobEdit = new ui::Button(QStringLiteral("&Edycja"), nieobecnosci);
    btnNieobEdit->setObjectName(QStringLiteral("btnNieobEdit"));
    btnNieObOk = new ui::Button(QStringLiteral("&Zatwierdź"), nieobecnosci);
    btnNieObOk->setObjectName(QStringLiteral("btnNieObOk"));
    btnNieObAnuluj = new ui::Button(QStringLiteral("&Anuluj"), nieobecnosci);
    btnNieObAnuluj->setObjectName(QStringLiteral("btnNieObAnuluj"));
    ui::on(btnNieobEdit, &QPushButton::clicked, this, &TfrmCalcChorobowe::btnNieobEditClick);
    ui::on(btnNieObOk, &QPushButton::clicked, this, &TfrmCalcChorobowe::btnNieObOkClick);
    ui::on(btnNieObAnuluj, &QPushButton::clicked, this, &TfrmCalcChorobowe::btnNieObAnulujClick);
    auto* przyciski = new QVBoxLayout;
    przyciski->addWidget(btnNieobEdit);
    przyciski->addWidget(btnNieObOk);
    przyciski->addWidget(btnNieObAnuluj);
    przyciski->addStretch(1);
    auto* absencje = new QHBoxLayout(nieobecnosci);
    absencje->addWidget(grdNieobecnosci, 1);
    absencje->addWidget(pnlSzczegoly);
    absencje->addWidget(pnlEdycja);
    absencje->addLayout(przyciski);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(nieobecnosci, 1);
    layout->addLayout(buttons);
    resize(860, 560);

    ui::on(btnOK, &QPushButton::clicked, this, &TfrmCalcChorobowe::btnOKClick);
    onActivate = [this] { ui::guarded([this] { FormActivate(); })(); };
    // An absence being edited is confirmed or cancelled first.
    onCloseQuery = [this](bool& canClose) { canClose = !edycja_.Edytuje(); };
    // F4 is turned into 0 whatever modifiers are held, as they are not looked at.
    onKeyDown = [](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F4)
            key = 0;
    };
}

// Labels the six rows with the months of the averaging window. Entry i of the window goes to label
// i without a bounds check, so OknoMiesiecy must return at most six entries.
void TfrmCalcChorobowe::pokazOkno()
{
    int odMiesiac = 0;
    int odRok = 0;
    db::TableDataset& w = calc_.tblWyjatki1();
    // With no absence in the table the start month and year stay 0, and just the working year
    // A_Rok is left to place the window.
    if (!w.isEmpty()) {
        odMiesiac = w.fieldByName(QStringLiteral("SrOdMiesiac")).asInteger();
        odRok = w.fieldByName(QStringLiteral("SrOdRok")).asInteger();
    }
    const auto okno = OknoMiesiecy(odMiesiac, odRok, A_Rok);
    for (size_t i = 0; i < okno.size(); ++i) {
        QLabel* l = lblMiesiac[i];
        l->setText(okno[i].etykieta);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, okno[i].wczesniejszyRok ? clPurple : clNavy);
        l->setPalette(p);
    }
}

void TfrmCalcChorobowe::FormActivate()
{
    // A window is activated again whenever it regains focus. Without this flag a later activation
    // would put the caller's day counts back over those the user typed. It is set before the work,
    // so a nested activation returns here too.
    if (aktywowany_)
        return;
    aktywowany_ = true;
    // Leave pay averages three months: the first three are hidden.
    for (int i = 0; i < 3; ++i)
        for (QWidget* w : std::initializer_list<QWidget*>{
                 lblMiesiac[size_t(i)], edtMiesiac[size_t(i)], chbAktywne[size_t(i)]})
            w->setVisible(TrybChorobowy);
    // Both modes share the same result label and the same worksheet; only the caption and the
    // visible rows differ. Przelicz reads all six rows even when the first three are hidden.
    lblChorobowe->setText(
        TrybChorobowy ? QStringLiteral("Wyn. chorobowe :") : QStringLiteral("Wyn. urlopowe :"));
    for (QWidget* w : std::initializer_list<QWidget*>{lblDni, edtDni80, edtDni100})
        w->setVisible(TrybChorobowy);
    try {
        pokazOkno();
    } catch (const std::exception&) {
        // The labels are only names of months; the worksheet works without them.
    }
    edtDni80->setValue(DniChorobyPelne80);
    edtDni100->setValue(DniChorobyPelne100);
    // setValue does not emit editingFinished, so the first result has to be computed explicitly.
    Przelicz();
    // Opens the absence list and puts the lower half in its starting state: details shown, edit
    // panel hidden.
    TrybPrzegladania();
}

// One full round trip: controls to worksheet, compute, worksheet to controls. Nothing is kept from
// the previous run, so it can be called at any time and in any order of edits.
void TfrmCalcChorobowe::Przelicz()
{
    for (size_t i = 0; i < 6; ++i) {
        arkusz_.Miesiac[i] = sys::Currency::fromDouble(edtMiesiac[i]->Value());
        arkusz_.Aktywne[i] = chbAktywne[i]->isChecked();
    }
    arkusz_.DniChor80 = edtDni80->value();
    arkusz_.DniChor100 = edtDni100->value();
    arkusz_.Przelicz();
    // The ticks are copied back because the worksheet's flags after computing are what counts, and
    // they may differ from what was read. setChecked does not emit clicked, so this does not start
    // another round.
    for (size_t i = 0; i < 6; ++i)
        chbAktywne[i]->setChecked(arkusz_.Aktywne[i]);
    lblSrednia->setText(sys::formatMoney(arkusz_.Srednia));
    lblWynik->setText(sys::formatMoney(arkusz_.Chorobowe));
}

void TfrmCalcChorobowe::btnOKClick()
{
    // Runs before the modal result is set: if the recalculation throws, the dialog stays open
    // instead of reporting OK.
    calc_.PrzeliczPlace();
    setModalResult(ui::ModalResult::OK);
}

// ---- the absence part ----

void TfrmCalcChorobowe::pokazSzczegoly()
{
    db::QueryDataset& w = calc_.tblWyjatki();
    // False for a closed list as well as an empty one. The tekst helper then returns empty strings
    // without looking up a field, so the labels are cleared rather than left showing the previous
    // absence.
    const bool jest = w.isActive() && !w.isEmpty();
    const auto tekst = [&](const char* pole) {
        return jest ? w.fieldByName(QLatin1String(pole)).displayText() : QString();
    };
    lblDataOd->setText(tekst("TimeIn"));
    lblDataDo->setText(tekst("TimeOut"));
    lblIloscDni->setText(tekst("DniNieObIlosc"));
    lblDniPrac->setText(tekst("DniPracIlosc"));
    lblDniObn->setText(tekst("DniPotracenia"));
    lblKodZUS->setText(tekst("KodRSA"));
    lblPrzyczyna->setText(tekst("TypDnia"));
    // Tested separately because of the joining space: fields displaying 5 and 2020 give "5 2020",
    // but with no absence the label would otherwise hold a lone space.
    lblRozliczana->setText(
        jest ? tekst("MesRoz") + QLatin1Char(' ') + tekst("RokRozliczenia") : QString());
    lblKwotaSw->setText(tekst("KwotaSwiadczenia"));
    lblKwotaOb->setText(tekst("KwotaObSw"));
    lblPodstawa->setText(tekst("SredniaKwota"));
}

// Keeps colour and access in step: ticked gives green fields open for typing, unticked gives aqua
// fields that are locked. Call it after each change of chbReczne, by the user or by code.
void TfrmCalcChorobowe::pokazKolory()
{
    const bool reczne = chbReczne->isChecked();
    for (TFloatEdit* e : {edtKwotaSwiadczenia, edtKwotaObSw, edtSredniaKwota}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, reczne ? clMoneyGreen : clAqua);
        e->setPalette(p);
        e->setEnabled(reczne);
    }
}

// Also the way back from editing, both after confirming and after cancelling, so it resets each
// control that btnNieobEditClick switched.
void TfrmCalcChorobowe::TrybPrzegladania()
{
    pnlEdycja->hide();
    pnlSzczegoly->show();
    grdNieobecnosci->setEnabled(true);
    db::QueryDataset& w = calc_.tblWyjatki();
    // The ID is taken before the list is read again, because reopening does not keep the place in
    // it. An invalid variant means there was no row to return to.
    const QVariant id
        = w.isActive() && !w.isEmpty() ? w.fieldByName(QStringLiteral("ID")).value() : QVariant();
    calc_.OtworzWyjatki();
    if (id.isValid())
        w.locate(QStringLiteral("ID"), id);
    // Checked after the reopening, since the list may have become empty or gained rows.
    btnNieobEdit->setEnabled(!w.isEmpty());
    btnNieObOk->setEnabled(false);
    btnNieObAnuluj->setEnabled(false);
    btnOK->setEnabled(true);
    btnAnuluj->setEnabled(true);
    // Called directly so that the panel matches the current row, whatever signals the reopening
    // sent.
    pokazSzczegoly();
}

void TfrmCalcChorobowe::btnNieobEditClick()
{
    db::QueryDataset& lista = calc_.tblWyjatki();
    if (lista.isEmpty())
        return;
    // Marks the controls as being filled, which makes chbReczneClick do nothing. The rollback
    // restores the flag on each way out, including the early return below and an exception.
    const QScopedValueRollback wczytuje(wczytuje_, true);
    // Starts the edit by ID and returns whether this absence has its amounts entered by hand.
    const bool reczne = edycja_.Edycja(lista.fieldByName(QStringLiteral("ID")).asInteger());
    // The edit may not have started; the form then simply stays in browse mode, as no control has
    // been touched yet.
    if (!edycja_.Edytuje())
        return;
    db::TableDataset& w = calc_.tblWyjatki1();
    edtMiesiacRozl->setValue(w.fieldByName(QStringLiteral("MiesiacRozLicz")).asInteger());
    edtRokRozl->setValue(w.fieldByName(QStringLiteral("RokRozliczenia")).asInteger());
    edtKwotaSwiadczenia->setValue(w.fieldByName(QStringLiteral("KwotaSwiadczenia")).asFloat());
    edtKwotaObSw->setValue(w.fieldByName(QStringLiteral("KwotaObSw")).asFloat());
    edtSredniaKwota->setValue(w.fieldByName(QStringLiteral("SredniaKwota")).asFloat());
    lblSredniaOd->setText(w.fieldByName(QStringLiteral("SrOdMiesiac")).displayText());
    lblSredniaDo->setText(w.fieldByName(QStringLiteral("srDoMiesiac")).displayText());
    chbReczne->setChecked(reczne);
    pokazKolory();
    pnlSzczegoly->hide();
    pnlEdycja->show();
    // The list is locked so that its current row cannot move away from the absence being edited.
    grdNieobecnosci->setEnabled(false);
    btnNieObOk->setEnabled(true);
    btnNieObAnuluj->setEnabled(true);
    btnNieobEdit->setEnabled(false);
    // Both buttons of the whole dialog stay off until the absence is confirmed or cancelled, the
    // same rule onCloseQuery applies to closing the window.
    btnOK->setEnabled(false);
    btnAnuluj->setEnabled(false);
}

void TfrmCalcChorobowe::chbReczneClick()
{
    if (wczytuje_ || !edycja_.Edytuje())
        return;
    // The edit object is told first, then the fields are recoloured. Unticking leaves the typed
    // amounts on screen, but zapiszPola will no longer store them.
    edycja_.UstawReczne(chbReczne->isChecked());
    pokazKolory();
}

// Needs the edited absence to be current in tblWyjatki1 and open for changes, so it is called only
// with an edit running.
void TfrmCalcChorobowe::zapiszPola()
{
    db::TableDataset& w = calc_.tblWyjatki1();
    w.fieldByName(QStringLiteral("MiesiacRozLicz")).setAsInteger(edtMiesiacRozl->value());
    w.fieldByName(QStringLiteral("RokRozliczenia")).setAsInteger(edtRokRozl->value());
    // The amounts are stored only when entered by hand. Otherwise the fields are left alone and
    // Zatwierdz, told the same flag, deals with them.
    if (chbReczne->isChecked()) {
        w.fieldByName(QStringLiteral("KwotaSwiadczenia"))
            .setAsCurrency(sys::Currency::fromDouble(edtKwotaSwiadczenia->Value()));
        w.fieldByName(QStringLiteral("KwotaObSw"))
            .setAsCurrency(sys::Currency::fromDouble(edtKwotaObSw->Value()));
        w.fieldByName(QStringLiteral("SredniaKwota"))
            .setAsCurrency(sys::Currency::fromDouble(edtSredniaKwota->Value()));
    }
}

void TfrmCalcChorobowe::btnNieObOkClick()
{
    if (!edycja_.Edytuje())
        return;
    // Has to come before Zatwierdz, which would otherwise confirm the record without the values on
    // screen. If either call throws, TrybPrzegladania is not reached and the edit panel stays open
    // with what was typed.
    zapiszPola();
    edycja_.Zatwierdz(chbReczne->isChecked());
    TrybPrzegladania();
}

void TfrmCalcChorobowe::btnNieObAnulujClick()
{
    // Comes before the return to browse mode, which reads the list again and finds the same
    // absence by its ID.
    edycja_.Anuluj();
    TrybPrzegladania();
}
