/*
 * Tests the employment contract, notice and termination editors, from their helper functions up to
 * the register browser that opens them. Most tests insert employees and contracts through the
 * fixture, set BrowseKind, queue scripts in a ModalDriver for the dialogs they expect, and then
 * call ShowAdd or ShowEdit or click a register button. The scripts run while those dialogs are up,
 * and the tests then read the firm database to see what was stored. BrowseKind,
 * CurrentFirmOptions, CurrentUser and the data modules are global, so they must be set before a
 * form is made and must not keep pointers to a finished test's objects.
 */
#include "tests/hr/cardfixture.h"

#include "admin/qvuser.h"
#include "app/registereditors.h"
#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "data/dmprc.h"
#include "framework/brbank.h"
#include "hr/documents/edrozwum.h"
#include "hr/documents/edumowa.h"
#include "hr/documents/edwypwar.h"
#include "hr/findperson.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/ui/dbgrid.h"
#include "tests/support/screenshot.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

namespace {

using ui::ModalResult;
using ui::MsgButton;

// Turns the const char* columns of the case tables into QString. It decodes UTF-8, so Polish
// letters in them compare correctly with field values.
QString text(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(EmploymentDocuments, TwoLineTextsSplitAtTheFirstBarAndJoinWithOne)
{
    // The joined text can differ from the stored one: "ul. Długa 1" has no bar, splits into that
    // line and an empty one, and joins back as "ul. Długa 1|".
    struct Case {
        const char* stored;
        const char* line1;
        const char* line2;
        const char* joined;
    };
    const Case cases[] = {
        {"ul. Długa 1|Kraków", "ul. Długa 1", "Kraków", "ul. Długa 1|Kraków"},
        {"ul. Długa 1", "ul. Długa 1", "", "ul. Długa 1|"},
        {"", "", "", "|"},
        {"|", "", "", "|"},
        // Further bars are dropped from line 2.
        {"a|b|c", "a", "bc", "a|bc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const TwoLines lines = SplitTwoLines(text(c.stored));
        EXPECT_EQ(lines.line1, text(c.line1));
        EXPECT_EQ(lines.line2, text(c.line2));
        EXPECT_EQ(JoinTwoLines(lines), text(c.joined));
    }
}

// Blanks around the number are accepted, so " 7 " gives 7. An empty option, a decimal comma or
// words raise PlainError with a message meant for the user, instead of falling back to a default.
TEST(EmploymentDocuments, NoticePeriodOptionMustBeAWholeNumberOfDays)
{
    EXPECT_EQ(NoticePeriodDays(QStringLiteral("14")), 14);
    EXPECT_EQ(NoticePeriodDays(QStringLiteral(" 7 ")), 7);
    for (const char* option : {"", "14,5", "dwa tygodnie"}) {
        SCOPED_TRACE(option);
        try {
            NoticePeriodDays(text(option));
            // Reached when no exception was thrown. It records a failure without leaving the loop,
            // so the remaining options are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const PlainError& e) {
            EXPECT_EQ(e.message(),
                text("Okres wypowiedzenia w parametrach firmy musi być liczbą całkowitą dni."));
        }
    }
}

// Fixture for the document editors: known firm options, short ways to insert employees and
// contracts, and the steps the dialog scripts share. The dialog helpers are void because ASSERT
// macros return from the function they stand in; a failed one ends the helper, not the test.
class DocumentTest : public cardtest::CardTest {
protected:
    DocumentTest()
    {
        // Options are reset for each test because the tests change this global. The notice test
        // also counts on the default period, as it expects 14 days without setting one.
        CurrentFirmOptions = FirmOptions();
        CurrentFirmOptions.edtUmowyMiejsce = QStringLiteral("Kraków");
        CurrentFirmOptions.edtUmowyNazwisko = QStringLiteral("Anna Lis");
        CurrentFirmOptions.edtUmowySadPracy = text("Sąd Rejonowy w Krakowie");
    }

    // Inserts an employee and returns the new id. Entries in more are put in last, so they replace
    // a default with the same key, including Etat.
    int employee(const char* surname, const QVariantMap& more = {})
    {
        QVariantMap values{{QStringLiteral("Etat"), true}};
        for (auto it = more.begin(); it != more.end(); ++it)
            values.insert(it.key(), it.value());
        return int(addEmployee({.nazwisko = text(surname), .more = values}));
    }
    // Inserts a contract straight into the table, past the editor, so texts are stored exactly as
    // given and no defaults are filled in. The conclusion date is 2 January 2004 unless more
    // replaces it.
    int contract(int person, const QVariantMap& more = {})
    {
        QVariantMap values{{QStringLiteral("IDPracownika"), person},
            {QStringLiteral("DataZawarciaUmowy"), QDate(2004, 1, 2)}};
        for (auto it = more.begin(); it != more.end(); ++it)
            values.insert(it.key(), it.value());
        return int(addFirmRow(QStringLiteral("f0009Y&D"), values));
    }
    // Reads one field straight from the firm database, so a check sees what was saved and not what
    // a form still holds. Names are quoted because table names contain "&". The key column need
    // not be unique: callers passing PRAC_ID rely on the employee having a single document.
    QVariant value(const QString& table, const char* key, qint64 id, const char* field)
    {
        return yd->scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = :id")
                              .arg(QLatin1String(field), table, QLatin1String(key)),
            {{QStringLiteral("id"), id}}, firm);
    }

    // Picks an employee by moving the picker's own table. UpdateButtons must run after the move,
    // since clicking a disabled button does nothing and the dialog would stay open.
    static void choosePerson(TfrmFindPerson& p, int id)
    {
        ASSERT_TRUE(p.tblPerson.locate(QStringLiteral("Id"), id));
        p.UpdateButtons();
        p.btnWybierz->click();
    }
    // Picks a contract. Here the cursor that counts is the shared DM1->qryFUmowy, not the picker's
    // person table, and the button is checked first because a click on a disabled one would be
    // ignored.
    static void chooseContract(TfrmFindPerson& p, int id)
    {
        ASSERT_TRUE(DM1->qryFUmowy->locate(QStringLiteral("ID"), id));
        p.UpdateButtons();
        ASSERT_TRUE(p.btnWybierz->isEnabled());
        p.btnWybierz->click();
    }
    // Writes one line of a two-line text. The dataset must be in an edit state before a field is
    // set, and a second call continues the edit already begun.
    static void setLine(db::Dataset& lines, const char* field, const QString& value)
    {
        if (!lines.isEditing())
            lines.edit();
        lines.fieldByName(QLatin1String(field)).setAsString(value);
    }
};

// ---- employment contracts ----

TEST_F(DocumentTest, ContractAddedInTheRegisterStartsWithThePickerAndStoresItsDefaults)
{
    const int kowal = employee("Kowal");
    open();
    BrowseKind = bkUmowaOprace;
    // Holds today at 15 March 2004 until the test ends. The day lies in the working month, so the
    // new contract takes it unchanged as its issue and conclusion date.
    const sys::FixedClock clock(QDate(2004, 3, 15));
    TQvUser user(nullptr, nullptr);
    user.Nazwa = text("Józef Kadrowy");
    // The global points at a local object, so it has to be cleared before this function returns.
    CurrentUser = &user;
    // With the option off the contract is signed by the person named in the firm options, with it
    // on by the logged-in user.
    struct Case {
        bool userName;
        const char* osoba;
    };
    for (const Case& c : {Case{false, "Anna Lis"}, Case{true, "Józef Kadrowy"}}) {
        SCOPED_TRACE(c.osoba);
        CurrentFirmOptions.cbxUmowyNazwiko = c.userName;
        // Scripts are queued before ShowAdd because that call returns after its dialogs have
        // closed. Zero pending afterwards shows that both the picker and the editor came up.
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { choosePerson(p, kowal); });
        modal.expect<TfrmEditUmowa>([&](TfrmEditUmowa& e) {
            EXPECT_EQ(e.pcUmowa->currentWidget(), e.tsDaneUmowy);
            EXPECT_FALSE(e.btnWybierz->isVisible());
            EXPECT_EQ(e.pnlNazwisko->text(), QStringLiteral("Kowal Jan"));
            db::Dataset& row = *e.ContractData;
            EXPECT_EQ(
                row.fieldByName(QStringLiteral("OsobaZawierajaca")).asString(), text(c.osoba));
            EXPECT_EQ(
                row.fieldByName(QStringLiteral("MiejsceZawarciaUmowy")).asString(), text("Kraków"));
            EXPECT_EQ(
                row.fieldByName(QStringLiteral("DataWystawienia")).asDate(), QDate(2004, 3, 15));
            EXPECT_EQ(
                row.fieldByName(QStringLiteral("DataZawarciaUmowy")).asDate(), QDate(2004, 3, 15));
            EXPECT_FALSE(e.pnlZastepstwo->isVisible());
            // Screenshots are taken in the first pass, once per page. Changing the page does not
            // disturb the steps below, which write to the dataset and not to the visible controls.
            if (!c.userName) {
                test::keepScreenshot(&e, QStringLiteral("umowa_dane_umowy"));
                e.pcUmowa->setCurrentWidget(e.tsUstalenia);
                test::keepScreenshot(&e, QStringLiteral("umowa_ustalenia_stron"));
            }
            // The editor holds the place of work as two separate lines in mmtUmowy and joins them
            // with a bar into MiejscePracy when OK saves.
            setLine(e.mmtUmowy, "Miejsce1", text("ul. Długa 1"));
            setLine(e.mmtUmowy, "Miejsce2", text("Kraków"));
            e.btnOK->click();
        });
        ui::makeForm<TfrmEditUmowa>()->ShowAdd();
        EXPECT_EQ(modal.pending(), 0);
    }
    // Cleared ahead of the ASSERT below, which returns at once on failure and would leave the
    // pointer to the local user behind.
    CurrentUser = nullptr;
    ASSERT_EQ(count(QStringLiteral("f0009Y&D")), 2);
    // The highest key is the contract of the second pass.
    const qint64 last
        = yd->scalar(QStringLiteral("SELECT MAX(IDKey) FROM \"f0009Y&D\""), {}, firm).toLongLong();
    EXPECT_EQ(value(QStringLiteral("f0009Y&D"), "IDKey", last, "IDPracownika").toInt(), kowal);
    EXPECT_EQ(value(QStringLiteral("f0009Y&D"), "IDKey", last, "MiejscePracy").toString(),
        text("ul. Długa 1|Kraków"));
    // No pay was entered and the card gives none, so two empty lines are stored as a lone bar and
    // not as an empty text.
    EXPECT_EQ(value(QStringLiteral("f0009Y&D"), "IDKey", last, "Wynagrodzenie").toString(),
        QStringLiteral("|"));
    EXPECT_EQ(value(QStringLiteral("f0009Y&D"), "IDKey", last, "NazwiskoImie").toString(),
        QStringLiteral("Kowal Jan"));
}

// A new contract starts with the terms the card holds (hire date, working
// time, pay) and, with the clock outside the working month, is dated in it.
// The card's monthly amount is the full-time rate: the contract states the pay
// of the working time, as the payroll row takes it; an hourly rate is the
// rate; a working time whose part is unknown states no monthly pay.
TEST_F(DocumentTest, NewContractStartsWithTheCardsTermsInTheWorkingMonth)
{
    // Adds a working time to the dictionary and returns its id for the employee's WymiarPracy. A
    // null value stands for a working time whose part is unknown.
    const auto norm = [&](const char* name, const QVariant& value) {
        return int(addDictionaryRow(QStringLiteral("d0018Y&D"),
            {{QStringLiteral("NAZWAETATU"), text(name)}, {QStringLiteral("WARTOSC"), value}}));
    };
    const int full = norm("pełny etat", 1.0);
    const int half = norm("1/2 etatu", 0.5);
    const int unvalued = norm("bez wartości", QVariant());
    // The second case shows the reduction: 2250.00 at half time gives 1125.00 a month. The third
    // has type 2, so the hourly rate of 25.50 is stated and neither the 3100.00 nor the half
    // counts.
    const struct {
        int typPracy;
        int norm;
        const char* normName;
        double ryczalt;
        const char* pay;
    } cases[] = {{0, full, "pełny etat", 3100.0, "3 100,00 zł miesięcznie"},
        {1, half, "1/2 etatu", 2250.0, "1 125,00 zł miesięcznie"},
        {2, half, "1/2 etatu", 3100.0, "25,50 zł za godzinę"},
        {0, unvalued, "bez wartości", 3100.0, ""}};
    // One employee per case, in the same order, so ids[i] belongs to cases[i]. Each card carries
    // the hourly rate too, which shows that the type decides which amount is used.
    QList<int> ids;
    for (const auto& c : cases)
        ids << employee("Kowal",
            {{QStringLiteral("DataZatrudnienia"), QDate(2004, 2, 16)},
                {QStringLiteral("WymiarPracy"), c.norm}, {QStringLiteral("TypPracy"), c.typPracy},
                {QStringLiteral("Ryczalt"), c.ryczalt}, {QStringLiteral("StawkaGodz"), 25.5}});
    open();
    BrowseKind = bkUmowaOprace;
    // A date far outside the working month. The document dates then become 1 March 2004, the first
    // day of that month, and not the clock's day.
    const sys::FixedClock clock(QDate(2026, 12, 16));
    for (qsizetype i = 0; i < ids.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.pay);
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { choosePerson(p, ids[i]); });
        modal.expect<TfrmEditUmowa>([&](TfrmEditUmowa& e) {
            db::Dataset& row = *e.ContractData;
            auto date
                = [&](const char* field) { return row.fieldByName(QLatin1String(field)).asDate(); };
            EXPECT_EQ(date("DataWystawienia"), QDate(2004, 3, 1));
            EXPECT_EQ(date("DataZawarciaUmowy"), QDate(2004, 3, 1));
            // The start of the period and the first working day come from the hire date, even
            // though it lies before the date of the document.
            EXPECT_EQ(date("OkresOd"), QDate(2004, 2, 16));
            EXPECT_EQ(date("DzienRozpoczeciaPracy"), QDate(2004, 2, 16));
            EXPECT_EQ(e.edWymiarPracy->text(), text(c.normName));
            EXPECT_EQ(e.edWynagrodz1->text(), text(c.pay));
            EXPECT_EQ(e.edWynagrodz2->text(), QString());
            e.btnOK->click();
        });
        ui::makeForm<TfrmEditUmowa>()->ShowAdd();
        EXPECT_EQ(modal.pending(), 0);
    }
}

// Closing the picker must end the whole addition: the result is Cancel, no row is stored, and the
// shared table is not left in an edit state that the next editor would meet.
TEST_F(DocumentTest, ContractPickerCancelledLeavesNoContract)
{
    employee("Kowal");
    open();
    BrowseKind = bkUmowaOprace;
    test::ModalDriver modal;
    modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) { p.btnZamknij->click(); });
    EXPECT_EQ(ui::makeForm<TfrmEditUmowa>()->ShowAdd(), ModalResult::Cancel);
    EXPECT_EQ(count(QStringLiteral("f0009Y&D")), 0);
    EXPECT_FALSE(dmPrx_St->tblUmowy_ed.isEditing());
}

TEST_F(DocumentTest, ContractEditedInTheRegisterSplitsItsLinesAndKeepsTheReplacementRule)
{
    const int kowal = employee("Kowal");
    const int nowak = employee("Nowak");
    // An id that no employee has, to stand for a replaced person whose card is gone.
    const int gone = 999;
    const int replacement = contract(kowal,
        {{QStringLiteral("CzasWykonywanejPracy"), text("zastępstwo")},
            {QStringLiteral("ZastepstwoZaID"), nowak},
            {QStringLiteral("OkresZatrudnienia"), text("do powrotu")},
            {QStringLiteral("MiejscePracy"), text("ul. Długa 1|Kraków")},
            {QStringLiteral("Wynagrodzenie"), text("3000 zł")}});
    const int orphan = contract(kowal,
        {{QStringLiteral("CzasWykonywanejPracy"), text("zastępstwo")},
            {QStringLiteral("ZastepstwoZaID"), gone}});
    open();
    // The kind is set first because DmPrcOpenBrowse takes no argument and opens the register for
    // the current BrowseKind.
    BrowseKind = bkUmowaOprace;
    DmPrcOpenBrowse();
    // Opens the editor on a given contract. ShowEdit takes no id and works on the row the browse
    // source stands on, so the row has to be located first.
    auto editContract = [&](int id, auto script) {
        ASSERT_TRUE(DmPrcGetBrowseSrc()->locate(QStringLiteral("IDKey"), id));
        test::ModalDriver modal;
        modal.expect<TfrmEditUmowa>(script);
        ui::makeForm<TfrmEditUmowa>()->ShowEdit();
        EXPECT_EQ(modal.pending(), 0);
    };

    editContract(replacement, [&](TfrmEditUmowa& e) {
        EXPECT_EQ(
            e.mmtUmowy.fieldByName(QStringLiteral("Miejsce1")).asString(), text("ul. Długa 1"));
        EXPECT_EQ(e.mmtUmowy.fieldByName(QStringLiteral("Miejsce2")).asString(), text("Kraków"));
        EXPECT_EQ(e.mmtUmowy.fieldByName(QStringLiteral("Wynagrodz1")).asString(), text("3000 zł"));
        EXPECT_EQ(e.mmtUmowy.fieldByName(QStringLiteral("Wynagrodz2")).asString(), QString());
        // The panel for the replaced employee shows for the replacement kind, with the person as
        // id, semicolon, surname and first name.
        EXPECT_TRUE(e.pnlZastepstwo->isVisible());
        EXPECT_EQ(e.edZastepstwoZa->text(), QStringLiteral("%1; Nowak Jan").arg(nowak));
        // A "|" cannot be typed into a line.
        e.edMiejsce1->setFocus();
        e.edMiejsce1->selectAll();
        // Typed key by key, so the field's input rules apply; setting the text from code could
        // bypass them. The selected old text is replaced and the bar is dropped, leaving "ab".
        QTest::keyClicks(e.edMiejsce1, QStringLiteral("a|b"));
        EXPECT_EQ(e.edMiejsce1->text(), QStringLiteral("ab"));
        e.edCzasWykonywanejPracy->setFocus();
        // Leaving the replacement kind takes effect at once, before saving: the panel hides, and
        // the replaced person and the period are cleared so that they cannot be stored with
        // another kind.
        e.ContractData->fieldByName(QStringLiteral("CzasWykonywanejPracy"))
            .setAsString(text("czas określony"));
        EXPECT_FALSE(e.pnlZastepstwo->isVisible());
        EXPECT_TRUE(e.ContractData->fieldByName(QStringLiteral("ZastepstwoZaID")).isNull());
        EXPECT_TRUE(e.ContractData->fieldByName(QStringLiteral("OkresZatrudnienia")).isNull());
        e.btnOK->click();
    });
    const QString f0009 = QStringLiteral("f0009Y&D");
    EXPECT_TRUE(value(f0009, "IDKey", replacement, "ZastepstwoZaID").isNull());
    // The first line was retyped and the second left alone, so the joined text is "ab|Kraków".
    EXPECT_EQ(value(f0009, "IDKey", replacement, "MiejscePracy").toString(), text("ab|Kraków"));

    // A replaced employee who is gone shows empty, and the kind needs one.
    editContract(orphan, [&](TfrmEditUmowa& e) {
        EXPECT_TRUE(e.pnlZastepstwo->isVisible());
        EXPECT_TRUE(e.edZastepstwoZa->text().isEmpty());
        {
            // This responder lives in its own block, so it is gone before the next one takes over
            // the message boxes.
            test::MessageResponder boxes;
            boxes.expect(text("Do tgo typu umowy należy wybrać przcownika zastępowanego."));
            e.btnOK->click();
        }
        // A refused OK leaves the result at None, which keeps the editor open for a correction.
        EXPECT_EQ(e.modalResult(), ModalResult::None);
        test::MessageResponder boxes;
        // Answering No returns to the editor with the dialog still open; answering Yes closes it.
        boxes.expect(text("Czy rezygnujesz z wprowadzania danych?"), MsgButton::No);
        e.btnAnuluj->click();
        EXPECT_EQ(e.modalResult(), ModalResult::None);
        boxes.expect(text("Czy rezygnujesz z wprowadzania danych?"), MsgButton::Yes);
        e.btnAnuluj->click();
    });
    // The abandoned edit changed nothing, so the stored reference still holds 999.
    EXPECT_EQ(value(f0009, "IDKey", orphan, "ZastepstwoZaID").toInt(), gone);

    // Without a change the editor closes without a question.
    editContract(orphan, [&](TfrmEditUmowa& e) {
        e.ContractData->fieldByName(QStringLiteral("CzasWykonywanejPracy"))
            .setAsString(text("czas nieokreślony"));
        // Cancelling drops the changed kind, and the new edit starts with nothing altered. The
        // question depends on real changes and not on the edit state, so no answer is prepared
        // here.
        e.ContractData->cancel();
        e.ContractData->edit();
        e.btnAnuluj->click();
        EXPECT_EQ(e.modalResult(), ModalResult::Cancel);
    });
}

// ---- notices and terminations ----

TEST_F(DocumentTest, NoticeAndTerminationFromTheRegisterTakeThePickedContractAndTheDefaults)
{
    const int kowal = employee("Kowal");
    const int umowa = contract(kowal);
    open();
    // Day zero for the periods: 14 days from 1 March end on 15 March, and half of them, 7 days, on
    // 8 March.
    const sys::FixedClock clock(QDate(2004, 3, 1));
    {
        BrowseKind = bkWypowiedzUmowaOprace;
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { chooseContract(p, umowa); });
        modal.expect<TfrmEditWypWarunkow>([&](TfrmEditWypWarunkow& e) {
            db::Dataset& d = *e.DocumentData;
            // The notice shows the first name before the surname, the reverse of the contract
            // editor.
            EXPECT_EQ(e.pnlNazwisko->text(), QStringLiteral("Jan Kowal"));
            EXPECT_TRUE(e.btnWybierz->isVisible());
            EXPECT_EQ(
                d.fieldByName(QStringLiteral("OKRES_WYPOW")).asString(), QStringLiteral("14 dni"));
            EXPECT_EQ(d.fieldByName(QStringLiteral("UPLYW_WYPOW")).asDate(), QDate(2004, 3, 15));
            EXPECT_EQ(d.fieldByName(QStringLiteral("UPLYW_POLOWY")).asDate(), QDate(2004, 3, 8));
            EXPECT_EQ(d.fieldByName(QStringLiteral("DATA_WYSTAW")).asDate(), QDate(2004, 3, 1));
            // One line of each two-line item is enough for the check on OK: here the first reason
            // line and the second line of the new terms.
            for (const char* f : {"WYPOW_WARUNKI", "PRZYCZYNA_1", "NOWE_WARUNKI_2"})
                d.fieldByName(QLatin1String(f)).setAsString(QStringLiteral("x"));
            test::keepScreenshot(&e, QStringLiteral("wypowiedzenie_informacje"));
            e.btnDalejClick();
            test::keepScreenshot(&e, QStringLiteral("wypowiedzenie_warunki"));
            // A place longer than its field is cut to the field.
            d.fieldByName(QStringLiteral("MIEJSCE_WYSTAW"))
                .setAsString(text("Szczebrzeszyn nad Wieprzem"));
            e.btnOK->click();
        });
        ui::makeForm<TfrmEditWypWarunkow>()->ShowAdd();
        EXPECT_EQ(modal.pending(), 0);
    }
    const QString notices = QStringLiteral("F0017Y&D");
    ASSERT_EQ(count(notices), 1);
    EXPECT_EQ(value(notices, "PRAC_ID", kowal, "UMOWA_ID").toInt(), umowa);
    // The place is cut after 20 characters, blanks included, and the save goes through without an
    // error.
    EXPECT_EQ(value(notices, "PRAC_ID", kowal, "MIEJSCE_WYSTAW").toString(),
        text("Szczebrzeszyn nad Wi"));
    EXPECT_EQ(
        value(notices, "PRAC_ID", kowal, "SAD_PRACY").toString(), text("Sąd Rejonowy w Krakowie"));
    {
        BrowseKind = bkRozwiazanieUmowyOprac;
        // Changed before the editor is made, since the defaults are worked out when the document
        // is added: 30 days from 1 March give 31 March.
        CurrentFirmOptions.edtWarWypOkres = QStringLiteral("30");
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { chooseContract(p, umowa); });
        modal.expect<TfrmEditRozwUm>([&](TfrmEditRozwUm& e) {
            db::Dataset& d = *e.DocumentData;
            EXPECT_EQ(
                d.fieldByName(QStringLiteral("OKRES_WYP")).asString(), QStringLiteral("30 dni"));
            EXPECT_EQ(d.fieldByName(QStringLiteral("UPLYW_DNIA")).asDate(), QDate(2004, 3, 31));
            // Any one of the three reason lines satisfies the termination, so the third alone is
            // filled.
            d.fieldByName(QStringLiteral("PRZYCZ_3")).setAsString(text("likwidacja"));
            test::keepScreenshot(&e, QStringLiteral("rozwiazanie"));
            e.btnOK->click();
        });
        ui::makeForm<TfrmEditRozwUm>()->ShowAdd();
        EXPECT_EQ(modal.pending(), 0);
    }
    const QString terminations = QStringLiteral("F0016Y&D");
    EXPECT_EQ(value(terminations, "PRAC_ID", kowal, "UMOWA_ID").toInt(), umowa);
    EXPECT_EQ(value(terminations, "PRAC_ID", kowal, "MIEJSCE_WYST").toString(), text("Kraków"));

    // A cancelled choice, or a period that is not a number, makes nothing.
    {
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) { p.btnZamknij->click(); });
        EXPECT_EQ(ui::makeForm<TfrmEditRozwUm>()->ShowAdd(), ModalResult::Cancel);
    }
    CurrentFirmOptions.edtWarWypOkres = QStringLiteral("dwa");
    {
        test::ModalDriver modal;
        // The period is read before the picker opens, so a bad option raises the error with no
        // dialog shown and no row begun.
        EXPECT_THROW(ui::makeForm<TfrmEditRozwUm>()->ShowAdd(), PlainError);
        EXPECT_TRUE(modal.shown().isEmpty());
    }
    EXPECT_EQ(count(terminations), 1);
}

// OK checks the required items in the order of the form, names the missing ones in one message,
// then turns to the page of the first and focuses its control. The same check is run at the end on
// a bare row for the termination.
TEST_F(DocumentTest, MissingFieldsAreListedInOrderAndTheFirstOneWithAControlIsFocused)
{
    const int kowal = employee("Kowal");
    const int umowa = contract(kowal);
    open();
    // Heading of the message. Two carriage returns set it off from the items, which are separated
    // by one each.
    const QString head = text("Uwaga! Wymagane jest wypełnienie pól:\r\r");
    {
        BrowseKind = bkWypowiedzUmowaOprace;
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { chooseContract(p, umowa); });
        modal.expect<TfrmEditWypWarunkow>([&](TfrmEditWypWarunkow& e) {
            e.DocumentData->fieldByName(QStringLiteral("WYPOW_WARUNKI")).setAsString("x");
            {
                test::MessageResponder boxes;
                boxes.expect(head
                    + text("Przyczyna wypowiedzenia warunków\rProponowane nowe "
                           "warunki"));
                e.btnOK->click();
                // Guards the index on the next line. The text must end with the last item, with no
                // separator after it.
                ASSERT_EQ(boxes.shown().size(), 1);
                EXPECT_TRUE(boxes.shown()[0].text.endsWith(QStringLiteral("warunki")));
            }
            // The first missing item is the reason on the second page, so the editor moves there
            // by itself.
            EXPECT_EQ(e.pcWypowiedzenie->currentWidget(), e.tsWypow);
            EXPECT_EQ(QApplication::focusWidget(), e.edPrzyczyna1);
            e.DocumentData->fieldByName(QStringLiteral("MIEJSCE_WYSTAW")).clear();
            e.DocumentData->fieldByName(QStringLiteral("UPLYW_POLOWY")).clear();
            // The second reason line alone removes the reason from the list, while the two cleared
            // fields put items of the first page at its head.
            e.DocumentData->fieldByName(QStringLiteral("PRZYCZYNA_2")).setAsString("y");
            {
                test::MessageResponder boxes;
                boxes.expect(head
                    + text("Miejsce wystawienia\rData upływu połowy okresu wypowiedzenia\r"
                           "Proponowane nowe warunki"));
                e.btnOK->click();
            }
            // The first missing item is now the place of issue, so the editor goes back to the
            // first page.
            EXPECT_EQ(e.pcWypowiedzenie->currentWidget(), e.tsInfPodst);
            EXPECT_EQ(QApplication::focusWidget(), e.edMiejsceWystaw);
            e.btnDalejClick();
            EXPECT_EQ(e.pcWypowiedzenie->currentWidget(), e.tsWypow);
            test::MessageResponder boxes;
            boxes.expect(text("Czy rezygnujesz z wprowadzania danych?"), MsgButton::Yes);
            e.btnAnuluj->click();
        });
        ui::makeForm<TfrmEditWypWarunkow>()->ShowAdd();
    }
    EXPECT_EQ(count(QStringLiteral("F0017Y&D")), 0);

    // The termination asks for one of its three reason lines.
    const MissingFields none = [&] {
        // A row in memory is enough because CheckTermination works on a dataset and needs no form.
        // The appended row has no values, so every required item is reported.
        db::MemoryDataset row;
        for (const char* f :
            {"MIEJSCE_WYST", "OKRES_WYP", "SIEDZIBA_SADU", "PRZYCZ_1", "PRZYCZ_2", "PRZYCZ_3"})
            row.addField(db::FieldDef::data(QLatin1String(f), db::FieldType::String, 40));
        row.addField(db::FieldDef::data(QStringLiteral("PRAC_ID"), db::FieldType::Integer));
        row.addField(db::FieldDef::data(QStringLiteral("UPLYW_DNIA"), db::FieldType::Date));
        row.open();
        row.append();
        return CheckTermination(row);
    }();
    EXPECT_EQ(none.text(LastTerminationItem),
        head
            + text("Imię i Nazwisko pracownika\rMiejsce wystawienia\rOkres wypowiedzenia\r"
                   "Data upływu okresu wypowiedzenia\rSiedziba sądu pracy\r"
                   "Przyczyna rozwiązania umowy"));
    // The row has eight fields, but the three reason lines count as one item, which leaves six
    // positions numbered from 0.
    EXPECT_EQ(none.positions, (QList<int>{0, 1, 2, 3, 4, 5}));
}

// A save refused by the database must leave the editor open with its entries, so that the user can
// press OK again once the obstacle is gone.
TEST_F(DocumentTest, AFailedSaveRollsBackAndKeepsTheNoticeInTheEditor)
{
    const int kowal = employee("Kowal");
    const int umowa = contract(kowal);
    open();
    BrowseKind = bkWypowiedzUmowaOprace;
    test::ModalDriver modal;
    modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { chooseContract(p, umowa); });
    modal.expect<TfrmEditWypWarunkow>([&](TfrmEditWypWarunkow& e) {
        db::Dataset& d = *e.DocumentData;
        for (const char* f : {"WYPOW_WARUNKI", "PRZYCZYNA_1", "NOWE_WARUNKI_1"})
            d.fieldByName(QLatin1String(f)).setAsString(QStringLiteral("x"));
        // Another workstation's write lock makes the save fail.
        yd->execSql(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON \"F0017Y&D\" "
                                   "BEGIN SELECT RAISE(ABORT, 'zablokowane'); END"),
            {}, firm);
        {
            test::MessageResponder boxes;
            boxes.expect(QStringLiteral("zablokowane"));
            e.btnOK->click();
        }
        EXPECT_EQ(e.modalResult(), ModalResult::None);
        // The entered row is still waiting to be written. That is why the second OK can succeed
        // without anything being typed again.
        EXPECT_TRUE(e.DocumentData->updatesPending());
        // The trigger refuses every insert into the table, so it has to go before the retry.
        yd->execSql(QStringLiteral("DROP TRIGGER refuse"), {}, firm);
        e.btnOK->click();
        EXPECT_EQ(e.modalResult(), ModalResult::OK);
    });
    ui::makeForm<TfrmEditWypWarunkow>()->ShowAdd();
    EXPECT_EQ(modal.pending(), 0);
    // One row and not two: the failed attempt left nothing behind.
    EXPECT_EQ(count(QStringLiteral("F0017Y&D")), 1);
}

} // namespace

namespace {

// The register browser of a kind in an MDI frame, as the main window shows it.
class RegisterDocumentTest : public DocumentTest {
protected:
    // The links are saved and emptied before LinkRegisterBrowser fills them, so the browser works
    // with the links set here and not with those of an earlier test.
    RegisterDocumentTest()
    {
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        window.show();
        saved = MyBrowseLinks;
        MyBrowseLinks = {};
        LinkRegisterBrowser();
    }
    // The body runs before the members are destroyed, so the browser is freed while its window and
    // MDI area still exist. The global area pointer is cleared for the same reason, before the
    // area goes away with the window.
    ~RegisterDocumentTest() override
    {
        if (frmMyBrowse)
            frmMyBrowse->free();
        frmMyBrowse = nullptr;
        MyBrowseLinks = saved;
        ui::setMdiArea(nullptr);
    }
    // Sets the kind before the form is created and stores the form in the global frmMyBrowse. An
    // earlier browser must be freed first, as its pointer is overwritten here.
    TfrmMyBrowse& browse(TBrowseKind kind)
    {
        BrowseKind = kind;
        frmMyBrowse = ui::createForm<TfrmMyBrowse>();
        frmMyBrowse->show();
        return *frmMyBrowse;
    }

    QMainWindow window;
    // Has no delete of its own: setCentralWidget makes the window its owner.
    QMdiArea* area = new QMdiArea;
    RegisterBrowserLinks saved;
};

// Goes through the register's Add and Edit buttons instead of calling the editors, which checks
// that the links lead each kind to its own editor and that the browser's rows follow each save.
TEST_F(RegisterDocumentTest, TheRegisterAddsAndEditsContractsAndNoticesThroughTheirEditors)
{
    const int kowal = employee("Kowal");
    open();
    {
        TfrmMyBrowse& b = browse(bkUmowaOprace);
        test::ModalDriver modal;
        modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { choosePerson(p, kowal); });
        modal.expect<TfrmEditUmowa>([](TfrmEditUmowa& e) {
            e.ContractData->fieldByName(QStringLiteral("RodzajUmowy")).setAsString("kierowca");
            e.btnOK->click();
        });
        b.btnDodaj->click();
        EXPECT_EQ(modal.pending(), 0);
        ASSERT_EQ(b.srcBrowse->dataset()->recordCount(), 1);
        // Editing queues no picker script, since the contract already has its employee.
        modal.expect<TfrmEditUmowa>([](TfrmEditUmowa& e) {
            EXPECT_EQ(e.pnlNazwisko->text(), QStringLiteral("Kowal Jan"));
            e.ContractData->fieldByName(QStringLiteral("RodzajUmowy")).setAsString("magazynier");
            e.btnOK->click();
        });
        b.btnEdycja->click();
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(
            yd->scalar(QStringLiteral("SELECT RodzajUmowy FROM \"f0009Y&D\""), {}, firm).toString(),
            QStringLiteral("magazynier"));
    }
    const int umowa
        = yd->scalar(QStringLiteral("SELECT IDKey FROM \"f0009Y&D\""), {}, firm).toInt();
    // The next call to browse replaces the global pointer, so the contract browser is freed here.
    // Its reference b went out of scope with the block above.
    frmMyBrowse->free();
    frmMyBrowse = nullptr;
    TfrmMyBrowse& b = browse(bkWypowiedzUmowaOprace);
    test::ModalDriver modal;
    modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) { chooseContract(p, umowa); });
    modal.expect<TfrmEditWypWarunkow>([](TfrmEditWypWarunkow& e) {
        for (const char* f : {"WYPOW_WARUNKI", "PRZYCZYNA_1", "NOWE_WARUNKI_1"})
            e.DocumentData->fieldByName(QLatin1String(f)).setAsString(QStringLiteral("x"));
        e.btnOK->click();
    });
    b.btnDodaj->click();
    ASSERT_EQ(b.srcBrowse->dataset()->recordCount(), 1);
    modal.expect<TfrmEditWypWarunkow>([](TfrmEditWypWarunkow& e) {
        EXPECT_EQ(e.pnlNazwisko->text(), QStringLiteral("Jan Kowal"));
        // The contract cannot be changed on a stored notice; the button to pick one is offered
        // when a notice is added.
        EXPECT_FALSE(e.btnWybierz->isVisible());
        e.DocumentData->fieldByName(QStringLiteral("WYPOW_WARUNKI")).setAsString("y");
        e.btnOK->click();
    });
    b.btnEdycja->click();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(
        yd->scalar(QStringLiteral("SELECT WYPOW_WARUNKI FROM \"F0017Y&D\""), {}, firm).toString(),
        QStringLiteral("y"));
    // The edit changed the existing notice and added no second one.
    EXPECT_EQ(b.srcBrowse->dataset()->recordCount(), 1);
}

} // namespace
