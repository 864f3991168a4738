/*
 * Runs a yearly declaration on the PDF form: the kind given to the constructor selects the edition
 * row, and calculation_ is built on that same row and the position dataset. The overridden hooks
 * supply what the parent needs, namely the datasets, the header's name and type, its month and the
 * conversion of older data. Amounts and field rules are left to calculation_, which the form calls
 * through the parent's Run wrappers.
 */
#include "declarations/pit4r/edpit4r_v6.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "declarations/pit4r/pit4rform.h"
#include "platform/db/dataset.h"

TfrmEditPIT4R_V6::TfrmEditPIT4R_V6(QWidget* owner)
    : TfrmEditPIT4R_V6(owner, 11)
{
}

// edition_ is declared before calculation_ in the class, so the reference is already bound when
// calculation_ receives it; the two members must keep that order.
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
    UseEdition(edition_.ver, edition_.wersja);
}

PdfDeclarationHeader TfrmEditPIT4R_V6::DeclarationHeader() const
{
    return {Pit4RHeaderName, typPit4R};
}

void TfrmEditPIT4R_V6::LocateDeclarationHeader()
{
    // Id keeps its former value when no header matches month, year and type.
    if (BrowseSet->locate(QStringLiteral("MIESIAC;ROK;TYP"), {int(Month), A_Rok, int(typPit4R)}))
        Id = BrowseSet->fieldByName(QStringLiteral("ID")).asInteger();
}

bool TfrmEditPIT4R_V6::LoadDeclaration()
{
    // Month is taken from the browse row before the parent loads, because LocateDeclarationHeader
    // searches by it.
    Month = quint16(BrowseSet->fieldByName(QStringLiteral("Miesiac")).asInteger());
    return TfrmQvYdPitEditParentPDF::LoadDeclaration();
}

void TfrmEditPIT4R_V6::NewDeclarationForMonth(int Month_)
{
    MakeNewDeclaration(Month_);
}

void TfrmEditPIT4R_V6::StartNewPositions()
{
    if (!ValueSet->isActive())
        ValueSet->open();
    calculation_.startNew();
}

void TfrmEditPIT4R_V6::CalculateDeclaration(bool)
{
    const Pit4RSources sources = Pit4RSourcesOf(PayrollRows, Contracts, Bills);
    Pit4RPdfContext context;
    FillFirmContext(context);
    context.workingYear = A_Rok;
    RunFirmCalculation(24, [&] {
        calculation_.CalculateDeclaration(EditSet->fieldByName(QStringLiteral("Rok")).asInteger(),
            sources.payrollRows, sources.contracts, sources.bills, context);
    });
}

void TfrmEditPIT4R_V6::FieldValueChanged(const QString& FieldName, QWidget*)
{
    RunFieldRules([&] {
        calculation_.FieldValueChanged(FieldName, CurrentFirmOptions.chbTerminoweOplacaniePodatku);
    });
}

void TfrmEditPIT4R_V6::ConvertOlderVersion()
{
    // An olderVer of 0 means the edition converts nothing; a stored version other than olderVer is
    // left untouched too.
    if (!edition_.olderVer
        || EditSet->fieldByName(QStringLiteral("Ver")).asInteger() != edition_.olderVer)
        return;
    if (edition_.olderVer == Pit4RPdfEditionOfKind(21).ver)
        ConvertStoredDeclaration(&Pit4RPdfCalculation::Kind21RowTyp,
            [this] { calculation_.ConvertVersion8(memKonwersja); });
    else
        ConvertStoredDeclaration(nullptr, [this] { calculation_.ConvertVersion6(memKonwersja); });
}
