/*
 * Lets other units refer to the PIT-40 pages as constant objects named by edition year and page
 * number. It has no object for 2009, 2010 or 2012, so a caller that chooses by year has to map
 * such a year to an edition itself. The definitions are in repp40.cpp, which includes this header
 * first and so gives the constants external linkage.
 */
#pragma once

#include "printpages/uqvydekpitrepparent.h"

// The PIT-40 pages, ten editions of three pages.
namespace printpages {

extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2003_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2003_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2003_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2004_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2004_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2004_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2005_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2005_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2005_3;
// From this edition on position 6 is the purpose of the form and 7 the payer's kind; in the
// earlier ones 6 is the payer's kind.
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2006_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2006_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2006_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2007_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2007_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2007_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2008_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2008_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2008_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2011_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2011_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2011_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2013_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2013_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2013_3;
// These pages have the same boxes as the 2013 edition but carry the variant "(20)" instead of
// "(19)".
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2014_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2014_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2014_3;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2015_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2015_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT40_2015_3;

} // namespace printpages
