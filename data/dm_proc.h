#pragma once

#include <QString>
#include <array>

namespace db {
class Dataset;
}

// The program-wide data context: whoever is about to show a register, a picker,
// an editor or a printout of the small registers and documents sets BrowseKind
// first; the register data module (dmPrx_St) then prepares, on every request,
// the datasets of that kind and puts its auxiliary datasets into DataSetMatrix.
// Both globals live for the whole run and are used on the main thread only.

// The kinds, in their stored order (the print package and the register browser
// rely on the numbers). Kinds 23, 26, 33, 35, 36, 37 and 38 are never set by
// any opener but keep their meaning in the data module.
enum TBrowseKind : quint8 {
    bkUnKnow, // 0
    bkUrzedySkGet,
    bkBankGet,
    bkStopyPodatGet,
    bkBankBrowse,
    bkUrzedySkBrowse, // 5
    bkKosztyUskBrowse,
    bkKalenWzoryBrowse,
    bkPity_2_Browse,
    bkPity_4_Browse,
    bkPity_8a_Browse, // 10
    bkPity_8b_Browse,
    bkPity_11_Browse,
    bkPity_12_Browse,
    bkPity_40_Browse,
    bkZUS_ZglPlatnika_Browse, // 15
    bkZUS_ZglUbezp_Browse,
    bkZUS_RozlUbezp_Browse,
    bkBrowseSkladkiZUS,
    bkUmowaOprace,
    bkWypowiedzUmowaOprace, // 20
    bkRozwiazanieUmowyOprac,
    bkSwiadectwoPracy,
    bkSwiadectwo2003,
    bkWymiarCzasuPracy,
    bkZlecenia, // 25
    bkEtat,
    bkPerson,
    bkBrowseGrupyCreate,
    bkBrowseGrupy,
    bkPrzyczynyNieob, // 30
    bkNieobecnosci,
    bkRepZesPers_ZUS,
    bkRepZesPers_ZUSNars,
    bkRepZlecenie,
    bkRep2Rach, // 35
    bkRepSwiadectwo,
    bkRepWypowiedzenie,
    bkRepRozwiazanie,
    bkServis_Powiazania, // 39
};

constexpr int BrowseKindCount = 40;

// The current data context; bkUnKnow at start.
extern TBrowseKind BrowseKind;

// Twenty dataset slots that dmPrx_St fills for the current kind when asked
// (DmPrcGetDataSetMatrix): slot 0 is the main or values dataset of the kind.
// Nothing ever clears a slot: a slot the current kind does not use still holds
// what an earlier kind put there, so read only the slots of your own kind.
constexpr int DataSetMatrixSize = 20;
extern std::array<db::Dataset*, DataSetMatrixSize> DataSetMatrix;

// The date picture with which the declaration editors write dates into
// declaration positions: a picture of sys::formatDate / sys::parseDate (where
// "mm" is the month), not a Qt format.
extern const QString DateFormatDMY; // "dd-mm-yyyy"

// The key column by which an editor's current record is found in the edit
// dataset of a kind: "ID_KEY" for the calendar patterns and the three ZUS
// document tables (7, 15 to 17), "IDKEY" for employment contracts (19),
// "Typ_Nieobecnosci" for absence kinds (30), "ID" for everything else.
QString BrowseKindEditKey(TBrowseKind kind);
// The key column by which a record is deleted: as BrowseKindEditKey, except
// that absence kinds are deleted by "ID".
QString BrowseKindDeleteKey(TBrowseKind kind);

// Sets BrowseKind for a scope and restores the previous kind when the scope
// ends, also when it ends by an exception (a printout that walks a series of
// documents of another kind).
class ScopedBrowseKind {
public:
    explicit ScopedBrowseKind(TBrowseKind kind);
    ~ScopedBrowseKind();
    ScopedBrowseKind(const ScopedBrowseKind&) = delete;
    ScopedBrowseKind& operator=(const ScopedBrowseKind&) = delete;

private:
    TBrowseKind saved_;
};
