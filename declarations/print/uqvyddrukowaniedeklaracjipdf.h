#pragma once

#include "declarations/factory/uqvydfabrykapit.h"
#include "declarations/pdf/uqvydpiteditparentpdf.h"

namespace ui {
class DbGrid;
}

// Prints declarations of the PDF era on their official form, filled with the
// stored values, without showing the editor: for each row the form kind comes
// from the header's data version, the factory makes the matching PDF-form
// editor, which loads, fills and prints, and is released. The main window
// makes one per print action over the header datasets of the browse kind.
//
// The grid's dataset is either the list of declaration headers (its current
// row is BrowseSet's) or, ByEmployee, a list of employees by "Id".
class TQvDrukowanieDeklaracjiPDF {
public:
    TQvDrukowanieDeklaracjiPDF(db::Dataset* BrowseSet, db::Dataset* EditSet);

    // The declaration of the grid's current row; false when no PDF editor
    // serves its kind.
    bool PrintCurrent(ui::DbGrid& Grid, int Rok, TPitTyp Typ);
    // The declaration of every marked row, in dataset order; false when it
    // stopped at a row without a PDF editor. ByEmployee: an employee without
    // a declaration of the year and type is skipped, and the skipped are
    // named once at the end.
    bool PrintSelected(ui::DbGrid& Grid, int Rok, TPitTyp Typ, bool ByEmployee);
    // The same with the declaration's reference number in the form's NR_REF.
    bool PrintCurrentWithUpo(ui::DbGrid& Grid, int Rok, TPitTyp Typ);
    bool PrintSelectedWithUpo(ui::DbGrid& Grid, int Rok, TPitTyp Typ, bool ByEmployee);

    // Makes the editor of the row's form kind, found from its "Ver" (the
    // grid's, else BrowseSet's); false when there is no PDF editor for it.
    bool PrepareEditor(ui::DbGrid& Grid, int Rok, TPitTyp Typ);
    // The grid dataset's "REFID" in any letter case; empty without one.
    QString GetGridRefId(ui::DbGrid& Grid) const;
    // Loads, prepares and prints with the editor, then releases it.
    void PrintWithEditor(IQvYdDrukowalnaDekalracjaPdf* Editor, const QString& RefId);

    IQvYdDrukowalnaDekalracjaPdf* Editor = nullptr;
    db::Dataset* BrowseSet;
    db::Dataset* EditSet;
    int Rok = 0;
    TPitTyp Typ = typPit11;
    TDeklaracjaPdfKind Kind = 0;
    bool WithReferenceNumber = false;
};

// The main window's one way into PDF printing, which its print commands take
// first: the declarations of the working year Rok of the browse kind's
// header datasets, printed on the PDF form when the year is of the PDF era
// (from 2015). Firm-level kinds (PIT-4R, PIT-8AR) print the grid's current
// row, the others its marked rows (ByEmployee: the grid lists employees).
// False when the year is before the PDF forms, or a declaration has no PDF
// form (the service stops there): the caller prints the older way.
bool PrintDeclarationsOnPdfForm(
    ui::DbGrid& Grid, TPitTyp Typ, int Rok, bool WithUpo, bool ByEmployee = false);
