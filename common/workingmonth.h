#pragma once

#include <QDate>

// The date a new document of the working month (A_Rok, A_Miesiac) starts
// with: today while the clock lies in that month, else its first day, so that
// a firm worked on in another month than the clock's does not get documents
// dated outside it.
QDate TodayInWorkingMonth();
