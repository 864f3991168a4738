/*
 * Connects the PDF declaration form to its calculation for kinds 12, 19 and 25, with the edition
 * looked up from the kind. FormCreate takes the value, contract and bill sets from DataSetMatrix,
 * and the later steps rely on them. New positions, recalculation and field changes are passed to
 * calculation_, which works on memDeklaracja.
 */
#include "declarations/pit8a/edpit8ar_2016.h"

#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/dataset.h"
#include "platform/db/querydataset.h"

// edition_ is declared before calculation_ and so is initialised first, which matters because
// calculation_ is built from it.
TfrmEditPIT8AR_2016::TfrmEditPIT8AR_2016(QWidget* owner, TDeklaracjaPdfKind kind)
    : TfrmQvYdPitEditParentPDF(owner)
    , edition_(Pit8ARPdfEditionOfKind(kind))
    , calculation_(memDeklaracja, edition_)
{
    setWindowTitle(QStringLiteral("Deklaracja PIT-8AR"));
}

TfrmEditPIT8AR_2016* TfrmEditPIT8AR_2016::CreateForKind(QWidget* Owner, TDeklaracjaPdfKind Kind)
{
    return CreatePdfEdition<TfrmEditPIT8AR_2016>(
        Kind, {12, 19}, [&] { return new TfrmEditPIT8AR_2016(Owner, Kind); });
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
    UseEdition(edition_.ver, edition_.wersja);
}

PdfDeclarationHeader TfrmEditPIT8AR_2016::DeclarationHeader() const
{
    return {QStringLiteral("Deklaracja PIT - 8AR"), typPit8AR};
}

void TfrmEditPIT8AR_2016::NewDeclarationForMonth(int Month_)
{
    MakeNewDeclaration(Month_);
}

void TfrmEditPIT8AR_2016::StartNewPositions()
{
    if (!ValueSet->isActive())
        ValueSet->open();
    calculation_.startNew();
}

void TfrmEditPIT8AR_2016::CalculateDeclaration(bool)
{
    // Keeps a calculation from starting inside another operation that has set Busy.
    if (Busy)
        return;
    auto* bills = dynamic_cast<db::QueryDataset*>(Bills);
    if (!bills || !Contracts)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-8AR."));
    Pit8ARPdfContext context;
    FillFirmContext(context);
    RunFirmCalculation(12, [&] {
        calculation_.CalculateDeclaration(
            EditSet->fieldByName(QStringLiteral("Rok")).asInteger(), *Contracts, *bills, context);
    });
}

void TfrmEditPIT8AR_2016::FieldValueChanged(const QString& FieldName, QWidget*)
{
    RunFieldRules([&] {
        calculation_.FieldValueChanged(FieldName, CurrentFirmOptions.chbTerminoweOplacaniePodatku);
    });
}

void TfrmEditPIT8AR_2016::ConvertOlderVersion()
{
    if (EditSet->fieldByName(QStringLiteral("Ver")).asInteger() != edition_.olderVer)
        return;
    // An older version equal to kind 19's own, 24, needs its rows typed by Kind19RowTyp before
    // conversion. Otherwise no typing function is passed and the version 22 conversion runs.
    if (edition_.olderVer == Pit8ARPdfEditionOfKind(19).ver)
        ConvertStoredDeclaration(&Pit8ARPdfCalculation::Kind19RowTyp,
            [this] { calculation_.ConvertVersion24(memKonwersja); });
    else
        ConvertStoredDeclaration(nullptr, [this] { calculation_.ConvertVersion22(memKonwersja); });
}
