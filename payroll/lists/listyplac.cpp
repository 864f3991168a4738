/*
 * Decides from the stored lists and payroll rows what may be done with a month's list, and carries
 * out the two changes that also concern the Labour Fund: re-dating a list and moving it back a
 * month. The refusal functions and the roll-back checks only read and hand back text, where an
 * empty result means go ahead. The two writing routines collect the month's employees first and
 * then hand their own write, as a callback, to the fund's reconcile. The approval rule works on an
 * open dataset instead of a query and puts its position back.
 */
#include "payroll/lists/listyplac.h"

#include "common/globvar.h"
#include "common/wartosciroku.h"
#include "data/funduszpracy.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"

namespace {

const QString InvalidDate = QStringLiteral("Uwaga !!! Data listy jest nie prawidłowa.\r\r");

// The queries passed here select the literal 1, so a null scalar can only mean that no row
// matched.
bool exists(
    db::Session& session, const QString& folder, const QString& sql, const QVariantMap& params)
{
    return !session.scalar(sql, params, folder).isNull();
}

// A month of a year as one comparable number.
int period(int rok, int miesiac)
{
    // Makes December and the following January neighbours: 12/2003 gives 24048 and 1/2004 gives
    // 24049, so months of different years compare with a plain < or >.
    return rok * 12 + miesiac;
}

} // namespace

ListDateBounds ListDateBoundsFor(db::Session& session, const QString& folder, int rok, int miesiac)
{
    const QDate first(rok, miesiac, 1);
    // For March 2004 this is 29 February. ListDateRefusal turns down dates up to and including
    // `lower`, so 1 March is the first date allowed.
    ListDateBounds bounds{first.addDays(-1), std::nullopt};
    db::QueryDataset query(QStringLiteral("qryDaty"));
    query.setSession(&session);
    query.setFolder(folder);
    // The year is not filtered, because a January list is bounded by December of the year before.
    // Lists issued before the first of the month are left out and so move neither bound.
    query.setSql(QStringList{
        QStringLiteral(
            "select distinct d.DataWystawienia, d.Rok, d.Miesiac FROM \"F0012Y&D.DB\" d"),
        QStringLiteral("WHERE (d.DataWystawienia >= :aData1) "),
        QStringLiteral("ORDER BY d.Rok, d.Miesiac")});
    query.paramByName(QStringLiteral("aData1")).setAsDate(first);
    query.open();
    const int own = period(rok, miesiac);
    for (; !query.eof(); query.next()) {
        const QDate date = query.fieldByName(QStringLiteral("DataWystawienia")).asDate();
        const int other = period(query.fieldByName(QStringLiteral("Rok")).asInteger(),
            query.fieldByName(QStringLiteral("Miesiac")).asInteger());
        // The list's own month must not bound it, or a stored list could not be re-dated past its
        // present date.
        if (!date.isValid() || other == own)
            continue;
        if (other < own) {
            // For March, a February list issued on 5 March raises `lower` to that day and an April
            // list issued on 10 April sets `upper`, which leaves 6 March to 9 April.
            if (date > bounds.lower)
                bounds.lower = date;
        } else if (!bounds.upper || date < *bounds.upper) {
            bounds.upper = date;
        }
    }
    return bounds;
}

QString ListDateRefusal(const QDate& date, const ListDateBounds& bounds)
{
    if (!date.isValid())
        return QStringLiteral("Uwaga !!! Lista płac musi posiadać datę wystawienia.");
    // `lower` itself is refused, so the message names the day after it as the first one accepted.
    const QString from = sys::formatDate(bounds.lower.addDays(1));
    if (date <= bounds.lower)
        return InvalidDate
            + QStringLiteral("Data listy płatniczej powinna być większa od %1 .").arg(from);
    if (bounds.upper && date >= *bounds.upper)
        return InvalidDate
            + QStringLiteral(
                "Poprawny data listy płatniczej powinna zawierać się w przedziale od %1 do %2.")
                  .arg(from, sys::formatDate(*bounds.upper));
    return {};
}

namespace {

// Whether the issue date moved from `was` to `now` keeps the list's Labour
// Fund month.
bool sameLabourFundMonth(const QDate& was, const QDate& now)
{
    // An invalid date on either side counts as a different month, which sends a new list through
    // the fund's reconcile in PostListIssueDate.
    return was.isValid() && now.isValid() && was.year() == now.year() && was.month() == now.month();
}

} // namespace

QString ListMinimumWageRefusal(
    db::Session& session, int rok, int miesiac, const QDate& was, const QDate& now)
{
    // The date tests stand before the query for employees, which runs only when the fund month
    // really changes. A month without payroll rows has nothing to carry into the fund, so no wage
    // is needed for it.
    if (!was.isValid() || !now.isValid() || sameLabourFundMonth(was, now)
        || PracownicyMiesiacaPlac(session, rok, miesiac).empty())
        return {};
    session.attach(DictionaryDbPath);
    if (WynagrodzenieMinimalneRoku(session, now))
        return {};
    return BrakWynagrodzeniaMinimalnegoListy(now.year());
}

void PostListIssueDate(db::Session& session, int rok, int miesiac, const QDate& was,
    const QDate& now, const std::function<void()>& post)
{
    // Within one month the fund is unaffected: the post runs alone, without a reconcile or a
    // transaction opened here.
    if (sameLabourFundMonth(was, now)) {
        post();
        return;
    }
    // The employees are read before the call, and the post runs inside it as the callback. An
    // error thrown by `post` reaches the caller.
    PrzeniesTytulyFunduszuPracy(
        session, PracownicyMiesiacaPlac(session, rok, miesiac), {was}, {now}, post);
}

bool ListApprovalPermission(db::Dataset& lists, int rok, int m, bool approved)
{
    // The locates and the scan below all move the cursor. The bookmark is invalid when the dataset
    // has no current row, and then nothing is restored.
    const db::Bookmark current = lists.bookmark();
    const QString keys = QStringLiteral("Miesiac;Rok");
    auto isApproved
        = [&] { return lists.fieldByName(QStringLiteral("Zatwierdzona")).asInteger() == 1; };

    bool previous = true;
    if (m != 1) {
        if (lists.locate(keys, {m - 1, rok})) {
            previous = isApproved();
        } else {
            // The first list of the year needs no predecessor; a later one
            // follows the last list before its month.
            lists.first();
            // Ends holding the state of the nearest earlier list. With lists for January and March
            // and a question about May, April is not found and March decides. The early break
            // relies on month order, and the year is not compared, so `lists` must hold a single
            // year.
            std::optional<bool> before;
            for (; !lists.eof(); lists.next()) {
                if (lists.fieldByName(QStringLiteral("Miesiac")).asInteger() >= m)
                    break;
                before = isApproved();
            }
            previous = before.value_or(true);
        }
    }
    bool next = true;
    // December has no following month within the year, and a missing next list does not stand in
    // the way.
    if (m != 12 && lists.locate(keys, {m + 1, rok}))
        next = !isApproved();
    if (current.isValid())
        lists.gotoBookmark(current);
    // Equals next && (previous || approved): an approved list may be un-approved even when the one
    // before it is not approved, but an unapproved list needs its predecessor approved.
    return (previous && next) || (!previous && next && approved);
}

QString ListDeleteRefusal(db::Session& session, const QString& folder, int rok, int miesiac)
{
    const QVariantMap params{{QStringLiteral("aRok"), rok}, {QStringLiteral("aMiesiac"), miesiac}};
    if (exists(session, folder,
            QStringLiteral("SELECT 1 FROM \"f0012Y&D.DB\" WHERE (ROK = :aRok) AND (MIESIAC > "
                           ":aMiesiac) LIMIT 1"),
            params))
        return QStringLiteral("Uwaga !!! Niemożna usunąć listy ponieważ istnieje lista z "
                              "póżniejszego miesiąca niż obecny. ");
    if (exists(session, folder,
            QStringLiteral("SELECT 1 FROM \"f0001Y&D.DB\" WHERE (ROK = :aRok) AND (MIESIAC = "
                           ":aMiesiac) LIMIT 1"),
            params))
        return QStringLiteral(
            "Uwaga !!! Niemożna usunąć listy ponieważ były dokonywane wypłaty w tym miesiącu. ");
    return {};
}

QStringList ListRollBack::Check(
    db::Session& session, const QString& folder, const std::function<void()>& step) const
{
    const int ty = targetRok();
    const int tm = targetMiesiac();
    const QVariantMap target{{QStringLiteral("aRok"), ty}, {QStringLiteral("aMiesiac"), tm}};
    auto advance = [&] {
        if (step)
            step();
    };
    QStringList failed;
    // The firm year matters only when the move crosses into the year before: January 2004 goes to
    // December 2003 and needs the row of 2003. All the checks run even after a failure, so the
    // user sees every obstacle at once.
    if (ty < rok
        && !exists(session, folder,
            QStringLiteral("SELECT 1 FROM \"f0008Y&D.DB\" WHERE (Rok = :aRok) LIMIT 1"),
            {{QStringLiteral("aRok"), ty}}))
        failed << QStringLiteral(" - Brak roku %1").arg(ty);
    advance();
    if (exists(session, folder,
            QStringLiteral("SELECT 1 FROM \"f0012Y&D.DB\" WHERE (Rok = :aRok) AND (Miesiac = "
                           ":aMiesiac) LIMIT 1"),
            target))
        failed << QStringLiteral(" - Lista w m-cu %1/%2 już istnieje.").arg(tm).arg(ty);
    advance();
    if (exists(session, folder,
            QStringLiteral("SELECT 1 FROM \"f0001Y&D.DB\" WHERE (Rok = :aRok) AND (Miesiac = "
                           ":aMiesiac) LIMIT 1"),
            target))
        failed << QStringLiteral(" - W liście za m-c %1/%2 są naliczone etaty.").arg(tm).arg(ty);
    advance();
    if (exists(session, folder,
            QStringLiteral("SELECT 1 FROM \"f0011Y&D.DB\" WHERE (RokRozliczenia = :aRok) AND "
                           "(MiesiacRozLicz = :aMiesiac) LIMIT 1"),
            target))
        failed << QStringLiteral(" - Istnieją nieobecności do rozliczenia w m-cu: %1/%2")
                      .arg(tm)
                      .arg(ty);
    advance();
    // Tests the flag the caller put into the structure; the database is not asked.
    if (!approved)
        failed << QStringLiteral(" - Cofana lista musi być zatwierdzona.");
    advance();
    return failed;
}

QStringList ListRollBack::Move(
    db::Session& session, const QString& folder, const std::function<void()>& step) const
{
    // The a-parameters are the target month and the b-parameters the month being left; all three
    // statements share this one map.
    const QVariantMap params{{QStringLiteral("aRok"), targetRok()},
        {QStringLiteral("aMiesiac"), targetMiesiac()}, {QStringLiteral("bRok"), rok},
        {QStringLiteral("bMiesiac"), miesiac}};
    struct Move {
        const char* sql;
        const char* failure;
    };
    const Move moves[] = {
        {"UPDATE \"F0012Y&D.DB\" SET Rok = :aRok, Miesiac = :aMiesiac WHERE (Rok = :bRok) AND "
         "(Miesiac = :bMiesiac)",
            " - Przesuwanie listy na docelowy miesiąc."},
        {"UPDATE \"F0001Y&D.DB\" SET Rok = :aRok, Miesiac = :aMiesiac WHERE (Rok = :bRok) AND "
         "(Miesiac = :bMiesiac)",
            " - Przesuwanie etatów na docelowy miesiąc."},
        {"UPDATE \"f0011Y&D.DB\" SET RokRozliczenia = :aRok, MiesiacRozLicz = :aMiesiac WHERE "
         "(RokRozliczenia = :bRok) AND (MiesiacRozLicz = :bMiesiac)",
            " - Przesuwanie rozliczania nieobecności na miesiąc docelowy."},
    };
    // The Labour Fund months of the rows, which the move keeps.
    std::vector<QDate> issued;
    // Must be read before the moves, after which no list is found under the old month.
    for (const std::vector<QVariant>& list : session.selectRows(
             session.resolveSql(QStringLiteral("SELECT DISTINCT DataWystawienia FROM "
                                               "\"F0012Y&D.DB\" WHERE Rok = ? AND Miesiac = ?"),
                 folder),
             {rok, miesiac}))
        issued.push_back(list[0].toDate());
    // A list moved without its rows (or rows without their absences) would
    // split a month: the three moves stand or fall together.
    const char* failure = nullptr;
    try {
        // The same dates go in as old and new because the move changes the month of the rows, not
        // the issue date of their list. The employees too are collected while the rows still stand
        // in the old month.
        PrzeniesTytulyFunduszuPracy(
            session, PracownicyMiesiacaPlac(session, rok, miesiac), issued, issued, [&] {
                for (const Move& move : moves) {
                    // Set before the statement runs, so that the handler can name the move that
                    // threw.
                    failure = move.failure;
                    session.execSql(QString::fromUtf8(move.sql), params, folder);
                    if (step)
                        step();
                }
                // Cleared once all three moves are through, so a later error of the reconcile is
                // rethrown and not blamed on the last move.
                failure = nullptr;
            });
    } catch (const sys::Error& e) {
        // An error of the fund's reconcile is no failed move.
        if (!failure)
            throw;
        return {QString::fromUtf8(failure), QStringLiteral("   ") + e.message(), QString()};
    }
    return {};
}

QStringList ListRollBack::Header() const
{
    const QString stars = QStringLiteral("**************************************");
    return {stars, QStringLiteral("Operacja cofnięcia listy %1/%2").arg(miesiac).arg(rok), stars,
        QString()};
}
