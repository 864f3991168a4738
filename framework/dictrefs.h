#pragma once

#include <QStringList>

// Whether a row of a shared dictionary is still in use. The dictionary
// folder serves every firm of the installation, so a cost set, a ZUS rate
// set or a working-time norm may be named by the employees of any firm:
// cost and rate sets by "ID_Koszty" and "ID_ZUS" of the yearly settings
// (f0023Y&D), norms by the employee card's "WymiarPracy" (f0003Y&D).
//
// The firms are those of the administration folder (AdminDataPath) whose
// folder of this module exists under RootPath; each is read on a connection
// of its own, so the program's sessions are left as they are. Errors of the
// database layer reach the caller.

// "<number> - <short name>" of every firm whose data name row `id` of the
// dictionary of browse kind `kind` (6, 18 or 24); empty for other kinds.
QStringList FirmsUsingDictionaryRow(int kind, int id);
