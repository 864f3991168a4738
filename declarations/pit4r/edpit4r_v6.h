#pragma once

#include "declarations/pdf/uqvydpiteditparentpdf.h"
#include "declarations/pit4r/pit4rpdfcalc.h"

// The firm's PIT-4R on the official PDF form. TfrmEditPIT4R_V6 serves the
// form of kind 11 (2015 to 2017, data version 7), and through its edition
// row TfrmEditPIT4R_V7 kind 21 (8) and TfrmEditPIT4R_V8 kind 26 (9, from
// 2018). The calculation and the field rules are Pit4RPdfCalculation's; the
// form drives the header, the progress window and the conversion of the one
// older data version its edition opens.
//
// A new declaration's header is pending until "&Zatwierdź": cancelling it,
// or a first calculation that fails, leaves nothing stored.
class TfrmEditPIT4R_V6 : public TfrmQvYdPitEditParentPDF {
    Q_OBJECT

public:
    explicit TfrmEditPIT4R_V6(QWidget* owner = nullptr);

    TDeklaracjaPdfKind GetPdfKind() const override { return edition_.kind; }
    void NewDeclarationForMonth(int Month) override;

    // The months whose payer's remuneration the user typed.
    const std::array<bool, 12>& CommissionEditedByUser() const
    {
        return calculation_.CommissionEditedByUser;
    }

protected:
    TfrmEditPIT4R_V6(QWidget* owner, TDeklaracjaPdfKind kind);

    void FormCreate() override;
    void InitDeclarationDefaults() override;
    PdfDeclarationHeader DeclarationHeader() const override;
    // By the header's month too, by which the saved header is found again.
    void LocateDeclarationHeader() override;
    // Takes the header's month.
    bool LoadDeclaration() override;
    void StartNewPositions() override;
    void CalculateDeclaration(bool Recalculate) override;
    void FieldValueChanged(const QString& FieldName, QWidget* Editor) override;
    // The edition's older data version; kind-21 rows are typed first, as
    // they were stored without a Typ.
    void ConvertOlderVersion() override;

private:
    const Pit4RPdfEdition& edition_;
    Pit4RPdfCalculation calculation_;
};
