/*
 * Runs the dictionary editors for costs, contribution rates, working-time norms and tax scales,
 * and checks what reaches the dictionary tables. Most editors are opened by the browser's own
 * buttons, while some tests hand them a dataset and a year directly. Since the editors are modal,
 * the typing and clicking is written as a callback and queued before the call that opens the
 * window. After the window closes, the stored values are read back by SQL, independently of the
 * editor and the grid.
 */
#include "framework/edkouzys.h"
#include "framework/edsklzus.h"
#include "framework/edwymiar.h"
#include "framework/stopypod.h"
#include "platform/db/field.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/numericedit.h"
#include "tests/framework/brbank_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QLineEdit>
#include <QTest>

namespace {

using brtest::BrowserTest;

class DictionaryEditorTest : public BrowserTest {
protected:
    // Reads one field by SQL. The table and field names are quoted, since the names contain an
    // ampersand, and the condition goes in as it stands. The condition 1 holds for any row and
    // suits tables with a single row.
    QVariant value(const QString& table, const QString& field, const QString& where)
    {
        return session->scalar(
            QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE %3").arg(field, table, where), {},
            dictionary);
    }
};

// A new row gets more than what is typed: the working year and the tax flag are filled in by the
// editor and must arrive in the table.
TEST_F(DictionaryEditorTest, ACostSetAddedFromTheBrowserCarriesTheWorkingYearAndTheTaxFlag)
{
    TfrmMyBrowse& b = open(bkKosztyUskBrowse);
    test::ModalDriver driver;
    driver.expect<TfrmEditKosztyUzysku>([](TfrmEditKosztyUzysku& f) {
        EXPECT_EQ(
            f.windowTitle(), QStringLiteral("Wprowadzanie Kosztów uzyskania / Ulgi zaliczki"));
        EXPECT_TRUE(f.chbPodatek->isChecked()) << "a new row starts taxed";
        test::typeText(f.edtNazwa, QStringLiteral("Podstawowe"));
        // Amounts are typed with a decimal comma, so 111,25 must be stored as the number 111.25.
        test::typeText(f.edtKosztyUzyskania, QStringLiteral("111,25"));
        test::typeText(f.edtUlgaZaliczki, QStringLiteral("46,33"));
        test::keepScreenshot(&f, QStringLiteral("edkouzys"));
        f.btnOK->click();
    });
    b.btnDodaj->click();
    // Zero pending shows that the callback really ran; otherwise its expectations would have been
    // skipped unnoticed.
    ASSERT_EQ(driver.pending(), 0);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0006Y&D")), 1);
    const QString row = QStringLiteral("Nazwa = 'Podstawowe'");
    EXPECT_EQ(value(QStringLiteral("d0006Y&D"), QStringLiteral("Rok"), row).toInt(), 2004);
    EXPECT_EQ(value(QStringLiteral("d0006Y&D"), QStringLiteral("Podatek"), row).toInt(), 1);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0006Y&D"), QStringLiteral("KosztyUzyskania"), row).toDouble(),
        111.25);
    // The browser was open during the insert and is not reopened, so it must have refreshed
    // itself.
    EXPECT_EQ(b.DBbankGrid->dataset()->recordCount(), 1) << "the list shows the new row";
}

// OK is refused with a message and the focus goes to the wrong field. The editor then still holds
// changes, so cancelling it asks before giving up.
TEST_F(DictionaryEditorTest, ANegativeAmountIsRefusedWithTheFocusOnItsEdit)
{
    TfrmMyBrowse& b = open(bkKosztyUskBrowse);
    test::ModalDriver driver;
    test::MessageResponder boxes;
    // The messages are listed in the order they come: the refusal belongs to OK, the question to
    // the cancel button.
    boxes.expect(QStringLiteral("Kwota nie może być ujemna."));
    boxes.expect(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), ui::MsgButton::Yes);
    driver.expect<TfrmEditKosztyUzysku>([](TfrmEditKosztyUzysku& f) {
        test::typeText(f.edtNazwa, QStringLiteral("Zła"));
        test::typeText(f.edtUlgaZaliczki, QStringLiteral("-5"));
        f.btnOK->click();
        // No modal result means that the window is still running, so the callback can go on using
        // it.
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None) << "the editor stays open";
        EXPECT_TRUE(f.edtUlgaZaliczki->hasFocus());
        f.btnAnuluj->click();
    });
    b.btnDodaj->click();
    EXPECT_EQ(count(dictionary, QStringLiteral("d0006Y&D")), 0);
}

// The same editor is cancelled untouched and then after a change. In the first round no question
// is expected at all.
TEST_F(DictionaryEditorTest, CancellingAsksOnlyWhenTheRowChanged)
{
    addDictionaryRow(QStringLiteral("d0012Y&D"),
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Nazwa"), QStringLiteral("Pracownik")},
            {QStringLiteral("StopaFP"), 2.45}});
    TfrmMyBrowse& b = open(bkBrowseSkladkiZUS);
    {
        // Unchanged: no question.
        test::ModalDriver driver;
        driver.expect<TfrmEditSkladkiZUS>([](TfrmEditSkladkiZUS& f) { f.btnAnuluj->click(); });
        b.btnEdycja->click();
        EXPECT_EQ(driver.pending(), 0);
    }
    {
        // Changed: No keeps the editor open, Yes discards.
        test::ModalDriver driver;
        test::MessageResponder boxes;
        boxes.expect(QStringLiteral("Czy rezygnujesz"), ui::MsgButton::No);
        boxes.expect(QStringLiteral("Czy rezygnujesz"), ui::MsgButton::Yes);
        driver.expect<TfrmEditSkladkiZUS>([](TfrmEditSkladkiZUS& f) {
            test::typeText(f.edtNazwa, QStringLiteral("X"));
            f.btnAnuluj->click();
            // The first answer was No, so the window is still open and the second click on cancel
            // brings the question again.
            EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
            f.btnAnuluj->click();
        });
        b.btnEdycja->click();
    }
    // The table holds one row, and its name must still be the original and not the typed X.
    EXPECT_EQ(
        value(QStringLiteral("d0012Y&D"), QStringLiteral("Nazwa"), QStringLiteral("1")).toString(),
        QStringLiteral("Pracownik"));
}

// Tries values beyond both ends of the range, the upper limit itself and an ordinary rate. 100 is
// still accepted, while 150 and -0,5 are not.
TEST_F(DictionaryEditorTest, RatesOutsideZeroToHundredAreRefused)
{
    TfrmMyBrowse& b = open(bkBrowseSkladkiZUS);
    struct Case {
        const char* rate;
        bool stored;
    };
    const Case cases[] = {{"150", false}, {"-0,5", false}, {"100", true}, {"9,76", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        // Accepted rows stay in the table for the next case, so the count is compared with the one
        // before this case.
        const int before = count(dictionary, QStringLiteral("d0012Y&D"));
        test::ModalDriver driver;
        test::MessageResponder boxes;
        // A refused rate brings two boxes, the message about the range and then the question on
        // cancelling. An accepted one must bring none.
        if (!c.stored) {
            boxes.expect(QStringLiteral("od 0 do 100"));
            boxes.expect(QStringLiteral("Czy rezygnujesz"), ui::MsgButton::Yes);
        }
        driver.expect<TfrmEditSkladkiZUS>([&c](TfrmEditSkladkiZUS& f) {
            test::typeText(f.edtNazwa, QStringLiteral("Zlecenie"));
            test::typeText(f.edtStopaEmerPracownika, QString::fromUtf8(c.rate));
            f.btnOK->click();
            if (!c.stored) {
                EXPECT_TRUE(f.edtStopaEmerPracownika->hasFocus());
                f.btnAnuluj->click();
            }
        });
        b.btnDodaj->click();
        EXPECT_EQ(count(dictionary, QStringLiteral("d0012Y&D")), before + (c.stored ? 1 : 0));
    }
    // The two accepted rates, 100 and 9,76, are the two rows, both stamped with the working year.
    EXPECT_EQ(count(dictionary, QStringLiteral("d0012Y&D"), QStringLiteral("Rok = 2004")), 2);
}

// Here the editors work on a dataset handed in by the caller together with a year, and that year
// replaces the working one. Adding uses 2031, and a later edit with 2032 changes the year of the
// same row.
TEST_F(DictionaryEditorTest, TableModeStampsTheYearHandedIn)
{
    db::TableDataset costs;
    costs.setSession(session.get());
    costs.setFolder(dictionary);
    costs.setTableName(QStringLiteral("d0006Y&D"));
    costs.open();
    db::TableDataset rates;
    rates.setSession(session.get());
    rates.setFolder(dictionary);
    rates.setTableName(QStringLiteral("d0012Y&D"));
    rates.open();
    // Three editors open one after another, and the expectations are queued in that order: costs
    // added, rates added, rates edited.
    test::ModalDriver driver;
    driver.expect<TfrmEditKosztyUzysku>([](TfrmEditKosztyUzysku& f) {
        test::typeText(f.edtNazwa, QStringLiteral("Nowy rok"));
        f.btnOK->click();
    });
    driver.expect<TfrmEditSkladkiZUS>([](TfrmEditSkladkiZUS& f) {
        test::typeText(f.edtNazwa, QStringLiteral("Nowy rok"));
        test::keepScreenshot(&f, QStringLiteral("edsklzus"));
        f.btnOK->click();
    });
    driver.expect<TfrmEditSkladkiZUS>([](TfrmEditSkladkiZUS& f) {
        test::typeText(f.edtStopaFP, QStringLiteral("2,45"));
        f.btnOK->click();
    });
    // The editor takes no kind as an argument, so the global is set before it is made, and set
    // again before the rates.
    BrowseKind = bkKosztyUskBrowse;
    ui::makeForm<TfrmEditKosztyUzysku>()->ShowAddIn(costs, 2031);
    BrowseKind = bkBrowseSkladkiZUS;
    ui::makeForm<TfrmEditSkladkiZUS>()->ShowAddIn(rates, 2031);
    // Moves to the single row added just before, which the edit below then changes.
    rates.first();
    ui::makeForm<TfrmEditSkladkiZUS>()->ShowEditIn(rates, 2032);
    EXPECT_EQ(value(QStringLiteral("d0006Y&D"), QStringLiteral("Rok"), QStringLiteral("1")).toInt(),
        2031);
    // The tax flag was not touched in the callback, so the 1 is the default of a new row in this
    // mode too.
    EXPECT_EQ(
        value(QStringLiteral("d0006Y&D"), QStringLiteral("Podatek"), QStringLiteral("1")).toInt(),
        1);
    EXPECT_EQ(
        value(QStringLiteral("d0012Y&D"), QStringLiteral("Rok"), QStringLiteral("1")).toInt(), 2032)
        << "the edit stamps its own year";
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0012Y&D"), QStringLiteral("StopaFP"), QStringLiteral("1"))
            .toDouble(),
        2.45);
}

// The norm is stored as numerator divided by denominator. 2/3 = 0.6666... becomes 0.667, 1/3
// becomes 0.333, and 7/8 = 0.875 needs no rounding. A zero, empty or negative part is refused.
TEST_F(DictionaryEditorTest, NormsStoreTheirFractionRoundedToThreePlaces)
{
    TfrmMyBrowse& b = open(bkWymiarCzasuPracy);
    struct Case {
        const char* licznik;
        const char* mianownik;
        double wartosc; // < 0: refused
    };
    const Case cases[] = {
        {"1", "2", 0.5},
        {"2", "3", 0.667},
        {"1", "3", 0.333},
        {"7", "8", 0.875},
        {"0", "1", -1},
        {"1", "0", -1},
        {"", "4", -1},
        {"-1", "2", -1},
        {"1", "-2", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.licznik) + "/" + c.mianownik);
        // A negative expected value marks a refused case; it is not itself compared with the
        // table.
        const bool refused = c.wartosc < 0;
        test::ModalDriver driver;
        test::MessageResponder boxes;
        if (refused) {
            boxes.expect(QStringLiteral("Wymiar czasu pracy ma nie poprawną wartość.\rProszę "
                                        "poprawić wartość wymiaru czasu pracy."));
            // Cancelling after a refusal still asks, because the typed values have not been saved.
            boxes.expect(QStringLiteral("Czy rezygnujesz"), ui::MsgButton::Yes);
        }
        driver.expect<TfrmEditWymiarCzasuPracy>([&](TfrmEditWymiarCzasuPracy& f) {
            test::typeText(f.edtNazwaEtatu, QStringLiteral("N"));
            test::typeText(f.edtLicznik, QString::fromUtf8(c.licznik));
            test::typeText(f.edtMianownik, QString::fromUtf8(c.mianownik));
            f.btnOK->click();
            if (refused) {
                EXPECT_EQ(f.modalResult(), ui::ModalResult::None);
                f.btnAnuluj->click();
            }
        });
        const int before = count(dictionary, QStringLiteral("d0018Y&D"));
        b.btnDodaj->click();
        ASSERT_EQ(driver.pending(), 0);
        if (refused) {
            EXPECT_EQ(count(dictionary, QStringLiteral("d0018Y&D")), before);
        } else {
            // The table holds other norms as well, so the row just added is picked by the highest
            // ID.
            EXPECT_DOUBLE_EQ(value(QStringLiteral("d0018Y&D"), QStringLiteral("WARTOSC"),
                                 QStringLiteral("ID = (SELECT max(ID) FROM \"d0018Y&D\")"))
                                 .toDouble(),
                c.wartosc);
        }
    }
}

// The editors read from a dataset of their own that is already open when the row arrives.
// Reopening the datasets must therefore reach that one too, or the editor would not find the row.
TEST_F(DictionaryEditorTest, ARowAnotherWorkstationAddedCanBeEdited)
{
    TfrmMyBrowse& b = open(bkWymiarCzasuPracy);
    {
        // The editors' dataset is open from here on.
        test::ModalDriver driver;
        driver.expect<TfrmEditWymiarCzasuPracy>(
            [](TfrmEditWymiarCzasuPracy& f) { f.btnAnuluj->click(); });
        b.btnDodaj->click();
    }
    const qint64 added = addDictionaryRow(QStringLiteral("d0018Y&D"),
        {{QStringLiteral("NAZWAETATU"), QStringLiteral("3/4")}, {QStringLiteral("LICZNIK"), 3},
            {QStringLiteral("MIANOWNIK"), 4}, {QStringLiteral("WARTOSC"), 0.75}});
    b.ReopenDataSets();
    // Beside the installation's full-time norm.
    ASSERT_TRUE(b.DBbankGrid->dataset()->locate(QStringLiteral("ID"), added));
    // The cursor was moved from code, so the buttons are brought in line with the new record
    // before one is clicked.
    b.UpdateButtons();
    test::ModalDriver driver;
    driver.expect<TfrmEditWymiarCzasuPracy>([](TfrmEditWymiarCzasuPracy& f) {
        // Shows that the editor stands on the located row and not on the built-in norm.
        EXPECT_EQ(f.edtNazwaEtatu->text(), QStringLiteral("3/4"));
        f.btnAnuluj->click();
    });
    b.btnEdycja->click();
    EXPECT_EQ(driver.pending(), 0);
}

class TaxScaleTest : public DictionaryEditorTest {
protected:
    // The kind is set before the form is made, as the editor takes it from the global. The caller
    // owns the form and decides when it is destroyed.
    ui::FormPtr<TfrmEditStopyPodatk> openScale()
    {
        BrowseKind = bkStopyPodatGet;
        return ui::makeForm<TfrmEditStopyPodatk>();
    }
};

// Opening a year without a row begins a new one, and saving it must not touch the row of 2003. The
// arrays count from zero, so edtStopa[0] is the threshold of Stopa_1 and edtDolnyProg[1] the lower
// limit of band 2.
TEST_F(TaxScaleTest, AYearWithoutARowStartsOneAndSavingLeavesOtherYearsAlone)
{
    addDictionaryRow(QStringLiteral("d0014Y&D"),
        {{QStringLiteral("Rok"), 2003}, {QStringLiteral("Stopa_1"), 37024.0},
            {QStringLiteral("Proc_1"), 19.0}});
    test::ModalDriver driver;
    driver.expect<TfrmEditStopyPodatk>([](TfrmEditStopyPodatk& f) {
        EXPECT_TRUE(f.edtStopa[0]->text().isEmpty()) << "no row of 2004 yet";
        f.edtStopa[0]->setFocus();
        test::typeText(f.edtStopa[0], QStringLiteral("37024"));
        f.edtProc[0]->setFocus();
        test::typeText(f.edtProc[0], QStringLiteral("19"));
        // Leaving the fields by moving the focus, as a user does, lets the typed values take
        // effect before the lower limits are read.
        f.edtStopa[1]->setFocus();
        EXPECT_EQ(f.edtDolnyProg[1]->text(), QStringLiteral("37 024,00"))
            << "band 2 starts where band 1 ends";
        EXPECT_EQ(f.edtDolnyProg[3]->text(), QStringLiteral("0,00")) << "Stopa_3 is empty";
        EXPECT_FALSE(f.edtStopa[4]->isVisibleTo(&f));
        EXPECT_FALSE(f.edtStopawolna->isVisibleTo(&f));
        test::keepScreenshot(&f, QStringLiteral("stopypod"));
        f.btnOK->click();
    });
    {
        // The inner block destroys the form before the checks below, one of which expects the
        // dataset to be closed.
        auto form = openScale();
        form->showModal();
    }
    EXPECT_EQ(count(dictionary, QStringLiteral("d0014Y&D")), 2);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0014Y&D"), QStringLiteral("Proc_1"), QStringLiteral("Rok = 2004"))
            .toDouble(),
        19.0);
    // The earlier year has the same threshold as the one typed, and it must still be there under
    // its own row.
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("d0014Y&D"), QStringLiteral("Stopa_1"), QStringLiteral("Rok = 2003"))
            .toDouble(),
        37024.0);
    EXPECT_FALSE(dmPrx_St->tblStopyPodat_br.isActive()) << "closing the editor closes the data";
}

// The index counts from zero, so the field at 1 belongs to band 2. It is read-only for 2016 and
// open for 2017, while band 1 can be edited and band 3 cannot in both years.
TEST_F(TaxScaleTest, ThePlusAmountOfBand2IsEditableAfter2016AndCancelDiscardsSilently)
{
    for (const int year : {2016, 2017})
        addDictionaryRow(QStringLiteral("d0014Y&D"),
            {{QStringLiteral("Rok"), year}, {QStringLiteral("Proc_1"), 18.0}});
    struct Case {
        int year;
        bool editable;
    };
    for (const Case c : {Case{2016, false}, Case{2017, true}}) {
        SCOPED_TRACE(c.year);
        A_Rok = c.year;
        test::ModalDriver driver;
        driver.expect<TfrmEditStopyPodatk>([&c](TfrmEditStopyPodatk& f) {
            EXPECT_FALSE(f.edtPlusKwota[0]->isReadOnly());
            EXPECT_EQ(!f.edtPlusKwota[1]->isReadOnly(), c.editable);
            EXPECT_TRUE(f.edtPlusKwota[2]->isReadOnly());
            // A change is made on purpose before cancelling. No message box is expected here,
            // unlike in the other editors, and the change must simply be dropped.
            test::typeText(f.edtProc[0], QStringLiteral("5"));
            f.btnAnuluj->click();
        });
        auto form = openScale();
        form->showModal();
    }
    // Both rows still hold 18, so the typed 5 reached neither year.
    EXPECT_EQ(count(dictionary, QStringLiteral("d0014Y&D"), QStringLiteral("Proc_1 = 18")), 2);
}

// The last band's upper threshold, a ten-digit amount, shows whole; Escape
// leaves the scale as "Anuluj" does, from a field too.
TEST_F(TaxScaleTest, TheHighestThresholdShowsWholeAndEscapeCloses)
{
    // The third threshold is the one with ten digits; it shows twice, as the upper limit of band 3
    // and as the lower limit of band 4.
    addDictionaryRow(QStringLiteral("d0014Y&D"),
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Stopa_1"), 37024.0},
            {QStringLiteral("Stopa_3"), 1000000000.0}, {QStringLiteral("Proc_1"), 19.0}});
    test::ModalDriver driver;
    driver.expect<TfrmEditStopyPodatk>([](TfrmEditStopyPodatk& f) {
        for (QLineEdit* edit : {static_cast<QLineEdit*>(f.edtStopa[2]), f.edtDolnyProg[3]}) {
            SCOPED_TRACE(edit->objectName().toStdString());
            // Only the beginning is compared, which leaves the decimal part open.
            EXPECT_TRUE(edit->text().startsWith(QStringLiteral("1 000 000 000")))
                << edit->text().toStdString();
            const QMargins margins = edit->textMargins();
            // The text being right does not mean it can be seen, so its width with both margins
            // must fit into the field with 4 pixels to spare.
            EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()) + margins.left()
                    + margins.right(),
                edit->contentsRect().width() - 4);
        }
        // The focus is placed in a field first, because Escape has to close the window from there
        // too.
        f.edtProc[0]->setFocus();
        QTest::keyClick(f.edtProc[0], Qt::Key_Escape);
    });
    auto form = openScale();
    // Escape must give the same result as the cancel button.
    EXPECT_EQ(form->showModal(), ui::ModalResult::Cancel);
    EXPECT_EQ(driver.pending(), 0);
}

} // namespace
