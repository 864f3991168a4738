/*
 * Splits names at the last blank and moves documents between employee ids with one SQL update per
 * pair and table.
 */
#include "data/employeerelink.h"

#include "platform/db/session.h"
#include "platform/db/transaction.h"

#include <QStringList>

QString LeadingWords(const QString& name)
{
    const qsizetype blank = name.lastIndexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : name.left(blank);
}

QString LastWord(const QString& name)
{
    // A name ending in a blank has an empty last word: "Anna " gives "".
    const qsizetype blank = name.lastIndexOf(QLatin1Char(' '));
    return blank < 0 ? name : name.mid(blank + 1);
}

qint64 RelinkEmployees(db::Session& session, const QString& folder, RepairDocuments documents,
    const QList<EmployeeRelink>& pairs)
{
    const QStringList tables = documents == RepairDocuments::Etaty
        ? QStringList{QStringLiteral("f0001Y&D")}
        : QStringList{QStringLiteral("FZlec"), QStringLiteral("FRach_YD")};
    db::Transaction transaction(session);
    // Sums over the tables: two contracts with three bills count as 5.
    qint64 changed = 0;
    // Pairs run in list order and see earlier changes: 5 to 7 followed by 7 to 9 leaves the rows
    // of 5 on 9.
    for (const EmployeeRelink& pair : pairs) {
        if (pair.newId == 0)
            continue;
        for (const QString& table : tables)
            changed += session.execSql(QStringLiteral("UPDATE \"%1\" SET Pracownik = :aPracownik "
                                                      "WHERE Pracownik = :aOldPerson")
                                           .arg(table),
                {{QStringLiteral("aPracownik"), pair.newId},
                    {QStringLiteral("aOldPerson"), pair.oldId}},
                folder);
    }
    session.touch();
    transaction.commit();
    return changed;
}
