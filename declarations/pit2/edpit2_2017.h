#pragma once

#include "declarations/pdf/uqvydpiteditparentpdf.h"

// The employee's PIT-2 statement on the official PDF form: kind 18 (2017 and
// 2018, data version 5) and kind 24 (from 2019, data version 6), both of form
// version 5. It keeps no e-declaration state and names no correction fields,
// so it is never locked, and it loads whatever data version is stored. The
// statements of the 2012 and 2013 editions (data versions 4 and 5 without a
// form version) are converted when opened.
//
// A new statement's header is pending until "&Zatwierdź".
class TfrmEditPIT2_2017 : public TfrmQvYdPitEditParentPDF {
    Q_OBJECT

public:
    // Kinds 18 and 24; another raises "Nieobsługiwany rodzaj deklaracji."
    // and makes no form.
    static TfrmEditPIT2_2017* CreateForKind(QWidget* Owner, TDeklaracjaPdfKind Kind);

    TDeklaracjaPdfKind GetPdfKind() const override { return kind_; }
    // Asks for the employee (picker mode fpmPit2) and makes or opens the
    // statement; nothing when the picker is not confirmed.
    void NewDeclaration() override;
    void NewDeclarationForMonth(int) override { }
    void NewDeclarationForEmployee(int EmployeeId) override;

protected:
    TfrmEditPIT2_2017(QWidget* owner, TDeklaracjaPdfKind kind);

    void FormCreate() override;
    void InitDeclarationDefaults() override;
    PdfDeclarationHeader DeclarationHeader() const override;
    bool LoadDeclaration() override;
    // P1 to P6 from the card, today and the firm, over what the user typed.
    void CalculateDeclaration(bool Recalculate) override;
    void ConvertOlderVersion() override;

private:
    TDeklaracjaPdfKind kind_;
};
