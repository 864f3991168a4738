#pragma once

#include "platform/sys/currency.h"

#include <optional>

namespace db {
class Dataset;
}
class RaportBledow;

// The tables a payroll row is filled from. Every dataset is open; the
// filling moves their current rows and writes none of them.
struct ZrodlaEtatu {
    db::Dataset& Listy; // payroll lists (f0012Y&D)
    db::Dataset& KosztyOsoby; // employees' yearly settings (f0023Y&D)
    db::Dataset& Skladki; // ZUS rate sets (d0012Y&D)
    db::Dataset& Stale; // constants of the years (d0013Y&D)
    db::Dataset& Koszty; // costs of earning and relief (d0006Y&D)
    db::Dataset& Krewni; // family members (F0014Y&D), any employee's
};

// What the filling hands to the editor besides the row.
struct WynikWypelnieniaEtatu {
    // The base pay amounts the editor keeps: the lump sum for pay types 0
    // and 1, the hourly rate for type 2.
    std::optional<sys::Currency> Ryczalt;
    std::optional<sys::Currency> StawkaGodz;
};

// Fills the payroll row `etat` of the working month `miesiac`/`rok` from
// the employee card's current record `osoba`: identity and pay terms, the
// ids of the yearly settings, the ZUS and health rates, costs and relief,
// the bonus, the family-allowance counts and the transfer flags of the
// option string. The row is put into edit when it is not being edited;
// it is neither posted nor cancelled.
//
// The settlement year Y is the year of the month's list's payment date; a
// month without a list settles in the working year. A new row (`nowy`)
// takes the rate set of any year by its id and the constants of Y; an
// existing row only a rate set of Y that is also the working year's, and
// the working year's constants.
//
// A lookup that fails leaves the fields it would have filled unchanged and
// the filling goes on; the missing yearly settings (1100), rate set (1103)
// and costs record (1104) are reported to `raport`.
WynikWypelnieniaEtatu WypelnijEtat(db::Dataset& etat, db::Dataset& osoba, bool nowy, int miesiac,
    int rok, ZrodlaEtatu& zrodla, RaportBledow& raport);
