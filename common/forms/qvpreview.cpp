/*
 * Shows a single report page by page and lets the user zoom, print, save it or open another from a
 * file. Both constructors go through build(); one already has its pages, the other leaves them to
 * PrepareReport on the first activation. Paging sets page_ and ends in showPage, which refits the
 * zoom and then refreshes the page text and buttons. Zooming ends in setZoom, which hands the
 * current page to the scroll box. page_ counts from 1, and 0 stands for no page, so it must be
 * tested before document_.pages is indexed.
 */
#include "common/forms/qvpreview.h"

#include "common/forms/wydrukdialog.h"
#include "common/msgbox.h"
#include "platform/db/error.h"
#include "platform/report/render.h"
#include "platform/report/report.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/waitcursor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

// The extern declaration in the header gives this const external linkage; without it the constant
// would be local to this file. It has no leading dot because the dialog filters add "*."
// themselves.
const QString ReportFileExt = QStringLiteral("zrp");

namespace {

const QString PreparingText
    = QStringLiteral("Wydruk jest jeszcze przygotowywany. Proszę spróbować za chwilę.");

// Limits in percent, applied in setZoom: zooming out from 12 asks for 7 and gets 10.
constexpr int MinZoom = 10;
constexpr int MaxZoom = 400;

} // namespace

// Keeps only the address of the report. prepared_ stays false, so the first activation starts the
// preparation.
TQvPreview1::TQvPreview1(QWidget* Owner, report::Report& Report)
    : ui::Form(Owner)
    , report_(&Report)
    , caption_(Report.title)
{
    build();
}

// The title is read from document_, not from the parameter, which has been moved from by then.
// This relies on document_ being declared before caption_ in the class. With prepared_ true,
// activation prepares nothing.
TQvPreview1::TQvPreview1(QWidget* Owner, report::Document Document)
    : ui::Form(Owner)
    , document_(std::move(Document))
    , caption_(document_.title)
    , prepared_(true)
{
    build();
    // build() filled in the page text while page_ was still 0, so the page is chosen and shown
    // only now.
    page_ = document_.pageCount() > 0 ? 1 : 0;
    StatusPanel1->setText(QStringLiteral("100%"));
    showPage();
}

// Creates the widgets, lays them out and assigns the event hooks last, because the hooks reach
// widgets such as QRPreview and the zoom buttons.
void TQvPreview1::build()
{
    setObjectName(QStringLiteral("QvPreview1"));
    setKeyPreview(true);
    updateCaption();

    pnlTop = new QFrame(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    pnlTop->setFixedHeight(2);
    pnlRight = new QFrame(this);
    pnlRight->setObjectName(QStringLiteral("pnlRight"));
    pnlRight->setFixedWidth(2);
    pnlClient = new QFrame(this);
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    QRPreview = new PageScrollBox(pnlClient);
    QRPreview->setObjectName(QStringLiteral("QRPreview"));
    auto* clientLayout = new QVBoxLayout(pnlClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(QRPreview);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(QStringLiteral("0%"), StatusBar);
    StatusPanel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusPanel1->setMinimumWidth(50);
    StatusPanel2 = new QLabel(QStringLiteral("Page"), StatusBar);
    StatusBar->addWidget(StatusPanel1);
    StatusBar->addWidget(StatusPanel2, 1);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setOrientation(Qt::Vertical);
    ToolBar1->setIconSize(QSize(24, 24));
    // Makes one button, appends it to the toolbar and connects its click to a member function. The
    // order of the calls below is therefore the order on the bar. Only the three zoom mode buttons
    // are checkable, since they show a lasting state.
    const auto tool = [this](PreviewIcon icon, const QString& hint, const char* name,
                          void (TQvPreview1::*handler)(), bool checkable = false) {
        auto* button = new QToolButton(ToolBar1);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoRaise(true);
        button->setIcon(previewIcon(icon));
        button->setIconSize(QSize(24, 24));
        button->setToolTip(hint);
        button->setCheckable(checkable);
        ToolBar1->addWidget(button);
        ui::on(button, &QToolButton::clicked, this, handler);
        return button;
    };
    tbnZoomToFit = tool(PreviewIcon::WholePage, QStringLiteral("Cała strona"), "tbnZoomToFit",
        &TQvPreview1::tbnZoomToFitClick, true);
    tbnZoomTo100 = tool(PreviewIcon::Zoom100, QStringLiteral("100%"), "tbnZoomTo100",
        &TQvPreview1::tbnZoomTo100Click, true);
    tbnZoomToWidth = tool(PreviewIcon::PageWidth, QStringLiteral("Powiększ do szerokości"),
        "tbnZoomToWidth", &TQvPreview1::tbnZoomToWidthClick, true);
    tbnZoomIn = tool(
        PreviewIcon::ZoomIn, QStringLiteral("Powiększ"), "tbnZoomIn", &TQvPreview1::tbnZoomInClick);
    tbnZoomOut = tool(PreviewIcon::ZoomOut, QStringLiteral("Pomniejsz"), "tbnZoomOut",
        &TQvPreview1::tbnZoomOutClick);
    ToolBar1->addSeparator();
    tbnFirstPage = tool(PreviewIcon::First, QStringLiteral("Pierwsza Strona"), "tbnFirstPage",
        &TQvPreview1::tbnFirstPageClick);
    tbnPreviousPage = tool(PreviewIcon::Previous, QStringLiteral("Poprzednia Strona"),
        "tbnPreviousPage", &TQvPreview1::tbnPreviousPageClick);
    tbnNextPage = tool(PreviewIcon::Next, QStringLiteral("Następna Strona"), "tbnNextPage",
        &TQvPreview1::tbnNextPageClick);
    tbnLastPage = tool(PreviewIcon::Last, QStringLiteral("Ostatnia Strona"), "tbnLastPage",
        &TQvPreview1::tbnLastPageClick);
    ToolBar1->addSeparator();
    tbnPrintSetup = tool(PreviewIcon::PrinterSetup, QStringLiteral("Ustawienia drukarki"),
        "tbnPrintSetup", &TQvPreview1::tbnPrintSetupClick);
    tbnPrint = tool(
        PreviewIcon::Print, QStringLiteral("Drukuj"), "tbnPrint", &TQvPreview1::tbnPrintClick);
    ToolBar1->addSeparator();
    tbnSaveReport = tool(PreviewIcon::Save, QStringLiteral("Zapisz Raport"), "tbnSaveReport",
        &TQvPreview1::tbnSaveReportClick);
    tbnLoadReport = tool(PreviewIcon::Open, QStringLiteral("Otwórz Raport"), "tbnLoadReport",
        &TQvPreview1::tbnLoadReportClick);
    ToolBar1->addSeparator();
    tbnExit = tool(
        PreviewIcon::Close, QStringLiteral("Wyjście"), "tbnExit", &TQvPreview1::tbnExitClick);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(ToolBar1);
    middle->addWidget(pnlClient, 1);
    middle->addWidget(pnlRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlTop);
    layout->addLayout(middle, 1);
    layout->addWidget(StatusBar);
    // The window opens maximised; this is the size it takes when the user restores it.
    resize(900, 700);
    setWindowState(Qt::WindowMaximized);

    // Matches the initial value of mode_; from then on setZoom keeps the three buttons in step
    // with it.
    tbnZoomToWidth->setChecked(true);
    updatePageInfo();

    onActivate = [this] {
        if (!prepared_)
            PrepareReport();
    };
    // Whole page and page width depend on the window's size and are worked out again; the other
    // two modes keep their zoom.
    onResize = [this] { applyZoomMode(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    // While a preparation runs the close is refused whatever the answer. Yes only sets a flag, and
    // PrepareReport closes the window when it reaches its end.
    onCloseQuery = [this](bool& canClose) {
        if (!preparing_)
            return;
        canClose = false;
        if (AskYesNo(QStringLiteral(
                "Wydruk jest właśnie generowany.\r\nCzy chcesz przerwać przygotowywanie wydruku?"))
            == ui::MsgButton::Yes)
            closeAfterPreparation_ = true;
    };
    // Closing destroys the window, so a pointer returned by TQRVrmPreviewInterface::Show must not
    // be used afterwards.
    onClose = [](ui::CloseAction& action) { action = ui::CloseAction::Free; };
}

void TQvPreview1::PrepareReport()
{
    // report_ is null for a window built from finished pages and after a report file has been
    // loaded.
    if (prepared_ || !report_)
        return;
    // Set before the work starts, so that another activation, during the preparation or after an
    // error box, does not start it again. A failed preparation is not retried either.
    prepared_ = true;
    preparing_ = true;
    StatusPanel1->setText(QStringLiteral("0%"));
    try {
        // The wait cursor lives only inside the try block, so it is gone before an error box
        // opens. If prepare() throws, the assignment does not happen and document_ keeps its
        // former value.
        ui::WaitCursor wait;
        document_ = report_->prepare();
    } catch (const db::SilentAbort&) {
        // Marks the result as incomplete but shows no message, unlike the handler below.
        incomplete_ = true;
    } catch (const std::exception&) {
        incomplete_ = true;
        // Cleared before the error box opens; otherwise closing or printing meanwhile would still
        // be answered as if the report were being prepared.
        preparing_ = false;
        updateCaption();
        const QString title = report_->title.isEmpty()
            ? QStringLiteral("Nie udało się przygotować wydruku.")
            : QStringLiteral("Nie udało się przygotować wydruku \"%1\".").arg(report_->title);
        // std::current_exception() yields the exception only while it is being handled, so the
        // text is built inside the catch block.
        ShowError(title + QStringLiteral("\r\n") + ui::exceptionText(std::current_exception()));
    }
    preparing_ = false;
    updateCaption();
    StatusPanel1->setText(QStringLiteral("100%"));
    page_ = document_.pageCount() > 0 ? 1 : 0;
    showPage();
    // Carries out the close agreed to earlier. preparing_ is false by now, so onCloseQuery lets it
    // through, and nothing may follow because closing frees the window.
    if (closeAfterPreparation_)
        close();
}

// Needs page_ to be at least 1. Converts millimetres to pixels through the screen's DPI and drops
// the fraction: 210 x 297 mm at 96 DPI gives 793 x 1122.
QSize TQvPreview1::naturalSize() const
{
    const QSizeF mm = document_.pages.at(page_ - 1).size();
    return QSize(int(mm.width() * logicalDpiX() / 25.4), int(mm.height() * logicalDpiY() / 25.4));
}

void TQvPreview1::setZoom(int zoom, ZoomMode mode)
{
    mode_ = mode;
    // A click on a checkable button toggles it, so clicking the active mode would leave it
    // unchecked; setting all three here restores the right one.
    tbnZoomToFit->setChecked(mode == ZoomMode::Fit);
    tbnZoomTo100->setChecked(mode == ZoomMode::Normal);
    tbnZoomToWidth->setChecked(mode == ZoomMode::Width);
    if (page_ < 1) {
        QRPreview->clear();
        return;
    }
    // The box receives the address of a page inside document_. Code that replaces document_ must
    // therefore call showPage, which passes the new page or clears the box.
    QRPreview->showPage(
        &document_.pages.at(page_ - 1), naturalSize(), qBound(MinZoom, zoom, MaxZoom));
}

void TQvPreview1::applyZoomMode()
{
    // Starting from the present zoom leaves it unchanged in mode Other and when there is no page.
    int zoom = QRPreview->zoom();
    if (page_ >= 1) {
        switch (mode_) {
        case ZoomMode::Fit:
            zoom = QRPreview->fitZoom(naturalSize(), false);
            break;
        case ZoomMode::Width:
            zoom = QRPreview->fitZoom(naturalSize(), true);
            break;
        case ZoomMode::Normal:
            zoom = 100;
            break;
        case ZoomMode::Other:
            break;
        }
    }
    setZoom(zoom, mode_);
}

// To be called after each change of page_ or document_.
void TQvPreview1::showPage()
{
    applyZoomMode();
    updatePageInfo();
}

void TQvPreview1::updatePageInfo()
{
    QString text = QStringLiteral("Strona %1 z %2").arg(page_).arg(document_.pageCount());
    if (incomplete_)
        text += PreviewIncompleteMark;
    StatusPanel2->setText(text);
    // On page 1 of 3 only next and last are enabled; with no pages, 0 of 0, all four are disabled.
    tbnFirstPage->setEnabled(page_ > 1);
    tbnPreviousPage->setEnabled(page_ > 1);
    tbnNextPage->setEnabled(page_ < document_.pageCount());
    tbnLastPage->setEnabled(page_ < document_.pageCount());
}

void TQvPreview1::updateCaption()
{
    const QString caption = caption_.isEmpty() ? QStringLiteral("PODGLĄD WYDRUKU") : caption_;
    setWindowTitle(incomplete_ ? caption + PreviewIncompleteMark : caption);
}

// Not a plain query: while the report is being prepared it also tells the user to wait.
bool TQvPreview1::readyToPrint()
{
    if (!preparing_)
        return true;
    ShowInformation(PreparingText);
    return false;
}

void TQvPreview1::tbnZoomToFitClick()
{
    // Delivers pending layout requests to all widgets first, so that the fit is measured against
    // the box's final size.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    mode_ = ZoomMode::Fit;
    applyZoomMode();
}

void TQvPreview1::tbnZoomTo100Click()
{
    mode_ = ZoomMode::Normal;
    applyZoomMode();
}

void TQvPreview1::tbnZoomToWidthClick()
{
    // As for the whole page, the layout must be settled before the width is measured.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    mode_ = ZoomMode::Width;
    applyZoomMode();
}

void TQvPreview1::tbnZoomInClick()
{
    // Steps from the zoom in effect, even a fitted one: 83 becomes 88. Mode Other then keeps a
    // later resize from fitting the page again.
    setZoom(QRPreview->zoom() + 5, ZoomMode::Other);
}

void TQvPreview1::tbnZoomOutClick()
{
    setZoom(QRPreview->zoom() - 5, ZoomMode::Other);
}

void TQvPreview1::tbnFirstPageClick()
{
    // Without this check page_ would become 1 in an empty document and naturalSize would index a
    // page that does not exist.
    if (document_.pageCount() == 0)
        return;
    page_ = 1;
    showPage();
}

void TQvPreview1::tbnPreviousPageClick()
{
    if (page_ <= 1)
        return;
    --page_;
    showPage();
}

void TQvPreview1::tbnNextPageClick()
{
    // Also covers the empty document, where both values are 0.
    if (page_ >= document_.pageCount())
        return;
    ++page_;
    showPage();
}

void TQvPreview1::tbnLastPageClick()
{
    if (document_.pageCount() == 0)
        return;
    page_ = document_.pageCount();
    showPage();
}

void TQvPreview1::tbnPrintSetupClick()
{
    if (readyToPrint())
        ExecutePrinterSetup(CurrentPrinter());
}

void TQvPreview1::tbnPrintClick()
{
    // Tested from left to right, so the printer's destination is looked at only when the
    // preparation is over and there are pages to print.
    if (!readyToPrint() || document_.pageCount() == 0 || !PrinterHasDestination(CurrentPrinter()))
        return;
    ui::WaitCursor wait;
    report::printDocument(document_, CurrentPrinter());
}

void TQvPreview1::tbnSaveReportClick()
{
    SaveDialogRequest request;
    request.title = QStringLiteral("Zapisz raport");
    request.defaultExt = ReportFileExt;
    request.filter = QStringLiteral("Raport|*.%1|Dokument PDF|*.pdf").arg(ReportFileExt);
    request.fileName = caption_;
    const QString file = ExecuteSaveDialog(request);
    if (file.isEmpty())
        return;
    ui::WaitCursor wait;
    // The name decides the format, not the chosen filter: "a.PDF" is exported as PDF, and any
    // other suffix gets the report format.
    if (QFileInfo(file).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0)
        report::writePdf(document_, file);
    else
        document_.saveToFile(file);
}

void TQvPreview1::tbnLoadReportClick()
{
    OpenDialogRequest request;
    request.title = QStringLiteral("Otwórz raport");
    request.defaultExt = ReportFileExt;
    request.filter = QStringLiteral("Raport|*.%1").arg(ReportFileExt);
    const QString file = ExecuteOpenDialog(request);
    if (file.isEmpty())
        return;
    if (!QFileInfo::exists(file)) {
        ShowInformation(QStringLiteral("Plik nie istnieje"));
        return;
    }
    // If loading throws, nothing below runs and the window keeps its present document, caption and
    // page.
    document_ = report::Document::loadFromFile(file);
    // The pages no longer come from the report, so it is dropped together with its incomplete
    // mark.
    report_ = nullptr;
    incomplete_ = false;
    caption_ = document_.title;
    updateCaption();
    page_ = document_.pageCount() > 0 ? 1 : 0;
    showPage();
    tbnPrintSetup->setEnabled(false);
    tbnPrint->setEnabled(true);
}

void TQvPreview1::tbnExitClick()
{
    close();
}

// Sets Key to 0 for the keys it handles and leaves the others as they are, including arrows
// without Alt.
void TQvPreview1::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    const bool ctrl = Shift.testFlag(Qt::ControlModifier);
    const bool alt = Shift.testFlag(Qt::AltModifier);
    const auto scroll = [](QScrollBar* bar, int direction) {
        // With a range of 0 to 2000 one step is 200. The scroll bar limits the value itself, so
        // 1950 + 200 stops at 2000.
        bar->setValue(bar->value() + direction * (bar->maximum() - bar->minimum()) / 10);
    };
    switch (Key) {
    case Qt::Key_Escape:
        Key = 0;
        tbnExitClick();
        return;
    case Qt::Key_PageUp:
        ctrl ? tbnFirstPageClick() : tbnPreviousPageClick();
        break;
    case Qt::Key_PageDown:
        ctrl ? tbnLastPageClick() : tbnNextPageClick();
        break;
    case Qt::Key_Home:
        tbnFirstPageClick();
        break;
    case Qt::Key_End:
        tbnLastPageClick();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!alt)
            return;
        scroll(QRPreview->horizontalScrollBar(), Key == Qt::Key_Left ? -1 : 1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!alt)
            return;
        scroll(QRPreview->verticalScrollBar(), Key == Qt::Key_Up ? -1 : 1);
        break;
    default:
        return;
    }
    Key = 0;
}

// Returns while the window is open, so the caller must keep the report alive until it has been
// prepared.
TQvPreview1* TQRVrmPreviewInterface::Show(report::Report& Report)
{
    auto* window = ui::createForm<TQvPreview1>(nullptr, Report);
    window->show();
    return window;
}

// Returns once the window is closed; the window frees itself, so there is nothing to delete here.
ui::ModalResult TQRVrmPreviewInterface::ShowModal(report::Report& Report)
{
    auto* window = ui::createForm<TQvPreview1>(nullptr, Report);
    return window->showModal();
}
