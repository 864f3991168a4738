#pragma once

#include "declarations/pdf/pdfdeclarationdata.h"
#include "declarations/pdf/qvmenedzerpdfowdeklaracji.h"
#include "declarations/uqvydeclarationparent.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/error.h"
#include "platform/ui/button.h"

#include <QFrame>
#include <QPointer>
#include <QTabWidget>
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

// The base of the declaration editors of the PDF era: the record built from
// the form's field list, the official form with editors over its fields, the
// value rows (one per field of the list, in list order), the form-version
// check, the conversion of rows of an older layout, and the lock of a sent
// declaration with the issuing of a correction. An edition adds its kind,
// how it finds and makes its header and how it computes positions.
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
    // warning and an empty code.
    QString GetEmployeeTaxOfficeCode();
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
    virtual void LocateDeclarationHeader() = 0;
    virtual void InitDeclarationDefaults();
    virtual void CalculateDeclaration(bool Recalculate) { }
    virtual void FieldValueChanged(const QString& FieldName, QWidget* Editor) { }
    virtual void ConvertOlderVersion() { }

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
