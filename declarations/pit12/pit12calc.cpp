/*
 * Holds the PIT-12 layouts as a table and does the work that depends on them: typing the
 * positions, filling them from the employee's card and converting the preceding layout. A
 * conversion first runs the inherited ConvertOlderVersion, for which OlderPosition and OlderValue
 * describe the mapping, and then takes from the card what the older layout did not have. The
 * edition is held by reference, and its place in the table also selects its tag function.
 */
#include "declarations/pit12/pit12calc.h"

#include "common/msgbox.h"
#include "common/texthelpers.h"
#include "declarations/cardidentity.h"
#include "platform/db/dataset.h"

#include <QScopedValueRollback>

namespace {

// The order of the rows matters: Pit12EditionOfYear and Tags both address them by index. From the
// second row on, olderVer equals the ver of the row above.
constexpr Pit12Edition Editions[] = {
    {"TfrmEditPIT12_2004", 2004, 3, 1, 18, 0, false, 5, false, 14,
        "1) o dokonanie roczngo obliczenia podatku od dochodu uzyskanego przeze mnie w roku "
        "podatkowym %d, gdyż:"},
    {"TfrmEditPIT12_2009", 2009, 4, 3, 20, 5, false, 6, true, 16,
        "1) o dokonanie roczngo obliczenia podatku od dochodu uzyskanego przeze mnie w roku "
        "podatkowym %d, gdyż:"},
    {"TfrmEditPIT12_2012", 2012, 5, 4, 19, 0, true, 5, true, 15,
        "1) dokonanie roczngo obliczenia podatku od dochodu uzyskanego przeze mnie w roku "
        "podatkowym %d, gdyż:"},
    {"TfrmEditPIT12_2013", 2013, 6, 5, 19, 0, true, 5, true, 15,
        "1) dokonanie rocznego obliczenia podatku od dochodu uzyskanego przeze mnie w roku "
        "podatkowym %d, gdyż:"},
};

// The field builder takes a plain function of the position alone, so the edition is baked in as a
// template argument.
template <int I> int tagOf(int n)
{
    return Pit12Calculation::PositionTag(Editions[I], n);
}

using TagFunction = int (*)(int);
constexpr TagFunction Tags[] = {&tagOf<0>, &tagOf<1>, &tagOf<2>, &tagOf<3>};

TagFunction tagFunction(const Pit12Edition& edition)
{
    // The index is the distance from the start of the table, so the argument must be a row of
    // Editions itself and not a copy. The 2009 row gives 1 and thus tagOf<1>.
    return Tags[&edition - Editions];
}

QString text(const db::Dataset& set, const char* name)
{
    return set.fieldByName(QLatin1String(name)).asString();
}

} // namespace

const Pit12Edition& Pit12EditionOfYear(int year)
{
    if (year < 2004)
        RaiseError(QStringLiteral("Nieobsługiwany rodzaj deklaracji."));
    if (year <= 2008)
        return Editions[0];
    if (year <= 2011)
        return Editions[1];
    return year == 2012 ? Editions[2] : Editions[3];
}

int Pit12Calculation::PositionTag(const Pit12Edition& edition, int n)
{
    // In the 2009 edition positions 4 and 17 are dates (20), 19 and 20 amounts (10) and the rest
    // texts (0).
    if (n == 4 || n == edition.office + 1)
        return 20;
    if (n >= edition.positionCount - 1)
        return 10;
    return 0;
}

void Pit12Calculation::AddPositionFields(db::Dataset& positions, const Pit12Edition& edition)
{
    ::AddPositionFields(positions, edition.positionCount, tagFunction(edition));
}

Pit12Calculation::Pit12Calculation(db::Dataset& positions, const Pit12Edition& edition)
    : DeclarationCalculation(positions, edition.positionCount, tagFunction(edition))
    , edition_(edition)
{
}

void Pit12Calculation::CalculateDeclaration(
    db::Dataset& person, const QDate& today, const QString& firmName)
{
    // Marks the filling as busy and restores the previous state on leaving, also when an exception
    // is thrown.
    const QScopedValueRollback<bool> busy(busy_, true);
    // Without a card the identity, address and office keep their contents; the date and the payer
    // below are still set.
    if (!person.isEmpty()) {
        FillCardIdentity(person, edition_.peselFirst, {&pos(1), &pos(2), &pos(3), &pos(4)});
        if (edition_.peselAt)
            pos(edition_.peselAt).setAsString(text(person, "PESEL"));
        const std::array<QString, 10> address = CardAddress(person);
        const int first = edition_.withCountry ? 0 : 1;
        for (int i = first; i < 10; ++i)
            pos(edition_.addressFrom + i - first).setAsString(address[size_t(i)]);
        pos(edition_.office)
            .setAsString(text(person, "USNazwa") + QStringLiteral(" ul. ") + text(person, "USUlica")
                + QLatin1Char(' ') + text(person, "USDom") + QStringLiteral("  ")
                + text(person, "USKodPocztowy") + QLatin1Char(' ') + text(person, "USMiasto"));
    }
    pos(edition_.office + 1).setAsDate(today);
    pos(edition_.office + 2).setAsString(firmName);
}

int Pit12Calculation::OlderPosition(int n) const
{
    // The result is the position in the older layout, or -1 where it has no counterpart. For 2012
    // the older PESEL at 5 is passed over, so 5 reads 6 and 19 reads 20.
    switch (edition_.year) {
    case 2004: // 4 from the card; 5 to 15 from 4 to 14
        return n <= 3 ? n : n == 4 ? -1 : n <= 15 ? n - 1 : -1;
    case 2009: // 4 to 6 from the card; 7 to 20 from 5 to 18
        return n <= 3 ? n : n <= 6 ? -1 : n - 2;
    case 2012: // 5 to 19 from 6 to 20
        return n <= 4 ? n : n + 1;
    default:
        return n;
    }
}

QVariant Pit12Calculation::OlderValue(int n, const QVariant& stored) const
{
    if (n == 1 && edition_.peselFirst)
        return RemoveAll(stored.toString(), QStringLiteral("-"));
    return stored;
}

std::vector<PositionValue> Pit12Calculation::ConvertStored(db::Dataset& values, db::Dataset& person)
{
    ConvertOlderVersion(values);
    // The 2012 and 2013 layouts need nothing from the card, so their conversion ends here.
    if (person.isEmpty() || (edition_.year != 2004 && edition_.year != 2009))
        return Values();
    positions_.edit();
    const db::Field& born = person.fieldByName(QStringLiteral("DataUrodzenia"));
    // A card without a date of birth leaves position 4 as the conversion left it.
    if (!born.isNull())
        pos(4).setAsDate(born.asDate());
    if (edition_.year == 2009) {
        pos(5).setAsString(text(person, "PESEL"));
        pos(6).setAsString(text(person, "Kraj"));
    }
    positions_.post();
    return Values();
}
