#pragma once

#include "printpages/uqvydekpitrepparent.h"

#include <QtGlobal>

namespace printpages {

// The declaration kinds that have print pages; numbered apart from the
// declaration store's Typ.
enum TPitKind : quint8 {
    pkPit40 = 0,
    pkPit8b = 1,
    pkPit11 = 2,
    pkPit2 = 3,
    pkPit12 = 4,
    pkPit4 = 5,
    pkPit8ar = 6,
};

// The page classes that print `Kind` for the tax year `Year`, in page order,
// as many entries as the kind has pages; a page no edition serves is null. A
// kind outside the enumeration leaves `classes` as it was passed.
void GetRepPitClass(int Kind, int Year, TfrmQvYdDekPitRepClassArray& classes);
TfrmQvYdDekPitRepClassArray GetRepPitClass(TPitKind Kind, int Year);

} // namespace printpages
