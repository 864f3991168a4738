/*
 * Defines the date picture and callback set shared by the pages.
 */
#include "printpages/uqvydeklappinter.h"

namespace printpages {

QString DATA_PIT = QStringLiteral("dd-mm-yyyy");

TQvYdDeklAppInter uQvYdDeklAppInter;

} // namespace printpages
