/*
 * Dates new documents, reading the clock once so test and result agree.
 */
#include "common/workingmonth.h"

#include "common/globvar.h"
#include "platform/sys/clock.h"

QDate TodayInWorkingMonth()
{
    const QDate today = sys::today();
    if (today.year() == A_Rok && today.month() == A_Miesiac)
        return today;
    return QDate(A_Rok, A_Miesiac, 1);
}
