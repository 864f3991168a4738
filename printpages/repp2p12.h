#pragma once

#include "printpages/uqvydekpitrepparent.h"

// The employee's statements PIT-2 and PIT-12, one page per edition.
namespace printpages {

extern const TfrmQvYdDekPitRepClass TfrmRepPIT2_2003;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT2_2004;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT2_2012;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT2_2013;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT12_2004;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT12_2009;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT12_2012;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT12_2013;

} // namespace printpages
