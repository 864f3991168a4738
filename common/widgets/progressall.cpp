/*
 * Drives one shared progress window through the global frmProgressAll. ShowProgressAll creates or
 * reuses it and resets the bar, StepProgressAll or SetProgressAllPercent moves bar and label
 * together, and CloseProgressAll gives it up. StepProgressAll works on the form passed to it,
 * while the other functions use the global.
 */
#include "common/widgets/progressall.h"

#include "common/rounding.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <utility>

TfrmProgressAll* frmProgressAll = nullptr;

void StepProgressBar::stepIt()
{
    // A reset QProgressBar stands below its minimum, so counting starts from the minimum at least.
    // With range 0 to 100 and step 10, 100 becomes 110 and wraps to 0.
    int position = qMax(value(), minimum()) + step_;
    if (position > maximum())
        position = minimum();
    setValue(position);
}

TfrmProgressAll::TfrmProgressAll(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmProgressAll"));
    setWindowTitle(QStringLiteral("Postęp - Zmiana Firmy"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);

    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbProgress = new QLabel(QStringLiteral("0%"), this);
    lbProgress->setObjectName(QStringLiteral("lbProgress"));
    lbProgress->setAlignment(Qt::AlignCenter);
    pbProgress = new StepProgressBar(this);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setRange(0, 100);
    pbProgress->setValue(0);
    pbProgress->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbInfo);
    layout->addWidget(lbProgress);
    layout->addWidget(pbProgress);
    setMinimumWidth(360);
}

void StepProgressAll(TfrmProgressAll& Form)
{
    Form.pbProgress->stepIt();
    // Stays "100" when the maximum is 0 or the rounding throws. Otherwise 50 of 200 gives 25,
    // computed in long double so that the product cannot overflow an int.
    QString percent = QStringLiteral("100");
    const int maximum = Form.pbProgress->maximum();
    if (maximum != 0) {
        try {
            percent = QString::number(
                RoundHalfEven(static_cast<long double>(Form.pbProgress->value()) * 100 / maximum));
        } catch (const std::exception&) {
        }
    }
    Form.lbProgress->setText(percent + QStringLiteral(" %"));
    Form.lbProgress->repaint();
    // Other handlers can run inside this call, so the caller's state must be consistent before
    // each step.
    QCoreApplication::processEvents();
}

TfrmProgressAll& ShowProgressAll(QWidget* owner, const QString& caption, int maximum)
{
    // An open window is reused and keeps its first owner.
    if (!frmProgressAll)
        frmProgressAll = new TfrmProgressAll(owner);
    frmProgressAll->setWindowTitle(caption);
    frmProgressAll->pbProgress->setMaximum(maximum);
    // Set after the maximum, because lowering the maximum below the current value resets the bar.
    frmProgressAll->pbProgress->setValue(0);
    frmProgressAll->pbProgress->setStep(1);
    frmProgressAll->show();
    return *frmProgressAll;
}

void SetProgressAllPercent(int percent)
{
    if (!frmProgressAll)
        return;
    // Written as a raw position, so bar and label agree when the maximum is 100.
    frmProgressAll->pbProgress->setValue(percent);
    frmProgressAll->lbProgress->setText(QString::number(percent) + QStringLiteral(" %"));
}

void CloseProgressAll()
{
    // The global is emptied first, so code run by close() already finds no window.
    if (TfrmProgressAll* progress = std::exchange(frmProgressAll, nullptr)) {
        progress->close();
        progress->free();
    }
}
