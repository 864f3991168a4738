/*
 * Collects the title, the date and, on request, the salary lists for a run of transfer orders. The
 * constructor builds the widgets and ties the form events to FormCreate, FormActivate and
 * FormKeyDown. ShowListy has to come after FormCreate, which would otherwise hide the list panel
 * again. Tytul, Data and the check boxes then give the answers.
 */
#include "reports/transfers/dlgprzel.h"

#include "common/msgbox.h"
#include "platform/sys/clock.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/formkit.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int TitleLimit = 80;

} // namespace

TfrmDialogPrzelewy::TfrmDialogPrzelewy(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmDialogPrzelewy"));
    setWindowTitle(QStringLiteral("Informacje na przelewach"));
    // No title-bar buttons: the dialog ends with its one button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setKeyPreview(true);
    setFixedWidth(360);
    auto* layout = new QVBoxLayout(this);
    Memo1 = ui::named(new QPlainTextEdit(this), "Memo1");
    Memo1->setFixedHeight(48);
    layout->addWidget(Memo1);
    // The title prints on two lines of the order: no more than it can hold.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = Memo1->toPlainText();
        // Line breaks count towards the 80 too. The cut takes the end of the text, so typing in
        // the middle of a full memo pushes out its last character.
        if (text.size() > TitleLimit) {
            // setPlainText emits textChanged; unblocked, this handler would run again from inside
            // itself.
            const QSignalBlocker block(Memo1);
            Memo1->setPlainText(text.left(TitleLimit));
            // setPlainText leaves the cursor at the start, where the next typed character would
            // otherwise go.
            Memo1->moveCursor(QTextCursor::End);
        }
    });
    DateEdit1 = ui::named(new ui::DateEdit(this), "DateEdit1");
    layout->addLayout(ui::editRow(this, QStringLiteral("Data na przelewie :"), DateEdit1));

    pnlListy = ui::named(new QFrame(this), "pnlListy");
    pnlListy->setFrameShape(QFrame::StyledPanel);
    auto* lists = new QVBoxLayout(pnlListy);
    lblListy = ui::label(pnlListy, QStringLiteral("Kwoty na przelewie z listy :"));
    lists->addWidget(lblListy);
    auto* boxes = new QHBoxLayout;
    chbPrzelewPodstawowa
        = ui::checkBox(pnlListy, "chbPrzelewPodstawowa", QStringLiteral("Podstawowej"));
    chbPrzelewDodatkowa
        = ui::checkBox(pnlListy, "chbPrzelewDodatkowa", QStringLiteral("Dodatkowej"));
    chbPrzelewZasilkow = ui::checkBox(pnlListy, "chbPrzelewZasilkow", QStringLiteral("Zasiłkowej"));
    for (QCheckBox* box : {chbPrzelewPodstawowa, chbPrzelewDodatkowa, chbPrzelewZasilkow})
        boxes->addWidget(box);
    lists->addLayout(boxes);
    layout->addWidget(pnlListy);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BitBtn1 = ui::named(
        new ui::Button(QStringLiteral("&Zatwierdź"), this, ui::ModalResult::OK), "BitBtn1");
    BitBtn1->setDefault(true);
    buttons->addWidget(BitBtn1);
    buttons->addStretch();
    layout->addLayout(buttons);

    onCreate = [this] { FormCreate(); };
    onActivate = [this] { FormActivate(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

void TfrmDialogPrzelewy::FormCreate()
{
    pnlListy->hide();
    setFixedHeight(158);
}

void TfrmDialogPrzelewy::ShowListy()
{
    pnlListy->show();
    // The visible panel needs 31 more than the 158 that FormCreate sets; both heights are fixed,
    // so a taller panel needs a new number here.
    setFixedHeight(189);
    chbPrzelewPodstawowa->setChecked(true);
    chbPrzelewDodatkowa->setChecked(false);
    chbPrzelewZasilkow->setChecked(false);
}

void TfrmDialogPrzelewy::FormActivate()
{
    BitBtn1->setFocus();
    // Set at activation, so a date put into the field earlier gives way to today's.
    DateEdit1->setDate(sys::today());
}

void TfrmDialogPrzelewy::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    HandleFormKeyDown(*this, Key, Shift, escControl_);
}

QString TfrmDialogPrzelewy::Tytul() const
{
    // Typed line breaks split the title, wrapping does not. value() gives an empty string for a
    // missing line, so "Premia" alone returns "Premia " with a trailing blank; a third line is
    // left out.
    const QStringList lines = Memo1->toPlainText().split(QLatin1Char('\n'));
    return lines.value(0) + QLatin1Char(' ') + lines.value(1);
}

QDate TfrmDialogPrzelewy::Data() const
{
    return DateEdit1->date();
}
