/*
 * Declares the page classes so that the selector can put their addresses in its edition table. The
 * objects are constants defined in the matching source file, the PIT-8AR ones by a macro. A new
 * edition needs declarations here, its definitions there and a row in the selector's table.
 */
#pragma once

#include "printpages/uqvydekpitrepparent.h"

// The monthly PIT-8A of 2005 and 2006 and the yearly PIT-8AR from 2007.
namespace printpages {

// First pages are spelled "PIT8a" and second pages "PIT8A"; the case is part of both the
// identifier and the class name string.
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8a_2005_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8A_2005_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8a_2006_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8A_2006_2;
// Each PIT-8AR edition has four pages, numbered by the last suffix in print order.
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_V1_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_V1_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_V1_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_V1_4;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2011_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2011_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2011_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2011_4;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2012_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2012_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2012_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2012_4;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2013_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2013_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2013_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2013_4;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2014_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2014_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2014_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2014_4;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2015_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2015_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2015_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT8AR_2015_4;

} // namespace printpages
