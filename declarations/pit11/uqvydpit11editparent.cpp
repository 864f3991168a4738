/*
 * Runs one PIT-11 declaration from opening to saving: a header row in EditSet, the positions in a
 * one-record memory table, and the stored values as one row per position in ValueSet.
 * SetDataSources must come before OpenDataSets, and both before a declaration is made or edited. A
 * new declaration computes its positions, an existing one reads them from the value rows, and then
 * showModal holds the call until the form closes. After that, or when an exception passes through,
 * whatever was left unsaved is dropped.
 */
#include "declarations/pit11/uqvydpit11editparent.h"

#include "admin/payerdata.h"
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "declarations/declarationform.h"
#include "hr/findperson.h"
#include "platform/db/session.h"
#include "platform/sys/error.h"

#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// The order of the names must match the value list given to locate: year, employee, type.
const QString HeaderKey = QStringLiteral("Rok;Pracownik;Typ");

QString positionName(int n)
{
    return QStringLiteral("Poz_") + QString::number(n);
}

// Chooses the field type from the control's tag. A position with no control has tag 0 and becomes
// a text of at most 120 characters.
db::FieldDef positionDef(int n, int tag)
{
    switch (tag) {
    case WartoscCurrency:
        return db::FieldDef::data(positionName(n), db::FieldType::Money);
    case WartoscDate:
        return db::FieldDef::data(positionName(n), db::FieldType::Date);
    case WartoscInteger:
        return db::FieldDef::data(positionName(n), db::FieldType::Integer);
    default:
        return db::FieldDef::data(positionName(n), db::FieldType::String, 120);
    }
}

// Must sort tags as positionDef does, so that a value is stored under the type its field was
// created with.
int rowTyp(int tag)
{
    return tag == WartoscCurrency || tag == WartoscDate || tag == WartoscInteger ? tag
                                                                                 : WartoscText;
}

} // namespace

TfrmQvYdPit11EditParent::TfrmQvYdPit11EditParent(QWidget* owner)
    : TfrmQvYdPitEditParent(owner)
{
    tblPersonRep.setTableName(QStringLiteral("f0003Y&D.DB"));
    // The filter reads EmployeeId when it runs, so the table follows the member and not the value
    // at construction.
    tblPersonRep.onFilterRecord = [this](db::Dataset& ds) { return tblPersonRepFilterRecord(ds); };
    tblPersonRep.setFiltered(true);

    tbsPIT11_2 = new QWidget;
    tbsPIT11_2->setObjectName(QStringLiteral("tbsPIT11_2"));
    sbxPIT11str2 = new QScrollArea(tbsPIT11_2);
    sbxPIT11str2->setObjectName(QStringLiteral("sbxPIT11str2"));
    sbxPIT11str2->setWidgetResizable(true);
    sbxPIT11str2->setBackgroundRole(QPalette::Base);
    auto* page2 = new QVBoxLayout(tbsPIT11_2);
    page2->setContentsMargins(0, 0, 0, 0);
    page2->addWidget(sbxPIT11str2);
    pgcPIT->addTab(tbsPIT11_2, QStringLiteral("Strona &2"));
}

bool TfrmQvYdPit11EditParent::tblPersonRepFilterRecord(db::Dataset& DataSet)
{
    return DataSet.fieldByName(QStringLiteral("ID")).asInteger() == EmployeeId;
}

void TfrmQvYdPit11EditParent::FormCreate()
{
    PositionsReady = false;
    // The base call comes first because it runs SetEditionConstants, and BuildPositionFields below
    // needs PositionCount.
    TfrmQvYdPitEditParent::FormCreate();
    for (QScrollArea* box : {sbxPITstr1, sbxPIT11str2}) {
        box->verticalScrollBar()->setValue(0);
        box->horizontalScrollBar()->setValue(0);
    }
    BuildPositionFields();
    DmPrcGetDataSetMatrix();
    // Only Contracts and Bills depend on the register: slots 1 and 2 under PIT-8B, slots 2 and 3
    // otherwise.
    if (BrowseKind == bkPity_8b_Browse) {
        ValueSet = DataSetMatrix[0];
        PayrollRows = DataSetMatrix[4];
        Contracts = DataSetMatrix[1];
        Bills = DataSetMatrix[2];
    } else {
        ValueSet = DataSetMatrix[0];
        PayrollRows = DataSetMatrix[4];
        Contracts = DataSetMatrix[2];
        Bills = DataSetMatrix[3];
    }
}

void TfrmQvYdPit11EditParent::BuildPositionFields()
{
    // Closing the record and removing the fields added earlier lets this run again without adding
    // Poz_1 and the rest twice.
    mmtDeklaracja.close();
    mmtDeklaracja.removeAddedFields();
    for (int n = 1; n <= PositionCount; ++n)
        mmtDeklaracja.addField(positionDef(n, PositionTag(n)));
}

void TfrmQvYdPit11EditParent::SetDataSources(
    const QString& DatabaseName, db::Dataset* BrowseSet_, db::Dataset* EditSet_)
{
    BrowseSet = BrowseSet_;
    EditSet = EditSet_;
    // The table is closed before its session and folder change. It joins the session of EditSet,
    // or keeps its own when there is none.
    tblPersonRep.close();
    if (EditSet)
        tblPersonRep.setSession(EditSet->session());
    tblPersonRep.setFolder(DatabaseName);
}

void TfrmQvYdPit11EditParent::OpenDataSets()
{
    BrowseSet->open();
    EditSet->open();
    tblPersonRep.open();
    mmtDeklaracja.open();
}

void TfrmQvYdPit11EditParent::NewDeclaration()
{
    NewDeclarationForMonth(A_Miesiac);
}

void TfrmQvYdPit11EditParent::NewDeclarationForMonth(int Month)
{
    Busy = false;
    // A mode of the declaration group; under the PIT-11 register the picker
    // makes itself a plain chooser whose current employee is read back.
    const std::optional<int> chosen = TfrmFindPerson::ChooseForDeclaration(TFindPersonMode(26));
    // A cancelled choice ends here, before EmployeeId changes or a header is appended.
    if (!chosen)
        return;
    EmployeeId = *chosen;
    newForEmployee(Month, false);
}

void TfrmQvYdPit11EditParent::NewDeclarationForEmployee(int EmployeeId_)
{
    Busy = false;
    EmployeeId = EmployeeId_;
    newForEmployee(A_Miesiac, true);
}

void TfrmQvYdPit11EditParent::positionEmployee()
{
    if (!tblPersonRep.isActive())
        tblPersonRep.open();
    // EmployeeId has usually just changed, so the filtered rows are read again before the search.
    tblPersonRep.refresh();
    tblPersonRep.locate(QStringLiteral("ID"), EmployeeId);
}

TfrmQvYdPit11EditParent::NewHeader TfrmQvYdPit11EditParent::newHeader(bool) const
{
    return {typPit11, QStringLiteral("Deklaracja PIT - 11"), BrowseKind == bkPity_11_Browse};
}

void TfrmQvYdPit11EditParent::newForEmployee(int month, bool forGivenEmployee)
{
    const NewHeader made = newHeader(forGivenEmployee);
    // Another workstation may have made the employee's declaration meanwhile.
    BrowseSet->refresh();
    // A successful locate leaves BrowseSet on the found header, and EditDeclaration takes the ID
    // and the employee from that current row.
    if (made.lookFirst && BrowseSet->locate(HeaderKey, {A_Rok, EmployeeId, int(made.typ)})) {
        EditDeclaration();
        return;
    }
    // The declaration names the payer by its NIP and address.
    WarnMissingCurrentPayerData({});
    DmPrcAppend();
    try {
        EditSet->fieldByName(QStringLiteral("Nazwa")).setAsString(made.name);
        EditSet->fieldByName(QStringLiteral("Miesiac")).setAsInteger(month);
        EditSet->fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
        EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(DataVersion);
        EditSet->fieldByName(QStringLiteral("Typ")).setAsInteger(made.typ);
        EditSet->fieldByName(QStringLiteral("Pracownik")).setAsInteger(EmployeeId);
        Id = EditSet->fieldByName(QStringLiteral("ID")).asInteger();
        // The employee must be in place before the calculation and before EmployeeNameText reads
        // the card.
        positionEmployee();
        // Emptied or freshly opened, the table then gets one record by append, so no positions of
        // an earlier declaration remain.
        if (mmtDeklaracja.isActive())
            mmtDeklaracja.emptyTable();
        else
            mmtDeklaracja.open();
        mmtDeklaracja.append();
        Recalculating = false;
        CalculateDeclaration(false);
        EditSet->fieldByName(QStringLiteral("ImieNazwisko"))
            .setAsString(EmployeeNameText(tblPersonRep));
        // When the employee was given by the caller, the register is set from the type of the
        // header just made.
        if (forGivenEmployee)
            BrowseKind = made.typ == typPit8B ? bkPity_8b_Browse : bkPity_11_Browse;
        showModal();
        Recalculating = true;
    } catch (...) {
        // A calculation that throws must not leave the appended header behind; the exception still
        // reaches the caller.
        dropPendingHeader();
        throw;
    }
    dropPendingHeader();
}

void TfrmQvYdPit11EditParent::dropPendingHeader()
{
    DropPendingDeclaration(mmtDeklaracja, EditSet);
}

void TfrmQvYdPit11EditParent::EditDeclaration()
{
    Busy = true;
    Id = BrowseSet->fieldByName(QStringLiteral("ID")).asInteger();
    EmployeeId = BrowseSet->fieldByName(QStringLiteral("Pracownik")).asInteger();
    DmPrcEdit();
    try {
        // Reopening makes sure the rows are read anew and not taken from an earlier declaration.
        if (ValueSet->isActive())
            ValueSet->close();
        ValueSet->open();
        ConvertOlderVersion();
        if (!VersionFits(QStringLiteral("PIT-11"), mmtDeklaracja, *EditSet, *ValueSet, *BrowseSet,
                Id, [this](int month) { NewDeclarationForMonth(month); }))
            return;

        positionEmployee();
        if (mmtDeklaracja.isActive())
            mmtDeklaracja.emptyTable();
        else
            mmtDeklaracja.open();
        mmtDeklaracja.append();
        for (ValueSet->first(); !ValueSet->eof(); ValueSet->next()) {
            const db::Field& typ = ValueSet->fieldByName(QStringLiteral("Typ"));
            const int idPola = ValueSet->fieldByName(QStringLiteral("ID_Pola")).asInteger();
            // Skips rows of other headers and numbers without a field. With a PositionCount of 75,
            // ID_Pola 76 is passed over, so positionName always names an existing field below.
            if (idPola < 1 || idPola > PositionCount
                || ValueSet->fieldByName(QStringLiteral("ID_Parent")).asInteger() != Id)
                continue;
            QVariant value;
            // A row without a Typ is read as text. A value that cannot be read is skipped and its
            // position stays empty.
            if (!ReadWartosc(typ.isNull() ? WartoscText : typ.asInteger(),
                    ValueSet->fieldByName(QStringLiteral("Wartosc")).asString(), value))
                continue;
            try {
                mmtDeklaracja.fieldByName(positionName(idPola)).setValue(value);
            } catch (const sys::Error&) {
                // A stored value the position cannot hold leaves it empty.
                continue;
            }
            // Reached only by rows whose value was stored; the skipped ones do not trigger the
            // hook.
            ValueRowLoaded();
        }
        // Cleared before the form is shown, so that leaving a control recomputes again while the
        // user edits.
        Busy = false;
        PositionsReady = true;
        Recalculating = true;
        showModal();
    } catch (...) {
        Busy = false;
        dropPendingHeader();
        throw;
    }
    dropPendingHeader();
}

// Returns an entry for each position from 1 to PositionCount, empty ones included, in ascending
// order.
std::vector<PositionValue> TfrmQvYdPit11EditParent::positionValues() const
{
    std::vector<PositionValue> values;
    values.reserve(PositionCount);
    for (int n = 1; n <= PositionCount; ++n)
        values.push_back({n, rowTyp(PositionTag(n)),
            WartoscOfField(mmtDeklaracja.fieldByName(positionName(n)))});
    return values;
}

void TfrmQvYdPit11EditParent::btnOKClick()
{
    // The values go in as a callback, so they are collected when SaveFromEditor asks for them and
    // not before the call.
    SaveFromEditor(
        *this, mmtDeklaracja, *EditSet, *ValueSet, *BrowseSet, [this] { return positionValues(); },
        Id);
}

void TfrmQvYdPit11EditParent::btnAnulujClick()
{
    DmPrcCancel();
}
