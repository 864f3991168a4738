/*
 * Names one constant page object for each sheet of the PIT-11, so that other code can pick a sheet
 * by edition and number without knowing how it is laid out. The extern matters: a constant at
 * namespace scope is otherwise private to its unit, so the defining source must see these
 * declarations.
 */
#pragma once

#include "printpages/uqvydekpitrepparent.h"

// The PIT-11 pages, nine editions; the 2006 edition is the joint PIT-11/8B
// form and also prints PIT-8B from 2006 on.
namespace printpages {

extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2006_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2006_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2007_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2007_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2008_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2008_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2009_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2009_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2011_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2011_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2011_2012_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2011_2012_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2013_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2013_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2014_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2014_2;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2015_1;
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2015_2;
// Only the 2015 edition runs to a third sheet; a loop over two sheets per edition would leave it
// out.
extern const TfrmQvYdDekPitRepClass TfrmRepPIT11_2015_3;

} // namespace printpages
