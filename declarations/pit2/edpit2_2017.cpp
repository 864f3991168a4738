#include "declarations/pit2/edpit2_2017.h"

#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "declarations/declarationform.h"
#include "declarations/pdf/pdfdeclarationdata.h"
#include "declarations/pit2/pit2calc.h"
#include "hr/findperson.h"
#include "platform/db/dataset.h"
#include "platform/sys/clock.h"

namespace {

const QString HeaderKey = QStringLiteral("ROK;PRACOWNIK;TYP");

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
    if (Kind != 18 && Kind != 24)
        throw EInvalidOperation(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
    auto* form = new TfrmEditPIT2_2017(Owner, Kind);
    try {
        form->create();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

void TfrmEditPIT2_2017::FormCreate()
{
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

void TfrmEditPIT2_2017::LocateDeclarationHeader()
{
    BrowseSet->locate(HeaderKey, {A_Rok, EmployeeId, int(typPit2)});
    Id = BrowseSet->fieldByName(QStringLiteral("ID")).asInteger();
}

void TfrmEditPIT2_2017::NewDeclaration()
{
    Busy = false;
    FindPersonMode = fpmPIT2;
    const std::optional<int> chosen = TfrmFindPerson::ChooseForDeclaration(fpmPIT2);
    if (chosen)
        NewDeclarationForEmployee(*chosen);
}

void TfrmEditPIT2_2017::NewDeclarationForEmployee(int EmployeeId_)
{
    Busy = false;
    EmployeeId = EmployeeId_;
    BrowseSet->refresh();
    if (BrowseSet->locate(HeaderKey, {A_Rok, EmployeeId, int(typPit2)})) {
        EditDeclaration();
        return;
    }
    DmPrcAppend();
    try {
        EditSet->fieldByName(QStringLiteral("Nazwa"))
            .setAsString(QStringLiteral("Deklaracja PIT - 2"));
        EditSet->fieldByName(QStringLiteral("Miesiac")).setAsInteger(A_Miesiac);
        EditSet->fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
        EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(DataVersion);
        EditSet->fieldByName(QStringLiteral("Typ")).setAsInteger(typPit2);
        EditSet->fieldByName(QStringLiteral("Pracownik")).setAsInteger(EmployeeId);
        EditSet->fieldByName(QStringLiteral("Wersja")).setAsInteger(FormVariant);
        Id = EditSet->fieldByName(QStringLiteral("ID")).asInteger();
        positionEmployee();
        if (memDeklaracja.isActive())
            memDeklaracja.close();
        memDeklaracja.open();
        memDeklaracja.append();
        Recalculating = false;
        CalculateDeclaration(false);
        EditSet->fieldByName(QStringLiteral("ImieNazwisko"))
            .setAsString(EmployeeNameText(tblPersonRep));
        PositionsReady = true;
        UpdateEditState();
        showModal();
    } catch (...) {
        DropPendingDeclaration(memDeklaracja, EditSet);
        throw;
    }
    DropPendingDeclaration(memDeklaracja, EditSet);
}

bool TfrmEditPIT2_2017::LoadDeclaration()
{
    // Printing checks the data version against its form's; editing takes
    // any stored version.
    if (printing_)
        return TfrmQvYdPitEditParentPDF::LoadDeclaration();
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

void TfrmEditPIT2_2017::CalculateDeclaration(bool)
{
    FillPit2PdfFields(memDeklaracja, tblPersonRep, sys::today(),
        CurrentFirm ? CurrentFirm->NazwaPelna : QString());
}

void TfrmEditPIT2_2017::ConvertOlderVersion()
{
    const int ver = EditSet->fieldByName(QStringLiteral("Ver")).asInteger();
    const bool olderEdition = ver == Version2012
        || (ver == Version2013 && EditSet->fieldByName(QStringLiteral("Wersja")).isNull());
    if (!olderEdition)
        return;
    Busy = true;
    try {
        PrepareConversionFields(memKonwersja, *ValueSet, Id);
        LoadConversionValues(memKonwersja, *ValueSet, Id);
        if (memDeklaracja.isActive())
            memDeklaracja.close();
        memDeklaracja.open();
        memDeklaracja.append();
        ConvertPit2ToPdf(memDeklaracja, memKonwersja, ver);
        memDeklaracja.post();
        SaveConvertedDeclaration(
            memDeklaracja, *ValueSet, *EditSet, Id, DataVersion, FormVariant, EdeclarationState);
        ReopenValueSet();
    } catch (...) {
        Busy = false;
        throw;
    }
    Busy = false;
}
