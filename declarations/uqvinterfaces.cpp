/*
 * Carries an older declaration from the register into its editor form and back. A new declaration
 * first looks for an existing header under its key and, when there is one, goes over to
 * EditDeclaration; otherwise it appends a header, calculates and shows the form. A stored one is
 * positioned, converted, checked against the form version, loaded and shown. BrowseSet finds
 * headers, EditSet holds the one being edited, ValuesSet its value rows and mmtDeklaracja the
 * positions on screen. OpenRegisterSets must have run before any of this.
 */
#include "declarations/uqvinterfaces.h"

#include "admin/payerdata.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "declarations/declarationcalculation.h"
#include "declarations/declarationform.h"
#include "hr/findperson.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/sys/error.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/waitcursor.h"

#include <array>

TQvOldPitParent::TQvOldPitParent(QWidget* owner)
    : ui::Form(owner)
{
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
}

void TQvOldPitParent::SetDataSources(const QString&, db::Dataset*, db::Dataset*) { }

void TQvOldPitParent::OpenDataSets() { }

bool TQvOldPitParent::IsCorrectionIssued()
{
    return false;
}

void TQvOldPitParent::FormKeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    HandleFormKeyDown(*this, Key, Shift, escControl_);
}

void TQvOldPitParent::OpenRegisterSets(const QString& form)
{
    BrowseSet = DmPrcGetBrowseSrc();
    EditSet = DmPrcGetEditSrc();
    // Raised before anything is opened, so a missing set leaves the other one as it was.
    if (!BrowseSet || !EditSet)
        RaiseError(QStringLiteral("Brak zbiorów danych deklaracji %1.").arg(form));
    BrowseSet->open();
    EditSet->open();
    // This call fills the global DataSetMatrix for the current browse kind, so it has to come
    // before the element is read.
    DmPrcGetDataSetMatrix();
    ValuesSet = DataSetMatrix[0];
}

// ---- new declaration --------------------------------------------------------------

void TQvOldPitParent::NewDeclaration()
{
    NewDeclarationForMonth(A_Miesiac);
}

void TQvOldPitParent::NewDeclarationForMonth(int Month)
{
    // Registers kept by month or by year need no employee and go straight on.
    if (DeclarationHeader().key == OldPitHeader::Key::Employee) {
        const std::optional<int> chosen
            = TfrmFindPerson::ChooseForDeclaration(EmployeePickerMode());
        if (!chosen)
            return;
        EmployeeId = *chosen;
    }
    MakeNewDeclaration(Month);
}

void TQvOldPitParent::NewDeclarationForEmployee(int Employee)
{
    EmployeeId = Employee;
    MakeNewDeclaration(A_Miesiac);
}

void TQvOldPitParent::MakeNewDeclaration(int month)
{
    // EditDeclaration holds this flag up while it loads stored values; a new declaration starts
    // with it down.
    Calculation().setBusy(false);
    const OldPitHeader header = DeclarationHeader();
    const bool perEmployee = header.key == OldPitHeader::Key::Employee;
    if (!perEmployee)
        DeclarationMonth = qint16(month);
    BrowseSet->refresh();
    // The key decides which fields must match. Kept by month, March 2006 looks for MIESIAC 3, ROK
    // 2006 and the type; kept by year, the month plays no part in the search, though it is still
    // written on a new header.
    const bool found = header.key == OldPitHeader::Key::Month
        ? BrowseSet->locate(QStringLiteral("MIESIAC;ROK;TYP"), {month, A_Rok, int(header.typ)})
        : perEmployee ? BrowseSet->locate(
              QStringLiteral("ROK;PRACOWNIK;TYP"), {A_Rok, EmployeeId, int(header.typ)})
                      : BrowseSet->locate(QStringLiteral("ROK;TYP"), {A_Rok, int(header.typ)});
    // The search has left BrowseSet on the header found, and that is where EditDeclaration reads
    // its ID from.
    if (found) {
        EditDeclaration();
        return;
    }
    if (perEmployee)
        PositionEmployee();
    // Every declaration names the payer by its NIP and address.
    WarnMissingCurrentPayerData({});
    // From here a header is pending, so both ways out below, the normal one and the exception,
    // pass through DropPendingHeader.
    DmPrcAppend();
    try {
        EditSet->fieldByName(QStringLiteral("Nazwa")).setAsString(header.name);
        EditSet->fieldByName(QStringLiteral("Miesiac")).setAsInteger(month);
        EditSet->fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
        EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(header.ver);
        EditSet->fieldByName(QStringLiteral("Typ")).setAsInteger(header.typ);
        if (perEmployee)
            EditSet->fieldByName(QStringLiteral("Pracownik")).setAsInteger(EmployeeId);
        ResetRecord();
        StartNewPositions();
        // The ID is already there on the appended header, before it is posted.
        Id = EditSet->fieldByName(QStringLiteral("ID")).asInteger();
        if (!ValuesSet->isActive())
            ValuesSet->open();
        CalculateDeclaration();
        if (db::Dataset* card = perEmployee ? EmployeeCard() : nullptr)
            EditSet->fieldByName(QStringLiteral("ImieNazwisko"))
                .setAsString(EmployeeNameText(*card));
        showModal();
    } catch (...) {
        DropPendingHeader();
        throw;
    }
    DropPendingHeader();
}

void TQvOldPitParent::ResetRecord()
{
    // An edit still open on the old row is cancelled before the table is emptied.
    if (mmtDeklaracja.isEditing())
        mmtDeklaracja.cancel();
    mmtDeklaracja.emptyTable();
    mmtDeklaracja.append();
}

// ---- stored declaration -----------------------------------------------------------

void TQvOldPitParent::EditDeclaration()
{
    const OldPitHeader header = DeclarationHeader();
    DeclarationCalculation& calculation = Calculation();
    // Raised for the whole load and lowered before the form is shown; each way out below lowers it
    // as well, or the next calculation would find it up.
    calculation.setBusy(true);
    Id = BrowseSet->fieldByName(QStringLiteral("ID")).asInteger();
    if (header.key == OldPitHeader::Key::Employee)
        EmployeeId = BrowseSet->fieldByName(QStringLiteral("Pracownik")).asInteger();
    else
        DeclarationMonth = qint16(BrowseSet->fieldByName(QStringLiteral("Miesiac")).asInteger());
    try {
        PositionEmployee();
        DmPrcEdit();
        // Closed and opened again after the header has been positioned, so that the rows are read
        // afresh for this declaration.
        if (ValuesSet->isActive())
            ValuesSet->close();
        ValuesSet->open();
        ConvertStoredDeclaration();
        // An empty versionForm skips the check. The callback lowers the busy flag first, because
        // the replacement declaration runs its own calculation and shows its own form while this
        // call is still waiting.
        if (!header.versionForm.isEmpty()
            && !VersionFits(header.versionForm, mmtDeklaracja, *EditSet, *ValuesSet, *BrowseSet, Id,
                [this, &calculation](int month) {
                    calculation.setBusy(false);
                    NewDeclarationForMonth(month);
                })) {
            calculation.setBusy(false);
            return;
        }
        // Loading comes after the conversion and the version check, so the record is filled from
        // rows in the current layout.
        LoadValues();
        calculation.setBusy(false);
        showModal();
    } catch (...) {
        calculation.setBusy(false);
        DropPendingHeader();
        throw;
    }
    DropPendingHeader();
}

void TQvOldPitParent::LoadValues()
{
    LoadPositionValues(mmtDeklaracja, *ValuesSet, Id, DeclarationHeader().positionCount);
}

void TQvOldPitParent::RewriteStoredDeclaration(const std::vector<PositionValue>& rows, int ver)
{
    db::Transaction transaction(*EditSet->session());
    ReplaceDeclarationValues(*ValuesSet, Id, rows);
    // Coming from EditDeclaration the header is normally in edit already; the test covers a caller
    // that posted it.
    if (!EditSet->isEditing())
        DmPrcEdit();
    EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(ver);
    DmPrcPost();
    transaction.commit();
    // The rest of the edit works on the header in edit state.
    DmPrcEdit();
}

void TQvOldPitParent::DropPendingHeader()
{
    DropPendingDeclaration(mmtDeklaracja, EditSet);
}

// ---- buttons ----------------------------------------------------------------------

void TQvOldPitParent::AddEditorButtons(QTabWidget& pages)
{
    WireEditorButtons(AddDeclarationEditorButtons(*this, pages));
}

void TQvOldPitParent::WireEditorButtons(const DeclarationButtons& buttons)
{
    btnPrzelicz = buttons.recalculate;
    btnOK = buttons.ok;
    btnAnuluj = buttons.cancel;
    ui::on(btnPrzelicz, &QPushButton::clicked, this, &TQvOldPitParent::btnPrzeliczClick);
    ui::on(btnOK, &QPushButton::clicked, this, &TQvOldPitParent::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TQvOldPitParent::btnAnulujClick);
}

void TQvOldPitParent::btnPrzeliczClick()
{
    if (!mmtDeklaracja.isEditing())
        mmtDeklaracja.edit();
    CalculateDeclaration();
}

void TQvOldPitParent::RecalculateWithButtonsLocked()
{
    const std::array<QWidget*, 3> buttons{btnPrzelicz, btnOK, btnAnuluj};
    for (QWidget* b : buttons)
        b->setEnabled(false);
    // The destructor enables the buttons again even when the calculation throws. It refers to the
    // array above, which must therefore be declared first.
    struct Restore {
        const std::array<QWidget*, 3>& buttons;
        ~Restore()
        {
            for (QWidget* b : buttons)
                b->setEnabled(true);
        }
    } restore{buttons};
    const ui::WaitCursor wait;
    CalculateDeclaration();
}

void TQvOldPitParent::btnOKClick()
{
    // The positions are passed as a function, so they are taken from the calculation when the save
    // asks for them and not when the button is clicked.
    SaveFromEditor(
        *this, mmtDeklaracja, *EditSet, *ValuesSet, *BrowseSet,
        [this] { return Calculation().Values(); }, Id);
}

void TQvOldPitParent::btnAnulujClick()
{
    DmPrcCancel();
}
