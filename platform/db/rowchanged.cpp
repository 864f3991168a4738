/*
 * Builds the error from a fixed Polish message, code 0 and the table name, and keeps the reload
 * callback, which may be empty.
 */
#include "platform/db/rowchanged.h"

namespace db {

RowChangedError::RowChangedError(const QString& table, std::function<void()> reload)
    : DatabaseError(
        QStringLiteral("Dane zostały w międzyczasie zmienione na innym stanowisku i nie mogą "
                       "zostać zapisane. Wpisane wartości pozostały w oknie; aby zobaczyć zmiany "
                       "innego stanowiska, zrezygnuj z edycji i otwórz dane ponownie."),
        0, {}, table)
    , reload_(std::move(reload))
{
}

} // namespace db
