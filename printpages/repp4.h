/*
 * Gives other units the PIT-4 and PIT-4R pages as constant objects, one per printed page: two for
 * the 2006 form and four for each PIT-4R edition. The last number in a name is the page.
 */
#pragma once

#include "printpages/uqvydekpitrepparent.h"

// The monthly PIT-4 of 2006 and the yearly PIT-4R editions V1 to V5.
namespace printpages {

extern const TfrmQvYdDekPitRepClass TfrmRepPIT4_2006_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4_2006_2;
// The PIT-4R definitions come from macros that paste the edition into the name, so a text search
// for TfrmRepPIT4R_V1_1 does not find one; look for V1 in the macro calls of repp4.cpp.
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V1_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V1_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V1_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V1_4;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V2_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V2_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V2_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V2_4;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V3_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V3_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V3_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V3_4;
// V3a has objects of its own although its pages carry the same variant "(3)" as V3.
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V3a_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V3a_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V3a_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V3a_4;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V4_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V4_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V4_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V4_4;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V5_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V5_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V5_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT4R_V5_4;

} // namespace printpages
