/*
 * Gives working-time norms their missing values and turns payroll rows that hold an old fraction
 * into rows that hold a norm's ID. The repair values the norms first, makes sure a full-time norm
 * exists, and only then converts the rows, since they are matched against the finished norms. All
 * of it is one transaction. The marker file is handled apart: the repair neither reads nor removes
 * it.
 */
#include "data/normrepair.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/db/error.h"
#include "platform/db/tabledataset.h"
#include "platform/db/transaction.h"

namespace {

QString normRepairMarker(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("testyd"));
}

double normValue(const db::Dataset& norms)
{
    return norms.fieldByName(QStringLiteral("WARTOSC")).asFloat();
}

bool hasValue(const db::Dataset& norms)
{
    // A stored 0 counts as missing, just like null.
    return !norms.fieldByName(QStringLiteral("WARTOSC")).isNull() && normValue(norms) != 0;
}

int normId(const db::Dataset& norms)
{
    return norms.fieldByName(QStringLiteral("ID")).asInteger();
}

// LICZNIK / MIANOWNIK when both make a positive value.
std::optional<double> fraction(const db::Dataset& norms)
{
    const double numerator = norms.fieldByName(QStringLiteral("LICZNIK")).asFloat();
    const double denominator = norms.fieldByName(QStringLiteral("MIANOWNIK")).asFloat();
    // The denominator is tested first, so a zero never divides: 1 / 2 gives 0.5, while 0 / 8 and 1
    // / 0 give nothing.
    if (denominator > 0 && numerator / denominator > 0)
        return numerator / denominator;
    return std::nullopt;
}

void openIfClosed(db::Dataset& dataset)
{
    if (!dataset.isActive())
        dataset.open();
}

// After a rollback a dataset still shows what it posted; it drops an unfinished
// edit and reads the stored rows again.
void rereadStoredRows(db::TableDataset& dataset, std::optional<bool> filtered)
{
    try {
        if (dataset.isEditing())
            dataset.cancel();
        if (filtered && dataset.filtered() != *filtered)
            dataset.setFiltered(*filtered);
        else if (dataset.isActive())
            dataset.refresh();
    } catch (const db::DatabaseError&) {
        // The failure that ended the repair is the one the caller must see; a
        // dataset that cannot read its rows now reports that at its next use.
    }
}

} // namespace

QList<int> unrepairableWorkingTimeNorms(db::TableDataset& norms)
{
    openIfClosed(norms);
    QList<int> ids;
    for (norms.first(); !norms.eof(); norms.next()) {
        if (!hasValue(norms) && !fraction(norms))
            ids.append(normId(norms));
    }
    return ids;
}

WorkingTimeNormRepairResult repairWorkingTimeNorms(
    db::TableDataset& norms, db::TableDataset& payrollRows)
{
    // One transaction covers both tables only when they share its session.
    if (!norms.session() || norms.session() != payrollRows.session())
        throw std::invalid_argument("the norms and the payroll rows need one session");

    const bool wasFiltered = payrollRows.filtered();
    WorkingTimeNormRepairResult result;
    db::Transaction transaction(*norms.session());
    try {
        openIfClosed(norms);
        for (norms.first(); !norms.eof(); norms.next()) {
            if (!hasValue(norms)) {
                if (const std::optional<double> value = fraction(norms)) {
                    norms.edit();
                    norms.fieldByName(QStringLiteral("WARTOSC")).setAsFloat(*value);
                    norms.post();
                    ++result.normsValued;
                }
            }
            // Tested after the valuing above, so a norm just set from 8 / 8 counts as full time.
            // If several norms equal 1, the last one read is kept.
            if (normValue(norms) == 1.0)
                result.fullTimeId = normId(norms);
        }
        if (result.fullTimeId == 0) {
            norms.append();
            norms.fieldByName(QStringLiteral("LICZNIK")).setAsInteger(1);
            norms.fieldByName(QStringLiteral("MIANOWNIK")).setAsInteger(1);
            norms.fieldByName(QStringLiteral("WARTOSC")).setAsFloat(1.0);
            norms.fieldByName(QStringLiteral("NAZWAETATU"))
                .setAsString(QStringLiteral("Cały etat"));
            norms.post();
            result.fullTimeId = normId(norms);
            result.fullTimeAdded = true;
        }

        QList<std::pair<int, double>> normValues;
        for (norms.first(); !norms.eof(); norms.next())
            normValues.append({normId(norms), normValue(norms)});

        // Rows hidden by the caller's filter must be converted too.
        payrollRows.setFiltered(false);
        openIfClosed(payrollRows);
        for (payrollRows.first(); !payrollRows.eof(); payrollRows.next()) {
            db::Field& wymiar = payrollRows.fieldByName(QStringLiteral("Wymiar"));
            const double current = wymiar.asFloat();
            // An ID and an old fraction are told apart by comparing numbers,
            // never by a key search that would turn 0.5 into an ID.
            const auto isId = [current](const auto& norm) { return norm.first == current; };
            // An ID wins over a value, so a row already converted stays as it is on a second run.
            // With norms 1 (1.0) and 2 (0.5), a row holding 2 is skipped and one holding 0.5
            // becomes 2.
            if (std::any_of(normValues.cbegin(), normValues.cend(), isId))
                continue;
            // A number that is neither an ID nor a norm's value, say 0.3 with those two norms,
            // falls back to full time.
            int target = result.fullTimeId;
            for (const auto& [id, value] : normValues) {
                if (value == current) {
                    target = id;
                    break;
                }
            }
            payrollRows.edit();
            wymiar.setAsInteger(target);
            payrollRows.post();
            ++result.rowsConverted;
        }
        transaction.commit();
    } catch (...) {
        // The rollback comes before the rereading, so that the datasets read the restored rows and
        // not the undone ones.
        transaction.rollback();
        rereadStoredRows(norms, std::nullopt);
        rereadStoredRows(payrollRows, wasFiltered);
        throw;
    }
    // The filter returns to the caller's setting, but the cursor goes to the first row, not to
    // where it stood.
    payrollRows.setFiltered(wasFiltered);
    payrollRows.first();
    return result;
}

bool workingTimeNormRepairMarked(const QString& folder)
{
    // An empty folder would make the marker path relative to the current directory, hence the
    // check.
    return !folder.isEmpty() && QFileInfo::exists(normRepairMarker(folder));
}

void clearWorkingTimeNormRepairMark(const QString& folder)
{
    QFile::remove(normRepairMarker(folder));
}
