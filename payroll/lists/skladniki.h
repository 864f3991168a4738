#pragma once

namespace db {
class Dataset;
}

// Refills DodatkiPotracenia from an open dataset over the firm's item
// definitions (f0013Y&D): a 'D' row sets addition [NumerNaLiscie][1] (name,
// Staly, Stazowy), a 'P' row deduction [NumerNaLiscie][2] (name, Staly).
// Each row fills the item of its own number, so a missing row leaves its item
// empty and shifts no other; numbers outside 1..10 are not loaded. The
// dataset's filter and position are the caller's; rows are read from the
// first.
void LoadSkladnikiStale(db::Dataset& items);
