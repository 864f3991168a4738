/*
 * Builds the message dialog with its icon, text and optional details, and prints or exports those
 * details. Every size change goes through SetFormSize, which limits the size, stores it in
 * formSize_, applies it and calls arrange to place the child widgets. LayoutText and cbxInfoClick
 * work out their new size from formSize_, not from the window's actual size. memoHeight_ is the
 * part of the height taken by the details, and the top panel gets the rest.
 */
#include "common/forms/shblad.h"

#include "common/msgbox.h"
#include "common/widgets/gridexport.h"
#include "platform/sys/savefile.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/hint.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QStyle>

// All child widgets are created before onResize is set and SetFormSize is called, because arrange
// touches them.
TfrmInfoWindow::TfrmInfoWindow()
    : ui::Form(nullptr, ui::FormStyle::StayOnTop)
{
    setWindowTitle(QStringLiteral("Informacja"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setMinimumSize(MinSize);
    setMaximumSize(MaxSize);

    panGora = new QWidget(this);
    panGora->setObjectName(QStringLiteral("panGora"));

    imgType = new QLabel(panGora);
    imgType->setObjectName(QStringLiteral("imgType"));
    imgType->setGeometry(12, 12, 32, 32);

    lblError = new QLabel(panGora);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->move(56, 12);
    // Markup in a message, such as "<b>", is shown as written instead of being interpreted.
    lblError->setTextFormat(Qt::PlainText);

    Bevel1 = new QFrame(panGora);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    cbxInfo = new QCheckBox(QStringLiteral("Pokaż &szczegóły"), panGora);
    cbxInfo->setObjectName(QStringLiteral("cbxInfo"));

    const auto flatButton
        = [this](const char* name, QStyle::StandardPixmap icon, const QString& hint) {
              auto* button = new QToolButton(panGora);
              button->setObjectName(QString::fromLatin1(name));
              button->setAutoRaise(true);
              button->setIcon(style()->standardIcon(icon));
              ui::setHint(button, hint);
              // Hidden until cbxInfoClick shows the buttons together with the details.
              button->hide();
              return button;
          };
    sbnDrukuj = flatButton(
        "sbnDrukuj", QStyle::SP_FileDialogContentsView, QStringLiteral("Drukowanie (Ctrl+D)"));
    sbnEksportTXT = flatButton("sbnEksportTXT", QStyle::SP_DialogSaveButton,
        QStringLiteral("Eksport do pliku tekstowego (Ctrl+E)"));

    btnOk = new ui::Button(QStringLiteral("&Zamknij"), panGora, ui::ModalResult::Cancel);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    QFont bold = btnOk->font();
    bold.setBold(true);
    btnOk->setFont(bold);
    setCancelButton(btnOk);

    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    memInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QPalette white = memInfo->palette();
    white.setColor(QPalette::Base, Qt::white);
    memInfo->setPalette(white);
    memInfo->hide();

    // Alt+S is the check box's own accelerator; print and export answer their
    // shortcuts whether or not they are listed in the menu.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PokazSzczegoly1 = new QAction(QStringLiteral("Pokaż szczegóły"), this);
    PokazSzczegoly1->setObjectName(QStringLiteral("PokazSzczegoly1"));
    Drukowanie1 = new QAction(QStringLiteral("Drukowanie"), this);
    Drukowanie1->setObjectName(QStringLiteral("Drukowanie1"));
    Drukowanie1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    Eksport1 = new QAction(QStringLiteral("Eksport"), this);
    Eksport1->setObjectName(QStringLiteral("Eksport1"));
    Eksport1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    PopupMenu1->addAction(Drukowanie1);
    addAction(Drukowanie1);
    addAction(Eksport1);
    panGora->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(panGora, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(panGora->mapToGlobal(at)); });

    // clicked comes from the user or from click(), not from setChecked(). Code that ticks the box
    // with setChecked must call cbxInfoClick itself.
    ui::on(cbxInfo, &QCheckBox::clicked, this, &TfrmInfoWindow::cbxInfoClick);
    ui::on(sbnDrukuj, &QToolButton::clicked, this, &TfrmInfoWindow::sbnDrukujClick);
    ui::on(sbnEksportTXT, &QToolButton::clicked, this, &TfrmInfoWindow::sbnEksportTXTClick);
    ui::on(PokazSzczegoly1, &QAction::triggered, this,
        [](TfrmInfoWindow* self) { self->cbxInfo->click(); });
    // The shortcut works even while the details are hidden, and click() also fires on a hidden
    // button, so the state is checked first.
    ui::on(Drukowanie1, &QAction::triggered, this, [](TfrmInfoWindow* self) {
        if (self->detailsShown())
            self->sbnDrukuj->click();
    });
    ui::on(Eksport1, &QAction::triggered, this, [](TfrmInfoWindow* self) {
        if (self->detailsShown())
            self->sbnEksportTXT->click();
    });

    onResize = [this] { arrange(); };
    // Gives formSize_ its first value, 350 x 120, from which later sizes are derived.
    SetFormSize(MinSize.width(), BaseHeight);
}

void TfrmInfoWindow::SetFormSize(int width, int height)
{
    // Stored before the window is resized, since a resize can run arrange, which reads it. A
    // request for 900 x 100 becomes 800 x 120.
    formSize_ = QSize(std::clamp(width, MinSize.width(), MaxSize.width()),
        std::clamp(height, MinSize.height(), MaxSize.height()));
    // A dialog's size is fixed once shown; the window still follows its text
    // and its details.
    if (minimumSize() == maximumSize())
        setFixedSize(formSize_);
    else
        resize(formSize_);
    // Needed even when the size stays the same: no resize event comes then, yet the details may
    // have been shown or hidden.
    arrange();
}

bool TfrmInfoWindow::detailsShown() const
{
    // isHidden() tells whether the box itself was hidden, whereas isVisible() would also be false
    // while the window is not yet shown.
    return !cbxInfo->isHidden() && cbxInfo->isChecked();
}

// Places everything relative to the lower edge of the top panel, so the row of buttons stays put
// when the details open below it. For 350 x 270 with 150 for the memo, top is 120, the line lies
// at y 76 and the close button at 250, 84. Without the memo, 350 x 120 gives the same positions.
void TfrmInfoWindow::arrange()
{
    const int w = formSize_.width();
    const int memo = memInfo->isHidden() ? 0 : memoHeight_;
    const int top = formSize_.height() - memo;
    panGora->setGeometry(0, 0, w, top);
    memInfo->setGeometry(0, top, w, memo);

    Bevel1->setGeometry(8, top - 44, w - 16, 2);
    cbxInfo->adjustSize();
    cbxInfo->move(12, top - 32);
    btnOk->setGeometry(w - 100, top - 36, 88, 27);
    sbnEksportTXT->setGeometry(w - 132, top - 35, 25, 25);
    sbnDrukuj->setGeometry(w - 160, top - 35, 25, 25);
}

void TfrmInfoWindow::LayoutText(const QString& text, int minWidth)
{
    // Wrapping left on by an earlier, longer text is switched off first, so that adjustSize
    // measures the natural width.
    lblError->setWordWrap(false);
    lblError->setText(text);
    lblError->adjustSize();
    // A line wider than the widest window would be cut at its right edge:
    // it wraps at that width instead, and the window grows in height.
    const int widest = MaxSize.width() - lblError->x() - 16;
    if (lblError->width() > widest) {
        lblError->setWordWrap(true);
        lblError->resize(widest, lblError->heightForWidth(widest));
    }
    // A label 400 pixels wide asks for 56 + 400 + 16 = 472, unless minWidth is larger.
    SetFormSize(std::max(lblError->x() + lblError->width() + 16, minWidth), formSize_.height());
    // A label 64 pixels high turns a height of 120 into 150. The growth is added to the current
    // height, so the caller has to set the starting height before each layout.
    if (lblError->height() > 50)
        SetFormSize(formSize_.width(), formSize_.height() + lblError->height() - 34);
}

void TfrmInfoWindow::cbxInfoClick()
{
    const bool show = cbxInfo->isChecked();
    // Computed before memoHeight_ is overwritten, because hiding has to take off the height that
    // was added: 120 becomes 270 and then 120 again.
    const int grow = show ? DetailsHeight : -memoHeight_;
    memoHeight_ = show ? DetailsHeight : 0;
    // The visibility must be set before SetFormSize, since arrange gives a hidden memo no height.
    memInfo->setVisible(show);
    memInfo->setFocusPolicy(show ? Qt::StrongFocus : Qt::NoFocus);
    sbnDrukuj->setVisible(show);
    sbnEksportTXT->setVisible(show);
    SetFormSize(formSize_.width(), formSize_.height() + grow);
}

void TfrmInfoWindow::sbnDrukujClick()
{
    QPrinter printer;
    QPainter painter;
    // Painting cannot start, for example, when the printer is not usable; nothing is printed then.
    if (!painter.begin(&printer))
        return;
    painter.setFont(memInfo->font());
    // Measured for the printer rather than the screen, so line heights are in the same units as
    // the page height.
    const QFontMetrics metrics(painter.font(), &printer);
    const int pageHeight = painter.viewport().height();
    int y = 0;
    for (const QString& line : memInfo->toPlainText().split(QLatin1Char('\n'))) {
        // Starts a new page when the line would cross the lower edge. With a page of 100 and lines
        // of 40, the third line would end at 120 and moves over. The y > 0 test prevents a blank
        // page when a single line is higher than the page.
        if (y + metrics.height() > pageHeight && y > 0) {
            printer.newPage();
            y = 0;
        }
        // drawText takes the baseline, so the ascent is added to the top of the line.
        painter.drawText(0, y + metrics.ascent(), line);
        y += metrics.height();
    }
    painter.end();
}

void TfrmInfoWindow::sbnEksportTXTClick()
{
    SaveDialogRequest sdgPlik;
    sdgPlik.defaultExt = QStringLiteral("txt");
    sdgPlik.filter = QStringLiteral("Text file (*.txt)|*.txt");
    sdgPlik.fileName = QStringLiteral("Blad.txt");
    const QString fileName = ExecuteSaveDialog(sdgPlik);
    // An empty name means that no file was chosen.
    if (fileName.isEmpty())
        return;
    QString lines;
    // Each line ends in CR LF, the last one too: "a" and "b" become "a\r\nb\r\n", and an empty
    // memo gives one empty line.
    for (const QString& line : memInfo->toPlainText().split(QLatin1Char('\n')))
        lines += line + QStringLiteral("\r\n");
    sys::saveWholeFile(fileName, WindowsText(lines));
}
