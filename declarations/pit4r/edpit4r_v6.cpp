#include "declarations/pit4r/edpit4r_v6.h"

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/progressall.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "declarations/declarationform.h"
#include "declarations/pdf/pdfdeclarationdata.h"
#include "declarations/pit4r/pit4rform.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"

TfrmEditPIT4R_V6::TfrmEditPIT4R_V6(QWidget* owner)
    : TfrmEditPIT4R_V6(owner, 11)
{
}

TfrmEditPIT4R_V6::TfrmEditPIT4R_V6(QWidget* owner, TDeklaracjaPdfKind kind)
    : TfrmQvYdPitEditParentPDF(owner)
    , edition_(Pit4RPdfEditionOfKind(kind))
    , calculation_(memDeklaracja, edition_)
{
}

void TfrmEditPIT4R_V6::FormCreate()
{
    TfrmQvYdPitEditParentPDF::FormCreate();
    ValueSetIndex = 1;
    ValueSet = DataSetMatrix[0];
    PayrollRows = DataSetMatrix[1];
    Contracts = DataSetMatrix[2];
    Bills = DataSetMatrix[3];
    calculation_.CommissionEditedByUser.fill(false);
}

void TfrmEditPIT4R_V6::InitDeclarationDefaults()
{
    TfrmQvYdPitEditParentPDF::InitDeclarationDefaults();
    DataVersion = edition_.ver;
    FormVariant = edition_.wersja;
    EdeclarationState = StanyEDeklaracji[sedNiewyslana];
}

void TfrmEditPIT4R_V6::LocateDeclarationHeader()
{
    if (BrowseSet->locate(QStringLiteral("MIESIAC;ROK;TYP"), {int(Month), A_Rok, int(typPit4R)}))
        Id = BrowseSet->fieldByName(QStringLiteral("ID")).asInteger();
}

bool TfrmEditPIT4R_V6::LoadDeclaration()
{
    Month = quint16(BrowseSet->fieldByName(QStringLiteral("Miesiac")).asInteger());
    return TfrmQvYdPitEditParentPDF::LoadDeclaration();
}

void TfrmEditPIT4R_V6::NewDeclarationForMonth(int Month_)
{
    if (LocateYearPit4R(*BrowseSet)) {
        EditDeclaration();
        return;
    }
    DmPrcAppend();
    try {
        Month = quint16(Month_);
        FillNewPit4RHeader(*EditSet, Month_, DataVersion);
        EditSet->fieldByName(QStringLiteral("Stan")).setAsString(EdeclarationState);
        EditSet->fieldByName(QStringLiteral("Wersja")).setAsInteger(FormVariant);
        if (memDeklaracja.isActive())
            memDeklaracja.close();
        memDeklaracja.open();
        memDeklaracja.append();
        Id = EditSet->fieldByName(QStringLiteral("ID")).asInteger();
        if (!ValueSet->isActive())
            ValueSet->open();
        Busy = false;
        calculation_.startNew();
        Recalculating = false;
        CalculateDeclaration(false);
        PositionsReady = true;
        UpdateEditState();
        showModal();
    } catch (...) {
        DropPendingDeclaration(memDeklaracja, EditSet);
        throw;
    }
    DropPendingDeclaration(memDeklaracja, EditSet);
}

void TfrmEditPIT4R_V6::ClearMonthlyPositions()
{
    calculation_.ClearMonthlyPositions();
}

void TfrmEditPIT4R_V6::CalculateDeclaration(bool)
{
    const Pit4RSources sources = Pit4RSourcesOf(PayrollRows, Contracts, Bills);
    Pit4RPdfContext context;
    FillPit4RContext(context);
    context.progressStep = &StepCalculationProgress;
    if (CurrentFirm) {
        context.taxOfficeAddress = GetFirmTaxOfficeAddress();
        context.taxOfficeCode = GetFirmTaxOfficeCode();
    }
    Busy = true;
    StartPit4RProgress(this, 24);
    try {
        calculation_.CalculateDeclaration(EditSet->fieldByName(QStringLiteral("Rok")).asInteger(),
            sources.payrollRows, sources.contracts, sources.bills, context);
    } catch (...) {
        // The field rules keep working on what was computed until then.
        Busy = false;
        EndCalculationProgress();
        throw;
    }
    Busy = false;
    FieldValueChanged(QString(), this);
    EndCalculationProgress();
}

void TfrmEditPIT4R_V6::FieldValueChanged(const QString& FieldName, QWidget*)
{
    if (Busy || !memDeklaracja.isEditing())
        return;
    Busy = true;
    try {
        calculation_.FieldValueChanged(FieldName, CurrentFirmOptions.chbTerminoweOplacaniePodatku);
    } catch (...) {
        Busy = false;
        throw;
    }
    Busy = false;
}

void TfrmEditPIT4R_V6::ConvertOlderVersion()
{
    if (edition_.olderVer
        && EditSet->fieldByName(QStringLiteral("Ver")).asInteger() == edition_.olderVer)
        ConvertPreviousEdition();
}

void TfrmEditPIT4R_V6::RepairValueTypes()
{
    for (ValueSet->first(); !ValueSet->eof(); ValueSet->next()) {
        if (ValueSet->fieldByName(QStringLiteral("ID_Parent")).asInteger() != Id)
            continue;
        ValueSet->edit();
        ValueSet->fieldByName(QStringLiteral("Typ"))
            .setAsInteger(Pit4RPdfCalculation::Kind21RowTyp(
                ValueSet->fieldByName(QStringLiteral("ID_Pola")).asInteger()));
        ValueSet->post();
    }
}

void TfrmEditPIT4R_V6::ConvertPreviousEdition()
{
    Busy = true;
    try {
        const bool kind21Rows = edition_.olderVer == Pit4RPdfEditionOfKind(21).ver;
        if (kind21Rows)
            RepairValueTypes();
        PrepareConversionFields(memKonwersja, *ValueSet, Id);
        LoadConversionValues(memKonwersja, *ValueSet, Id);
        if (memDeklaracja.isActive())
            memDeklaracja.close();
        memDeklaracja.open();
        memDeklaracja.append();
        if (kind21Rows)
            calculation_.ConvertVersion8(memKonwersja);
        else
            calculation_.ConvertVersion6(memKonwersja);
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
