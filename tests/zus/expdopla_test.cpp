#include "common/firmoptions.h"
#include "common/forms/shblad.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/sys/clock.h"
#include "platform/sys/process.h"
#include "platform/ui/button.h"
#include "platform/ui/dbgrid.h"
#include "standins/platnik/keducheck.h"
#include "tests/fixture/globals.h"
#include "tests/fixture/rows.h"
#include "tests/fixture/sessionfirm.h"
#include "tests/support/screenshot.h"
#include "tests/support/ui_seams.h"
#include "tests/zus/keduschema.h"
#include "zus/kedu/expdopla.h"
#include "zus/kedu/keduexport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using ui::MsgButton;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

QStringList checkedLines(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("brak pliku")};
    const QByteArray bytes = f.readAll();
    EXPECT_EQ(zustest::validateKedu(bytes), QString());
    return platnik::checkKedu(bytes).lines();
}

// Answers the open-file dialogs with the given paths in turn.
class OpenAnswers {
public:
    explicit OpenAnswers(QStringList answers)
        : previous_(SetOpenDialogHandler([this, answers](const OpenDialogRequest& r) mutable {
            requests.append(r.filter);
            return answers.isEmpty() ? QString() : answers.takeFirst();
        }))
    {
    }
    ~OpenAnswers() { SetOpenDialogHandler(previous_); }
    QStringList requests;

private:
    OpenDialogHandler previous_;
};

class ExportDialogTest : public ::testing::Test {
protected:
    test::GlobalsSnapshot globals;
    test::SessionFirm firm{2018, 3, 0};
    QTemporaryDir dir;
    QString out = dir.filePath(QStringLiteral("export.kdu"));
    sys::FixedClock clock{QDate(2018, 4, 10)};

    ExportDialogTest()
    {
        test::makeYearValues(firm.session(), firm.dictionary(), 2018, 2018);
        CurrentFirmOptions.edtZbior = out;
        CurrentFirmOptions.edPathToPlatnik2 = dir.filePath(QStringLiteral("start.exe"));
        // The payer every document names.
        TQvFirm& payer = firm.currentFirm();
        payer.NazwaSkrocona = QStringLiteral("FT");
        payer.NIP = QStringLiteral("123-456-32-18");
        payer.REGON = QStringLiteral("123456785");
        payer.KodPocztowy = QStringLiteral("00-001");
        payer.Miejscowosc = QStringLiteral("Miejscowość 1");
    }

    int add(const char* table, int code, QVariantMap values)
    {
        values.insert(QStringLiteral("TypDeklaracji"), code);
        values.insert(QStringLiteral("Rok"), 2018);
        values.insert(QStringLiteral("Miesiac"), 3);
        return int(
            test::insertRow(firm.session(), firm.firm(), QString::fromLatin1(table), values));
    }
    int zua(const char* surname)
    {
        return add("f0020Y&D", 1, {{QStringLiteral("NazwiskoUB"), u(surname)}});
    }
    int report(int code, int personCode, const char* surname)
    {
        const int id = add("f0022Y&D", code, {{QStringLiteral("RaportIdent"), u("01032018")}});
        add("f0022Y&D", personCode,
            {{QStringLiteral("WhoParent"), id}, {QStringLiteral("Nazwisko"), u(surname)}});
        return id;
    }
};

} // namespace

TEST_F(ExportDialogTest, MarkedDocumentsGoOutWithTheDraAndThePayerProgramStarts)
{
    zua("Nowak");
    zua("Kowal");
    add("f0021Y&D", 11, {}); // the payer group is off: not exported
    report(21, 61, "Pierwszy");
    const int rza = report(23, 63, "Drugi");
    QFile p2(dir.filePath(QStringLiteral("p2.exe")));
    ASSERT_TRUE(p2.open(QIODevice::WriteOnly));
    p2.close();

    ui::FormPtr<TfrmExportDoPlatnika> form = ui::makeForm<TfrmExportDoPlatnika>();
    form->show();
    EXPECT_EQ(form->edtZbior->text(), out);
    EXPECT_EQ(form->rdbgZgloszenia->markedCount(), 2);
    EXPECT_EQ(form->rdbgRozliczeniowe->markedCount(), 2);
    EXPECT_EQ(form->rdbgPlatnika->markedCount(), 0);
    EXPECT_EQ(form->tblFZgloszeniePl.recordCount(), 1);
    for (QWidget* page :
        {form->tsOgolne, form->tsZglUbezp, form->tsZglPlatnika, form->tsRaporty, form->tsEksport}) {
        form->pgcEksport->setCurrentWidget(page);
        test::keepScreenshot(form.get(), QStringLiteral("expdopla_") + page->objectName());
    }
    form->chbZgloszeniePl->click();

    // The user unmarks the RZA; the dialog's own activation marks nothing again.
    form->pgcEksport->setCurrentWidget(form->tsRaporty);
    ASSERT_TRUE(form->tblDeklaracje.locate(QStringLiteral("ID_KEY"), rza));
    form->sbnZaznaczClick();
    form->activate();
    EXPECT_EQ(form->rdbgRozliczeniowe->markedCount(), 1);
    // A kind box changes the view, not the marks.
    form->chbRaporty[0]->click();
    form->chbRaporty[0]->click();
    EXPECT_EQ(form->rdbgRozliczeniowe->markedCount(), 1);

    sys::RecordingProcessStarter starter;
    {
        test::MessageResponder boxes;
        boxes
            .expect(u("Program Quvomax przygotuje tylko niezbędne dane do jej policzenia."
                      "\r\rCzy przygotować dane do deklaracji DRA ?"),
                MsgButton::Yes)
            .expect(u("Eksport zakończony. Plik z danymi został umieszczony :\r\r") + out)
            .expect(u("Czy uruchomić Program Płatnika ?"), MsgButton::Yes);
        form->btnEksportuj->click();
    }
    EXPECT_EQ(checkedLines(out),
        QStringList({"ZUA 1 OK: NOWAK", "ZUA 2 OK: KOWAL", "DRA 3 OK", "RCA 4 OK: PIERWSZY"}));
    ASSERT_EQ(starter.calls().size(), 1u);
    EXPECT_EQ(starter.calls()[0].program, dir.filePath(QStringLiteral("p2.exe")));
    // The payer program opens the file just exported.
    EXPECT_EQ(starter.calls()[0].arguments, QStringList{out});
    EXPECT_TRUE(form->pbExport->isHidden());
    EXPECT_EQ(form->pgcEksport->currentWidget(), form->tsEksport);
    // The view is back on the boxes: the new-document dialogs read it.
    EXPECT_TRUE(ZglUbezpFilter[0] && RaportyFilter[3] && RaportyFilter[4]);
    EXPECT_FALSE(ZglUbezpFilter[6] || ZglPlatnikaFilter[6] || RaportyFilter[6]);
}

// A firm without its NIP and REGON is told so once, with where to enter them,
// before the file that names the payer is written.
TEST_F(ExportDialogTest, AMissingPayerIdentificationIsNamedInOneWarning)
{
    zua("Nowak");
    report(21, 61, "Pierwszy");
    firm.currentFirm().NIP.clear();
    firm.currentFirm().REGON.clear();
    ui::FormPtr<TfrmExportDoPlatnika> form = ui::makeForm<TfrmExportDoPlatnika>();
    form->show();
    {
        test::MessageResponder boxes;
        boxes.expect(u("W danych firmy „FT” nie wpisano: NIP, REGON."))
            .expect(u("Czy przygotować dane do deklaracji DRA ?"), MsgButton::Yes)
            .expect(u("Eksport zakończony."))
            .expect(u("Czy uruchomić Program Płatnika ?"), MsgButton::No);
        form->btnEksportuj->click();
    }
    EXPECT_TRUE(QFileInfo::exists(out));
}

// The DRA's contributions come from the persons' reports: a month whose
// payroll rows or bills with contributions have persons on no RCA or RZA says
// so, with where the reports are made, and the user may stop before anything
// is written.
TEST_F(ExportDialogTest, TitlesWithoutTheirReportsAreNamedBeforeTheExport)
{
    const auto list = [&](int month, const QDate& issued) {
        test::insertRow(firm.session(), firm.firm(), QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), 2018}, {QStringLiteral("Miesiac"), month},
                {QStringLiteral("DataWystawienia"), issued}});
    };
    // February's list paid in March counts; March's, paid in April, does not.
    list(2, QDate(2018, 3, 5));
    list(3, QDate(2018, 4, 2));
    for (int person : {1, 2, 3, 3})
        test::makePayrollRow(
            firm.session(), firm.firm(), {.pracownik = person, .rok = 2018, .miesiac = 2});
    test::makePayrollRow(firm.session(), firm.firm(), {.pracownik = 4, .rok = 2018, .miesiac = 3});
    const auto item = [&](int parent, int code, int person) {
        add("f0022Y&D", code,
            {{QStringLiteral("WhoParent"), parent}, {QStringLiteral("PersonID"), person},
                {QStringLiteral("PersonType"), QStringLiteral("P")},
                {QStringLiteral("Nazwisko"), QStringLiteral("OSOBA%1").arg(person)}});
    };
    item(add("f0022Y&D", 21, {{QStringLiteral("RaportIdent"), u("01032018")}}), 61, 1);
    item(add("f0022Y&D", 23, {{QStringLiteral("RaportIdent"), u("01032018")}}), 63, 2);
    // Bills: of a contractor with contributions and one with the health
    // contribution alone count; one outside both, one of a person on a
    // report, one of May and a second bill of a person counted do not.
    const auto bill = [&](int person, const QDate& date, int zusType, double health) {
        test::insertRow(firm.session(), firm.firm(), QStringLiteral("FRach_YD"),
            {{QStringLiteral("Pracownik"), person}, {QStringLiteral("DataRachunku"), date},
                {QStringLiteral("SkladkaZUSTyp"), zusType}, {QStringLiteral("KwotaKCH"), health}});
    };
    bill(5, QDate(2018, 3, 20), 1, 0);
    bill(6, QDate(2018, 3, 20), 0, 45.00);
    bill(7, QDate(2018, 3, 20), 0, 0);
    bill(1, QDate(2018, 3, 20), 1, 0);
    bill(8, QDate(2018, 5, 2), 1, 0);
    bill(3, QDate(2018, 3, 31), 1, 0);
    // A month whose only insured person has a bill.
    EXPECT_EQ(KeduPersonsWithoutReports(firm.session(), 2018, 5), 1);

    ui::FormPtr<TfrmExportDoPlatnika> form = ui::makeForm<TfrmExportDoPlatnika>();
    form->show();
    const QString warning
        = u("Wypłaty miesiąca 03/2018 (wiersze płacowe i rachunki ze składkami) mają osoby, które "
            "nie mają raportu imiennego (RCA lub RZA) za ten miesiąc. Liczba takich osób: 3.");
    {
        test::MessageResponder boxes;
        boxes.expect(warning, MsgButton::No);
        form->btnEksportuj->click();
    }
    EXPECT_FALSE(QFileInfo::exists(out));
    {
        test::MessageResponder boxes;
        boxes.expect(u("ZUS Płatnik › „Dane o składkach ubezpieczonych”"), MsgButton::Yes)
            .expect(u("Czy przygotować dane do deklaracji DRA ?"), MsgButton::Yes)
            .expect(u("Eksport zakończony."))
            .expect(u("Czy uruchomić Program Płatnika ?"), MsgButton::No);
        form->btnEksportuj->click();
    }
    EXPECT_TRUE(QFileInfo::exists(out));

    // Without the DRA the reports are not asked for.
    QFile::remove(out);
    form->chbRaporty[4]->setChecked(false);
    {
        test::MessageResponder boxes;
        boxes.expect(u("Eksport zakończony."))
            .expect(u("Czy uruchomić Program Płatnika ?"), MsgButton::No);
        form->btnEksportuj->click();
    }
    EXPECT_TRUE(QFileInfo::exists(out));
}

TEST_F(ExportDialogTest, AFailedExportShowsTheErrorAndHidesTheProgress)
{
    zua("Euro€");
    ui::FormPtr<TfrmExportDoPlatnika> form = ui::makeForm<TfrmExportDoPlatnika>();
    form->show();
    form->chbRaporty[4]->setChecked(false);
    {
        test::MessageResponder boxes;
        boxes.expect(u("U+20AC"));
        form->btnEksportuj->click();
    }
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_TRUE(form->mmoExport->toPlainText().contains(u("osoba: Euro€")));
    EXPECT_TRUE(form->pbExport->isHidden());
    EXPECT_TRUE(ZglUbezpFilter[0]);
}

// The file field takes a typed path, "..." proposes it in a save dialog, and
// the file exported becomes the firm's option, where the next export starts.
// A path of another system ("C:\export.kdu") writes its file in the user's
// folder instead.
TEST_F(ExportDialogTest, TheFileIsTypedOrChosenForSavingAndKeptInTheOptions)
{
    zua("Nowak");
    QStringList proposed;
    const SaveDialogHandler previous = SetSaveDialogHandler([&](const SaveDialogRequest& r) {
        proposed << r.fileName;
        return QString();
    });
    const QString typed = dir.filePath(QStringLiteral("wpisany.kdu"));
    const QString home = QDir::home().filePath(QStringLiteral("export.kdu"));
    const struct {
        QString field;
        QString written;
    } cases[] = {{typed, typed}, {QStringLiteral("C:\\export.kdu"), home}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        ui::FormPtr<TfrmExportDoPlatnika> form = ui::makeForm<TfrmExportDoPlatnika>();
        form->show();
        form->chbRaporty[4]->setChecked(false);
        form->edtZbior->selectAll();
        test::typeText(form->edtZbior, c.field);
        EXPECT_EQ(form->edtZbior->text(), c.field);
        form->sbnEksplorator->click(); // cancelled: the field stays
        EXPECT_EQ(form->edtZbior->text(), c.field);
        {
            test::MessageResponder boxes;
            boxes.expect(u("Eksport zakończony")).expect(u("Czy uruchomić"), MsgButton::No);
            form->btnEksportuj->click();
        }
        EXPECT_EQ(checkedLines(c.written), QStringList({"ZUA 1 OK: NOWAK"}));
        EXPECT_EQ(form->edtZbior->text(), c.written);
        EXPECT_EQ(CurrentFirmOptions.edtZbior, c.written);
        FirmOptions stored;
        stored.load(FirmDbPath);
        EXPECT_EQ(stored.edtZbior, c.written);
    }
    SetSaveDialogHandler(previous);
    EXPECT_EQ(proposed, QStringList({typed, home}));
    EXPECT_FALSE(QFile::exists(QStringLiteral("C:\\export.kdu")));
}

TEST_F(ExportDialogTest, GroupBoxesShowTheirPagesAndTheExport)
{
    ui::FormPtr<TfrmExportDoPlatnika> form = ui::makeForm<TfrmExportDoPlatnika>();
    form->show();
    const auto visible = [&](QWidget* page) {
        return form->pgcEksport->isTabVisible(form->pgcEksport->indexOf(page));
    };
    EXPECT_FALSE(visible(form->tsZglPlatnika));
    form->chbZgloszenieUb->click();
    form->chbRozliczeniowe->click();
    EXPECT_FALSE(visible(form->tsZglUbezp));
    EXPECT_FALSE(visible(form->tsEksport));
    EXPECT_FALSE(form->btnEksportuj->isEnabled());
    form->chbZgloszeniePl->click();
    EXPECT_TRUE(visible(form->tsZglPlatnika));
    EXPECT_TRUE(visible(form->tsEksport));
    EXPECT_TRUE(form->btnEksportuj->isEnabled());
}

TEST_F(ExportDialogTest, RunPlatnikFindsP2InTheFolderOfTheOptionOrAsks)
{
    EXPECT_EQ(PlatnikProgramPath(u("D:\\Płatnik\\start.exe")), u("D:\\Płatnik\\p2.exe"));
    EXPECT_EQ(PlatnikProgramPath(QStringLiteral("/opt/platnik/start.exe")),
        QStringLiteral("/opt/platnik/p2.exe"));

    ui::FormPtr<TfrmExportDoPlatnika> form = ui::makeForm<TfrmExportDoPlatnika>();
    sys::RecordingProcessStarter starter;

    // Not there: the user is told, picks a wrong file, then P2.EXE.
    CurrentFirmOptions.edPathToPlatnik2 = u("D:\\Płatnik\\start.exe");
    const QString chosen = dir.filePath(QStringLiteral("P2.EXE"));
    {
        OpenAnswers answers({dir.filePath(QStringLiteral("start.exe")), chosen});
        test::MessageResponder boxes;
        boxes.expect(u("Plik programu PLATNIK 5 nie został odnaleziony wskaż ścieżkę do programu."))
            .expect(u("Wybrany plik nie jest programem PLATNIK 5.\r\nSpróbuj ponownie..."));
        form->RunPlatnik(QStringLiteral("/tmp/export.kdu"));
        EXPECT_EQ(answers.requests.size(), 2);
        EXPECT_EQ(answers.requests[0],
            QStringLiteral("Pliki wykonywalne (*.exe)|*.exe|Wszystkie pliki (*.*)|*.*"));
    }
    ASSERT_EQ(starter.calls().size(), 1u);
    EXPECT_EQ(starter.calls()[0].program, chosen);
    EXPECT_EQ(starter.calls()[0].arguments, QStringList{QStringLiteral("/tmp/export.kdu")});
    EXPECT_EQ(CurrentFirmOptions.edPathToPlatnik2, chosen);
    FirmOptions saved;
    saved.load(FirmDbPath);
    EXPECT_EQ(saved.edPathToPlatnik2, chosen);

    // Cancelled: nothing starts.
    CurrentFirmOptions.edPathToPlatnik2 = u("D:\\Płatnik\\start.exe");
    {
        OpenAnswers answers({});
        test::MessageResponder boxes;
        boxes.expect(u("nie został odnaleziony"));
        form->RunPlatnik(QStringLiteral("/tmp/export.kdu"));
    }
    EXPECT_EQ(starter.calls().size(), 1u);
}

// The option's design value "p2.exe" names no folder, so the export looks
// beside the program: the stand-in payer program is built there, under both
// names the program starts.
TEST(PayerProgram, TheStandInLiesBesideTheProgram)
{
    const QDir program = QFileInfo(QStringLiteral(QUVOYD_PROGRAM)).dir();
    EXPECT_EQ(QFileInfo(QStringLiteral(PLATNIK_STANDIN)).dir(), program);
    for (const char* name : {"p2.exe", "pp.exe"})
        EXPECT_TRUE(QFileInfo(program.filePath(QLatin1String(name))).isExecutable()) << name;
}

// A list whose table cannot be opened: the error window once, that list
// empty and quiet, the others and the export of what they hold go on.
TEST_F(ExportDialogTest, ATableThatCannotBeOpenedLeavesItsListEmpty)
{
    zua("Nowak");
    firm.session().execSql(QStringLiteral("DROP TABLE \"f0021Y&D\""), {}, firm.firm());
    ui::FormPtr<TfrmExportDoPlatnika> form = ui::makeForm<TfrmExportDoPlatnika>();
    {
        test::ModalDriver modal;
        modal.expect<TfrmInfoWindow>([](TfrmInfoWindow& w) {
            EXPECT_TRUE(w.lblError->text().contains(
                u("Wystąpił bład podczas otwierania bazy danych zgłoszeniowych.")))
                << w.lblError->text().toStdString();
            w.btnOk->click();
        });
        form->show();
        EXPECT_EQ(modal.pending(), 0);
    }
    EXPECT_FALSE(form->tblFZgloszeniePl.isActive());
    EXPECT_EQ(form->rdbgZgloszenia->markedCount(), 1);
    form->chbUbezp[1]->click(); // a kind box: no second error
    form->chbRaporty[4]->setChecked(false);
    {
        test::MessageResponder boxes;
        boxes.expect(u("Eksport zakończony")).expect(u("Czy uruchomić"), MsgButton::No);
        form->btnEksportuj->click();
    }
    EXPECT_EQ(checkedLines(out), QStringList({"ZUA 1 OK: NOWAK"}));
}
