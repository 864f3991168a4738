/*
 * Edits an option string through five check boxes. FormShow parses Options into the boxes, and
 * btnOKClick builds a fresh option set from them and writes it back; Cancel leaves Options
 * untouched. Two of the boxes, chbUrlopu and chbWynChor, depend on chbZUS.
 */
#include "payroll/forms/listadodatkowa.h"

#include "platform/ui/exceptions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmDlgListaDodatkowaOpcje::TfrmDlgListaDodatkowaOpcje(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmDlgListaDodatkowaOpcje"));
    setWindowTitle(QStringLiteral("Opcje listy dodatkowej"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);

    auto box = [this](const QString& caption, const char* name) {
        auto* check = new QCheckBox(caption, this);
        check->setObjectName(QLatin1String(name));
        return check;
    };
    chbZUS = box(QStringLiteral("ZUS"), "chbZUS");
    chbPDOF = box(QStringLiteral("PDOF"), "chbPDOF");
    lblWchodziDo = new QLabel(QStringLiteral("Wchodzi do :"), this);
    lblWchodziDo->setObjectName(QStringLiteral("lblWchodziDo"));
    chbUbZdrow = box(QStringLiteral("ub.zdrow."), "chbUbZdrow");
    chbUrlopu = box(QStringLiteral("urlopu"), "chbUrlopu");
    chbUrlopu->setToolTip(QStringLiteral("Czy składnik wchodzi do średniej urlopowej."));
    chbWynChor = box(QStringLiteral("wyn. chor."), "chbWynChor");

    // Has no modal result of its own, because btnOKClick must write Options before the dialog
    // closes.
    btnOK = new ui::Button(QStringLiteral("&Zatwierdź"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), this, ui::ModalResult::Cancel);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    setDefaultButton(btnOK);
    setCancelButton(btnAnuluj);

    auto* grid = new QGridLayout;
    grid->addWidget(chbZUS, 0, 0);
    grid->addWidget(chbPDOF, 1, 0);
    grid->addWidget(lblWchodziDo, 0, 1);
    grid->addWidget(chbUbZdrow, 1, 1);
    grid->addWidget(chbUrlopu, 2, 1);
    grid->addWidget(chbWynChor, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    ui::on(chbZUS, &QCheckBox::clicked, this, &TfrmDlgListaDodatkowaOpcje::chbZUSClick);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmDlgListaDodatkowaOpcje::btnOKClick);
    onShow = [this] { FormShow(); };
}

void TfrmDlgListaDodatkowaOpcje::FormShow()
{
    const ListaDodatkowaOpcje o = ListaDodatkowaOpcje::read(Options);
    chbZUS->setChecked(o.ZUS);
    chbPDOF->setChecked(o.PDOF);
    chbUbZdrow->setChecked(o.UbZdrow);
    chbWynChor->setChecked(o.WynChor);
    chbUrlopu->setChecked(o.Urlop);
}

// Only enables or disables the dependent boxes and leaves their ticks alone, so ticking ZUS again
// brings back the earlier choice.
void TfrmDlgListaDodatkowaOpcje::chbZUSClick()
{
    chbUrlopu->setEnabled(chbZUS->isChecked());
    chbWynChor->setEnabled(chbZUS->isChecked());
}

void TfrmDlgListaDodatkowaOpcje::btnOKClick()
{
    ListaDodatkowaOpcje o;
    o.ZUS = chbZUS->isChecked();
    o.PDOF = chbPDOF->isChecked();
    o.UbZdrow = chbUbZdrow->isChecked();
    // A disabled box can still show a tick, so its enabled state counts as well. With ZUS unticked
    // by the user and "urlopu" still ticked but greyed out, Urlop is stored as false.
    o.WynChor = chbWynChor->isChecked() && chbWynChor->isEnabled();
    o.Urlop = chbUrlopu->isChecked() && chbUrlopu->isEnabled();
    o.write(Options);
    setModalResult(ui::ModalResult::OK);
}
