#pragma once

#include "platform/sys/currency.h"

#include <optional>

namespace db {
class Dataset;
class QueryDataset;
} // namespace db
class FirmOptions;

// The year's stored PIT-4R calculated again, as the editor's "&Przelicz"
// would, from the payroll rows and bills as they are now: the amount of its
// value row ID_Pola `idPola`. `values` are the declarations' value rows
// (f0028Y&D) and `headerId` and `ver` the stored header; the payroll rows,
// contracts and bills are the register's, as the editor reads them.
// `options` give the payer's remuneration for paying on time. Nothing for a
// year before 2007 (the monthly PIT-4), for a declaration stored by an older
// edition (which its editor converts when it is opened) and for a position
// that holds no amount. The payer's, signer's and office's positions are
// not read from the firm: no amount depends on them.
std::optional<sys::Currency> RecalculatedPit4RAmount(int year, int ver, int headerId, int idPola,
    db::Dataset& values, db::QueryDataset& payrollRows, db::Dataset& contracts,
    db::QueryDataset& bills, const FirmOptions& options);
