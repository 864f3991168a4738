#pragma once

#include "common/msgbox.h"

#include "common/forms/wydruku.h"
#include "platform/report/document.h"
#include "platform/ui/form.h"

#include <QFrame>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace report {
class Report;
}

// The preview window of a single report, for reports shown on their own
// rather than collected into the common preview (TfrmWydruku).

// The report file the window saves and loads: our own prepared-document
// format (report::Document::save). A name ending in ".pdf" is written as PDF
// instead, the one export the report layer offers.
extern const QString ReportFileExt; // "zrp"

// "PODGLĄD WYDRUKU", opened maximised, freeing itself when closed.
//
// Given a report, the window prepares it on its first activation (so the
// window is up while a long report prepares); until the preparation returns
// the window is "preparing": printing and printer setup answer "Wydruk jest
// jeszcze przygotowywany. Proszę spróbować za chwilę.", and closing asks
// first. A preparation runs to its end once started; answering Yes to the
// question closes the window as soon as it returns. A report that fails to
// prepare shows its error and the window is marked as TfrmWydruku marks an
// incomplete run (PreviewIncompleteMark after the caption and the page text).
//
// Status panel 2 reads "Strona n z N"; the first and previous buttons are
// enabled above page 1, next and last below the page count.
class TQvPreview1 : public ui::Form {
    Q_OBJECT

public:
    enum class ZoomMode { Fit, Normal, Width, Other };

    // The report must outlive the window's preparation; its title becomes
    // the caption.
    TQvPreview1(QWidget* Owner, report::Report& Report);
    // Pages prepared already.
    TQvPreview1(QWidget* Owner, report::Document Document);

    QFrame* pnlTop;
    QFrame* pnlRight;
    QFrame* pnlClient;
    PageScrollBox* QRPreview;
    QStatusBar* StatusBar;
    QLabel* StatusPanel1; // preparation progress, "0%" until done
    QLabel* StatusPanel2; // "Strona n z N"
    QToolBar* ToolBar1;
    QToolButton* tbnZoomToFit; // "Cała strona"
    QToolButton* tbnZoomTo100; // "100%"
    QToolButton* tbnZoomToWidth; // "Powiększ do szerokości"
    QToolButton* tbnZoomIn; // "Powiększ"
    QToolButton* tbnZoomOut; // "Pomniejsz"
    QToolButton* tbnFirstPage; // "Pierwsza Strona"
    QToolButton* tbnPreviousPage; // "Poprzednia Strona"
    QToolButton* tbnNextPage; // "Następna Strona"
    QToolButton* tbnLastPage; // "Ostatnia Strona"
    QToolButton* tbnPrintSetup; // "Ustawienia drukarki"
    QToolButton* tbnPrint; // "Drukuj"
    QToolButton* tbnSaveReport; // "Zapisz Raport"
    QToolButton* tbnLoadReport; // "Otwórz Raport"
    QToolButton* tbnExit; // "Wyjście"

    // Prepares the report given to the constructor (once); the first
    // activation calls it.
    void PrepareReport();

    const report::Document& Document() const { return document_; }
    int PageNumber() const { return page_; }
    int PageCount() const { return document_.pageCount(); }
    int Zoom() const { return QRPreview->zoom(); }
    ZoomMode zoomMode() const { return mode_; }
    bool Preparing() const { return preparing_; }
    bool Incomplete() const { return incomplete_; }

    void tbnZoomToFitClick();
    void tbnZoomTo100Click();
    void tbnZoomToWidthClick();
    void tbnZoomInClick(); // + 5 points
    void tbnZoomOutClick(); // - 5 points
    void tbnFirstPageClick();
    void tbnPreviousPageClick();
    void tbnNextPageClick();
    void tbnLastPageClick();
    void tbnPrintSetupClick();
    // Every page on CurrentPrinter(), one job per run of equal orientation.
    void tbnPrintClick();
    // Save dialog: the first filter keeps the report file, ".pdf" exports.
    void tbnSaveReportClick();
    // Open dialog for report files; a loaded file goes to page 1, printer
    // setup is disabled and printing enabled; a missing file gives
    // "Plik nie istnieje".
    void tbnLoadReportClick();
    void tbnExitClick();
    // Escape closes; Page Up / Page Down previous / next, with Ctrl first /
    // last; Home first, End last; Alt+arrows scroll by a tenth of the range.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);

private:
    void build();
    // The current page's size at 100 % in screen pixels.
    QSize naturalSize() const;
    void setZoom(int zoom, ZoomMode mode);
    void applyZoomMode();
    void showPage();
    void updatePageInfo();
    void updateCaption();
    bool readyToPrint();

    report::Report* report_ = nullptr;
    report::Document document_;
    QString caption_;
    int page_ = 0;
    ZoomMode mode_ = ZoomMode::Width;
    bool prepared_ = false;
    bool preparing_ = false;
    bool closeAfterPreparation_ = false;
    bool incomplete_ = false;
};

// The report preview calls: a report is shown in a new TQvPreview1 (owner:
// the application), modeless or modal.
class TQRVrmPreviewInterface {
public:
    static TQvPreview1* Show(report::Report& Report);
    static ui::ModalResult ShowModal(report::Report& Report);
};
