#pragma once

#include <QList>
#include <QString>

namespace db {
class Session;
}

// The service repair of payroll rows and contracts whose employee card is
// missing: the name rules of the search and the re-linking, without a window.

// The text before the last blank of a name ("Kowalska Anna Maria" gives
// "Kowalska Anna"), and the text after it ("Maria"). A name without a blank
// has no leading words, and is its own last word.
QString LeadingWords(const QString& name);
QString LastWord(const QString& name);

// Which documents the repair looks at: payroll rows ("Etaty", table
// f0001Y&D) or contracts ("Zlecenia", FZlec, whose bills in FRach_YD follow).
enum class RepairDocuments { Etaty, Zlecenia };

// One marked row of the repair: the documents of the employee id `oldId` go
// to the card `newId`.
struct EmployeeRelink {
    int oldId = 0;
    int newId = 0;
};

// Re-links the documents of every pair in one transaction of `session` on the
// firm folder `folder`: payroll rows, or contracts and their bills. A pair
// without a found card (newId 0) is skipped. Errors roll everything back and
// pass on. Returns the rows changed.
qint64 RelinkEmployees(db::Session& session, const QString& folder, RepairDocuments documents,
    const QList<EmployeeRelink>& pairs);
