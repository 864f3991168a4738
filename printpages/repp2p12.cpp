/*
 * Builds the page layouts of the PIT-2 and PIT-12 statements from one common routine. statement()
 * fills in the header data, positions and legal basis, pit2() and pit12() add what their form
 * needs, and each page object at the end pairs its name with a function returning the finished
 * layout. Text that depends on the working year is settled later, by hooks that work on the page
 * itself.
 */
#include "printpages/repp2p12.h"

#include "printpages/uqvydeklappinter.h"

namespace printpages {

namespace {

using F = TPozFormat;

const QString Journal2000 = QStringLiteral("Dz.U. z 2000 r. Nr 14, poz.176 z późn. zm.");
const QString Journal2010 = QStringLiteral("Dz.U. z 2010 r. Nr 51, poz.307, z późn. zm.");

// A statement of `last` positions whose dates of birth and of filling print
// in `dates`; the legal basis is fixed text or, with "%PODSTAWA%", chosen by
// the working year when the page is created.
TPageLayout statement(const char* symbol, int typ, const char* variant, int last, int filled,
    F dates, const QString& basis)
{
    TPageLayout l;
    l.symbol = {{QStringLiteral("qrlSymbol"), QString::fromLatin1(symbol)}};
    l.variant = QString::fromLatin1(variant);
    l.key = THeaderKey::RokPracownikTyp;
    l.typ = typ;
    l.datasetsInCreate = true;
    l.shapePrefix = QStringLiteral("qrsTlo_");
    // Position 4 and position `filled` take the date format, the rest are plain text. PIT-2 of
    // 2003 has last 15 and filled 14, so 4 and 14 are dates.
    for (int n = 1; n <= last; ++n)
        l.positions.append({n, n == 4 || n == filled ? dates : F::Text});
    l.notes = {QStringLiteral("(%1),").arg(basis)};
    l.noteNames = {QStringLiteral("qrlPodstawa")};
    // With fixed text no hook is set and onCreate stays empty, so code that extends it has to test
    // it first.
    if (basis.contains(QLatin1String("%PODSTAWA%")))
        l.onCreate = [](TfrmQvYdDekPitRepParent& page) {
            report::Label* label = page.FindLabel(QStringLiteral("qrlPodstawa"));
            // Only the marker is swapped, so the brackets and the comma around it stay: 2010 gives
            // the 2000 journal, 2011 the 2010 one.
            label->text.replace(QStringLiteral("%PODSTAWA%"),
                uQvYdDeklAppInter.GetA_Rok() >= 2011 ? Journal2010 : Journal2000);
        };
    return l;
}

// PIT-2 follows the grey option once, when the page is created.
TPageLayout pit2(const char* variant, int last, F dates, const QString& basis)
{
    TPageLayout l = statement("PIT-2", 6, variant, last, last - 1, dates, basis);
    l.shapes = PositionList("1-4");
    l.shadingInCreate = true;
    l.imprintName = QStringLiteral("qrlVersion");
    return l;
}

// PIT-12 names the working year in its first request.
TPageLayout pit12(const char* variant, int last, const QString& basis)
{
    TPageLayout l = statement("PIT-12", 7, variant, last, last - 3, F::DateOrEmpty, basis);
    l.shapes = PositionList("1-5");
    l.imprintName = QStringLiteral("QRLabel92");
    l.notes.append(QStringLiteral("w roku podatkowym %d, gdyż:"));
    l.noteNames.append(QStringLiteral("QRLabel61"));
    // Assigning onCreate drops the earlier hook, so it is kept and run first; without it the 2009
    // and 2012 editions would show the raw %PODSTAWA% marker.
    const auto previous = l.onCreate;
    l.onCreate = [previous](TfrmQvYdDekPitRepParent& page) {
        if (previous)
            previous(page);
        // The year is read when the label prints, not when the page is created: 2012 gives "w roku
        // podatkowym 2012, gdyż:".
        page.FindLabel(QStringLiteral("QRLabel61"))->onPrint
            = [](report::TextElement&, QString& text) {
                  text.replace(QStringLiteral("%d"), QString::number(uQvYdDeklAppInter.GetA_Rok()));
              };
    };
    return l;
}

} // namespace

const TfrmQvYdDekPitRepClass TfrmRepPIT2_2003{
    "TfrmRepPIT2_2003", [] { return pit2("(1)", 15, F::DateOrKept, Journal2000); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT2_2004{
    "TfrmRepPIT2_2004", [] { return pit2("(2)", 15, F::DateOrEmpty, Journal2010); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT2_2012{
    "TfrmRepPIT2_2012", [] { return pit2("(3)", 15, F::DateOrEmpty, Journal2010); }};
// This edition has just 6 positions, so its dates are 4 and 5.
const TfrmQvYdDekPitRepClass TfrmRepPIT2_2013{
    "TfrmRepPIT2_2013", [] {
        return pit2(
            "(4)", 6, F::DateOrEmpty, QStringLiteral("Dz.U. z 2012 r. poz.361, z późn. zm."));
    }};
const TfrmQvYdDekPitRepClass TfrmRepPIT12_2004{
    "TfrmRepPIT12_2004", [] { return pit12("(2)", 18, Journal2000); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT12_2009{
    "TfrmRepPIT12_2009", [] { return pit12("(4)", 20, QStringLiteral("%PODSTAWA%")); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT12_2012{
    "TfrmRepPIT12_2012", [] { return pit12("(5)", 19, QStringLiteral("%PODSTAWA%")); }};
const TfrmQvYdDekPitRepClass TfrmRepPIT12_2013{"TfrmRepPIT12_2013",
    [] { return pit12("(6)", 19, QStringLiteral("Dz. U. z 2012 r. poz. 361, z późn. zm.")); }};

} // namespace printpages
