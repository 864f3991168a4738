/*
 * Shows a list of firms and returns the user's decision as the modal result; the firm meant is the
 * current row of the dataset behind srcFirma. The dialog runs no query itself: the caller links
 * the dataset and sets Module and ByRights before showing it, because FormShow reads them at each
 * showing. After that a button, a double click or a key ends the dialog.
 */
#include "admin/brfirm.h"

#include "admin/qvregistry.h"
#include "common/msgbox.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmBrFirm::TfrmBrFirm(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmBrFirm"));
    setWindowTitle(QStringLiteral("Wybór firmy"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    lblInfo = new QLabel(QStringLiteral("Wybierz firmę, na danych której chcesz pracować."), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));

    pnlWarning = new QFrame(this);
    pnlWarning->setObjectName(QStringLiteral("pnlWarning"));
    pnlWarning->setFrameShape(QFrame::StyledPanel);
    lblWarning = new QLabel(pnlWarning);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    lblWarning->setWordWrap(true);
    auto* warningLayout = new QHBoxLayout(pnlWarning);
    warningLayout->addWidget(lblWarning);

    srcFirma = new db::DataSource(nullptr, this);
    srcFirma->setObjectName(QStringLiteral("srcFirma"));
    dxdbgFirmy = new ui::DbGrid(this);
    dxdbgFirmy->setObjectName(QStringLiteral("dxdbgFirmy"));
    dxdbgFirmy->setDataSource(srcFirma);
    dxdbgFirmy->setRowSelect(true);
    dxdbgFirmy->addColumn(QStringLiteral("NAZWAPELNA"), QStringLiteral("Nazwa pełna"), 300);
    dxdbgFirmy->addColumn(QStringLiteral("NAZWASKROCONA"), QStringLiteral("Nazwa skrócona"), 180);
    dxdbgFirmy->addColumn(QStringLiteral("NUMER"), QStringLiteral("Numer"), 60);
    connect(dxdbgFirmy, &QAbstractItemView::doubleClicked, this, [this] { dxdbgFirmyDblClick(); });

    btnOK = new ui::Button(QStringLiteral("Wy&bierz"), this, ui::ModalResult::OK);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), this, ui::ModalResult::Cancel);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    setDefaultButton(btnOK);
    setCancelButton(btnAnuluj);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addWidget(pnlWarning);
    layout->addWidget(dxdbgFirmy, 1);
    layout->addLayout(buttons);
    resize(600, 380);

    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

void TfrmBrFirm::FormShow()
{
    HelpContext = Module == mYA ? 53 : Module == mYD ? 10 : 0;
    lblWarning->setText(QStringLiteral("Uwaga : Poniższa lista zawiera wyłącznie te firmy w module "
                                       "%1, do których bieżący użytkownik ma prawo dostępu.")
                            .arg(ModuleCode(Module)));
    pnlWarning->setVisible(ByRights);
    db::Dataset* firms = srcFirma->dataset();
    // The dataset may be unlinked, closed or empty; in each case there is no current firm to take,
    // and the disabled button also blocks the double click.
    btnOK->setEnabled(firms && firms->isActive() && !firms->isEmpty());
    // Kept for HandleFormKeyDown; as a QPointer it turns null if the widget is destroyed
    // meanwhile.
    EscControl = QApplication::focusWidget();
}

void TfrmBrFirm::dxdbgFirmyDblClick()
{
    // Setting the modal result directly would bypass the disabled button, and an empty list would
    // then close as a choice without a firm.
    if (btnOK->isEnabled())
        setModalResult(ui::ModalResult::OK);
}

void TfrmBrFirm::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The focus may sit in a child widget of the grid rather than in the grid itself.
    const bool inGrid
        = dxdbgFirmy->hasFocus() || dxdbgFirmy->isAncestorOf(QApplication::focusWidget());
    const bool ctrlEnter
        = (key == Qt::Key_Return || key == Qt::Key_Enter) && shift.testFlag(Qt::ControlModifier);
    // Arrows and plain Enter pressed in the grid are left to the grid; pressed on a button, they
    // go on to the shared handling.
    if (!inGrid || key == Qt::Key_Escape || ctrlEnter)
        HandleFormKeyDown(*this, key, shift, EscControl);
}
