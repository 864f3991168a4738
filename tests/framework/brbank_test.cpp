/*
 * Drives the register browser through its widgets and checks what the user would see: captions,
 * columns, button states, marks, painted cells and the editors that open. Tests write rows first,
 * open a browse kind and then compare the grid, since a form opened earlier does not stand for the
 * new data. Modal editors and message boxes are answered by ModalDriver and MessageResponder,
 * whose expectations have to be queued before the click or key that opens the window. The working
 * year A_Rok selects the layout and the source table of some kinds, so tests that change it also
 * reset the module's prepared kind. Screenshots are kept along the way and are not compared here.
 */
#include "app/registereditors.h"
#include "common/msgbox.h"
#include "common/widgets/dbtreeviewvrm.h"
#include "common/widgets/gridsearch.h"
#include "framework/brbank.h"
#include "framework/edwymiar.h"
#include "hr/dictionaries/edbank.h"
#include "platform/db/memorydataset.h"
#include "tests/framework/brbank_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>
#include <QTest>

namespace {

using brtest::BrowserTest;
using brtest::HrBrowserTest;

// Walks through the kinds one after another in the same frame, so a caption, column or button left
// over from the previous kind would show up as a failure in the next. The spaces inside and at the
// end of some captions are part of the expected text.
TEST_F(BrowserTest, EveryServedKindHasItsCaptionAndFirstColumn)
{
    struct Case {
        TBrowseKind kind;
        const char* caption;
        const char* firstTitle;
    };
    const Case cases[] = {
        {bkBankBrowse, "[ Kartoteki ] - Bank", "ODDZIAŁ"},
        {bkUrzedySkBrowse, "[ Kartoteki ] - Urząd Skarbowy", "ID"},
        {bkKosztyUskBrowse, "[ Kartoteki ] - Koszty Uzysku / Ulga Zaliczki", "ID"},
        {bkKalenWzoryBrowse, "[Kartoteki] - Wzory kalendarzy", "NAZWA WZORU KALENDARZA"},
        {bkPity_2_Browse, "[Dokumenty] -  Deklaracja PIT-2", "DEKLARACJA"},
        {bkPity_8b_Browse, "[Dokumenty] -  Deklaracja PIT-8B", "DEKLARACJA"},
        {bkPity_11_Browse, "[Dokumenty] -  Deklaracja PIT-11", "DEKLARACJA"},
        {bkPity_12_Browse, "[Dokumenty] -  Deklaracja PIT-12", "DEKLARACJA"},
        {bkPity_40_Browse, "[Dokumenty] -  Deklaracja PIT-40", "DEKLARACJA"},
        {bkZUS_ZglPlatnika_Browse, "[ZUS Płatnik] - Dane zgłoszeniowe płatnika składek",
            "TYP DEKL."},
        {bkZUS_ZglUbezp_Browse, "[ZUS Płatnik] - Dane zgłoszeniowe ubezpieczonych", "DEKLARACJA"},
        {bkZUS_RozlUbezp_Browse, "[ZUS Płatnik] - Dane o składkach ubezpieczonych", "DEKLARACJA"},
        {bkBrowseSkladkiZUS, "[Kartoteki] - Składki ZUS", "NAZWA"},
        {bkUmowaOprace, "[Dokumenty] - Umowy o pracę ", "NAZWISKO i IMIĘ"},
        {bkWypowiedzUmowaOprace, "[Dokumenty] - Wypowiedzenie warunków umowy o pracę",
            "DATA WYSTAW."},
        {bkRozwiazanieUmowyOprac, "[Dokumenty] - Rozwiązanie umowy o pracę ", "DATA WYST."},
        {bkSwiadectwoPracy, "[Dokumenty] - Świadectwa pracy", "DATA WYST."},
        {bkWymiarCzasuPracy, "[Kartoteki] - Wymiar czasu pracy", "ID"},
        {bkBrowseGrupyCreate, "[Narzędzia] - Słownik kadrowy", "NAZWA"},
        {bkBrowseGrupy, "[Kartoteki] - Grupy", "NAZWA ELEMENTU"},
        {bkPrzyczynyNieob, "[Kartoteki] - Przyczyny nieobecności", "NAZWA"},
    };
    // One bank and one tax office are enough here, because captions and column titles are expected
    // for kinds without rows as well.
    addBank(QStringLiteral("Bank Pierwszy"));
    addOffice(QStringLiteral("Urząd Skarbowy Wola"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        TfrmMyBrowse& b = open(c.kind);
        EXPECT_EQ(b.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(b.formStyle(), ui::FormStyle::MdiChild);
        // Asserted rather than expected, because the next check dereferences column 0.
        ASSERT_GT(b.DBbankGrid->columnCount(), 0);
        EXPECT_EQ(b.DBbankGrid->column(0)->title(), QString::fromUtf8(c.firstTitle));
        // The choose button belongs to the picker, where the browser runs as a modal dialog; in an
        // MDI child it stays hidden.
        EXPECT_FALSE(b.btnWybierz->isVisible());
        test::keepScreenshot(&window, QStringLiteral("brbank_kind_%1").arg(int(c.kind)));
    }
}

// The same browse kind has two faces, chosen by the working year: up to 2006 the list has a month
// column, and from 2007 it has none and the caption gains an R. The pairs 2006 and 2007 sit on
// both sides of that boundary.
TEST_F(BrowserTest, MonthlyDeclarationsUpTo2006AndYearlyFrom2007)
{
    struct Case {
        TBrowseKind kind;
        int rok;
        const char* caption;
        bool monthColumn;
    };
    const Case cases[] = {
        {bkPity_4_Browse, 2006, "[Dokumenty] -  Deklaracja PIT-4", true},
        {bkPity_4_Browse, 2007, "[Dokumenty] -  Deklaracja PIT-4R", false},
        {bkPity_8a_Browse, 2006, "[Dokumenty] -  Deklaracja PIT-8A", true},
        {bkPity_8a_Browse, 2007, "[Dokumenty] -  Deklaracja PIT-8AR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        A_Rok = c.rok;
        // The kind repeats with another year in the next case, so what was prepared for the old
        // year has to be dropped before the browser opens again.
        module->ResetPreparedKind();
        addDeclaration(c.kind, c.rok, QStringLiteral("Deklaracja %1").arg(c.rok));
        TfrmMyBrowse& b = open(c.kind);
        EXPECT_EQ(b.windowTitle(), QString::fromUtf8(c.caption));
        // The month column is compared in both directions: it must be there for 2006 and must be
        // gone for 2007.
        EXPECT_EQ(titles(b).contains(QStringLiteral("MIESIĄC")), c.monthColumn);
        EXPECT_EQ(titles(b).last(), QStringLiteral("STATUS"));
        // isVisibleTo() asks whether the button would show within the browser, whatever the state
        // of the frame around it.
        EXPECT_TRUE(b.btnEdeklaracje->isVisibleTo(&b));
        EXPECT_TRUE(b.acnPobierzUPO->isVisible());
        // By the last case four declarations have been added, yet one is expected in the list, the
        // one with its own type and year.
        EXPECT_EQ(b.DBbankGrid->dataset()->recordCount(), 1);
        test::keepScreenshot(
            &window, QStringLiteral("brbank_kind_%1_%2").arg(int(c.kind)).arg(c.rok));
    }
}

// Compares an empty list with a filled one of the same kind. Actions that need a current record
// are off without one, while adding and the print with the UPO number stay available.
TEST_F(BrowserTest, EmptyGridDisablesTheRecordButtonsButNotThePrintWithUPO)
{
    TfrmMyBrowse& empty = open(bkPity_11_Browse);
    // The casts give the list one element type, since the buttons are of different widget classes.
    for (QWidget* w : {static_cast<QWidget*>(empty.btnEdycja), static_cast<QWidget*>(empty.btnUsun),
             static_cast<QWidget*>(empty.btnEdeklaracje), static_cast<QWidget*>(empty.btnWybierz)})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    for (QAction* a :
        {empty.Edycja1, empty.Usun1, empty.acnWyslijZCertyfikatem, empty.acnPodpiszKwotaIWyslij,
            empty.acnZweryfikuj, empty.acnPobierzUPO, empty.acnEksportujEDeklaracjeDoPliku})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(empty.acnDrukujZNumeremUPO->isEnabled());
    EXPECT_TRUE(empty.btnDodaj->isEnabled());

    // The row is written behind the browser's back, so the kind is opened again to read it. From
    // then on the reference to the empty browser is no longer valid.
    addDeclaration(bkPity_11_Browse, A_Rok, QStringLiteral("PIT-11"));
    TfrmMyBrowse& filled = open(bkPity_11_Browse);
    EXPECT_TRUE(filled.btnEdycja->isEnabled());
    EXPECT_TRUE(filled.btnUsun->isEnabled());
    EXPECT_TRUE(filled.acnPobierzUPO->isEnabled());

    // Absence reasons can never be deleted from here.
    TfrmMyBrowse& reasons = open(bkPrzyczynyNieob);
    // This list has rows without any being added, so the disabled delete button comes from the
    // kind and not from an empty grid.
    EXPECT_TRUE(reasons.btnEdycja->isEnabled());
    EXPECT_FALSE(reasons.btnUsun->isEnabled());
}

// Shows that mouse and keyboard reach the same actions as the buttons. The editors are cancelled
// and the question is answered with No, so the data stays as it was and the row count can be
// checked at the end.
TEST_F(BrowserTest, KeysAndDoubleClickRunTheRecordActions)
{
    // Working-time norms: every action opens the norm editor or asks. The user
    // has removed every norm, the built-in one too.
    clearDictionaryTable(QStringLiteral("d0018Y&D"));
    // With the table emptied, a double click has no record to edit, and the browser is expected to
    // add instead.
    TfrmMyBrowse& b = open(bkWymiarCzasuPracy);
    auto cancelEditor = [](TfrmEditWymiarCzasuPracy& f) { f.btnAnuluj->click(); };
    {
        test::ModalDriver editors;
        editors.expect<TfrmEditWymiarCzasuPracy>(cancelEditor);
        QTest::mouseDClick(b.DBbankGrid->viewport(), Qt::LeftButton, {}, QPoint(30, 30));
        // An expectation stays pending until its editor has opened, so zero pending proves that
        // the click opened one.
        EXPECT_EQ(editors.pending(), 0) << "a double click on an empty grid adds";
    }
    addDictionaryRow(QStringLiteral("d0018Y&D"),
        {{QStringLiteral("NAZWAETATU"), QStringLiteral("1/2")}, {QStringLiteral("LICZNIK"), 1},
            {QStringLiteral("MIANOWNIK"), 2}, {QStringLiteral("WARTOSC"), 0.5}});
    // Reopened, as the user does, so that the editors' dataset reads the new row too.
    TfrmMyBrowse& norms = open(bkWymiarCzasuPracy);
    // The keys are handled by the grid, so it gets the focus before the first one is sent.
    norms.DBbankGrid->setFocus();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int editors;
        int questions;
    };
    // Insert adds and F2 edits, one editor window for both. Delete asks before deleting, and
    // Ctrl+Delete must neither ask nor open anything.
    const Case cases[] = {
        {Qt::Key_Insert, {}, 1, 0},
        {Qt::Key_F2, {}, 1, 0},
        {Qt::Key_Delete, {}, 0, 1},
        {Qt::Key_Delete, Qt::ControlModifier, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        // Both helpers are created anew for each key, so shown() counts the windows of this key
        // alone.
        test::ModalDriver editors;
        test::MessageResponder boxes;
        for (int i = 0; i < c.editors; ++i)
            editors.expect<TfrmEditWymiarCzasuPracy>(cancelEditor);
        // The answer No keeps the row for the following cases; with Yes the row would be gone and
        // the last check of the count would fail.
        for (int i = 0; i < c.questions; ++i)
            boxes.expect(QStringLiteral("wymiarze czasu pracy"), ui::MsgButton::No);
        QTest::keyClick(norms.DBbankGrid, c.key, c.mods);
        EXPECT_EQ(editors.shown().size(), c.editors);
        EXPECT_EQ(boxes.shown().size(), c.questions);
    }
    EXPECT_EQ(norms.DBbankGrid->dataset()->recordCount(), 1) << "nothing was deleted";
    {
        // The same gesture as on the empty grid, now aimed at the centre of a real cell in row 0,
        // column 1.
        test::ModalDriver editors;
        editors.expect<TfrmEditWymiarCzasuPracy>(cancelEditor);
        const QPoint row
            = norms.DBbankGrid->visualRect(norms.DBbankGrid->datasetModel()->index(0, 1)).center();
        QTest::mouseDClick(norms.DBbankGrid->viewport(), Qt::LeftButton, {}, row);
        EXPECT_EQ(editors.pending(), 0) << "a double click on a row edits";
    }

    addBank(QStringLiteral("Bank A"));
    TfrmMyBrowse& banks = open(bkBankBrowse);
    banks.DBbankGrid->setFocus();
    // Space does not mark banks.
    banks.DBbankGrid->dataset()->first();
    QTest::keyClick(banks.DBbankGrid, Qt::Key_Space);
    EXPECT_EQ(banks.DBbankGrid->markedCount(), 0);
    // Column 0 is never the current column.
    banks.DBbankGrid->setSelectedIndex(0);
    EXPECT_EQ(banks.DBbankGrid->selectedIndex(), 1);
}

// Follows the number of marked rows through the ways of marking: Space gives 1, a plain click
// leaves 1, a Ctrl click gives 2, the clear button 0 and the select button 2.
TEST_F(BrowserTest, SpaceMarksDeclarationsAndMovesOnAndAPlainClickDoesNotMark)
{
    addDeclaration(bkPity_11_Browse, A_Rok, QStringLiteral("Pierwsza"));
    addDeclaration(bkPity_11_Browse, A_Rok, QStringLiteral("Druga"));
    TfrmMyBrowse& b = open(bkPity_11_Browse);
    db::Dataset* ds = b.DBbankGrid->dataset();
    // Starting from the first of two rows leaves room for Space to move on; record 2 is then the
    // proof of the move.
    ds->first();
    b.DBbankGrid->setFocus();
    QTest::keyClick(b.DBbankGrid, Qt::Key_Space);
    EXPECT_EQ(b.DBbankGrid->markedCount(), 1);
    EXPECT_EQ(ds->recNo(), 2);
    // Index (0, 1) is the row just marked, which is no longer the current one, so the colour
    // checked is that of the mark. The handler is called directly and changes the parameters it is
    // given.
    ui::CellParams p = b.DBbankGrid->cellParams(b.DBbankGrid->datasetModel()->index(0, 1));
    b.DBbankGridGetCellParams(p);
    EXPECT_EQ(p.background, QColor(128, 255, 128));
    EXPECT_EQ(p.fontColor, QColor(Qt::black));

    const QPoint second
        = b.DBbankGrid->visualRect(b.DBbankGrid->datasetModel()->index(1, 1)).center();
    // The click moves to the second row without adding it to the marks or clearing the first one.
    QTest::mouseClick(b.DBbankGrid->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(b.DBbankGrid->markedCount(), 1);
    // With Ctrl the same click adds the row, which brings the count from 1 to 2.
    QTest::mouseClick(b.DBbankGrid->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
    EXPECT_EQ(b.DBbankGrid->markedCount(), 2);
    b.spbUnSelect->click();
    EXPECT_EQ(b.DBbankGrid->markedCount(), 0);
    b.spbSelect->click();
    EXPECT_EQ(b.DBbankGrid->markedCount(), 2);
    test::keepScreenshot(&window, QStringLiteral("brbank_marked"));
}

// Runs the browser as a modal picker and not through open(), which would show it as an MDI child.
// The kind and the target are set beforehand, because the form takes no arguments.
TEST_F(BrowserTest, TaxOfficePickerAsThePit8bEditorPlaysIt)
{
    addOffice(QStringLiteral("Urząd Skarbowy Mokotów"));
    addOffice(QStringLiteral("Urząd Skarbowy Wola"));
    PickTarget = QLatin1Char('I');
    BrowseKind = bkUrzedySkGet;
    QString chosen;
    {
        test::ModalDriver driver;
        // The checks live in this callback because showModal() below does not return until the
        // picker is closed. The callback has to be queued before that call.
        driver.expect<TfrmMyBrowse>([](TfrmMyBrowse& picker) {
            EXPECT_EQ(picker.windowTitle(), QStringLiteral("Wybierz Urząd Skarbowy"));
            EXPECT_EQ(picker.formStyle(), ui::FormStyle::Normal);
            EXPECT_TRUE(picker.btnWybierz->isVisible());
            // In the picker the choose button stands on the left and the edit button follows it,
            // so both positions are checked together.
            EXPECT_EQ(picker.btnWybierz->x(), 11);
            EXPECT_EQ(picker.btnEdycja->x(), 98);
            test::keepScreenshot(&picker, QStringLiteral("brbank_picker"));
            // The last of the two offices is chosen, so a picker that ignored the cursor and
            // returned the first row would be caught.
            picker.DBbankGrid->dataset()->last();
            picker.btnWybierz->click();
        });
        frmMyBrowse = ui::createForm<TfrmMyBrowse>();
        EXPECT_EQ(frmMyBrowse->showModal(), ui::ModalResult::OK);
        // The name is copied out before free(), since the form is not to be used afterwards.
        // Clearing the global then keeps the fixture's destructor from freeing it a second time.
        chosen = frmMyBrowse->SelectedName;
        frmMyBrowse->free();
        frmMyBrowse = nullptr;
    }
    EXPECT_EQ(chosen, QStringLiteral("Urząd Skarbowy Wola"));
}

// The notice, termination and certificate rows written here hold the employee and the contract as
// ids. The names, the NIP and the working time expected in the grid therefore have to come from
// the employee and contract rows those ids point to.
TEST_F(BrowserTest, DocumentListsShowTheEmployeesNamesTheirTablesLack)
{
    const int kowalski = static_cast<int>(addEmployee({.nazwisko = QStringLiteral("KOWALSKI")}));
    // The NIP is set by a direct update of the employee row that was just added, so the list of
    // terminations has something to show.
    session->execSql(QStringLiteral("UPDATE \"F0003Y&D\" SET NIP = '123-456-78-90' WHERE Id = :id"),
        {{QStringLiteral("id"), kowalski}}, firm);
    // The id of the contract is kept, because the three documents below refer to it; its working
    // time must turn up in the certificate list.
    const qint64 umowa = addFirmRow(QStringLiteral("f0009Y&D"),
        {{QStringLiteral("IDPracownika"), kowalski},
            {QStringLiteral("WymiarPracy"), QStringLiteral("pełny etat")}});
    addFirmRow(QStringLiteral("F0017Y&D"),
        {{QStringLiteral("PRAC_ID"), kowalski}, {QStringLiteral("UMOWA_ID"), umowa},
            {QStringLiteral("DATA_WYSTAW"), QDate(2004, 3, 1)}});
    addFirmRow(QStringLiteral("F0016Y&D"),
        {{QStringLiteral("PRAC_ID"), kowalski}, {QStringLiteral("UMOWA_ID"), umowa},
            {QStringLiteral("DATA_WYST"), QDate(2004, 3, 2)}});
    addFirmRow(QStringLiteral("FSwiad"),
        {{QStringLiteral("PRAC_ID"), kowalski}, {QStringLiteral("UMOWA_ID"), umowa},
            {QStringLiteral("DATA_WYSTAW"), QDate(2004, 3, 3)}, {QStringLiteral("Nt"), 1}});

    // The same employee field is read under different names: PRAC_IMIE in the notices and
    // PRAC_IMIE1 in the certificates.
    TfrmMyBrowse& notices = open(bkWypowiedzUmowaOprace);
    EXPECT_EQ(cell(notices, 0, QStringLiteral("PRAC_IMIE")), QStringLiteral("Jan"));
    EXPECT_EQ(cell(notices, 0, QStringLiteral("PRAC_NAZWISKO")), QStringLiteral("KOWALSKI"));
    TfrmMyBrowse& terminations = open(bkRozwiazanieUmowyOprac);
    EXPECT_EQ(cell(terminations, 0, QStringLiteral("PRAC_NIP")), QStringLiteral("123-456-78-90"));
    TfrmMyBrowse& certificates = open(bkSwiadectwoPracy);
    EXPECT_EQ(cell(certificates, 0, QStringLiteral("PRAC_IMIE1")), QStringLiteral("Jan"));
    EXPECT_EQ(cell(certificates, 0, QStringLiteral("WYMIAR_PRACY")), QStringLiteral("pełny etat"));
    // The field was stored as 1, which the column shows as N.
    EXPECT_EQ(cell(certificates, 0, QStringLiteral("Nt")), QStringLiteral("N"));
    test::keepScreenshot(&window, QStringLiteral("brbank_kind_22_2004"));
}

// Before 2003 the certificates come from the older table, which has no "Nt"
// field: the "S/N" column stays in its place with empty cells. From 2003 the
// field exists and shows "N" for true, "S" for false.
TEST_F(BrowserTest, CertificatesOfTheYearsBeforeAndFrom2003)
{
    // The employee is shared by both years, so the name column is filled whichever table the
    // certificates come from.
    const int kowalski = static_cast<int>(addEmployee({.nazwisko = QStringLiteral("KOWALSKI")}));
    addFirmRow(QStringLiteral("F0015Y&D"),
        {{QStringLiteral("PRAC_ID"), kowalski}, {QStringLiteral("DATA_WYSTAW"), QDate(2002, 5, 6)},
            {QStringLiteral("STANOWISKO"), QStringLiteral("księgowy")}});
    // True gets 6 May and false gets 7 May, so a row's date tells which Nt value it was stored
    // with. The expected lists below pair them in that order.
    for (bool nt : {true, false})
        addFirmRow(QStringLiteral("FSwiad"),
            {{QStringLiteral("PRAC_ID"), kowalski},
                {QStringLiteral("DATA_WYSTAW"), QDate(2003, 5, nt ? 6 : 7)},
                {QStringLiteral("Nt"), nt}});
    // One list of titles serves both years, which proves that the last column keeps its place
    // although the older table has no field for it.
    const QStringList expectedTitles
        = {QStringLiteral("DATA WYST."), QStringLiteral("IMIĘ"), QStringLiteral("NAZWISKO"),
            QStringLiteral("ZATRUDNIENIE OD"), QStringLiteral("ZATRUDNIENIE DO"),
            QStringLiteral("STANOWISKO"), QStringLiteral("WYMIAR PRACY"),
            QStringLiteral("TRYB USTANIA STOS. PRACY"), QStringLiteral("S/N")};

    struct Case {
        int year;
        QStringList issued;
        QStringList nt;
    };
    // For 2002 the expected Nt text is an empty string and not the marker of a missing column, so
    // cell() must find the column and read nothing from it.
    const Case cases[] = {
        {2002, {QStringLiteral("06-05-2002")}, {QString()}},
        {2003, {QStringLiteral("06-05-2003"), QStringLiteral("07-05-2003")},
            {QStringLiteral("N"), QStringLiteral("S")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        A_Rok = c.year;
        // Both cases open the same kind, so the preparation for the previous year must go before
        // the browser is opened for the next.
        module->ResetPreparedKind();
        TfrmMyBrowse& b = open(bkSwiadectwoPracy);
        EXPECT_EQ(b.windowTitle(), QStringLiteral("[Dokumenty] - Świadectwa pracy"));
        EXPECT_EQ(titles(b), expectedTitles);
        // Asserted, because the loop below uses the row number as an index. It also shows that the
        // rows of the other table do not leak in: one row for 2002, two for 2003.
        ASSERT_EQ(b.DBbankGrid->datasetModel()->rowCount(), c.issued.size());
        for (int row = 0; row < c.issued.size(); ++row) {
            EXPECT_EQ(cell(b, row, QStringLiteral("DATA_WYSTAW")), c.issued[row]);
            EXPECT_EQ(cell(b, row, QStringLiteral("PRAC_NAZWISKO")), QStringLiteral("KOWALSKI"));
            EXPECT_EQ(cell(b, row, QStringLiteral("Nt")), c.nt[row]);
        }
        test::keepScreenshot(&window, QStringLiteral("brbank_kind_22_%1").arg(c.year));
    }
}

// Checks the cell helpers without a browser or a database. They are called on the class itself,
// and a dataset in memory supplies the one field they need.
TEST(BrowserCells, NtTextAndAbsencePictureColours)
{
    db::MemoryDataset ds;
    ds.addField(db::FieldDef::data(QStringLiteral("Nt"), db::FieldType::Boolean));
    ds.open();
    db::Field& nt = ds.fieldByName(QStringLiteral("Nt"));
    struct Case {
        QVariant value;
        const char* text;
    };
    // The null value is a case of its own: it must give an empty text and not the S of false.
    for (const Case& c : {Case{true, "N"}, Case{false, "S"}, Case{QVariant(), ""}}) {
        ds.append();
        nt.setValue(c.value);
        ds.post();
        EXPECT_EQ(TfrmMyBrowse::TypRaportuDniaGetText(nt, true), QString::fromUtf8(c.text));
    }

    // Colour 14 is yellow and hatch 7 is solid; the painting test further down relies on both when
    // it packs a picture.
    EXPECT_EQ(TfrmMyBrowse::ObrazekColor(1), QColor(128, 0, 0));
    EXPECT_EQ(TfrmMyBrowse::ObrazekColor(14), QColor(255, 255, 0));
    EXPECT_EQ(TfrmMyBrowse::ObrazekColor(16), QColor(0, 0, 0));
    EXPECT_EQ(TfrmMyBrowse::ObrazekHatch(0), Qt::NoBrush);
    EXPECT_EQ(TfrmMyBrowse::ObrazekHatch(5), Qt::CrossPattern);
    EXPECT_EQ(TfrmMyBrowse::ObrazekHatch(7), Qt::SolidPattern);
}

// A picture is packed into one integer, a byte for each part from the lowest up: background, hatch
// colour, font colour, style. For the value used here that is 14 + 2560 + 786432 + 117440512 =
// 118229518. The rows are changed in the database before the browser opens, and painting is then
// checked pixel by pixel.
TEST_F(BrowserTest, AbsenceReasonCellsPaintPictureAndVisibility)
{
    // Background yellow (14), hatch red (10), font blue (12), style 7 (solid).
    const int solidRed = 14 | (10 << 8) | (12 << 16) | (7 << 24);
    // The user recolours the first built-in reason and hides the second.
    session->execSql(QStringLiteral("UPDATE \"d0009Y&D\" SET Obrazek = :picture WHERE "
                                    "Typ_Nieobecnosci = 1"),
        {{QStringLiteral("picture"), solidRed}}, dictionary);
    // Zero in Visible hides the reason from use, but its row stays in this list, where the cell is
    // painted as NIE.
    session->execSql(
        QStringLiteral("UPDATE \"d0009Y&D\" SET Visible = 0 WHERE Typ_Nieobecnosci = 2"), {},
        dictionary);
    TfrmMyBrowse& b = open(bkPrzyczynyNieob);
    // Rows 0 and 1 are painted below, so the list must be loaded first.
    ASSERT_EQ(b.DBbankGrid->dataset()->recordCount(), 30);
    test::keepScreenshot(&window, QStringLiteral("brbank_kind_30"));
    QImage image(80, 20, QImage::Format_RGB32);
    // Calls the draw handler with hand-made cell parameters, so the result does not depend on
    // scrolling or on the size of the window. The image is wiped to white on each call, which
    // keeps red pixels of one cell out of the next. The painter ends with the lambda, before any
    // pixel is read.
    auto paint = [&](int row, const QString& field) {
        image.fill(Qt::white);
        QPainter painter(&image);
        ui::GridColumn* column = b.DBbankGrid->columnByField(field);
        ui::CellParams p;
        p.grid = b.DBbankGrid;
        p.row = row;
        p.gridColumn = column;
        p.field = column->field();
        EXPECT_TRUE(b.DBbankGridDrawColumnCell(painter, image.rect(), p));
    };
    paint(0, QStringLiteral("Obrazek"));
    // With a solid hatch the red hatch colour covers the yellow background, so a point inside the
    // cell is red.
    EXPECT_EQ(image.pixelColor(3, 3), QColor(255, 0, 0)) << "hatch style 7 paints solid";
    // Where the letters fall depends on the font, so pure red pixels are counted over the whole
    // cell instead of testing one point.
    int reds = 0;
    paint(1, QStringLiteral("Visible"));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            reds += image.pixelColor(x, y) == QColor(255, 0, 0);
    EXPECT_GT(reds, 0) << "NIE in red";
}

// Goes through the life of a bank browser: its editors, the table of register entries behind the
// buttons, an action without an entry, and finally the closing of the window.
TEST_F(BrowserTest, ClosingReleasesTheWindowAndAnEmptyEntryDoesNothing)
{
    addBank(QStringLiteral("Bank A"));
    TfrmMyBrowse& b = open(bkBankBrowse);
    {
        // The bank editor opens with the caption of its action; cancelled, it keeps the rows.
        test::ModalDriver editors;
        // The two editors are told apart by their captions, so the expectations stand in the order
        // of the clicks below: edit first, then add.
        editors.expect<TfrmEditBank>([](TfrmEditBank& e) {
            EXPECT_EQ(e.windowTitle(), QStringLiteral("Poprawianie danych banku"));
            e.btnAnuluj->click();
        });
        editors.expect<TfrmEditBank>([](TfrmEditBank& e) {
            EXPECT_EQ(e.windowTitle(), QStringLiteral("Wprowadzanie nowego banku"));
            e.btnAnuluj->click();
        });
        b.btnEdycja->click();
        b.btnDodaj->click();
        EXPECT_EQ(b.DBbankGrid->dataset()->recordCount(), 1);
    }
    {
        // Every document the three new-document dialogs offer has its editor.
        const std::pair<int, std::vector<int>> offered[] = {
            {bkZUS_ZglPlatnika_Browse, {11, 12, 13, 14, 15, 16}},
            {bkZUS_ZglUbezp_Browse, {1, 2, 4, 5, 6}}, {bkZUS_RozlUbezp_Browse, {21, 22, 23, 24}}};
        // Looks up 6 + 5 + 4 = 15 document codes, each for adding and for editing, which makes 30
        // entries. The entries are not run; having a function to run is enough.
        for (const auto& [kind, codes] : offered)
            for (const int code : codes)
                for (const RecordAction action : {RecordAction::Add, RecordAction::Edit}) {
                    const RegisterEntry* entry
                        = FindRegisterEntry(RegisterEditors(), kind, action, A_Rok, code);
                    EXPECT_TRUE(entry && entry->run) << kind << " " << code;
                }
    }
    {
        // An action the kind has no entry for: no editor and no message.
        test::ModalDriver editors;
        test::MessageResponder boxes;
        // The result of the lookup is handed on without a check, so RunRegisterEntry() must accept
        // that there is no entry.
        RunRegisterEntry(
            FindRegisterEntry(RegisterEditors(), bkBrowseGrupy, RecordAction::Edit, 2004), b,
            A_Rok);
        EXPECT_TRUE(editors.shown().isEmpty());
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_TRUE(b.btnDodaj->isEnabled());
    }
    // The dataset is read again after the window is gone, so the pointer is taken now, while b is
    // still valid.
    db::Dataset* ds = b.DBbankGrid->dataset();
    // The guarded pointer turns null when the form is destroyed, which the plain reference could
    // not tell.
    QPointer<TfrmMyBrowse> alive(&b);
    b.btnZamknij->click();
    // The form is deleted through the event loop, so the posted deletion is delivered by hand
    // before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    // The global must be cleared too, or the fixture's destructor would free the form again.
    EXPECT_EQ(frmMyBrowse, nullptr);
    EXPECT_FALSE(ds->isActive());
}

// One category has an element and the other has none, so moving between them must refill the
// element list and switch its buttons.
TEST_F(HrBrowserTest, DictionarySideListsFollowTheCategory)
{
    const int withElements = addHr(0, -1, QStringLiteral("Języki"));
    addHr(0, -1, QStringLiteral("Szkolenia"));
    addHr(withElements, -2, QStringLiteral("Angielski"));
    TfrmMyBrowse& b = open(bkBrowseGrupyCreate);
    db::Dataset* categories = b.DBbankGrid->dataset();
    ASSERT_EQ(categories->recordCount(), 2);
    // Moving the cursor of the category dataset is what drives the side lists; no click is needed.
    ASSERT_TRUE(categories->locate(QStringLiteral("ID"), withElements));
    EXPECT_EQ(b.grdElementy->dataset()->recordCount(), 1);
    EXPECT_TRUE(enabled(b, "btnEdycjaElement"));
    EXPECT_TRUE(enabled(b, "btnUsuwanieElement"));
    // No value has been added, so there is nothing to edit, while adding a value stays possible.
    EXPECT_FALSE(enabled(b, "btnEdycjaWartosci"));
    EXPECT_TRUE(enabled(b, "btnDodanieWartosc"));
    test::keepScreenshot(&window, QStringLiteral("brbank_kind_28"));

    ASSERT_TRUE(categories->locate(QStringLiteral("Nazwa"), QStringLiteral("Szkolenia")));
    // The element of the other category must disappear from the list, and its edit and delete
    // buttons go off with it.
    EXPECT_EQ(b.grdElementy->dataset()->recordCount(), 0);
    EXPECT_FALSE(enabled(b, "btnEdycjaElement"));
    EXPECT_FALSE(enabled(b, "btnUsuwanieElement"));
}

// The tree decides what the grid shows: on a category node the rows need the element name, on an
// element node that column is hidden.
TEST_F(HrBrowserTest, GroupsShowTheElementColumnOnlyForACategoryNode)
{
    const int category = addHr(0, -1, QStringLiteral("Języki"));
    const int element = addHr(category, -2, QStringLiteral("Angielski"));
    TfrmMyBrowse& b = open(bkBrowseGrupy);
    ASSERT_NE(b.tvGrupy, nullptr);
    b.tvGrupy->FullExpand();
    ui::GridColumn* first = b.DBbankGrid->columnByField(QStringLiteral("Nazwa"));
    ASSERT_NE(first, nullptr);
    // The nodes are found by the ids that addHr() returned, so the test does not depend on the
    // order of the tree.
    b.tvGrupy->setCurrentItem(b.tvGrupy->nodeOf(category));
    EXPECT_TRUE(first->isVisible());
    b.tvGrupy->setCurrentItem(b.tvGrupy->nodeOf(element));
    EXPECT_FALSE(first->isVisible());
    // Groups have no edit button, and the add button stands at the left edge instead.
    EXPECT_FALSE(b.btnEdycja->isVisibleTo(&b));
    EXPECT_EQ(b.btnDodaj->x(), 2);
    test::keepScreenshot(&window, QStringLiteral("brbank_kind_29"));
}

} // namespace
