/*
 * Asks for the parameters of an earnings certificate: the number of months, purpose, kind of
 * amount, place and date of issue. The month count lives as text in vrmedIlosc; the quick buttons,
 * the spin buttons and typing all change that text, and its change signal keeps the label beside
 * it in step. Only OK turns the text into a checked number. Derived dialogs can add their rows to
 * the vertical layout created here.
 */
#include "rtf/dlgzaswozar.h"

#include "common/firmoptions.h"
#include "common/widgets/vrmedit.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

int CertificateMonths(const QString& text)
{
    bool ok = false;
    // toInt reports failure for empty text, letters and numbers too large for an int, so these are
    // refused along with 0 and negatives. " 12 " is trimmed and gives 12.
    const int months = text.trimmed().toInt(&ok);
    if (!ok || months < 1)
        throw sys::Error(QStringLiteral("Liczba miesięcy musi być liczbą całkowitą większą od zera "
                                        "(wpisano \"%1\").")
                             .arg(text.trimmed()));
    return months;
}

TfrmDlgZaswiadczeOZar::TfrmDlgZaswiadczeOZar(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgZaswiadczeOZar"));
    setWindowTitle(QStringLiteral("Zaświadczenie o wynagrodzeniu"));
    pnlCaption->setText(QStringLiteral("ZAŚWIADCZENIE O WYNAGRODZENIU"));
    setPosition(ui::FormPosition::ScreenCenter);

    auto* grid = new QGridLayout;
    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Wynagrodzenie za : ")), 0, 0);
    auto* months = new QHBoxLayout;
    vrmedIlosc = ui::named(new TVrmEdit(pnlCenter), "vrmedIlosc");
    vrmedIlosc->setText(QStringLiteral("3"));
    vrmedIlosc->setMaximumWidth(50);
    months->addWidget(vrmedIlosc);
    months->addWidget(ui::spinButtons(pnlCenter, spbUp, spbDown, "spbUp", "spbDown"));
    lblMiesiac = ui::named(new QLabel(pnlCenter), "lblMiesiac");
    months->addWidget(lblMiesiac);
    // Holds the addresses of the member pointers, so the loop can fill btn1 to btn12. The entries
    // pair up by position with counts, and the loop bound must equal the length of both arrays.
    QToolButton** quick[] = {&btn1, &btn3, &btn6, &btn12};
    const int counts[] = {1, 3, 6, 12};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QToolButton(pnlCenter);
        button->setObjectName(QStringLiteral("btn%1").arg(counts[i]));
        button->setText(QString::number(counts[i]));
        button->setFocusPolicy(Qt::NoFocus);
        months->addWidget(button);
        *quick[i] = button;
        // n is a copy because counts is a local array, gone by the time a button is clicked.
        ui::connectGuarded(button, &QToolButton::clicked, this,
            [this, n = counts[i]] { vrmedIlosc->setText(QString::number(n)); });
    }
    months->addStretch();
    grid->addLayout(months, 0, 1);

    grid->addWidget(
        ui::label(pnlCenter, QStringLiteral("Zaświadczenie wydaje się w celu :")), 1, 0);
    edtTresc = ui::lineEdit(pnlCenter, "edtTresc");
    grid->addWidget(edtTresc, 1, 1);

    rdgRodzajKwot = ui::named(
        new ui::RadioGroup(QStringLiteral("Zaświadczenie w kwotach :"),
            {QStringLiteral("&Brutto"), QStringLiteral("&Dochód"), QStringLiteral("&Netto")}, 3,
            pnlCenter),
        "rdgRodzajKwot");
    rdgRodzajKwot->setItemIndex(0);
    rdgRodzajKwot->setMinimumHeight(rdgRodzajKwot->sizeHint().height());
    grid->addWidget(rdgRodzajKwot, 2, 0, 1, 2);

    grid->addWidget(ui::label(pnlCenter, QStringLiteral("Miejscowość/Data wystawienia :")), 3, 0);
    auto* issue = new QHBoxLayout;
    edMiejscowosc = ui::lineEdit(pnlCenter, "edMiejscowosc");
    issue->addWidget(edMiejscowosc, 1);
    deDataWystawienia = ui::named(new ui::DateEdit(pnlCenter), "deDataWystawienia");
    issue->addWidget(deDataWystawienia);
    grid->addLayout(issue, 3, 1);

    // Becomes the layout of pnlCenter and is kept in body_, so that further rows can follow the
    // grid.
    body_ = new QVBoxLayout(pnlCenter);
    body_->addLayout(grid);

    // The number is checked before the dialog may close.
    bbnOK->setModalResult(ui::ModalResult::None);
    ui::on(bbnOK, &QPushButton::clicked, this, &TfrmDlgZaswiadczeOZar::bbnOKClick);
    ui::on(vrmedIlosc, &QLineEdit::textChanged, this, &TfrmDlgZaswiadczeOZar::vrmedIloscChange);
    ui::connectGuarded(spbUp, &QToolButton::clicked, this, [this] { SpinClick(1); });
    ui::connectGuarded(spbDown, &QToolButton::clicked, this, [this] { SpinClick(-1); });
    // The "3" was set before textChanged was connected, so the label needs this first call to get
    // its text.
    vrmedIloscChange();
    resize(520, 300);
}

// The constructor does not call this, so place and date get these values only when the caller asks
// for them.
void TfrmDlgZaswiadczeOZar::SetDefaults()
{
    edMiejscowosc->setText(CurrentFirmOptions.edtUmowyMiejsce);
    deDataWystawienia->setDate(sys::today());
}

// Returns the date as the editor displays it, without formatting it again; an empty date gives an
// empty string.
QString TfrmDlgZaswiadczeOZar::DataWystawieniaText() const
{
    return deDataWystawienia->isEmpty() ? QString() : deDataWystawienia->editor()->text().trimmed();
}

// Only "1" takes the singular; "3", "12" and an empty field get the plural.
void TfrmDlgZaswiadczeOZar::vrmedIloscChange()
{
    lblMiesiac->setText(vrmedIlosc->text() == QLatin1String("1") ? QStringLiteral("miesiąca.")
                                                                 : QStringLiteral("miesięcy."));
}

void TfrmDlgZaswiadczeOZar::SpinClick(int step)
{
    // Unreadable text counts as 0, so one step up gives 1. A step down from 3 gives 2, and from 1
    // it stays at 1, the smallest count CertificateMonths accepts.
    int months = vrmedIlosc->text().trimmed().toInt() + step;
    if (months <= 0)
        months = 1;
    vrmedIlosc->setText(QString::number(months));
}

void TfrmDlgZaswiadczeOZar::bbnOKClick()
{
    // Throws on a bad number before the modal result is set, so the dialog stays open and months_
    // keeps its earlier value.
    months_ = CertificateMonths(vrmedIlosc->text());
    setModalResult(ui::ModalResult::OK);
}
