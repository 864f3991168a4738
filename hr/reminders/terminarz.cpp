/*
 * Holds the rules and database work that the reminder windows and the printout share. Dates are
 * classed by closeness to today, and that class selects both the font and the wording. Reminders
 * live in the firm folder and their kinds in the dictionary folder, so each query names its folder
 * and the two tables are combined in memory. The database functions get their connection from
 * session(), which raises an error when the firm's session does not exist.
 */
#include "hr/reminders/terminarz.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/gridexport.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "platform/sys/savefile.h"

#include <QSet>

namespace {

// The dereference at the end relies on RaiseError() not returning.
db::Session& session()
{
    db::Session* yd = db::Session::find(QStringLiteral("YD"));
    if (!yd)
        RaiseError(QStringLiteral("Brak połączenia z bazą danych firmy."));
    return *yd;
}

// Inner quotes are doubled before the outer ones are added, otherwise the enclosing pair would be
// doubled too. The text 5" becomes "5""".
QString quoted(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString dateText(const QDate& date)
{
    return sys::formatDate(date, QStringLiteral("dd-mm-yyyy"));
}

} // namespace

// The order of the tests matters: an overdue date would also pass the second one. With today 10
// March and nearDays 30, 10 March is overdue, 11 March to 9 April is near and 10 April is normal.
TermCloseness TermClosenessOf(const QDate& date, const QDate& today, int nearDays)
{
    if (date <= today)
        return TermCloseness::Overdue;
    if (date <= today.addDays(nearDays))
        return TermCloseness::Near;
    return TermCloseness::Normal;
}

QString TermInfoText(TermCloseness closeness)
{
    switch (closeness) {
    case TermCloseness::Overdue:
        return QStringLiteral("po terminie");
    case TermCloseness::Near:
        return QStringLiteral("bliski termin");
    case TermCloseness::Normal:
        break;
    }
    return {};
}

// The index must equal the TermCloseness value, because of() uses that value to pick the font.
// Options changed later show only after another load().
void TermFonts::load(quint8 window)
{
    for (quint8 kind = 0; kind < 3; ++kind)
        fonts[kind] = CurrentFirmOptions.GetTermFont(window, kind);
    nearDays = CurrentFirmOptions.rxSpinTermDays;
}

TermCloseness TermFonts::closeness(const QDate& date) const
{
    // The clock is read on each call, so a window left open overnight classes its rows by the new
    // day, while nearDays stays as loaded.
    return TermClosenessOf(date, sys::today(), nearDays);
}

QString TermExportText(const QString& idTermin, const QString& opisTermin,
    const std::optional<std::pair<QDate, QDate>>& range, const QList<TermExportRow>& rows)
{
    const QString eol = QStringLiteral("\r\n");
    QString text = QStringLiteral("RODZAJ TERMINU: ") + idTermin + QStringLiteral(" (") + opisTermin
        + QStringLiteral(")") + eol;
    if (range)
        text += QStringLiteral("DATA TERMINU >=") + dateText(range->first)
            + QStringLiteral(" i DATA TERMINU <= ") + dateText(range->second) + eol;
    else
        text += QStringLiteral("DATA TERMINU: bez ograniczeń.") + eol;
    text += QString(50, QLatin1Char('-')) + eol;
    QStringList titles;
    for (const char* title : {"DATA", "ID PRAC.", "IMIĘ", "NAZWISKO", "PESEL", "INF. TERMIN."})
        titles << quoted(QString::fromUtf8(title));
    text += titles.join(QLatin1Char(';')) + eol;
    // The order of the values must match the titles above. The date and the employee number stay
    // unquoted, so a line begins like 05-03-2024;17;"Jan".
    for (const TermExportRow& row : rows) {
        text += QStringList{dateText(row.data), QString::number(row.idOsoba), quoted(row.imie),
                    quoted(row.nazwisko), quoted(row.pesel), quoted(row.opis)}
                    .join(QLatin1Char(';'))
            + eol;
    }
    return text;
}

void WriteTermExport(const QString& fileName, const QString& text)
{
    sys::saveWholeFile(fileName, WindowsText(text));
}

std::optional<QDate> ExistingReminder(int idOsoba, const QString& idTermin)
{
    const QVariant date = session().scalar(
        QStringLiteral("SELECT data_termin FROM \"FTerminarz\" "
                       "WHERE id_osoba = :aOsoba AND id_termin = :aTermin LIMIT 1"),
        {{QStringLiteral("aOsoba"), idOsoba}, {QStringLiteral("aTermin"), idTermin}}, FirmDbPath);
    // A row whose data_termin is null gives the same answer as no row at all.
    if (date.isNull())
        return std::nullopt;
    return date.toDate();
}

// Each line is tried as an update first and inserted only when no row matched. An update leaves
// the stored names and PESEL alone; they are written only on insert. If an employee occurs twice
// in the list, the later line finds the row of the earlier one and its date wins.
void WriteReminders(
    const QString& idTermin, const QString& opisTermin, const QList<ReminderLine>& lines)
{
    db::Session& yd = session();
    const QString opis = opisTermin.left(150);
    db::Transaction transaction(yd);
    for (const ReminderLine& line : lines) {
        const QVariantMap key{{QStringLiteral("aOsoba"), line.idOsoba},
            {QStringLiteral("aTermin"), idTermin}, {QStringLiteral("aData"), line.data},
            {QStringLiteral("aOpis"), opis}};
        const qint64 changed = yd.execSql(
            QStringLiteral("UPDATE \"FTerminarz\" SET data_termin = :aData, opis_termin = :aOpis "
                           "WHERE id_osoba = :aOsoba AND id_termin = :aTermin"),
            key, FirmDbPath);
        // SQLite counts matched rows even when the values do not change, so saving an unchanged
        // reminder does not insert a second one.
        if (changed > 0)
            continue;
        QVariantMap row = key;
        row.insert(QStringLiteral("aImie"), line.imie.left(20));
        row.insert(QStringLiteral("aNazwisko"), line.nazwisko.left(30));
        row.insert(QStringLiteral("aPesel"), line.pesel.left(15));
        yd.execSql(QStringLiteral("INSERT INTO \"FTerminarz\" (id_termin, id_osoba, opis_termin, "
                                  "data_termin, nazwisko, imie, pesel) VALUES (:aTermin, :aOsoba, "
                                  ":aOpis, :aData, :aNazwisko, :aImie, :aPesel)"),
            row, FirmDbPath);
    }
    // Reached only when every line was written; an exception on the way leaves the function
    // without a commit.
    transaction.commit();
}

// Without `only`, the kinds the employee already has are collected first and then filtered out of
// the dictionary. If he has A and C and the dictionary lists A, B and C, only B is copied and 1 is
// returned. With `only`, idOsoba plays no part, so the kind being edited is offered although he
// has it.
int LoadTermKinds(db::MemoryDataset& into, int idOsoba, const std::optional<QString>& only)
{
    db::Session& yd = session();
    QSet<QString> used;
    if (!only) {
        db::QueryDataset held(QStringLiteral("qryTerminyOsoby"));
        held.setSession(&yd);
        held.setFolder(FirmDbPath);
        held.setSql(
            QStringLiteral("SELECT id_termin FROM \"FTerminarz\" WHERE id_osoba = :aOsoba"));
        held.paramByName(QStringLiteral("aOsoba")).setAsInteger(idOsoba);
        held.open();
        for (held.first(); !held.eof(); held.next())
            used.insert(held.fieldByName(QStringLiteral("id_termin")).asString());
    }
    db::QueryDataset kinds(QStringLiteral("qryTermKinds"));
    kinds.setSession(&yd);
    kinds.setFolder(DictionaryDbPath);
    if (only) {
        kinds.setSql(QStringLiteral(
            "SELECT * FROM \"DTerminarz\" WHERE id_termin = :aTermin ORDER BY id_termin"));
        kinds.paramByName(QStringLiteral("aTermin")).setAsString(*only);
    } else {
        kinds.setSql(QStringLiteral("SELECT * FROM \"DTerminarz\" ORDER BY id_termin"));
        // The filter refers to the local set, which is declared before `kinds` and so outlives it.
        kinds.onFilterRecord = [&used](db::Dataset& d) {
            return !used.contains(d.fieldByName(QStringLiteral("id_termin")).asString());
        };
        kinds.setFiltered(true);
    }
    kinds.open();
    // Rows from an earlier call are dropped before the new ones are loaded.
    if (into.isActive())
        into.close();
    return into.loadFromDataset(kinds);
}
