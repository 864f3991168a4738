#include "declarations/pit11/edpit11_2016.h"

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "declarations/declarationform.h"
#include "declarations/pit11/pit11calc.h"
#include "declarations/pit11/pit11pdfcalc.h"
#include "hr/findperson.h"
#include "platform/db/memorydataset.h"
#include "platform/db/querydataset.h"

namespace {

const QString HeaderKey = QStringLiteral("Rok;Pracownik;Typ");

} // namespace

TfrmEditPIT11_2016::TfrmEditPIT11_2016(QWidget* owner, TDeklaracjaPdfKind kind)
    : TfrmQvYdPitEditParentPDF(owner)
    , kind_(kind)
{
    setWindowTitle(QStringLiteral("Deklaracja PIT-11"));
}

TfrmEditPIT11_2016* TfrmEditPIT11_2016::CreateForKind(QWidget* Owner, TDeklaracjaPdfKind Kind)
{
    if (Kind != 9 && Kind != 20)
        throw EInvalidOperation(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
    auto* form = new TfrmEditPIT11_2016(Owner, Kind);
    try {
        form->create();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}

TfrmEditPIT11_2018::TfrmEditPIT11_2018(QWidget* owner)
    : TfrmEditPIT11_2016(owner, 27)
{
}

void TfrmEditPIT11_2016::FormCreate()
{
    TfrmQvYdPitEditParentPDF::FormCreate();
    ValueSetIndex = 1;
    ValueSet = DataSetMatrix[0];
    PayrollRows = DataSetMatrix[4];
    Contracts = DataSetMatrix[2];
    Bills = DataSetMatrix[3];
}

void TfrmEditPIT11_2016::InitDeclarationDefaults()
{
    TfrmQvYdPitEditParentPDF::InitDeclarationDefaults();
    DataVersion = kind_ == 20 ? 25 : 24;
    FormVariant = 23;
    EdeclarationState = StanyEDeklaracji[sedNiewyslana];
}

void TfrmEditPIT11_2018::InitDeclarationDefaults()
{
    TfrmQvYdPitEditParentPDF::InitDeclarationDefaults();
    DataVersion = 26;
    FormVariant = 25;
    EdeclarationState = StanyEDeklaracji[sedNiewyslana];
}

void TfrmEditPIT11_2016::LocateDeclarationHeader()
{
    BrowseSet->locate(HeaderKey, {A_Rok, EmployeeId, int(typPit11)});
    Id = BrowseSet->fieldByName(QStringLiteral("ID")).asInteger();
}

void TfrmEditPIT11_2016::NewDeclarationForMonth(int Month)
{
    Busy = false;
    const std::optional<int> chosen = TfrmFindPerson::ChooseForDeclaration(TFindPersonMode(26));
    if (!chosen)
        return;
    EmployeeId = *chosen;
    newForEmployee(Month, false);
}

void TfrmEditPIT11_2016::NewDeclarationForEmployee(int EmployeeId_)
{
    Busy = false;
    EmployeeId = EmployeeId_;
    newForEmployee(A_Miesiac, true);
}

void TfrmEditPIT11_2016::newForEmployee(int month, bool forGivenEmployee)
{
    BrowseSet->refresh();
    if (BrowseSet->locate(HeaderKey, {A_Rok, EmployeeId, int(typPit11)})) {
        EditDeclaration();
        return;
    }
    DmPrcAppend();
    try {
        EditSet->fieldByName(QStringLiteral("Nazwa"))
            .setAsString(QStringLiteral("Deklaracja PIT - 11"));
        EditSet->fieldByName(QStringLiteral("Miesiac")).setAsInteger(month);
        EditSet->fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
        EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(DataVersion);
        EditSet->fieldByName(QStringLiteral("Typ")).setAsInteger(typPit11);
        EditSet->fieldByName(QStringLiteral("Pracownik")).setAsInteger(EmployeeId);
        EditSet->fieldByName(QStringLiteral("Stan")).setAsString(EdeclarationState);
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
        if (forGivenEmployee)
            BrowseKind = bkPity_11_Browse;
        UpdateEditState();
        showModal();
        Recalculating = true;
    } catch (...) {
        DropPendingDeclaration(memDeklaracja, EditSet);
        throw;
    }
    DropPendingDeclaration(memDeklaracja, EditSet);
}

void TfrmEditPIT11_2016::CalculateDeclaration(bool Recalculate)
{
    auto* rows = dynamic_cast<db::QueryDataset*>(PayrollRows);
    auto* bills = dynamic_cast<db::QueryDataset*>(Bills);
    if (!rows || !bills || !Contracts)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji PIT-11."));
    Busy = true;
    try {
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
        if (PositionsReady && !year.isNull())
            positions.fieldByName(PositionFieldName(4)).setAsInteger(year.asInteger());
        Pit11Context context;
        context.firm = CurrentFirm;
        context.options = &CurrentFirmOptions;
        context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
        context.workingYear = A_Rok;
        context.inform = [](const QString& text) { ShowInformation(text); };
        UseCalculationProgress(context, this);
        Pit11Calculation calculation(positions, tblPersonRep, *rows, *Contracts, *bills);
        calculation.calculate(Recalculate, PositionsReady, EmployeeId, context);

        Pit11PdfInputs inputs;
        inputs.recalculate = Recalculate;
        inputs.form2018 = GetPdfKind() == 27;
        inputs.firm = CurrentFirm;
        inputs.taxOfficeAddress = GetEmployeeTaxOfficeAddress();
        inputs.taxOfficeCode = GetEmployeeTaxOfficeCode();
        CarryPit11ToPdf(positions, memDeklaracja, inputs);
    } catch (...) {
        Busy = false;
        throw;
    }
    Busy = false;
    FieldValueChanged(QString(), nullptr);
}

void TfrmEditPIT11_2016::FieldValueChanged(const QString& FieldName, QWidget* Editor)
{
    Q_UNUSED(Editor);
    if (Busy || !memDeklaracja.isEditing())
        return;
    Busy = true;
    try {
        if (FieldName == QLatin1String("P13")
            && !IsIdentityKind(memDeklaracja.fieldByName(QStringLiteral("P13")).asString()))
            ShowIdentityKindHint();
        UpdatePit11PdfDerived(memDeklaracja, GetPdfKind() == 27);
    } catch (...) {
        Busy = false;
        throw;
    }
    Busy = false;
}

void TfrmEditPIT11_2016::ConvertOlderVersion()
{
    if (EditSet->fieldByName(QStringLiteral("Ver")).asInteger() != OlderDataVersion())
        return;
    Busy = true;
    try {
        TypeOlderRows();
        PrepareConversionFields(memKonwersja, *ValueSet, Id);
        LoadConversionValues(memKonwersja, *ValueSet, Id);
        if (memDeklaracja.isActive())
            memDeklaracja.close();
        memDeklaracja.open();
        memDeklaracja.append();
        try {
            CopyOlderValues();
        } catch (const sys::Error&) {
            // A value the new layout cannot take ends the copying; what was
            // copied is kept and saved.
        }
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

void TfrmEditPIT11_2016::CopyOlderValues()
{
    CopyPit11Version23(memKonwersja, memDeklaracja);
}

void TfrmEditPIT11_2018::TypeOlderRows()
{
    for (ValueSet->first(); !ValueSet->eof(); ValueSet->next()) {
        if (ValueSet->fieldByName(QStringLiteral("ID_Parent")).asInteger() != Id)
            continue;
        const int index = ValueSet->fieldByName(QStringLiteral("ID_Pola")).asInteger();
        ValueSet->edit();
        ValueSet->fieldByName(QStringLiteral("Typ")).setAsInteger(Pit11Kind20RowTyp(index));
        ValueSet->post();
    }
}

void TfrmEditPIT11_2018::CopyOlderValues()
{
    CopyPit11Kind20(memKonwersja, memDeklaracja);
}
