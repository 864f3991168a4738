/*
 * Runs the shared life of a PDF-form declaration editor, from the stored value rows through a
 * one-row memory record to the editors over the form, and back to the rows on saving. An edition
 * derived from the class supplies the form kind, the register header and the calculation; the code
 * here finds, appends, converts, loads and locks declarations around those hooks. Creation has to
 * come first because it builds the record, then the datasets are assigned and opened, and only
 * then can a declaration be made or loaded. The Busy flag ties these steps together by holding
 * back field rules while code, not the user, fills the record.
 */
#include "declarations/pdf/uqvydpiteditparentpdf.h"

#include "admin/payerdata.h"
#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "declarations/cardidentity.h"
#include "declarations/declarationform.h"
#include "declarations/edeklaracje/qvdeclarationsender.h"
#include "hr/personrecord.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/ui/exceptions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Shared ending of the employee's and the firm's warning; each caller puts its own sentence about
// whose field is empty in front of it.
const QString MissingTaxOfficeCodeTail = QStringLiteral(
    "Przed dodaniem deklaracji należy wypełnić to pole, aby później poprawnie wysłać "
    "e-deklarację. Program nie uzupełnił tego pola automatycznie, ponieważ wybrany urząd "
    "skarbowy ma taki sam kod pocztowy, co inny urząd.");

// The stored code, else the sending library's for the postal code, else a
// warning and an empty code: `noOffice` when no office was chosen at all (no
// postal code to ask by; empty when the caller has said so already),
// `sharedCode` when the library gave none for it.
QString TaxOfficeCode(const QString& stored, const QString& postalCode, const QString& noOffice,
    const QString& sharedCode)
{
    // A stored code wins outright: the sending library is not asked, and no warning can appear.
    if (!stored.isEmpty())
        return stored;
    QString code;
    TQvDeclarationSender sender;
    // The library answers through `code`, which stays empty when it has none for this postal code;
    // that emptiness selects the warning below.
    sender.GetTaxOfficeCode(postalCode.left(255), code);
    if (code.isEmpty()) {
        // A postal code of blanks counts as no office chosen. With "00-001" and no answer the user
        // sees `sharedCode`; with "  " the user sees `noOffice`, or nothing if the caller passed
        // that empty.
        const QString warning = postalCode.trimmed().isEmpty() ? noOffice : sharedCode;
        if (!warning.isEmpty())
            ShowWarning(warning);
    }
    // May still be empty after a warning. The warning does not stop the caller, so the declaration
    // goes on without a code.
    return code;
}

QFrame* spacer(QWidget* parent, const char* name)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

constexpr int FormWidth = 832;
constexpr int ScreenMargin = 70;

const QString CorrectionQuestion = QStringLiteral(
    "Wystawiając korektę utracisz oryginalną deklarację i powiązany z nią numer referencyjny.\r\n"
    "Przed wykonaniem tej operacji zalecamy wydrukowanie deklaracji z numerem UPO.\r\n"
    "Czy chcesz w tej chwili wystawić korektę?");

} // namespace

// Only builds the widgets and connects the handlers. Whatever depends on the form kind waits for
// FormCreate, because GetPdfKind is pure virtual here and cannot be reached from a base
// constructor.
TfrmQvYdPitEditParentPDF::TfrmQvYdPitEditParentPDF(QWidget* owner)
    : TQvYdDeclarationParentFrm(owner)
{
    setWindowTitle(QStringLiteral("Deklaracja"));
    // Without the title bar's close button and system menu the user is led to leave through the
    // form's own buttons, whose handlers settle the pending header.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowFlag(Qt::WindowSystemMenuHint, false);
    setKeyPreview(true);
    setPosition(ui::FormPosition::ScreenCenter);

    pnlSpacerTop = spacer(this, "pnlSpacerTop");
    pnlSpacerTop->setFixedHeight(4);
    pnlSpacerLeft = spacer(this, "pnlSpacerLeft");
    pnlSpacerLeft->setFixedWidth(4);
    pnlSpacerRight = spacer(this, "pnlSpacerRight");
    pnlSpacerRight->setFixedWidth(4);
    pnlSpacerBottom = spacer(this, "pnlSpacerBottom");
    const DeclarationButtons buttonSet = MakeDeclarationButtons(pnlSpacerBottom);
    btnOK = buttonSet.ok;
    btnAnuluj = buttonSet.cancel;
    btnPrzelicz = buttonSet.recalculate;
    auto* buttons = new QHBoxLayout(pnlSpacerBottom);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    buttons->addWidget(btnPrzelicz);
    buttons->addStretch();
    setCancelButton(btnAnuluj);

    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(pnlSpacerLeft);
    middle->addWidget(pgcMain, 1);
    middle->addWidget(pnlSpacerRight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(pnlSpacerTop);
    outer->addLayout(middle, 1);
    outer->addWidget(pnlSpacerBottom);

    tblPersonRep.setTableName(QStringLiteral("f0003Y&D.DB"));
    // The filter reads EmployeeId each time it runs, not once here, so after EmployeeId changes
    // the table must be refreshed; positionEmployee does that.
    tblPersonRep.onFilterRecord = [this](db::Dataset& ds) { return tblPersonRepFilterRecord(ds); };
    tblPersonRep.setFiltered(true);
    dseMaster->setDataset(&tblPersonRep);

    ui::on(btnOK, &QPushButton::clicked, this, &TfrmQvYdPitEditParentPDF::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmQvYdPitEditParentPDF::btnAnulujClick);
    ui::on(btnPrzelicz, &QPushButton::clicked, this, &TfrmQvYdPitEditParentPDF::btnPrzeliczClick);
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        HandleFormKeyDown(*this, key, shift, escControl_);
    };
}

TfrmQvYdPitEditParentPDF::~TfrmQvYdPitEditParentPDF()
{
    // The preview's editors are bound to the record's source: they go first.
    PdfManager.reset();
    DeclarationSource.reset();
}

// The default list follows from the form kind alone. FormCreate builds the record from it, so an
// override must be ready by then.
DeclarationDataList TfrmQvYdPitEditParentPDF::GetFieldList() const
{
    return ReadDeclarationFieldList(GetPdfKind());
}

// Starting values for an edition that says nothing else: no e-declaration state and variant -1.
// The two field names are the form's submission and correction boxes, which the locking code looks
// up by name, so a form that names them differently must replace them.
void TfrmQvYdPitEditParentPDF::InitDeclarationDefaults()
{
    EdeclarationState = StanyEDeklaracji[sedBrak];
    FormVariant = -1;
    SubmissionFieldName = QStringLiteral("P6_1");
    CorrectionFieldName = QStringLiteral("P6_2");
}

// Has to run after InitDeclarationDefaults, which would otherwise put back the "no e-declaration"
// state and variant -1. The values set here go into a new header and into converted declarations,
// and DataVersion is also what printing compares with.
void TfrmQvYdPitEditParentPDF::UseEdition(int ver, int wersja)
{
    DataVersion = ver;
    FormVariant = wersja;
    EdeclarationState = StanyEDeklaracji[sedNiewyslana];
}

// Runs from onCreate, when the derived object is complete and its GetPdfKind and GetFieldList can
// be called.
void TfrmQvYdPitEditParentPDF::FormCreate()
{
    PdfManager = std::make_unique<TQvMenedzerPdfowDeklaracji>(GetPdfKind());
    PositionsReady = false;
    InitDeclarationDefaults();
    // The matrix is filled here, but ValueSet is not assigned from it. An edition's override does
    // that after calling this method, so nothing here may use ValueSet.
    DmPrcGetDataSetMatrix();
    BuildDeclarationRecord(memDeklaracja, GetFieldList());
    TQvDeclarationSender sender;
    QString kinds;
    sender.GetIdentityDocumentKinds(kinds);
    IdentityKinds = SplitIdentityKinds(kinds);
}

// Each showing starts with no correction issued, so a sent declaration is locked again until the
// user confirms a new one.
void TfrmQvYdPitEditParentPDF::FormShow()
{
    CorrectionIssued = false;
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The width is fixed and the height follows the screen: an available height of 1040 gives
        // a form 970 high, the margin leaving room for the window frame.
        resize(FormWidth, area.height() - ScreenMargin);
        // Centred across and placed at the top: on an area 1920 wide starting at 0, x is (1920 -
        // 832) / 2 = 544. The area's own origin is added because a taskbar may shift it.
        move(area.x() + (area.width() - FormWidth) / 2, area.y());
    }
    // Handles the pending resize and paint events first, so the window does not stay undrawn while
    // the PDF loads.
    QApplication::processEvents();
    PreparePdf();
    ShowPdf();
    // A locked declaration has its confirm button disabled, and a disabled button cannot take the
    // focus.
    if (btnOK->isEnabled())
        btnOK->setFocus();
}

// Shared by showing and printing, so it neither needs a visible form nor connects handlers. The
// record's source comes first because the documents are built on it, and formats and flags are
// applied only to documents that loaded.
void TfrmQvYdPitEditParentPDF::PreparePdf()
{
    DeclarationSource = std::make_unique<db::DataSource>(&memDeklaracja);
    const TQvDaneZalacznikowDeklaracji attachments(GetAttachmentTable());
    PdfManager->BuildDocuments(DeclarationSource.get(), attachments, QString());
    // A form that fails to load ends the operation with the manager's own error text, before
    // formats or flags are touched.
    if (!PdfManager->LoadDocuments())
        RaiseError(PdfManager->LoadError());
    PdfManager->ApplyDisplayFormats();
    PdfManager->CollectFieldFlags();
}

// Connects the handlers before the documents are shown, so changes made by the new editors already
// reach the field rules. Needs PreparePdf to have run.
void TfrmQvYdPitEditParentPDF::ShowPdf()
{
    PdfManager->SetOnFieldValueChanged([this](QWidget* editor, const QString& name,
                                           const QVariant&) { FieldValueChanged(name, editor); });
    PdfManager->SetOnCheckBoxClick(
        [this](const QString& name, TDeklDbCheckBox* box) { CorrectionFieldChanged(name, box); });
    PdfManager->ShowDocuments(*pgcMain);
}

void TfrmQvYdPitEditParentPDF::PrintPdf(int Mode)
{
    PdfManager->PrintDocuments(Mode);
}

void TfrmQvYdPitEditParentPDF::AddNrRefField()
{
    // A field can be added only while the record is closed, so this must be called before
    // OpenDataSets. An open record, or one that already has the field, is left unchanged.
    if (!memDeklaracja.isActive() && !memDeklaracja.findField(QStringLiteral("NR_REF")))
        memDeklaracja.addField(
            db::FieldDef::data(QStringLiteral("NR_REF"), db::FieldType::String, 120));
}

void TfrmQvYdPitEditParentPDF::SetNrRef(const QString& Value)
{
    // Does nothing when the record has no such field, so it can be called for a form without
    // AddNrRefField.
    if (db::Field* field = memDeklaracja.findField(QStringLiteral("NR_REF")))
        field->setAsString(Value);
}

void TfrmQvYdPitEditParentPDF::SetDataSources(
    const QString& DatabaseName, db::Dataset* BrowseSet_, db::Dataset* EditSet_)
{
    BrowseSet = BrowseSet_;
    EditSet = EditSet_;
    // The table is closed before its session and folder change and is left closed; OpenDataSets or
    // positionEmployee opens it again.
    tblPersonRep.close();
    if (EditSet)
        tblPersonRep.setSession(EditSet->session());
    tblPersonRep.setFolder(DatabaseName);
}

// Needs SetDataSources first, as both register sets are used without a null check. ValueSet is not
// opened here; ReopenValueSet does that when a declaration is loaded.
void TfrmQvYdPitEditParentPDF::OpenDataSets()
{
    BrowseSet->open();
    EditSet->open();
    tblPersonRep.open();
    memDeklaracja.open();
}

void TfrmQvYdPitEditParentPDF::NewDeclaration()
{
    NewDeclarationForMonth(A_Miesiac);
}

bool TfrmQvYdPitEditParentPDF::tblPersonRepFilterRecord(db::Dataset& DataSet)
{
    return DataSet.fieldByName(QStringLiteral("ID")).asInteger() == EmployeeId;
}

// The refresh makes the filter run again with the present EmployeeId; without it the table could
// still show the previous employee. Call it after each change of EmployeeId and before reading the
// card.
void TfrmQvYdPitEditParentPDF::positionEmployee()
{
    if (!tblPersonRep.isActive())
        tblPersonRep.open();
    tblPersonRep.refresh();
    tblPersonRep.locate(QStringLiteral("ID"), EmployeeId);
}

// Closing and opening again makes the set read its rows anew, so rows just rewritten by a
// conversion are seen.
void TfrmQvYdPitEditParentPDF::ReopenValueSet()
{
    if (ValueSet->isActive())
        ValueSet->close();
    ValueSet->open();
}

// Ends the busy period that LoadDeclaration began: from here on, changes in the record run the
// field rules. Id must already name the header.
void TfrmQvYdPitEditParentPDF::LoadValues()
{
    LoadDeclarationValues(memDeklaracja, *ValueSet, Id);
    Busy = false;
    PositionsReady = true;
}

// Takes Id and EmployeeId from the row the browse set stands on, so the caller must position it
// first. The result is false when the version check refuses the declaration, and Busy is then
// cleared here because LoadValues is not reached.
bool TfrmQvYdPitEditParentPDF::LoadDeclaration()
{
    Busy = true;
    Id = BrowseSet->fieldByName(QStringLiteral("ID")).asInteger();
    EmployeeId = BrowseSet->fieldByName(QStringLiteral("Pracownik")).asInteger();
    DmPrcEdit();
    ReopenValueSet();
    if (printing_) {
        // Printing reads and never writes: the header is left as it was.
        const auto leave = qScopeGuard([] { DmPrcCancel(); });
        if (!HandleVersionMismatch()) {
            Busy = false;
            return false;
        }
        positionEmployee();
        LoadValues();
        return true;
    }
    // Conversion comes before the version check because it rewrites the header with this edition's
    // Ver. Checked first, an older layout would be judged by its old version and might be offered
    // for deletion.
    ConvertOlderVersion();
    if (!HandleVersionMismatch()) {
        Busy = false;
        return false;
    }
    positionEmployee();
    LoadValues();
    return true;
}

// The printing mode is never switched off again, so an editor used for printing stays a printing
// one and will neither convert nor delete.
bool TfrmQvYdPitEditParentPDF::LoadForPrinting()
{
    printing_ = true;
    return LoadDeclaration();
}

bool TfrmQvYdPitEditParentPDF::HandleVersionMismatch()
{
    // Printing reads the version from the register row, editing from the header opened for
    // editing.
    db::Dataset& header = printing_ ? *BrowseSet : *EditSet;
    const int ver = header.fieldByName(QStringLiteral("Ver")).asInteger();
    if (printing_) {
        // Printing never deletes: it prints what this edition wrote.
        if (ver == DataVersion)
            return true;
        ShowInformation(QStringLiteral("Deklaracja %1 (wersja danych %2) nie zostanie wydrukowana: "
                                       "wersja danych nie odpowiada formularzowi %3.")
                            .arg(header.fieldByName(QStringLiteral("ImieNazwisko")).asString())
                            .arg(ver)
                            .arg(GetPdfKindSymbol(GetPdfKind())));
        return false;
    }
    const QString symbol = GetPdfKindSymbol(GetPdfKind());
    // For editing, the form symbol, the working year and the stored version decide together, not a
    // plain comparison with DataVersion as in printing.
    if (CheckFormVersion(symbol, A_Rok, ver) == FormVersionCheck::Load)
        return true;
    if (IsSentState(header.fieldByName(QStringLiteral("Stan")).asString())) {
        ShowInformation(
            QStringLiteral("Wersja danych niezgodna z aktualnym formularzem. Deklaracja "
                           "została wysłana (stan \"%1\"), więc nie zostanie usunięta.")
                .arg(header.fieldByName(QStringLiteral("Stan")).asString()));
        DropPendingDeclaration(memDeklaracja, EditSet);
        return false;
    }
    // The callback lets a declaration be made anew for a given month. The result is false whatever
    // the user answers, because the old rows must not be loaded after this.
    VersionFits(symbol, memDeklaracja, *EditSet, *ValueSet, *BrowseSet, Id,
        [this](int month) { NewDeclarationForMonth(month); });
    return false;
}

// Works from the stored state and CorrectionIssued, so confirming a correction changes the answer
// without touching the header. Without an edit set the state counts as empty.
bool TfrmQvYdPitEditParentPDF::IsLocked() const
{
    const QString stan
        = EditSet ? EditSet->fieldByName(QStringLiteral("Stan")).asString() : QString();
    return IsDeclarationLocked(stan, CorrectionIssued, SubmissionFieldName, CorrectionFieldName);
}

void TfrmQvYdPitEditParentPDF::UpdateEditState()
{
    if (IsLocked())
        DisableSaving();
    else
        EnableSaving();
}

// Confirming and recalculating are blocked together, since either would alter a sent declaration.
// Cancel stays enabled as the way out.
void TfrmQvYdPitEditParentPDF::DisableSaving()
{
    btnOK->setEnabled(false);
    btnPrzelicz->setEnabled(false);
}

void TfrmQvYdPitEditParentPDF::EnableSaving()
{
    btnOK->setEnabled(true);
    btnPrzelicz->setEnabled(true);
}

// Only ticking the correction box leads to the question; clearing it, or clicking another box,
// does nothing.
void TfrmQvYdPitEditParentPDF::CorrectionFieldChanged(const QString& FieldName, QWidget*)
{
    if (FieldName != CorrectionFieldName)
        return;
    const db::Field* field = memDeklaracja.findField(FieldName);
    if (field && !field->isNull() && field->asBoolean())
        ConfirmCorrection(FieldName);
}

void TfrmQvYdPitEditParentPDF::ConfirmCorrection(const QString& FieldName)
{
    // A declaration that is not locked needs no question. Once a correction is confirmed,
    // CorrectionIssued takes part in the lock test as well.
    if (!IsLocked() || FieldName != CorrectionFieldName)
        return;
    CorrectionIssued = AskYesNo(CorrectionQuestion) == ui::MsgButton::Yes;
    if (CorrectionIssued) {
        EnableSaving();
        return;
    }
    // On refusal the boxes go back to an original submission: correction off, submission on.
    // Should the first assignment be reported as a click, CorrectionFieldChanged ignores it
    // because the field is no longer true.
    memDeklaracja.fieldByName(CorrectionFieldName).setAsBoolean(false);
    memDeklaracja.fieldByName(SubmissionFieldName).setAsBoolean(true);
}

QString TfrmQvYdPitEditParentPDF::GetEmployeeTaxOfficeAddress()
{
    return CardTaxOfficeAddress(tblPersonRep);
}

QStringList SplitIdentityKinds(const QString& Text)
{
    // Splitting an empty text would give a list with one empty item, not an empty list. "A, B"
    // becomes "A" and " B", the blank included.
    return Text.isEmpty() ? QStringList() : Text.split(QLatin1Char(','));
}

QString TfrmQvYdPitEditParentPDF::GetFirmTaxOfficeAddress()
{
    if (!CurrentFirm)
        return QStringLiteral(" , ");
    const TQvFirm& f = *CurrentFirm;
    // Street line and town line are cut to 255 characters each, not together. Office "US", street
    // "Polna", house "3", code "00-001" and town "X" give "US Polna 3, 00-001 X".
    return (f.USNazwa + QLatin1Char(' ') + f.USUlica + QLatin1Char(' ') + f.USDom).left(255)
        + (QStringLiteral(", ") + f.USKodPocztowy + QLatin1Char(' ') + f.USMiasto).left(255);
}

QString TfrmQvYdPitEditParentPDF::GetEmployeeTaxOfficeCode(bool officeMissingShown)
{
    // Yields empty texts when the card table is closed or has no row, so a missing card ends in a
    // warning instead of a field read without a record.
    const auto text = [this](const char* name) {
        return tblPersonRep.isActive() && !tblPersonRep.isEmpty()
            ? tblPersonRep.fieldByName(QLatin1String(name)).asString()
            : QString();
    };
    const QString who
        = QStringLiteral("Uwaga! ") + text("Nazwisko") + QLatin1Char(' ') + text("ImiePierwsze");
    const bool noOffice = !NamesTaxOffice(tblPersonRep);
    // Both warnings are composed beforehand and TaxOfficeCode picks one. Passing an empty first
    // warning silences only the "no office chosen" case; the one about a shared postal code can
    // still appear.
    return TaxOfficeCode(text("KOD_US"), text("USKodPocztowy"),
        noOffice && officeMissingShown ? QString()
                                       : who
                + QStringLiteral(" nie ma w kartotece pracownika wybranego urzędu skarbowego, "
                                 "więc deklaracja nie będzie miała kodu urzędu (\"Kod US\"). "
                                 "Urząd wybiera się w kartotece pracownika."),
        who
            + QStringLiteral(" ma nieuzupełnione pole \"Kod US\" w danych urzędu skarbowego "
                             "wybranego w kartotece pracownika. ")
            + MissingTaxOfficeCodeTail);
}

QString TfrmQvYdPitEditParentPDF::GetFirmTaxOfficeCode()
{
    // Without a current firm there is nobody to name in a warning, so the code is empty and
    // nothing is shown.
    if (!CurrentFirm)
        return {};
    const QString who = QStringLiteral("Uwaga! ") + CurrentFirm->NazwaSkrocona;
    return TaxOfficeCode(CurrentFirm->KOD_US, CurrentFirm->USKodPocztowy,
        who
            + QStringLiteral(" nie ma w danych firmy wybranego urzędu skarbowego, więc deklaracja "
                             "nie będzie miała kodu urzędu (\"Kod US\"). ")
            + PayerDataPlace(),
        who
            + QStringLiteral(" ma nieuzupełnione pole \"Kod US\" w danych urzędu skarbowego "
                             "wybranego dla tej firmy. ")
            + MissingTaxOfficeCodeTail);
}

void TfrmQvYdPitEditParentPDF::ShowIdentityKindHint()
{
    ShowInformationList(QStringLiteral("Należy uzupełnić pole \"Rodzaj numeru identyfikacyjnego "
                                       "(dokumentu stwierdzającego tożsamość)\" jedną z "
                                       "poniższych opcji:"),
        IdentityKinds);
}

bool TfrmQvYdPitEditParentPDF::IsIdentityKind(const QString& Text) const
{
    return !Text.isEmpty() && IdentityKinds.contains(Text, Qt::CaseInsensitive);
}

namespace {

// The order of these names must match the order of the values built in LocateDeclarationHeader and
// MakeNewDeclaration: year, employee if any, type. Change all three together, or the search
// compares the wrong columns.
QString headerKey(const PdfDeclarationHeader& header)
{
    return header.perEmployee ? QStringLiteral("ROK;PRACOWNIK;TYP") : QStringLiteral("ROK;TYP");
}

} // namespace

void TfrmQvYdPitEditParentPDF::LocateDeclarationHeader()
{
    const PdfDeclarationHeader header = DeclarationHeader();
    const QVariantList values = header.perEmployee
        ? QVariantList{A_Rok, EmployeeId, int(header.typ)}
        : QVariantList{A_Rok, int(header.typ)};
    // When nothing is found Id keeps its former value, so a caller cannot tell from Id alone that
    // the search failed.
    if (BrowseSet->locate(headerKey(header), values))
        Id = BrowseSet->fieldByName(QStringLiteral("ID")).asInteger();
}

void TfrmQvYdPitEditParentPDF::MakeNewDeclaration(int month, bool forGivenEmployee)
{
    Busy = false;
    const PdfDeclarationHeader header = DeclarationHeader();
    const QVariantList key = header.perEmployee ? QVariantList{A_Rok, EmployeeId, int(header.typ)}
                                                : QVariantList{A_Rok, int(header.typ)};
    // Reads the register again before the search; with old rows a declaration made elsewhere would
    // be missed and a second one appended for the same key.
    BrowseSet->refresh();
    if (BrowseSet->locate(headerKey(header), key)) {
        // The successful search has left the browse set on the found row, which is where loading
        // takes Id and EmployeeId from.
        EditDeclaration();
        return;
    }
    // Every declaration names the payer by its NIP and address.
    WarnMissingCurrentPayerData({});
    DmPrcAppend();
    try {
        Month = quint16(month);
        EditSet->fieldByName(QStringLiteral("Nazwa")).setAsString(header.name);
        EditSet->fieldByName(QStringLiteral("Miesiac")).setAsInteger(month);
        EditSet->fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
        EditSet->fieldByName(QStringLiteral("Ver")).setAsInteger(DataVersion);
        EditSet->fieldByName(QStringLiteral("Typ")).setAsInteger(header.typ);
        if (header.perEmployee)
            EditSet->fieldByName(QStringLiteral("Pracownik")).setAsInteger(EmployeeId);
        // A form without e-declaration states leaves Stan empty.
        if (!EdeclarationState.isEmpty())
            EditSet->fieldByName(QStringLiteral("Stan")).setAsString(EdeclarationState);
        EditSet->fieldByName(QStringLiteral("Wersja")).setAsInteger(FormVariant);
        // The number is taken from the header while it is still pending, so the calculation and
        // saving already work with the new declaration's Id.
        Id = EditSet->fieldByName(QStringLiteral("ID")).asInteger();
        if (header.perEmployee)
            positionEmployee();
        ResetRecord();
        // The register kind changes before the first calculation and stays changed after the
        // dialog, since nothing here restores it.
        if (forGivenEmployee && header.employeeRegister != bkUnKnow)
            BrowseKind = header.employeeRegister;
        // Starting values go in after ResetRecord has appended the row and before the calculation
        // that may rely on them.
        StartNewPositions();
        Recalculating = false;
        CalculateDeclaration(false);
        // Relies on positionEmployee above having put the card table on this employee.
        if (header.perEmployee)
            EditSet->fieldByName(QStringLiteral("ImieNazwisko"))
                .setAsString(EmployeeNameText(tblPersonRep));
        PositionsReady = true;
        UpdateEditState();
        showModal();
    } catch (...) {
        DropPendingDeclaration(memDeklaracja, EditSet);
        throw;
    }
    // Reached after the dialog closes, however it was closed, so neither the record nor a header
    // still pending is carried into the next operation.
    DropPendingDeclaration(memDeklaracja, EditSet);
}

// Leaves the record with one new row in edit state, which RunFieldRules requires before it lets
// rules write.
void TfrmQvYdPitEditParentPDF::ResetRecord()
{
    if (memDeklaracja.isActive())
        memDeklaracja.close();
    memDeklaracja.open();
    memDeklaracja.append();
}

// Busy is a plain flag, not a counter: it is false after this call whatever it was before.
void TfrmQvYdPitEditParentPDF::WhileBusy(const std::function<void()>& work)
{
    Busy = true;
    try {
        work();
    } catch (...) {
        Busy = false;
        throw;
    }
    Busy = false;
}

// Rules write fields themselves, and those writes come back as further changes. The busy test
// stops that circle, and the editing test keeps rules from writing to a record that is only being
// read.
void TfrmQvYdPitEditParentPDF::RunFieldRules(const std::function<void()>& rules)
{
    if (Busy || !memDeklaracja.isEditing())
        return;
    WhileBusy(rules);
}

// Not a silent getter: finding the firm's tax office code may show a warning, so call it once per
// calculation. The firm and the options are passed as pointers to the current ones, and the firm
// may be null.
void TfrmQvYdPitEditParentPDF::FillFirmContext(PdfFirmContext& context)
{
    context.firm = CurrentFirm;
    context.options = &CurrentFirmOptions;
    context.userName = CurrentUser ? CurrentUser->Nazwa : QString();
    context.progress.step = &StepCalculationProgress;
    if (CurrentFirm) {
        context.taxOfficeAddress = GetFirmTaxOfficeAddress();
        context.taxOfficeCode = GetFirmTaxOfficeCode();
    }
}

void TfrmQvYdPitEditParentPDF::RunFirmCalculation(int steps, const std::function<void()>& calculate)
{
    Busy = true;
    StartCalculationProgressAbove(this, steps);
    try {
        calculate();
    } catch (...) {
        Busy = false;
        EndCalculationProgress();
        throw;
    }
    // Cleared before the field rules are called, because RunFieldRules returns at once while Busy
    // is set. The empty field name says that no single field was changed.
    Busy = false;
    FieldValueChanged(QString(), this);
    EndCalculationProgress();
}

// The steps depend on each other: rows are typed, read into memKonwersja, copied into a fresh
// record, and only then written back. Stored rows are replaced at the end, after `copy` has
// succeeded.
void TfrmQvYdPitEditParentPDF::ConvertStoredDeclaration(
    const std::function<int(int idPola)>& rowTyp, const std::function<void()>& copy)
{
    WhileBusy([&] {
        if (rowTyp) {
            for (ValueSet->first(); !ValueSet->eof(); ValueSet->next()) {
                // The set may hold rows of other declarations; only those of the header Id may be
                // typed.
                if (ValueSet->fieldByName(QStringLiteral("ID_Parent")).asInteger() != Id)
                    continue;
                const int idPola = ValueSet->fieldByName(QStringLiteral("ID_Pola")).asInteger();
                ValueSet->edit();
                ValueSet->fieldByName(QStringLiteral("Typ")).setAsInteger(rowTyp(idPola));
                ValueSet->post();
            }
        }
        // The conversion record gets its fields from the stored rows first, as loading needs them
        // in place.
        PrepareConversionFields(memKonwersja, *ValueSet, Id);
        LoadConversionValues(memKonwersja, *ValueSet, Id);
        ResetRecord();
        copy();
        // Posting completes the copied row before it is read for saving.
        memDeklaracja.post();
        SaveConvertedDeclaration(
            memDeklaracja, *ValueSet, *EditSet, Id, DataVersion, FormVariant, EdeclarationState);
        // The set still holds the rows read before the conversion; opening it again lets
        // LoadValues see the rewritten ones.
        ReopenValueSet();
    });
}

// The positions are handed over as a function, so they are read from the record when saving asks
// for them. Afterwards the register is searched by key, so that Id and the browse row point to the
// saved declaration.
void TfrmQvYdPitEditParentPDF::btnOKClick()
{
    SaveFromEditor(
        *this, memDeklaracja, *EditSet, *ValueSet, *BrowseSet,
        [this] { return DeclarationPositions(memDeklaracja); }, Id);
    LocateDeclarationHeader();
}

void TfrmQvYdPitEditParentPDF::btnAnulujClick()
{
    // Clearing the flag makes IsCorrectionIssued answer false, so a correction that was confirmed
    // and then cancelled does not reset the sending data of the sent declaration.
    CorrectionIssued = false;
    DmPrcCancel();
}

void TfrmQvYdPitEditParentPDF::btnPrzeliczClick()
{
    // Set before the calculation so that an edition can tell a requested recalculation from the
    // first one, for which MakeNewDeclaration clears it.
    Recalculating = true;
    CalculateDeclaration(true);
}
