/*
 * Computes a PIT-11 for the PDF form from one employee's payroll rows, contracts and bills.
 * CalculateDeclaration runs the 2014 calculation on temporary positions, carries the result to
 * memDeklaracja and ends with FieldValueChanged, which also serves edits and recomputes the
 * derived fields. The datasets bound in FormCreate must be there first, or the calculation raises.
 * Stored rows of the older data version go through ConvertOlderVersion, where each class supplies
 * its own CopyOlderValues.
 */
#include "declarations/pit11/edpit11_2016.h"

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "declarations/declarationform.h"
#include "declarations/pit11/pit11calc.h"
#include "declarations/pit11/pit11pdfcalc.h"
#include "hr/findperson.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

TfrmEditPIT11_2016::TfrmEditPIT11_2016(QWidget* owner, TDeklaracjaPdfKind kind)
    : TfrmQvYdPitEditParentPDF(owner)
    , kind_(kind)
{
    setWindowTitle(QStringLiteral("Deklaracja PIT-11"));
}

TfrmEditPIT11_2016* TfrmEditPIT11_2016::CreateForKind(QWidget* Owner, TDeklaracjaPdfKind Kind)
{
    return CreatePdfEdition<TfrmEditPIT11_2016>(
        Kind, {9, 20}, [&] { return new TfrmEditPIT11_2016(Owner, Kind); });
}

TfrmEditPIT11_2018::TfrmEditPIT11_2018(QWidget* owner)
    : TfrmEditPIT11_2016(owner, 27)
{
}

void TfrmEditPIT11_2016::FormCreate()
{
    TfrmQvYdPitEditParentPDF::FormCreate();
    ValueSetIndex = 1;
    // CalculateDeclaration casts entries 3 and 4 to query datasets, because the calculation sets
    // their parameters; the contracts are only read.
    ValueSet = DataSetMatrix[0];
    PayrollRows = DataSetMatrix[4];
    Contracts = DataSetMatrix[2];
    Bills = DataSetMatrix[3];
}

void TfrmEditPIT11_2016::InitDeclarationDefaults()
{
    TfrmQvYdPitEditParentPDF::InitDeclarationDefaults();
    // Kind 20 gets data version 25 and kind 9 gets 24. The second number matches OlderDataVersion,
    // so both convert rows of version 23.
    UseEdition(kind_ == 20 ? 25 : 24, 23);
}

void TfrmEditPIT11_2018::InitDeclarationDefaults()
{
    // Calls the PDF parent directly, past the 2016 class, whose own UseEdition would otherwise run
    // first with other versions.
    TfrmQvYdPitEditParentPDF::InitDeclarationDefaults();
    UseEdition(26, 25);
}

PdfDeclarationHeader TfrmEditPIT11_2016::DeclarationHeader() const
{
    return {QStringLiteral("Deklaracja PIT - 11"), typPit11, true, bkPity_11_Browse};
}

void TfrmEditPIT11_2016::NewDeclarationForMonth(int Month)
{
    Busy = false;
    const std::optional<int> chosen = TfrmFindPerson::ChooseForDeclaration(TFindPersonMode(26));
    // A cancelled choice leaves EmployeeId as it was and makes no declaration.
    if (!chosen)
        return;
    EmployeeId = *chosen;
    MakeNewDeclaration(Month);
}

void TfrmEditPIT11_2016::NewDeclarationForEmployee(int EmployeeId_)
{
    EmployeeId = EmployeeId_;
    MakeNewDeclaration(A_Miesiac, true);
}

void TfrmEditPIT11_2016::CalculateDeclaration(bool Recalculate)
{
    auto* rows = dynamic_cast<db::QueryDataset*>(PayrollRows);
    auto* bills = dynamic_cast<db::QueryDataset*>(Bills);
    if (!rows || !bills || !Contracts)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-11."));
    WhileBusy([&] {
        // The table must point at the current firm's folder before positionEmployee looks for the
        // card, since the calculation takes the employee's data from here.
        tblPersonRep.close();
        tblPersonRep.setFolder(FirmDbPath);
        positionEmployee();

        // The 2014 calculation on its own numbering, carried over below.
        db::MemoryDataset positions;
        Pit11Calculation::AddPositionFields(positions);
        positions.open();
        positions.append();
        // Once the positions are there, the year is the one the form holds.
        const db::Field& year = memDeklaracja.fieldByName(QStringLiteral("P4"));
        // The temporary set starts empty, so without this copy a recalculation would fall back to
        // the working year instead of the year in P4.
        if (PositionsReady && !year.isNull())
            positions.fieldByName(PositionFieldName(4)).setAsInteger(year.asInteger());
        Pit11Context context;
        context.firm = CurrentFirm;
        context.options = &CurrentFirmOptions;
        context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
        context.workingYear = A_Rok;
        context.inform = [](const QString& text) { ShowInformation(text); };
        context.progress = CalculationProgress(this);
        Pit11Calculation calculation(positions, tblPersonRep, *rows, *Contracts, *bills);
        calculation.calculate(Recalculate, PositionsReady, EmployeeId, context);

        Pit11PdfInputs inputs;
        inputs.recalculate = Recalculate;
        inputs.form2018 = GetPdfKind() == 27;
        inputs.firm = CurrentFirm;
        inputs.taxOfficeAddress = GetEmployeeTaxOfficeAddress();
        // The calculation has already said when the card holds no office at all.
        inputs.taxOfficeCode = GetEmployeeTaxOfficeCode(true);
        CarryPit11ToPdf(positions, memDeklaracja, inputs);
    });
    // The empty field name skips the P13 hint and leaves just the derived fields to be recomputed
    // from the carried values.
    FieldValueChanged(QString(), nullptr);
}

void TfrmEditPIT11_2016::FieldValueChanged(const QString& FieldName, QWidget*)
{
    RunFieldRules([&] {
        if (FieldName == QLatin1String("P13")
            && !IsIdentityKind(memDeklaracja.fieldByName(QStringLiteral("P13")).asString()))
            ShowIdentityKindHint();
        UpdatePit11PdfDerived(memDeklaracja, GetPdfKind() == 27);
    });
}

void TfrmEditPIT11_2016::ConvertOlderVersion()
{
    if (EditSet->fieldByName(QStringLiteral("Ver")).asInteger() != OlderDataVersion())
        return;
    ConvertStoredDeclaration(OlderRowTyp(), [this] {
        try {
            CopyOlderValues();
        } catch (const sys::Error&) {
            // A value the new layout cannot take ends the copying; what was
            // copied is kept and saved.
        }
    });
}

void TfrmEditPIT11_2016::CopyOlderValues()
{
    CopyPit11Version23(memKonwersja, memDeklaracja);
}

void TfrmEditPIT11_2018::CopyOlderValues()
{
    CopyPit11Kind20(memKonwersja, memDeklaracja);
}
