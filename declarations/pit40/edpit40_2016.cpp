#include "declarations/pit40/edpit40_2016.h"

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "declarations/declarationform.h"
#include "declarations/pdf/pdfdeclarationdata.h"
#include "hr/findperson.h"
#include "platform/db/querydataset.h"

namespace {

const QString HeaderKey = QStringLiteral("Rok;Pracownik;Typ");

} // namespace

TfrmEdPIT40_2016::TfrmEdPIT40_2016(QWidget* owner)
    : TfrmQvYdPitEditParentPDF(owner)
    , calculation_(memDeklaracja)
{
    setWindowTitle(QStringLiteral("Deklaracja PIT-40"));
}

void TfrmEdPIT40_2016::FormCreate()
{
    TfrmQvYdPitEditParentPDF::FormCreate();
    ValueSetIndex = 1;
    ValueSet = DataSetMatrix[0];
    PayrollRows = DataSetMatrix[1];
    Contracts = DataSetMatrix[2];
    TaxScaleSet = DataSetMatrix[3];
    Bills = DataSetMatrix[4];
    if (TaxScaleSet)
        TaxScaleSet->open();
}

void TfrmEdPIT40_2016::InitDeclarationDefaults()
{
    TfrmQvYdPitEditParentPDF::InitDeclarationDefaults();
    DataVersion = 23;
    FormVariant = 22;
    EdeclarationState = StanyEDeklaracji[sedNiewyslana];
}

void TfrmEdPIT40_2016::LocateDeclarationHeader()
{
    if (BrowseSet->locate(HeaderKey, {A_Rok, EmployeeId, int(typPit40)}))
        Id = BrowseSet->fieldByName(QStringLiteral("ID")).asInteger();
}

void TfrmEdPIT40_2016::NewDeclarationForMonth(int Month_)
{
    Busy = false;
    // The picker's mode of the PIT-40 register.
    const std::optional<int> chosen = TfrmFindPerson::ChooseForDeclaration(TFindPersonMode(28));
    if (!chosen)
        return;
    EmployeeId = *chosen;
    newForEmployee(Month_, false);
}

void TfrmEdPIT40_2016::NewDeclarationForEmployee(int EmployeeId_)
{
    Busy = false;
    EmployeeId = EmployeeId_;
    newForEmployee(A_Miesiac, true);
}

void TfrmEdPIT40_2016::newForEmployee(int month, bool forGivenEmployee)
{
    // One PIT-40 per employee and year, whoever asks: another workstation
    // may have made it meanwhile.
    BrowseSet->refresh();
    if (BrowseSet->locate(HeaderKey, {A_Rok, EmployeeId, int(typPit40)})) {
        EditDeclaration();
        return;
    }
    DmPrcAppend();
    try {
        EditSet->fieldByName(QStringLiteral("Nazwa"))
            .setAsString(QStringLiteral("Deklaracja PIT - 40"));
        EditSet->fieldByName(QStringLiteral("Miesiac")).setAsInteger(month);
        EditSet->fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
        EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(DataVersion);
        EditSet->fieldByName(QStringLiteral("Typ")).setAsInteger(typPit40);
        EditSet->fieldByName(QStringLiteral("Pracownik")).setAsInteger(EmployeeId);
        EditSet->fieldByName(QStringLiteral("Stan")).setAsString(EdeclarationState);
        EditSet->fieldByName(QStringLiteral("Wersja")).setAsInteger(FormVariant);
        Id = EditSet->fieldByName(QStringLiteral("ID")).asInteger();
        positionEmployee();
        if (memDeklaracja.isActive())
            memDeklaracja.close();
        memDeklaracja.open();
        memDeklaracja.append();
        if (forGivenEmployee)
            BrowseKind = bkPity_40_Browse;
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

const Pit40TaxScale& TfrmEdPIT40_2016::taxScale()
{
    if (!taxScale_) {
        if (!TaxScaleSet)
            RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-40."));
        taxScale_ = Pit40TaxScale::OfYearOrFirst(
            *TaxScaleSet, A_Rok, [](const QString& text) { ShowWarning(text); });
    }
    return *taxScale_;
}

void TfrmEdPIT40_2016::CalculateDeclaration(bool)
{
    auto* rows = dynamic_cast<db::QueryDataset*>(PayrollRows);
    auto* bills = dynamic_cast<db::QueryDataset*>(Bills);
    if (!rows || !bills || !Contracts)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-40."));
    tblPersonRep.close();
    tblPersonRep.setFolder(FirmDbPath);
    positionEmployee();
    // Checked first: what cannot be computed leaves every field as it was.
    if (tblPersonRep.isEmpty())
        RaiseError(QStringLiteral("Pracownika tej deklaracji PIT-40 nie ma w kartotece. "
                                  "Deklaracji nie można obliczyć."));
    const Pit40TaxScale& scale = taxScale();

    Pit40PdfContext context;
    context.firm = CurrentFirm;
    context.options = &CurrentFirmOptions;
    context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
    context.taxOfficeAddress = GetEmployeeTaxOfficeAddress();
    context.taxOfficeCode = GetEmployeeTaxOfficeCode();
    UseCalculationProgress(context, this);
    Busy = true;
    try {
        calculation_.CalculateDeclaration(
            A_Rok, tblPersonRep, *rows, *Contracts, *bills, scale, context);
    } catch (...) {
        // The field rules keep working on what was computed until then.
        Busy = false;
        throw;
    }
    Busy = false;
    FieldValueChanged(QString(), this);
}

void TfrmEdPIT40_2016::FieldValueChanged(const QString& FieldName, QWidget*)
{
    if (Busy || !memDeklaracja.isEditing())
        return;
    Busy = true;
    try {
        if (FieldName == QLatin1String("P12")
            && !IsIdentityKind(memDeklaracja.fieldByName(QStringLiteral("P12")).asString()))
            ShowIdentityKindHint();
        calculation_.FieldValueChanged(FieldName, taxScale());
    } catch (...) {
        Busy = false;
        throw;
    }
    Busy = false;
}

void TfrmEdPIT40_2016::ConvertOlderVersion()
{
    if (EditSet->fieldByName(QStringLiteral("Ver")).asInteger() == 22)
        ConvertPreviousEdition();
}

void TfrmEdPIT40_2016::ConvertPreviousEdition()
{
    Busy = true;
    try {
        PrepareConversionFields(memKonwersja, *ValueSet, Id);
        LoadConversionValues(memKonwersja, *ValueSet, Id);
        if (memDeklaracja.isActive())
            memDeklaracja.close();
        memDeklaracja.open();
        memDeklaracja.append();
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
