/*
 * Fills document templates from rows in the test database and reads the resulting text back. Most
 * tests go the same way: add the employee, contract or other rows, write a small template or
 * extract the default one, create the form with the ids, start the fill with FormActivate or
 * RefreshDocument, and check RichEdit1. The small templates hold one placeholder per line behind
 * its name, which lets the document be read as a map. The last tests cover a missing row, a
 * template that is gone or unreadable, and a report printed without a fill.
 */
#include "rtf/reprtfrepfirmapracownik.h"
#include "rtf/repswiadectwopracynt.h"
#include "rtf/repumowaopracezastepstwo.h"
#include "rtf/rupumowaoprace.h"
#include "rtf/wupumowaoprace.h"
#include "tests/rtf/rtffixture.h"
#include "tests/support/reporttext.h"

namespace {

// Adds a round trip to the document fixture: templateOf() writes lines that values() splits again,
// so the two have to agree on the name=value layout.
class FillTest : public rtftest::DocumentTest {
protected:
    // A template of the kind holding each of `names` as "{name}" on a line of
    // its own, prefixed with the name and "=".
    QString templateOf(const TfrmRepRtfRepClass& kind, const QStringList& names)
    {
        // Braces delimit groups in RTF, so the literal ones are escaped: FirmaNIP becomes
        // FirmaNIP=\{FirmaNIP\}\par followed by a blank, which ends the control word and is not
        // printed. Names have to fit Latin-1, or toLatin1() would lose characters.
        QByteArray body;
        for (const QString& name : names)
            body += name.toLatin1() + "=\\{" + name.toLatin1() + "\\}\\par ";
        return writeTemplate(kind, "Test.rtf", body);
    }
    // name -> value, read back from the filled document.
    static QMap<QString, QString> values(const QTextDocument& document)
    {
        QMap<QString, QString> map;
        for (const QString& line : document.toPlainText().split('\n')) {
            // Only the first "=" separates, so a value may hold more of them. Lines without a name
            // in front, such as an empty last paragraph, are skipped. A value reaches only to the
            // end of its line.
            const qsizetype eq = line.indexOf('=');
            if (eq > 0)
                map.insert(line.left(eq), line.mid(eq + 1));
        }
        return map;
    }
    // The first name is fixed to Zofia, and `more` sets further columns by their database names.
    // The returned id is what contract, termination and certificate rows refer to.
    qint64 employee(const QString& nazwisko, const QVariantMap& more = {})
    {
        return addEmployee({.nazwisko = nazwisko, .imiePierwsze = "Zofia", .more = more});
    }
};

TEST_F(FillTest, FirmAndEmployeePlaceholders)
{
    // Columns and placeholders do not always share a name: Dzielnica feeds PracownikGmina, and
    // KorensMiejscowosc feeds PracownikMiejscowoscKor. The columns of the residential address stay
    // unset.
    const qint64 id = employee("Żółkiewska",
        {{"ImieDrugie", "Łucja"}, {"ImieOjca", "Ścibor"}, {"ImieMatki", "Ewa"},
            {"DataUrodzenia", QDate(1980, 2, 29)}, {"MiejsceUrodzenia", "Gdańsk"},
            {"NIP", "123-456-78-90"}, {"Pesel", "80022912345"}, {"DowodOsobisty", "ABC123456"},
            {"Wojewodztwo", "łódzkie"}, {"Dzielnica", "Bałuty"}, {"Ulica", "{FirmaNIP} \\ul"},
            {"NumerDomu", "7"}, {"KorensMiejscowosc", "Kraków"}});
    const QString file = templateOf(TfrmRepRtfRepFirmaPracownik::Class,
        {"FirmaNazwa", "FirmaNazwaSkrocona", "FirmaUlica", "FirmaDom", "FirmaLokal",
            "FirmaKodPocztowy", "FirmaMiejscowosc", "FirmaNIP", "FirmaRegon", "FirmaEKD",
            "PracownikImie", "PracownikImieDrugie", "PracownikNazwisko", "PracownikImieOjca",
            "PracownikImieMatki", "PracownikDataUr", "PracownikMiejsceUr", "PracownikNIP",
            "PracownikPESEL", "PracownikDowodOsob", "PracownikWojewodztwo", "PracownikGmina",
            "PracownikUlica", "PracownikDom", "PracownikMiejscowoscZam", "PracownikUlicaZam",
            "PracownikMiejscowoscKor", "NumerUmowy", "DataDzisiejsza"});
    ui::FormPtr<TfrmRepRtfRepFirmaPracownik> form(
        ui::createForm<TfrmRepRtfRepFirmaPracownik>(nullptr, file, 0));
    // The form was created with employee 0, so the id has to be set before RefreshDocument does
    // the fill.
    form->SetPracownikId(int(id));
    form->RefreshDocument();
    const auto v = values(form->RichEdit1);
    const QMap<QString, QString> expected
        = {{"FirmaNazwa", "Przedsiębiorstwo Łączności Źródłowej Sp. z o.o."},
            {"FirmaNazwaSkrocona", "PŁŹ"}, {"FirmaUlica", "Świętokrzyska"}, {"FirmaDom", "12"},
            {"FirmaLokal", "3a"}, {"FirmaKodPocztowy", "00-950"}, {"FirmaMiejscowosc", "Łódź"},
            {"FirmaNIP", "111-222-33-44"}, {"FirmaRegon", "123456785"}, {"FirmaEKD", "74.14"},
            {"PracownikImie", "Zofia"}, {"PracownikImieDrugie", "Łucja"},
            {"PracownikNazwisko", "Żółkiewska"}, {"PracownikImieOjca", "Ścibor"},
            {"PracownikImieMatki", "Ewa"}, {"PracownikDataUr", "29-02-1980"},
            {"PracownikMiejsceUr", "Gdańsk"}, {"PracownikNIP", "123-456-78-90"},
            {"PracownikPESEL", "80022912345"}, {"PracownikDowodOsob", "ABC123456"},
            {"PracownikWojewodztwo", "łódzkie"}, {"PracownikGmina", "Bałuty"},
            // A value holding a placeholder prints as typed, even one filled before.
            {"PracownikUlica", "{FirmaNIP} \\ul"}, {"PracownikDom", "7"},
            // No residential address: empty, not the placeholder.
            {"PracownikMiejscowoscZam", ""}, {"PracownikUlicaZam", ""},
            {"PracownikMiejscowoscKor", "Kraków"},
            // Another kind's placeholder stays.
            {"NumerUmowy", "{NumerUmowy}"}, {"DataDzisiejsza", "06-05-2024"}};
    // Comparing the whole map also catches a line that is missing, extra or renamed. The firm's
    // values are not set in this test and come from the fixture. DataDzisiejsza matches only while
    // the program's current date reads 6 May 2024.
    EXPECT_EQ(v, expected);

    // The same form refilled for an employee without a row: every employee
    // placeholder empty.
    form->SetPracownikId(999);
    // The second fill has to start from the template again: the first one replaced the
    // placeholders, so working on the old text would leave Żółkiewska in place. The firm's fields
    // do not depend on the employee and are still filled.
    form->RefreshDocument();
    EXPECT_EQ(values(form->RichEdit1).value("PracownikNazwisko"), "");
    EXPECT_EQ(values(form->RichEdit1).value("FirmaMiejscowosc"), "Łódź");
    // This kind fills its document without giving qryMain a statement.
    EXPECT_TRUE(form->qryMain.sql().isEmpty());
}

TEST_F(FillTest, ContractAndReplacedEmployee)
{
    const qint64 worker = employee("Nowak");
    const qint64 replaced = employee("Wiśniewska", {{"Ulica", "Długa"}});
    // The contract row names both people, IDPracownika for the worker and ZastepstwoZaID for the
    // one replaced. The form still receives all three ids as arguments.
    const qint64 contract = addFirmRow("f0009Y&D",
        {{"IDPracownika", worker}, {"DataZawarciaUmowy", QDate(2024, 4, 30)},
            {"OsobaZawierajaca", "Prezes|Zarządu"}, {"RodzajUmowy", "księgowa"},
            {"OkresZatrudnienia", "na czas nieobecności"}, {"LimitGodzin", 2.5},
            {"ZastepstwoZaID", replaced}});
    // The column's name holds a blank.
    session->execSql("UPDATE \"f0009Y&D\" SET \"Inne warunki\" = :w WHERE IDKey = :k",
        {{"w", "premia|kwartalna"}, {"k", contract}}, firm);
    const QStringList names = {"DataZawarciaUmowy", "ReprezentantFirmy", "RodzajUmowionejPracy",
        "InneWarunki", "OkresZastepstwa", "LimitGodzin", "DataWystawienia", "ZastepowanyNazwisko",
        "ZastepowanyUlica", "PracownikNazwisko"};
    // Written under the ordinary contract's kind, yet read by the replacement form, which is
    // handed the path of the file itself.
    const QString file = templateOf(TfrmRepUmowaOPrace::Class, names);
    ui::FormPtr<TfrmRepUmowaOPraceZastepstwo> form(ui::createForm<TfrmRepUmowaOPraceZastepstwo>(
        nullptr, file, int(replaced), int(worker), int(contract)));
    form->FormActivate();
    auto v = values(form->RichEdit1);
    EXPECT_EQ(v.value("DataZawarciaUmowy"), "30-04-2024");
    // A "|" inside a stored text prints as a blank; "Inne warunki" below follows the same rule.
    EXPECT_EQ(v.value("ReprezentantFirmy"), "Prezes Zarządu");
    EXPECT_EQ(v.value("RodzajUmowionejPracy"), "księgowa");
    EXPECT_EQ(v.value("InneWarunki"), "premia kwartalna");
    // The replacement period has no column of its own here: it is taken from the contract's
    // OkresZatrudnienia.
    EXPECT_EQ(v.value("OkresZastepstwa"), "na czas nieobecności");
    // Numbers print with a decimal comma. A whole number has no decimals, as the 40 in the default
    // template's test shows.
    EXPECT_EQ(v.value("LimitGodzin"), "2,5");
    // The row has no issue date, so the placeholder is removed and nothing takes its place.
    EXPECT_EQ(v.value("DataWystawienia"), "");
    EXPECT_EQ(v.value("ZastepowanyNazwisko"), "Wiśniewska");
    EXPECT_EQ(v.value("ZastepowanyUlica"), "Długa");
    EXPECT_EQ(v.value("PracownikNazwisko"), "Nowak");

    // An ordinary contract through the replacement kind: no replaced employee.
    form->ZastepowanyId = 0;
    // The changed id takes effect with the next fill of the same form. With 0 the replaced
    // person's fields must be cleared and the worker's kept, so the earlier Wiśniewska must not
    // survive.
    form->FormActivate();
    v = values(form->RichEdit1);
    EXPECT_EQ(v.value("ZastepowanyNazwisko"), "");
    EXPECT_EQ(v.value("PracownikNazwisko"), "Nowak");
}

// The employment contract's default template from a contract and an employee
// holding every field it names: each prints, none stays a placeholder, and
// the employee is addressed the same way whatever the sex.
TEST_F(FillTest, DefaultContractTemplateFillsEveryField)
{
    const qint64 worker = employee("Nowak",
        {{"ImieDrugie", "Maria"}, {"ImieOjca", "Jan"}, {"ImieMatki", "Ewa"},
            {"DataUrodzenia", QDate(1980, 2, 29)}, {"MiejsceUrodzenia", "Gdańsk"},
            {"NIP", "123-456-78-90"}, {"Pesel", "80022912345"}, {"Ulica", "Polna"},
            {"NumerDomu", "5"}, {"NumerLokalu", "7"}, {"KodPocztowy", "90-001"},
            {"Miejscowosc", "Łódź"}, {"Poczta", "Łódź 1"}, {"Dzielnica", "Bałuty"},
            {"Powiat", "łódzki"}, {"Wojewodztwo", "łódzkie"}, {"Telefon", "111"}});
    const qint64 contract = addFirmRow("f0009Y&D",
        {{"IDPracownika", worker}, {"DataWystawienia", QDate(2024, 4, 29)},
            {"DataZawarciaUmowy", QDate(2024, 4, 30)}, {"MiejsceZawarciaUmowy", "Sopot"},
            {"OsobaZawierajaca", "Prezes|Zarządu"}, {"CzasWykonywanejPracy", "czas nieokreślony"},
            {"RodzajUmowy", "księgowa"}, {"MiejscePracy", "biuro|Sopot"},
            {"WymiarPracy", "pełny etat"}, {"Wynagrodzenie", "4 000,00 zł|miesięcznie"},
            {"DzienRozpoczeciaPracy", QDate(2024, 5, 2)}, {"LimitGodzin", 40},
            {"POWOD_ZATRUDNIENIA", "nowe stanowisko"}});
    session->execSql("UPDATE \"f0009Y&D\" SET \"Inne warunki\" = :w WHERE IDKey = :k",
        {{"w", "premia"}, {"k", contract}}, firm);
    // TemplatePath gives the file of the kind's template "Podstawowy", and ExtractDefaultTemplate
    // writes the default there. A failure ends the test at once, since the form would have nothing
    // to fill.
    const QString file = TemplatePath(TfrmRepUmowaOPrace::Class, "Podstawowy");
    ASSERT_TRUE(ExtractDefaultTemplate(TfrmRepUmowaOPrace::Class, file));
    ui::FormPtr<TfrmRepUmowaOPraceZastepstwo> form(
        ui::createForm<TfrmRepUmowaOPraceZastepstwo>(nullptr, file, 0, int(worker), int(contract)));
    form->FormActivate();
    const QString document = text(form->RichEdit1);
    // An unreplaced placeholder keeps its brace, so one search covers them all. That works because
    // none of the values stored above contains a brace.
    EXPECT_FALSE(document.contains('{')) << document.toStdString();
    // Most of these texts join words of the template to a value, so a value in the wrong place
    // fails as well. In "na czas nieokreślony." the "na" and the full stop belong to the template
    // and the rest to CzasWykonywanejPracy. "Polna 5 7" is the street, house and flat number set
    // apart by blanks.
    for (const char* value : {"Sopot, dnia 29-04-2024", "Przedsiębiorstwo Łączności Źródłowej",
             "Świętokrzyska", "00-950 Łódź", "REGON: 123456785   EKD: 74.14   NIP: 111-222-33-44",
             "zawarta w dniu 30-04-2024", "reprezentowaną przez Prezes Zarządu",
             "pracownikiem: Zofia Maria Nowak, imię ojca: Jan, data urodzenia: 29-02-1980",
             "na czas nieokreślony.", "rodzaj umówionej pracy: księgowa",
             "miejsce wykonywania pracy: biuro Sopot", "wymiar czasu pracy: pełny etat",
             "wynagrodzenie: 4 000,00 zł miesięcznie", "inne warunki zatrudnienia: premia",
             "art. 151 § 5 Kodeksu pracy): 40", "przyczyna zawarcia umowy: nowe stanowisko",
             "Termin rozpoczęcia pracy: 02-05-2024.", "PESEL: 80022912345   NIP: 123-456-78-90",
             "Imię matki: Ewa   Miejsce urodzenia: Gdańsk",
             "Adres zameldowania: Polna 5 7, 90-001 Łódź, poczta Łódź 1",
             "gmina Bałuty, powiat łódzki, województwo łódzkie, telefon 111"})
        EXPECT_TRUE(document.contains(QString::fromUtf8(value))) << value << "\n"
                                                                 << document.toStdString();
    // Polish forms for a man and for a woman. Finding either one would mean the wording fits only
    // one sex.
    for (const char* bySex : {"Panem", "Panią", "synem", "córką"})
        EXPECT_FALSE(document.contains(QString::fromUtf8(bySex))) << bySex;
}

TEST_F(FillTest, TerminationReasonAndConciliationBoard)
{
    const qint64 worker = employee("Kowalczyk");
    const qint64 contract = addFirmRow("f0009Y&D", {{"IDPracownika", worker}});
    const QStringList names = {"rupDataWystawienia", "rupMiejsceWystawienia", "OkresWypowiedzenia",
        "DataKonca", "Przyczyna", "SiedzibaSadu", "KomisjaPojednawcza", "PracownikNazwisko"};
    const QString file = templateOf(TTFrmRUPUmowaOPrace::Class, names);
    struct Case {
        QVariant board;
        QString expected;
    };
    // Only "T" prints the conciliation board's text; "N" and a null column both print nothing.
    const Case cases[] = {{"T", KomisjaPojednawczaText}, {"N", ""}, {QVariant(), ""}};
    for (const Case& c : cases) {
        // Each case adds its own row for the same employee and contract, so the form has to pick
        // the termination by the id passed last, not by the employee.
        const qint64 id = addFirmRow("F0016Y&D",
            {{"PRAC_ID", worker}, {"UMOWA_ID", contract}, {"DATA_WYST", QDate(2024, 5, 2)},
                {"MIEJSCE_WYST", "Łódź"}, {"OKRES_WYP", "1 miesiąc"},
                {"UPLYW_DNIA", QDate(2024, 6, 30)}, {"PRZYCZ_1", "likwidacja"}, {"PRZYCZ_2", ""},
                {"PRZYCZ_3", "stanowiska"}, {"SIEDZIBA_SADU", "Łodzi"},
                {"KomisjaPojednawcza", c.board}});
        ui::FormPtr<TTFrmRUPUmowaOPrace> form(ui::createForm<TTFrmRUPUmowaOPrace>(
            nullptr, file, int(worker), int(contract), int(id)));
        form->FormActivate();
        const auto v = values(form->RichEdit1);
        EXPECT_EQ(v.value("rupDataWystawienia"), "02-05-2024");
        EXPECT_EQ(v.value("rupMiejsceWystawienia"), "Łódź");
        EXPECT_EQ(v.value("OkresWypowiedzenia"), "1 miesiąc");
        EXPECT_EQ(v.value("DataKonca"), "30-06-2024");
        // The three reason columns are joined with single blanks and an empty one is not skipped:
        // "likwidacja", "" and "stanowiska" give two blanks in the middle.
        EXPECT_EQ(v.value("Przyczyna"), "likwidacja  stanowiska");
        EXPECT_EQ(v.value("SiedzibaSadu"), "Łodzi");
        EXPECT_EQ(v.value("KomisjaPojednawcza"), c.expected);
        EXPECT_EQ(v.value("PracownikNazwisko"), "Kowalczyk");
    }
    // A termination id without a row.
    ui::FormPtr<TTFrmRUPUmowaOPrace> missing(
        ui::createForm<TTFrmRUPUmowaOPrace>(nullptr, file, int(worker), int(contract), 999));
    missing->FormActivate();
    // Without a row the fill does not fail. The three reasons are empty and only the two joining
    // blanks remain.
    EXPECT_EQ(values(missing->RichEdit1).value("Przyczyna"), "  ");
    EXPECT_EQ(values(missing->RichEdit1).value("KomisjaPojednawcza"), "");
}

TEST_F(FillTest, NoticeOfChangedTerms)
{
    const qint64 worker = employee("Lis");
    // The reason and the new terms are each spread over two columns and have to come out as one
    // text joined by a blank: "5000" and "zł" print as "5000 zł".
    const qint64 id = addFirmRow("F0017Y&D",
        {{"PRAC_ID", worker}, {"MIEJSCE_WYSTAW", "Poznań"}, {"DATA_WYSTAW", QDate(2024, 3, 1)},
            {"WYPOW_WARUNKI", "wynagrodzenia"}, {"UPLYW_POLOWY", QDate(2024, 3, 15)},
            {"PRZYCZYNA_1", "zmiana"}, {"PRZYCZYNA_2", "organizacji"}, {"NOWE_WARUNKI_1", "5000"},
            {"NOWE_WARUNKI_2", "zł"}, {"SAD_PRACY", "Poznaniu"}, {"KomisjaPojednawcza", "T"}});
    const QString file = TemplatePath(TFrmWUPUmowaOPrace::Class, "Podstawowy");
    ASSERT_TRUE(ExtractDefaultTemplate(TFrmWUPUmowaOPrace::Class, file));
    // The contract id is 0, so the notice has to be filled from its own row and the employee's
    // alone.
    ui::FormPtr<TFrmWUPUmowaOPrace> form(
        ui::createForm<TFrmWUPUmowaOPrace>(nullptr, file, int(worker), 0, int(id)));
    form->FormActivate();
    const QString text = form->RichEdit1.toPlainText();
    for (const char* value : {"Poznań, dnia 01-03-2024", "w zakresie: wynagrodzenia",
             "Przyczyna wypowiedzenia: zmiana organizacji", "warunki: 5000 zł", "15-03-2024",
             "Sądu Pracy w Poznaniu", "Lis"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(value))) << value;
    // Whatever placeholders the default template holds must be gone, even with no contract to take
    // values from.
    EXPECT_FALSE(text.contains('{')) << text.toStdString();
}

TEST_F(FillTest, WorkCertificatePeriods)
{
    clearDictionaryTable(QStringLiteral("DSwiadNb")); // the test's own points
    addDictionaryRow(
        "DSwiadNb", {{"Id", "5.2"}, {"Opis", "Okresy nieskładkowe"}, {"SortOrder", 1}});
    addDictionaryRow("DSwiadNb", {{"Id", "5.5"}, {"Opis", "Urlop bezpłatny"}, {"SortOrder", 2}});
    const qint64 worker = employee("Zając");
    const qint64 contract
        = addFirmRow("f0009Y&D", {{"IDPracownika", worker}, {"RodzajUmowy", "magazynier"}});
    // The column is spelled Sl_WOJSK_OD here and SL_WOJSK_OD in the template below, so the match
    // has to ignore case. The certificate's field menu does not list this field, but a template
    // that names it still gets it filled.
    const qint64 id = addFirmRow("FSwiad",
        {{"PRAC_ID", worker}, {"UMOWA_ID", contract}, {"DATA_WYSTAW", QDate(2024, 5, 31)},
            {"STANOWISKO1", "magazynier|starszy"}, {"Sl_WOJSK_OD", QDate(2001, 1, 2)},
            {"Nt", true}});
    // Two periods of one point, stored out of date order.
    for (const auto& [in, out, opis] :
        {std::tuple{QDate(2023, 7, 1), QDate(2023, 7, 10), QString("choroba")},
            std::tuple{QDate(2023, 2, 1), QDate(2023, 2, 3), QString()}})
        addFirmRow("FSwiadNb",
            {{"IdSwiad", id}, {"IdNieob", 0}, {"IdSwiadNb", "5.2"}, {"TimeIn", in},
                {"TimeOut", out}, {"TypDnia", 0},
                {"OpisWyjatku", opis.isNull() ? QVariant() : QVariant(opis)}});
    const QString file = templateOf(TfrmRepSwiadectwoPracyNT::Class,
        {"5.2", "5.2 + opis", "5.5", "5.5 + opis", "STANOWISKO1", "SL_WOJSK_OD", "DATA_WYSTAW",
            "RodzajUmowionejPracy", "PracownikNazwisko"});
    ui::FormPtr<TfrmRepSwiadectwoPracyNT> form(
        ui::createForm<TfrmRepSwiadectwoPracyNT>(nullptr, file, int(id)));
    // The form is given only the certificate's id. It has to take the employee from PRAC_ID and
    // the contract from UMOWA_ID while it is created, as both are checked before FormActivate.
    EXPECT_EQ(form->PracownikId, worker);
    EXPECT_EQ(form->UmowaId, contract);
    form->FormActivate();
    const auto v = values(form->RichEdit1);
    // Periods print in date order, February before July, although July was stored first. Each one
    // ends in "; ", the last included.
    EXPECT_EQ(v.value("5.2"), "od 01-02-2023 do 03-02-2023; od 01-07-2023 do 10-07-2023; ");
    // The variant with descriptions begins each period with a capital letter and adds " - choroba"
    // only where OpisWyjatku has a text. The period with a null description ends right after its
    // date.
    EXPECT_EQ(v.value("5.2 + opis"),
        "Od 01-02-2023 do 03-02-2023; Od 01-07-2023 do 10-07-2023 - choroba; ");
    // A point that is in the dictionary but has no periods reads "nie dotyczy" in both variants
    // instead of staying empty.
    EXPECT_EQ(v.value("5.5"), "nie dotyczy");
    EXPECT_EQ(v.value("5.5 + opis"), "nie dotyczy");
    EXPECT_EQ(v.value("STANOWISKO1"), "magazynier starszy");
    EXPECT_EQ(v.value("SL_WOJSK_OD"), "02-01-2001");
    EXPECT_EQ(v.value("DATA_WYSTAW"), "31-05-2024");
    // Contract and employee placeholders work in a certificate too, through the two ids found at
    // creation.
    EXPECT_EQ(v.value("RodzajUmowionejPracy"), "magazynier");
    EXPECT_EQ(v.value("PracownikNazwisko"), "Zając");

    // The footer numbers the pages.
    const report::Document pages = form->QuickRep1.prepare();
    // Has to stop the test on failure, because the loop below reads pages[0].
    ASSERT_EQ(pages.pageCount(), 1);
    QStringList texts;
    for (const report::Item& item : pages.pages[0].items)
        texts.append(item.text);
    // The caption and the page number are separate items on the page, so each is looked for as a
    // complete text.
    EXPECT_TRUE(texts.contains("Strona: "));
    EXPECT_TRUE(texts.contains("1"));
}

TEST_F(FillTest, CertificateWithoutRowReadsNotApplicable)
{
    clearDictionaryTable(QStringLiteral("DSwiadNb")); // the test's own points
    // The Id is kept as text. Read as a number, 5.10 would become 5.1 and no longer match the
    // placeholder {5.10}.
    addDictionaryRow(
        "DSwiadNb", {{"Id", "5.10"}, {"Opis", "Praca w szczególnych warunkach"}, {"SortOrder", 1}});
    const QString file
        = templateOf(TfrmRepSwiadectwoPracyNT::Class, {"5.10", "5.10 + opis", "STANOWISKO1"});
    ui::FormPtr<TfrmRepSwiadectwoPracyNT> form(
        ui::createForm<TfrmRepSwiadectwoPracyNT>(nullptr, file, 4711));
    form->FormActivate();
    const auto v = values(form->RichEdit1);
    // Without a certificate row the two sorts of field differ: a point reads the same as one
    // without periods, while a plain column prints empty.
    EXPECT_EQ(v.value("5.10"), "nie dotyczy");
    EXPECT_EQ(v.value("5.10 + opis"), "nie dotyczy");
    EXPECT_EQ(v.value("STANOWISKO1"), "");
}

TEST_F(FillTest, TemplateGoneOrBrokenAfterCreationIsAPolishErrorNamingTheFile)
{
    const QString file = templateOf(TfrmRepUmowaOPrace::Class, {"PracownikNazwisko"});
    // Created while the template still exists and filled only after it is removed, so the error
    // has to come from the fill.
    ui::FormPtr<TfrmRepUmowaOPrace> form(ui::createForm<TfrmRepUmowaOPrace>(nullptr, file, 1, 1));
    ASSERT_TRUE(QFile::remove(file));
    try {
        form->FormActivate();
        // Reached only when the fill did not throw; FAIL() then leaves the test. An exception of
        // another type is not caught here and fails the test as well.
        FAIL() << "no error";
    } catch (const sys::Error& e) {
        EXPECT_EQ(e.message(), "Nie można otworzyć pliku szablonu " + file + ".");
    }
    // A template overwritten with something that is not RTF.
    QFile junk(file);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("to nie jest szablon");
    // Closing writes the text out before the form reads the file. The same QFile is opened again
    // for the next case.
    junk.close();
    try {
        form->FormActivate();
        FAIL() << "no error";
    } catch (const sys::Error& e) {
        EXPECT_EQ(e.message(), "Plik szablonu " + file + " nie jest dokumentem RTF.");
    }
    // A template cut short: its groups do not close.
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Begins like proper RTF, so it gets past the check that rejected the plain text, but neither
    // of the two groups it opens is closed. The fill must report this instead of showing the part
    // it could read.
    junk.write("{\\rtf1\\ansi {\\b Umowa o pra");
    junk.close();
    try {
        form->FormActivate();
        FAIL() << "a template cut short was read";
    } catch (const sys::Error& e) {
        EXPECT_EQ(e.message(), IncompleteTemplateText(file));
        // The user sees the path with the platform's own separators, not with the slashes Qt uses
        // internally.
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(file)));
    }
    ASSERT_TRUE(QFile::remove(file));
    // The other documents reload only a template that was there.
    ui::FormPtr<TfrmRepRtfRepFirmaPracownik> other(
        ui::createForm<TfrmRepRtfRepFirmaPracownik>(nullptr, file, 1));
    // A missing file makes the contract form throw, as shown above, but for this kind the refresh
    // passes quietly and leaves the document empty.
    EXPECT_NO_THROW(other->RefreshDocument());
    EXPECT_EQ(other->RichEdit1.toPlainText(), "");
}

TEST_F(FillTest, UnfilledReportPrintsTheErrorText)
{
    ui::FormPtr<TfrmRepUmowaOPrace> form(
        ui::createForm<TfrmRepUmowaOPrace>(nullptr, QString(), 1, 1));
    // Prepared without a preceding FormActivate, so no document has been filled. The report must
    // still give one page.
    const report::Document pages = form->QuickRep1.prepare();
    ASSERT_EQ(pages.pageCount(), 1);
    const QString printed = test::reportText(pages);
    // Split into lines so that the error text has to stand on a line of its own; on failure the
    // whole printed text is shown.
    EXPECT_TRUE(printed.split('\n').contains("Wystąpił błąd.")) << printed.toStdString();
}

} // namespace
