/*
 * Chooses the employee, takes over the data sets and computes one annual PIT-40 declaration for
 * the PDF form, leaving the arithmetic to calculation_. Both NewDeclaration methods set EmployeeId
 * and end in MakeNewDeclaration. CalculateDeclaration relies on the data sets that FormCreate took
 * from DataSetMatrix. The tax scale is cached in taxScale_, which full calculations and single
 * field changes share.
 */
#include "declarations/pit40/edpit40_2016.h"

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "declarations/declarationform.h"
#include "hr/findperson.h"
#include "platform/db/querydataset.h"

TfrmEdPIT40_2016::TfrmEdPIT40_2016(QWidget* owner)
    : TfrmQvYdPitEditParentPDF(owner)
    , calculation_(memDeklaracja)
{
    setWindowTitle(QStringLiteral("Deklaracja PIT-40"));
}

void TfrmEdPIT40_2016::FormCreate()
{
    TfrmQvYdPitEditParentPDF::FormCreate();
    // The indexes follow the order of DataSetMatrix, so a data set inserted there shifts them.
    // Only the scale is opened here; the payroll rows and bills first need the year and employee
    // from the calculation.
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
    // ConvertOlderVersion tests for the same 22, so the two must change together.
    UseEdition(23, 22);
}

PdfDeclarationHeader TfrmEdPIT40_2016::DeclarationHeader() const
{
    return {QStringLiteral("Deklaracja PIT - 40"), typPit40, true, bkPity_40_Browse};
}

void TfrmEdPIT40_2016::NewDeclarationForMonth(int Month_)
{
    Busy = false;
    // The picker's mode of the PIT-40 register.
    const std::optional<int> chosen = TfrmFindPerson::ChooseForDeclaration(TFindPersonMode(28));
    if (!chosen)
        return;
    EmployeeId = *chosen;
    MakeNewDeclaration(Month_);
}

void TfrmEdPIT40_2016::NewDeclarationForEmployee(int EmployeeId_)
{
    EmployeeId = EmployeeId_;
    MakeNewDeclaration(A_Miesiac, true);
}

const Pit40TaxScale& TfrmEdPIT40_2016::taxScale()
{
    // Filled at first use and kept, so the warning about a substitute year does not return at each
    // field change. If reading fails, taxScale_ stays empty and the next call tries again.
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
    // The cast gives null for a missing data set as well as for one that is not a query, so one
    // test covers both.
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
    // Read before WhileBusy, so a missing scale stops the work before a position changes.
    const Pit40TaxScale& scale = taxScale();

    Pit40PdfContext context;
    context.firm = CurrentFirm;
    context.options = &CurrentFirmOptions;
    context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
    context.taxOfficeAddress = GetEmployeeTaxOfficeAddress();
    context.taxOfficeCode = GetEmployeeTaxOfficeCode();
    context.progress = CalculationProgress(this);
    // The field rules keep working on what was computed until an error.
    WhileBusy([&] {
        calculation_.CalculateDeclaration(
            A_Rok, tblPersonRep, *rows, *Contracts, *bills, scale, context);
    });
    FieldValueChanged(QString(), this);
}

void TfrmEdPIT40_2016::FieldValueChanged(const QString& FieldName, QWidget*)
{
    RunFieldRules([&] {
        // A P12 that IsIdentityKind rejects only brings up the hint; the field rule below still
        // runs.
        if (FieldName == QLatin1String("P12")
            && !IsIdentityKind(memDeklaracja.fieldByName(QStringLiteral("P12")).asString()))
            ShowIdentityKindHint();
        calculation_.FieldValueChanged(FieldName, taxScale());
    });
}

void TfrmEdPIT40_2016::ConvertOlderVersion()
{
    if (EditSet->fieldByName(QStringLiteral("Ver")).asInteger() == 22)
        ConvertStoredDeclaration(nullptr, [this] { calculation_.ConvertVersion22(memKonwersja); });
}
