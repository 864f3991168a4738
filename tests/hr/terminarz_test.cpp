/*
 * Checks the reminders of dated duties: how close a date is, the fonts and words that follow from
 * it, the export and the printout, and the windows that edit reminders and their kinds. The kinds
 * live in the DTerminarz dictionary and the reminders in the firm's FTerminarz table. Most window
 * tests seed rows there, fix the clock where today matters, drive the form and then read the table
 * back with SQL. The rule that runs through them is that a person has at most one reminder of a
 * kind, so saving a second one moves the first.
 */
#include "tests/hr/cardfixture.h"

#include "common/firmoptions.h"
#include "common/msgbox.h"
#include "hr/reminders/brdterminarz.h"
#include "hr/reminders/brfterminarz.h"
#include "hr/reminders/eddterminarz.h"
#include "hr/reminders/edfterminarz.h"
#include "hr/reminders/personterminarz.h"
#include "hr/reminders/repterminarz.h"
#include "hr/reminders/terminarz.h"
#include "platform/report/render.h"
#include "platform/sys/clock.h"
#include "tests/support/reporttext.h"
#include "tests/support/screenshot.h"

#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QTemporaryDir>

namespace {

using cardtest::CardTest;
using ui::ModalResult;
using ui::MsgButton;

QString text(const char* s)
{
    return QString::fromUtf8(s);
}

// A cell as the grid paints it.
ui::CellParams painted(ui::DbGrid& grid, int row, int column = 0)
{
    // The cell starts with the grid's own parameters and the form's handler then changes them.
    // Calling the handler directly shows its colours without reading pixels.
    ui::CellParams p = grid.cellParams(grid.model()->index(row, column));
    grid.onGetCellParams(p);
    return p;
}

TEST(Terminarz, ClosenessByDateAndTheWordsOfThePrintout)
{
    const QDate today(2024, 3, 1);
    struct Case {
        QDate date;
        TermCloseness closeness;
        const char* words;
    };
    // Today itself already counts as overdue. The near span starts tomorrow and includes its last
    // day: 1 March plus 30 days is 31 March, so 1 April is normal.
    const Case cases[] = {
        {QDate(2024, 2, 1), TermCloseness::Overdue, "po terminie"},
        {QDate(2024, 3, 1), TermCloseness::Overdue, "po terminie"},
        {QDate(2024, 3, 2), TermCloseness::Near, "bliski termin"},
        {QDate(2024, 3, 31), TermCloseness::Near, "bliski termin"},
        {QDate(2024, 4, 1), TermCloseness::Normal, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(TermClosenessOf(c.date, today, 30), c.closeness);
        EXPECT_EQ(TermInfoText(c.closeness), text(c.words));
    }
    // One near day: only tomorrow is near.
    EXPECT_EQ(TermClosenessOf(QDate(2024, 3, 2), today, 1), TermCloseness::Near);
    EXPECT_EQ(TermClosenessOf(QDate(2024, 3, 3), today, 1), TermCloseness::Normal);
}

TEST(Terminarz, FontsFollowTheFirmOptionsOfEachWindow)
{
    const sys::FixedClock clock(QDate(2024, 3, 1));
    // The options are global to the process, so they are copied here and put back at the end;
    // otherwise the red and blue would leak into later tests.
    const FirmOptions saved = CurrentFirmOptions;
    CurrentFirmOptions.rxSpinTermDays = 10;
    CurrentFirmOptions.termAfter.color = Qt::red;
    CurrentFirmOptions.termSoon.color = Qt::blue;
    CurrentFirmOptions.cbxTermViewer = true;
    CurrentFirmOptions.cbxTermEditor = false;
    // The argument of load picks the window whose switch applies, 0 for the browser and 1 for the
    // editor. Near days come from the options at load time, so the options are set first. With 10
    // days, 11 March is the last near date.
    TermFonts browser;
    browser.load(0);
    TermFonts editor;
    editor.load(1);
    EXPECT_EQ(browser.nearDays, 10);
    EXPECT_EQ(browser.of(QDate(2024, 2, 1)).color, QColor(Qt::red));
    EXPECT_EQ(browser.of(QDate(2024, 3, 11)).color, QColor(Qt::blue));
    EXPECT_EQ(browser.of(QDate(2024, 3, 12)).color, CurrentFirmOptions.termNorm.color);
    // The editor's own switch is off: every date in the normal font.
    EXPECT_EQ(editor.of(QDate(2024, 2, 1)).color, CurrentFirmOptions.termNorm.color);
    CurrentFirmOptions = saved;
}

TEST(Terminarz, ExportHeaderLinesAndQuotedTexts)
{
    // The name and the description hold a quote and a semicolon, the two characters that could
    // break a row. Texts are quoted and their inner quotes doubled, while the date and the id stay
    // bare.
    const QList<TermExportRow> rows{{QDate(2024, 3, 5), 7, text("Żaneta"), text("Kowal \"Mały\""),
        QStringLiteral("80010112345"), text("Badanie; okresowe")}};
    const QStringList all
        = TermExportText(text("BA'"), text("Badania, okresowe"), std::nullopt, rows)
              .split(QStringLiteral("\r\n"));
    ASSERT_EQ(all.size(), 6) << "three header lines, titles, one row, the last line's end";
    EXPECT_EQ(all[0], text("RODZAJ TERMINU: BA' (Badania, okresowe)"));
    EXPECT_EQ(all[1], text("DATA TERMINU: bez ograniczeń."));
    EXPECT_EQ(all[2], QString(50, QLatin1Char('-')));
    EXPECT_EQ(
        all[3], text("\"DATA\";\"ID PRAC.\";\"IMIĘ\";\"NAZWISKO\";\"PESEL\";\"INF. TERMIN.\""));
    EXPECT_EQ(all[4],
        text("05-03-2024;7;\"Żaneta\";\"Kowal \"\"Mały\"\"\";\"80010112345\";\"Badanie; "
             "okresowe\""));
    EXPECT_TRUE(all[5].isEmpty());

    // With a date range the second header line states both limits, and it is there even when there
    // are no rows.
    const QString filtered = TermExportText(QStringLiteral("X"), QStringLiteral("Y"),
        std::pair(QDate(2024, 1, 2), QDate(2024, 12, 31)), {});
    EXPECT_EQ(filtered.split(QStringLiteral("\r\n"))[1],
        QStringLiteral("DATA TERMINU >=02-01-2024 i DATA TERMINU <= 31-12-2024"));
}

TEST(Terminarz, ExportIsWrittenInWindows1250AsAWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("t.txt"));
    WriteTermExport(name, text("Żółć\r\n"));
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // One byte for each Polish letter shows the code page, since UTF-8 would take two.
    EXPECT_EQ(file.readAll(), QByteArray("\xAF\xF3\xB3\xE6\r\n"));

    // The folder doesn't exist, so the write must fail with an exception and leave nothing behind
    // under that name.
    const QString missing = dir.filePath(QStringLiteral("brak/t.txt"));
    EXPECT_THROW(WriteTermExport(missing, QStringLiteral("x")), sys::Error);
    EXPECT_FALSE(QFile::exists(missing));
}

// Supplies two kinds of reminder and three employees without reminders; each test adds its own.
// The id of the second kind holds an apostrophe and its description a comma and quotes, so a
// filter or statement that pasted them in unescaped would fail. The browser forms sit in global
// pointers and the options are global too, which is why the destructor has to undo both.
class TerminarzTest : public CardTest {
protected:
    TerminarzTest()
    {
        saved = CurrentFirmOptions;
        CurrentFirmOptions.rxSpinTermDays = 30;
        addDictionaryRow(QStringLiteral("DTerminarz"),
            {{QStringLiteral("id_termin"), QStringLiteral("BHP")},
                {QStringLiteral("opis_termin"), text("Szkolenie BHP")}});
        addDictionaryRow(QStringLiteral("DTerminarz"),
            {{QStringLiteral("id_termin"), text("Z'Ł")},
                {QStringLiteral("opis_termin"), text("Badanie, \"okresowe\"")}});
        a = addEmployee({.nazwisko = QStringLiteral("ADAMSKI"),
            .more = {{QStringLiteral("Pesel"), QStringLiteral("70010112345")}}});
        b = addEmployee({.nazwisko = QStringLiteral("BOREK")});
        c = addEmployee({.nazwisko = QStringLiteral("CEGIELSKI")});
    }
    // The order matters: the forms go first, while the MDI area they were shown in still exists,
    // because the window member is destroyed after this body. The exchange clears each global
    // before its form is freed, so nothing can reach a dying form through it. The area pointer is
    // reset for the next test.
    ~TerminarzTest() override
    {
        if (frmBrFTerminarz)
            std::exchange(frmBrFTerminarz, nullptr)->free();
        if (frmBrDTerminarz)
            std::exchange(frmBrDTerminarz, nullptr)->free();
        ui::setMdiArea(nullptr);
        CurrentFirmOptions = saved;
    }

    // Writes the row directly, past the editor and its rule of one reminder per kind. The old
    // description and the name "X" differ from the dictionary and from the employee on purpose: a
    // test can tell whether a value was refreshed or came from the row itself.
    void reminder(qint64 person, const QString& kind, const QDate& date)
    {
        addFirmRow(QStringLiteral("FTerminarz"),
            {{QStringLiteral("id_termin"), kind}, {QStringLiteral("id_osoba"), person},
                {QStringLiteral("opis_termin"), QStringLiteral("stary opis")},
                {QStringLiteral("data_termin"), date},
                {QStringLiteral("nazwisko"), QStringLiteral("X")}});
    }
    // The kind is passed as a parameter, so its apostrophe needs no escaping.
    int reminders(qint64 person, const QString& kind)
    {
        return yd
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM \"FTerminarz\" WHERE id_osoba = :p "
                                    "AND id_termin = :k"),
                {{QStringLiteral("p"), person}, {QStringLiteral("k"), kind}}, firm)
            .toInt();
    }
    QDate dateOf(qint64 person, const QString& kind)
    {
        return yd
            ->scalar(QStringLiteral("SELECT data_termin FROM \"FTerminarz\" WHERE id_osoba = :p "
                                    "AND id_termin = :k"),
                {{QStringLiteral("p"), person}, {QStringLiteral("k"), kind}}, firm)
            .toDate();
    }
    // A person list as the register hands it over.
    void persons(db::MemoryDataset& list, const QList<qint64>& ids)
    {
        // Just the id and the surname are filled below; the other two fields stay empty. The id
        // must be an integer field, as it is set and looked up as a number.
        for (const char* name : {"id_osoba", "imie", "nazwisko", "pesel"})
            list.addField(db::FieldDef::data(QLatin1String(name),
                qstrcmp(name, "id_osoba") == 0 ? db::FieldType::Integer : db::FieldType::String,
                30));
        list.open();
        for (qint64 id : ids) {
            list.append();
            list.fieldByName(QStringLiteral("id_osoba")).setAsInteger(id);
            list.fieldByName(QStringLiteral("nazwisko"))
                .setAsString(stored(id, QStringLiteral("Nazwisko")).toString());
            list.post();
        }
    }
    static QVariant line(TedFTerrminarz& e, qint64 person, const char* field)
    {
        return e.mtPersons.lookup(QStringLiteral("id_osoba"), {person}, QString::fromLatin1(field));
    }
    static QColor background(TedFTerrminarz& e, qint64 person)
    {
        // Painting takes the colour from the row of the current record, so this moves the cursor.
        // A test that cares about the cursor has to locate its person again afterwards.
        e.mtPersons.locate(QStringLiteral("id_osoba"), person);
        return painted(*e.rxdbOsoby, e.mtPersons.currentRow()).background;
    }
    // The area must be in the window and registered before the form is created and shown. The form
    // is kept in its global pointer, which is also how the destructor finds it to free it.
    TfrmBrFTerminarz& browser()
    {
        window.setCentralWidget(area);
        ui::setMdiArea(area);
        window.resize(1000, 600);
        window.show();
        frmBrFTerminarz = ui::createForm<TfrmBrFTerminarz>();
        frmBrFTerminarz->show();
        frmBrFTerminarz->activate();
        return *frmBrFTerminarz;
    }

    FirmOptions saved;
    qint64 a = 0;
    qint64 b = 0;
    qint64 c = 0;
    QMainWindow window;
    QMdiArea* area = new QMdiArea;
};

TEST_F(TerminarzTest, EditorLinesShowThePreviousDateAndTheSaveKeepsOneReminderPerKind)
{
    const sys::FixedClock clock(QDate(2024, 3, 1));
    reminder(a, QStringLiteral("BHP"), QDate(2024, 2, 10));
    reminder(c, QStringLiteral("BHP"), QDate(2024, 6, 1));
    open();
    db::MemoryDataset list(QStringLiteral("persons"));
    persons(list, {a, b, c});
    // Mode 0 proposes today's date for each person in the list. The null grid and source mean that
    // no browser stands behind the editor, and it starts on the kind BHP by itself.
    ui::FormPtr<TedFTerrminarz> e(TedFTerrminarz::CreateFor(nullptr, 0, &list, nullptr, nullptr));
    EXPECT_EQ(
        e->mmtTerminTyp.fieldByName(QStringLiteral("id_termin")).asString(), QStringLiteral("BHP"));
    EXPECT_EQ(e->mmtTerminTyp.fieldByName(QStringLiteral("opis_termin")).asString(),
        text("Szkolenie BHP"));
    EXPECT_EQ(e->mtPersons.recordCount(), 3);
    // Exist tells whether the person already has a reminder of the chosen kind. It is true for the
    // first person, whose old date is kept beside the new one, and false for the second, who has
    // none.
    EXPECT_TRUE(line(*e, a, "Exist").toBool());
    EXPECT_EQ(line(*e, a, "data_old_temin").toDate(), QDate(2024, 2, 10));
    EXPECT_FALSE(line(*e, b, "Exist").toBool());
    EXPECT_EQ(line(*e, b, "data_termin").toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(background(*e, a), QColor(244, 254, 188)) << "today is later than 10 February";
    EXPECT_EQ(background(*e, c), QColor(255, 201, 198)) << "today is earlier than 1 June";

    // A new date recomputes every line; the cursor stays on its person.
    e->mtPersons.locate(QStringLiteral("id_osoba"), b);
    e->mmtTerminTyp.fieldByName(QStringLiteral("data_termin")).setAsDate(QDate(2024, 7, 1));
    EXPECT_EQ(e->mtPersons.fieldByName(QStringLiteral("id_osoba")).asInteger(), b);
    EXPECT_EQ(line(*e, c, "data_termin").toDate(), QDate(2024, 7, 1));
    // 1 July is now later than the old 1 June, so the line changes from the colour of an earlier
    // date to that of a later one.
    EXPECT_EQ(background(*e, c), QColor(244, 254, 188));
    EXPECT_TRUE(e->btnOk->isEnabled());

    test::ModalDriver driver;
    driver.expect<TedFTerrminarz>([](TedFTerrminarz& f) {
        test::keepScreenshot(&f, QStringLiteral("TedFTerrminarz"));
        f.btnOk->click();
    });
    EXPECT_EQ(e->showModal(), ModalResult::OK);
    // Two of the three had a reminder and one had none, so the save has to update for the former
    // and insert for the latter. A plain insert would give a count of 2.
    for (qint64 id : {a, b, c}) {
        EXPECT_EQ(reminders(id, QStringLiteral("BHP")), 1);
        EXPECT_EQ(dateOf(id, QStringLiteral("BHP")), QDate(2024, 7, 1));
    }
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT opis_termin FROM \"FTerminarz\" WHERE id_osoba = "
                                        ":p"),
                    {{QStringLiteral("p"), a}}, firm)
                  .toString(),
        text("Szkolenie BHP"))
        << "an existing reminder takes the header's description";
}

TEST_F(TerminarzTest, ChangingADateNeedsOneAndDeletingMarkedLines)
{
    const sys::FixedClock clock(QDate(2024, 3, 1));
    open();
    db::MemoryDataset list(QStringLiteral("persons"));
    persons(list, {a, b, c});
    ui::FormPtr<TedFTerrminarz> e(TedFTerrminarz::CreateFor(nullptr, 1, &list, nullptr, nullptr));
    EXPECT_TRUE(line(*e, a, "data_termin").isNull()) << "mode 1 proposes no date";

    e->mtPersons.locate(QStringLiteral("id_osoba"), b);
    e->rxdbOsoby->setCurrentRowMarked(true);
    e->mtPersons.locate(QStringLiteral("id_osoba"), c);
    e->rxdbOsoby->setCurrentRowMarked(true);
    e->mtPersons.locate(QStringLiteral("id_osoba"), a);
    // Marked lines take precedence over the current one: the cursor stands on the first person,
    // yet the other two are removed.
    e->bbnDelPersonClick();
    EXPECT_EQ(e->mtPersons.recordCount(), 1);
    EXPECT_EQ(e->mtPersons.fieldByName(QStringLiteral("id_osoba")).asInteger(), a);

    test::MessageResponder messages;
    messages.expect(text("Należy podać datę terminu."));
    test::ModalDriver driver;
    // A refused OK must leave the modal result at None, or the form would close and the entry be
    // lost. The script then cancels, and the count of 0 below proves that nothing was written.
    driver.expect<TedFTerrminarz>([](TedFTerrminarz& f) {
        f.btnOk->click();
        EXPECT_EQ(f.modalResult(), ModalResult::None) << "the editor stays open";
        f.btnAnuluj->click();
    });
    EXPECT_EQ(e->showModal(), ModalResult::Cancel);
    EXPECT_EQ(reminders(a, QStringLiteral("BHP")), 0);

    // No line is marked now, so the current one goes, and it was the last.
    e->bbnDelPersonClick();
    EXPECT_FALSE(e->btnOk->isEnabled()) << "an empty list can't be confirmed";
    EXPECT_FALSE(e->bbnDelPerson->isEnabled());
}

TEST_F(TerminarzTest, DestinationMustBeAReminderTable)
{
    open();
    db::MemoryDataset list(QStringLiteral("persons"));
    persons(list, {a});
    ui::DbGrid grid;
    db::DataSource source(&list);
    grid.setDataSource(&source);
    // A try block is used instead of EXPECT_THROW because the message is checked too. The grid
    // here shows a person list, which lacks the structure of a reminders table, so creation must
    // fail before anything can be written to it.
    try {
        ui::FormPtr<TedFTerrminarz> e(
            TedFTerrminarz::CreateFor(nullptr, 0, nullptr, &grid, nullptr));
        FAIL() << "a person list is no reminders table";
    } catch (const PlainError& error) {
        EXPECT_EQ(error.message(), text("Docelowy zbiór danych ma niewłaściwą strukturę."));
    }
}

TEST_F(TerminarzTest, BrowserFiltersByKindAndDatesDeletesMarkedRowsAndKeepsOneReminderPerKind)
{
    const sys::FixedClock clock(QDate(2024, 3, 1));
    reminder(a, QStringLiteral("BHP"), QDate(2024, 1, 10));
    reminder(b, QStringLiteral("BHP"), QDate(2024, 3, 20));
    reminder(c, QStringLiteral("BHP"), QDate(2024, 5, 1));
    reminder(a, text("Z'Ł"), QDate(2024, 3, 5));
    open();
    TfrmBrFTerminarz& w = browser();
    EXPECT_EQ(w.CurrentKind(), QStringLiteral("BHP"));
    EXPECT_EQ(column(w.tblFTerminarz, QStringLiteral("nazwisko")).size(), 3);
    EXPECT_TRUE(w.bbtEdit->isEnabled());

    // The overdue, near and normal fonts of the firm options.
    CurrentFirmOptions.termAfter.color = Qt::red;
    CurrentFirmOptions.termSoon.color = Qt::blue;
    // The fonts are read from the options when the window is activated, so the new colours need
    // this call. The three rows hold 10 January, 20 March and 1 May, which on 1 March are overdue,
    // near and normal.
    w.FormActivate();
    const auto colour = [&w](int row) { return painted(*w.grdBrowse, row).fontColor; };
    EXPECT_EQ(colour(0), QColor(Qt::red));
    EXPECT_EQ(colour(1), QColor(Qt::blue));
    EXPECT_EQ(colour(2), CurrentFirmOptions.termNorm.color);
    test::keepScreenshot(&w, QStringLiteral("TfrmBrFTerminarz"));

    // Setting the index in code is not the same as a user closing the list, so the handler is
    // called by hand. The filter box below is treated likewise, as setChecked doesn't emit
    // clicked.
    w.dblTypTerm->setCurrentIndex(1);
    w.dblTypTermCloseUp();
    EXPECT_EQ(w.CurrentKind(), text("Z'Ł"));
    EXPECT_EQ(w.tblFTerminarz.recordCount(), 1);

    w.dblTypTerm->setCurrentIndex(0);
    w.dblTypTermCloseUp();
    w.dtpOd->setDate(QDate(2024, 3, 1));
    w.dtpDo->setDate(QDate(2024, 3, 31));
    w.cbxFltr->setChecked(true);
    w.cbxFltrClick();
    // Of 10 January, 20 March and 1 May, just the second lies within March.
    EXPECT_EQ(w.tblFTerminarz.recordCount(), 1);

    // Adding, with the filter on, a reminder for a person whose reminder of
    // the kind lies outside the dates moves that one.
    db::MemoryDataset list(QStringLiteral("persons"));
    persons(list, {a});
    {
        ui::FormPtr<TedFTerrminarz> e(
            TedFTerrminarz::CreateFor(&w, 0, &list, w.grdBrowse, w.dsDTerminarz));
        // The reminder of 10 January is hidden by the filter but must still be found. If the
        // editor looked at the visible rows alone, the save would add a second reminder of the
        // same kind.
        EXPECT_TRUE(line(*e, a, "Exist").toBool());
        test::ModalDriver driver;
        driver.expect<TedFTerrminarz>([](TedFTerrminarz& f) { f.btnOk->click(); });
        e->showModal();
    }
    EXPECT_EQ(reminders(a, QStringLiteral("BHP")), 1);
    EXPECT_EQ(dateOf(a, QStringLiteral("BHP")), QDate(2024, 3, 1));
    // The moved reminder now has today's date, 1 March. That is the lower limit of the filter and
    // within it, so it joins the one of 20 March.
    EXPECT_EQ(w.tblFTerminarz.recordCount(), 2);
    EXPECT_EQ(w.grdBrowse->markedCount(), 1) << "the written reminder is marked";

    // Deleting asks nothing and takes every marked row.
    w.Zaznaczwszystko1Click();
    // Select all marks just the rows the filter lets through, so the reminder of 1 May survives
    // and is the one row left when the filter is switched off.
    w.btnUsunClick();
    EXPECT_EQ(w.tblFTerminarz.recordCount(), 0);
    EXPECT_EQ(reminders(b, QStringLiteral("BHP")), 0);
    EXPECT_EQ(reminders(c, QStringLiteral("BHP")), 1) << "outside the dates, not shown";
    EXPECT_FALSE(w.bbtUsun->isEnabled());
    w.cbxFltr->setChecked(false);
    w.cbxFltrClick();
    EXPECT_EQ(w.tblFTerminarz.recordCount(), 1);
}

TEST_F(TerminarzTest, BrowserExportsAskingBeforeOverwritingAndPrints)
{
    const sys::FixedClock clock(QDate(2024, 3, 1));
    reminder(a, QStringLiteral("BHP"), QDate(2024, 3, 1));
    reminder(b, QStringLiteral("BHP"), QDate(2024, 3, 31));
    reminder(c, QStringLiteral("BHP"), QDate(2024, 4, 1));
    open();
    TfrmBrFTerminarz& w = browser();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("terminy.txt"));
    // The handler answers with the file name in place of a real dialog, which would block the
    // test. It holds a reference to name, and the former handler is put back once both exports are
    // done.
    const SaveDialogHandler previous
        = SetSaveDialogHandler([&name](const SaveDialogRequest&) { return name; });
    {
        test::MessageResponder messages;
        messages.expect(text("Dane zostały wyeksportowane do pliku ") + name);
        w.spbExportClick();
    }
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on each line. Three header lines, the
    // titles, three reminders and the empty rest after the last line end make 8.
    const QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    ASSERT_EQ(lines.size(), 8);
    EXPECT_EQ(lines[0], QByteArray("RODZAJ TERMINU: BHP (Szkolenie BHP)\r"));
    // The literal is UTF-8, so its one Polish letter is replaced by the single byte expected in
    // the file.
    EXPECT_EQ(lines[1], QByteArray("DATA TERMINU: bez ograniczeń.\r").replace("ń", "\xF1"));
    {
        test::MessageResponder messages;
        // The file now exists, so the same export asks first. After No there must be no message
        // about an export.
        messages.expect(text("Plik ") + name + text(" już istnieje. Czy nadpisać?"), MsgButton::No);
        w.spbExportClick();
    }
    SetSaveDialogHandler(previous);

    TfrmRepTerminarz report;
    report.SetKind(w.CurrentKind());
    const report::Document pages = report.Prepare();
    const QString printed = test::reportText(pages);
    EXPECT_TRUE(printed.contains(QStringLiteral("TERMINARZ")));
    EXPECT_TRUE(printed.contains(text("Szkolenie BHP")));
    EXPECT_TRUE(printed.contains(text("Data terminu od: bez ogranicz. do: bez ogranicz.")));
    // On 1 March with 30 near days, the reminder for the same day is overdue, 31 March is still
    // near and 1 April is normal.
    EXPECT_EQ(test::itemTexts(pages, QStringLiteral("qrdb_termi_info")),
        (QStringList{QStringLiteral("po terminie"), QStringLiteral("bliski termin")}))
        << "the third, normal reminder prints no word";
    // The PDF is kept for viewing when the environment variable names a folder; the checks don't
    // depend on it.
    if (const QByteArray dirName = qgetenv("ZENTARA_SCREENSHOT_DIR"); !dirName.isEmpty())
        report::writePdf(
            pages, QString::fromLocal8Bit(dirName) + QStringLiteral("/TfrmRepTerminarz.pdf"));

    report.SetDateFrom(QDate(2024, 3, 15));
    report.SetDateTo(QDate(2024, 4, 30));
    // 1 March falls before the lower limit, leaving 31 March and 1 April. The surname printed is
    // that of the reminder row, "X", and not the employee's.
    EXPECT_EQ(test::itemTexts(report.Prepare(), QStringLiteral("qrdb_nazwisko")),
        (QStringList{QStringLiteral("X"), QStringLiteral("X")}));
}

TEST_F(TerminarzTest, CardOffersOnlyTheKindsTheEmployeeHasNotGot)
{
    const sys::FixedClock clock(QDate(2024, 3, 1));
    reminder(a, QStringLiteral("BHP"), QDate(2024, 2, 1));
    open();
    selectInRegister(a);
    test::editCard(test::CardOpen::Current, [&](TfrmEditPerson& f) {
        PersonTerminarz& tab = *f.personTerminarz;
        f.pgcPerson->setCurrentWidget(f.tsTerminarz);
        EXPECT_EQ(tab.tblTerminarz.recordCount(), 1);
        EXPECT_TRUE(tab.btnEdycja->isEnabled());
        test::keepScreenshot(&f, QStringLiteral("TfrmEditPerson_Terminarz"));

        // Adding offers the one kind left; its id holds a quote.
        {
            test::ModalDriver driver;
            driver.expect<TedFTerrminarz>([this](TedFTerrminarz& e) {
                // The employee already has BHP, so one of the two kinds remains. The person is
                // fixed by the card, which is why the button for adding persons is hidden.
                EXPECT_EQ(e.mmtTerminTyp.fieldByName(QStringLiteral("id_termin")).asString(),
                    text("Z'Ł"));
                EXPECT_EQ(e.dblTypTerm->count(), 1);
                EXPECT_FALSE(e.bbnAddPersons->isVisible());
                EXPECT_TRUE(line(e, a, "data_termin").toDate() == QDate(2024, 3, 1));
                e.btnOk->click();
            });
            tab.btnDodaj->click();
        }
        // The reminder is in the table while the card is still open, so it doesn't wait for the
        // card to be saved.
        EXPECT_EQ(reminders(a, text("Z'Ł")), 1);
        EXPECT_EQ(tab.tblTerminarz.recordCount(), 2);

        // Every kind used: the action stops with the information.
        {
            test::MessageResponder messages;
            // Both kinds are taken, so the message comes instead of the editor; no script for a
            // modal form is registered here.
            messages.expect(text("Brak typów terminów, które by można określić"));
            tab.btnDodaj->click();
        }
        // Editing moves the current reminder's date, its kind fixed.
        tab.tblTerminarz.locate(QStringLiteral("id_termin"), QStringLiteral("BHP"));
        {
            test::ModalDriver driver;
            driver.expect<TedFTerrminarz>([](TedFTerrminarz& e) {
                // A kind that could be changed here might collide with another reminder of the
                // same person, so just the date is open to editing.
                EXPECT_FALSE(e.dblTypTerm->isEnabled());
                EXPECT_EQ(e.windowTitle(), QStringLiteral("Zmiana terminu"));
                e.mmtTerminTyp.fieldByName(QStringLiteral("data_termin"))
                    .setAsDate(QDate(2025, 1, 1));
                e.btnOk->click();
            });
            tab.btnEdycja->click();
        }
        EXPECT_EQ(dateOf(a, QStringLiteral("BHP")), QDate(2025, 1, 1));

        // A kind gone from the dictionary can't be edited.
        yd->execSql(
            QStringLiteral("DELETE FROM \"DTerminarz\" WHERE id_termin = 'BHP'"), {}, dictionary);
        // The reminder itself is still there, only its dictionary row is gone. Editing stops with
        // a message because the editor would have no kind to show.
        tab.tblTerminarz.locate(QStringLiteral("id_termin"), QStringLiteral("BHP"));
        {
            test::MessageResponder messages;
            messages.expect(text("Edytowany typ terminu nie występuje w słowniku."));
            tab.btnEdycja->click();
        }
        // Deleting must still work for such a reminder, or it could never be removed from the
        // card.
        tab.btnUsunClick();
        EXPECT_EQ(tab.tblTerminarz.recordCount(), 1);
        return ModalResult::Cancel;
    });
}

TEST_F(TerminarzTest, TermDefinitionsAreCheckedAndAnExistingIdKeepsTheWindowOpen)
{
    open();
    window.setCentralWidget(area);
    ui::setMdiArea(area);
    window.show();
    frmBrDTerminarz = ui::createForm<TfrmBrDTerminarz>();
    frmBrDTerminarz->show();
    frmBrDTerminarz->activate();
    TfrmBrDTerminarz& w = *frmBrDTerminarz;
    EXPECT_EQ(w.tblDTerminarz.recordCount(), 2);
    EXPECT_TRUE(w.bbtEdit->isEnabled());
    test::keepScreenshot(&w, QStringLiteral("TfrmBrDTerminarz"));

    test::ModalDriver driver;
    // One opening of the editor goes through three confirmations. Empty fields are reported
    // together in one message, an id already in the dictionary is refused with the typed text
    // kept, and a new id is accepted and closes the window.
    driver.expect<TedDTerrminarz>([this](TedDTerrminarz& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Wprowadzanie nowego terminu"));
        test::keepScreenshot(&e, QStringLiteral("TedDTerrminarz"));
        {
            test::MessageResponder messages;
            messages.expect(
                text("Proszę wypełnić pole \"ID\"\r\nProszę wypełnić pole \"Opis\"\r\n"));
            e.btnOK->click();
        }
        e.dbeIdTermin->field()->setAsString(QStringLiteral("BHP"));
        e.dbeOpisTermin->field()->setAsString(text("Drugie BHP"));
        {
            test::MessageResponder messages;
            messages.expect(text("Termin o identyfikatorze \"BHP\" już istnieje."));
            e.btnOK->click();
        }
        // The result must still be None after two refusals, otherwise the modal loop would end
        // before the id could be corrected.
        EXPECT_EQ(e.modalResult(), ModalResult::None);
        EXPECT_EQ(e.dbeOpisTermin->text(), text("Drugie BHP")) << "what was typed stays";
        e.dbeIdTermin->field()->setAsString(QStringLiteral("MED"));
        e.btnOK->click();
    });
    w.btnDodajClick();
    EXPECT_EQ(w.tblDTerminarz.recordCount(), 3);
    EXPECT_EQ(yd->scalar(QStringLiteral("SELECT opis_termin FROM \"DTerminarz\" WHERE id_termin "
                                        "= 'MED'"),
                    {}, dictionary)
                  .toString(),
        text("Drugie BHP"));

    test::ModalDriver edit;
    edit.expect<TedDTerrminarz>([](TedDTerrminarz& e) {
        // Reminders refer to a kind by its id, so changing it here would cut them off from their
        // description. Leaving by the cancel button keeps the count at 3.
        EXPECT_FALSE(e.dbeIdTermin->isEnabled());
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Poprawianie danych terminu"));
        e.btnAnuluj->click();
    });
    w.btnEdycjaClick();
    EXPECT_EQ(w.tblDTerminarz.recordCount(), 3);
}

} // namespace
