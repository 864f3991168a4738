#pragma once

#include "declarations/pdf/uqvydpiteditparentpdf.h"
#include "declarations/pit11/pit11pdfcalc.h"

// The PIT-11 on the PDF form. TfrmEditPIT11_2016 serves the forms of kinds 9
// (data version 24) and 20 (25), TfrmEditPIT11_2018 kind 27 (26). Both
// compute the positions as the 2014 calculation does and carry them over to
// the form's fields by one table, with the form's own differences.
class TfrmEditPIT11_2016 : public TfrmQvYdPitEditParentPDF {
    Q_OBJECT

public:
    // Only the kinds 9 and 20: any other raises "Nieobsługiwany rodzaj
    // deklaracji." before the form is made.
    static TfrmEditPIT11_2016* CreateForKind(QWidget* Owner, TDeklaracjaPdfKind Kind);

    TDeklaracjaPdfKind GetPdfKind() const override { return kind_; }
    void NewDeclarationForMonth(int Month) override;
    void NewDeclarationForEmployee(int EmployeeId) override;

protected:
    TfrmEditPIT11_2016(QWidget* owner, TDeklaracjaPdfKind kind);

    void InitDeclarationDefaults() override;
    PdfDeclarationHeader DeclarationHeader() const override;
    void CalculateDeclaration(bool Recalculate) override;
    void FieldValueChanged(const QString& FieldName, QWidget* Editor) override;
    void ConvertOlderVersion() override;

    // The data version whose rows this edition converts, the Typ its rows
    // are read with (none: as stored) and the copy of the old values
    // (memKonwersja) into the record.
    virtual int OlderDataVersion() const { return 23; }
    virtual std::function<int(int idPola)> OlderRowTyp() const { return {}; }
    virtual void CopyOlderValues();

    void FormCreate() override;

private:
    TDeklaracjaPdfKind kind_ = 9;
};

class TfrmEditPIT11_2018 : public TfrmEditPIT11_2016 {
    Q_OBJECT

public:
    explicit TfrmEditPIT11_2018(QWidget* owner = nullptr);

protected:
    void InitDeclarationDefaults() override;
    int OlderDataVersion() const override { return 25; }
    std::function<int(int idPola)> OlderRowTyp() const override { return &Pit11Kind20RowTyp; }
    void CopyOlderValues() override;
};
