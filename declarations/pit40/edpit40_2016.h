#pragma once

#include "declarations/pdf/uqvydpiteditparentpdf.h"
#include "declarations/pit40/pit40pdfcalc.h"

#include <optional>

// The PIT-40 of 2015 and 2016 on the official PDF form of kind 10 (data
// version 23): one employee's annual tax computation. The calculation and
// the field rules are Pit40PdfCalculation's; the form chooses the employee,
// drives the header and the progress window, and converts a declaration
// stored with data version 22 when it is opened.
//
// The tax scale is the working year's; a year without its row is computed on
// the row the scale stands on, after a warning naming the year. A new
// declaration's header is pending until "&Zatwierdź": cancelling it, or a
// first calculation that fails, leaves nothing stored.
class TfrmEdPIT40_2016 : public TfrmQvYdPitEditParentPDF {
    Q_OBJECT

public:
    explicit TfrmEdPIT40_2016(QWidget* owner = nullptr);

    TDeklaracjaPdfKind GetPdfKind() const override { return 10; }
    // Asks for the employee with the picker.
    void NewDeclarationForMonth(int Month) override;
    void NewDeclarationForEmployee(int EmployeeId) override;

    db::Dataset* TaxScaleSet = nullptr;

protected:
    void FormCreate() override;
    void InitDeclarationDefaults() override;
    PdfDeclarationHeader DeclarationHeader() const override;
    void CalculateDeclaration(bool Recalculate) override;
    void FieldValueChanged(const QString& FieldName, QWidget* Editor) override;
    // Rewrites the rows stored with data version 22 in this form's layout.
    void ConvertOlderVersion() override;

private:
    // The working year's scale, read once per editor.
    const Pit40TaxScale& taxScale();

    Pit40PdfCalculation calculation_;
    std::optional<Pit40TaxScale> taxScale_;
};
