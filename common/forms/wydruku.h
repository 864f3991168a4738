#pragma once

#include "common/widgets/progressall.h"
#include "platform/report/document.h"
#include "platform/report/render.h"
#include "platform/ui/form.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <functional>

namespace report {
class Report;
}

// The common print preview: the main window collects in it the prepared
// pages of every report of a print run (the two pages of a PIT-11 for each
// of fifty employees, say), the user leafs through them, zooms, unmarks the
// pages not wanted, and prints the marked ones in one command.
//
// A print run, as the main window drives it:
//   TfrmWydruku* preview = OpenPreview(...);   // the main window's ShowPreview
//   preview->StartProgress(reports);
//   for each report: preview->AddReport(report); preview->StepProgress();
//   preview->EndProgress();
//   preview->ShowPages();
//
// A report that fails to prepare does not end the run: its error is shown
// (a "Błąd" box) and the preview is marked incomplete, because a run that
// silently lost pages would be printed and filed as if it were whole. The
// mark is PreviewIncompleteMark at the end of the caption and of the page
// text ("Str 1/5 - wydruk niekompletny") until the next ClearPages.

// Drawn in the previews' tool buttons.
enum class PreviewIcon {
    ZoomIn,
    ZoomOut,
    WholePage,
    PageWidth,
    Zoom100,
    PrinterSetup,
    Print,
    First,
    Previous,
    Next,
    Last,
    Close,
    Save,
    Open,
};
QIcon previewIcon(PreviewIcon kind);

// One prepared page as it shows on screen: white, a one-pixel frame, and the
// page stretched into the rest.
class PageImage : public QWidget {
    Q_OBJECT

public:
    explicit PageImage(QWidget* parent = nullptr);
    // The page is not owned; it must outlive its showing.
    void setPage(const report::Page* page);
    const report::Page* page() const { return page_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const report::Page* page_ = nullptr;
};

// The scrolled page area of the previews. A page of natural size W x H
// screen pixels shows at zoom z (percent) as an image of W*z/100+2 by
// H*z/100+2 pixels (integer division). The scroll ranges are the image's
// width + 20 and height + 30; in each direction where the image is more than
// 10 pixels smaller than the box it is centred. Scroll positions are kept
// from page to page.
class PageScrollBox : public QScrollArea {
    Q_OBJECT

public:
    explicit PageScrollBox(QWidget* parent = nullptr);

    PageImage* image() const { return image_; }
    void showPage(const report::Page* page, QSize naturalSize, int zoom);
    // Hides the image (nothing to show).
    void clear();
    // The scroll ranges (image size + 20, + 30).
    QSize ranges() const;
    // The zoom that fits the whole page into the box, and the one that fits
    // its width, computed from the zoom shown now (not from the page size):
    // round(box width * zoom / horizontal range), and likewise vertically.
    int wholePageZoom() const;
    int pageWidthZoom() const;
    // The largest zoom at which a page of `naturalSize` fits the box, scroll
    // margins included: wholly, or by its width (a vertical scroll bar
    // allowed for). At least 1.
    int fitZoom(QSize naturalSize, bool widthOnly) const;
    int zoom() const { return zoom_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange();

    QWidget* canvas_;
    PageImage* image_;
    QSize imageSize_;
    int zoom_ = 100;
};

// The preparation progress window: "Przygotowanie wydruku ...", 0 to 1000.
class TfrmProgress : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmProgress(QWidget* owner = nullptr);

    QLabel* lblInfo;
    StepProgressBar* ProgressBar1;
};

// What the preview keeps of each page besides its drawing.
struct PreviewPageHeader {
    int PageNo = 0; // from 1 over all reports added since the store was cleared
    quint8 Orientation = 0; // 0 portrait, 1 landscape
    int Height = 0; // the page's size in screen pixels
    int Width = 0;
    bool Selected = true; // marked for printing; every page starts marked
    friend bool operator==(const PreviewPageHeader&, const PreviewPageHeader&) = default;
};

extern const QString PreviewIncompleteMark; // " - wydruk niekompletny"

class TfrmWydruku : public ui::Form {
    Q_OBJECT

public:
    // An MDI child: it needs the main window's MDI area (ui::setMdiArea).
    // Placed at 0, 0 with the MDI browse size (MdiBrowseRect).
    explicit TfrmWydruku(QWidget* owner = nullptr);
    ~TfrmWydruku() override;

    QFrame* Panel1;
    QToolButton* Zoomin; // "Powiększenie"
    QToolButton* ZoomOut; // "Pomniejszenie"
    QToolButton* Kartka; // "Wygląd całej strony"
    QToolButton* Drukarka_Setup; // "Ustawienie drukarki"
    QToolButton* Do_szerokosci; // "Widok wydruku do szerokosci okna"
    QToolButton* Zoom_100; // "Widok normalny "
    QToolButton* Wydruk; // "Wydruk"
    QToolButton* Pierwsza; // "Pierwsza strona wydruku"
    QToolButton* Poprzednia; // "Poprzednia strona wydruku"
    QToolButton* Nastepna; // "Następna strona wydruku"
    QToolButton* Ostatnia; // "Ostatnia strona wydruku"
    QToolButton* Koniec; // "Anuluj"
    QCheckBox* chbSelect; // "Zaznacznanie strony do wydruku"
    PageScrollBox* ScrollBox1;
    PageImage* Image1;
    QMenu* PopupMenu1;
    QAction* Zaznaczona1; // "Zaznaczona do wydruku" (Space)
    QAction* Pierwsza1; // Home
    QAction* Poprzednia1; // Page Up
    QAction* Nastepna1; // Page Down
    QAction* Ostatnia1; // End
    QAction* Powieksz1; // no action
    QAction* Pomniejsz1; // no action

    // Empties the page store, resets the page counter and the incomplete
    // mark, and hides the page image. Every run starts with it.
    void ClearPages();
    // Prepares the report and appends all its pages. A failure shows the
    // error and marks the preview incomplete (see above); a silent abort
    // (db::SilentAbort) only marks it.
    void AddReport(report::Report& Report);
    // Appends pages prepared elsewhere (declaration pages, a loaded file).
    void AddPages(const report::Document& Document);
    // After the last report: page 1 at 100 %, the image made visible.
    void ShowPages();
    // The preparation progress window for Count reports; each step moves
    // the bar by 1000 div Count (1000 when Count is 0).
    void StartProgress(int Count);
    void StepProgress();
    void EndProgress();
    // The header of page PageNo (from 1); throws sys::Error past the store.
    const PreviewPageHeader& GetPage(int PageNo);

    int PageCount() const { return int(headers_.size()); }
    // The page shown (from 1); 0 before ShowPages or with no pages.
    int CurrentPage() const { return currentNo_; }
    int Zoom() const { return zoom_; }
    bool Incomplete() const { return incomplete_; }
    // "Str " + current page + "/" + total, with the incomplete mark; what
    // the main window's second status panel shows.
    QString StatusText() const;
    const report::Document& Pages() const { return pages_; }
    // One flag per page, true when marked for printing.
    QList<bool> SelectedPages() const;
    // The printer jobs WydrukClick starts: the marked pages in store order,
    // a new job wherever the orientation changes.
    QList<report::PrintJob> PrintJobs() const;
    TfrmProgress* Progress() const { return progress_; }

    void ZoominClick();
    void ZoomOutClick();
    void KartkaClick();
    void Do_szerokosciClick();
    void Zoom_100Click();
    void PierwszaClick();
    void PoprzedniaClick();
    void NastepnaClick();
    void OstatniaClick();
    // Prints the marked pages on CurrentPrinter(), one job per run of equal
    // orientation; PrintPagesMode plays no part here.
    void WydrukClick();
    void Drukarka_SetupClick();
    void KoniecClick();
    // Stores the box's state in the current page's mark.
    void chbSelectClick();
    // Escape closes, Home first, End last, Up next page, Down previous page,
    // numeric-pad + and - zoom; the menu's keys: Space toggles the mark,
    // Page Up previous, Page Down next.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);

signals:
    // The page text for the main window's second status panel; empty when
    // the preview loses the focus.
    void statusTextChanged(const QString& text);
    // The preview has closed and frees itself (the main window's ClosePreview).
    void closed();

private:
    void showCurrent();
    void updateCaption();
    void publishStatus();

    report::Document pages_;
    QList<PreviewPageHeader> headers_;
    PreviewPageHeader buffer_;
    int currentNo_ = 0;
    int zoom_ = 100;
    bool incomplete_ = false;
    bool placed_ = false;
    int progressStep_ = 1000;
    QPointer<TfrmProgress> progress_;
};

// The open preview, or nullptr.
extern TfrmWydruku* frmWydruku;

// The main window's ShowPreview: brings frmWydruku to the front (hiding its
// page image) or creates it, and empties its page store in both cases.
// `onCreated` runs once for a newly created window, before it is emptied: the
// place to connect statusTextChanged and closed. Returns frmWydruku.
TfrmWydruku* OpenPreview(const std::function<void(TfrmWydruku&)>& onCreated = {});

// How a print run outside the shell opens the shell's preview (OpenPreview
// with the shell's connections) when it is ready to add its pages.
using PreviewOpener = std::function<TfrmWydruku&()>;

// The preview's progress window for `count` steps, ended when the run ends,
// also by an exception. A preview closed during the run (freed with its
// progress window) is left alone at the end.
class PreviewProgress {
public:
    PreviewProgress(TfrmWydruku& preview, int count);
    ~PreviewProgress();
    PreviewProgress(const PreviewProgress&) = delete;
    PreviewProgress& operator=(const PreviewProgress&) = delete;

    void step();

private:
    QPointer<TfrmWydruku> preview_;
};
