#pragma once

#include "platform/sys/currency.h"

#include <QDate>
#include <QString>
#include <optional>

namespace db {
class Session;
}

// The positions of the PIT-40 of the year before that a payroll row of the
// working year `rokRoboczy` takes over. Before 2006 the additional payment
// has two positions: `doplata` for a list paid before 1 April, `doplataPozniej`
// after.
struct PozycjePit40 {
    int nadplata = 0;
    int doplata = 0;
    std::optional<int> doplataPozniej;
};
PozycjePit40 PozycjePit40Roku(int rokRoboczy);

// What the row takes over: the overpayment set off against the tax advance,
// the rest of it paid in cash, and the additional payment.
struct RozliczeniePit40 {
    sys::Currency NadplataZal;
    sys::Currency NadplataGot;
    sys::Currency Doplata;
};

// The settlement of the PIT-40 (declaration type 5) of employee `pracownik`
// for the tax year `rokRoboczy` - 1, read from the firm folder `folder`;
// nullopt when there is none. From 2006 the set-off is the smaller of the
// overpayment and `podatekPrzyjety` (the basic list's tax advance as used);
// before, the overpayment beyond `podatek` (the row's tax) goes to cash, and
// `dataWyplaty` (the list's payment date) picks the additional payment's
// position. A value that is empty or missing counts as 0; one that is no
// amount throws sys::Error naming the declaration, its number and the
// position, so that nothing of it is taken over.
std::optional<RozliczeniePit40> CzytajPit40(db::Session& session, const QString& folder,
    int rokRoboczy, int pracownik, const QDate& dataWyplaty, sys::Currency podatekPrzyjety,
    sys::Currency podatek);
