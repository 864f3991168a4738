#pragma once

#include "declarations/uqvydeclarationparent.h"
#include "platform/ui/button.h"

#include <QFrame>
#include <QScrollArea>
#include <QTabWidget>

// The frame of the PIT-11 editions to 2014: the buttons, the page control and
// the in-memory record of the positions, with the operations an edition
// fills in. The position controls are named "dbePoz_" + number and carry in
// their "Tag" property what the position holds: 10 an amount, 20 a date, 40
// an integer, anything else a text.
class TfrmQvYdPitEditParent : public TQvYdDeclarationParentFrm {
    Q_OBJECT

public:
    explicit TfrmQvYdPitEditParent(QWidget* owner = nullptr);

    QFrame* pnlSpacerTop;
    QFrame* pnlSpacerBottom;
    ui::Button* btnOK; // "&Zatwierdź", closes with OK
    ui::Button* btnAnuluj; // "&Anuluj", closes with Cancel
    ui::Button* btnPrzelicz; // "&Przelicz", computes again, does not close
    QFrame* pnlSpacerLeft;
    QFrame* pnlSpacerRight;
    QTabWidget* pgcPIT;
    QWidget* tbsPIT_1; // "Strona &1"
    QScrollArea* sbxPITstr1;
    db::MemoryDataset mmtDeklaracja{QStringLiteral("mmtDeklaracja")};
    db::DataSource* dsDeklaracja;
    db::DataSource* dsMaster;
    db::MemoryDataset mmtKonversji{QStringLiteral("mmtKonversji")};

    // True while the editor itself loads or computes positions: leaving a
    // position control then recomputes nothing.
    bool Busy = false;
    // The argument of the last calculation: false while a new declaration is
    // first computed, true from its first display on.
    bool Recalculating = false;

    // The Tag of the control "dbePoz_" + n; 0 when there is none.
    int PositionTag(int n) const;

protected:
    // Sets PositionCount and DataVersion; first thing at creation.
    virtual void SetEditionConstants() { }
    virtual void CalculateDeclaration(bool Recalculate) { }
    virtual void UpdateDerivedPositions() { }

    virtual void FormCreate();
    virtual void FormShow();
    virtual void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift) { }
    virtual void btnOKClick() { }
    virtual void btnAnulujClick() { }
    virtual void btnPrzeliczClick();
};
