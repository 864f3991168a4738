// Developer tool: computes one bill of a civil-law contract.
//   billcalc CASE
// CASE is a UTF-8 text of "key=value" lines ('#' starts a comment, dates
// yyyy-mm-dd, decimal point). The bill is made on a temporary installation
// (removed at exit) as the contract editor's "&Dodaj" makes it, the keys are
// entered as a user would, and it is saved without windows. Prints every
// column of the saved bill in table order as "Column=value", then
// NarastEmerytRentowo=, SkladkaPracodawcy=, Costs50Sum= and one
// "komunikat=text" line per message the editor would show. With
// "wydruk=FILE" the saved bill's printout ("&Rachunek") is written to FILE as
// a PDF. Exit 0 after the save, 2 with a message for a bad case, 1 for any
// other failure.
#include "contracts/billcalc.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "contracts/reprachunek.h"
#include "data/dm_proc.h"
#include "data/dmprx_st.h"
#include "hr/opcje.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/report/render.h"
#include "platform/sys/error.h"
#include "tests/fixture/billfixture.h"
#include "tests/fixture/casefile.h"

#include <QHash>
#include <QStringList>

#include <cstdio>
#include <optional>

namespace {

using sys::Currency;

// Every key with its default; an empty default is "not given".
const QHash<QString, QString>& defaults()
{
    // The table is built on the first call and shared by later ones. For "koszty" the default
    // "auto" is a word of its own, not an amount: run() then sets neither a percentage nor typed
    // costs.
    static const QHash<QString, QString> keys{{QStringLiteral("rok"), {}},
        {QStringLiteral("miesiac"), {}}, {QStringLiteral("przychod"), {}},
        {QStringLiteral("data"), {}}, {QStringLiteral("typ"), QStringLiteral("0")},
        {QStringLiteral("koszty"), QStringLiteral("auto")},
        {QStringLiteral("zus"), QStringLiteral("1")},
        {QStringLiteral("emerytalne"), QStringLiteral("1")},
        {QStringLiteral("rentowe"), QStringLiteral("1")},
        {QStringLiteral("fp"), QStringLiteral("1")}, {QStringLiteral("fgsp"), QStringLiteral("1")},
        {QStringLiteral("chorobowe"), {}}, {QStringLiteral("wypadkowa"), QStringLiteral("1.8")},
        {QStringLiteral("fep"), QStringLiteral("0")},
        {QStringLiteral("zdrowotne"), QStringLiteral("1")},
        {QStringLiteral("student"), QStringLiteral("0")},
        {QStringLiteral("pracownik"), QStringLiteral("0")},
        {QStringLiteral("etat_zus"), QStringLiteral("0")},
        {QStringLiteral("etat_koszty50"), QStringLiteral("0")},
        {QStringLiteral("do200"), QStringLiteral("0")},
        {QStringLiteral("kch_do_zaliczki"), QStringLiteral("1")}, {QStringLiteral("stawka"), {}},
        {QStringLiteral("podatki_typ"), QStringLiteral("1")},
        {QStringLiteral("plec"), QStringLiteral("M")},
        {QStringLiteral("data_urodzenia"), QStringLiteral("1980-01-01")},
        {QStringLiteral("emer_narast"), QStringLiteral("0")},
        {QStringLiteral("narast_rach"), QStringLiteral("0")},
        {QStringLiteral("koszty_rach"), QStringLiteral("0")},
        {QStringLiteral("wartosc"), QStringLiteral("0")},
        {QStringLiteral("przelew"), QStringLiteral("0")}, {QStringLiteral("przelew_kwota"), {}},
        {QStringLiteral("potracenie"), QStringLiteral("0")},
        {QStringLiteral("vat"), QStringLiteral("0")}, {QStringLiteral("godziny"), {}},
        {QStringLiteral("min_stawka"), {}}, {QStringLiteral("wydruk"), {}}};
    return keys;
}

// The case with billcalc's rule between keys: "chorobowe" follows
// "pracownik" unless given.
test::CaseFile readCase(const QString& path)
{
    // The three keys listed apart are those run() cannot work without, since their defaults are
    // empty and it reads them unconditionally.
    test::CaseFile c(path, defaults(),
        {QStringLiteral("rok"), QStringLiteral("miesiac"), QStringLiteral("przychod")});
    // With "pracownik=1" and no "chorobowe" the switch becomes 1 and the preset sickness rate
    // stays. With neither key in the case it becomes the default 0 of "pracownik", and run() sets
    // StopaChorPrac to 0.
    if (!c.given("chorobowe"))
        c.set("chorobowe", c.text("pracownik"));
    return c;
}

void print(const QString& line)
{
    // The byte array from toUtf8() lives until the end of the full expression, so the pointer
    // stays valid for the whole printf call.
    std::printf("%s\n", line.toUtf8().constData());
}

// The costs percentage column of a contract type (0 to 5) in the constants.
const char* costsColumn(int type)
{
    // The order of the names is the contract type number, so an entry may not be moved. run()
    // accepts types up to 12; for 6 to 12 the result is null, and the caller must test it before
    // building SQL from it.
    static const char* const columns[] = {"KosztyZlecenie", "KosztyArtystyczna", "KosztySpoleczna",
        "KosztyBieglych", "KosztyUdzialy", "KosztyPrawaAut"};
    return type >= 0 && type <= 5 ? columns[type] : nullptr;
}

// The bill `id`'s printout as the bill browser's "&Rachunek" prints it.
void writeBillPdf(int id, const QString& file)
{
    // The print form takes no arguments: what it needs is put into globals first. dmPrx_St points
    // at a local object, so it may be used only until this function returns, which is why printing
    // is the last step of run().
    DataSetMatrix.fill(nullptr);
    TdmPrx_St module;
    dmPrx_St = &module;
    if (CurrentFirm) {
        Key_Firma = CurrentFirm->Numer;
        // The demo firm's placeholder seat: a print run of a firm without its
        // address stops to warn, which a driver cannot answer.
        CurrentFirm->Ulica = QStringLiteral("Ulica 1");
        CurrentFirm->Dom = QStringLiteral("1");
        CurrentFirm->KodPocztowy = QStringLiteral("00-001");
        CurrentFirm->Miejscowosc = QStringLiteral("Miejscowość 1");
    }
    // Created after the module and therefore destroyed before it. The form must not be built until
    // dmPrx_St and Key_Firma are set above.
    TfrmRepRachunek form;
    db::Dataset& bills = form.Bills();
    if (!bills.isActive())
        bills.open();
    // The cursor is put on the wanted bill before the form is activated and the report prepared. A
    // missing id stops the run here, so that another bill is not printed in its place.
    if (!bills.locate(QStringLiteral("id"), id))
        throw sys::Error(QStringLiteral("Nie znaleziono zapisanego rachunku %1.").arg(id));
    form.FormActivate();
    report::writePdf(form.QuickRep1.prepare(), file);
}

// Goes from the case to the figures in one pass: parses the main values, builds a firm with the
// year's constants, adds the person and his earlier income, adds the contract, then drives
// BillCalc over the open tables and prints the saved row. Nearly every step reads what the
// previous ones stored, so the order cannot be changed freely.
int run(const test::CaseFile& c)
{
    const int year = c.integer("rok", 1999, 2100);
    const int month = c.integer("miesiac", 1, 12);
    const Currency income = c.money("przychod");
    // Without "data" the last day of the month is used. For 2024 and month 2 that is 1 February,
    // plus a month 1 March, less a day 29 February; December passes through the next year the same
    // way. The date becomes the contract's DataDo.
    const QDate date
        = c.given("data") ? c.date("data") : QDate(year, month, 1).addMonths(1).addDays(-1);
    const int type = c.integer("typ", 0, 12);
    // A student's case has type 0 whatever "zus" says; the health contribution is switched off for
    // him separately below.
    const int zus = c.flag("student") ? 0 : c.integer("zus", 0, 2);
    const QString plec = c.text("plec");
    if (plec != QLatin1String("K") && plec != QLatin1String("M"))
        throw test::BadCase{QStringLiteral("plec: oczekiwano K albo M, jest '%1'").arg(plec)};
    // Three readings of one key: "20%" or "50%" gives a percentage (the first two characters, so
    // 20 or 50), "auto" leaves both optionals empty, and other text is read as an amount of money.
    const QString costs = c.text("koszty");
    std::optional<double> costsPercent;
    std::optional<Currency> costsTyped;
    if (costs == QLatin1String("20%") || costs == QLatin1String("50%"))
        costsPercent = costs.left(2).toDouble();
    else if (costs != QLatin1String("auto"))
        costsTyped = c.money("koszty");

    test::BillFirm firm(year, month, c.integer("podatki_typ", 0, 9));
    const test::YearRows rows = firm.year(year);
    // The percentage goes into the constants of the bill's year, before BillCalc exists. With
    // typ=1 and koszty=50% the column KosztyArtystyczna becomes 50. A column name cannot be a
    // bound parameter, so it is put into the text from the fixed list, while the values are bound.
    // Types without a column keep their constants.
    if (costsPercent && costsColumn(type))
        firm.session().execSql(
            QStringLiteral("UPDATE \"d0013Y&D\" SET \"%1\" = :aProc WHERE Rok = :aRok")
                .arg(QLatin1String(costsColumn(type))),
            {{QStringLiteral("aProc"), *costsPercent}, {QStringLiteral("aRok"), year}},
            firm.dictionary());

    const int person = firm.addContractor({.mezczyzna = plec == QLatin1String("M"),
                                              .dataUrodzenia = c.date("data_urodzenia"),
                                              .kwotaEmerNarast = c.number("emer_narast")},
        {year});
    // The keys "etat_zus" and "etat_koszty50" are read only here, so they have no effect unless
    // "pracownik" is 1.
    if (c.flag("pracownik")) {
        firm.addPayrollList(year, month, QDate(year, month, 1));
        firm.addPayrollRow(person, year, month,
            {{QStringLiteral("PrzychodZUSEmer"), c.number("etat_zus")},
                {QStringLiteral("KosztyUzysku50%"), c.number("etat_koszty50")}});
    }
    // Earlier income is given as a bill of its own, dated 1 January and hung on a second contract
    // of the same person, not on the one billed below. One non-zero amount is enough to create it;
    // with both zero there is no earlier bill.
    if (!c.money("narast_rach").isZero() || !c.money("koszty_rach").isZero())
        firm.addBill(firm.addContract(person),
            {{QStringLiteral("Pracownik"), person},
                {QStringLiteral("NumerRachunku"), QStringLiteral("1")},
                {QStringLiteral("DataRachunku"), QDate(year, 1, 1)},
                {QStringLiteral("PrzychodEmerytRentowo"), c.number("narast_rach")},
                {QStringLiteral("Koszty"), c.number("koszty_rach")}});

    // The transfer and FEP switches are needed twice: here as options of the contract, and further
    // down in the calculator's boxes and the rate field.
    QString options = BlankOptions();
    SetOption(options, 1, true);
    SetOption(options, 5, true);
    SetOption(options, coFep, c.flag("fep"));
    SetOption(options, coPrzelew, c.flag("przelew"));
    const int contractId = firm.addContract(person,
        {{QStringLiteral("TypUmowy"), type}, {QStringLiteral("Przychod"), c.number("wartosc")},
            {QStringLiteral("DataDo"), date}, {QStringLiteral("OpcjeZlec"), options}});

    // The tables are opened after the inserts above. The contract has to be located by id, because
    // the earlier bill may have brought another contract into the same table.
    auto contract = firm.table(QStringLiteral("FZlec"));
    auto bills = firm.table(QStringLiteral("FRach_YD"));
    contract->locate(QStringLiteral("Id"), contractId);
    QStringList messages;
    int savedId = 0;
    {
        // The calculator works on these two datasets, so the contract must already be on its row.
        // The block ends its life before the printout, while the messages and the saved id outlast
        // it.
        BillCalc calc(*bills, *contract);
        // The new row and its preset rates come first, because the lines below overwrite single
        // fields of that row.
        calc.PrepareAppend();
        calc.PresetRates(rows.rateSet);
        auto set = [&](const char* field, double value) {
            bills->fieldByName(QLatin1String(field)).setAsFloat(value);
        };
        // A switch at 0 zeroes the preset rate, and one at 1 leaves it as it is. Pension and
        // disability each have an employee's and an employer's rate, which must be cleared
        // together; sickness has only the employee's. The accident rate is written in each case,
        // 1.8 by default.
        if (!c.flag("emerytalne")) {
            set("StopaEmerPrac", 0);
            set("StopaEmerPracod", 0);
        }
        if (!c.flag("rentowe")) {
            set("StopaRentPrac", 0);
            set("StopaRentPracod", 0);
        }
        if (!c.flag("chorobowe"))
            set("StopaChorPrac", 0);
        if (!c.flag("fp"))
            set("StopaFP", 0);
        if (!c.flag("fgsp"))
            set("StopaFG", 0);
        set("StopaWypadPracod", c.number("wypadkowa"));
        if (c.flag("fep"))
            set("StopaFEP", 1.5);
        // Two conditions must hold: a student gets no health contribution even with "zdrowotne" at
        // its default 1.
        bills->fieldByName(QStringLiteral("CzyKasaChorych"))
            .setAsBoolean(c.flag("zdrowotne") && !c.flag("student"));
        calc.boxes.do200 = c.flag("do200");
        calc.boxes.kchDoZaliczki = c.flag("kch_do_zaliczki");
        calc.boxes.przelew = c.flag("przelew");
        // A given amount also sets the lock that marks the transfer as typed. Without the key
        // neither the lock nor the field is touched here.
        if (c.given("przelew_kwota")) {
            calc.boxes.przelewLock = true;
            bills->fieldByName(QStringLiteral("Przelew")).setAsCurrency(c.money("przelew_kwota"));
        }
        bills->fieldByName(QStringLiteral("Potracenie")).setAsCurrency(c.money("potracenie"));
        bills->fieldByName(QStringLiteral("PodatekVAT")).setAsCurrency(c.money("vat"));
        if (c.given("godziny"))
            set("LiczbaWykonanychGodzin", c.number("godziny"));
        if (c.given("min_stawka"))
            set("StawkaGodzinowa", c.number("min_stawka"));
        // Like the hours and the minimum rate above, the tax rate is written only when given;
        // otherwise the row keeps the value it already has.
        if (c.given("stawka"))
            set("StawkaPodatku", c.number("stawka"));

        // The income as typed, refused above the contract's value.
        const Currency prepared = bills->fieldByName(QStringLiteral("Przychod")).asCurrency();
        // The check takes no argument and looks at the row, so the income is written before it is
        // asked. On a refusal the message is kept, the prepared income goes back and the run
        // continues with that amount, as after a warning in the editor.
        bills->fieldByName(QStringLiteral("Przychod")).setAsCurrency(income);
        if (calc.IncomeExceedsContract()) {
            messages << calc.IncomeExceedsMessage();
            bills->fieldByName(QStringLiteral("Przychod")).setAsCurrency(prepared);
        }
        calc.CalcTopUp();
        calc.SetZusType(zus);
        if (costsTyped) {
            // The costs before the entry are read first, because CostsTyped() is handed the old
            // value while the new one already stands in the row. This comes after SetZusType(), so
            // the typed amount is entered over costs already worked out.
            const double entered = bills->fieldByName(QStringLiteral("Koszty")).asFloat();
            bills->fieldByName(QStringLiteral("Koszty")).setAsCurrency(*costsTyped);
            calc.CostsTyped(entered);
        }
        if (!calc.Save())
            messages << calc.IncomeExceedsMessage();

        // The row is read again from the table, so the output shows stored values and not the
        // edited ones. The bill is found as the last row, which relies on the table's order
        // putting it after the earlier bill made above.
        bills->refresh();
        bills->last();
        savedId = int(bills->fieldByName(QStringLiteral("Id")).asInteger());
        for (int i = 0; i < bills->fieldCount(); ++i) {
            const db::Field& field = bills->field(i);
            print(field.name() + QLatin1Char('=') + test::fieldText(field));
        }
        // These three figures come from the calculator and not from the bill's columns, so they
        // must be printed while it still exists.
        print(QStringLiteral("NarastEmerytRentowo=")
            + test::currencyText(calc.NarastEmerytRentowo()));
        print(QStringLiteral("SkladkaPracodawcy=") + test::currencyText(calc.SkladkaPracodawcy()));
        print(QStringLiteral("Costs50Sum=") + test::currencyText(calc.CalcCosts50Used()));
    }
    for (const QString& message : messages)
        print(QStringLiteral("komunikat=") + message);
    if (c.given("wydruk"))
        writeBillPdf(savedId, c.text("wydruk"));
    return 0;
}

} // namespace

// The case is read inside the callback, so a bad key and a bad value found later in run() reach
// the driver by the same way.
int main(int argc, char** argv)
{
    return test::RunCaseDriver(
        argc, argv, "billcalc", [](const QString& path) { return run(readCase(path)); }, true);
}
