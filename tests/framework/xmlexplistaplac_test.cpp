/*
 * Runs the payroll list export dialog against a small firm and checks the XML it writes, both as
 * whole texts in windows-1250 and value by value. The fixture fills the firm before each test; a
 * test then changes global settings or adds rows, calls the dialog's OK handler and names the
 * message boxes it expects. The expected texts contain record identifiers and the day of the run,
 * so they depend on the order in which the fixture adds its rows and on its fixed clock. Further
 * tests cover failed exports and how the target path is chosen and remembered.
 */
#include "framework/exchange/dlgxmlexplistaplac.h"
#include "framework/exchange/qwexportimport.h"
#include "framework/exchange/xmlexplistaplac.h"

#include "admin/qvuser.h"
#include "common/firmoptions.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/qw/qwapi.h"
#include "common/qw/qzxmlvirtualdatasetadapter.h"
#include "platform/sys/clock.h"
#include "platform/sys/codepage.h"
#include "platform/xml/schema.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/rows.h"
#include "tests/fixture/sessionfirm.h"
#include "tests/support/sandbox.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The comma operator runs the installation and leaves true as the value, so the seams are set up
// once, during static initialisation. The constant itself is not read.
const bool seamsInstalled = (test::installUiSeams(), true);

// Builds one address as column values. The prefix selects the address kind: an empty one fills
// "Ulica", while "Korens" fills "KorensUlica". Only the town differs between addresses, and it is
// read as UTF-8 because of names such as "Łódź".
QVariantMap address(const char* prefix, const char* town)
{
    const QString p = QString::fromLatin1(prefix);
    return {{p + QStringLiteral("Ulica"), QStringLiteral("Lipowa")},
        {p + QStringLiteral("NumerDomu"), QStringLiteral("7")},
        {p + QStringLiteral("NumerLokalu"), QStringLiteral("2")},
        {p + QStringLiteral("KodPocztowy"), QStringLiteral("00-001")},
        {p + QStringLiteral("Miejscowosc"), QString::fromUtf8(town)},
        {p + QStringLiteral("Wojewodztwo"), QStringLiteral("mazowieckie")},
        {p + QStringLiteral("Kraj"), QStringLiteral("Polska")}};
}

// Joins the maps from left to right; for a key that occurs twice the later map wins. The address
// prefixes keep the three addresses of one employee from overwriting each other.
QVariantMap merged(std::initializer_list<QVariantMap> maps)
{
    QVariantMap all;
    for (const QVariantMap& map : maps)
        all.insert(map);
    return all;
}

// The day the exports run, which the header row carries.
const QDate RunDay(2019, 4, 2);

// March 2019 of one firm with two departments: two lists (an additional one
// entered before the basic one), four employees, their payroll rows, two
// contracts and bills.
class XmlExportTest : public ::testing::Test {
public:
    XmlExportTest()
    {
        // The members are already constructed here, so dir, file and exporter can be used. The old
        // path is kept by hand because the destructor body has to put it back.
        savedBinPath_ = ModuleBinPath;
        ModuleBinPath = dir.path();
        CreateQwApi();
        RegisterExportImportService();
        // The patterns are filled in by the export: with department number 4 and March 2019 this
        // one becomes "04/03/ofp/2019", and the next becomes "Z/03/19".
        CurrentFirmOptions.szListaPodstawowa = QStringLiteral("&&/@@/ofp/$$$$");
        CurrentFirmOptions.szListaZasilkowa = QStringLiteral("Z/@@/$$");
        CurrentFirmOptions.szListaDodatkowa = QStringLiteral("D##/%%");
        // Must be set before a dialog is made, because the dialog takes the initial text of its
        // file field from this option.
        CurrentFirmOptions.edXMLListaPlac = file;
        RightZlecView = true;
        RightEtatView = true;
        exporter.Identyfikator = QStringLiteral("KADRY");
        CurrentUser = &exporter;
    }
    ~XmlExportTest() override
    {
        // Undoes the constructor in reverse: the service goes first, while the QwApi object still
        // exists.
        UnregisterExportImportService();
        ReleaseQwApi();
        ModuleBinPath = savedBinPath_;
    }
    void SetUp() override
    {
        // Insertion order matters: contracts and A_Dzial refer to the departments as 1 and 2,
        // whereas Numer (4 and 7) is what appears in the list numbers.
        add("f0004Y&D",
            {{QStringLiteral("Numer"), 4},
                {QStringLiteral("NazwaGrupy"), QStringLiteral("Biuro")}});
        add("f0004Y&D",
            {{QStringLiteral("Numer"), 7},
                {QStringLiteral("NazwaGrupy"), QStringLiteral("Magazyn")}});
        // Entered first and dated 20 March, so an export that simply took the first list would
        // show the wrong date. The expected date, 31 March, comes from the row with Podstawowa set
        // to 1.
        add("f0012Y&D",
            {{QStringLiteral("Rok"), 2019}, {QStringLiteral("Miesiac"), 3},
                {QStringLiteral("DataWystawienia"), QDate(2019, 3, 20)},
                {QStringLiteral("Podstawowa"), 0}});
        add("f0012Y&D",
            {{QStringLiteral("Rok"), 2019}, {QStringLiteral("Miesiac"), 3},
                {QStringLiteral("DataWystawienia"), QDate(2019, 3, 31)},
                {QStringLiteral("Podstawowa"), 1}});
        // Has all three addresses and a full 26-digit account written with spaces, which exercises
        // the complete contact record.
        kowalski = person("Kowalski", "Jan",
            merged({address("", "Warszawa"), address("Zamiesz", "Radom"), address("Korens", "Łódź"),
                {{QStringLiteral("NIP"), QStringLiteral("123-456-78-90")},
                    {QStringLiteral("BankRachunek"),
                        QStringLiteral("12 3456 7890 1234 5678 9012 3456")},
                    {QStringLiteral("BankNazwa"), QStringLiteral("Bank A")},
                    {QStringLiteral("BankOddzial"), QStringLiteral("I")},
                    {QStringLiteral("BankMiasto"), QStringLiteral("Radom")},
                    {QStringLiteral("BankUlica"), QStringLiteral("Polna")},
                    {QStringLiteral("BankDom"), QStringLiteral("3")}}}));
        // Has only a correspondence address, an account of 24 digits and a bank without a name,
        // for the partly filled contact record.
        nowak = person("Nowak", "Anna",
            merged({address("Korens", "Kielce"),
                {{QStringLiteral("BankRachunek"), QStringLiteral("123456789012345678901234")},
                    {QStringLiteral("BankMiasto"), QStringLiteral("Kielce")}}}));
        // Markup, a control character and a letter windows-1250 lacks.
        wolski = person("Wolski", "Piotr",
            {{QStringLiteral("Ulica"), QString::fromUtf8("Aleja \"Róż\" & <Sad>\x01 N\u00f8rre")}});
        unpaid = person("Zieliński", "Adam", {});

        // One amount for cash, one for a transfer in the second list, and two that test rounding:
        // 50.004 is written as 50, and 0.004 becomes nothing, so it yields no payment.
        payroll(kowalski,
            {{QStringLiteral("Wyplata"), 100.0}, {QStringLiteral("ZPrzelew"), 50.004},
                {QStringLiteral("DodatDowyplaty1"), 0.004}});
        // A payroll row without amounts must put this employee neither on a list nor among the
        // contacts.
        payroll(unpaid, {});
        payroll(nowak,
            {{QStringLiteral("PrzelewWyplaty"), 2500.5}, {QStringLiteral("Wyplata"), 10.0},
                {QStringLiteral("DodatPrzelew1"), 300.0}});
        // The two contracts belong to different departments, so that choosing department 2 leaves
        // just the second one's bill.
        const int mine = contract(wolski, 1);
        const int other = contract(kowalski, 2);
        // The dates sit on the edges of March: 31 March and 1 March belong to the month, 1 April
        // does not.
        bill(mine, wolski, QDate(2019, 3, 31), "U/1/2019");
        bill(mine, wolski, QDate(2019, 4, 1), "U/2/2019");
        bill(other, kowalski, QDate(2019, 3, 1), "U/3/2019");
    }

    // Returns the identifier of the new row, which contract passes on so that bill can refer to
    // it.
    int add(const char* table, const QVariantMap& values)
    {
        return int(
            test::insertRow(firm.session(), firm.firm(), QString::fromLatin1(table), values));
    }
    int person(const char* surname, const char* name, const QVariantMap& more)
    {
        test::Employee e;
        e.nazwisko = QString::fromUtf8(surname);
        e.imiePierwsze = QString::fromUtf8(name);
        e.more = more;
        return int(test::makeEmployee(firm.session(), firm.firm(), e));
    }
    // The employee number is not checked here, which lets a test add a payroll row for someone who
    // does not exist.
    void payroll(int employee, const QVariantMap& amounts)
    {
        test::PayrollRow row;
        row.pracownik = employee;
        row.rok = 2019;
        row.miesiac = 3;
        row.more = amounts;
        test::makePayrollRow(firm.session(), firm.firm(), row);
    }
    int contract(int employee, int department)
    {
        return add("FZlec",
            {{QStringLiteral("Pracownik"), employee}, {QStringLiteral("Dzial"), department},
                {QStringLiteral("Rok"), 2019}, {QStringLiteral("Miesiac"), 3}});
    }
    // The contract number is not checked here either, so a test can add a bill whose contract is
    // missing. The text in NumerUmowy comes back as the bill's NUMER attribute.
    void bill(int contractId, int employee, const QDate& date, const char* number)
    {
        add("FRach_YD",
            {{QStringLiteral("IdUmowy"), contractId}, {QStringLiteral("Pracownik"), employee},
                {QStringLiteral("NumerUmowy"), QString::fromLatin1(number)},
                {QStringLiteral("DataRachunku"), date}, {QStringLiteral("Wyplata"), 812.35},
                {QStringLiteral("Przelew"), 0.0}, {QStringLiteral("PodatekVAT"), 0.0}});
    }

    // Runs the dialog's export with the boxes expected; the file read back.
    xml::Document exportFile(const QStringList& boxes)
    {
        // Each call makes a new dialog, so global settings changed beforehand, such as the path or
        // the department, take effect in it.
        ui::FormPtr<TfrmDlgXMLExpListaPlac> dialog = ui::makeForm<TfrmDlgXMLExpListaPlac>();
        {
            test::MessageResponder responder;
            for (const QString& box : boxes)
                responder.expect(box);
            dialog->bbnOKClick();
            // The bars as the export left them.
            if (!dialog->pgr1->isHidden())
                test::keepScreenshot(dialog.get(), QStringLiteral("xmleksport"));
        }
        // The failing exports come through here too, so the dialog is expected to close with OK
        // whether or not the operation succeeded.
        EXPECT_EQ(dialog->modalResult(), ui::ModalResult::OK);
        xml::Document document;
        // Without a file the document stays empty, which the caller can test. After a failed
        // export this reads whatever file was there before.
        if (QFile::exists(file)) {
            EXPECT_TRUE(document.loadFile(file));
        }
        return document;
    }

    // Declared first so that it is destroyed last, after the firm, the clock and the exporter that
    // CurrentUser points to.
    test::GlobalsSnapshot globals;
    test::SessionFirm firm{2019, 3, 0};
    test::TempDir dir;
    // Built from dir, which therefore has to be declared above it.
    QString file = dir.file(QStringLiteral("lista.xml"));
    // Holds the date at RunDay for the whole life of the fixture, matching the day that
    // expectedText puts into the expected files.
    const sys::FixedClock clock{RunDay};
    TQvUser exporter{nullptr, nullptr};
    int kowalski = 0;
    int nowak = 0;
    int wolski = 0;
    int unpaid = 0;

private:
    QString savedBinPath_;
};

// An exchange file's whole expected text, kept in tests/framework/xmlexport
// one element to a line and indented for reading: the unindented save puts
// the declaration on its own line and the document on the next, so the
// lines after the first are joined without their indentation. The day of
// the run stands there as ${DATA_EKSPORTU}.
QString expectedText(const char* name)
{
    QFile source(QStringLiteral(XML_EXPORT_EXPECTED "/") + QString::fromLatin1(name));
    // An unopened file gives an empty string, which expectFileText reports as a failure instead of
    // comparing against nothing.
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The line break after the declaration is the only one kept inside the text; value(0) also
    // copes with a file that has no lines.
    QString text = lines.value(0) + u'\n';
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines[i];
        // Only leading spaces are dropped. Spaces inside or at the end of a line are part of the
        // expected text, and a tab would be kept as well.
        qsizetype from = 0;
        while (from < line.size() && line[from] == u' ')
            ++from;
        text += QStringView(line).mid(from);
    }
    text += u'\n';
    return text.replace(
        QStringLiteral("${DATA_EKSPORTU}"), RunDay.toString(QStringLiteral("dd-MM-yyyy")));
}

// The written file against its expected text, byte for byte in windows-1250;
// a difference is shown where it begins.
void expectFileText(const QString& file, const char* name)
{
    // The ASSERT checks here leave only this helper; the calling test carries on with its own
    // checks.
    const QString expected = expectedText(name);
    ASSERT_FALSE(expected.isEmpty()) << name;
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = written.readAll();
    // The expected text is encoded rather than the file decoded, so the comparison covers the
    // bytes actually written.
    const QByteArray expectedBytes = sys::encode(expected, sys::CodePage::Windows1250);
    if (bytes == expectedBytes)
        return;
    // Decoding serves the message alone, so that the position is counted in characters.
    const QString actual = sys::decode(bytes, sys::CodePage::Windows1250);
    qsizetype at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    // Shows up to 60 characters before the difference and 100 from it on. A difference at
    // character 45 would start at 0, as the start may not become negative.
    const qsizetype from = std::max<qsizetype>(0, at - 60);
    ADD_FAILURE() << name << ": the texts part at character " << at << "\n  expected: ..."
                  << expected.mid(from, 160).toStdString() << "\n  written:  ..."
                  << actual.mid(from, 160).toStdString();
}

// Returns the values in the order of the names, one for each name, so a row can be compared with a
// single list.
QStringList attributes(const xml::Node& node, const QStringList& names)
{
    QStringList values;
    for (const QString& name : names)
        values << node.attribute(name);
    return values;
}

TEST_F(XmlExportTest, WholeMonth)
{
    // The expected files contain these numbers literally, so a change in the order of the person
    // calls in SetUp stops the test here with a clear reason.
    ASSERT_EQ((QList<int>{kowalski, nowak, wolski, unpaid}), (QList<int>{1, 2, 3, 4}))
        << "the identifiers the expected texts name";
    const xml::Document document = exportFile({QStringLiteral("Operacja zakończona pomyślnie")});
    ASSERT_FALSE(document.isEmpty());
    expectFileText(file, "miesiac.xml");
    const xml::Node header = document.node().selectFirst(QStringLiteral("QUVO_QW/EXPORT"));
    ASSERT_FALSE(header.isNull());
    // Lists, their employees and payments.
    const QList<xml::Node> lists = header.select(QStringLiteral("LISTAPLAC/WIERSZ"));
    ASSERT_EQ(lists.size(), 3);
    const QStringList fields{QStringLiteral("ID"), QStringLiteral("NUMER"),
        QStringLiteral("DATA_WYSTAWIENIA"), QStringLiteral("TYP")};
    EXPECT_EQ(attributes(lists[0], fields), (QStringList{"1", "04/03/ofp/2019", "31-03-2019", "P"}))
        << "the basic list's date and the working department's number";
    EXPECT_EQ(attributes(lists[1], fields), (QStringList{"2", "Z/03/19", "31-03-2019", "Z"}));
    EXPECT_EQ(attributes(lists[2], fields), (QStringList{"3", "D0/01", "31-03-2019", "D"}));
    // Turns each payment of one list into a line such as "1 G 100". The argument is the position
    // in lists, which is one less than the list's ID.
    const auto paid = [&](int list) {
        QStringList result;
        for (const xml::Node& row :
            lists[list].select(QStringLiteral("PRACOWNICY/WIERSZ/ZAPLATA/WIERSZ")))
            result << attributes(row,
                {QStringLiteral("ID"), QStringLiteral("RODZAJZAPLATY"), QStringLiteral("WARTOSC")})
                          .join(u' ');
        return result;
    };
    const QString k = QString::number(kowalski);
    const QString n = QString::number(nowak);
    // Wyplata gives the G entries and PrzelewWyplaty the P entry. An employee with both has two
    // rows, and the decimal sign is a comma: 2500.5 becomes "2500,5".
    EXPECT_EQ(paid(0), (QStringList{k + " G 100", n + " G 10", n + " P 2500,5"}));
    EXPECT_EQ(paid(1), (QStringList{k + " P 50"}));
    EXPECT_EQ(paid(2), (QStringList{n + " P 300"})) << "0.004 rounds to nothing";
    // An employee without a payment on a list is left out of it entirely, so only one remains
    // here.
    EXPECT_EQ(lists[1].select(QStringLiteral("PRACOWNICY/WIERSZ")).size(), 1);

    // Bills of the month: the last day in, the next month out.
    const QList<xml::Node> bills = header.select(QStringLiteral("RACHUNKI/WIERSZ"));
    ASSERT_EQ(bills.size(), 2);
    EXPECT_EQ(bills[0].attribute(QStringLiteral("NUMER")), QStringLiteral("U/1/2019"));
    EXPECT_EQ(bills[0].attribute(QStringLiteral("DATA_WYSTAWIENIA")), QStringLiteral("31-03-2019"));
    EXPECT_EQ(bills[0].attribute(QStringLiteral("GOTOWKA")), QStringLiteral("812,35"));
    EXPECT_EQ(bills[1].attribute(QStringLiteral("NUMER")), QStringLiteral("U/3/2019"));

    // Contacts once each, in the order of first appearance.
    const QList<xml::Node> contacts = header.select(QStringLiteral("KONTAKTY/WIERSZ"));
    QStringList ids;
    for (const xml::Node& c : contacts)
        ids << c.attribute(QStringLiteral("ID"));
    // The first employee has payments and a bill yet appears once; the third gets in through a
    // bill alone, and the unpaid one is absent.
    EXPECT_EQ(ids, (QStringList{k, n, QString::number(wolski)}));
    const xml::Node jan = contacts[0];
    EXPECT_EQ(jan.attribute(QStringLiteral("NAZWA_PELNA")), QStringLiteral("Jan Kowalski"));
    EXPECT_EQ(jan.attribute(QStringLiteral("ID_ADRESU_DOMYSLNEGO")), QStringLiteral("1"));
    EXPECT_EQ(jan.attribute(QStringLiteral("NIP")), QStringLiteral("123-456-78-90"));
    QStringList kinds;
    for (const xml::Node& a : jan.select(QStringLiteral("ADRESY/WIERSZ")))
        kinds << a.attribute(QStringLiteral("ID")) + u' '
                + a.attribute(QStringLiteral("NAZWA_TYPU"));
    EXPECT_EQ(kinds,
        (QStringList{"1 Adres zameldowania", "2 Adres zamieszkania", "3 Adres do korespondencji"}));
    const xml::Node account = jan.selectFirst(QStringLiteral("RACHUNKI_BANKOWE/WIERSZ"));
    // Without its spaces the account starts 12 34567890, and the NRB holds the eight digits after
    // the first two.
    EXPECT_EQ(account.attribute(QStringLiteral("NRB")), QStringLiteral("34567890"));
    EXPECT_EQ(
        account.attribute(QStringLiteral("NAZWA_BANKU")), QStringLiteral("Bank A o/I w Radom"));
    EXPECT_EQ(account.attribute(QStringLiteral("ADRES_BANKU")), QStringLiteral("Polna 3"));
    EXPECT_EQ(account.attribute(QStringLiteral("ID_KONTRAHENTA")), k);
    const xml::Node anna = contacts[1];
    // No address without a prefix exists, so there is no default address, although the
    // correspondence address below is still numbered from 1.
    EXPECT_EQ(anna.attribute(QStringLiteral("ID_ADRESU_DOMYSLNEGO")), QString());
    const QList<xml::Node> annaAddresses = anna.select(QStringLiteral("ADRESY/WIERSZ"));
    ASSERT_EQ(annaAddresses.size(), 1);
    EXPECT_EQ(annaAddresses[0].attribute(QStringLiteral("ID")), QStringLiteral("1"));
    const xml::Node annaAccount = anna.selectFirst(QStringLiteral("RACHUNKI_BANKOWE/WIERSZ"));
    // The account has 24 digits instead of 26, so the marker stands in place of a number.
    EXPECT_EQ(annaAccount.attribute(QStringLiteral("NRB")), QStringLiteral("[BRAK]"));
    // The leading space remains because the bank's name is empty and the town is still appended.
    EXPECT_EQ(annaAccount.attribute(QStringLiteral("NAZWA_BANKU")), QStringLiteral(" w Kielce"));
    // An employee without bank data gets no accounts element at all, not an empty one.
    EXPECT_TRUE(contacts[2].select(QStringLiteral("RACHUNKI_BANKOWE")).isEmpty());
    EXPECT_TRUE(header.select(QStringLiteral("RACHUNKI_BANKOWE")).isEmpty());

    // The file passes our schema of the four layouts and xmllint.
    xml::Schema schema;
    xml::ParseError error;
    ASSERT_TRUE(schema.loadFile(QStringLiteral(XML_EXCHANGE_XSD), &error))
        << error.reason.toStdString();
    EXPECT_TRUE(schema.validate(document, &error)) << error.reason.toStdString();
    QProcess lint;
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file});
    // Also fails when xmllint cannot be started, so the test needs that program on the path.
    ASSERT_TRUE(lint.waitForFinished());
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    // Read back through the adapter: the contacts' dataset over the file.
    auto* adapter = new TQzXMLVirtualDataSetAdapter;
    // The dataset takes this pointer as its adapter; the plain one is kept because LoadFromFile is
    // called on the concrete class.
    const QwPtr<IQzVirtualDataSetAdapter> held(adapter);
    adapter->LoadFromFile(file);
    TQwVirtualDataset read(QStringLiteral("vdstRead"));
    // The path leads to the element that holds the rows, ElementName names one row, and the field
    // names are those of the row's attributes.
    read.RootElementName = QStringLiteral("QUVO_QW/EXPORT/KONTAKTY");
    read.ElementName = QStringLiteral("WIERSZ");
    read.addField(db::FieldDef::data(QStringLiteral("ID"), db::FieldType::Integer));
    read.addField(db::FieldDef::data(QStringLiteral("NAZWA_PELNA"), db::FieldType::String, 200));
    read.addField(db::FieldDef::data(QStringLiteral("AKWIZYTOR"), db::FieldType::Boolean));
    read.Adapter = held;
    read.open();
    EXPECT_EQ(read.recordCount(), 3);
    // Record numbers start at 1, so 2 is the second contact in the file.
    read.setRecNo(2);
    EXPECT_EQ(read.fieldByName(QStringLiteral("ID")).asInteger(), nowak);
    EXPECT_EQ(
        read.fieldByName(QStringLiteral("NAZWA_PELNA")).asString(), QStringLiteral("Anna Nowak"));
    EXPECT_FALSE(read.fieldByName(QStringLiteral("AKWIZYTOR")).asBoolean());
}

TEST_F(XmlExportTest, DepartmentAndChoices)
{
    A_Dzial = 2;
    ui::FormPtr<TfrmDlgXMLExpListaPlac> probe = ui::makeForm<TfrmDlgXMLExpListaPlac>();
    EXPECT_TRUE(probe->cbxListaPlatnicza->isEnabled());
    EXPECT_EQ(probe->edtXMLFile->text(), file);
    // The probe only shows the initial state; exportFile makes a dialog of its own.
    probe.reset();
    // Only the bill whose contract is of department 2; the payroll rows are
    // of department 1, so the lists have no employees.
    xml::Document document = exportFile({QStringLiteral("Operacja zakończona pomyślnie")});
    expectFileText(file, "dzial.xml");
    const xml::Node header = document.node().selectFirst(QStringLiteral("QUVO_QW/EXPORT"));
    EXPECT_EQ(header.select(QStringLiteral("LISTAPLAC/WIERSZ")).size(), 3);
    EXPECT_TRUE(header.select(QStringLiteral("LISTAPLAC/WIERSZ/PRACOWNICY")).isEmpty());
    const QList<xml::Node> bills = header.select(QStringLiteral("RACHUNKI/WIERSZ"));
    ASSERT_EQ(bills.size(), 1);
    EXPECT_EQ(bills[0].attribute(QStringLiteral("NUMER")), QStringLiteral("U/3/2019"));

    // A month without a list: no lists, two stages.
    A_Dzial = 1;
    A_Miesiac = 4;
    ui::FormPtr<TfrmDlgXMLExpListaPlac> dialog = ui::makeForm<TfrmDlgXMLExpListaPlac>();
    EXPECT_FALSE(dialog->cbxListaPlatnicza->isEnabled());
    // The dialog is driven directly here because this box must be cleared before the click. The
    // bill of 1 April belongs to a contract of department 1, so without this the month would have
    // a bill to export.
    dialog->cbxRachunki->setChecked(false);
    {
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Operacja zakończona pomyślnie"));
        dialog->bbnOKClick();
    }
    EXPECT_EQ(dialog->pgr1->maximum(), 1) << "only the contacts";
    expectFileText(file, "kwiecien.xml");
    // Starts from an empty document so that nothing of the previous export can satisfy the checks
    // below.
    document = xml::Document();
    ASSERT_TRUE(document.loadFile(file));
    EXPECT_TRUE(document.node().select(QStringLiteral("QUVO_QW/EXPORT/LISTAPLAC")).isEmpty());
    EXPECT_TRUE(document.node().select(QStringLiteral("QUVO_QW/EXPORT/RACHUNKI")).isEmpty());
    EXPECT_FALSE(document.node().selectFirst(QStringLiteral("QUVO_QW/EXPORT/METADANE")).isNull());
}

TEST_F(XmlExportTest, FailuresWriteNothing)
{
    struct Case {
        const char* what;
        // Receives the fixture by reference, since these functions capture nothing; this works
        // because the fixture's members are public.
        std::function<void(XmlExportTest&)> arrange;
        QStringList boxes;
    };
    const QString failed = QStringLiteral("Operacja nie powiodła się");
    const QString saveError = QStringLiteral("Nie udał się zapis danych do pliku.");
    const Case cases[] = {
        {"missing folder",
            [](XmlExportTest& t) {
                CurrentFirmOptions.edXMLListaPlac = t.dir.file(QStringLiteral("brak/a.xml"));
            },
            {saveError, failed}},
        // The rows added below stay: each case fails before the next one's rows matter.
        {"missing employee",
            [](XmlExportTest& t) {
                t.payroll(4321, {{QStringLiteral("Wyplata"), 5.0}});
            },
            {QStringLiteral("Brak pracownika o identyfikatorze 4321"), failed}},
        {"bill without contract",
            [](XmlExportTest& t) { t.bill(999, t.wolski, QDate(2019, 3, 5), "U/9/2019"); },
            {QStringLiteral("Bład."), failed}},
    };
    for (const Case& c : cases) {
        // Taken anew for each case so that the path changed by the first one does not carry over
        // to the next.
        test::GlobalsSnapshot kept;
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // A recognisable old content shows that a failed export neither overwrites nor empties the
        // file.
        old.write("<stary/>");
        old.close();
        c.arrange(*this);
        exportFile(c.boxes);
        QFile after(file);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), QByteArray("<stary/>")) << c.what;
        QwPtr<IQwUnknown> engine;
        QwApi->GetInterface(ExportImportServiceGuid, engine);
        // A failure must also end the export in the shared service, or it would still count as
        // active afterwards.
        EXPECT_FALSE(qwCast<IQwExportImport>(engine)->IsActive()) << c.what;
    }
}

// The save dialog proposes the field's file; a path of another system
// ("C:\export.xml") becomes its file name in the user's folder.
TEST_F(XmlExportTest, FileChosenInTheDialog)
{
    CurrentFirmOptions.edXMLListaPlac = QStringLiteral("C:\\export.xml");
    ui::FormPtr<TfrmDlgXMLExpListaPlac> dialog = ui::makeForm<TfrmDlgXMLExpListaPlac>();
    QList<SaveDialogRequest> asked;
    QString answer = dir.file(QStringLiteral("wybrany.xml"));
    // The handler captures asked and answer by reference, so changing answer later changes the
    // next reply.
    const SaveDialogHandler previous = SetSaveDialogHandler([&](const SaveDialogRequest& r) {
        asked << r;
        return answer;
    });
    dialog->sbnEksploratorClick();
    EXPECT_EQ(dialog->edtXMLFile->text(), answer);
    // An empty answer stands for a cancelled dialog, after which the field must keep its text.
    answer.clear();
    dialog->edtXMLFile->setText(QStringLiteral("/inny/plik.xml"));
    dialog->sbnEksploratorClick();
    // Put back before the locals it refers to go out of scope. Only EXPECT checks stand in
    // between, as a failing ASSERT would leave the test with the handler still installed.
    SetSaveDialogHandler(previous);
    EXPECT_EQ(dialog->edtXMLFile->text(), QStringLiteral("/inny/plik.xml"));
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].title, QStringLiteral("Wybór katalogu dla eksportu ..."));
    EXPECT_EQ(asked[0].fileName, QDir::home().filePath(QStringLiteral("export.xml")));
    EXPECT_EQ(asked[1].fileName, QStringLiteral("/inny/plik.xml"));
}

// A path typed (or pasted) into the field is where the export writes, and
// it becomes the firm's option, where the next export starts. An empty field
// or a path of another system ("C:\export.xml") writes into the user's folder.
TEST_F(XmlExportTest, ATypedPathIsExportedToAndKept)
{
    person("Kowalski", "Jan", {});
    const QString typed = dir.file(QStringLiteral("wpisany.xml"));
    const QString home = QDir::home().filePath(QStringLiteral("export.xml"));
    const struct {
        QString field;
        QString written;
    } cases[] = {{typed, typed}, {QStringLiteral("C:\\export.xml"), home}, {QString(), home}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        // Two cases write to the same file in the home folder, so it is removed first; otherwise
        // the file left by one would let the next pass.
        QFile::remove(c.written);
        ui::FormPtr<TfrmDlgXMLExpListaPlac> dialog = ui::makeForm<TfrmDlgXMLExpListaPlac>();
        // The field opens with the path kept by the previous pass, so it is selected for the typed
        // text to replace it.
        dialog->edtXMLFile->selectAll();
        if (c.field.isEmpty())
            dialog->edtXMLFile->clear();
        else
            test::typeText(dialog->edtXMLFile, c.field);
        ASSERT_EQ(dialog->edtXMLFile->text(), c.field);
        {
            test::MessageResponder responder;
            responder.expect(QStringLiteral("Operacja zakończona pomyślnie"));
            dialog->bbnOKClick();
        }
        EXPECT_TRUE(QFile::exists(c.written));
        EXPECT_EQ(CurrentFirmOptions.edXMLListaPlac, c.written);
        // Loads the options again from the database, which shows that the path was stored and not
        // just changed in memory.
        FirmOptions stored;
        stored.load(FirmDbPath);
        EXPECT_EQ(stored.edXMLListaPlac, c.written);
        ui::FormPtr<TfrmDlgXMLExpListaPlac> next = ui::makeForm<TfrmDlgXMLExpListaPlac>();
        EXPECT_EQ(next->edtXMLFile->text(), c.written);
    }
}

} // namespace
