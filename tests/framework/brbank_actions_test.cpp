/*
 * Tests the add, edit and delete actions of the register browser, from the lookup tables behind
 * them to the rows left in the database. The first tests need no window: they check which editor
 * is found for a kind, action, year and code, and which question precedes a deletion. The others
 * fill dictionary and firm tables, open a browser of one kind, press its buttons and count the
 * rows afterwards. Message boxes and modal forms open inside the click, so their answers are
 * queued beforehand. Several settings, such as A_Rok and the document filters, are globals read by
 * the browser and its dialogs, and tests set them before opening or clicking.
 */
#include "app/registereditors.h"
#include "common/widgets/dbtreeviewvrm.h"
#include "framework/editdanekadroweelem.h"
#include "framework/kopgrup.h"
#include "hr/findperson.h"
#include "platform/db/session.h"
#include "platform/sys/clock.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "tests/framework/brbank_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"
#include "zus/dlgaddzus.h"
#include "zus/edraport.h"
#include "zus/edzglpl.h"

#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTest>

namespace {

using brtest::BrowserTest;
using brtest::HrBrowserTest;

TEST(RegisterEntries, EachKindYearAndCodeFindsItsEditor)
{
    constexpr auto Add = RecordAction::Add;
    constexpr auto Edit = RecordAction::Edit;
    // The first four fields are the search key, the last two the expected entry. The number pitTyp
    // is 0 where the entry has no declaration type to pass on.
    struct Case {
        int kind;
        RecordAction action;
        int year;
        int code;
        const char* editor; // nullptr: nothing opens
        int pitTyp;
    };
    // The same kind can lead to different entries by year and action. PIT-12 uses the 2013 form in
    // 2016; in 2017 adding just shows information, while editing an existing one still opens that
    // form. For the social insurance registers the document code decides as well: payer code 16
    // has an editor, 17 has none.
    const Case cases[] = {
        {bkBankBrowse, Add, 2004, 0, "TfrmEditBank.ShowAdd", 0},
        {bkUrzedySkBrowse, Edit, 2004, 0, "TfrmEditUS.ShowEdit", 0},
        {bkKosztyUskBrowse, Add, 2004, 0, "TfrmEditKosztyUzysku.ShowAdd", 0},
        {bkKalenWzoryBrowse, Edit, 2004, 0, "TfrmEditWzorKalendarza.ShowEdit", 0},
        {bkPity_2_Browse, Add, 2004, 0, "OpenNewDeclaration", 6},
        {bkPity_4_Browse, Add, 2006, 0, "OpenNewDeclaration", 1},
        {bkPity_4_Browse, Edit, 2007, 0, "OpenDeclarationForEdit", 1},
        {bkPity_8a_Browse, Add, 2007, 0, "OpenNewDeclaration", 2},
        {bkPity_8b_Browse, Add, 2002, 0, "TfrmEditPIT8b_2002.NewDeclaration", 0},
        {bkPity_8b_Browse, Edit, 2003, 0, "TfrmEditPIT8b_2003.EditDeclaration", 0},
        {bkPity_8b_Browse, Add, 2006, 0, "OpenNewDeclaration", 4},
        {bkPity_8b_Browse, Add, 2005, 0, "ShowInformation", 3},
        {bkPity_8b_Browse, Edit, 2007, 0, "ShowInformation", 3},
        {bkPity_11_Browse, Edit, 2010, 0, "OpenDeclarationForEdit", 4},
        {bkPity_12_Browse, Add, 2003, 0, "ShowInformation", 7},
        {bkPity_12_Browse, Add, 2008, 0, "TfrmEditPIT12_2004.NewDeclaration", 0},
        {bkPity_12_Browse, Add, 2009, 0, "TfrmEditPIT12_2009.NewDeclaration", 0},
        {bkPity_12_Browse, Edit, 2012, 0, "TfrmEditPIT12_2012.EditDeclaration", 0},
        {bkPity_12_Browse, Add, 2016, 0, "TfrmEditPIT12_2013.NewDeclaration", 0},
        {bkPity_12_Browse, Add, 2017, 0, "ShowInformation", 0},
        {bkPity_12_Browse, Edit, 2017, 0, "TfrmEditPIT12_2013.EditDeclaration", 0},
        {bkPity_40_Browse, Add, 2004, 0, "OpenNewDeclaration", 5},
        {bkZUS_ZglPlatnika_Browse, Add, 2004, 0, "TfrmDlgAddZgloszeniaPl", 0},
        {bkZUS_ZglPlatnika_Browse, Edit, 2004, 16, "TfrmEditFZgloszenieZAA.ShowEdit", 0},
        {bkZUS_ZglPlatnika_Browse, Edit, 2004, 17, nullptr, 0},
        {bkZUS_ZglUbezp_Browse, Edit, 2004, 4, "TfrmEditFZgloszenieZCNA.ShowEdit", 0},
        {bkZUS_ZglUbezp_Browse, Edit, 2004, 3, nullptr, 0},
        {bkZUS_RozlUbezp_Browse, Add, 2004, 24, "TfrmEditFRaportRSA.ShowAdd", 0},
        {bkBrowseSkladkiZUS, Edit, 2004, 0, "TfrmEditSkladkiZUS.ShowEdit", 0},
        {bkUmowaOprace, Add, 2004, 0, "TfrmEditUmowa.ShowAdd", 0},
        {bkSwiadectwoPracy, Add, 2002, 0, nullptr, 0},
        {bkSwiadectwoPracy, Edit, 2003, 0, "TfrmEditSwiadectwo2003.ShowEdit", 0},
        {bkWymiarCzasuPracy, Add, 2004, 0, "TfrmEditWymiarCzasuPracy.ShowAdd", 0},
        {bkBrowseGrupyCreate, Edit, 2004, 0, "TfrmEditKategorieKadrowe.ShowEdit", 0},
        {bkBrowseGrupy, Add, 2004, 0, "TfrmKopiowanieGrup.ShowAdd", 0},
        {bkBrowseGrupy, Edit, 2004, 0, nullptr, 0},
        {bkPrzyczynyNieob, Add, 2004, 0, "TfrmEditNieobecnosci.ShowAdd", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.kind << " " << int(c.action) << " " << c.year << " " << c.code);
        const RegisterEntry* e
            = FindRegisterEntry(RegisterEditors(), c.kind, c.action, c.year, c.code);
        // A null name means that the lookup must find nothing; the loop goes on here, because
        // there is no entry to read.
        if (!c.editor) {
            EXPECT_EQ(e, nullptr);
            continue;
        }
        ASSERT_NE(e, nullptr);
        EXPECT_STREQ(e->editor, c.editor);
        EXPECT_EQ(e->pitTyp, c.pitTyp);
    }
}

TEST(RegisterEntries, EveryKindAsksItsOwnQuestion)
{
    struct Case {
        int kind;
        int year;
        const char* question;
    };
    // The question depends on the year where the form was renamed: PIT-4 and PIT-8A in 2006 become
    // PIT-4R and PIT-8AR in 2007. The texts are compared whole, so their differing spacing and
    // spelling before the question mark count too.
    const Case cases[] = {
        {bkUrzedySkBrowse, 2004,
            "Czy na pewno chcesz skasować dane o podświetlonym Urzędzie Skarbowym ?"},
        {bkBankBrowse, 2004, "Czy na pewno chcesz skasować dane o podświetlonym banku ?"},
        {bkKosztyUskBrowse, 2004,
            "Czy na pewno chcesz skasować dane o podświetlonym Koszcie Uzyskania ?"},
        {bkKalenWzoryBrowse, 2004, "Czy napewno chcesz skasować ten wzór kalendarza ?"},
        {bkPity_2_Browse, 2004, "Czy na pewno chcesz skasować deklarację PIT-2 ?"},
        {bkPity_4_Browse, 2006, "Czy na pewno chcesz skasować deklarację PIT-4 ?"},
        {bkPity_4_Browse, 2007, "Czy na pewno chcesz skasować deklarację PIT-4R ?"},
        {bkPity_8a_Browse, 2006, "Czy na pewno chcesz skasować deklarację PIT-8A ?"},
        {bkPity_8a_Browse, 2007, "Czy na pewno chcesz skasować deklarację PIT-8AR ?"},
        {bkPity_8b_Browse, 2006, "Czy na pewno chcesz skasować deklarację PIT-8B ?"},
        {bkPity_11_Browse, 2004, "Czy na pewno chcesz skasować deklarację PIT-11 ?"},
        {bkPity_12_Browse, 2017, "Czy na pewno chcesz skasować deklarację PIT-12 ?"},
        {bkPity_40_Browse, 2004, "Czy na pewno chcesz skasować deklarację PIT-40 ?"},
        {bkZUS_ZglUbezp_Browse, 2004, "Czy na pewno chcesz skasować podświetloną deklarację?"},
        {bkBrowseSkladkiZUS, 2004,
            "Czy na pewno chcesz skasować dane o podświetlonym składce ZUS?"},
        {bkUmowaOprace, 2004, "Czy na pewno chcesz skasować dane o podświetlonej umowie?"},
        {bkSwiadectwoPracy, 2004, "Czy na pewno chcesz skasować dane w podświetlonym dokumencie?"},
        {bkWymiarCzasuPracy, 2004,
            "Czy na pewno chcesz skasować dane o podświetlonym wymiarze czasu pracy ?"},
        {bkBrowseGrupyCreate, 2004, "Czy na pewno chcesz skasować dane ?"},
        {bkBrowseGrupy, 2004, "Czy na pewno chcesz skasować dane ?"},
        {bkPrzyczynyNieob, 2004, "Czy na pewno chcesz skasować wybrany typ nieobecności ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        // Called on the class, without a browser window, so the wording is checked apart from the
        // deletion itself.
        EXPECT_EQ(TfrmMyBrowse::DeleteQuestion(c.kind, c.year), QString::fromUtf8(c.question));
    }
}

// Adds calendar patterns with their days and a helper that answers the delete question. Patterns
// live in d0004Y&D and their days in d0005Y&D, so the tests count both tables.
class DeleteTest : public BrowserTest {
protected:
    int addPattern(const QString& name)
    {
        return int(addDictionaryRow(
            QStringLiteral("d0004Y&D"), {{QStringLiteral("NazwaWzoruKalendarza"), name}}));
    }
    // The pattern's id goes into the column IDPracownika, which is how a day is tied to its
    // pattern. The year of the day decides to which calendar it belongs when the pattern is
    // deleted.
    void addDay(int pattern, const QDate& day)
    {
        addDictionaryRow(QStringLiteral("d0005Y&D"),
            {{QStringLiteral("IDPracownika"), pattern},
                {QStringLiteral("TimeIn"), QDateTime(day, QTime(8, 0))},
                {QStringLiteral("TimeOut"), QDateTime(day, QTime(16, 0))},
                {QStringLiteral("TypDnia"), 1}});
    }
    // Answers the question with Yes and records the information that follows.
    QString deleteAnswering(TfrmMyBrowse& b, const QString& question, bool info = true)
    {
        test::MessageResponder boxes;
        boxes.expect(question, ui::MsgButton::Yes);
        if (info)
            boxes.expect(QString());
        b.btnUsun->click();
        // Gives the second box's text if exactly two boxes came up, otherwise an empty string, so
        // a missing or extra box makes the caller's text check fail.
        return info && boxes.shown().size() == 2 ? boxes.shown().at(1).text : QString();
    }
};

TEST_F(DeleteTest, APatternOfTheYearsConstantsStaysAndListsItsYears)
{
    const int used = addPattern(QStringLiteral("Biuro"));
    addDay(used, QDate(2003, 5, 5));
    addDay(used, QDate(2004, 5, 5));
    // This row ties the year 2004 to the pattern, which is what blocks the deletion.
    addDictionaryRow(QStringLiteral("d0013Y&D"),
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("ID_KALEN"), used}});
    TfrmMyBrowse& b = open(bkKalenWzoryBrowse);
    const QString text = deleteAnswering(b, QStringLiteral("wzór kalendarza"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Usunięcie wzorca kalendarza, na podstawie którego "
                                               "utworzono rok obrachunkowy jest niemożliwe.\r\n")))
        << text.toStdString();
    // Both years with days are listed, not just the one tied to the pattern.
    EXPECT_TRUE(text.contains(QStringLiteral("Wzorzec 'Biuro' nie został usunięty, ponieważ "
                                             "istnieją kalendarze na rok (lata):\r\n2003\r\n"
                                             "2004\r\n")))
        << text.toStdString();
    // The question was answered with Yes, yet neither the pattern nor its two days may be gone.
    EXPECT_EQ(count(dictionary, QStringLiteral("d0004Y&D")), 1);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0005Y&D")), 2);
}

TEST_F(DeleteTest, APatternWithDaysOnlyInTheWorkingYearGoesWithThem)
{
    const int p = addPattern(QStringLiteral("Sklep"));
    // Both days lie in 2004, the working year, one of them on its last day. With these removed no
    // other year is left, so the pattern goes too.
    addDay(p, QDate(2004, 1, 2));
    addDay(p, QDate(2004, 12, 31));
    TfrmMyBrowse& b = open(bkKalenWzoryBrowse);
    const QString text = deleteAnswering(b, QStringLiteral("wzór kalendarza"));
    EXPECT_EQ(text,
        QStringLiteral("Usunięto kalendarz 'Sklep' na rok 2004.\r\nW systemie nie ma kalendarzy na "
                       "podstawie wzorca 'Sklep'. Wzorzec zostanie usunięty."));
    EXPECT_EQ(count(dictionary, QStringLiteral("d0004Y&D")), 0);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0005Y&D")), 0);
    // The list is empty after the deletion, so there is no row left for the button to act on.
    EXPECT_FALSE(b.btnUsun->isEnabled());
}

TEST_F(DeleteTest, APatternWithDaysInOtherYearsKeepsThemAndItself)
{
    const int p = addPattern(QStringLiteral("Hala"));
    // The days lie just outside the working year, one day before it begins and one day after it
    // ends. A year range that is off by a day would delete one of them.
    addDay(p, QDate(2003, 12, 31));
    addDay(p, QDate(2005, 1, 1));
    TfrmMyBrowse& b = open(bkKalenWzoryBrowse);
    const QString text = deleteAnswering(b, QStringLiteral("wzór kalendarza"));
    // The message has two parts: there was no calendar for 2004 to remove, and the pattern stays
    // because 2003 and 2005 still use it.
    EXPECT_EQ(text,
        QStringLiteral("Brak kalendarza 'Hala' na rok 2004.\r\nWzorzec 'Hala' nie został usunięty, "
                       "ponieważ istnieją kalendarze na rok (lata):\r\n2003\r\n2005\r\n"));
    EXPECT_EQ(count(dictionary, QStringLiteral("d0004Y&D")), 1);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0005Y&D")), 2);
}

TEST_F(DeleteTest, AContractWithANoticeAsksAndNoKeepsEverything)
{
    const int contract = int(addFirmRow(QStringLiteral("f0009Y&D"),
        {{QStringLiteral("IDPracownika"), 1},
            {QStringLiteral("DataWystawienia"), QDate(2004, 3, 1)}}));
    // A document that refers to the contract through UMOWA_ID; its presence brings up the second
    // question.
    addFirmRow(QStringLiteral("F0017Y&D"), {{QStringLiteral("UMOWA_ID"), contract}});
    TfrmMyBrowse& b = open(bkUmowaOprace);
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("podświetlonej umowie"), ui::MsgButton::Yes);
        // The first question is answered with Yes and the second with No: the refusal at the
        // second step must stop the deletion as a whole.
        boxes.expect(QStringLiteral("Z usuwaną umową o pracę związane są inne dokumenty o "
                                    "zatrudnieniu, czy kontynuować?"),
            ui::MsgButton::No);
        b.btnUsun->click();
    }
    EXPECT_EQ(count(firm, QStringLiteral("f0009Y&D")), 1);
    {
        // The same deletion with both questions confirmed removes the contract.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("podświetlonej umowie"), ui::MsgButton::Yes);
        boxes.expect(QStringLiteral("czy kontynuować?"), ui::MsgButton::Yes);
        b.btnUsun->click();
    }
    EXPECT_EQ(count(firm, QStringLiteral("f0009Y&D")), 0);
    EXPECT_EQ(count(firm, QStringLiteral("F0017Y&D")), 1) << "related documents stay";
}

TEST_F(DeleteTest, ABuiltInAbsenceKindIsRefusedWithoutAQuestion)
{
    TfrmMyBrowse& b = open(bkPrzyczynyNieob);
    // The key goes to the grid, so the grid gets the focus first. This covers deletion by
    // keyboard, while the other tests use the button.
    b.DBbankGrid->setFocus();
    test::MessageResponder boxes;
    // The refusal is the one box expected; the count below shows that no question came before it.
    boxes.expect(QStringLiteral("Nie możesz skasować typu wbudowanego"));
    QTest::keyClick(b.DBbankGrid, Qt::Key_Delete);
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0009Y&D")), 30);
}

TEST_F(DeleteTest, ADictionaryRowNamedInAnyFirmStaysAndTheWarningNamesTheFirms)
{
    // Dictionaries are shared by the firms, so a row may be in use in a firm other than the open
    // one. This second firm supplies that case.
    const int otherFirm = inst.addFirm({.numer = 7, .nazwaSkrocona = QStringLiteral("Druga")});
    const QString otherFolder = inst.firmFolder(otherFirm);
    const int kosztUzywany = int(addDictionaryRow(QStringLiteral("d0006Y&D"),
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Nazwa"), QStringLiteral("A")}}));
    addDictionaryRow(QStringLiteral("d0006Y&D"),
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Nazwa"), QStringLiteral("B")}});
    // The reference sits in the other firm and in the year 2003, while the cost set itself is of
    // 2004: use in a different year protects the row as well.
    addRow(otherFolder, QStringLiteral("f0023Y&D"),
        {{QStringLiteral("ID_Pracownika"), 1}, {QStringLiteral("Rok"), 2003},
            {QStringLiteral("ID_Koszty"), kosztUzywany}});
    const int norm = int(addDictionaryRow(QStringLiteral("d0018Y&D"),
        {{QStringLiteral("NAZWAETATU"), QStringLiteral("1/2")}, {QStringLiteral("LICZNIK"), 1},
            {QStringLiteral("MIANOWNIK"), 2}}));
    // Here the reference comes from an employee of the open firm, so the current firm is searched
    // too.
    addEmployee(
        {.nazwisko = QStringLiteral("Nowak"), .more = {{QStringLiteral("WymiarPracy"), norm}}});

    TfrmMyBrowse& costs = open(bkKosztyUskBrowse);
    ASSERT_TRUE(costs.DBbankGrid->dataset()->locate(QStringLiteral("Id"), kosztUzywany));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Koszcie Uzyskania"), ui::MsgButton::Yes);
        // The warning names a firm by its number and short name, here 7 and "Druga".
        boxes.expect(QStringLiteral("7 - Druga"));
        costs.btnUsun->click();
    }
    EXPECT_EQ(count(dictionary, QStringLiteral("d0006Y&D")), 2);
    ASSERT_TRUE(costs.DBbankGrid->dataset()->locate(QStringLiteral("Nazwa"), QStringLiteral("B")));
    {
        // Row B is named nowhere, so the question is the one box prepared and the row is deleted,
        // leaving A.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Koszcie Uzyskania"), ui::MsgButton::Yes);
        costs.btnUsun->click();
    }
    EXPECT_EQ(count(dictionary, QStringLiteral("d0006Y&D")), 1) << "an unused set goes";

    TfrmMyBrowse& norms = open(bkWymiarCzasuPracy);
    ASSERT_TRUE(norms.DBbankGrid->dataset()->locate(QStringLiteral("ID"), norm));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("wymiarze czasu pracy"), ui::MsgButton::Yes);
        // The firm with number 1 holds the employee whose WymiarPracy points to this norm.
        boxes.expect(QStringLiteral("1 - "));
        norms.btnUsun->click();
    }
    // One norm was added above, so the count of 2 includes another that was already in the
    // dictionary.
    EXPECT_EQ(count(dictionary, QStringLiteral("d0018Y&D")), 2) << "the norm in use stays";
}

TEST_F(DeleteTest, Pit12AddFrom2017SaysTheFormIsWithdrawn)
{
    // The working year has to be set before the browser opens and the button is pressed, since the
    // year decides that adding leads to a message and not to an editor.
    A_Rok = 2017;
    TfrmMyBrowse& b = open(bkPity_12_Browse);
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Deklaracja nie może zostać wystawiona. Wybrany formularz "
                                "podatkowy przestał obowiązywać."));
    b.btnDodaj->click();
    // The refusal must not leave the button disabled, or nothing more could be added in this
    // window.
    EXPECT_TRUE(b.btnDodaj->isEnabled());
}

TEST_F(HrBrowserTest, CategoriesGoOnlyWithoutElementsAndValues)
{
    // Categories, elements and values share the table F0019Y&D. The second argument goes to
    // IDPracownika and tells them apart: -1 is a category, -2 an element and -3 a value; the first
    // is the parent's id, 0 for a category.
    const int withElement = addHr(0, -1, QStringLiteral("Języki"));
    addHr(withElement, -2, QStringLiteral("Angielski"));
    const int withValue = addHr(0, -1, QStringLiteral("Kursy"));
    addHr(withValue, -3, QStringLiteral("Zaawansowany"));
    addHr(0, -1, QStringLiteral("Pusta"));
    TfrmMyBrowse& b = open(bkBrowseGrupyCreate);
    db::Dataset* categories = b.DBbankGrid->dataset();
    struct Case {
        const char* name;
        const char* warning; // nullptr: deleted
    };
    // One category has just an element, one just a value and one has neither, so each of the two
    // checks is met alone. The warnings are matched in their stored spelling.
    const Case cases[] = {
        {"Języki", "Kategoria posiada elementy. \n\nUsuniecie kategori nie jest możliwe."},
        {"Kursy", "Kategoria posiada wartości. \n\nUsuniecie kategori nie jest możliwe."},
        {"Pusta", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(categories->locate(QStringLiteral("Nazwa"), QString::fromUtf8(c.name)));
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane ?"), ui::MsgButton::Yes);
        if (c.warning)
            boxes.expect(QString::fromUtf8(c.warning));
        b.btnUsun->click();
    }
    // Counts the category rows: of the three, the two with something below them remain.
    EXPECT_EQ(count(firm, QStringLiteral("F0019Y&D"), QStringLiteral("IDPracownika = -1")), 2);
}

TEST_F(HrBrowserTest, SideListDeletesKeepAssignedElementsAndValues)
{
    const int category = addHr(0, -1, QStringLiteral("Języki"));
    const int assigned = addHr(category, -2, QStringLiteral("Angielski"));
    addHr(category, -2, QStringLiteral("Czeski"));
    const int value = addHr(category, -3, QStringLiteral("B2"));
    // An assignment lies in the same table, with an employee's id in IDPracownika. It points to
    // the element through ID_Wartosci and to the value through ID_Dodaaatkowe, so both are in use.
    addFirmRow(QStringLiteral("F0019Y&D"),
        {{QStringLiteral("IDPracownika"), 5}, {QStringLiteral("ID_Wartosci"), assigned},
            {QStringLiteral("ID_Dodaaatkowe"), value}, {QStringLiteral("Who_Parent"), category}});
    TfrmMyBrowse& b = open(bkBrowseGrupyCreate);
    db::Dataset* elements = b.grdElementy->dataset();
    auto* usunElement = b.findComponent<QPushButton>(QStringLiteral("btnUsuwanieElement"));
    auto* usunWartosc = b.findComponent<QPushButton>(QStringLiteral("btnUsuwanieWartosc"));
    // The free element is chosen first and the question answered with No, which shows that the
    // answer and not the missing assignment kept it.
    ASSERT_TRUE(elements->locate(QStringLiteral("Nazwa"), QStringLiteral("Czeski")));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane "), ui::MsgButton::No);
        usunElement->click();
    }
    EXPECT_EQ(elements->recordCount(), 2) << "No deletes nothing";
    // Now the assigned element: the question still comes first, and the refusal follows the Yes.
    ASSERT_TRUE(elements->locate(QStringLiteral("Nazwa"), QStringLiteral("Angielski")));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("skasować dane "), ui::MsgButton::Yes);
        boxes.expect(QStringLiteral(
            "Element jest przypisany do pracowników. Usuniecie nie bedzie możliwe."));
        usunElement->click();
    }
    {
        // The category has a single value, B2, so no row has to be located before its button is
        // pressed.
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("skasować dane "), ui::MsgButton::Yes);
        boxes.expect(QStringLiteral(
            "Wartosc jest przypisany do pracowników. Usuniecie nie bedzie możliwe."));
        usunWartosc->click();
    }
    ASSERT_TRUE(elements->locate(QStringLiteral("Nazwa"), QStringLiteral("Czeski")));
    {
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("skasować dane "), ui::MsgButton::Yes);
        usunElement->click();
    }
    EXPECT_EQ(elements->recordCount(), 1);
    // Five rows were added; just "Czeski" is gone. The category, "Angielski", "B2" and the
    // assignment remain.
    EXPECT_EQ(count(firm, QStringLiteral("F0019Y&D")), 4);
}

TEST_F(HrBrowserTest, ElementsAndValuesAreAddedUnderTheCurrentCategory)
{
    const int category = addHr(0, -1, QStringLiteral("Języki"));
    TfrmMyBrowse& b = open(bkBrowseGrupyCreate);
    // The driver serves the forms in the order given, the element first and then the value, so the
    // clicks below must keep that order. Both use the same form class, and the caption tells which
    // mode was opened.
    test::ModalDriver driver;
    driver.expect<TfrmKategorieElementyKadrowe>([](TfrmKategorieElementyKadrowe& f) {
        EXPECT_EQ(f.lblCaption->text(), QStringLiteral("WPROWADZANIE ELEMENTU KATEGORII"));
        test::typeText(f.edtNazwa, QStringLiteral("Niemiecki"));
        test::keepScreenshot(&f, QStringLiteral("editdanekadroweelem"));
        f.btnOK->click();
    });
    driver.expect<TfrmKategorieElementyKadrowe>([](TfrmKategorieElementyKadrowe& f) {
        EXPECT_EQ(f.lblCaption->text(), QStringLiteral("WPROWADZANIE WARTOŚCI"));
        test::typeText(f.edtNazwa, QStringLiteral("C1"));
        f.btnOK->click();
    });
    b.findComponent<QPushButton>(QStringLiteral("btnDodanieElement"))->click();
    b.findComponent<QPushButton>(QStringLiteral("btnDodanieWartosc"))->click();
    // Checks the kind marker together with the parent: the new row must be an element, -2, below
    // the current category. The value is checked likewise with -3.
    EXPECT_EQ(count(firm, QStringLiteral("F0019Y&D"),
                  QStringLiteral("IDPracownika = -2 AND Nazwa = 'Niemiecki' AND Who_Parent = %1")
                      .arg(category)),
        1);
    EXPECT_EQ(
        count(firm, QStringLiteral("F0019Y&D"),
            QStringLiteral("IDPracownika = -3 AND Nazwa = 'C1' AND Who_Parent = %1").arg(category)),
        1);
    // The browser opened with no elements; after the first one is added, its edit button must be
    // usable without reopening the window.
    EXPECT_TRUE(b.findComponent<QPushButton>(QStringLiteral("btnEdycjaElement"))->isEnabled());
}

TEST_F(HrBrowserTest, GroupsDeleteTheChosenAssignmentOnly)
{
    const int category = addHr(0, -1, QStringLiteral("Języki"));
    const int element = addHr(category, -2, QStringLiteral("Angielski"));
    const int nowak = int(addEmployee({.nazwisko = QStringLiteral("Nowak")}));
    // The row that is to be deleted. It carries the element's name and id, so a deletion by name
    // or in the wrong dataset could hit the element itself.
    addFirmRow(QStringLiteral("F0019Y&D"),
        {{QStringLiteral("IDPracownika"), nowak}, {QStringLiteral("ID_Wartosci"), element},
            {QStringLiteral("Who_Parent"), category},
            {QStringLiteral("Nazwa"), QStringLiteral("Angielski")}});
    TfrmMyBrowse& b = open(bkBrowseGrupy);
    // The element's node is below its category, so the tree is expanded before the node is
    // selected. The selection limits the grid to the assignments of that element, here one.
    b.tvGrupy->FullExpand();
    b.tvGrupy->setCurrentItem(b.tvGrupy->nodeOf(element));
    ASSERT_EQ(b.DBbankGrid->dataset()->recordCount(), 1);
    test::MessageResponder boxes;
    boxes.expect(QStringLiteral("Czy na pewno chcesz skasować dane ?"), ui::MsgButton::Yes);
    b.btnUsun->click();
    // Of the three rows the category and the element are left; the employee's assignment is gone.
    EXPECT_EQ(count(firm, QStringLiteral("F0019Y&D")), 2) << "the tree keeps its rows";
    EXPECT_EQ(b.DBbankGrid->dataset()->recordCount(), 0);
}

TEST_F(BrowserTest, TheInsuredPersonDialogPassesTheConfirmedFillingDate)
{
    TfrmMyBrowse& b = open(bkZUS_ZglUbezp_Browse);
    // Set to the opposite of the expected result, so the false checked at the end must come from
    // the dialog, where a single person is chosen.
    ZgloszenieGroupAdd = true;
    // The filter is a global, so the guard restores its earlier content when the test ends, even
    // after a fatal assertion.
    const QScopedValueRollback kinds(ZglUbezpFilter);
    ZglUbezpFilter.fill(true);
    test::ModalDriver driver;
    driver.expect<TfrmDlgAddZgloszeniaUS>([](TfrmDlgAddZgloszeniaUS& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Nowe zgłoszenie "));
        EXPECT_TRUE(f.rdbZUA->isChecked());
        EXPECT_EQ(f.dbeDataDeklaracji->date(), sys::today());
        EXPECT_TRUE(f.rdbPojedynczaOsoba->isChecked());
        // Visibility is asked relative to the form, so the answer does not depend on whether the
        // form itself is on screen.
        EXPECT_FALSE(f.rdbGrupa->isVisibleTo(&f));
        EXPECT_FALSE(f.rdbZIUA->isVisibleTo(&f));
        f.rdbZZA->setChecked(true);
        // A date other than the default of today, so that the value found later in ZgloszenieDate
        // can be traced to this input.
        f.dbeDataDeklaracji->setDate(QDate(2004, 3, 15));
        test::keepScreenshot(&f, QStringLiteral("dlgaddzgloszeniaus"));
        f.bbnOK->click();
    });
    // The ZZA begins with its employee; closing the picker leaves nothing.
    driver.expect<TfrmFindPerson>([](TfrmFindPerson&) { return ui::ModalResult::Cancel; });
    b.btnDodaj->click();
    // Both forms must have appeared, the dialog and then the employee picker; otherwise the
    // globals checked next would prove nothing.
    ASSERT_EQ(driver.pending(), 0);
    EXPECT_FALSE(ZgloszenieGroupAdd);
    EXPECT_EQ(ZgloszenieDate.date(), QDate(2004, 3, 15));
}

TEST_F(BrowserTest, PayerAndReportDialogsStartOnTheirFirstChoices)
{
    test::ModalDriver driver;
    driver.expect<TfrmDlgAddZgloszeniaPl>([](TfrmDlgAddZgloszeniaPl& f) {
        EXPECT_TRUE(f.rdbZPA->isChecked());
        EXPECT_FALSE(f.rdbZIPA->isVisibleTo(&f));
        EXPECT_FALSE(f.rdbZWPA->isVisibleTo(&f));
        test::keepScreenshot(&f, QStringLiteral("dlgaddzgloszeniapl"));
        // Cancelled, so the payer dialog opens no editor and the next form to appear is the one
        // for reports.
        f.bbnAnuluj->click();
    });
    driver.expect<TfrmDlgAddDeklaracje>([](TfrmDlgAddDeklaracje& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Nowe deklaracje rozliczeniowe"));
        EXPECT_TRUE(f.rdbRNA->isChecked());
        EXPECT_FALSE(f.rdbDRA->isVisibleTo(&f));
        test::keepScreenshot(&f, QStringLiteral("dlgadddeklaracje"));
        f.bbnOK->click();
    });
    // The chosen report opens; cancelling a new report leaves nothing.
    driver.expect<TfrmEditFRaportRNA>([](TfrmEditFRaportRNA& f) { f.btnAnuluj->click(); });
    // Starts as false because the report dialog is expected to set it to true, as checked after
    // the clicks.
    RaportGroupAdd = false;
    const QScopedValueRollback kinds(RaportyFilter);
    RaportyFilter.fill(true);
    // The payer register is clicked before the reports register, in the order in which the
    // driver's expectations were queued.
    open(bkZUS_ZglPlatnika_Browse).btnDodaj->click();
    open(bkZUS_RozlUbezp_Browse).btnDodaj->click();
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_TRUE(RaportGroupAdd);
    // The report editor was opened for a new report and cancelled, so no row may stay in the
    // reports table.
    EXPECT_EQ(count(firm, QStringLiteral("f0022Y&D")), 0);
}

} // namespace

namespace {

TEST_F(BrowserTest, ThePayerRegistrationsOpenTheirEditors)
{
    // A ZPA chosen in the dialog opens its editor as a new row with its
    // presets; cancelled, it leaves nothing. Every payer document has its
    // editor.
    test::ModalDriver driver;
    test::MessageResponder boxes;
    // Cancelling the new ZPA brings up this question; Yes drops the row, which the count of 0 in
    // f0021Y&D confirms.
    boxes.expect(QStringLiteral("Czy rezygnujesz z wprowadzania zmian ?"), ui::MsgButton::Yes);
    driver.expect<TfrmDlgAddZgloszeniaPl>([](TfrmDlgAddZgloszeniaPl& f) {
        f.rdbZPA->setChecked(true);
        f.bbnOK->click();
    });
    driver.expect<TfrmEditFZgloszenieZPA>([](TfrmEditFZgloszenieZPA& f) {
        EXPECT_EQ(f.pnlInformacji->text(), QStringLiteral("Deklaracja ZPA"));
        f.btnAnuluj->click();
    });
    open(bkZUS_ZglPlatnika_Browse).btnDodaj->click();
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(count(firm, QStringLiteral("f0021Y&D")), 0);
    // The codes 11 to 16 are each looked up for adding and for editing. An entry must exist and
    // hold a function to call; the functions are not run here.
    for (int code = 11; code <= 16; ++code)
        for (RecordAction action : {RecordAction::Add, RecordAction::Edit}) {
            const RegisterEntry* entry = FindRegisterEntry(
                RegisterEditors(), bkZUS_ZglPlatnika_Browse, action, 2004, code);
            ASSERT_NE(entry, nullptr) << code;
            EXPECT_TRUE(entry->run) << code;
        }
}

} // namespace
