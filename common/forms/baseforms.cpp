/*
 * Builds three form frames from the same small helpers: a fixed panel above, a stretching middle
 * and a fixed button row below. The constructors create the widgets and leave the content to
 * descendants. In the editor and the dialog the buttons are positioned by FormResize, which runs
 * from the resize and show handlers, while the browser leaves its buttons to a layout. A browser's
 * window size comes from MdiBrowseRect through PlaceMdiBrowse, and is applied a second time on
 * showing when the MDI frame did not exist at the first call.
 */
#include "common/forms/baseforms.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/sys/error.h"
#include "platform/ui/exceptions.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

namespace {

// The forms' standard button is 75 x 25 pixels; the button panels are sized to it.
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
// Room for a button with equal margins: 8 above + 25 + 8 below = 41. The buttons' y of 8 and the
// browser's layout margins rely on this sum.
constexpr int PanelHeight = 41;

QFrame* makePanel(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

// A plain child widget does not fill its background from the palette by default, so without
// autoFillBackground the colour would not show.
void paint(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

void sinkPanel(QFrame* frame)
{
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
}

ui::Button* makeButton(
    const QString& caption, QWidget* parent, const char* name, ui::ModalResult result)
{
    auto* button = new ui::Button(caption, parent, result);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(ButtonWidth, ButtonHeight);
    return button;
}

// Dialog border without any border icon, centred on the desktop.
void frameAsDialog(ui::Form& form)
{
    form.setBorderStyle(ui::BorderStyle::Dialog);
    // An MDI child takes the border style only; its flags and screen position stay untouched,
    // since its place is set by PlaceMdiBrowse.
    if (form.formStyle() == ui::FormStyle::MdiChild)
        return;
    form.setWindowFlag(Qt::WindowCloseButtonHint, false);
    form.setWindowFlag(Qt::WindowSystemMenuHint, false);
    form.setPosition(ui::FormPosition::ScreenCenter);
}

} // namespace

// A QPointer turns null by itself when the remembered control is destroyed, so closing a form
// leaves no dangling pointer here.
QPointer<QWidget> NilEscapeControl;

// A main window 1024 wide and 768 high with a visible 22-pixel menu gives width 1012 and height
// 746 - MainTopHeight.
QRect MdiBrowseRect()
{
    QMdiArea* area = ui::mdiArea();
    if (!area)
        return {};
    QWidget* main = area->window();
    int clientHeight = main->height();
    if (auto* window = qobject_cast<QMainWindow*>(main)) {
        // isVisibleTo asks whether the menu would show once the window does, so its height is
        // subtracted even while the main window is still hidden.
        QWidget* menu = window->menuWidget();
        if (menu && menu->isVisibleTo(window))
            clientHeight -= menu->height();
    }
    return QRect(0, 0, main->width() - 12, clientHeight - MainTopHeight);
}

bool PlaceMdiBrowse(ui::Form& form)
{
    const QRect rect = MdiBrowseRect();
    // isNull holds when width and height are both 0, as in the default rect that MdiBrowseRect
    // returns without an MDI area.
    if (rect.isNull())
        return false;
    form.frame()->setGeometry(rect);
    return true;
}

TfrmEditSzablon::TfrmEditSzablon(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmEditSzablon"));
    frameAsDialog(*this);
    setKeyPreview(true);

    pnlTop = makePanel(this, "pnlTop");
    pnlTop->setFixedHeight(PanelHeight);
    pnlCaption = makePanel(pnlTop, "pnlCaption");
    sinkPanel(pnlCaption);
    paint(pnlCaption, QColor(0, 255, 255));
    lblCaption = new QLabel(pnlCaption);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setAlignment(Qt::AlignCenter);
    QFont captionFont = lblCaption->font();
    captionFont.setBold(true);
    lblCaption->setFont(captionFont);
    auto* captionLayout = new QHBoxLayout(pnlCaption);
    captionLayout->setContentsMargins(4, 2, 4, 2);
    captionLayout->addWidget(lblCaption);
    auto* topLayout = new QHBoxLayout(pnlTop);
    topLayout->setContentsMargins(4, 4, 4, 4);
    topLayout->addWidget(pnlCaption);

    pnlCenter = makePanel(this, "pnlCenter");
    pnlCenter->setContentsMargins(10, 10, 10, 10);

    // The buttons are placed by FormResize, not by a layout.
    pnlBottom = makePanel(this, "pnlBottom");
    pnlBottom->setFixedHeight(PanelHeight);
    btnOK = makeButton(QStringLiteral("&Zatwierdź"), pnlBottom, "btnOK", ui::ModalResult::Yes);
    btnAnuluj
        = makeButton(QStringLiteral("&Anuluj"), pnlBottom, "btnAnuluj", ui::ModalResult::Cancel);
    // Both buttons start at x = 0, one over the other. FormResize changes x alone and keeps this
    // y, so the vertical position is decided here.
    btnOK->move(0, 8);
    btnAnuluj->move(0, 8);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    // The stretch factor gives the spare height to pnlCenter, while the panels above and below
    // keep their fixed 41 pixels.
    layout->addWidget(pnlCenter, 1);
    layout->addWidget(pnlBottom);
    resize(400, 300);

    onResize = [this] { FormResize(); };
    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

TEditFormState TfrmEditSzablon::PrepareAppend()
{
    FormState = efsAppend;
    return FormState;
}

TEditFormState TfrmEditSzablon::PrepareEdit()
{
    FormState = efsEdit;
    return FormState;
}

// At width 400 btnOK starts at 200 - 75 - 2 = 123 and ends at 198, and btnAnuluj starts at 123 +
// 75 + 4 = 202, so the gap is centred on 200. btnOK has to move first, as the second position is
// computed from it.
void TfrmEditSzablon::FormResize()
{
    btnOK->move(width() / 2 - btnOK->width() - 2, btnOK->y());
    btnAnuluj->move(btnOK->x() + btnOK->width() + 4, btnAnuluj->y());
}

void TfrmEditSzablon::FormShow()
{
    FormResize();
}

// Key is passed on by reference, so a change made by HandleFormKeyDown reaches the caller of
// onKeyDown.
void TfrmEditSzablon::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    HandleFormKeyDown(*this, Key, Shift, NilEscapeControl);
}

TfrmDialogSzablon::TfrmDialogSzablon(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmDialogSzablon"));
    frameAsDialog(*this);

    // The caption panel's colour, stored as 12639424 (blue-green-red 0xC0DCC0).
    pnlCaption = new QLabel(QStringLiteral("CAPTION"), this);
    pnlCaption->setObjectName(QStringLiteral("pnlCaption"));
    pnlCaption->setAlignment(Qt::AlignCenter);
    pnlCaption->setFixedHeight(PanelHeight);
    sinkPanel(pnlCaption);
    paint(pnlCaption, QColor(0xC0, 0xDC, 0xC0));
    QFont captionFont = pnlCaption->font();
    captionFont.setBold(true);
    pnlCaption->setFont(captionFont);

    pnlCenter = makePanel(this, "pnlCenter");
    pnlCenter->setContentsMargins(10, 10, 10, 10);

    pnlBottom = makePanel(this, "pnlBottom");
    pnlBottom->setFixedHeight(PanelHeight);
    bbnOK = makeButton(QStringLiteral("&Zatwierdź"), pnlBottom, "bbnOK", ui::ModalResult::Yes);
    bbnAnuluj
        = makeButton(QStringLiteral("&Anuluj"), pnlBottom, "bbnAnuluj", ui::ModalResult::Cancel);
    bbnOK->move(0, 8);
    bbnAnuluj->move(0, 8);
    setCancelButton(bbnAnuluj);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlCaption);
    layout->addWidget(pnlCenter, 1);
    layout->addWidget(pnlBottom);
    resize(400, 250);

    onResize = [this] { FormResize(); };
    onShow = [this] { FormShow(); };
}

// Uses fixed distances instead of the button width: at width 400 bbnOK starts at 108 and bbnAnuluj
// at 202, leaving 202 - (108 + 75) = 19 pixels between them. A different ButtonWidth changes that
// gap.
void TfrmDialogSzablon::FormResize()
{
    bbnOK->move(width() / 2 - 92, bbnOK->y());
    bbnAnuluj->move(bbnOK->x() + 94, bbnAnuluj->y());
}

void TfrmDialogSzablon::FormShow()
{
    FormResize();
}

TfrmBrowseSzablon::TfrmBrowseSzablon(QWidget* owner, ui::FormStyle style)
    : ui::Form(owner, style)
{
    setObjectName(QStringLiteral("frmBrowseSzablon"));
    frameAsDialog(*this);

    // Created before the grid, which is bound to it below; both belong to the form's object tree
    // and are deleted with it.
    dsrBrowse = new db::DataSource(nullptr, this);
    dsrBrowse->setObjectName(QStringLiteral("dsrBrowse"));

    pnlTop = makePanel(this, "pnlTop");
    pnlTop->setFixedHeight(PanelHeight);

    pnlClient = makePanel(this, "pnlClient");
    grdBrowse = new ui::DbGrid(pnlClient);
    grdBrowse->setObjectName(QStringLiteral("grdBrowse"));
    grdBrowse->setColor(QColor(255, 255, 225));
    grdBrowse->setDataSource(dsrBrowse);
    grdBrowse->setShowIndicator(true);
    grdBrowse->setShowGrid(true);
    grdBrowse->horizontalHeader()->setVisible(true);
    grdBrowse->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    auto* clientLayout = new QVBoxLayout(pnlClient);
    clientLayout->setContentsMargins(10, 10, 10, 10);
    clientLayout->addWidget(grdBrowse);

    pnlBottom = makePanel(this, "pnlBottom");
    pnlBottom->setFixedHeight(PanelHeight);
    // Edit, add and delete carry no modal result and get no handler here, so a descendant has to
    // connect them. Only bbtAnuluj comes with a result.
    bbtEdit = makeButton(QStringLiteral("&Edytuj"), pnlBottom, "bbtEdit", ui::ModalResult::None);
    bbtDodaj = makeButton(QStringLiteral("&Dodaj"), pnlBottom, "bbtDodaj", ui::ModalResult::None);
    bbtUsun = makeButton(QStringLiteral("&Usuń"), pnlBottom, "bbtUsun", ui::ModalResult::None);
    bbtAnuluj
        = makeButton(QStringLiteral("Za&mknij"), pnlBottom, "bbtAnuluj", ui::ModalResult::Cancel);
    setCancelButton(bbtAnuluj);
    auto* buttons = new QHBoxLayout(pnlBottom);
    buttons->setContentsMargins(10, 8, 10, 8);
    buttons->setSpacing(4);
    buttons->addWidget(bbtEdit);
    buttons->addWidget(bbtDodaj);
    buttons->addWidget(bbtUsun);
    // The stretch takes the free width, keeping the three record buttons at the left and the
    // closing button at the right edge.
    buttons->addStretch(1);
    buttons->addWidget(bbtAnuluj);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    layout->addWidget(pnlClient, 1);
    layout->addWidget(pnlBottom);
    resize(600, 400);
}

// The call is virtual, so it reaches the descendant's BuildColumns; a descendant's override that
// omits the inherited call gets no columns from here.
void TfrmBrowseSzablon::PrepareBrowse()
{
    BuildColumns();
}

void TfrmBrowseSzablon::BuildColumns()
{
    // className() puts the form's class into the message, which tells which descendant lacks the
    // override.
    throw sys::Error(
        QStringLiteral("Wywołanie metody abstrakcyjnej BuildColumns (%1).").arg(className()));
}

// Sets the flag when an MDI child has no frame yet, and clears it otherwise. The placement is
// tried at once in both cases; showEvent repeats it for the flagged one.
void TfrmBrowseSzablon::UstawRozmiarOkna()
{
    placeOnShow_ = formStyle() == ui::FormStyle::MdiChild && !mdiSubWindow();
    PlaceMdiBrowse(*this);
}

void TfrmBrowseSzablon::showEvent(QShowEvent* event)
{
    ui::Form::showEvent(event);
    // If the frame is still absent, the flag survives until a later show. Once the frame exists
    // the flag is cleared, so showing the window again does not undo a size the user has given it.
    if (placeOnShow_ && mdiSubWindow()) {
        placeOnShow_ = false;
        PlaceMdiBrowse(*this);
    }
}
