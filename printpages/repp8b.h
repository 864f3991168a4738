#pragma once

#include "printpages/uqvydekpitrepparent.h"

// The PIT-8B pages of 2002 and 2003; later PIT-8B print on the PIT-11 2006
// pages.
namespace printpages {

extern const TfrmQvYdDekPitRepClass TfrmRepPIT8B_2002_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8B_2002_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8B_2003_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8B_2003_2;

} // namespace printpages
