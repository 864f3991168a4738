#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>

namespace db {
class Dataset;
}
namespace report {
class Report;
}

// What the print pages know of the program: the pages include no unit of the
// program, so everything they read of it (the working period, the employee
// printed, the declaration datasets, the print options and the imprint) comes
// through the callbacks below, which the program sets once at start-up
// before it creates the first page. A page never checks for a callback left
// empty: creating a page before the program connected them is the program's
// fault.
namespace printpages {

enum TEditFormState : quint8 { efsAppend, efsEdit };

// The program's browse kinds, value for value: the package cannot see the
// program's declaration, and a test holds the two equal.
enum TBrowseKind : quint8 {
    bkUnKnow,
    bkUrzedySkGet,
    bkBankGet,
    bkStopyPodatGet,
    bkBankBrowse,
    bkUrzedySkBrowse,
    bkKosztyUskBrowse,
    bkKalenWzoryBrowse,
    bkPity_2_Browse,
    bkPity_4_Browse,
    bkPity_8a_Browse,
    bkPity_8b_Browse,
    bkPity_11_Browse,
    bkPity_12_Browse,
    bkPity_40_Browse,
    bkZUS_ZglPlatnika_Browse,
    bkZUS_ZglUbezp_Browse,
    bkZUS_RozlUbezp_Browse,
    bkBrowseSkladkiZUS,
    bkUmowaOprace,
    bkWypowiedzUmowaOprace,
    bkRozwiazanieUmowyOprac,
    bkSwiadectwoPracy,
    bkSwiadectwo2003,
    bkWymiarCzasuPracy,
    bkZlecenia,
    bkEtat,
    bkPerson,
    bkBrowseGrupyCreate,
    bkBrowseGrupy,
    bkPrzyczynyNieob,
    bkNieobecnosci,
    bkRepZesPers_ZUS,
    bkRepZesPers_ZUSNars,
    bkRepZlecenie,
    bkRep2Rach,
    bkRepSwiadectwo,
    bkRepWypowiedzenie,
    bkRepRozwiazanie,
    bkServis_Powiazania,
};

using TDataSetMatrix = std::array<db::Dataset*, 20>;

// The picture (sys::formatDate) in which every date value prints.
extern QString DATA_PIT;

// The thirteen callbacks, in the order the program connects them.
struct TQvYdDeklAppInter {
    // The firm options "Deklaracje PIT drukowane w odcieniach szarości." and
    // "Zwiększ czcionkę pól kwotowch.".
    std::function<bool()> GetPityColorChecked;
    std::function<bool()> GetPityEnlargeFontChecked;
    std::function<int()> GetA_Miesiac;
    std::function<int()> GetA_Rok;
    // Enlarges (or shrinks back) the amount labels of a page for the
    // declaration HeaderId, by the values' currency rows.
    std::function<void(report::Report& Page, db::Dataset& Values, int HeaderId)>
        FormatReportFontSize;
    // The header dataset of the program's current browse kind.
    std::function<db::Dataset*()> DmPrcGetBrowseSrc;
    // Has the program fill its dataset matrix for the current browse kind.
    std::function<void()> DmPrcGetDataSetMatrix;
    // A copy of that matrix; slot 0 is the declaration's values dataset.
    std::function<TDataSetMatrix()> dsmDataSetMatrix;
    // The imprint line of reports.
    std::function<void(QString& Text)> GetRepMetrix;
    std::function<int()> GetKey_Firma;
    std::function<int()> GetKey_Person;
    std::function<int()> GetKey_IDUmowy;
    std::function<TBrowseKind()> GetBrowseKind;
};

extern TQvYdDeklAppInter uQvYdDeklAppInter;

} // namespace printpages
