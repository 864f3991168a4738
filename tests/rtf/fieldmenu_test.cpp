/*
 * Fills a QMenu through the document kinds and compares the result, flattened to a list of
 * strings, with a list written out by hand. The expected lists are put together from small
 * helpers, because the employment documents repeat the same contract, firm and employee blocks.
 * Order, separators and nesting all count in the comparison. The first test walks through the
 * kinds in tables; the second looks at what captions leave out: tooltip, properties and the click
 * callback. Both put their own points into the DSwiadNb table before filling, since the work
 * certificate's menu is built from it.
 */
#include "rtf/repdziel.h"
#include "rtf/reprtfrepfirmapracownik.h"
#include "rtf/repswiadectwopracynt.h"
#include "rtf/repumowaoprace.h"
#include "rtf/repumowaopracezastepstwo.h"
#include "rtf/repumowazlec.h"
#include "rtf/repzaswiadczenieowynagrodzeniu.h"
#include "rtf/rupumowaoprace.h"
#include "rtf/wupumowaoprace.h"
#include "tests/rtf/rtffixture.h"

#include <QMenu>

namespace {

using rtftest::DocumentTest;

// The menu as lines: an item's caption, "-" for a separator, a submenu's
// title followed by its own lines under "title/".
QStringList captions(const QMenu& menu, const QString& prefix = {})
{
    QStringList lines;
    for (QAction* action : menu.actions()) {
        // Tested before the submenu branch, so a separator is reduced to "-" whatever text it may
        // carry.
        if (action->isSeparator()) {
            lines.append(prefix + "-");
        } else if (action->menu()) {
            // A submenu gives one line for its title and then its contents, with the title added
            // to the prefix at each level. The street in the first address submenu becomes
            // "Pracownik/Adres zameldowania/{PracownikUlica}", which keeps equal captions at
            // different depths apart.
            lines.append(prefix + action->text());
            lines.append(captions(*action->menu(), prefix + action->text() + "/"));
        } else {
            lines.append(prefix + action->text());
        }
    }
    return lines;
}

// Turns bare field names into expected caption lines. A name gets braces, the form a placeholder
// has in a template, while "-" passes through without them to match what captions() writes for a
// separator. With the prefix "Firma/", "FirmaNIP" gives "Firma/{FirmaNIP}" and "-" gives
// "Firma/-".
QStringList fields(const QString& prefix, const QStringList& names)
{
    QStringList lines;
    for (const QString& name : names)
        lines.append(prefix + (name == "-" ? name : "{" + name + "}"));
    return lines;
}

// The three addresses share these ten names and differ only in `ending`: "Ulica" gives
// PracownikUlica with an empty ending and PracownikUlicaZam with "Zam".
QStringList addressLines(const QString& prefix, const QString& ending)
{
    QStringList names;
    for (const char* n : {"Wojewodztwo", "Powiat", "Gmina", "KodPocztowy", "Poczta", "Miejscowosc",
             "Ulica", "Dom", "Lokal", "Telefon"})
        names.append(QStringLiteral("Pracownik") + n + ending);
    return fields(prefix, names);
}

// The items of the firm and employee documents, under `prefix`.
QStringList firmEmployee(const QString& prefix = {})
{
    // The block opens with its own separator, so callers append it straight after their last item
    // and add none. The plain firm and employee kind, which has nothing above the block, therefore
    // starts with "-" too.
    QStringList lines{prefix + "-", prefix + "Firma"};
    lines += fields(prefix + "Firma/",
        {"FirmaNazwa", "FirmaNazwaSkrocona", "-", "FirmaKodPocztowy", "FirmaMiejscowosc",
            "FirmaUlica", "FirmaDom", "FirmaLokal", "-", "FirmaNIP", "FirmaRegon", "FirmaEKD"});
    lines += prefix + "Pracownik";
    lines += fields(prefix + "Pracownik/",
        {"PracownikImie", "PracownikImieDrugie", "PracownikNazwisko", "PracownikImieOjca",
            "PracownikImieMatki", "PracownikDataUr", "PracownikMiejsceUr", "-", "PracownikNIP",
            "PracownikPESEL", "PracownikDowodOsob", "-"});
    // The first address keeps the plain field names, hence its empty ending. The order here is the
    // order of the submenus, which follow the separator closing the personal fields.
    const std::pair<const char*, const char*> addresses[] = {{"Adres zameldowania", ""},
        {"Adres zamieszkania", "Zam"}, {"Adres do korespondencji", "Kor"}};
    for (const auto& [caption, ending] : addresses) {
        lines += prefix + "Pracownik/" + caption;
        lines += addressLines(prefix + "Pracownik/" + caption + "/", ending);
    }
    lines += prefix + "{DataDzisiejsza}";
    return lines;
}

// The same list stands at the top level for the contract itself and inside the "Umowa o pracę"
// submenu of the kinds that refer to a contract. A field added to the contract's menu has to be
// added here at the same position, and both expectations follow.
const QStringList Contract = {"DataWystawienia", "DataZawarciaUmowy", "MiejsceZawarciaUmowy",
    "ReprezentantFirmy", "CzasWykonywanejPracy", "RodzajUmowionejPracy", "MiejsceWykonywanejPracy",
    "WymiarCzasuPracy", "Wynagrodzenie", "InneWarunki", "TerminRozpoczeciaPracy",
    "DataZatrudnienia", "DataZwolnienia", "LimitGodzin", "POWOD_ZATRUDNIENIA"};

// Only the contract's fields go inside the submenu. The firm and employee block gets no prefix, so
// it is expected beside the submenu, on the level of the menu itself.
QStringList contractSubmenu()
{
    return QStringList{"Umowa o pracę"} + fields("Umowa o pracę/", Contract) + firmEmployee();
}

// Takes the menu from the caller instead of making one, so a test can put items in before the
// fill. The 7 and the empty callback leave no trace in the captions;
// FieldMenuItemsCarryImageTagAndClick checks what becomes of those arguments.
QStringList menuOf(const TfrmRepRtfRepClass& kind, QMenu& menu)
{
    kind.FillFieldMenu(&menu, 7, {});
    return captions(menu);
}

TEST_F(DocumentTest, FieldMenusOfEveryKind)
{
    clearDictionaryTable(QStringLiteral("DSwiadNb")); // the test's own points
    addDictionaryRow(
        "DSwiadNb", {{"Id", "5.2"}, {"Opis", "Okresy nieskładkowe"}, {"SortOrder", 1}});
    addDictionaryRow("DSwiadNb", {{"Id", "5.13"}, {"Opis", "Służba wojskowa"}, {"SortOrder", 2}});
    // SortOrder 0 keeps a point out of the menu: 5.99 appears in no expected list below. The other
    // two are expected by SortOrder, 5.2 before 5.13, where sorting the ids as text would put 5.13
    // first.
    addDictionaryRow("DSwiadNb", {{"Id", "5.99"}, {"Opis", "Nie oferowany"}, {"SortOrder", 0}});

    QStringList certificateColumns;
    for (const char* c : {"DATA_WYSTAW", "UMOWA_ID", "MIEJSCE_WYSTAW", "ZATRUDNIONY_OD",
             "ZATRUDNIONY_DO", "STANOWISKO1", "STANOWISKO2", "STANOWISKO3", "STANOWISKO4",
             "STOSUNEK_ROZWIAZANY", "STOSUNEK_ROZ_PODS", "WYGAS_STOSUNKU_PRAC1",
             "WYGAS_STOSUNKU_PRAC2", "URlOP_WYP", "URlOP_WYP_167", "DNI_CHOROB_PLATNE_92KP",
             "ZWOlNIENIA_188KP", "OKRES_SKROC", "DODAT_WYKORZ_1", "DODAT_WYKORZ_2",
             "DNI_WYNAGRODZENIA_92_1", "DNI_WYNAGRODZENIA_92_2", "DNI_WYNAGRODZENIA_92_3",
             "OZN_KOMORNIKA1", "OZN_KOMORNIKA2", "POTR_KWOTA", "INF_UZUP_1", "INF_UZUP_2",
             "INF_UZUP_3", "INF_UZUP_4", "SAD_PRACY1", "SAD_PRACY2", "URLOP_OJCOWSKI_WYMIAR",
             "URLOP_OJCOWSKI_CZESCI", "RODZICIELSKI_PODSTAWA", "URLOP_RODZICIELSKI_WYMIAR",
             "URLOP_RODZICIELSKI_CZESCI", "RODZICIELSKI_ART182_PAR3", "URLOP_BEZPL_PODST",
             "URLOP_WYCHOWAWCZY_PODST", "URLOP_WYCHOWAWCZY_WYMIAR", "URLOP_WYCHOWAWCZY_CZESCI",
             "OCHRONA_STOSUNKU_PRACY", "STANOWISKO_TYMCZASOWE_1", "STANOWISKO_TYMCZASOWE_2",
             "STANOWISKO_TYMCZASOWE_3", "STANOWISKO_TYMCZASOWE_4", "WYM_CZAS_PRACY"})
        certificateColumns.append(c);
    // The contract's id is among the columns listed above, but the menu must not offer it as a
    // field.
    certificateColumns.removeOne("UMOWA_ID");

    struct Case {
        const TfrmRepRtfRepClass* kind;
        QStringList expected;
    };
    // Each expected list reads from top to bottom like the menu. For the certificate that is two
    // items per point (5.2 and 5.2 + opis), a separator, the submenu with the certificate's
    // columns, another separator, then the contract submenu with the firm and employee block.
    const Case cases[] = {
        {&TfrmRepRtfRep::Class, {"{DataDzisiejsza}"}},
        {&TfrmRepRtfRepFirmaPracownik::Class, firmEmployee()},
        {&TfrmRepUmowaOPrace::Class, fields({}, Contract) + firmEmployee()},
        {&TfrmRepUmowaOPraceZastepstwo::Class,
            QStringList{"{OkresZastepstwa}", "Zastępowany pracownik"}
                + fields("Zastępowany pracownik/",
                    {"ZastepowanyImie", "ZastepowanyImieDrugie", "ZastepowanyNazwisko",
                        "ZastepowanyImieOjca", "ZastepowanyImieMatki", "ZastepowanyDataUr",
                        "ZastepowanyMiejsceUr", "-", "ZastepowanyNIP", "ZastepowanyPESEL",
                        "ZastepowanyDowodOsob", "-", "ZastepowanyWojewodztwo", "ZastepowanyPowiat",
                        "ZastepowanyGmina", "ZastepowanyKodPocztowy", "ZastepowanyPoczta",
                        "ZastepowanyMiejscowosc", "ZastepowanyUlica", "ZastepowanyDom",
                        "ZastepowanyLokal", "ZastepowanyTelefon"})
                + contractSubmenu()},
        {&TTFrmRUPUmowaOPrace::Class,
            fields({},
                {"rupDataWystawienia", "rupMiejsceWystawienia", "OkresWypowiedzenia", "DataKonca",
                    "Przyczyna", "SiedzibaSadu", "KomisjaPojednawcza", "-"})
                + QStringList{"{Istniejący}"} + contractSubmenu()},
        {&TFrmWUPUmowaOPrace::Class,
            fields({},
                {"wupMiejsceWystawienia", "wupDataWystawienia", "WypowiedzenieDotyczy",
                    "OkresWypowiedzenia", "TerminWypowiedzenia", "PolowaTerminWypowiedzenia",
                    "Przyczyna", "NoweWarunki", "SiedzibaSadu", "KomisjaPojednawcza", "-"})
                + QStringList{"{Istniejący}"} + contractSubmenu()},
        {&TfrmRepSwiadectwoPracyNT::Class,
            fields({}, {"5.2", "5.2 + opis", "5.13", "5.13 + opis", "-"})
                + QStringList{"Świadectwo pracy"} + fields("Świadectwo pracy/", certificateColumns)
                + QStringList{"-"} + contractSubmenu()},
    };
    // Both TfrmRepDzielo and TfrmRepUmowaZlec must give exactly this menu. It has no firm and
    // employee block: the data of the two parties sit in submenus of their own, and today's date
    // closes the list.
    const QStringList contractParties = QStringList{"Zleceniodawca"}
        + fields("Zleceniodawca/",
            {"Zleceniodawca", "AdresZleceniodawca", "KodMiastoZleceniodawca", "KodZleceniodawca",
                "MiastoZleceniodawca", "PocztaZleceniodawca", "ReprezentA", "ReprezentB"})
        + QStringList{"Zleceniobiorca"}
        + fields("Zleceniobiorca/",
            {"Zleceniobiorca", "PESELZleceniobiorca", "NIPZleceniobiorca", "AdresZleceniobiorca",
                "KodMiastoZleceniobiorca", "KodZleceniobiorca", "MiastoZleceniobiorca",
                "PocztaZleceniobiorca", "Dowod"})
        + fields({},
            {"-", "NumerUmowy", "DataWystawieniaUmowy", "DataOd", "DataDo", "TextUmowy", "Przychod",
                "Slownie", "DataDzisiejsza"});
    const Case more[] = {
        {&TfrmRepZaswiadczenieOWynagrodzeniu::Class,
            fields({},
                {"Miejscowosc", "DataWystawienia", "WynagrodzenieZa", "ZaswiadczenieWKwotach",
                    "ZaswiadczenieWCelu", "Stanowisko", "UmowaNaCzas", "ObciazenieWynagrodzenia",
                    "Wynagrodzenie", "DataZawarciaUmowy", "DataOdUmowy", "DataDoUmowy"})
                + firmEmployee()},
        {&TfrmRepDzielo::Class, contractParties},
        {&TfrmRepUmowaZlec::Class, contractParties},
    };
    // Each kind gets a new menu, because a fill adds to what is already there. EXPECT_EQ lets the
    // remaining kinds run after a mismatch, and the class name tells which one failed.
    for (const Case& c : more) {
        QMenu menu;
        EXPECT_EQ(menuOf(*c.kind, menu), c.expected) << c.kind->ClassName;
    }
    for (const Case& c : cases) {
        QMenu menu;
        const bool atTop
            = c.kind == &TTFrmRUPUmowaOPrace::Class || c.kind == &TFrmWUPUmowaOPrace::Class;
        // These two kinds must put their own fields, with the closing separator, above what the
        // menu already holds and the contract submenu below it. The preset item makes that
        // visible: for the termination, seven fields, "-", "{Istniejący}", then "Umowa o pracę".
        if (atTop)
            menu.addAction("{Istniejący}");
        EXPECT_EQ(menuOf(*c.kind, menu), c.expected) << c.kind->ClassName;
    }
}

TEST_F(DocumentTest, FieldMenuItemsCarryImageTagAndClick)
{
    clearDictionaryTable(QStringLiteral("DSwiadNb")); // the test's own points
    addDictionaryRow("DSwiadNb", {{"Id", "5.5"}, {"Opis", "Urlop bezpłatny"}, {"SortOrder", 1}});
    QMenu menu;
    QStringList clicked;
    TfrmRepSwiadectwoPracyNT::FillFieldMenu(
        &menu, 9, [&clicked](QAction* item) { clicked.append(item->text()); });
    // With one point in the table the positions are fixed: 0 is {5.5}, 1 is {5.5 + opis}, 2 the
    // separator and 3 the "Świadectwo pracy" submenu. A second point would move the submenu to 5.
    QAction* period = menu.actions().at(0);
    EXPECT_EQ(period->toolTip(), "Urlop bezpłatny");
    EXPECT_EQ(period->property("ImageIndex").toInt(), 9);
    // The one number passed to the fill arrives in both properties.
    EXPECT_EQ(period->property("Tag").toInt(), 9);
    period->trigger();
    QAction* submenu = menu.actions().at(3);
    ASSERT_NE(submenu->menu(), nullptr);
    EXPECT_EQ(submenu->property("ImageIndex").toInt(), 9);
    // Triggering the title of a submenu must not reach the callback, so the list still holds only
    // the earlier click on {5.5}.
    submenu->trigger();
    EXPECT_EQ(clicked, QStringList{"{5.5}"});
    // A point yields two entries of the form name=description, both with the point's own
    // description.
    EXPECT_EQ(TfrmRepSwiadectwoPracyNT::GetNbFields(),
        (QStringList{"5.5=Urlop bezpłatny", "5.5 + opis=Urlop bezpłatny"}));
}

} // namespace
