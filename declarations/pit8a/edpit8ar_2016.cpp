#include "declarations/pit8a/edpit8ar_2016.h"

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
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"

namespace {

const QString Title = QStringLiteral("Deklaracja PIT - 8AR");

} // namespace

TfrmEditPIT8AR_2016::TfrmEditPIT8AR_2016(QWidget* owner, TDeklaracjaPdfKind kind)
    : TfrmQvYdPitEditParentPDF(owner)
    , edition_(Pit8ARPdfEditionOfKind(kind))
    , calculation_(memDeklaracja, edition_)
{
    setWindowTitle(QStringLiteral("Deklaracja PIT-8AR"));
}

TfrmEditPIT8AR_2016* TfrmEditPIT8AR_2016::CreateForKind(QWidget* Owner, TDeklaracjaPdfKind Kind)
{
    if (Kind != 12 && Kind != 19)
        throw EInvalidOperation(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
    auto* form = new TfrmEditPIT8AR_2016(Owner, Kind);
    try {
        form->create();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

TfrmEditPIT8AR_2018::TfrmEditPIT8AR_2018(QWidget* owner)
    : TfrmEditPIT8AR_2016(owner, 25)
{
}

void TfrmEditPIT8AR_2016::FormCreate()
{
    TfrmQvYdPitEditParentPDF::FormCreate();
    ValueSetIndex = 1;
    ValueSet = DataSetMatrix[0];
    Contracts = DataSetMatrix[1];
    Bills = DataSetMatrix[2];
    calculation_.ManualFee.fill(false);
}

void TfrmEditPIT8AR_2016::InitDeclarationDefaults()
{
    TfrmQvYdPitEditParentPDF::InitDeclarationDefaults();
    DataVersion = edition_.ver;
    FormVariant = edition_.wersja;
    EdeclarationState = StanyEDeklaracji[sedNiewyslana];
}

void TfrmEditPIT8AR_2016::LocateDeclarationHeader()
{
    if (BrowseSet->locate(QStringLiteral("ROK;TYP"), {A_Rok, int(typPit8AR)}))
        Id = BrowseSet->fieldByName(QStringLiteral("ID")).asInteger();
}

void TfrmEditPIT8AR_2016::NewDeclarationForMonth(int Month_)
{
    Busy = false;
    // One PIT-8AR per firm and year: an existing one is opened instead.
    BrowseSet->refresh();
    if (BrowseSet->locate(QStringLiteral("ROK;TYP"), {A_Rok, int(typPit8AR)})) {
        EditDeclaration();
        return;
    }
    DmPrcAppend();
    try {
        Month = quint16(Month_);
        EditSet->fieldByName(QStringLiteral("Nazwa")).setAsString(Title);
        EditSet->fieldByName(QStringLiteral("Miesiac")).setAsInteger(Month_);
        EditSet->fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
        EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(DataVersion);
        EditSet->fieldByName(QStringLiteral("Typ")).setAsInteger(typPit8AR);
        EditSet->fieldByName(QStringLiteral("Stan")).setAsString(EdeclarationState);
        EditSet->fieldByName(QStringLiteral("Wersja")).setAsInteger(FormVariant);
        if (memDeklaracja.isActive())
            memDeklaracja.close();
        memDeklaracja.open();
        memDeklaracja.append();
        Id = EditSet->fieldByName(QStringLiteral("ID")).asInteger();
        if (!ValueSet->isActive())
            ValueSet->open();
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

void TfrmEditPIT8AR_2016::CalculateDeclaration(bool)
{
    if (Busy)
        return;
    auto* bills = dynamic_cast<db::QueryDataset*>(Bills);
    if (!bills || !Contracts)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-8AR."));
    Pit8ARPdfContext context;
    context.firm = CurrentFirm;
    context.options = &CurrentFirmOptions;
    context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
    context.progressStep = &StepCalculationProgress;
    if (CurrentFirm) {
        context.taxOfficeAddress = GetFirmTaxOfficeAddress();
        context.taxOfficeCode = GetFirmTaxOfficeCode();
    }
    Busy = true;
    StartCalculationProgress(this, 12);
    // The progress shows above the form while "&Przelicz" computes.
    lower();
    if (frmProgressAll)
        frmProgressAll->raise();
    try {
        calculation_.CalculateDeclaration(
            EditSet->fieldByName(QStringLiteral("Rok")).asInteger(), *Contracts, *bills, context);
    } catch (...) {
        // The field rules and "&Przelicz" keep working on what was computed.
        Busy = false;
        EndCalculationProgress();
        throw;
    }
    Busy = false;
    FieldValueChanged(QString(), this);
    EndCalculationProgress();
}

void TfrmEditPIT8AR_2016::FieldValueChanged(const QString& FieldName, QWidget*)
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

void TfrmEditPIT8AR_2016::ConvertOlderVersion()
{
    if (EditSet->fieldByName(QStringLiteral("Ver")).asInteger() != edition_.olderVer)
        return;
    const bool kind19Rows = edition_.olderVer == Pit8ARPdfEditionOfKind(19).ver;
    Busy = true;
    try {
        if (kind19Rows) {
            // Rows saved by "&Zatwierdź" carry no Typ to be read by.
            for (ValueSet->first(); !ValueSet->eof(); ValueSet->next()) {
                if (ValueSet->fieldByName(QStringLiteral("ID_Parent")).asInteger() != Id)
                    continue;
                ValueSet->edit();
                ValueSet->fieldByName(QStringLiteral("Typ"))
                    .setAsInteger(Pit8ARPdfCalculation::Kind19RowTyp(
                        ValueSet->fieldByName(QStringLiteral("ID_Pola")).asInteger()));
                ValueSet->post();
            }
        }
        PrepareConversionFields(memKonwersja, *ValueSet, Id);
        LoadConversionValues(memKonwersja, *ValueSet, Id);
        if (memDeklaracja.isActive())
            memDeklaracja.close();
        memDeklaracja.open();
        memDeklaracja.append();
        if (kind19Rows)
            calculation_.ConvertVersion24(memKonwersja);
        else
            calculation_.ConvertVersion22(memKonwersja);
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
