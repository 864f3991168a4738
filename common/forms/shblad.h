#pragma once

#include "common/forms/qvinfowindow.h"
#include "platform/ui/button.h"
#include "platform/ui/form.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

// The window of TQvInfoWindow: a modal, stay-on-top dialog "Informacja" with
// the description and icon on the top panel and the details memo docked at
// the bottom, 150 pixels high while "Pokaż szczegóły" is ticked.
class TfrmInfoWindow : public ui::Form {
    Q_OBJECT

public:
    TfrmInfoWindow();

    // Puts the text into lblError and sizes the window to it: lblError's right
    // edge + 16 wide, at least minWidth; a label higher than 50 pixels makes
    // the window higher by its height minus 34.
    void LayoutText(const QString& text, int minWidth);
    // The window's height without details; Execute starts from it.
    static constexpr int BaseHeight = 120;
    static constexpr int DetailsHeight = 150;
    static constexpr QSize MinSize{350, 120};
    static constexpr QSize MaxSize{800, 600};

    // Sizes the window within MinSize..MaxSize, also once it is shown.
    void SetFormSize(int width, int height);
    // The size the window was last given (a shown window may report its new
    // size only after the window system has answered).
    QSize FormSize() const { return formSize_; }

    // Shows or hides the details, growing or shrinking the window.
    void cbxInfoClick();
    // The details to the default printer, one text line per line.
    void sbnDrukujClick();
    // The details to a text file; the dialog proposes "Blad.txt".
    void sbnEksportTXTClick();

    QWidget* panGora;
    QLabel* lblError;
    QLabel* imgType;
    QFrame* Bevel1;
    QToolButton* sbnDrukuj;
    QToolButton* sbnEksportTXT;
    ui::Button* btnOk;
    QCheckBox* cbxInfo;
    QPlainTextEdit* memInfo;
    QMenu* PopupMenu1;
    QAction* PokazSzczegoly1;
    QAction* Drukowanie1;
    QAction* Eksport1;

private:
    void arrange();
    bool detailsShown() const;

    int memoHeight_ = 0;
    QSize formSize_;
};
