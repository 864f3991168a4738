/*
 * Checks how an owner's social and health contributions follow from his bases, first as plain
 * arithmetic and then through the forms. The plain tests call the computing functions directly;
 * the others share a fixture that seeds rate, year and base rows, sets the working month in A_Rok
 * and A_Miesiac, and drives the editor, the browsers and a dialog. Bases come from the month's
 * shared row or from a row of the owner's own, and results are read back from the form or the
 * tables. A modal form needs its driver set before the click that opens it.
 */
#include "tests/hr/cardfixture.h"

#include "hr/owners/brpodstubezp.h"
#include "hr/owners/brwlasciciele.h"
#include "hr/owners/dlgpodstubezp.h"
#include "hr/owners/edwlasciciel.h"
#include "hr/owners/wlasciciele.h"
#include "platform/sys/formats.h"
#include "tests/support/screenshot.h"

#include <QMainWindow>
#include <QMdiArea>

namespace {

using cardtest::CardTest;
using sys::Currency;
using ui::ModalResult;
using ui::MsgButton;

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// Takes a decimal point, unlike the texts typed into the forms below, which use a decimal comma.
Currency money(const char* amount)
{
    return sys::parseCurrency(QLatin1String(amount));
}

TEST(Wlasciciele, ContributionsOfItems07To13)
{
    // The order is social, sickness, health. Health has a different base, so a mix-up shows: 9 %
    // of 900 is 81, while 9 % of 1000 would be 90.
    const OwnerBases bases{money("1000"), money("1000"), money("900")};
    OwnerRates rates;
    rates.found = true;
    rates.emer = 19.52;
    rates.rent = 8;
    rates.chorob = 2.45;
    rates.wypad = 1.67;
    rates.fp = 2.45;
    const OwnerContributions c = ComputeOwnerContributions(bases, rates, money("9"));
    EXPECT_EQ(c.ubEmer, money("195.20"));
    EXPECT_EQ(c.ubRent, money("80"));
    EXPECT_EQ(c.ubChorb, money("24.50"));
    EXPECT_EQ(c.plWypad, money("16.70"));
    EXPECT_EQ(c.ubZdrow, money("81"));
    // 195.20 + 80 + 24.50 + 16.70 + 81 = 397.40. The Labour Fund at 2.45 % of 1000 would have
    // added another 24.50.
    EXPECT_EQ(c.total, money("397.40")) << "no Labour Fund contribution although its rate shows";

    // Four decimals are kept: 1234.57 × 19.52 % = 240.988064.
    const OwnerContributions fine = ComputeOwnerContributions(
        {money("1234.57"), money("1234.57"), money("0")}, rates, money("9"));
    // The fifth decimal is 6, so the fourth is rounded up from 0 to 1.
    EXPECT_EQ(fine.ubEmer, money("240.9881"));

    // Without a rate set nothing is computed.
    const OwnerContributions none = ComputeOwnerContributions(bases, OwnerRates{}, money("9"));
    EXPECT_EQ(none.total, Currency());
    // The health rate is passed in apart from the rate set, yet this item is zero too; 9 % of 900
    // would otherwise give 81.
    EXPECT_EQ(none.ubZdrow, Currency());
}

TEST(Wlasciciele, PreviousMonthAndAmountsTyped)
{
    // January steps back to December and lowers the year; the other months stay within it.
    EXPECT_EQ(PreviousMonth(2004, 1), std::pair(2003, 12));
    EXPECT_EQ(PreviousMonth(2004, 3), std::pair(2004, 2));
    EXPECT_EQ(PreviousMonth(2004, 12), std::pair(2004, 11));
    // A space may group thousands and a comma starts the decimals. Empty text counts as zero,
    // while unreadable text gives no value, so a caller can tell a cleared field from a mistyped
    // one.
    EXPECT_EQ(AmountFromText(QStringLiteral("1 234,56")), money("1234.56"));
    EXPECT_EQ(AmountFromText(QString()), Currency());
    EXPECT_EQ(AmountFromText(QStringLiteral("12a")), std::nullopt);
    EXPECT_EQ(AmountFromText(QStringLiteral("1,2,3")), std::nullopt);
}

// Seeds what the forms read for March 2004: a rate set with Id 5, a health rate of 8.25 %, the
// firm's year, and shared minimum bases of 1000 and 900. Tests move to another month through
// A_Miesiac, which the constructor puts back to 3 for the next one.
class OwnersTest : public CardTest {
protected:
    OwnersTest()
    {
        A_Rok = 2004;
        A_Miesiac = 3;
        addDictionaryRow(QStringLiteral("d0012Y&D"),
            {{"Id", 5}, {"Rok", 2004}, {"Nazwa", "Podstawowe"}, {"StopaEmerPracownika", 19.52},
                {"StopaRentowaPracownika", 6.5}, {"StopaChorobowaPracownika", 2.45},
                {"StopaWypadkowaPracodawcy", 1.93}, {"StopaFP", 2.45}});
        addDictionaryRow(QStringLiteral("d0013Y&D"), {{"Rok", 2004}, {"StopaKasaChorych", 8.25}});
        addFirmRow(QStringLiteral("f0008Y&D"),
            {{"Rok", 2004}, {"PoczRoku", QDate(2004, 1, 1)}, {"KoniecRoku", QDate(2004, 12, 31)}});
        addDictionaryRow(QStringLiteral("DPodst"),
            {{"Rok", 2004}, {"Miesiac", 3}, {"PodstUbSpoleczne", 1000}, {"PodstUbZdrowotne", 900}});
    }
    // Frees the browsers while the window still stands, since members are destroyed after this
    // body has run. std::exchange clears the global first, so code running during free() no longer
    // finds the form through it.
    ~OwnersTest() override
    {
        if (frmBrWlasciciele)
            std::exchange(frmBrWlasciciele, nullptr)->free();
        if (frmBrPodstUbezpDlaWlascicieli)
            std::exchange(frmBrPodstUbezpDlaWlascicieli, nullptr)->free();
        ui::setMdiArea(nullptr);
    }
    // Base kind 0 uses the month's shared minimum bases, 1 the owner's own. The default IdZus
    // matches the seeded rate set; a null one leaves the owner without rates.
    qint64 owner(int typPodstawy, const QVariant& idZus = 5)
    {
        return addFirmRow(QStringLiteral("Wlasc"),
            {{"Nazwisko", "NOWAK"}, {"ImiePierwsze", "ADAM"}, {"IdZus", idZus},
                {"TypPodstawy", typPodstawy}});
    }
    void ownBases(qint64 id, int rok, int miesiac, int social, int sickness, int health)
    {
        addFirmRow(QStringLiteral("Podst"),
            {{"idWlasciciel", id}, {"Rok", rok}, {"Miesiac", miesiac}, {"PodstUbSpoleczne", social},
                {"PodstUbChorobowe", sickness}, {"PodstUbZdrowotne", health}});
    }
    // The default condition "1" holds for each row, so the short call counts the whole table.
    int rows(const QString& table, const QString& where = QStringLiteral("1"))
    {
        return count(table, where);
    }
    void mdi()
    {
        // The window takes ownership of the area here and deletes it with itself.
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        window.resize(1000, 600);
        window.show();
    }
    // The key is an item's two-digit number or "total". It must exist, because the widget found is
    // used at once.
    static QString item(TfrmEdWlasciciel& e, const char* key)
    {
        return e.Items.value(QLatin1String(key))->text();
    }

    QMainWindow window;
    QMdiArea* area = new QMdiArea;
};

// Runs two owners through one editor. Kind 0 shows the shared row in locked fields with the copy
// button off, and 19.52 % of 1000 gives 195,20. The owner without a rate set must get 0,00, not
// figures left over from the first.
TEST_F(OwnersTest, MinimumBasesGiveTheItemsAndNoRateSetGivesNothing)
{
    const qint64 id = owner(0);
    const qint64 without = owner(0, QVariant());
    open();
    const ui::FormPtr<TfrmEdWlasciciel> e = ui::makeForm<TfrmEdWlasciciel>();
    ASSERT_TRUE(e->tblWlasciciel.locate(QStringLiteral("Id"), id));
    e->PrepareEdit();
    e->FormActivate();
    EXPECT_EQ(e->lblCaption->text(), QStringLiteral("NOWAK ADAM"));
    EXPECT_EQ(e->dbeSpoleczne->text(), QStringLiteral("1 000,00"));
    EXPECT_EQ(e->dbeChorobowe->text(), QStringLiteral("1 000,00"));
    EXPECT_EQ(e->dbeZdrowotne->text(), QStringLiteral("900,00"));
    EXPECT_TRUE(e->dbeSpoleczne->isReadOnly());
    EXPECT_FALSE(e->btnPoprzedniMc->isEnabled());
    EXPECT_EQ(e->edStopy[0]->text(), QStringLiteral("19,52 %"));
    EXPECT_EQ(item(*e, "04"), QStringLiteral("1 000,00"));
    EXPECT_EQ(item(*e, "06"), QStringLiteral("900,00"));
    EXPECT_EQ(item(*e, "07"), QStringLiteral("195,20"));
    // The health rate comes from the other dictionary table: 8.25 % of 900 = 74,25.
    EXPECT_EQ(item(*e, "10"), QStringLiteral("74,25"));
    EXPECT_TRUE(item(*e, "11").isEmpty());
    test::keepScreenshot(e.get(), QStringLiteral("TfrmEdWlasciciel"));
    e->pgcWlasciciel->setCurrentWidget(e->tsSkladki);
    test::keepScreenshot(e.get(), QStringLiteral("TfrmEdWlasciciel_Skladki"));
    // The edit begun for the first owner is dropped before the cursor moves to the second.
    e->tblWlasciciel.cancel();

    ASSERT_TRUE(e->tblWlasciciel.locate(QStringLiteral("Id"), without));
    e->PrepareEdit();
    e->FormActivate();
    EXPECT_TRUE(e->edStopy[0]->text().isEmpty());
    EXPECT_EQ(item(*e, "07"), QStringLiteral("0,00"));
    EXPECT_EQ(item(*e, "total"), QStringLiteral("0,00"));
    e->tblWlasciciel.cancel();
}

TEST_F(OwnersTest, OwnBasesAreMadeAtOnceTypedCheckedAndCopiedFromTheMonthBefore)
{
    const qint64 id = owner(0);
    ownBases(id, 2003, 12, 1500, 1400, 1300);
    open();
    // Set before the form is made, so that it opens on January and the month before lies in
    // another year.
    A_Miesiac = 1;
    const ui::FormPtr<TfrmEdWlasciciel> e = ui::makeForm<TfrmEdWlasciciel>();
    ASSERT_TRUE(e->tblWlasciciel.locate(QStringLiteral("Id"), id));
    e->PrepareEdit();
    e->FormActivate();
    // Setting the field is enough: the month's row is stored at once, without saving the editor.
    e->tblWlasciciel.fieldByName(QStringLiteral("TypPodstawy")).setAsInteger(1);
    EXPECT_EQ(rows(QStringLiteral("Podst"), QStringLiteral("Rok = 2004 AND Miesiac = 1")), 1)
        << "the month's row of an owner is made as soon as \"Inna\" is chosen";
    EXPECT_FALSE(e->dbeSpoleczne->isReadOnly());
    EXPECT_TRUE(e->btnPoprzedniMc->isEnabled());

    // January takes December of the year before.
    e->btnPoprzedniMcClick();
    EXPECT_EQ(e->dbeChorobowe->text(), QStringLiteral("1 400,00"));
    // Read through OwnBases and not from the form, to show that the copied amounts are already
    // stored.
    EXPECT_EQ(
        OwnBases(int(id), 2004, 1), (OwnerBases{money("1500"), money("1400"), money("1300")}));
    // Sickness has its own base: 2.45 % of 1400 = 34,30, where the social base of 1500 would give
    // 36,75.
    EXPECT_EQ(item(*e, "09"), QStringLiteral("34,30"));

    // A text that is no amount: the old value stays, nothing written.
    e->dbeZdrowotne->setText(QStringLiteral("12x"));
    {
        test::MessageResponder messages;
        messages.expect(text("Nieprawidłowa kwota: \"12x\"."));
        // One exit handler serves the base fields and is told which one was left, here the health
        // field.
        e->dbeSpoleczneExit(e->dbeZdrowotne);
    }
    EXPECT_EQ(e->dbeZdrowotne->text(), QStringLiteral("1 300,00"));
    e->dbeZdrowotne->setText(QStringLiteral("1250,5"));
    e->dbeSpoleczneExit(e->dbeZdrowotne);
    EXPECT_EQ(OwnBases(int(id), 2004, 1)->zdrowot, money("1250.5"));

    // February has nothing before it but January.
    A_Miesiac = 3;
    // The month changed behind the open form, so the bases are loaded again by hand. March has no
    // amounts for this owner and shows zeros.
    e->ApplyBaseKind();
    EXPECT_EQ(e->dbeSpoleczne->text(), QStringLiteral("0,00"));
    // The month before May is April, for which nothing was stored, so the button reports that
    // instead of copying.
    A_Miesiac = 5;
    {
        test::MessageResponder messages;
        messages.expect(text("Brak danych za poprzedni miesiąc."));
        e->btnPoprzedniMcClick();
    }
    e->tblWlasciciel.cancel();
}

TEST_F(OwnersTest, ANewOwnerIsSavedWithHisBasesAndDeletingLeavesThem)
{
    open();
    mdi();
    frmBrWlasciciele = ui::createForm<TfrmBrWlasciciele>();
    frmBrWlasciciele->show();
    frmBrWlasciciele->activate();
    TfrmBrWlasciciele& w = *frmBrWlasciciele;
    EXPECT_FALSE(w.bbtEdit->isEnabled());
    EXPECT_FALSE(w.bbtUsun->isEnabled());
    {
        test::ModalDriver driver;
        // Runs while the click on bbtDodaj is still waiting for the modal editor to end.
        driver.expect<TfrmEdWlasciciel>([this](TfrmEdWlasciciel& e) {
            EXPECT_EQ(e.dbeNIP->maxLength(), 10);
            EXPECT_EQ(e.dbeDowod->maxLength(), 9);
            EXPECT_EQ(e.dbePesel->maxLength(), 11);
            test::typeText(e.dbeNazwisko, text("ŻÓŁTY"));
            test::typeText(e.dbeImie, QStringLiteral("EWA"));
            e.tblWlasciciel.fieldByName(QStringLiteral("IdZus")).setAsInteger(5);
            e.tblWlasciciel.fieldByName(QStringLiteral("TypPodstawy")).setAsInteger(1);
            EXPECT_EQ(rows(QStringLiteral("Podst")), 0) << "a new owner's bases wait for him";
            e.dbeSpoleczne->setText(QStringLiteral("2000"));
            e.dbeSpoleczneExit(e.dbeSpoleczne);
            // 19.52 % of 2000 = 390,40, computed before the owner is saved.
            EXPECT_EQ(item(e, "07"), QStringLiteral("390,40"));
            e.btnOK->click();
        });
        w.bbtDodaj->click();
    }
    ASSERT_EQ(rows(QStringLiteral("Wlasc")), 1);
    const QVariant ownerId = yd->scalar(QStringLiteral("SELECT Id FROM \"Wlasc\""), {}, firm);
    EXPECT_EQ(OwnBases(ownerId.toInt(), 2004, 3)->emerRent, money("2000"));
    EXPECT_TRUE(w.bbtEdit->isEnabled());
    test::keepScreenshot(&w, QStringLiteral("TfrmBrWlasciciele"));

    // Cancelling an edit asks; No keeps the editor open.
    {
        test::ModalDriver driver;
        driver.expect<TfrmEdWlasciciel>([](TfrmEdWlasciciel& e) {
            test::MessageResponder messages;
            messages.expect(text("Anulować modyfikacje danych właściciela?"), MsgButton::No);
            messages.expect(text("Anulować modyfikacje danych właściciela?"), MsgButton::Yes);
            e.btnAnuluj->click();
            // The answers are used in order. After No the form refuses to end; after Yes it may
            // end, and the edit has been cancelled.
            EXPECT_FALSE(e.tryEndModal());
            e.btnAnuluj->click();
            EXPECT_TRUE(e.tryEndModal());
            EXPECT_FALSE(e.tblWlasciciel.isEditing());
        });
        w.bbtEdit->click();
    }

    {
        test::MessageResponder messages;
        messages.expect(text("Czy na pewno chcesz skasować właściciela"), MsgButton::Yes);
        w.bbtUsun->click();
    }
    EXPECT_EQ(rows(QStringLiteral("Wlasc")), 0);
    EXPECT_EQ(rows(QStringLiteral("Podst")), 1) << "his own bases stay";
    EXPECT_FALSE(w.bbtEdit->isEnabled());
}

TEST_F(OwnersTest, MinimumBasesOfAMonthAreAddedOnceAndChecked)
{
    open();
    mdi();
    frmBrPodstUbezpDlaWlascicieli = ui::createForm<TfrmBrPodstUbezpDlaWlascicieli>();
    frmBrPodstUbezpDlaWlascicieli->show();
    frmBrPodstUbezpDlaWlascicieli->activate();
    TfrmBrPodstUbezpDlaWlascicieli& w = *frmBrPodstUbezpDlaWlascicieli;
    EXPECT_FALSE(w.bbtUsun->isEnabled());
    test::keepScreenshot(&w, QStringLiteral("TfrmBrPodstUbezpDlaWlascicieli"));

    // March has its row: adding does nothing (no dialog expected).
    w.bbtDodaj->click();
    EXPECT_EQ(DM1->tblPodstawyZUS->recordCount(), 1);

    // April has no row yet, so this time the same button opens the dialog.
    A_Miesiac = 4;
    test::ModalDriver driver;
    driver.expect<TfrmDlgPodstUbezpDlaWlascicieli>([](TfrmDlgPodstUbezpDlaWlascicieli& d) {
        EXPECT_EQ(d.edMiesiac->text(), text("Kwiecień"));
        test::keepScreenshot(&d, QStringLiteral("TfrmDlgPodstUbezpDlaWlascicieli"));
        {
            test::MessageResponder messages;
            messages.expect(text("Proszę podać podstawę na ubezpieczenie społeczne"));
            // A refused OK leaves the dialog open, so the missing bases are asked for one after
            // the other, social before health.
            d.bbnOK->click();
        }
        d.tblPodstawyZUS.fieldByName(QStringLiteral("PodstUbSpoleczne")).setAsFloat(1100);
        {
            test::MessageResponder messages;
            messages.expect(text("Proszę podać podstawę na ubezpieczenie zdrowotne"));
            d.bbnOK->click();
        }
        d.tblPodstawyZUS.fieldByName(QStringLiteral("PodstUbZdrowotne")).setAsFloat(950);
        d.bbnOK->click();
    });
    w.bbtDodaj->click();
    // The dialog takes a social and a health base; the sickness base equals the social one, hence
    // 1100 twice.
    EXPECT_EQ(MinimumBases(2004, 4), (OwnerBases{money("1100"), money("1100"), money("950")}));
    EXPECT_EQ(DM1->tblPodstawyZUS->fieldByName(QStringLiteral("Miesiac")).asInteger(), 4);
}

} // namespace
