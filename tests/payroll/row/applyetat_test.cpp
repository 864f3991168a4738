/*
 * Checks WypelnijEtat, which fills a payroll row from an employee's card, the yearly settings and
 * the dictionaries, and reports each record it cannot find. The fixture stores one set of rates
 * and costs, and its wypelnij opens the tables, runs the filling, copies the listed fields and the
 * reported codes into a Wynik and cancels the edit. The cases set fields to odd values beforehand,
 * so a field that was left alone can be told from one that was written. The last test takes the
 * same way through the editor and its employee picker.
 */
#include "payroll/row/applyetat.h"

#include "data/opcjeetatow.h"
#include "hr/findperson.h"
#include "payroll/forms/edetat.h"
#include "payroll/row/payrollrowcalc.h"
#include "payroll/row/raportbledow.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "tests/data/dm1_fixture.h"
#include "tests/support/ui_seams.h"

#include <QDate>
#include <memory>

namespace {

// A batch process: collects the codes of the report's lines.
struct Proces : ProcesBledow {
    // The code is the second of the four parts of a line, hence value(1). The order of the list is
    // the order of reporting, and the tests compare both.
    QStringList kody;
    int numer = 0;
    int NastepnyNumerBledu() override { return ++numer; }
    void AddMessage(const QString& linia) override { kody << CzesciLinii(linia, 4).value(1); }
};

// What a filling left in the row and reported.
struct Wynik {
    // A copy of the fields, because the edited row is cancelled before the result is returned.
    QVariantMap pola;
    QStringList kody;
    WynikWypelnieniaEtatu wynik;
    // A null field and a name missing from Pola both read as 0 here. Use value() where null has to
    // be told from zero, as for ZUSUSp.
    double operator[](const char* name) const { return pola.value(QLatin1String(name)).toDouble(); }
    QVariant value(const char* name) const { return pola.value(QLatin1String(name)); }
};

// Only these fields are copied into a Wynik. A test that looks at another field has to add it here
// first, or it will compare with an empty value.
const char* const Pola[] = {"Pracownik", "ZatrudnionyJako", "RodzajPracownika", "ImieNazwisko",
    "PESEL", "ALGORYTM", "Dzial", "Ryczalt", "RoboGodzina", "KodPracy", "Premia",
    "ZUSStopaEmeryt_Pracownik", "ZUSStopaRentowe_Pracownik", "ZUSStopaChorob_Pracownik",
    "ZUSStopaEmeryt_Pracodaw", "ZUSStopaRentowe_Pracodaw", "ZUSStopaWypadkow_Pracodaw",
    "StopaKasyChorych", "ZUSUSp", "ZUSFPp", "ZUSFGp", "ZUSFEPp", "KosztyUzysku", "UlgaZaliczki",
    "Wymiar", "UrlopAlgorytm", "ProgPodatkowy", "ZRodzinnyMalzonekIlosc", "ZRodzinnyDzieciIlosc",
    "ZRodzinnyIlosc", "ZPielegnacyjnyIlosc", "OpcjeEtatow"};

// One rate set (of 2012, with made-up rates that differ from each other),
// one costs record, the constants of 1998 and 2009 to 2012 with a health
// rate that tells the year, and the lists of the cases' months.
class ApplyEtatTest : public dm1test::CatalogueTest {
protected:
    ApplyEtatTest()
    {
        // Since no two rates are equal, a rate copied into the wrong field shows up in the
        // comparison.
        skladki = addDictionaryRow(QStringLiteral("d0012Y&D"),
            {{"Rok", 2012}, {"StopaUS", 0.5}, {"StopaFP", 2.22}, {"StopaFG", 0.33},
                {"StopaFEP", 1.44}, {"StopaEmerPracodawcy", 9.1}, {"StopaRentowaPracodawcy", 6.6},
                {"StopaWypadkowaPracodawcy", 1.7}, {"StopaEmerPracownika", 9.2},
                {"StopaRentowaPracownika", 1.8}, {"StopaChorobowaPracownika", 2.4}});
        koszty = addDictionaryRow(QStringLiteral("d0006Y&D"),
            {{"Rok", 2012}, {"KosztyUzyskania", 111.25}, {"UlgaZaliczki", 46.33}});
        // The remainder is taken first and then divided as a double: 2012 gives 7 + 12 / 100.0 =
        // 7.12 and 2009 gives 7.09.
        for (int rok : Lata)
            addDictionaryRow(QStringLiteral("d0013Y&D"),
                {{"Rok", rok}, {"StopaKasaChorych", 7.0 + rok % 100 / 100.0}});
        // The payment dates lie on both sides of the limits: the turn of 2009 to 2010, and the
        // first and last day of January 2012. That is why a February list is paid on 1 January.
        lista(1998, 12, QDate(1998, 12, 31));
        lista(2009, 11, QDate(2009, 12, 31));
        lista(2009, 12, QDate(2010, 1, 1));
        lista(2011, 11, QDate(2011, 12, 31));
        lista(2011, 12, QDate(2012, 1, 31));
        lista(2012, 1, QDate(2012, 2, 1));
        lista(2012, 2, QDate(2012, 1, 1));
    }
    ~ApplyEtatTest() override
    {
        // The form is a global made only by the picker test. It is freed here so that it also goes
        // when an assertion ends that test early.
        if (frmEditEtat)
            frmEditEtat->free();
    }

    // Years of payment as well as of work: 2010 has no list of its own, but the one for December
    // 2009 is paid in it. A list paid in another year needs that year here too.
    static constexpr int Lata[] = {1998, 2009, 2010, 2011, 2012};

    void lista(int rok, int miesiac, const QDate& wyplata)
    {
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{"Rok", rok}, {"Miesiac", miesiac}, {"DataWystawienia", wyplata}, {"Podstawowa", 1}});
    }

    // An employee with the yearly settings of every year of Lata pointing at
    // `idZus` and `idKoszty`; `more` changes the card.
    int pracownik(const QVariantMap& more = {}, QVariant idZus = {}, QVariant idKoszty = {})
    {
        QVariantMap karta{{"ImieDrugie", QStringLiteral("Adam")},
            {"Pesel", QStringLiteral("80010112345")}, {"TypPracy", 1}, {"Ryczalt", 3000.0},
            {"StawkaGodz", 20.5}, {"Premia", 10.0}, {"KodPracy", 5}, {"WymiarPracy", 1},
            {"UrlopAlgorytm", 2}, {"ProgPodatkowy", 1}, {"PrzelewPrzekaz", false}, {"Etat", true},
            {"OpcjePerson", QString(255, QLatin1Char('0'))}};
        // Inserting under an existing key replaces the value, so `more` wins over the defaults
        // above.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            karta.insert(it.key(), it.value());
        const int id = int(addEmployee({.nazwisko = QStringLiteral("Nowak"), .more = karta}));
        // The settings of every year point at the same records, so the cases differ in the dates
        // and not in what the settings say.
        for (int rok : Lata)
            addFirmRow(QStringLiteral("f0023Y&D"),
                {{"ID_Pracownika", id}, {"Rok", rok},
                    {"ID_ZUS", idZus.isNull() ? QVariant(skladki) : idZus},
                    {"ID_Koszty", idKoszty.isNull() ? QVariant(koszty) : idKoszty}});
        return id;
    }

    // The two flags are "T" or "N": one for the family allowance, one for the nursing allowance.
    // The kinship code decides whether a person counts as spouse, child or neither.
    void czlonek(int id, int kod, const char* rodz, const char* pieleg)
    {
        addFirmRow(QStringLiteral("F0014Y&D"),
            {{"PRAC_ID", id}, {"KOD_POKREW", kod}, {"ZAS_RODZ", QLatin1String(rodz)},
                {"ZAS_PIELEG", QLatin1String(pieleg)}});
    }

    // The caller owns the dataset. wypelnij holds all of them in local variables, so they stay
    // open until the filling is over.
    std::unique_ptr<db::TableDataset> tabela(const char* name, const QString& folder)
    {
        auto t = std::make_unique<db::TableDataset>(QLatin1String(name));
        t->setTableName(QLatin1String(name));
        t->setSession(yd.get());
        t->setFolder(folder);
        t->open();
        return t;
    }

    // Fills a new row of `miesiac`/`rok` (or the stored row of that month
    // with the values `przed`) from employee `id`.
    Wynik wypelnij(int id, int rok, int miesiac, bool nowy = true, const QVariantMap& przed = {})
    {
        auto etaty = tabela("f0001Y&D", firm);
        if (nowy) {
            // The new row exists only in the dataset's buffer; it is never posted.
            etaty->append();
            etaty->fieldByName(QStringLiteral("Rok")).setAsInteger(rok);
            etaty->fieldByName(QStringLiteral("Miesiac")).setAsInteger(miesiac);
            for (auto it = przed.cbegin(); it != przed.cend(); ++it)
                etaty->fieldByName(it.key()).setValue(it.value());
        } else {
            const qint64 wiersz
                = addPayrollRow({.pracownik = id, .rok = rok, .miesiac = miesiac, .more = przed});
            // The stored row was added behind the back of the dataset, which was already open, so
            // it has to be read again before the row can be located.
            etaty->refresh();
            EXPECT_TRUE(etaty->locate(QStringLiteral("Id"), wiersz));
        }
        auto osoba = tabela("f0003Y&D", firm);
        // The filling takes the card from the current record, so the table must stand on the
        // employee.
        EXPECT_TRUE(osoba->locate(QStringLiteral("Id"), id));
        auto listy = tabela("f0012Y&D", firm);
        auto roczne = tabela("f0023Y&D", firm);
        auto zus = tabela("d0012Y&D", dictionary);
        auto stale = tabela("d0013Y&D", dictionary);
        auto kosztyUzysku = tabela("d0006Y&D", dictionary);
        auto krewni = tabela("F0014Y&D", firm);
        // Filled by position, and all six tables have the same type here. Two of them swapped
        // would still compile.
        ZrodlaEtatu zrodla{*listy, *roczne, *zus, *stale, *kosztyUzysku, *krewni};
        Proces proces;
        RaportBledow raport([] { return QStringLiteral("Nowak Jan"); });
        // Sends the report's lines to the process, where only their codes are kept.
        raport.UstawProces(&proces);

        Wynik w;
        w.wynik = WypelnijEtat(*etaty, *osoba, nowy, miesiac, rok, zrodla, raport);
        // The filling must leave the row in edit mode: saving or dropping it is the caller's
        // decision.
        EXPECT_TRUE(etaty->isEditing());
        for (const char* name : Pola)
            w.pola.insert(QLatin1String(name), etaty->fieldByName(QLatin1String(name)).value());
        w.kody = proces.kody;
        // Drops the changes, but only after the fields have been copied. The stored row stays as
        // it was.
        etaty->cancel();
        return w;
    }

    qint64 skladki = 0;
    qint64 koszty = 0;
};

TEST_F(ApplyEtatTest, RatesFollowThePaymentDateOfTheList)
{
    struct Case {
        const char* name;
        int rok, miesiac; // the list
        QVariant kodPracy;
        // 6.6 is the rate of the set. 4.5 is not in the dictionary: it replaces the set's rate
        // when the payment falls in January 2012, from the first to the last day, whatever month
        // the list is for.
        double rentowaPracodawcy;
        // Copied only when the payment is in 2010 or later and the work code is neither zero nor
        // empty; both conditions have to hold.
        double fep; // 9.99: left as it was
        double kasaChorych; // of the payment year
    };
    const Case cases[] = {
        {"December paid 31 January 2012", 2011, 12, 5, 4.5, 1.44, 7.12},
        {"February paid 1 January 2012", 2012, 2, 5, 4.5, 1.44, 7.12},
        {"January paid 1 February 2012", 2012, 1, 5, 6.6, 1.44, 7.12},
        {"November paid 31 December 2011", 2011, 11, 5, 6.6, 1.44, 7.11},
        {"paid 31 December 2009, FEP code 5", 2009, 11, 5, 6.6, 9.99, 7.09},
        {"paid 1 January 2010, FEP code 5", 2009, 12, 5, 6.6, 1.44, 7.10},
        {"paid 1 January 2010, code 0", 2009, 12, 0, 6.6, 9.99, 7.10},
        {"paid 1 January 2010, no code", 2009, 12, QVariant(), 6.6, 9.99, 7.10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = pracownik({{"KodPracy", c.kodPracy}});
        // The 9.99 is neither a rate of the set nor zero, so it proves that the field was not
        // written at all.
        const Wynik w = wypelnij(id, c.rok, c.miesiac, true, {{"ZUSFEPp", 9.99}});
        EXPECT_EQ(w.kody, QStringList());
        EXPECT_DOUBLE_EQ(w["ZUSStopaRentowe_Pracodaw"], c.rentowaPracodawcy);
        EXPECT_DOUBLE_EQ(w["ZUSFEPp"], c.fep);
        EXPECT_DOUBLE_EQ(w["StopaKasyChorych"], c.kasaChorych);
        EXPECT_DOUBLE_EQ(w["ZUSStopaEmeryt_Pracownik"], 9.2);
        EXPECT_DOUBLE_EQ(w["ZUSStopaRentowe_Pracownik"], 1.8);
        EXPECT_DOUBLE_EQ(w["ZUSStopaChorob_Pracownik"], 2.4);
        EXPECT_DOUBLE_EQ(w["ZUSStopaEmeryt_Pracodaw"], 9.1);
        EXPECT_DOUBLE_EQ(w["ZUSStopaWypadkow_Pracodaw"], 1.7);
        EXPECT_DOUBLE_EQ(w["ZUSFPp"], 2.22);
        EXPECT_DOUBLE_EQ(w["ZUSFGp"], 0.33);
        EXPECT_TRUE(w.value("ZUSUSp").isNull()) << "only a year up to 1998 has it";
    }
}

TEST_F(ApplyEtatTest, AYearUpTo1998TakesTheSocialInsuranceRateOnly)
{
    // 3.0 and 4.0 must survive: for 1998 the separate pension and health rates are not copied,
    // although the set and the constants hold them.
    const Wynik w = wypelnij(
        pracownik(), 1998, 12, true, {{"ZUSStopaEmeryt_Pracodaw", 3.0}, {"StopaKasyChorych", 4.0}});
    EXPECT_DOUBLE_EQ(w["ZUSUSp"], 0.5);
    EXPECT_DOUBLE_EQ(w["ZUSStopaEmeryt_Pracodaw"], 3.0);
    EXPECT_DOUBLE_EQ(w["StopaKasyChorych"], 4.0);
    // These two are copied in either period, before and after 1998.
    EXPECT_DOUBLE_EQ(w["ZUSFPp"], 2.22);
    EXPECT_DOUBLE_EQ(w["ZUSFGp"], 0.33);
}

TEST_F(ApplyEtatTest, FamilyCountsCountTheEntitledSpouseChildrenAndNursing)
{
    struct Czlonek {
        int kod;
        const char* rodz;
        const char* pieleg;
    };
    struct Case {
        const char* name;
        std::vector<Czlonek> rodzina;
        // Codes 11 and 21 both count as children, so the first case has 2. The mother with code 30
        // is in no count although her flag is "T": the total is 1 + 2 = 3.
        int malzonek, dzieci, razem, pielegnacyjny;
    };
    const Case cases[] = {
        {"spouse, child, grandchild and mother",
            {{1, "T", "T"}, {11, "T", "N"}, {21, "T", "N"}, {30, "T", "N"}}, 1, 2, 3, 1},
        {"no family keeps the totals", {}, 0, 0, 7, 5},
        {"a child without the family allowance", {{11, "N", "T"}}, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = pracownik();
        for (const Czlonek& m : c.rodzina)
            czlonek(id, m.kod, m.rodz, m.pieleg);
        // Must not be counted. Without a filter on the employee, the case with no family would
        // find a spouse.
        czlonek(id + 1000, 1, "T", "T"); // another employee's spouse
        // With no relatives at all the spouse and children become 0, but the totals stay 7 and 5.
        // One relative is enough for the totals to be written, even as 0.
        const Wynik w = wypelnij(id, 2012, 1, true,
            {{"ZRodzinnyMalzonekIlosc", 9}, {"ZRodzinnyDzieciIlosc", 9}, {"ZRodzinnyIlosc", 7},
                {"ZPielegnacyjnyIlosc", 5}});
        EXPECT_EQ(w.value("ZRodzinnyMalzonekIlosc").toInt(), c.malzonek);
        EXPECT_EQ(w.value("ZRodzinnyDzieciIlosc").toInt(), c.dzieci);
        EXPECT_EQ(w.value("ZRodzinnyIlosc").toInt(), c.razem);
        EXPECT_EQ(w.value("ZPielegnacyjnyIlosc").toInt(), c.pielegnacyjny);
    }
}

TEST_F(ApplyEtatTest, BonusIsAnAmountOrAPercentageOfTheLumpSum)
{
    struct Case {
        const char* name;
        // With 250 characters the option is not read, though position 10 lies well within them,
        // and the bonus in the row stays.
        int dlugosc; // of OpcjePerson
        char pozycja10;
        int typPracy;
        double ryczalt, premia;
        // A percentage is taken of the lump sum and not rounded: 20% of 2345.67 is 469.134. Hourly
        // pay has no lump sum to take it from, so the field is left alone.
        double wynik; // 1.23: left as it was
    };
    const Case cases[] = {
        {"250 characters", 250, '1', 1, 3000.0, 10.0, 1.23},
        {"percentage of a lump sum", 255, '1', 1, 3000.0, 10.0, 300.0},
        {"percentage of a basic salary", 255, '1', 0, 2345.67, 20.0, 469.134},
        {"percentage with hourly pay", 255, '1', 2, 3000.0, 10.0, 1.23},
        {"an amount", 255, '0', 2, 3000.0, 150.5, 150.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString opcje(c.dlugosc, QLatin1Char('0'));
        // Index 9 is position 10, as the string counts from zero. '1' there makes Premia a
        // percentage, '0' an amount.
        opcje[9] = QLatin1Char(c.pozycja10);
        const int id = pracownik({{"OpcjePerson", opcje}, {"TypPracy", c.typPracy},
            {"Ryczalt", c.ryczalt}, {"Premia", c.premia}});
        const Wynik w = wypelnij(
            id, 2012, 1, true, {{"Premia", 1.23}, {"Ryczalt", 11.0}, {"RoboGodzina", 12.0}});
        EXPECT_DOUBLE_EQ(w["Premia"], c.wynik);
        EXPECT_EQ(w.value("ALGORYTM").toInt(), c.typPracy);
        // Work type 2 is paid by the hour: it writes RoboGodzina and leaves Ryczalt at 11.0. The
        // other types do the reverse, with RoboGodzina left at 12.0.
        EXPECT_DOUBLE_EQ(w["Ryczalt"], c.typPracy == 2 ? 11.0 : c.ryczalt);
        EXPECT_DOUBLE_EQ(w["RoboGodzina"], c.typPracy == 2 ? 20.5 : 12.0);
        // Exactly one of the two optionals is set, which tells the caller which kind of pay the
        // card holds.
        EXPECT_EQ(w.wynik.Ryczalt.has_value(), c.typPracy != 2);
        EXPECT_EQ(w.wynik.StawkaGodz.has_value(), c.typPracy == 2);
    }
}

TEST_F(ApplyEtatTest, TransferPaysSetTheirThreeOptionPositions)
{
    // Two flags outside the three positions; they have to come through the filling unchanged.
    QString zBlokada = PayrollRowOptions::Fresh();
    zBlokada[107] = QLatin1Char('1');
    zBlokada[200] = QLatin1Char('1');
    struct Case {
        const char* name;
        bool przelew;
        QString przed;
        QString po;
    };
    QString wszystkie = PayrollRowOptions::Fresh();
    QString zBlokadaPo = zBlokada;
    // The same three positions are set in both expected strings. They are indexes counted from
    // zero.
    for (int p : {109, 111, 113}) {
        wszystkie[p] = QLatin1Char('1');
        zBlokadaPo[p] = QLatin1Char('1');
    }
    // Long enough to hold index 113, and still left alone: the length of the whole string is what
    // counts.
    const QString krotki(250, QLatin1Char('0'));
    const Case cases[] = {
        {"paid by transfer", true, PayrollRowOptions::Fresh(), wszystkie},
        {"other flags stay", true, zBlokada, zBlokadaPo},
        {"a string of 250 characters", true, krotki, krotki},
        {"paid in cash", false, PayrollRowOptions::Fresh(), PayrollRowOptions::Fresh()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = pracownik({{"PrzelewPrzekaz", c.przelew}});
        const Wynik w = wypelnij(id, 2012, 1, true, {{"OpcjeEtatow", c.przed}});
        EXPECT_EQ(w.value("OpcjeEtatow").toString(), c.po);
    }
}

TEST_F(ApplyEtatTest, AFailedLookupIsReportedAndLeavesItsFields)
{
    struct Case {
        const char* name;
        bool ustawienia; // the yearly settings exist
        QVariant idZus, idKoszty;
        // Without the yearly settings there is no number of a rate set either, so 1103 follows
        // 1100. The costs are still found, as the row itself names a record.
        QStringList kody;
        bool stopy, kosztyUzysku; // copied
    };
    const Case cases[] = {
        {"all in place", true, {}, {}, {}, true, true},
        {"no yearly settings", false, {}, {}, {"1100", "1103"}, false, true},
        {"no rate set", true, 999, {}, {"1103"}, false, true},
        {"no costs record", true, {}, 999, {"1104"}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = pracownik({}, c.idZus, c.idKoszty);
        // Removes the settings of all the years, so no other year can step in.
        if (!c.ustawienia)
            yd->execSql(QStringLiteral("DELETE FROM \"f0023Y&D\" WHERE ID_Pracownika = :p"),
                {{"p", id}}, firm);
        // The row keeps the costs record of an earlier choice.
        const Wynik w = wypelnij(id, 2012, 1, true,
            {{"ZatrudnionyJako", 77}, {"RodzajPracownika", koszty},
                {"ZUSStopaEmeryt_Pracownik", 5.5}, {"ZUSFPp", 5.5}, {"KosztyUzysku", 5.5},
                {"UlgaZaliczki", 5.5}});
        EXPECT_EQ(w.kody, c.kody);
        // The number from the settings is written even when no such set exists: 999 lands in the
        // row although its rates are missing. Only without settings does the 77 stay.
        EXPECT_EQ(w.value("ZatrudnionyJako").toInt(),
            c.ustawienia ? (c.idZus.isNull() ? skladki : c.idZus.toInt()) : 77);
        EXPECT_DOUBLE_EQ(w["ZUSStopaEmeryt_Pracownik"], c.stopy ? 9.2 : 5.5);
        EXPECT_DOUBLE_EQ(w["ZUSFPp"], c.stopy ? 2.22 : 5.5);
        EXPECT_DOUBLE_EQ(w["KosztyUzysku"], c.kosztyUzysku ? 111.25 : 5.5);
        EXPECT_DOUBLE_EQ(w["UlgaZaliczki"], c.kosztyUzysku ? 46.33 : 5.5);
        EXPECT_DOUBLE_EQ(w["StopaKasyChorych"], 7.12) << "the constants are found all the same";
        EXPECT_EQ(w.value("Pracownik").toInt(), id);
        EXPECT_EQ(w.value("ImieNazwisko").toString(), QStringLiteral("Nowak Jan"));
    }
}

TEST_F(ApplyEtatTest, AnExistingRowKeepsToTheWorkingYear)
{
    struct Case {
        // A new row goes by the year of payment, a stored one by its own year. For December 2011
        // paid in January this means the health rate of 2012 or of 2011.
        const char* name;
        bool nowy;
        int rok, miesiac;
        QStringList kody;
        double emerytalna; // 5.5: left as it was
        double kasaChorych;
    };
    // The only rate set is of 2012. The stored row of 2011 does not find it and reports 1103,
    // while the stored row of 2012 does.
    const Case cases[] = {
        {"new row, December paid in January", true, 2011, 12, {}, 9.2, 7.12},
        {"existing row, December paid in January", false, 2011, 12, {"1103"}, 5.5, 7.11},
        {"existing row, January paid in February", false, 2012, 1, {}, 9.2, 7.12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = pracownik();
        const Wynik w = wypelnij(id, c.rok, c.miesiac, c.nowy,
            {{"ZUSStopaEmeryt_Pracownik", 5.5}, {"RodzajPracownika", 999}});
        EXPECT_EQ(w.kody, c.kody);
        EXPECT_DOUBLE_EQ(w["ZUSStopaEmeryt_Pracownik"], c.emerytalna);
        EXPECT_DOUBLE_EQ(w["StopaKasyChorych"], c.kasaChorych);
        EXPECT_DOUBLE_EQ(w["KosztyUzysku"], 111.25);
        // The 999 in the row gives way to the record named in the yearly settings. The row's own
        // number matters only when the settings are missing.
        EXPECT_EQ(w.value("RodzajPracownika").toInt(), koszty);
        EXPECT_EQ(w.value("PESEL").toString(), QStringLiteral("80010112345"));
        EXPECT_DOUBLE_EQ(w["Ryczalt"], 3000.0);
        EXPECT_EQ(w.value("UrlopAlgorytm").toInt(), 2);
        EXPECT_EQ(w.value("ProgPodatkowy").toInt(), 1);
        EXPECT_DOUBLE_EQ(w["Wymiar"], 1.0);
        EXPECT_EQ(w.value("KodPracy").toInt(), 5);
    }
}

// The picker chosen from the editor's new row: the row is filled, the
// editor keeps the lump sum, and a missing costs record reaches its page.
TEST_F(ApplyEtatTest, ThePickerFillsTheEditorsNewRow)
{
    // The editor works on the global working month, so it is set before the form is created.
    A_Rok = 2012;
    A_Miesiac = 1;
    RightEtatAdd = RightEtatEdit = RightEtatView = true;
    addFirmRow(QStringLiteral("f0008Y&D"), {{"Rok", 2012}, {"CzyLokalne", 0}, {"CzasPracy", 0}});
    addDictionaryRow(QStringLiteral("d0014Y&D"), {{"Rok", 2012}, {"Proc_1", 18}});
    // The costs number 999 points at no record, which causes the one line expected in the report
    // at the end.
    const int id = pracownik({}, {}, 999);
    czlonek(id, 11, "T", "N");
    createCatalogue();
    frmEditEtat = ui::createForm<TfrmEditEtat>();
    // Stands in for the browser that owns the editor: it says that the editor is open and the
    // month not locked, and provides a panel for errors.
    struct Przegladarka : PrzegladarkaEtatow {
        ListaBledow panel{ListaBledow::Rodzaj::PanelPrzegladarki};
        bool EdytorOtwarty() const override { return true; }
        ListaBledow& PanelBledow() override { return panel; }
        bool MiesiacZablokowany() const override { return false; }
    } przegladarka;
    frmEditEtat->UstawPrzegladarke(&przegladarka);
    PayrollRowCalc& calc = frmEditEtat->calc();
    // Starts the new row. It has to come before the picker, which fills the row that is being
    // edited.
    calc.AddEtat();

    test::ModalDriver modal;
    // Registered before the picker opens, because the call below does not return until the dialog
    // is closed.
    modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) {
        ASSERT_TRUE(p.tblPerson.locate(QStringLiteral("Id"), id));
        // Brings the buttons in line with the record just located, before the choice is clicked.
        p.UpdateButtons();
        p.btnWybierz->click();
    });
    ASSERT_TRUE(ChooseEtatEmployeeWithPicker(calc.tblEtaty()));
    db::Dataset& e = calc.tblEtaty();
    // Still an insert: choosing an employee fills the row but does not save it.
    EXPECT_EQ(e.state(), db::DatasetState::Insert);
    EXPECT_EQ(e.fieldByName(QStringLiteral("Pracownik")).asInteger(), id);
    EXPECT_DOUBLE_EQ(e.fieldByName(QStringLiteral("ZUSStopaRentowe_Pracodaw")).asFloat(), 6.6)
        << "January's list is paid on 1 February";
    EXPECT_EQ(e.fieldByName(QStringLiteral("ZRodzinnyDzieciIlosc")).asInteger(), 1);
    // The lump sum of the card is handed on to the calculator, which reads it as RyczaltKarty when
    // it works out part months.
    EXPECT_DOUBLE_EQ(calc.RyczaltKarty, 3000.0);
    const QStringList linie = calc.Raport().Strona().Linie();
    ASSERT_EQ(linie.size(), 1);
    EXPECT_EQ(CzesciLinii(linie.first(), 4).value(1), QStringLiteral("1104"));
}

} // namespace
