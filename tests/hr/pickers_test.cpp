/*
 * Drives the tax-office, bank and insurance-title pickers and the two register editors through
 * their real buttons, then checks what reached the employee card, the database or the returned
 * code. The first group opens a new employee's card, presses a search button there and lets a
 * ModalDriver script act inside the dialog; the editor tests skip the card and set BrowseKind and
 * the browse dataset themselves. Scripts must be queued before the click or call that opens their
 * dialog, since control comes back only once it has closed. The insurance-title tests need neither
 * card nor register and work through KodTytulu alone.
 */
#include "tests/hr/cardfixture.h"

#include "common/forms/tytuub.h"
#include "data/dmprc.h"
#include "hr/card/dlgbank.h"
#include "hr/card/dlgus.h"
#include "hr/dictionaries/edbank.h"
#include "hr/dictionaries/edus.h"
#include "hr/personrecord.h"
#include "tests/support/screenshot.h"

#include <QTest>

namespace {

using cardtest::CardTest;
using ui::ModalResult;
using ui::MsgButton;

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

class PickerTest : public CardTest {
protected:
    // Adds one office to the tax-office register. A 19-digit `konto` becomes five 20-digit
    // accounts by appending 1 to 5, so a test can tell from the last digit which account was
    // copied. Without it the five accounts are stored as null.
    void addOffice(const QString& nazwa, const QString& konto = {})
    {
        QVariantMap row{{QStringLiteral("Nazwa"), nazwa}, {QStringLiteral("Miasto"), text("Łódź")},
            {QStringLiteral("Oddzial"), QStringLiteral("I")},
            {QStringLiteral("BankNazwa"), QStringLiteral("NBP")},
            {QStringLiteral("KOD_US"), QStringLiteral("1001")}};
        for (int i = 1; i <= 5; ++i)
            row.insert(QStringLiteral("Konto%1").arg(i),
                konto.isEmpty() ? QVariant() : konto + QString::number(i));
        addDictionaryRow(QStringLiteral("d0015Y&D"), row);
    }

    // Runs `script` inside a new employee's card, then cancels the card.
    void inNewCard(const std::function<void(TfrmEditPerson&)>& script)
    {
        // The checks have to run inside the script, while the card is still open; cancelling
        // afterwards means the employee is not saved.
        test::editCard(test::CardOpen::New, [&](TfrmEditPerson& f) {
            script(f);
            return ModalResult::Cancel;
        });
    }
};

TEST_F(PickerTest, TaxOfficePickerCopiesTheOfficeAndTheChosenAccount)
{
    addOffice(text("Urząd Skarbowy Łódź-Bałuty"), QStringLiteral("1010101010101010101"));
    open();
    // Row numbers in the account list start at 0, so the offered row 2 is Konto3, ending in 3, and
    // row 3 is Konto4, ending in 4.
    struct Case {
        int line; // -1: as offered
        QString konto;
    };
    const Case cases[] = {
        {-1, QStringLiteral("10101010101010101013")}, {3, QStringLiteral("10101010101010101014")}};
    for (const Case& c : cases) {
        inNewCard([&](TfrmEditPerson& f) {
            test::ModalDriver picker;
            picker.expect<TfrmDlgUS>([&](TfrmDlgUS& p) {
                EXPECT_EQ(BrowseKind, bkUrzedySkGet);
                ASSERT_EQ(p.lbKonta->count(), 5);
                EXPECT_EQ(
                    p.lbKonta->item(0)->text(), QStringLiteral("Konto1: 10101010101010101011"));
                // The third account is preselected, and the case with line -1 confirms that
                // pressing the button without touching the list copies exactly that one.
                EXPECT_EQ(p.lbKonta->currentRow(), 2);
                EXPECT_TRUE(p.btnWybierz->isEnabled());
                if (c.line >= 0)
                    p.lbKonta->setCurrentRow(c.line);
                test::keepScreenshot(&p, QStringLiteral("picker_us"));
                p.btnWybierz->click();
            });
            f.btnSzukajUS->click();
            EXPECT_EQ(PickTarget, QLatin1Char('P'));
            EXPECT_EQ(field(f, "USNazwa").asString(), text("Urząd Skarbowy Łódź-Bałuty"));
            EXPECT_EQ(field(f, "USMiasto").asString(), text("Łódź"));
            EXPECT_EQ(field(f, "USBank").asString(), QStringLiteral("NBP"));
            EXPECT_EQ(field(f, "KOD_US").asString(), QStringLiteral("1001"));
            EXPECT_EQ(field(f, "USIDKey").asInteger(), 1);
            EXPECT_EQ(field(f, "USKonto").asString(), c.konto);
            // Ties the picker to the save check: a typed office code alone raises a question
            // there, while an office copied from the register satisfies it.
            EXPECT_TRUE(NamesTaxOffice(*f.tblPerson)) << "the office the declarations print";
        });
        // The next case opens a card of its own, so this one has to be gone first.
        test::freeCard();
    }
}

TEST_F(PickerTest, AnOfficeAddedInThePickerIsListedAndChosenAtOnce)
{
    addOffice(text("Urząd Skarbowy Łódź-Bałuty"));
    open();
    inNewCard([&](TfrmEditPerson& f) {
        // One driver serves the picker and the editor opened from inside it, which is why the
        // picker's script captures it and queues further scripts while it runs.
        test::ModalDriver modal;
        modal.expect<TfrmDlgUS>([&](TfrmDlgUS& p) {
            modal.expect<TfrmEditUS>([](TfrmEditUS& e) {
                DmPrcGetEditSrc()
                    ->fieldByName(QStringLiteral("Nazwa"))
                    .setAsString(text("Urząd Skarbowy Zgierz"));
                // With a GX number filled in, OK closes the editor without asking for one, so no
                // message box has to be answered here.
                DmPrcGetEditSrc()->fieldByName(QStringLiteral("IDGX")).setValue(3);
                e.btnOK->click();
            });
            p.btnDodaj->click();
            // The new office must be in the list and also be the current row; btnWybierz below
            // copies whichever row is current.
            EXPECT_EQ(p.grid->dataSource()->dataset()->recordCount(), 2);
            EXPECT_EQ(
                p.grid->dataSource()->dataset()->fieldByName(QStringLiteral("Nazwa")).asString(),
                text("Urząd Skarbowy Zgierz"));
            // A cancelled addition leaves the chosen row where it was.
            modal.expect<TfrmEditUS>([](TfrmEditUS& e) { e.btnAnuluj->click(); });
            p.btnDodaj->click();
            p.btnWybierz->click();
        });
        f.btnSzukajUS->click();
        // Zgierz and not Bałuty: the choice follows the row just added, even after a second
        // addition was cancelled. It also shows that an office without accounts can be chosen.
        EXPECT_EQ(field(f, "USNazwa").asString(), text("Urząd Skarbowy Zgierz"));
    });
}

TEST_F(PickerTest, EmptyRegistersOfferOnlyAdding)
{
    open();
    inNewCard([&](TfrmEditPerson& f) {
        // The two scripts are queued in the order of the clicks below, tax office first and bank
        // second.
        test::ModalDriver picker;
        picker.expect<TfrmDlgUS>([](TfrmDlgUS& p) {
            EXPECT_FALSE(p.btnEdycja->isEnabled());
            EXPECT_FALSE(p.btnUsun->isEnabled());
            EXPECT_FALSE(p.btnWybierz->isEnabled());
            EXPECT_TRUE(p.btnDodaj->isEnabled());
            EXPECT_EQ(p.lbKonta->count(), 0);
            p.btnZamknij->click();
        });
        picker.expect<TfrmDlgBank>([](TfrmDlgBank& p) {
            EXPECT_FALSE(p.btnEdycja->isEnabled());
            EXPECT_FALSE(p.btnWybierz->isEnabled());
            EXPECT_TRUE(p.btnDodaj->isEnabled());
            p.btnZamknij->click();
        });
        f.btnSzukajUS->click();
        f.btnSzukajBank->click();
        // Closing a picker without choosing leaves the card's fields null, not empty texts.
        EXPECT_TRUE(field(f, "USNazwa").isNull());
        EXPECT_TRUE(field(f, "BankNazwa").isNull());
    });
}

TEST_F(PickerTest, BankPickerCopiesTheBankUnlessTheTargetIsNowhere)
{
    // The street is left out on purpose of the check further down: a column without a value must
    // arrive on the card as null. NrKonta lands in a field of another name, BankRachunek.
    addDictionaryRow(QStringLiteral("d0001Y&D"),
        {{QStringLiteral("Nazwa"), text("Bank Spółdzielczy")},
            {QStringLiteral("Miasto"), text("Kraków")},
            {QStringLiteral("NrKonta"), QStringLiteral("12345678")}});
    open();
    inNewCard([&](TfrmEditPerson& f) {
        test::ModalDriver picker;
        picker.expect<TfrmDlgBank>([](TfrmDlgBank& p) {
            EXPECT_EQ(BrowseKind, bkBankGet);
            // The global pointer refers to the picker while it is open and has to be null again
            // once it has closed, as the last check in this test asks.
            EXPECT_EQ(frmDlgBank, &p);
            test::keepScreenshot(&p, QStringLiteral("picker_bank"));
            p.btnWybierz->click();
        });
        f.btnSzukajBank->click();
        EXPECT_EQ(field(f, "BankNazwa").asString(), text("Bank Spółdzielczy"));
        EXPECT_EQ(field(f, "BankMiasto").asString(), text("Kraków"));
        EXPECT_EQ(field(f, "BankRachunek").asString(), QStringLiteral("12345678"));
        EXPECT_TRUE(field(f, "BankUlica").isNull());
        EXPECT_EQ(frmDlgBank, nullptr);
    });
}

// The controls Tab reaches from `from` on, in order, up to `count` of them.
QList<QWidget*> tabStops(QWidget* from, int count)
{
    QList<QWidget*> stops;
    // The focus chain is a ring, so the walk ends when it comes back to `from`, even if fewer than
    // `count` stops were found.
    for (QWidget* w = from->nextInFocusChain(); w != from && stops.size() < count;
         w = w->nextInFocusChain()) {
        // Tab also passes over disabled and hidden controls, so these are left out, as are widgets
        // inside `from`, for example the viewport of a grid. isHidden() is true for a control
        // hidden itself, not for one whose parent is merely not shown.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden()
            && !from->isAncestorOf(w))
            stops << w;
    }
    return stops;
}

TEST_F(PickerTest, TabGoesFromTheGridToTheAccountListAndThenToTheButtons)
{
    // Both registers need a row: with empty ones the choose and edit buttons are disabled, and
    // tabStops would skip them.
    addOffice(text("Urząd Skarbowy Łódź-Bałuty"), QStringLiteral("1010101010101010101"));
    addDictionaryRow(
        QStringLiteral("d0001Y&D"), {{QStringLiteral("Nazwa"), QStringLiteral("PKO")}});
    open();
    inNewCard([&](TfrmEditPerson& f) {
        test::ModalDriver picker;
        picker.expect<TfrmDlgUS>([](TfrmDlgUS& p) {
            EXPECT_EQ(tabStops(p.grid, 3), QList<QWidget*>({p.lbKonta, p.btnWybierz, p.btnEdycja}));
            p.btnZamknij->click();
        });
        picker.expect<TfrmDlgBank>([](TfrmDlgBank& p) {
            EXPECT_EQ(tabStops(p.grid, 2), QList<QWidget*>({p.btnWybierz, p.btnEdycja}));
            p.btnZamknij->click();
        });
        f.btnSzukajUS->click();
        f.btnSzukajBank->click();
    });
}

TEST_F(PickerTest, TaxOfficeEditorDerivesAccountsAndAsksForTheGxNumber)
{
    open();
    // No picker is open here to prepare the register, so the test selects it and opens the browse
    // dataset before the editor is used.
    BrowseKind = bkUrzedySkGet;
    DmPrcOpenBrowse();
    // `stored1` is Konto1 after the field was left, and `rows` is the size of the register after
    // the save. Rows pile up from case to case, so the order of the table matters: the expected
    // count runs from 1 to 4.
    struct Case {
        const char* what;
        QString konto1;
        QVariant idgx;
        MsgButton answer; // None: no question
        QString stored1, konto2, konto3, konto5;
        int rows;
    };
    const QString digits20 = QStringLiteral("12345678901234567890");
    const QString spaced26 = QStringLiteral("12 3456 7890 1234 5678 9012 3456");
    const Case cases[] = {
        {"empty account, GX number given", QString(), 7, MsgButton::None, QString(), QString(),
            QStringLiteral("typed"), QString(), 1},
        {"20 digits, no GX number, answered No", digits20, QVariant(), MsgButton::No, digits20,
            digits20.left(19) + QLatin1Char('2'), digits20.left(19) + QLatin1Char('3'),
            digits20.left(19) + QLatin1Char('7'), 2},
        {"26 digits are kept whole and derive nothing",
            QStringLiteral("12345678901234567890123456"), 8, MsgButton::None, spaced26, QString(),
            QStringLiteral("typed"), QString(), 3},
        {"26 digits with their spaces", spaced26, 9, MsgButton::None, spaced26, QString(),
            QStringLiteral("typed"), QString(), 4},
    };
    for (const Case& c : cases) {
        auto editor = ui::makeForm<TfrmEditUS>();
        test::ModalDriver driver;
        driver.expect<TfrmEditUS>([&](TfrmEditUS& e) {
            db::Dataset* edit = DmPrcGetEditSrc();
            edit->fieldByName(QStringLiteral("Nazwa")).setAsString(QStringLiteral("US"));
            edit->fieldByName(QStringLiteral("IDGX")).setValue(c.idgx);
            // A value put in beforehand shows whether deriving took place: 20 digits overwrite it
            // with the account ending in 3, while an empty or 26-digit account leaves "typed"
            // alone.
            edit->fieldByName(QStringLiteral("Konto3")).setAsString(QStringLiteral("typed"));
            e.edKonto[0]->setFocus();
            test::typeText(e.edKonto[0], c.konto1);
            // Moving the focus away finishes the entry. That is when Konto1 gets its groups and
            // the other accounts are filled in, so the checks below must come after this line.
            e.edKonto[1]->setFocus();
            EXPECT_EQ(edit->fieldByName(QStringLiteral("Konto1")).asString(), c.stored1) << c.what;
            EXPECT_EQ(edit->fieldByName(QStringLiteral("Konto2")).asString(), c.konto2) << c.what;
            EXPECT_EQ(edit->fieldByName(QStringLiteral("Konto3")).asString(), c.konto3) << c.what;
            EXPECT_EQ(edit->fieldByName(QStringLiteral("Konto5")).asString(), c.konto5) << c.what;
            {
                // Cases that answer None queue no box, because with a GX number given OK should
                // close the editor straight away.
                test::MessageResponder boxes;
                if (c.answer == MsgButton::No) {
                    // Yes keeps the editor open on the GX number.
                    boxes.expect(text("Czy chcesz nadać nr GX ?"), MsgButton::Yes);
                    e.btnOK->click();
                    EXPECT_EQ(e.modalResult(), ModalResult::None);
                    // A second OK with the number still empty asks again in other words, and this
                    // time No lets the save go through without a number.
                    boxes.expect(text("Proszę  wypełnic pole nr w GX."), MsgButton::No);
                }
                e.btnOK->click();
            }
            EXPECT_EQ(e.modalResult(), ModalResult::Yes);
        });
        // Runs the whole script above and returns once the editor has closed, so the count below
        // already includes the new row.
        editor->ShowAdd();
        EXPECT_EQ(
            yd->scalar(QStringLiteral("SELECT COUNT(*) FROM \"d0015Y&D\""), {}, dictionary).toInt(),
            c.rows)
            << c.what;
    }
    // Looks the row up by the GX number 9 of the last case and expects the six blanks to be stored
    // with the 26 digits, 32 characters in all.
    EXPECT_EQ(
        yd->scalar(QStringLiteral("SELECT Konto1 FROM \"d0015Y&D\" WHERE IDGX = 9"), {}, dictionary)
            .toString(),
        spaced26)
        << "stored whole";
    // Id 2 is the second case, saved without a GX number. COALESCE lets both a null and a stored 0
    // satisfy the check.
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT COALESCE(IDGX, 0) FROM \"d0015Y&D\" WHERE Id = 2"),
                    {}, dictionary)
                  .toInt(),
        0);
}

TEST_F(PickerTest, EditorsCancelWithoutAQuestionWhenNothingChanged)
{
    addDictionaryRow(
        QStringLiteral("d0001Y&D"), {{QStringLiteral("Nazwa"), QStringLiteral("PKO")}});
    open();
    BrowseKind = bkBankGet;
    DmPrcOpenBrowse();
    {
        auto editor = ui::makeForm<TfrmEditBank>();
        test::ModalDriver driver;
        driver.expect<TfrmEditBank>([](TfrmEditBank& e) {
            // No box is queued: an untouched record has to close on the first click.
            test::MessageResponder none;
            e.btnAnuluj->click();
        });
        editor->ShowEdit();
    }
    auto editor = ui::makeForm<TfrmEditBank>();
    test::ModalDriver driver;
    driver.expect<TfrmEditBank>([](TfrmEditBank& e) {
        // Changing the dataset directly is enough to count as an edit; nothing needs to be typed
        // into a control.
        DmPrcGetEditSrc()->fieldByName(QStringLiteral("Nazwa")).setAsString(QStringLiteral("BPH"));
        test::MessageResponder boxes;
        boxes.expect(text("Czy rezygnujesz z wprowadzania danych?"), MsgButton::No);
        e.btnAnuluj->click();
        // No means going on with the edit, so the editor stays open and its result is still None.
        // The second click asks again, and Yes then closes it.
        EXPECT_EQ(e.modalResult(), ModalResult::None);
        boxes.expect(text("Czy rezygnujesz z wprowadzania danych?"), MsgButton::Yes);
        e.btnAnuluj->click();
        EXPECT_EQ(e.modalResult(), ModalResult::Cancel);
    });
    editor->ShowEdit();
    // The new name was written to the edit dataset only, so after the cancel the register must
    // still hold the old one.
    EXPECT_EQ(
        yd->scalar(QStringLiteral("SELECT Nazwa FROM \"d0001Y&D\""), {}, dictionary).toString(),
        QStringLiteral("PKO"));
}

TEST(InsuranceTitlePicker, HoldsTheGroupsAndCodes)
{
    const auto& groups = InsuranceTitleGroups();
    EXPECT_EQ(groups.size(), 26);
    // The total over the groups is checked besides their number, since a title lost inside a group
    // would not change the count of 26.
    int titles = 0;
    for (const InsuranceTitleGroup& g : groups)
        titles += int(g.titles.size());
    EXPECT_EQ(titles, 109);
}

// Derives from the plain gtest fixture, not from CardTest, as this picker is handed its input
// through a member and reads no register.
class TitlePickerTest : public ::testing::Test {
protected:
    // Shows the picker with `in`, lets `script` act, returns KodTytulu.
    QString run(const QString& in, const std::function<void(TfrmDlgTytulUbezpiecz&)>& script)
    {
        auto picker = ui::makeForm<TfrmDlgTytulUbezpiecz>();
        // KodTytulu carries the code both ways: it has to be set before the dialog is shown and
        // holds the result once showModal() returns.
        picker->KodTytulu = in;
        test::ModalDriver driver;
        driver.expect<TfrmDlgTytulUbezpiecz>(script);
        picker->showModal();
        return picker->KodTytulu;
    }
};

TEST_F(TitlePickerTest, ShowsTheCodeItWasGivenAndReturnsTheChoice)
{
    // A code falls into three parts: four digits for the title, one for the pension list and one
    // for the disability list. 011000 selects a title inside its expanded group and row 0 in both
    // lists, and OK puts the same code together again.
    EXPECT_EQ(run(QStringLiteral("011000"),
                  [](TfrmDlgTytulUbezpiecz& p) {
                      ASSERT_NE(p.tvTytuly->currentItem(), nullptr);
                      EXPECT_EQ(p.tvTytuly->currentItem()->text(0),
                          text("10 - zatrudniony na podstawie umowy o pracę"));
                      EXPECT_TRUE(p.tvTytuly->currentItem()->parent()->isExpanded());
                      EXPECT_EQ(p.lbEmerytura->currentRow(), 0);
                      EXPECT_EQ(p.lbNiepelnosprawnosc->currentRow(), 0);
                      test::keepScreenshot(&p, QStringLiteral("picker_tytul"));
                      p.bbnOK->click();
                  }),
        QStringLiteral("011000"));

    struct Case {
        const char* in;
        bool ok;
        const char* out;
    };
    // Input that isn't six characters long comes back as 000000 even though the dialog was
    // cancelled. A well-formed code survives OK unchanged, be it a title the tree lacks or a
    // pension digit without a line in the list.
    const Case cancelled[] = {{"", false, "000000"}, {"0110", false, "000000"},
        {"151000", true, "151000"}, {"011051", true, "011051"}};
    for (const Case& c : cancelled) {
        EXPECT_EQ(run(QLatin1String(c.in),
                      [&](TfrmDlgTytulUbezpiecz& p) {
                          // No tree item matches this title, so nothing is selected, yet the code
                          // must not get lost when OK is pressed.
                          if (QLatin1String(c.in) == QLatin1String("151000")) {
                              EXPECT_EQ(p.tvTytuly->currentItem(), nullptr);
                          }
                          (c.ok ? p.bbnOK : p.bbnAnuluj)->click();
                      }),
            QLatin1String(c.out))
            << c.in;
    }

    // A chosen title and lines replace the code; 5 stays until a line is chosen.
    EXPECT_EQ(run(QStringLiteral("011050"),
                  [](TfrmDlgTytulUbezpiecz& p) {
                      // The list has no line for 5, so no row is current and the digit lives on in
                      // the edit box alone.
                      EXPECT_EQ(p.lbEmerytura->currentRow(), -1);
                      EXPECT_EQ(p.edEmerytura->text(), QStringLiteral("5"));
                      // Index 19 is the group 22 and its third child completes the title 2240.
                      // Rows 2 and 3 of the lists supply the last two digits, which gives 224023
                      // and replaces the 5.
                      QTreeWidgetItem* group = p.tvTytuly->topLevelItem(19);
                      ASSERT_TRUE(group->text(0).startsWith(QStringLiteral("22")));
                      p.tvTytuly->setCurrentItem(group->child(2));
                      p.lbEmerytura->setCurrentRow(2);
                      p.lbNiepelnosprawnosc->setCurrentRow(3);
                      p.bbnOK->click();
                  }),
        QStringLiteral("224023"));
}

TEST_F(TitlePickerTest, BadCodesAndMissingTitlesAreToldButNotRefused)
{
    {
        test::MessageResponder boxes;
        boxes.expect(text("Błędny kod tytułu ubezpieczenia."));
        // Six characters with a letter are reported, but unlike the too short 0110 the code is
        // handed back as it came when the dialog is cancelled, and its first four digits are still
        // shown.
        EXPECT_EQ(run(QStringLiteral("0110A0"),
                      [](TfrmDlgTytulUbezpiecz& p) {
                          EXPECT_EQ(p.edTytul->text(), QStringLiteral("0110"));
                          p.bbnAnuluj->click();
                      }),
            QStringLiteral("0110A0"));
    }
    test::MessageResponder boxes;
    boxes.expect(text("Nie został wybrany, żaden kod tytułu ubezpieczenia."));
    EXPECT_EQ(run(QString(),
                  [](TfrmDlgTytulUbezpiecz& p) {
                      // Only the disability line is chosen. OK reports the missing title but still
                      // closes the picker, and the parts nobody chose are filled with zeros: 0000,
                      // 0 and 2 make 000002.
                      p.lbNiepelnosprawnosc->setCurrentRow(2);
                      p.bbnOK->click();
                  }),
        QStringLiteral("000002"));
}

} // namespace
