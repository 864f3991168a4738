#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace db {
class Dataset;
class Session;
} // namespace db

// The rules of payroll lists (f0012): issue-date bounds, approval order, the
// delete refusals and the move of a list back by a month. Widget-free: the
// list editor and browser call them and show what they return. Every routine
// works on the firm folder `folder` through `session`.

// The issue dates a list of a month may have: after `lower` and, when
// `upper` is set, before it.
struct ListDateBounds {
    QDate lower;
    std::optional<QDate> upper;
};

// Starts from the day before the first day of the month: lists of earlier
// months issued after that raise `lower` to their date, lists of later months
// bring `upper` down to the earliest of their dates; lists of the same month
// change nothing.
ListDateBounds ListDateBoundsFor(db::Session& session, const QString& folder, int rok, int miesiac);

// The refusal of an issue date, or an empty text when it fits the bounds.
// An empty (invalid) date is refused first.
QString ListDateRefusal(const QDate& date, const ListDateBounds& bounds);

// The refusal of re-dating the list of `miesiac` in `rok` from `was` to
// `now`, or an empty text: a date that moves the month's payroll rows into
// the Labour Fund of a month whose year has no minimum wage of its own cannot
// be reconciled, as a bill of that year cannot be saved. The message says
// what to enter and where. A new list (`was` invalid) is not refused: every
// month of payroll rows must have one.
QString ListMinimumWageRefusal(
    db::Session& session, int rok, int miesiac, const QDate& was, const QDate& now);

// Stores the list of `miesiac` in `rok` by `post`, its issue date moved from
// `was` (invalid for a new list) to `now`. The month's payroll rows count in
// the Labour Fund of the month the list is issued in: when that month
// changes, the fund of every person with a row follows in the month left and
// the month entered, in one transaction with the post.
void PostListIssueDate(db::Session& session, int rok, int miesiac, const QDate& was,
    const QDate& now, const std::function<void()>& post);

// Whether the list of `miesiac` in `rok`, approved or not, may be approved or
// un-approved, judged by the other lists of `lists` (the year's lists in
// year-and-month order, as DM1.tblListy holds them): lists are approved in
// month order, and an approved one may be un-approved while the next
// month's list is not approved. The list itself need not be stored yet. The
// position of `lists` is restored.
bool ListApprovalPermission(db::Dataset& lists, int rok, int miesiac, bool approved);

// Why the list of `miesiac` in `rok` cannot be deleted (a list of a later
// month of the year, or a payroll row of its month), or an empty text.
QString ListDeleteRefusal(db::Session& session, const QString& folder, int rok, int miesiac);

// Moving the list of month `miesiac` of `rok` back a month.
struct ListRollBack {
    int rok;
    int miesiac;
    bool approved;

    int targetRok() const { return miesiac == 1 ? rok - 1 : rok; }
    int targetMiesiac() const { return miesiac == 1 ? 12 : miesiac - 1; }

    // The checks, one line per failure (" - Brak roku 2003", ...); `step`
    // runs after each of the five checks. Empty when the move may run.
    QStringList Check(
        db::Session& session, const QString& folder, const std::function<void()>& step = {}) const;
    // The three moves (list, payroll rows, settlement month of absences) in
    // one transaction: all of them or none. The rows keep the Labour Fund
    // month of their list's issue date but count there as rows of the
    // target month: the fund of their persons follows in it. On failure the
    // lines naming the failed move and its error; empty on success.
    QStringList Move(
        db::Session& session, const QString& folder, const std::function<void()>& step = {}) const;
    // The header of the information window's details.
    QStringList Header() const;
};
