/*
 * Edits a list-number mask in a modal dialog with a live preview. A change of the mask or of the
 * test date leads to edtMaskaChange, which formats a sample number and shows either the result or
 * an error message. EditListMask wraps the dialog and hands the new mask back on OK; the test date
 * serves the preview alone and is not returned.
 */
#include "payroll/forms/dlgmaski.h"

#include "common/msgbox.h"
#include "common/texthelpers.h"
#include "data/dm1.h"
#include "platform/sys/clock.h"
#include "platform/ui/exceptions.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmDlgMaskiKrutki::TfrmDlgMaskiKrutki(const QString& header, const QString& mask, QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmDlgMaskiKrutki"));
    setWindowTitle(QStringLiteral("Edycja maski "));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);

    pnlCaption = new QLabel(header, this);
    pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
    pnlCaption->setFrameShape(QFrame::Panel);
    pnlCaption->setFrameShadow(QFrame::Sunken);
    pnlCaption->setAlignment(Qt::AlignCenter);
    pnlCaption->setMinimumHeight(28);

    auto* special = new QGroupBox(QStringLiteral("Znaki specjalne"), this);
    auto* specialLayout = new QGridLayout(special);
    const std::pair<const char*, const char*> signs[]
        = {{"&", "- dział"}, {"@", "- miesiąc"}, {"$", "- rok"}};
    int row = 0;
    for (const auto& [sign, meaning] : signs) {
        specialLayout->addWidget(new QLabel(QString::fromUtf8(sign), special), row, 0);
        specialLayout->addWidget(new QLabel(QString::fromUtf8(meaning), special), row, 1);
        ++row;
    }
    auto* explanation = new QLabel(
        QStringLiteral("Maskę buduje się definiując fragmenty zmienne poprzez odpowiednie znaki.\n"
                       "Np Maska : dział/miesiac/ofp/Rok  \n"
                       "Prawidłowa maska : &&&&/@@/ofp/$$$$  "),
        this);
    // Keeps Qt from guessing at rich text, so the ampersands of the sample mask appear as they
    // are.
    explanation->setTextFormat(Qt::PlainText);

    // The mask and the date are filled in before the signals are connected, so building the form
    // does not trigger the preview early.
    edtMaska = new QLineEdit(mask, this);
    edtMaska->setObjectName(QStringLiteral("edtMaska"));
    edtData = new ui::DateEdit(this);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setDate(sys::today());
    lblWynik = new QLabel(this);
    lblWynik->setObjectName(QStringLiteral("lblWynik"));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Maska :"), this), 0, 0);
    fields->addWidget(edtMaska, 0, 1);
    fields->addWidget(
        new QLabel(QStringLiteral("Dane do testowania zachowania się maski :"), this), 1, 0, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Data :"), this), 2, 0);
    fields->addWidget(edtData, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("Wynik : "), this), 3, 0);
    fields->addWidget(lblWynik, 3, 1);

    bbnOK = new ui::Button(QStringLiteral("&Zatwierdź"), this, ui::ModalResult::OK);
    bbnOK->setObjectName(QStringLiteral("bbnOK"));
    bbnAnuluj = new ui::Button(QStringLiteral("&Anuluj"), this, ui::ModalResult::Cancel);
    bbnAnuluj->setObjectName(QStringLiteral("bbnAnuluj"));
    setCancelButton(bbnAnuluj);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbnOK);
    buttons->addWidget(bbnAnuluj);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnlCaption);
    layout->addWidget(special);
    layout->addWidget(explanation);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // textChanged fires on each keystroke, so the preview follows the typing without waiting for
    // the field to be left.
    ui::on(edtMaska, &QLineEdit::textChanged, this, &TfrmDlgMaskiKrutki::edtMaskaChange);
    ui::on(edtData, &ui::DateEdit::edited, this, &TfrmDlgMaskiKrutki::edtMaskaChange);
    // Shows the preview of the mask passed in. It must come last, as it uses edtData and lblWynik.
    edtMaskaChange();
}

void TfrmDlgMaskiKrutki::edtMaskaChange()
{
    // An empty or invalid date falls back to today, so the preview always has a real date to
    // format.
    const QDate date = edtData->date().isValid() ? edtData->date() : sys::today();
    try {
        // The number 1 is a fixed sample. With the data module present the department comes from
        // its tblDzial; without it a function returning 0 takes that place, so the dialog also
        // works with no data module.
        lblWynik->setText(DM1 ? FormatListNumber(1, edtMaska->text(), date, *DM1->tblDzial)
                              : FormatListNumber(1, edtMaska->text(), date, [] { return 0; }));
    } catch (const sys::Error&) {
        // Cleared first, so the result of an earlier, valid mask does not stay beside a faulty
        // one. Only sys::Error is treated as a mask error; other exceptions pass through.
        lblWynik->clear();
        ShowInformation(QStringLiteral(
            "Wystąpił błąd podczas konwersji maski.\rProszę sprawdzić poprawność maski"));
    }
}

// The mask is both input and output: it fills the edit at the start and is overwritten only on OK.
// After a cancel the function returns false and the caller's string is untouched.
bool EditListMask(const QString& header, QString& mask)
{
    auto dialog = ui::makeForm<TfrmDlgMaskiKrutki>(header, mask);
    if (dialog->showModal() != ui::ModalResult::OK)
        return false;
    // Read while the dialog object still exists; it goes away with the local variable on return.
    mask = dialog->edtMaska->text();
    return true;
}
