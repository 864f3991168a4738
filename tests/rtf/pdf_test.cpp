/*
 * Fills contract, termination, notice and work certificate templates from rows, prints them to PDF
 * and checks what the external pdftotext program reads back. SetUp adds one worker and one
 * contract, and the tests hand their ids to the forms. A test that fills a document extracts a
 * template to disk, builds the form on that file, fills it with FormActivate or RefreshDocument
 * and only then calls pdfText, which prints the text as it stands at that moment. The last test
 * skips the template files and loads resources straight into a base form, so its placeholders
 * survive into the PDF.
 */
#include "platform/report/render.h"
#include "rtf/reprtfrepfirmapracownik.h"
#include "rtf/repswiadectwopracynt.h"
#include "rtf/repumowaopracezastepstwo.h"
#include "rtf/rupumowaoprace.h"
#include "rtf/wupumowaoprace.h"
#include "tests/rtf/rtffixture.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// The default templates of the five kinds, filled from rows with Polish
// letters, prepared and written to PDF: the PDF's text holds every value and
// no placeholder. With ZENTARA_RTF_PAGES set, the pages go there as images as
// well, to be looked at.
class PdfTest : public rtftest::DocumentTest {
protected:
    void SetUp() override
    {
        // Looked up before the rows are added: the assertion is fatal, so googletest skips the
        // test body when the program is missing.
        pdftotext = QStandardPaths::findExecutable("pdftotext");
        ASSERT_FALSE(pdftotext.isEmpty()) << "pdftotext is missing; scripts/deps installs it";
        worker = addEmployee({.nazwisko = "Żółtowska-Ćwik",
            .imiePierwsze = "Agnieszka",
            .more = {{"ImieDrugie", "Łucja"}, {"ImieOjca", "Jędrzej"}, {"ImieMatki", "Bożena"},
                {"DataUrodzenia", QDate(1985, 11, 3)}, {"MiejsceUrodzenia", "Bielsko-Biała"},
                {"NIP", "527-000-00-00"}, {"Pesel", "85110300000"}, {"Wojewodztwo", "śląskie"},
                {"Powiat", "bielski"}, {"Dzielnica", "Wilkowice"}, {"Ulica", "Źródlana"},
                {"NumerDomu", "15"}, {"NumerLokalu", "2"}, {"Miejscowosc", "Bystra"},
                {"KodPocztowy", "43-360"}, {"Poczta", "Bystra Śląska"}, {"Telefon", "0 33 000"}}});
        // Refers to the worker by id, so the worker's row has to be there first. The days of
        // issue, conclusion and first work differ (29 April, 30 April, 2 May), so a date printed
        // in the wrong place fails a test.
        contract = addFirmRow("f0009Y&D",
            {{"IDPracownika", worker}, {"DataWystawienia", QDate(2024, 4, 29)},
                {"DataZawarciaUmowy", QDate(2024, 4, 30)}, {"MiejsceZawarciaUmowy", "Łódź"},
                {"OsobaZawierajaca", "Grzegorz Brzęczyszczykiewicz"},
                {"CzasWykonywanejPracy", "czas nieokreślony"}, {"RodzajUmowy", "główna księgowa"},
                {"MiejscePracy", "siedziba pracodawcy"}, {"WymiarPracy", "pełny etat"},
                {"Wynagrodzenie", "7 250,00 zł brutto miesięcznie"}, {"LimitGodzin", 8},
                {"DzienRozpoczeciaPracy", QDate(2024, 5, 2)},
                {"POWOD_ZATRUDNIENIA", "rozwój działu"}});
    }

    // Prints the form's current text, so the form has to be filled first. The name serves both the
    // PDF and the page images, which is why a test that prints two documents passes two names.
    QString pdfText(TfrmRepRtfRep& form, const QString& name)
    {
        const report::Document pages = form.QuickRep1.prepare();
        const QString pdf = inst.root() + "/" + name + ".pdf";
        report::writePdf(pages, pdf);
        const QString imageFolder = qEnvironmentVariable("ZENTARA_RTF_PAGES");
        if (!imageFolder.isEmpty()) {
            for (int i = 0; i < pages.pageCount(); ++i)
                report::pageImage(pages.pages[i], 100)
                    .save(QStringLiteral("%1/%2-%3.png").arg(imageFolder, name).arg(i + 1));
        }
        QProcess process;
        process.start(pdftotext, {pdf, "-"});
        // False after 30 seconds without an end, or when the program did not start. The test goes
        // on, and the text checks then work on whatever output there is.
        EXPECT_TRUE(process.waitForFinished(30000));
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Writes the default template into the kind's own folder and returns its path. The check is an
    // EXPECT because googletest's fatal assertions need a function that returns void.
    QString templateFile(const TfrmRepRtfRepClass& kind)
    {
        const QString file = TemplatePath(kind, "Podstawowy");
        EXPECT_TRUE(ExtractDefaultTemplate(kind, file));
        return file;
    }

    // Suits only fully filled documents: any opening brace in the text counts as an unfilled
    // placeholder, so no value may hold one either. Expected values need single blanks between
    // words, since runs of white space are collapsed before the search.
    static void expectShown(const QString& text, const QStringList& values)
    {
        // pdftotext breaks lines where the layout did; compare without them.
        const QString flat = QString(text).replace('\n', ' ').simplified();
        for (const QString& value : values)
            EXPECT_TRUE(flat.contains(value)) << value.toStdString();
        EXPECT_FALSE(text.contains('{')) << text.toStdString();
    }

    QString pdftotext;
    qint64 worker = 0;
    qint64 contract = 0;
};

TEST_F(PdfTest, OtherDocument)
{
    // The expected address joins street, house and flat with blanks: Świętokrzyska, 12 and 3a.
    ui::FormPtr<TfrmRepRtfRepFirmaPracownik> form(ui::createForm<TfrmRepRtfRepFirmaPracownik>(
        nullptr, templateFile(TfrmRepRtfRepFirmaPracownik::Class), int(worker)));
    form->RefreshDocument();
    expectShown(pdfText(*form, "RTF_INNY"),
        {"Przedsiębiorstwo Łączności Źródłowej Sp. z o.o.", "Świętokrzyska 12 3a", "00-950 Łódź"});
}

TEST_F(PdfTest, EmploymentContract)
{
    // The replacement contract's form is given the ordinary contract's template, which it accepts
    // although the file lies in the other kind's folder.
    ui::FormPtr<TfrmRepUmowaOPraceZastepstwo> form(ui::createForm<TfrmRepUmowaOPraceZastepstwo>(
        nullptr, templateFile(TfrmRepUmowaOPrace::Class), 0, int(worker), int(contract)));
    form->FormActivate();
    // Kept for the counts below: a search for a value cannot tell a line printed once from one
    // printed twice.
    const QString text = pdfText(*form, "RTF_U1");
    expectShown(text,
        {"Łódź, dnia 29-04-2024", "UMOWA O PRACĘ", "Grzegorz Brzęczyszczykiewicz",
            "Agnieszka Łucja Żółtowska-Ćwik", "Jędrzej", "03-11-1985", "czas nieokreślony",
            "główna księgowa", "siedziba pracodawcy", "pełny etat",
            "7 250,00 zł brutto miesięcznie", "rozwój działu", "02-05-2024", "85110300000",
            "Bożena", "Bielsko-Biała", "Źródlana 15 2", "Bystra Śląska", "Wilkowice",
            "Świętokrzyska 12 3a", "REGON: 123456785", "EKD: 74.14", "NIP: 111-222-33-44"});
    // Every line once, also where a page ends.
    EXPECT_EQ(text.count("Potwierdzam otrzymanie"), 1);
    EXPECT_EQ(text.count("Dane pracownika"), 1);
}

TEST_F(PdfTest, TerminationAndNotice)
{
    // Holds the ids of both the worker and the contract; the date of conclusion, 30-04-2024, comes
    // from the contract's row. The two parts of the reason print as one phrase, joined by a blank.
    const qint64 termination = addFirmRow("F0016Y&D",
        {{"PRAC_ID", worker}, {"UMOWA_ID", contract}, {"DATA_WYST", QDate(2024, 5, 2)},
            {"MIEJSCE_WYST", "Łódź"}, {"OKRES_WYP", "3 miesiące"},
            {"UPLYW_DNIA", QDate(2024, 8, 31)}, {"PRZYCZ_1", "Likwidacja stanowiska"},
            {"PRZYCZ_2", "głównej księgowej"}, {"SIEDZIBA_SADU", "Łodzi"},
            {"KomisjaPojednawcza", "T"}});
    ui::FormPtr<TTFrmRUPUmowaOPrace> rup(ui::createForm<TTFrmRUPUmowaOPrace>(nullptr,
        templateFile(TTFrmRUPUmowaOPrace::Class), int(worker), int(contract), int(termination)));
    rup->FormActivate();
    expectShown(pdfText(*rup, "RTF_R1"),
        {"Łódź, dnia 02-05-2024", "Agnieszka Łucja Żółtowska-Ćwik", "NIP: 527-000-00-00",
            "zawartą w dniu 30-04-2024", "wynosi 3 miesiące", "z dniem 31-08-2024",
            "Likwidacja stanowiska głównej księgowej", "Sądu Pracy w Łodzi"});

    // The row has two deadlines, so the expected dates include the words before them: 15 August
    // must follow "do dnia" and 30 September "z dniem".
    const qint64 notice = addFirmRow("F0017Y&D",
        {{"PRAC_ID", worker}, {"UMOWA_ID", contract}, {"MIEJSCE_WYSTAW", "Łódź"},
            {"DATA_WYSTAW", QDate(2024, 6, 3)}, {"WYPOW_WARUNKI", "wynagrodzenia"},
            {"UPLYW_WYPOW", QDate(2024, 9, 30)}, {"UPLYW_POLOWY", QDate(2024, 8, 15)},
            {"PRZYCZYNA_1", "Zmiana"}, {"PRZYCZYNA_2", "struktury"},
            {"NOWE_WARUNKI_1", "6 500,00 zł"}, {"NOWE_WARUNKI_2", "brutto"},
            {"SAD_PRACY", "Łodzi"}});
    ui::FormPtr<TFrmWUPUmowaOPrace> wup(ui::createForm<TFrmWUPUmowaOPrace>(
        nullptr, templateFile(TFrmWUPUmowaOPrace::Class), int(worker), int(contract), int(notice)));
    wup->FormActivate();
    expectShown(pdfText(*wup, "RTF_W1"),
        {"Łódź, dnia 03-06-2024", "w zakresie: wynagrodzenia", "Zmiana struktury",
            "6 500,00 zł brutto", "do dnia 15-08-2024", "z dniem 30-09-2024"});
}

TEST_F(PdfTest, WorkCertificate)
{
    clearDictionaryTable(QStringLiteral("DSwiadNb")); // the test's own points
    int order = 0;
    // SortOrder runs from 1 to 5 in the order of this list. The ids are text and would not sort
    // that way by themselves: 5.10 comes before 5.2.
    for (const char* id : {"5.2", "5.5", "5.10", "5.11", "5.13"})
        addDictionaryRow("DSwiadNb", {{"Id", id}, {"Opis", "okres"}, {"SortOrder", ++order}});
    const qint64 certificate = addFirmRow("FSwiad",
        {{"PRAC_ID", worker}, {"UMOWA_ID", contract}, {"DATA_WYSTAW", QDate(2024, 8, 31)},
            {"MIEJSCE_WYSTAW", "Zgierz"}, {"ZATRUDNIONY_OD", QDate(2024, 5, 2)},
            {"ZATRUDNIONY_DO", QDate(2024, 8, 31)}, {"WYM_CZAS_PRACY", "pełny etat"},
            {"STANOWISKO1", "główna księgowa"}, {"STOSUNEK_ROZWIAZANY", "za wypowiedzeniem"},
            {"URLOP_WYP", "8 dni"}, {"SAD_PRACY1", "Sąd Rejonowy w Łodzi"}, {"Nt", true}});
    // Tied to the certificate through IdSwiad, so the certificate is added first. Of the five
    // points only 5.11 gets a period.
    addFirmRow("FSwiadNb",
        {{"IdSwiad", certificate}, {"IdNieob", 0}, {"IdSwiadNb", "5.11"},
            {"TimeIn", QDate(2024, 6, 3)}, {"TimeOut", QDate(2024, 6, 14)}, {"TypDnia", 0}});
    ui::FormPtr<TfrmRepSwiadectwoPracyNT> form(ui::createForm<TfrmRepSwiadectwoPracyNT>(
        nullptr, templateFile(TfrmRepSwiadectwoPracyNT::Class), int(certificate)));
    form->FormActivate();
    const QString text = pdfText(*form, "RTF_SP");
    expectShown(text,
        {"Zgierz, dnia 31-08-2024", "Świętokrzyska 12 3a", "ŚWIADECTWO PRACY",
            "Agnieszka Łucja Żółtowska-Ćwik", "od 02-05-2024 do 31-08-2024", "pełny etat",
            "główna księgowa", "za wypowiedzeniem", "8 dni", "od 03-06-2024 do 14-06-2024;",
            "nie dotyczy", "Sąd Rejonowy w Łodzi", "Strona: 1"});
    EXPECT_EQ(text.count("(okres zatrudnienia)"), 1);
    EXPECT_EQ(text.count("(informacje uzupełniające)"), 1);
}

} // namespace

namespace {

// The templates of kinds built later print as they stand, placeholders and all.
TEST_F(PdfTest, TemplatesOfLaterKindsPrintUnfilled)
{
    struct Case {
        const char* resource;
        QStringList shown;
    };
    const Case cases[] = {
        {"RTF_ZZ1", {"ZAŚWIADCZENIE O ZATRUDNIENIU I WYNAGRODZENIU", "{ZaswiadczenieWCelu}"}},
        {"RTF_D1",
            {"UMOWA O DZIEŁO NR {NumerUmowy}", "(słownie: {Slownie})",
                "Umowę sporządzono w dwóch"}},
        {"RTF_Z1",
            {"UMOWA ZLECENIE NR {NumerUmowy}", "Zleceniodawca zleca",
                "przepisy Kodeksu cywilnego"}},
    };
    for (const Case& c : cases) {
        QFile resource(QStringLiteral(":/rtf/%1.rtf").arg(c.resource));
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
        ui::FormPtr<TfrmRepRtfRep> form(ui::createForm<TfrmRepRtfRep>());
        rtf::read(resource.readAll(), form->RichEdit1);
        // The text went into RichEdit1 without a template file, so BindRichText is called by hand
        // before pdfText prepares the pages.
        form->BindRichText();
        // Flattened here instead of through expectShown, which fails on any opening brace, while
        // these documents must still show theirs.
        const QString flat = pdfText(*form, c.resource).replace('\n', ' ').simplified();
        for (const QString& shown : c.shown)
            EXPECT_TRUE(flat.contains(shown)) << c.resource << ": " << shown.toStdString();
    }
}

} // namespace
