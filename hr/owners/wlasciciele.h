#pragma once

#include "platform/sys/currency.h"

#include <QString>
#include <QVariant>
#include <optional>
#include <utility>

namespace db {
class Session;
}

// What the business owners' windows compute and store without a widget: the
// bases of a month, the contributions that follow from them, the owner's own
// bases (Podst, firm folder) and the minimum bases (DPodst, dictionary).

// The bases of items 04, 05 and 06 of the settlement report.
struct OwnerBases {
    sys::Currency emerRent; // pension and disability
    sys::Currency chorobWyp; // sickness and accident
    sys::Currency zdrowot; // health
    friend bool operator==(const OwnerBases&, const OwnerBases&) = default;
};

// The percentages of the owner's ZUS rate set; `found` false when the owner
// has none for the year (every rate then counts as empty).
struct OwnerRates {
    bool found = false;
    double emer = 0; // StopaEmerPracownika
    double rent = 0; // StopaRentowaPracownika
    double chorob = 0; // StopaChorobowaPracownika
    double wypad = 0; // StopaWypadkowaPracodawcy
    double fp = 0; // StopaFP, shown only
};

// Items 07 to 13 and the total; the owner pays all of it. 11 and 12 stay
// empty, no Labour Fund contribution is computed.
struct OwnerContributions {
    sys::Currency ubEmer; // 07
    sys::Currency ubRent; // 08
    sys::Currency ubChorb; // 09
    sys::Currency ubZdrow; // 10
    sys::Currency plWypad; // 13
    sys::Currency total; // 07 + 08 + 09 + 13 + 10
};

// Each item rate × base / 100 at the currency's four decimals. Without a
// rate set nothing is computed: every item is 0.00.
OwnerContributions ComputeOwnerContributions(
    const OwnerBases& bases, const OwnerRates& rates, sys::Currency healthRate);

// The month before (rok, miesiac): December of the year before for January.
std::pair<int, int> PreviousMonth(int rok, int miesiac);

// The rate set `idZus` of year `rok` in the data module's ZUS rates.
OwnerRates OwnerRatesOf(const QVariant& idZus, int rok);
// StopaKasaChorych of year `rok`'s constants; 0 without them.
sys::Currency HealthRateOf(int rok);

// The minimum bases of a month: the social base serves pension and sickness.
std::optional<OwnerBases> MinimumBases(int rok, int miesiac);
// The owner's own bases of a month.
std::optional<OwnerBases> OwnBases(int owner, int rok, int miesiac);
// Writes the owner's own bases of a month: the month's row changed, or added.
void WriteOwnBases(int owner, int rok, int miesiac, const OwnerBases& bases);

// An amount as typed in a base edit ("1 234,56", empty for 0); nullopt when
// the text is no amount.
std::optional<sys::Currency> AmountFromText(const QString& text);
