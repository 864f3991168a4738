#pragma once

#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "platform/sys/currency.h"

namespace db {
class Session;
}

// The legal values built into the program that the new-year wizard proposes
// for a year: constants, minimum-wage entry, default ZUS rate sets, tax scale
// and default cost sets. They are proposals only: once written into the year's
// dictionary rows the user may change them, and every calculation reads the
// stored rows, never these tables. Percentages are percent numbers (9.0 is
// 9 %), amounts złoty.

// What a proposal does to one stored field: leave it, write a value, or empty
// it (a law that no longer sets the figure).
struct FieldProposal {
    enum class Kind { Keep, Set, Clear };
    Kind kind = Kind::Keep;
    double value = 0;

    static FieldProposal keep() { return {}; }
    static FieldProposal set(double value) { return {Kind::Set, value}; }
    static FieldProposal clear() { return {Kind::Clear, 0}; }
    bool operator==(const FieldProposal&) const = default;
};

struct NamedProposal {
    QString field; // column of d0013Y&D
    FieldProposal proposal;
};

// The last year whose constants the tables below carry whole; a later year's
// cap, health rate and minimum wage are the user's to enter.
inline constexpr int LastBuiltInYear = 2019;

// The constants of a year (d0013Y&D), every field the tables speak of, fields
// they leave alone as Keep.
struct YearConstants {
    std::vector<NamedProposal> fields;

    // Keep for a field the year's tables do not mention.
    FieldProposal field(const QString& name) const;
};

YearConstants ProposedConstants(int year);

// The minimum-wage entry of the year (d0019Y&D), dated 1 January; none for a
// year after LastBuiltInYear, whose wage is the user's to enter.
std::optional<sys::Currency> ProposedMinimumWage(int year);

// The amount of the year's first minimum-wage entry, none when no entry is
// dated in the year.
std::optional<sys::Currency> StoredMinimumWage(
    db::Session& session, const QString& dictionaryFolder, int year);

// Sets the amount of the year's first minimum-wage entry, or adds one dated
// 1 January, and the year's constant NajnizszeWynagrodzenie with it.
void StoreMinimumWage(
    db::Session& session, const QString& dictionaryFolder, int year, sys::Currency amount);

// A ZUS contribution-rate set (d0012Y&D); StopaUS is never proposed.
struct ZusRateSet {
    QString Nazwa;
    double StopaFP = 0;
    double StopaFG = 0;
    double StopaFEP = 0;
    double StopaEmerPracownika = 0;
    double StopaEmerPracodawcy = 0;
    double StopaRentowaPracownika = 0;
    double StopaRentowaPracodawcy = 0;
    double StopaChorobowaPracownika = 0;
    double StopaWypadkowaPracodawcy = 0;
};

// Names of the default sets: the first set of an empty table, and the set of
// a year that has none after the working year's sets were carried over.
inline const QString ZusSetFirst = QStringLiteral("PODSTAWOWA");
inline const QString ZusSetEmployee = QStringLiteral("PRACOWNIK");

ZusRateSet DefaultZusSet(int year, const QString& name);

// The employer's disability rate a set carried over into `year` gets in place
// of the copied one; none before 2012 (the copy keeps its rate).
std::optional<double> CarriedOverEmployerDisabilityRate(int year);

// The tax scale of a year (d0014Y&D): band n is Proc_n up to Stopa_n. A band
// without a value empties both of its fields; bands 4 and 5 never have one.
struct TaxBand {
    double Proc = 0;
    sys::Currency Stopa;
    bool operator==(const TaxBand&) const = default;
};

struct TaxScale {
    std::array<std::optional<TaxBand>, 5> bands;
    sys::Currency PlusKwota_1;
    // Unset: the stored amount stays.
    std::optional<sys::Currency> PlusKwota_2;
};

TaxScale ProposedTaxScale(int year);

// A set of costs of earning and tax relief (d0006Y&D).
struct CostSet {
    QString Nazwa;
    sys::Currency KosztyUzyskania;
    sys::Currency UlgaZaliczki;
    bool Podatek = true;
};

// "MIEJSCOWY" and "ZAMIEJSCOWY", for a year without a cost set.
std::array<CostSet, 2> LocalCostSets(int year);
// "NORMALNE" (111.25) and "PODWYZSZONE" (139.06), for an empty cost table,
// with the relief of the year's "MIEJSCOWY".
std::array<CostSet, 2> GeneralCostSets(int year);
// "NORMALNE BEZ ULGI" and "PODWYZSZONE BEZ ULGI": the costs of the year's
// "MIEJSCOWY" and "ZAMIEJSCOWY" with no relief, for an employee who filed no
// statement for the relief (the card takes the relief from its cost set).
std::array<CostSet, 2> NoReliefCostSets(int year);

// Writes the proposals of `year` into the dictionary in one transaction; to be
// called after the working year's ZUS and cost sets were carried over:
// - the constants row only when the year has none (a stored row keeps every
//   value); a new row gets ID_KALEN = patternKey;
// - the minimum-wage entry, when the year has a proposal and the dictionary,
//   shared by all firms, holds no entry dated in the year;
// - "PODSTAWOWA" when d0012Y&D is empty, then "PRACOWNIK" when the year has no
//   ZUS set;
// - the tax scale into the year's row, found or appended;
// - "NORMALNE" and "PODWYZSZONE" for the year when d0006Y&D is empty (no set is
//   stored without a year), then "MIEJSCOWY" and "ZAMIEJSCOWY" when the year
//   has no cost set; then each of NoReliefCostSets the year has no set of its
//   name.
void WriteNewYearValues(
    db::Session& session, const QString& dictionaryFolder, int year, std::optional<int> patternKey);
