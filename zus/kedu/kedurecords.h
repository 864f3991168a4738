#pragma once

#include "platform/sys/currency.h"
#include "zus/kedu/kedublocks.h"

#include <QDate>
#include <QList>
#include <QStringList>

struct QvFirmData;
class FirmOptions;
namespace db {
class Dataset;
class Session;
} // namespace db

// The KEDU records of the ZUS documents: each builder reads the current row of
// a document table (f0020Y&D, f0021Y&D, f0022Y&D) by column name and fills
// the record or item of its kind, which the writer of exkedu.h then writes.
// The records come all spaces; a field no column feeds stays so. Builders
// check nothing: a value the file cannot carry is refused by the writer.

// ---- registrations of insured persons (f0020Y&D) ----
void FillZUA(const db::Dataset& Row, kedu::KeduRecord& Doc);
void FillZZA(const db::Dataset& Row, kedu::KeduRecord& Doc);
void FillZWUA(const db::Dataset& Row, kedu::KeduRecord& Doc);
// ZCNA and ZCZA without their family lists.
void FillZCNA(const db::Dataset& Row, kedu::KeduRecord& Doc);
void FillZCZA(const db::Dataset& Row, kedu::KeduRecord& Doc);
// One family member (rows 44 and 45) as a DOCRA or DOCRBA item.
void FillZCNAMember(const db::Dataset& Row, kedu::KeduBlock& Item);
void FillZCZAMember(const db::Dataset& Row, kedu::KeduBlock& Item);

// ---- registrations of the payer (f0021Y&D) ----
void FillZPA(const db::Dataset& Row, kedu::KeduRecord& Doc);
void FillZFA(const db::Dataset& Row, kedu::KeduRecord& Doc);
// The file carries a ZIPA and a ZWPA all spaces: their blocks have no
// columns of the table behind them.
void FillZIPA(const db::Dataset& Row, kedu::KeduRecord& Doc);
void FillZWPA(const db::Dataset& Row, kedu::KeduRecord& Doc);
void FillZBA(const db::Dataset& Row, kedu::KeduRecord& Doc);
void FillZAA(const db::Dataset& Row, kedu::KeduRecord& Doc);
// A bank account (row 55) as an IORB item, a business address (row 56) as an APDG item.
void FillZBAAccount(const db::Dataset& Row, kedu::KeduBlock& Item);
void FillZAAAddress(const db::Dataset& Row, kedu::KeduBlock& Item);

// ---- settlement reports (f0022Y&D) ----
void FillRCA(const db::Dataset& Row, kedu::KeduRecord& Doc);
void FillRZA(const db::Dataset& Row, kedu::KeduRecord& Doc);
void FillRSA(const db::Dataset& Row, kedu::KeduRecord& Doc);
void FillRNA(const db::Dataset& Row, kedu::KeduRecord& Doc);
// One person row (61 to 64) as a DDORCA, DDORZA, DDORSA or DDORNA item.
void FillRCAPerson(const db::Dataset& Row, kedu::KeduBlock& Item);
void FillRZAPerson(const db::Dataset& Row, kedu::KeduBlock& Item);
void FillRSAPerson(const db::Dataset& Row, kedu::KeduBlock& Item);
void FillRNAPerson(const db::Dataset& Row, kedu::KeduBlock& Item);

// The builder of a document and of its items by document kind; the item
// builder is null for a kind without a repeated block.
using KeduDocBuilder = void (*)(const db::Dataset&, kedu::KeduRecord&);
using KeduItemBuilder = void (*)(const db::Dataset&, kedu::KeduBlock&);
KeduDocBuilder keduDocBuilder(kedu::TKeduDocKind kind);
KeduItemBuilder keduItemBuilder(kedu::TKeduDocKind kind);

// ---- the DRA ----

// The month's sums behind the DRA, exact to the ten-thousandth: the Labour
// Fund, the guaranteed-benefits fund and the health-insurance income of the
// payroll rows of every period with a list issued in the month (each row
// once, however many lists its period has) and of the bills dated in the
// month, the owners' Labour Fund added owner by owner, rounded to grosze.
struct KeduDraSums {
    sys::Currency FP;
    sys::Currency FG;
    sys::Currency ZD;
};
// Raises "Nieokreślona stopa procentowa składki FP ZUS dla własciciela."
// for an owner row whose rate set does not exist.
KeduDraSums KeduDraMonthSums(db::Session& Session, int Year, int Month);

// The Labour Fund rate of the rate set IdZus (d0012Y&D) times 10000,
// rounded; raises the error above when there is no such set.
int GetOwnerFPRate(db::Session& Session, int IdZus);

// The accident rates, in percent hundredths (1.67 % is 167), the month's
// contributions were computed with: of the payroll rows of the periods with
// a list issued in the month and of the bills subject to ZUS dated in it,
// the rate of the largest accident base first (the lower rate first on a
// tie). Empty for a month without them.
QList<int> KeduDraAccidentRates(db::Session& Session, int Year, int Month);

// The DRA of the month from the payer, the firm options and the month's sums;
// Today goes into the filling date. The accident rate is the one the month's
// contributions were computed with; when they used several, the DRA takes
// the first of KeduDraAccidentRates and a warning goes to `Warnings`. A month
// without contributions takes the firm option "Wysokość ub. wypadk. :",
// which raises sys::FormatError quoting it when it is not a number.
void FillDRA(db::Session& Session, const QvFirmData& Firm, const FirmOptions& Options, int Year,
    int Month, const QDate& Today, kedu::KeduRecord& Doc, QStringList* Warnings = nullptr);
