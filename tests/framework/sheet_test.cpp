/*
 * Runs TSheet from an XML template to filled cells and to a saved workbook. Tests describe a
 * template as TBlock and TCell values; SheetRun turns them into a file, loads it and supplies
 * people, periods and payroll rows as memory datasets. A click on print fills the sheet, whose
 * cells are then read by column and row, both counted from zero. Data and template must therefore
 * be in place before printing. The position tree, column letters and template files have tests of
 * their own.
 */
#include "framework/sheet/upositions.h"
#include "framework/sheet/xlstst.h"

#include "common/globvar.h"
#include "tests/support/sandbox.h"
#include "tests/support/xlsxreadback.h"

#include <QFile>
#include <QScopedValueRollback>
#include <gtest/gtest.h>

namespace {

// A template cell: column, row, the field or special value, the constant
// and the text for an empty dataset; extra attributes and detail rows as XML.
struct TCell {
    TCell(
        int column, int row, const QString& field, const QString& value, const QString& extra = {})
        : column(column)
        , row(row)
        , field(field)
        , value(value)
        , extra(extra)
    {
    }
    int column;
    int row;
    QString field;
    QString value;
    // Text beginning with "<" becomes child elements of the field; anything else is added as
    // further attributes of its tag.
    QString extra;
};

// A position of a test template.
struct TBlock {
    TBlock(const QString& name, int order, const QString& master, const QString& dataset,
        int rowsShift, bool shiftRow, bool printable, std::vector<TCell> cells,
        const QString& merges = {})
        : name(name)
        , order(order)
        , master(master)
        , dataset(dataset)
        , rowsShift(rowsShift)
        , shiftRow(shiftRow)
        , printable(printable)
        , cells(std::move(cells))
        , merges(merges)
    {
    }
    QString name;
    int order;
    QString master;
    QString dataset;
    int rowsShift;
    // Both flags are true in the templates of these tests, so the false setting is not exercised
    // here.
    bool shiftRow;
    bool printable;
    std::vector<TCell> cells;
    // Raw Merge elements, with cell coordinates relative to the block.
    QString merges;
};

// Makes a text fit for a double-quoted attribute. Field names and constants pass through it; block
// names, extra and merges go in unchanged and must be valid XML already.
QString attr(const QString& value)
{
    return value.toHtmlEscaped().replace(QLatin1Char('"'), QLatin1String("&quot;"));
}

QString templateXml(const std::vector<TBlock>& blocks)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<Sheet><Elements Name=\"test\"><Positions>");
    for (const TBlock& b : blocks) {
        // The three texts are passed in a single arg call, so a percent sign in one of them is not
        // taken as the place for another.
        xml += QStringLiteral("<Position Name=\"%1\" PositionOrder=\"%2\" PositionRow=\"0\" "
                              "MasterPositionName=\"%3\" DataSetName=\"%4\" Printable=\"%5\" "
                              "RowsShift=\"%6\" ShiftRow=\"%7\"><Fields>")
                   .arg(b.name)
                   .arg(b.order)
                   .arg(b.master, b.dataset, b.printable ? "True" : "False")
                   .arg(b.rowsShift)
                   .arg(b.shiftRow ? "True" : "False");
        for (const TCell& c : b.cells) {
            // Each field gets "pusto" as its text for an empty dataset, which lets a test tell
            // such a cell from a blank one.
            xml += QStringLiteral("<Field Column=\"%1\" Row=\"%2\" IsMain=\"True\" "
                                  "ExternalFieldName=\"%3\" Value=\"%4\" IfEmptyValue=\"pusto\"")
                       .arg(c.column)
                       .arg(c.row)
                       .arg(attr(c.field), attr(c.value));
            if (c.extra.startsWith(QLatin1Char('<')))
                xml += QStringLiteral(">") + c.extra + QStringLiteral("</Field>");
            else
                xml += QLatin1Char(' ') + c.extra + QStringLiteral("/>");
        }
        xml += QStringLiteral("</Fields><Merges>") + b.merges
            + QStringLiteral("</Merges></Position>");
    }
    return xml + QStringLiteral("</Positions></Elements></Sheet>");
}

struct SheetRun {
    test::TempDir dir;
    TSheet sheet;
    db::MemoryDataset people{QStringLiteral("people")};
    db::MemoryDataset periods{QStringLiteral("periods")};
    db::MemoryDataset rows{QStringLiteral("rows")};

    SheetRun()
    {
        people.addField(db::FieldDef::data(QStringLiteral("Id"), db::FieldType::Integer));
        people.addField(db::FieldDef::data(QStringLiteral("Nazwisko"), db::FieldType::String, 30));
        periods.addField(db::FieldDef::data(QStringLiteral("Rok"), db::FieldType::Integer));
        periods.addField(db::FieldDef::data(QStringLiteral("Miesiac"), db::FieldType::Integer));
        // Pracownik, Rok and Miesiac tie a payroll row to a person and a period; their values must
        // match Id, Rok and Miesiac there.
        for (const char* name : {"Pracownik", "Rok", "Miesiac", "ALGORYTM"})
            rows.addField(db::FieldDef::data(QLatin1String(name), db::FieldType::Integer));
        for (const char* name : {"PlacaPodstawowa", "Premia", "DodatDodatek3"})
            rows.addField(db::FieldDef::data(QLatin1String(name), db::FieldType::Money));
        rows.addField(db::FieldDef::data(QStringLiteral("Opis"), db::FieldType::String, 20));
        // These two flags share the ending 3 with DodatDodatek3, the addition whose cell the
        // formula test expects or misses.
        for (const char* name : {"DodStaly3", "DoUrlopu3"})
            rows.addField(db::FieldDef::data(QLatin1String(name), db::FieldType::Boolean));
        people.open();
        periods.open();
        rows.open();
        // Templates name these datasets mtOsoby, mtOkresy and mtEtaty. The sheet keeps pointers to
        // members of this object, so a run must not be copied or moved.
        sheet.DataOsoby = &people;
        sheet.DataOkresy = &periods;
        sheet.DataEtaty = &rows;
    }

    void person(int id, const QString& surname)
    {
        people.append();
        people.fieldByName(QStringLiteral("Id")).setAsInteger(id);
        people.fieldByName(QStringLiteral("Nazwisko")).setAsString(surname);
        people.post();
    }
    void period(int year, int month)
    {
        periods.append();
        periods.fieldByName(QStringLiteral("Rok")).setAsInteger(year);
        periods.fieldByName(QStringLiteral("Miesiac")).setAsInteger(month);
        periods.post();
    }
    // Premia, the addition and both flags are left unset; a test that needs the flags edits the
    // row afterwards.
    void row(int person, int year, int month, const QString& text, double pay = 0, int alg = 0)
    {
        rows.append();
        rows.fieldByName(QStringLiteral("Pracownik")).setAsInteger(person);
        rows.fieldByName(QStringLiteral("Rok")).setAsInteger(year);
        rows.fieldByName(QStringLiteral("Miesiac")).setAsInteger(month);
        rows.fieldByName(QStringLiteral("ALGORYTM")).setAsInteger(alg);
        rows.fieldByName(QStringLiteral("Opis")).setAsString(text);
        rows.fieldByName(QStringLiteral("PlacaPodstawowa")).setAsFloat(pay);
        rows.post();
    }

    // A failed ASSERT leaves this method but not the test that called it. Loading again overwrites
    // the same file, so a test may change templates within one run.
    void load(const std::vector<TBlock>& blocks)
    {
        const QString file = dir.file(QStringLiteral("szablon.xml"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(templateXml(blocks).toUtf8());
        // Closing flushes the text, without which the loader could find an incomplete file.
        out.close();
        sheet.XmlDm.LoadTemplate(file);
        // Set by hand because the template goes straight to XmlDm and not through the sheet's own
        // read button.
        sheet.TemplateLoaded = true;
    }

    QString text(int column, int row) const
    {
        const xlsx::Cell* c = sheet.cxSpreadSheet1.cell(column, row);
        if (!c)
            return QStringLiteral("<none>");
        return c->kind == xlsx::Cell::Kind::Number ? QString::number(c->number) : c->text;
    }
};

} // namespace

// A static block moves the offset by its RowsShift; a block over a dataset
// moves it after each record; an empty dataset writes its cells once with
// their empty text and still moves the offset once.
TEST(TSheet, RowOffsetsOfStaticRepeatedAndEmptyBlocks)
{
    SheetRun r;
    r.person(1, QStringLiteral("Nowak"));
    r.person(2, QStringLiteral("Kowalska"));
    // It has a field but no rows, which is the case the third block needs.
    db::MemoryDataset none{QStringLiteral("none")};
    none.addField(db::FieldDef::data(QStringLiteral("Rok"), db::FieldType::Integer));
    r.sheet.DataDodatkiDef = &none;
    r.load({
        {"Tytul", 1, {}, {}, 3, true, true, {{0, 0, {}, QStringLiteral("Tytuł")}}},
        {"Osoby", 2, {}, "mtOsoby", 1, true, true,
            {{1, 0, QStringLiteral("Nazwisko"), {}}, {0, 0, QStringLiteral("$LP(mtOsoby)"), {}}}},
        {"Puste", 3, {}, "mtDodatkiDef", 2, true, true, {{0, 0, QStringLiteral("Rok"), {}}}},
        {"Koniec", 4, {}, {}, 0, true, true, {{0, 0, {}, QStringLiteral("koniec")}}},
        {"Brak", 5, {}, "mtNieMa", 5, true, true, {{0, 0, {}, QStringLiteral("x")}}},
    });
    // The title is at 0 and moves the offset to 3. Two people fill rows 3 and 4, leaving 5, the
    // empty block writes there and adds 2, so the last block lands on 7. The block over an unknown
    // dataset does not add its 5.
    r.sheet.btnPrintClick();
    EXPECT_EQ(r.text(0, 0), QStringLiteral("Tytuł"));
    EXPECT_EQ(r.text(1, 3), QStringLiteral("Nowak"));
    EXPECT_EQ(r.text(0, 3), QStringLiteral("1"));
    EXPECT_EQ(r.text(1, 4), QStringLiteral("Kowalska"));
    EXPECT_EQ(r.text(0, 4), QStringLiteral("2"));
    EXPECT_EQ(r.text(0, 5), QStringLiteral("pusto"));
    EXPECT_EQ(r.text(0, 7), QStringLiteral("koniec")) << "the empty block moved the offset once";
    // One title, two cells for each of two people, one empty text and the closing text make 7.
    EXPECT_EQ(r.sheet.cxSpreadSheet1.cellCount(), 7) << "an unknown dataset writes nothing";
    EXPECT_EQ(r.sheet.RowOffset, 7);

    // The sheet is cleared for the next fill.
    r.people.emptyTable();
    r.sheet.btnPrintClick();
    // With no people their block writes once, at row 3. The next block then starts at row 4 but in
    // column 0, so a text at column 1 there could come only from the earlier fill.
    EXPECT_EQ(r.text(1, 3), QStringLiteral("pusto"));
    EXPECT_EQ(r.text(1, 4), QStringLiteral("<none>"));
}

// Payroll rows under periods under employees: each month of each employee
// shows only his rows of that month; $LP counts the records written.
TEST(TSheet, PayrollRowsFollowThePeriodFilter)
{
    SheetRun r;
    r.person(7, QStringLiteral("Nowak"));
    r.person(9, QStringLiteral("Kowalska"));
    r.period(2023, 12);
    r.period(2024, 1);
    // The rows are added with people and months mixed, so the order on the sheet must come from
    // filtering and not from the order of entry.
    r.row(9, 2024, 1, QStringLiteral("K-sty"));
    r.row(7, 2023, 12, QStringLiteral("N-gru-a"));
    r.row(7, 2024, 1, QStringLiteral("N-sty"));
    r.row(7, 2023, 12, QStringLiteral("N-gru-b"));
    r.row(7, 2023, 12, QStringLiteral("N-gru-c"));
    // Detail blocks are printed before their master moves the offset. Nowak is at 0 and December
    // at 0 + 1; its three rows stand at 2, 3 and 4 and raise the offset to 3, the period adds 1,
    // and January lands on 4 + 1 = 5.
    r.load({
        {"Osoba", 1, {}, "mtOsoby", 1, true, true, {{0, 0, QStringLiteral("Nazwisko"), {}}}},
        {"Okres", 1, "Osoba", "mtOkresy", 1, true, true,
            {{0, 1, QStringLiteral("Miesiac"), {}}, {3, 1, QStringLiteral("$LP(mtOKresy)"), {}},
                {4, 1, QStringLiteral("$LP(mtOkresy)"), QStringLiteral("stała")}}},
        {"Etat", 1, "Okres", "mtEtaty", 1, true, true,
            {{1, 2, QStringLiteral("Opis"), {}}, {2, 2, QStringLiteral("$LP(mtEtaty)"), {}}}},
    });
    r.sheet.btnPrintClick();
    QStringList lines;
    // Row 12 lies just after the last filled one and must be bare.
    for (int row = 0; row <= 12; ++row)
        lines << QStringList{r.text(0, row), r.text(1, row), r.text(2, row), r.text(3, row),
            r.text(4, row)}
                     .join(QLatin1Char('|'));
    // The period number appears for the spelling with a capital K and not for the other one, which
    // gives an empty cell and ignores its constant. Kowalska has no row in December, so her detail
    // block writes its empty text once, for the number as well, and still takes up a row.
    const QStringList expected = {
        "Nowak|<none>|<none>|<none>|<none>",
        "12|<none>|<none>|1|",
        "<none>|N-gru-a|1|<none>|<none>",
        "<none>|N-gru-b|2|<none>|<none>",
        "<none>|N-gru-c|3|<none>|<none>",
        "1|<none>|<none>|2|",
        "<none>|N-sty|1|<none>|<none>",
        "Kowalska|<none>|<none>|<none>|<none>",
        "12|<none>|<none>|1|",
        "<none>|pusto|pusto|<none>|<none>",
        "1|<none>|<none>|2|",
        "<none>|K-sty|1|<none>|<none>",
        "<none>|<none>|<none>|<none>|<none>",
    };
    // The grid is compared as one text, so a failure shows all rows together and a shift is easy
    // to spot.
    EXPECT_EQ(lines.join(QLatin1Char('\n')).toStdString(),
        expected.join(QLatin1Char('\n')).toStdString());
}

// "$Formula" adds, as absolute columns and relative rows, the cells of the
// leave-basis items the row's algorithm and addition flags let in.
TEST(TSheet, LeaveFormulaByAlgorithmAndFlags)
{
    SheetRun r;
    r.person(1, QStringLiteral("Nowak"));
    r.period(2024, 1);
    struct Case {
        int alg;
        bool staly;
        bool doUrlopu;
        QString formula;
    };
    // The block's columns 3, 5, 6 and 7 are D, F, G and H. D is expected for algorithms 2 and 5, G
    // in all four cases, and F in all but the one with algorithm 2. H appears where DoUrlopu3 is
    // set and DodStaly3 is not: algorithm 1 has both set and gets none.
    const Case cases[] = {
        {2, false, false, "=0+$D11+$G11"},
        {0, false, true, "=0+$F11+$G11+$H11"},
        {1, true, true, "=0+$F11+$G11"},
        {5, false, true, "=0+$D11+$F11+$G11+$H11"},
    };
    for (const Case& c : cases) {
        // Rows of the previous case must go, or the block would repeat and its first row would
        // still show the old formula.
        r.rows.emptyTable();
        r.row(1, 2024, 1, QStringLiteral("x"), 3000, c.alg);
        r.rows.first();
        r.rows.edit();
        r.rows.fieldByName(QStringLiteral("DodStaly3")).setAsBoolean(c.staly);
        r.rows.fieldByName(QStringLiteral("DoUrlopu3")).setAsBoolean(c.doUrlopu);
        r.rows.post();
        // The first block has no cells and merely moves the offset by 10, so the payroll cells are
        // at index 10, which a formula calls row 11. Nadliczboweall is no field of the dataset and
        // its cell is blank, yet the template cell is enough to put $F11 into the formula.
        r.load({
            {"Przed", 1, {}, {}, 10, true, true, {}},
            {"Etat", 2, {}, "mtEtaty", 1, true, true,
                {{3, 0, QStringLiteral("PlacaPodstawowa"), {}},
                    {5, 0, QStringLiteral("Nadliczboweall"), {}},
                    {6, 0, QStringLiteral("Premia"), {}},
                    {7, 0, QStringLiteral("DodatDodatek3"), {}},
                    {9, 0, QStringLiteral("$Formula"), {}},
                    {10, 0, QStringLiteral("$Inne"), QStringLiteral("stała")}}},
        });
        r.sheet.btnPrintClick();
        EXPECT_EQ(r.text(9, 10), c.formula) << c.alg;
        EXPECT_EQ(r.text(3, 10), QStringLiteral("3000")) << "a numeric field is a number";
        EXPECT_EQ(r.text(10, 10), QString()) << "an unknown special value is empty";
        EXPECT_EQ(r.text(5, 10), QString()) << "no such field: the constant, here none";
    }
}

// Positions: a missing master drops the block; a second child of one master
// with the same order is not entered but still counted; keys ignore case.
TEST(TPositions, TreeFromTheTemplate)
{
    SheetRun r;
    // The blocks write to different columns, so one that should have been dropped would show up in
    // its own column from 2 to 5. "Sam" names itself as master, which does not exist when it is
    // looked up.
    r.load({
        {"Glowny", 1, {}, {}, 1, true, true, {{0, 0, {}, QStringLiteral("główny")}}},
        {"A", 1, "Glowny", {}, 1, true, true, {{1, 0, {}, QStringLiteral("pierwsze")}}},
        {"B", 1, "Glowny", {}, 1, true, true, {{2, 0, {}, QStringLiteral("drugie")}}},
        {"Sierota", 2, "NieMa", {}, 1, true, true, {{3, 0, {}, QStringLiteral("sierota")}}},
        {"glowny", 1, {}, {}, 1, true, true, {{4, 0, {}, QStringLiteral("duplikat")}}},
        {"Sam", 3, "Sam", {}, 1, true, true, {{5, 0, {}, QStringLiteral("sam")}}},
    });
    const std::unique_ptr<TPositions> tree = r.sheet.XmlDm.GetPositions();
    ASSERT_EQ(tree->Count(), 1);
    const TPosition& main = *(*tree)[0];
    EXPECT_EQ(main.Name, QStringLiteral("Glowny"));
    // ChildCount includes B, which was refused for repeating order 1 under the same master, while
    // Children holds A alone. Code that walks the children must therefore not use ChildCount as
    // the limit.
    EXPECT_EQ(main.ChildCount, 2);
    ASSERT_EQ(main.Children.Count(), 1);
    EXPECT_EQ(main.Children[0]->Name, QStringLiteral("A"));
    EXPECT_EQ(main.Children[0]->Master, &main);
    // Unlike the keys of the tree, this search tells upper from lower case: "Glowny" is present,
    // "glowny" is not found.
    EXPECT_EQ(tree->FindPosition(QStringLiteral("glowny")), -1);
    EXPECT_EQ(tree->PrintPositions(), QStringLiteral("Glowny\n  A\n"));

    r.sheet.btnPrintClick();
    EXPECT_EQ(r.text(0, 0), QStringLiteral("główny"));
    EXPECT_EQ(r.text(1, 0), QStringLiteral("pierwsze"));
    for (int column = 2; column <= 5; ++column)
        EXPECT_EQ(r.text(column, 0), QStringLiteral("<none>")) << column;

    db::MemoryDataset closed;
    // A dataset that was never opened is an error, whereas a null pointer gives an empty tree.
    EXPECT_THROW(TPositions{&closed}, sys::Error);
    EXPECT_EQ(TPositions(nullptr).Count(), 0);
}

TEST(TSheet, ColumnLetters)
{
    // Numbers start at 1, while template columns start at 0, so column 3 is number 4, or D. The
    // pairs surround the points where a letter is added: 26 is Z and 27 is AA, 702 = 26 * 26 + 26
    // is ZZ and 703 is AAA.
    const std::pair<int, const char*> cases[]
        = {{1, "A"}, {2, "B"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& [n, letters] : cases)
        EXPECT_EQ(TSheet::ColumnLetters(n), QLatin1String(letters)) << n;
}

// A missing or damaged template is refused with the file's name; the
// program's own template loads from the program folder.
TEST(TSheet, TemplateFiles)
{
    test::TempDir dir;
    TXmlDm dm;
    const QString missing = dir.file(QStringLiteral("brak.xml"));
    try {
        dm.LoadTemplate(missing);
        ADD_FAILURE() << "no error";
    } catch (const sys::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Plik %1 nie istnieje").arg(missing));
    }
    // Three kinds of damage share one message: text that is not XML, a wrong root element, and a
    // proper structure whose column is not a number.
    const std::pair<const char*, const char*> damaged[] = {
        {"zly.xml", "to nie jest XML"},
        {"inny.xml", "<Arkusz/>"},
        {"liczba.xml",
            "<Sheet><Elements><Positions><Position Name=\"A\"><Fields>"
            "<Field Column=\"abc\" Row=\"0\" IsMain=\"True\"/></Fields></Position>"
            "</Positions></Elements></Sheet>"},
    };
    for (const auto& [name, content] : damaged) {
        const QString file = dir.file(QLatin1String(name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        out.close();
        try {
            dm.LoadTemplate(file);
            ADD_FAILURE() << name;
        } catch (const sys::Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Błąd odczytu pliku %1").arg(file)) << name;
        }
    }

    // The global program folder points at the temporary one during this test; the rollback
    // restores it on leaving, also after a failed ASSERT.
    const QScopedValueRollback<QString> bin(ModuleBinPath, dir.path());
    EXPECT_TRUE(InstallSheetTemplate(dir.path()));
    EXPECT_FALSE(InstallSheetTemplate(dir.path())) << "a file already there stays";
    TSheet sheet;
    // The button looks for the template below the program folder, so it finds the copy just
    // installed.
    sheet.btnReadXmlPatternClick();
    EXPECT_TRUE(sheet.TemplateLoaded);
    EXPECT_EQ(sheet.TemplateFileName, dir.file(QStringLiteral("Szablony/XML/UrlpExp.xml")));
    EXPECT_EQ(sheet.XmlDm.SelectFields(QStringLiteral("$Formula")).recordCount(), 1);
    EXPECT_EQ(sheet.XmlDm.SelectFields(QStringLiteral("DodatDodatek10")).recordCount(), 1);
}

// What a spreadsheet program reads: template styles, numbers, formulas and
// merges moved with the block; a repeated merge that would overlap is skipped.
TEST(TSheet, WorkbookReadBack)
{
    SheetRun r;
    r.person(1, QStringLiteral("Nowak"));
    r.person(2, QStringLiteral("Kowalska"));
    // The checks below fix what the codes give: font colour 10 is red and line style 2 is a medium
    // border.
    const QString bold = QStringLiteral(
        "<CellFontStyle><FontStyle FontName=\"Arial\" IsBold=\"True\" FontColor=\"10\"/>"
        "</CellFontStyle><BottomCellFrame><BottomFrame LineStyle=\"2\" LineColor=\"12\"/>"
        "</BottomCellFrame>");
    // The title moves the offset by 2, so the people are in A3 and A4. The second block's merge
    // covers B3:C4 for the first person; for the second it would be B4:C5, which shares B4 and C4
    // with the first and is left out.
    r.load({
        {"Tytul", 1, {}, {}, 2, true, true,
            {{0, 0, {}, QStringLiteral("Zestawienie"), bold},
                {3, 0, {}, QStringLiteral("=1+2"), QStringLiteral("Format=\"4\"")}},
            QStringLiteral("<Merge Left=\"0\" Top=\"0\" Right=\"2\" Bottom=\"0\"/>")},
        {"Osoby", 2, {}, "mtOsoby", 1, true, true,
            {{0, 0, QStringLiteral("Nazwisko"), {},
                 QStringLiteral("HorizontalAlign=\"3\" VerticalAlign=\"1\" FillStyle=\"1\" "
                                "ForegroundColor=\"13\"")},
                {1, 0, QStringLiteral("Id"), {}, QStringLiteral("Format=\"2\"")}},
            QStringLiteral("<Merge Left=\"1\" Top=\"0\" Right=\"2\" Bottom=\"1\"/>")},
    });
    r.sheet.btnPrintClick();
    // The file name must be set before the save, which writes to it.
    r.sheet.OutputFileName = r.dir.file(QStringLiteral("wynik.xlsx"));
    r.sheet.btnSaveClick();
    // The saved file is opened again, so the checks cover what was written and not the sheet in
    // memory.
    const test::XlsxReadBack book(r.sheet.OutputFileName);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    EXPECT_EQ(book.text("A1"), QStringLiteral("Zestawienie"));
    EXPECT_TRUE(book.style("A1").bold);
    EXPECT_EQ(book.style("A1").fontColor, QStringLiteral("FFFF0000"));
    EXPECT_EQ(book.style("A1").bottomBorder, QStringLiteral("medium"));
    // A constant starting with an equals sign is stored as a formula, without the sign.
    EXPECT_EQ(book.cell("D1").formula, QStringLiteral("1+2"));
    EXPECT_EQ(book.style("D1").numberFormat, 4);
    EXPECT_EQ(book.text("A3"), QStringLiteral("Nowak"));
    EXPECT_EQ(book.style("A4").horizontal, QStringLiteral("right"));
    EXPECT_EQ(book.style("A4").vertical, QStringLiteral("center"));
    EXPECT_EQ(book.style("A4").fillForeground, QStringLiteral("FFFFFF00"));
    // B4 lies inside the merged area B3:C4 but still keeps its own number and format.
    EXPECT_EQ(book.cell("B4").type, QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(book.cell("B4").number, 2);
    EXPECT_EQ(book.style("B4").numberFormat, 2);
    EXPECT_EQ(book.merges(), QStringList({QStringLiteral("A1:C1"), QStringLiteral("B3:C4")}));
}
