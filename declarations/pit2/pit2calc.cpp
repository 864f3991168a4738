/*
 * Holds the PIT-2 layouts as a table and the rules that fill and convert them, for the record of
 * "Poz_" positions as well as for the PDF form's P fields. ConvertStored decides whether a stored
 * version needs work, notes that version in convertingVer_ and runs the inherited conversion, for
 * which OlderPosition and OlderValue give the mapping. The PDF functions are independent of the
 * class and share only the helpers.
 */
#include "declarations/pit2/pit2calc.h"

#include "common/msgbox.h"
#include "common/texthelpers.h"
#include "declarations/cardidentity.h"
#include "platform/db/dataset.h"
#include "platform/sys/error.h"

#include <QScopedValueRollback>

namespace {

// Tags is matched to these rows by index, so a row added or moved here needs the same change
// there.
constexpr Pit2Edition Editions[] = {
    {"TfrmEditPIT2_2003", 2003, 2, 15, false, "(1)",
        "(Dz. U. z 2000 r.Nr 14, poz 1766 z późn. zm),"},
    {"TfrmEditPIT2_2004", 2004, 3, 15, false, "(2)",
        "(Dz.U. z 2010 r. Nr 51, poz.307, z późn. zm.),"},
    {"TfrmEditPIT2_2012", 2012, 4, 15, true, "(3)",
        "(Dz.U. z 2010 r. Nr 51, poz.307, z późn. zm.),"},
    {"TfrmEditPit2_2013", 2013, 5, 6, true, "(4)", "(Dz.U. z 2012 r. poz. 361, z późn. zm.),"},
};

// Binds the edition at compile time, because the field builder accepts only a function of the
// position.
template <int I> int tagOf(int n)
{
    return Pit2Calculation::PositionTag(Editions[I], n);
}

using TagFunction = int (*)(int);
constexpr TagFunction Tags[] = {&tagOf<0>, &tagOf<1>, &tagOf<2>, &tagOf<3>};

TagFunction tagFunction(const Pit2Edition& edition)
{
    // Works by address, so the argument must be an element of Editions; a copy would give a
    // meaningless index.
    return Tags[&edition - Editions];
}

// A stored layout with the date of birth missing: 1 to 3, then 4 to 14.
constexpr int WithoutBirthDate = 1;

} // namespace

// Only an exact year matches: 2005 raises although the 2004 edition serves that tax year, so
// callers pass the edition's own year.
const Pit2Edition& Pit2EditionOf(int year)
{
    for (const Pit2Edition& e : Editions)
        if (e.year == year)
            return e;
    RaiseError(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
}

// The dates are 4 and the last but one: 14 in the 15-position layout, 5 in the six-position one.
int Pit2Calculation::PositionTag(const Pit2Edition& edition, int n)
{
    return n == 4 || n == edition.positionCount - 1 ? 20 : 0;
}

void Pit2Calculation::AddPositionFields(db::Dataset& positions, const Pit2Edition& edition)
{
    ::AddPositionFields(positions, edition.positionCount, tagFunction(edition));
}

Pit2Calculation::Pit2Calculation(db::Dataset& positions, const Pit2Edition& edition)
    : DeclarationCalculation(positions, edition.positionCount, tagFunction(edition))
    , edition_(edition)
{
}

void Pit2Calculation::CalculateDeclaration(
    db::Dataset& person, const QDate& today, const QString& firmName)
{
    // Keeps the record marked busy while positions are written and restores the earlier state on
    // leaving, even through an exception.
    const QScopedValueRollback<bool> busy(busy_, true);
    // An empty card set leaves the personal positions untouched, yet the date and the firm are
    // still written.
    if (!person.isEmpty()) {
        FillCardIdentity(person, edition_.peselFirst, {&pos(1), &pos(2), &pos(3), &pos(4)});
        if (edition_.positionCount == 15) {
            // Without the country: Wojewodztwo to Poczta.
            const std::array<QString, 10> address = CardAddress(person);
            // Entry 0, the country, is skipped: entry 1 goes to position 5 and entry 9 to position
            // 13.
            for (int i = 1; i < 10; ++i)
                pos(4 + i).setAsString(address[size_t(i)]);
        }
    }
    pos(edition_.positionCount - 1).setAsDate(today);
    pos(edition_.positionCount).setAsString(firmName);
}

int Pit2Calculation::OlderPosition(int n) const
{
    if (convertingVer_ == WithoutBirthDate) {
        // With six positions, 5 reads 13 and 6 reads 14; with fifteen, 5 reads 4 and 15 reads 14.
        // Position 4 has no source and gives -1.
        if (edition_.positionCount == 6) // the date of filling and the payer at 13 and 14
            return n <= 3 ? n : n == 4 ? -1 : n + 8;
        return n <= 3 ? n : n == 4 ? -1 : n - 1;
    }
    // The 15-position layout: into the six positions the date of filling
    // and the payer come from 14 and 15.
    if (edition_.positionCount == 6 && n >= 5)
        return n + 9;
    return n;
}

QVariant Pit2Calculation::OlderValue(int n, const QVariant& stored) const
{
    if (n == 1 && convertingVer_ != WithoutBirthDate && edition_.peselFirst)
        return RemoveAll(stored.toString(), QStringLiteral("-"));
    return stored;
}

// Returns false and leaves rows alone when the stored version needs no conversion here. The 2003
// edition treats every Ver below 2 as lacking the date of birth, the others only Ver 1.
bool Pit2Calculation::ConvertStored(
    db::Dataset& values, int ver, db::Dataset& person, std::vector<PositionValue>& rows)
{
    const int y = edition_.year;
    const bool withoutBirthDate = (y == 2003 && ver < 2) || (y != 2003 && ver == 1);
    const bool olderLayout = (y == 2012 && ver == 3) || (y == 2013 && (ver == 3 || ver == 4));
    if (!withoutBirthDate && !olderLayout)
        return false;
    // Set before the conversion because the mapping methods read it. A Ver of 0 in the 2003
    // edition is entered as 1, so that it matches WithoutBirthDate; the old value returns on
    // leaving.
    const QScopedValueRollback<int> converting(convertingVer_, withoutBirthDate ? 1 : ver);
    ConvertOlderVersion(values);
    // The card supplies the date the stored layout lacked. The change is posted before Values
    // gathers the rows.
    if (withoutBirthDate && !person.isEmpty()) {
        positions_.edit();
        const db::Field& born = person.fieldByName(QStringLiteral("DataUrodzenia"));
        if (!born.isNull())
            pos(4).setAsDate(born.asDate());
        if (edition_.peselFirst && y == 2013)
            pos(1).setAsString(RemoveAll(pos(1).asString(), QStringLiteral("-")));
        positions_.post();
    }
    rows = Values();
    return true;
}

void FillPit2PdfFields(
    db::Dataset& record, db::Dataset& person, const QDate& today, const QString& firmName)
{
    const auto field = [&record](const char* name) -> db::Field& {
        return record.fieldByName(QLatin1String(name));
    };
    if (!person.isEmpty())
        FillCardIdentity(person, true, {&field("P1"), &field("P2"), &field("P3"), &field("P4")});
    field("P5").setAsDate(today);
    field("P6").setAsString(firmName);
}

void ConvertPit2ToPdf(db::Dataset& record, db::Dataset& from, int ver)
{
    // Field n of the form takes the stored position at[n - 1].
    static constexpr int Version4[6] = {1, 2, 3, 4, 14, 15};
    // Only the last two fields differ: P5 and P6 come from 14 and 15 in version 4, from 5 and 6
    // otherwise.
    static constexpr int Version5[6] = {1, 2, 3, 4, 5, 6};
    const int* at = ver == 4 ? Version4 : Version5;
    for (int n = 1; n <= 6; ++n) {
        db::Field& to = record.fieldByName(QStringLiteral("P%1").arg(n));
        const db::Field* stored = from.findField(QStringLiteral("P%1").arg(at[n - 1]));
        // A position that is absent or null in the source leaves the target field as it is.
        if (!stored || stored->isNull())
            continue;
        // A stored value that the target field rejects, such as an unreadable date, clears that
        // field alone, and the remaining ones are still converted.
        try {
            if (n == 1)
                to.setAsString(RemoveAll(stored->asString(), QStringLiteral("-")));
            else
                to.setValue(stored->value());
        } catch (const sys::Error&) {
            to.clear();
        }
    }
}
