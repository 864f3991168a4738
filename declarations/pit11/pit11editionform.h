#pragma once

#include "declarations/pit11/pit11calc.h"
#include "declarations/pit11/uqvydpit11editparent.h"
#include "platform/ui/dbcontrols.h"

#include <QCheckBox>
#include <array>
#include <vector>

// The form of a PIT-11 edition to 2014, laid out from its edition table: one
// control per position named "dbePoz_" + number and typed by its Tag, the four
// cost-type boxes "chb_Poz_<n>_1" to "chb_Poz_<n>_4" in place of the cost-type
// position and the PIT-R choice as a radio group; row 1 on the first page,
// the rest on the second. The calculation is Pit11Calculation's over the
// edition; the controls are bound to the position record.
class Pit11EditionForm : public TfrmQvYdPit11EditParent {
    Q_OBJECT

public:
    Pit11EditionForm(const Pit11Edition& edition, QWidget* owner);

    const Pit11Edition& edition() const { return edition_; }

    // Index n holds the control of position n (nullptr for the cost type and
    // the PIT-R choice).
    std::vector<ui::DbEdit*> dbePoz;
    std::array<QCheckBox*, 4> costTypeBoxes{};
    ui::DbRadioGroup* pitRChoice;

    // Ticks the cost-type box whose Tag is Code (1 to 4) and unticks the
    // others; any other Code leaves all four unticked.
    void ShowCostType(int Code);
    // The four boxes act as a group of which at most one is ticked; the
    // cost-type position holds 0 or the ticked box's number.
    void costTypeClicked(QCheckBox* Sender);

    void UpdateDerivedPositions() override;

protected:
    void SetEditionConstants() override;
    // A declaration stored by the edition before (data version one lower) is
    // rewritten in this edition's positions, and its header takes this
    // edition's version; any other version is left to the version check.
    // Editions before 2011 convert nothing.
    void ConvertOlderVersion() override;
    void CalculateDeclaration(bool Recalculate) override;
    void ValueRowLoaded() override;
    void BuildPositionFields() override;

private:
    void connectCostTypeBoxes(bool connect);

    const Pit11Edition& edition_;
};
