#pragma once

#include "declarations/declarationstore.h"

#include <QString>
#include <functional>

namespace db {
class Dataset;
}

// The number of an official PDF form of a declaration, as the PDF form
// catalogue numbers them (9 PIT-11 variant 23, 27 PIT-11 variant 25, ...).
using TDeklaracjaPdfKind = int;

// Every declaration editor, whatever its kind, edition and base form, is driven
// through this interface, in the order of its methods. The editor shows itself
// modally inside NewDeclarationForMonth, NewDeclarationForEmployee and
// EditDeclaration. Holding the interface neither keeps an editor alive nor
// frees it: only Release ends it.
class IQvYdEdytorDeklaracji {
public:
    // The header browse set (headers of the register's kind and year) and the
    // header edit set of the current browse kind; the editor's own tables go
    // to the folder DatabaseName.
    virtual void SetDataSources(
        const QString& DatabaseName, db::Dataset* BrowseSet, db::Dataset* EditSet)
        = 0;
    virtual void OpenDataSets() = 0;
    // A new declaration for the working month A_Miesiac.
    virtual void NewDeclaration() = 0;
    // A new declaration with that month of issue; a per-employee kind asks for
    // the employee first, and an existing header of the kind's key is edited
    // instead of making a second one.
    virtual void NewDeclarationForMonth(int Month) = 0;
    // As NewDeclarationForMonth for a given employee, without asking.
    virtual void NewDeclarationForEmployee(int EmployeeId) = 0;
    // Edits the header on which the browse set stands.
    virtual void EditDeclaration() = 0;
    // The user confirmed, during the last edit, a correction of a declaration
    // already sent.
    virtual bool IsCorrectionIssued() = 0;
    // ID of the header the editor works on; 0 while none is known.
    virtual int GetId() = 0;
    // Ends the editor once the events already queued are handled.
    virtual void Release() = 0;

protected:
    ~IQvYdEdytorDeklaracji() = default;
};

// Creates an editor of one class; PdfKind is the kind a PDF-form class that
// serves two kinds is created for (0 for the other classes).
using DeclarationEditorCreator = std::function<IQvYdEdytorDeklaracji*(TDeklaracjaPdfKind PdfKind)>;

// The information the register's Add and Edit give in a year whose form of
// the type has no editor ("Brak formularza deklaracji PIT-4 dla roku 2005.").
QString MissingEditorMessage(TPitTyp Typ, int Rok);

// The official form variant (Wersja) of a header's data version (Ver), and the
// PDF form kind of a variant. A pair no edition of this system writes raises
// an error naming it.
int WersjaFromVer(TPitTyp Typ, int Ver);
TDeklaracjaPdfKind PdfKindFromWersja(TPitTyp Typ, int Wersja);
