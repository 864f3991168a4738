#pragma once

#include "platform/sys/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Session;
}

// The minimum-wage history of the dictionary (d0019Y&D): an entry is in force
// from its date until the next one, the last entered of one date winning. A
// minimum wage has never been lowered, so an amount below an earlier one is
// a typing error or an amount a program wrote unseen; these look for it in
// what is stored and never change a row.

struct MinimumWageEntry {
    QDate from;
    sys::Currency amount;
};

// The highest entry in force before `from` when it is higher than `amount`,
// the entry `leftOut` (an Id being edited) not counted; nullopt when the
// amount is not lower than any that came before it.
std::optional<MinimumWageEntry> HigherEarlierMinimumWage(db::Session& session,
    const QString& dictionaryFolder, const QDate& from, sys::Currency amount,
    std::optional<int> leftOut = std::nullopt);

// Why `amount` from `from` is refused, naming the higher `earlier` entry and
// where a wrong earlier amount is corrected.
QString LowerMinimumWageMessage(
    const QDate& from, sys::Currency amount, const MinimumWageEntry& earlier);

// Each stored entry in force lower than an earlier one, with the highest
// earlier one, in date order.
struct LowerMinimumWage {
    MinimumWageEntry entry;
    MinimumWageEntry earlier;
};
QList<LowerMinimumWage> StoredLowerMinimumWages(
    db::Session& session, const QString& dictionaryFolder);

// Those entries named by year for the administrator, and where they are
// corrected; empty when there is none.
QString LowerMinimumWagesReport(const QList<LowerMinimumWage>& lower);
