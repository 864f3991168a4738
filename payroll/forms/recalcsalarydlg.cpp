/*
 * Asks what to do with an interrupted recalculation and returns the answer as a number in the
 * modal result. SetCalcId has to come before the form is shown, because FormShow reads the
 * process's user and status for that number and puts them in the question.
 */
#include "payroll/forms/recalcsalarydlg.h"

#include "payroll/lists/recalcsalarydm.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QVBoxLayout>

TfrmRecalcSalaryDlg::TfrmRecalcSalaryDlg(
    QWidget* owner, db::Session& session, const QString& folder)
    : TfrmDialogSzablon(owner)
    , session_(session)
    , folder_(folder)
{
    setObjectName(QStringLiteral("frmRecalcSalaryDlg"));
    pnlCaption->setText(QStringLiteral("OKREŚL OPCJĘ"));
    auto* layout = new QVBoxLayout(pnlCenter);
    lblInfo = ui::named(new QLabel(pnlCenter), "lblInfo");
    lblInfo->setWordWrap(true);
    lblInfo->setMinimumWidth(380);
    cbOptions = ui::named(new QComboBox(pnlCenter), "cbOptions");
    cbOptions->addItems({QStringLiteral("Nic nie rób"),
        QStringLiteral("Ponownie uruchom przeliczanie"), QStringLiteral("Anuluj przeliczanie")});
    layout->addWidget(lblInfo);
    layout->addWidget(cbOptions);
    bbnOK->setText(QStringLiteral("OK"));
    // The button must not close the form by itself: bbnOKClick works out the result from the
    // chosen option.
    bbnOK->setModalResult(ui::ModalResult::None);
    bbnAnuluj->hide();
    ui::on(bbnOK, &QPushButton::clicked, this, &TfrmRecalcSalaryDlg::bbnOKClick);
    onShow = [this] { FormShow(); };
    onResize = [this] { FormResize(); };
    resize(440, 220);
}

void TfrmRecalcSalaryDlg::FormShow()
{
    TfrmDialogSzablon::FormShow();
    cbOptions->setCurrentIndex(0);
    // Without a process number nothing is read and the label keeps its text; the choice has
    // already been reset to the first option.
    if (calcId_ <= 0)
        return;
    QString user;
    QString status;
    TRecalcSalaryDM::GetProcessStatus(session_, folder_, calcId_, user, status);
    lblInfo->setText(
        QStringLiteral("Ostatni proces przeliczania etatów po zmianie ZUS FGŚP- Ident: %1, Użytk: "
                       "%2, Status: %3, jest w trakcie liczenia lub został przerwany. Czy "
                       "uruchomić to przeliczenie ponownie?")
            .arg(calcId_)
            .arg(user, status));
}

void TfrmRecalcSalaryDlg::bbnOKClick()
{
    const int index = cbOptions->currentIndex();
    // The list index is shifted by one: 0 gives 1, 1 gives 2 and 2 gives 3. Reordering cbOptions
    // therefore changes what the caller receives. With nothing selected the index is -1 and the
    // form stays open.
    setModalResult(index < 0 ? ui::ModalResult::None : static_cast<ui::ModalResult>(index + 1));
}

void TfrmRecalcSalaryDlg::FormResize()
{
    TfrmDialogSzablon::FormResize();
    // Runs after the base class's own resize so that this position is the last one set. A 440 wide
    // panel and an 80 wide button give 220 - 40 = 180.
    bbnOK->move(pnlBottom->width() / 2 - bbnOK->width() / 2, bbnOK->y());
    bbnAnuluj->hide();
}
