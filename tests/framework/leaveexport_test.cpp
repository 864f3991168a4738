#include "framework/exchange/expdourlopbo.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "framework/sheet/xlstst.h"
#include "platform/db/session.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/rows.h"
#include "tests/fixture/sessionfirm.h"
#include "tests/support/sandbox.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"
#include "tests/support/xlsxreadback.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QDateTime at(int year, int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// 22 working days of 8:00-16:00 from the given day of March 2024, weekends off.
QList<LeaveCalendarRow> marchCalendar(int fromDay = 1)
{
    QList<LeaveCalendarRow> rows;
    for (int day = fromDay; day <= 31; ++day) {
        const QDate date(2024, 3, day);
        const bool weekend = date.dayOfWeek() >= 6;
        rows.append({at(2024, 3, day, 8), at(2024, 3, day, 16), weekend ? 1 : 0});
    }
    return rows;
}

} // namespace

// Hours by calendar: code 11 (and 0, 21, 23-35) days still count; other
// absences take their days out. Each calendar row counts on its own day, so
// a month starting mid-way or a day of two rows is summed right.
TEST(LeaveExport, WorkedHoursByCalendarAndAbsences)
{
    const QDate march(2024, 3, 1);
    const QList<LeaveCalendarRow> full = marchCalendar();
    EXPECT_DOUBLE_EQ(LeaveWorkedHours(march, full, {}), 21 * 8.0);
    // 4-5 March (Mon, Tue) code 11 stays; 6 March code 1 goes.
    const QList<LeaveAbsence> absences = {{at(2024, 3, 4, 0), at(2024, 3, 5, 23, 59), 11},
        {at(2024, 3, 6, 0), at(2024, 3, 6, 23, 59), 1}};
    EXPECT_DOUBLE_EQ(LeaveWorkedHours(march, full, absences), 20 * 8.0);
    // A later absence overwrites an earlier one on the days they share.
    const QList<LeaveAbsence> overwritten
        = {{at(2024, 3, 4, 0), at(2024, 3, 6, 0), 1}, {at(2024, 3, 5, 0), at(2024, 3, 6, 0), 23}};
    EXPECT_DOUBLE_EQ(LeaveWorkedHours(march, full, overwritten), 20 * 8.0);

    // Hired on 18 March: the absence on the 19th hits the 19th.
    const QList<LeaveCalendarRow> hired = marchCalendar(18);
    EXPECT_DOUBLE_EQ(LeaveWorkedHours(march, hired, {}), 10 * 8.0);
    EXPECT_DOUBLE_EQ(
        LeaveWorkedHours(march, hired, {{at(2024, 3, 19, 0), at(2024, 3, 19, 23), 5}}), 9 * 8.0);
    // Two rows on one day both count; minutes count, seconds do not.
    QList<LeaveCalendarRow> split = {{at(2024, 3, 4, 8), at(2024, 3, 4, 12, 30), 0},
        {at(2024, 3, 4, 13), QDateTime(QDate(2024, 3, 4), QTime(16, 15, 59)), 0}};
    EXPECT_DOUBLE_EQ(LeaveWorkedHours(march, split, {}), 4.5 + 3.25);

    for (const auto& [code, counts] :
        std::vector<std::pair<int, bool>>{{0, true}, {1, false}, {11, true}, {12, false},
            {21, true}, {22, false}, {23, true}, {35, true}, {36, false}, {48, false}})
        EXPECT_EQ(CountsAsWorkedDay(code), counts) << code;
}

TEST(LeaveExport, BatchFileNames)
{
    const std::tuple<const char*, const char*, const char*, const char*> cases[] = {
        {"/dane/Urlopy.xlsx", "Adamski", "Jankowski", "/dane/Urlopy((1)(Adamski-Jankowski)).xlsx"},
        {"/dane/Urlopy.xls", "A", "J", "/dane/Urlopy((1)(A-J)).xlsx"},
        {"/dane/Urlopy", "A", "J", "/dane/Urlopy((1)(A-J)).xlsx"},
        {"/dane.2024/Urlopy", "A", "J", "/dane.2024/Urlopy((1)(A-J)).xlsx"},
        {"/dane/Urlopy.xlsx", "Nowak/Kowal", "Łęcki\t",
            "/dane/Urlopy((1)(Nowak_Kowal-Łęcki_)).xlsx"},
    };
    for (const auto& [file, first, last, expected] : cases)
        EXPECT_EQ(LeaveBatchFileName(QString::fromUtf8(file), 1, QString::fromUtf8(first),
                      QString::fromUtf8(last)),
            QString::fromUtf8(expected))
            << file;
}

namespace {

// A firm with employees, their payroll rows, calendars and absences, the
// default template in the program folder and the persons table the register
// hands over.
struct ExportFirm {
    test::GlobalsSnapshot globals;
    test::SessionFirm firm{2024, 1, 0};
    test::TempDir out;
    test::TempDir bin;
    db::MemoryDataset persons{QStringLiteral("mtPersons")};
    test::MessageResponder messages;

    ExportFirm()
    {
        ModuleBinPath = bin.path();
        InstallSheetTemplate(bin.path());
        for (const char* name : {"id_osoba"})
            persons.addField(db::FieldDef::data(QLatin1String(name), db::FieldType::Integer));
        for (const char* name : {"imie", "nazwisko", "pesel"})
            persons.addField(db::FieldDef::data(QLatin1String(name), db::FieldType::String, 30));
        persons.addField(db::FieldDef::data(QStringLiteral("data_termin"), db::FieldType::Date));
        persons.open();
        firm.session().execSql(QStringLiteral("DELETE FROM \"f0013Y&D\""), {}, firm.firm());
    }

    int employee(const QString& surname)
    {
        const int id = int(test::makeEmployee(firm.session(), firm.firm(),
            {.nazwisko = surname, .more = {{"Pesel", "80010112345"}}}));
        persons.append();
        persons.fieldByName(QStringLiteral("id_osoba")).setAsInteger(id);
        persons.fieldByName(QStringLiteral("nazwisko")).setAsString(surname);
        persons.post();
        return id;
    }

    void payroll(int person, int year, int month, const QVariantMap& more)
    {
        test::makePayrollRow(firm.session(), firm.firm(),
            {.pracownik = person, .rok = year, .miesiac = month, .more = more});
    }

    void insert(const QString& table, const QVariantMap& values)
    {
        test::insertRow(firm.session(), firm.firm(), table, values);
    }

    // Runs the dialog's OK with the given file and batch size.
    void run(TfrmExpDoUrlopBo& dialog, const QString& file, const QString& size)
    {
        dialog.SetPersons(&persons);
        dialog.edFileName->setText(file);
        dialog.cbLiczbaPozycji->setEditText(size);
        dialog.bbnOKClick();
    }
};

QStringList workbooks(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// The dialog: the range follows "Data do"; a batch size that is not a whole
// number of at least 1, or no file name, writes nothing.
TEST(LeaveExport, DialogRangeAndBadInput)
{
    ExportFirm f;
    f.employee(QStringLiteral("Nowak"));
    TfrmExpDoUrlopBo dialog;
    EXPECT_EQ(dialog.pnlCaption->text(), QStringLiteral("PARAMETRY EKSPORTU"));
    EXPECT_EQ(dialog.rxsRokDo->value(), 2024);
    EXPECT_EQ(dialog.rxsMiesiacDo->value(), 1);
    EXPECT_EQ(dialog.edMiesiacOd->text(), QStringLiteral("2"));
    EXPECT_EQ(dialog.edRokOd->text(), QStringLiteral("2023"));
    dialog.rxsMiesiacDo->setValue(12);
    EXPECT_EQ(dialog.edMiesiacOd->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.edRokOd->text(), QStringLiteral("2024"));
    EXPECT_TRUE(dialog.edFileName->text().endsWith(
        QStringLiteral("/Export składników do podst. urlopu wypoczynkowego.xlsx")));
    EXPECT_EQ(dialog.cbLiczbaPozycji->currentText(), QStringLiteral("10"));
    EXPECT_EQ(dialog.cbLiczbaPozycji->count(), 6);
    dialog.rxsMiesiacDo->setValue(1);
    test::keepScreenshot(&dialog, QStringLiteral("leave_export_parameters"));

    f.messages.expect(
        QStringLiteral("Proszę podać nazwę pliku do którego zostanie zapisany eksport!"));
    f.run(dialog, QStringLiteral("  "), QStringLiteral("10"));
    for (const char* size : {"abc", "0", "-3", "2.5"}) {
        f.messages.expect(QStringLiteral("Liczba pozycji w pliku musi być liczbą całkowitą"));
        f.run(dialog, f.out.file(QStringLiteral("u.xlsx")), QLatin1String(size));
    }
    EXPECT_TRUE(workbooks(f.out.path()).isEmpty());

    // The save dialog's choice becomes the file name.
    const SaveDialogHandler previous = SetSaveDialogHandler([&](const SaveDialogRequest& request) {
        EXPECT_TRUE(request.overwritePrompt);
        return f.out.file(QStringLiteral("wybrany.xlsx"));
    });
    dialog.btnFileNameClick();
    SetSaveDialogHandler(previous);
    EXPECT_EQ(dialog.edFileName->text(), f.out.file(QStringLiteral("wybrany.xlsx")));
}

// Ten employees in batches of ten make one workbook; the cells carry the
// employee, each payroll row with its derived hours and flags, and the
// leave-basis formula over the items the row lets in.
TEST(LeaveExport, OneWorkbookWithHoursFlagsAndFormula)
{
    ExportFirm f;
    f.insert(QStringLiteral("f0013Y&D"),
        {{"EDITName", "Dod3"}, {"PrintName", "Dodatek stały"}, {"TypDanych", "D"},
            {"NumerNaLiscie", 3}, {"Staly", true}});
    f.insert(QStringLiteral("f0013Y&D"),
        {{"EDITName", "Dod1"}, {"PrintName", "Dodatek"}, {"TypDanych", "D"}, {"NumerNaLiscie", 1},
            {"Staly", false}});
    QList<int> ids;
    for (const char* name : {"Adamski", "Bednarz", "Cieślak", "Dudek", "Ewert", "Fijał", "Górski",
             "Hałas", "Igła", "Jankowski"})
        ids.append(f.employee(QString::fromUtf8(name)));
    // '0' at position 71 and '1' at 72; the text ends at 73, so the flags
    // past it stay False.
    QString options(73, QLatin1Char('1'));
    options[70] = QLatin1Char('0');
    options[72] = QLatin1Char('0');
    f.payroll(ids[0], 2023, 3,
        {{"ALGORYTM", 2}, {"PlacaPodstawowa", 4000.5}, {"Premia", 300}, {"DodatDodatek1", 100},
            {"DodatDodatek3", 50}, {"OpcjeEtatow", options}, {"DniPracy", 21}, {"CzasPracy", 8},
            {"Nadliczbowe50Ilosc", 2}, {"Nadliczbowe100Ilosc", 1}});
    f.payroll(ids[9], 2024, 1, {{"ALGORYTM", 0}, {"PlacaPodstawowa", 3000}});
    // March 2023: 23 working days 8-16; 2 days of code 11, 1 day of code 1;
    // an absence from 28 March to 3 April lies in neither month.
    for (int day = 1; day <= 31; ++day) {
        const QDate date(2023, 3, day);
        f.insert(QStringLiteral("f0007Y&D"),
            {{"IDPracownika", ids[0]}, {"TimeIn", QDateTime(date, QTime(8, 0))},
                {"TimeOut", QDateTime(date, QTime(16, 0))},
                {"TypDnia", date.dayOfWeek() >= 6 ? 1 : 0}});
    }
    const auto absence = [&](const QDate& from, const QDate& to, int code) {
        f.insert(QStringLiteral("F0011Y&D"),
            {{"IDPracownika", ids[0]}, {"TimeIn", QDateTime(from, QTime(0, 0))},
                {"TimeOut", QDateTime(to, QTime(23, 0))}, {"TypDnia", code}});
    };
    absence(QDate(2023, 3, 6), QDate(2023, 3, 7), 11);
    absence(QDate(2023, 3, 8), QDate(2023, 3, 8), 1);
    absence(QDate(2023, 3, 28), QDate(2023, 4, 3), 1);

    TfrmExpDoUrlopBo dialog;
    f.messages.expect(QStringLiteral("Eksport zakończył się bez błędów"));
    f.run(dialog, f.out.file(QStringLiteral("Urlopy.xlsx")), QStringLiteral("10"));
    ASSERT_EQ(workbooks(f.out.path()),
        QStringList{QStringLiteral("Urlopy((1)(Adamski-Jankowski)).xlsx")});

    // The payroll datasets keep the last batch: the derived fields.
    dialog.mtEtaty.first();
    EXPECT_EQ(dialog.mtEtaty.recordCount(), 2);
    EXPECT_DOUBLE_EQ(
        dialog.mtEtaty.fieldByName(QStringLiteral("LiczbaGodzinPrzepracowanych")).asFloat(),
        22 * 8 + 3.0);
    EXPECT_DOUBLE_EQ(
        dialog.mtEtaty.fieldByName(QStringLiteral("NormatywnaLiczbaGodzin")).asFloat(), 168);
    EXPECT_TRUE(dialog.mtEtaty.fieldByName(QStringLiteral("DoUrlopu1")).asBoolean());
    EXPECT_FALSE(dialog.mtEtaty.fieldByName(QStringLiteral("DoUrlopu2")).asBoolean());
    EXPECT_TRUE(dialog.mtEtaty.fieldByName(QStringLiteral("DoUrlopu3")).asBoolean());
    EXPECT_FALSE(dialog.mtEtaty.fieldByName(QStringLiteral("DoUrlopu4")).asBoolean());
    EXPECT_TRUE(dialog.mtEtaty.fieldByName(QStringLiteral("DodStaly3")).asBoolean());
    EXPECT_FALSE(dialog.mtEtaty.fieldByName(QStringLiteral("DodStaly1")).asBoolean());
    EXPECT_TRUE(dialog.mtEtaty.fieldByName(QStringLiteral("DodStaly2")).isNull());
    EXPECT_EQ(dialog.mtEtaty.fieldByName(QStringLiteral("DoUrlopu1")).displayText(),
        QStringLiteral("TAK"));
    EXPECT_DOUBLE_EQ(
        dialog.mtEtaty.fieldByName(QStringLiteral("PlacaPodstawowa")).asFloat(), 4000.5);
    EXPECT_EQ(dialog.mtOsoby.recordCount(), 10);
    EXPECT_EQ(dialog.mtOsoby.fieldCount(), 161);
    EXPECT_EQ(dialog.mtEtaty.fieldCount(), 241);
    EXPECT_TRUE(dialog.mtOsoby.fieldByName(QStringLiteral("IDFK")).isNull());
    EXPECT_EQ(dialog.mtOkresy.recordCount(), 12);

    const QString written = f.out.file(QStringLiteral("Urlopy((1)(Adamski-Jankowski)).xlsx"));
    // Kept beside the screenshots for a person to open in a spreadsheet program.
    if (const QString keep = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR"); !keep.isEmpty())
        QFile::copy(written, QDir(keep).filePath(QStringLiteral("leave_export.xlsx")));
    const test::XlsxReadBack book(written);
    ASSERT_TRUE(book.ok()) << book.error().toStdString();
    EXPECT_EQ(book.text("A1"), QStringLiteral("Export składników do podst. urlopu wypoczynkowego"));
    EXPECT_TRUE(book.merges().contains(QStringLiteral("A1:X1")));
    EXPECT_EQ(book.text("B4"), QStringLiteral("Adamski"));
    // Row 5: period 2/2023 without payroll; row 6 its empty line; row 7: 3/2023.
    EXPECT_EQ(book.text("A5"), QStringLiteral("Okres"));
    EXPECT_DOUBLE_EQ(book.cell("C5").number, 2);
    EXPECT_DOUBLE_EQ(book.cell("C7").number, 3);
    EXPECT_EQ(book.text("A8"), QStringLiteral("1"));
    EXPECT_EQ(book.cell("B8").type, QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(book.cell("D8").number, 4000.5);
    EXPECT_DOUBLE_EQ(book.cell("G8").number, 300);
    EXPECT_DOUBLE_EQ(book.cell("W8").number, 22 * 8 + 3.0);
    // Alg 2: no "Nadliczboweall"; DodatDodatek1 counts (to the leave basis,
    // not fixed), DodatDodatek2 does not count, DodatDodatek3 is fixed; the
    // items of the additional list always count.
    EXPECT_EQ(book.cell("X8").formula, QStringLiteral("0+$D8+$F8+$G8+$H8+$R8+$S8+$T8+$U8"));
    EXPECT_EQ(book.style("D8").numberFormat, 4);
}

// Twenty-five employees in batches of ten: three workbooks named by their
// first and last surnames; a failed batch leaves the earlier ones and no
// partial file.
TEST(LeaveExport, BatchesAndFailures)
{
    ExportFirm f;
    QStringList names;
    for (int i = 0; i < 25; ++i) {
        names << QStringLiteral("Nazwisko%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        f.employee(names.last());
    }
    {
        TfrmExpDoUrlopBo dialog;
        f.messages.expect(QStringLiteral("Eksport zakończył się bez błędów"));
        f.run(dialog, f.out.file(QStringLiteral("Urlopy.xlsx")), QStringLiteral("10"));
        EXPECT_EQ(dialog.modalResult(), ui::ModalResult::Yes);
    }
    EXPECT_EQ(workbooks(f.out.path()),
        QStringList({QStringLiteral("Urlopy((1)(Nazwisko01-Nazwisko10)).xlsx"),
            QStringLiteral("Urlopy((2)(Nazwisko11-Nazwisko20)).xlsx"),
            QStringLiteral("Urlopy((3)(Nazwisko21-Nazwisko25)).xlsx")}));
    EXPECT_EQ(
        test::XlsxReadBack(f.out.file(QStringLiteral("Urlopy((3)(Nazwisko21-Nazwisko25)).xlsx")))
            .text("B4"),
        QStringLiteral("Nazwisko21"));

    // A folder that cannot take the workbook.
    {
        TfrmExpDoUrlopBo dialog;
        try {
            f.run(dialog, f.out.file(QStringLiteral("brak/Urlopy.xlsx")), QStringLiteral("10"));
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            // The file and the reason are named.
            const QString target = QDir::toNativeSeparators(
                f.out.file(QStringLiteral("brak/Urlopy((1)(Nazwisko01-Nazwisko10)).xlsx")));
            const QString text = QString::fromUtf8(error.what());
            EXPECT_TRUE(text.startsWith(
                QStringLiteral("Błąd w trakcie zapisywanie eksportu do pliku \"%1\".\n")
                    .arg(target)))
                << text.toStdString();
            EXPECT_TRUE(
                text.contains(QStringLiteral("folder, w którym ma się znaleźć plik, nie istnieje")))
                << text.toStdString();
        }
        EXPECT_EQ(dialog.modalResult(), ui::ModalResult::Yes) << "closes in every case";
    }
    // A missing template.
    QFile::remove(f.bin.file(QStringLiteral("Szablony/XML/UrlpExp.xml")));
    {
        TfrmExpDoUrlopBo dialog;
        try {
            f.run(dialog, f.out.file(QStringLiteral("Inne.xlsx")), QStringLiteral("10"));
            ADD_FAILURE() << "no error";
        } catch (const std::exception& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()),
                QStringLiteral("Błąd w trakcie wykonywania eksportu! Plik %1 nie istnieje")
                    .arg(f.bin.file(QStringLiteral("Szablony/XML/UrlpExp.xml"))));
        }
    }
    EXPECT_EQ(workbooks(f.out.path()).size(), 3);
}
