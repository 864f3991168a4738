#pragma once

#include "platform/sys/currency.h"

#include <optional>

// The year's stored PIT-4R calculated again, as the editor's "&Przelicz"
// would, from the payroll rows and bills as they are now: the amount of its
// value row ID_Pola `idPola`. `headerId` and `ver` are the stored header's;
// the value rows, payroll rows, contracts and bills are the PIT-4R register's
// (DataSetMatrix 0 to 3), as the editor reads them, and the payer's
// remuneration for paying on time follows the firm's options. Nothing for a
// year before 2007 (the monthly PIT-4), for a declaration stored by an older
// edition (which its editor converts when it is opened), for a position that
// holds no amount and while the register's sets are not prepared. The
// payer's, signer's and office's positions are not read from the firm: no
// amount depends on them. A missing value of the year, a bill without its
// contract or a form without its field list raise the editor's message.
std::optional<sys::Currency> RecalculatedPit4RAmount(int year, int ver, int headerId, int idPola);
