#include "common/firmoptions.h"
#include "payroll/forms/panelbledow.h"
#include "payroll/row/raportbledow.h"

#include "common/msgbox.h"
#include "platform/sys/error.h"
#include "tests/support/sandbox.h"
#include "tests/support/ui_seams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const bool seamsInstalled = (test::installUiSeams(), true);

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

class Przegladarka : public PrzegladarkaBledow {
public:
    bool EdytorOtwarty() const override { return edytorOtwarty; }
    ListaBledow& PanelBledow() override { return panel; }

    bool edytorOtwarty = false;
    ListaBledow panel{ListaBledow::Rodzaj::PanelPrzegladarki};
};

class Proces : public ProcesBledow {
public:
    int NastepnyNumerBledu() override { return ++numer; }
    void AddMessage(const QString& linia) override { linie << linia; }

    int numer = 0;
    QStringList linie;
};

// The report of an editor calculating the row of `pracownik`.
struct Edytor {
    QString pracownik = u8("Żak Łucja");
    RaportBledow raport{[this] { return pracownik; }};
};

TEST(FormatBledu, FillsThePlaceholdersOfTheCodeTexts)
{
    const struct {
        const char* format;
        QVariantList args;
        const char* expected;
    } cases[] = {
        {"m-c %d/%d", {3, 2024}, "m-c 3/2024"},
        {"%.4d|%.4d|%.4d", {300, 12345, -7}, "0300|12345|-0007"},
        {"wynosiła %f.", {-12.345}, "wynosiła -12,35."},
        {"%f", {1234567.0}, "1234567,00"},
        {"%f", {5}, "5,00"},
        {"domyślną %.2f zł", {2.675}, "domyślną 2,68 zł"},
        {"%.0f%%", {49.5}, "50%"},
        {"dla %s;", {u8("2024-03")}, "dla 2024-03;"},
        {"bez argumentów", {}, "bez argumentów"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatBledu(u8(c.format), c.args), u8(c.expected)) << c.format;
}

TEST(FormatBledu, RejectsAMissingOrMismatchedArgument)
{
    const struct {
        const char* format;
        QVariantList args;
    } cases[] = {
        {"rok %d", {}},
        {"rok %d", {u8("2024")}},
        {"kwota %f", {u8("1,5")}},
        {"dla %s", {5}},
        {"koniec %", {1}},
        {"%x", {1}},
    };
    for (const auto& c : cases)
        EXPECT_THROW(FormatBledu(u8(c.format), c.args), sys::FormatError) << c.format;
}

TEST(RaportBledow, TheCodeTableFillsThroughAddBladFmt)
{
    Przegladarka przegladarka;
    przegladarka.edytorOtwarty = true;
    Edytor edytor;
    edytor.raport.UstawPrzegladarke(&przegladarka);
    edytor.raport.AddBladFmt(bledy::DniPracyDomyslne);
    edytor.raport.AddBladFmt(bledy::PrzeliczEtatDlaUrlopu, {2, 2024});
    edytor.raport.AddBladFmt(bledy::BrakWynagrodzeniaMinimalnego, {u8("02.2024"), 3010.0});
    edytor.raport.AddBladFmt(bledy::UszkodzonyKalendarz, {u8("brak dnia")});
    EXPECT_EQ(edytor.raport.Strona().Linie(),
        QStringList({u8("1|0300|Ostrzeżenie. Ilość dni pracujących w miesiącu mniejsza lub równa "
                        "zero. Ustawiam wartość domyślną na 24|Żak Łucja"),
            u8("2|0301|UWAGA! Dla poprawnego naliczenia wynagrodzenia (ekwiwalentu) za urlop "
               "wypoczynkowy należy przeliczyć etat pracownika na liście za m-c 2/2024|Żak Łucja"),
            u8("3|1107|Obliczając podstawę zasiłku chorobowego nie znaleziono wynagrodzenia "
               "minimalnego dla 02.2024; przyjęto wartość domyślną 3010,00 zł|Żak Łucja"),
            u8("4|2103|Kalendarz w danych Pracownika został uszkodzony. brak dnia|Żak Łucja")}));
    EXPECT_TRUE(przegladarka.panel.Linie().isEmpty());
}

// One message reported to a list: the employee and the code.
struct Zgloszenie {
    const char* pracownik;
    int kod;
};

TEST(ListaBledow, NumbersAndSkipsDuplicatesPerDestination)
{
    const struct {
        const char* name;
        ListaBledow::Rodzaj rodzaj;
        std::vector<Zgloszenie> zgloszenia;
        QStringList expected; // "number|code|employee"
    } cases[] = {
        {"editor: a code once, whoever the employee", ListaBledow::Rodzaj::StronaEdytora,
            {{"A", 1000}, {"A", 1000}, {"B", 1000}, {"A", 2100}}, {"1|1000|A", "2|2100|A"}},
        {"editor: code 0 is never a duplicate", ListaBledow::Rodzaj::StronaEdytora,
            {{"A", 0}, {"A", 0}, {"A", 300}, {"A", 0}},
            {"1|0000|A", "2|0000|A", "3|0300|A", "4|0000|A"}},
        {"panel: a code once per employee", ListaBledow::Rodzaj::PanelPrzegladarki,
            {{"A", 1000}, {"B", 1000}, {"A", 1000}, {"B", 2100}, {"B", 1000}},
            {"1|1000|A", "2|1000|B", "3|2100|B"}},
        {"panel: the key is the code's text followed by the name",
            ListaBledow::Rodzaj::PanelPrzegladarki, {{"1A", 100}, {"A", 1001}, {"A", 0}, {"A", 0}},
            {"1|0100|1A", "2|0000|A", "3|0000|A"}},
    };
    for (const auto& c : cases) {
        ListaBledow lista(c.rodzaj);
        for (const Zgloszenie& z : c.zgloszenia)
            lista.Dodaj(z.kod, QStringLiteral("tekst"), u8(z.pracownik));
        QStringList got;
        for (const QString& linia : lista.Linie()) {
            const QStringList czesci = linia.split(u'|');
            got << czesci.at(0) + u'|' + czesci.at(1) + u'|' + czesci.at(3);
        }
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(lista.LiczbaBledow(), c.expected.size()) << c.name;
    }
}

TEST(ListaBledow, ClearingRestartsNumberingAndForgetsCodes)
{
    ListaBledow lista(ListaBledow::Rodzaj::StronaEdytora);
    QSignalSpy przyciski(&lista, &ListaBledow::przyciskiZmienione);
    EXPECT_FALSE(lista.PrzyciskiAktywne());
    lista.Dodaj(1000, QStringLiteral("a"), QStringLiteral("A"));
    lista.Dodaj(2100, QStringLiteral("b"), QStringLiteral("A"));
    EXPECT_TRUE(lista.PrzyciskiAktywne());

    lista.Wyczysc();
    EXPECT_TRUE(lista.Linie().isEmpty());
    EXPECT_EQ(lista.rowCount(), 0);
    EXPECT_FALSE(lista.PrzyciskiAktywne());
    EXPECT_TRUE(lista.Widoczna());

    EXPECT_TRUE(lista.Dodaj(2100, QStringLiteral("b"), QStringLiteral("A")));
    EXPECT_EQ(lista.Linie(), QStringList{QStringLiteral("1|2100|b|A")});
    EXPECT_EQ(przyciski.count(), 3); // on, off, on
}

TEST(ListaBledow, ClosingThePanelKeepsItsKeysButRestartsNumbering)
{
    ListaBledow panel(ListaBledow::Rodzaj::PanelPrzegladarki);
    QSignalSpy widocznosc(&panel, &ListaBledow::widocznoscZmieniona);
    panel.Dodaj(1000, QStringLiteral("a"), QStringLiteral("A"));
    panel.Dodaj(1100, QStringLiteral("b"), QStringLiteral("A"));
    panel.Ukryj();
    EXPECT_FALSE(panel.Widoczna());
    EXPECT_TRUE(panel.Linie().isEmpty());

    EXPECT_FALSE(panel.Dodaj(1000, QStringLiteral("a"), QStringLiteral("A")));
    EXPECT_TRUE(panel.Widoczna()) << "a message shows the panel even when it is not listed";
    EXPECT_TRUE(panel.Dodaj(2100, QStringLiteral("c"), QStringLiteral("A")));
    EXPECT_EQ(panel.Linie(), QStringList{QStringLiteral("1|2100|c|A")});

    panel.Wyczysc();
    EXPECT_TRUE(panel.Dodaj(1000, QStringLiteral("a"), QStringLiteral("A")));
    EXPECT_EQ(widocznosc.count(), 3); // shown, hidden, shown
}

TEST(RaportBledow, RoutesByTheBrowsersEditorOpenFlag)
{
    Przegladarka przegladarka;
    Edytor edytor;
    edytor.raport.UstawPrzegladarke(&przegladarka);

    przegladarka.edytorOtwarty = true;
    edytor.raport.AddBlad(1000, QStringLiteral("na stronie"));
    przegladarka.edytorOtwarty = false;
    edytor.raport.AddBlad(1000, QStringLiteral("na panelu"));

    EXPECT_EQ(edytor.raport.Strona().Linie(), QStringList{u8("1|1000|na stronie|Żak Łucja")});
    EXPECT_EQ(przegladarka.panel.Linie(), QStringList{u8("1|1000|na panelu|Żak Łucja")});

    edytor.raport.Zamknij();
    EXPECT_FALSE(edytor.raport.Strona().Widoczna());
    EXPECT_EQ(edytor.raport.Strona().LiczbaBledow(), 0);
    przegladarka.edytorOtwarty = true;
    edytor.raport.AddBlad(1000, QStringLiteral("po zamknięciu"));
    EXPECT_EQ(edytor.raport.Strona().Linie(), QStringList{u8("1|1000|po zamknięciu|Żak Łucja")});
}

TEST(RaportBledow, ABatchProcessGetsEveryMessageWithOrWithoutABrowser)
{
    // Started from the main menu: no browser is open.
    Proces proces;
    proces.numer = 4;
    Edytor edytor;
    edytor.raport.UstawProces(&proces);
    edytor.raport.AddBlad(1000, QStringLiteral("a"));
    edytor.raport.AddBlad(1000, QStringLiteral("a"));
    edytor.pracownik = QStringLiteral("Nowak Jan");
    edytor.raport.AddBladFmt(bledy::BrakDanychStalych, {2024});
    EXPECT_EQ(proces.linie,
        QStringList({u8("5|1000|a|Żak Łucja"), u8("6|1000|a|Żak Łucja"),
            u8("7|1105|Błąd! Brak danych stałych na rok 2024|Nowak Jan")}));
    EXPECT_FALSE(edytor.raport.Strona().Widoczna());

    // Run by the browser: its panel lists the code once, the process twice.
    Przegladarka przegladarka;
    Proces drugi;
    edytor.raport.UstawPrzegladarke(&przegladarka);
    edytor.raport.UstawProces(&drugi);
    edytor.raport.AddBlad(2100, QStringLiteral("b"));
    edytor.raport.AddBlad(2100, QStringLiteral("b"));
    EXPECT_EQ(przegladarka.panel.Linie(), QStringList{QStringLiteral("1|2100|b|Nowak Jan")});
    EXPECT_EQ(drugi.linie,
        QStringList({QStringLiteral("1|2100|b|Nowak Jan"), QStringLiteral("2|2100|b|Nowak Jan")}));
}

TEST(ListaBledow, ShowsTheSectionsOfItsKind)
{
    ListaBledow strona(ListaBledow::Rodzaj::StronaEdytora);
    ListaBledow panel(ListaBledow::Rodzaj::PanelPrzegladarki);
    for (ListaBledow* lista : {&strona, &panel})
        lista->Dodaj(2106, u8("Pracownik ma niepoprawną liczbę godzin pracy w dniu 2024-03-01"),
            u8("Żak Łucja"));

    ASSERT_EQ(strona.columnCount(), 3);
    ASSERT_EQ(panel.columnCount(), 4);
    const QStringList naglowki{
        QStringLiteral("Lp."), u8("Nr błędu"), QStringLiteral("Nazwa"), u8("Nazwisko i imię")};
    const QStringList czesci{QStringLiteral("1"), QStringLiteral("2106"),
        u8("Pracownik ma niepoprawną liczbę godzin pracy w dniu 2024-03-01"), u8("Żak Łucja")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(panel.headerData(i, Qt::Horizontal).toString(), naglowki.at(i));
        EXPECT_EQ(panel.data(panel.index(0, i)).toString(), czesci.at(i));
        const auto alignment = panel.data(panel.index(0, i), Qt::TextAlignmentRole).toInt();
        EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, i < 2 ? Qt::AlignRight : Qt::AlignLeft);
    }
    EXPECT_EQ(strona.data(strona.index(0, 2)).toString(), czesci.at(2));
    EXPECT_FALSE(strona.headerData(3, Qt::Horizontal).isValid());

    EXPECT_EQ(strona.SzczegolyLinii(-1).NrBledu, QStringLiteral("2106"));
    EXPECT_EQ(strona.SzczegolyLinii(0).Nazwa, czesci.at(2));
    strona.Wyczysc();
    EXPECT_TRUE(strona.SzczegolyLinii(0).NrBledu.isEmpty());
    EXPECT_TRUE(strona.SzczegolyLinii(0).Nazwa.isEmpty());
}

// A message holding "|" of its own (report 1109 names a menu path so) is
// shown whole, on the editor's page and on the browser's panel, the employee
// staying in his column.
TEST(ListaBledow, AMessageWithSeparatorsOfItsOwnIsShownWhole)
{
    const QString tekst
        = FormatBledu(QString::fromUtf8(bledy::BrakWynagrodzeniaMinimalnegoNaRok.Tekst),
            {2020, QStringLiteral("01.01.2019")});
    ASSERT_TRUE(
        tekst.endsWith(QStringLiteral("Kwotę definiuje się w Kartoteki | Inne | Dane stałe.")))
        << tekst.toStdString();
    ListaBledow strona(ListaBledow::Rodzaj::StronaEdytora);
    ListaBledow panel(ListaBledow::Rodzaj::PanelPrzegladarki);
    for (ListaBledow* lista : {&strona, &panel})
        lista->Dodaj(1109, tekst, u8("Żak Łucja"));
    EXPECT_EQ(strona.data(strona.index(0, 2)).toString(), tekst);
    EXPECT_EQ(strona.SzczegolyLinii(0).Nazwa, tekst);
    EXPECT_EQ(panel.data(panel.index(0, 2)).toString(), tekst);
    EXPECT_EQ(panel.data(panel.index(0, 3)).toString(), u8("Żak Łucja"));
    EXPECT_EQ(CzesciLinii(panel.Linie().front(), 4),
        QStringList({QStringLiteral("1"), QStringLiteral("1109"), tekst, u8("Żak Łucja")}));
}

TEST(CzesciLinii, ASectionWithoutSeparatorTakesTheRest)
{
    EXPECT_EQ(CzesciLinii(QStringLiteral("1|0300|tekst|Nowak"), 3),
        QStringList({QStringLiteral("1"), QStringLiteral("0300"), QStringLiteral("tekst")}));
    EXPECT_EQ(CzesciLinii(QStringLiteral("1|0300"), 4),
        QStringList({QStringLiteral("1"), QStringLiteral("0300"), QString(), QString()}));
    EXPECT_EQ(CzesciLinii(QStringLiteral("bez separatora"), 2),
        QStringList({QStringLiteral("bez separatora"), QString()}));
}

class ZapisListy : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = SetSaveDialogHandler([this](const SaveDialogRequest& r) {
            requests.append(r);
            return answer;
        });
        lista.Dodaj(300, u8("Ostrzeżenie. Dni"), u8("Żak Łucja"));
        lista.Dodaj(1000, u8("Błąd! Stopy"), u8("Żak Łucja"));
    }
    void TearDown() override { SetSaveDialogHandler(std::move(previous)); }

    QByteArray read(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    test::TempDir dir;
    ListaBledow lista{ListaBledow::Rodzaj::StronaEdytora};
    QString answer;
    QList<SaveDialogRequest> requests;
    SaveDialogHandler previous;
};

TEST_F(ZapisListy, WritesTheLinesUnchangedOnePerLine)
{
    answer = dir.file("bledy.txt");
    EXPECT_TRUE(ZapiszListeBledow(lista, u8("Etaty lista błędów.txt")));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].title, QStringLiteral("Zapisz jako"));
    EXPECT_EQ(requests[0].fileName, ExportFilePath({}, u8("Etaty lista błędów.txt")));
    EXPECT_EQ(
        requests[0].filter, QStringLiteral("Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki|*.*"));
    // Windows-1250: Ż = AF, ł = B3, ż = BF, ą = B9, ę = EA, ó = F3.
    EXPECT_EQ(read(answer),
        QByteArray("1|0300|Ostrze\xBF"
                   "enie. Dni|\xAF"
                   "ak \xA3"
                   "ucja\r\n"
                   "2|1000|B\xB3\xB9"
                   "d! Stopy|\xAF"
                   "ak \xA3"
                   "ucja\r\n"));
}

TEST_F(ZapisListy, ACancelledDialogWritesNothing)
{
    answer.clear();
    EXPECT_FALSE(ZapiszListeBledow(lista, u8("Etaty lista błędów.txt")));
    EXPECT_EQ(requests.size(), 1);
}

TEST_F(ZapisListy, AFileInAMissingFolderIsReported)
{
    answer = dir.file("brak/folder/bledy.txt");
    test::MessageResponder responder;
    responder.expect(QStringLiteral("Nie można zapisać pliku \"%1\"").arg(answer));
    EXPECT_FALSE(ZapiszListeBledow(lista, u8("Etaty lista błędów.txt")));
}

// A name nobody can write a file under, whatever his rights: a folder.
TEST_F(ZapisListy, AFileThatCannotBeWrittenIsReportedAndTheNameKeepsWhatItHeld)
{
    answer = dir.file("stary.txt");
    ASSERT_TRUE(QDir().mkpath(answer));
    const QString inside = QDir(answer).filePath(QStringLiteral("stara.txt"));
    {
        QFile old(inside);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stara lista\r\n");
    }
    {
        test::MessageResponder responder;
        responder.expect(QStringLiteral("Nie można zapisać pliku \"%1\"").arg(answer));
        EXPECT_FALSE(ZapiszListeBledow(lista, u8("Etaty lista błędów.txt")));
    }
    EXPECT_TRUE(QFileInfo(answer).isDir());
    EXPECT_EQ(read(inside), QByteArray("stara lista\r\n"));
}

TEST(WyczyscListeBledow, ClearsOnlyAfterYes)
{
    ListaBledow lista(ListaBledow::Rodzaj::PanelPrzegladarki);
    lista.Dodaj(1000, QStringLiteral("a"), QStringLiteral("A"));
    {
        test::MessageResponder responder;
        responder.expect(u8("Wyczyścić listę błędów?"), ui::MsgButton::No);
        WyczyscListeBledow(lista);
    }
    EXPECT_EQ(lista.Linie().size(), 1);
    {
        test::MessageResponder responder;
        responder.expect(u8("Wyczyścić listę błędów?"), ui::MsgButton::Yes);
        WyczyscListeBledow(lista);
    }
    EXPECT_TRUE(lista.Linie().isEmpty());
    EXPECT_FALSE(lista.PrzyciskiAktywne());
}

} // namespace
