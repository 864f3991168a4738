/*
 * Paints the program's emblem with drawing calls and builds the start-up window that shows it
 * above two lines of text. The constructor lays out everything but the firm's name. That text
 * comes with the call that shows the window, which sets it before painting.
 */
#include "mainwindow/splash.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

QPixmap logoEmblem()
{
    QPixmap pixmap(96, 96);
    // A new pixmap holds undefined pixels, so without this fill the corners outside the rounded
    // tile could show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient tile(0, 0, 0, 96);
    tile.setColorAt(0, QColor(30, 110, 190));
    tile.setColorAt(1, QColor(0, 60, 120));
    painter.setBrush(tile);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 92, 92), 16, 16);
    painter.setBrush(QColor(255, 255, 255, 90));
    // The bars share the baseline y = 82: for i = 0 the bar is 14 high at x 16 with its top at 68,
    // for i = 3 it is 50 high at x 67 with its top at 32.
    for (int i = 0; i < 4; ++i) {
        const int height = 14 + i * 12;
        painter.drawRect(QRectF(16 + i * 17, 82 - height, 12, height));
    }
    QFont font(QStringLiteral("DejaVu Sans"), 40, QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 96, 90), Qt::AlignCenter, QStringLiteral("Z"));
    return pixmap;
}

TSplashForm1::TSplashForm1(QWidget* owner)
    : ui::Form(owner, ui::FormStyle::StayOnTop)
{
    setObjectName(QStringLiteral("SplashForm1"));
    setBorderStyle(ui::BorderStyle::None);
    setPosition(ui::FormPosition::ScreenCenter);
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#SplashForm1 { background: white; border: 1px solid #7f9db9; }"));
    setFixedSize(420, 260);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(logoEmblem());
    Image1->setAlignment(Qt::AlignCenter);
    Label1 = new QLabel(QStringLiteral("ZENTARA dla"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont big = Label1->font();
    big.setPointSize(20);
    big.setBold(true);
    Label1->setFont(big);
    QPalette blue = Label1->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 70, 140));
    Label1->setPalette(blue);
    lblFirma = new QLabel(this);
    lblFirma->setObjectName(QStringLiteral("lblFirma"));
    lblFirma->setWordWrap(true);
    QFont firm = lblFirma->font();
    firm.setPointSize(12);
    lblFirma->setFont(firm);
    for (QLabel* l : {Label1, lblFirma})
        l->setAlignment(Qt::AlignCenter);
    layout->addWidget(Image1);
    layout->addWidget(Label1);
    layout->addWidget(lblFirma);
    layout->addStretch(1);
}

void TSplashForm1::ShowNow(const QString& firmName)
{
    lblFirma->setText(firmName);
    show();
    repaint();
    // User input stays queued here, so a click or key is not handled in the middle of the
    // start-up.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
