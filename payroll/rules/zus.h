#pragma once

#include "common/rounding.h"

#include <QDate>
#include <QString>

// The arithmetic of a payroll row's social-insurance contributions, without
// the row: rates in percent, amounts in złoty, extended precision until a
// result is rounded.

// The pension and disability bases of the basic list with the first
// additional list's part in it.
struct PodstawyEmerytalne {
    long double PrzychodZUSEmer = 0;
    long double PrzychodZUSEmerDodatk = 0;
};

// The yearly cap `kwota30Ub` of the pension and disability base, of which
// `narasEmerZus` was reached before this row. Below the cap the bases are
// returned as they are. Above it the additional list's part keeps what the
// cap leaves of it (0 to `dodatSumaAllPierw`), and the whole base becomes
// the rest of the cap rounded to the grosz (0 or more, not above
// `przychodZUS`).
PodstawyEmerytalne OgraniczPodstawyEmerytalne(long double przychodZUS, PodstawyEmerytalne podstawy,
    long double narasEmerZus, long double kwota30Ub, long double dodatSumaAllPierw);
