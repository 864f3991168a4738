#include "payroll/forms/calcchorobowe.h"

#include "common/floatedit.h"
#include "common/globvar.h"
#include "payroll/row/payrollrowcalc.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/formats.h"
#include "platform/ui/exceptions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

const QColor TfrmCalcChorobowe::clPurple(128, 0, 128);
const QColor TfrmCalcChorobowe::clNavy(0, 0, 128);

TfrmCalcChorobowe::TfrmCalcChorobowe(PayrollRowCalc& calc, QWidget* owner)
    : ui::Form(owner)
    , calc_(calc)
{
    setObjectName(QStringLiteral("frmCalcChorobowe"));
    setWindowTitle(QStringLiteral("Wyliczenie wyn. chorobowego"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);

    auto* grid = new QGridLayout;
    lblWynagrodzenia = new QLabel(QStringLiteral("Wynagrodzenia :"), this);
    grid->addWidget(lblWynagrodzenia, 0, 0);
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
        connect(edtMiesiac[size_t(i)], &QLineEdit::editingFinished, this,
            ui::guarded([this] { Przelicz(); }));
        connect(
            chbAktywne[size_t(i)], &QCheckBox::clicked, this, ui::guarded([this] { Przelicz(); }));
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
        s->setRange(0, 999);
        dni->addWidget(s);
        connect(s, &QSpinBox::editingFinished, this, ui::guarded([this] { Przelicz(); }));
    }
    grid->addLayout(dni, 8, 1);
    lblChorobowe = new QLabel(QStringLiteral("Wyn. chorobowe :"), this);
    grid->addWidget(lblChorobowe, 9, 0);
    lblWynik = new QLabel(this);
    lblWynik->setObjectName(QStringLiteral("lblWynik"));
    grid->addWidget(lblWynik, 9, 1);

    btnOK = new ui::Button(QStringLiteral("&Zatwierdź"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), this, ui::ModalResult::Cancel);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    ui::on(btnOK, &QPushButton::clicked, this, &TfrmCalcChorobowe::btnOKClick);
    onActivate = [this] { ui::guarded([this] { FormActivate(); })(); };
    onKeyDown = [](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F4)
            key = 0;
    };
}

void TfrmCalcChorobowe::pokazOkno()
{
    int odMiesiac = 0;
    int odRok = 0;
    db::TableDataset& w = calc_.tblWyjatki1();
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
    if (aktywowany_)
        return;
    aktywowany_ = true;
    // Leave pay averages three months: the first three are hidden.
    for (int i = 0; i < 3; ++i)
        for (QWidget* w : std::initializer_list<QWidget*>{
                 lblMiesiac[size_t(i)], edtMiesiac[size_t(i)], chbAktywne[size_t(i)]})
            w->setVisible(TrybChorobowy);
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
    Przelicz();
}

void TfrmCalcChorobowe::Przelicz()
{
    for (size_t i = 0; i < 6; ++i) {
        arkusz_.Miesiac[i] = sys::Currency::fromDouble(edtMiesiac[i]->Value());
        arkusz_.Aktywne[i] = chbAktywne[i]->isChecked();
    }
    arkusz_.DniChor80 = edtDni80->value();
    arkusz_.DniChor100 = edtDni100->value();
    arkusz_.Przelicz();
    for (size_t i = 0; i < 6; ++i)
        chbAktywne[i]->setChecked(arkusz_.Aktywne[i]);
    lblSrednia->setText(sys::formatMoney(arkusz_.Srednia));
    lblWynik->setText(sys::formatMoney(arkusz_.Chorobowe));
}

void TfrmCalcChorobowe::btnOKClick()
{
    calc_.PrzeliczPlace();
    setModalResult(ui::ModalResult::OK);
}
