#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace db {
class Dataset;
}

// The rules of an employee's family members (F0014Y&D), without widgets: the
// kinship codes, the checks of the member editor, the card's information
// panel and the counts the payroll's family and nursing allowances read.
// Flags of the table hold "T" for yes and "F" for no.

inline constexpr char FamilyTable[] = "F0014Y&D.db";

// A kinship code with the long text of the editor's menu.
struct KinshipCode {
    int code;
    QString menuText;
};
// The twelve codes in menu order.
const QList<KinshipCode>& KinshipCodes();
// Spouses (1), own children (11) and grandchildren (21) may draw the family
// allowance.
bool MayDrawFamilyAllowance(const QVariant& kinship);

// What the member editor checks before it writes: the fields as they stand.
struct FamilyMemberData {
    QString nazwisko;
    QString imie;
    QVariant kodNiepelnosprawnosci; // null when empty
    QVariant kodPokrewienstwa; // null when empty
};

// The outcome of the check: the warning (empty when all is well) and the
// control to focus.
struct FamilyMemberCheck {
    enum class Focus { None, Nazwisko, Imie, KodNiepelnosprawnosci, KodPokrewienstwa };
    QString text;
    Focus focus = Focus::None;
    bool ok() const { return text.isEmpty(); }
};
// The missing and wrong fields under "Uwaga! Wymagane jest wypełnienie pól:",
// each on its line. The focus goes to the first missing name; a wrong
// disability code (empty or outside 0..9) takes it over; the kinship code
// gets it only when nothing before it was wrong.
FamilyMemberCheck CheckFamilyMember(const FamilyMemberData& data);

// The text of the card's panel "INFORMACJE O RODZINIE" for the member the
// dataset stands on; empty when it has no rows. Lines end in "\r".
QString FamilyInfoText(db::Dataset& members);

// The family counts of one employee's members, as the payroll row takes them.
struct FamilyCounts {
    int malzonek = 0; // spouses drawing the family allowance
    int dzieci = 0; // children and grandchildren drawing it
    int pielegnacyjny = 0; // members drawing the nursing allowance
    bool anyMember = false;
    int rodzinny() const { return malzonek + dzieci; }
};
// Walks every row of `members` (the rows of one employee) from the first.
FamilyCounts CountFamily(db::Dataset& members);
