/*
 * Works out an employee's family data without any widgets: fixed kinship codes, a check of entered
 * values, a text for one member and totals over all of them. The check takes plain values, while
 * the text and the totals read the dataset directly through the shared flag test isYes.
 * FamilyInfoText leaves the cursor where it is; CountFamily moves it through all rows.
 */
#include "hr/card/family.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"

namespace {

// Only an exact "T" is yes. "F", an empty string or a lower-case "t" all count as no.
bool isYes(const db::Dataset& members, const char* flag)
{
    return members.fieldByName(QLatin1String(flag)).asString() == QLatin1String("T");
}

} // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. Position
// and code differ: code 11 stands at index 2, so search by `code`, not by index.
const QList<KinshipCode>& KinshipCodes()
{
    static const QList<KinshipCode> codes{
        {0, QStringLiteral("00 - obcy")},
        {1, QStringLiteral("01 - małżonek")},
        {11, QStringLiteral("11 - dziecko własne, przysposobione lub dziecko drugiego małżonka")},
        {21,
            QStringLiteral("21 - wnuk lub dziecko obce przyjęte na wychowanie, również w ramach "
                           "rodziny zastępczej")},
        {30, QStringLiteral("30 - matka")},
        {31, QStringLiteral("31 - ojciec")},
        {32, QStringLiteral("32 - macocha")},
        {33, QStringLiteral("33 - ojczym")},
        {40, QStringLiteral("40 - babka")},
        {41, QStringLiteral("41 - dziadek")},
        {50, QStringLiteral("50 - osoby przysposabiające osoby ubezpieczone")},
        {60,
            QStringLiteral("60 - inni krewni wstępni, pozostający z ubezpieczonym we wspólnym "
                           "gospodarstwie domowym i nie objęci obowiąz. ubezp.")},
    };
    return codes;
}

// Text that holds a number works too: "11" converts to 11 and gives true. CountFamily tests the
// same three codes on its own, so a change here must be made there as well.
bool MayDrawFamilyAllowance(const QVariant& kinship)
{
    if (kinship.isNull())
        return false;
    const int code = kinship.toInt();
    return code == 1 || code == 11 || code == 21;
}

// Every branch that adds a line also leaves a focus set, so ok() is true exactly when focus is
// None. With an empty surname, a disability code of 12 and no kinship code, the text lists three
// lines and the focus ends on KodNiepelnosprawnosci.
FamilyMemberCheck CheckFamilyMember(const FamilyMemberData& data)
{
    using Focus = FamilyMemberCheck::Focus;
    FamilyMemberCheck check;
    QString missing;
    if (data.nazwisko.isEmpty()) {
        missing += QStringLiteral("Nazwisko\r");
        check.focus = Focus::Nazwisko;
    }
    if (data.imie.isEmpty()) {
        missing += QStringLiteral("Imię\r");
        if (check.focus == Focus::None)
            check.focus = Focus::Imie;
    }
    const QVariant& kod = data.kodNiepelnosprawnosci;
    // Null needs its own test, because a null QVariant converts to 0, which lies inside the range.
    if (kod.isNull() || kod.toInt() < 0 || kod.toInt() > 9) {
        missing += QStringLiteral(
            "Błąd Kod niepełnosprawności musi zawierać się w przedziale od 0 do 9\r");
        check.focus = Focus::KodNiepelnosprawnosci;
    }
    if (data.kodPokrewienstwa.isNull()) {
        missing += QStringLiteral("Kod pokrewieństwa\r");
        if (check.focus == Focus::None)
            check.focus = Focus::KodPokrewienstwa;
    }
    if (!missing.isEmpty())
        check.text = QStringLiteral("Uwaga! Wymagane jest wypełnienie pól:\r\r") + missing;
    return check;
}

// Both headings are written even when no flag under them is set.
QString FamilyInfoText(db::Dataset& members)
{
    if (!members.isActive() || members.isEmpty())
        return {};
    auto line = [](const QString& text) { return text + QLatin1Char('\r'); };
    QString text
        = line(QStringLiteral("Imię : ") + members.fieldByName(QStringLiteral("IMIE_1")).asString())
        + line(QStringLiteral("Nazwisko : ")
            + members.fieldByName(QStringLiteral("NAZWISKO")).asString())
        + line(QStringLiteral("Pobierane zasiłki : "));
    if (isYes(members, "ZAS_PIELEG"))
        text += line(QStringLiteral("Zasiłek pielęgnacyjny"));
    if (isYes(members, "ZAS_RODZ"))
        text += line(QStringLiteral("Zasiłek rodzinny"));
    text += line(QStringLiteral("Inne informacje : "));
    if (isYes(members, "NA_WYL_UTRZ"))
        text += line(QStringLiteral("Na utrzymaniu pracownika"));
    if (isYes(members, "WE_WSP_GOSP"))
        text += line(QStringLiteral("We wspólnym gospodarstwie"));
    if (isYes(members, "SIE_UCZY"))
        text += line(QStringLiteral("Pobiera naukę"));
    return text;
}

// The cursor is left at the end, so a caller that needs its row must restore it. Three members
// with ZAS_RODZ "T" and codes 1, 11 and 30 give malzonek 1, dzieci 1 and rodzinny() 2; the third
// adds nothing.
FamilyCounts CountFamily(db::Dataset& members)
{
    FamilyCounts counts;
    members.first();
    while (!members.eof()) {
        counts.anyMember = true;
        if (isYes(members, "ZAS_RODZ")) {
            const db::Field& kinship = members.fieldByName(QStringLiteral("KOD_POKREW"));
            // -1 matches no kinship code, so a member without one is left out of both family
            // counts.
            const int code = kinship.isNull() ? -1 : kinship.asInteger();
            if (code == 1)
                ++counts.malzonek;
            else if (code == 11 || code == 21)
                ++counts.dzieci;
        }
        // Independent of the kinship code: a member with both flags counts for both allowances.
        if (isYes(members, "ZAS_PIELEG"))
            ++counts.pielegnacyjny;
        members.next();
    }
    return counts;
}
