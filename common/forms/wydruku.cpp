/*
 * Gathers prepared report pages into one preview window, shows them one at a time and prints the
 * selected ones on the shared printer. A caller gets the window from OpenPreview, adds reports or
 * pages and then calls ShowPages, since adding alone displays nothing. pages_ and headers_ grow
 * together: page n sits at index n - 1 in both, and showing, selecting and printing rely on that.
 * The navigation and zoom handlers change currentNo_ or zoom_ and leave the rest to showCurrent,
 * which limits the zoom, draws the page and refreshes the check marks and the status text.
 * PreviewProgress shows a progress window for as long as it lives.
 */
#include "common/forms/wydruku.h"

#include "common/forms/baseforms.h"
#include "common/forms/wydrukdialog.h"
#include "common/msgbox.h"
#include "platform/db/error.h"
#include "platform/report/report.h"
#include "platform/sys/error.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/menuitem.h"
#include "platform/ui/waitcursor.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

// Ends both the window title and the status text, so the two always agree.
const QString PreviewIncompleteMark = QStringLiteral(" - wydruk niekompletny");

// The open preview, or null. OpenPreview sets it, and the form clears it when it goes.
TfrmWydruku* frmWydruku = nullptr;

namespace {

const QString PreviewCaption = QStringLiteral("Podgląd wydruków");

// The drawing helpers use the coordinates of previewIcon's 24 by 24 pixmap. The lens is centred on
// 9.5, where both strokes cross; leaving out the upright one turns plus into minus.
void drawMagnifier(QPainter& p, bool plus)
{
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setBrush(QColor(225, 240, 255));
    p.drawEllipse(QRectF(3, 3, 13, 13));
    p.setPen(QPen(QColor(90, 60, 30), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    if (plus)
        p.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
}

// The top right corner is cut off by 4 as a folded edge. For the sheet at 2.5 with height 19 the
// text lines fall at 7.5, 10.5, 13.5 and 16.5.
void drawSheet(QPainter& p, const QRectF& r)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.drawPath(path);
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (double y = r.top() + 5; y < r.bottom() - 2; y += 3)
        p.drawLine(QPointF(r.left() + 2.5, y), QPointF(r.right() - 3, y));
}

// Painted from back to front: the body covers the lower edge of the paper, and the printed sheet
// covers the body.
void drawPrinter(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 2.5, 11, 8));
    p.setBrush(QColor(170, 170, 170));
    p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 14.5, 11, 7));
    p.setPen(QColor(40, 160, 40));
    p.drawPoint(QPointF(18.5, 12));
}

// x is the left edge in both directions, which lets the callers place bars beside it without
// regard to where it points.
void drawTriangle(QPainter& p, double x, bool left)
{
    QPolygonF triangle;
    if (left)
        triangle << QPointF(x + 7, 5) << QPointF(x, 12) << QPointF(x + 7, 19);
    else
        triangle << QPointF(x, 5) << QPointF(x + 7, 12) << QPointF(x, 19);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 80, 160));
    p.drawPolygon(triangle);
}

void drawBar(QPainter& p, double x)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 80, 160));
    p.drawRect(QRectF(x, 5, 2.5, 14));
}

} // namespace

QIcon previewIcon(PreviewIcon kind)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (kind) {
    case PreviewIcon::ZoomIn:
    case PreviewIcon::ZoomOut:
        drawMagnifier(p, kind == PreviewIcon::ZoomIn);
        break;
    case PreviewIcon::WholePage:
        drawSheet(p, QRectF(5.5, 2.5, 13, 19));
        break;
    case PreviewIcon::PageWidth:
        drawSheet(p, QRectF(5.5, 2.5, 13, 19));
        p.setPen(QPen(QColor(30, 80, 160), 2));
        p.drawLine(QPointF(2, 12), QPointF(22, 12));
        p.drawLine(QPointF(2, 12), QPointF(5, 9));
        p.drawLine(QPointF(2, 12), QPointF(5, 15));
        p.drawLine(QPointF(22, 12), QPointF(19, 9));
        p.drawLine(QPointF(22, 12), QPointF(19, 15));
        break;
    // The braces give font a scope of its own; without them the later case labels would jump past
    // its construction, which does not compile.
    case PreviewIcon::Zoom100: {
        drawSheet(p, QRectF(5.5, 2.5, 13, 19));
        QFont font = p.font();
        font.setPixelSize(9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(30, 80, 160));
        p.drawText(QRectF(0, 7, 24, 10), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    }
    case PreviewIcon::PrinterSetup:
        drawPrinter(p);
        p.setPen(QPen(QColor(30, 80, 160), 2));
        // Without a brush the ring stays open and the printer shows through it.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(13, 13, 8, 8));
        break;
    case PreviewIcon::Print:
        drawPrinter(p);
        break;
    case PreviewIcon::First:
        // The bar covers 5 to 7.5 and the triangle 9 to 16; Last mirrors this with the triangle at
        // 7 to 14 and the bar at 16.5 to 19.
        drawBar(p, 5);
        drawTriangle(p, 9, true);
        break;
    case PreviewIcon::Previous:
        drawTriangle(p, 8, true);
        break;
    case PreviewIcon::Next:
        drawTriangle(p, 9, false);
        break;
    case PreviewIcon::Last:
        drawTriangle(p, 7, false);
        drawBar(p, 16.5);
        break;
    case PreviewIcon::Close:
        p.setPen(QPen(QColor(190, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case PreviewIcon::Save:
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(QColor(60, 90, 160));
        p.drawRect(QRectF(3.5, 3.5, 17, 17));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 3.5, 11, 7));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(7.5, 14.5, 9, 6));
        break;
    case PreviewIcon::Open:
        p.setPen(QPen(QColor(120, 90, 20), 1));
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(QRectF(2.5, 6.5, 19, 14));
        p.drawRect(QRectF(2.5, 4.5, 7, 3));
        break;
    }
    return QIcon(pixmap);
}

PageImage::PageImage(QWidget* parent)
    : QWidget(parent)
{
    // Qt no longer erases the widget before painting, so paintEvent has to fill its whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageImage::setPage(const report::Page* page)
{
    // Just the address is kept. The page belongs to the preview's pages_ and must stay in place
    // while it is shown, so ShowPages has to follow the last added page.
    page_ = page;
    update();
}

void PageImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QColor(64, 64, 64));
    // A one-pixel outline reaches one pixel past the rectangle's width and height; without the -1
    // the right and bottom edges would fall outside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // With nothing left inside the frame the scales below would be zero or negative.
    if (!page_ || width() <= 2 || height() <= 2)
        return;
    const QSizeF mm = page_->size();
    // Pixels per millimetre inside the frame, which takes one pixel on each side: an image 795
    // wide and a page of 210 mm give 793 / 210, about 3.78.
    const double sx = (width() - 2) / mm.width();
    const double sy = (height() - 2) / mm.height();
    // Keeps the page's content off the frame.
    painter.setClipRect(rect().adjusted(1, 1, -1, -1));
    painter.translate(1, 1);
    // Stretched into the image: the vertical scale may differ a hair from
    // the horizontal one after the integer sizes.
    painter.scale(1.0, sy / sx);
    report::paintPage(painter, *page_, sx);
}

PageScrollBox::PageScrollBox(QWidget* parent)
    : QScrollArea(parent)
{
    // arrange() sizes the canvas; a resizable widget would be stretched to the box by the scroll
    // area.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    canvas_ = new QWidget;
    canvas_->setObjectName(QStringLiteral("canvas"));
    image_ = new PageImage(canvas_);
    image_->hide();
    setWidget(canvas_);
    QPalette shade = viewport()->palette();
    shade.setColor(QPalette::Window, QColor(128, 128, 128));
    viewport()->setPalette(shade);
    viewport()->setAutoFillBackground(true);
    // The canvas stays unpainted so that the grey of the viewport shows around the page.
    canvas_->setAutoFillBackground(false);
}

void PageScrollBox::showPage(const report::Page* page, QSize naturalSize, int zoom)
{
    zoom_ = zoom;
    // The 2 is the frame. A natural size of 793 by 1122 at zoom 50 gives 396 + 2 = 398 by 561 + 2
    // = 563.
    imageSize_ = QSize(naturalSize.width() * zoom / 100 + 2, naturalSize.height() * zoom / 100 + 2);
    image_->setPage(page);
    image_->resize(imageSize_);
    image_->show();
    arrange();
}

void PageScrollBox::clear()
{
    // Drops the address first, so a later repaint cannot read a page that is gone.
    image_->setPage(nullptr);
    image_->hide();
}

// The image with its margins, 20 across and 30 down; arrange() uses the same two numbers for the
// canvas.
QSize PageScrollBox::ranges() const
{
    return QSize(imageSize_.width() + 20, imageSize_.height() + 30);
}

// Scales the present zoom by the share of the range that fits. At zoom 100 with a viewport of 600
// by 450 and a range of 800 by 1125 that is 75 across and 40 down, and the smaller, 40, lets the
// whole page in.
int PageScrollBox::wholePageZoom() const
{
    const QSize range = ranges();
    const int byWidth = qRound(double(viewport()->width()) * zoom_ / range.width());
    const int byHeight = qRound(double(viewport()->height()) * zoom_ / range.height());
    return qMin(byWidth, byHeight);
}

int PageScrollBox::pageWidthZoom() const
{
    return qRound(double(viewport()->width()) * zoom_ / ranges().width());
}

// Works from the natural size and not from the image on show, so it can be asked before a page is
// displayed.
int PageScrollBox::fitZoom(QSize naturalSize, bool widthOnly) const
{
    // An empty size would lead to a division by zero below.
    if (naturalSize.isEmpty())
        return 100;
    // The room there is without scroll bars, so the answer does not depend on whether one is
    // showing now.
    QSize box = maximumViewportSize();
    if (widthOnly)
        box.rwidth() -= verticalScrollBar()->sizeHint().width();
    // 22 and 32 are the margins of 20 and 30 plus the frame's 2. A box 822 wide and a page 1000
    // wide give 80.
    const int byWidth = 100 * (box.width() - 22) / naturalSize.width();
    const int byHeight = 100 * (box.height() - 32) / naturalSize.height();
    // A box smaller than its margins would give zero or less; 1 is the floor.
    return qMax(1, widthOnly ? byWidth : qMin(byWidth, byHeight));
}

void PageScrollBox::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    arrange();
}

void PageScrollBox::arrange()
{
    // The canvas is the box itself in a direction where the image is
    // centred, otherwise the scroll range; a scroll bar that this brings in
    // narrows the box the other way, so settle both before placing.
    const QSize full = maximumViewportSize();
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();
    // In a box of 400 an image of 380 is centred and the canvas is 400; an image of 395 leaves
    // less than 10 free, so with its margin of 20 the canvas is 415 and needs a scroll bar.
    const auto extent
        = [](int image, int box, int margin) { return image < box - 10 ? box : image + margin; };
    bool vertical = false;
    bool horizontal = false;
    QSize box = full;
    // Take a box of 400 by 300, bars of 16 and an image of 385 by 400. The first pass finds the
    // vertical bar needed; that narrows the box to 384, so the second pass needs the horizontal
    // one too, and the third confirms both and stops.
    for (int pass = 0; pass < 3; ++pass) {
        box = QSize(
            full.width() - (vertical ? barWidth : 0), full.height() - (horizontal ? barHeight : 0));
        const bool needsVertical = extent(imageSize_.height(), box.height(), 30) > box.height();
        const bool needsHorizontal = extent(imageSize_.width(), box.width(), 20) > box.width();
        if (needsVertical == vertical && needsHorizontal == horizontal)
            break;
        vertical = needsVertical;
        horizontal = needsHorizontal;
    }
    // The same test as in extent, now against the settled box, so the canvas size and the image's
    // place agree.
    const bool centreX = imageSize_.width() < box.width() - 10;
    const bool centreY = imageSize_.height() < box.height() - 10;
    // Resizing the canvas changes the bars' ranges and can move them; both positions are put back
    // at the end, where setValue() limits them to the new range.
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    canvas_->resize(
        extent(imageSize_.width(), box.width(), 20), extent(imageSize_.height(), box.height(), 30));
    // Where it is not centred, the image starts at 10, which leaves 10 of the margin on the right
    // and 20 below.
    image_->move(centreX ? (box.width() - imageSize_.width()) / 2 : 10,
        centreY ? (box.height() - imageSize_.height()) / 2 : 10);
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
}

TfrmProgress::TfrmProgress(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmProgress"));
    setBorderStyle(ui::BorderStyle::Dialog);
    // The window has no close button, since its end is decided by EndProgress and not by the user.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);
    setPosition(ui::FormPosition::ScreenCenter);
    lblInfo = new QLabel(QStringLiteral("Przygotowanie wydruku ..."), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    ProgressBar1 = new StepProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // StartProgress divides this same 1000 into steps and EndProgress sets it as the full bar, so
    // the three go together.
    ProgressBar1->setRange(0, 1000);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInfo);
    layout->addWidget(ProgressBar1);
    setMinimumWidth(300);
}

TfrmWydruku::TfrmWydruku(QWidget* owner)
    : ui::Form(owner, ui::FormStyle::MdiChild)
{
    setObjectName(QStringLiteral("frmWydruku"));
    setWindowTitle(PreviewCaption);
    setKeyPreview(true);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    // Makes the tool buttons alike; where each one stands in the panel is decided further down by
    // the calls of row, not by the order of creation.
    const auto tool = [this](PreviewIcon icon, const QString& hint, const char* name,
                          void (TfrmWydruku::*handler)()) {
        auto* button = new QToolButton(Panel1);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setIcon(previewIcon(icon));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(hint);
        ui::on(button, &QToolButton::clicked, this, handler);
        return button;
    };
    Zoomin = tool(
        PreviewIcon::ZoomIn, QStringLiteral("Powiększenie"), "Zoomin", &TfrmWydruku::ZoominClick);
    ZoomOut = tool(PreviewIcon::ZoomOut, QStringLiteral("Pomniejszenie"), "ZoomOut",
        &TfrmWydruku::ZoomOutClick);
    Kartka = tool(PreviewIcon::WholePage, QStringLiteral("Wygląd całej strony"), "Kartka",
        &TfrmWydruku::KartkaClick);
    Drukarka_Setup = tool(PreviewIcon::PrinterSetup, QStringLiteral("Ustawienie drukarki"),
        "Drukarka_Setup", &TfrmWydruku::Drukarka_SetupClick);
    Do_szerokosci = tool(PreviewIcon::PageWidth, QStringLiteral("Widok wydruku do szerokosci okna"),
        "Do_szerokosci", &TfrmWydruku::Do_szerokosciClick);
    Zoom_100 = tool(PreviewIcon::Zoom100, QStringLiteral("Widok normalny "), "Zoom_100",
        &TfrmWydruku::Zoom_100Click);
    Wydruk
        = tool(PreviewIcon::Print, QStringLiteral("Wydruk"), "Wydruk", &TfrmWydruku::WydrukClick);
    Pierwsza = tool(PreviewIcon::First, QStringLiteral("Pierwsza strona wydruku"), "Pierwsza",
        &TfrmWydruku::PierwszaClick);
    Poprzednia = tool(PreviewIcon::Previous, QStringLiteral("Poprzednia strona wydruku"),
        "Poprzednia", &TfrmWydruku::PoprzedniaClick);
    Nastepna = tool(PreviewIcon::Next, QStringLiteral("Następna strona wydruku"), "Nastepna",
        &TfrmWydruku::NastepnaClick);
    Ostatnia = tool(PreviewIcon::Last, QStringLiteral("Ostatnia strona wydruku"), "Ostatnia",
        &TfrmWydruku::OstatniaClick);
    Koniec
        = tool(PreviewIcon::Close, QStringLiteral("Anuluj"), "Koniec", &TfrmWydruku::KoniecClick);
    // The caption wraps so that the tool panel stays narrow.
    chbSelect = new QCheckBox(QStringLiteral("Zaznacznanie\nstrony do\nwydruku"), Panel1);
    chbSelect->setObjectName(QStringLiteral("chbSelect"));
    chbSelect->setToolTip(QStringLiteral("Zaznacznanie strony do wydruku"));
    // Stays disabled until showCurrent has a page whose selection it can show.
    chbSelect->setEnabled(false);
    // clicked and not toggled, so that showCurrent can set the box for a new page without this
    // handler writing into the header.
    ui::on(chbSelect, &QCheckBox::clicked, this, &TfrmWydruku::chbSelectClick);

    auto* tools = new QVBoxLayout(Panel1);
    tools->setContentsMargins(4, 4, 4, 4);
    tools->setSpacing(2);
    const auto row = [tools](QToolButton* a, QToolButton* b) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(2);
        pair->addWidget(a);
        pair->addWidget(b);
        tools->addLayout(pair);
    };
    row(Zoomin, ZoomOut);
    row(Kartka, Do_szerokosci);
    row(Zoom_100, Drukarka_Setup);
    tools->addSpacing(8);
    row(Pierwsza, Poprzednia);
    row(Nastepna, Ostatnia);
    tools->addSpacing(8);
    row(Wydruk, Koniec);
    tools->addSpacing(12);
    tools->addWidget(chbSelect);
    tools->addStretch(1);

    ScrollBox1 = new PageScrollBox(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    Image1 = ScrollBox1->image();
    Image1->setObjectName(QStringLiteral("Image1"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Zaznaczona1 = ui::addMenuItem(
        PopupMenu1, "Zaznaczona1", QStringLiteral("Zaznaczona do wydruku"), Qt::Key_Space);
    Zaznaczona1->setCheckable(true);
    Zaznaczona1->setChecked(true);
    PopupMenu1->addSeparator();
    Pierwsza1 = ui::addMenuItem(PopupMenu1, "Pierwsza1", QStringLiteral("Pierwsza"), Qt::Key_Home);
    Poprzednia1
        = ui::addMenuItem(PopupMenu1, "Poprzednia1", QStringLiteral("Poprzednia"), Qt::Key_PageUp);
    Nastepna1
        = ui::addMenuItem(PopupMenu1, "Nastepna1", QStringLiteral("Następna"), Qt::Key_PageDown);
    Ostatnia1 = ui::addMenuItem(PopupMenu1, "Ostatnia1", QStringLiteral("Ostatnia"), Qt::Key_End);
    PopupMenu1->addSeparator();
    Powieksz1 = ui::addMenuItem(PopupMenu1, "Powieksz1", QStringLiteral("Powiększ"), {});
    Pomniejsz1 = ui::addMenuItem(PopupMenu1, "Pomniejsz1", QStringLiteral("Pomniejsz"), {});
    ui::connectGuarded(Zaznaczona1, &QAction::triggered, this, [this] {
        // Being checkable, the item has already flipped its own mark when it is triggered. With no
        // page on show the mark is set back to that of the check box.
        if (!chbSelect->isEnabled()) {
            Zaznaczona1->setChecked(chbSelect->isChecked());
            return;
        }
        chbSelect->toggle();
        // Called by hand because toggle() does not emit clicked.
        chbSelectClick();
    });
    ui::on(Pierwsza1, &QAction::triggered, this, &TfrmWydruku::PierwszaClick);
    ui::on(Poprzednia1, &QAction::triggered, this, &TfrmWydruku::PoprzedniaClick);
    ui::on(Nastepna1, &QAction::triggered, this, &TfrmWydruku::NastepnaClick);
    ui::on(Ostatnia1, &QAction::triggered, this, &TfrmWydruku::OstatniaClick);
    ScrollBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in the box's own coordinates, while popup() wants those of the screen.
    connect(ScrollBox1, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& at) { PopupMenu1->popup(ScrollBox1->mapToGlobal(at)); });

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(ScrollBox1, 1);
    resize(800, 600);

    onShow = [this] {
        // Once placing has succeeded, showing the window again leaves its position alone; after a
        // failure the next show tries again.
        if (!placed_)
            placed_ = PlaceMdiBrowse(*this);
    };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    onClose = [this](ui::CloseAction& action) {
        // Closing destroys the form, unlike hiding, so the next OpenPreview builds a new one with
        // its pages empty.
        action = ui::CloseAction::Free;
        emit closed();
    };
    onActivate = [this] { publishStatus(); };
    // An empty text takes this preview's page count out of the status while another window is
    // active.
    onDeactivate = [this] { emit statusTextChanged(QString()); };
    onDestroy = [this] {
        // The progress window may still be open when the preview goes, and its pointer is held
        // here alone.
        if (progress_)
            progress_->free();
        // Compared first, so that a preview that is not the current one leaves the pointer as it
        // is.
        if (frmWydruku == this)
            frmWydruku = nullptr;
    };
}

TfrmWydruku::~TfrmWydruku()
{
    // If onDestroy has already cleared the pointer, the comparison fails and nothing happens.
    if (frmWydruku == this)
        frmWydruku = nullptr;
}

// Pages and headers are emptied together to keep their indexes in step. currentNo_ 0 means that no
// page is shown; the zoom is left for ShowPages to reset.
void TfrmWydruku::ClearPages()
{
    pages_ = report::Document();
    headers_.clear();
    buffer_ = PreviewPageHeader();
    currentNo_ = 0;
    incomplete_ = false;
    ScrollBox1->clear();
    chbSelect->setEnabled(false);
    updateCaption();
}

// A report that fails leaves prepared empty, so the AddPages call at the end adds nothing, while
// pages of earlier reports stay. The preview is marked incomplete and goes on accepting reports.
void TfrmWydruku::AddReport(report::Report& Report)
{
    report::Document prepared;
    try {
        prepared = Report.prepare();
    } catch (const db::SilentAbort&) {
        // Handled ahead of the general case: the title gets its mark, but no message appears.
        incomplete_ = true;
    } catch (const std::exception& e) {
        incomplete_ = true;
        // Done before the message opens, so the title behind it already carries the mark.
        updateCaption();
        const QString title = Report.title.isEmpty()
            ? QStringLiteral("Nie udało się przygotować wydruku.")
            : QStringLiteral("Nie udało się przygotować wydruku \"%1\".").arg(Report.title);
        ShowError(title + QStringLiteral("\r\n") + ui::exceptionText(std::current_exception())
            + QStringLiteral("\r\nPodgląd nie zawiera stron tego wydruku."));
    }
    updateCaption();
    AddPages(prepared);
}

void TfrmWydruku::AddPages(const report::Document& Document)
{
    // The first title that is not empty names the whole preview, and later the print job and its
    // PDF file.
    if (pages_.title.isEmpty())
        pages_.title = Document.title;
    // Pixels per millimetre of the screen: at 96 dpi 96 / 25.4 is about 3.78, so an A4 page of 210
    // by 297 gets 793 by 1122, the fractions cut off.
    const double xPerMm = logicalDpiX() / 25.4;
    const double yPerMm = logicalDpiY() / 25.4;
    for (const report::Page& page : Document.pages) {
        PreviewPageHeader header;
        // Numbering runs on across reports: after three pages the next report starts at 4.
        header.PageNo = int(headers_.size()) + 1;
        header.Orientation = page.orientation == QPageLayout::Landscape ? 1 : 0;
        const QSizeF size = page.size();
        header.Width = int(size.width() * xPerMm);
        header.Height = int(size.height() * yPerMm);
        header.Selected = true;
        headers_.append(header);
        pages_.pages.append(page);
    }
}

void TfrmWydruku::ShowPages()
{
    // With no pages this stays 0 and showCurrent clears the view.
    currentNo_ = headers_.isEmpty() ? 0 : 1;
    zoom_ = 100;
    showCurrent();
}

void TfrmWydruku::StartProgress(int Count)
{
    // A progress window left from an earlier start is freed, so that there is one at a time.
    if (progress_)
        progress_->free();
    progress_ = ui::createForm<TfrmProgress>();
    progress_->setWindowTitle(QString());
    progress_->ProgressBar1->setValue(0);
    // Whole-number division: three reports give steps of 333 and end at 999, and EndProgress fills
    // the rest. A count of zero or less makes one step the whole bar.
    progressStep_ = Count > 0 ? 1000 / Count : 1000;
    progress_->ProgressBar1->setStep(progressStep_);
    progress_->show();
}

void TfrmWydruku::StepProgress()
{
    // Without a started progress window a step does nothing, so callers need not check.
    if (progress_)
        progress_->ProgressBar1->stepIt();
}

void TfrmWydruku::EndProgress()
{
    if (!progress_)
        return;
    progress_->ProgressBar1->setValue(1000);
    // Lets the full bar be painted before the window is hidden on the next line.
    QCoreApplication::processEvents();
    progress_->hide();
    progress_->release();
    // From here on steps do nothing, and onDestroy has no window left to free.
    progress_ = nullptr;
}

// PageNo counts from 1, and a number outside the pages throws. The reference returned is to
// buffer_, which the next GetPage or ClearPages overwrites; copy the header to keep it longer.
const PreviewPageHeader& TfrmWydruku::GetPage(int PageNo)
{
    if (PageNo < 1 || PageNo > headers_.size())
        throw sys::Error(QStringLiteral("Nie ma strony %1 w podglądzie wydruków.").arg(PageNo));
    buffer_ = headers_.at(PageNo - 1);
    return buffer_;
}

QString TfrmWydruku::StatusText() const
{
    // The second of five pages reads "Str 2/5", an empty preview "Str 0/0".
    QString text = QStringLiteral("Str %1/%2").arg(currentNo_).arg(headers_.size());
    if (incomplete_)
        text += PreviewIncompleteMark;
    return text;
}

// Entry i belongs to page i of pages_, the pairing that printing and PrintJobs depend on.
QList<bool> TfrmWydruku::SelectedPages() const
{
    QList<bool> selected;
    selected.reserve(headers_.size());
    for (const PreviewPageHeader& header : headers_)
        selected.append(header.Selected);
    return selected;
}

// Plans from the same pages and selection that WydrukClick prints, without printing anything.
QList<report::PrintJob> TfrmWydruku::PrintJobs() const
{
    if (headers_.isEmpty())
        return {};
    return report::planPrintJobs(pages_, SelectedPages());
}

void TfrmWydruku::showCurrent()
{
    // Tested before GetPage, which would throw for page 0 of an empty preview.
    if (currentNo_ < 1 || currentNo_ > headers_.size()) {
        ScrollBox1->clear();
        chbSelect->setEnabled(false);
        publishStatus();
        return;
    }
    const PreviewPageHeader& header = GetPage(currentNo_);
    // The limits are applied here, so the handlers may compute a zoom without checking its range
    // themselves.
    zoom_ = qBound(10, zoom_, 200);
    ScrollBox1->showPage(
        &pages_.pages.at(currentNo_ - 1), QSize(header.Width, header.Height), zoom_);
    chbSelect->setEnabled(true);
    // Setting the marks emits neither clicked nor triggered, so changing the page does not alter a
    // selection.
    chbSelect->setChecked(header.Selected);
    Zaznaczona1->setChecked(header.Selected);
    publishStatus();
}

void TfrmWydruku::updateCaption()
{
    setWindowTitle(incomplete_ ? PreviewCaption + PreviewIncompleteMark : PreviewCaption);
}

void TfrmWydruku::publishStatus()
{
    emit statusTextChanged(StatusText());
}

void TfrmWydruku::ZoominClick()
{
    if (zoom_ >= 100)
        return;
    // From 60 upwards the step is 20, below that 7: 59 goes to 66, 86 and then 100, where this
    // button stops. Larger values can come from fitting the page to the window.
    zoom_ = qMin(100, zoom_ + (zoom_ >= 60 ? 20 : 7));
    showCurrent();
}

void TfrmWydruku::ZoomOutClick()
{
    // 100 goes to 80, 60, 40, 33, 26, 19 and 12; the next step gives 5, which showCurrent raises
    // to 10.
    zoom_ -= zoom_ >= 60 ? 20 : 7;
    showCurrent();
}

void TfrmWydruku::KartkaClick()
{
    // Computed from the image now on show, so it has to be read before showCurrent resizes it.
    zoom_ = ScrollBox1->wholePageZoom();
    showCurrent();
}

void TfrmWydruku::Do_szerokosciClick()
{
    zoom_ = ScrollBox1->pageWidthZoom();
    showCurrent();
}

void TfrmWydruku::Zoom_100Click()
{
    zoom_ = 100;
    showCurrent();
}

void TfrmWydruku::PierwszaClick()
{
    if (headers_.isEmpty())
        return;
    currentNo_ = 1;
    showCurrent();
}

void TfrmWydruku::PoprzedniaClick()
{
    // Covers the first page and also 0, the empty preview.
    if (currentNo_ <= 1)
        return;
    --currentNo_;
    showCurrent();
}

void TfrmWydruku::NastepnaClick()
{
    // An empty preview stops here as well, since 0 is not below 0.
    if (currentNo_ >= headers_.size())
        return;
    ++currentNo_;
    showCurrent();
}

void TfrmWydruku::OstatniaClick()
{
    if (headers_.isEmpty())
        return;
    currentNo_ = int(headers_.size());
    showCurrent();
}

void TfrmWydruku::WydrukClick()
{
    if (headers_.isEmpty())
        return;
    // Set before the check, because PrinterHasDestination compares this name with the document a
    // PDF file was chosen for, and the setup proposes a file after it.
    CurrentPrinter().setDocName(pages_.title);
    if (!PrinterHasDestination(CurrentPrinter()))
        return;
    // Starts after the check, so the wait cursor does not cover the setup dialog.
    ui::WaitCursor wait;
    report::printDocument(pages_, CurrentPrinter(), SelectedPages());
}

void TfrmWydruku::Drukarka_SetupClick()
{
    CurrentPrinter().setDocName(pages_.title);
    ExecutePrinterSetup(CurrentPrinter());
}

void TfrmWydruku::KoniecClick()
{
    close();
}

void TfrmWydruku::chbSelectClick()
{
    if (currentNo_ < 1 || currentNo_ > headers_.size())
        return;
    // Stores the choice with the page, so it is still there when the user turns back to it.
    headers_[currentNo_ - 1].Selected = chbSelect->isChecked();
    // Changing an action's mark does not emit triggered, so the menu item and the check box do not
    // set each other off.
    Zaznaczona1->setChecked(chbSelect->isChecked());
}

void TfrmWydruku::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Tells the plus and minus of the keypad, which zoom, from those of the main keys, which are
    // passed on.
    const bool keypad = Shift.testFlag(Qt::KeypadModifier);
    switch (Key) {
    case Qt::Key_Escape:
        // Cleared before the close, and the function returns right after it, because closing frees
        // this form.
        Key = 0;
        KoniecClick();
        return;
    case Qt::Key_Home:
        PierwszaClick();
        break;
    case Qt::Key_End:
        OstatniaClick();
        break;
    case Qt::Key_Up:
    case Qt::Key_PageDown:
        NastepnaClick();
        break;
    case Qt::Key_Down:
    case Qt::Key_PageUp:
        PoprzedniaClick();
        break;
    case Qt::Key_Space:
        // Goes through the menu item, so the key follows the same rule while no page is shown.
        Zaznaczona1->trigger();
        break;
    case Qt::Key_Plus:
        if (!keypad)
            return;
        ZoominClick();
        break;
    case Qt::Key_Minus:
        if (!keypad)
            return;
        ZoomOutClick();
        break;
    default:
        return;
    }
    // Reached by the keys acted on above; 0 marks the key as used, while the early returns leave
    // it to others.
    Key = 0;
}

// onCreated runs for a new window alone, so connections made in it are not doubled when the
// preview is used again.
TfrmWydruku* OpenPreview(const std::function<void(TfrmWydruku&)>& onCreated)
{
    if (frmWydruku) {
        frmWydruku->bringToFront();
        // Hides the previous print's page at once; the image comes back when ShowPages displays
        // the new pages.
        frmWydruku->Image1->hide();
    } else {
        frmWydruku = ui::createForm<TfrmWydruku>();
        if (onCreated)
            onCreated(*frmWydruku);
    }
    // Both paths end with an empty preview, so the caller's pages do not mix with those of an
    // earlier print.
    frmWydruku->ClearPages();
    return frmWydruku;
}

PreviewProgress::PreviewProgress(TfrmWydruku& preview, int count)
    : preview_(&preview)
{
    preview.StartProgress(count);
}

// Closes the progress window when the scope is left, also when an exception ends the preparation
// early.
PreviewProgress::~PreviewProgress()
{
    if (preview_)
        preview_->EndProgress();
}

void PreviewProgress::step()
{
    if (preview_)
        preview_->StepProgress();
}
