/*
 * Drives the payroll-row browser through its public widgets and handlers against real firm tables,
 * and checks what it enables, shows, writes and asks. A test sets the period and rights, inserts
 * lists and rows, then calls open(), which builds the catalogue, the month modules and the form in
 * that order. The browser, its datasets and the tests share global state: the working year and
 * month, the four right flags, the busy count and the form pointer. The row editor is replaced by
 * callbacks, so a test can look at the browser while an edit is running. Message and dialog
 * expectations are queued before the action that triggers them.
 */
#include "payroll/forms/browseetat.h"

#include "common/widgets/gridsearch.h"
#include "payroll/forms/browselisty.h"
#include "payroll/forms/editlisty.h"
#include "payroll/forms/kopiowanieetatow.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "tests/data/dm1_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QTest>

namespace {

// The order of the members matters, because the tests fill this with bare brace lists: {true,
// false, true, true} means add, delete and view without edit.
struct Rights {
    bool add, edit, del, view;
};

// The payroll-row browser in an MDI frame over DM1 and dtmSQL, March 2004 of
// a firm with the years 2003 and 2004; the user holds every right unless a
// test takes some away.
class BrowseEtatTest : public dm1test::CatalogueTest {
protected:
    // The period is set before anything else because addRow() and the browser read it from the
    // globals. Tests of another year overwrite it in their body and then add that year's own firm
    // record.
    BrowseEtatTest()
    {
        A_Rok = 2004;
        A_Miesiac = 3;
        setRights({true, true, true, true});
        for (int rok : {2003, 2004})
            addFirmRow(QStringLiteral("f0008Y&D"), {{"Rok", rok}});
        // The main window takes ownership of the area here, so the raw pointer needs no delete of
        // its own.
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        window.resize(1200, 700);
        window.show();
    }
    // A test may leave its browser open; it is freed here while the window and the datasets still
    // exist. The registered MDI area is cleared next, since the area dies with the window member
    // and the pointer would otherwise dangle into the next test.
    ~BrowseEtatTest() override
    {
        if (frmBrowseEtat)
            frmBrowseEtat->free();
        ui::setMdiArea(nullptr);
    }

    // Writes all four global flags at once, so nothing is left over from an earlier case. Tests
    // call it before open(), because the browser works out its buttons while opening.
    static void setRights(const Rights& r)
    {
        RightEtatAdd = r.add;
        RightEtatEdit = r.edit;
        RightEtatDelete = r.del;
        RightEtatView = r.view;
    }
    // Adds a basic list for a month of 2004. Day 28 exists in each month, so any value of miesiac
    // from 1 to 12 gives a valid issue date. The year is fixed, so a test of another year has to
    // insert its list itself.
    qint64 addList(bool zatwierdzona, int miesiac = 3)
    {
        return addFirmRow(QStringLiteral("f0012Y&D"),
            {{"Rok", 2004}, {"Miesiac", miesiac}, {"DataWystawienia", QDate(2004, miesiac, 28)},
                {"NazwaListy", QStringLiteral("Podstawowa lista płatnicza")}, {"Podstawowa", 1},
                {"Zatwierdzona", zatwierdzona ? 1 : 0}});
    }
    // The row lands in the period the globals hold at the time of the call, so a test that changes
    // A_Rok must do so first. Further columns go in through `more`.
    qint64 addRow(const QString& name, int pracownik = 1, const QVariantMap& more = {})
    {
        return addPayrollRow({.pracownik = pracownik,
            .rok = A_Rok,
            .miesiac = A_Miesiac,
            .imieNazwisko = name,
            .more = more});
    }
    // Rows and lists have to be in the tables before this call if the browser is to meet them when
    // it opens. A month without a list makes it ask a question during the call, so that answer
    // must be queued beforehand too.
    TfrmBrowseEtat& open()
    {
        createCatalogue();
        createMonthModules();
        // The browser runs the entries of `editor` as they are when it calls.
        frmBrowseEtat = ui::createForm<TfrmBrowseEtat>(
            nullptr, EtatRowEditor{[this] { editor.add(); }, [this](int id) { editor.edit(id); }});
        frmBrowseEtat->show();
        return *frmBrowseEtat;
    }
    // Reads the names from the browser's dataset, not from the table, so a comparison also proves
    // that the dataset was read again after a change.
    QStringList names() { return column(*dtmSQL->qryEtaty, QStringLiteral("ImieNazwisko")); }
    QString cell(const QString& sql) { return yd->scalar(sql, {}, firm).toString(); }

    QMainWindow window;
    QMdiArea* area = new QMdiArea;
    EtatRowEditor editor = EtatRowEditor::Standard();
};

// One combination of rights, list and rows, followed by the caption and the button states expected
// from it.
struct GateCase {
    const char* name;
    Rights rights;
    int list; // -1 none (creation declined), 0 open, 1 approved
    bool rows;
    const char* editCaption;
    bool edit, add, del;
};

// Each case builds its own browser, so no case depends on buttons updated by the one before it.
// The menu entries are checked beside the buttons because both must follow the same decision.
TEST_F(BrowseEtatTest, CommandsFollowRightsAndTheMonthsList)
{
    // The caption and the enabled state are separate results. With add and delete rights but no
    // edit right the caption stays "&Edycja" while the button is off; with the view right alone it
    // becomes "&Podgląd" and the button is on, as long as there is a row to look at.
    const GateCase cases[] = {
        {"every right, open list", {true, true, true, true}, 0, true, "&Edycja", true, true, true},
        {"open list, no rows", {true, true, true, true}, 0, false, "&Edycja", false, true, false},
        {"approved list", {true, true, true, true}, 1, true, "&Podgląd", true, false, false},
        {"approved list, no rows", {true, true, true, true}, 1, false, "&Podgląd", false, false,
            false},
        {"no list", {true, true, true, true}, -1, true, "&Podgląd", true, false, false},
        {"view right only", {false, false, false, true}, 0, true, "&Podgląd", true, false, false},
        {"edit right only", {false, true, false, true}, 0, true, "&Edycja", true, false, false},
        {"add and delete only", {true, false, true, true}, 0, true, "&Edycja", false, true, true},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        setRights(c.rights);
        // The firm's tables outlive the catalogue reset at the end of the loop, so the list and
        // the rows of the previous case are removed by hand.
        yd->execSql(QStringLiteral("DELETE FROM \"f0012Y&D\""), {}, firm);
        yd->execSql(QStringLiteral("DELETE FROM \"f0001Y&D\""), {}, firm);
        if (c.list >= 0)
            addList(c.list == 1);
        if (c.rows)
            addRow(QStringLiteral("Kowalski Jan"));
        test::MessageResponder messages;
        // The question comes up only when the month has no list. The No given here leaves the
        // month without one, which is the state the case describes.
        if (c.list < 0)
            messages.expect(
                QStringLiteral("Brak zdefiniowanej listy płatniczej."), ui::MsgButton::No);
        TfrmBrowseEtat& b = open();
        // Both an approved list (1) and no list at all (-1) lock the month; an open list (0) is
        // the one state that leaves it unlocked.
        EXPECT_EQ(b.MiesiacZablokowany(), c.list != 0);
        EXPECT_EQ(b.bbtEdit->text(), QString::fromUtf8(c.editCaption));
        EXPECT_EQ(b.Edycja1->text(), QString::fromUtf8(c.editCaption));
        EXPECT_EQ(b.bbtEdit->isEnabled(), c.edit);
        EXPECT_EQ(b.Edycja1->isEnabled(), c.edit);
        EXPECT_EQ(b.bbtDodaj->isEnabled(), c.add);
        EXPECT_EQ(b.Dodaj1->isEnabled(), c.add);
        EXPECT_EQ(b.bbtUsun->isEnabled(), c.del);
        EXPECT_EQ(b.Usun1->isEnabled(), c.del);
        EXPECT_EQ(b.bbnPrzekopuj->isEnabled(), c.add) << "the copy follows add";
        b.free();
        // The pointer is cleared so that the fixture's destructor does not free the same form
        // again. The catalogue goes after the form, because the form works on its datasets, and
        // open() then creates both anew.
        frmBrowseEtat = nullptr;
        catalogue.reset();
    }
}

// The keys reach the grid directly and so bypass the disabled buttons; the handlers behind them
// have to check the rights themselves.
TEST_F(BrowseEtatTest, AViewOnlyUserCannotAddOrDeleteByKeys)
{
    addList(false);
    addRow(QStringLiteral("Kowalski Jan"));
    setRights({false, false, false, true});
    int added = 0;
    editor.add = [&] { ++added; };
    TfrmBrowseEtat& b = open();
    // No confirmation, no editor: a box or a form would fail the test.
    QTest::keyClick(b.grdBrowse, Qt::Key_Insert);
    QTest::keyClick(b.grdBrowse, Qt::Key_Delete);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(names(), QStringList{QStringLiteral("Kowalski Jan")});
}

TEST_F(BrowseEtatTest, AMonthWithoutAListGetsOneThroughTheListEditor)
{
    addRow(QStringLiteral("Kowalski Jan"));
    test::MessageResponder messages;
    test::ModalDriver driver;
    // The question and the editor both appear while open() runs, so both answers are prepared
    // before it.
    messages.expect(
        QStringLiteral("Czy zdefiniować listę płatniczą dla tego miesiąca ?"), ui::MsgButton::Yes);
    driver.expect<TfrmEditListy>([](TfrmEditListy& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Nowa Lista Płatnicza"));
        e.DataWystawienia->setDate(QDate(2004, 3, 31));
        e.BitBtn1->click();
    });
    TfrmBrowseEtat& b = open();
    EXPECT_FALSE(b.MiesiacZablokowany());
    EXPECT_EQ(b.bbtEdit->text(), QStringLiteral("&Edycja"));
    EXPECT_TRUE(b.bbtDodaj->isEnabled());
    EXPECT_EQ(frmBrowseListy, nullptr) << "the list browser made for it is gone again";
    // Month and approval flag are joined into one string: "3/0" is a list for March that is not
    // approved. A second row would not show here, as a scalar reads one value.
    EXPECT_EQ(cell(QStringLiteral("SELECT Miesiac || '/' || Zatwierdzona FROM \"f0012Y&D\"")),
        QStringLiteral("3/0"));

    // Approving the list turns the browser to viewing at its next update.
    yd->execSql(QStringLiteral("UPDATE \"f0012Y&D\" SET Zatwierdzona = 1"), {}, firm);
    // The approval went straight into the table by SQL and no dataset is refreshed here, so this
    // call has to find the new state by itself.
    b.UpdateButtons();
    EXPECT_EQ(b.bbtEdit->text(), QStringLiteral("&Podgląd"));
    EXPECT_FALSE(b.bbtDodaj->isEnabled());
}

// The refusal is remembered for the period. Activating and updating the browser again must not
// bring the question back, or the user could not work in it; a change of the working month makes
// the remembered answer void.
TEST_F(BrowseEtatTest, ADeclinedListIsNotAskedForAgainInTheSamePeriod)
{
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Brak zdefiniowanej listy płatniczej."), ui::MsgButton::No);
    TfrmBrowseEtat& b = open();
    b.FormActivate();
    b.UpdateButtons();
    EXPECT_TRUE(b.MiesiacZablokowany());
    EXPECT_EQ(messages.shown().size(), 1);
    // Changing the global month is enough; the browser compares the period at its next update,
    // with no call to tell it.
    A_Miesiac = 4;
    messages.expect(QStringLiteral("Brak zdefiniowanej listy płatniczej."), ui::MsgButton::No);
    b.UpdateButtons();
    EXPECT_EQ(messages.shown().size(), 2) << "another month asks again";
}

TEST_F(BrowseEtatTest, AddAndEditRunTheEditorWithTheBrowsersStepsAround)
{
    addList(false);
    addRow(QStringLiteral("Adamski Piotr"), 1);
    const qint64 nowak = addRow(QStringLiteral("Nowak Anna"), 2);
    addRow(QStringLiteral("Zieliński Jan"), 3);
    // The busy count is global, so the test compares with its value at the start and not with
    // zero.
    const int busy = BusyCount;
    TfrmBrowseEtat& b = open();
    EXPECT_EQ(b.lblIloscPrac->text(), QStringLiteral("3"));

    // Set after open() and still used, since the form calls through the member. The checks run
    // inside the click, while the browser is in the middle of its add step.
    editor.add = [&] {
        EXPECT_TRUE(b.EdytorOtwarty());
        EXPECT_EQ(BusyCount, busy + 1);
        EXPECT_EQ(DM1->PersonFilterMode, 1) << "the picker offers employees not archived";
        addRow(QStringLiteral("Bąk Ewa"), 4);
    };
    // Set to another value first, so that the 1 seen inside the callback must come from the
    // browser.
    DM1->PersonFilterMode = 0;
    b.bbtDodaj->click();
    EXPECT_FALSE(b.EdytorOtwarty());
    EXPECT_EQ(BusyCount, busy);
    // The new row stands between Adamski and Nowak, which shows that the rows were read again in
    // name order and not merely extended at the end.
    EXPECT_EQ(names(),
        (QStringList{QStringLiteral("Adamski Piotr"), QStringLiteral("Bąk Ewa"),
            QStringLiteral("Nowak Anna"), QStringLiteral("Zieliński Jan")}));
    EXPECT_EQ(b.lblIloscPrac->text(), QStringLiteral("4"));

    // Edit gets the grid's row and comes back to it.
    ASSERT_TRUE(dtmSQL->qryEtaty->locate(QStringLiteral("Id"), nowak));
    int edited = 0;
    editor.edit = [&](int id) {
        edited = id;
        EXPECT_TRUE(b.EdytorOtwarty());
        // Moves the cursor away to Adamski on purpose. Finding Nowak current afterwards then
        // proves that the browser went back to the row by its Id.
        dtmSQL->qryEtaty->first();
    };
    b.EdycjaClick();
    EXPECT_EQ(edited, nowak);
    EXPECT_EQ(dtmSQL->qryEtaty->fieldByName(QStringLiteral("Id")).asInteger(), nowak);

    // An editor that fails still gives the flag and the count back.
    editor.edit = [](int) { throw sys::Error(QStringLiteral("Edytor nie wystartował.")); };
    {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Edytor nie wystartował."));
        b.bbtEdit->click();
    }
    EXPECT_FALSE(b.EdytorOtwarty());
    EXPECT_EQ(BusyCount, busy);
    EXPECT_TRUE(b.bbtEdit->isEnabled());
}

// Absences of the deleted row's employee and others: kind, settlement month,
// employee, option string before and after.
struct AbsenceCase {
    int typDnia;
    int miesiac;
    int pracownik;
    // The third character is the flag for calculating again. The others must survive: "10000"
    // becomes "10100", and "00" stays as it is because it has no third character.
    const char* before;
    const char* after;
};

// Deleting a row takes back its settlement, so the absences it settled have to be marked for
// calculation again. An absence counts when employee, settlement month and year match the row and
// its kind is one of those settled; the table varies these conditions, apart from the year, one at
// a time.
TEST_F(BrowseEtatTest, DeleteReleasesTheSettledAbsencesOfTheRow)
{
    addList(false);
    const qint64 row = addRow(QStringLiteral("Kowalski Jan"), 7);
    addRow(QStringLiteral("Nowak Anna"), 8);
    const AbsenceCase cases[] = {
        {1, 3, 7, "00000", "00100"}, // sickness: to be calculated again
        {21, 3, 7, "10000", "10100"}, {36, 3, 7, "00000", "00100"},
        {3, 3, 7, "00000", "00000"}, // a kind the row does not settle
        {37, 3, 7, "00000", "00000"}, {2, 3, 7, "00100", "00100"}, // already to be calculated
        {1, 2, 7, "00000", "00000"}, // another settlement month
        {1, 3, 8, "00000", "00000"}, // another employee
        {1, 3, 7, "00", "00"}, // too short to hold the flag
    };
    // Filled in the order of the cases, so ids[i] and cases[i] belong together in the check below.
    QList<qint64> ids;
    for (const AbsenceCase& c : cases)
        ids << addFirmRow(QStringLiteral("f0011Y&D"),
            {{"IDPracownika", c.pracownik}, {"TypDnia", c.typDnia}, {"MiesiacRozLicz", c.miesiac},
                {"RokRozliczenia", 2004}, {"OpcjeNieObecnosci", QString::fromLatin1(c.before)}});
    TfrmBrowseEtat& b = open();
    // The delete works on the dataset's current row, so the cursor is put on employee 7
    // explicitly.
    ASSERT_TRUE(dtmSQL->qryEtaty->locate(QStringLiteral("Id"), row));
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Czy na pewno chcesz skasować dane "), ui::MsgButton::No);
    b.bbtUsun->click();
    EXPECT_EQ(names().size(), 2) << "No deletes nothing";

    messages.expect(QStringLiteral("Czy na pewno chcesz skasować dane "), ui::MsgButton::Yes);
    // The first attempt used the button and this one uses the key; both must lead to the same
    // question.
    QTest::keyClick(b.grdBrowse, Qt::Key_Delete);
    EXPECT_EQ(names(), QStringList{QStringLiteral("Nowak Anna")});
    EXPECT_EQ(b.lblIloscPrac->text(), QStringLiteral("1"));
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(cell(QStringLiteral("SELECT OpcjeNieObecnosci FROM \"f0011Y&D\" WHERE ID = %1")
                           .arg(ids[i])),
            QString::fromLatin1(cases[i].after))
            << "case " << i;
    // Calls the deleting function directly with an Id that no longer exists: it reports false and
    // does not throw.
    EXPECT_FALSE(UsunEtat(*yd, firm, int(row))) << "a row that is gone";
}

// The delete touches two tables, the payroll rows and the absences. When the write is refused,
// neither may keep half of the change.
TEST_F(BrowseEtatTest, AFailedDeleteSaysSoAndChangesNothing)
{
    addList(false);
    addRow(QStringLiteral("Kowalski Jan"), 7);
    const qint64 absence = addFirmRow(QStringLiteral("f0011Y&D"),
        {{"IDPracownika", 7}, {"TypDnia", 1}, {"MiesiacRozLicz", 3}, {"RokRozliczenia", 2004},
            {"OpcjeNieObecnosci", QStringLiteral("00000")}});
    TfrmBrowseEtat& b = open();
    // Another workstation writes to the firm meanwhile.
    db::Session other(QStringLiteral("other"));
    other.attach(firm, db::FolderKind::Firm);
    // A short wait lets the blocked write give up quickly, so the test does not sit out the normal
    // timeout.
    yd->setBusyTimeout(50);
    {
        // The transaction holds the firm's write lock until the end of this block. The delete has
        // to run inside the block, and the checks come after it, when the lock is gone.
        const db::Transaction writing(other);
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Czy na pewno chcesz skasować dane "), ui::MsgButton::Yes)
            .expect(
                QStringLiteral("Nie udało się usunąć danych etatowych pracownika Kowalski Jan."));
        b.UsunClick();
    }
    EXPECT_EQ(names(), QStringList{QStringLiteral("Kowalski Jan")});
    EXPECT_EQ(cell(QStringLiteral("SELECT OpcjeNieObecnosci FROM \"f0011Y&D\" WHERE ID = %1")
                       .arg(absence)),
        QStringLiteral("00000"));
    EXPECT_TRUE(b.bbtUsun->isEnabled());
}

TEST_F(BrowseEtatTest, TheSidePanelAndTheStatusFollowTheGridRow)
{
    addList(false);
    // The amounts are all different, so a label bound to the wrong field cannot show the right
    // text by chance.
    addRow(QStringLiteral("Adamski Piotr"), 1,
        {{"Przychod", 5000.0}, {"Podatek", 400.0}, {"SkladkaPobrana", 388.25},
            {"SkladkaOdliczona", 333.4}, {"PlacaZasadnicza", 4500.0}});
    addRow(QStringLiteral("Nowak Anna"), 2, {{"Przychod", 3000.5}, {"Podatek", 250.0}});
    TfrmBrowseEtat& b = open();
    const auto shown = [&b](const char* field) {
        for (const auto& [name, label] : b.Informacje)
            if (name == QLatin1String(field))
                return label->text();
        return QStringLiteral("<none>");
    };
    db::Dataset& rows = *dtmSQL->qryEtaty;
    EXPECT_EQ(b.EtatyCaptionPanel->text(), QStringLiteral(" Adamski Piotr"));
    EXPECT_EQ(shown("Przychod"), rows.fieldByName(QStringLiteral("Przychod")).displayText());
    // Without this check two empty strings would count as a match in the line above.
    EXPECT_FALSE(shown("Przychod").isEmpty());
    EXPECT_EQ(
        b.lblPobrana->text(), rows.fieldByName(QStringLiteral("SkladkaPobrana")).displayText());
    EXPECT_EQ(
        b.lblOdliczona->text(), rows.fieldByName(QStringLiteral("SkladkaOdliczona")).displayText());
    const QString first = shown("Przychod");
    // Moves the dataset and not the grid: the panel has to follow the current record whatever
    // moved it.
    rows.next();
    EXPECT_EQ(b.EtatyCaptionPanel->text(), QStringLiteral(" Nowak Anna"));
    EXPECT_NE(shown("Przychod"), first);
    EXPECT_EQ(shown("Podatek"), rows.fieldByName(QStringLiteral("Podatek")).displayText());
    QStringList titles;
    for (int i = 0; i < b.grdBrowse->columnCount(); ++i)
        titles << b.grdBrowse->column(i)->title();
    EXPECT_EQ(titles.size(), 35);
    EXPECT_EQ(titles.mid(0, 3),
        (QStringList{QStringLiteral("NAZWISKO IMIĘ"), QStringLiteral("PŁACA ZAS."),
            QStringLiteral("POTR. CHOR.")}));
    // Columns 13 to 15 are where the two contributions meet the first allowance, so a column lost
    // or added before them shifts this slice.
    EXPECT_EQ(titles.mid(13, 3),
        (QStringList{QStringLiteral("Składka Pobrana"), QStringLiteral("Składka Odliczona"),
            QStringLiteral("Dod. 1")}));
    EXPECT_EQ(titles.last(), QStringLiteral("Potr. 10"));
}

TEST_F(BrowseEtatTest, BeforeTwoThousandThreeTheHealthLabelsShowTheFundSums)
{
    // Changed before addRow(), which takes the year from here. The list is inserted by hand
    // further down because addList() writes 2004.
    A_Rok = 2002;
    addFirmRow(QStringLiteral("f0008Y&D"), {{"Rok", 2002}});
    addFirmRow(QStringLiteral("f0012Y&D"),
        {{"Rok", 2002}, {"Miesiac", 3}, {"DataWystawienia", QDate(2002, 3, 28)},
            {"Zatwierdzona", 0}});
    addRow(QStringLiteral("Adamski Piotr"), 1,
        {{"KwotaKasyChorych", 120.0}, {"KwotaOdliczonaKCH", 100.0}, {"SkladkaPobrana", 1.0},
            {"SkladkaOdliczona", 90.0}, {"SkladkaOdliczonaDodat", 5.0}});
    TfrmBrowseEtat& b = open();
    db::Dataset& rows = *dtmSQL->qryEtaty;
    EXPECT_EQ(b.lblPobrana->text(), rows.fieldByName(QStringLiteral("SumKCH")).displayText());
    EXPECT_EQ(b.lblOdliczona->text(), rows.fieldByName(QStringLiteral("SumOdlKCH")).displayText());
    // Guards the comparison above: if both fields displayed the same text, a label bound to the
    // wrong one would pass unnoticed.
    EXPECT_NE(
        b.lblOdliczona->text(), rows.fieldByName(QStringLiteral("SkladkaOdliczona")).displayText());
}

TEST_F(BrowseEtatTest, TheErrorPanelShowsHidesAndRemembersItsKeys)
{
    addList(false);
    addRow(QStringLiteral("Kowalski Jan"));
    TfrmBrowseEtat& b = open();
    EXPECT_FALSE(b.pnlRaportBledow->isVisible());
    EXPECT_FALSE(b.ZapiszDoPliku1->isEnabled());
    ListaBledow& panel = b.PanelBledow();
    // The callback supplies the employee's name, which ends up as the last part of each line on
    // the panel.
    RaportBledow report([] { return QStringLiteral("Kowalski Jan"); });
    report.UstawPrzegladarke(&b);
    report.AddBladFmt(bledy::BrakKalendarza);
    report.AddBladFmt(bledy::BrakDanychStalych, {2004});
    EXPECT_TRUE(b.pnlRaportBledow->isVisible());
    EXPECT_TRUE(b.ZapiszDoPliku1->isEnabled());
    EXPECT_TRUE(b.WyczyscListe1->isEnabled());
    // A line holds its running number, the error code, the text and the employee, parted by "|".
    // The year 2004 handed to the second error is filled into its text.
    EXPECT_EQ(panel.Linie(),
        (QStringList{QStringLiteral("1|2100|Pracownik nie ma utworzonego kalendarza w bieżącym "
                                    "roku. Kalendarz tworzy przycisk „Utwórz kalendarz "
                                    "pracownika” na zakładce „Nieobecności” karty otwartej "
                                    "przyciskiem „Edycja” w Kartoteki › Pracownik, albo pozycja "
                                    "„Kalendarze” menu podręcznego tej kartoteki.|Kowalski Jan"),
            QStringLiteral("2|1105|Błąd! Brak danych stałych na rok 2004|Kowalski Jan")}));
    EXPECT_EQ(b.lbxRaportBledow->model()->rowCount(), 2);
    test::keepScreenshot(&window, QStringLiteral("browseetat_errors"));

    // "X": hidden and emptied; the same error of the same employee stays out.
    b.sbtnCloseRaportBledow->click();
    EXPECT_FALSE(b.pnlRaportBledow->isVisible());
    report.AddBladFmt(bledy::BrakKalendarza);
    EXPECT_TRUE(panel.Linie().isEmpty());

    // Cleared: it comes in again.
    report.AddBladFmt(bledy::BrakDanychStalych, {2004});
    EXPECT_TRUE(panel.Linie().isEmpty());
    // An error not seen before opens the panel again, and gives the clearing command below
    // something to clear.
    report.AddBlad(0, QStringLiteral("Uwaga"));
    EXPECT_TRUE(b.pnlRaportBledow->isVisible());
    {
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Wyczyścić listę błędów?"), ui::MsgButton::Yes);
        b.WyczyscListe1->trigger();
    }
    EXPECT_FALSE(b.WyczyscListe1->isEnabled());
    // Clearing, unlike closing, forgets the keys too, so the error refused a few steps earlier is
    // accepted and is the single line.
    report.AddBladFmt(bledy::BrakKalendarza);
    EXPECT_EQ(panel.Linie().size(), 1);
}

TEST_F(BrowseEtatTest, PrintsStayOffWithoutTheMainWindowsLaunchersAndCloseWaitsForTheEditor)
{
    addList(false);
    addRow(QStringLiteral("Kowalski Jan"));
    TfrmBrowseEtat& b = open();
    // The menu is never popped up in the test, so its signal is sent by hand to run what prepares
    // the entries.
    emit b.Wydruki1->aboutToShow();
    // A group with a submenu may stay enabled; an entry without one would start a print and has to
    // be off.
    for (QAction* group : b.Wydruki1->actions())
        EXPECT_FALSE(group->isEnabled() && !group->menu()) << group->text().toStdString();
    EXPECT_EQ(b.btnWydruki->menu(), b.Wydruki1);

    // Starts as true, so the test also fails if the editor callback never runs.
    bool closedInside = true;
    editor.edit = [&](int) { closedInside = frmBrowseEtat->close(); };
    b.EdycjaClick();
    EXPECT_FALSE(closedInside) << "closing is ignored while the editor runs";
    EXPECT_EQ(frmBrowseEtat, &b);
}

} // namespace

namespace {

// "&Kopiuj " runs the copy dialog over the month; the new rows show in the
// browser and the employees whose yearly settings are missing are listed on
// its error panel.
TEST_F(BrowseEtatTest, CopyButtonMakesTheMonthsRows)
{
    // February is the month copied from. March needs an open list of its own, because the copy
    // button follows the right to add and that is off in a locked month.
    addList(false, 2);
    addList(false, 3);
    const qint64 a = test::makeEmployee(*yd, firm, {.nazwisko = QStringLiteral("Adamski")});
    const qint64 b = test::makeEmployee(*yd, firm, {.nazwisko = QStringLiteral("Bednarz")});
    // Calls the base helper directly: addRow() would put the rows into March, the working month,
    // and not into February.
    for (qint64 id : {a, b})
        addPayrollRow({.pracownik = int(id), .rok = 2004, .miesiac = 2});
    TfrmBrowseEtat& browser = open();
    ASSERT_TRUE(browser.bbnPrzekopuj->isEnabled());
    test::ModalDriver modals;
    modals.expect<TfrmKopiowanieetatow>([](TfrmKopiowanieetatow& d) {
        EXPECT_EQ(d.mmdFrom.recordCount(), 2);
        d.cbxAutoCalc->setChecked(false);
        d.bbnAllFrom->click();
        d.bbnKopuj->click();
    });
    browser.bbnPrzekopuj->click();
    // Nothing pending means that the dialog really opened and its callback ran; otherwise the
    // checks in it would be skipped silently.
    EXPECT_EQ(modals.pending(), 0);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Adamski Jan"), QStringLiteral("Bednarz Jan")}));
    EXPECT_TRUE(browser.PanelBledow().Widoczna());
    EXPECT_EQ(browser.PanelBledow().Linie().size(), 2);
    EXPECT_TRUE(browser.PanelBledow().Linie().value(0).contains(QStringLiteral("1100")));
}

} // namespace
