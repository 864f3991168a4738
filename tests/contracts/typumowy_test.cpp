/*
 * Checks the frame in which contract types are ticked, above all how the PIT 8A box depends on the
 * year and on the Zlecenia box, and the period dialog that contains the same frame. The frame
 * cases come from a table: a fresh frame gets its year, one action is performed, and the boxes and
 * Flags() are compared.
 */
#include "common/globvar.h"
#include "contracts/dlgwyzlecone.h"
#include "contracts/typumowy.h"
#include "platform/ui/dateedit.h"
#include "tests/fixture/globals.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One action and the boxes expected after it. The cases rest on the boxes starting ticked:
// clearing PIT 8A alone in 2003 leaves the others true.
struct TypeCase {
    const char* name;
    int year;
    std::function<void(TfrmTypUmowy&)> act;
    bool zlecenia;
    bool pit8a;
    bool artystyczne;
};

// "Zlecenia (PIT 8A)" follows "Zlecenia": before 2004 on every change of
// "Zlecenia" only, from 2004 always; the popup's three commands.
TEST(TypUmowy, Pit8aFollowsZlecenia)
{
    // Inverting in 2003 ends with PIT 8A ticked although Zlecenia is cleared: PIT 8A first follows
    // Zlecenia down, and its own inversion then ticks it again. From 2004 it simply ends equal to
    // Zlecenia.
    const TypeCase cases[] = {
        {"2004 clear Zlecenia", 2004, [](TfrmTypUmowy& f) { f.chbZlecenia->setChecked(false); },
            false, false, true},
        {"2004 PIT 8A alone", 2004, [](TfrmTypUmowy& f) { f.cbxPit8a->setChecked(false); }, true,
            true, true},
        {"2004 invert", 2004, [](TfrmTypUmowy& f) { f.OdwrocZaznaczenie->trigger(); }, false, false,
            false},
        {"2003 invert", 2003, [](TfrmTypUmowy& f) { f.OdwrocZaznaczenie->trigger(); }, false, true,
            false},
        {"2003 PIT 8A alone", 2003, [](TfrmTypUmowy& f) { f.cbxPit8a->setChecked(false); }, true,
            false, true},
        {"2003 clear all", 2003, [](TfrmTypUmowy& f) { f.OdznaczWszystkie->trigger(); }, false,
            false, false},
        {"2004 clear and tick all", 2004,
            [](TfrmTypUmowy& f) {
                f.OdznaczWszystkie->trigger();
                f.ZaznaczWszystkie->trigger();
            },
            true, true, true},
    };
    for (const TypeCase& c : cases) {
        TfrmTypUmowy frame;
        frame.SetYear(c.year);
        // From 2004 the user cannot reach the box, but setChecked() still works on a disabled one,
        // so the cases can try it.
        EXPECT_EQ(frame.cbxPit8a->isEnabled(), c.year < 2004) << c.name;
        c.act(frame);
        EXPECT_EQ(frame.chbZlecenia->isChecked(), c.zlecenia) << c.name;
        EXPECT_EQ(frame.cbxPit8a->isChecked(), c.pit8a) << c.name;
        EXPECT_EQ(frame.chbArtystyczne->isChecked(), c.artystyczne) << c.name;
        const auto flags = frame.Flags();
        EXPECT_EQ(flags[0], c.zlecenia) << c.name;
        EXPECT_EQ(flags[7], c.pit8a) << c.name;
        EXPECT_EQ(flags[1], c.artystyczne) << c.name;
    }
}

// The period dialog proposes the working month, December included.
TEST(TypUmowy, PeriodDialogProposesTheWorkingMonth)
{
    // The working month is held in globals shared with other tests, so the snapshot comes before
    // they are changed, and the dialog is created after.
    test::GlobalsSnapshot globals;
    A_Rok = 2023;
    A_Miesiac = 12;
    TfrmDialogWyZlecone dialog;
    EXPECT_EQ(dialog.dteOkresOd->date(), QDate(2023, 12, 1));
    EXPECT_EQ(dialog.dteOkresDo->date(), QDate(2023, 12, 31));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zestawienie wypłat um. zlec. i o dzieło"));
    EXPECT_FALSE(dialog.frmTypUmowy->cbxPit8a->isEnabled());
}

} // namespace
