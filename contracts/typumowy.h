#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QMenu>
#include <array>

// "Zestawienie obejmuje umowy :": one box per contract type, all ticked at
// first; the contract summaries read which types they cover. "Zlecenia
// (PIT 8A)" follows "Zlecenia" on every change of it, and from 2004 on
// (SetYear) it is greyed and always equal to it.
class TfrmTypUmowy : public QFrame {
    Q_OBJECT

public:
    static constexpr int TypeCount = 13;

    explicit TfrmTypUmowy(QWidget* parent = nullptr);

    QCheckBox* chbZlecenia; // 0
    QCheckBox* chbArtystyczne; // 1
    QCheckBox* chbSpoleczne; // 2
    QCheckBox* chbBieglych; // 3
    QCheckBox* chbUdzialy; // 4
    QCheckBox* chbAutorskie; // 5
    QCheckBox* chbOdzielo; // 6
    QCheckBox* cbxPit8a; // 7
    QCheckBox* chbKontrakty; // 8
    QCheckBox* chbSwiadczenia; // 9
    QCheckBox* chbOsZagraniczne; // 10
    QCheckBox* chbDywidendy; // 11
    QCheckBox* chbInneZrycz; // 12
    QMenu* PopupMenu1;
    QAction* ZaznaczWszystkie; // "Zaznacz wszystkie"
    QAction* OdznaczWszystkie; // "Odznacz wszystkie"
    QAction* OdwrocZaznaczenie; // "Odwróć zaznaczenie"

    void SetYear(int year);
    // The boxes in type-code order.
    const std::array<QCheckBox*, TypeCount>& Boxes() const { return boxes_; }
    // Which types are ticked, by type code.
    std::array<bool, TypeCount> Flags() const;

private:
    std::array<QCheckBox*, TypeCount> boxes_{};
    bool pit8aFollows_ = false;
};
