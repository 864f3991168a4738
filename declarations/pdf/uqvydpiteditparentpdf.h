#pragma once

#include "data/dm_proc.h"
#include "declarations/pdfkit/pdfdeclarationdata.h"
#include "declarations/pdfkit/pdffields.h"
#include "declarations/pdfkit/qvmenedzerpdfowdeklaracji.h"
#include "declarations/uqvydeclarationparent.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"
#include "platform/ui/button.h"

#include <QFrame>
#include <QPointer>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>

// An operation asked of an object that does not offer it: a PDF-form editor
// made for a form kind it does not serve.
class EInvalidOperation : public sys::Error {
public:
    using sys::Error::Error;
};

// How the PDF printing drives a PDF-form editor without showing it: load the
// stored declaration the browse set stands on, prepare the PDF, print.
class IQvYdDrukowalnaDekalracjaPdf {
public:
    virtual void PreparePdf() = 0;
    virtual void PrintPdf(int Mode) = 0;
    // Adds the text field "NR_REF" to the closed record: the form's field for
    // the reference number of a sent declaration.
    virtual void AddNrRefField() = 0;
    virtual void SetDataSources(
        const QString& DatabaseName, db::Dataset* BrowseSet, db::Dataset* EditSet)
        = 0;
    virtual void OpenDataSets() = 0;
    // For printing: true when the declaration was loaded; a declaration of
    // another data version is skipped with a message and never deleted.
    virtual bool LoadForPrinting() = 0;
    virtual void SetNrRef(const QString& Value) = 0;
    virtual void Release() = 0;

protected:
    ~IQvYdDrukowalnaDekalracjaPdf() = default;
};

// The identity-document kinds of the sending library's comma-separated
// list; items keep their inner and outer blanks.
QStringList SplitIdentityKinds(const QString& Text);

// What an edition's declarations are in the register: the header's Nazwa and
// Typ, and whether there is one per employee and year (the employee in the
// key and on the header, ImieNazwisko from the card) or one per firm and
// year.
struct PdfDeclarationHeader {
    QString name;
    TPitTyp typ = TPitTyp(0);
    bool perEmployee = false;
    // Made for a given employee, the editor saves in this register; bkUnKnow
    // leaves the caller's.
    TBrowseKind employeeRegister = bkUnKnow;
};

// The base of the declaration editors of the PDF era: the record built from
// the form's field list, the official form with editors over its fields, the
// value rows (one per field of the list, in list order), the form-version
// check, the conversion of rows of an older layout, and the lock of a sent
// declaration with the issuing of a correction. An edition adds its kind,
// its header, how it computes positions and which older layout it converts;
// finding, making and converting a declaration are the base's.
//
// Saving posts the header and writes every value row in one transaction.
class TfrmQvYdPitEditParentPDF : public TQvYdDeclarationParentFrm,
                                 public IQvYdDrukowalnaDekalracjaPdf {
    Q_OBJECT

public:
    explicit TfrmQvYdPitEditParentPDF(QWidget* owner = nullptr);
    ~TfrmQvYdPitEditParentPDF() override;

    QFrame* pnlSpacerTop;
    QFrame* pnlSpacerLeft;
    QFrame* pnlSpacerRight;
    QFrame* pnlSpacerBottom;
    ui::Button* btnOK; // "&Zatwierdź"
    ui::Button* btnAnuluj; // "&Anuluj"
    ui::Button* btnPrzelicz; // "&Przelicz"
    QTabWidget* pgcMain;
    db::TableDataset tblPersonRep{QStringLiteral("tblPersonRep")};

    std::unique_ptr<db::DataSource> DeclarationSource;
    std::unique_ptr<TQvMenedzerPdfowDeklaracji> PdfManager;
    bool Busy = false;
    bool Recalculating = false;
    bool PositionsReady = false;
    db::Dataset* EditSet = nullptr;
    db::Dataset* BrowseSet = nullptr;
    db::Dataset* ValueSet = nullptr;
    db::Dataset* PayrollRows = nullptr;
    db::Dataset* Contracts = nullptr;
    db::Dataset* Bills = nullptr;
    quint16 Month = 0;
    int EmployeeId = 0;
    int DataVersion = 0;
    int FormVariant = -1;
    QString EdeclarationState;
    int ValueSetIndex = 1;
    QString SubmissionFieldName;
    QString CorrectionFieldName;
    bool CorrectionIssued = false;

    // IQvYdEdytorDeklaracji and IQvYdDrukowalnaDekalracjaPdf
    void SetDataSources(
        const QString& DatabaseName, db::Dataset* BrowseSet, db::Dataset* EditSet) override;
    void OpenDataSets() override;
    void NewDeclaration() override;
    bool IsCorrectionIssued() override { return CorrectionIssued; }
    void Release() override { release(); }
    void PreparePdf() override;
    void PrintPdf(int Mode) override;
    void AddNrRefField() override;
    bool LoadForPrinting() override;
    void SetNrRef(const QString& Value) override;

    bool IsLocked() const;
    void ConfirmCorrection(const QString& FieldName);
    void CorrectionFieldChanged(const QString& FieldName, QWidget* Control);
    void DisableSaving();
    void EnableSaving();
    void ShowPdf();
    // The employee card's tax office: name, street, house, ", " postal code, town.
    QString GetEmployeeTaxOfficeAddress();
    // The same of the current firm's tax office.
    QString GetFirmTaxOfficeAddress();
    // The card's (the firm's) "Kod US"; when it is empty, the sending
    // library's code for the office's postal code; when that is empty too, a
    // warning and an empty code. `officeMissingShown`: the caller has already
    // said that the card holds no tax office at all, so that is not said twice.
    QString GetEmployeeTaxOfficeCode(bool officeMissingShown = false);
    QString GetFirmTaxOfficeCode();
    // Tells which identity-document kinds the form takes.
    void ShowIdentityKindHint();
    // Whether Text is one of IdentityKinds, in any case; an empty text is not.
    bool IsIdentityKind(const QString& Text) const;

    // The identity-document kinds the sending library names, read when the
    // editor is created.
    QStringList IdentityKinds;

    virtual TDeklaracjaPdfKind GetPdfKind() const = 0;
    virtual DeclarationDataList GetFieldList() const;
    virtual TQvTabelaZalacznikow GetAttachmentTable() const { return {}; }

protected:
    virtual PdfDeclarationHeader DeclarationHeader() const = 0;
    // Moves Id to the working year's declaration of the firm (of EmployeeId)
    // in the register, when it is there.
    virtual void LocateDeclarationHeader();
    virtual void InitDeclarationDefaults();
    // The edition's Ver and Wersja; its declarations start not sent.
    void UseEdition(int ver, int wersja);
    virtual void CalculateDeclaration(bool Recalculate) { }
    virtual void FieldValueChanged(const QString& FieldName, QWidget* Editor) { }
    virtual void ConvertOlderVersion() { }

    // Opens the working year's declaration of the firm (of EmployeeId) when
    // the register holds one (another workstation may have made it
    // meanwhile); otherwise appends its header for `month`, computes and
    // shows it. The header is pending until "&Zatwierdź": cancelling it, or
    // a first calculation that fails, leaves nothing stored.
    void MakeNewDeclaration(int month, bool forGivenEmployee = false);
    // What a new declaration sets in the record before its first calculation.
    virtual void StartNewPositions() { }
    // Empties the record and appends its one row.
    void ResetRecord();
    // Busy (no field rules) while `work` runs, cleared after an error too.
    void WhileBusy(const std::function<void()>& work);
    // The field rules of a change, unless busy or the record is not edited.
    void RunFieldRules(const std::function<void()>& rules);
    // The current firm, its options, the user and the firm's tax office; the
    // progress window steps.
    void FillFirmContext(PdfFirmContext& context);
    // A calculation of `steps` progress steps with the progress window above
    // the form, then the field rules. After an error the field rules keep
    // working on what was computed and the error goes on.
    void RunFirmCalculation(int steps, const std::function<void()>& calculate);
    // Rewrites the stored rows of an older layout in this form's, with this
    // edition's Ver, Wersja and Stan, before the declaration is loaded (also
    // when the user then cancels): `rowTyp`, when given, first types the
    // header's rows by ID_Pola (rows saved by "&Zatwierdź" carry none to be
    // read by); `copy` fills the record from memKonwersja.
    void ConvertStoredDeclaration(
        const std::function<int(int idPola)>& rowTyp, const std::function<void()>& copy);

    bool LoadDeclaration() override;
    void UpdateEditState() override;
    // The form-version check before a stored declaration is loaded: true
    // when it may be loaded. Editing asks whether to delete and make it anew
    // (never for a sent declaration); printing prints only its own data
    // version and skips any other with a message.
    bool HandleVersionMismatch();
    // Loads the value rows of the header Id into the record.
    void LoadValues();
    void ReopenValueSet();

    // An edition runs the base's, then takes its datasets from the matrix.
    virtual void FormCreate();
    void FormShow();
    void btnOKClick();
    void btnAnulujClick();
    void btnPrzeliczClick();
    bool tblPersonRepFilterRecord(db::Dataset& DataSet);
    void positionEmployee();

    bool printing_ = false;

private:
    QPointer<QWidget> escControl_;
};

// An edition's form made by `make` and created, for the kinds it serves;
// another kind raises "Nieobsługiwany rodzaj deklaracji." and makes no form.
template <class Form, class Make>
Form* CreatePdfEdition(
    TDeklaracjaPdfKind kind, std::initializer_list<TDeklaracjaPdfKind> kinds, Make make)
{
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
        throw EInvalidOperation(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
    Form* form = make();
    try {
        form->create();
    } catch (...) {
        delete form;
        throw;
    }
    return form;
}
