#pragma once

#include "common/firmoptions.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace db {
class MemoryDataset;
}

// What the reminders ("Terminarz") windows share without a widget: how close
// a deadline is, the fonts it is painted with, the text export and the
// writing of reminders. A reminder (FTerminarz, firm folder) is one per
// employee and kind (DTerminarz, dictionary folder).

// How close a reminder's date is to today: overdue on or before today, near
// within the next N days of the firm options, else normal. The values are
// the aRodzaj of FirmOptions::GetTermFont.
enum class TermCloseness : quint8 { Normal = 0, Near = 1, Overdue = 2 };
TermCloseness TermClosenessOf(const QDate& date, const QDate& today, int nearDays);
// The printout's words: "po terminie", "bliski termin", or empty.
QString TermInfoText(TermCloseness closeness);

// The three fonts of a window (0 reminders browser and card, 1 editor) and
// the near-days count, taken from the firm options when load() runs.
struct TermFonts {
    std::array<TermFont, 3> fonts; // by TermCloseness
    int nearDays = 30;
    void load(quint8 window);
    TermCloseness closeness(const QDate& date) const;
    const TermFont& of(const QDate& date) const { return fonts[size_t(closeness(date))]; }
};

// One line of the browser's export, in the grid's column order.
struct TermExportRow {
    QDate data;
    int idOsoba = 0;
    QString imie;
    QString nazwisko;
    QString pesel;
    QString opis;
};

// The export's text: "RODZAJ TERMINU: " with the kind, the date filter
// line (or "DATA TERMINU: bez ograniczeń."), 50 "-", the column titles, then
// one line per reminder. Fields are separated by ";", texts enclosed in
// double quotes (a quote inside doubled), dates as dd-mm-yyyy; lines end
// with CR LF.
QString TermExportText(const QString& idTermin, const QString& opisTermin,
    const std::optional<std::pair<QDate, QDate>>& range, const QList<TermExportRow>& rows);
// Writes the text in Windows-1250 as a whole: a file that cannot be written
// is left as it was. Throws sys::Error naming the file.
void WriteTermExport(const QString& fileName, const QString& text);

// The date of employee's reminder of a kind, looked up in the table whatever
// a browser shows; nullopt when he has none.
std::optional<QDate> ExistingReminder(int idOsoba, const QString& idTermin);

// A person line of the reminder editor as it is written.
struct ReminderLine {
    int idOsoba = 0;
    QString imie;
    QString nazwisko;
    QString pesel;
    QDate data;
};
// Writes the lines in one transaction: the employee's reminder of the kind
// gets the date and the description, or is added when he has none. Texts
// are cut to the widths of the table.
void WriteReminders(
    const QString& idTermin, const QString& opisTermin, const QList<ReminderLine>& lines);

// The kinds the card may offer, copied into `into` (id_termin, opis_termin):
// `only` alone when given (editing a reminder), else every kind the employee
// has no reminder of yet. Returns the rows copied.
int LoadTermKinds(db::MemoryDataset& into, int idOsoba, const std::optional<QString>& only);
