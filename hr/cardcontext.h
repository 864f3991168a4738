#pragma once

#include <QChar>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace db {
class Dataset;
}

// What a tab of the employee card takes of the card: the employee's id (0 for
// a new one not yet saved), the card's record of the employee, the call that
// makes sure a new employee is saved before a dependent row is added (its
// kind as the card's EnsurePersonSaved takes it; false when the user refuses)
// and the window that owns the editors a tab opens. The tabs know no more of
// the card, so the card includes them and they do not include the card.
struct PersonCardContext {
    QWidget* window;
    db::Dataset& record;
    std::function<int()> personId;
    std::function<bool(int kind)> ensureSaved;
};

// The control the shared key handling (HandleFormKeyDown) of the card and of
// the editors it opens remembers; the card's unit defines it.
extern QPointer<QWidget> LastFocusedControl;

// The employee card in frmEditPerson (created over `owner` when there is none),
// shown modally over a new employee (`add`) or over the current one of `source`
// as TfrmEditPerson::ShowEdit takes it, and freed afterwards, also after an
// error. The card's unit defines it; the picker opens the card through it
// without including the card.
void ShowPersonCard(bool add, QChar source, QWidget* owner = nullptr);
