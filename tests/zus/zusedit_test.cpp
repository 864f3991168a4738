/*
 * Drives the ZUS registration, payer and report editors through their own buttons against a test
 * database, then reads the tables by SQL to see what was stored. ZusEditTest sets the firm and the
 * working month, ZusReportTest adds the yearly values and a payroll list, and ZusReportRunTest
 * calls the report filling without windows. A window test queues its handlers and message answers
 * first, because ShowAdd or ShowEdit runs them before it returns, and the stored rows are checked
 * afterwards. BrowseKind, A_Rok, A_Miesiac and currentFirm are globals shared with the code under
 * test, so they have to be right before a form is made.
 */
#include "admin/qvfirm.h"
#include "common/forms/shblad.h"
#include "common/globvar.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "data/dmprx_st.h"
#include "hr/absences/absencelist.h"
#include "hr/findperson.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/numericedit.h"
#include "tests/data/dm1_fixture.h"
#include "tests/fixture/rows.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"
#include "zus/dlgaddzus.h"
#include "zus/edraport.h"
#include "zus/edzglpl.h"
#include "zus/edzglub.h"
#include "zus/zusfill.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using ui::ModalResult;
using ui::MsgButton;

// Decodes a narrow literal as UTF-8, so texts with Polish letters compare correctly. QLatin1String
// would turn each byte into a character of its own: the letter "ł" takes two bytes and would
// become two wrong characters. Plain ASCII literals can use QStringLiteral or QLatin1String
// instead.
QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// A firm with the catalogue and the register module, the insured-person
// registrations as the browse kind and the working month May 2005.
class ZusEditTest : public dm1test::CatalogueTest {
protected:
    // GoogleTest builds a new fixture object for each test, so these globals are set again before
    // each test body, whatever the previous test did to them. The base class is already
    // constructed here, which is why a dictionary row can be added at the end.
    ZusEditTest()
    {
        // The working year and month come back in many expectations: Rok 2005 and Miesiac 5 on new
        // documents, and the ending 052005 of a report's RaportIdent.
        A_Rok = 2005;
        A_Miesiac = 5;
        ZgloszenieGroupAdd = false;
        // The date handed to the filler as the day of filling; the "flags" case expects 2005-05-20
        // in DataWypelnienia, without the time of day.
        ZgloszenieDate = QDateTime(QDate(2005, 5, 20), QTime(10, 0));
        // 0 stands for a legal person and 1 for a natural one. The filling test switches it per
        // case, since with 0 the payer's PESEL, names and birth date have to stay empty on the
        // document.
        currentFirm.Rodzaj = 0;
        // The dashes are there on purpose: documents are expected to carry the NIP as 1234567890,
        // while the REGON below keeps its dash in the registration of the "legal person" case.
        currentFirm.NIP = QStringLiteral("123-456-78-90");
        currentFirm.REGON = QStringLiteral("12-345");
        currentFirm.NazwaSkrocona = text("Żółw sp. z o.o.");
        currentFirm.KodDokumentu = QStringLiteral("1");
        currentFirm.SeriaDokumentu = QStringLiteral("AB123");
        currentFirm.PESEL = QStringLiteral("70050612345");
        currentFirm.Nazwisko = QStringLiteral("Kowalski");
        currentFirm.ImiePierwsze = QStringLiteral("Jan");
        currentFirm.DataUrodzenia = QDate(1970, 5, 6);
        // One half as numerator 1 and denominator 2. The two parts differ so that a swap would
        // show: WymiarcasuPracyL must be 1 and WymiarcasuPracyM 2.
        workTime = int(addDictionaryRow(QStringLiteral("d0018Y&D"),
            {{QStringLiteral("NAZWAETATU"), QStringLiteral("1/2")}, {QStringLiteral("LICZNIK"), 1},
                {QStringLiteral("MIANOWNIK"), 2}}));
    }

    void open()
    {
        // The fixture keeps ownership of the module and dmPrx_St only borrows it, so code that
        // goes through the global works only between this call and the end of the test.
        createCatalogue();
        module = std::make_unique<TdmPrx_St>();
        dmPrx_St = module.get();
        // Only a starting value. Payer and report tests overwrite it right after open(), before
        // they ask for the browse dataset or make a form; setting it before open() would be lost
        // here.
        BrowseKind = bkZUS_ZglUbezp_Browse;
    }

    // Drops the module before the base class tears down what it was built on. The datasets that a
    // derived fixture declares are gone even earlier, because C++ destroys derived members before
    // this destructor runs.
    ~ZusEditTest() override { module.reset(); }

    // Adds an employee and returns its id. `more` holds extra card columns by name; two of them
    // get a default when left out: the work time becomes the one-half row of the constructor and
    // the first name becomes Jan.
    int person(const char* surname, QVariantMap more = {})
    {
        // A work time given by the test wins, even one that the dictionary lacks: the card with
        // 999 keeps 999, which lets a test see what a failed lookup does.
        if (!more.contains(QStringLiteral("WymiarPracy")))
            more.insert(QStringLiteral("WymiarPracy"), workTime);
        // take() removes the key as well as reading it, because the first name travels in its own
        // member and must not be passed a second time in `more`. A missing key gives an invalid
        // variant, whose text is empty, and so the default Jan.
        const QString name = more.take(QStringLiteral("ImiePierwsze")).toString();
        return int(addEmployee({.nazwisko = text(surname),
            .imiePierwsze = name.isEmpty() ? QStringLiteral("Jan") : name,
            .more = more}));
    }

    // Counts the registrations of insured persons. The default condition 1 is true for any row, so
    // the plain count() includes the family members as well as the documents they belong to.
    int count(const QString& where = QStringLiteral("1"))
    {
        return yd
            ->scalar(
                QStringLiteral("SELECT COUNT(*) FROM \"f0020Y&D\" WHERE %1").arg(where), {}, firm)
            .toInt();
    }
    // Reads one column of a stored registration. The default condition takes the row without a
    // parent, that is the document and not a family member. There is no ORDER BY, so it suits
    // tests where a single row matches.
    QVariant stored(const char* column, const QString& where = QStringLiteral("WhoParent IS NULL"))
    {
        // Both texts are put in by one arg() call, so a percent sign inside the condition would
        // not be taken for a placeholder. The column name is quoted in the SQL and has to match
        // the table's column.
        return yd->scalar(
            QStringLiteral("SELECT \"%1\" FROM \"f0020Y&D\" WHERE %2").arg(text(column), where), {},
            firm);
    }

    // The picker of a new registration: choose `id`, or close without a
    // choice when it is 0.
    static void choose(test::ModalDriver& modal, int id)
    {
        // Only queues the handler; it runs later, when the form's ShowAdd opens the picker. The id
        // is captured by value because choose() has returned long before that.
        modal.expect<TfrmFindPerson>([id](TfrmFindPerson& p) {
            if (id == 0)
                return ModalResult::Cancel;
            // A single registration takes a single person, so the grid must not allow several
            // marks here.
            EXPECT_FALSE(p.rdbgPerson->multiSelect());
            EXPECT_TRUE(p.tblPerson.locate(QStringLiteral("Id"), id));
            // The current row was moved by code and not by a user, so the button states are
            // brought up to date by hand. A Qt button that is disabled ignores click(), and the
            // picker would then stay open.
            p.UpdateButtons();
            p.btnWybierz->click();
            return ModalResult::None;
        });
    }

    // The browser stands on the stored document.
    void standOnDocument()
    {
        // The dataset may have been opened before the form wrote its document, so an open one is
        // read again and a closed one is opened. Going to the first row is enough where the
        // register holds a single document.
        db::Dataset* browse = DmPrcGetBrowseSrc();
        if (browse->isActive())
            browse->refresh();
        else
            browse->open();
        browse->first();
    }

    // Null until open() is called.
    std::unique_ptr<TdmPrx_St> module;
    // Id of the one-half work time in the dictionary, put on each card that person() adds without
    // a work time of its own.
    int workTime = 0;
};

// ---- filling from the card ----

TEST_F(ZusEditTest, RegistrationIsFilledFromTheCardFirmAndWorkTime)
{
    // One card and payer with the columns expected from them. `mode` is cast to TFindPersonMode
    // and decides the document kind, while `rodzaj` and `kodDokumentu` go into currentFirm before
    // the filling.
    struct Case {
        const char* name;
        int mode;
        QVariantMap card;
        int rodzaj;
        const char* kodDokumentu;
        // column -> expected text ("<null>" for empty)
        std::vector<std::pair<const char*, const char*>> expected;
    };
    // The same text as the loop below writes for a null field. A null therefore differs from an
    // empty string, which would be shown as nothing at all.
    const char* N = "<null>";
    // The first four cases test the lower limits of the two dates. Hired on 1995-03-15 gives
    // 1998-12-31 and 1999-01-01, hired on 2004-05-02 keeps that day in both, and no hiring date
    // gives the limits themselves. A hiring on 1998-12-31 shows the limits apart: the first date
    // stays and the second still moves to 1999-01-01. The other cases test clean-up, such as "ab
    // 123456" giving the number 123456, 00-950 giving 00950 and the disability code 02 giving 2.
    const Case cases[] = {
        {"hired 1995", 8, {{"DataZatrudnienia", QDate(1995, 3, 15)}}, 0, "1",
            {{"DataObowiazkuUbezpieczeni", "1998-12-31"}, {"DataPowstaniaObowUb", "1999-01-01"},
                {"DatazawarciaUmowyKCH", "1999-01-01"}, {"TypDeklaracji", "1"}}},
        {"hired on the social floor", 9, {{"DataZatrudnienia", QDate(1998, 12, 31)}}, 0, "1",
            {{"DataObowiazkuUbezpieczeni", "1998-12-31"}, {"DataPowstaniaObowUb", "1999-01-01"},
                {"TypDeklaracji", "2"}}},
        {"hired 2004", 25, {{"DataZatrudnienia", QDate(2004, 5, 2)}}, 0, "1",
            {{"DataObowiazkuUbezpieczeni", "2004-05-02"}, {"DataPowstaniaObowUb", "2004-05-02"},
                {"DatazawarciaUmowyKCH", "2004-05-02"}, {"TypDeklaracji", "6"}}},
        {"never hired", 11, {}, 0, "1",
            {{"DataObowiazkuUbezpieczeni", "1998-12-31"}, {"DataPowstaniaObowUb", "1999-01-01"},
                {"TypDeklaracji", "4"}}},
        {"identity card and addresses", 8,
            {{"DowodOsobisty", "ab 123456"}, {"KodPocztowy", "00-950"}, {"NIP", "123-456-78-90"},
                {"Plec", true}, {"ImiePierwsze", text("łucja")}, {"KodNiepelnosprawnosci", "02"},
                {"KorensSkrytkaPocz", "12"}},
            0, "1",
            {{"TypDokumentUb", "1"}, {"SeriaiNumerUb", "123456"},
                {"AdresZameldowKodPocztowy", "00950"}, {"NIPUB", "1234567890"}, {"Plec", "M"},
                {"ImieUb", "ŁUCJA"}, {"KodStopniaNiezdolnosci", "2"}, {"AdresKorensponSP", "12"},
                {"WymiarcasuPracyL", "1"}, {"WymiarcasuPracyM", "2"}}},
        {"no card, a woman, a bad disability code", 8,
            {{"Plec", false}, {"KodNiepelnosprawnosci", "x"}}, 0, "1",
            {{"TypDokumentUb", N}, {"SeriaiNumerUb", N}, {"Plec", "K"},
                {"KodStopniaNiezdolnosci", N}}},
        {"legal person", 8, {}, 0, "1",
            {{"NIP", "1234567890"}, {"Regon", "12-345"}, {"NazwaSkrocona", "ŻÓŁW SP. Z O.O."},
                {"TypDokumentu", N}, {"PESEL", N}, {"Nazwisko", N}, {"ImiePierwsze", N},
                {"SeriaDokumentu", N}, {"DataUrodz", N}}},
        {"natural person", 8, {}, 1, "1",
            {{"TypDokumentu", "1"}, {"PESEL", "70050612345"}, {"Nazwisko", "Kowalski"},
                {"ImiePierwsze", "Jan"}, {"SeriaDokumentu", "AB123"}, {"DataUrodz", "1970-05-06"}}},
        {"natural person with a letter for the document", 8, {}, 1, "A",
            {{"TypDokumentu", N}, {"PESEL", "70050612345"}}},
        {"family registration", 12, {{"KodPocztowy", "00-950"}}, 0, "1",
            {{"TypDeklaracji", "5"}, {"AdresZameldowKodPocztowy", "00950"}, {"NIP", "1234567890"}}},
        {"flags", 8, {}, 0, "1",
            {{"WnoszeOobjeciemUbezpEmer", "0"}, {"WnoszeOobjeciemUbezpRento", "0"},
                {"WnoszeOobjeciemUbezpChoro", "0"}, {"WnoszeOobjeciemUbezpWypad", "1"},
                {"WnoszeOobjeciemUbezpZdrow", "1"}, {"PodlegaUbEmerytal", "1"},
                {"WyrejestrowaniezUBZD", "1"}, {"ZgloszenieUSKCH", "1"}, {"ZgloszenieUS", "0"},
                {"CzykartaStalegoPobytu", "0"}, {"DataWypelnienia", "2005-05-20"}, {"Rok", "2005"},
                {"Miesiac", "5"}}},
        {"a work time the dictionary lacks", 8, {{"WymiarPracy", 999}}, 0, "1",
            {{"WymiarcasuPracyL", N}, {"WymiarcasuPracyM", N}}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVariantMap card;
        for (auto it = c.card.begin(); it != c.card.end(); ++it)
            card.insert(it.key(), it.value());
        // The cards pile up over the cases, all named Nowak, so the person has to be found by id
        // and not by surname.
        const int id = person("Nowak", card);
        currentFirm.Rodzaj = c.rodzaj;
        currentFirm.KodDokumentu = QString::fromLatin1(c.kodDokumentu);
        // Opened anew in each case, after the card was added, so that the new employee is among
        // its rows.
        db::TableDataset people;
        people.setSession(yd.get());
        people.setFolder(firm);
        people.setTableName(QStringLiteral("f0003Y&D"));
        people.open();
        ASSERT_TRUE(people.locate(QStringLiteral("Id"), id));
        // The edit dataset of the module, in which DmPrcAppend starts a new row. The filler below
        // writes into that pending row and leaves the posting to its caller.
        db::Dataset& doc = *DmPrcGetEditSrc();
        DmPrcAppend();
        // A preset the bad disability code must leave alone.
        doc.fieldByName(QStringLiteral("KodStopniaNiezdolnosci")).clear();
        // The work time is looked up outside the filler and passed in as a result. For the card
        // with work time 999 the lookup finds nothing, and both WymiarcasuPracyL and
        // WymiarcasuPracyM are expected to be null.
        FillZgloszenieFromPerson(doc, people, TFindPersonMode(c.mode), currentFirm, ZgloszenieDate,
            ZusFindWorkTime(
                *DM1->tblWymiarPracy, people.fieldByName(QStringLiteral("WymiarPracy")).value()));
        EXPECT_EQ(doc.fieldByName(QStringLiteral("PersonID")).asInteger(), id);
        for (const auto& [column, value] : c.expected) {
            const db::Field& f = doc.fieldByName(QLatin1String(column));
            // Dates and logical values are brought to one written form so that the table can hold
            // plain texts: a date as 2005-05-20, a logical value as 1 or 0. Other types are
            // compared by their own text.
            QString shown = f.isNull() ? QStringLiteral("<null>") : f.asString();
            if (!f.isNull() && f.type() == db::FieldType::Date)
                shown = f.asDate().toString(Qt::ISODate);
            if (!f.isNull() && f.type() == db::FieldType::Boolean)
                shown = f.asBoolean() ? QStringLiteral("1") : QStringLiteral("0");
            EXPECT_EQ(shown, text(value)) << column;
        }
        // The row is dropped instead of posted, which leaves the dataset ready for the next append
        // and the table empty. The count after the loop relies on it.
        DmPrcCancel();
    }
    // Filling alone stores nothing.
    EXPECT_EQ(count(), 0);
}

// ---- ZUA, ZZA, ZWUA ----

TEST_F(ZusEditTest, NewZuaIsFilledSavedEditedAndItsPickerMenusWrite)
{
    // A hiring date after both limits, so the dates on the document come from the card.
    const int nowak = person("Nowak", {{"DataZatrudnienia", QDate(2004, 5, 2)}});
    open();
    {
        // The handlers are used in the order they were queued: the picker of the person comes
        // first, then the editor itself. Both windows open inside the single ShowAdd at the end of
        // the block.
        test::ModalDriver modal;
        choose(modal, nowak);
        modal.expect<TfrmEditFZgloszenieZUA>([](TfrmEditFZgloszenieZUA& f) {
            EXPECT_EQ(f.pnlInformacji->text(), QStringLiteral("NOWAK JAN"));
            EXPECT_EQ(f.pgcMain->count(), 5);
            EXPECT_EQ(f.pgcMain->tabText(2), QStringLiteral("V - IX"));
            EXPECT_EQ(f.pgcMain->currentIndex(), 0);
            // Voluntary insurance off: the dates are disabled.
            EXPECT_FALSE(f.dbeEmer->isEnabled());
            // A click ticks the box for the pension insurance and frees its date only; the date of
            // the disability insurance keeps waiting for its own box.
            f.dbcEmer->click();
            EXPECT_TRUE(f.dbeEmer->isEnabled());
            EXPECT_FALSE(f.dbeRento->isEnabled());
            for (int page = 0; page < f.pgcMain->count(); ++page) {
                f.pgcMain->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("zua-%1").arg(page + 1));
            }
            // Back to the first page, because the next-page check below expects to move from index
            // 0 to index 1.
            f.pgcMain->setCurrentIndex(0);
            // Index 6 is the seventh entry of the health fund menu. One choice writes two columns,
            // the code 07R and the name, and both are checked in the stored row.
            QAction* mazowsze = f.KodKCH->menu()->actions().at(6);
            mazowsze->trigger();
            // The first entry sets K, which the stored row must show; it proves that a menu choice
            // replaces what the filling put there.
            QAction* woman = f.Plec->menu()->actions().at(0);
            woman->trigger();
            // The next-page button of the first page shows the second.
            auto* next = f.pgcMain->widget(0)->findChild<ui::Button*>(QStringLiteral("btnDalej"));
            // Inside a handler an ASSERT leaves only the handler, not the test, but it does keep
            // the next line from using a null pointer.
            ASSERT_NE(next, nullptr);
            next->click();
            EXPECT_EQ(f.pgcMain->currentIndex(), 1);
            // The last page has nowhere to go on to, so the button must be missing there rather
            // than be disabled.
            EXPECT_EQ(
                f.pgcMain->widget(4)->findChild<ui::Button*>(QStringLiteral("btnDalej")), nullptr);
            f.btnOK->click();
        });
        ui::makeForm<TfrmEditFZgloszenieZUA>()->ShowAdd();
    }
    ASSERT_EQ(count(), 1);
    // The id links the registration to the card it was filled from.
    EXPECT_EQ(stored("PersonID").toInt(), nowak);
    EXPECT_EQ(stored("TypDeklaracji").toInt(), 1);
    EXPECT_EQ(stored("KodKCH").toString(), QStringLiteral("07R"));
    EXPECT_EQ(stored("NazwaKCH").toString(), text("Mazowiecki Oddział Woje"));
    EXPECT_EQ(stored("Plec").toString(), QStringLiteral("K"));
    // The filling leaves this flag at 0, so the 1 can only come from the click in the editor.
    EXPECT_EQ(stored("WnoszeOobjeciemUbezpEmer").toInt(), 1);

    // Edit: an education code chosen while the document browses puts it into
    // edit; unchecking the box keeps its date; Esc asks and No keeps the form.
    standOnDocument();
    {
        test::ModalDriver modal;
        test::MessageResponder messages;
        // The same question is answered twice, in this order: the first Escape meets No and the
        // second Yes.
        messages.expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::No)
            .expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes);
        modal.expect<TfrmEditFZgloszenieZUA>([](TfrmEditFZgloszenieZUA& f) {
            EXPECT_TRUE(f.dbeEmer->isEnabled()) << "a stored box enables its date";
            // Takes the document out of edit, so that the menu choice has to start the edit itself
            // before it can write the code.
            f.doc().cancel();
            ASSERT_EQ(f.doc().state(), db::DatasetState::Browse);
            // The fifth entry writes the code 32. It stays in the pending row only, which the null
            // read at the end of the test confirms.
            f.KodWykstalcenia->menu()->actions().at(4)->trigger();
            EXPECT_EQ(f.doc().state(), db::DatasetState::Edit);
            EXPECT_EQ(f.doc().fieldByName(QStringLiteral("KodWykstalcenia")).asInteger(), 32);
            // Answered with No: the form must stay open, so its result is still None and the
            // second Escape has something to close.
            QTest::keyClick(&f, Qt::Key_Escape);
            EXPECT_EQ(f.modalResult(), ModalResult::None);
            QTest::keyClick(&f, Qt::Key_Escape);
        });
        ui::makeForm<TfrmEditFZgloszenieZUA>()->ShowEdit();
    }
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(stored("KodWykstalcenia").isNull()) << "the cancelled edit is not stored";
}

// Covers both ways of giving up: the picker closed without a person for three kinds of document,
// and the editor cancelled after a person was chosen. The family kinds matter most here, because
// they store their document before the first member is added, and an abandoned picker must not
// leave such a row behind.
TEST_F(ZusEditTest, ANewRegistrationWithoutAChoiceOrCancelledLeavesNoRow)
{
    const int nowak = person("Nowak");
    open();
    {
        // Only pickers are queued. After a picker without a choice no editor may follow, as there
        // is no handler for one.
        test::ModalDriver modal;
        choose(modal, 0);
        ui::makeForm<TfrmEditFZgloszenieZZA>()->ShowAdd();
        choose(modal, 0);
        ui::makeForm<TfrmEditFZgloszenieZCZA>()->ShowAdd();
        choose(modal, 0);
        ui::makeForm<TfrmEditFZgloszenieZCNA>()->ShowAdd();
    }
    EXPECT_EQ(count(), 0);
    {
        test::ModalDriver modal;
        test::MessageResponder messages;
        // The handler types nothing, and the question still comes: the values filled from the card
        // already count as changes of the new document.
        messages.expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes);
        choose(modal, nowak);
        modal.expect<TfrmEditFZgloszenieZWUA>([](TfrmEditFZgloszenieZWUA& f) {
            EXPECT_EQ(f.pgcMain->tabText(2), QStringLiteral("V - VI"));
            f.btnAnuluj->click();
        });
        ui::makeForm<TfrmEditFZgloszenieZWUA>()->ShowAdd();
    }
    EXPECT_EQ(count(), 0);
}

// ---- ZCZA, ZCNA and their members ----

TEST_F(ZusEditTest, FamilyRegistrationNeedsAMemberAndGoesWithItsMembers)
{
    const int nowak = person("Nowak");
    open();
    {
        test::ModalDriver modal;
        // Collects the warning about the missing member. It is queued without an answer because it
        // only informs; the form then stays open by itself.
        test::MessageResponder messages;
        messages.expect(text("Uwaga !!! Zgłoszenie musi posiadać przynajmniej jedenego członka "
                             "rodziny."));
        choose(modal, nowak);
        modal.expect<TfrmEditFZgloszenieZCZA>([&](TfrmEditFZgloszenieZCZA& f) {
            EXPECT_EQ(count(), 1) << "stored before its first member";
            // With an empty list there is nothing to edit or remove, so both buttons are off until
            // the first member is added.
            EXPECT_FALSE(f.btnEdycja->isEnabled());
            EXPECT_FALSE(f.btnUsun->isEnabled());
            EXPECT_EQ(f.pnlCzlonek->text(), text("Brak członka rodziny"));
            // Saving without a member is refused: the result stays None and the form turns to the
            // page with the member list.
            f.btnOK->click();
            EXPECT_EQ(f.modalResult(), ModalResult::None);
            EXPECT_EQ(f.pgcMain->currentWidget(), f.tbsCzlonkowie);
            // Queued from inside the running handler, just before the click that opens the member
            // window. The driver is captured by reference for this, and it outlives the handler
            // because it belongs to the enclosing block.
            modal.expect<TfrmEditFCzlonRodzN>([](TfrmEditFCzlonRodzN& m) {
                EXPECT_FALSE(m.grpIVb->isVisibleTo(&m)) << "a ZCZA member has no address";
                // The surname comes ready from the parent document; only the first name has to be
                // typed.
                EXPECT_EQ(m.row().fieldByName(QStringLiteral("NazwiskoUB")).asString(),
                    QStringLiteral("NOWAK"));
                m.row().fieldByName(QStringLiteral("ImieUb")).setValue(QStringLiteral("Ewa"));
                m.btnOK->click();
            });
            f.btnDodaj->click();
            EXPECT_TRUE(f.btnEdycja->isEnabled());
            // The panel shows the surname as it was preset and the first name as it was typed, so
            // the capitals are not applied to Ewa.
            EXPECT_EQ(f.pnlCzlonek->text(), QStringLiteral("NOWAK Ewa"));
            test::keepScreenshot(&f, QStringLiteral("zcza-member-list"));
            f.btnOK->click();
        });
        ui::makeForm<TfrmEditFZgloszenieZCZA>()->ShowAdd();
    }
    // The document and its member share one table: the ZCZA itself has kind 5 and no parent, its
    // member has kind 45.
    EXPECT_EQ(count(QStringLiteral("WhoParent IS NULL AND TypDeklaracji = 5")), 1);
    EXPECT_EQ(count(QStringLiteral("TypDeklaracji = 45")), 1);

    // A ZCNA left without members: both questions, then the whole document goes.
    {
        test::ModalDriver modal;
        test::MessageResponder messages;
        // The new member's presets are changes of its row.
        messages.expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes)
            .expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes)
            .expect(QStringLiteral("Czy usunąć dokument ZCNA"), MsgButton::No)
            .expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes)
            .expect(QStringLiteral("Czy usunąć dokument ZCNA"), MsgButton::Yes);
        // The queued answers run as follows. Cancelling the member takes the first Yes. The first
        // cancel of the document takes Yes for the changes and No for the removal, so the form
        // stays. The second cancel takes Yes twice and the document goes.
        choose(modal, nowak);
        modal.expect<TfrmEditFZgloszenieZCNA>([&](TfrmEditFZgloszenieZCNA& f) {
            modal.expect<TfrmEditFCzlonRodzN>([](TfrmEditFCzlonRodzN& m) {
                EXPECT_TRUE(m.grpIVb->isVisibleTo(&m));
                test::keepScreenshot(&m, QStringLiteral("zcna-member"));
                m.btnAnuluj->click();
            });
            // The grid's handler is called directly instead of sending mouse events. On an empty
            // list a double click opens a new member.
            f.grdSub->onDblClick();
            f.btnAnuluj->click();
            EXPECT_EQ(f.modalResult(), ModalResult::None);
            f.btnAnuluj->click();
        });
        ui::makeForm<TfrmEditFZgloszenieZCNA>()->ShowAdd();
    }
    // A ZCNA has kind 4 and its members 44, so neither the document nor the cancelled member is
    // left.
    EXPECT_EQ(count(QStringLiteral("TypDeklaracji IN (4, 44)")), 0);
    // The ZCZA of the first block and its member are untouched by the removal.
    EXPECT_EQ(count(), 2);
}

// ---- the frame ----

TEST_F(ZusEditTest, VerificationStopsAtTheFirstFailingCheckAndTheUserDecides)
{
    open();
    // The bare document form with three pages made here, so the checks can be chosen freely and no
    // table is involved.
    auto form = ui::makeForm<ZusDocumentForm>(nullptr, QStringLiteral("Test"));
    QWidget* pages[3] = {form->addPage(QStringLiteral("I")), form->addPage(QStringLiteral("II")),
        form->addPage(QStringLiteral("III"))};
    // Belongs to the third page, `other` to the second; each must lie on the page named in its
    // check, since a failing check brings that page up.
    auto* name = new QLineEdit(pages[2]);
    auto* other = new QLineEdit(pages[1]);
    // Makes the check on page II fail. That check stands first in the list, so it hides the
    // failure on page III although both hold.
    bool secondFails = false;
    ZusVerification checks;
    // A check returns true when something is wrong. The list order decides, not the page order:
    // page II, page III, then page I. The last one always fails and names no control to focus,
    // which must be allowed.
    checks.add([&] { return secondFails; }, pages[1], other, QStringLiteral("pierwszy"))
        .add([&] { return name->text().isEmpty(); }, pages[2], name, QStringLiteral("drugi"))
        .add([] { return true; }, pages[0], nullptr, QStringLiteral("trzeci"));
    // Shown without a modal loop, so VerifiedSave can be called straight from the test.
    form->show();
    // `answer` is what the user replies to the closing question, and `saved` is what VerifiedSave
    // must then return.
    struct Case {
        bool secondFails;
        MsgButton answer;
        const char* shown;
        bool saved;
        int page;
    };
    // The first two rows differ only in which check fails first, which moves the message from
    // "drugi" on page 2 to "pierwszy" on page 1. The third repeats the first with OK: the error is
    // still shown and its page opened, but the save is allowed.
    const Case cases[] = {
        {false, MsgButton::Cancel, "drugi", false, 2},
        {true, MsgButton::Cancel, "pierwszy", false, 1},
        {false, MsgButton::OK, "drugi", true, 2},
    };
    for (const Case& c : cases) {
        secondFails = c.secondFails;
        // Puts the form on page 0, which is not expected in any case, so the page seen afterwards
        // was opened by the failing check.
        form->pgcMain->setCurrentIndex(0);
        test::MessageResponder messages;
        messages.expect(text(c.shown)).expect(text("Deklaracja zawiera błędy."), c.answer);
        EXPECT_EQ(form->VerifiedSave(checks, ZusVerifyQuestion::WarningBox), c.saved);
        EXPECT_EQ(form->pgcMain->currentIndex(), c.page) << c.shown;
        // Two windows and no more: the first failing check's text and the question. Further
        // failures are not listed. The ASSERT also guards the access to the second message below.
        ASSERT_EQ(messages.shown().size(), 2);
        EXPECT_EQ(messages.shown().at(1).caption, text("Błędy weryfikacji deklaracji"));
    }
    // Filling the name clears the second check, and secondFails is false after the last case, so
    // the run reaches the third check, the one without a control.
    name->setText(QStringLiteral("x"));
    test::MessageResponder messages;
    messages.expect(QStringLiteral("trzeci"))
        .expect(text("Deklaracja zawiera błędy."), MsgButton::OK);
    // The other style of question changes the caption to "Potwierdzenie"; the texts and the
    // meaning of the answers stay the same.
    EXPECT_TRUE(form->VerifiedSave(checks, ZusVerifyQuestion::OkCancel));
    EXPECT_EQ(messages.shown().at(1).caption, text("Potwierdzenie"));
    form->hide();
}

} // namespace

namespace {

// ---- payer registrations ----

// ZIPA and ZWPA keep the payer's identification and the date of filling: a
// new one is preset with its kind and period only and posted without a
// verification; an edit opens the register's current row, not the first.
TEST_F(ZusEditTest, PayerIdentificationDocumentsAreAddedAndTheCurrentOneEdited)
{
    open();
    BrowseKind = bkZUS_ZglPlatnika_Browse;
    // Writes a payer document straight into the table, past the editors, and returns its key.
    // Different NIPs let the test tell which document a form has opened.
    const auto document = [this](int typ, const char* nip) {
        return int(addFirmRow(QStringLiteral("f0021Y&D"),
            {{QStringLiteral("TypDeklaracji"), typ}, {QStringLiteral("Rok"), 2005},
                {QStringLiteral("Miesiac"), 5}, {QStringLiteral("NIP"), QLatin1String(nip)}}));
    };
    // Kind 13 is a ZIPA and kind 14 a ZWPA, as the forms that open and create them below show.
    const int first = document(13, "1111111111");
    const int second = document(14, "2222222222");
    const auto column = [this](int idKey, const char* name) {
        return yd->scalar(QStringLiteral("SELECT \"%1\" FROM \"f0021Y&D\" WHERE ID_KEY = :k")
                              .arg(QLatin1String(name)),
            {{QStringLiteral("k"), idKey}}, firm);
    };
    // Opened after both rows exist, then placed on the second one. ShowEdit works from this
    // position, so a form that went to the first row would show 1111111111.
    db::Dataset* browse = DmPrcGetBrowseSrc();
    browse->open();
    ASSERT_TRUE(browse->locate(QStringLiteral("ID_KEY"), second));
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditFZgloszenieZWPA>([](TfrmEditFZgloszenieZWPA& f) {
            EXPECT_EQ(f.pnlInformacji->text(), QStringLiteral("Deklaracja ZWPA"));
            EXPECT_EQ(f.pgcMain->tabText(1), QStringLiteral("V - VI"));
            EXPECT_EQ(f.edtNIP->text(), QStringLiteral("2222222222"));
            // Set on the document's field and not through the date box; the button must still save
            // it.
            f.doc().fieldByName(QStringLiteral("DataWypelnienia")).setAsDate(QDate(2005, 5, 31));
            test::keepScreenshot(&f, QStringLiteral("zwpa-1"));
            f.btnOK->click();
        });
        ui::makeForm<TfrmEditFZgloszenieZWPA>()->ShowEdit();
    }
    EXPECT_EQ(column(second, "DataWypelnienia").toDate(), QDate(2005, 5, 31));
    // The neighbouring document did not get the date.
    EXPECT_TRUE(column(first, "DataWypelnienia").isNull());

    {
        test::ModalDriver modal;
        modal.expect<TfrmEditFZgloszenieZIPA>([](TfrmEditFZgloszenieZIPA& f) {
            EXPECT_EQ(f.pnlInformacji->text(), QStringLiteral("Deklaracja ZIPA"));
            // Nothing is taken from the firm here, unlike in a new ZPA, whose NIP is already
            // filled.
            EXPECT_TRUE(f.edtNIP->text().isEmpty());
            f.doc().fieldByName(QStringLiteral("NIP")).setAsString(QStringLiteral("3333333333"));
            f.btnOK->click();
        });
        ui::makeForm<TfrmEditFZgloszenieZIPA>()->ShowAdd();
    }
    // The NIP typed in the form is unique in the table, so it serves to find the key of the new
    // row.
    const QVariant made = yd->scalar(
        QStringLiteral("SELECT ID_KEY FROM \"f0021Y&D\" WHERE NIP = '3333333333'"), {}, firm);
    // Stops here if the form stored nothing, because the key is used in the checks that follow.
    ASSERT_TRUE(made.isValid());
    EXPECT_EQ(column(made.toInt(), "TypDeklaracji").toInt(), 13);
    EXPECT_EQ(column(made.toInt(), "Rok").toInt(), 2005);
    EXPECT_EQ(column(made.toInt(), "Miesiac").toInt(), 5);

    // An edit cancelled unchanged asks nothing; a changed new one asks, and
    // Yes stores nothing.
    ASSERT_TRUE(browse->locate(QStringLiteral("ID_KEY"), first));
    {
        // No message answers are set up in this block: cancelling an unchanged edit must close
        // without a question.
        test::ModalDriver modal;
        modal.expect<TfrmEditFZgloszenieZIPA>([](TfrmEditFZgloszenieZIPA& f) {
            EXPECT_EQ(f.edtNIP->text(), QStringLiteral("1111111111"));
            f.btnAnuluj->click();
        });
        ui::makeForm<TfrmEditFZgloszenieZIPA>()->ShowEdit();
    }
    {
        test::ModalDriver modal;
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes);
        modal.expect<TfrmEditFZgloszenieZWPA>([](TfrmEditFZgloszenieZWPA& f) {
            // A single changed field is enough for the question to come up.
            f.doc().fieldByName(QStringLiteral("NIP")).setAsString(QStringLiteral("4444444444"));
            f.btnAnuluj->click();
        });
        ui::makeForm<TfrmEditFZgloszenieZWPA>()->ShowAdd();
    }
    // The two documents written at the start and the ZIPA; the cancelled ZWPA is not among them.
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0021Y&D\""), {}, firm).toInt(), 3);
}

// One failing box of a payer registration: what to empty, the text shown,
// the page and the control the verification goes to.
struct PayerCheckCase {
    // Columns with the values that replace the complete ones. More than one is possible, for
    // checks that depend on several columns.
    std::vector<std::pair<const char*, QVariant>> change;
    // A fragment of the expected message; an empty text means that the save must succeed.
    const char* shows;
    // Zero-based index of the page that the failing check must open.
    int page;
    // Object name of the control, by which it is looked up in the form.
    const char* focus;
};

// Fills the document with `values`, applies `change`, saves and answers
// Cancel to the question: the form stays open on the check's page and box.
// An empty `shows` expects the save to go through without a question.
void expectPayerCheck(ZusPayerRegistrationForm& f,
    const std::vector<std::pair<const char*, QVariant>>& values, const PayerCheckCase& c)
{
    // One step of a chain that runs on a single open form. The complete values are written first,
    // which also undoes the change of the previous step. For that reason a column changed in any
    // case must have its value in `values` too.
    db::Dataset& d = f.doc();
    for (const auto& [column, value] : values)
        d.fieldByName(QLatin1String(column)).setValue(value);
    for (const auto& [column, value] : c.change)
        d.fieldByName(QLatin1String(column)).setValue(value);
    // Starts from the last page. No case expects a failure there, so being on the right page
    // afterwards proves that the check has switched to it.
    f.pgcMain->setCurrentIndex(f.pgcMain->count() - 1);
    test::MessageResponder messages;
    // Nothing is queued for the case that must pass. Otherwise two windows are expected, the
    // check's message and the question, and Cancel keeps the form open for the next case.
    if (*c.shows)
        messages.expect(text(c.shows)).expect(text("Deklaracja zawiera błędy."), MsgButton::Cancel);
    f.btnOK->click();
    EXPECT_EQ(messages.pending(), 0) << c.shows;
    // The form closes with OK here, so a passing case has to be the last one in its table.
    if (!*c.shows) {
        EXPECT_EQ(f.modalResult(), ModalResult::OK);
        return;
    }
    // Checked before the second message is read.
    ASSERT_EQ(messages.shown().size(), 2) << c.shows;
    EXPECT_EQ(messages.shown().at(1).caption, text("Błędy weryfikacji deklaracji"));
    EXPECT_EQ(f.modalResult(), ModalResult::None) << c.shows;
    EXPECT_EQ(f.pgcMain->currentIndex(), c.page) << c.shows;
    // A date box takes the focus into its own edit.
    const auto* box = f.findChild<QWidget*>(QLatin1String(c.focus));
    // Without this a misspelled object name would end in a null pointer on the next line.
    ASSERT_TRUE(box) << c.focus;
    // The focus may be on the named control or on something inside it, which covers the date boxes
    // with their own edit.
    EXPECT_TRUE(f.focusWidget() == box || box->isAncestorOf(f.focusWidget())) << c.shows;
}

// Returns an invalid variant for a column that should hold nothing. It is not the same as an empty
// string, and the tables below use both kinds of emptiness.
QVariant noValue()
{
    return {};
}

// A new ZPA starts as a first registration with the firm's NIP and REGON;
// each box of its verification, in order, shows its text on its page with
// the focus on the box; a payer outside the registers and without the
// protected status is not asked for their dates; the document is stored once
// every box is filled.
TEST_F(ZusEditTest, ZpaVerificationGoesBoxByBox)
{
    open();
    BrowseKind = bkZUS_ZglPlatnika_Browse;
    const QDate day(2005, 5, 2);
    // A document on which no check fails. Each case below spoils one part of it, so the message
    // seen can only come from that part.
    const std::vector<std::pair<const char*, QVariant>> full
        = {{"ZgloszeniePlatnika", true}, {"TypZmianaKorekta", noValue()}, {"NIP", "1234567890"},
            {"REGON", "12345"}, {"NazwaSkrocona", "ZOLW"}, {"NazwaPelna", "ZOLW SP. Z O.O."},
            {"NazwaOrganuZaloz", "ZGROMADZENIE"}, {"CzyWpisDoRejestru", true},
            {"DataWpisuDoRejes", day}, {"NumerWpisuDoRej", "KRS 1"},
            {"NazwaOrganurejestrow", "SAD REJONOWY"}, {"DataPowstaniaObowiazkuSkl", day},
            {"DataRozpoczeciaDzial", day}, {"NumerRachunkuBankowego", "11001109 1234567"},
            {"CzyPosiadaStatusPrCh", true}, {"DataOtrzymaPrCHIn", day}, {"DataOtrzymaPrCHOut", day},
            {"AdresSiedzibaKodPocztowy", "80001"}, {"AdresSiedzibaMiejscowosc", "GDANSK"},
            {"AdresSiedzibaGmina", "GDANSK"}};
    // The cases follow the order of the boxes. NIP gets a single space, so a blank counts as
    // missing just like an empty text or no value. Page numbers count from zero: tab "I - II" is 0
    // and "V - VII" is 2.
    const PayerCheckCase cases[] = {
        {{{"ZgloszeniePlatnika", false}}, "gdy osoba prawna lub jednostka organizacyjna", 0,
            "dbcZgloszeniePlatnika"},
        {{{"NIP", " "}}, "W polu 01 - należy wpisać NIP", 0, "dbeNIP"},
        {{{"REGON", noValue()}}, "W polu 02 - należy wpisać REGON", 0, "dbeREGON"},
        {{{"NazwaSkrocona", ""}}, "W polu 03 - należy wpisać nazwę skróconą płatnika jaka", 0,
            "dbeNazwaSkrocona"},
        {{{"NazwaPelna", ""}}, "W polu 01 - należy wpisać pełną nazwę", 1, "dbeNazwaPelna"},
        {{{"NazwaOrganuZaloz", ""}}, "W polu 04 - należy wpisać nazwę organu założycielskiego", 1,
            "dbeNazwaOrganuZaloz"},
        {{{"DataWpisuDoRejes", noValue()}}, "W polu 06 - należy wpisać datę, z jaką", 1,
            "dbdDataWpisuDoRejes"},
        {{{"NumerWpisuDoRej", ""}}, "W polu 07 - należy wpisać numer", 1, "dbeNumerWpisuDoRej"},
        {{{"NazwaOrganurejestrow", ""}}, "Urząd Gminy w Izabelinie", 1, "dbeNazwaOrganurejestrow"},
        {{{"DataPowstaniaObowiazkuSkl", noValue()}}, "W polu 09 - należy wpisać datę powstania", 1,
            "dbdDataPowstaniaObowiazkuSkl"},
        {{{"DataRozpoczeciaDzial", noValue()}}, "W polu 10 - należy wpisać datę rozpoczęcia", 1,
            "dbdDataRozpoczeciaDzial"},
        {{{"NumerRachunkuBankowego", ""}}, "IV. DANE O RACHUNKU BANKOWYM", 1,
            "dbeNumerRachunkuBankowego"},
        {{{"DataOtrzymaPrCHIn", noValue()}}, "V. INNE DANE O PŁATNIKU SKŁADEK\r\nW polu 02", 2,
            "dbdDataOtrzymaPrCHIn"},
        {{{"DataOtrzymaPrCHOut", noValue()}}, "W polu 03 - należy wpisać datę utraty statusu", 2,
            "dbdDataOtrzymaPrCHOut"},
        {{{"AdresSiedzibaKodPocztowy", ""}}, "VI. ADRES SIEDZIBY PŁATNIKA SKŁADEK\r\nW polu 01", 2,
            "dbeAdresSiedzibaKodPocztowy"},
        {{{"AdresSiedzibaMiejscowosc", ""}}, "miejscowość siedziby płatnika składek.", 2,
            "dbeAdresSiedzibaMiejscowosc"},
        {{{"AdresSiedzibaGmina", ""}}, "VI. ADRES SIEDZIBY PŁATNIKA SKŁADEK\r\nW polu 03", 2,
            "dbeAdresSiedzibaGmina"},
        // A change instead of a registration, a payer outside the registers
        // and without the status: nothing is missing.
        {{{"ZgloszeniePlatnika", false}, {"TypZmianaKorekta", 2}, {"CzyWpisDoRejestru", false},
             {"DataWpisuDoRejes", noValue()}, {"NumerWpisuDoRej", ""}, {"NazwaOrganurejestrow", ""},
             {"DataPowstaniaObowiazkuSkl", noValue()}, {"DataRozpoczeciaDzial", noValue()},
             {"CzyPosiadaStatusPrCh", false}, {"DataOtrzymaPrCHIn", noValue()},
             {"DataOtrzymaPrCHOut", noValue()}},
            "", 0, ""},
    };
    test::ModalDriver modal;
    modal.expect<TfrmEditFZgloszenieZPA>([&](TfrmEditFZgloszenieZPA& f) {
        EXPECT_EQ(f.windowTitle(), text("Edycja danych zgłoszenia płatnnika składek ZUS ZPA"));
        EXPECT_EQ(f.pnlInformacji->text(), QStringLiteral("Deklaracja ZPA"));
        const QStringList tabs = {QStringLiteral("I - II"), QStringLiteral("III - IV"),
            QStringLiteral("V - VII"), QStringLiteral("VIII - IX")};
        for (int i = 0; i < tabs.size(); ++i) {
            EXPECT_EQ(f.pgcMain->tabText(i), tabs[i]);
            // Opens the pages one after another so that each gets its own picture; the cases later
            // choose their starting page themselves.
            f.pgcMain->setCurrentIndex(i);
            test::keepScreenshot(&f, QStringLiteral("zpa-%1").arg(i + 1));
        }
        EXPECT_TRUE(f.chkZgloszeniePlatnika->isChecked());
        // The firm's NIP without its dashes.
        EXPECT_EQ(f.edtNIP->text(), QStringLiteral("1234567890"));
        db::Dataset& d = f.doc();
        // A new document starts with the change-or-correction box at 1 as well; the complete
        // values used in the cases empty it.
        EXPECT_EQ(d.fieldByName(QStringLiteral("TypZmianaKorekta")).asInteger(), 1);
        EXPECT_FALSE(d.fieldByName(QStringLiteral("CzyWpisDoRejestru")).asBoolean());
        // All cases run on the same form without closing it: each failing one is answered with
        // Cancel, and the last one passes and closes the form.
        for (const PayerCheckCase& c : cases)
            expectPayerCheck(f, full, c);
    });
    ui::makeForm<TfrmEditFZgloszenieZPA>()->ShowAdd();
    // The editor really opened. Without this the checks in the handler could be skipped unnoticed.
    EXPECT_EQ(modal.pending(), 0);
    // Kind 11 is a ZPA, and the 2 comes from the last case, so the stored row is the one saved by
    // the passing step.
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0021Y&D\" WHERE TypDeklaracji = "
                                        "11 AND TypZmianaKorekta = 2 AND Rok = 2005"),
                    {}, firm)
                  .toInt(),
        1);
}

// Typing into I.02 replaces what it holds; only 1 and 2 stay, Backspace and
// other keys leave it empty, and every typed key clears I.01. A new ZPA
// cancelled after a change asks first and stores nothing; an edit opens the
// register's current document.
TEST_F(ZusEditTest, ZpaChangeOrCorrectionBoxHoldsOneDigit)
{
    open();
    BrowseKind = bkZUS_ZglPlatnika_Browse;
    const auto document = [this](int typ, const char* nip) {
        return int(addFirmRow(QStringLiteral("f0021Y&D"),
            {{QStringLiteral("TypDeklaracji"), typ}, {QStringLiteral("NIP"), QLatin1String(nip)}}));
    };
    // The first of two documents, so that the edit at the end has a wrong row it could open.
    document(11, "1111111111");
    const int second = document(11, "2222222222");
    {
        test::ModalDriver modal;
        test::MessageResponder messages;
        // One question only, for the cancel at the end of the key sequence.
        messages.expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes);
        modal.expect<TfrmEditFZgloszenieZPA>([](TfrmEditFZgloszenieZPA& f) {
            // The form starts on the check box I.01, so the test has to move the focus to I.02
            // itself.
            EXPECT_EQ(f.focusWidget(), f.chkZgloszeniePlatnika);
            db::Dataset& d = f.doc();
            // A reference, not a copy, so it shows the field's current value after each key.
            const db::Field& box = d.fieldByName(QStringLiteral("TypZmianaKorekta"));
            f.edtTypZmianaKorekta->setFocus();
            // `typed` is used only to name the key when a check fails; an invalid `expected` means
            // an empty box.
            struct Key {
                Qt::Key key;
                char typed;
                QVariant expected;
            };
            // The box starts with 1. The sequence then gives 2, 1 instead of 21, empty after the
            // letter, 2 again, empty after Backspace, empty after 3, and 1. Valid keys are placed
            // before the refused ones so that there is something to clear, except for the 3.
            const Key keys[] = {{Qt::Key_2, '2', 2}, {Qt::Key_1, '1', 1}, {Qt::Key_A, 'a', {}},
                {Qt::Key_2, '2', 2}, {Qt::Key_Backspace, 0, {}}, {Qt::Key_3, '3', {}},
                {Qt::Key_1, '1', 1}};
            for (const Key& k : keys) {
                // Ticks I.01 again before each key, so the clearing is tested separately for each
                // of them, the refused keys included.
                d.fieldByName(QStringLiteral("ZgloszeniePlatnika")).setValue(true);
                QTest::keyClick(f.edtTypZmianaKorekta, k.key, Qt::NoModifier);
                // A null field is turned into an invalid variant first, because asInteger() alone
                // could not tell an empty box from a number.
                EXPECT_EQ(box.isNull() ? QVariant() : QVariant(box.asInteger()), k.expected)
                    << k.typed;
                EXPECT_EQ(f.edtTypZmianaKorekta->text(),
                    k.expected.isValid() ? k.expected.toString() : QString())
                    << k.typed;
                EXPECT_FALSE(f.chkZgloszeniePlatnika->isChecked()) << k.typed;
            }
            f.btnAnuluj->click();
        });
        ui::makeForm<TfrmEditFZgloszenieZPA>()->ShowAdd();
        EXPECT_EQ(messages.pending(), 0);
    }
    // Still the two documents written by hand.
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0021Y&D\""), {}, firm).toInt(), 2);

    db::Dataset* browse = DmPrcGetBrowseSrc();
    browse->open();
    ASSERT_TRUE(browse->locate(QStringLiteral("ID_KEY"), second));
    test::ModalDriver modal;
    test::MessageResponder messages;
    // The documents written by hand have no registration mark, so the first check already fails.
    // OK to the question stores the document in spite of it.
    messages.expect(QStringLiteral("gdy osoba prawna"))
        .expect(text("Deklaracja zawiera błędy."), MsgButton::OK);
    modal.expect<TfrmEditFZgloszenieZPA>([](TfrmEditFZgloszenieZPA& f) {
        EXPECT_EQ(f.edtNIP->text(), QStringLiteral("2222222222"));
        // Marks the row, so that the query at the end can find which document was written.
        f.doc().fieldByName(QStringLiteral("NazwaPelna")).setAsString(QStringLiteral("PELNA"));
        f.btnOK->click();
        EXPECT_EQ(f.modalResult(), ModalResult::OK) << "saved with its errors";
    });
    // The browse dataset stands on the second document, and the form takes the current one from
    // there.
    ui::makeForm<TfrmEditFZgloszenieZPA>()->ShowEdit();
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT NIP FROM \"f0021Y&D\" WHERE NazwaPelna = 'PELNA'"),
                    {}, firm)
                  .toString(),
        QStringLiteral("2222222222"));
}

// A ZFA asks for NIP, PESEL and REGON only without an identity document, and
// for the kind and series only with one; the protected-workplace dates only
// with the status; each box shows its text on its page with the focus on it.
// The towns of the seat, the residence and the correspondence are three
// columns.
TEST_F(ZusEditTest, ZfaVerificationFollowsTheIdentityDocumentAndTheStatus)
{
    open();
    BrowseKind = bkZUS_ZglPlatnika_Browse;
    const QDate day(2005, 5, 2);
    // Complete for a payer known by NIP, PESEL and REGON, without an identity document. The
    // protected status is on, so its dates are required.
    const std::vector<std::pair<const char*, QVariant>> full = {{"ZgloszeniePlatnika", true},
        {"TypZmianaKorekta", noValue()}, {"NIP", "1234567890"}, {"REGON", "12345"},
        {"PESEL", "70050612345"}, {"TypDokumentu", noValue()}, {"SeriaDokumentu", ""},
        {"NazwaSkrocona", "KOWALSKI"}, {"Nazwisko", "KOWALSKI"}, {"ImiePierwsze", "JAN"},
        {"DataUrodz", QDate(1970, 5, 6)}, {"MiejsceUrodznia", "GDANSK"},
        {"Obywatelstwo", "POLSKIE"}, {"NumerRachunkuBankowego", "11001109 1234567"},
        {"CzyPosiadaStatusPrCh", true}, {"DataOtrzymaPrCHIn", day}, {"DataOtrzymaPrCHOut", day},
        {"DataPowstaniaObowiazkuSkl", day}, {"AdresSiedzibaKodPocztowy", "80001"},
        {"AdresSiedzibaMiejscowosc", "GDANSK"}, {"AdresSiedzibaGmina", "GDANSK"}};
    // Empties all three numbers at once. The kind and the series of a document are asked for only
    // in that situation, so several cases share these changes.
    const std::pair<const char*, QVariant> noNumbers[]
        = {{"NIP", ""}, {"PESEL", ""}, {"REGON", ""}};
    // Without the three numbers, a series alone is met by a request for the kind, a kind alone by
    // a request for the series, and both together pass. With no document at all, each number
    // missing on its own is reported under its own box.
    const PayerCheckCase cases[] = {
        {{{"ZgloszeniePlatnika", false}}, "gdy osoba fizyczna\r\ndokonuje zgłoszenia", 0,
            "dbcZgloszeniePlatnika"},
        {{{"NIP", ""}}, "W polu 01 - należy wpisać NIP", 0, "dbeNIP"},
        {{{"PESEL", ""}}, "W polu 02 - należy wpisać PESEL", 0, "dbePESEL"},
        {{{"REGON", ""}}, "W polu 03 - należy wpisać REGON", 0, "dbeREGON"},
        {{noNumbers[0], noNumbers[1], noNumbers[2], {"SeriaDokumentu", "AB123"}},
            "Pole 04 - wypełnia płatnik składek", 0, "dbnTypDokumentu"},
        {{noNumbers[0], noNumbers[1], noNumbers[2], {"TypDokumentu", 1}},
            "Pole 05 - wypełnia płatnik składek", 0, "dbeSeriaDokumentu"},
        {{{"NazwaSkrocona", ""}}, "W polu 06 - należy wpisać nazwę skróconą", 0,
            "dbeNazwaSkrocona"},
        {{{"Nazwisko", ""}}, "W polu 07 - należy wpisać nazwisko", 0, "dbeNazwisko"},
        {{{"ImiePierwsze", ""}}, "W polu 08 - należy wpisać imię", 0, "dbeImiePierwsze"},
        {{{"DataUrodz", noValue()}}, "W polu 09 - należy wpisać datę urodzenia", 0, "dbdDataUrodz"},
        {{{"MiejsceUrodznia", ""}}, "W polu 02 - należy wpisać miejsce urodzenia", 1,
            "dbeMiejsceUrodznia"},
        {{{"Obywatelstwo", ""}}, "W polu 03 - należy wpisać obywatelstwo", 1, "dbeObywatelstwo"},
        {{{"NumerRachunkuBankowego", ""}}, "V. DANE O RACHUNKU BANKOWYM", 1,
            "dbeNumerRachunkuBankowego"},
        {{{"DataOtrzymaPrCHIn", noValue()}}, "- W polu 02 - należy wpisać datę otrzymania", 1,
            "dbdDataOtrzymaPrCHIn"},
        {{{"DataOtrzymaPrCHOut", noValue()}}, "W polu 03 - należy wpisać datę utraty", 1,
            "dbdDataOtrzymaPrCHOut"},
        {{{"DataPowstaniaObowiazkuSkl", noValue()}}, "W polu 04 - należy wpisać datę powstania", 1,
            "dbdDataPowstaniaObowiazkuSkl"},
        {{{"AdresSiedzibaKodPocztowy", ""}}, "VII. ADRES SIEDZIBY PŁATNIKA SKŁADEK\r\nW polu 01", 2,
            "dbeAdresSiedzibaKodPocztowy"},
        {{{"AdresSiedzibaMiejscowosc", ""}}, "miejscowość siedziby płatnika.", 2,
            "dbeAdresSiedzibaMiejscowosc"},
        {{{"AdresSiedzibaGmina", ""}}, "VII. ADRES SIEDZIBY PŁATNIKA SKŁADEK\r\nW polu 03", 2,
            "dbeAdresSiedzibaGmina"},
        // An identity document with its series, no status: nothing missing.
        {{noNumbers[0], noNumbers[1], noNumbers[2], {"TypDokumentu", 1},
             {"SeriaDokumentu", "AB123"}, {"CzyPosiadaStatusPrCh", false},
             {"DataOtrzymaPrCHIn", noValue()}, {"DataOtrzymaPrCHOut", noValue()},
             {"DataPowstaniaObowiazkuSkl", noValue()}},
            "", 0, ""},
    };
    test::ModalDriver modal;
    modal.expect<TfrmEditFZgloszenieZFA>([&](TfrmEditFZgloszenieZFA& f) {
        EXPECT_EQ(f.pnlInformacji->text(), QStringLiteral("Deklaracja ZFA"));
        const QStringList tabs = {QStringLiteral("I - II"), QStringLiteral("III - VI"),
            QStringLiteral("VII - VIII"), QStringLiteral("IX - IX")};
        for (int i = 0; i < tabs.size(); ++i) {
            EXPECT_EQ(f.pgcMain->tabText(i), tabs[i]);
            f.pgcMain->setCurrentIndex(i);
            test::keepScreenshot(&f, QStringLiteral("zfa-%1").arg(i + 1));
        }
        EXPECT_FALSE(f.chkZgloszeniePlatnika->isChecked()) << "only a ZPA starts checked";
        // Page index and column of the three towns. The residence is on the same page as the seat
        // and the correspondence address on the last one.
        const std::pair<int, const char*> towns[] = {{2, "AdresSiedzibaMiejscowosc"},
            {2, "AdresZamieszMiejscowosc"}, {3, "AdresKorensponMiejscowosc"}};
        for (const auto& [page, column] : towns) {
            // The edit is named after its column with "dbe" in front, so the search also proves
            // that it lies on the expected page.
            auto* edit = f.pgcMain->widget(page)->findChild<ui::DbEdit*>(
                QStringLiteral("dbe") + QLatin1String(column));
            ASSERT_TRUE(edit) << column;
            f.pgcMain->setCurrentIndex(page);
            edit->setFocus();
            // Selected first, so that the typing replaces any text already there.
            edit->selectAll();
            // Types the start of the column's own name. Twelve letters are just enough to keep
            // them apart: AdresSiedzib, AdresZamiesz and AdresKorensp. An edit bound to the wrong
            // column would therefore be noticed.
            QTest::keyClicks(edit, QLatin1String(column).left(12));
            // Leaving the edit makes it hand its text over to the field, which is read right
            // after.
            f.btnAnuluj->setFocus();
            EXPECT_EQ(f.doc().fieldByName(QLatin1String(column)).asString(),
                QLatin1String(column).left(12));
        }
        // The towns typed above do not disturb the cases: the seat's town is overwritten with the
        // complete values, and the other two are not changed by any case.
        for (const PayerCheckCase& c : cases)
            expectPayerCheck(f, full, c);
    });
    ui::makeForm<TfrmEditFZgloszenieZFA>()->ShowAdd();
    EXPECT_EQ(modal.pending(), 0);
    // Kind 12 is a ZFA. COALESCE accepts an emptied NIP whether it was stored as null or as an
    // empty text.
    EXPECT_EQ(
        yd->scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0021Y&D\" WHERE TypDeklaracji = "
                                  "12 AND SeriaDokumentu = 'AB123' AND COALESCE(NIP, '') = ''"),
              {}, firm)
            .toInt(),
        1);
}

// A ZBA is stored when it is begun; its save stops on the first missing
// identification box, then on the missing account, and the user decides;
// its accounts are added and removed in the list; cancelled without an
// account it goes only when the user agrees.
TEST_F(ZusEditTest, ZbaNeedsItsIdentificationAndAnAccount)
{
    open();
    BrowseKind = bkZUS_ZglPlatnika_Browse;
    // Counts the payer documents under a condition. A ZBA and its accounts share this table and
    // differ by TypDeklaracji, 15 and 55.
    const auto documents = [this](const char* where) {
        return yd
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0021Y&D\" WHERE %1")
                         .arg(QLatin1String(where)),
                {}, firm)
            .toInt();
    };
    {
        test::ModalDriver modal;
        test::MessageResponder messages;
        // Two refused saves in a row: first for the PESEL, then, with the identification complete,
        // for the missing account.
        messages.expect(QStringLiteral("W polu 02 - należy wpisać PESEL"))
            .expect(QStringLiteral("Deklaracja zawiera błędy."), MsgButton::Cancel)
            .expect(QStringLiteral("przynajmniej jeden rachunek bankowy."))
            .expect(QStringLiteral("Deklaracja zawiera błędy."), MsgButton::Cancel);
        modal.expect<TfrmEditFZgloszenieZBA>([&](TfrmEditFZgloszenieZBA& f) {
            EXPECT_EQ(documents("TypDeklaracji = 15"), 1) << "stored when begun";
            EXPECT_EQ(f.edtNIP->text(), QStringLiteral("1234567890"));
            // The page with the list is left out here; its picture is taken later, when the failed
            // save has opened it.
            for (int page : {0, 2}) {
                f.pgcMain->setCurrentIndex(page);
                test::keepScreenshot(&f, QStringLiteral("zba-%1").arg(page + 1));
            }
            f.pgcMain->setCurrentIndex(0);
            // The NIP is already filled from the firm, so the check goes on to box 02 and stops at
            // the PESEL on the first page.
            f.btnOK->click();
            EXPECT_EQ(f.modalResult(), ModalResult::None);
            EXPECT_EQ(f.pgcMain->currentIndex(), 0);
            db::Dataset& d = f.doc();
            // Completes the boxes that are still empty, so that the next save gets past the
            // identification and reaches the accounts.
            d.fieldByName(QStringLiteral("PESEL")).setAsString(QStringLiteral("70050612345"));
            d.fieldByName(QStringLiteral("Nazwisko")).setAsString(QStringLiteral("KOWALSKI"));
            d.fieldByName(QStringLiteral("ImiePierwsze")).setAsString(QStringLiteral("JAN"));
            d.fieldByName(QStringLiteral("DataUrodz")).setAsDate(QDate(1970, 5, 6));
            f.btnOK->click();
            // The check for accounts leads to the list, where one can be added.
            EXPECT_EQ(f.pgcMain->currentWidget(), f.tbsLista);
            EXPECT_FALSE(f.btnEdycja->isEnabled());
            test::keepScreenshot(&f, QStringLiteral("zba-2"));
            // Queued only now, because the account window opens from the button on the list page.
            modal.expect<TfrmEditFRachBankowe>([](TfrmEditFRachBankowe& a) {
                EXPECT_EQ(a.pnlInformacji->text(),
                    QStringLiteral("Informacja o dodatkowym rachunku bankowym"));
                a.row()
                    .fieldByName(QStringLiteral("NumerRachunkuBankowego"))
                    .setAsString(QStringLiteral("11001109 1234567"));
                a.btnOK->click();
            });
            f.btnDodaj->click();
            EXPECT_TRUE(f.btnEdycja->isEnabled());
            // Third attempt: the identification and one account are there, so no further message
            // is queued and the form closes.
            f.btnOK->click();
            EXPECT_EQ(f.modalResult(), ModalResult::OK);
        });
        ui::makeForm<TfrmEditFZgloszenieZBA>()->ShowAdd();
        EXPECT_EQ(messages.pending(), 0);
    }
    EXPECT_EQ(documents("TypDeklaracji = 15 AND PESEL = '70050612345'"), 1);
    // The account became a row of its own, with kind 55.
    EXPECT_EQ(documents("TypDeklaracji = 55 AND NumerRachunkuBankowego = '11001109 1234567'"), 1);

    // A new one cancelled without an account: No keeps it open, Yes removes it.
    {
        test::ModalDriver modal;
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes)
            .expect(QStringLiteral("Czy usunąć dokument ZBA"), MsgButton::No)
            .expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes)
            .expect(QStringLiteral("Czy usunąć dokument ZBA"), MsgButton::Yes);
        modal.expect<TfrmEditFZgloszenieZBA>([](TfrmEditFZgloszenieZBA& f) {
            // First cancel: Yes gives up the changes, No refuses the removal, and the form stays
            // open. The second cancel gets Yes to both, and the document stored at the start is
            // removed.
            f.btnAnuluj->click();
            EXPECT_EQ(f.modalResult(), ModalResult::None);
            f.btnAnuluj->click();
        });
        ui::makeForm<TfrmEditFZgloszenieZBA>()->ShowAdd();
    }
    // Only the completed document of the first block is left.
    EXPECT_EQ(documents("TypDeklaracji = 15"), 1);

    // The stored one: its account removed on Yes.
    db::Dataset* browse = DmPrcGetBrowseSrc();
    // Closed and opened again, so that the rows stored by the forms above are read.
    browse->close();
    browse->open();
    // Looked up by kind, since the account is a row of the same table.
    ASSERT_TRUE(browse->locate(QStringLiteral("TypDeklaracji"), 15));
    {
        test::ModalDriver modal;
        test::MessageResponder messages;
        // The first answer confirms the removal of the account. The next two belong to the first
        // cancel, which No keeps from closing, and the last two to the second cancel, which
        // removes the document. A stored ZBA that has lost its last account is thus treated like a
        // new one.
        messages.expect(QStringLiteral("Czy usunąć wskazany rachunek bankowy ?"), MsgButton::Yes)
            .expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes)
            .expect(QStringLiteral("Czy usunąć dokument ZBA"), MsgButton::No)
            .expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes)
            .expect(QStringLiteral("Czy usunąć dokument ZBA"), MsgButton::Yes);
        modal.expect<TfrmEditFZgloszenieZBA>([](TfrmEditFZgloszenieZBA& f) {
            EXPECT_TRUE(f.btnEdycja->isEnabled());
            f.btnUsun->click();
            // The list is empty again, so there is no account left to edit.
            EXPECT_FALSE(f.btnEdycja->isEnabled());
            f.btnAnuluj->click();
            f.btnAnuluj->click();
        });
        ui::makeForm<TfrmEditFZgloszenieZBA>()->ShowEdit();
        EXPECT_EQ(messages.pending(), 0);
    }
    // Neither the document nor an account row is left behind.
    EXPECT_EQ(documents("TypDeklaracji IN (15, 55)"), 0);
}

// A ZAA asks for an address on its save; cancelled after one address was
// added it stays with its address.
TEST_F(ZusEditTest, ZaaCancelledWithAnAddressStays)
{
    open();
    BrowseKind = bkZUS_ZglPlatnika_Browse;
    // A payer who is a natural person; each test gets the value 0 back from the fixture's
    // constructor.
    currentFirm.Rodzaj = 1;
    const auto documents = [this](const char* where) {
        return yd
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM \"f0021Y&D\" WHERE %1")
                         .arg(QLatin1String(where)),
                {}, firm)
            .toInt();
    };
    test::ModalDriver modal;
    test::MessageResponder messages;
    // There is no question about removing the document in this list. With one address added,
    // cancelling asks only about the changes.
    messages.expect(QStringLiteral("W polu 02 - należy wpisać PESEL"))
        .expect(QStringLiteral("Deklaracja zawiera błędy."), MsgButton::Cancel)
        .expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes);
    modal.expect<TfrmEditFZgloszenieZAA>([&](TfrmEditFZgloszenieZAA& f) {
        EXPECT_EQ(f.pnlInformacji->text(), QStringLiteral("Deklaracja ZAA"));
        EXPECT_EQ(f.pgcMain->tabText(1), QStringLiteral("   III"));
        // A refused save first, so the cancel below happens on a form that has already been
        // through its verification.
        f.btnOK->click();
        modal.expect<TfrmEditFAdresyPlatnika>([](TfrmEditFAdresyPlatnika& a) {
            EXPECT_EQ(a.windowTitle(),
                QStringLiteral("Adres prowadzenia działalnośći przez płatnika składek"));
            a.row()
                .fieldByName(QStringLiteral("AdresSiedzibaMiejscowosc"))
                .setAsString(QStringLiteral("GDAŃSK"));
            a.btnOK->click();
        });
        // The save stopped on the identification, so the test goes to the address list itself.
        f.pgcMain->setCurrentWidget(f.tbsLista);
        f.btnDodaj->click();
        EXPECT_TRUE(f.btnEdycja->isEnabled());
        // Yes discards the pending changes of the document, but the document was stored when it
        // was begun, and it keeps its row because it has an address.
        f.btnAnuluj->click();
        EXPECT_EQ(f.modalResult(), ModalResult::Cancel);
    });
    ui::makeForm<TfrmEditFZgloszenieZAA>()->ShowAdd();
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(documents("TypDeklaracji = 16"), 1);
    // The address is a separate row with kind 56, next to its document with kind 16.
    EXPECT_EQ(documents("TypDeklaracji = 56"), 1);
    EXPECT_EQ(
        yd->scalar(
              QStringLiteral(
                  "SELECT AdresSiedzibaMiejscowosc FROM \"f0021Y&D\" WHERE TypDeklaracji = 56"),
              {}, firm)
            .toString(),
        QStringLiteral("GDAŃSK"));
}

// Needs no database, only the two global filter arrays that the dialogs read. The first part
// checks which kind is offered for a given filter, the second how the choice of a group and the
// family documents exclude each other.
TEST(ZusNewDocumentDialogs, PreselectFromTheKindArraysAndKeepGroupsFromFamilies)
{
    // The arrays are global, so their contents are put back when the test ends, also when it fails
    // halfway.
    const QScopedValueRollback registrations(ZglUbezpFilter);
    const QScopedValueRollback reports(RaportyFilter);
    // The numbers are indexes to be set to true in the filter arrays; an empty name means that no
    // button may be checked.
    struct Case {
        std::vector<int> registrationKinds;
        const char* checkedRegistration;
        std::vector<int> reportKinds;
        const char* checkedReport;
    };
    // With several kinds allowed one of them is preferred. All five report kinds give rdbRNA,
    // while 0 and 2 give rdbRCA, so the lowest index does not simply win. Index 7 among the
    // registrations and 4 among the reports have no button to preselect when they stand alone.
    const Case cases[] = {
        {{0, 1, 2, 3, 4, 5, 6, 7}, "rdbZUA", {0, 1, 2, 3, 4}, "rdbRNA"},
        {{7}, "", {0, 2}, "rdbRCA"},
        {{4, 5}, "rdbZCZA", {2, 3}, "rdbRZA"},
        {{5}, "rdbZWUA", {4}, ""},
    };
    for (const Case& c : cases) {
        // Cleared first, because the previous case left its own kinds set.
        ZglUbezpFilter.fill(false);
        for (int k : c.registrationKinds)
            ZglUbezpFilter[size_t(k)] = true;
        RaportyFilter.fill(false);
        for (int k : c.reportKinds)
            RaportyFilter[size_t(k)] = true;
        auto us = ui::makeForm<TfrmDlgAddZgloszeniaUS>();
        // Runs the dialog's start-up choice without showing the window.
        us->activate();
        // The names of all checked buttons are joined, so two buttons checked at once would give a
        // longer text and fail, which a search for the first one would miss.
        QString checked;
        for (QRadioButton* r :
            {us->rdbZUA, us->rdbZZA, us->rdbZIUA, us->rdbZCNA, us->rdbZCZA, us->rdbZWUA})
            if (r->isChecked())
                checked += r->objectName();
        EXPECT_EQ(checked, QString::fromLatin1(c.checkedRegistration));
        auto rep = ui::makeForm<TfrmDlgAddDeklaracje>();
        rep->activate();
        checked.clear();
        for (QRadioButton* r : {rep->rdbRCA, rep->rdbRNA, rep->rdbRZA, rep->rdbRSA, rep->rdbDRA})
            if (r->isChecked())
                checked += r->objectName();
        EXPECT_EQ(checked, QString::fromLatin1(c.checkedReport));
    }

    auto us = ui::makeForm<TfrmDlgAddZgloszeniaUS>();
    us->show();
    // A family document belongs to one person, so choosing it switches the group off, and a ZUA
    // brings it back.
    us->rdbZCZA->click();
    EXPECT_FALSE(us->rdbGrupa->isEnabled());
    us->rdbZUA->click();
    EXPECT_TRUE(us->rdbGrupa->isEnabled());
    // The same rule from the other side: with a group chosen the two family documents cannot be
    // picked until a single person is chosen again.
    us->rdbGrupa->click();
    EXPECT_FALSE(us->rdbZCZA->isEnabled());
    EXPECT_FALSE(us->rdbZCNA->isEnabled());
    us->rdbPojedynczaOsoba->click();
    EXPECT_TRUE(us->rdbZCNA->isEnabled());
    us->hide();
}

} // namespace

// ---- reports ----

namespace {

// Adds to the registration fixture what a report of May 2005 needs, with helpers for payroll rows
// and for the report table f0022Y&D. A report and its persons share that table; a person's row has
// WhoParent set and the report's row does not.
class ZusReportTest : public ZusEditTest {
protected:
    // Runs after the base constructor, so the database is there, and before the test body, so the
    // rows exist when openReports() creates the module.
    ZusReportTest()
    {
        // A report refuses a payroll row of a year without its legal values.
        test::makeYearValues(*yd, dictionary, 2005, 2005);
        // A payroll list of the working month.
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), 2005}, {QStringLiteral("Miesiac"), 5},
                {QStringLiteral("DataWystawienia"), QDate(2005, 5, 31)}});
    }

    // The order matters: open() sets the browse kind to the registrations, so the kind of the
    // reports has to be set after it.
    void openReports()
    {
        open();
        BrowseKind = bkZUS_RozlUbezp_Browse;
    }

    // Adds a payroll row of 2005 and returns its id. The employee does not have to exist; tests
    // pass 4242 to get a row that has no card. The month is May unless another one is given.
    int payroll(int pracownik, QVariantMap amounts, int miesiac = 5)
    {
        return int(addPayrollRow(
            {.pracownik = pracownik, .rok = 2005, .miesiac = miesiac, .more = amounts}));
    }

    // Counts reports and persons together when called without a condition: a new report gives 1,
    // and 2 once it has a person.
    int rows(const QString& where = QStringLiteral("1"))
    {
        return yd
            ->scalar(
                QStringLiteral("SELECT COUNT(*) FROM \"f0022Y&D\" WHERE %1").arg(where), {}, firm)
            .toInt();
    }
    // Reads a column from a person's row of a report. The query does not say which person, so it
    // is for tests with exactly one.
    QVariant personValue(const char* column)
    {
        return yd->scalar(QStringLiteral("SELECT \"%1\" FROM \"f0022Y&D\" WHERE WhoParent IS NOT "
                                         "NULL")
                              .arg(text(column)),
            {}, firm);
    }

    // One payroll row with easily followed sums. The contributions 100 + 20 + 30 + 100 + 40 + 5
    // and the health part of 50 make 345, which the reports must show as the total. 21 days of
    // work less 2 of leave make 19 days worked. The health base of 2850 differs from the other
    // bases of 3000, so a mix-up would show.
    static QVariantMap the2005Row()
    {
        return {{"PrzychodZUSEmer", 3000.0}, {"PrzychodZUS", 3000.0}, {"Przychod", 3000.0},
            {"ZUSKwotaEmeryt_Pracownik", 100.0}, {"ZUSKwotaRentowe_Pracownik", 20.0},
            {"ZUSKwotaChorob_Pracownik", 30.0}, {"ZUSKwotaEmeryt_Pracodaw", 100.0},
            {"ZUSKwotaRentowe_Pracodaw", 40.0}, {"ZUSKwotaWypadkow_Pracodaw", 5.0},
            {"SkladkaPobrana", 50.0}, {"PodstawaKCH", 2850.0}, {"DniPracy", 21}, {"DniUrlopu", 2}};
    }
};

// Takes one payroll row through the whole path: a new report stored at once, a person added by the
// picker, the save, and the amounts read back from the person's row.
TEST_F(ZusReportTest, NewRcaGetsPersonsFromEveryPayrollRowAndIsSaved)
{
    const int nowak = person("Nowak", {{"Pesel", "75010112345"}});
    payroll(nowak, the2005Row());
    openReports();
    {
        test::ModalDriver modal;
        // Everything is captured by reference, since this handler queues the picker's handler
        // itself and counts the rows while the form is still open.
        modal.expect<TfrmEditFRaportRCA>([&](TfrmEditFRaportRCA& f) {
            EXPECT_EQ(f.doc().fieldByName(QStringLiteral("RaportIdent")).asString(),
                QStringLiteral("01052005"));
            EXPECT_EQ(
                f.doc().fieldByName(QStringLiteral("RaportNr")).asString(), QStringLiteral("0001"));
            EXPECT_EQ(rows(), 1) << "the report is stored at once";
            // A person can be edited only after one was added; the same button is checked again
            // after the picker.
            EXPECT_FALSE(f.btnEdycja->isEnabled());
            // The whole heading is seen at the editor's fixed width.
            const QLabel& heading = *f.pnlInformacji;
            EXPECT_EQ(heading.text(),
                text("RAPORT PŁATNIKA SKŁADEK UPRAWNIONEGO DO WYPŁATY ŚWIADCZENIA Z UBEZP. "
                     "CHOROB."));
            // Measures the text with the label's own font, alignment and wrapping. The wrap flag
            // is passed only when the label wraps, as otherwise a heading too long for one line
            // would be measured as if it were broken up and would seem to fit.
            const QRect room = heading.contentsRect();
            const QRect needed = heading.fontMetrics().boundingRect(room,
                int(heading.alignment()) | (heading.wordWrap() ? int(Qt::TextWordWrap) : 0),
                heading.text());
            EXPECT_TRUE(room.contains(needed)) << needed.width() << "x" << needed.height() << " in "
                                               << room.width() << "x" << room.height();
            // The picker opens on the payroll page with the row of the month already marked, so
            // pressing the button is all that is needed.
            modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) {
                EXPECT_EQ(p.pgcFindPerson->currentWidget(), p.tsEtaty);
                EXPECT_EQ(p.rdbgEtaty->markedCount(), 1);
                p.btnWybierz->click();
            });
            f.btnDodaj->click();
            EXPECT_TRUE(f.btnEdycja->isEnabled());
            EXPECT_EQ(f.subRows()->recordCount(), 1);
            // The benefits' total is named as such, apart from the bases.
            EXPECT_TRUE(f.pnlOsoba->text().contains(text("\nŚwiadczenia – Kwota łączna : 0\n")))
                << f.pnlOsoba->text().toStdString();
            test::keepScreenshot(&f, QStringLiteral("rca-persons"));
            f.btnOK->click();
        });
        ui::makeForm<TfrmEditFRaportRCA>()->ShowAdd();
    }
    EXPECT_EQ(rows(QStringLiteral("TypDeklaracji = 61")), 1);
    EXPECT_EQ(personValue("PersonID").toInt(), nowak);
    EXPECT_EQ(personValue("PersonType").toString(), QStringLiteral("P"));
    // The card has a PESEL, so the person is identified by it: type P and the number itself.
    EXPECT_EQ(personValue("TypIdentyfikatora").toString(), QStringLiteral("P"));
    EXPECT_EQ(personValue("Identyfikator").toString(), QStringLiteral("75010112345"));
    EXPECT_EQ(personValue("Nazwisko").toString(), QStringLiteral("NOWAK"));
    EXPECT_DOUBLE_EQ(personValue("PodstawaEmerRent").toDouble(), 3000.0);
    EXPECT_DOUBLE_EQ(personValue("PodstawaChorobWyp").toDouble(), 3000.0);
    EXPECT_DOUBLE_EQ(personValue("SkladUbZdrow").toDouble(), 50.0);
    // The sum of all contributions of the payroll row, the health part of 50 included.
    EXPECT_DOUBLE_EQ(personValue("LacznaKwotaSkladUb").toDouble(), 345.0);
    // The 21 days of work less the 2 days of leave.
    EXPECT_EQ(personValue("IloscDniPrzepracowanych").toInt(), 19);
    // The numerator of the one-half work time that person() puts on the card.
    EXPECT_EQ(personValue("WymiarLicznik").toInt(), 1);
}

// An edited report whose picker runs and is closed without a choice is still
// restored by "&Anuluj": "&Dodaj" stores none of its pending edits.
TEST_F(ZusReportTest, CancellingAnEditedReportAfterTheAddRestoresItsValues)
{
    // First a complete report is made and saved, so that there is a stored value for the cancel to
    // return to.
    payroll(person("Nowak"), the2005Row());
    openReports();
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditFRaportRCA>([&](TfrmEditFRaportRCA& f) {
            modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) { p.btnWybierz->click(); });
            f.btnDodaj->click();
            f.btnOK->click();
        });
        ui::makeForm<TfrmEditFRaportRCA>()->ShowAdd();
    }
    // Reads the number from the database and not from the form, so a change still pending in the
    // form does not show. It hides the fixture's function of the same name, which reads the
    // registrations.
    const auto stored = [this] {
        return yd
            ->scalar(QStringLiteral("SELECT RaportNr FROM \"f0022Y&D\" WHERE WhoParent IS NULL"),
                {}, firm)
            .toString();
    };
    ASSERT_EQ(stored(), QStringLiteral("0001"));
    // The report was written by the form, so the browse dataset has to read it before the edit can
    // start from it.
    standOnDocument();
    test::ModalDriver modal;
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes);
    modal.expect<TfrmEditFRaportRCA>([&](TfrmEditFRaportRCA& f) {
        // A pending change. It must survive the picker as pending: still in the form, not yet in
        // the table.
        f.doc().fieldByName(QStringLiteral("RaportNr")).setValue(QStringLiteral("0009"));
        modal.expect<TfrmFindPerson>([](TfrmFindPerson&) { return ModalResult::Cancel; });
        f.btnDodaj->click();
        // The form holds 0009 at this moment. If the add had posted the report, the table would
        // show it and cancelling could no longer bring 0001 back.
        EXPECT_EQ(stored(), QStringLiteral("0001"));
        f.btnAnuluj->click();
    });
    ui::makeForm<TfrmEditFRaportRCA>()->ShowEdit();
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(stored(), QStringLiteral("0001"));
}

// A report is stored as soon as it is begun, so both ways of abandoning it must clean up: saving
// one without persons, after a question, and cancelling one that already has persons.
TEST_F(ZusReportTest, ReportsWithoutPersonsAskToGoAndTakeTheirPersonsAlong)
{
    const int nowak = person("Nowak");
    payroll(nowak, the2005Row());
    openReports();
    // Saving an RNA without persons: No keeps the form, Yes removes the report.
    {
        test::ModalDriver modal;
        test::MessageResponder messages;
        const QString question = text("Raport nie zawiera, danych rozliczeniowych dla osób.\r"
                                      "Pusty raport RNA nie może istnieć.\r\rCzy usunąć raport "
                                      "RNA ?");
        // No for the first save and Yes for the second; both ask the same question.
        messages.expect(question, MsgButton::No).expect(question, MsgButton::Yes);
        modal.expect<TfrmEditFRaportRNA>([](TfrmEditFRaportRNA& f) {
            f.btnOK->click();
            EXPECT_EQ(f.modalResult(), ModalResult::None);
            f.btnOK->click();
        });
        ui::makeForm<TfrmEditFRaportRNA>()->ShowAdd();
    }
    EXPECT_EQ(rows(), 0);
    // Cancelling a new report with persons removes the persons too; a picker
    // closed without a choice adds none.
    {
        test::ModalDriver modal;
        test::MessageResponder messages;
        messages.expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), MsgButton::Yes);
        modal.expect<TfrmEditFRaportRCA>([&](TfrmEditFRaportRCA& f) {
            modal.expect<TfrmFindPerson>([](TfrmFindPerson&) { return ModalResult::Cancel; });
            f.btnDodaj->click();
            // Only the report itself: the closed picker added no person.
            EXPECT_EQ(rows(), 1);
            modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) { p.btnWybierz->click(); });
            f.btnDodaj->click();
            // The report and the person who was added by the second picker.
            EXPECT_EQ(rows(), 2);
            // An open change makes the cancel ask its question.
            f.doc().fieldByName(QStringLiteral("RaportNr")).setValue(QStringLiteral("0002"));
            f.btnAnuluj->click();
        });
        ui::makeForm<TfrmEditFRaportRCA>()->ShowAdd();
    }
    // The person's row was already in the table, so it had to be deleted together with the report.
    EXPECT_EQ(rows(), 0);
}

// Two persons are needed, as the test moves between them in the person editor. It shows that
// moving asks only when something was changed, that No throws the change away, and that a code
// chosen from a menu goes into the column with the matching number.
TEST_F(ZusReportTest, PersonEditorMovesWithTheQuestionAndRnaCodesGoToTheirField)
{
    const int nowak = person("Nowak");
    const int adam = person("Adamski");
    payroll(nowak, the2005Row());
    payroll(adam, the2005Row());
    openReports();
    {
        test::ModalDriver modal;
        test::MessageResponder messages;
        // A single answer for several moves: the moves without a change must not ask, or the
        // answer would be used up too early.
        messages.expect(
            text("Dane zostały zmodyfikowane.\r\rCzy zapamiętać zmiany"), MsgButton::No);
        modal.expect<TfrmEditFRaportRNA>([&](TfrmEditFRaportRNA& f) {
            modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) { p.btnWybierz->click(); });
            f.btnDodaj->click();
            ASSERT_EQ(f.subRows()->recordCount(), 2);
            // Puts the list on its first person, so that the editor has a next one to go to.
            f.subRows()->first();
            modal.expect<TfrmEditFOsobaUbespieczRNA>([](TfrmEditFOsobaUbespieczRNA& p) {
                const QString first = p.pnlInformacji->text();
                // Without changes the move asks nothing.
                p.btnNext->click();
                EXPECT_NE(p.pnlInformacji->text(), first);
                p.btnPrior->click();
                EXPECT_EQ(p.pnlInformacji->text(), first);
                p.row().edit();
                // The menus are numbered from 0 and the columns from 1, so KodSkladnika[3] writes
                // KodSkladnikaWyn_4. The third entry of the menu is the code 21.
                p.KodSkladnika[3]->menu()->actions().at(2)->trigger();
                EXPECT_EQ(p.row().fieldByName(QStringLiteral("KodSkladnikaWyn_4")).asString(),
                    QStringLiteral("21"));
                // Leaves the changed person, which brings up the question answered with No; the
                // return to the first person then shows the row as it was stored.
                p.btnNext->click();
                p.btnFirst->click();
                EXPECT_TRUE(p.row().fieldByName(QStringLiteral("KodSkladnikaWyn_4")).isNull())
                    << "No discarded the edit";
                // The same choice once more, this time kept by the OK button, so exactly one row
                // has the code at the end.
                p.row().edit();
                p.KodSkladnika[3]->menu()->actions().at(2)->trigger();
                test::keepScreenshot(&p, QStringLiteral("rna-person"));
                p.pgcMain->setCurrentIndex(2);
                test::keepScreenshot(&p, QStringLiteral("rna-person-components"));
                p.btnOK->click();
            });
            f.btnEdycja->click();
            test::keepScreenshot(&f, QStringLiteral("rna"));
            f.btnOK->click();
        });
        ui::makeForm<TfrmEditFRaportRNA>()->ShowAdd();
    }
    EXPECT_EQ(rows(QStringLiteral("KodSkladnikaWyn_4 = '21'")), 1);
}

// The run over payroll rows, without windows: a report of the working month
// and the rows written by one filler each.
class ZusReportRunTest : public ZusReportTest {
protected:
    // Opens the report table only. The employees and the payroll rows are merely set up here and
    // opened later, after the test has added its rows.
    void SetUp() override
    {
        openReports();
        doc.setSession(yd.get());
        doc.setFolder(firm);
        doc.setTableName(QStringLiteral("f0022Y&D"));
        doc.open();
        people.setSession(yd.get());
        people.setFolder(firm);
        people.setTableName(QStringLiteral("f0003Y&D"));
        pays.setSession(yd.get());
        pays.setFolder(firm);
        pays.setTableName(QStringLiteral("f0001Y&D"));
    }

    // Runs the payroll rows of `ids` into one report in `mode`.
    ZusReportRun& runPayroll(const QList<int>& ids, TFindPersonMode mode, ZusReportOptions options)
    {
        // Both sources are closed and opened again, so that rows added since the last run are
        // seen.
        people.close();
        people.open();
        pays.close();
        pays.open();
        // A fresh run each time, with an empty list of skipped rows. The report table itself is
        // not emptied, so a new run can still find rows written by an earlier one.
        run.emplace(doc, mode, currentFirm, std::move(options), DM1->tblWymiarPracy);
        // The rows are handed over as bookmarks, in the order of `ids`, as if they had been marked
        // in a grid.
        QList<db::Bookmark> marked;
        for (int id : ids) {
            EXPECT_TRUE(pays.locate(QStringLiteral("Id"), id));
            marked << pays.bookmark();
        }
        run->RunPage(
            pays, marked, QStringLiteral("Dok. Etatowe"),
            [&](QString& reason) {
                // The filler's false means that the row made no person. The reason set next ends
                // up in Skipped together with the name of the page.
                if (run->FillRaportFromEtat(pays, people))
                    return true;
                reason = QStringLiteral("brak");
                return false;
            },
            [] { return QString(); });
        // The filler's rows are read back before the caller looks at them.
        doc.refresh();
        return *run;
    }

    // Reads a column of the only row in the report as text. Money gets two decimals, a date the
    // ISO form and a null its own marker, so the test tables can hold plain texts. It fails when
    // the run made more or fewer rows than one.
    QString value(const char* column)
    {
        EXPECT_EQ(doc.recordCount(), 1);
        doc.first();
        const db::Field& f = doc.fieldByName(QLatin1String(column));
        if (f.isNull())
            return QStringLiteral("<null>");
        if (f.type() == db::FieldType::Date)
            return f.asDate().toString(Qt::ISODate);
        if (f.type() == db::FieldType::Money)
            return QString::number(f.asCurrency().toDouble(), 'f', 2);
        return f.asString();
    }

    // Deletes in the database, past the open `doc`, which catches up at its next refresh.
    void clearRows() { yd->execSql(QStringLiteral("DELETE FROM \"f0022Y&D\""), {}, firm); }

    db::TableDataset doc, people, pays;
    // Empty until a test builds a run, because the mode and the options differ from test to test.
    // It is kept after the run so that Skipped can be read and more pages can be added to it.
    std::optional<ZusReportRun> run;
};

// Shows which payroll column the health contribution is taken from, depending on the working year,
// the report options and an option stored on the payroll row itself.
TEST_F(ZusReportRunTest, HealthPartFollowsTheYearAndTheOptions)
{
    const int nowak = person("Nowak");
    // Three different amounts, so that the result tells its source: 120 from KwotaKasyChorych, 100
    // from KwotaOdliczonaKCH and 90 from SkladkaPobrana.
    QVariantMap health{{"PodstawaKCH", 1000.0}, {"KwotaKasyChorych", 120.0},
        {"KwotaOdliczonaKCH", 100.0}, {"SkladkaPobrana", 90.0}};
    const int row = payroll(nowak, health);
    QVariantMap flagged = health;
    // 159 zeros, a one and 95 zeros: a text of 255 characters with only index 159 switched on. The
    // count matters, as the option is recognised by its position.
    flagged.insert(QStringLiteral("OpcjeEtatow"),
        QString(159, QLatin1Char('0')) + QLatin1Char('1') + QString(95, QLatin1Char('0')));
    const int marked = payroll(nowak, flagged, 4);
    struct Case {
        int year;
        bool nalezna;
        bool zeroBase;
        int payrollRow;
        const char* base;
        const char* contribution;
    };
    // For 2002 the contribution is 100, or 120 when either the report option or the payroll row's
    // own option asks for it. For 2003 and 2005 it is 90, even with the option on. The zero-base
    // option clears the base of 1000 in both periods and leaves the contribution alone.
    const Case cases[] = {
        {2002, false, false, row, "1000.00", "100.00"},
        {2002, false, true, row, "0.00", "100.00"},
        {2002, true, false, row, "1000.00", "120.00"},
        {2002, false, false, marked, "1000.00", "120.00"},
        {2003, false, true, row, "0.00", "90.00"},
        {2005, true, false, row, "1000.00", "90.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        clearRows();
        // Only the working year changes; the payroll row remains one of 2005. The old year comes
        // back at the end of each pass.
        const QScopedValueRollback year(A_Rok, c.year);
        ZusReportOptions options;
        options.kwotaNaleznaKasyChorych = c.nalezna;
        options.platnikZUSKCHPodst = c.zeroBase;
        runPayroll({c.payrollRow}, fpmRCA, options);
        EXPECT_EQ(value("PodstawaZdrowot"), text(c.base));
        EXPECT_EQ(value("SkladUbZdrow"), text(c.contribution));
    }
}

// Runs two rows of one employee and one of an unknown employee. The amounts must end in a single
// row, and the unknown one must be listed instead of being dropped in silence.
TEST_F(ZusReportRunTest, RowsOfOnePersonAddUpAndMissingEmployeesAreListed)
{
    const int nowak = person("Nowak", {{"NIP", "123-456-78-90"}});
    const int april = payroll(nowak, the2005Row(), 4);
    QVariantMap may = the2005Row();
    // The May row alone has a family benefit and fewer days of work, so these two values show how
    // each column is combined.
    may.insert(QStringLiteral("ZRodzinny"), 44.0);
    may.insert(QStringLiteral("DniPracy"), 10);
    const int mayRow = payroll(nowak, may);
    const int stranger = payroll(4242, the2005Row());
    ZusReportRun& r = runPayroll({april, mayRow, stranger}, fpmRCA, {});
    // Twice the row of 3000; the contribution below is likewise twice 100.
    EXPECT_EQ(value("PodstawaEmerRent"), QStringLiteral("6000.00"));
    EXPECT_EQ(value("SkladUbEmer"), QStringLiteral("200.00"));
    // Twice 345. The benefit of 44 is kept in its own column and is not part of this total.
    EXPECT_EQ(value("LacznaKwotaSkladUb"), QStringLiteral("690.00"));
    EXPECT_EQ(value("KwotaZasilkow"), QStringLiteral("44.00"));
    // Days are not added up: the 10 of the May row is expected, not 31.
    EXPECT_EQ(value("IloscDniPracy"), QStringLiteral("10"));
    // The card has a NIP and no PESEL, so the identification falls back to type N, with the dashes
    // removed.
    EXPECT_EQ(value("TypIdentyfikatora"), QStringLiteral("N"));
    EXPECT_EQ(value("Identyfikator"), QStringLiteral("1234567890"));
    ASSERT_EQ(r.Skipped.size(), 1u);
    EXPECT_EQ(r.Skipped[0].reason, QStringLiteral("brak"));
}

// Runs one component with different dates of hiring and release, and checks the period written
// next to its amount. April is the working month, so the limits of the period are 2005-04-01 and
// 2005-04-30.
TEST_F(ZusReportRunTest, RnaComponentsTakeTheEmploymentPeriodOfTheMonth)
{
    const QScopedValueRollback month(A_Miesiac, 4);
    struct Case {
        QVariantMap card;
        double base;
        const char* from;
        const char* to;
    };
    // Hired on 10 April starts the period on that day. Hired only in May leaves no start, and
    // released on 31 March leaves no end, since those dates fall outside April. The last card
    // tests something else: an identity card as the only identification, and an amount that comes
    // to nothing.
    const Case cases[] = {
        {{{"DataZatrudnienia", QDate(2005, 4, 10)}}, 2000.0, "2005-04-10", "2005-04-30"},
        {{{"DataZatrudnienia", QDate(2005, 5, 5)}}, 2000.0, "<null>", "2005-04-30"},
        {{{"DataZwolnienia", QDate(2005, 3, 31)}}, 2000.0, "2005-04-01", "<null>"},
        {{{"DowodOsobisty", "ABC 123456"}}, 300.0, "<null>", "<null>"},
    };
    ZusReportOptions options;
    // One component only, base pay under the code 11, so it goes into the first group of columns.
    options.rna.push_back({.placaZas = true, .kod = QStringLiteral("11")});
    for (const Case& c : cases) {
        clearRows();
        const int id = person("Nowak", c.card);
        const int row = payroll(id, {{"PlacaPodstawowa", c.base}, {"Potracenia1", 300.0}}, 4);
        runPayroll({row}, fpmRNA, options);
        // Base pay 300 less deductions 300 leaves 0, and a component of 0 is not written. The row
        // still exists, with the identity card as type 1 and its number without the space.
        if (c.base == 300.0) {
            EXPECT_EQ(value("KodSkladnikaWyn_1"), QStringLiteral("<null>"))
                << "base pay equal to the deductions writes no group";
            EXPECT_EQ(value("TypIdentyfikatora"), QStringLiteral("1"));
            EXPECT_EQ(value("Identyfikator"), QStringLiteral("ABC123456"));
            continue;
        }
        EXPECT_EQ(value("DataOd_1"), text(c.from));
        EXPECT_EQ(value("DataDo_1"), text(c.to));
        EXPECT_EQ(value("KodSkladnikaWyn_1"), QStringLiteral("11"));
        // Base pay 2000 less the deductions of 300.
        EXPECT_EQ(value("KwotaWynagrodz_1"), QStringLiteral("1700.00"));
    }
}

} // namespace

namespace {

// Follows bills of contractors into a report. Two bills of one person make one row, a bill of an
// employee joins the row that the payroll made, and a bill without its contract is listed as
// skipped.
TEST_F(ZusReportRunTest, BillsAddIntoTheirContractorsRow)
{
    const int nowak = person("Nowak");
    const int kowal = person("Kowal");
    // The insurance code ends in small letters on purpose; the report must show it in capitals.
    const auto contract = [&](int who) {
        return int(addFirmRow(QStringLiteral("FZlec"),
            {{QStringLiteral("Pracownik"), who}, {QStringLiteral("KodTyTuluUbezp"), "0411xx"}}));
    };
    const int nowakContract = contract(nowak);
    const int kowalContract = contract(kowal);
    // Each bill brings contributions of 97.60 + 10 + 70 = 177.60, besides the income of 1000 and
    // the health base of 800.
    const auto bill = [&](int who, int umowa, int zusTyp) {
        return int(addFirmRow(QStringLiteral("FRach_YD"),
            {{QStringLiteral("PRACOWNIK"), who}, {QStringLiteral("IdUmowy"), umowa},
                {QStringLiteral("DataRachunku"), QDate(2005, 5, 10)},
                {QStringLiteral("SkladkaZUSTyp"), zusTyp}, {QStringLiteral("Przychod"), 1000.0},
                {QStringLiteral("PodstawaKCH"), 800.0}, {QStringLiteral("KwotaEmerPrac"), 97.6},
                {QStringLiteral("KwotaWypadPracod"), 10.0},
                {QStringLiteral("SkladkaPobrana"), 70.0}}));
    };
    const int first = bill(nowak, nowakContract, 1);
    const int second = bill(nowak, nowakContract, 1);
    const int uninsured = bill(kowal, kowalContract, 0);
    const int orphan = bill(kowal, 4242, 1);
    // Kowal also has a payroll row: the bill goes into its row.
    const int kowalPay = payroll(kowal, the2005Row());
    // The payroll page goes first, so Kowal's row is there when the bills come. This call also
    // opens the employees and creates the run that the bills continue.
    runPayroll({kowalPay}, fpmRCA, {});
    db::TableDataset bills, contracts;
    for (db::TableDataset* t : {&bills, &contracts}) {
        t->setSession(yd.get());
        t->setFolder(firm);
    }
    bills.setTableName(QStringLiteral("FRach_YD"));
    contracts.setTableName(QStringLiteral("FZlec"));
    bills.open();
    contracts.open();
    QList<db::Bookmark> marked;
    for (int id : {first, second, uninsured, orphan}) {
        ASSERT_TRUE(bills.locate(QStringLiteral("Id"), id));
        marked << bills.bookmark();
    }
    // A second page in the same run: it adds to the rows already written and to the same list of
    // skipped rows.
    run->RunPage(
        bills, marked, QStringLiteral("Dok. Zleceniowe"),
        [&](QString& reason) {
            return run->FillRaportFromRachunek(bills, contracts, people, reason);
        },
        [] { return QString(); });
    doc.refresh();
    ASSERT_EQ(doc.recordCount(), 2);
    ASSERT_TRUE(doc.locate(QStringLiteral("PersonID"), nowak));
    const auto amount = [&](const char* column) {
        return QString::number(
            doc.fieldByName(QLatin1String(column)).asCurrency().toDouble(), 'f', 2);
    };
    // Two bills of 1000 in the one row for Nowak.
    EXPECT_EQ(amount("PodstawaEmerRent"), QStringLiteral("2000.00"));
    EXPECT_EQ(amount("PodstawaZdrowot"), QStringLiteral("1600.00"));
    // Twice 177.60.
    EXPECT_EQ(amount("LacznaKwotaSkladUb"), QStringLiteral("355.20"));
    EXPECT_EQ(
        doc.fieldByName(QStringLiteral("KodTytuluUbezpiecz")).asString(), QStringLiteral("0411XX"));
    ASSERT_TRUE(doc.locate(QStringLiteral("PersonID"), kowal));
    EXPECT_EQ(amount("PodstawaEmerRent"), QStringLiteral("3000.00"))
        << "no base from SkladkaZUSTyp 0";
    // 100 from the payroll row and 97.60 from the bill.
    EXPECT_EQ(amount("SkladUbEmer"), QStringLiteral("197.60")) << "its contributions still add";
    // The payroll total of 345 and the 177.60 of the bill. The bill without its contract has added
    // nothing.
    EXPECT_EQ(amount("LacznaKwotaSkladUb"), QStringLiteral("522.60"));
    EXPECT_EQ(doc.fieldByName(QStringLiteral("IloscDniPracy")).asInteger(), 21)
        << "the payroll row's values stay";
    ASSERT_EQ(run->Skipped.size(), 1u);
    EXPECT_EQ(run->Skipped[0].reason, QStringLiteral("brak umowy do rachunku"));
}

// Computes the contributions of owners, who have no payroll row: a base from a table times a rate
// from the set that the owner points to. The four owners are one on the minimum bases, one on own
// bases without any entered, one with own bases, and one whose rates do not exist.
TEST_F(ZusReportRunTest, OwnersPayOnTheirBasesAtTheRatesOfTheirSet)
{
    addDictionaryRow(QStringLiteral("DPodst"),
        {{QStringLiteral("Rok"), 2005}, {QStringLiteral("Miesiac"), 5},
            {QStringLiteral("PodstUbSpoleczne"), 2000.0},
            {QStringLiteral("PodstUbZdrowotne"), 1500.0}});
    // The owner refers to this row by its id in IdZus. The rates are percentages.
    const int set = int(addDictionaryRow(QStringLiteral("d0012Y&D"),
        {{QStringLiteral("Rok"), 2005}, {QStringLiteral("StopaEmerPracodawcy"), 19.52},
            {QStringLiteral("StopaRentowaPracodawcy"), 8.0},
            {QStringLiteral("StopaChorobowaPracownika"), 2.45},
            {QStringLiteral("StopaWypadkowaPracodawcy"), 1.8}}));
    const auto owner = [&](int typ, int idZus) {
        return int(addFirmRow(QStringLiteral("Wlasc"),
            {{QStringLiteral("Nazwisko"), QStringLiteral("Wlasciciel")},
                {QStringLiteral("Pesel"), QStringLiteral("60010112345")},
                {QStringLiteral("TypPodstawy"), typ}, {QStringLiteral("IdZus"), idZus},
                {QStringLiteral("WymiarPracy"), workTime}}));
    };
    // TypPodstawy 0 takes the minimum bases of the month and 1 the owner's own ones. The id 999
    // matches no set of rates.
    const int minimum = owner(0, set);
    const int own = owner(1, set);
    const int ownWithBase = owner(1, set);
    const int noRates = owner(0, 999);
    // Only the health base has a value, and one with odd cents, so that the product shows how it
    // is rounded.
    addFirmRow(QStringLiteral("Podst"),
        {{QStringLiteral("idWlasciciel"), ownWithBase}, {QStringLiteral("Rok"), 2005},
            {QStringLiteral("Miesiac"), 5}, {QStringLiteral("PodstUbSpoleczne"), 0.0},
            {QStringLiteral("PodstUbChorobowe"), 0.0},
            {QStringLiteral("PodstUbZdrowotne"), 1234.56}});
    db::TableDataset owners, bases, minimumBases, rates;
    for (db::TableDataset* t : {&owners, &bases})
        t->setFolder(firm);
    // The minimum bases and the rates are in the dictionary, while the owners and their own bases
    // belong to the firm.
    for (db::TableDataset* t : {&minimumBases, &rates})
        t->setFolder(dictionary);
    for (db::TableDataset* t : {&owners, &bases, &minimumBases, &rates})
        t->setSession(yd.get());
    owners.setTableName(QStringLiteral("Wlasc"));
    bases.setTableName(QStringLiteral("Podst"));
    minimumBases.setTableName(QStringLiteral("DPodst"));
    rates.setTableName(QStringLiteral("d0012Y&D"));
    for (db::TableDataset* t : {&owners, &bases, &minimumBases, &rates})
        t->open();
    run.emplace(doc, fpmRCA, currentFirm, ZusReportOptions(), DM1->tblWymiarPracy);
    QList<db::Bookmark> marked;
    for (int id : {minimum, own, ownWithBase, noRates}) {
        ASSERT_TRUE(owners.locate(QStringLiteral("Id"), id));
        marked << owners.bookmark();
    }
    test::MessageResponder messages;
    // Only the owner without rates brings up a window; the other three must pass quietly.
    messages.expect(text("Błąd! Brak zdefiniowanych składek ZUS"));
    run->RunPage(
        owners, marked, QStringLiteral("Właściciele"),
        [&](QString& reason) {
            // Narrows the bases to the owner being processed. It has to be done for each row, as
            // the filler gets the dataset as it stands.
            bases.setFilter(QStringLiteral("idWlasciciel = %1")
                                .arg(owners.fieldByName(QStringLiteral("Id")).asInteger()));
            bases.setFiltered(true);
            return run->FillRaportFromWlasciciel(
                owners, &bases, &minimumBases, &rates, sys::Currency::fromInt(9), reason);
        },
        [] { return QString(); });
    doc.refresh();
    EXPECT_TRUE(messages.shown().at(0).text.startsWith(text("BŁĄD NR 1103.")));
    // The owner without entered bases still gets a row, with zeros.
    EXPECT_EQ(doc.recordCount(), 3) << "no row for the owner without rates";
    // Looks the owner up first, because the report has several rows here, which the fixture's own
    // value() would refuse. Four decimals are shown so that rounding to cents would be noticed.
    // The dataset is left on that owner.
    const auto value = [&](int id, const char* column) {
        EXPECT_TRUE(doc.locate(QStringLiteral("PersonID"), id));
        return QString::number(
            doc.fieldByName(QLatin1String(column)).asCurrency().toDouble(), 'f', 4);
    };
    // The base of 2000 at 19.52 % gives 390.40. The same base gives 160 at 8 %, 49 at 2.45 % and
    // 36 at 1.8 %.
    EXPECT_EQ(value(minimum, "SkladPlEmer"), QStringLiteral("390.4000"));
    EXPECT_EQ(value(minimum, "SkladPlRent"), QStringLiteral("160.0000"));
    EXPECT_EQ(value(minimum, "SkladUbChorb"), QStringLiteral("49.0000"));
    EXPECT_EQ(value(minimum, "SkladPlWypad"), QStringLiteral("36.0000"));
    // The health base of 1500 at the 9 % passed to the filler. Together with the four amounts
    // above it makes the total of 770.40.
    EXPECT_EQ(value(minimum, "SkladUbZdrow"), QStringLiteral("135.0000"));
    EXPECT_EQ(value(minimum, "LacznaKwotaSkladUb"), QStringLiteral("770.4000"));
    // An owner's pension part is written on the payer's side only.
    EXPECT_EQ(value(minimum, "SkladUbEmer"), QStringLiteral("0.0000"));
    EXPECT_EQ(doc.fieldByName(QStringLiteral("PersonType")).asString(), QStringLiteral("W"));
    EXPECT_EQ(value(own, "PodstawaEmerRent"), QStringLiteral("0.0000"));
    EXPECT_EQ(value(own, "LacznaKwotaSkladUb"), QStringLiteral("0.0000"));
    // 1234.56 at 9 % is 111.1104: the amount is stored with four decimals and not rounded to
    // cents.
    EXPECT_EQ(value(ownWithBase, "SkladUbZdrow"), QStringLiteral("111.1104"));
    ASSERT_EQ(run->Skipped.size(), 1u);
}

// A year whose health rate was never typed: no title of the report takes
// a health contribution of 0; each kind is left out with the message that
// names the value and the year.
TEST_F(ZusReportRunTest, AYearWithoutItsHealthRateAddsNoTitle)
{
    // Empties the rate in the yearly values that the fixture's constructor has made.
    yd->execSql(QStringLiteral("UPDATE \"d0013Y&D\" SET StopaKasaChorych = NULL"), {}, dictionary);
    const QString brak
        = text("Brak wartości StopaKasaChorych w danych stałych na rok 2005. Proszę ją uzupełnić.");
    const int nowak = person("Nowak");
    const int pay = payroll(nowak, the2005Row());
    const int umowa = int(addFirmRow(QStringLiteral("FZlec"),
        {{QStringLiteral("Pracownik"), nowak}, {QStringLiteral("KodTyTuluUbezp"), "0411xx"}}));
    const int bill = int(addFirmRow(QStringLiteral("FRach_YD"),
        {{QStringLiteral("PRACOWNIK"), nowak}, {QStringLiteral("IdUmowy"), umowa},
            {QStringLiteral("DataRachunku"), QDate(2005, 5, 10)},
            {QStringLiteral("SkladkaZUSTyp"), 1}, {QStringLiteral("Przychod"), 1000.0}}));
    const int set = int(addDictionaryRow(QStringLiteral("d0012Y&D"),
        {{QStringLiteral("Rok"), 2005}, {QStringLiteral("StopaEmerPracodawcy"), 19.52}}));
    // Has a valid set of rates, so the missing health rate is the only reason to refuse this
    // owner.
    const int owner = int(addFirmRow(QStringLiteral("Wlasc"),
        {{QStringLiteral("Nazwisko"), QStringLiteral("Wlasciciel")},
            {QStringLiteral("TypPodstawy"), 0}, {QStringLiteral("IdZus"), set}}));
    db::TableDataset bills, contracts, owners, rates;
    for (db::TableDataset* t : {&bills, &contracts, &owners, &rates})
        t->setSession(yd.get());
    for (db::TableDataset* t : {&bills, &contracts, &owners})
        t->setFolder(firm);
    rates.setFolder(dictionary);
    bills.setTableName(QStringLiteral("FRach_YD"));
    contracts.setTableName(QStringLiteral("FZlec"));
    owners.setTableName(QStringLiteral("Wlasc"));
    rates.setTableName(QStringLiteral("d0012Y&D"));
    for (db::TableDataset* t : {&bills, &contracts, &owners, &rates})
        t->open();

    // Creates the run and already lists the payroll row as the first one skipped.
    runPayroll({pay}, fpmRCA, {});
    // The two remaining kinds of source with their fillers, so that one loop can feed them into
    // the same run.
    const struct {
        const char* page;
        db::Dataset& rows;
        int id;
        std::function<bool(QString&)> fill;
    } kinds[] = {
        {"Dok. Zleceniowe", bills, bill,
            [&](QString& reason) {
                return run->FillRaportFromRachunek(bills, contracts, people, reason);
            }},
        {"Właściciele", owners, owner,
            [&](QString& reason) {
                // No bases are passed at all: the missing rate must be reported all the same.
                return run->FillRaportFromWlasciciel(
                    owners, nullptr, nullptr, &rates, sys::Currency(), reason);
            }},
    };
    for (const auto& k : kinds) {
        ASSERT_TRUE(k.rows.locate(QStringLiteral("Id"), k.id));
        run->RunPage(k.rows, {k.rows.bookmark()}, text(k.page), k.fill, [] { return QString(); });
    }
    doc.refresh();
    EXPECT_EQ(doc.recordCount(), 0);
    // One entry for each page, in the order in which the pages were run. The index in the loop
    // below depends on that order.
    ASSERT_EQ(run->Skipped.size(), 3u);
    const char* pages[] = {"Dok. Etatowe", "Dok. Zleceniowe", "Właściciele"};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(pages[i]);
        EXPECT_EQ(run->Skipped[i].page, text(pages[i]));
        EXPECT_EQ(run->Skipped[i].reason, brak);
    }
}

// Each pass feeds two absences to the run, one complete and one without its end, and expects one
// row and one skipped entry.
TEST_F(ZusReportRunTest, AbsencesMakeOneRsaRowEach)
{
    const int nowak = person("Nowak");
    struct Case {
        QDate in, out;
        int typDnia;
        bool upTo20;
        int days;
        const char* amount;
    };
    // Both end days count: 3 to 12 March is 10 days and a single date is 1 day. The amount is 500
    // less 50. It falls to 0 only for day type 13 together with the `upTo20` flag; either of them
    // alone leaves 450.
    const Case cases[] = {
        {QDate(2005, 3, 3), QDate(2005, 3, 12), 17, false, 10, "450.00"},
        {QDate(2005, 3, 3), QDate(2005, 3, 3), 13, true, 1, "0.00"},
        {QDate(2005, 3, 3), QDate(2005, 3, 5), 17, true, 3, "450.00"},
        {QDate(2005, 3, 3), QDate(2005, 3, 5), 13, false, 3, "450.00"},
    };
    people.open();
    for (const Case& c : cases) {
        clearRows();
        // An absence table in memory with the columns that the filler is given, built anew for
        // each case, so nothing has to be stored or cleaned up.
        db::MemoryDataset absence;
        for (const char* name : {"IDPracownika", "TypDnia"})
            absence.addField(db::FieldDef::data(QLatin1String(name), db::FieldType::Integer));
        for (const char* name : {"TimeIn", "TimeOut"})
            absence.addField(db::FieldDef::data(QLatin1String(name), db::FieldType::Date));
        absence.addField(db::FieldDef::data(QStringLiteral("KodRSA"), db::FieldType::String, 3));
        for (const char* name : {"KwotaSwiadczenia", "KwotaObSw"})
            absence.addField(db::FieldDef::data(QLatin1String(name), db::FieldType::Money));
        absence.open();
        absence.append();
        absence.fieldByName(QStringLiteral("IDPracownika")).setValue(nowak);
        absence.fieldByName(QStringLiteral("TypDnia")).setValue(c.typDnia);
        absence.fieldByName(QStringLiteral("TimeIn")).setValue(c.in);
        absence.fieldByName(QStringLiteral("TimeOut")).setValue(c.out);
        absence.fieldByName(QStringLiteral("KodRSA")).setValue(QStringLiteral("313"));
        absence.fieldByName(QStringLiteral("KwotaSwiadczenia")).setValue(500.0);
        absence.fieldByName(QStringLiteral("KwotaObSw")).setValue(50.0);
        absence.post();
        // A second absence without its end makes no row and is listed.
        absence.append();
        absence.fieldByName(QStringLiteral("IDPracownika")).setValue(nowak);
        absence.fieldByName(QStringLiteral("TimeIn")).setValue(c.in);
        absence.post();
        QList<db::Bookmark> marked;
        // Marks both absences in the order they were added.
        for (absence.first(); !absence.eof(); absence.next())
            marked << absence.bookmark();
        run.emplace(doc, fpmRSA, currentFirm, ZusReportOptions(), DM1->tblWymiarPracy);
        run->RunPage(
            absence, marked, QStringLiteral("Dok. Nieobecności"),
            [&](QString& reason) {
                return run->FillRaportFromNieobecnosc(absence, people, c.upTo20, reason);
            },
            [] { return QString(); });
        doc.refresh();
        EXPECT_EQ(value("LiczbaDniZasilk"), QString::number(c.days));
        EXPECT_EQ(value("KwotaSwiadczenia"), text(c.amount));
        EXPECT_EQ(value("KodSwiadczenia"), QStringLiteral("313"));
        // Kind 64 is a person's row of an RSA.
        EXPECT_EQ(value("TypDeklaracji"), QStringLiteral("64"));
        ASSERT_EQ(run->Skipped.size(), 1u);
    }
}

} // namespace

namespace {

// The same path as for a new RCA, with absences as the source and a first picker that is closed
// without a choice.
TEST_F(ZusReportTest, NewRsaTakesItsPersonsFromTheAbsencesOfTheMonth)
{
    const int nowak = person("Nowak", {{"KodTytuluUbezpiecz", "011000"}});
    // The absence lies in April but is settled in May, and the picker has to offer it for May. The
    // month of settlement decides, not the dates.
    addFirmRow(QStringLiteral("F0011Y&D"),
        {{QStringLiteral("IDPracownika"), nowak}, {QStringLiteral("TimeIn"), QDate(2005, 4, 3)},
            {QStringLiteral("TimeOut"), QDate(2005, 4, 12)}, {QStringLiteral("TypDnia"), 17},
            {QStringLiteral("KodRSA"), QStringLiteral("313")},
            {QStringLiteral("KwotaSwiadczenia"), 500.0}, {QStringLiteral("MiesiacRozLicz"), 5},
            {QStringLiteral("RokRozliczenia"), 2005}});
    openReports();
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditFRaportRSA>([&](TfrmEditFRaportRSA& f) {
            // A picker closed without a choice leaves no pending row.
            modal.expect<TfrmFindPerson>([](TfrmFindPerson&) { return ModalResult::Cancel; });
            f.btnDodaj->click();
            // Only the report itself is stored.
            EXPECT_EQ(rows(), 1);
            modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) {
                // For this kind of report the picker opens on the absences, with the one for the
                // month already marked.
                EXPECT_EQ(p.pgcFindPerson->currentWidget(), p.tsNieobecnosci);
                EXPECT_EQ(p.rdbgNieObecnosci->markedCount(), 1);
                p.btnWybierz->click();
            });
            f.btnDodaj->click();
            f.btnOK->click();
        });
        ui::makeForm<TfrmEditFRaportRSA>()->ShowAdd();
    }
    EXPECT_EQ(rows(QStringLiteral("TypDeklaracji = 64")), 1);
    // 3 to 12 April, with both end days counted.
    EXPECT_EQ(personValue("LiczbaDniZasilk").toInt(), 10);
    EXPECT_EQ(personValue("KodSwiadczenia").toString(), QStringLiteral("313"));
    EXPECT_EQ(personValue("KodTytuluUbezpiecz").toString(), QStringLiteral("011000"));
}

} // namespace

namespace {

// On a new installation a sickness of the built-in 80 % kind, entered as the
// card enters it, reaches the RSA with the employer's sick-pay code: nobody
// types a code.
TEST_F(ZusReportTest, ASicknessOfANewInstallationReachesTheRsaWithItsCode)
{
    const int nowak = person("Nowak", {{"KodTytuluUbezpiecz", "011000"}});
    const AbsenceReasons reasons = AbsenceReasons::load(*yd, dictionary);
    // Only the employee is given; the rest of the absence is built from the reason and the dates.
    AbsencePart employee;
    employee.IDPracownika = nowak;
    AbsencePlan plan;
    // Books 4 to 8 April the way the card does. No code is passed, so whatever the report shows
    // comes from the absence reasons.
    plan.parts.push_back(AbsenceBook(AbsenceBook::Origin::Card, reasons)
                             .AppendAbsencePart(employee, 1, 1, QDate(2005, 4, 4),
                                 QDate(2005, 4, 8), {}, {}, QDate(2005, 4, 4), {}));
    // The settlement is moved to May 2005, the month of the report; otherwise the picker would not
    // offer this absence.
    plan.parts.back().MiesiacRozLicz = 5;
    plan.parts.back().RokRozliczenia = 2005;
    // Called after the month and year of settlement are set on the part.
    AbsenceBook::SettlementDefaults(plan.parts.back());
    // One entry for the one part in the plan.
    plan.groupStep.push_back(0);
    ApplyAbsencePlan(*yd, firm, plan);
    openReports();
    {
        test::ModalDriver modal;
        modal.expect<TfrmEditFRaportRSA>([&](TfrmEditFRaportRSA& f) {
            modal.expect<TfrmFindPerson>([](TfrmFindPerson& p) {
                EXPECT_EQ(p.rdbgNieObecnosci->markedCount(), 1);
                p.btnWybierz->click();
            });
            f.btnDodaj->click();
            f.btnOK->click();
        });
        ui::makeForm<TfrmEditFRaportRSA>()->ShowAdd();
    }
    // The code comes from the built-in reason, as the test has not given any.
    EXPECT_EQ(personValue("KodSwiadczenia").toString(), QStringLiteral("331"));
    // 4 to 8 April is five days.
    EXPECT_EQ(personValue("LiczbaDniZasilk").toInt(), 5);
}

// Runs good and bad rows together from two pages of the picker. The problems must be collected and
// shown in one window at the end, and the good row must still become a person.
TEST_F(ZusReportTest, RowsThatMakeNoPersonAreListedOnceAtTheEnd)
{
    const int nowak = person("Nowak");
    payroll(nowak, the2005Row());
    // A payroll row and a bill whose people are not in the register.
    payroll(4242, the2005Row());
    // 255 options switched off, except the one at index 5, for both contracts.
    QString options(255, QLatin1Char('0'));
    options[5] = QLatin1Char('1');
    const int umowa = int(addFirmRow(QStringLiteral("FZlec"),
        {{QStringLiteral("Pracownik"), nowak}, {QStringLiteral("OpcjeZlec"), options}}));
    // The bill names Nowak but points to the next contract number, which is created right below
    // for an employee 4343 who has no card. So the person is missing through the contract, while
    // the bill can still be listed under Nowak's name.
    addFirmRow(QStringLiteral("FRach_YD"),
        {{QStringLiteral("PRACOWNIK"), nowak}, {QStringLiteral("IdUmowy"), umowa + 1},
            {QStringLiteral("DataRachunku"), QDate(2005, 5, 10)}});
    // The id is given explicitly, so that it matches the number the bill already refers to.
    addFirmRow(QStringLiteral("FZlec"),
        {{QStringLiteral("Id"), umowa + 1}, {QStringLiteral("Pracownik"), 4343},
            {QStringLiteral("OpcjeZlec"), options}});
    openReports();
    test::ModalDriver modal;
    modal.expect<TfrmEditFRaportRCA>([&](TfrmEditFRaportRCA& f) {
        modal.expect<TfrmFindPerson>([&](TfrmFindPerson& p) {
            // The payroll rows come marked, the bills are marked by hand here.
            p.rdbgZlecenia->markAll();
            EXPECT_EQ(p.rdbgEtaty->markedCount(), 2);
            EXPECT_EQ(p.rdbgZlecenia->markedCount(), 1);
            // Queued inside the picker's handler, because the list of problems opens while the
            // click on its button is still being processed.
            modal.expect<TfrmInfoWindow>([](TfrmInfoWindow& w) {
                const QString lines = w.memInfo->toPlainText();
                // One line break means two lines: the payroll row and the bill, each listed once.
                EXPECT_EQ(lines.count(QLatin1Char('\n')), 1) << lines.toStdString();
                EXPECT_TRUE(lines.contains(QStringLiteral("Dok. Etatowe"))) << lines.toStdString();
                EXPECT_TRUE(
                    lines.contains(QStringLiteral("Dok. Zleceniowe: Nowak Jan - brak pracownika")))
                    << lines.toStdString();
                return ModalResult::OK;
            });
            p.btnWybierz->click();
        });
        f.btnDodaj->click();
        // Of three marked rows only Nowak's payroll row has made a person.
        EXPECT_EQ(f.subRows()->recordCount(), 1);
        f.btnOK->click();
    });
    ui::makeForm<TfrmEditFRaportRCA>()->ShowAdd();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(rows(QStringLiteral("TypDeklaracji = 61")), 1);
}

} // namespace

namespace {

// Compares two ways of reaching the same person. The employee page always appends a row, while the
// payroll page looks for the person's row first and adds to it. Running both, or the employee page
// twice, therefore has different results.
TEST_F(ZusReportRunTest, TheEmployeePageStartsARowThatThePayrollPageAddsInto)
{
    const int nowak = person("Nowak", {{"Pesel", "75010112345"}});
    const int row = payroll(nowak, the2005Row());
    people.open();
    pays.open();
    // Builds its own run each time, so two calls behave like two separate uses of the page.
    const auto employeePage = [&] {
        run.emplace(doc, fpmRCA, currentFirm, ZusReportOptions(), DM1->tblWymiarPracy);
        ASSERT_TRUE(people.locate(QStringLiteral("Id"), nowak));
        run->RunPage(
            people, {people.bookmark()}, QStringLiteral("Pracownicy"),
            [&](QString&) {
                // Gets the payroll rows too, and fills the amounts from them at once; the first
                // row already has the full 3000 and 19 days.
                run->FillRaportFromPerson(people, &pays);
                return true;
            },
            [] { return QString(); });
    };
    employeePage();
    doc.refresh();
    EXPECT_EQ(value("PodstawaEmerRent"), QStringLiteral("3000.00"));
    EXPECT_EQ(value("PodstawaZdrowot"), QStringLiteral("2850.00"));
    EXPECT_EQ(value("LacznaKwotaSkladUb"), QStringLiteral("345.00"));
    EXPECT_EQ(value("IloscDniPrzepracowanych"), QStringLiteral("19"));
    // The payroll page finds that row by the person and adds into it.
    runPayroll({row}, fpmRCA, {});
    // The payroll row is counted a second time: 3000 from the employee page and 3000 from the
    // payroll page.
    EXPECT_EQ(value("PodstawaEmerRent"), QStringLiteral("6000.00"));
    EXPECT_EQ(value("SkladUbEmer"), QStringLiteral("200.00"));
    // The employee page never looks for a row: a second run makes another.
    employeePage();
    doc.refresh();
    EXPECT_EQ(doc.recordCount(), 2);
}

} // namespace
