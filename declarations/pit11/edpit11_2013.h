#pragma once

#include "declarations/pit11/pit11calc.h"
#include "declarations/pit11/uqvydpit11editparent.h"
#include "platform/ui/dbcontrols.h"

#include <QCheckBox>
#include <array>

// The PIT-11 of 2013 (official form PIT-11 (20)): 75 positions, data version
// 21. The calculation is Pit11Calculation's; the form copies nothing itself,
// its controls are bound to the position record.
class TfrmEditPIT11_2013 : public TfrmQvYdPit11EditParent {
    Q_OBJECT

public:
    explicit TfrmEditPIT11_2013(QWidget* owner = nullptr);

    // Index n holds the control of position n (nullptr for 24, shown as the
    // four cost-type boxes, and for 72, the radio group).
    std::array<ui::DbEdit*, Pit11Calculation::PositionCount + 1> dbePoz{};
    QCheckBox* chb_Poz_24_1;
    QCheckBox* chb_Poz_24_2;
    QCheckBox* chb_Poz_24_3;
    QCheckBox* chb_Poz_24_4;
    ui::DbRadioGroup* dbePoz_72;

    // Ticks the cost-type box whose Tag is Code (1 to 4) and unticks the
    // others; any other Code leaves all four unticked.
    void ShowCostType(int Code);
    // The four boxes act as a group of which at most one is ticked; position
    // 24 holds 0 or the ticked box's number.
    void chb_Poz_24_1Click(QCheckBox* Sender);
    // Leaving an amount or the PIT-R choice recomputes the derived positions.
    void dbePoz_27Exit();

    void UpdateDerivedPositions() override;

protected:
    void SetEditionConstants() override;
    // A declaration stored by the edition before (data version one lower) is
    // rewritten in this edition's positions, and its header takes this
    // edition's version; any other version is left to the version check.
    void ConvertOlderVersion() override;
    void CalculateDeclaration(bool Recalculate) override;
    void ValueRowLoaded() override;
    void BuildPositionFields() override;

private:
    std::array<QCheckBox*, 4> costTypeBoxes() const;
    void connectCostTypeBoxes(bool connect);
};
