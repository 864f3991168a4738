#pragma once

#include "declarations/pdf/uqvydpiteditparentpdf.h"
#include "declarations/pit8a/pit8arpdfcalc.h"

// The firm's PIT-8AR on the official PDF form: TfrmEditPIT8AR_2016 serves
// kind 12 (2015 to 2017, data version 23) and kind 19 (24, made only to print
// a declaration stored with that version), TfrmEditPIT8AR_2018 kind 25 (25,
// from 2018). The calculation, the field rules and the conversions are
// Pit8ARPdfCalculation's; the form drives the header, the progress window and
// the conversion of the one older data version its edition opens.
//
// A new declaration's header is pending until "&Zatwierdź": cancelling it,
// or a first calculation that fails, leaves nothing stored.
class TfrmEditPIT8AR_2016 : public TfrmQvYdPitEditParentPDF {
    Q_OBJECT

public:
    // Kinds 12 and 19; another raises "Nieobsługiwany rodzaj deklaracji."
    // and makes no form.
    static TfrmEditPIT8AR_2016* CreateForKind(QWidget* Owner, TDeklaracjaPdfKind Kind);

    TDeklaracjaPdfKind GetPdfKind() const override { return edition_.kind; }
    void NewDeclarationForMonth(int Month) override;

    // The months whose fee the user typed.
    const std::array<bool, 12>& ManualFee() const { return calculation_.ManualFee; }

protected:
    TfrmEditPIT8AR_2016(QWidget* owner, TDeklaracjaPdfKind kind);

    void FormCreate() override;
    void InitDeclarationDefaults() override;
    PdfDeclarationHeader DeclarationHeader() const override;
    void StartNewPositions() override;
    void CalculateDeclaration(bool Recalculate) override;
    void FieldValueChanged(const QString& FieldName, QWidget* Editor) override;
    // The edition's older data version; kind-19 rows are typed first, as
    // they were stored without a Typ.
    void ConvertOlderVersion() override;

private:
    const Pit8ARPdfEdition& edition_;
    Pit8ARPdfCalculation calculation_;
};

class TfrmEditPIT8AR_2018 : public TfrmEditPIT8AR_2016 {
    Q_OBJECT

public:
    explicit TfrmEditPIT8AR_2018(QWidget* owner = nullptr);
};
