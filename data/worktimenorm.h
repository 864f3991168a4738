#pragma once

namespace db {
class Dataset;
}

// The part of a full time that the working-time norm with this ID (its WARTOSC
// in `norms`, the norms of d0018Y&D) stands for; 0 when no norm has the ID or
// the norm has no value. The payroll row prorates the card's full-time rate by
// it, and so does everything that states the pay of the employee's working
// time. The norms' current row does not move.
double WorkingTimeFraction(db::Dataset& norms, int normId);
