/*
 * Edits the PIT-2 statement on a PDF form whose kind sets the data version. A new statement goes
 * from the employee picker to MakeNewDeclaration; a stored one goes through LoadDeclaration, which
 * converts the older six-field or 15-field layout before its values are loaded. Filling and
 * conversion are done by the free functions of the PIT-2 calculation, working on fields P1 to P6.
 */
#include "declarations/pit2/edpit2_2017.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "data/dmprc.h"
#include "declarations/pit2/pit2calc.h"
#include "hr/findperson.h"
#include "platform/db/dataset.h"
#include "platform/sys/clock.h"

namespace {

// The data versions of the older editions' layouts this form takes over.
constexpr int Version2012 = 4;
constexpr int Version2013 = 5;

} // namespace

TfrmEditPIT2_2017::TfrmEditPIT2_2017(QWidget* owner, TDeklaracjaPdfKind kind)
    : TfrmQvYdPitEditParentPDF(owner)
    , kind_(kind)
{
    setWindowTitle(QStringLiteral("Deklaracja PIT-2"));
}

TfrmEditPIT2_2017* TfrmEditPIT2_2017::CreateForKind(QWidget* Owner, TDeklaracjaPdfKind Kind)
{
    return CreatePdfEdition<TfrmEditPIT2_2017>(
        Kind, {18, 24}, [&] { return new TfrmEditPIT2_2017(Owner, Kind); });
}

void TfrmEditPIT2_2017::FormCreate()
{
    // The inherited set-up runs first, and the value set is then taken from slot 0 of
    // DataSetMatrix.
    TfrmQvYdPitEditParentPDF::FormCreate();
    ValueSetIndex = 1;
    ValueSet = DataSetMatrix[0];
}

void TfrmEditPIT2_2017::InitDeclarationDefaults()
{
    DataVersion = kind_ == 24 ? 6 : 5;
    FormVariant = 5;
    EdeclarationState.clear();
    SubmissionFieldName.clear();
    CorrectionFieldName.clear();
}

PdfDeclarationHeader TfrmEditPIT2_2017::DeclarationHeader() const
{
    return {QStringLiteral("Deklaracja PIT - 2"), typPit2, true};
}

void TfrmEditPIT2_2017::NewDeclaration()
{
    Busy = false;
    FindPersonMode = fpmPIT2;
    const std::optional<int> chosen = TfrmFindPerson::ChooseForDeclaration(fpmPIT2);
    if (chosen)
        NewDeclarationForEmployee(*chosen);
}

// EmployeeId must be set before the statement is made; the month is the program's current
// A_Miesiac.
void TfrmEditPIT2_2017::NewDeclarationForEmployee(int EmployeeId_)
{
    EmployeeId = EmployeeId_;
    MakeNewDeclaration(A_Miesiac);
}

bool TfrmEditPIT2_2017::LoadDeclaration()
{
    // Printing checks the data version against its form's; editing takes
    // any stored version.
    if (printing_)
        return TfrmQvYdPitEditParentPDF::LoadDeclaration();
    // The order matters: the employee is positioned by the EmployeeId just read, and the
    // conversion precedes LoadValues so that the values are loaded in the new layout.
    Busy = true;
    Id = BrowseSet->fieldByName(QStringLiteral("ID")).asInteger();
    EmployeeId = BrowseSet->fieldByName(QStringLiteral("Pracownik")).asInteger();
    positionEmployee();
    DmPrcEdit();
    ReopenValueSet();
    ConvertOlderVersion();
    LoadValues();
    return true;
}

// The flag is ignored: a first filling and a recalculation write the same fields.
void TfrmEditPIT2_2017::CalculateDeclaration(bool)
{
    FillPit2PdfFields(memDeklaracja, tblPersonRep, sys::today(),
        CurrentFirm ? CurrentFirm->NazwaPelna : QString());
}

void TfrmEditPIT2_2017::ConvertOlderVersion()
{
    const int ver = EditSet->fieldByName(QStringLiteral("Ver")).asInteger();
    // Data version 5 is used by both the 2013 edition and kind 18. An empty "Wersja" marks the
    // former, so a kind 18 statement is not converted again.
    const bool olderEdition = ver == Version2012
        || (ver == Version2013 && EditSet->fieldByName(QStringLiteral("Wersja")).isNull());
    if (!olderEdition)
        return;
    ConvertStoredDeclaration(nullptr, [&] { ConvertPit2ToPdf(memDeklaracja, memKonwersja, ver); });
}
