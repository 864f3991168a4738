#pragma once

#include "platform/db/dataset.h"

// The procedural facade through which editors, pickers, printouts and the
// register browser reach the datasets of the small registers and documents
// without naming them. Every routine works on the current instance dmPrx_St
// (data/dmprx_st.h) and on BrowseKind at the moment of the call; "prepares"
// means the module first chooses the datasets of that kind, which may close
// and re-filter them when the kind changed. A caller that opened a picker of
// another kind in between must set its own kind again first.
//
// Errors of the datasets reach the caller. DmPrcCancel swallows every error
// and DmPrcEndUpdate does nothing; every other routine throws
// db::DatabaseError when dmPrx_St does not exist.
//
// The order editors follow: set BrowseKind, create the editor, bind its
// controls to DmPrcGetEditSrc (and read DataSetMatrix after
// DmPrcGetDataSetMatrix), DmPrcAppend or DmPrcEdit, write detail rows through
// DmPrcEditDataSet / DmPrcAppendDataSet and DmPrcPostDataSet, and on OK post
// when DmPrcGetState is edit or insert; on Cancel DmPrcCancel.

// Prepares and returns the browse / edit dataset of the kind (nullptr when the
// module never had one).
db::Dataset* DmPrcGetBrowseSrc();
db::Dataset* DmPrcGetEditSrc();
// Prepares, then fills DataSetMatrix for the kind; kinds without a matrix
// leave it as it was.
void DmPrcGetDataSetMatrix();
// Prepares and opens the browse dataset unless it is open, its folder by Tag.
void DmPrcOpenBrowse();
// Prepares, opens the edit dataset as above and appends a record.
void DmPrcAppend();
// Prepares and puts the edit record matching the current browse record (by the
// kind's key, BrowseKindEditKey) into edit state; throws db::DatabaseError and
// edits nothing when there is no such record.
void DmPrcEdit();
// Posts / cancels / closes the edit dataset when there is one; DmPrcCancel
// swallows every error.
void DmPrcPost();
void DmPrcCancel();
void DmPrcCloseEdit();
// Closes the edit dataset, then the browse dataset, each when there is one.
void DmPrcClose();
// State and unposted changes of the edit dataset, which must exist.
db::DatasetState DmPrcGetState();
bool DmPrcIsModified();
// Without preparing: deletes the edit record matching the current browse
// record and refreshes the browse dataset.
void DmPrcDelete();
// Opens the dataset unless open (folder by Tag) and appends a record.
void DmPrcAppendDataSet(db::Dataset* dataSet);
// Prepares; for kinds 7 and 15 to 17 edits the Detail row whose "ID_KEY"
// equals Master's (db::DatabaseError when none); for every other kind moves the
// edit dataset to the browse record by "ID" and edits Detail where the caller
// positioned it.
void DmPrcEditDataSet(db::Dataset* master, db::Dataset* detail);
// Posts the dataset when it is not nullptr.
void DmPrcPostDataSet(db::Dataset* dataSet);
// Called by declaration editors after writing all value rows; nothing is
// deferred until then, so there is nothing to do.
void DmPrcEndUpdate();
