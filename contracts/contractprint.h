#pragma once

#include "common/forms/wydruku.h"

#include <QDate>
#include <QList>
#include <QStringList>

#include <array>

// The printing of civil-law contracts and their bills into the common
// preview. Each run opens the preview through the opener it is given (the
// shell's, which connects the preview to its status bar) and ends with the
// pages shown.
enum class ContractDocument {
    Mandate, // "Umowa Zlecenie", from the template of SzablonFileName
    SpecificWork, // "Umowa o Dzieło", likewise
};

// The contract document of `kind` for each contract of `ids` (FZlec.Id), in
// that order. Returns the number of documents added; an id with no contract
// is an error that ends the run.
int printContracts(ContractDocument kind, const QList<int>& ids, const PreviewOpener& preview);

struct BillPrint {
    int printed = 0; // bills added to the preview
    // The bills whose contractor or contract is gone: printed with those
    // fields empty, named for the user afterwards.
    QStringList incomplete;
};

// The bill printout of each bill of `ids` (FRach_YD.Id), in that order, with
// the captions of a specific-work contract when `specificWork`. An id with no
// bill is an error that ends the run.
BillPrint printBills(const QList<int>& ids, bool specificWork, const PreviewOpener& preview);

// What the dialogs of the bill summaries ask.
struct BillSummaryRequest {
    QDate from;
    QDate to; // the last day of the period; the first day after it for the sums
    std::array<bool, 13> types{}; // the contract types covered, by type code
    int sort = 0; // the table: 0 by bill date, 1 by name
};

// "Zestawienie tabelkowe" of the bills dated in the period. A period that is
// no period, or no type, has no bills. Returns false, showing nothing, when
// there are none.
bool printBillTable(const BillSummaryRequest& request, const PreviewOpener& preview);
// The sums of the period's bills by department; false, showing nothing, when
// there are none.
bool printDepartmentSums(const BillSummaryRequest& request, const PreviewOpener& preview);
